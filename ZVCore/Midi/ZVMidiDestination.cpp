#include "ZVCore/Midi/ZVMidiDestination.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "ZVAPI/Vocabulary/Console.h"
#include "ZVCore/Kernel/Subject.h"
#include "ZVCore/Midi/Queue.h"

namespace zv {
namespace {

// Chunk size and speed travel together in one word, so that a tick never sees the chunk size
// of one setting with the speed of another.
std::uint32_t packPace(std::uint16_t chunkSize, std::uint16_t bytesPerSecond) {
  return (static_cast<std::uint32_t>(chunkSize) << 16) | bytesPerSecond;
}
std::uint16_t chunkSizeOf(std::uint32_t pace) { return static_cast<std::uint16_t>(pace >> 16); }
std::uint16_t bytesPerSecondOf(std::uint32_t pace) { return static_cast<std::uint16_t>(pace & 0xFFFF); }

/// One or more whole system exclusive messages, each F0, data bytes below 80, F7.
bool isWellFormedSysex(const Bytes& bytes) {
  if (bytes.empty()) return false;
  bool open = false;
  for (std::uint8_t b : bytes) {
    if (b == 0xF0) {
      if (open) return false;
      open = true;
    } else if (b == 0xF7) {
      if (!open) return false;
      open = false;
    } else if (b >= 0x80 || !open) {
      return false;
    }
  }
  return !open;
}

}  // namespace

struct ZVMidiDestination::Core {
  explicit Core(Executor& timer) : timer(timer) {}

  /// One tick of the clock: cuts the next chunk and hands it on, then counts what has left.
  void tick() {
    std::optional<Bytes> chunk;
    {
      std::lock_guard lock(queueMutex);
      chunk = nextChunk(chunkSizeOf(pace.load()));
    }
    if (chunk) {
      const int count = static_cast<int>(chunk->size());
      chunkFailed = false;
      output.onNext(std::move(*chunk));
      // What did not leave is not counted: a runner waiting for it learns of the failure instead.
      if (!chunkFailed.exchange(false)) {
        std::lock_guard lock(queueMutex);
        held.push_back(count);
        heldBytes += static_cast<std::size_t>(count);
      }
    }
    countWhatLeft();
  }

  /// A chunk counts as sent once the system knows that it has gone on: one still in the system's
  /// hands may yet be lost there, and then it is not counted at all.
  void countWhatLeft() {
    std::function<std::size_t()> check;
    {
      std::lock_guard lock(queueMutex);
      if (held.empty()) return;
      check = queuedCheck;
    }
    std::size_t queued = 0;
    if (check) {
      try {
        queued = check();
      } catch (const std::exception& e) {
        print(std::string("Error sending MIDI: ") + e.what());
        fail(e.what(), false);
        return;
      }
    }
    std::vector<int> counts;
    {
      std::lock_guard lock(queueMutex);
      std::size_t left = heldBytes - std::min(queued, heldBytes);
      while (!held.empty() && static_cast<std::size_t>(held.front()) <= left) {
        left -= static_cast<std::size_t>(held.front());
        heldBytes -= static_cast<std::size_t>(held.front());
        counts.push_back(held.front());
        held.pop_front();
      }
    }
    for (const int count : counts) sent.onNext(count);
  }

  void fail(const std::string& cause, bool forGood) {
    {
      std::lock_guard lock(queueMutex);
      if (forGood) {
        closed = true;
        closedCause = cause;
      }
      nextChunks.clear();
      inProgress.reset();
      inProgressOffset = 0;
      held.clear();
      heldBytes = 0;
    }
    chunkFailed = true;
    failed.onNext(cause);
  }

  // Called with the queue lock held.
  std::optional<Bytes> nextChunk(std::size_t chunkSize) {
    if (!inProgress && nextChunks.isEmpty()) return std::nullopt;
    Bytes chunk;
    chunk.reserve(chunkSize);
    if (inProgress) {
      const std::size_t rest = inProgress->size() - inProgressOffset;
      const std::size_t take = std::min(rest, chunkSize);
      const auto from = inProgress->begin() + static_cast<std::ptrdiff_t>(inProgressOffset);
      chunk.insert(chunk.end(), from, from + static_cast<std::ptrdiff_t>(take));
      inProgressOffset += take;
      if (inProgressOffset == inProgress->size()) inProgress.reset();
    }
    while (chunk.size() < chunkSize) {
      const Waiting* waiting = nextChunks.front();
      if (!waiting) break;
      const Bytes& front = waiting->bytes;
      const std::size_t room = chunkSize - chunk.size();
      if (front.size() <= room) {
        chunk.insert(chunk.end(), front.begin(), front.end());
        (void)nextChunks.dequeue();
      } else if (front.size() <= chunkSize) {
        break;  // fits in a chunk of its own: waits for the next tick rather than being split
      } else {
        inProgress = std::move(nextChunks.dequeue()->bytes);
        chunk.insert(chunk.end(), inProgress->begin(), inProgress->begin() + static_cast<std::ptrdiff_t>(room));
        inProgressOffset = room;
      }
    }
    if (chunk.empty()) return std::nullopt;
    return chunk;
  }

  void flush(std::uint64_t owner) {
    std::lock_guard lock(queueMutex);
    if (owner == 0) {
      nextChunks.clear();
    } else {
      Queue<Waiting> kept;
      while (auto waiting = nextChunks.dequeue()) {
        if (waiting->owner != owner) kept.enqueue(std::move(*waiting));
      }
      nextChunks = std::move(kept);
    }
    endInProgressAtItsMessage();
  }

  /// A buffer may hold several whole sysex messages: of the one on its way only the message
  /// that has begun goes on, to its F7.
  // Called with the queue lock held.
  void endInProgressAtItsMessage() {
    if (!inProgress) return;
    Bytes& bytes = *inProgress;
    if (inProgressOffset > 0 && bytes[inProgressOffset - 1] == 0xF7) {
      inProgress.reset();
      return;
    }
    const auto end = std::find(bytes.begin() + static_cast<std::ptrdiff_t>(inProgressOffset), bytes.end(), std::uint8_t{0xF7});
    if (end != bytes.end()) bytes.erase(end + 1, bytes.end());
  }

  /// The ticks what is queued needs at most: a message that fits a chunk may wait for a tick
  /// of its own.
  std::int64_t ticksToFinish(std::size_t chunkSize) {
    std::lock_guard lock(queueMutex);
    std::size_t bytes = inProgress ? inProgress->size() - inProgressOffset : 0;
    std::size_t ticks = 0;
    for (const auto& waiting : nextChunks) {
      bytes += waiting.bytes.size();
      ++ticks;
    }
    if (bytes == 0) return 0;
    return static_cast<std::int64_t>(ticks + (bytes + chunkSize - 1) / chunkSize);
  }

  void restartTimer() {
    Disposable previous;  // ended after the lock is released
    // Under the lock, so that of two changes at once the later pace is the one that runs.
    std::lock_guard lock(timerMutex);
    const std::uint32_t now = pace.load();
    std::weak_ptr<Core> weak = self;
    previous = std::exchange(timerHandle, timer.scheduleRepeating(period(bytesPerSecondOf(now), chunkSizeOf(now)), [weak] {
      if (auto core = weak.lock()) core->tick();
    }));
  }

  Executor& timer;
  std::weak_ptr<Core> self;
  PublishRelay<Bytes> output;
  PublishRelay<int> sent;
  PublishRelay<std::string> failed;
  /// Set by a failure during the tick that hands a chunk on.
  std::atomic<bool> chunkFailed{false};
  std::atomic<std::uint32_t> pace{packPace(defaultChunkSize, defaultBytesPerSecond)};
  std::atomic<bool> throttle{false};

  /// A whole message and the connection it came from.
  struct Waiting {
    Bytes bytes;
    std::uint64_t owner = 0;
  };

  std::mutex queueMutex;
  Queue<Waiting> nextChunks;
  /// A message longer than a chunk that has begun to leave, and how much of it has left.
  std::optional<Bytes> inProgress;
  std::size_t inProgressOffset = 0;
  /// The destination has gone: nothing is queued any more.
  bool closed = false;
  std::string closedCause;
  /// The counts of the chunks handed on and not yet known to have left, oldest first.
  std::deque<int> held;
  std::size_t heldBytes = 0;
  std::function<std::size_t()> queuedCheck;

  std::mutex timerMutex;
  Disposable timerHandle;
};

ZVMidiDestination::ZVMidiDestination(Executor& timer) : core_(std::make_shared<Core>(timer)) {
  core_->self = core_;
  core_->restartTimer();
}

ZVMidiDestination::~ZVMidiDestination() {
  Disposable stopped;
  std::lock_guard lock(core_->timerMutex);
  stopped = std::move(core_->timerHandle);
}

Observable<Bytes> ZVMidiDestination::output() const { return core_->output.asObservable(); }

Observable<int> ZVMidiDestination::sent() const { return core_->sent.asObservable(); }

Observable<std::string> ZVMidiDestination::failed() const { return core_->failed.asObservable(); }

ZVMidiSendChannel ZVMidiDestination::sendChannel(std::uint64_t owner) const {
  std::weak_ptr<Core> weak = core_;
  return ZVMidiSendChannel{sent(),
                           [weak, owner] {
                             if (auto core = weak.lock()) core->flush(owner);
                           },
                           failed()};
}

std::uint16_t ZVMidiDestination::chunkSize() const { return chunkSizeOf(core_->pace.load()); }

std::uint16_t ZVMidiDestination::bytesPerSecond() const { return bytesPerSecondOf(core_->pace.load()); }

Duration ZVMidiDestination::period() const { return period(bytesPerSecond(), chunkSize()); }

bool ZVMidiDestination::throttle() const { return core_->throttle.load(); }

void ZVMidiDestination::update(std::uint16_t bytesPerSecond, std::uint16_t chunkSize) {
  // A zero would make the period zero or endless and a chunk unable to hold a byte.
  if (bytesPerSecond == 0) bytesPerSecond = defaultBytesPerSecond;
  if (chunkSize == 0) chunkSize = defaultChunkSize;
  // A chunk must hold the longest message other than sysex, or a note could leave in two
  // pieces that a receiver taking whole packets would drop.
  chunkSize = std::max(chunkSize, minimumChunkSize);
  core_->pace.store(packPace(chunkSize, bytesPerSecond));
  rescheduleTimer();
}

void ZVMidiDestination::rescheduleTimer() { core_->restartTimer(); }

void ZVMidiDestination::send(const MidiMessage& message, std::uint64_t owner) {
  Bytes bytes = message.bytes();
  if (message.isSysex() && !isWellFormedSysex(bytes)) {
    print("Error sending MIDI: malformed system exclusive message of " + std::to_string(bytes.size()) +
          " bytes not sent");
    return;
  }
  std::string refused;
  {
    std::lock_guard lock(core_->queueMutex);
    if (!core_->closed) {
      core_->nextChunks.enqueue(Core::Waiting{std::move(bytes), owner});
      return;
    }
    refused = core_->closedCause;
  }
  core_->failed.onNext(refused);
}

void ZVMidiDestination::flush(std::uint64_t owner) { core_->flush(owner); }

void ZVMidiDestination::fail(const std::string& cause) { core_->fail(cause, false); }

void ZVMidiDestination::setQueuedCheck(std::function<std::size_t()> queued) {
  std::lock_guard lock(core_->queueMutex);
  core_->queuedCheck = std::move(queued);
}

void ZVMidiDestination::close(const std::string& cause) { core_->fail(cause, true); }

Duration ZVMidiDestination::timeToFinish() const {
  const std::int64_t ticks = core_->ticksToFinish(chunkSize());
  return ticks == 0 ? Duration::zero() : (ticks + 1) * period();
}

Duration ZVMidiDestination::period(std::uint16_t bytesPerSecond, std::uint16_t chunkSize) {
  return Duration(static_cast<std::int64_t>(chunkSize) * 1'000'000'000 / std::max<std::int64_t>(bytesPerSecond, 1));
}

}  // namespace zv
