#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "Fixtures/SevenBit.h"
#include "Fixtures/VoiceTrussFixture.h"
#include "ZVAPI/Pages/DXAlgorithm.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

// Names of this file stay its own where test files are compiled together.
namespace HostileInputTests {

using namespace zv;
using zv::testing::fixtureVoiceBankTruss;
using zv::testing::fixtureVoiceTruss;

namespace {

using zv::testing::sevenBitInside;

/// A DX7-style bank dump around 4096 packed bytes, with a right or a wrong checksum.
Bytes bankDump(const Bytes& packed, bool rightChecksum) {
  Bytes dump{0xF0, 0x43, 0x00, 0x09, 0x20, 0x00};
  dump.insert(dump.end(), packed.begin(), packed.end());
  const std::uint8_t sum = ToMidiFn<Bytes>::ombChecksum(packed);
  dump.push_back(rightChecksum ? sum : static_cast<std::uint8_t>((sum + 1) & 0x7F));
  dump.push_back(0xF7);
  return dump;
}

class TempFile {
 public:
  // Named after the process too: test runs of other checkouts on the machine share the folder.
  explicit TempFile(const std::string& name) : path_(std::filesystem::temp_directory_path() / (std::to_string(::getpid()) + "-" + name)) {}
  ~TempFile() {
    std::error_code ec;
    std::filesystem::remove(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace

TEST(SevenBitOutput, AValueOutsideItsSevenBitsStaysInsideOneMessage) {
  const auto& voice = *fixtureVoiceTruss();
  Bytes body = voice.core.initBodyData;
  // 247 is F7: written as it is held, it would end the message inside the voice.
  voice.setValue(body, {sp::op, sp::i(0), sp::rate, sp::i(0)}, 247);
  ASSERT_EQ(body[0], 247);
  const Bytes file = voice.fileData(body);
  ASSERT_EQ(file.size(), 163u);
  EXPECT_TRUE(sevenBitInside(file));
  const auto messages = SysexParser::midiMessages(file);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].bytes(), file);

  // The file reads back with the value's low 7 bits and its checksum right.
  ConsoleCapture capture;
  const Bytes read = voice.bodyData(file);
  EXPECT_EQ(voice.getValue(read, {sp::op, sp::i(0), sp::rate, sp::i(0)}), 247 & 0x7F);
  EXPECT_TRUE(capture.lines().empty());
  EXPECT_EQ(voice.fileData(read), file);
}

TEST(SevenBitOutput, ABankOfTopBitBytesIsOneMessageOfSevenBitBytes) {
  const auto& bank = *fixtureVoiceBankTruss();
  const BankBody body(32, Bytes(155, 0xFF));
  const Bytes file = bank.fileData(body);
  ASSERT_EQ(file.size(), 4104u);
  EXPECT_EQ(file.front(), 0xF0);
  EXPECT_EQ(file.back(), 0xF7);
  for (std::size_t k = 1; k + 1 < file.size(); ++k) ASSERT_LT(file[k], 0x80) << "at " << k;
  EXPECT_EQ(SysexParser::midiMessages(file).size(), 1u);
  // And it is stable from there on.
  EXPECT_EQ(bank.fileData(bank.bodyData(file)), file);
}

TEST(SevenBitOutput, NonSysexAndUnframedBytesAreLeftAlone) {
  MidiMessages messages{MidiMessage::sysex({0xF0, 0x81, 0xF7, 0xFF, 0xF7}), MidiMessage::sysex({0x7B, 0xC3, 0xA9}),
                        MidiMessage::sysex({0xF0, 0x90}), MidiMessage::cc(1, 2, 3)};
  keepSysexDataSevenBit(messages);
  EXPECT_EQ(messages[0], MidiMessage::sysex({0xF0, 0x01, 0x77, 0x7F, 0xF7}));
  // JSON settings travel as unframed UTF-8 text: not sysex data on the wire.
  EXPECT_EQ(messages[1], MidiMessage::sysex({0x7B, 0xC3, 0xA9}));
  EXPECT_EQ(messages[2], MidiMessage::sysex({0xF0, 0x10}));
  EXPECT_EQ(messages[3], MidiMessage::cc(1, 2, 3));
}

TEST(BankSlotCount, StrayDataNeverMakesMoreOrFewerSlots) {
  const auto& bank = *fixtureVoiceBankTruss();
  const auto& voice = *fixtureVoiceTruss();
  // Many short messages joined: the compact parser sees far more than 32 packed voices.
  Bytes noise;
  for (int k = 0; k < 3000; ++k) {
    noise.push_back(0xF0);
    for (int j = 0; j < 60; ++j) noise.push_back(static_cast<std::uint8_t>((k * 31 + j * 7) & 0x7F));
    noise.push_back(0xF7);
  }
  ConsoleCapture capture;
  const BankBody many = bank.bodyData(noise);
  ASSERT_EQ(many.size(), 32u);
  const auto lines = capture.lines();
  ASSERT_EQ(lines.size(), 2u);  // the surplus, and one wrong checksum among the messages
  EXPECT_EQ(lines[0], "Wrong checksum in data of fixture-voice.bank; read as it is");
  // 3000 messages of 62 bytes, less the 6 header bytes, hold 1453 whole 128-byte pieces.
  EXPECT_EQ(lines[1], "fixture-voice.bank: 1453 patches for 32 slots; the rest is dropped");
  EXPECT_EQ(bank.fileData(many).size(), 4104u);

  // No data at all, and a dump of two voices: 32 slots, the missing ones initial voices.
  EXPECT_EQ(bank.bodyData({}), BankBody(32, voice.core.initBodyData));
  const Bytes two = bankDump(Bytes(256, 0x01), true);
  const BankBody short_ = bank.bodyData(two);
  ASSERT_EQ(short_.size(), 32u);
  EXPECT_NE(short_[1], voice.core.initBodyData);
  EXPECT_EQ(short_[2], voice.core.initBodyData);

  // A body of the wrong length is written with the bank's slots, not its own.
  EXPECT_EQ(bank.fileData(BankBody(40, voice.core.initBodyData)).size(), 4104u);
  EXPECT_EQ(bank.fileData(BankBody(3, voice.core.initBodyData)), bank.fileData(bank.core.initBodyData));
}

TEST(Checksums, AWrongChecksumStillReadsWithOneLineNamingTheTruss) {
  const auto& bank = *fixtureVoiceBankTruss();
  Bytes packed(4096);
  for (std::size_t k = 0; k < packed.size(); ++k) packed[k] = static_cast<std::uint8_t>((k * 13) % 100);
  ConsoleCapture capture;
  const BankBody right = bank.bodyData(bankDump(packed, true));
  EXPECT_TRUE(capture.lines().empty());
  const BankBody wrong = bank.bodyData(bankDump(packed, false));
  EXPECT_EQ(wrong, right);
  EXPECT_EQ(capture.lines(), (std::vector<std::string>{"Wrong checksum in data of fixture-voice.bank; read as it is"}));

  const auto& voice = *fixtureVoiceTruss();
  Bytes file = voice.fileData(voice.core.initBodyData);
  file[file.size() - 2] ^= 0x01;
  const Bytes read = voice.bodyData(file);
  EXPECT_EQ(read, voice.core.initBodyData);
  EXPECT_EQ(capture.lines().back(), "Wrong checksum in data of fixture-voice; read as it is");
  EXPECT_EQ(capture.lines().size(), 2u);
}

TEST(ReadCaps, FilesOverTheSysexLimitAreRefusedByName) {
  TempFile big("zv-hostile-big.syx");
  {
    std::ofstream out(big.path(), std::ios::binary);
    const std::string block(64 * 1024, '\x01');
    for (std::size_t k = 0; k <= maxIncomingSysexBytes / block.size(); ++k) out << block;
  }
  ConsoleCapture capture;
  EXPECT_FALSE(InitURL::file(big.path()).read().has_value());
  ASSERT_EQ(capture.lines().size(), 1u);
  EXPECT_NE(capture.lines()[0].find(big.path().string()), std::string::npos);

  // A file at the limit itself is read.
  std::filesystem::resize_file(big.path(), maxIncomingSysexBytes);
  const auto atLimit = InitURL::file(big.path()).read();
  ASSERT_TRUE(atLimit.has_value());
  EXPECT_EQ(atLimit->size(), maxIncomingSysexBytes);
  EXPECT_EQ(capture.lines().size(), 1u);
}

TEST(ReadCaps, AlgorithmTablesHoldAtMostSixtyFourOperators) {
  auto chain = [](int count) {
    nlohmann::json ops = nlohmann::json::array();
    for (int k = 0; k < count; ++k) ops.push_back({{"outs", k + 1 < count ? nlohmann::json::array({k + 1}) : nlohmann::json::array()}});
    const std::string text = nlohmann::json{{"0", ops}}.dump();
    return Bytes(text.begin(), text.end());
  };
  const auto fits = DXAlgorithm::parseJSONAlgorithms(DXAlgorithm::decodeJSON(chain(64)));
  ASSERT_EQ(fits.size(), 1u);
  EXPECT_EQ(fits[0].opHeight, 64);
  EXPECT_THROW(DXAlgorithm::parseJSONAlgorithms(DXAlgorithm::decodeJSON(chain(65))), APIError);

  // A long chain is refused before any layout work, whose cost grows with its square.
  EXPECT_THROW(DXAlgorithm::parseJSONAlgorithms(DXAlgorithm::decodeJSON(chain(16000))), APIError);
  ConsoleCapture capture;
  EXPECT_TRUE(DXAlgorithm::algorithms(chain(16000), "hostile-chain").empty());
  EXPECT_EQ(capture.lines().size(), 1u);
}

}  // namespace HostileInputTests
