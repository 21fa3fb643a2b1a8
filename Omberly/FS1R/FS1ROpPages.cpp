// The FS1R's full operator pages: one operator at a time, its voiced half beside its
// unvoiced half, each with its amplitude and frequency envelopes, oscillator and an "Op"
// button whose menu copies, pastes, initialises and randomises the half.

#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "Omberly/FS1R/FS1R.h"
#include "Omberly/FS1R/FS1RPages.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Vocabulary/Random.h"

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
using Builder = PatchControllerBuilder;
using Constraint = PatchControllerConstraint;
using DisplayMap = PatchControllerDisplayMap;
using Opt = Constraint::FormatOption;
using Attr = Constraint::Attribute;

// Turns each record table into one row of a panel, keeping the order given. The spans only view
// their tables, which works here because the tables are constants that live as long as the
// program.
std::vector<std::vector<Item>> rows(std::initializer_list<std::span<const PanelItemRecord>> records) {
  std::vector<std::vector<Item>> out;
  for (auto r : records) out.push_back(PanelItemRecord::items(r));
  return out;
}

// Puts a ready item in front of a table's items. The displays come in this way because their maps
// and functions are built at run time, while the tables are compile-time constants. The rest is
// moved out of a temporary list that the loop keeps alive.
std::vector<Item> withFirst(Item first, std::span<const PanelItemRecord> rest) {
  std::vector<Item> out{std::move(first)};
  for (auto& item : PanelItemRecord::items(rest)) out.push_back(std::move(item));
  return out;
}

// The argument is how many values there are, not the highest one: 100 for the range 0-99, 4 for
// the curves 0-3.
int draw(std::uint32_t count) { return static_cast<int>(randomUniform(count)); }

// Paths here start below [amp, env], which the envelope page adds as its prefix. Labels count from
// 1 and path indices from 0, so T1 is [time, 0] and T4 is [time, 3].
constexpr PanelItemRecord ampRow1[] = {
    {.label = "T1", .path = {sp::time, i(0)}}, {.label = "T2", .path = {sp::time, i(1)}}, {.label = "T3", .path = {sp::time, i(2)}},
    {.label = "T4", .path = {sp::time, i(3)}}, {.label = "Velo", .path = {velo}},         {.label = "Amp Mod", .path = {mod, sens}},
};
// [level] alone is the output level that muting sets to 0, while [level, 0] to [level, 3] are the
// envelope's own points L1 to L4.
constexpr PanelItemRecord ampRow2[] = {
    {.label = "T Scale", .path = {sp::time, scale}},
    {.label = "Hold", .path = {hold}},
    {.label = "L1", .path = {level, i(0)}},
    {.label = "L2", .path = {level, i(1)}},
    {.label = "L3", .path = {level, i(2)}},
    {.label = "L4", .path = {level, i(3)}},
    {.label = "EG Bias", .path = {bias, sens}},
    {.label = "Level", .path = {level}},
    // No parameter behind it: the effects keep it in step with the output level.
    {.kind = Kind::checkbox, .label = "Mute", .id = {mute}},
};
// These paths carry [freq, env] themselves, since the page that uses them has no prefix. [freq,
// env, attack] is a parameter and also the start of the path to the attack level.
constexpr PanelItemRecord freqRow[] = {
    {.label = "Initial", .path = {freq, env, innit}},
    {.label = "A Level", .path = {freq, env, attack, level}},
    {.label = "Attack", .path = {freq, env, attack}},
    {.label = "Decay", .path = {freq, env, decay}},
};
// Paths start below [level, scale], the prefix of the level scaling page. The curves are switches
// because they choose among four shapes, while the other three run from 0 to 99.
constexpr PanelItemRecord scalingRow[] = {
    {.label = "L Depth", .path = {left, depth}},
    {.kind = Kind::switsch, .label = "L Curve", .path = {left, curve}},
    {.label = "Break Pt", .path = {sp::brk, pt}},
    {.label = "R Depth", .path = {right, depth}},
    {.kind = Kind::switsch, .label = "R Curve", .path = {right, curve}},
};

// An item with a path is tied to the parameter there; one with only an id can still be addressed
// by effects. voicedFreqTextEffect uses the id [ratio] to fill in the text and the caption.
constexpr PanelItemRecord voicedOscRow1[] = {
    {.kind = Kind::switsch, .label = "Mode", .path = {osc, mode}},
    // Shows the frequency text only.
    {.kind = Kind::switsch, .label = "Ratio", .id = {ratio}},
    {.label = "Coarse", .path = {coarse}},
    {.label = "Fine", .path = {fine}},
    {.label = "Detune", .path = {detune}},
    {.label = "Transpose", .path = {transpose}},
    {.label = "P Mod", .path = {pitch, mod, sens}},
};
// What shows here depends on the spectral form: Skirt is hidden for form 0, BW below form 5, Key
// Sync for form 7, and BW Bias and Freq Scaling for every form but 7.
constexpr PanelItemRecord voicedOscRow2[] = {
    {.kind = Kind::select, .label = "Spectral Form", .path = {spectral, form}},
    {.label = "Skirt", .path = {spectral, skirt}},
    {.label = "BW", .path = {freq, ratio, spectral}},
    {.label = "BW Bias", .path = {bw, bias, sens}},
    {.kind = Kind::checkbox, .label = "Key Sync", .path = {key, sp::sync}},
    {.label = "Freq Scaling", .path = {note, scale}},
    {.kind = Kind::checkbox, .label = "Fseq", .path = {fseq}},
    {.label = "Fseq Trk", .path = {fseq, trk}},
};
// spectralFormEffect shows these three for form 7 only, so for the other forms this panel stands
// empty.
constexpr PanelItemRecord voicedFreq2[] = {
    {.label = "Fr Velo", .path = {freq, velo}},
    {.label = "Fr Mod", .path = {freq, mod, sens}},
    {.label = "Fr Bias", .path = {freq, bias, sens}},
};

// The unvoiced half has no parameter at [ratio]: the switch shows the frequency text only.
constexpr PanelItemRecord unvoicedOscRow1[] = {
    {.kind = Kind::switsch, .label = "Mode", .path = {mode}},
    {.kind = Kind::switsch, .label = "Ratio", .path = {ratio}},
    {.label = "Coarse", .path = {coarse}},
    {.label = "Fine", .path = {fine}},
    {.label = "Transpose", .path = {transpose}},
    {.label = "Freq Scale", .path = {note, scale}},
};
// The last three are hidden by unvoicedModeEffect whenever the mode is not 0; the first four stay
// visible in every mode.
constexpr PanelItemRecord unvoicedOscRow2[] = {
    {.label = "Skirt", .path = {skirt}},
    {.label = "BW", .path = {bw}},
    {.label = "BW Bias", .path = {bw, bias, sens}},
    {.label = "Reson", .path = {reson}},
    {.label = "Fr Velo", .path = {freq, velo}},
    {.label = "Fr Mod", .path = {freq, mod, sens}},
    {.label = "Fr Bias", .path = {freq, bias, sens}},
};
// The unvoiced half has no tracking control beside this box, unlike the voiced one.
constexpr PanelItemRecord unvoicedFreq2[] = {{.kind = Kind::checkbox, .label = "Fseq", .path = {fseq}}};
// Takes the place beside the button that the voiced page gives to its level scaling panel.
constexpr PanelItemRecord unvoicedAmp2[] = {{.label = "Level Scale", .path = {level, key, scale}}};

/// The values at [op, i(0), half] + each path, 0 where the voice has none.
std::vector<int> firstHalfValues(SynthPathItem half, const std::vector<SynthPath>& paths, const SynthPathInts& voice) {
  // Entry k of the result belongs to entry k of the paths. A missing value becomes 0 instead of
  // being skipped, since a skip would shift all later values onto the wrong parameters.
  std::vector<int> out;
  out.reserve(paths.size());
  for (const auto& p : paths) out.push_back(voice[SynthPath{op, i(0), half} + p].value_or(0));
  return out;
}

// Operator 1 is only the source of the initial and random values: the paths are relative, so
// the menu acts on whichever operator the page shows.
Effect halfMenu(SynthPathItem half, const std::string& type) {
  // One list of paths serves the menu, the initial values and the random ones, which keeps the
  // three in the same order.
  auto paths = halfPaths(half);
  // Taken once, when the page is built; the random values are drawn anew on each call of the
  // function below.
  std::vector<int> init = firstHalfValues(half, paths, voiceTruss()->allInitValues());
  // The function holds its own copies of the half and the paths, because it can be called after
  // halfMenu has returned.
  return Effect::editMenu(SynthPath{button}, paths, type, std::move(init),
                          [half, paths] { return firstHalfValues(half, paths, voiceTruss()->randomize()); });
}

// The index counts from 0 and the caption from 1: index 0 with the kind "Voiced" gives "Op 1 -
// Voiced".
Effect buttonLabel(const std::string& kind) {
  return Effect::indexChange(Effect::IndexFn([kind](int k) -> AttrChanges {
    return {AttrChange::setCtrlLabel({button}, "Op " + std::to_string(k + 1) + " - " + kind)};
  }));
}

}  // namespace

// Both halves use this one page as a child. Its paths name neither operator nor half, so the
// prefixes of the pages around it decide which envelope it edits: T1 in the voiced half of
// operator 1 is [op, 0, voiced] + [amp, env] + [time, 0].
const PatchController& opPageAmpEnvController() {
  static const PatchController page = [] {
    // Starts at level 4, holds it, runs through levels 1-3, sustains at level 3 and falls
    // back to level 4.
    const std::vector<std::pair<SynthPath, SynthPath>> feeds{
        {{hold}, {sp::time, i(0)}},         {{sp::time, i(0)}, {sp::time, i(1)}}, {{level, i(0)}, {level, i(1)}},
        {{sp::time, i(1)}, {sp::time, i(2)}}, {{level, i(1)}, {level, i(2)}},       {{sp::time, i(2)}, {sp::time, i(3)}},
        {{level, i(2)}, {level, i(3)}},       {{sp::time, i(3)}, {sp::time, i(4)}}, {{level, i(3)}, {level, i(4)}},
        {{level, i(3)}, {start, level}},      {{level, i(3)}, {level, i(0)}},
    };
    // The display has five times and five levels, one more of each than the voice, because its
    // first segment is the hold. Everything therefore moves up by one: T1 feeds time 1 and L1
    // feeds level 1, while L4 feeds level 4, level 0 and the start level. The output level is not
    // among the sources, so the curve does not shrink with it.
    std::vector<DisplayMap> maps;
    for (const auto& [source, input] : feeds) maps.push_back(DisplayMap::unit(source, input, 99));
    Item display = Item::display(PatchControllerDisplay::timeLevelEnv(5, 3, false), "Amp EG", std::move(maps), SynthPath{env});

    // Short because the page's prefix supplies [amp, env]. The side-by-side panel passes the
    // longer path, counted from the half, to the same muteRule.
    const SynthPath levelPath{level};
    // The first two effects work in opposite directions: a new level sets the box, to 1 for level
    // 0 and to 0 for anything else, and a change of the box writes a level. Both are needed, as
    // the level can also change without the box, through its own control or the menu.
    Effects effects{
        Effect::patchChange(levelPath, Effect::ValueFn([](int v) -> AttrChanges { return {AttrChange::setValue({mute}, v == 0 ? 1 : 0)}; })),
        Effect::controlChange(SynthPath{mute},
                              Effect::ChangeFn([levelPath](const PatchControllerState& state, const PatchControllerControls& controls) {
                                return muteRule(levelPath, state, controls);
                              })),
        // Level 4 and the hold stay at 0 on a random envelope.
        Effect::editMenu(SynthPath{env},
                         std::vector<SynthPath>{{sp::time, i(0)}, {sp::time, i(1)}, {sp::time, i(2)}, {sp::time, i(3)}, {level, i(0)},
                                                {level, i(1)}, {level, i(2)}, {level, i(3)}, {hold}},
                         "FS1RAmpEnvelope", std::vector<int>{0, 20, 20, 0, 99, 99, 99, 0, 0},
                         [] {
                           std::vector<int> out;
                           // The order follows the menu's paths: draws 0-3 are T1 to T4, draws 4-6
                           // are L1 to L3, and the two zeros are L4 and the hold. A change to the
                           // path list needs the same change here and in the initial values.
                           for (int k = 0; k < 7; ++k) out.push_back(draw(100));
                           out.push_back(0);
                           out.push_back(0);
                           return out;
                         }),
    };
    return PatchController::patch(PatchControllerPrefix::fixed({amp, env}), std::nullopt, std::nullopt,
                                  {Builder::grid({withFirst(std::move(display), ampRow1), PanelItemRecord::items(ampRow2)})},
                                  std::move(effects));
  }();
  return page;
}

// Needs no prefix because its display and menu are shared with the side-by-side frequency panels,
// where paths are likewise counted from the half.
const PatchController& opPageFreqEnvController() {
  static const PatchController page = PatchController::patch(std::nullopt, std::nullopt, std::nullopt,
                                                             {Builder::grid({withFirst(freqEnvItem(), freqRow)})}, {freqEnvMenu()});
  return page;
}

const PatchController& opPageLevelScalingController() {
  static const PatchController page = [] {
    // Depths and break point run from 0 to 99, so dividing by 99 gives the display 0.0 to 1.0: 99
    // becomes 1.0 and the initial break point 39 about 0.39. The curves go in undivided, since
    // their numbers pick a shape.
    auto hundredth = [](double v) { return v / 99; };
    Item display = Item::display(PatchControllerDisplay::levelScaling(), std::nullopt,
                                 {DisplayMap::ident({left, curve}), DisplayMap::ident({right, curve}),
                                  DisplayMap::src({left, depth}, std::nullopt, hundredth),
                                  DisplayMap::src({right, depth}, std::nullopt, hundredth),
                                  DisplayMap::src({sp::brk, pt}, std::nullopt, hundredth)},
                                 SynthPath{level, scale}, 4);
    // Curves 0-3 ("-lin" … "+lin"), depths and break point 0-99.
    Effect menu = Effect::editMenu(SynthPath{level, scale},
                                   std::vector<SynthPath>{{left, depth}, {left, curve}, {right, depth}, {right, curve}, {sp::brk, pt}},
                                   "FS1RRateLevel", std::vector<int>{0, 3, 0, 0, 39},
                                   [] { return std::vector<int>{draw(100), draw(4), draw(100), draw(4), draw(100)}; });
    // The menu's values follow its path list: the initial set means left depth 0, left curve 3,
    // right depth 0, right curve 0 and break point 39. Those paths rely on this prefix just as the
    // controls do.
    return PatchController::patch(PatchControllerPrefix::fixed({level, scale}), std::nullopt, std::nullopt,
                                  {Builder::grid({withFirst(std::move(display), scalingRow)})}, {std::move(menu)});
  }();
  return page;
}

// Lists the parameters of one half with operator 1 as the model, in the order of voiceParms(). The
// result has no operator number in it, so one list serves whichever operator is shown.
std::vector<SynthPath> halfPaths(SynthPathItem half) {
  const SynthPath first{op, i(0), half};
  std::vector<SynthPath> out;
  for (const auto& parm : voiceParms()) {
    // Drops the three leading items, which are op, the number and the half: [op, 0, voiced,
    // coarse] becomes [coarse].
    if (parm.path.starts(first)) out.push_back(parm.path.subpath(3));
  }
  return out;
}

// Paths start at the half, which lets both operator pages take the same list. Output level 0 dims
// the whole panel, and any other level restores it.
PatchControllerEffects opPageEffects() {
  return {
      Effect::patchChange(SynthPath{amp, env, level},
                          Effect::ValueFn([](int v) -> AttrChanges { return {AttrChange::dimPanel(v == 0, std::nullopt)}; })),
      // Dimmed in a part that does not play the performance's sequence.
      Effect::paramChange(SynthPath{fseq, on}, Effect::ParmFn([](const Parm& parm) -> AttrChanges {
                            // A parameter without a value counts as 0, which dims the controls.
                            const bool idle = parm.p.value_or(0) == 0;
                            return {AttrChange::dimItem(idle, {fseq}), AttrChange::dimItem(idle, {fseq, trk})};
                          })),
  };
}

const PatchController& voicedOpController() {
  static const PatchController page = [] {
    // The first two effects are the ones the oscillator grid uses too, so a change to either shows
    // on both pages.
    Effects effects{spectralFormEffect(), voicedFreqTextEffect(), buttonLabel("Voiced"), halfMenu(voiced, "FS1RVoicedOp")};
    effects = std::move(effects) << opPageEffects();
    const std::vector<Opt> topBottom{Opt::alignAllTop, Opt::alignAllBottom};
    // The layout refers to the parts by the names given here, so a renamed part must be renamed in
    // the constraints as well. The envelope and freq2 share a row at 6 to 3, the button and the
    // level scaling at 3 to 7.5, and the column gives osc and amp twice the height of the other
    // two.
    return PatchController::patch(
        PatchControllerPrefix::fixed({voiced}), std::nullopt, 2,
        {Builder::child(opPageAmpEnvController(), "amp", 2, false), Builder::child(opPageFreqEnvController(), "freq", 2, false),
         Builder::child(opPageLevelScalingController(), "levelScale", 2, false), Builder::button("Op", 2),
         Builder::panel("osc", {}, 2, false, rows({voicedOscRow1, voicedOscRow2})),
         Builder::panel("freq2", {}, 2, false, rows({voicedFreq2}))},
        std::move(effects),
        {Constraint::row({{"freq", 6}, {"freq2", 3}}, topBottom), Constraint::row({{"button", 3}, {"levelScale", 7.5}}, topBottom),
         Constraint::col({{"osc", 2}, {"freq", 1}, {"amp", 2}, {"button", 1}}, {Opt::alignAllLeading}),
         Constraint::eq({"osc", "freq2", "amp", "levelScale"}, Attr::trailing)});
  }();
  return page;
}

const PatchController& unvoicedOpController() {
  static const PatchController page = [] {
    // There is no spectral form in this half; the mode decides instead which frequency controls
    // are shown.
    Effects effects{buttonLabel("Unvoiced"), halfMenu(unvoiced, "FS1RUnvoicedOp"), unvoicedFreqTextEffect(), unvoicedModeEffect()};
    effects = std::move(effects) << opPageEffects();
    const std::vector<Opt> topBottom{Opt::alignAllTop, Opt::alignAllBottom};
    // freq2 holds a single box, hence its weight of 1 against 6 for the envelope beside it.
    return PatchController::patch(
        PatchControllerPrefix::fixed({unvoiced}), std::nullopt, 3,
        {Builder::child(opPageAmpEnvController(), "amp", 3, false), Builder::child(opPageFreqEnvController(), "freq", 3, false),
         Builder::button("Op", 3), Builder::panel("osc", {}, 3, false, rows({unvoicedOscRow1, unvoicedOscRow2})),
         Builder::panel("freq2", {}, 3, false, rows({unvoicedFreq2})), Builder::panel("amp2", {}, 3, false, rows({unvoicedAmp2}))},
        std::move(effects),
        {Constraint::row({{"freq", 6}, {"freq2", 1}}, topBottom), Constraint::row({{"button", 3}, {"amp2", 4}}, topBottom),
         Constraint::col({{"osc", 2}, {"freq", 1}, {"amp", 2}, {"button", 1}}, {Opt::alignAllLeading}),
         Constraint::eq({"osc", "freq2", "amp", "amp2"}, Attr::trailing)});
  }();
  return page;
}

// The operator number enters once, here, through the [op] prefix; the two children add just their
// half.
const PatchController& opController() {
  // Each child has an index of its own, from which its button caption is made. The effect hands
  // the page's index to both, so the captions name the operator being edited: for k = 2 both begin
  // with "Op 3".
  static const PatchController page = PatchController::patch(
      PatchControllerPrefix::index({op}), std::nullopt, std::nullopt,
      {Builder::child(voicedOpController(), "v", std::nullopt, false), Builder::child(unvoicedOpController(), "n", std::nullopt, false)},
      {Effect::indexChange(Effect::IndexFn([](int k) -> AttrChanges { return {AttrChange::setIndex("v", k), AttrChange::setIndex("n", k)}; }))},
      {Constraint::simpleGrid({{{"v", 8.5}, {"n", 7.5}}})});
  return page;
}

}  // namespace Omberly::FS1R
