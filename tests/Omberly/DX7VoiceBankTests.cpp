/*
 * Checks how 32 DX7 voices are packed into one 4104-byte bank message and unpacked again. Voice
 * bodies of 155 bytes go through fileData() into packed slots of 128 bytes, and bodyData() brings
 * them back; most tests compare the two ends of that trip. bankMessage() wraps raw packed bytes
 * without the bank's own packing, so parsing can be fed data the bank did not produce. The message
 * is 6 header bytes, 4096 packed bytes at 6 to 4101, the checksum at 4102 and 0xF7 at 4103, and
 * the literal offsets below rest on that.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "Fixtures/SevenBit.h"
#include "Omberly/DX7/DX7.h"
#include "Omberly/OmberlySysex.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/Console.h"
#include "ZVAPI/Vocabulary/Random.h"

// Names of this file stay its own where test files are compiled together.
namespace DX7VoiceBankTests {

using namespace zv;
using namespace zv::sp;
using namespace Omberly::DX7;

namespace {

const SinglePatchTruss& voice() { return *Voice::patchTruss(); }
const SingleBankTruss& bank() { return *Voice::bankTruss(); }

/// 4096 bytes of packed voices as the instrument sends them.
Bytes bankMessage(const Bytes& packed) { return Omberly::sysexData(0, {0x09, 0x20, 0x00}, packed); }

/// The raw packed voices of one hexter file, 128 bytes each, end to end.
Bytes hexter(const char* name) {
  // A file that cannot be opened gives empty Bytes and no error, so callers must notice it
  // themselves, by a check for empty data or by the final count of voices.
  std::ifstream in(std::filesystem::path(ZV_HEXTER_DIR) / name, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

constexpr const char* hexterFiles[] = {"dx7_roms.dx7", "tx7_roms.dx7", "fb01_roms_converted_12.dx7", "fb01_roms_converted_34.dx7",
                                       "fb01_roms_converted_5.dx7"};

}  // namespace

TEST(DX7VoiceBank, MessageOfTheInitialBank) {
  EXPECT_EQ(bank().displayId(), "Voice.bank");
  EXPECT_EQ(bank().patchCount(), 32);
  const auto& init = bank().core.initBodyData;
  ASSERT_EQ(init.size(), 32u);
  for (const auto& v : init) EXPECT_EQ(v, voice().core.initBodyData);
  const Bytes file = bank().fileData(init);
  ASSERT_EQ(file.size(), 4104u);
  EXPECT_EQ((Bytes(file.begin(), file.begin() + 6)), (Bytes{0xF0, 0x43, 0x00, 0x09, 0x20, 0x00}));
  // The checksum covers the packed voices alone, bytes 6 to 4101; the header stays out of it.
  EXPECT_EQ(file[4102], Omberly::checksum(Bytes(file.begin() + 6, file.begin() + 4102)));
  EXPECT_EQ(file[4103], 0xF7);
  EXPECT_TRUE(zv::testing::sevenBitInside(file));
}

TEST(DX7VoiceBank, PackedFields) {
  Bytes v = voice().core.initBodyData;
  const std::pair<SynthPath, int> values[] = {
      {{algo}, 31},         {{feedback}, 7},     {{osc, sp::sync}, 1},         {{lfo, sp::sync}, 1},     {{lfo, wave}, 5},
      {{lfo, pitch, mod}, 7}, {{op, i(0), osc, mode}, 1}, {{op, i(0), coarse}, 31}, {{op, i(5), detune}, 14}, {{op, i(5), rate, scale}, 7},
  };
  // Several fields share a packed byte, so they are set together to show that none overwrites its
  // neighbour.
  for (const auto& [path, value] : values) voice().setValue(v, path, value);
  BankBody body = bank().core.initBodyData;
  body[0] = v;
  body[5] = voice().core.initBodyData;
  voice().setName(body[5], "SLOT SIX");
  const Bytes file = bank().fileData(body);
  EXPECT_EQ(file[6 + 110], 0x1F);
  // Feedback 7 fills the low three bits and the oscillator sync adds 8: 7 + 8 = 0x0F.
  EXPECT_EQ(file[6 + 111], 0x0F);
  // LFO sync 1, wave 5 shifted by one (0x0A) and pitch modulation 7 shifted by four (0x70) add up
  // to 0x7B.
  EXPECT_EQ(file[6 + 116], 0x7B);
  // Operators are packed last to first in 17 bytes each, so operator 1 starts at 5 * 17 = 85 and
  // its byte 15 is at 100. Mode 1 plus coarse 31 shifted by one (62) gives 63, or 0x3F.
  EXPECT_EQ(file[6 + 100], 0x3F);
  // Operator 6 is packed first. Rate scaling 7 plus detune 14 shifted by three (0x70) gives 0x77.
  EXPECT_EQ(file[6 + 12], 0x77);
  // Slot 5 starts at 6 + 5 * 128 = 646, and the name lies 118 bytes into it, at 764.
  EXPECT_EQ((Bytes(file.begin() + 764, file.begin() + 774)), (Bytes{'S', 'L', 'O', 'T', ' ', 'S', 'I', 'X', ' ', ' '}));
  EXPECT_EQ(bank().bodyData(file), body);
}

TEST(DX7VoiceBank, SizesOfData) {
  Bytes packed;
  for (int s = 0; s < 32; ++s) {
    Bytes one = Voice::compactTruss()->blankBody();
    const std::string name = "VOICE " + std::to_string(s);
    // The name is written straight into the packed form, where it takes the last ten bytes, 118 to
    // 127; the longest one here has eight characters.
    std::copy(name.begin(), name.end(), one.begin() + 118);
    packed.insert(packed.end(), one.begin(), one.end());
  }
  const Bytes file = bankMessage(packed);
  EXPECT_TRUE(bank().isValidFileData(file));
  EXPECT_TRUE(bank().isCompleteFetch(file));
  // 4103 bytes hold 32 whole chunks but are no bank.
  const Bytes short1(file.begin(), file.end() - 1);
  EXPECT_FALSE(bank().isValidFileData(short1));
  EXPECT_FALSE(bank().isCompleteFetch(short1));
  EXPECT_FALSE(bank().isValidSize(4103));
  // 4101 bytes hold 31 whole voices; the bank keeps its 32 slots, the last one initial.
  const auto slots = bank().fromMidiFn.call({MidiMessage::sysex(Bytes(file.begin(), file.begin() + 4101))});
  ASSERT_EQ(slots.size(), 32u);
  EXPECT_EQ(voice().getName(slots[30]), "VOICE 30");
  EXPECT_EQ(slots[31], voice().core.initBodyData);
  // A bank fetch ends only on a bank dump.
  Bytes voiceFormat = file;
  // Byte 3 tells the format. The length is still 4104, so the size alone must not end the fetch.
  voiceFormat[3] = 0x00;
  EXPECT_FALSE(bank().isCompleteFetch(voiceFormat));
}

// The packed layout names some bits only; what the others hold is not kept.
TEST(DX7VoiceBank, UnnamedBitsAreCleared) {
  Bytes packed(4096, 0);
  packed[111] = 0x7F;
  packed[13] = 0x7F;
  const Bytes file = bank().fileData(bank().bodyData(bankMessage(packed)));
  EXPECT_EQ(file[6 + 111], 0x0F);
  EXPECT_EQ(file[6 + 13], 0x1F);
}

TEST(DX7VoiceBank, WrongChecksumIsReadAndReported) {
  Bytes file = bank().fileData(bank().core.initBodyData);
  // Flipping the lowest bit gives a wrong checksum whatever the right one was, and keeps the byte
  // below 0x80.
  file[4102] ^= 0x01;
  // The capture begins after fileData() and before bodyData(), so the lines counted come from the
  // parsing.
  ConsoleCapture capture;
  const auto body = bank().bodyData(file);
  EXPECT_EQ(body, bank().core.initBodyData);
  ASSERT_EQ(capture.lines().size(), 1u);
  EXPECT_EQ(capture.lines()[0], "Wrong checksum in data of Voice.bank; read as it is");
}

// Any voice within the DX7's ranges and with a printable name survives packing.
TEST(DX7VoiceBank, RandomVoicesSurvivePacking) {
  std::mt19937 engine(4104);
  // A source must answer with 0 to n - 1. The distribution includes its upper bound, hence n - 1;
  // an n of 0 would wrap to the largest 32-bit value.
  ScopedRandomSource seeded([&](std::uint32_t n) { return std::uniform_int_distribution<std::uint32_t>(0, n - 1)(engine); });
  for (int round = 0; round < 30; ++round) {
    BankBody body;
    for (int s = 0; s < 32; ++s) {
      Bytes v = voice().blankBody();
      const auto values = voice().randomize();
      // Reading the value without a check relies on randomize() covering each key of
      // allParmKeys(), which DX7VoiceTests.cpp asserts.
      for (const auto& path : voice().allParmKeys()) voice().setValue(v, path, *values[path]);
      // Printable, padded with spaces at the end (names are read without the spaces around them).
      std::string name(1, static_cast<char>(0x21 + randomUniform(0x5E)));
      // Up to nine more characters, so the name never exceeds the ten that fit. These may be
      // spaces, while the first, from 0x21 to 0x7E, may not.
      for (std::uint32_t k = 0, n = randomUniform(10); k < n; ++k) name += static_cast<char>(0x20 + randomUniform(0x5F));
      voice().setName(v, name);
      body.push_back(v);
    }
    const auto back = bank().bodyData(bank().fileData(body));
    ASSERT_EQ(back.size(), 32u);
    for (std::size_t s = 0; s < 32; ++s) ASSERT_TRUE(back[s] == body[s]) << "round " << round << ", slot " << s;
  }
}

// The ROM voices of Debian's hexter package: data that nobody here wrote.
TEST(DX7VoiceBank, RealBanksComeBackByteForByte) {
  int banks = 0;
  for (const char* name : hexterFiles) {
    SCOPED_TRACE(name);
    const Bytes data = hexter(name);
    ASSERT_FALSE(data.empty()) << "hexter is not installed";
    // Whole banks only; a rest shorter than 4096 bytes is left to the next test.
    for (std::size_t at = 0; at + 4096 <= data.size(); at += 4096) {
      const Bytes file = bankMessage(Bytes(data.begin() + static_cast<long>(at), data.begin() + static_cast<long>(at + 4096)));
      ASSERT_TRUE(bank().isValidFileData(file));
      ConsoleCapture capture;
      EXPECT_EQ(bank().fileData(bank().bodyData(file)), file) << at / 4096;
      EXPECT_TRUE(capture.lines().empty());
      ++banks;
    }
  }
  // A missing bank would otherwise go unnoticed, as the loop passes on whatever it finds.
  EXPECT_EQ(banks, 13);

  const Bytes dx7 = hexter("dx7_roms.dx7");
  const Bytes tx7 = hexter("tx7_roms.dx7");
  // In the loop both sides compute their checksum with the program's own code. These fixed values
  // would reveal an error common to both.
  EXPECT_EQ(bankMessage(Bytes(dx7.begin(), dx7.begin() + 4096))[4102], 0x33);
  EXPECT_EQ(bankMessage(Bytes(tx7.begin() + 4096, tx7.begin() + 8192))[4102], 0x16);
  const auto first = bank().bodyData(bankMessage(Bytes(dx7.begin(), dx7.begin() + 4096)));
  EXPECT_EQ(voice().getName(first[0]), "BRASS   1");
}

// Every ROM voice, the half bank included, through a 163-byte voice and back to its 128 bytes.
TEST(DX7VoiceBank, RealVoicesSurviveTheSingleVoiceForm) {
  const auto& compact = *Voice::compactTruss();
  int voices = 0;
  for (const char* name : hexterFiles) {
    const Bytes data = hexter(name);
    for (std::size_t at = 0; at + 128 <= data.size(); at += 128) {
      const Bytes packed(data.begin() + static_cast<long>(at), data.begin() + static_cast<long>(at + 128));
      // Parsing with the compact truss as source widens 128 bytes to a 155-byte body; fileData()
      // then adds 6 bytes before it and 2 after it, 163 in all.
      const Bytes single = voice().fileData(voice().parse(packed, compact));
      ASSERT_EQ(single.size(), 163u);
      EXPECT_EQ(compact.parse(voice().bodyData(single), voice()), packed) << name << " voice " << at / 128;
      ++voices;
    }
  }
  // The 13 whole banks hold 416 voices, and the half bank adds 16.
  EXPECT_EQ(voices, 432);
}

}  // namespace DX7VoiceBankTests
