/*
 * Checks the voice pages as data, without drawing them: which panels and controls a page has, how
 * they are laid out, which parameter paths they edit and what their effects do. The helpers here
 * unpack one kind of page, item or effect and throw or fail when it is another. Effects are run
 * with a made-up state, index or control change, and their results are mostly compared as text
 * such as "dimItem(true, _pan, 0)". The last test goes past the pages and counts the MIDI messages
 * that a parameter change leads to.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "Fixtures/AttrChangeText.h"
#include "Fixtures/FakeEditor.h"
#include "Omberly/PageEffectsFixture.h"
#include "Velkor/JV80/JV80.h"
#include "Velkor/JV80/JV80Pages.h"
#include "Velkor/JV80PageFixture.h"
#include "ZVAPI/AddressMap/VelkorBoard.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Pages/PatchControllerState.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"

// Names of this file stay its own where test files are compiled together.
namespace JV80VoicePageTests {

using namespace zv;
using namespace zv::sp;
using namespace Velkor::JV80;
using namespace PageEffects;
using JV80PageFixture::editedPaths;

namespace {

using Builder = PatchControllerBuilder;
using Item = PatchControllerPanelItem;
using Constraint = PatchControllerConstraint;

// The result points into the page passed in, so the page must be kept in a variable while it is
// used. A page of another kind throws instead of yielding a null pointer.
const PatchController::Paged& paged(const PatchController& page) {
  const auto* p = page.get<PatchController::Paged>();
  if (!p) throw std::logic_error("not a paged page");
  return *p;
}

// Counts whatever stands in a row, spacers included, so the numbers describe the layout and not
// the number of parameters.
std::vector<std::size_t> rowSizes(const Builder& b) {
  std::vector<std::size_t> out;
  for (const auto& row : rowsOf(b)) out.push_back(row.size());
  return out;
}

// Looks for the builder with an empty id, which is how these pages hold their one unnamed grid.
std::vector<std::size_t> gridRowSizes(const PatchController& page) { return rowSizes(builder(page, "")); }

/// The labels of a grid's items, row after row.
Strings gridLabels(const PatchController& page) {
  Strings out;
  for (const auto& row : rowsOf(builder(page, ""))) {
    // An item's text is its label, then @ or #, then its path: "Wave#_wave_number" gives "Wave". A
    // spacer has neither sign, so find_first_of() returns npos and the text is kept whole.
    for (const auto& item : row) out.push_back(item.substr(0, item.find_first_of("@#")));
  }
  return out;
}

// Keeps one parameter per board number for the whole run. References into a std::map stay valid
// when more are added, so a result from an earlier call can still be used.
const Parm& pcmParm(int board) {
  static std::map<int, Parm> made;
  return made.try_emplace(board, Parm::makeNumbered(std::nullopt, {pcm}, board)).first->second;
}

// A state whose event says the pcm parameter changed. Without a board the parameter is left out
// altogether, which is a different case from a board numbered 0.
PatchControllerState withPcm(std::optional<int> board) {
  SynthPathMap<Parm> params;
  if (board) params.emplace(SynthPath{pcm}, pcmParm(*board));
  return PatchControllerState(PatchControllerState::Event::paramsChange({{pcm}}), std::nullopt, params, {}, {}, {});
}

std::map<int, std::string> spanOptions(const PatchControllerConfigParam& p) {
  const auto* span = p.get<PatchControllerConfigParam::Span>();
  if (!span) throw std::logic_error("not a span");
  return span->span.options();
}

std::vector<SynthPath> menuPaths(const PatchControllerEffect::EditMenu& m) { return m.pathsFn(0); }

/// The drawn point for each envelope point, from a display item and stored values.
std::vector<DisplayPoint> drawnPoints(const JV80EnvItem& envelope, const SynthPathInts& stored) {
  // Neither this nor the source of a map is tested for null, so pass display items whose maps all
  // read a stored value.
  const auto& item = *envelope.first.get<Item::DisplayItem>();
  DisplayValues values;
  for (const auto& map : item.maps) {
    const auto* src = map.get<PatchControllerDisplayMap::Src>();
    // A path with no stored value leaves its key out of the display values instead of setting it
    // to 0, so the display itself decides what to draw for it.
    if (const auto v = stored[src->path]) values[map.displayKey()] = map.map(*v);
  }
  std::vector<DisplayPoint> out;
  for (const auto& c : item.display.commands(values)) {
    // Keeps the line ends in drawing order and drops the other commands, so an index into the
    // result counts lines.
    if (const auto* line = c.get<PatchControllerDisplay::PathCommand::AddLine>()) out.push_back(line->to);
  }
  return out;
}

}  // namespace

TEST(JV80VoicePage, SwitchOnStripAndTenPages) {
  const PatchController page = jv80VoiceController(false, false);
  const auto& p = paged(page);
  EXPECT_FALSE(p.prefix || p.color || p.border);
  EXPECT_TRUE(p.effects.empty());
  ASSERT_EQ(p.builders.size(), 2u);
  const auto* switchPanel = p.builders[0].get<Builder::Panel>();
  ASSERT_TRUE(switchPanel);
  EXPECT_EQ(switchPanel->id, "switch");
  EXPECT_EQ(switchPanel->color, 1);
  // items.at() throws on an empty row, while a first item of another kind gives null, which the
  // next line catches.
  const auto* switcher = switchPanel->items.at(0).items.at(0).get<Item::Switcher>();
  ASSERT_TRUE(switcher);
  EXPECT_EQ(switcher->options, (std::vector<std::string>{"Common", "1", "2", "3", "4", "Pitch", "Filter", "Amp", "LFO", "FX/Other"}));
  EXPECT_EQ(p.builders[1].get<Builder::Panel>()->color, 1);
  // One switch per tone, with labels from 1 and path indexes from 0.
  EXPECT_EQ(rowsOf(p.builders[1]), (std::vector<Strings>{{"1@_tone_0_on", "2@_tone_1_on", "3@_tone_2_on", "4@_tone_3_on"}}));
  ASSERT_EQ(p.layout.size(), 3u);
  // The numbers are weights: the switch gets 12 of 16 shares of the row, the tone switches 4.
  EXPECT_EQ(std::get<Constraint::Row>(p.layout[0].kind).items, (std::vector<LayoutKeyWeight>{{"switch", 12}, {"on", 4}}));
  EXPECT_EQ(std::get<Constraint::Col>(p.layout[2].kind).items, (std::vector<LayoutKeyWeight>{{"switch", 1}, {"page", 8}}));

  const auto* map = std::get_if<PatchControllerPageSetup::Map>(&p.pages.kind);
  ASSERT_TRUE(map);
  // Keys stand in the order of the switcher's options, since the position chosen there picks the
  // key. Inserting an option means inserting a key at the same place.
  EXPECT_EQ(map->keys,
            (std::vector<SynthPath>{{common}, {tone, i(0)}, {tone, i(1)}, {tone, i(2)}, {tone, i(3)}, {pitch}, {filter}, {amp}, {lfo}, {extra}}));
  std::set<SynthPath> keys;
  for (const auto& [key, sub] : map->pages) keys.insert(key);
  // Ten keys lead to seven pages, as the four tone keys share the page stored under {tone} and
  // differ in their index.
  EXPECT_EQ(keys, (std::set<SynthPath>{{common}, {tone}, {pitch}, {filter}, {amp}, {lfo}, {extra}}));
  // "3" is the tone page at index 2, so its cutoff is the third tone's.
  EXPECT_EQ(map->keys[3].pathPlusEndex(), std::make_pair(SynthPath{tone}, std::int64_t{2}));
  // The page's prefix puts the index back, so 2 leads to {tone, 2}.
  EXPECT_EQ(fields(*map->pages.at({tone})).prefix->path(2), (SynthPath{tone, i(2)}));

  const std::pair<SynthPath, std::string> palettes[] = {
      {{pitch}, "JV8XPitch"}, {{filter}, "JV8XFilter"}, {{amp}, "JV8XAmp"}, {{lfo}, "JV8XLFO"}, {{extra}, "JV8XExtra"}};
  // These five pages are built alike: four copies of one column, a copy for each tone, whose
  // prefix and title follow from its index. What differs is the key and the paste type of the
  // menu.
  for (const auto& [key, pasteType] : palettes) {
    SCOPED_TRACE(pasteType);
    const auto* copies = fields(*map->pages.at(key)).builders.at(0).get<Builder::Children>();
    ASSERT_TRUE(copies);
    EXPECT_EQ(copies->count, 4);
    const auto& copy = *copies->child;
    EXPECT_EQ(fields(copy).prefix->path(1), (SynthPath{tone, i(1)}));
    EXPECT_EQ(menu(copy, pasteType).path, SynthPath{button});
    // Index 2 is titled Tone 3, because titles count from 1.
    EXPECT_EQ(onIndex(copy, 2), (Strings{"setCtrlLabel(_button, Tone 3)"}));
    // A column whose tone is off is dimmed.
    EXPECT_EQ(onStateText(copy, replaced({{{on}, 0}})), (Strings{"dimPanel(true, -, -)"}));
    EXPECT_EQ(onStateText(copy, replaced({{{on}, 1}})), (Strings{"dimPanel(false, -, -)"}));
  }
}

// The argument tells whether the voice belongs to a part; if so, reverb and chorus are dimmed.
TEST(JV80VoicePage, CommonPageShowsEveryCommonParameterAndAPartDimsItsEffects) {
  const PatchController page = jv80VoiceCommonController(false);
  const auto& f = fields(page);
  EXPECT_EQ(fields(page).prefix->path(0), SynthPath{common});
  EXPECT_TRUE(f.prefix->get<PatchControllerPrefix::Fixed>());
  EXPECT_EQ(f.color, 1);
  EXPECT_EQ(builderIds(page), (Strings{"velo", "reverb", "porta", "chorus"}));
  // 8 + 4 + 4 + 6 = 22, one control for each common parameter.
  const std::pair<const char*, std::size_t> counts[] = {{"velo", 8}, {"reverb", 4}, {"porta", 4}, {"chorus", 6}};
  for (const auto& [id, count] : counts) EXPECT_EQ(rowSizes(builder(page, id)), (std::vector<std::size_t>{count})) << id;
  EXPECT_EQ(rowsOf(builder(page, "porta")), (std::vector<Strings>{{"Porta@_porta", "Mode@_porta_legato", "Type@_porta_type", "Time@_porta_time"}}));

  std::set<SynthPath> shown, common22;
  editedPaths(page, {}, shown);
  for (const auto& p : jv80VoiceCommonParms()) common22.insert(SynthPath{common} + p.path);
  EXPECT_EQ(common22.size(), 22u);
  // Comparing sets works both ways: a parameter without a control fails, and so does a control
  // whose path isn't a common parameter.
  EXPECT_EQ(shown, common22);

  EXPECT_TRUE(f.effects.empty());
  EXPECT_EQ(onSetup(jv80VoiceCommonController(true)), (Strings{"dimPanel(true, chorus, -)", "dimPanel(true, reverb, -)"}));
  // One effect does both dimmings, and without a part it isn't added at all.
  EXPECT_EQ(fields(jv80VoiceCommonController(true)).effects.size(), 1u);
}

// Both models share this page. The argument changes how out/assign is shown, not which controls or
// menu paths there are.
TEST(JV80VoicePage, OneTonePageEditsEveryToneParameter) {
  for (const bool jv80 : {true, false}) {
    SCOPED_TRACE(jv80);
    const PatchController page = jv80VoiceToneController(jv80);
    const auto& f = fields(page);
    ASSERT_TRUE(f.prefix && f.prefix->get<PatchControllerPrefix::Index>());
    EXPECT_EQ(f.prefix->path(3), (SynthPath{tone, i(3)}));
    EXPECT_EQ(builderIds(page),
              (Strings{"wave", "pitch", "filter", "amp", "lfo*2", "ctrl", "fxm", "range", "volume", "delay", "outs", "button", "space"}));
    std::vector<std::optional<int>> colors;
    for (const auto& b : f.builders) {
      std::visit([&](const auto& k) {
        // The visitor has to compile for every builder kind, so the requires test passes over
        // kinds that have no color member.
        if constexpr (requires { k.color; }) colors.push_back(k.color);
      }, b.kind);
    }
    EXPECT_EQ(colors, (std::vector<std::optional<int>>{1, 1, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, std::nullopt}));
    EXPECT_EQ(f.layout.size(), 6u);
    EXPECT_EQ(std::get<Constraint::Row>(f.layout[2].kind).items, (std::vector<LayoutKeyWeight>{{"lfo0", 11}, {"ctrl", 5}}));

    // The menu lists every JV-880 tone path in list order, on both models.
    const auto paths = menuPaths(menu(page, "JV880Tone"));
    EXPECT_EQ(menu(page, "JV880Tone").path, SynthPath{button});
    ASSERT_EQ(paths.size(), 111u);
    // Compared position by position, since a comparison as sets would miss a changed order. The
    // 111th path, out/assign, isn't in the list used here and is checked by itself.
    for (std::size_t k = 0; k < 110; ++k) EXPECT_EQ(paths[k], jv80VoiceToneParms()[k].path) << k;
    EXPECT_EQ(paths[110], (SynthPath{out, assign}));

    // Dimmed for jv80, which has no such parameter. The false for the other model is sent as well.
    EXPECT_EQ(onSetup(page), (Strings{std::string("dimItem(") + (jv80 ? "true" : "false") + ", _out_assign, 0)"}));
    // The value is given under its full path, and the prefix and index 1 tell the page which tone
    // it stands for.
    EXPECT_EQ(onStateText(page, replaced({{{tone, i(1), on}, 0}}, SynthPath{tone, i(1)}, 1)), (Strings{"dimPanel(true, -, -)"}));

    std::set<SynthPath> shown, expected;
    editedPaths(page, {}, shown);
    for (const auto& path : paths) expected.insert(path);
    // The tone's own switch is in the menu but not on this page: it sits on the strip of the
    // surrounding voice page.
    expected.erase({on});
    EXPECT_EQ(shown, expected);
  }
}

TEST(JV80VoicePage, WaveListFollowsTheGroupAndTheInstalledBoard) {
  const auto& internal = jv80InternalWaveOptions();
  ASSERT_EQ(internal.size(), 129u);
  const auto boardWaves = [](const VelkorBoard& b) { return ParmSpan::makeOptions(b.waves()); };
  const auto& boards = SRJVBoard::boards();
  // What the rows below rest on: board 3 is known, board 50 isn't, and board 3 has other waves
  // than pop(). If the two lists were equal, the fallback couldn't be told from a found board.
  ASSERT_TRUE(boards.count(3));
  ASSERT_FALSE(boards.count(50));
  ASSERT_NE(boardWaves(boards.at(3)), boardWaves(SRJVBoard::pop()));
  struct Row {
    std::optional<int> group;
    std::optional<int> board;
    std::map<int, std::string> options;
  };
  // No group, or group 0, gives the internal waves whatever the board. Group 1 gives the board's
  // waves, and those of pop() when the board is absent, 0 or unknown. Group 2 gives plain numbers.
  const Row rows[] = {
      {std::nullopt, 3, internal},
      {0, 3, internal},
      {1, 3, boardWaves(boards.at(3))},
      {1, std::nullopt, boardWaves(SRJVBoard::pop())},
      {1, 0, boardWaves(SRJVBoard::pop())},
      {1, 50, boardWaves(SRJVBoard::pop())},
      {2, 3, jv80WaveNumberOptions()},
  };
  for (const auto& row : rows) {
    // Gives each row its own number in a failure message: group 1 with board 3 reads 103, group 1
    // without a board 99.
    SCOPED_TRACE(row.group.value_or(-1) * 100 + row.board.value_or(-1));
    SynthPathInts values;
    // No group means no value at all, which has to work as well as a stored 0.
    if (row.group) values.set({wave, group}, *row.group);
    EXPECT_EQ(spanOptions(jv80WaveConfigParam(values, withPcm(row.board), {})), row.options);
  }
  EXPECT_EQ(jv80WaveNumberOptions().size(), 255u);
  // Keys run from 0 and texts from 1, so the last key, 254, reads "255".
  EXPECT_EQ(jv80WaveNumberOptions().at(254), "255");

  // The selector gets the list both when the group changes and when the board does.
  const PatchController& wavePage = jv80WaveController();
  EXPECT_EQ(fields(wavePage).color, 1);
  EXPECT_EQ(rowsOf(builder(wavePage, "")), (std::vector<Strings>{{"Group@_wave_group", "Wave#_wave_number"}}));
  PatchControllerState groupChange = withPcm(3);
  // Replaces the event set by withPcm(), so that the group is the change reported here. The second
  // state below keeps the board event.
  groupChange.event = PatchControllerState::Event::valuesChange({{wave, group}});
  groupChange.values.set({wave, group}, 1);
  const auto onGroup = onState(wavePage, groupChange);
  // A change sent twice would fail here, and an empty result stops before its first entry is read.
  ASSERT_EQ(onGroup.size(), 1u);
  EXPECT_EQ(spanOptions(std::get<PatchControllerAttrChange::ConfigCtrl>(onGroup[0].kind).param), boardWaves(boards.at(3)));
  PatchControllerState boardChange = withPcm(50);
  boardChange.values.set({wave, group}, 1);
  const auto onBoard = onState(wavePage, boardChange);
  ASSERT_EQ(onBoard.size(), 1u);
  EXPECT_EQ(spanOptions(std::get<PatchControllerAttrChange::ConfigCtrl>(onBoard[0].kind).param), boardWaves(SRJVBoard::pop()));
  // Turning the wave selector sends its value on unchanged, without touching the group.
  EXPECT_EQ(onControl(wavePage, {wave, number}, {}, {{{wave, number}, 7}}), (Strings{"patchChange(params _wave_number=7)"}));
}

// One stored value serves two controls: 0 to 127 is the knob's position and 128 means random. The
// random switch has a path on the page only, so its changes must go out as a value for pan.
TEST(JV80VoicePage, PanKnobAndRandomPanShareOneValue) {
  const PatchController page = jv80ToneAmpController();
  // Ticked on the page: the knob keeps its position, hidden.
  const PatchControllerState ticked = stateOf(PatchControllerState::Event::valuesChange({{pan}}), {{{pan}, 128}});
  EXPECT_EQ(onStateText(page, ticked), (Strings{"dimItem(true, _pan, 0)", "setValue(_random_pan, 1)"}));
  // Arrived random with a patch: the knob's position belonged to something else, so it goes
  // to the centre, where unticking starts.
  EXPECT_EQ(onStateText(page, replaced({{{pan}, 128}})), (Strings{"dimItem(true, _pan, 0)", "setValue(_random_pan, 1)", "setValue(_pan, 64)"}));
  EXPECT_EQ(onStateText(page, stateOf(PatchControllerState::Event::prefixChange(), {{{pan}, 128}})),
            (Strings{"dimItem(true, _pan, 0)", "setValue(_random_pan, 1)", "setValue(_pan, 64)"}));
  EXPECT_EQ(onStateText(page, replaced({{{pan}, 64}})),
            (Strings{"dimItem(false, _pan, 0)", "setValue(_random_pan, 0)", "setValue(_pan, 64)"}));
  // 0 is a real position, hard left, and must not be taken for a missing value.
  EXPECT_EQ(onStateText(page, replaced({{{pan}, 0}})), (Strings{"dimItem(false, _pan, 0)", "setValue(_random_pan, 0)", "setValue(_pan, 0)"}));

  const PatchControllerState state;
  // Ticking sends 128 whatever the knob says. Unticking sends the knob's position, here 40, which
  // is why the knob keeps it while hidden.
  EXPECT_EQ(onControl(page, {sp::random, pan}, state, {{{sp::random, pan}, 1}, {{pan}, 40}}), (Strings{"patchChange(params _pan=128)"}));
  EXPECT_EQ(onControl(page, {sp::random, pan}, state, {{{sp::random, pan}, 0}, {{pan}, 40}}), (Strings{"patchChange(params _pan=40)"}));
  // A knob without a value: the centre, not hard left.
  EXPECT_EQ(onControl(page, {sp::random, pan}, state, {{{sp::random, pan}, 0}}), (Strings{"patchChange(params _pan=64)"}));
  EXPECT_EQ(onControl(page, {pan}, state, {{{pan}, 90}}), (Strings{"patchChange(params _pan=90)"}));
  // The column form carries the same effects.
  EXPECT_EQ(onStateText(jv80PaletteAmpController(), replaced({{{pan}, 128}})), onStateText(page, replaced({{{pan}, 128}})));
}

TEST(JV80VoicePage, EnvelopeDisplaysAndTheirMenus) {
  struct Row {
    const JV80EnvItem& item;
    SynthPath prefix;
    bool bipolar;
  };
  const Row rows[] = {{jv80PitchEnvItem(), {pitch, env}, true}, {jv80FilterEnvItem(), {filter, env}, false}, {jv80AmpEnvItem(), {amp, env}, false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.prefix.stringPath());
    const auto& item = *row.item.first.get<Item::DisplayItem>();
    EXPECT_EQ(item.id, SynthPath{env});
    ASSERT_EQ(item.maps.size(), 8u);
    std::vector<SynthPath> expected;
    // Four times, then four levels. The display maps and the menu both have to keep this order.
    for (int k = 0; k < 4; ++k) expected.push_back({sp::time, i(k)});
    for (int k = 0; k < 4; ++k) expected.push_back({level, i(k)});
    for (std::size_t k = 0; k < 8; ++k) {
      EXPECT_EQ(item.maps[k].displayKey(), expected[k]);
      // The display knows its values by short keys such as {level, 0}, while the stored path has
      // the envelope's prefix in front, so one display serves three envelopes.
      EXPECT_EQ(item.maps[k].get<PatchControllerDisplayMap::Src>()->path, row.prefix + expected[k]);
    }
    const auto* m = row.item.second.get<PatchControllerEffect::EditMenu>();
    ASSERT_TRUE(m);
    // All three menus have the same type and list eight paths in the same order, the amplitude's
    // among them, although that has no fourth level.
    EXPECT_EQ(m->type, "JV880RateLevelEnvelope");
    EXPECT_EQ(m->path, SynthPath{env});
    std::vector<SynthPath> full;
    for (const auto& p : expected) full.push_back(row.prefix + p);
    EXPECT_EQ(menuPaths(*m), full);
    EXPECT_DOUBLE_EQ(item.maps[0].map(127), 1.0);
  }
  const auto& pitchMaps = jv80PitchEnvItem().first.get<Item::DisplayItem>()->maps;
  // Pitch levels go both ways from 63: (value - 63) / 63, so 0 gives -1, 126 gives 1 and 64 gives
  // 1/63.
  EXPECT_DOUBLE_EQ(pitchMaps[4].map(0), -1.0);
  EXPECT_DOUBLE_EQ(pitchMaps[4].map(63), 0.0);
  EXPECT_DOUBLE_EQ(pitchMaps[4].map(126), 1.0);
  EXPECT_DOUBLE_EQ(pitchMaps[4].map(64), 1.0 / 63);
  // Filter levels have no negative half and reach 1 at 127.
  EXPECT_DOUBLE_EQ(jv80FilterEnvItem().first.get<Item::DisplayItem>()->maps[7].map(127), 1.0);

  // The amplitude has no fourth level: the fourth point is drawn at 0 after three full levels.
  SynthPathInts full;
  for (int k = 0; k < 4; ++k) full.set({amp, env, sp::time, i(k)}, 64);
  // Stops at three on purpose: level 3 stays without a value, as it is in a real tone.
  for (int k = 0; k < 3; ++k) full.set({amp, env, level, i(k)}, 127);
  const auto points = drawnPoints(jv80AmpEnvItem(), full);
  ASSERT_EQ(points.size(), 8u);  // start, four points and the hold, the right edge, the corner
  EXPECT_DOUBLE_EQ(points[3].y, 1.0);
  EXPECT_DOUBLE_EQ(points[4].y, 1.0);  // the sustain hold
  // Index 5 is the fourth point, as the hold at index 4 comes between it and the third.
  EXPECT_DOUBLE_EQ(points[5].y, 0.0);
}

// Each section comes in two shapes: a tone form with rows of four or five, and a narrow palette
// column with at most four in a row. The expected numbers are the items per row from top to
// bottom.
TEST(JV80VoicePage, PitchFilterAndAmpPanels) {
  EXPECT_EQ(gridRowSizes(jv80TonePitchController()), (std::vector<std::size_t>{4, 4, 5, 5}));
  EXPECT_EQ(gridRowSizes(jv80PalettePitchController()), (std::vector<std::size_t>{4, 3, 4, 4, 3, 2}));
  EXPECT_EQ(gridRowSizes(jv80ToneFilterController()), (std::vector<std::size_t>{5, 5, 5, 5}));
  EXPECT_EQ(gridRowSizes(jv80PaletteFilterController()), (std::vector<std::size_t>{4, 3, 4, 4, 3, 2, 2}));
  EXPECT_EQ(gridRowSizes(jv80ToneAmpController()), (std::vector<std::size_t>{5, 4, 5, 4}));
  EXPECT_EQ(gridRowSizes(jv80PaletteAmpController()), (std::vector<std::size_t>{2, 3, 4, 4, 3, 3, 2}));
  // The tone form leaves its color open, while the palette column sets its own.
  EXPECT_FALSE(fields(jv80TonePitchController()).color);
  EXPECT_EQ(fields(jv80PaletteFilterController()).color, 1);

  const Strings tonePitch = gridLabels(jv80TonePitchController());
  const Strings palettePitch = gridLabels(jv80PalettePitchController());
  EXPECT_TRUE(contains(tonePitch, "Random Pitch") && contains(tonePitch, "Env Depth"));
  EXPECT_TRUE(contains(palettePitch, "Random Amt") && contains(palettePitch, "Env\u2192Pitch"));
  // The column uses other labels for the same kind of control, and neither form may carry the
  // other's.
  EXPECT_FALSE(contains(palettePitch, "Random Pitch") || contains(tonePitch, "Env\u2192Pitch"));
  // The spacer fills the place of the missing fourth level, so the three knobs stay in line with
  // the rows of four.
  EXPECT_EQ(rowsOf(builder(jv80PaletteAmpController(), "")).at(3), (Strings{"L1@_amp_env_level_0", "L2@_amp_env_level_1", "L3@_amp_env_level_2", "spacer"}));

  for (const PatchController& filterPanel : {jv80ToneFilterController(), jv80PaletteFilterController()}) {
    // Type 0 dims the whole panel and type 1 clears it again, in both forms.
    EXPECT_EQ(onStateText(filterPanel, replaced({{{filter, sp::type}, 0}})), (Strings{"dimPanel(true, -, -)"}));
    EXPECT_EQ(onStateText(filterPanel, replaced({{{filter, sp::type}, 1}})), (Strings{"dimPanel(false, -, -)"}));
    EXPECT_EQ(menu(filterPanel, "JV880RateLevelEnvelope").path, SynthPath{env});
  }
  const PatchController wavePitch = jv80PaletteWavePitchController();
  EXPECT_EQ(builderIds(wavePitch), (Strings{"wave", "pitch"}));
  EXPECT_EQ(fields(wavePitch).color, 1);
}

TEST(JV80VoicePage, LFOsAndControllerMatrix) {
  const PatchController lfoRow = jv80ToneLFOController();
  EXPECT_EQ(gridRowSizes(lfoRow), (std::vector<std::size_t>{10}));
  EXPECT_EQ(onIndex(lfoRow, 0), (Strings{"setCtrlLabel(_wave, LFO 1)"}));
  EXPECT_EQ(onIndex(lfoRow, 1), (Strings{"setCtrlLabel(_wave, LFO 2)"}));

  // Tone 3's second LFO row: the tone page's index, the row's index, the knob's path.
  const PatchController tonePage = jv80VoiceToneController(false);
  const Builder::Children* lfos = nullptr;
  // Finds the repeated LFO panel by its kind, as the other builders here aren't repeated ones.
  // With several, the last would win.
  for (const auto& b : fields(tonePage).builders) {
    if (const auto* c = b.get<Builder::Children>()) lfos = c;
  }
  ASSERT_TRUE(lfos);
  EXPECT_EQ(lfos->childId(1), "lfo1");
  // The path is joined from three pieces: {tone, 2} from the page, {lfo, 1} from the second copy
  // of the row, and the knob's own {rate}.
  const SynthPath rateOfSecondRow = *fields(tonePage).prefix->path(2) + *fields(*lfos->child).prefix->path(lfos->childIndex(0, 1)) + SynthPath{rate};
  EXPECT_EQ(rateOfSecondRow, (SynthPath{tone, i(2), lfo, i(1), rate}));
  EXPECT_TRUE(contains(rowsOf(builder(*lfos->child, "")).at(0), "Rate@_rate"));

  const PatchController column = jv80PaletteLFOController();
  EXPECT_EQ(builderIds(column), (Strings{"vc*2"}));
  EXPECT_EQ(fields(column).color, 1);
  const auto& grid = std::get<Constraint::Grid>(fields(column).layout.at(0).kind);
  ASSERT_EQ(grid.rows.size(), 2u);
  EXPECT_EQ(grid.rows[0].row, (std::vector<LayoutKeyWeight>{{"vc0", 1}}));
  EXPECT_EQ(grid.rows[1].row, (std::vector<LayoutKeyWeight>{{"vc1", 1}}));
  const auto& columnLfo = *fields(column).builders[0].get<Builder::Children>()->child;
  // 3 + 4 + 3 are the ten items of the wide row, broken into three for the column.
  EXPECT_EQ(gridRowSizes(columnLfo), (std::vector<std::size_t>{3, 4, 3}));
  EXPECT_EQ(onIndex(columnLfo, 1), (Strings{"setCtrlLabel(_wave, LFO 2)"}));

  const PatchController matrix = jv80ToneCtrlController();
  const auto* select = fields(matrix).prefix->get<PatchControllerPrefix::Select>();
  ASSERT_TRUE(select);
  // The prefix picks one of three paths by index, and the switcher's options below must be in the
  // same order: index 1 is Aftertouch in both.
  EXPECT_EQ(select->paths, (std::vector<SynthPath>{{mod}, {aftertouch}, {expression}}));
  const auto& rows = std::get<Builder::Grid>(builder(matrix, "").kind).items;
  ASSERT_EQ(rows.size(), 3u);
  const auto* segments = rows[0].items.at(0).get<Item::Switcher>();
  ASSERT_TRUE(segments);
  EXPECT_EQ(segments->options, (std::vector<std::string>{"Mod", "Aftertouch", "Expression"}));
  EXPECT_EQ(rows[1].items.size(), 4u);
  EXPECT_EQ(rows[2].items.size(), 4u);
  const auto& dest3 = *rows[2].items[0].get<Item::Basic>();
  EXPECT_EQ(dest3.label, "Dest 3");
  // The knob's path is relative, so one grid edits all three sources: at index 1 it becomes
  // {aftertouch, dest, 2}. "Dest 3" counts from 1, its path from 0.
  EXPECT_EQ(*fields(matrix).prefix->path(1) + *dest3.path, (SynthPath{aftertouch, dest, i(2)}));
}

TEST(JV80VoicePage, FXOtherColumnHidesTheJV80Output) {
  for (const bool jv80 : {true, false}) {
    const PatchController column = jv80PaletteExtraController(jv80);
    EXPECT_EQ(builderIds(column), (Strings{"fxm", "range", "volume", "delay", "outs", "mod", "after", "expr"}));
    std::size_t count = 0;
    for (const auto& id : builderIds(column)) {
      // Adds up the rows of all eight panels. The sum is 24 on both models, since the output is
      // dimmed and not removed.
      for (auto n : rowSizes(builder(column, id))) count += n;
    }
    EXPECT_EQ(count, 24u);
    const auto& grid = std::get<Constraint::Grid>(fields(column).layout.at(0).kind);
    EXPECT_EQ(grid.rows.size(), 6u);
    EXPECT_EQ(onSetup(column), (Strings{std::string("dimItem(") + (jv80 ? "true" : "false") + ", _out_assign, 0)"}));
  }
  // The label "Amt" appears twice, so the paths are what tells the two depths apart.
  EXPECT_EQ(rowsOf(builder(jv80PaletteExtraController(true), "after")),
            (std::vector<Strings>{{"After Dest 1@_aftertouch_dest_0", "Amt@_aftertouch_depth_0", "After Dest 2@_aftertouch_dest_1",
                                   "Amt@_aftertouch_depth_1"}}));
}

TEST(JV80VoicePage, PastedValuesTheJV80ToneLacksSendNothingAndChangeNothing) {
  const auto& werk = *jv80VoiceWerk();
  const auto editor = jv80SysexWerk().editorWerk("jv80-test", std::nullopt, {{{patch}, VelkorAddress(0x00082000), jv80VoiceWerk()}});
  const auto outs = editor.midiOuts();
  ASSERT_EQ(outs.size(), 1u);
  zv::testing::FakeEditor fake;
  // A copy of the initial body, and a second one to compare with, so the shared werk isn't
  // altered.
  MultiBody body = werk.truss()->core.initBodyData;
  const MultiBody before = body;
  SynthPathInts change;
  // Neither path exists in this tone: the first is the output that the other model adds, the
  // second the amplitude's fourth level.
  change.set({tone, i(0), out, assign}, 1);
  change.set({tone, i(2), amp, env, level, i(3)}, 100);
  for (const auto& [path, value] : change) werk.truss()->setValue(body, path, value);
  // setValue() for a path the tone lacks must leave every byte as it was.
  EXPECT_EQ(body, before);
  const auto command = midiCommand(outs[0].second, PatchChange::paramsChange(change), SysexBodyData::multi(body), *werk.truss(), fake);
  std::size_t sent = 0;
  // No command at all counts as nothing sent, just like a command with an empty list of messages.
  if (command) {
    if (const auto* multi = std::get_if<RxMidi::Command::SendMulti>(&command->kind)) sent = multi->messages.size();
  }
  EXPECT_EQ(sent, 0u);
  // A value the tone has still goes out beside them.
  change.set({tone, i(0), cutoff}, 90);
  // The change and the body are kept in step, because midiCommand() is given both.
  werk.truss()->setValue(body, {tone, i(0), cutoff}, 90);
  const auto withCutoff = midiCommand(outs[0].second, PatchChange::paramsChange(change), SysexBodyData::multi(body), *werk.truss(), fake);
  ASSERT_TRUE(withCutoff);
  // The two missing paths are still in the change, so the one message is the cutoff's. std::get
  // throws if the command is of another kind.
  EXPECT_EQ(std::get<RxMidi::Command::SendMulti>(withCutoff->kind).messages.size(), 1u);
}

}  // namespace JV80VoicePageTests
