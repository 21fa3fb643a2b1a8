// The microQ multi and drum map editors: their pages, the part columns and instrument rows, the
// sound lists each bank offers, and the Play row that sounds a drum instrument.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Fennix/MicroQ/MicroQ.h"
#include "Fennix/MicroQ/MicroQPages.h"
#include "Fennix/MicroQFixture.h"
#include "Omberly/PageEffectsFixture.h"

// Names of this file stay its own where test files are compiled together.
namespace MicroQMultiDrumPagesTests {

using namespace zv;
using namespace zv::sp;
using namespace PageEffects;
namespace MicroQ = Fennix::MicroQ;

namespace {

/// The sound list a part or instrument shows for a bank value, as its configuration.
std::string soundsFor(const PatchController& page, const SynthPath& prefix, int bankValue) {
  // The page answers with one line per change. rfind at position 0 matches a line only at its
  // start, and the first that configures the number control is returned; "none" means the page
  // left that control alone.
  for (const auto& line : onStateText(page, replaced({{prefix + bank, bankValue}}, prefix))) {
    if (line.rfind("configCtrl(_number", 0) == 0) return line;
  }
  return "none";
}

Strings switcherEntries(const PatchController& page) {
  for (const auto& b : page.pagedFields()->builders) {
    // get() gives null for a builder that is not a panel, and the loop passes over it. The panel
    // named "switch" must have a switcher as the first item of its first row; without such a panel
    // the list is empty and the comparison fails.
    const auto* p = b.get<PatchControllerBuilder::Panel>();
    if (p && p->id == "switch") return p->items[0].items[0].get<PatchControllerPanelItem::Switcher>()->options;
  }
  return {};
}

}  // namespace

TEST(MicroQMultiEditor, TwoPagesOfEightPartColumns) {
  const auto* multi = MicroQ::multiController().pagedFields();
  ASSERT_NE(multi, nullptr);
  EXPECT_EQ(switcherEntries(MicroQ::multiController()), (Strings{"Main 1–8", "Main 9–16"}));
  EXPECT_EQ(rowsOf(multi->builders[1]),
            (std::vector<Strings>{{"Volume@_volume", "Ctrl W@_ctrl_0", "Ctrl X@_ctrl_1", "Ctrl Y@_ctrl_2", "Ctrl Z@_ctrl_3"}}));
  using Rows = std::vector<std::pair<std::vector<LayoutKeyWeight>, double>>;
  // Only the first constraint of a layout is read, and it must be a grid. Each row becomes its
  // cells with their weights, and its height.
  const auto gridOf = [](const PatchController::Layout& layout) {
    Rows rows;
    for (const auto& r : layout.at(0).get<PatchControllerConstraint::Grid>()->rows) rows.push_back({r.row, r.height});
    return rows;
  };
  // Both editors divide a height of 9: 1 + 8 here, 2 + 1 + 6 for the drum map, which has a Play
  // row as well.
  EXPECT_EQ(gridOf(multi->layout), (Rows{{{{"switch", 9}, {"ctrl", 7}}, 1}, {{{"page", 1}}, 8}}));
  EXPECT_EQ(gridOf(MicroQ::drumMapController().pagedFields()->layout),
            (Rows{{{{"note", 1}}, 2}, {{{"switch", 9}}, 1}, {{{"page", 1}}, 6}}));
  ASSERT_EQ(multi->pages.count(), 2u);
  // "Main 9–16": the same columns at parts 8-15.
  const auto& second = *multi->pages.page(1);
  const auto& columns = *fields(second).builders.at(0).get<PatchControllerBuilder::Children>();
  EXPECT_EQ(columns.count, 8);
  // The first argument is the page and the second the column: page 1, column 7 gives 1 * 8 + 7 =
  // 15.
  EXPECT_EQ(columns.childIndex(1, 0), 8);
  EXPECT_EQ(columns.childIndex(1, 7), 15);
  EXPECT_EQ(columns.childIndex(0, 7), 7);

  const auto& column = MicroQ::multiPartController();
  EXPECT_EQ(fields(column).prefix->path(9), (SynthPath{part, i(9)}));
  EXPECT_EQ(rowsOf(builder(column, "")).back(), (Strings{"Part ?@_on"}));
  // The built row reads "Part ?" until the column knows its index; this effect then labels both
  // controls, counting from 1, so index 8 is Part 9.
  EXPECT_EQ(onIndex(column, 8), (Strings{"setCtrlLabel(_number, Part 9)", "setCtrlLabel(_on, Part 9)"}));
  EXPECT_EQ(onIndex(column, 15), (Strings{"setCtrlLabel(_number, Part 16)", "setCtrlLabel(_on, Part 16)"}));
  // The state is given by full path, and the prefix tells the column which part of it is its own.
  const SynthPath p3{part, i(3)};
  EXPECT_TRUE(contains(onStateText(column, replaced({{p3 + on, 0}}, p3)), "dimPanel(true, -, -)"));
  EXPECT_TRUE(contains(onStateText(column, replaced({{p3 + on, 1}}, p3)), "dimPanel(false, -, -)"));

  // Banks A-C list their sounds, D the drum maps, anything else nothing.
  EXPECT_EQ(soundsFor(column, p3, 0), "configCtrl(_number, full _patch_0_name)");
  EXPECT_EQ(soundsFor(column, p3, 2), "configCtrl(_number, full _patch_2_name)");
  // D is bank value 4, not 3. The loop below tries the gap at 3 and the first value past D.
  EXPECT_EQ(soundsFor(column, p3, 4), "configCtrl(_number, full _rhythm_name)");
  for (int v : {3, 5}) {
    const auto config = MicroQ::partSoundOptions(v);
    const auto* span = config.get<PatchControllerConfigParam::Span>();
    ASSERT_NE(span, nullptr) << v;
    EXPECT_TRUE(span->span.isOptions());
    EXPECT_TRUE(span->span.options().empty()) << v;
  }
}

TEST(MicroQDrumEditor, PlayRowInstrumentPagesFxAndArp) {
  const auto& editor = MicroQ::drumMapController();
  const auto* drum = editor.pagedFields();
  ASSERT_NE(drum, nullptr);
  EXPECT_EQ(switcherEntries(editor), (Strings{"Drum 1–12", "Drum 13–24", "Drum 25–32", "FX", "Arp"}));
  const auto& note = *drum->builders[0].get<PatchControllerBuilder::Panel>();
  EXPECT_EQ(note.id, "note");
  EXPECT_TRUE(note.clearBG);
  EXPECT_EQ(rowsOf(drum->builders[0]), (std::vector<Strings>{{"Play#_note"}}));

  // The Play grid offers "1"-"32" and starts at 0.
  const auto setup = zv::testing::answer(drum->effects.at(0), replaced({}));
  EXPECT_EQ(setup, (Strings{"configCtrl(_note, span options)", "setValue(_note, 0)"}));
  // The text above says no more than "span options", so the options themselves are taken from the
  // effect. std::get throws if the first change is not a ConfigCtrl.
  const auto* config = std::get<PatchControllerAttrChange::ConfigCtrl>(
                           drum->effects.at(0).get<PatchControllerEffect::Setup>()->changes[0].kind)
                           .param.get<PatchControllerConfigParam::Span>();
  ASSERT_NE(config, nullptr);
  EXPECT_EQ(config->span.options(), MicroQ::drumKeyOptions());

  // A cell plays its instrument's key on channel 0 at velocity 100 for 500 ms; no key, no note.
  const auto* play = drum->effects.at(1).get<PatchControllerEffect::ControlCommand>();
  ASSERT_NE(play, nullptr);
  // sp::note is spelled out because the local panel named note hides the path key.
  EXPECT_EQ(play->path, (SynthPath{sp::note}));
  ASSERT_EQ(play->latestValues.size(), 32u);
  EXPECT_EQ(play->latestValues[31], (SynthPath{part, i(31), key}));
  // The first argument picks the instrument: 4 plays key 40 of part 4, not 41 of its neighbour,
  // and the 3 at the end does not shift it.
  EXPECT_EQ(zv::testing::describeAll(play->fn(4, SynthPathInts{{{part, i(4), key}, 40}, {{part, i(5), key}, 41}}, 3)),
            (Strings{"midiNote(0, 40, 100, 500)"}));
  EXPECT_TRUE(play->fn(6, SynthPathInts{{{part, i(4), key}, 40}}, 0).empty());

  // "Drum 25–32": rows 24-35, the last four hidden.
  const auto& instruments = *drum->pages.page(2);
  const auto& rows = *fields(instruments).builders.at(0).get<PatchControllerBuilder::Children>();
  EXPECT_EQ(rows.count, 12);
  // Each page has 12 rows, so page 2 starts at 2 * 12 = 24. With 32 instruments, rows 32 to 35
  // have none, and index 32 is the first whose panel is dimmed with true.
  EXPECT_EQ(rows.childIndex(2, 0), 24);
  EXPECT_EQ(rows.childIndex(2, 11), 35);
  const auto& row = MicroQ::drumRowController();
  EXPECT_EQ(onIndex(row, 24), (Strings{"setCtrlLabel(_number, Sound 25)", "dimPanel(false, -, 0)"}));
  EXPECT_EQ(onIndex(row, 31), (Strings{"setCtrlLabel(_number, Sound 32)", "dimPanel(false, -, 0)"}));
  EXPECT_EQ(onIndex(row, 32)[1], "dimPanel(true, -, 0)");
  EXPECT_EQ(rowsOf(builder(row, ""))[0],
            (Strings{"Sound@_number", "Bank@_bank", "Output@_out", "Volume@_volume", "Transpose@_transpose", "Pan@_pan", "Key@_key"}));
  EXPECT_EQ(soundsFor(row, {part, i(30)}, 1), "configCtrl(_number, full _patch_1_name)");

  EXPECT_EQ(builderIds(*drum->pages.page(3)), (Strings{"fx*2", "bottom"}));
  EXPECT_EQ(builderIds(*drum->pages.page(4)), (Strings{"mode", "step", "length", "time", "accent", "glide"}));
  EXPECT_EQ(builder(*drum->pages.page(4), "glide").get<PatchControllerBuilder::Panel>()->color, 1);
  EXPECT_EQ(onStateText(*drum->pages.page(4), replaced({{{arp, pattern}, 0}}))[0], "dimPanel(true, step, 0)");
}

TEST(MicroQMultiDrumEditors, EveryControlEditsAParameter) {
  struct Case {
    const PatchController* page;
    const Parms* parms;
    std::vector<SynthPath> some;
  };
  for (const auto& c : std::vector<Case>{
           {&MicroQ::multiController(), &MicroQ::multiParms(), {{volume}, {ctrl, i(3)}, {part, i(7), key, hi}, {part, i(0), on}}},
           {&MicroQ::drumMapController(), &MicroQ::drumParms(), {{part, i(11), key}, {fx, i(1), mix}, {arp, i(15), timing}}}}) {
    std::set<SynthPath> paths;
    MicroQFixture::controlPaths(*c.page, paths);
    const auto parms = c.parms->parms();
    for (const auto& p : paths) {
      // The third drum page's last four rows stand for no instrument and hide themselves.
      if (c.page == &MicroQ::drumMapController() && p[0] == part && p[1].index() >= 32) continue;
      EXPECT_TRUE(parms.contains(p)) << keyOf(p);
    }
    // The loop above would also pass on an empty set. These paths prove that controls were really
    // collected, among them those of single parts and instruments.
    for (const auto& p : c.some) EXPECT_TRUE(paths.contains(p)) << keyOf(p);
  }
}

}  // namespace MicroQMultiDrumPagesTests
