/*
 * Checks how a whole voice and a bank of 64 travel as sysex. A voice is one common block and four
 * tones, kept as a map from path to bytes, and it can arrive in a compact form of three messages
 * or with one message per block. Seeded random voices are written in both forms and read back, and
 * the results must equal the starting body. Single edits are compared byte by byte with the
 * messages the editor would send, and the stored initial voice is checked against the truss and
 * the parameter spans.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "Fixtures/FakeEditor.h"
#include "Fixtures/ParmText.h"
#include "Fixtures/SeededRandom.h"
#include "Fixtures/VelkorPrinters.h"
#include "Velkor/JD990/JD990.h"
#include "Velkor/Rsrc.h"
#include "ZVAPI/AddressMap/VelkorEditorTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorMultiBankTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorMultiPatchTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorSinglePatchTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorSysexTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Midi/SysexParser.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/Random.h"
#include "ZVAPI/Vocabulary/SynthPathTree.h"

// Names of this file stay its own where test files are compiled together.
namespace JD990VoiceTests {

using namespace zv;
using namespace Velkor::JD990;
using zv::testing::FakeEditor;

using zv::testing::concat;

namespace {

using zv::testing::seeded;

/// A voice of random values inside their spans, with the given name.
MultiBody seededVoice(std::uint32_t seed, const std::string& name) {
  // The source stays replaced until the function returns, so a given seed yields the same voice
  // again; the bank test relies on different seeds to tell its slots apart.
  ScopedRandomSource source(seeded(seed));
  MultiBody body;
  for (const auto& entry : jd990VoiceMap()) {
    const auto& truss = *entry.werk.truss();
    Bytes bytes = truss.blankBody();
    for (const auto& [path, value] : truss.randomize()) truss.setValue(bytes, path, value);
    body[entry.path] = bytes;
  }
  // The name goes in last because the loop stores a whole new common block, which would overwrite
  // it.
  jd990VoiceCommonWerk()->truss()->setName(body[{sp::common}], {}, name);
  return body;
}

std::vector<std::pair<VelkorAddress, std::size_t>> layout(const MidiMessages& messages) {
  std::vector<std::pair<VelkorAddress, std::size_t>> out;
  for (const auto& m : messages) {
    const Bytes b = m.bytes();
    // Eleven bytes of a message are not data: five of header, four of address, a checksum and the
    // closing 0xF7. A message of 129 bytes therefore carries 118.
    out.push_back({jd990SysexWerk().address(b), b.size() - 11});
  }
  return out;
}

/// The messages the editor sends for a change of `path` in the voice at 03 00 00 00.
std::vector<Bytes> sentForEdit(const SynthPath& path, int value) {
  const auto& werk = *jd990VoiceWerk();
  MultiBody body = werk.truss()->core.initBodyData;
  // The new value is put in the body as well as in the change, so both inputs to midiCommand
  // agree.
  werk.truss()->setValue(body, path, value);
  const auto editor = jd990SysexWerk().editorWerk("jd990-test", std::nullopt, {{{sp::patch}, VelkorAddress(0x03000000), jd990VoiceWerk()}});
  SynthPathInts change;
  change.set(path, value);
  FakeEditor fake;
  const auto command =
      midiCommand(editor.midiOuts().at(0).second, PatchChange::paramsChange(change), SysexBodyData::multi(body), *werk.truss(), fake);
  // No command becomes an empty list, which a caller sees as a mismatch; a command of another kind
  // throws. The pauses between messages are dropped.
  if (!command) return {};
  const auto* multi = std::get_if<RxMidi::Command::SendMulti>(&command->kind);
  if (!multi) throw std::runtime_error("not a timed message list");
  std::vector<Bytes> out;
  for (const auto& [message, pause] : multi->messages) out.push_back(message.bytes());
  return out;
}

}  // namespace

TEST(JD990Voice, CommonThenFourTonesBackToBack) {
  const auto& werk = *jd990VoiceWerk();
  // Addresses count in base 128, seven bits to a byte. The common block takes 118 bytes (0x076)
  // and a tone 92, so the second tone starts at 210, which is 1 * 128 + 82 and is written 0x152.
  const std::pair<SynthPath, std::int64_t> expected[] = {
      {{sp::common}, 0x000}, {{sp::tone, sp::i(0)}, 0x076}, {{sp::tone, sp::i(1)}, 0x152},
      {{sp::tone, sp::i(2)}, 0x22E}, {{sp::tone, sp::i(3)}, 0x30A},
  };
  ASSERT_EQ(werk.map().size(), 5u);
  for (std::size_t k = 0; k < 5; ++k) {
    EXPECT_EQ(werk.map()[k].path, expected[k].first);
    EXPECT_EQ(werk.map()[k].address, VelkorAddress(expected[k].second));
  }
  // 0x22E is 2 * 128 + 46 = 302, the same as 118 + 2 * 92.
  EXPECT_EQ(werk.map()[3].address.intValue(), 302);
  EXPECT_EQ(werk.start(), VelkorAddress(0x03000000));
  EXPECT_EQ(werk.size().intValue(), 486);
  // Both sizes hold the same 486 data bytes: five messages add 5 * 11 to make 541, and three add 3
  // * 11 to make 519. The bare 486 is refused because it leaves no room for message framing.
  for (const int size : {541, 519}) EXPECT_TRUE(werk.truss()->isValidSize(size)) << size;
  for (const int size : {520, 540, 486}) EXPECT_FALSE(werk.truss()->isValidSize(size)) << size;
}

TEST(JD990Voice, CompactAndPerBlockFormsReadTheSame) {
  const auto& werk = *jd990VoiceWerk();
  const MultiBody body = seededVoice(7, "Round Trip");
  // The stored name is padded with spaces to 16 bytes, while getName below returns it without the
  // padding.
  EXPECT_EQ(std::string(body.at({sp::common}).begin(), body.at({sp::common}).begin() + 16), "Round Trip      ");

  const auto sent = werk.sysexDataFn()(body, 16, VelkorAddress(0x03000000));
  // The common block has a message to itself, and the four tones run on as one stretch of 368
  // bytes, cut into 256 and 112. The cut ignores tone borders, so reading back must reassemble by
  // address. The last part starts at 118 + 256 = 374, written 0x276.
  EXPECT_EQ(layout(sent), (std::vector<std::pair<VelkorAddress, std::size_t>>{
                              {VelkorAddress(0x03000000), 118}, {VelkorAddress(0x03000076), 256}, {VelkorAddress(0x03000276), 112}}));
  const Bytes compact = concat(sent);
  ASSERT_EQ(compact.size(), 519u);
  EXPECT_EQ(werk.truss()->bodyData(compact), body);
  EXPECT_EQ(werk.truss()->fileData(body), compact);
  EXPECT_EQ(werk.truss()->getName(werk.truss()->bodyData(compact)), "Round Trip");

  MidiMessages blocks;
  for (const auto& entry : jd990VoiceMap()) {
    // A block's address is relative to the voice, so the voice's start is added to it.
    for (auto& m : entry.werk.sysexDataFn()(body.at(entry.path), 16, VelkorAddress(0x03000000) + entry.address)) blocks.push_back(m);
  }
  ASSERT_EQ(blocks.size(), 5u);
  EXPECT_EQ(blocks[0].bytes().size(), 129u);
  const Bytes perBlock = concat(blocks);
  ASSERT_EQ(perBlock.size(), 541u);
  EXPECT_EQ(werk.truss()->bodyData(perBlock), body);
}

TEST(JD990Voice, SingleEditsGoToTheEditedVoice) {
  using namespace zv::sp;
  // The byte before 0xF7 brings the sum of address and data to a multiple of 128: 3 + 16 + 100 + 9
  // = 128.
  EXPECT_EQ(sentForEdit({common, level}, 100),
            (std::vector<Bytes>{{0xF0, 0x41, 0x10, 0x57, 0x12, 0x03, 0x00, 0x00, 0x10, 0x64, 0x09, 0xF7}}));
  // A two-byte value goes out as one message with both bytes: 200 is 1 * 128 + 72, sent as 0x01
  // 0x48.
  EXPECT_EQ(sentForEdit({common, delay, mid, sp::time}, 200),
            (std::vector<Bytes>{{0xF0, 0x41, 0x10, 0x57, 0x12, 0x03, 0x00, 0x00, 0x65, 0x01, 0x48, 0x4F, 0xF7}}));
  // The tone's start, 0x22E, plus the parameter's offset of 0x19 gives 0x247.
  EXPECT_EQ(sentForEdit({tone, i(2), cutoff}, 50),
            (std::vector<Bytes>{{0xF0, 0x41, 0x10, 0x57, 0x12, 0x03, 0x00, 0x02, 0x47, 0x32, 0x02, 0xF7}}));
}

TEST(JD990VoiceBank, SixtyFourVoicesFromSixZeroZeroZero) {
  const auto& bank = *jd990VoiceBankWerk();
  const auto& truss = *bank.truss();
  EXPECT_EQ(bank.start(), VelkorAddress(0x06000000));
  MultiBankBody voices;
  // Seeds and names differ from slot to slot, so voices read back into the wrong slots would not
  // compare equal.
  for (int n = 0; n < 64; ++n) voices.push_back(seededVoice(200 + static_cast<std::uint32_t>(n), "Voice " + std::to_string(n + 1)));

  const Bytes file = truss.fileData(voices);
  // 64 voices of 519 bytes make 33216, in 64 * 3 = 192 messages; one message per block makes 64 *
  // 541 = 34624.
  ASSERT_EQ(file.size(), 33216u);
  const auto messages = SysexParser::midiMessages(file);
  ASSERT_EQ(messages.size(), 192u);
  const MidiMessages last(messages.end() - 3, messages.end());
  // The slot number sits in the second address byte, so the last slot, 63, starts at 0x063F0000.
  EXPECT_EQ(layout(last), (std::vector<std::pair<VelkorAddress, std::size_t>>{
                              {VelkorAddress(0x063F0000), 118}, {VelkorAddress(0x063F0076), 256}, {VelkorAddress(0x063F0276), 112}}));
  EXPECT_EQ(truss.bodyData(file), voices);

  // A message per block, as a bank dumped block by block arrives.
  MidiMessages blocks;
  for (std::size_t n = 0; n < voices.size(); ++n) {
    // Three parts make up the address: the bank's start, the slot's offset and, below, the block's
    // place in the voice.
    const VelkorAddress slot = bank.start() + bank.iso().address(static_cast<std::uint8_t>(n));
    for (const auto& entry : jd990VoiceMap()) {
      for (auto& m : entry.werk.sysexDataFn()(voices[n].at(entry.path), 16, slot + entry.address)) blocks.push_back(m);
    }
  }
  const Bytes perBlock = concat(blocks);
  ASSERT_EQ(perBlock.size(), 34624u);
  EXPECT_EQ(truss.bodyData(perBlock), voices);
  for (const int size : {33216, 34624}) EXPECT_TRUE(truss.isValidSize(size)) << size;
  for (const int size : {33215, 34625}) EXPECT_FALSE(truss.isValidSize(size)) << size;
}

TEST(JD990Voice, InitialFileIsOurOwnAndInsideItsSpans) {
  const auto file = Velkor::Rsrc::find("jd990-voice", "syx");
  ASSERT_TRUE(file);
  const Bytes bytes(file->begin(), file->end());
  ASSERT_EQ(bytes.size(), 519u);
  const auto& werk = *jd990VoiceWerk();
  const MultiBody init = werk.truss()->core.initBodyData;
  EXPECT_EQ(werk.truss()->bodyData(bytes), init);
  EXPECT_EQ(werk.truss()->getName(init), "Init Voice");
  // Writing the initial voice must reproduce the stored bytes exactly, so the resource has to be
  // kept in the compact three-message form.
  EXPECT_EQ(werk.truss()->fileData(init), bytes);
  for (const auto& entry : jd990VoiceMap()) {
    const auto& truss = *entry.werk.truss();
    for (const auto& [path, p] : truss.parms) {
      const auto v = truss.getValue(init.at(entry.path), path);
      // The value is optional; the test stops here if it is absent, before the next line
      // dereferences it.
      ASSERT_TRUE(v) << entry.path.stringPath() << path.stringPath();
      EXPECT_TRUE(*v >= p.span.range().lo && *v <= p.span.range().hi) << entry.path.stringPath() << path.stringPath() << " " << *v;
    }
  }
  const std::pair<SynthPath, int> values[] = {
      {{sp::common, sp::tone, sp::i(0), sp::on}, 1}, {{sp::common, sp::tone, sp::i(1), sp::on}, 0},
      {{sp::common, sp::tone, sp::i(3), sp::on}, 0}, {{sp::common, sp::tone, sp::i(2), sp::key, sp::hi}, 127},
      {{sp::common, sp::pan}, 50},                   {{sp::tone, sp::i(0), sp::pitch, sp::coarse}, 48},
      {{sp::tone, sp::i(3), sp::pitch, sp::fine}, 50}, {{sp::tone, sp::i(1), sp::bias, sp::level}, 10},
  };
  for (const auto& [path, value] : values) EXPECT_EQ(werk.truss()->getValue(init, path), value) << path.stringPath();
}

// Compares all 64 slots with the single voice's initial body, so a change to the initial voice has
// to reach the bank as well.
TEST(JD990VoiceBank, ANewBankHoldsTheNewVoiceInEverySlot) {
  const auto& bank = *jd990VoiceBankWerk()->truss();
  ASSERT_EQ(bank.core.initBodyData.size(), 64u);
  for (const auto& slot : bank.core.initBodyData) EXPECT_EQ(slot, jd990VoiceWerk()->truss()->core.initBodyData);
}

}  // namespace JD990VoiceTests
