// The minilogue global settings: the table and its displays, the 118-byte dump they travel in
// whole, and the page whose favourites list the bank's programs by name.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include "Drell/Minilogue/Minilogue.h"
#include "Drell/Rsrc.h"
#include "Fixtures/FakeEditor.h"
#include "Omberly/PageEffectsFixture.h"
#include "ZVAPI/Editors/MidiChannelTransform.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"

// Names of this file stay its own where test files are compiled together.
namespace MinilogueGlobalTests {

using namespace zv;
using namespace zv::sp;
using namespace PageEffects;
namespace Global = Drell::Minilogue::Global;
using zv::testing::FakeEditor;
using Constraint = PatchControllerConstraint;
using Opt = Constraint::FormatOption;

namespace {

const SinglePatchTruss& global() { return *Global::patchTruss(); }

// Uses all 8 bits of each byte, so the round trips below also cover high bits, which have to be
// packed to travel in a dump.
Bytes seededGlobal(std::uint32_t seed) {
  std::mt19937 gen(seed);
  Bytes body(Global::bodyCount);
  for (auto& b : body) b = static_cast<std::uint8_t>(gen() & 0xFF);
  return body;
}

/// The options a configCtrl of the control at `id` sets, empty when there is none.
OptionMap configuredOptions(const PatchControllerAttrChanges& changes, const SynthPath& id) {
  // Changes of other kinds and for other controls are passed over. A configuration of the right
  // control that carries no span does not end the search either; the first one with a span gives
  // the options.
  for (const auto& c : changes) {
    const auto* cfg = c.get<PatchControllerAttrChange::ConfigCtrl>();
    if (!cfg || cfg->path != id) continue;
    if (const auto* span = cfg->param.get<PatchControllerConfigParam::Span>()) return span->span.options();
  }
  return {};
}

}  // namespace

TEST(MinilogueGlobal, TheTableAndItsDisplays) {
  const auto& parms = Global::parms();
  ASSERT_EQ(parms.size(), 27u);
  // The keys start at 1, so a stored 0 has no text in this list.
  EXPECT_EQ(global().parm({param})->span.options(), (OptionMap{{1, "Normal"}, {2, "All"}}));
  EXPECT_EQ(global().parm({user, i(7)})->b, 71);
  // A favourite is the zero-based index of one of the bank's 200 programs.
  EXPECT_EQ(global().parm({user, i(0)})->span.range(), (IntRange{0, 199}));
  EXPECT_EQ(global().parm({brilliance})->span.dispOff(), 1);

  Bytes body(Global::bodyCount, 0);
  body[17] = 3;
  // Tune and transpose are signed bytes. 0xCE is 206, and 206 - 256 = -50; 0xF4 is 244, and 244 -
  // 256 = -12.
  body[4] = 0xCE;
  body[5] = 0xF4;
  const Parm& channel = *global().parm({sp::channel});
  // The stored channel counts from zero, and the display offset of 1 turns 3 into channel 4.
  EXPECT_EQ(*global().getValue(body, {sp::channel}) + channel.span.dispOff(), 4);
  EXPECT_EQ(global().getValue(body, {tune}), -50);
  EXPECT_EQ(global().getValue(body, {transpose}), -12);
  body[5] = 0x0C;
  EXPECT_EQ(global().getValue(body, {transpose}), 12);
  // Writing a negative value must give the same byte that reading took it from, so -12 is stored
  // as 0xF4.
  global().setValue(body, {transpose}, -12);
  EXPECT_EQ(body[5], 0xF4);

  const auto& veloCurve = global().parm({velo, curve})->span;
  // The texts come from a conversion function rather than a list of options; std::get throws if
  // the span is of another kind. Values 0 to 7 are shown one higher, and 8 is the fixed velocity.
  const auto& iso = std::get<ParmSpan::IsoS>(veloCurve.kind).iso;
  EXPECT_EQ(iso.forward(0), "Type 1");
  EXPECT_EQ(iso.forward(7), "Type 8");
  EXPECT_EQ(iso.forward(8), "Const 127");
  EXPECT_EQ(veloCurve.range(), (IntRange{0, 8}));
}

TEST(MinilogueGlobal, TheDumpCarriesTheWholeBodyPacked) {
  const auto file = Drell::Rsrc::find("minilogue-global", "syx");
  ASSERT_TRUE(file);
  ASSERT_EQ(file->size(), 118u);
  // The initial settings, packed again, must match the shipped file in each byte, header and end
  // included.
  EXPECT_EQ(global().fileData(global().core.initBodyData), Bytes(file->begin(), file->end()));
  FakeEditor editor;
  editor.channel = 6;
  for (std::uint32_t seed : {3u, 58u}) {
    SCOPED_TRACE(seed);
    const Bytes body = seededGlobal(seed);
    const Bytes file = global().fileData(body);
    // The 7 header bytes and the closing 0xF7 leave 110 bytes of packed data. At 7 bytes in each 8
    // that is 13 full groups and a group of 6, which hold 91 + 5 = 96 bytes.
    ASSERT_EQ(file.size(), 118u);
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 7), (Bytes{0xF0, 0x42, 0x30, 0x00, 0x01, 0x2C, 0x51}));
    EXPECT_EQ(file.back(), 0xF7);
    EXPECT_EQ(global().bodyData(file), body);
    const Bytes sent = joinedBytes(Global::dump().call(body, &editor));
    // The sent dump puts the editor's channel into the third byte, 0x30 + 6, where a file has
    // channel 0. Reading it back below gives the same body, so the channel does not affect
    // parsing.
    EXPECT_EQ(sent[2], 0x36);
    EXPECT_EQ(global().bodyData(sent), body);
  }
  EXPECT_TRUE(global().isValidSize(118));
  // Only the exact length is accepted; one byte less or more is already refused.
  for (int size : {117, 119, 520}) EXPECT_FALSE(global().isValidSize(size)) << size;
}

TEST(MinilogueGlobal, AnyChangeSendsTheWholeDump) {
  EXPECT_EQ(Global::midiTransform().throttle(), 300);
  const Bytes body = seededGlobal(11);
  FakeEditor editor;
  editor.channel = 1;
  // One changed parameter and three at once must give the same result: a single message with the
  // complete settings.
  for (const SynthPathInts& change : {SynthPathInts{{{tune}, 10}}, SynthPathInts{{{tune}, 1}, {{osc}, 1}, {{user, i(2)}, 40}}}) {
    const auto command = midiCommand(Global::midiTransform(), PatchChange::paramsChange(change), SysexBodyData::single(body), global(),
                                     editor);
    ASSERT_TRUE(command);
    // This reference points into the command, which therefore has to stay alive until the loop
    // body ends.
    const auto& messages = std::get<RxMidi::Command::SendMulti>(command->kind).messages;
    ASSERT_EQ(messages.size(), 1u);
    const Bytes bytes = messages[0].first.bytes();
    ASSERT_EQ(bytes.size(), 118u);
    EXPECT_EQ(bytes[2], 0x31);
    // The bytes hold the body passed in, not the changed values. The transform packs what it is
    // given, so a caller must have written the edit into the body beforehand.
    EXPECT_EQ(global().bodyData(bytes), body);
    // Pauses are in seconds; adding 0.5 rounds to the nearest millisecond before the comparison
    // with 10.
    EXPECT_EQ(static_cast<int>(messages[0].second * 1000 + 0.5), 10);
  }
}

TEST(MinilogueGlobal, ThePagePanelsAndLayout) {
  const auto& page = Global::controller();
  // The comparison is ordered, so moving a panel on the page changes this result even if its
  // controls stay the same.
  EXPECT_EQ(builderIds(page), (Strings{"main", "disp", "sync", "midi", "fave"}));
  // Each entry joins a control's label and the key of its path, so the check covers both the text
  // and the parameter it is tied to. An inner list is one row: this panel has a single row, the
  // sync panel below has two.
  EXPECT_EQ(rowsOf(builder(page, "main")),
            (std::vector<Strings>{{"MIDI Ch@" + keyOf({sp::channel}), "Tuning@" + keyOf({tune}), "Transpose@" + keyOf({transpose}),
                                   "Velo Curve@" + keyOf({velo, curve}), "Knob Mode@" + keyOf({knob, mode}),
                                   "Audio In@" + keyOf({extAudio}), "Clock Src@" + keyOf({sp::clock, src})}}));
  EXPECT_EQ(rowsOf(builder(page, "disp")), (std::vector<Strings>{{"Brightness@" + keyOf({brilliance}), "Param Disp@" + keyOf({param}),
                                                                  "OscScope@" + keyOf({osc}), "Auto Power Off@" + keyOf({auto_, off})}}));
  EXPECT_EQ(rowsOf(builder(page, "sync")),
            (std::vector<Strings>{{"Sync In Unit@" + keyOf({sp::sync, input, note}), "Sync In Pol@" + keyOf({sp::sync, input, polarity})},
                                  {"Sync Out Unit@" + keyOf({sp::sync, out, note}), "Sync Out Pol@" + keyOf({sp::sync, out, polarity})}}));
  EXPECT_EQ(rowsOf(builder(page, "midi")), (std::vector<Strings>{{"Local SW@" + keyOf({local}), "MIDI Route@" + keyOf({midi, routing}),
                                                                  "Rx MIDI@" + keyOf({rcv}), "Tx MIDI@" + keyOf({sp::send})}}));
  Strings favourites;
  // Only the first control has the full label; the others show just their number, 2 to 8, while
  // their paths count from 0 to 7.
  for (int k = 0; k < 8; ++k) favourites.push_back((k == 0 ? "Favorite 1" : std::to_string(k + 1)) + "#" + keyOf({user, i(k)}));
  EXPECT_EQ(rowsOf(builder(page, "fave")), (std::vector<Strings>{favourites}));

  const auto& layout = fields(page).layout;
  // The entries are read by index below, so the count is asserted first. A constraint added in
  // between would shift the indexes and has to be followed here.
  ASSERT_EQ(layout.size(), 6u);
  // get_if gives null when the entry is another kind of constraint, and the assertion then stops
  // the test before the pointer is used.
  const auto* top = std::get_if<Constraint::Row>(&layout[0].kind);
  ASSERT_TRUE(top);
  EXPECT_EQ(top->items, (std::vector<LayoutKeyWeight>{{"main", 7.5}}));
  const auto* middle = std::get_if<Constraint::Row>(&layout[1].kind);
  ASSERT_TRUE(middle);
  // The numbers are relative widths: the display panel gets twice the width of the sync panel.
  EXPECT_EQ(middle->items, (std::vector<LayoutKeyWeight>{{"disp", 4}, {"sync", 2}}));
  EXPECT_EQ(middle->opts, (std::vector<Opt>{Opt::alignAllTop}));
  const auto* column = std::get_if<Constraint::Col>(&layout[3].kind);
  ASSERT_TRUE(column);
  // Equal weights give the four panels in this column the same share of its height. Sync is not
  // among them: it stands beside the display panel in the row checked above.
  EXPECT_EQ(column->items, (std::vector<LayoutKeyWeight>{{"main", 1}, {"disp", 1}, {"midi", 1}, {"fave", 1}}));
  const auto* bottoms = std::get_if<Constraint::Eq>(&layout[4].kind);
  const auto* trailing = std::get_if<Constraint::Eq>(&layout[5].kind);
  ASSERT_TRUE(bottoms && trailing);
  // The two equalities tie edges across rows: the MIDI panel ends at the bottom where sync ends,
  // and on the right where the display panel ends.
  EXPECT_EQ(bottoms->keys, (std::vector<std::string>{"midi", "sync"}));
  EXPECT_EQ(bottoms->attribute, Constraint::Attribute::bottom);
  EXPECT_EQ(trailing->keys, (std::vector<std::string>{"midi", "disp"}));
  EXPECT_EQ(trailing->attribute, Constraint::Attribute::trailing);
}

TEST(MinilogueGlobal, FavouritesListTheBanksProgramsByName) {
  const auto& page = Global::controller();
  std::vector<std::string> names(200, "Init Program");
  // A distinct last name shows that the list reaches the end of the bank; the other names are all
  // the same and could not tell a shifted list from a right one.
  names[199] = "Last Lead";
  PatchControllerState published(PatchControllerState::Event::paramsChange({{patch, name}}), std::nullopt,
                                 {{{patch, name}, bankNamesParm(names, {}, nullptr)}}, {}, {}, {});
  // The state carries both the event naming the changed path and the parameter with the names. The
  // page turns them into one configuration for each of the eight favourites.
  const auto changes = onState(page, published);
  for (int k = 0; k < 8; ++k) {
    SCOPED_TRACE(k);
    const OptionMap options = configuredOptions(changes, {user, i(k)});
    // Stops here if a favourite was not configured, since the helper then returns an empty map and
    // at() would throw. Keys count from 0 and texts from 1, so key 199 reads 200.
    ASSERT_EQ(options.size(), 200u);
    EXPECT_EQ(options.at(0), "1: Init Program");
    EXPECT_EQ(options.at(199), "200: Last Lead");
  }
  // A renamed program reaches the favourites too.
  names[0] = "Pad";
  // insert_or_assign replaces the entry for this path; a plain insert would keep the old names.
  // The event in the state stays the same and still names the path.
  published.params.insert_or_assign({patch, name}, bankNamesParm(names, {}, nullptr));
  EXPECT_EQ(configuredOptions(onState(page, published), {user, i(3)}).at(0), "1: Pad");

  // Choosing program 200 in favourite 4 stores 199 there; a stored favourite shows in its select.
  const auto chosen = onControl(page, {user, i(3)}, published, {{{user, i(3)}, 199}});
  // The value is stored as chosen, without an offset: option key 199 is already the zero-based
  // index of program 200.
  EXPECT_EQ(chosen, (Strings{"patchChange(params " + keyOf({user, i(3)}) + "=199)"}));
  // The other direction: the event names the changed path and the state holds its value, 42, which
  // the page must pass on to the control unchanged.
  const auto shownValues = onStateText(
      page, stateOf(PatchControllerState::Event::valuesChange({{user, i(5)}}), SynthPathInts{{{user, i(5)}, 42}}));
  EXPECT_TRUE(contains(shownValues, "setValue(" + keyOf({user, i(5)}) + ", 42)"));
}

}  // namespace MinilogueGlobalTests
