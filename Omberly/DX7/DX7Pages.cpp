// The six-operator voice pages: operator panel, operator box, the DX7 voice page. Rows of
// plain controls are records; displays and effects are built once, on first use.

#include "Omberly/DX7/DX7Pages.h"

#include <array>
#include <span>
#include <string>
#include <vector>

#include "Omberly/DX7/DX7.h"
#include "ZVAPI/Vocabulary/Random.h"

namespace Omberly::DX7 {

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
using Constraint = PatchControllerConstraint;
using Builder = PatchControllerBuilder;
using Builders = PatchControllerBuilders;
using DisplayMap = PatchControllerDisplayMap;
using Opt = Constraint::FormatOption;
using Attr = Constraint::Attribute;

// Paths here are relative to one operator, and the page's prefix [op, i(n)] completes them. Two of
// these controls are also driven by effects in opController, which find them by path: [on] gets
// the operator number as its caption, and [osc, mode] gets new texts from frequencyTexts. Change
// either path in both places.
constexpr PanelItemRecord opRow1[] = {
    {.kind = Kind::checkbox, .label = "On", .path = {on}},
    {.kind = Kind::switsch, .label = "Fixed", .path = {osc, mode}},
    {.label = "Coarse", .path = {coarse}},
    {.label = "Fine", .path = {fine}},
    {.label = "Detune", .path = {detune}},
};
// Not a full row: opGrid puts these two behind the envelope and level scaling displays. [level]
// alone is the operator's output level, while [level, i(k)] is a point of its envelope.
constexpr PanelItemRecord opRow2Knobs[] = {
    {.label = "Level", .path = {level}},
    {.label = "Velo", .path = {velo}},
};
constexpr PanelItemRecord opRow3Levels[] = {
    {.label = "L1", .path = {level, i(0)}},
    {.label = "L2", .path = {level, i(1)}},
    {.label = "L3", .path = {level, i(2)}},
    {.label = "L4", .path = {level, i(3)}},
};
constexpr PanelItemRecord opRow4[] = {
    {.label = "R1", .path = {rate, i(0)}},
    {.label = "R2", .path = {rate, i(1)}},
    {.label = "R3", .path = {rate, i(2)}},
    {.label = "R4", .path = {rate, i(3)}},
    {.label = "Rate Scale", .path = {rate, scale}},
};
// Left side, right side and break point, laid out as a mirror image with the curves outside the
// depths. The level scaling menu uses the same five paths in another order, so the two lists can't
// be swapped for each other.
constexpr PanelItemRecord opRow5[] = {
    {.kind = Kind::switsch, .label = "L Curve", .path = {level, scale, left, curve}},
    {.label = "L Depth", .path = {level, scale, left, depth}},
    {.label = "R Depth", .path = {level, scale, right, depth}},
    {.kind = Kind::switsch, .label = "R Curve", .path = {level, scale, right, curve}},
    {.label = "Break", .path = {level, scale, sp::brk, pt}},
};

constexpr PanelItemRecord algoKnobRow1[] = {{.label = "Algorithm", .path = {algo}}};
constexpr PanelItemRecord algoKnobRow2[] = {
    {.label = "Feedback", .path = {feedback}},
    {.kind = Kind::checkbox, .label = "Osc Sync", .path = {osc, sp::sync}},
};
constexpr PanelItemRecord pitchRates[] = {
    {.label = "R1", .path = {pitch, env, rate, i(0)}},
    {.label = "R2", .path = {pitch, env, rate, i(1)}},
    {.label = "R3", .path = {pitch, env, rate, i(2)}},
    {.label = "R4", .path = {pitch, env, rate, i(3)}},
};
constexpr PanelItemRecord pitchLevels[] = {
    {.label = "L1", .path = {pitch, env, level, i(0)}},
    {.label = "L2", .path = {pitch, env, level, i(1)}},
    {.label = "L3", .path = {pitch, env, level, i(2)}},
    {.label = "L4", .path = {pitch, env, level, i(3)}},
};
constexpr PanelItemRecord lfoRow1[] = {
    {.kind = Kind::select, .label = "LFO Wave", .path = {lfo, wave}},
    {.label = "Speed", .path = {lfo, speed}},
};
constexpr PanelItemRecord lfoRow2[] = {
    {.label = "Delay", .path = {lfo, delay}},
    {.kind = Kind::checkbox, .label = "Key Sync", .path = {lfo, sp::sync}},
};
// "Pitch Mod" at [lfo, pitch, mod] and "PMD" at [lfo, pitch, mod, depth] are separate parameters,
// although one path begins with the other.
constexpr PanelItemRecord lfoRow3[] = {
    {.label = "AMD", .path = {lfo, amp, mod, depth}},
    {.label = "PMD", .path = {lfo, pitch, mod, depth}},
    {.label = "Pitch Mod", .path = {lfo, pitch, mod}},
};

std::vector<Item> items(std::span<const PanelItemRecord> records) { return PanelItemRecord::items(records); }

// The left operand is taken by value, so the appended items go into a copy and a caller's named
// row stays as it was.
std::vector<Item> operator+(std::vector<Item> a, const std::vector<Item>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Turns a zero-based index into the number shown to the user: 0 gives "1", 5 gives "6".
std::string number(int index) { return std::to_string(index + 1); }

// A path missing from the values reads as 0, so the label code below needs no separate case for a
// partly filled map.
int valueOr0(const SynthPathInts& values, const SynthPath& path) { return values[path].value_or(0); }

// Four rates first, then four levels. With the prefix [pitch, env] the first path is [pitch, env,
// rate, i(0)] and the fifth [pitch, env, level, i(0)]; an empty prefix gives operator-relative
// paths.
std::vector<SynthPath> rateLevelPaths(const SynthPath& prefix) {
  std::vector<SynthPath> out;
  for (int k = 0; k < 4; ++k) out.push_back(prefix + SynthPath{rate, i(k)});
  for (int k = 0; k < 4; ++k) out.push_back(prefix + SynthPath{level, i(k)});
  return out;
}

// The order is a contract with two plain value lists: the one in randomLevelScaling and the
// initial values {0, 3, 0, 0, 39} in opController. There 3 belongs to the left curve and 39 to the
// break point; moving a path here means moving its value in both.
const std::vector<SynthPath>& levelScalingMenuPaths() {
  static const std::vector<SynthPath> paths{{level, scale, left, depth},
                                            {level, scale, left, curve},
                                            {level, scale, right, depth},
                                            {level, scale, right, curve},
                                            {level, scale, sp::brk, pt}};
  return paths;
}

// Depths and break point take 0-99, curves 0-3, in the order of the menu's paths.
std::vector<int> randomLevelScaling() {
  // The count is an exclusive upper bound: draw(4) gives 0 to 3, one for each entry of the curve
  // list.
  auto draw = [](std::uint32_t count) { return static_cast<int>(randomUniform(count)); };
  return {draw(100), draw(4), draw(100), draw(4), draw(100)};
}

// The "Fixed" switch offers the two frequencies the operator would have: its caption says
// which mode is on.
AttrChanges frequencyTexts(const SynthPathInts& values) {
  // Only the value 1 means fixed; an absent mode counts as ratio.
  const bool fixed = valueOr0(values, {osc, mode}) == 1;
  const int c = valueOr0(values, {coarse});
  const int f = valueOr0(values, {fine});
  // Option 0 is the ratio text and option 1 the fixed one, matching the stored values of [osc,
  // mode]. Both come from the same coarse and fine: coarse 1 with fine 0 offers "1.00" and "10".
  return {AttrChange::setCtrlLabel({osc, mode}, fixed ? "Freq (Hz)" : "Ratio"),
          AttrChange::configCtrl({osc, mode}, ConfigParam::span(ParmSpan::opts({freqRatio(false, c, f), freqRatio(true, c, f)})))};
}

}  // namespace

// The maps feed the display the four rates, the four levels and, if asked for, the output level
// under the name [gain]. That renaming keeps the single [level] apart from the four [level, i(k)].
// The item itself sits at [env], the path opController and algoOpController attach their copy
// menus to.
PatchControllerPanelItem opEnvItem(int sustainPoint, bool withGain) {
  std::vector<DisplayMap> maps;
  for (int k = 0; k < 4; ++k) maps.push_back(DisplayMap::unit({rate, i(k)}, std::nullopt, 99));
  for (int k = 0; k < 4; ++k) maps.push_back(DisplayMap::unit({level, i(k)}, std::nullopt, 99));
  if (withGain) maps.push_back(DisplayMap::unit({level}, SynthPath{gain}, 99));
  return Item::display(PatchControllerDisplay::rateLevelEnv(4, sustainPoint, false), std::nullopt, std::move(maps), SynthPath{env});
}

const PatchControllerPanelItem& opEnvItem() {
  // The argument selects the overload with a sustain point and leaves withGain true. A
  // function-local static is initialised once even when several threads arrive together.
  static const Item item = opEnvItem(2);
  return item;
}

const PatchControllerPanelItem& levelScalingItem() {
  static const Item item = levelScalingItem(3.0);
  return item;
}

PatchControllerPanelItem levelScalingItem(double width) {
  // Depths and break point run from 0 to 99 and are scaled to 0 to 1, so a break point of 39
  // becomes about 0.39. The curves are choices from 0 to 3, not amounts, and go through unscaled.
  auto divided = [](SynthPath p) { return DisplayMap::src(std::move(p), std::nullopt, [](double v) { return v / 99; }); };
  // The display knows its inputs by short names such as [left, depth], while the voice keeps them
  // under [level, scale]; the prefix is added on the source side only.
  const SynthPath under{level, scale};
  std::vector<DisplayMap> maps{DisplayMap::ident({left, curve}).srcPrefix(under), DisplayMap::ident({right, curve}).srcPrefix(under),
                               divided({left, depth}).srcPrefix(under), divided({right, depth}).srcPrefix(under),
                               divided({sp::brk, pt}).srcPrefix(under)};
  return Item::display(PatchControllerDisplay::levelScaling(), std::nullopt, std::move(maps), SynthPath{level, scale}, width);
}

PatchControllerBuilder opGrid(const PatchControllerPanelItem& envItem, const PatchControllerPanelItem& levelScaling,
                              const PatchControllerPanelItem& ampModKnob) {
  // The second and third rows mix the caller's items with fixed records. The vector type has to be
  // spelled out there, because a bare braced list can't be an operand of +.
  return Builder::grid(std::nullopt, std::nullopt, false,
                       {items(opRow1), std::vector<Item>{envItem, levelScaling} + items(opRow2Knobs),
                        items(opRow3Levels) + std::vector<Item>{ampModKnob}, items(opRow4), items(opRow5)});
}

const std::vector<SynthPath>& opParamPaths() {
  static const std::vector<SynthPath> paths = [] {
    // Operator index 0 serves as the pattern, since all six operators are made from the same block
    // of records.
    const SynthPath first{op, i(0)};
    std::vector<SynthPath> out;
    for (const auto& parm : Voice::parms()) {
      // Dropping the first two elements removes [op, i(0)]: [op, i(0), rate, i(1)] becomes [rate,
      // i(1)]. This gives 21 paths. The on switch is not among them, because the voice's table has
      // no record for it.
      if (parm.path.starts(first)) out.push_back(parm.path.subpath(2));
    }
    return out;
  }();
  return paths;
}

PatchController opController(const SynthPath& prefix, PatchControllerEffects effects, const PatchControllerPanelItem& envItem) {
  // No path on "Amp Mod": what it shows and edits is up to the page's effects.
  const Builder grid = opGrid(envItem, levelScalingItem(), Item::knob("Amp Mod", std::nullopt, SynthPath{amp, mod}));
  // The level scaling menu gets initial values and a randomizer, the envelope menu neither. The
  // last effect watches mode, coarse and fine together, because the caption and both option texts
  // depend on them.
  Effects own{
      Effect::indexChange(Effect::IndexFn([](int n) -> AttrChanges { return {AttrChange::setCtrlLabel({on}, number(n))}; })),
      Effect::dimsOn(SynthPath{on}),
      Effect::editMenu(SynthPath{level, scale}, levelScalingMenuPaths(), "RateLevel", std::vector<int>{0, 3, 0, 0, 39},
                       randomLevelScaling),
      Effect::editMenu(SynthPath{env}, rateLevelPaths({}), "RLEnvelope", std::nullopt, nullptr),
      Effect::patchChange(std::vector<SynthPath>{{osc, mode}, {coarse}, {fine}}, Effect::TreeFn(frequencyTexts)),
  };
  // The page's effects are appended after the panel's own, which is where a page decides what the
  // pathless "Amp Mod" knob does.
  return PatchController::index(prefix, {env}, number, 1, std::nullopt, {grid}, std::move(own) << effects);
}

const PatchController& voiceOpController() {
  // Ties the knob that opController leaves without a path to the operator's own [amp, mod].
  static const PatchController page = opController({op}, Effects::ctrlBlocks({amp, mod}));
  return page;
}

std::string opBoxFrequencyLabel(const SynthPathInts& values) {
  const bool fixed = valueOr0(values, {osc, mode}) == 1;
  const std::string freq = freqRatio(fixed, valueOr0(values, {coarse}), valueOr0(values, {fine}));
  // Detune is stored as 0 to 14 with 7 as the centre: 7 shows nothing, 10 shows "+3" and 0 shows
  // "-7". An absent detune therefore also shows "-7".
  const int d = valueOr0(values, {detune}) - 7;
  // std::to_string writes a minus sign by itself, so only the plus has to be added.
  const std::string detuneText = d == 0 ? "" : d > 0 ? "+" + std::to_string(d) : std::to_string(d);
  return (fixed ? freq + " Hz" : "x " + freq) + detuneText;
}

PatchController algoOpController(const SynthPath& prefix, const PatchControllerPanelItem& envItem,
                                 const std::vector<SynthPath>& copyPaths) {
  // "?" and "x" are starting texts. The frequency label sits at [osc, mode], and the effect below
  // finds it by that path, although its text depends on detune, coarse and fine as well.
  const Builder box = Builder::items(2, false,
                                     {{envItem, "env"},
                                      {Item::label("?", ZVTextAlignment::leading, 11, true, SynthPath{op}), "op"},
                                      {Item::label("x", ZVTextAlignment::trailing, 11, false, SynthPath{osc, mode}), "freq"}});
  Effects effects{
      Effect::dimsOn(SynthPath{on}),
      Effect::editMenu(SynthPath{env}, copyPaths, "com.mrkwl.DX7Op", std::nullopt, nullptr),
      Effect::patchChange(std::vector<SynthPath>{{osc, mode}, {coarse}, {fine}, {detune}},
                          Effect::TreeFn([](const SynthPathInts& values) -> AttrChanges {
                            // Detune is among the watched paths here, unlike in the operator
                            // panel, because this label includes it.
                            return {AttrChange::setCtrlLabel({osc, mode}, opBoxFrequencyLabel(values))};
                          })),
  };
  // The constraints refer to the names given in the box above, so "op", "freq" and "env" must
  // match there. Number and frequency share the top row at 1 to 4, with the envelope in the row
  // below.
  return PatchController::index(
      prefix, {op}, number, std::nullopt, std::nullopt, {box}, std::move(effects),
      {Constraint::row({{"op", 1}, {"freq", 4}}, {Opt::alignAllTop, Opt::alignAllBottom}),
       Constraint::row({{"env", 1}}, {Opt::alignAllTop, Opt::alignAllBottom}),
       Constraint::colFixed({"op", "env"}, "op", 11, {Opt::alignAllLeading}, 2)});
}

PatchController algoController(const SynthPath& prefix) {
  // One prefix serves both parts: with [voice], the boxes read under [voice, op] and the graph
  // reads its algorithm at [voice, algo].
  return PatchController::fm(algorithms(), algoOpController(prefix + SynthPath{op}), prefix + SynthPath{algo});
}

PatchControllerPanelItem pitchEnvItem(const SynthPath& prefix, int sustainPoint, std::optional<double> width) {
  // The sources carry the caller's prefix, so each map names its target explicitly as [rate, i(k)]
  // or [level, i(k)].
  std::vector<DisplayMap> maps;
  for (int k = 0; k < 4; ++k) {
    maps.push_back(DisplayMap::unit(prefix + SynthPath{rate, i(k)}, SynthPath{rate, i(k)}, 99));
    // Centres the level on zero: 50 gives 0, 0 gives -1 and 99 gives 0.98. The rates have no
    // centre and are only scaled by 99.
    maps.push_back(DisplayMap::src(prefix + SynthPath{level, i(k)}, SynthPath{level, i(k)}, [](double v) { return (v - 50) / 50; }));
  }
  return Item::display(PatchControllerDisplay::rateLevelEnv(4, sustainPoint, true), "Pitch", std::move(maps), SynthPath{pitch, env}, width);
}

PatchController voicePage(const PatchController& opPanel, const PatchController& opBox) {
  // The names given here are what the effects and the layout below look up. The three operator
  // panels are addressed as "op0", "op1" and "op2", so their count, the index effect and the
  // layout row must change together.
  Builders builders{
      Builder::child(PatchController::fm(algorithms(), opBox, {algo}), "algo", 1, true),
      Builder::children(3, "op", std::nullopt, false, opPanel),
      Builder::panel("algoKnob", {}, 2, false, {items(algoKnobRow1), items(algoKnobRow2)}),
      Builder::switcher("Ops", {"1\u20133", "4\u20136"}, std::nullopt, 1),
      Builder::panel("pitch", {}, 2, false,
                     {{pitchEnvItem({pitch, env}), Item::knob("Transpose", SynthPath{transpose})}, items(pitchRates), items(pitchLevels)}),
      Builder::panel("lfo", {}, 2, false, {items(lfoRow1), items(lfoRow2), items(lfoRow3)}),
  };
  Effects effects{
      Effect::indexChange(Effect::IndexFn([](int s) -> AttrChanges {
        // The switch position picks a group of three operators: position 0 shows indexes 0, 1, 2
        // and position 1 shows 3, 4, 5.
        return {AttrChange::setIndex("op0", 3 * s), AttrChange::setIndex("op1", 3 * s + 1), AttrChange::setIndex("op2", 3 * s + 2)};
      })),
      Effect::editMenu(SynthPath{pitch, env}, rateLevelPaths({pitch, env}), "PitchEnv", std::nullopt, nullptr),
  };
  // Numbers in a row or column are relative sizes: the top row splits 7, 2, 4, 3, and its height
  // relates to the operator row's as 3 to 5. The switch sits under the algorithm knobs, so the
  // bottom edges are aligned through "switch" and not "algoKnob".
  PatchController::Layout layout{
      Constraint::row({{"algo", 7}, {"algoKnob", 2}, {"pitch", 4}, {"lfo", 3}}, {Opt::alignAllTop}),
      Constraint::row({{"op0", 1}, {"op1", 1}, {"op2", 1}}, {Opt::alignAllTop, Opt::alignAllBottom}),
      Constraint::col({{"algo", 3}, {"op0", 5}}, {Opt::alignAllLeading}),
      Constraint::colPart({{"algoKnob", 2}, {"switch", 1}}, {Opt::alignAllLeading, Opt::alignAllTrailing}),
      Constraint::eq({"algo", "switch", "pitch", "lfo"}, Attr::bottom),
  };
  return PatchController::patch(std::nullopt, std::nullopt, std::nullopt, std::move(builders), std::move(effects), std::move(layout));
}

const PatchController& voiceController() {
  // Building this page builds the shared operator panel, envelope item and parameter paths it
  // needs, each on demand, so no start-up order has to be arranged.
  static const PatchController page = voicePage(voiceOpController(), algoOpController({op}));
  return page;
}

}  // namespace Omberly::DX7
