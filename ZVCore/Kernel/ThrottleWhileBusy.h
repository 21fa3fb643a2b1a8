#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "ZVCore/Kernel/Observable.h"

namespace zv {

/// Shared by throttles whose elements go to one consumer, so that what they hold leaves in the
/// order they began to hold it: each registers as it begins to hold an element, and
/// `releaseAll` lets every registered element pass, oldest first.
class HeldInOrder {
 public:
  /// `stillHeld` tells whether the element has not gone by itself meanwhile (at the end of
  /// its window); `release` lets it go. Neither is called with a lock of the caller's held.
  void hold(std::function<bool()> stillHeld, std::function<void()> release) {
    std::lock_guard lock(mutex_);
    std::erase_if(held_, [](const Entry& entry) { return !entry.stillHeld(); });
    held_.push_back({std::move(stillHeld), std::move(release)});
  }
  void releaseAll() {
    std::vector<Entry> due;
    {
      std::lock_guard lock(mutex_);
      due.swap(held_);
    }
    // Without the lock: a release delivers, and what it starts may hold again.
    for (const auto& entry : due) entry.release();
  }

 private:
  struct Entry {
    std::function<bool()> stillHeld;
    std::function<void()> release;
  };
  std::mutex mutex_;
  std::vector<Entry> held_;
};

namespace detail {

template <class T>
struct ThrottleWhileBusyState : std::enable_shared_from_this<ThrottleWhileBusyState<T>> {
  ThrottleWhileBusyState(Executor& executor, Duration interval, std::function<T(const T&, const T&)> merge, Observer<T> observer,
                         std::shared_ptr<HeldInOrder> order)
      : executor(executor), interval(interval), merge(std::move(merge)), observer(std::move(observer)), order(std::move(order)) {}

  void onNext(const T& value) {
    std::optional<std::uint64_t> newHold;
    {
      std::lock_guard lock(mutex);
      if (ended) return;
      if (pending) {
        pending = merge(*pending, value);
        return;
      }
      if (windowOpen || busy || held) {
        pending = value;
        newHold = ++holdId;
      } else {
        openWindow();
      }
    }
    if (newHold) {
      holdInOrder(*newHold);
      return;
    }
    observer(value);
  }

  // Called without the lock.
  void holdInOrder(std::uint64_t id) {
    if (!order) return;
    const std::weak_ptr<ThrottleWhileBusyState> weak = this->weak_from_this();
    order->hold(
        [weak, id] {
          auto self = weak.lock();
          return self && self->holds(id);
        },
        [weak, id] {
          if (auto self = weak.lock()) self->release(id);
        });
  }

  bool holds(std::uint64_t id) {
    std::lock_guard lock(mutex);
    return !ended && pending && holdId == id;
  }

  // The element held since hold `id`, unless it has gone already.
  void release(std::uint64_t id) {
    std::optional<T> out;
    {
      std::lock_guard lock(mutex);
      if (ended || !pending || holdId != id) return;
      if (!held) {
        out.swap(pending);
        openWindow();
      }
    }
    // An edit still being made waits until it is whole.
    if (!out) {
      holdInOrder(id);
      return;
    }
    observer(*out);
  }

  void windowEnds() {
    std::optional<T> out;
    {
      std::lock_guard lock(mutex);
      if (ended) return;
      windowOpen = false;
      if (busy || held || !pending) return;
      out.swap(pending);
      openWindow();
    }
    observer(*out);
  }

  void onBusy(bool isBusy) {
    unblocked([&] { busy = isBusy; });
  }
  void onHeld(bool isHeld) {
    unblocked([&] { held = isHeld; });
  }

  // Sets what blocks the pending element, with the lock held, and lets it go when nothing does.
  template <class Set>
  void unblocked(Set set) {
    std::optional<T> out;
    {
      std::lock_guard lock(mutex);
      if (ended) return;
      set();
      if (busy || held || windowOpen || !pending) return;
      if (!order) {
        out.swap(pending);
        openWindow();
      }
    }
    // The first to find the consumer idle lets everything held go, in order.
    if (order) order->releaseAll();
    else observer(*out);
  }

  // Called with the lock held; replaces (and so cancels) the window's earlier end.
  void openWindow() {
    if (interval <= Duration::zero()) return;
    windowOpen = true;
    timer = executor.schedule(interval, [self = this->shared_from_this()] { self->windowEnds(); });
  }

  void end() {
    Disposable scheduled;
    std::lock_guard lock(mutex);
    ended = true;
    pending.reset();
    scheduled = std::move(timer);
  }

  Executor& executor;
  const Duration interval;
  const std::function<T(const T&, const T&)> merge;
  const Observer<T> observer;
  const std::shared_ptr<HeldInOrder> order;
  std::mutex mutex;
  std::uint64_t holdId = 0;
  std::optional<T> pending;
  bool windowOpen = false;
  bool busy = false;
  bool held = false;
  bool ended = false;
  Disposable timer;
};

}  // namespace detail

/// A throttle that also waits for a busy consumer. An element that finds no window open, the
/// consumer idle and nothing pending passes at once and opens a window of `interval`; any
/// other element is combined into the pending one with `merge(pending, newer)`. The pending
/// element passes when the window ends with the consumer idle, or when `busy` turns false with
/// no window open; either opens the next window. A non-positive interval opens no windows.
///
/// Throttles that share an `order` let what they hold go together, oldest first: when one of
/// them finds the consumer idle, and when the owner of `order` releases it (before it hands
/// the consumer something else).
///
/// While `hold` is true every element waits as it waits for a busy consumer: changes that make
/// one edit combine, and go when it turns false.
///
/// `source` and `busy` must deliver on `executor` (move them there with `observeOn`), which
/// also times the windows; `busy` is subscribed first, so a value it replays counts. The state
/// belongs to each subscription.
template <class T, class Merge>
Observable<T> throttleWhileBusy(const Observable<T>& source, Duration interval, const Observable<bool>& busy, Executor& executor,
                                Merge merge, std::shared_ptr<HeldInOrder> order = nullptr,
                                std::optional<Observable<bool>> hold = std::nullopt) {
  return Observable<T>([source, interval, busy, target = &executor, merge, order, hold](Observer<T> observer) {
    auto state = std::make_shared<detail::ThrottleWhileBusyState<T>>(*target, interval, merge, std::move(observer), order);
    std::vector<Disposable> parts;
    parts.push_back(busy.subscribe([state](bool isBusy) { state->onBusy(isBusy); }));
    if (hold) parts.push_back(hold->subscribe([state](bool isHeld) { state->onHeld(isHeld); }));
    parts.push_back(source.subscribe([state](const T& value) { state->onNext(value); }));
    auto upstream = std::make_shared<Disposable>(Disposable::all(std::move(parts)));
    return Disposable([state, upstream] {
      upstream->dispose();
      state->end();
    });
  });
}

}  // namespace zv
