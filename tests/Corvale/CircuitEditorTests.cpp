// The Circuit's editor: its paths, the bank fetch on Synth 1's channel, each part's channel, and
// the macro knobs turned on the instrument.

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "Corvale/Circuit/Circuit.h"
#include "Fixtures/FakeEditor.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/EditorCommand.h"
#include "ZVAPI/Editors/FetchTransform.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

// Names of this file stay its own where test files are compiled together.
namespace CircuitEditorTests {

using namespace zv;
using namespace zv::sp;
namespace Circuit = Corvale::Circuit;
using zv::testing::FakeEditor;

namespace {

FakeEditor circuitEditor(int channel0, int channel1) {
  FakeEditor editor;
  editor.trusses = Circuit::editorTruss()->sysexMap();
  editor.setPatch({global}, SynthPathInts{{{sp::channel, i(0)}, channel0}, {{sp::channel, i(1)}, channel1}});
  return editor;
}

/// The bytes each fetch step sends or asks with, waits left out.
std::vector<Bytes> bankFetchMessages(const FakeEditor& editor) {
  std::vector<Bytes> out;
  const auto steps = Circuit::editorTruss()->fetchSteps({bank, patch}, editor);
  if (!steps) return out;
  for (const auto& s : *steps) {
    if (const auto* send = std::get_if<RxMidi::FetchCommand::SendMsg>(&s.kind)) out.push_back(send->message.bytes());
    if (const auto* ask = std::get_if<RxMidi::FetchCommand::RequestMsg>(&s.kind)) out.push_back(ask->message.bytes());
  }
  return out;
}

/// A knob command as "path value transmit", or "none".
std::string knobCommand(const FakeEditor& editor, int channel, int number, int value) {
  const auto commands = Circuit::macroKnobInput(
      MidiMessage::cc(static_cast<std::uint8_t>(channel), static_cast<std::uint8_t>(number), static_cast<std::uint8_t>(value)), editor);
  if (commands.empty()) return "none";
  const auto& change = std::get<EditorCommand::ChangePatch>(commands.at(0).kind);
  const auto& values = std::get<PatchChange::ParamsChange>(change.change.kind).values;
  std::string out = change.path.stringPath();
  for (const auto& [path, v] : values) out += " " + path.stringPath() + "=" + std::to_string(v);
  return out + (change.transmit ? " sent" : " kept");
}

}  // namespace

TEST(CircuitEditor, PathsChannelsAndSlots) {
  const auto& editor = *Circuit::editorTruss();
  EXPECT_EQ(editor.displayId(), "Circuit");
  EXPECT_EQ(editor.paths(), (std::vector<SynthPath>{{global}, {patch, i(0)}, {patch, i(1)}, {bank, patch}}));
  ASSERT_EQ(editor.midiOuts().size(), 3u);
  EXPECT_EQ(editor.midiInEffects().size(), 1u);
  EXPECT_EQ(editor.midiInEffects()[0].throttle, 100);
  const FakeEditor live = circuitEditor(4, 9);
  EXPECT_EQ(editor.channel({patch, i(0)}, live, 0), 4);
  EXPECT_EQ(editor.channel({patch, i(1)}, live, 0), 9);
  EXPECT_EQ(editor.slotTransforms().at({bank, patch}).slot(0), "1");
  EXPECT_EQ(editor.slotTransforms().at({bank, patch}).slot(63), "64");
}

TEST(CircuitEditor, BankFetchSelectsEachSlotOnSynth1sChannel) {
  const Bytes request{0xF0, 0x00, 0x20, 0x29, 0x01, 0x60, 0x40, 0x00, 0xF7};
  const auto atDefault = bankFetchMessages(circuitEditor(0, 1));
  ASSERT_EQ(atDefault.size(), 128u);
  EXPECT_EQ(atDefault[10], (Bytes{0xC0, 0x05}));
  EXPECT_EQ(atDefault[11], request);
  // Synth 1 on channel 4: the program change follows it, or every slot would be the same sound.
  const auto onFour = bankFetchMessages(circuitEditor(3, 1));
  ASSERT_EQ(onFour.size(), 128u);
  EXPECT_EQ(onFour[10], (Bytes{0xC3, 0x05}));
  EXPECT_EQ(onFour[11], request);
}

TEST(CircuitEditor, MacroKnobsFromTheInstrument) {
  const FakeEditor apart = circuitEditor(0, 1);
  EXPECT_EQ(knobCommand(apart, 1, 87, 100), "/patch/1 /macro/7/level=100 kept");
  EXPECT_EQ(knobCommand(apart, 0, 80, 5), "/patch/0 /macro/0/level=5 kept");
  EXPECT_EQ(knobCommand(apart, 1, 88, 100), "none");
  EXPECT_EQ(knobCommand(apart, 1, 79, 100), "none");
  EXPECT_EQ(knobCommand(apart, 2, 87, 100), "none");
  EXPECT_TRUE(Circuit::macroKnobInput(MidiMessage::pgmChange(1, 87), apart).empty());
  // Both parts on one channel: Synth 1 takes the knob.
  EXPECT_EQ(knobCommand(circuitEditor(1, 1), 1, 81, 9), "/patch/0 /macro/1/level=9 kept");
  // Channels never set read as channel 1.
  FakeEditor unset;
  unset.setPatch({global}, SynthPathInts{});
  EXPECT_EQ(knobCommand(unset, 0, 81, 9), "/patch/0 /macro/1/level=9 kept");
}

}  // namespace CircuitEditorTests
