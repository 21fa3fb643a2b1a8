#pragma once

// What the tests against a real MIDI server share: a JACK server of the test's own on the dummy
// driver, started and stopped by the test, a JACK client of the test's own as the other end,
// and waiting for what arrives on other threads. Real time and real threads: waits have
// generous limits.

#include <fcntl.h>
#include <jack/jack.h>
#include <jack/midiport.h>
#include <jack/ringbuffer.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ZVAPI/Vocabulary/Bytes.h"
#include "ZVCore/Kernel/Clock.h"

namespace JackTestHelpers {

using zv::Bytes;
using zv::Duration;
using namespace std::chrono_literals;

/// A JACK server of a name of its own, one at a time on the machine; stopped when this goes,
/// and killed with the test process should that die first. Servers side by side share their
/// files in /dev/shm (one registry of servers and memory segments), and one starting or
/// stopping beside another failed to start or refused clients: the tests' servers take turns
/// by a lock, whichever test program or checkout runs them.
class JackServer {
 public:
  enum class Start { now, later };

  /// Long cycles by default: a client that misses one loses that cycle's MIDI, and on a busy
  /// machine without realtime scheduling short ones get missed. Started `later`, the server's
  /// name is the one every JACK client of this process looks for from now on, and nothing
  /// answers to it until `start`.
  explicit JackServer(int framesPerCycle = 4096, Start when = Start::now)
      : name_("zorvane-test-" + std::to_string(::getpid())), log_("/tmp/" + name_ + ".log"), frames_(framesPerCycle) {
    // Held until the server has ended; the system lets go of it should the process die.
    lock_ = ::open("/tmp/zorvane-jack-tests.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (lock_ >= 0) {
      while (::flock(lock_, LOCK_EX) != 0 && errno == EINTR) {
      }
    }
    // Every JACK client this process makes from now on goes to this server.
    ::setenv("JACK_DEFAULT_SERVER", name_.c_str(), 1);
    if (when == Start::now) start();
  }

  ~JackServer() {
    stop();
    std::remove(log_.c_str());
    if (lock_ >= 0) ::close(lock_);
  }
  JackServer(const JackServer&) = delete;
  JackServer& operator=(const JackServer&) = delete;

  /// Starts the server again, under the same name, after `stop`.
  void start() {
    if (pid_ > 0) return;
    const std::string frames = std::to_string(frames_);
    std::fflush(nullptr);  // or the child writes what is buffered a second time
    pid_ = ::fork();
    if (pid_ == 0) {
      ::prctl(PR_SET_PDEATHSIG, SIGKILL);
      std::freopen(log_.c_str(), "w", stdout);
      std::freopen(log_.c_str(), "a", stderr);
      // No desktop session here to negotiate the (absent) sound card with.
      ::setenv("JACK_NO_AUDIO_RESERVATION", "1", 1);
      ::execlp("jackd", "jackd", "-n", name_.c_str(), "-r", "-d", "dummy", "-r", "48000", "-p", frames.c_str(), nullptr);
      ::_exit(127);
    }
  }

  /// Stops the server as its user does, and waits until it has ended.
  void stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    ::kill(pid_, SIGCONT);
    bool ended = false;
    for (int k = 0; k < 50 && !ended; ++k) {
      ended = ::waitpid(pid_, nullptr, WNOHANG) == pid_;
      if (!ended) std::this_thread::sleep_for(100ms);
    }
    if (!ended) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    pid_ = -1;
  }

  /// Stops the server where it is, as kill -STOP does, and lets it run on again: meanwhile it
  /// answers no client, and every call that needs its answer waits.
  void pause() {
    if (pid_ > 0) ::kill(pid_, SIGSTOP);
  }
  void resume() {
    if (pid_ > 0) ::kill(pid_, SIGCONT);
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
  int frames_;
  int lock_ = -1;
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
  /// Waits until nothing has arrived for `quiet`, or `limit` has passed; answers what has
  /// arrived.
  std::vector<T> waitQuiet(Duration quiet, Duration limit = 15s) {
    std::unique_lock lock(mutex_);
    const auto until = std::chrono::steady_clock::now() + limit;
    for (std::size_t seen = items_.size(); std::chrono::steady_clock::now() < until; seen = items_.size()) {
      if (!changed_.wait_for(lock, quiet, [&] { return items_.size() != seen; })) break;
    }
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

/// The other end: a JACK client of the test's own with one MIDI port, an input that keeps every
/// event as it came (an RtMidi port would join the pieces of a system exclusive message first)
/// or an output that sends what the test queues, one event a message, at most `eventsPerCycle`
/// of them a cycle. It ends as a JACK client must while others change the graph: deactivated,
/// then closed, its port never unregistered while the client is active (see
/// PortsOpenAndCloseWhileOtherClientsChangeTheGraph).
class PeerPort {
 public:
  enum class Direction { in, out };

  PeerPort(const char* client, const char* port, Direction direction, std::size_t eventsPerCycle = SIZE_MAX)
      : direction_(direction), eventsPerCycle_(eventsPerCycle) {
    queue_ = jack_ringbuffer_create(1 << 16);
    client_ = jack_client_open(client, JackNoStartServer, nullptr);
    if (!client_) return;
    port_ = jack_port_register(client_, port, JACK_DEFAULT_MIDI_TYPE, direction == Direction::in ? JackPortIsInput : JackPortIsOutput, 0);
    if (port_) jack_set_process_callback(client_, &PeerPort::process, this);
    jack_set_xrun_callback(
        client_,
        [](void* self) {
          ++static_cast<PeerPort*>(self)->xruns;
          return 0;
        },
        this);
    active_ = port_ && jack_activate(client_) == 0;
  }
  ~PeerPort() {
    if (client_) {
      if (active_) jack_deactivate(client_);
      jack_client_close(client_);
    }
    jack_ringbuffer_free(queue_);
  }
  PeerPort(const PeerPort&) = delete;
  PeerPort& operator=(const PeerPort&) = delete;

  bool isActive() const { return active_; }
  /// Queues one event; it leaves in the next cycle.
  void send(const Bytes& event) {
    const auto size = static_cast<std::uint32_t>(event.size());
    if (jack_ringbuffer_write_space(queue_) < sizeof size + size) return;
    jack_ringbuffer_write(queue_, reinterpret_cast<const char*>(&size), sizeof size);
    jack_ringbuffer_write(queue_, reinterpret_cast<const char*>(event.data()), size);
  }
  /// What an input received, an entry an event.
  Inbox<Bytes> events;
  /// The cycles the server has said went wrong: the events of one may be lost.
  std::atomic<int> xruns{0};

 private:
  static int process(jack_nframes_t frames, void* self) {
    auto* peer = static_cast<PeerPort*>(self);
    void* buffer = jack_port_get_buffer(peer->port_, frames);
    if (peer->direction_ == Direction::in) {
      const jack_nframes_t count = jack_midi_get_event_count(buffer);
      for (jack_nframes_t k = 0; k < count; ++k) {
        jack_midi_event_t event;
        if (jack_midi_event_get(&event, buffer, k) == 0) peer->events.add(Bytes(event.buffer, event.buffer + event.size));
      }
      return 0;
    }
    jack_midi_clear_buffer(buffer);
    std::uint32_t size = 0;
    for (std::size_t sent = 0;
         sent < peer->eventsPerCycle_ && jack_ringbuffer_peek(peer->queue_, reinterpret_cast<char*>(&size), sizeof size) == sizeof size &&
         jack_ringbuffer_read_space(peer->queue_) >= sizeof size + size;
         ++sent) {
      jack_ringbuffer_read_advance(peer->queue_, sizeof size);
      jack_midi_data_t* data = jack_midi_event_reserve(buffer, 0, size);
      if (data) {
        jack_ringbuffer_read(peer->queue_, reinterpret_cast<char*>(data), size);
      } else {
        jack_ringbuffer_read_advance(peer->queue_, size);
      }
    }
    return 0;
  }

  Direction direction_;
  std::size_t eventsPerCycle_;
  jack_ringbuffer_t* queue_ = nullptr;
  jack_client_t* client_ = nullptr;
  jack_port_t* port_ = nullptr;
  bool active_ = false;
};

}  // namespace JackTestHelpers
