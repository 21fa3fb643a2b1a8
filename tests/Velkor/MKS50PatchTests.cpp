#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "Fixtures/FakeEditor.h"
#include "Fixtures/SeededRandom.h"
#include "Fixtures/SevenBit.h"
#include "Velkor/AlphaJuno/AlphaJunoTone.h"
#include "Velkor/AlphaJuno/MKS50Patch.h"
#include "Velkor/Rsrc.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Midi/SysexParser.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/Console.h"
#include "ZVAPI/Vocabulary/Random.h"

// Names of this file stay its own where test files are compiled together.
namespace MKS50PatchTests {

using namespace zv;
using namespace zv::sp;
using namespace Velkor;
using zv::testing::FakeEditor;

namespace {

const SinglePatchTruss& patchT() { return *MKS50Patch::patchTruss(); }
const SingleBankTruss& bankT() { return *MKS50Patch::bankTruss(); }

Bytes cut(const Bytes& b, std::size_t at, std::size_t n) {
  return Bytes(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at + n));
}

/// A patch whose switches are all off (their stored bits set) and whose other values are 0.
Bytes switchesOff() {
  Bytes body(32, 0);
  body[9] = 0x7F;
  return body;
}

/// The bytes of the messages a change of `body` sends, with an editor on `channel`.
std::vector<Bytes> sent(const PatchChange& change, const Bytes& body, int channel) {
  FakeEditor editor;
  editor.channel = channel;
  const auto command = midiCommand(MKS50Patch::patchTransform(), change, SysexBodyData::single(body), patchT(), editor);
  std::vector<Bytes> out;
  if (!command) return out;
  for (const auto& [m, pause] : std::get<RxMidi::Command::SendMulti>(command->kind).messages) {
    out.push_back(m.bytes());
    EXPECT_DOUBLE_EQ(pause, 0);
  }
  return out;
}

/// One edit as the editor makes it: the value written into the body, then sent.
std::vector<Bytes> sentEdit(Bytes body, const SynthPath& path, int value, int channel = 2) {
  patchT().setValue(body, path, value);
  return sent(PatchChange::paramsChange(SynthPathInts{{path, value}}), body, channel);
}

Bytes seededPatch(std::uint32_t seed) {
  std::mt19937 gen(seed);
  Bytes body(32);
  for (auto& b : body) b = static_cast<std::uint8_t>(gen() & 0xFF);
  return body;
}

}  // namespace

TEST(MKS50Patch, ValuesAreStoredTheInstrumentsWay) {
  struct Case {
    SynthPath path;
    int value;
    int byte;
    std::uint8_t stored;
  };
  // On a body whose switches are off: a switch turned on clears its bit.
  const Case cases[] = {
      {{transpose}, -12, 5, 116},   {{transpose}, 12, 5, 12},    {{detune}, 63, 7, 63}, {{detune}, -63, 7, 65},
      {{aftertouch}, 1, 9, 0x3F},   {{porta, ctrl}, 1, 9, 0x7E}, {{sysex}, 0, 9, 0x7F}, {{key, assign}, 3, 10, 0x60},
      {{key, assign}, 2, 10, 0x40}, {{porta}, 1, 10, 0x10},      {{bend}, 12, 8, 0xC0}, {{chord}, 15, 8, 0x0F},
      {{tone}, 127, 0, 127},        {{key, lo}, 12, 1, 12},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.stringPath() + " " + std::to_string(c.value));
    Bytes body = switchesOff();
    patchT().setValue(body, c.path, c.value);
    EXPECT_EQ(body[static_cast<std::size_t>(c.byte)], c.stored);
    EXPECT_EQ(patchT().getValue(body, c.path), c.value);
  }
  // Fields that share a byte leave each other alone.
  Bytes body(32, 0);
  patchT().setValue(body, {bend}, 12);
  patchT().setValue(body, {chord}, 15);
  EXPECT_EQ(body[8], 0xCF);
  patchT().setValue(body, {key, assign}, 3);
  patchT().setValue(body, {porta}, 1);
  EXPECT_EQ(body[10], 0x70);
  patchT().setValue(body, {key, assign}, 0);
  EXPECT_EQ(body[10], 0x10);
  // A stored 116 reads back as -12; a zero switch bit reads as on.
  EXPECT_EQ(patchT().getValue(body, {transpose}), 0);
  body[5] = 116;
  EXPECT_EQ(patchT().getValue(body, {transpose}), -12);
  EXPECT_EQ(patchT().getValue(body, {hold}), 1);
}

TEST(MKS50Patch, ParametersByNumber) {
  ASSERT_EQ(MKS50Patch::parms().size(), 19u);
  const auto& byNumber = MKS50Patch::parmsByNumber();
  ASSERT_EQ(byNumber.size(), 13u);
  for (const auto& [number, list] : byNumber) EXPECT_EQ(list.size(), number == 9 ? 7u : 1u) << number;
  std::vector<SynthPath> switches;
  for (const auto& p : byNumber.at(9)) switches.push_back(p.path);
  EXPECT_EQ(switches, (std::vector<SynthPath>{{aftertouch}, {bend, ctrl}, {sysex}, {hold}, {modWheel}, {volume, ctrl}, {porta, ctrl}}));
  EXPECT_EQ(byNumber.at(4).front().path, (SynthPath{porta}));
  EXPECT_EQ(byNumber.at(12).front().path, (SynthPath{key, assign}));
  const auto* toneParm = patchT().parm({tone});
  ASSERT_TRUE(toneParm);
  EXPECT_EQ(toneParm->span.options().size(), 128u);
  EXPECT_EQ(toneParm->span.options().at(0), "1");
  EXPECT_EQ(toneParm->span.options().at(127), "128");
  EXPECT_EQ(patchT().parm({key, assign})->span.options(), (OptionMap{{0, "Poly"}, {2, "Chord"}, {3, "Mono"}}));
}

TEST(MKS50Patch, WholePatchMessage) {
  Bytes body = switchesOff();
  patchT().setName(body, "Bass 1");
  patchT().setValue(body, {tone}, 70);
  patchT().setValue(body, {transpose}, -12);
  patchT().setValue(body, {detune}, -63);
  patchT().setValue(body, {bend}, 12);
  patchT().setValue(body, {chord}, 15);
  patchT().setValue(body, {key, assign}, 3);
  patchT().setValue(body, {porta}, 1);
  patchT().setValue(body, {aftertouch}, 1);
  // The name bytes' top bits are not the name's.
  for (int k = 11; k < 21; ++k) body[static_cast<std::size_t>(k)] |= 0xC0;
  const Bytes file = patchT().fileData(body);
  ASSERT_EQ(file.size(), 31u);
  EXPECT_EQ(cut(file, 0, 7), (Bytes{0xF0, 0x41, 0x35, 0x00, 0x23, 0x30, 0x01}));
  // Numbers 0-12: tone, key lo/hi, porta time, porta switch, mod, key shift, volume, detune,
  // switches, bend, chord, key assign.
  EXPECT_EQ(cut(file, 7, 13), (Bytes{70, 0, 0, 0, 1, 0, 116, 0, 65, 0x3F, 0x0C, 0x0F, 0x60}));
  EXPECT_EQ(cut(file, 20, 10), (Bytes{1, 26, 44, 44, 62, 53, 62, 62, 62, 62}));
  EXPECT_EQ(file[30], 0xF7);
  EXPECT_TRUE(zv::testing::sevenBitInside(file));
  EXPECT_TRUE(patchT().isValidFileData(file));

  // Read back: every value and the name; past the name zeros, and 0A in the last byte.
  const Bytes read = patchT().bodyData(file);
  ASSERT_EQ(read.size(), 32u);
  EXPECT_EQ(patchT().allValues(read), patchT().allValues(body));
  EXPECT_EQ(patchT().getName(read), "Bass 1");
  EXPECT_EQ(cut(read, 21, 10), Bytes(10, 0));
  EXPECT_EQ(read[31], 0x0A);
  EXPECT_EQ(patchT().fileData(read), file);

  // A live message names the editor's channel.
  FakeEditor editor;
  editor.channel = 9;
  EXPECT_EQ(patchT().toMidiFn.call(body, &editor).at(0).bytes()[3], 0x09);

  // A seeded patch: every byte 7-bit, and what the message carries comes back.
  const Bytes seeded = seededPatch(50);
  const Bytes seededFile = patchT().fileData(seeded);
  EXPECT_TRUE(zv::testing::sevenBitInside(seededFile));
  EXPECT_EQ(patchT().fileData(patchT().bodyData(seededFile)), seededFile);
}

TEST(MKS50Patch, ReceivedPatchMessages) {
  Bytes message = patchT().fileData(switchesOff());
  message[7 + 12] = 0x40;
  // Name codes arrive with bit 6 set: only bits 0-5 are the code.
  for (int k = 0; k < 10; ++k) message[static_cast<std::size_t>(20 + k)] = static_cast<std::uint8_t>(0x40 | k);
  const Bytes read = patchT().bodyData(message);
  EXPECT_EQ(patchT().getValue(read, {key, assign}), 2);
  EXPECT_EQ(patchT().getName(read), "ABCDEFGHIJ");
  for (int k = 11; k < 21; ++k) EXPECT_EQ(read[static_cast<std::size_t>(k)] & 0xC0, 0) << k;

  // A patch in bank form: 64 nibbles, low first.
  const Bytes seeded = seededPatch(7);
  Bytes nibbles;
  for (const auto b : seeded) {
    nibbles.push_back(b & 0x0F);
    nibbles.push_back(b >> 4);
  }
  EXPECT_EQ(patchT().fromMidiFn.call({MidiMessage::sysex(nibbles)}), seeded);
  EXPECT_TRUE(patchT().isValidFileData(nibbles));

  // Anything else: a zero patch and one line.
  ConsoleCapture console;
  EXPECT_EQ(patchT().fromMidiFn.call({MidiMessage::sysex(Bytes(53, 0x11))}), Bytes(32, 0));
  EXPECT_EQ(console.lines(), (std::vector<std::string>{"MKS-50 Patch: Unknown data count for init"}));
  EXPECT_FALSE(patchT().isValidFileData(Bytes(53, 0x11)));
  // A tone message is no patch.
  EXPECT_FALSE(patchT().isValidFileData(AlphaJunoTone::patchTruss()->fileData(AlphaJunoTone::patchTruss()->core.initBodyData)));
}

TEST(MKS50Patch, SingleParameterMessages) {
  EXPECT_EQ(sentEdit(Bytes(32, 0), {transpose}, -12), (std::vector<Bytes>{{0xF0, 0x41, 0x36, 0x02, 0x23, 0x30, 0x01, 0x06, 0x74, 0xF7}}));
  EXPECT_EQ(sentEdit(Bytes(32, 0), {key, assign}, 3), (std::vector<Bytes>{{0xF0, 0x41, 0x36, 0x02, 0x23, 0x30, 0x01, 0x0C, 0x60, 0xF7}}));
  EXPECT_EQ(sentEdit(Bytes(32, 0), {porta}, 1), (std::vector<Bytes>{{0xF0, 0x41, 0x36, 0x02, 0x23, 0x30, 0x01, 0x04, 0x01, 0xF7}}));
  // Bend and chord travel as plain numbers, not where they sit in their byte.
  EXPECT_EQ(sentEdit(Bytes(32, 0), {bend}, 12, 0), (std::vector<Bytes>{{0xF0, 0x41, 0x36, 0x00, 0x23, 0x30, 0x01, 0x0A, 0x0C, 0xF7}}));
  EXPECT_EQ(sentEdit(Bytes(32, 0), {chord}, 15, 0), (std::vector<Bytes>{{0xF0, 0x41, 0x36, 0x00, 0x23, 0x30, 0x01, 0x0B, 0x0F, 0xF7}}));
  // A switch sends the whole switch byte as it is after the change.
  Bytes someOff = switchesOff();
  someOff[9] = 0x75;
  EXPECT_EQ(sentEdit(someOff, {aftertouch}, 1), (std::vector<Bytes>{{0xF0, 0x41, 0x36, 0x02, 0x23, 0x30, 0x01, 0x09, 0x35, 0xF7}}));
  EXPECT_EQ(sentEdit(Bytes(32, 0), {hold}, 0), (std::vector<Bytes>{{0xF0, 0x41, 0x36, 0x02, 0x23, 0x30, 0x01, 0x09, 0x08, 0xF7}}));

  // A value outside its span goes out held to it, never as a byte the instrument misreads.
  const std::pair<SynthPath, int> outside[][2] = {
      {{{transpose}, 40}, {{transpose}, 12}}, {{{detune}, -100}, {{detune}, -63}},      {{{key, lo}, 200}, {{key, lo}, 108}},
      {{{volume}, 300}, {{volume}, 127}},     {{{key, assign}, 9}, {{key, assign}, 3}},
  };
  for (const auto& [given, held] : outside) {
    SCOPED_TRACE(given.first.stringPath());
    const auto raw = sent(PatchChange::paramsChange(SynthPathInts{{given.first, given.second}}), Bytes(32, 0), 2);
    EXPECT_EQ(raw, sentEdit(Bytes(32, 0), held.first, held.second));
  }

  // A path the patch has no parameter for sends nothing.
  EXPECT_TRUE(sent(PatchChange::paramsChange(SynthPathInts{{{tone, name, i(0)}, 3}}), Bytes(32, 0), 2).empty());
}

TEST(MKS50Patch, RenamesAndManyChangesSendTheWholePatch) {
  Bytes body(32, 0);
  patchT().setName(body, "Lead");
  const Bytes whole = patchT().fileData(body);
  EXPECT_EQ(sent(PatchChange::nameChange({}, "Lead"), body, 0), (std::vector<Bytes>{whole}));
  SynthPathInts many;
  for (const auto& p : MKS50Patch::parms()) many.set(p.path, 0);
  EXPECT_EQ(sent(PatchChange::paramsChange(many), body, 0), (std::vector<Bytes>{whole}));
}

TEST(MKS50Patch, BankMessages) {
  BankBody patches;
  for (std::uint32_t k = 0; k < 64; ++k) patches.push_back(seededPatch(100 + k));
  const Bytes file = bankT().fileData(patches);
  ASSERT_EQ(file.size(), 4256u);
  EXPECT_EQ(bankT().fileDataCount(), 4256);
  const auto messages = SysexParser::midiMessages(file);
  ASSERT_EQ(messages.size(), 16u);
  for (int m = 0; m < 16; ++m) {
    SCOPED_TRACE(m);
    const Bytes& bytes = messages[static_cast<std::size_t>(m)].bytes();
    ASSERT_EQ(bytes.size(), 266u);
    EXPECT_EQ(cut(bytes, 0, 9), (Bytes{0xF0, 0x41, 0x37, 0x00, 0x23, 0x30, 0x01, 0x00, static_cast<std::uint8_t>(4 * m)}));
    EXPECT_EQ(bytes.back(), 0xF7);
  }
  EXPECT_TRUE(zv::testing::sevenBitInside(file));
  EXPECT_TRUE(bankT().isValidFileData(file));
  EXPECT_EQ(bankT().bodyData(file), patches);

  // Ten patches still make sixteen messages; the rest are the initial patch.
  const BankBody ten(patches.begin(), patches.begin() + 10);
  const Bytes tenFile = bankT().fileData(ten);
  ASSERT_EQ(tenFile.size(), 4256u);
  const BankBody tenRead = bankT().bodyData(tenFile);
  EXPECT_EQ(BankBody(tenRead.begin(), tenRead.begin() + 10), ten);
  for (std::size_t k = 10; k < 64; ++k) EXPECT_EQ(tenRead[k], patchT().core.initBodyData) << k;

  // One message: its four patches, then sixty initial ones.
  const BankBody one = bankT().fromMidiFn.call({messages[0]});
  ASSERT_EQ(one.size(), 64u);
  EXPECT_EQ(BankBody(one.begin(), one.begin() + 4), BankBody(patches.begin(), patches.begin() + 4));
  for (std::size_t k = 4; k < 64; ++k) EXPECT_EQ(one[k], patchT().core.initBodyData) << k;

  // The editor's channel in every message.
  FakeEditor editor;
  editor.channel = 5;
  for (const auto& m : bankT().toMidiFn.call(patches, &editor)) EXPECT_EQ(m.bytes()[3], 0x05);
}

TEST(MKS50Patch, PatchBanksAndToneBanksDoNotOpenAsEachOther) {
  const Bytes patchBank = bankT().fileData(bankT().core.initBodyData);
  const auto& toneBank = *AlphaJunoTone::bankTruss();
  const Bytes toneBankFile = toneBank.fileData(toneBank.core.initBodyData);
  ASSERT_EQ(patchBank.size(), toneBankFile.size());
  EXPECT_TRUE(bankT().isValidFileData(patchBank));
  EXPECT_FALSE(bankT().isValidFileData(toneBankFile));
  EXPECT_TRUE(toneBank.isValidFileData(toneBankFile));
  EXPECT_FALSE(toneBank.isValidFileData(patchBank));
  // One message of another kind is enough to refuse the whole.
  Bytes mixed = patchBank;
  mixed[15 * 266 + 5] = 0x20;
  EXPECT_FALSE(bankT().isValidFileData(mixed));
  EXPECT_FALSE(bankT().isValidFileData(Bytes(patchBank.begin(), patchBank.end() - 1)));
}

TEST(MKS50Patch, RandomPatchesKeepReceivingSysex) {
  ScopedRandomSource source(zv::testing::seeded(142));
  for (int draw = 0; draw < 200; ++draw) {
    const SynthPathInts values = patchT().randomize();
    ASSERT_EQ(values[SynthPath{sysex}], 1) << draw;
    for (const auto& p : MKS50Patch::parms()) {
      const auto v = values[p.path];
      ASSERT_TRUE(v) << p.path.stringPath();
      if (p.span.isOptions()) {
        EXPECT_TRUE(p.span.options().count(*v)) << p.path.stringPath() << " " << *v;
      } else {
        EXPECT_GE(*v, p.span.range().lo) << p.path.stringPath();
        EXPECT_LE(*v, p.span.range().hi) << p.path.stringPath();
      }
    }
  }
}

TEST(MKS50Patch, InitialFiles) {
  const auto patchFile = Velkor::Rsrc::find("mks50-patch", "syx");
  const auto bankFile = Velkor::Rsrc::find("mks50-patch-bank", "syx");
  ASSERT_TRUE(patchFile);
  ASSERT_TRUE(bankFile);
  const Bytes patchBytes(patchFile->begin(), patchFile->end());
  const Bytes bankBytes(bankFile->begin(), bankFile->end());
  ASSERT_EQ(patchBytes.size(), 31u);
  ASSERT_EQ(bankBytes.size(), 4256u);
  EXPECT_TRUE(patchT().isValidFileData(patchBytes));
  EXPECT_TRUE(bankT().isValidFileData(bankBytes));

  const Bytes& init = patchT().core.initBodyData;
  EXPECT_EQ(patchT().getName(init), "Init Patch");
  EXPECT_EQ(patchT().getValue(init, {sysex}), 1);
  for (const auto& p : MKS50Patch::parms()) {
    const auto v = patchT().getValue(init, p.path);
    ASSERT_TRUE(v) << p.path.stringPath();
    EXPECT_GE(*v, p.span.range().lo) << p.path.stringPath();
    EXPECT_LE(*v, p.span.range().hi) << p.path.stringPath();
  }
  EXPECT_EQ(patchT().fileData(init), patchBytes);
  EXPECT_EQ(bankT().core.initBodyData, BankBody(64, init));
  EXPECT_EQ(bankT().fileData(bankT().core.initBodyData), bankBytes);
}

}  // namespace MKS50PatchTests
