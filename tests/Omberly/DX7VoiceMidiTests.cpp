/*
 * Checks which messages, with which pauses, a change to a DX7 voice or bank turns into. A change
 * and the body that already contains it go through midiCommand() with the voice's or the bank's
 * transform, and the resulting SendMulti list is compared byte for byte or by its header and size.
 * FakeEditor stands for the editor: it supplies the MIDI channel and, in its extras, the operator
 * switches that the voice body does not hold. Both must be set before the change is sent.
 */
#include <gtest/gtest.h>

#include "Fixtures/FakeEditor.h"
#include "Omberly/DX7/DX7.h"
#include "Omberly/DX7/DX7VoiceMidi.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/Console.h"

// Names of this file stay its own where test files are compiled together.
namespace DX7VoiceMidiTests {

using namespace zv;
using namespace zv::sp;
using namespace Omberly::DX7;
using zv::testing::FakeEditor;
using zv::testing::FakePatch;

namespace {

const SinglePatchTruss& voice() { return *Voice::patchTruss(); }

// The vectors run in parallel: pauses[k] belongs to messages[k].
struct Sent {
  std::vector<Bytes> messages;
  std::vector<double> pauses;
};

/// What the editor would send for a change of the voice, its body already changed.
Sent sent(const PatchChange& change, const Bytes& body, const FakeEditor& editor) {
  // A missing command comes back as an empty Sent, which a test cannot tell from an empty list. A
  // command of another kind than SendMulti makes std::get throw and so fails the test.
  const auto command = midiCommand(Voice::midiTransform(), change, SysexBodyData::single(body), voice(), editor);
  Sent out;
  if (!command) return out;
  for (const auto& [m, pause] : std::get<RxMidi::Command::SendMulti>(command->kind).messages) {
    out.messages.push_back(m.bytes());
    out.pauses.push_back(pause);
  }
  return out;
}

/// One changed value, written into the body as the editor does before it sends.
Sent sentValue(const SynthPath& path, int value, const FakeEditor& editor, Bytes body = Bytes(155, 0)) {
  // The body is taken by value, so the caller's bytes stay as they were.
  voice().setValue(body, path, value);
  return sent(PatchChange::paramsChange(SynthPathInts{{path, value}}), body, editor);
}

}  // namespace

TEST(DX7VoiceMidi, Throttles) {
  EXPECT_EQ(Voice::midiTransform().throttle(), 100);
  EXPECT_EQ(Voice::bankMidiTransform().throttle(), 100);
}

TEST(DX7VoiceMidi, ParameterMessages) {
  FakeEditor editor;
  struct Case {
    SynthPath path;
    int value, channel;
    Bytes message;
  };
  // Bytes 3 and 4 hold the parameter's place in the body, split at 128. Operator 1's level is byte
  // 121, sent as 0x00 0x79; the algorithm is byte 134 = 128 + 6, sent as 0x01 0x06. The two pitch
  // rates sit on either side of the split, at 127 and 128. Byte 2 is 0x10 plus the channel.
  const Case cases[] = {
      {{op, i(0), level}, 99, 0, {0xF0, 0x43, 0x10, 0x00, 0x79, 0x63, 0xF7}},
      {{algo}, 31, 1, {0xF0, 0x43, 0x11, 0x01, 0x06, 0x1F, 0xF7}},
      {{transpose}, 24, 0, {0xF0, 0x43, 0x10, 0x01, 0x10, 0x18, 0xF7}},
      {{pitch, env, rate, i(1)}, 5, 0, {0xF0, 0x43, 0x10, 0x00, 0x7F, 0x05, 0xF7}},
      {{pitch, env, rate, i(2)}, 5, 0, {0xF0, 0x43, 0x10, 0x01, 0x00, 0x05, 0xF7}},
      {{op, i(5), rate, i(0)}, 7, 15, {0xF0, 0x43, 0x1F, 0x00, 0x00, 0x07, 0xF7}},
      {{lfo, wave}, 5, 0, {0xF0, 0x43, 0x10, 0x01, 0x0E, 0x05, 0xF7}},
      // A channel past 15 stays in its nibble.
      {{lfo, speed}, 3, 0x12, {0xF0, 0x43, 0x12, 0x01, 0x09, 0x03, 0xF7}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.stringPath());
    editor.channel = c.channel;
    const auto s = sentValue(c.path, c.value, editor);
    ASSERT_EQ(s.messages.size(), 1u);
    EXPECT_EQ(s.messages[0], c.message);
    EXPECT_DOUBLE_EQ(s.pauses[0], 0.01);
  }
}

// The switches are not in the voice: the message carries all six as the editor keeps them.
TEST(DX7VoiceMidi, OperatorSwitches) {
  FakeEditor editor;
  // Builds the switches afresh for each call and returns the byte that carries them. A negative
  // entry leaves that switch out of the extras, as if the editor had no value for it.
  auto mask = [&](std::vector<int> on) {
    editor.extras[{patch}].clear();
    for (int k = 0; k < 6; ++k) {
      if (on[static_cast<std::size_t>(k)] >= 0) editor.extras[{patch}][{op, i(k), sp::on}] = on[static_cast<std::size_t>(k)];
    }
    // The value of the change itself does not count.
    const auto s = sent(PatchChange::paramsChange(SynthPathInts{{{op, i(1), sp::on}, 1}}), Bytes(155, 0), editor);
    EXPECT_EQ(s.messages.size(), 1u);
    // The at() calls matter: a failed EXPECT does not leave the lambda, so an empty list must
    // throw here rather than be read past its end. ASSERT is no choice, since it needs a function
    // returning void.
    EXPECT_EQ((Bytes(s.messages.at(0).begin(), s.messages.at(0).begin() + 5)), (Bytes{0xF0, 0x43, 0x10, 0x01, 0x1B}));
    return s.messages.at(0)[5];
  };
  // Operator 1 is the highest of the six bits, 0x20, and operator 6 the lowest. With operator 2
  // off, 0x3F loses 0x10 and leaves 0x2F, although the change itself says 1 for that operator.
  EXPECT_EQ(mask({1, 0, 1, 1, 1, 1}), 0x2F);
  EXPECT_EQ(mask({1, 1, 1, 1, 1, 1}), 0x3F);
  EXPECT_EQ(mask({0, 0, 0, 0, 0, 0}), 0x00);
  EXPECT_EQ(mask({-1, 1, 2, -1, -1, 1}), 0x11);  // unknown or other than 1: off
}

// The voice built on this one keeps its switches under its own prefix.
TEST(DX7VoiceMidi, OperatorSwitchesUnderAPrefix) {
  FakeEditor editor;
  for (int k = 0; k < 6; ++k) editor.extras[{patch}][{sp::voice, op, i(k), sp::on}] = k == 5 ? 0 : 1;
  const auto fn = Voice::makeParamTransform({sp::voice});
  // The prefix has to be given to makeParamTransform(), in the extras and in the changed path
  // alike. Only operator 6 is off, so 0x3F loses its lowest bit and becomes 0x3E.
  const auto messages = fn.fn(editor, Bytes(155, 0), SynthPath{sp::voice, op, i(5), sp::on}, nullptr, 0);
  ASSERT_TRUE(messages && messages->size() == 1);
  EXPECT_EQ((*messages)[0].first.bytes(), (Bytes{0xF0, 0x43, 0x10, 0x01, 0x1B, 0x3E, 0xF7}));
}

TEST(DX7VoiceMidi, PathWithoutAParameterSendsNothing) {
  FakeEditor editor;
  ConsoleCapture capture;
  Bytes body(155, 0);
  body[0] = 0x42;
  // This goes through sent() directly, as there is no value to write into the body for a path
  // without a parameter.
  const auto s = sent(PatchChange::paramsChange(SynthPathInts{{{lfo, sp::time}, 9}}), body, editor);
  EXPECT_TRUE(s.messages.empty());
  ASSERT_EQ(capture.lines().size(), 1u);
  EXPECT_EQ(capture.lines()[0], "DX7 voice: no parameter at /lfo/time; nothing sent");
}

TEST(DX7VoiceMidi, NameCharacters) {
  FakeEditor editor;
  editor.channel = 2;
  Bytes body(155, 0);
  voice().setName(body, "STRINGS");
  const auto s = sent(PatchChange::nameChange({}, "STRINGS"), body, editor);
  ASSERT_EQ(s.messages.size(), 10u);
  const std::string text = "STRINGS   ";
  for (std::size_t k = 0; k < 10; ++k) {
    // The name starts at body byte 145 = 128 + 17, hence 0x11 for the first character. The three
    // padding spaces are sent too, so that no characters of a longer old name remain in the
    // instrument.
    EXPECT_EQ(s.messages[k], (Bytes{0xF0, 0x43, 0x12, 0x01, static_cast<std::uint8_t>(0x11 + k), static_cast<std::uint8_t>(text[k]), 0xF7}));
    EXPECT_DOUBLE_EQ(s.pauses[k], 0.01);
  }
}

// Seven values go one by one; eight or more, a replacement or a push go as the whole voice.
TEST(DX7VoiceMidi, WholeVoiceOrSingleParameters) {
  FakeEditor editor;
  editor.channel = 4;
  const Bytes body = voice().core.initBodyData;
  auto values = [](int n) {
    SynthPathInts v;
    // Each k gives a different path, so the change really holds n values: 0 to 5 take the first
    // level of the six operators, and 6 and 7 the second level of operators 1 and 2.
    for (int k = 0; k < n; ++k) v.set({op, i(k % 6), level, i(k / 6)}, 50);
    return v;
  };
  const auto seven = sent(PatchChange::paramsChange(values(7)), body, editor);
  ASSERT_EQ(seven.messages.size(), 7u);
  for (const auto& m : seven.messages) EXPECT_EQ(m.size(), 7u);

  // The expected message is made from the body and the same editor, so it carries channel 4. The
  // empty-handed push and the replacement must both match it: what is sent is the body passed in,
  // not the FakePatch.
  const Bytes whole = voice().toMidiFn.call(body, &editor).at(0).bytes();
  ASSERT_EQ(whole.size(), 163u);
  EXPECT_EQ(whole[2], 0x04);
  for (const auto& change : {PatchChange::paramsChange(values(8)), PatchChange::replace(std::make_shared<FakePatch>()), PatchChange::push()}) {
    const auto s = sent(change, body, editor);
    ASSERT_EQ(s.messages.size(), 1u);
    EXPECT_EQ(s.messages[0], whole);
    EXPECT_DOUBLE_EQ(s.pauses[0], 0.01);
  }
  // A randomized voice changes every parameter at once.
  EXPECT_EQ(sent(PatchChange::paramsChange(voice().randomize()), body, editor).messages.size(), 1u);
}

TEST(DX7VoiceMidi, BankEditsSendTheWholeBank) {
  FakeEditor editor;
  editor.channel = 1;
  const auto& bank = *Voice::bankTruss();
  const auto body = bank.sysexBodyData(bank.core.initBodyData);
  // A change of one slot, a swap and a push each give one full message. The body stays the initial
  // bank throughout, as applying the change is not the transform's task.
  for (const auto& change : {BankChange::patchChange({{3, std::make_shared<FakePatch>()}}), BankChange::patchSwap(0, 1), BankChange::push()}) {
    const auto command = midiCommand(Voice::bankMidiTransform(), change, body, editor);
    ASSERT_TRUE(command);
    const auto& messages = std::get<RxMidi::Command::SendMulti>(command->kind).messages;
    ASSERT_EQ(messages.size(), 1u);
    const Bytes m = messages[0].first.bytes();
    EXPECT_EQ(m.size(), 4104u);
    EXPECT_EQ((Bytes(m.begin(), m.begin() + 6)), (Bytes{0xF0, 0x43, 0x01, 0x09, 0x20, 0x00}));
    EXPECT_DOUBLE_EQ(messages[0].second, 0.01);
  }
}

}  // namespace DX7VoiceMidiTests
