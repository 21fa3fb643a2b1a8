#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "Fixtures/FakeEditor.h"
#include "Fixtures/SevenBit.h"
#include "Omberly/FB01/FB01.h"
#include "Omberly/FB01/FB01Midi.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

// Names of this file stay its own where test files are compiled together.
namespace FB01VoiceBankTests {

using namespace zv;
using namespace zv::sp;
using namespace Omberly::FB01;
using zv::testing::FakeEditor;

namespace {

const SinglePatchTruss& voice() { return *Voice::patchTruss(); }
const SingleBankTruss& bank() { return *Voice::bankTruss(); }

Bytes slice(const Bytes& b, std::size_t at, std::size_t n) {
  return Bytes(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at + n));
}

/// 48 different voices, every byte value possible.
BankBody someVoices() {
  std::mt19937 gen(48);
  BankBody out(48, Bytes(64));
  for (std::size_t k = 0; k < out.size(); ++k) {
    for (auto& b : out[k]) b = static_cast<std::uint8_t>(gen() & 0xFF);
    voice().setName(out[k], "Voice" + std::to_string(k));
  }
  return out;
}

Bytes nibbles(const Bytes& body) {
  Bytes out;
  for (auto b : body) {
    out.push_back(b & 0x0F);
    out.push_back(b >> 4);
  }
  return out;
}

}  // namespace

TEST(FB01VoiceBank, Message) {
  EXPECT_EQ(bank().displayId(), "Voice.bank");
  EXPECT_EQ(bank().patchCount(), 48);
  EXPECT_EQ(bank().fileDataCount(), 6363);
  const BankBody voices = someVoices();
  const Bytes file = bank().fileData(voices);
  ASSERT_EQ(file.size(), 6363u);
  EXPECT_EQ(slice(file, 0, 9), (Bytes{0xF0, 0x43, 0x75, 0x00, 0x00, 0x00, 0x00, 0x00, 0x40}));
  EXPECT_EQ(slice(file, 9, 16), (Bytes{0x05, 0x07, 0x03, 0x07, 0x05, 0x06, 0x02, 0x07, 0x00, 0x02, 0x01, 0x03, 0x00, 0x02, 0x00, 0x02}));
  EXPECT_EQ(slice(file, 25, 48), Bytes(48, 0x00));
  EXPECT_EQ(file[73], 0x4C);
  for (std::size_t k = 0; k < 48; ++k) {
    SCOPED_TRACE(k);
    const std::size_t at = 74 + 131 * k;
    EXPECT_EQ(slice(file, at, 2), (Bytes{0x01, 0x00}));
    EXPECT_EQ(slice(file, at + 2, 128), nibbles(voices[k]));
    EXPECT_EQ(file[at + 130], ombChecksum(nibbles(voices[k])));
  }
  EXPECT_EQ(file[6362], 0xF7);
  EXPECT_TRUE(zv::testing::sevenBitInside(file));

  // The second user bank differs in its number alone; the system channel comes from the editor.
  FakeEditor editor;
  editor.setPatch({global}, SynthPathInts{{{channel}, 3}});
  const Bytes second = Voice::bankSysexData(1).call(voices, &editor).at(0).bytes();
  ASSERT_EQ(second.size(), file.size());
  for (std::size_t k = 0; k < file.size(); ++k) {
    const std::uint8_t expected = k == 3 ? 0x03 : k == 6 ? 0x01 : file[k];
    EXPECT_EQ(second[k], expected) << k;
  }
}

TEST(FB01VoiceBank, ParsesWhatItWrites) {
  const BankBody voices = someVoices();
  const Bytes file = bank().fileData(voices);
  EXPECT_EQ(bank().bodyData(file), voices);
  // The same bank cut into three messages anywhere.
  const MidiMessages three = {MidiMessage::sysex(slice(file, 0, 100)), MidiMessage::sysex(slice(file, 100, 3000)),
                              MidiMessage::sysex(slice(file, 3100, file.size() - 3100))};
  EXPECT_EQ(bank().fromMidiFn.call(three), voices);
}

TEST(FB01VoiceBank, TheInstrumentsSecondFraming) {
  const BankBody voices = someVoices();
  const Bytes file = bank().fileData(voices);
  // The same header packet and 48 voice packets behind F0 43 0n 0C in place of F0 43 75 ss 00 00 n.
  const auto framed = [&file](std::uint8_t third, std::uint8_t fourth) {
    Bytes out{0xF0, 0x43, third, fourth};
    out.insert(out.end(), file.begin() + 7, file.end());
    return out;
  };
  for (std::uint8_t device : {0x00, 0x05}) {
    const Bytes other = framed(device, 0x0C);
    ASSERT_EQ(other.size(), 6360u);
    EXPECT_TRUE(bank().isValidSize(6360));
    EXPECT_TRUE(bank().isValidFileData(other)) << int(device);
    EXPECT_EQ(bank().bodyData(other), voices) << int(device);
  }
  // Written again in the first framing.
  EXPECT_EQ(bank().fileData(bank().bodyData(framed(0x00, 0x0C))), file);
  // The first framing keeps being read as before, whatever its bank number.
  Bytes secondBank = file;
  secondBank[6] = 0x01;
  EXPECT_EQ(bank().bodyData(secondBank), voices);

  // 6360 bytes that are not that framing: another command, a parameter change's status, no
  // message, the first framing cut short.
  Bytes firstCut(file.begin(), file.begin() + 6359);
  firstCut.push_back(0xF7);
  for (const Bytes& other : {framed(0x00, 0x0D), framed(0x10, 0x0C), Bytes(6360, 0x00), firstCut}) {
    EXPECT_FALSE(bank().isValidFileData(other));
  }
  for (int n : {6361, 6362, 6359}) EXPECT_FALSE(bank().isValidSize(n)) << n;
}

TEST(FB01VoiceBank, ShortData) {
  const BankBody voices = someVoices();
  const Bytes file = bank().fileData(voices);
  // Only whole voice packets count.
  const BankBody parsed = Voice::bankFromMidi().call({MidiMessage::sysex(slice(file, 0, 6000))});
  ASSERT_EQ(parsed.size(), 45u);
  EXPECT_EQ(parsed, BankBody(voices.begin(), voices.begin() + 45));
  EXPECT_TRUE(Voice::bankFromMidi().call({MidiMessage::sysex(slice(file, 0, 74))}).empty());
  EXPECT_EQ(Voice::bankFromMidi().call({MidiMessage::sysex(slice(file, 0, 205))}).size(), 1u);
  EXPECT_TRUE(Voice::bankFromMidi().call({}).empty());

  // The bank always holds 48: the initial voice where data is missing.
  const BankBody held = bank().fromMidiFn.call({MidiMessage::sysex(slice(file, 0, 6000))});
  ASSERT_EQ(held.size(), 48u);
  EXPECT_EQ(held[44], voices[44]);
  EXPECT_EQ(held[45], voice().core.initBodyData);
  const BankBody& init = bank().core.initBodyData;
  ASSERT_EQ(init.size(), 48u);
  for (const auto& v : init) EXPECT_EQ(v, voice().core.initBodyData);
}

}  // namespace FB01VoiceBankTests
