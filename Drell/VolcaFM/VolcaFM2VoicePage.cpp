// The volca FM2 voice page: the DX7's operator panel and box over the volca FM2's own
// parameters, with the volca FM2's pitch panel (octave), attack and decay panel and copy types.

#include <string>
#include <vector>

#include "Drell/VolcaFM/VolcaFM2.h"
#include "Omberly/DX7/DX7.h"
#include "Omberly/DX7/DX7Pages.h"
#include "ZVAPI/Pages/PatchController.h"

namespace Drell::VolcaFM2::Voice {

using namespace zv;
using namespace zv::sp;

namespace {

using Item = PatchControllerPanelItem;
using Effect = PatchControllerEffect;
using AttrChange = PatchControllerAttrChange;
using AttrChanges = PatchControllerAttrChanges;
using Builder = PatchControllerBuilder;
using Constraint = PatchControllerConstraint;
using Opt = Constraint::FormatOption;

// Indices count from 0 while the panel counts from 1, so index 0 reads "1" and index 5 reads "6".
// The operator labels and the R and L knobs of the pitch envelope both use it.
std::string fm2Number(int index) { return std::to_string(index + 1); }

// Lists one envelope as four rates, then four levels, with paths relative to an operator: {rate,
// 0} to {rate, 3}, then {level, 0} to {level, 3}. The parameter table alternates rate and level
// instead, so the two orders don't run in step.
std::vector<SynthPath> fm2EnvPaths() {
  std::vector<SynthPath> out;
  for (int k = 0; k < 4; ++k) out.push_back({rate, i(k)});
  for (int k = 0; k < 4; ++k) out.push_back({level, i(k)});
  return out;
}

// Nothing is shown until the values it needs are known.
AttrChanges fm2SwitchTexts(const SynthPathInts& values) {
  const auto c = values[{coarse}];
  const auto f = values[{fine}];
  // Coarse and fine are dereferenced below, so both must be present; an empty list makes no
  // change.
  if (!c || !f) return {};
  // A missing mode does not stop the update: an absent value is not equal to 1, so it counts as
  // ratio.
  const bool fixed = values[{osc, mode}] == 1;
  // Both option texts are computed whatever the mode, since coarse and fine feed the ratio and the
  // fixed frequency alike. Their order follows the stored bit: 0 is the ratio, 1 the fixed
  // frequency.
  return {AttrChange::setCtrlLabel({osc, mode}, fixed ? "Freq (Hz)" : "Ratio"),
          AttrChange::configCtrl({osc, mode}, PatchControllerConfigParam::span(ParmSpan::opts(
                                                  {Omberly::DX7::freqRatio(false, *c, *f), Omberly::DX7::freqRatio(true, *c, *f)})))};
}

// Packs four parameters into the one line of text of an operator box and sets it as the label at
// {osc, mode}, which is why the box's "x" label is bound to that path.
AttrChanges fm2BoxText(const SynthPathInts& values) {
  const auto c = values[{coarse}];
  const auto f = values[{fine}];
  const auto d = values[{detune}];
  if (!c || !f || !d) return {};
  const bool fixed = values[{osc, mode}] == 1;
  const std::string freq = Omberly::DX7::freqRatio(fixed, *c, *f);
  // Detune is stored as 0 to 14 with 7 in the middle, so 7 gives no text, 9 gives "+2" and 4 gives
  // "-3". The plus is added by hand because to_string writes a sign only for negative numbers.
  const int offset = *d - 7;
  const std::string detuneText = offset == 0 ? "" : offset > 0 ? "+" + std::to_string(offset) : std::to_string(offset);
  return {AttrChange::setCtrlLabel({osc, mode}, (fixed ? freq + " Hz" : "x " + freq) + detuneText)};
}

}  // namespace

// Describes one operator panel with paths relative to an operator: the {op} index prefix goes in
// front, so {coarse} stands for {op, n, coarse}. The caller gives the amp mod path in the same
// relative form.
PatchController opController(const SynthPath& ampModPath) {
  const Builder grid = Omberly::DX7::opGrid(Omberly::DX7::opEnvItem(2, false), Omberly::DX7::levelScalingItem(4),
                                            Item::knob("Amp Mod", ampModPath));
  // The paths watched for a patch change are the ones fm2SwitchTexts reads. If it comes to read
  // another parameter, that path has to join the list, or edits to it won't refresh the texts.
  PatchControllerEffects effects{
      Effect::indexChange(Effect::IndexFn([](int n) -> AttrChanges {
        return {AttrChange::setCtrlLabel({on}, fm2Number(n)), AttrChange::setCtrlLabel({env}, fm2Number(n))};
      })),
      Effect::dimsOn(SynthPath{on}),
      Effect::patchChange(std::vector<SynthPath>{{osc, mode}, {coarse}, {fine}}, Effect::TreeFn(fm2SwitchTexts)),
      Effect::editMenu(SynthPath{env}, fm2EnvPaths(), "DX7Envelope", std::nullopt, nullptr),
  };
  return PatchController::patch(PatchControllerPrefix::index({op}), 1, std::nullopt, {grid}, std::move(effects));
}

// Makes the small box used for an operator in the algorithm diagram. The first call builds the
// page, and later calls return a reference to the same object.
const PatchController& algoOpController() {
  static const PatchController page = [] {
    // The names "env", "op" and "freq" tie the items to the layout constraints below, so a rename
    // has to be made in both places. "?" and "x" are starting texts until the effects write the
    // number and frequency.
    const Builder box = Builder::items(1, false,
                                       {{Omberly::DX7::opEnvItem(2, true), "env"},
                                        {Item::label("?", ZVTextAlignment::leading, 11, true, SynthPath{op}), "op"},
                                        {Item::label("x", ZVTextAlignment::trailing, 11, false, SynthPath{osc, mode}), "freq"}});
    // Detune is watched here in addition to the larger panel's three paths, because fm2BoxText
    // prints it and returns nothing without it.
    PatchControllerEffects effects{
        Effect::patchChange(std::vector<SynthPath>{{osc, mode}, {coarse}, {fine}, {detune}}, Effect::TreeFn(fm2BoxText)),
        Effect::indexChange(Effect::IndexFn([](int n) -> AttrChanges { return {AttrChange::setCtrlLabel({op}, fm2Number(n))}; })),
        Effect::dimsOn(SynthPath{on}),
        // The switch stays the target's: the volca FM2 copies the 21 DX7 operator parameters.
        Effect::editMenu(SynthPath{env}, Omberly::DX7::opParamPaths(), "DX7Op", std::nullopt, nullptr),
    };
    return PatchController::patch(PatchControllerPrefix::index({op}), std::nullopt, std::nullopt, {box}, std::move(effects),
                                  {Constraint::row({{"op", 1}, {"freq", 4}}, {Opt::alignAllTop, Opt::alignAllBottom}),
                                   Constraint::row({{"env", 1}}, {Opt::alignAllTop, Opt::alignAllBottom}),
                                   Constraint::colFixed({"op", "env"}, "op", 11, {Opt::alignAllLeading}, 2)});
  }();
  return page;
}

const PatchController& controller() {
  static const PatchController page = [] {
    // Collected as two whole rows, so the pitch panel can set R1 to R4 above L1 to L4.
    std::vector<Item> rates, levels;
    for (int k = 0; k < 4; ++k) {
      rates.push_back(Item::knob("R" + fm2Number(k), SynthPath{pitch, env, rate, i(k)}));
      levels.push_back(Item::knob("L" + fm2Number(k), SynthPath{pitch, env, level, i(k)}));
    }
    // The names given here are the ones the layout uses; children(3, "op") makes op0 to op2. The
    // lambda turns switch position s and panel k into an operator index: position 0 shows 0, 1 and
    // 2, position 1 shows 3, 4 and 5, in line with the switcher's titles. Panels with a {} prefix
    // spell out full paths, while the lfo panel adds {lfo}, so its {speed} is {lfo, speed}.
    PatchControllerBuilders builders{
        Builder::child(PatchController::fm(Omberly::DX7::algorithms(), algoOpController(), {algo}), "algo", 1, true),
        Builder::children(3, "op", std::nullopt, false, opController({amp, mod}), [](int s, int k) { return 3 * s + k; }),
        Builder::panel("algoKnob", {}, 2, false,
                       {{Item::knob("Algorithm", SynthPath{algo})},
                        {Item::knob("Feedback", SynthPath{feedback}), Item::knob("Osc Sync", SynthPath{osc, sp::sync})}}),
        Builder::switcher("Ops", {"1\u20133", "4\u20136"}, std::nullopt, 1),
        Builder::panel("pitch", {}, 2, false,
                       {{Item::knob("Octave", SynthPath{octave}), Omberly::DX7::pitchEnvItem({pitch, env}, 2, std::nullopt),
                         Item::knob("Transpose", SynthPath{transpose})},
                        rates,
                        levels}),
        Builder::panel("lfo", {lfo}, 2, false,
                       {{Item::select("LFO Wave", SynthPath{wave}), Item::knob("Speed", SynthPath{speed})},
                        {Item::knob("Delay", SynthPath{delay}), Item::checkbox("Key Sync", SynthPath{sp::sync})},
                        {Item::knob("AMD", SynthPath{amp, mod, depth}), Item::knob("PMD", SynthPath{pitch, mod, depth}),
                         Item::knob("Pitch Mod", SynthPath{pitch, mod})}}),
        Builder::panel("ad", {}, 2, false,
                       {{Item::knob("Mod A", SynthPath{mod, attack})},
                        {Item::knob("Mod D", SynthPath{mod, decay})},
                        {Item::knob("Car A", SynthPath{carrier, attack})},
                        {Item::knob("Car D", SynthPath{carrier, decay})},
                        {Item::spacer(2)}}),
    };
    // The widths of both rows add up to 16 (7 + 2 + 4 + 3 and 5 + 5 + 5 + 1), which keeps their
    // units equal. The switcher is in neither row: the column places it under algoKnob, and the
    // last constraint lines its bottom up with the algorithm, pitch and lfo panels.
    PatchController::Layout layout{
        Constraint::row({{"algo", 7}, {"algoKnob", 2}, {"pitch", 4}, {"lfo", 3}}, {Opt::alignAllTop}),
        Constraint::row({{"op0", 5}, {"op1", 5}, {"op2", 5}, {"ad", 1}}, {Opt::alignAllTop, Opt::alignAllBottom}),
        Constraint::col({{"algo", 3}, {"op0", 5}}, {Opt::alignAllLeading}),
        Constraint::colPart({{"algoKnob", 2}, {"switch", 1}}, {Opt::alignAllLeading, Opt::alignAllTrailing}),
        Constraint::eq({"algo", "switch", "pitch", "lfo"}, Constraint::Attribute::bottom),
    };
    return PatchController::patch(std::nullopt, std::nullopt, std::nullopt, std::move(builders), {}, std::move(layout));
  }();
  return page;
}

}  // namespace Drell::VolcaFM2::Voice
