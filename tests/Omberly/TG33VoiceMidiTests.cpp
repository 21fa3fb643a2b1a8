/*
 * Checks how a TG33 voice travels as MIDI: the full dump of a 587-byte body, the 14-byte message
 * for one changed value, and the choice between the two. A change goes through sent, which returns
 * the messages and pauses the transform produces for a fake editor. sentValue first writes the
 * value into the body, while the test for whole voices calls sent with a body that is left as it
 * was and compares the result with that body's file.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "Fixtures/FakeEditor.h"
#include "Fixtures/SevenBit.h"
#include "Omberly/TG33/TG33.h"
#include "Omberly/TG33/TG33Midi.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"

// Names of this file stay its own where test files are compiled together.
namespace TG33VoiceMidiTests {

using namespace zv;
using namespace zv::sp;
using namespace Omberly::TG33;
using zv::testing::FakeEditor;

namespace {

const SinglePatchTruss& voice() { return *Voice::patchTruss(); }

Bytes slice(const Bytes& b, std::size_t at, std::size_t n) {
  return Bytes(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at + n));
}

struct Sent {
  std::vector<Bytes> messages;
  std::vector<double> pauses;
};

// A missing command ends in an empty Sent. std::get throws if the command is of another kind,
// which fails the test.
Sent sent(const PatchChange& change, const Bytes& body, const FakeEditor& editor) {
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
Sent sentValue(const SynthPath& path, int value, int channel = 0, Bytes body = Bytes(587, 0)) {
  FakeEditor editor;
  editor.channel = channel;
  voice().setValue(body, path, value);
  return sent(PatchChange::paramsChange(SynthPathInts{{path, value}}), body, editor);
}

Bytes someBody() {
  std::mt19937 gen(587);
  Bytes body(587);
  for (auto& b : body) b = static_cast<std::uint8_t>(gen() & 0x7F);
  return body;
}

}  // namespace

TEST(TG33VoiceMidi, Dump) {
  EXPECT_EQ(voice().displayId(), "Voice");
  const Bytes body = someBody();
  const Bytes file = voice().fileData(body);
  ASSERT_EQ(file.size(), 605u);
  EXPECT_EQ(voice().fileDataCount(), 605);
  // 0x04 0x55 is the length, 4 * 128 + 85 = 597: ten bytes of text and type and 587 of body.
  EXPECT_EQ(slice(file, 0, 16),
            (Bytes{0xF0, 0x43, 0x00, 0x7E, 0x04, 0x55, 0x4C, 0x4D, 0x20, 0x20, 0x30, 0x30, 0x31, 0x32, 0x56, 0x45}));
  EXPECT_EQ(slice(file, 16, 587), body);
  EXPECT_EQ(file[603], ombChecksum(slice(file, 6, 597)));
  EXPECT_EQ(file[604], 0xF7);
  EXPECT_EQ(voice().bodyData(file), body);

  // Text and body alone are summed.
  EXPECT_EQ(voice().fileData(Bytes(587, 0))[603], 0x49);
  Bytes base = body, more = body;
  base[300] = 0x20;
  more[300] = 0x21;
  // One more in the body makes the checksum one less. Adding 127 and masking is the same as
  // subtracting 1 modulo 128, and stays right when the old checksum is 0.
  EXPECT_EQ(voice().fileData(more)[603], (voice().fileData(base)[603] + 127) & 0x7F);

  // Files carry channel 0; an editor's channel goes into the live message.
  FakeEditor editor;
  editor.channel = 5;
  EXPECT_EQ(Voice::sysexData().call(body, &editor).at(0).bytes()[2], 0x05);

  const Bytes init = voice().core.initBodyData;
  ASSERT_EQ(init.size(), 587u);
  EXPECT_EQ(voice().getName(init), "Init");
  const Bytes initFile = voice().fileData(init);
  EXPECT_EQ(voice().bodyData(initFile), init);
  EXPECT_EQ(voice().fileData(voice().bodyData(initFile)), initFile);
  EXPECT_TRUE(zv::testing::sevenBitInside(initFile));

  // A short message gives the whole body, zeros past its data.
  const Bytes part = voice().fromMidiFn.call({MidiMessage::sysex(slice(file, 0, 300))});
  ASSERT_EQ(part.size(), 587u);
  EXPECT_EQ(slice(part, 0, 284), slice(body, 0, 284));
  EXPECT_EQ(slice(part, 284, 303), Bytes(303, 0));
}

TEST(TG33VoiceMidi, ParameterChanges) {
  struct Case {
    SynthPath path;
    int value;
    Bytes message;
  };
  // Some settings are sent already shifted into place: an element's aftertouch of -3 is 5 in
  // three-bit two's complement, moved up four bits to 0x50. Others use the two seven-bit halves,
  // so 255 is 0x01 0x7F and -12 is 16384 - 12, sent as 0x7F 0x74.
  const Case cases[] = {
      {{common, fx, type}, 3, {0xF0, 0x43, 0x10, 0x26, 0x00, 0x01, 0x00, 0x00, 0x01, 0x01, 0x7F, 0x00, 0x03, 0xF7}},
      {{common, aftertouch, level, mod}, 1, {0xF0, 0x43, 0x10, 0x26, 0x00, 0x06, 0x00, 0x00, 0x15, 0x01, 0x3F, 0x00, 0x40, 0xF7}},
      {{common, pitch, bias}, -12, {0xF0, 0x43, 0x10, 0x26, 0x00, 0x06, 0x00, 0x00, 0x16, 0x01, 0x7F, 0x7F, 0x74, 0xF7}},
      {{element, i(1), aftertouch}, -3, {0xF0, 0x43, 0x10, 0x26, 0x02, 0x05, 0x01, 0x00, 0x18, 0x01, 0x0F, 0x00, 0x50, 0xF7}},
      {{vector, i(0), level, sp::time}, 255, {0xF0, 0x43, 0x10, 0x26, 0x01, 0x02, 0x00, 0x00, 0x02, 0x01, 0x7F, 0x01, 0x7F, 0xF7}},
      {{element, i(1), aftertouch}, 2, {0xF0, 0x43, 0x10, 0x26, 0x02, 0x05, 0x01, 0x00, 0x18, 0x01, 0x0F, 0x00, 0x20, 0xF7}},
      {{element, i(2), env}, 5, {0xF0, 0x43, 0x10, 0x26, 0x03, 0x00, 0x02, 0x00, 0x08, 0x01, 0x0F, 0x00, 0x50, 0xF7}},
      {{vector, i(49), detune, y}, 40, {0xF0, 0x43, 0x10, 0x26, 0x01, 0x05, 0x00, 0x02, 0x2D, 0x01, 0x7F, 0x00, 0x28, 0xF7}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.stringPath() + " " + std::to_string(c.value));
    const auto s = sentValue(c.path, c.value);
    ASSERT_EQ(s.messages.size(), 1u);
    EXPECT_EQ(s.messages[0], c.message);
    EXPECT_DOUBLE_EQ(s.pauses[0], 0.01);
  }
  EXPECT_EQ(sentValue({common, fx, type}, 3, 5).messages.at(0)[2], 0x15);

  struct Data {
    SynthPath path;
    int value;
    std::uint8_t high, low;
  };
  // Some values are converted on the way out: an envelope delay of 9 is sent as 0x01 0x00, and a
  // velo of -5 as 0x7F 0x06, where plain 14-bit two's complement would give 0x7F 0x7B. Wave 200 is
  // simply 1 * 128 + 0x48.
  const Data data[] = {
      {{element, i(3), env, delay}, 9, 0x01, 0x00},
      {{element, i(3), env, delay}, 0, 0x00, 0x00},
      {{element, i(2), velo}, -5, 0x7F, 0x06},
      {{element, i(2), velo}, 5, 0x00, 0x05},
      {{element, i(0), lfo, delay}, 100, 0x00, 0x64},
      {{element, i(1), wave}, 200, 0x01, 0x48},
  };
  for (const auto& d : data) {
    SCOPED_TRACE(d.path.stringPath() + " " + std::to_string(d.value));
    const auto s = sentValue(d.path, d.value);
    ASSERT_EQ(s.messages.size(), 1u);
    ASSERT_EQ(s.messages[0].size(), 14u);
    EXPECT_EQ(s.messages[0][11], d.high);
    EXPECT_EQ(s.messages[0][12], d.low);
  }
}

TEST(TG33VoiceMidi, WholeVoices) {
  FakeEditor editor;
  const Bytes body = someBody();
  const Bytes whole = voice().fileData(body);
  for (const SynthPath& path : {SynthPath{element, i(1), mod, env, attack, rate}, SynthPath{element, i(0), detune},
                                SynthPath{element, i(3), fixed}, SynthPath{element, i(0), lfo, amp, mod, on}}) {
    SCOPED_TRACE(path.stringPath());
    // The value is read from the body itself, so change and body agree. These four paths go out as
    // the whole voice instead of a 14-byte message.
    const auto s = sent(PatchChange::paramsChange(SynthPathInts{{path, voice().getValue(body, path).value_or(0)}}), body, editor);
    ASSERT_EQ(s.messages.size(), 1u);
    EXPECT_EQ(s.messages[0], whole);
    EXPECT_DOUBLE_EQ(s.pauses[0], 0.01);
  }
  const auto renamed = sent(PatchChange::nameChange({}, "Strings"), body, editor);
  ASSERT_EQ(renamed.messages.size(), 1u);
  EXPECT_EQ(renamed.messages[0].size(), 605u);

  SynthPathInts values;
  for (int s = 0; s < 7; ++s) values.set({vector, i(s), level, x}, 1);
  EXPECT_EQ(sent(PatchChange::paramsChange(values), body, editor).messages.size(), 7u);
  values.set({vector, i(7), level, x}, 1);
  // The eighth change tips the transform from single messages to one dump. The 1s were not written
  // into body, so the dump equals the file of the body as it was.
  const auto eight = sent(PatchChange::paramsChange(values), body, editor);
  ASSERT_EQ(eight.messages.size(), 1u);
  EXPECT_EQ(eight.messages[0], whole);
  EXPECT_EQ(Voice::midiTransform().throttle(), 100);

  // Outside the voice's three kinds of path nothing is sent.
  const Parm stray = Parm::make(std::nullopt, {patch, level}, 3, 0x010203, std::nullopt, {{0, 0x17F}});
  // A Parm is passed in, so a missing parameter is not why nothing is sent; the path begins with
  // neither common, element nor vector.
  const auto none = Voice::paramData().fn(editor, body, {patch, level}, &stray, 1);
  EXPECT_TRUE(!none || none->empty());
}

}  // namespace TG33VoiceMidiTests
