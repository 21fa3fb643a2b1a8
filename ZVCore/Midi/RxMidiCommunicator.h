#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ZVAPI/Midi/MidiMessage.h"
#include "ZVAPI/Midi/RxMidi.h"
#include "ZVCore/Kernel/Clock.h"
#include "ZVCore/Kernel/Disposable.h"
#include "ZVCore/Kernel/Executor.h"
#include "ZVCore/Kernel/Observable.h"
#include "ZVCore/Kernel/Subject.h"
#include "ZVCore/Midi/Queue.h"
#include "ZVCore/Midi/ZVMidiDestination.h"

namespace zv {

class FetchHandler;
class ThreadExecutor;

/// Runs the MIDI commands of one module, strictly one after another. Each command becomes
/// small steps (a status, a message to send, a pause, a reply to await, the wait for the sent
/// bytes to leave) executed in order on the runner's own serial executor; a command that
/// arrives while another runs waits behind it. A send finishes only when the destination's
/// sender reports its bytes gone; a fetch collects incoming sysex through a fetch handler until
/// its truss finds the data complete. Everything is reported on `status` and `busy`.
///
/// No fetch waits forever. The instrument has `replyPatience` to begin its answer, however
/// large the answer is: one that is not there is known as soon for a bank as for a patch. Once
/// the answer has begun, an awaited reply may keep silent for `replyPatience` and then take the
/// time the bytes it still awaits need at MIDI speed; every message it brings starts that time
/// again. A dump the musician has to start on the instrument gets `manualDumpPatience` to begin.
/// When the time runs out the fetch ends as `failed`, with a reason that says what came, and
/// whatever was queued behind it runs on. After its last request a fetch that has no result
/// waits `latePatience` more for the rest of a reply longer than it was awaited; what has come
/// by then and does not make the window's data ends it the same way. `cancel()` ends a fetch
/// sooner.
///
/// All state lives on the runner's executor. The public operations may be called from any
/// thread: they subscribe on the caller's thread and hand every element to the executor. The
/// streams emit on the executor. Tasks and subscriptions hold the runner weakly and do nothing
/// once it is gone.
class RxMidiCommunicator : public std::enable_shared_from_this<RxMidiCommunicator> {
  struct Passkey {};

 public:
  /// The name of the runner's own executor.
  static constexpr const char* queueName = "com.mrkwl.zorvane.rxmidi-cmd";
  /// How long a drain waits without any sent count before the send counts as failed.
  static constexpr Duration drainFallbackDelay = std::chrono::seconds(5);
  /// Why a send or fetch without a destination ends at its first message.
  static constexpr const char* noDestination = "no MIDI destination is connected";
  /// Why a send whose destination took nothing for `drainFallbackDelay` beyond its pace ends.
  static constexpr const char* stalledDestination = "the MIDI destination took nothing for 5 seconds";
  /// Why a send ends that the MIDI system left in doubt object after object, however often
  /// they went again.
  static constexpr const char* unsureDestination = "the MIDI system could not tell, time after time, whether what was sent arrived";
  /// Why a send ends of which the destination dropped a part.
  static constexpr const char* droppedBytes = "the MIDI destination dropped part of what was sent";
  /// How many times in a row a send goes back to a message in doubt, none of its messages
  /// known to have arrived meanwhile, before it gives up. A server that misses a cycle every
  /// fifth of a second leaves most long messages in doubt, one try after another: eight tries in
  /// a row were not always enough for a bank that then got through.
  static constexpr int maxGoBacks = 32;
  /// Progress from sent counts is reported at most this often.
  static constexpr Duration progressInterval = std::chrono::milliseconds(100);
  /// How long an awaited reply may keep silent, besides the time its bytes take on the wire:
  /// long enough for an instrument to begin a dump, short enough that a musician waits for no
  /// answer that will never come.
  static constexpr Duration replyPatience = std::chrono::seconds(5);
  /// The same for a dump that nothing can ask for, which the musician starts on the instrument.
  static constexpr Duration manualDumpPatience = std::chrono::seconds(60);
  /// How long a reply that has begun may pause once every request of its fetch has been
  /// answered: an instrument sends the rest of a dump without such gaps.
  static constexpr Duration latePatience = std::chrono::seconds(1);
  /// MIDI's own speed, 31250 baud of ten bits a byte: no instrument sends faster over a cable.
  static constexpr double midiBytesPerSecond = 3125;
  /// How long a send of several commands whose size is known waits, with the runner idle, for
  /// its next command before it counts as ended: its parts follow one another within a
  /// fraction of that.
  static constexpr Duration sendPartPatience = std::chrono::seconds(2);

  /// A runner on an executor of its own (a thread named `queueName`).
  static std::shared_ptr<RxMidiCommunicator> create();
  /// A runner on `cmdQueue`, which must be serial and outlive the runner.
  static std::shared_ptr<RxMidiCommunicator> create(Executor& cmdQueue);

  RxMidiCommunicator(Passkey, Executor* cmdQueue);
  ~RxMidiCommunicator();
  RxMidiCommunicator(const RxMidiCommunicator&) = delete;
  RxMidiCommunicator& operator=(const RxMidiCommunicator&) = delete;

  /// The module's incoming messages, replacing any earlier stream; nothing when absent.
  void setMidiIn(std::optional<Observable<MidiMessage>> midiIn);
  /// The sent counts, flush and failures of the module's destination. A send with bytes still
  /// waiting for the old destination, or between two of its parts, ends as failed: nothing
  /// tells that they arrived.
  void setSendChannel(std::optional<ZVMidiSendChannel> channel);

  /// Outgoing messages, for the module's destination.
  Observable<MidiMessage> midiOut() const { return midiOut_.asObservable(); }
  /// Progress; a new observer first receives the latest status (`idle` at first). A command's
  /// progress and the bytes its statuses say remain are its own, whatever waits behind it;
  /// those of a command that carries the size of its send (`jobBytes`) are the whole send's,
  /// counted once from 0 over all of its commands, and only its last one ends with nothing to
  /// remain.
  Observable<RxMidi::Status> status() const { return status_.asObservable(); }
  /// Whether steps are queued; repeats removed, a new observer first receives the current value.
  Observable<bool> busy() const { return busy_.asObservable().distinctUntilChanged(); }
  /// An object of a send (a patch, a part): its job, and its place among all the objects of the
  /// commands of that job, counted from 0 in the order the commands started.
  struct SentUnit {
    std::uint64_t job = 0;
    int unit = 0;
    bool operator==(const SentUnit&) const = default;
  };
  /// Each object of a send that has arrived whole (without word of arrival: left whole), once.
  /// An object lost on the way is never told here, and those after it keep their own places.
  Observable<SentUnit> unitsSent() const { return unitsSent_.asObservable(); }
  /// Each object of a send that has begun to arrive: one of its messages is known to have
  /// arrived whole (without word of arrival: its first message's bytes have all left), before its
  /// end on `unitsSent`. An object cut off after that is at the instrument in part; one cut off
  /// inside its first message is not at all, as an instrument takes only whole messages. A send
  /// that fails tells here too, before its end, each object one of whose messages went out whole
  /// in one of its tries, with no word whether it arrived, that never went out whole: it may be
  /// there in part.
  Observable<SentUnit> unitsBegun() const { return unitsBegun_.asObservable(); }
  /// Each object of a send that ended with the object out whole but with no word whether it
  /// arrived: the MIDI system left it in doubt and it did not go again (the send stopped, or
  /// gave up). The instrument may hold it, or part of it.
  Observable<SentUnit> unitsInDoubt() const { return unitsInDoubt_.asObservable(); }
  /// Of a send that is one object whose messages stand alone (a whole bank of data sets) and
  /// that ended before all of it arrived: how many of its messages arrived whole, and how many
  /// went out with no word whether they arrived. Told once, before the send's end.
  struct PartsTold {
    std::uint64_t job = 0;
    int unit = 0;
    int arrived = 0;
    int inDoubt = 0;
    int of = 0;
    bool operator==(const PartsTold&) const = default;
  };
  Observable<PartsTold> partsTold() const { return partsTold_.asObservable(); }
  /// Each command given to the runner that it let go with nothing of it run, and that no status
  /// tells of: one of a send that had ended before it came (canceled, or failed at its port), and
  /// each one that waited behind another when `cancelAll` stopped that. Every other command that
  /// never runs ends with its send's `canceled` or `failed`: whoever keeps a book of what it
  /// handed on learns of each one that never goes.
  Observable<RxMidi::Command> commandsDropped() const { return commandsDropped_.asObservable(); }

  /// Runs every command of the stream, for the runner's lifetime. May be called any number of
  /// times.
  void observeCommands(const Observable<RxMidi::Command>& commands);
  /// Abandons the command in progress, and every other command of the send it is part of
  /// (its `job`), queued or still to come; the status becomes `canceled`, with the send's job.
  /// A send stops between two of its objects: the one on its way (a patch of a bank, a part of
  /// a backup) leaves whole first, and `canceled` comes once it has. A fetch, or a send between
  /// objects, stops at once: the destination drops what the module queued there and has not
  /// begun to leave, even while the runner sleeps in a pause, and the message on its way ends
  /// with its F7. The runner takes no step until the cancel has run. While the runner is idle
  /// the cancel is the last command's. The other commands queued behind it run on; without them
  /// `busy` becomes false. The current fetch gives no result afterwards.
  void cancel();
  /// Every command queued stops at once, the message on its way ending with its F7: the module
  /// stops sending.
  void cancelAll();
  /// Every command queued stops as `cancel` stops a send: the object a send has on its way
  /// (a patch of a bank, a part) leaves whole first, with its end reported on `unitsSent`, and
  /// every send and fetch that does not run on reports `canceled` with its job. A fetch stops at
  /// once. Commands that come later are refused. `done` runs on the runner's executor once
  /// nothing of it is left to leave; at once when the runner is idle.
  void endAll(std::function<void()> done);
  /// Ends the send or fetch `job` as `cancel` ends it, wherever it is: under way, queued behind
  /// other commands or between two of its parts. Nothing for one that has ended, or was ended
  /// already.
  void cancelSend(std::uint64_t job);
  /// The runner stops for good, before what its work reaches goes: its own thread finishes the
  /// task it runs and ends, and nothing queued there runs; what waited for `endAll` is dropped
  /// uncalled, every subscription ends, and commands that come later are refused. Nothing is
  /// told of it. On an executor given to it, call it where that executor runs no task meanwhile
  /// (on its thread): what is queued there still runs, and finds nothing to do.
  void close();

  Executor& cmdQueue() const { return *cmdQueue_; }
  /// How many times the runner's sends went back to messages in doubt since it was made: each
  /// is a time the MIDI system could not tell whether what was sent arrived. From any thread.
  std::uint64_t goBacks() const { return goBacks_.load(); }

 private:
  void post(void (RxMidiCommunicator::*member)());
  /// Runs the next step as a task of its own, `delay` from now.
  void postRunNext(Duration delay);
  /// A cancel has run: the step it held back runs now.
  void resumeAfterCancel();
  void enqueue(const RxMidi::Command& command);
  void expand(const RxMidi::Command& command);
  void runNext();
  /// Removes the front step and runs the next one as a task of its own.
  void advance();
  void runStatusChange(const RxMidi::Status& status);
  void runWait(double seconds);
  void runSendMsg(const RxMidi::Subcommand& step, const MidiMessage& message);
  void emitProgress(const RxMidi::Command& command, bool throttled);
  void bytesSent(std::int64_t count);
  void scheduleDrainFallback();
  void scheduleDrainFallback(Duration after);
  /// How long the destination may take nothing before the send counts as stalled: more at a
  /// slow pace, whose chunks are far apart.
  Duration stallPatience() const;
  /// What the destination told of the fate of the oldest message the runner gave it.
  void arrived(const ZVMidiArrival& arrival);
  /// The steps of the send at the front of its journal whose messages are known to have arrived
  /// (or, while the module ends, are given up) are done with: an object all of whose messages
  /// arrived counts as sent.
  void trimJournal();
  /// Some messages of the send in progress have left without it being known yet whether they
  /// arrived.
  bool sendUnsettled() const;
  /// The message `serial` of the send in progress may not have arrived: it goes again, and every
  /// step of the send that ran after it, in their order, before the step at the front; what of
  /// them still waits at the destination is dropped there. The instrument ends up with each
  /// message whole, in its order.
  void goBack(std::uint64_t serial);
  /// Nothing of the send in progress is followed for its arrival any more.
  void forgetArrivals();
  /// The drain at the front is over, once the pause before it has run in time the destination
  /// was not held: it goes into the journal of the send, and the next step runs.
  void passDrain();
  /// What the sheet says of a send's objects when it ends, for `cause`, before all of them arrived.
  std::string unitsReport(const std::string& cause) const;
  /// Of a send that is one object of messages that stand alone, ended for `cause`: how many of
  /// the messages it handed on have no word whether they arrived; and telling those counts.
  int partsInDoubt(const std::string& cause) const;
  void tellParts(const std::string& cause);
  /// The object whose steps the journal holds first: the one a go-back sends again.
  int journalFrontUnit() const;
  /// The object on its way has every message out and known to have arrived (without word of
  /// arrival: left), with only its pause left: it counts as sent however the send ends now.
  bool openUnitArrivedWhole() const;
  /// The objects of the send in progress that went out whole and were never known to arrive are
  /// told on `unitsInDoubt`, once each; those that went out in part in an earlier try, on
  /// `unitsBegun`.
  void tellUnitsInDoubt();
  struct Awaited;
  /// What the destination told of a message of the send in progress says of its object: what of
  /// it has left, whichever try it was.
  void noteUnitLeft(const Awaited& awaited, const ZVMidiArrival& arrival);
  /// The messages of object `unit` of the send in progress.
  int messagesOfUnit(int unit) const;
  void handleIncoming(const MidiMessage& message);
  /// The destination failed, or went (`destinationChanged`): a send with bytes on their way (or,
  /// when it went, any send under way) ends as failed, and so does a fetch whose request had
  /// not left. Nothing for a runner that had nothing there.
  void portFailed(const std::string& cause, bool destinationChanged);
  /// What becomes of the message of a failed send on its way at the destination.
  enum class Stop {
    /// The port failed, went or was changed: its rest never leaves, now or when the port takes
    /// bytes again, and an instrument that got its start never takes it for a whole message.
    cut,
    /// The send gives up, the port healthy: it goes on to its F7, and the send ends once it has
    /// left. Nothing else of the send leaves.
    finish,
  };
  /// Ends the send `job` at the front as failed: neither the rest of its object nor any other
  /// command of it goes.
  void failSend(std::uint64_t job, const std::string& cause, Stop stop);
  /// The send that gave up has nothing more on its way: it ends as failed.
  void endGivingUp();
  /// The sheet's words and the end of a failed send whose steps are gone from the queue.
  void reportFailedSend(std::uint64_t job, const std::string& cause);
  /// Takes out of the queue the failed send's own steps and every other command of its send,
  /// queued or still to come, and puts `first` before what is left.
  void dropStepsOfSend(std::uint64_t job, Queue<RxMidi::Subcommand> first);
  /// Ends the fetch under way as failed, its request not sent.
  void failFetch(const std::string& cause);
  static std::string sendFailureReason(const std::string& cause);
  /// The awaited step at the front begins: its reply counts from nothing, its time runs.
  void beginAwait(const RxMidi::Subcommand::AwaitMsg& step);
  void runEndFetch(const RxMidi::Subcommand::EndFetch& step, bool started);
  /// Puts the steps of a part the replies before it name in the place that stood for them.
  void runAskTold(const RxMidi::Subcommand::AskTold& step);
  /// Starts the time the front step may wait for more, `toCome` bytes still awaited, after a
  /// silence of `silence` (the fetch's patience by default).
  void armReplyTimer(std::int64_t toCome, std::optional<Duration> silence = std::nullopt);
  /// The time the end of a fetch waits for the rest of a reply that has begun.
  void armLateReplyTimer();
  void disarmReplyTimer();
  struct SendTally {
    std::int64_t completed = 0;
    std::int64_t total = 0;
  };
  /// The tally of the send a command is part of, when it carries the send's size; begun with
  /// its first command.
  SendTally* sendTally(const RxMidi::Command& command, bool begin);
  /// The send whose command ended with more of it to come got no more with the runner idle:
  /// it ends as it is.
  void armSendPartTimer();
  void endSendBetweenParts();
  /// The fetch at the front has waited its time (`silent`), or has all it will get: it ends
  /// as `failed` (once, if it has not given its result yet) and the next command runs.
  void giveUp(bool silent);
  /// A fetch that gave its object before its last steps reports its end once they have run.
  void closeFinished();
  /// The bytes the command in progress still moves: its own steps, not those queued behind it.
  std::int64_t ownRemaining() const;
  void requestCancel(void (RxMidiCommunicator::*perform)(), bool everything);
  /// The destination drops what the module queued there and has not begun to leave; from any
  /// thread.
  void flushDestination();
  void performCancel();
  void performCancelAll();
  void performCancelSend(std::uint64_t job);
  void performEndAll();
  void abandon(bool everything);
  /// Whether the start at the front is a part of a send that must wait longer after its part
  /// before: it runs once the wait is over.
  bool waitsForItsPart(const RxMidi::Command& command);
  void endRunning();
  /// Nothing of the send on its way is awaited any more: its bytes, its drain, its reply.
  void forgetSendInFlight();
  /// The cancel of send `job` between two of its objects ends it once what has left of it is
  /// known to have arrived; false where nothing of it waits for that. The commands of other sends
  /// queued behind it run on where `keepOthers`.
  bool cancelOnceArrived(std::uint64_t job, bool keepOthers = true);
  /// The send at the front has an object on its way: it finishes, and the cancel ends the send
  /// after it. False when no object is on its way.
  bool finishObjectOnItsWay(bool keepOthers = true);
  /// The tallies of the job's send (or of every send) end: nothing more of it is counted or runs.
  void endSends(std::uint64_t job, bool everything);
  void attachSendChannel(std::optional<ZVMidiSendChannel> channel);

  // Declared first, so that it is destroyed last: the runner's timers live on it.
  std::unique_ptr<ThreadExecutor> ownQueue_;
  Executor* cmdQueue_;

  Disposable midiInSubscription_;
  std::optional<ZVMidiSendChannel> sendChannel_;
  /// Counts the channels attached: what an earlier one still tells is not the present one's.
  std::uint64_t channelGeneration_ = 0;
  /// The last cause the channel gave, to name when it goes.
  std::optional<std::string> channelCause_;
  /// Whether the channel tells what became of what left: then an object of a send counts as
  /// sent only once every byte of it is known to have arrived.
  bool tracksArrival_ = false;
  /// The messages given to the destination whose fate is still to be told, oldest first: of
  /// the send command numbered `send` (0 for a fetch's requests), its place in the journal by
  /// `serial` (0 for one no longer followed: a request, or one that has gone again since), and
  /// the object it belongs to with its place among that object's messages (-1: none followed).
  struct Awaited {
    std::int64_t bytes = 0;
    std::uint64_t send = 0;
    std::uint64_t serial = 0;
    int unit = -1;
    int place = 0;
  };
  std::deque<Awaited> awaited_;
  std::uint64_t sendSerial_ = 0;
  std::uint64_t messageSerial_ = 0;
  /// The steps the send in progress has run since the last of its messages known to have
  /// arrived, oldest first: its messages (by `serial`, and whether they arrived, or were given up
  /// while the module ends), the pauses and drains between them and the ends of its objects.
  /// What goes again where a message is in doubt.
  struct Ran {
    RxMidi::Subcommand step;
    std::uint64_t serial = 0;
    bool told = false;
    bool lost = false;
    /// Given up in doubt (not dropped): it may have arrived.
    bool doubted = false;
  };
  std::deque<Ran> journal_;
  /// How many steps at the front of the journal have been looked at: the messages of an object
  /// stay there until all of them are known to have arrived, since a go-back sends the object
  /// again whole (where its messages stand alone they leave the journal as they arrive).
  std::size_t journalSettled_ = 0;
  /// Whether the object at the front of the journal has messages that arrived already (it is on
  /// its way), and whether one of them was given up.
  bool journalUnitBegun_ = false;
  bool journalUnitLost_ = false;
  /// Whether one of those messages is known to have arrived: the object has begun to arrive.
  bool journalUnitArrived_ = false;
  /// Whether a message given up was one in doubt, which may have arrived.
  bool journalUnitDoubted_ = false;
  /// The objects of the send command in progress told on `unitsInDoubt`.
  std::set<int> unitsDoubted_;
  /// The place of the command's first object among those of its job, and how many objects the
  /// commands of each recent job that have started hold.
  int unitBase_ = 0;
  std::map<std::uint64_t, int> jobUnits_;
  /// The objects of the send command in progress that have left whole at least once, and those
  /// known to have arrived, by their place in the command.
  std::set<int> unitsLeftWhole_;
  std::set<int> unitsArrived_;
  /// Of each object of the send command in progress, over all of its tries: how many of its
  /// first messages left whole in one try, and whether any of its bytes left at all. A go-back
  /// sends an object again from its first message; what left of it before is out all the same.
  struct UnitLeft {
    int whole = 0;
    bool some = false;
  };
  std::map<int, UnitLeft> unitsLeft_;
  /// The place in the command of the object whose messages go now, and the place among its
  /// messages of the next of them to go.
  int openUnit_ = 0;
  int unitMessage_ = 0;
  /// How often in a row the send in progress went back, none of its messages known to have
  /// arrived meanwhile.
  int goneBack_ = 0;
  /// A send that gave up, the port healthy, while its message on its way finishes: its job, why
  /// it gave up, and the end of the object that message completes (absent where some of the
  /// object never leaves).
  struct GivingUp {
    std::uint64_t job = 0;
    std::string cause;
    std::optional<RxMidi::Subcommand> completes;
  };
  std::optional<GivingUp> givingUp_;
  std::atomic<std::uint64_t> goBacks_{0};
  Disposable sendChannelSub_;
  /// The channel's flush, for a cancel asked for on another thread.
  std::mutex flushMutex_;
  std::function<void()> flushNow_;
  /// Cancels asked for and not yet run: until they have, the runner takes no step.
  std::atomic<int> cancelsPending_{0};
  /// A step was held back by a cancel pending, and none has been queued since: the last cancel
  /// to run takes it, or the runner would wait for a task that never comes.
  bool heldBack_ = false;
  /// Cancels asked for and not yet run that dropped everything the module had queued at the
  /// destination: a message of a send told dropped meanwhile may be one of theirs.
  std::atomic<int> flushingCancels_{0};
  PublishSubject<MidiMessage> midiOut_;
  BehaviorSubject<RxMidi::Status> status_{RxMidi::Status::idle()};
  BehaviorSubject<bool> busy_{false};
  DisposeBag disposeBag_;

  Queue<RxMidi::Subcommand> subcmds_;
  /// Whether the front step has been started; a waiting step started twice would forget
  /// what its reply has already brought.
  bool frontStarted_ = false;
  /// The pause that runs while its message leaves, when it began and how long the destination
  /// had been held by then: a pause runs on, once the message has left, for as long as a hold
  /// kept what was to leave meanwhile.
  Duration pauseBeforeDrain_{};
  TimePoint pauseFrom_{};
  Duration heldAtPause_{};
  /// The bytes the command in progress has moved (sent, or received for a fetch) and moves in all.
  std::int64_t completedBytes_ = 0;
  std::int64_t expectedBytes_ = 0;
  std::int64_t outstandingBytes_ = 0;
  /// The bytes of a fetch's messages handed to the destination and not yet reported sent.
  std::int64_t requestOutstanding_ = 0;
  std::int64_t drainToken_ = 0;
  Disposable drainFallback_;
  std::optional<TimePoint> lastProgressEmit_;
  std::optional<RxMidi::Command> currentSendCommand_;
  /// A message of the send's current object has gone to the destination, and not yet all of them
  /// have left.
  bool unitOpen_ = false;
  /// Without word of arrival: the bytes still to leave before the first message of the object on
  /// its way has left whole, and the object has begun; 0 when none are awaited.
  std::int64_t beginsAfter_ = 0;
  /// The objects of the send command in progress that have left whole.
  int unitsEnded_ = 0;
  /// A send command runs: what it queued at the destination is not flushed by a cancel. Read on
  /// the thread that asks for the cancel.
  std::atomic<bool> sendInFlight_{false};
  PublishSubject<SentUnit> unitsSent_;
  PublishSubject<SentUnit> unitsBegun_;
  PublishSubject<SentUnit> unitsInDoubt_;
  PublishSubject<PartsTold> partsTold_;
  PublishSubject<RxMidi::Command> commandsDropped_;
  /// Of a send command that is one object of messages that stand alone: its messages, and those
  /// known to have arrived whole (without word of arrival: whose bytes have all left, each
  /// message's end counted in the bytes the command moves).
  int partsOf_ = 0;
  int partsArrived_ = 0;
  std::deque<std::int64_t> partEnds_;
  /// The sends of several commands under way, by job, and those that have ended: a late
  /// command of one of those counts only itself.
  std::map<std::uint64_t, SendTally> sends_;
  /// A set of jobs that forgets the oldest once it holds `limit`: a session starts a job with
  /// every knob turn, and only the recent ones can still be asked about.
  class RecentJobs {
   public:
    static constexpr std::size_t limit = 4096;
    bool contains(std::uint64_t job) const { return jobs_.contains(job); }
    void insert(std::uint64_t job);

   private:
    std::set<std::uint64_t> jobs_;
    std::deque<std::uint64_t> order_;
  };
  RecentJobs endedSends_;
  /// The last command of a send that ended with more of that send still to come.
  std::optional<RxMidi::Command> sendBetweenParts_;
  Disposable sendPartTimer_;
  std::int64_t sendPartToken_ = 0;
  /// The job of the command that started last, and the jobs whose rest is not to run.
  std::uint64_t currentJob_ = 0;
  RecentJobs canceledJobs_;
  /// When the last part of each send whose parts keep a wait between them started.
  std::map<std::uint64_t, TimePoint> partStarts_;
  /// The part at the front waits until then; a start run before that does nothing.
  std::optional<TimePoint> partWaitUntil_;
  std::uint64_t partWaitJob_ = 0;
  /// Set by `endAll`: nothing more is taken, and `endDone_` runs once nothing is left.
  bool ending_ = false;
  std::function<void()> endDone_;
  /// Set by `close`, on any thread: what waited for the end is never told.
  std::atomic<bool> closed_{false};
  /// The job of the fetch whose handler is installed.
  std::uint64_t fetchJob_ = 0;
  std::unique_ptr<FetchHandler> fetchHandler_;
  std::optional<RxMidi::Command> lastFetchCommand_;
  /// Bytes the awaited step at the front expects, and those of its reply counted so far.
  std::int64_t stepShare_ = 0;
  std::int64_t stepCredited_ = 0;
  /// A fetch whose object came while steps of it were still to run: its end is still to report.
  std::optional<RxMidi::Command> finishedEarly_;
  /// How long the fetch in progress waits for a silent instrument.
  Duration fetchPatience_ = replyPatience;
  /// Whether any of the fetch's answer has come: until then its wait does not grow with its size.
  bool answerBegun_ = false;
  /// The time of the step at the front; every arming and disarming makes the last one stale.
  Disposable replyTimer_;
  std::int64_t replyToken_ = 0;
};

}  // namespace zv
