// The LA keyboards as modules: the editor they share (what lies at which address, how it is
// fetched and sent, how slots are named), their sidebar, and the D-10, D-20 and D-5.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Velkor/LA/LA.h"
#include "Velkor/LA/LAKeyboard.h"
#include "Velkor/LA/LATonePages.h"
#include "ZVAPI/AddressMap/VelkorEditorTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorMultiBankTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorSingleBankTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorSinglePatchTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorSysexTrussWerk.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Editors/MidiChannelTransform.h"
#include "ZVAPI/Trusses/JSONPatchTruss.h"

namespace Velkor::LA {

using namespace zv;
using namespace zv::sp;

namespace {

using LASectionItem = ModuleTrussSection::Item;

// Describes the LA keyboards once and makes three modules from that description. The editor map
// ties each path to an address and a werk; the editor takes its trusses, fetches and sends from
// the map, then adds the device ID, tone names and slot names itself. A module joins such an
// editor to a sidebar whose items use the same paths, so a path changed in one must change in the
// other. The map is one shared static, while each model gets its own editor under its own name.
constexpr int laKbdTempCount = 8;

template <class Werk>
std::shared_ptr<const AnyVelkorSysexTrussWerk> laSharedWerk(const Werk& werk) {
  // The werk is copied into shared ownership, so a map entry owns what it points to.
  return std::make_shared<const Werk>(werk);
}

LAEditorMapEntry laTimbreEntry(int n) {
  // One copy serves all eight timbres, since their entries differ only in path and address.
  static const auto werk = laSharedWerk(laTimbreWerk());
  // The offset stays within the last address byte: n = 7 gives 03 00 00 + 70 hex = 03 00 70, still
  // below the 80 hex at which a seven-bit byte would carry.
  return {{timbre, i(n)}, laTimbreStart + laTimbreStride * n, werk};
}

std::string laKbdToneTitle(int n) {
  // The keyboard patch plays temporary tone 1 as its upper tone and tone 2 as its lower.
  if (n == 0) return "Tone 1 (Upper)";
  if (n == 1) return "Tone 2 (Lower)";
  return "Tone " + std::to_string(n + 1);
}

// What sets one model apart; `name` becomes both the editor's display name and the module's model
// name.
struct LAKbdModel {
  const char* name;
  const char* subid;
  // A function and not a page, so naming a model builds nothing until `laKbdModuleTruss` makes the
  // call.
  const PatchController& (*systemPage)();
  // Reaches only the performance and timbre pages. The system page is chosen separately, so the
  // two fields have to agree.
  bool noReverb;
};

std::shared_ptr<const BasicModuleTruss> laKbdModuleTruss(const LAKbdModel& m) {
  return laModuleTruss(laKeyboardEditorTruss(m.name), m.name, m.subid, laModuleSections(m.systemPage(), m.noReverb));
}

}  // namespace

const std::vector<LAEditorMapEntry>& laKeyboardEditorMap() {
  static const std::vector<LAEditorMapEntry> map = [] {
    std::vector<LAEditorMapEntry> out{
        {{global}, laSystemStart, laSharedWerk(laSystemWerk())},
        {{perf}, laKeyboardPatchStart, laSharedWerk(laKeyboardPatchWerk())},
        {{bank, tone}, laToneMemoryStart, laSharedWerk(laToneBankWerk())},
        {{bank, perf}, laKeyboardPatchMemoryStart, laSharedWerk(laKeyboardPatchBankWerk())},
        {{bank, timbre}, laTimbreMemoryStart, laSharedWerk(laTimbreBankWerk())},
    };
    // The temporary tones lie where the D-110 has them, so its entries are reused. Offsets count
    // in seven-bit bytes: n = 7 is 7 × 246 = 1722 bytes, or 0D 3A, which puts the last tone at 04
    // 0D 3A.
    for (int n = 0; n < laKbdTempCount; ++n) out.push_back(d110ToneEntry(n));
    for (int n = 0; n < laKbdTempCount; ++n) out.push_back(laTimbreEntry(n));
    return out;
  }();
  return map;
}

// Names a slot by group, then by row and column of eight, both from 1. Slot 75 is 11 within group
// B, so 11 / 8 + 1 = 2 and 11 % 8 + 1 = 4 give "I-B24". Slots must be 0-127: 128 would come out as
// "I-B11", the name of slot 64.
std::string laKeyboardSlotName(int slot) {
  const int inGroup = slot % 64;
  return std::string("I-") + (slot < 64 ? "A" : "B") + std::to_string(inGroup / 8 + 1) + std::to_string(inGroup % 8 + 1);
}

std::shared_ptr<const BasicEditorTruss> laKeyboardEditorTruss(const std::string& displayId) {
  const VelkorEditorTrussWerk werk = laSysexWerk().editorWerk(displayId, std::nullopt, laKeyboardEditorMap());
  // The address map has no entry for [deviceId], so it goes in by hand; the device byte of the
  // messages comes from it.
  TrussList trusses{{{deviceId}, VelkorDeviceIdSettingsTruss()}};
  for (auto& entry : werk.sysexMap()) trusses.push_back(std::move(entry));
  auto t = std::make_shared<BasicEditorTruss>(werk.displayId(), trusses);

  t->fetchTransforms() = werk.defaultFetchTransforms();
  // The tone bank's names for "Int": the patch's tones and every timbre's pick from them, so a
  // timbre page never shows a preset list under "Int".
  const auto toneNames = ParamOutTransform::bankNames({bank, tone}, {tone, zv::sp::name});
  t->extraParamOuts().emplace_back(SynthPath{perf}, toneNames);
  // Names are published path by path: with [perf] above, that makes nine.
  for (int n = 0; n < laKbdTempCount; ++n) t->extraParamOuts().emplace_back(SynthPath{timbre, i(n)}, toneNames);
  // All the map's own senders are taken as they are; the D-110's editor has to replace the one for
  // its patch bank.
  t->midiOuts() = werk.midiOuts();
  // The keyboards listen to their device ID alone: no path plays on a MIDI channel.
  t->midiChannels() = {};
  t->slotTransforms()[{bank, tone}] = MemSlot::Transform::user(&laToneSlotName);
  // Patches and timbres share one naming function because both banks have 128 slots; the tone bank
  // has 64 and its own names.
  t->slotTransforms()[{bank, perf}] = MemSlot::Transform::user(&laKeyboardSlotName);
  t->slotTransforms()[{bank, timbre}] = MemSlot::Transform::user(&laKeyboardSlotName);
  return t;
}

std::shared_ptr<const BasicModuleTruss> laModuleTruss(std::shared_ptr<const BasicEditorTruss> editor, const std::string& model,
                                                      const std::string& subid, std::vector<ModuleTrussSection> sections) {
  // The D-110's module is made here too, so a folder or colour changed here changes for it as
  // well. The index path counts from 0: {1, 0} is the first item of the second section, so
  // `sections` needs at least two, the second not empty.
  return std::make_shared<const BasicModuleTruss>(std::move(editor), Manufacturer::Case::velkor, model, subid,
                                                  BasicModuleTrussOptions{
                                                      .sections = std::move(sections),
                                                      .dirMap = SynthPathMap<std::string>{{{global}, "System*"},
                                                                                          {{tone}, "Patch"},
                                                                                          {{perf}, "PatchPatches*"},
                                                                                          {{bank, tone}, "Tone Bank"},
                                                                                          {{bank, perf}, "Patch Bank"}},
                                                      .colorGuide = {"#3975d7", "#e49031", "#3190e4"},
                                                      .indexPath = IndexPath{1, 0},
                                                  });
}

std::vector<ModuleTrussSection> laModuleSections(const PatchController& systemController, bool noReverb) {
  std::vector<LASectionItem> tones;
  std::vector<LASectionItem> timbres;
  // One loop fills both lists, as there are as many temporary tones as timbres.
  for (int n = 0; n < laKbdTempCount; ++n) {
    tones.push_back(LASectionItem::voice(laKbdToneTitle(n), SynthPath{tone, i(n)}, laToneController()));
    timbres.push_back(LASectionItem::perf("Timbre " + std::to_string(n + 1), SynthPath{timbre, i(n)}, laTimbreController(noReverb)));
  }
  // "Tones" has to stay second: the module opens on section 1, item 0, which is "Tone 1 (Upper)".
  return {
      ModuleTrussSection::first({LASectionItem::deviceId("Exclu Unit #"), LASectionItem::global(systemController, "System"),
                                 LASectionItem::perf("Performance", SynthPath{perf}, laPerformanceController(noReverb))}),
      ModuleTrussSection::basic("Tones", std::move(tones)),
      ModuleTrussSection::basic("Multi-Timbral", std::move(timbres)),
      ModuleTrussSection::banks({LASectionItem::bank("Tone Bank", SynthPath{bank, tone}),
                                 LASectionItem::bank("Patch Bank", SynthPath{bank, perf}),
                                 LASectionItem::bank("Timbre Bank", SynthPath{bank, timbre})}),
  };
}

}  // namespace Velkor::LA

namespace Velkor::D10 {
const std::shared_ptr<const zv::BasicModuleTruss>& moduleTruss() {
  static const auto truss = LA::laKbdModuleTruss({"D-10", "d10", &LA::laKeyboardSystemPage, false});
  return truss;
}
}  // namespace Velkor::D10

namespace Velkor::D20 {
const std::shared_ptr<const zv::BasicModuleTruss>& moduleTruss() {
  // Differs from the D-10 only in name and subid, but is still a module of its own with its own
  // editor.
  static const auto truss = LA::laKbdModuleTruss({"D-20", "d20", &LA::laKeyboardSystemPage, false});
  return truss;
}
}  // namespace Velkor::D20

namespace Velkor::D5 {
const std::shared_ptr<const zv::BasicModuleTruss>& moduleTruss() {
  // The page without reverb and the flag `true` go together; with `false`, the performance and
  // timbre pages would still show reverb controls.
  static const auto truss = LA::laKbdModuleTruss({"D-5", "d5", &LA::laNoReverbSystemPage, true});
  return truss;
}
}  // namespace Velkor::D5
