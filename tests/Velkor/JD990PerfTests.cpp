/*
 * Checks the performance's data: its parameter tables, the addresses of its nine blocks, and the
 * way to sysex bytes and back. A body can travel in two forms, compact with two messages or with
 * one message for each block, and both must read back to the same body. Bodies drawn from fixed
 * seeds go through both forms, first for one performance and then for a bank of sixteen. The
 * remaining tests cover the preset labels, the stored initial performance and the limits of the
 * randomizer.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

#include "Fixtures/ParmText.h"
#include "Fixtures/SeededRandom.h"
#include "Fixtures/VelkorPrinters.h"
#include "Velkor/JD990/JD990.h"
#include "Velkor/Rsrc.h"
#include "ZVAPI/AddressMap/VelkorMultiBankTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorMultiPatchTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorSinglePatchTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorSysexTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Midi/SysexParser.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/Random.h"
#include "ZVAPI/Vocabulary/SynthPathTree.h"

// Names of this file stay its own where test files are compiled together.
namespace JD990PerfTests {

using namespace zv;
using namespace Velkor::JD990;
using zv::testing::seeded;

using zv::testing::pathText;
using zv::testing::parmIn;
using zv::testing::shown;
using zv::testing::concat;

namespace {

std::vector<std::pair<VelkorAddress, std::size_t>> layout(const MidiMessages& messages) {
  std::vector<std::pair<VelkorAddress, std::size_t>> out;
  for (const auto& m : messages) {
    const Bytes b = m.bytes();
    // A message has 11 bytes around its data, so a 59-byte message counts as 48. Shorter messages
    // must not come in here, as the unsigned difference would wrap.
    out.push_back({jd990SysexWerk().address(b), b.size() - 11});
  }
  return out;
}

// Builds a full body from the seed, so a failing round trip can be repeated. Each block starts
// blank, and a parameter that the randomizer leaves out keeps its blank value.
MultiBody seededPerf(std::uint32_t seed) {
  ScopedRandomSource source(seeded(seed));
  MultiBody body;
  for (const auto& entry : jd990PerfMap()) {
    const auto& truss = *entry.werk.truss();
    Bytes bytes = truss.blankBody();
    for (const auto& [path, value] : truss.randomize()) truss.setValue(bytes, path, value);
    body[entry.path] = bytes;
  }
  // Has to follow the loop, which assigns the whole common block and would wipe the name. The seed
  // in the name also tells the bodies apart.
  jd990PerfCommonWerk()->truss()->setName(body[{sp::common}], {}, "Perf " + std::to_string(seed));
  return body;
}

// Both ends of a range are allowed. The fatal assertion leaves only this helper when a value is
// missing; the calling test goes on.
void expectInSpans(const MultiBody& body) {
  for (const auto& entry : jd990PerfMap()) {
    const auto& truss = *entry.werk.truss();
    for (const auto& [path, p] : truss.parms) {
      const auto v = truss.getValue(body.at(entry.path), path);
      ASSERT_TRUE(v) << path.stringPath();
      EXPECT_GE(*v, p.span.range().lo) << entry.path.stringPath() << path.stringPath();
      EXPECT_LE(*v, p.span.range().hi) << entry.path.stringPath() << path.stringPath();
    }
  }
}

}  // namespace

TEST(JD990Perf, CommonAndPartParameters) {
  const auto& common = jd990PerfCommonParms();
  ASSERT_EQ(common.size(), 28u);
  // Collects the occupied bytes. Inserting a first byte fails when it is taken already, and a
  // packed parameter also occupies the byte after it.
  std::set<int> bytes;
  for (const auto& p : common) {
    EXPECT_TRUE(bytes.insert(*p.b).second) << pathText(p);
    if (p.packIso) bytes.insert(*p.b + 1);
  }
  EXPECT_EQ(*bytes.begin(), 0x10);
  EXPECT_EQ(*bytes.rbegin(), 0x2E);
  // With the lowest and highest byte fixed, this size proves there is no gap: 0x10 to 0x2E are 31
  // bytes. The 28 parameters start on 28 of them, and the other 3 are second bytes of two-byte
  // values.
  EXPECT_EQ(bytes.size(), 0x2E - 0x10 + 1u);
  EXPECT_EQ(pathText(common[0]), "sync/part");
  for (int n = 0; n < 8; ++n) {
    const auto& reserve = common[1 + n];
    EXPECT_EQ(pathText(reserve), "voice/reserve/" + std::to_string(n));
    EXPECT_EQ(reserve.b, 0x11 + n);
    EXPECT_EQ(reserve.span.range(), (IntRange{0, 24}));
  }
  EXPECT_EQ(parmIn(common, "voice/reserve/7").b, 0x18);

  const auto& part = jd990PerfPartParms();
  ASSERT_EQ(part.size(), 11u);
  // In a part, the position in the list is the byte offset, so inserting a parameter in the middle
  // would move the ones behind it.
  for (int k = 0; k < 11; ++k) EXPECT_EQ(part[k].b, k) << pathText(part[k]);

  // Pairs stored values with what the user reads, which often differ by an offset: channel 0 reads
  // "1", program 127 reads "128", and coarse 48 reads "0".
  const std::tuple<const Parms*, const char*, int, const char*> cases[] = {
      {&common, "sync/part", 0, "None"},  {&common, "sync/part", 7, "Part 7"},      {&common, "delay/mode", 1, "MIDI Tempo"},
      {&common, "reverb/type", 0, "ROOM1"}, {&common, "reverb/hi/cutoff", 15, "16kHz"}, {&part, "channel", 0, "1"},
      {&part, "pgm/number", 127, "128"},  {&part, "pan", 0, "-50"},               {&part, "coarse", 48, "0"},
      {&part, "bank", 1, "Preset A/B"},   {&part, "out/assign", 3, "Dir-3"},      {&part, "fx/mode", 2, "C+R"},
  };
  for (const auto& [parms, path, v, text] : cases) EXPECT_EQ(shown(parmIn(*parms, path).span, v), text) << path << " " << v;
  EXPECT_EQ(parmIn(common, "sync/part").span.range(), (IntRange{0, 7}));
  EXPECT_EQ(parmIn(common, "reverb/time").span.range(), (IntRange{0, 127}));

  const auto& commonTruss = *jd990PerfCommonWerk()->truss();
  Bytes body = commonTruss.blankBody();
  ASSERT_EQ(body.size(), 48u);
  // Delay times take two bytes of 7 bits, the high one first: 255 = 1 * 128 + 127 is stored as 01
  // 7F, and 127 as 00 7F.
  commonTruss.setValue(body, SynthPath::parsePath("delay/left/time"), 255);
  commonTruss.setValue(body, SynthPath::parsePath("delay/right/time"), 127);
  EXPECT_EQ((Bytes{body[0x22], body[0x23], body[0x25], body[0x26]}), (Bytes{0x01, 0x7F, 0x00, 0x7F}));
}

TEST(JD990Perf, PartsAfterTheCommonBlock) {
  const auto& werk = *jd990PerfWerk();
  EXPECT_EQ(werk.truss()->displayId(), "Perf");
  EXPECT_EQ(werk.start(), VelkorAddress(0x01000000));
  const auto& map = jd990PerfMap();
  ASSERT_EQ(map.size(), 9u);
  EXPECT_EQ(map[0].path, SynthPath{sp::common});
  // Parts lie 0x0C apart, but address bytes hold only 7 bits. After 0x78 the next sum is 0x84 =
  // 128 + 4, which carries into the higher byte and becomes 0x0104.
  const std::int64_t offsets[] = {0x30, 0x3C, 0x48, 0x54, 0x60, 0x6C, 0x78, 0x0104};
  for (int n = 0; n < 8; ++n) {
    EXPECT_EQ(map[1 + n].path, (SynthPath{sp::part, sp::i(n)}));
    EXPECT_EQ(map[1 + n].address, VelkorAddress(offsets[n])) << n;
    EXPECT_EQ(jd990PerfPartMapEntry(n).address, VelkorAddress(offsets[n]));
  }
  EXPECT_EQ(werk.start() + map[8].address, VelkorAddress(0x01000104));
}

TEST(JD990Perf, CompactAndPerBlockFormsReadTheSame) {
  const auto& werk = *jd990PerfWerk();
  const auto& truss = *werk.truss();
  const MultiBody body = seededPerf(4);
  // Checks the draw before the round trip, so that a value out of range is reported as such and
  // not as a conversion error.
  expectInSpans(body);

  // The compact form sends the common block by itself and the eight parts of 12 bytes as one run
  // of 96.
  const auto sent = werk.sysexDataFn()(body, 16, VelkorAddress(0x01000000));
  EXPECT_EQ(layout(sent),
            (std::vector<std::pair<VelkorAddress, std::size_t>>{{VelkorAddress(0x01000000), 48}, {VelkorAddress(0x01000030), 96}}));
  const Bytes compact = concat(sent);
  // 48 + 96 data bytes and 2 * 11 around them. This is also the form that `fileData` writes.
  ASSERT_EQ(compact.size(), 166u);
  EXPECT_EQ(truss.fileData(body), compact);
  EXPECT_EQ(truss.bodyData(compact), body);
  EXPECT_EQ(truss.getName(body), "Perf 4");

  MidiMessages blocks;
  // Builds the second form by hand: each block is sent by its own werk, at the performance's start
  // plus the block's offset. That makes 144 data bytes and 9 * 11 around them, 243 in all.
  for (const auto& entry : jd990PerfMap()) {
    for (auto& m : entry.werk.sysexDataFn()(body.at(entry.path), 16, werk.start() + entry.address)) blocks.push_back(m);
  }
  ASSERT_EQ(blocks.size(), 9u);
  const Bytes perBlock = concat(blocks);
  ASSERT_EQ(perBlock.size(), 243u);
  EXPECT_EQ(truss.bodyData(perBlock), body);
  for (const int size : {243, 166}) EXPECT_TRUE(truss.isValidSize(size)) << size;
  // The bare 144 data bytes are refused, as are sizes one byte off a valid one.
  for (const int size : {144, 165, 244}) EXPECT_FALSE(truss.isValidSize(size)) << size;
}

TEST(JD990PerfBank, SixteenFromFiveZeroZeroZero) {
  const auto& bank = *jd990PerfBankWerk();
  const auto& truss = *bank.truss();
  EXPECT_EQ(bank.start(), VelkorAddress(0x05000000));
  EXPECT_EQ(truss.patchCount(), 16);
  MultiBankBody perfs;
  // Each slot gets its own seed, 100 to 115, so bodies read into the wrong slot would fail the
  // comparison.
  for (int n = 0; n < 16; ++n) perfs.push_back(seededPerf(100 + static_cast<std::uint32_t>(n)));

  const Bytes file = truss.fileData(perfs);
  ASSERT_EQ(file.size(), 2656u);
  const auto messages = SysexParser::midiMessages(file);
  ASSERT_EQ(messages.size(), 32u);
  // With two messages for each slot, 30 and 31 belong to slot 15. The slot number is the second
  // address byte, 0F.
  EXPECT_EQ(layout({messages[30], messages[31]}),
            (std::vector<std::pair<VelkorAddress, std::size_t>>{{VelkorAddress(0x050F0000), 48}, {VelkorAddress(0x050F0030), 96}}));
  EXPECT_EQ(truss.bodyData(file), perfs);

  MidiMessages blocks;
  for (std::size_t n = 0; n < perfs.size(); ++n) {
    // Adds three parts: the bank's start, the slot's offset and, below, the block's offset. The
    // last block of slot 15 thus lands on 0x050F0104.
    const VelkorAddress slot = bank.start() + bank.iso().address(static_cast<std::uint8_t>(n));
    for (const auto& entry : jd990PerfMap()) {
      for (auto& m : entry.werk.sysexDataFn()(perfs[n].at(entry.path), 16, slot + entry.address)) blocks.push_back(m);
    }
  }
  EXPECT_EQ(jd990SysexWerk().address(blocks.back().bytes()), VelkorAddress(0x050F0104));
  const Bytes perBlock = concat(blocks);
  ASSERT_EQ(perBlock.size(), 3888u);
  EXPECT_EQ(truss.bodyData(perBlock), perfs);
  // Sixteen times 243 or sixteen times 166 bytes. A single performance of 243 is not a bank.
  for (const int size : {3888, 2656}) EXPECT_TRUE(truss.isValidSize(size)) << size;
  for (const int size : {2655, 3889, 243}) EXPECT_FALSE(truss.isValidSize(size)) << size;
}

TEST(JD990Perf, PresetLabels) {
  // The label counts in eights from 1: number 8 is the first of the second row, A21, and 63 is
  // A88. The B half starts again at 64 with B11.
  const auto& patches = jd990PresetPatchOptions();
  ASSERT_EQ(patches.size(), 128u);
  EXPECT_EQ(patches.at(0), "A11: Killer Pad");
  EXPECT_EQ(patches.at(8), "A21: Ac.Piano 2");
  EXPECT_EQ(patches.at(63), "A88: AfricaMetals");
  EXPECT_EQ(patches.at(64), "B11: JD-T.Chimes");
  EXPECT_EQ(patches.at(127), "B88: Pink Bomb");
  EXPECT_EQ(jd990PresetANames().size(), 64u);
  EXPECT_EQ(jd990PresetBNames().back(), "B88: Pink Bomb");
  EXPECT_EQ(jd990PresetRhythmOptions(), (OptionMap{{0, "A: Drum Set A"}, {64, "B: Drum Set B"}}));
}

TEST(JD990Perf, InitialPerformanceFromOurGenerator) {
  const auto file = Velkor::Rsrc::find("jd990-perf", "syx");
  ASSERT_TRUE(file);
  const Bytes bytes(file->begin(), file->end());
  ASSERT_EQ(bytes.size(), 166u);
  const auto& truss = *jd990PerfWerk()->truss();
  const MultiBody body = truss.bodyData(bytes);
  expectInSpans(body);
  // Writing the body back must give the file byte for byte, so reading it drops nothing. The truss
  // must also start from this same body.
  EXPECT_EQ(truss.fileData(body), bytes);
  EXPECT_EQ(truss.core.initBodyData, body);
  const auto& partTruss = *jd990PerfPartWerk()->truss();
  for (int n = 0; n < 8; ++n) {
    const Bytes& part = body.at({sp::part, sp::i(n)});
    SCOPED_TRACE(n);
    EXPECT_EQ(partTruss.getValue(part, {sp::on}), 1);
    EXPECT_EQ(partTruss.getValue(part, {sp::channel}), n);
    EXPECT_EQ(partTruss.getValue(part, {sp::level}), 100);
    EXPECT_EQ(partTruss.getValue(part, {sp::pan}), 50);
    EXPECT_EQ(partTruss.getValue(part, {sp::coarse}), 48);
    EXPECT_EQ(partTruss.getValue(part, {sp::fine}), 50);
    // Part 8 plays the internal rhythm set, the others patches I11 ... I17.
    EXPECT_EQ(partTruss.getValue(part, {sp::pgm, sp::number}), n == 7 ? 0 : n);
  }
}

// The rhythm part's page offers the two sets of its bank, at 0 and 64: Random gives it one of
// them, and the other parts any of their 128 patches.
TEST(JD990Perf, RandomGivesTheRhythmPartASetItsPageOffers) {
  const auto& truss = *jd990PerfWerk()->truss();
  ScopedRandomSource source(seeded(990));
  std::set<int> rhythmSets, patches;
  for (int round = 0; round < 40; ++round) {
    const SynthPathInts values = truss.randomize();
    // A missing value turns into -1, which breaks the exact comparison for the rhythm sets and the
    // lower limit for the patches.
    rhythmSets.insert(values[SynthPath{sp::part, sp::i(7), sp::pgm, sp::number}].value_or(-1));
    for (int n = 0; n < 7; ++n) patches.insert(values[SynthPath{sp::part, sp::i(n), sp::pgm, sp::number}].value_or(-1));
  }
  EXPECT_EQ(rhythmSets, (std::set<int>{0, 64}));
  // More than 64 different numbers cannot fit into one half of the bank, so the draws must reach
  // both.
  EXPECT_GT(patches.size(), 64u);
  EXPECT_GE(*patches.begin(), 0);
  EXPECT_LE(*patches.rbegin(), 127);
}

}  // namespace JD990PerfTests
