// The DW-8000 voice: its parameter table, its messages, and voices and banks read from and
// written to files.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "Drell/DW8000/DW8000.h"
#include "Fixtures/FakeEditor.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Midi/SysexParser.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

// Names of this file stay its own where test files are compiled together.
namespace DW8000VoiceTests {

using namespace zv;
using namespace zv::sp;
using namespace Drell;
using zv::testing::FakeEditor;

namespace {

const SinglePatchTruss& voice() { return *DW8K::voiceTruss(); }
const SingleBankTruss& bank() { return *DW8K::voiceBankTruss(); }

/// 51 bytes, each 0-127.
Bytes seededBody(std::uint32_t seed) {
  std::mt19937 gen(seed);
  Bytes body(DW8K::bodyCount);
  for (auto& b : body) b = static_cast<std::uint8_t>(gen() & 0x7F);
  return body;
}

Bytes joined(const MidiMessages& messages) { return joinedBytes(messages); }

Bytes writeRequest(int location) { return {0xF0, 0x42, 0x30, 0x03, 0x11, static_cast<std::uint8_t>(location), 0xF7}; }

/// The option text of a stored value.
std::string optionText(const SynthPath& path, int value) {
  const Parm* p = voice().parm(path);
  if (!p) return "<no parameter>";
  const auto options = p->span.options();
  const auto found = options.find(value);
  return found == options.end() ? "<no option>" : found->second;
}

}  // namespace

TEST(DW8000Voice, FiftyOneParametersOneToAByteWithTheirNumbers) {
  const auto& parms = DW8K::voiceParms();
  ASSERT_EQ(parms.size(), 51u);
  std::vector<int> numbers;
  for (std::size_t k = 0; k < parms.size(); ++k) {
    SCOPED_TRACE(parms[k].path.stringPath());
    ASSERT_TRUE(parms[k].b);
    EXPECT_EQ(*parms[k].b, static_cast<int>(k));
    EXPECT_FALSE(parms[k].bits);
    EXPECT_FALSE(parms[k].label);
    EXPECT_TRUE(parms[k].extra.empty());
    ASSERT_TRUE(parms[k].p);
    numbers.push_back(*parms[k].p);
  }
  // Blocks of the instrument's own numbering; the assign mode and the parameter number have none.
  std::vector<int> expected;
  for (const auto& [lo, hi] :
       std::vector<std::pair<int, int>>{{11, 17}, {21, 26}, {0, 0}, {0, 0}, {31, 35}, {41, 47}, {51, 57}, {61, 67}, {71, 77}, {81, 83}}) {
    for (int n = lo; n <= hi; ++n) expected.push_back(n);
  }
  EXPECT_EQ(numbers, expected);
  EXPECT_EQ(voice().parm({assign, mode})->p, 0);
  EXPECT_EQ(voice().parm({param, number})->p, 0);

  struct Case {
    SynthPath path;
    int value;
    std::string text;
  };
  for (const auto& c : std::vector<Case>{{{osc, i(1), wave}, 15, "16: Sine"},
                                         {{osc, i(0), wave}, 0, "1: Saw"},
                                         {{osc, i(0), octave}, 0, "16'"},
                                         {{interval}, 4, "5th"},
                                         {{filter, keyTrk}, 3, "Full"},
                                         {{lfo, wave}, 2, "Rev Saw"},
                                         {{assign, mode}, 3, "Unison 2"}}) {
    EXPECT_EQ(optionText(c.path, c.value), c.text) << c.path.stringPath();
  }
  for (const int n : {0, 1}) EXPECT_EQ(voice().parm({osc, i(n), wave})->span.options().size(), 16u) << n;
  const std::vector<std::pair<SynthPath, IntRange>> ranges{
      {{cutoff}, {0, 63}},       {{detune}, {0, 6}},          {{bend, pitch}, {0, 12}},   {{bend, filter}, {0, 1}},
      {{delay, scale}, {0, 15}}, {{param, number}, {0, 127}}, {{aftertouch, amp}, {0, 3}}};
  for (const auto& [path, range] : ranges) EXPECT_EQ(voice().parm(path)->span.range(), range) << path.stringPath();
  // A voice has no name.
  EXPECT_TRUE(voice().allNames(voice().core.initBodyData).empty());
  EXPECT_EQ(voice().getName(voice().core.initBodyData), std::nullopt);
}

TEST(DW8000Voice, MessagesAreFramedOnTheBasicChannel) {
  const Bytes body = seededBody(3);
  const Bytes file = voice().fileData(body);
  ASSERT_EQ(file.size(), 57u);
  EXPECT_EQ(Bytes(file.begin(), file.begin() + 5), (Bytes{0xF0, 0x42, 0x30, 0x03, 0x40}));
  EXPECT_EQ(Bytes(file.begin() + 5, file.end() - 1), body);
  EXPECT_EQ(file.back(), 0xF7);

  FakeEditor editor;
  editor.channel = 15;
  EXPECT_EQ(joined(DW8K::dumpRequest().call(body, &editor)), (Bytes{0xF0, 0x42, 0x3F, 0x03, 0x10, 0xF7}));

  editor.channel = 2;
  const auto change = DW8K::paramChange({cutoff}, voice().parm({cutoff}), 40);
  ASSERT_TRUE(change);
  EXPECT_EQ(joined(change->first.call(body, &editor)), (Bytes{0xF0, 0x42, 0x32, 0x03, 0x41, 0x0F, 0x28, 0xF7}));
  EXPECT_EQ(change->second, 10);

  const Bytes written = joined(DW8K::writeVoice(9).call(body, nullptr));
  ASSERT_EQ(written.size(), 64u);
  EXPECT_EQ(Bytes(written.begin(), written.begin() + 57), file);
  EXPECT_EQ(Bytes(written.begin() + 57, written.end()), writeRequest(9));
}

// Sent to byte 0, a parameter the voice does not hold would set oscillator 1's octave behind
// the musician's back: it sends nothing instead.
TEST(DW8000Voice, AParameterWithoutAByteSendsNothing) {
  EXPECT_FALSE(DW8K::paramChange({lfo, wave}, nullptr, 2));
  const Parm numberOnly = Parm::makeNumbered(std::nullopt, {lfo, wave}, 61);
  EXPECT_FALSE(DW8K::paramChange({lfo, wave}, &numberOnly, 2));

  // Through the editor's transform, a change that also holds an unknown path sends only the known one.
  FakeEditor editor;
  Bytes body(DW8K::bodyCount, 0);
  voice().setValue(body, {reson}, 7);
  const auto command = midiCommand(DW8K::voiceTransform(), PatchChange::paramsChange(SynthPathInts{{{reson}, 7}, {{chorus}, 1}}),
                                   SysexBodyData::single(body), voice(), editor);
  ASSERT_TRUE(command);
  const auto& messages = std::get<RxMidi::Command::SendMulti>(command->kind).messages;
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].first.bytes(), (Bytes{0xF0, 0x42, 0x30, 0x03, 0x41, 0x10, 0x07, 0xF7}));
}

TEST(DW8000Voice, VoiceFilesReadAndWriteTheSameBody) {
  const Bytes init = voice().core.initBodyData;
  ASSERT_EQ(init.size(), 51u);
  const Bytes initFile = voice().fileData(init);
  EXPECT_EQ(voice().fileData(voice().bodyData(initFile)), initFile);

  for (std::uint32_t seed : {1u, 77u, 4242u}) {
    const Bytes body = seededBody(seed);
    const Bytes file = voice().fileData(body);
    EXPECT_EQ(voice().bodyData(file), body) << seed;
    // A voice as a bank file holds it: the dump, then the write request.
    const Bytes stored = joined(DW8K::writeVoice(3).call(body, nullptr));
    EXPECT_TRUE(voice().isValidFileData(stored));
    EXPECT_EQ(voice().bodyData(stored), body) << seed;
  }
  for (int size : {56, 58, 63, 65}) EXPECT_FALSE(voice().isValidSize(size)) << size;
  EXPECT_TRUE(voice().isValidSize(57));
  EXPECT_TRUE(voice().isValidSize(64));
  // Short data reads its missing bytes as zeros, never past the end.
  EXPECT_EQ(DW8K::voiceFromMidi().call({}), Bytes(51, 0));
}

// Of the bank's and the voice's sizes, files that are not DW-8000 dumps: raw bytes, another
// maker's bank of 16 voices (F0 44 00 00 70 20 location, 256 data bytes, F7: 264 bytes each,
// 4224 in all) and another maker's 57-byte settings dump (F0 41 10 00 00 00 0E 12, a four-byte
// address, 43 data bytes, checksum, F7).
TEST(DW8000Voice, FilesOfItsSizesThatAreNotItsDumpsAreRefused) {
  Bytes otherBank;
  for (std::uint8_t location = 0; location < 16; ++location) {
    otherBank.insert(otherBank.end(), {0xF0, 0x44, 0x00, 0x00, 0x70, 0x20, location});
    otherBank.insert(otherBank.end(), 256, 0x05);
    otherBank.push_back(0xF7);
  }
  ASSERT_EQ(otherBank.size(), 4224u);
  ASSERT_TRUE(bank().isValidSize(4224));
  Bytes otherSettings{0xF0, 0x41, 0x10, 0x00, 0x00, 0x00, 0x0E, 0x12, 0x02, 0x00, 0x00, 0x00};
  otherSettings.insert(otherSettings.end(), 43, 0x40);
  otherSettings.insert(otherSettings.end(), {0x2A, 0xF7});
  ASSERT_EQ(otherSettings.size(), 57u);

  for (const Bytes& data : {Bytes(4096, 0x00), Bytes(3648, 0x7F), otherBank}) {
    EXPECT_FALSE(bank().isValidFileData(data)) << data.size();
    EXPECT_FALSE(bank().isCompleteFetch(data)) << data.size();
  }
  for (const Bytes& data : {Bytes(57, 0x00), otherSettings}) {
    EXPECT_FALSE(voice().isValidFileData(data));
    EXPECT_FALSE(voice().isCompleteFetch(data));
  }
  // Its own bank with one dump of another model among them.
  Bytes file = bank().fileData(bank().initSysexBodyData());
  file[64 * 5 + 3] = 0x19;
  EXPECT_FALSE(bank().isValidFileData(file));
}

TEST(DW8000Voice, BankFilesOfEveryLayoutReadTheSameVoices) {
  BankBody voices;
  for (std::uint32_t k = 0; k < 64; ++k) voices.push_back(seededBody(100 + k));
  const Bytes file = bank().fileData(voices);
  ASSERT_EQ(file.size(), 4096u);
  for (int loc : {0, 5, 63}) {
    const auto at = static_cast<std::size_t>(64 * loc);
    EXPECT_EQ(Bytes(file.begin() + at, file.begin() + at + 57), voice().fileData(voices[static_cast<std::size_t>(loc)])) << loc;
    EXPECT_EQ(Bytes(file.begin() + at + 57, file.begin() + at + 64), writeRequest(loc)) << loc;
  }
  EXPECT_EQ(bank().bodyData(file), voices);

  Bytes dumpsOnly, withProgramChanges;
  for (int loc = 0; loc < 64; ++loc) {
    const Bytes dump = voice().fileData(voices[static_cast<std::size_t>(loc)]);
    dumpsOnly.insert(dumpsOnly.end(), dump.begin(), dump.end());
    withProgramChanges.push_back(0xC0);
    withProgramChanges.push_back(static_cast<std::uint8_t>(loc));
    withProgramChanges.insert(withProgramChanges.end(), dump.begin(), dump.end());
    const Bytes request = writeRequest(loc);
    withProgramChanges.insert(withProgramChanges.end(), request.begin(), request.end());
  }
  ASSERT_EQ(dumpsOnly.size(), 3648u);
  ASSERT_EQ(withProgramChanges.size(), 4224u);
  for (const Bytes* data : std::vector<const Bytes*>{&file, &dumpsOnly, &withProgramChanges}) {
    EXPECT_TRUE(bank().isValidFileData(*data)) << data->size();
    EXPECT_EQ(bank().bodyData(*data), voices) << data->size();
  }
  EXPECT_FALSE(bank().isValidSize(4095));
  EXPECT_FALSE(bank().isValidFileData(Bytes(file.begin(), file.end() - 1)));

  // Neither 64 nor 128 messages: nothing is taken for a voice.
  const MidiMessages messages = SysexParser::midiMessages(file);
  ASSERT_EQ(messages.size(), 128u);
  for (std::size_t count : {63u, 129u}) {
    MidiMessages some(messages.begin(), messages.begin() + static_cast<long>(std::min<std::size_t>(count, 128)));
    if (count > 128) some.push_back(messages[0]);
    EXPECT_EQ(DW8K::voiceBankFromMidi().call(some), BankBody(64, Bytes(51, 0))) << count;
  }
}

}  // namespace DW8000VoiceTests
