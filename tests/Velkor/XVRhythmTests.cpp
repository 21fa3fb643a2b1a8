/*
 * Checks the rhythm set from single bytes up to whole sysex files: where parameters sit in a
 * block, where blocks sit in a set and where sets sit in a bank. The small helpers reach the
 * common block and tone 0 through the set's own dictionary, and fill bodies from seeds so that a
 * failing run can be repeated. Larger tests send a body through fileData, split the bytes into
 * messages, compare addresses, and expect bodyData to give the same body back. Blocks and messages
 * share one order, with four leading blocks and then 88 tones, so tone n has index 4 + n.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "Fixtures/FakeEditor.h"
#include "Fixtures/SeededRandom.h"
#include "Fixtures/VelkorPrinters.h"
#include "Fixtures/VelkorWerkFixtures.h"
#include "Velkor/Rsrc.h"
#include "Velkor/XV/XVRhythm.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Midi/SysexParser.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/Random.h"
#include "ZVAPI/Vocabulary/SynthPathTree.h"

// Names of this file stay its own where test files are compiled together.
namespace XVRhythmTests {

using namespace zv;
using namespace Velkor::XV;
using zv::testing::FakeEditor;
using zv::testing::seeded;
using zv::testing::velkorSeededBytes;

namespace {

SynthPath at(const char* text) { return SynthPath::parsePath(text); }

const SinglePatchTruss& commonTruss() { return *xv5080RhythmWerk()->dict().at({sp::common}).werk.truss(); }
// Tone 0 is the block used by the single-tone tests; the places of later tones are checked on the
// whole set.
const SinglePatchTruss& toneTruss() { return *xv5080RhythmWerk()->dict().at({sp::tone, sp::i(0)}).werk.truss(); }

// A path without a parameter throws with its text, which gtest reports as a failure, so callers
// can use the reference without a null check.
const Parm& toneParm(const char* path) {
  const Parm* p = toneTruss().parm(at(path));
  if (!p) throw std::runtime_error(std::string("no parameter ") + path);
  return *p;
}

/// What a control shows for a stored value.
std::string shown(const Parm& p, int v) {
  if (std::holds_alternative<ParmSpan::Rng>(p.span.kind)) return std::to_string(v + p.span.dispOff());
  const auto options = p.span.options();
  const auto it = options.find(v);
  return it == options.end() ? "<none>" : it->second;
}

/// The body bytes a parameter writes: those a value with every nibble set changes.
std::set<int> bytesOf(const SinglePatchTruss& truss, const SynthPath& path, std::size_t size) {
  Bytes body(size, 0);
  // 0x1111 puts a 1 in each of four nibbles, so a parameter spread over four bytes leaves all four
  // non-zero. The body must start as zeros, since any non-zero byte counts as written.
  truss.setValue(body, path, 0x1111);
  std::set<int> out;
  for (std::size_t k = 0; k < size; ++k) {
    if (body[k] != 0) out.insert(static_cast<int>(k));
  }
  return out;
}

/// Seeded 7-bit blocks for every part of a rhythm set, named in its common block.
MultiBody seededRhythm(std::uint32_t seed, const std::string& name) {
  const auto& werk = *xv5080RhythmWerk();
  MultiBody body;
  // The seed grows with each block, so no two blocks share one and swapped parts would show up in
  // a comparison. A set uses as many consecutive seeds as it has blocks.
  for (const auto& entry : werk.map()) body[entry.path] = velkorSeededBytes(static_cast<std::size_t>(entry.werk.size().intValue()), seed++);
  // The name goes in after the random fill, which would otherwise overwrite it.
  commonTruss().setName(body[{sp::common}], {}, name);
  return body;
}

Bytes resource(const char* name) {
  const auto bytes = Velkor::Rsrc::find(name, "syx");
  if (!bytes) throw std::runtime_error(std::string("no resource ") + name);
  return Bytes(bytes->begin(), bytes->end());
}

}  // namespace

TEST(XVRhythmCommon, EighteenBytesWithNameTempoAndOutputs) {
  const auto& werk = *xv5080RhythmWerk()->dict().at({sp::common}).werk.truss();
  const auto& block = xv5080RhythmWerk()->dict().at({sp::common}).werk;
  EXPECT_EQ(block.size().intValue(), 18);
  Bytes body(18, 0);
  // Exactly twelve characters fill the name field, bytes 0 to 11, with no padding.
  werk.setName(body, {}, "Kit Twelve!!");
  EXPECT_EQ(std::string(body.begin(), body.begin() + 12), "Kit Twelve!!");
  EXPECT_EQ(werk.getName(body, {}), "Kit Twelve!!");

  // 120 is 0x78, stored as two nibbles with the high one first: 0x07, then 0x08.
  werk.setValue(body, at("tempo"), 120);
  EXPECT_EQ(body[0x0E], 0x07);
  EXPECT_EQ(body[0x0F], 0x08);
  EXPECT_EQ(werk.getValue(body, at("tempo")), 120);

  const Parm* outs = werk.parm(at("out/assign"));
  ASSERT_NE(outs, nullptr);
  // 0x11 is byte 17, the last of the 18.
  EXPECT_EQ(outs->b, 0x11);
  EXPECT_EQ(outs->span.options().size(), 14u);
  EXPECT_EQ(outs->span.options().at(13), "Tone");
  const Parm* clockSrc = werk.parm(at("clock/src"));
  ASSERT_NE(clockSrc, nullptr);
  EXPECT_EQ(clockSrc->span.options(), (OptionMap{{0, "Rhythm"}, {1, "System"}}));
  EXPECT_EQ(xvRhythmCommonParms().size(), 4u);
}

TEST(XVRhythmTone, EveryByteOfTheBlockInExactlyOneParameter) {
  const auto& truss = toneTruss();
  EXPECT_EQ(xv5080RhythmWerk()->dict().at({sp::tone, sp::i(0)}).werk.size().intValue(), 193);
  EXPECT_EQ(xvRhythmToneParms().size(), 144u);
  EXPECT_EQ(xvRhythmWaveParms().size(), 20u);
  EXPECT_EQ(truss.parms.size(), 145u);

  // Maps each byte to the parameters that write it. One owner per byte means that parameters
  // neither overlap nor leave a gap, across 193 - 12 = 181 bytes.
  std::map<int, std::vector<std::string>> owners;
  for (const auto& [path, p] : truss.parms) {
    const auto bytes = bytesOf(truss, path, 193);
    EXPECT_FALSE(bytes.empty()) << path.stringPath();
    for (int b : bytes) owners[b].push_back(path.stringPath());
  }
  // The first twelve bytes belong to no parameter. contains is used here because operator[] would
  // insert an entry.
  for (int b = 0; b < 12; ++b) EXPECT_FALSE(owners.contains(b)) << b;
  for (int b = 12; b < 193; ++b) {
    // For a byte without an owner, operator[] adds an empty list, so the size is 0 and the message
    // must test for empty before it reads the first path.
    ASSERT_EQ(owners[b].size(), 1u) << "byte " << b << (owners[b].empty() ? "" : " " + owners[b][0]);
  }
}

TEST(XVRhythmTone, PlacesOfWavesEnvelopesAndOutput) {
  // In a seven-bit offset the upper byte counts 128s, so 0x0114 is 128 + 20 = 148. The waves start
  // at 33, 62, 91 and 120, a step of 29, which makes 148 the last byte of wave 3. 0x0140 is 192,
  // the last byte of the block.
  struct Place {
    const char* path;
    int b;
  };
  // Seven-bit offsets inside the block.
  const Place places[] = {
      {"wave/0/on", 0x21},
      {"wave/1/on", 0x3E},
      {"wave/2/on", 0x5B},
      {"wave/3/on", 0x78},
      {"wave/3/velo/fade/hi", 0x0114},
      {"wave/3/wave/number/1", 0x0102},
      {"reverb", 0x1A},
      {"out/assign", 0x1B},
      {"bend", 0x1C},
      {"pitch/env/level/-1", 0x011D},
      {"filter/env/level/-1", 0x0131},
      {"amp/env/level/2", 0x0140},
  };
  for (const auto& place : places) EXPECT_EQ(toneParm(place.path).b, std::optional<int>(place.b)) << place.path;
  // Right wave of wave 3: byte 130 of the block, four nibbles.
  EXPECT_EQ(bytesOf(toneTruss(), at("wave/3/wave/number/1"), 193), (std::set<int>{130, 131, 132, 133}));
  // The amp envelope has levels 0 to 2 only, unlike the pitch and filter envelopes.
  EXPECT_EQ(toneTruss().parm(at("amp/env/level/3")), nullptr);
  EXPECT_EQ(toneParm("out/assign").span.options(), xv5080ToneOutOptions());
}

TEST(XVRhythmTone, ShownValues) {
  struct Case {
    const char* path;
    int value;
    const char* text;
  };
  const Case cases[] = {
      {"random/pitch", 30, "1200"}, {"alt/pan", 1, "-63"},       {"wave/0/wave/gain", 3, "12dB"},
      {"wave/1/fxm/color", 0, "1"}, {"wave/2/wave/number/0", 0, "Off"}, {"coarse", 0, "-64"},
      {"fine", 114, "50"},          {"rcv/pan", 1, "Key On"},     {"filter/type", 6, "LPF3"},
      {"wave/velo", 2, "Random"},   {"wave/0/alt/pan", 2, "Reverse"}, {"wave/3/coarse", 16, "-48"},
  };
  for (const auto& c : cases) EXPECT_EQ(shown(toneParm(c.path), c.value), c.text) << c.path;
  EXPECT_EQ(toneParm("wave/0/wave/number/1").span.range(), (IntRange{0, 1083}));
  EXPECT_EQ(toneParm("random/pan").span.range(), (IntRange{0, 63}));
}

TEST(XVRhythmSet, NinetyTwoBlocksAtSevenBitTonePlaces) {
  const auto& werk = *xv5080RhythmWerk();
  ASSERT_EQ(werk.map().size(), 92u);
  EXPECT_EQ(werk.start(), VelkorAddress(0x1F100000));
  // Tones lie 0x200 apart from 0x1000, and each address byte holds seven bits. For tone 55 the
  // middle byte is 0x10 + 110 = 0x7E; for tone 56 it would be 0x80, so it becomes 0 and carries 1
  // into the next byte, giving 0x010000. Pairs on both sides of the carry are listed because plain
  // addition fails only after it.
  const std::pair<int, std::int64_t> tones[] = {{0, 0x1000}, {7, 0x1E00}, {8, 0x2000}, {55, 0x7E00}, {56, 0x010000}, {63, 0x010E00}, {87, 0x013E00}};
  for (const auto& [n, address] : tones) {
    const auto& entry = werk.map()[static_cast<std::size_t>(4 + n)];
    EXPECT_EQ(entry.path, (SynthPath{sp::tone, sp::i(n)}));
    EXPECT_EQ(entry.address, VelkorAddress(address)) << n;
  }
  EXPECT_EQ(werk.map()[1].address, VelkorAddress(0x0200));
  EXPECT_EQ(werk.map()[3].address, VelkorAddress(0x0600));
  EXPECT_EQ(werk.truss()->allParmKeys().size(), 12853u);
}

TEST(XVRhythmSet, WritesNinetyTwoMessagesAndParsesBack) {
  const auto& truss = *xv5080RhythmWerk()->truss();
  for (const MultiBody& body : {truss.core.initBodyData, seededRhythm(31, "Round Trip")}) {
    const Bytes file = truss.fileData(body);
    // Each of the 92 messages adds 12 bytes to its block's data: six of header, four of address, a
    // checksum and the closing 0xF7.
    ASSERT_EQ(file.size(), 18386u);
    const auto messages = SysexParser::midiMessages(file);
    ASSERT_EQ(messages.size(), 92u);
    // The address is the set's start plus the block's own: index 4 is tone 0 at 0x1000, and index
    // 91 is tone 87 at 0x013E00.
    EXPECT_EQ(sysexWerk().address(messages[4].bytes()), VelkorAddress(0x1F101000));
    EXPECT_EQ(sysexWerk().address(messages[91].bytes()), VelkorAddress(0x1F113E00));
    EXPECT_EQ(messages[91].bytes().size(), 193u + 12);
    EXPECT_EQ(truss.bodyData(file), body);
  }
}

TEST(XVRhythmSet, AnEditToTheLastToneSendsItsAddress) {
  const auto editor = sysexWerk().editorWerk("XV test", std::nullopt, {{{sp::rhythm}, VelkorAddress(0x1F100000), xv5080RhythmWerk()}});
  const auto outs = editor.midiOuts();
  ASSERT_EQ(outs.size(), 1u);
  FakeEditor fake;
  const auto& werk = *xv5080RhythmWerk();
  MultiBody body = werk.truss()->core.initBodyData;
  const SynthPath path = at("tone/87/wave/3/wave/number/1");
  // The new value is put in both the body and the change, so the two agree whichever one the
  // command reads.
  werk.truss()->setValue(body, path, 1083);
  SynthPathInts change;
  change.set(path, 1083);
  const auto command = midiCommand(outs[0].second, PatchChange::paramsChange(change), SysexBodyData::multi(body), *werk.truss(), fake);
  ASSERT_TRUE(command.has_value());
  const auto* multi = std::get_if<RxMidi::Command::SendMulti>(&command->kind);
  ASSERT_NE(multi, nullptr);
  // One message means that only the changed parameter goes out, not the whole 193-byte block.
  ASSERT_EQ(multi->messages.size(), 1u);
  // The address is 0x1F100000 + 0x013E00 + 0x0102 = 0x1F113F02. The value 1083 is 0x43B, sent as
  // the nibbles 0, 4, 3, 0x0B. Address and data bytes sum to 131, which is 3 modulo 128, so the
  // checksum is 128 - 3 = 0x7D.
  EXPECT_EQ(multi->messages[0].first.bytes(),
            (Bytes{0xF0, 0x41, 0x10, 0x00, 0x10, 0x12, 0x1F, 0x11, 0x3F, 0x02, 0x00, 0x04, 0x03, 0x0B, 0x7D, 0xF7}));
}

TEST(XVRhythmBank, FourSetsAtTheirSlots) {
  const auto& bank = *xv5080RhythmBankWerk();
  const auto& truss = *bank.truss();
  EXPECT_EQ(bank.start(), VelkorAddress(0x40000000));
  MultiBankBody sets;
  // Seeds are 97 apart and a set uses 92 of them, so no block seed occurs in two sets.
  for (std::uint32_t n = 0; n < 4; ++n) sets.push_back(seededRhythm(900 + 97 * n, "Set " + std::to_string(n)));
  const Bytes file = truss.fileData(sets);
  ASSERT_EQ(file.size(), 73544u);
  const auto messages = SysexParser::midiMessages(file);
  ASSERT_EQ(messages.size(), 4u * 92);
  for (std::size_t n = 0; n < 4; ++n) {
    EXPECT_EQ(sysexWerk().address(messages[n * 92].bytes()), VelkorAddress(0x40000000 + static_cast<std::int64_t>(n) * 0x00100000)) << n;
  }
  // The last tone's carry reaches the second address byte, making it 0x31 in set 3. This is why
  // the slot must come from the upper digit alone.
  EXPECT_EQ(sysexWerk().address(messages[3 * 92 + 91].bytes()), VelkorAddress(0x40313E00));
  EXPECT_EQ(truss.bodyData(file), sets);

  // The slot is the second address byte's upper digit; past the fourth set there is none.
  for (int second = 0x20; second <= 0x2F; ++second) {
    EXPECT_EQ(bank.iso().location(VelkorAddress(0x40000000 + (static_cast<std::int64_t>(second) << 16) + 0x1234)), 2) << second;
  }
  // A slot's address is relative to the bank's start, while location above takes the full address.
  EXPECT_EQ(bank.iso().address(3), VelkorAddress(0x00300000));

  // A set sent to slot 4's address is not a slot of this bank: its messages are dropped.
  MidiMessages stray = bank.patchWerk().anySysexData(SysexBodyData::multi(sets[1]), 0x10, VelkorAddress(0x40400000));
  const MidiMessages inSlot = bank.patchWerk().anySysexData(SysexBodyData::multi(sets[2]), 0x10, VelkorAddress(0x40200000));
  stray.insert(stray.end(), inSlot.begin(), inSlot.end());
  const MultiBankBody parsed = VelkorMultiBankTrussWerk::defaultParseBodyData(stray, bank.iso(), bank.patchWerk(), 4);
  ASSERT_EQ(parsed.size(), 4u);
  // The stray messages come first, so this also shows that parsing goes on past them.
  EXPECT_EQ(parsed[2], sets[2]);
  // Slots that received nothing must not hold the stray set, as they would if its slot number were
  // wrapped or clamped.
  for (std::size_t n : {0u, 1u, 3u}) EXPECT_NE(parsed[n], sets[1]) << n;
}

TEST(XVRhythm, InitialFilesParseAndWriteBackTheSame) {
  const auto& setTruss = *xv5080RhythmWerk()->truss();
  const Bytes setData = resource("xv5050-rhythm");
  ASSERT_EQ(setData.size(), 18386u);
  const MultiBody set = setTruss.bodyData(setData);
  // Byte equality covers the message order, headers and checksums too, which comparing bodies
  // would not.
  EXPECT_EQ(setTruss.fileData(set), setData);
  EXPECT_EQ(setTruss.core.initBodyData, set);
  EXPECT_EQ(setTruss.getName(set, {}), "INIT RHYTHM");

  const auto& bankTruss = *xv5080RhythmBankWerk()->truss();
  const Bytes bankData = resource("xv5050-rhythm-bank");
  ASSERT_EQ(bankData.size(), 73544u);
  const MultiBankBody bank = bankTruss.bodyData(bankData);
  ASSERT_EQ(bank.size(), 4u);
  EXPECT_EQ(bank.front(), set);
  EXPECT_EQ(bank.back(), set);
  EXPECT_EQ(bankTruss.fileData(bank), bankData);
  EXPECT_EQ(bankTruss.core.initBodyData, bank);
}

TEST(XVRhythmRandomize, FixedValuesOverRandomOnes) {
  // Must stay in scope for the whole loop, since the draws below take their numbers from it.
  ScopedRandomSource source(seeded(23));
  const auto& common = commonTruss();
  const auto& tone = toneTruss();
  std::set<int> wave1On;
  for (int draw = 0; draw < 300; ++draw) {
    const auto c = common.randomize();
    ASSERT_EQ(c[{sp::level}], 127);
    // 13 is the option shown as "Tone".
    ASSERT_EQ(c[at("out/assign")], 13);

    const auto t = tone.randomize();
    // A missing value reads as -1, which none of the expected values or ranges below include, so
    // it fails instead of being skipped.
    const auto v = [&](const char* path) { return t[at(path)].value_or(-1); };
    const auto inside = [&](const char* path, int lo, int hi) {
      const int x = v(path);
      EXPECT_TRUE(x >= lo && x <= hi) << path << " = " << x;
    };
    EXPECT_EQ(v("level"), 127);
    EXPECT_EQ(v("dry"), 127);
    inside("out/assign", 0, 1);
    inside("cutoff", 40, 127);
    inside("random/pan", 0, 63);
    EXPECT_EQ(v("amp/env/time/0"), 0);
    EXPECT_EQ(v("amp/env/level/0"), 127);
    EXPECT_EQ(v("amp/env/level/1"), 127);
    EXPECT_EQ(v("wave/0/on"), 1);
    wave1On.insert(v("wave/1/on"));
    EXPECT_EQ(v("wave/2/on"), 0);
    EXPECT_EQ(v("wave/3/on"), 0);
    for (int w = 0; w < 4; ++w) {
      const std::string p = "wave/" + std::to_string(w) + "/wave/number/";
      // The joined string is a temporary that lives until the end of the statement, long enough
      // for the pointer passed here.
      inside((p + "0").c_str(), 632, 1083);
      EXPECT_EQ(v((p + "1").c_str()), 0);
    }
    // Every value, fixed or drawn, fits its parameter.
    for (const auto& [path, parm] : tone.parms) {
      const int x = t[path].value_or(-1);
      const IntRange range = parm.span.range();
      ASSERT_TRUE(x >= range.lo && x <= range.hi) << path.stringPath() << " = " << x;
    }
  }
  // Wave 1 is left to chance, so both states must turn up within the 300 draws.
  EXPECT_EQ(wave1On, (std::set<int>{0, 1}));
}

}  // namespace XVRhythmTests
