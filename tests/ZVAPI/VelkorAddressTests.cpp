/*
 * Pins down an address that packs 7-bit digits, one per byte, into an integer. Arithmetic acts on
 * the linear number those digits stand for and wraps modulo 2^28, while equality, order and
 * hashing use the packed value as stored. The helpers tested further on turn numbers and addresses
 * into rows of bytes, and the checksum is built over such a row plus data. Literal cases come
 * first; seeded samples then compare the results with ordinary integer arithmetic.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <numeric>
#include <random>
#include <set>
#include <unordered_set>

#include "Fixtures/VelkorPrinters.h"
#include "ZVAPI/Vocabulary/Console.h"
#include "ZVAPI/Vocabulary/VelkorAddress.h"

// Names of this file stay its own where test files are compiled together.
namespace VelkorAddressTests {

using namespace zv;

constexpr VelkorAddress A(std::int64_t packed) { return VelkorAddress(packed); }

/// Every byte of the packed value is a 7-bit digit and nothing lies above the fourth.
bool wellFormed(VelkorAddress a) { return (a.value & ~std::int64_t{0x7F7F7F7F}) == 0; }

TEST(VelkorAddress, FlatNumbersAndAddition) {
  EXPECT_EQ(VelkorAddress(0x7F).intValue(), 127);
  EXPECT_EQ(VelkorAddress(0x0100).intValue(), 128);
  EXPECT_EQ(VelkorAddress(0x01020304).intValue(), 4 + 3 * 128 + 2 * 16384 + 1 * 2097152);
  // Digits carry at 7 bits.
  EXPECT_EQ(VelkorAddress(0x7F) + VelkorAddress(0x01), VelkorAddress(0x0100));
  EXPECT_EQ(VelkorAddress(0x007F7F) + VelkorAddress(0x01), VelkorAddress(0x010000));
  // Beyond the fourth digit the carry is lost.
  EXPECT_EQ(VelkorAddress(0x7F7F7F7F) + VelkorAddress(0x01), VelkorAddress(0));
}

TEST(VelkorAddress, ArithmeticEdgeCases) {
  struct Case {
    const char* what;
    VelkorAddress got, want;
  };
  // The literals are packed and the factors are plain numbers: 0x20 * 6 is 192, or 1 * 128 + 64,
  // hence 0x140. The top address is 2^28 - 1, which acts as -1 under the wrap, so multiplying it
  // by 1000000 gives the address of -1000000.
  const Case cases[] = {
      {"linear 129 packs as 0x101", VelkorAddress::fromInt(129), A(0x101)},
      {"linear 128 packs as 0x100", VelkorAddress::fromInt(128), A(0x100)},
      {"-1 packs as 7F 7F 7F 7F", VelkorAddress::fromInt(-1), A(0x7F7F7F7F)},
      {"0x7F + 1 carries", A(0x7F) + A(0x01), A(0x100)},
      {"00 7F + 1 carries", A(0x007F) + A(0x01), A(0x0100)},
      {"0x100 - 1 borrows", A(0x100) - A(0x01), A(0x7F)},
      {"7F 7F 7F 7F + 1 wraps", A(0x7F7F7F7F) + A(0x01), A(0)},
      {"01 00 00 00 - 02 00 00 00 wraps", A(0x01000000) - A(0x02000000), A(0x7F000000)},
      {"0x20 * 6", A(0x20) * 6, A(0x140)},
      {"6 * 0x20", 6 * A(0x20), A(0x140)},
      {"0x200 * 3", A(0x200) * 3, A(0x600)},
      // Products far past 32 bits wrap modulo 2^28 rather than overflowing.
      {"top address * 1000000", A(0x7F7F7F7F) * 1000000, VelkorAddress::fromInt(-1000000)},
      {"top address * (2^40 + 3)", A(0x7F7F7F7F) * ((std::int64_t{1} << 40) + 3), VelkorAddress::fromInt(-3)},
      {"0x100 * -1", A(0x100) * -1, VelkorAddress::fromInt(-128)},
      {"bytes 01 00 10 00", VelkorAddress(Bytes{0x01, 0x00, 0x10, 0x00}), A(0x01001000)},
      {"bytes 01 80 unmasked", VelkorAddress(Bytes{0x01, 0x80}), A(0x180)},
      {"no bytes", VelkorAddress(Bytes{}), A(0)},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.what;

  EXPECT_EQ(A(0x101).intValue(), 129);
  EXPECT_EQ(A(0x180).intValue(), 128);  // the top bit of a digit is not read
  EXPECT_EQ(A(0x140) / A(0x20), 6);
  // 0x150 is 128 + 80 = 208, and 208 / 32 = 6.5 is cut to 6.
  EXPECT_EQ(A(0x150) / A(0x20), 6);  // truncating
  EXPECT_EQ(A(0x7F7F7F7F).intValue(), (1 << 28) - 1);
}

TEST(VelkorAddress, EqualityOrderAndHashUseThePackedValue) {
  // 0x80 reads as linear 0, yet it is its own address, sorting above 0x7F.
  EXPECT_EQ(A(0x80).intValue(), 0);
  EXPECT_NE(A(0x80), A(0));
  EXPECT_GT(A(0x80), A(0x7F));
  EXPECT_LT(A(0x7F), A(0x100));

  const std::set<VelkorAddress> sorted{A(0x100), A(0x80), A(0x7F), A(0)};
  EXPECT_EQ(std::vector<VelkorAddress>(sorted.begin(), sorted.end()), (std::vector{A(0), A(0x7F), A(0x80), A(0x100)}));

  const std::unordered_set<VelkorAddress> hashed{A(0x80), A(0), A(0x180), A(0x100)};
  // 0x80 and 0 are both linear 0, and 0x180 and 0x100 are both linear 128, so hashing and
  // comparing by linear value would leave two entries instead of four.
  EXPECT_EQ(hashed.size(), 4u);
  EXPECT_TRUE(hashed.contains(A(0x180)));
  EXPECT_FALSE(hashed.contains(A(0x7F)));
}

TEST(VelkorAddress, BytesAndText) {
  // The count keeps the lowest bytes, so the leading 01 falls away here; a count above the width
  // is filled with zeros in front.
  EXPECT_EQ(A(0x01021304).sysexBytes(3), (Bytes{0x02, 0x13, 0x04}));
  EXPECT_EQ(A(0x01021304).sysexBytes(4), (Bytes{0x01, 0x02, 0x13, 0x04}));
  EXPECT_EQ(A(0x1000).sysexBytes(10), (Bytes{0, 0, 0, 0, 0, 0, 0, 0, 0x10, 0x00}));
  EXPECT_TRUE(A(0x1000).sysexBytes(0).empty());
  EXPECT_EQ(A(0x100A).hexString(4), "0000100A");
  EXPECT_EQ(A(0x11000).hexString(4), "00011000");
  EXPECT_EQ(A(0x7F7F7F7F).hexString(3), "7F7F7F");
}

TEST(VelkorAddress, IntegerHelpers) {
  // 200 = 1 * 128 + 72, and 72 is 0x48.
  EXPECT_EQ(bytes7bit(200, 2), (Bytes{0x01, 0x48}));
  EXPECT_EQ(bytes7bit(300, 2), (Bytes{0x02, 0x2C}));
  // 16384 needs a third digit, which two places cannot hold, so the result wraps to zeros.
  EXPECT_EQ(bytes7bit(0x3FFF + 1, 2), (Bytes{0x00, 0x00}));
  EXPECT_EQ(bytes7bit(-1, 2), (Bytes{0x7F, 0x7F}));
  EXPECT_EQ(bytes7bit(5, 1), (Bytes{0x05}));
  EXPECT_TRUE(bytes7bit(5, 0).empty());

  EXPECT_EQ(bytesMsbFirst(0x1234, 2), (Bytes{0x12, 0x34}));
  EXPECT_EQ(bytesMsbFirst(0x1234, 1), (Bytes{0x34}));
  // Nine bytes are one more than a 64-bit integer has; the extra one in front must repeat the
  // sign.
  EXPECT_EQ(bytesMsbFirst(-1, 9), Bytes(9, 0xFF));
  EXPECT_TRUE(bytesMsbFirst(0x1234, 0).empty());

  EXPECT_EQ(intMsbFirst(Bytes{0x12, 0x34}), 0x1234);
  EXPECT_EQ(intMsbFirst(Bytes{0x01, 0x80}), 0x180);
  EXPECT_EQ(intMsbFirst(Bytes{}), 0);
  // Round trip through the row.
  EXPECT_EQ(intMsbFirst(bytesMsbFirst(0x0102030405, 5)), 0x0102030405);
}

TEST(VelkorAddress, SumsDifferencesAndDigitsOverASample) {
  // These values sit on both sides of the places where a digit fills up, such as 127 and 128, so
  // sums and differences among them carry and borrow across digits.
  std::vector<std::int64_t> values{0, 127, 128, 16383, 16384, (1 << 21) - 1, 1 << 21, (1 << 28) - 1};
  // The fixed seed lets a failing pair come up again on the next run with the same standard
  // library.
  std::mt19937 draw(20261217);
  std::uniform_int_distribution<std::int64_t> linear(0, (1 << 28) - 1);
  for (int k = 0; k < 40; ++k) values.push_back(linear(draw));

  constexpr std::int64_t space = std::int64_t{1} << 28;
  for (const auto v : values) {
    for (const auto d : values) {
      const VelkorAddress a = VelkorAddress::fromInt(v), b = VelkorAddress::fromInt(d);
      const VelkorAddress sum = a + b, difference = a - b;
      ASSERT_EQ(sum, VelkorAddress::fromInt((v + d) % space)) << v << " + " << d;
      ASSERT_EQ(sum.intValue(), (v + d) % space);
      // In C++ the remainder of a negative number is negative or zero, so the space is added and
      // the remainder taken again: 0 - 1 gives -1, then 2^28 - 1.
      ASSERT_EQ(difference.intValue(), ((v - d) % space + space) % space) << v << " - " << d;
      ASSERT_TRUE(wellFormed(sum) && wellFormed(difference)) << v << ", " << d;
      // Adding back what was subtracted must restore the address even when the difference wrapped
      // below zero.
      ASSERT_EQ(difference + b, a) << v << ", " << d;
    }
  }
}

TEST(VelkorAddress, ChecksumBringsTheSevenBitSumToZero) {
  // The address bytes sum to 0 + 1 + 2 + 3 = 6 and the data to 64 + 127 = 191. 197 leaves 69
  // modulo 128, and 128 - 69 = 59 = 0x3B.
  EXPECT_EQ(VelkorChecksum(A(0x10203), Bytes{0x40, 0x7F}, 4), 0x3B);
  EXPECT_EQ(VelkorChecksum(A(0), Bytes{}, 4), 0);
  EXPECT_EQ(VelkorChecksum(A(0), Bytes{0x01}, 4), 0x7F);
  // Only the given number of address bytes counts.
  EXPECT_EQ(VelkorChecksum(A(0x01000000), Bytes{}, 3), 0);
  // With four bytes the leading 01 counts, and 128 - 1 = 0x7F.
  EXPECT_EQ(VelkorChecksum(A(0x01000000), Bytes{}, 4), 0x7F);

  std::mt19937 draw(4711);
  // The count may be 0, so empty data can be drawn too, and data bytes stay within 7 bits as in a
  // real message.
  std::uniform_int_distribution<int> linear(0, (1 << 28) - 1), count(0, 300), byte(0, 0x7F);
  for (int k = 0; k < 200; ++k) {
    const VelkorAddress address = VelkorAddress::fromInt(linear(draw));
    Bytes data(static_cast<std::size_t>(count(draw)));
    for (auto& b : data) b = static_cast<std::uint8_t>(byte(draw));
    const auto addressBytes = address.sysexBytes(4);
    // The initial 0 is an int, so the bytes are summed as int and do not wrap at 256.
    const int sum = std::accumulate(addressBytes.begin(), addressBytes.end(), 0) + std::accumulate(data.begin(), data.end(), 0) +
                    VelkorChecksum(address, data, 4);
    ASSERT_EQ(sum % 128, 0) << address.hexString(4) << " with " << data.size() << " bytes";
  }
}

TEST(VelkorAddressDeathTest, DivisionByAZeroSizeStopsTheProgram) {
  const auto divide = [] {
    // The death test runs this in a child process and matches what the child writes to stderr. The
    // sink is set inside the lambda so that console lines go there and the parent keeps its own
    // sink.
    setConsoleSink([](std::string_view line) {
      // A string_view need not end in a zero byte, so the length is passed.
      std::fwrite(line.data(), 1, line.size(), stderr);
      std::fputc('\n', stderr);
    });
    return A(0x100) / A(0x80);  // 0x80 reads as zero
  };
  EXPECT_DEATH(divide(), "by a zero size");
}

}  // namespace VelkorAddressTests
