// The preset map and global pages: their panels, what each control edits, and the layout.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Sablo/Proteus/Proteus.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Pages/PatchControllerConstraint.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"

// Names of this file stay its own where test files are compiled together.
namespace ProteusSettingsPageTests {

using namespace zv;
using namespace zv::sp;
namespace Proteus = Sablo::Proteus;

namespace {

/// Label and path of every basic item of a builder's rows, as "label=path" (a path written "/a/b").
std::vector<std::string> pageItemTexts(const std::vector<PatchControllerBuilderRow>& rows) {
  std::vector<std::string> out;
  for (const auto& row : rows) {
    for (const auto& item : row.items) {
      const auto* basic = item.get<PatchControllerPanelItem::Basic>();
      // Items of another kind are skipped, so sizes checked on the result count basic items alone.
      // A basic item without a label or path still yields an entry, with nothing on that side of
      // the "=", and so shows up in a comparison instead of vanishing.
      if (!basic) continue;
      out.push_back(basic->label.value_or("") + "=" + (basic->path ? basic->path->stringPath() : ""));
    }
  }
  return out;
}

}  // namespace

TEST(ProteusMapPage, EightRowsOfSixteenKnobs) {
  const auto page = Sablo::Proteus1::Map::Controller::controller();
  const auto* fields = page.patchFields();
  ASSERT_TRUE(fields);
  EXPECT_EQ(fields->color, 1);
  ASSERT_EQ(fields->builders.size(), 8u);
  const auto& map = *Sablo::Proteus1::Map::patchTruss();
  for (int r = 0; r < 8; ++r) {
    SCOPED_TRACE(r);
    // get_if gives null when the builder holds another kind, and the assertion then ends the test
    // before the pointer is used.
    const auto* panel = std::get_if<PatchControllerBuilder::Panel>(&fields->builders[static_cast<std::size_t>(r)].kind);
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->id, "row" + std::to_string(r));
    ASSERT_EQ(panel->items.size(), 1u);
    const auto texts = pageItemTexts(panel->items);
    ASSERT_EQ(texts.size(), 16u);
    for (int j = 0; j < 16; ++j) {
      // Entries run along the rows: row 7, column 15 is 16 * 7 + 15 = 127, the last one. The label
      // is the bare number, and the path is that number as its single element.
      const std::string entry = std::to_string(16 * r + j);
      EXPECT_EQ(texts[static_cast<std::size_t>(j)], entry + "=" + SynthPath{i(16 * r + j)}.stringPath());
      // The path must also name a parameter of the truss, or the knob would edit nothing.
      EXPECT_TRUE(map.parm({i(16 * r + j)}));
    }
  }
  ASSERT_EQ(fields->layout.size(), 1u);
  const auto* grid = std::get_if<PatchControllerConstraint::Grid>(&fields->layout[0].kind);
  ASSERT_TRUE(grid);
  ASSERT_EQ(grid->rows.size(), 8u);
  // The grid refers to panels by id, so its last row must spell "row7" just as the eighth builder
  // does.
  EXPECT_EQ(grid->rows[7].row, (std::vector<LayoutKeyWeight>{{"row7", 1}}));
}

TEST(ProteusGlobalPage, PanelsChannelStripsAndLayout) {
  const auto page = Proteus::Global::Controller::controller();
  const auto* fields = page.patchFields();
  ASSERT_TRUE(fields);
  EXPECT_EQ(fields->color, 1);
  // The channel strips come first and the six panels after them, which is why panel k is looked up
  // at builders[k + 1].
  ASSERT_EQ(fields->builders.size(), 7u);
  const auto* children = std::get_if<PatchControllerBuilder::Children>(&fields->builders[0].kind);
  ASSERT_TRUE(children);
  EXPECT_EQ(children->count, 16);
  // Child ids count from zero, so sixteen children end at "midi15". The layout uses these same ids
  // as its keys.
  EXPECT_EQ(children->childId(15), "midi15");

  const auto& global = *Proteus::Global::patchTruss();
  const std::vector<std::string> ids{"device", "channel", "tune", "mode", "ctrl", "foot"};
  for (std::size_t k = 0; k < ids.size(); ++k) {
    const auto* panel = std::get_if<PatchControllerBuilder::Panel>(&fields->builders[k + 1].kind);
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->id, ids[k]);
    for (const auto& row : panel->items) {
      for (const auto& item : row.items) {
        const auto* basic = item.get<PatchControllerPanelItem::Basic>();
        // Each item in these six panels has to be a basic one with a path; one of any other kind
        // stops the test here.
        ASSERT_TRUE(basic && basic->path);
        EXPECT_TRUE(global.parm(*basic->path)) << basic->path->stringPath();
      }
    }
  }
  // builders[4] is the "mode" panel, ids[3] in the loop above. That loop has already asserted its
  // kind, so std::get cannot throw here.
  EXPECT_EQ(pageItemTexts(std::get<PatchControllerBuilder::Panel>(fields->builders[4].kind).items),
            (std::vector<std::string>{"MIDI Mode=/midi/mode", "Mode Change=/mode/change/on", "Overflow=/midi/extra"}));

  // The channel strip works under its index, its first checkbox relabelled "MIDI n".
  const auto& strip = Proteus::Global::Controller::midiController();
  const auto* stripFields = strip.patchFields();
  ASSERT_TRUE(stripFields && stripFields->prefix);
  const auto* grid = std::get_if<PatchControllerBuilder::Grid>(&stripFields->builders.at(0).kind);
  ASSERT_TRUE(grid);
  EXPECT_EQ(pageItemTexts(grid->items), (std::vector<std::string>{"MIDI Ch=/midi/on", "Pgm Ch=/pgmChange/on", "Mix Out=/mix"}));
  // The strip's own paths carry no index; under prefix 5, "/midi/on" becomes the global path
  // checked here. Strip 15's mix, 431, is the highest number the global body has room for: 256 +
  // 176 - 1.
  for (const auto& [sub, parm] : std::vector<std::pair<SynthPath, int>>{{{i(5), midi, on}, 389}, {{i(15), mix}, 431}})
    EXPECT_EQ(global.parm(sub)->p, parm);

  ASSERT_EQ(fields->layout.size(), 4u);
  const auto* first = std::get_if<PatchControllerConstraint::Row>(&fields->layout[0].kind);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->items, (std::vector<LayoutKeyWeight>{{"device", 1}, {"channel", 4}, {"tune", 4}, {"mode", 3}}));
  const auto* strips = std::get_if<PatchControllerConstraint::Row>(&fields->layout[2].kind);
  ASSERT_TRUE(strips);
  EXPECT_EQ(strips->items.size(), 16u);
  const auto* column = std::get_if<PatchControllerConstraint::Col>(&fields->layout[3].kind);
  ASSERT_TRUE(column);
  // Keys of a column may mix panels and children: "device" and "ctrl" are panel ids, while "midi0"
  // comes from childId(0).
  EXPECT_EQ(column->items, (std::vector<LayoutKeyWeight>{{"device", 1}, {"ctrl", 1}, {"midi0", 3}}));
}

}  // namespace ProteusSettingsPageTests
