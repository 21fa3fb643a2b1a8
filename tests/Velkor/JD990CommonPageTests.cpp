/*
 * Checks the common page of the voice editor: its panels, labels and layout, and how its five
 * effects react to values. The structure tests read one shared controller and compare it with
 * literal lists, and one of them matches the controls against the parameter table. The effect
 * tests build a small value tree, run a single effect by its index and compare the changes as
 * text. Effects are known here by position alone: 0 for portamento, 1 and 2 for block labels, 3
 * and 4 for panel dimming, so reordering them on the page breaks these tests.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "JD990PagesFixture.h"
#include "Omberly/PageEffectsFixture.h"
#include "Velkor/JD990/JD990.h"
#include "Velkor/JD990/JD990Pages.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Vocabulary/SynthPathTree.h"

// Names of this file stay its own where test files are compiled together.
namespace JD990CommonPageTests {

using namespace zv;
using namespace zv::sp;
using namespace Velkor::JD990;
using PageEffects::builder;
using PageEffects::builderIds;
using PageEffects::fields;
using PageEffects::rowsOf;
using PageEffects::Strings;

namespace {

// Each test reads this same controller through a const reference, so none can alter it for the
// next.
const PatchController& page() { return jd990VoiceCommonController(); }

std::vector<std::size_t> rowSizes(const std::string& id) {
  std::vector<std::size_t> out;
  for (const auto& row : rowsOf(builder(page(), id))) out.push_back(row.size());
  return out;
}

/// Effect k of the page run on a whole patch of these common values (keyed without `common`).
Strings runEffect(std::size_t k, const SynthPathInts& local) {
  // Effects see a patch with full paths, so `common` is put in front: a local fx/0/seq becomes
  // common/fx/0/seq. An index past the last effect makes at() throw.
  const auto state = JD990PagesFixture::state(PatchControllerState::Event::patchReplace(), local.prefixed(SynthPath{common}), SynthPath{common});
  Strings out = zv::testing::answer(fields(page()).effects.at(k), state);
  return out;
}

// Takes a copy, so the caller's list keeps its order. Dimming answers pass through here because
// their order is not part of what is checked.
Strings sorted(Strings s) {
  std::sort(s.begin(), s.end());
  return s;
}

// An empty optional leaves its key out of the tree, while 0 stores a switch that is off. chain(0,
// 0, {1, 1, std::nullopt, 2}) therefore holds parts 0, 1 and 3 but no part 2. Without an order, no
// seq is stored either.
SynthPathInts chain(int group, std::optional<int> order, std::vector<std::optional<int>> blocks) {
  SynthPathInts values;
  if (order) values.set({fx, i(group), seq}, *order);
  for (std::size_t b = 0; b < blocks.size(); ++b) {
    if (blocks[b]) values.set({fx, i(group), sp::part, i(static_cast<int>(b)), on}, *blocks[b]);
  }
  return values;
}

// These eleven ids decide which panels must have colour 2; a new effect panel has to be added here
// as well.
const Strings fxPanels{"fxCtrl0", "fxCtrl1", "groupA", "groupB", "enhance", "dist", "phaser", "spectrum", "delay", "chorus", "reverb"};

}  // namespace

TEST(JD990CommonPage, PanelsColoursAndRows) {
  const auto& f = fields(page());
  ASSERT_TRUE(f.prefix);
  const auto* fixed = f.prefix->get<PatchControllerPrefix::Fixed>();
  ASSERT_TRUE(fixed);
  // The page puts `common` in front of its paths, which is why the label texts below read _level
  // and not _common_level.
  EXPECT_EQ(fixed->path, SynthPath{common});
  EXPECT_EQ(f.color, 1);
  EXPECT_FALSE(f.border);
  EXPECT_EQ(builderIds(page()), (Strings{"level", "toneCtrl", "lohi", "solo", "porta", "fxCtrl0", "fxCtrl1", "struct", "eq", "active", "groupA",
                                         "groupB", "enhance", "dist", "phaser", "spectrum", "delay", "chorus", "reverb"}));
  for (const auto& b : f.builders) {
    const auto* p = b.get<PatchControllerBuilder::Panel>();
    ASSERT_TRUE(p);
    const bool isFx = std::find(fxPanels.begin(), fxPanels.end(), p->id) != fxPanels.end();
    // Panels outside the effects must hold no colour of their own, which is not the same as
    // holding the page's colour 1.
    EXPECT_EQ(p->color, isFx ? std::optional(2) : std::nullopt) << p->id;
    EXPECT_FALSE(p->clearBG) << p->id;
    EXPECT_TRUE(p->prefix.empty()) << p->id;
  }

  // One number per row, titles included. lohi has five rows of four, one column per tone, and
  // struct has two rows with a single picture each.
  const std::map<std::string, std::vector<std::size_t>> sizes{
      {"level", {7}},   {"toneCtrl", {2}},   {"lohi", {4, 4, 4, 4, 4}}, {"solo", {3}},   {"porta", {4}},  {"fxCtrl0", {3}},
      {"fxCtrl1", {3}}, {"struct", {1, 1}},  {"eq", {3, 4}},            {"active", {4}}, {"groupA", {5}}, {"groupB", {5}},
      {"enhance", {3}}, {"dist", {4}},       {"phaser", {6}},           {"spectrum", {8}}, {"delay", {8}}, {"chorus", {6}},
      {"reverb", {7}},
  };
  for (const auto& [id, expected] : sizes) EXPECT_EQ(rowSizes(id), expected) << id;

  // The seven effect titles.
  for (const std::string id : {"enhance", "dist", "phaser", "spectrum", "delay", "chorus", "reverb"}) {
    const auto& first = builder(page(), id).get<PatchControllerBuilder::Panel>()->items.at(0).items.at(0);
    const auto* basic = first.get<PatchControllerPanelItem::Basic>();
    ASSERT_TRUE(basic) << id;
    const auto* label = basic->control.get<PatchControllerControl::Label>();
    ASSERT_TRUE(label) << id;
    EXPECT_EQ(label->align, ZVTextAlignment::center) << id;
    EXPECT_EQ(label->size, 13) << id;
    EXPECT_TRUE(label->bold) << id;
    EXPECT_EQ(basic->width, 3.0) << id;
    // A title belongs to no parameter. Giving it a path would also add an entry to the control
    // counts compared in the next test.
    EXPECT_FALSE(basic->path) << id;
  }

  // Structure pictures: the parameters' own options, 300 × 105, no list of images.
  for (const auto& row : builder(page(), "struct").get<PatchControllerBuilder::Panel>()->items) {
    const auto* basic = row.items.at(0).get<PatchControllerPanelItem::Basic>();
    ASSERT_TRUE(basic);
    const auto* img = basic->control.get<PatchControllerControl::ImgSelect>();
    ASSERT_TRUE(img);
    EXPECT_EQ(img->w, 300);
    EXPECT_EQ(img->h, 105);
    EXPECT_FALSE(img->images);
    EXPECT_FALSE(img->spacing);
  }
}

TEST(JD990CommonPage, OneControlForEachCommonParameter) {
  // Maps each full parameter path to the number of controls on the page that use it.
  const auto counts = JD990PagesFixture::controlCounts(page());
  std::map<SynthPath, int> expected;
  for (const Parm& p : jd990VoiceCommonParms()) {
    const SynthPath full = SynthPath{common} + p.path;
    // Two kinds of parameter are not expected on this page: the delay mode, and the tone switches
    // of the form tone/n/on. The size check keeps longer or shorter tone paths in the comparison.
    const bool shownElsewhere = p.path == SynthPath{delay, mode} || (p.path.size() == 3 && p.path[0] == tone && p.path[2] == on);
    if (!shownElsewhere) expected[full] = 1;
  }
  // This agrees with the row sizes above: they add up to 107 items, and seven of those are titles
  // without a path.
  EXPECT_EQ(expected.size(), 100u);
  // Comparing whole maps catches a parameter with no control, one with two, and a control whose
  // path is not in the table.
  EXPECT_EQ(counts, expected);
}

TEST(JD990CommonPage, LabelsAndPaths) {
  // The indexes are row, then column. Column 2 is tone 2, shown as (C), and the row below holds
  // the same tone's high key.
  EXPECT_EQ(rowsOf(builder(page(), "lohi"))[0][2], "(C) Lo Key@_tone_2_key_lo");
  EXPECT_EQ(rowsOf(builder(page(), "lohi"))[1][2], "Hi Key@_tone_2_key_hi");
  // Here the tone number is the last path step, unlike tone_2_key_lo, where it comes before the
  // name.
  EXPECT_EQ(rowsOf(builder(page(), "lohi"))[4][3], "Velo Fade@_velo_fade_3");
  EXPECT_EQ(rowsOf(builder(page(), "active"))[0][0], "Active A@_tone_0_active");
  EXPECT_EQ(rowsOf(builder(page(), "level"))[0][0], "Level@_level");
  EXPECT_EQ(rowsOf(builder(page(), "groupB"))[0][4], "FX Balance@_fx_1_balance");
  EXPECT_EQ(rowsOf(builder(page(), "spectrum")),
            (std::vector<Strings>{{"Spectrum#-", "250@_spectral_0", "500@_spectral_1", "1k@_spectral_2", "2k@_spectral_3", "4k@_spectral_4",
                                   "8k@_spectral_5", "Bandwidth@_spectral_skirt"}}));
  EXPECT_EQ(rowsOf(builder(page(), "phaser"))[0][1], "Manual@_phase_freq");
  EXPECT_EQ(rowsOf(builder(page(), "enhance"))[0], (Strings{"Enhance#-", "Sens@_extra_sens", "Mix@_extra_mix"}));
}

TEST(JD990CommonPage, PortamentoAndBlockLabels) {
  ASSERT_EQ(fields(page()).effects.size(), 5u);
  // With solo at 0 the portamento panel is dimmed, and with 1 it is shown in full.
  EXPECT_EQ(runEffect(0, SynthPathInts{{{solo}, 0}}), (Strings{"dimPanel(true, porta, 0.5)"}));
  EXPECT_EQ(runEffect(0, SynthPathInts{{{solo}, 1}}), (Strings{"dimPanel(false, porta, 0.5)"}));
  // No switches are given, so the labels must come from the order alone. Order 12 names the four
  // positions Spectrum, Phaser, Dist and Enhancer.
  EXPECT_EQ(runEffect(1, chain(0, 12, {})),
            (Strings{"setCtrlLabel(_fx_0_part_0_on, Spectrum)", "setCtrlLabel(_fx_0_part_1_on, Phaser)", "setCtrlLabel(_fx_0_part_2_on, Dist)",
                     "setCtrlLabel(_fx_0_part_3_on, Enhancer)"}));
  EXPECT_EQ(runEffect(2, chain(1, 5, {})),
            (Strings{"setCtrlLabel(_fx_1_part_0_on, Reverb)", "setCtrlLabel(_fx_1_part_1_on, Delay)", "setCtrlLabel(_fx_1_part_2_on, Chorus)"}));
}

TEST(JD990CommonPage, PanelDimmingFollowsTheOrder) {
  // The rule answers for each panel of a group, dimmed or not, so a case has to list them all
  // between the two arguments. The texts are sorted to match the sorted result of the effect.
  const auto dims = [](std::vector<std::string> dimmed, std::vector<std::string> shown) {
    Strings out;
    for (const auto& id : dimmed) out.push_back("dimPanel(true, " + id + ", 0.4)");
    for (const auto& id : shown) out.push_back("dimPanel(false, " + id + ", 0.4)");
    return sorted(out);
  };
  struct Case {
    const char* what;
    std::size_t effect;
    SynthPathInts values;
    Strings expected;
  };
  // The same switches dim different panels under different orders. With block 1 off, order 12 dims
  // spectrum because Spectrum comes first there, while order 0 dims dist. In group B, order 5 runs
  // Reverb, Delay, Chorus, so block 3 off dims chorus. Case names count blocks from 1, paths from
  // 0.
  const Case cases[] = {
      {"A 12, block 1 off", 3, chain(0, 12, {0, 1, 1, 1}), dims({"spectrum"}, {"dist", "phaser", "enhance"})},
      {"A 0, block 1 off", 3, chain(0, 0, {0, 1, 1, 1}), dims({"dist"}, {"phaser", "spectrum", "enhance"})},
      {"A all on", 3, chain(0, 7, {1, 1, 1, 1}), dims({}, {"dist", "phaser", "spectrum", "enhance"})},
      {"A all off", 3, chain(0, 23, {0, 0, 0, 0}), dims({"dist", "phaser", "spectrum", "enhance"}, {})},
      // Only 1 is on; a switch the patch does not hold is off.
      {"A 0, block 3 missing, block 4 at 2", 3, chain(0, 0, {1, 1, std::nullopt, 2}), dims({"spectrum", "enhance"}, {"dist", "phaser"})},
      {"B 5, block 3 off", 4, chain(1, 5, {1, 1, 0}), dims({"chorus"}, {"reverb", "delay"})},
      {"B all on", 4, chain(1, 2, {1, 1, 1}), dims({}, {"chorus", "delay", "reverb"})},
      {"B all off", 4, chain(1, 0, {0, 0, 0}), dims({"chorus", "delay", "reverb"}, {})},
  };
  for (const auto& c : cases) EXPECT_EQ(sorted(runEffect(c.effect, c.values)), c.expected) << c.what;

  // The plain functions answer the same on trees keyed by the watched paths.
  EXPECT_EQ(sorted(zv::testing::describeAll(jd990FxGroupADim(chain(0, 12, {0, 1, 1, 1})))), dims({"spectrum"}, {"dist", "phaser", "enhance"}));
  EXPECT_EQ(sorted(zv::testing::describeAll(jd990FxGroupBDim(chain(1, 5, {1, 1, 0})))), dims({"chorus"}, {"reverb", "delay"}));
}

TEST(JD990CommonPage, Layout) {
  // Each text gives the kind of rule, the panels with their weights and the edges they are tied
  // to. The first two rows split alike: level takes 7, as solo and porta do with 3 + 4, dist and
  // enhance take 3, and the groups 5.5. Both total 15.5, so changing one weight moves that row's
  // panels out of line with the other's. The final rule ties the bottoms of three columns
  // together.
  EXPECT_EQ(JD990PagesFixture::describe(fields(page()).layout),
            (Strings{
                "row level:7 dist:3 groupA:5.5 [top,bottom]",
                "row solo:3 porta:4 enhance:3 groupB:5.5 [top,bottom]",
                "row lohi:4 eq:4 phaser:6.5 [top]",
                "row active:4 toneCtrl:3 fxCtrl0:4 fxCtrl1:4 [top,bottom]",
                "col level:1 solo:1 lohi:5 active:1 [leading]",
                "colPart eq:2 struct:3 [leading,trailing]",
                "colPart phaser:1 spectrum:1 delay:1 chorus:1 reverb:1 [leading,trailing]",
                "eq lohi struct reverb bottom",
            }));
}

}  // namespace JD990CommonPageTests
