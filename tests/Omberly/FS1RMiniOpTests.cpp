// The FS1R operator box of the algorithm graph as a value: what it holds, how its envelopes
// are fed, its frequency label, its click and its "Op" menu.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "Fixtures/DecimalCommaLocale.h"
#include "Fixtures/SeededRandom.h"
#include "Omberly/FS1R/FS1R.h"
#include "Omberly/FS1R/FS1RPages.h"
#include "PageEffectsFixture.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Vocabulary/Random.h"

// Names of this file stay its own where test files are compiled together.
namespace FS1RMiniOpTests {

using namespace zv;
using namespace zv::sp;
namespace FS1R = Omberly::FS1R;
using namespace PageEffects;
using Item = PatchControllerPanelItem;
using Effect = PatchControllerEffect;
using State = PatchControllerState;

namespace {

// The arguments stand for mode, form, coarse, fine and detune, in that order, and the fields of
// Case below follow it. The paths carry no operator prefix, so a caller that goes through the page
// has to add one.
SynthPathInts watched(int m, int f, int c, int t, int d) {
  return {{{voiced, osc, mode}, m}, {{voiced, spectral, form}, f}, {{voiced, coarse}, c}, {{voiced, fine}, t}, {{voiced, detune}, d}};
}

// Folds the result into one string so that a test can compare it directly. Any count other than
// one change becomes text such as "<0 changes>", which matches no expected label and shows the
// count in the failure message.
std::string label(const SynthPathInts& values) {
  const auto out = zv::testing::describeAll(FS1R::opFrequencyLabel(values));
  return out.size() == 1 ? out[0] : "<" + std::to_string(out.size()) + " changes>";
}

// The target is the key of the panel item, {osc, mode}, without the voiced step that the parameter
// path of the same name has.
std::string labelled(const std::string& text) { return "setCtrlLabel(" + keyOf({osc, mode}) + ", " + text + ")"; }

// Plays the part of the page for one envelope: raw parameter values go through the item's maps
// into display values, the display turns those into path commands, and the end point of each line
// is returned in drawing order.
std::vector<DisplayPoint> drawn(const Item& item, const SynthPathInts& values) {
  using Cmd = PatchControllerDisplay::PathCommand;
  const auto& d = *item.get<Item::DisplayItem>();
  DisplayValues fed;
  for (const auto& m : d.maps) {
    const auto* src = m.get<PatchControllerDisplayMap::Src>();
    // A source path without a value feeds nothing, so the display sees a missing key rather than a
    // zero.
    if (const auto v = values[src->path]) fed[m.displayKey()] = m.map(*v);
  }
  std::vector<DisplayPoint> points;
  for (const auto& c : d.display.commands(fed)) {
    if (const auto* l = c.get<Cmd::AddLine>()) points.push_back(l->to);
    // This failure is not fatal: the points are still collected and returned, and the calling test
    // goes on.
    EXPECT_EQ(c.get<Cmd::Apply>(), nullptr) << "not bipolar: no transform";
  }
  return points;
}

}  // namespace

TEST(FS1RMiniOp, Structure) {
  const auto& page = FS1R::miniOpController();
  const auto& f = fields(page);
  ASSERT_TRUE(f.prefix);
  ASSERT_NE(f.prefix->get<PatchControllerPrefix::Index>(), nullptr);
  // The prefix is computed from the index, so one page description serves every operator; index 4
  // gives {op, 4}.
  EXPECT_EQ(f.prefix->path(4), (SynthPath{op, i(4)}));

  ASSERT_EQ(f.builders.size(), 1u);
  const auto* items = f.builders[0].get<PatchControllerBuilder::Items>();
  ASSERT_NE(items, nullptr);
  EXPECT_FALSE(items->color);
  Strings layoutIds, ids;
  for (const auto& [item, layoutId] : items->items) {
    layoutIds.push_back(layoutId);
    ids.push_back(zv::testing::describe(item.id()));
  }
  EXPECT_EQ(layoutIds, (Strings{"env", "nenv", "op", "freq"}));
  EXPECT_EQ(ids, (Strings{keyOf({voiced, amp, env}), keyOf({unvoiced, amp, env}), keyOf({op}), keyOf({osc, mode})}));
  const auto* number = items->items[2].first.get<Item::Basic>();
  const auto* numberLabel = number->control.get<PatchControllerControl::Label>();
  // The "?" here and the "x" below are what the description itself holds. The number is written
  // over when an index arrives, the frequency when the watched values change.
  EXPECT_EQ(number->label, "?");
  EXPECT_EQ(numberLabel->align, ZVTextAlignment::leading);
  EXPECT_EQ(numberLabel->size, 11);
  EXPECT_TRUE(numberLabel->bold);
  const auto* freqLabel = items->items[3].first.get<Item::Basic>();
  EXPECT_EQ(freqLabel->label, "x");
  EXPECT_EQ(freqLabel->control.get<PatchControllerControl::Label>()->align, ZVTextAlignment::trailing);
  EXPECT_FALSE(freqLabel->control.get<PatchControllerControl::Label>()->bold);

  // Four effects in this order; the index relabelling comes with the index page.
  Strings kinds;
  for (const auto& e : f.effects) {
    if (e.get<Effect::Change>()) kinds.push_back("change");
    if (e.get<Effect::Setup>()) kinds.push_back("setup");
    if (e.get<Effect::Click>()) kinds.push_back("click");
    if (e.get<Effect::EditMenu>()) kinds.push_back("menu");
  }
  EXPECT_EQ(kinds, (Strings{"change", "setup", "click", "menu"}));
  EXPECT_EQ(onSetup(page), (Strings{"colorItem(" + keyOf({voiced, amp, env}) + ", 2, false)", "colorItem(" + keyOf({unvoiced, amp, env}) + ", 3, true)",
                                    "colorItem(" + keyOf({op}) + ", 1, false)", "colorItem(" + keyOf({osc, mode}) + ", 1, false)"}));
  // The operator number shown is the index plus one, so index 4 reads 5 and index 0 reads 1.
  EXPECT_EQ(onIndex(page, 4), Strings{"setCtrlLabel(" + keyOf({op}) + ", 5)"});
  EXPECT_EQ(onIndex(page, 0), Strings{"setCtrlLabel(" + keyOf({op}) + ", 1)"});

  ASSERT_EQ(f.layout.size(), 5u);
  const auto* fixed = f.layout[2].get<PatchControllerConstraint::ColFixed>();
  ASSERT_NE(fixed, nullptr);
  EXPECT_EQ(fixed->keys, (Strings{"op", "env"}));
  EXPECT_EQ(fixed->fixed, "op");
  EXPECT_EQ(fixed->height, 11);
  EXPECT_EQ(fixed->spacing, 2);
  // Both envelopes are put in a column with "op", one by the constraint at position 2 and one by
  // this one, so the voiced and unvoiced displays hang from the same label.
  EXPECT_EQ(f.layout[4].get<PatchControllerConstraint::ColFixed>()->keys, (Strings{"op", "nenv"}));
  EXPECT_EQ(f.layout[0].get<PatchControllerConstraint::Row>()->items,
            (std::vector<LayoutKeyWeight>{{"op", 1}, {"freq", 4}}));
}

TEST(FS1RMiniOp, EnvelopeDisplays) {
  // Both halves must have the same map table and the same drawing; just the leading path step
  // differs.
  for (auto half : {voiced, unvoiced}) {
    const SynthPath under{half, amp, env};
    const Item item = FS1R::miniOpEnvDisplay(half);
    const auto& d = *item.get<Item::DisplayItem>();
    EXPECT_EQ(d.id, under);
    EXPECT_FALSE(d.label);
    ASSERT_EQ(d.maps.size(), 11u);
    // Left is the source path below the half's envelope, right the display key. Hold takes display
    // time 0, so stored times 0 to 3 move up to 1 to 4, and levels move up likewise. Stored level
    // 3 is used twice, as the last level and as level 0, so the envelope starts from where it
    // ends.
    const std::vector<std::pair<SynthPath, SynthPath>> want{
        {{level}, {gain}},
        {{hold}, {sp::time, i(0)}},
        {{sp::time, i(0)}, {sp::time, i(1)}},
        {{level, i(0)}, {level, i(1)}},
        {{sp::time, i(1)}, {sp::time, i(2)}},
        {{level, i(1)}, {level, i(2)}},
        {{sp::time, i(2)}, {sp::time, i(3)}},
        {{level, i(2)}, {level, i(3)}},
        {{sp::time, i(3)}, {sp::time, i(4)}},
        {{level, i(3)}, {level, i(4)}},
        {{level, i(3)}, {level, i(0)}},
    };
    for (std::size_t k = 0; k < want.size(); ++k) {
      EXPECT_EQ(d.maps[k].get<PatchControllerDisplayMap::Src>()->path, under + want[k].first) << k;
      EXPECT_EQ(d.maps[k].displayKey(), want[k].second) << k;
      // The raw range tops out at 99, which has to land on 1.0 for gain, times and levels alike.
      EXPECT_DOUBLE_EQ(d.maps[k].map(99), 1.0) << k;
    }

    // Five points with a hold after the fourth, levels 0-1 at the output level's scale.
    SynthPathInts values;
    for (int k = 0; k < 4; ++k) {
      values.set(under + SynthPath{sp::time, i(k)}, 99);
      values.set(under + SynthPath{level, i(k)}, 99);
    }
    values.set(under + SynthPath{hold}, 99);
    values.set(under + SynthPath{level}, 99);
    // Must come after the loop, which has just set this level to 99. With zero here the start and
    // the end of the curve lie on the floor while the other levels stay at the top.
    values.set(under + SynthPath{level, i(3)}, 0);
    const auto points = drawn(item, values);
    ASSERT_EQ(points.size(), 9u);
    // Hold and the four times are all at 99 and take equal widths; with the hold after the fourth
    // point that makes six steps of 1/6. The list has eight entries for nine points, so the x of
    // the last point is not compared.
    const std::vector<double> x{0, 1.0 / 6, 2.0 / 6, 3.0 / 6, 4.0 / 6, 5.0 / 6, 1.0, 1.0};
    for (std::size_t k = 0; k < x.size(); ++k) EXPECT_NEAR(points[k].x, x[k], 1e-9) << k;
    // Point 2 ends the first timed segment at level 1: 99 / 99 times a gain of 1 gives 1.0.
    EXPECT_NEAR(points[2].y, 1.0, 1e-9);
    EXPECT_NEAR(points[6].y, 0.0, 1e-9) << "falls to level 4";
  }
}

TEST(FS1RMiniOp, FrequencyLabel) {
  struct Case {
    int m, f, c, t, d;
    const char* text;
  };
  // As a ratio, coarse 0 counts as 0.5 and fine adds hundredths: 2 * (1 + 50/100) = 3.000. Detune
  // is centred on 15, so 20 reads +5, 12 reads -3 and 15 adds nothing. Mode 1, or form 7 in mode
  // 0, gives Hz without detune. Each coarse step is an octave, 7044 at 20 and 14088 at 21, and
  // fine 64 multiplies by 2^(64/128), giving 19923. Coarse 0 is a case of its own and reads 0.000.
  for (const auto& c : {Case{0, 0, 1, 0, 15, "x 1.000"}, Case{0, 0, 0, 0, 15, "x 0.500"}, Case{0, 2, 2, 50, 20, "x 3.000+5"},
                        Case{0, 2, 2, 50, 12, "x 3.000-3"}, Case{0, 7, 21, 0, 15, "14088 Hz"}, Case{1, 0, 21, 0, 20, "14088 Hz"},
                        Case{1, 0, 10, 0, 15, "6.879 Hz"}, Case{1, 0, 0, 0, 15, "0.000 Hz"}, Case{1, 0, 22, 0, 15, "14088 Hz"},
                        Case{1, 0, 22, 64, 15, "19923 Hz"}, Case{1, 0, 20, 0, 15, "7044 Hz"}}) {
    EXPECT_EQ(label(watched(c.m, c.f, c.c, c.t, c.d)), labelled(c.text)) << c.text;
  }
  // Fine is nonzero here to show that the limit applies to coarse alone and fine still raises the
  // result.
  EXPECT_EQ(label(watched(1, 0, 22, 64, 15)), label(watched(1, 0, 21, 64, 15))) << "coarse above 21 acts as 21";
  // A change that lacks one of the five values leaves the label alone.
  for (const SynthPath& missing : std::vector<SynthPath>{{voiced, osc, mode}, {voiced, detune}, {voiced, fine}}) {
    SynthPathInts values = watched(0, 0, 1, 0, 15);
    SynthPathInts without;
    for (const auto& [p, v] : values) {
      if (p != missing) without.set(p, v);
    }
    EXPECT_TRUE(FS1R::opFrequencyLabel(without).empty()) << keyOf(missing);
  }
  // Through the page, under operator 3's prefix.
  SynthPathInts full;
  // The helper's paths are relative, so each gets the operator prefix first; index 2 is operator
  // 3. The page must strip that prefix again before the label function can find its five values.
  for (const auto& [p, v] : watched(0, 2, 2, 50, 20)) full.set(SynthPath{op, i(2)} + p, v);
  EXPECT_TRUE(contains(onStateText(FS1R::miniOpController(), replaced(full, SynthPath{op, i(2)}, 2)), labelled("x 3.000+5")));
}

TEST(FS1RMiniOp, LabelIgnoresTheProcessLocale) {
  // Has to live to the end of the test, since the labels below are formatted while it is in force.
  zv::testing::DecimalCommaLocale locale;
  char probe[16];
  std::snprintf(probe, sizeof probe, "%.1f", 1.5);
  // snprintf follows the C locale, so "1,5" proves that the comma is active. Without it the checks
  // below would pass whatever the formatting does, hence a skip instead of a pass.
  if (std::string(probe) != "1,5") GTEST_SKIP() << "no decimal-comma locale (localedef " << locale.localedefResult() << ")";
  EXPECT_EQ(label(watched(0, 2, 2, 50, 20)), labelled("x 3.000+5"));
  EXPECT_EQ(label(watched(1, 0, 10, 0, 15)), labelled("6.879 Hz"));
}

TEST(FS1RMiniOp, ClickNamesTheOperator) {
  const Effect::Click* click = nullptr;
  for (const auto& e : fields(FS1R::miniOpController()).effects) {
    if (const auto* c = e.get<Effect::Click>()) click = c;
  }
  ASSERT_NE(click, nullptr);
  EXPECT_FALSE(click->path);
  // The operator's prefix and index 5 both go into the state, so the event can be checked for
  // carrying each of them.
  const State state = replaced({{{op, i(5), voiced, coarse}, 3}}, SynthPath{op, i(5)}, 5);
  const PatchControllerControls controls{{{osc, mode}, 1}};
  const auto changes = click->fn(state, controls);
  ASSERT_EQ(changes.size(), 1u);
  const auto* event = changes[0].get<PatchControllerAttrChange::Event>();
  ASSERT_NE(event, nullptr);
  // The event path names no operator. The receiver learns which one was clicked from the index in
  // the attached state, and reads values relative to its prefix.
  EXPECT_EQ(event->path, SynthPath{op});
  ASSERT_TRUE(event->state);
  EXPECT_EQ(event->state->index, 5);
  EXPECT_EQ(event->state->prefixedValue({voiced, coarse}), 3);
  EXPECT_EQ(event->controls, controls);
}

TEST(FS1RMiniOp, OpMenuCoversTheWholeOperator) {
  const auto& m = menu(FS1R::miniOpController(), "Op");
  EXPECT_FALSE(m.path);
  const auto paths = m.pathsFn(0);
  std::vector<SynthPath> want;
  for (const auto& parm : FS1R::voiceParms()) {
    // Dropping the first two steps, op and the index, leaves paths that fit any operator. The
    // order of voiceParms is kept, and the comparison below depends on it.
    if (parm.path.starts({op, i(0)})) want.push_back(parm.path.subpath(2));
  }
  EXPECT_EQ(paths, want);
  EXPECT_EQ(paths.size(), 72u) << "39 voiced, 31 unvoiced and the two Fseq switches";
  EXPECT_EQ(FS1R::operatorPaths(), want);
  // Operator 2 is checked against the list taken from operator 1, since the menu applies that one
  // list to whichever operator is open.
  for (const auto& parm : FS1R::voiceParms()) {
    if (parm.path.starts({op, i(1)})) {
      EXPECT_TRUE(std::count(paths.begin(), paths.end(), parm.path.subpath(2))) << keyOf(parm.path);
    }
  }

  const auto init = FS1R::voiceTruss()->allInitValues();
  const auto menuInit = m.init(0);
  ASSERT_EQ(menuInit.size(), paths.size());
  // Menu values are a plain list matched to the paths by position, and a path without an initial
  // value counts as 0.
  for (std::size_t k = 0; k < paths.size(); ++k) EXPECT_EQ(menuInit[k], (init[SynthPath{op, i(0)} + paths[k]].value_or(0))) << keyOf(paths[k]);
  // A known nonzero value, so the comparison above cannot have passed on zeros alone.
  EXPECT_EQ(menuInit[static_cast<std::size_t>(std::find(paths.begin(), paths.end(), SynthPath{voiced, amp, env, level}) - paths.begin())], 99);

  // One randomised voice, read at operator 1.
  SynthPathInts voice;
  {
    // Both blocks start from seed 11 and each ends its source before the next begins. The results
    // agree only if the menu draws random numbers in the same order as a whole voice does; drawing
    // for one operator alone could shift the sequence.
    ScopedRandomSource seeded(zv::testing::seeded(11));
    voice = FS1R::voiceTruss()->randomize();
  }
  std::vector<int> menuRandom;
  {
    ScopedRandomSource seeded(zv::testing::seeded(11));
    menuRandom = m.rand(0);
  }
  ASSERT_EQ(menuRandom.size(), paths.size());
  for (std::size_t k = 0; k < paths.size(); ++k) EXPECT_EQ(menuRandom[k], (voice[SynthPath{op, i(0)} + paths[k]].value_or(0))) << keyOf(paths[k]);
}

}  // namespace FS1RMiniOpTests
