#include "ZVCore/Midi/RtMidiService.h"

#include <jack/jack.h>
#include <jack/midiport.h>
#include <jack/ringbuffer.h>
#include <pthread.h>
#include <rtmidi/RtMidi.h>
#include <semaphore.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <shared_mutex>
#include <thread>
#include <utility>

#include "ZVAPI/Vocabulary/Console.h"
#include "ZVCore/Kernel/BoundedClose.h"
#include "ZVCore/Midi/MissedCycles.h"

namespace zv {
namespace {

/// What RtMidi reports through an object's error callback. Once a callback is set, RtMidi
/// reports there instead of throwing or writing to standard error, so each call is followed
/// by a look at what it left here.
class ErrorLog {
 public:
  static void callback(RtMidiError::Type type, const std::string& text, void* log) {
    static_cast<ErrorLog*>(log)->add(type, text);
  }

  void clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
  }

  /// Throws the first failure logged since the last clear; warnings count when asked to, or
  /// when they are not `benign`.
  void check(bool warningsFail, std::string_view benign = {}) {
    std::lock_guard lock(mutex_);
    for (const auto& [type, text] : entries_) {
      const bool warning = type == RtMidiError::WARNING || type == RtMidiError::DEBUG_WARNING;
      if (warning && !warningsFail && (benign.empty() || text.find(benign) != std::string::npos)) continue;
      throw MidiServiceError(text);
    }
  }

 private:
  void add(RtMidiError::Type type, const std::string& text) {
    std::lock_guard lock(mutex_);
    entries_.emplace_back(type, text);
  }
  std::mutex mutex_;
  std::vector<std::pair<RtMidiError::Type, std::string>> entries_;
};

/// Runs an RtMidi call, turning whatever it throws or logs into MidiServiceError.
template <class F>
auto checked(ErrorLog& log, bool warningsFail, F&& call, std::string_view benign = {}) {
  log.clear();
  try {
    if constexpr (std::is_void_v<decltype(call())>) {
      call();
      log.check(warningsFail, benign);
    } else {
      auto result = call();
      log.check(warningsFail, benign);
      return result;
    }
  } catch (const MidiServiceError&) {
    throw;
  } catch (const std::exception& e) {
    throw MidiServiceError(e.what());
  }
}

/// Makes an RtMidi object, reporting to `log` from then on.
template <class T>
std::unique_ptr<T> makeRtMidi(RtMidi::Api api, const std::string& clientName, ErrorLog& log) {
  std::unique_ptr<T> object;
  try {
    object = std::make_unique<T>(api, clientName);
  } catch (const std::exception& e) {
    throw MidiServiceError(e.what());
  }
  object->setErrorCallback(&ErrorLog::callback, &log);
  return object;
}

template <class T>
std::vector<std::string> portNames(T& object, ErrorLog& log) {
  return checked(log, true, [&] {
    std::vector<std::string> names;
    const unsigned count = object.getPortCount();
    for (unsigned i = 0; i < count; ++i) names.push_back(object.getPortName(i));
    return names;
  });
}

/// Opens `object`'s port to the port named `fullName`, found in its own list, so that a list
/// that changed since the last scan cannot make it open another one.
template <class T>
void openPortTo(T& object, ErrorLog& log, const std::string& fullName, const std::string& portName) {
  const auto names = portNames(object, log);
  for (unsigned i = 0; i < names.size(); ++i) {
    if (names[i] == fullName) {
      checked(log, true, [&] { object.openPort(i, portName); });
      return;
    }
  }
  throw MidiServiceError("\"" + fullName + "\" is gone");
}

/// The full names of the JACK server's MIDI ports that send (sources) or receive
/// (destinations).
std::vector<std::string> jackPortNames(jack_client_t* client, MidiService::EndpointKind kind) {
  const char** ports = jack_get_ports(client, nullptr, JACK_DEFAULT_MIDI_TYPE,
                                      kind == MidiService::EndpointKind::source ? JackPortIsOutput : JackPortIsInput);
  std::vector<std::string> names;
  for (const char** name = ports; name && *name; ++name) names.emplace_back(*name);
  if (ports) jack_free(ports);
  return names;
}

/// Told by JACK, on a thread of its own, that the server has ended the client: the server has
/// stopped. Every client of ours then marks the same flag.
void markServerGone(jack_status_t, const char*, void* gone) { static_cast<std::atomic<bool>*>(gone)->store(true); }

/// Whether this thread's JACK errors are expected and not worth printing: a look for a server
/// that is not there fails every time until it is back.
thread_local bool quietJack = false;

void printJackError(const char* message) {
  if (!quietJack) std::fprintf(stderr, "%s\n", message);
}

/// One MIDI port of ours on a JACK client of its own, connected to one port of another client:
/// an input that hands each event's bytes to `read`, or an output that sends events.
///
/// RtMidi's JACK ports are not used: closing one unregisters its port while its client is
/// active, and JACK's client library takes the port out of the client's list of ports on the
/// closing thread while its notification thread may be walking that list to answer the server's
/// latency question, which the server asks of every client whenever the graph changes anywhere
/// (a peer restarting, a port connected elsewhere). The walk then follows a freed node and the
/// process crashes. This port's client is deactivated, then closed with its port, which is
/// never unregistered on its own.
///
/// JACK's process thread only copies events between the port and a lock-free queue (it is
/// cancelled wherever it is when the client closes): an input's events are handed on by a
/// thread of the port's own, an output's are queued by `send`.
///
/// What an output's cycle handed to the server has not surely arrived: a client the machine
/// keeps waiting past the end of a cycle (the peer, or this one) makes the server go on without
/// it, and the events of that cycle are lost without a word to their sender. All the server
/// tells is that a cycle went wrong (an xrun), to every client, a little after the cycle. So the
/// bytes of a cycle count as arrived once the server has moved past it and its word of an xrun
/// would have come; one that comes while they wait means they may be lost. After such a word the
/// port hands nothing on until the cycles the stall may still take down are past: what goes
/// again for it, and whatever comes meanwhile, is not put in doubt by the same stall again.
class JackMidiPort {
 public:
  enum class Direction { input, output };
  using Reader = std::function<void(Bytes)>;

  /// Opens the client and the port and connects it with `peer` (a port's full name). `gone` is
  /// set when the server shuts the client down.
  JackMidiPort(const std::string& clientName, const std::string& portName, Direction direction, const std::string& peer,
               std::atomic<bool>& gone, Reader read = {})
      : direction_(direction), read_(std::move(read)), gone_(gone), peer_(peer), queue_(jack_ringbuffer_create(queueSize)) {
    if (!queue_) throw MidiServiceError("no memory for a JACK MIDI port");
    ::sem_init(&arrived_, 0, 0);
    client_ = jack_client_open(clientName.c_str(), JackNoStartServer, nullptr);
    if (!client_) {
      release();
      throw MidiServiceError("no JACK server is running");
    }
    port_ = jack_port_register(client_, portName.c_str(), JACK_DEFAULT_MIDI_TYPE,
                               direction == Direction::input ? JackPortIsInput : JackPortIsOutput, 0);
    jack_on_info_shutdown(client_, &markServerGone, &gone_);
    if (direction == Direction::output) {
      taken_ = jack_ringbuffer_create(1 << 14);
      xruns_ = jack_ringbuffer_create(1 << 10);
      if (!taken_ || !xruns_ || jack_set_xrun_callback(client_, &JackMidiPort::xrun, this) != 0) {
        release();
        throw MidiServiceError("the JACK server refused a MIDI port");
      }
    }
    if (!port_ || jack_set_process_callback(client_, &JackMidiPort::process, this) != 0 || jack_activate(client_) != 0) {
      release();
      throw MidiServiceError("the JACK server refused a MIDI port");
    }
    name_ = jack_port_name(port_);
    if (direction == Direction::input) reader_ = std::thread([this] { deliver(); });
    const int connected = direction == Direction::input ? jack_connect(client_, peer.c_str(), name_.c_str())
                                                        : jack_connect(client_, name_.c_str(), peer.c_str());
    if (connected != 0 && connected != EEXIST) {
      release();
      throw MidiServiceError("\"" + peer + "\" is gone");
    }
  }

  ~JackMidiPort() { release(); }
  JackMidiPort(const JackMidiPort&) = delete;
  JackMidiPort& operator=(const JackMidiPort&) = delete;

  /// Queues one event for the next cycle, waiting a while for room when the queue is full.
  /// Refused once the server has gone, or while the port is connected to nothing (the peer's
  /// client ended, or the musician took the connection away): nothing would take the event.
  /// Calls to `send` and `queued` come one at a time.
  void send(const Bytes& event) {
    const auto size = static_cast<std::uint32_t>(event.size());
    if (sizeof size + size > queueSize - 1) throw MidiServiceError("a MIDI event too long for JACK");
    if (gone_.load() || !client_) throw MidiServiceError("the JACK server has gone");
    settle();
    // The server takes a new connection into its graph at its next cycle: a port made a moment
    // ago may not show it yet. One that has shown it and no longer does was disconnected.
    if (books_.cutOff()) throw closeBooks(notConnected());
    if (jack_port_connected(port_) > 0) {
      seenConnected_ = true;
    } else if (seenConnected_) {
      throw closeBooks(notConnected());
    }
    for (int k = 0; jack_ringbuffer_write_space(queue_) < sizeof size + size; ++k) {
      if (gone_.load() || !client_) throw MidiServiceError("the JACK server has gone");
      if (k == 2000) throw MidiServiceError("the JACK server takes no more MIDI");
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    jack_ringbuffer_write(queue_, reinterpret_cast<const char*>(&size), sizeof size);
    jack_ringbuffer_write(queue_, reinterpret_cast<const char*>(event.data()), size);
    books_.wrote(size);
  }

  /// Of the bytes sent, the latest ones not yet known to have arrived, and those before them
  /// that a cycle gone wrong leaves in doubt. Throws once for what did not arrive: bytes
  /// dropped because the connection had gone, the server gone with bytes; from then on nothing
  /// sent before leaves, and none of it counts any more.
  MidiService::Backlog backlog() {
    settle();
    if (books_.cutOff()) throw closeBooks(notConnected());
    const CycleBooks::Told told = books_.tell();
    const std::chrono::microseconds held(hold_.heldTime());
    if (told.doubted > 0) return {0, static_cast<std::size_t>(told.doubted), held};
    if (told.waiting > 0 && gone_.load()) throw closeBooks(MidiServiceError("the JACK server has gone"));
    return {static_cast<std::size_t>(told.waiting), 0, held};
  }

  /// Whether what is sent now would wait for a stall of the server, and then leave at once.
  bool holding() const { return hold_.holdsSender(jack_get_time()); }

  /// Closes the client, and the port with it, as soon as the server has gone: JACK's library
  /// frees the clients still open when one is opened again on the server that came back, so
  /// none may be left open then. What is left to release is the port's own.
  void closeClient() {
    if (!client_) return;
    // Deactivating first ends the process callbacks and the client's answers to notifications;
    // closing then takes the port with the client.
    jack_deactivate(client_);
    jack_client_close(client_);
    client_ = nullptr;
  }

 private:
  static constexpr std::size_t queueSize = 1 << 18;

  using Taken = CycleBooks::Taken;

  void release() {
    closeClient();
    if (reader_.joinable()) {
      stopping_ = true;
      ::sem_post(&arrived_);
      reader_.join();
    }
    if (queue_) {
      jack_ringbuffer_free(queue_);
      queue_ = nullptr;
      ::sem_destroy(&arrived_);
    }
    for (jack_ringbuffer_t** ring : {&taken_, &xruns_}) {
      if (*ring) jack_ringbuffer_free(*ring);
      *ring = nullptr;
    }
  }

  /// Told by JACK, on the client's notification thread, that a cycle went wrong.
  static int xrun(void* self) {
    auto* port = static_cast<JackMidiPort*>(self);
    const jack_time_t now = jack_get_time();
    port->hold_.word(now, port->lastPeriod_.load());
    if (jack_ringbuffer_write_space(port->xruns_) >= sizeof now) {
      jack_ringbuffer_write(port->xruns_, reinterpret_cast<const char*>(&now), sizeof now);
    } else {
      port->xrunsOverflowed_ = true;
    }
    return 0;
  }

  /// Takes in what the process thread booked and what the server said, and counts as arrived
  /// the oldest bytes whose cycle is past and went right.
  void settle() {
    const jack_time_t now = jack_get_time();
    for (jack_time_t at = 0; jack_ringbuffer_read(xruns_, reinterpret_cast<char*>(&at), sizeof at) == sizeof at;) books_.word(at);
    for (Taken taken; jack_ringbuffer_read(taken_, reinterpret_cast<char*>(&taken), sizeof taken) == sizeof taken;) books_.took(taken);
    if (xrunsOverflowed_.exchange(false)) books_.wordLost();
    books_.settle(now, lastCycleStart_.load(), lastCycleRanAt_.load());
  }

  /// Everything sent so far has been told as not sent: none of it counts any more, and what of
  /// it is still queued is dropped, so that the rest of a message cut off never follows. The
  /// server's words so far were of it.
  MidiServiceError closeBooks(MidiServiceError error) {
    discardTo_.store(books_.close());
    return error;
  }

  static int process(jack_nframes_t frames, void* self) {
    auto* port = static_cast<JackMidiPort*>(self);
    void* buffer = jack_port_get_buffer(port->port_, frames);
    if (!buffer) return 0;
    jack_ringbuffer_t* queue = port->queue_;
    std::uint32_t size = 0;
    if (port->direction_ == Direction::input) {
      const jack_nframes_t count = jack_midi_get_event_count(buffer);
      for (jack_nframes_t k = 0; k < count; ++k) {
        jack_midi_event_t event;
        if (jack_midi_event_get(&event, buffer, k) != 0 || event.size == 0) continue;
        size = static_cast<std::uint32_t>(event.size);
        if (jack_ringbuffer_write_space(queue) < sizeof size + size) {
          port->lost_.fetch_add(1, std::memory_order_relaxed);
          continue;
        }
        jack_ringbuffer_write(queue, reinterpret_cast<const char*>(&size), sizeof size);
        jack_ringbuffer_write(queue, reinterpret_cast<const char*>(event.buffer), size);
      }
      // Only a reader gone to sleep is woken: once in a while, at the first event after a quiet
      // spell, never cycle after cycle.
      if (count > 0 && port->asleep_.exchange(false)) ::sem_post(&port->arrived_);
      return 0;
    }
    jack_midi_clear_buffer(buffer);
    jack_nframes_t frame = 0;
    jack_time_t cycleStart = 0, nextStart = 0;
    float period = 0;
    if (jack_get_cycle_times(port->client_, &frame, &cycleStart, &nextStart, &period) != 0) cycleStart = jack_get_time();
    port->lastCycleRanAt_.store(jack_get_time());
    port->lastCycleStart_.store(cycleStart);
    port->lastPeriod_.store(static_cast<jack_time_t>(period));
    // The connection this cycle's graph holds: what leaves the port in a cycle without one
    // reaches nobody. A new port waits for its first; one whose connection went drops what
    // waits, which must not reach the peer in part once it is connected again.
    const bool connected = jack_port_connected(port->port_) > 0;
    if (connected) port->connectedOnce_ = true;
    if (!connected && !port->connectedOnce_) return 0;
    // What goes again for a stall waits until the stall can no longer take it down.
    if (port->hold_.holds(cycleStart, static_cast<jack_time_t>(period), jack_ringbuffer_read_space(queue) > 0)) return 0;
    // Nothing leaves that could not be booked.
    if (jack_ringbuffer_write_space(port->taken_) < sizeof(Taken)) return 0;
    const std::uint64_t discardTo = port->discardTo_.load();
    bool took = false;
    while (jack_ringbuffer_peek(queue, reinterpret_cast<char*>(&size), sizeof size) == sizeof size &&
           jack_ringbuffer_read_space(queue) >= sizeof size + size) {
      if (port->takenBytes_ < discardTo || !connected) {
        jack_ringbuffer_read_advance(queue, sizeof size + size);
        took = took || port->takenBytes_ >= discardTo;
        port->takenBytes_ += size;
        continue;
      }
      // What does not fit in this cycle's buffer leaves in the next.
      jack_midi_data_t* data = jack_midi_event_reserve(buffer, 0, size);
      if (!data) break;
      jack_ringbuffer_read_advance(queue, sizeof size);
      jack_ringbuffer_read(queue, reinterpret_cast<char*>(data), size);
      port->takenBytes_ += size;
      took = true;
    }
    if (took) {
      const Taken taken{connected, port->takenBytes_, cycleStart, static_cast<jack_time_t>(period)};
      jack_ringbuffer_write(port->taken_, reinterpret_cast<const char*>(&taken), sizeof taken);
    }
    return 0;
  }

  MidiServiceError notConnected() const { return MidiServiceError("the JACK port is no longer connected to \"" + peer_ + "\""); }

  // The input's own thread: each event, in order, as it came. While events come it looks for
  // them on its own rather than being woken by the process thread: a wake-up there hands the
  // processor to this thread on a machine without realtime scheduling, and the cycle waits
  // while the events are handed on, until the server goes on without it (on two busy cores at
  // 128 frames a cycle, a wake-up every cycle of a dump made the server miss some 14 cycles a
  // second, against well under one looking every 2 ms). Once nothing has come for a while it
  // sleeps until the process thread finds an event: an idle port costs nothing, and a note after
  // a silence is handed on at once.
  void deliver() {
    // Named for whoever looks at the program's threads.
    ::pthread_setname_np(::pthread_self(), RtMidiService::jackInputThreadName);
    std::uint64_t reported = 0;
    auto lastEvent = std::chrono::steady_clock::now();
    while (!stopping_) {
      bool more = false;
      std::uint32_t size = 0;
      while (jack_ringbuffer_peek(queue_, reinterpret_cast<char*>(&size), sizeof size) == sizeof size &&
             jack_ringbuffer_read_space(queue_) >= sizeof size + size) {
        jack_ringbuffer_read_advance(queue_, sizeof size);
        Bytes bytes(size);
        jack_ringbuffer_read(queue_, reinterpret_cast<char*>(bytes.data()), size);
        // Active sensing, the byte many instruments send every 300 ms all the time, says nothing
        // of what comes next: it keeps the reader looking no longer.
        more = more || size != 1 || bytes[0] != 0xFE;
        if (read_) read_(std::move(bytes));
      }
      if (const std::uint64_t lost = lost_.load(std::memory_order_relaxed); lost != reported) {
        print("MIDI to " + name_ + " was lost: " + std::to_string(lost - reported) + " events came faster than they were taken");
        reported = lost;
      }
      const auto now = std::chrono::steady_clock::now();
      if (more) {
        lastEvent = now;
      } else if (now - lastEvent < quietSpell) {
        std::this_thread::sleep_for(deliveryInterval);
      } else {
        sleepUntilAnEvent();
        // Woken, it looks once more before it sleeps again, unless what woke it was the start
        // of more.
        lastEvent = std::chrono::steady_clock::now() - quietSpell + deliveryInterval;
      }
    }
  }

  /// Sleeps until the process thread has queued an event, or the port closes. Says it sleeps
  /// before it looks at the queue a last time, as the process thread queues before it looks
  /// whether to wake it, each by exchanging the word: whichever exchanges second sees what the
  /// other did before.
  void sleepUntilAnEvent() {
    asleep_.exchange(true);
    // An event came meanwhile: the word is taken back, unless the process thread has taken it
    // already, and is waking this thread.
    if (jack_ringbuffer_read_space(queue_) > 0 && asleep_.exchange(false)) return;
    while (::sem_wait(&arrived_) != 0) {
    }
  }

  /// How often the input looks for events while they come: far below what a musician hears, and
  /// a ring buffer of a quarter megabyte holds what comes meanwhile at any rate MIDI goes.
  static constexpr std::chrono::milliseconds deliveryInterval{2};
  /// How long after the last event it still looks: longer than the gaps between the cycles of a
  /// dump (up to 2048 frames a cycle at 48 kHz), the ticks of a MIDI clock or the notes of a
  /// fast run, so that these never wake it.
  static constexpr std::chrono::milliseconds quietSpell{50};

  const Direction direction_;
  const Reader read_;
  std::atomic<bool>& gone_;
  /// The full name of the port at the other end, and whether the connection to it has shown.
  const std::string peer_;
  bool seenConnected_ = false;
  /// An output's books, kept by `send` and `backlog`.
  CycleBooks books_;
  /// From the process thread to the books: what each cycle took (`taken_`), and when it last
  /// ran, in which cycle. From the books to the process thread: the bytes queued before this
  /// count are dropped.
  jack_ringbuffer_t* taken_ = nullptr;
  std::atomic<jack_time_t> lastCycleRanAt_{0};
  std::atomic<jack_time_t> lastCycleStart_{0};
  std::atomic<jack_time_t> lastPeriod_{0};
  std::atomic<std::uint64_t> discardTo_{0};
  /// From the notification thread: when the server said that a cycle went wrong, and until when
  /// the process thread hands nothing on for it.
  jack_ringbuffer_t* xruns_ = nullptr;
  CycleHold hold_;
  std::atomic<bool> xrunsOverflowed_{false};
  /// The process thread's own: whether a cycle has shown the connection, and the bytes it has
  /// taken from the queue.
  bool connectedOnce_ = false;
  std::uint64_t takenBytes_ = 0;
  jack_ringbuffer_t* queue_ = nullptr;
  std::atomic<bool> stopping_{false};
  /// The input's reader is asleep (to be woken by the process thread's first event), and what
  /// it sleeps on.
  std::atomic<bool> asleep_{false};
  sem_t arrived_;
  std::atomic<std::uint64_t> lost_{0};
  jack_client_t* client_ = nullptr;
  jack_port_t* port_ = nullptr;
  std::string name_;
  std::thread reader_;
};

/// The input port's handler, called through this until it is closed: from then on nothing is
/// handed on, whichever thread still delivers (a JACK port's thread while the system closes it).
class ReadGate {
 public:
  explicit ReadGate(MidiService::ReadHandler read) : read_(std::move(read)) {}

  void operator()(MidiService::Ref source, Bytes bytes) {
    std::shared_lock lock(mutex_);
    if (open_) read_(source, std::move(bytes));
  }
  /// Waits for a delivery under way, if any.
  void close() {
    std::unique_lock lock(mutex_);
    open_ = false;
  }

 private:
  std::shared_mutex mutex_;
  bool open_ = true;
  const MidiService::ReadHandler read_;
};

struct InputContext {
  std::shared_ptr<const MidiService::ReadHandler> read;
  MidiService::Ref source;
};

void onMessage(double, std::vector<unsigned char>* message, void* context) {
  if (!message || message->empty()) return;
  const auto* input = static_cast<const InputContext*>(context);
  (*input->read)(input->source, Bytes(message->begin(), message->end()));
}

}  // namespace

struct RtMidiService::Impl {
  struct Port {
    EndpointKind kind;
    std::string fullName;
    std::string displayName;
    std::int32_t id;
  };
  // Members in the order RtMidi needs: the log and context outlive the object reporting to them.
  // Through RtMidi under ALSA, through a port of our own under JACK.
  struct OpenInput {
    std::unique_ptr<ErrorLog> log = std::make_unique<ErrorLog>();
    std::unique_ptr<InputContext> context;
    std::unique_ptr<RtMidiIn> in;
    std::unique_ptr<JackMidiPort> jackPort;
  };
  struct OpenOutput {
    std::unique_ptr<ErrorLog> log = std::make_unique<ErrorLog>();
    std::unique_ptr<RtMidiOut> out;
    std::unique_ptr<JackMidiPort> jackPort;
    /// Whether the last event sent here was a system exclusive message still going on.
    bool sysexOpen = false;
  };

  explicit Impl(Backend backend)
      : api(backend == Backend::jack ? RtMidi::UNIX_JACK : RtMidi::LINUX_ALSA),
        backendName(backend == Backend::jack ? "jack" : "alsa") {}

  bool isOurs(const std::string& fullName) const {
    const std::string client = fullName.substr(0, fullName.find(':'));
    if (client == clientName) return true;
    // A JACK server tells clients of one name apart by a numbered suffix.
    if (client.size() <= clientName.size() + 1 || client.compare(0, clientName.size(), clientName) != 0 ||
        client[clientName.size()] != '-') {
      return false;
    }
    for (std::size_t i = clientName.size() + 1; i < client.size(); ++i) {
      if (!std::isdigit(static_cast<unsigned char>(client[i]))) return false;
    }
    return true;
  }

  // Called without the lock, before each reading of the lists. Under JACK, a server that went
  // is let go of at once: its clients closed, its ports forgotten, so that nothing is listed or
  // sent that no longer exists. While none is known to be there one is looked for, and once it
  // is found the ports are listed anew and opened again as they are asked for.
  //
  // The look is made without the lock: a server that is there but stopped (kill -STOP, a
  // debugger) answers a client's opening only once it runs again, and while it keeps the look
  // waiting, sends, the lists of another thread and the service's closing go on.
  void followServer() {
    std::string name;
    {
      std::lock_guard lock(mutex);
      if (api != RtMidi::UNIX_JACK || disposed || client == 0) return;
      if (jack && serverGone.load()) {
        // Each close tells that the server is not running, which is known.
        quietJack = true;
        jack_client_close(jack);
        jack = nullptr;
        for (auto& [ref, input] : inputs) {
          if (input.jackPort) input.jackPort->closeClient();
          retiredInputs.push_back(std::move(input));
        }
        inputs.clear();
        for (auto& [ref, output] : outputs) {
          if (output.jackPort) output.jackPort->closeClient();
          retired.push_back(std::move(output));
        }
        outputs.clear();
        // JACK's library frees the clients still open when one is opened again on the server
        // that came back: none of the old server's may be left open then.
        for (auto& input : retiredInputs) {
          if (input.jackPort) input.jackPort->closeClient();
        }
        for (auto& output : retired) {
          if (output.jackPort) output.jackPort->closeClient();
        }
        quietJack = false;
        ports.clear();
        if (available) {
          available = false;
          ++losses;
          print("The JACK server has gone: MIDI is unavailable until it is back");
        }
      }
      // A port being opened may be of the server that went: the next look opens the client once
      // it has been let go of.
      if (jack || looking || portOpens > 0) return;
      looking = true;
      serverGone = false;
      name = clientName;
    }
    quietJack = true;
    jack_client_t* opened = jack_client_open(name.c_str(), JackNoStartServer, nullptr);
    quietJack = false;
    if (opened) jack_on_info_shutdown(opened, &markServerGone, &serverGone);
    {
      std::lock_guard lock(mutex);
      looking = false;
      const bool first = !looked;
      looked = true;
      if (!disposed && opened) {
        jack = std::exchange(opened, nullptr);
        if (!available) {
          available = true;
          print(losses > 0 ? "The JACK server is back: the modules' MIDI ports open again"
                           : "The JACK server has started: the modules' MIDI ports open");
        }
      } else if (!disposed && first) {
        // A server started after the program is found as one that comes back is: every reading
        // of the lists looks for it. JACK tells on standard error that none is running; this
        // says it once.
        available = false;
        print("No JACK server is running: MIDI is unavailable until one starts");
      }
    }
    // Closed while the look waited: nothing of it is kept.
    if (opened) jack_client_close(opened);
  }

  // Called with the lock held, which it lets go of while the port's client is opened, for the
  // same reason as the look for the server. Answers the port, or throws why there is none; a
  // port of a server that went meanwhile, or of a service closed meanwhile, is closed again.
  std::unique_ptr<JackMidiPort> openJackPort(std::unique_lock<std::mutex>& lock, JackMidiPort::Direction direction, const std::string& peer,
                                             JackMidiPort::Reader read = {}) {
    const std::string name = clientName;
    const std::string portName = direction == JackMidiPort::Direction::input ? inputPortName : outputPortName;
    ++portOpens;
    lock.unlock();
    std::unique_ptr<JackMidiPort> port;
    std::exception_ptr failure;
    try {
      port = std::make_unique<JackMidiPort>(name, portName, direction, peer, serverGone, std::move(read));
    } catch (...) {
      failure = std::current_exception();
    }
    lock.lock();
    // The lister is let go of only when the server goes, and opened again only once no port is
    // being opened: one that is there now is the one this port's opening began with.
    if (port && (disposed || !jack || serverGone.load())) {
      failure = std::make_exception_ptr(MidiServiceError(disposed ? "the MIDI service is closed" : "the JACK server has gone"));
      lock.unlock();
      port.reset();
      lock.lock();
    }
    --portOpens;
    if (failure) std::rethrow_exception(failure);
    return port;
  }

  // Called with the lock held.
  std::vector<Ref> list(EndpointKind kind) {
    if (disposed || client == 0) return {};
    if (api == RtMidi::UNIX_JACK && !jack) return {};
    // A port that goes while the list is read fails the reading; one that fails twice keeps
    // the last list, rather than have every endpoint vanish and come back a second later.
    std::optional<std::vector<std::string>> names;
    for (int attempt = 0; attempt < 2 && !names; ++attempt) {
      try {
        if (jack) {
          names = jackPortNames(jack, kind);
        } else {
          names = kind == EndpointKind::source ? portNames(*sourceLister, listerLog) : portNames(*destinationLister, listerLog);
        }
      } catch (const MidiServiceError&) {
      }
    }
    if (!names) {
      std::vector<Ref> known;
      for (const auto& [ref, port] : ports) {
        if (port.kind == kind) known.push_back(ref);
      }
      return known;
    }
    std::map<std::string, std::size_t> seen;
    std::vector<Ref> listed;
    std::map<Ref, Port> kept;
    for (const auto& fullName : *names) {
      if (isOurs(fullName)) continue;
      std::string display = portDisplayName(fullName);
      const std::int32_t id = stableEndpointID(backendName, display, seen[display]++);
      Ref ref = 0;
      for (const auto& [known, port] : ports) {
        if (port.kind == kind && port.id == id && port.fullName == fullName) ref = known;
      }
      // A port that went and came back since the last look has lost our connection to it: it
      // is a new endpoint, to be connected again.
      if (ref != 0 && lostConnection(kind, ref, fullName)) {
        // The engine tells a send cut by it as the port itself would have.
        if (kind == EndpointKind::destination) goneCauses[ref] = "the JACK port is no longer connected to \"" + fullName + "\"";
        ref = 0;
      }
      if (ref == 0) ref = nextRef++;
      kept[ref] = Port{kind, fullName, std::move(display), id};
      listed.push_back(ref);
    }
    for (auto it = ports.begin(); it != ports.end();) {
      if (it->second.kind == kind && !kept.contains(it->first)) {
        if (kind == EndpointKind::destination) retired.push_back(extract(outputs, it->first));
        it = ports.erase(it);
      } else {
        ++it;
      }
    }
    ports.merge(kept);
    return listed;
  }

  // Called with the lock held. Whether a port we hold open has no connection to any port of
  // ours any more: JACK ends the connections of a port that goes, and one that comes back under
  // its name comes back without them. Always false for ALSA, of whose connections RtMidi tells
  // nothing.
  bool lostConnection(EndpointKind kind, Ref ref, const std::string& fullName) const {
    if (!jack) return false;
    const bool open = kind == EndpointKind::destination ? outputs.contains(ref) : inputs.contains(ref);
    if (!open) return false;
    const jack_port_t* port = jack_port_by_name(jack, fullName.c_str());
    if (!port) return false;  // gone again: the next look finds out
    const char** connections = jack_port_get_all_connections(jack, port);
    bool ours = false;
    for (const char** name = connections; name && *name && !ours; ++name) ours = isOurs(*name);
    if (connections) jack_free(connections);
    return !ours;
  }

  // Called with the lock held. Why a destination we no longer list takes nothing: a port that is
  // still there but lost our connection says so, whichever of a send, a look at its backlog or
  // the engine's notice of its going learns of it first.
  MidiServiceError missing(Ref destination) const {
    const auto cause = goneCauses.find(destination);
    return MidiServiceError(cause == goneCauses.end() ? std::string("no such MIDI destination") : cause->second);
  }

  template <class Map>
  static typename Map::mapped_type extract(Map& map, Ref ref) {
    auto node = map.extract(ref);
    return node ? std::move(node.mapped()) : typename Map::mapped_type{};
  }

  const Port* port(Ref ref, EndpointKind kind) const {
    auto it = ports.find(ref);
    return it == ports.end() || it->second.kind != kind ? nullptr : &it->second;
  }

  const RtMidi::Api api;
  const std::string backendName;

  std::mutex mutex;
  bool disposed = false;
  std::string clientName;
  Ref client = 0;
  Ref outputPort = 0;
  Ref inputPort = 0;
  std::string outputPortName;
  std::string inputPortName;
  std::shared_ptr<const ReadHandler> read;
  ErrorLog listerLog;
  /// Under JACK, a client (never activated) that lists the ports and their connections; none
  /// for ALSA.
  jack_client_t* jack = nullptr;
  /// Under ALSA, the objects that list the ports.
  std::unique_ptr<RtMidiIn> sourceLister;
  std::unique_ptr<RtMidiOut> destinationLister;
  Ref nextRef = 1;
  std::map<Ref, Port> ports;
  std::map<Ref, OpenInput> inputs;
  std::map<Ref, OpenOutput> outputs;
  /// Why destinations were taken out of the lists, where more is known than that they went.
  std::map<Ref, std::string> goneCauses;
  /// Outputs of vanished destinations, closed once the lock is released.
  std::vector<OpenOutput> retired;
  /// Inputs of a server that went, their clients closed already; their threads end once the
  /// lock is released.
  std::vector<OpenInput> retiredInputs;
  /// Set by JACK, on a thread of its own, when the server ends any client of ours.
  std::atomic<bool> serverGone{false};
  /// Whether the JACK server was there at the last look, and how many times it went.
  bool available = true;
  std::uint32_t losses = 0;
  /// Under JACK: whether the server has been looked for yet, whether a look is under way, and
  /// how many ports are being opened, each without the lock.
  bool looked = false;
  bool looking = false;
  int portOpens = 0;
  /// What the input port's handler is called through; closed by `dispose`.
  std::shared_ptr<ReadGate> readGate;
};

RtMidiService::RtMidiService(Backend backend) : impl_(std::make_unique<Impl>(backend)) {}

RtMidiService::~RtMidiService() { dispose(); }

RtMidiService::Backend RtMidiService::backendFromEnvironment() {
  const char* api = std::getenv("ZORVANE_MIDI_API");
  return api && std::string_view(api) == "jack" ? Backend::jack : Backend::alsa;
}

std::unique_ptr<RtMidiService> RtMidiService::fromEnvironment() {
  return std::make_unique<RtMidiService>(backendFromEnvironment());
}

std::string RtMidiService::portDisplayName(std::string_view systemName) {
  // "Client:Port 20:0" -> "Client:Port"
  auto digitsBefore = [&](std::size_t end) {
    std::size_t start = end;
    while (start > 0 && std::isdigit(static_cast<unsigned char>(systemName[start - 1]))) --start;
    return start;
  };
  const std::size_t portStart = digitsBefore(systemName.size());
  if (portStart == systemName.size() || portStart == 0 || systemName[portStart - 1] != ':') {
    return std::string(systemName);
  }
  const std::size_t clientStart = digitsBefore(portStart - 1);
  if (clientStart == portStart - 1 || clientStart == 0 || systemName[clientStart - 1] != ' ') {
    return std::string(systemName);
  }
  return std::string(systemName.substr(0, clientStart - 1));
}

MidiService::Ref RtMidiService::createClient(const std::string& name, NotificationHandler) {
  std::lock_guard lock(impl_->mutex);
  if (impl_->disposed) throw MidiServiceError("the MIDI service is closed");
  if (impl_->client != 0) return impl_->client;
  if (impl_->api == RtMidi::UNIX_JACK) {
    static std::once_flag errorsFiltered;
    std::call_once(errorsFiltered, [] { jack_set_error_function(&printJackError); });
    // The client that lists the ports is opened by the first reading of the lists, on the
    // thread that reads them: a server that is stopped keeps an opening waiting for as long as
    // it is stopped, and the program that makes the client goes on starting meanwhile.
  } else {
    auto sources = makeRtMidi<RtMidiIn>(impl_->api, name, impl_->listerLog);
    auto destinations = makeRtMidi<RtMidiOut>(impl_->api, name, impl_->listerLog);
    portNames(*sources, impl_->listerLog);
    portNames(*destinations, impl_->listerLog);
    impl_->sourceLister = std::move(sources);
    impl_->destinationLister = std::move(destinations);
  }
  impl_->clientName = name;
  impl_->client = impl_->nextRef++;
  return impl_->client;
}

MidiService::Ref RtMidiService::createOutputPort(Ref client, const std::string& name) {
  std::lock_guard lock(impl_->mutex);
  if (client == 0 || client != impl_->client || impl_->disposed) throw MidiServiceError("no MIDI client");
  impl_->outputPortName = name;
  impl_->outputPort = impl_->nextRef++;
  return impl_->outputPort;
}

MidiService::Ref RtMidiService::createInputPort(Ref client, const std::string& name, ReadHandler read) {
  std::lock_guard lock(impl_->mutex);
  if (client == 0 || client != impl_->client || impl_->disposed) throw MidiServiceError("no MIDI client");
  impl_->inputPortName = name;
  auto gate = std::make_shared<ReadGate>(std::move(read));
  impl_->read = std::make_shared<const ReadHandler>([gate](Ref source, Bytes bytes) { (*gate)(source, std::move(bytes)); });
  impl_->readGate = std::move(gate);
  impl_->inputPort = impl_->nextRef++;
  return impl_->inputPort;
}

void RtMidiService::dispose() {
  // What is closed, in this order: the client that lists the ports first, then the ports. Each
  // JACK client closed waits for the server to take it out of its graph, a cycle or two, and a
  // server that is stopped (kill -STOP) answers none until it runs again. Whoever closes the
  // service within a bounded close is told of each, so that many ports closing one after another
  // are not taken for a server that does not answer.
  struct Closing {
    jack_client_t* jack = nullptr;
    std::unique_ptr<RtMidiOut> destinationLister;
    std::unique_ptr<RtMidiIn> sourceLister;
    std::vector<Impl::OpenInput> retiredInputs;
    std::vector<Impl::OpenOutput> retired;
    std::map<Ref, Impl::OpenOutput> outputs;
    std::map<Ref, Impl::OpenInput> inputs;

    void close() {
      // Each taken out on its own, so that it ends in its members' order.
      const auto closeOne = [](auto& open) {
        { [[maybe_unused]] const auto closed = std::move(open); }
        BoundedClose::partClosed();
      };
      if (jack) {
        jack_client_close(std::exchange(jack, nullptr));
        BoundedClose::partClosed();
      }
      destinationLister.reset();
      sourceLister.reset();
      for (auto& input : retiredInputs) closeOne(input);
      for (auto& output : retired) closeOne(output);
      for (auto& [ref, output] : outputs) closeOne(output);
      for (auto& [ref, input] : inputs) closeOne(input);
    }
  };
  Closing closing;
  std::shared_ptr<ReadGate> gate;
  {
    std::lock_guard lock(impl_->mutex);
    impl_->disposed = true;
    closing.jack = std::exchange(impl_->jack, nullptr);
    closing.inputs.swap(impl_->inputs);
    closing.outputs.swap(impl_->outputs);
    closing.retired.swap(impl_->retired);
    closing.retiredInputs.swap(impl_->retiredInputs);
    closing.sourceLister = std::move(impl_->sourceLister);
    closing.destinationLister = std::move(impl_->destinationLister);
    impl_->ports.clear();
    gate = impl_->readGate;
  }
  // Nothing is handed on from here on, however long the ports take to close; a packet being
  // handed on now is waited for. Not under the lock: a handler that needed it could never end,
  // nor may the closing: a call that waits for the server would keep every other one waiting.
  if (gate) gate->close();
  closing.close();
}

std::vector<MidiService::Ref> RtMidiService::sources() {
  impl_->followServer();
  std::vector<Impl::OpenOutput> retired;
  std::vector<Impl::OpenInput> retiredInputs;
  std::lock_guard lock(impl_->mutex);
  auto refs = impl_->list(EndpointKind::source);
  retired.swap(impl_->retired);
  retiredInputs.swap(impl_->retiredInputs);
  return refs;
}

std::vector<MidiService::Ref> RtMidiService::destinations() {
  impl_->followServer();
  std::vector<Impl::OpenOutput> retired;
  std::vector<Impl::OpenInput> retiredInputs;
  std::vector<Ref> refs;
  {
    std::lock_guard lock(impl_->mutex);
    refs = impl_->list(EndpointKind::destination);
    retired.swap(impl_->retired);
    retiredInputs.swap(impl_->retiredInputs);
  }
  return refs;
}

bool RtMidiService::isSystemAvailable() {
  std::lock_guard lock(impl_->mutex);
  return impl_->available;
}

std::uint32_t RtMidiService::systemLosses() {
  std::lock_guard lock(impl_->mutex);
  return impl_->losses;
}

std::optional<std::int32_t> RtMidiService::uniqueID(Ref endpoint) {
  std::lock_guard lock(impl_->mutex);
  auto it = impl_->ports.find(endpoint);
  if (it == impl_->ports.end()) return std::nullopt;
  return it->second.id;
}

std::optional<std::string> RtMidiService::displayName(Ref endpoint) {
  std::lock_guard lock(impl_->mutex);
  auto it = impl_->ports.find(endpoint);
  if (it == impl_->ports.end()) return std::nullopt;
  return it->second.displayName;
}

void RtMidiService::connectSource(Ref inputPort, Ref source) {
  // Declared first: what is let go of here is closed once the lock is released.
  Impl::OpenInput discarded;
  std::unique_lock lock(impl_->mutex);
  if (impl_->disposed || inputPort == 0 || inputPort != impl_->inputPort) throw MidiServiceError("no MIDI input port");
  const auto* port = impl_->port(source, EndpointKind::source);
  if (!port) throw MidiServiceError("no such MIDI source");
  if (impl_->inputs.contains(source)) return;
  // A client opened beside the dead ones of a server that went would have JACK's library free
  // them under us: nothing is opened until the next reading of the lists has closed them.
  if (impl_->api == RtMidi::UNIX_JACK && (!impl_->jack || impl_->serverGone.load())) throw MidiServiceError("the JACK server has gone");
  Impl::OpenInput input;
  input.context = std::make_unique<InputContext>(InputContext{impl_->read, source});
  if (impl_->jack) {
    const std::string peer = port->fullName;
    input.jackPort = impl_->openJackPort(lock, JackMidiPort::Direction::input, peer, [context = input.context.get()](Bytes bytes) {
      (*context->read)(context->source, std::move(bytes));
    });
    // The lists may have changed while the port was opened.
    if (!impl_->port(source, EndpointKind::source)) {
      discarded = std::move(input);
      throw MidiServiceError("no such MIDI source");
    }
    if (impl_->inputs.contains(source)) {
      discarded = std::move(input);
      return;
    }
  } else {
    input.in = makeRtMidi<RtMidiIn>(impl_->api, impl_->clientName, *input.log);
    // Everything passes: sysex, clock and active sensing are all parsed here, in order.
    input.in->ignoreTypes(false, false, false);
    input.in->setCallback(&onMessage, input.context.get());
    openPortTo(*input.in, *input.log, port->fullName, impl_->inputPortName);
  }
  impl_->inputs.emplace(source, std::move(input));
}

void RtMidiService::disconnectSource(Ref, Ref source) {
  Impl::OpenInput closing;
  std::lock_guard lock(impl_->mutex);
  closing = Impl::extract(impl_->inputs, source);
}

void RtMidiService::send(Ref outputPort, Ref destination, const Bytes& packet) {
  // Declared first: what is let go of here is closed once the lock is released.
  Impl::OpenOutput discarded;
  std::unique_lock lock(impl_->mutex);
  if (impl_->disposed || packet.empty()) return;  // RtMidi refuses an empty message
  if (outputPort == 0 || outputPort != impl_->outputPort) throw MidiServiceError("no MIDI output port");
  // The server has gone: nothing is kept to burst out on its return, when the musician has long
  // moved on, and no client is opened beside the dead ones. The sender learns that what it
  // handed on did not leave.
  if (impl_->api == RtMidi::UNIX_JACK && (!impl_->jack || impl_->serverGone.load())) throw MidiServiceError("the JACK server has gone");
  auto it = impl_->outputs.find(destination);
  if (it == impl_->outputs.end()) {
    const auto* port = impl_->port(destination, EndpointKind::destination);
    if (!port) throw impl_->missing(destination);
    Impl::OpenOutput output;
    if (impl_->jack) {
      const std::string peer = port->fullName;
      output.jackPort = impl_->openJackPort(lock, JackMidiPort::Direction::output, peer);
      // The lists may have changed while the port was opened, and another send opened one.
      if (!impl_->port(destination, EndpointKind::destination)) {
        discarded = std::move(output);
        throw impl_->missing(destination);
      }
      it = impl_->outputs.find(destination);
      if (it != impl_->outputs.end()) discarded = std::move(output);
    } else {
      output.out = makeRtMidi<RtMidiOut>(impl_->api, impl_->clientName, *output.log);
      openPortTo(*output.out, *output.log, port->fullName, impl_->outputPortName);
    }
    if (it == impl_->outputs.end()) it = impl_->outputs.emplace(destination, std::move(output)).first;
  }
  auto& output = it->second;
  for (const Bytes& event : events(packet, output.sysexOpen)) {
    if (output.jackPort) {
      output.jackPort->send(event);
      continue;
    }
    // The ALSA backend calls a sysex that goes on in the next chunk incomplete; it is not lost.
    checked(
        *output.log, false, [&] { output.out->sendMessage(event.data(), event.size()); }, "incomplete message");
  }
}

MidiService::Backlog RtMidiService::backlog(Ref outputPort, Ref destination) {
  std::lock_guard lock(impl_->mutex);
  if (impl_->disposed || outputPort == 0 || outputPort != impl_->outputPort) return {};
  // The ALSA sequencer takes each event as it is sent.
  if (const auto it = impl_->outputs.find(destination); it != impl_->outputs.end()) {
    return it->second.jackPort ? it->second.jackPort->backlog() : Backlog{};
  }
  // Closed with what it held: the server went, or the destination did.
  if (impl_->api == RtMidi::UNIX_JACK && (!impl_->jack || impl_->serverGone.load())) throw MidiServiceError("the JACK server has gone");
  if (!impl_->port(destination, EndpointKind::destination)) throw impl_->missing(destination);
  return {};
}

bool RtMidiService::holding(Ref outputPort, Ref destination) {
  std::lock_guard lock(impl_->mutex);
  if (impl_->disposed || outputPort == 0 || outputPort != impl_->outputPort) return false;
  const auto it = impl_->outputs.find(destination);
  return it != impl_->outputs.end() && it->second.jackPort && it->second.jackPort->holding();
}

std::optional<std::string> RtMidiService::goneCause(Ref destination) {
  std::lock_guard lock(impl_->mutex);
  const auto it = impl_->goneCauses.find(destination);
  if (it == impl_->goneCauses.end()) return std::nullopt;
  return it->second;
}

std::vector<Bytes> RtMidiService::events(const Bytes& chunk, bool& sysexOpen) {
  // The data bytes a status byte takes, for those below F0.
  const auto dataCount = [](std::uint8_t status) -> std::size_t {
    switch (status & 0xF0) {
      case 0xC0:
      case 0xD0: return 1;
      default: return 2;
    }
  };
  std::vector<Bytes> out;
  std::size_t k = 0;
  const std::size_t size = chunk.size();
  while (k < size) {
    const std::uint8_t b = chunk[k];
    if (b >= 0xF8) {
      // Real-time: an event of its own, even between two pieces of a system exclusive message.
      out.push_back({b});
      ++k;
      continue;
    }
    if (sysexOpen && b >= 0x80 && b != 0xF7) sysexOpen = false;
    if (sysexOpen || b == 0xF0) {
      std::size_t end = sysexOpen ? k : k + 1;
      sysexOpen = true;
      while (end < size && chunk[end] < 0x80) ++end;
      if (end < size && chunk[end] == 0xF7) {
        ++end;
        sysexOpen = false;
      } else if (end < size && chunk[end] < 0xF8) {
        sysexOpen = false;  // cut off: what follows is a message of its own
      }
      out.emplace_back(chunk.begin() + static_cast<std::ptrdiff_t>(k), chunk.begin() + static_cast<std::ptrdiff_t>(end));
      k = end;
      continue;
    }
    std::size_t end = k + 1;
    if (b < 0x80) {
      // Data without a status byte: passed on as it came, in one event.
      while (end < size && chunk[end] < 0x80) ++end;
    } else {
      std::size_t wanted = 0;
      if (b < 0xF0) {
        wanted = dataCount(b);
      } else if (b == 0xF1 || b == 0xF3) {
        wanted = 1;
      } else if (b == 0xF2) {
        wanted = 2;
      }
      while (wanted > 0 && end < size && chunk[end] < 0x80) {
        ++end;
        --wanted;
      }
    }
    out.emplace_back(chunk.begin() + static_cast<std::ptrdiff_t>(k), chunk.begin() + static_cast<std::ptrdiff_t>(end));
    k = end;
  }
  return out;
}

}  // namespace zv
