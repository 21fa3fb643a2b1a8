/*
 * Checks how a module truss answers questions about its table: section and row counts, titles, the
 * path behind an index path and the reverse, and the controller a row opens. The first test mostly
 * reads one small fixture with three sections, so its expected index paths follow from the
 * fixture's row order. The second builds items directly and looks inside the controllers they
 * carry. No synth is needed, because the module handed to the controller lookup only throws.
 */
#include <gtest/gtest.h>

#include "ZVAPI/Editors/BasicModuleTruss.h"

// Names of this file stay its own where test files are compiled together.
namespace BasicModuleTrussTests {

using namespace zv;
using namespace zv::sp;
using Item = ModuleTrussSection::Item;

namespace {

PatchController blankPage() { return PatchController::patch(std::nullopt, std::nullopt, std::nullopt, {}); }

// Fills the module parameter of viewController. Both overrides throw, so a lookup that asked the
// module for its editor or truss would fail the test.
struct NoModule : AnySynthModule {
  AnySynthEditor& anySynthEditor() const override { throw std::logic_error("not used"); }
  const BasicModuleTruss& truss() const override { throw std::logic_error("not used"); }
};

// Rows by index path: {0, 0} MIDI Channel, {0, 1} Voice, {1, 0} Voice Bank, {2, 0} Backup. The
// tests repeat these positions, so adding or moving a row here changes their expected numbers.
BasicModuleTruss example(std::optional<IndexPath> indexPath = std::nullopt) {
  auto editor = std::make_shared<const BasicEditorTruss>("Example", TrussList{});
  return BasicModuleTruss(editor, Manufacturer::Case::access, "Virus B", "virusb",
                          {.sections = {ModuleTrussSection::first({Item::channel("MIDI Channel", "Global"), Item::voice("Voice", {patch}, blankPage())}),
                                        ModuleTrussSection::banks({Item::bank("Voice Bank", {bank})}), ModuleTrussSection::backup()},
                           .colorGuide = {"#ff0000"},
                           .indexPath = indexPath});
}

}  // namespace

TEST(BasicModuleTruss, SectionTable) {
  const auto t = example();
  EXPECT_EQ(t.id(), "access.virusb");
  EXPECT_EQ(t.productId(), "access.virusb");
  EXPECT_EQ(t.manufacturer(), "Access");
  EXPECT_EQ(t.model(), "Virus B");
  EXPECT_EQ(t.numberOfSections(), 3);
  EXPECT_EQ(t.numberOfRows(0), 2);
  EXPECT_EQ(t.numberOfRows(1), 1);
  EXPECT_EQ(t.numberOfRows(2), 1);
  // Sections run from 0 to 2. An index on either side reports zero rows instead of failing.
  EXPECT_EQ(t.numberOfRows(3), 0);
  EXPECT_EQ(t.numberOfRows(-1), 0);
  // The first section has no header, so it gives the same nullopt as section 3, which does not
  // exist.
  EXPECT_EQ(t.titleForHeader(0), std::nullopt);
  EXPECT_EQ(t.titleForHeader(1), "Banks");
  EXPECT_EQ(t.titleForHeader(2), "Backup");
  EXPECT_EQ(t.titleForHeader(3), std::nullopt);
  EXPECT_EQ(t.title({1, 0}), "Voice Bank");
  // An index path without a row, a row past the end and a negative section each give the
  // placeholder title.
  EXPECT_EQ(t.title({1}), "?");
  EXPECT_EQ(t.title({0, 9}), "?");
  EXPECT_EQ(t.title({-1, 0}), "?");
  EXPECT_EQ(t.synthPath({0, 0}), (SynthPath{global}));
  EXPECT_EQ(t.synthPath({2, 1}), std::nullopt);
  EXPECT_EQ(t.synthPath({5}), std::nullopt);
  EXPECT_EQ(t.indexPath({backup}), (IndexPath{2, 0}));
  EXPECT_EQ(t.indexPath({lfo}), std::nullopt);
  // With no index path passed in, the default is the second row of the first section, here Voice.
  // One that is passed in comes back unchanged.
  EXPECT_EQ(t.defaultIndexPath(), (IndexPath{0, 1}));
  EXPECT_EQ(example(IndexPath{1, 0}).defaultIndexPath(), (IndexPath{1, 0}));

  // A copy keeps answering from its own rows.
  const BasicModuleTruss copy = t;
  EXPECT_EQ(copy.synthPath({1, 0}), (SynthPath{bank}));
  NoModule module;
  EXPECT_TRUE(std::holds_alternative<ModuleTrussController::Bank>(copy.viewController(module, {1, 0}).kind));
  EXPECT_TRUE(std::holds_alternative<ModuleTrussController::Voice>(copy.viewController(module, {0, 1}).kind));
}

TEST(BasicModuleTruss, ItemsAndKeyboards) {
  // The keyboard depends on the kind of item, not on its page: the same blank page has one under
  // voice, perf and drum, but not under global.
  EXPECT_TRUE(Item::voice("V", {patch}, blankPage()).controller.hasKeyboard());
  EXPECT_TRUE(Item::perf("P", {perf}, blankPage()).controller.hasKeyboard());
  EXPECT_TRUE(Item::drum("D", {rhythm}, blankPage()).controller.hasKeyboard());
  EXPECT_FALSE(Item::global(blankPage(), "G").controller.hasKeyboard());
  EXPECT_FALSE(Item::bank("B", {bank}).controller.hasKeyboard());
  EXPECT_FALSE(Item::backup().controller.hasKeyboard());
  EXPECT_EQ(Item::backup().path, (SynthPath{backup}));

  // The device ID item is a one-knob page labelled "Device ID".
  const auto device = Item::deviceId("Device");
  EXPECT_EQ(device.path, (SynthPath{deviceId}));
  const auto* page = device.controller.page();
  // Pointers and sizes are asserted before use. A failed ASSERT leaves the test, while a failed
  // EXPECT would go on to dereference null or index past the end.
  ASSERT_TRUE(page);
  const auto* patchPage = std::get_if<PatchController::Patch>(&page->kind);
  ASSERT_TRUE(patchPage);
  EXPECT_EQ(patchPage->color, 1);
  ASSERT_EQ(patchPage->builders.size(), 1u);
  const auto* grid = std::get_if<PatchController::Builder::Grid>(&patchPage->builders[0].kind);
  ASSERT_TRUE(grid);
  ASSERT_EQ(grid->items.size(), 1u);
  ASSERT_EQ(grid->items[0].items.size(), 1u);
  EXPECT_EQ(grid->items[0].items[0].displayLabel(), "Device ID");
  EXPECT_EQ(grid->items[0].h, 1.0);

  const auto parts = Item::perfParts(3, [](int k) { return "Part " + std::to_string(k + 1); }, {part}, blankPage());
  ASSERT_EQ(parts.size(), 3u);
  // Path indexes start at 0, so the last of three parts ends in i(2).
  EXPECT_EQ(parts[2].path, (SynthPath{part, i(2)}));
  EXPECT_TRUE(std::holds_alternative<ModuleTrussController::Voice>(parts[2].controller.kind));
  EXPECT_TRUE(Item::perfParts(0, [](int) { return ""; }, {part}, blankPage()).empty());
  const auto banks = Item::banks(2, [](int k) { return "Bank " + std::to_string(k); }, {bank});
  EXPECT_EQ((parts << banks).size(), 5u);
  EXPECT_EQ(banks[1].path, (SynthPath{bank, i(1)}));

  // The first row holding a path wins.
  auto editor = std::make_shared<const BasicEditorTruss>("E", TrussList{});
  const BasicModuleTruss twice(editor, Manufacturer::Case::velkor, "X", "x",
                               {.sections = {ModuleTrussSection::first({Item::bank("A", {bank})}), ModuleTrussSection::banks({Item::bank("B", {bank})})}});
  EXPECT_EQ(twice.indexPath({bank}), (IndexPath{0, 0}));
}

}  // namespace BasicModuleTrussTests
