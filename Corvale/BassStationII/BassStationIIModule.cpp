// The Bass Station II as a module: the voice, the key overlay and their banks by path, how each
// is fetched (the overlay key by key, the banks slot by slot) and sent, the slot names and the
// sidebar.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Corvale/BassStationII/BassStationII.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Editors/FetchTransform.h"
#include "ZVAPI/Editors/MidiChannelTransform.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Trusses/JSONPatchTruss.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

namespace Corvale::BassStationII {

using namespace zv;
using namespace zv::sp;

namespace {

/// One instrument request: the header, the command bytes, F7.
MidiMessage bs2Request(std::initializer_list<std::uint8_t> command) {
  // The header takes seven bytes, so the command always lands at index 7. A request for key 3's
  // parameters is the header, 4F, 03 and F7, ten bytes in all.
  Bytes out = sysexHeader();
  out.insert(out.end(), command.begin(), command.end());
  out.push_back(0xF7);
  return MidiMessage::sysex(std::move(out));
}

/// A reply of `full` bytes, or the 10-byte "off" form with command `off` the instrument gives
/// for a muted key.
RxMidi::FetchIntent bs2KeyReply(std::size_t full, std::uint8_t off) {
  // A fixed length would not do, because the sender cannot know beforehand whether a key is muted.
  // The short form is the seven header bytes, the command, the key number and F7, which puts the
  // command at index 7 and the end byte at index 9.
  return RxMidi::FetchIntent::dynamic(
      10, [full, off](const Bytes& data) { return data.size() == full || (data.size() == 10 && data[7] == off && data[9] == 0xF7); });
}

}  // namespace

// Each key adds four steps, a request and a wait for its parameters and the same for its name, so
// 25 keys make 100 steps and 50 replies. The overlay bank reader counts on exactly 50 messages an
// overlay, so a request added or dropped here would stop it from recognizing a fetched bank.
const FetchSteps& overlayFetchCommands() {
  static const FetchSteps steps = [] {
    FetchSteps out;
    for (int k = 0; k < Overlay::keyCount; ++k) {
      const auto key = static_cast<std::uint8_t>(k);
      // A full reply is 106 bytes: seven of header, the command, the key, 96 that carry the 84
      // data bytes in seven-bit form, and F7.
      out.push_back(RxMidi::FetchCommand::requestMsg(bs2Request({0x4F, key}), bs2KeyReply(106, 0x4C)));
      out.push_back(RxMidi::FetchCommand::wait(0.03));
      // The name reply is 26 bytes, 16 of them characters.
      out.push_back(RxMidi::FetchCommand::requestMsg(bs2Request({0x54, key}), bs2KeyReply(26, 0x52)));
      out.push_back(RxMidi::FetchCommand::wait(0.03));
    }
    return out;
  }();
  return steps;
}

// The voice request carries no slot number and is the same one that fetches the single voice, so
// the program change has to go first to select the slot. Fetching the bank therefore also changes
// the voice selected on the instrument.
const FetchTransform& voiceBankFetch() {
  static const auto fetch = FetchTransform::bankFetch(
      ToMidiFn<Bytes>::pgmChange(EditorValueTransform::basicChannel(0), ByteTransform::ident()) + Voice::request(), 30);
  return fetch;
}

// Key requests name a key but no overlay, so each run of them must follow the select message for
// its overlay. The replies do not say which overlay they belong to either: the bank reader assigns
// them by position, messages 0-49 to the first slot and 50-99 to the second, so the loop must run
// in ascending order.
const FetchTransform& overlayBankFetch() {
  static const auto fetch = [] {
    FetchSteps steps;
    for (int o = 1; o <= Overlay::overlayCount; ++o) {
      steps.push_back(RxMidi::FetchCommand::sendMsg(bs2Request({0x50, static_cast<std::uint8_t>(o)})));
      steps.push_back(RxMidi::FetchCommand::wait(0.03));
      steps.insert(steps.end(), overlayFetchCommands().begin(), overlayFetchCommands().end());
    }
    return FetchTransform::const_(std::move(steps));
  }();
  return fetch;
}

// The paths in the truss list are the keys of each table filled in below, and sections() and
// moduleTruss() use them again, so a path has to change in all of these together. The truss is
// built as a mutable object, filled in, and then handed out through a pointer to const.
const std::shared_ptr<const BasicEditorTruss>& editorTruss() {
  static const auto truss = [] {
    auto t = std::make_shared<BasicEditorTruss>("Bass Station II", TrussList{
                                                                       {{global}, ChannelSettingsTruss()},
                                                                       {{patch}, Voice::patchTruss()},
                                                                       {{extra}, Overlay::patchTruss()},
                                                                       {{bank, patch}, Voice::bankTruss()},
                                                                       {{bank, extra}, Overlay::bankTruss()},
                                                                   });
    t->fetchTransforms()[{patch}] = FetchTransform::singleFetch(Voice::request());
    t->fetchTransforms()[{extra}] = FetchTransform::const_(overlayFetchCommands());
    t->fetchTransforms()[{bank, patch}] = voiceBankFetch();
    t->fetchTransforms()[{bank, extra}] = overlayBankFetch();
    t->midiOuts() = {
        {{patch}, Voice::midiTransform()},
        {{extra}, Overlay::midiTransform()},
        {{bank, patch}, Voice::bankMidiTransform()},
        {{bank, extra}, Overlay::bankMidiTransform()},
    };
    t->midiChannels()[{patch}] = MidiChannelTransform::basic();
    t->midiChannels()[{extra}] = MidiChannelTransform::basic();
    // Voices are numbered from 0 as the instrument shows them, overlays from 1.
    t->slotTransforms()[{bank, patch}] = MemSlot::Transform::offset(0);
    // Slot 0 shows as 1, the same number its select message carries.
    t->slotTransforms()[{bank, extra}] = MemSlot::Transform::offset(1);
    t->patchParts() = {{{extra}, PatchPartTransform::basic(Overlay::patchTruss(), {key}, Overlay::keyCount)}};
    return std::shared_ptr<const BasicEditorTruss>(std::move(t));
  }();
  return truss;
}

const std::vector<ModuleTrussSection>& sections() {
  static const std::vector<ModuleTrussSection> list{
      ModuleTrussSection::first({
          ModuleTrussSection::Item::channel("MIDI Channel", "Global"),
          ModuleTrussSection::Item::voice("Voice", {patch}, Voice::controller()),
          ModuleTrussSection::Item::drum("Overlay", {extra}, Overlay::controller()),
      }),
      ModuleTrussSection::banks({
          ModuleTrussSection::Item::bank("Voice Bank", {bank, patch}),
          ModuleTrussSection::Item::bank("Overlay Bank", {bank, extra}),
      }),
  };
  return list;
}

const std::shared_ptr<const BasicModuleTruss>& moduleTruss() {
  static const auto truss = std::make_shared<const BasicModuleTruss>(
      editorTruss(), Manufacturer::Case::corvale, "Bass Station II", "bassstationii",
      BasicModuleTrussOptions{
          .sections = sections(),
          .dirMap = SynthPathMap<std::string>{{{extra}, "Overlay"}, {{bank, patch}, "Voice Bank"}, {{bank, extra}, "Overlay Bank"}},
          .colorGuide = {"#5DE8E4", "#40d2ff", "#26ffba", "#809fff"},
      });
  return truss;
}

}  // namespace Corvale::BassStationII
