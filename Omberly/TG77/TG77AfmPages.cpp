// The editor of one AFM element: the algorithm page with its graph, feedback slots and input
// routing, the operator pages and boxes, and the element's pitch envelope, filter and LFOs.

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "Omberly/TG77/TG77Algorithms.h"
#include "Omberly/TG77/TG77Pages.h"
#include "Omberly/TG77/TG77Voice.h"
#include "ZVAPI/Pages/DXAlgorithm.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"

namespace Omberly::TG77 {

using namespace zv;
using namespace zv::sp;

namespace {

using PC = PatchController;
using Item = PatchControllerPanelItem;
using Builder = PatchControllerBuilder;
using Effect = PatchControllerEffect;
using Effects = PatchControllerEffects;
using AttrChange = PatchControllerAttrChange;
using Changes = PatchControllerAttrChanges;
using Constraint = PatchControllerConstraint;
using Opt = Constraint::FormatOption;
using Attr = Constraint::Attribute;
using DisplayMap = PatchControllerDisplayMap;
using DisplayMaps = std::vector<DisplayMap>;
using State = PatchControllerState;
using Controls = PatchControllerControls;

// Copies the maps with `prefix` put before their source paths, in the same order. The envelope
// displays build their maps with short paths and place them here, so the same point maps serve
// parameters that lie at different depths.
DisplayMaps prefixed(const DisplayMaps& maps, const SynthPath& prefix) {
  DisplayMaps out;
  out.reserve(maps.size());
  for (const auto& m : maps) out.push_back(m.srcPrefix(prefix));
  return out;
}

// Gives a braced list the type it needs to be read as paths: in `pathList({{level}})` the inner
// braces are one path and the outer ones the list.
std::vector<SynthPath> pathList(std::initializer_list<SynthPath> paths) { return std::vector<SynthPath>(paths); }

// Takes the number as shown, from 1. Operators are counted from 0 everywhere else here, so callers
// add one.
std::string opName(int n) { return "Op" + std::to_string(n); }

/// The algorithm an element's value selects; a value past the table shows the last one.
const DXAlgorithm& algorithmFor(int value) {
  // A negative value gives the first algorithm. The table must not be empty, as the upper limit of
  // the clamp would then lie below the lower one.
  const auto& list = TG77Algorithms::algorithms();
  return list[static_cast<std::size_t>(std::clamp(value, 0, static_cast<int>(list.size()) - 1))];
}

/// The feedback slot an operator's `dest` names, 0-2; none for 0 or for a value no slot has.
std::optional<int> slotOf(std::optional<int> dest) {
  // The values 1, 2 and 3 become the slots 0, 1 and 2, so the result can index a three-entry array
  // directly.
  if (!dest || *dest < 1 || *dest > 3) return std::nullopt;
  return *dest - 1;
}

// Source values that stand for a modulator wired by the algorithm. `sourceEffects` shows them all
// as 1 and `inputOptions` then offers a single option with key 1, so the two have to agree on this
// set and on that key.
bool isConnection(int source) { return source == 1 || source == 3 || source == 4 || source == 5 || source == 9; }

// Relative to the AFM element. The value there is 0 for no slot, else the slot number plus one, as
// `slotOf` reads it and `feedbackPick` writes it.
SynthPath opDest(int m) { return {op, i(m), dest}; }

// ---- Pitch envelope ----

const std::vector<SynthPath>& pitchEnvMenuPaths() {
  // Relative to the `common/pitch` prefix of the page that uses the menu. Index -1 is the start
  // level, the knob "L0", and it comes after the levels 0-2 here, unlike in the knob row.
  static const std::vector<SynthPath> paths = pathList({{env, rate, i(0)},
                                                        {env, rate, i(1)},
                                                        {env, rate, i(2)},
                                                        {env, release, rate, i(0)},
                                                        {env, level, i(0)},
                                                        {env, level, i(1)},
                                                        {env, level, i(2)},
                                                        {env, level, i(-1)},
                                                        {env, release, level, i(0)}});
  return paths;
}

// ---- Operator input panel ----

/// The options and the enabled state of input `input`'s source select.
Changes inputOptions(int input, const State& state) {
  // `prefix(2)` keeps the entries 0 to 2, so `element/E/fm/op/O` becomes `element/E/fm`. The
  // algorithm and the other operators' `dest` values lie outside this operator's own prefix and
  // are reached from there by full paths.
  const SynthPath full = state.prefix.value_or(SynthPath{});
  const SynthPath element = full.size() >= 3 ? full.prefix(2) : full;
  const SynthPath sourcePath = state.prefixTransform({src, i(input)});
  // What the select offers depends on more than its own value: a new algorithm can change the
  // modulator, and a new `dest` on any of the six operators can change who feeds a slot.
  std::vector<SynthPath> watched{sourcePath, element + SynthPath{common, algo}};
  for (int m = 0; m < 6; ++m) watched.push_back(element + opDest(m));
  const auto values = state.updatedValuesForFullPaths(watched);
  if (!values) return {};

  // A copy, because the table is shared by all users and the names of the slots 6-8 are replaced
  // below.
  OptionMap options = opSrcOptions();
  // The operator feeding each slot, or -1 for none. If two operators name the same slot, the later
  // one in the loop wins, both here and in the option text.
  std::array<int, 3> feeders{-1, -1, -1};
  for (int m = 0; m < 6; ++m) {
    if (const auto slot = slotOf((*values)[element + opDest(m)])) {
      feeders[static_cast<std::size_t>(*slot)] = m;
      // The source values 6-8 are the slots 0-2. With `dest` 2 on the third operator, m = 2 and
      // the slot is 1, so `feeders[1]` becomes 2 and option 7 reads "Op3".
      options[*slot + 6] = opName(m + 1);
    }
  }
  // A missing algorithm value counts as 0, the first algorithm.
  const DXAlgorithm& algorithm = algorithmFor((*values)[element + SynthPath{common, algo}].value_or(0));
  const int v = (*values)[sourcePath].value_or(0);
  bool enabled = true;
  // The algorithm decides what a connection carries, so the select becomes a disabled label. It
  // gets one option with key 1, the value `sourceEffects` sets for any connection, whatever the
  // stored source is.
  if (isConnection(v)) {
    // The operator's number from the page's `op` index. It is checked against the algorithm's own
    // operator list before use.
    const int k = state.index;
    std::optional<int> source;
    bool third = false;
    if (k >= 0 && static_cast<std::size_t>(k) < algorithm.ops.size()) {
      const DXOp& q = algorithm.ops[static_cast<std::size_t>(k)];
      source = q.input(input);
      third = q.input(2).has_value();
    }
    // A second input fed by several modulators sums them all.
    options = {{1, input == 1 && third ? std::string("OpA") : opName(source.value_or(-1) + 1)}};
    enabled = false;
  } else if (v >= 6 && v <= 8) {
    // Source 7 means slot 1; if operator 2 feeds that slot and the algorithm has it among its
    // feedback operators, the select shows "Op3" alone and is disabled. With no feeder the lookup
    // is for -1, which is no operator number, and the full list stays open to choice.
    const int s = feeders[static_cast<std::size_t>(v - 6)];
    if (algorithm.feedbackSrcOps.count(s)) {
      options = {{v, opName(s + 1)}};
      enabled = false;
    }
  }
  const SynthPath id{src, i(input)};
  return {AttrChange::configCtrl(id, PatchControllerConfigParam::span(ParmSpan::options(std::move(options)))),
          AttrChange::enableItem(enabled, id)};
}

// The input selects are built without a parameter path, so this pair links them to the patch: the
// first effect shows a stored value, the second sends the user's choice. Showing must come through
// here because several stored values share one option.
Effects sourceEffects(int input) {
  const SynthPath id{src, i(input)};
  return {Effect::patchChange(id, Effect::ValueFn([id](int v) -> Changes {
                                // Source 0 hides the input's level knob. A stored 4 is shown as 1,
                                // matching the single option `inputOptions` gives a connection;
                                // the select is disabled then, so this 1 is not picked by the user
                                // over the stored 4.
                                return {AttrChange::hideItem(v == 0, id + SynthPath{shift}), AttrChange::setValue(id, isConnection(v) ? 1 : v)};
                              })),
          Effect::basicControlChange(id)};
}

// ---- Algorithm page ----

SynthPath feedbackId(int s) { return {feedback, i(s)}; }

// Rebuilds the three feedback selects from the patch. The voice stores the slot with the operator
// while the selects show the operator of a slot, so the mapping is turned round here and turned
// back in `feedbackPick`.
Changes feedbackRefresh(const State& state, const Controls&) {
  // Here the paths are relative to the element, as this effect runs on the element's page and not
  // below an operator.
  std::vector<SynthPath> watched{{common, algo}};
  for (int m = 0; m < 6; ++m) watched.push_back(opDest(m));
  const auto values = state.updatedValues(watched);
  if (!values) return {};
  // As in `inputOptions`, -1 is a slot without an operator; it is also the key of the "Off" option
  // below, so it can be set on the select directly.
  std::array<int, 3> feeders{-1, -1, -1};
  for (int m = 0; m < 6; ++m) {
    if (const auto slot = slotOf((*values)[opDest(m)])) feeders[static_cast<std::size_t>(*slot)] = m;
  }
  const DXAlgorithm& algorithm = algorithmFor((*values)[{common, algo}].value_or(0));
  Changes out;
  for (int s = 0; s < 3; ++s) {
    const SynthPath id = feedbackId(s);
    // An operator that feeds back into itself in this algorithm keeps its slot. The slot is
    // judged by the operator it is given now: the one it showed before may have left it.
    const int x = feeders[static_cast<std::size_t>(s)];
    const bool fixed = algorithm.feedbackSrcOps.count(x) > 0;
    OptionMap options;
    if (fixed) {
      options[x] = opName(x + 1);
    } else {
      // A slot no operator feeds shows so, and choosing it takes the slot from its operator.
      options[-1] = "Off";
      // An operator has one `dest` and so can feed one slot; those feeding another slot are left
      // out. With feeders 2, -1 and 4, slot 0 offers "Off" and all operators but Op5, its own Op3
      // included.
      for (int m = 0; m < 6; ++m) {
        bool other = false;
        for (int j = 0; j < 3; ++j) other = other || (j != s && feeders[static_cast<std::size_t>(j)] == m);
        if (!other) options[m] = opName(m + 1);
      }
    }
    out.push_back(AttrChange::setValue(id, feeders[static_cast<std::size_t>(s)]));
    out.push_back(AttrChange::enableItem(!fixed, id));
    out.push_back(AttrChange::configCtrl(id, PatchControllerConfigParam::span(ParmSpan::options(std::move(options)))));
  }
  return out;
}

// Writes the `dest` of all six operators from the three selects, whichever of them was changed. An
// operator that has just lost its slot appears in no select, and it is cleared because it is
// written too.
Changes feedbackPick(const State&, const Controls& controls) {
  std::array<std::optional<int>, 3> picks;
  for (int s = 0; s < 3; ++s) {
    // A select without a value leaves its pick empty. That equals no operator number, so the slot
    // ends up with no feeder, just as for the -1 of "Off".
    const auto it = controls.find(feedbackId(s));
    if (it != controls.end()) picks[static_cast<std::size_t>(s)] = it->second;
  }
  SynthPathInts dests;
  for (int m = 0; m < 6; ++m) {
    int d = 0;
    // Runs downwards so that the lowest slot wins if two selects name the same operator. Picks of
    // 2, -1 and 4 give Op3 the value 1, Op5 the value 3 and the others 0.
    for (int s = 2; s >= 0; --s) {
      if (picks[static_cast<std::size_t>(s)] == m) d = s + 1;
    }
    dests.set(opDest(m), d);
  }
  // All six values go out in one change, so no state with an operator moved but its old slot still
  // taken is sent in between.
  return {AttrChange::patchChange(PatchChange::paramsChange(std::move(dests)))};
}

const Effect& feedbackRefreshEffect() {
  static const Effect effect = Effect::change(&feedbackRefresh);
  return effect;
}

}  // namespace

// ---- Pitch envelope and element page ----

const Item& afmPitchEnvDisplay() {
  // The point maps are written relative to the envelope and get `env` in front at the end. The
  // item's id is also `env`, the control that the page's edit menu is attached to.
  static const Item item = [] {
    DisplayMaps maps;
    // Covers the points 0-2. The start level has index -1 and needs its own map below.
    for (int n = 0; n < 3; ++n) maps = std::move(maps) << envPointMaps(n, 64);
    maps = std::move(maps) << releasePointMaps(0, 64);
    maps.push_back(DisplayMap::src({level, i(-1)}, SynthPath{start, level}, [](double x) { return displayLevel(x, 64); }));
    // This envelope has no loop point parameter, so the sustain point is fixed at index 2, the
    // last one before the release. The operator envelope takes it from `loop/pt` instead.
    maps.push_back(DisplayMap::constant({sustain}, 2));
    return Item::display(tg77Env(3, true, 1), "Pitch", prefixed(maps, {env}), SynthPath{env}, 4);
  }();
  return item;
}

const PC& afmPitchEnvController() {
  static const PC page = [] {
    // The knob captions count from L0 and R1 while the parameters count levels from -1 and rates
    // from 0: "L0" is `level/-1`, "L1" is `level/0` and "R1" is `rate/0`.
    const std::vector<std::vector<Item>> rows{
        {afmPitchEnvDisplay(), Item::checkbox("Velo", SynthPath{velo}), Item::switsch("Range", SynthPath{env, range}),
         Item::knob("Rate Scale", SynthPath{rate, scale})},
        {Item::knob("L0", SynthPath{env, level, i(-1)}), Item::knob("L1", SynthPath{env, level, i(0)}),
         Item::knob("L2", SynthPath{env, level, i(1)}), Item::knob("L3", SynthPath{env, level, i(2)}),
         Item::knob("RL", SynthPath{env, release, level, i(0)})},
        {Item::knob("R1", SynthPath{env, rate, i(0)}), Item::knob("R2", SynthPath{env, rate, i(1)}),
         Item::knob("R3", SynthPath{env, rate, i(2)}), Item::knob("RR", SynthPath{env, release, rate, i(0)})},
    };
    // The prefix is put before the paths of the items, the display and the menu alike, so none of
    // them repeats `common/pitch`.
    return PC::patch(PatchControllerPrefix::fixed({common, pitch}), std::nullopt, std::nullopt,
                     {Builder::grid(std::nullopt, 1, false, rows)},
                     {Effect::editMenu(SynthPath{env}, pitchEnvMenuPaths(), "TG77PitchFilterEnv", std::nullopt, nullptr)});
  }();
  return page;
}

const std::vector<SynthPath>& afmElementPaths() {
  // Built on the first call and kept, as the list is the same for all AFM elements.
  static const std::vector<SynthPath> paths = elementParmPaths(fm);
  return paths;
}

const PC& afmElementController() {
  static const PC page = [] {
    // The panel has its own prefix, so "Speed" here and in the second LFO panel can use the same
    // short path for different parameters.
    const Builder lfo0 = Builder::panel(
        "lfo", {common, lfo, i(0)}, 1, false,
        {{Item::select("Multi LFO", SynthPath{wave}), Item::knob("Speed", SynthPath{speed}), Item::knob("Delay", SynthPath{delay})},
         {Item::knob("Pitch", SynthPath{pitch}), Item::knob("Amp", SynthPath{amp}), Item::knob("Filter", SynthPath{filter}),
          Item::knob("Phase", SynthPath{phase})}});
    const Builder lfo1 = Builder::panel(
        "lfo2", {common, lfo, i(1)}, 1, false,
        {{Item::select("Sub LFO", SynthPath{wave}), Item::knob("Speed", SynthPath{speed}), Item::knob("Pitch", SynthPath{pitch})},
         {Item::switsch("Delay Mode", SynthPath{delay, sp::mode}), Item::knob("Delay Time", SynthPath{delay, sp::time})}});
    // The constraints find the panels by the names given here, so a renamed panel must be renamed
    // in them too. The empty "space1" fills the LFO column down to the bottom edge of the filter
    // panel.
    return PC::patch(std::nullopt, std::nullopt, std::nullopt,
                     {Builder::child(afmPitchEnvController(), "pitch"), Builder::child(filtersController(), "filter"), lfo0, lfo1,
                      Builder::button("AFM Element", 1), Builder::panel("space1", {}, std::nullopt, false, {{}})},
                     {Effect::editMenu(SynthPath{button}, afmElementPaths(), "TG77AFMElement", std::nullopt, nullptr)},
                     {Constraint::row({{"pitch", 5}, {"lfo", 4}, {"filter", 7}}, {Opt::alignAllTop}),
                      Constraint::col({{"lfo", 2}, {"lfo2", 2}, {"space1", 1}}, {Opt::alignAllLeading, Opt::alignAllTrailing}),
                      Constraint::col({{"pitch", 3}, {"button", 2}}, {Opt::alignAllLeading, Opt::alignAllTrailing}),
                      Constraint::eq({"filter", "space1"}, Attr::bottom)});
  }();
  return page;
}

// ---- Operator page ----

PatchControllerAttrChanges holdTimeKnobChanges(int stored) { return {AttrChange::setValue({hold, sp::time}, 63 - stored)}; }

// Turns the knob's value into the stored one. It is its own inverse, and `holdTimeKnobChanges`
// uses the same formula the other way: a stored 10 shows as 53, and 53 is sent as 10. Both count
// on the knob's range of 0-63, which the page sets up.
int invertHoldTime(int k) { return 63 - k; }

const Item& opEnvDisplay() {
  // One item shared by the operator page and the small box in the graph, so a change to the
  // drawing shows in both.
  static const Item item = [] {
    DisplayMaps maps{
        DisplayMap::unit({level}, std::nullopt, 127),
        // Drawn as the knob shows it, the longest hold at full width.
        DisplayMap::src({hold, sp::time}, std::nullopt, [](double x) { return x / -63 + 1; }),
        DisplayMap::ident({loop, pt}, SynthPath{sustain}),
    };
    // Four points and two release points, against three and one for the pitch envelope. The
    // numbers must match those given to `tg77Env` below.
    for (int n = 0; n < 4; ++n) maps = std::move(maps) << envPointMaps(n, 0);
    for (int n = 0; n < 2; ++n) maps = std::move(maps) << releasePointMaps(n, 0);
    maps.push_back(DisplayMap::src({level, i(-1)}, SynthPath{start, level}, [](double x) { return displayLevel(x, 0); }));
    // The operator's parameters have no `env` level in their paths, so the prefix is empty and the
    // maps stay as they are.
    return Item::display(tg77Env(4, false, 2), std::string(), prefixed(maps, {}), SynthPath{env}, 4);
  }();
  return item;
}

const PC& opController() {
  static const PC page = [] {
    // "On" and "Hold Time" have an id but no parameter path. "On" has no parameter in the voice
    // and is derived from the level, and the hold time is shown inverted; the effects below link
    // both to the patch.
    const Builder envPanel = Builder::panel(
        "env", {}, 3, false,
        {{Item::knob("Level", SynthPath{level}), Item::knob("Velo", SynthPath{velo}), opEnvDisplay(), Item::knob("Loop Pt", SynthPath{loop, pt}),
          Item::knob("Rate Scale", SynthPath{rate, scale}), Item::imgSelect("Wave", SynthPath{wave}, 55, 47.5, std::nullopt, 12),
          Item::checkbox("On", std::nullopt, SynthPath{sp::on})},
         {Item::knob("L0", SynthPath{level, i(-1)}), Item::knob("L1", SynthPath{level, i(0)}), Item::knob("L2", SynthPath{level, i(1)}),
          Item::knob("L3", SynthPath{level, i(2)}), Item::knob("L4", SynthPath{level, i(3)}), Item::knob("RL1", SynthPath{release, level, i(0)}),
          Item::knob("RL2", SynthPath{release, level, i(1)}), Item::knob("Amp Mod", SynthPath{amp, mod})},
         {Item::knob("Hold Time", std::nullopt, SynthPath{hold, sp::time}), Item::knob("R1", SynthPath{rate, i(0)}),
          Item::knob("R2", SynthPath{rate, i(1)}), Item::knob("R3", SynthPath{rate, i(2)}), Item::knob("R4", SynthPath{rate, i(3)}),
          Item::knob("RR1", SynthPath{release, rate, i(0)}), Item::knob("RR2", SynthPath{release, rate, i(1)}),
          Item::knob("Pitch Mod", SynthPath{pitch, mod})}});
    const Builder ratio = Builder::panel("ratio", {}, 3, false,
                                         {{Item::switsch("Osc Mode", SynthPath{osc, sp::mode}), Item::knob("Coarse", SynthPath{coarse}),
                                           Item::knob("Fine", SynthPath{fine}), Item::knob("Detune", SynthPath{detune})},
                                          {Item::checkbox("Pitch Env", SynthPath{pitch, env}), Item::checkbox("Rate Velo", SynthPath{rate, velo}),
                                           Item::checkbox("Init Phase", SynthPath{phase, sp::on}), Item::knob("Phase", SynthPath{phase})}});
    // Built column by column so that each breakpoint knob stands above the offset knob with the
    // same number.
    std::vector<Item> points;
    std::vector<Item> offsets;
    for (int n = 0; n < 4; ++n) {
      points.push_back(levelScalingKnob(n, "BP", pt));
      offsets.push_back(levelScalingKnob(n, "Offset ", offset));
    }
    const Builder bp = Builder::panel("bp", {}, 3, false, {points, offsets});

    // The rates, levels and hold time alone: the operator's overall level, velocity, loop point
    // and rate scaling are not part of an envelope taken from this menu. The order is the list's
    // own and differs from the knob rows.
    const std::vector<SynthPath> envMenu = pathList({{rate, i(0)},
                                                     {rate, i(1)},
                                                     {rate, i(2)},
                                                     {rate, i(3)},
                                                     {release, rate, i(0)},
                                                     {level, i(1)},
                                                     {level, i(2)},
                                                     {level, i(3)},
                                                     {level, i(-1)},
                                                     {release, level, i(1)},
                                                     {release, level, i(0)},
                                                     {release, rate, i(1)},
                                                     {level, i(0)},
                                                     {hold, sp::time}});
    Effects effects{
        Effect::indexChange(Effect::IndexFn([](int n) -> Changes {
          // One page serves all operators, so the captions that carry the number are set again
          // when the index changes.
          return {AttrChange::setCtrlLabel({level}, numberedLabel(n, "Op ") + " Level"), AttrChange::setCtrlLabel({env}, numberedLabel(n, "Op "))};
        })),
        Effect::dimsOn(SynthPath{sp::on}),
        Effect::editMenu(SynthPath{env}, envMenu, "TG77OpEnv", std::nullopt, nullptr),
        // Both positions of the switch name the frequency the operator would have in that mode.
        Effect::patchChange(pathList({{osc, sp::mode}, {coarse}, {fine}}), Effect::TreeFn([](const SynthPathInts& v) -> Changes {
                              // Missing values count as 0, and a missing mode compares unequal to
                              // 1 and so counts as ratio mode.
                              const int c = v[{coarse}].value_or(0);
                              const int f = v[{fine}].value_or(0);
                              const bool fixedMode = v[{osc, sp::mode}] == 1;
                              // The caption tells which of the two modes is active, while the
                              // option texts show the result of the same coarse and fine values in
                              // both.
                              return {AttrChange::setCtrlLabel({osc, sp::mode}, fixedMode ? "Freq (Hz)" : "Ratio"),
                                      AttrChange::configCtrl({osc, sp::mode}, PatchControllerConfigParam::span(ParmSpan::opts(
                                                                                  {opFreqText(false, c, f), opFreqText(true, c, f)})))};
                            })),
        Effect::patchChange({hold, sp::time}, Effect::ValueFn(&holdTimeKnobChanges)),
        Effect::ccXform({hold, sp::time}, std::nullopt, &invertHoldTime),
        Effect::setup({AttrChange::configCtrl({hold, sp::time}, PatchControllerConfigParam::span(ParmSpan::max(63, 0)))}),
        Effect::patchChangeWithContext({level}, Effect::ValueContextFn([](int v, const State& state, const Controls&) -> Changes {
                                         // Keeps the checkbox in step with the level wherever the
                                         // level was changed, the checkbox's own effect below
                                         // included.
                                         Changes out{AttrChange::setValue({sp::on}, v > 0 ? 1 : 0)};
                                         // The last level that sounded, for "On" to bring back.
                                         if (v > 0) out.push_back(AttrChange::setValue(state.prefix.value_or(SynthPath{}) + SynthPath{local, level}, v));
                                         // At level 0 the kept value is left alone. It lies under
                                         // the operator's full prefix, so the operators sharing
                                         // this page do not overwrite one another's.
                                         return out;
                                       })),
        Effect::controlChange(
            {sp::on}, Effect::ChangeFn([](const State& state, const Controls& controls) -> Changes {
              // The switch works through the level: with Level 90, clearing "On" sends 0 and the
              // kept 90 stays; setting it again sends 90. A checkbox without a value counts as
              // off.
              const auto on = controls.find({sp::on});
              const bool isOn = on != controls.end() && on->second > 0;
              int newLevel = 0;
              if (isOn) {
                const auto kept = controls.find(state.prefix.value_or(SynthPath{}) + SynthPath{local, level});
                // An operator that has not sounded since the editor began to follow it has no kept
                // level and comes on at 127, the top of the display's level scale.
                newLevel = kept == controls.end() ? 127 : kept->second;
              }
              return {AttrChange::paramsChange(SynthPathInts{{{level}, newLevel}})};
            }),
            pathList({{level}})),
    };
    // The index prefix `op` makes the paths above relative to the chosen operator. The "On"
    // checkbox, given here as the second path, takes the operator's name as its caption.
    return PC::index({op}, {sp::on}, [](int n) { return numberedLabel(n, "Op "); }, std::nullopt, 3, {envPanel, ratio, bp},
                     std::move(effects),
                     {Constraint::row({{"env", 1}}, {Opt::alignAllTop, Opt::alignAllBottom}),
                      Constraint::row({{"ratio", 4}, {"bp", 4}}, {Opt::alignAllTop, Opt::alignAllBottom}),
                      Constraint::col({{"env", 3}, {"ratio", 2}}, {Opt::alignAllLeading})});
  }();
  return page;
}

// ---- Operator inputs ----

const PC& opInputController() {
  static const PC page = [] {
    // The input's options depend on the algorithm and on the other operators, which a plain patch
    // change of `src` would miss, so two general change effects keep them current.
    Effects effects{
        Effect::indexChange(Effect::IndexFn([](int k) -> Changes {
          return {AttrChange::setCtrlLabel({src, i(0)}, numberedLabel(k, "Op ") + " In 1"),
                  AttrChange::setCtrlLabel({src, i(1)}, numberedLabel(k, "Op ") + " In 2")};
        })),
        Effect::change([](const State& state, const Controls&) { return inputOptions(0, state); }),
        Effect::change([](const State& state, const Controls&) { return inputOptions(1, state); }),
    };
    // Two effects per input are appended: showing the stored source and sending the chosen one.
    effects = std::move(effects) << sourceEffects(0) << sourceEffects(1);
    // The index prefix also supplies the operator number that `inputOptions` looks up in the
    // algorithm. The selects have ids without parameter paths, while the level knobs are bound to
    // `shift` directly.
    return PC::patch(PatchControllerPrefix::index({op}), std::nullopt, std::nullopt,
                     {Builder::grid(std::nullopt, 2, false,
                                    {{Item::select("Op In 0", std::nullopt, SynthPath{src, i(0)}), Item::knob("Level", SynthPath{src, i(0), shift}),
                                      Item::select("Op In 1", std::nullopt, SynthPath{src, i(1)}),
                                      Item::knob("Level", SynthPath{src, i(1), shift})}})},
                     std::move(effects));
  }();
  return page;
}

// ---- Operator box and graph ----

const std::vector<SynthPath>& opPaths() {
  static const std::vector<SynthPath> paths = [] {
    // The first operator of the first element serves as the pattern, since all operators have the
    // same parameters and only their addresses differ.
    const SynthPath head{element, i(0), fm, op, i(0)};
    std::vector<SynthPath> out;
    for (const auto& [path, parm] : voicePatchTruss()->parms) {
      // The length test comes first so that there is an entry 5 to read below. `prefix(4)` takes
      // the entries 0 to 4, the five that `head` has.
      if (path.size() <= head.size() || path.prefix(4) != head) continue;
      const auto& word = path[5];
      // The routing belongs to the algorithm, not to the operator's sound.
      if (word == src || word == dest || word == feedback || word == adjust) continue;
      // Drops the five entries of the head: `element/0/fm/op/0/level/1` becomes `level/1`, which
      // fits any operator once its own prefix is put in front.
      out.push_back(path.subpath(5));
    }
    return out;
  }();
  return paths;
}

const PC& miniOpController() {
  static const PC page = [] {
    // The ids of the two labels are the targets of the texts set below: `op` receives the operator
    // number and `osc/mode` the frequency.
    const Builder box = Builder::items(2, false,
                                       {{opEnvDisplay(), "env"},
                                        {Item::label("?", ZVTextAlignment::leading, 11, true, SynthPath{op}), "op"},
                                        {Item::label("x", ZVTextAlignment::trailing, 11, false, SynthPath{osc, sp::mode}), "freq"}});
    // The menu hangs on the envelope picture but covers the whole sound of the operator, with the
    // paths from `opPaths`.
    Effects effects{
        Effect::dimsOn(SynthPath{sp::on}),
        Effect::editMenu(SynthPath{env}, opPaths(), "TG77Op", std::nullopt, nullptr),
        Effect::patchChange(pathList({{osc, sp::mode}, {coarse}, {fine}, {detune}}), Effect::TreeFn([](const SynthPathInts& v) -> Changes {
                              const bool fixedMode = v[{osc, sp::mode}] == 1;
                              const std::string frequency = opFreqText(fixedMode, v[{coarse}].value_or(0), v[{fine}].value_or(0));
                              const int d = v[{detune}].value_or(0);
                              // A detune of 0 adds nothing. A positive value needs its sign added,
                              // giving "+3", while a negative one brings its own, as in "-2".
                              const std::string detuneText = d == 0 ? "" : (d > 0 ? "+" : "") + std::to_string(d);
                              return {AttrChange::setCtrlLabel({osc, sp::mode},
                                                               (fixedMode ? frequency + " Hz" : "x " + frequency) + detuneText)};
                            })),
    };
    // The label shows the plain number from 1, as there is no room for "Op" in a box of the graph.
    return PC::index({op}, {op}, [](int n) { return std::to_string(n + 1); }, std::nullopt, std::nullopt, {box}, std::move(effects),
                     {Constraint::row({{"op", 1}, {"freq", 4}}, {Opt::alignAllTop, Opt::alignAllBottom}),
                      Constraint::row({{"env", 1}}, {Opt::alignAllTop, Opt::alignAllBottom}),
                      Constraint::colFixed({"op", "env"}, "op", 11, {Opt::alignAllLeading}, 2)});
  }();
  return page;
}

const PC& algorithmController() {
  static const PC page = [] {
    DisplayMaps maps;
    // Gives the graph the feedback slot of each operator and the source and level of both inputs,
    // five maps per operator and 30 in all, under the paths they have in the element.
    for (int m = 0; m < 6; ++m) {
      maps.push_back(DisplayMap::ident(opDest(m)));
      for (int s = 0; s < 2; ++s) {
        maps.push_back(DisplayMap::ident({op, i(m), src, i(s)}));
        maps.push_back(DisplayMap::ident({op, i(m), src, i(s), shift}));
      }
    }
    // The graph picks its layout from the table by the value at `common/algo` and places one small
    // operator box per operator.
    return PC::fm(TG77Algorithms::algorithms(), miniOpController(), {common, algo}, true, false, std::move(maps));
  }();
  return page;
}

const PC& afmAlgorithmController() {
  static const PC page = [] {
    const Builder algoPanel =
        Builder::panel("algo2", {}, 1, false, {{Item::imgSelect("Algorithm", SynthPath{common, algo}, 120, 120, std::nullopt, 4)}});
    const Builder fbPanel = Builder::panel("fb", {}, 1, false,
                                           {{Item::select("FB1", std::nullopt, feedbackId(0))},
                                            {Item::select("FB2", std::nullopt, feedbackId(1))},
                                            {Item::select("FB3", std::nullopt, feedbackId(2))}});
    // One refresh serves all three selects, because the options of one slot depend on the
    // operators in the other two.
    Effects effects{feedbackRefreshEffect()};
    // Any of the three selects triggers the same function, which reads all of them.
    for (int s = 0; s < 3; ++s) effects.push_back(Effect::controlChange(feedbackId(s), Effect::ChangeFn(&feedbackPick)));
    SynthPathMap<PC> pages;
    // Two operators side by side, numbered by page p and column k: the second column of the page
    // "5/6" has p = 2 and k = 1, which gives 5, the sixth operator. The first three pages share
    // this controller.
    pages.emplace(SynthPath{op}, PC::oneRow(std::nullopt, 2, opController(), [](int p, int k) { return 2 * p + k; }));
    pages.emplace(SynthPath{extra}, afmElementController());
    // The page paths in the map at the end follow the order of the switch labels, with `extra`
    // behind "Other". The six input panels are named "op0" to "op5", and the constraints set them
    // in two columns of three.
    return PC::paged(std::nullopt, std::nullopt, std::nullopt,
                     {Builder::child(algorithmController(), "algo", 1, true), Builder::switcher(std::nullopt, {"1/2", "3/4", "5/6", "Other"}, std::nullopt, 3),
                      Builder::children(6, "op", std::nullopt, false, opInputController()), algoPanel, fbPanel},
                     std::move(effects),
                     {Constraint::row({{"algo", 5}, {"algo2", 2.5}, {"fb", 1.5}, {"op0", 4}, {"op1", 4}}, {Opt::alignAllTop}),
                      Constraint::rowPart({{"op2", 4}, {"op3", 4}}, {Opt::alignAllTop, Opt::alignAllBottom}),
                      Constraint::rowPart({{"op4", 4}, {"op5", 4}}, {Opt::alignAllTop, Opt::alignAllBottom}),
                      Constraint::row({{"page", 1}}, {Opt::alignAllTop, Opt::alignAllBottom}),
                      Constraint::col({{"algo", 3}, {"page", 5}}, {Opt::alignAllLeading}),
                      Constraint::colPart({{"algo2", 2.5}, {"switch", 1}}, {Opt::alignAllLeading}),
                      Constraint::colPart({{"op0", 1}, {"op2", 1}, {"op4", 1}}, {Opt::alignAllLeading}),
                      Constraint::eq({"algo2", "fb"}, Attr::bottom),
                      Constraint::eq({"op0", "op1"}, Attr::bottom),
                      Constraint::eq({"op1", "op3", "op5"}, Attr::trailing),
                      Constraint::eq({"algo", "switch", "op4"}, Attr::bottom),
                      Constraint::eq({"fb", "switch"}, Attr::trailing)},
                     PatchControllerPageSetup::map({{op, i(0)}, {op, i(1)}, {op, i(2)}, {extra}}, std::move(pages)));
  }();
  return page;
}

}  // namespace Omberly::TG77
