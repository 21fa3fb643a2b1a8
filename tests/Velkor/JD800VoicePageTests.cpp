/*
 * Checks the voice page as plain data: which panels, rows and layout its controllers hold, and
 * which display changes their effects answer for given values. Helpers unpack a paged controller,
 * reduce a builder to its row lengths and build the effect-group values that the rule functions
 * read. The structure tests compare these with literal lists. The chain tests turn attribute
 * changes into text first, so a failure shows the wrong panel or label by name. Each test asks for
 * its own controllers, so no test depends on another having run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Fixtures/AttrChangeText.h"
#include "Omberly/PageEffectsFixture.h"
#include "Velkor/JD800/JD800.h"
#include "Velkor/JD800/JD800Pages.h"
#include "ZVAPI/Pages/PatchControllerState.h"
#include "ZVAPI/Vocabulary/SynthPathTree.h"

// Names of this file stay its own where test files are compiled together.
namespace JD800VoicePageTests {

using namespace zv;
using namespace zv::sp;
using namespace Velkor::JD800;
using namespace PageEffects;
using zv::testing::describeAll;

namespace {

// The result points into the page passed in, so the page must outlive it; callers keep the
// controller in a local first. Another kind of page throws, which ends the test with a message
// instead of a null dereference.
const PatchController::Paged& pagedOf(const PatchController& page) {
  const auto* p = page.get<PatchController::Paged>();
  if (!p) throw std::logic_error("not a paged page");
  return *p;
}

std::vector<std::size_t> rowSizes(const PatchControllerBuilder& builder) {
  std::vector<std::size_t> out;
  for (const auto& row : rowsOf(builder)) out.push_back(row.size());
  return out;
}

// Stores the order under fx/group/seq and each switch under fx/group/part/index/on. groupValues(0,
// 8, {1, 0, 1, 1}) gives order 8 with switch index 1 off. A shorter list leaves the later switches
// out of the tree entirely, which is different from storing 0 for them.
SynthPathInts groupValues(int group, int seq_, std::vector<int> blocks) {
  SynthPathInts values{{{fx, i(group), seq}, seq_}};
  for (std::size_t b = 0; b < blocks.size(); ++b) values.set({fx, i(group), sp::part, i(static_cast<int>(b)), on}, blocks[b]);
  return values;
}

}  // namespace

TEST(JD800VoicePage, SwitcherPagesAndToneSwitches) {
  // A voice and a part's voice must share this frame of switcher, pages and layout, so the same
  // checks run for both.
  for (const bool forPart : {false, true}) {
    const PatchController page = voiceController(forPart);
    const auto& paged = pagedOf(page);
    // This has to stop the test on failure, because both builders are reached by index below.
    ASSERT_EQ(paged.builders.size(), 2u);
    const auto* switcher = paged.builders[0].get<PatchControllerBuilder::Panel>();
    ASSERT_TRUE(switcher);
    EXPECT_EQ(switcher->id, "switch");
    const auto* item = switcher->items.at(0).items.at(0).get<PatchControllerPanelItem::Switcher>();
    ASSERT_TRUE(item);
    EXPECT_EQ(item->options, (std::vector<std::string>{"Common", "A", "B", "C", "D", "Pitch", "Filter", "Amp", "LFO"}));
    EXPECT_EQ(rowsOf(paged.builders[1]), (std::vector<Strings>{{"A@_common_tone_0_on", "B@_common_tone_1_on", "C@_common_tone_2_on",
                                                                "D@_common_tone_3_on"}}));
    const auto* map = paged.pages.get<PatchControllerPageSetup::Map>();
    ASSERT_TRUE(map);
    // Keys match the switcher options by position, so option 1, "A", leads to tone 0. Adding or
    // moving an option means changing both lists in the same place.
    EXPECT_EQ(map->keys, (std::vector<SynthPath>{{common}, {tone, i(0)}, {tone, i(1)}, {tone, i(2)}, {tone, i(3)}, {pitch}, {filter},
                                                 {amp}, {lfo}}));
    // The four indexed tone keys have no pages of their own: one page stands under the plain tone
    // path. Nine keys therefore come down to six pages, and the size check after the loop rules
    // out a seventh.
    for (const SynthPath& key : {SynthPath{common}, SynthPath{tone}, SynthPath{pitch}, SynthPath{filter}, SynthPath{amp}, SynthPath{lfo}}) {
      EXPECT_TRUE(map->pages.count(key)) << key.stringPath();
    }
    EXPECT_EQ(map->pages.size(), 6u);
    ASSERT_EQ(paged.layout.size(), 3u);
    const auto* row = paged.layout[0].get<PatchControllerConstraint::Row>();
    ASSERT_TRUE(row);
    EXPECT_EQ(row->items, (std::vector<LayoutKeyWeight>{{"switch", 12}, {"on", 4}}));
    const auto* col = paged.layout[2].get<PatchControllerConstraint::Col>();
    ASSERT_TRUE(col);
    EXPECT_EQ(col->items, (std::vector<LayoutKeyWeight>{{"switch", 1}, {"page", 8}}));
  }
}

TEST(JD800VoicePage, CommonPagePanels) {
  const PatchController page = voiceCommonController(false);
  EXPECT_EQ(builderIds(page), (Strings{"level", "groupA", "groupB", "solo", "enhance", "dist", "porta", "phaser", "lohi", "spectrum",
                                       "delay", "eq", "chorus", "reverb", "active", "split"}));
  // One number per row, counting its items: lohi is two rows of four, while level is a single row
  // of four. A title counts as an item, so enhance has three for its title, Sens and Mix.
  const std::vector<std::pair<std::string, std::vector<std::size_t>>> sizes{
      {"level", {4}},  {"solo", {2}},   {"porta", {3}},   {"lohi", {4, 4}},  {"eq", {3, 4}},       {"active", {4}},
      {"split", {7}},  {"groupA", {5}}, {"groupB", {5}},  {"enhance", {3}},  {"dist", {4}},        {"phaser", {6}},
      {"spectrum", {8}}, {"delay", {8}}, {"chorus", {6}}, {"reverb", {7}},
  };
  for (const auto& [id, expected] : sizes) EXPECT_EQ(rowSizes(builder(page, id)), expected) << id;

  for (const auto& id : fxPanelIds()) {
    const auto* panel = builder(page, id).get<PatchControllerBuilder::Panel>();
    EXPECT_EQ(panel->color, 2) << id;
    const auto& first = panel->items.at(0).items.at(0);
    const auto* basic = first.get<PatchControllerPanelItem::Basic>();
    ASSERT_TRUE(basic) << id;
    const auto* label = basic->control.get<PatchControllerControl::Label>();
    // The two group panels open with a control rather than a title, so the title checks below
    // would not fit them.
    if (id == "groupA" || id == "groupB") {
      EXPECT_FALSE(label) << id;
      continue;
    }
    ASSERT_TRUE(label) << id;
    EXPECT_EQ(label->align, ZVTextAlignment::center);
    EXPECT_EQ(label->size, 13);
    EXPECT_TRUE(label->bold);
    EXPECT_EQ(basic->width, 3.0);
  }
  EXPECT_EQ(rowsOf(builder(page, "enhance")), (std::vector<Strings>{{"Enhance#-", "Sens@_fx_extra_sens", "Mix@_fx_extra_mix"}}));
  EXPECT_EQ(rowsOf(builder(page, "groupB"))[0].back(), "FX Balance@_fx_1_balance");
  EXPECT_EQ(fields(page).layout.size(), 6u);
  EXPECT_TRUE(fields(page).layout[1].get<PatchControllerConstraint::RowPart>());
  const auto* trailingEq = fields(page).layout[5].get<PatchControllerConstraint::Eq>();
  ASSERT_TRUE(trailingEq);
  // Eight panels must end at the same trailing edge; a panel dropped from this rule changes the
  // count.
  EXPECT_EQ(trailingEq->keys.size(), 8u);
  EXPECT_EQ(trailingEq->attribute, PatchControllerConstraint::Attribute::trailing);
}

TEST(JD800VoicePage, PartVoicesHideTheEffects) {
  const PatchController voice = voiceCommonController(false);
  const PatchController partVoice = voiceCommonController(true);
  // The part page has one effect more than the voice page. That extra one answers at setup, and
  // its text is checked below.
  EXPECT_EQ(fields(voice).effects.size(), 5u);
  EXPECT_TRUE(onSetup(voice).empty());
  ASSERT_EQ(fields(partVoice).effects.size(), 6u);
  Strings hidden;
  // The last argument is 0 here, where a switched-off block on the voice page gets 0.4. The
  // comparison keeps order, so the changes must come in the order of fxPanelIds().
  for (const auto& id : fxPanelIds()) hidden.push_back("dimPanel(true, " + id + ", 0)");
  EXPECT_EQ(onSetup(partVoice), hidden);
  EXPECT_EQ(fxPanelIds(), (std::vector<std::string>{"enhance", "groupA", "groupB", "dist", "phaser", "spectrum", "delay", "chorus", "reverb"}));
}

TEST(JD800VoicePage, ChainRules) {
  struct Row {
    const char* what;
    Strings got, expected;
  };
  // Block numbers in the paths count from 0, so labels(1, {"Reverb"}) yields
  // setCtrlLabel(_fx_1_part_0_on, Reverb).
  const auto labels = [](int group, std::vector<const char*> texts) {
    Strings out;
    for (std::size_t b = 0; b < texts.size(); ++b) out.push_back("setCtrlLabel(_fx_" + std::to_string(group) + "_part_" + std::to_string(b) + "_on, " + texts[b] + ")");
    return out;
  };
  // Switches belong to positions in the chain, not to fixed effects. Order 8 puts Phaser,
  // Spectrum, Enhancer and Dist at positions 0 to 3, so {1, 0, 1, 1} turns off Spectrum and dims
  // that panel. The row names count blocks from 1. Four blocks can be arranged in 24 ways, which
  // makes 23 the last order with labels and 24 the first without.
  const Row rows[] = {
      {"A 0", describeAll(groupABlockLabels(0)), labels(0, {"Dist", "Phaser", "Spectrum", "Enhancer"})},
      {"A 23", describeAll(groupABlockLabels(23)), labels(0, {"Enhancer", "Dist", "Spectrum", "Phaser"})},
      {"A 8", describeAll(groupABlockLabels(8)), labels(0, {"Phaser", "Spectrum", "Enhancer", "Dist"})},
      {"B 5", describeAll(groupBBlockLabels(5)), labels(1, {"Reverb", "Delay", "Chorus"})},
      // Map order of the panel ids: dist, extra, phase, spectral.
      {"A 8, block 2 off", describeAll(groupAPanelDims(groupValues(0, 8, {1, 0, 1, 1}))),
       {"dimPanel(false, dist, 0.4)", "dimPanel(false, enhance, 0.4)", "dimPanel(false, phaser, 0.4)", "dimPanel(true, spectrum, 0.4)"}},
      {"B 5, block 1 off", describeAll(groupBPanelDims(groupValues(1, 5, {0, 1, 1}))),
       {"dimPanel(false, chorus, 0.4)", "dimPanel(false, delay, 0.4)", "dimPanel(true, reverb, 0.4)"}},
      // Only 1 is on; a missing switch is off.
      {"B 0, switch 2", describeAll(groupBPanelDims(groupValues(1, 0, {2, 1}))),
       {"dimPanel(true, chorus, 0.4)", "dimPanel(false, delay, 0.4)", "dimPanel(true, reverb, 0.4)"}},
      // An order past the table has no chain: no change.
      {"A 24", describeAll(groupABlockLabels(24)), {}},
      {"A 30 dims", describeAll(groupAPanelDims(groupValues(0, 30, {1, 1, 1, 1}))), {}},
      {"solo 0", describeAll(portaDims(0)), {"dimPanel(true, porta, 0.5)"}},
      {"solo 1", describeAll(portaDims(1)), {"dimPanel(false, porta, 0.5)"}},
  };
  for (const auto& row : rows) EXPECT_EQ(row.got, row.expected) << row.what;

  // On the page, changing one block switch recomputes the whole group.
  const PatchController page = voiceCommonController(false);
  // Both groups are filled in, so an answer from group B would show up in the result if its
  // effects ran too.
  SynthPathInts values = groupValues(0, 8, {1, 1, 1, 1});
  values.merge(groupValues(1, 0, {1, 1, 1}));
  // The event names one switch, yet dimming needs the order and the other three switches as well.
  // The effect has to take those from the state's full values.
  PatchControllerState state(PatchControllerState::Event::valuesChange({{fx, i(0), sp::part, i(1), on}}), std::nullopt, {},
                             [&] {
                               auto v = values;
                               // The state holds the values as they are after the change. With
                               // order 8, position 1 is Spectrum, so that panel alone turns dim
                               // while the other three are answered as not dimmed.
                               v.set({fx, i(0), sp::part, i(1), on}, 0);
                               return v;
                             }(),
                             {}, {});
  EXPECT_EQ(onStateText(page, state),
            (Strings{"dimPanel(false, dist, 0.4)", "dimPanel(false, enhance, 0.4)", "dimPanel(false, phaser, 0.4)", "dimPanel(true, spectrum, 0.4)"}));
}

}  // namespace JD800VoicePageTests
