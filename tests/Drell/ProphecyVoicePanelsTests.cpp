// The Prophecy voice page's envelope, performance and LFO panels, by running their effects on
// page states as the page interpreter would.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Drell/Prophecy/Prophecy.h"
#include "Drell/Prophecy/ProphecyPages.h"
#include "Drell/ProphecyPageWalk.h"
#include "Omberly/PageEffectsFixture.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"

// Names of this file stay its own where test files are compiled together.
namespace ProphecyVoicePanelsTests {

using namespace zv;
using namespace zv::sp;
using namespace PageEffects;
namespace Voice = Drell::Prophecy::Voice;

namespace {

const std::vector<SynthPath>& levelKnobs() {
  static const std::vector<SynthPath> paths{{start, level}, {attack, level}, {decay, level}, {sustain, level}, {release, level}};
  return paths;
}

/// Every item the envelope index change shows or hides, with whether it ends hidden.
std::map<std::string, bool> hiddenItems(const PatchControllerAttrChanges& changes) {
  std::map<std::string, bool> out;
  for (const auto& c : changes) {
    if (const auto* d = c.get<PatchControllerAttrChange::DimItem>()) {
      EXPECT_EQ(d->dimAlpha, 0.0) << "hidden, not dimmed";
      out[keyOf(d->path)] = d->dim;
    }
  }
  return out;
}

PatchControllerAttrChanges envIndexChanges(int t) {
  for (const auto& e : fields(Voice::envController()).effects) {
    if (const auto* c = e.get<PatchControllerEffect::IndexChange>()) return c->fn(t);
  }
  return {};
}

/// A page state of the voice with its parameters, the envelope on show at `prefix`.
PatchControllerState voiceState(const SynthPath& prefix) {
  return PatchControllerState(PatchControllerState::Event::initialize(), prefix, Voice::patchTruss()->parms, {}, {}, {});
}

}  // namespace

TEST(ProphecyVoicePanels, EnvelopeSwitcherNamesPrefixesRangesAndHiddenKnobs) {
  const std::vector<SynthPath> pitchHidden{{key, decay},     {key, slop},   {velo, decay},  {velo, slop},  {velo, release},
                                           {sustain, level}, {key, attack}, {key, release}, {velo, attack}};
  struct Case {
    int t;
    SynthPath prefix;
    std::string name;
    std::string levels;
  };
  const std::string bipolar = "span -99...99+0";
  const Case cases[] = {
      {0, {env, i(0)}, "Env 1", bipolar},     {1, {env, i(1)}, "Env 2", bipolar},         {2, {env, i(2)}, "Env 3", bipolar},
      {3, {env, i(3)}, "Env 4", bipolar},     {4, {amp, env}, "Amp EG", "span 0...99+0"}, {5, {pitch, env}, "Pitch EG", bipolar},
      {6, {pitch, env}, "Pitch EG", bipolar},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.t);
    EXPECT_EQ(fields(Voice::envController()).prefix->path(c.t), c.prefix);
    const auto changes = envIndexChanges(c.t);
    const Strings text = zv::testing::describeAll(changes);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.front(), "setCtrlLabel(" + keyOf({env}) + ", " + c.name + ")");
    for (const auto& knob : levelKnobs()) EXPECT_TRUE(contains(text, "configCtrl(" + keyOf(knob) + ", " + c.levels + ")")) << keyOf(knob);

    // Every item is named each time, so switching back shows what another envelope hid.
    std::map<std::string, bool> expected{{keyOf({env}), false}, {keyOf({release, level}), c.t == 4}};
    for (const auto& p : pitchHidden) expected[keyOf(p)] = false;
    if (c.t >= 5) {
      expected[keyOf({env})] = true;
      for (const auto& p : pitchHidden) expected[keyOf(p)] = true;
    }
    EXPECT_EQ(hiddenItems(changes), expected);
    EXPECT_EQ(contains(text, "setValue(" + keyOf({env}) + ", 0, " + keyOf({level, i(3)}) + ")"), c.t == 4);
  }
}

TEST(ProphecyVoicePanels, EnvelopeMenuAndDrawing) {
  const auto& m = menu(Voice::envController(), "ProphecyEnv");
  EXPECT_EQ(m.pasteboardType(), "com.mrkwl.ProphecyEnv");
  EXPECT_EQ(m.path, SynthPath{env});
  const std::vector<SynthPath> paths{{start, level},     {attack, level},   {decay, level},      {sustain, level},   {release, level},
                                     {attack, sp::time}, {decay, sp::time}, {sustain, sp::time}, {release, sp::time}};
  EXPECT_EQ(m.pathsFn(4), paths);
  EXPECT_EQ(m.init(4), (std::vector<int>{99, 99, 99, 99, 0, 20, 20, 20, 20}));
  EXPECT_FALSE(m.rand);

  // Each parameter is drawn at its key as a share of 99.
  const auto* display = Voice::envDisplay().get<PatchControllerPanelItem::DisplayItem>();
  ASSERT_TRUE(display);
  EXPECT_EQ(display->label, "?");
  EXPECT_EQ(display->id, SynthPath{env});
  const std::vector<SynthPath> keys{{start, level},   {level, i(0)},    {level, i(1)},    {level, i(2)},   {level, i(3)},
                                    {sp::time, i(0)}, {sp::time, i(1)}, {sp::time, i(2)}, {sp::time, i(3)}};
  ASSERT_EQ(display->maps.size(), 9u);
  for (std::size_t k = 0; k < 9; ++k) {
    const auto* src = display->maps[k].get<PatchControllerDisplayMap::Src>();
    ASSERT_TRUE(src);
    EXPECT_EQ(src->path, paths[k]);
    EXPECT_EQ(src->dest, keys[k]);
    EXPECT_DOUBLE_EQ(src->fn(99), 1.0);
    EXPECT_DOUBLE_EQ(src->fn(49.5), 0.5);
  }
  // The levels are signed: the drawing is moved about the middle, so a level of 0 is no line
  // along the bottom edge and -99 stays inside.
  const auto commands = display->display.commands({});
  ASSERT_FALSE(commands.empty());
  EXPECT_TRUE(commands.back().get<PatchControllerDisplay::PathCommand::Apply>()) << "drawn about the middle";

  // EG1's negative levels pasted on the amp EG stop at its floor, and what the amp EG lacks is
  // left alone; on another bipolar envelope they stay as copied.
  const SynthPathInts pasted{{{start, level}, -50}, {{attack, level}, 99}, {{release, level}, -20}, {{attack, sp::time}, 120}};
  const auto written = [&](const SynthPath& prefix) {
    return zv::testing::describe(PatchChange::paramsChange(m.pasted(pasted, voiceState(prefix), {})));
  };
  EXPECT_EQ(written({amp, env}), zv::testing::describe(PatchChange::paramsChange(
                                     SynthPathInts{{{start, level}, 0}, {{attack, level}, 99}, {{attack, sp::time}, 99}})));
  EXPECT_EQ(written({env, i(1)}), zv::testing::describe(PatchChange::paramsChange(SynthPathInts{
                                      {{start, level}, -50}, {{attack, level}, 99}, {{release, level}, -20}, {{attack, sp::time}, 99}})));
}

TEST(ProphecyVoicePanels, PerformanceSetsKnobsAndLfos) {
  const auto& setPage = Voice::perfController();
  const auto& knobPage = Voice::perfKnobController();
  EXPECT_EQ(onIndex(setPage, 2), (Strings{"setCtrlLabel(" + keyOf({on}) + ", Perf 3)"}));
  EXPECT_EQ(onIndex(knobPage, 4), (Strings{"setCtrlLabel(" + keyOf({param}) + ", Knob 5)"}));
  EXPECT_EQ(builderIds(setPage), (Strings{"on", "k*5"}));
  const auto inSet3 = ProphecyPageWalk::controls(setPage, {}, std::vector<int>{2});
  EXPECT_EQ(ProphecyPageWalk::at(inSet3, {perf, i(2), knob, i(4), param}), (Strings{"select Knob"}));
  EXPECT_EQ(ProphecyPageWalk::at(inSet3, {perf, i(2), knob, i(4), curve}), (Strings{"switch Curve"}));
  EXPECT_EQ(ProphecyPageWalk::at(inSet3, {perf, i(2), on}), (Strings{"checkbox Perf"}));

  // A set switched off dims itself, its knobs with it; a knob on "Off" dims that knob alone.
  const SynthPath set3{perf, i(2)}, knob5{perf, i(2), knob, i(4)};
  EXPECT_EQ(onStateText(setPage, replaced({{set3 + SynthPath{on}, 0}}, set3, 2)), (Strings{"dimPanel(true, -, -)"}));
  EXPECT_EQ(onStateText(setPage, replaced({{set3 + SynthPath{on}, 1}}, set3, 2)), (Strings{"dimPanel(false, -, -)"}));
  EXPECT_EQ(onStateText(knobPage, replaced({{knob5 + SynthPath{param}, 0}}, knob5, 4)), (Strings{"dimPanel(true, -, -)"}));
  EXPECT_EQ(onStateText(knobPage, replaced({{knob5 + SynthPath{param}, 17}}, knob5, 4)), (Strings{"dimPanel(false, -, -)"}));

  const auto& lfos = Voice::lfoController();
  EXPECT_EQ(fields(lfos).prefix->path(2), (SynthPath{lfo, i(2)}));
  EXPECT_EQ(onIndex(lfos, 2), (Strings{"setCtrlLabel(" + keyOf({wave}) + ", LFO 3)"}));
  const auto lfo3 = ProphecyPageWalk::controls(lfos, {}, std::vector<int>{2});
  EXPECT_EQ(ProphecyPageWalk::at(lfo3, {lfo, i(2), freq, key, trk}), (Strings{"knob ←Key Trk"}));
  EXPECT_EQ(ProphecyPageWalk::at(lfo3, {lfo, i(2), amp, mod, depth}), (Strings{"knob ←Int"}));
}

}  // namespace ProphecyVoicePanelsTests
