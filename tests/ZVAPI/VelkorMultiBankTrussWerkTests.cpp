/*
 * Checks a bank whose slots are multis, mostly with 4 slots spaced 0x10000 apart. A typed body
 * goes through toMidiFn to one message per sub-patch and slot, and fromMidiFn has to turn those
 * messages back into the same body, with the default parse as well as the compact one. Further
 * tests replace the file writer, try slot counts at and beyond the limits, and hand over a body of
 * the wrong kind.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string_view>
#include <vector>

#include "Fixtures/VelkorPrinters.h"
#include "Fixtures/VelkorWerkFixtures.h"
#include "ZVAPI/AddressMap/VelkorMultiBankTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorMultiPatchTrussWerk.h"
#include "ZVAPI/Vocabulary/Console.h"
#include "ZVAPI/Vocabulary/SysexBodyData.h"

namespace VelkorMultiBankTrussWerkTests {

using namespace zv;
using namespace zv::sp;
using zv::testing::velkorFixtureFraming;
using zv::testing::velkorFixtureMulti;
using zv::testing::velkorSeededBytes;
using zv::testing::velkorStrideIso;
using Bank = VelkorMultiBankTrussWerk;
using Multi = VelkorMultiPatchTrussWerk;

namespace {

const VelkorAddress stride(0x10000);

// An empty parse or write function leaves the bank with its default behaviour, so a test passes
// just the one it wants to replace.
Bank fourSlots(Multi patchWerk = velkorFixtureMulti(), Bank::ParseBodyFn parse = {}, Bank::CreateFileFn write = {}) {
  return Bank(std::move(patchWerk), 4,
              {.iso = velkorStrideIso(stride), .createFileFn = std::move(write), .parseBodyFn = std::move(parse)});
}

MultiBankBody seededBank() {
  MultiBankBody out;
  // Each of the twelve blocks has its own seed, slot 3 using 31, 32 and 33, so that mixed-up slots
  // or sub-patches show in the comparison.
  for (std::uint32_t n = 0; n < 4; ++n) {
    out.push_back({{{common}, velkorSeededBytes(0x10, 10 * n + 1)},
                   {{sp::part, i(0)}, velkorSeededBytes(129, 10 * n + 2)},
                   {{sp::part, i(1)}, velkorSeededBytes(129, 10 * n + 3)}});
  }
  return out;
}

// anySysexData takes the type-erased body, while toMidiFn takes the typed one. This wraps the same
// slots for the former.
SysexBodyData erased(const MultiBankBody& bank) {
  SysexBodyData::Bank out;
  for (const auto& slot : bank) out.push_back(SysexBodyData::multi(slot));
  return SysexBodyData::bank(std::move(out));
}

}  // namespace

TEST(VelkorMultiBankTrussWerk, ABankOfMultisWritesEverySlotAndParsesBack) {
  const Bank bank = fourSlots();
  const auto body = seededBank();
  const auto msgs = bank.truss()->toMidiFn.call(body, nullptr);
  ASSERT_EQ(msgs.size(), 12u);
  // Message 11 is the third sub-patch of slot 3, so its address is 0x30000 + 0x1200.
  EXPECT_EQ(velkorFixtureFraming().address(msgs[11].bytes()), stride * 3 + VelkorAddress(0x1200));
  // One multi takes 307 bytes: each message adds 11 bytes of framing, so (11 + 16) + 2 * (11 +
  // 129).
  EXPECT_EQ(bank.truss()->fileDataCount(), 4 * 307);
  // Address digits run to 0x7F, so 129 bytes are 0x101 and a block at 0x1200 ends at 0x1301.
  EXPECT_EQ(bank.size(), stride * 3 + VelkorAddress(0x1301));
  EXPECT_EQ(bank.truss()->fromMidiFn.call(msgs), body);
  EXPECT_EQ(bank.truss()->defaultName(), std::nullopt);

  // Without slot 3, that slot gets the multi's initial body.
  const MidiMessages first9(msgs.begin(), msgs.begin() + 9);
  const auto parsed = bank.truss()->fromMidiFn.call(first9);
  EXPECT_EQ(MultiBankBody(parsed.begin(), parsed.begin() + 3), MultiBankBody(body.begin(), body.begin() + 3));
  EXPECT_EQ(parsed[3], bank.patchWerk().truss()->core.initBodyData);
}

TEST(VelkorMultiBankTrussWerk, ACompactBankReadsEverySlotWhicheverParseTheMultiUses) {
  const auto body = seededBank();
  const Multi byDefault = velkorFixtureMulti();
  const Multi compact = velkorFixtureMulti(&Multi::defaultParseCompactBodyData);
  for (const Multi* slot : {&byDefault, &compact}) {
    SCOPED_TRACE(slot->parsesByDefault() ? "default multi parse" : "compact multi parse");
    const Bank bank = fourSlots(*slot, &Bank::defaultParseCompactBodyData);
    EXPECT_EQ(bank.truss()->fromMidiFn.call(bank.truss()->toMidiFn.call(body, nullptr)), body);
  }
  // A slot past the received image parses from zeros.
  const Bank bank = fourSlots(compact, &Bank::defaultParseCompactBodyData);
  // Nine messages cover slots 0 to 2. The default parse would fill slot 3 with the multi's initial
  // body, but the compact parse gives zeros.
  const auto msgs = bank.truss()->toMidiFn.call(body, nullptr);
  const auto parsed = bank.truss()->fromMidiFn.call(MidiMessages(msgs.begin(), msgs.begin() + 9));
  EXPECT_EQ(parsed[3].at({sp::part, i(1)}), Bytes(129, 0));

  // A parse of the description's own still receives the slot as one message.
  std::vector<std::size_t> seen;
  const Multi own = velkorFixtureMulti([&seen](const MidiMessages& m, const VelkorSysexTrussWerk& werk, const Multi::Map& map) {
    seen.push_back(m.size());
    return Multi::defaultParseCompactBodyData(m, werk, map);
  });
  const Bank ownBank = fourSlots(own, &Bank::defaultParseCompactBodyData);
  // Drops any calls made while the werks were built, so that seen counts this one parse: four
  // calls, one per slot, with one message each.
  seen.clear();
  EXPECT_EQ(ownBank.truss()->fromMidiFn.call(msgs), body);
  EXPECT_EQ(seen, (std::vector<std::size_t>(4, 1)));
}

TEST(VelkorMultiBankTrussWerk, AFileWriterOfItsOwnShapesTheFileDataOnly) {
  const Bank bank = fourSlots(velkorFixtureMulti(), {},
                              [](const MultiBankBody& bodies, int deviceId, VelkorAddress address, const Multi&,
                                 const VelkorOffsetAddressIso&) {
                                return MidiMessages{velkorFixtureFraming().sysexMsg(deviceId, address, Bytes(bodies.size(), 1))};
                              });
  const auto body = seededBank();
  // Without an editor the writer gets device id 16 and address 0. It returns a single message with
  // one data byte per slot.
  const auto file = bank.truss()->toMidiFn.call(body, nullptr);
  ASSERT_EQ(file.size(), 1u);
  EXPECT_EQ(file[0].bytes(), velkorFixtureFraming().sysexMsg(16, VelkorAddress(0), Bytes(4, 1)).bytes());

  // Sending bypasses the file writer and yields the usual 12 messages. Message 3 is the first of
  // slot 1, hence one stride above the given address.
  const auto sent = bank.anySysexData(erased(body), 0x12, VelkorAddress(0x10000000));
  ASSERT_EQ(sent.size(), 12u);
  EXPECT_EQ(sent[3].bytes()[2], 0x12);
  EXPECT_EQ(velkorFixtureFraming().address(sent[3].bytes()), VelkorAddress(0x10000000) + stride);
}

TEST(VelkorMultiBankTrussWerkDeathTest, SlotCountsOutside1To256StopTheProgram) {
  // The upper limit itself must still build, and it does so in the test process, since nothing is
  // expected to stop there.
  EXPECT_EQ(Bank(velkorFixtureMulti(), 256, {.iso = velkorStrideIso(stride)}).truss()->patchCount(), 256);
  const auto build = [](int patchCount) {
    // The death message goes to the console; the child shows it where the death test looks.
    setConsoleSink([](std::string_view line) {
      std::fwrite(line.data(), 1, line.size(), stderr);
      std::fputc('\n', stderr);
    });
    Bank(velkorFixtureMulti(), patchCount, {.iso = velkorStrideIso(stride)});
  };
  EXPECT_DEATH(build(257), "Bank of Multi has 257 slots; a bank holds 1 to 256");
  EXPECT_DEATH(build(0), "has 0 slots");
}

TEST(VelkorMultiBankTrussWerk, AWrongBodyKindIsRefusedByName) {
  try {
    // The body is one patch where a list of multis is expected. The error must name both types,
    // and an exception of another type is not caught here and fails the test.
    fourSlots().anySysexData(SysexBodyData::single({1}), 16,
                             VelkorAddress(0));
    FAIL() << "no error";
  } catch (const SysexTrussError& e) {
    EXPECT_EQ(e.msg(),
              "Wrong bodyData type passed. Expected Array<Dictionary<Array<SynthPathItem>, Array<UInt8>>> but received Array<UInt8>");
  }
}

}  // namespace VelkorMultiBankTrussWerkTests
