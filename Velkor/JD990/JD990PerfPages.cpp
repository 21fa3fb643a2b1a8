// The JD-990 performance editor: the performance's own delay, reverb and chorus, and its seven
// part columns beside the rhythm column, each part choosing among the patches or rhythm sets
// its bank holds.

#include <string>
#include <vector>

#include "Velkor/JD990/JD990.h"
#include "Velkor/JD990/JD990Pages.h"
#include "ZVAPI/Pages/PatchControllerState.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Vocabulary/SynthPathTree.h"

namespace Velkor::JD990 {

using namespace zv;
using namespace zv::sp;

namespace {

using Item = PatchControllerPanelItem;
using Builder = PatchControllerBuilder;
using Constraint = PatchControllerConstraint;
using Effect = PatchControllerEffect;
using AttrChange = PatchControllerAttrChange;
using Opt = Constraint::FormatOption;
using PerfRecordKind = PanelItemRecord::Kind;

// A count of columns, while perfRhythmPart below is an index. Both are 7 because the rhythm part
// comes directly after the voice parts.
constexpr int perfVoiceParts = 7;
/// Part 8 plays the rhythm set.
constexpr int perfRhythmPart = 7;
/// The card's patches follow the internal ones in a part's patch number.
constexpr int perfCardFirst = 64;

// ---- A part column (paths under part/i) ----

constexpr PanelItemRecord perfOnRow[] = {
    {.kind = PerfRecordKind::checkbox, .label = "On", .path = {on}},
    {.label = "Channel", .path = {channel}},
};
// Changing this switch also changes the meaning of the patch number, so the selector effect in
// jd990PerfPartController watches its path.
constexpr PanelItemRecord perfBankRow[] = {{.kind = PerfRecordKind::switsch, .label = "Bank", .path = {bank}}};
// Its options follow the bank, so it has no parameter of its own: two effects tie it to the number.
constexpr PanelItemRecord perfPatchRow[] = {{.kind = PerfRecordKind::select, .label = "Patch", .id = {pgm, number}}};
// Entries that name no kind take the default kind of PanelItemRecord.
constexpr PanelItemRecord perfLevelRow[] = {
    {.label = "Level", .path = {level}},
    {.label = "Pan", .path = {pan}},
};
constexpr PanelItemRecord perfTuneRow[] = {
    {.label = "Coarse", .path = {coarse}},
    {.label = "Fine", .path = {fine}},
};
// This row and the two after it are hidden in the rhythm column. perfRhythmColumnSetup finds them
// by path, so a path changed here must be changed there as well.
constexpr PanelItemRecord perfFxModeRow[] = {{.kind = PerfRecordKind::switsch, .label = "FX Mode", .path = {fx, mode}}};
constexpr PanelItemRecord perfFxLevelRow[] = {{.label = "FX Level", .path = {fx, level}}};
constexpr PanelItemRecord perfOutputRow[] = {{.kind = PerfRecordKind::switsch, .label = "Output", .path = {out, assign}}};

// The rhythm column is a single child and not one of the numbered children, so nothing else gives
// it an index. Setting 7 makes its paths resolve under part/7.
PatchControllerAttrChanges perfRhythmColumnSetup() {
  // The rhythm set has no FX routing or output of its own in a performance.
  return {AttrChange::hideItem(true, {fx, mode}), AttrChange::hideItem(true, {fx, level}), AttrChange::hideItem(true, {out, assign}),
          AttrChange::setIndex(std::nullopt, perfRhythmPart)};
}

/// The options of a names parameter the editor publishes, each number raised by `offset`.
void addNames(OptionMap& into, const PatchControllerState& state, const SynthPath& path, int offset) {
  // The names are looked up in the state at each call, so the menu reflects what the editor has
  // published by then.
  const auto it = state.params.find(path);
  // A parameter that is absent, or whose span is not an option list, adds nothing; the menu is
  // then merely shorter.
  if (it == state.params.end() || !it->second.span.isOptions()) return;
  // With an offset of 64, card entry 3 becomes number 67. Where a number is already present, the
  // later name replaces it.
  for (const auto& [n, name] : it->second.span.options()) into.insert_or_assign(n + offset, name);
}

// The shared rows use paths such as delay/mode, and the fixed prefix turns them into
// common/delay/mode. Without it they would miss the common block's parameters.
PatchController makePerfCommonPage() {
  PatchControllerBuilders builders{
      Builder::panel("delay", {}, std::nullopt, false, {PanelItemRecord::items(jd990DelayPanelRow())}),
      Builder::panel("reverb", {}, std::nullopt, false, {PanelItemRecord::items(jd990ReverbPanelRow())}),
      Builder::panel("chorus", {}, std::nullopt, false, {PanelItemRecord::items(jd990ChorusPanelRow())}),
  };
  const std::vector<Opt> topAndBottom{Opt::alignAllTop, Opt::alignAllBottom};
  // Each panel fills a row of its own, and the column gives the three rows equal height. The names
  // must match the panel ids above.
  PatchController::Layout layout{
      Constraint::row({{"delay", 8}}, topAndBottom),
      Constraint::row({{"reverb", 6.5}}, topAndBottom),
      Constraint::row({{"chorus", 5}}, topAndBottom),
      Constraint::col({{"delay", 1}, {"reverb", 1}, {"chorus", 1}}, {Opt::alignAllLeading}),
  };
  return PatchController::patch(PatchControllerPrefix::fixed(SynthPath{common}), 1, std::nullopt, std::move(builders), {}, std::move(layout));
}

// Lays out eight columns of equal width, the rhythm column last to follow the order of the parts.
PatchController makePerfPartsPage() {
  std::vector<LayoutKeyWeight> row;
  // The keys run from "part0" to "part6" and have to agree with the "part" prefix handed to
  // Builder::children below.
  for (int n = 0; n < perfVoiceParts; ++n) row.push_back({"part" + std::to_string(n), 1});
  row.push_back({"rhythm", 1});
  return PatchController::patch(std::nullopt, std::nullopt, std::nullopt,
                                {Builder::children(perfVoiceParts, "part", 1, false, jd990PerfPartController(false)),
                                 Builder::child(jd990PerfPartController(true), "rhythm", 2)},
                                {}, {Constraint::simpleGrid({row})});
}

// The controls above the switched page stay visible on both pages. This page sets no prefix, so
// its items spell out their paths from the performance's root, including common.
PatchController makePerfPage() {
  std::vector<Item> reserves;
  // Runs to 8 and not to perfVoiceParts, because the rhythm part has a voice reserve too.
  for (int n = 0; n < 8; ++n) reserves.push_back(jd990VoiceReserveKnob(n));
  PatchControllerBuilders builders{
      Builder::switcher(std::nullopt, {"Common", "Parts"}, std::nullopt, 1),
      Builder::panel("sync", {}, 1, false, {{Item::select("Sync Part", SynthPath{common, sp::sync, part})}}),
      Builder::panel("reserve", {}, 1, false, {reserves}),
  };
  // The key "page" is the area that the chosen page fills, and "switch" is the switcher, which was
  // given no id of its own. The column makes the page eight times as high as the top row.
  PatchController::Layout layout{
      Constraint::row({{"switch", 6}, {"sync", 1.5}, {"reserve", 8}}, {Opt::alignAllTop, Opt::alignAllBottom}),
      Constraint::row({{"page", 1}}, {Opt::alignAllTop, Opt::alignAllBottom}),
      Constraint::col({{"switch", 1}, {"page", 8}}, {Opt::alignAllLeading}),
  };
  // The controllers follow the order of the switcher's labels: position 0 is "Common" and position
  // 1 is "Parts". Reordering one list requires reordering the other.
  return PatchController::paged(std::nullopt, std::nullopt, std::nullopt, std::move(builders), {}, std::move(layout),
                                PatchControllerPageSetup::controllers({jd990PerfCommonController(), jd990PerfPartsController()}));
}

}  // namespace

PatchControllerPanelItem jd990VoiceReserveKnob(int n) {
  // Only the first knob carries the full caption, which then serves for the whole row: index 3
  // reads just "4", and index 7 reads "Rhythm".
  const std::string label = n == 0 ? "Vc Rsrv 1" : n == perfRhythmPart ? "Rhythm" : std::to_string(n + 1);
  return Item::knob(label, SynthPath{common, voice, reserve, i(n)});
}

// The index is ignored for the rhythm column, whose title would otherwise be "8".
std::string jd990PerfPartLabel(int index, bool rhythmColumn) { return rhythmColumn ? "Rhythm" : std::to_string(index + 1); }

// Called by the selector effect to rebuild the menu. The same stored number can mean a preset or a
// memory patch, so the bank decides which list gives it a name.
PatchControllerConfigParam jd990PerfPatchOptions(const SynthPathInts& values, const PatchControllerState& state, bool rhythmColumn) {
  const auto bankValue = values[SynthPath{bank}];
  // A bank value that is not known yet is handled like 0, so the menu starts with the internal and
  // card names.
  if (bankValue && *bankValue != 0) {
    return PatchControllerConfigParam::span(ParmSpan::options(rhythmColumn ? jd990PresetRhythmOptions() : jd990PresetPatchOptions()));
  }
  // Internal and card: the names the editor publishes for the two banks, the card's after the
  // internal ones.
  const SynthPathItem kind = rhythmColumn ? rhythm : patch;
  // Starts empty and stays empty if neither memory has published names. Internal entries keep
  // their numbers and card entries are raised by 64, which lets both share one program number.
  OptionMap names;
  addNames(names, state, {kind, name, i(0)}, 0);
  addNames(names, state, {kind, name, i(1)}, perfCardFirst);
  return PatchControllerConfigParam::span(ParmSpan::options(std::move(names)));
}

// Builds the column used for both kinds of part. The flag changes the title, the source of the
// patch names and, for the rhythm column, the setup that hides rows and fixes the index.
PatchController jd990PerfPartController(bool rhythmColumn) {
  // The patch menu is built with an id and no path, so these effects carry its value both ways:
  // one from the stored number to the menu, the other from the menu back to the number.
  PatchControllerEffects effects{
      Effect::dimsOn(SynthPath{on}),
      Effect::basicPatchChange(SynthPath{pgm, number}),
      Effect::basicControlChange(SynthPath{pgm, number}),
  };
  if (rhythmColumn) effects.push_back(Effect::setup(perfRhythmColumnSetup()));
  // Appends the selector effects to the list. They watch the bank, so switching it swaps the names
  // on offer. The lambda captures the flag by value because it is called after this function has
  // returned.
  effects = std::move(effects) << PatchControllerEffects::patchSelector(
                SynthPath{pgm, number}, std::vector<SynthPath>{{bank}},
                [rhythmColumn](const SynthPathInts& values, const PatchControllerState& state, const PatchControllerControls&) {
                  return jd990PerfPatchOptions(values, state, rhythmColumn);
                });
  // Both kinds of column get the same eight rows; the rhythm column hides three of them
  // afterwards.
  const std::vector<std::vector<Item>> rows{
      PanelItemRecord::items(perfOnRow),     PanelItemRecord::items(perfBankRow),    PanelItemRecord::items(perfPatchRow),
      PanelItemRecord::items(perfLevelRow),  PanelItemRecord::items(perfTuneRow),    PanelItemRecord::items(perfFxModeRow),
      PanelItemRecord::items(perfFxLevelRow), PanelItemRecord::items(perfOutputRow),
  };
  // Paths in the grid are relative to part/i, with i taken from the column's index, which is why
  // the records above name no part.
  return PatchController::index(
      SynthPath{part}, SynthPath{on}, [rhythmColumn](int index) { return jd990PerfPartLabel(index, rhythmColumn); }, std::nullopt,
      std::nullopt, {Builder::grid(std::nullopt, std::nullopt, false, rows)}, std::move(effects));
}

// Built on the first call and then shared, as the two getters below do, so callers must not expect
// a fresh page.
const PatchController& jd990PerfCommonController() {
  static const PatchController page = makePerfCommonPage();
  return page;
}

const PatchController& jd990PerfPartsController() {
  static const PatchController page = makePerfPartsPage();
  return page;
}

// The first call also builds the Common and Parts pages, since makePerfPage asks for both.
const PatchController& jd990PerfController() {
  static const PatchController page = makePerfPage();
  return page;
}

}  // namespace Velkor::JD990
