#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "Fixtures/FakeEditor.h"
#include "Omberly/TG77/TG77Voice.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Midi/SysexParser.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/SysexBodyData.h"

// Names of this file stay its own where test files are compiled together.
namespace TG77VoiceBankTests {

using namespace zv;
using namespace zv::sp;
using namespace Omberly::TG77;
using zv::testing::FakeEditor;
using zv::testing::FakePatch;

namespace {

const SingleBankTruss& bank() { return *voiceBankTruss(); }

/// A voice of the mode whose data tell it from its neighbours.
Bytes voiceOf(int mode, int seed) {
  Bytes body(voiceBodyCount, 0);
  body[0] = static_cast<std::uint8_t>(mode);
  for (int k = 1; k < voiceDataSizes[static_cast<std::size_t>(mode)]; ++k) body[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>((k + seed * 13) & 0x7F);
  // Named, so that reading a bank has no nameless voice to name.
  voicePatchTruss()->setName(body, "Voice " + std::to_string(seed));
  return body;
}

}  // namespace

TEST(TG77VoiceBank, Messages) {
  EXPECT_EQ(bank().displayId(), "Voice.bank");
  BankBody small;
  for (int k = 0; k < 64; ++k) small.push_back(voiceOf(5, k));
  const Bytes file = bank().fileData(small);
  ASSERT_EQ(file.size(), 14144u);
  const auto messages = SysexParser::midiMessages(file);
  ASSERT_EQ(messages.size(), 64u);
  for (std::size_t k = 0; k < messages.size(); ++k) {
    const Bytes m = messages[k].bytes();
    ASSERT_EQ(m.size(), 221u);
    EXPECT_EQ(m[30], 0x00);
    EXPECT_EQ(m[31], k);
  }
  EXPECT_TRUE(bank().isValidFileData(file));
  EXPECT_EQ(bank().bodyData(file), small);

  BankBody mixed;
  for (int k = 0; k < 64; ++k) mixed.push_back(voiceOf(k == 3 ? 2 : 0, k));
  const Bytes mixedFile = bank().fileData(mixed);
  EXPECT_EQ(mixedFile.size(), 30922u);
  EXPECT_TRUE(bank().isValidFileData(mixedFile));
  EXPECT_EQ(bank().bodyData(mixedFile), mixed);

  // One voice, or one dump too many, is no bank.
  const Bytes single = voicePatchTruss()->fileData(voiceOf(0, 1));
  EXPECT_FALSE(bank().isValidFileData(single));
  EXPECT_FALSE(bank().isValidSize(static_cast<int>(single.size())));
  Bytes extra = mixedFile;
  extra.insert(extra.end(), single.begin(), single.end());
  EXPECT_FALSE(bank().isValidFileData(extra));
  // A dump of a length no mode has spoils the bank.
  Bytes odd = file;
  odd.insert(odd.begin() + 40, 0x00);
  EXPECT_FALSE(bank().isValidFileData(odd));
  EXPECT_TRUE(bank().isValidSize(14144));
  EXPECT_FALSE(bank().isValidSize(14143));
}

TEST(TG77VoiceBank, ReadingSlots) {
  BankBody voices;
  for (int k = 0; k < 64; ++k) voices.push_back(voiceOf(0, k));
  auto messages = SysexParser::midiMessages(bank().fileData(voices));
  // An edit-buffer dump among the slots stays at the place it arrived at.
  Bytes edit = voicePatchTruss()->fileData(voiceOf(6, 99));
  ASSERT_EQ(edit[30], 0x7F);
  ASSERT_EQ(edit[31], 0x30);
  messages[5] = MidiMessage::sysex(edit);
  const BankBody read = bank().fromMidiFn.call(messages);
  ASSERT_EQ(read.size(), 64u);
  EXPECT_EQ(read[5], voiceOf(6, 99));
  EXPECT_EQ(read[48], voices[48]);

  // A slot without a dump gets the initial voice; the later of two dumps for a slot wins.
  MidiMessages some(messages.begin(), messages.begin() + 3);
  Bytes again = SysexParser::midiMessages(bank().fileData(BankBody(64, voiceOf(5, 7))))[1].bytes();
  some.push_back(MidiMessage::sysex(again));
  const BankBody partial = bank().fromMidiFn.call(some);
  ASSERT_EQ(partial.size(), 64u);
  EXPECT_EQ(partial[0], voices[0]);
  EXPECT_EQ(partial[1], voiceOf(5, 7));
  EXPECT_EQ(partial[10], voicePatchTruss()->core.initBodyData);
}

TEST(TG77VoiceBank, ChangedSlotAndNames) {
  FakeEditor editor;
  editor.setPatch({global}, SynthPathInts{{{deviceId}, 1}});
  BankBody voices(64, voiceOf(0, 2));
  voices[10] = voiceOf(7, 3);
  const auto command = midiCommand(voiceBankMidiTransform(), BankChange::patchChange({{10, std::make_shared<FakePatch>()}}),
                                   bank().sysexBodyData(voices), editor);
  ASSERT_TRUE(command);
  const auto& messages = std::get<RxMidi::Command::SendMulti>(command->kind).messages;
  ASSERT_EQ(messages.size(), 1u);
  const Bytes m = messages[0].first.bytes();
  ASSERT_EQ(m.size(), 584u);
  EXPECT_EQ(m[2], 0x00);
  EXPECT_EQ(m[30], 0x00);
  EXPECT_EQ(m[31], 0x0A);
  EXPECT_DOUBLE_EQ(messages[0].second, 0.1);

  ASSERT_EQ(voiceNumberNames().size(), 64u);
  EXPECT_EQ(voiceNumberNames().front(), "1");
  EXPECT_EQ(voiceNumberNames().back(), "64");
  EXPECT_EQ(preset1VoiceNames.front(), "A1. SP|Cosmo");
  EXPECT_EQ(preset1VoiceNames.back(), "D16. BA.FMFrtls");
  EXPECT_EQ(preset2VoiceNames.back(), "D16. DR Group2");
}

}  // namespace TG77VoiceBankTests
