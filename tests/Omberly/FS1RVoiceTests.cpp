/*
 * Follows voices from body bytes to MIDI messages and files, and back again. The edit tests change
 * a body, hand it to midiCommand with a description of the change, and compare the messages and
 * pauses that come out. The body has to be changed before the call, since the values sent are
 * compared with what it then holds. The bank tests build files out of single slot dumps, read them
 * into 64 or 128 slots and write them out again.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Fixtures/FakeEditor.h"
#include "Omberly/FS1R/FS1R.h"
#include "Omberly/Rsrc.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Midi/SysexParser.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/Console.h"

// Names of this file stay its own where test files are compiled together.
namespace FS1RVoiceTests {

using namespace zv;
using namespace zv::sp;
using namespace Omberly::FS1R;
using zv::testing::FakeEditor;
using zv::testing::FakePatch;

namespace {

const SinglePatchTruss& fs1rVoice() { return *voiceTruss(); }

// The length is capped at the buffer's size, so a short message fails a comparison instead of
// being read past its end.
Bytes head(const Bytes& b, std::size_t n) { return Bytes(b.begin(), b.begin() + static_cast<long>(std::min(n, b.size()))); }

/// An editor whose system settings hold device number 3, so that n is 3 in every message.
std::unique_ptr<FakeEditor> deviceThree() {
  auto editor = std::make_unique<FakeEditor>();
  // The number shows in the low half of a message's third byte: 0x13 in a single change, 0x03 in a
  // dump. Files carry 0x00 there.
  editor->setPatch({sp::global}, SynthPathInts{{{sp::deviceId}, 3}});
  return editor;
}

// The two lists run in step: pauses[k] belongs to messages[k].
struct Sent {
  std::vector<Bytes> messages;
  std::vector<double> pauses;
};

Sent sent(const MidiTransform& transform, const PatchChange& change, const Bytes& body, const AnySynthEditor& editor) {
  const auto command = midiCommand(transform, change, SysexBodyData::single(body), fs1rVoice(), editor);
  Sent out;
  // No command and a command without messages look the same to the caller: an empty result.
  if (!command) return out;
  // std::get throws if the command is of another kind, which fails the test.
  for (const auto& [m, pause] : std::get<RxMidi::Command::SendMulti>(command->kind).messages) {
    out.messages.push_back(m.bytes());
    out.pauses.push_back(pause);
  }
  return out;
}

/// Changed values, written into the body as the editor does before it sends.
Sent sentValues(int part, const SynthPathInts& values, Bytes& body, const AnySynthEditor& editor) {
  // The body is taken by reference, so the caller can afterwards compare the message with the byte
  // as it was written.
  for (const auto& [path, value] : values) fs1rVoice().setValue(body, path, value);
  return sent(voiceMidiTransform(part), PatchChange::paramsChange(values), body, editor);
}

/// A body whose bytes are all different from zero and from each other where they can be.
Bytes patterned() {
  Bytes body(608);
  // 7 and 128 share no factor, so any 128 bytes in a row hold each value from 0 to 127 once. The
  // mask keeps bit 7 clear, as data inside a sysex message requires.
  for (std::size_t k = 0; k < body.size(); ++k) body[k] = static_cast<std::uint8_t>((k * 7 + 3) & 0x7F);
  return body;
}

Bytes joined(const std::vector<Bytes>& messages) {
  Bytes out;
  for (const auto& m : messages) out.insert(out.end(), m.begin(), m.end());
  return out;
}

}  // namespace

TEST(FS1RVoice, InitialVoiceRoundTrips) {
  const Bytes& init = fs1rVoice().core.initBodyData;
  ASSERT_EQ(init.size(), 608u);
  EXPECT_EQ(fs1rVoice().displayId(), "Voice");
  EXPECT_EQ(fs1rVoice().getName(init), "Init Voice");
  EXPECT_EQ(fs1rVoice().getValue(init, {algo}), 0);
  EXPECT_EQ(fs1rVoice().getValue(init, {op, i(0), voiced, amp, env, level}), 99);
  EXPECT_EQ(fs1rVoice().getValue(init, {op, i(1), voiced, amp, env, level}), 0);
  // Neutral is not always 0 in the stored bytes: transpose shows 0 at 24, and the controller depth
  // at 64.
  EXPECT_EQ(fs1rVoice().getValue(init, {op, i(5), voiced, transpose}), 24);
  EXPECT_EQ(fs1rVoice().getValue(init, {fm, ctrl, i(2), depth}), 64);

  const auto found = Omberly::Rsrc::find("fs1r-voice", "syx");
  ASSERT_TRUE(found);
  const Bytes resource(found->begin(), found->end());
  const Bytes file = fs1rVoice().fileData(init);
  // 9 bytes of header, 608 of body and 2 to close the message.
  ASSERT_EQ(file.size(), 619u);
  EXPECT_EQ(file, resource);
  // 0x04 0x60 is the body length in two 7-bit halves: 4 * 128 + 96 = 608. The three bytes after it
  // are the address.
  EXPECT_EQ(head(file, 9), (Bytes{0xF0, 0x43, 0x00, 0x5E, 0x04, 0x60, 0x40, 0x00, 0x00}));
  EXPECT_TRUE(fs1rVoice().isValidFileData(file));
  EXPECT_EQ(fs1rVoice().bodyData(file), init);
}

// The body is the 608 bytes after the header, whatever the dump was addressed to.
TEST(FS1RVoice, ReadFromAnyAddress) {
  const Bytes body = patterned();
  // The addresses of part 0, part 3 and memory slot 127.
  for (const Bytes& address : {Bytes{0x40, 0x00, 0x00}, Bytes{0x43, 0x00, 0x00}, Bytes{0x51, 0x00, 0x7F}}) {
    const Bytes dump = bulkToMidi(address).call(body, nullptr).at(0).bytes();
    ASSERT_EQ(dump.size(), 619u);
    EXPECT_EQ(fs1rVoice().bodyData(dump), body) << int(address[0]);
  }
}

TEST(FS1RVoice, Name) {
  // Filled with a letter, so that a write past the tenth byte of the name would be seen in
  // body[10].
  Bytes body(608, 0x41);
  fs1rVoice().setName(body, "Formant Choir");
  EXPECT_EQ(fs1rVoice().getName(body), "Formant Ch");
  EXPECT_EQ(body[10], 0x41);
  // A shorter name after a longer one: the rest must be overwritten with spaces, or letters of the
  // old name would remain. Reading drops those spaces again.
  fs1rVoice().setName(body, "Vox");
  EXPECT_EQ(fs1rVoice().getName(body), "Vox");
  EXPECT_EQ(head(body, 10), (Bytes{'V', 'o', 'x', ' ', ' ', ' ', ' ', ' ', ' ', ' '}));
}

TEST(FS1RVoiceMidi, SingleChanges) {
  const auto editor = deviceThree();
  EXPECT_EQ(voiceMidiTransform(0).throttle(), 30);
  // message holds the first eight bytes, and the value and the closing 0xF7 are added in the loop.
  // byte is the place in the body the value is taken from.
  struct Case {
    int part;
    SynthPath path;
    int value;
    Bytes message;  // v: the body byte, filled in below
    int byte;
  };
  // The fifth byte is 0x60 + part for an operator's own parameters and 0x40 + part for the common
  // block. The seventh is the operator parameter's number or the common byte's place: 0x3D is 61,
  // from 607 - 546, and 0x57 is 87.
  const Case cases[] = {
      // An operator's parameter goes to 60 + part, the operator, its number.
      {0, {op, i(2), voiced, coarse}, 5, {0xF0, 0x43, 0x13, 0x5E, 0x60, 0x02, 0x01, 0x00}, 112 + 124 + 1},
      {2, {op, i(7), unvoiced, amp, env, bias, sens}, 9, {0xF0, 0x43, 0x13, 0x5E, 0x62, 0x07, 0x3D, 0x00}, 607},
      // Shared bytes go whole.
      {1, {op, i(0), voiced, transpose}, 30, {0xF0, 0x43, 0x13, 0x5E, 0x61, 0x00, 0x00, 0x00}, 112},
      // The switches name an operator but live in the common block.
      {0, {op, i(2), voiced, fseq}, 1, {0xF0, 0x43, 0x13, 0x5E, 0x40, 0x00, 0x29, 0x00}, 41},
      {3, {op, i(7), unvoiced, fseq}, 1, {0xF0, 0x43, 0x13, 0x5E, 0x43, 0x00, 0x2A, 0x00}, 42},
      {3, {cutoff}, 100, {0xF0, 0x43, 0x13, 0x5E, 0x43, 0x00, 0x57, 0x00}, 87},
      {0, {formant, ctrl, i(1), op}, 2, {0xF0, 0x43, 0x13, 0x5E, 0x40, 0x00, 0x41, 0x00}, 65},
      {1, {sp::filter, env, sp::time, i(3)}, 40, {0xF0, 0x43, 0x13, 0x5E, 0x41, 0x00, 0x6C, 0x00}, 108},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.stringPath());
    // A fresh body for each row, so one row's edit cannot reach the next, and shared bytes start
    // with other bits already set.
    Bytes body = patterned();
    const auto s = sentValues(c.part, {{c.path, c.value}}, body, *editor);
    ASSERT_EQ(s.messages.size(), 1u);
    Bytes expected = c.message;
    // Must follow sentValues, which writes the value. In the first fseq row byte 41 starts as
    // 0x22, and setting bit 2 makes it 0x26, the byte expected in the message.
    expected.push_back(body[static_cast<std::size_t>(c.byte)]);
    expected.push_back(0xF7);
    EXPECT_EQ(s.messages[0], expected);
    EXPECT_DOUBLE_EQ(s.pauses[0], 0.03);
  }
  // The switch message carries operators 1-7 together.
  Bytes body(608, 0);
  body[41] = 0x11;
  const auto s = sentValues(0, {{{op, i(2), voiced, fseq}, 1}}, body, *editor);
  ASSERT_EQ(s.messages.size(), 1u);
  // 0x11 already has operators 0 and 4 switched on; operator 2 adds 0x04, and all three travel in
  // one value.
  EXPECT_EQ(s.messages[0][8], 0x15);
}

TEST(FS1RVoiceMidi, WholeVoiceOrSingleChanges) {
  const auto editor = deviceThree();
  Bytes body = patterned();
  const auto whole = sent(voiceMidiTransform(2), PatchChange::replace(std::make_shared<FakePatch>()), body, *editor);
  ASSERT_EQ(whole.messages.size(), 1u);
  ASSERT_EQ(whole.messages[0].size(), 619u);
  EXPECT_EQ(head(whole.messages[0], 9), (Bytes{0xF0, 0x43, 0x03, 0x5E, 0x04, 0x60, 0x42, 0x00, 0x00}));
  // The body lies between the 9 header bytes and position 9 + 608 = 617.
  EXPECT_EQ(Bytes(whole.messages[0].begin() + 9, whole.messages[0].begin() + 617), body);
  EXPECT_DOUBLE_EQ(whole.pauses[0], 0.1);

  SynthPathInts values;
  for (int n = 0; n < 8; ++n) values.set({op, i(n), voiced, amp, env, level}, 50 + n);
  const auto eight = sentValues(1, values, body, *editor);
  // Eight changed values go out as one dump of the whole voice; seven, further down, still go one
  // by one.
  ASSERT_EQ(eight.messages.size(), 1u);
  EXPECT_EQ(head(eight.messages[0], 9), (Bytes{0xF0, 0x43, 0x03, 0x5E, 0x04, 0x60, 0x41, 0x00, 0x00}));
  // Setting a path to nullopt takes it out of the set, which leaves seven values.
  values.set({op, i(7), voiced, amp, env, level}, std::nullopt);
  const auto seven = sentValues(1, values, body, *editor);
  ASSERT_EQ(seven.messages.size(), 7u);
  for (const auto& m : seven.messages) EXPECT_EQ(m.size(), 10u);
}

TEST(FS1RVoiceMidi, Rename) {
  const auto editor = deviceThree();
  Bytes body = patterned();
  fs1rVoice().setName(body, "Breathy");
  const auto s = sent(voiceMidiTransform(1), PatchChange::nameChange({}, "Breathy"), body, *editor);
  // A rename sends one message per letter, ten in all, and does not turn into a dump although it
  // is more than the seven above.
  ASSERT_EQ(s.messages.size(), 10u);
  // Padded to ten, because the trailing spaces are sent too and clear what an older name left
  // there.
  const std::string text = "Breathy   ";
  for (std::size_t k = 0; k < 10; ++k) {
    EXPECT_EQ(s.messages[k], (Bytes{0xF0, 0x43, 0x13, 0x5E, 0x41, 0x00, static_cast<std::uint8_t>(k), 0x00,
                                    static_cast<std::uint8_t>(text[k]), 0xF7}));
    EXPECT_DOUBLE_EQ(s.pauses[k], 0.03);
  }
}

TEST(FS1RVoiceMidi, PathWithoutAParameterSendsNothing) {
  FakeEditor editor;
  ConsoleCapture capture;
  Bytes body(608, 0);
  // Calls sent directly, because sentValues would first try to write a value to a path that has no
  // parameter.
  const auto s = sent(voiceMidiTransform(0), PatchChange::paramsChange(SynthPathInts{{{lfo, i(3), rate}, 9}}), body, editor);
  EXPECT_TRUE(s.messages.empty());
  // The skipped change must leave exactly one console line, so it does not vanish without a trace.
  ASSERT_EQ(capture.lines().size(), 1u);
  EXPECT_EQ(capture.lines()[0], "FS1R voice: no parameter at /lfo/3/rate; nothing sent");
}

TEST(FS1RVoiceMidiDeathTest, OnlyFourParts) {
  // EXPECT_DEATH runs its statement in a child process and matches the text on stderr. The sink is
  // therefore set inside the statement, where it sends console lines to stderr and leaves the
  // parent's console as it was.
  const auto transform = [](int part) {
    setConsoleSink([](std::string_view line) {
      std::fwrite(line.data(), 1, line.size(), stderr);
      std::fputc('\n', stderr);
    });
    return voiceMidiTransform(part);
  };
  // 4 and -1 are the nearest numbers outside parts 0 to 3.
  EXPECT_DEATH(transform(4), "no performance part 4");
  EXPECT_DEATH(transform(-1), "no performance part -1");
}

TEST(FS1RVoiceBank, BothSizes) {
  const auto& bank128 = *voiceBankTruss();
  const auto& bank64 = *voiceBank64Truss();
  EXPECT_EQ(bank128.core.initBodyData.size(), 128u);
  EXPECT_EQ(bank64.core.initBodyData.size(), 64u);
  // 128 * 619 bytes, one full dump per voice; the smaller bank has 64 * 619 = 39616.
  EXPECT_EQ(bank128.fileDataCount(), 79232);
  EXPECT_EQ(bank64.fileDataCount(), 39616);
  // 64 or 128 voices in memory slots, whichever bank reads them.
  const auto slots = [](int count) {
    Bytes out;
    for (int k = 0; k < count; ++k) {
      const Bytes dump = voiceSlotToMidi(k).call(fs1rVoice().core.initBodyData, nullptr).at(0).bytes();
      out.insert(out.end(), dump.begin(), dump.end());
    }
    return out;
  };
  for (const auto* bank : {&bank128, &bank64}) {
    for (int count : {128, 64}) {
      EXPECT_TRUE(bank->isValidFileData(slots(count))) << count;
      // The right length is not enough: zeros of the same size hold no dumps and must be refused.
      EXPECT_FALSE(bank->isValidFileData(Bytes(static_cast<std::size_t>(count) * 619, 0))) << count;
    }
    EXPECT_FALSE(bank->isValidFileData(Bytes(619, 0)));
    // A fetch asks for every voice of its bank and is done with the last of them.
    EXPECT_EQ(bank->isCompleteFetch(slots(64)), bank == &bank64);
    // Stricter than the file check, which takes either size: a fetch is complete at the bank's own
    // patchCount.
    EXPECT_TRUE(bank->isCompleteFetch(slots(bank->patchCount())));
    for (const auto& slot : bank->core.initBodyData) EXPECT_EQ(slot, fs1rVoice().core.initBodyData);
  }
}

TEST(FS1RVoiceBank, VoicesLandInTheSlotTheyName) {
  // Slots 5, 0 and 100, out of order; a 64-voice bank has no slot 100.
  std::vector<Bytes> dumps;
  // With this order, filling slots by position in the file would put "Slot 5" in slot 0, and the
  // checks below would fail.
  for (int slot : {5, 0, 100}) {
    Bytes body = fs1rVoice().core.initBodyData;
    fs1rVoice().setName(body, "Slot " + std::to_string(slot));
    dumps.push_back(voiceSlotToMidi(slot).call(body, nullptr).at(0).bytes());
  }
  const Bytes file = joined(dumps);
  const auto slots128 = voiceBankTruss()->bodyData(file);
  ASSERT_EQ(slots128.size(), 128u);
  EXPECT_EQ(fs1rVoice().getName(slots128[5]), "Slot 5");
  EXPECT_EQ(fs1rVoice().getName(slots128[0]), "Slot 0");
  EXPECT_EQ(fs1rVoice().getName(slots128[100]), "Slot 100");
  // Slots that no dump names keep the initial voice.
  EXPECT_EQ(slots128[1], fs1rVoice().core.initBodyData);

  const auto slots64 = voiceBank64Truss()->bodyData(file);
  ASSERT_EQ(slots64.size(), 64u);
  EXPECT_EQ(fs1rVoice().getName(slots64[5]), "Slot 5");
  // Looks through every slot, so that voice 100 is found missing and not moved elsewhere, for
  // example to 100 - 64 = 36.
  for (const auto& slot : slots64) EXPECT_NE(fs1rVoice().getName(slot), "Slot 100");
  EXPECT_EQ(slots64[63], fs1rVoice().core.initBodyData);
}

TEST(FS1RVoiceBank, WrittenOneDumpPerSlot) {
  const auto& bank = *voiceBank64Truss();
  auto slots = bank.core.initBodyData;
  // A different name in each slot, so that a swapped or repeated voice shows up in the comparison
  // of the whole bank.
  for (std::size_t s = 0; s < slots.size(); ++s) fs1rVoice().setName(slots[s], "V" + std::to_string(s));
  const Bytes file = bank.fileData(slots);
  ASSERT_EQ(file.size(), 39616u);
  const auto messages = SysexParser::midiMessages(file);
  ASSERT_EQ(messages.size(), 64u);
  for (std::size_t s = 0; s < messages.size(); ++s) {
    const Bytes m = messages[s].bytes();
    ASSERT_EQ(m.size(), 619u);
    // 0x51 marks a memory slot, and the last address byte is the slot number, which is how a
    // reader puts the voices back.
    EXPECT_EQ(head(m, 9), (Bytes{0xF0, 0x43, 0x00, 0x5E, 0x04, 0x60, 0x51, 0x00, static_cast<std::uint8_t>(s)}));
  }
  EXPECT_EQ(bank.bodyData(file), slots);
  // A 64-voice file opens in the 128-voice bank, the rest initial.
  const auto wide = voiceBankTruss()->bodyData(file);
  EXPECT_EQ(fs1rVoice().getName(wide[63]), "V63");
  EXPECT_EQ(wide[64], fs1rVoice().core.initBodyData);
}

TEST(FS1RVoiceBank, AChangedSlotGoesOutAsItsDump) {
  const auto editor = deviceThree();
  const auto& bank = *voiceBankTruss();
  auto slots = bank.core.initBodyData;
  fs1rVoice().setName(slots[9], "Changed");
  // The change names slot 9 while the voice itself comes from the bank's body data, so the slot
  // has to be renamed before this call.
  const auto command = midiCommand(voiceBankMidiTransform(), BankChange::patchChange({{9, std::make_shared<FakePatch>()}}),
                                   bank.sysexBodyData(slots), *editor);
  ASSERT_TRUE(command);
  const auto& messages = std::get<RxMidi::Command::SendMulti>(command->kind).messages;
  // One message for one changed slot; the other 127 are not sent again.
  ASSERT_EQ(messages.size(), 1u);
  const Bytes m = messages[0].first.bytes();
  ASSERT_EQ(m.size(), 619u);
  EXPECT_EQ(head(m, 9), (Bytes{0xF0, 0x43, 0x03, 0x5E, 0x04, 0x60, 0x51, 0x00, 0x09}));
  EXPECT_EQ(fs1rVoice().getName(Bytes(m.begin() + 9, m.begin() + 617)), "Changed");
  EXPECT_DOUBLE_EQ(messages[0].second, 0.1);
}

}  // namespace FS1RVoiceTests
