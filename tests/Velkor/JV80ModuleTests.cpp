/*
 * Reads the rhythm pages, the card page and the sidebar of both module descriptions as plain data,
 * without a view. Helpers turn builders, setup changes and effects into text or row sizes, which
 * the tests compare with literals. A flag, true for the JV-80, decides whether a page dims its
 * output assign control; it is checked on the page factories and again on the pages reached
 * through each module's sidebar. The rhythm note page is also held against its parameter block,
 * and a pasted output value is followed as far as the MIDI messages.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <variant>
#include <vector>

#include "Fixtures/AttrChangeText.h"
#include "Fixtures/FakeEditor.h"
#include "Omberly/PageEffectsFixture.h"
#include "Velkor/JV80/JV80.h"
#include "Velkor/JV80/JV80Module.h"
#include "Velkor/JV80/JV80Pages.h"
#include "Velkor/JV80PageFixture.h"
#include "ZVAPI/AddressMap/VelkorBoard.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Pages/PatchControllerState.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/JSONPatchTruss.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Vocabulary/Manufacturer.h"

// Names of this file stay its own where test files are compiled together.
namespace JV80ModuleTests {

using namespace zv;
using namespace zv::sp;
using namespace Velkor;
using namespace Velkor::JV80;
using namespace PageEffects;
using JV80PageFixture::editedPaths;

namespace {

using Builder = PatchControllerBuilder;
using Item = PatchControllerPanelItem;

// Names the alternative held by the controller, so a mismatch prints a readable word. An unlisted
// alternative gives "other", which equals none of the expected kinds.
std::string kindOf(const ModuleTrussController& c) {
  if (std::holds_alternative<ModuleTrussController::Custom>(c.kind)) return "custom";
  if (std::holds_alternative<ModuleTrussController::Voice>(c.kind)) return "voice";
  if (std::holds_alternative<ModuleTrussController::Perf>(c.kind)) return "perf";
  if (std::holds_alternative<ModuleTrussController::Bank>(c.kind)) return "bank";
  return "other";
}

// Counts the items in each row of the builder with the empty id, which is the grid on the pages
// tested here.
std::vector<std::size_t> gridRowSizes(const PatchController& page) {
  std::vector<std::size_t> out;
  for (const auto& row : rowsOf(builder(page, ""))) out.push_back(row.size());
  return out;
}

/// The page under a sidebar item, as a paged or plain page.
const PatchController& pageOf(const BasicModuleTruss& truss, int section, int row) {
  // Both lookups are dereferenced unchecked, so section and row must name an item that has a page;
  // a bank item may have none.
  return *truss.item(IndexPath{section, row})->controller.page();
}

/// What the one-tone page of a voice page hides at setup.
Strings toneSetup(const PatchController& voicePage) {
  // Expects a paged page whose pages are kept in a map by path; std::get throws for another kind
  // of page setup.
  return onSetup(*std::get<PatchControllerPageSetup::Map>(voicePage.get<PatchController::Paged>()->pages.kind).pages.at({tone}));
}

}  // namespace

TEST(JV80RhythmPage, KeysPlayTheirNoteAndChooseIt) {
  const PatchController page = jv80RhythmController(true);
  EXPECT_EQ(builderIds(page), (Strings{"note", "switch"}));
  const auto* switchPanel = builder(page, "switch").get<Builder::Panel>();
  EXPECT_EQ(switchPanel->color, 1);
  const auto* keys = switchPanel->items.at(0).items.at(0).get<Item::Switcher>();
  ASSERT_TRUE(keys);
  ASSERT_TRUE(keys->label);
  EXPECT_EQ(*keys->label, "");
  EXPECT_EQ(keys->cols, 16);
  // Five octaves of 12 keys plus the closing C: 5 * 12 + 1 = 61.
  ASSERT_EQ(keys->options.size(), 61u);
  EXPECT_EQ(keys->options[0], "C2");
  EXPECT_EQ(keys->options[1], "C#2");
  EXPECT_EQ(keys->options[12], "C3");
  EXPECT_EQ(keys->options[60], "C7");
  // A key's index is both the note block to show and, with 36 added, the MIDI note to play: index
  // 60 plays 96.
  EXPECT_EQ(onIndex(page, 0), (Strings{"midiNote(0, 36, 100, 500)", "setIndex(note, 0)"}));
  EXPECT_EQ(onIndex(page, 60), (Strings{"midiNote(0, 96, 100, 500)", "setIndex(note, 60)"}));
  EXPECT_EQ(fields(page).layout.size(), 3u);
}

TEST(JV80RhythmPage, NoteControllerEditsTheJV880NoteBlock) {
  const PatchController noteCtrl = jv80RhythmNoteController(false);
  const auto& f = fields(noteCtrl);
  ASSERT_TRUE(f.prefix && f.prefix->get<PatchControllerPrefix::Index>());
  // The page's own prefix supplies note/12, so the controls inside need only paths relative to one
  // note.
  EXPECT_EQ(*f.prefix->path(12) + SynthPath{cutoff}, (SynthPath{note, i(12), cutoff}));
  EXPECT_EQ(builderIds(noteCtrl), (Strings{"wave", "pitch", "filter", "amp", "on", "mute", "outs", "button", "space"}));

  EXPECT_EQ(gridRowSizes(jv80RhythmPitchController()), (std::vector<std::size_t>{4, 3, 4, 4}));
  EXPECT_EQ(gridRowSizes(jv80RhythmFilterController()), (std::vector<std::size_t>{5, 3, 4, 4}));
  EXPECT_EQ(gridRowSizes(jv80RhythmAmpController()), (std::vector<std::size_t>{4, 2, 4, 3}));
  EXPECT_EQ(fields(jv80RhythmFilterController()).color, 2);
  // Filter type 0 dims the whole panel, and type 2 brings it back.
  EXPECT_EQ(onStateText(jv80RhythmFilterController(), replaced({{{filter, sp::type}, 0}})), (Strings{"dimPanel(true, -, -)"}));
  EXPECT_EQ(onStateText(jv80RhythmFilterController(), replaced({{{filter, sp::type}, 2}})), (Strings{"dimPanel(false, -, -)"}));
  // A pan of 128 means random pan: the random switch turns on, while the pan knob is dimmed and
  // set to 64.
  EXPECT_EQ(onStateText(jv80RhythmAmpController(), replaced({{{pan}, 128}})),
            (Strings{"dimItem(true, _pan, 0)", "setValue(_random_pan, 1)", "setValue(_pan, 64)"}));
  // Turning the random switch off writes the knob's own value, here 20, back to pan.
  EXPECT_EQ(onControl(jv80RhythmAmpController(), {sp::random, pan}, {}, {{{sp::random, pan}, 0}, {{pan}, 20}}),
            (Strings{"patchChange(params _pan=20)"}));

  const auto& noteMenu = menu(noteCtrl, "JV880RhythmNote");
  EXPECT_EQ(noteMenu.path, SynthPath{button});
  const auto paths = noteMenu.pathsFn(0);
  // The menu holds the 49 JV-80 note parameters in their list order, followed by the output assign
  // that only the JV-880 note has.
  ASSERT_EQ(paths.size(), 50u);
  ASSERT_EQ(jv80RhythmNoteParms().size(), 49u);
  for (std::size_t k = 0; k < 49; ++k) EXPECT_EQ(paths[k], jv80RhythmNoteParms()[k].path) << k;
  EXPECT_EQ(paths[49], (SynthPath{out, assign}));

  // The page keeps the output control on both models; the flag only changes whether setup dims it.
  EXPECT_EQ(onSetup(jv80RhythmNoteController(true)), (Strings{"dimItem(true, _out_assign, 0)"}));
  EXPECT_EQ(onSetup(noteCtrl), (Strings{"dimItem(false, _out_assign, 0)"}));

  std::set<SynthPath> shown, jv880Note;
  // The walk leaves out the page's own index prefix, so the paths come out relative to one note
  // and compare directly with the note's parameters.
  editedPaths(noteCtrl, {}, shown);
  for (const auto& p : jv880RhythmNoteParms()) jv880Note.insert(p.path);
  // The loop names each path that is no parameter. The set comparison after it also catches
  // parameters without a control.
  for (const auto& path : shown) EXPECT_TRUE(jv880Note.count(path)) << path.stringPath();
  EXPECT_EQ(shown, jv880Note);
}

TEST(JV80RhythmPage, PastedOutputSendsNothingToTheJV80) {
  const auto& werk = *jv80RhythmSetWerk();
  // The rhythm set is the only entry, so midiOuts has exactly one transform to try.
  const auto editor = jv80SysexWerk().editorWerk("jv80-test", std::nullopt, {{{rhythm}, werk.start(), jv80RhythmSetWerk()}});
  const auto outs = editor.midiOuts();
  ASSERT_EQ(outs.size(), 1u);
  zv::testing::FakeEditor fake;
  MultiBody body = werk.truss()->core.initBodyData;
  const MultiBody before = body;
  const SynthPathInts pasted{{{note, i(0), out, assign}, 1}};
  werk.truss()->setValue(body, {note, i(0), out, assign}, 1);
  // The JV-80 note has no output assign, so writing that path must leave the body as it was.
  EXPECT_EQ(body, before);
  const auto command = midiCommand(outs[0].second, PatchChange::paramsChange(pasted), SysexBodyData::multi(body), *werk.truss(), fake);
  // No command at all and a SendMulti without messages both count as nothing sent.
  std::size_t sent = 0;
  if (command) {
    if (const auto* multi = std::get_if<RxMidi::Command::SendMulti>(&command->kind)) sent = multi->messages.size();
  }
  EXPECT_EQ(sent, 0u);
}

TEST(JV80Module, IdentitySidebarAndPaths) {
  struct Model {
    const BasicModuleTruss& truss;
    const char* subid;
    const char* name;
    bool jv80;
  };
  const Model models[] = {{*JV80::moduleTruss(), "jv80", "JV-80", true}, {*JV880::moduleTruss(), "jv880", "JV-880", false}};
  for (const auto& m : models) {
    SCOPED_TRACE(m.name);
    const auto& truss = m.truss;
    // The product id is the manufacturer's short id, a dot and the model's subid.
    EXPECT_EQ(truss.productId(), std::string(Manufacturer(Manufacturer::Case::velkor).shortId()) + "." + m.subid);
    EXPECT_EQ(truss.model(), m.name);
    EXPECT_EQ(truss.editorTruss(), m.jv80 ? jv80EditorTruss() : jv880EditorTruss());
    EXPECT_EQ(truss.colorGuide(), (std::vector<std::string>{"#43a6fb", "#ed1107", "#edc007"}));
    // Section 0, row 3 is the fourth item of the first section, the Patch page.
    EXPECT_EQ(truss.defaultIndexPath(), (IndexPath{0, 3}));
    EXPECT_EQ(truss.title(truss.defaultIndexPath()), "Patch");
    ASSERT_TRUE(truss.dirMap());
    EXPECT_EQ(*truss.dirMap(), (SynthPathMap<std::string>{{{sp::part}, "Patch"}}));

    struct Row {
      std::string title;
      SynthPath path;
      std::string kind;
    };
    std::vector<Row> perfRows{{"Performance", {perf}, "perf"}};
    // Paths count parts from 0 and titles from 1. The performance comes first in the section, so
    // Part n sits at row n and Rhythm at row 8.
    for (int n = 0; n < 7; ++n) perfRows.push_back({"Part " + std::to_string(n + 1), {sp::part, i(n)}, "voice"});
    perfRows.push_back({"Rhythm", {rhythm}, "custom"});
    const std::vector<std::vector<Row>> expected{
        {{"Device ID", {deviceId}, "custom"}, {"Cards", {pcm}, "custom"}, {"Global", {global}, "custom"}, {"Patch", {patch}, "voice"}},
        perfRows,
        {{"Patch Bank", {bank, patch, i(0)}, "bank"}, {"Rhythm Bank", {bank, rhythm, i(0)}, "bank"}, {"Perf Bank", {bank, perf, i(0)}, "bank"}},
    };
    ASSERT_EQ(truss.sections().size(), 3u);
    EXPECT_FALSE(truss.sections()[0].title());
    EXPECT_EQ(truss.sections()[1].title(), "Performance");
    EXPECT_EQ(truss.sections()[2].title(), "Banks");
    const auto& trussPaths = truss.editorTruss()->sysexMap();
    for (std::size_t s = 0; s < expected.size(); ++s) {
      const auto items = truss.sections()[s].items();
      // Stops here on a different size, since the loop below indexes both lists with the same k.
      ASSERT_EQ(items.size(), expected[s].size()) << s;
      for (std::size_t k = 0; k < items.size(); ++k) {
        EXPECT_EQ(items[k].title, expected[s][k].title);
        EXPECT_EQ(items[k].path, expected[s][k].path) << items[k].title;
        EXPECT_EQ(kindOf(items[k].controller), expected[s][k].kind) << items[k].title;
        // Each sidebar path must be a key in the editor's sysex map, so that the page has
        // something to edit there.
        EXPECT_TRUE(trussPaths.count(items[k].path)) << items[k].title;
        // Banks are left out of this check; the other kinds must provide a page.
        if (expected[s][k].kind != "bank") {
          EXPECT_TRUE(items[k].controller.page()) << items[k].title;
        }
      }
    }

    // The model's flag reaches the patch, part and rhythm pages; only the parts dim their effects.
    const std::string hidden = std::string("dimItem(") + (m.jv80 ? "true" : "false") + ", _out_assign, 0)";
    EXPECT_EQ(toneSetup(pageOf(truss, 0, 3)), (Strings{hidden}));
    EXPECT_EQ(toneSetup(pageOf(truss, 1, 4)), (Strings{hidden}));
    // Fetches the common page of a voice page, the counterpart of toneSetup. A patch's common page
    // changes nothing at setup, while a part's makes two changes.
    const auto commonOf = [](const PatchController& voicePage) -> const PatchController& {
      return *std::get<PatchControllerPageSetup::Map>(voicePage.get<PatchController::Paged>()->pages.kind).pages.at({common});
    };
    EXPECT_TRUE(onSetup(commonOf(pageOf(truss, 0, 3))).empty());
    EXPECT_EQ(onSetup(commonOf(pageOf(truss, 1, 2))).size(), 2u);
    EXPECT_EQ(onSetup(child(pageOf(truss, 1, 8), "note")), (Strings{hidden}));
    // The two global pages have different builder ids, so equal ids show that each model got its
    // own page.
    EXPECT_EQ(builderIds(pageOf(truss, 0, 2)), builderIds(m.jv80 ? jv80GlobalController() : jv880GlobalController()));
  }
}

TEST(JV80Module, CardPageOffersTheBoardsAndCardsOfTheSettings) {
  const PatchController& page = jv880CardController();
  const auto& f = fields(page);
  EXPECT_FALSE(f.prefix);
  EXPECT_EQ(f.color, 1);
  EXPECT_TRUE(f.effects.empty());
  EXPECT_TRUE(f.layout.empty());
  EXPECT_EQ(rowsOf(builder(page, "")), (std::vector<Strings>{{"Expansion Card@_int", "PCM Card@_pcm"}}));
  const auto& parms = jv880CardTruss()->parms;
  EXPECT_EQ(parms.at({int_}).span.options(), SRJVBoard::boardNameOptions());
  EXPECT_EQ(parms.at({pcm}).span.options(), SOPCMCard::cardNameOptions());
  // Two empty option maps would pass the comparisons above, so both are also required to have
  // entries.
  EXPECT_FALSE(SRJVBoard::boardNameOptions().empty());
  EXPECT_FALSE(SOPCMCard::cardNameOptions().empty());
  // Both models show the card page on [pcm].
  EXPECT_EQ(JV80::moduleTruss()->item(IndexPath{0, 1})->controller.page()->get<PatchController::Patch>()->color, 1);
  EXPECT_EQ(JV880::moduleTruss()->item(IndexPath{0, 1})->path, SynthPath{pcm});
}

}  // namespace JV80ModuleTests
