/*
 * Checks how parameter lists get their addresses and how one value is spread over several nibble
 * bytes. The list builders repeat, shift or number parameters and are compared through `offsets`,
 * which pulls out the byte offsets alone. Addresses are packed in 7-bit digits while bodies are
 * plain byte arrays, so 0x100 stands for index 128, a step that many of the expected numbers
 * depend on. The last test holds the compile-time form of the packing against the one built at run
 * time.
 */
#include <gtest/gtest.h>

#include <array>

#include "Fixtures/VelkorPrinters.h"
#include "ZVAPI/AddressMap/VelkorMsbMultiPackIso.h"
#include "ZVAPI/Parameters/Parm.h"

// Names of this file stay its own where test files are compiled together.
namespace VelkorParmsTests {

using namespace zv;
using namespace zv::sp;

constexpr VelkorAddress A(std::int64_t packed) { return VelkorAddress(packed); }

// Makes a parameter with just what the list builders touch. `b` is a packed address, not a plain
// index, and may be missing.
Parm at(SynthPath path, std::optional<int> b, std::optional<int> p = std::nullopt) {
  Parm out;
  out.path = std::move(path);
  out.b = b;
  out.p = p;
  out.span = Parm::Span::max(15);
  return out;
}

// Keeps missing offsets as nullopt, so that a whole list can be compared at once, gaps included.
std::vector<std::optional<int>> offsets(const Parms& list) {
  std::vector<std::optional<int>> out;
  for (const auto& parm : list) out.push_back(parm.b);
  return out;
}

// `packIso` is dereferenced unchecked in both helpers, so the parameter must have one. The body is
// changed in place.
void pack(const Parm& parm, Bytes& body, int v) { parm.packIso->pack.call(body, v, &parm); }
int unpack(const Parm& parm, const Bytes& body) { return parm.packIso->unpack.call(body, &parm); }

TEST(VelkorParms, PrefixRepeatsABlockAtAnAddressStride) {
  // Block k adds k × 0x200 to the offset and puts its index into the path: the last one is 0x10 +
  // 0x600 = 0x610.
  const Parms tone = Parms::prefix({sp::tone}, 4, A(0x200), Parms{at({level}, 0x10, 2)});
  ASSERT_EQ(tone.size(), 4u);
  EXPECT_EQ(offsets(tone), (std::vector<std::optional<int>>{0x10, 0x210, 0x410, 0x610}));
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(tone[k].path, (SynthPath{sp::tone, i(k), level})) << k;
    EXPECT_EQ(tone[k].p, 2) << k;  // not a parameter number here: left alone
  }

  // The stride carries into the next 7-bit digit.
  EXPECT_EQ(offsets(Parms::prefix({part}, 3, A(0x100), Parms{at({level}, 0x7F)})),
            (std::vector<std::optional<int>>{0x7F, 0x17F, 0x27F}));

  // Without a byte offset (or with the negative "sends nothing" one) a parameter gets a path
  // but no address.
  const Parms unplaced = Parms::prefix({part}, 2, A(0x100), Parms{at({level}, std::nullopt), at({pan}, -1)});
  // The list runs block by block, so index 2 is the first parameter of the second block. The -1 is
  // a marker and must not be shifted, or it would turn into a real address.
  EXPECT_EQ(offsets(unplaced), (std::vector<std::optional<int>>{std::nullopt, -1, std::nullopt, -1}));
  EXPECT_EQ(unplaced[2].path, (SynthPath{part, i(1), level}));

  EXPECT_TRUE(Parms::prefix({part}, 0, A(0x100), Parms{at({level}, 0)}).empty());
}

TEST(VelkorParms, PrefixBlocksBuildTheirPackingsAtTheirOffset) {
  std::vector<std::pair<int, VelkorAddress>> calls;
  const Parms waves = Parms::prefix({sp::tone}, 3, A(0x100), [&](int index, VelkorAddress offset) {
    calls.emplace_back(index, offset);
    Parm number = at({wave, sp::number}, 0x10);
    // The returned `b` is relative and gets moved by `prefix`, but the packing is not. It
    // therefore has to be built at the block's full offset, or block 2 would write into block 0.
    number.packIso = VelkorMsbMultiPackIso(2)(offset + A(0x10));
    return Parms{number};
  });
  EXPECT_EQ(calls, (std::vector<std::pair<int, VelkorAddress>>{{0, A(0)}, {1, A(0x100)}, {2, A(0x200)}}));
  ASSERT_EQ(waves.size(), 3u);
  EXPECT_EQ(waves[2].b, 0x210);

  Bytes body(0x200 + 0x20, 0);
  // 0x210 is index 2 × 128 + 16 = 272; 0xAB is split into 0x0A there and 0x0B in the next byte.
  pack(waves[2], body, 0xAB);
  EXPECT_EQ(body[256 + 16], 0x0A);
  EXPECT_EQ(body[256 + 17], 0x0B);
  EXPECT_EQ(unpack(waves[2], body), 0xAB);
}

TEST(VelkorParms, OffsetAndConsecutiveAddresses) {
  // 0x7F and 0x1000 fall into different digits and add up to 0x107F; a parameter without an offset
  // still has none afterwards.
  EXPECT_EQ(offsets(Parms::offset(A(0x1000), Parms{at({level}, 0x7F), at({pan}, std::nullopt)})),
            (std::vector<std::optional<int>>{0x107F, std::nullopt}));
  const Parms shifted = Parms::offset(A(0x1000), [] { return Parms{at({level}, 0x01)}; });
  EXPECT_EQ(shifted[0].b, 0x1001);
  EXPECT_EQ(shifted[0].path, (SynthPath{level}));

  const Parms three{at({level}, 0x05), at({pan}, std::nullopt), at({wave}, 0x300, 2)};
  // Numbers the list by position and replaces whatever offset was there, so the nullopt becomes
  // 0x22 and 0x300 becomes 0x24.
  EXPECT_EQ(offsets(Parms::inc(A(0x20), 2, three)), (std::vector<std::optional<int>>{0x20, 0x22, 0x24}));
  EXPECT_EQ(Parms::inc(A(0x20), 2, three)[2].p, 2);
  // After 0x7F comes 0x100, since the low digit ends at 127.
  EXPECT_EQ(offsets(Parms::inc(A(0x7E), 1, three)), (std::vector<std::optional<int>>{0x7E, 0x7F, 0x100}));
  // Without a first address the list keeps the offsets it had.
  EXPECT_EQ(offsets(Parms::inc(std::nullopt, 2, three)), offsets(three));
}

TEST(VelkorMsbMultiPackIso, NibblesMostSignificantFirst) {
  const PackIso two = VelkorMsbMultiPackIso(2)(A(0x10));
  EXPECT_EQ(two.byteCount, 2);
  Bytes body(32, 0x70);  // the high half of a nibble byte stays as it is
  two.pack.call(body, 0xAB, nullptr);
  EXPECT_EQ(body[16], 0x7A);
  EXPECT_EQ(body[17], 0x7B);
  EXPECT_EQ(two.unpack.call(body, nullptr), 0xAB);

  // 0x100 is index 128, so a body of 132 bytes ends right after the fourth nibble.
  const PackIso four = VelkorMsbMultiPackIso(4)(A(0x100));
  Bytes full(132, 0);
  four.pack.call(full, 0x1234, nullptr);
  EXPECT_EQ(Bytes(full.begin() + 128, full.end()), (Bytes{0x01, 0x02, 0x03, 0x04}));
  EXPECT_EQ(four.unpack.call(full, nullptr), 0x1234);
  // A body that ends inside the value: the nibbles past its end are neither written nor read.
  Bytes shortBody(130, 0);
  four.pack.call(shortBody, 0x1234, nullptr);
  EXPECT_EQ(shortBody.size(), 130u);
  EXPECT_EQ(Bytes(shortBody.begin() + 128, shortBody.end()), (Bytes{0x01, 0x02}));
  // The two nibbles found keep their places as the upper ones, and the missing ones count as 0:
  // 0x1200, not 0x12.
  EXPECT_EQ(four.unpack.call(shortBody, nullptr), 0x1200);

  const PackIso none = VelkorMsbMultiPackIso(0)(A(0x10));
  EXPECT_EQ(none.byteCount, 0);
  Bytes untouched(32, 0x33);
  none.pack.call(untouched, 0xFF, nullptr);
  EXPECT_EQ(untouched, Bytes(32, 0x33));
  EXPECT_EQ(none.unpack.call(untouched, nullptr), 0);
}

// The record form of the same packing, as instrument tables write it.
constexpr auto waveNumberPieces = VelkorMsbMultiPackIso::pieces<2>(VelkorAddress(0x7F));
static_assert(waveNumberPieces[0] == PackIso::Bytter::b(127, IntRange{0, 3}, IntRange{4, 7}));
static_assert(waveNumberPieces[1] == PackIso::Bytter::b(128, IntRange{0, 3}, IntRange{0, 3}));
constexpr ParmRecord waveRecords[] = {
    {.label = "Wave Number", .path = {wave, number}, .b = 0x7F, .span = maxRecord(254), .pack = splitRecord(waveNumberPieces)},
};

TEST(VelkorMsbMultiPackIso, RecordFormPacksLikeTheRuntimeForm) {
  const Parm fromRecord = parmsFromRecords(waveRecords).front();
  ASSERT_TRUE(fromRecord.packIso);
  EXPECT_EQ(fromRecord.packIso->byteCount, 2);
  const PackIso runtime = VelkorMsbMultiPackIso(2)(A(0x7F));
  // The values try each nibble alone, both together, and 0xFE, the 254 that the record allows at
  // most.
  for (const int v : {0x00, 0x0F, 0x10, 0xA5, 0xFE}) {
    Bytes a(130, 0), b(130, 0);
    pack(fromRecord, a, v);
    runtime.pack.call(b, v, nullptr);
    EXPECT_EQ(a, b) << v;
    // Equal bodies could still be wrong in the same way, so the bytes are checked on their own
    // too: 0xA5 puts 0x0A at 127 and 0x05 at 128.
    EXPECT_EQ(a[127], v >> 4) << v;
    EXPECT_EQ(a[128], v & 0x0F) << v;
    EXPECT_EQ(unpack(fromRecord, a), v) << v;
  }
}

}  // namespace VelkorParmsTests
