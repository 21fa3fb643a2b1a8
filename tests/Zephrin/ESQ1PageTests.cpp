// The voice page of the ESQ-1 family over page states: the Sync/AM switch and its two bits, the
// dimming of modulation slots, program selects and amplifiers, the envelope menu, and the
// panels and layout.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Fixtures/SeededRandom.h"
#include "Omberly/PageEffectsFixture.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Pages/PatchControllerState.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Vocabulary/Random.h"
#include "Zephrin/ESQ1/ESQ1.h"

// Names of this file stay its own where test files are compiled together.
namespace ESQ1PageTests {

using namespace zv;
using namespace zv::sp;
using namespace Zephrin;
using namespace PageEffects;

namespace {

const PatchController& page() { return ESQ1::voiceController(); }

// Keeps the order of the list and returns an empty one when nothing matches, so a check on the
// result can fail only for a line that contains the part.
Strings matching(const Strings& list, const std::string& part) {
  Strings out;
  for (const auto& s : list) {
    if (s.find(part) != std::string::npos) out.push_back(s);
  }
  return out;
}

// The effect must hold a Change, because the result of get is dereferenced without a null check.
const PatchControllerEffect::Change& changeEffect(const PatchControllerEffect& e) { return *e.get<PatchControllerEffect::Change>(); }

// Calls the effect's function directly on a state made of these values alone, without going
// through a page, so the result holds only what this one effect does.
Strings runEffect(const PatchControllerEffect& e, const SynthPathInts& values) {
  return zv::testing::describeAll(changeEffect(e).fn(replaced(values), {}));
}

/// Every path a control of the page or of its child pages edits.
void esqCollectPaths(const PatchController& p, const SynthPath& prefix, std::set<SynthPath>& out) {
  // A page that is not a Patch has no builders to walk and adds no paths.
  const PatchController::Patch* fieldsOf = p.get<PatchController::Patch>();
  if (!fieldsOf) return;
  for (const auto& b : fieldsOf->builders) {
    if (const auto* c = b.get<PatchControllerBuilder::Children>()) {
      const auto* childFields = c->child->get<PatchController::Patch>();
      // A child page without a prefix gets an empty word, so its paths would begin with the index
      // alone.
      const SynthPath word = childFields && childFields->prefix ? std::get<PatchControllerPrefix::Index>(childFields->prefix->kind).path
                                                                : SynthPath{};
      // A child page is walked once per copy with the index added to its word: amp with a count of
      // 3 gives paths under amp 0, amp 1 and amp 2.
      for (int k = 0; k < c->count; ++k) esqCollectPaths(*c->child, word + i(k), out);
    }
    // Only grids and panels hold rows of controls. For other builders the pointer stays null and
    // the loop moves on.
    const std::vector<PatchControllerBuilderRow>* rows = nullptr;
    if (const auto* g = b.get<PatchControllerBuilder::Grid>()) rows = &g->items;
    if (const auto* q = b.get<PatchControllerBuilder::Panel>()) rows = &q->items;
    if (!rows) continue;
    for (const auto& row : *rows) {
      for (const auto& item : row.items) {
        // Items of another kind, such as the envelope display, are passed over: they are not
        // counted as controls that edit a path.
        if (const auto* basic = item.get<PatchControllerPanelItem::Basic>()) {
          // An explicit path wins over the id, since a control may be named differently from what
          // it edits. The id stands in only when no path is given.
          if (basic->path) out.insert(prefix + *basic->path);
          else if (basic->id) out.insert(prefix + *basic->id);
        }
      }
    }
  }
}

}  // namespace

TEST(ESQ1Page, SyncAndAmShareOneSwitch) {
  // This path names the control only. The voice keeps sync and am as two parameters, and the
  // switch's value packs them as sync + 2 * am.
  const SynthPath id{sp::sync, am};
  EXPECT_TRUE(contains(onSetup(page()), "configCtrl(" + keyOf(id) + ", span options)"));
  // "AM" on a voice with sync on: both bits in one change.
  const auto state = replaced(SynthPathInts{{{sp::sync}, 1}, {{am}, 0}});
  // The value 2 is binary 10, so sync goes from 1 to 0 and am from 0 to 1.
  const Strings moved = onControl(page(), id, state, PatchControllerControls{{id, 2}});
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_NE(moved[0].find("params"), std::string::npos);
  EXPECT_NE(moved[0].find(keyOf({sp::sync}) + "=0"), std::string::npos);
  EXPECT_NE(moved[0].find(keyOf({am}) + "=1"), std::string::npos);
  // "Sync" sets sync alone.
  const Strings syncOnly = onControl(page(), id, state, PatchControllerControls{{id, 1}});
  // The value 1 gives sync 1 and am 0, which the state already holds, yet both are still written
  // in the one change.
  ASSERT_EQ(syncOnly.size(), 1u);
  EXPECT_NE(syncOnly[0].find(keyOf({sp::sync}) + "=1"), std::string::npos);
  EXPECT_NE(syncOnly[0].find(keyOf({am}) + "=0"), std::string::npos);
  // Both bits show as 3; none as 0.
  const std::string shown = "setValue(" + keyOf(id) + ", ";
  // The way back from voice to control: 1 + 2 * 1 = 3.
  EXPECT_TRUE(contains(onStateText(page(), replaced(SynthPathInts{{{sp::sync}, 1}, {{am}, 1}})), shown + "3)"));
  EXPECT_TRUE(contains(onStateText(page(), replaced(SynthPathInts{{{sp::sync}, 0}, {{am}, 0}})), shown + "0)"));
}

TEST(ESQ1Page, ModulationSlotsDimWhileTheirSourceIsOffOrTheirAmountZero) {
  // The effect is built for one slot and finds the source and amount under the path it is given.
  const auto effect = ESQ1::modDims({mod, i(0)});
  const auto dims = [&](SynthPathInts values) { return runEffect(effect, values); };
  const std::string srcKey = keyOf({mod, i(0), src});
  const std::string amtKey = keyOf({mod, i(0), amt});
  // Source and amount dim together, so each outcome is a pair of lines in this order.
  const Strings dimmed{"dimItem(true, " + srcKey + ", -)", "dimItem(true, " + amtKey + ", -)"};
  const Strings shown{"dimItem(false, " + srcKey + ", -)", "dimItem(false, " + amtKey + ", -)"};
  // "Off" dims the slot whatever its amount.
  for (int amount : {-63, 0, 1, 63}) EXPECT_EQ(dims(SynthPathInts{{{mod, i(0), src}, 15}, {{mod, i(0), amt}, amount}}), dimmed) << amount;
  EXPECT_EQ(dims(SynthPathInts{{{mod, i(0), src}, 3}, {{mod, i(0), amt}, 0}}), dimmed);
  // An amount missing from the state counts as zero, so a live source alone does not light the
  // slot.
  EXPECT_EQ(dims(SynthPathInts{{{mod, i(0), src}, 3}}), dimmed);
  // The test is for a nonzero amount, not a positive one: -5 modulates too and leaves the slot
  // lit.
  EXPECT_EQ(dims(SynthPathInts{{{mod, i(0), src}, 3}, {{mod, i(0), amt}, -5}}), shown);

  // The oscillator page dims both its slots, the voice page the filter's and pan's.
  const auto& osc = ESQ1::oscController();
  // Source 15 is "Off", so the first slot dims despite its amount of 20, while the second, with
  // source 2 and the same amount, stays lit. Each slot must follow its own values only.
  const auto oscDims = onStateText(
      osc, replaced(SynthPathInts{{{mod, i(0), src}, 15}, {{mod, i(0), amt}, 20}, {{mod, i(1), src}, 2}, {{mod, i(1), amt}, 20}}));
  EXPECT_TRUE(contains(oscDims, "dimItem(true, " + srcKey + ", -)"));
  EXPECT_TRUE(contains(oscDims, "dimItem(false, " + keyOf({mod, i(1), src}) + ", -)"));
  const auto voiceDims = onStateText(page(), replaced(SynthPathInts{{{pan, mod, src}, 15}, {{pan, mod, amt}, 9}}));
  EXPECT_TRUE(contains(voiceDims, "dimItem(true, " + keyOf({pan, mod, amt}) + ", -)"));
}

TEST(ESQ1Page, ProgramSelectsDimWithTheirSettingAndListTheBank) {
  // Narrows the page's output to lines about the program selects, leaving out what other effects
  // say about the same state.
  const auto states = [](SynthPathInts values) { return matching(onStateText(page(), replaced(values)), "pgm"); };
  // Split layer is on, layer is off and the split direction is 1 (Lower), so just one of the three
  // selects should dim.
  const Strings layerOff = states(SynthPathInts{{{split, layer}, 1}, {{layer}, 0}, {{split, direction}, 1}});
  EXPECT_TRUE(contains(layerOff, "dimItem(true, " + keyOf({layer, pgm}) + ", -)"));
  EXPECT_TRUE(contains(layerOff, "dimItem(false, " + keyOf({split, layer, pgm}) + ", -)"));
  EXPECT_TRUE(contains(layerOff, "dimItem(false, " + keyOf({split, pgm}) + ", -)"));
  // Lower is 1 and Upper is 3, and either one lights the split program. Only the direction 0 dims
  // it.
  for (int value : {1, 3})
    EXPECT_TRUE(contains(states(SynthPathInts{{{split, direction}, value}}), "dimItem(false, " + keyOf({split, pgm}) + ", -)"));
  EXPECT_TRUE(contains(states(SynthPathInts{{{split, direction}, 0}}), "dimItem(true, " + keyOf({split, pgm}) + ", -)"));

  // Each select takes its choices from the bank's names the editor publishes.
  const Strings setup = onStateText(page(), stateOf(PatchControllerState::Event::prefixChange(), {}));
  for (const SynthPath& id : {SynthPath{split, layer, pgm}, SynthPath{layer, pgm}, SynthPath{split, pgm}})
    EXPECT_TRUE(contains(setup, "configCtrl(" + keyOf(id) + ", full " + keyOf({patch, sp::name}) + ")")) << keyOf(id);
}

TEST(ESQ1Page, AnAmplifierThatIsOffDimsItsPage) {
  const auto& amp = ESQ1::ampController();
  // The state carries the full path with prefix and index, as the amplifier page sees it for its
  // third copy. Off dims the whole panel rather than single items.
  EXPECT_TRUE(
      contains(onStateText(amp, replaced(SynthPathInts{{{sp::amp, i(2), on}, 0}}, SynthPath{sp::amp, i(2)}, 2)), "dimPanel(true, -, -)"));
  EXPECT_TRUE(
      contains(onStateText(amp, replaced(SynthPathInts{{{sp::amp, i(2), on}, 1}}, SynthPath{sp::amp, i(2)}, 2)), "dimPanel(false, -, -)"));
  // Indexes count from zero and labels from one, so index 2 reads "Amp 3".
  EXPECT_EQ(onIndex(amp, 2), (Strings{"setCtrlLabel(" + keyOf({on}) + ", Amp 3)"}));
  EXPECT_EQ(onIndex(ESQ1::oscController(), 0), (Strings{"setCtrlLabel(" + keyOf({wave}) + ", Osc 1)"}));
  EXPECT_EQ(onIndex(ESQ1::envController(), 3), (Strings{"setCtrlLabel(" + keyOf({env}) + ", Env 4)"}));
}

TEST(ESQ1Page, EnvelopeMenuDisplayAndInit) {
  const auto& menuOf = menu(ESQ1::envController(), "ESQEnvelope");
  EXPECT_EQ(menuOf.path, (SynthPath{env}));
  // This order is shared by the initial and random values below, which are matched to paths by
  // position. Reordering one list alone would put levels into times.
  const std::vector<SynthPath> paths{{level, i(0)},    {level, i(1)},    {level, i(2)},   {sp::time, i(0)},
                                     {sp::time, i(1)}, {sp::time, i(2)}, {sp::time, i(3)}};
  EXPECT_EQ(menuOf.pathsFn(0), paths);
  ASSERT_TRUE(menuOf.init);
  // By position: all three levels at 63, then the times 0, 63, 0, 0.
  EXPECT_EQ(menuOf.init(0), (std::vector<int>{63, 63, 63, 0, 63, 0, 0}));
  ScopedRandomSource source(zv::testing::seeded(9));
  std::set<int> seen;
  for (int round = 0; round < 50; ++round) {
    const auto values = menuOf.rand(0);
    ASSERT_EQ(values.size(), 7u);
    for (std::size_t k = 0; k < 7; ++k) {
      // The first three values are levels, from -63 to 63. The four after them are times, which
      // cannot be negative.
      EXPECT_GE(values[k], k < 3 ? -63 : 0);
      EXPECT_LE(values[k], 63);
    }
    seen.insert(values[0]);
  }
  // More than ten different first levels in fifty rounds rules out a constant or nearly constant
  // result that would still pass the range checks.
  EXPECT_GT(seen.size(), 10u);

  const auto& grid = *builder(ESQ1::envController(), "").get<PatchControllerBuilder::Grid>();
  const auto& display = *grid.items[0].items[0].get<PatchControllerPanelItem::DisplayItem>();
  ASSERT_EQ(display.maps.size(), 7u);
  // The display works in fractions of full scale: 63 / 63 is 1 and -63 / 63 is -1.
  EXPECT_DOUBLE_EQ(display.maps[0].map(63), 1.0);
  EXPECT_DOUBLE_EQ(display.maps[4].map(-63), -1.0);
}

TEST(ESQ1Page, PanelsLayoutAndEveryParameterOnce) {
  // A number after the star is how many copies of a child page are shown. The plain "amp" is a
  // panel of its own beside the three amplifier pages.
  EXPECT_EQ(builderIds(page()), (Strings{"osc*3", "amp*3", "mods", "filter", "amp", "splits", "lfo*3", "env*4"}));
  EXPECT_EQ(rowsOf(builder(page(), "splits")).size(), 7u);
  EXPECT_EQ(fields(page()).layout.size(), 10u);

  std::set<SynthPath> edited;
  esqCollectPaths(page(), {}, edited);
  std::set<SynthPath> expected;
  // The parameter table is the reference, so a parameter added there without a control on the page
  // fails the comparison, and so does a control whose path is not in the table.
  for (const auto& parm : ESQ1::parms()) expected.insert(parm.path);
  // The switch stands for sync and am.
  expected.erase(SynthPath{sp::sync});
  expected.erase(SynthPath{am});
  expected.insert(SynthPath{sp::sync, am});
  EXPECT_EQ(edited, expected);
}

}  // namespace ESQ1PageTests
