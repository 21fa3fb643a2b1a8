// The volca FM2 as a module: what lives at which path, how each is fetched and what an edit
// sends, the voice names the sequence page offers, the backup and the sidebar.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Drell/VolcaFM/VolcaFM2.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Editors/FetchTransform.h"
#include "ZVAPI/Editors/MidiChannelTransform.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Midi/MemSlot.h"
#include "ZVAPI/Trusses/BackupTruss.h"
#include "ZVAPI/Trusses/FullRefTruss.h"
#include "ZVAPI/Trusses/JSONPatchTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/ByteTransform.h"

namespace Drell::VolcaFM2::Module {

using namespace zv;
using namespace zv::sp;

namespace {

using FM2SlotFn = MidiTransformFn<SinglePatchTruss>;
using FM2Item = ModuleTrussSection::Item;

// The instrument takes a slot dump, then needs this long before the next.
constexpr int fm2SlotPause = 200;

// The function byte is the whole body, so a request for 0x12 goes out as F0 42 3n 00 01 2F 12 F7.
ToMidiFn<Bytes> fm2Request(std::uint8_t cmd) { return sysex(ByteTransform::const_({cmd})); }

// The slot number is the request's last data byte. The instrument answers a slot request with
// that slot's dump, one byte longer than the current dump (the slot byte): awaiting the current
// dump's size would leave every slot's fetch waiting.
FetchTransform fm2SlotFetch(std::uint8_t cmd, int slotDumpCount) {
  // The constant supplies the function byte and `ident` passes the slot number through behind it:
  // voice slot 3 is asked for with 1E 03. The awaited length must match exactly, 169 bytes for a
  // voice and 2204 for a sequence.
  return FetchTransform::bankFetch(sysex(ByteTransform::const_({cmd}) + ByteTransform::ident()), 0, RxMidi::FetchIntent::eq(slotDumpCount));
}

// `msgCount` is the size of the current dump, without the slot byte, because `slotDumpMsg` adds
// that byte itself: 168 yields a 169-byte voice message. The fetch side takes the size with the
// byte already added.
MidiTransform fm2SlotOut(std::uint8_t cmd, int msgCount) {
  return MidiTransform::single(
      0, FM2SlotFn::bank(FM2SlotFn::BankPatch::location([cmd, msgCount](int s) { return slotDumpMsg(s, cmd, msgCount); }, fm2SlotPause)));
}

std::optional<SynthPath> fm2BackupPath(const Bytes& message) {
  // The function byte follows the six header bytes, so a message needs at least seven bytes before
  // index 6 may be read.
  if (message.size() < 7) return std::nullopt;
  // Only slot dumps belong in a backup. The current voice and sequence dumps, 42 and 40, fall to
  // the default and get no path.
  switch (message[6]) {
    case 0x4E: return SynthPath{bank};
    case 0x4C: return SynthPath{perf, bank};
    default: return std::nullopt;
  }
}

}  // namespace

const std::shared_ptr<const BackupTruss>& backupTruss() {
  static const std::shared_ptr<const BackupTruss> truss = [] {
    // The map's keys must equal the paths `fm2BackupPath` returns, since that function sorts each
    // message to its bank.
    auto made = std::make_shared<BackupTruss>(
        "Volca FM 2", BackupTruss::AnyTrussMap{{{bank}, Voice::bankTruss()}, {{perf, bank}, Sequence::bankTruss()}}, fm2BackupPath);
    // The existing validity check is passed in and then replaced by the combined one, so this must
    // happen while the truss is still mutable, before it is returned as const.
    made->core.valid = BackupTruss::validByParts(made->core.valid, made->trussMap(), fm2BackupPath);
    return std::shared_ptr<const BackupTruss>(std::move(made));
  }();
  return truss;
}

const std::shared_ptr<const BasicEditorTruss>& editorTruss() {
  static const std::shared_ptr<const BasicEditorTruss> truss = [] {
    // These paths are the keys for everything set up below and for the items in `sections`, so
    // renaming one means changing it there too.
    auto t = std::make_shared<BasicEditorTruss>("Volca FM2", TrussList{
                                                                 {{global}, Global::patchTruss()},
                                                                 {{patch}, Voice::patchTruss()},
                                                                 {{perf}, Sequence::patchTruss()},
                                                                 {{bank}, Voice::bankTruss()},
                                                                 {{perf, bank}, Sequence::bankTruss()},
                                                                 {{backup}, backupTruss()},
                                                                 {{extra, perf}, Sequence::fullRefTruss()},
                                                             });
    // The current voice and sequence are requested without a slot number. [global] gets neither a
    // fetch nor an output, as its settings stay in the application.
    t->fetchTransforms()[{patch}] = FetchTransform::singleFetch(fm2Request(0x12));
    t->fetchTransforms()[{perf}] = FetchTransform::singleFetch(fm2Request(0x10));
    // The added 1 is the slot byte, which the current dump's size leaves out.
    t->fetchTransforms()[{bank}] = fm2SlotFetch(0x1E, Voice::dumpCount + 1);
    t->fetchTransforms()[{perf, bank}] = fm2SlotFetch(0x1C, Sequence::dumpCount + 1);
    // The sequence page offers the voice bank's names as its program choices.
    t->extraParamOuts() = {{{perf}, ParamOutTransform::bankNames({bank}, {patch, name})}};
    // Edits to the current voice and sequence use their own transforms, while the two banks are
    // written slot by slot with the pause between dumps.
    t->midiOuts() = {
        {{patch}, Voice::midiTransform()},
        {{perf}, Sequence::midiTransform()},
        {{bank}, fm2SlotOut(0x4E, Voice::dumpCount)},
        {{perf, bank}, fm2SlotOut(0x4C, Sequence::dumpCount)},
    };
    t->midiChannels()[{patch}] = MidiChannelTransform::basic();
    t->midiChannels()[{perf}] = MidiChannelTransform::basic();
    // The location is shown as it is, counted from 0, so the 64 voices read "Int-0" to "Int-63".
    t->slotTransforms()[{bank}] = MemSlot::Transform::user([](int location) { return "Int-" + std::to_string(location); });
    return t;
  }();
  return truss;
}

// Each item's path must be one the editor truss holds; the full sequence is reached at [extra,
// perf], apart from the plain sequence at [perf].
const std::vector<ModuleTrussSection>& sections() {
  static const std::vector<ModuleTrussSection> list{
      ModuleTrussSection::first({
          FM2Item::global(Global::controller(), "Global"),
          FM2Item::voice("Voice", {patch}, Voice::controller()),
          FM2Item::custom("Sequence", {perf}, Sequence::controller()),
          FM2Item::fullRef("Full Perf", {extra, perf}),
      }),
      ModuleTrussSection::banks({FM2Item::bank("Voice Bank", {bank}), FM2Item::bank("Seq Bank", {perf, bank})}),
      ModuleTrussSection::backup(),
  };
  return list;
}

const std::shared_ptr<const BasicModuleTruss>& truss() {
  // Calling `editorTruss` and `sections` here builds them on demand, so no initialisation order
  // between the statics has to be arranged.
  static const auto truss = std::make_shared<const BasicModuleTruss>(
      editorTruss(), Manufacturer::Case::drell, "Volca FM2", "volcafm2",
      BasicModuleTrussOptions{
          .sections = sections(),
          .dirMap = SynthPathMap<std::string>{{{perf}, "Sequence"}, {{bank}, "Voice Bank"}},
          .colorGuide = {"#6fadd6", "#d0a76c", "#3b44bb", "#eb0f32"},
      });
  return truss;
}

}  // namespace Drell::VolcaFM2::Module
