// The program started before the MIDI server: a real JACK server on its dummy driver, started by
// the test once the program runs, with a JACK client of the test's own as the instrument. The
// windows say once that MIDI is unavailable; when the server comes the instrument's ports are
// found and carry messages both ways, with no restart, and the notice goes. Real time and real
// threads, as the server is: waits have generous limits and assert only what arrives.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Screenshot.h"
#include "ZVAPI/Vocabulary/Console.h"
#include "ZVCore/Helpers/JackTestServer.h"
#include "ZVCore/Kernel/Qt/MainThreadExecutor.h"
#include "ZVCore/Kernel/Subject.h"
#include "ZVCore/Midi/ZVMidiEngine.h"
#include "ZVCore/UI/MidiSystemNotice.h"
#include "ZVCore/UI/NoticeBar.h"

// Names of this file stay its own where test files are compiled together.
namespace MidiServerStartedLaterTests {

using namespace zv;
using namespace JackTestHelpers;
using namespace std::chrono_literals;
using Event = ZVMidiEngine::Event;

namespace {

const ZVMidiEngine::Endpoint* endpointNamed(const std::vector<ZVMidiEngine::Endpoint>& endpoints, const std::string& name) {
  for (const auto& e : endpoints) {
    if (e.name == name) return &e;
  }
  return nullptr;
}

/// Runs the windows' event loop until `done` holds, at most `limit`.
bool pumpUntil(const std::function<bool()>& done, Duration limit = 30s) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    std::this_thread::sleep_for(10ms);
  }
  return true;
}

}  // namespace

TEST(MidiServerStartedLater, TheWindowsSayItOnceAndItsPortsOpenWhenItComes) {
  JackServer server(4096, JackServer::Start::later);  // declared first: ended last, after every client
  ConsoleCapture console;
  ::setenv("ZORVANE_MIDI_API", "jack", 1);

  QMainWindow window;
  NoticeBar* bar = nullptr;
  window.setCentralWidget(NoticeBar::wrap(new QLabel(QStringLiteral("Voice")), bar));
  window.resize(700, 300);
  window.show();
  std::shared_ptr<ZVMidiEngine> engine = ZVMidiEngine::makeDefault(Observable<std::vector<ZVMidiDestPref>>());
  Inbox<ZVMidiEngine::Output> outputs;
  auto following = engine->latest().subscribe([&](const ZVMidiEngine::Output& o) { outputs.add(o); });
  auto notice = std::make_unique<MidiSystemNotice>(engine->latest(), MainThreadExecutor::shared());

  const std::string topic = MidiSystemNotice::topic;
  ASSERT_TRUE(pumpUntil([&] { return bar->isVisible(); }, 10s)) << "no notice while no server runs";
  EXPECT_EQ(bar->text(topic), MidiSystemNotice::text);
  EXPECT_TRUE(saveScreenshot(window, "MidiServerStartedLater-NoServer"));
  // A few more looks for the server that find none: said once.
  pumpUntil([] { return false; }, 2500ms);
  EXPECT_EQ(bar->timesShown(), 1);

  std::string why;
  server.start();
  ASSERT_TRUE(server.waitUntilReady(why)) << why;
  PeerPort peerIn("Peer", "In", PeerPort::Direction::in);
  PeerPort peerOut("Peer Sender", "Out", PeerPort::Direction::out);
  ASSERT_TRUE(peerIn.isActive() && peerOut.isActive());
  const auto bothFound = [](const std::vector<ZVMidiEngine::Output>& all) {
    const auto& state = all.back().state;
    return state.midiSystemAvailable && endpointNamed(state.destinations, "Peer:In") && endpointNamed(state.sources, "Peer Sender:Out");
  };
  const auto found = outputs.waitFor(bothFound, 30s);
  ASSERT_TRUE(bothFound(found)) << "the server's ports were not found";
  const std::int32_t destination = endpointNamed(found.back().state.destinations, "Peer:In")->id;
  const std::int32_t source = endpointNamed(found.back().state.sources, "Peer Sender:Out")->id;
  EXPECT_TRUE(pumpUntil([&] { return !bar->isVisible(); }, 10s)) << "the notice stays once the server runs";
  EXPECT_EQ(bar->text(topic), "");

  // Both ways, as a module connects when its port is added.
  PublishSubject<MidiMessage> moduleOut;
  engine->handle(ZVMidiEngine::Action::connectToDest(destination, moduleOut.asObservable(), "module"));
  const auto connected = outputs.waitFor([](const auto& all) { return all.back().event.template as<Event::DestConnected>() != nullptr; });
  const auto* connection = connected.back().event.as<Event::DestConnected>();
  ASSERT_TRUE(connection) << "the module's port did not open";
  Inbox<MidiMessage> engineReceived;
  auto listening = connected.back().state.midiIns.at(source)->subscribe([&](const MidiMessage& m) { engineReceived.add(m); });
  const MidiMessage note = MidiMessage::noteOn(0, 0x3C, 0x40);
  EXPECT_TRUE(knockUntilHeard([&] { moduleOut.onNext(note); }, [&] { return !peerIn.events.items().empty(); }))
      << "what the module sends does not arrive";
  EXPECT_EQ(peerIn.events.items().front(), note.bytes());
  EXPECT_TRUE(knockUntilHeard(
      [&] {
        peerOut.send({0xB0, 0x07, 0x64});
      },
      [&] { return !engineReceived.items().empty(); }))
      << "what the instrument sends does not arrive";
  EXPECT_EQ(engineReceived.items().front(), MidiMessage::cc(0, 7, 100));

  int losses = 0, returns = 0;
  for (const auto& o : outputs.items()) {
    losses += o.event.as<Event::MidiSystemLost>() != nullptr;
    returns += o.event.as<Event::MidiSystemBack>() != nullptr;
  }
  EXPECT_EQ(losses, 1);
  EXPECT_EQ(returns, 1);
  EXPECT_EQ(bar->timesShown(), 1);
  const auto lines = console.lines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "No JACK server is running: MIDI is unavailable until one starts"), 1)
      << ::testing::PrintToString(lines);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "The JACK server has started: the modules' MIDI ports open"), 1)
      << ::testing::PrintToString(lines);

  listening.dispose();
  connection->disposable->dispose();
  following.dispose();
  notice.reset();
  engine.reset();
}

}  // namespace MidiServerStartedLaterTests
