/*
 * Checks how JV1080 rhythm data is laid out, edited and sent, going from one 58-byte note block to
 * a set of a common block plus 64 notes, and on to a bank of two sets. Seeded bodies are written
 * to sysex, split into messages to check their addresses and sizes, then parsed back and compared
 * with the originals. Further tests compare single edits and fetch requests byte for byte. The
 * last one takes the initial files from the resources and requires them to parse within the
 * parameter ranges and to be written back unchanged.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "Fixtures/FakeEditor.h"
#include "Fixtures/SeededRandom.h"
#include "Fixtures/VelkorPrinters.h"
#include "Fixtures/VelkorWerkFixtures.h"
#include "Velkor/JV1080/JV1080.h"
#include "Velkor/Rsrc.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Midi/SysexParser.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/Random.h"

// Names of this file stay its own where test files are compiled together.
namespace JV1080RhythmTests {

using namespace zv;
using namespace Velkor::JV1080;
using zv::testing::FakeEditor;
using zv::testing::velkorSeededBytes;

namespace {

SynthPath at(const char* text) { return SynthPath::parsePath(text); }

// Throws on an unknown path, so a misspelt or removed parameter fails with its name in the
// message. The reference points into the shared parameter list.
const Parm& noteParm(const char* path) {
  for (const auto& p : jv1080RhythmNoteParms()) {
    if (p.path == at(path)) return p;
  }
  throw std::runtime_error(std::string("no note parameter ") + path);
}

using zv::testing::seeded;

// Gives each block its own seed by counting up, so a set started with 21 uses 21 to 85 for its 65
// blocks, and blocks that trade places can be told apart. The name goes in last because the fill
// would otherwise overwrite it.
MultiBody seededSet(std::uint32_t seed, const std::string& name) {
  const auto& werk = *jv1080RhythmWerk();
  MultiBody body;
  for (const auto& entry : werk.map()) body[entry.path] = velkorSeededBytes(static_cast<std::size_t>(entry.werk.size().intValue()), seed++);
  werk.dict().at({sp::common}).werk.truss()->setName(body[{sp::common}], {}, name);
  return body;
}

// Puts the messages back to back, the form in which a sysex file holds them.
Bytes joined(const std::vector<MidiMessage>& messages) {
  Bytes out;
  for (const auto& m : messages) {
    const Bytes b = m.bytes();
    out.insert(out.end(), b.begin(), b.end());
  }
  return out;
}

}  // namespace

// Builds a map from byte offset to parameter. An offset that is already taken makes emplace report
// false, which exposes an overlap.
TEST(JV1080RhythmNote, FiftySevenParametersCoverEachByteOnce) {
  const auto& parms = jv1080RhythmNoteParms();
  ASSERT_EQ(parms.size(), 57u);
  std::map<int, std::string> owner;
  for (const auto& p : parms) {
    ASSERT_TRUE(p.b) << p.path.stringPath();
    std::vector<int> bytes{*p.b};
    // The wave number is the one parameter that takes two bytes, so 57 parameters fill 58 bytes.
    if (p.path == at("wave/number")) bytes.push_back(*p.b + 1);
    for (int b : bytes) {
      EXPECT_TRUE(owner.emplace(b, p.path.stringPath()).second) << "byte " << b << " twice: " << p.path.stringPath();
    }
  }
  // Together these lines rule out gaps: 58 different offsets with 0 as the lowest and 0x39 = 57 as
  // the highest leave no byte without an owner.
  ASSERT_EQ(owner.size(), 58u);
  EXPECT_EQ(owner.begin()->first, 0);
  EXPECT_EQ(owner.rbegin()->first, 0x39);
  EXPECT_EQ(owner.at(0x04), at("wave/number").stringPath());

  // The envelope blocks land where the instrument keeps them.
  const std::pair<const char*, int> placed[] = {
      {"pitch/env/depth", 0x0F},      {"pitch/env/velo/time", 0x11}, {"pitch/env/time/0", 0x12}, {"pitch/env/level/3", 0x19},
      {"filter/type", 0x1A},          {"filter/env/depth", 0x1E},    {"filter/env/level/3", 0x28}, {"tone/level", 0x29},
      {"amp/env/velo/sens", 0x2A},    {"amp/env/level/0", 0x30},     {"amp/env/level/2", 0x32},   {"pan", 0x33},
      {"alt/pan", 0x35},              {"reverb", 0x39},
  };
  for (const auto& [path, b] : placed) EXPECT_EQ(noteParm(path).b, b) << path;
  EXPECT_EQ(owner.count(0x33), 1u);
  // The amp levels start at 0x30, so a fourth one would fall on 0x33, the byte that belongs to
  // pan.
  for (const auto& p : parms) EXPECT_NE(p.path, at("amp/env/level/3"));
}

// Stored numbers are often positions in a list rather than amounts, so these checks pin the text
// at the places where the two part ways.
TEST(JV1080RhythmNote, ValueTexts) {
  const auto& pitch = noteParm("random/pitch").span.options();
  ASSERT_EQ(pitch.size(), 31u);
  EXPECT_EQ(pitch.at(0), "0");
  EXPECT_EQ(pitch.at(10), "10");
  // Up to here number and text agree; from 11 on they don't: 11 reads "20" and 30 reads "1200".
  EXPECT_EQ(pitch.at(11), "20");
  EXPECT_EQ(pitch.at(30), "1200");

  for (const char* path : {"pitch/env/velo/time", "filter/env/velo/time", "amp/env/velo/time"}) {
    const auto& texts = noteParm(path).span.options();
    ASSERT_EQ(texts.size(), 15u) << path;
    // Fifteen steps put zero in the middle, at 7, with -100 and 100 at the ends.
    EXPECT_EQ(texts.at(0), "-100");
    EXPECT_EQ(texts.at(7), "0");
    EXPECT_EQ(texts.at(14), "100");
  }
  EXPECT_EQ(noteParm("pan/ctrl").span.options(), (std::map<int, std::string>{{0, "Off"}, {1, "Continuous"}, {2, "Key-On"}}));
  EXPECT_EQ(noteParm("out/assign").span.options().at(3), "Output 2");

  // Ranges and the values shown for them.
  struct Shown {
    const char* path;
    int lo, hi, dispOff;
  };
  // The offset leads from the stored value to the shown one. With -50, the 0 to 100 of fine reads
  // as -50 to 50. With -64, pan reads -64 to 63, while alt/pan starts at 1 and so reads -63 to 63.
  const Shown shown[] = {
      {"fine", 0, 100, -50},           {"pitch/env/depth", 0, 24, -12}, {"pitch/env/level/2", 0, 126, -63},
      {"filter/env/depth", 0, 126, -63}, {"filter/env/level/2", 0, 127, 0}, {"pan", 0, 127, -64},
      {"alt/pan", 1, 127, -64},        {"random/pan", 0, 63, 0},        {"mute/group", 0, 31, 0},
      {"bend/range", 0, 12, 0},        {"wave/number", 0, 254, 0},      {"reson/velo/sens", 0, 125, 0},
  };
  for (const auto& s : shown) {
    const auto& span = noteParm(s.path).span;
    EXPECT_EQ(span.range().lo, s.lo) << s.path;
    EXPECT_EQ(span.range().hi, s.hi) << s.path;
    EXPECT_EQ(span.dispOff(), s.dispOff) << s.path;
  }
}

// A sysex data byte carries 7 bits, so values up to 254 don't fit in one and are split into two
// halves of four bits, the high half first.
TEST(JV1080RhythmNote, WaveNumberTakesTwoNibbles) {
  const auto& truss = *jv1080RhythmNoteWerk()->truss();
  Bytes body = truss.blankBody();
  ASSERT_EQ(body.size(), 58u);
  // 200 is 0xC8, stored as 0x0C and 0x08, and 12 * 16 + 8 gives 200 again. The body is reused, so
  // the final 0 also proves that the old nibbles of 254 are cleared. Bytes 2 and 5 are the
  // neighbours and must stay untouched.
  for (const auto& [value, hi, lo] : {std::tuple{200, 0x0C, 0x08}, std::tuple{254, 0x0F, 0x0E}, std::tuple{0, 0, 0}}) {
    truss.setValue(body, {sp::wave, sp::number}, value);
    EXPECT_EQ(body[3], hi) << value;
    EXPECT_EQ(body[4], lo) << value;
    EXPECT_EQ(body[2], 0) << value;
    EXPECT_EQ(body[5], 0) << value;
    EXPECT_EQ(truss.getValue(body, {sp::wave, sp::number}), value);
  }
}

TEST(JV1080RhythmNote, Randomize) {
  // A fixed seed makes the 100 draws repeatable, so a failure can be reproduced.
  ScopedRandomSource source(seeded(5));
  const auto& truss = *jv1080RhythmNoteWerk()->truss();
  std::set<int> ids;
  for (int draw = 0; draw < 100; ++draw) {
    const auto values = truss.randomize();
    // Most of a note is random, but these values are pinned on each draw, whatever the random
    // source delivers.
    ASSERT_EQ(values[at("on")], 1);
    ASSERT_EQ(values[at("wave/group")], 0);
    ASSERT_EQ(values[at("tone/level")], 127);
    ASSERT_EQ(values[at("pan")], 64);
    ASSERT_EQ(values[at("out/assign")], 0);
    ASSERT_EQ(values[at("out/level")], 127);
    ASSERT_EQ(values[at("random/pitch")], 0);
    // A missing id turns into -1, which would then spoil the comparison of the collected ids after
    // the loop.
    const int id = values[at("wave/group/id")].value_or(-1);
    ids.insert(id);
    // The wave is one of the drawn group's.
    const int number = values[at("wave/number")].value_or(-1);
    ASSERT_TRUE(jv1080WaveOptions(0, id).count(number)) << "group id " << id << " wave " << number;
  }
  // Both internal groups have to turn up within the 100 draws, and no other id may.
  EXPECT_EQ(ids, (std::set<int>{1, 2}));
}

// The set is a common block of 12 bytes at offset 0, followed by the notes, each 0x100 after the
// one before.
TEST(JV1080Rhythm, CommonThenSixtyFourNotes) {
  const auto& werk = *jv1080RhythmWerk();
  ASSERT_EQ(werk.map().size(), 65u);
  EXPECT_EQ(werk.map()[0].path, SynthPath{sp::common});
  EXPECT_EQ(werk.map()[0].address, VelkorAddress(0));
  EXPECT_EQ(werk.map()[0].werk.size(), VelkorAddress(0x0C));
  for (int n = 0; n < 64; ++n) {
    const auto& entry = werk.map()[static_cast<std::size_t>(n + 1)];
    EXPECT_EQ(entry.path, (SynthPath{sp::note, sp::i(n)}));
    // Note 0 lies at 0x2300 and note 63 at 0x2300 + 0x3F00 = 0x6200. The third byte therefore runs
    // from 0x23 = 35 to 0x62 = 98 and stays below 0x80, as sysex data must.
    EXPECT_EQ(entry.address, VelkorAddress(0x2300 + 0x100 * n));
    EXPECT_EQ(entry.werk.size(), VelkorAddress(0x3A));
    // The third byte of a note's address is its key.
    EXPECT_EQ((werk.start() + entry.address).sysexBytes(4)[2], 35 + n);
  }
  EXPECT_EQ(jv1080RhythmNoteEntry(63).address, VelkorAddress(0x6200));
  EXPECT_EQ(werk.start(), VelkorAddress(0x02090000));
  // The size reaches from the start to the end of the last note: 0x6200 + 0x3A. It is an address
  // span with holes in it, not a count of bytes.
  EXPECT_EQ(werk.size(), VelkorAddress(0x623A));
  // Each of the 65 messages adds 11 bytes to its data: 12 + 64 * 58 + 65 * 11 = 4439.
  EXPECT_EQ(werk.truss()->fileDataCount(), 4439);
  // The common block holds nothing but the name, so its parameter list is empty.
  EXPECT_TRUE(jv1080RhythmCommonWerk()->truss()->parms.empty());
}

TEST(JV1080Rhythm, WritesEachBlockAtItsAddressAndParsesBack) {
  const auto& werk = *jv1080RhythmWerk();
  const MultiBody body = seededSet(21, "Seeded Kit");
  const Bytes file = werk.truss()->fileData(body);
  ASSERT_EQ(file.size(), 4439u);
  const auto messages = SysexParser::midiMessages(file);
  ASSERT_EQ(messages.size(), 65u);
  EXPECT_EQ(jvFamilySysexWerk().address(messages[0].bytes()), VelkorAddress(0x02090000));
  // The 11 extra bytes are five of header, four of address, the checksum and the closing 0xF7.
  EXPECT_EQ(messages[0].bytes().size(), 12u + 11);
  EXPECT_EQ(jvFamilySysexWerk().address(messages[1].bytes()), VelkorAddress(0x02092300));
  EXPECT_EQ(jvFamilySysexWerk().address(messages[64].bytes()), VelkorAddress(0x02096200));
  EXPECT_EQ(messages[64].bytes().size(), 58u + 11);
  const MultiBody parsed = werk.truss()->bodyData(file);
  EXPECT_EQ(parsed, body);
  EXPECT_EQ(werk.truss()->getName(parsed, {}), "Seeded Kit");
}

// The name fills the whole common body, which is why the test can compare the entire body as text.
// Shorter names are padded to 12 characters and longer ones are cut.
TEST(JV1080Rhythm, NameIsTwelveCharactersPaddedWithSpaces) {
  const auto& common = *jv1080RhythmCommonWerk()->truss();
  Bytes body = common.blankBody();
  common.setName(body, {}, "Kit");
  EXPECT_EQ(std::string(body.begin(), body.end()), "Kit         ");
  common.setName(body, {}, "A rather long kit name");
  EXPECT_EQ(std::string(body.begin(), body.end()), "A rather lon");
}

// Uses a small editor with one rhythm set and one bank at their real addresses, so that the
// messages can be compared with literal bytes.
TEST(JV1080Rhythm, EditsAndFetches) {
  const auto editor = jvFamilySysexWerk().editorWerk("JV test", std::nullopt,
                                                     {{{sp::rhythm}, VelkorAddress(0x02090000), jv1080RhythmWerk()},
                                                      {{sp::bank}, VelkorAddress(0x10400000), jv1080RhythmBankWerk()}});
  const auto outs = editor.midiOuts();
  ASSERT_FALSE(outs.empty());
  const auto& out = outs[0].second;
  FakeEditor fake;
  const auto& werk = *jv1080RhythmWerk();
  MultiBody body = werk.truss()->core.initBodyData;
  const SynthPath note0{sp::note, sp::i(0)};
  // The body gets the same pan value as the change, so the two agree, as they would after an edit.
  werk.dict().at(note0).werk.truss()->setValue(body[note0], {sp::pan}, 64);
  SynthPathInts change;
  change.set(note0 + SynthPath{sp::pan}, 64);
  const auto command = midiCommand(out, PatchChange::paramsChange(change), SysexBodyData::multi(body), *werk.truss(), fake);
  ASSERT_TRUE(command);
  const auto* multi = std::get_if<RxMidi::Command::SendMulti>(&command->kind);
  ASSERT_TRUE(multi);
  ASSERT_EQ(multi->messages.size(), 1u);
  // One changed parameter sends one data byte, not the whole note. The address is 0x02090000 +
  // 0x2300 for note 0 + 0x33 for pan. Address and data add up to 161, which is 33 modulo 128, so
  // the checksum is 128 - 33 = 95 = 0x5F.
  EXPECT_EQ(multi->messages[0].first.bytes(), (Bytes{0xF0, 0x41, 0x10, 0x6A, 0x12, 0x02, 0x09, 0x23, 0x33, 0x40, 0x5F, 0xF7}));

  // A fetch carries 0x11 in place of 0x12 and a four-byte size in place of data. For the set that
  // size is 00 00 62 3A, and one request covers all 65 blocks.
  const auto whole = editor.singleFetchTransform({sp::rhythm});
  ASSERT_TRUE(whole);
  EXPECT_EQ(std::get<FetchTransform::Truss>(whole->kind).fn(0x10),
            (Bytes{0xF0, 0x41, 0x10, 0x6A, 0x11, 0x02, 0x09, 0x00, 0x00, 0x00, 0x00, 0x62, 0x3A, 0x59, 0xF7}));
  // The bank is also fetched with a single request, whose size has an extra 1 in its second byte
  // for the step to the second set.
  const auto bank = editor.singleFetchTransform({sp::bank});
  ASSERT_TRUE(bank);
  EXPECT_EQ(std::get<FetchTransform::Truss>(bank->kind).fn(0x10),
            (Bytes{0xF0, 0x41, 0x10, 0x6A, 0x11, 0x10, 0x40, 0x00, 0x00, 0x00, 0x01, 0x62, 0x3A, 0x13, 0xF7}));
}

// Sets lie 0x10000 apart, so the bank's size is one step plus one set, 0x10000 + 0x623A, and its
// file is twice 4439 bytes long.
TEST(JV1080RhythmBank, TwoSets) {
  const auto& bank = *jv1080RhythmBankWerk();
  const auto& truss = *bank.truss();
  EXPECT_EQ(bank.start(), VelkorAddress(0x10400000));
  EXPECT_EQ(bank.size(), VelkorAddress(0x1623A));
  EXPECT_EQ(truss.fileDataCount(), 8878);
  // address() gives an offset from the start of the bank, whereas location() takes a full address
  // and finds the set it falls in. 0x10412300 is 0x12300 past the start, hence set 1.
  EXPECT_EQ(bank.iso().address(1), VelkorAddress(0x10000));
  EXPECT_EQ(bank.iso().location(VelkorAddress(0x10412300)), 1);
  EXPECT_EQ(bank.iso().location(VelkorAddress(0x10400000)), 0);

  const MultiBankBody sets{seededSet(100, "Kit One"), seededSet(300, "Kit Two")};
  const Bytes file = truss.fileData(sets);
  ASSERT_EQ(file.size(), 8878u);
  const auto messages = SysexParser::midiMessages(file);
  ASSERT_EQ(messages.size(), 130u);
  // Each set has 65 messages, so 65 is the common block of the second set and 129 its last note.
  EXPECT_EQ(jvFamilySysexWerk().address(messages[65].bytes()), VelkorAddress(0x10410000));
  EXPECT_EQ(jvFamilySysexWerk().address(messages[129].bytes()), VelkorAddress(0x10416200));
  EXPECT_EQ(truss.bodyData(file), sets);
}

TEST(JV1080RhythmBank, AddressBelowTheBankBelongsToNoSet) {
  const auto& bank = *jv1080RhythmBankWerk();
  // The first address lies just below the bank. The other two have 0x00 and 0x01 as their second
  // byte, which would pass for sets 0 and 1 if the 0x40 of the bank's start were not taken into
  // account. A result of 2 or more means neither set.
  for (std::int64_t address : {0x103F2300, 0x10002300, 0x10012300}) {
    EXPECT_GE(bank.iso().location(VelkorAddress(address)), 2) << std::hex << address;
  }
  // A stray note message two below the bank's first set, among a whole bank: the sets stay
  // as they were sent.
  const MultiBankBody sets{seededSet(7, "Kit A"), seededSet(9, "Kit B")};
  // The stray set goes after the complete bank, so the file becomes longer than the bank's 8878
  // bytes and parsing has to cope with the surplus.
  Bytes file = bank.truss()->fileData(sets);
  const auto stray = jv1080RhythmWerk()->anySysexData(SysexBodyData::multi(seededSet(500, "Stray")), 16, VelkorAddress(0x103E0000));
  const Bytes strayBytes = joined(stray);
  file.insert(file.end(), strayBytes.begin(), strayBytes.end());
  EXPECT_EQ(bank.truss()->bodyData(file), sets);
}

namespace {

// An ASSERT leaves just this helper, not the calling test, which goes on with the next note. The
// where text tells the failures apart.
void expectInsideSpans(const Bytes& note, const std::string& where) {
  const auto& truss = *jv1080RhythmNoteWerk()->truss();
  for (const auto& p : jv1080RhythmNoteParms()) {
    const auto value = truss.getValue(note, p.path);
    ASSERT_TRUE(value) << where << " " << p.path.stringPath();
    const auto range = p.span.range();
    EXPECT_TRUE(*value >= range.lo && *value <= range.hi) << where << " " << p.path.stringPath() << " = " << *value;
    // Being within the range is not enough for a list of options, because the list may have gaps
    // between its lowest and highest value.
    if (p.span.isOptions()) {
      EXPECT_TRUE(p.span.options().count(*value)) << where << " " << p.path.stringPath();
    }
  }
}

// Covers the 64 notes and leaves out the common block, which has no parameters to check.
void expectInsideSpans(const MultiBody& set, const std::string& where) {
  for (int n = 0; n < 64; ++n) expectInsideSpans(set.at({sp::note, sp::i(n)}), where + " note " + std::to_string(n));
}

}  // namespace

// The three sections follow the same steps for note, set and bank. Size comes first, then parsing,
// the range check, and writing back. Comparing whole files covers headers, addresses and checksums
// too, not just the data.
TEST(JV1080RhythmInitialFiles, ParseInsideTheirSpansAndWriteBackTheSame) {
  // Returns its own copy of the resource and throws if the name isn't found, so a resource left
  // out of the build fails by name.
  const auto file = [](const char* name) {
    const auto bytes = Velkor::Rsrc::find(name, "syx");
    if (!bytes) throw std::runtime_error(std::string("no resource ") + name);
    return Bytes(bytes->begin(), bytes->end());
  };
  {
    const auto& truss = *jv1080RhythmNoteWerk()->truss();
    const Bytes data = file("jv1080-rhythm-note");
    ASSERT_EQ(static_cast<int>(data.size()), truss.fileDataCount());
    const Bytes body = truss.bodyData(data);
    expectInsideSpans(body, "note");
    EXPECT_EQ(truss.fileData(body), data);
    // The truss has to start new notes from this same file, so changing the resource changes the
    // initial body as well.
    EXPECT_EQ(truss.core.initBodyData, body);
    EXPECT_EQ(truss.getValue(body, {sp::on}), 1);
  }
  {
    const auto& truss = *jv1080RhythmWerk()->truss();
    const Bytes data = file("jv1080-rhythm");
    ASSERT_EQ(static_cast<int>(data.size()), truss.fileDataCount());
    const MultiBody set = truss.bodyData(data);
    expectInsideSpans(set, "set");
    EXPECT_EQ(truss.fileData(set), data);
    EXPECT_EQ(truss.core.initBodyData, set);
    EXPECT_EQ(truss.getName(set, {}), "Init Rhythm");
  }
  {
    const auto& truss = *jv1080RhythmBankWerk()->truss();
    const Bytes data = file("jv1080-rhythm-bank");
    ASSERT_EQ(static_cast<int>(data.size()), truss.fileDataCount());
    const MultiBankBody sets = truss.bodyData(data);
    ASSERT_EQ(sets.size(), 2u);
    // Range failures from both sets carry the same "bank" prefix, so the message gives the note
    // but not the set.
    for (const auto& set : sets) expectInsideSpans(set, "bank");
    EXPECT_EQ(truss.fileData(sets), data);
    EXPECT_EQ(truss.core.initBodyData, sets);
  }
}

}  // namespace JV1080RhythmTests
