/*
 * Checks the JD-990 system record, the settings record and the expansion card tables, then the
 * page that edits the system record. Values go by parameter path into a body, through fileData
 * into a framed message and back through bodyData; the settings record takes the same route as
 * JSON text. The bundled start records are read and compared with the truss's own initial bodies.
 * The page test ends by matching the paths of its controls against the parameter list, so a
 * parameter added to the list also needs a control there.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

#include "Fixtures/ParmText.h"
#include "Fixtures/SeededRandom.h"
#include "Fixtures/VelkorPrinters.h"
#include "Velkor/JD990/JD990.h"
#include "Velkor/Rsrc.h"
#include "ZVAPI/AddressMap/VelkorBoard.h"
#include "ZVAPI/AddressMap/VelkorSinglePatchTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorSysexTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Pages/PatchControllerConstraint.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/JSONPatchTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Vocabulary/Iso.h"
#include "ZVAPI/Vocabulary/Random.h"
#include "ZVAPI/Vocabulary/SynthPathTree.h"

// Names of this file stay its own where test files are compiled together.
namespace JD990SystemTests {

using namespace zv;
using namespace Velkor::JD990;
using zv::testing::seeded;

using zv::testing::pathText;
using zv::testing::shown;

namespace {

// Searches the list by its slash-joined path text. The result refers into the list that
// jd990SystemParms() returns, so that list has to outlive it. A mistyped path throws with its
// name, which gtest reports as a failure of the calling test.
const Parm& parmAt(const std::string& path) {
  for (const auto& p : jd990SystemParms()) {
    if (pathText(p) == path) return p;
  }
  throw std::runtime_error("no parameter " + path);
}

/// What a control shows for the stored value `v`.
const TextIso& isoAt(const std::string& path) {
  // get_if gives null when the span is of another kind, so the throw separates an existing
  // parameter with the wrong kind of span from an unknown path, for which parmAt throws first.
  const auto* s = std::get_if<ParmSpan::IsoS>(&parmAt(path).span.kind);
  if (!s) throw std::runtime_error("no text mapping at " + path);
  return s->iso;
}

// Both ends of a range count as inside. The ASSERT keeps a missing value from being dereferenced,
// but it leaves only this helper: the calling test goes on after it.
void expectInSpans(const SinglePatchTruss& truss, const Bytes& body) {
  for (const auto& p : jd990SystemParms()) {
    const auto v = truss.getValue(body, p.path);
    ASSERT_TRUE(v) << pathText(p);
    EXPECT_GE(*v, p.span.range().lo) << pathText(p);
    EXPECT_LE(*v, p.span.range().hi) << pathText(p);
  }
}

}  // namespace

// Proves full coverage without listing each offset: the offsets are distinct, there are 38 of
// them, and they run from 0 to 0x25.
TEST(JD990System, EveryByteOnceAndPreviewPairsLast) {
  const auto& parms = jd990SystemParms();
  ASSERT_EQ(parms.size(), 38u);
  std::set<int> bytes;
  for (const auto& p : parms) {
    ASSERT_TRUE(p.b) << pathText(p);
    // The second member of insert's result is false when the offset was already taken, so two
    // parameters on one byte fail here with the name of the later one.
    EXPECT_TRUE(bytes.insert(*p.b).second) << pathText(p);
    EXPECT_FALSE(p.label);
    EXPECT_FALSE(p.p);
  }
  // 0x25 is 37. Thirty-eight different whole numbers between 0 and 37 leave no gap, so every byte
  // of the record has exactly one owner.
  EXPECT_EQ(*bytes.begin(), 0);
  EXPECT_EQ(*bytes.rbegin(), 0x25);
  // Each note with its velocity, so the list runs out of byte order.
  const std::pair<const char*, int> tail[] = {{"preview/note/0", 0x1E}, {"preview/velo/0", 0x22}, {"preview/note/1", 0x1F},
                                              {"preview/velo/1", 0x23}, {"preview/note/2", 0x20}, {"preview/velo/2", 0x24},
                                              {"preview/note/3", 0x21}, {"preview/velo/3", 0x25}};
  // Compares entries 30 to 37, which the size check above keeps in range. For k = 1 that is entry
  // 31, a velocity at 0x22, standing between the notes at 0x1E and 0x1F.
  for (std::size_t k = 0; k < 8; ++k) {
    EXPECT_EQ(pathText(parms[30 + k]), tail[k].first);
    EXPECT_EQ(parms[30 + k].b, tail[k].second);
  }
  EXPECT_EQ(pathText(parms[29]), "preview/mode");
}

// Pairs stored numbers with shown texts. The three channel parameters agree on 0 to 15 being
// channels 1 to 16 but part ways above that: a stored 17 is "Off" for the patch channel and "Part
// 8" for the rhythm channel, while the control channel is already off at 16. They can't share one
// mapping.
TEST(JD990System, ShownValues) {
  const std::tuple<const char*, int, const char*> cases[] = {
      {"tune", 50, "0"},           {"tune", 0, "-50"},            {"contrast", 0, "1"},         {"contrast", 7, "8"},
      {"eq/lo", 0, "-5"},          {"eq/hi", 10, "5"},            {"mode", 1, "Performance"},   {"start/mode", 1, "Default"},
      {"patch/channel", 0, "1"},   {"patch/channel", 15, "16"},   {"patch/channel", 16, "Part"}, {"patch/channel", 17, "Off"},
      {"rhythm/channel", 16, "Patch"}, {"rhythm/channel", 17, "Part 8"}, {"rhythm/channel", 18, "Off"},
      {"rhythm/channel", 3, "4"},  {"ctrl/channel", 16, "Off"},   {"ctrl/channel", 0, "1"},
      {"preview/note/0", 0, "Off"}, {"preview/note/1", 1, "A0"},  {"preview/note/2", 3, "B0"},  {"preview/note/3", 4, "C1"},
      {"preview/note/0", 88, "C8"}, {"preview/mode", 1, "Chord"},
  };
  for (const auto& [path, v, text] : cases) EXPECT_EQ(shown(parmAt(path).span, v), text) << path << " " << v;
  // The same mappings read from text to number. "C1" gives 4 because 0 is taken by "Off" and the
  // notes count up in semitones from A0 at 1.
  EXPECT_EQ(isoAt("rhythm/channel").backward("Part 8"), 17);
  EXPECT_EQ(isoAt("preview/note/0").backward("C1"), 4);
  EXPECT_EQ(isoAt("patch/channel").backward("Off"), 17);
  // Ranges include both ends. A preview note may be 0, its "Off" value, whereas a preview velocity
  // starts at 1.
  const std::tuple<const char*, IntRange> ranges[] = {{"patch/channel", {0, 17}}, {"rhythm/channel", {0, 18}}, {"ctrl/channel", {0, 16}},
                                                      {"preview/note/2", {0, 88}}, {"preview/velo/2", {1, 127}}, {"eq/mid", {0, 10}},
                                                      {"rcv/foot", {0, 1}}};
  for (const auto& [path, range] : ranges) EXPECT_EQ(parmAt(path).span.range(), range) << path;
}

// Follows the record into its message and back. The 49 bytes are five of header, four of address,
// 38 of data, a checksum and the closing F7.
TEST(JD990System, RecordFramingAndRoundTrip) {
  const auto& werk = *jd990SystemWerk();
  const auto& truss = *werk.truss();
  EXPECT_EQ(truss.displayId(), "Global");
  EXPECT_EQ(werk.start(), VelkorAddress(0));
  EXPECT_EQ(werk.size().intValue(), 38);

  Bytes body = truss.blankBody();
  truss.setValue(body, {sp::tune}, 50);
  const Bytes file = truss.fileData(body);
  ASSERT_EQ(file.size(), 49u);
  EXPECT_EQ(Bytes(file.begin(), file.begin() + 9), (Bytes{0xF0, 0x41, 0x10, 0x57, 0x12, 0, 0, 0, 0}));
  // The valid size is that of the whole framed message, not of the 38-byte body; one byte short is
  // refused.
  EXPECT_TRUE(truss.isValidSize(49));
  EXPECT_FALSE(truss.isValidSize(48));
  EXPECT_EQ(truss.getValue(truss.bodyData(file), {sp::tune}), 50);

  // One parameter as its own data set.
  const Parm& tune = parmAt("tune");
  const auto messages = jd990SysexWerk().paramSetData(body, 16, werk.start(), tune);
  ASSERT_EQ(messages.size(), 1u);
  // The address ends in 01 because tune is the record's second byte, and 0x32 is the stored 50.
  // The checksum brings address and data to a multiple of 128: 1 + 50 = 51, and 128 - 51 = 77, or
  // 0x4D.
  EXPECT_EQ(messages[0].bytes(), (Bytes{0xF0, 0x41, 0x10, 0x57, 0x12, 0x00, 0x00, 0x00, 0x01, 0x32, 0x4D, 0xF7}));

  // A fixed seed makes the twenty draws the same on every run, so a failure can be repeated.
  ScopedRandomSource source(seeded(5));
  for (int draw = 0; draw < 20; ++draw) {
    // A new blank body for each draw keeps values of an earlier draw from standing in for ones
    // that randomize() leaves out.
    Bytes random = truss.blankBody();
    for (const auto& [path, value] : truss.randomize()) truss.setValue(random, path, value);
    expectInSpans(truss, random);
    EXPECT_EQ(truss.bodyData(truss.fileData(random)), random);
  }
}

// Ties the bundled record to the truss in both directions. Writing the decoded body again must
// give the same 49 bytes, so the file's header, address and checksum are covered as well as its
// data.
TEST(JD990System, InitialRecordFromOurGenerator) {
  const auto file = Velkor::Rsrc::find("jd990-system", "syx");
  ASSERT_TRUE(file);
  const Bytes bytes(file->begin(), file->end());
  ASSERT_EQ(bytes.size(), 49u);
  const auto& truss = *jd990SystemWerk()->truss();
  const Bytes body = truss.bodyData(bytes);
  expectInSpans(truss, body);
  EXPECT_EQ(truss.fileData(body), bytes);
  // These are stored numbers, not shown ones: tune 50 is shown as 0, and patch channel 0 is shown
  // as 1.
  const std::pair<const char*, int> values[] = {{"mode", 0}, {"tune", 50}, {"contrast", 3}, {"patch/channel", 0}, {"rhythm/channel", 0},
                                                {"ctrl/channel", 0}, {"eq/lo", 5}, {"eq/mid", 5}, {"eq/hi", 5}};
  for (const auto& [path, v] : values) EXPECT_EQ(truss.getValue(body, SynthPath::parsePath(path)), v) << path;
  EXPECT_EQ(truss.core.initBodyData, body);
}

// Unlike the system record, this one is kept as JSON text under path keys. The test covers its
// three parameters, the option lists behind two of them, and reading and writing the text.
TEST(JD990Settings, DeviceCardAndBoard) {
  const auto& truss = *jd990SettingsTruss();
  EXPECT_EQ(truss.displayId(), "Settings");
  const auto& parms = jd990SettingsParms();
  ASSERT_EQ(parms.size(), 3u);
  EXPECT_EQ(pathText(parms[0]), "deviceId");
  EXPECT_EQ(pathText(parms[1]), "pcm");
  EXPECT_EQ(pathText(parms[2]), "extra");
  for (int k = 0; k < 3; ++k) EXPECT_EQ(parms[k].b, k);
  // The shown device number is one above the stored one, so 16 to 31 appear as 17 to 32.
  EXPECT_EQ(parms[0].span.range(), (IntRange{16, 31}));
  EXPECT_EQ(shown(parms[0].span, 16), "17");
  EXPECT_EQ(shown(parms[0].span, 31), "32");

  const auto cards = parms[1].span.options();
  EXPECT_EQ(cards.size(), 8u);
  // Card keys start at 1 and there is no entry for 0, so code that looks up a card must expect a
  // number without a name.
  EXPECT_FALSE(cards.count(0));
  EXPECT_EQ(cards.at(1), "Drums (Standard)");
  EXPECT_EQ(cards.at(3), "Rock Drums");
  EXPECT_EQ(cards.at(8), "Accordion");
  const auto boards = parms[2].span.options();
  EXPECT_EQ(boards, SRJVBoard::boardNameOptions());
  // Board keys are not consecutive: 21 entries, yet one of them has the key 99. The size can't
  // serve as the highest key.
  EXPECT_EQ(boards.size(), 21u);
  EXPECT_EQ(boards.at(1), "Pop");
  EXPECT_EQ(boards.at(99), "Experience");

  for (const char* key : {"deviceId", "pcm", "extra"}) EXPECT_TRUE(truss.parm(SynthPath::parsePath(key))) << key;
  // The keys stand in alphabetical order, not in the order of the parameter list, and without
  // blanks. The comparison with the written text below holds only while the writer produces that
  // same form.
  const std::string text = R"({"deviceId":17,"extra":2,"pcm":3})";
  const JsonBody body = truss.bodyData(Bytes(text.begin(), text.end()));
  EXPECT_EQ(body, (JsonBody{{"deviceId", 17}, {"extra", 2}, {"pcm", 3}}));
  const Bytes written = JSONPatchTruss::write(body);
  EXPECT_EQ(std::string(written.begin(), written.end()), text);
  // Bytes that are not JSON, here a short sysex message, give an empty body instead of an
  // exception.
  EXPECT_TRUE(truss.bodyData(Bytes{0xF0, 0x41, 0x10, 0xF7}).empty());

  const auto file = Velkor::Rsrc::find("jd990-settings", "syx");
  ASSERT_TRUE(file);
  // The resource holds JSON although it is looked up as "syx". It sets the device alone; card and
  // board are absent from the body, which is not the same as being 0.
  EXPECT_EQ(std::string(file->begin(), file->end()), R"({"deviceId":16})");
  EXPECT_EQ(truss.core.initBodyData, (JsonBody{{"deviceId", 16}}));
}

// Two countings meet here: cards are keyed from 1, but the wave options within a card are keyed
// from 0 while their labels count from 1. Key 11 of card 7 therefore reads "12: CLEAN GTR1".
TEST(JD990Settings, CardWavesNumberedFromOne) {
  const auto& cards = SOJD80Card::cards();
  ASSERT_EQ(cards.size(), 8u);
  EXPECT_FALSE(cards.count(0));
  const std::tuple<int, std::size_t, const char*, const char*> rows[] = {
      {1, 54, "1: Fat Kick", "54: Chekere"}, {2, 56, "1: 808 K Shrt", "56: Tambourine"}, {3, 33, "1: Mondo Kick", "33: Tambourine"},
      {4, 7, "1: Strings 1", "7: Pizzicato3"}, {5, 14, "1: Tp Sect", "14: HarmonMut3"},   {6, 7, "1: Grand mf A", "7: Grand ff C"},
      {7, 14, "1: NYLON GTR1", "14: SYN GTR"}, {8, 31, "1: Musette 1A", "31: Bs/Bandne2"},
  };
  for (const auto& [number, count, first, last] : rows) {
    const auto& card = *cards.at(number);
    EXPECT_EQ(card.waves.size(), count) << number;
    EXPECT_EQ(card.waveOptions.size(), count) << number;
    EXPECT_EQ(card.waveOptions.at(0), first) << number;
    // The last key carries the label with the card's wave count, such as "54: Chekere" on card 1
    // with its 54 waves.
    EXPECT_EQ(card.waveOptions.rbegin()->second, last) << number;
  }
  EXPECT_EQ(cards.at(7)->waveOptions.at(11), "12: CLEAN GTR1");
}

// Compares the page with a table of its panels, in order, and then with the parameter list. Moving
// or renaming a control means changing the table too.
TEST(JD990SystemPage, PanelsRowsAndPaths) {
  using Builder = PatchControllerBuilder;
  using Control = PatchControllerControl;
  const PatchController& page = jd990SystemController();
  const auto* fields = page.patchFields();
  ASSERT_TRUE(fields);
  EXPECT_FALSE(fields->prefix);
  EXPECT_EQ(fields->color, 1);
  EXPECT_FALSE(fields->border);
  EXPECT_TRUE(fields->effects.empty());

  enum class K { knob, checkbox, switsch };
  // Each get() is null unless the control is of that kind. The throw covers other kinds, because a
  // gtest ASSERT can't be used in a function that returns a value.
  const auto kindOf = [](const Control& c) {
    if (c.get<Control::Knob>()) return K::knob;
    if (c.get<Control::Checkbox>()) return K::checkbox;
    if (c.get<Control::Switsch>()) return K::switsch;
    throw std::runtime_error("another kind of control");
  };
  struct Panel {
    std::string id;
    std::vector<std::tuple<K, std::string, std::string>> items;
  };
  const std::vector<Panel> panels{
      {"mode",
       {{K::switsch, "Mode", "mode"}, {K::knob, "Tune", "tune"}, {K::knob, "Contrast", "contrast"}, {K::switsch, "Text Style", "text/style"},
        {K::switsch, "Rhythm Out", "rhythm/out"}, {K::checkbox, "Patch Remain", "patch/remain"}, {K::switsch, "Start Mode", "start/mode"}}},
      {"channel", {{K::knob, "Patch Ch", "patch/channel"}, {K::knob, "Rhythm Ch", "rhythm/channel"}, {K::knob, "Ctrl Ch", "ctrl/channel"}}},
      {"eq", {{K::knob, "EQ Low", "eq/lo"}, {K::knob, "Mid", "eq/mid"}, {K::knob, "High", "eq/hi"}}},
      {"prev",
       {{K::switsch, "Preview", "preview/mode"}, {K::knob, "Note 1", "preview/note/0"}, {K::knob, "Note 2", "preview/note/1"},
        {K::knob, "Note 3", "preview/note/2"}, {K::knob, "Note 4", "preview/note/3"}, {K::knob, "Velo 1", "preview/velo/0"},
        {K::knob, "Velo 2", "preview/velo/1"}, {K::knob, "Velo 3", "preview/velo/2"}, {K::knob, "Velo 4", "preview/velo/3"}}},
      {"ctrl",
       {{K::checkbox, "Tone Ctrl 1", "tone/ctrl/src/0"}, {K::checkbox, "Tone Ctrl 2", "tone/ctrl/src/1"},
        {K::checkbox, "FX Ctrl 1", "fx/ctrl/src/0"}, {K::checkbox, "FX Ctrl 2", "fx/ctrl/src/1"}, {K::checkbox, "Chorus", "fx/chorus/on"},
        {K::checkbox, "Delay", "fx/delay/on"}, {K::checkbox, "Reverb", "fx/reverb/on"}, {K::checkbox, "FX A", "fx/0/on"}}},
      {"rx",
       {{K::checkbox, "Rx Pgm Ch", "rcv/pgmChange"}, {K::checkbox, "Rx Vol", "rcv/volume"}, {K::checkbox, "Rx Bend", "rcv/bend"},
        {K::checkbox, "Rx After", "rcv/aftertouch"}, {K::checkbox, "Rx Mod", "rcv/mod"}, {K::checkbox, "Rx Breath", "rcv/breath"},
        {K::checkbox, "Rx Expr", "rcv/expression"}, {K::checkbox, "Rx Foot", "rcv/foot"}}},
  };

  ASSERT_EQ(fields->builders.size(), panels.size());
  std::set<SynthPath> itemPaths;
  for (std::size_t k = 0; k < panels.size(); ++k) {
    // Adds the panel's id to failures inside the loop, whose own messages give at most a control's
    // label.
    SCOPED_TRACE(panels[k].id);
    const auto* panel = fields->builders[k].get<Builder::Panel>();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->id, panels[k].id);
    EXPECT_TRUE(panel->prefix.empty());
    EXPECT_FALSE(panel->color);
    EXPECT_FALSE(panel->clearBG);
    ASSERT_EQ(panel->items.size(), 1u);
    const auto& row = panel->items[0].items;
    ASSERT_EQ(row.size(), panels[k].items.size());
    for (std::size_t j = 0; j < row.size(); ++j) {
      const auto* basic = std::get_if<PatchControllerPanelItem::Basic>(&row[j].kind);
      ASSERT_TRUE(basic);
      const auto& [kind, label, path] = panels[k].items[j];
      EXPECT_EQ(kindOf(basic->control), kind) << label;
      EXPECT_EQ(basic->label, label);
      ASSERT_TRUE(basic->path);
      // stringPath() puts one character ahead of the first path element; dropping it leaves the
      // form used in the table, such as "eq/lo".
      EXPECT_EQ(basic->path->stringPath().substr(1), path);
      EXPECT_FALSE(basic->id);
      EXPECT_FALSE(basic->width);
      itemPaths.insert(*basic->path);
    }
  }
  std::set<SynthPath> parmPaths;
  for (const auto& p : jd990SystemParms()) parmPaths.insert(p.path);
  // Equality works both ways: no parameter lacks a control, and no control points at a path
  // outside the list. Sets drop duplicates, so this alone would not notice a path used twice.
  EXPECT_EQ(itemPaths, parmPaths);

  ASSERT_EQ(fields->layout.size(), 1u);
  const auto* grid = fields->layout[0].get<PatchControllerConstraint::Grid>();
  ASSERT_TRUE(grid);
  // Six panels fill five rows, since channel and eq stand side by side with equal weights.
  const std::vector<std::vector<LayoutKeyWeight>> rows{
      {{"mode", 1.0}}, {{"channel", 3.0}, {"eq", 3.0}}, {{"prev", 1.0}}, {{"ctrl", 1.0}}, {{"rx", 1.0}}};
  ASSERT_EQ(grid->rows.size(), rows.size());
  for (std::size_t r = 0; r < rows.size(); ++r) EXPECT_EQ(grid->rows[r].row, rows[r]) << r;
}

}  // namespace JD990SystemTests
