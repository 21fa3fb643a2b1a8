#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Fixtures/TempHome.h"
#include "ShellFixture.h"
#include "ZVAPI/Midi/MidiMessage.h"
#include "ZVCore/Editor/SynthEditor.h"
#include "ZVCore/Midi/MidiControl.h"
#include "ZVCore/Modules/MidiMap.h"
#include "ZVCore/Modules/MidiMapSetup.h"
#include "ZVCore/Modules/SynthModule.h"
#include "ZVCore/Modules/ZVPrefsManager.h"

namespace ExternalMidiTests {

using namespace Zorvane;
using namespace Zorvane::testing;
using zv::MidiMessage;
using zv::testing::processEventsUntil;

namespace {

const zv::SynthPath voicePath{zv::sp::patch};
const zv::SynthPath algoPath{zv::sp::algo};
const zv::MidiControlEvent knob{zv::MidiControl::cc(0, 20), zv::MidiControlEvent::Value::coarse(127)};

/// The module's voice follows controller 20 on channel 1 with its algorithm.
void mapKnob(zv::SynthModule& module) {
  auto setup = module.midiMapSetup(voicePath);
  ASSERT_TRUE(setup);
  setup->handle(zv::MidiMapSetup::Action::addMap(zv::MidiMap{.input = {.midiCtrl = zv::MidiControl::cc(0, 20)}, .path = algoPath, .outputRange = {0, 31}}));
  setup->handle(zv::MidiMapSetup::Action::setEnabled(true));
}

std::optional<int> algorithm(const zv::SynthModule& module) {
  auto patch = module.synthEditor()->patch(voicePath);
  return patch ? patch->value(algoPath) : std::nullopt;
}

}  // namespace

TEST(ExternalMidi, AThousandNotesFromTheMidiThreadsReachTheKeyPatchEditorInOrderOnTheMainThread) {
  ShellFixture f;
  const auto keys = f.fake.addSource("Keys", 42);
  AppDelegate& d = f.launch();
  FakeEditorWindow editor(nullptr, true);
  f.windows->key = &editor;
  d.prefsManager().handle(zv::ZVPrefsManager::Action::setPlay(true, 42));

  // The source is taken up on the MIDI threads shortly after the preference: a controller
  // message now and then tells when.
  ASSERT_TRUE(processEventsUntil([&] {
    f.fake.receive(keys, {0xB0, 1, 0});
    return !editor.played.empty();
  }));
  // The controller messages sent while waiting may still be on their way: let them all arrive.
  for (std::size_t seen = 0; seen != editor.played.size();) {
    seen = editor.played.size();
    processEventsUntil([] { return false; }, std::chrono::milliseconds(200));
  }
  editor.played.clear();
  editor.playThreads.clear();

  std::thread sender([&] {
    for (int k = 0; k < 1000; ++k) f.fake.receive(keys, {0x90, static_cast<std::uint8_t>(k % 128), static_cast<std::uint8_t>(1 + k / 128)});
  });
  sender.join();
  ASSERT_TRUE(processEventsUntil([&] { return editor.played.size() >= 1000; }));
  ASSERT_EQ(editor.played.size(), 1000u);
  for (int k = 0; k < 1000; ++k) {
    ASSERT_EQ(editor.played[k], MidiMessage::noteOn(0, static_cast<std::uint8_t>(k % 128), static_cast<std::uint8_t>(1 + k / 128))) << k;
    ASSERT_EQ(editor.playThreads[k], std::this_thread::get_id()) << k;
  }
}

TEST(ExternalMidi, PlayedMessagesReachOnlyAKeyPatchEditor) {
  ShellFixture f;
  AppDelegate& d = f.launch();
  FakeEditorWindow bank(nullptr, false);
  FakeEditorWindow patch(nullptr, true);
  const auto note = MidiMessage::noteOn(2, 60, 90);

  d.forwardPlayMessage(note);  // no key window
  f.windows->key = &bank;
  d.forwardPlayMessage(note);
  f.windows->key = nullptr;
  f.windows->modulesWindowSelection = "";
  d.forwardPlayMessage(note);
  EXPECT_TRUE(bank.played.empty());

  f.windows->key = &patch;
  d.forwardPlayMessage(note);
  d.forwardPlayMessage(MidiMessage::cc(2, 7, 100));
  EXPECT_EQ(patch.played, (std::vector<MidiMessage>{note, MidiMessage::cc(2, 7, 100)})) << "the window itself drops all but notes";
}

TEST(ExternalMidi, ControlEventsReachEveryRunningModuleAndTheLearnedPathIsSkippedOnlyByTheKeyEditorsModule) {
  ShellFixture f;
  AppDelegate& d = f.launch();
  const auto first = f.addModule("First");
  const auto second = f.addModule("Second");
  const auto off = f.addModule("Off");
  d.moduleManager().handle(zv::SynthModuleManager::Action::setEnabled(false, off));
  auto moduleA = d.moduleManager().state().module(first);
  auto moduleB = d.moduleManager().state().module(second);
  ASSERT_TRUE(moduleA && moduleB);
  EXPECT_FALSE(d.moduleManager().state().module(off)) << "a disabled entry has no running module to reach";
  // The editors open their documents on the main thread.
  ASSERT_TRUE(processEventsUntil([&] { return moduleA->midiMapSetup(voicePath) && moduleB->midiMapSetup(voicePath); }));
  mapKnob(*moduleA);
  mapKnob(*moduleB);
  ASSERT_TRUE(processEventsUntil([&] { return algorithm(*moduleA) && algorithm(*moduleB); }));
  ASSERT_NE(algorithm(*moduleA), 31);
  ASSERT_NE(algorithm(*moduleB), 31);

  // The key patch editor of the second module learns the knob for its voice.
  FakeEditorWindow learner(moduleB, true);
  learner.learning = voicePath;
  f.windows->key = &learner;
  d.forwardControlMessage(knob);
  EXPECT_EQ(learner.learnAsked, (std::vector<zv::MidiControlEvent>{knob}));
  ASSERT_TRUE(processEventsUntil([&] { return algorithm(*moduleA) == 31; }));
  processEventsUntil([] { return false; }, std::chrono::milliseconds(50));
  EXPECT_NE(algorithm(*moduleB), 31) << "the learning gesture does not move what it taught";

  // Without a key patch editor nothing is skipped: a bank window does not learn.
  FakeEditorWindow bank(moduleB, false);
  f.windows->key = &bank;
  d.forwardControlMessage(knob);
  EXPECT_TRUE(processEventsUntil([&] { return algorithm(*moduleB) == 31; }));
}

}  // namespace ExternalMidiTests
