#include "ZVCore/Midi/RxMidiCommunicator.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>
#include <limits>
#include <string>
#include <utility>

#include "ZVAPI/Vocabulary/APIError.h"
#include "ZVAPI/Vocabulary/Console.h"
#include "ZVAPI/Vocabulary/Overloaded.h"
#include "ZVCore/Kernel/ThreadExecutor.h"
#include "ZVCore/Midi/FetchHandler.h"

namespace zv {
namespace {

using RxMidi::Command;
using RxMidi::Status;
using RxMidi::Subcommand;

/// The command a status reports on; absent for `error`, `idle`, `failed` and `canceled`.
std::optional<Command> commandOf(const Status& status) {
  return std::visit(Overloaded{
                        [](const Status::Started& s) { return std::optional<Command>(s.command); },
                        [](const Status::Updated& s) { return std::optional<Command>(s.command); },
                        [](const Status::Progressed& s) { return std::optional<Command>(s.command); },
                        [](const Status::Nufinished& s) { return std::optional<Command>(s.command); },
                        [](const auto&) { return std::optional<Command>(); },
                    },
                    status.kind);
}

int clampedInt(std::int64_t value) {
  return static_cast<int>(std::clamp<std::int64_t>(value, 0, std::numeric_limits<int>::max()));
}

/// A pause of a wait step. Descriptions give pauses of milliseconds to seconds; anything that
/// is not a positive number is no pause, and a day caps what a broken one could block.
Duration pauseOf(double seconds) {
  if (!(seconds > 0)) return Duration::zero();
  const double capped = std::min(seconds, 86400.0);
  return std::chrono::round<Duration>(std::chrono::duration<double>(capped));
}

}  // namespace

std::shared_ptr<RxMidiCommunicator> RxMidiCommunicator::create() {
  return std::make_shared<RxMidiCommunicator>(Passkey{}, nullptr);
}

std::shared_ptr<RxMidiCommunicator> RxMidiCommunicator::create(Executor& cmdQueue) {
  return std::make_shared<RxMidiCommunicator>(Passkey{}, &cmdQueue);
}

RxMidiCommunicator::RxMidiCommunicator(Passkey, Executor* cmdQueue) : cmdQueue_(cmdQueue) {
  if (!cmdQueue_) {
    // Queued work of a runner that is gone has nothing left to do.
    ownQueue_ = std::make_unique<ThreadExecutor>(queueName, ThreadExecutor::Shutdown::drop);
    cmdQueue_ = ownQueue_.get();
  }
}

RxMidiCommunicator::~RxMidiCommunicator() {
  midiInSubscription_.dispose();
  sendChannelSub_.dispose();
  disposeBag_.dispose();
  drainFallback_.dispose();
  sendPartTimer_.dispose();
}

// ---- Called from any thread ----

void RxMidiCommunicator::setMidiIn(std::optional<Observable<MidiMessage>> midiIn) {
  midiInSubscription_.dispose();
  if (!midiIn) return;
  midiInSubscription_ = midiIn->subscribe([weak = weak_from_this()](const MidiMessage& message) {
    auto self = weak.lock();
    if (!self) return;
    self->cmdQueue_->post([weak, message] {
      if (auto runner = weak.lock()) runner->handleIncoming(message);
    });
  });
}

void RxMidiCommunicator::setSendChannel(std::optional<ZVMidiSendChannel> channel) {
  cmdQueue_->post([weak = weak_from_this(), channel = std::move(channel)] {
    if (auto self = weak.lock()) self->attachSendChannel(channel);
  });
}

void RxMidiCommunicator::observeCommands(const Observable<Command>& commands) {
  commands
      .subscribe([weak = weak_from_this()](const Command& command) {
        auto self = weak.lock();
        if (!self) return;
        self->cmdQueue_->post([weak, command] {
          if (auto runner = weak.lock()) runner->enqueue(command);
        });
      })
      .disposed(disposeBag_);
}

void RxMidiCommunicator::cancel() { requestCancel(&RxMidiCommunicator::performCancel, false); }

void RxMidiCommunicator::requestCancel(void (RxMidiCommunicator::*perform)(), bool everything) {
  // The runner moves nothing more until the cancel has run. The runner's queue may be asleep in
  // a pause: the destination drops what waits there now, before its next tick begins another
  // message. Not the object a send has on its way: half a patch would leave the instrument's
  // slot holding half the old one, so the cancel lets it finish. Read after the count is
  // raised, as the runner marks a send before it reads the count: one of the two sees the other.
  ++cancelsPending_;
  if (everything) ++flushingCancels_;
  if (everything || !sendInFlight_.load()) flushDestination();
  post(perform);
}

void RxMidiCommunicator::flushDestination() {
  std::function<void()> flush;
  {
    std::lock_guard lock(flushMutex_);
    flush = flushNow_;
  }
  if (flush) flush();
}

void RxMidiCommunicator::post(void (RxMidiCommunicator::*member)()) {
  if (member == &RxMidiCommunicator::runNext) {
    postRunNext(Duration::zero());
    return;
  }
  cmdQueue_->post([weak = weak_from_this(), member] {
    if (auto self = weak.lock()) (self.get()->*member)();
  });
}

void RxMidiCommunicator::postRunNext(Duration delay) {
  // Every step is queued here: one on its way takes the place of one a cancel held back.
  heldBack_ = false;
  cmdQueue_->postAfter(delay, [weak = weak_from_this()] {
    if (auto self = weak.lock()) self->runNext();
  });
}

void RxMidiCommunicator::resumeAfterCancel() {
  // What the cancel left at the front (the wait for a message on its way to leave, a send's end,
  // the next command) runs as if no cancel had come between. Every way a cancel ends leads here,
  // whatever the runner was deciding when it was asked for.
  if (closed_ || cancelsPending_.load() > 0 || !std::exchange(heldBack_, false)) return;
  runNext();
}

// ---- On the runner's executor ----

void RxMidiCommunicator::attachSendChannel(std::optional<ZVMidiSendChannel> channel) {
  sendChannelSub_.dispose();
  const std::uint64_t generation = ++channelGeneration_;
  // What waited for the old destination will never be reported by the new one: it did not
  // arrive, as far as anyone can tell, and a send between two of its parts would go on to
  // another port than the one its first parts went to. What the old one still holds of the
  // module's is dropped there. A destination that went says why, where it told before it went.
  const std::string cause = channel ? std::string("the MIDI destination changed") : channelCause_.value_or("the MIDI destination has gone");
  portFailed(cause, true);
  channelCause_.reset();
  sendChannel_ = std::move(channel);
  tracksArrival_ = sendChannel_ && sendChannel_->arrivals;
  // A new destination tells only of what is given to it.
  awaited_.clear();
  {
    std::lock_guard lock(flushMutex_);
    flushNow_ = sendChannel_ ? sendChannel_->flush : nullptr;
  }
  if (sendChannel_) {
    std::vector<Disposable> parts;
    parts.push_back(sendChannel_->sent.subscribe([weak = weak_from_this(), generation](int count) {
      auto self = weak.lock();
      if (!self) return;
      self->cmdQueue_->post([weak, count, generation] {
        if (auto runner = weak.lock(); runner && runner->channelGeneration_ == generation) runner->bytesSent(count);
      });
    }));
    parts.push_back(sendChannel_->failed.subscribe([weak = weak_from_this(), generation](const std::string& cause) {
      auto self = weak.lock();
      if (!self) return;
      self->cmdQueue_->post([weak, cause, generation] {
        auto runner = weak.lock();
        if (!runner || runner->channelGeneration_ != generation) return;
        runner->channelCause_ = cause;
        runner->portFailed(cause, false);
      });
    }));
    if (sendChannel_->arrivals) {
      parts.push_back(sendChannel_->arrivals->subscribe([weak = weak_from_this(), generation](const ZVMidiArrival& arrival) {
        auto self = weak.lock();
        if (!self) return;
        self->cmdQueue_->post([weak, arrival, generation] {
          if (auto runner = weak.lock(); runner && runner->channelGeneration_ == generation) runner->arrived(arrival);
        });
      }));
    }
    sendChannelSub_ = Disposable::all(std::move(parts));
  }
}

void RxMidiCommunicator::RecentJobs::insert(std::uint64_t job) {
  if (!jobs_.insert(job).second) return;
  order_.push_back(job);
  if (order_.size() > limit) {
    jobs_.erase(order_.front());
    order_.pop_front();
  }
}

void RxMidiCommunicator::enqueue(const Command& given) {
  // Every command is a job of its own unless it is one part of a send: whoever follows or
  // stops it names it by its job.
  Command command = given;
  if (command.job == 0) command.job = RxMidi::newSendJob();
  if (ending_) {
    // The module has stopped: what still comes from its windows never goes, and whoever waits
    // for it learns so.
    canceledJobs_.insert(command.job);
    status_.onNext(Status::canceled(command.job));
    return;
  }
  if (command.isFetch() && !command.namesExpectedSize()) {
    // Such a fetch could only wait without end: report it and leave the queue as it is.
    const SynthPath& path = std::visit(Overloaded{
                                           [](const Command::Nufetch& n) -> const SynthPath& { return n.path; },
                                           [](const Command::CompositeFetch& c) -> const SynthPath& { return c.path; },
                                           [](const auto&) -> const SynthPath& {
                                             static const SynthPath none;
                                             return none;
                                           },
                                       },
                                       command.kind);
    const std::string message = "Fetch names no expected size: " + path.stringPath();
    print(message);
    status_.onNext(Status::error(std::make_exception_ptr(ZVError::error(message)), command.job));
    return;
  }
  // What is left of a send that was cancelled, still on its way from the windows, never goes.
  // Its send's end was told before it came: it is told of on its own.
  if (command.job != 0 && canceledJobs_.contains(command.job)) {
    commandsDropped_.onNext(command);
    return;
  }
  const bool idle = subcmds_.isEmpty();
  if (idle) outstandingBytes_ = 0;
  busy_.onNext(true);
  subcmds_.enqueue(Subcommand::statusChange(Status::started(command, 0)));
  expand(command);
  if (idle) {
    frontStarted_ = false;
    runNext();
  }
}

void RxMidiCommunicator::expand(const Command& command) {
  std::visit(Overloaded{
                 [&](const Command::Nufetch& n) {
                   subcmds_.enqueue(Subcommand::beginFetch(command));
                   for (const auto& step : n.steps) {
                     for (auto& sub : RxMidi::decompose(step, command)) subcmds_.enqueue(std::move(sub));
                   }
                   subcmds_.enqueue(Subcommand::endFetch(command));
                 },
                 [&](const Command::CompositeFetch& c) {
                   subcmds_.enqueue(Subcommand::beginFetch(command));
                   for (std::size_t k = 0; k < c.parts.size(); ++k) {
                     const auto told = std::find_if(c.told.begin(), c.told.end(), [k](const RxMidi::ToldPart& t) { return t.part == k; });
                     if (told != c.told.end()) {
                       subcmds_.enqueue(Subcommand::askTold(command, static_cast<std::size_t>(told - c.told.begin())));
                       continue;
                     }
                     for (const auto& step : c.parts[k].second) {
                       for (auto& sub : RxMidi::decompose(step, command)) subcmds_.enqueue(std::move(sub));
                     }
                   }
                   subcmds_.enqueue(Subcommand::endFetch(command));
                 },
                 [&](const Command::SendMsg& s) {
                   subcmds_.enqueue(Subcommand::sendMsg(s.message));
                   subcmds_.enqueue(Subcommand::statusChange(Status::updated(command, static_cast<int>(s.message.count()), 0)));
                   subcmds_.enqueue(Subcommand::awaitDrain(command));
                   subcmds_.enqueue(Subcommand::unitEnd(command, 0));
                   subcmds_.enqueue(Subcommand::statusChange(Status::nufinished(command, nullptr, 0)));
                 },
                 [&](const Command::SendMulti& m) {
                   // An object's messages leave before the next object's are handed over: the
                   // destination never holds more than the one on its way, which a cancel lets
                   // finish.
                   std::size_t unit = 0;
                   const std::size_t units = command.units ? command.units->size() : 0;
                   for (std::size_t k = 0; k < m.messages.size(); ++k) {
                     const auto& [message, delay] = m.messages[k];
                     subcmds_.enqueue(Subcommand::sendMsg(message));
                     subcmds_.enqueue(Subcommand::statusChange(Status::updated(command, static_cast<int>(message.count()), 0)));
                     if (delay > 0) {
                       // The pause runs from when the paced sender took the message; the next
                       // one waits also until this one has left, or it would follow it in the
                       // same chunk and the instrument would get no pause at all.
                       subcmds_.enqueue(Subcommand::wait(delay));
                       subcmds_.enqueue(Subcommand::awaitDrain(command));
                     }
                     if (unit + 1 < units && static_cast<std::size_t>((*command.units)[unit]) == k + 1) {
                       if (!(delay > 0)) subcmds_.enqueue(Subcommand::awaitDrain(command));
                       subcmds_.enqueue(Subcommand::unitEnd(command, static_cast<int>(unit)));
                       ++unit;
                     }
                   }
                   subcmds_.enqueue(Subcommand::awaitDrain(command));
                   subcmds_.enqueue(Subcommand::unitEnd(command, static_cast<int>(unit)));
                   subcmds_.enqueue(Subcommand::statusChange(Status::nufinished(command, nullptr, 0)));
                 },
             },
             command.kind);
}

void RxMidiCommunicator::runNext() {
  // The cancel asked for runs next; the step held back here runs once it has.
  if (cancelsPending_.load() > 0) {
    heldBack_ = true;
    return;
  }
  const Subcommand* front = subcmds_.front();
  if (!front) {
    if (fetchHandler_) fetchHandler_->resetAwaited();
    if (sendBetweenParts_) armSendPartTimer();
    busy_.onNext(false);
    if (ending_) endRunning();
    return;
  }
  const bool started = std::exchange(frontStarted_, true);
  // Copied: running a step changes the queue.
  const Subcommand step = *front;
  if (!std::holds_alternative<Subcommand::AwaitDrain>(step.kind)) pauseBeforeDrain_ = Duration::zero();
  std::visit(Overloaded{
                 [&](const Subcommand::StatusChange& s) {
                   if (givingUp_ && std::holds_alternative<Status::Failed>(s.status.kind)) {
                     endGivingUp();
                     return;
                   }
                   const auto* start = std::get_if<Status::Started>(&s.status.kind);
                   if (start && waitsForItsPart(start->command)) return;
                   const auto* finished = std::get_if<Status::Nufinished>(&s.status.kind);
                   const bool endsSend = (finished && !finished->command.isFetch()) ||
                                         std::holds_alternative<Status::Canceled>(s.status.kind);
                   if (endsSend && tracksArrival_ && currentSendCommand_) {
                     // A send ends once what has left of it is known to have arrived, what may
                     // not have gone again.
                     if (sendUnsettled()) {
                       if (!started) scheduleDrainFallback();
                       return;
                     }
                   }
                   runStatusChange(s.status);
                 },
                 [&](const Subcommand::Wait& w) {
                   if (currentSendCommand_ && tracksArrival_) {
                     journal_.push_back(Ran{step});
                     trimJournal();
                   }
                   runWait(w.seconds);
                 },
                 [&](const Subcommand::SendMsg& s) { runSendMsg(step, s.message); },
                 [&](const Subcommand::BeginFetch& b) {
                   fetchHandler_ = makeFetchHandler(b.command);
                   fetchJob_ = b.command.job;
                   fetchPatience_ = b.command.asksNothing() ? manualDumpPatience : replyPatience;
                   answerBegun_ = false;
                   advance();
                 },
                 [&](const Subcommand::AwaitMsg& a) {
                   // Stays at the front until `handleIncoming` ends it, or its time runs out.
                   if (!started) beginAwait(a);
                 },
                 [&](const Subcommand::AwaitDrain&) {
                   // Stays at the front until `bytesSent` has booked every outstanding byte.
                   if (outstandingBytes_ != 0) {
                     if (!started) scheduleDrainFallback();
                   } else {
                     passDrain();
                   }
                 },
                 [&](const Subcommand::EndFetch& e) { runEndFetch(e, started); },
                 [&](const Subcommand::UnitEnd& u) {
                   unitOpen_ = false;
                   unitMessage_ = 0;
                   if (!tracksArrival_ || !currentSendCommand_) {
                     ++unitsEnded_;
                     openUnit_ = u.unit + 1;
                     if (u.command.job != 0) unitsSent_.onNext(SentUnit{u.command.job, unitBase_ + u.unit});
                     advance();
                     return;
                   }
                   // Left whole: it counts as sent once it is known to have arrived, and the next
                   // object goes meanwhile.
                   unitsLeftWhole_.insert(u.unit);
                   openUnit_ = u.unit + 1;
                   journal_.push_back(Ran{step});
                   trimJournal();
                   advance();
                 },
                 [&](const Subcommand::AskTold& t) { runAskTold(t); },
             },
             step.kind);
}

void RxMidiCommunicator::runAskTold(const Subcommand::AskTold& step) {
  const auto* composite = std::get_if<Command::CompositeFetch>(&step.command.kind);
  if (!composite || step.told >= composite->told.size() || composite->told[step.told].part >= composite->parts.size()) {
    advance();
    return;
  }
  const auto& planned = composite->parts[composite->told[step.told].part].second;
  std::vector<RxMidi::FetchCommand> steps = planned;
  auto* handler = dynamic_cast<CompositeFetchHandler*>(fetchHandler_.get());
  if (handler && !handler->isSealed()) steps = handler->ask(composite->told[step.told]);
  const auto bytesOf = [](const std::vector<RxMidi::FetchCommand>& list) {
    std::int64_t total = 0;
    for (const auto& s : list) {
      if (const auto* r = std::get_if<RxMidi::FetchCommand::RequestMsg>(&s.kind); r && r->intent) total += r->intent->count();
    }
    return total;
  };
  // The sheet counts towards what is asked now, not towards what stood for it.
  expectedBytes_ = std::max<std::int64_t>(0, expectedBytes_ + bytesOf(steps) - bytesOf(planned));
  Queue<Subcommand> next;
  for (const auto& s : steps) {
    for (auto& sub : RxMidi::decompose(s, step.command)) next.enqueue(std::move(sub));
  }
  subcmds_.dequeue();
  while (auto rest = subcmds_.dequeue()) next.enqueue(std::move(*rest));
  subcmds_ = std::move(next);
  frontStarted_ = false;
  post(&RxMidiCommunicator::runNext);
}

void RxMidiCommunicator::beginAwait(const Subcommand::AwaitMsg& step) {
  if (fetchHandler_) fetchHandler_->resetAwaited();
  stepShare_ = step.intent ? std::max(0, step.intent->count()) : 0;
  stepCredited_ = 0;
  // An instrument that is there begins its answer within the patience, whatever it is to send.
  armReplyTimer(answerBegun_ ? stepShare_ : 0);
}

void RxMidiCommunicator::runEndFetch(const Subcommand::EndFetch& step, bool started) {
  if (!fetchHandler_ || fetchHandler_->isSealed()) {
    endedSends_.insert(step.command.job);
    closeFinished();
    advance();
    return;
  }
  if (started) return;
  // Replies still coming are this fetch's: a reply longer than it was awaited goes on after
  // its step has ended.
  lastFetchCommand_ = step.command;
  armLateReplyTimer();
}

void RxMidiCommunicator::armLateReplyTimer() { armReplyTimer(std::max<std::int64_t>(0, expectedBytes_ - completedBytes_), latePatience); }

void RxMidiCommunicator::armReplyTimer(std::int64_t toCome, std::optional<Duration> silence) {
  replyTimer_.dispose();
  // A dump the musician starts may take its time to begin; once it has, the instrument sends
  // the rest without pausing, whoever started it.
  const Duration patience = silence.value_or(answerBegun_ ? replyPatience : fetchPatience_);
  const auto onTheWire = std::chrono::duration<double>(static_cast<double>(std::max<std::int64_t>(0, toCome)) / midiBytesPerSecond);
  replyTimer_ = cmdQueue_->schedule(patience + std::chrono::duration_cast<Duration>(onTheWire),
                                    [weak = weak_from_this(), token = ++replyToken_] {
                                      auto self = weak.lock();
                                      if (!self || self->replyToken_ != token) return;
                                      const Subcommand* front = self->subcmds_.front();
                                      if (!front) return;
                                      if (std::holds_alternative<Subcommand::AwaitMsg>(front->kind)) self->giveUp(true);
                                      else if (std::holds_alternative<Subcommand::EndFetch>(front->kind)) self->giveUp(false);
                                    });
}

void RxMidiCommunicator::disarmReplyTimer() {
  ++replyToken_;
  replyTimer_.dispose();
}

void RxMidiCommunicator::giveUp(bool silent) {
  disarmReplyTimer();
  requestOutstanding_ = 0;
  // The rest of the fetch goes: a request after one that got no answer would only wait as long.
  while (const Subcommand* front = subcmds_.front()) {
    const bool last = std::holds_alternative<Subcommand::EndFetch>(front->kind);
    subcmds_.dequeue();
    if (last) break;
  }
  frontStarted_ = false;
  lastFetchCommand_.reset();
  std::optional<Status> failure;
  if (fetchHandler_ && !fetchHandler_->isSealed()) {
    failure = fetchHandler_->giveUp(silent ? FetchHandler::Shortfall::silent : FetchHandler::Shortfall::notThisData);
  }
  if (failure) status_.onNext(failure->withJob(fetchJob_));
  endedSends_.insert(fetchJob_);
  closeFinished();
  post(&RxMidiCommunicator::runNext);
}

void RxMidiCommunicator::closeFinished() {
  // The object went to the window when its data was complete; the fetch is over only now.
  if (auto command = std::exchange(finishedEarly_, std::nullopt)) status_.onNext(Status::nufinished(*command, nullptr, 0));
}

std::int64_t RxMidiCommunicator::ownRemaining() const {
  std::int64_t remaining = 0;
  bool front = true;
  for (const auto& step : subcmds_) {
    // Every command's steps begin with its started status: there the next command begins.
    const auto* change = std::get_if<Subcommand::StatusChange>(&step.kind);
    if (!front && change && std::holds_alternative<Status::Started>(change->status.kind)) break;
    front = false;
    remaining += step.byteCount();
  }
  return remaining;
}

void RxMidiCommunicator::advance() {
  subcmds_.dequeue();
  frontStarted_ = false;
  post(&RxMidiCommunicator::runNext);
}

void RxMidiCommunicator::runStatusChange(const Status& status) {
  SendTally* tally = nullptr;
  if (const auto* s = std::get_if<Status::Started>(&status.kind)) {
    if (!s->command.isFetch()) {
      currentSendCommand_ = s->command;
      unitOpen_ = false;
      beginsAfter_ = 0;
      unitsEnded_ = 0;
      ++sendSerial_;
      forgetArrivals();
      const auto* multi = std::get_if<Command::SendMulti>(&s->command.kind);
      partsOf_ = multi && s->command.messagesStandAlone && s->command.unitCount() <= 1 ? static_cast<int>(multi->messages.size()) : 0;
      partsArrived_ = 0;
      partEnds_.clear();
      // Its objects follow those of the commands of its send that started before it.
      if (jobUnits_.size() > 64 && !jobUnits_.contains(s->command.job)) jobUnits_.erase(jobUnits_.begin());
      int& jobUnits = jobUnits_[s->command.job];
      unitBase_ = jobUnits;
      jobUnits += s->command.unitCount();
      // A fetch before it has ended, whatever of its requests was still to be counted.
      requestOutstanding_ = 0;
      sendInFlight_ = true;
    }
    currentJob_ = s->command.job;
    if (s->command.partWait > 0 && s->command.job != 0) {
      if (partStarts_.size() > 64) partStarts_.erase(partStarts_.begin());
      partStarts_.insert_or_assign(s->command.job, cmdQueue_->now());
    }
    // Each command is shown by itself, often in a window of its own: it counts only its own
    // bytes, never those of a send or a fetch before it. A part of a send of known size goes
    // on from what the parts before it moved, towards the size of the whole send.
    completedBytes_ = 0;
    expectedBytes_ = s->command.totalBytes();
    tally = sendTally(s->command, true);
    if (tally) {
      completedBytes_ = tally->completed;
      tally->total = std::max(tally->total, tally->completed + expectedBytes_);
      expectedBytes_ = tally->total;
      if (sendBetweenParts_ && sendBetweenParts_->job == s->command.job) {
        sendBetweenParts_.reset();
        ++sendPartToken_;
        sendPartTimer_.dispose();
      }
    }
  }
  if (std::holds_alternative<Status::Nufinished>(status.kind) || std::holds_alternative<Status::Canceled>(status.kind)) {
    currentSendCommand_.reset();
    sendInFlight_ = false;
  }
  const auto command = commandOf(status);
  if (command && !tally) tally = sendTally(*command, false);
  if (status.isTerminal() && command) emitProgress(*command, false);
  std::int64_t remaining = ownRemaining();
  if (tally) {
    // A part's end is not the send's while more of the send is to come.
    remaining = std::max(remaining, tally->total - completedBytes_);
    if (std::holds_alternative<Status::Nufinished>(status.kind)) {
      tally->completed = completedBytes_;
      if (remaining > 0) {
        sendBetweenParts_ = *command;
      } else {
        sends_.erase(command->job);
        partStarts_.erase(command->job);
        endedSends_.insert(command->job);
      }
    }
  } else if (command && command->job != 0 && !command->isFetch() && std::holds_alternative<Status::Nufinished>(status.kind)) {
    endedSends_.insert(command->job);
  }
  const Status emitted = status.updateRemaining(clampedInt(remaining));
  status_.onNext(emitted);
  if (!emitted.isTerminal() && command) emitProgress(*command, std::holds_alternative<Status::Updated>(emitted.kind));
  advance();
}

RxMidiCommunicator::SendTally* RxMidiCommunicator::sendTally(const Command& command, bool begin) {
  if (command.job == 0 || command.isFetch()) return nullptr;
  if (auto found = sends_.find(command.job); found != sends_.end()) return &found->second;
  if (!begin || command.jobBytes <= 0 || endedSends_.contains(command.job) || canceledJobs_.contains(command.job)) return nullptr;
  return &sends_.emplace(command.job, SendTally{0, command.jobBytes}).first->second;
}

void RxMidiCommunicator::armSendPartTimer() {
  sendPartTimer_ = cmdQueue_->schedule(sendPartPatience, [weak = weak_from_this(), token = ++sendPartToken_] {
    auto self = weak.lock();
    // Busy again: the runner arms it anew once it is idle.
    if (!self || self->sendPartToken_ != token || !self->subcmds_.isEmpty()) return;
    self->endSendBetweenParts();
  });
}

void RxMidiCommunicator::endSendBetweenParts() {
  const auto command = std::exchange(sendBetweenParts_, std::nullopt);
  if (!command) return;
  sends_.erase(command->job);
  partStarts_.erase(command->job);
  endedSends_.insert(command->job);
  status_.onNext(Status::nufinished(*command, nullptr, 0));
}

void RxMidiCommunicator::runWait(double seconds) {
  const Duration pause = pauseOf(seconds);
  if (pause <= Duration::zero()) {
    advance();
    return;
  }
  // The queue sleeps: replies, sent counts and a cancel that arrive meanwhile run after the
  // pause and before the next step, which finds them handled.
  subcmds_.dequeue();
  frontStarted_ = false;
  const Subcommand* next = subcmds_.front();
  if (next && std::holds_alternative<Subcommand::AwaitDrain>(next->kind) && sendChannel_ && sendChannel_->heldTime) {
    pauseBeforeDrain_ = pause;
    pauseFrom_ = cmdQueue_->now();
    heldAtPause_ = sendChannel_->heldTime();
  }
  cmdQueue_->hold(pause);
  postRunNext(pause);
}

void RxMidiCommunicator::runSendMsg(const Subcommand& step, const MidiMessage& message) {
  const auto count = static_cast<std::int64_t>(message.count());
  if (!sendChannel_) {
    // Nothing can leave: the send or fetch ends here, as one whose port failed.
    if (currentSendCommand_) {
      outstandingBytes_ += count;
    } else {
      requestOutstanding_ += count;
    }
    const std::size_t steps = subcmds_.count();
    portFailed(noDestination, false);
    if (subcmds_.count() == steps) advance();
    return;
  }
  midiOut_.onNext(message);
  const int place = currentSendCommand_ ? unitMessage_++ : 0;
  // Messages of fetches are not counted as progress; that they left is followed all the same.
  if (currentSendCommand_) {
    if (!unitOpen_ && !tracksArrival_) beginsAfter_ = outstandingBytes_ + count;
    unitOpen_ = true;
    outstandingBytes_ += count;
    if (partsOf_ > 0 && !tracksArrival_) partEnds_.push_back(completedBytes_ + outstandingBytes_);
  } else {
    requestOutstanding_ += count;
  }
  if (tracksArrival_) {
    // The destination tells the fate of each message in the order it was given: the oldest
    // awaited is the one told.
    Awaited awaited{count, currentSendCommand_ ? sendSerial_ : 0, 0};
    if (currentSendCommand_) {
      awaited.serial = ++messageSerial_;
      journal_.push_back(Ran{step, awaited.serial});
      // Where messages stand alone the send is told by its messages, not by its object.
      if (!currentSendCommand_->messagesStandAlone) {
        awaited.unit = openUnit_;
        awaited.place = place;
      }
    }
    awaited_.push_back(awaited);
  }
  advance();
}

void RxMidiCommunicator::emitProgress(const Command& command, bool throttled) {
  const TimePoint now = cmdQueue_->now();
  if (throttled && lastProgressEmit_ && now - *lastProgressEmit_ < progressInterval) return;
  lastProgressEmit_ = now;
  status_.onNext(Status::progressed(command, RxMidi::Progress{clampedInt(completedBytes_), clampedInt(expectedBytes_)}));
}

void RxMidiCommunicator::bytesSent(std::int64_t count) {
  if (givingUp_) {
    // Counts come late while the runner sleeps in a pause: whether the message on its way has
    // left is asked of the destination. Nothing of the module's is queued behind it now, so the
    // asking drops nothing.
    ++drainToken_;
    if (!sendChannel_ || !sendChannel_->finish || sendChannel_->finish().rest == 0) outstandingBytes_ = 0;
    const Subcommand* front = subcmds_.front();
    if (front && std::holds_alternative<Subcommand::AwaitDrain>(front->kind)) {
      if (outstandingBytes_ != 0) {
        scheduleDrainFallback();
      } else if (frontStarted_) {
        passDrain();
      }
    }
    return;
  }
  // A fetch's requests leave before anything sent after them.
  if (outstandingBytes_ == 0 && requestOutstanding_ > 0) {
    requestOutstanding_ -= std::min(requestOutstanding_, count);
    return;
  }
  const std::int64_t booked = std::min(outstandingBytes_, count);
  if (booked < 1) return;
  outstandingBytes_ -= booked;
  completedBytes_ += booked;
  for (; !partEnds_.empty() && partEnds_.front() <= completedBytes_; partEnds_.pop_front()) ++partsArrived_;
  ++drainToken_;
  if (beginsAfter_ > 0 && (beginsAfter_ -= booked) <= 0) {
    beginsAfter_ = 0;
    if (currentSendCommand_ && currentSendCommand_->job != 0) unitsBegun_.onNext(SentUnit{currentSendCommand_->job, unitBase_ + openUnit_});
  }
  const Subcommand* front = subcmds_.front();
  if (const auto* drain = front ? std::get_if<Subcommand::AwaitDrain>(&front->kind) : nullptr) {
    if (outstandingBytes_ != 0) {
      emitProgress(drain->command, true);
      scheduleDrainFallback();
    } else {
      passDrain();
    }
  } else if (currentSendCommand_) {
    emitProgress(*currentSendCommand_, true);
  }
}

void RxMidiCommunicator::scheduleDrainFallback() { scheduleDrainFallback(stallPatience()); }

void RxMidiCommunicator::scheduleDrainFallback(Duration after) {
  drainFallback_ = cmdQueue_->schedule(after, [weak = weak_from_this(), token = drainToken_] {
    auto self = weak.lock();
    if (!self || self->drainToken_ != token) return;
    // A destination that took nothing for so long has not taken what waits: it is not counted
    // as sent.
    const Subcommand* front = self->subcmds_.front();
    if (!front) return;
    const bool waits = std::holds_alternative<Subcommand::AwaitDrain>(front->kind) ||
                       (std::holds_alternative<Subcommand::StatusChange>(front->kind) && self->sendUnsettled());
    if (!waits) return;
    // A port shared with other modules that carries their bytes meanwhile is busy, not stalled:
    // the wait runs from its last chunk.
    const Duration patience = self->stallPatience();
    const auto last = self->sendChannel_ && self->sendChannel_->lastChunk ? self->sendChannel_->lastChunk() : std::nullopt;
    if (last && *last + patience > self->cmdQueue_->now()) {
      self->scheduleDrainFallback(*last + patience - self->cmdQueue_->now());
      return;
    }
    self->portFailed(stalledDestination, false);
  });
}

Duration RxMidiCommunicator::stallPatience() const {
  // A chunk leaves once a period; one that fits no more in a chunk waits for the next.
  const Duration pace = sendChannel_ && sendChannel_->period ? sendChannel_->period() : Duration::zero();
  return drainFallbackDelay + 2 * pace;
}

bool RxMidiCommunicator::sendUnsettled() const {
  return currentSendCommand_ && tracksArrival_ && std::any_of(journal_.begin(), journal_.end(), [](const Ran& ran) {
           return std::holds_alternative<Subcommand::SendMsg>(ran.step.kind) && !ran.told && !ran.lost;
         });
}

void RxMidiCommunicator::forgetArrivals() {
  // What of it is still to be told is told in its turn, and changes nothing.
  for (Awaited& awaited : awaited_) awaited.serial = 0;
  journal_.clear();
  journalSettled_ = 0;
  journalUnitBegun_ = false;
  journalUnitLost_ = false;
  journalUnitArrived_ = false;
  journalUnitDoubted_ = false;
  unitsLeftWhole_.clear();
  unitsArrived_.clear();
  unitsDoubted_.clear();
  unitsLeft_.clear();
  openUnit_ = 0;
  unitMessage_ = 0;
  goneBack_ = 0;
}

void RxMidiCommunicator::passDrain() {
  // The pause runs from when the destination took the message, alongside its leaving, in time the
  // output was not held: where the MIDI system held what was to leave meanwhile (at the
  // destination, or beyond it in the system), the pause ran while the message waited, and the
  // instrument would get the next one sooner after it than on a quiet day. It runs on until it
  // has run in full unheld, and looks again then; a send the system never held is as fast as
  // ever, and one that gives up sends nothing after it.
  if (pauseBeforeDrain_ > Duration::zero() && !givingUp_ && sendChannel_ && sendChannel_->heldTime) {
    const Duration unheld = (cmdQueue_->now() - pauseFrom_) - (sendChannel_->heldTime() - heldAtPause_);
    if (unheld < pauseBeforeDrain_) {
      const Duration rest = pauseBeforeDrain_ - unheld;
      frontStarted_ = false;
      cmdQueue_->hold(rest);
      postRunNext(rest);
      return;
    }
  }
  pauseBeforeDrain_ = Duration::zero();
  if (currentSendCommand_ && tracksArrival_) {
    if (const Subcommand* front = subcmds_.front()) journal_.push_back(Ran{*front});
    trimJournal();
  }
  advance();
}

void RxMidiCommunicator::arrived(const ZVMidiArrival& arrival) {
  if (!tracksArrival_ || awaited_.empty()) return;
  const Awaited awaited = awaited_.front();
  awaited_.pop_front();
  // Before what the fate does: a go-back may give up, and its account counts this message.
  noteUnitLeft(awaited, arrival);
  const bool ofTheSend = currentSendCommand_ && awaited.send != 0 && awaited.send == sendSerial_;
  const auto ran = std::find_if(journal_.begin(), journal_.end(),
                                [&](const Ran& r) { return awaited.serial != 0 && r.serial == awaited.serial; });
  const bool followed = ofTheSend && ran != journal_.end();
  switch (arrival.fate) {
    case ZVMidiArrival::Fate::dropped:
      // Bytes that never left are never counted as sent: the drain does not wait for them.
      // Those of a send that gave up wait only for its message on its way.
      if (ofTheSend && !givingUp_) outstandingBytes_ -= std::min<std::int64_t>(outstandingBytes_, std::max(0, arrival.unsent));
      // A message of the send that never left, and no cancel dropped it: it did not go whole. A
      // cancel or an end that lets the object on its way finish drops none of it, and is no
      // reason to send the rest of an object that can no longer arrive whole.
      if (followed && flushingCancels_.load() == 0 && !givingUp_) {
        failSend(currentSendCommand_->job, droppedBytes, Stop::finish);
        return;
      }
      if (followed) ran->lost = true;
      break;
    case ZVMidiArrival::Fate::doubted:
      if (!followed) break;
      // The send is stopping (canceled, or the module ends): nothing more of it goes, and what
      // may not have arrived does not count.
      if (ending_ || canceledJobs_.contains(currentSendCommand_->job)) {
        ran->lost = true;
        ran->doubted = true;
        break;
      }
      goBack(awaited.serial);
      return;
    case ZVMidiArrival::Fate::confirmed:
      if (!followed) break;
      ran->told = true;
      if (partsOf_ > 0 && std::holds_alternative<Subcommand::SendMsg>(ran->step.kind)) ++partsArrived_;
      // A message that will not go again is progress; one of an object that goes again whole
      // is not, until the whole object has arrived.
      if (currentSendCommand_->messagesStandAlone) goneBack_ = 0;
      break;
  }
  trimJournal();
  ++drainToken_;
  const Subcommand* front = subcmds_.front();
  if (front && std::holds_alternative<Subcommand::StatusChange>(front->kind)) {
    // A send's end that waits for what has left of it.
    if (sendUnsettled()) {
      scheduleDrainFallback();
    } else {
      post(&RxMidiCommunicator::runNext);
    }
  } else if (front && std::holds_alternative<Subcommand::AwaitDrain>(front->kind)) {
    if (outstandingBytes_ > 0) {
      scheduleDrainFallback();
    } else if (frontStarted_) {
      passDrain();
    }
  }
}

void RxMidiCommunicator::trimJournal() {
  const bool alone = currentSendCommand_ && currentSendCommand_->messagesStandAlone;
  const std::uint64_t job = currentSendCommand_ ? currentSendCommand_->job : 0;
  while (journalSettled_ < journal_.size()) {
    const Ran& ran = journal_[journalSettled_];
    if (std::holds_alternative<Subcommand::SendMsg>(ran.step.kind)) {
      if (!ran.told && !ran.lost) return;
      journalUnitBegun_ = true;
      journalUnitLost_ = journalUnitLost_ || ran.lost;
      journalUnitDoubted_ = journalUnitDoubted_ || ran.doubted;
      if (ran.told && !std::exchange(journalUnitArrived_, true) && job != 0)
        unitsBegun_.onNext(SentUnit{job, unitBase_ + journalFrontUnit()});
    } else if (const auto* end = std::get_if<Subcommand::UnitEnd>(&ran.step.kind)) {
      const int unit = end->unit;
      if (!journalUnitLost_) {
        unitsArrived_.insert(unit);
        ++unitsEnded_;
        if (!alone) goneBack_ = 0;
        if (end->command.job != 0) unitsSent_.onNext(SentUnit{end->command.job, unitBase_ + unit});
      } else if (journalUnitDoubted_ && end->command.job != 0 && unitsDoubted_.insert(unit).second) {
        unitsInDoubt_.onNext(SentUnit{end->command.job, unitBase_ + unit});
      }
      journalUnitBegun_ = false;
      journalUnitLost_ = false;
      journalUnitArrived_ = false;
      journalUnitDoubted_ = false;
      // The object is done with: none of it goes again.
      journal_.erase(journal_.begin(), journal_.begin() + static_cast<std::ptrdiff_t>(journalSettled_ + 1));
      journalSettled_ = 0;
      continue;
    }
    if (alone) {
      journal_.pop_front();
    } else {
      ++journalSettled_;
    }
  }
}

int RxMidiCommunicator::journalFrontUnit() const {
  for (const Ran& ran : journal_) {
    if (const auto* end = std::get_if<Subcommand::UnitEnd>(&ran.step.kind)) return end->unit;
  }
  return openUnit_;
}

bool RxMidiCommunicator::openUnitArrivedWhole() const {
  if (!currentSendCommand_ || !unitOpen_) return false;
  if (tracksArrival_ ? (sendUnsettled() || journalUnitLost_) : outstandingBytes_ > 0) return false;
  // Nothing of it is still to go: its steps up to its end hold no message.
  bool front = true;
  for (const auto& step : subcmds_) {
    if (std::holds_alternative<Subcommand::UnitEnd>(step.kind)) return true;
    if (std::holds_alternative<Subcommand::SendMsg>(step.kind)) return false;
    const auto* change = std::get_if<Subcommand::StatusChange>(&step.kind);
    if (!front && change && std::holds_alternative<Status::Started>(change->status.kind)) return false;
    front = false;
  }
  return false;
}

void RxMidiCommunicator::noteUnitLeft(const Awaited& awaited, const ZVMidiArrival& arrival) {
  if (!currentSendCommand_ || awaited.send == 0 || awaited.send != sendSerial_ || awaited.unit < 0) return;
  // A message told arrived or in doubt had left whole; of one dropped, what left before it was
  // cut went out, and the system may have lost even that.
  const bool whole = arrival.fate != ZVMidiArrival::Fate::dropped;
  if (!whole && arrival.unsent >= arrival.bytes) return;
  UnitLeft& left = unitsLeft_[awaited.unit];
  left.some = true;
  if (!whole) return;
  // An object's messages leave in their order, and a go-back sends it again from its first: a
  // message out whole had all those before it in its try out whole.
  left.whole = std::max(left.whole, awaited.place + 1);
  if (left.whole >= messagesOfUnit(awaited.unit)) unitsLeftWhole_.insert(awaited.unit);
}

int RxMidiCommunicator::messagesOfUnit(int unit) const {
  const auto* multi = currentSendCommand_ ? std::get_if<Command::SendMulti>(&currentSendCommand_->kind) : nullptr;
  if (!multi) return 1;
  const int total = static_cast<int>(multi->messages.size());
  const auto& ends = currentSendCommand_->units;
  if (!ends || ends->size() < 2) return total;
  const int count = static_cast<int>(ends->size());
  if (unit < 0 || unit >= count) return total;
  // The last object takes whatever its send has after the one before it, as the steps do.
  const int end = unit + 1 == count ? total : (*ends)[static_cast<std::size_t>(unit)];
  const int begin = unit == 0 ? 0 : (*ends)[static_cast<std::size_t>(unit - 1)];
  return std::max(1, end - begin);
}

void RxMidiCommunicator::tellUnitsInDoubt() {
  if (!currentSendCommand_ || currentSendCommand_->job == 0) return;
  for (const int unit : unitsLeftWhole_) {
    if (unitsArrived_.contains(unit) || !unitsDoubted_.insert(unit).second) continue;
    unitsInDoubt_.onNext(SentUnit{currentSendCommand_->job, unitBase_ + unit});
  }
  // One of whose messages went out whole in one of its tries, and that never went out whole: the
  // instrument may hold part of it, whatever the try that came last sent of it.
  for (const auto& [unit, left] : unitsLeft_) {
    if (left.whole == 0 || unitsLeftWhole_.contains(unit) || unitsArrived_.contains(unit)) continue;
    unitsBegun_.onNext(SentUnit{currentSendCommand_->job, unitBase_ + unit});
  }
}

void RxMidiCommunicator::goBack(std::uint64_t serial) {
  if (!currentSendCommand_) return;
  // An object all of whose messages have left went out whole, though its end is still to run:
  // its bytes were told of before the runner came to it.
  if (unitOpen_ && outstandingBytes_ == 0) {
    bool rest = false;
    for (const auto& step : subcmds_) {
      if (std::holds_alternative<Subcommand::UnitEnd>(step.kind)) break;
      rest = rest || std::holds_alternative<Subcommand::SendMsg>(step.kind);
    }
    if (!rest) unitsLeftWhole_.insert(openUnit_);
  }
  if (++goneBack_ > maxGoBacks) {
    failSend(currentSendCommand_->job, unsureDestination, Stop::finish);
    return;
  }
  auto first = std::find_if(journal_.begin(), journal_.end(), [serial](const Ran& r) { return r.serial == serial; });
  if (first == journal_.end()) return;
  goBacks_.fetch_add(1);
  const bool alone = currentSendCommand_->messagesStandAlone;
  // An object whose messages rest on one another goes again whole: its store resent after the
  // next object's dump would write that one into its slot. The journal begins with it, as what
  // comes before the message in doubt has all arrived.
  if (!alone) first = journal_.begin();
  // What of the send still waits at the destination would only go before the messages it
  // follows: it goes again after them. Its fate, and that of what is on its way, changes nothing.
  flushDestination();
  for (Awaited& awaited : awaited_) {
    if (awaited.send == sendSerial_) awaited.serial = 0;
  }
  // From the first message in doubt on, in their order: what a message does may rest on those
  // before it.
  Queue<Subcommand> again;
  std::int64_t bytes = 0;
  bool unitFound = false;
  for (auto ran = first; ran != journal_.end(); ++ran) {
    if (const auto* send = std::get_if<Subcommand::SendMsg>(&ran->step.kind)) bytes += static_cast<std::int64_t>(send->message.count());
    if (const auto* end = std::get_if<Subcommand::UnitEnd>(&ran->step.kind); end && !std::exchange(unitFound, true)) openUnit_ = end->unit;
    again.enqueue(ran->step);
  }
  journal_.erase(first, journal_.end());
  // The object goes on from here: one some of whose messages arrived is on its way, and a cancel
  // lets it finish.
  unitOpen_ = journalUnitBegun_;
  if (!alone) {
    unitMessage_ = 0;
    journalSettled_ = 0;
    journalUnitBegun_ = false;
    journalUnitLost_ = false;
    journalUnitArrived_ = false;
    journalUnitDoubted_ = false;
  }
  while (auto rest = subcmds_.dequeue()) again.enqueue(std::move(*rest));
  subcmds_ = std::move(again);
  // What goes again is sent again: the sheet counts it.
  expectedBytes_ += bytes;
  if (SendTally* tally = sendTally(*currentSendCommand_, false)) tally->total += bytes;
  frontStarted_ = false;
  ++drainToken_;
  drainFallback_.dispose();
  post(&RxMidiCommunicator::runNext);
}

int RxMidiCommunicator::partsInDoubt(const std::string& cause) const {
  // Only a send that gave up on its doubts leaves what it handed on in doubt: a port that failed
  // took nothing more of it.
  if (partsOf_ == 0 || cause != unsureDestination) return 0;
  return static_cast<int>(std::count_if(journal_.begin(), journal_.end(), [](const Ran& ran) {
    return std::holds_alternative<Subcommand::SendMsg>(ran.step.kind) && !ran.told && !ran.lost;
  }));
}

void RxMidiCommunicator::tellParts(const std::string& cause) {
  if (partsOf_ == 0 || !currentSendCommand_ || currentSendCommand_->job == 0 || !unitsArrived_.empty()) return;
  const int doubted = partsInDoubt(cause);
  if (partsArrived_ == 0 && doubted == 0) return;
  partsTold_.onNext(PartsTold{currentSendCommand_->job, unitBase_, std::min(partsArrived_, partsOf_), doubted, partsOf_});
}

std::string RxMidiCommunicator::unitsReport(const std::string& cause) const {
  const int units = currentSendCommand_ ? currentSendCommand_->unitCount() : 1;
  if (units <= 1) {
    if (!unitsArrived_.empty()) return {};
    // A whole bank of data sets that stand alone: the instrument holds those that arrived.
    const int doubtedParts = partsInDoubt(cause);
    if (partsOf_ > 0 && (partsArrived_ > 0 || doubtedParts > 0)) {
      const int arrived = std::min(partsArrived_, partsOf_);
      std::string report = "\n" + std::to_string(arrived) + " of the " + std::to_string(partsOf_) + " data sets " +
                           (arrived == 1 ? "was" : "were") + " sent whole";
      if (doubtedParts > 0) {
        report += "; " + std::to_string(doubtedParts) +
                  (doubtedParts == 1 ? " went out, but whether it arrived is not known"
                                     : " went out, but whether they arrived is not known");
      }
      if (arrived + doubtedParts < partsOf_)
        report += arrived + doubtedParts + 1 == partsOf_ ? "; the other was not" : "; the others were not";
      return report + ".";
    }
    // One object: whether it went out at all is what there is to say, as the editor says it.
    const bool doubted = !unitsLeftWhole_.empty();
    return doubted ? "\nWent out, but whether it arrived is not known." : std::string();
  }
  int inDoubt = 0;
  for (const int unit : unitsLeftWhole_) inDoubt += unitsArrived_.contains(unit) ? 0 : 1;
  // What left of an object in any of its tries is out, whatever a go-back sent after it: the one
  // on its way now, and those whose first bytes left before a go-back and never since.
  std::set<int> inPart;
  if (unitOpen_) inPart.insert(openUnit_);
  for (const auto& [unit, left] : unitsLeft_) {
    if (left.some) inPart.insert(unit);
  }
  const int partly = static_cast<int>(std::count_if(
      inPart.begin(), inPart.end(), [this](int unit) { return !unitsLeftWhole_.contains(unit) && !unitsArrived_.contains(unit); }));
  std::string report = "\n" + std::to_string(unitsEnded_) + " of the " + std::to_string(units) + " patches " +
                       (unitsEnded_ == 1 ? "was" : "were") + " sent whole";
  if (inDoubt > 0) {
    report += "; " + std::to_string(inDoubt) +
              (inDoubt == 1 ? " went out, but whether it arrived is not known" : " went out, but whether they arrived is not known");
  }
  if (partly > 0) report += "; 1 went out in part";
  if (const int unsent = units - unitsEnded_ - inDoubt - partly; unsent > 0) {
    report += unsent == 1 ? "; the other was not sent" : "; the others were not sent";
  }
  return report + ".";
}

void RxMidiCommunicator::portFailed(const std::string& cause, bool destinationChanged) {
  if (currentSendCommand_ && (outstandingBytes_ > 0 || destinationChanged || sendUnsettled())) {
    failSend(currentSendCommand_->job, cause, Stop::cut);
    return;
  }
  if (destinationChanged && sendBetweenParts_) {
    // Its next part would go where its first parts did not.
    const std::uint64_t job = sendBetweenParts_->job;
    endSends(job, false);
    status_.onNext(Status::failed(sendFailureReason(cause), job));
    return;
  }
  if (requestOutstanding_ > 0) failFetch(cause);
}

std::string RxMidiCommunicator::sendFailureReason(const std::string& cause) { return "The MIDI output failed: " + cause + "."; }

void RxMidiCommunicator::failSend(std::uint64_t job, const std::string& cause, Stop stop) {
  if (openUnitArrivedWhole()) {
    // Only its pause was cut: the instrument has all of it.
    unitOpen_ = false;
    unitsLeftWhole_.insert(openUnit_);
    unitsArrived_.insert(openUnit_);
    ++unitsEnded_;
    if (job != 0) unitsSent_.onNext(SentUnit{job, unitBase_ + openUnit_});
  }
  if (stop == Stop::finish && !givingUp_ && sendChannel_ && sendChannel_->finish) {
    // The object on its way stops where it is, but the message on its way goes on to its F7: an
    // instrument given the start of a dump without its end takes whatever comes next as the rest
    // of it. What comes after that message never leaves.
    std::optional<Subcommand> end;
    bool more = false;
    for (const auto& step : subcmds_) {
      const auto* change = std::get_if<Subcommand::StatusChange>(&step.kind);
      if (change && std::holds_alternative<Status::Started>(change->status.kind)) break;
      if (std::holds_alternative<Subcommand::UnitEnd>(step.kind)) {
        end = step;
        break;
      }
      more = more || std::holds_alternative<Subcommand::SendMsg>(step.kind);
    }
    const ZVMidiFinishing left = sendChannel_->finish();
    if (left.rest > 0) {
      // Where that message is the last of its object and nothing of the object was dropped, the
      // object goes out whole; whether it arrives is not followed any more.
      givingUp_ = GivingUp{job, cause, unitOpen_ && !more && !left.dropped ? end : std::nullopt};
      endSends(job, false);
      partWaitUntil_.reset();
      outstandingBytes_ = left.rest;
      ++drainToken_;
      drainFallback_.dispose();
      // Only the wait for it, then the end; commands of other sends queued behind run on.
      Queue<Subcommand> kept;
      kept.enqueue(Subcommand::awaitDrain(*currentSendCommand_));
      kept.enqueue(Subcommand::statusChange(Status::failed(cause, job)));
      dropStepsOfSend(job, std::move(kept));
      frontStarted_ = false;
      post(&RxMidiCommunicator::runNext);
      return;
    }
  } else if (stop == Stop::cut && sendChannel_ && sendChannel_->abort) {
    // What the module still has queued at the destination goes too, the rest of the message on
    // its way with it: nothing of the send may leave after it has ended.
    sendChannel_->abort();
  } else {
    flushDestination();
  }
  givingUp_.reset();
  dropStepsOfSend(job, {});
  reportFailedSend(job, cause);
}

void RxMidiCommunicator::dropStepsOfSend(std::uint64_t job, Queue<Subcommand> first) {
  // Commands of other sends and fetches queued behind it were asked for on their own: they run
  // on, and each learns for itself whether the port takes it.
  bool inFront = true;
  bool keeping = false;
  while (auto step = subcmds_.dequeue()) {
    const auto* change = std::get_if<Subcommand::StatusChange>(&step->kind);
    const auto* started = change ? std::get_if<Status::Started>(&change->status.kind) : nullptr;
    if (started && !inFront) keeping = started->command.job != job;
    inFront = false;
    if (keeping) first.enqueue(std::move(*step));
  }
  subcmds_ = std::move(first);
}

void RxMidiCommunicator::endGivingUp() {
  const GivingUp ended = *std::exchange(givingUp_, std::nullopt);
  // Its wait, and the step that stands for its end.
  while (auto step = subcmds_.dequeue()) {
    const auto* change = std::get_if<Subcommand::StatusChange>(&step->kind);
    if (change && std::holds_alternative<Status::Failed>(change->status.kind)) break;
  }
  if (ended.completes) {
    // The object's last message has left: it went out whole, and counts as arrived only where
    // every message of it is known to have.
    unitOpen_ = false;
    unitsLeftWhole_.insert(openUnit_);
    journal_.push_back(Ran{*ended.completes});
    trimJournal();
  }
  reportFailedSend(ended.job, ended.cause);
}

void RxMidiCommunicator::reportFailedSend(std::uint64_t job, const std::string& cause) {
  tellUnitsInDoubt();
  tellParts(cause);
  const std::string reason = sendFailureReason(cause) + unitsReport(cause);
  forgetSendInFlight();
  unitOpen_ = false;
  requestOutstanding_ = 0;
  partWaitUntil_.reset();
  frontStarted_ = false;
  endSends(job, false);
  if (subcmds_.isEmpty()) busy_.onNext(false);
  status_.onNext(Status::failed(reason, job));
  if (!subcmds_.isEmpty()) {
    post(&RxMidiCommunicator::runNext);
  } else if (ending_) {
    endRunning();
  }
}

void RxMidiCommunicator::failFetch(const std::string& cause) {
  requestOutstanding_ = 0;
  // Only a fetch under way: its steps run up to its end.
  bool underWay = false;
  for (const auto& step : subcmds_) {
    const auto* change = std::get_if<Subcommand::StatusChange>(&step.kind);
    if (change && std::holds_alternative<Status::Started>(change->status.kind)) break;
    if (std::holds_alternative<Subcommand::EndFetch>(step.kind)) {
      underWay = true;
      break;
    }
  }
  if (!underWay) return;
  disarmReplyTimer();
  flushDestination();
  while (const Subcommand* front = subcmds_.front()) {
    const bool last = std::holds_alternative<Subcommand::EndFetch>(front->kind);
    subcmds_.dequeue();
    if (last) break;
  }
  frontStarted_ = false;
  lastFetchCommand_.reset();
  // Its request never reached the instrument: that is what the musician learns, not that the
  // instrument kept silent.
  std::optional<Status> failure;
  if (fetchHandler_ && !fetchHandler_->isSealed()) failure = fetchHandler_->unsent(cause);
  if (failure) status_.onNext(failure->withJob(fetchJob_));
  endedSends_.insert(fetchJob_);
  closeFinished();
  post(&RxMidiCommunicator::runNext);
}

void RxMidiCommunicator::handleIncoming(const MidiMessage& message) {
  const Bytes* bytes = message.sysexBytes();
  if (!bytes) return;
  std::optional<RxMidi::FetchIntent> intent;
  const Subcommand* front = subcmds_.front();
  const auto* await = front ? std::get_if<Subcommand::AwaitMsg>(&front->kind) : nullptr;
  const auto* end = front ? std::get_if<Subcommand::EndFetch>(&front->kind) : nullptr;
  if (front) {
    // A reply counts only while a step awaits one, or while the fetch's end waits for what is late.
    if (!await && !end) return;
    if (await) {
      intent = await->intent;
      lastFetchCommand_ = await->command;
      // A reply that overtakes the step's own start still begins from nothing.
      if (!std::exchange(frontStarted_, true)) beginAwait(*await);
    } else {
      lastFetchCommand_ = end->command;
    }
  }
  // With an empty queue the message is credited to the last fetch, whose reply may go on after
  // its last step.
  if (!lastFetchCommand_ || !lastFetchCommand_->isFetch()) return;

  if (fetchHandler_ && fetchHandler_->isSealed()) {
    // The fetch has given its result or was canceled: nothing more is reported for it, but a
    // step that still awaits a reply ends, so that the queue goes on.
    if (front) {
      if (await) disarmReplyTimer();
      advance();
    }
    return;
  }

  const auto size = static_cast<std::int64_t>(bytes->size());
  if (await && intent && intent->isExact() && size > stepShare_) {
    // A reply of an exact size holds no message larger than the whole reply: this one answers
    // something else. It is no part of the data, and the step's time runs on.
    if (fetchHandler_) fetchHandler_->noteForeign(*bytes);
    return;
  }

  if (fetchHandler_) fetchHandler_->append(*bytes);
  answerBegun_ = true;
  // The count shows the awaited replies, each at most as large as it was awaited: what comes
  // beyond them stays in the data, but the sheet never counts past its total. Nor does it count
  // what cannot be the window's: another instrument answering is no progress.
  if (await && (!fetchHandler_ || fetchHandler_->canTake(*bytes))) {
    const std::int64_t credit = std::min(size, std::max<std::int64_t>(0, stepShare_ - stepCredited_));
    stepCredited_ += credit;
    completedBytes_ += credit;
  }
  // Asked before the result: a composite fetch makes its object only once its last awaited
  // reply has ended, which this answer tells it.
  const bool stepEnds = await && !(fetchHandler_ && fetchHandler_->isAwaiting(intent));
  const std::optional<Status> result = fetchHandler_ ? fetchHandler_->result() : std::nullopt;
  if (stepEnds) {
    disarmReplyTimer();
    subcmds_.dequeue();
    frontStarted_ = false;
  } else if (await) {
    armReplyTimer(stepShare_ - stepCredited_);
  } else if (end && !result) {
    armLateReplyTimer();
  }
  emitProgress(*lastFetchCommand_, false);
  if (result) {
    if (std::holds_alternative<Status::Nufinished>(result->kind)) {
      // Requests of its own still to be answered: the fetch reports its end once they are.
      for (const auto& step : subcmds_) {
        if (std::holds_alternative<Subcommand::EndFetch>(step.kind)) break;
        if (std::holds_alternative<Subcommand::AwaitMsg>(step.kind)) {
          finishedEarly_ = *lastFetchCommand_;
          break;
        }
      }
      // What the fetch's own steps still move, while its end is still to come; what waits
      // behind it is no part of it.
      const std::int64_t remaining = finishedEarly_ ? ownRemaining() : 0;
      status_.onNext(result->updateRemaining(clampedInt(remaining)));
    } else {
      status_.onNext(result->withJob(lastFetchCommand_->job));
    }
    lastFetchCommand_.reset();
  }
  if (stepEnds) {
    post(&RxMidiCommunicator::runNext);
  } else if (end && result) {
    disarmReplyTimer();
    advance();
  }
}

void RxMidiCommunicator::cancelAll() { requestCancel(&RxMidiCommunicator::performCancelAll, true); }

void RxMidiCommunicator::performCancel() {
  abandon(false);
  resumeAfterCancel();
}

void RxMidiCommunicator::performCancelAll() {
  --flushingCancels_;
  abandon(true);
  resumeAfterCancel();
}

void RxMidiCommunicator::cancelSend(std::uint64_t job) {
  if (job == 0) return;
  // A send leaves nothing at the destination between its objects, and the one on its way
  // finishes: nothing to flush.
  ++cancelsPending_;
  cmdQueue_->post([weak = weak_from_this(), job] {
    auto self = weak.lock();
    if (!self) return;
    self->performCancelSend(job);
    self->resumeAfterCancel();
  });
}

void RxMidiCommunicator::performCancelSend(std::uint64_t job) {
  if (canceledJobs_.contains(job)) {
    // Ended by a cancel already: a window closed after its Cancel asks again, and nothing of
    // the job is left to stop or to report.
    --cancelsPending_;
    if (!subcmds_.isEmpty()) post(&RxMidiCommunicator::runNext);
    return;
  }
  std::uint64_t frontJob = currentJob_;
  const Subcommand* front = subcmds_.front();
  if (!front) frontJob = 0;
  const auto* change = front ? std::get_if<Subcommand::StatusChange>(&front->kind) : nullptr;
  if (const auto* started = change ? std::get_if<Status::Started>(&change->status.kind) : nullptr) frontJob = started->command.job;
  if (frontJob == job) {
    // A fetch's request, or a message of an edit, may still wait at the destination behind
    // another module's: it never leaves.
    if (!sendInFlight_.load()) flushDestination();
    abandon(false);
    return;
  }
  --cancelsPending_;
  // The send waits behind another command, or between two of its parts: what of it is queued
  // goes, and what is still to come is dropped as it arrives.
  const bool underWay = sends_.contains(job) || (sendBetweenParts_ && sendBetweenParts_->job == job);
  bool dropped = false;
  Queue<Subcommand> kept;
  bool keeping = true;
  while (auto step = subcmds_.dequeue()) {
    const auto* status = std::get_if<Subcommand::StatusChange>(&step->kind);
    if (const auto* started = status ? std::get_if<Status::Started>(&status->status.kind) : nullptr) {
      keeping = started->command.job != job;
      dropped = dropped || !keeping;
    }
    if (keeping) kept.enqueue(std::move(*step));
  }
  subcmds_ = std::move(kept);
  const bool ended = endedSends_.contains(job) && !underWay;
  endSends(job, false);
  if (dropped || underWay || !ended) {
    status_.onNext(Status::canceled(job));
  }
  if (subcmds_.isEmpty()) {
    busy_.onNext(false);
  } else {
    post(&RxMidiCommunicator::runNext);
  }
}

void RxMidiCommunicator::endAll(std::function<void()> done) {
  // As a cancel asks: the destination keeps the object a send has on its way.
  ++cancelsPending_;
  if (!sendInFlight_.load()) flushDestination();
  cmdQueue_->post([weak = weak_from_this(), done = std::move(done)]() mutable {
    auto self = weak.lock();
    if (!self || self->closed_) return;
    // Asked twice, both are told.
    if (auto before = std::exchange(self->endDone_, nullptr)) {
      self->endDone_ = [before = std::move(before), done = std::move(done)] {
        before();
        if (done) done();
      };
    } else {
      self->endDone_ = std::move(done);
    }
    self->performEndAll();
    self->resumeAfterCancel();
  });
}

void RxMidiCommunicator::close() {
  // What is dropped here may hold the runner's last owner.
  const auto self = shared_from_this();
  closed_ = true;
  if (ownQueue_) ownQueue_->shutDown();
  midiInSubscription_.dispose();
  sendChannelSub_.dispose();
  disposeBag_.dispose();
  drainFallback_.dispose();
  sendPartTimer_.dispose();
  disarmReplyTimer();
  {
    std::lock_guard lock(flushMutex_);
    flushNow_ = nullptr;
  }
  sendChannel_.reset();
  ending_ = true;
  forgetSendInFlight();
  subcmds_.clear();
  sendBetweenParts_.reset();
  const std::function<void()> dropped = std::exchange(endDone_, nullptr);
}

void RxMidiCommunicator::performEndAll() {
  --cancelsPending_;
  const bool already = std::exchange(ending_, true);
  // Every job that does not run on: those queued, the one at the front, and those between parts.
  std::vector<std::uint64_t> jobs;
  const auto note = [&jobs](std::uint64_t job) {
    if (job != 0 && std::find(jobs.begin(), jobs.end(), job) == jobs.end()) jobs.push_back(job);
  };
  if (const Subcommand* front = subcmds_.front()) {
    // Between two commands the front is the next one's start: the one before has ended.
    const auto* change = std::get_if<Subcommand::StatusChange>(&front->kind);
    if (!(change && std::holds_alternative<Status::Started>(change->status.kind))) note(currentJob_);
  }
  for (const auto& step : subcmds_) {
    const auto* change = std::get_if<Subcommand::StatusChange>(&step.kind);
    if (const auto* started = change ? std::get_if<Status::Started>(&change->status.kind) : nullptr) note(started->command.job);
  }
  if (sendBetweenParts_) note(sendBetweenParts_->job);
  for (const auto& [job, tally] : sends_) note(job);
  const std::uint64_t finishing = currentSendCommand_ ? currentSendCommand_->job : 0;
  bool finishes = false;
  if (givingUp_) {
    // A send that gave up ends once its message on its way has left; nothing runs after it.
    Queue<Subcommand> kept;
    while (auto step = subcmds_.dequeue()) {
      const auto* change = std::get_if<Subcommand::StatusChange>(&step->kind);
      const bool end = change && std::holds_alternative<Status::Failed>(change->status.kind);
      kept.enqueue(std::move(*step));
      if (end) break;
    }
    subcmds_ = std::move(kept);
    finishes = true;
  } else {
    // The object on its way leaves whole; what has left is waited for until the destination has
    // told whether it arrived, so that what did is kept.
    finishes = finishObjectOnItsWay(false) || (finishing != 0 && cancelOnceArrived(finishing, false));
  }
  if (!finishes) {
    // The destination was flushed when the end was asked for, and no step has run since.
    forgetSendInFlight();
    subcmds_.clear();
    frontStarted_ = false;
    if (fetchHandler_) fetchHandler_->seal();
  }
  endSends(0, true);
  for (const std::uint64_t job : jobs) {
    canceledJobs_.insert(job);
    // The one finishing says so once its object has left.
    if (!(finishes && job == finishing)) status_.onNext(Status::canceled(job));
  }
  if (finishes) return;
  if (!already) busy_.onNext(false);
  endRunning();
}

void RxMidiCommunicator::forgetSendInFlight() {
  givingUp_.reset();
  outstandingBytes_ = 0;
  beginsAfter_ = 0;
  requestOutstanding_ = 0;
  sendInFlight_ = false;
  ++drainToken_;
  drainFallback_.dispose();
  disarmReplyTimer();
  finishedEarly_.reset();
  currentSendCommand_.reset();
  forgetArrivals();
}

void RxMidiCommunicator::endRunning() {
  if (!subcmds_.isEmpty()) return;
  if (auto done = std::exchange(endDone_, nullptr)) done();
}

bool RxMidiCommunicator::waitsForItsPart(const Command& command) {
  if (!(command.partWait > 0) || command.job == 0) return false;
  const TimePoint now = cmdQueue_->now();
  if (partWaitUntil_ && partWaitJob_ == command.job) {
    if (now < *partWaitUntil_) return true;
    partWaitUntil_.reset();
    return false;
  }
  partWaitUntil_.reset();
  const auto last = partStarts_.find(command.job);
  if (last == partStarts_.end()) return false;
  const TimePoint due = last->second + pauseOf(command.partWait);
  if (now >= due) return false;
  // Not a pause of the queue: sent counts, replies and a cancel run meanwhile.
  partWaitUntil_ = due;
  partWaitJob_ = command.job;
  postRunNext(due - now);
  return true;
}

void RxMidiCommunicator::abandon(bool everything) {
  --cancelsPending_;
  partWaitUntil_.reset();
  if (givingUp_) {
    // The send has stopped already, with only its message on its way to finish: it ends once
    // that has left, unless the module stops sending, which tells its end now.
    if (!everything) {
      if (!subcmds_.isEmpty()) post(&RxMidiCommunicator::runNext);
      return;
    }
    endGivingUp();
    if (subcmds_.isEmpty()) return;
  }
  if (!everything && finishObjectOnItsWay()) return;
  if (!everything && currentSendCommand_ && cancelOnceArrived(currentSendCommand_->job)) return;
  // The destination was flushed when the cancel was asked for, and no step has run since.
  forgetSendInFlight();
  // The command at the front is abandoned, and with it every other part of the send it belongs
  // to, queued or still to come. The other commands queued behind it were asked for meanwhile,
  // often in another window: sends that carry edits the windows already show, and fetches their
  // windows wait for. They still run, each with its own sheet and its own cancel.
  std::uint64_t job = currentJob_;
  if (const Subcommand* front = subcmds_.front()) {
    // Between two commands the front is the next one's start, and the cancel is that one's.
    const auto* change = std::get_if<Subcommand::StatusChange>(&front->kind);
    if (const auto* started = change ? std::get_if<Status::Started>(&change->status.kind) : nullptr) job = started->command.job;
  }
  endSends(job, everything);
  Queue<Subcommand> kept;
  // Those of other sends that stop with it, which no status of their own tells of.
  std::vector<Command> dropped;
  bool atFront = true;
  bool keeping = false;
  while (auto step = subcmds_.dequeue()) {
    // Every command's steps begin with its started status.
    const auto* change = std::get_if<Subcommand::StatusChange>(&step->kind);
    const auto* started = change ? std::get_if<Status::Started>(&change->status.kind) : nullptr;
    if (started && !atFront) keeping = !everything && (job == 0 || started->command.job != job);
    atFront = false;
    if (!keeping) {
      if (started && started->command.job != job) dropped.push_back(started->command);
      continue;
    }
    kept.enqueue(std::move(*step));
  }
  subcmds_ = std::move(kept);
  frontStarted_ = false;
  // A reply that comes after the cancel must not store anything.
  if (fetchHandler_) fetchHandler_->seal();
  if (subcmds_.isEmpty()) busy_.onNext(false);
  status_.onNext(Status::canceled(job));
  for (const Command& command : dropped) commandsDropped_.onNext(command);
  if (!subcmds_.isEmpty()) post(&RxMidiCommunicator::runNext);
}

void RxMidiCommunicator::endSends(std::uint64_t job, bool everything) {
  if (job != 0) canceledJobs_.insert(job);
  if (everything) {
    partStarts_.clear();
  } else {
    partStarts_.erase(job);
  }
  for (auto send = sends_.begin(); send != sends_.end();) {
    if (!everything && send->first != job) {
      ++send;
      continue;
    }
    endedSends_.insert(send->first);
    send = sends_.erase(send);
  }
  if (sendBetweenParts_ && (everything || sendBetweenParts_->job == job)) {
    sendBetweenParts_.reset();
    ++sendPartToken_;
    sendPartTimer_.dispose();
  }
}

bool RxMidiCommunicator::cancelOnceArrived(std::uint64_t job, bool keepOthers) {
  if (!sendUnsettled()) return false;
  const Subcommand* front = subcmds_.front();
  const auto* change = front ? std::get_if<Subcommand::StatusChange>(&front->kind) : nullptr;
  if (change && std::holds_alternative<Status::Started>(change->status.kind)) return false;
  endSends(job, false);
  // Its end waits at the front for what has left; the rest of it goes, and the commands of
  // other sends queued behind it run on.
  Queue<Subcommand> kept;
  kept.enqueue(Subcommand::statusChange(Status::canceled(job)));
  bool inFront = true;
  bool keeping = false;
  while (auto step = subcmds_.dequeue()) {
    const auto* status = std::get_if<Subcommand::StatusChange>(&step->kind);
    if (const auto* started = status ? std::get_if<Status::Started>(&status->status.kind) : nullptr) {
      inFront = false;
      keeping = keepOthers && started->command.job != job;
    }
    if (!inFront && keeping) kept.enqueue(std::move(*step));
  }
  subcmds_ = std::move(kept);
  frontStarted_ = false;
  post(&RxMidiCommunicator::runNext);
  return true;
}

bool RxMidiCommunicator::finishObjectOnItsWay(bool keepOthers) {
  // Only a send that has begun an object and not yet seen all of it leave; between two objects,
  // or before a command's first, the cancel stops it at once.
  if (!currentSendCommand_ || !unitOpen_) return false;
  const Subcommand* front = subcmds_.front();
  const auto* change = front ? std::get_if<Subcommand::StatusChange>(&front->kind) : nullptr;
  if (change && std::holds_alternative<Status::Started>(change->status.kind)) return false;
  const std::uint64_t job = currentSendCommand_->job;
  endSends(job, false);
  // The object's own steps to its end, then the cancel's report; the rest of the command and of
  // its send goes. Commands of other sends queued behind it run on.
  Queue<Subcommand> kept;
  bool inFront = true;
  bool objectEnded = false;
  bool keeping = false;
  while (auto step = subcmds_.dequeue()) {
    const auto* status = std::get_if<Subcommand::StatusChange>(&step->kind);
    const auto* started = status ? std::get_if<Status::Started>(&status->status.kind) : nullptr;
    if (started) {
      if (inFront && !objectEnded) {
        kept.enqueue(Subcommand::statusChange(Status::canceled(job)));
        objectEnded = true;
      }
      inFront = false;
      keeping = keepOthers && (job == 0 || started->command.job != job);
    }
    if (inFront) {
      if (objectEnded) continue;
      const bool end = std::holds_alternative<Subcommand::UnitEnd>(step->kind);
      kept.enqueue(std::move(*step));
      if (end) {
        kept.enqueue(Subcommand::statusChange(Status::canceled(job)));
        objectEnded = true;
      }
      continue;
    }
    if (keeping) kept.enqueue(std::move(*step));
  }
  if (!objectEnded) kept.enqueue(Subcommand::statusChange(Status::canceled(job)));
  subcmds_ = std::move(kept);
  // The runner goes on with the object's steps; its status says the cancel once they are done.
  post(&RxMidiCommunicator::runNext);
  return true;
}

}  // namespace zv
