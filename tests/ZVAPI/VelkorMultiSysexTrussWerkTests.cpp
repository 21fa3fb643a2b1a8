/*
 * Checks how a map of whole patches and banks is written as one stream of sysex messages and
 * sorted back into its entries by address. `BackupMap` supplies one entry of each kind, with
 * offsets relative to `start`, and `seededBody` a matching body. The tests send these through the
 * static functions and through the backup and full reference trusses built on them. Two ways of
 * reading are kept apart: the trusses know their start and leave out entries without messages,
 * while the default parse takes the lowest address as origin and fills such entries with their
 * initial body.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Fixtures/FakeEditor.h"
#include "Fixtures/VelkorPrinters.h"
#include "Fixtures/VelkorWerkFixtures.h"
#include "ZVAPI/AddressMap/VelkorMultiSysexTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Midi/FromMidiFn.h"
#include "ZVAPI/Parameters/NamePackIso.h"
#include "ZVAPI/Trusses/BackupTruss.h"
#include "ZVAPI/Trusses/FullRefTruss.h"
#include "ZVAPI/Vocabulary/APIError.h"
#include "ZVAPI/Vocabulary/SysexBodyData.h"

namespace VelkorMultiSysexTrussWerkTests {

using namespace zv;
using zv::testing::FakeEditor;
using zv::testing::velkorFixtureBlock;
using zv::testing::velkorFixtureFraming;
using zv::testing::velkorFixtureMulti;
using zv::testing::velkorSeededBytes;
using Werk = VelkorMultiSysexTrussWerk;

namespace {

// The map's offsets are relative to this address, but the banks and the multi patch below take
// absolute starts, so it has to be added to each of those by hand.
const VelkorAddress start(0x01000000);

/// Slots `stride` apart from an absolute `base`, read back from the whole address.
VelkorOffsetAddressIso isoFrom(VelkorAddress base, VelkorAddress stride) {
  // The two directions are not mirror images: slot to address gives an offset from the bank's
  // start, address to slot expects the absolute address. With base 0x01010000 and stride 0x1000,
  // slot 2 gives 0x2000, and 0x01012000 gives 2. A part at 0xF00 within a slot still falls to that
  // slot, since 0xF00 is less than the stride.
  return {[stride](std::uint8_t slot) { return stride * slot; },
          [base, stride](VelkorAddress a) { return static_cast<std::uint8_t>((a - base) / stride); }};
}

/// A multi of [common] (0x10, named) at 0 and [part, 0] (0x100) at 0xF00: 0x1000 in all.
VelkorMultiPatchTrussWerk smallMulti() {
  // The part holds 128 bytes, 0x100 in 7-bit digits, and so ends exactly at 0x1000. In a bank with
  // that stride the slots lie end to end.
  return velkorFixtureFraming().multiPatchWerk(
      "Small",
      {{{sp::common}, VelkorAddress(0), velkorFixtureBlock(VelkorAddress(0x10), VelkorAddress(0), NamePackIso::basic({0, 12}))},
       {{sp::part, sp::i(0)}, VelkorAddress(0xF00), velkorFixtureBlock(VelkorAddress(0x100))}},
      {});
}

/// A single patch of 0x40 at 0 (75-byte messages), a multi bank of 4 × 0x1000 at 0x10000
/// (extent 0x4000), a single bank of 2 × 0x40 at 0x20000 and a multi patch at 0x30000, all
/// relative to `start`.
struct BackupMap {
  // Has to stay declared before `singleBank`, whose initializer dereferences it: members are
  // initialized in the order of their declaration.
  std::shared_ptr<const VelkorSinglePatchTrussWerk> patch =
      std::make_shared<const VelkorSinglePatchTrussWerk>(velkorFixtureBlock(VelkorAddress(0x40), VelkorAddress(0), NamePackIso::basic({0, 8})));
  // The start is given twice, as the bank's own and as the base of its iso. The two must agree, or
  // addresses would be turned into the wrong slots.
  std::shared_ptr<const VelkorMultiBankTrussWerk> multiBank = std::make_shared<const VelkorMultiBankTrussWerk>(
      velkorFixtureFraming().multiBankWerk(smallMulti(), 4, {.start = start + VelkorAddress(0x10000),
                                                             .iso = isoFrom(start + VelkorAddress(0x10000), VelkorAddress(0x1000))}));
  // The stride is wider than a slot, so the extent is 0x100 + 0x40 = 0x140 and not 2 × 0x40. The
  // address tests below rely on that end.
  std::shared_ptr<const VelkorSingleBankTrussWerk> singleBank = std::make_shared<const VelkorSingleBankTrussWerk>(
      velkorFixtureFraming().singleBankWerk(*patch, 2, {.start = start + VelkorAddress(0x20000),
                                                        .iso = isoFrom(start + VelkorAddress(0x20000), VelkorAddress(0x100))}));
  std::shared_ptr<const VelkorMultiPatchTrussWerk> multi =
      std::make_shared<const VelkorMultiPatchTrussWerk>(velkorFixtureMulti({}, start + VelkorAddress(0x30000)));

  // The order matters: messages are written in it, and `mapIndex` answers with a position in it.
  // The map shares ownership of the werks, and each offset has to match the start its werk was
  // built with, less `start`.
  Werk::Map entries() const {
    return {{{sp::patch}, VelkorAddress(0), patch},
            {{sp::perf, sp::bank}, VelkorAddress(0x10000), multiBank},
            {{sp::bank}, VelkorAddress(0x20000), singleBank},
            {{sp::perf}, VelkorAddress(0x30000), multi}};
  }

  // Gives each block a seed of its own, so that data landing in a wrong slot or part shows up in a
  // comparison. The multi bank uses 0, 1, 10, 11 and so on to 31, the single bank 50 and 51, the
  // multi patch 70 to 72 and the patch 99. The lengths follow the werks: 128 bytes for a part in
  // the bank, 129 for one in the multi patch.
  Werk::Body seededBody() const {
    SysexBodyData::Bank multis, singles;
    for (std::uint32_t k = 0; k < 4; ++k) {
      multis.push_back(SysexBodyData::multi({{{sp::common}, velkorSeededBytes(0x10, 10 * k)},
                                             {{sp::part, sp::i(0)}, velkorSeededBytes(128, 10 * k + 1)}}));
    }
    for (std::uint32_t k = 0; k < 2; ++k) singles.push_back(SysexBodyData::single(velkorSeededBytes(0x40, 50 + k)));
    return {{{sp::patch}, SysexBodyData::single(velkorSeededBytes(0x40, 99))},
            {{sp::perf, sp::bank}, SysexBodyData::bank(multis)},
            {{sp::bank}, SysexBodyData::bank(singles)},
            {{sp::perf},
             SysexBodyData::multi({{{sp::common}, velkorSeededBytes(0x10, 70)},
                                   {{sp::part, sp::i(0)}, velkorSeededBytes(129, 71)},
                                   {{sp::part, sp::i(1)}, velkorSeededBytes(129, 72)}})}};
  }
};

/// A data-set message of `count` bytes (a plain byte count, not a packed size).
MidiMessage dataSet(VelkorAddress address, std::size_t count) {
  return velkorFixtureFraming().sysexMsg(16, address, Bytes(count, 1));
}

}  // namespace

TEST(VelkorMultiSysexTrussWerk, MessagesAreSortedToTheEntryWhoseAddressAndExtentTheyFit) {
  const BackupMap m;
  const auto map = m.entries();
  const auto& framing = velkorFixtureFraming();
  // `path` takes the absolute start and compares what is left of the message's address with the
  // map's offsets; no match gives nullopt.
  const auto pathOf = [&](const MidiMessage& message) { return Werk::path(message.bytes(), start, framing, map); };

  EXPECT_EQ(dataSet(start, 0x40).bytes().size(), 75u);
  EXPECT_EQ(pathOf(dataSet(start, 0x40)), SynthPath{sp::patch});
  // A bank asks just for an address within its extent. 0x200 into the bank is in slot 0, between
  // its two blocks, and 10 bytes is neither block's length, yet the bank claims the message.
  EXPECT_EQ(pathOf(dataSet(start + VelkorAddress(0x10200), 10)), (SynthPath{sp::perf, sp::bank}));
  // A single patch is stricter than a bank: the length is right here, but the address is inside
  // the patch and not at its beginning.
  EXPECT_EQ(pathOf(dataSet(start + VelkorAddress(0x10), 0x40)), std::nullopt);
  // The right address with a length the patch does not take.
  EXPECT_EQ(pathOf(dataSet(start, 0x3F)), std::nullopt);
  // Just past the multi bank's extent, and below the start.
  EXPECT_EQ(pathOf(dataSet(start + VelkorAddress(0x14000), 10)), std::nullopt);
  EXPECT_EQ(pathOf(dataSet(VelkorAddress(0x00FF0000), 0x40)), std::nullopt);
  // Single banks claim within their extent too.
  EXPECT_EQ(pathOf(dataSet(start + VelkorAddress(0x20100), 0x40)), SynthPath{sp::bank});
  // Slot 1 starts at 0x20100 and is 0x40 long, so 0x20140 is the first address past the bank.
  EXPECT_EQ(pathOf(dataSet(start + VelkorAddress(0x20140), 0x40)), std::nullopt);
  // A multi patch claims what its sub-patches claim, at their exact offsets and lengths.
  EXPECT_EQ(pathOf(dataSet(start + VelkorAddress(0x31200), 129)), SynthPath{sp::perf});
  EXPECT_EQ(pathOf(dataSet(start + VelkorAddress(0x31201), 129)), std::nullopt);
  // A message too short to carry an address belongs nowhere.
  EXPECT_EQ(Werk::path(Bytes{0xF0, 0x41, 0x10, 0x6A, 0x12, 0x01, 0xF7}, VelkorAddress(0), framing, map), std::nullopt);

  // `mapIndex` goes by the address it is handed, already relative to the start. The message itself
  // carries address 0 and would not lead to entry 1.
  EXPECT_EQ(Werk::mapIndex(VelkorAddress(0x10200), dataSet(VelkorAddress(0), 3).bytes(), map), 1u);
}

TEST(VelkorMultiSysexTrussWerk, ABackupWritesForDevice16InMapOrderAndReadsBackIdentical) {
  const BackupMap m;
  const auto editor = velkorFixtureFraming().editorWerk("Test", std::nullopt, m.entries());
  // Paths listed in another order than the map, one of them not in it.
  const auto backup = editor.backupTruss(velkorFixtureFraming(), start, {{sp::perf, sp::bank}, {sp::voice}, {sp::patch}});
  ASSERT_EQ(backup->trussMap().size(), 2u);
  EXPECT_EQ(backup->trussMap()[0].first, SynthPath{sp::patch});
  EXPECT_EQ(backup->trussMap()[1].first, (SynthPath{sp::perf, sp::bank}));
  EXPECT_EQ(backup->displayId(), "Test.backup");
  EXPECT_EQ(backup->fileDataCount(), m.patch->truss()->fileDataCount() + m.multiBank->truss()->fileDataCount());

  auto body = m.seededBody();
  // The backup holds two of the four entries and cannot return the others, so they have to leave
  // the body for the comparison below to hold.
  body.erase({sp::bank});
  body.erase({sp::perf});
  FakeEditor fake;
  // An editor set to device 17 must not influence the backup, whose messages carry 16 (0x10) in
  // their third byte.
  fake.setPatch({sp::deviceId}, SynthPathInts{{{sp::deviceId}, 17}});
  const auto messages = backup->toMidi(SysexBodyData::multiSysex(body), &fake);
  // One message for the patch and, for each of the 4 slots, one for each of its 2 blocks.
  ASSERT_EQ(messages.size(), 1u + 4 * 2);
  for (const auto& message : messages) EXPECT_EQ(message.bytes()[2], 0x10);
  EXPECT_EQ(velkorFixtureFraming().address(messages[0].bytes()), start);
  EXPECT_EQ(backup->fromMidi(messages), SysexBodyData::multiSysex(body));
  // 75 bytes for the patch and 4 × (27 + 139) for the bank, 739 in all.
  EXPECT_TRUE(backup->isValidSize(static_cast<int>(joinedBytes(messages).size())));

  // Without a part's body nothing is written for it, and it does not come back.
  Werk::Body onlyPatch{{{sp::patch}, body.at({sp::patch})}};
  const auto fewer = backup->toMidi(SysexBodyData::multiSysex(onlyPatch), nullptr);
  ASSERT_EQ(fewer.size(), 1u);
  EXPECT_EQ(backup->fromMidi(fewer), SysexBodyData::multiSysex(onlyPatch));
}

TEST(VelkorMultiSysexTrussWerk, EveryKindOfEntryRoundTripsAndDuplicatesAreWrittenAtEachAddress) {
  const BackupMap m;
  auto map = m.entries();
  // The last argument lists further file sizes to accept. 12 is less than even one patch message
  // of 75 bytes, so it passes below because it is listed.
  const auto backup = Werk::createBackupTruss(velkorFixtureFraming(), "All", map, start, "unused-init-file", std::vector<int>{12});
  const auto body = m.seededBody();
  const auto messages = backup->toMidi(SysexBodyData::multiSysex(body), nullptr);
  EXPECT_EQ(backup->fromMidi(messages), SysexBodyData::multiSysex(body));
  EXPECT_TRUE(backup->isValidSize(12));

  // Bodies are looked up by path, so a second entry with the same path writes the same body again
  // at its own address: 15 messages instead of 14.
  map.push_back({{sp::patch}, VelkorAddress(0x40000), m.patch});
  const auto twice = Werk::defaultSysexData(body, 16, start, map);
  ASSERT_EQ(twice.size(), messages.size() + 1);
  EXPECT_EQ(velkorFixtureFraming().address(twice.back().bytes()), start + VelkorAddress(0x40000));
  const Bytes first = twice.front().bytes(), last = twice.back().bytes();
  // Whole messages cannot be equal, as their addresses differ. Leaving out 9 header bytes and 2
  // closing bytes compares the payload alone.
  EXPECT_EQ(Bytes(first.begin() + 9, first.end() - 2), Bytes(last.begin() + 9, last.end() - 2));
}

TEST(VelkorMultiSysexTrussWerk, ADumpReadWithoutAStartIsPlacedFromItsLowestAddress) {
  const BackupMap m;
  const auto map = m.entries();
  const auto& framing = velkorFixtureFraming();

  // Without messages there is no lowest address either; the parse still returns an initial body
  // for each of the four entries.
  const auto initial = Werk::defaultParseBodyData({}, framing, map);
  ASSERT_EQ(initial.size(), 4u);
  for (const auto& entry : map) EXPECT_EQ(initial.at(entry.path), entry.werk->anyTruss()->initSysexBodyData());

  // Written at 0x2000000 and read back: the entry at 0 claims what lies at the lowest address.
  const auto body = m.seededBody();
  // No start is handed to the parse, so this relies on the entry at offset 0 being in the dump:
  // its address is what the other offsets are counted from.
  auto messages = Werk::defaultSysexData(body, 16, VelkorAddress(0x2000000), map);
  // It lies above 0x2000000 and so leaves the origin alone, but it fits the patch neither in
  // address nor in length.
  messages.push_back(dataSet(VelkorAddress(0x2000010), 4));  // nobody's
  messages.push_back(MidiMessage::sysex({0xF0, 0x41, 0xF7}));  // too short to have an address
  EXPECT_EQ(Werk::defaultParseBodyData(messages, framing, map), body);
}

TEST(VelkorMultiSysexTrussWerk, AWrongBodyKindFailsWithTheTypeNames) {
  const BackupMap m;
  // Entries without a body are skipped, so the one wrong body is enough to reach the error.
  const Werk::Body wrong{{{sp::patch}, SysexBodyData::multi({{{sp::common}, Bytes(0x10, 0)}})}};
  try {
    Werk::defaultSysexData(wrong, 16, start, m.entries());
    FAIL() << "a multi body was written as a single patch";
  } catch (const SysexTrussError& e) {
    EXPECT_STREQ(e.what(),
                 "Wrong bodyData type passed. Expected Array<UInt8> but received Dictionary<Array<SynthPathItem>, Array<UInt8>>");
  }
  // The bank's expected type is an array of dictionaries, so its message differs from the patch's
  // above.
  const Werk::Body wrongBank{{{sp::perf, sp::bank}, SysexBodyData::single(Bytes(4, 0))}};
  try {
    Werk::defaultSysexData(wrongBank, 16, start, m.entries());
    FAIL() << "a single body was written as a multi bank";
  } catch (const SysexTrussError& e) {
    EXPECT_STREQ(e.what(),
                 "Wrong bodyData type passed. Expected Array<Dictionary<Array<SynthPathItem>, Array<UInt8>>> but received Array<UInt8>");
  }
}

TEST(VelkorMultiSysexTrussWerk, APartThatCannotBeParsedFailsTheWholeParse) {
  // A multi patch whose parse refuses whatever it is given (an empty list still makes its
  // initial body).
  const auto refusing = std::make_shared<const VelkorMultiPatchTrussWerk>(velkorFixtureMulti(
      [](const MidiMessages& messages, const VelkorSysexTrussWerk& werk, const VelkorMultiPatchTrussWerk::Map& map) {
        // Throws as soon as there is something to read. The empty case has to work, because the
        // initial body of this multi is needed further down.
        if (!messages.empty()) throw std::runtime_error("unreadable part");
        return VelkorMultiPatchTrussWerk::defaultParseBodyData(messages, werk, map);
      },
      start));
  const BackupMap m;
  // The refusing multi sits at offset 0, so the parse without a start finds the right origin too.
  // The patch comes first in the map, which makes its message the first of `parts`.
  const Werk::Map map{{{sp::patch}, VelkorAddress(0x40000), m.patch}, {{sp::perf}, VelkorAddress(0), refusing}};
  const auto parts = Werk::defaultSysexData(
      {{{sp::patch}, SysexBodyData::single(Bytes(0x40, 3))}, {{sp::perf}, refusing->anyTruss()->initSysexBodyData()}}, 16, start, map);

  const auto backup = Werk::createBackupTruss(velkorFixtureFraming(), "Refusing", map, start);
  // The error passes through unchanged: neither the backup, the default parse nor the full
  // reference turns it into a missing or initial part.
  EXPECT_THROW(backup->fromMidi(parts), std::runtime_error);
  EXPECT_THROW(Werk::defaultParseBodyData(parts, velkorFixtureFraming(), map), std::runtime_error);
  const auto fullRef = Werk::createFullRefTruss(velkorFixtureFraming(), "Refusing", map, start, {.refPath = {sp::patch}});
  EXPECT_THROW(fullRef->fromMidi(parts), std::runtime_error);
  // The other part alone still reads.
  EXPECT_NO_THROW(backup->fromMidi({parts.front()}));
}

TEST(VelkorMultiSysexTrussWerk, AFullReferenceObjectWithoutInitialFileIsEmptyAndTakesItsPartsData) {
  const BackupMap m;
  const auto map = m.entries();
  const auto truss = Werk::createFullRefTruss(
      velkorFixtureFraming(), "Perf Full", map, start,
      {.refPath = {sp::perf}, .sections = {{"Performance", {{sp::perf}}}, {"Banks", {{sp::bank}, {sp::perf, sp::bank}}}}});
  EXPECT_EQ(truss->displayId(), "Perf Full");
  // Empty, and not a set of initial bodies for the map's entries as the default parse would make.
  EXPECT_EQ(truss->core.initBodyData, Werk::Body{});
  EXPECT_EQ(truss->refPath, SynthPath{sp::perf});
  EXPECT_EQ(truss->refTruss, m.multi->anyTruss());
  EXPECT_EQ(truss->maxNameCount(), m.multi->truss()->maxNameCount());
  EXPECT_EQ(truss->sections.size(), 2u);
  // The size alone rules nothing out, not even 0; whether a file fits is left to
  // `isValidFileData`, which looks at the content.
  for (const int size : {0, 1, 75, 123456}) EXPECT_TRUE(truss->isValidSize(size));
  EXPECT_FALSE(truss->isValidFileData(Bytes{1, 2, 3}));
  int sum = 0;
  for (const auto& entry : map) sum += entry.werk->anyTruss()->fileDataCount();
  EXPECT_EQ(truss->fileDataCount(), sum);
  // The order is that of the map, although the sections above name the paths in another.
  EXPECT_EQ(truss->trussPaths(), (std::vector<SynthPath>{{sp::patch}, {sp::perf, sp::bank}, {sp::bank}, {sp::perf}}));

  const auto body = m.seededBody();
  const auto messages = truss->toMidi(SysexBodyData::multiSysex(body), nullptr);
  for (const auto& message : messages) EXPECT_EQ(message.bytes()[2], 0x10);
  EXPECT_EQ(truss->fromMidi(messages), SysexBodyData::multiSysex(body));
  // Parts that got no message are absent, not initial.
  const auto onlyRef = truss->fromMidi(Werk::defaultSysexData({{{sp::perf}, body.at({sp::perf})}}, 16, start, map));
  EXPECT_EQ(onlyRef, SysexBodyData::multiSysex({{{sp::perf}, body.at({sp::perf})}}));

  // Taken: what it writes, also with the reference part alone; refused: parts without it, and
  // a message at an address no part claims.
  const auto fileOf = [](const MidiMessages& list) {
    Bytes out;
    for (const auto& m : list) {
      const Bytes b = m.bytes();
      out.insert(out.end(), b.begin(), b.end());
    }
    return out;
  };
  EXPECT_TRUE(truss->isValidFileData(fileOf(messages)));
  EXPECT_TRUE(truss->isValidFileData(fileOf(Werk::defaultSysexData({{{sp::perf}, body.at({sp::perf})}}, 16, start, map))));
  Werk::Body withoutRef = body;
  withoutRef.erase(SynthPath{sp::perf});
  // The other three parts are there and have their proper addresses; the missing reference part is
  // enough to refuse the file.
  EXPECT_FALSE(truss->isValidFileData(fileOf(Werk::defaultSysexData(withoutRef, 16, start, map))));
  // All parts are present but 0x700000 too high, far beyond the map's end at 0x31301. The truss
  // holds on to its start and does not move the origin to the lowest address.
  EXPECT_FALSE(truss->isValidFileData(fileOf(Werk::defaultSysexData(body, 16, start + VelkorAddress(0x00700000), map))));
}

}  // namespace VelkorMultiSysexTrussWerkTests
