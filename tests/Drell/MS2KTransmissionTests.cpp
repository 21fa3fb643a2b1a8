// What an edit of an MS2000 program sends: parameter changes, name characters, or the whole dump.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Drell/MS2K/MS2K.h"
#include "Fixtures/FakeEditor.h"
#include "Fixtures/SentMessages.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"

// Names of this file stay its own where test files are compiled together.
namespace MS2KTransmissionTests {

using namespace zv;
using namespace zv::sp;
namespace Voice = Drell::MS2K::Voice;
using zv::testing::FakeEditor;
using zv::testing::FakePatch;
using zv::testing::SentMessages;

namespace {

const SinglePatchTruss& program() { return *Voice::patchTruss(); }

// Runs one change through the program's transform and returns the messages with their pauses. The
// fake editor's channel 0 gives the third byte 0x30 in the expected messages; the body is what
// dumps and name characters are read from.
SentMessages sent(const PatchChange& change, const Bytes& body) {
  FakeEditor editor;
  editor.channel = 0;
  return zv::testing::sentMessages(Voice::midiTransform(), change, body, program(), editor);
}

}  // namespace

TEST(MS2KTransmission, OneParameterChangeMessagePerParameter) {
  struct Case {
    SynthPath path;
    int stored;
    Bytes message;
  };
  // After the five header bytes come the parameter number and then the value, each as low seven
  // bits followed by the higher bits. Cutoff of timbre 1 is number 229, sent as 0x65 0x01, and
  // tempo 300 goes out as 0x2C 0x02. Pan has 64 taken off first: a stored 0 becomes -64, which in
  // 14 bits is 0x3FC0 and is sent as 0x40 0x7F. A channel of -1 fills both value bytes with 0x7F.
  const std::vector<Case> cases{
      {{tone, i(1), cutoff}, 100, {0xF0, 0x42, 0x30, 0x58, 0x41, 0x65, 0x01, 0x64, 0x00, 0xF7}},
      {{tone, i(0), pan}, 64, {0xF0, 0x42, 0x30, 0x58, 0x41, 0x5A, 0x00, 0x00, 0x00, 0xF7}},
      {{tone, i(0), pan}, 0, {0xF0, 0x42, 0x30, 0x58, 0x41, 0x5A, 0x00, 0x40, 0x7F, 0xF7}},
      {{tone, i(0), pan}, 127, {0xF0, 0x42, 0x30, 0x58, 0x41, 0x5A, 0x00, 0x3F, 0x00, 0xF7}},
      // Display offsets other than -64 are not applied.
      {{tone, i(0), reson}, 100, {0xF0, 0x42, 0x30, 0x58, 0x41, 0x56, 0x00, 0x64, 0x00, 0xF7}},
      {{tone, i(0), seq, last, step}, 100, {0xF0, 0x42, 0x30, 0x58, 0x41, 0x01, 0x01, 0x64, 0x00, 0xF7}},
      {{tone, i(0), channel}, -1, {0xF0, 0x42, 0x30, 0x58, 0x41, 0x43, 0x00, 0x7F, 0x7F, 0xF7}},
      {{tone, i(1), channel}, 15, {0xF0, 0x42, 0x30, 0x58, 0x41, 0x53, 0x01, 0x0F, 0x00, 0xF7}},
      {{vocoder, channel}, -1, {0xF0, 0x42, 0x30, 0x58, 0x41, 0x63, 0x02, 0x7F, 0x7F, 0xF7}},
      {{arp, tempo}, 300, {0xF0, 0x42, 0x30, 0x58, 0x41, 0x1F, 0x00, 0x2C, 0x02, 0xF7}},
  };
  // The same initial body serves all the cases and never receives the stored values, so the value
  // in a message has to come from the change itself.
  const Bytes body = program().core.initBodyData;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.stringPath() + " " + std::to_string(c.stored));
    EXPECT_EQ(sent(PatchChange::paramsChange(SynthPathInts{{c.path, c.stored}}), body), (SentMessages{{c.message, 10}}));
  }
  // Number 200 is 0xC8 and splits into 0x48 0x01. The empty body and the null editor show that
  // this message needs neither; without an editor the channel bits are 0.
  EXPECT_EQ(joinedBytes(Voice::paramMessage(200, -64).call({}, nullptr)),
            (Bytes{0xF0, 0x42, 0x30, 0x58, 0x41, 0x48, 0x01, 0x40, 0x7F, 0xF7}));
  // The channel goes into the low four bits of the third byte, so channel 5 turns 0x30 into 0x35.
  FakeEditor editor;
  editor.channel = 5;
  EXPECT_EQ(joinedBytes(Voice::paramMessage(21, 1).call({}, &editor))[2], 0x35);
}

TEST(MS2KTransmission, RenamesSendTwelveCharactersAndBigChangesTheDump) {
  EXPECT_EQ(Voice::midiTransform().throttle(), 100);
  Bytes body = program().core.initBodyData;
  // Name characters are read from the body, so the new name has to be in it before the change is
  // sent.
  program().setName(body, "AB");
  const SentMessages name = sent(PatchChange::nameChange({}, "AB"), body);
  // Twelve messages go out even for a two-letter name. The ten spaces at positions 2 to 11
  // overwrite what a longer earlier name left in the instrument. Character k is sent under
  // parameter number k.
  ASSERT_EQ(name.size(), 12u);
  EXPECT_EQ(name[0], (std::pair<Bytes, int>{{0xF0, 0x42, 0x30, 0x58, 0x41, 0x00, 0x00, 0x41, 0x00, 0xF7}, 10}));
  EXPECT_EQ(name[1].first, (Bytes{0xF0, 0x42, 0x30, 0x58, 0x41, 0x01, 0x00, 0x42, 0x00, 0xF7}));
  for (int k = 2; k < 12; ++k) {
    EXPECT_EQ(name[static_cast<std::size_t>(k)],
              (std::pair<Bytes, int>{{0xF0, 0x42, 0x30, 0x58, 0x41, static_cast<std::uint8_t>(k), 0x00, 0x20, 0x00, 0xF7}, 10}));
  }
  // A character code of 80 hex and above carries its top bit in the last data byte.
  body[3] = 0xE9;
  EXPECT_EQ(joinedBytes(Voice::nameCharMessage(3).call(body, nullptr)),
            (Bytes{0xF0, 0x42, 0x30, 0x58, 0x41, 0x03, 0x00, 0x69, 0x01, 0xF7}));

  // The dump is taken after the edits to body above, so it matches what the later calls send from
  // that same body.
  const Bytes dump = program().fileData(body);
  const SentMessages whole{{dump, 10}};
  SynthPathInts seven;
  // Seven is the largest count here that still goes out as single messages. The next case adds one
  // more path, not yet in the set, and the eight together are replaced by one dump.
  for (int s = 0; s < 7; ++s) seven.set({tone, i(0), seq, i(0), step, i(s)}, 64 + s);
  const SentMessages seventh = sent(PatchChange::paramsChange(seven), body);
  ASSERT_EQ(seventh.size(), 7u);
  for (const auto& [bytes, pause] : seventh) {
    EXPECT_EQ(bytes.size(), 10u);
    EXPECT_EQ(pause, 10);
  }
  SynthPathInts eight = seven;
  eight.set({tone, i(0), cutoff}, 3);
  EXPECT_EQ(sent(PatchChange::paramsChange(eight), body), whole);
  // The patch inside the change is a bare fake. The expected dump is that of the body argument, so
  // the sent program comes from there.
  EXPECT_EQ(sent(PatchChange::replace(std::make_shared<FakePatch>()), body), whole);
  EXPECT_EQ(sent(PatchChange::push(), body), whole);
  // A path that is no parameter of the program still reaches the instrument, as the whole program.
  EXPECT_EQ(sent(PatchChange::paramsChange(SynthPathInts{{{trigger, length}, 3}}), body), whole);
}

}  // namespace MS2KTransmissionTests
