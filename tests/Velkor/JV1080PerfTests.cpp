/*
 * Tests how a synth performance is laid out in bytes, addressed in SysEx, edited, fetched, banked
 * and randomized. The first helpers build seeded bodies, find parameters by path and map byte
 * offsets to their owners; the tests then climb from single blocks to the 17-block performance and
 * the 32-performance bank. Bodies go out through fileData and come back through bodyData for
 * comparison. The random tests set up a seeded source before they draw, and the last test puts
 * stored resource files through span checks and the same round trip.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

#include "Fixtures/FakeEditor.h"
#include "Fixtures/SeededRandom.h"
#include "Fixtures/VelkorPrinters.h"
#include "Fixtures/VelkorWerkFixtures.h"
#include "Velkor/JV1080/JV1080.h"
#include "Velkor/Rsrc.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Midi/SysexParser.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/Random.h"

// Names of this file stay its own where test files are compiled together.
namespace JV1080PerfTests {

using namespace zv;
using namespace Velkor::JV1080;
using zv::testing::FakeEditor;
using zv::testing::velkorSeededBytes;

namespace {

SynthPath at(const char* text) { return SynthPath::parsePath(text); }

// Scans the whole list without stopping, so the last of several equal paths would win. The result
// refers into parms, which must outlive it. An unknown path throws with its name instead of giving
// back null.
const Parm& parmAt(const Parms& parms, const char* path) {
  const Parm* found = nullptr;
  for (const auto& p : parms) {
    if (p.path == at(path)) found = &p;
  }
  if (!found) throw std::runtime_error(std::string("no parameter ") + path);
  return *found;
}

using zv::testing::seeded;

// Uses up one seed per block: a performance of 17 blocks started at 500 takes seeds 500 to 516.
// Callers building several performances must space their starting seeds by at least 17 to keep the
// runs apart.
MultiBody seededPerf(const VelkorMultiPatchTrussWerk& werk, std::uint32_t seed, const std::string& name) {
  MultiBody body;
  for (const auto& entry : werk.map()) body[entry.path] = velkorSeededBytes(static_cast<std::size_t>(entry.werk.size().intValue()), seed++);
  // The name goes in after the random fill, because the fill replaces the whole common block and
  // would wipe it.
  werk.dict().at({sp::common}).werk.truss()->setName(body[{sp::common}], {}, name);
  return body;
}

/// Byte offset to the path that owns it, two bytes for each two-nibble value.
std::map<int, SynthPath> byteOwners(const Parms& parms) {
  std::map<int, SynthPath> owner;
  for (const auto& p : parms) {
    if (!p.b) throw std::runtime_error("no offset: " + p.path.stringPath());
    const int width = p.packIso ? 2 : 1;
    for (int k = 0; k < width; ++k) {
      // emplace leaves an existing key alone and reports false, so parameters that overlap by even
      // one byte throw here instead of one hiding the other.
      if (!owner.emplace(*p.b + k, p.path).second) throw std::runtime_error("byte twice: " + p.path.stringPath());
    }
  }
  return owner;
}

// No command gives an empty list, which a test can compare with its expected rows directly; a
// command of another kind throws. The pauses between messages are dropped.
std::vector<Bytes> sentRows(const std::optional<RxMidi::Command>& command) {
  if (!command) return {};
  const auto* multi = std::get_if<RxMidi::Command::SendMulti>(&command->kind);
  if (!multi) throw std::runtime_error("not a timed message list");
  std::vector<Bytes> out;
  for (const auto& [message, pause] : multi->messages) out.push_back(message.bytes());
  return out;
}

}  // namespace

TEST(JV1080PerfBlocks, CommonCoversBytes12To63Once) {
  const auto& parms = jv1080PerfCommonParms();
  ASSERT_EQ(parms.size(), 51u);
  const auto owner = byteOwners(parms);
  // 52 distinct offsets with 0x0C as the lowest and 0x3F as the highest leave no gap, since 63 -
  // 12 + 1 = 52. That is one byte more than there are parameters, because tempo takes two.
  ASSERT_EQ(owner.size(), 52u);
  EXPECT_EQ(owner.begin()->first, 0x0C);
  EXPECT_EQ(owner.rbegin()->first, 0x3F);
  const std::pair<const char*, int> placed[] = {
      {"fx/src", 0x0C},           {"fx/type", 0x0D},        {"fx/param/0", 0x0E},       {"fx/param/11", 0x19},
      {"fx/out/assign", 0x1A},    {"fx/ctrl/depth/1", 0x21}, {"chorus/out/assign", 0x27}, {"reverb/hfdamp", 0x2B},
      {"reverb/feedback", 0x2C},  {"tempo", 0x2D},          {"key/range", 0x2F},        {"part/0/voice/reserve", 0x30},
      {"part/15/voice/reserve", 0x3F},
  };
  for (const auto& [path, b] : placed) EXPECT_EQ(parmAt(parms, path).b, b) << path;
  EXPECT_EQ(owner.at(0x2E), at("tempo"));

  // The shared effect lists of the voice common.
  EXPECT_EQ(parmAt(parms, "fx/type").span.options(), jv1080EfxTypeOptions());
  EXPECT_EQ(parmAt(parms, "fx/ctrl/src/1").span.options(), jv1080EfxCtrlSrcOptions());
  EXPECT_EQ(parmAt(parms, "reverb/hfdamp").span.options().size(), 18u);
  EXPECT_EQ(parmAt(parms, "fx/ctrl/depth/0").span.dispOff(), -63);
  EXPECT_EQ(parmAt(parms, "part/3/voice/reserve").span.range().hi, 64);
  EXPECT_EQ(parmAt(parms, "tempo").span.range().lo, 20);
  EXPECT_EQ(parmAt(parms, "tempo").span.range().hi, 250);
}

// Up to 9 the value matches the part number; from 10 on it lags by one, so 10 is Part 11 and 15 is
// Part 16. The checks at 9 and 10 sit on either side of that step.
TEST(JV1080PerfBlocks, EfxSourceSkipsPartTen) {
  const auto& sources = jv1080FxSourceOptions();
  ASSERT_EQ(sources.size(), 16u);
  EXPECT_EQ(sources.at(0), "Perform");
  EXPECT_EQ(sources.at(1), "Part 1");
  EXPECT_EQ(sources.at(9), "Part 9");
  EXPECT_EQ(sources.at(10), "Part 11");
  EXPECT_EQ(sources.at(15), "Part 16");
  EXPECT_EQ(parmAt(jv1080PerfCommonParms(), "fx/src").span.options(), sources);
}

TEST(JV1080PerfBlocks, PartCoversItsNineteenBytesOnce) {
  const auto& parms = jv1080PerfPartParms();
  ASSERT_EQ(parms.size(), 18u);
  const auto owner = byteOwners(parms);
  // 19 distinct offsets from 0 to 0x12 again leave no gap; patch/number holds both 0x04 and 0x05,
  // which makes 19 bytes out of 18 parameters.
  ASSERT_EQ(owner.size(), 19u);
  EXPECT_EQ(owner.begin()->first, 0);
  EXPECT_EQ(owner.rbegin()->first, 0x12);
  EXPECT_EQ(owner.at(0x05), at("patch/number"));
  EXPECT_EQ(parmAt(parms, "level").b, 0x06);
  EXPECT_EQ(parmAt(parms, "out/assign").b, 0x0A);
  EXPECT_EQ(parmAt(parms, "out/assign").span.options().at(4), "Patch");
  EXPECT_EQ(parmAt(parms, "rcv/hold").b, 0x10);
  EXPECT_EQ(parmAt(parms, "key/range/hi").b, 0x12);
  EXPECT_EQ(parmAt(parms, "patch/group").span.options(), (std::map<int, std::string>{{0, "User"}, {1, "PCM"}, {2, "Exp"}}));
  // hi is the largest stored value and dispOff is added to it for display: channel 15 shows as 16,
  // pan 127 as 63 and coarse 96 as 48.
  struct Shown {
    const char* path;
    int hi, dispOff;
  };
  for (const auto& s : {Shown{"channel", 15, 1}, Shown{"patch/number", 254, 1}, Shown{"pan", 127, -64}, Shown{"coarse", 96, -48},
                        Shown{"fine", 100, -50}}) {
    EXPECT_EQ(parmAt(parms, s.path).span.range().hi, s.hi) << s.path;
    EXPECT_EQ(parmAt(parms, s.path).span.dispOff(), s.dispOff) << s.path;
  }
}

// The high half is stored first: 120 is 0x78, so 0x07 lands at 0x2D and 0x08 at 0x2E. The bytes on
// both sides must still be zero, which shows that the write did not spill over.
TEST(JV1080PerfBlocks, TwoNibbleValues) {
  const auto& common = *jv1080PerfCommonWerk()->truss();
  Bytes body = common.blankBody();
  ASSERT_EQ(body.size(), 64u);
  common.setValue(body, at("tempo"), 120);
  EXPECT_EQ(body[0x2D], 0x07);
  EXPECT_EQ(body[0x2E], 0x08);
  EXPECT_EQ(body[0x2C], 0);
  EXPECT_EQ(body[0x2F], 0);
  EXPECT_EQ(common.getValue(body, at("tempo")), 120);
  common.setValue(body, at("part/15/voice/reserve"), 64);
  EXPECT_EQ(body[0x3F], 64);

  const auto& part = *jv1080PerfPartWerk()->truss();
  Bytes partBody = part.blankBody();
  ASSERT_EQ(partBody.size(), 19u);
  // The top of the range, 254 or 0xFE, fills the low four bits of both bytes as 0x0F and 0x0E.
  part.setValue(partBody, at("patch/number"), 254);
  EXPECT_EQ(partBody[0x04], 0x0F);
  EXPECT_EQ(partBody[0x05], 0x0E);
  EXPECT_EQ(partBody[0x03], 0);
  EXPECT_EQ(partBody[0x06], 0);
  const auto& number = parmAt(jv1080PerfPartParms(), "patch/number");
  EXPECT_EQ(*part.getValue(partBody, at("patch/number")) + number.span.dispOff(), 255);
}

TEST(JV1080Perf, CommonThenSixteenParts) {
  const auto& werk = *jv1080PerfWerk();
  ASSERT_EQ(werk.map().size(), 17u);
  EXPECT_EQ(werk.start(), VelkorAddress(0x01000000));
  EXPECT_EQ(werk.map()[0].path, SynthPath{sp::common});
  EXPECT_EQ(werk.map()[0].address, VelkorAddress(0));
  EXPECT_EQ(werk.map()[0].werk.size(), VelkorAddress(0x40));
  // Entry 0 is the common block, so part n is entry n + 1. Parts lie 0x100 apart from 0x1000,
  // which puts the last at 0x1000 + 0xF00 = 0x1F00.
  for (int n = 0; n < 16; ++n) {
    const auto& entry = werk.map()[static_cast<std::size_t>(n + 1)];
    EXPECT_EQ(entry.path, (SynthPath{sp::part, sp::i(n)}));
    EXPECT_EQ(entry.address, VelkorAddress(0x1000 + 0x100 * n));
    EXPECT_EQ(entry.werk.size(), VelkorAddress(0x13));
  }
  EXPECT_EQ(werk.start() + werk.map()[16].address, VelkorAddress(0x01001F00));
  // The size runs to the end of the last block, 0x1F00 + 0x13, and so includes the unused
  // addresses between blocks. The file count below has no bytes for those gaps.
  EXPECT_EQ(werk.size(), VelkorAddress(0x1F13));
  // A message adds 11 bytes around its data: the common block makes 64 + 11 = 75, a part 19 + 11 =
  // 30, and 75 + 16 * 30 = 555.
  EXPECT_EQ(werk.truss()->fileDataCount(), 555);
}

TEST(JV1080Perf, WritesEachBlockAtItsAddressAndParsesBack) {
  const auto& werk = *jv1080PerfWerk();
  const MultiBody body = seededPerf(werk, 40, "Seeded Perf");
  const Bytes file = werk.truss()->fileData(body);
  ASSERT_EQ(file.size(), 555u);
  const auto messages = SysexParser::midiMessages(file);
  ASSERT_EQ(messages.size(), 17u);
  EXPECT_EQ(messages[0].bytes().size(), 75u);
  EXPECT_EQ(jvFamilySysexWerk().address(messages[0].bytes()), VelkorAddress(0x01000000));
  EXPECT_EQ(messages[16].bytes().size(), 30u);
  EXPECT_EQ(jvFamilySysexWerk().address(messages[16].bytes()), VelkorAddress(0x01001F00));
  const MultiBody parsed = werk.truss()->bodyData(file);
  EXPECT_EQ(parsed, body);
  EXPECT_EQ(werk.truss()->getName(parsed, {}), "Seeded Perf");
}

TEST(JV1080Perf, TheRoadOfAnEditAndAFetch) {
  const auto editor = jvFamilySysexWerk().editorWerk("JV test", std::nullopt,
                                                     {{{sp::perf}, VelkorAddress(0x01000000), jv1080PerfWerk()},
                                                      {{sp::bank}, VelkorAddress(0x10000000), jv1080PerfBankWerk()}});
  const auto outs = editor.midiOuts();
  // This has to stop the test, because outs[0] is read below and does not exist in an empty list.
  ASSERT_FALSE(outs.empty());
  FakeEditor fake;
  const auto& werk = *jv1080PerfWerk();
  MultiBody body = werk.truss()->core.initBodyData;
  const SynthPath part16{sp::part, sp::i(15)};
  // The body already holds the new level when the change is handed over, so the two agree.
  werk.dict().at(part16).werk.truss()->setValue(body[part16], at("level"), 100);
  SynthPathInts change;
  change.set(part16 + at("level"), 100);
  // Only the changed byte is sent, at 0x01000000 + 0x1F00 + 0x06 = 0x01001F06. The checksum brings
  // the address and data bytes to a multiple of 128: 0x01 + 0x1F + 0x06 + 0x64 = 138, and 256 -
  // 138 = 118 = 0x76.
  EXPECT_EQ(sentRows(midiCommand(outs[0].second, PatchChange::paramsChange(change), SysexBodyData::multi(body), *werk.truss(), fake)),
            (std::vector<Bytes>{{0xF0, 0x41, 0x10, 0x6A, 0x12, 0x01, 0x00, 0x1F, 0x06, 0x64, 0x76, 0xF7}}));

  const auto whole = editor.singleFetchTransform({sp::perf});
  ASSERT_TRUE(whole);
  // A request carries a start address and a size in place of data. Here the size is 0x1F13, the
  // bytes add up to 1 + 31 + 19 = 51, and the checksum is 128 - 51 = 77 = 0x4D. std::get throws if
  // the transform is of another kind.
  EXPECT_EQ(std::get<FetchTransform::Truss>(whole->kind).fn(0x10),
            (Bytes{0xF0, 0x41, 0x10, 0x6A, 0x11, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x1F, 0x13, 0x4D, 0xF7}));
  const auto bank = editor.singleFetchTransform({sp::bank});
  ASSERT_TRUE(bank);
  // One request spans the whole bank with size 0x1F1F13: 16 + 31 + 31 + 19 = 97, and 128 - 97 = 31
  // = 0x1F.
  EXPECT_EQ(std::get<FetchTransform::Truss>(bank->kind).fn(0x10),
            (Bytes{0xF0, 0x41, 0x10, 0x6A, 0x11, 0x10, 0x00, 0x00, 0x00, 0x00, 0x1F, 0x1F, 0x13, 0x1F, 0xF7}));
}

TEST(JV1080PerfBank, ThirtyTwoPerformances) {
  const auto& bank = *jv1080PerfBankWerk();
  const auto& truss = *bank.truss();
  EXPECT_EQ(bank.start(), VelkorAddress(0x10000000));
  // Performances lie 0x10000 apart, so the last starts at 0x1F0000 and ends 0x1F13 further on.
  EXPECT_EQ(bank.size(), VelkorAddress(0x1F1F13));
  EXPECT_EQ(truss.fileDataCount(), 17760);
  MultiBankBody perfs;
  // Steps of 17 match the seeds one performance uses up, so no two blocks in the bank share a
  // seed.
  for (std::uint32_t n = 0; n < 32; ++n) perfs.push_back(seededPerf(*jv1080PerfWerk(), 500 + 17 * n, "Perf " + std::to_string(n)));
  const Bytes file = truss.fileData(perfs);
  ASSERT_EQ(file.size(), 17760u);
  const auto messages = SysexParser::midiMessages(file);
  ASSERT_EQ(messages.size(), 32u * 17);
  // Message 31 * 17 is the common block of the last performance, and the final message is its
  // sixteenth part.
  EXPECT_EQ(jvFamilySysexWerk().address(messages[31 * 17].bytes()), VelkorAddress(0x101F0000));
  EXPECT_EQ(jvFamilySysexWerk().address(messages.back().bytes()), VelkorAddress(0x101F1F00));
  EXPECT_EQ(truss.bodyData(file), perfs);
}

TEST(JV1080PerfRandomize, PartsPlayInternalPatchesAndTheCommonKeepsTheEffectFixed) {
  ScopedRandomSource source(seeded(9));
  const auto& part = *jv1080PerfPartWerk()->truss();
  std::set<int> ids, numbers;
  for (int draw = 0; draw < 600; ++draw) {
    const auto values = part.randomize();
    ASSERT_EQ(values[at("patch/group")], 0);
    // A missing value becomes -1. The check against 2 lets that pass, but -1 would then be in ids
    // and fail the comparison after the loop.
    const int id = values[at("patch/group/id")].value_or(-1);
    const int number = values[at("patch/number")].value_or(-1);
    ASSERT_NE(id, 2);
    ASSERT_TRUE(number >= 0 && number <= 127) << number;
    ids.insert(id);
    numbers.insert(number);
  }
  // Equality works both ways: no other id may turn up, and the 600 draws must reach each of these
  // five.
  EXPECT_EQ(ids, (std::set<int>{1, 3, 4, 5, 6}));
  EXPECT_TRUE(numbers.count(0) && numbers.count(127));

  const auto& common = *jv1080PerfCommonWerk()->truss();
  std::set<int> levels;
  for (int draw = 0; draw < 300; ++draw) {
    const auto values = common.randomize();
    // An empty optional is not equal to 0, so this also requires the value to be present.
    ASSERT_EQ(values[at("fx/out/assign")], 0);
    const int level = values[at("fx/out/level")].value_or(-1);
    ASSERT_TRUE(level >= 90 && level <= 127) << level;
    levels.insert(level);
    // The voice common's other fixed paths are no parameters here.
    ASSERT_FALSE(values[at("level")]);
    ASSERT_FALSE(values[at("velo/range/on")]);
  }
  // Both ends must be drawn, which shows that the limits 90 and 127 are inclusive.
  EXPECT_TRUE(levels.count(90) && levels.count(127));
}

// Part 10 plays a rhythm set, and every group holds two: a random performance of each model
// gives it one of them, and the other parts any of their 128 patches.
TEST(JV1080PerfRandomize, PartTenPlaysARhythmSetItsGroupHolds) {
  ScopedRandomSource source(seeded(10));
  const std::pair<const char*, const MultiWerkRef*> perfs[] = {
      {"JV-1080", &jv1080PerfWerk()}, {"XP", &xpPerfWerk()}, {"JV-2080", &jv2080PerfWerk()}};
  for (const auto& [model, werk] : perfs) {
    std::set<int> rhythmSets, patches;
    for (int draw = 0; draw < 60; ++draw) {
      const auto values = (*werk)->truss()->randomize();
      rhythmSets.insert(values[at("part/9/patch/number")].value_or(-1));
      // Paths count parts from 0, so part/9 is Part 10. The sample takes the first and last parts
      // and the two neighbours of Part 10.
      for (int n : {0, 8, 10, 15}) patches.insert(values[at(("part/" + std::to_string(n) + "/patch/number").c_str())].value_or(-1));
      ASSERT_EQ(values[at("part/9/patch/group")], 0) << model;
    }
    EXPECT_EQ(rhythmSets, (std::set<int>{0, 1})) << model;
    // 60 draws of four parts give 240 values. Repeats are expected, so the test asks for more than
    // 100 distinct numbers and not for all 128.
    EXPECT_GT(patches.size(), 100u) << model;
  }
}

namespace {

/// Every value of a block inside its parameter's span.
void expectInsideSpans(const SinglePatchTruss& truss, const Bytes& body, const std::string& where) {
  // A failed ASSERT leaves only this helper, so the caller still goes on to its next block.
  for (const auto& [path, p] : truss.parms) {
    const auto value = truss.getValue(body, path);
    ASSERT_TRUE(value) << where << " " << path.stringPath();
    const auto range = p.span.range();
    EXPECT_TRUE(*value >= range.lo && *value <= range.hi) << where << " " << path.stringPath() << " = " << *value;
    if (p.span.isOptions()) {
      // Option keys may have gaps, so a value between lo and hi can still be no listed choice.
      EXPECT_TRUE(p.span.options().count(*value)) << where << " " << path.stringPath();
    }
  }
}

// body.at throws when a block is absent, so an incomplete body cannot pass as checked. The block's
// path joins the label to show where a value failed.
void expectInsideSpans(const VelkorMultiPatchTrussWerk& werk, const MultiBody& body, const std::string& where) {
  for (const auto& entry : werk.map()) expectInsideSpans(*entry.werk.truss(), body.at(entry.path), where + " " + entry.path.stringPath());
}

Bytes resource(const char* name) {
  const auto bytes = Velkor::Rsrc::find(name, "syx");
  if (!bytes) throw std::runtime_error(std::string("no resource ") + name);
  return Bytes(bytes->begin(), bytes->end());
}

}  // namespace

TEST(JV1080PerfInitialFiles, ParseInsideTheirSpansAndWriteBackTheSame) {
  {
    const auto& truss = *jv1080PerfWerk()->truss();
    const Bytes data = resource("jv1080-perf");
    // A wrong length stops the test before parsing, so later failures are about content.
    ASSERT_EQ(static_cast<int>(data.size()), truss.fileDataCount());
    const MultiBody perf = truss.bodyData(data);
    expectInsideSpans(*jv1080PerfWerk(), perf, "perf");
    EXPECT_EQ(truss.fileData(perf), data);
    // The performance a new body starts from must equal the one parsed from this resource.
    EXPECT_EQ(truss.core.initBodyData, perf);
    EXPECT_EQ(truss.getName(perf, {}), "Init Perf");
  }
  // Each model's bank from a file of its own: the other model's messages fit none of its blocks.
  for (const auto& [name, bankWerk, perfWerk] : {std::tuple{"jv1080-perf-bank", &jv1080PerfBankWerk(), &jv1080PerfWerk()},
                                                 std::tuple{"jv2080-perf-bank", &jv2080PerfBankWerk(), &jv2080PerfWerk()},
                                                 std::tuple{"xp80-perf-bank", &xpPerfBankWerk(), &xpPerfWerk()}}) {
    SCOPED_TRACE(name);
    const auto& truss = *(*bankWerk)->truss();
    const Bytes data = resource(name);
    ASSERT_EQ(static_cast<int>(data.size()), truss.fileDataCount());
    const MultiBankBody perfs = truss.bodyData(data);
    ASSERT_EQ(perfs.size(), 32u);
    // Only the first and last performances are checked value by value; comparing the rewritten
    // file with data below covers the bytes of all 32.
    for (const auto& perf : {perfs.front(), perfs.back()}) {
      expectInsideSpans(**perfWerk, perf, name);
      EXPECT_EQ((*perfWerk)->truss()->getName(perf, {}), "Init Perf");
    }
    EXPECT_EQ(truss.fileData(perfs), data);
    EXPECT_EQ(truss.core.initBodyData, perfs);
  }
}

}  // namespace JV1080PerfTests
