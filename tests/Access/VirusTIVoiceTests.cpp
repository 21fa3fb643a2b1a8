// The Virus TI voice: its parameters over the Virus C's, the two-page dump, the arpeggiator
// mode's two bytes, what an edit sends, and the bank of 128.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Access/Rsrc.h"
#include "Access/VirusTI/VirusTI.h"
#include "Fixtures/FakeEditor.h"
#include "Fixtures/ParmText.h"
#include "Fixtures/SeededRandom.h"
#include "Fixtures/SentMessages.h"
#include "VirusTestData.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Midi/SysexParser.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/Random.h"

// Names of this file stay its own where test files are compiled together.
namespace VirusTIVoiceTests {

using namespace zv;
using namespace zv::sp;
namespace TI = Access::VirusTI;
using zv::testing::FakeEditor;
using zv::testing::shown;

namespace {

// Returns a reference into the object behind the library's own handle, so each test reads the same
// voice description and none may change it.
const SinglePatchTruss& voiceTruss() { return *TI::voicePatchTruss(); }

SynthPath p(std::string_view text) { return SynthPath::parsePath(text); }

// The lookup gives a null pointer for an unknown path. Throwing with the path in the message makes
// a mistyped table row fail by name instead of crashing on a null dereference.
const Parm& parmAt(std::string_view path) {
  const Parm* parm = voiceTruss().parm(p(path));
  if (!parm) throw std::runtime_error("no parameter " + std::string(path));
  return *parm;
}

// The same seed must give the same body, since tests build a voice once and compare against it
// later. Values stay within seven bits, as sysex data bytes must.
Bytes seededVoice(std::uint32_t seed) { return VirusTestData::seededSevenBit(TI::voiceBodyCount, seed); }

Bytes resource(std::string_view name) { return VirusTestData::syxResource(name); }

// Runs a change through the voice transform and renders each message as hex followed by its pause,
// such as "F0 ... F7 +10". Order is kept, so comparing the vectors checks count, sequence, bytes
// and pauses together.
std::vector<std::string> sentHex(const PatchChange& change, const Bytes& body, const FakeEditor& editor) {
  std::vector<std::string> out;
  for (const auto& [bytes, pause] : zv::testing::sentMessages(TI::voiceTransform(), change, body, voiceTruss(), editor))
    out.push_back(hexString(bytes) + " +" + std::to_string(pause));
  return out;
}

}  // namespace

TEST(VirusTIVoiceParms, BuiltOnTheVirusCList) {
  // Both sizes are pinned, so adding or dropping a parameter means updating these numbers as well.
  EXPECT_EQ(TI::voiceParms().size(), 447u);
  EXPECT_EQ(voiceTruss().parms.size(), 364u);
  struct Case {
    std::string_view path;
    int b;
    int value;
    std::string text;
  };
  // Each row gives a path, its byte in the 512-byte body, a stored value and the text shown for
  // it. Stored and shown numbers often differ: unison/mode 2 shows "3", and filter/env/pitch 32
  // has 64 taken off, giving -32 of 64, or "-50%".
  const Case cases[] = {
      {"arp/mode", 143, 7, "Arp>Matrix"},
      {"unison/mode", 504, 2, "3"},
      {"unison/mode", 504, 7, "8"},
      {"delay/mode", 112, 1, "Simple"},
      {"delay/mode", 112, 22, "Pattern 5+5"},
      {"delay/mode", 112, 0, "<none>"},
      {"reverb/mode", 257, 1, "Reverb"},
      {"reverb/mode", 257, 3, "Feedback 2"},
      {"arp/0/length", 384, 5, "5"},
      {"arp/31/on", 479, 1, "1"},
      {"arp/pattern/length", 383, 0, "1"},
      {"arp/pattern/length", 383, 31, "32"},
      {"knob/2/dest", 284, 127, "Freq Shift Mix"},
      {"mod/2/dest/2", 205, 127, "Dist Mix"},
      {"mod/3/dest/2", 354, 73, "-reserved (73)-"},
      {"filter/env/pitch", 29, 32, "-50%"},
      {"fm/amt", 27, 64, "50%"},
      {"mod/0/src", 192, 39, "Env 4"},
      {"filter/keyTrk/start", 161, 60, "C4"},
      {"loop", 510, 16, "16"},
      {"osc/0/int", 300, 9, "9"},
      {"input/select", 509, 2, "Right"},
      {"porta", 5, 0, "Off"},
      {"eq/mid/freq", 221, 127, "24000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " " + std::to_string(c.value));
    const Parm& parm = parmAt(c.path);
    EXPECT_EQ(parm.b, c.b);
    EXPECT_EQ(shown(parm.span, c.value), c.text);
  }
  EXPECT_EQ(parmAt("arp/mode").span.options().size(), 8u);
  // Zero lies outside this range, so an all-zero body is not a voice with every value in its span.
  EXPECT_EQ(parmAt("reverb/mode").span.range().lo, 1);
  EXPECT_EQ(parmAt("reverb/mode").span.range().hi, 3);
  EXPECT_EQ(parmAt("unison/mode").span.range().hi, 7);
  EXPECT_EQ(parmAt("filter/env/pitch").span.dispOff(), -64);

  // The moved parameters leave their Virus C bytes empty; the arpeggiator steps fill 384-479.
  std::set<int> bytes;
  for (const auto& [path, parm] : voiceTruss().parms) {
    // An assertion that stops the test, because the lines below dereference the optional byte.
    ASSERT_TRUE(parm.b) << path.stringPath();
    // insert reports false for a byte already taken, which would mean two parameters overwriting
    // each other.
    EXPECT_TRUE(bytes.insert(*parm.b).second) << path.stringPath();
    EXPECT_LT(*parm.b, 512) << path.stringPath();
  }
  // Byte 129 must stay free of a parameter of its own: arp/mode falls back to it when read and
  // clears it when written.
  for (int b : {97, 98, 99, 100, 101, 102, 129}) EXPECT_FALSE(bytes.contains(b)) << b;
  for (int b = 384; b < 480; ++b) EXPECT_TRUE(bytes.contains(b)) << b;
}

TEST(VirusTIVoice, DumpsReadAndWriteBack) {
  // The size is exact: 9 header bytes, 256 of page A, a checksum, 256 of page B, a second checksum
  // and the closing F7 make 524.
  EXPECT_TRUE(voiceTruss().isValidSize(524));
  EXPECT_FALSE(voiceTruss().isValidSize(523));
  EXPECT_FALSE(voiceTruss().isValidSize(525));
  EXPECT_EQ(voiceTruss().displayId(), "Voice");

  const Bytes seeded = seededVoice(183);
  Bytes dump = voiceTruss().fileData(seeded);
  ASSERT_EQ(dump.size(), 524u);
  EXPECT_EQ(voiceTruss().bodyData(dump), seeded);
  // Checksums are not read: a damaged one still loads.
  dump[265] ^= 0x11;
  // The checksums sit at 9 + 256 = 265 and 266 + 256 = 522. Flipping bits with XOR is sure to
  // change them whatever they held, and these masks leave the top bit clear.
  dump[522] ^= 0x22;
  EXPECT_TRUE(voiceTruss().isValidFileData(dump));
  EXPECT_EQ(voiceTruss().bodyData(dump), seeded);
  // A short dump reads what it has (its closing F7 too), the rest as zeros.
  Bytes head(dump.begin(), dump.begin() + 100);
  head.push_back(0xF7);
  // The cut dump has 101 bytes. Less the 9-byte header, that leaves 92: 91 voice bytes and the F7,
  // which lands at body offset 91.
  Bytes expected(seeded.begin(), seeded.begin() + 91);
  expected.push_back(0xF7);
  expected.resize(512, 0);
  EXPECT_EQ(voiceTruss().bodyData(head), expected);

  // The checksums as the instrument sums them: checksum 1 over the device id, the command and
  // page A; checksum 2 goes on over checksum 1 and page B.
  struct Case {
    // Body offsets and the values to put there; all other bytes stay zero.
    std::vector<std::pair<std::size_t, std::uint8_t>> set;
    std::uint8_t checksum1, checksum2;
  };
  // Sums are kept to seven bits. For the empty body, 10 + 10 + 00 + 40 gives 60, then 60 + 60 =
  // C0, cut to 40. In the second row 60 + 05 = 65, then 65 + 65 + 07 = D1, cut to 51.
  const Case cases[] = {
      {{{256, 0x01}}, 0x60, 0x41},
      {{{0, 0x05}, {300, 0x07}}, 0x65, 0x51},
      {{}, 0x60, 0x40},
  };
  for (const auto& c : cases) {
    Bytes body(512, 0);
    for (const auto& [at, value] : c.set) body[at] = value;
    const Bytes message = voiceTruss().fileData(body);
    SCOPED_TRACE(hexString(Bytes(message.begin() + 9, message.begin() + 12)));
    ASSERT_EQ(message.size(), 524u);
    EXPECT_EQ(hexString(Bytes(message.begin(), message.begin() + 9)), "F0 00 20 33 01 10 10 00 40");
    // Page B sits one byte further on because checksum 1 lies between the pages: body offset 300
    // is message byte 310.
    for (const auto& [at, value] : c.set) EXPECT_EQ(message[at < 256 ? 9 + at : 10 + at], value) << at;
    EXPECT_EQ(hexString(Bytes{message[265]}), hexString(Bytes{c.checksum1}));
    EXPECT_EQ(hexString(Bytes{message[522]}), hexString(Bytes{c.checksum2}));
    EXPECT_EQ(message[523], 0xF7);
  }
}

// In vocoder mode the filter envelope's release is the band count, 0 to 31: a random vocoder
// voice keeps it there, and a voice with the vocoder off keeps a release over the whole range.
TEST(VirusTIVoice, ARandomVocoderVoiceHasABandCount) {
  // Must outlive the loop: the fixed seed makes the 400 draws, and so the counts below,
  // repeatable.
  ScopedRandomSource source(zv::testing::seeded(42));
  std::set<int> modes, bands;
  int highReleases = 0;
  for (int draw = 0; draw < 400; ++draw) {
    const auto values = TI::voicePatchTruss()->randomize();
    // A missing value becomes -1, which would add a stray entry to the modes, or fail the band
    // range check if the release is the one missing.
    const int chosen = values[SynthPath{vocoder, mode}].value_or(-1);
    const int stored = values[SynthPath{filter, env, release}].value_or(-1);
    modes.insert(chosen);
    if (chosen > 0) {
      ASSERT_TRUE(stored >= 0 && stored <= 31) << "mode " << chosen << " release " << stored;
      bands.insert(stored);
    } else if (stored > 31) {
      ++highReleases;
    }
  }
  EXPECT_EQ(modes.size(), TI::vocoderModes().size());
  // All 32 counts must turn up, so a limit set too low fails as well as one set too high.
  EXPECT_EQ(bands.size(), 32u);
  // Shows that the 0 to 31 limit is not applied when the vocoder is off.
  EXPECT_GT(highReleases, 20);
}

TEST(VirusTIVoice, ArpModeAndName) {
  struct Case {
    int at143, at129, reads;
  };
  // Byte 143 wins when it is not zero; otherwise byte 129 is read. So 0 and 3 read as 3, while 2
  // and 6 read as 2.
  for (const Case c : {Case{0, 3, 3}, Case{2, 6, 2}, Case{0, 0, 0}}) {
    Bytes body(512, 0);
    body[143] = static_cast<std::uint8_t>(c.at143);
    body[129] = static_cast<std::uint8_t>(c.at129);
    EXPECT_EQ(voiceTruss().getValue(body, p("arp/mode")), c.reads) << c.at143 << " " << c.at129;
  }
  Bytes body(512, 0);
  body[129] = 3;
  // Writing has to clear byte 129 too. If the 3 stayed there, a later change of the mode to 0
  // would read back as 3.
  voiceTruss().setValue(body, p("arp/mode"), 5);
  EXPECT_EQ(body[143], 5);
  EXPECT_EQ(body[129], 0);
  EXPECT_EQ(voiceTruss().getValue(body, p("arp/mode")), 5);

  voiceTruss().setName(body, "Lead");
  // The name fills ten bytes from 240, padded with spaces that getName trims off again.
  EXPECT_EQ(hexString(Bytes(body.begin() + 240, body.begin() + 250)), "4C 65 61 64 20 20 20 20 20 20");
  EXPECT_EQ(voiceTruss().getName(body), "Lead");
  // The accented letter is two bytes in UTF-8, both above seven bits, and it is dropped whole.
  voiceTruss().setName(body, "Caf\xC3\xA9");
  EXPECT_EQ(voiceTruss().getName(body), "Caf");
}

TEST(VirusTIVoice, EditsSendTheirPageOrTheWholeVoice) {
  FakeEditor editor;
  Bytes body = voiceTruss().core.initBodyData;
  struct Case {
    std::string_view path;
    int value;
    std::string expected;
  };
  // The byte after the device id picks a block of 128 body bytes: 70 from 0, 71 from 128, 6E from
  // 256, 6F from 384. The byte before the value is the offset within it, so unison/mode at 504
  // becomes 6F with 504 - 384 = 78 hex.
  const Case cases[] = {{"delay/send", 9, "F0 00 20 33 01 10 70 40 71 09 F7 +10"},
                        {"reverb/mode", 2, "F0 00 20 33 01 10 6E 40 01 02 F7 +10"},
                        {"unison/mode", 3, "F0 00 20 33 01 10 6F 40 78 03 F7 +10"},
                        {"arp/mode", 4, "F0 00 20 33 01 10 71 40 0F 04 F7 +10"}};
  for (const auto& c : cases) {
    voiceTruss().setValue(body, p(c.path), c.value);
    EXPECT_EQ(sentHex(PatchChange::paramsChange(SynthPathInts{{p(c.path), c.value}}), body, editor), (std::vector<std::string>{c.expected}))
        << c.path;
  }
  // A path the voice does not describe sends nothing.
  EXPECT_EQ(sentHex(PatchChange::paramsChange(SynthPathInts{{p("x"), 1}}), body, editor), std::vector<std::string>{});

  voiceTruss().setName(body, "Pad");
  const auto name = sentHex(PatchChange::nameChange({}, "Pad"), body, editor);
  // A name change sends each of the ten characters, padding included, from 240 - 128 = 70 hex up
  // to 79.
  ASSERT_EQ(name.size(), 10u);
  EXPECT_EQ(name[0], "F0 00 20 33 01 10 71 40 70 50 F7 +10");
  EXPECT_EQ(name[9], "F0 00 20 33 01 10 71 40 79 20 F7 +10");

  SynthPathInts eight;
  for (const char* path : {"delay/send", "reverb/mode", "unison/mode", "fm/amt", "loop", "arp/0/on", "osc/0/int", "porta"})
    eight.set(p(path), 1);
  // Eight changes at once go out as one full dump. The new values were not written to the body
  // here, so the expected dump shows that its contents come from the body and not from the change.
  const auto whole = sentHex(PatchChange::paramsChange(eight), body, editor);
  ASSERT_EQ(whole.size(), 1u);
  EXPECT_EQ(whole[0], hexString(voiceTruss().fileData(body)) + " +10");
}

TEST(VirusTIVoice, BankBySlot) {
  const auto& bank = *TI::voiceBankTruss();
  EXPECT_EQ(bank.displayId(), "Voice.bank");
  BankBody voices;
  // A different seed for each slot makes a voice that lands in the wrong place show up.
  for (int k = 0; k < TI::voiceBankCount; ++k) voices.push_back(seededVoice(static_cast<std::uint32_t>(k)));
  const Bytes file = bank.fileData(voices);
  ASSERT_EQ(file.size(), 67072u);
  EXPECT_TRUE(bank.isValidFileData(file));
  // Here the last two header bytes are 01 and the slot number, where a single voice has 00 40.
  EXPECT_EQ(hexString(Bytes(file.begin() + 5 * 524, file.begin() + 5 * 524 + 9)), "F0 00 20 33 01 10 10 01 05");
  MidiMessages messages = SysexParser::midiMessages(file);
  ASSERT_EQ(messages.size(), 128u);
  // Shuffled so that the bank can only be rebuilt from the slot number in each message, not from
  // arrival order.
  std::shuffle(messages.begin(), messages.end(), std::mt19937(183));
  EXPECT_EQ(bank.bodyData(joinedBytes(messages)), voices);

  // Slots that get nothing keep the initial voice; a voice without a name keeps its blank name.
  Bytes unnamed = seededVoice(7);
  std::fill(unnamed.begin() + 240, unnamed.begin() + 250, 0x20);
  // One message for slot 2 alone, yet the parsed bank still has 128 voices.
  const Bytes two = joinedBytes(TI::bankSlotSyx(1, 2).call(unnamed, nullptr));
  const BankBody parsed = bank.bodyData(two);
  ASSERT_EQ(parsed.size(), 128u);
  EXPECT_EQ(parsed[2], unnamed);
  EXPECT_EQ(parsed[0], voiceTruss().core.initBodyData);
  EXPECT_EQ(parsed[127], voiceTruss().core.initBodyData);
}

TEST(VirusTIVoice, ResourcesParse) {
  const Bytes voice = resource("virusti-voice");
  ASSERT_EQ(voice.size(), 524u);
  EXPECT_TRUE(voiceTruss().isValidFileData(voice));
  const Bytes init = voiceTruss().core.initBodyData;
  EXPECT_EQ(voiceTruss().bodyData(voice), init);
  // A byte-for-byte match, so the checksums stored in the resource must equal the computed ones
  // even though reading ignores them.
  EXPECT_EQ(voiceTruss().fileData(init), voice);
  EXPECT_EQ(voiceTruss().getName(init), "Init");
  EXPECT_EQ(voiceTruss().getValue(init, p("delay/mode")), 1);
  EXPECT_EQ(voiceTruss().getValue(init, p("reverb/mode")), 1);
  // Every value lies inside its span.
  for (const auto& [path, parm] : voiceTruss().parms) {
    const int v = *voiceTruss().getValue(init, path);
    // Option values need not be contiguous, so membership is tested instead of bounds.
    if (parm.span.isOptions()) {
      EXPECT_TRUE(parm.span.options().contains(v)) << path.stringPath();
    } else {
      EXPECT_GE(v, parm.span.range().lo) << path.stringPath();
      EXPECT_LE(v, parm.span.range().hi) << path.stringPath();
    }
  }

  const Bytes bankFile = resource("virusti-voice-bank");
  ASSERT_EQ(bankFile.size(), 67072u);
  const auto& bank = *TI::voiceBankTruss();
  const BankBody voices = bank.bodyData(bankFile);
  // Slots count from 0 and the names from 1.
  EXPECT_EQ(voiceTruss().getName(voices[0]), "Init 1");
  EXPECT_EQ(voiceTruss().getName(voices[127]), "Init 128");
  EXPECT_EQ(bank.fileData(voices), bankFile);
  EXPECT_EQ(voices, bank.core.initBodyData);
}

}  // namespace VirusTIVoiceTests
