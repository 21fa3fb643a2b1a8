// The CZ voice page: the pitch, waveshape and amplitude envelopes of both lines side by side,
// each drawn as its eight steps, and the voice-wide settings beneath. Steps past the end point
// do nothing on the instrument, so their knobs dim; a line the line select leaves silent dims
// whole. The CZ-1 adds a velocity knob to every envelope and a level to the amplifiers.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Gorran/CZ/CZ.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Vocabulary/Random.h"

namespace Gorran::CZ101 {

using namespace zv;
using namespace zv::sp;

namespace {

using CzItem = PatchControllerPanelItem;
using CzBuilder = PatchControllerBuilder;
using CzEffect = PatchControllerEffect;
using CzAttr = PatchControllerAttrChange;
using CzConstraint = PatchControllerConstraint;
using CzOpt = CzConstraint::FormatOption;

// The menu's path, init and random lists, the display maps, the drawing and the knob rows are all
// sized by this count, so they agree on steps 0-7. The widths 1/8 and 1/9 in czDrawEnvelope are
// written out and have to follow any change here.
constexpr int czStepCount = 8;

// Builds the path relative to a line's prefix, env/rate/2 for the third step's rate. Knobs,
// effects and the edit menu all go through it and so address the same parameter.
SynthPath czStep(SynthPathItem kind, int n) { return SynthPath{sp::env, kind, i(n)}; }

// An absent key counts as 0, so a partly filled map still draws. czDrawEnvelope looks the sustain
// point up itself, because there 0 is a real step and has to stay distinct from "none".
double czDisplayValue(const DisplayValues& values, const SynthPath& key) {
  const auto it = values.find(key);
  return it == values.end() ? 0.0 : it->second;
}

/// Rates, then levels, then the sustain and end points: what the envelope menu copies.
std::vector<SynthPath> czEnvelopePaths() {
  std::vector<SynthPath> out;
  for (int n = 0; n < czStepCount; ++n) out.push_back(czStep(rate, n));
  for (int n = 0; n < czStepCount; ++n) out.push_back(czStep(level, n));
  out.push_back({sp::env, sustain});
  out.push_back({sp::env, end});
  return out;
}

// The values pair with czEnvelopePaths by position: 16 draws with bound 100 for rates and levels,
// then two with bound 8 for the sustain and end points. Reordering one list without the other
// would put rates into levels.
std::vector<int> czRandomEnvelope() {
  std::vector<int> out;
  for (int n = 0; n < 2 * czStepCount; ++n) out.push_back(static_cast<int>(randomUniform(100)));
  for (int n = 0; n < 2; ++n) out.push_back(static_cast<int>(randomUniform(8)));
  return out;
}

// The sources lie under env, but czDrawEnvelope looks them up without that prefix, as rate/0 or
// level/0. Rate 99 maps to width 0 and rate 0 to a full step width.
std::vector<PatchControllerDisplayMap> czEnvelopeMaps() {
  std::vector<PatchControllerDisplayMap> maps;
  for (int n = 0; n < czStepCount; ++n) {
    // A fast rate is a short step.
    maps.push_back(PatchControllerDisplayMap::src({rate, i(n)}, std::nullopt, [](double v) { return (99 - v) / 99; }).srcPrefix({sp::env}));
    maps.push_back(PatchControllerDisplayMap::unit({level, i(n)}, std::nullopt, 99).srcPrefix({sp::env}));
  }
  // Sustain and end stay unscaled because the drawing compares them with step numbers.
  maps.push_back(PatchControllerDisplayMap::ident({sustain}).srcPrefix({sp::env}));
  maps.push_back(PatchControllerDisplayMap::ident({end}).srcPrefix({sp::env}));
  return maps;
}

// GCC 12 at -O2 takes the sustain step for uninitialised where it reads it: only ever after
// checking that it is there.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
// Walks the steps from left to right: x grows by each mapped rate times u, y jumps to each mapped
// level. With a sustain point and every rate at 0, x ends at 8/9 + 1/9 = 1, so the curve just
// fills the width.
std::vector<PatchControllerDisplay::PathCommand> czDrawEnvelope(const DisplayValues& values) {
  using Cmd = PatchControllerDisplay::PathCommand;
  const auto sus = values.find(SynthPath{sustain});
  const std::optional<int> s = sus == values.end() ? std::nullopt : std::optional<int>(static_cast<int>(sus->second));
  const int e = static_cast<int>(czDisplayValue(values, {end}));
  // The sustain segment takes a step's width of its own.
  const double u = s && *s < czStepCount ? 1.0 / 9 : 1.0 / 8;
  std::vector<Cmd> out{Cmd::move({-0.05, -0.05}), Cmd::addLine({0, 0})};
  double x = 0;
  double y = 0;
  for (int n = 0; n < czStepCount; ++n) {
    x += czDisplayValue(values, {rate, i(n)}) * u;
    // From the end step on, the height is 0 whatever level is stored. With end 3, steps 0-2 reach
    // their levels and step 3 falls to 0 at its own rate.
    y = n < e ? czDisplayValue(values, {level, i(n)}) : 0.0;
    out.push_back(Cmd::addLine({x, y}));
    // The sustain segment is flat: x moves on by one width while y keeps the height the step has
    // just reached.
    if (s && n == *s) {
      x += u;
      out.push_back(Cmd::addLine({x, y}));
    }
  }
  // Fast rates leave x short of the right edge, so the last height is carried there. For an end
  // point of 0-7 that height is 0, since step 7 is never below the end.
  out.push_back(Cmd::addLine({1.0, y}));
  out.push_back(Cmd::addLine({1.05, -0.05}));
  return out;
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

// The callbacks run after this call has returned, so they capture title, paths and init list by
// value. The title effect counts from 1: index 0 of "DCO" is labelled "DCO1".
std::vector<CzEffect> czLineEffects(const std::string& title) {
  std::vector<CzEffect> out;
  out.push_back(CzEffect::indexChange(CzEffect::IndexFn(
      [title](int index) { return PatchControllerAttrChanges{CzAttr::setCtrlLabel({sp::env}, title + std::to_string(index + 1))}; })));
  // Rate and level dim one step apart, because the end step still uses its rate to fall to 0 but
  // ignores its level. End 3 dims rates 4-7 and levels 3-7.
  out.push_back(CzEffect::patchChange(SynthPath{sp::env, end}, CzEffect::ValueFn([](int e) {
                                        PatchControllerAttrChanges changes;
                                        for (int n = 0; n < czStepCount; ++n) {
                                          changes.push_back(CzAttr::dimItem(n > e, czStep(rate, n), 0.25));
                                          changes.push_back(CzAttr::dimItem(n >= e, czStep(level, n), 0.25));
                                        }
                                        return changes;
                                      })));
  // The label depends on both points, so a change of either has to run the effect: moving the end
  // from 4 to 3 removes "Sus" from step 3 although the sustain point stays put.
  const SynthPath susPath{sp::env, sustain};
  const SynthPath endPath{sp::env, end};
  out.push_back(
      CzEffect::patchChange(std::vector<SynthPath>{susPath, endPath}, CzEffect::TreeFn([susPath, endPath](const SynthPathInts& v) {
                              PatchControllerAttrChanges changes;
                              const auto s = v[susPath];
                              // Without a sustain value the labels stay as they are; a missing end
                              // point counts as the last step, 7.
                              if (!s) return changes;
                              const int e = v[endPath].value_or(7);
                              for (int n = 0; n < czStepCount; ++n) {
                                // A sustain point at or past the end is never reached.
                                changes.push_back(CzAttr::setCtrlLabel(czStep(level, n), n == *s && n < e ? "Sus" : ""));
                              }
                              return changes;
                            })));
  // Follows the order of czEnvelopePaths: eight rates of 99, eight levels of 0, sustain 7, end 0,
  // which makes 18 values.
  std::vector<int> init(czStepCount, 99);
  init.insert(init.end(), czStepCount, 0);
  init.push_back(7);
  init.push_back(0);
  out.push_back(CzEffect::editMenu(
      SynthPath{sp::env}, [](int) { return czEnvelopePaths(); }, "CZEnvelope", [init](int) { return init; },
      [](int) { return czRandomEnvelope(); }, nullptr, {}));
  // Line select: "1" and "1+1'" sound line 1 only, "2" line 2 only, "1+2'" both.
  out.push_back(CzEffect::patchChangeFullPath(
      SynthPath{sp::select}, CzEffect::ValueContextFn([](int s, const PatchControllerState& state, const PatchControllerControls&) {
        // The index is the line's, 0 or 1. Options 0 and 2 dim index 1, option 1 dims index 0, and
        // option 3 dims neither. The select parameter belongs to the whole voice, hence the full
        // path rather than one under the line's prefix.
        const bool dim = ((s == 0 || s == 2) && state.index > 0) || (s == 1 && state.index == 0);
        return PatchControllerAttrChanges{CzAttr::dimPanel(dim, std::nullopt)};
      })));
  return out;
}

}  // namespace

const PatchControllerDisplay& envelopeDisplay() {
  static const PatchControllerDisplay display = PatchControllerDisplay::env(czDrawEnvelope);
  return display;
}

// Builds one envelope page used for both lines: the prefix takes the index, and every path inside
// is relative to it. The caller supplies only the right-hand panel's rows, the title and the
// colour.
PatchController lineController(const SynthPath& prefix, const std::string& title,
                               const std::vector<std::vector<PatchControllerPanelItem>>& rows, bool cz1, int color) {
  std::vector<CzItem> rates{CzItem::label("Rates", ZVTextAlignment::center, 13, true, std::nullopt, 3)};
  std::vector<CzItem> levels{CzItem::label("Levels", ZVTextAlignment::center, 13, true, std::nullopt, 3)};
  for (int n = 0; n < czStepCount; ++n) {
    rates.push_back(CzItem::knob(std::string(), czStep(rate, n)));
    levels.push_back(CzItem::knob(std::string(), czStep(level, n)));
  }
  std::vector<CzItem> left{CzItem::knob("Sus Pt", SynthPath{sp::env, sustain}), CzItem::knob("End Pt", SynthPath{sp::env, end})};
  // Only this knob depends on the model here; the parameter itself is in the table for either
  // model.
  if (cz1) left.push_back(CzItem::knob("Velocity", SynthPath{velo}));
  std::vector<CzBuilder> builders{
      CzBuilder::panel("env", {}, std::nullopt, false, {{CzItem::display(envelopeDisplay(), "?", czEnvelopeMaps(), SynthPath{sp::env})}}),
      CzBuilder::panel("rateLevels", {}, std::nullopt, false, {rates, levels}),
      CzBuilder::panel("left", {}, std::nullopt, false, {left}),
      CzBuilder::panel("right", {}, std::nullopt, false, rows),
  };
  // The names must match the panels built above. The two rows place the panels side by side, and
  // the column stacks them through their leftmost members at heights 1.4 to 2.
  const std::vector<CzConstraint> layout{
      CzConstraint::row({{"left", 3}, {"env", 3}, {"right", 3}}, {CzOpt::alignAllTop, CzOpt::alignAllBottom}),
      CzConstraint::row({{"rateLevels", 8}}, {CzOpt::alignAllTop, CzOpt::alignAllBottom}),
      CzConstraint::col({{"left", 1.4}, {"rateLevels", 2}}, {CzOpt::alignAllLeading}),
  };
  return PatchController::patch(PatchControllerPrefix::index(prefix), color, std::nullopt, std::move(builders), czLineEffects(title),
                                layout);
}

// These paths carry no line index, so the page has no prefix and one shared instance serves every
// voice page.
const PatchController& modsController() {
  static const PatchController page = PatchController::patch(
      std::nullopt, 1, std::nullopt,
      {CzBuilder::panel("oct", {}, std::nullopt, false,
                        {{CzItem::switsch("Octave", SynthPath{octave}), CzItem::switsch("Line Select", SynthPath{sp::select}),
                          CzItem::switsch("Modulation", SynthPath{mod})}}),
       CzBuilder::panel("vib", {}, std::nullopt, false,
                        {{CzItem::switsch("Vibrato", SynthPath{vib, wave}), CzItem::knob("Delay", SynthPath{vib, delay}),
                          CzItem::knob("Rate", SynthPath{vib, rate}), CzItem::knob("Depth", SynthPath{vib, depth})}}),
       CzBuilder::panel("detune", {}, std::nullopt, false,
                        {{CzItem::switsch("Detune", SynthPath{detune, direction}), CzItem::switsch("Octave", SynthPath{detune, octave}),
                          CzItem::knob("Note", SynthPath{detune, note}), CzItem::knob("Fine", SynthPath{detune, fine})}})},
      {}, {CzConstraint::simpleGrid({{{"oct", 1}, {"vib", 1}, {"detune", 1}}})});
  return page;
}

PatchController voiceController(bool cz1) {
  std::vector<std::vector<CzItem>> ampRight{{CzItem::knob("Key Follow", SynthPath{keyTrk})}};
  if (cz1) ampRight.front().push_back(CzItem::knob("Level", SynthPath{level}));
  const PatchController dco = lineController(
      {osc}, "DCO",
      {{CzItem::imgSelect("Wave 1", SynthPath{wave, i(0)}, 150, 60), CzItem::imgSelect("Wave 2", SynthPath{wave, i(1)}, 150, 60)}}, cz1, 1);
  const PatchController dcw = lineController({filter}, "DCW", {{CzItem::knob("Key Follow", SynthPath{keyTrk})}}, cz1, 2);
  const PatchController dca = lineController({amp}, "DCA", ampRight, cz1, 3);
  std::vector<CzBuilder> builders{
      CzBuilder::children(2, "dco", 1, false, dco),
      CzBuilder::children(2, "dcw", 2, false, dcw),
      CzBuilder::children(2, "dca", 3, false, dca),
      CzBuilder::child(modsController(), "mods", std::nullopt, false),
  };
  const std::vector<CzOpt> both{CzOpt::alignAllTop, CzOpt::alignAllBottom};
  // The layout addresses the repeated children by name plus index, "dco0" and "dco1", so renaming
  // a child above means renaming it here too. The settings page gets 0.4 of an envelope row's
  // height.
  const std::vector<CzConstraint> layout{
      CzConstraint::row({{"dco0", 1}, {"dco1", 1}}, both),
      CzConstraint::row({{"dcw0", 1}, {"dcw1", 1}}, both),
      CzConstraint::row({{"dca0", 1}, {"dca1", 1}}, both),
      CzConstraint::row({{"mods", 1}}, both),
      CzConstraint::col({{"dco0", 1}, {"dcw0", 1}, {"dca0", 1}, {"mods", 0.4}}, {CzOpt::alignAllLeading}),
  };
  return PatchController::patch(std::nullopt, std::nullopt, std::nullopt, std::move(builders), {}, layout);
}

}  // namespace Gorran::CZ101
