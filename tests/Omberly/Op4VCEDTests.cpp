/*
 * Checks one voice part in three forms: the 93-byte body, the 101-byte message made from it and
 * the 128-byte packed slot. The plain and the packed truss come from the same werk, and parse on
 * either takes the other's body together with the truss that describes it. Fixed cases pin single
 * bytes; random voices then test the round trip and the limits a random voice keeps, with seeded
 * engines so that a failure can be repeated.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "Fixtures/FakeEditor.h"
#include "Omberly/Op4/Op4.h"
#include "Omberly/Op4/Op4Werk.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Pages/DXAlgorithm.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Vocabulary/Random.h"

// Names of this file stay its own where test files are compiled together.
namespace Op4VCEDTests {

using namespace zv;
using namespace zv::sp;
namespace Op4 = Omberly::Op4;
using zv::testing::FakeEditor;

namespace {

const SinglePatchTruss& vced() { return *Op4::vcedWerk().truss; }
const SinglePatchTruss& packed() { return *Op4::vcedWerk().compactTruss; }

// The source keeps a reference to the engine, so the engine has to be declared before the
// ScopedRandomSource that uses it. n must be at least 1, because 0 - 1 wraps to the largest 32-bit
// value.
RandomSource seededSource(std::mt19937& engine) {
  return [&engine](std::uint32_t n) { return std::uniform_int_distribution<std::uint32_t>(0, n - 1)(engine); };
}

/// A body with every value drawn within its range and a printable name (names are read
/// without their outer spaces, so the ends are not spaces).
Bytes randomBody(std::mt19937& engine) {
  Bytes body = vced().blankBody();
  // randomValues takes no engine, so the caller first installs a ScopedRandomSource over the same
  // engine; the name below draws from the engine directly.
  const SynthPathInts values = vced().randomValues();
  for (const auto& path : values.keys()) vced().setValue(body, path, *values[path]);
  std::string name;
  for (int k = 0; k < 10; ++k) {
    const int lowest = k == 0 || k == 9 ? 0x21 : 0x20;
    name += static_cast<char>(std::uniform_int_distribution<int>(lowest, 0x7E)(engine));
  }
  vced().setName(body, name);
  return body;
}

// Stands for a missing path, so that a check such as level >= 90 fails on -1 instead of reading an
// empty optional.
constexpr int absent = -1;
int valueAt(const SynthPathInts& v, const SynthPath& path) { return v[path].value_or(absent); }

}  // namespace

TEST(Op4VCED, OneMessageOf101Bytes) {
  const Bytes zeros(93, 0);
  const Bytes message = Op4::vcedToMidi().call(zeros, nullptr)[0].bytes();
  ASSERT_EQ(message.size(), 101u);
  EXPECT_EQ(Bytes(message.begin(), message.begin() + 6), (Bytes{0xF0, 0x43, 0x00, 0x03, 0x00, 0x5D}));
  Bytes tail(94, 0);  // the body and its checksum
  tail.push_back(0xF7);
  EXPECT_EQ(Bytes(message.begin() + 6, message.end()), tail);

  struct Case { int sum; std::uint8_t checksum; };
  // The checksum is the low seven bits of the negated sum: 1 gives 127 (0x7F), 3 gives 125 (0x7D),
  // and 128 gives 0, not 0x80, which is no MIDI data byte.
  for (const Case c : {Case{1, 0x7F}, Case{128, 0x00}, Case{3, 0x7D}}) {
    Bytes body(93, 0);
    // Spreads the sum over bytes of at most 99, so 128 becomes 99 and 29.
    for (int s = c.sum, k = 0; s > 0; ++k) {
      body[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(std::min(s, 99));
      s -= body[static_cast<std::size_t>(k)];
    }
    EXPECT_EQ(Op4::vcedToMidi().call(body, nullptr)[0].bytes()[99], c.checksum) << c.sum;
  }

  FakeEditor editor;
  editor.channel = 4;
  EXPECT_EQ(Op4::vcedToMidi().call(zeros, &editor)[0].bytes()[2], 0x04);
  EXPECT_EQ(vced().displayId(), "Op4.vced");
  EXPECT_EQ(packed().displayId(), "Op4.vced (compact)");
  EXPECT_EQ(vced().fileDataCount(), 101);
}

TEST(Op4VCED, ParametersAtTheirBytes) {
  struct Case { SynthPath path; int byte; };
  // The offsets fit operator blocks of 13 bytes in the order 3, 1, 2, 0: detune of index 2 is 26 +
  // 12 = 38, level of index 0 is 39 + 10 = 49, and the algorithm follows at 4 * 13 = 52.
  const Case cases[] = {
      {{op, i(3), attack}, 0}, {{op, i(1), attack}, 13}, {{op, i(2), detune}, 38}, {{op, i(0), level}, 49},
      {{algo}, 52},           {{lfo, wave}, 59},        {{breath, env, bias}, 76}, {{pitch, env, level, i(2)}, 92},
  };
  for (const auto& c : cases) {
    const Parm* p = vced().parm(c.path);
    ASSERT_TRUE(p) << c.path.stringPath();
    EXPECT_EQ(p->b, c.byte) << c.path.stringPath();
  }
  EXPECT_EQ(Op4::vcedParms().size(), 83u);

  // Stored values as the pages show them.
  EXPECT_EQ(vced().parm({op, i(0), detune})->span.dispOff(), -3);
  EXPECT_EQ(vced().parm({transpose})->span.dispOff(), -24);
  EXPECT_EQ(vced().parm({algo})->span.dispOff(), 1);
  EXPECT_EQ(vced().parm({breath, pitch, bias})->span.dispOff(), -50);
  EXPECT_EQ(vced().parm({lfo, wave})->span.options().at(3), "S/Hold");

  // A short message is padded, not cut short.
  const Bytes body = vced().bodyData(Bytes{0xF0, 0x43, 0x00, 0x03, 0x00, 0x5D, 0x05, 0xF7});
  ASSERT_EQ(body.size(), 93u);
  EXPECT_EQ(body[0], 0x05);
  // The body is taken by position from byte 6 on, so here even the closing 0xF7 lands in it as
  // data.
  EXPECT_EQ(body[1], 0xF7);
  EXPECT_EQ(body[92], 0x00);
}

TEST(Op4VCED, ParameterChangesAndNames) {
  Bytes body = vced().core.initBodyData;
  vced().setValue(body, {op, i(0), level}, 99);
  const auto& werk = Op4::vcedWerk();
  // The constant 49 (0x31) is the parameter number, and byte(49) fetches the value from the body,
  // here 99 (0x63). The body therefore has to hold the new value before the transform runs.
  const auto change = Op4::paramToMidi(werk.cmdByte, ByteTransform::const_({49}) + ByteTransform::byte(49));
  EXPECT_EQ(change.call(body, nullptr)[0].bytes(), (Bytes{0xF0, 0x43, 0x10, 0x12, 0x31, 0x63, 0xF7}));

  vced().setName(body, "ABC");
  FakeEditor editor;
  ASSERT_TRUE(werk.nameTransform);
  const auto sent = werk.nameTransform->fn(editor, body, {}, "ABC");
  ASSERT_TRUE(sent);
  ASSERT_EQ(sent->size(), 10u);
  for (std::size_t k = 0; k < 10; ++k) {
    const std::uint8_t c = k < 3 ? static_cast<std::uint8_t>('A' + k) : 0x20;
    EXPECT_EQ((*sent)[k].first.bytes(), (Bytes{0xF0, 0x43, 0x10, 0x12, static_cast<std::uint8_t>(77 + k), c, 0xF7})) << k;
    EXPECT_EQ((*sent)[k].second, 10);
  }

  const auto whole = werk.patchTransform.fn(editor, body);
  ASSERT_TRUE(whole);
  ASSERT_EQ(whole->size(), 1u);
  EXPECT_EQ((*whole)[0].first.bytes().size(), 101u);
  EXPECT_EQ((*whole)[0].second, 100);
}

TEST(Op4VCED, PackedForm) {
  Bytes body = vced().core.initBodyData;
  vced().setValue(body, {algo}, 5);
  vced().setValue(body, {feedback}, 6);
  vced().setValue(body, {lfo, sp::sync}, 1);
  vced().setValue(body, {lfo, wave}, 3);
  vced().setValue(body, {amp, mod, sens}, 2);
  vced().setValue(body, {pitch, mod, sens}, 7);
  vced().setName(body, "PACKED ONE");
  const Bytes slot = packed().parse(body, vced());
  ASSERT_EQ(slot.size(), 128u);
  // Three values share this byte: algorithm 5, feedback 6 shifted by 3 (0x30) and sync 1 shifted
  // by 6 (0x40) add up to 0x75.
  EXPECT_EQ(slot[40], 0x75);
  // Wave 3, amp sensitivity 2 shifted by 2 (0x08) and pitch sensitivity 7 shifted by 4 (0x70) add
  // up to 0x7B.
  EXPECT_EQ(slot[45], 0x7B);
  EXPECT_EQ(std::string(slot.begin() + 57, slot.begin() + 67), "PACKED ONE");
  for (std::size_t b = 73; b < 128; ++b) EXPECT_EQ(slot[b], 0) << b;

  std::mt19937 engine(40);
  ScopedRandomSource seeded(seededSource(engine));
  for (int n = 0; n < 1000; ++n) {
    const Bytes original = randomBody(engine);
    const Bytes back = vced().parse(packed().parse(original, vced()), packed());
    for (std::size_t b = 0; b < 93; ++b) ASSERT_EQ(back[b], original[b]) << n << " byte " << b;
  }
}

TEST(Op4VCED, RandomVoicesAreHeard) {
  std::mt19937 engine(7);
  ScopedRandomSource seeded(seededSource(engine));
  const auto& algos = Op4::algorithms();
  ASSERT_EQ(algos.size(), 8u);
  for (int n = 0; n < 200; ++n) {
    const SynthPathInts v = vced().randomize();
    EXPECT_EQ(valueAt(v, {transpose}), 24);
    EXPECT_EQ(valueAt(v, {breath, pitch, bias}), 50);
    for (int j = 0; j < 3; ++j) EXPECT_EQ(valueAt(v, {pitch, env, level, i(j)}), 50);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(valueAt(v, {op, i(k), on}), 1);
    const int a = valueAt(v, {algo});
    // The index must be proved first: a missing algorithm reads as -1, which the cast below would
    // turn into a huge index.
    ASSERT_GE(a, 0);
    ASSERT_LT(a, 8);
    for (int o : algos[static_cast<std::size_t>(a)].outputOps) {
      EXPECT_GE(valueAt(v, {op, i(o), level}), 90);
      EXPECT_LE(valueAt(v, {op, i(o), level}), 99);
      EXPECT_EQ(valueAt(v, {op, i(o), level, scale}), 0);
    }
  }
}

// Without an algorithm table nothing is known of the carriers: the algorithm and the levels
// keep their random values, and nothing indexes the empty table.
TEST(Op4VCED, RandomVoiceWithoutAlgorithms) {
  std::mt19937 engine(3);
  ScopedRandomSource seeded(seededSource(engine));
  const SynthPathInts v = Op4::vcedRandomOverlay({});
  EXPECT_FALSE((valueAt(v, {algo}) != absent));
  for (int k = 0; k < 4; ++k) EXPECT_FALSE((valueAt(v, {op, i(k), level}) != absent));
  // Transpose and the operator switches do not depend on the table, so they are still forced.
  EXPECT_EQ(valueAt(v, {transpose}), 24);
  EXPECT_EQ(valueAt(v, {op, i(2), on}), 1);
}

}  // namespace Op4VCEDTests
