/*
 * Turns control changes into control events in two steps. The first runs each message through a
 * per-channel state machine that gathers parameter selections and combines data entry with them.
 * The second, used only with NRPN handling, keeps a coarse value back briefly so that a fine value
 * following it can take its place. Each subscription owns its channel table and its pending table,
 * and disposing it drops whatever is still held.
 */
#include "ZVCore/Midi/MidiControlParser.h"

#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace zv {

namespace {

using Value = MidiControlEvent::Value;
using SelectionType = MidiControlParser::ChannelState::SelectionType;

void select(MidiControlParser::ChannelState& state, SelectionType type, std::uint8_t msb, std::uint8_t lsb) {
  state.selectedType = type;
  state.selectedParamMSB = msb;
  state.selectedParamLSB = lsb;
}

void deselect(MidiControlParser::ChannelState& state) {
  state.selectedType.reset();
  state.selectedParamMSB.reset();
  state.selectedParamLSB.reset();
}

// Both halves and the type must be there. MSB 1 and LSB 2 give 1 × 128 + 2 = 130.
std::optional<MidiControl> selectedControl(const MidiControlParser::ChannelState& state, std::uint8_t channel) {
  if (!state.selectedType || !state.selectedParamMSB || !state.selectedParamLSB) return std::nullopt;
  const auto number = static_cast<std::uint16_t>(*state.selectedParamMSB * 128 + *state.selectedParamLSB);
  return *state.selectedType == SelectionType::nrpn ? MidiControl::nrpn(channel, number) : MidiControl::rpn(channel, number);
}

// Updates the channel's state and answers an event only when the controller completes one.
// Selection messages never give an event themselves.
std::optional<MidiControlEvent> apply(MidiControlParser::ChannelState& state, std::uint8_t ch, std::uint8_t n, std::uint8_t v) {
  switch (n) {
    case 99:
      // The halves may come in either order: the first waits as pending, the second completes the
      // pair. Until then the earlier selection stays in force, and a repeated first half replaces
      // the waiting one.
      if (state.pendingNrpnLSB) {
        select(state, SelectionType::nrpn, v, *state.pendingNrpnLSB);
        state.pendingNrpnMSB.reset();
        state.pendingNrpnLSB.reset();
        // A data MSB belongs to the parameter it was sent for; kept, it would be combined with the
        // first LSB sent to the new one.
        state.lastDataMSB.reset();
      } else {
        state.pendingNrpnMSB = v;
      }
      return std::nullopt;
    case 98:
      if (state.pendingNrpnMSB) {
        select(state, SelectionType::nrpn, *state.pendingNrpnMSB, v);
        state.pendingNrpnMSB.reset();
        state.pendingNrpnLSB.reset();
        state.lastDataMSB.reset();
      } else {
        state.pendingNrpnLSB = v;
      }
      return std::nullopt;
    case 101:
    case 100: {
      const bool isMSB = n == 101;
      // `other` refers into the state, so both halves are copied out before the pending fields are
      // reset below.
      auto& other = isMSB ? state.pendingRpnLSB : state.pendingRpnMSB;
      if (!other) {
        (isMSB ? state.pendingRpnMSB : state.pendingRpnLSB) = v;
        return std::nullopt;
      }
      const std::uint8_t msb = isMSB ? v : *other;
      const std::uint8_t lsb = isMSB ? *other : v;
      // The RPN null pair ends the selection.
      if (msb == 127 && lsb == 127) {
        // With nothing selected, data entry and steps give no event until another pair completes.
        deselect(state);
      } else {
        select(state, SelectionType::rpn, msb, lsb);
      }
      state.pendingRpnMSB.reset();
      state.pendingRpnLSB.reset();
      state.lastDataMSB.reset();
      return std::nullopt;
    }
    case 6: {
      auto ctrl = selectedControl(state, ch);
      // Without a selection the data controllers are swallowed, not passed on as plain controls.
      if (!ctrl) return std::nullopt;
      // Remembered for every later LSB: after 6 = 100, which gives coarse 12800, 38 = 5 gives fine
      // 12805 and 38 = 6 gives fine 12806.
      state.lastDataMSB = v;
      return MidiControlEvent{*ctrl, Value::coarse(static_cast<std::uint16_t>(v * 128))};
    }
    case 38: {
      auto ctrl = selectedControl(state, ch);
      if (!ctrl || !state.lastDataMSB) return std::nullopt;
      return MidiControlEvent{*ctrl, Value::fine(static_cast<std::uint16_t>(*state.lastDataMSB * 128 + v))};
    }
    case 96:
    case 97: {
      auto ctrl = selectedControl(state, ch);
      if (!ctrl) return std::nullopt;
      return MidiControlEvent{*ctrl, n == 96 ? Value::inc() : Value::dec()};
    }
    default:
      // A plain control's value is passed as it came, without the × 128 of a data entry.
      return MidiControlEvent{MidiControl::cc(ch, n), Value::coarse(v)};
  }
}

// The pending table of one hold step. Entries carry a serial number, so that a release whose
// timer was cancelled too late to stop it leaves a newer entry alone.
struct HoldState {
  struct Held {
    MidiControlEvent event;
    Disposable timer;
    std::uint64_t serial;
  };

  HoldState(Executor& scheduler, Duration interval, Observer<MidiControlEvent> observer)
      : scheduler(scheduler), interval(interval), observer(std::move(observer)) {}

  // Decides under the lock what to send and what to hold, then cancels and delivers after
  // releasing it, so an observer that calls back into this state does not deadlock. If coarse
  // 12800 is held, fine 12805 goes out alone, inc goes out after 12800, and another coarse value
  // sends 12800 and is held in its turn.
  void onNext(const MidiControlEvent& event, const std::shared_ptr<HoldState>& self) {
    std::vector<MidiControlEvent> out;
    Disposable cancelled;
    {
      std::lock_guard lock(mutex);
      if (ended) return;
      auto it = pending.find(event.ctrl);
      const bool isCoarse = event.value.as<Value::Coarse>() != nullptr;
      const bool isFine = event.value.as<Value::Fine>() != nullptr;
      if (it != pending.end()) {
        cancelled = std::move(it->second.timer);
        // A fine value carries the held coarse one's MSB: the coarse one is not sent.
        if (!isFine) out.push_back(it->second.event);
        pending.erase(it);
      }
      // Only NRPN and RPN coarse values wait; a plain control has no fine part to wait for.
      if (isCoarse && !event.ctrl.isCC()) {
        const std::uint64_t mine = ++serial;
        // The timer sits in this state's own table, so a strong pointer in its callback would form
        // a cycle that keeps the state alive.
        std::weak_ptr<HoldState> weak = self;
        // Scheduled with the lock held: a release that fires at once on another thread waits until
        // its entry is in the table.
        Disposable timer = scheduler.schedule(interval, [weak, ctrl = event.ctrl, mine] {
          if (auto state = weak.lock()) state->release(ctrl, mine);
        });
        pending.insert_or_assign(event.ctrl, Held{event, std::move(timer), mine});
      } else {
        out.push_back(event);
      }
    }
    cancelled.dispose();
    for (const auto& e : out) observer(e);
  }

  void release(const MidiControl& ctrl, std::uint64_t which) {
    std::optional<MidiControlEvent> out;
    Disposable timer;
    {
      std::lock_guard lock(mutex);
      if (ended) return;
      auto it = pending.find(ctrl);
      // The serial tells a newer value of the same control from the one this timer was started
      // for, which may already have been sent or replaced.
      if (it == pending.end() || it->second.serial != which) return;
      out = it->second.event;
      timer = std::move(it->second.timer);
      pending.erase(it);
    }
    if (out) observer(*out);
  }

  /// Held values are dropped, not delivered.
  void end() {
    // Swapped out so that the timers are destroyed after the lock is released.
    std::unordered_map<MidiControl, Held> dropped;
    {
      std::lock_guard lock(mutex);
      ended = true;
      dropped.swap(pending);
    }
    // Their timers are cancelled as they go.
  }

  Executor& scheduler;
  const Duration interval;
  const Observer<MidiControlEvent> observer;
  std::mutex mutex;
  bool ended = false;
  std::uint64_t serial = 0;
  std::unordered_map<MidiControl, Held> pending;
};

}  // namespace

std::optional<MidiControlEvent> MidiControlParser::controlEvent(const MidiMessage& message, ChannelStates& channelStates,
                                                                bool withNRPN) {
  const auto* cc = std::get_if<MidiMessage::CC>(&message.value);
  if (!cc) return std::nullopt;
  if (!withNRPN) return MidiControlEvent{MidiControl::cc(cc->channel, cc->number), Value::coarse(cc->value)};
  // A channel's first control change creates its empty state here.
  auto& state = channelStates[cc->channel];
  return apply(state, cc->channel, cc->number, cc->value);
}

Observable<MidiControlEvent> MidiControlParser::holdCoarseValues(const Observable<MidiControlEvent>& events,
                                                                 Duration interval, Executor& scheduler) {
  return Observable<MidiControlEvent>([events, interval, target = &scheduler](Observer<MidiControlEvent> observer) {
    auto state = std::make_shared<HoldState>(*target, interval, std::move(observer));
    // The subscription's Disposable owns the state; the upstream callback only borrows it, and
    // does nothing once it is gone.
    std::weak_ptr<HoldState> weak = state;
    auto upstream = std::make_shared<Disposable>(events.subscribe([weak](const MidiControlEvent& event) {
      if (auto self = weak.lock()) self->onNext(event, self);
    }));
    return Disposable([state, upstream] {
      // The source is stopped before the table is emptied; an event already on its way then meets
      // `ended` and is dropped.
      upstream->dispose();
      state->end();
    });
  });
}

Observable<MidiControlEvent> MidiControlParser::parse(const Observable<MidiMessage>& messages, bool withNRPN,
                                                      Duration holdInterval, Executor& scheduler) const {
  Observable<MidiControlEvent> mapped([messages, withNRPN](Observer<MidiControlEvent> observer) {
    // One channel table per subscription, touched only by the thread that delivers messages.
    auto channelStates = std::make_shared<ChannelStates>();
    return messages.subscribe([channelStates, withNRPN, observer](const MidiMessage& message) {
      if (auto event = controlEvent(message, *channelStates, withNRPN)) observer(*event);
    });
  });
  if (!withNRPN) return mapped;
  // Parsing happens before the hop to the scheduler, so the channel table stays with the
  // delivering thread and only finished events cross over.
  return holdCoarseValues(mapped.observeOn(scheduler), holdInterval, scheduler);
}

}  // namespace zv
