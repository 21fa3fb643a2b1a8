// The editor of every CZ model: the global settings, the temporary voice (location 60) and the
// bank, how each is requested and sent, and the names of the bank's slots.

#include <memory>
#include <string>

#include "Gorran/CZ/CZ.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Trusses/JSONPatchTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

namespace Gorran::CZ101 {

using namespace zv;
using namespace zv::sp;

namespace {

using CZVoiceFn = MidiTransformFn<SinglePatchTruss>;

/// Slot k's location: 20 hex + k on the CZ-101 family, k on the CZ-1.
int czSlotLocation(int slot, bool cz1) { return cz1 ? slot : 0x20 + slot; }

}  // namespace

Bytes requestMessage(int channel, int location, bool cz1) {
  const auto n = static_cast<std::uint8_t>(0x70 + (channel & 0x0F));
  return {0xF0, 0x44, 0x00, 0x00, n, static_cast<std::uint8_t>(cz1 ? 0x11 : 0x10), static_cast<std::uint8_t>(location & 0x7F),
          n,    0x31, 0xF7};
}

namespace {

/// The request for the voice at a location. The instrument answers without the location byte:
/// one byte fewer than a stored voice, and so much a fetch awaits.
RxMidi::FetchCommand voiceFetch(int channel, int location, bool cz1) {
  const int reply = cz1 ? CZ1::Voice::replyCount : Voice::replyCount;
  return RxMidi::FetchCommand::requestMsg(MidiMessage::sysex(requestMessage(channel, location, cz1)), RxMidi::FetchIntent::eq(reply));
}

}  // namespace

RxMidi::FetchCommand bankVoiceFetch(int channel, int slot, bool cz1) { return voiceFetch(channel, czSlotLocation(slot, cz1), cz1); }

std::string slotName(int slot) { return "Int-" + std::to_string(slot + 1); }

std::string letterSlotName(int slot) {
  static const char* letters[] = {"A", "B", "C", "D", "E", "F", "G", "H"};
  return letters[(slot / 8) & 7] + std::to_string(slot % 8 + 1);
}

std::shared_ptr<const BasicEditorTruss> editorTruss(const std::string& name, int bankCount, bool letterSlots, bool cz1) {
  const auto voice = cz1 ? CZ1::Voice::patchTruss() : Voice::patchTruss();
  const auto bankTruss = cz1 ? CZ1::Voice::bankTruss() : Voice::bankTruss(bankCount);
  auto t = std::make_shared<BasicEditorTruss>(name,
                                              TrussList{{{global}, globalTruss()}, {{sp::voice}, voice}, {{bank, sp::voice}, bankTruss}});
  const auto channelValue = EditorValueTransform::basicChannel(0);
  t->fetchTransforms()[{sp::voice}] = FetchTransform::custom(
      {channelValue}, [cz1, channelValue](const EditorValueMap& values, const SynthPath&) -> std::optional<FetchSteps> {
        int channel = 0;
        if (auto it = values.find(channelValue); it != values.end()) {
          if (const int* v = std::get_if<int>(&it->second)) channel = *v;
        }
        return FetchSteps{voiceFetch(channel, Voice::tempLocation, cz1)};
      });
  t->fetchTransforms()[{bank, sp::voice}] = FetchTransform::bankTrussReq(
      EditorValueTransform::basicChannel(0), [cz1](int channel, int slot) { return bankVoiceFetch(channel, slot, cz1); }, 100);
  t->midiOuts() = {
      {{global}, globalTransform()},
      {{sp::voice},
       MidiTransform::single(100, CZVoiceFn::patch(8, std::nullopt, CZVoiceFn::Whole::patch(Voice::toMidi(Voice::tempLocation, cz1), 0)))},
      {{bank, sp::voice},
       MidiTransform::single(200, CZVoiceFn::bank(CZVoiceFn::BankPatch::location(
                                      [cz1](int slot) { return Voice::toMidi(czSlotLocation(slot, cz1), cz1); }, 100)))},
  };
  t->midiChannels()[{sp::voice}] = MidiChannelTransform::patch({global}, {channel});
  t->slotTransforms()[{bank, sp::voice}] = MemSlot::Transform::user(letterSlots || cz1 ? &letterSlotName : &slotName);
  return t;
}

}  // namespace Gorran::CZ101
