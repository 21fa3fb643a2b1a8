/*
 * Checks the special setup's memory layout, its files and its stored copy in the bank. A setup is
 * a common block of 10 bytes and 61 key blocks of 88, 5378 bytes in all, addressed in bytes of 7
 * bits. Seeded bodies are written and read back in slices of up to 256 bytes and with one message
 * for each block; each message adds 10 bytes, which explains the sizes. The bank holds one setup
 * in the same format at another address. Names and marker bytes in the seeded keys show up a block
 * that lands in the wrong place.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Fixtures/ParmText.h"
#include "Fixtures/SeededRandom.h"
#include "Fixtures/VelkorPrinters.h"
#include "Velkor/JD800/JD800.h"
#include "Velkor/Rsrc.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Midi/SysexParser.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/Iso.h"
#include "ZVAPI/Vocabulary/Random.h"
#include "ZVAPI/Vocabulary/SynthPathTree.h"

// Names of this file stay its own where test files are compiled together.
namespace JD800SpecialSetupTests {

using namespace zv;
using namespace Velkor::JD800;

using zv::testing::concat;

namespace {

using zv::testing::seeded;

SynthPath key(int n) { return {sp::note, sp::i(n)}; }

/// A special setup of random values inside their spans, each key named and its spare byte 15
/// marked.
MultiBody seededSetup(std::uint32_t seed) {
  MultiBody body;
  // Has to stay in scope while the loop draws its values, or they would not follow the seed.
  ScopedRandomSource source(seeded(seed));
  for (const auto& entry : specialSetupMap()) {
    const auto& truss = *entry.werk.truss();
    Bytes bytes = truss.blankBody();
    for (const auto& [path, p] : truss.parms) truss.setValue(bytes, path, p.span.randomize());
    body[entry.path] = bytes;
  }
  for (int n = 0; n < 61; ++n) {
    // Names go in after the random values, so that nothing drawn can overwrite them.
    specialSetupKeyWerk()->truss()->setName(body[key(n)], {}, "Key " + std::to_string(n));
    // The marker is the key's own number, 0 to 60: it fits in 7 bits and differs from key to key,
    // so two exchanged blocks cannot compare equal.
    body[key(n)][15] = static_cast<std::uint8_t>(n);
  }
  return body;
}

}  // namespace

TEST(JD800SpecialSetup, CommonThenSixtyOneKeys) {
  const auto& werk = *specialSetupWerk();
  ASSERT_EQ(werk.map().size(), 62u);
  EXPECT_EQ(werk.map()[0].path, SynthPath{sp::common});
  EXPECT_EQ(werk.map()[0].werk.size().intValue(), 10);
  // Key n starts at 10 + 88 * n, written with 7 bits to a byte. Key 2 is at 186 = 1 * 128 + 58, so
  // 0x013A; key 12 is at 1066 = 8 * 128 + 42, so 0x082A.
  const std::pair<int, std::int64_t> keys[] = {{0, 0x0A}, {1, 0x62}, {2, 0x13A}, {12, 0x82A}, {59, 0x2852}, {60, 0x292A}};
  for (const auto& [n, address] : keys) {
    EXPECT_EQ(werk.map()[n + 1].path, key(n));
    EXPECT_EQ(werk.map()[n + 1].address, VelkorAddress(address)) << n;
  }
  // The last key ends exactly where the setup does: 5290 + 88 = 5378 = 42 * 128 + 2, so 0x2A02.
  EXPECT_EQ(werk.map()[61].address + werk.map()[61].werk.size(), VelkorAddress(0x2A02));
  EXPECT_EQ(werk.size(), VelkorAddress(0x2A02));
  EXPECT_EQ(werk.start(), VelkorAddress(0x10000));
}

TEST(JD800SpecialSetup, KeyBlockIsNameKeyValuesThenTheTone) {
  const auto& truss = *specialSetupKeyWerk()->truss();
  Bytes body = truss.blankBody();
  // 16 bytes of the key's own, then the 72 of a tone as in a voice.
  ASSERT_EQ(body.size(), 88u);
  truss.setName(body, {}, "Kick Drum Long");
  // A name has ten bytes. The rest of a longer one is dropped and must not run into byte 10, the
  // mute group.
  EXPECT_EQ(std::string(body.begin(), body.begin() + 10), "Kick Drum ");
  EXPECT_EQ(body[10], 0);

  const std::pair<SynthPath, int> bytes[] = {
      {{sp::mute, sp::group}, 10}, {{sp::env, sp::mode}, 11}, {{sp::pan}, 12}, {{sp::fx, sp::mode}, 13}, {{sp::fx, sp::level}, 14},
      {{sp::velo, sp::curve}, 16}, {{sp::hold, sp::ctrl}, 17}, {{sp::amp, sp::env, sp::time, sp::i(3)}, 87},
  };
  for (const auto& [path, b] : bytes) EXPECT_EQ(truss.parm(path)->b, b) << path.stringPath();
  // The wave number keeps its two-byte packing, 16 bytes on.
  truss.setValue(body, {sp::wave, sp::number}, 130);
  // 130 = 1 * 128 + 2: the high part comes first, then the low 7 bits.
  EXPECT_EQ(body[31], 0x01);
  EXPECT_EQ(body[32], 0x02);
  EXPECT_EQ(truss.getValue(body, {sp::wave, sp::number}), 130);
  EXPECT_EQ(truss.parm({sp::pan})->span.dispOff(), -30);
  EXPECT_EQ(truss.parm({sp::mute, sp::group})->span.options().at(8), "H");
}

TEST(JD800SpecialSetup, CommonLists) {
  const TextIso& bend = aftertouchBendIso();
  // The scale is uneven at the bottom: 0 and 1 stand for -36 and -24, and from 2 upwards the text
  // is the value less 14, so 2 gives -12, 14 gives 0 and 26 gives 12.
  const std::pair<int, const char*> texts[] = {{0, "-36"}, {1, "-24"}, {2, "-12"}, {14, "0"}, {26, "12"}};
  for (const auto& [value, text] : texts) EXPECT_EQ(bend.forward(static_cast<float>(value)), text) << value;
  const auto& common = *specialSetupCommonWerk()->truss();
  // Lists of its own, ending otherwise than the voice's.
  const auto freqs = [&](zv::SynthPathItem band) { return common.parm({band, sp::freq})->span.options(); };
  EXPECT_EQ(freqs(sp::lo), (OptionMap{{0, "200"}, {1, "400"}}));
  EXPECT_EQ(freqs(sp::mid).size(), 17u);
  EXPECT_EQ(freqs(sp::mid).begin()->second, "200");
  EXPECT_EQ(freqs(sp::mid).rbegin()->second, "8kHz");
  EXPECT_EQ(freqs(sp::hi), (OptionMap{{0, "4k"}, {1, "8k"}}));
  EXPECT_EQ(common.parm({sp::aftertouch, sp::bend})->span.range(), (IntRange{0, 26}));
  EXPECT_EQ(common.parm({sp::lo, sp::gain})->span.dispOff(), -15);
}

TEST(JD800SpecialSetup, CompactOrOneMessagePerBlock) {
  const auto& truss = *specialSetupWerk()->truss();
  const MultiBody body = seededSetup(3);

  const Bytes file = truss.fileData(body);
  // 5378 data bytes and 22 frames of 10.
  ASSERT_EQ(file.size(), 5598u);
  const auto messages = SysexParser::midiMessages(file);
  // 21 full slices of 256 make 5376, which leaves 2 bytes for a twenty-second message.
  ASSERT_EQ(messages.size(), 22u);
  const Bytes last = messages.back().bytes();
  EXPECT_EQ(last.size(), 12u);
  // The last slice: 2 bytes at 01 2A 00.
  EXPECT_EQ(Bytes(last.begin() + 5, last.begin() + 8), (Bytes{0x01, 0x2A, 0x00}));
  EXPECT_EQ(truss.bodyData(file), body);

  MidiMessages blocks;
  for (const auto& entry : specialSetupMap()) {
    for (auto& m : entry.werk.sysexDataFn()(body.at(entry.path), 16, VelkorAddress(0x10000) + entry.address)) blocks.push_back(m);
  }
  const Bytes perBlock = concat(blocks);
  // 62 blocks, each with its own frame: 5378 + 620 = 5998.
  ASSERT_EQ(perBlock.size(), 5998u);
  EXPECT_EQ(truss.bodyData(perBlock), body);

  for (const int size : {5598, 5998}) EXPECT_TRUE(truss.isValidSize(size)) << size;
  // 5378 is the data without frames; the others miss a valid size by one.
  for (const int size : {5378, 5597, 5599, 5997}) EXPECT_FALSE(truss.isValidSize(size)) << size;
}

TEST(JD800SpecialSetup, AMissingKeySendsZerosInItsPlace) {
  MultiBody body = seededSetup(4);
  body.erase(key(12));
  const Bytes file = specialSetupWerk()->truss()->fileData(body);
  // The size does not change: the 88 bytes of the absent key are still sent.
  ASSERT_EQ(file.size(), 5598u);
  const auto parsed = specialSetupWerk()->truss()->bodyData(file);
  // The key comes back as a block of zeros, with its name and marker gone too, so this body is not
  // equal to the one written.
  EXPECT_EQ(parsed.at(key(12)), Bytes(88, 0));
  // The keys after it keep their places.
  EXPECT_EQ(parsed.at(key(13)), body.at(key(13)));
}

TEST(JD800SpecialSetup, StoredCopyAtItsOwnAddress) {
  const auto& bank = *specialSetupBankWerk()->truss();
  const MultiBody setup = seededSetup(8);
  // The bank has a single slot, so its file is as long as that of one setup.
  const Bytes file = bank.fileData(MultiBankBody{setup});
  ASSERT_EQ(file.size(), 5598u);
  const auto messages = SysexParser::midiMessages(file);
  const Bytes first = messages.front().bytes();
  // The slices start at 04 00 00 here, where the edited setup starts at 01 00 00.
  EXPECT_EQ(Bytes(first.begin() + 5, first.begin() + 8), (Bytes{0x04, 0x00, 0x00}));
  const MultiBankBody back = bank.bodyData(file);
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0], setup);
  EXPECT_TRUE(bank.isValidSize(5598));
}

// The stored copy a new bank holds is the new special setup, its keys named by their notes as
// there; its file is the bank's own, at 04 00 00, read back and written again unchanged.
TEST(JD800SpecialSetup, ANewBankHoldsTheNewSpecialSetup) {
  const auto& bank = *specialSetupBankWerk()->truss();
  const MultiBankBody& slots = bank.core.initBodyData;
  ASSERT_EQ(slots.size(), 1u);
  const MultiBody& setup = specialSetupWerk()->truss()->core.initBodyData;
  // Compared inside EXPECT_TRUE so that a failure prints this message rather than two bodies of 62
  // blocks.
  EXPECT_TRUE(slots[0] == setup) << "the slot differs from the new special setup";
  const auto& keyTruss = *specialSetupKeyWerk()->truss();
  EXPECT_EQ(keyTruss.getName(slots[0].at(key(0))), "Key C2");
  // Key 60 is MIDI note 96, the C five octaves above key 0.
  EXPECT_EQ(keyTruss.getName(slots[0].at(key(60))), "Key C7");
  const auto data = Velkor::Rsrc::find("jd800-special-setup-bank", "syx");
  ASSERT_TRUE(data);
  const Bytes file(data->begin(), data->end());
  // Byte for byte, so the slicing, the addresses and the checksums must match the resource as well
  // as the values.
  EXPECT_EQ(bank.fileData(slots), file);
  EXPECT_EQ(Bytes(file.begin() + 5, file.begin() + 8), (Bytes{0x04, 0x00, 0x00}));
}

}  // namespace JD800SpecialSetupTests
