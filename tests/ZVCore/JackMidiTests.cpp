// The MIDI engine against a real MIDI server: a JACK server on its dummy driver (no sound card
// needed), started and stopped by the test, with RtMidi ports of the test's own as the other
// end. Real time and real threads: waits have generous limits and assert only what arrives.

#include <gtest/gtest.h>
#include <jack/jack.h>
#include <jack/midiport.h>
#include <rtmidi/RtMidi.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ZVCore/Kernel/Subject.h"
#include "ZVCore/Midi/SysexAccumulator.h"
#include "ZVCore/Midi/ZVMidiEngine.h"

// Names of this file stay its own where test files are compiled together.
namespace JackMidiTests {

using namespace zv;
using namespace std::chrono_literals;
using Event = ZVMidiEngine::Event;

namespace {

/// A JACK server of a name of its own, so that test runs side by side never meet; stopped when
/// this goes, and killed with the test process should that die first.
class JackServer {
 public:
  JackServer() : name_("zorvane-test-" + std::to_string(::getpid())), log_("/tmp/" + name_ + ".log") {
    pid_ = ::fork();
    if (pid_ == 0) {
      ::prctl(PR_SET_PDEATHSIG, SIGKILL);
      std::freopen(log_.c_str(), "w", stdout);
      std::freopen(log_.c_str(), "a", stderr);
      // No desktop session here to negotiate the (absent) sound card with.
      ::setenv("JACK_NO_AUDIO_RESERVATION", "1", 1);
      // Long cycles: a client that misses one loses that cycle's MIDI, and on a busy machine
      // without realtime scheduling short ones get missed.
      ::execlp("jackd", "jackd", "-n", name_.c_str(), "-r", "-d", "dummy", "-r", "48000", "-p", "4096", nullptr);
      ::_exit(127);
    }
    // Every JACK client this process makes from now on goes to this server.
    ::setenv("JACK_DEFAULT_SERVER", name_.c_str(), 1);
  }

  ~JackServer() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      bool ended = false;
      for (int k = 0; k < 50 && !ended; ++k) {
        ended = ::waitpid(pid_, nullptr, WNOHANG) == pid_;
        if (!ended) std::this_thread::sleep_for(100ms);
      }
      if (!ended) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
      }
    }
    std::remove(log_.c_str());
  }

  /// Waits until the server takes clients; false, with the server's output in `why`, if it
  /// does not within thirty seconds.
  bool waitUntilReady(std::string& why) {
    const std::string command = "jack_wait -w -s '" + name_ + "' -t 30 >/dev/null 2>&1";
    if (pid_ > 0 && std::system(command.c_str()) == 0) return true;
    std::ifstream in(log_);
    std::stringstream text;
    text << in.rdbuf();
    why = "jackd did not start: " + text.str();
    return false;
  }

 private:
  std::string name_;
  std::string log_;
  pid_t pid_ = -1;
};

/// Bytes and outputs that arrive on other threads, with waiting.
template <class T>
class Inbox {
 public:
  void add(T item) {
    {
      std::lock_guard lock(mutex_);
      items_.push_back(std::move(item));
    }
    changed_.notify_all();
  }
  /// Waits until `done` holds for what has arrived; answers what has arrived.
  std::vector<T> waitFor(const std::function<bool(const std::vector<T>&)>& done, Duration limit = 15s) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, limit, [&] { return done(items_); });
    return items_;
  }
  std::vector<T> items() {
    std::lock_guard lock(mutex_);
    return items_;
  }
  void clear() {
    std::lock_guard lock(mutex_);
    items_.clear();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<T> items_;
};

void collect(double, std::vector<unsigned char>* message, void* inbox) {
  auto* bytes = static_cast<Inbox<Bytes>*>(inbox);
  bytes->add(Bytes(message->begin(), message->end()));
}

std::size_t total(const std::vector<Bytes>& packets) {
  std::size_t n = 0;
  for (const auto& p : packets) n += p.size();
  return n;
}

/// A new connection carries data from a cycle of the server on: until `heard` says that a
/// knock got through, knock again.
bool knockUntilHeard(const std::function<void()>& knock, const std::function<bool()>& heard) {
  for (int k = 0; k < 50; ++k) {
    knock();
    for (int wait = 0; wait < 20; ++wait) {
      if (heard()) return true;
      std::this_thread::sleep_for(10ms);
    }
  }
  return false;
}

/// A JACK client of the test's own with one MIDI input port that keeps every event as it
/// came: an RtMidi port would join the pieces of a system exclusive message first.
class EventRecorder {
 public:
  explicit EventRecorder(const char* name) {
    client_ = jack_client_open(name, JackNoStartServer, nullptr);
    if (!client_) return;
    port_ = jack_port_register(client_, "In", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
    if (port_) jack_set_process_callback(client_, &EventRecorder::process, this);
    active_ = port_ && jack_activate(client_) == 0;
  }
  ~EventRecorder() {
    if (!client_) return;
    if (active_) jack_deactivate(client_);
    jack_client_close(client_);
  }
  EventRecorder(const EventRecorder&) = delete;
  EventRecorder& operator=(const EventRecorder&) = delete;

  bool isActive() const { return active_; }
  Inbox<Bytes> events;

 private:
  static int process(jack_nframes_t frames, void* self) {
    auto* recorder = static_cast<EventRecorder*>(self);
    void* buffer = jack_port_get_buffer(recorder->port_, frames);
    const jack_nframes_t count = jack_midi_get_event_count(buffer);
    for (jack_nframes_t k = 0; k < count; ++k) {
      jack_midi_event_t event;
      if (jack_midi_event_get(&event, buffer, k) == 0) recorder->events.add(Bytes(event.buffer, event.buffer + event.size));
    }
    return 0;
  }

  jack_client_t* client_ = nullptr;
  jack_port_t* port_ = nullptr;
  bool active_ = false;
};

const ZVMidiEngine::Endpoint* named(const std::vector<ZVMidiEngine::Endpoint>& endpoints, const std::string& name) {
  for (const auto& e : endpoints) {
    if (e.name == name) return &e;
  }
  return nullptr;
}

}  // namespace

TEST(JackMidi, EngineSendsAndReceivesThroughARealServer) {
  JackServer server;  // declared first: ended last, after every client
  std::string why;
  ASSERT_TRUE(server.waitUntilReady(why)) << why;

  // The other end: a port that receives and one that sends.
  Inbox<Bytes> peerReceived;
  RtMidiIn peerIn(RtMidi::UNIX_JACK, "Peer");
  peerIn.ignoreTypes(false, false, false);
  peerIn.setCallback(&collect, &peerReceived);
  peerIn.openVirtualPort("Peer In");
  RtMidiOut peerOut(RtMidi::UNIX_JACK, "Peer Sender");
  peerOut.openVirtualPort("Peer Out");

  ::setenv("ZORVANE_MIDI_API", "jack", 1);
  std::shared_ptr<ZVMidiEngine> engine = ZVMidiEngine::makeDefault(Observable<std::vector<ZVMidiDestPref>>());
  Inbox<ZVMidiEngine::Output> outputs;
  auto following = engine->latest().subscribe([&](const ZVMidiEngine::Output& o) { outputs.add(o); });

  auto bothFound = [](const std::vector<ZVMidiEngine::Output>& all) {
    const auto& state = all.back().state;
    return named(state.destinations, "Peer:Peer In") && named(state.sources, "Peer Sender:Peer Out");
  };
  auto found = outputs.waitFor(bothFound);
  ASSERT_TRUE(bothFound(found)) << "the peer's ports were not found";
  const ZVMidiEngine::State state = found.back().state;
  const std::int32_t destination = named(state.destinations, "Peer:Peer In")->id;
  const std::int32_t source = named(state.sources, "Peer Sender:Peer Out")->id;

  // Receiving: a sysex in two packets and a note after it arrive as two messages.
  Inbox<MidiMessage> engineReceived;
  auto listening = state.midiIns.at(source)->subscribe([&](const MidiMessage& m) { engineReceived.add(m); });
  const std::vector<unsigned char> knock{0xA0, 0x01, 0x01};
  ASSERT_TRUE(knockUntilHeard([&] { peerOut.sendMessage(&knock); }, [&] { return !engineReceived.items().empty(); }));
  const std::vector<unsigned char> first{0xF0, 0x7D, 0x01, 0x02}, second{0x03, 0xF7}, note{0x90, 0x3C, 0x40};
  peerOut.sendMessage(&first);
  peerOut.sendMessage(&second);
  peerOut.sendMessage(&note);
  auto incoming =
      engineReceived.waitFor([](const auto& m) { return !m.empty() && m.back() == MidiMessage::noteOn(0, 0x3C, 0x40); });
  std::erase(incoming, MidiMessage::polyAftertouch(0, 1, 1));
  EXPECT_EQ(incoming, (std::vector<MidiMessage>{MidiMessage::sysex({0xF0, 0x7D, 0x01, 0x02, 0x03, 0xF7}),
                                                MidiMessage::noteOn(0, 0x3C, 0x40)}));

  // Sending: a module's burst of short messages, then a 4104-byte sysex, far beyond what one
  // JACK event could carry.
  PublishSubject<MidiMessage> moduleOut;
  engine->handle(ZVMidiEngine::Action::connectToDest(destination, moduleOut.asObservable(), "jack-test"));
  auto connected = outputs.waitFor([](const auto& all) { return all.back().event.template as<Event::DestConnected>(); });
  const auto* connection = connected.back().event.as<Event::DestConnected>();
  ASSERT_NE(connection, nullptr);
  std::shared_ptr<Disposable> keep = connection->disposable;

  const MidiMessage knockOut = MidiMessage::polyAftertouch(0, 1, 1);
  ASSERT_TRUE(knockUntilHeard([&] { moduleOut.onNext(knockOut); }, [&] { return !peerReceived.items().empty(); }));
  std::this_thread::sleep_for(100ms);  // knocks still on their way
  peerReceived.clear();

  std::vector<MidiMessage> expected;
  for (int k = 0; k < 40; ++k) {
    expected.push_back(k % 2 ? MidiMessage::cc(k % 16, 7, static_cast<std::uint8_t>(k)) : MidiMessage::noteOn(0, static_cast<std::uint8_t>(k), 100));
  }
  Bytes dump{0xF0};
  for (int k = 0; k < 4102; ++k) dump.push_back(static_cast<std::uint8_t>((k * 7) & 0x7F));
  dump.push_back(0xF7);
  ASSERT_EQ(dump.size(), 4104u);
  expected.push_back(MidiMessage::sysex(dump));
  Bytes expectedWire;
  for (const auto& m : expected) {
    const Bytes b = m.bytes();
    expectedWire.insert(expectedWire.end(), b.begin(), b.end());
  }
  for (const auto& m : expected) moduleOut.onNext(m);

  const auto packets = peerReceived.waitFor([&](const auto& p) { return total(p) >= expectedWire.size(); });
  Bytes wire;
  for (const auto& p : packets) wire.insert(wire.end(), p.begin(), p.end());
  EXPECT_EQ(wire.size(), expectedWire.size());
  EXPECT_TRUE(wire == expectedWire) << "the bytes arrived changed or out of order";
  SysexAccumulator parser;
  EXPECT_EQ(parser.parse(wire), expected);

  // Our own ports, by now one for each direction, are never taken for endpoints.
  std::this_thread::sleep_for(1500ms);
  const auto latest = outputs.items().back().state;
  std::vector<std::string> names;
  for (const auto& e : latest.sources) names.push_back("source " + e.name);
  for (const auto& e : latest.destinations) names.push_back("destination " + e.name);
  EXPECT_EQ(names, (std::vector<std::string>{"source Peer Sender:Peer Out", "destination Peer:Peer In"}));

  keep->dispose();
  listening.dispose();
  following.dispose();
  engine.reset();
}

TEST(JackMidi, EveryEventCarriesOneMessageOrOnePieceOfALongSysex) {
  JackServer server;  // declared first: ended last, after every client
  std::string why;
  ASSERT_TRUE(server.waitUntilReady(why)) << why;
  EventRecorder recorder("Recorder");
  ASSERT_TRUE(recorder.isActive());

  ::setenv("ZORVANE_MIDI_API", "jack", 1);
  std::shared_ptr<ZVMidiEngine> engine = ZVMidiEngine::makeDefault(Observable<std::vector<ZVMidiDestPref>>());
  Inbox<ZVMidiEngine::Output> outputs;
  auto following = engine->latest().subscribe([&](const ZVMidiEngine::Output& o) { outputs.add(o); });
  auto found = outputs.waitFor([](const auto& all) { return named(all.back().state.destinations, "Recorder:In") != nullptr; });
  const auto* endpoint = named(found.back().state.destinations, "Recorder:In");
  ASSERT_NE(endpoint, nullptr) << "the recorder's port was not found";

  PublishSubject<MidiMessage> moduleOut;
  engine->handle(ZVMidiEngine::Action::connectToDest(endpoint->id, moduleOut.asObservable(), "jack-events"));
  auto connected = outputs.waitFor([](const auto& all) { return all.back().event.template as<Event::DestConnected>(); });
  const auto* connection = connected.back().event.as<Event::DestConnected>();
  ASSERT_NE(connection, nullptr);
  std::shared_ptr<Disposable> keep = connection->disposable;
  const MidiMessage knock = MidiMessage::polyAftertouch(0, 1, 1);
  ASSERT_TRUE(knockUntilHeard([&] { moduleOut.onNext(knock); }, [&] { return !recorder.events.items().empty(); }));
  std::this_thread::sleep_for(300ms);  // knocks still on their way
  recorder.events.clear();

  // All queued at once: the paced sender puts the first four and the start of the long one in
  // one chunk, and the end of the long one with the last note in another.
  const MidiMessage noteOn = MidiMessage::noteOn(0, 0x3C, 0x40), noteOff = MidiMessage::noteOff(0, 0x3C, 0);
  const MidiMessage first = MidiMessage::sysex({0xF0, 0x7D, 0x01, 0xF7}), second = MidiMessage::sysex({0xF0, 0x7D, 0x02, 0xF7});
  Bytes longBytes{0xF0};
  for (int k = 0; k < 98; ++k) longBytes.push_back(static_cast<std::uint8_t>(k));
  longBytes.push_back(0xF7);
  const MidiMessage last = MidiMessage::noteOn(1, 0x40, 0x7F);
  for (const auto& m : {noteOn, noteOff, first, second, MidiMessage::sysex(longBytes), last}) moduleOut.onNext(m);

  const auto events = recorder.events.waitFor([](const auto& e) { return !e.empty() && e.back().size() == 3 && e.back()[0] == 0x91; });
  ASSERT_GE(events.size(), 6u) << ::testing::PrintToString(events);
  EXPECT_EQ(events[0], noteOn.bytes());
  EXPECT_EQ(events[1], noteOff.bytes());
  EXPECT_EQ(events[2], first.bytes());
  EXPECT_EQ(events[3], second.bytes());
  EXPECT_EQ(events.back(), last.bytes());
  // The long one in pieces of its own: F0 opens the first, F7 closes the last, data between.
  const std::vector<Bytes> pieces(events.begin() + 4, events.end() - 1);
  ASSERT_GE(pieces.size(), 2u) << "a 100-byte message leaves in several chunks";
  Bytes joined;
  for (std::size_t k = 0; k < pieces.size(); ++k) {
    const Bytes& piece = pieces[k];
    ASSERT_FALSE(piece.empty());
    for (std::size_t b = 0; b < piece.size(); ++b) {
      const bool opens = k == 0 && b == 0, closes = k + 1 == pieces.size() && b + 1 == piece.size();
      if (!opens && !closes) {
        EXPECT_LT(piece[b], 0x80) << "piece " << k << " byte " << b;
      }
    }
    joined.insert(joined.end(), piece.begin(), piece.end());
  }
  EXPECT_EQ(joined, longBytes);

  keep->dispose();
  following.dispose();
  engine.reset();
}

TEST(JackMidi, APortThatGoesAndComesBackBetweenTwoScansIsANewEndpoint) {
  JackServer server;  // declared first: ended last, after every client
  std::string why;
  ASSERT_TRUE(server.waitUntilReady(why)) << why;
  Inbox<Bytes> peerReceived;
  RtMidiIn peerIn(RtMidi::UNIX_JACK, "Peer");
  peerIn.ignoreTypes(false, false, false);
  peerIn.setCallback(&collect, &peerReceived);
  peerIn.openVirtualPort("Peer In");
  RtMidiOut peerOut(RtMidi::UNIX_JACK, "Peer Sender");
  peerOut.openVirtualPort("Peer Out");

  ::setenv("ZORVANE_MIDI_API", "jack", 1);
  std::shared_ptr<ZVMidiEngine> engine = ZVMidiEngine::makeDefault(Observable<std::vector<ZVMidiDestPref>>());
  Inbox<ZVMidiEngine::Output> outputs;
  auto following = engine->latest().subscribe([&](const ZVMidiEngine::Output& o) { outputs.add(o); });
  auto bothFound = [](const std::vector<ZVMidiEngine::Output>& all) {
    const auto& state = all.back().state;
    return named(state.destinations, "Peer:Peer In") && named(state.sources, "Peer Sender:Peer Out");
  };
  auto found = outputs.waitFor(bothFound);
  ASSERT_TRUE(bothFound(found)) << "the peer's ports were not found";
  const std::int32_t destination = named(found.back().state.destinations, "Peer:Peer In")->id;
  const std::int32_t source = named(found.back().state.sources, "Peer Sender:Peer Out")->id;

  // Both ways through the endpoints as they are now, as a module connects to them.
  PublishSubject<MidiMessage> moduleOut;
  Inbox<MidiMessage> engineReceived;
  std::vector<std::shared_ptr<Disposable>> kept;
  auto connectBothWays = [&](const std::string& uuid) {
    engine->handle(ZVMidiEngine::Action::connectToDest(destination, moduleOut.asObservable(), uuid));
    auto connected = outputs.waitFor([&](const auto& all) {
      const auto* c = all.back().event.template as<Event::DestConnected>();
      return c && c->uuid == uuid;
    });
    const auto* connection = connected.back().event.as<Event::DestConnected>();
    if (!connection || connection->uuid != uuid) return false;
    kept.push_back(connection->disposable);
    kept.push_back(std::make_shared<Disposable>(
        connected.back().state.midiIns.at(source)->subscribe([&](const MidiMessage& m) { engineReceived.add(m); })));
    const MidiMessage knockOut = MidiMessage::polyAftertouch(0, 1, 1);
    const std::vector<unsigned char> knockIn{0xA0, 0x02, 0x02};
    peerReceived.clear();
    engineReceived.clear();
    return knockUntilHeard([&] { moduleOut.onNext(knockOut); }, [&] { return !peerReceived.items().empty(); }) &&
           knockUntilHeard([&] { peerOut.sendMessage(&knockIn); }, [&] { return !engineReceived.items().empty(); });
  };
  ASSERT_TRUE(connectBothWays("before"));

  // The peer's ports go and come back under their names, well within one scan.
  outputs.clear();
  peerIn.closePort();
  peerOut.closePort();
  peerIn.openVirtualPort("Peer In");
  peerOut.openVirtualPort("Peer Out");
  auto again = outputs.waitFor([](const auto& all) {
    bool destinationBack = false, sourceBack = false;
    for (const auto& o : all) {
      if (const auto* added = o.event.template as<Event::DestAdded>()) destinationBack = added->endpoint.name == "Peer:Peer In";
      if (const auto* added = o.event.template as<Event::SrcAdded>()) sourceBack = added->endpoint.name == "Peer Sender:Peer Out";
    }
    return destinationBack && sourceBack;
  });
  std::vector<std::string> events;
  for (const auto& o : again) {
    if (o.event.as<Event::DestRemoved>()) events.push_back("destination removed");
    if (o.event.as<Event::DestAdded>()) events.push_back("destination added");
    if (o.event.as<Event::SrcRemoved>()) events.push_back("source removed");
    if (o.event.as<Event::SrcAdded>()) events.push_back("source added");
  }
  EXPECT_EQ(events, (std::vector<std::string>{"destination removed", "destination added", "source removed", "source added"}));
  for (auto& k : kept) k->dispose();
  kept.clear();
  EXPECT_TRUE(connectBothWays("after")) << "the ports that came back carry messages both ways";

  for (auto& k : kept) k->dispose();
  following.dispose();
  engine.reset();
}

}  // namespace JackMidiTests
