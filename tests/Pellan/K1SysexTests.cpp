/*
 * Checks K1 message framing, names, slot names and global settings against literal bytes and
 * texts, so a shift in header, location or checksum shows as a byte difference. The channel
 * reaches a message through a fake editor holding a global patch, while a null editor gives what a
 * file gets. The global test reads missing settings through the same calls that supply a dump's
 * location.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Fixtures/FakeEditor.h"
#include "Omberly/PageEffectsFixture.h"
#include "Pellan/K1/K1.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/JSONPatchTruss.h"

// Names of this file stay its own where test files are compiled together.
namespace K1SysexTests {

using namespace zv;
using namespace Pellan::K1;
using namespace PageEffects;
using zv::testing::FakeEditor;

namespace {

Bytes onlyMessage(const MidiMessages& messages) {
  // Any count but one gives empty bytes, so comparing with a whole message fails instead of
  // passing on the first of several.
  if (messages.size() != 1) return {};
  return messages[0].bytes();
}

FakeEditor onChannel(int channel) {
  FakeEditor editor;
  editor.setPatch({sp::global}, SynthPathInts{{{sp::channel}, channel}});
  return editor;
}

}  // namespace

TEST(K1Frame, DumpsAndChecksums) {
  const FakeEditor editor = onChannel(0);
  // The last body byte is the place for the checksum, not data: its 00 is overwritten. The sum
  // covers the body alone, without header or location: 01 + 02 + 03 + 25 hex = 2B.
  EXPECT_EQ(onlyMessage(oneDump(ByteTransform::const_({0x05})).call({0x01, 0x02, 0x03, 0x00}, &editor)),
            (Bytes{0xF0, 0x40, 0x00, 0x20, 0x00, 0x03, 0x00, 0x05, 0x01, 0x02, 0x03, 0x2B, 0xF7}));
  // A lone byte is only the checksum's place, so 11 gives way to the start value 25; an empty body
  // has no such place and stays empty.
  EXPECT_EQ(checksummed({0x11}), (Bytes{0x25}));
  EXPECT_EQ(checksummed({}), Bytes{});

  const FakeEditor third = onChannel(3);
  EXPECT_EQ(onlyMessage(blockDump(0x20).call({}, &third)), (Bytes{0xF0, 0x40, 0x03, 0x21, 0x00, 0x03, 0x00, 0x20, 0xF7}));
  // Empty bodies add nothing; the others each carry their own checksum.
  EXPECT_EQ(bankBody({{0x01, 0x00}, {}, {0x02, 0x7F}}), (Bytes{0x01, 0x26, 0x02, 0x27}));
  // Files are written without an editor: channel 00.
  EXPECT_EQ(onlyMessage(blockDump(0x40).call({}, nullptr))[2], 0x00);
  EXPECT_EQ(onlyMessage(sysex(paramFunction).call({0x04}, nullptr)), (Bytes{0xF0, 0x40, 0x00, 0x10, 0x00, 0x03, 0x04, 0xF7}));
}

TEST(K1Names, InstrumentCharactersAndSlots) {
  struct Case {
    std::string name;
    Bytes stored;
    std::string readBack;
  };
  // Codes 7E, 7F and 5C read back as →, ← and ¥, so a typed tilde returns as an arrow. Line breaks
  // are dropped without leaving a blank.
  const Case cases[] = {
      {"ABCDEFGHIJKL", {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J'}, "ABCDEFGHIJ"},
      {"Pad", {'P', 'a', 'd', ' ', ' ', ' ', ' ', ' ', ' ', ' '}, "Pad"},
      {"A~B", {0x41, 0x7E, 0x42, ' ', ' ', ' ', ' ', ' ', ' ', ' '}, "A→B"},
      {"¥en←", {0x5C, 'e', 'n', 0x7F, ' ', ' ', ' ', ' ', ' ', ' '}, "¥en←"},
      {"é", Bytes(10, ' '), ""},
      {"Line\r\nTwo", {'L', 'i', 'n', 'e', 'T', 'w', 'o', ' ', ' ', ' '}, "LineTwo"},
  };
  for (const auto& c : cases) {
    // Two bytes more than a name's ten, so a write past the field shows at byte 10.
    Bytes body(12, 0x00);
    nameIso().pack(body, c.name);
    EXPECT_EQ(Bytes(body.begin(), body.begin() + 10), c.stored) << c.name;
    EXPECT_EQ(body[10], 0x00) << c.name;
    EXPECT_EQ(nameIso().unpack(body), c.readBack) << c.name;
  }
  // The spaces before a name are part of it; those after it are padding.
  EXPECT_EQ(unpackName({0x20, 0x20, 0x41, 0x42, 0x20, 0x00}, {0, 6}), "  AB");
  // A range the body does not hold: nothing written, nothing read.
  Bytes shortBody{0x41, 0x42};
  packName(shortBody, "XYZ", {0, 10});
  EXPECT_EQ(shortBody, (Bytes{0x41, 0x42}));
  EXPECT_EQ(unpackName(shortBody, {0, 10}), "");

  // Eight slots share a letter: 31 / 8 = 3 gives D, and 31 % 8 + 1 = 8 the number.
  const std::pair<int, const char*> slots[] = {{0, "A-1"}, {7, "A-8"}, {8, "B-1"}, {15, "B-8"}, {16, "C-1"}, {31, "D-8"}};
  for (const auto& [slot, name] : slots) EXPECT_EQ(slotName(slot), name);
}

TEST(K1Global, SettingsAndPage) {
  const auto& parms = globalParms();
  ASSERT_EQ(parms.size(), 3u);
  const auto* channelSpan = std::get_if<ParmSpan::Rng>(&parms[0].span.kind);
  ASSERT_TRUE(channelSpan);
  EXPECT_EQ(channelSpan->range->lo, 0);
  EXPECT_EQ(channelSpan->range->hi, 15);
  EXPECT_EQ(channelSpan->dispOff, 1);
  const auto singles = parms[1].span.options();
  ASSERT_EQ(singles.size(), 64u);
  EXPECT_EQ(singles.at(0), "IA-1");
  EXPECT_EQ(singles.at(31), "ID-8");
  EXPECT_EQ(singles.at(32), "iA-1");
  EXPECT_EQ(singles.at(63), "iD-8");
  const auto multis = parms[2].span.options();
  ASSERT_EQ(multis.size(), 32u);
  EXPECT_EQ(multis.at(8), "B-1");
  EXPECT_EQ(multis.at(31), "D-8");

  // Settings without a value: channel 00, scratch single 63, scratch multi 31.
  FakeEditor empty;
  empty.setPatch({sp::global}, SynthPathInts{});
  EXPECT_EQ(channel().call(&empty), 0);
  EXPECT_EQ(scratchSingle().call(&empty), 63);
  EXPECT_EQ(scratchMulti().call(&empty), 31);
  // Byte 7 is the location: the default multi 31 plus the offset 64 gives 95.
  EXPECT_EQ(onlyMessage(oneDump(scratchLocation(scratchMulti(), 64)).call({0x00}, &empty))[7], 95);

  EXPECT_EQ(globalTruss()->displayId(), "Global");
  EXPECT_EQ(rowsOf(builder(globalController(), "")),
            (std::vector<Strings>{{"MIDI Channel@_channel", "Scratch Single@_patch", "Scratch Multi@_perf"}}));
}

}  // namespace K1SysexTests
