/*
 * Checks a voice of nine blocks and a bank of 128 such voices against fixed sizes, addresses and
 * stored resources. Bodies, either the initial ones or ones filled from seeds, are written to
 * sysex bytes, split into messages and parsed back, and the result must equal the start. The last
 * test follows single edits from a changed parameter to the bytes sent. Expected addresses are the
 * start of the voice or bank slot plus the block's offset, so a change to the block map shows up
 * in several tests.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "Fixtures/FakeEditor.h"
#include "Fixtures/VelkorPrinters.h"
#include "Fixtures/VelkorWerkFixtures.h"
#include "Velkor/Rsrc.h"
#include "Velkor/XV/XV.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Midi/SysexParser.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/SynthPathTree.h"

// Names of this file stay its own where test files are compiled together.
namespace XVVoiceTests {

using namespace zv;
using namespace Velkor::XV;
using zv::testing::FakeEditor;
using zv::testing::velkorSeededBytes;

namespace {

SynthPath at(const char* text) { return SynthPath::parsePath(text); }

/// Seeded 7-bit blocks for every part of a voice, named in its common block.
MultiBody seededVoice(std::uint32_t seed, const std::string& name) {
  const auto& werk = *xv5080VoiceWerk();
  MultiBody body;
  // The seed goes up once per block, so one voice uses nine consecutive seeds starting at the
  // given one. Callers that want unrelated voices must space their seeds by at least nine.
  for (const auto& entry : werk.map()) body[entry.path] = velkorSeededBytes(static_cast<std::size_t>(entry.werk.size().intValue()), seed++);
  // The name goes in after the fill, because filling the common block later would overwrite it.
  werk.dict().at({sp::common}).werk.truss()->setName(body[{sp::common}], {}, name);
  return body;
}

// Throws when the resource is absent, so a missing file can't pass as an empty body.
Bytes resource(const char* name) {
  const auto bytes = Velkor::Rsrc::find(name, "syx");
  if (!bytes) throw std::runtime_error(std::string("no resource ") + name);
  return Bytes(bytes->begin(), bytes->end());
}

/// The messages of a send command.
std::vector<Bytes> sentRows(const std::optional<RxMidi::Command>& command) {
  // No command gives an empty list, which a caller's size check then reports. A command of another
  // kind throws instead, so the two cases stay apart.
  if (!command) return {};
  const auto* multi = std::get_if<RxMidi::Command::SendMulti>(&command->kind);
  if (!multi) throw std::runtime_error("not a timed message list");
  std::vector<Bytes> out;
  // Only the bytes are kept; the pause that goes with each message is dropped.
  for (const auto& [message, pause] : multi->messages) out.push_back(message.bytes());
  return out;
}

}  // namespace

TEST(XVVoice, NineBlocksInMapOrder) {
  const auto& werk = *xv5080VoiceWerk();
  struct Entry {
    SynthPath path;
    std::int64_t address;
    int size;
  };
  const Entry expected[] = {
      {{sp::common}, 0x0000, 79}, {{sp::fx}, 0x0200, 145},          {{sp::chorus}, 0x0400, 52},
      {{sp::reverb}, 0x0600, 83}, {{sp::mix}, 0x1000, 41},          {{sp::tone, sp::i(0)}, 0x2000, 137},
      {{sp::tone, sp::i(1)}, 0x2200, 137}, {{sp::tone, sp::i(2)}, 0x2400, 137}, {{sp::tone, sp::i(3)}, 0x2600, 137},
  };
  // Stops the test on a different count, since the loop indexes the map by the positions of the
  // expected table.
  ASSERT_EQ(werk.map().size(), std::size(expected));
  for (std::size_t k = 0; k < std::size(expected); ++k) {
    EXPECT_EQ(werk.map()[k].path, expected[k].path) << k;
    // Block addresses are offsets within the voice. The start checked below is added to them on
    // writing, so tone 3 goes out at 1F 00 26 00.
    EXPECT_EQ(werk.map()[k].address, VelkorAddress(expected[k].address)) << k;
    EXPECT_EQ(werk.map()[k].werk.size().intValue(), expected[k].size) << k;
  }
  EXPECT_EQ(werk.start(), VelkorAddress(0x1F000000));
  EXPECT_EQ(werk.truss()->allParmKeys().size(), 694u);
}

TEST(XVVoice, WritesNineMessagesAndParsesBack) {
  const auto& truss = *xv5080VoiceWerk()->truss();
  for (const MultiBody& body : {truss.core.initBodyData, seededVoice(21, "Round Trip")}) {
    const Bytes file = truss.fileData(body);
    // The nine blocks hold 948 bytes and each message adds 12 bytes of framing: 948 + 9 * 12 =
    // 1056.
    ASSERT_EQ(file.size(), 1056u);
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 10), (Bytes{0xF0, 0x41, 0x10, 0x00, 0x10, 0x12, 0x1F, 0x00, 0x00, 0x00}));
    const auto messages = SysexParser::midiMessages(file);
    ASSERT_EQ(messages.size(), 9u);
    const Bytes tone3 = messages[8].bytes();
    EXPECT_EQ(sysexWerk().address(tone3), VelkorAddress(0x1F002600));
    // The 12 are six header bytes, four address bytes, the checksum and the closing F7.
    EXPECT_EQ(tone3.size(), 137u + 12);
    EXPECT_EQ(truss.bodyData(file), body);
  }
}

TEST(XVVoice, InitialFilesParseAndWriteBackTheSame) {
  const auto& voiceTruss = *xv5080VoiceWerk()->truss();
  const Bytes voiceData = resource("xv5050-voice");
  ASSERT_EQ(voiceData.size(), 1056u);
  const MultiBody voice = voiceTruss.bodyData(voiceData);
  EXPECT_EQ(voiceTruss.fileData(voice), voiceData);
  EXPECT_EQ(voiceTruss.core.initBodyData, voice);
  EXPECT_EQ(voiceTruss.getName(voice, {}), "INIT VOICE");
  // Every value inside its span, the effect slots at their neutral point.
  for (const auto& [path, p] : xv5080VoiceWerk()->dict()) {
    const auto& block = *p.werk.truss();
    for (const auto& [parmPath, parm] : block.parms) {
      // A value that can't be read becomes -1, which fails the check below for spans that start at
      // zero or above.
      const int v = block.getValue(voice.at(path), parmPath).value_or(-1);
      const IntRange range = parm.span.range();
      EXPECT_TRUE(v >= range.lo && v <= range.hi) << (path + parmPath).stringPath() << " = " << v;
      // Options may leave gaps between the lowest and highest value, so being in range isn't
      // enough for them.
      if (parm.span.isOptions()) {
        EXPECT_TRUE(parm.span.options().contains(v)) << (path + parmPath).stringPath();
      }
      if (!parmPath.empty() && parmPath[0] == sp::param) {
        EXPECT_EQ(v, 32768) << (path + parmPath).stringPath();
      }
    }
  }

  const auto& bankTruss = *xv5080VoiceBankWerk()->truss();
  const Bytes bankData = resource("xv5050-voice-bank");
  // 128 voices of 1056 bytes each.
  ASSERT_EQ(bankData.size(), 135168u);
  const MultiBankBody bank = bankTruss.bodyData(bankData);
  ASSERT_EQ(bank.size(), 128u);
  EXPECT_EQ(bank.front(), voice);
  EXPECT_EQ(bank.back(), voice);
  EXPECT_EQ(bankTruss.fileData(bank), bankData);
  EXPECT_EQ(bankTruss.core.initBodyData, bank);
}

TEST(XVVoiceBank, HundredTwentyEightVoices) {
  const auto& bank = *xv5080VoiceBankWerk();
  const auto& truss = *bank.truss();
  EXPECT_EQ(bank.start(), VelkorAddress(0x30000000));
  MultiBankBody voices;
  // A step of 11 exceeds the nine seeds a voice uses, so no two voices share a seed and a voice
  // parsed into the wrong slot is noticed.
  for (std::uint32_t n = 0; n < 128; ++n) voices.push_back(seededVoice(500 + 11 * n, "Voice " + std::to_string(n)));
  const Bytes file = truss.fileData(voices);
  ASSERT_EQ(file.size(), 135168u);
  const auto messages = SysexParser::midiMessages(file);
  ASSERT_EQ(messages.size(), 128u * 9);
  // Nine messages per voice put the last voice at index 127 * 9. Its slot number, 127 = 7F, is the
  // second address byte; five messages on comes its first tone, at offset 20 00.
  EXPECT_EQ(sysexWerk().address(messages[127 * 9].bytes()), VelkorAddress(0x307F0000));
  EXPECT_EQ(sysexWerk().address(messages[127 * 9 + 5].bytes()), VelkorAddress(0x307F2000));
  EXPECT_EQ(truss.bodyData(file), voices);

  // A voice sent to slot 5 alone: its tone-mix message at 30 05 10 00 lands in slot 5.
  MultiBody voice = seededVoice(77, "Slot Five");
  const Bytes mix = velkorSeededBytes(41, 78);
  // Known mix bytes are kept aside so that the neighbouring slots can be compared with them below.
  voice[{sp::mix}] = mix;
  const MidiMessages slotMessages = bank.patchWerk().anySysexData(SysexBodyData::multi(voice), 0x10, VelkorAddress(0x30050000));
  ASSERT_EQ(slotMessages.size(), 9u);
  EXPECT_EQ(sysexWerk().address(slotMessages[4].bytes()), VelkorAddress(0x30051000));
  // Nine messages still give a full bank of 128, with slot 5 chosen by the addresses alone.
  const MultiBankBody parsed = VelkorMultiBankTrussWerk::defaultParseBodyData(slotMessages, bank.iso(), bank.patchWerk(), 128);
  ASSERT_EQ(parsed.size(), 128u);
  EXPECT_EQ(parsed[5], voice);
  EXPECT_NE(parsed[4].at({sp::mix}), mix);
  EXPECT_NE(parsed[6].at({sp::mix}), mix);
}

TEST(XVVoice, TheRoadOfAnEdit) {
  const auto editor = sysexWerk().editorWerk("XV test", std::nullopt, {{{sp::voice}, VelkorAddress(0x1F000000), xv5080VoiceWerk()}});
  const auto outs = editor.midiOuts();
  ASSERT_EQ(outs.size(), 1u);
  FakeEditor fake;
  const auto& werk = *xv5080VoiceWerk();
  MultiBody body = werk.truss()->core.initBodyData;
  // Sets the value in the body first and then describes the same change by its full path, so body
  // and change agree. The body is shared by the calls, so earlier edits stay in it.
  const auto send = [&](const SynthPath& sub, const char* path, int value) {
    werk.dict().at(sub).werk.truss()->setValue(body[sub], at(path), value);
    SynthPathInts change;
    change.set(sub + at(path), value);
    return sentRows(midiCommand(outs[0].second, PatchChange::paramsChange(change), SysexBodyData::multi(body), *werk.truss(), fake));
  };
  // Voice start, tone offset 24 00 and parameter offset 67 add up to 1F 00 24 67. The checksum
  // covers address and value: 1F + 24 + 67 + 40 is 234 in decimal, 234 mod 128 is 106, and 128 -
  // 106 = 22, or 16 in hex.
  EXPECT_EQ(send({sp::tone, sp::i(2)}, "amp/env/time/1", 0x40),
            (std::vector<Bytes>{{0xF0, 0x41, 0x10, 0x00, 0x10, 0x12, 0x1F, 0x00, 0x24, 0x67, 0x40, 0x16, 0xF7}}));
  // A wide value goes out whole, all its nibbles in one message.
  const auto wave = send({sp::tone, sp::i(0)}, "wave/number/0", 1083);
  ASSERT_EQ(wave.size(), 1u);
  // The slice drops the six header bytes, the checksum and F7, leaving address and data. 1083 is
  // 43B in hex, sent high nibble first as 00 04 03 0B.
  EXPECT_EQ(Bytes(wave[0].begin() + 6, wave[0].end() - 2), (Bytes{0x1F, 0x00, 0x20, 0x2C, 0x00, 0x04, 0x03, 0x0B}));
  const auto tempo = send({sp::common}, "tempo", 250);
  ASSERT_EQ(tempo.size(), 1u);
  // 250 is FA in hex and takes two nibbles, 0F 0A.
  EXPECT_EQ(Bytes(tempo[0].begin() + 6, tempo[0].end() - 2), (Bytes{0x1F, 0x00, 0x00, 0x1F, 0x0F, 0x0A}));
}

}  // namespace XVVoiceTests
