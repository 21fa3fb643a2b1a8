/*
 * Checks the JD-800 module description as plain data: its identity, the sidebar's sections and
 * items, and the pages behind them. The tests take a page description from the module or from a
 * page function, walk its variants down to a builder, and compare texts, in which a control reads
 * as its label, an @ and its path joined by underscores. Behaviour that depends on state is tested
 * by handing a page a made-up state or index and comparing the changes it answers with. The local
 * helpers name a sidebar item's kind and count the pages nested in a description.
 */
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "Fixtures/AttrChangeText.h"
#include "Omberly/PageEffectsFixture.h"
#include "Velkor/JD800/JD800.h"
#include "Velkor/JD800/JD800Module.h"
#include "Velkor/JD800/JD800Pages.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Pages/PatchControllerState.h"
#include "ZVAPI/Vocabulary/Manufacturer.h"
#include "ZVAPI/Vocabulary/SynthPathTree.h"

// Names of this file stay its own where test files are compiled together.
namespace JD800ModuleTests {

using namespace zv;
using namespace zv::sp;
using namespace Velkor::JD800;
using namespace PageEffects;

namespace {

std::string kindOf(const ModuleTrussController& c) {
  if (std::holds_alternative<ModuleTrussController::Custom>(c.kind)) return "custom";
  if (std::holds_alternative<ModuleTrussController::Voice>(c.kind)) return "voice";
  if (std::holds_alternative<ModuleTrussController::Bank>(c.kind)) return "bank";
  // No expected row says "other", so a sidebar item of a further kind fails the comparison instead
  // of passing for one of these three.
  return "other";
}

/// Counts the pages of a description, children and sub-pages included.
int pageCount(const PatchController& page) {
  // The page itself counts as 1, and each recursive call below adds a whole subtree.
  int count = 1;
  const PatchControllerBuilders* builders = nullptr;
  if (const auto* p = page.get<PatchController::Patch>()) builders = &p->builders;
  if (const auto* p = page.get<PatchController::Paged>()) {
    builders = &p->builders;
    if (const auto* map = p->pages.get<PatchControllerPageSetup::Map>()) {
      // This walks the page descriptions, not the keys that lead to them: the special setup's map
      // has seven keys but two pages, and so adds two subtrees.
      for (const auto& [key, sub] : map->pages) count += pageCount(*sub);
    }
  }
  // A page that is neither Patch nor Paged has no builders to walk and stays at 1.
  if (!builders) return count;
  for (const auto& b : *builders) {
    if (const auto* c = b.get<PatchControllerBuilder::Child>()) count += pageCount(*c->child);
    // A Children builder holds one child description however many copies it shows, so the six
    // columns of the parts page add their column once.
    if (const auto* c = b.get<PatchControllerBuilder::Children>()) count += pageCount(*c->child);
  }
  return count;
}

}  // namespace

TEST(JD800Module, IdentityAndSidebar) {
  const auto& truss = *moduleTruss();
  EXPECT_EQ(truss.productId(), std::string(Manufacturer(Manufacturer::Case::velkor).shortId()) + ".jd800");
  EXPECT_EQ(truss.model(), "JD-800");
  EXPECT_EQ(truss.editorTruss(), editorTruss());
  // The parentheses around a braced list keep the preprocessor from splitting it at its commas
  // into several macro arguments.
  EXPECT_EQ(truss.colorGuide(), (std::vector<std::string>{"#8adb2d", "#a915e8", "#9aec2c", "#a60bff"}));
  // Section 0, item 2: the third row of the first section in the table below, which is Patch.
  EXPECT_EQ(truss.defaultIndexPath(), (IndexPath{0, 2}));
  EXPECT_EQ(truss.title(truss.defaultIndexPath()), "Patch");
  EXPECT_EQ(truss.core().configPaths, (std::vector<SynthPath>{{global}, {deviceId}}));

  struct Row {
    std::string title;
    SynthPath path;
    std::string kind;
  };
  const std::vector<std::vector<Row>> expected{
      {{"Config", {deviceId}, "custom"}, {"System", {global}, "custom"}, {"Patch", {patch}, "voice"}},
      {{"Parts", {perf}, "custom"},
       {"Part 1", {sp::part, i(0)}, "voice"},
       {"Part 2", {sp::part, i(1)}, "voice"},
       {"Part 3", {sp::part, i(2)}, "voice"},
       {"Part 4", {sp::part, i(3)}, "voice"},
       {"Part 5", {sp::part, i(4)}, "voice"},
       {"Special Setup", {rhythm}, "custom"}},
      {{"Patch Bank", {bank, patch}, "bank"}, {"Special Setup Bank", {bank, rhythm}, "bank"}},
  };
  // ASSERT ends the test here, because the lines below index the sections by number; the item
  // count is guarded in the same way before its loop.
  ASSERT_EQ(truss.sections().size(), 3u);
  EXPECT_FALSE(truss.sections()[0].title());
  EXPECT_EQ(truss.sections()[1].title(), "Multi");
  EXPECT_EQ(truss.sections()[2].title(), "Banks");
  for (std::size_t s = 0; s < expected.size(); ++s) {
    const auto items = truss.sections()[s].items();
    ASSERT_EQ(items.size(), expected[s].size()) << s;
    for (std::size_t k = 0; k < items.size(); ++k) {
      EXPECT_EQ(items[k].title, expected[s][k].title);
      EXPECT_EQ(items[k].path, expected[s][k].path) << items[k].title;
      const std::string kind = kindOf(items[k].controller);
      EXPECT_EQ(kind, expected[s][k].kind) << items[k].title;
      // Custom and voice items must have a page to walk; a bank item is not asked for one.
      if (kind != "bank") {
        const auto* page = items[k].controller.page();
        ASSERT_TRUE(page) << items[k].title;
        EXPECT_GT(pageCount(*page), 0) << items[k].title;
      }
    }
  }
  ASSERT_TRUE(truss.dirMap());
  // The edit buffer and the parts share the entry "Patch", while the parts page has its own,
  // "Part".
  EXPECT_EQ(truss.dirMap()->at({patch}), "Patch");
  EXPECT_EQ(truss.dirMap()->at({sp::part}), "Patch");
  EXPECT_EQ(truss.dirMap()->at({perf}), "Part");
}

TEST(JD800Module, PatchAndPartVoicePages) {
  // Item 0 of this section is Parts, so index 1 below is Part 1; in the first section, index 2 is
  // Patch.
  const auto items = moduleTruss()->sections()[1].items();
  // A part's voice hides its effects; the edit buffer's shows them.
  const auto& partCommon = *items[1].controller.page()->get<PatchController::Paged>()->pages.get<PatchControllerPageSetup::Map>()->pages.at({common});
  EXPECT_EQ(fields(partCommon).effects.size(), 6u);
  const auto patchItems = moduleTruss()->sections()[0].items();
  const auto& patchCommon = *patchItems[2].controller.page()->get<PatchController::Paged>()->pages.get<PatchControllerPageSetup::Map>()->pages.at({common});
  EXPECT_EQ(fields(patchCommon).effects.size(), 5u);
}

TEST(JD800Module, SettingsSystemAndPartsPages) {
  const PatchController settings = settingsController();
  EXPECT_EQ(builderIds(settings), (Strings{"main"}));
  EXPECT_EQ(rowsOf(builder(settings, "main")), (std::vector<Strings>{{"Device ID@_deviceId", "Channel@_channel", "PCM Card@_pcm"}}));

  const PatchController system = systemController();
  EXPECT_EQ(builderIds(system), (Strings{"eq", "tune", "delay", "chorus", "reverb"}));
  EXPECT_EQ(rowsOf(builder(system, "eq")), (std::vector<Strings>{{"Lo@_lo", "Mid@_mid", "Hi@_hi"}}));
  const std::pair<const char*, std::size_t> sizes[] = {{"tune", 1}, {"delay", 8}, {"chorus", 6}, {"reverb", 7}};
  for (const auto& [id, size] : sizes) EXPECT_EQ(rowsOf(builder(system, id)).at(0).size(), size) << id;
  // The event names reverb's switch as changed and the values hold it at 0, with delay and chorus
  // at 1. The expected list has one text, reverb's panel dimmed to 0.5, so a change for either of
  // the other two would fail.
  const PatchControllerState reverbOff(PatchControllerState::Event::valuesChange({{reverb, on}}), std::nullopt, {},
                                       {{{reverb, on}, 0}, {{delay, on}, 1}, {{chorus, on}, 1}}, {}, {});
  EXPECT_EQ(onStateText(system, reverbOff), (Strings{"dimPanel(true, reverb, 0.5)"}));
  EXPECT_EQ(fields(system).layout.size(), 4u);

  const PatchController parts = partsController();
  EXPECT_EQ(builderIds(parts), (Strings{"part*6"}));
  const auto* grid = fields(parts).layout.at(0).get<PatchControllerConstraint::Grid>();
  ASSERT_TRUE(grid);
  ASSERT_EQ(grid->rows.size(), 1u);
  EXPECT_EQ(grid->rows[0].row.size(), 6u);
  // Column ids count from 0, so the sixth column is "part5".
  EXPECT_EQ(grid->rows[0].row[5].first, "part5");
  const auto& column = *fields(parts).builders[0].get<PatchControllerBuilder::Children>()->child;
  EXPECT_EQ(rowsOf(fields(column).builders.at(0))[2], (Strings{"MIDI Ch@_channel", "Out Assign@_out"}));
  // Index 5 is the special part, whose 4-byte block has no pan parameter; its column dims pan and
  // both effect controls and takes the label Special.
  EXPECT_EQ(onIndex(column, 5), (Strings{"dimItem(true, _pan, 0)", "dimItem(true, _fx_mode, 0)", "dimItem(true, _fx_level, 0)",
                                         "setCtrlLabel(_text, Special)"}));
  // One column description serves all six indices, so the ordinary parts must undo the dimming
  // explicitly. Labels count from 1: index 0 reads "Part 1" and index 4 reads "Part 5".
  for (int n = 0; n < 5; ++n) {
    EXPECT_EQ(onIndex(column, n), (Strings{"dimItem(false, _pan, 0)", "dimItem(false, _fx_mode, 0)", "dimItem(false, _fx_level, 0)",
                                           "setCtrlLabel(_text, Part " + std::to_string(n + 1) + ")"}));
  }
}

}  // namespace JD800ModuleTests
