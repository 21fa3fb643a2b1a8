// The editor description of the VCED+ACED instruments (TX802, DX7II): what they store, how
// each part is fetched and sent, and the memory slots' names.

#include <cstdint>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "Omberly/DX7/DX7VoiceMidi.h"
#include "Omberly/DX7/TX802.h"
#include "Omberly/DX7/TX802Midi.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Trusses/JSONPatchTruss.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

namespace Omberly::TX802 {

using namespace zv;
using namespace zv::sp;

namespace {

using T = ByteTransform;

// The format byte picks the half of the voice to ask for; 0x05 is also the byte that heads the
// ACED dump coming back.
ToMidiFn<Bytes> editBufferRequest(std::uint8_t format) { return ToMidiFn<Bytes>::ombFetch(T::chan(0), T::const_({format})); }

// The commands are built when the fetch runs, not here, because the device ID is an editor value
// the user can change. The lambda outlives this call, so it holds copies of the bank and the
// channel key. A missing or non-integer channel value counts as device ID 0.
FetchTransform bankFetch(int bank) {
  const auto channel = EditorValueTransform::basicChannel(0);
  return FetchTransform::custom({channel}, [bank, channel](const EditorValueMap& values, const SynthPath&) -> std::optional<FetchSteps> {
    int deviceId = 0;
    if (auto it = values.find(channel); it != values.end()) {
      if (const int* v = std::get_if<int>(&it->second)) deviceId = *v;
    }
    return bankFetchCommands(static_cast<std::uint8_t>(deviceId & 0x0F), bank);
  });
}

// The memory is chosen by the bank flag that bankToMidi sends ahead of the voices, so one bank
// truss can serve both memories as long as each path has its own bankOut.
MidiTransform bankOut(int bank) {
  using Fn = MidiTransformFn<MultiPatchTruss>;
  return MidiTransform::multi(std::nullopt, Fn::wholeBank(Fn::WholeBank::bank(Voice::bankToMidi(bank), 10)));
}

}  // namespace

// The order matters: the two dump requests name no bank, so the messages carrying b must go first,
// each followed by a wait. The replies are told by length: 1128 bytes for the ACED bank and 4104
// for the DX7 bank, which is 32 * 128 + 8. With the 7-byte flag message they make the 5239 bytes
// of a stored voice bank. Device ID 17 is sent as 1, giving 0x11 and 0x21.
std::vector<RxMidi::FetchCommand> bankFetchCommands(std::uint8_t deviceId, int bank) {
  const auto d = static_cast<std::uint8_t>(deviceId & 0x0F);
  const auto b = static_cast<std::uint8_t>(bank & 0x7F);
  auto message = [](Bytes bytes) { return MidiMessage::sysex(std::move(bytes)); };
  return {
      RxMidi::FetchCommand::sendMsg(message({0xF0, 0x43, static_cast<std::uint8_t>(0x10 + d), 0x19, 0x4C, b, 0xF7})),
      RxMidi::FetchCommand::wait(0.1),
      RxMidi::FetchCommand::sendMsg(message({0xF0, 0x43, static_cast<std::uint8_t>(0x10 + d), 0x19, 0x4D, b, 0xF7})),
      RxMidi::FetchCommand::wait(0.1),
      RxMidi::FetchCommand::requestMsg(message({0xF0, 0x43, static_cast<std::uint8_t>(0x20 + d), 0x06, 0xF7}), RxMidi::FetchIntent::eq(1128)),
      RxMidi::FetchCommand::requestMsg(message({0xF0, 0x43, static_cast<std::uint8_t>(0x20 + d), 0x09, 0xF7}), RxMidi::FetchIntent::eq(4104)),
  };
}

// Both memories share one truss here; only the fetch and send transforms set per path tell them
// apart.
std::shared_ptr<const BasicEditorTruss> editorTruss(const MultiTrussRef& voiceTruss, const MultiBankRef& voiceBank) {
  return editorTruss(voiceTruss, voiceBank, voiceBank);
}

// Every transform below is keyed by a path from the truss list, so a path changed in one place
// must change in the others too. The object is mutable only while it is filled in; callers get it
// as const.
std::shared_ptr<const BasicEditorTruss> editorTruss(const MultiTrussRef& voiceTruss, const MultiBankRef& voiceBank0,
                                                    const MultiBankRef& voiceBank1) {
  const SynthPath bank0{bank, i(0)}, bank1{bank, i(1)}, perfBank{perf, bank};
  auto t = std::make_shared<BasicEditorTruss>("TX802", TrussList{{{global}, ChannelSettingsTruss()},
                                                                 {{patch}, voiceTruss},
                                                                 {bank0, voiceBank0},
                                                                 {bank1, voiceBank1},
                                                                 {{perf}, Perf::patchTruss()},
                                                                 {perfBank, Perf::bankTruss()}});
  // The ACED is asked for first, matching the order in which the joined voice is written: [extra],
  // then [voice].
  t->fetchTransforms()[{patch}] = FetchTransform::multiFetch({{{extra}, editBufferRequest(0x05)}, {{voice}, editBufferRequest(0x00)}}, 0);
  t->fetchTransforms()[bank0] = bankFetch(0);
  t->fetchTransforms()[bank1] = bankFetch(1);
  t->fetchTransforms()[{perf}] = FetchTransform::singleFetch(Perf::patchRequest());
  t->fetchTransforms()[perfBank] = FetchTransform::singleFetch(Perf::bankRequest());

  t->midiOuts() = {{{patch}, Voice::midiTransform()},
                   {bank0, bankOut(0)},
                   {bank1, bankOut(1)},
                   {{perf}, Perf::midiTransform()},
                   {perfBank, Perf::bankMidiTransform()}};
  t->midiChannels()[{patch}] = MidiChannelTransform::basic();
  t->midiChannels()[{perf}] = MidiChannelTransform::perf();

  // Slots count from 0 inside each bank: slot 0 of the second bank shows as 33 and its slot 31 as
  // 64.
  t->slotTransforms()[bank0] = MemSlot::Transform::offset(1);
  t->slotTransforms()[bank1] = MemSlot::Transform::offset(33);
  t->slotTransforms()[{perf}] = MemSlot::Transform::offset(1);

  // The performance page offers the internal voices by name.
  t->extraParamOuts() = {{{perf}, ParamOutTransform::bankNames(bank0, {patch, name, i(0)})},
                         {{perf}, ParamOutTransform::bankNames(bank1, {patch, name, i(1)})}};

  // The DX7 helpers get the prefix {voice} because the DX7 voice sits one level down here, beside
  // the ACED under [extra].
  t->extraValues()[{patch}] = DX7::allOperatorsOn({voice});
  t->undoableExtraValues()[{patch}] = DX7::operatorSwitches({voice});
  t->commandEffects() = {DX7::operatorsOnForNewVoice({voice})};
  return t;
}

const std::shared_ptr<const BasicEditorTruss>& editor() {
  static const auto truss = editorTruss(Voice::patchTruss(), Voice::bankTruss());
  return truss;
}

}  // namespace Omberly::TX802
