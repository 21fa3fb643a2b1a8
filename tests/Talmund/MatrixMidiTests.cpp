// What an edit of a Matrix voice or bank sends, on both models, and the Matrix-6 settings that
// choose the memory edits go to.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Fixtures/FakeEditor.h"
#include "Talmund/Matrix/Matrix.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/JSONPatchTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

// Names of this file stay its own where test files are compiled together.
namespace MatrixMidiTests {

using namespace zv;
using namespace zv::sp;
using namespace Talmund;
using zv::testing::FakeEditor;

namespace {

/// A message as it is checked: the whole bytes of a short one; of a voice its first five
/// bytes and its length.
struct Sent {
  Bytes bytes;
  // Milliseconds. Equality covers it, so the right bytes with the wrong wait still fail a case.
  int pause;
  bool operator==(const Sent&) const = default;
};

// GoogleTest prints through this when a comparison fails. The cast to int makes a byte show as a
// number rather than a character, and the stream goes back to decimal before the pause, or 100 ms
// would read as 64.
std::ostream& operator<<(std::ostream& os, const Sent& s) {
  for (auto b : s.bytes) os << std::hex << int(b) << " ";
  return os << std::dec << "(" << s.pause << " ms)";
}

Sent summary(const MidiMessage& m, double seconds) {
  Bytes bytes = m.bytes();
  if (bytes.size() == 275) bytes = Bytes{bytes.begin(), bytes.begin() + 5};
  return {bytes, static_cast<int>(seconds * 1000 + 0.5)};
}

// The counterpart of a voice shortened by summary: the three frame bytes, the command and the
// location, with the pause in milliseconds.
Sent voiceHead(std::uint8_t command, std::uint8_t location, int pause) { return {{0xF0, 0x10, 0x06, command, location}, pause}; }

// No command gives an empty list, which is what the "no parameter" cases expect. A command of
// another kind than SendMulti makes std::get throw, and the test fails.
std::vector<Sent> sent(const std::optional<RxMidi::Command>& command) {
  std::vector<Sent> out;
  if (!command) return out;
  for (const auto& [m, pause] : std::get<RxMidi::Command::SendMulti>(command->kind).messages) out.push_back(summary(m, pause));
  return out;
}

/// A voice with the given values, otherwise all zeros.
Bytes voiceWith(const SynthPathInts& values) {
  Bytes body(Matrix6::bodyCount, 0);
  for (const auto& [path, value] : values) Matrix6::voiceTruss()->setValue(body, path, value);
  return body;
}

/// What `change` sends from a voice that holds `others` and the changed values.
std::vector<Sent> edit(const MidiTransform& out, const SynthPathInts& change, const FakeEditor& editor, SynthPathInts others = {}) {
  // The changed values go in last and win over the same path in others, so the body is the voice
  // after the edit, while the change passed beside it names only what moved.
  for (const auto& [path, value] : change) others.set(path, value);
  return sent(
      midiCommand(out, PatchChange::paramsChange(change), SysexBodyData::single(voiceWith(others)), *Matrix6::voiceTruss(), editor));
}

// Stores the number under the global patch, where Matrix6::tempPatch reads it; the tests use it to
// steer whole voices to a chosen memory.
FakeEditor editorWithTempPatch(int tempPatch) {
  FakeEditor editor;
  editor.setPatch({global}, SynthPathInts{{{patch}, tempPatch}});
  return editor;
}

}  // namespace

TEST(MatrixSettings, NewModulesStartEmptyAndEditThroughMemoryZero) {
  const auto& truss = *Matrix6::globalTruss();
  EXPECT_EQ(truss.displayId(), "Global");
  const auto body = truss.createEmptyBodyData();
  EXPECT_TRUE(truss.allValues(body).empty());
  // Without an editor, and with one that holds no global patch, the answer is the same memory 0.
  EXPECT_EQ(Matrix6::tempPatch().call(nullptr), 0);
  FakeEditor noSettings;
  EXPECT_EQ(Matrix6::tempPatch().call(&noSettings), 0);
  const FakeEditor at99 = editorWithTempPatch(99);
  EXPECT_EQ(Matrix6::tempPatch().call(&at99), 99);

  // The channel knob shows 1-16 over the stored 0-15: 16 on the knob is 15.
  const Parm* channelParm = truss.parm({channel});
  ASSERT_NE(channelParm, nullptr);
  const auto* rng = std::get_if<ParmSpan::Rng>(&channelParm->span.kind);
  ASSERT_NE(rng, nullptr);
  EXPECT_EQ(rng->dispOff, 1);
  EXPECT_EQ(channelParm->span.range(), (IntRange{0, 15}));
  EXPECT_EQ(truss.parm({patch})->span.range(), (IntRange{0, 99}));
  auto set = body;
  // Goes from knob to stored value by taking the display offset away: 16 - 1 = 15, the top of the
  // stored range.
  truss.setValue(set, {channel}, 16 - rng->dispOff);
  EXPECT_EQ(truss.getValue(set, {channel}), 15);

  const auto* page = Matrix6::globalController().get<PatchController::Patch>();
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->builders.size(), 1u);
  const auto* panel = page->builders[0].get<PatchControllerBuilder::Panel>();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->id, "main");
  std::vector<std::pair<std::string, std::string>> knobs;
  for (const auto& row : panel->items) {
    for (const auto& item : row.items) {
      const auto* basic = std::get_if<PatchControllerPanelItem::Basic>(&item.kind);
      ASSERT_NE(basic, nullptr);
      // A missing label or path becomes an empty string, so it shows up as a mismatch in the list
      // below, which also fixes the order of the knobs.
      knobs.emplace_back(basic->label.value_or(""), basic->path ? basic->path->stringPath() : "");
    }
  }
  EXPECT_EQ(knobs, (std::vector<std::pair<std::string, std::string>>{{"MIDI Channel", "/channel"}, {"Temp Patch #", "/patch"}}));
  EXPECT_EQ(page->layout.size(), 1u);
}

TEST(MatrixEdits, EachChangeSendsWhatTheInstrumentTakes) {
  const FakeEditor editor = editorWithTempPatch(42);
  // Expected ahead of a single parameter message on the Matrix-6; the Matrix-1000 cases have none.
  const Sent quickEdit{{0xF0, 0x10, 0x06, 0x05, 0xF7}, 10};
  // 42 is the temp patch set in the editor above. The Matrix-1000 head below has location 0
  // whatever that setting is.
  const Sent toTemp = voiceHead(0x01, 42, 100);
  const Sent toEditBuffer = voiceHead(0x0D, 0x00, 10);
  struct Case {
    const char* name;
    // A reference, not a copy: the transform has to outlive the table.
    const MidiTransform& out;
    SynthPathInts change;
    std::vector<Sent> expected;
    SynthPathInts others = {};
  };
  // Where a value goes out by itself it is the last byte before F7: 40 is 0x28. Detune shows the
  // choice on the Matrix-6: +3 goes as a parameter message, -3 as the whole voice. The Matrix-1000
  // slot message does take a negative amount, in seven bits: -5 & 0x7F is 0x7B, between source 4
  // and destination 9.
  const std::vector<Case> cases{
      {"6 filter fm", Matrix6::voiceOut(), {{{filter, fm}, 40}}, {quickEdit, {{0xF0, 0x10, 0x06, 0x06, 0x1E, 0x28, 0xF7}, 10}}},
      {"6 detune -3", Matrix6::voiceOut(), {{{osc, i(1), detune}, -3}}, {toTemp}},
      {"6 detune +3", Matrix6::voiceOut(), {{{osc, i(1), detune}, 3}}, {quickEdit, {{0xF0, 0x10, 0x06, 0x06, 0x0C, 0x03, 0xF7}, 10}}},
      {"6 env 1 sustain", Matrix6::voiceOut(), {{{env, i(0), sustain}, 20}}, {toTemp}},
      {"6 vca 2 env 2", Matrix6::voiceOut(), {{{amp, i(1), env, i(1), amt}, 10}}, {toTemp}},
      {"6 slot dest", Matrix6::voiceOut(), {{{mod, i(4), dest}, 5}}, {toTemp}},
      {"6 no parameter", Matrix6::voiceOut(), {{{osc, i(2), freq}, 5}}, {}},
      // The slot message carries the slot's source and destination with the changed amount.
      {"1000 slot amount",
       Matrix1000::voiceOut(),
       {{{mod, i(2), amt}, -5}},
       {{{0xF0, 0x10, 0x06, 0x0B, 0x02, 0x04, 0x7B, 0x09, 0xF7}, 10}},
       {{{mod, i(2), src}, 4}, {{mod, i(2), dest}, 9}}},
      {"1000 env 1 sustain", Matrix1000::voiceOut(), {{{env, i(0), sustain}, 20}}, {toEditBuffer}},
      {"1000 negative", Matrix1000::voiceOut(), {{{cutoff, env, i(0), amt}, -1}}, {toEditBuffer}},
      {"1000 reson", Matrix1000::voiceOut(), {{{reson}, 63}}, {{{0xF0, 0x10, 0x06, 0x06, 0x18, 0x3F, 0xF7}, 10}}},
      {"1000 no parameter", Matrix1000::voiceOut(), {{{osc, i(2), freq}, 5}}, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(edit(c.out, c.change, editor, c.others), c.expected) << c.name;

  // The whole voice to the temp patch is the voice as it stands.
  const Bytes body = voiceWith({{{osc, i(1), detune}, -3}});
  // wholeVoice takes 42 from the editor, while locationVoice is given it outright and needs none,
  // so equal bytes show that the setting was read.
  const auto whole = Matrix6::wholeVoice().call(body, &editor);
  ASSERT_EQ(whole.size(), 1u);
  EXPECT_EQ(whole[0].bytes(), joinedBytes(Matrix6::locationVoice(42).call(body, nullptr)));
}

TEST(MatrixEdits, SlotMessagesCarryTheSlotAsItStands) {
  const FakeEditor editor;
  const Bytes body = voiceWith({{{mod, i(0), src}, 1}, {{mod, i(0), amt}, 63}, {{mod, i(0), dest}, 32}});
  const auto* srcParm = Matrix1000::voiceTruss()->parm({mod, i(0), src});
  const auto messages = Matrix1000::paramMessages(editor, body, {mod, i(0), src}, srcParm, 1);
  ASSERT_TRUE(messages);
  ASSERT_EQ(messages->size(), 1u);
  // After command 0x0B come slot 0, source 1, amount 63 (0x3F) and destination 32 (0x20). Only the
  // source was passed as changed; the other two are read from the body.
  EXPECT_EQ((*messages)[0].first.bytes(), (Bytes{0xF0, 0x10, 0x06, 0x0B, 0x00, 0x01, 0x3F, 0x20, 0xF7}));
  EXPECT_EQ((*messages)[0].second, 10);

  // A voice too short to hold the slot sends nothing rather than a slot made up of zeros.
  const Bytes shortBody(100, 0);
  EXPECT_FALSE(Matrix1000::paramMessages(editor, shortBody, {mod, i(0), src}, srcParm, 1));
  // With no parameter for the path nothing is sent, even though this body is long enough.
  EXPECT_FALSE(Matrix1000::paramMessages(editor, body, {mod, i(0), src}, nullptr, 1));
}

TEST(MatrixEdits, ManyChangesAndRenamesSendTheWholeVoice) {
  const FakeEditor editor = editorWithTempPatch(42);
  SynthPathInts eight;
  // Five track points and three attacks are eight separate paths; the count check makes sure none
  // fell together.
  for (int k = 0; k < 5; ++k) eight.set({trk, pt, i(k)}, k);
  for (int k = 0; k < 3; ++k) eight.set({env, i(k), attack}, k);
  ASSERT_EQ(eight.count(), 8u);
  EXPECT_EQ(edit(Matrix6::voiceOut(), eight, editor), (std::vector<Sent>{voiceHead(0x01, 42, 100)}));
  // The pause is 100 here, against 10 when a single change falls back to the whole voice on this
  // model.
  EXPECT_EQ(edit(Matrix1000::voiceOut(), eight, editor), (std::vector<Sent>{voiceHead(0x0D, 0x00, 100)}));

  const Bytes body = voiceWith({});
  const auto rename = [&](const MidiTransform& out) {
    return sent(midiCommand(out, PatchChange::nameChange({}, "PAD"), SysexBodyData::single(body), *Matrix6::voiceTruss(), editor));
  };
  EXPECT_EQ(rename(Matrix6::voiceOut()), (std::vector<Sent>{voiceHead(0x01, 42, 100)}));
  EXPECT_EQ(rename(Matrix1000::voiceOut()), (std::vector<Sent>{voiceHead(0x0D, 0x00, 100)}));
  EXPECT_EQ(Matrix6::voiceOut().throttle(), 200);
  EXPECT_EQ(Matrix1000::voiceOut().throttle(), 200);
}

TEST(MatrixEdits, BankSlotsGoToTheirMemories) {
  FakeEditor editor = editorWithTempPatch(42);
  SysexBodyData::Bank voices;
  for (int k = 0; k < Matrix6::voiceCount; ++k) voices.push_back(SysexBodyData::single(voiceWith({{{cutoff}, k}})));
  // The slot number decides the location: 12 is expected although the editor's temp patch is 42.
  const auto slot12 = sent(midiCommand(Matrix6::bankOut(), BankChange::patchChange({{12, nullptr}}), SysexBodyData::bank(voices), editor));
  EXPECT_EQ(slot12, (std::vector<Sent>{voiceHead(0x01, 12, 50)}));
  EXPECT_EQ(Matrix6::bankOut().throttle(), 0);

  const Bytes body = voiceWith({{{cutoff}, 3}});
  // Location 3 in bank 1 takes two messages in this order: the first carries the bank number,
  // which the voice message that follows has no place for.
  const auto messages = Matrix1000::bankPatchMessages(3, 1).call(body, &editor);
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].bytes(), (Bytes{0xF0, 0x10, 0x06, 0x0A, 0x01, 0xF7}));
  EXPECT_EQ(messages[1].bytes(), joinedBytes(Matrix6::locationVoice(3).call(body, nullptr)));
  // Read back through the voice truss, the sent message gives the same body, so nothing is lost on
  // the way out.
  EXPECT_EQ(Matrix6::voiceTruss()->bodyData(messages[1].bytes()), body);
}

}  // namespace MatrixMidiTests
