/*
 * Checks how data-set messages are laid into one contiguous image of device memory and how that
 * image is read and cut into messages again. Messages built with a fixed framing go through the
 * laying-out step, which yields a start address, an end address and the bytes between them. Reads
 * and cuts then work from that image, and the round-trip case feeds the cut messages back in
 * shuffled order. Positions are computed with seven-bit address digits, so 0x1000 and 0x1100 lie
 * 128 bytes apart.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "Fixtures/VelkorPrinters.h"
#include "ZVAPI/AddressMap/VelkorWerkData.h"
#include "ZVAPI/Vocabulary/APIError.h"

// Names of this file stay its own where test files are compiled together.
namespace VelkorWerkDataTests {

using namespace zv;

constexpr VelkorAddress A(std::int64_t packed) { return VelkorAddress(packed); }

const VelkorSysexTrussWerk& jvWerk() {
  static const VelkorSysexTrussWerk werk(Bytes{0x6A}, 4);
  return werk;
}

/// A data-set message of `count` bytes, each `fill`, written at `address`.
Bytes message(VelkorAddress address, std::size_t count, std::uint8_t fill) {
  // The bytes are copied out before the temporary message is destroyed. A count of 0 gives a whole
  // message without data.
  return *jvWerk().sysexMsg(0x10, address, Bytes(count, fill)).sysexBytes();
}

Bytes dataOf(const Bytes& m) {
  const auto offset = static_cast<std::size_t>(jvWerk().parseOffset);
  // The two bytes dropped from the end are the checksum and F7; a message too short to hold them
  // after its address gives no data.
  return m.size() < offset + 2 ? Bytes{} : Bytes(m.begin() + static_cast<std::ptrdiff_t>(offset), m.end() - 2);
}

bool checksumHolds(const Bytes& m) {
  int sum = 0;
  // The sum starts at the address and stops before F7. For address 0x1000 and data 0x05 the
  // checksum is 0x6B, and 16 + 5 + 107 = 128 leaves 0.
  for (std::size_t k = static_cast<std::size_t>(jvWerk().dataSetHeaderCount); k + 1 < m.size(); ++k) sum += m[k];
  return m.size() > 2 && m.back() == 0xF7 && sum % 128 == 0;
}

VelkorWerkData laid(const std::vector<Bytes>& messages) { return VelkorWerkData::fromSysexData(messages, jvWerk()); }

Bytes seededBytes(std::size_t count, unsigned seed) {
  std::mt19937 draw(seed);
  // Values stop at 0x7F because messages carry seven-bit data; larger ones would not come back
  // unchanged.
  std::uniform_int_distribution<int> byte(0, 0x7F);
  Bytes out(count);
  for (auto& b : out) b = static_cast<std::uint8_t>(byte(draw));
  return out;
}

TEST(VelkorWerkData, LayingOutMessages) {
  {
    SCOPED_TRACE("no messages");
    const auto d = laid({});
    EXPECT_EQ(d.startAddress, A(0));
    EXPECT_EQ(d.endAddress, A(0));
    EXPECT_TRUE(d.slab.empty());
    EXPECT_TRUE(d.sysexMsgs(0x10, A(0), A(0x100)).empty());
  }
  {
    SCOPED_TRACE("two full digits apart, in either order");
    // Each message holds 0x80 = 128 bytes, so the first ends exactly where the second starts and
    // the image has no gap.
    const auto up = laid({message(A(0x1000), 0x80, 1), message(A(0x1100), 0x80, 2)});
    EXPECT_EQ(up.startAddress, A(0x1000));
    EXPECT_EQ(up.endAddress, A(0x1200));
    ASSERT_EQ(up.slab.size(), 256u);
    EXPECT_EQ(up.slab[127], 1);
    EXPECT_EQ(up.slab[128], 2);
    const auto down = laid({message(A(0x1100), 0x80, 2), message(A(0x1000), 0x80, 1)});
    EXPECT_EQ(down.slab, up.slab);
    EXPECT_EQ(down.endAddress, up.endAddress);
  }
  {
    SCOPED_TRACE("a gap stays zero");
    const auto d = laid({message(A(0x00), 16, 1), message(A(0x20), 16, 2)});
    Bytes want(48, 0);
    std::fill(want.begin(), want.begin() + 16, 1);
    std::fill(want.begin() + 32, want.end(), 2);
    EXPECT_EQ(d.slab, want);
  }
  {
    SCOPED_TRACE("the later of two at one address wins; checksums are not examined");
    Bytes second = message(A(0x40), 4, 9);
    // This flips bits of the checksum, which is next to last, and leaves the data intact.
    second[second.size() - 2] ^= 0x55;
    const auto d = laid({message(A(0x40), 4, 8), second});
    EXPECT_EQ(d.slab, Bytes(4, 9));
  }
  {
    // An earlier message that reaches past the last one keeps its bytes inside the slab.
    SCOPED_TRACE("the end is the furthest end of any message");
    // The first message covers offsets 0 to 63 and the second only 16 to 19. Taking the end from
    // the last message would give 0x14 and lose 44 bytes.
    const auto d = laid({message(A(0x00), 64, 1), message(A(0x10), 4, 2)});
    EXPECT_EQ(d.endAddress, A(0x40));
    Bytes want(64, 1);
    std::fill(want.begin() + 16, want.begin() + 20, 2);
    EXPECT_EQ(d.slab, want);
  }
  {
    SCOPED_TRACE("messages too short to carry data");
    Bytes cut = message(A(0x1000), 4, 1);
    // This leaves the full address and one byte after it, one short of the two closing bytes.
    cut.resize(static_cast<std::size_t>(jvWerk().parseOffset) + 1);
    // These two are complete but empty. Their addresses are 2048 bytes apart, yet that distance
    // must not become an image of zeros.
    const Bytes empty1 = message(A(0x0000), 0, 0), empty2 = message(A(0x1000), 0, 0);
    for (const auto& list : {std::vector<Bytes>{cut}, std::vector<Bytes>{empty1, empty2}, std::vector<Bytes>{cut, empty2}}) {
      const auto d = laid(list);
      EXPECT_EQ(d.startAddress, A(0));
      EXPECT_EQ(d.endAddress, A(0));
      EXPECT_TRUE(d.slab.empty());
    }
    // Among messages that carry data, a short one is dropped.
    const auto d = laid({cut, message(A(0x1010), 2, 3)});
    EXPECT_EQ(d.startAddress, A(0x1010));
    EXPECT_EQ(d.slab, Bytes(2, 3));
  }
  {
    // An address digit with its top bit set reads below the start; it has no place in the image.
    SCOPED_TRACE("a stray top bit in an address");
    Bytes stray = message(A(0x00), 4, 5);
    // Index 8 is the last address byte. Its low seven bits are 0, so the message lands 16 bytes
    // before the start at 0x10.
    stray[8] = 0x80;
    const auto d = laid({message(A(0x10), 2, 6), stray});
    EXPECT_EQ(d.startAddress, A(0x10));
    EXPECT_EQ(d.slab, Bytes(2, 6));
  }
  {
    SCOPED_TRACE("one buffer of messages and stray bytes");
    // The stray bytes stand before the first F0 and after the last F7, and the message with the
    // higher address comes first.
    Bytes buffer{0x00, 0xF7};
    for (const auto& m : {message(A(0x1100), 2, 2), message(A(0x1000), 2, 1)}) buffer.insert(buffer.end(), m.begin(), m.end());
    buffer.push_back(0x42);
    const auto d = VelkorWerkData::fromData(buffer, jvWerk());
    EXPECT_EQ(d.startAddress, A(0x1000));
    EXPECT_EQ(d.endAddress, A(0x1102));
    ASSERT_EQ(d.slab.size(), 130u);
    EXPECT_EQ(d.slab[1], 1);
    EXPECT_EQ(d.slab[128], 2);
  }
}

TEST(VelkorWerkData, LayoutsWiderThanAnyDumpAreRefused) {
  constexpr std::int64_t limit = VelkorWerkData::maxSlabBytes;
  // The second byte sits at offset limit - 1, which makes the image exactly as large as allowed.
  // One step further is refused below.
  const auto d = laid({message(A(0), 1, 1), message(VelkorAddress::fromInt(limit - 1), 1, 2)});
  EXPECT_EQ(static_cast<std::int64_t>(d.slab.size()), limit);
  EXPECT_EQ(d.slab.back(), 2);

  EXPECT_THROW(laid({message(A(0), 1, 1), message(VelkorAddress::fromInt(limit), 1, 2)}), APIError);
  // Far-apart addresses, as a corrupt dump might carry, would need 254 MiB.
  EXPECT_THROW(laid({message(A(0), 1, 1), message(A(0x7F000000), 1, 2)}), APIError);
}

TEST(VelkorWerkData, ReadingRanges) {
  const auto d = laid({message(A(0x1000), 24, 7)});
  // Offsets here count from the image's start: 8 + 16 = 24 ends exactly at its last byte. From
  // 0x10 the range would need 32 bytes, so all 16 read as zero, even the 8 that exist.
  EXPECT_EQ(d.bytes(A(0x08), A(0x10)), Bytes(16, 7));
  // A range reaching past the slab reads as zeros, never as part of it.
  EXPECT_EQ(d.bytes(A(0x10), A(0x10)), Bytes(16, 0));
  // This read takes an absolute address instead, so 0x1004 is offset 4.
  EXPECT_EQ(d.data(A(0x1004), A(0x04)), Bytes(4, 7));
  EXPECT_EQ(d.data(A(0x0F7F), A(0x04)), Bytes(4, 0));  // below the start: wraps, reads zeros
  EXPECT_TRUE(d.bytes(A(0x00), A(0x00)).empty());

  const auto& werk = jvWerk();
  EXPECT_EQ(*werk.sysexMsg(0x10, d, A(0x1008), A(0x02)).sysexBytes(), message(A(0x1008), 2, 7));
  // A range outside the image still makes a message, filled with zeros.
  EXPECT_EQ(*werk.sysexMsg(0x10, d, A(0x2000), A(0x02)).sysexBytes(), message(A(0x2000), 2, 0));
}

TEST(VelkorWerkData, CuttingAndLayingBackAMultiMessageDump) {
  const Bytes dump = seededBytes(300, 1080);
  const auto source = laid({*jvWerk().sysexMsg(0x10, A(0x1000), dump).sysexBytes()});
  ASSERT_EQ(source.slab, dump);
  // 300 is 2 * 128 + 44, so the end address is 0x122C.
  EXPECT_EQ(source.endAddress, A(0x1000) + VelkorAddress::fromInt(300));

  // The third argument is the data size of a piece: 0x100 means 128 bytes, and the last piece
  // takes the 44 left over.
  const auto messages = source.sysexMsgs(0x10, A(0), A(0x100));
  ASSERT_EQ(messages.size(), 3u);
  const VelkorAddress addresses[] = {A(0x1000), A(0x1100), A(0x1200)};
  const std::size_t sizes[] = {128, 128, 44};
  std::vector<Bytes> rows;
  std::size_t at = 0;
  for (std::size_t k = 0; k < 3; ++k) {
    const Bytes& row = *messages[k].sysexBytes();
    EXPECT_EQ(jvWerk().address(row), addresses[k]) << k;
    EXPECT_EQ(dataOf(row), Bytes(dump.begin() + static_cast<std::ptrdiff_t>(at), dump.begin() + static_cast<std::ptrdiff_t>(at + sizes[k])))
        << k;
    EXPECT_EQ(row[2], 0x10);
    EXPECT_TRUE(checksumHolds(row)) << k;
    at += sizes[k];
    rows.push_back(row);
  }

  // The fixed seed repeats the same shuffles on each run, and the engine carries on from round to
  // round.
  std::mt19937 draw(7);
  for (int round = 0; round < 4; ++round) {
    std::shuffle(rows.begin(), rows.end(), draw);
    const auto back = laid(rows);
    EXPECT_EQ(back.startAddress, source.startAddress);
    EXPECT_EQ(back.endAddress, source.endAddress);
    EXPECT_EQ(back.slab, dump);
  }

  // Elsewhere in memory, in larger pieces.
  const auto moved = source.sysexMsgs(0x11, A(0x100000), A(0x200));
  ASSERT_EQ(moved.size(), 2u);
  EXPECT_EQ(jvWerk().address(*moved[0].sysexBytes()), A(0x101000));
  EXPECT_EQ(dataOf(*moved[0].sysexBytes()).size(), 256u);
  EXPECT_EQ(jvWerk().address(*moved[1].sysexBytes()), A(0x101200));
  EXPECT_EQ(dataOf(*moved[1].sysexBytes()).size(), 44u);
  EXPECT_EQ((*moved[1].sysexBytes())[2], 0x11);
}

TEST(VelkorWerkData, CuttingFromAddressZeroAndItsPreconditions) {
  const auto source = laid({*jvWerk().sysexMsg(0x10, A(0), seededBytes(300, 2)).sysexBytes()});
  const auto messages = source.sysexMsgs(0x10, A(0), A(0x100));
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(jvWerk().address(*messages[0].sysexBytes()), A(0x000));
  EXPECT_EQ(jvWerk().address(*messages[1].sysexBytes()), A(0x100));
  EXPECT_EQ(jvWerk().address(*messages[2].sysexBytes()), A(0x200));
  EXPECT_EQ(dataOf(*messages[2].sysexBytes()).size(), 44u);

  // A content size of nothing would never advance; 0x80 reads as 0.
  EXPECT_THROW(source.sysexMsgs(0x10, A(0), A(0)), APIError);
  EXPECT_THROW(source.sysexMsgs(0x10, A(0), A(0x80)), APIError);
  // A device id of 0x80 is not a seven-bit data byte, so cutting fails before a message is
  // returned.
  EXPECT_THROW(source.sysexMsgs(0x80, A(0), A(0x100)), APIError);
}

}  // namespace VelkorWerkDataTests
