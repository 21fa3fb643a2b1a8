/*
 * Checks what the LA keyboards' system, performance and timbre pages, sidebar, editor truss and
 * three module trusses contain, by comparing them with literal expectations. Pages are turned into
 * rows of short strings such as "2@_part_1_reserve", and their answers to a state or control into
 * texts or configuration values, so a failure prints readably. Editor tests look up a path, run
 * the transform found there and compare the resulting sysex bytes. The small helpers in front do
 * the lookups; those that must find a path throw when it is missing, which fails the running test.
 * The tests pass no data to each other and can run in any order.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "Fixtures/FakeEditor.h"
#include "Fixtures/VelkorPrinters.h"
#include "Omberly/PageEffectsFixture.h"
#include "Velkor/LA/LA.h"
#include "Velkor/LA/LAKeyboard.h"
#include "ZVAPI/AddressMap/AnyVelkorSysexTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorSinglePatchTrussWerk.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Editors/MidiChannelTransform.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/JSONPatchTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Vocabulary/Manufacturer.h"
#include "ZVAPI/Vocabulary/SynthPathTree.h"

// Names of this file stay its own where test files are compiled together.
namespace LAKeyboardTests {

using namespace zv;
using namespace zv::sp;
using namespace Velkor::LA;
using namespace PageEffects;
using zv::testing::FakeEditor;
using Event = PatchControllerState::Event;

namespace {

std::vector<Strings> rowsOfPanel(const PatchController& page, const std::string& id) { return rowsOf(builder(page, id)); }

/// The label shown for a Tone Number value, once the menu is configured as `config` says.
std::optional<std::string> shownName(const PatchControllerConfigParam& config, int value, const SynthPathMap<Parm>& params = {}) {
  PatchControllerState state(Event::patchReplace(), std::nullopt, params, {}, {}, {});
  // The state carries just the given params and no values, so the label can depend only on the
  // configuration, the number and what is published in params.
  const auto span = config.resolve(state);
  // An empty result has several causes: nothing resolved, something other than options resolved,
  // or a number outside the options. Tests that expect std::nullopt do not tell these apart.
  if (!span || !span->isOptions()) return std::nullopt;
  const auto options = span->options();
  const auto it = options.find(value);
  return it == options.end() ? std::nullopt : std::optional<std::string>(it->second);
}

/// What the page's Tone Number selector is configured with for a state.
std::vector<PatchControllerConfigParam> selectorConfigs(const PatchController& page, const PatchControllerState& state) {
  std::vector<PatchControllerConfigParam> out;
  for (const auto& a : onState(page, state)) {
    // Answers of other kinds give a null pointer and are skipped, as are configurations of other
    // controls. The order of the answers is kept, which matters to callers that take the front or
    // the back.
    if (const auto* c = a.get<PatchControllerAttrChange::ConfigCtrl>(); c && c->path == SynthPath{tone, number}) out.push_back(c->param);
  }
  return out;
}

Bytes request(const EditorTruss& truss, const SynthPath& path) {
  const auto found = truss.fetchTransforms().find(path);
  if (found == truss.fetchTransforms().end()) throw std::runtime_error("no fetch for " + path.stringPath());
  // The 16 becomes the 0x10 in third place of the expected requests. std::get throws if the fetch
  // at this path is of another kind, so that case fails the test as a missing path does.
  return std::get<FetchTransform::Truss>(found->second.kind).fn(16);
}

// Returns a reference to the transform held in the truss's own list, so the truss must outlive the
// result. The list is searched in order and the first entry with the path wins.
const MidiTransform& midiOut(const EditorTruss& truss, const SynthPath& path) {
  for (const auto& [p, transform] : truss.midiOuts()) {
    if (p == path) return transform;
  }
  throw std::runtime_error("no MIDI output for " + path.stringPath());
}

std::vector<Bytes> sentMessages(const std::optional<RxMidi::Command>& command) {
  std::vector<Bytes> rows;
  // No command gives no rows, and so does a command of a kind not handled below. Callers therefore
  // check the row count before they index.
  if (!command) return rows;
  if (const auto* multi = std::get_if<RxMidi::Command::SendMulti>(&command->kind)) {
    // The pause that goes with each message is dropped: tests using this see the bytes and their
    // order, not the timing.
    for (const auto& [message, pause] : multi->messages) rows.push_back(message.bytes());
  } else if (const auto* one = std::get_if<RxMidi::Command::SendMsg>(&command->kind)) {
    rows.push_back(one->message.bytes());
  }
  return rows;
}

std::string kindOf(const ModuleTrussController& c) {
  if (std::holds_alternative<ModuleTrussController::Custom>(c.kind)) return "custom";
  if (std::holds_alternative<ModuleTrussController::Voice>(c.kind)) return "voice";
  if (std::holds_alternative<ModuleTrussController::Perf>(c.kind)) return "perf";
  if (std::holds_alternative<ModuleTrussController::Bank>(c.kind)) return "bank";
  // A controller of another kind becomes a plain word rather than an exception, so it shows up as
  // a mismatch in the compared list of titles.
  return "other";
}

}  // namespace

TEST(LASystemPages, KeyboardAndNoReverbPages) {
  const PatchController& keyboard = laKeyboardSystemPage();
  EXPECT_EQ(builderIds(keyboard), (Strings{"tune", "reverb", "reserve", "channel", "out", "pan", "space"}));
  EXPECT_EQ(onSetup(keyboard), (Strings{"dimPanel(true, channel, 0)"}));
  EXPECT_EQ(onSetup(laNoReverbSystemPage()), (Strings{"dimPanel(true, reverb, 0)"}));

  const auto reserve = rowsOfPanel(keyboard, "reserve").at(0);
  // Eight numbered parts and the rhythm part make nine items, with rhythm at index 8. The size is
  // asserted first because the lines below index up to that place.
  ASSERT_EQ(reserve.size(), 9u);
  EXPECT_EQ(reserve[0], "P Reserve@_part_0_reserve");
  EXPECT_EQ(reserve[1], "2@_part_1_reserve");
  EXPECT_EQ(reserve[8], "R@_part_rhythm_reserve");
  EXPECT_EQ(rowsOfPanel(keyboard, "channel").at(0)[8], "R@_part_rhythm_channel");
  EXPECT_EQ(rowsOfPanel(keyboard, "out").at(0)[0], "Out Level@_part_0_level");
  const auto pan = rowsOfPanel(keyboard, "pan").at(0);
  ASSERT_EQ(pan.size(), 9u);
  EXPECT_EQ(pan[7], "8@_part_7_pan");
  EXPECT_EQ(pan[8], "spacer");
  // The text form says only "spacer", so its width has to be read from the item itself: the first
  // row, ninth item, where reserve and channel have their rhythm control.
  const auto* spacer = std::get_if<PatchControllerPanelItem::Basic>(
      &builder(keyboard, "pan").get<PatchControllerBuilder::Panel>()->items[0].items[8].kind);
  ASSERT_TRUE(spacer);
  EXPECT_EQ(spacer->width, 2.0);
  EXPECT_EQ(rowsOfPanel(keyboard, "space"), (std::vector<Strings>{{}}));

  // Which panels each layout places, row by row: the hidden panel has no constraint.
  const auto rowKeys = [](const PatchController& page) {
    std::vector<Strings> out;
    for (const auto& c : fields(page).layout) {
      Strings keys;
      if (const auto* r = c.get<PatchControllerConstraint::Row>()) {
        // The cast cuts off fractions, so a weight of 3.5 would print as 3. The weights expected
        // below are whole numbers.
        for (const auto& [key, weight] : r->items) keys.push_back(key + ":" + std::to_string(static_cast<int>(weight)));
      } else if (const auto* col = c.get<PatchControllerConstraint::Col>()) {
        // The "col" marker keeps a column apart from a row. Its weights are left out, so a changed
        // column weight would not be noticed here.
        keys.push_back("col");
        for (const auto& [key, weight] : col->items) keys.push_back(key);
      }
      // Pushed for each constraint, even one that is neither a row nor a column. Such a constraint
      // gives an empty list and breaks the comparison instead of vanishing from it.
      out.push_back(keys);
    }
    return out;
  };
  EXPECT_EQ(rowKeys(keyboard),
            (std::vector<Strings>{
                {"tune:3", "reverb:6", "space:3"}, {"reserve:3"}, {"out:3"}, {"pan:3"}, {"col", "tune", "reserve", "out", "pan"}}));
  EXPECT_EQ(
      rowKeys(laNoReverbSystemPage()),
      (std::vector<Strings>{
          {"tune:1", "space:4"}, {"channel:1"}, {"reserve:3"}, {"out:3"}, {"pan:3"}, {"col", "tune", "channel", "reserve", "out", "pan"}}));

  EXPECT_EQ(builderIds(d110SystemPage()), (Strings{"grid"}));
  EXPECT_EQ(rowsOf(builder(d110SystemPage(), "")), (std::vector<Strings>{{"Tune@_tune"}}));
}

TEST(LAToneSelection, ToneNumberFollowsTheGroup) {
  struct Case {
    int group;
    int value;
    const char* shown;
  };
  // Values count from 0 and labels from 1, so value 43 shows "44. ...". Groups 7 and -1 lie
  // outside the 0 to 3 range, yet must still give a list: 7 shows the same "64. Off" as group 3.
  const Case cases[] = {{0, 0, "1. AcouPiano1"}, {0, 63, "64. Harmonica"},         {1, 63, "64. JungleTune"}, {1, 0, "1. Fantasy"},
                        {3, 63, "64. Off"},      {3, 43, "44. High Conga (mute)"}, {7, 63, "64. Off"},        {-1, 0, "1. Cl HighHat 1"}};
  // An empty optional never equals a text, so a label that is not found fails here without being
  // dereferenced.
  for (const auto& c : cases) EXPECT_EQ(shownName(laToneNumberConfig(c.group), c.value), c.shown) << c.group << " " << c.value;

  // "Int" lists what the editor publishes for the tone bank; without it the menu keeps its list.
  const auto* full = laToneNumberConfig(2).get<PatchControllerConfigParam::FullPath>();
  ASSERT_TRUE(full);
  EXPECT_EQ(full->path, (SynthPath{tone, zv::sp::name}));
  // Resolved against a state with no params, the path finds nothing to list, hence no label even
  // for number 0. The same configuration gives a label two lines on, once names are published
  // under that path.
  EXPECT_EQ(shownName(laToneNumberConfig(2), 0), std::nullopt);
  // With null as the last argument the names are simply numbered from 1 and followed by a colon,
  // so value 1 becomes "2: Brass". The built-in lists use a dot instead.
  const SynthPathMap<Parm> published{{{tone, zv::sp::name}, bankNamesParm({"Warm Saws", "Brass"}, {}, nullptr)}};
  EXPECT_EQ(shownName(laToneNumberConfig(2), 1, published), "2: Brass");

  // Each of the three lists of 64 names numbers its names.
  for (const int group : {0, 1, 3}) {
    for (int n = 0; n < 64; ++n) {
      const auto name = shownName(laToneNumberConfig(group), n);
      ASSERT_TRUE(name) << group << " " << n;
      EXPECT_TRUE(name->starts_with(std::to_string(n + 1) + ". ")) << *name;
    }
    // 63 is the last valid number. Value 64 must give no label, which shows that the list ends
    // after 64 names.
    EXPECT_EQ(shownName(laToneNumberConfig(group), 64), std::nullopt) << group;
  }
}

TEST(LAToneSelection, PagesConfigureTheMenuFromTheGroup) {
  const PatchController timbre = laTimbreController(false);
  // New descriptions (the bank's names) reconfigure the menu; a missing group counts as group A.
  auto configs = selectorConfigs(timbre, stateOf(Event::paramsChange({{tone, zv::sp::name}}), {{{tone, number}, 0}}));
  ASSERT_FALSE(configs.empty());
  EXPECT_EQ(shownName(configs.front(), 0), "1. AcouPiano1");

  // A to B: the number stays, the menu shows the B name of the same number.
  PatchControllerState toB(Event::valuesChange({{tone, group}}), std::nullopt, {}, {{{tone, group}, 1}, {{tone, number}, 63}}, {}, {});
  const auto answers = onStateText(timbre, toB);
  // A paramsChange among the answers would write a value back to the patch. None may appear, since
  // switching the group must leave the stored number at 63.
  for (const auto& a : answers) EXPECT_EQ(a.find("paramsChange"), std::string::npos) << a;
  configs = selectorConfigs(timbre, toB);
  ASSERT_FALSE(configs.empty());
  // Number 63 is "64. Harmonica" in group 0, so this label proves that the list was exchanged and
  // not merely configured again.
  EXPECT_EQ(shownName(configs.back(), 63), "64. JungleTune");

  // The patch's tone panels see the group under their own prefix.
  const PatchController& tonePanel = laPerformanceToneController();
  // The event and the value carry the full path with the hi prefix, and the state gets that prefix
  // and index 1. The answer is still found under the bare [tone, number], because the page speaks
  // in paths relative to its prefix.
  const auto upper = stateOf(Event::valuesChange({{hi, tone, group}}), {{{hi, tone, group}, 3}}, SynthPath{hi}, 1);
  configs = selectorConfigs(tonePanel, upper);
  ASSERT_FALSE(configs.empty());
  EXPECT_EQ(shownName(configs.back(), 63), "64. Off");
}

TEST(LAKeyboardPages, PerformancePage) {
  for (const bool noReverb : {false, true}) {
    const PatchController page = laPerformanceController(noReverb);
    // "t*2" stands for one child page placed twice. The layout below refers to the two copies as
    // t0 and t1.
    EXPECT_EQ(builderIds(page), (Strings{"t*2", "mode", "reverb"}));
    EXPECT_EQ(rowsOfPanel(page, "mode").at(0), (Strings{"Key Mode@_key_mode", "Split Pt@_split_pt", "Balance@_balance", "Level@_level"}));
    EXPECT_EQ(rowsOfPanel(page, "reverb").at(0), (Strings{"Reverb@_type", "Time@_time", "Level@_level"}));
    // The flag changes only the setup here: the reverb panel is still built with the same controls
    // and the same place in the grid, and is dimmed when the flag is set.
    EXPECT_EQ(onSetup(page), noReverb ? Strings{"dimPanel(true, reverb, 0)"} : Strings{});
    const auto* grid = fields(page).layout.at(0).get<PatchControllerConstraint::Grid>();
    ASSERT_TRUE(grid);
    ASSERT_EQ(grid->rows.size(), 2u);
    EXPECT_EQ(grid->rows[0].height, 1);
    EXPECT_EQ(grid->rows[0].row, (std::vector<LayoutKeyWeight>{{"mode", 4}, {"reverb", 3.5}}));
    EXPECT_EQ(grid->rows[1].height, 5);
    EXPECT_EQ(grid->rows[1].row, (std::vector<LayoutKeyWeight>{{"t0", 2}, {"t1", 2}}));
  }

  const PatchController& tonePanel = laPerformanceToneController();
  const auto* prefix = fields(tonePanel).prefix->get<PatchControllerPrefix::IndexFn>();
  ASSERT_TRUE(prefix);
  // Panel 0 is the lower tone and panel 1 the upper one. The sidebar runs the other way, with
  // "Tone 1 (Upper)" at tone/0, so the two indexes must not be mixed up.
  EXPECT_EQ(prefix->fn(0), SynthPath{lo});
  EXPECT_EQ(prefix->fn(1), SynthPath{hi});
  EXPECT_EQ(fields(tonePanel).color, 2);
  EXPECT_EQ(rowsOf(builder(tonePanel, "")), (std::vector<Strings>{{"Tone Group@_tone_group"},
                                                                  {"Tone Number#_tone_number"},
                                                                  {"Key Shift@_tune", "Fine Tune@_fine"},
                                                                  {"Bend Range@_bend", "Assign Mode@_assign_mode"},
                                                                  {"Reverb@_out_assign"}}));
  EXPECT_EQ(onIndex(tonePanel, 0), (Strings{"setCtrlLabel(_tone_group, Lower)"}));
  EXPECT_EQ(onIndex(tonePanel, 1), (Strings{"setCtrlLabel(_tone_group, Upper)"}));
}

TEST(LAKeyboardPages, TimbrePage) {
  // The two variants differ in the last row alone. The spacer takes the place of the reverb
  // control, so the grid has six rows either way.
  const auto expectedRows = [](const Strings& last) {
    return std::vector<Strings>{{"Tone Group@_tone_group"}, {"Tone Number#_tone_number"}, {"Key Shift@_tune", "Fine Tune@_fine"},
                                {"Bend Range@_bend"},       {"Assign Mode@_assign_mode"}, last};
  };
  EXPECT_EQ(rowsOf(builder(laTimbreController(false), "")), expectedRows({"Reverb@_out_assign"}));
  const PatchController noReverb = laTimbreController(true);
  EXPECT_EQ(rowsOf(builder(noReverb, "")), expectedRows({"spacer"}));
  // The result points into the page, which is why the page is kept in a local variable instead of
  // being built inside this expression.
  const auto* spacer = std::get_if<PatchControllerPanelItem::Basic>(
      &builder(noReverb, "").get<PatchControllerBuilder::Grid>()->items[5].items[0].kind);
  ASSERT_TRUE(spacer);
  EXPECT_EQ(spacer->width, 2.0);

  // Choosing a number in the menu writes [tone, number].
  PatchControllerControls controls;
  // The change passed below is empty, so the 12 in the expected answer can come only from this
  // control value.
  controls.emplace(SynthPath{tone, number}, 12);
  EXPECT_EQ(onControl(noReverb, {tone, number}, replaced({}), controls), (Strings{"patchChange(params _tone_number=12)"}));
}

TEST(LAKeyboardModules, Sidebar) {
  for (const bool noReverb : {false, true}) {
    // The system page is handed in by the caller and stays the same in both passes. The flag acts
    // on the performance and timbre pages, which are checked at the end of the loop.
    const auto sections = laModuleSections(laKeyboardSystemPage(), noReverb);
    ASSERT_EQ(sections.size(), 4u);
    EXPECT_FALSE(sections[0].title());
    EXPECT_EQ(sections[1].title(), "Tones");
    EXPECT_EQ(sections[2].title(), "Multi-Timbral");
    EXPECT_EQ(sections[3].title(), "Banks");
    std::vector<std::vector<std::string>> titles;
    for (const auto& s : sections) {
      std::vector<std::string> row;
      // Title, path and controller kind are joined into one string, so a single comparison covers
      // the three together with the order of the items.
      for (const auto& item : s.items()) row.push_back(item.title + "|" + item.path.stringPath() + "|" + kindOf(item.controller));
      titles.push_back(row);
    }
    EXPECT_EQ(titles[0], (std::vector<std::string>{"Exclu Unit #|/deviceId|custom", "System|/global|custom", "Performance|/perf|perf"}));
    EXPECT_EQ(titles[1].size(), 8u);
    EXPECT_EQ(titles[1][0], "Tone 1 (Upper)|/tone/0|voice");
    EXPECT_EQ(titles[1][1], "Tone 2 (Lower)|/tone/1|voice");
    EXPECT_EQ(titles[1][2], "Tone 3|/tone/2|voice");
    EXPECT_EQ(titles[1][7], "Tone 8|/tone/7|voice");
    EXPECT_EQ(titles[2].size(), 8u);
    EXPECT_EQ(titles[2][0], "Timbre 1|/timbre/0|perf");
    EXPECT_EQ(titles[2][7], "Timbre 8|/timbre/7|perf");
    EXPECT_EQ(titles[3],
              (std::vector<std::string>{"Tone Bank|/bank/tone|bank", "Patch Bank|/bank/perf|bank", "Timbre Bank|/bank/timbre|bank"}));

    // The reverb flag reaches the performance page and every timbre page.
    EXPECT_EQ(onSetup(*sections[0].items()[2].controller.page()).size(), noReverb ? 1u : 0u);
    for (const auto& item : sections[2].items()) {
      EXPECT_EQ(rowsOf(builder(*item.controller.page(), "")).back().front(), noReverb ? "spacer" : "Reverb@_out_assign");
    }
  }
}

TEST(LAKeyboardEditor, MapAndRequests) {
  const auto truss = laKeyboardEditorTruss("D-10");
  EXPECT_EQ(truss->displayId(), "D-10");
  std::vector<SynthPath> expected{{global}, {perf}, {bank, tone}, {bank, perf}, {bank, timbre}};
  for (int n = 0; n < 8; ++n) expected.push_back({tone, i(n)});
  for (int n = 0; n < 8; ++n) expected.push_back({timbre, i(n)});
  const auto& map = laKeyboardEditorMap();
  ASSERT_EQ(map.size(), expected.size());
  for (std::size_t k = 0; k < map.size(); ++k) EXPECT_EQ(map[k].path, expected[k]) << k;
  // The map has 5 + 8 + 8 = 21 entries. The truss has one path more, the device ID setting, which
  // has no fetch: the number of fetches stays at 21.
  EXPECT_EQ(truss->paths().size(), expected.size() + 1);
  EXPECT_EQ(truss->sysexMap().at({deviceId}), VelkorDeviceIdSettingsTruss());
  EXPECT_EQ(truss->fetchTransforms().size(), expected.size());

  // The byte before F7 is a checksum: 128 minus the sum of the six address and size bytes modulo
  // 128. For the system that is 10 + 32 = 42 hex, or 66, and 128 - 66 = 62, which is 3E.
  const std::pair<SynthPath, Bytes> requests[] = {
      {{global}, {0xF0, 0x41, 0x10, 0x16, 0x11, 0x10, 0x00, 0x00, 0x00, 0x00, 0x32, 0x3E, 0xF7}},
      {{perf}, {0xF0, 0x41, 0x10, 0x16, 0x11, 0x03, 0x04, 0x00, 0x00, 0x00, 0x26, 0x53, 0xF7}},
      {{bank, tone}, {0xF0, 0x41, 0x10, 0x16, 0x11, 0x08, 0x00, 0x00, 0x00, 0x7F, 0x76, 0x03, 0xF7}},
      {{bank, perf}, {0xF0, 0x41, 0x10, 0x16, 0x11, 0x07, 0x00, 0x00, 0x00, 0x26, 0x00, 0x53, 0xF7}},
      {{bank, timbre}, {0xF0, 0x41, 0x10, 0x16, 0x11, 0x05, 0x00, 0x00, 0x00, 0x08, 0x00, 0x73, 0xF7}},
      {{tone, i(0)}, {0xF0, 0x41, 0x10, 0x16, 0x11, 0x04, 0x00, 0x00, 0x00, 0x01, 0x76, 0x05, 0xF7}},
      {{tone, i(7)}, {0xF0, 0x41, 0x10, 0x16, 0x11, 0x04, 0x0D, 0x3A, 0x00, 0x01, 0x76, 0x3E, 0xF7}},
      {{timbre, i(0)}, {0xF0, 0x41, 0x10, 0x16, 0x11, 0x03, 0x00, 0x00, 0x00, 0x00, 0x08, 0x75, 0xF7}},
      {{timbre, i(7)}, {0xF0, 0x41, 0x10, 0x16, 0x11, 0x03, 0x00, 0x70, 0x00, 0x00, 0x08, 0x05, 0xF7}},
  };
  // Addresses and sizes carry seven bits per byte. A tone is 01 76, that is 128 + 118 = 246 bytes,
  // so tone 7 starts 7 * 246 = 1722 bytes in, written 0D 3A. Timbres lie 16 apart although 8 bytes
  // are requested for each, so timbre 7 is at 7 * 16 = 112, or 70 hex.
  for (const auto& [path, bytes] : requests) EXPECT_EQ(request(*truss, path), bytes) << path.stringPath();
}

TEST(LAKeyboardEditor, OutputsChannelsAndSlots) {
  const auto truss = laKeyboardEditorTruss("D-10");
  FakeEditor editor;
  // Bend range of timbre 3: byte 4 of the timbre at 03 00 30.
  const auto& timbreTruss = *laTimbreWerk().truss();
  // The body is a copy of the initial data with the new value already set, so the change and the
  // body passed to the transform agree on 12.
  Bytes body = timbreTruss.core.initBodyData;
  timbreTruss.setValue(body, {bend}, 12);
  const auto rows = sentMessages(midiCommand(midiOut(*truss, {timbre, i(3)}), PatchChange::paramsChange(SynthPathInts{{{bend}, 12}}),
                                             SysexBodyData::single(body), timbreTruss, editor));
  ASSERT_EQ(rows.size(), 1u);
  // Needed before the next line, which takes an iterator nine bytes into the message.
  ASSERT_GE(rows[0].size(), 9u);
  // The address ends in 34 because the parameter's offset 4 is added to the timbre's start at 30.
  // The comparison stops at the value, so the checksum and the end byte are not checked here.
  EXPECT_EQ(Bytes(rows[0].begin(), rows[0].begin() + 9), (Bytes{0xF0, 0x41, 0x10, 0x16, 0x12, 0x03, 0x00, 0x34, 12}));
  EXPECT_TRUE(truss->midiChannels().empty());

  const auto& slots = truss->slotTransforms();
  ASSERT_EQ(slots.size(), 3u);
  // The letter changes after 64 slots, and the two digits count from 1 in groups of eight. Slot 8
  // is 1 * 8 + 0, giving A21; slot 127 is 63 within B, or 7 * 8 + 7, giving B88.
  const std::pair<int, const char*> slotNames[] = {{0, "I-A11"}, {7, "I-A18"}, {8, "I-A21"}, {63, "I-A88"}, {64, "I-B11"}, {127, "I-B88"}};
  for (const auto& [slot, name] : slotNames) {
    EXPECT_EQ(laKeyboardSlotName(slot), name);
    EXPECT_EQ(slots.at({bank, perf}).slot(slot), name);
    EXPECT_EQ(slots.at({bank, timbre}).slot(slot), name);
  }
  EXPECT_EQ(slots.at({bank, tone}).slot(63), "i64");

  // [tone, name] for the patch and each timbre, from the tone bank, named by its slots.
  const auto& outs = truss->extraParamOuts();
  ASSERT_EQ(outs.size(), 9u);
  std::vector<SynthPath> targets{{perf}};
  for (int n = 0; n < 8; ++n) targets.push_back({timbre, i(n)});
  for (std::size_t k = 0; k < outs.size(); ++k) {
    EXPECT_EQ(outs[k].first, targets[k]);
    const auto* names = std::get_if<ParamOutTransform::BankNames>(&outs[k].second.kind);
    ASSERT_TRUE(names);
    // All nine outputs read the same tone bank and publish under [tone, name], the path that the
    // Tone Number menu looks up for group 2. Changing one of these paths alone would leave that
    // menu without names.
    EXPECT_EQ(names->bank, (SynthPath{bank, tone}));
    EXPECT_EQ(names->param, (SynthPath{tone, zv::sp::name}));
  }
  std::vector<std::string> bankTones(64, "Init");
  bankTones[0] = "Warm Saws";
  // Not checked for null again: the loop above has asserted that each output, this one included,
  // holds bank names.
  const auto* names = std::get_if<ParamOutTransform::BankNames>(&outs[0].second.kind);
  // Passing the tone bank's slot transform replaces the plain numbers with slot names, so the
  // first option starts with "i01" and not with "1".
  auto options = bankNameOptions(bankTones, names->nameBlock, &slots.at({bank, tone}));
  EXPECT_EQ(options.size(), 64u);
  EXPECT_EQ(options.at(0), "i01: Warm Saws");
  EXPECT_EQ(options.at(63), "i64: Init");
  // The same call with a changed name must give the new label, so the options have to follow the
  // names passed in each time.
  bankTones[0] = "Glass Pad";
  EXPECT_EQ(bankNameOptions(bankTones, names->nameBlock, &slots.at({bank, tone})).at(0), "i01: Glass Pad");
}

TEST(LAKeyboardModules, ThreeModelsOneDescription) {
  struct Model {
    const std::shared_ptr<const BasicModuleTruss>& (*truss)();
    const char* model;
    const char* subid;
    const PatchController* systemPage;
    bool noReverb;
  };
  const Model models[] = {{&Velkor::D10::moduleTruss, "D-10", "d10", &laKeyboardSystemPage(), false},
                          {&Velkor::D20::moduleTruss, "D-20", "d20", &laKeyboardSystemPage(), false},
                          {&Velkor::D5::moduleTruss, "D-5", "d5", &laNoReverbSystemPage(), true}};
  for (const auto& m : models) {
    const auto& truss = *m.truss();
    // Two calls must give the same object: the module truss is built once and shared, not made
    // anew for each caller.
    EXPECT_EQ(m.truss().get(), m.truss().get()) << m.model;
    EXPECT_EQ(truss.productId(), std::string(Manufacturer(Manufacturer::Case::velkor).shortId()) + "." + m.subid);
    EXPECT_EQ(truss.model(), m.model);
    EXPECT_EQ(truss.editorTruss()->displayId(), m.model);
    EXPECT_EQ(truss.colorGuide(), (std::vector<std::string>{"#3975d7", "#e49031", "#3190e4"}));
    // Section 1, item 0 is the first entry under "Tones", because the untitled section with the
    // system and performance pages is section 0.
    EXPECT_EQ(truss.defaultIndexPath(), (IndexPath{1, 0}));
    EXPECT_EQ(truss.title(truss.defaultIndexPath()), "Tone 1 (Upper)");
    EXPECT_TRUE(truss.core().configPaths.empty());
    ASSERT_TRUE(truss.dirMap());
    // Compared as a whole, so an added entry fails as well as a missing one. The timbres and the
    // timbre bank have no entry.
    EXPECT_EQ(*truss.dirMap(), (SynthPathMap<std::string>{{{global}, "System*"},
                                                          {{tone}, "Patch"},
                                                          {{perf}, "PatchPatches*"},
                                                          {{bank, tone}, "Tone Bank"},
                                                          {{bank, perf}, "Patch Bank"}}));
    const auto first = truss.sections()[0].items();
    // The setup text is enough to tell the two system pages apart, since one dims the channel
    // panel and the other the reverb panel. Items 1 and 2 are the system and the performance in
    // the sidebar's order.
    EXPECT_EQ(onSetup(*first[1].controller.page()), onSetup(*m.systemPage)) << m.model;
    EXPECT_EQ(onSetup(*first[2].controller.page()).size(), m.noReverb ? 1u : 0u) << m.model;
    // The same stored data: every truss has the D-10's sizes.
    for (const auto& path : {SynthPath{global}, SynthPath{perf}, SynthPath{tone, i(0)}, SynthPath{timbre, i(0)}, SynthPath{bank, perf}}) {
      EXPECT_EQ(truss.editorTruss()->sysexMap().at(path)->fileDataCount(),
                Velkor::D10::moduleTruss()->editorTruss()->sysexMap().at(path)->fileDataCount())
          << m.model << " " << path.stringPath();
    }
  }
}

}  // namespace LAKeyboardTests
