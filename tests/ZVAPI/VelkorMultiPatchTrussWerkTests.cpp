/*
 * Checks how a multi patch, a map from paths to blocks at fixed offsets, is turned into sysex
 * messages and read back. The round-trip tests fill the shared fixture multi through `seededBody`,
 * write it with the truss and compare the parsed result with the body that went in. `rebased`
 * moves written messages elsewhere, to show that the parse goes by distances between addresses and
 * not by one fixed base. The compact parse is tried beside the default one on the same data, since
 * the two differ in how a block may be cut.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Fixtures/VelkorPrinters.h"
#include "Fixtures/VelkorWerkFixtures.h"
#include "ZVAPI/AddressMap/VelkorMultiPatchTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorWerkData.h"
#include "ZVAPI/Vocabulary/APIError.h"
#include "ZVAPI/Vocabulary/SysexBodyData.h"

namespace VelkorMultiPatchTrussWerkTests {

using namespace zv;
using namespace zv::sp;
using zv::testing::velkorFixtureBlock;
using zv::testing::velkorFixtureFraming;
using zv::testing::velkorFixtureMulti;
using zv::testing::velkorSeededBytes;
using zv::testing::velkorSizes;
using Werk = VelkorMultiPatchTrussWerk;

namespace {

/// A body of 7-bit bytes named "Round Trip".
MultiBody seededBody(const Werk& werk) {
  MultiBody body{{{common}, velkorSeededBytes(0x10, 1)},
                 {{sp::part, i(0)}, velkorSeededBytes(129, 2)},
                 {{sp::part, i(1)}, velkorSeededBytes(129, 3)}};
  // Overwrites part of the seeded bytes, so that `getName` has a known text to return.
  werk.truss()->setName(body, "Round Trip");
  return body;
}

/// The messages moved so that the first one starts at `base`.
MidiMessages rebased(const MidiMessages& messages, VelkorAddress from, VelkorAddress base) {
  const auto& framing = velkorFixtureFraming();
  MidiMessages out;
  for (const auto& m : messages) {
    const Bytes bytes = m.bytes();
    // Keeps the payload alone: the header ends at `parseOffset`, and two more bytes close the
    // message.
    const Bytes data(bytes.begin() + framing.parseOffset, bytes.end() - 2);
    // Subtracting `from` first keeps the distance between blocks: 0x01001200 becomes 0x1200 and
    // then, from base 0x10000, 0x11200.
    out.push_back(framing.sysexMsg(16, framing.address(bytes) - from + base, data));
  }
  return out;
}

}  // namespace

TEST(VelkorMultiPatchTrussWerk, SizeReachesTheEndOfTheHighestEntry) {
  // The last part starts at 0x1200 and holds 129 bytes, which is 0x101 in 7-bit digits, so the end
  // is 0x1301.
  EXPECT_EQ(velkorFixtureMulti().size(), VelkorAddress(0x1301));

  // Of two entries at the highest offset, the earlier one decides.
  const Werk tied(velkorFixtureFraming(), "Tied",
                  {{{common}, VelkorAddress(0), velkorFixtureBlock(VelkorAddress(0x10))},
                   {{sp::part, i(0)}, VelkorAddress(0x100), velkorFixtureBlock(VelkorAddress(0x20))},
                   {{sp::part, i(1)}, VelkorAddress(0x100), velkorFixtureBlock(VelkorAddress(0x40))}},
                  {});
  // 0x100 + 0x20. The longer block at the same offset would have given 0x140.
  EXPECT_EQ(tied.size(), VelkorAddress(0x120));

  // With no entries there is no highest one to measure from, so the size is zero, and writing or
  // parsing gives an empty result instead of failing.
  const Werk empty(velkorFixtureFraming(), "Empty", {}, {});
  EXPECT_EQ(empty.size(), VelkorAddress(0));
  EXPECT_TRUE(empty.truss()->core.initBodyData.empty());
  EXPECT_TRUE(empty.truss()->toMidiFn.call({{{common}, Bytes{1}}}, nullptr).empty());
  EXPECT_TRUE(empty.truss()->fromMidiFn.call({velkorFixtureFraming().dummySysex(Bytes{1})}).empty());
}

TEST(VelkorMultiPatchTrussWerk, AWrittenBodyParsesBackWhereverItWasSentFrom) {
  const auto werk = velkorFixtureMulti();
  const auto& truss = *werk.truss();
  const MultiBody body = seededBody(werk);
  const auto messages = truss.toMidiFn.call(body, nullptr);
  // Framing adds 11 bytes to each block: 16 + 11 = 27 and 129 + 11 = 140, together 307.
  EXPECT_EQ(velkorSizes(messages), (std::vector<std::size_t>{27, 140, 140}));
  EXPECT_EQ(truss.fileDataCount(), 307);
  EXPECT_EQ(velkorFixtureFraming().address(messages[2].bytes()), VelkorAddress(0x01001200));
  EXPECT_EQ(truss.getName(body), "Round Trip");

  EXPECT_EQ(truss.fromMidiFn.call(messages), body);
  // From another base address, in another order.
  auto moved = rebased(messages, VelkorAddress(0x01000000), VelkorAddress(0x10000));
  // After the swap the lowest address comes last, so an origin taken from the first message
  // received would misplace the blocks.
  std::swap(moved[0], moved[2]);
  EXPECT_EQ(truss.fromMidiFn.call(moved), body);
  // A message too short to hold an address takes no part, rather than making 0 the origin.
  auto joined = messages;
  joined.insert(joined.begin() + 1, MidiMessage::sysex({0xF0, 0x41, 0xF7}));
  EXPECT_EQ(truss.fromMidiFn.call(joined), body);
}

TEST(VelkorMultiPatchTrussWerk, ReCutMessagesParseOnlyWithTheCompactParse) {
  const auto werk = velkorFixtureMulti();
  const MultiBody body = seededBody(werk);
  const auto& framing = velkorFixtureFraming();
  const auto messages = werk.truss()->toMidiFn.call(body, nullptr);
  std::vector<Bytes> raw;
  for (const auto& m : messages) raw.push_back(m.bytes());
  // A piece of 0x100 is 128 bytes, one fewer than a 129-byte part, so neither part can arrive
  // whole in one message.
  const auto reCut = VelkorWerkData::fromSysexData(raw, framing).sysexMsgs(16, VelkorAddress(0x01000000), VelkorAddress(0x100));
  // More than the three messages written proves that the cut changed the form; otherwise the
  // comparisons below would show nothing.
  ASSERT_GT(reCut.size(), 3u);

  EXPECT_EQ(Werk::defaultParseCompactBodyData(reCut, framing, werk.map()), body);
  EXPECT_EQ(Werk::defaultParseCompactBodyData(messages, framing, werk.map()), body);
  // The default parse wants each part whole at its own offset: nothing here matches.
  const MultiBody initial{{{common}, Bytes(0x10, 0)}, {{sp::part, i(0)}, Bytes(129, 0)}, {{sp::part, i(1)}, Bytes(129, 0)}};
  EXPECT_EQ(Werk::defaultParseBodyData(reCut, framing, werk.map()), initial);

  // A multi made with the compact parse reads the re-cut form through its truss.
  const auto compact = velkorFixtureMulti(&Werk::defaultParseCompactBodyData);
  EXPECT_EQ(compact.truss()->fromMidiFn.call(reCut), body);
  EXPECT_FALSE(compact.parsesByDefault());
}

TEST(VelkorMultiPatchTrussWerk, MissingPartsAreNotSentAndParseToTheirInitialBody) {
  const auto werk = velkorFixtureMulti();
  MultiBody body = seededBody(werk);
  body.erase({sp::part, i(1)});
  body[{sp::tone}] = Bytes{1, 2, 3};  // not in the map: sends nothing
  // The base differs from the fixture's own, which the parse below must not notice.
  const auto messages = werk.toMidi(VelkorAddress(0x20000)).call(body, nullptr);
  EXPECT_EQ(velkorSizes(messages), (std::vector<std::size_t>{27, 140}));

  const auto parsed = werk.truss()->fromMidiFn.call(messages);
  EXPECT_EQ(parsed.at({common}), body.at({common}));
  EXPECT_EQ(parsed.at({sp::part, i(0)}), body.at({sp::part, i(0)}));
  // The result covers the entries of the map, so the part that was not sent comes back as 129
  // zeros, while the unmapped `tone` cannot reappear.
  EXPECT_EQ(parsed.at({sp::part, i(1)}), Bytes(129, 0));
  EXPECT_EQ(parsed.count({sp::tone}), 0u);
}

TEST(VelkorMultiPatchTrussWerk, WritersUseTheGivenDeviceIdAndRefuseOtherBodies) {
  const auto werk = velkorFixtureMulti();
  const MultiBody body = seededBody(werk);
  for (const auto& m : werk.anySysexData(SysexBodyData::multi(body), 0x11, VelkorAddress(0))) EXPECT_EQ(m.bytes()[2], 0x11);
  // 200 does not fit a sysex data byte, which ends at 127, so writing throws. The constant
  // transform supplies the id, so no editor is needed here.
  EXPECT_THROW(werk.toMidi(VelkorAddress(0), EditorValueTransform::constant(200)).call(body, nullptr), APIError);
  try {
    // A single body is one byte array where the multi needs one per path. The message is compared
    // in full, so rewording the error breaks this test.
    werk.anySysexData(SysexBodyData::single({1}), 16, VelkorAddress(0));
    FAIL() << "no error";
  } catch (const SysexTrussError& e) {
    EXPECT_EQ(e.msg(), "Wrong bodyData type passed. Expected Dictionary<Array<SynthPathItem>, Array<UInt8>> but received Array<UInt8>");
  }
}

}  // namespace VelkorMultiPatchTrussWerkTests
