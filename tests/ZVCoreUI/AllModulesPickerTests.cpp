/*
 * Checks the list of modules a user can add, first through the data source by itself and then
 * through the whole picker. The fixture registers eight models from three makers, and each test
 * builds its own source or picker on the shared manager. Filter text decides which makers become
 * sections and which models become their items, so an index path names a model only under the
 * current filter. Selecting an item names and enables the button, and activating it adds the model
 * and calls the dismiss callback.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "ModulesWindowFixture.h"
#include "Screenshot.h"
#include "ZVCore/UI/ModulesWindow/AllModulesController.h"
#include "ZVCore/UI/ModulesWindow/SectionFlowLayout.h"

// Names of this file stay its own where test files are compiled together.
namespace AllModulesPickerTests {

using namespace zv;
using namespace zv::testing;

namespace {

// Registers the models out of order, so the sorted lists the tests expect cannot come from
// registration order.
struct AddModulePickerTest : ModulesWindowFixture {
  void SetUp() override {
    start();
    std::vector<std::shared_ptr<const ModuleProvider>> providers{
        dx7LikeProvider(),
        std::make_shared<NamedProvider>("Omberly", "TX802", "omberly.tx802"),
        std::make_shared<NamedProvider>("Omberly", "Dx21", "omberly.dx21"),
        std::make_shared<NamedProvider>("Omberly", "DX7II", "omberly.dx7ii"),
        std::make_shared<NamedProvider>("Omberly", "DX100", "omberly.dx100"),
        std::make_shared<NamedProvider>("acme", "Box", "acme.box"),
        std::make_shared<NamedProvider>("Velkor", "XP-50", "velkor.xp50"),
        std::make_shared<NamedProvider>("Velkor", "JV-1080", "velkor.jv1080"),
    };
    manager->handle(Action::addModuleProviders(providers));
    settle();
  }

  // Flattens the filtered list to "maker/model" strings in section and item order, so one
  // comparison covers grouping, sorting and filtering.
  static std::vector<std::string> models(const AllModulesDataSource& source) {
    std::vector<std::string> out;
    for (const auto& maker : source.filteredManufacturers()) {
      for (const auto& p : source.modules(maker)) out.push_back(maker + "/" + p->model());
    }
    return out;
  }
};

TEST_F(AddModulePickerTest, MakersAndModelsInPlainOrderNarrowedByTheFilter) {
  AllModulesDataSource source(*manager, main);
  // The order is by character code, so capitals come before small letters: "acme" follows
  // "Velkor", "DX7II" precedes "Dx21", and "DX100" precedes "DX7" because '1' is below '7'.
  EXPECT_EQ(source.manufacturers(), (std::vector<std::string>{"Omberly", "Velkor", "acme"}));
  EXPECT_EQ(models(source), (std::vector<std::string>{"Omberly/DX100", "Omberly/DX7", "Omberly/DX7II", "Omberly/Dx21", "Omberly/TX802",
                                                     "Velkor/JV-1080", "Velkor/XP-50", "acme/Box"}));
  source.setFilterText("dX");
  EXPECT_EQ(models(source), (std::vector<std::string>{"Omberly/DX100", "Omberly/DX7", "Omberly/DX7II", "Omberly/Dx21"}));
  // Makers left with no model lose their section, so section 1 no longer exists and its maker is
  // nullopt.
  EXPECT_EQ(source.numberOfSections(), 1);
  // Index paths are item first, then section: {3, 0} is the fourth and last match, and {4, 0} is
  // one past it and gives null.
  EXPECT_EQ(source.module({3, 0})->model(), "Dx21");
  EXPECT_EQ(source.module({4, 0}), nullptr);
  EXPECT_EQ(source.manufacturer(1), std::nullopt);
  // A maker whose own name holds the text keeps every model.
  source.setFilterText("VEL");
  EXPECT_EQ(models(source), (std::vector<std::string>{"Velkor/JV-1080", "Velkor/XP-50"}));
  // Spaces and hyphens do not count: a model is found however its name is spaced.
  source.setFilterText("xp 50");
  EXPECT_EQ(models(source), (std::vector<std::string>{"Velkor/XP-50"}));
  source.setFilterText("jV1080");
  EXPECT_EQ(models(source), (std::vector<std::string>{"Velkor/JV-1080"}));
  // Read as "dx7i", which is in DX7II but not in DX7.
  source.setFilterText("dx 7 i");
  EXPECT_EQ(models(source), (std::vector<std::string>{"Omberly/DX7II"}));
  source.setFilterText("XQ");
  EXPECT_TRUE(models(source).empty());

  // A model registered while the picker is open appears.
  manager->handle(Action::addModuleProviders({std::make_shared<NamedProvider>("Zeta", "Z1", "zeta.z1")}));
  settle();
  // The filter is still "XQ", yet all four makers are listed: manufacturers() ignores the filter.
  // "Zeta" sorts before "acme" because of its capital.
  EXPECT_EQ(source.manufacturers().back(), "acme");
  EXPECT_EQ(source.manufacturers().size(), 4u);
}

TEST_F(AddModulePickerTest, SelectingNamesTheButtonAndActivatingAddsTheModel) {
  AllModulesController picker(services());
  int dismissed = 0;
  picker.dismiss = [&dismissed] { ++dismissed; };
  picker.view()->resize(400, 520);
  picker.view()->show();
  auto* grid = picker.collectionView();
  EXPECT_FALSE(picker.addButton()->isEnabled());
  // Stops the test here on a wrong count, since headers 0 and 2 are dereferenced next.
  ASSERT_EQ(grid->numberOfSections(), 3);
  EXPECT_EQ(static_cast<AllModulesHeaderView*>(grid->header(0))->textField()->text(), "OMBERLY");
  EXPECT_EQ(static_cast<AllModulesHeaderView*>(grid->header(2))->textField()->text(), "ACME");

  // Rows span the grid, 30 high, under 26-high headers; the last section has 8 more below.
  const auto& layout = static_cast<const SectionFlowLayout&>(grid->layout());
  const double width = grid->bounds().width;
  EXPECT_EQ(layout.layoutAttributesForItem({0, 0})->frame, (CellRect{0, 26, width, 30}));
  EXPECT_EQ(layout.layoutAttributesForSupplementaryView(CellElementKind::sectionHeader, {0, 1})->frame.height, 26);
  // Three headers, eight rows (5 + 2 + 1) and the bottom space: 78 + 240 + 8 = 326.
  EXPECT_EQ(layout.collectionViewContentSize().height, 3 * 26 + 8 * 30 + 8);

  // Item 1 is DX7, since DX100 sorts ahead of it.
  grid->selectItem({1, 0});
  EXPECT_TRUE(picker.addButton()->isEnabled());
  EXPECT_EQ(picker.addButton()->text(), "Add DX7 Editor");
  auto* cell = static_cast<AllModulesCell*>(grid->cellForItem({1, 0}));
  EXPECT_EQ(cell->modelLabel()->text(), "DX7");
  EXPECT_EQ(cell->shownDotColor(), MainWindowColors::selectedRowDot());
  // A model without a description has no dot.
  EXPECT_EQ(static_cast<AllModulesCell*>(grid->cellForItem({0, 0}))->shownDotColor(), std::nullopt);

  // Typing clears the choice.
  QTest::keyClicks(picker.searchField(), "t");
  EXPECT_TRUE(grid->selectionIndexPaths().empty());
  EXPECT_EQ(picker.addButton()->text(), "Add Editor");
  EXPECT_FALSE(picker.addButton()->isEnabled());
  picker.searchField()->clear();

  // Clearing the text did not bring the choice back, so DX7 has to be selected again.
  grid->selectItem({1, 0});
  // Marks where the output stands, so that only events from the activation are counted.
  const std::size_t before = outputs.size();
  // Sends the grid's activation action straight to the picker, with the grid as sender, without a
  // real double click.
  picker.performAction("activateCell:", grid);
  EXPECT_EQ(dismissed, 1);
  // Must hold before items.back() is read, which needs a non-empty list.
  ASSERT_EQ(eventsSince(before, "added DX7"), 1);
  EXPECT_EQ(manager->state().items.back().moduleId, dx7LikeProvider()->productId());

  // Without a choice nothing is added and the picker stays.
  grid->deselectAll();
  picker.addToMyModules();
  EXPECT_EQ(dismissed, 1);
  // The one item is the DX7 added above.
  EXPECT_EQ(manager->state().items.size(), 1u);
}

TEST_F(AddModulePickerTest, FilteredPickerScreenshot) {
  AllModulesController picker(services());
  picker.view()->resize(380, 300);
  picker.view()->show();
  QTest::keyClicks(picker.searchField(), "dX");
  // The filter keeps the sorted order, so item 1 is still DX7, after DX100.
  picker.collectionView()->selectItem({1, 0});
  EXPECT_EQ(picker.collectionView()->numberOfSections(), 1);
  EXPECT_EQ(picker.addButton()->text(), "Add DX7 Editor");
  EXPECT_TRUE(saveScreenshot(*picker.view(), "modules-picker-filtered"));
}

}  // namespace
}  // namespace AllModulesPickerTests
