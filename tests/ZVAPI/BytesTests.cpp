#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "ZVAPI/Vocabulary/Bytes.h"

// Names of this file stay its own where test files are compiled together.
namespace BytesTests {

using namespace zv;

// Bit fields are usable in constant expressions (packing tables are constexpr data).
static_assert(bits(std::uint8_t{0xF0}, 4, 7) == 15);
static_assert(signedBits(std::uint8_t{0xF0}, 4, 7) == -1);
static_assert(setBits(0, 4, 6, 0xFF) == 0x70);
static_assert(int8(200) == -56 && int16(40000) == -25536);
static_assert(pack78Count(8) == 10 && unpack87Count(10) == 8);

TEST(Bytes, Pack78ExamplesBothOrders) {
  const Bytes in{0x80, 0x01};
  EXPECT_EQ(pack78(in, 3), (Bytes{0x01, 0x00, 0x01}));
  EXPECT_EQ(packR78(in, 3), (Bytes{0x40, 0x00, 0x01}));
  Bytes data{0xF0};
  append78(data, in, 3);
  appendR78(data, in, 3);
  EXPECT_EQ(data, (Bytes{0xF0, 0x01, 0x00, 0x01, 0x40, 0x00, 0x01}));

  const Bytes seven{0x81, 0x02, 0x83, 0x04, 0x85, 0x06, 0x87};
  // Longer than the stream: zeros after it. Shorter: bytes past the end and their header bits go.
  EXPECT_EQ(pack78(seven, 10), (Bytes{0x55, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x00, 0x00}));
  EXPECT_EQ(pack78(seven, 4), (Bytes{0x05, 0x01, 0x02, 0x03}));
  EXPECT_EQ(packR78(seven, 4), (Bytes{0x50, 0x01, 0x02, 0x03}));
  // A group whose header has no room is left out whole.
  EXPECT_EQ(pack78(Bytes(8, 0xFF), 8), (Bytes{0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F}));
  EXPECT_EQ(pack78(seven, 0), Bytes{});
  EXPECT_EQ(pack78(seven, -3), Bytes{});
}

TEST(Bytes, Unpack87RangesAndShortInput) {
  const Bytes packed{0x01, 0x00, 0x01};
  EXPECT_EQ(unpack87(packed, 2), (Bytes{0x80, 0x00}));  // default range is the first count bytes
  EXPECT_EQ(unpack87(packed, 2, 0, 3), (Bytes{0x80, 0x01}));
  EXPECT_EQ(unpack87(Bytes(10, 0x7F), 7, 0, 16), Bytes(7, 0x00));  // input ends before the range
  EXPECT_EQ(unpack87(packed, 5), Bytes(5, 0x00));
  // Output past the stream stays zero; a range starting later counts groups from its start.
  EXPECT_EQ(unpack87(Bytes{0xF7, 0x01, 0x00, 0x01}, 4, 1, 4), (Bytes{0x80, 0x01, 0x00, 0x00}));
  // Ranges that are not ranges read nothing rather than anything outside the input.
  EXPECT_EQ(unpack87(packed, 2, 2, 1), Bytes(2, 0x00));
  EXPECT_EQ(unpack87(packed, 2, -1, 2), Bytes(2, 0x00));
  // The reversed form reads header bit 6 - k and keeps the data byte's own top bit.
  EXPECT_EQ(unpackR87(Bytes{0x40, 0x00, 0x01}, 2, 0, 3), (Bytes{0x80, 0x01}));
  EXPECT_EQ(unpackR87(Bytes{0x00, 0x81}, 1, 0, 2), (Bytes{0x81}));
  EXPECT_EQ(unpack87(Bytes{0x00, 0x81}, 1, 0, 2), (Bytes{0x01}));
}

TEST(Bytes, PackedAndNaturalLengths) {
  const std::pair<int, int> packedLengths[] = {{0, 0}, {1, 2}, {7, 8}, {8, 10}, {14, 16}, {-1, 0}};
  for (auto [n, expected] : packedLengths) EXPECT_EQ(pack78Count(n), expected) << n;
  const std::pair<int, int> naturalLengths[] = {{8, 7}, {9, 7}, {10, 8}, {16, 14}, {1, 0}, {0, 0}};
  for (auto [n, expected] : naturalLengths) {
    EXPECT_EQ(unpack87Count(n), expected) << n;
    EXPECT_EQ(unpack87(Bytes(static_cast<std::size_t>(n), 0)).size(), static_cast<std::size_t>(expected)) << n;
  }
}

TEST(Bytes, PackingRoundTripsEveryLength) {
  for (int n = 0; n <= 30; ++n) {
    const Bytes in = map(n, [](int i) { return static_cast<std::uint8_t>(i * 37 + 0x5A); });
    const int packedCount = pack78Count(n);
    const Bytes packed = pack78(in, packedCount);
    for (auto b : packed) EXPECT_LT(b, 0x80);
    EXPECT_EQ(unpack87(packed), in) << n;
    EXPECT_EQ(unpack87(packed, n, 0, packedCount), in) << n;
    EXPECT_EQ(unpackR87(packR78(in, packedCount), n, 0, packedCount), in) << n;
  }
  EXPECT_EQ(unpack87(Bytes{0x01, 0x00, 0x01}), (Bytes{0x80, 0x01}));
  EXPECT_EQ(unpack87(Bytes{0x7F}), Bytes{});
}

TEST(Bytes, StraightRepacking) {
  EXPECT_EQ(sevenToEightStraight(Bytes(8, 0x7F)), Bytes(7, 0xFF));
  EXPECT_EQ(sevenToEightStraight(Bytes(9, 0x7F)), Bytes(7, 0xFF));
  EXPECT_EQ(eightToSevenStraight(Bytes(7, 0xFF)), Bytes(8, 0x7F));
  EXPECT_EQ(eightToSevenStraight(Bytes{0x80, 0, 0, 0, 0, 0, 0}), (Bytes{0x40, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(eightToSevenStraight(Bytes(6, 0xFF)), Bytes{});
  const Bytes full{0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0, 0x0F, 0xED, 0xCB, 0xA9, 0x87, 0x65};
  EXPECT_EQ(sevenToEightStraight(eightToSevenStraight(full)), full);
  // A stray top bit in an 8-bit group does not leak into the neighbouring output byte.
  EXPECT_EQ(sevenToEightStraight(Bytes{0, 0, 0, 0, 0, 0, 0, 0x80}), Bytes(7, 0x00));
}

TEST(Bytes, BitFields) {
  const std::uint8_t f0 = 0xF0;
  EXPECT_EQ(bits(f0, 4, 7), 15);
  EXPECT_EQ(signedBits(f0, 4, 7), -1);
  EXPECT_EQ(signedBits(f0, 3, 6), -2);
  EXPECT_EQ(signedBits(f0, 0, 4), -16);
  EXPECT_EQ(bit(f0, 4), 1);
  EXPECT_EQ(getBit(f0, 3), 0);
  for (int k : {-1, 8, 40, 1000}) EXPECT_EQ(bit(f0, k), 0) << k;  // a byte has no such bit
  EXPECT_EQ(setBits(0, 4, 6, 0xFF), 0x70);
  EXPECT_EQ(setBits(0x7F, 0, 3, 0x2), 0x72);
  EXPECT_EQ(setBit(std::uint8_t{0x00}, 7, 3), std::uint8_t{0x80});
  EXPECT_EQ(setBit(std::uint8_t{0xFF}, 0, 2), std::uint8_t{0xFE});
  EXPECT_EQ(setBits(std::uint8_t{0x0F}, 4, 11, 0xFFF), std::uint8_t{0xFF});  // bits above 7 are dropped

  // Signed integers shift arithmetically; wide fields keep every bit.
  EXPECT_EQ(bits(-16, 4, 7), 15);
  EXPECT_EQ(bits(std::int64_t{-16}, 0, 63), -16);
  EXPECT_EQ(bits(std::int64_t{-16}, 4, 100), -1);
  EXPECT_EQ(bits(std::int64_t{-1}, 63, 63), 1);
  EXPECT_EQ(bits(0x1234, 3, 2), 0);  // an empty field
  EXPECT_EQ(signedBits(0x3F, 0, 5), -1);
  EXPECT_EQ(signedBits(0x1F, 0, 5), 31);
  EXPECT_EQ(signedBits(-1, 0, 31), -1);
  EXPECT_EQ(setBits(std::int64_t{0}, 62, 63, 3), std::int64_t(0xC000000000000000ULL));

  EXPECT_EQ(int8(200), -56);
  EXPECT_EQ(int8(127), 127);
  EXPECT_EQ(int8(-128), -128);
  EXPECT_EQ(int16(40000), -25536);
  EXPECT_EQ(int16(-32768), -32768);
}

TEST(Bytes, MapInRange) {
  const std::pair<int, int> cases[] = {{64, 50}, {127, 100}, {200, 157}, {0, 0}, {-127, -100}};
  for (auto [v, expected] : cases) EXPECT_EQ(zv::map(v, {0, 127}, {0, 100}), expected) << v;
  EXPECT_EQ(zv::map(5, {0, 10}, {100, 0}), 50);
  // One input value: no division by zero, everything goes to the start of the output.
  EXPECT_EQ(zv::map(7, {3, 3}, {10, 20}), 10);
  EXPECT_EQ(zv::map(3, {3, 3}, {10, 20}), 10);
  // Extreme bounds neither overflow nor convert out of range.
  EXPECT_EQ(zv::map(INT32_MAX, {INT32_MIN, INT32_MAX}, {0, 100}), 100);
  EXPECT_EQ(zv::map(INT32_MAX, {0, 1}, {0, INT32_MAX}), INT32_MAX);
}

TEST(Bytes, ZPad) {
  EXPECT_EQ(zPad(7, 3), "007");
  EXPECT_EQ(zPad(1234, 3), "1234");
  EXPECT_EQ(zPad(-5, 3), "-05");
  EXPECT_EQ(zPad(0, 0), "0");
  EXPECT_EQ(zPad(9, -2), "9");
}

TEST(Bytes, SafeSlicing) {
  const Bytes b{0x01, 0x02, 0x03};
  EXPECT_EQ(safeBytes(b, 2, 5), (Bytes{0x03, 0x00, 0x00}));
  EXPECT_EQ(safeBytes(b, {.offset = 1, .count = 2}), (Bytes{0x02, 0x03}));
  EXPECT_EQ(safeBytes(b, 7, 9), (Bytes{0x00, 0x00}));
  EXPECT_EQ(safeBytes(b, 3, 3), Bytes{});
  EXPECT_EQ(safeBytes(b, 3, 1), Bytes{});
  // Positions before the start read zero like those past the end.
  EXPECT_EQ(safeBytes(b, -2, 2), (Bytes{0x00, 0x00, 0x01, 0x02}));
  EXPECT_EQ(safeBytes(b, {.offset = INT32_MAX, .count = 2}), (Bytes{0x00, 0x00}));
  EXPECT_EQ(paddedTo(b, 2), b);
  EXPECT_EQ(paddedTo(b, 5), (Bytes{0x01, 0x02, 0x03, 0x00, 0x00}));
}

TEST(Bytes, TextConversions) {
  EXPECT_EQ(hexString(Bytes{0xF0, 0x43, 0x0A}), "F0 43 0A");
  EXPECT_EQ(hexString(Bytes{}), "");
  EXPECT_EQ(cleanString(Bytes{0x20, 0x41, 0x42, 0x01, 0x43, 0x80, 0x20}), "ABC");
  EXPECT_EQ(cleanString(Bytes{0x20, 0x0A, 0x20}), "");
  EXPECT_EQ(cleanString(Bytes{0x41, 0x20, 0x20, 0x42}), "A  B");
  EXPECT_EQ(bytesForCount("AB", 4), (Bytes{0x41, 0x42, 0x20, 0x20}));
  EXPECT_EQ(bytesForCount("ABCDEF", 4), (Bytes{0x41, 0x42, 0x43, 0x44}));
  EXPECT_EQ(bytesForCount("AB", -1), Bytes{});
  // Latin-1 characters keep their codes; anything wider becomes '?', one per UTF-16 unit.
  EXPECT_EQ(bytesForCount("\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\xB9!", 6), (Bytes{0xE9, '?', '?', '?', '!', 0x20}));
  EXPECT_EQ(sysexBytes("LM  \xC3\xA9\xF0\x9F\x8E\xB9"), (Bytes{'L', 'M', 0x20, 0x20, 0xE9, '?'}));
  EXPECT_EQ(sysexBytes("\xFF" "A"), (Bytes{'?', 'A'}));  // not UTF-8
}

TEST(Bytes, CountsAsLoops) {
  EXPECT_EQ(map(3, [](int i) { return i * i; }), (std::vector<int>{0, 1, 4}));
  int calls = 0;
  EXPECT_EQ(map(3, [&] { return ++calls; }), (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(map(-2, [](int i) { return i; }).empty());
  const auto joined = flatMap(std::uint8_t{3}, [](std::uint8_t i) { return Bytes(i, i); });
  EXPECT_EQ(joined, (Bytes{1, 2, 2}));
  EXPECT_EQ(compactMap(5, [](int i) { return i % 2 ? std::optional<int>(i) : std::nullopt; }), (std::vector<int>{1, 3}));
  const auto squares = dict<std::map<int, int>>(3, [](std::map<int, int>& m, int i) { m[i] = i * i; });
  EXPECT_EQ(squares, (std::map<int, int>{{0, 0}, {1, 1}, {2, 4}}));
  std::vector<int> seen;
  times(3, [&](int i) { seen.push_back(i); });
  times(2, [&] { seen.push_back(-1); });
  forEach(2, [&](int i) { seen.push_back(10 + i); });
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, -1, -1, 10, 11}));
}

TEST(Bytes, RandomValuesUseTheInjectedSource) {
  ScopedRandomSource top([](std::uint32_t upper) { return upper - 1; });
  EXPECT_EQ(zv::rand(0), 0);
  EXPECT_EQ(zv::rand(10), 9);
  EXPECT_EQ(zv::rand(-10), -9);
  EXPECT_EQ(zv::rand(std::int64_t{1} << 40), 0xFFFFFFFE);  // magnitude limited to 32 bits
  EXPECT_EQ(zv::rand(INT32_MIN), INT32_MIN + 1);
  EXPECT_EQ(zv::random(std::vector<int>{}), std::nullopt);
  EXPECT_EQ(zv::random(std::vector<int>{4, 5, 6}), 6);
  EXPECT_EQ(zv::rand(std::vector<int>{}), 0);
  EXPECT_EQ(zv::rand(std::vector<int>{4, 5, 6}), 6);
}

}  // namespace BytesTests
