/*
 * Checks how a voice and a bank of 64 are laid out in memory and that each accepted form of sysex
 * file reads back to the same body. A seeded helper fills the blocks of voiceMap() with random
 * values; the tests pack them as whole images, slices or single blocks and compare what the truss
 * parses. File sizes follow from the data plus 10 bytes for each message, so a changed block size
 * or slicing shows up in the literal counts. The last test ties the stored initial files to the
 * bodies the trusses start from.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Fixtures/ParmText.h"
#include "Fixtures/SeededRandom.h"
#include "Fixtures/VelkorPrinters.h"
#include "Velkor/JD800/JD800.h"
#include "Velkor/Rsrc.h"
#include "ZVAPI/AddressMap/VelkorMultiBankTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorMultiPatchTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorOffsetAddressIso.h"
#include "ZVAPI/AddressMap/VelkorSinglePatchTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorSysexTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Midi/SysexParser.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/Random.h"
#include "ZVAPI/Vocabulary/SynthPathTree.h"

// Names of this file stay its own where test files are compiled together.
namespace JD800VoiceTests {

using namespace zv;
using namespace Velkor::JD800;

using zv::testing::concat;

namespace {

using zv::testing::seeded;

/// A voice of random values inside their spans, with the given name.
MultiBody seededVoice(std::uint32_t seed, const std::string& name) {
  // The random source has to be in place before the first randomize() call and last through the
  // loop, so it is a named local rather than a temporary.
  ScopedRandomSource source(seeded(seed));
  MultiBody body;
  for (const auto& entry : voiceMap()) {
    const auto& truss = *entry.werk.truss();
    Bytes bytes = truss.blankBody();
    for (const auto& [path, value] : truss.randomize()) truss.setValue(bytes, path, value);
    body[entry.path] = bytes;
  }
  // The name is written after the loop because the loop assigns the whole common block, which
  // would replace a name set earlier.
  voiceCommonWerk()->truss()->setName(body[{sp::common}], {}, name);
  return body;
}

/// Every parameter of every block reads a value inside its span.
void expectInsideSpans(const MultiBody& voice) {
  for (const auto& entry : voiceMap()) {
    const auto& truss = *entry.werk.truss();
    for (const auto& [path, p] : truss.parms) {
      const auto v = truss.getValue(voice.at(entry.path), path);
      ASSERT_TRUE(v) << entry.path.stringPath() << path.stringPath();
      EXPECT_TRUE(*v >= p.span.range().lo && *v <= p.span.range().hi) << entry.path.stringPath() << path.stringPath() << " " << *v;
    }
  }
}

}  // namespace

TEST(JD800Voice, SixBlocksEndToEnd) {
  const auto& werk = *voiceWerk();
  // Addresses carry seven bits per byte, so 0x0128 is 1 * 128 + 40 = 168. That is where tone 0
  // ends: 96 + 72.
  const std::pair<SynthPath, std::int64_t> expected[] = {
      {{sp::common}, 0x0000},          {{sp::fx}, 0x0032},
      {{sp::tone, sp::i(0)}, 0x0060}, {{sp::tone, sp::i(1)}, 0x0128},
      {{sp::tone, sp::i(2)}, 0x0170}, {{sp::tone, sp::i(3)}, 0x0238},
  };
  ASSERT_EQ(werk.map().size(), 6u);
  // The running end must equal the next block's address, which proves that there is neither a gap
  // nor an overlap. The sizes are 50 for common, 46 for fx and 72 for each tone: 50 + 46 + 4 * 72
  // = 384.
  int end = 0;
  for (std::size_t k = 0; k < 6; ++k) {
    EXPECT_EQ(werk.map()[k].path, expected[k].first);
    EXPECT_EQ(werk.map()[k].address, VelkorAddress(expected[k].second));
    EXPECT_EQ(werk.map()[k].address.intValue(), end) << k;
    end += werk.map()[k].werk.size().intValue();
  }
  EXPECT_EQ(end, 384);
  EXPECT_EQ(werk.start(), VelkorAddress(0));
  EXPECT_EQ(werk.size(), VelkorAddress(0x0300));
  EXPECT_EQ(werk.truss()->fileDataCount(), 404);
  // The accepted sizes are 384 data bytes in six messages (444), two (404) or one (394), and 338
  // bytes without fx in two messages (358). A bare image of 384 bytes has no message around it and
  // is refused.
  for (const int size : {444, 404, 394, 358}) EXPECT_TRUE(werk.truss()->isValidSize(size)) << size;
  for (const int size : {384, 395, 443, 445}) EXPECT_FALSE(werk.truss()->isValidSize(size)) << size;
}

TEST(JD800Voice, ReadsTheSameInEveryForm) {
  const auto& werk = *voiceWerk();
  const MultiBody body = seededVoice(21, "Round Trip Voice");
  ASSERT_EQ(werk.truss()->getName(body), "Round Trip Voice");

  const Bytes file = werk.truss()->fileData(body);
  ASSERT_EQ(file.size(), 404u);
  const auto slices = SysexParser::midiMessages(file);
  ASSERT_EQ(slices.size(), 2u);
  // The image is cut at 256 bytes: 256 + 10 = 266 and 128 + 10 = 138.
  EXPECT_EQ(slices[0].bytes().size(), 266u);
  EXPECT_EQ(slices[1].bytes().size(), 138u);
  EXPECT_EQ(werk.truss()->bodyData(file), body);

  Bytes image;
  // The blocks follow each other without gaps in map order, so appending them gives the voice's
  // memory image.
  for (const auto& entry : voiceMap()) image.insert(image.end(), body.at(entry.path).begin(), body.at(entry.path).end());
  const Bytes whole = sysexWerk().sysexMsg(16, VelkorAddress(0), image).bytes();
  ASSERT_EQ(whole.size(), 394u);
  EXPECT_EQ(werk.truss()->bodyData(whole), body);

  MidiMessages blocks;
  for (const auto& entry : voiceMap()) {
    // Here each block travels in a message at its own address, which adds six times 10 bytes to
    // the 384.
    for (auto& m : entry.werk.sysexDataFn()(body.at(entry.path), 16, entry.address)) blocks.push_back(m);
  }
  const Bytes perBlock = concat(blocks);
  ASSERT_EQ(perBlock.size(), 444u);
  EXPECT_EQ(werk.truss()->bodyData(perBlock), body);
}

TEST(JD800Voice, PartVoiceKeepsItsFourTones) {
  const auto& werk = *voiceWerk();
  const MultiBody source = seededVoice(33, "Part Voice");
  // Common and tones back to back, as the instrument keeps a part's voice at 00 12 52.
  Bytes image = source.at({sp::common});
  for (int n = 0; n < 4; ++n) image.insert(image.end(), source.at({sp::tone, sp::i(n)}).begin(), source.at({sp::tone, sp::i(n)}).end());
  ASSERT_EQ(image.size(), 338u);
  // The second address is 256 bytes after the first: 256 is 0x0200 in seven-bit form, and 0x1252 +
  // 0x0200 = 0x1452. It carries the remaining 82 bytes, so the file has 266 + 92 = 358.
  const Bytes file = concat({sysexWerk().sysexMsg(16, VelkorAddress(0x1252), ByteSpan(image).subspan(0, 256)),
                             sysexWerk().sysexMsg(16, VelkorAddress(0x1452), ByteSpan(image).subspan(256))});
  ASSERT_EQ(file.size(), 358u);
  ASSERT_TRUE(werk.truss()->isValidSize(358));

  // With fx left out, tone 0 starts at byte 50 of this image rather than at 96, so the parser must
  // not use the normal block offsets here.
  const MultiBody parsed = werk.truss()->bodyData(file);
  EXPECT_EQ(parsed.at({sp::common}), source.at({sp::common}));
  for (int n = 0; n < 4; ++n) EXPECT_EQ(parsed.at({sp::tone, sp::i(n)}), source.at({sp::tone, sp::i(n)})) << n;
  // The file says nothing about effects, so that block comes from the initial voice.
  EXPECT_EQ(parsed.at({sp::fx}), werk.truss()->core.initBodyData.at({sp::fx}));
  EXPECT_EQ(werk.truss()->getName(parsed), "Part Voice");
}

TEST(JD800VoiceBank, SixtyFourVoicesFromFiveZeroZero) {
  const auto& bank = *voiceBankWerk();
  EXPECT_EQ(bank.start(), VelkorAddress(0x050000));
  EXPECT_EQ(bank.size(), VelkorAddress(0x014000));
  const auto& iso = voiceBankIso();
  // Slots are 384 bytes apart: 63 * 384 = 24192, which is 0x013D00 in seven-bit bytes.
  EXPECT_EQ(iso.address(63), VelkorAddress(0x013D00));
  EXPECT_EQ(bank.start() + iso.address(63), VelkorAddress(0x063D00));
  EXPECT_EQ(iso.location(VelkorAddress(0x013D00)), 63);
  // 0x0F00 is 15 * 128 = 1920 = 5 * 384, the first byte of slot 5. An address 127 bytes further on
  // still belongs to that slot.
  EXPECT_EQ(iso.location(VelkorAddress(0x000F00)), 5);
  EXPECT_EQ(iso.location(VelkorAddress(0x000F7F)), 5);
  // Far past the bank there is no slot, rather than a wrap onto slot 44.
  EXPECT_GE(iso.location(VelkorAddress::fromInt(300 * 384)), 64);

  const auto& truss = *bank.truss();
  MultiBankBody voices;
  // A separate seed and name for each voice make swapped or repeated slots visible in the
  // comparison.
  for (int n = 0; n < 64; ++n) voices.push_back(seededVoice(100 + static_cast<std::uint32_t>(n), "Voice " + std::to_string(n + 1)));
  const Bytes file = truss.fileData(voices);
  ASSERT_EQ(file.size(), 25856u);
  const auto messages = SysexParser::midiMessages(file);
  ASSERT_EQ(messages.size(), 128u);
  // Two messages per voice put the last voice at indexes 126 and 127, the second one 0x0200 above
  // the first.
  EXPECT_EQ(sysexWerk().address(messages[126].bytes()), VelkorAddress(0x063D00));
  EXPECT_EQ(sysexWerk().address(messages[127].bytes()), VelkorAddress(0x063F00));
  EXPECT_EQ(truss.bodyData(file), voices);

  // The whole bank as one run of full slices.
  Bytes image;
  for (const auto& voice : voices) {
    for (const auto& entry : voiceMap()) image.insert(image.end(), voice.at(entry.path).begin(), voice.at(entry.path).end());
  }
  MidiMessages slices;
  // 64 * 384 = 24576 bytes make 96 full slices. A voice is one and a half slices long, so every
  // second voice begins in the middle of a message and the parser cannot treat one message as one
  // voice.
  for (std::size_t n = 0; n < image.size(); n += 256) {
    // The offset n is a plain byte count, so it goes through fromInt to become a seven-bit address
    // before it is added.
    slices.push_back(sysexWerk().sysexMsg(16, bank.start() + VelkorAddress::fromInt(static_cast<std::int64_t>(n)),
                                          ByteSpan(image).subspan(n, 256)));
  }
  const Bytes sliced = concat(slices);
  ASSERT_EQ(sliced.size(), 25536u);
  EXPECT_EQ(truss.bodyData(sliced), voices);

  for (const int size : {25856, 25536}) EXPECT_TRUE(truss.isValidSize(size)) << size;
  // 28416 is 64 * 444, a bank sent block by block, which the bank does not accept although a
  // single voice in that form is.
  for (const int size : {25535, 25855, 28416}) EXPECT_FALSE(truss.isValidSize(size)) << size;
}

TEST(JD800Voice, InitialFilesAreOurOwnAndInsideTheirSpans) {
  const auto voiceFile = Velkor::Rsrc::find("jd800-voice", "syx");
  ASSERT_TRUE(voiceFile);
  const Bytes voiceBytes(voiceFile->begin(), voiceFile->end());
  ASSERT_EQ(voiceBytes.size(), 404u);
  const auto& werk = *voiceWerk();
  const MultiBody init = werk.truss()->core.initBodyData;
  EXPECT_EQ(werk.truss()->bodyData(voiceBytes), init);
  EXPECT_EQ(werk.truss()->getName(init), "Init Voice");
  expectInsideSpans(init);
  // Writing the parsed voice again must give the same bytes, so the stored file already has the
  // two-message form of fileData().
  EXPECT_EQ(werk.truss()->fileData(init), voiceBytes);

  const auto bankFile = Velkor::Rsrc::find("jd800-voice-bank", "syx");
  ASSERT_TRUE(bankFile);
  const Bytes bankBytes(bankFile->begin(), bankFile->end());
  ASSERT_EQ(bankBytes.size(), 25856u);
  const auto& bank = *voiceBankWerk()->truss();
  const MultiBankBody voices = bank.core.initBodyData;
  ASSERT_EQ(voices.size(), 64u);
  for (const auto& voice : voices) EXPECT_EQ(voice, init);
  EXPECT_EQ(bank.fileData(voices), bankBytes);
}

}  // namespace JD800VoiceTests
