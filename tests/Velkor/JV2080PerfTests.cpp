/*
 * Checks the parameter lists of the XP and JV-2080 performance blocks, then the JV-2080
 * performance and bank built from them. The list tests show how each list extends an earlier one,
 * JV-1080 to XP to JV-2080, and which byte each added parameter takes. The later tests write
 * seeded bodies to file data, check the messages' addresses and lengths, and parse the data back.
 * A block's size has to agree with its list, since the last byte a parameter uses sets the least
 * length of the block.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "Fixtures/VelkorPrinters.h"
#include "Fixtures/VelkorWerkFixtures.h"
#include "Velkor/JV1080/JV1080.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Midi/SysexParser.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

// Names of this file stay its own where test files are compiled together.
namespace JV2080PerfTests {

using namespace zv;
using namespace Velkor::JV1080;
using zv::testing::velkorSeededBytes;

namespace {

SynthPath at(const char* text) { return SynthPath::parsePath(text); }

/// The last parameter on a path, as a truss keeps it.
const Parm& parmAt(const Parms& parms, const char* path) {
  // The loop runs on after a match, so a later entry on the same path replaces an earlier one.
  const Parm* found = nullptr;
  for (const auto& p : parms) {
    if (p.path == at(path)) found = &p;
  }
  if (!found) throw std::runtime_error(std::string("no parameter ") + path);
  return *found;
}

// Finds the highest byte offset in use, or -1 for an empty list. A packed parameter counts as two
// bytes: one at 0x17 reaches 0x18, which makes a block of 25. Each entry must have a byte offset,
// as it is dereferenced unchecked.
int lastByte(const Parms& parms) {
  int out = -1;
  for (const auto& p : parms) out = std::max(out, *p.b + (p.packIso ? 1 : 0));
  return out;
}

/// A block over one of the XP lists, for what the lists pack.
VelkorSinglePatchTrussWerk xpPartBlock() {
  return jvFamilySysexWerk().singlePatchWerk("XP Part", xpPerfPartParms(), {.size = VelkorAddress(0x19), .start = VelkorAddress(0x1000)});
}

}  // namespace

TEST(XPPerfLists, AppendToTheJV1080Blocks) {
  const auto& common = xpPerfCommonParms();
  // The two additions are key/mode and clock/src, at 0x40 and 0x41, which bring the block to 66
  // bytes.
  ASSERT_EQ(common.size(), jv1080PerfCommonParms().size() + 2);
  EXPECT_EQ(lastByte(common) + 1, 66);
  EXPECT_EQ(parmAt(common, "key/mode").b, 0x40);
  EXPECT_EQ(parmAt(common, "key/mode").span.options(), (std::map<int, std::string>{{0, "Layer"}, {1, "Single"}}));
  EXPECT_EQ(parmAt(common, "clock/src").b, 0x41);
  EXPECT_EQ(parmAt(common, "clock/src").span.options(), (std::map<int, std::string>{{0, "Perform"}, {1, "Seq"}}));

  const auto& part = xpPerfPartParms();
  ASSERT_EQ(part.size(), jv1080PerfPartParms().size() + 5);
  EXPECT_EQ(lastByte(part) + 1, 25);
  // The JV-1080 entries must come first and in the same order, with the five additions after them.
  for (std::size_t k = 0; k < jv1080PerfPartParms().size(); ++k) EXPECT_EQ(part[k].path, jv1080PerfPartParms()[k].path);
  EXPECT_EQ(parmAt(part, "octave/shift").b, 0x13);
  EXPECT_EQ(parmAt(part, "octave/shift").span.dispOff(), -3);
  EXPECT_EQ(parmAt(part, "octave/shift").span.range().hi, 6);
  EXPECT_EQ(parmAt(part, "local").b, 0x14);
  EXPECT_EQ(parmAt(part, "send").b, 0x15);

  const auto& groups = parmAt(part, "send/bank/select/group");
  EXPECT_EQ(groups.b, 0x16);
  ASSERT_EQ(groups.span.options().size(), 8u);
  EXPECT_EQ(groups.span.options().at(0), "Patch");
  EXPECT_EQ(groups.span.options().at(1), "Group 1");
  EXPECT_EQ(groups.span.options().at(7), "Group 7");
}

TEST(XPPerfLists, SendVolumeTakesTwoNibbles) {
  const auto block = xpPartBlock();
  const auto& truss = *block.truss();
  const auto& texts = parmAt(xpPerfPartParms(), "send/volume").span.options();
  // 0 to 127 are shown as numbers and 128 as Off, which makes 129 texts. 128 does not fit in a
  // 7-bit data byte, hence the two nibbles.
  ASSERT_EQ(texts.size(), 129u);
  Bytes body = truss.blankBody();
  ASSERT_EQ(body.size(), 25u);
  struct Row {
    int value, hi, lo;
    const char* shown;
  };
  // One body serves all rows, so each value must fully replace the one before: after 127 (07 0F),
  // the row for 0 has to clear both nibbles. The byte in front, 0x16, must stay 0 throughout.
  for (const auto& r : {Row{128, 0x08, 0x00, "Off"}, Row{100, 0x06, 0x04, "100"}, Row{127, 0x07, 0x0F, "127"}, Row{0, 0, 0, "0"}}) {
    truss.setValue(body, at("send/volume"), r.value);
    EXPECT_EQ(body[0x17], r.hi) << r.value;
    EXPECT_EQ(body[0x18], r.lo) << r.value;
    EXPECT_EQ(body[0x16], 0) << r.value;
    EXPECT_EQ(truss.getValue(body, at("send/volume")), r.value);
    EXPECT_EQ(texts.at(r.value), r.shown);
  }
}

TEST(JV2080PerfBlocks, ExtendTheXPLists) {
  const auto& common = jv2080PerfCommonParms();
  // Three entries more, but only two bytes more: clock/src is listed again at 0x41, and the two fx
  // sources take 0x42 and 0x43.
  ASSERT_EQ(common.size(), xpPerfCommonParms().size() + 3);
  EXPECT_EQ(lastByte(common) + 1, 68);
  // Two parameters at 0x41: the truss keeps the later one.
  const auto& truss = *jv2080PerfCommonWerk()->truss();
  EXPECT_EQ(truss.parms.at(at("clock/src")).span.options(), (std::map<int, std::string>{{0, "Perform"}, {1, "System"}}));
  EXPECT_EQ(truss.parms.at(at("clock/src")).b, 0x41);
  for (const char* path : {"fx/1/src", "fx/2/src"}) {
    EXPECT_EQ(truss.parms.at(at(path)).span.options(), jv1080FxSourceOptions()) << path;
  }
  EXPECT_EQ(truss.parms.at(at("fx/1/src")).b, 0x42);
  EXPECT_EQ(truss.parms.at(at("fx/2/src")).b, 0x43);

  const auto& part = jv2080PerfPartParms();
  EXPECT_EQ(lastByte(part) + 1, 26);
  EXPECT_EQ(parmAt(part, "out/select").b, 0x19);
  EXPECT_EQ(parmAt(part, "out/select").span.options(), (std::map<int, std::string>{{0, "A"}, {1, "B"}, {2, "C"}}));
}

TEST(JV2080Perf, SeventeenMessagesAndItsBlocksInitialBodies) {
  const auto& werk = *jv2080PerfWerk();
  ASSERT_EQ(werk.map().size(), 17u);
  EXPECT_EQ(werk.start(), VelkorAddress(0x01000000));
  // One message of 68 + 11 bytes and sixteen of 26 + 11: 79 + 592 = 671.
  EXPECT_EQ(werk.truss()->fileDataCount(), 671);
  MultiBody body;
  std::uint32_t seed = 70;
  // A seed of its own for each block makes swapped parts show up in the comparison after parsing.
  for (const auto& entry : werk.map()) body[entry.path] = velkorSeededBytes(static_cast<std::size_t>(entry.werk.size().intValue()), seed++);
  const Bytes file = werk.truss()->fileData(body);
  ASSERT_EQ(file.size(), 671u);
  const auto messages = SysexParser::midiMessages(file);
  ASSERT_EQ(messages.size(), 17u);
  EXPECT_EQ(jvFamilySysexWerk().address(messages[0].bytes()), VelkorAddress(0x01000000));
  EXPECT_EQ(messages[0].bytes().size(), 68u + 11);
  for (int n = 0; n < 16; ++n) {
    const Bytes row = messages[static_cast<std::size_t>(n + 1)].bytes();
    EXPECT_EQ(jvFamilySysexWerk().address(row), VelkorAddress(0x01001000 + 0x100 * n)) << n;
    EXPECT_EQ(row.size(), 26u + 11) << n;
  }
  EXPECT_EQ(werk.truss()->bodyData(file), body);

  // A new performance is a slot of a new bank: tempo 120, part n on channel n + 1.
  const MultiBody initial = werk.truss()->core.initBodyData;
  ASSERT_EQ(initial.size(), 17u);
  // The performance's initial body must equal slot 0 of the bank's, so the two cannot drift apart
  // unnoticed.
  EXPECT_EQ(initial, jv2080PerfBankWerk()->truss()->core.initBodyData.at(0));
  EXPECT_EQ(werk.truss()->getValue(initial, {sp::common, sp::tempo}), 120);
  for (int n = 0; n < 16; ++n) EXPECT_EQ(werk.truss()->getValue(initial, {sp::part, sp::i(n), sp::channel}), n) << n;
  EXPECT_EQ(initial.at({sp::common}).size(), 68u);
  EXPECT_EQ(initial.at({sp::part, sp::i(15)}).size(), 26u);
}

TEST(JV2080Perf, RandomizedCommonKeepsTheVoiceCommonsFixedValuesWhereItHasThem) {
  // No seed is set here, so the checks cover only results that must hold for any draw.
  const auto values = jv2080PerfCommonWerk()->truss()->randomize();
  EXPECT_EQ(values[at("clock/src")], 0);
  EXPECT_EQ(values[at("fx/out/assign")], 0);
  // The common block has no parameter on these two paths, so the result must hold no value for
  // them.
  EXPECT_FALSE(values[at("category")]);
  EXPECT_FALSE(values[at("pan")]);
}

TEST(JV2080PerfBank, ThirtyTwoPerformances) {
  const auto& bank = *jv2080PerfBankWerk();
  const auto& truss = *bank.truss();
  // 32 performances of 671 bytes each.
  EXPECT_EQ(truss.fileDataCount(), 21472);
  MultiBankBody perfs;
  for (std::uint32_t n = 0; n < 32; ++n) {
    MultiBody body;
    // Each performance uses 17 seeds and the step is 19, so no seed is used twice in the bank.
    std::uint32_t seed = 900 + 19 * n;
    for (const auto& entry : jv2080PerfWerk()->map()) body[entry.path] = velkorSeededBytes(static_cast<std::size_t>(entry.werk.size().intValue()), seed++);
    perfs.push_back(body);
  }
  const Bytes file = truss.fileData(perfs);
  ASSERT_EQ(file.size(), 21472u);
  const auto messages = SysexParser::midiMessages(file);
  ASSERT_EQ(messages.size(), 32u * 17);
  // The last message is part 16 of slot 32: 0x10000000 + 0x1F0000 + 0x1F00.
  EXPECT_EQ(jvFamilySysexWerk().address(messages.back().bytes()), VelkorAddress(0x101F1F00));
  EXPECT_EQ(messages.back().bytes().size(), 37u);
  EXPECT_EQ(truss.bodyData(file), perfs);
}

}  // namespace JV2080PerfTests
