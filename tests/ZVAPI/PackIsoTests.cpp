/*
 * Moves integers in and out of byte arrays through PackIso pairs and the default packing
 * functions. A pack call changes the body in place, and the matching unpack call reads the value
 * back. The last argument of a call points to the Parm whose b gives the byte position; when it is
 * null, the relative and signed forms start at byte 0. Positions outside the body are left
 * unwritten and read as 0 or as no value, depending on the function.
 */
#include <gtest/gtest.h>

#include "ZVAPI/Parameters/PackIso.h"
#include "ZVAPI/Parameters/Parm.h"

// Names of this file stay its own where test files are compiled together.
namespace PackIsoTests {

using namespace zv;
using namespace zv::sp;
using Bytter = PackIso::Bytter;

namespace {
Parm at(int b, Parm::Span span = Parm::Span::rng()) { return Parm{.path = {level}, .b = b, .span = std::move(span)}; }
}  // namespace

TEST(PackIso, SplitWritesAndReadsPieces) {
  // Bits 0 to 6 of the value go to byte 0, bits 7 to 9 to bits 0 to 2 of byte 1. For 1000 that is
  // 104 (0x68) and 7; byte 1 starts as 0xF8, so its upper five bits must survive to give 0xFF.
  const auto p = PackIso::split({Bytter::b(0, std::nullopt, {0, 6}), Bytter::b(1, IntRange{0, 2}, {7, 9})});
  EXPECT_EQ(p.byteCount, 2);
  Bytes body{0x00, 0xF8};
  p.pack.call(body, 1000, nullptr);
  EXPECT_EQ(body, (Bytes{0x68, 0xFF}));
  EXPECT_EQ(p.unpack.call(body, nullptr), 1000);

  const auto triples = PackIso::splitter({{0, std::nullopt, {0, 6}}, {1, IntRange{0, 2}, {7, 9}}});
  Bytes again{0x00, 0xF8};
  triples.pack.call(again, 1000, nullptr);
  EXPECT_EQ(again, body);

  // A short body: only the piece inside it is written and read.
  Bytes shortBody{0x00};
  p.pack.call(shortBody, 1000, nullptr);
  EXPECT_EQ(shortBody, (Bytes{0x68}));
  EXPECT_EQ(p.unpack.call(shortBody, nullptr), 0x68);

  // Single bits of a value in single bits of bytes.
  const auto bitsPack = PackIso::split({Bytter::byteBit(0, 6, 0), Bytter::byteBit(1, std::nullopt, 1)});
  Bytes b2{0x00, 0x00};
  // Value bit 0 lands in bit 6 of byte 0 (0x40); value bit 1, given no target bit, lands in bit 0
  // of byte 1.
  bitsPack.pack.call(b2, 3, nullptr);
  EXPECT_EQ(b2, (Bytes{0x40, 0x01}));
  EXPECT_EQ(bitsPack.unpack.call(b2, nullptr), 3);
}

TEST(PackIso, RelativeAndAddressSplits) {
  const auto rel = PackIso::relSplit({Bytter::b(2, std::nullopt, {0, 7})});
  Bytes body(16, 0);
  const Parm parm = at(10);
  // The piece's byte number is added to the Parm's b: 10 + 2 = 12.
  rel.pack.call(body, 0x55, &parm);
  EXPECT_EQ(body[12], 0x55);
  rel.pack.call(body, 0x66, nullptr);
  EXPECT_EQ(body[2], 0x66);
  EXPECT_EQ(rel.unpack.call(body, &parm), 0x55);
  // Outside the body: nothing is written, 0 is read.
  const Parm far = at(100);
  Bytes before = body;
  rel.pack.call(body, 0x11, &far);
  EXPECT_EQ(body, before);
  EXPECT_EQ(rel.unpack.call(body, &far), 0);

  const auto vel = PackIso::velRelSplit({Bytter::b(0x01, std::nullopt, {0, 7})});
  Bytes big(200, 0);
  const Parm p7F = at(0x7F);
  vel.pack.call(big, 9, &p7F);
  EXPECT_EQ(big[128], 9);
  const auto velZero = PackIso::velRelSplit({Bytter::b(0x00, std::nullopt, {0, 7})});
  // Here b is read in seven-bit digits: 0x0100 is 1 * 128 + 0, the byte written above through 0x7F
  // + 0x01. As a plain 256 it would lie past the 200 bytes.
  const Parm p100 = at(0x0100);
  EXPECT_EQ(velZero.unpack.call(big, &p100), 9);
}

TEST(PackIso, SignedBasicAndComposed) {
  const auto signedByte = PackIso::signIso() >> PackIso::byte(0);
  Bytes body{0x00};
  signedByte.pack.call(body, -1, nullptr);
  EXPECT_EQ(body[0], 0xFF);
  EXPECT_EQ(signedByte.unpack.call(body, nullptr), -1);
  signedByte.pack.call(body, -128, nullptr);
  EXPECT_EQ(body[0], 0x80);

  Bytes b4(4, 0);
  const Parm parm3 = at(3);
  PackIso::signed_().pack.call(b4, -2, &parm3);
  EXPECT_EQ(b4[3], 0xFE);
  EXPECT_EQ(PackIso::signed_().unpack.call(b4, &parm3), -2);
  PackIso::signed_().pack.call(b4, 5, nullptr);
  EXPECT_EQ(b4[0], 5);

  Bytes b5{0, 0, 0, 0, 0x8F};
  Parm field = at(4, Parm::Span::max(7));
  field.bits = IntRange{4, 6};
  // Bits 4 to 6 of 0x8F take 5 (binary 101) and the other five bits stay, so 1101 1111 is 0xDF.
  PackIso::basic().pack.call(b5, 5, &field);
  EXPECT_EQ(b5[4], 0xDF);
  EXPECT_EQ(PackIso::basic().unpack.call(b5, &field), 5);
  Parm signedField = field.withSpan(Parm::Span::rng(IntRange{-4, 3}));
  // The field now holds binary 110. With a span that reaches below 0 its top bit is a sign, so 6
  // reads as 6 - 8 = -2.
  b5[4] = 0b0110'0000;
  EXPECT_EQ(PackIso::basic().unpack.call(b5, &signedField), -2);
  EXPECT_EQ(PackIso::basic().unpack.call(b5, nullptr), 0);
  const Parm past = at(9);
  EXPECT_EQ(PackIso::basic().unpack.call(b5, &past), 0);
}

TEST(PackIso, IntegerMappings) {
  const auto& inv = Iso<int, int>::bitInvert();
  EXPECT_EQ(inv.forward(0), 1);
  EXPECT_EQ(inv.forward(1), 0);
  EXPECT_EQ(inv.forward(5), 0);
  EXPECT_EQ(inv.forward(-3), 1);
  // Forward goes from index to value, backward from value to index. An index out of range gives
  // the first entry, an unknown value gives index 0, and an empty map gives 0.
  const auto map = Iso<int, int>::optionMap({10, 20, 30});
  EXPECT_EQ(map.forward(1), 20);
  EXPECT_EQ(map.forward(7), 10);
  EXPECT_EQ(map.forward(-1), 10);
  EXPECT_EQ(map.backward(30), 2);
  EXPECT_EQ(map.backward(25), 0);
  EXPECT_EQ((Iso<int, int>::optionMap({}).forward(3)), 0);
}

TEST(PackIso, DefaultPackingRules) {
  struct Case {
    int value;
    std::uint8_t expected;
  };
  // Values are clamped to -128..255 before the byte is stored. Plain truncation would turn 300
  // into 0x2C and -200 into 0x38.
  for (const auto& c : {Case{-1, 0xFF}, Case{300, 0xFF}, Case{-200, 0x80}, Case{64, 0x40}}) {
    Bytes body{0x00};
    defaultPack(body, at(0), c.value);
    EXPECT_EQ(body[0], c.expected) << c.value;
  }
  Bytes body{0x05};
  Parm field = at(0, Parm::Span::max(15));
  field.bits = IntRange{4, 7};
  defaultPack(body, field, 0x0F);
  EXPECT_EQ(body[0], 0xF5);

  Bytes f0{0xF0};
  // The same byte reads as 240 or as 240 - 256 = -16, depending on whether the span has a negative
  // minimum.
  EXPECT_EQ(defaultUnpack(f0, at(0)), 240);
  EXPECT_EQ(defaultUnpack(f0, at(0, Parm::Span::rng(IntRange{-64, 63}))), -16);
  EXPECT_EQ(defaultUnpack(f0, at(1)), std::nullopt);
  EXPECT_EQ(defaultUnpack(f0, Parm{.path = {level}}), std::nullopt);
  Bytes untouched{0x01};
  defaultPack(untouched, at(5), 9);
  EXPECT_EQ(untouched, (Bytes{0x01}));
}

}  // namespace PackIsoTests
