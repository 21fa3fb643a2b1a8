/*
 * Checks the rhythm set editor, from its header down to a single key. The switcher chooses the
 * common page or one of six key ranges; the range and the cell of a 12-cell selector give the key,
 * and that key becomes the index of the note and name pages. There are 61 keys, 0 to 60, which
 * stand for the notes 36 to 96, so the last range has a single key. The tests read the page
 * descriptions, call the rules directly and through the page's effects, and count the controls
 * against the parameter tables. The note menu's paths, initial values and random values come last.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Fixtures/AttrChangeText.h"
#include "Fixtures/SeededRandom.h"
#include "JD990PagesFixture.h"
#include "Omberly/PageEffectsFixture.h"
#include "Velkor/JD990/JD990.h"
#include "Velkor/JD990/JD990Pages.h"
#include "ZVAPI/AddressMap/VelkorMultiPatchTrussWerk.h"
#include "ZVAPI/Pages/PatchControllerState.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Vocabulary/Random.h"
#include "ZVAPI/Vocabulary/SynthPathTree.h"

// Names of this file stay its own where test files are compiled together.
namespace JD990RhythmPagesTests {

using namespace zv;
using namespace zv::sp;
using namespace Velkor::JD990;
using namespace PageEffects;
using zv::testing::describeAll;
using Event = PatchControllerState::Event;

namespace {

// The exception ends the calling test as a failure, so the tests can use the result without a
// check of their own.
const PatchController::Paged& rhythmPaged() {
  const auto* p = jd990RhythmController().get<PatchController::Paged>();
  if (!p) throw std::logic_error("not a paged page");
  return *p;
}

/// The page switcher value k shows, and the index it gives it.
std::pair<const PatchController*, int> rhythmPageAt(std::size_t k) {
  // Follows the two steps of the page map: position k gives a key path, and the path gives the
  // page. A path ending in an index, such as tone/2, is split into the page's key tone and the
  // index 2; one without, such as common, is looked up whole and gets index 0.
  const auto* map = rhythmPaged().pages.get<PatchControllerPageSetup::Map>();
  const SynthPath& key = map->keys.at(k);
  if (!key.items().back().isIndex()) return {map->pages.at(key).get(), 0};
  const auto [base, index] = key.pathPlusEndex();
  return {map->pages.at(base).get(), static_cast<int>(index)};
}

/// Range r shown with the key selector at `cell` (none when negative).
Strings showRange(int range, int cell) {
  // The range travels as the state's index and the chosen cell as a control value under note/ctrl.
  // With a negative cell the entry is left out, which is the case of a selector without a choice,
  // not of cell 0.
  PatchControllerState state(Event::prefixChange(), std::nullopt, {}, {}, {}, {});
  state.index = range;
  PatchControllerControls controls;
  if (cell >= 0) controls[{note, ctrl}] = cell;
  return describeAll(jd990RhythmKeyPageChange(state, controls));
}

/// The selector's cell labels for range r.
Strings cellLabels(int range) {
  PatchControllerState state(Event::prefixChange(), std::nullopt, {}, {}, {}, {});
  state.index = range;
  const auto changes = jd990RhythmKeyPageChange(state, {});
  // Relies on the selector's configuration being the first change of the list and holding a span.
  // The expected lists in the tests below fix that order.
  const auto* config = changes.at(0).get<PatchControllerAttrChange::ConfigCtrl>();
  const auto* span = std::get_if<PatchControllerConfigParam::Span>(&config->param.kind);
  Strings out;
  // The options are ordered by their number, so the labels come out in cell order.
  for (const auto& [k, text] : span->span.options()) out.push_back(text);
  return out;
}

const PatchControllerEffect::EditMenu& noteMenu() { return menu(jd990RhythmNoteController(), "com.mrkwl.JD990RhythmNote"); }

}  // namespace

TEST(JD990RhythmEditor, HeaderAndPages) {
  const auto& paged = rhythmPaged();
  // Without a prefix here, the header's knobs must name their parameters in full, which is why
  // their paths below start with common.
  EXPECT_FALSE(paged.prefix);
  EXPECT_FALSE(paged.color);
  EXPECT_TRUE(paged.effects.empty());
  ASSERT_EQ(paged.builders.size(), 2u);
  const auto* switchPanel = paged.builders[0].get<PatchControllerBuilder::Panel>();
  ASSERT_TRUE(switchPanel);
  EXPECT_EQ(switchPanel->id, "switch");
  EXPECT_EQ(switchPanel->color, 1);
  // The ranges are note numbers joined by an en dash.
  EXPECT_EQ(switchPanel->items.at(0).items.at(0).get<PatchControllerPanelItem::Switcher>()->options,
            (Strings{"Common", "36\u201347", "48\u201359", "60\u201371", "72\u201383", "84\u201395", "96"}));
  EXPECT_EQ(paged.builders[1].get<PatchControllerBuilder::Panel>()->color, 1);
  EXPECT_EQ(rowsOf(paged.builders[1]), (std::vector<Strings>{{"Level@_common_level", "Pan@_common_pan", "Analog Feel@_common_analogFeel",
                                                              "Bend Down@_common_bend_down", "Bend Up@_common_bend_up"}}));
  EXPECT_EQ(JD990PagesFixture::describe(paged.layout),
            (Strings{"row switch:11 level:5 [top,bottom]", "row page:1 [top,bottom]", "col switch:1 page:8 [leading]"}));

  const auto* map = paged.pages.get<PatchControllerPageSetup::Map>();
  ASSERT_TRUE(map);
  // Seven keys for the seven switcher options, in the same order. Adding a range means extending
  // both lists.
  EXPECT_EQ(map->keys, (std::vector<SynthPath>{{common}, {tone, i(0)}, {tone, i(1)}, {tone, i(2)}, {tone, i(3)}, {tone, i(4)}, {tone, i(5)}}));
  // Six of the seven keys lead to the same page, so there are two pages only.
  EXPECT_EQ(map->pages.size(), 2u);
  // These comparisons are between pointers: the switcher must reach the very same page object, not
  // an equal one.
  EXPECT_EQ(rhythmPageAt(0).first, map->pages.at({common}).get());
  // "60–71" is the one key page at range index 2; "96" the same page at 5.
  EXPECT_EQ(rhythmPageAt(3), (std::pair<const PatchController*, int>{map->pages.at({tone}).get(), 2}));
  EXPECT_EQ(rhythmPageAt(6), (std::pair<const PatchController*, int>{map->pages.at({tone}).get(), 5}));
  EXPECT_EQ(builderIds(*map->pages.at({tone})), builderIds(jd990RhythmKeysController()));
  EXPECT_EQ(builderIds(*map->pages.at({common})), builderIds(jd990RhythmCommonController()));
}

TEST(JD990RhythmEditor, CommonPageHoldsEveryCommonParameterOnce) {
  // A plain page with a fixed prefix, so the control paths in it are written without common.
  const auto& page = jd990RhythmCommonController();
  EXPECT_EQ(fields(page).prefix->get<PatchControllerPrefix::Fixed>()->path, SynthPath{common});
  EXPECT_FALSE(fields(page).color);
  EXPECT_EQ(builderIds(page), (Strings{"fxCtrl", "ctrl", "eq", "delay", "reverb", "chorus"}));
  struct Shape {
    const char* id;
    int color;
    std::vector<std::size_t> rowSizes;
  };
  // The row sizes add up to 34 controls: 6, 2, 7, 8, 6 and 5. With the header's five they give the
  // 39 parameters counted further down.
  for (const Shape& s : {Shape{"fxCtrl", 2, {3, 3}}, Shape{"ctrl", 1, {1, 1}}, Shape{"eq", 1, {3, 4}}, Shape{"delay", 2, {8}},
                         Shape{"reverb", 2, {6}}, Shape{"chorus", 2, {5}}}) {
    const auto& b = builder(page, s.id);
    EXPECT_EQ(b.get<PatchControllerBuilder::Panel>()->color, s.color) << s.id;
    std::vector<std::size_t> sizes;
    for (const auto& row : rowsOf(b)) sizes.push_back(row.size());
    EXPECT_EQ(sizes, s.rowSizes) << s.id;
  }
  EXPECT_EQ(rowsOf(builder(page, "delay"))[0].front(), "Delay@_delay_mode");
  EXPECT_EQ(rowsOf(builder(page, "chorus"))[0], (Strings{"Chorus Rate@_chorus_rate", "Depth@_chorus_depth", "Delay T@_chorus_delay",
                                                          "Feedbk@_chorus_feedback", "Level@_chorus_level"}));
  EXPECT_EQ(JD990PagesFixture::describe(fields(page).layout),
            (Strings{"row fxCtrl:4 eq:4 ctrl:1.5 [top,bottom]", "row delay:8 [top,bottom]", "row reverb:6.5 [top,bottom]",
                     "row chorus:5 [top,bottom]", "col fxCtrl:2 delay:1 reverb:1 chorus:1 [leading]"}));

  // The header's five knobs and the page together: each of the 39 parameters exactly once.
  auto counts = JD990PagesFixture::controlCounts(page);
  // The header's paths are full already and are added without a prefix, unlike those of the page,
  // which get theirs while being counted.
  for (const auto& row : rhythmPaged().builders[1].get<PatchControllerBuilder::Panel>()->items) {
    for (const auto& item : row.items) ++counts[*item.get<PatchControllerPanelItem::Basic>()->path];
  }
  // Each parameter is expected with the count 1, so a control on both the header and the page
  // would give 2 and fail.
  std::map<SynthPath, int> expected;
  for (const Parm& p : jd990RhythmCommonParms()) expected[SynthPath{common} + p.path] = 1;
  EXPECT_EQ(expected.size(), 39u);
  EXPECT_EQ(counts, expected);

  // The delay mode and the two-way equaliser frequencies are switches.
  std::map<SynthPath, bool> switches;
  for (const char* id : {"delay", "eq"}) {
    for (const auto& row : builder(page, id).get<PatchControllerBuilder::Panel>()->items) {
      for (const auto& item : row.items) {
        const auto* basic = item.get<PatchControllerPanelItem::Basic>();
        // Records for each control whether it is a switch, under its path within the page.
        // Controls of another kind are entered as false, so the negative checks below also prove
        // that they exist.
        switches[*basic->path] = basic->control.get<PatchControllerControl::Switsch>() != nullptr;
      }
    }
  }
  EXPECT_TRUE(switches.at({delay, mode}));
  EXPECT_TRUE(switches.at({lo, freq}));
  EXPECT_TRUE(switches.at({hi, freq}));
  EXPECT_FALSE(switches.at({mid, freq}));
  // `time` is written with its namespace because the C library has a global function of that name.
  EXPECT_FALSE(switches.at({delay, mid, sp::time}));
}

TEST(JD990RhythmKeys, RangesLabelTheirCellsAndKeepTheChosenCell) {
  // Range 2 starts at note 60, which reads C4. Two octaves lower, range 0 starts at C2, and range
  // 4 ends with note 95, B6.
  EXPECT_EQ(cellLabels(2), (Strings{"C4", "C#4", "D4", "D#4", "E4", "F4", "F#4", "G4", "G#4", "A4", "A#4", "B4"}));
  EXPECT_EQ(cellLabels(0).front(), "C2");
  EXPECT_EQ(cellLabels(4).back(), "B6");
  Strings last{"C7"};
  // Keeps the one real label and fills the other 11 cells, since the selector has 12 cells in each
  // range.
  last.resize(12, "--");
  EXPECT_EQ(cellLabels(5), last);
  // The arguments are the cell and the range's first key: 12 + 3 is key 15, note 51, D#3. Cell 1
  // after key 60 would be key 61, which does not exist.
  EXPECT_EQ(jd990RhythmKeyLabel(3, 12), "D#3");
  EXPECT_EQ(jd990RhythmKeyLabel(1, 60), "--");

  struct Row {
    int range, cell;
    Strings expected;
  };
  // The key is 12 * range + cell, so range 2 with cell 0 gives 24. The note page and the name page
  // get the same index, or the name shown would belong to another key. The selector is set only
  // when its old cell has no key in the new range.
  const Row rows[] = {
      {2, 0, {"configCtrl(_note_ctrl, span options)", "setIndex(tone, 24)", "setIndex(name, 24)"}},
      // No cell chosen yet: the range's first key.
      {1, -1, {"configCtrl(_note_ctrl, span options)", "setIndex(tone, 12)", "setIndex(name, 12)"}},
      // Cell 3 of "36–47" is key 3; on "48–59" the same cell is key 15.
      {1, 3, {"configCtrl(_note_ctrl, span options)", "setIndex(tone, 15)", "setIndex(name, 15)"}},
      // Cell 7 on "84–95" is key 55; "96" has key 60 only, so the selector goes back to its first cell.
      {4, 7, {"configCtrl(_note_ctrl, span options)", "setIndex(tone, 55)", "setIndex(name, 55)"}},
      {5, 7, {"configCtrl(_note_ctrl, span options)", "setValue(_note_ctrl, 0)", "setIndex(tone, 60)", "setIndex(name, 60)"}},
      {5, 0, {"configCtrl(_note_ctrl, span options)", "setIndex(tone, 60)", "setIndex(name, 60)"}},
  };
  for (const auto& row : rows) EXPECT_EQ(showRange(row.range, row.cell), row.expected) << row.range << " " << row.cell;
}

TEST(JD990RhythmKeys, ChoosingAKeyShowsAndPlaysIt) {
  struct Row {
    int range, cell;
    Strings expected;
  };
  // The index is the key and the note is 36 more: range 1 with cell 5 is key 17 and plays note 53.
  // Both pages are set before the note is played.
  const Row rows[] = {
      {1, 5, {"setIndex(tone, 17)", "setIndex(name, 17)", "midiNote(0, 53, 100, 500)"}},
      {5, 0, {"setIndex(tone, 60)", "setIndex(name, 60)", "midiNote(0, 96, 100, 500)"}},
      // The "--" cells are no keys.
      {5, 3, {}},
      {5, 11, {}},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(describeAll(jd990RhythmKeySelectChanges(row.cell, {}, row.range)), row.expected) << row.range << " " << row.cell;
  }

  // The page wires both rules to its selector, a 12-cell grid bound to no parameter.
  const auto& keys = jd990RhythmKeysController();
  // The page itself adds no prefix. Its tone and name children each put their own index behind
  // tone.
  EXPECT_FALSE(fields(keys).prefix);
  EXPECT_FALSE(fields(keys).color);
  EXPECT_EQ(builderIds(keys), (Strings{"tone", "name", "switch"}));
  const auto* selector = builder(keys, "switch").get<PatchControllerBuilder::Panel>();
  EXPECT_EQ(selector->color, 1);
  const auto* grid = selector->items.at(0).items.at(0).get<PatchControllerPanelItem::Basic>();
  ASSERT_TRUE(grid);
  // The grid has an id but no path, so choosing a cell edits nothing in the set. The id is what
  // the effects use to find it.
  EXPECT_FALSE(grid->path);
  EXPECT_EQ(grid->id, (SynthPath{note, ctrl}));
  EXPECT_EQ(grid->control.get<PatchControllerControl::Grid>()->cols, 12);
  // The checks inside the loop run only for effects that are found. The two counters make sure
  // that each kind was there, and exactly once.
  int commands = 0, rangeChanges = 0;
  for (const auto& e : fields(keys).effects) {
    if (const auto* c = e.get<PatchControllerEffect::ControlCommand>()) {
      ++commands;
      EXPECT_EQ(c->path, (SynthPath{note, ctrl}));
      EXPECT_EQ(describeAll(c->fn(5, {}, 1)).back(), "midiNote(0, 53, 100, 500)");
      // Range 5 with cell 3 would be key 63, so the wired command must return nothing, just like
      // the rule called directly above.
      EXPECT_TRUE(c->fn(3, {}, 5).empty());
    }
    if (const auto* c = e.get<PatchControllerEffect::Change>()) {
      ++rangeChanges;
      PatchControllerState state(Event::prefixChange(), std::nullopt, {}, {}, {}, {});
      state.index = 2;
      // No cell is passed, so range 2 falls back on its first key, 24. The last change shows that
      // the page's effect uses the same rule as the direct calls.
      EXPECT_EQ(describeAll(c->fn(state, {})).back(), "setIndex(name, 24)");
    }
  }
  EXPECT_EQ(commands, 1);
  EXPECT_EQ(rangeChanges, 1);
  EXPECT_EQ(JD990PagesFixture::describe(fields(keys).layout),
            (Strings{"row name:2.5 switch:13 [top,bottom]", "row tone:1 [top,bottom]", "col name:1 tone:7 [leading]"}));

  const auto& name = jd990RhythmKeyNameController();
  // The name page follows the same index as the note page and so has the same prefix, tone and the
  // key.
  EXPECT_EQ(fields(name).prefix->get<PatchControllerPrefix::Index>()->path, SynthPath{tone});
  EXPECT_EQ(fields(name).color, 2);
  ASSERT_EQ(fields(name).builders.size(), 1u);
  const auto& nameRows = fields(name).builders[0].get<PatchControllerBuilder::Grid>()->items;
  ASSERT_EQ(nameRows.size(), 1u);
  ASSERT_EQ(nameRows[0].items.size(), 1u);
  const auto* nameItem = nameRows[0].items[0].get<PatchControllerPanelItem::Name>();
  ASSERT_TRUE(nameItem);
  EXPECT_EQ(nameItem->label, "Key Name");
  // The item adds nothing to the prefix, so the name is that of tone/<key> itself.
  EXPECT_TRUE(nameItem->path.empty());
}

TEST(JD990RhythmNote, ReachesEveryToneParameterWithItsSwitchers) {
  const auto& page = jd990RhythmNoteController();
  EXPECT_EQ(fields(page).prefix->get<PatchControllerPrefix::Index>()->path, SynthPath{tone});
  EXPECT_EQ(fields(page).color, 2);
  EXPECT_EQ(builderIds(page), (Strings{"src", "pitch", "filter", "amp", "lfo", "ctrl", "fxm", "sync", "delay", "bend", "velo", "pan", "level",
                                       "env", "fx", "button"}));
  EXPECT_EQ(rowsOf(builder(page, "env")), (std::vector<Strings>{{"Mute Group@_mute_group"}, {"Env Mode@_env_mode"}}));
  EXPECT_EQ(rowsOf(builder(page, "fx")), (std::vector<Strings>{{"FX Level@_fx_level"}, {"FX Mode@_fx_mode"}}));
  EXPECT_EQ(rowsOf(builder(page, "button")), (std::vector<Strings>{{"Note#_button"}}));
  // These panels have no colour of their own, while the page has one.
  for (const char* id : {"fxm", "sync", "delay", "bend", "velo", "pan", "level", "env", "fx"}) {
    EXPECT_FALSE(builder(page, id).get<PatchControllerBuilder::Panel>()->color) << id;
  }
  EXPECT_EQ(JD990PagesFixture::describe(fields(page).layout),
            (Strings{"row src:2.5 fxm:2 sync:1 delay:2.5 bend:1 velo:3 pan:2 level:1 button:1.5 [top,bottom]",
                     "row pitch:5 filter:6 amp:5 [top,bottom]", "row lfo:4.5 ctrl:8 env:1.5 fx:1.5 [top,bottom]",
                     "col src:1 pitch:4 lfo:2 [leading]"}));

  // Key 24's note page shows LFO 1 and control 1; the switchers bring LFO 2 and control 2.
  const SynthPath key24{tone, i(24)};
  // Key 24 is far from the indices 0 and 1 of the LFO and control pages, so a path with the wrong
  // index is easy to tell.
  auto counts = JD990PagesFixture::controlCounts(page, 24);
  // The LFO and control children keep an index of their own, which their switchers set (the
  // counting hands them the key's, so those paths are left out and counted at 0 and 1 below).
  std::map<SynthPath, int> reached;
  for (const auto& [path, n] : counts) {
    // Drops paths such as tone/24/lfo/24/wave, where the key's index has reached the child page
    // too. The length is tested first, because a path such as tone/24/level has only three items
    // and no item 3 to look at.
    if (!(path.size() > 3 && (path.items()[2] == lfo || path.items()[2] == ctrl) && path.items()[3] == i(24))) reached[path] += n;
  }
  for (const auto* sub : {&jd990RhythmLfoController(), &jd990RhythmCtrlController()}) {
    // Counts each of the two child pages at both of its indices under the key, giving
    // tone/24/lfo/0 and tone/24/lfo/1, and likewise for ctrl. Adding to `reached` instead of
    // assigning lets a parameter that is also edited elsewhere show up as 2.
    for (int k = 0; k < 2; ++k) {
      std::map<SynthPath, int> inner;
      JD990PagesFixture::countControls(*sub, key24, k, inner);
      for (const auto& [path, n] : inner) reached[path] += n;
    }
  }
  std::map<SynthPath, int> expected;
  for (const Parm& p : jd990RhythmToneParms()) expected[key24 + p.path] = 1;
  EXPECT_EQ(expected.size(), 95u);
  // Equal maps mean that all 95 tone parameters can be reached from the note page, each through
  // one control.
  EXPECT_EQ(reached, expected);
}

TEST(JD990RhythmNote, LfoAndControlPages) {
  const auto& lfoPage = jd990RhythmLfoController();
  EXPECT_EQ(fields(lfoPage).prefix->get<PatchControllerPrefix::Index>()->path, SynthPath{lfo});
  EXPECT_EQ(fields(lfoPage).color, 1);
  // The page is the same for both LFOs. Its label is set from the index plus 1, so the user can
  // tell which one is shown.
  EXPECT_EQ(onIndex(lfoPage, 0), (Strings{"setCtrlLabel(_wave, LFO 1)"}));
  EXPECT_EQ(onIndex(lfoPage, 1), (Strings{"setCtrlLabel(_wave, LFO 2)"}));
  const auto& lfoRows = fields(lfoPage).builders.at(0).get<PatchControllerBuilder::Grid>()->items;
  ASSERT_EQ(lfoRows.size(), 2u);
  const auto* lfoSwitch = lfoRows[1].items.at(0).get<PatchControllerPanelItem::Switcher>();
  ASSERT_TRUE(lfoSwitch);
  EXPECT_EQ(lfoSwitch->label, "LFO");
  EXPECT_EQ(lfoSwitch->options, (Strings{"1", "2"}));
  EXPECT_FALSE(lfoSwitch->id);

  const auto& ctrlPage = jd990RhythmCtrlController();
  EXPECT_EQ(fields(ctrlPage).prefix->get<PatchControllerPrefix::Index>()->path, SynthPath{ctrl});
  EXPECT_EQ(builderIds(ctrlPage), (Strings{"switch", "ctrl"}));
  EXPECT_EQ(JD990PagesFixture::describe(fields(ctrlPage).layout), (Strings{"grid [switch:4 ctrl:6 h1]"}));
  // The switcher sits in the second row of the switch panel, so moving rows there breaks this
  // lookup.
  const auto* ctrlSwitch = builder(ctrlPage, "switch").get<PatchControllerBuilder::Panel>()->items.at(1).items.at(0).get<PatchControllerPanelItem::Switcher>();
  ASSERT_TRUE(ctrlSwitch);
  EXPECT_EQ(ctrlSwitch->label, "Controller");
  EXPECT_EQ(ctrlSwitch->width, 4);
  EXPECT_EQ(onIndex(ctrlPage, 1), (Strings{"setCtrlLabel(_lag, Ctrl 2)"}));
  // The caption names the set's own tone-control source 2 on key 40's second control.
  const SynthPath source{common, ctrl, src, i(1)};
  // The changed value lies under common, outside the page's prefix tone/40/ctrl/1, yet the page
  // has to react to it. The page's index 1 picks source 1, and the value 2 reads "Exp". The whole
  // list is compared, so no other change may come with it.
  const auto state = stateOf(Event::valuesChange({source}), SynthPathInts{{source, 2}}, SynthPath{tone, i(40), ctrl, i(1)}, 1);
  EXPECT_EQ(onStateText(ctrlPage, state), (Strings{"setCtrlLabel(_dry, (Exp))"}));
}

TEST(JD990RhythmNote, NoteMenu) {
  const auto& m = noteMenu();
  // The menu is tied to the button of the note page by this path.
  EXPECT_EQ(m.path, SynthPath{button});
  // Its own type: a rhythm note does not paste onto a voice tone.
  EXPECT_NE(m.pasteboardType(), menu(jd990ToneController(), "com.mrkwl.JD990VoiceTone").pasteboardType());
  ASSERT_EQ(m.items.size(), 1u);
  const auto* file = m.items[0].get<PatchControllerMenuItem::FilePopover>();
  ASSERT_TRUE(file);
  EXPECT_EQ(file->title, "Load/Save...");
  EXPECT_EQ(file->path, (SynthPath{rhythm, partial}));

  // The 95 parameters in the tone record's order; the key name is none of them.
  const auto paths = m.pathsFn(7);
  ASSERT_EQ(paths.size(), 95u);
  EXPECT_EQ(paths, jd990RhythmNotePastePaths());
  std::size_t k = 0;
  // The order matters because the value lists of Init and Random carry no paths; value n belongs
  // to path n.
  for (const Parm& p : jd990RhythmToneParms()) EXPECT_EQ(paths.at(k++), p.path);
  EXPECT_EQ(paths.front(), (SynthPath{env, mode}));
  EXPECT_EQ(paths.at(4), (SynthPath{wave, group}));

  // Init gives key 0 of the initial rhythm set, 0 where it has none.
  const SynthPathInts set = jd990RhythmWerk()->truss()->allInitValues();
  // The function is optional and has to be there before it is called.
  ASSERT_TRUE(m.init);
  const auto init = m.init(7);
  ASSERT_EQ(init.size(), 95u);
  // Key 7 is asked for, but the expected values are read from tone/0, so Init gives the same
  // result for each key checked this way.
  for (std::size_t n = 0; n < paths.size(); ++n) EXPECT_EQ(init[n], (set[SynthPath{tone, i(0)} + paths[n]].value_or(0))) << keyOf(paths[n]);

  // Random notes keep the tone randomizer's fixed and narrowed values.
  ASSERT_TRUE(m.rand);
  // A fixed seed makes the 100 draws below the same in each run.
  ScopedRandomSource source(zv::testing::seeded(118));
  // Finds a value by its path through the position the two lists share. An unknown path gives -1,
  // which is below each lower limit tested here, so it cannot pass unnoticed.
  const auto at = [&](const std::vector<int>& values, const SynthPath& path) {
    for (std::size_t n = 0; n < paths.size(); ++n) {
      if (paths[n] == path) return values[n];
    }
    return -1;
  };
  std::map<int, int> muteGroups;
  for (int draw = 0; draw < 100; ++draw) {
    const auto values = m.rand(7);
    ASSERT_EQ(values.size(), 95u);
    // The first three parameters must come out the same in each draw: the wave group and the two
    // pitch values. The level may vary, but only from 80 to 100.
    EXPECT_EQ(at(values, {wave, group}), 0);
    EXPECT_EQ(at(values, {pitch, coarse}), 48);
    EXPECT_EQ(at(values, {pitch, fine}), 50);
    EXPECT_GE(at(values, {level}), 80);
    EXPECT_LE(at(values, {level}), 100);
    // Counts how often each mute group is drawn. Both limits are included, which leaves 27
    // possible values, and the draws together must show more than five of them, so a constant
    // would fail.
    const int muteGroup = at(values, {mute, group});
    EXPECT_GE(muteGroup, 0);
    EXPECT_LE(muteGroup, 26);
    ++muteGroups[muteGroup];
  }
  // The key's own settings are drawn too.
  EXPECT_GT(muteGroups.size(), 5u);
}

}  // namespace JD990RhythmPagesTests
