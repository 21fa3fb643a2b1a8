/*
 * Checks which system exclusive messages the voice sends for a change, byte by byte and with the
 * pause after each. A test writes its value into a voice body, hands body and change to the
 * voice's MIDI transform together with a fake editor, and unpacks the resulting command into plain
 * bytes. The body comes first because messages carry what is stored there, not the value named in
 * the change. The editor supplies the device number and the operator switches, which are no part
 * of the body.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "Fixtures/FakeEditor.h"
#include "Omberly/TG77/TG77Voice.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Vocabulary/SysexBodyData.h"

// Names of this file stay its own where test files are compiled together.
namespace TG77VoiceMidiTests {

using namespace zv;
using namespace zv::sp;
using namespace Omberly::TG77;
using zv::testing::FakeEditor;

namespace {

const SinglePatchTruss& voice() { return *voicePatchTruss(); }

// The two lists run in parallel: `pauses[k]` belongs to `messages[k]`.
struct Sent {
  std::vector<Bytes> messages;
  std::vector<double> pauses;
};

/// An editor on device number 1.
FakeEditor deviceOne() {
  FakeEditor editor;
  editor.setPatch({global}, SynthPathInts{{{deviceId}, 1}});
  return editor;
}

Sent sent(const PatchChange& change, const Bytes& body, const FakeEditor& editor) {
  const auto command = midiCommand(voiceMidiTransform(), change, SysexBodyData::single(body), voice(), editor);
  Sent out;
  // No command and a command without messages look the same to the tests: both give empty lists. A
  // command of another kind makes std::get throw.
  if (!command) return out;
  for (const auto& [m, pause] : std::get<RxMidi::Command::SendMulti>(command->kind).messages) {
    out.messages.push_back(m.bytes());
    out.pauses.push_back(pause);
  }
  return out;
}

/// One changed value, written into the body as the editor does before it sends.
Sent sentValue(Bytes& body, const SynthPath& path, int value, const FakeEditor& editor) {
  // The body is the caller's and keeps the value, so later calls on it build on earlier ones.
  voice().setValue(body, path, value);
  return sent(PatchChange::paramsChange(SynthPathInts{{path, value}}), body, editor);
}

Bytes modeBody(int mode) {
  Bytes body(voiceBodyCount, 0);
  body[0] = static_cast<std::uint8_t>(mode);
  return body;
}

Bytes change(std::uint8_t pH, std::uint8_t pL, std::uint8_t xH, std::uint8_t xL, std::uint8_t a, std::uint8_t b) {
  // The low four bits of the third byte are the device number less one, so device 1 gives 10. Then
  // follow the two bytes of the parameter's record, two of its number and two of its value.
  return {0xF0, 0x43, 0x10, 0x34, pH, pL, xH, xL, a, b, 0xF7};
}

}  // namespace

TEST(TG77VoiceMidi, ParameterChanges) {
  const FakeEditor editor = deviceOne();
  struct Case {
    int mode;
    SynthPath path;
    int value;
    Bytes message;
  };
  // Some stored forms differ from the value set. Wave 200 goes out as 01 48, which is 1 * 128 +
  // 72; drum output 8 is shifted past two lower bits and becomes 20 hex; filter modulation -7
  // becomes 0F, a sign bit of 8 plus 7.
  const Case cases[] = {
      {0, {common, amp, range}, 100, change(0x02, 0x00, 0x00, 0x2D, 0x00, 0x64)},
      {0, {common, aftertouch, bend}, -12, change(0x02, 0x00, 0x00, 0x29, 0x00, 0x19)},
      {0, {structure}, 0, change(0x02, 0x00, 0x00, 0x00, 0x00, 0x00)},
      {1, {element, i(1), common, out, i(0)}, 1, change(0x03, 0x20, 0x00, 0x08, 0x00, 0x02)},
      {2, {element, i(3), fm, op, i(0), fine}, 99, change(0x56, 0x60, 0x00, 0x26, 0x00, 0x63)},
      {5, {element, i(0), wave, wave}, 200, change(0x07, 0x00, 0x00, 0x01, 0x01, 0x48)},
      {9, {element, i(3), wave, filter, common, mod}, -7, change(0x09, 0x65, 0x00, 0x34, 0x00, 0x0F)},
      {10, {rhythm, i(60), out, sp::select}, 8, change(0x04, 0x60, 0x00, 0x00, 0x00, 0x20)},
      {10, {fx, reverb, i(1), param, i(2)}, 64, change(0x08, 0x00, 0x00, 0x1A, 0x00, 0x40)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.stringPath() + " = " + std::to_string(c.value));
    // Each case starts from a fresh body of its mode, so no earlier value can reach its message.
    Bytes body = modeBody(c.mode);
    const auto s = sentValue(body, c.path, c.value, editor);
    ASSERT_EQ(s.messages.size(), 1u);
    EXPECT_EQ(s.messages[0], c.message);
    EXPECT_DOUBLE_EQ(s.pauses[0], 0.01);
  }

  // The stored byte travels whole, split into bit 7 and bits 0-6.
  Bytes body = modeBody(0);
  // Byte 45 is the one `common/amp/range` is stored in, number 2D in the message. C8 has bit 7
  // set, hence 01 and 48.
  body[45] = 0xC8;
  const auto whole = sent(PatchChange::paramsChange(SynthPathInts{{{common, amp, range}, 0xC8}}), body, editor);
  ASSERT_EQ(whole.messages.size(), 1u);
  EXPECT_EQ(whole.messages[0], change(0x02, 0x00, 0x00, 0x2D, 0x01, 0x48));

  // Without an editor setting the device, the device byte is 0F.
  Bytes plain = modeBody(0);
  const auto offline = sentValue(plain, {common, volume}, 3, FakeEditor{});
  ASSERT_EQ(offline.messages.size(), 1u);
  EXPECT_EQ(offline.messages[0][2], 0x1F);

  // Nothing for what the mode has no place for.
  Bytes drums = modeBody(10);
  EXPECT_TRUE(sentValue(drums, {element, i(0), common, level}, 5, editor).messages.empty());
  Bytes single = modeBody(0);
  EXPECT_TRUE(sentValue(single, {rhythm, i(0), pan}, 5, editor).messages.empty());
}

TEST(TG77VoiceMidi, OperatorSwitchesAndPhase) {
  FakeEditor editor = deviceOne();
  const int switches[] = {1, 1, 0, 1, 1, 1};
  for (int k = 0; k < 6; ++k) editor.extras[{patch}].insert_or_assign(SynthPath{element, i(1), fm, op, i(k), on}, switches[k]);
  const Bytes body = modeBody(1);
  const auto mask = sent(PatchChange::paramsChange(SynthPathInts{{{element, i(1), fm, op, i(2), on}, 0}}), body, editor);
  ASSERT_EQ(mask.messages.size(), 1u);
  // Operator k has bit 5 - k of the mask. All six on would be 3F; operator 2 off takes away 08 and
  // leaves 37. The number 7F 7F marks the mask, which covers all operators in one message.
  EXPECT_EQ(mask.messages[0], change(0x05, 0x20, 0x7F, 0x7F, 0x00, 0x37));
  // An element of its own.
  const auto other = sent(PatchChange::paramsChange(SynthPathInts{{{element, i(0), fm, op, i(2), on}, 0}}), body, editor);
  ASSERT_EQ(other.messages.size(), 1u);
  // The editor holds no switches for element 0, and those of element 1 must not leak in, so the
  // mask is 0.
  EXPECT_EQ(other.messages[0], change(0x05, 0x00, 0x7F, 0x7F, 0x00, 0x00));
  const auto noIndex = voiceParamToMidi().fn(editor, body, {element, fm, fm, op, i(2), on}, nullptr, 1);
  EXPECT_TRUE(!noIndex || noIndex->empty());

  // Switch and phase of one operator go out together, whichever changed.
  Bytes phased = modeBody(0);
  const SynthPath op2{element, i(0), fm, op, i(2)};
  // The switch is stored before the loop, and its first round stores phase 100. The second round
  // relies on that: 01 is the switch and 64 hex the phase.
  voice().setValue(phased, op2 + SynthPath{phase, on}, 1);
  for (const auto& path : {op2 + SynthPath{phase}, op2 + SynthPath{phase, on}}) {
    SCOPED_TRACE(path.stringPath());
    const auto s = sentValue(phased, path, path.back() == phase ? 100 : 1, editor);
    ASSERT_EQ(s.messages.size(), 1u);
    EXPECT_EQ(s.messages[0], change(0x36, 0x00, 0x00, 0x19, 0x01, 0x64));
  }
  // Two-byte sources travel as their stored pair.
  const auto sources = sentValue(phased, op2 + SynthPath{src, i(1)}, 10, editor);
  ASSERT_EQ(sources.messages.size(), 1u);
  EXPECT_EQ(sources.messages[0], change(0x36, 0x00, 0x00, 0x13, 0x01, 0x20));
}

TEST(TG77VoiceMidi, RenameAndWholeVoice) {
  const FakeEditor editor = deviceOne();
  Bytes body = modeBody(8);
  voice().setName(body, "Brassy");
  const auto renamed = sent(PatchChange::nameChange({}, "Brassy"), body, editor);
  // The name always fills ten characters, so the four blanks after "Brassy" are sent too and wipe
  // out a longer old name.
  ASSERT_EQ(renamed.messages.size(), 10u);
  const std::string padded = "Brassy    ";
  for (std::size_t k = 0; k < 10; ++k) {
    EXPECT_EQ(renamed.messages[k], change(0x02, 0x00, 0x00, static_cast<std::uint8_t>(k + 1), 0x00, static_cast<std::uint8_t>(padded[k])));
    EXPECT_DOUBLE_EQ(renamed.pauses[k], 0.01);
  }

  // Eight values at once go out as the whole voice.
  SynthPathInts eight;
  // The paths name drum notes, which a voice of mode 8 does not have, and are not written into the
  // body. The dump is made from the body alone.
  for (int k = 0; k < 8; ++k) eight.set({rhythm, i(k), volume}, k);
  const auto whole = sent(PatchChange::paramsChange(eight), body, editor);
  ASSERT_EQ(whole.messages.size(), 1u);
  EXPECT_EQ(whole.messages[0], voice().toMidiFn.call(body, &editor).at(0).bytes());
  EXPECT_EQ(whole.messages[0].size(), 587u);
  EXPECT_EQ(voiceMidiTransform().throttle(), 100);
}

}  // namespace TG77VoiceMidiTests
