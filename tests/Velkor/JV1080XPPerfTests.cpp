/*
 * Checks the XP performance and its 32-slot bank: block addresses and sizes, sysex messages,
 * names, parameter edits and randomized values. The helpers fill the blocks of a werk's map with
 * seeded bytes and build an editor that holds the performance and the bank. Tests turn such bodies
 * into file data, split it into messages and parse it back, so the writer and the parser are held
 * against each other as well as against literal sizes and addresses. A message carries 11 bytes
 * besides its data: five of header, four of address, the checksum and F7.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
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
#include "Velkor/JV1080/JV1080.h"
#include "ZVAPI/AddressMap/VelkorEditorTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Midi/SysexParser.h"
#include "ZVAPI/Parameters/NamePackIso.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/Random.h"

// Names of this file stay its own where test files are compiled together.
namespace JV1080XPPerfTests {

using namespace zv;
using namespace Velkor::JV1080;
using zv::testing::FakeEditor;
using zv::testing::velkorSeededBytes;

namespace {

SynthPath at(const char* text) { return SynthPath::parsePath(text); }

// The seed goes up by one per block, so a performance of 17 blocks uses 17 seeds in a row. Parts
// filled with the same bytes would hide a message parsed into the wrong part.
MultiBody seededPerfOf(const VelkorMultiPatchTrussWerk& werk, std::uint32_t seed) {
  MultiBody body;
  for (const auto& entry : werk.map()) body[entry.path] = velkorSeededBytes(static_cast<std::size_t>(entry.werk.size().intValue()), seed++);
  return body;
}

MultiBody seededXPPerf(std::uint32_t seed) { return seededPerfOf(*xpPerfWerk(), seed); }

/// An editor with the performance and its bank at their own addresses.
VelkorEditorTrussWerk xpEditor() {
  return jvFamilySysexWerk().editorWerk("XP test", std::nullopt,
                                        {{{sp::perf}, xpPerfWerk()->start(), xpPerfWerk()}, {{sp::bank}, xpPerfBankWerk()->start(), xpPerfBankWerk()}});
}

// Gives the request bytes for device 0x10. std::get throws if the transform is of another kind, so
// such a path ends the test instead of yielding wrong bytes.
Bytes requestOf(const VelkorEditorTrussWerk& editor, const SynthPath& path) {
  const auto fetch = editor.singleFetchTransform(path);
  if (!fetch) throw std::runtime_error("no fetch for " + path.stringPath());
  return std::get<FetchTransform::Truss>(fetch->kind).fn(0x10);
}

}  // namespace

TEST(XPPerf, SixtySixByteCommonAndSixteenTwentyFiveByteParts) {
  const auto& werk = *xpPerfWerk();
  // Compares addresses, not contents: both accessors must hand out the same object.
  EXPECT_EQ(&werk, xp80PerfWerk().get());
  ASSERT_EQ(werk.map().size(), 17u);
  EXPECT_EQ(werk.start(), VelkorAddress(0x01000000));
  EXPECT_EQ(werk.map()[0].werk.size(), VelkorAddress(0x42));
  EXPECT_EQ(werk.map()[0].werk.truss()->displayId(), "Perf Common");
  // Counts data bytes only, 66 + 16 * 25 = 466, without the gaps between the blocks' addresses.
  int bytes = 0;
  for (const auto& entry : werk.map()) bytes += entry.werk.size().intValue();
  EXPECT_EQ(bytes, 466);
  for (int n = 0; n < 16; ++n) {
    const auto& entry = werk.map()[static_cast<std::size_t>(n + 1)];
    EXPECT_EQ(entry.path, (SynthPath{sp::part, sp::i(n)}));
    // Addresses in the map are relative to the werk's start: part 16 is at 0x1F00 here and at
    // 0x01001F00 in its message.
    EXPECT_EQ(entry.address, VelkorAddress(0x1000 + 0x100 * n));
    EXPECT_EQ(entry.werk.size(), VelkorAddress(0x19));
  }
  // The size runs to the end of the last part, gaps included: 0x1F00 + 0x19 = 0x1F19.
  EXPECT_EQ(werk.size(), VelkorAddress(0x1F19));
  // After the header come the start 01 00 00 00 and the size 00 00 1F 19. These bytes add up to
  // 0x39, and 0x80 - 0x39 gives the checksum 0x47.
  EXPECT_EQ(requestOf(xpEditor(), {sp::perf}), (Bytes{0xF0, 0x41, 0x10, 0x6A, 0x11, 0x01, 0, 0, 0, 0, 0, 0x1F, 0x19, 0x47, 0xF7}));

  // One message per block, in map order, and back.
  const MultiBody body = seededXPPerf(11);
  const Bytes file = werk.truss()->fileData(body);
  // 466 data bytes and 17 messages with 11 more bytes each: 466 + 187 = 653.
  ASSERT_EQ(file.size(), 653u);
  EXPECT_EQ(werk.truss()->fileDataCount(), 653);
  const auto messages = SysexParser::midiMessages(file);
  ASSERT_EQ(messages.size(), 17u);
  EXPECT_EQ(messages[0].bytes().size(), 77u);
  for (int n = 0; n < 16; ++n) {
    const Bytes row = messages[static_cast<std::size_t>(n + 1)].bytes();
    EXPECT_EQ(row.size(), 36u) << n;
    EXPECT_EQ(jvFamilySysexWerk().address(row), VelkorAddress(0x01001000 + 0x100 * n)) << n;
  }
  EXPECT_EQ(werk.truss()->bodyData(file), body);

  // No file of its own: each block starts from its own initial body.
  const MultiBody initial = werk.truss()->core.initBodyData;
  ASSERT_EQ(initial.size(), 17u);
  EXPECT_EQ(initial.at({sp::common}).size(), 66u);
  EXPECT_EQ(initial.at({sp::part, sp::i(15)}).size(), 25u);
}

TEST(XPPerfBlocks, TwelveCharacterNameInTheCommonNoneInAPart) {
  const auto& common = *xpPerfCommonWerk()->truss();
  ASSERT_TRUE(common.namePackIso());
  EXPECT_EQ(common.namePackIso()->byteRange, (NamePackIso::Range{0, 12}));
  Bytes body = common.blankBody();
  ASSERT_EQ(body.size(), 66u);
  const Bytes before = body;
  // 14 characters go into a field of 12, so the last two are dropped. The comparison with the
  // earlier copy shows that nothing from byte 12 on was touched.
  common.setName(body, "Pad Stack Long");
  EXPECT_EQ(common.getName(body), "Pad Stack Lo");
  EXPECT_TRUE(std::equal(body.begin() + 12, body.end(), before.begin() + 12));

  // The last data byte of the common's message is the clock source.
  const auto& perf = *xpPerfWerk()->truss();
  MultiBody perfBody = perf.core.initBodyData;
  common.setValue(perfBody[{sp::common}], at("clock/src"), 1);
  const auto messages = SysexParser::midiMessages(perf.fileData(perfBody));
  ASSERT_EQ(messages[0].bytes().size(), 77u);
  // Nine bytes of header and address precede the data, so offset 0x41 is index 74, with just the
  // checksum and F7 after it. The check of 0x40 catches a value written one byte too early.
  EXPECT_EQ(messages[0].bytes()[9 + 0x41], 1);
  EXPECT_EQ(messages[0].bytes()[9 + 0x40], 0);

  const auto& part = *xpPerfPartWerk()->truss();
  EXPECT_FALSE(part.namePackIso());
}

TEST(XPPerf, PartSendVolumeTravelsAsTwoNibbles) {
  const auto editor = xpEditor();
  const auto outs = editor.midiOuts();
  ASSERT_EQ(outs.size(), 2u);
  const auto& werk = *xpPerfWerk();
  MultiBody body = werk.truss()->core.initBodyData;
  const SynthPath part16{sp::part, sp::i(15)};
  // The block's truss takes paths inside the block, while the change below needs the part's path
  // in front.
  werk.dict().at(part16).werk.truss()->setValue(body[part16], at("send/volume"), 128);
  SynthPathInts change;
  change.set(part16 + at("send/volume"), 128);
  FakeEditor fake;
  // outs[0] is the performance, which xpEditor lists ahead of the bank.
  const auto command = midiCommand(outs[0].second, PatchChange::paramsChange(change), SysexBodyData::multi(body), *werk.truss(), fake);
  ASSERT_TRUE(command);
  const auto* multi = std::get_if<RxMidi::Command::SendMulti>(&command->kind);
  ASSERT_TRUE(multi);
  ASSERT_EQ(multi->messages.size(), 1u);
  // 128 splits into the nibbles 08 and 00, sent in one message. The address is the start plus
  // 0x1F00 for part 16 and 0x17 for the parameter.
  EXPECT_EQ(multi->messages[0].first.bytes(), (Bytes{0xF0, 0x41, 0x10, 0x6A, 0x12, 0x01, 0x00, 0x1F, 0x17, 0x08, 0x00, 0x41, 0xF7}));

  // Part 1, through the werk's own parameter message.
  const SynthPath part1{sp::part, sp::i(0)};
  const auto& partTruss = *werk.dict().at(part1).werk.truss();
  Bytes partBody = partTruss.blankBody();
  partTruss.setValue(partBody, at("send/volume"), 128);
  // The address passed in is that of the block, 0x01001000; the parameter's own offset 0x17 shows
  // up in the message.
  const auto set = jvFamilySysexWerk().paramSetData(partBody, 0x10, werk.start() + werk.dict().at(part1).address, *partTruss.parm(at("send/volume")));
  ASSERT_EQ(set.size(), 1u);
  EXPECT_EQ(set[0].bytes(), (Bytes{0xF0, 0x41, 0x10, 0x6A, 0x12, 0x01, 0x00, 0x10, 0x17, 0x08, 0x00, 0x50, 0xF7}));
}

TEST(XPPerf, AJV1080CommonMessageIsNotTakenForTheXPCommon) {
  // Seeded bytes, so that a common wrongly accepted by the parser would differ from the initial
  // body compared at the end.
  const Bytes jvFile = jv1080PerfWerk()->truss()->fileData(seededPerfOf(*jv1080PerfWerk(), 70));
  const auto jvMessages = SysexParser::midiMessages(jvFile);
  const Bytes jvCommon = jvMessages.at(0).bytes();
  // 75 - 11 leaves 64 data bytes, two fewer than the XP common has. The address is the same for
  // both, so it cannot tell them apart, but the length can.
  ASSERT_EQ(jvCommon.size(), 75u);
  ASSERT_EQ(jvFamilySysexWerk().address(jvCommon), VelkorAddress(0x01000000));
  const auto& perf = *xpPerfWerk()->truss();
  const MultiBody parsed = perf.bodyData(jvCommon);
  // The block whose message was not taken is still present in the result, with its initial body.
  EXPECT_EQ(parsed.at({sp::common}), perf.trussDict.at({sp::common})->core.initBodyData);
}

TEST(XPPerfBank, ThirtyTwoPerformances) {
  const auto& bank = *xpPerfBankWerk();
  EXPECT_EQ(&bank, xp80PerfBankWerk().get());
  const auto& truss = *bank.truss();
  EXPECT_EQ(bank.start(), VelkorAddress(0x10000000));
  EXPECT_EQ(truss.fileDataCount(), 20896);
  // The last slot starts 0x1F0000 after the first, which makes the size 0x1F0000 + 0x1F19 =
  // 0x1F1F19. The first 0x19 ends the size, the second is the checksum.
  EXPECT_EQ(requestOf(xpEditor(), {sp::bank}), (Bytes{0xF0, 0x41, 0x10, 0x6A, 0x11, 0x10, 0, 0, 0, 0, 0x1F, 0x1F, 0x19, 0x19, 0xF7}));
  MultiBankBody perfs;
  // A step of 17, one seed per block, keeps the seeds of neighbouring performances from
  // overlapping.
  for (std::uint32_t n = 0; n < 32; ++n) perfs.push_back(seededXPPerf(300 + 17 * n));
  const Bytes file = truss.fileData(perfs);
  ASSERT_EQ(file.size(), 20896u);
  const auto messages = SysexParser::midiMessages(file);
  ASSERT_EQ(messages.size(), 32u * 17);
  // Messages run slot by slot, 17 to a slot, so index 31 * 17 is the common of the last one.
  EXPECT_EQ(jvFamilySysexWerk().address(messages[31 * 17].bytes()), VelkorAddress(0x101F0000));
  EXPECT_EQ(jvFamilySysexWerk().address(messages.back().bytes()), VelkorAddress(0x101F1F00));
  EXPECT_EQ(truss.bodyData(file), perfs);
}

TEST(XPPerf, RandomizedPerformanceTakesTheJV1080sFixedValuesAndStaysInsideItsSpans) {
  ScopedRandomSource source(zv::testing::seeded(31));
  const auto& werk = *xpPerfWerk();
  std::set<int> ids;
  for (int draw = 0; draw < 200; ++draw) {
    const auto values = werk.truss()->randomize();
    ASSERT_EQ(values[at("common/fx/out/assign")], 0);
    ASSERT_EQ(values[at("common/clock/src")], 0);
    // -1 stands for a missing value and lies outside the range, so an absent level fails too.
    const int level = values[at("common/fx/out/level")].value_or(-1);
    ASSERT_TRUE(level >= 90 && level <= 127) << level;
    // The voice common's level and pan name no parameter of this block.
    ASSERT_FALSE(values[at("common/level")]);
    ASSERT_FALSE(values[at("common/pan")]);
    for (int n = 0; n < 16; ++n) {
      const SynthPath part{sp::part, sp::i(n)};
      ASSERT_EQ(values[part + at("patch/group")], 0) << n;
      const int id = values[part + at("patch/group/id")].value_or(-1);
      ASSERT_TRUE(id >= 1 && id <= 6 && id != 2) << n << ": " << id;
      ids.insert(id);
      const int number = values[part + at("patch/number")].value_or(-1);
      ASSERT_TRUE(number >= 0 && number <= 127) << n << ": " << number;
    }
    // Every other value, the XP's own additions among them, is drawn from its span.
    for (const auto& entry : werk.map()) {
      for (const auto& [path, p] : entry.werk.truss()->parms) {
        const auto value = values[entry.path + path];
        ASSERT_TRUE(value) << (entry.path + path).stringPath();
        const auto range = p.span.range();
        ASSERT_TRUE(*value >= range.lo && *value <= range.hi) << (entry.path + path).stringPath() << " = " << *value;
        // Option keys can have gaps, so lying between the lowest and the highest is not enough.
        if (p.span.isOptions()) {
          ASSERT_TRUE(p.span.options().count(*value)) << (entry.path + path).stringPath() << " = " << *value;
        }
      }
    }
  }
  // The loop gives 200 * 16 = 3200 ids. A draw stuck on one allowed id would pass the checks above
  // but fail here.
  EXPECT_EQ(ids, (std::set<int>{1, 3, 4, 5, 6}));
}

// A new performance is a slot of a new bank: tempo 120, part n on channel n + 1.
TEST(XPPerf, ANewPerformancePlaysAtTempo120WithEachPartOnItsChannel) {
  const auto& perf = *xpPerfWerk()->truss();
  const MultiBody& initial = perf.core.initBodyData;
  EXPECT_EQ(initial, xpPerfBankWerk()->truss()->core.initBodyData.at(0));
  EXPECT_EQ(perf.getValue(initial, {sp::common, sp::tempo}), 120);
  // Channels are stored from 0: part index 15 holds 15 for channel 16.
  for (int n = 0; n < 16; ++n) EXPECT_EQ(perf.getValue(initial, {sp::part, sp::i(n), sp::channel}), n) << n;
}

}  // namespace JV1080XPPerfTests
