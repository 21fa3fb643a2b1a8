// The pieces every four-operator voice page is made of: operator paths, the operator
// envelope and its drawing, the algorithm diagram and the operator box inside it.

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "Omberly/Op4/Op4.h"
#include "Omberly/Op4/Op4Pages.h"

namespace Omberly::Op4 {

using namespace zv;
using namespace zv::sp;

namespace {

using Item = PatchControllerPanelItem;
using Effect = PatchControllerEffect;
using AttrChange = PatchControllerAttrChange;
using AttrChanges = PatchControllerAttrChanges;
using Builder = PatchControllerBuilder;
using Constraint = PatchControllerConstraint;
using DisplayMap = PatchControllerDisplayMap;
using PathCommand = PatchControllerDisplay::PathCommand;
using Opt = Constraint::FormatOption;

// How far a rate-driven segment reaches for a rate scaled to 0-1: the top rate is vertical,
// rate 0 spans the whole display.
double segmentWidth(double r) { return r == 1.0 ? 0.0 : 1.0 / std::tan((0.25 * r + 0.25) * std::numbers::pi); }

// A key the display has no value for reads as 0, so drawEnvelope can ask for its keys without
// checking. With no attack value, for instance, the rate is 0 and the attack segment gets the full
// width of 1.
double valueAt(const DisplayValues& values, const SynthPath& key) {
  const auto it = values.find(key);
  return it == values.end() ? 0.0 : it->second;
}

// Expects values already scaled by the maps in envItem: rates and levels run 0-1, the shift
// 0-0.75. The keys looked up here must be the ones those maps write; a key changed on one side
// alone silently reads as 0.
std::vector<PathCommand> drawEnvelope(const DisplayValues& values) {
  const double a = valueAt(values, {attack});
  const double d1 = valueAt(values, {decay, i(0)});
  const double d2 = valueAt(values, {decay, i(1)});
  const double sustainLevel = valueAt(values, {decay, level});
  const double r = valueAt(values, {release});
  const double gain = valueAt(values, {level});
  const double floor = valueAt(values, {shift});

  // A scaled rate of 1 gives width 0, a vertical edge; 0.5 gives about 0.41 and 0 gives 1. Widths
  // add up from left to right, so a slower attack pushes the later points along.
  const double xa = segmentWidth(a);
  const double x4 = xa + segmentWidth(d1);
  // The second decay gets a fixed share of the display, not a computed slope: 0.2 wide at rate 0,
  // shrinking to nothing at rate 1. The release below is sized the same way.
  const double x5 = x4 + 0.2 * (1 - d2);
  // A second decay of rate 0 holds the sustain level; any other falls by half within its
  // fixed width.
  const double y5 = d2 == 0 ? floor + sustainLevel : floor + sustainLevel * 0.5;
  // The outline starts and ends on the base line, so it encloses an area. The scaling comes last
  // and acts on heights alone: the operator level flattens the curve and its floor together and
  // leaves the timing as it is.
  return {
      PathCommand::move({0, 0}),
      PathCommand::addLine({0, floor}),
      PathCommand::addLine({xa, 1}),
      PathCommand::addLine({x4, floor + sustainLevel}),
      PathCommand::addLine({x5, y5}),
      PathCommand::addLine({x5 + 0.2 * (1 - r), floor}),
      PathCommand::addLine({1, floor}),
      PathCommand::addLine({1, 0}),
      PathCommand::apply({PatchControllerDisplay::AffineTransformCommand::scaledBy(1, gain)}),
  };
}

}  // namespace

// The data an operator edits is split between two parts, and a leading extra picks the second. For
// operator 2, {attack} becomes {voice, op, 2, attack}, while {extra, shift} becomes {extra, op, 2,
// shift}: the marker moves to the front and is not repeated. An empty path gives {voice, op, 2};
// testing for it first keeps front() off an empty path.
SynthPath opPath(int n, const SynthPath& relative) {
  if (!relative.empty() && relative.front() == extra) return SynthPath{extra, op, i(n)} + relative.subpath(1);
  return SynthPath{voice, op, i(n)} + relative;
}

// The same rule with the operator number bound, for calls that want a function from path to path.
// The number is captured by value, so the function can outlive this call.
std::function<SynthPath(const SynthPath&)> opPath(int n) {
  return [n](const SynthPath& relative) { return opPath(n, relative); };
}

// Order and duplicates are kept: entry k of the result belongs to entry k of the input.
std::vector<SynthPath> opPaths(int n, const std::vector<SynthPath>& relative) {
  std::vector<SynthPath> out;
  out.reserve(relative.size());
  for (const auto& p : relative) out.push_back(opPath(n, p));
  return out;
}

// Lets one table of rows serve four operators. The table itself is left alone: the result holds
// transformed items in the same rows, and an empty row stays an empty row.
std::vector<std::vector<Item>> opItems(int n, const std::vector<std::vector<Item>>& rows) {
  const auto transform = opPath(n);
  std::vector<std::vector<Item>> out;
  out.reserve(rows.size());
  for (const auto& row : rows) {
    std::vector<Item> r;
    r.reserve(row.size());
    for (const auto& item : row) r.push_back(item.pathTransform(transform));
    out.push_back(std::move(r));
  }
  return out;
}

// One function object, made on first use and shared by the envelope displays. The reference stays
// good until the program ends.
const PatchControllerDisplay::PathFn& envPathFn() {
  static const PatchControllerDisplay::PathFn fn = drawEnvelope;
  return fn;
}

// Ties the shared drawing to operator n. Each map reads a parameter of that operator, scales it
// and files it under the key drawEnvelope asks for. The divisors are the top values in the
// parameter tables (31, 15, 99), so a changed span there needs the same change here. The shift has
// values 0-3 and raises the floor by a quarter per step.
PatchControllerPanelItem envItem(int n) {
  // Just the source path gets the operator prefix; the key stays relative because the drawing does
  // not know which operator it shows.
  auto map = [n](const SynthPath& relative, SynthPath key, double (*fn)(double)) {
    return DisplayMap::src(opPath(n, relative), std::move(key), fn);
  };
  std::vector<DisplayMap> maps{
      map({attack}, {attack}, [](double v) { return v / 31; }),
      map({decay, i(0)}, {decay, i(0)}, [](double v) { return v / 31; }),
      map({decay, i(1)}, {decay, i(1)}, [](double v) { return v / 31; }),
      map({decay, level}, {decay, level}, [](double v) { return v / 15; }),
      map({release}, {release}, [](double v) { return v / 15; }),
      map({level}, {level}, [](double v) { return v / 99; }),
      map({extra, shift}, {shift}, [](double v) { return v * 0.25; }),
  };
  return Item::display(PatchControllerDisplay::env(envPathFn()), std::string(), std::move(maps), SynthPath{env});
}

// The names "op0" to "op3" are what operatorRow lays out, so the two must change together. The
// page function is called here once for each operator number, 0 to 3.
std::vector<Builder> operatorChildren(PatchController (*page)(int)) {
  std::vector<Builder> out;
  for (int n = 0; n < 4; ++n) out.push_back(Builder::child(page(n), "op" + std::to_string(n), 1, false));
  return out;
}

Constraint operatorRow() {
  return Constraint::row({{"op0", 1}, {"op1", 1}, {"op2", 1}, {"op3", 1}},
                         {Constraint::FormatOption::alignAllTop, Constraint::FormatOption::alignAllBottom});
}

PatchController algoCtrlr(const std::function<PatchController(int)>& opPage) {
  return PatchController::fm(algorithms(), opPage, {voice, algo}, false, false, std::nullopt);
}

// The stored value runs 0-6 with its centre at 3: 5 gives "+2", 1 gives "-2" and 3 gives an empty
// text. The plus has to be added by hand because to_string writes a sign for negative numbers
// alone.
std::string detuneText(int detune) {
  const int d = detune - 3;
  if (d == 0) return "";
  return d > 0 ? "+" + std::to_string(d) : std::to_string(d);
}

namespace MiniOp {

// The "?" is a placeholder that the index effect below replaces through the path {op}. The "x" is
// not rewritten by anything in this function, so a page that wants a frequency there has to bring
// its own effect.
PatchController controller(int n, PatchControllerEffect effect, const std::string& pasteType, const std::vector<SynthPath>& paths) {
  const Builder box = Builder::items(2, false,
                                     {{envItem(n), "env"},
                                      {Item::label("?", ZVTextAlignment::leading, 11, true, SynthPath{op}), "op"},
                                      {Item::label("x", ZVTextAlignment::trailing, 11, false, SynthPath{osc, mode}), "freq"}});
  // The caller's effect goes in first. Indexes count from 0 and labels from 1, so index 0 shows
  // "1". The menu is given the same {env} path as the envelope item, and its paths get the
  // operator prefix here, so callers pass them relative.
  PatchControllerEffects effects{
      std::move(effect),
      Effect::dimsOn(opPath(n, {on})),
      Effect::indexChange(Effect::IndexFn(
          [](int index) -> AttrChanges { return {AttrChange::setCtrlLabel({op}, std::to_string(index + 1))}; })),
      Effect::editMenu(SynthPath{env}, opPaths(n, paths), pasteType, std::nullopt, nullptr),
  };
  // The keys here must match those given to the items above. Label and frequency share the top row
  // at 1 to 4, and the envelope fills the width beneath them.
  return PatchController::patch(std::nullopt, std::nullopt, std::nullopt, {box}, std::move(effects),
                                {Constraint::row({{"op", 1}, {"freq", 4}}, {Opt::alignAllTop, Opt::alignAllBottom}),
                                 Constraint::row({{"env", 1}}, {Opt::alignAllTop, Opt::alignAllBottom}),
                                 Constraint::colFixed({"op", "env"}, "op", 11, {Opt::alignAllLeading}, 2)});
}

}  // namespace MiniOp

}  // namespace Omberly::Op4
