// The Virus C single and its banks: the dumps, the name, what an edit sends and the random
// single.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "Access/Rsrc.h"
#include "Access/VirusC/VirusC.h"
#include "Fixtures/FakeEditor.h"
#include "Fixtures/SentMessages.h"
#include "VirusTestData.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Midi/SysexParser.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/Random.h"

// Names of this file stay its own where test files are compiled together.
namespace VirusCVoiceTests {

using namespace zv;
using namespace zv::sp;
namespace VC = Access::VirusC;
using zv::testing::FakeEditor;

namespace {

const SinglePatchTruss& voiceTruss() { return *VC::virusCVoiceTruss(); }

SynthPath p(std::string_view text) { return SynthPath::parsePath(text); }

Bytes seededBody(std::uint32_t seed) { return VirusTestData::seededSevenBit(VC::virusCBodyCount, seed); }

Bytes resource(std::string_view name) { return VirusTestData::syxResource(name); }

// The nine bytes end with the bank at byte 7 and the slot at byte 8, which tell the edit buffer
// (00 40) from a bank slot (01 05). The message must have at least nine bytes, or the end iterator
// would lie outside it.
std::string head(const Bytes& message) { return hexString(Bytes(message.begin(), message.begin() + 9)); }

using Sent = std::vector<std::pair<std::string, int>>;

// Gives the messages in the order they are sent, as hex text with the pause that follows from the
// transform, so that a failed comparison can be read.
Sent sent(const MidiTransform& transform, const PatchChange& change, const Bytes& body, const FakeEditor& editor) {
  Sent out;
  for (const auto& [bytes, pause] : zv::testing::sentMessages(transform, change, body, voiceTruss(), editor))
    out.emplace_back(hexString(bytes), pause);
  return out;
}

}  // namespace

TEST(VirusCVoice, DumpsReadAndWriteBackByteForByte) {
  const Bytes file = resource("virusc-voice");
  ASSERT_EQ(file.size(), 267u);
  EXPECT_EQ(head(file), "F0 00 20 33 01 10 10 00 40");
  EXPECT_TRUE(voiceTruss().isValidFileData(file));
  const Bytes init = voiceTruss().bodyData(file);
  EXPECT_EQ(init, voiceTruss().core.initBodyData);
  EXPECT_EQ(voiceTruss().fileData(init), file);
  EXPECT_EQ(voiceTruss().getName(init), "- Init -");
  EXPECT_EQ(voiceTruss().getValue(init, p("osc/0/keyTrk")), 96);
  EXPECT_EQ(voiceTruss().getValue(init, p("osc/2/semitone")), 64);
  EXPECT_EQ(voiceTruss().displayId(), "Voice");

  const Bytes seeded = seededBody(180);
  // The init file alone could hide a byte that is lost and filled in again with its default. A
  // seeded body makes such a loss visible.
  EXPECT_EQ(voiceTruss().bodyData(voiceTruss().fileData(seeded)), seeded);
  // One byte less and one byte more than the 267 of a single dump, so the size has to match
  // exactly.
  for (int size : {266, 268}) {
    EXPECT_FALSE(voiceTruss().isValidSize(size)) << size;
    EXPECT_FALSE(voiceTruss().isValidFileData(Bytes(static_cast<std::size_t>(size), 0))) << size;
  }

  // A single that came from a bank slot is written to the edit buffer.
  const Bytes fromSlot = joinedBytes(VC::virusCBankSlotSyx(5, 1).call(seeded, nullptr));
  // The call took slot 5 and bank 1, in that order, and the header has them the other way round:
  // bank 01, then slot 05.
  EXPECT_EQ(head(fromSlot), "F0 00 20 33 01 10 10 01 05");
  const Bytes written = voiceTruss().fileData(voiceTruss().bodyData(fromSlot));
  EXPECT_EQ(head(written), "F0 00 20 33 01 10 10 00 40");
  EXPECT_EQ(voiceTruss().bodyData(written), seeded);
}

TEST(VirusCVoice, NameIsPlainAscii) {
  Bytes body = voiceTruss().core.initBodyData;
  // The accented letter is two bytes in UTF-8, C3 and A9. Both are above 0x7F and must be dropped,
  // not replaced, which leaves "Caf Bass".
  voiceTruss().setName(body, "Caf\xC3\xA9 Bass");
  EXPECT_EQ(voiceTruss().getName(body), "Caf Bass");
  // The name fills bytes 240 to 249. MIDI data bytes must stay below 0x80, since a higher one
  // would be read as a status byte and break the dump.
  for (int k = 240; k < 250; ++k) EXPECT_LT(body[static_cast<std::size_t>(k)], 0x80) << k;
  voiceTruss().setName(body, "Longer Than Ten");
  EXPECT_EQ(voiceTruss().getName(body), "Longer Tha");
}

TEST(VirusCVoice, BanksOfSinglesBySlot) {
  const Bytes file = resource("virusc-voice-bank");
  // 128 dumps of 267 bytes make 34176.
  ASSERT_EQ(file.size(), 34176u);
  BankBody voices;
  // The slot number is the seed, so the order of the bodies can be checked below.
  for (int k = 0; k < VC::virusCBankCount; ++k) voices.push_back(seededBody(static_cast<std::uint32_t>(k)));
  for (int n : {1, 2}) {
    SCOPED_TRACE(n);
    const auto bank = VC::virusCVoiceBankTruss(n);
    EXPECT_TRUE(bank->isValidFileData(file));
    EXPECT_FALSE(bank->isValidFileData(Bytes(file.begin(), file.end() - 1)));
    EXPECT_EQ(bank->bodyData(file), BankBody(128, voiceTruss().core.initBodyData));

    const Bytes written = bank->fileData(voices);
    ASSERT_EQ(written.size(), 34176u);
    for (int k : {0, 5, 127}) {
      const auto at = written.begin() + 267 * k;
      // Dump k starts at 267 * k, and its bytes 6 to 8 hold 10, the bank and the slot. Slot 5 of
      // bank 2 must read 10 02 05.
      EXPECT_EQ(hexString(Bytes(at + 6, at + 9)), hexString(Bytes{0x10, static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(k)}));
    }
    // Dumps in any order go to the slot their byte 8 names.
    MidiMessages shuffled = SysexParser::midiMessages(written);
    // The fixed seed makes the shuffle repeatable. A bank that filled its slots by order of
    // arrival would fail the comparison below.
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(static_cast<std::uint32_t>(n)));
    EXPECT_EQ(bank->bodyData(joinedBytes(shuffled)), voices);
  }
}

TEST(VirusCVoice, EditsBecomeParameterNameOrWholeMessages) {
  FakeEditor editor;
  // The device id comes from the global patch of the editor and appears as the 03 in byte 5 of the
  // messages below, where the files have 10.
  editor.setPatch({global}, SynthPathInts{{{deviceId}, 3}});
  Bytes body = voiceTruss().core.initBodyData;

  // A parameter's page and index come from its byte alone.
  struct Case {
    int b, part, value;
    std::string expected;
  };
  // The byte number splits into a page of 128 and an index. Byte 200 is 128 + 72, so page 71 and
  // index 48 in hex; byte 300 is 256 + 44, so page 6E and index 2C. Bytes 127 and 128 lie on
  // either side of a page change.
  const Case cases[] = {
      {17, 3, 64, "F0 00 20 33 01 03 70 03 11 40 F7"},    {200, 0x40, 5, "F0 00 20 33 01 03 71 40 48 05 F7"},
      {127, 0x40, 1, "F0 00 20 33 01 03 70 40 7F 01 F7"}, {128, 0x40, 1, "F0 00 20 33 01 03 71 40 00 01 F7"},
      {300, 2, 9, "F0 00 20 33 01 03 6E 02 2C 09 F7"},    {511, 2, 9, "F0 00 20 33 01 03 6F 02 7F 09 F7"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.b);
    const Parm parm{.path = p("x"), .b = c.b};
    const auto message = VC::virusCParamMessage(&parm, c.value, c.part);
    ASSERT_TRUE(message);
    EXPECT_EQ(message->second, 10);
    EXPECT_EQ(hexString(joinedBytes(message->first.call({}, &editor))), c.expected);
  }
  const Parm beyond{.path = p("x"), .b = 512}, noByte{.path = p("y")};
  // The pages cover bytes 0 to 511. A byte beyond them, a parameter without a byte and a null
  // pointer all give no message.
  EXPECT_FALSE(VC::virusCParamMessage(&beyond, 1, 0x40));
  EXPECT_FALSE(VC::virusCParamMessage(&noByte, 1, 0x40));
  EXPECT_FALSE(VC::virusCParamMessage(nullptr, 1, 0x40));

  // Through the transform: byte 17 is the first oscillator's shape, byte 200 modulation slot 3's source.
  const auto& single = VC::virusCEditBufferMidiTransform();
  voiceTruss().setValue(body, p("mod/2/src"), 5);
  EXPECT_EQ(sent(single, PatchChange::paramsChange(SynthPathInts{{p("mod/2/src"), 5}}), body, editor),
            (Sent{{"F0 00 20 33 01 03 71 40 48 05 F7", 10}}));
  EXPECT_EQ(sent(VC::virusCVoiceMidiTransform(3), PatchChange::paramsChange(SynthPathInts{{p("osc/0/shape"), 64}}), body, editor),
            (Sent{{"F0 00 20 33 01 03 70 03 11 40 F7", 10}}));

  voiceTruss().setName(body, "Bass");
  const Sent name = sent(single, PatchChange::nameChange({}, "Bass"), body, editor);
  ASSERT_EQ(name.size(), 10u);
  const std::string letters = "Bass      ";
  for (int k = 0; k < 10; ++k) {
    // Byte 240 is 128 + 112, hence page 71 and indices from 0x70 on. The name goes out as ten
    // messages even when it is shorter, with spaces for the rest, so that no letters of a longer
    // old name remain.
    const Bytes expected{
        0xF0, 0x00, 0x20, 0x33, 0x01, 0x03, 0x71, 0x40, static_cast<std::uint8_t>(0x70 + k), static_cast<std::uint8_t>(letters[k]), 0xF7};
    EXPECT_EQ(name[static_cast<std::size_t>(k)], (std::pair{hexString(expected), 10})) << k;
  }

  // From eight changed parameters on, the whole single goes instead.
  const char* paths[] = {"filter/0/cutoff", "filter/reson", "osc/0/shape", "osc/1/shape", "fm/amt", "eq/mid/q", "sub/level", "arp/mode"};
  // Two sets that differ by one parameter, to test both sides of the limit: seven changes go out
  // as seven messages, eight as one dump.
  SynthPathInts seven, eight;
  for (int k = 0; k < 8; ++k) {
    eight.set(p(paths[k]), 1);
    if (k < 7) seven.set(p(paths[k]), 1);
  }
  const Sent whole = sent(single, PatchChange::paramsChange(eight), body, editor);
  ASSERT_EQ(whole.size(), 1u);
  // The dump is made from the body and not from the list of changes, so the caller has to have
  // written the edits into the body first.
  EXPECT_EQ(whole[0].first, hexString(joinedBytes(VC::virusCVoiceToMidi().call(body, &editor))));
  // Nine bytes in hex take 9 * 3 - 1 = 26 characters, up to and including the slot byte.
  EXPECT_EQ(whole[0].first.substr(0, 26), "F0 00 20 33 01 03 10 00 40");
  EXPECT_EQ(whole[0].second, 10);
  EXPECT_EQ(sent(single, PatchChange::paramsChange(seven), body, editor).size(), 7u);
  const Sent part3 = sent(VC::virusCVoiceMidiTransform(3), PatchChange::paramsChange(eight), body, editor);
  ASSERT_EQ(part3.size(), 1u);
  EXPECT_EQ(part3[0].first.substr(0, 26), "F0 00 20 33 01 03 10 00 03");
}

TEST(VirusCVoice, RandomSingleChangesOnlyTheSound) {
  std::mt19937 gen(180);
  // The source holds a reference to gen, so gen must be declared before it and outlive it. The
  // replacement lasts until the end of the test and makes the 20 rounds repeatable.
  ScopedRandomSource source([&gen](std::uint32_t bound) { return static_cast<std::uint32_t>(gen() % bound); });
  const auto byPath = VC::virusCVoiceParms().parms();
  const auto& listed = VC::virusCRandomPaths();
  ASSERT_EQ(listed.size(), 131u);
  for (const auto& path : listed) EXPECT_TRUE(byPath.contains(path)) << path.stringPath();

  const Bytes init = voiceTruss().core.initBodyData;
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    const SynthPathInts values = voiceTruss().randomize();
    int count = 0;
    for (const auto& [path, parm] : byPath) {
      const auto v = values[path];
      const bool isListed = std::find(listed.begin(), listed.end(), path) != listed.end();
      // Works in both directions: a listed path must get a value, and an unlisted one must get
      // none.
      EXPECT_EQ(v.has_value(), isListed) << path.stringPath();
      if (!v) continue;
      ++count;
      // A span of options can have gaps, so the value must be one of its keys; for the others the
      // bounds of the range are enough.
      if (parm.span.isOptions()) {
        EXPECT_TRUE(parm.span.options().contains(*v)) << path.stringPath();
      } else {
        EXPECT_GE(*v, parm.span.range().lo) << path.stringPath();
        EXPECT_LE(*v, parm.span.range().hi) << path.stringPath();
      }
    }
    // The paths of byPath are unique, so reaching 131 also shows that the list names no path
    // twice.
    EXPECT_EQ(count, 131);

    Bytes body = init;
    for (const auto& [path, parm] : byPath) {
      if (const auto v = values[path]) voiceTruss().setValue(body, path, *v);
    }
    // Writes the random values into a fresh copy of the init body and checks that the name and the
    // unlisted parameters still hold their init values. This would also catch a listed parameter
    // whose bits overlap one of them.
    EXPECT_EQ(voiceTruss().getName(body), voiceTruss().getName(init));
    for (const char* kept : {"porta", "pan", "osc/0/semitone", "osc/0/keyTrk", "volume", "arp/mode", "mod/0/src"})
      EXPECT_EQ(voiceTruss().getValue(body, p(kept)), voiceTruss().getValue(init, p(kept))) << kept;
  }
}

}  // namespace VirusCVoiceTests
