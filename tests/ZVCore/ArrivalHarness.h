#pragma once

// A MIDI system on virtual time that says late, or never, what arrived, the instrument behind it,
// and a module's runner in front of it: what the tests of what a send does with the word of
// arrival share.

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ZVCore/Kernel/VirtualScheduler.h"
#include "ZVCore/Midi/RxMidiCommunicator.h"
#include "ZVCore/Midi/ZVMidiDestination.h"

namespace zv::testing {

/// The messages of `wire` that reached the instrument whole, in order: none of whose bytes is
/// marked in `lost`.
inline std::vector<Bytes> wholeMessagesOf(const Bytes& wire, const std::vector<bool>& lost) {
  std::vector<Bytes> out;
  std::size_t begin = 0;
  for (std::size_t k = 0; k < wire.size(); ++k) {
    if (wire[k] == 0xF0) begin = k;
    if (wire[k] != 0xF7) continue;
    if (std::none_of(lost.begin() + static_cast<std::ptrdiff_t>(begin), lost.begin() + static_cast<std::ptrdiff_t>(k + 1),
                     [](bool l) { return l; })) {
      out.emplace_back(wire.begin() + static_cast<std::ptrdiff_t>(begin), wire.begin() + static_cast<std::ptrdiff_t>(k + 1));
    }
  }
  return out;
}

/// The MIDI system and the instrument behind it. What the destination hands on reaches the
/// instrument at once unless the test loses it; the system knows it arrived only `lag` later,
/// and a doubt it tells covers everything it has not confirmed yet.
struct ArrivalSystem {
  VirtualScheduler& scheduler;
  Duration lag = std::chrono::milliseconds(30);
  Bytes wire;
  std::vector<bool> lost;
  std::deque<std::pair<Duration, std::size_t>> handed;
  std::size_t confirmedTo = 0, toldTo = 0, doubtFrom = 0, doubtTo = 0;
  /// Nothing from this byte of the wire on is confirmed: the test tells its fate.
  std::size_t holdFrom = SIZE_MAX;
  int doubts = 0;
  bool doubtGrows = true;

  void take(const Bytes& chunk) {
    wire.insert(wire.end(), chunk.begin(), chunk.end());
    lost.resize(wire.size(), false);
    handed.emplace_back(scheduler.elapsed(), wire.size());
  }
  /// Everything not yet confirmed is told as in doubt at the next look, once; where `lose`, the
  /// instrument never got it, or only the first `lose` bytes of it.
  void doubtAll(bool lose, std::size_t loseBytes = SIZE_MAX) {
    ++doubts;
    confirmDue();
    const std::size_t from = std::max(toldTo, confirmedTo);
    doubtFrom = doubtTo > 0 ? doubtFrom : from;
    doubtTo = wire.size();
    handed.clear();
    if (lose)
      std::fill(lost.begin() + static_cast<std::ptrdiff_t>(from),
                lost.begin() + static_cast<std::ptrdiff_t>(std::min(wire.size(), from + std::min(loseBytes, wire.size()))), true);
  }
  /// Only the first `bytes` not yet confirmed are told as in doubt (lost, where `lose`); what
  /// follows them is confirmed in its time.
  void doubtFirst(std::size_t bytes, bool lose) {
    ++doubts;
    confirmDue();
    const std::size_t from = std::max(toldTo, confirmedTo);
    doubtFrom = from;
    doubtTo = std::min(wire.size(), from + bytes);
    doubtGrows = false;
    while (!handed.empty() && handed.front().second <= doubtTo) handed.pop_front();
    if (lose) std::fill(lost.begin() + static_cast<std::ptrdiff_t>(from), lost.begin() + static_cast<std::ptrdiff_t>(doubtTo), true);
  }
  void confirmDue() {
    while (!handed.empty() && handed.front().first + lag <= scheduler.elapsed()) {
      if (handed.front().second > holdFrom) {
        confirmedTo = std::max(confirmedTo, holdFrom);
        break;
      }
      confirmedTo = std::max(confirmedTo, handed.front().second);
      handed.pop_front();
    }
  }
  MidiService::Backlog backlog() {
    confirmDue();
    if (doubtTo > 0) {
      // What was handed on since the doubt is in doubt with it: a word never confirms bytes
      // after those it puts in doubt (unless the test doubted only the first of them).
      if (doubtGrows) {
        doubtTo = wire.size();
        handed.clear();
      }
      doubtGrows = true;
      const std::size_t d = doubtTo - doubtFrom;
      toldTo = confirmedTo = std::max(confirmedTo, doubtTo);
      doubtFrom = doubtTo = 0;
      return {wire.size() - toldTo, d};
    }
    toldTo = std::max(toldTo, confirmedTo);
    return {wire.size() - toldTo, 0};
  }
  void clear() {
    wire.clear();
    lost.clear();
    handed.clear();
    toldTo = confirmedTo = doubtFrom = doubtTo = 0;
  }
  /// The messages the instrument took whole, in order.
  std::vector<Bytes> received() const { return wholeMessagesOf(wire, lost); }
};

/// A module's runner at the destination, as the engine connects it, and what it reports.
struct ArrivalModule {
  std::shared_ptr<RxMidiCommunicator> runner;
  PublishSubject<RxMidi::Command> commands;
  PublishSubject<MidiMessage> midiIn;
  std::vector<RxMidi::Status> statuses;
  std::vector<std::uint64_t> units;
  /// The place of each object told on `unitsSent`, in the order told.
  std::vector<int> places;
  std::vector<std::uint64_t> begun;
  /// The places of the objects told as begun, and of those told as in doubt.
  std::vector<int> begunPlaces;
  std::vector<int> doubted;
  int progress = 0;
  DisposeBag bag;

  ArrivalModule(VirtualScheduler& scheduler, const std::string& name, ZVMidiDestination& destination, std::uint64_t owner)
      : runner(RxMidiCommunicator::create(scheduler.executor(name))) {
    runner->midiOut().subscribe([&destination, owner](const MidiMessage& m) { destination.send(m, owner); }).disposed(bag);
    runner->setSendChannel(destination.sendChannel(owner));
    runner->setMidiIn(midiIn.asObservable());
    runner->observeCommands(commands.asObservable());
    runner->status()
        .subscribe([this](const RxMidi::Status& s) {
          statuses.push_back(s);
          if (const auto* p = std::get_if<RxMidi::Status::Progressed>(&s.kind)) progress = p->progress.completed;
        })
        .disposed(bag);
    runner->unitsSent()
        .subscribe([this](const RxMidiCommunicator::SentUnit& u) {
          units.push_back(u.job);
          places.push_back(u.unit);
        })
        .disposed(bag);
    runner->unitsBegun()
        .subscribe([this](const RxMidiCommunicator::SentUnit& u) {
          begun.push_back(u.job);
          begunPlaces.push_back(u.unit);
        })
        .disposed(bag);
    runner->unitsInDoubt().subscribe([this](const RxMidiCommunicator::SentUnit& u) { doubted.push_back(u.unit); }).disposed(bag);
  }
  ~ArrivalModule() { runner->close(); }

  /// The terminal status of `job`, if it has ended: "complete", "canceled" or the failure's reason.
  std::optional<std::string> end(std::uint64_t job) const {
    for (const RxMidi::Status& s : statuses) {
      if (const auto* n = std::get_if<RxMidi::Status::Nufinished>(&s.kind); n && n->command.job == job) return "complete";
      if (const auto* c = std::get_if<RxMidi::Status::Canceled>(&s.kind); c && c->job == job) return "canceled";
      if (const auto* f = std::get_if<RxMidi::Status::Failed>(&s.kind); f && f->job == job) return f->reason;
    }
    return std::nullopt;
  }
};

}  // namespace zv::testing
