// The Proteus 2000 family's frame: parameter edits with their selects, the device byte from the
// setup, 14- and 28-bit numbers, the packetised dump written and read back, and the recognisers.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Fixtures/FakeEditor.h"
#include "Fixtures/SeededRandom.h"
#include "Sablo/P2K/P2K.h"
#include "ZVAPI/Midi/FromMidiFn.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

// Names of this file stay its own where test files are compiled together.
namespace P2KSysexTests {

using namespace zv;
using namespace zv::sp;
namespace P2K = Sablo::P2K;
using zv::testing::FakeEditor;

namespace {

// Joins the bytes of everything fn makes into one hex string, so a surplus or missing message
// shows as a mismatch too. Without an editor the device byte comes out as 00.
std::string built(const ToMidiFn<Bytes>& fn, const AnySynthEditor* editor = nullptr) { return hexString(joinedBytes(fn.call({}, editor))); }

MidiMessage message(Bytes bytes) { return MidiMessage::sysex(std::move(bytes)); }

/// A data packet as the instrument sends it: F0 18 0F 00 55 10 sub, the number, data, a checksum.
MidiMessage packet(int number, const Bytes& data, std::uint8_t sub = 0x04) {
  // The number goes out low 7 bits first: packet 2 is 02 00, and 300 would be 2C 02. It has to
  // stay below 16384, or the second byte would pass 7F.
  Bytes body{0x10, sub, static_cast<std::uint8_t>(number & 0x7F), static_cast<std::uint8_t>(number >> 7)};
  body.insert(body.end(), data.begin(), data.end());
  body.push_back(0x33);  // never checked
  // P2K::sysex puts F0 18 0F, the device byte 0 and 55 in front and F7 behind, so the body starts
  // at the command byte.
  return P2K::sysex(body, 0);
}

// The same count and seed give the same bytes again, which keeps a failure repeatable. The bound
// of 128 is there because a sysex data byte has only 7 bits.
Bytes seededBody(std::size_t count, std::uint32_t seed) {
  const auto random = zv::testing::seeded(seed);
  Bytes body(count);
  for (auto& b : body) b = static_cast<std::uint8_t>(random(128));
  return body;
}

}  // namespace

TEST(P2KSysex, ParameterEdits) {
  struct Case {
    const char* what;
    ToMidiFn<Bytes> fn;
    const char* bytes;
  };
  // After command 01 comes a count of two per pair, then each pair as two 14-bit numbers, low 7
  // bits first. 897 is 7 * 128 + 1, so 01 07, and -1 is 7F 7F. The layer 2 edit sends three pairs,
  // hence count 06: 897 = -1, then 898 = 2, then 1000 = 64. The selects come before the parameter
  // they apply to. Without a layer the 898 pair drops out and the count is 04; a part edit selects
  // with 129 = 5 instead.
  const Case cases[] = {
      {"no pairs", P2K::paramEditMsg(P2K::ParmValuePairs{}), "F0 18 0F 00 55 01 00 F7"},
      {"the edit buffer selected", P2K::paramEditMsg(897, -1), "F0 18 0F 00 55 01 02 01 07 7F 7F F7"},
      {"preset edit on layer 2", P2K::Voice::paramEditMsg(2, 1000, 64), "F0 18 0F 00 55 01 06 01 07 7F 7F 02 07 02 00 68 07 40 00 F7"},
      {"preset edit without a layer", P2K::Voice::paramEditMsg(std::nullopt, 915, 3), "F0 18 0F 00 55 01 04 01 07 7F 7F 13 07 03 00 F7"},
      {"part edit", P2K::partParamEditMsg(5, 132, 70), "F0 18 0F 00 55 01 04 01 01 05 00 04 01 46 00 F7"},
      {"dump request", P2K::dumpRequest(-1, 0), "F0 18 0F 00 55 11 04 7F 7F 00 00 F7"},
      {"arp request", P2K::arpRequestMsg(42, 0), "F0 18 0F 00 55 19 2A 00 00 00 F7"},
      {"fixed bytes", P2K::msg({0x17}), "F0 18 0F 00 55 17 F7"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(built(c.fn), c.bytes);
  }
}

TEST(P2KSysex, LayerOfAPath) {
  struct Case {
    SynthPath path;
    std::optional<int> layer;
  };
  // An index counts only when the path begins with layer and the index follows directly. So
  // {common, layer, i(1)} gives none although it holds both items, and neither does a path that
  // ends at layer or goes on with a name.
  const Case cases[] = {
      {{layer, i(3), filter, freq}, 3}, {{layer, i(0)}, 0}, {{common, layer, i(1)}, std::nullopt}, {{layer}, std::nullopt},
      {{layer, filter}, std::nullopt},  {{}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.stringPath());
    EXPECT_EQ(P2K::Voice::layerIndex(c.path), c.layer);
  }
  // itemIndex is the same rule for any leading item: the path must start with the item asked for,
  // so a layer path gives no link index.
  EXPECT_EQ(P2K::itemIndex(sp::link, {sp::link, i(2), bank}), 2);
  EXPECT_EQ(P2K::itemIndex(sp::link, {layer, i(2), bank}), std::nullopt);
}

TEST(P2KSysex, DeviceByteFromTheSetup) {
  FakeEditor editor;
  // No setup value yet: 0, as in files.
  EXPECT_EQ(built(P2K::msg({0x1D}), &editor), "F0 18 0F 00 55 1D F7");
  // The ID is read from the editor's global patch when the message is built: 16 goes out as 10 in
  // the fourth byte.
  editor.setPatch({global}, SynthPathInts{{{deviceId}, 16}});
  EXPECT_EQ(built(P2K::msg({0x1D}), &editor), "F0 18 0F 10 55 1D F7");
  // Parameter edits take the device byte the same way. 260 is 2 * 128 + 4, so 04 02, and the one
  // pair gives count 02.
  EXPECT_EQ(built(P2K::paramEditMsg(260, 5), &editor), "F0 18 0F 10 55 01 02 04 02 05 00 F7");
  // A stored ID no data byte holds keeps its low 7 bits and the message stays clean.
  editor.setPatch({global}, SynthPathInts{{{deviceId}, 200}});
  // 200 - 128 = 72, which is 48 in hex.
  EXPECT_EQ(built(P2K::msg({0x1D}), &editor), "F0 18 0F 48 55 1D F7");
  // The frame function cuts the ID down by itself, without an editor: 130 becomes 02.
  EXPECT_EQ(hexString(P2K::sysex({0x1D}, 130).bytes()), "F0 18 0F 02 55 1D F7");
}

TEST(P2KSysex, Numbers) {
  struct Case {
    int value;
    Bytes bytes14;
    int unsigned14;
    int signed14;
  };
  // A number is cut to its low 14 bits, so 8192 and -8192 share the bytes 00 40. The reader picks
  // the meaning: unsigned gives 8192, signed gives -8192. Signed values survive the round trip
  // from -8192 to 8191 only; 8192 comes back negative.
  const Case cases[] = {
      {-1, {0x7F, 0x7F}, 16383, -1}, {8192, {0x00, 0x40}, 8192, -8192},  {8191, {0x7F, 0x3F}, 8191, 8191},
      {300, {0x2C, 0x02}, 300, 300}, {-8192, {0x00, 0x40}, 8192, -8192},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(P2K::bytes14(c.value), c.bytes14);
    EXPECT_EQ(P2K::value14(c.bytes14[0], c.bytes14[1]), c.unsigned14);
    EXPECT_EQ(P2K::signedValue14(c.bytes14[0], c.bytes14[1]), c.signed14);
    // The filler 11 on both sides shows that setValue14 touches just the two bytes at 2 and 3.
    Bytes body(5, 0x11);
    P2K::setValue14(body, 2, c.value);
    EXPECT_EQ(body, (Bytes{0x11, 0x11, c.bytes14[0], c.bytes14[1], 0x11}));
    EXPECT_EQ(P2K::signedValue14(body, 2), c.signed14);
    EXPECT_EQ(P2K::value14(body, 2), c.unsigned14);
  }
  using Four = std::array<std::uint8_t, 4>;
  // Four groups of 7 bits, lowest first, so the largest number that fits is 2^28 - 1, with 7F in
  // each byte.
  EXPECT_EQ(P2K::bytes28((1 << 28) - 1), (Four{0x7F, 0x7F, 0x7F, 0x7F}));
  EXPECT_EQ(P2K::bytes28(300), (Four{0x2C, 0x02, 0x00, 0x00}));
  // 1494 = 11 * 128 + 86, hence 56 0B.
  EXPECT_EQ(P2K::bytes28(1494), (Four{0x56, 0x0B, 0x00, 0x00}));

  // Outside the body: nothing written, nothing (or 0) read.
  Bytes body{1, 2, 3};
  // Index 2 is inside the three bytes but the high byte would land at 3. Both bytes must fit, so
  // not even the low one is written.
  P2K::setValue14(body, 2, 300);
  P2K::setValue14(body, -1, 300);
  EXPECT_EQ(body, (Bytes{1, 2, 3}));
  EXPECT_EQ(P2K::signedValue14(body, 2), std::nullopt);
  EXPECT_EQ(P2K::signedValue14(body, -1), std::nullopt);
  // The unsigned reader answers 0 here, which looks just like a stored 0. A caller that must tell
  // them apart needs the signed reader, which answers nullopt.
  EXPECT_EQ(P2K::value14(body, 2), 0);
}

TEST(P2KSysex, BodyPacking) {
  // A value takes its parameter's byte and the next one. In a body of six, byte 4 is the last that
  // works; byte 5 would need a byte 6.
  const Parm inside = Parm::make(std::nullopt, {volume}, 4);
  const Parm atLast = Parm::make(std::nullopt, {pan}, 5);
  // Made with a number but no byte: such a parameter is packed at the start of the body, so 300
  // lands in bytes 0 and 1.
  const Parm noByte = Parm::makeNumbered(std::nullopt, {tune}, 7);
  Bytes body(6, 0);
  P2K::packFn().call(body, inside, -12);
  // Comes after the write to bytes 4 and 5 on purpose of the check: had this 5 been written even
  // in part, byte 5 would no longer hold the 7F that -12 left there.
  P2K::packFn().call(body, atLast, 5);
  P2K::packFn().call(body, noByte, 300);
  // -12 in 14 bits is 16372 = 127 * 128 + 116, hence 74 7F.
  EXPECT_EQ(body, (Bytes{0x2C, 0x02, 0, 0, 0x74, 0x7F}));
  EXPECT_EQ(P2K::unpackFn().call(body, inside), -12);
  EXPECT_EQ(P2K::unpackFn().call(body, noByte), 300);
  EXPECT_EQ(P2K::unpackFn().call(body, atLast), std::nullopt);
}

TEST(P2KSysex, DumpWriter) {
  struct Case {
    std::size_t bodyCount;
    std::vector<std::size_t> sliceCounts;
  };
  // Packets carry up to 244 data bytes: 500 splits into 244 + 244 + 12, and 245 leaves a packet of
  // one byte. An exact 244 adds no empty packet after it, and an empty body leaves the header
  // alone.
  const Case cases[] = {{500, {244, 244, 12}}, {244, {244}}, {245, {244, 1}}, {0, {}}};
  const Bytes header{0x10, 0x03, 0x05, 0x01};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bodyCount);
    const Bytes body = seededBody(c.bodyCount, 7);
    const auto messages = P2K::presetDumpMsgs(header, body, 3);
    // One message more than there are slices, because the header goes first. The test stops here
    // on a mismatch, since the loop indexes messages by slice.
    ASSERT_EQ(messages.size(), c.sliceCounts.size() + 1);
    EXPECT_EQ(hexString(messages[0].bytes()), "F0 18 0F 03 55 10 03 05 01 F7");
    std::size_t start = 0;
    for (std::size_t k = 0; k < c.sliceCounts.size(); ++k) {
      const Bytes bytes = messages[k + 1].bytes();
      // Nine bytes come before the data and two after it, the checksum and F7, so a full packet is
      // 255 bytes long.
      ASSERT_EQ(bytes.size(), 11 + c.sliceCounts[k]);
      // Packets are numbered from 1, not 0. The high byte of the number stays 00 for counts this
      // small.
      EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 9),
                (Bytes{0xF0, 0x18, 0x0F, 0x03, 0x55, 0x10, 0x04, static_cast<std::uint8_t>(k + 1), 0x00}));
      const Bytes slice(body.begin() + static_cast<std::ptrdiff_t>(start),
                        body.begin() + static_cast<std::ptrdiff_t>(start + c.sliceCounts[k]));
      EXPECT_EQ(Bytes(bytes.begin() + 9, bytes.end() - 2), slice);
      EXPECT_EQ(bytes[bytes.size() - 2], P2K::checksum(slice));
      EXPECT_EQ(bytes.back(), 0xF7);
      start += c.sliceCounts[k];
    }
  }
}

TEST(P2KSysex, Checksum) {
  struct Case {
    Bytes slice;
    std::uint8_t sum;
  };
  // The sum is cut to 7 bits and its bits are inverted. Three 7F add up to 17D, which leaves 7D
  // and gives 02; 40 + 40 leaves 0 and gives 7F, as an empty slice does.
  const Case cases[] = {
      {{0x40, 0x40}, 0x7F}, {{0x01}, 0x7E}, {{}, 0x7F}, {{0x7F, 0x7F, 0x7F}, 0x02}, {{0x70, 0x70, 0x70, 0x70, 0x40}, 0x7F}};
  for (const auto& c : cases) {
    SCOPED_TRACE(hexString(c.slice));
    EXPECT_EQ(P2K::checksum(c.slice), c.sum);
  }
}

TEST(P2KSysex, DumpReader) {
  struct Case {
    const char* what;
    MidiMessages messages;
    Bytes body;
  };
  Bytes noEnd = packet(1, {9, 9}).bytes();
  // With F7 gone the packet is dropped whole: its 9 9 does not reach the body, while the next
  // packet is still read.
  noEnd.pop_back();
  // The reader keeps command 10 with sub 02 or 04, sorts by packet number and leaves equal numbers
  // in the order they came. Header 10 03, sub 01 and command 1C add nothing. The last byte before
  // F7 is taken as the checksum, so the packet that holds just 7F there has no data.
  const Case cases[] = {
      {"packets in any order", {packet(2, {3, 4}), packet(1, {1, 2})}, {1, 2, 3, 4}},
      {"closed data like open data", {packet(1, {1}, 0x02), packet(2, {2})}, {1, 2}},
      {"headers and other messages ignored",
       {P2K::sysex({0x10, 0x03, 1, 2, 3}, 0), P2K::sysex({0x10, 0x01, 1, 2, 3}, 0), P2K::sysex({0x1C, 0x04, 1, 0, 5, 6}, 0),
        packet(1, {7})},
       {7}},
      {"no closing F7", {message(noEnd), packet(2, {5})}, {5}},
      {"equal numbers in order of arrival", {packet(3, {1}), packet(3, {2}), packet(1, {0})}, {0, 1, 2}},
      {"a packet without data", {P2K::sysex({0x10, 0x04, 1, 0, 0x7F}, 0), packet(2, {8})}, {8}},
      {"another maker", {message({0xF0, 0x18, 0x04, 0x00, 0x55, 0x10, 0x04, 1, 0, 5, 0x7A, 0xF7})}, {}},
      {"nothing", {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(P2K::presetBody(c.messages), c.body);
  }

  // A wrong checksum is not looked at; a whole preset body goes out and comes back unchanged.
  Bytes wrong = packet(1, {1, 2}).bytes();
  wrong[wrong.size() - 2] = 0x00;
  EXPECT_EQ(P2K::presetBody({message(wrong)}), (Bytes{1, 2}));
  // 1494 bytes make six packets of 244 and one of 30. The reader has to skip the 10 03 header and
  // join seven slices in order to get the body back.
  const Bytes body = seededBody(1494, 1494);
  EXPECT_EQ(P2K::presetBody(P2K::presetDumpMsgs({0x10, 0x03}, body, 0)), body);
}

TEST(P2KSysex, Recognisers) {
  // The shortest message with a command: it sits at index 5 and F7 follows. F7 is not taken for a
  // sub-command, and payload, which counts from the command byte, leaves it out.
  const MidiMessage seven = message({0xF0, 0x18, 0x0F, 0x05, 0x55, 0x17, 0xF7});
  EXPECT_EQ(P2K::cmdByte(seven), 0x17);
  EXPECT_EQ(P2K::subCmdByte(seven), std::nullopt);
  EXPECT_EQ(P2K::payload(seven, 0), Bytes{0x17});
  EXPECT_EQ(P2K::payload(seven, 1), Bytes{});

  const MidiMessage eight = message({0xF0, 0x18, 0x0F, 0x05, 0x55, 0x10, 0x04, 0xF7});
  EXPECT_EQ(P2K::subCmdByte(eight), 0x04);
  EXPECT_EQ(P2K::cmdByte(message({0xF0, 0x18, 0x0F, 0x05, 0x56, 0x17, 0xF7})), std::nullopt);
  // F7 stands where the command would be, so there is none.
  EXPECT_EQ(P2K::cmdByte(message({0xF0, 0x18, 0x0F, 0x05, 0x55, 0xF7})), std::nullopt);
  EXPECT_EQ(P2K::cmdByte(MidiMessage::cc(0, 1, 2)), std::nullopt);
  EXPECT_EQ(P2K::payload(message({}), 0), Bytes{});

  const MidiMessages list{seven, packet(1, {1}, 0x02), packet(2, {2}), message({0xF0, 0x18, 0x0F, 0, 0x55, 0x1C, 9, 9, 0xF7})};
  // Without a sub-command the first message with command 10 is found, here the sub 02 packet;
  // asking for 04 passes it by. The result points into the list, so it is good only while the list
  // lives.
  EXPECT_EQ(P2K::firstMessage(0x10, std::nullopt, list), &list[1]);
  EXPECT_EQ(P2K::firstMessage(0x10, 0x04, list), &list[2]);
  EXPECT_EQ(P2K::firstMessage(0x1C, std::nullopt, list), &list[3]);
  // The 1C message is there, but the byte after its command is 09, not 04.
  EXPECT_EQ(P2K::firstMessage(0x1C, 0x04, list), nullptr);
  EXPECT_EQ(P2K::firstMessage(0x16, std::nullopt, list), nullptr);

  EXPECT_EQ(P2K::objectType(6), P2K::ObjectType::riff);
  EXPECT_EQ(P2K::objectType(0), std::nullopt);
  EXPECT_EQ(P2K::objectType(7), std::nullopt);
}

}  // namespace P2KSysexTests

namespace P2KSysexTests {

TEST(P2KSysex, EachTrussTakesOnlyTheFamilysOwnMessages) {
  // The file is what the truss itself writes for its initial data, so each accepted case is also a
  // round trip from writer to recogniser.
  const auto fileOf = [](const SysexTruss& truss) { return truss.fileData(truss.initSysexBodyData()); };
  const auto joinedFiles = [](std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
  };
  // A message of another maker's in the same place: the same bytes, another maker byte.
  const auto otherMaker = [](Bytes file) {
    // Stops one short of the end because the byte after F0 is the one changed. Data bytes stay
    // below 80, so F0 marks just the message starts, and the size is kept: the maker byte alone
    // can make the truss refuse.
    for (std::size_t k = 0; k + 1 < file.size(); ++k) {
      if (file[k] == 0xF0) file[k + 1] = 0x41;
    }
    return file;
  };
  const auto voice = P2K::Voice::patchTruss(0);
  const auto voices = P2K::Voice::bankTruss(voice);
  const auto& arp = *P2K::ArpPattern::patchTruss();
  const auto& arps = *P2K::ArpPattern::bankTruss();
  const auto& map = *P2K::Map::patchTruss();
  const auto& setup = *P2K::Setup::patchTruss();
  const auto& tuning = *P2K::Tuning::patchTruss();
  const auto& tunings = *P2K::Tuning::bankTruss();
  const Bytes stray{0xF0, 0x43, 0x10, 0x00, 0xF7};
  const Bytes voiceFile = fileOf(*voice);
  const Bytes arpFile = fileOf(arp);
  const Bytes tuningFile = fileOf(tuning);

  // One foreign message is enough to refuse a file, even next to a good dump. Size alone is not
  // enough to accept one. Banks take fewer dumps than a full set: one preset or three patterns
  // will do. The truss is held by reference, so voice and voices have to live until the loop is
  // done.
  const struct {
    const char* what;
    const SysexTruss& truss;
    Bytes file;
    bool taken;
  } cases[] = {
      {"preset: its dump", *voice, voiceFile, true},
      {"preset: its dump with another maker's message after it", *voice, joinedFiles({voiceFile, stray}), false},
      {"preset bank: one preset", *voices, voiceFile, true},
      {"preset bank: a preset among another maker's messages", *voices, joinedFiles({stray, voiceFile, stray}), false},
      {"pattern: its dump", arp, arpFile, true},
      {"pattern: another maker's message of its size", arp, otherMaker(arpFile), false},
      {"pattern bank: three dumps", arps, joinedFiles({arpFile, arpFile, arpFile}), true},
      {"pattern bank: three messages of another maker of a dump's size", arps, otherMaker(joinedFiles({arpFile, arpFile, arpFile})), false},
      {"map: its dump", map, fileOf(map), true},
      {"map: another maker's message of its size", map, otherMaker(fileOf(map)), false},
      {"setup: its dump", setup, fileOf(setup), true},
      {"setup: its dump and another message", setup, joinedFiles({fileOf(setup), stray}), false},
      {"tuning: its bulk dump", tuning, tuningFile, true},
      {"tuning: another maker's message of its size", tuning, otherMaker(tuningFile), false},
      {"tuning bank: eight bulk dumps", tunings,
       joinedFiles({tuningFile, tuningFile, tuningFile, tuningFile, tuningFile, tuningFile, tuningFile, tuningFile}), true},
      {"tuning bank: eight messages of another maker", tunings,
       otherMaker(joinedFiles({tuningFile, tuningFile, tuningFile, tuningFile, tuningFile, tuningFile, tuningFile, tuningFile})), false},
  };
  for (const auto& c : cases) EXPECT_EQ(c.truss.isValidFileData(c.file), c.taken) << c.what;

  // A bank's slots that no dump fills hold the initial data, as the bank of no dumps does.
  for (const auto& [bank, slot] : {std::pair{voices.get(), voice.get()}, std::pair{&arps, &arp}}) {
    const SysexBodyData body = bank->initSysexBodyData();
    const auto* slots = body.get<SysexBodyData::Bank>();
    // Stops before the loop when the body is not a bank, as the pointer is then null.
    ASSERT_NE(slots, nullptr);
    for (const auto& s : *slots) EXPECT_EQ(s, slot->initSysexBodyData()) << bank->displayId();
  }
}

}  // namespace P2KSysexTests
