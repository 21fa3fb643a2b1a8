// The Alpha Juno tone page: the oscillator (its waves as pictures), filter, amplifier, LFO and
// chorus panels above the envelope. The pulse-width knobs only show while a wave is
// pulse-width modulated.

#include <span>
#include <string>
#include <vector>

#include "Velkor/AlphaJuno/AlphaJuno.h"
#include "ZVAPI/Pages/PatchController.h"

namespace Velkor {

namespace AlphaJunoPage {

using namespace zv;
using namespace zv::sp;

namespace {

using Item = PatchControllerPanelItem;
using Kind = PanelItemRecord::Kind;
using Builder = PatchControllerBuilder;
using Constraint = PatchControllerConstraint;
using DisplayMap = PatchControllerDisplayMap;
using AttrChange = PatchControllerAttrChange;
using AttrChanges = PatchControllerAttrChanges;
using Effect = PatchControllerEffect;
using PathCommand = PatchControllerDisplay::PathCommand;
using Opt = Constraint::FormatOption;

// The wave pictures at the size they are drawn.
constexpr double waveW = 120, waveH = 40;
// The wave value that modulates the pulse width, in either wave list.
constexpr int pwmWave = 3;
// Each time, and the held sustain, takes at most this much of the envelope's width.
constexpr double envStep = 0.2;

// The paths of the two wave pictures and of the PW(M) and PWM Rate knobs are repeated in
// waveEffect, which finds its values and its items by them. A path changed here must change there
// too, or the knobs stop following the waves.
constexpr PanelItemRecord oscRow1[] = {
    {.kind = Kind::imgSelect, .label = "Pulse Wave", .path = {osc, wave, pulse}, .w = waveW, .h = waveH},
    {.label = "PW(M)", .path = {osc, pw, depth}},
    {.kind = Kind::switsch, .label = "Range", .path = {osc, range}},
};
constexpr PanelItemRecord oscRow2[] = {
    {.kind = Kind::imgSelect, .label = "Saw Wave", .path = {osc, wave, saw}, .w = waveW, .h = waveH},
    {.label = "PWM Rate", .path = {osc, pw, rate}},
    {.label = "Bend", .path = {bend}},
};
constexpr PanelItemRecord oscRow3[] = {
    {.kind = Kind::imgSelect, .label = "Sub Wave", .path = {osc, wave, sub}, .w = waveW, .h = waveH},
    {.label = "Sub Lvl", .path = {osc, sub, level}},
    {.label = "Noise", .path = {osc, noise, level}},
};
// The path [pitch, env] holds a value of its own, the amount, and is also the parent of [pitch,
// env, mode]. The filter's [filter, env] is built the same way.
constexpr PanelItemRecord oscRow4[] = {
    {.label = "LFO Amt", .path = {pitch, lfo}},
    {.label = "Env Amt", .path = {pitch, env}},
    {.kind = Kind::switsch, .label = "Env Mode", .path = {pitch, env, mode}},
    {.label = "Aftertouch", .path = {pitch, aftertouch}},
};

constexpr PanelItemRecord filterRow1[] = {{.kind = Kind::switsch, .label = "HPF", .path = {hi, cutoff}}, {.label = "Key Trk", .path = {filter, keyTrk}}};
// Cutoff and resonance lie at the top of the path tree, not under [filter] as the key tracking,
// envelope, LFO and aftertouch amounts do.
constexpr PanelItemRecord filterRow2[] = {{.label = "Filter Cutoff", .path = {cutoff}}, {.label = "Reson", .path = {reson}}};
constexpr PanelItemRecord filterRow3[] = {{.kind = Kind::switsch, .label = "Env Mode", .path = {filter, env, mode}},
                                          {.label = "Env Amt", .path = {filter, env}}};
constexpr PanelItemRecord filterRow4[] = {{.label = "LFO Amt", .path = {filter, lfo}}, {.label = "Aftertouch", .path = {filter, aftertouch}}};

// The amplifier, LFO and chorus tables hold one item each, so every control gets its own row and
// the panels stay one control wide.
constexpr PanelItemRecord ampLevel[] = {{.label = "Amp Level", .path = {amp, level}}};
constexpr PanelItemRecord ampMode[] = {{.kind = Kind::switsch, .label = "Env Mode", .path = {amp, env, mode}}};
constexpr PanelItemRecord ampAftertouch[] = {{.label = "Aftertouch", .path = {amp, aftertouch}}};

constexpr PanelItemRecord lfoRate[] = {{.label = "LFO Rate", .path = {lfo, rate}}};
constexpr PanelItemRecord lfoDelay[] = {{.label = "Delay", .path = {lfo, delay}}};

constexpr PanelItemRecord chorusOn[] = {{.kind = Kind::checkbox, .label = "Chorus", .path = {chorus}}};
constexpr PanelItemRecord chorusRate[] = {{.label = "Rate", .path = {chorus, rate}}};

// Under the envelope page's prefix [env].
constexpr PanelItemRecord envTimes[] = {
    {.label = "T1", .path = {sp::time, i(0)}},
    {.label = "T2", .path = {sp::time, i(1)}},
    {.label = "T3", .path = {sp::time, i(2)}},
    {.label = "T4", .path = {sp::time, i(3)}},
};
// There are three levels for four times because the last time always falls to zero. Key tracking
// fills the fourth place.
constexpr PanelItemRecord envLevels[] = {
    {.label = "L1", .path = {level, i(0)}},
    {.label = "L2", .path = {level, i(1)}},
    {.label = "L3", .path = {level, i(2)}},
    {.label = "Key Trk", .path = {keyTrk}},
};

std::vector<Item> row(std::span<const PanelItemRecord> records) { return PanelItemRecord::items(records); }

// The id is the name by which a page's constraints refer to the panel, so renaming one means
// changing both places.
Builder panel(const std::string& id, std::optional<int> color, std::vector<std::vector<Item>> rows) {
  return Builder::panel(id, {}, color, false, rows);
}

const Item& envDisplay() {
  static const Item item = [] {
    std::vector<DisplayMap> maps;
    // The keys given here are the ones alphaJunoEnvPath looks up, without the [env] prefix. That
    // function works in fractions, so a raw 127 has to arrive as 1.
    for (int n = 0; n < 4; ++n) maps.push_back(DisplayMap::unit({sp::time, i(n)}, std::nullopt, 127));
    for (int n = 0; n < 3; ++n) maps.push_back(DisplayMap::unit({level, i(n)}, std::nullopt, 127));
    return Item::display(PatchControllerDisplay::env(&alphaJunoEnvPath), std::nullopt, std::move(maps), SynthPath{env});
  }();
  return item;
}

Effect waveEffect() {
  return Effect::patchChange(std::vector<SynthPath>{{osc, wave, pulse}, {osc, wave, saw}},
                             Effect::TreeFn([](const SynthPathInts& values) -> AttrChanges {
                               const auto pulseWave = values[SynthPath{osc, wave, pulse}];
                               const auto sawWave = values[SynthPath{osc, wave, saw}];
                               // This tests for a missing value, not for wave 0, which is a valid
                               // choice. Until both waves are known the knobs are left as they
                               // are.
                               if (!pulseWave || !sawWave) return {};
                               // One modulated wave is enough to keep both knobs: pulse 3 with saw
                               // 0 shows them, pulse 1 with saw 2 hides them.
                               const bool hide = *pulseWave != pwmWave && *sawWave != pwmWave;
                               // The change is returned for false as well as true, which is what
                               // brings the knobs back when a wave returns to 3.
                               return {AttrChange::hideItem(hide, {osc, pw, depth}), AttrChange::hideItem(hide, {osc, pw, rate})};
                             }));
}

}  // namespace
}  // namespace AlphaJunoPage

// Turns four times and three levels, as fractions from 0 to 1, into an outline that starts and
// ends at level 0. Each x builds on the one before, so a longer early time pushes the later points
// to the right.
std::vector<zv::PatchControllerDisplay::PathCommand> alphaJunoEnvPath(const zv::DisplayValues& values) {
  using namespace AlphaJunoPage;
  // A missing value counts as 0: a missing time gives its segment no width, a missing level puts
  // its point on the base line.
  auto at = [&values](const SynthPath& path) {
    const auto found = values.find(path);
    return found == values.end() ? 0.0 : found->second;
  };
  const double t1 = at({sp::time, i(0)}), t2 = at({sp::time, i(1)}), t3 = at({sp::time, i(2)}), t4 = at({sp::time, i(3)});
  const double l1 = at({level, i(0)}), l2 = at({level, i(1)}), l3 = at({level, i(2)});
  // With times 1, 0.5, 0.5 and 1 the points fall at x = 0.2, 0.3, 0.4, 0.6 and 0.8.
  const double x1 = t1 * envStep;
  const double x2 = x1 + t2 * envStep;
  const double x3 = x2 + t3 * envStep;
  // The sustain has no time of its own, so it takes a full step whatever the values are. With all
  // four times at 1 the five steps end at exactly 1, the full width; a larger envStep would run
  // past it.
  const double x4 = x3 + envStep;
  const double x5 = x4 + t4 * envStep;
  // In both curves the control points lie at the target level, so the line changes quickly at
  // first and then flattens out, as a decay does. The final one drops straight down from the
  // sustain before it levels off at 0.
  return {
      PathCommand::move({0, 0}),
      PathCommand::addLine({x1, l1}),
      PathCommand::addLine({x2, l2}),
      PathCommand::addCurve({x3, l3}, {(x2 + x3) / 2, l3}, {x3, l3}),
      PathCommand::addLine({x4, l3}),
      PathCommand::addCurve({x5, 0}, {x4, 0}, {x5, 0}),
  };
}

// The prefix puts every path of this page under [env], which is why its tables leave that part
// out. The id "env" names the display panel here, while on the tone page it names this whole page.
const zv::PatchController& alphaJunoEnvController() {
  using namespace AlphaJunoPage;
  static const PatchController page = PatchController::patch(
      PatchControllerPrefix::fixed({env}), 2, std::nullopt,
      {panel("env", std::nullopt, {{envDisplay()}}), panel("knobs", std::nullopt, {row(envTimes), row(envLevels)})}, {},
      {Constraint::simpleGrid({{{"env", 4}, {"knobs", 4}}})});
  return page;
}

const zv::PatchController& alphaJunoToneController() {
  using namespace AlphaJunoPage;
  // The constraints refer to the ids above. The top row shares its width 4:2:1:1 and leaves out
  // the chorus, which sits under the LFO in the last column. That is why the bottom edges are
  // matched on the chorus and not on the LFO: the two together are as tall as the oscillator
  // panel. The envelope runs the full width below, half as high as the oscillator.
  static const PatchController page = PatchController::patch(
      std::nullopt, std::nullopt, std::nullopt,
      {
          Builder::child(alphaJunoEnvController(), "env", 2, false),
          panel("osc", 1, {row(oscRow1), row(oscRow2), row(oscRow3), row(oscRow4)}),
          panel("filter", 3, {row(filterRow1), row(filterRow2), row(filterRow3), row(filterRow4)}),
          panel("amp", 1, {row(ampLevel), row(ampMode), row(ampAftertouch)}),
          panel("lfo", 1, {row(lfoRate), row(lfoDelay)}),
          panel("chorus", 1, {row(chorusOn), row(chorusRate)}),
      },
      {waveEffect()},
      {
          Constraint::row({{"osc", 4}, {"filter", 2}, {"amp", 1}, {"lfo", 1}}, {Opt::alignAllTop}),
          Constraint::row({{"env", 1}}, {Opt::alignAllTop, Opt::alignAllBottom}),
          Constraint::col({{"osc", 4}, {"env", 2}}, {Opt::alignAllLeading}),
          Constraint::colPart({{"lfo", 2}, {"chorus", 2}}, {Opt::alignAllLeading, Opt::alignAllTrailing}),
          Constraint::eq({"osc", "filter", "amp", "chorus"}, Constraint::Attribute::bottom),
      });
  return page;
}

}  // namespace Velkor
