/*
 * Checks the editor pages for a JV1080 rhythm note: the wave group and number lists, the three
 * envelope displays with their edit menus, the main note page, and the pitch, filter and amp
 * sub-pages. The helpers unpack a page's variants and throw when its shape is wrong, which
 * GoogleTest reports as a failure of the running test. The tests then call the functions stored in
 * the page's effects and compare the results with literal tables. Control paths are also looked up
 * in the note werk's parameter map, so pages and note layout can't drift apart unnoticed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "Velkor/JV1080/JV1080.h"
#include "Velkor/JV1080/JV1080Pages.h"
#include "ZVAPI/AddressMap/VelkorBoard.h"
#include "ZVAPI/AddressMap/VelkorSinglePatchTrussWerk.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Pages/PatchControllerState.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Vocabulary/SynthPathTree.h"

// Names of this file stay its own where test files are compiled together.
namespace JV1080RhythmPageTests {

using namespace zv;
using namespace Velkor::JV1080;

namespace {

using Builder = PatchControllerBuilder;
using Item = PatchControllerPanelItem;
using Effect = PatchControllerEffect;
using AttrChange = PatchControllerAttrChange;
using Constraint = PatchControllerConstraint;
using Opt = Constraint::FormatOption;

SynthPath at(const char* text) { return SynthPath::parsePath(text); }

// Returns a reference into the page itself, so the page must outlive the result. A page without
// patch fields throws here, which spares the callers a null check.
const PatchController::Patch& fields(const PatchController& page) {
  const auto* patch = page.patchFields();
  if (!patch) throw std::runtime_error("not a patch page");
  return *patch;
}

// Walks the effects to the end even after a match, because a second effect of kind T must throw
// just as a missing one does. A test that calls this therefore also proves that the page has
// exactly one such effect.
template <class T>
const T& only(const PatchController& page) {
  const T* found = nullptr;
  for (const auto& e : fields(page).effects) {
    if (const auto* t = e.get<T>()) {
      if (found) throw std::runtime_error("two effects of one kind");
      found = t;
    }
  }
  if (!found) throw std::runtime_error("no such effect");
  return *found;
}

/// Label and path of every basic item in a row.
std::vector<std::pair<std::string, SynthPath>> labelled(const std::vector<Item>& row) {
  // Items of other kinds, such as envelope displays, are skipped, so the result can be shorter
  // than the row and its indexes need not match the row's. A missing label becomes "?" and a
  // missing path an empty path, so the gap shows up in a failed comparison instead of the item
  // vanishing.
  std::vector<std::pair<std::string, SynthPath>> out;
  for (const auto& item : row) {
    if (const auto* basic = item.get<Item::Basic>()) out.emplace_back(basic->label.value_or("?"), basic->path.value_or(SynthPath{}));
  }
  return out;
}

// Built on labelled(), so the same items are skipped and an unlabelled one reads "?".
std::vector<std::string> labels(const std::vector<Item>& row) {
  std::vector<std::string> out;
  for (const auto& [label, path] : labelled(row)) out.push_back(label);
  return out;
}

// Throws unless the page consists of a single grid builder, so callers can index the rows without
// checking the builder kind. The reference points into the page's own grid.
const std::vector<PatchControllerBuilderRow>& gridRows(const PatchController& page) {
  const auto& builders = fields(page).builders;
  if (builders.size() != 1) throw std::runtime_error("a sub-page has one grid");
  const auto* grid = builders[0].get<Builder::Grid>();
  if (!grid) throw std::runtime_error("not a grid");
  return grid->items;
}

// Holds no stored values, so the group change under test has to work out both results from the
// control value alone.
PatchControllerState blankState() { return PatchControllerState{}; }

}  // namespace

// One select on the page stands for two stored parameters, wave/group and wave/group/id. This test
// covers the direction from the select to storage; the next one covers the way back.
TEST(JVWaveController, GroupSelectWritesBothStoredValues) {
  struct Case {
    int chosen, group, id;
  };
  // Internal groups are stored as group 0 with the choice plus 2 as id: -1 gives 0/1 and 0 gives
  // 0/2. A board is stored as group 2 with its own number as id, so 5 gives 2/5.
  for (const auto& c : {Case{-1, 0, 1}, Case{0, 0, 2}, Case{5, 2, 5}, Case{3, 2, 3}}) {
    const auto change = jvWaveGroupChange(blankState(), PatchControllerControls{{at("wave/group"), c.chosen}});
    ASSERT_TRUE(change) << c.chosen;
    const auto* params = std::get_if<PatchChange::ParamsChange>(&change->kind);
    ASSERT_TRUE(params) << c.chosen;
    EXPECT_EQ(params->values[at("wave/group")], c.group) << c.chosen;
    EXPECT_EQ(params->values[at("wave/group/id")], c.id) << c.chosen;
  }

  // The page routes the select through that function, and the select offers the internal
  // groups below the boards.
  const auto& page = jvWaveController();
  // Searches for the path instead of calling only(), which would throw if the page had a second
  // control change for some other path.
  bool routed = false;
  for (const auto& e : fields(page).effects) {
    if (const auto* cc = e.get<Effect::ControlChange>(); cc && cc->path == at("wave/group")) routed = true;
  }
  EXPECT_TRUE(routed);
  const auto& setup = only<Effect::Setup>(page);
  ASSERT_EQ(setup.changes.size(), 1u);
  const auto* config = setup.changes[0].get<AttrChange::ConfigCtrl>();
  ASSERT_TRUE(config);
  const auto* span = config->param.get<PatchControllerConfigParam::Span>();
  ASSERT_TRUE(span);
  const auto& groups = span->span.options();
  EXPECT_EQ(groups.at(-1), "Int-A");
  EXPECT_EQ(groups.at(0), "Int-B");
  // The two internal groups come on top of one entry per board name. The size check would notice a
  // board number that fell on -1 or 0 and merged with an internal group.
  EXPECT_EQ(groups.size(), SRJVBoard::boardNameOptions().size() + 2);
  EXPECT_EQ(labels(fields(page).builders[0].get<Builder::Grid>()->items[0].items),
            (std::vector<std::string>{"Wave Group", "Wave Number", "Wave Gain"}));
}

TEST(JVWaveController, WaveNumberListFollowsTheStoredGroup) {
  // The cases below need one board number that exists and one that doesn't. If the board table
  // changes, these lines fail first and name the cause.
  ASSERT_TRUE(SRJVBoard::boards().count(5));
  ASSERT_FALSE(SRJVBoard::boards().count(50));
  struct Case {
    int group, id;
    const OptionMap* list;
    int shown;
  };
  // Kept in a local because the cases hold pointers to their lists, so the map has to live until
  // the loop ends.
  const OptionMap board5 = ParmSpan::makeOptions(SRJVBoard::boards().at(5).waves());
  // For group 0 the shown value is the id minus 2: id 1 gives -1, id 2 gives 0 and id 7 gives 5,
  // the last two with the Int-B list. Groups 1 and 2 both lead to board 5. Board 50 doesn't exist,
  // so the general number list is used while the select still shows 50.
  const Case cases[] = {
      {0, 1, &jv1080IntAWaveOptions(), -1},  {0, 2, &jv1080IntBWaveOptions(), 0}, {0, 7, &jv1080IntBWaveOptions(), 5},
      {2, 5, &board5, 5},                    {1, 5, &board5, 5},                  {2, 50, &jv1080WaveNumberOptions(), 50},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.group) + "/" + std::to_string(c.id));
    SynthPathInts values;
    values.set(at("wave/group"), c.group);
    values.set(at("wave/group/id"), c.id);
    const auto changes = jvWaveGroupConfig(values);
    ASSERT_EQ(changes.size(), 2u);
    // The two changes are read by position: first the new list for wave/number, then the value
    // that the group select shows.
    const auto* config = changes[0].get<AttrChange::ConfigCtrl>();
    ASSERT_TRUE(config);
    EXPECT_EQ(config->path, at("wave/number"));
    EXPECT_EQ(config->param.get<PatchControllerConfigParam::Span>()->span.options(), *c.list);
    const auto* shown = changes[1].get<AttrChange::SetValue>();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->path, at("wave/group"));
    EXPECT_EQ(shown->value, c.shown);
  }
  // The general list counts from one while storage counts from zero, so stored 254 reads "255".
  EXPECT_EQ(jv1080WaveNumberOptions().at(0), "1");
  EXPECT_EQ(jv1080WaveNumberOptions().at(254), "255");
  // Only the group is set here. Without the id the wave list can't be determined, so the function
  // must return no changes at all.
  SynthPathInts half;
  half.set(at("wave/group"), 0);
  EXPECT_TRUE(jvWaveGroupConfig(half).empty());
}

// Each envelope item is a pair, with the display first and its edit menu second. Both have to
// cover the same parameters: four times, followed by the levels.
TEST(JV1080EnvItems, DisplaysAndMenus) {
  struct Case {
    const EnvItem* item;
    const char* label;
    const char* section;
    // Levels in addition to the four times. Amp has three, which makes 7 maps and 7 menu paths;
    // pitch and filter have four, which makes 8.
    int levels;
    bool bipolar;
  };
  for (const auto& c : {Case{&jv1080PitchEnvItem(), "Pitch", "pitch", 4, true}, Case{&jv1080FilterEnvItem(), "Filter", "filter", 4, false},
                        Case{&jv1080AmpEnvItem(), "Amp", "amp", 3, false}}) {
    SCOPED_TRACE(c.label);
    const auto* display = c.item->first.get<Item::DisplayItem>();
    ASSERT_TRUE(display);
    EXPECT_EQ(display->label, c.label);
    EXPECT_EQ(display->id, at("env"));
    EXPECT_EQ(display->maps.size(), static_cast<std::size_t>(4 + c.levels));
    const std::string section = c.section;
    // The source path carries the section name but the display key doesn't: pitch/env/time/0 feeds
    // time/0. The three envelopes can so use the same keys.
    EXPECT_EQ(display->maps[0].get<PatchControllerDisplayMap::Src>()->path, at((section + "/env/time/0").c_str()));
    EXPECT_EQ(display->maps[0].displayKey(), at("time/0"));
    EXPECT_DOUBLE_EQ(display->maps[0].map(127), 1.0);
    EXPECT_EQ(display->maps.back().displayKey(), at(("level/" + std::to_string(c.levels - 1)).c_str()));

    const auto* menu = c.item->second.get<Effect::EditMenu>();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->path, at("env"));
    EXPECT_EQ(menu->type, "JV1080RateLevelEnvelope");
    const auto paths = menu->pathsFn(0);
    ASSERT_EQ(paths.size(), static_cast<std::size_t>(4 + c.levels));
    EXPECT_EQ(paths.back(), at((section + "/env/level/" + std::to_string(c.levels - 1)).c_str()));
    // Every menu path is a parameter of the note block.
    for (const auto& p : paths) EXPECT_TRUE(jv1080RhythmNoteWerk()->truss()->parms.count(p)) << p.stringPath();
  }
  // Index 4 is the first level, right after times 0 to 3. Pitch levels are centred on 63, so
  // (value - 63) / 63 gives -1 at 0, 0 at 63 and 1 at 126. Amp levels have no negative half and
  // run from 0 to 1 over 0 to 127.
  const auto& pitchLevel = jv1080PitchEnvItem().first.get<Item::DisplayItem>()->maps[4];
  EXPECT_DOUBLE_EQ(pitchLevel.map(0), -1.0);
  EXPECT_DOUBLE_EQ(pitchLevel.map(63), 0.0);
  EXPECT_DOUBLE_EQ(pitchLevel.map(126), 1.0);
  const auto& ampLevel = jv1080AmpEnvItem().first.get<Item::DisplayItem>()->maps[4];
  EXPECT_DOUBLE_EQ(ampLevel.map(0), 0.0);
  EXPECT_DOUBLE_EQ(ampLevel.map(127), 1.0);
}

TEST(JV1080RhythmNotePage, BuildersSelectorAndPanels) {
  const auto& page = fields(jv1080RhythmNoteController());
  ASSERT_TRUE(page.prefix);
  // The prefix turns the selected index into the path of that note's block, which is why the
  // page's own controls use paths relative to one note.
  EXPECT_EQ(page.prefix->path(10), at("note/10"));

  struct Expected {
    const char* id;
    int color;
  };
  // Compared by position, so the order of the builders matters as well as their ids and colours.
  // The layout constraints refer to these same ids.
  const Expected expected[] = {{"wave", 1},   {"pitch", 1}, {"filter", 2}, {"amp", 3},
                               {"switch", 1}, {"ctrl", 1},  {"button", 1}, {"output", 3}};
  ASSERT_EQ(page.builders.size(), 8u);
  // Filled in the loop and checked after it. The two rows are copies, while selector points into
  // the page.
  std::vector<Item> ctrlRow, outputRow;
  const Item* selector = nullptr;
  for (std::size_t k = 0; k < 8; ++k) {
    const auto& b = page.builders[k];
    SCOPED_TRACE(expected[k].id);
    if (const auto* child = b.get<Builder::Child>()) {
      EXPECT_EQ(child->id, expected[k].id);
      EXPECT_EQ(child->color, expected[k].color);
      EXPECT_FALSE(child->clearBG);
    } else if (const auto* panel = b.get<Builder::Panel>()) {
      EXPECT_EQ(panel->id, expected[k].id);
      EXPECT_EQ(panel->color, expected[k].color);
      ASSERT_EQ(panel->items.size(), 1u);
      if (panel->id == "ctrl") ctrlRow = panel->items[0].items;
      if (panel->id == "output") outputRow = panel->items[0].items;
      if (panel->id == "switch") selector = &panel->items[0].items.at(0);
    } else {
      // Records a failure without leaving the loop, so the remaining builders are still checked.
      ADD_FAILURE() << "unexpected builder";
    }
  }

  // Stays null unless a panel with the id "switch" was met, so a child page under that id would
  // fail here.
  ASSERT_TRUE(selector);
  const auto* sw = selector->get<Item::Switcher>();
  ASSERT_TRUE(sw);
  EXPECT_EQ(sw->label, std::optional<std::string>(""));
  EXPECT_EQ(sw->cols, 12);
  // One option per note. The key number is the index plus 35, so index 0 reads 35 and index 63
  // reads 98. Key 36 is C2 in this naming, and 98 lies 62 semitones above it, five octaves and two
  // semitones, hence D7.
  ASSERT_EQ(sw->options.size(), 64u);
  EXPECT_EQ(sw->options[0], "B1: 35");
  EXPECT_EQ(sw->options[1], "C2: 36");
  EXPECT_EQ(sw->options[63], "D7: 98");

  EXPECT_EQ(labelled(ctrlRow), (std::vector<std::pair<std::string, SynthPath>>{{"Bend Range", at("bend/range")},
                                                                              {"Mute Group", at("mute/group")},
                                                                              {"Env Sustain", at("env/sustain")},
                                                                              {"Vol Ctrl", at("volume/ctrl")},
                                                                              {"Hold-1 Ctrl", at("hold/ctrl")},
                                                                              {"Pan Ctrl", at("pan/ctrl")}}));
  // Positions follow the label list just compared: 2 is Env Sustain and 5 is Pan Ctrl.
  EXPECT_TRUE(ctrlRow[2].get<Item::Basic>()->control.get<PatchControllerControl::Checkbox>());
  EXPECT_TRUE(ctrlRow[5].get<Item::Basic>()->control.get<PatchControllerControl::Switsch>());
  EXPECT_EQ(labels(outputRow), (std::vector<std::string>{"Output", "Level", "Chorus", "Reverb"}));
  EXPECT_TRUE(outputRow[0].get<Item::Basic>()->control.get<PatchControllerControl::Select>());
}

TEST(JV1080RhythmNotePage, AuditionMenuAndLayout) {
  const auto& page = jv1080RhythmNoteController();
  // Selecting a note also plays it. Index 10 gives key 35 + 10 = 45, the same number that the
  // index-to-note effect below must return, or the audition and the selector would disagree.
  const auto changes = only<Effect::IndexChange>(page).fn(10);
  ASSERT_EQ(changes.size(), 1u);
  const auto* note = changes[0].get<AttrChange::MidiNote>();
  ASSERT_TRUE(note);
  EXPECT_EQ(std::tuple(note->chan, note->note, note->velo, note->len), std::tuple(0, 45, 100, 500));
  const auto& forIndex = only<Effect::MidiNoteForIndex>(page);
  EXPECT_EQ(forIndex.fn(10), 45);
  EXPECT_EQ(forIndex.fn(0), 35);
  EXPECT_EQ(forIndex.fn(63), 98);

  const auto& menu = only<Effect::EditMenu>(page);
  EXPECT_EQ(menu.path, at("button"));
  EXPECT_EQ(menu.type, "JV1080RhythmNote");
  const auto paths = menu.pathsFn(0);
  EXPECT_EQ(paths.size(), 57u);
  // Compared as sets, so the menu may list the parameters in any order. The count of 57 is what
  // would reveal a path listed twice.
  std::set<SynthPath> wanted;
  for (const auto& p : jv1080RhythmNoteParms()) wanted.insert(p.path);
  EXPECT_EQ(std::set<SynthPath>(paths.begin(), paths.end()), wanted);

  const auto& layout = fields(page).layout;
  ASSERT_EQ(layout.size(), 4u);
  using Weights = std::vector<LayoutKeyWeight>;
  const std::vector<Opt> topBottom{Opt::alignAllTop, Opt::alignAllBottom};
  const auto* r0 = layout[0].get<Constraint::Row>();
  const auto* r1 = layout[1].get<Constraint::Row>();
  const auto* r2 = layout[2].get<Constraint::Row>();
  const auto* c3 = layout[3].get<Constraint::Col>();
  // The pointers are dereferenced from here on, so a constraint of the wrong kind has to end the
  // test first.
  ASSERT_TRUE(r0 && r1 && r2 && c3);
  EXPECT_EQ(r0->items, (Weights{{"switch", 1.0}}));
  EXPECT_EQ(r1->items, (Weights{{"wave", 5.0}, {"ctrl", 6.5}, {"button", 1.5}}));
  EXPECT_EQ(r2->items, (Weights{{"pitch", 4.0}, {"filter", 5.0}, {"amp", 4.0}, {"output", 1.5}}));
  // The column names the first item of each row, switch, wave and pitch, and so ties the three
  // rows together vertically.
  EXPECT_EQ(c3->items, (Weights{{"switch", 4.0}, {"wave", 1.0}, {"pitch", 4.0}}));
  EXPECT_EQ(r0->opts, topBottom);
  EXPECT_EQ(r2->opts, topBottom);
  EXPECT_EQ(c3->opts, std::vector<Opt>{Opt::alignAllLeading});
}

TEST(JV1080RhythmNotePage, SubPages) {
  struct Case {
    const PatchController* page;
    const char* name;
    // Items per row, with displays counted. The last row of amp holds three because that envelope
    // has no fourth level.
    std::vector<std::size_t> rowSizes;
    const char* section;
    int levels;
    const EnvItem* envelope;
  };
  const Case cases[] = {
      {&jv1080RhythmNotePitchController(), "pitch", {4, 3, 4, 4}, "pitch", 4, &jv1080PitchEnvItem()},
      {&jv1080RhythmNoteFilterController(), "filter", {4, 4, 4, 4}, "filter", 4, &jv1080FilterEnvItem()},
      {&jv1080RhythmNoteAmpController(), "amp", {4, 3, 4, 3}, "amp", 3, &jv1080AmpEnvItem()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto& rows = gridRows(*c.page);
    ASSERT_EQ(rows.size(), 4u);
    for (std::size_t r = 0; r < 4; ++r) EXPECT_EQ(rows[r].items.size(), c.rowSizes[r]) << "row " << r;
    // The display sits at the start of the second row. It is matched by label with the shared
    // envelope item, whose maps and menu have a test of their own.
    const auto* display = rows[1].items[0].get<Item::DisplayItem>();
    ASSERT_TRUE(display);
    EXPECT_EQ(display->label, c.envelope->first.get<Item::DisplayItem>()->label);
    const std::string section = c.section;
    const auto times = labelled(rows[2].items);
    const auto levels = labelled(rows[3].items);
    // Label and path must carry the same number, so two controls in swapped places would fail
    // here.
    for (int n = 0; n < 4; ++n) {
      EXPECT_EQ(times[static_cast<std::size_t>(n)].first, "T" + std::to_string(n));
      EXPECT_EQ(times[static_cast<std::size_t>(n)].second, at((section + "/env/time/" + std::to_string(n)).c_str()));
    }
    // Has to hold before the loop below indexes the list.
    ASSERT_EQ(levels.size(), static_cast<std::size_t>(c.levels));
    for (int n = 0; n < c.levels; ++n) {
      EXPECT_EQ(levels[static_cast<std::size_t>(n)].first, "L" + std::to_string(n));
      EXPECT_EQ(levels[static_cast<std::size_t>(n)].second, at((section + "/env/level/" + std::to_string(n)).c_str()));
    }
    const auto& menu = only<Effect::EditMenu>(*c.page);
    EXPECT_EQ(menu.type, "JV1080RateLevelEnvelope");
    EXPECT_EQ(menu.pathsFn(0).size(), static_cast<std::size_t>(4 + c.levels));
    // Every control of the sub-page edits a parameter of the note.
    for (const auto& row : rows) {
      // Displays are not covered by this loop, since labelled() skips them.
      for (const auto& [label, path] : labelled(row.items)) {
        EXPECT_TRUE(jv1080RhythmNoteWerk()->truss()->parms.count(path)) << label << " " << path.stringPath();
      }
    }
  }
}

}  // namespace JV1080RhythmPageTests
