/*
 * Checks voices made of several parts, the messages an edit sends, and the bank message that holds
 * 32 packed voices. Random voices are built part by part from a model's werk list, written with
 * fileData and read back with bodyData, and must come back equal. Edits run through the voice
 * transform with a fake editor that supplies the channel and the operator switches. Further tests
 * cover which messages of bank size are accepted, the DX100's smaller bank, and the initial files
 * in the resources.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "Fixtures/FakeEditor.h"
#include "Omberly/DX200/DX200Pattern.h"
#include "Omberly/DX7/DX7.h"
#include "Omberly/DX7/TX802.h"
#include "Omberly/Op4/Op4.h"
#include "Omberly/Op4/Op4Werk.h"
#include "Omberly/Rsrc.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/Console.h"
#include "ZVAPI/Vocabulary/Random.h"

// Names of this file stay its own where test files are compiled together.
namespace Op4VoiceBankTests {

using namespace zv;
using namespace zv::sp;
namespace Op4 = Omberly::Op4;
namespace TX81Z = Omberly::TX81Z;
namespace DX11 = Omberly::DX11;
using zv::testing::FakeEditor;
using MultiFn = MidiTransformFn<MultiPatchTruss>;

namespace {

const MultiPatchTruss& tx81z() { return *TX81Z::Voice::patchTruss(); }

RandomSource seededSource(std::mt19937& engine) {
  return [&engine](std::uint32_t n) { return std::uniform_int_distribution<std::uint32_t>(0, n - 1)(engine); };
}

/// A voice of the model with every value of every part drawn within its range and a
/// printable name without outer spaces.
MultiBody randomVoice(const Op4::WerkList& werks, std::mt19937& engine) {
  MultiBody voiceBody;
  for (const auto& [path, werk] : werks) {
    Bytes body = werk.truss->blankBody();
    const SynthPathInts values = werk.truss->randomValues();
    for (const auto& p : values.keys()) werk.truss->setValue(body, p, *values[p]);
    voiceBody[path] = body;
  }
  std::string name;
  for (int k = 0; k < 10; ++k) name += static_cast<char>(std::uniform_int_distribution<int>(k == 0 || k == 9 ? 0x21 : 0x20, 0x7E)(engine));
  // The name is part of the {voice} body, so the loop above has to fill that body first.
  Op4::vcedWerk().truss->setName(voiceBody[{voice}], name);
  return voiceBody;
}

/// What the voice transform sends for a change of one value, the body already changed.
std::vector<Bytes> sent(const SynthPath& path, int value, const FakeEditor& editor) {
  MultiBody body = tx81z().core.initBodyData;
  // A path without a parameter leaves the body as it is, but its change is still handed to the
  // transform below.
  if (tx81z().parm(path)) tx81z().setValue(body, path, value);
  const auto command = midiCommand(Op4::voiceTransform(TX81Z::Voice::werks()), PatchChange::paramsChange(SynthPathInts{{path, value}}),
                                   SysexBodyData::multi(body), tx81z(), editor);
  std::vector<Bytes> out;
  if (!command) return out;
  // std::get throws if the command is of another kind than SendMulti. The pauses are dropped, so
  // tests using this helper compare bytes only.
  for (const auto& [m, pause] : std::get<RxMidi::Command::SendMulti>(command->kind).messages) out.push_back(m.bytes());
  return out;
}

// Cuts packed voice k, from 0 to 31, out of a bank message after its six header bytes. Slot 31
// covers bytes 3974 to 4101, which leaves the last two of the 4104 for the checksum and 0xF7.
Bytes slot(const Bytes& message, int k) {
  const auto at = static_cast<long>(6 + 128 * k);
  return Bytes(message.begin() + at, message.begin() + at + 128);
}

}  // namespace

TEST(Op4VoiceTransform, OperatorSwitchesGoOutTogether) {
  FakeEditor editor;
  for (int n = 0; n < 4; ++n) editor.extras[{patch}][{voice, op, i(n), on}] = 1;
  // All four switches travel in one byte, in which operator index n has the bit 8 >> n. Switching
  // index 1 off takes 4 from 15 and leaves 0x0B. The parameter number 0x5D is 93, one past the
  // voice body's last byte.
  EXPECT_EQ(sent({voice, op, i(1), on}, 0, editor), (std::vector<Bytes>{{0xF0, 0x43, 0x10, 0x12, 0x5D, 0x0B, 0xF7}}));
  // The editor now holds 0 for this switch, so 0x0F can only come out if the new value takes the
  // place of the stored one.
  editor.extras[{patch}][{voice, op, i(1), on}] = 0;
  EXPECT_EQ(sent({voice, op, i(1), on}, 1, editor), (std::vector<Bytes>{{0xF0, 0x43, 0x10, 0x12, 0x5D, 0x0F, 0xF7}}));
  // A switch the editor does not know is off.
  FakeEditor bare;
  EXPECT_EQ(Op4::opOnOffByte(bare, 3, 1), 1);
  EXPECT_EQ(Op4::opOnOffByte(bare, 0, 1), 8);
  EXPECT_EQ(Op4::opOnOffByte(bare, 0, 0), 0);
}

TEST(Op4VoiceTransform, ParameterChangesByPart) {
  FakeEditor editor;
  EXPECT_EQ(sent({voice, lfo, wave}, 2, editor), (std::vector<Bytes>{{0xF0, 0x43, 0x10, 0x12, 0x3B, 0x02, 0xF7}}));
  EXPECT_EQ(sent({voice, op, i(0), level}, 99, editor), (std::vector<Bytes>{{0xF0, 0x43, 0x10, 0x12, 0x31, 0x63, 0xF7}}));
  // The part picks the command byte: 0x12 for {voice}, 0x13 for {extra}. Parameter numbers count
  // within the part, so this one is 2.
  EXPECT_EQ(sent({extra, op, i(3), fine}, 15, editor), (std::vector<Bytes>{{0xF0, 0x43, 0x10, 0x13, 0x02, 0x0F, 0xF7}}));
  // The channel is added to 0x10, so 15 gives 0x1F.
  editor.channel = 15;
  EXPECT_EQ(sent({voice, algo}, 7, editor), (std::vector<Bytes>{{0xF0, 0x43, 0x1F, 0x12, 0x34, 0x07, 0xF7}}));
  // Only the voice's own parts have parameter changes.
  for (const SynthPath& other : {SynthPath{perf, volume}, SynthPath{micro, i(3), note}, SynthPath{patch, name}}) {
    EXPECT_TRUE(sent(other, 5, editor).empty()) << other.stringPath();
  }
}

TEST(Op4VoiceTransform, AWholeVoiceAndItsName) {
  FakeEditor editor;
  const auto transform = Op4::voiceTransform(TX81Z::Voice::werks());
  const auto& fn = std::get<MultiFn::PatchCase>(std::get<MidiTransform::Multi>(transform.kind).fn.kind);
  EXPECT_EQ(transform.throttle(), 100);
  EXPECT_EQ(fn.coalesce, 8);

  // The additional data goes out first, then the voice: 41 + 101 = 142 bytes. The file form below
  // is the same two messages joined in the same order.
  const auto whole = fn.patch.fn(editor, tx81z().core.initBodyData);
  ASSERT_TRUE(whole);
  ASSERT_EQ(whole->size(), 2u);
  EXPECT_EQ((*whole)[0].first.bytes().size(), 41u);
  EXPECT_EQ((*whole)[0].first.bytes()[3], 0x7E);
  EXPECT_EQ((*whole)[0].second, 100);
  EXPECT_EQ((*whole)[1].first.bytes().size(), 101u);
  EXPECT_EQ((*whole)[1].first.bytes()[3], 0x03);
  EXPECT_EQ((*whole)[1].second, 100);
  Bytes both = (*whole)[0].first.bytes();
  const Bytes second = (*whole)[1].first.bytes();
  both.insert(both.end(), second.begin(), second.end());
  EXPECT_EQ(tx81z().fileData(tx81z().core.initBodyData), both);

  MultiBody renamed = tx81z().core.initBodyData;
  tx81z().setName(renamed, "EP");
  ASSERT_TRUE(fn.name);
  const auto named = fn.name->fn(editor, renamed, {}, "EP");
  ASSERT_TRUE(named);
  ASSERT_EQ(named->size(), 10u);
  // Each character is a parameter change of its own, numbered 77 (0x4D) to 86 (0x56). Spaces fill
  // the places after "EP", so nothing of a longer old name remains.
  EXPECT_EQ((*named)[0].first.bytes(), (Bytes{0xF0, 0x43, 0x10, 0x12, 0x4D, 'E', 0xF7}));
  EXPECT_EQ((*named)[9].first.bytes(), (Bytes{0xF0, 0x43, 0x10, 0x12, 0x56, ' ', 0xF7}));
}

TEST(Op4VoiceBank, BanksOfPackedVoicesWriteBackByteForByte) {
  std::mt19937 engine(81);
  ScopedRandomSource seeded(seededSource(engine));
  struct Case { const MultiBankTruss* bank; const Op4::WerkList* werks; };
  for (const Case c : {Case{TX81Z::Voice::bankTruss().get(), &TX81Z::Voice::werks()}, Case{DX11::voiceBankTruss().get(), &DX11::voiceWerks()},
                       Case{Omberly::DX21::voiceBankTruss().get(), &Omberly::DX21::voiceWerks()}}) {
    MultiBankBody voices;
    for (int k = 0; k < 32; ++k) voices.push_back(randomVoice(*c.werks, engine));
    const Bytes message = c.bank->fileData(voices);
    ASSERT_EQ(message.size(), 4104u) << c.bank->displayId();
    // The last two bytes give the data length in seven-bit halves: 0x20 * 128 = 4096, which is 32
    // slots of 128 bytes.
    EXPECT_EQ(Bytes(message.begin(), message.begin() + 6), (Bytes{0xF0, 0x43, 0x00, 0x04, 0x20, 0x00}));
    const MultiBankBody read = c.bank->bodyData(message);
    ASSERT_EQ(read.size(), 32u);
    // Compares every part of every voice, so a slot has to carry the additional data as well as
    // the voice itself.
    EXPECT_EQ(read, voices) << c.bank->displayId();
    EXPECT_EQ(c.bank->fileData(read), message) << c.bank->displayId();
    EXPECT_TRUE(c.bank->isValidFileData(message));
  }
}

TEST(Op4VoiceBank, WhatEachModelPacks) {
  const Bytes tx81zBank = TX81Z::Voice::bankTruss()->fileData(TX81Z::Voice::bankTruss()->core.initBodyData);
  MultiBody withReverb = tx81z().core.initBodyData;
  tx81z().setValue(withReverb, {extra, reverb}, 6);
  const Bytes oneVoice = TX81Z::Voice::bankTruss()->fileData(MultiBankBody(32, withReverb));
  // The last slot is looked at, so a wrong slot length would show: 3974 + 81 is message byte 4055.
  EXPECT_EQ(slot(oneVoice, 31)[81], 6);

  MultiBody dx11Voice = DX11::voiceTruss()->core.initBodyData;
  DX11::voiceTruss()->setValue(dx11Voice, {aftertouch, aftertouch, pitch, bias}, 20);
  const Bytes dx11Bank = DX11::voiceBankTruss()->fileData(MultiBankBody(32, dx11Voice));
  // This value is not packed as it stands: 20 becomes 71. Reading has to undo that, which the
  // round trip of DX11 banks checks.
  EXPECT_EQ(slot(dx11Bank, 5)[86], 71);

  // Models without additional data leave the rest of each slot empty.
  for (const auto* bank : {Omberly::DX100::Voice::bankTruss().get(), Omberly::DX21::voiceBankTruss().get()}) {
    MultiBankBody voices = bank->core.initBodyData;
    const Bytes message = bank->fileData(voices);
    ASSERT_EQ(message.size(), 4104u);
    // All 32 slots are checked for the DX100 too, though it keeps only 24 voices: the slots filled
    // in on writing follow the same rule.
    for (int k = 0; k < 32; ++k) {
      const Bytes s = slot(message, k);
      for (std::size_t b = 73; b < 128; ++b) ASSERT_EQ(s[b], 0) << bank->displayId() << " slot " << k << " byte " << b;
    }
  }
}

// The DX100 keeps 24 voices in the 32-slot message: the last eight slots carry initial voices
// and are not read back.
TEST(Op4VoiceBank, TheDX100sTwentyFourVoices) {
  const auto& bank = *Omberly::DX100::Voice::bankTruss();
  EXPECT_EQ(bank.patchCount(), 24);
  std::mt19937 engine(100);
  ScopedRandomSource seeded(seededSource(engine));
  MultiBankBody voices;
  for (int k = 0; k < 24; ++k) voices.push_back(randomVoice(Omberly::DX100::Voice::werks(), engine));
  const Bytes message = bank.fileData(voices);
  ASSERT_EQ(message.size(), 4104u);
  // Packed directly from the initial voice, so the expected slot does not depend on the bank code
  // under test.
  const Bytes initSlot = Op4::vcedWerk().compactTruss->parse(Op4::vcedWerk().truss->core.initBodyData, *Op4::vcedWerk().truss);
  for (int k = 24; k < 32; ++k) EXPECT_EQ(slot(message, k), initSlot) << k;

  // Has to exist before the read: leaving out the last eight slots is normal here and must not
  // write a line to the console.
  ConsoleCapture capture;
  const MultiBankBody read = bank.bodyData(message);
  EXPECT_EQ(read, voices);
  EXPECT_EQ(bank.fileData(read), message);
  EXPECT_TRUE(capture.lines().empty());

  // A DX21 bank opens in a DX100 as its first 24 voices.
  MultiBankBody dx21Voices;
  for (int k = 0; k < 32; ++k) dx21Voices.push_back(randomVoice(Omberly::DX21::voiceWerks(), engine));
  // The voices can be equal only because both models keep the same parts under the same paths.
  const MultiBankBody opened = bank.bodyData(Omberly::DX21::voiceBankTruss()->fileData(dx21Voices));
  EXPECT_EQ(opened, MultiBankBody(dx21Voices.begin(), dx21Voices.begin() + 24));
}

TEST(Op4VoiceBank, AnyChangeSendsTheWholeBank) {
  FakeEditor editor;
  editor.channel = 3;
  struct Case { const MidiTransform* transform; const MultiBankTruss* bank; };
  for (const Case c : {Case{&TX81Z::Voice::bankTransform(), TX81Z::Voice::bankTruss().get()},
                       Case{&DX11::voiceBankTransform(), DX11::voiceBankTruss().get()}}) {
    // std::get throws for any other kind, so this line also proves that the bank is sent whole.
    const auto& fn = std::get<MultiFn::WholeBankCase>(std::get<MidiTransform::Multi>(c.transform->kind).fn.kind);
    EXPECT_EQ(c.transform->throttle(), 0);
    const auto messages = fn.fn.fn(editor, c.bank->core.initBodyData);
    ASSERT_TRUE(messages);
    ASSERT_EQ(messages->size(), 1u);
    EXPECT_EQ((*messages)[0].first.bytes().size(), 4104u);
    EXPECT_EQ((*messages)[0].first.bytes()[2], 0x03);
    EXPECT_EQ((*messages)[0].second, 100);
  }
}

// A DX7 bank is as long as a four-operator bank; only its header tells them apart. Taken for
// one, it would open as 32 voices of garbage and a send would write them over the instrument.
TEST(Op4VoiceBank, ADX7BankOfTheSameSizeIsNoFourOperatorBank) {
  const auto& dx7 = *Omberly::DX7::Voice::bankTruss();
  const Bytes dx7Bank = dx7.fileData(dx7.core.initBodyData);
  ASSERT_EQ(dx7Bank.size(), 4104u);
  // Confirms the premise: byte 3 is 0x09 here and 0x04 in a four-operator bank. Without that
  // difference the rejections below would prove nothing.
  ASSERT_EQ(dx7Bank[3], 0x09);
  Bytes withOtherCount = TX81Z::Voice::bankTruss()->fileData(TX81Z::Voice::bankTruss()->core.initBodyData);
  // Announces 0x10 * 128 = 2048 bytes of data while the message keeps its full length.
  withOtherCount[4] = 0x10;
  for (const auto* bank : {TX81Z::Voice::bankTruss().get(), DX11::voiceBankTruss().get(), Omberly::DX100::Voice::bankTruss().get(),
                           Omberly::DX21::voiceBankTruss().get()}) {
    SCOPED_TRACE(bank->displayId());
    const Bytes own = bank->fileData(bank->core.initBodyData);
    Bytes onAnotherChannel = own;
    // Byte 2 carries the channel and must not count in the header comparison, or a bank saved on
    // another channel would be refused.
    onAnotherChannel[2] = 0x05;
    EXPECT_TRUE(bank->isValidFileData(own));
    EXPECT_TRUE(bank->isCompleteFetch(own));
    EXPECT_TRUE(bank->isValidFileData(onAnotherChannel));
    // Still listed by size first: the size alone says nothing against it.
    EXPECT_TRUE(bank->isValidSize(4104));
    EXPECT_FALSE(bank->isValidFileData(dx7Bank));
    EXPECT_FALSE(bank->isCompleteFetch(dx7Bank));
    EXPECT_FALSE(bank->isValidFileData(withOtherCount));
    EXPECT_FALSE(bank->isValidFileData(Bytes(4104, 0)));
  }
  // The banks that read a DX7 bank on purpose still take it.
  EXPECT_TRUE(Omberly::TX802::Voice::bankTruss()->isValidFileData(dx7Bank));
  EXPECT_TRUE(Omberly::DX7ii::bankTruss()->isValidFileData(dx7Bank));
  EXPECT_TRUE(Omberly::DX200::patternBankTruss()->isValidFileData(dx7Bank));
}

TEST(Op4VoiceBank, AShortMessageHoldsNoVoices) {
  // One byte less than the header and a single slot need (6 + 128 = 134). The result is an empty
  // list, not a voice made from part of a slot.
  const auto read = Op4::bankFromMidi(TX81Z::Voice::werks()).call({MidiMessage::sysex(Bytes(6 + 127, 0))});
  EXPECT_TRUE(read.empty());
}

TEST(Op4Resources, EachInitialFileParsesAtItsSize) {
  struct Case { const char* name; const SysexTruss* truss; int size; };
  // The voice sizes are sums of part messages: 101 + 41 = 142 for the TX81Z, and 28 more for the
  // DX11's third part make 170.
  const Case cases[] = {
      {"dx100-voice", Omberly::DX100::Voice::patchTruss().get(), 101},
      {"dx21-voice", Omberly::DX21::voiceTruss().get(), 101},
      {"tx81z-voice", TX81Z::Voice::patchTruss().get(), 142},
      {"dx11-voice", DX11::voiceTruss().get(), 170},
      {"dx11-aced2", DX11::aced2Werk().truss.get(), 28},
      {"tx81z-perf", TX81Z::perfWerk().truss.get(), 128},
      {"dx100-voice-bank", Omberly::DX100::Voice::bankTruss().get(), 4104},
      {"dx21-voice-bank", Omberly::DX21::voiceBankTruss().get(), 4104},
      {"tx81z-voice-bank", TX81Z::Voice::bankTruss().get(), 4104},
      {"dx11-voice-bank", DX11::voiceBankTruss().get(), 4104},
  };
  for (const auto& c : cases) {
    const auto bytes = Omberly::Rsrc::find(c.name, "syx");
    ASSERT_TRUE(bytes) << c.name;
    const Bytes file(bytes->begin(), bytes->end());
    EXPECT_EQ(static_cast<int>(file.size()), c.size) << c.name;
    EXPECT_EQ(c.truss->fileDataCount(), c.size) << c.name;
    EXPECT_TRUE(c.truss->isValidFileData(file)) << c.name;
    // The file must come back byte for byte, its checksums included. For the DX100 bank this also
    // means that slots 24 to 31 hold the initial voice, because writing fills them with it.
    EXPECT_EQ(c.truss->fileData(c.truss->parseAnyBodyData(file)), file) << c.name;
  }
  EXPECT_EQ(tx81z().getName(tx81z().core.initBodyData), "INIT VOICE");
  for (int w = 1; w <= 8; ++w) EXPECT_TRUE(Omberly::Rsrc::find("tx81z-wave-" + std::to_string(w), "png")) << w;
}

}  // namespace Op4VoiceBankTests
