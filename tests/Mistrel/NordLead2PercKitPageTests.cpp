// The program edit menu and the percussion-kit page, which shows and plays one drum at a time.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Fixtures/SeededRandom.h"
#include "Mistrel/NordLead2/NordLead2.h"
#include "Omberly/PageEffectsFixture.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Pages/PatchControllerState.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"

// Names of this file stay its own where test files are compiled together.
namespace NordLead2PercKitPageTests {

using namespace zv;
using namespace PageEffects;
using zv::sp::i;
namespace NL2 = Mistrel::NordLead2;
using Event = PatchControllerState::Event;

namespace {

SynthPath p(std::string_view text) { return SynthPath::parsePath(text); }

// Relies on editMenu() holding an EditMenu, as get() gives null for other kinds of effect.
const PatchControllerEffect::EditMenu& voiceMenu() { return *NL2::Voice::editMenu().get<PatchControllerEffect::EditMenu>(); }

}  // namespace

TEST(NordLead2VoiceMenu, WholeProgramMenu) {
  const auto& m = voiceMenu();
  EXPECT_EQ(m.path, SynthPath{sp::button});
  EXPECT_EQ(m.pasteboardType(), "com.mrkwl.NL2Voice");
  const auto& truss = *NL2::Voice::patchTruss();
  const auto keys = m.pathsFn(0);
  EXPECT_EQ(keys, truss.allParmKeys());
  // A kit repeats these 68 keys for each of its eight notes, which makes the 544 parameters tested
  // for the kit.
  ASSERT_EQ(keys.size(), 68u);
  const auto init = m.init(0);
  ASSERT_EQ(init.size(), keys.size());
  // The menu's lists run in parallel: value k belongs to key k. A key the truss can't read from
  // the initial body is expected as 0.
  for (std::size_t k = 0; k < keys.size(); ++k) EXPECT_EQ(init[k], truss.getValue(truss.core.initBodyData, keys[k]).value_or(0));
  const auto pitchAt = std::find(keys.begin(), keys.end(), p("osc/1/pitch")) - keys.begin();
  EXPECT_EQ(init[static_cast<std::size_t>(pitchAt)], 67);  // the initial voice's oscillator 2 pitch

  // The seed makes the random values repeatable, so the comparison of two draws gives the same
  // outcome on each run. Both draws come from one source, and the second must go on from the
  // first.
  zv::ScopedRandomSource source(zv::testing::seeded(3));
  const auto first = m.rand(0);
  const auto second = m.rand(0);
  ASSERT_EQ(first.size(), keys.size());
  EXPECT_NE(first, second);
  EXPECT_EQ(m.entries(), (Strings{"Copy", "Paste", "Init", "Randomize", "Load/Save..."}));
  // The menu shows five entries but holds only one item, the file popover, so the size of items is
  // not the length of the menu.
  ASSERT_EQ(m.items.size(), 1u);
  EXPECT_EQ(m.items[0].get<PatchControllerMenuItem::FilePopover>()->path, p("patch/0"));
}

TEST(NordLead2PercKitPage, ChoosingADrumShowsPlaysAndNamesIt) {
  const auto& page = NL2::PercKit::controller();
  // Choosing a drum plays its note and the one above it, 48 and 49 for index 2. The label counts
  // from 1, so index 2 reads Drum 3.
  EXPECT_EQ(onIndex(page, 2), (Strings{"midiNote(0, 48, 100, 500)", "midiNote(0, 49, 100, 500)", "setCtrlLabel(_button, Drum 3)"}));
  std::vector<int> notes;
  for (int d = 0; d < 8; ++d) notes.push_back(NL2::PercKit::noteForIndex(d));
  // The notes come in pairs an octave apart, the odd drum five semitones above the even one. Drum
  // 7 is 36 + 3 * 12 + 5 = 77.
  EXPECT_EQ(notes, (std::vector<int>{36, 41, 48, 53, 60, 65, 72, 77}));
  for (const auto& e : fields(page).effects) {
    if (const auto* m = e.get<PatchControllerEffect::MidiNoteForIndex>()) {
      EXPECT_EQ(m->fn(7), 77);
    }
  }
  // The page resolves every path under note/<drum>.
  EXPECT_TRUE(fields(page).prefix->get<PatchControllerPrefix::Index>());
  EXPECT_EQ(fields(page).prefix->get<PatchControllerPrefix::Index>()->path, SynthPath{sp::note});
  // The program page inside has no prefix of its own, so its paths are those under the drum.
  const auto& main = child(page, "main");
  // Having no prefix and having one of another kind both end as null here, and the assertion below
  // rejects both. What is wanted is a fixed prefix with an empty path.
  const auto* mainPrefix = fields(main).prefix ? fields(main).prefix->get<PatchControllerPrefix::Fixed>() : nullptr;
  ASSERT_NE(mainPrefix, nullptr);
  EXPECT_TRUE(mainPrefix->path.empty());

  // Copy with drum 2 shown takes note/1/....
  PatchControllerState drum2 = stateOf(Event::initialize(), {{p("note/1/filter/cutoff"), 77}, {p("note/0/filter/cutoff"), 1}}, p("note/1"),
                                       1);
  const auto copied = PatchControllerEffect::EditMenu::copyValues(voiceMenu().pathsFn(1), drum2);
  const auto keys = voiceMenu().pathsFn(1);
  for (std::size_t k = 0; k < keys.size(); ++k) {
    // The menu's keys carry no note/<drum> part. The state's prefix supplies it, so filter/cutoff
    // is read from note/1/filter/cutoff.
    if (keys[k] == p("filter/cutoff")) {
      EXPECT_EQ(copied[k], 77);
    }
  }
  EXPECT_EQ(menu(page, "NL2Voice").entries(), voiceMenu().entries());
}

TEST(NordLead2PercKitPage, LayoutAndOneValueForEverySlot) {
  const auto& page = NL2::PercKit::controller();
  EXPECT_EQ(builderIds(page), (Strings{"switch", "button", "main"}));
  const auto& layout = fields(page).layout;
  ASSERT_EQ(layout.size(), 1u);
  const auto* grid = layout[0].get<PatchControllerConstraint::Grid>();
  ASSERT_NE(grid, nullptr);
  ASSERT_EQ(grid->rows.size(), 2u);
  // The numbers are weights within a row: the drum switch gets 12 parts and the button 2. The
  // heights below, 1 and 6, divide the page between the two rows.
  EXPECT_EQ(grid->rows[0].row, (std::vector<LayoutKeyWeight>{{"switch", 12}, {"button", 2}}));
  EXPECT_EQ(grid->rows[0].height, 1);
  EXPECT_EQ(grid->rows[1].row, (std::vector<LayoutKeyWeight>{{"main", 1}}));
  EXPECT_EQ(grid->rows[1].height, 6);
  // Compares addresses: repeated calls must return the same controller object, not an equal copy.
  EXPECT_EQ(&NL2::PercKit::controller(), &page);
}

}  // namespace NordLead2PercKitPageTests
