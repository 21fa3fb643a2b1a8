// The reface DX voice page: the algorithm display with a box per operator, four operator
// panels, two effect panels, the pitch envelope and the voice-wide knobs. The operator's two
// feedback parameters and each side's level-scaling depth and curve are shown through
// combined controls that stand for both.

#include "Omberly/RefaceDX/RefaceDXPages.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "Omberly/RefaceDX/RefaceDX.h"
#include "Omberly/Rsrc.h"
#include "ZVAPI/Pages/DXAlgorithm.h"
#include "ZVAPI/Pages/PanelItemRecord.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Vocabulary/ItemIndexPath.h"
#include "ZVAPI/Vocabulary/Miso.h"
#include "ZVAPI/Vocabulary/NumberFormat.h"

namespace Omberly::RefaceDX::Voice {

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
using Builders = PatchController::Builders;
using Constraint = PatchControllerConstraint;
using DisplayMap = PatchControllerDisplayMap;
using Prefix = PatchControllerPrefix;
using Opt = Constraint::FormatOption;
using Attr = Constraint::Attribute;
using Check = Miso::SwitcherCheck<std::string>;

// Each call makes fresh items, so the constexpr rows below stay plain data and one row can serve
// several pages.
std::vector<Item> items(std::span<const PanelItemRecord> records) { return PanelItemRecord::items(records); }

// Indexes count from 0 and labels from 1, so index 0 reads "1".
std::string number(int index) { return std::to_string(index + 1); }

// A control with no value gives nullopt rather than 0, so each caller picks its own fallback: the
// depth and feedback knobs fall back to 0, while a curve switch without a value counts as linear
// in curveFor.
std::optional<int> controlValue(const PatchControllerControls& controls, const SynthPath& id) {
  const auto it = controls.find(id);
  return it == controls.end() ? std::nullopt : std::optional<int>(it->second);
}

// ---- Operator panel (paths relative to the operator) ----

constexpr PanelItemRecord onRow1[] = {
    {.kind = Kind::checkbox, .label = "On", .path = {on}},
    {.kind = Kind::switsch, .label = "Freq Mode", .path = {freq, mode}},
    {.label = "Coarse", .path = {coarse}},
    {.label = "Fine", .path = {fine}},
};
// Feedback is given by .id, not .path, because {feedback} is not a parameter of the operator
// block. opEffects fills the knob from the type and level below that path and stores it back to
// them.
constexpr PanelItemRecord onRow2[] = {
    {.label = "Level", .path = {level}},
    {.label = "Velocity", .path = {velo}},
    {.label = "Feedback", .id = {feedback}},
    {.label = "Detune", .path = {detune}},
};
// This row and levelRow serve two pages. Their paths are relative, so {rate, i(0)} is an
// operator's first rate in opController and the pitch envelope's first rate in pitchEnvController.
// A path that exists under only one of the two prefixes would break the other page.
constexpr PanelItemRecord rateRow[] = {
    {.label = "R1", .path = {rate, i(0)}},
    {.label = "R2", .path = {rate, i(1)}},
    {.label = "R3", .path = {rate, i(2)}},
    {.label = "R4", .path = {rate, i(3)}},
};
constexpr PanelItemRecord levelRow[] = {
    {.label = "L1", .path = {level, i(0)}},
    {.label = "L2", .path = {level, i(1)}},
    {.label = "L3", .path = {level, i(2)}},
    {.label = "L4", .path = {level, i(3)}},
};
// The two depth knobs share their path with a stored parameter but are given by .id, since they
// show something else: the knob runs from -127 to 127, the stored depth from 0 to 127.
// levelScalingEffects translates both ways.
constexpr PanelItemRecord crvRow1[] = {
    {.label = "LS Left", .id = {level, scale, left, depth}},
    {.label = "LS Right", .id = {level, scale, right, depth}},
    {.label = "Rate Scale", .path = {rate, scale}},
    {.label = "LFO Amp", .path = {lfo, amp, mod}},
};
// The curve switches have two segments while the stored curve has four values, so they too go by
// .id and depend on levelScalingEffects. The two checkboxes are ordinary parameters.
constexpr PanelItemRecord crvRow2[] = {
    {.kind = Kind::switsch, .label = "Crv Left", .id = {level, scale, left, curve}},
    {.kind = Kind::switsch, .label = "Crv Right", .id = {level, scale, right, curve}},
    {.kind = Kind::checkbox, .label = "LFO Pitch", .path = {lfo, pitch, mod}},
    {.kind = Kind::checkbox, .label = "Pitch EG", .path = {pitch, env}},
};

// ---- Voice-wide panels (paths of the voice) ----

constexpr PanelItemRecord algoKnobRow[] = {
    {.label = "Algorithm", .path = {common, algo}},
    {.kind = Kind::switsch, .label = "Mono", .path = {common, mono}},
    {.label = "Transpose", .path = {common, transpose}},
    {.label = "P Bend", .path = {common, bend}},
    {.label = "Porta", .path = {common, porta}},
};
constexpr PanelItemRecord lfoRow1[] = {
    {.kind = Kind::select, .label = "LFO Wave", .path = {common, lfo, wave}},
    {.label = "Speed", .path = {common, lfo, speed}},
};
constexpr PanelItemRecord lfoRow2[] = {
    {.label = "Delay", .path = {common, lfo, delay}},
    {.label = "Pitch Depth", .path = {common, lfo, pitch, mod}},
};

// ---- Effect panel (paths relative to the effect) ----

constexpr PanelItemRecord fxRow[] = {
    {.kind = Kind::select, .label = "FX", .path = {type}},
    {.label = "Param 1", .path = {param, i(0)}},
    {.label = "Param 2", .path = {param, i(1)}},
};

// The names of an effect's two parameter knobs, which change with the effect's type.
struct FxLabels {
  const char* first;
  const char* second;
};
// Indexed by the stored effect type, so the rows must keep the order of fxTypes in the parameter
// table: type 2, "T.Wah", takes the third row, "Sens" and "Rez". A type added there needs its row
// here at the same place.
constexpr FxLabels fxLabels[] = {
    {"", ""},          {"Drive", "Tone"}, {"Sens", "Rez"},   {"Depth", "Rate"},
    {"Depth", "Rate"}, {"Depth", "Rate"}, {"Depth", "Time"}, {"Depth", "Time"},
};

// The eight envelope values alone, the four rates and then the four levels, for the edit menu of
// the operator panel's envelope. The operator's output level {level} is left out.
std::vector<SynthPath> envelopePaths() {
  std::vector<SynthPath> out;
  for (int k = 0; k < 4; ++k) out.push_back(itemIndexPath(rate, k));
  for (int k = 0; k < 4; ++k) out.push_back(itemIndexPath(level, k));
  return out;
}

// Taken from the parameter table rather than listed here, so the box's edit menu follows that
// table when it changes.
std::vector<SynthPath> opParmPaths() { return opParms().paths(); }

// The frequency the box shows: in ratio mode with the detune beside it.
AttrChanges boxFreqChange(const SynthPathInts& values) {
  const auto c = values[{coarse}];
  const auto f = values[{fine}];
  const auto d = values[{detune}];
  // The label needs all three values. If one is missing no change is returned, rather than a label
  // made from a guess.
  if (!c || !f || !d) return {};
  // The mode may be missing without stopping the label: anything but a stored 1 is shown as a
  // ratio.
  const auto fixedMode = values[{freq, mode}];
  return {AttrChange::setCtrlLabel({osc, mode}, boxFreqLabel(fixedMode && *fixedMode == 1, *c, *f, *d))};
}

// The curve a depth knob and a curve switch stand for: the knob's sign says which way, the
// switch which shape.
int curveFor(int depthShown, std::optional<int> exp) {
  // With no switch value the shape is linear: 0 for a negative knob, 3 otherwise.
  if (!exp) return depthShown < 0 ? 0 : 3;
  // The stored curves run -Lin, -Exp, +Exp, +Lin, so the linear ones are at the ends: a knob at
  // -40 gives 0 for Lin and 1 for Exp.
  if (depthShown < 0) return *exp != 0 ? 1 : 0;
  // Zero counts as positive, so a knob at 0 stores 2 or 3, never a negative curve.
  return *exp != 0 ? 2 : 3;
}

}  // namespace

const std::vector<DXAlgorithm>& algorithms() {
  // The table is looked up and parsed on the first call only. A failed lookup is kept as well: the
  // list then stays empty for the rest of the run.
  static const std::vector<DXAlgorithm> list = [] {
    const auto table = Rsrc::find("reface-dx-algos", "json");
    if (!table) return std::vector<DXAlgorithm>{};
    return DXAlgorithm::algorithms(Bytes(table->begin(), table->end()), "reface-dx-algos");
  }();
  return list;
}

std::string freqText(bool fixed, int coarseValue, int fineValue) {
  if (fixed) {
    // coarse / 8 is an integer division on purpose of the scale: coarse picks a decade and eight
    // neighbouring values give the same one. Coarse 9 with fine 30 gives 1 + 0.30, and 10^1.30
    // prints as "19.95"; coarse 8 to 15 would all print the same.
    const float exponent = static_cast<float>(coarseValue / 8) + static_cast<float>(fineValue) / 100.0f;
    return formatNumber("%.4g", std::pow(10.0f, exponent));
  }
  // Coarse 0 starts at a half and moves in steps of 0.005, which is why it needs the third
  // decimal: fine 50 gives "0.750". From coarse 1 up a step is 0.01, so coarse 3 with fine 7 gives
  // "3.07".
  if (coarseValue == 0) return formatNumber("%.3f", 0.5f + 0.005f * static_cast<float>(fineValue));
  return formatNumber("%.2f", static_cast<float>(coarseValue) + 0.01f * static_cast<float>(fineValue));
}

std::string boxFreqLabel(bool fixed, int coarseValue, int fineValue, int detuneValue) {
  const std::string text = freqText(fixed, coarseValue, fineValue);
  // In fixed mode the label leaves the detune out.
  if (fixed) return text + " Hz";
  // The byte holds 64 for no detune, so 61 reads -3 and 67 reads +3.
  const int d = detuneValue - 64;
  // to_string writes a minus sign but no plus, so the plus is added by hand. At 0 nothing follows
  // the ratio.
  return "x " + text + (d == 0 ? "" : d > 0 ? "+" + std::to_string(d) : std::to_string(d));
}

const Iso<float, std::string>& feedbackIso() {
  // The three cases together cover -127 to 127, the range of the knob set up in opEffects. The
  // negative case flips the sign before formatting, so -5 reads "5sw" and not "-5sw".
  static const Iso<float, std::string> iso = Miso::switcher({
      Check::range({-127, -1}, Miso::m(-1) >> Miso::unitFormat("sw")),
      Check::int_(0, "0"),
      Check::range({1, 127}, Miso::unitFormat("sq")),
  });
  return iso;
}

const PatchControllerPanelItem& opEnvItem() {
  static const Item item = [] {
    std::vector<DisplayMap> maps;
    // The maps take each stage's rate and level from the operator's own paths. No target path is
    // given for them, unlike the output level below.
    for (int k = 0; k < 4; ++k) {
      maps.push_back(DisplayMap::unit(itemIndexPath(rate, k), std::nullopt, 127));
      maps.push_back(DisplayMap::unit(itemIndexPath(level, k), std::nullopt, 127));
    }
    // {level} by itself is the output level, a different parameter from the stage levels {level,
    // i(k)}. It reaches the display as gain, which keeps it apart from them.
    maps.push_back(DisplayMap::unit({level}, SynthPath{gain}, 127));
    return Item::display(PatchControllerDisplay::rateLevelEnv(4, 2, false), "", std::move(maps), SynthPath{env});
  }();
  return item;
}

// The stored depth has no sign; the direction lies in the curve. The knob joins the two, so a
// change of either control must write both parameters, and a change of either parameter must set
// the knob again.
std::vector<PatchControllerEffect> levelScalingEffects(SynthPathItem side) {
  const SynthPath depthId{level, scale, side, depth};
  const SynthPath curveId{level, scale, side, curve};
  // Both controls share this handler. It captures the two paths by value because the effects
  // outlive this call. Knob -40 with the switch on Exp stores depth 40 and curve 1; turning the
  // knob to 40 stores depth 40 and curve 2.
  auto store = [depthId, curveId](const PatchControllerState&, const PatchControllerControls& controls) -> AttrChanges {
    const int d = controlValue(controls, depthId).value_or(0);
    return {AttrChange::paramsChange(SynthPathInts{{depthId, std::abs(d)}, {curveId, curveFor(d, controlValue(controls, curveId))}})};
  };
  return {
      Effect::setup({AttrChange::configCtrl(depthId, ConfigParam::span(ParmSpan::rng(IntRange{-127, 127}))),
                     AttrChange::configCtrl(curveId, ConfigParam::span(ParmSpan::opts({"Lin", "Exp"})))}),
      Effect::controlChange(depthId, Effect::ChangeFn(store)),
      Effect::controlChange(curveId, Effect::ChangeFn(store)),
      Effect::patchChange(std::vector<SynthPath>{depthId, curveId}, Effect::TreeFn([depthId, curveId](const SynthPathInts& values) -> AttrChanges {
                            const auto d = values[depthId];
                            const auto c = values[curveId];
                            // The knob's sign cannot be told without the curve, so both values
                            // must be there.
                            if (!d || !c) return {};
                            // Curves 0 and 1 are the negative ones: depth 40 shows as -40 with
                            // curve 1 and as 40 with curve 2. This undoes what the handler above
                            // stores.
                            return {AttrChange::setValue(depthId, *c < 2 ? -*d : *d)};
                          })),
      Effect::patchChange(curveId, Effect::ValueFn([curveId](int c) -> AttrChanges {
                            // Curves 1 and 2 are the exponential ones, so they select the second
                            // segment, and 0 and 3 the first. The direction is left to the knob.
                            return {AttrChange::setValue(curveId, c == 1 || c == 2 ? 1 : 0)};
                          })),
  };
}

const std::vector<PatchControllerEffect>& opEffects() {
  static const std::vector<PatchControllerEffect> effects = [] {
    const SynthPath knob{feedback};
    std::vector<PatchControllerEffect> out{
        Effect::setup({AttrChange::configCtrl(knob, ConfigParam::span(ParmSpan::iso(feedbackIso(), IntRange{-127, 127}, 0)))}),
        Effect::indexChange(Effect::IndexFn([](int n) -> AttrChanges {
          // The panel's On box and its envelope both carry the operator's number, so index 0
          // labels them "1".
          return {AttrChange::setCtrlLabel({on}, number(n)), AttrChange::setCtrlLabel({env}, number(n))};
        })),
        Effect::patchChange(std::vector<SynthPath>{{coarse}, {fine}}, Effect::TreeFn([](const SynthPathInts& values) -> AttrChanges {
                              const auto c = values[{coarse}];
                              const auto f = values[{fine}];
                              if (!c || !f) return {};
                              // The segments of the mode switch are named by the frequency each
                              // mode would give, so they are made again when coarse or fine
                              // changes. Coarse 9 with fine 30 names them "9.30" and "19.95".
                              return {AttrChange::configCtrl({freq, mode}, ConfigParam::span(ParmSpan::opts({freqText(false, *c, *f), freqText(true, *c, *f)})))};
                            })),
        Effect::patchChange(std::vector<SynthPath>{{feedback, type}, {feedback, level}},
                            Effect::TreeFn([knob](const SynthPathInts& values) -> AttrChanges {
                              const auto t = values[{feedback, type}];
                              const auto l = values[{feedback, level}];
                              if (!t || !l) return {};
                              // Type 0 (saw) makes the factor -1 and type 1 (square) makes it 1:
                              // saw at level 20 puts the knob at -20.
                              return {AttrChange::setValue(knob, (2 * *t - 1) * *l)};
                            })),
        Effect::controlChange(knob, Effect::ChangeFn([knob](const PatchControllerState&, const PatchControllerControls& controls) -> AttrChanges {
                                const int v = controlValue(controls, knob).value_or(0);
                                // The reverse of the effect above: -20 stores type 0 and level 20.
                                // At 0 the type stored is 1, so a saw turned down to 0 becomes a
                                // square at level 0.
                                return {AttrChange::paramsChange(SynthPathInts{{{feedback, type}, v < 0 ? 0 : 1}, {{feedback, level}, std::abs(v)}})};
                              })),
        Effect::patchChange(SynthPath{freq, mode}, Effect::ValueFn([](int m) -> AttrChanges {
                              return {AttrChange::setCtrlLabel({freq, mode}, m != 0 ? "Fixed (Hz)" : "Ratio")};
                            })),
        Effect::editMenu(SynthPath{env}, envelopePaths(), "RefaceDXEnvelope", std::nullopt, nullptr),
        Effect::dimsOn(SynthPath{on}),
    };
    for (auto side : {SynthPathItem(left), SynthPathItem(right)}) {
      // The returned list lives until the inner loop ends, so its effects can be moved out instead
      // of copied.
      for (auto& e : levelScalingEffects(side)) out.push_back(std::move(e));
    }
    return out;
  }();
  return effects;
}

// One description serves all four operators: its paths are relative to the indexed prefix, and
// controller() repeats it four times.
const PatchController& opController() {
  static const PatchController page = PatchController::patch(
      Prefix::index({op}), 1, 1,
      {Builder::panel("on", {}, std::nullopt, false, {items(onRow1), items(onRow2)}),
       Builder::panel("env", {}, std::nullopt, false, {items(rateRow), items(levelRow)}),
       Builder::panel("crv", {}, std::nullopt, false, {items(crvRow1), items(crvRow2)})},
      opEffects(), {Constraint::grid({{{{"on", 1}}, 2}, {{{"env", 1}}, 2}, {{{"crv", 1}}, 2}})});
  return page;
}

PatchController miniOpController() {
  // "?" and "x" are only starting texts. The effects below replace them with the operator's number
  // and its frequency.
  const Builder box = Builder::items(1, false,
                                     {{opEnvItem(), "env"},
                                      {Item::label("?", ZVTextAlignment::leading, 11, true, SynthPath{op}), "op"},
                                      {Item::label("x", ZVTextAlignment::trailing, 11, false, SynthPath{osc, mode}), "freq"}});
  // The frequency effect watches four values because the label shows the detune and depends on the
  // mode. The edit menu covers the whole operator here, where the panel's covers the envelope
  // only.
  Effects effects{
      Effect::patchChange(std::vector<SynthPath>{{coarse}, {fine}, {detune}, {freq, mode}}, Effect::TreeFn(boxFreqChange)),
      Effect::indexChange(Effect::IndexFn([](int n) -> AttrChanges { return {AttrChange::setCtrlLabel({op}, number(n))}; })),
      Effect::dimsOn(SynthPath{on}),
      Effect::editMenu(SynthPath{env}, opParmPaths(), "RefaceDXOp", std::nullopt, nullptr),
  };
  return PatchController::patch(Prefix::index({op}), std::nullopt, std::nullopt, {box}, std::move(effects),
                                {Constraint::row({{"op", 1}, {"freq", 4}}, {Opt::alignAllTop, Opt::alignAllBottom}),
                                 Constraint::row({{"env", 1}}, {Opt::alignAllTop, Opt::alignAllBottom}),
                                 Constraint::colFixed({"op", "env"}, "op", 11, {Opt::alignAllLeading}, 2)});
}

PatchController fxController() {
  const SynthPath param1{param, i(0)}, param2{param, i(1)};
  Effects effects{
      Effect::indexChange(Effect::IndexFn([](int n) -> AttrChanges { return {AttrChange::setCtrlLabel({type}, "FX " + number(n))}; })),
      Effect::patchChange(SynthPath{type}, Effect::ValueFn([param1, param2](int t) -> AttrChanges {
                            // The type is checked before it is used as an index, since a value
                            // outside the table would read past its end.
                            const bool known = t >= 0 && t < static_cast<int>(std::size(fxLabels));
                            const FxLabels labels = known ? fxLabels[t] : FxLabels{"", ""};
                            // With the effect off its knobs mean nothing: they are not drawn.
                            return {AttrChange::setCtrlLabel(param1, std::string(labels.first)),
                                    AttrChange::setCtrlLabel(param2, std::string(labels.second)),
                                    AttrChange::dimItem(t == 0, param1, 0.0), AttrChange::dimItem(t == 0, param2, 0.0)};
                          })),
  };
  return PatchController::patch(Prefix::index({common, fx}), std::nullopt, std::nullopt,
                                {Builder::grid(std::nullopt, std::nullopt, false, {items(fxRow)})}, std::move(effects));
}

PatchController pitchEnvController() {
  std::vector<DisplayMap> maps;
  // These paths are relative to {common, pitch, env}, so they name the pitch envelope's rates and
  // not an operator's.
  for (int k = 0; k < 4; ++k) maps.push_back(DisplayMap::unit(itemIndexPath(rate, k), std::nullopt, 127));
  for (int k = 0; k < 4; ++k) {
    // Pitch levels are stored from 16 to 112 around 64, so this gives -1 to 1: 16 becomes -1, 64
    // becomes 0 and 112 becomes 1. The operator envelope's levels have no such centre and use a
    // plain unit map.
    maps.push_back(DisplayMap::src(itemIndexPath(level, k), std::nullopt, [](double v) { return (v - 64) / 48; }));
  }
  const Item display = Item::display(PatchControllerDisplay::rateLevelEnv(4, 2, true), "Pitch", std::move(maps), SynthPath{env});
  return PatchController::patch(Prefix::fixed({common, pitch, env}), std::nullopt, std::nullopt,
                                {Builder::grid(std::nullopt, std::nullopt, false, {{display}, items(rateRow), items(levelRow)})});
}

PatchController controller(std::vector<DXAlgorithm> algorithmList) {
  // The names given here are the ones the layout below uses. The repeated children are numbered
  // from 0: "op" gives op0 to op3 and "fx" gives fx0 and fx1.
  Builders builders{
      Builder::child(PatchController::fm(std::move(algorithmList), miniOpController(), {common, algo}, false, false, std::nullopt), "algo", 1, true),
      Builder::children(4, "op", std::nullopt, false, opController()),
      Builder::children(2, "fx", 2, false, fxController()),
      Builder::child(pitchEnvController(), "pitch", 2, false),
      Builder::panel("algoKnob", {}, 2, false, {items(algoKnobRow)}),
      Builder::panel("lfo", {}, 2, false, {items(lfoRow1), items(lfoRow2)}),
  };
  // The weights of lfo and fx0, 2.5 and 3.5, add up to the 6 of algoKnob, under which they stand.
  // The shared trailing and bottom edges at the end tie this inner block to the panels beside it,
  // so a panel added or renamed must be changed in these lists as well.
  PatchController::Layout layout{
      Constraint::row({{"algo", 6}, {"algoKnob", 6}, {"pitch", 4}}, {Opt::alignAllTop}),
      Constraint::rowPart({{"lfo", 2.5}, {"fx0", 3.5}}, {Opt::alignAllTop}),
      Constraint::row({{"op0", 1}, {"op1", 1}, {"op2", 1}, {"op3", 1}}, {Opt::alignAllTop, Opt::alignAllBottom}),
      Constraint::col({{"algo", 3}, {"op0", 6}}, {Opt::alignAllLeading}),
      Constraint::colPart({{"fx0", 1}, {"fx1", 1}}, {Opt::alignAllLeading, Opt::alignAllTrailing}),
      Constraint::colPart({{"algoKnob", 1}, {"lfo", 2}}, {Opt::alignAllLeading}),
      Constraint::eq({"algoKnob", "fx0", "fx1"}, Attr::trailing),
      Constraint::eq({"algo", "lfo", "fx1", "pitch"}, Attr::bottom),
  };
  // The page has no prefix, so the voice-wide rows spell out their whole paths, starting with
  // common.
  return PatchController::patch(std::nullopt, std::nullopt, std::nullopt, std::move(builders), {}, std::move(layout));
}

PatchController controller() { return controller(algorithms()); }

}  // namespace Omberly::RefaceDX::Voice
