// How long a bank sent patch by patch takes on a real JACK server, against the time its bytes
// and pauses take at the port's pace: the Virus A's Bank A as it leaves the program (128 singles
// of 267 bytes, a pause of 10 ms after each, each single an object of its own), from a module's
// command runner through the MIDI engine to a monitor that counts the singles it takes whole.
//
//   midi-bank-benchmark [runs] [--frames N] [--server NAME] [--late] [--miss-every N [--nap MS] [--after]] [--pairs]
//
// Without --server it starts a JACK server of its own on the dummy driver (N frames a cycle,
// 256 by default), one at a time on the machine as the tests' servers are; with it, it joins the
// running server NAME, so that two builds can be timed one after the other on one server.
// --late keeps the monitor waiting past a cycle every 40 singles, once it has read the cycle's
// events, as a busy machine does: what the missed cycles cost, and that the bank still arrives
// whole. --miss-every N adds a client of its own that keeps the server waiting 30 ms (--nap MS:
// that long; longer than a cycle, or the server misses none) every N cycles, as another program
// on a desktop without realtime scheduling does (187 is about once a second at 256 frames, 23 at
// 2048), connected to nothing or, with --after, to the program's output beside the monitor; the
// server tells every client of each missed cycle, and nothing of ours is lost.
// --pairs sends the DW-8000's bank instead, 64 slots of a dump and a store, and prints the least
// time at the monitor from a dump to the store after it and how many stores came in their dump's
// cycle. Each run prints how often the send went back to what a missed cycle left in doubt.

#include <jack/jack.h>
#include <jack/midiport.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "../tests/ZVCore/Helpers/JackTestServer.h"
#include "ToolMain.h"
#include "ZVCore/Kernel/Subject.h"
#include "ZVCore/Midi/MissedCycles.h"
#include "ZVCore/Midi/RxMidiCommunicator.h"
#include "ZVCore/Midi/ZVMidiEngine.h"

// Names of this file stay its own where the tools are compiled together.
namespace MidiBankBenchmark {

using namespace zv;
using namespace std::chrono_literals;

/// The bank sent: the Virus A's, or with --pairs the DW-8000's as it leaves the program (64
/// slots, each a dump of 57 bytes and a store of 7 into its slot, each message followed by 100 ms,
/// each slot an object of its own whose dump and store go again together).
struct Shape {
  int objects = 128;
  std::vector<std::size_t> sizes{267};
  double pause = 0.010;
  const char* what = "singles";

  std::size_t objectBytes() const {
    std::size_t n = 0;
    for (const std::size_t size : sizes) n += size;
    return n;
  }
  double pauses() const { return objects * pause * static_cast<double>(sizes.size()); }
};
Shape shape;

/// The instrument's end: a JACK client whose port takes the bank, counting each single that
/// arrives whole (267 bytes from F0 to F7, in whatever events); it can be kept late.
struct Monitor {
  jack_client_t* client = nullptr;
  jack_port_t* in = nullptr;
  std::atomic<int> events{0};
  std::atomic<int> whole{0};
  std::atomic<bool> late{false};
  std::atomic<int> xruns{0};
  /// When the server told each missed cycle, microseconds of its clock.
  std::mutex wordsMutex;
  std::vector<jack_time_t> words;
  jack_nframes_t rate = 48000;
  /// Of the DW-8000's bank: the frames from a dump's last byte to the first of the store after it,
  /// where the store came right after its own slot's dump, whole (the least, and how many came in
  /// their dump's cycle), and the stores that came after another slot's dump or a broken one.
  std::atomic<jack_nframes_t> leastGap{UINT32_MAX};
  std::atomic<int> sharedCycle{0};
  std::atomic<int> foreignStores{0};
  // The process thread's own.
  std::size_t inMessage = 0;
  bool open = false;
  jack_nframes_t messageStart = 0;
  int messageSlot = -1;
  struct Dump {
    bool whole = false;
    int slot = -1;
    jack_nframes_t end = 0;
  };
  std::optional<Dump> lastDump;

  explicit Monitor(const std::string& name) {
    client = jack_client_open(name.c_str(), JackNoStartServer, nullptr);
    if (!client) return;
    in = jack_port_register(client, "In", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
    rate = jack_get_sample_rate(client);
    jack_set_process_callback(client, &Monitor::process, this);
    jack_set_xrun_callback(
        client,
        [](void* self) {
          auto* m = static_cast<Monitor*>(self);
          ++m->xruns;
          std::lock_guard lock(m->wordsMutex);
          m->words.push_back(jack_get_time());
          return 0;
        },
        this);
    if (jack_activate(client) != 0) {
      jack_client_close(client);
      client = nullptr;
    }
  }
  /// The stalls the server told of from `from` to `to`, told apart as a port of the program tells
  /// them: its words less than two cycles (and 20 ms) apart are one, and a server that misses
  /// cycle after cycle makes one every half second.
  int stalls(jack_time_t from, jack_time_t to) {
    const jack_time_t period = static_cast<jack_time_t>(jack_get_buffer_size(client)) * 1'000'000 / rate;
    std::vector<jack_time_t> told;
    {
      std::lock_guard lock(wordsMutex);
      std::copy_if(words.begin(), words.end(), std::back_inserter(told), [&](jack_time_t at) { return at >= from && at <= to; });
    }
    return CycleHold::stallsOf(told, period);
  }
  ~Monitor() {
    if (!client) return;
    jack_deactivate(client);
    jack_client_close(client);
  }

  /// A message of the bank ended at `frame`, `size` bytes long.
  void ended(std::size_t size, jack_nframes_t frame, jack_nframes_t cycle) {
    if (shape.sizes.size() != 2) return;
    if (size == shape.sizes.front()) {
      lastDump = Dump{true, messageSlot, frame};
    } else if (size == shape.sizes.back()) {
      if (!lastDump || !lastDump->whole || lastDump->slot != messageSlot) {
        ++foreignStores;
        return;
      }
      const jack_nframes_t gap = messageStart - lastDump->end;
      if (messageStart / cycle == lastDump->end / cycle) ++sharedCycle;
      if (gap < leastGap.load()) leastGap = gap;
    }
  }

  static int process(jack_nframes_t frames, void* self) {
    auto* m = static_cast<Monitor*>(self);
    void* buffer = jack_port_get_buffer(m->in, frames);
    const jack_nframes_t count = jack_midi_get_event_count(buffer);
    const jack_nframes_t cycleStart = jack_last_frame_time(m->client);
    for (jack_nframes_t k = 0; k < count; ++k) {
      jack_midi_event_t event;
      if (jack_midi_event_get(&event, buffer, k) != 0) continue;
      ++m->events;
      const jack_nframes_t frame = cycleStart + event.time;
      for (std::size_t b = 0; b < event.size; ++b) {
        const auto byte = event.buffer[b];
        if (byte == 0xF0) {
          // A message cut off by the next one leaves the instrument's edit buffer unknown.
          if (m->open && m->lastDump) m->lastDump->whole = false;
          m->open = true;
          m->inMessage = 1;
          m->messageStart = frame;
          m->messageSlot = -1;
        } else if (m->open) {
          ++m->inMessage;
          if (m->inMessage == 6) m->messageSlot = byte;
          if (byte == 0xF7) {
            if (m->inMessage == shape.sizes.back()) ++m->whole;
            m->ended(m->inMessage, frame, frames);
            m->open = false;
          }
        }
      }
    }
    if (m->late.exchange(false)) std::this_thread::sleep_for(std::chrono::microseconds(3LL * frames * 1'000'000 / m->rate));
    return 0;
  }
};

/// Another program's client that keeps the server waiting now and then.
struct LateClient {
  jack_client_t* client = nullptr;
  jack_port_t* in = nullptr;
  int every = 0;
  std::chrono::milliseconds nap;
  std::atomic<long> cycles{0};
  std::atomic<int> naps{0};

  LateClient(const std::string& name, int every, std::chrono::milliseconds nap) : every(every), nap(nap) {
    client = jack_client_open(name.c_str(), JackNoStartServer, nullptr);
    if (!client) return;
    in = jack_port_register(client, "in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
    jack_set_process_callback(
        client,
        [](jack_nframes_t, void* self) {
          auto* late = static_cast<LateClient*>(self);
          if (++late->cycles % late->every == 0) {
            std::this_thread::sleep_for(late->nap);
            ++late->naps;
          }
          return 0;
        },
        this);
    if (jack_activate(client) != 0) {
      jack_client_close(client);
      client = nullptr;
    }
  }
  ~LateClient() {
    if (!client) return;
    jack_deactivate(client);
    jack_client_close(client);
  }
};

const ZVMidiEngine::Endpoint* named(const std::vector<ZVMidiEngine::Endpoint>& endpoints, const std::string& name) {
  for (const auto& e : endpoints) {
    if (e.name == name) return &e;
  }
  return nullptr;
}

struct Result {
  double seconds = 0;
  int whole = 0;
  bool failed = false;
  std::string reason;
  int xruns = 0;
  int stalls = 0;
  int naps = 0;
  std::uint64_t goBacks = 0;
  jack_nframes_t leastGap = UINT32_MAX;
  jack_nframes_t cycle = 256, rate = 48000;
  int sharedCycle = 0;
  int foreignStores = 0;
};

std::optional<Result> runOnce(bool late, int missEvery, std::chrono::milliseconds nap, bool after) {
  const std::string monitorName = "BankMonitor-" + std::to_string(::getpid());
  Monitor monitor(monitorName);
  if (!monitor.client) {
    std::printf("the monitor could not join the JACK server\n");
    return std::nullopt;
  }
  ::setenv("ZORVANE_MIDI_API", "jack", 1);
  std::shared_ptr<ZVMidiEngine> engine = ZVMidiEngine::makeDefault(Observable<std::vector<ZVMidiDestPref>>());
  JackTestHelpers::Inbox<ZVMidiEngine::Output> outputs;
  auto following = engine->latest().subscribe([&](const ZVMidiEngine::Output& o) { outputs.add(o); });
  const std::string port = monitorName + ":In";
  auto found = outputs.waitFor([&](const auto& all) { return named(all.back().state.destinations, port) != nullptr; }, 30s);
  const auto* endpoint = named(found.back().state.destinations, port);
  if (!endpoint) {
    std::printf("the monitor's port was not found\n");
    return std::nullopt;
  }
  const std::int32_t destination = endpoint->id;

  auto runner = RxMidiCommunicator::create();
  PublishSubject<RxMidi::Command> commands;
  runner->observeCommands(commands.asObservable());
  JackTestHelpers::Inbox<RxMidi::Status> ends;
  auto statuses = runner->status().subscribe([&](const RxMidi::Status& s) {
    if (s.isTerminal()) ends.add(s);
  });
  engine->handle(ZVMidiEngine::Action::connectToDest(destination, runner->midiOut(), "bank-benchmark"));
  auto connected = outputs.waitFor(
      [](const auto& all) { return all.back().event.template as<ZVMidiEngine::Event::DestConnected>() != nullptr; });
  const auto* made = connected.back().event.as<ZVMidiEngine::Event::DestConnected>();
  if (!made) return std::nullopt;
  std::shared_ptr<Disposable> connection = made->disposable;
  runner->setSendChannel(connected.back().state.sendChannel(destination, "bank-benchmark"));
  // A new connection carries data from a cycle of the server on.
  if (!JackTestHelpers::knockUntilHeard([&] { commands.onNext(RxMidi::Command::sendMsg(MidiMessage::polyAftertouch(0, 1, 1))); },
                                        [&] { return monitor.events.load() > 0; })) {
    std::printf("nothing reached the monitor\n");
    return std::nullopt;
  }
  std::optional<LateClient> lateClient;
  if (missEvery > 0) {
    lateClient.emplace("LateClient-" + std::to_string(::getpid()), missEvery, nap);
    if (!lateClient->client) {
      std::printf("the late client could not join the JACK server\n");
      return std::nullopt;
    }
    if (after) {
      // The program's port is the one connected to the monitor's.
      const char** ours = jack_port_get_all_connections(monitor.client, monitor.in);
      const bool joined = ours && *ours && jack_connect(lateClient->client, ours[0], jack_port_name(lateClient->in)) == 0;
      if (ours) jack_free(ours);
      if (!joined) {
        std::printf("the late client could not be connected after the program's output\n");
        return std::nullopt;
      }
    }
  }
  std::this_thread::sleep_for(300ms);
  ends.clear();

  std::vector<std::pair<MidiMessage, double>> bank;
  std::vector<int> units;
  for (int k = 0; k < shape.objects; ++k) {
    for (const std::size_t size : shape.sizes) {
      Bytes message{0xF0, 0x00, 0x20, 0x33, static_cast<std::uint8_t>(size & 0x7F), static_cast<std::uint8_t>(k)};
      while (message.size() + 1 < size) message.push_back(static_cast<std::uint8_t>((message.size() * 7 + k) & 0x7F));
      message.push_back(0xF7);
      bank.emplace_back(MidiMessage::sysex(message), shape.pause);
    }
    units.push_back(static_cast<int>(bank.size()));
  }
  RxMidi::Command send = RxMidi::Command::sendMulti(bank);
  send.units = std::make_shared<const std::vector<int>>(units);
  send.job = RxMidi::newSendJob();
  const int wholeBefore = monitor.whole.load();
  const int xrunsBefore = monitor.xruns.load();
  const jack_time_t wordsFrom = jack_get_time();
  const int napsBefore = lateClient ? lateClient->naps.load() : 0;
  const std::uint64_t goBacksBefore = runner->goBacks();
  const auto start = std::chrono::steady_clock::now();
  commands.onNext(send);
  std::jthread lateness;
  if (late) {
    lateness = std::jthread([&](std::stop_token stop) {
      for (int at = 40; at < shape.objects && !stop.stop_requested(); at += 40) {
        while (monitor.whole.load() - wholeBefore < at && !stop.stop_requested()) std::this_thread::sleep_for(1ms);
        std::this_thread::sleep_for(30ms);  // in the middle of the next single
        monitor.late = true;
      }
    });
  }
  // The bank's own end: a knock may still end after it was heard.
  const auto ofTheBank = [job = send.job](const std::vector<RxMidi::Status>& e) {
    return std::find_if(e.begin(), e.end(), [job](const RxMidi::Status& s) { return s.job() == job; });
  };
  const auto all = ends.waitFor([&](const auto& e) { return ofTheBank(e) != e.end(); }, 120s);
  std::vector<RxMidi::Status> ended;
  if (ofTheBank(all) != all.end()) ended.push_back(*ofTheBank(all));
  for (const auto& s : all) {
    if (s.job() != send.job) {
      if (const auto* failed = std::get_if<RxMidi::Status::Failed>(&s.kind)) std::printf("  a knock failed: %s\n", failed->reason.c_str());
    }
  }
  const auto end = std::chrono::steady_clock::now();
  const jack_time_t wordsTo = jack_get_time();
  if (lateness.joinable()) {
    lateness.request_stop();
    lateness.join();
  }
  std::this_thread::sleep_for(200ms);  // what is still on its way to the monitor
  Result result;
  result.seconds = std::chrono::duration<double>(end - start).count();
  result.whole = monitor.whole.load() - wholeBefore;
  result.failed = ended.empty() || !std::holds_alternative<RxMidi::Status::Nufinished>(ended.front().kind);
  if (const auto* failed = ended.empty() ? nullptr : std::get_if<RxMidi::Status::Failed>(&ended.front().kind))
    result.reason = failed->reason;
  result.xruns = monitor.xruns.load() - xrunsBefore;
  result.stalls = monitor.stalls(wordsFrom, wordsTo);
  result.naps = lateClient ? lateClient->naps.load() - napsBefore : 0;
  result.goBacks = runner->goBacks() - goBacksBefore;
  result.leastGap = monitor.leastGap.load();
  result.cycle = jack_get_buffer_size(monitor.client);
  result.rate = monitor.rate;
  result.sharedCycle = monitor.sharedCycle.load();
  result.foreignStores = monitor.foreignStores.load();
  lateClient.reset();
  connection->dispose();
  statuses.dispose();
  runner.reset();
  following.dispose();
  engine.reset();
  return result;
}

}  // namespace MidiBankBenchmark

int ZV_TOOL_MAIN(int argc, char** argv) {
  using namespace MidiBankBenchmark;
  int runs = 1, frames = 256, missEvery = 0, nap = 30;
  bool late = false, after = false;
  std::string server;
  for (int k = 1; k < argc; ++k) {
    const std::string arg = argv[k];
    if (arg == "--frames" && k + 1 < argc) {
      frames = std::max(16, std::atoi(argv[++k]));
    } else if (arg == "--server" && k + 1 < argc) {
      server = argv[++k];
    } else if (arg == "--late") {
      late = true;
    } else if (arg == "--miss-every" && k + 1 < argc) {
      missEvery = std::max(1, std::atoi(argv[++k]));
    } else if (arg == "--nap" && k + 1 < argc) {
      nap = std::max(1, std::atoi(argv[++k]));
    } else if (arg == "--after") {
      after = true;
    } else if (arg == "--pairs") {
      shape = Shape{64, {57, 7}, 0.100, "slots of a dump and a store"};
    } else {
      runs = std::max(1, std::atoi(argv[k]));
    }
  }
  std::optional<JackTestHelpers::JackServer> own;
  if (server.empty()) {
    own.emplace(frames);
    std::string why;
    if (!own->waitUntilReady(why)) {
      std::printf("%s\n", why.c_str());
      return 1;
    }
  } else {
    ::setenv("JACK_DEFAULT_SERVER", server.c_str(), 1);
  }
  const double bytesTime = static_cast<double>(shape.objects) * static_cast<double>(shape.objectBytes()) /
                           RxMidiCommunicator::midiBytesPerSecond;
  const double limit = bytesTime + shape.pauses() + shape.objects * 0.010;
  std::printf(
      "%d %s of %zu bytes, a pause of %.0f ms after each message, at %.0f bytes/s: the bytes take %.3f s, with the pauses %.3f s; "
      "limit %.3f s (10 ms an object more)\n",
      shape.objects, shape.what, shape.objectBytes(), shape.pause * 1000, RxMidiCommunicator::midiBytesPerSecond, bytesTime,
      bytesTime + shape.pauses(), limit);
  bool within = true;
  for (int run = 0; run < runs; ++run) {
    const auto result = runOnce(late, missEvery, std::chrono::milliseconds(nap), after);
    if (!result) return 1;
    const double perObject = (result->seconds - bytesTime) / shape.objects * 1000;
    std::printf(
        "run %d: %.3f s (%.2f ms an object beyond the bytes' time), %d of %d whole at the monitor, %s, %llu go-backs, %d missed cycles "
        "told in %d stalls",
        run + 1, result->seconds, perObject, result->whole, shape.objects, result->failed ? "FAILED" : "complete",
        static_cast<unsigned long long>(result->goBacks), result->xruns, result->stalls);
    if (missEvery > 0) std::printf(" (the late client kept the server waiting %d times)", result->naps);
    std::printf("\n");
    if (!result->reason.empty()) std::printf("  %s\n", result->reason.c_str());
    if (shape.sizes.size() == 2 && result->leastGap != UINT32_MAX)
      std::printf("  stores: %d in their dump's cycle, %d after another slot's dump or a broken one; the least gap %.1f ms (%.2f cycles)\n",
                  result->sharedCycle, result->foreignStores, result->leastGap * 1000.0 / result->rate,
                  static_cast<double>(result->leastGap) / result->cycle);
    // Cycles the server misses cost what goes again: only that the bank got through counts then.
    within = within && !result->failed && (missEvery > 0 || result->seconds <= limit) && result->whole >= shape.objects;
  }
  std::printf("%s\n", within ? "within the limit" : "NOT within the limit");
  return within ? 0 : 1;
}
