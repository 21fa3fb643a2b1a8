/*
 * Checks how voice data is framed into system exclusive messages and how a map of blocks goes out
 * as a few long messages instead of one per block. Fixture maps lay blocks end to end and seeded
 * bytes fill them. The messages produced are then taken apart into address, data and checksum
 * result, and compared with worked sizes and addresses. Addresses count in base 128, so 256 bytes
 * of data move an address on by 0x0200.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "Fixtures/VelkorPrinters.h"
#include "Fixtures/VelkorWerkFixtures.h"
#include "Velkor/JD800/JD800.h"
#include "ZVAPI/AddressMap/VelkorEditorTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorMultiPatchTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorSinglePatchTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorSysexTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Editors/FetchTransform.h"
#include "ZVAPI/Midi/MidiMessage.h"
#include "ZVAPI/Parameters/Parm.h"

// Names of this file stay its own where test files are compiled together.
namespace JD800SysexTests {

using namespace zv;
using namespace Velkor::JD800;
using zv::testing::velkorSeededBytes;

namespace {

VelkorSinglePatchTrussWerk block(int size) {
  // The size is given as address digits too: a block of 256 bytes has size 0x0200. The single
  // parameter plays no part in the layout under test.
  return sysexWerk().singlePatchWerk("Block", Parms{Parm::make("Level", {sp::level}, 0)}, {.size = VelkorAddress::fromInt(size)});
}

/// Blocks of the given sizes at their byte offsets, end to end, named part/i(k).
BlockMap fixtureMap(const std::vector<int>& sizes) {
  BlockMap map;
  int at = 0;
  for (std::size_t k = 0; k < sizes.size(); ++k) {
    // The running offset is a plain byte count, and fromInt turns it into base 128 digits. With
    // sizes 50, 72, 72 and 72 the blocks start at 0, 50, 122 and 194, and the last of these
    // becomes 0x0142.
    map.push_back({{sp::part, sp::i(static_cast<int>(k))}, VelkorAddress::fromInt(at), block(sizes[k])});
    at += sizes[k];
  }
  return map;
}

MultiBody seededBodies(const BlockMap& map, std::uint32_t seed = 3) {
  MultiBody bodies;
  // The seed moves on for each block, so that blocks sent in the wrong order do not pass as the
  // right ones.
  for (const auto& entry : map) bodies[entry.path] = velkorSeededBytes(static_cast<std::size_t>(entry.werk.size().intValue()), ++seed);
  return bodies;
}

struct Seen {
  // Counts the whole message, which is the data plus 10 bytes of framing.
  std::size_t length;
  VelkorAddress address;
  Bytes data;
  bool checksumHolds;
};

std::vector<Seen> seen(const MidiMessages& messages) {
  std::vector<Seen> out;
  for (const auto& m : messages) {
    const Bytes b = m.bytes();
    EXPECT_GE(b.size(), 10u);
    // Five header bytes, three address bytes, a checksum and the end byte make 10. A shorter
    // message is dropped here, because the slices below would run past its ends.
    if (b.size() < 10) continue;
    EXPECT_EQ(Bytes(b.begin(), b.begin() + 5), (Bytes{0xF0, 0x41, 0x10, 0x3D, 0x12}));
    EXPECT_EQ(b.back(), 0xF7);
    int sum = 0;
    // The sum takes in address, data and the checksum itself, leaving out the five header bytes
    // and the final F7. It must be a multiple of 128.
    for (std::size_t k = 5; k + 1 < b.size(); ++k) sum += b[k];
    out.push_back({b.size(), VelkorAddress(ByteSpan(b).subspan(5, 3)), Bytes(b.begin() + 8, b.end() - 2), sum % 128 == 0});
  }
  return out;
}

Bytes dataOf(const std::vector<Seen>& messages) {
  Bytes out;
  for (const auto& m : messages) out.insert(out.end(), m.data.begin(), m.data.end());
  return out;
}

Bytes joined(const MultiBody& bodies, const BlockMap& map) {
  Bytes out;
  // Walks the map, not the bodies, so the bytes come in the order of the map's entries. A body
  // missing for an entry makes at() throw.
  for (const auto& entry : map) {
    const auto& b = bodies.at(entry.path);
    out.insert(out.end(), b.begin(), b.end());
  }
  return out;
}

}  // namespace

TEST(JD800Sysex, DataSetAndRequestFraming) {
  const auto& werk = sysexWerk();
  EXPECT_EQ(werk.addressCount, 3);
  EXPECT_EQ(werk.parseOffset, 8);

  const Parm level = Parm::make(std::nullopt, {sp::level}, 16);
  Bytes body(50, 0);
  // The value 100 (0x64) at byte 16 (0x10) sums to 116 with its address, so the checksum expected
  // below is 128 - 116 = 12, or 0x0C.
  body[16] = 100;
  const auto set = werk.paramSetData(body, 16, VelkorAddress(0), level);
  ASSERT_EQ(set.size(), 1u);
  EXPECT_EQ(set[0].bytes(), (Bytes{0xF0, 0x41, 0x10, 0x3D, 0x12, 0x00, 0x00, 0x10, 0x64, 0x0C, 0xF7}));

  const auto editor = werk.editorWerk("jd800-test", std::nullopt, {{{sp::patch}, VelkorAddress(0), voiceWerk()}});
  const auto fetch = editor.singleFetchTransform({sp::patch});
  ASSERT_TRUE(fetch);
  // The request carries a size where a data set carries data: 00 03 00 is 3 * 128 = 384 bytes, the
  // whole voice, and its checksum is 128 - 3 = 0x7D.
  EXPECT_EQ(std::get<FetchTransform::Truss>(fetch->kind).fn(0x10),
            (Bytes{0xF0, 0x41, 0x10, 0x3D, 0x11, 0x00, 0x00, 0x00, 0x00, 0x03, 0x00, 0x7D, 0xF7}));

  // Whatever the address and data, address + data + checksum come to a multiple of 128.
  for (std::uint32_t seed = 1; seed <= 20; ++seed) {
    const Bytes digits = velkorSeededBytes(3, seed);
    const Bytes data = velkorSeededBytes(1 + seed * 13 % 300, seed + 100);
    // The digits are packed eight bits apart, as in the hex literals of this file. Using fromInt
    // here would be wrong, as it takes a byte count.
    const VelkorAddress address(std::int64_t{digits[0]} << 16 | std::int64_t{digits[1]} << 8 | digits[2]);
    const auto messages = seen({werk.sysexMsg(16, address, data)});
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].length, data.size() + 10) << seed;
    EXPECT_EQ(messages[0].address, address) << seed;
    EXPECT_TRUE(messages[0].checksumHolds) << seed;
  }
}

TEST(JD800Sysex, CompactSendingOfTheInstrumentsObjects) {
  struct Row {
    const char* name;
    BlockMap map;
    VelkorAddress start;
    std::vector<std::pair<std::size_t, VelkorAddress>> messages;  // data bytes at address
    std::size_t total;
  };
  std::vector<int> specialSetup{10};
  specialSetup.insert(specialSetup.end(), 61, 88);
  std::vector<std::pair<std::size_t, VelkorAddress>> specialMessages;
  // The setup holds 10 + 61 * 88 = 5378 bytes, which is 21 messages of 256 and a rest of 2. The
  // rest starts at byte 5376 = 42 * 128, hence 0x2A00 past the start.
  for (int k = 0; k < 21; ++k) specialMessages.push_back({256, VelkorAddress(0x010000) + VelkorAddress::fromInt(256 * k)});
  specialMessages.push_back({2, VelkorAddress(0x012A00)});

  // The last column is the data plus 10 bytes for each message: the voice has 384 bytes in two
  // messages, so 404. Slices ignore block borders, so the first 256 bytes of the voice end inside
  // a tone.
  const Row rows[] = {
      {"voice", voiceMap(), VelkorAddress(0), {{256, VelkorAddress(0)}, {128, VelkorAddress(0x0200)}}, 404},
      {"part voice", fixtureMap({50, 72, 72, 72, 72}), VelkorAddress(0x1252), {{256, VelkorAddress(0x1252)}, {82, VelkorAddress(0x1452)}}, 358},
      {"special setup", fixtureMap(specialSetup), VelkorAddress(0x010000), specialMessages, 5598},
      {"parts", fixtureMap({6, 6, 6, 6, 6, 4}), VelkorAddress(0x030000), {{34, VelkorAddress(0x030000)}}, 44},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const MultiBody bodies = seededBodies(row.map);
    const auto messages = seen(compactSysexData(bodies, 16, row.start, row.map));
    ASSERT_EQ(messages.size(), row.messages.size());
    std::size_t total = 0;
    for (std::size_t k = 0; k < messages.size(); ++k) {
      EXPECT_EQ(messages[k].data.size(), row.messages[k].first) << k;
      EXPECT_EQ(messages[k].address, row.messages[k].second) << k;
      EXPECT_TRUE(messages[k].checksumHolds) << k;
      total += messages[k].length;
    }
    EXPECT_EQ(total, row.total);
    EXPECT_EQ(dataOf(messages), joined(bodies, row.map));
  }
}

TEST(JD800Sysex, SliceEdgesAndCarries) {
  // Exactly 256 bytes must not leave an empty second message, and one more byte must open one.
  // From 0x7F00 the step of 0x0200 carries into the top digit, giving 0x010100.
  const std::tuple<int, VelkorAddress, std::vector<std::pair<std::size_t, VelkorAddress>>> cases[] = {
      {256, VelkorAddress(0x0100), {{256, VelkorAddress(0x0100)}}},
      {257, VelkorAddress(0x0100), {{256, VelkorAddress(0x0100)}, {1, VelkorAddress(0x0300)}}},
      {257, VelkorAddress(0x7F00), {{256, VelkorAddress(0x7F00)}, {1, VelkorAddress(0x010100)}}},
      {300, VelkorAddress(0x1252), {{256, VelkorAddress(0x1252)}, {44, VelkorAddress(0x1452)}}},
  };
  for (const auto& [size, start, expected] : cases) {
    const BlockMap map = fixtureMap({size});
    const auto messages = seen(compactSysexData(seededBodies(map), 16, start, map));
    ASSERT_EQ(messages.size(), expected.size()) << size;
    for (std::size_t k = 0; k < expected.size(); ++k) {
      EXPECT_EQ(messages[k].data.size(), expected[k].first) << size << " " << k;
      EXPECT_EQ(messages[k].address, expected[k].second) << size << " " << k;
    }
  }
  EXPECT_TRUE(compactSysexData({}, 16, VelkorAddress(0), {}).empty());
}

TEST(JD800Sysex, EveryBlockKeepsItsPlace) {
  const BlockMap map = fixtureMap({4, 6, 3});
  MultiBody bodies = seededBodies(map);

  // A missing block goes out as zeros of its size.
  MultiBody missing = bodies;
  missing.erase({sp::part, sp::i(1)});
  Bytes expected = bodies.at({sp::part, sp::i(0)});
  expected.insert(expected.end(), 6, 0);
  // This reference stays valid because the two altered sets are copies and the original bodies are
  // left alone.
  const Bytes& last = bodies.at({sp::part, sp::i(2)});
  expected.insert(expected.end(), last.begin(), last.end());
  EXPECT_EQ(dataOf(seen(compactSysexData(missing, 16, VelkorAddress(0), map))), expected);

  // A block of the wrong length is cut or padded to its size, so the next lands where it belongs.
  MultiBody wrong = bodies;
  // Seven bytes are cut to the block's four, and the two bytes of the next block are followed by
  // four zeros, so the third block still starts at byte 10.
  wrong[{sp::part, sp::i(0)}] = Bytes{1, 2, 3, 4, 5, 6, 7};
  wrong[{sp::part, sp::i(1)}] = Bytes{9, 9};
  const Bytes sent = dataOf(seen(compactSysexData(wrong, 16, VelkorAddress(0), map)));
  EXPECT_EQ(sent, (Bytes{1, 2, 3, 4, 9, 9, 0, 0, 0, 0, last[0], last[1], last[2]}));
}

TEST(JD800Sysex, MapSortedByAddressKeepsDeclaredOrderOfEqualOnes) {
  // Two blocks share address 0x10, which only a stable sort keeps in declared order.
  BlockMap map{
      {{sp::tone}, VelkorAddress(0x10), block(2)},
      {{sp::common}, VelkorAddress(0), block(2)},
      {{sp::fx}, VelkorAddress(0x10), block(2)},
  };
  const BlockMap sorted = sortMapByAddress(map);
  ASSERT_EQ(sorted.size(), 3u);
  EXPECT_EQ(sorted[0].path, SynthPath{sp::common});
  EXPECT_EQ(sorted[1].path, SynthPath{sp::tone});
  EXPECT_EQ(sorted[2].path, SynthPath{sp::fx});

  // The message function lays the blocks out in that order, whatever the declared one.
  const MultiBody bodies{{{sp::tone}, Bytes{1, 1}}, {{sp::common}, Bytes{2, 2}}, {{sp::fx}, Bytes{3, 3}}};
  EXPECT_EQ(dataOf(seen(compactSysexDataFn(map)(bodies, 16, VelkorAddress(0)))), (Bytes{2, 2, 1, 1, 3, 3}));
}

}  // namespace JD800SysexTests
