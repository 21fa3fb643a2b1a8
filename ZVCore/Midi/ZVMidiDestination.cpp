#include "ZVCore/Midi/ZVMidiDestination.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <exception>
#include <functional>
#include <map>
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

  /// An owner's bytes in a chunk.
  struct Share {
    std::uint64_t owner = 0;
    int count = 0;
    /// The place of the message the bytes are of: a channel counts only its own messages.
    std::uint64_t sequence = 0;
  };
  static void addShare(std::vector<Share>& shares, std::uint64_t owner, std::size_t bytes, std::uint64_t sequence) {
    if (!shares.empty() && shares.back().owner == owner && shares.back().sequence == sequence) {
      shares.back().count += static_cast<int>(bytes);
    } else {
      shares.push_back(Share{owner, static_cast<int>(bytes), sequence});
    }
  }

  /// One tick of the clock: cuts the next chunk and hands it on, then tells what became of
  /// what has left.
  void tick() {
    std::optional<Bytes> chunk;
    std::vector<Share> shares;
    std::function<bool()> holds;
    {
      std::lock_guard lock(queueMutex);
      if (holdCheck && (inProgress || !nextChunks.isEmpty())) {
        holds = holdCheck;
      } else {
        chunk = nextChunk(chunkSizeOf(pace.load()), shares);
      }
    }
    // A chunk handed to a system that holds what it is given would leave with the others held
    // when it lets them go, all at once: the instrument would drop what comes faster than its
    // pace, and a pause the runner kept meanwhile would be gone. So nothing is cut while it
    // holds, and the pace after the hold is this clock's. Only what the system had taken before
    // the hold (since its last cycle, about a chunk) may leave with the first chunk after it.
    if (holds) {
      if (holds()) {
        heldFor.fetch_add(currentPeriod().count());
      } else {
        std::lock_guard lock(queueMutex);
        chunk = nextChunk(chunkSizeOf(pace.load()), shares);
      }
    }
    if (chunk) {
      const int count = static_cast<int>(chunk->size());
      chunkFailed = false;
      const TimePoint handing = timer.now();
      output.onNext(std::move(*chunk));
      // A system that kept the tick far longer than a period (the port opened for a send's first
      // chunk, a server holding its lock) kept what was to leave: a pause that ran meanwhile ran
      // while the message waited.
      if (const Duration took = timer.now() - handing; took > currentPeriod()) heldFor.fetch_add(took.count());
      // What did not leave is not counted: a runner waiting for it learns of the failure
      // instead. What did, counts at once: the pace of what follows it runs from here, whatever
      // the system does with it later.
      if (!chunkFailed.exchange(false)) {
        lastChunkAt.store(timer.now().time_since_epoch().count());
        sent.onNext(count);
        for (const Share& share : shares) ownerSent.onNext(share);
      }
    }
    tellWhatBecameOfIt();
  }

  /// Tells, oldest first, what became of each message: arrived or in doubt once the system
  /// holds none of what left of it, dropped where some of it never left. What the system still
  /// holds is asked about again until it holds none of it.
  void tellWhatBecameOfIt() {
    std::function<MidiService::Backlog()> check;
    bool anyHeld = false;
    {
      std::lock_guard lock(queueMutex);
      if (ledger.empty()) return;
      check = queuedCheck;
      for (const Entry& entry : ledger) anyHeld = anyHeld || entry.settled < entry.left;
    }
    MidiService::Backlog backlog;
    if (check && anyHeld) {
      try {
        backlog = check();
      } catch (const std::exception& e) {
        print(std::string("Error sending MIDI: ") + e.what());
        fail(e.what(), false);
        return;
      }
      // Only what is not yet known to have arrived can have waited in the system. A port made
      // anew tells from nothing.
      const Duration::rep told = std::chrono::duration_cast<Duration>(backlog.held).count();
      systemHeld.fetch_add(told >= systemHeldTold ? told - systemHeldTold : told);
      systemHeldTold = told;
    }
    std::vector<ZVMidiArrival> told;
    bool stillHeld = false;
    {
      std::lock_guard lock(queueMutex);
      settle(backlog);
      while (!ledger.empty() && ledger.front().isFinal()) {
        const Entry& entry = ledger.front();
        ZVMidiArrival arrival{ZVMidiArrival::Fate::confirmed, static_cast<int>(entry.bytes), 0, entry.owner, entry.sequence};
        if (entry.dropped) {
          arrival.fate = ZVMidiArrival::Fate::dropped;
          arrival.unsent = static_cast<int>(entry.bytes - entry.left);
        } else if (entry.doubted) {
          arrival.fate = ZVMidiArrival::Fate::doubted;
        }
        told.push_back(arrival);
        if (inProgressEntry == &ledger.front()) inProgressEntry = nullptr;
        ledger.pop_front();
      }
      for (const Entry& entry : ledger) stillHeld = stillHeld || entry.settled < entry.left;
    }
    for (const auto& arrival : told) arrivals.onNext(arrival);
    // At a slow pace the ticks are far apart: what arrives is asked about sooner than the next.
    if (stillHeld && currentPeriod() > 2 * followUpInterval && !followUpPending.exchange(true)) {
      timer.postAfter(followUpInterval, [weak = self] {
        if (auto core = weak.lock()) {
          core->followUpPending = false;
          core->tellWhatBecameOfIt();
        }
      });
    }
  }

  // Called with the queue lock held. Of the bytes handed on and not yet settled, the system
  // holds the latest `unconfirmed`; the `doubted` before those went in doubt; the older ones
  // arrived.
  void settle(const MidiService::Backlog& backlog) {
    std::size_t held = 0;
    for (const Entry& entry : ledger) held += entry.left - entry.settled;
    const std::size_t told = held - std::min(backlog.unconfirmed, held);
    const std::size_t doubted = std::min(backlog.doubted, told);
    std::size_t toConfirm = told - doubted, toDoubt = doubted;
    for (Entry& entry : ledger) {
      if (toConfirm + toDoubt == 0) break;
      const std::size_t open = entry.left - entry.settled;
      const std::size_t confirmed = std::min(toConfirm, open);
      toConfirm -= confirmed;
      const std::size_t inDoubt = std::min(toDoubt, open - confirmed);
      toDoubt -= inDoubt;
      entry.settled += confirmed + inDoubt;
      entry.doubted = entry.doubted || inDoubt > 0;
    }
  }

  Duration currentPeriod() const {
    const std::uint32_t now = pace.load();
    return ZVMidiDestination::period(bytesPerSecondOf(now), chunkSizeOf(now));
  }

  static constexpr Duration followUpInterval = std::chrono::milliseconds(10);

  void fail(const std::string& cause, bool forGood) {
    {
      std::lock_guard lock(queueMutex);
      if (forGood) {
        closed = true;
        closedCause = cause;
      }
      // Nothing of it arrives now: what the system held is lost with it, and what waited here
      // never leaves. The system tells nothing more of what it held.
      for (Entry& entry : ledger) {
        if (entry.settled < entry.left) entry.dropped = true;
        entry.settled = entry.left;
      }
      dropQueued(0);
      dropInProgress();
    }
    chunkFailed = true;
    failed.onNext(cause);
  }

  // Called with the queue lock held. A message that never leaves is told in its turn, after those
  // of its owner queued before it.
  void noteDropped(std::uint64_t owner, std::size_t bytes, std::uint64_t sequence) {
    ledger.push_back(Entry{owner, bytes, 0, 0, false, true, true, sequence});
  }
  /// The place of the owner's next message.
  // Called with the queue lock held.
  std::uint64_t nextSequence(std::uint64_t owner) { return ++sequences[owner]; }

  // Called with the queue lock held.
  void takeInProgress(std::size_t take, Bytes& chunk, std::vector<Share>& shares) {
    const auto from = inProgress->begin() + static_cast<std::ptrdiff_t>(inProgressOffset);
    chunk.insert(chunk.end(), from, from + static_cast<std::ptrdiff_t>(take));
    addShare(shares, inProgressOwner, take, inProgressSequence);
    inProgressOffset += take;
    if (inProgressEntry) inProgressEntry->left += take;
    if (inProgressOffset == inProgress->size()) {
      if (inProgressEntry) inProgressEntry->complete = true;
      inProgress.reset();
      inProgressOffset = 0;
      inProgressEntry = nullptr;
    }
  }

  // Called with the queue lock held.
  std::optional<Bytes> nextChunk(std::size_t chunkSize, std::vector<Share>& shares) {
    if (!inProgress && nextChunks.isEmpty()) return std::nullopt;
    Bytes chunk;
    chunk.reserve(chunkSize);
    if (inProgress) takeInProgress(std::min(inProgress->size() - inProgressOffset, chunkSize), chunk, shares);
    while (chunk.size() < chunkSize) {
      const Waiting* waiting = nextChunks.front();
      if (!waiting) break;
      const Bytes& front = waiting->bytes;
      const std::size_t room = chunkSize - chunk.size();
      if (front.size() <= room) {
        chunk.insert(chunk.end(), front.begin(), front.end());
        addShare(shares, waiting->owner, front.size(), waiting->sequence);
        ledger.push_back(Entry{waiting->owner, front.size(), front.size(), 0, false, false, true, waiting->sequence});
        (void)nextChunks.dequeue();
      } else if (front.size() <= chunkSize) {
        break;  // fits in a chunk of its own: waits for the next tick rather than being split
      } else {
        auto started = nextChunks.dequeue();
        inProgressOwner = started->owner;
        inProgressSequence = started->sequence;
        ledger.push_back(Entry{started->owner, started->bytes.size(), 0, 0, false, false, false, started->sequence});
        inProgressEntry = &ledger.back();
        inProgress = std::move(started->bytes);
        inProgressOffset = 0;
        takeInProgress(room, chunk, shares);
      }
    }
    if (chunk.empty()) return std::nullopt;
    return chunk;
  }

  ZVMidiFinishing flush(std::uint64_t owner) {
    std::lock_guard lock(queueMutex);
    ZVMidiFinishing left;
    left.dropped = dropQueued(owner);
    if (inProgress && (owner == 0 || inProgressOwner == owner)) {
      left.dropped = endInProgressAtItsMessage() || left.dropped;
      if (inProgress) left.rest = static_cast<int>(inProgress->size() - inProgressOffset);
    }
    return left;
  }

  // Called with the queue lock held. Whether any message was dropped.
  bool dropQueued(std::uint64_t owner) {
    Queue<Waiting> kept;
    bool dropped = false;
    while (auto waiting = nextChunks.dequeue()) {
      if (owner != 0 && waiting->owner != owner) {
        kept.enqueue(std::move(*waiting));
      } else {
        noteDropped(waiting->owner, waiting->bytes.size(), waiting->sequence);
        dropped = true;
      }
    }
    nextChunks = std::move(kept);
    return dropped;
  }

  // Called with the queue lock held.
  void dropInProgress() {
    if (!inProgress) return;
    if (inProgressEntry) {
      inProgressEntry->dropped = true;
      inProgressEntry->complete = true;
    }
    inProgress.reset();
    inProgressOffset = 0;
    inProgressEntry = nullptr;
  }

  void abort(std::uint64_t owner) {
    std::lock_guard lock(queueMutex);
    dropQueued(owner);
    if (inProgress && (owner == 0 || inProgressOwner == owner)) dropInProgress();
  }

  /// A buffer may hold several whole sysex messages: of the one on its way only the message
  /// that has begun goes on, to its F7; the rest of the buffer never leaves.
  // Called with the queue lock held. Whether some of the buffer will now never leave.
  bool endInProgressAtItsMessage() {
    if (!inProgress) return false;
    Bytes& bytes = *inProgress;
    if (inProgressOffset > 0 && bytes[inProgressOffset - 1] == 0xF7) {
      dropInProgress();
      return true;
    }
    const auto end = std::find(bytes.begin() + static_cast<std::ptrdiff_t>(inProgressOffset), bytes.end(), std::uint8_t{0xF7});
    if (end != bytes.end() && end + 1 != bytes.end()) {
      bytes.erase(end + 1, bytes.end());
      if (inProgressEntry) inProgressEntry->dropped = true;
      return true;
    }
    return false;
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
  /// Each owner's share of each chunk that left.
  PublishRelay<Share> ownerSent;
  PublishRelay<ZVMidiArrival> arrivals;
  PublishRelay<std::string> failed;
  std::atomic<bool> followUpPending{false};
  /// Set by a failure during the tick that hands a chunk on.
  std::atomic<bool> chunkFailed{false};
  std::atomic<std::uint32_t> pace{packPace(defaultChunkSize, defaultBytesPerSecond)};
  std::atomic<bool> throttle{false};
  /// When the last chunk left, in nanoseconds of the timer's clock; 0 for none yet.
  std::atomic<std::int64_t> lastChunkAt{0};

  /// A whole message and the connection it came from.
  struct Waiting {
    Bytes bytes;
    std::uint64_t owner = 0;
    std::uint64_t sequence = 0;
  };

  std::mutex queueMutex;
  Queue<Waiting> nextChunks;
  /// A message longer than a chunk that has begun to leave, and how much of it has left.
  std::optional<Bytes> inProgress;
  std::size_t inProgressOffset = 0;
  std::uint64_t inProgressOwner = 0;
  std::uint64_t inProgressSequence = 0;
  /// How many messages each owner has queued: the place of its last.
  std::map<std::uint64_t, std::uint64_t> sequences;
  /// The destination has gone: nothing is queued any more.
  bool closed = false;
  std::string closedCause;
  /// The messages that began to leave or never will, in that order, whose fate is still to be
  /// told: how much of each has left, how much of that the system has settled, whether any of
  /// it went in doubt or never left, and whether all of it that will leave has left.
  struct Entry {
    std::uint64_t owner = 0;
    std::size_t bytes = 0;
    std::size_t left = 0;
    std::size_t settled = 0;
    bool doubted = false;
    bool dropped = false;
    bool complete = false;
    std::uint64_t sequence = 0;
    bool isFinal() const { return complete && settled == left; }
  };
  /// A deque: its elements stay where they are as others come and go at its ends.
  std::deque<Entry> ledger;
  /// The entry of the message on its way.
  Entry* inProgressEntry = nullptr;
  std::function<MidiService::Backlog()> queuedCheck;
  std::function<bool()> holdCheck;
  /// The time of the ticks that cut nothing while something waited, the system holding, and the
  /// time the system held what was handed on, as it last told.
  std::atomic<Duration::rep> heldFor{0};
  std::atomic<Duration::rep> systemHeld{0};
  /// What the system told last (the timer's own).
  Duration::rep systemHeldTold = 0;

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

Observable<ZVMidiArrival> ZVMidiDestination::arrivals() const { return core_->arrivals.asObservable(); }

ZVMidiSendChannel ZVMidiDestination::sendChannel(std::uint64_t owner) const {
  std::weak_ptr<Core> weak = core_;
  std::uint64_t from = 0;
  if (owner != 0) {
    std::lock_guard lock(core_->queueMutex);
    from = core_->sequences[owner] + 1;
  }
  Observable<int> counts = owner == 0 ? sent()
                                      : core_->ownerSent.asObservable()
                                            .filter([owner, from](const Core::Share& s) { return s.owner == owner && s.sequence >= from; })
                                            .map([](const Core::Share& s) { return s.count; });
  ZVMidiSendChannel channel{std::move(counts),
                            [weak, owner] {
                              if (auto core = weak.lock()) core->flush(owner);
                            },
                            failed()};
  channel.arrivals = owner == 0
                         ? arrivals()
                         : arrivals().filter([owner, from](const ZVMidiArrival& a) { return a.owner == owner && a.sequence >= from; });
  channel.abort = [weak, owner] {
    if (auto core = weak.lock()) core->abort(owner);
  };
  channel.finish = [weak, owner] {
    auto core = weak.lock();
    return core ? core->flush(owner) : ZVMidiFinishing{};
  };
  channel.period = [weak] {
    auto core = weak.lock();
    return core ? core->currentPeriod() : period(defaultBytesPerSecond, defaultChunkSize);
  };
  channel.lastChunk = [weak]() -> std::optional<TimePoint> {
    auto core = weak.lock();
    const std::int64_t at = core ? core->lastChunkAt.load() : 0;
    if (at == 0) return std::nullopt;
    return TimePoint(Duration(at));
  };
  channel.heldTime = [weak]() -> Duration {
    auto core = weak.lock();
    return core ? Duration(core->heldFor.load() + core->systemHeld.load()) : Duration::zero();
  };
  return channel;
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
  const bool wellFormed = !message.isSysex() || isWellFormedSysex(bytes);
  if (!wellFormed) {
    print("Error sending MIDI: malformed system exclusive message of " + std::to_string(bytes.size()) +
          " bytes not sent");
  }
  std::string refused;
  {
    std::lock_guard lock(core_->queueMutex);
    if (wellFormed && !core_->closed) {
      core_->nextChunks.enqueue(Core::Waiting{std::move(bytes), owner, core_->nextSequence(owner)});
      return;
    }
    // Never leaves: told as dropped in its turn.
    core_->noteDropped(owner, message.count(), core_->nextSequence(owner));
    if (!wellFormed) return;
    refused = core_->closedCause;
  }
  core_->failed.onNext(refused);
}

void ZVMidiDestination::flush(std::uint64_t owner) { core_->flush(owner); }

ZVMidiFinishing ZVMidiDestination::finish(std::uint64_t owner) { return core_->flush(owner); }

void ZVMidiDestination::fail(const std::string& cause) { core_->fail(cause, false); }

void ZVMidiDestination::abort(std::uint64_t owner) { core_->abort(owner); }

void ZVMidiDestination::setQueuedCheck(std::function<MidiService::Backlog()> backlog) {
  std::lock_guard lock(core_->queueMutex);
  core_->queuedCheck = std::move(backlog);
}

void ZVMidiDestination::setHoldCheck(std::function<bool()> holding) {
  std::lock_guard lock(core_->queueMutex);
  core_->holdCheck = std::move(holding);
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
