// Play and control input from outside sources, with real preferences (in a temporary folder)
// and a real MIDI engine on a fake MIDI system, all on virtual time.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "Fixtures/TempHome.h"
#include "ZVCore/EditorStateFixture.h"
#include "ZVCore/Kernel/VirtualScheduler.h"
#include "ZVCore/Midi/FakeMidiService.h"
#include "ZVCore/Midi/ZVMidiEngine.h"
#include "ZVCore/Modules/ExtMidiManager.h"
#include "ZVCore/Modules/ZVPrefsManager.h"

namespace zv {

void PrintTo(const MidiControlEvent& event, std::ostream* os);

}  // namespace zv

// Names of this file stay its own where test files are compiled together.
namespace ExtMidiManagerTests {

using namespace zv;
using namespace std::chrono_literals;
using zv::testing::Recorder;
using Action = ZVPrefsManager::Action;
using Value = MidiControlEvent::Value;

namespace {

struct ExtFixture {
  zv::testing::TempHome home;
  VirtualScheduler clock;
  Executor& engineExecutor = clock.executor("ZVMidiEngine.actions");
  Executor& control = clock.executor("control");
  FakeMidiService fake;
  std::unique_ptr<ZVPrefsManager> prefs;
  std::unique_ptr<ZVMidiEngine> engine;
  std::unique_ptr<ExtMidiManager> manager;
  std::unique_ptr<Recorder<MidiMessage>> played;
  std::unique_ptr<Recorder<MidiControlEvent>> controls;

  ExtFixture() {
    prefs = std::make_unique<ZVPrefsManager>(ZVPrefsManager::Options{
        .folder = home.root() / "config" / "Zorvane" / "", .main = clock.executor("main"), .io = clock.executor("io")});
  }
  ~ExtFixture() {
    manager.reset();
    clock.advanceBy(0s);
    engine.reset();
  }

  void startEngine() {
    engine = std::make_unique<ZVMidiEngine>(fake, engineExecutor, clock.executor("timer"), prefs->midiDestPrefs());
  }
  void startManager() {
    manager = std::make_unique<ExtMidiManager>(ExtMidiManager::Options{
        .prefs = prefs->output(), .midiEngine = engine->latest(), .engineExecutor = engineExecutor, .controlExecutor = control});
    played = std::make_unique<Recorder<MidiMessage>>(manager->playMessages(), clock);
    controls = std::make_unique<Recorder<MidiControlEvent>>(manager->controlMessages(), clock);
  }
  void start() {
    startEngine();
    startManager();
    settle();
  }
  void settle() { clock.advanceBy(0s); }
  void send(MidiService::Ref source, Bytes bytes) {
    ASSERT_TRUE(fake.receive(source, std::move(bytes)));
    settle();
  }
  std::vector<MidiMessage> playedMessages() const {
    std::vector<MidiMessage> out;
    for (const auto& [at, m] : played->elements()) out.push_back(m);
    return out;
  }
  std::vector<MidiControlEvent> controlEvents() const {
    std::vector<MidiControlEvent> out;
    for (const auto& [at, e] : controls->elements()) out.push_back(e);
    return out;
  }
};

const Bytes noteOn{0x90, 60, 100};
const Bytes sysex{0xF0, 0x43, 0x10, 0x01, 0xF7};
const Bytes volume{0xB0, 7, 64};

}  // namespace

TEST(ExtMidiManager, APlaySourceIsPlayedWhole) {
  ExtFixture f;
  const auto keys = f.fake.addSource("Keys", 42);
  const auto other = f.fake.addSource("Other", 43);
  f.prefs->handle(Action::setPlay(true, 42));
  f.start();
  f.send(keys, noteOn);
  f.send(keys, sysex);
  f.send(keys, volume);
  f.send(other, noteOn);
  EXPECT_EQ(f.playedMessages(), (std::vector<MidiMessage>{MidiMessage::noteOn(0, 60, 100), MidiMessage::sysex(sysex),
                                                           MidiMessage::cc(0, 7, 64)}));
  EXPECT_EQ(f.controls->size(), 0u);
}

TEST(ExtMidiManager, PlayAndControlBothGetAControlChange) {
  ExtFixture f;
  const auto keys = f.fake.addSource("Keys", 42);
  f.prefs->handle(Action::setPlay(true, 42));
  f.prefs->handle(Action::setCtrl(true, 42, false));
  f.start();
  f.send(keys, volume);
  EXPECT_EQ(f.playedMessages(), std::vector<MidiMessage>{MidiMessage::cc(0, 7, 64)});
  EXPECT_EQ(f.controlEvents(), (std::vector<MidiControlEvent>{{MidiControl::cc(0, 7), Value::coarse(64)}}));
}

TEST(ExtMidiManager, ControlSourcesAreNotToldApart) {
  ExtFixture f;
  const auto a = f.fake.addSource("A", 1);
  const auto b = f.fake.addSource("B", 2);
  f.prefs->handle(Action::setCtrl(true, 1, false));
  f.prefs->handle(Action::setCtrl(true, 2, true));
  f.start();
  f.send(a, {0xB0, 7, 10});
  f.send(b, {0xB0, 7, 20});
  EXPECT_EQ(f.controlEvents(), (std::vector<MidiControlEvent>{{MidiControl::cc(0, 7), Value::coarse(10)},
                                                              {MidiControl::cc(0, 7), Value::coarse(20)}}));
  EXPECT_EQ(f.played->size(), 0u);
}

TEST(ExtMidiManager, TheSameSubscriptionsWhateverArrivesFirst) {
  // 0: preferences before the manager, engine already scanned; 1: preferences after both;
  // 2: preferences first, the source found by the engine afterwards.
  for (int order = 0; order < 3; ++order) {
    ExtFixture f;
    MidiService::Ref keys = 0;
    if (order != 2) keys = f.fake.addSource("Keys", 42);
    if (order == 0) f.prefs->handle(Action::setPlay(true, 42));
    f.start();
    if (order != 0) f.prefs->handle(Action::setPlay(true, 42));
    f.settle();
    if (order == 2) {
      keys = f.fake.addSource("Keys", 42);
      f.clock.advanceBy(1s);
    }
    f.send(keys, noteOn);
    EXPECT_EQ(f.playedMessages(), std::vector<MidiMessage>{MidiMessage::noteOn(0, 60, 100)}) << "order " << order;
  }
}

TEST(ExtMidiManager, AManagerMadeWhileTheEngineIsScanningKeepsTheNewestSources) {
  // The manager subscribes after some of the engine's first tasks have run: what the engine
  // publishes on its line later must not be undone by the older state replayed to the manager.
  for (std::size_t ranFirst = 0; ranFirst < 8; ++ranFirst) {
    ExtFixture f;
    const auto keys = f.fake.addSource("Keys", 42);
    f.startEngine();
    // The manager is made on another line after `ranFirst` turns of it.
    std::function<void(std::size_t)> makeAfter = [&](std::size_t turns) {
      f.clock.executor("main").post([&, turns] {
        if (turns == 0) {
          f.startManager();
        } else {
          makeAfter(turns - 1);
        }
      });
    };
    makeAfter(ranFirst);
    f.settle();
    f.prefs->handle(Action::setPlay(true, 42));
    f.settle();
    f.send(keys, noteOn);
    EXPECT_EQ(f.playedMessages(), std::vector<MidiMessage>{MidiMessage::noteOn(0, 60, 100)}) << "after " << ranFirst << " tasks";
  }
}

// A keyboard that is already playing when it is plugged in: what it sends once the engine has
// connected it reaches the streams, also what comes before the manager has heard of it.
TEST(ExtMidiManager, WhatASourceSendsRightAfterItIsConnectedIsTakenUp) {
  ExtFixture f;
  f.prefs->handle(Action::setPlay(true, 42));
  f.prefs->handle(Action::setCtrl(true, 42, false));
  f.start();
  const auto keys = f.fake.addSource("Keys", 42);
  f.fake.notify({zv::MidiService::Notification::Message::added, zv::MidiService::EndpointKind::source, keys});
  // The engine connects the source on its line; the packet arrives on the MIDI thread right
  // after that, while the engine is still to announce the source.
  f.clock.executor("midi-in").post([&] { f.fake.receive(keys, volume); });
  f.settle();
  EXPECT_EQ(f.playedMessages(), std::vector<MidiMessage>{MidiMessage::cc(0, 7, 64)});
  EXPECT_EQ(f.controlEvents(), (std::vector<MidiControlEvent>{{MidiControl::cc(0, 7), Value::coarse(64)}}));
}

TEST(ExtMidiManager, UncheckingControlForgetsTheSelection) {
  ExtFixture f;
  const auto surface = f.fake.addSource("Surface", 5);
  f.prefs->handle(Action::setCtrl(true, 5, true));
  f.start();
  f.send(surface, {0xB0, 99, 1, 0xB0, 98, 2});
  f.prefs->handle(Action::setCtrl(false, 5, true));
  f.settle();
  f.send(surface, {0xB0, 6, 100});
  f.prefs->handle(Action::setCtrl(true, 5, true));
  f.settle();
  f.send(surface, {0xB0, 6, 100});
  f.clock.advanceBy(20ms);
  EXPECT_EQ(f.controls->size(), 0u) << "data entry without a new selection";
  f.send(surface, {0xB0, 99, 1, 0xB0, 98, 2, 0xB0, 6, 100});
  f.clock.advanceBy(20ms);
  EXPECT_EQ(f.controlEvents(), (std::vector<MidiControlEvent>{{MidiControl::nrpn(0, 130), Value::coarse(12800)}}));
}

TEST(ExtMidiManager, TogglingNRPNRebuildsTheSubscriptions) {
  ExtFixture f;
  const auto surface = f.fake.addSource("Surface", 5);
  f.prefs->handle(Action::setPlay(true, 5));
  f.prefs->handle(Action::setCtrl(true, 5, true));
  f.start();
  f.send(surface, {0xB0, 99, 1, 0xB0, 98, 2});
  f.prefs->handle(Action::setCtrl(true, 5, false));
  f.settle();
  f.send(surface, {0xB0, 6, 100});
  f.prefs->handle(Action::setCtrl(true, 5, true));
  f.settle();
  f.send(surface, {0xB0, 6, 100});
  f.clock.advanceBy(20ms);
  EXPECT_EQ(f.controlEvents(), (std::vector<MidiControlEvent>{{MidiControl::cc(0, 6), Value::coarse(100)}}))
      << "plain without NRPN, nothing selected once it is back on";
  // Play went on throughout, each message once.
  EXPECT_EQ(f.played->size(), 4u);
}

TEST(ExtMidiManager, APluggedBackSourcePlaysAgain) {
  ExtFixture f;
  auto keys = f.fake.addSource("Keys", 42);
  f.prefs->handle(Action::setPlay(true, 42));
  f.start();
  f.fake.remove(keys);
  f.clock.advanceBy(1s);
  keys = f.fake.addSource("Keys", 42);
  f.clock.advanceBy(1s);
  f.send(keys, noteOn);
  EXPECT_EQ(f.playedMessages(), std::vector<MidiMessage>{MidiMessage::noteOn(0, 60, 100)});
}

TEST(ExtMidiManager, NoPreferenceNothingAndOtherEventsChangeNothing) {
  ExtFixture f;
  const auto keys = f.fake.addSource("Keys", 42);
  const auto loose = f.fake.addSource("Loose", 7);
  f.prefs->handle(Action::setCtrl(true, 42, true));
  f.start();
  f.send(keys, {0xB0, 99, 0, 0xB0, 98, 3});
  // Were these to rebuild the subscription, the selection would be forgotten.
  f.prefs->handle(Action::setChunkSize(16, 42));
  f.prefs->handle(Action::setAppearance(ZVAppearance::dark));
  f.settle();
  f.send(loose, noteOn);
  f.send(loose, volume);
  f.send(keys, {0xB0, 96, 0});
  EXPECT_EQ(f.controlEvents(), (std::vector<MidiControlEvent>{{MidiControl::nrpn(0, 3), Value::inc()}}));
  EXPECT_EQ(f.played->size(), 0u);
}

TEST(ExtMidiManager, ReleasedManagerForwardsNothing) {
  ExtFixture f;
  const auto keys = f.fake.addSource("Keys", 42);
  f.prefs->handle(Action::setPlay(true, 42));
  f.prefs->handle(Action::setCtrl(true, 42, false));
  f.start();
  auto played = f.manager->playMessages();
  std::vector<MidiMessage> late;
  Disposable sub = played.subscribe([&](const MidiMessage& m) { late.push_back(m); });
  f.manager.reset();
  f.settle();
  f.send(keys, noteOn);
  EXPECT_TRUE(late.empty());
}

}  // namespace ExtMidiManagerTests
