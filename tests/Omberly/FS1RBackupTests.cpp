/*
 * Checks that an FS1R backup writes its parts into one file of dumps and reads them back into the
 * same map from path to part. Each message is assigned to its part by the address inside it, so
 * the order of the dumps does not matter. One test covers the backup with 128 voices, another the
 * one with 64 voices and six sequences of varying length. Slots are named by position first, so
 * equality after the round trip also shows that they kept their places.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Omberly/FS1R/FS1R.h"
#include "ZVAPI/Midi/SysexParser.h"
#include "ZVAPI/Trusses/BackupTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

// Names of this file stay its own where test files are compiled together.
namespace FS1RBackupTests {

using namespace zv;
using namespace zv::sp;
using namespace Omberly::FS1R;

namespace {

using Body = BackupTruss::Body;

Bytes joined(const std::vector<Bytes>& parts) {
  Bytes out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

/// A bank whose slots are named after their places, so that a slot read into the wrong place
/// shows.
BankBody namedSlots(const SingleBankRef& bank, const std::string& prefix) {
  auto slots = bank->core.initBodyData;
  for (std::size_t s = 0; s < slots.size(); ++s) bank->patchTruss->setName(slots[s], prefix + std::to_string(s));
  return slots;
}

Bytes globalWithDevice(int device) {
  Bytes body = globalTruss()->core.initBodyData;
  globalTruss()->setValue(body, {deviceId}, device);
  return body;
}

}  // namespace

TEST(FS1RBackup, PathOfAMessage) {
  struct Case {
    Bytes message;
    std::optional<SynthPath> path;
  };
  // Byte 6 decides, which is why six bytes give no path and seven are enough for the global dump.
  // 0x11, 0x51 and 0x61 are stored banks, while 0x10 and 0x40 address the performance and the part
  // being edited, which a backup does not hold. The two bytes before it are the length, seven bits
  // each: 04 60 is 4 * 128 + 96 = 608.
  const Case cases[] = {
      {{0xF0, 0x43, 0x00, 0x5E, 0x00, 0x4C}, std::nullopt},
      {{0xF0, 0x43, 0x00, 0x5E, 0x00, 0x4C, 0x00}, SynthPath{global}},
      {{0xF0, 0x43, 0x00, 0x5E, 0x03, 0x10, 0x11, 0x00, 0x05}, SynthPath{bank, perf}},
      {{0xF0, 0x43, 0x00, 0x5E, 0x04, 0x60, 0x51, 0x00, 0x05}, SynthPath{bank, voice}},
      {{0xF0, 0x43, 0x00, 0x5E, 0x32, 0x20, 0x61, 0x00, 0x05}, SynthPath{bank, fseq}},
      {{0xF0, 0x43, 0x00, 0x5E, 0x03, 0x10, 0x10, 0x00, 0x00}, std::nullopt},
      {{0xF0, 0x43, 0x00, 0x5E, 0x04, 0x60, 0x40, 0x00, 0x00}, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(backupPath(c.message), c.path) << c.message.size() << " " << int(c.message.back());
}

TEST(FS1RBackup, VoiceMemoryReadsInAnyOrder) {
  const auto& backup = *backupTruss();
  EXPECT_EQ(backup.displayId(), "FS1R.backup");
  // Each dump has 11 bytes around its data: 87 for the global one, 128 * 619 for the voices and
  // 128 * 411 for the performances add up to 131927.
  EXPECT_EQ(backup.fileDataCount(), 131927);
  const BankBody voices = namedSlots(voiceBankTruss(), "V");
  const BankBody perfs = namedSlots(perfBankTruss(), "P");
  const Body body{{{global}, SysexBodyData::single(globalWithDevice(4))},
                  {{bank, voice}, voiceBankTruss()->sysexBodyData(voices)},
                  {{bank, perf}, perfBankTruss()->sysexBodyData(perfs)}};
  const Bytes file = backup.fileData(SysexBodyData::multiSysex(body));
  ASSERT_EQ(file.size(), 131927u);
  EXPECT_TRUE(backup.isValidFileData(file));
  EXPECT_EQ(backup.fileData(SysexBodyData::multiSysex(body)), file);
  // Files carry device byte 0.
  for (const auto& m : SysexParser::midiMessages(file)) ASSERT_EQ(m.bytes()[2], 0x00);

  const Bytes globalDump = globalTruss()->fileData(globalWithDevice(4));
  const Bytes voiceDumps = voiceBankTruss()->fileData(voices);
  const Bytes perfDumps = perfBankTruss()->fileData(perfs);
  // A sequence dump belongs to no part of this backup and is left out.
  const Bytes fseqDump = fseqSlotToMidi(0).call(fseqTruss()->core.initBodyData, nullptr).at(0).bytes();
  // Neither order is the one the body was listed in, yet both must give the same map.
  for (const Bytes& data : {joined({perfDumps, globalDump, voiceDumps}), joined({voiceDumps, fseqDump, perfDumps, globalDump})}) {
    const Body back = backup.bodyData(data);
    EXPECT_EQ(back, body);
    EXPECT_EQ(back.size(), 3u);
  }
}

TEST(FS1RBackup, SequenceMemory) {
  const auto& backup = *fseqBackupTruss();
  EXPECT_EQ(backup.displayId(), "FS1R.backup");
  // 87 + 64 * 619 + 128 * 411 + 6 * 6443 = 130969, with each sequence at its shortest, 128 frames.
  EXPECT_EQ(backup.fileDataCount(), 130969);
  ASSERT_TRUE(backup.subpatchType({bank, voice}));
  // The 64-voice bank sits under the same path as the 128-voice bank of the other backup; the
  // editor's extra path is not used inside a backup.
  EXPECT_EQ(backup.subpatchType({bank, voice}), voiceBank64Truss());
  EXPECT_FALSE(backup.subpatchType({bank, voice, extra}));

  const BankBody voices = namedSlots(voiceBank64Truss(), "V");
  ASSERT_EQ(voices.size(), 64u);
  const BankBody perfs = namedSlots(perfBankTruss(), "P");
  BankBody fseqs = namedSlots(fseqBankTruss(), "F");
  const Body body{{{global}, SysexBodyData::single(globalWithDevice(0))},
                  {{bank, voice}, voiceBank64Truss()->sysexBodyData(voices)},
                  {{bank, perf}, perfBankTruss()->sysexBodyData(perfs)},
                  {{bank, fseq}, fseqBankTruss()->sysexBodyData(fseqs)}};
  const Bytes file = backup.fileData(SysexBodyData::multiSysex(body));
  ASSERT_EQ(file.size(), 130969u);
  EXPECT_TRUE(backup.isValidFileData(file));
  EXPECT_EQ(backup.bodyData(file), body);

  // Two of the six sequences of 384 frames.
  for (std::size_t s : {1u, 4u}) {
    // A frame takes 50 bytes, so going from 128 to 384 frames adds 256 * 50 = 12800 bytes per
    // sequence, and going to 512 adds 19200.
    Bytes longer(static_cast<std::size_t>(fseqHeaderSize + 384 * fseqFrameSize), 0x05);
    fseqTruss()->setName(longer, "Long " + std::to_string(s));
    fseqs[s] = longer;
  }
  Body longBody = body;
  // The copy already has an entry for this path, which a plain insert would leave unchanged.
  longBody.insert_or_assign({bank, fseq}, fseqBankTruss()->sysexBodyData(fseqs));
  const Bytes longFile = backup.fileData(SysexBodyData::multiSysex(longBody));
  ASSERT_EQ(longFile.size(), 130969u + 2 * 12800);
  EXPECT_TRUE(backup.isValidFileData(longFile));
  EXPECT_EQ(backup.bodyData(longFile), longBody);
  // Two of 512 frames.
  fseqs[1].resize(static_cast<std::size_t>(fseqHeaderSize + 512 * fseqFrameSize), 0x05);
  fseqs[4].resize(fseqs[1].size(), 0x05);
  longBody.insert_or_assign({bank, fseq}, fseqBankTruss()->sysexBodyData(fseqs));
  const Bytes longest = backup.fileData(SysexBodyData::multiSysex(longBody));
  ASSERT_EQ(longest.size(), 130969u + 2 * 19200);
  EXPECT_TRUE(backup.isValidFileData(longest));
  EXPECT_EQ(backup.bodyData(longest), longBody);
  // Sizes no set of sequences makes.
  EXPECT_FALSE(backup.isValidSize(130969 + 100));
  EXPECT_FALSE(backup.isValidSize(130969 - 6400));
  // Each of the six sequences can grow by three steps of 128 frames, 6400 bytes a step, so 18
  // steps make the largest file and 19 are too many.
  EXPECT_TRUE(backup.isValidSize(130969 + 18 * 6400));
  EXPECT_FALSE(backup.isValidSize(130969 + 19 * 6400));
}

}  // namespace FS1RBackupTests
