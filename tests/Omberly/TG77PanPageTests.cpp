/*
 * Checks the pan page as data, without drawing it: its builders and layout, the hold time control,
 * the envelope display and the copy menu. Helpers find the pan panel and its envelope item by
 * walking the controller's builders, the item by position, so moving a row or item means changing
 * them too. Panel behaviour is compared as text from the shared fixture. The envelope is tested in
 * two halves: stored values go through the display maps, and hand-made display values go through
 * the layer functions.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "Omberly/TG77/TG77Multi.h"
#include "PageEffectsFixture.h"
#include "ZVAPI/Pages/PatchController.h"

// Names of this file stay its own where test files are compiled together.
namespace TG77PanPageTests {

using namespace zv;
using namespace zv::sp;
using namespace Omberly::TG77;
using namespace PageEffects;
using PC = PatchController;
using Display = PatchControllerDisplay;
using PathCommand = Display::PathCommand;

namespace {

// Searches by kind, since the page has more than one builder. A page without child panels ends in
// an exception here, not in a later dereference.
const PatchControllerBuilder::Children& pans() {
  for (const auto& b : fields(Pan::controller()).builders) {
    if (const auto* c = b.get<PatchControllerBuilder::Children>()) return *c;
  }
  throw std::logic_error("no pans");
}

const PC& panel() { return *pans().child; }

const PatchControllerPanelItem::DisplayItem& envItem() {
  const auto* grid = fields(panel()).builders.at(0).get<PatchControllerBuilder::Grid>();
  return *grid->items.at(0).items.at(2).get<PatchControllerPanelItem::DisplayItem>();
}

/// The display values the page's maps make of stored values.
DisplayValues displayValues(const SynthPathInts& stored) {
  DisplayValues out;
  for (const auto& map : envItem().maps) {
    // Maps of another kind have no source path and are passed over. A parameter without a stored
    // value leaves no key behind, so a test can supply just a few.
    const auto* src = std::get_if<PatchControllerDisplayMap::Src>(&map.kind);
    if (!src) continue;
    const auto v = stored[src->path];
    // Without a destination the source path stays the key; the loop point, for one, is filed under
    // sustain.
    if (v) out[src->dest.value_or(src->path)] = src->fn(*v);
  }
  return out;
}

// Keeps the end points of moves and lines in order. Other commands, such as the closing Apply, are
// dropped, so the result can be shorter than the input.
std::vector<DisplayPoint> pointsOf(const std::vector<PathCommand>& commands) {
  std::vector<DisplayPoint> out;
  for (const auto& c : commands) {
    if (const auto* m = c.get<PathCommand::Move>()) out.push_back(m->to);
    if (const auto* l = c.get<PathCommand::AddLine>()) out.push_back(l->to);
  }
  return out;
}

}  // namespace

TEST(TG77PanPage, SwitcherAndPanels) {
  const auto& page = fields(Pan::controller());
  ASSERT_EQ(page.builders.size(), 2u);
  const auto* sw = page.builders[0].get<PatchControllerBuilder::Panel>()->items.at(0).items.at(0).get<PatchControllerPanelItem::Switcher>();
  ASSERT_NE(sw, nullptr);
  EXPECT_EQ(sw->label, "Pan Bank Location");
  ASSERT_EQ(sw->options.size(), 8u);
  EXPECT_EQ(sw->options.front(), "1\u20134");
  EXPECT_EQ(sw->options.back(), "29\u201332");
  EXPECT_EQ(pans().count, 4);
  EXPECT_EQ(pans().childId(3), "pan3");
  // The bank at index 7 starts at 7 * 4 = 28, which the labels below call Pan 29 because they
  // count from 1.
  for (int k = 0; k < 4; ++k) EXPECT_EQ(pans().childIndex(7, k), 28 + k);
  EXPECT_EQ(onIndex(panel(), 28), (Strings{"setCtrlLabel(_env, Pan 29)", "setCtrlLabel(_button, Pan 29)", "setCtrlLabel(_name, Pan 29)"}));
  EXPECT_EQ(onIndex(panel(), 31).back(), "setCtrlLabel(_name, Pan 32)");
  ASSERT_EQ(page.layout.size(), 1u);
  const auto* grid = page.layout[0].get<PatchControllerConstraint::Grid>();
  ASSERT_NE(grid, nullptr);
  ASSERT_EQ(grid->rows.size(), 3u);
  EXPECT_EQ(grid->rows[1].row, (std::vector<LayoutKeyWeight>{{"pan0", 1}, {"pan1", 1}}));
  EXPECT_EQ(grid->rows[2].height, 3);

  const auto rows = rowsOf(builder(panel(), ""));
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0], (Strings{"Source@_src", "Src Depth@_depth", "display", "Loop Pt@_loop_pt"}));
  EXPECT_EQ(rows[1].size(), 7u);
  EXPECT_EQ(rows[1][0], "L0@_level__1");
  EXPECT_EQ(rows[2][0], "Hold Time#_hold_time");
  EXPECT_EQ(rows[2][6], "RR2@_release_rate_1");
  const auto& last = fields(panel()).builders[0].get<PatchControllerBuilder::Grid>()->items[3].items;
  ASSERT_EQ(last.size(), 2u);
  EXPECT_TRUE(last[0].get<PatchControllerPanelItem::Name>());
  EXPECT_EQ(last[0].get<PatchControllerPanelItem::Name>()->path, SynthPath{});
  EXPECT_EQ(last[0].width(), 4);
  EXPECT_EQ(last[1].width(), 3);
}

TEST(TG77PanPage, HoldTimeIsShownCountingUp) {
  // The control shows 63 minus the stored value, and the same subtraction leads back: turning it
  // to 10 stores 53.
  EXPECT_TRUE(contains(onStateText(panel(), replaced(SynthPathInts{{{hold, sp::time}, 0}})), "setValue(_hold_time, 63)"));
  EXPECT_TRUE(contains(onStateText(panel(), replaced(SynthPathInts{{{hold, sp::time}, 63}})), "setValue(_hold_time, 0)"));
  EXPECT_EQ(onControl(panel(), {hold, sp::time}, replaced({}), {{{hold, sp::time}, 10}}), (Strings{"patchChange(params _hold_time=53)"}));
  EXPECT_EQ(onSetup(panel()), (Strings{"configCtrl(_hold_time, span 0...63+0)"}));
}

TEST(TG77PanPage, EnvelopeDrawing) {
  const auto& item = envItem();
  EXPECT_EQ(item.label, "Pan");
  EXPECT_EQ(item.width, 4);
  ASSERT_EQ(item.maps.size(), 15u);
  const auto v = displayValues(SynthPathInts{{{rate, i(0)}, 63},
                                             {{level, i(0)}, 63},
                                             {{level, i(1)}, 0},
                                             {{release, level, i(1)}, 32},
                                             {{level, i(-1)}, 1},
                                             {{hold, sp::time}, 0},
                                             {{loop, pt}, 2}});
  EXPECT_DOUBLE_EQ(v.at({rate, i(0)}), 1.0);
  // Levels are centred on 32 and divided by 31: 63 gives 1, 32 gives 0, and 0 gives -32/31,
  // slightly below -1. The start level stored as 1 gives (1 - 32) / 31 = -1.
  EXPECT_DOUBLE_EQ(v.at({level, i(0)}), 1.0);
  EXPECT_DOUBLE_EQ(v.at({level, i(1)}), -32.0 / 31);
  EXPECT_DOUBLE_EQ(v.at({release, level, i(1)}), 0.0);
  EXPECT_DOUBLE_EQ(v.at({start, level}), -1.0);
  // Hold time is inverted here as well, so a stored 0 becomes 1. The loop point passes through
  // unscaled.
  EXPECT_DOUBLE_EQ(v.at({hold, sp::time}), 1.0);
  EXPECT_DOUBLE_EQ(v.at({sustain}), 2.0);
  EXPECT_FALSE(v.count({level, i(-1)}));

  const auto* flex = item.display.get<Display::Flex>();
  ASSERT_NE(flex, nullptr);
  ASSERT_EQ(flex->layers.size(), 2u);
  EXPECT_EQ(flex->layers[0].key, SynthPath{env});
  EXPECT_EQ(flex->layers[0].lineWidth, 1.0);
  EXPECT_EQ(flex->layers[1].key, SynthPath{sustain});
  EXPECT_EQ(flex->layers[1].lineWidth, 3.0);

  // No values: every point at the start, then to the right end; no sustain marker.
  const auto bare = flex->layers[0].fn({});
  // The outline begins and ends 0.05 outside the range 0 to 1. Missing values count as 0, which
  // stacks the inner points at the origin.
  EXPECT_EQ(pointsOf(bare), (std::vector<DisplayPoint>{{-0.05, -0.05}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {1.0, 0}, {1.05, -0.05}}));
  ASSERT_NE(bare.back().get<PathCommand::Apply>(), nullptr) << "bipolar";
  EXPECT_EQ(flex->layers[1].fn({}).size(), 1u);

  // Loop point 4 (stored 3): a sustain segment of one seventh after point 3, and the marker is it.
  const DisplayValues looped{{{sustain}, 3.0}, {{level, i(3)}, 0.5}, {{rate, i(3)}, 1.0}};
  const auto outline = pointsOf(flex->layers[0].fn(looped));
  const auto marker = pointsOf(flex->layers[1].fn(looped));
  ASSERT_EQ(marker.size(), 2u);
  EXPECT_NEAR(marker[1].x - marker[0].x, 1.0 / 7, 1e-12);
  EXPECT_DOUBLE_EQ(marker[0].y, 0.5);
  EXPECT_DOUBLE_EQ(marker[1].y, 0.5);
  // Point 3 rises from level 0 to 0.5 at rate 1. Its run is the height over the tangent of the
  // rate's angle, in sevenths of the width: the tangent is about 637, so x is about 0.00011. The
  // factor 0.999 holds the angle just short of vertical.
  EXPECT_NEAR(marker[0].x, 0.5 / std::tan(0.999 * std::numbers::pi / 2) / 7, 1e-12);
  ASSERT_GE(outline.size(), 8u);
  EXPECT_DOUBLE_EQ(outline[7].x, marker[1].x);
}

TEST(TG77PanPage, CopyMenu) {
  const auto& m = menu(panel(), "TG77Pan");
  EXPECT_EQ(m.path, SynthPath{button});
  EXPECT_EQ(m.pasteboardType(), "com.mrkwl.TG77Pan");
  const auto paths = m.pathsFn(30);
  EXPECT_EQ(paths, Pan::parms().paths());
  EXPECT_EQ(m.entries(), (Strings{"Copy", "Paste", "Load/Save..."}));
  const auto* popover = m.items.at(0).get<PatchControllerMenuItem::FilePopover>();
  ASSERT_NE(popover, nullptr);
  EXPECT_EQ(popover->path, (SynthPath{pan, oneShot}));

  // The 17 parameters of slot 3 get the distinct values 10 to 26, so paths swapped by the copy
  // would show. Copying reads slot 3, pasting targets slot 30, and the result is keyed by the bare
  // parameter paths.
  SynthPathInts values;
  int k = 0;
  for (const auto& path : Pan::parms().paths()) values.set(SynthPath{i(3)} + path, 10 + k++);
  const auto pasted = copyPaste(m, replaced(values, SynthPath{i(3)}, 3), m, 30);
  EXPECT_EQ(pasted.count(), 17u);
  k = 0;
  for (const auto& path : Pan::parms().paths()) EXPECT_EQ(pasted[path], 10 + k++) << path.stringPath();
}

}  // namespace TG77PanPageTests
