#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Omberly/PageEffectsFixture.h"
#include "Velkor/JD990/ChordNotesPage.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Pages/PatchControllerConstraint.h"

// Names of this file stay its own where test files are compiled together.
namespace ChordNotesPageTests {

using namespace zv;
using namespace PageEffects;
using namespace Velkor::JD990;

TEST(ChordNotesPage, SixNoteKnobsInOnePanelOnColourOne) {
  const PatchController& page = chordNotesController();
  EXPECT_EQ(&page, &chordNotesController());
  EXPECT_EQ(&page, &mks50ChordController());
  const auto& f = fields(page);
  EXPECT_FALSE(f.prefix);
  EXPECT_FALSE(f.color);
  EXPECT_FALSE(f.border);
  EXPECT_TRUE(f.effects.empty());

  ASSERT_EQ(f.builders.size(), 1u);
  const auto* panel = f.builders[0].get<PatchControllerBuilder::Panel>();
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->id, "notes");
  EXPECT_TRUE(panel->prefix.empty());
  EXPECT_EQ(panel->color, 1);
  EXPECT_FALSE(panel->clearBG);
  // Labels count the notes from 1, the paths from 0.
  EXPECT_EQ(rowsOf(f.builders[0]), (std::vector<Strings>{{"Note 1@_note_0", "Note 2@_note_1", "Note 3@_note_2", "Note 4@_note_3",
                                                           "Note 5@_note_4", "Note 6@_note_5"}}));
  for (const auto& item : panel->items.at(0).items) {
    const auto* basic = item.get<PatchControllerPanelItem::Basic>();
    ASSERT_TRUE(basic);
    EXPECT_TRUE(basic->control.get<PatchControllerControl::Knob>()) << *basic->label;
    EXPECT_FALSE(basic->id || basic->width) << *basic->label;
  }

  ASSERT_EQ(f.layout.size(), 1u);
  const auto* grid = f.layout[0].get<PatchControllerConstraint::Grid>();
  ASSERT_TRUE(grid);
  ASSERT_EQ(grid->rows.size(), 1u);
  EXPECT_EQ(grid->rows[0].row, (std::vector<LayoutKeyWeight>{{"notes", 1.0}}));
  EXPECT_EQ(grid->rows[0].height, 1.0);
}

}  // namespace ChordNotesPageTests
