// The MIDI engine against a real MIDI server: a JACK server on its dummy driver (no sound card
// needed), started and stopped by the test, with JACK clients of the test's own as the other
// end. Real time and real threads: waits have generous limits and assert only what arrives.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <jack/jack.h>
#include <jack/midiport.h>
#include <jack/ringbuffer.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <stop_token>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "ZVCore/Helpers/JackTestServer.h"
#include "ZVCore/Kernel/BoundedClose.h"
#include "ZVCore/Kernel/Subject.h"
#include "ZVCore/Midi/MissedCycles.h"
#include "ZVCore/Midi/RtMidiService.h"
#include "ZVCore/Midi/RxMidiCommunicator.h"
#include "ZVCore/Midi/SysexAccumulator.h"
#include "ZVCore/Midi/ZVMidiEngine.h"

// Names of this file stay its own where test files are compiled together.
namespace JackMidiTests {

using namespace zv;
using namespace JackTestHelpers;
using namespace std::chrono_literals;
using Event = ZVMidiEngine::Event;

namespace {

std::size_t total(const std::vector<Bytes>& packets) {
  std::size_t n = 0;
  for (const auto& p : packets) n += p.size();
  return n;
}

/// The other end in a process of its own, as a MIDI monitor is: a JACK client "Peer" with a port
/// "Peer:In" whose every event goes to standard output, and a port "Peer:Out" that sends each
/// event that comes on standard input, an event framed by its size (a frame of size 0 asks it to
/// miss its next cycle that brings events). It ends when its input ends, or when the server ends
/// it. This program runs it, and nothing else, when it is started with
/// ZORVANE_JACK_TEST_PEER set (see PeerProcess).
namespace peer {

struct Shared {
  jack_port_t* in = nullptr;
  jack_port_t* out = nullptr;
  jack_ringbuffer_t* received = jack_ringbuffer_create(1 << 16);
  jack_ringbuffer_t* sending = jack_ringbuffer_create(1 << 16);
  std::atomic<bool> gone{false};
  std::atomic<bool> late{false};
  jack_nframes_t rate = 48000;
};

int process(jack_nframes_t frames, void* arg) {
  auto& s = *static_cast<Shared*>(arg);
  void* in = jack_port_get_buffer(s.in, frames);
  const jack_nframes_t count = jack_midi_get_event_count(in);
  if (count > 0 && s.late.exchange(false)) {
    // Kept waiting, as a client on a busy machine is, for longer than a cycle: the server goes on
    // without it, and the events of this cycle are gone by the time it would look.
    std::this_thread::sleep_for(std::chrono::microseconds(3LL * frames * 1'000'000 / s.rate));
    return 0;
  }
  for (jack_nframes_t k = 0; k < count; ++k) {
    jack_midi_event_t event;
    if (jack_midi_event_get(&event, in, k) != 0) continue;
    const auto size = static_cast<std::uint32_t>(event.size);
    if (jack_ringbuffer_write_space(s.received) < sizeof size + size) continue;
    jack_ringbuffer_write(s.received, reinterpret_cast<const char*>(&size), sizeof size);
    jack_ringbuffer_write(s.received, reinterpret_cast<const char*>(event.buffer), size);
  }
  void* out = jack_port_get_buffer(s.out, frames);
  jack_midi_clear_buffer(out);
  std::uint32_t size = 0;
  while (jack_ringbuffer_peek(s.sending, reinterpret_cast<char*>(&size), sizeof size) == sizeof size &&
         jack_ringbuffer_read_space(s.sending) >= sizeof size + size) {
    jack_ringbuffer_read_advance(s.sending, sizeof size);
    if (jack_midi_data_t* data = jack_midi_event_reserve(out, 0, size)) {
      jack_ringbuffer_read(s.sending, reinterpret_cast<char*>(data), size);
    } else {
      jack_ringbuffer_read_advance(s.sending, size);
    }
  }
  return 0;
}

bool writeAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

int run() {
  Shared s;
  jack_client_t* client = jack_client_open("Peer", JackNoStartServer, nullptr);
  if (!client) return 2;
  s.in = jack_port_register(client, "In", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
  s.out = jack_port_register(client, "Out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
  if (!s.in || !s.out) return 3;
  s.rate = jack_get_sample_rate(client);
  jack_set_process_callback(client, &process, &s);
  jack_on_shutdown(
      client, [](void* arg) { static_cast<Shared*>(arg)->gone = true; }, &s);
  if (jack_activate(client) != 0) return 4;
  std::vector<char> pending;
  while (!s.gone) {
    pollfd input{0, POLLIN, 0};
    if (::poll(&input, 1, 5) > 0) {
      char buffer[4096];
      const ssize_t n = ::read(0, buffer, sizeof buffer);
      if (n == 0 || (n < 0 && errno != EINTR)) break;
      if (n > 0) pending.insert(pending.end(), buffer, buffer + n);
      std::uint32_t size = 0;
      while (pending.size() >= sizeof size && (std::memcpy(&size, pending.data(), sizeof size), pending.size() >= sizeof size + size)) {
        if (size == 0) {
          s.late = true;
        } else if (jack_ringbuffer_write_space(s.sending) >= sizeof size + size) {
          jack_ringbuffer_write(s.sending, pending.data(), sizeof size + size);
        }
        pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(sizeof size + size));
      }
    }
    while (const std::size_t ready = jack_ringbuffer_read_space(s.received)) {
      std::vector<char> bytes(ready);
      jack_ringbuffer_read(s.received, bytes.data(), ready);
      if (!writeAll(1, bytes.data(), bytes.size())) return 5;
    }
  }
  // What came before the end is told all the same.
  while (const std::size_t ready = jack_ringbuffer_read_space(s.received)) {
    std::vector<char> bytes(ready);
    jack_ringbuffer_read(s.received, bytes.data(), ready);
    if (!writeAll(1, bytes.data(), bytes.size())) return 5;
  }
  if (s.gone) return 0;  // the server has gone with the client: nothing to close
  jack_deactivate(client);
  jack_client_close(client);
  return 0;
}

// Before any test, and before the test program's own start: the peer's process runs nothing else.
const bool runsAsPeer = [] {
  if (std::getenv("ZORVANE_JACK_TEST_PEER")) std::_Exit(run());
  return false;
}();

}  // namespace peer

/// Set, the tests that judge only where the server keeps its cycles (or answers without a stall)
/// make it miss cycles or stall all the time, as a machine far too busy does, so that none of
/// their tries can be judged: how a try that cannot be judged is told is tried with this.
bool tooBusyToJudge() { return std::getenv("ZORVANE_JACK_TEST_TOO_BUSY") != nullptr; }
/// Where `tooBusyToJudge`, a client that keeps the server missing cycles all the time (a
/// `Napper` that keeps it waiting `nap` every `every` cycles, longer than a cycle); else none. It
/// must end before the server stops: see `Napper`.
std::shared_ptr<void> keepTheServerTooBusy(int every = 20, Duration nap = 30ms);

/// A peer process (see `peer`), started from this test program; ended with this.
class PeerProcess {
 public:
  PeerProcess() {
    int toChild[2], fromChild[2];
    if (::pipe2(toChild, O_CLOEXEC) != 0) return;
    if (::pipe2(fromChild, O_CLOEXEC) != 0) {
      ::close(toChild[0]);
      ::close(toChild[1]);
      return;
    }
    // Made before the fork: the child only execs.
    std::vector<std::string> environment{"ZORVANE_JACK_TEST_PEER=1"};
    for (char** entry = environ; *entry; ++entry) environment.emplace_back(*entry);
    std::vector<char*> envp;
    for (auto& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::fflush(nullptr);
    pid_ = ::fork();
    if (pid_ == 0) {
      ::prctl(PR_SET_PDEATHSIG, SIGKILL);
      ::dup2(toChild[0], 0);
      ::dup2(fromChild[1], 1);
      ::execle("/proc/self/exe", "jack-test-peer", static_cast<char*>(nullptr), envp.data());
      ::_exit(127);
    }
    ::close(toChild[0]);
    ::close(fromChild[1]);
    input_ = toChild[1];
    output_ = fromChild[0];
    reader_ = std::thread([this] { read(); });
  }
  ~PeerProcess() {
    if (input_ >= 0) ::close(input_);
    waitEnded(10s);
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (reader_.joinable()) reader_.join();
    if (output_ >= 0) ::close(output_);
  }
  PeerProcess(const PeerProcess&) = delete;
  PeerProcess& operator=(const PeerProcess&) = delete;

  /// Sends one event from "Peer:Out".
  void send(const Bytes& event) {
    const auto size = static_cast<std::uint32_t>(event.size());
    std::string frame(reinterpret_cast<const char*>(&size), sizeof size);
    frame.append(event.begin(), event.end());
    peer::writeAll(input_, frame.data(), frame.size());
  }
  /// Makes the monitor miss its next cycle that brings it events.
  void missACycle() {
    const std::uint32_t size = 0;
    peer::writeAll(input_, reinterpret_cast<const char*>(&size), sizeof size);
  }
  /// Waits for the process to end by itself.
  bool waitEnded(Duration limit) {
    for (auto start = std::chrono::steady_clock::now(); pid_ > 0 && std::chrono::steady_clock::now() - start < limit;) {
      if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
        pid_ = -1;
        return true;
      }
      std::this_thread::sleep_for(20ms);
    }
    return pid_ <= 0;
  }
  /// What "Peer:In" received, an entry an event.
  Inbox<Bytes> events;

 private:
  void read() {
    std::vector<char> pending;
    char buffer[4096];
    while (true) {
      const ssize_t n = ::read(output_, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return;
      pending.insert(pending.end(), buffer, buffer + n);
      std::uint32_t size = 0;
      while (pending.size() >= sizeof size && (std::memcpy(&size, pending.data(), sizeof size), pending.size() >= sizeof size + size)) {
        events.add(Bytes(pending.begin() + sizeof size, pending.begin() + static_cast<std::ptrdiff_t>(sizeof size + size)));
        pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(sizeof size + size));
      }
    }
  }

  pid_t pid_ = -1;
  int input_ = -1;
  int output_ = -1;
  std::thread reader_;
};

const ZVMidiEngine::Endpoint* named(const std::vector<ZVMidiEngine::Endpoint>& endpoints, const std::string& name) {
  for (const auto& e : endpoints) {
    if (e.name == name) return &e;
  }
  return nullptr;
}

/// The threads of this process of a name, and the times the system has taken the processor from
/// them so far, all together: a thread that sleeps on its own, or is woken, is switched out.
struct ThreadSwitches {
  int threads = 0;
  long switches = 0;
};
ThreadSwitches switchesOfThreads(const std::string& name) {
  ThreadSwitches found;
  std::error_code error;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
    std::ifstream comm(task.path() / "comm");
    std::string threadName;
    if (!std::getline(comm, threadName) || threadName != name) continue;
    std::ifstream status(task.path() / "status");
    ++found.threads;
    for (std::string line; std::getline(status, line);) {
      if (line.starts_with("voluntary_ctxt_switches:") || line.starts_with("nonvoluntary_ctxt_switches:")) {
        found.switches += std::stol(line.substr(line.find(':') + 1));
      }
    }
  }
  return found;
}

}  // namespace

TEST(JackMidi, EngineSendsAndReceivesThroughARealServer) {
  JackServer server;  // declared first: ended last, after every client
  std::string why;
  ASSERT_TRUE(server.waitUntilReady(why)) << why;

  // The other end: a port that receives and one that sends.
  PeerPort peerIn("Peer", "Peer In", PeerPort::Direction::in);
  PeerPort peerOut("Peer Sender", "Peer Out", PeerPort::Direction::out);
  ASSERT_TRUE(peerIn.isActive() && peerOut.isActive());
  Inbox<Bytes>& peerReceived = peerIn.events;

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
  const Bytes knock{0xA0, 0x01, 0x01};
  ASSERT_TRUE(knockUntilHeard([&] { peerOut.send(knock); }, [&] { return !engineReceived.items().empty(); }));
  const Bytes first{0xF0, 0x7D, 0x01, 0x02}, second{0x03, 0xF7}, note{0x90, 0x3C, 0x40};
  peerOut.send(first);
  peerOut.send(second);
  peerOut.send(note);
  auto incoming = engineReceived.waitFor([](const auto& m) { return !m.empty() && m.back() == MidiMessage::noteOn(0, 0x3C, 0x40); });
  std::erase(incoming, MidiMessage::polyAftertouch(0, 1, 1));
  EXPECT_EQ(incoming,
            (std::vector<MidiMessage>{MidiMessage::sysex({0xF0, 0x7D, 0x01, 0x02, 0x03, 0xF7}), MidiMessage::noteOn(0, 0x3C, 0x40)}));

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
    expected.push_back(k % 2 ? MidiMessage::cc(k % 16, 7, static_cast<std::uint8_t>(k))
                             : MidiMessage::noteOn(0, static_cast<std::uint8_t>(k), 100));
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

// An idle input costs next to nothing: its reader sleeps until an event comes (it used to look
// every 2 ms, some 480 wake-ups a second a port while the program sat idle), and the active
// sensing many instruments send every 300 ms wakes it only to hand that on. Asleep, it misses
// nothing: a note held over a silence ends when it is let go, and a dump answer that comes cycle
// after cycle, in pieces, arrives whole and in order, with the note after it.
TEST(JackMidi, AnIdleInputSleepsThroughActiveSensingAndMissesNothingOfAHeldNoteOrADumpAnswer) {
  // Cycles of 2048 frames (43 ms): the pieces of a dump come closer together than the reader's
  // quiet spell, and a busy machine keeps no client waiting that long.
  JackServer server(2048);  // declared first: ended last, after every client
  std::string why;
  ASSERT_TRUE(server.waitUntilReady(why)) << why;
  // Eight events a cycle, as an instrument's answer comes through an interface.
  PeerPort peerOut("Peer Sender", "Out", PeerPort::Direction::out, 8);
  ASSERT_TRUE(peerOut.isActive());

  ::setenv("ZORVANE_MIDI_API", "jack", 1);
  std::shared_ptr<ZVMidiEngine> engine = ZVMidiEngine::makeDefault(Observable<std::vector<ZVMidiDestPref>>());
  Inbox<ZVMidiEngine::Output> outputs;
  auto following = engine->latest().subscribe([&](const ZVMidiEngine::Output& o) { outputs.add(o); });
  auto found = outputs.waitFor([](const auto& all) { return named(all.back().state.sources, "Peer Sender:Out") != nullptr; });
  const auto* source = named(found.back().state.sources, "Peer Sender:Out");
  ASSERT_NE(source, nullptr) << "the peer's port was not found";
  Inbox<MidiMessage> received;
  auto listening = found.back().state.midiIns.at(source->id)->subscribe([&](const MidiMessage& m) { received.add(m); });
  const Bytes knock{0xA0, 0x01, 0x01};
  ASSERT_TRUE(knockUntilHeard([&] { peerOut.send(knock); }, [&] { return !received.items().empty(); }));

  // A second of idleness, once the last knocks have come, but for active sensing.
  std::this_thread::sleep_for(500ms);
  received.clear();
  const ThreadSwitches before = switchesOfThreads(RtMidiService::jackInputThreadName);
  for (int k = 0; k < 3; ++k) {
    peerOut.send(MidiMessage::activeSensing().bytes());
    std::this_thread::sleep_for(330ms);
  }
  const ThreadSwitches after = switchesOfThreads(RtMidiService::jackInputThreadName);
  ASSERT_GE(before.threads, 1) << "no thread hands on what the input takes";
  EXPECT_LT(after.switches - before.switches, 25) << "the idle input's reader woke that often in a second";
  EXPECT_EQ(received.waitFor([](const auto& m) { return m.size() >= 3; }), std::vector<MidiMessage>(3, MidiMessage::activeSensing()));

  // A note held over a silence that puts the reader to sleep again, then let go.
  received.clear();
  const MidiMessage noteOn = MidiMessage::noteOn(0, 0x3C, 0x64), noteOff = MidiMessage::noteOff(0, 0x3C, 0x40);
  peerOut.send(noteOn.bytes());
  EXPECT_EQ(received.waitFor([](const auto& m) { return !m.empty(); }), std::vector<MidiMessage>{noteOn});
  std::this_thread::sleep_for(300ms);
  peerOut.send(noteOff.bytes());
  EXPECT_EQ(received.waitFor([](const auto& m) { return m.size() >= 2; }), (std::vector<MidiMessage>{noteOn, noteOff}))
      << "the note was not let go";

  // A dump answer: 24 singles of 267 bytes, each in pieces of at most 64 bytes, eight pieces a
  // cycle (16 cycles), and a note after it.
  received.clear();
  const int missed = peerOut.xruns.load();
  std::vector<MidiMessage> expected;
  for (int k = 0; k < 24; ++k) {
    Bytes single{0xF0, 0x7D, static_cast<std::uint8_t>(k)};
    for (int b = 0; b < 263; ++b) single.push_back(static_cast<std::uint8_t>((k * 5 + b) & 0x7F));
    single.push_back(0xF7);
    for (std::size_t at = 0; at < single.size(); at += 64) {
      peerOut.send(Bytes(single.begin() + static_cast<std::ptrdiff_t>(at),
                         single.begin() + static_cast<std::ptrdiff_t>(std::min(single.size(), at + 64))));
    }
    expected.push_back(MidiMessage::sysex(single));
  }
  const MidiMessage last = MidiMessage::noteOn(1, 0x40, 0x7F);
  peerOut.send(last.bytes());
  expected.push_back(last);
  const auto messages = received.waitFor([&](const auto& m) { return !m.empty() && m.back() == last; });
  EXPECT_EQ(messages.size(), expected.size());
  EXPECT_TRUE(messages == expected) << "the dump arrived changed, cut or out of order"
                                    << (peerOut.xruns.load() != missed ? " (the server missed a cycle meanwhile)" : "");

  listening.dispose();
  following.dispose();
  engine.reset();
}

TEST(JackMidi, EveryEventCarriesOneMessageOrOnePieceOfALongSysex) {
  JackServer server;  // declared first: ended last, after every client
  std::string why;
  ASSERT_TRUE(server.waitUntilReady(why)) << why;
  PeerPort recorder("Recorder", "In", PeerPort::Direction::in);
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
  // Short cycles: the peer goes and comes back within a few of them, well within one scan.
  JackServer server(1024);  // declared first: ended last, after every client
  std::string why;
  ASSERT_TRUE(server.waitUntilReady(why)) << why;
  std::optional<PeerPort> peerIn(std::in_place, "Peer", "Peer In", PeerPort::Direction::in);
  std::optional<PeerPort> peerOut(std::in_place, "Peer Sender", "Peer Out", PeerPort::Direction::out);
  ASSERT_TRUE(peerIn->isActive() && peerOut->isActive());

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
    const Bytes knockIn{0xA0, 0x02, 0x02};
    peerIn->events.clear();
    engineReceived.clear();
    return knockUntilHeard([&] { moduleOut.onNext(knockOut); }, [&] { return !peerIn->events.items().empty(); }) &&
           knockUntilHeard([&] { peerOut->send(knockIn); }, [&] { return !engineReceived.items().empty(); });
  };
  ASSERT_TRUE(connectBothWays("before"));

  // The peer goes and comes back, its ports under their names, well within one scan.
  outputs.clear();
  peerIn.reset();
  peerOut.reset();
  peerIn.emplace("Peer", "Peer In", PeerPort::Direction::in);
  peerOut.emplace("Peer Sender", "Peer Out", PeerPort::Direction::out);
  ASSERT_TRUE(peerIn->isActive() && peerOut->isActive());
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

// The server stops under the program and starts again, with a monitor that went with it and
// comes back after it. The program lets go of the dead server's ports, says once that MIDI is
// away, and once the server is back finds the monitor's ports under their old identifiers:
// what a module sends after that arrives, and what it sent while the server was away does not.
// The monitor runs in a process of its own, as it would: a client of the dead server left in
// this process would be freed by JACK's library under the test's feet once the program joins
// the new one.
TEST(JackMidi, TheServerGoesAndComesBackAndThePortsWithIt) {
  JackServer server;  // declared first: ended last, after every client
  std::string why;
  ASSERT_TRUE(server.waitUntilReady(why)) << why;
  std::optional<PeerProcess> monitor(std::in_place);

  ::setenv("ZORVANE_MIDI_API", "jack", 1);
  std::shared_ptr<ZVMidiEngine> engine = ZVMidiEngine::makeDefault(Observable<std::vector<ZVMidiDestPref>>());
  Inbox<ZVMidiEngine::Output> outputs;
  auto following = engine->latest().subscribe([&](const ZVMidiEngine::Output& o) { outputs.add(o); });
  auto bothFound = [](const std::vector<ZVMidiEngine::Output>& all) {
    const auto& state = all.back().state;
    return named(state.destinations, "Peer:In") && named(state.sources, "Peer:Out");
  };
  auto found = outputs.waitFor(bothFound, 30s);
  ASSERT_TRUE(bothFound(found)) << "the monitor's ports were not found";
  const std::int32_t destination = named(found.back().state.destinations, "Peer:In")->id;
  const std::int32_t source = named(found.back().state.sources, "Peer:Out")->id;

  // Both ways, as a module connects when its port is added.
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
    if (!connection || connection->uuid != uuid || !connected.back().state.midiIns.contains(source)) return false;
    kept.push_back(connection->disposable);
    kept.push_back(std::make_shared<Disposable>(
        connected.back().state.midiIns.at(source)->subscribe([&](const MidiMessage& m) { engineReceived.add(m); })));
    const MidiMessage knockOut = MidiMessage::polyAftertouch(0, 1, 1);
    const Bytes knockIn{0xA0, 0x02, 0x02};
    return knockUntilHeard([&] { moduleOut.onNext(knockOut); }, [&] { return !monitor->events.items().empty(); }) &&
           knockUntilHeard([&] { monitor->send(knockIn); }, [&] { return !engineReceived.items().empty(); });
  };
  ASSERT_TRUE(connectBothWays("before"));

  server.stop();
  EXPECT_TRUE(monitor->waitEnded(15s)) << "the monitor went with the server";
  auto lost = outputs.waitFor([](const auto& all) { return all.back().state.midiSystemAvailable == false; }, 15s);
  ASSERT_FALSE(lost.back().state.midiSystemAvailable) << "the program did not notice that the server went";
  EXPECT_TRUE(lost.back().state.destinations.empty()) << "a gone server's port is still listed";
  EXPECT_TRUE(lost.back().state.sources.empty()) << "a gone server's port is still listed";
  // A module's edits while the server is away go nowhere, then or later.
  const MidiMessage whileAway = MidiMessage::cc(0, 7, 99);
  for (int k = 0; k < 5; ++k) moduleOut.onNext(whileAway);
  std::this_thread::sleep_for(2500ms);  // a few looks for the server that find none
  for (auto& k : kept) k->dispose();
  kept.clear();

  server.start();
  ASSERT_TRUE(server.waitUntilReady(why)) << why;
  monitor.emplace();
  auto back = outputs.waitFor(
      [](const auto& all) {
        return all.back().state.midiSystemAvailable && named(all.back().state.destinations, "Peer:In") &&
               named(all.back().state.sources, "Peer:Out");
      },
      30s);
  ASSERT_TRUE(back.back().state.midiSystemAvailable) << "the program did not find the server again";
  ASSERT_NE(named(back.back().state.destinations, "Peer:In"), nullptr) << "the monitor's ports were not found again";
  EXPECT_EQ(named(back.back().state.destinations, "Peer:In")->id, destination);
  ASSERT_NE(named(back.back().state.sources, "Peer:Out"), nullptr);
  EXPECT_EQ(named(back.back().state.sources, "Peer:Out")->id, source);
  EXPECT_TRUE(connectBothWays("after")) << "the ports that came back carry messages both ways";
  const MidiMessage afterReturn = MidiMessage::noteOn(0, 0x3C, 0x40);
  moduleOut.onNext(afterReturn);
  const auto arrived = monitor->events.waitFor(
      [&](const auto& e) { return std::find(e.begin(), e.end(), afterReturn.bytes()) != e.end(); });
  EXPECT_NE(std::find(arrived.begin(), arrived.end(), afterReturn.bytes()), arrived.end()) << "an edit after the return did not arrive";
  EXPECT_EQ(std::find(arrived.begin(), arrived.end(), whileAway.bytes()), arrived.end()) << "what was sent while away came later";

  // Told once that it went, and once that it is back.
  int losses = 0, returns = 0;
  for (const auto& o : outputs.items()) {
    losses += o.event.as<Event::MidiSystemLost>() != nullptr;
    returns += o.event.as<Event::MidiSystemBack>() != nullptr;
  }
  EXPECT_EQ(losses, 1);
  EXPECT_EQ(returns, 1);

  for (auto& k : kept) k->dispose();
  following.dispose();
  engine.reset();
  monitor.reset();
}

/// A client that can be made late for one cycle, listening to "Peer:Out" as the program's own
/// input does: after the monitor in the server's graph.
/// Counts the missed cycles the server tells of. A machine so busy that the server misses cycles
/// on its own, many beside those a test plants, makes the monitor lose events as well: a send
/// then rightly goes back, time after time, and may give up. A try on such a machine shows only
/// what holds whatever the machine does; the test tries again, and judges the rest on a try whose
/// missed cycles were mostly its own.
class MissedCycles {
 public:
  MissedCycles() {
    client_ = jack_client_open("Counter", JackNoStartServer, nullptr);
    if (!client_) return;
    jack_set_xrun_callback(
        client_,
        [](void* self) {
          ++static_cast<MissedCycles*>(self)->told;
          return 0;
        },
        this);
    active_ = jack_activate(client_) == 0;
  }
  ~MissedCycles() {
    if (!client_) return;
    if (active_) jack_deactivate(client_);
    jack_client_close(client_);
  }
  /// Whether the server told of many more missed cycles than the `planted` ones.
  bool manyMoreThan(int planted) const { return told.load() > 3 * planted + 3; }
  std::atomic<int> told{0};

 private:
  jack_client_t* client_ = nullptr;
  bool active_ = false;
};

class Laggard {
 public:
  Laggard() {
    client_ = jack_client_open("Laggard", JackNoStartServer, nullptr);
    if (!client_) return;
    port_ = jack_port_register(client_, "In", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
    jack_set_process_callback(client_, &Laggard::process, this);
    jack_set_xrun_callback(
        client_,
        [](void* self) {
          ++static_cast<Laggard*>(self)->xruns;
          return 0;
        },
        this);
    rate_ = jack_get_sample_rate(client_);
    active_ = port_ && jack_activate(client_) == 0 && jack_connect(client_, "Peer:Out", "Laggard:In") == 0;
  }
  ~Laggard() {
    if (!client_) return;
    if (active_) jack_deactivate(client_);
    jack_client_close(client_);
  }
  bool isActive() const { return active_; }
  /// Kept waiting past the end of its next cycle, as a client on a busy machine is.
  void beLate() { late_ = true; }
  std::atomic<int> xruns{0};

 private:
  static int process(jack_nframes_t frames, void* self) {
    auto* laggard = static_cast<Laggard*>(self);
    if (laggard->late_.exchange(false)) std::this_thread::sleep_for(std::chrono::microseconds(3LL * frames * 1'000'000 / laggard->rate_));
    return 0;
  }
  jack_client_t* client_ = nullptr;
  jack_port_t* port_ = nullptr;
  jack_nframes_t rate_ = 48000;
  std::atomic<bool> late_{false};
  bool active_ = false;
};

/// A module's command runner at the monitor's port "Peer:In", through an engine of its own, as a
/// module connects when its port is there; the ends of its commands and the objects it counts as
/// sent are kept.
struct RunnerAtPeer {
  std::shared_ptr<ZVMidiEngine> engine;
  Inbox<ZVMidiEngine::Output> outputs;
  Disposable following;
  std::int32_t destination = 0;
  std::shared_ptr<RxMidiCommunicator> runner = RxMidiCommunicator::create();
  PublishSubject<RxMidi::Command> commands;
  Inbox<RxMidi::Status> ends;
  Inbox<std::uint64_t> units;
  DisposeBag bag;
  std::shared_ptr<Disposable> connection;
  std::optional<ZVMidiSendChannel> channel;

  RunnerAtPeer() {
    ::setenv("ZORVANE_MIDI_API", "jack", 1);
    engine = ZVMidiEngine::makeDefault(Observable<std::vector<ZVMidiDestPref>>());
    following = engine->latest().subscribe([this](const ZVMidiEngine::Output& o) { outputs.add(o); });
    runner->observeCommands(commands.asObservable());
    runner->status()
        .subscribe([this](const RxMidi::Status& s) {
          if (s.isTerminal()) ends.add(s);
        })
        .disposed(bag);
    runner->unitsSent().subscribe([this](const RxMidiCommunicator::SentUnit& u) { units.add(u.job); }).disposed(bag);
  }
  ~RunnerAtPeer() {
    if (connection) connection->dispose();
    bag.dispose();
    runner.reset();
    following.dispose();
    engine.reset();
  }
  /// Waits for the monitor's port; false where it is not found.
  bool findPeer() {
    auto found = outputs.waitFor([](const auto& all) { return named(all.back().state.destinations, "Peer:In") != nullptr; }, 30s);
    const auto* peer = named(found.back().state.destinations, "Peer:In");
    if (peer) destination = peer->id;
    return peer != nullptr;
  }
  /// Connects the runner under `uuid` and knocks until the monitor, which keeps what it hears in
  /// `heard`, hears it.
  bool connect(const std::string& uuid, Inbox<Bytes>& heard) {
    engine->handle(ZVMidiEngine::Action::connectToDest(destination, runner->midiOut(), uuid));
    auto connected = outputs.waitFor([&](const auto& all) {
      const auto* c = all.back().event.template as<Event::DestConnected>();
      return c && c->uuid == uuid;
    });
    const auto* made = connected.back().event.as<Event::DestConnected>();
    if (!made || made->uuid != uuid) return false;
    connection = made->disposable;
    channel = connected.back().state.sendChannel(destination, uuid);
    runner->setSendChannel(channel);
    heard.clear();  // what a send before this one left there is no answer to the knock
    const auto knock = RxMidi::Command::sendMsg(MidiMessage::polyAftertouch(0, 1, 1));
    return knockUntilHeard([&] { commands.onNext(knock); }, [&] { return !heard.items().empty(); });
  }
};

// A bank on its way to a monitor, 300-byte patches one after another, from a module's command
// runner: the monitor's port disconnected from ours in the middle of it; later, with the
// connection back, the monitor kept waiting past a cycle, whose events the server then lost, and
// a client after the monitor in the graph kept waiting, which loses nothing of ours; and at last
// the server stopped in the middle of it. Where the port went or the server stopped, the send
// ends as failed, not as complete, and it counts as sent only the patches the monitor took
// whole; nothing of it begins after its cut. A cycle missed ends nothing: every patch reaches
// the monitor whole, the one the server may have cut sent again. A port disconnected in a pause
// of the send is named as every other disconnect is.
TEST(JackMidi, ASendEndsAsFailedWhereThePortIsDisconnectedOrTheServerStopsAndGoesOnOverAMissedCycle) {
  JackServer server(256);  // declared first: ended last, after every client
  std::string why;
  ASSERT_TRUE(server.waitUntilReady(why)) << why;
  std::shared_ptr<void> tooBusy = keepTheServerTooBusy();
  std::optional<PeerProcess> monitor(std::in_place);
  std::optional<RunnerAtPeer> at(std::in_place);
  ASSERT_TRUE(at->findPeer()) << "the monitor's port was not found";
  auto& outputs = at->outputs;
  auto& commands = at->commands;
  auto& ends = at->ends;
  auto& units = at->units;
  auto& connection = at->connection;
  const auto connect = [&](const std::string& uuid) { return at->connect(uuid, monitor->events); };

  // Patch k: F0 7D k, 297 data bytes, F7.
  constexpr int patches = 24;
  std::vector<std::pair<MidiMessage, double>> bank;
  for (int k = 0; k < patches; ++k) {
    Bytes patch{0xF0, 0x7D, static_cast<std::uint8_t>(k)};
    for (int b = 0; b < 296; ++b) patch.push_back(static_cast<std::uint8_t>((k + b) & 0x7F));
    patch.push_back(0xF7);
    bank.emplace_back(MidiMessage::sysex(patch), 0.0);
  }
  std::vector<int> ending;
  for (int k = 1; k <= patches; ++k) ending.push_back(k);
  const auto bankBytes = [](const std::vector<Bytes>& events) {
    std::size_t bytes = 0;
    for (const auto& event : events) bytes += event.size() > 3 ? event.size() : 0;
    return bytes;
  };
  // Each patch that reached the monitor whole, by its number.
  const auto wholePatches = [](const std::vector<Bytes>& events) {
    std::map<int, int> whole;
    SysexAccumulator parser;
    for (const auto& event : events) {
      for (const auto& m : parser.parse(event)) {
        if (m.count() == 300) ++whole[m.bytes()[2]];
      }
    }
    return whole;
  };
  // Over a missed cycle (`ends_failed` false) a try is judged whole only where `missed` saw few
  // cycles missed besides the one planted; answers whether it needs no other try.
  // Whether the last try over a missed cycle was judged, and the cases none of whose tries was.
  bool judged = false;
  std::vector<std::string> unjudged;
  const auto sendAndCut = [&](const std::function<void()>& cut, bool ends_failed = true, const MissedCycles* missed = nullptr,
                              bool lastTry = true) {
    judged = false;
    ends.clear();
    units.clear();
    monitor->events.clear();
    RxMidi::Command send = RxMidi::Command::sendMulti(bank);
    send.units = std::make_shared<const std::vector<int>>(ending);
    send.job = RxMidi::newSendJob();
    const auto ofTheSend = [job = send.job](const std::vector<RxMidi::Status>& e) {
      return std::find_if(e.begin(), e.end(), [job](const RxMidi::Status& s) { return s.job() == job; });
    };
    commands.onNext(send);
    for (auto until = std::chrono::steady_clock::now() + 15s; std::chrono::steady_clock::now() < until;) {
      const auto arrived = monitor->events.waitFor([&](const auto& events) { return bankBytes(events) >= 1500; }, 100ms);
      const auto ended = ends.items();
      if (bankBytes(arrived) >= 1500 || ofTheSend(ended) != ended.end()) break;
    }
    cut();
    auto ended = ends.waitFor([&](const auto& e) { return ofTheSend(e) != e.end(); }, 20s);
    // Going back time after time on a machine that keeps missing cycles, a send takes longer.
    if (ofTheSend(ended) == ended.end() && missed && missed->manyMoreThan(1)) {
      ended = ends.waitFor([&](const auto& e) { return ofTheSend(e) != e.end(); }, 90s);
    }
    if (ofTheSend(ended) == ended.end()) {
      ADD_FAILURE() << "the send did not end";
      return true;
    }
    const auto events = monitor->events.waitQuiet(300ms);  // what was on its way has arrived
    if (!ends_failed) {
      const auto counted = units.items();
      const auto whole = wholePatches(events);
      if (missed && missed->manyMoreThan(1)) {
        std::printf("[          ] the server told of %d missed cycles for the one planted\n", missed->told.load());
        // Whatever the machine does, what counts as sent reached the monitor whole.
        EXPECT_LE(static_cast<std::size_t>(std::count(counted.begin(), counted.end(), send.job)), whole.size())
            << "patches counted as sent that never arrived";
        // Three tries on a machine that never let the server keep its cycles: nothing more to judge.
        return lastTry;
      }
      judged = true;
      EXPECT_TRUE(std::holds_alternative<RxMidi::Status::Nufinished>(ofTheSend(ended)->kind)) << "a missed cycle ended the send";
      EXPECT_EQ(whole.size(), std::size_t{patches}) << "a patch never reached the monitor whole";
      EXPECT_EQ(std::count(counted.begin(), counted.end(), send.job), patches);
      return true;
    }
    EXPECT_TRUE(std::holds_alternative<RxMidi::Status::Failed>(ofTheSend(ended)->kind)) << "the send ended, but not as failed";
    // The patches the monitor took whole: each event as it came, pieces of one message joined.
    int whole = 0;
    SysexAccumulator parser;
    for (const auto& event : events) {
      for (const auto& m : parser.parse(event)) whole += m.count() == 300;
    }
    EXPECT_LT(whole, patches);
    const auto counted = units.items();
    EXPECT_LE(std::count(counted.begin(), counted.end(), send.job), whole) << "patches counted as sent that never arrived";
    Bytes wire;
    for (const auto& event : events) wire.insert(wire.end(), event.begin(), event.end());
    const Bytes rest(std::find(wire.rbegin(), wire.rend(), std::uint8_t{0xF7}).base(), wire.end());
    // After the last message that ended, at most the one on its way: the start of it where the
    // port went, what the server let through of it where the server lost a cycle.
    EXPECT_LE(std::count(rest.begin(), rest.end(), std::uint8_t{0xF0}), 1) << "a patch began after the cut";
    return true;
  };
  // A missed cycle planted by `miss`, tried again where the machine missed many more.
  const auto sendOverAMiss = [&](const std::function<void()>& miss, const char* what) {
    for (int attempt = 1; attempt <= 3; ++attempt) {
      MissedCycles missed;
      if (sendAndCut(miss, false, &missed, attempt == 3)) break;
    }
    if (!judged) unjudged.push_back(what);
  };

  ASSERT_TRUE(connect("first"));
  {
    SCOPED_TRACE("the port disconnected");
    sendAndCut([] {
      jack_client_t* hand = jack_client_open("Patchbay", JackNoStartServer, nullptr);
      ASSERT_NE(hand, nullptr);
      const char** ours = jack_port_get_all_connections(hand, jack_port_by_name(hand, "Peer:In"));
      for (const char** name = ours; name && *name; ++name) jack_disconnect(hand, *name, "Peer:In");
      if (ours) jack_free(ours);
      jack_client_close(hand);
    });
  }
  // The next look finds the port without our connection: a new endpoint of the same identifier.
  outputs.waitFor([](const auto& all) { return all.back().event.template as<Event::DestAdded>() != nullptr; });
  connection->dispose();
  ASSERT_TRUE(connect("again"));
  {
    SCOPED_TRACE("the monitor missed a cycle");
    sendOverAMiss([&] { monitor->missACycle(); }, "the monitor missed a cycle");
  }
  {
    SCOPED_TRACE("a client after the monitor missed a cycle");
    Laggard laggard;
    ASSERT_TRUE(laggard.isActive());
    sendOverAMiss([&] { laggard.beLate(); }, "a client after the monitor missed a cycle");
    EXPECT_GT(laggard.xruns.load(), 0) << "the server missed no cycle";
  }
  {
    SCOPED_TRACE("the port disconnected in a pause");
    ends.clear();
    std::vector<std::pair<MidiMessage, double>> two{{bank[0].first, 2.5}, {bank[1].first, 0.0}};
    RxMidi::Command send = RxMidi::Command::sendMulti(two);
    send.units = std::make_shared<const std::vector<int>>(std::vector<int>{1, 2});
    send.job = RxMidi::newSendJob();
    commands.onNext(send);
    monitor->events.waitFor([](const auto& events) { return !events.empty() && events.back().back() == 0xF7; });
    std::this_thread::sleep_for(300ms);
    jack_client_t* hand = jack_client_open("Patchbay", JackNoStartServer, nullptr);
    ASSERT_NE(hand, nullptr);
    const char** ours = jack_port_get_all_connections(hand, jack_port_by_name(hand, "Peer:In"));
    for (const char** name = ours; name && *name; ++name) jack_disconnect(hand, *name, "Peer:In");
    if (ours) jack_free(ours);
    jack_client_close(hand);
    const auto ofThePause = [job = send.job](const std::vector<RxMidi::Status>& e) {
      return std::find_if(e.begin(), e.end(), [job](const RxMidi::Status& s) { return s.job() == job; });
    };
    const auto ended = ends.waitFor([&](const auto& e) { return ofThePause(e) != e.end(); }, 20s);
    ASSERT_NE(ofThePause(ended), ended.end()) << "the send did not end";
    const auto* failed = std::get_if<RxMidi::Status::Failed>(&ofThePause(ended)->kind);
    ASSERT_NE(failed, nullptr) << "the send ended, but not as failed";
    EXPECT_NE(failed->reason.find("the JACK port is no longer connected to \"Peer:In\""), std::string::npos) << failed->reason;
    outputs.waitFor([](const auto& all) { return all.back().event.template as<Event::DestAdded>() != nullptr; });
    connection->dispose();
    ASSERT_TRUE(connect("after the pause"));
  }
  {
    SCOPED_TRACE("the server stopped");
    sendAndCut([&] {
      tooBusy.reset();  // no client of the test outlives the server (see Napper)
      server.stop();
    });
  }

  at.reset();
  monitor.reset();
  if (!unjudged.empty()) {
    std::string cases;
    for (const auto& what : unjudged) cases += (cases.empty() ? "" : "; ") + what;
    GTEST_SKIP() << "not judged over a missed cycle: in three tries the server missed many more cycles than the one planted (" << cases
                 << ")";
  }
}

/// Another program's client that keeps the server waiting `nap` every `every` cycles, as one on a
/// desktop without realtime scheduling does now and then; connected to nothing, or after the
/// program's output beside the monitor.
///
/// Like every JACK client of a test in this process it ends before the server stops: once the
/// server has gone, the next client any thread opens (the engine looks for the server again
/// within a second) has JACK's library free every client still open, and ending one of those
/// afterwards touches freed memory.
class Napper {
 public:
  Napper(int every, bool afterOurs, const char* name = "Napper", Duration nap = 30ms) : every_(every), nap_(nap) {
    client_ = jack_client_open(name, JackNoStartServer, nullptr);
    if (!client_) return;
    port_ = jack_port_register(client_, "In", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
    jack_set_xrun_callback(
        client_,
        [](void* self) {
          ++static_cast<Napper*>(self)->xruns;
          return 0;
        },
        this);
    jack_set_process_callback(
        client_,
        [](jack_nframes_t, void* self) {
          auto* napper = static_cast<Napper*>(self);
          if (++napper->cycles_ % napper->every_ == 0) {
            std::this_thread::sleep_for(napper->nap_);
            ++napper->naps;
          }
          return 0;
        },
        this);
    active_ = port_ && jack_activate(client_) == 0;
    if (active_ && afterOurs) {
      const char** ours = jack_port_get_all_connections(client_, jack_port_by_name(client_, "Peer:In"));
      active_ = ours && *ours && jack_connect(client_, ours[0], jack_port_name(port_)) == 0;
      if (ours) jack_free(ours);
    }
  }
  ~Napper() {
    if (!client_) return;
    jack_deactivate(client_);
    jack_client_close(client_);
  }
  bool isActive() const { return active_; }
  std::atomic<int> xruns{0};
  std::atomic<int> naps{0};

 private:
  const int every_;
  const Duration nap_;
  std::atomic<long> cycles_{0};
  jack_client_t* client_ = nullptr;
  jack_port_t* port_ = nullptr;
  bool active_ = false;
};

namespace {
std::shared_ptr<void> keepTheServerTooBusy(int every, Duration nap) {
  if (!tooBusyToJudge()) return nullptr;
  return std::make_shared<Napper>(every, false, "Too Busy", nap);
}
}  // namespace

// A bank sent patch by patch (singles of 267 bytes, a pause of 10 ms after each) while another
// client keeps the server waiting about once a second, and once every 40 cycles: JACK tells every
// client of each cycle missed, and nothing says whether it was ours, so the patches then on their
// way go again; the send completes, every patch reaches the monitor whole, and each counts once.
// The times beside the quiet server's are printed.
TEST(JackMidi, ABankGetsThroughWholeBesideAClientThatMissesCycles) {
  JackServer server(256);  // declared first: ended last, after every client
  std::string why;
  ASSERT_TRUE(server.waitUntilReady(why)) << why;
  // Far busier than the case that plants a stall every 40 cycles: a try counts as unjudged only
  // where the server told of more than three times the cycles planted, and one every 20 cycles
  // beside those 40 made it miss 97 for 33, a try then judged and failed.
  const std::shared_ptr<void> tooBusy = keepTheServerTooBusy(5);
  std::optional<PeerProcess> monitor(std::in_place);
  std::optional<RunnerAtPeer> at(std::in_place);
  ASSERT_TRUE(at->findPeer()) << "the monitor's port was not found";
  ASSERT_TRUE(at->connect("napped", monitor->events));
  auto& commands = at->commands;
  auto& ends = at->ends;
  auto& units = at->units;

  constexpr int singles = 12;
  std::vector<std::pair<MidiMessage, double>> bank;
  std::vector<int> ending;
  for (int k = 0; k < singles; ++k) {
    Bytes single{0xF0, 0x7D, static_cast<std::uint8_t>(k)};
    while (single.size() + 1 < 267) single.push_back(static_cast<std::uint8_t>((single.size() * 7 + k) & 0x7F));
    single.push_back(0xF7);
    bank.emplace_back(MidiMessage::sysex(single), 0.010);
    ending.push_back(k + 1);
  }
  struct Case {
    const char* what;
    int every;
    bool after;
  };
  double quiet = 0;
  std::vector<std::string> unjudged;
  for (const Case& c : {Case{"a quiet server", 0, false}, Case{"a client after ours missing a cycle about once a second", 187, true},
                        Case{"a client missing a cycle every 40", 40, false}}) {
    SCOPED_TRACE(c.what);
    for (int attempt = 1; attempt <= 3; ++attempt) {
      std::optional<Napper> napper;
      if (c.every > 0) {
        napper.emplace(c.every, c.after);
        ASSERT_TRUE(napper->isActive());
      }
      MissedCycles missed;
      std::this_thread::sleep_for(200ms);
      ends.clear();
      units.clear();
      monitor->events.clear();
      missed.told = 0;
      RxMidi::Command send = RxMidi::Command::sendMulti(bank);
      send.units = std::make_shared<const std::vector<int>>(ending);
      send.job = RxMidi::newSendJob();
      const auto ofTheSend = [job = send.job](const std::vector<RxMidi::Status>& e) {
        return std::find_if(e.begin(), e.end(), [job](const RxMidi::Status& s) { return s.job() == job; });
      };
      const auto start = std::chrono::steady_clock::now();
      commands.onNext(send);
      const auto ended = ends.waitFor([&](const auto& e) { return ofTheSend(e) != e.end(); }, 90s);
      const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      ASSERT_NE(ofTheSend(ended), ended.end()) << "the send did not end";
      const auto events = monitor->events.waitQuiet(300ms);
      std::map<int, int> whole;
      SysexAccumulator parser;
      for (const auto& event : events) {
        for (const auto& m : parser.parse(event)) {
          if (m.count() == 267) ++whole[m.bytes()[2]];
        }
      }
      const auto counted = units.items();
      int copies = 0;
      for (const auto& [single, n] : whole) copies += n;
      const int planted = napper ? napper->naps.load() : 0;
      if (missed.manyMoreThan(planted)) {
        std::printf("[          ] %s: the server told of %d missed cycles for %d planted, in %.2f s\n", c.what, missed.told.load(), planted,
                    seconds);
        // Whatever the machine does, what counts as sent reached the monitor whole.
        EXPECT_LE(static_cast<std::size_t>(std::count(counted.begin(), counted.end(), send.job)), whole.size())
            << "singles counted as sent that never arrived";
        if (attempt < 3) continue;
        // Three tries on a machine that never let the server keep its cycles: what the case is
        // for was never judged, and the test says so.
        unjudged.push_back(c.what);
        break;
      }
      const auto* failed = std::get_if<RxMidi::Status::Failed>(&ofTheSend(ended)->kind);
      EXPECT_TRUE(std::holds_alternative<RxMidi::Status::Nufinished>(ofTheSend(ended)->kind)) << (failed ? failed->reason : "not complete");
      EXPECT_EQ(whole.size(), std::size_t{singles}) << "a single never reached the monitor whole";
      EXPECT_EQ(std::count(counted.begin(), counted.end(), send.job), singles);
      if (c.every == 0) quiet = seconds;
      std::printf("[          ] %s: %.2f s (quiet %.2f s), %d copies of %d singles", c.what, seconds, quiet, copies, singles);
      if (napper) {
        std::printf(", %d naps, %d missed cycles told", napper->naps.load(), napper->xruns.load());
        EXPECT_GT(napper->naps.load(), 0);
        EXPECT_GT(napper->xruns.load(), 0) << "the server told of no missed cycle";
      }
      std::printf("\n");
      break;
    }
  }
  at.reset();
  monitor.reset();
  if (!unjudged.empty()) {
    std::string cases;
    for (const auto& what : unjudged) cases += (cases.empty() ? "" : "; ") + what;
    GTEST_SKIP() << "not judged: in three tries the server missed many more cycles than were planted (" << cases << ")";
  }
}

/// The instrument's end where stalls are counted: a JACK client "Peer" whose port "In" keeps every
/// event as it came, and when the server said that a cycle went wrong (microseconds of its clock).
class StallMonitor {
 public:
  StallMonitor() {
    client_ = jack_client_open("Peer", JackNoStartServer, nullptr);
    if (!client_) return;
    port_ = jack_port_register(client_, "In", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
    period_ = static_cast<std::uint64_t>(jack_get_buffer_size(client_)) * 1'000'000 / jack_get_sample_rate(client_);
    jack_set_process_callback(client_, &StallMonitor::process, this);
    jack_set_xrun_callback(
        client_,
        [](void* self) {
          static_cast<StallMonitor*>(self)->words_.add(jack_get_time());
          return 0;
        },
        this);
    active_ = port_ && jack_activate(client_) == 0;
  }
  ~StallMonitor() {
    if (!client_) return;
    if (active_) jack_deactivate(client_);
    jack_client_close(client_);
  }
  StallMonitor(const StallMonitor&) = delete;
  StallMonitor& operator=(const StallMonitor&) = delete;

  bool isActive() const { return active_; }
  /// The server's words from `from` to `to`, and the stalls they make as the program's port tells
  /// them apart.
  int words(jack_time_t from, jack_time_t to) { return static_cast<int>(told(from, to).size()); }
  int stalls(jack_time_t from, jack_time_t to) { return CycleHold::stallsOf(told(from, to), period_); }

  Inbox<Bytes> events;
  /// The bytes of ours a cycle carried, and the microseconds from the start of the cycle before to
  /// the moment the monitor read them: the longest the port can have gathered them for.
  struct Carried {
    std::size_t bytes = 0;
    std::uint64_t over = 0;
  };
  Inbox<Carried> cycles;

 private:
  std::vector<jack_time_t> told(jack_time_t from, jack_time_t to) {
    std::vector<jack_time_t> within;
    for (const jack_time_t at : words_.items()) {
      if (at >= from && at <= to) within.push_back(at);
    }
    return within;
  }
  static int process(jack_nframes_t frames, void* self) {
    auto* monitor = static_cast<StallMonitor*>(self);
    void* buffer = jack_port_get_buffer(monitor->port_, frames);
    const jack_nframes_t count = jack_midi_get_event_count(buffer);
    std::size_t bytes = 0;
    for (jack_nframes_t k = 0; k < count; ++k) {
      jack_midi_event_t event;
      if (jack_midi_event_get(&event, buffer, k) == 0) {
        monitor->events.add(Bytes(event.buffer, event.buffer + event.size));
        bytes += event.size;
      }
    }
    jack_nframes_t frame = 0;
    jack_time_t start = 0, next = 0;
    float period = 0;
    const jack_time_t now = jack_get_time();
    if (jack_get_cycle_times(monitor->client_, &frame, &start, &next, &period) != 0) start = now;
    if (bytes > 0 && monitor->lastStart_ != 0) monitor->cycles.add(Carried{bytes, now - monitor->lastStart_});
    monitor->lastStart_ = start;
    return 0;
  }

  jack_client_t* client_ = nullptr;
  jack_port_t* port_ = nullptr;
  std::uint64_t period_ = 0;
  bool active_ = false;
  Inbox<jack_time_t> words_;
  jack_time_t lastStart_ = 0;  // the process thread's own
};

// JACK tells every client that a cycle went wrong, not whose it was: the port puts what it handed
// on then in doubt, the send goes back for it, and what goes again waits until the stall can no
// longer take it down, the port handing the server nothing meanwhile and the sender in front of
// it handing the port nothing. So a stall shorter than the port's longest wait costs a send one
// go-back at most: a bank of singles beside a client that keeps the server waiting 60 ms (more
// than a cycle of 2048 frames) twice a second goes back no more often than the server stalled,
// its words told apart into stalls as the port tells them, the time it held is told, and no cycle
// after a stall carries more than the sender's pace gives a cycle. A try
// is judged only where a stall came during the send and the server missed hardly more cycles than
// were planted.
TEST(JackMidi, AStallOfTheServerCostsASendOneGoBackAtMost) {
  constexpr int frames = 2048;
  JackServer server(frames);  // declared first: ended last, after every client
  std::string why;
  ASSERT_TRUE(server.waitUntilReady(why)) << why;
  const std::shared_ptr<void> tooBusy = keepTheServerTooBusy(4, 60ms);
  StallMonitor monitor;
  ASSERT_TRUE(monitor.isActive());
  std::optional<RunnerAtPeer> at(std::in_place);
  ASSERT_TRUE(at->findPeer()) << "the monitor's port was not found";
  ASSERT_TRUE(at->connect("stalled", monitor.events));
  const auto heldTime = [&] { return at->channel && at->channel->heldTime ? at->channel->heldTime() : Duration::zero(); };

  constexpr int singles = 12;
  std::vector<std::pair<MidiMessage, double>> bank;
  std::vector<int> ending;
  for (int k = 0; k < singles; ++k) {
    Bytes single{0xF0, 0x7D, static_cast<std::uint8_t>(k)};
    while (single.size() + 1 < 267) single.push_back(static_cast<std::uint8_t>((single.size() * 5 + k) & 0x7F));
    single.push_back(0xF7);
    bank.emplace_back(MidiMessage::sysex(single), 0.010);
    ending.push_back(k + 1);
  }
  std::string tries;
  bool judged = false;
  for (int attempt = 1; attempt <= 3 && !judged && !HasFailure(); ++attempt) {
    Napper napper(12, false, "Napper", 60ms);
    ASSERT_TRUE(napper.isActive());
    std::this_thread::sleep_for(100ms);
    at->ends.clear();
    at->units.clear();
    monitor.events.clear();
    monitor.cycles.clear();
    RxMidi::Command send = RxMidi::Command::sendMulti(bank);
    send.units = std::make_shared<const std::vector<int>>(ending);
    send.job = RxMidi::newSendJob();
    const auto ofTheSend = [job = send.job](const std::vector<RxMidi::Status>& e) {
      return std::find_if(e.begin(), e.end(), [job](const RxMidi::Status& s) { return s.job() == job; });
    };
    const std::uint64_t goBacksBefore = at->runner->goBacks();
    const Duration heldBefore = heldTime();
    const int napsBefore = napper.naps.load();
    const jack_time_t from = jack_get_time();
    at->commands.onNext(send);
    const auto ended = at->ends.waitFor([&](const auto& e) { return ofTheSend(e) != e.end(); }, 60s);
    const jack_time_t to = jack_get_time();
    const int planted = napper.naps.load() - napsBefore;
    ASSERT_NE(ofTheSend(ended), ended.end()) << "the send did not end";
    const auto events = monitor.events.waitQuiet(300ms);
    const int goBacks = static_cast<int>(at->runner->goBacks() - goBacksBefore);
    const auto held = std::chrono::duration_cast<std::chrono::milliseconds>(heldTime() - heldBefore);
    const int words = monitor.words(from, to), stalls = monitor.stalls(from, to);
    std::set<int> whole;
    SysexAccumulator parser;
    for (const auto& event : events) {
      for (const auto& m : parser.parse(event)) {
        if (m.count() == 267) whole.insert(m.bytes()[2]);
      }
    }
    // At the sender's pace (3,125 bytes a second by default, in chunks of 32) the port gathers
    // for a cycle what that pace gives over the time since the cycle before began, a cycle that
    // came late or was read late included. A busy machine tells the port of a stall late, and what
    // the sender had handed on before the word then leaves with the first cycle after the hold:
    // up to about twice that, two chunks more (288 bytes on 2 busy cores). A sender that goes on
    // while the port holds puts the rest of its single in that cycle too (363 to 416 bytes).
    std::size_t fullest = 0, beyond = 0;
    for (const auto& cycle : monitor.cycles.items()) {
      fullest = std::max(fullest, cycle.bytes);
      const std::size_t paced = static_cast<std::size_t>(2 * 3125 * cycle.over / 1'000'000) + 2 * 32;
      if (cycle.bytes > paced) beyond = std::max(beyond, cycle.bytes - paced);
    }
    const std::string what = std::to_string(goBacks) + " go-backs for " + std::to_string(stalls) + " stalls (" + std::to_string(words) +
                             " missed cycles told, " + std::to_string(planted) + " planted), " + std::to_string(held.count()) +
                             " ms held, " + std::to_string(whole.size()) + " singles whole, at most " + std::to_string(fullest) +
                             " bytes a cycle (" + std::to_string(beyond) + " beyond the pace), in " + std::to_string((to - from) / 1000) +
                             " ms";
    std::printf("[          ] %s\n", what.c_str());
    // Whatever the machine does, what counts as sent reached the monitor whole.
    const auto counted = at->units.items();
    EXPECT_LE(static_cast<std::size_t>(std::count(counted.begin(), counted.end(), send.job)), whole.size())
        << "singles counted as sent that never arrived";
    // A server that misses cycles of its own goes back for them too, and makes stalls of its own
    // making; where no stall came the rule was not put to the test.
    const std::string unjudged = words > 2 * planted + 2 ? "the server missed many more cycles than were planted"
                                 : stalls == 0           ? "no stall came during the send"
                                                         : "";
    if (!unjudged.empty()) {
      tries += (tries.empty() ? "" : "; ") + unjudged + ": " + what;
      continue;
    }
    judged = true;
    const auto* failed = std::get_if<RxMidi::Status::Failed>(&ofTheSend(ended)->kind);
    EXPECT_TRUE(std::holds_alternative<RxMidi::Status::Nufinished>(ofTheSend(ended)->kind)) << (failed ? failed->reason : "not complete");
    EXPECT_EQ(whole.size(), std::size_t{singles}) << "a single never reached the monitor whole";
    EXPECT_LE(goBacks, stalls) << "a stall cost the send more than one go-back: " << what;
    // What goes again for a stall, and what comes meanwhile, waits in the sender, which keeps
    // its pace and its pauses; handed to the port, it would leave at once when the wait ends.
    if (goBacks > 0) {
      EXPECT_GT(held.count(), 0) << "no time held was told for what waited out a stall: " << what;
    }
    EXPECT_EQ(beyond, 0u) << "what the sender handed on while the port held left in one cycle: " << what;
  }
  at.reset();
  if (!judged && !HasFailure()) {
    GTEST_SKIP() << "not judged in three tries (" << tries << ")";
  }
}

// Whenever the graph changes anywhere, the server asks every client for its latency, and JACK's
// client library answers on a thread of its own by walking the client's list of ports; taking a
// port out of that list (unregistering it) on another thread at that moment crashed the process.
// It is most likely when ports close one after another, each closing changing the graph for the
// next, as when the program ends or an instrument's software restarts; another client changes
// the graph meanwhile as well.
TEST(JackMidi, PortsOpenAndCloseWhileOtherClientsChangeTheGraph) {
  JackServer server(256);  // short cycles: a new graph, and its latency questions, every few ms
  std::string why;
  ASSERT_TRUE(server.waitUntilReady(why)) << why;
  constexpr int peers = 3;
  std::vector<std::unique_ptr<PeerPort>> peerIns, peerOuts;
  for (int k = 1; k <= peers; ++k) {
    peerIns.push_back(std::make_unique<PeerPort>(("Peer " + std::to_string(k)).c_str(), "In", PeerPort::Direction::in));
    peerOuts.push_back(std::make_unique<PeerPort>(("Peer Sender " + std::to_string(k)).c_str(), "Out", PeerPort::Direction::out));
    ASSERT_TRUE(peerIns.back()->isActive() && peerOuts.back()->isActive());
  }

  // Connects and disconnects two ports of its own as fast as the server takes it, until stopped.
  std::atomic<int> changes{0};
  std::jthread churn([&](std::stop_token stop) {
    jack_client_t* client = jack_client_open("Churn", JackNoStartServer, nullptr);
    if (!client) return;
    jack_port_register(client, "Out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
    jack_port_register(client, "In", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
    if (jack_activate(client) == 0) {
      while (!stop.stop_requested()) {
        if (jack_connect(client, "Churn:Out", "Churn:In") == 0) ++changes;
        if (jack_disconnect(client, "Churn:Out", "Churn:In") == 0) ++changes;
      }
      jack_deactivate(client);
    }
    jack_client_close(client);
  });

  // The service's references of the peers' ports, by name.
  auto refs = [](RtMidiService& service, const std::vector<MidiService::Ref>& listed, const std::string& prefix) {
    std::vector<MidiService::Ref> found;
    for (MidiService::Ref ref : listed) {
      if (service.displayName(ref).value_or("").starts_with(prefix)) found.push_back(ref);
    }
    return found;
  };
  constexpr int rounds = 5;
  int round = 0;
  for (; round < rounds && !HasFailure(); ++round) {
    RtMidiService service(RtMidiService::Backend::jack);
    const MidiService::Ref client = service.createClient(ZVMidiEngine::clientName, {});
    const MidiService::Ref out = service.createOutputPort(client, ZVMidiEngine::outputPortName);
    const MidiService::Ref in = service.createInputPort(client, ZVMidiEngine::inputPortName, [](MidiService::Ref, Bytes) {});
    const auto sources = refs(service, service.sources(), "Peer Sender ");
    const auto destinations = refs(service, service.destinations(), "Peer ");
    ASSERT_EQ(sources.size(), std::size_t{peers}) << "round " << round;
    ASSERT_EQ(destinations.size(), std::size_t{peers}) << "round " << round;
    for (MidiService::Ref source : sources) service.connectSource(in, source);
    for (MidiService::Ref destination : destinations) service.send(out, destination, {0x90, 0x3C, 0x40});
    // Ending the service closes its ports one after another.
  }
  churn.request_stop();
  churn.join();
  EXPECT_EQ(round, rounds);
  EXPECT_GT(changes.load(), rounds) << "the graph did not change while the ports came and went";

  // The server and the peers still work: a note from a new client gets through.
  RtMidiService service(RtMidiService::Backend::jack);
  const MidiService::Ref client = service.createClient(ZVMidiEngine::clientName, {});
  const MidiService::Ref out = service.createOutputPort(client, ZVMidiEngine::outputPortName);
  const auto destinations = refs(service, service.destinations(), "Peer 1:");
  ASSERT_EQ(destinations.size(), 1u);
  peerIns[0]->events.clear();
  EXPECT_TRUE(knockUntilHeard(
      [&] {
        service.send(out, destinations[0], {0x90, 0x3C, 0x40});
      },
      [&] { return !peerIns[0]->events.items().empty(); }));
}

// A service with many ports open closes them one after another, each a JACK cycle or two: 24
// sources, some 45 ms each at 1024 frames, a second in all, over three times a bounded close's
// patience here. Told of each, the close waits for every one and ends. The server's word of
// each client of ours that goes shows whether they kept closing well within the patience; a try
// where the machine held one longer, or where all closed within it, judges nothing and is made
// again.
TEST(JackMidi, ABoundedCloseWaitsForEveryPortOfAServiceThatClosesManyInTurn) {
  // Cycles of 1024 frames: with short ones, two dozen clients on two busy cores kept the server
  // from its cycles, and a close then waited seconds.
  JackServer server(1024);  // declared first: ended last, after every client
  std::string why;
  ASSERT_TRUE(server.waitUntilReady(why)) << why;
  constexpr int sources = 24;
  constexpr zv::Duration patience = 300ms;

  struct Client {
    jack_client_t* jack;
    ~Client() {
      if (!jack) return;
      jack_deactivate(jack);
      jack_client_close(jack);
    }
  };
  // One client with every source, as an interface's driver offers its ports. Without a process
  // callback the server would wait its timeout for it at every change of the graph.
  const Client keysClient{jack_client_open("Keys", JackNoStartServer, nullptr)};
  jack_client_t* keys = keysClient.jack;
  ASSERT_NE(keys, nullptr);
  for (int k = 1; k <= sources; ++k) {
    ASSERT_NE(jack_port_register(keys, ("Out " + std::to_string(k)).c_str(), JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0), nullptr);
  }
  jack_set_process_callback(
      keys, [](jack_nframes_t, void*) { return 0; }, nullptr);
  ASSERT_EQ(jack_activate(keys), 0);

  // When the server tells of each client of ours that goes.
  Inbox<std::chrono::steady_clock::time_point> gone;
  const Client watcherClient{jack_client_open("Watcher", JackNoStartServer, nullptr)};
  jack_client_t* watcher = watcherClient.jack;
  ASSERT_NE(watcher, nullptr);
  jack_set_client_registration_callback(
      watcher,
      [](const char* name, int registered, void* inbox) {
        if (!registered && std::string_view(name).starts_with(ZVMidiEngine::clientName)) {
          static_cast<Inbox<std::chrono::steady_clock::time_point>*>(inbox)->add(std::chrono::steady_clock::now());
        }
      },
      &gone);
  jack_set_process_callback(
      watcher, [](jack_nframes_t, void*) { return 0; }, nullptr);
  ASSERT_EQ(jack_activate(watcher), 0);

  const auto ms = [](zv::Duration d) { return std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(d).count()) + " ms"; };
  std::string tries;
  bool judged = false;
  for (int attempt = 1; attempt <= 3 && !judged && !HasFailure(); ++attempt) {
    std::optional<RtMidiService> service(std::in_place, RtMidiService::Backend::jack);
    const MidiService::Ref client = service->createClient(ZVMidiEngine::clientName, {});
    const MidiService::Ref in = service->createInputPort(client, ZVMidiEngine::inputPortName, [](MidiService::Ref, Bytes) {});
    int connected = 0;
    const auto opening = std::chrono::steady_clock::now();
    for (MidiService::Ref source : service->sources()) {
      if (!service->displayName(source).value_or("").starts_with("Keys:")) continue;
      service->connectSource(in, source);
      ++connected;
    }
    ASSERT_EQ(connected, sources);
    const auto opened = std::chrono::steady_clock::now() - opening;
    gone.clear();

    zv::BoundedClose close(patience);
    std::jthread stall;
    if (tooBusyToJudge()) {
      stall = std::jthread([&] {
        std::this_thread::sleep_for(50ms);
        server.pause();
        std::this_thread::sleep_for(patience * 2);
        server.resume();
      });
    }
    const auto start = std::chrono::steady_clock::now();
    const bool ended = close.run([&service] { service->dispose(); });
    while (!close.ended()) std::this_thread::sleep_for(5ms);
    const auto closed = std::chrono::steady_clock::now();
    if (stall.joinable()) stall.join();
    service.reset();

    // The lister's client, and one for each source.
    auto marks = gone.waitFor([](const auto& g) { return g.size() >= std::size_t{sources} + 1; }, 10s);
    EXPECT_EQ(marks.size(), std::size_t{sources} + 1) << "a client of the service was not closed";
    marks.insert(marks.begin(), start);
    marks.push_back(std::max(closed, marks.back()));
    zv::Duration longest{};
    std::size_t before = 0;  // the clients closed before the longest wait
    for (std::size_t k = 1; k < marks.size(); ++k) {
      if (marks[k] - marks[k - 1] > longest) longest = marks[k] - marks[k - 1], before = k - 1;
    }
    const std::string what = "opened in " + ms(opened) + ", " + std::to_string(marks.size() - 2) + " clients closed in " +
                             ms(closed - start) + ", the longest wait " + ms(longest) + " after " + std::to_string(before) + ", " +
                             (ended ? "waited for" : "given up on");
    std::printf("[          ] %s\n", what.c_str());
    tries += (tries.empty() ? "" : "; ") + what;
    // Judged where the ports kept closing well within the patience, and all took longer.
    if (longest * 2 >= patience || closed - start <= patience * 2) continue;
    judged = true;
    EXPECT_TRUE(ended) << "the close was taken for a MIDI system that does not answer while its ports kept closing: " << what;
  }
  if (!judged && !HasFailure()) {
    GTEST_SKIP() << "not judged: in three tries the ports did not keep closing well within the patience (" << tries << ")";
  }
}

// A server that is there but stopped (kill -STOP, a debugger) answers nothing until it runs on,
// and every call that opens or closes a client waits for it meanwhile. A service made while it is
// stopped (whose first look at the ports waits on a thread of its own) is made all the same; one
// whose ports are open, closed within a bounded close, holds it no longer than its patience; what
// the ports receive once the server runs on again is not handed on after the close.
TEST(JackMidi, AServiceIsMadeAndClosedSoonWhileTheServerIsStopped) {
  JackServer server(256);  // declared first: ended last, after every client
  std::string why;
  ASSERT_TRUE(server.waitUntilReady(why)) << why;
  PeerPort peerIn("Peer", "In", PeerPort::Direction::in);
  PeerPort peerOut("Peer Sender", "Out", PeerPort::Direction::out);
  ASSERT_TRUE(peerIn.isActive() && peerOut.isActive());

  std::atomic<bool> closed{false};
  std::atomic<int> received{0}, receivedAfterClose{0};
  const auto read = [&](MidiService::Ref, Bytes) {
    if (closed) ++receivedAfterClose;
    ++received;
  };
  std::optional<RtMidiService> open(std::in_place, RtMidiService::Backend::jack);
  const MidiService::Ref client = open->createClient(ZVMidiEngine::clientName, {});
  const MidiService::Ref out = open->createOutputPort(client, ZVMidiEngine::outputPortName);
  const MidiService::Ref in = open->createInputPort(client, ZVMidiEngine::inputPortName, read);
  const auto named = [&](const std::vector<MidiService::Ref>& refs, const std::string& name) -> MidiService::Ref {
    for (MidiService::Ref ref : refs) {
      if (open->displayName(ref) == name) return ref;
    }
    return 0;
  };
  const MidiService::Ref destination = named(open->destinations(), "Peer:In");
  const MidiService::Ref source = named(open->sources(), "Peer Sender:Out");
  ASSERT_TRUE(destination != 0 && source != 0) << "the peer's ports were not listed";
  ASSERT_TRUE(knockUntilHeard([&] { open->send(out, destination, {0x90, 0x3C, 0x40}); }, [&] { return !peerIn.events.items().empty(); }));
  open->connectSource(in, source);
  ASSERT_TRUE(knockUntilHeard([&] { peerOut.send({0xA0, 0x02, 0x02}); }, [&] { return received > 0; }));

  server.pause();
  std::optional<RtMidiService> late(std::in_place, RtMidiService::Backend::jack);
  std::atomic<bool> made{false};
  std::thread making([&] {
    const MidiService::Ref lateClient = late->createClient(ZVMidiEngine::clientName, {});
    late->createOutputPort(lateClient, ZVMidiEngine::outputPortName);
    late->createInputPort(lateClient, ZVMidiEngine::inputPortName, [](MidiService::Ref, Bytes) {});
    made = true;
    late->destinations();
  });
  // Each closed as the program closes it at its end.
  std::vector<std::unique_ptr<zv::BoundedClose>> closing;
  const auto timeToClose = [&](RtMidiService& service, bool& ended) {
    auto& close = *closing.emplace_back(std::make_unique<zv::BoundedClose>(500ms));
    const auto start = std::chrono::steady_clock::now();
    ended = close.run([&service] { service.dispose(); });
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  };
  for (auto until = std::chrono::steady_clock::now() + 5s; !made && std::chrono::steady_clock::now() < until;) {
    std::this_thread::sleep_for(10ms);
  }
  EXPECT_TRUE(made) << "making the client waited for the stopped server";
  std::this_thread::sleep_for(300ms);  // its look at the ports waits meanwhile
  bool ended = true;
  EXPECT_LT(timeToClose(*open, ended), 3s) << "closing the service with its ports open held its close past its patience";
  EXPECT_FALSE(ended) << "the service closed its ports on a stopped server";
  closed = true;
  EXPECT_LT(timeToClose(*late, ended), 3s) << "closing the service made while the server is stopped waited for it";

  server.resume();
  for (int k = 0; k < 30; ++k) {
    peerOut.send({0xA0, 0x03, 0x03});
    std::this_thread::sleep_for(10ms);
  }
  // What waited for the server ends now that it answers; the services' ends wait for their closes.
  making.join();
  closing.clear();
  open.reset();
  late.reset();
  EXPECT_EQ(receivedAfterClose.load(), 0) << "the input's handler was called after the close";
}

// A port still there whose connection to ours was taken away, and a port that went: once the next
// look at the ports has listed the first anew, a send to it, and a look at what it still holds,
// say that its connection went, not that no such destination exists; a send to the one that went
// says so.
TEST(JackMidi, ASendAfterTheConnectionWentSaysSoAndOneToAPortThatWentSaysItWent) {
  JackServer server(256);  // declared first: ended last, after every client
  std::string why;
  ASSERT_TRUE(server.waitUntilReady(why)) << why;
  PeerPort kept("Peer", "In", PeerPort::Direction::in);
  std::optional<PeerPort> going(std::in_place, "Other", "In", PeerPort::Direction::in);
  ASSERT_TRUE(kept.isActive() && going->isActive());
  RtMidiService service(RtMidiService::Backend::jack);
  const MidiService::Ref client = service.createClient(ZVMidiEngine::clientName, {});
  const MidiService::Ref out = service.createOutputPort(client, ZVMidiEngine::outputPortName);
  const auto find = [&](const std::string& name) -> MidiService::Ref {
    for (MidiService::Ref ref : service.destinations()) {
      if (service.displayName(ref).value_or("").starts_with(name)) return ref;
    }
    return 0;
  };
  const MidiService::Ref peer = find("Peer");
  const MidiService::Ref other = find("Other");
  ASSERT_NE(peer, 0u);
  ASSERT_NE(other, 0u);
  const Bytes note{0x90, 0x3C, 0x40};
  kept.events.clear();
  ASSERT_TRUE(knockUntilHeard([&] { service.send(out, peer, note); }, [&] { return !kept.events.items().empty(); }));
  service.send(out, other, note);

  // The musician takes our connection to the peer away.
  jack_client_t* hand = jack_client_open("Patchbay", JackNoStartServer, nullptr);
  ASSERT_NE(hand, nullptr);
  const char** ours = jack_port_get_all_connections(hand, jack_port_by_name(hand, "Peer:In"));
  for (const char** name = ours; name && *name; ++name) jack_disconnect(hand, *name, "Peer:In");
  if (ours) jack_free(ours);
  jack_client_close(hand);
  going.reset();
  const auto listed = [&](MidiService::Ref ref) {
    const auto all = service.destinations();
    return std::find(all.begin(), all.end(), ref) != all.end();
  };
  for (int k = 0; k < 500 && (listed(peer) || listed(other)); ++k) std::this_thread::sleep_for(10ms);
  ASSERT_FALSE(listed(peer)) << "the port without our connection is still listed as it was";
  ASSERT_FALSE(listed(other)) << "the port that went is still listed";
  ASSERT_NE(find("Peer"), 0u) << "the port without our connection is no longer listed at all";

  const auto failure = [](const std::function<void()>& call) {
    try {
      call();
    } catch (const MidiServiceError& error) {
      return std::string(error.what());
    }
    return std::string("(no failure)");
  };
  const std::string disconnected = "the JACK port is no longer connected to \"Peer:In\"";
  EXPECT_EQ(failure([&] { service.send(out, peer, note); }), disconnected);
  EXPECT_EQ(failure([&] { (void)service.backlog(out, peer); }), disconnected);
  EXPECT_EQ(failure([&] { service.send(out, other, note); }), "no such MIDI destination");
}

/// A monitor that keeps the frame of the server's clock at which each event came, as a MIDI
/// monitor prints it; every event of ours comes at the start of its cycle.
class FrameMonitor {
 public:
  struct Heard {
    jack_nframes_t frame = 0;
    Bytes bytes;
  };
  explicit FrameMonitor(const char* name) {
    client_ = jack_client_open(name, JackNoStartServer, nullptr);
    if (!client_) return;
    in_ = jack_port_register(client_, "In", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
    jack_set_process_callback(client_, &FrameMonitor::process, this);
    jack_set_xrun_callback(
        client_,
        [](void* self) {
          ++static_cast<FrameMonitor*>(self)->xruns;
          return 0;
        },
        this);
    period = jack_get_buffer_size(client_);
    active_ = in_ && jack_activate(client_) == 0;
  }
  ~FrameMonitor() {
    if (!client_) return;
    if (active_) jack_deactivate(client_);
    jack_client_close(client_);
  }
  FrameMonitor(const FrameMonitor&) = delete;
  FrameMonitor& operator=(const FrameMonitor&) = delete;

  bool isActive() const { return active_; }
  Inbox<Heard> heard;
  std::atomic<int> xruns{0};
  jack_nframes_t period = 0;

 private:
  static int process(jack_nframes_t frames, void* self) {
    auto* monitor = static_cast<FrameMonitor*>(self);
    void* buffer = jack_port_get_buffer(monitor->in_, frames);
    const jack_nframes_t start = jack_last_frame_time(monitor->client_);
    const jack_nframes_t count = jack_midi_get_event_count(buffer);
    for (jack_nframes_t k = 0; k < count; ++k) {
      jack_midi_event_t event;
      // A test's monitor may take a lock here: it is the only client of the test's own.
      if (jack_midi_event_get(&event, buffer, k) == 0)
        monitor->heard.add(Heard{start + event.time, Bytes(event.buffer, event.buffer + event.size)});
    }
    return 0;
  }

  jack_client_t* client_ = nullptr;
  jack_port_t* in_ = nullptr;
  bool active_ = false;
};

// A module's first send on a port made for it, a DW-8000's slots (a dump, 100 ms, its store into
// the slot, 100 ms), at 2048 frames a cycle: the port is opened by the send's first chunk, which
// keeps the sender's clock as long as the opening takes, while the pause after the dump runs. A
// pause that ran while the dump waited runs on for as long, so the store never comes in its dump's
// cycle, nor sooner after it than a cycle, as on a port long open. A try in which the server
// missed a cycle is not judged: it is made again, three times at most.
TEST(JackMidi, TheFirstSendOnANewPortKeepsThePauseBetweenADumpAndItsStore) {
  JackServer server(2048);  // declared first: ended last, after every client
  std::string why;
  ASSERT_TRUE(server.waitUntilReady(why)) << why;
  const std::shared_ptr<void> tooBusy = keepTheServerTooBusy(4, 60ms);  // longer than a cycle
  FrameMonitor monitor("Frames");
  ASSERT_TRUE(monitor.isActive());
  ASSERT_EQ(monitor.period, 2048u);
  const auto slot = [](int k, bool store) {
    Bytes bytes = store ? Bytes{0xF0, 0x42, 0x30, 0x03, 0x11, static_cast<std::uint8_t>(k), 0xF7} : Bytes{0xF0, 0x42, 0x30, 0x03, 0x40};
    if (!store) {
      while (bytes.size() < 56) bytes.push_back(static_cast<std::uint8_t>((bytes.size() * 5 + k) & 0x7F));
      bytes.push_back(0xF7);
    }
    return bytes;
  };
  std::string tries;
  bool judged = false;
  for (int attempt = 1; attempt <= 3 && !judged && !HasFailure(); ++attempt) {
    monitor.heard.clear();
    const int xrunsBefore = monitor.xruns.load();
    {
      // A service of its own each try: its port to the monitor is made by this send.
      ::setenv("ZORVANE_MIDI_API", "jack", 1);
      auto engine = ZVMidiEngine::makeDefault(Observable<std::vector<ZVMidiDestPref>>());
      Inbox<ZVMidiEngine::Output> outputs;
      auto following = engine->latest().subscribe([&](const ZVMidiEngine::Output& o) { outputs.add(o); });
      auto found = outputs.waitFor([](const auto& all) { return named(all.back().state.destinations, "Frames:In") != nullptr; }, 30s);
      const auto* endpoint = named(found.back().state.destinations, "Frames:In");
      ASSERT_NE(endpoint, nullptr);
      const std::int32_t destination = endpoint->id;
      auto runner = RxMidiCommunicator::create();
      PublishSubject<RxMidi::Command> commands;
      runner->observeCommands(commands.asObservable());
      Inbox<RxMidi::Status> ends;
      auto statuses = runner->status().subscribe([&](const RxMidi::Status& status) {
        if (status.isTerminal()) ends.add(status);
      });
      engine->handle(ZVMidiEngine::Action::connectToDest(destination, runner->midiOut(), "first-send"));
      auto connected = outputs.waitFor([](const auto& all) { return all.back().event.template as<Event::DestConnected>() != nullptr; });
      const auto* made = connected.back().event.as<Event::DestConnected>();
      ASSERT_NE(made, nullptr);
      runner->setSendChannel(connected.back().state.sendChannel(destination, "first-send"));
      std::vector<std::pair<MidiMessage, double>> pairs;
      std::vector<int> units;
      for (int k = 0; k < 2; ++k) {
        pairs.emplace_back(MidiMessage::sysex(slot(k, false)), 0.1);
        pairs.emplace_back(MidiMessage::sysex(slot(k, true)), 0.1);
        units.push_back(static_cast<int>(pairs.size()));
      }
      RxMidi::Command send = RxMidi::Command::sendMulti(pairs);
      send.units = std::make_shared<const std::vector<int>>(units);
      send.job = RxMidi::newSendJob();
      commands.onNext(send);
      const auto ended = ends.waitFor([](const auto& all) { return !all.empty(); }, 20s);
      ASSERT_FALSE(ended.empty()) << "the send did not end";
      monitor.heard.waitFor([](const auto& all) { return all.size() >= 4; }, 5s);
      statuses.dispose();
      made->disposable->dispose();
      runner.reset();
      following.dispose();
    }
    const int missed = monitor.xruns.load() - xrunsBefore;
    if (missed > 0) {
      tries += (tries.empty() ? "" : "; ") + std::to_string(missed) + " cycles missed";
      continue;
    }
    judged = true;
    // The pieces of each message joined, with the frame its last piece came at.
    std::vector<FrameMonitor::Heard> messages;
    bool open = false;
    for (const auto& piece : monitor.heard.items()) {
      if (!open) messages.push_back(FrameMonitor::Heard{piece.frame, {}});
      messages.back().frame = piece.frame;
      messages.back().bytes.insert(messages.back().bytes.end(), piece.bytes.begin(), piece.bytes.end());
      open = messages.back().bytes.back() != 0xF7;
    }
    ASSERT_EQ(messages.size(), 4u) << "not every message of the two slots came, once";
    for (int k = 0; k < 2; ++k) {
      SCOPED_TRACE("slot " + std::to_string(k + 1));
      EXPECT_EQ(messages[2 * k].bytes, slot(k, false));
      EXPECT_EQ(messages[2 * k + 1].bytes, slot(k, true));
      // Frames of the server's clock, which may wrap.
      const jack_nframes_t gap = messages[2 * k + 1].frame - messages[2 * k].frame;
      EXPECT_GE(gap, monitor.period) << "the store came " << gap << " frames after its dump's last piece, in its cycle";
    }
  }
  if (!judged && !HasFailure()) GTEST_SKIP() << "not judged: in three tries the server missed cycles (" << tries << ")";
}

}  // namespace JackMidiTests
