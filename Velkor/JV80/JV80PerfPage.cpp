// The JV-80/JV-880 performance editor: Common (effects and voice reserves) and the eight part
// columns on both models; the JV-80 adds each part's transmit and internal settings.

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "Velkor/JV80/JV80.h"
#include "Velkor/JV80/JV80Pages.h"
#include "ZVAPI/Pages/PatchControllerState.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVAPI/Vocabulary/SynthPathTree.h"

namespace Velkor::JV80 {

using namespace zv;
using namespace zv::sp;

namespace {

using Item = PatchControllerPanelItem;
using Kind = PanelItemRecord::Kind;
using Effect = PatchControllerEffect;
using Effects = PatchControllerEffects;
using AttrChange = PatchControllerAttrChange;
using ConfigParam = PatchControllerConfigParam;
using Builder = PatchControllerBuilder;
using Constraint = PatchControllerConstraint;
using Opt = Constraint::FormatOption;

std::vector<Item> perfItems(std::span<const PanelItemRecord> records) { return PanelItemRecord::items(records); }

constexpr int partCount = 8;
// An index, not a count: the eighth and last part is the rhythm part.
constexpr int rhythmPart = 7;
constexpr int patchesPerGroup = 64;
// The same 28 that bounds a single reserve in the parameter list and that the random performance
// deals out.
constexpr int voiceTotal = 28;

// ---- Common (under [common]) ----

constexpr PanelItemRecord reverbRow[] = {
    {.kind = Kind::select, .label = "Reverb", .path = {reverb, type}},
    {.label = "Level", .path = {reverb, level}},
    {.label = "Time", .path = {reverb, sp::time}},
    {.label = "Feedback", .path = {reverb, feedback}},
};
constexpr PanelItemRecord chorusRow[] = {
    {.kind = Kind::switsch, .label = "Chorus", .path = {chorus, type}},
    {.label = "Level", .path = {chorus, level}},
    {.label = "Depth", .path = {chorus, depth}},
    {.label = "Rate", .path = {chorus, rate}},
    {.label = "Feedback", .path = {chorus, feedback}},
    {.kind = Kind::switsch, .label = "Output", .path = {chorus, out, assign}},
};
// The reserves have no paths: the voice-reserve effects show and bound them.
constexpr PanelItemRecord reserveRow1[] = {
    {.label = "Voice Reserve 1", .id = {sp::part, i(0), voice, sp::reserve}},
    {.label = "2", .id = {sp::part, i(1), voice, sp::reserve}},
    {.label = "3", .id = {sp::part, i(2), voice, sp::reserve}},
    {.label = "4", .id = {sp::part, i(3), voice, sp::reserve}},
};
// The ids go on from i(4) to i(7) and have to equal the ones jv80PerfCommonController() collects,
// since that is how the effects find these knobs.
constexpr PanelItemRecord reserveRow2[] = {
    {.label = "5", .id = {sp::part, i(4), voice, sp::reserve}},
    {.label = "6", .id = {sp::part, i(5), voice, sp::reserve}},
    {.label = "7", .id = {sp::part, i(6), voice, sp::reserve}},
    {.label = "8", .id = {sp::part, i(7), voice, sp::reserve}},
};

// ---- Parts (under [part, i(n)]) ----

constexpr PanelItemRecord partRow1[] = {
    {.kind = Kind::checkbox, .label = "On", .path = {on}},
    {.label = "Channel", .path = {channel}},
};
// Group and patch are two views of the one stored patch number.
constexpr PanelItemRecord partRow2[] = {{.kind = Kind::switsch, .label = "Group", .id = {patch, group}}};
// The id is spelled like the parameter [patch, number] but holds something else: the control has
// the position in the group, 0 to 63, the parameter the full number, 0 to 255. Giving it as a path
// instead of an id would tie the two directly and lose the group.
constexpr PanelItemRecord partRow3[] = {{.kind = Kind::select, .label = "Patch", .id = {patch, number}}};
constexpr PanelItemRecord partRow4[] = {
    {.label = "Level", .path = {level}},
    {.label = "Pan", .path = {pan}},
};
constexpr PanelItemRecord partRow5[] = {
    {.label = "Coarse", .path = {coarse}},
    {.label = "Fine", .path = {fine}},
};
constexpr PanelItemRecord partRow6[] = {
    {.kind = Kind::checkbox, .label = "Reverb", .path = {reverb}},
    {.kind = Kind::checkbox, .label = "Chorus", .path = {chorus}},
};
constexpr PanelItemRecord partRow7[] = {
    {.kind = Kind::checkbox, .label = "Rx Pgm Ch", .path = {rcv, pgmChange}},
    {.kind = Kind::checkbox, .label = "Rx Volume", .path = {rcv, volume}},
};
// Both models get the Output switch; jv80PerfPartsController() hides it by the path [out, assign].
constexpr PanelItemRecord partRow8[] = {
    {.kind = Kind::checkbox, .label = "Rx Hold", .path = {rcv, hold}},
    {.kind = Kind::switsch, .label = "Output", .path = {out, assign}},
};

// ---- Transmit (under [part, i(n), send]) and internal (under [part, i(n), int]) ----

constexpr PanelItemRecord sendRow1[] = {
    {.kind = Kind::checkbox, .label = "On", .path = {on}},
    {.label = "Channel", .path = {channel}},
};
constexpr PanelItemRecord sendRow2[] = {
    {.label = "Pgm Ch", .path = {pgmChange}},
    {.label = "Volume", .path = {volume}},
};
constexpr PanelItemRecord sendRow3[] = {{.label = "Pan", .path = {pan}}};
// This row and the transpose, velocity and curve rows serve both Transmit and Internal. Their
// paths are relative, and the column's prefix makes them [send, ...] or [int, ...].
constexpr PanelItemRecord keyRangeRow[] = {
    {.label = "Key Lo", .path = {key, range, lo}},
    {.label = "Key Hi", .path = {key, range, hi}},
};
constexpr PanelItemRecord transposeRow[] = {{.label = "Key Transpose", .path = {key, transpose}}};
constexpr PanelItemRecord veloRow[] = {
    {.label = "Velo Sens", .path = {velo, sens}},
    {.label = "Velo Hi", .path = {velo, hi}},
};
constexpr PanelItemRecord curveRow[] = {{.label = "Velo Curve", .path = {velo, curve}}};
// Unlike sendRow1 it has no channel, as the internal settings in the part's block hold none.
constexpr PanelItemRecord intRow1[] = {{.kind = Kind::checkbox, .label = "On", .path = {on}}};

// tabs and pages run in parallel: tab k opens page k, so both lists need the same length and
// order. switchWeight is set against the empty panel's 10, which keeps a short row of tabs from
// stretching across the page.
PatchController topPage(std::vector<std::string> tabs, double switchWeight, std::vector<PatchController> pages) {
  PatchControllerBuilders builders{
      Builder::switcher(std::nullopt, std::move(tabs), std::nullopt, 1),
      Builder::panel("space", {}, std::nullopt, false, {{}}),
  };
  // The layout finds its panels by name: "space" is the empty panel above, while "switch" and
  // "page" stand for the switcher and the page it shows.
  PatchController::Layout layout{
      Constraint::row({{"switch", switchWeight}, {"space", 10}}, {Opt::alignAllTop, Opt::alignAllBottom}),
      Constraint::row({{"page", 1}}, {Opt::alignAllTop, Opt::alignAllBottom}),
      Constraint::col({{"switch", 1}, {"page", 8}}, {Opt::alignAllLeading}),
  };
  return PatchController::paged(std::nullopt, std::nullopt, std::nullopt, std::move(builders), {}, std::move(layout),
                                PatchControllerPageSetup::controllers(std::move(pages)));
}

// Repeats one column for indices 0 to 7; the column turns its index into the prefix [part, i(n)].
PatchController eightParts(PatchController column) { return PatchController::oneRow(std::nullopt, partCount, std::move(column)); }

/// A part column whose one grid lies under `gridPrefix`; its "On" box reads the part's label.
PatchController labelledColumn(std::optional<int> color, std::optional<SynthPath> gridPrefix, std::optional<int> gridColor,
                               const std::vector<std::vector<Item>>& rows, Effects effects) {
  // The grid's prefix goes before its items' paths, so the box is filed under it as well.
  const SynthPath label = gridPrefix ? *gridPrefix + SynthPath{on} : SynthPath{on};
  // gridPrefix is moved away in this call, so the label path has to be worked out before it. For
  // Transmit that path is [send, on], and the box then reads "1" to "7" or "Rhythm" in place of
  // "On".
  return PatchController::index({sp::part}, label, &jv80PartLabel, color, std::nullopt,
                                {Builder::grid(std::move(gridPrefix), gridColor, false, rows)}, std::move(effects));
}

// Splits the stored number for the two controls: 130 gives group 130 / 64 = 2 and patch 130 % 64 =
// 2. jv80PartPatchChange() is the inverse, and both must use the same group size.
PatchControllerAttrChanges partPatchShown(int value) {
  return {AttrChange::setValue({patch, group}, value / patchesPerGroup), AttrChange::setValue({patch, number}, value % patchesPerGroup)};
}

// Runs for each index and passes a condition, so a column that moves from part 7 to another shows
// its Patch select again. Only that select is hidden; Group stays.
PatchControllerAttrChanges rhythmPartHidesPatch(int index) { return {AttrChange::dimItem(index == rhythmPart, {patch, number}, 0.0)}; }

}  // namespace

std::string jv80PartLabel(int index) { return index == rhythmPart ? "Rhythm" : std::to_string(index + 1); }

// Picks the list by the group inside the stored number: 70 / 64 = 1 is the card, 130 / 64 = 2
// Preset-A. A missing value counts as 0 and so reads the user bank.
ConfigParam jv80PartPatchConfig(const SynthPathInts& values, const PatchControllerState&, const PatchControllerControls&) {
  switch (values[SynthPath{patch, number}].value_or(0) / patchesPerGroup) {
    // The user bank's names, which the editor hands the performance pages.
    case 0: return ConfigParam::fullPath({patch, name});
    case 1: return ConfigParam::span(ParmSpan::options(jv80CardPatchOptions()));
    case 2: return ConfigParam::span(ParmSpan::options(jv80PresetAPatchOptions()));
    // Reached by 192 to 255, which is group 3.
    default: return ConfigParam::span(ParmSpan::options(jv80PresetBPatchOptions()));
  }
}

// Runs when either control changes and writes the whole number from both. Switching the group from
// Internal to Preset-A with patch 5 selected turns 5 into 2 × 64 + 5 = 133, so the position in the
// group is kept.
std::optional<PatchChange> jv80PartPatchChange(const PatchControllerState&, const PatchControllerControls& controls) {
  const auto valueOf = [&](const SynthPath& id) {
    // A control that has no value yet is absent from the map, hence find and a fallback of 0
    // rather than a lookup that expects it.
    const auto it = controls.find(id);
    return it == controls.end() ? 0 : it->second;
  };
  return PatchChange::paramsChange(SynthPathInts{{{patch, number}, valueOf({patch, group}) * patchesPerGroup + valueOf({patch, number})}});
}

PatchController jv80PerfCommonController() {
  PatchControllerBuilders builders{
      Builder::panel("reverb", {}, std::nullopt, false, {perfItems(reverbRow)}),
      Builder::panel("chorus", {}, std::nullopt, false, {perfItems(chorusRow)}),
      Builder::panel("reserve", {}, std::nullopt, false, {perfItems(reserveRow1), perfItems(reserveRow2)}),
  };
  // Two parallel lists for the voice-reserve effects: entry n of paths is the value that entry n
  // of ctrls shows.
  std::vector<SynthPath> paths, ctrls;
  for (int n = 0; n < partCount; ++n) {
    ctrls.push_back({sp::part, i(n), voice, sp::reserve});
    // The values are addressed from the top of the performance and so need [common] in front; the
    // controls go by the bare ids of the reserve rows.
    paths.push_back(SynthPath{common} + ctrls.back());
  }
  PatchController::Layout layout{
      Constraint::row({{"reverb", 4.5}}, {Opt::alignAllTop, Opt::alignAllBottom}),
      Constraint::row({{"chorus", 6}}, {Opt::alignAllTop, Opt::alignAllBottom}),
      Constraint::row({{"reserve", 4}}, {Opt::alignAllTop, Opt::alignAllBottom}),
      Constraint::col({{"reverb", 1}, {"chorus", 1}, {"reserve", 2}}, {Opt::alignAllLeading}),
  };
  return PatchController::patch(PatchControllerPrefix::fixed({common}), 1, std::nullopt, std::move(builders),
                                Effects::voiceReserve(std::move(paths), voiceTotal, std::move(ctrls)), std::move(layout));
}

PatchController jv80PerfPartsController(bool hideOutput) {
  using ParamMap = std::function<ConfigParam(const SynthPathInts&, const PatchControllerState&, const PatchControllerControls&)>;
  // Refills the Patch select's list whenever the stored number changes, since another group means
  // other names.
  Effects effects = Effects::patchSelector({patch, number}, std::vector<SynthPath>{{patch, number}}, ParamMap(&jv80PartPatchConfig));
  // The Group switch has an id but no path, so no parameter supplies its texts and they have to be
  // set here.
  effects.push_back(Effect::setup({AttrChange::configCtrl({patch, group}, ConfigParam::span(ParmSpan::options(jv80PatchGroupOptions()))),
                                   // The JV-80's part has no output assign: hidden, not removed.
                                   AttrChange::dimItem(hideOutput, {out, assign}, 0.0)}));
  // This effect and the controlChange below form the two directions between the stored number and
  // its two controls: this one shows a new number, the other writes it back. Dropping the first
  // leaves the controls stale when a patch arrives; dropping the second leaves edits unsent.
  effects.push_back(Effect::patchChange(SynthPath{patch, number}, Effect::ValueFn(&partPatchShown)));
  effects.push_back(Effect::indexChange(Effect::IndexFn(&rhythmPartHidesPatch)));
  effects = std::move(effects) << Effects::controlChange({{patch, group}, {patch, number}}, &jv80PartPatchChange);
  return labelledColumn(std::nullopt, std::nullopt, 1,
                        {perfItems(partRow1), perfItems(partRow2), perfItems(partRow3), perfItems(partRow4), perfItems(partRow5),
                         perfItems(partRow6), perfItems(partRow7), perfItems(partRow8)},
                        std::move(effects));
}

// Needs no effects, because each control here has a path of its own and maps to one parameter. The
// prefix makes the first box [part, i(n), send, on].
PatchController jv80PerfTransmitController() {
  return labelledColumn(1, SynthPath{sp::send}, std::nullopt,
                        {perfItems(sendRow1), perfItems(sendRow2), perfItems(sendRow3), perfItems(keyRangeRow), perfItems(transposeRow),
                         perfItems(veloRow), perfItems(curveRow)},
                        {});
}

// Like the Transmit column but under [int], with neither channel nor program change, volume and
// pan.
PatchController jv80PerfInternalController() {
  return labelledColumn(1, SynthPath{int_}, std::nullopt,
                        {perfItems(intRow1), perfItems(keyRangeRow), perfItems(transposeRow), perfItems(veloRow), perfItems(curveRow)},
                        {});
}

// The pages stand in the order of the tabs. The true hides the Output switch on the part columns.
const PatchController& jv80PerfController() {
  static const PatchController page =
      topPage({"Common", "Parts", "Transmit", "Internal"}, 10,
              {jv80PerfCommonController(), eightParts(jv80PerfPartsController(true)), eightParts(jv80PerfTransmitController()),
               eightParts(jv80PerfInternalController())});
  return page;
}

// Two tabs, so a smaller switcher weight, and false keeps the Output switch visible. The Common
// page is built afresh here, not shared with the JV-80's.
const PatchController& jv880PerfController() {
  static const PatchController page = topPage({"Common", "Parts"}, 6, {jv80PerfCommonController(), eightParts(jv80PerfPartsController(false))});
  return page;
}

}  // namespace Velkor::JV80
