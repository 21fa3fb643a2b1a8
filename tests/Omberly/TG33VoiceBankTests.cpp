/*
 * Checks the voice bank of the TG33 as one long message of 64 voices in 16 chunks of four, each
 * chunk with its own length and checksum. Seeded voices are written out, compared by position,
 * then read back whole or cut short. voiceAt turns a voice's index into its position and so
 * carries the chunk layout for the tests. The last test sends edits through the bank's MIDI
 * transform.
 */
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "Fixtures/FakeEditor.h"
#include "Fixtures/SevenBit.h"
#include "Omberly/TG33/TG33.h"
#include "Omberly/TG33/TG33Midi.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

// Names of this file stay its own where test files are compiled together.
namespace TG33VoiceBankTests {

using namespace zv;
using namespace zv::sp;
using namespace Omberly::TG33;
using zv::testing::FakeEditor;
using zv::testing::FakePatch;

namespace {

const SinglePatchTruss& voice() { return *Voice::patchTruss(); }
const SingleBankTruss& bank() { return *Voice::bankTruss(); }

Bytes slice(const Bytes& b, std::size_t at, std::size_t n) {
  return Bytes(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at + n));
}

BankBody someVoices() {
  std::mt19937 gen(64);
  BankBody out(64, Bytes(587));
  for (auto& v : out) {
    for (auto& b : v) b = static_cast<std::uint8_t>(gen() & 0x7F);
  }
  return out;
}

/// Where voice k begins in a bank message.
std::size_t voiceAt(std::size_t k) { return 16 + 2351 * (k / 4) + 587 * (k % 4); }

}  // namespace

TEST(TG33VoiceBank, Message) {
  EXPECT_EQ(bank().patchCount(), 64);
  EXPECT_EQ(bank().fileDataCount(), 37631);
  const BankBody voices = someVoices();
  const Bytes file = bank().fileData(voices);
  ASSERT_EQ(file.size(), 37631u);
  // The first chunk's length, 0x12 0x36, is 18 * 128 + 54 = 2358: ten bytes of text and type and
  // four voices of 587.
  EXPECT_EQ(slice(file, 0, 16),
            (Bytes{0xF0, 0x43, 0x00, 0x7E, 0x12, 0x36, 0x4C, 0x4D, 0x20, 0x20, 0x30, 0x30, 0x31, 0x32, 0x56, 0x43}));
  EXPECT_EQ(file[2364], ombChecksum(slice(file, 6, 2358)));
  for (std::size_t k = 1; k < 16; ++k) {
    SCOPED_TRACE(k);
    // Later chunks have no text, so their length is 0x12 0x2C = 2348, just the voices. With two
    // length bytes and a checksum each takes 2351 bytes, which is the step here.
    const std::size_t at = 2365 + 2351 * (k - 1);
    EXPECT_EQ(slice(file, at, 2), (Bytes{0x12, 0x2C}));
    EXPECT_EQ(file[at + 2350], ombChecksum(slice(file, at + 2, 2348)));
  }
  // Voice 4 opens the second chunk: 16 + 2351 = 2367, just after the two length bytes at 2365.
  // Voice 63 is the fourth of the last: 16 + 15 * 2351 + 3 * 587 = 37042.
  EXPECT_EQ(voiceAt(4), 2367u);
  EXPECT_EQ(voiceAt(63), 37042u);
  for (std::size_t k = 0; k < 64; ++k) EXPECT_EQ(slice(file, voiceAt(k), 587), voices[k]) << k;
  EXPECT_EQ(file[37630], 0xF7);
  EXPECT_TRUE(zv::testing::sevenBitInside(file));

  const Bytes zeros = bank().fileData(BankBody(64, Bytes(587, 0)));
  EXPECT_EQ(zeros[2364], 0x4B);
  // A chunk of zeros sums to 0, and its checksum is 0 rather than 0x80, which would not fit in
  // seven bits.
  for (std::size_t k = 1; k < 16; ++k) EXPECT_EQ(zeros[2365 + 2351 * (k - 1) + 2350], 0x00) << k;

  FakeEditor editor;
  editor.channel = 9;
  EXPECT_EQ(Voice::bankSysexData().call(voices, &editor).at(0).bytes()[2], 0x09);
}

TEST(TG33VoiceBank, Parsing) {
  const BankBody voices = someVoices();
  const Bytes file = bank().fileData(voices);
  EXPECT_EQ(bank().bodyData(file), voices);
  EXPECT_EQ(Voice::bankFromMidi().call({MidiMessage::sysex(file)}).size(), 64u);

  // A chunk that has begun gives its four voices, zeros where the data ends.
  const auto first = Voice::bankFromMidi().call({MidiMessage::sysex(slice(file, 0, 2365))});
  ASSERT_EQ(first.size(), 4u);
  EXPECT_EQ(first[3], voices[3]);
  const auto cut = Voice::bankFromMidi().call({MidiMessage::sysex(slice(file, 0, 3000))});
  ASSERT_EQ(cut.size(), 8u);
  // Voice 5 starts at 2367 + 587 = 2954, so a cut at 3000 leaves 46 of its bytes and 587 - 46 =
  // 541 zeros.
  EXPECT_EQ(slice(cut[5], 0, 46), slice(voices[5], 0, 46));
  EXPECT_EQ(slice(cut[5], 46, 541), Bytes(541, 0));
  EXPECT_TRUE(Voice::bankFromMidi().call({MidiMessage::sysex(slice(file, 0, 14))}).empty());
  EXPECT_TRUE(Voice::bankFromMidi().call({}).empty());

  // Without data the bank holds the initial voice in every slot.
  const BankBody empty = bank().fromMidiFn.call({});
  ASSERT_EQ(empty.size(), 64u);
  for (const auto& v : empty) EXPECT_EQ(v, voice().core.initBodyData);
  // The initial bank file holds 64 initial voices.
  ASSERT_EQ(bank().core.initBodyData.size(), 64u);
  for (const auto& v : bank().core.initBodyData) EXPECT_EQ(v, voice().core.initBodyData);
}

// A bank read from short data holds fewer voices; what it lacks goes out as initial voices.
TEST(TG33VoiceBank, ShortBanksAreCompleted) {
  const BankBody voices = someVoices();
  const BankBody few(voices.begin(), voices.begin() + 5);
  const Bytes file = Voice::bankSysexData().call(few, nullptr).at(0).bytes();
  ASSERT_EQ(file.size(), 37631u);
  EXPECT_EQ(slice(file, voiceAt(4), 587), voices[4]);
  for (std::size_t k = 5; k < 64; ++k) EXPECT_EQ(slice(file, voiceAt(k), 587), voice().core.initBodyData) << k;
  EXPECT_EQ(bank().fileData(few), file);
}

TEST(TG33VoiceBank, EditsSendTheWholeBank) {
  FakeEditor editor;
  editor.channel = 2;
  const auto body = bank().sysexBodyData(bank().core.initBodyData);
  // Even a swap of two slots is sent as one full bank, on the editor's channel.
  for (const auto& change : {BankChange::patchChange({{3, std::make_shared<FakePatch>()}}), BankChange::patchSwap(0, 1), BankChange::push()}) {
    const auto command = midiCommand(Voice::bankMidiTransform(), change, body, editor);
    ASSERT_TRUE(command);
    const auto& messages = std::get<RxMidi::Command::SendMulti>(command->kind).messages;
    ASSERT_EQ(messages.size(), 1u);
    const Bytes m = messages[0].first.bytes();
    EXPECT_EQ(m.size(), 37631u);
    EXPECT_EQ(m[2], 0x02);
    EXPECT_DOUBLE_EQ(messages[0].second, 0.01);
  }
}

}  // namespace TG33VoiceBankTests
