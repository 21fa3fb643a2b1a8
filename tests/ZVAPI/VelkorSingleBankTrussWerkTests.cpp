/*
 * Checks how a bank of equal single patches is written slot by slot and how received messages find
 * their slot again. `fourSlots` makes the usual bank, whose slots lie further apart than they are
 * long and whose initial body is easy to tell from received data. Reading returns the full number
 * of slots, with the initial body where nothing arrived. Opening a file and judging a fetch are
 * kept apart: a file may have slots missing or doubled, a fetch may not. The compact parse instead
 * treats the messages as one memory image and cuts the slots from it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Fixtures/VelkorPrinters.h"
#include "Fixtures/VelkorWerkFixtures.h"
#include "ZVAPI/AddressMap/VelkorSingleBankTrussWerk.h"
#include "ZVAPI/Vocabulary/SysexBodyData.h"

namespace VelkorSingleBankTrussWerkTests {

using namespace zv;
using namespace zv::sp;
using zv::testing::velkorFixtureBlock;
using zv::testing::velkorFixtureFraming;
using zv::testing::velkorSeededBytes;
using zv::testing::velkorStrideIso;
using Bank = VelkorSingleBankTrussWerk;

namespace {

// The iso in `fourSlots` subtracts this address to get a slot, so messages meant for that bank
// have to be built from it.
const VelkorAddress bankStart(0x11000000);

/// 4 slots of 0x60 bytes at stride 0x100; the block's initial body is all 0x22.
Bank fourSlots(Bank::ParseBodyFn parse = {}) {
  const auto& framing = velkorFixtureFraming();
  // The initial body is handed over as a complete sysex message, framing included. Its 0x22 bytes
  // differ from the zeros a fixture block starts with.
  const Bytes init = framing.sysexMsg(16, VelkorAddress(0), Bytes(0x60, 0x22)).bytes();
  const VelkorSinglePatchTrussWerk block(framing, "Block", {},
                                         {.size = VelkorAddress(0x60), .initURL = InitURL::resource(init)});
  // The stride keeps the bank's start out of the slot number: the start lies in its own digit.
  VelkorOffsetAddressIso iso{[](std::uint8_t slot) { return VelkorAddress(0x100) * slot; },
                             [](VelkorAddress a) { return static_cast<std::uint8_t>((a - bankStart) / VelkorAddress(0x100)); }};
  // An empty `parse` leaves the bank with its default parse.
  return Bank(block, 4, {.start = bankStart, .iso = iso, .parseBodyFn = std::move(parse)});
}

VelkorAddress addressOf(const MidiMessage& m) { return velkorFixtureFraming().address(m.bytes()); }

}  // namespace

TEST(VelkorSingleBankTrussWerk, SizeReachesTheEndOfTheLastSlot) {
  const Bank bank = fourSlots();
  // Three strides and one slot: 0x300 + 0x60. The gap after the last slot does not count, and the
  // end itself lies outside.
  EXPECT_EQ(bank.size(), VelkorAddress(0x360));
  EXPECT_TRUE(bank.containsOffset(VelkorAddress(0x35F)));
  EXPECT_FALSE(bank.containsOffset(VelkorAddress(0x360)));
  EXPECT_EQ(bank.truss()->displayId(), "Block.bank");
  // Only what is sent counts, not the gaps: 107 bytes a message, 428 for the bank.
  EXPECT_EQ(bank.truss()->fileDataCount(), 4 * (9 + 96 + 2));
}

TEST(VelkorSingleBankTrussWerk, NormalParseSortsMessagesIntoSlotsByAddress) {
  const Bank bank = fourSlots();
  const auto& framing = velkorFixtureFraming();
  const Bytes a = velkorSeededBytes(0x60, 1), c = velkorSeededBytes(0x60, 2);
  // Slot 2 is sent before slot 0, so sorting by order of arrival would fail. 0x200 / 0x100 gives
  // slot 2.
  const MidiMessages msgs{framing.sysexMsg(16, bankStart + VelkorAddress(0x200), c), framing.sysexMsg(16, bankStart, a)};
  const BankBody parsed = bank.truss()->fromMidiFn.call(msgs);
  ASSERT_EQ(parsed.size(), 4u);
  EXPECT_EQ(parsed[0], a);
  EXPECT_EQ(parsed[1], Bytes(0x60, 0x22));
  EXPECT_EQ(parsed[2], c);
  EXPECT_EQ(parsed[3], Bytes(0x60, 0x22));
}

TEST(VelkorSingleBankTrussWerk, MessagesForSlotsBeyondTheBankAreDropped) {
  const VelkorSinglePatchTrussWerk block = velkorFixtureBlock(VelkorAddress(0x10));
  // Answers slot 200 for any address, to force a number past the end of a 64-slot bank.
  const VelkorOffsetAddressIso at200{[](std::uint8_t slot) { return VelkorAddress(0x10) * slot; },
                                     [](VelkorAddress) { return std::uint8_t{200}; }};
  const Bank bank(block, 64, {.iso = at200});
  const BankBody parsed = bank.truss()->fromMidiFn.call({velkorFixtureFraming().sysexMsg(16, VelkorAddress(0), Bytes(0x10, 5))});
  ASSERT_EQ(parsed.size(), 64u);
  // The message is neither stored nor does it make the bank grow; the slots keep the initial
  // zeros.
  for (const auto& slot : parsed) EXPECT_EQ(slot, Bytes(0x10, 0));
}

TEST(VelkorSingleBankTrussWerk, AFileWritingASlotTwiceOrPastTheBankOpensButNoFetchOfItIsWhole) {
  const Bank bank = fourSlots();
  const auto& truss = *bank.truss();
  const auto& framing = velkorFixtureFraming();
  // Builds the message for a slot number without checking it against the bank, so that slot 4 can
  // be asked for below.
  const auto at = [&](int slot, int seed) {
    return framing.sysexMsg(16, bankStart + VelkorAddress(0x100) * slot, velkorSeededBytes(0x60, seed)).bytes();
  };
  const auto joined = [](const std::vector<Bytes>& messages) {
    Bytes out;
    for (const auto& m : messages) out.insert(out.end(), m.begin(), m.end());
    return out;
  };
  // Makes sure that a whole set passes, so that the refusal at the end comes from the doubled slot
  // and not from the way the data is joined.
  ASSERT_TRUE(truss.isCompleteFetch(joined({at(0, 1), at(1, 2), at(2, 3), at(3, 4)})));
  // Slot 1's data set at slot 0's address, or at the address of a slot 4 the bank lacks: the
  // file is read as any file (the slot's first data set, nothing past the bank), and slot 1
  // keeps the initial patch.
  const Bytes init(0x60, 0x22);
  for (const int slot : {0, 4}) {
    // Still four messages of 107 bytes each, so the size gives nothing away.
    const Bytes data = joined({at(0, 1), at(slot, 2), at(2, 3), at(3, 4)});
    EXPECT_TRUE(truss.isValidSize(static_cast<int>(data.size())) && truss.isValidFileData(data)) << slot;
    // When slot 0 arrives twice, the first data set (seed 1) stays and the second (seed 2) is
    // ignored.
    EXPECT_EQ(truss.bodyData(data), BankBody({velkorSeededBytes(0x60, 1), init, velkorSeededBytes(0x60, 3), velkorSeededBytes(0x60, 4)}))
        << slot;
  }
  // A fetch answered with slot 0's address twice never got slot 1.
  EXPECT_FALSE(truss.isCompleteFetch(joined({at(0, 1), at(0, 2), at(2, 3), at(3, 4)})));
}

TEST(VelkorSingleBankTrussWerk, WritesEverySlotAtItsAddressFileDataForDevice16) {
  const Bank bank = fourSlots();
  // One body fewer than the bank has slots: just the bodies given are written, with no message for
  // the fourth slot.
  const BankBody three{Bytes(0x60, 1), Bytes(0x60, 2), Bytes(0x60, 3)};
  const VelkorAddress at(0x12000000);
  const auto msgs = bank.anySysexData(SysexBodyData::bank({SysexBodyData::single(three[0]), SysexBodyData::single(three[1]),
                                                          SysexBodyData::single(three[2])}),
                                      5, at);
  ASSERT_EQ(msgs.size(), 3u);
  for (std::size_t n = 0; n < 3; ++n) {
    // The address passed in replaces the bank's own start, so the third message lies at
    // 0x12000200.
    EXPECT_EQ(addressOf(msgs[n]), at + VelkorAddress(0x100) * static_cast<std::int64_t>(n));
    EXPECT_EQ(msgs[n].bytes()[2], 5);
  }
  // The bank's own file data: its own start, device 16, whatever the editor would say.
  const auto file = bank.truss()->toMidiFn.call(BankBody(4, Bytes(0x60, 7)), nullptr);
  ASSERT_EQ(file.size(), 4u);
  EXPECT_EQ(addressOf(file[3]), bankStart + VelkorAddress(0x300));
  for (const auto& m : file) EXPECT_EQ(m.bytes()[2], 16);
  EXPECT_EQ(bank.truss()->fromMidiFn.call(file), BankBody(4, Bytes(0x60, 7)));
}

TEST(VelkorSingleBankTrussWerk, CompactParseCutsSlotsFromOneImage) {
  const auto& framing = velkorFixtureFraming();
  const VelkorSinglePatchTrussWerk block = velkorFixtureBlock(VelkorAddress(0x60));
  // The stride equals the slot length here, so the slots lie end to end. In 7-bit digits slot 2
  // starts at 0x140, which is byte 192.
  const Bank bank(block, 3, {.iso = velkorStrideIso(VelkorAddress(0x60)), .parseBodyFn = &Bank::defaultParseCompactBodyData});
  const Bytes first = velkorSeededBytes(0x60, 4), second = velkorSeededBytes(0x60, 5);
  Bytes both = first;
  both.insert(both.end(), second.begin(), second.end());
  // The image starts at the lowest address received, wherever that is.
  const BankBody parsed = bank.truss()->fromMidiFn.call({framing.sysexMsg(16, VelkorAddress(0x10203000), both)});
  ASSERT_EQ(parsed.size(), 3u);
  EXPECT_EQ(parsed[0], first);
  EXPECT_EQ(parsed[1], second);
  EXPECT_EQ(parsed[2], Bytes(0x60, 0));
}

TEST(VelkorSingleBankTrussWerk, AWrongBodyKindIsRefusedByName) {
  try {
    // A lone body is not taken as a bank of one slot; the error names the kind expected and the
    // kind received.
    fourSlots().anySysexData(SysexBodyData::single({1}), 16, VelkorAddress(0));
    FAIL() << "no error";
  } catch (const SysexTrussError& e) {
    EXPECT_EQ(e.msg(), "Wrong bodyData type passed. Expected Array<Array<UInt8>> but received Array<UInt8>");
  }
}

}  // namespace VelkorSingleBankTrussWerkTests
