// The JD-Xi digital synth tone page: the strip with the page switch, partial switches and level,
// and its six pages: two palette pages that show one section of all three partials side by side,
// the tone-wide settings, and the partial page once per partial.

#include <span>
#include <string>
#include <vector>

#include "Velkor/JDXi/JDXiTonePageRecords.h"
#include "Velkor/JDXi/JDXiTonePages.h"
#include "ZVAPI/AddressMap/VelkorEnvController.h"
#include "ZVAPI/Pages/PanelItemRecord.h"

namespace Velkor::JDXi {

namespace digitalPageParts {

using namespace zv;
using namespace zv::sp;
using namespace tonePageRecords;

using Item = PatchControllerPanelItem;
using Kind = PanelItemRecord::Kind;
using Builder = PatchControllerBuilder;
using Constraint = PatchControllerConstraint;
using Effect = PatchControllerEffect;

// ---- Common ----

constexpr PanelItemRecord commonLevelRow[] = {{.label = "Level", .path = {common, tone, level}}};
// The path starts with `common` in full because its panel is given an empty prefix, as is the
// level knob's.
constexpr PanelItemRecord commonCategoryRow[] = {{.kind = Kind::select, .label = "Category", .path = {common, category}}};
// Under `common`.
constexpr PanelItemRecord commonRingRow[] = {
    {.kind = Kind::switsch, .label = "Ring Mod", .path = {ringMod}},
    {.label = "Waveshape", .path = {wave, shape}},
    {.label = "Analog Feel", .path = {analogFeel}},
};
constexpr PanelItemRecord commonBendRow[] = {
    {.label = "Octave", .path = {octave, shift}},
    {.label = "Bend Up", .path = {bend, up}},
    {.label = "Bend Down", .path = {bend, down}},
};
// This Legato is {common, legato}, a different parameter from the portamento's {common, porta,
// legato}.
constexpr PanelItemRecord commonUnisonRow[] = {
    {.kind = Kind::checkbox, .label = "Unison", .path = {unison}},
    {.label = "Unison Size", .path = {unison, number}},
    {.kind = Kind::checkbox, .label = "Mono", .path = {mono}},
    {.kind = Kind::checkbox, .label = "Legato", .path = {legato}},
};
// The portamento's own legato switch, beside the modify block's chromatic portamento.
constexpr PanelItemRecord commonPortaRow[] = {
    {.kind = Kind::checkbox, .label = "Porta", .path = {common, porta}},
    {.label = "Time", .path = {common, porta, sp::time}},
    {.kind = Kind::checkbox, .label = "Legato", .path = {common, porta, legato}},
    {.kind = Kind::checkbox, .label = "Chroma", .path = {mod, chromatic, porta}},
};
// Under `mod`.
constexpr PanelItemRecord commonModifyRow[] = {
    {.label = "Attack Int Sens", .path = {attack, interval, sens}},
    {.label = "Release Int Sens", .path = {release, interval, sens}},
    {.label = "Porta Int Sens", .path = {porta, interval, sens}},
    {.kind = Kind::switsch, .label = "Env Loop", .path = {env, loop, mode}},
    {.label = "Env Sync Note", .path = {env, loop, sp::sync, note}},
};

// ---- Pitch/Filter/Amp element ----

constexpr PanelItemRecord pfaWaveRow[] = {
    {.kind = Kind::select, .label = "Wave", .path = {osc, wave}},
    {.kind = Kind::switsch, .label = "Variation", .path = {osc, wave, mod}},
    {.kind = Kind::select, .label = "PCM Wave", .path = {wave, number}},
};
// Kept as a list of its own so that recordItems can put it on the same line as the shared
// `oscShapeKnobs`.
constexpr PanelItemRecord pfaGainKnob[] = {{.label = "PCM Gain", .path = {wave, gain}}};
// The mode select also controls the dimming of the whole "filter" panel, through the effect in
// jdxiDigitalPFAController.
constexpr PanelItemRecord pfaFilterRow[] = {
    {.kind = Kind::select, .label = "Filter", .path = {filter, mode}},
    {.kind = Kind::switsch, .label = "Slope", .path = {filter, curve}},
    {.label = "Cutoff", .path = {cutoff}},
    {.label = "Reson", .path = {reson}},
};
// The high-pass and aftertouch paths do not begin with `filter`. This is why the panel has an
// empty prefix and the other rows spell `filter` out.
constexpr PanelItemRecord pfaFilterModRow[] = {
    {.label = "Env Amt", .path = {filter, env, depth}},
    {.label = "Velo", .path = {filter, env, velo}},
    {.label = "HPF", .path = {hi, pass, cutoff}},
    {.label = "Key Fol", .path = {filter, key, trk}},
    {.label = "Aftert", .path = {cutoff, aftertouch, sens}},
};
// These are parameters under {filter, env}, the same path the envelope display is built on, so
// knobs and display show the same envelope.
constexpr PanelItemRecord pfaFilterEnvRow[] = {
    {.label = "A", .path = {filter, env, attack}},
    {.label = "D", .path = {filter, env, decay}},
    {.label = "S", .path = {filter, env, sustain}},
    {.label = "R", .path = {filter, env, release}},
};
// As in the filter panel, the paths have no common start: pan and aftertouch lie outside `amp`.
constexpr PanelItemRecord pfaAmpRow[] = {
    {.label = "Amp", .path = {amp, level}},
    {.label = "Velo", .path = {amp, velo}},
    {.label = "Pan", .path = {pan}},
    {.label = "Key Fol", .path = {amp, key, trk}},
    {.label = "Aftert", .path = {level, aftertouch, sens}},
};
constexpr PanelItemRecord pfaAmpEnvRow[] = {
    {.label = "A", .path = {amp, env, attack}},
    {.label = "D", .path = {amp, env, decay}},
    {.label = "S", .path = {amp, env, sustain}},
    {.label = "R", .path = {amp, env, release}},
};

std::vector<Item> itemRow(std::span<const PanelItemRecord> records) { return PanelItemRecord::items(records); }

// Appends the display as the last item of the line. It is passed separately because adsr creates
// it at run time, while the records are constants.
std::vector<Item> withDisplay(std::span<const PanelItemRecord> records, const Item& display) {
  auto out = itemRow(records);
  out.push_back(display);
  return out;
}

// With `std::nullopt` as color the panel sets none of its own, as on the common and LFO pages; the
// pitch, filter and amp panels each pass a number.
Builder onePanel(const std::string& id, SynthPath prefix, std::optional<int> color, const std::vector<std::vector<Item>>& rows) {
  return Builder::panel(id, std::move(prefix), color, false, rows);
}

/// Three copies of a partial's section, copy n under `partial` + n, each fading while its partial
/// is off (its button does not) and taking only values its parameters can hold.
PatchController partialPalettes(PatchController element, const std::string& pasteType) {
  // The switch of partial n lies at {common, partial, n, on}, outside the {partial, n} that a copy
  // edits. A relative path could not reach it, so the effect is given a function for the full
  // path.
  return PatchController::palettes(std::move(element), 3, SynthPath{partial}, "Partial", pasteType,
                                   {Effect::dimsOnFullPath(&jdxiDigitalPartialOnPath, std::string("vc"))}, nullptr,
                                   [](const SynthPathInts& values, const PatchControllerState&, const PatchControllerControls&) {
                                     // State and controls are left unused: the clamping works from
                                     // the pasted values alone.
                                     return jdxiDigitalClampedPaste(values);
                                   });
}

}  // namespace digitalPageParts

using namespace digitalPageParts;

// This page edits two blocks, `common` and `mod`, so the prefix is set panel by panel. The "porta"
// panel needs parameters from both and therefore has an empty prefix and full paths.
PatchController jdxiDigitalCommonController() {
  PatchControllerBuilders builders{
      onePanel("level", {}, std::nullopt, {itemRow(commonLevelRow)}),
      onePanel("cat", {}, std::nullopt, {itemRow(commonCategoryRow)}),
      onePanel("ring", {common}, std::nullopt, {itemRow(commonRingRow)}),
      onePanel("bend", {common}, std::nullopt, {itemRow(commonBendRow)}),
      onePanel("unison", {common}, std::nullopt, {itemRow(commonUnisonRow)}),
      onePanel("porta", {}, std::nullopt, {itemRow(commonPortaRow)}),
      onePanel("misc", {mod}, std::nullopt, {itemRow(commonModifyRow)}),
  };
  // Each inner list is one row and the numbers are relative widths. Apart from the category select
  // at 1.5, they equal the number of controls in the panel, such as 4 for "porta" and 5 for
  // "misc", which keeps the controls at a similar width.
  return PatchController::patch(
      std::nullopt, 1, std::nullopt, std::move(builders), {},
      {Constraint::simpleGrid({{{"level", 1}, {"cat", 1.5}, {"ring", 3}}, {{"bend", 3}, {"unison", 4}}, {{"porta", 4}, {"misc", 5}}})});
}

// All paths are relative to one partial. The controller knows nothing of which partial it edits;
// partialPalettes supplies that for each of its three copies.
PatchController jdxiDigitalPFAController() {
  auto [filterEnv, filterMenu] = VelkorEnvController::adsr({filter, env}, "Filter", std::nullopt, {filter, env});
  auto [ampEnv, ampMenu] = VelkorEnvController::adsr({amp, env}, "Amp", std::nullopt, {amp, env});
  // recordItems joins several record lists into a single line, whereas itemRow turns one list into
  // one line. The pitch panel so has three lines, the second made of two lists.
  PatchControllerBuilders builders{
      onePanel("pitch", {}, 1, {itemRow(pfaWaveRow), recordItems({oscShapeKnobs, pfaGainKnob}), itemRow(oscPitchKnobs)}),
      onePanel("filter", {}, 3, {itemRow(pfaFilterRow), itemRow(pfaFilterModRow), withDisplay(pfaFilterEnvRow, filterEnv)}),
      onePanel("amp", {}, 2, {itemRow(pfaAmpRow), withDisplay(pfaAmpEnvRow, ampEnv)}),
  };
  // Dimming is limited to the "filter" panel by its id, so pitch and amp stay as they are. A new
  // oscillator wave is passed to jdxiDigitalWaveChanges, which determines what changes on the
  // controls.
  PatchControllerEffects effects{
      Effect::dimsOn(SynthPath{filter, mode}, std::string("filter")),
      filterMenu,
      ampMenu,
      Effect::patchChange(SynthPath{osc, wave}, Effect::ValueFn(&jdxiDigitalWaveChanges)),
  };
  // The outer numbers are heights and match the lines in each panel: 3, 3 and 2, so the amp panel
  // gets about a quarter.
  return PatchController::patch(std::nullopt, std::nullopt, 1, std::move(builders), std::move(effects),
                                {Constraint::grid({{{{"pitch", 5}}, 3}, {{{"filter", 5}}, 3}, {{{"amp", 5}}, 2}})});
}

PatchController jdxiDigitalLFOController() {
  // Both panels use the same `lfoDepthKnobs`; the prefix alone decides whether they edit {lfo} or
  // {mod, lfo}. A path changed in that shared list therefore affects both.
  PatchControllerBuilders builders{
      onePanel("lfo", {lfo}, std::nullopt, {itemRow(lfoRateControls), itemRow(lfoDepthKnobs), recordItems({lfoFadeKnob, lfoKeySyncBox})}),
      onePanel("mod", {mod, lfo}, std::nullopt, {itemRow(modLfoRateControls), itemRow(lfoDepthKnobs), itemRow(modLfoRateModKnob)}),
  };
  return PatchController::patch(std::nullopt, 2, 2, std::move(builders), jdxiDigitalLFOSyncEffects(),
                                {Constraint::grid({{{{"lfo", 5}}, 3}, {{{"mod", 5}}, 3}})});
}

// Counts from 0: the button "P1" belongs to {partial, 0}.
SynthPath jdxiDigitalPartialPagePath(int n) { return {partial, i(n)}; }

PatchController jdxiDigitalController() {
  // The labels must stay in the order of `keys` below, since a button's position selects its page:
  // "Common" is the third label and {common} the third key.
  PatchControllerBuilders builders{
      Builder::switcher(std::nullopt, {"Pitch/Filter/Amp", "LFO", "Common", "P1", "P2", "P3"}, std::nullopt, 1),
      onePanel("on", {common, partial}, 1,
               {{Item::checkbox("Partial 1", SynthPath{i(0), on}), Item::checkbox("Partial 2", SynthPath{i(1), on}),
                 Item::checkbox("Partial 3", SynthPath{i(2), on})}}),
      onePanel("level", {}, 1, {{Item::knob("Level", SynthPath{common, tone, level})}}),
  };
  // The top row is divided 12 to 3 to 1 and takes one ninth of the height; the current page gets
  // the remaining eight parts.
  PatchController::Layout layout{Constraint::grid({{{{"switch", 12}, {"on", 3}, {"level", 1}}, 1}, {{{"page", 1}}, 8}})};
  std::vector<SynthPath> keys{{pitch}, {lfo}, {common}};
  for (int n = 0; n < 3; ++n) keys.push_back(jdxiDigitalPartialPagePath(n));
  // Six keys are served by four controllers. The keys {partial, 0} to {partial, 2} have no entries
  // of their own and share the one stored under {partial}.
  SynthPathMap<PatchController> pages;
  pages.emplace(SynthPath{common}, jdxiDigitalCommonController());
  pages.emplace(SynthPath{partial}, jdxiDigitalPartialController());
  // Here `pitch` and `lfo` are just names for pages, not prefixes of parameters; the palettes
  // address their copies under `partial`. The second argument sets a different paste type for each
  // of the two pages.
  pages.emplace(SynthPath{pitch}, partialPalettes(jdxiDigitalPFAController(), "PFAPal"));
  pages.emplace(SynthPath{lfo}, partialPalettes(jdxiDigitalLFOController(), "LFO"));
  return PatchController::paged(std::nullopt, std::nullopt, std::nullopt, std::move(builders), {}, std::move(layout),
                                PatchControllerPageSetup::map(std::move(keys), std::move(pages)));
}

}  // namespace Velkor::JDXi
