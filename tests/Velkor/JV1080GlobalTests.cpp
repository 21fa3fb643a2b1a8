/*
 * Checks the global settings block of five models as a parameter list, as a byte layout and as
 * MIDI messages. byteOwners() assigns bytes to parameters and throws on an overlap; its size
 * together with its last key then shows that a block has no holes. Longer lists must begin with
 * the shorter ones, which the tests confirm by reading the same bytes through two trusses. Single
 * edits are traced to the exact message they send. The last two tests loop over models() and take
 * bodies to file form and back, first with random values and then with the stored initial files.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <tuple>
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
#include "ZVAPI/Vocabulary/Random.h"

// Names of this file stay its own where test files are compiled together.
namespace JV1080GlobalTests {

using namespace zv;
using namespace Velkor::JV1080;
using zv::testing::FakeEditor;

namespace {

SynthPath at(const char* text) { return SynthPath::parsePath(text); }

/// The last parameter on a path, as a truss keeps it.
const Parm& parmAt(const Parms& parms, const char* path) {
  // The search runs on after a match, so a later entry on the same path replaces an earlier one.
  // The result points into the list passed in and must not outlive it.
  const Parm* found = nullptr;
  for (const auto& p : parms) {
    if (p.path == at(path)) found = &p;
  }
  if (!found) throw std::runtime_error(std::string("no parameter ") + path);
  return *found;
}

/// Byte offset to the path that owns it, two bytes for each two-nibble value.
std::map<int, SynthPath> byteOwners(const Parms& parms) {
  std::map<int, SynthPath> owner;
  for (const auto& p : parms) {
    if (!p.b) throw std::runtime_error("no offset: " + p.path.stringPath());
    // A packed value takes its offset and the byte after it; other values take one byte. The patch
    // number at 0x04 therefore owns 0x04 and 0x05.
    for (int k = 0; k < (p.packIso ? 2 : 1); ++k) {
      // emplace() refuses a key that is already present, which turns two parameters on one byte
      // into an error that names the second.
      if (!owner.emplace(*p.b + k, p.path).second) throw std::runtime_error("byte twice: " + p.path.stringPath());
    }
  }
  return owner;
}

std::string shown(const Parms& parms, const char* path, int value) {
  const auto& span = parmAt(parms, path).span;
  // A value without a text makes at() throw, so the test fails instead of showing a made-up
  // number. For plain ranges the offset is added: with an offset of 1, a stored 15 reads 16.
  if (span.isOptions()) return span.options().at(value);
  return std::to_string(value + span.dispOff());
}

using zv::testing::seeded;

// The name is also the key under which the initial file is looked up. A file is 11 bytes longer
// than its body: nine bytes up to the end of the address, one for the checksum and one for the
// closing 0xF7, so 40 becomes 51.
struct Model {
  const char* name;
  const SingleWerkRef* werk;
  const Parms* parms;
  int size, fileSize;
};

// Made on first use rather than while the program loads, where every test of the executable
// would wait for these descriptions.
std::span<const Model> models() {
  // Keeps the addresses of the werks and lists, so the accessors must return references to objects
  // that outlive the table.
  static const Model table[] = {
      {"jv1080-global", &jv1080GlobalWerk(), &jv1080GlobalParms(), 40, 51},
      {"xp50-global", &xp50GlobalWerk(), &xp50GlobalParms(), 82, 93},
      {"xp80-global", &xp80GlobalWerk(), &xp80GlobalParms(), 96, 107},
      {"jv2080-global", &jv2080GlobalWerk(), &jv2080GlobalParms(), 98, 109},
      {"jv1010-global", &jv1010GlobalWerk(), &jv1010GlobalParms(), 102, 113},
  };
  return table;
}

// A failed ASSERT leaves this helper but not the calling test, so the caller goes on with its own
// checks.
void expectInsideSpans(const SinglePatchTruss& truss, const Bytes& body, const std::string& where) {
  for (const auto& [path, p] : truss.parms) {
    const auto value = truss.getValue(body, path);
    ASSERT_TRUE(value) << where << " " << path.stringPath();
    const auto range = p.span.range();
    EXPECT_TRUE(*value >= range.lo && *value <= range.hi) << where << " " << path.stringPath() << " = " << *value;
    // Lying between the lowest and highest key is not enough for an option list, which may have
    // holes; the value needs an entry of its own.
    if (p.span.isOptions()) {
      EXPECT_TRUE(p.span.options().count(*value)) << where << " " << path.stringPath() << " = " << *value;
    }
  }
}

}  // namespace

TEST(JV1080Global, ThirtyNineParametersOverFortyBytes) {
  const auto& parms = jv1080GlobalParms();
  ASSERT_EQ(parms.size(), 39u);
  const auto owner = byteOwners(parms);
  // With 40 owned bytes, the first at 0 and the last at 0x27 = 39, there is no hole. Thirty-nine
  // parameters fill 40 bytes because the patch number takes two.
  ASSERT_EQ(owner.size(), 40u);
  EXPECT_EQ(owner.begin()->first, 0);
  EXPECT_EQ(owner.rbegin()->first, 0x27);
  EXPECT_EQ(owner.at(0x04), at("patch/number"));
  EXPECT_EQ(owner.at(0x05), at("patch/number"));
  const std::pair<const char*, int> placed[] = {{"clock", 0x0C},          {"ctrl/1", 0x13},         {"rcv/pgmChange", 0x14},
                                                {"rcv/aftertouch", 0x1B}, {"ctrl/channel", 0x1C},   {"rhythm/edit", 0x1E},
                                                {"preview/key/0", 0x20},  {"preview/velo/3", 0x27}};
  for (const auto& [path, b] : placed) EXPECT_EQ(owner.at(b), at(path)) << path;

  // The system controllers: "CC 0" ... "CC 95", then the bender and aftertouch.
  for (const char* path : {"ctrl/0", "ctrl/1"}) {
    const auto texts = parmAt(parms, path).span.options();
    // Has to hold before the loop below, which reads the keys up to 97 with at().
    ASSERT_EQ(texts.size(), 98u) << path;
    for (int n = 0; n < 96; ++n) EXPECT_EQ(texts.at(n), "CC " + std::to_string(n)) << path;
    EXPECT_EQ(texts.at(96), "Bender") << path;
    EXPECT_EQ(texts.at(97), "Aftertouch") << path;
  }
  for (const char* path : {"tap", "hold", "peak"}) {
    EXPECT_EQ(parmAt(parms, path).span.options(),
              (std::map<int, std::string>{{0, "Off"}, {1, "Hold-1"}, {2, "Sustain"}, {3, "Soft"}, {4, "Hold-2"}}))
        << path;
  }

  // Sixteen channels are stored as 0 to 15 and shown from 1, and one more value, 16, means off: 17
  // options in total.
  EXPECT_EQ(shown(parms, "ctrl/channel", 16), "Off");
  EXPECT_EQ(shown(parms, "ctrl/channel", 0), "1");
  EXPECT_EQ(parmAt(parms, "ctrl/channel").span.options().size(), 17u);
  EXPECT_EQ(shown(parms, "patch/channel", 0), "1");
  EXPECT_EQ(shown(parms, "patch/channel", 15), "16");
  EXPECT_EQ(shown(parms, "aftertouch", 2), "Ch & Poly");
  // 254 is 0xFE, which still fits the two four-bit halves in which the number is stored.
  EXPECT_EQ(parmAt(parms, "patch/number").span.range().hi, 254);
}

TEST(JV1080Global, OneMessageSentAndFetchedWhole) {
  const auto& werk = *jv1080GlobalWerk();
  const auto& truss = *werk.truss();
  EXPECT_EQ(werk.start(), VelkorAddress(0));
  EXPECT_EQ(werk.size(), VelkorAddress(0x28));
  EXPECT_EQ(truss.fileDataCount(), 51);
  const Bytes file = truss.fileData(truss.core.initBodyData);
  const auto messages = SysexParser::midiMessages(file);
  // The whole block travels as one message, so the file holds exactly one.
  ASSERT_EQ(messages.size(), 1u);
  const Bytes row = messages[0].bytes();
  EXPECT_EQ(row.size(), 51u);
  // The first nine bytes are the framing, the device byte 0x10 and the four address bytes; data
  // starts at index 9.
  EXPECT_EQ(Bytes(row.begin(), row.begin() + 9), (Bytes{0xF0, 0x41, 0x10, 0x6A, 0x12, 0, 0, 0, 0}));

  // An editor with a single entry is enough to get the fetch and output transforms for this block.
  const auto editor = jvFamilySysexWerk().editorWerk("JV test", std::nullopt, {{{sp::global}, VelkorAddress(0), jv1080GlobalWerk()}});
  const auto fetch = editor.singleFetchTransform({sp::global});
  ASSERT_TRUE(fetch);
  // The argument is the device byte of the request. The size 0x28 is the one nonzero byte in the
  // checksum: 128 - 40 = 88 = 0x58.
  EXPECT_EQ(std::get<FetchTransform::Truss>(fetch->kind).fn(0x10),
            (Bytes{0xF0, 0x41, 0x10, 0x6A, 0x11, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x28, 0x58, 0xF7}));

  Bytes body = truss.core.initBodyData;
  truss.setValue(body, at("patch/number"), 254);
  // 254 is split into its halves, the high one first: 0x0F at offset 4 and 0x0E at offset 5.
  EXPECT_EQ(body[0x04], 0x0F);
  EXPECT_EQ(body[0x05], 0x0E);
  SynthPathInts change;
  change.set(at("patch/number"), 254);
  const auto outs = editor.midiOuts();
  ASSERT_EQ(outs.size(), 1u);
  FakeEditor fake;
  const auto command = midiCommand(outs[0].second, PatchChange::paramsChange(change), SysexBodyData::single(body), truss, fake);
  ASSERT_TRUE(command);
  const auto* multi = std::get_if<RxMidi::Command::SendMulti>(&command->kind);
  ASSERT_TRUE(multi);
  ASSERT_EQ(multi->messages.size(), 1u);
  // One edit of a two-byte value gives one message with both halves, starting at the parameter's
  // offset 4. The checksum follows from 4 + 15 + 14 = 33 and 128 - 33 = 95 = 0x5F.
  EXPECT_EQ(multi->messages[0].first.bytes(), (Bytes{0xF0, 0x41, 0x10, 0x6A, 0x12, 0x00, 0x00, 0x00, 0x04, 0x0F, 0x0E, 0x5F, 0xF7}));
}

TEST(XPGlobalLists, EachAppendsToTheOneBefore) {
  const auto& xp50 = xp50GlobalParms();
  const auto& xp80 = xp80GlobalParms();
  // One two-byte value in each list explains why 81 parameters own 82 bytes and 95 parameters own
  // 96.
  ASSERT_EQ(xp50.size(), 39u + 42);
  ASSERT_EQ(xp80.size(), 39u + 42 + 14);
  const auto owners50 = byteOwners(xp50);
  const auto owners80 = byteOwners(xp80);
  ASSERT_EQ(owners50.size(), 82u);
  ASSERT_EQ(owners50.rbegin()->first, 81);
  ASSERT_EQ(owners80.size(), 96u);
  ASSERT_EQ(owners80.rbegin()->first, 95);
  // Indexes both lists in step, relying on the size check above. New parameters may be appended
  // but not inserted, or the offsets of those that follow would no longer agree.
  for (std::size_t k = 0; k < jv1080GlobalParms().size(); ++k) EXPECT_EQ(xp50[k].path, jv1080GlobalParms()[k].path) << k;
  // Bytes 0-81 of an XP-80 block read as an XP-50 block.
  for (const auto& [b, path] : owners50) EXPECT_EQ(owners80.at(b), path) << b;

  // Byte 81 is the last one of the shorter block, and 82 is the first that the longer one adds.
  const std::pair<int, const char*> placed[] = {
      {40, "send/pgmChange"}, {42, "patch/send/channel"}, {61, "bank/select/0/on"}, {70, "bank/select/3/on"}, {71, "bank/select/3/hi"},
      {72, "bank/select/3/lo"}, {81, "bank/select/6/lo"}, {82, "pedal/2/assign"}, {92, "arp/shuffle/rate"}, {95, "arp/part/number"},
  };
  for (const auto& [b, path] : placed) EXPECT_EQ(owners80.at(b), at(path)) << b;
}

TEST(XPGlobalLists, ValuesShown) {
  const auto& parms = xp80GlobalParms();
  struct Row {
    const char* path;
    int value;
    const char* text;
  };
  // Stored value against shown text, chosen at the ends of a range, at its zero point and at
  // special values. The transposition is shifted by -5, so 0 reads -5 and 11 reads 6. A send
  // channel has two values past the sixteen channels: 16 follows the receive channel and 17 is
  // off.
  const Row rows[] = {
      {"transpose/amt", 0, "-5"},           {"transpose/amt", 11, "6"},          {"octave/shift", 3, "0"},
      {"patch/send/channel", 0, "1"},       {"patch/send/channel", 16, "Rcv Channel"}, {"patch/send/channel", 17, "Off"},
      {"pedal/1/assign", 96, "Bender"},     {"pedal/1/assign", 102, "Tap Tempo"}, {"ctrl/0/assign", 97, "Aftertouch"},
      {"key/velo", 0, "Real"},              {"key/velo", 64, "64"},              {"arp/key/velo", 0, "Real"},
      {"arp/style", 0, "1"},                {"arp/octave/range", 3, "0"},        {"arp/octave/range", 0, "-3"},
      {"arp/part/number", 15, "Part 16"},   {"pedal/3/polarity", 1, "Reverse"},  {"hold/out/mode", 3, "Int/MIDI"},
      {"key/sens", 1, "Stanard"},
  };
  for (const auto& r : rows) EXPECT_EQ(shown(parms, r.path, r.value), r.text) << r.path << " " << r.value;
  EXPECT_EQ(parmAt(parms, "pedal/0/assign").span.options().size(), 103u);
  EXPECT_EQ(parmAt(parms, "ctrl/1/assign").span.options().size(), 98u);
  EXPECT_EQ(parmAt(parms, "key/velo").span.options().size(), 128u);
  EXPECT_EQ(parmAt(parms, "arp/shuffle/rate").span.range().lo, 50);
  EXPECT_EQ(parmAt(parms, "arp/shuffle/rate").span.range().hi, 90);
  // A pedal takes the controller numbers and seven functions, a controller the numbers, the
  // bender and aftertouch: each list the same wherever it stands.
  const std::vector<std::string> functions{"Bender", "Aftertouch", "Pgm Up", "Pgm Down", "Start/Stop", "Punch In/Out", "Tap Tempo"};
  // Builds an expected list of the given length: 96 controller numbers, then as many of the extra
  // names as are still needed. A count of 103 takes seven, and 98 takes the first two, which is
  // why Bender and Aftertouch have to lead. The count must lie between 96 and 96 plus the number
  // of names.
  const auto assigns = [](std::size_t count, const std::vector<std::string>& after) {
    std::vector<std::string> texts;
    for (int n = 0; n < 96; ++n) texts.push_back("CC " + std::to_string(n));
    texts.insert(texts.end(), after.begin(), after.begin() + static_cast<std::ptrdiff_t>(count - 96));
    return ParmSpan::makeOptions(texts);
  };
  for (const char* path : {"pedal/0/assign", "pedal/1/assign", "pedal/2/assign", "pedal/3/assign"}) {
    EXPECT_EQ(parmAt(parms, path).span.options(), assigns(103, functions)) << path;
  }
  for (const char* path : {"ctrl/0/assign", "ctrl/1/assign"}) EXPECT_EQ(parmAt(parms, path).span.options(), assigns(98, functions)) << path;
  std::map<int, std::string> parts;
  // Stored from 0 and named from 1, so value 15 is Part 16.
  for (int n = 0; n < 16; ++n) parts[n] = "Part " + std::to_string(n + 1);
  EXPECT_EQ(parmAt(parms, "arp/part/number").span.options(), parts);
}

TEST(XPGlobal, OneMessageEachAndEditsAtTheirBytes) {
  // Two blocks of different length share address 0 here. The performance path serves merely as a
  // second key, so that both can be fetched from one editor.
  const auto editor = jvFamilySysexWerk().editorWerk(
      "XP test", std::nullopt, {{{sp::global}, VelkorAddress(0), xp80GlobalWerk()}, {{sp::perf}, VelkorAddress(0), xp50GlobalWerk()}});
  // Requests for 82 and 96 bytes at 00 00 00 00.
  const std::pair<SynthPath, Bytes> requests[] = {
      {{sp::perf}, {0xF0, 0x41, 0x10, 0x6A, 0x11, 0, 0, 0, 0, 0, 0, 0, 0x52, 0x2E, 0xF7}},
      {{sp::global}, {0xF0, 0x41, 0x10, 0x6A, 0x11, 0, 0, 0, 0, 0, 0, 0, 0x60, 0x20, 0xF7}},
  };
  for (const auto& [path, bytes] : requests) {
    const auto fetch = editor.singleFetchTransform(path);
    ASSERT_TRUE(fetch);
    EXPECT_EQ(std::get<FetchTransform::Truss>(fetch->kind).fn(0x10), bytes) << path.stringPath();
  }

  // An XP-80 block begins with an XP-50 block.
  const auto& xp50 = *xp50GlobalWerk()->truss();
  const auto& xp80 = *xp80GlobalWerk()->truss();
  // Seeded bytes make nearly every parameter differ from its initial value, and the same seed
  // gives the same body on each run. The shorter body is cut from the front of the longer one, so
  // reading both through their own trusses must give equal values.
  const Bytes body80 = zv::testing::velkorSeededBytes(96, 5);
  const Bytes body50(body80.begin(), body80.begin() + 82);
  for (const auto& [path, p] : xp50.parms) EXPECT_EQ(xp80.getValue(body80, path), xp50.getValue(body50, path)) << path.stringPath();

  const auto outs = editor.midiOuts();
  ASSERT_EQ(outs.size(), 2u);
  FakeEditor fake;
  // Sends one edit of the longer block from a fresh initial body and collects the messages. The
  // first output belongs to the global path, which is listed first in the editor above. No command
  // leaves the rows empty.
  const auto sent = [&](const char* path, int value) {
    Bytes body = xp80.core.initBodyData;
    xp80.setValue(body, at(path), value);
    SynthPathInts change;
    change.set(at(path), value);
    const auto command = midiCommand(outs[0].second, PatchChange::paramsChange(change), SysexBodyData::single(body), xp80, fake);
    std::vector<Bytes> rows;
    if (const auto* multi = command ? std::get_if<RxMidi::Command::SendMulti>(&command->kind) : nullptr) {
      for (const auto& [message, pause] : multi->messages) rows.push_back(message.bytes());
    }
    return rows;
  };
  // The address is the parameter's offset in the block: 42 = 0x2A. With the value 16 the sum is
  // 58, and 128 - 58 = 70 = 0x46.
  EXPECT_EQ(sent("patch/send/channel", 16), (std::vector<Bytes>{{0xF0, 0x41, 0x10, 0x6A, 0x12, 0, 0, 0, 0x2A, 0x10, 0x46, 0xF7}}));
  // This is the last byte of the block, 95 = 0x5F, and a value added by the longer list: 95 + 9 =
  // 104 leaves 24 = 0x18.
  EXPECT_EQ(sent("arp/part/number", 9), (std::vector<Bytes>{{0xF0, 0x41, 0x10, 0x6A, 0x12, 0, 0, 0, 0x5F, 0x09, 0x18, 0xF7}}));
  EXPECT_EQ(sent("bank/select/3/on", 1), (std::vector<Bytes>{{0xF0, 0x41, 0x10, 0x6A, 0x12, 0, 0, 0, 0x46, 0x01, 0x39, 0xF7}}));
}

TEST(JV2080AndJV1010Global, AppendTempoAndControllers) {
  const auto& jv2080 = jv2080GlobalParms();
  const auto owners = byteOwners(jv2080);
  // 98 bytes are the 96 of the longer XP block plus two for the tempo.
  ASSERT_EQ(owners.size(), 98u);
  EXPECT_EQ(owners.at(0x60), at("system/tempo"));
  EXPECT_EQ(owners.at(0x61), at("system/tempo"));
  const auto& truss = *jv2080GlobalWerk()->truss();
  Bytes body = truss.blankBody();
  ASSERT_EQ(body.size(), 98u);
  truss.setValue(body, at("system/tempo"), 250);
  // 250 is 0xFA, stored as 0x0F and 0x0A. The byte before must still be 0 in the blank body, which
  // shows that the write stays inside its two bytes.
  EXPECT_EQ(body[0x60], 0x0F);
  EXPECT_EQ(body[0x61], 0x0A);
  EXPECT_EQ(body[0x5F], 0);
  EXPECT_EQ(truss.getValue(body, at("system/tempo")), 250);
  EXPECT_EQ(truss.fileDataCount(), 109);

  const auto& jv1010 = jv1010GlobalParms();
  const auto owners1010 = byteOwners(jv1010);
  ASSERT_EQ(owners1010.size(), 102u);
  // Offset, path and number of options for the four bytes that follow the tempo and bring the
  // block to 102.
  const std::tuple<int, const char*, std::size_t> added[] = {
      {0x62, "ctrl/2/assign", 98}, {0x63, "ctrl/2/out/mode", 4}, {0x64, "ctrl/3/assign", 98}, {0x65, "ctrl/3/out/mode", 4}};
  for (const auto& [b, path, count] : added) {
    EXPECT_EQ(owners1010.at(b), at(path));
    EXPECT_EQ(parmAt(jv1010, path).span.options().size(), count) << path;
  }
  EXPECT_EQ(jv1010GlobalWerk()->truss()->fileDataCount(), 113);

  // The first 40 bytes of both read as a JV-1080 global.
  const auto& jv1080 = *jv1080GlobalWerk()->truss();
  for (const auto* longer : {&jv2080GlobalWerk(), &jv1010GlobalWerk()}) {
    const auto& longTruss = *(*longer)->truss();
    // The length comes from the werk, so the body fits either of the two longer blocks.
    const Bytes longBody = zv::testing::velkorSeededBytes(static_cast<std::size_t>((*longer)->size().intValue()), 77);
    const Bytes head(longBody.begin(), longBody.begin() + 40);
    for (const auto& [path, p] : jv1080.parms) {
      EXPECT_EQ(longTruss.getValue(longBody, path), jv1080.getValue(head, path)) << path.stringPath();
      // Equal bytes alone would not show a changed list of texts, so the options are compared too.
      EXPECT_EQ(longTruss.parms.at(path).span.options(), p.span.options()) << path.stringPath();
    }
  }
}

TEST(JV1080FamilyGlobals, RoundTripAndRandomizeInsideTheirSpans) {
  // Replaces the random source while it is in scope, so it has to stay alive for the whole test.
  // The fixed seed makes a failing draw repeatable.
  ScopedRandomSource source(seeded(12));
  for (const auto& m : models()) {
    SCOPED_TRACE(m.name);
    const auto& truss = *(*m.werk)->truss();
    // A body of in-span values drawn parameter by parameter.
    for (int draw = 0; draw < 20; ++draw) {
      const SynthPathInts values = truss.randomize();
      // Starting from a blank body means that nothing is carried over from the previous draw. Each
      // drawn value is then written separately, which covers setValue() for the whole list.
      Bytes body = truss.blankBody();
      for (const auto& [path, p] : truss.parms) {
        ASSERT_TRUE(values[path]) << path.stringPath();
        truss.setValue(body, path, *values[path]);
      }
      expectInsideSpans(truss, body, m.name);
      const Bytes file = truss.fileData(body);
      ASSERT_EQ(static_cast<int>(file.size()), m.fileSize);
      // Going to file form and back must lose nothing, so the body has to return byte for byte.
      EXPECT_EQ(truss.bodyData(file), body);
    }
  }
}

TEST(JV1080FamilyGlobals, InitialFilesParseInsideTheirSpansAndWriteBackTheSame) {
  for (const auto& m : models()) {
    SCOPED_TRACE(m.name);
    // Looks up the initial file by the model's name; a missing one ends the test here, before the
    // pointer-like result is read.
    const auto bytes = Velkor::Rsrc::find(m.name, "syx");
    ASSERT_TRUE(bytes);
    const Bytes data(bytes->begin(), bytes->end());
    const auto& truss = *(*m.werk)->truss();
    // The size is checked before parsing, so a file of the wrong length is reported as such and
    // not as a list of odd values.
    ASSERT_EQ(static_cast<int>(data.size()), m.fileSize);
    ASSERT_EQ(truss.fileDataCount(), m.fileSize);
    const Bytes body = truss.bodyData(data);
    ASSERT_EQ(static_cast<int>(body.size()), m.size);
    expectInsideSpans(truss, body, m.name);
    // Writing the parsed body must reproduce the file itself, so header, device byte and checksum
    // in it have to be the ones the truss writes.
    EXPECT_EQ(truss.fileData(body), data);
    // The initial body of the truss is the one in this file, so replacing the file changes what a
    // new object starts with.
    EXPECT_EQ(truss.core.initBodyData, body);
    // 16 is the value shown as Off in the first model's list, so the initial files of the five
    // models leave this channel off.
    EXPECT_EQ(truss.getValue(body, at("ctrl/channel")), 16);
  }
}

}  // namespace JV1080GlobalTests
