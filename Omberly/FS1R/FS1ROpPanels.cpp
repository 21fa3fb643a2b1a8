// The FS1R pages that show one aspect of all eight voiced or unvoiced operators side by side:
// the grid that numbers the copies, the oscillator panels with their frequency texts, and the
// amplitude and frequency envelope panels.

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "Omberly/FS1R/FS1RPages.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVAPI/Vocabulary/NumberFormat.h"

namespace Omberly::FS1R {

using namespace zv;
using namespace zv::sp;

namespace {

using Item = PatchControllerPanelItem;
using Kind = PanelItemRecord::Kind;
using Effect = PatchControllerEffect;
using Effects = PatchControllerEffects;
using AttrChange = PatchControllerAttrChange;
using AttrChanges = PatchControllerAttrChanges;
using ConfigParam = PatchControllerConfigParam;
using Builder = PatchControllerBuilder;
using Builders = PatchControllerBuilders;
using Constraint = PatchControllerConstraint;
using Opt = Constraint::FormatOption;

// The form number that the rules below single out. opFrequencyLabel compares with a literal 7 for
// the same purpose, so the two must stay in step.
constexpr int formantForm = 7;

// One table makes one row, so the number of items may differ from row to row.
std::vector<std::vector<Item>> gridRows(std::initializer_list<std::span<const PanelItemRecord>> records) {
  std::vector<std::vector<Item>> out;
  for (auto r : records) out.push_back(PanelItemRecord::items(r));
  return out;
}

// The second dimension is fixed, so each row here has two records; rows of another length stand in
// arrays of their own. voicedOscController lists the rows one by one, and a new row must be added
// there too.
constexpr PanelItemRecord voicedOscRows[][2] = {
    {{.kind = Kind::switsch, .label = "Mode", .path = {osc, mode}},
     // No parameter: it only shows the frequency text.
     {.kind = Kind::switsch, .label = "Ratio", .id = {ratio}}},
    {{.label = "Coarse", .path = {coarse}}, {.label = "Fine", .path = {fine}}},
    {{.label = "Detune", .path = {detune}}, {.label = "Transpose", .path = {transpose}}},
    {{.label = "P Mod", .path = {pitch, mod, sens}}, {.label = "Skirt", .path = {spectral, skirt}}},
};
// Has a row to itself. Its value drives the hiding rules and also takes part in the choice between
// ratio and fixed frequency.
constexpr PanelItemRecord voicedOscForm[] = {{.kind = Kind::select, .label = "Spectral Form", .path = {spectral, form}}};
// The first item's caption and visibility come from spectralForm: hidden for forms 0-4, "Reson"
// for 5 and 6, "BW" for 7.
constexpr PanelItemRecord voicedOscLast[] = {
    {.label = "BW", .path = {freq, ratio, spectral}},
    {.kind = Kind::checkbox, .label = "Key Sync", .path = {key, sp::sync}},
};

// The unvoiced half has no parameter at [ratio]: that switch too only shows the text.
constexpr PanelItemRecord unvoicedGridRow1[] = {
    {.kind = Kind::switsch, .label = "Mode", .path = {mode}},
    {.kind = Kind::switsch, .label = "Ratio", .path = {ratio}},
};
// Both are hidden while the mode is not 0, together with the frequency text in the row above.
constexpr PanelItemRecord unvoicedGridRow2[] = {{.label = "Coarse", .path = {coarse}}, {.label = "Fine", .path = {fine}}};
// Stays visible in every mode, as do the two rows after it.
constexpr PanelItemRecord unvoicedGridRow3[] = {{.label = "Transpose", .path = {transpose}}};
constexpr PanelItemRecord unvoicedGridRow4[] = {{.label = "BW", .path = {bw}}, {.label = "BW Bias", .path = {bw, bias, sens}}};
constexpr PanelItemRecord unvoicedGridRow5[] = {{.label = "Skirt", .path = {skirt}}, {.label = "Reson", .path = {reson}}};

// Paths are complete from the half on, since the prefix of these pages ends there. Mute has an id
// and no path, so only the effects tie it to the output level.
constexpr PanelItemRecord ampEnvRows[][2] = {
    {{.label = "T1", .path = {amp, env, sp::time, i(0)}}, {.label = "T2", .path = {amp, env, sp::time, i(1)}}},
    {{.label = "T3", .path = {amp, env, sp::time, i(2)}}, {.label = "T4", .path = {amp, env, sp::time, i(3)}}},
    {{.label = "Velo", .path = {amp, env, velo}}, {.label = "Amp Mod", .path = {amp, env, mod, sens}}},
    {{.label = "L1", .path = {amp, env, level, i(0)}}, {.label = "L2", .path = {amp, env, level, i(1)}}},
    {{.label = "L3", .path = {amp, env, level, i(2)}}, {.label = "L4", .path = {amp, env, level, i(3)}}},
    {{.label = "Level", .path = {amp, env, level}}, {.kind = Kind::checkbox, .label = "Mute", .id = {mute}}},
};

// Shared by both halves. The lower two rows are the ones that the form rule in opFreqEnvPanel
// hides.
constexpr PanelItemRecord freqEnvRows[][2] = {
    {{.label = "Initial", .path = {freq, env, innit}}, {.label = "A Level", .path = {freq, env, attack, level}}},
    {{.label = "Attack", .path = {freq, env, attack}}, {.label = "Decay", .path = {freq, env, decay}}},
    {{.label = "Freq Scaling", .path = {note, scale}}, {.label = "Fr Bias", .path = {freq, bias, sens}}},
    {{.label = "Fr Velo", .path = {freq, velo}}, {.label = "Fr Mod", .path = {freq, mod, sens}}},
};
// The tables of the two halves differ only in this last row, which is why it stands outside the
// shared rows.
constexpr PanelItemRecord fseqVoiced[] = {
    {.kind = Kind::checkbox, .label = "Fseq", .path = {fseq}},
    {.label = "Fseq Trk", .path = {fseq, trk}},
};
constexpr PanelItemRecord fseqUnvoiced[] = {{.kind = Kind::checkbox, .label = "Fseq", .path = {fseq}}};

// Hiding is dimming down to 0.0. Passing false undoes it, so a rule has to send its result in both
// cases and not just when something is to vanish.
AttrChange hide(bool hidden, SynthPath path) { return AttrChange::dimItem(hidden, std::move(path), 0.0); }

// The whole panel is dimmed while the operator is silent.
Effect silentDims() { return Effect::dimsOn(SynthPath{amp, env, level}); }

// The switch has no parameter to name its options, so a text is shown by giving it a span with
// that text as the only option.
ConfigParam oneOption(const std::string& text) { return ConfigParam::span(ParmSpan::opts(std::vector<std::string>{text})); }

// Sends the full set of changes for every form, so nothing lingers from the form before. For f = 5
// the mode, the skirt, the key sync and the control captioned "Reson" are visible and the last
// five are hidden; for f = 7 the mode and the key sync vanish and the last five appear.
AttrChanges spectralForm(int f) {
  return {
      hide(f == formantForm, {osc, mode}),
      hide(f < 5, {freq, ratio, spectral}),
      AttrChange::setCtrlLabel({freq, ratio, spectral}, f == formantForm ? "BW" : "Reson"),
      hide(f == formantForm, {key, sp::sync}),
      hide(f == 0, {spectral, skirt}),
      // These live on the full operator page only.
      hide(f != formantForm, {bw, bias, sens}),
      hide(f != formantForm, {note, scale}),
      hide(f != formantForm, {freq, velo}),
      hide(f != formantForm, {freq, mod, sens}),
      hide(f != formantForm, {freq, bias, sens}),
  };
}

AttrChanges voicedFreqText(const SynthPathInts& values) {
  const auto m = values[{osc, mode}];
  const auto f = values[{spectral, form}];
  const auto c = values[{coarse}];
  const auto t = values[{fine}];
  // Unless all four values are there nothing is changed, and the text shown before stays.
  if (!m || !f || !c || !t) return {};
  // The formant form always sounds at a fixed frequency.
  const bool ratioMode = *m == 0 && *f < formantForm;
  // Mode 0, form 0, coarse 1 and fine 50 give the caption "Ratio" and the text "1.500". With form
  // 7 the caption is "Fixed" whatever the mode.
  return {AttrChange::setCtrlLabel({ratio}, ratioMode ? "Ratio" : "Fixed"),
          AttrChange::configCtrl({ratio}, oneOption(frequencyText(ratioMode, *c, *t)))};
}

AttrChanges unvoicedFreqText(const SynthPathInts& values) {
  const auto c = values[{coarse}];
  const auto t = values[{fine}];
  const auto m = values[{mode}];
  if (!c || !t || !m) return {};
  // The frequency is always computed as a fixed one in this half. The text is renewed even while
  // hidden, so it is right as soon as the mode returns to 0.
  return {hide(*m > 0, {ratio}), AttrChange::configCtrl({ratio}, oneOption(frequencyText(false, *c, *t)))};
}

AttrChanges unvoicedMode(int m) {
  // Any mode other than 0 counts as linked. The text switch at [ratio] is not in the list below
  // because unvoicedFreqText hides it with its own test of the mode.
  const bool linked = m != 0;
  return {hide(linked, {coarse}),           hide(linked, {fine}),           hide(linked, {freq, velo}),
          hide(linked, {freq, mod, sens}), hide(linked, {freq, bias, sens}), hide(linked, {note, scale})};
}

}  // namespace

// In ratio mode the result is a factor, otherwise a frequency in Hz, so the caller has to caption
// the number by the same flag.
float operatorFrequency(bool ratio, int coarse, int fine) {
  const float t = static_cast<float>(fine);
  if (ratio) {
    // Coarse 0 stands for one half, and fine adds hundredths of the coarse value: coarse 2 with
    // fine 50 is 50 * 2 / 100 + 2 = 3, and coarse 0 with fine 50 is 0.75.
    const float r = coarse == 0 ? 0.5f : static_cast<float>(coarse);
    return t * r / 100.0f + r;
  }
  // Coarse 0 means 0 Hz, whatever fine says; the formula below would give a small value above 0.
  if (coarse < 1) return 0.0f;
  // Counts the octaves below 14088 Hz. A coarse step is a whole octave and a fine step 1/128 of
  // one; coarse values over 21 count as 21. With fine 0, coarse 21 gives 14088 Hz and coarse 20
  // gives 7044 Hz. Coarse 21 with fine above 0 makes the count negative, and the result rises
  // beyond 14088 Hz.
  const float octaves = 21.0f - (t / 128.0f + static_cast<float>(std::min(coarse, 21)));
  return 14088.0f / std::exp2(octaves);
}

std::string frequencyText(bool ratio, int coarse, int fine) {
  // Three decimals guarantee at least five characters, so back() below has something to read. The
  // cut drops digits without rounding: 1.5 stays "1.500", 880.5 goes from "880.500" to "880.5",
  // and 1761 is left with a bare point at its end.
  std::string text = formatNumber("%5.3f", static_cast<double>(operatorFrequency(ratio, coarse, fine))).substr(0, 5);
  // Five characters of a frequency from 1000 to 9999 Hz end in the decimal point, which reads
  // as a number cut short.
  if (text.back() == '.') text.pop_back();
  return text;
}

// Each copy finds its operator through the panel's own prefix, so the panel passed in needs one
// that turns an index into a path, as voicedOpPrefix() does.
PatchController opGridController(const PatchController& panel) {
  // The layout below refers to these copies as vc0 to vc7.
  Builders builders{Builder::children(8, "vc", std::nullopt, false, panel)};
  // Keys count from 0 and captions from 1: label0 reads "1" and belongs to vc0.
  for (int k = 0; k < 8; ++k) {
    builders.push_back(Builder::panel("label" + std::to_string(k), {}, 1, true,
                                      {{Item::label(std::to_string(k + 1), ZVTextAlignment::center, 13, true)}}));
  }
  // Equal weights in both rows make eight columns of one width, which keeps each number in line
  // with its copy.
  std::vector<LayoutKeyWeight> labels, copies;
  for (int k = 0; k < 8; ++k) {
    labels.push_back({"label" + std::to_string(k), 1});
    copies.push_back({"vc" + std::to_string(k), 1});
  }
  // Only the first column sets the heights, 15 to 1. The other seven follow, because each row is
  // aligned at top and bottom.
  return PatchController::patch(std::nullopt, std::nullopt, std::nullopt, std::move(builders), {},
                                {Constraint::row(labels, {Opt::alignAllTop, Opt::alignAllBottom}),
                                 Constraint::row(copies, {Opt::alignAllTop, Opt::alignAllBottom}),
                                 Constraint::col({{"vc0", 15}, {"label0", 1}}, {Opt::alignAllLeading})});
}

// Index 0 gives [op, 0, voiced]. With the half already in the prefix, the panels name their
// parameters just as the full operator page does, and the effects below can serve both.
const PatchControllerPrefix& voicedOpPrefix() {
  static const PatchControllerPrefix prefix = PatchControllerPrefix::indexFn([](int n) { return SynthPath{op, i(n), voiced}; });
  return prefix;
}

const PatchControllerPrefix& unvoicedOpPrefix() {
  static const PatchControllerPrefix prefix = PatchControllerPrefix::indexFn([](int n) { return SynthPath{op, i(n), unvoiced}; });
  return prefix;
}

const PatchControllerEffect& spectralFormEffect() {
  static const Effect effect = Effect::patchChange(SynthPath{spectral, form}, Effect::ValueFn(spectralForm));
  return effect;
}

// The list must name every path voicedFreqText reads, since one missing value makes that function
// return no change.
const PatchControllerEffect& voicedFreqTextEffect() {
  static const Effect effect = Effect::patchChange(std::vector<SynthPath>{{osc, mode}, {spectral, form}, {coarse}, {fine}},
                                                   Effect::TreeFn(voicedFreqText));
  return effect;
}

// The mode is listed because it decides whether the text is hidden.
const PatchControllerEffect& unvoicedFreqTextEffect() {
  static const Effect effect = Effect::patchChange(std::vector<SynthPath>{{coarse}, {fine}, {mode}}, Effect::TreeFn(unvoicedFreqText));
  return effect;
}

const PatchControllerEffect& unvoicedModeEffect() {
  static const Effect effect = Effect::patchChange(SynthPath{mode}, Effect::ValueFn(unvoicedMode));
  return effect;
}

const PatchController& voicedOscController() {
  static const PatchController page = PatchController::patch(
      voicedOpPrefix(), 2, 2,
      {Builder::grid(gridRows({voicedOscRows[0], voicedOscRows[1], voicedOscRows[2], voicedOscRows[3], voicedOscForm, voicedOscLast}))},
      {silentDims(), spectralFormEffect(), voicedFreqTextEffect()});
  return page;
}

// Two effects listen to the mode here: one hides the text, the other the remaining frequency
// controls.
const PatchController& unvoicedOscController() {
  static const PatchController page = PatchController::patch(
      unvoicedOpPrefix(), 3, 3, {Builder::grid(gridRows({unvoicedGridRow1, unvoicedGridRow2, unvoicedGridRow3, unvoicedGridRow4, unvoicedGridRow5}))},
      {silentDims(), unvoicedFreqTextEffect(), unvoicedModeEffect()});
  return page;
}

// Turns a change of the mute box into a level. The remembered level goes to the control [extra,
// level] and not into the voice, so muting changes a single parameter.
PatchControllerAttrChanges muteRule(const SynthPath& levelPath, const PatchControllerState& state, const PatchControllerControls& controls) {
  constexpr int defaultLevel = 90;
  const auto ticked = controls.find(SynthPath{mute});
  if (ticked != controls.end() && ticked->second > 0) {
    // The changes are returned and not yet made, so the state still holds the level from before
    // the tick.
    const int current = state.prefixedValue(levelPath).value_or(0);
    // Level 75 is stored as 75 before the 0 is written, and unticking brings 75 back. A level that
    // is already 0 is stored as 90, as unticking would otherwise leave the operator silent.
    const int kept = current == 0 ? defaultLevel : current;
    return {AttrChange::setValue({extra, level}, kept), AttrChange::paramsChange(SynthPathInts{{levelPath, 0}})};
  }
  // Reached when the box is unticked or has no value. If no level has been stored, 90 is used.
  const auto kept = controls.find(SynthPath{extra, level});
  return {AttrChange::paramsChange(SynthPathInts{{levelPath, kept == controls.end() ? defaultLevel : kept->second}})};
}

// Returns the builder and the effects apart, so that the caller can add effects and choose prefix
// and colour before the page is made.
std::pair<PatchControllerBuilder, PatchControllerEffects> opAmpEnvPanel() {
  const SynthPath levelPath{amp, env, level};
  Effects effects{
      // The box shows whether the operator is silent, however the level got there.
      Effect::patchChange(levelPath, Effect::ValueFn([](int v) -> AttrChanges { return {AttrChange::setValue({mute}, v == 0 ? 1 : 0)}; })),
      Effect::controlChange(SynthPath{mute}, Effect::ChangeFn([levelPath](const PatchControllerState& state, const PatchControllerControls& controls) {
                              return muteRule(levelPath, state, controls);
                            })),
  };
  std::vector<std::vector<Item>> grid;
  for (const auto& row : ampEnvRows) grid.push_back(PanelItemRecord::items(row));
  return {Builder::grid(grid), std::move(effects)};
}

// Serves either half, as the prefix picks it. Unlike the static pages here, it makes a new page at
// each call.
PatchController opAmpEnvController(const PatchControllerPrefix& prefix, int color) {
  auto [builder, effects] = opAmpEnvPanel();
  // Added here because opAmpEnvPanel() does not include the dimming.
  effects.push_back(silentDims());
  return PatchController::patch(prefix, color, color, {std::move(builder)}, std::move(effects));
}

// Inside this function voiced is the flag and hides the path item of the same name, so a path
// written here with voiced would not mean the voiced half.
std::pair<PatchControllerBuilder, PatchControllerEffects> opFreqEnvPanel(bool voiced) {
  // The envelope display forms the first row alone.
  std::vector<std::vector<Item>> grid{{freqEnvItem()}};
  for (const auto& row : freqEnvRows) grid.push_back(PanelItemRecord::items(row));
  grid.push_back(voiced ? PanelItemRecord::items(fseqVoiced) : PanelItemRecord::items(fseqUnvoiced));
  Effects effects{
      // Here the formant form hides the frequency sensitivities; the full operator page shows
      // them for that form only. Each page keeps its own rule.
      Effect::patchChange(SynthPath{spectral, form}, Effect::ValueFn([](int f) -> AttrChanges {
                            // All four changes are sent for every form, so leaving form 7 brings
                            // the controls back.
                            const bool formant = f == formantForm;
                            return {hide(formant, {freq, velo}), hide(formant, {freq, mod, sens}), hide(formant, {freq, bias, sens}),
                                    hide(formant, {note, scale})};
                          })),
      // Dimmed while the performance plays its sequence through another part.
      Effect::paramChange(SynthPath{fseq, on}, Effect::ParmFn([](const Parm& parm) -> AttrChanges {
                            const bool idle = parm.p.value_or(0) == 0;
                            return {AttrChange::dimItem(idle, {fseq}), AttrChange::dimItem(idle, {fseq, trk})};
                          })),
      freqEnvMenu(),
  };
  return {Builder::grid(grid), std::move(effects)};
}

const PatchController& voicedFreqEnvController() {
  // The page is built in a function because the dimming has to join the effects before they are
  // handed over; static keeps the result of the first call.
  static const PatchController page = [] {
    auto [builder, effects] = opFreqEnvPanel(true);
    effects.push_back(silentDims());
    return PatchController::patch(voicedOpPrefix(), 2, 2, {std::move(builder)}, std::move(effects));
  }();
  return page;
}

// Differs from the voiced page in its prefix, its colour and its last row, which has no tracking
// control.
const PatchController& unvoicedFreqEnvController() {
  static const PatchController page = [] {
    auto [builder, effects] = opFreqEnvPanel(false);
    effects.push_back(silentDims());
    return PatchController::patch(unvoicedOpPrefix(), 3, 3, {std::move(builder)}, std::move(effects));
  }();
  return page;
}

}  // namespace Omberly::FS1R
