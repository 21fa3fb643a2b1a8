/*
 * Builds a synthesizer's parameter list from constexpr record tables and checks that the resulting
 * Parms carry what the records say. parmsFromRecords turns a table into Parms, Parms::prefix
 * repeats the oscillator block with strides, and << joins the parts. voiceParms keeps the list in
 * a function-local static, so the conversion runs once, on the first call. The test then looks
 * parameters up by path.
 */
#include <gtest/gtest.h>

#include <array>

#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Vocabulary/Miso.h"

// Names of this file stay its own where test files are compiled together.
namespace ParmRecordTests {

// Instrument tables are constexpr records turned into parameters at first use. This table of
// a few hundred records is written the way the instrument libraries write theirs.

using namespace zv;
using namespace zv::sp;

namespace {

constexpr std::string_view waveNames[] = {"Saw", "Square", "Triangle", "Sine"};
constexpr OptionRecord modes[] = {{0, "Poly"}, {2, "Mono"}, {5, "Unison"}};
constexpr PackIso::Bytter levelPieces[] = {PackIso::Bytter::b(0, std::nullopt, {0, 6}),
                                           PackIso::Bytter::b(1, IntRange{0, 2}, {7, 9})};
constexpr std::pair<int, int> secondByte[] = {{1, 201}};

// A record can hold the address of this function as a constant, while the Iso itself is made at
// the first call.
const Iso<float, std::string>& msIso() {
  static const auto iso = Miso::unitFormat("ms");
  return iso;
}

constexpr ParmRecord common[] = {
    {.label = "Mode", .path = {voice, mode}, .b = 0, .span = optsRecord(modes)},
    {.label = "Volume", .path = {volume}, .b = 1, .p = 7, .span = maxRecord(127)},
    {.label = "Transpose", .path = {transpose}, .b = 2, .span = rngRecord(-24, 24)},
    {.label = "Glide", .path = {glide, sp::time}, .b = 3, .span = isoSRecord(&msIso, 99)},
    {.label = "Fine", .path = {fine}, .b = 200, .pack = splitRecord(levelPieces), .extra = secondByte},
    {.label = "Mono", .path = {mono}, .b = 4, .bitLo = 6, .span = maxRecord(1)},
};

// One oscillator block, repeated below with strides at run time.
constexpr ParmRecord oscBlock[] = {
    {.label = "Wave", .path = {wave}, .b = 0, .span = optsRecord(waveNames)},
    {.label = "Coarse", .path = {coarse}, .b = 1, .p = 1, .span = rngRecord(-12, 12)},
    {.label = "Level", .path = {level}, .b = 2, .p = 2, .span = maxRecord(99, 1)},
    {.path = {env, attack}, .b = 3, .bitLo = 0, .bitHi = 3, .span = maxRecord(15)},
    {.path = {env, decay}, .b = 3, .bitLo = 4, .bitHi = 7, .span = maxRecord(15)},
};

// A generated table: 256 step values of a sequencer, two per byte.
constexpr auto steps = [] {
  std::array<ParmRecord, 256> table{};
  for (int k = 0; k < 256; ++k) {
    table[k].path = {seq, step, i(k)};
    // Two steps share a byte: even ones take bits 0 to 3, odd ones bits 4 to 7. Step 255 is in
    // byte 20 + 127 = 147, upper half.
    table[k].b = 20 + k / 2;
    table[k].bitLo = k % 2 == 0 ? 0 : 4;
    table[k].bitHi = table[k].bitLo + 3;
    table[k].span = maxRecord(15);
  }
  return table;
}();

// Checked while compiling, so a wrong table stops the build before a test runs.
static_assert(steps[255].b == 147 && steps[255].bitLo == 4);
static_assert(steps[3].path.count == 3 && steps[3].path.items[2] == i(3));
static_assert(oscBlock[2].span.dispOff == 1);

const Parms& voiceParms() {
  // Oscillator k adds 5 + 4 * k to the b of its records and 10 * k to those p that are set.
  static const Parms list = parmsFromRecords(common) <<
                            Parms::prefix({osc}, Repeat{.count = 4, .bx = 4, .px = 10, .bo = 5}, parmsFromRecords(oscBlock)) <<
                            parmsFromRecords(steps);
  return list;
}

}  // namespace

TEST(ParmRecords, BuildTheSameParametersAsTheRuntimeForm) {
  const Parms& list = voiceParms();
  ASSERT_EQ(list.size(), 6u + 4 * 5 + 256);
  // The references taken below point into this local map, so it has to live to the end of the
  // test.
  const auto byPath = list.parms();

  const Parm& voiceMode = byPath.at({voice, mode});
  EXPECT_EQ(voiceMode.label, "Mode");
  EXPECT_EQ(voiceMode.span.options(), (OptionMap{{0, "Poly"}, {2, "Mono"}, {5, "Unison"}}));
  // The range runs from the lowest to the highest option key, gaps included.
  EXPECT_EQ(voiceMode.span.range(), (IntRange{0, 5}));
  EXPECT_FALSE(voiceMode.p);

  const Parm& vol = byPath.at({volume});
  EXPECT_EQ(vol.b, 1);
  EXPECT_EQ(vol.p, 7);
  EXPECT_EQ(vol.span.range(), (IntRange{0, 127}));
  EXPECT_EQ(byPath.at({transpose}).span.range(), (IntRange{-24, 24}));
  EXPECT_EQ(byPath.at({glide, sp::time}).span.options().at(20), "20ms");
  // The record sets bitLo alone, which gives a field of one bit.
  EXPECT_EQ(byPath.at({mono}).bits, (IntRange{6, 6}));

  const Parm& fineParm = byPath.at({fine});
  ASSERT_TRUE(fineParm.packIso);
  EXPECT_EQ(fineParm.packIso->byteCount, 2);
  EXPECT_EQ(fineParm.extra, (std::map<int, int>{{1, 201}}));
  Bytes body{0x00, 0xF8};
  // The pieces name bytes 0 and 1 outright, so the Parm's b of 200 plays no part: 1000 splits into
  // 104 (0x68) and 7, and 7 fills the low bits of 0xF8.
  fineParm.packIso->pack.call(body, 1000, &fineParm);
  EXPECT_EQ(body, (Bytes{0x68, 0xFF}));

  const Parm& osc3Level = byPath.at({osc, i(3), level});
  EXPECT_FALSE(osc3Level.label->empty());
  // 2 from the record, three strides of 4, and the offset 5 make 19.
  EXPECT_EQ(osc3Level.b, 2 + 3 * 4 + 5);
  EXPECT_EQ(osc3Level.p, 2 + 30);
  EXPECT_EQ(osc3Level.span.dispOff(), 1);
  // A record without a label gives a Parm without one, not an empty label.
  EXPECT_FALSE(byPath.at({osc, i(0), env, attack}).label);
  EXPECT_EQ(byPath.at({osc, i(1), wave}).span.options().at(3), "Sine");

  const Parm& last = byPath.at({seq, step, i(255)});
  EXPECT_EQ(last.b, 147);
  EXPECT_EQ(last.bits, (IntRange{4, 7}));
}

}  // namespace ParmRecordTests
