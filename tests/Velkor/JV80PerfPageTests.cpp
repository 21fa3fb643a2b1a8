/*
 * Checks the performance pages and the global pages of the JV-80 and JV-880 by reading their
 * descriptions as data. One group of tests compares layout, setup text and the results of control
 * changes with literals, including how a patch number splits into group and patch. The other walks
 * the pages with editedPaths and compares the collected paths with the parameter lists, to find
 * controls without a parameter and, where a page should be complete, parameters without a control.
 * Part columns take their part from an index, so those walks must pass the part's path as the
 * base.
 */
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "Fixtures/AttrChangeText.h"
#include "Omberly/PageEffectsFixture.h"
#include "Velkor/JV80/JV80.h"
#include "Velkor/JV80/JV80Pages.h"
#include "Velkor/JV80PageFixture.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Pages/PatchControllerState.h"
#include "ZVAPI/Parameters/Parm.h"

// Names of this file stay its own where test files are compiled together.
namespace JV80PerfPageTests {

using namespace zv;
using namespace zv::sp;
using namespace Velkor::JV80;
using namespace PageEffects;
using JV80PageFixture::editedPaths;

namespace {

using Builder = PatchControllerBuilder;
using Item = PatchControllerPanelItem;
using Constraint = PatchControllerConstraint;

// Adds up the items of all rows, whether or not they edit a parameter.
std::size_t itemCount(const Builder& b) {
  std::size_t n = 0;
  for (const auto& row : rowsOf(b)) n += row.size();
  return n;
}

// Works only for a parameter configured by a span; std::get throws for the other kinds, so a
// successful call also proves the kind.
std::map<int, std::string> optionsOf(const PatchControllerConfigParam& p) {
  return std::get<PatchControllerConfigParam::Span>(p.kind).span.options();
}

}  // namespace

TEST(JV80PerfPage, TopPagesAndTheirEightColumnPages) {
  struct Row {
    const PatchController& page;
    std::vector<std::string> tabs;
    double weight;
  };
  // The JV-880 has no Transmit and Internal tabs, and its tab switch takes a weight of 6 instead
  // of 10 beside the same space.
  const Row rows[] = {{jv80PerfController(), {"Common", "Parts", "Transmit", "Internal"}, 10}, {jv880PerfController(), {"Common", "Parts"}, 6}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.tabs.size());
    const auto* p = row.page.get<PatchController::Paged>();
    ASSERT_TRUE(p);
    EXPECT_FALSE(p->prefix || p->color || p->border);
    const auto* switcher = p->builders.at(0).get<Builder::Panel>()->items.at(0).items.at(0).get<Item::Switcher>();
    ASSERT_TRUE(switcher);
    EXPECT_EQ(switcher->options, row.tabs);
    EXPECT_EQ(p->builders.at(0).get<Builder::Panel>()->color, 1);
    EXPECT_EQ(p->builders.at(1).get<Builder::Panel>()->id, "space");
    EXPECT_EQ(std::get<Constraint::Row>(p->layout.at(0).kind).items, (std::vector<LayoutKeyWeight>{{"switch", row.weight}, {"space", 10}}));
    const auto& pages = std::get<PatchControllerPageSetup::Controllers>(p->pages.kind).pages;
    ASSERT_EQ(pages.size(), row.tabs.size());
    // Starts at 1 because the Common page is a single page; the later tabs repeat one column eight
    // times.
    for (std::size_t t = 1; t < pages.size(); ++t) {
      const auto* copies = fields(*pages[t]).builders.at(0).get<Builder::Children>();
      ASSERT_TRUE(copies);
      EXPECT_EQ(copies->count, 8);
      // Copy c gets index c, so the columns show the parts in order.
      for (int c = 0; c < 8; ++c) EXPECT_EQ(copies->childIndex(0, c), c);
    }
  }
}

TEST(JV80PerfPage, CommonReservesShareTwentyEightVoices) {
  const PatchController page = jv80PerfCommonController();
  const auto& f = fields(page);
  ASSERT_TRUE(f.prefix && f.prefix->get<PatchControllerPrefix::Fixed>());
  EXPECT_EQ(f.prefix->path(0), SynthPath{common});
  EXPECT_EQ(f.color, 1);
  EXPECT_EQ(builderIds(page), (Strings{"reverb", "chorus", "reserve"}));
  EXPECT_EQ(itemCount(builder(page, "reverb")), 4u);
  EXPECT_EQ(itemCount(builder(page, "chorus")), 6u);
  EXPECT_EQ(rowsOf(builder(page, "reserve")),
            (std::vector<Strings>{{"Voice Reserve 1#_part_0_voice_reserve", "2#_part_1_voice_reserve", "3#_part_2_voice_reserve", "4#_part_3_voice_reserve"},
                                  {"5#_part_4_voice_reserve", "6#_part_5_voice_reserve", "7#_part_6_voice_reserve", "8#_part_7_voice_reserve"}}));

  SynthPathInts reserves;
  // Seven parts at 4 use up all 28 voices, which leaves the eighth a range of 0...0. A part's
  // upper limit is 28 less what the others hold: for part 0 that is 28 - 24 = 4.
  for (int n = 0; n < 7; ++n) reserves.set({common, sp::part, i(n), voice, sp::reserve}, 4);
  reserves.set({common, sp::part, i(7), voice, sp::reserve}, 0);
  const Strings shown = onStateText(page, replaced(reserves, SynthPath{common}));
  EXPECT_TRUE(contains(shown, "configCtrl(_part_7_voice_reserve, span 0...0+0)"));
  EXPECT_TRUE(contains(shown, "configCtrl(_part_0_voice_reserve, span 0...4+0)"));
  EXPECT_TRUE(contains(shown, "setValue(_part_0_voice_reserve, 4)"));
  // Lowering one part frees the same number for the eighth.
  reserves.set({common, sp::part, i(2), voice, sp::reserve}, 1);
  // The first seven now hold 6 * 4 + 1 = 25, so the eighth may go up to 3.
  EXPECT_TRUE(contains(onStateText(page, replaced(reserves, SynthPath{common})), "configCtrl(_part_7_voice_reserve, span 0...3+0)"));
  // Moving a reserve sends that one parameter; the other parts' values are not sent along.
  EXPECT_EQ(onControl(page, {sp::part, i(7), voice, sp::reserve}, {}, {{{sp::part, i(7), voice, sp::reserve}, 3}}),
            (Strings{"patchChange(params _part_7_voice_reserve=3)"}));
}

TEST(JV80PerfPage, PartsColumnChoosesGroupAndPatch) {
  for (const bool hideOutput : {true, false}) {
    const PatchController column = jv80PerfPartsController(hideOutput);
    const auto& f = fields(column);
    EXPECT_EQ(f.prefix->path(3), (SynthPath{sp::part, i(3)}));
    EXPECT_FALSE(f.color);
    EXPECT_EQ(std::get<Builder::Grid>(builder(column, "").kind).color, 1);
    EXPECT_EQ(itemCount(builder(column, "")), 14u);
    const Strings setup = onSetup(column);
    // Guards the two indexed reads below. The group options are set first, then the output control
    // is dimmed or shown.
    ASSERT_EQ(setup.size(), 2u);
    EXPECT_EQ(setup[0], "configCtrl(_patch_group, span options)");
    EXPECT_EQ(setup[1], std::string("dimItem(") + (hideOutput ? "true" : "false") + ", _out_assign, 0)");
  }
  const PatchController column = jv80PerfPartsController(true);
  // The setup text says only "span options", so the change itself is opened here to compare the
  // actual options.
  for (const auto& e : fields(column).effects) {
    if (const auto* s = e.get<PatchControllerEffect::Setup>()) {
      EXPECT_EQ(optionsOf(std::get<PatchControllerAttrChange::ConfigCtrl>(s->changes.at(0).kind).param), jv80PatchGroupOptions());
    }
  }
  EXPECT_EQ(jv80PatchGroupOptions().size(), 4u);
  // The eighth column is the rhythm part: its patch number is dimmed and its switch is labelled
  // Rhythm instead of with a number.
  for (int n = 0; n < 7; ++n) EXPECT_EQ(onIndex(column, n), (Strings{"dimItem(false, _patch_number, 0)", "setCtrlLabel(_on, " + std::to_string(n + 1) + ")"}));
  EXPECT_EQ(onIndex(column, 7), (Strings{"dimItem(true, _patch_number, 0)", "setCtrlLabel(_on, Rhythm)"}));

  // 130 is the third patch of Preset-A.
  const Strings shown = onStateText(column, replaced({{{sp::part, i(0), patch, number}, 130}}, SynthPath{sp::part, i(0)}));
  // The stored number is group * 64 + patch, and 130 = 2 * 64 + 2.
  EXPECT_TRUE(contains(shown, "setValue(_patch_group, 2)"));
  EXPECT_TRUE(contains(shown, "setValue(_patch_number, 2)"));
  EXPECT_EQ(optionsOf(jv80PartPatchConfig({{{patch, number}, 130}}, {}, {})), jv80PresetAPatchOptions());
  // Changing either control joins both values again: group 1 with patch 2 gives 66, and group 3
  // with patch 5 gives 197.
  EXPECT_EQ(onControl(column, {patch, group}, {}, {{{patch, group}, 1}, {{patch, number}, 2}}), (Strings{"patchChange(params _patch_number=66)"}));
  EXPECT_EQ(onControl(column, {patch, number}, {}, {{{patch, group}, 3}, {{patch, number}, 5}}), (Strings{"patchChange(params _patch_number=197)"}));
  // A control without a value counts as 0.
  EXPECT_EQ(onControl(column, {patch, group}, {}, {{{patch, group}, 3}}), (Strings{"patchChange(params _patch_number=192)"}));

  struct Source {
    int number;
    const char* expected;
  };
  // Takes the first and last number of each block of 64, where a wrong boundary would pick the
  // neighbouring group's names.
  const Source sources[] = {{0, "full _patch_name"}, {63, "full _patch_name"}, {64, "card"}, {127, "card"},
                            {128, "A"},              {191, "A"},                 {192, "B"},    {255, "B"}};
  for (const auto& s : sources) {
    SCOPED_TRACE(s.number);
    const auto config = jv80PartPatchConfig({{{patch, number}, s.number}}, {}, {});
    const std::string kind = s.expected;
    if (kind == "card") EXPECT_EQ(optionsOf(config), jv80CardPatchOptions());
    else if (kind == "A") EXPECT_EQ(optionsOf(config), jv80PresetAPatchOptions());
    else if (kind == "B") EXPECT_EQ(optionsOf(config), jv80PresetBPatchOptions());
    else EXPECT_EQ(zv::testing::describe(config), kind);
  }
  // With no patch number in the state, the result is the same as for number 0.
  EXPECT_EQ(zv::testing::describe(jv80PartPatchConfig({}, {}, {})), "full _patch_name");
  EXPECT_EQ(jv80CardPatchOptions().size(), 64u);
}

TEST(JV80PerfPage, TransmitAndInternalColumnsReadThePartLabels) {
  struct Row {
    PatchController column;
    SynthPathItem prefix;
    std::size_t items;
  };
  // The columns differ in the prefix set on their grid and in their number of controls.
  const Row rows[] = {{jv80PerfTransmitController(), sp::send, 11}, {jv80PerfInternalController(), int_, 7}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.items);
    const auto& grid = std::get<Builder::Grid>(builder(row.column, "").kind);
    EXPECT_EQ(grid.prefix, SynthPath{row.prefix});
    EXPECT_EQ(fields(row.column).color, 1);
    EXPECT_EQ(itemCount(builder(row.column, "")), row.items);
    // The "On" box lies under the grid's prefix, so that is where its label goes.
    const std::string onKey = keyOf(SynthPath{row.prefix, on});
    // The first index shows label 1 and the last shows Rhythm, as in the Parts column.
    EXPECT_EQ(onIndex(row.column, 0), (Strings{"setCtrlLabel(" + onKey + ", 1)"}));
    EXPECT_EQ(onIndex(row.column, 7), (Strings{"setCtrlLabel(" + onKey + ", Rhythm)"}));
  }
  EXPECT_EQ(jv80PartLabel(6), "7");
}

TEST(JV80PerfPage, EveryJV80PerformanceParameterButTheKeyModeHasAControl) {
  std::set<SynthPath> shown;
  editedPaths(jv80PerfCommonController(), {}, shown);
  for (int n = 0; n < 8; ++n) {
    // editedPaths does not apply a column's own index prefix, so the part's path is handed in as
    // the base.
    const SynthPath partBase{sp::part, i(n)};
    for (const auto& column : {jv80PerfPartsController(true), jv80PerfTransmitController(), jv80PerfInternalController()}) {
      editedPaths(column, partBase, shown);
    }
  }
  std::set<SynthPath> expected;
  // The common page has a fixed prefix, which the walk adds, so the same prefix is put before the
  // listed paths here.
  for (const auto& p : jv80PerfCommonParms()) expected.insert(SynthPath{common} + p.path);
  for (int n = 0; n < 8; ++n) {
    for (const auto& p : jv80PerfPartParms()) expected.insert(SynthPath{sp::part, i(n)} + p.path);
  }
  // The key mode is the one parameter allowed to have no control.
  expected.erase({common, key, mode});
  // The Output switch stays in the JV-80's columns, hidden: its part has no output assign.
  for (int n = 0; n < 8; ++n) EXPECT_EQ(shown.erase({sp::part, i(n), out, assign}), 1u);
  // Two loops, one for each direction, so a failure names the path and says whether the parameter
  // or the control is missing.
  for (const auto& path : shown) EXPECT_TRUE(expected.count(path)) << "no parameter " << path.stringPath();
  for (const auto& path : expected) EXPECT_TRUE(shown.count(path)) << "no control " << path.stringPath();

  // The JV-880's page shows the part's output assign, which only its part block has.
  std::set<SynthPath> jv880Shown;
  // With an empty base the paths stay relative to one part, like those in the part's parameter
  // list. The check goes one way, from control to parameter.
  editedPaths(jv80PerfPartsController(false), {}, jv880Shown);
  std::set<SynthPath> jv880Part;
  for (const auto& p : jv880PerfPartParms()) jv880Part.insert(p.path);
  for (const auto& path : jv880Shown) EXPECT_TRUE(jv880Part.count(path)) << path.stringPath();
  EXPECT_TRUE(jv880Shown.count({out, assign}));
}

TEST(JV80SystemPage, JV80ShowsEveryGlobalParameterOnce) {
  const PatchController& page = jv80GlobalController();
  EXPECT_EQ(fields(page).color, 1);
  EXPECT_TRUE(fields(page).effects.empty());
  EXPECT_EQ(builderIds(page), (Strings{"mode", "fx", "hold", "pedal1", "pedal2", "ctrl", "after", "rx", "etc", "tx"}));
  std::size_t controls = 0;
  // The set of paths below merges duplicates, so the controls are counted separately: 33 controls
  // and 33 different paths mean that none is repeated.
  for (const auto& id : builderIds(page)) controls += itemCount(builder(page, id));
  EXPECT_EQ(controls, 33u);
  std::set<SynthPath> shown, global;
  editedPaths(page, {}, shown);
  for (const auto& p : jv80GlobalParms()) global.insert(p.path);
  EXPECT_EQ(global.size(), 33u);
  EXPECT_EQ(shown, global);
  EXPECT_EQ(fields(page).layout.size(), 4u);
}

TEST(JV80SystemPage, JV880ScaleTunesOfThePatchAndTheParts) {
  const PatchController& page = jv880GlobalController();
  EXPECT_EQ(builderIds(page), (Strings{"scale", "mode", "fx", "rx", "etc", "scaleSwitch"}));
  std::size_t controls = 0;
  for (const auto& id : builderIds(page)) {
    // "scale" holds a child page rather than controls of its own, and is examined separately
    // below.
    if (id != "scale") controls += itemCount(builder(page, id));
  }
  EXPECT_EQ(controls, 16u);

  const PatchController& tunes = child(page, "scale");
  const auto& rows = std::get<Builder::Grid>(builder(tunes, "").kind).items;
  ASSERT_EQ(rows.size(), 2u);
  const auto* part = rows[0].items.at(0).get<Item::Switcher>();
  ASSERT_TRUE(part);
  EXPECT_EQ(part->label, "Scale Part");
  // One choice for the patch and one for each of the eight parts.
  EXPECT_EQ(part->options.size(), 9u);
  EXPECT_EQ(rowsOf(builder(tunes, "")).at(1).size(), 12u);
  EXPECT_EQ(rowsOf(builder(tunes, "")).at(1).front(), "C@_note_0");
  EXPECT_EQ(rowsOf(builder(tunes, "")).at(1).back(), "B@_note_11");
  const auto& prefix = *fields(tunes).prefix;
  ASSERT_TRUE(prefix.get<PatchControllerPrefix::IndexFn>());
  // Choice 0 is the patch and choice k is part k - 1, so choice 8 leads to scale/tune/7.
  EXPECT_EQ((*prefix.path(0) + SynthPath{note, i(0)}), (SynthPath{scale, tune, patch, note, i(0)}));
  EXPECT_EQ((*prefix.path(8) + SynthPath{note, i(11)}), (SynthPath{scale, tune, i(7), note, i(11)}));

  // Every path the page edits, the scale tunes at every choice, is a JV-880 global parameter.
  std::set<SynthPath> global;
  for (const auto& p : jv880GlobalParms()) global.insert(p.path);
  std::set<SynthPath> shown;
  editedPaths(page, {}, shown);
  // The walk of the whole page took the scale tunes only at choice 0. Going through all nine
  // choices adds the parts, and the set drops the patch tunes met twice.
  for (int k = 0; k < 9; ++k) editedPaths(tunes, *prefix.path(k), shown);
  for (const auto& path : shown) EXPECT_TRUE(global.count(path)) << path.stringPath();
  // 16 controls plus 9 choices of 12 notes make 124 different paths.
  EXPECT_EQ(shown.size(), 16u + 9 * 12);
}

}  // namespace JV80PerfPageTests
