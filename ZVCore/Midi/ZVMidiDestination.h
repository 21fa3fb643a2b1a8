#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ZVAPI/Midi/MidiMessage.h"
#include "ZVAPI/Vocabulary/Bytes.h"
#include "ZVCore/Kernel/Clock.h"
#include "ZVCore/Kernel/Executor.h"
#include "ZVCore/Kernel/Observable.h"
#include "ZVCore/Midi/MidiService.h"

namespace zv {

/// What became of one message queued at a destination, told once for each message, in the order
/// its owner queued them: it arrived (at once where the system hands each chunk on as it is
/// sent; a JACK server hands them on at its next cycles, and says later whether those went
/// right), it left without the system being able to tell whether all of it arrived, or some of
/// it never left (dropped by a flush, an abort or a failure before or while it went, or refused).
/// A message is told once all of it that will ever leave has left and been settled, after the
/// count of its last bytes on `sent`.
struct ZVMidiArrival {
  enum class Fate { confirmed, doubted, dropped };
  Fate fate = Fate::confirmed;
  /// The message's bytes, and of them those that never left.
  int bytes = 0;
  int unsent = 0;
  /// Whose message it was, and its place among the messages that owner queued here.
  std::uint64_t owner = 0;
  std::uint64_t sequence = 0;
};

/// What a flush left of an owner's messages: the bytes still to leave of its message on its way,
/// which goes on to its F7 (0 for none), and whether any of its messages, or the rest of a buffer
/// after the message on its way, will now never leave.
struct ZVMidiFinishing {
  int rest = 0;
  bool dropped = false;
};

/// What a module's command runner sees of its destination's sender: how many of its bytes each
/// chunk carried as it left, a way to drop what it has queued and has not begun to leave, and
/// each failure of the destination.
struct ZVMidiSendChannel {
  /// The owner's share of each chunk that carried some of its bytes, as it left.
  Observable<int> sent;
  /// Does nothing once the sender is gone.
  std::function<void()> flush;
  /// The cause, each time the destination failed to take a chunk or has gone: whatever was
  /// queued there then was dropped, of every sender of the destination.
  Observable<std::string> failed;
  /// What became of each of the owner's messages; absent where what left counts as arrived.
  std::optional<Observable<ZVMidiArrival>> arrivals;
  /// As `flush`, and the message on its way goes too where it is of the same owner: its rest
  /// never leaves. Absent where the channel has no such thing; does nothing once the sender is
  /// gone.
  std::function<void()> abort;
  /// As `flush`, and tells at once what of the owner's is still to leave: a send that stops with
  /// the port healthy waits for it before it ends. Absent where the channel has no such thing;
  /// nothing left once the sender is gone.
  std::function<ZVMidiFinishing()> finish;
  /// The time between two chunks at the destination's pace now; absent where it has none.
  std::function<Duration()> period;
  /// When the destination last sent a chunk, whoever's bytes it carried (none yet: absent); absent
  /// where it cannot tell. A port shared with other modules may carry theirs for long while the
  /// owner's wait behind them: it is busy, not stalled.
  std::function<std::optional<TimePoint>()> lastChunk;
  /// How long, in all, what was to leave waited while the system held the destination
  /// (`setHoldCheck`): the ticks it let go by with something to send, and the time what it had
  /// handed on waited in the system, as the system last told (`setQueuedCheck`); absent where it
  /// cannot tell. A pause that ran while it grew ran while bytes waited, not after them.
  std::function<Duration()> heldTime;
};

/// The paced sender of one MIDI destination. Instruments lose data that arrives faster than
/// they can take it, so messages are queued whole and leave on a fixed clock: at most
/// `chunkSize` bytes every `chunkSize / bytesPerSecond` seconds. A message that fits in a
/// chunk is never split; a longer one (a large sysex) fills the room left in the current chunk
/// and goes on in the following ones before anything queued after it.
///
/// `send`, `flush` and `update` may be called from any thread. Chunks and their counts are
/// emitted on the timer executor, one tick at a time.
class ZVMidiDestination {
 public:
  static constexpr std::uint16_t defaultChunkSize = 32;
  static constexpr std::uint16_t defaultBytesPerSecond = 3125;
  /// The longest message other than sysex: smaller chunk sizes are raised to it.
  static constexpr std::uint16_t minimumChunkSize = 3;

  /// Starts the clock at the default pace; ticks run on `timer`.
  explicit ZVMidiDestination(Executor& timer);
  /// Stops the clock; whatever is still queued is dropped.
  ~ZVMidiDestination();
  ZVMidiDestination(const ZVMidiDestination&) = delete;
  ZVMidiDestination& operator=(const ZVMidiDestination&) = delete;

  /// Each chunk to be sent, as it leaves.
  Observable<Bytes> output() const;
  /// The byte count of each chunk once it has left: right after the chunk, once the system has
  /// taken it; none for a chunk that failed.
  Observable<int> sent() const;
  /// What became of each message, with its owner: at once where the system hands each chunk on
  /// as it is sent, and where it keeps a queue of its own (`setQueuedCheck`) once it knows.
  Observable<ZVMidiArrival> arrivals() const;
  /// The cause of each failure (`fail`, `close`, a message sent once closed).
  Observable<std::string> failed() const;
  /// The channel of what `owner` sends: its counts are of that owner's bytes, and its flush and
  /// abort touch only that owner's messages. Owner 0 stands for every sender of the destination.
  /// A channel tells the counts and fates only of what is queued after it was made: what an
  /// earlier channel of the owner still has on its way is that one's, not the next send's.
  ZVMidiSendChannel sendChannel(std::uint64_t owner = 0) const;

  std::uint16_t chunkSize() const;
  std::uint16_t bytesPerSecond() const;
  /// The time between two chunks at the current pace.
  Duration period() const;
  /// Kept for the settings it comes from; every message is paced whatever its value.
  bool throttle() const;

  /// Takes a new pace; a zero in either falls back to its default, and a chunk size below the
  /// minimum is raised to it. The new period runs from now: the next chunk leaves one new
  /// period from now, never sooner. Queued data stays queued.
  void update(std::uint16_t bytesPerSecond, std::uint16_t chunkSize);
  /// Restarts the clock at the current pace from now.
  void rescheduleTimer();

  /// Queues the message's bytes for `owner` (a module's connection; 0 for none). A system
  /// exclusive message whose bytes are not one or more whole F0 … F7 messages with data bytes
  /// below 80 is not sent: it would reach the instrument as something else. The line
  /// "Error sending MIDI: " and the reason is printed.
  void send(const MidiMessage& message, std::uint64_t owner = 0);
  /// Drops every queued message that has not begun to leave; those of `owner` alone when it is
  /// not 0. A message of the owner's that has begun to leave goes on to its F7: an instrument
  /// given the start of a message without its end takes whatever comes next as the rest of it.
  /// Another owner's message is never touched.
  void flush(std::uint64_t owner = 0);
  /// As `flush`, and the message on its way goes as well where it is `owner`'s (or with owner
  /// 0): the rest of it never leaves. What of the owner's had left is still told of in its turn,
  /// to the channel it was sent through only. For a send whose port failed or changed, none of
  /// whose bytes may reach the instrument any more.
  void abort(std::uint64_t owner = 0);
  /// As `flush`, and tells what of the owner's (every owner's, with owner 0) is still to leave.
  ZVMidiFinishing finish(std::uint64_t owner = 0);
  /// The chunk handed on last did not leave, or the destination takes nothing now: its count is
  /// not reported, everything queued is dropped, the message on its way with it (the rest of a
  /// message cut off never follows, whenever the destination takes bytes again), and `failed`
  /// tells the cause. May be called from within a subscriber of `output`.
  void fail(const std::string& cause);
  /// The destination has gone: as `fail`, and every message sent from now on is dropped and
  /// told as failed for the same cause.
  void close(const std::string& cause);
  /// What the system holds of the bytes handed on, asked on the timer while some of them are
  /// not yet known to have arrived; one that throws fails the destination with its cause.
  void setQueuedCheck(std::function<MidiService::Backlog()> backlog);
  /// Whether the system holds what is handed on now, asked on the timer before each chunk: while
  /// it does, no chunk is cut and the clock's ticks go by, so that what waits leaves at the pace
  /// once the system takes it again rather than all at once, and the counts of what left come
  /// only then.
  void setHoldCheck(std::function<bool()> holding);
  /// How long what is still queued (after a flush, the end of the message on its way) takes to
  /// leave at the current pace, one period for the tick that starts it included; zero when
  /// nothing waits.
  Duration timeToFinish() const;

  /// The time `chunkSize` bytes take at `bytesPerSecond`.
  static Duration period(std::uint16_t bytesPerSecond, std::uint16_t chunkSize);

 private:
  struct Core;
  std::shared_ptr<Core> core_;
};

}  // namespace zv
