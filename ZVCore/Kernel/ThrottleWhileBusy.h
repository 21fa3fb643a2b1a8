#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "ZVCore/Kernel/Observable.h"

namespace zv {

namespace detail {

template <class T>
struct ThrottleWhileBusyState : std::enable_shared_from_this<ThrottleWhileBusyState<T>> {
  ThrottleWhileBusyState(Executor& executor, Duration interval, std::function<T(const T&, const T&)> merge, Observer<T> observer)
      : executor(executor), interval(interval), merge(std::move(merge)), observer(std::move(observer)) {}

  void onNext(const T& value) {
    {
      std::lock_guard lock(mutex);
      if (ended) return;
      if (windowOpen || busy || pending) {
        pending = pending ? merge(*pending, value) : value;
        return;
      }
      openWindow();
    }
    observer(value);
  }

  void windowEnds() {
    std::optional<T> out;
    {
      std::lock_guard lock(mutex);
      if (ended) return;
      windowOpen = false;
      if (busy || !pending) return;
      out.swap(pending);
      openWindow();
    }
    observer(*out);
  }

  void onBusy(bool isBusy) {
    std::optional<T> out;
    {
      std::lock_guard lock(mutex);
      if (ended) return;
      busy = isBusy;
      if (busy || windowOpen || !pending) return;
      out.swap(pending);
      openWindow();
    }
    observer(*out);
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
  std::mutex mutex;
  std::optional<T> pending;
  bool windowOpen = false;
  bool busy = false;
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
/// `source` and `busy` must deliver on `executor` (move them there with `observeOn`), which
/// also times the windows; `busy` is subscribed first, so a value it replays counts. The state
/// belongs to each subscription.
template <class T, class Merge>
Observable<T> throttleWhileBusy(const Observable<T>& source, Duration interval, const Observable<bool>& busy, Executor& executor,
                                Merge merge) {
  return Observable<T>([source, interval, busy, target = &executor, merge](Observer<T> observer) {
    auto state = std::make_shared<detail::ThrottleWhileBusyState<T>>(*target, interval, merge, std::move(observer));
    std::vector<Disposable> parts;
    parts.push_back(busy.subscribe([state](bool isBusy) { state->onBusy(isBusy); }));
    parts.push_back(source.subscribe([state](const T& value) { state->onNext(value); }));
    auto upstream = std::make_shared<Disposable>(Disposable::all(std::move(parts)));
    return Disposable([state, upstream] {
      upstream->dispose();
      state->end();
    });
  });
}

}  // namespace zv
