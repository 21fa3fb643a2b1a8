/*
 * Pins down the bytes sent to the synth: the frame of data set and request messages, the packing
 * of an eight-bit value into two bytes, and the compact form, which sends a record's first block
 * alone and the rest end to end in messages of up to 256 data bytes. The compact tests build maps
 * from plain sizes with fixtureMap and fill them with seededBodies, so they do not lean on the
 * real parameter lists. seen takes the sent messages apart, and their data is compared with
 * joined, which lays the same bodies end to end.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Fixtures/VelkorWerkFixtures.h"
#include "Velkor/JD990/JD990.h"
#include "ZVAPI/AddressMap/VelkorEditorTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorMultiPatchTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorSinglePatchTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorSysexTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Midi/MidiMessage.h"
#include "ZVAPI/Parameters/PackIso.h"
#include "ZVAPI/Parameters/Parm.h"

// Names of this file stay its own where test files are compiled together.
namespace JD990SysexTests {

using namespace zv;
using namespace Velkor::JD990;
using zv::testing::velkorSeededBytes;

namespace {

// A single parameter at byte 0 is enough, as these tests care about the block's length, which is
// given outright through size.
VelkorSinglePatchTrussWerk block(int size) {
  return jd990SysexWerk().singlePatchWerk("Block", Parms{Parm::make("Level", {sp::level}, 0)},
                                          {.size = VelkorAddress::fromInt(size)});
}

/// A first block of `firstSize`, then `count` blocks of `size` back to back after it.
BlockMap fixtureMap(int firstSize, SynthPathItem item, int count, int size) {
  // Blocks touch without gaps: with sizes 118 and 92 the tones start at 118, 210, 302 and 394, and
  // the record ends at 486.
  BlockMap map{{{sp::common}, VelkorAddress(0), block(firstSize)}};
  for (int k = 0; k < count; ++k) {
    map.push_back({{item, sp::i(k)}, VelkorAddress::fromInt(firstSize + k * size), block(size)});
  }
  return map;
}

MultiBody seededBodies(const BlockMap& map) {
  MultiBody bodies;
  std::uint32_t seed = 7;
  // Each block gets a seed of its own, starting at 8, so that swapped or repeated blocks show up
  // in a comparison.
  for (const auto& entry : map) bodies[entry.path] = velkorSeededBytes(static_cast<std::size_t>(entry.werk.size().intValue()), ++seed);
  return bodies;
}

// One message taken apart. length counts the whole message, while data holds just the bytes
// between address and checksum, which makes length 11 more than data.size().
struct Seen {
  std::size_t length;
  VelkorAddress address;
  Bytes data;
  bool checksumHolds;
};

std::vector<Seen> seen(const MidiMessages& messages) {
  std::vector<Seen> out;
  for (const auto& m : messages) {
    const Bytes b = m.bytes();
    EXPECT_GE(b.size(), 11u);
    // The slices below would reach outside a message this short. Leaving it out also makes the
    // result shorter than the callers expect, so their size checks fail as well.
    if (b.size() < 11) continue;
    EXPECT_EQ(Bytes(b.begin(), b.begin() + 5), (Bytes{0xF0, 0x41, 0x10, 0x57, 0x12}));
    EXPECT_EQ(b.back(), 0xF7);
    int sum = 0;
    // The sum takes in address, data and the checksum itself, but neither the header nor the final
    // F7. A right checksum brings it to a multiple of 128.
    for (std::size_t k = 5; k + 1 < b.size(); ++k) sum += b[k];
    out.push_back({b.size(), VelkorAddress(ByteSpan(b).subspan(5, 4)), Bytes(b.begin() + 9, b.end() - 2), sum % 128 == 0});
  }
  return out;
}

/// The bodies of the entries from `from` on, in map order, laid end to end.
Bytes joined(const MultiBody& bodies, const BlockMap& map, std::size_t from) {
  Bytes out;
  for (std::size_t k = from; k < map.size(); ++k) {
    const auto& b = bodies.at(map[k].path);
    out.insert(out.end(), b.begin(), b.end());
  }
  return out;
}

Bytes dataFrom(const std::vector<Seen>& messages, std::size_t from) {
  // Here from counts messages, while in joined it counts map entries. Both start at 1 when the
  // common block was sent; without it, message 0 already holds tones.
  Bytes out;
  for (std::size_t k = from; k < messages.size(); ++k) out.insert(out.end(), messages[k].data.begin(), messages[k].data.end());
  return out;
}

}  // namespace

TEST(JD990Framing, DataSetAndRequestBytes) {
  const auto& werk = jd990SysexWerk();
  const Bytes set = werk.sysexMsg(16, VelkorAddress(0), Bytes{1, 2, 3}).bytes();
  EXPECT_EQ(set, (Bytes{0xF0, 0x41, 0x10, 0x57, 0x12, 0, 0, 0, 0, 1, 2, 3, 0x7A, 0xF7}));
  EXPECT_EQ(werk.sysexMsgCount(VelkorAddress::fromInt(20)), 31);
  // Data begins behind five header bytes and four address bytes. The checksum and F7 after it
  // complete the 11 bytes that turn 20 into 31 above.
  EXPECT_EQ(werk.parseOffset, 9);

  const auto editor = werk.editorWerk("jd-test", std::nullopt, {});
  // A request has command 0x11 in place of 0x12 and a four-byte size in place of data. The size is
  // split at seven bits: 486 = 3 × 128 + 102 gives 03 66 in the second request.
  EXPECT_EQ(editor.fetchBytes(VelkorAddress(0), VelkorAddress::fromInt(38), werk.addressCount)(16),
            (Bytes{0xF0, 0x41, 0x10, 0x57, 0x11, 0, 0, 0, 0, 0, 0, 0, 0x26, 0x5A, 0xF7}));
  EXPECT_EQ(editor.fetchBytes(VelkorAddress(0x03000000), VelkorAddress::fromInt(486), werk.addressCount)(16),
            (Bytes{0xF0, 0x41, 0x10, 0x57, 0x11, 0x03, 0, 0, 0, 0, 0, 0x03, 0x66, 0x14, 0xF7}));
}

TEST(JD990SplitPack, EightBitValueOverTwoBytes) {
  struct Case {
    int value;
    Bytes before;
    Bytes after;
  };
  // The lowest bit of the first byte counts 128 and the low seven bits of the second hold the
  // rest: 200 = 128 + 72 gives 01 48. Bytes that start out set show that old value bits are
  // cleared, as when 127 is packed over 01 00.
  const Case cases[] = {
      {200, {0x00, 0x00}, {0x01, 0x48}},
      {127, {0x01, 0x00}, {0x00, 0x7F}},
      {255, {0x00, 0x00}, {0x01, 0x7F}},
      {0, {0x01, 0x7F}, {0x00, 0x00}},
      // Bits outside the value's keep what they hold.
      {200, {0x7E, 0x80}, {0x7F, 0xC8}},
      {0, {0xFF, 0xFF}, {0xFE, 0x80}},
  };
  const auto& iso = jd990SplitPackIso();
  EXPECT_EQ(iso.byteCount, 2);
  const Parm p = Parm::make("Value", {sp::level}, 0x65);
  for (const auto& c : cases) {
    // The pair sits inside a longer body so that a write to either neighbour, 0x64 or 0x67, would
    // be noticed.
    Bytes body(0x68, 0x00);
    body[0x65] = c.before[0];
    body[0x66] = c.before[1];
    iso.pack.call(body, c.value, &p);
    EXPECT_EQ(Bytes(body.begin() + 0x65, body.begin() + 0x67), c.after) << c.value;
    EXPECT_EQ(body[0x64], 0) << c.value;
    EXPECT_EQ(body[0x67], 0) << c.value;
    EXPECT_EQ(iso.unpack.call(body, &p), c.value) << c.value;
  }
  const Bytes read{0x00, 0x7F};
  const Parm atZero = Parm::make("Value", {sp::level}, 0);
  EXPECT_EQ(iso.unpack.call(read, &atZero), 127);
}

TEST(JD990SplitPack, ParameterSendsBothBytes) {
  Parm p = Parm::make("Value", {sp::level}, 0x65);
  p.packIso = jd990SplitPackIso();
  Bytes body(0x70, 0);
  body[0x65] = 0x01;
  body[0x66] = 0x48;
  // The body already holds 200 in packed form, and both bytes go out in one message at start +
  // 0x65. The checksum follows from 3 + 0x65 + 1 + 0x48 = 177 and 256 - 177 = 0x4F.
  const auto messages = jd990SysexWerk().paramSetData(body, 16, VelkorAddress(0x03000000), p);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].bytes(), (Bytes{0xF0, 0x41, 0x10, 0x57, 0x12, 0x03, 0x00, 0x00, 0x65, 0x01, 0x48, 0x4F, 0xF7}));
}

TEST(JD990Compact, CompleteRecordsInTheirMessages) {
  struct Case {
    const char* record;
    BlockMap map;
    VelkorAddress start;
    std::vector<std::size_t> lengths;
    std::vector<VelkorAddress> addresses;
    std::size_t total;
  };
  std::vector<std::size_t> rhythmLengths{69};
  std::vector<VelkorAddress> rhythmAddresses{VelkorAddress(0x04000000)};
  // The 61 × 106 = 6466 bytes after the first block make 25 full messages and a rest of 66, which
  // with framing is 77.
  for (int k = 0; k < 25; ++k) {
    rhythmLengths.push_back(267);
    rhythmAddresses.push_back(VelkorAddress(0x04000000) + VelkorAddress::fromInt(58 + 256 * k));
  }
  rhythmLengths.push_back(77);
  rhythmAddresses.push_back(VelkorAddress(0x0400323A));
  // In the voice record, 4 × 92 = 368 tone bytes split into 256 + 112, which cuts tone 2 in two;
  // message borders need not follow block borders. The performance record has just 144 bytes, yet
  // its first block still goes alone.
  const Case cases[] = {
      {"voice",
       fixtureMap(118, sp::tone, 4, 92),
       VelkorAddress(0x03000000),
       {129, 267, 123},
       {VelkorAddress(0x03000000), VelkorAddress(0x03000076), VelkorAddress(0x03000276)},
       519},
      {"performance", fixtureMap(48, sp::part, 8, 12), VelkorAddress(0x01000000), {59, 107},
       {VelkorAddress(0x01000000), VelkorAddress(0x01000030)}, 166},
      {"rhythm set", fixtureMap(58, sp::note, 61, 106), VelkorAddress(0x04000000), rhythmLengths, rhythmAddresses,
       6821},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.record);
    const MultiBody bodies = seededBodies(c.map);
    const auto messages = seen(jd990CompactSysexData(bodies, 16, c.start, c.map));
    ASSERT_EQ(messages.size(), c.lengths.size());
    std::size_t total = 0;
    for (std::size_t k = 0; k < messages.size(); ++k) {
      EXPECT_EQ(messages[k].length, c.lengths[k]) << k;
      EXPECT_EQ(messages[k].address, c.addresses[k]) << k;
      EXPECT_TRUE(messages[k].checksumHolds) << k;
      total += messages[k].length;
    }
    EXPECT_EQ(messages[0].data, bodies.at(SynthPath{sp::common}));
    EXPECT_EQ(dataFrom(messages, 1), joined(bodies, c.map, 1));
    EXPECT_EQ(total, c.total);
  }
}

TEST(JD990Compact, TotalsAndReadingBack) {
  const BlockMap map = fixtureMap(58, sp::note, 61, 106);
  const MultiBody bodies = seededBodies(map);
  const auto messages = jd990CompactSysexData(bodies, 16, VelkorAddress(0x04000000), map);
  std::size_t total = 0;
  for (const auto& m : messages) total += m.bytes().size();
  EXPECT_EQ(total, 6821u);
  // Read back as the compact werk reads a dump, the record is the one sent.
  EXPECT_EQ(VelkorMultiPatchTrussWerk::defaultParseCompactBodyData(messages, jd990SysexWerk(), map), bodies);

  // The sending function gets a map of its own, so both fixtureMap calls must describe the same
  // layout.
  const auto werk = jd990SysexWerk().compactMultiPatchWerk(
      "Voice", fixtureMap(118, sp::tone, 4, 92),
      {.start = VelkorAddress(0x03000000), .sysexDataFn = jd990CompactSysexDataFn(fixtureMap(118, sp::tone, 4, 92))});
  const MultiBody voice = seededBodies(werk.map());
  const auto sent = werk.sysexDataFn()(voice, 16, VelkorAddress(0x03000000));
  total = 0;
  for (const auto& m : sent) total += m.bytes().size();
  EXPECT_EQ(total, 519u);
  EXPECT_EQ(sent.size(), 3u);
}

TEST(JD990Compact, MissingBodiesSendNothingInTheirPlace) {
  const BlockMap map = fixtureMap(118, sp::tone, 4, 92);
  const MultiBody all = seededBodies(map);
  const VelkorAddress start(0x03000000);

  MultiBody noCommon = all;
  noCommon.erase(SynthPath{sp::common});
  // The tones keep their own addresses and do not move down into the place of the missing block.
  const auto withoutFirst = seen(jd990CompactSysexData(noCommon, 16, start, map));
  ASSERT_EQ(withoutFirst.size(), 2u);
  EXPECT_EQ(withoutFirst[0].address, VelkorAddress(0x03000076));
  EXPECT_EQ(withoutFirst[1].address, VelkorAddress(0x03000276));
  EXPECT_EQ(dataFrom(withoutFirst, 0), joined(all, map, 1));

  MultiBody noLast = all;
  noLast.erase(SynthPath{sp::tone, sp::i(3)});
  const auto withoutLast = seen(jd990CompactSysexData(noLast, 16, start, map));
  ASSERT_EQ(withoutLast.size(), 3u);
  // Three tones are 276 bytes, still more than one message holds, so the last message carries 20.
  EXPECT_EQ(withoutLast[1].data.size() + withoutLast[2].data.size(), 3u * 92u);
  // The run ends where the missing tone starts: 03 00 00 76 + 3 × 92.
  EXPECT_EQ(withoutLast[2].address + VelkorAddress::fromInt(static_cast<int>(withoutLast[2].data.size())), VelkorAddress(0x0300030A));

  MultiBody noSecond = all;
  noSecond.erase(SynthPath{sp::tone, sp::i(1)});
  // A gap ends the run. Tone 0 goes out alone, and tones 2 and 3 begin a new message at 118 + 2 ×
  // 92 = 302, or 02 2E; joined to tone 0, their data would land on tone 1's place.
  const auto gap = seen(jd990CompactSysexData(noSecond, 16, start, map));
  ASSERT_EQ(gap.size(), 3u);
  EXPECT_EQ(gap[0].address, start);
  EXPECT_EQ(gap[0].data, all.at(SynthPath{sp::common}));
  EXPECT_EQ(gap[1].address, VelkorAddress(0x03000076));
  EXPECT_EQ(gap[1].data, all.at(SynthPath{sp::tone, sp::i(0)}));
  EXPECT_EQ(gap[2].address, VelkorAddress(0x0300022E));
  Bytes later = all.at(SynthPath{sp::tone, sp::i(2)});
  const Bytes& last = all.at(SynthPath{sp::tone, sp::i(3)});
  later.insert(later.end(), last.begin(), last.end());
  EXPECT_EQ(gap[2].data, later);
  // Nothing lands on tone 1's bytes, 03 00 01 52 to 03 00 02 2D.
  for (const auto& m : gap) {
    // hi is one past the last byte written, so tone 0's message, which ends exactly where tone 1
    // starts, passes. Plain integers let a data length be added without seven-bit carries.
    const int lo = m.address.intValue(), hi = lo + static_cast<int>(m.data.size());
    EXPECT_TRUE(hi <= VelkorAddress(0x03000152).intValue() || lo >= VelkorAddress(0x0300022E).intValue())
        << m.address.hexString(4);
  }
  for (const auto& m : gap) EXPECT_TRUE(m.checksumHolds);
}

}  // namespace JD990SysexTests
