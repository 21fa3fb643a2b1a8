/*
 * Checks how a single-patch block turns a body into one data-set message and back, and how
 * parameters are packed into that body. Several cases build a werk over the fixture framing, take
 * its truss and call the truss's write and parse functions directly. Others go through the werk's
 * own builders, where the address and device id are chosen per call. Sizes and offsets are packed
 * addresses with seven bits to a byte, so a size of 0x101 means 1 * 128 + 1 = 129 body bytes.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "Fixtures/VelkorPrinters.h"
#include "Fixtures/VelkorWerkFixtures.h"
#include "ZVAPI/AddressMap/VelkorSinglePatchTrussWerk.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Vocabulary/APIError.h"
#include "ZVAPI/Vocabulary/Random.h"
#include "ZVAPI/Vocabulary/SysexBodyData.h"

namespace VelkorSinglePatchTrussWerkTests {

using namespace zv;
using namespace zv::sp;
using zv::testing::velkorFixtureBlock;
using zv::testing::velkorFixtureFraming;

namespace {

VelkorSinglePatchTrussWerk block0x101() { return velkorFixtureBlock(VelkorAddress(0x101), VelkorAddress(0x03001000)); }

MidiMessage sysexOf(Bytes b) { return MidiMessage::sysex(std::move(b)); }

}  // namespace

TEST(VelkorSinglePatchTrussWerk, ABlockIsOneWholeMessageOfItsOwnLength) {
  const auto werk = block0x101();
  const auto& truss = *werk.truss();
  // The 140 bytes are 9 of header and address, 129 of data, then the checksum and F7.
  EXPECT_EQ(truss.fileDataCount(), 140);
  EXPECT_TRUE(truss.core.isValidSize(140));
  EXPECT_FALSE(truss.core.isValidSize(139));
  EXPECT_FALSE(truss.core.isValidFileData(Bytes(141, 0)));
  // Bytes of its length are not yet a block: they must be a data set of its family.
  EXPECT_FALSE(truss.core.isCompleteFetch(Bytes(140, 0)));

  Bytes body(129);
  // The mask keeps each value within seven bits, as a message data byte must be, so the parsed
  // body can equal the written one. Byte 128 wraps to 0.
  for (std::size_t k = 0; k < body.size(); ++k) body[k] = static_cast<std::uint8_t>(k & 0x7F);
  const auto messages = truss.toMidiFn.call(body, nullptr);
  ASSERT_EQ(messages.size(), 1u);
  const Bytes bytes = messages[0].bytes();
  ASSERT_EQ(bytes.size(), 140u);
  EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 9), (Bytes{0xF0, 0x41, 0x10, 0x6A, 0x12, 0x03, 0x00, 0x10, 0x00}));
  // The checksum sits right after the data, at 9 + 129 = 138, and covers the block's address as
  // well as the body.
  EXPECT_EQ(bytes[138], VelkorChecksum(VelkorAddress(0x03001000), body, 4));
  EXPECT_EQ(bytes.back(), 0xF7);
  EXPECT_EQ(truss.fromMidiFn.call(messages), body);
  EXPECT_TRUE(truss.core.isCompleteFetch(bytes));
  EXPECT_TRUE(truss.core.isValidFileData(bytes));
}

TEST(VelkorSinglePatchTrussWerk, TheParserTakesTheDataSliceOfTheJoinedMessages) {
  const auto werk = block0x101();
  const auto& truss = *werk.truss();
  EXPECT_EQ(truss.fromMidiFn.call({}), Bytes(129, 0));
  EXPECT_EQ(truss.core.initBodyData, Bytes(129, 0));

  // A short message: its data, then zeros.
  Bytes shortMsg{0xF0, 0x41, 0x10, 0x6A, 0x12, 0, 0, 0, 0, 5, 6, 7};
  // The message has 12 bytes and neither checksum nor F7. Past the 9 leading bytes that leaves 5,
  // 6 and 7; the other 126 body bytes stay zero.
  Bytes expected(129, 0);
  expected[0] = 5, expected[1] = 6, expected[2] = 7;
  EXPECT_EQ(truss.fromMidiFn.call({sysexOf(shortMsg)}), expected);

  // Two messages: the bytes after the first one's end come from the start of the second.
  const Bytes second{0xF0, 0x41};
  // In the joined bytes the second message begins at index 12, which is body byte 12 - 9 = 3. The
  // parser cuts by position, so even an F0 is taken as data.
  expected[3] = 0xF0, expected[4] = 0x41;
  EXPECT_EQ(truss.fromMidiFn.call({sysexOf(shortMsg), sysexOf(second)}), expected);
}

TEST(VelkorSinglePatchTrussWerk, ParametersPackIntoBytesNibblesAndBits) {
  struct Case {
    const char* label;
    int b;
    std::optional<int> p;
    std::optional<IntRange> bits;
    std::uint8_t old;  // what the body holds at b before writing
    int value;
    Bytes written;     // body bytes from b on after writing
    std::optional<int> readBack;
  };
  // Worked values: 0xAB splits into nibbles 0x0A and 0x0B, high one first, and reads back as 171.
  // Writing 5 to bits 4 to 6 of 0x8F sets bits 4 and 6 and leaves the others, giving 0xDF. A sign
  // is not restored: -1 reads back as 255.
  const Case cases[] = {
      {"b 0x100 is body byte 128", 0x100, std::nullopt, std::nullopt, 0, 100, {100}, 100},
      {"two nibbles", 0x10, 2, std::nullopt, 0, 0xAB, {0x0A, 0x0B}, 171},
      {"negative nibbles", 0x10, 2, std::nullopt, 0, -1, {0x0F, 0x0F}, 255},
      {"bits keep the rest of the byte", 0x20, std::nullopt, IntRange{4, 6}, 0x8F, 5, {0xDF}, 5},
      {"a byte caps high values", 0x20, std::nullopt, std::nullopt, 0, 300, {0xFF}, 255},
      {"a byte keeps a negative value's low bits", 0x20, std::nullopt, std::nullopt, 0, -1, {0xFF}, 255},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const Parm parm = Parm::make("x", {level}, c.b, c.p, c.bits);
    const VelkorSinglePatchTrussWerk werk(velkorFixtureFraming(), "Block", {parm}, {.size = VelkorAddress(0x101)});
    const auto& truss = *werk.truss();
    Bytes body(129, 0);
    // The body index is the address's integer value, not its packed form: 0x100 becomes 128, the
    // last byte of this body.
    const auto at = static_cast<std::size_t>(VelkorAddress(c.b).intValue());
    body[at] = c.old;
    truss.setValue(body, {level}, c.value);
    EXPECT_EQ(Bytes(body.begin() + static_cast<long>(at), body.begin() + static_cast<long>(at + c.written.size())), c.written);
    EXPECT_EQ(truss.getValue(body, {level}), c.readBack);
  }
}

TEST(VelkorSinglePatchTrussWerk, AValueWhoseBytesLeaveTheBodyHasNone) {
  // Four bytes from 0x7E (126) would need indexes 126 to 129, while the body ends at 128, so a
  // single missing byte is enough to refuse the value.
  const Parm wide = Parm::make("x", {level}, 0x7E, 4);
  const VelkorSinglePatchTrussWerk werk(velkorFixtureFraming(), "Block", {wide}, {.size = VelkorAddress(0x101)});
  Bytes body(129, 1);
  EXPECT_EQ(werk.truss()->getValue(body, {level}), std::nullopt);
  // Writing leaves the body alone rather than half a value.
  werk.truss()->setValue(body, {level}, 0xFFFF);
  EXPECT_EQ(body, Bytes(129, 1));
}

TEST(VelkorSinglePatchTrussWerk, BuildersAskTheDeviceIdAndWriteAtTheirAddress) {
  const auto werk = block0x101();
  const Bytes body(129, 1);
  // The address passed here replaces the 0x03001000 the block was made with.
  const auto at = werk.toMidi(VelkorAddress(0x11000000));
  const Bytes bytes = at.call(body, nullptr).at(0).bytes();
  // With no editor to ask, the device id falls back to 16.
  EXPECT_EQ(bytes[2], 16);
  EXPECT_EQ(VelkorAddress(Bytes(bytes.begin() + 5, bytes.begin() + 9)), VelkorAddress(0x11000000));

  EXPECT_EQ(werk.toMidi(VelkorAddress(0), EditorValueTransform::constant(0x11)).call(body, nullptr).at(0).bytes()[2], 0x11);
  // A device id that would be read as a status byte never reaches the wire.
  EXPECT_THROW(werk.toMidi(VelkorAddress(0), EditorValueTransform::constant(128)).call(body, nullptr), APIError);

  // The type-erased writer uses the id and address it is given.
  const Bytes erased = werk.anySysexData(SysexBodyData::single(body), 3, VelkorAddress(0x7F)).at(0).bytes();
  EXPECT_EQ(erased[2], 3);
  EXPECT_EQ(erased[8], 0x7F);
}

TEST(VelkorSinglePatchTrussWerk, AWriterOfItsOwnKeepsTheSizeChecks) {
  // The writer holds this counter by reference, so it has to be declared before the werk and
  // outlive it.
  int calls = 0;
  const VelkorSinglePatchTrussWerk werk(
      velkorFixtureFraming(), "Block", {},
      {.size = VelkorAddress(0x10), .sysexDataFn = [&calls](const Bytes&, int deviceId, VelkorAddress address) {
         ++calls;
         return MidiMessages{MidiMessage::sysex({0xF0, static_cast<std::uint8_t>(deviceId), static_cast<std::uint8_t>(address.value), 0xF7})};
       }});
  EXPECT_EQ(werk.anySysexData(SysexBodyData::single({}), 5, VelkorAddress(9)).at(0).bytes(), (Bytes{0xF0, 5, 9, 0xF7}));
  EXPECT_GT(calls, 0);
  // The accepted size still comes from the block size of 16 data bytes, although the custom
  // writer's message is only four bytes long.
  EXPECT_TRUE(werk.truss()->core.isValidSize(9 + 16 + 2));
}

TEST(VelkorSinglePatchTrussWerk, RandomizeHoldsTheGivenValuesAndNamesReachTheTruss) {
  const VelkorSinglePatchTrussWerk werk(
      velkorFixtureFraming(), "Block", {Parm::make("Level", {level}, 0), Parm::make("Pan", {pan}, 1)},
      {.size = VelkorAddress(0x10), .defaultName = "Timbre", .randomize = [] {
         SynthPathInts tree;
         tree.set({level}, 127);
         return tree;
       }});
  std::uint32_t next = 7;
  // The sequence is the same on each run, with unsigned arithmetic wrapping modulo 2^32, so
  // whether Pan varies within the 100 draws does not depend on chance.
  ScopedRandomSource seeded([&next](std::uint32_t upper) { return (next = next * 1664525u + 1013904223u) % upper; });
  bool panVaried = false;
  std::optional<int> firstPan;
  for (int n = 0; n < 100; ++n) {
    const auto values = werk.truss()->randomize();
    ASSERT_EQ(values[{level}], 127);
    if (!firstPan) firstPan = values[{pan}];
    panVaried = panVaried || values[{pan}] != firstPan;
  }
  EXPECT_TRUE(panVaried);
  EXPECT_EQ(werk.truss()->defaultName(), "Timbre");
  EXPECT_EQ(velkorFixtureBlock(VelkorAddress(0x10)).truss()->defaultName(), std::nullopt);
}

TEST(VelkorSinglePatchTrussWerk, AWrongBodyKindIsRefusedByName) {
  // The error is caught by hand because its text is compared too; the FAIL line covers a call that
  // returns normally.
  try {
    block0x101().anySysexData(SysexBodyData::bank({SysexBodyData::single({1})}), 16, VelkorAddress(0));
    FAIL() << "no error";
  } catch (const SysexTrussError& e) {
    EXPECT_EQ(e.msg(), "Wrong bodyData type passed. Expected Array<UInt8> but received Array<Array<UInt8>>");
  }
}

}  // namespace VelkorSinglePatchTrussWerkTests
