// The Blofeld multi (one, a bank of 128, and the Full Multi with its 16 sounds) and the global
// settings: their dumps, parameters, displays and the bytes they carry unchanged.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Fennix/Blofeld/Blofeld.h"
#include "Fixtures/FakeEditor.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Trusses/FullRefTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

// Names of this file stay its own where test files are compiled together.
namespace BlofeldMultiGlobalTests {

using namespace zv;
using namespace zv::sp;
namespace Blofeld = Fennix::Blofeld;
using zv::testing::FakeEditor;

namespace {

const SinglePatchTruss& multi() { return *Blofeld::multiTruss(); }
// This function hides the path key of the same name inside this namespace, so a path to the global
// settings is written sp::global below.
const SinglePatchTruss& global() { return *Blofeld::globalTruss(); }

// The result refers into the list that was passed in, so that list has to outlive it. A path that
// is not there throws, which fails the test with the path in its message.
const Parm& blofeldParm(const Parms& parms, const SynthPath& path) {
  for (const auto& p : parms) {
    if (p.path == path) return p;
  }
  throw std::logic_error("no parameter " + path.stringPath());
}

// The count must not be larger than the message, as the end of the copied range is not checked
// against it.
Bytes head(const Bytes& message, std::size_t count) { return Bytes(message.begin(), message.begin() + static_cast<long>(count)); }

}  // namespace

TEST(BlofeldMulti, DumpParametersAndTheBytesNoParameterNames) {
  Bytes body = multi().core.initBodyData;
  // A multi is 32 bytes of its own and 16 parts of 24: 32 + 384 = 416. The dump adds seven bytes
  // in front and 7F F7 behind, which makes 425.
  ASSERT_EQ(body.size(), 416u);
  EXPECT_EQ(multi().getName(body), "Init");
  const Bytes file = multi().fileData(body);
  ASSERT_EQ(file.size(), 425u);
  EXPECT_EQ(head(file, 7), (Bytes{0xF0, 0x3E, 0x13, 0x7F, 0x11, 0x7F, 0x00}));
  EXPECT_EQ(Bytes(file.end() - 2, file.end()), (Bytes{0x7F, 0xF7}));
  EXPECT_EQ(Blofeld::multiParms().size(), 338u);
  // Part n starts at 32 + 24 * n. Volume is at offset 2, so part 15 has it at 32 + 360 + 2 = 394;
  // the low key is at offset 8, so part 1 has it at 56 + 8 = 64.
  EXPECT_EQ(blofeldParm(Blofeld::multiParms(), {part, i(15), volume}).b, 394);
  EXPECT_EQ(blofeldParm(Blofeld::multiParms(), {part, i(1), key, lo}).b, 64);

  // Mute is bit 6 of the part's first switch byte; MIDI, USB and Local stay.
  body[116] = 0x05;
  multi().setValue(body, {part, i(3), mute}, 1);
  EXPECT_EQ(body[116], 0x45);
  EXPECT_EQ(multi().getValue(body, {part, i(3), local}), 1);
  EXPECT_EQ(multi().getValue(body, {part, i(3), usb}), 0);

  // Bytes of no parameter go back as they came, at the top and in every part.
  std::vector<int> free{16};
  for (int b = 19; b <= 31; ++b) free.push_back(b);
  for (int n : {0, 15}) {
    free.push_back(32 + 24 * n + 4);
    for (int k = 14; k <= 23; ++k) free.push_back(32 + 24 * n + k);
  }
  // Gives values from 1 to 100, so each fits in a data byte and none is 0: a byte that was dropped
  // and came back as 0 would show. Position 415 gets 16.
  for (int b : free) body[static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(b % 100 + 1);
  EXPECT_EQ(multi().bodyData(multi().fileData(body)), body);
  // Any sound dump of another size is no multi.
  EXPECT_TRUE(multi().isValidSize(425));
  EXPECT_FALSE(multi().isValidSize(424));
  // 392 is the size of a sound dump, so the two kinds can be told apart by size.
  EXPECT_FALSE(multi().isValidSize(392));
}

TEST(BlofeldMulti, TempoChannelAndKeyDisplays) {
  const auto& tempoIso = std::get<ParmSpan::IsoF>(blofeldParm(Blofeld::multiParms(), {tempo}).span.kind).iso;
  // The tempo runs in three stretches, and the values sit on both sides of each bend. Up to 25 a
  // step is 2 BPM (40 + 50 = 90), up to 100 it is 1 (91 + 74 = 165), and above that it is 5 (165 +
  // 27 * 5 = 300).
  const std::vector<std::pair<int, float>> tempos{{0, 40}, {25, 90}, {26, 91}, {100, 165}, {101, 170}, {127, 300}};
  for (const auto& [stored, bpm] : tempos) EXPECT_FLOAT_EQ(tempoIso.forward(static_cast<float>(stored)), bpm) << stored;

  const std::vector<std::pair<int, std::string>> channels{{0, "Global"}, {1, "Omni"}, {2, "1"}, {17, "16"}};
  for (const auto& [stored, text] : channels) EXPECT_EQ(Blofeld::partChannelIso().forward(static_cast<float>(stored)), text);
  // The channel setting spans Global, Omni and the 16 channels, no further.
  const auto& channel = blofeldParm(Blofeld::multiParms(), {part, i(9), sp::channel}).span;
  EXPECT_EQ(channel.range().lo, 0);
  EXPECT_EQ(channel.range().hi, 17);
  EXPECT_EQ(channel.options().size(), 18u);

  // The octave is the stored value divided by 12, less 2: 60 gives 5 - 2 = 3, and 127 gives 10 - 2
  // = 8 with 7 semitones left over, a G.
  const std::vector<std::pair<int, std::string>> keys{{0, "C-2"}, {13, "C#-1"}, {60, "C3"}, {127, "G8"}};
  for (const auto& [stored, text] : keys) EXPECT_EQ(Blofeld::noteNameIso().forward(static_cast<float>(stored)), text);
  const auto& shift = blofeldParm(Blofeld::multiParms(), {part, i(0), transpose}).span;
  // The range is in stored values; adding the display offset gives what the user sees.
  EXPECT_EQ(shift.range().lo + shift.dispOff(), -48);
  EXPECT_EQ(shift.range().hi + shift.dispOff(), 48);
  EXPECT_EQ(blofeldParm(Blofeld::multiParms(), {part, i(0), velo, lo}).span.range().lo, 1);
}

TEST(BlofeldMulti, ABankOfOneHundredTwentyEightBySlotByte) {
  const auto& bank = *Blofeld::multiBankTruss();
  const Bytes init = multi().core.initBodyData;
  const Bytes file = bank.fileData(BankBody(128, init));
  ASSERT_EQ(file.size(), 54400u);
  // Each multi takes 425 bytes, so slot 12 starts at 5,100. Bytes 4 to 6 of it are the type 11,
  // the single bank 00 and the slot 0C.
  EXPECT_EQ(Bytes(file.begin() + 12 * 425 + 4, file.begin() + 12 * 425 + 7), (Bytes{0x11, 0x00, 0x0C}));
  EXPECT_TRUE(bank.isValidSize(54400));
  EXPECT_FALSE(bank.isValidSize(54399));

  // Only slots 5 and 0, in that order: the rest keep the initial multi.
  Bytes five = init, zero = init;
  multi().setName(five, "Five");
  multi().setName(zero, "Zero");
  Bytes some = joinedBytes(Blofeld::sysexData(0x11, 0, 5).call(five, nullptr));
  const Bytes first = joinedBytes(Blofeld::sysexData(0x11, 0, 0).call(zero, nullptr));
  some.insert(some.end(), first.begin(), first.end());
  // Slots are filled by the slot byte of each dump and not by arrival. If the order counted, Five
  // would land in slot 0.
  const auto read = bank.bodyData(some);
  ASSERT_EQ(read.size(), 128u);
  EXPECT_EQ(multi().getName(read[0]), "Zero");
  EXPECT_EQ(multi().getName(read[5]), "Five");
  for (int s : {1, 4, 6, 127}) EXPECT_EQ(read[static_cast<std::size_t>(s)], init) << s;
}

TEST(BlofeldMulti, FullMultiWritesTheMultiThenEachPartsSound) {
  const auto& full = *Blofeld::fullMultiTruss();
  FullRefTruss::Body body{{{perf}, SysexBodyData::single(multi().core.initBodyData)}};
  for (int n = 0; n < 16; ++n) {
    Bytes sound = Blofeld::soundTruss()->core.initBodyData;
    Blofeld::soundTruss()->setName(sound, "Part " + std::to_string(n + 1));
    body.insert_or_assign(SynthPath{part, i(n)}, SysexBodyData::single(sound));
  }
  // With no editor passed there are no global settings to read, so the device byte of each message
  // is 7F.
  const auto messages = full.toMidiFn.call(body, nullptr);
  ASSERT_EQ(messages.size(), 17u);
  EXPECT_EQ(joinedBytes(messages).size(), 425u + 16u * 392u);
  EXPECT_EQ(head(messages[0].bytes(), 7), (Bytes{0xF0, 0x3E, 0x13, 0x7F, 0x11, 0x7F, 0x00}));
  for (int n = 0; n < 16; ++n) {
    // The multi is message 0, so the sound of part n is message n + 1. It goes to the edit buffer,
    // bank 7F, with the part as its location.
    EXPECT_EQ(head(messages[static_cast<std::size_t>(n + 1)].bytes(), 7),
              (Bytes{0xF0, 0x3E, 0x13, 0x7F, 0x10, 0x7F, static_cast<std::uint8_t>(n)}))
        << n;
  }

  // Read back: a sound for part 17 and a global dump belong to no member.
  MidiMessages received = messages;
  // Location 16 is one past the last part, whose location is 15. The reader has to skip it rather
  // than add a member or wrap round to part 0.
  received.push_back(
      MidiMessage::sysex(Blofeld::sysexData(0x10, 0x7F, 16).call(Blofeld::soundTruss()->core.initBodyData, nullptr)[0].bytes()));
  received.push_back(MidiMessage::sysex(global().fileData(global().core.initBodyData)));
  const auto read = full.fromMidiFn.call(received);
  EXPECT_EQ(read, body);
  // Only what came: a multi alone holds no parts.
  EXPECT_EQ(full.fromMidiFn.call({messages[0]}).size(), 1u);

  // Part n's sound is slot s of bank b, and back; bank 8 names no slot.
  const auto& rule = full.isos.at({part, i(4)});
  EXPECT_EQ(rule.paramPaths, (std::vector<SynthPath>{{part, i(4), bank}, {part, i(4), sound}}));
  const MemSlot any{{}, 0};
  // The two parameters of part 4 are turned into a place in memory: bank 2 and sound 77 give slot
  // 77 of bank/2. values() goes the other way, so bank/7 at 127 sets bank 7 and sound 127.
  const auto slot = rule.memSlot(SynthPathInts{{{part, i(4), bank}, 2}, {{part, i(4), sound}, 77}}, any);
  ASSERT_TRUE(slot);
  EXPECT_EQ(slot->path, (SynthPath{bank, i(2)}));
  EXPECT_EQ(slot->location, 77);
  EXPECT_FALSE(rule.memSlot(SynthPathInts{{{part, i(4), bank}, 8}, {{part, i(4), sound}, 1}}, any));
  EXPECT_EQ(rule.values(MemSlot{{bank, i(7)}, 127}), (SynthPathInts{{{part, i(4), bank}, 7}, {{part, i(4), sound}, 127}}));
}

TEST(BlofeldGlobal, DumpDeviceChannelTuneAndUnnamedBytes) {
  const Bytes init = global().core.initBodyData;
  ASSERT_EQ(init.size(), 73u);
  EXPECT_EQ(global().getValue(init, {deviceId}), 0);
  EXPECT_EQ(global().getValue(init, {tune}), 64);
  EXPECT_EQ(global().getValue(init, {transpose}), 64);
  EXPECT_EQ(Blofeld::globalParms().size(), 18u);
  const Bytes file = global().fileData(init);
  ASSERT_EQ(file.size(), 80u);
  EXPECT_EQ(head(file, 5), (Bytes{0xF0, 0x3E, 0x13, 0x7F, 0x14}));
  EXPECT_TRUE(global().isValidSize(80));
  // 82 bytes is the form that an edit sends, with two address bytes more; as a file just the form
  // of 80 is taken.
  EXPECT_FALSE(global().isValidSize(82));

  // As the instrument sends it: device 05, an unnamed byte 2 of 12.
  Bytes sent = file;
  // The body starts at byte 5 of this dump, so 5 + k is body byte k: the device ID is at 37 and
  // the channel at 36. Byte 3 is the device in the header and is no part of the body.
  sent[3] = 0x05;
  sent[5 + 2] = 12;
  sent[5 + 37] = 0x05;
  sent[5 + 36] = 16;
  const Bytes body = global().bodyData(sent);
  EXPECT_EQ(body[2], 12);
  EXPECT_EQ(global().getValue(body, {deviceId}), 5);
  const Bytes back = global().fileData(body);
  // The comparison starts at byte 4, because the device byte before it is not kept in the body and
  // need not come back as 05.
  EXPECT_EQ(Bytes(back.begin() + 4, back.end()), Bytes(sent.begin() + 4, sent.end()));

  // The device ID addresses the next request; the channel the sound.
  FakeEditor editor;
  editor.trusses = Blofeld::editorTruss()->sysexMap();
  // All values of the dump that was read become the editor's global patch, so the checks below run
  // from received bytes to the next request: body byte 37 turns up as 05 in its device byte.
  editor.setPatch({sp::global}, global().allValues(body));
  const auto steps = Blofeld::editorTruss()->fetchSteps({sp::global}, editor).value_or(FetchSteps{});
  ASSERT_EQ(steps.size(), 1u);
  EXPECT_EQ(std::get<RxMidi::FetchCommand::RequestMsg>(steps[0].kind).message.bytes(), (Bytes{0xF0, 0x3E, 0x13, 0x05, 0x04, 0xF7}));
  EXPECT_EQ(Blofeld::editorTruss()->channel({voice}, editor, 0), 15);
  // Channel 0 is Omni. It has to give channel 0, where taking 1 off as for the other channels
  // would give -1.
  editor.setPatch({sp::global}, SynthPathInts{{{sp::channel}, 0}});
  EXPECT_EQ(Blofeld::editorTruss()->channel({voice}, editor, 0), 0);

  EXPECT_EQ(Blofeld::midiChannelIso().forward(0), "Omni");
  EXPECT_EQ(Blofeld::midiChannelIso().forward(16), "16");
  const auto& master = blofeldParm(Blofeld::globalParms(), {tune}).span;
  EXPECT_EQ(master.range().lo + master.dispOff(), 430);
  EXPECT_EQ(master.range().hi + master.dispOff(), 450);
}

}  // namespace BlofeldMultiGlobalTests
