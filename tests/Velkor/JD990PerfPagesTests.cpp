/*
 * Checks the performance editor without drawing it: the page descriptions are read as data, turned
 * into short texts by the fixtures and compared with expected lists. Control counts are compared
 * with the parameter tables, so a missing, doubled or stray control shows up as a map difference.
 * Effects are run on hand-made states, and the texts of the changes they return are checked. The
 * last test calls the function behind the patch select directly, with different banks and name
 * lists.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Fixtures/AttrChangeText.h"
#include "JD990PagesFixture.h"
#include "Omberly/PageEffectsFixture.h"
#include "Velkor/JD990/JD990.h"
#include "Velkor/JD990/JD990Pages.h"
#include "ZVAPI/Pages/PatchControllerState.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Vocabulary/SynthPathTree.h"

// Names of this file stay its own where test files are compiled together.
namespace JD990PerfPagesTests {

using namespace zv;
using namespace zv::sp;
using namespace Velkor::JD990;
using namespace PageEffects;
using zv::testing::describeAll;
using Event = PatchControllerState::Event;
using Options = std::map<int, std::string>;

namespace {

// Throws instead of asserting, because gtest's fatal assertions only work in functions that return
// void, and the callers use the reference at once.
const PatchController::Paged& perfPaged() {
  const auto* p = jd990PerfController().get<PatchController::Paged>();
  if (!p) throw std::logic_error("not a paged page");
  return *p;
}

/// `count` names "<prefix> n" at 0 ... count - 1.
Parm namesParm(const SynthPath& path, const std::string& prefix, int count) {
  Options names;
  for (int n = 0; n < count; ++n) names[n] = prefix + " " + std::to_string(n);
  return Parm::makeNumbered(std::nullopt, path, std::nullopt, std::nullopt, {}, std::nullopt, ParmSpan::options(names));
}

// Copies the options out of a span configuration. Another kind of configuration throws, so a case
// that expects no options still has to get a span, an empty one.
Options optionsOf(const PatchControllerConfigParam& param) {
  const auto* span = std::get_if<PatchControllerConfigParam::Span>(&param.kind);
  if (!span) throw std::logic_error("not a span");
  return span->span.options();
}

}  // namespace

TEST(JD990PerfEditor, HeaderAndCommonPageHoldEveryCommonParameterOnce) {
  const auto& paged = perfPaged();
  EXPECT_FALSE(paged.prefix);
  EXPECT_TRUE(paged.effects.empty());
  // Must stop the test on failure, since the lines below index the three builders directly: the
  // page switch, the sync panel and the voice reserves.
  ASSERT_EQ(paged.builders.size(), 3u);
  const auto* switchPanel = paged.builders[0].get<PatchControllerBuilder::Panel>();
  EXPECT_EQ(switchPanel->color, 1);
  EXPECT_EQ(switchPanel->items.at(0).items.at(0).get<PatchControllerPanelItem::Switcher>()->options, (Strings{"Common", "Parts"}));
  EXPECT_EQ(rowsOf(paged.builders[1]), (std::vector<Strings>{{"Sync Part@_common_sync_part"}}));
  EXPECT_EQ(rowsOf(paged.builders[2]),
            (std::vector<Strings>{{"Vc Rsrv 1@_common_voice_reserve_0", "2@_common_voice_reserve_1", "3@_common_voice_reserve_2",
                                   "4@_common_voice_reserve_3", "5@_common_voice_reserve_4", "6@_common_voice_reserve_5",
                                   "7@_common_voice_reserve_6", "Rhythm@_common_voice_reserve_7"}}));
  for (std::size_t b = 1; b < 3; ++b) EXPECT_EQ(paged.builders[b].get<PatchControllerBuilder::Panel>()->color, 1);
  EXPECT_EQ(JD990PagesFixture::describe(paged.layout),
            (Strings{"row switch:6 sync:1.5 reserve:8 [top,bottom]", "row page:1 [top,bottom]", "col switch:1 page:8 [leading]"}));

  // The two pages stand in the order of the switch options above, Common and then Parts. Swapping
  // one list alone would show the wrong page.
  const auto* pages = paged.pages.get<PatchControllerPageSetup::Controllers>();
  ASSERT_TRUE(pages);
  ASSERT_EQ(pages->pages.size(), 2u);
  EXPECT_EQ(builderIds(*pages->pages[0]), (Strings{"delay", "reverb", "chorus"}));
  EXPECT_EQ(builderIds(*pages->pages[1]), (Strings{"part*7", "rhythm"}));

  // The trailing underscore keeps this name apart from the path item `common`, which the next
  // lines still need.
  const auto& common_ = jd990PerfCommonController();
  EXPECT_EQ(fields(common_).prefix->get<PatchControllerPrefix::Fixed>()->path, SynthPath{common});
  EXPECT_EQ(fields(common_).color, 1);
  EXPECT_EQ(rowsOf(builder(common_, "delay"))[0].front(), "Delay@_delay_mode");
  EXPECT_EQ(JD990PagesFixture::describe(fields(common_).layout),
            (Strings{"row delay:8 [top,bottom]", "row reverb:6.5 [top,bottom]", "row chorus:5 [top,bottom]",
                     "col delay:1 reverb:1 chorus:1 [leading]"}));
  // The page's paths get their common prefix while being counted. The header panels belong to the
  // paged controller, which has no prefix, so their paths are full already and are added as they
  // are: 1 sync and 8 reserves, which leaves 19 of the 28 parameters to the page.
  auto counts = JD990PagesFixture::controlCounts(common_);
  for (std::size_t b = 1; b < 3; ++b) {
    for (const auto& item : paged.builders[b].get<PatchControllerBuilder::Panel>()->items.at(0).items) {
      ++counts[*item.get<PatchControllerPanelItem::Basic>()->path];
    }
  }
  // Keyed by path, so the size check also proves that no two parameters share one. Comparing whole
  // maps then fails on a control too few, too many or on an unknown path.
  std::map<SynthPath, int> expected;
  for (const Parm& p : jd990PerfCommonParms()) expected[SynthPath{common} + p.path] = 1;
  EXPECT_EQ(expected.size(), 28u);
  EXPECT_EQ(counts, expected);
}

TEST(JD990PerfEditor, PartColumns) {
  const auto& parts = jd990PerfPartsController();
  EXPECT_EQ(JD990PagesFixture::describe(fields(parts).layout),
            (Strings{"grid [part0:1 part1:1 part2:1 part3:1 part4:1 part5:1 part6:1 rhythm:1 h1]"}));
  const auto* columns = fields(parts).builders.at(0).get<PatchControllerBuilder::Children>();
  ASSERT_TRUE(columns);
  EXPECT_EQ(columns->color, 1);
  const auto* rhythmChild = fields(parts).builders.at(1).get<PatchControllerBuilder::Child>();
  ASSERT_TRUE(rhythmChild);
  EXPECT_EQ(rhythmChild->color, 2);
  const auto& column = *columns->child;
  const auto& rhythmColumn = *rhythmChild->child;

  EXPECT_EQ(rowsOf(builder(column, "")),
            (std::vector<Strings>{{"On@_on", "Channel@_channel"},
                                  {"Bank@_bank"},
                                  {"Patch#_pgm_number"},
                                  {"Level@_level", "Pan@_pan"},
                                  {"Coarse@_coarse", "Fine@_fine"},
                                  {"FX Mode@_fx_mode"},
                                  {"FX Level@_fx_level"},
                                  {"Output@_out_assign"}}));
  // Column 3 edits part/2 and reads "3"; the rhythm column reads "Rhythm".
  EXPECT_EQ(onIndex(column, 2), (Strings{"setCtrlLabel(_on, 3)"}));
  // The index counts from 0, so 7 would read "8" by the rule of the other columns. The rhythm
  // column puts its own word there.
  EXPECT_EQ(onIndex(rhythmColumn, 7), (Strings{"setCtrlLabel(_on, Rhythm)"}));
  // Index 2 puts the column's paths under part/2. The patch select counts under pgm/number with a
  // path or, being a select, with an id alone.
  const auto counts = JD990PagesFixture::controlCounts(column, 2);
  std::map<SynthPath, int> expected;
  for (const Parm& p : jd990PerfPartParms()) expected[SynthPath{part, i(2)} + p.path] = 1;
  EXPECT_EQ(counts, expected);
  EXPECT_TRUE(onSetup(column).empty());
  // The rhythm column is a single child rather than one of the seven counted ones, so it sets its
  // index 7 itself, next to dimming three controls.
  EXPECT_EQ(onSetup(rhythmColumn), (Strings{"dimItem(true, _fx_mode, 0)", "dimItem(true, _fx_level, 0)", "dimItem(true, _out_assign, 0)",
                                            "setIndex(-, 7)"}));

  // Switched off, a column dims; the "Patch" select follows the number and sets it.
  const SynthPath on2{part, i(2), on};
  // The changed path and the value are given in full, with the part's prefix beside them. Only
  // containment is asked for, so the effects may return further changes for the same event.
  EXPECT_TRUE(contains(onStateText(column, stateOf(Event::valuesChange({on2}), SynthPathInts{{on2, 0}}, SynthPath{part, i(2)}, 2)),
                       "dimPanel(true, -, -)"));
  EXPECT_TRUE(contains(onStateText(column, stateOf(Event::valuesChange({on2}), SynthPathInts{{on2, 1}}, SynthPath{part, i(2)}, 2)),
                       "dimPanel(false, -, -)"));
  const SynthPath number2{part, i(2), pgm, number};
  EXPECT_TRUE(contains(onStateText(column, stateOf(Event::valuesChange({number2}), SynthPathInts{{number2, 70}}, SynthPath{part, i(2)}, 2)),
                       "setValue(_pgm_number, 70)"));
  // Choosing an option has to come back as a parameter change, not only as a new look of the
  // select. Its path is relative to the column: pgm/number, without part/2.
  const auto chosen = onControl(column, {pgm, number}, stateOf(Event::initialize(), {}, SynthPath{part, i(2)}, 2), {{{pgm, number}, 12}});
  EXPECT_EQ(chosen, (Strings{"patchChange(params _pgm_number=12)"}));

  // A bank change reconfigures that column's select at once.
  const SynthPath bank2{part, i(2), bank};
  EXPECT_TRUE(contains(onStateText(column, stateOf(Event::valuesChange({bank2}), SynthPathInts{{bank2, 1}}, SynthPath{part, i(2)}, 2)),
                       "configCtrl(_pgm_number, span options)"));
}

TEST(JD990PerfEditor, PatchOptionsFollowTheBank) {
  const Parm internalNames = namesParm({patch, name, i(0)}, "Int", 64);
  const Parm cardNames = namesParm({patch, name, i(1)}, "Card", 64);
  const Parm rhythmNames = namesParm({rhythm, name, i(0)}, "Set", 1);
  // `bankValue` left empty means that the bank is not in the values at all, which differs from
  // bank 0. `count` is the full number of options and `some` holds samples of them. The pointers
  // refer to the three locals above.
  struct Case {
    const char* what;
    std::optional<int> bankValue;
    bool rhythmColumn;
    std::vector<const Parm*> params;
    std::size_t count;
    std::map<int, std::string> some;
  };
  // Bank 1 takes the fixed preset lists whatever names are passed in. Bank 0 builds the list from
  // the names: internal ones from 0, card ones from 64, so card name 63 lands on 64 + 63 = 127. A
  // missing bank counts as bank 0, and the rhythm column reads the set names and leaves the patch
  // names aside.
  const Case cases[] = {
      {"presets", 1, false, {&internalNames}, 128, {{0, "A11: Killer Pad"}, {64, "B11: JD-T.Chimes"}, {127, "B88: Pink Bomb"}}},
      {"preset sets", 1, true, {&rhythmNames}, 2, {{0, "A: Drum Set A"}, {64, "B: Drum Set B"}}},
      {"internal and card", 0, false, {&internalNames, &cardNames}, 128, {{0, "Int 0"}, {63, "Int 63"}, {64, "Card 0"}, {127, "Card 63"}}},
      {"internal only", 0, false, {&internalNames}, 64, {{63, "Int 63"}}},
      {"no names", 0, false, {}, 0, {}},
      {"no bank value yet", std::nullopt, false, {&internalNames, &cardNames}, 128, {{64, "Card 0"}}},
      {"the rhythm set's names", 0, true, {&internalNames, &rhythmNames}, 1, {{0, "Set 0"}}},
  };
  for (const auto& c : cases) {
    SynthPathMap<Parm> params;
    for (const Parm* p : c.params) params.emplace(p->path, *p);
    SynthPathInts values;
    if (c.bankValue) values.set({bank}, *c.bankValue);
    // The state carries the name parameters but no values, so the bank can only come from
    // `values`, where its path is relative to the part.
    const PatchControllerState state(Event::initialize(), SynthPath{part, i(3)}, params, {}, {}, {});
    const Options options = optionsOf(jd990PerfPatchOptions(values, state, c.rhythmColumn));
    EXPECT_EQ(options.size(), c.count) << c.what;
    for (const auto& [n, text] : c.some) {
      ASSERT_TRUE(options.count(n)) << c.what << " " << n;
      EXPECT_EQ(options.at(n), text) << c.what;
    }
  }
}

}  // namespace JD990PerfPagesTests
