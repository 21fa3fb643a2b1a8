#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QTest>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Fixtures/TempHome.h"
#include "ShellFixture.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Midi/MidiMessage.h"
#include "ZVAPI/Trusses/PatchChange.h"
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

// ---- A keyboard marked "Play" in front of every window of a module ----

namespace {

constexpr std::int32_t playKeysId = 52;
constexpr std::int32_t playSynthId = 53;
/// The module listens on channel 5.
constexpr std::uint8_t listeningChannel = 4;

/// The instrument at the module's output: it plays the notes of its receive channel and leaves
/// those of any other channel unplayed.
struct ChannelListener {
  const zv::FakeMidiService& fake;
  zv::MidiService::Ref in;
  std::size_t from = 0;
  std::vector<zv::Bytes> played;
  std::vector<zv::Bytes> unplayed;

  void mark() { from = fake.sentPacketCount(); }
  std::size_t listen() {
    played.clear();
    unplayed.clear();
    for (const auto& packet : fake.sentPackets(from)) {
      if (packet.destination != in) continue;
      zv::Bytes message;
      for (std::size_t k = 0; k <= packet.bytes.size(); ++k) {
        if (k == packet.bytes.size() || (packet.bytes[k] & 0x80)) {
          if (message.size() == 3 && (message[0] & 0xE0) == 0x80)
            ((message[0] & 0x0F) == listeningChannel ? played : unplayed).push_back(message);
          message.clear();
        }
        if (k < packet.bytes.size()) message.push_back(packet.bytes[k]);
      }
    }
    return played.size() + unplayed.size();
  }
};

struct PlayedWindow {
  std::string model;
  std::string title;
  /// A patch editor plays; the other kinds of window take no notes.
  bool plays;
};

QMainWindow* shownPlayWindowTitled(const std::string& title) {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    auto* main = qobject_cast<QMainWindow*>(w);
    if (main && main->isVisible() && main->windowTitle().toStdString() == title) return main;
  }
  return nullptr;
}

}  // namespace

// Whichever window of the module is in front, a note from the keyboard reaches the instrument on
// the module's channel, whatever channel the keyboard sent it on; a window of settings (the
// module's Global window) has no channel of its own and plays on the module's too.
TEST(ExternalMidi, AKeyboardMarkedPlayPlaysOnTheModulesChannelInEveryWindowOfTheModule) {
  const std::vector<PlayedWindow> rows{
      {"omberly.dx7", "Global", true}, {"omberly.dx7", "Voice", true}, {"omberly.dx7", "Voice Bank", false},
      {"velkor.d50", "Global", true},  {"velkor.d50", "Patch", true},  {"velkor.d50", "Patch Bank", false},
  };
  const std::vector<zv::Bytes> keyboard{{0x90, 0x40, 0x64}, {0x90, 0x40, 0x64}, {0x93, 0x40, 0x64}, {0x80, 0x40, 0x00}};
  const std::vector<zv::Bytes> onItsChannel{{0x94, 0x40, 0x64}, {0x94, 0x40, 0x64}, {0x94, 0x40, 0x64}, {0x84, 0x40, 0x00}};

  for (const std::string model : {"omberly.dx7", "velkor.d50"}) {
    SCOPED_TRACE(model);
    ShellFixture f;
    const auto keys = f.fake.addSource("Play Keys", playKeysId);
    ChannelListener synth{f.fake, f.fake.addDestination("Synth In", playSynthId)};
    AppDelegate& d = f.launch(true);
    const std::string name = "Studio " + model;
    const std::string uuid = f.addModule(name, model);
    ASSERT_TRUE(f.connectOut(uuid, playSynthId));
    const auto module = f.manager().state().module(uuid);
    ASSERT_TRUE(module);
    ASSERT_TRUE(processEventsUntil([&] { return module->synthEditor()->loaded().value(); }));
    module->synthEditor()->changePatch({zv::sp::global},
                                       zv::PatchChange::paramsChange(zv::SynthPathInts{{{zv::sp::channel}, listeningChannel}}), false);
    d.prefsManager().handle(zv::ZVPrefsManager::Action::setPlay(true, playKeysId));

    std::size_t items = 0;
    for (const auto& section : module->moduleTruss()->sections()) items += section.items().size();
    std::size_t opened = 0;
    bool takenUp = false;
    for (const auto& row : rows) {
      if (row.model != model) continue;
      SCOPED_TRACE(row.title);
      ++opened;
      std::optional<zv::IndexPath> at;
      for (int s = 0; s < static_cast<int>(module->moduleTruss()->sections().size()) && !at; ++s) {
        const auto section = module->moduleTruss()->sections()[static_cast<std::size_t>(s)].items();
        for (int r = 0; r < static_cast<int>(section.size()); ++r) {
          if (section[static_cast<std::size_t>(r)].title == row.title) at = zv::IndexPath{s, r};
        }
      }
      ASSERT_TRUE(at);
      d.windows().showModuleWindow(module, *at);
      QMainWindow* window = nullptr;
      ASSERT_TRUE(processEventsUntil([&] { return (window = shownPlayWindowTitled(row.title + " \u2014 " + name)) != nullptr; }));
      window->activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(window));
      ShellEditorWindow* key = d.windows().keyEditorWindow();
      ASSERT_TRUE(key);
      ASSERT_EQ(key->module(), module);

      // The keyboard is taken up on the MIDI threads shortly after it was marked: a note-off
      // now and then tells when, and all of them are let through before counting.
      if (!takenUp && row.plays) {
        synth.mark();
        ASSERT_TRUE(processEventsUntil([&] {
          (void)f.fake.receive(keys, {0x80, 0x30, 0x00});
          return synth.listen() > 0;
        }));
        for (std::size_t heard = 0; heard != synth.listen();) {
          heard = synth.listen();
          processEventsUntil([] { return false; }, std::chrono::milliseconds(200));
        }
        takenUp = true;
      }
      ASSERT_TRUE(takenUp) << "the rows begin with a window that plays";
      synth.mark();
      for (const auto& message : keyboard) ASSERT_TRUE(f.fake.receive(keys, message));
      if (row.plays) {
        ASSERT_TRUE(processEventsUntil([&] { return synth.listen() >= keyboard.size(); }));
        processEventsUntil([] { return false; }, std::chrono::milliseconds(50));
        synth.listen();
        EXPECT_EQ(synth.played, onItsChannel);
      } else {
        processEventsUntil([] { return false; }, std::chrono::milliseconds(200));
        synth.listen();
        EXPECT_TRUE(synth.played.empty());
      }
      EXPECT_TRUE(synth.unplayed.empty()) << "notes on another channel than the module's";
      window->close();
    }
    EXPECT_EQ(opened, items) << "a row for every window of the module";
  }
}

}  // namespace ExternalMidiTests
