// The three panels of an LA partial, pitch, filter and amplifier, with their envelope displays;
// and how they follow the partial's kind: a PCM partial has no pulse width, names its bank in
// place of a waveform and bypasses the filter.

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "Velkor/LA/LA.h"
#include "Velkor/LA/LATonePages.h"
#include "ZVAPI/Pages/PanelItemRecord.h"

namespace Velkor::LA {

namespace {

using namespace zv;
using namespace zv::sp;

using LAItem = PatchControllerPanelItem;
using LAKind = PanelItemRecord::Kind;
using LABuilder = PatchControllerBuilder;
using LAEffect = PatchControllerEffect;
using LAAttr = PatchControllerAttrChange;
using LAMap = PatchControllerDisplayMap;

// ---- Rows ----

constexpr PanelItemRecord laPitchRow1[] = {
    // Bound by id: what they show and offer follows the partial's kind (the effects below).
    {.kind = LAKind::switsch, .label = "Wave", .id = {wave}},
    {.kind = LAKind::select, .label = "PCM", .id = {pcm, wave}},
    {.label = "Pitch", .path = {coarse}},
    {.label = "Fine", .path = {fine}},
};
// "PW" and "Velo→PW" are hidden on a PCM partial by laWaveKindChanges, which finds them by these
// same paths, so a path changed here must change there too.
constexpr PanelItemRecord laPitchRow2[] = {
    {.label = "Keyfollow", .path = {pitch, keyTrk}},
    {.label = "PW", .path = {pw}},
    {.label = "Velo→PW", .path = {pw, velo}},
    {.kind = LAKind::checkbox, .label = "Bender", .path = {bend}},
};
constexpr PanelItemRecord laPitchRow3[] = {
    {.label = "Env Depth", .path = {pitch, env, depth}},
    {.label = "Velo→Env D", .path = {pitch, env, velo}},
    {.label = "Key→Env T", .path = {pitch, env, zv::sp::time, keyTrk}},
};
constexpr PanelItemRecord laPitchRow4[] = {
    {.kind = LAKind::spacer, .width = 2},
    {.label = "T1", .path = {pitch, env, zv::sp::time, i(0)}},
    {.label = "T2", .path = {pitch, env, zv::sp::time, i(1)}},
    {.label = "T3", .path = {pitch, env, zv::sp::time, i(2)}},
    {.label = "T4", .path = {pitch, env, zv::sp::time, i(3)}},
};
// The start level is stored at index -1, so each label runs one ahead of its index: "L1" is level
// 0, and "Sus L" is level 2, the index laPitchEnvDisplay gives as its hold point.
constexpr PanelItemRecord laPitchRow5[] = {
    {.label = "L0", .path = {pitch, env, level, i(-1)}},   {.label = "L1", .path = {pitch, env, level, i(0)}},
    {.label = "L2", .path = {pitch, env, level, i(1)}},    {.label = "Sus L", .path = {pitch, env, level, i(2)}},
    {.label = "End L", .path = {pitch, env, level, i(3)}},
};
constexpr PanelItemRecord laPitchRow6[] = {
    {.label = "LFO Rate", .path = {pitch, lfo, rate}},
    {.label = "Depth", .path = {pitch, lfo, depth}},
    {.label = "Mod Sens", .path = {pitch, lfo, mod, sens}},
};

constexpr PanelItemRecord laFilterRow1[] = {
    {.label = "Cutoff", .path = {cutoff}},
    {.label = "Reson", .path = {reson}},
    {.label = "Bias Pt", .path = {filter, bias, pt}},
    {.label = "Bias L", .path = {filter, bias, level}},
    {.label = "Keyfollow", .path = {filter, keyTrk}},
};
constexpr PanelItemRecord laFilterRow2[] = {
    {.label = "Env Depth", .path = {filter, env, depth}},
    {.label = "Velo→Env D", .path = {filter, env, velo}},
    {.label = "Key→Env T", .path = {filter, env, zv::sp::time, keyTrk}},
};
constexpr PanelItemRecord laFilterRow3[] = {
    {.label = "T1", .path = {filter, env, zv::sp::time, i(0)}}, {.label = "T2", .path = {filter, env, zv::sp::time, i(1)}},
    {.label = "T3", .path = {filter, env, zv::sp::time, i(2)}}, {.label = "T4", .path = {filter, env, zv::sp::time, i(3)}},
    {.label = "T5", .path = {filter, env, zv::sp::time, i(4)}},
};
// "Sus L" is level 3, the hold point in laFiveStepEnvDisplay. There is no knob for a fifth level,
// so the last place goes to the key follow of the envelope depth.
constexpr PanelItemRecord laFilterRow4[] = {
    {.label = "L1", .path = {filter, env, level, i(0)}},          {.label = "L2", .path = {filter, env, level, i(1)}},
    {.label = "L3", .path = {filter, env, level, i(2)}},          {.label = "Sus L", .path = {filter, env, level, i(3)}},
    {.label = "Key→Env D", .path = {filter, env, depth, keyTrk}},
};

// Under [amp].
constexpr PanelItemRecord laAmpRow1[] = {
    {.label = "Level", .path = {level}},
    {.label = "Bias Pt1", .path = {bias, pt, i(0)}},
    {.label = "Bias L1", .path = {bias, level, i(0)}},
    {.label = "Bias Pt2", .path = {bias, pt, i(1)}},
    {.label = "Bias L2", .path = {bias, level, i(1)}},
};
// Both amplifier pages put [amp] in front, so {env, time, velo} here reaches amp/env/time/velo.
// The filter rows spell out [filter] instead, as their pages have no prefix.
constexpr PanelItemRecord laAmpRow2[] = {
    {.label = "Velo", .path = {velo, sens}},
    {.label = "Velo→Env T", .path = {env, zv::sp::time, velo}},
    {.label = "Key→Env T", .path = {env, zv::sp::time, keyTrk}},
};
constexpr PanelItemRecord laAmpRow3[] = {
    {.label = "T1", .path = {env, zv::sp::time, i(0)}}, {.label = "T2", .path = {env, zv::sp::time, i(1)}},
    {.label = "T3", .path = {env, zv::sp::time, i(2)}}, {.label = "T4", .path = {env, zv::sp::time, i(3)}},
    {.label = "T5", .path = {env, zv::sp::time, i(4)}},
};
constexpr PanelItemRecord laAmpRow4[] = {
    {.label = "L1", .path = {env, level, i(0)}}, {.label = "L2", .path = {env, level, i(1)}},
    {.label = "L3", .path = {env, level, i(2)}}, {.label = "Sus L", .path = {env, level, i(3)}},
    {.kind = LAKind::spacer, .width = 2},
};

std::vector<LAItem> laRow(std::span<const PanelItemRecord> records) { return PanelItemRecord::items(records); }

/// The display first, then the row's knobs.
std::vector<LAItem> laRowAfter(const LAItem& display, std::span<const PanelItemRecord> records) {
  std::vector<LAItem> out{display};
  const auto rest = laRow(records);
  out.insert(out.end(), rest.begin(), rest.end());
  return out;
}

// ---- Envelope displays ----

LAMap laTimeMap(int n) { return LAMap::unit({zv::sp::time, i(n)}, std::nullopt, 100); }

// `dest` is the name the display takes the value under where that differs from the stored path;
// only the pitch envelope's start level passes one.
LAMap laLevelMap(int n, bool bipolar, std::optional<SynthPath> dest = std::nullopt) {
  // Stored 50 is the centre line: 0 becomes -1, 75 becomes 0.5 and 100 becomes 1.
  if (bipolar) return LAMap::src({level, i(n)}, std::move(dest), [](double x) { return (x - 50) / 50; });
  return LAMap::unit({level, i(n)}, std::move(dest), 100);
}

/// One list for all three envelopes, under each display's source: the pitch envelope's copy
/// carries no start level, and names a fifth time it does not have (nothing is read or written
/// there).
std::vector<SynthPath> laEnvMenuPaths(const SynthPath& prefix) {
  std::vector<SynthPath> out;
  // With {filter, env} as prefix this lists filter/env/level/0 to 3, then filter/env/time/0 to 4,
  // nine paths in all.
  for (int n = 0; n < 4; ++n) out.push_back(prefix + SynthPath{level, i(n)});
  for (int n = 0; n < 5; ++n) out.push_back(prefix + SynthPath{zv::sp::time, i(n)});
  return out;
}

// The maps come in relative to the envelope and get `prefix` here. Display and menu share the id
// [env], which ties the menu to its display, so a page must place the first half of the pair in a
// row and the second among its effects. One id serves all three envelopes because each panel holds
// a single display.
LAEnvDisplay laEnvDisplay(const std::string& label, PatchControllerDisplay display, const SynthPath& prefix, std::vector<LAMap> maps) {
  std::vector<LAMap> prefixed;
  for (const auto& m : maps) prefixed.push_back(m.srcPrefix(prefix));
  return {LAItem::display(std::move(display), label, std::move(prefixed), SynthPath{env}),
          LAEffect::editMenu(SynthPath{env}, laEnvMenuPaths(prefix), "D110Envelope", std::nullopt, nullptr)};
}

/// Five times and the four stored levels; the fifth level has no parameter and draws at 0.
LAEnvDisplay laFiveStepEnvDisplay(const std::string& label, const SynthPath& prefix) {
  std::vector<LAMap> maps;
  for (int n = 0; n < 5; ++n) maps.push_back(laTimeMap(n));
  for (int n = 0; n < 5; ++n) maps.push_back(laLevelMap(n, false));
  return laEnvDisplay(label, PatchControllerDisplay::timeLevelEnv(5, 3, false), prefix, std::move(maps));
}

// ---- Kind ----

/// The partial index at position 1 of the page's prefix ([tone, n, ...]).
std::optional<int> laPrefixPartial(const PatchControllerState& state) {
  // The length is checked before position 1 is read. A prefix of [tone, 2] gives 2, while a page
  // opened without a partial gives nothing, and the kind effects then leave it as it is.
  if (!state.prefix || state.prefix->size() < 2) return std::nullopt;
  const SynthPathItem item = state.prefix->items()[1];
  if (!item.isIndex()) return std::nullopt;
  return static_cast<int>(item.index());
}

/// The shown value of a [wave] of `wave`: a PCM partial (or one of unknown kind) shows its bank
/// alone, dropping the waveform bit it does not play.
int laWaveShown(int stored, std::optional<bool> isSynth) { return isSynth.value_or(false) ? stored : stored / 2 * 2; }

// The wave name tables hold views, so they are copied into strings first; a name's place in the
// table becomes its option value.
OptionMap laTextOptions(std::span<const std::string_view> texts) {
  std::vector<std::string> list(texts.begin(), texts.end());
  return ParmSpan::makeOptions(list);
}

// The order is that of the stored [wave] values 0-3. The upper bit, which tells the "1" pair from
// the "2" pair here, is the bank on a PCM partial.
const ParmSpan& laSynthWaveSpan() {
  static const ParmSpan span = ParmSpan::opts({"Square 1", "Saw 1", "Square 2", "Saw 2"});
  return span;
}

// These options are keyed 0 and 2, values of [wave] itself, so the one control can serve both
// kinds of partial without converting what it writes.
const ParmSpan& laPcmBankSpan() {
  static const ParmSpan span = ParmSpan::options(laPcmBankOptions());
  return span;
}

// `bank` is 0 or 1 here, not the 0 or 2 of the bank options; laPcmListChanges converts. Both lists
// are built on the first call and then shared.
const ParmSpan& laPcmNamesSpan(int bank) {
  static const ParmSpan first = ParmSpan::options(laTextOptions(laPcmWaveNames1()));
  static const ParmSpan second = ParmSpan::options(laTextOptions(laPcmWaveNames2()));
  return bank == 0 ? first : second;
}

// ---- Panels ----

PatchController laMakePitchController() {
  // The display goes into the third row and its menu into the effects below.
  const auto& [display, menu] = laPitchEnvDisplay();
  std::vector<std::vector<LAItem>> rows{laRow(laPitchRow1), laRow(laPitchRow2), laRowAfter(display, laPitchRow3),
                                        laRow(laPitchRow4), laRow(laPitchRow5), laRow(laPitchRow6)};
  // [pcm, wave] is bound both ways by the basic pair of effects. [wave] has just the control half,
  // because what it shows depends on the kind: laWaveControlValue sets it, listed after the change
  // that swaps the control's label and options. A basicPatchChange for [wave] would bring back the
  // raw value, such as 3, for which the bank list has no entry.
  PatchControllerEffects effects{
      menu,
      LAEffect::change(
          [](const PatchControllerState& state, const PatchControllerControls&) { return laOnStructureChange(state, &laWaveKindChanges); }),
      LAEffect::basicControlChange({wave}),
      LAEffect::patchChange(SynthPath{wave}, LAEffect::ValueFn(&laPcmListChanges)),
      LAEffect::basicControlChange({pcm, wave}),
      LAEffect::basicPatchChange({pcm, wave}),
      LAEffect::change([](const PatchControllerState& state, const PatchControllerControls&) { return laWaveControlValue(state); }),
  };
  return PatchController::patch(std::nullopt, 1, std::nullopt, {LABuilder::grid(std::nullopt, std::nullopt, false, rows)},
                                std::move(effects));
}

// The panel and the palette both take their rows from here and their effects from laFilterEffects,
// so a knob or effect added once appears in both forms.
std::vector<std::vector<LAItem>> laFilterRows() {
  return {laRow(laFilterRow1), laRowAfter(laFilterEnvDisplay().first, laFilterRow2), laRow(laFilterRow3), laRow(laFilterRow4)};
}

PatchControllerEffects laFilterEffects() {
  return {
      laFilterEnvDisplay().second,
      LAEffect::change([](const PatchControllerState& state, const PatchControllerControls&) {
        return laOnStructureChange(state, &laFilterDimChanges);
      }),
  };
}

// The amplifier has no counterpart to laFilterEffects: it looks the same for both kinds of
// partial, and its pages pass the envelope menu alone.
std::vector<std::vector<LAItem>> laAmpRows() {
  return {laRow(laAmpRow1), laRowAfter(laAmpEnvDisplay().first, laAmpRow2), laRow(laAmpRow3), laRow(laAmpRow4)};
}

/// The palette form: the rows in a panel "main" over an empty "space".
PatchController laPaletteForm(std::optional<PatchControllerPrefix> prefix, const std::vector<std::vector<LAItem>>& rows,
                              PatchControllerEffects effects) {
  using C = PatchControllerConstraint;
  // The grid names the panels by the strings given here, so both places must agree. The weights 4
  // and 1 give "main" four fifths of the height; "space" gets a single empty row.
  return PatchController::patch(std::move(prefix), std::nullopt, std::nullopt,
                                {LABuilder::panel("main", {}, 2, false, rows),
                                 LABuilder::panel("space", {}, std::nullopt, false, std::vector<std::vector<LAItem>>(1))},
                                std::move(effects), {C::grid({{{{"main", 1}}, 4}, {{{"space", 1}}, 1}})});
}

}  // namespace

// ---- Displays ----

const LAEnvDisplay& laPitchEnvDisplay() {
  static const LAEnvDisplay pair = [] {
    std::vector<LAMap> maps;
    for (int n = 0; n < 4; ++n) maps.push_back(laTimeMap(n));
    for (int n = 0; n < 4; ++n) maps.push_back(laLevelMap(n, true));
    // The start level is read from index -1 but handed over as {start, level}, apart from the
    // numbered levels 0-3.
    maps.push_back(laLevelMap(-1, true, SynthPath{start, level}));
    // Four steps, holding after level 2, drawn bipolar. The last argument must agree with the
    // `true` given to laLevelMap, which scales the levels to -1 ... 1.
    return laEnvDisplay("Pitch", PatchControllerDisplay::timeLevelEnv(4, 2, true), {pitch, env}, std::move(maps));
  }();
  return pair;
}

const LAEnvDisplay& laFilterEnvDisplay() {
  static const LAEnvDisplay pair = laFiveStepEnvDisplay("Filter", {filter, env});
  return pair;
}

const LAEnvDisplay& laAmpEnvDisplay() {
  // The source stops at [env] because the amplifier pages add [amp] themselves; naming it here too
  // would double it.
  static const LAEnvDisplay pair = laFiveStepEnvDisplay("Amp", {env});
  return pair;
}

// ---- Kind ----

std::optional<bool> laPartialIsSynth(const PatchControllerState& state, bool fromUpdate) {
  // The structure lies under the tone's common block, outside the page's own prefix, so both
  // lookups below use the full path.
  const auto n = laPrefixPartial(state);
  if (!n) return std::nullopt;
  const SynthPath path = laStructurePath(*n);
  const auto structure = fromUpdate ? state.updatedValueForFullPath(path) : state.values[path];
  if (!structure) return std::nullopt;
  // For partial 2 with a stored structure of 4, shown as 5, the answer is true; for partial 3 it
  // is false, as structure 5 makes the second of a pair PCM.
  return !laIsPcmPartial(*structure, *n);
}

PatchControllerAttrChanges laOnStructureChange(const PatchControllerState& state,
                                               const std::function<PatchControllerAttrChanges(bool)>& attrs) {
  // A change of the other pair's structure, or of anything else, gives nothing here, so the panel
  // keeps the look it had.
  const auto isSynth = laPartialIsSynth(state, true);
  if (!isSynth) return {};
  return attrs(*isSynth);
}

// The first argument of dimItem says when to dim and the last is the opacity, so 0 hides the item.
// The value shown by [wave] is left to laWaveControlValue, which answers to the same structure
// change.
PatchControllerAttrChanges laWaveKindChanges(bool isSynth) {
  using CP = PatchControllerConfigParam;
  return {
      LAAttr::dimItem(!isSynth, {pw}, 0),
      LAAttr::dimItem(!isSynth, {pw, velo}, 0),
      LAAttr::dimItem(isSynth, {pcm, wave}, 0),
      LAAttr::setCtrlLabel({wave}, isSynth ? "Wave" : "Bank"),
      LAAttr::configCtrl({wave}, CP::span(isSynth ? laSynthWaveSpan() : laPcmBankSpan())),
  };
}

PatchControllerAttrChanges laPcmListChanges(int waveValue) {
  // Values 1 and 3 can remain from a synthesizer partial; they fall to bank 1 and bank 2 like 0
  // and 2.
  return {LAAttr::configCtrl({pcm, wave}, PatchControllerConfigParam::span(laPcmNamesSpan(waveValue < 2 ? 0 : 1)))};
}

PatchControllerAttrChanges laWaveControlValue(const PatchControllerState& state) {
  // A changed [wave] comes first. The kind is taken from the current values, since such a change
  // need not carry the structure. Stored 3 shows as 3 on a synthesizer partial and as 3 / 2 * 2 =
  // 2, "Bank 2", on a PCM partial; an unknown kind counts as PCM.
  if (const auto stored = state.updatedValue({wave})) {
    return {LAAttr::setValue({wave}, laWaveShown(*stored, laPartialIsSynth(state, false)))};
  }
  // With [wave] itself unchanged, a new structure for this pair can still alter what the control
  // must show: a stored 3 goes from "Saw 2" to "Bank 2". Just the control is set, so the waveform
  // bit stays in the stored value and shows again when the partial returns to synthesizer.
  const auto n = laPrefixPartial(state);
  if (!n || !state.updatedValueForFullPath(laStructurePath(*n))) return {};
  const auto isSynth = laPartialIsSynth(state, false);
  // Unlike above, an unknown kind leaves the control alone.
  if (!isSynth) return {};
  return {LAAttr::setValue({wave}, laWaveShown(state.prefixedValue({wave}).value_or(0), isSynth))};
}

PatchControllerAttrChanges laFilterDimChanges(bool isSynth) { return {LAAttr::dimPanel(!isSynth, std::nullopt, 0.2)}; }

// ---- Panels ----

const PatchController& laPitchController() {
  static const PatchController page = laMakePitchController();
  return page;
}

const PatchController& laFilterController() {
  // No prefix, because cutoff and resonance lie beside [filter] rather than under it, and a fixed
  // {filter} could not reach them.
  static const PatchController page = PatchController::patch(
      std::nullopt, 2, std::nullopt, {LABuilder::grid(std::nullopt, std::nullopt, false, laFilterRows())}, laFilterEffects());
  return page;
}

const PatchController& laFilterPaletteController() {
  static const PatchController page = laPaletteForm(std::nullopt, laFilterRows(), laFilterEffects());
  return page;
}

const PatchController& laAmpController() {
  // The fixed prefix completes the paths of the rows, the display and the copy menu alike, all
  // written relative to [amp].
  static const PatchController page = PatchController::patch(PatchControllerPrefix::fixed({amp}), 1, std::nullopt,
                                                             {LABuilder::grid(std::nullopt, std::nullopt, false, laAmpRows())},
                                                             {laAmpEnvDisplay().second});
  return page;
}

const PatchController& laAmpPaletteController() {
  // The same [amp] prefix as the panel's is needed, since rows and display are shared with it.
  static const PatchController page = laPaletteForm(PatchControllerPrefix::fixed({amp}), laAmpRows(), {laAmpEnvDisplay().second});
  return page;
}

}  // namespace Velkor::LA
