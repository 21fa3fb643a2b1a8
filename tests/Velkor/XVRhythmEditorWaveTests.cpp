/*
 * Checks the two views of a rhythm tone's four waves: the page that edits one wave chosen by a
 * switcher, and the page that shows all four as columns. Both are built from the control
 * configuration, then their layout is read back and their effects are run against small states to
 * see which panels dim. Effects are reached by position, so adding or moving one in a page shifts
 * the indices used here. The copy test carries one wave's values onto another through the page's
 * menu.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Fixtures/AttrChangeText.h"
#include "Omberly/PageEffectsFixture.h"
#include "Velkor/XV/XVPages.h"
#include "Velkor/XV/XVPerf.h"
#include "Velkor/XV/XVRhythm.h"
#include "Velkor/XV/XVRhythmEditor.h"
#include "ZVAPI/Pages/PatchControllerState.h"
#include "ZVAPI/Vocabulary/SynthPathTree.h"

// Names of this file stay its own where test files are compiled together.
namespace XVRhythmEditorWaveTests {

using namespace zv;
using namespace zv::sp;
using namespace Velkor::XV;
using namespace PageEffects;
using zv::testing::answer;
using Effect = PatchControllerEffect;
using Builder = PatchControllerBuilder;
using Item = PatchControllerPanelItem;

namespace {

SynthPath at(const std::string& text) { return SynthPath::parsePath(text); }

// Throws when the id is missing, and otherwise returns a reference into the page, which must stay
// alive while it is used.
const Builder::Panel& panelNamed(const PatchController& page, const std::string& id) {
  for (const auto& b : fields(page).builders) {
    if (const auto* p = b.get<Builder::Panel>(); p && p->id == id) return *p;
  }
  throw std::logic_error("no panel " + id);
}

/// Every answer of the page's `change` effects at positions [from, to).
Strings answersOf(const PatchController& page, std::size_t from, std::size_t to, const PatchControllerState& state) {
  Strings out;
  for (std::size_t k = from; k < to; ++k) {
    // The answers are joined in effect order, so the expected lists depend on the order of effects
    // as well as on their content.
    const auto more = answer(fields(page).effects.at(k), state);
    out.insert(out.end(), more.begin(), more.end());
  }
  return out;
}

}  // namespace

TEST(XVRhythmWaveEditor, SingleWavePanel) {
  const PatchController wmt = xvRhythmWMTController(xv5080CtrlConfig());
  const auto& f = fields(wmt);
  ASSERT_TRUE(f.prefix);
  const auto* prefix = std::get_if<PatchControllerPrefix::Index>(&f.prefix->kind);
  ASSERT_TRUE(prefix);
  // The page's index picks the wave: index 2 edits wave/2 of the tone in view, which the switcher
  // labels "3".
  EXPECT_EQ(prefix->path, SynthPath{wave});
  EXPECT_EQ(f.border, 3);
  const auto* switcher = panelNamed(wmt, "switch").items.at(0).items.at(0).get<Item::Switcher>();
  ASSERT_TRUE(switcher);
  EXPECT_EQ(switcher->label, std::optional<std::string>("WMT"));
  EXPECT_EQ(switcher->options, (Strings{"1", "2", "3", "4"}));
  EXPECT_EQ(rowsOf(builder(wmt, "on")), (std::vector<Strings>{{"On@" + keyOf(at("on")), "Wave Group#" + keyOf(at("wave/group")),
                                                                "Wave L#" + keyOf(at("wave/number/0")), "Wave R#" + keyOf(at("wave/number/1")),
                                                                "Gain@" + keyOf(at("wave/gain"))}}));
  EXPECT_EQ(rowsOf(builder(wmt, "velo"))[0],
            (Strings{"Fade\u2192@" + keyOf(at("velo/fade/lo")), "Velo Lo@" + keyOf(at("velo/range/lo")), "Velo Hi@" + keyOf(at("velo/range/hi")),
                     "\u2190Fade@" + keyOf(at("velo/fade/hi"))}));

  const auto& waveMenu = menu(wmt, "JDXiDrWMT");
  EXPECT_EQ(waveMenu.path, SynthPath{button});
  std::vector<SynthPath> waveParms;
  for (const auto& p : xvRhythmWaveParms()) waveParms.push_back(p.path);
  ASSERT_EQ(waveParms.size(), 20u);
  // The menu must copy the wave parameters in full and in their listed order.
  EXPECT_EQ(waveMenu.pathsFn(0), waveParms);

  // The fifteen are one fxm dimming, one menu, four panel dimmings at 2 to 5 and nine wave effects
  // at 6 to 14.
  ASSERT_EQ(f.effects.size(), 15u);
  EXPECT_EQ(answer(f.effects[0], replaced({{at("fxm/on"), 0}})), (Strings{"dimPanel(true, fxm, -)"}));
  EXPECT_TRUE(f.effects[1].get<Effect::EditMenu>());
  // A wave switched off dims its panels; the switcher and the button are left alone.
  EXPECT_EQ(answersOf(wmt, 2, 6, replaced({{at("on"), 0}})),
            (Strings{"dimPanel(true, on, -)", "dimPanel(true, fxm, -)", "dimPanel(true, level, -)", "dimPanel(true, velo, -)"}));
  EXPECT_EQ(answersOf(wmt, 2, 6, replaced({{at("on"), 1}})),
            (Strings{"dimPanel(false, on, -)", "dimPanel(false, fxm, -)", "dimPanel(false, level, -)", "dimPanel(false, velo, -)"}));
  const auto waveEffects = xvWaveEffects(xv5080CtrlConfig().waveGroupOptions);
  ASSERT_EQ(waveEffects.size(), 9u);
  // Samples the first wave effect by its answer to an empty state, which shows that the wave
  // effects start at index 6.
  EXPECT_EQ(answer(f.effects[6], replaced({})), answer(waveEffects[0], replaced({})));
}

TEST(XVRhythmWaveEditor, WaveCopiedOntoAnotherWave) {
  const PatchController wmt = xvRhythmWMTController(xv5080CtrlConfig());
  const auto& waveMenu = menu(wmt, "JDXiDrWMT");
  // Two waves of one tone that differ in every parameter.
  SynthPathInts set;
  // Wave 0 gets 1 to 20 and wave 2 gets 50 to 69. The two ranges do not overlap, so a value left
  // unpasted cannot match by chance.
  int k = 0;
  for (const auto& p : xvRhythmWaveParms()) {
    set.set(at("tone/30/wave/0") + p.path, 1 + k);
    // The counter steps in this second call so that both waves use the same k for a parameter.
    set.set(at("tone/30/wave/2") + p.path, 50 + k++);
  }
  const auto state = stateOf(PatchControllerState::Event::patchReplace(), set, at("tone/30/wave/0"), 0);
  // Copies from the state's prefix, wave 0, and pastes at index 2. The returned paths are relative
  // to a wave, hence the target prefix added in the loop.
  const SynthPathInts pasted = copyPaste(waveMenu, state, waveMenu, 2);
  EXPECT_EQ(pasted.count(), 20u);
  for (const auto& [path, v] : pasted) set.set(at("tone/30/wave/2") + path, v);
  for (const auto& p : waveMenu.pathsFn(0)) EXPECT_EQ(set[at("tone/30/wave/2") + p], set[at("tone/30/wave/0") + p]) << keyOf(p);
}

TEST(XVRhythmWaveEditor, WMTPageShowsFourLabelledColumns) {
  const PatchController tonePage = xvRhythmToneController(xv5080CtrlConfig());
  const auto* inner = child(tonePage, "t").get<PatchController::Paged>();
  ASSERT_TRUE(inner);
  const auto& pages = inner->pages.get<PatchControllerPageSetup::Controllers>()->pages;
  ASSERT_EQ(pages.size(), 2u);
  const auto& row = fields(*pages[1]);
  ASSERT_EQ(row.builders.size(), 1u);
  // The four columns are one child page repeated, with no function of its own to map the indices.
  const auto* columns = row.builders[0].get<Builder::Children>();
  ASSERT_TRUE(columns);
  EXPECT_EQ(columns->count, 4);
  EXPECT_FALSE(columns->indexFn);

  const PatchController& column = *columns->child;
  // The columns share one definition, so the label has to come from the index: w = 0 turns the
  // "on" control's label into "WMT 1".
  for (int w = 0; w < 4; ++w) EXPECT_EQ(onIndex(column, w), (Strings{"setCtrlLabel(" + keyOf(at("on")) + ", WMT " + std::to_string(w + 1) + ")"}));
  const auto& cf = fields(column);
  EXPECT_EQ(cf.border, 3);
  ASSERT_EQ(cf.layout.size(), 1u);
  const auto* grid = cf.layout[0].get<PatchControllerConstraint::Grid>();
  ASSERT_TRUE(grid);
  std::vector<double> heights;
  Strings ids;
  // Flattens the grid into row heights and panel ids, so the two checks below cover both the
  // proportions and the order from top to bottom.
  for (const auto& r : grid->rows) {
    heights.push_back(r.height);
    for (const auto& kw : r.row) ids.push_back(kw.first);
  }
  EXPECT_EQ(heights, (std::vector<double>{2, 1, 2, 1}));
  EXPECT_EQ(ids, (Strings{"on", "fxm", "level", "velo"}));
  // The wave numbers stand in the second row here, while the single-wave page has them in its
  // first row beside the group and gain.
  EXPECT_EQ(rowsOf(builder(column, "on")).at(1), (Strings{"Wave L#" + keyOf(at("wave/number/0")), "Wave R#" + keyOf(at("wave/number/1"))}));

  // The whole column dims while its wave is off.
  ASSERT_EQ(cf.effects.size(), 2u + 9u + 1u);
  // The dimming names no panel and so covers the whole column with one effect, where the
  // single-wave page needs one for each panel.
  EXPECT_EQ(answer(cf.effects[1], replaced({{at("on"), 0}})), (Strings{"dimPanel(true, -, -)"}));
  EXPECT_EQ(answer(cf.effects[1], replaced({{at("on"), 1}})), (Strings{"dimPanel(false, -, -)"}));
}

}  // namespace XVRhythmEditorWaveTests
