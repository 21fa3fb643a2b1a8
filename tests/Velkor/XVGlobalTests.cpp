/*
 * Pins the global settings of the XV models to fixed numbers: where blocks sit in memory, how
 * values are packed and displayed, which bytes an edit sends, and how the editing pages are put
 * together. The helpers look up parameters in the global map, push an edit through a fake editor
 * to collect its messages, or flatten a page into strings and weights that compare in one line.
 * Lookup helpers throw when a name is unknown, so googletest reports one failed test instead of
 * the run dying on a null pointer. The test that draws random values seeds the source first, so
 * its draws repeat.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "Fixtures/FakeEditor.h"
#include "Fixtures/SeededRandom.h"
#include "Fixtures/VelkorPrinters.h"
#include "Fixtures/VelkorWerkFixtures.h"
#include "Velkor/Rsrc.h"
#include "Velkor/XV/XVGlobal.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Midi/SysexParser.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Pages/PatchControllerEffect.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Vocabulary/Random.h"
#include "ZVAPI/Vocabulary/SynthPathTree.h"

// Names of this file stay its own where test files are compiled together.
namespace XVGlobalTests {

using namespace zv;
using namespace Velkor::XV;
using zv::testing::FakeEditor;
using zv::testing::seeded;
using zv::testing::velkorSeededBytes;
using Builder = PatchControllerBuilder;
using Item = PatchControllerPanelItem;

namespace {

SynthPath at(const char* text) { return SynthPath::parsePath(text); }

const SinglePatchTruss& blockTruss(const SynthPath& path) { return *xv5080GlobalWerk()->dict().at(path).werk.truss(); }

// Block and parameter are looked up separately, so the path is relative to the block: "3/lo/gain"
// within eq, not "eq/3/lo/gain". An unknown path throws with its text, since callers use the
// returned reference at once.
const Parm& parmAt(const SynthPath& block, const char* path) {
  const Parm* p = blockTruss(block).parm(at(path));
  if (!p) throw std::runtime_error(std::string("no parameter ") + path);
  return *p;
}

std::string shown(const Parm& p, int v) {
  // A numeric range shows the stored value plus the display offset: a gain stored as 0 with offset
  // -15 reads "-15". Other spans go through their table of names.
  if (std::holds_alternative<ParmSpan::Rng>(p.span.kind)) return std::to_string(v + p.span.dispOff());
  // The table is kept in a local so that the iterator below stays valid until the text is
  // returned.
  const auto options = p.span.options();
  const auto it = options.find(v);
  return it == options.end() ? "<none>" : it->second;
}

/// The messages an edit of one global value sends.
std::vector<Bytes> sendEdit(const char* path, int value) {
  // The global is placed at address 0, so the address bytes in the resulting messages equal the
  // block offsets in the map.
  const auto editor = sysexWerk().editorWerk("XV test", std::nullopt, {{{sp::global}, VelkorAddress(0), xv5080GlobalWerk()}});
  const auto outs = editor.midiOuts();
  if (outs.size() != 1) throw std::runtime_error("one output expected");
  FakeEditor fake;
  const auto& truss = *xv5080GlobalWerk()->truss();
  MultiBody body = truss.core.initBodyData;
  // The value goes into the body as well as into the change, so both arguments of midiCommand
  // describe the same state after the edit.
  truss.setValue(body, at(path), value);
  SynthPathInts change;
  change.set(at(path), value);
  const auto command = midiCommand(outs[0].second, PatchChange::paramsChange(change), SysexBodyData::multi(body), truss, fake);
  std::vector<Bytes> out;
  // No command gives an empty list, which callers notice through their check on the number of
  // messages.
  if (!command) return out;
  const auto* multi = std::get_if<RxMidi::Command::SendMulti>(&command->kind);
  if (!multi) throw std::runtime_error("not a timed message list");
  // The pause paired with a message is dropped; these tests compare bytes only.
  for (const auto& [message, pause] : multi->messages) out.push_back(message.bytes());
  return out;
}

Bytes resource(const char* name) {
  const auto bytes = Velkor::Rsrc::find(name, "syx");
  if (!bytes) throw std::runtime_error(std::string("no resource ") + name);
  return Bytes(bytes->begin(), bytes->end());
}

// Throws std::bad_variant_access if the page is of another kind, so the page helpers below work on
// patch pages only.
const PatchController::Patch& patchOf(const PatchController& page) { return std::get<PatchController::Patch>(page.kind); }

/// The ids of a page's children, in builder order.
std::vector<std::string> childIds(const PatchController& page) {
  std::vector<std::string> out;
  // Only single Child builders are listed. A repeated Children builder is passed over, so a page
  // made of bands yields no ids here.
  for (const auto& b : patchOf(page).builders) {
    if (const auto* c = b.get<Builder::Child>()) out.push_back(c->id);
  }
  return out;
}

// The first child with this id wins. The reference points into the page, so the page has to
// outlive it.
const PatchController& child(const PatchController& page, const std::string& id) {
  for (const auto& b : patchOf(page).builders) {
    if (const auto* c = b.get<Builder::Child>(); c && c->id == id) return *c->child;
  }
  throw std::runtime_error("no child " + id);
}

// Same lookup and same lifetime rule as child(), but for panels; an unknown id throws.
const Builder::Panel& panel(const PatchController& page, const std::string& id) {
  for (const auto& b : patchOf(page).builders) {
    if (const auto* p = b.get<Builder::Panel>(); p && p->id == id) return *p;
  }
  throw std::runtime_error("no panel " + id);
}

/// "label@path" for every item of a row.
std::vector<std::string> row(const PatchControllerBuilderRow& r) {
  std::vector<std::string> out;
  for (const auto& item : r.items) {
    // Items of another kind, such as a switcher, still take a place in the list, so positions and
    // counts match the row.
    const auto* basic = std::get_if<Item::Basic>(&item.kind);
    if (!basic) {
      out.push_back("<other>");
      continue;
    }
    std::string path = basic->path ? basic->path->stringPath() : "";
    // The leading slash is cut off so that expected texts can be written as "Mode@mode" rather
    // than "Mode@/mode".
    if (!path.empty() && path.front() == '/') path.erase(0, 1);
    out.push_back(basic->label.value_or("") + "@" + path);
  }
  return out;
}

/// The rows of a simple grid (or of a grid): keys and weights.
std::vector<std::vector<LayoutKeyWeight>> gridRows(const PatchController& page) {
  std::vector<std::vector<LayoutKeyWeight>> out;
  // Rows of several grids would be joined into one list, and row heights are left out. Constraints
  // of other kinds add nothing, so a layout without a grid gives an empty result.
  for (const auto& c : patchOf(page).layout) {
    if (const auto* g = std::get_if<PatchControllerConstraint::Grid>(&c.kind)) {
      for (const auto& r : g->rows) out.push_back(r.row);
    }
  }
  return out;
}

}  // namespace

TEST(XVGlobal, ThirtyFourBlocksAndRoundTrip) {
  const auto& werk = *xv5080GlobalWerk();
  // Stops the test on a wrong count, because the lines below index entries up to 33.
  ASSERT_EQ(werk.map().size(), 34u);
  EXPECT_EQ(werk.map()[0].path, SynthPath{sp::common});
  EXPECT_EQ(werk.map()[1].path, SynthPath{sp::eq});
  EXPECT_EQ(werk.map()[1].address, VelkorAddress(0x0200));
  // Entries 0 and 1 are common and eq, so part n is found at index n + 2.
  for (int n = 0; n < 32; ++n) EXPECT_EQ(werk.map()[static_cast<std::size_t>(n + 2)].path, (SynthPath{sp::part, sp::i(n)}));
  EXPECT_EQ(werk.map()[2].address, VelkorAddress(0x1000));
  EXPECT_EQ(werk.map()[3].address, VelkorAddress(0x1100));
  // Parts lie 0x100 apart from 0x1000 on, so part 31 is at 0x1000 + 31 * 0x100 = 0x2F00.
  EXPECT_EQ(werk.map()[33].address, VelkorAddress(0x2F00));
  EXPECT_EQ(werk.start(), VelkorAddress(0));
  // 26 common values, 33 of the equalizer and 12 for each of 32 parts: 26 + 33 + 384 = 443.
  EXPECT_EQ(werk.truss()->allParmKeys().size(), 443u);

  const auto& truss = *werk.truss();
  MultiBody seededBody;
  std::uint32_t seed = 40;
  // The seed moves on with every block, so two parts of equal size are filled from different seeds
  // and a swap between them can show up in the comparison.
  for (const auto& entry : werk.map()) seededBody[entry.path] = velkorSeededBytes(static_cast<std::size_t>(entry.werk.size().intValue()), seed++);
  for (const MultiBody& body : {truss.core.initBodyData, seededBody}) {
    const Bytes file = truss.fileData(body);
    // The blocks hold 30 + 33 + 32 * 12 = 447 bytes, and each of the 34 messages adds 12 bytes of
    // frame, address and checksum: 447 + 408 = 855.
    ASSERT_EQ(file.size(), 855u);
    ASSERT_EQ(SysexParser::midiMessages(file).size(), 34u);
    EXPECT_EQ(truss.bodyData(file), body);
  }
  const Bytes data = resource("xv5080-global");
  ASSERT_EQ(data.size(), 855u);
  const MultiBody init = truss.bodyData(data);
  // Reading and writing the stored file must give back the same bytes, and the next line ties the
  // initial body to that file.
  EXPECT_EQ(truss.fileData(init), data);
  EXPECT_EQ(truss.core.initBodyData, init);
  // 1024 and 64 are the stored values that display as 0, so the initial file is in tune.
  EXPECT_EQ(truss.getValue(init, at("common/tune")), 1024);
  EXPECT_EQ(truss.getValue(init, at("part/31/scale/tune/11")), 64);
}

TEST(XVGlobal, EditsSendTheirSystemAddresses) {
  const auto eqOn = sendEdit("eq/on", 1);
  ASSERT_EQ(eqOn.size(), 1u);
  // Six header bytes come first, so bytes 6 to 9 are the four address bytes; eq/on is the first
  // byte of the block at 0x0200.
  EXPECT_EQ(Bytes(eqOn[0].begin() + 6, eqOn[0].begin() + 10), (Bytes{0x00, 0x00, 0x02, 0x00}));
  const auto band7 = sendEdit("eq/7/hi/gain", 30);
  ASSERT_EQ(band7.size(), 1u);
  // Band 7 starts at byte 1 + 4 * 7 = 29 and its high gain is the fourth value, byte 32 or 0x20.
  // Dropping the last two bytes leaves out checksum and end marker, so address and value remain.
  EXPECT_EQ(Bytes(band7[0].begin() + 6, band7[0].end() - 2), (Bytes{0x00, 0x00, 0x02, 0x20, 30}));
  // 2F + 0B + 46 is 0x80: the checksum is 0, never 0x80.
  EXPECT_EQ(sendEdit("part/31/scale/tune/11", 70),
            (std::vector<Bytes>{{0xF0, 0x41, 0x10, 0x00, 0x10, 0x12, 0x00, 0x00, 0x2F, 0x0B, 0x46, 0x00, 0xF7}}));
}

TEST(XVGlobalEq, EightBandsOfShelves) {
  const Parms& list = xv5080GlobalEqParms();
  ASSERT_EQ(list.size(), 33u);
  EXPECT_EQ(list[0].path, SynthPath{sp::on});
  EXPECT_EQ(list[0].b, 0);
  for (int n = 0; n < 8; ++n) {
    // The on switch takes index 0, then four values follow per band: band 2 starts at index 9,
    // which is also its byte.
    const auto& first = list[static_cast<std::size_t>(1 + 4 * n)];
    EXPECT_EQ(first.path, (SynthPath{sp::i(n), sp::lo, sp::freq}));
    EXPECT_EQ(first.b, 1 + 4 * n);
  }
  EXPECT_EQ(list.back().path, (SynthPath{sp::i(7), sp::hi, sp::gain}));
  EXPECT_EQ(list.back().b, 32);
  EXPECT_EQ(xv5080GlobalEqWerk()->size().intValue(), 33);

  const SynthPath eqBlock{sp::eq};
  // Gains are stored as 0 to 30 and shown 15 lower, so 15 is the flat setting.
  for (const auto& [v, text] : std::vector<std::pair<int, std::string>>{{15, "0"}, {0, "-15"}, {30, "15"}}) {
    EXPECT_EQ(shown(parmAt(eqBlock, "3/lo/gain"), v), text);
    EXPECT_EQ(shown(parmAt(eqBlock, "3/hi/gain"), v), text);
  }
  EXPECT_EQ(parmAt(eqBlock, "0/lo/freq").span.options(), (OptionMap{{0, "200"}, {1, "400"}}));
  EXPECT_EQ(parmAt(eqBlock, "0/hi/freq").span.options(), (OptionMap{{0, "2000"}, {1, "4000"}, {2, "8000"}}));

  // Replaces the random source while this object lives; the fixed seed makes the 100 draws the
  // same on each run.
  ScopedRandomSource source(seeded(31));
  const auto& truss = *xv5080GlobalEqWerk()->truss();
  for (int draw = 0; draw < 100; ++draw) {
    const auto values = truss.randomize();
    for (const auto& [path, parm] : truss.parms) {
      // A path that randomize() left out turns into -1 and fails the range check below, as long as
      // the range starts at 0 or higher.
      const int x = values[path].value_or(-1);
      ASSERT_TRUE(x >= parm.span.range().lo && x <= parm.span.range().hi) << path.stringPath() << " = " << x;
    }
  }
}

TEST(XVGlobalCommon, TuningTempoChannelsAndSources) {
  const auto& truss = *Velkor::XV3080::globalCommonWerk()->truss();
  EXPECT_EQ(Velkor::XV3080::globalCommonParms().size(), 26u);
  // 26 values fill 30 bytes because tune takes four bytes and tempo two: 24 + 4 + 2.
  EXPECT_EQ(Velkor::XV3080::globalCommonWerk()->size().intValue(), 30);
  Bytes body(30, 0);
  truss.setValue(body, at("tune"), 1024);
  // Tune is spread over four bytes with four bits in each, highest first: 1024 is 0x0400, and 2024
  // is 0x07E8, giving 00 07 0E 08.
  EXPECT_EQ(Bytes(body.begin() + 1, body.begin() + 5), (Bytes{0x00, 0x04, 0x00, 0x00}));
  truss.setValue(body, at("tune"), 2024);
  EXPECT_EQ(Bytes(body.begin() + 1, body.begin() + 5), (Bytes{0x00, 0x07, 0x0E, 0x08}));
  EXPECT_EQ(truss.getValue(body, at("tune")), 2024);
  truss.setValue(body, at("tempo"), 120);
  // Tempo uses the same split over two bytes: 120 is 0x78, stored as 7 and 8.
  EXPECT_EQ(body[22], 0x07);
  EXPECT_EQ(body[23], 0x08);

  const SynthPath common{sp::common};
  struct Case {
    const char* path;
    int value;
    const char* text;
  };
  // Stored values rarely equal what is shown: channels are stored from 0 but shown from 1, with 16
  // meaning Off, and a key shift of 40 shows as 40 - 64 = -24.
  const Case cases[] = {
      {"tune", 1024, "0"},          {"tune", 2024, "1000"}, {"perf/channel", 16, "Off"}, {"perf/channel", 0, "1"},
      {"patch/channel", 0, "1"},    {"key/shift", 40, "-24"}, {"mode", 4, "GS"},        {"mix", 1, "Parallel"},
      {"clock/src", 1, "MIDI"},     {"ctrl/3/src", 97, "Aftertouch"},
  };
  for (const auto& c : cases) EXPECT_EQ(shown(parmAt(common, c.path), c.value), c.text) << c.path << " " << c.value;
  EXPECT_EQ(parmAt(common, "ctrl/3/src").b, 27);
  EXPECT_EQ(parmAt(common, "rcv/bank").b, 29);

  const OptionMap& sources = xvGlobalCtrlSourceOptions();
  // 97 entries although the highest key tested is 97, because the numbering starts at 0 and leaves
  // out 32. Look up names by key and not by position.
  EXPECT_EQ(sources.size(), 97u);
  EXPECT_FALSE(sources.contains(32));
  EXPECT_EQ(sources.at(31), "CC 31");
  EXPECT_EQ(sources.at(33), "CC 33");
  EXPECT_EQ(sources.at(96), "Bend");
  EXPECT_EQ(sources.at(97), "Aftertouch");

  const auto& part = parmAt({sp::part, sp::i(5)}, "scale/tune/0");
  EXPECT_EQ(shown(part, 64), "0");
  EXPECT_EQ(Velkor::XV3080::globalPartParms().size(), 12u);
}

TEST(XVGlobalPages, ModelPagesHoldTheirPanels) {
  EXPECT_EQ(childIds(xv2020GlobalController()), (std::vector<std::string>{"common"}));
  EXPECT_EQ(panel(child(xv2020GlobalController(), "common"), "scale").items.size(), 2u);
  EXPECT_EQ(panel(child(xv5050GlobalController(), "common"), "scale").items.size(), 2u);

  EXPECT_EQ(childIds(xv3080GlobalController()), (std::vector<std::string>{"common", "part"}));
  const auto& part16 = panel(child(xv3080GlobalController(), "part"), "switch");
  ASSERT_EQ(part16.items.size(), 1u);
  // get_if gives null for another item kind, so the assertion must come before the fields are
  // read.
  const auto* switcher16 = std::get_if<Item::Switcher>(&part16.items[0].items[0].kind);
  ASSERT_NE(switcher16, nullptr);
  EXPECT_EQ(switcher16->options.size(), 16u);
  EXPECT_EQ(switcher16->options.back(), "16");
  // Sixteen parts in 8 columns here and 32 in 16 columns further down: both switchers come out two
  // lines high.
  EXPECT_EQ(switcher16->cols, 8);
  EXPECT_EQ(switcher16->label, std::optional<std::string>("Part Scale"));

  EXPECT_EQ(childIds(xv5050GlobalController()), (std::vector<std::string>{"common", "eq"}));
  const auto& layout5050 = patchOf(xv5050GlobalController()).layout;
  ASSERT_EQ(layout5050.size(), 1u);
  // std::get throws if the constraint is not a grid, which fails the test at this point.
  const auto& grid = std::get<PatchControllerConstraint::Grid>(layout5050[0].kind);
  ASSERT_EQ(grid.rows.size(), 2u);
  EXPECT_EQ(grid.rows[0].height, 4);
  EXPECT_EQ(grid.rows[1].height, 2);

  EXPECT_EQ(childIds(xv5080GlobalController()), (std::vector<std::string>{"common", "eq", "part"}));
  const auto& layout5080 = patchOf(xv5080GlobalController()).layout;
  ASSERT_EQ(layout5080.size(), 4u);
  // The column is the fourth constraint, so adding or reordering constraints ahead of it breaks
  // this index.
  const auto& col = std::get<PatchControllerConstraint::Col>(layout5080[3].kind);
  EXPECT_EQ(col.items, (std::vector<LayoutKeyWeight>{{"common", 2}, {"eq", 2}, {"part", 3}}));
  const auto& part32 = panel(child(xv5080GlobalController(), "part"), "switch");
  const auto* switcher32 = std::get_if<Item::Switcher>(&part32.items[0].items[0].kind);
  ASSERT_NE(switcher32, nullptr);
  EXPECT_EQ(switcher32->options.size(), 32u);
  EXPECT_EQ(switcher32->cols, 16);
  // The equalizer page has no single Child builders, and childIds reports only those.
  EXPECT_EQ(childIds(child(xv5080GlobalController(), "eq")), std::vector<std::string>{});
}

TEST(XVGlobalPages, CommonVariants) {
  const auto& scalePage = xvGlobalCommonScaleController();
  EXPECT_EQ(patchOf(scalePage).color, 1);
  // The fixed prefix puts common in front of the page's paths, which is why the rows below say
  // "scale/tune" and not "common/scale/tune".
  EXPECT_EQ(std::get<PatchControllerPrefix::Fixed>(patchOf(scalePage).prefix->kind).path, SynthPath{sp::common});
  const auto& tune = panel(scalePage, "tune");
  ASSERT_EQ(tune.items.size(), 2u);
  EXPECT_EQ(tune.items[0].items.size(), 7u);
  EXPECT_EQ(tune.items[1].items.size(), 8u);
  EXPECT_EQ(row(tune.items[1])[0], "Ctrl 1@ctrl/0/src");
  EXPECT_EQ(row(panel(scalePage, "scaleSwitch").items[0]), (std::vector<std::string>{"Scale Tune@scale/tune"}));
  const auto& scale = panel(scalePage, "scale");
  ASSERT_EQ(scale.items.size(), 2u);
  // The twelve notes are split into two rows of six, C to F and F# to B, with the note number as
  // last path element.
  EXPECT_EQ(row(scale.items[0]), (std::vector<std::string>{"C@scale/tune/0", "C#@scale/tune/1", "D@scale/tune/2", "D#@scale/tune/3",
                                                           "E@scale/tune/4", "F@scale/tune/5"}));
  EXPECT_EQ(row(scale.items[1]).front(), "F#@scale/tune/6");
  EXPECT_EQ(row(scale.items[1]).back(), "B@scale/tune/11");
  EXPECT_EQ(gridRows(scalePage), (std::vector<std::vector<LayoutKeyWeight>>{{{"tune", 1}}, {{"scaleSwitch", 1}, {"scale", 6}}}));

  const auto& modePage = xvGlobalCommonModeController();
  // This variant is a single bare grid of two rows with ten items, so it needs no panels and its
  // layout stays empty.
  ASSERT_EQ(patchOf(modePage).builders.size(), 1u);
  const auto* modeGrid = patchOf(modePage).builders[0].get<Builder::Grid>();
  ASSERT_NE(modeGrid, nullptr);
  ASSERT_EQ(modeGrid->items.size(), 2u);
  EXPECT_EQ(modeGrid->items[0].items.size(), 10u);
  EXPECT_EQ(modeGrid->items[1].items.size(), 10u);
  EXPECT_EQ(row(modeGrid->items[0]).front(), "Mode@mode");
  EXPECT_EQ(row(modeGrid->items[1]).back(), "Tempo@tempo");
  EXPECT_TRUE(patchOf(modePage).layout.empty());
}

TEST(XVGlobalPages, EqAndBandPages) {
  const auto four = xvGlobalEQController(4);
  // "space" sits below "switch" with the same weight of 1, so the bands line up in both rows: 1 +
  // 4 + 4 on each.
  EXPECT_EQ(gridRows(four), (std::vector<std::vector<LayoutKeyWeight>>{{{"switch", 1}, {"eq0", 4}, {"eq1", 4}},
                                                                       {{"space", 1}, {"eq2", 4}, {"eq3", 4}}}));
  const auto eight = xvGlobalEQController(8);
  EXPECT_EQ(gridRows(eight),
            (std::vector<std::vector<LayoutKeyWeight>>{{{"switch", 1}, {"eq0", 4}, {"eq1", 4}, {"eq2", 4}, {"eq3", 4}},
                                                       {{"space", 1}, {"eq4", 4}, {"eq5", 4}, {"eq6", 4}, {"eq7", 4}}}));
  const Builder::Children* bands = nullptr;
  for (const auto& b : patchOf(eight).builders) {
    // Keeps the last match; the page is held in the local above because this pointer and the band
    // references below point into it.
    if (const auto* c = b.get<Builder::Children>()) bands = c;
  }
  ASSERT_NE(bands, nullptr);
  EXPECT_EQ(bands->count, 8);
  // Child ids must equal the keys in the layout rows above, so the last of eight bands is "eq7".
  EXPECT_EQ(bands->childId(7), "eq7");
  EXPECT_EQ(row(panel(eight, "switch").items[0]), (std::vector<std::string>{"EQ On@on"}));
  ASSERT_EQ(patchOf(eight).effects.size(), 1u);

  // The band page: under eq/b, its first control relabelled per band.
  const auto& band = *bands->child;
  const auto& bandPage = patchOf(band);
  // An index prefix with an empty path adds only the band number, so one page description serves
  // every band and its rows start at "lo/freq".
  EXPECT_EQ(std::get<PatchControllerPrefix::Index>(bandPage.prefix->kind).path, SynthPath{});
  const auto* grid = bandPage.builders[0].get<Builder::Grid>();
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(row(grid->items[0]), (std::vector<std::string>{"Lo Freq@lo/freq", "Lo Gain@lo/gain", "Hi Freq@hi/freq", "Hi Gain@hi/gain"}));
  ASSERT_FALSE(bandPage.effects.empty());
}

}  // namespace XVGlobalTests
