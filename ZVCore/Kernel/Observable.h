#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "ZVCore/Kernel/Clock.h"
#include "ZVCore/Kernel/Disposable.h"
#include "ZVCore/Kernel/Executor.h"
#include "ZVCore/Kernel/Multicast.h"

namespace zv {

/// A stream of elements: a recipe that starts delivering to an observer when subscribed.
/// Streams here never end; an observer stops receiving when its subscription is disposed.
///
/// Like any stream, one subscription delivers its elements one at a time, never from two
/// threads at once; subjects and merge see to that for what they emit. Operators keep their
/// state per subscription. Operators that take an executor need it to outlive the
/// subscription.
template <class T>
class Observable {
 public:
  using Element = T;
  using SubscribeFunction = std::function<Disposable(Observer<T>)>;

  /// A stream that never delivers anything.
  Observable() = default;
  explicit Observable(SubscribeFunction subscribe) : subscribe_(std::move(subscribe)) {}
  static Observable create(SubscribeFunction subscribe) { return Observable(std::move(subscribe)); }

  /// Delivers `value` to each observer as it subscribes.
  static Observable just(T value) {
    // Held once for every copy of the stream: operators copy their sources, and a stream of a
    // patch's parameter table is copied many times over as a page connects.
    return Observable([value = std::make_shared<const T>(std::move(value))](Observer<T> observer) {
      observer(*value);
      return Disposable();
    });
  }

  /// Every element of every source, as each arrives; sources are subscribed in order.
  static Observable merge(std::vector<Observable> sources) {
    return Observable([sources](Observer<T> observer) {
      // Sources may emit on different threads; the multicast puts them in one line.
      auto line = std::make_shared<detail::Multicast<T>>(0);
      std::vector<Disposable> parts;
      parts.push_back(line->subscribe(std::move(observer)));
      for (const auto& source : sources) {
        parts.push_back(source.subscribe([line](const T& value) { line->emit(value); }));
      }
      return Disposable::all(std::move(parts));
    });
  }

  /// Starts delivery. Nothing reaches the observer once the handle is disposed, also when that
  /// happens inside one of its own deliveries.
  Disposable subscribe(Observer<T> observer) const {
    if (!subscribe_) return Disposable();
    auto live = std::make_shared<std::atomic<bool>>(true);
    auto upstream = std::make_shared<Disposable>(subscribe_([live, observer = std::move(observer)](const T& value) {
      if (live->load()) observer(value);
    }));
    return Disposable([live, upstream] {
      live->store(false);
      upstream->dispose();
    });
  }

  template <class F>
  auto map(F transform) const {
    using U = std::decay_t<std::invoke_result_t<const F&, const T&>>;
    return Observable<U>([source = *this, transform](Observer<U> observer) {
      return source.subscribe([transform, observer](const T& value) { observer(transform(value)); });
    });
  }

  template <class P>
  Observable filter(P predicate) const {
    return Observable([source = *this, predicate](Observer<T> observer) {
      return source.subscribe([predicate, observer](const T& value) {
        if (predicate(value)) observer(value);
      });
    });
  }

  /// `transform` answers an optional; absent answers are left out.
  template <class F>
  auto compactMap(F transform) const {
    using U = typename std::decay_t<std::invoke_result_t<const F&, const T&>>::value_type;
    return Observable<U>([source = *this, transform](Observer<U> observer) {
      return source.subscribe([transform, observer](const T& value) {
        if (auto mapped = transform(value)) observer(*mapped);
      });
    });
  }

  /// Every partial result of folding the elements into `seed` with
  /// `accumulate(const A& soFar, const T& element) -> A`; each subscription folds on its own.
  template <class A, class F>
  Observable<A> scan(A seed, F accumulate) const {
    return Observable<A>([source = *this, seed, accumulate](Observer<A> observer) {
      auto state = std::make_shared<A>(seed);
      return source.subscribe([state, accumulate, observer](const T& value) {
        *state = accumulate(std::as_const(*state), value);
        observer(*state);
      });
    });
  }

  /// Leaves out an element equal to the one delivered just before it.
  Observable distinctUntilChanged() const {
    return distinctUntilChanged([](const T& a, const T& b) { return a == b; });
  }

  template <class Eq>
  Observable distinctUntilChanged(Eq equal) const {
    return Observable([source = *this, equal](Observer<T> observer) {
      auto last = std::make_shared<std::optional<T>>();
      return source.subscribe([last, equal, observer](const T& value) {
        if (*last && equal(**last, value)) return;
        *last = value;
        observer(value);
      });
    });
  }

  /// Each element combined with the latest element of `other` (subscribed first, so a value it
  /// replays counts); elements that come before `other` has delivered anything are left out.
  template <class U, class F>
  auto withLatestFrom(const Observable<U>& other, F combine) const {
    using R = std::decay_t<std::invoke_result_t<const F&, const T&, const U&>>;
    return Observable<R>([source = *this, other, combine](Observer<R> observer) {
      struct Latest {
        std::mutex mutex;
        std::optional<U> value;
      };
      auto latest = std::make_shared<Latest>();
      std::vector<Disposable> parts;
      parts.push_back(other.subscribe([latest](const U& value) {
        std::lock_guard lock(latest->mutex);
        latest->value = value;
      }));
      parts.push_back(source.subscribe([latest, combine, observer](const T& value) {
        std::optional<U> paired;
        {
          std::lock_guard lock(latest->mutex);
          paired = latest->value;
        }
        if (paired) observer(combine(value, *paired));
      }));
      return Disposable::all(std::move(parts));
    });
  }

  template <class U>
  Observable<std::pair<T, U>> withLatestFrom(const Observable<U>& other) const {
    return withLatestFrom(other, [](const T& a, const U& b) { return std::pair<T, U>(a, b); });
  }

  /// The latest element of each stream combined, on every element of either once both have
  /// delivered one; this stream is subscribed first.
  template <class U, class F>
  auto combineLatest(const Observable<U>& other, F combine) const {
    using R = std::decay_t<std::invoke_result_t<const F&, const T&, const U&>>;
    return Observable<R>([source = *this, other, combine](Observer<R> observer) {
      struct Latest {
        std::mutex mutex;
        std::optional<T> mine;
        std::optional<U> theirs;
      };
      auto latest = std::make_shared<Latest>();
      auto emitBoth = [latest, combine, observer] {
        std::optional<T> a;
        std::optional<U> b;
        {
          std::lock_guard lock(latest->mutex);
          a = latest->mine;
          b = latest->theirs;
        }
        if (a && b) observer(combine(*a, *b));
      };
      std::vector<Disposable> parts;
      parts.push_back(source.subscribe([latest, emitBoth](const T& value) {
        {
          std::lock_guard lock(latest->mutex);
          latest->mine = value;
        }
        emitBoth();
      }));
      parts.push_back(other.subscribe([latest, emitBoth](const U& value) {
        {
          std::lock_guard lock(latest->mutex);
          latest->theirs = value;
        }
        emitBoth();
      }));
      return Disposable::all(std::move(parts));
    });
  }

  /// One subscription to this stream shared by all observers while at least one is
  /// subscribed. A new observer first receives up to the last `replay` elements; when the
  /// last observer leaves, the source subscription ends and the buffer is forgotten.
  Observable shareReplay(std::size_t replay) const;

  /// Delivers each element as a task posted on `executor`, in arrival order.
  Observable observeOn(Executor& executor) const;

  /// The first element passes at once and opens a window of `interval`; elements arriving in
  /// the window are held back, only the latest kept; when the window ends, that latest one (if
  /// any) passes and opens the next window. Windows are timed on `executor`, where held-back
  /// elements are delivered. A non-positive interval lets everything through.
  Observable throttle(Duration interval, Executor& executor) const;

  /// Passes an element only once `interval` has gone by without a newer one; delivered on
  /// `executor`.
  Observable debounce(Duration interval, Executor& executor) const;

 private:
  SubscribeFunction subscribe_;
};

/// Every element of every source, as each arrives.
template <class T, class... Rest>
Observable<T> merge(const Observable<T>& first, const Rest&... rest) {
  return Observable<T>::merge({first, rest...});
}

namespace detail {

template <class T>
class ShareReplay : public std::enable_shared_from_this<ShareReplay<T>> {
 public:
  ShareReplay(Observable<T> source, std::size_t replay)
      : source_(std::move(source)), line_(std::make_shared<Multicast<T>>(replay)) {}

  Disposable subscribe(Observer<T> observer) {
    bool connect = false;
    std::uint64_t generation = 0;
    {
      std::lock_guard lock(mutex_);
      connect = subscribers_++ == 0;
      generation = line_->generation();
    }
    auto inner = std::make_shared<Disposable>(line_->subscribe(std::move(observer)));
    if (connect) {
      Disposable connection = source_.subscribe([line = line_, generation](const T& value) {
        line->emitIn(generation, value);
      });
      std::lock_guard lock(mutex_);
      // Everyone may have left while the source was being subscribed.
      if (subscribers_ > 0 && line_->generation() == generation) std::swap(connection_, connection);
      // A refused connection is disposed as it goes out of scope, after the lock.
    }
    // Holds the sharing alive: the observable that made it may be long gone.
    return Disposable([self = this->shared_from_this(), inner] {
      inner->dispose();
      self->release();
    });
  }

 private:
  void release() {
    Disposable connection;
    {
      std::lock_guard lock(mutex_);
      if (--subscribers_ > 0) return;
      line_->reset();
      connection = std::move(connection_);
    }
    connection.dispose();
  }

  const Observable<T> source_;
  const std::shared_ptr<Multicast<T>> line_;
  std::mutex mutex_;
  std::size_t subscribers_ = 0;
  Disposable connection_;
};

template <class T>
struct ThrottleState : std::enable_shared_from_this<ThrottleState<T>> {
  ThrottleState(Executor& executor, Duration interval, Observer<T> observer)
      : executor(executor), interval(interval), observer(std::move(observer)) {}

  void onNext(const T& value) {
    {
      std::lock_guard lock(mutex);
      if (ended) return;
      if (windowOpen) {
        heldBack = value;
        return;
      }
      openWindow();
    }
    observer(value);
  }

  void windowEnds() {
    std::optional<T> latest;
    {
      std::lock_guard lock(mutex);
      if (ended) return;
      if (!heldBack) {
        windowOpen = false;
        return;
      }
      latest.swap(heldBack);
      openWindow();
    }
    observer(*latest);
  }

  // Called with the lock held.
  void openWindow() {
    windowOpen = true;
    timer = executor.schedule(interval, [self = this->shared_from_this()] { self->windowEnds(); });
  }

  void end() {
    Disposable pending;
    std::lock_guard lock(mutex);
    ended = true;
    heldBack.reset();
    pending = std::move(timer);
  }

  Executor& executor;
  const Duration interval;
  const Observer<T> observer;
  std::mutex mutex;
  bool windowOpen = false;
  bool ended = false;
  std::optional<T> heldBack;
  Disposable timer;
};

template <class T>
struct DebounceState : std::enable_shared_from_this<DebounceState<T>> {
  DebounceState(Executor& executor, Duration interval, Observer<T> observer)
      : executor(executor), interval(interval), observer(std::move(observer)) {}

  void onNext(const T& value) {
    Disposable superseded;
    std::lock_guard lock(mutex);
    if (ended) return;
    latest = value;
    const std::uint64_t mine = ++generation;
    superseded = std::move(timer);
    timer = executor.schedule(interval, [self = this->shared_from_this(), mine] { self->quietEnds(mine); });
  }

  void quietEnds(std::uint64_t which) {
    std::optional<T> out;
    {
      std::lock_guard lock(mutex);
      // A timer called back after it had already been taken off the queue still runs.
      if (ended || which != generation || !latest) return;
      out.swap(latest);
    }
    observer(*out);
  }

  void end() {
    Disposable pending;
    std::lock_guard lock(mutex);
    ended = true;
    latest.reset();
    pending = std::move(timer);
  }

  Executor& executor;
  const Duration interval;
  const Observer<T> observer;
  std::mutex mutex;
  bool ended = false;
  std::uint64_t generation = 0;
  std::optional<T> latest;
  Disposable timer;
};

}  // namespace detail

template <class T>
Observable<T> Observable<T>::shareReplay(std::size_t replay) const {
  auto shared = std::make_shared<detail::ShareReplay<T>>(*this, replay);
  return Observable([shared](Observer<T> observer) { return shared->subscribe(std::move(observer)); });
}

template <class T>
Observable<T> Observable<T>::observeOn(Executor& executor) const {
  return Observable([source = *this, target = &executor](Observer<T> observer) {
    auto live = std::make_shared<std::atomic<bool>>(true);
    auto shared = std::make_shared<const Observer<T>>(std::move(observer));
    auto upstream = std::make_shared<Disposable>(source.subscribe([live, shared, target](const T& value) {
      target->post([live, shared, value] {
        if (live->load()) (*shared)(value);
      });
    }));
    return Disposable([live, upstream] {
      live->store(false);
      upstream->dispose();
    });
  });
}

template <class T>
Observable<T> Observable<T>::throttle(Duration interval, Executor& executor) const {
  if (interval <= Duration::zero()) return *this;
  return Observable([source = *this, interval, target = &executor](Observer<T> observer) {
    auto state = std::make_shared<detail::ThrottleState<T>>(*target, interval, std::move(observer));
    auto upstream = std::make_shared<Disposable>(source.subscribe([state](const T& value) { state->onNext(value); }));
    return Disposable([state, upstream] {
      upstream->dispose();
      state->end();
    });
  });
}

template <class T>
Observable<T> Observable<T>::debounce(Duration interval, Executor& executor) const {
  return Observable([source = *this, interval, target = &executor](Observer<T> observer) {
    auto state = std::make_shared<detail::DebounceState<T>>(*target, interval, std::move(observer));
    auto upstream = std::make_shared<Disposable>(source.subscribe([state](const T& value) { state->onNext(value); }));
    return Disposable([state, upstream] {
      upstream->dispose();
      state->end();
    });
  });
}

}  // namespace zv
