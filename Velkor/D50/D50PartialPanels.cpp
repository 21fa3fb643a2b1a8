// The wave, filter and amp panels of one D-50 partial, in the partial page's layout and in the
// tone strips' layout, and the rules that dim them: a PCM partial has no waveform, pulse width
// or filter, and a partial switched off is dimmed whole.

#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "Velkor/D50/D50.h"
#include "Velkor/D50/D50Pages.h"
#include "ZVAPI/Pages/PanelItemRecord.h"
#include "ZVAPI/Pages/PatchControllerDisplay.h"

namespace Velkor::D50 {

namespace partialPanelParts {

using namespace zv;
using namespace zv::sp;

using Item = PatchControllerPanelItem;
using Kind = PanelItemRecord::Kind;
using Builder = PatchControllerBuilder;
using Effect = PatchControllerEffect;
using AttrChange = PatchControllerAttrChange;
using AttrChanges = PatchControllerAttrChanges;
using DisplayMap = PatchControllerDisplayMap;

// ---- Wave (under partial/n) ----

constexpr PanelItemRecord waveSourceRow[] = {
    {.kind = Kind::switsch, .label = "Wave", .path = {wave}},
    {.kind = Kind::select, .label = "PCM", .path = {pcm, wave}},
    {.kind = Kind::switsch, .label = "Pitch Env", .path = {pitch, env, mode}},
};
// These items stay lit for a PCM partial, since d50WaveDimChanges does not list them: pitch
// applies to both kinds of sound.
constexpr PanelItemRecord wavePitchRow[] = {
    {.label = "Pitch", .path = {coarse}},
    {.label = "Fine", .path = {fine}},
    {.label = "Keyfollow", .path = {pitch, keyTrk}},
    {.kind = Kind::switsch, .label = "Bend", .path = {bend, mode}},
};
// The first two items dim for a PCM partial. The LFO1→Pitch switch beside them does not, as it
// acts on pitch and not on pulse width.
constexpr PanelItemRecord wavePwRow[] = {
    {.label = "PW", .path = {pw}},
    {.label = "Velo→PW", .path = {pw, velo}},
    {.kind = Kind::switsch, .label = "LFO1→Pitch", .path = {pitch, lfo, mode}},
};
// The whole row dims for a PCM partial, item by item.
constexpr PanelItemRecord wavePwModRow[] = {
    {.kind = Kind::select, .label = "LFO→PW", .path = {pw, lfo}},
    {.label = "LFO Amt", .path = {pw, lfo, depth}},
    {.label = "After→PW", .path = {pw, aftertouch}},
};

// ---- Envelope knobs, shared by the filter and the amp (under their prefixes) ----

constexpr PanelItemRecord envTimeRow[] = {
    {.label = "T1", .path = {env, sp::time, i(0)}}, {.label = "T2", .path = {env, sp::time, i(1)}},
    {.label = "T3", .path = {env, sp::time, i(2)}}, {.label = "T4", .path = {env, sp::time, i(3)}},
    {.label = "T5", .path = {env, sp::time, i(4)}},
};
// Indices run from 0 to 4 with no start level, unlike the pitch envelope. "Sus L" is index 3, and
// the end level at index 4 has only two stored values, which d50PartialEnvDisplay maps separately.
constexpr PanelItemRecord envLevelRow[] = {
    {.label = "L1", .path = {env, level, i(0)}},    {.label = "L2", .path = {env, level, i(1)}},
    {.label = "L3", .path = {env, level, i(2)}},    {.label = "Sus L", .path = {env, level, i(3)}},
    {.label = "End L", .path = {env, level, i(4)}},
};

// ---- Filter (under partial/n/filter) ----

constexpr PanelItemRecord filterCutoff[] = {
    {.label = "Cutoff", .path = {cutoff}},
    {.label = "Reson", .path = {reson}},
    {.label = "Keyfollow", .path = {keyTrk}},
};
// Bias is a part of its own because the layouts place it differently: beside the cutoff knobs on
// the partial page, beside the key follow knobs in the strip.
constexpr PanelItemRecord filterBias[] = {
    {.label = "Bias Pt", .path = {bias, pt}},
    {.label = "Bias Level", .path = {bias, level}},
};
// This single knob shares the envelope row on the partial page and the cutoff row in the strip.
constexpr PanelItemRecord filterAfter[] = {{.label = "After→Cutoff", .path = {aftertouch}}};
constexpr PanelItemRecord filterEnvDepth[] = {
    {.label = "Env Amt", .path = {env, depth}},
    {.label = "Velocity", .path = {env, velo}},
};
constexpr PanelItemRecord filterKeyEnv[] = {
    {.label = "Key→Env D", .path = {env, depth, keyTrk}},
    {.label = "Key→Env T", .path = {env, sp::time, keyTrk}},
};
constexpr PanelItemRecord filterLfo[] = {
    {.kind = Kind::select, .label = "LFO→Cutoff", .path = {lfo}},
    {.label = "LFO Depth", .path = {lfo, depth}},
};

// ---- Amp (under partial/n/amp) ----

constexpr PanelItemRecord ampLevelRow[] = {
    {.label = "Level", .path = {level}},
    {.label = "Velo", .path = {velo}},
    {.label = "Bias Pt", .path = {bias, pt}},
    {.label = "Bias Level", .path = {bias, level}},
};
constexpr PanelItemRecord ampAfter[] = {{.label = "After→Level", .path = {aftertouch}}};
constexpr PanelItemRecord ampKeyEnv[] = {
    {.label = "Key→Velo", .path = {env, velo, keyTrk}},
    {.label = "Key→Time", .path = {env, sp::time, keyTrk}},
};
// Kept apart from ampKeyEnv so that the strip can give each its own row, while the partial page
// joins them in one.
constexpr PanelItemRecord ampLfo[] = {
    {.kind = Kind::select, .label = "LFO→Level", .path = {lfo}},
    {.label = "LFO Depth", .path = {lfo, depth}},
};

/// One row of the records of each part, in order.
std::vector<Item> partialRecordRow(std::initializer_list<std::span<const PanelItemRecord>> parts) {
  std::vector<Item> out;
  for (const auto& part : parts) {
    // The items come from a temporary vector that lives until the loop ends, so they can be moved
    // out instead of copied.
    for (auto& item : PanelItemRecord::items(part)) out.push_back(std::move(item));
  }
  return out;
}

/// The display first, then the records.
std::vector<Item> envDisplayRow(const std::string& label, std::initializer_list<std::span<const PanelItemRecord>> parts) {
  std::vector<Item> out{d50PartialEnvDisplay(label)};
  for (auto& item : partialRecordRow(parts)) out.push_back(std::move(item));
  return out;
}

// Only the strip layouts add this row, as their last.
std::vector<Item> partialButtonRow() { return {d50PartialButton()}; }

// The copy lists and the drawing both build their step paths here, so they address the same
// parameters.
SynthPath partialEnvStep(SynthPathItem kind, int n) { return {env, kind, i(n)}; }

/// The five times, then the five levels.
std::vector<SynthPath> partialEnvSteps() {
  std::vector<SynthPath> out;
  for (int n = 0; n < 5; ++n) out.push_back(partialEnvStep(sp::time, n));
  for (int n = 0; n < 5; ++n) out.push_back(partialEnvStep(level, n));
  return out;
}

// The first list is taken by value and extended in place, so the caller's own list is left
// unchanged. Order is kept and duplicates are not removed.
std::vector<SynthPath> joinedPaths(std::vector<SynthPath> a, const std::vector<SynthPath>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The menu hangs on the path of d50PartialButton. The type string differs for wave, filter and
// amp, as their path lists do.
Effect partialCopyMenu(std::vector<SynthPath> paths, const std::string& type) {
  return Effect::editMenu(SynthPath{button}, std::move(paths), type, std::nullopt, nullptr);
}

/// Every panel: no colour, no border, no layout; one grid of colour 2 with a background.
PatchController partialGridPage(PatchControllerPrefix prefix, const PanelRows& rows, PatchControllerEffects effects) {
  return PatchController::patch(std::move(prefix), std::nullopt, std::nullopt, {Builder::grid(std::nullopt, 2, false, rows)},
                                std::move(effects));
}

// The lambda captures the section by value because it is kept in the prefix and runs after this
// function has returned.
PatchControllerPrefix partialSectionPrefix(SynthPathItem section) {
  return PatchControllerPrefix::indexFn([section](int n) { return d50PartialPrefix(n, section); });
}

// The on switch lies under the tone's common branch, outside the partial's own prefix, so it needs
// a full path. Partial index 1 of the upper tone gives hi/common/partial/1/on.
SynthPath partialOnPath(const PatchControllerState& state) { return {d50ToneWord(state), common, partial, i(d50PartialIndex(state)), on}; }

}  // namespace partialPanelParts

using namespace partialPanelParts;

// Index 1 with filter gives partial/1/filter; n counts from 0.
SynthPath d50PartialPrefix(int n, SynthPathItem item) { return {partial, i(n), item}; }

// The tone word is the first element of the state's prefix, hi or lo. With no prefix, or an empty
// one, the upper tone is assumed.
SynthPathItem d50ToneWord(const PatchControllerState& state) {
  if (!state.prefix || state.prefix->empty()) return hi;
  return state.prefix->front();
}

// The index is read from position 2, which relies on a prefix such as hi/partial/1/filter: tone,
// the word partial, then the number. An added level in front would shift it. Without a number
// there, the result is 0.
int d50PartialIndex(const PatchControllerState& state) {
  if (!state.prefix) return 0;
  return static_cast<int>(state.prefix->i(2).value_or(0));
}

// The tone's structure decides which partials are synth and which PCM. The first partial is synth
// for stored values 0, 1 and 4, the second for 0 to 3. So value 2 pairs a PCM first partial with a
// synth second one, 4 is the reverse, and from 5 up both are PCM. A missing value counts as 0,
// which makes both synth.
bool d50IsSynthPartial(const PatchControllerState& state) {
  const int s = state.values[SynthPath{d50ToneWord(state), common, structure}].value_or(0);
  return d50PartialIndex(state) == 0 ? (s < 2 || s == 4) : s < 4;
}

// The PCM selector and the six waveform and pulse width items are dimmed in opposition. Both sides
// are set on every call, so changing the structure also lights the items that were dimmed before.
AttrChanges d50WaveDimChanges(const PatchControllerState& state) {
  const bool synth = d50IsSynthPartial(state);
  AttrChanges out{AttrChange::dimItem(synth, {pcm, wave})};
  for (const SynthPath& path :
       {SynthPath{wave}, SynthPath{pw}, SynthPath{pw, velo}, SynthPath{pw, lfo}, SynthPath{pw, lfo, depth}, SynthPath{pw, aftertouch}}) {
    out.push_back(AttrChange::dimItem(!synth, path));
  }
  return out;
}

// Structure and on switch are settled in one answer because both act on the whole panel. With
// d50PartialOnDimEffect added alongside, switching a PCM partial on would light a filter it does
// not have. A missing switch value dims the panel.
AttrChanges d50FilterDimChanges(const PatchControllerState& state) {
  const auto switchedOn = state.values[partialOnPath(state)];
  const bool shown = d50IsSynthPartial(state) && switchedOn && *switchedOn != 0;
  return {AttrChange::dimPanel(!shown, std::nullopt)};
}

// Used by the wave and amp panels; the filter panel has its own rule in d50FilterDimChanges.
const PatchControllerEffect& d50PartialOnDimEffect() {
  static const Effect effect = Effect::change([](const PatchControllerState& state, const PatchControllerControls&) -> AttrChanges {
    const auto v = state.updatedValueForFullPath(partialOnPath(state));
    // With no value for the switch there is nothing to decide, so the panel keeps its present
    // dimming.
    if (!v) return {};
    return {AttrChange::dimPanel(*v == 0, std::nullopt)};
  });
  return effect;
}

// Index 0 labels the button "P1" and index 1 "P2". The path has to equal that of d50PartialButton.
const PatchControllerEffect& d50PartialButtonLabelEffect() {
  static const Effect effect = Effect::indexChange(
      Effect::IndexFn([](int n) -> AttrChanges { return {AttrChange::setCtrlLabel(SynthPath{button}, "P" + std::to_string(n + 1))}; }));
  return effect;
}

// "P?" is a placeholder, replaced when d50PartialButtonLabelEffect receives an index.
const PatchControllerPanelItem& d50PartialButton() {
  static const Item item = Item::button("P?", SynthPath{button});
  return item;
}

PatchControllerPanelItem d50PartialEnvDisplay(const std::string& label) {
  std::vector<DisplayMap> maps;
  for (int k = 0; k < 5; ++k) maps.push_back(DisplayMap::unit(partialEnvStep(sp::time, k), SynthPath{sp::time, i(k)}, 100));
  for (int k = 0; k < 4; ++k) maps.push_back(DisplayMap::unit(partialEnvStep(level, k), SynthPath{level, i(k)}, 100));
  // The end level is stored as 0 or 1 (shown "0" and "100"): already a unit level.
  maps.push_back(DisplayMap::ident(partialEnvStep(level, 4), SynthPath{level, i(4)}));
  // The arguments 5 and 3 follow the knob rows: five steps, with "Sus L" at index 3.
  return Item::display(PatchControllerDisplay::timeLevelEnv(5, 3, false), label, std::move(maps), SynthPath{env});
}

// Both wave layouts are built here, so they share copy list and dimming and differ only in rows.
PatchController d50PartialWaveController(const PanelRows& rows) {
  // The thirteen paths match the thirteen items of the four wave rows. An item added to a row is
  // not copied until its path is added here too.
  static const std::vector<SynthPath> paths{
      {wave}, {pcm, wave}, {pitch, env, mode}, {coarse},  {fine},           {pitch, keyTrk}, {bend, mode},
      {pw},   {pw, velo},  {pitch, lfo, mode}, {pw, lfo}, {pw, lfo, depth}, {pw, aftertouch}};
  // The prefix stops at partial/n, as wave and pitch parameters lie directly under the partial.
  // The two dimming effects do not collide: one sets the whole panel, the other single items.
  return partialGridPage(
      PatchControllerPrefix::index(SynthPath{partial}), rows,
      {partialCopyMenu(paths, "D50PartialWave"), d50PartialOnDimEffect(), d50PartialButtonLabelEffect(),
       Effect::change([](const PatchControllerState& state, const PatchControllerControls&) { return d50WaveDimChanges(state); })});
}

// Paths are relative to partial/n/filter, and the list covers every knob of both filter layouts,
// bias and key follow included.
PatchController d50PartialFilterController(const PanelRows& rows) {
  static const std::vector<SynthPath> paths = joinedPaths(
      joinedPaths({{cutoff}, {reson}, {keyTrk}, {aftertouch}, {env, depth}, {env, velo}}, partialEnvSteps()),
      {{env, depth, keyTrk}, {env, sp::time, keyTrk}, {bias, pt}, {bias, level}, {lfo}, {lfo, depth}});
  return partialGridPage(
      partialSectionPrefix(filter), rows,
      {partialCopyMenu(paths, "D50PartialFilter"), d50PartialButtonLabelEffect(),
       Effect::change([](const PatchControllerState& state, const PatchControllerControls&) { return d50FilterDimChanges(state); })});
}

// No structure rule applies here: a PCM partial still has its amp, so only the on switch dims this
// panel.
PatchController d50PartialAmpController(const PanelRows& rows) {
  static const std::vector<SynthPath> paths = joinedPaths(
      {{level}, {velo}, {bias, pt}, {bias, level}, {lfo}, {lfo, depth}, {env, velo, keyTrk}, {env, sp::time, keyTrk}, {aftertouch}},
      partialEnvSteps());
  return partialGridPage(partialSectionPrefix(amp), rows,
                         {partialCopyMenu(paths, "D50PartialAmp"), d50PartialOnDimEffect(), d50PartialButtonLabelEffect()});
}

const PatchController& d50PartialWavePanel() {
  static const PatchController page = d50PartialWaveController({partialRecordRow({waveSourceRow}), partialRecordRow({wavePitchRow}),
                                                                partialRecordRow({wavePwRow}), partialRecordRow({wavePwModRow})});
  return page;
}

// The partial page's four rows plus the button, which names the strip's partial and carries the
// copy menu.
const PatchController& d50StripWavePanel() {
  static const PatchController page = d50PartialWaveController({partialRecordRow({waveSourceRow}), partialRecordRow({wavePitchRow}),
                                                                partialRecordRow({wavePwRow}), partialRecordRow({wavePwModRow}),
                                                                partialButtonRow()});
  return page;
}

// Five wide rows: bias joins the cutoff row, and key follow shares the last row with the LFO.
const PatchController& d50PartialFilterPanel() {
  static const PatchController page = d50PartialFilterController({
      partialRecordRow({filterCutoff, filterBias}),
      envDisplayRow("Filter", {filterEnvDepth, filterAfter}),
      partialRecordRow({envTimeRow}),
      partialRecordRow({envLevelRow}),
      partialRecordRow({filterKeyEnv, filterLfo}),
  });
  return page;
}

// The same parameters as d50PartialFilterPanel, regrouped into narrower rows. The widest have five
// items, the envelope times and levels.
const PatchController& d50StripFilterPanel() {
  static const PatchController page = d50PartialFilterController({
      partialRecordRow({filterCutoff, filterAfter}),
      envDisplayRow("Filter", {filterEnvDepth}),
      partialRecordRow({envTimeRow}),
      partialRecordRow({envLevelRow}),
      partialRecordRow({filterKeyEnv, filterBias}),
      partialRecordRow({filterLfo}),
      partialButtonRow(),
  });
  return page;
}

const PatchController& d50PartialAmpPanel() {
  static const PatchController page = d50PartialAmpController({
      partialRecordRow({ampLevelRow}),
      envDisplayRow("Amp", {ampAfter}),
      partialRecordRow({envTimeRow}),
      partialRecordRow({envLevelRow}),
      partialRecordRow({ampKeyEnv, ampLfo}),
  });
  return page;
}

// Splits the last row of d50PartialAmpPanel in two, so no row exceeds five items, and adds the
// button.
const PatchController& d50StripAmpPanel() {
  static const PatchController page = d50PartialAmpController({
      partialRecordRow({ampLevelRow}),
      envDisplayRow("Amp", {ampAfter}),
      partialRecordRow({envTimeRow}),
      partialRecordRow({envLevelRow}),
      partialRecordRow({ampKeyEnv}),
      partialRecordRow({ampLfo}),
      partialButtonRow(),
  });
  return page;
}

}  // namespace Velkor::D50
