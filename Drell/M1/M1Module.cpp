// The M1 and M1R modules: what lives at which path, how each path is fetched (the mode message
// after a program or combination arrives, so the instrument shows it), sent and addressed, the
// bank slots, the backup of global data and both banks, and the sidebar.

#include "Drell/M1/M1Module.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Drell/M1/M1Pages.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Trusses/BackupTruss.h"
#include "ZVAPI/Trusses/JSONPatchTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

namespace Drell::M1 {

using namespace zv;
using namespace zv::sp;

namespace {

// Prints the number as it comes, with no one added, padded to two digits: slot 0 reads "00", slot
// 7 reads "07" and slot 42 reads "42". Both banks are given this function for their slot names, so
// a change here shows in the program and the combination bank alike.
std::string m1SlotName(int slot) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", slot);
  return text;
}

/// The request, then the mode message once the reply is in.
FetchTransform m1FetchThenShow(const ToMidiFn<Bytes>& request, const ToMidiFn<Bytes>& mode) {
  return FetchTransform::sequence({FetchTransform::singleFetch(request), FetchTransform::send(mode)});
}

}  // namespace

// Looks at the byte at index 4 alone to tell the kinds of message apart; any other value there
// gives no path. m1BackupTruss uses the function twice, as its path lookup and inside its validity
// check, so a new kind of message needs a case here and an entry in the truss map as well.
std::optional<SynthPath> m1BackupPath(const Bytes& data) {
  // The length test has to come before data[4] is read. A message of five bytes is turned away
  // too.
  if (data.size() < 6) return std::nullopt;
  switch (data[4]) {
    // The same byte that m1ProgramBankDump puts in front of its packed data.
    case 0x4C: return SynthPath{bank};
    case 0x4D: return SynthPath{perf, bank};
    case 0x51: return SynthPath{sp::system};
    default: return std::nullopt;
  }
}

// Built by a lambda on the first call and kept for the life of the process. The lambda is there
// because the validity check can be set only on a truss that already exists.
const std::shared_ptr<const BackupTruss>& m1BackupTruss() {
  static const std::shared_ptr<const BackupTruss> truss = [] {
    auto made = std::make_shared<BackupTruss>(
        "M1", BackupTruss::AnyTrussMap{{{sp::system}, m1GlobalTruss()}, {{bank}, m1ProgramBankTruss()}, {{perf, bank}, m1CombiBankTruss()}},
        &m1BackupPath);
    // The new check wraps the one the truss was made with, and the old one is read as an argument
    // before the assignment replaces it. The parts come from the truss's own map, so the check
    // covers the same three paths.
    made->core.valid = BackupTruss::validByParts(made->core.valid, made->trussMap(), &m1BackupPath);
    // From here on the truss is held as const, so the change to its validity above has to come
    // first.
    return std::shared_ptr<const BackupTruss>(std::move(made));
  }();
  return truss;
}

// Looks for a type among the changed values and answers with at most one patch change per effect.
// An edit that holds just fx/1/type gives one command with the defaults for effect 1; an edit that
// touches no type gives an empty list.
EditorCommands m1FxTypeChangeEffect(const SynthPath& path, const SynthPathInts& values, bool transmit) {
  // Only a sent edit of one or two values changes the type on the instrument, which then takes
  // the type's own settings; the editor follows without sending them again.
  if (!transmit || (path != SynthPath{patch} && path != SynthPath{perf}) || values.count() >= 3) return {};
  EditorCommands out;
  // One edit can carry the types of both effects and still stay below the limit of three values,
  // so both indexes are looked up.
  for (int n = 0; n < 2; ++n) {
    const auto stored = values[SynthPath{fx, i(n), type}];
    // A missing type, or one with no index, skips this effect alone; the other is still looked at.
    if (!stored) continue;
    const auto index = m1FxTypeIndex(*stored);
    if (!index) continue;
    if (const auto defaults = m1FxDefaultValues(n, *index))
      out.push_back(EditorCommand::changePatch(path, PatchChange::paramsChange(*defaults), false));
  }
  return out;
}

// The paths in this list are the keys for the tables filled in below, so a renamed path has to
// change in each table that uses it. The channel settings sit at global, while the instrument's
// global data sits at system; global and backup get no fetch and no MIDI output here.
std::shared_ptr<const BasicEditorTruss> m1EditorTruss(const std::string& name) {
  auto t = std::make_shared<BasicEditorTruss>(name, TrussList{
                                                        {{global}, ChannelSettingsTruss()},
                                                        {{sp::system}, m1GlobalTruss()},
                                                        {{patch}, m1ProgramTruss()},
                                                        {{perf}, m1CombiTruss()},
                                                        {{bank}, m1ProgramBankTruss()},
                                                        {{perf, bank}, m1CombiBankTruss()},
                                                        {{backup}, m1BackupTruss()},
                                                    });
  t->fetchTransforms()[{sp::system}] = FetchTransform::singleFetch(m1GlobalRequest());
  // A single program and a single combination are followed by their mode messages; the global data
  // and the two banks are plain requests.
  t->fetchTransforms()[{patch}] = m1FetchThenShow(m1ProgramRequest(), m1ProgramModeMessage());
  t->fetchTransforms()[{perf}] = m1FetchThenShow(m1CombiRequest(), m1CombiModeMessage());
  t->fetchTransforms()[{bank}] = FetchTransform::singleFetch(m1AllProgramsRequest());
  t->fetchTransforms()[{perf, bank}] = FetchTransform::singleFetch(m1AllCombisRequest());
  t->midiOuts() = {
      {{sp::system}, m1GlobalMidiTransform()}, {{patch}, m1ProgramMidiTransform()},        {{perf}, m1CombiMidiTransform()},
      {{bank}, m1ProgramBankMidiTransform()},  {{perf, bank}, m1CombiBankMidiTransform()},
  };
  t->midiChannels()[{patch}] = MidiChannelTransform::basic();
  t->midiChannels()[{perf}] = MidiChannelTransform::perf();
  // Hands the names in the program bank to the combination under part/name, so its timbres can
  // show programs by name.
  t->core().extraParamsOuts = {{{perf}, ParamOutTransform::bankNames(SynthPath{bank}, SynthPath{part, sp::name})}};
  t->slotTransforms()[{bank}] = MemSlot::Transform::user(&m1SlotName);
  t->slotTransforms()[{perf, bank}] = MemSlot::Transform::user(&m1SlotName);
  t->core().commandEffects = {EditorCommandEffect::crossPatchParamsChange(
      [](const SynthPath& path, const SynthPathInts& values, bool transmit) { return m1FxTypeChangeEffect(path, values, transmit); })};
  return t;
}

// The order counts: the index path {0, 2} in m1ModuleTruss points into this list, at section 0,
// item 2, which is "Program". An item put in ahead of it would move what that path selects.
std::vector<ModuleTrussSection> m1Sections(const PatchController& globalPage) {
  return {
      ModuleTrussSection::first({
          ModuleTrussSection::Item::channel("MIDI Channel", "MIDI Channel"),
          ModuleTrussSection::Item::custom("Global", {sp::system}, globalPage),
          ModuleTrussSection::Item::voice("Program", {patch}, m1ProgramController()),
          ModuleTrussSection::Item::perf("Combi", {perf}, m1CombiController()),
      }),
      ModuleTrussSection::banks(
          {ModuleTrussSection::Item::bank("Program Bank", {bank}), ModuleTrussSection::Item::bank("Combi Bank", {perf, bank})}),
      ModuleTrussSection::backup(),
  };
}

// The name goes to the editor as well as the module, and damper reaches nothing but the global
// page.
std::shared_ptr<const BasicModuleTruss> m1ModuleTruss(const std::string& name, const std::string& id, bool damper) {
  return std::make_shared<const BasicModuleTruss>(m1EditorTruss(name), Manufacturer::Case::drell, name, id,
                                                  BasicModuleTrussOptions{
                                                      .sections = m1Sections(m1GlobalController(damper)),
                                                      // The global data lives in the folder of the
                                                      // sidebar's "Global", the one the module's
                                                      // MIDI channel item already has: made plural
                                                      // it would stand beside it as "Globals".
                                                      .dirMap = SynthPathMap<std::string>{{{sp::system}, "Global*"},
                                                                                          {{bank}, "Program Bank"},
                                                                                          {{perf, bank}, "Combi Bank"},
                                                                                          {{perf}, "Combi"}},
                                                      .colorGuide = {"#2d7ad6", "#1aa0b0", "#4faf5c", "#e08a3a"},
                                                      .indexPath = IndexPath{0, 2},
                                                  });
}

// The M1 and the M1R each keep a static of their own with its own editor truss, while the program
// and bank trusses inside are shared between them.
const std::shared_ptr<const BasicModuleTruss>& moduleTruss() {
  static const auto truss = m1ModuleTruss("M1", "m1", true);
  return truss;
}

}  // namespace Drell::M1

namespace Drell::M1R {

const std::shared_ptr<const zv::BasicModuleTruss>& moduleTruss() {
  static const auto truss = M1::m1ModuleTruss("M1R", "m1r", false);
  return truss;
}

}  // namespace Drell::M1R
