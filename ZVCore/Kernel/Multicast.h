#pragma once

// The delivery machinery behind subjects, merge and share-replay; not for use outside the
// reactive layer.

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "ZVCore/Kernel/Disposable.h"

namespace zv {

/// Receives the elements of a stream, one at a time.
template <class T>
using Observer = std::function<void(const T&)>;

namespace detail {

/// Delivers every element to every observer subscribed when it was emitted, and replays up to
/// `replayLimit` past elements to a new observer before anything newer.
///
/// Deliveries of one multicast never overlap: an element emitted while another is being
/// delivered, from inside an observer or from another thread, is queued and delivered, in
/// emission order, by the thread already delivering, after the current element has reached
/// every observer. So every observer sees the same order, and no lock of the multicast is held
/// while observer code runs. An observer disposed meanwhile receives nothing more, and a dispose
/// on another thread than the one delivering to the observer returns only once that delivery
/// has ended: what the observer reaches may go as soon as its subscription is disposed.
template <class T>
class Multicast : public std::enable_shared_from_this<Multicast<T>> {
 public:
  explicit Multicast(std::size_t replayLimit) : replayLimit_(replayLimit) {}

  void emit(T value) { emitIn(std::nullopt, std::move(value)); }

  /// Emits only while the replay generation is still `generation`: a source connected before
  /// the last `reset()` no longer counts.
  void emitIn(std::optional<std::uint64_t> generation, T value) {
    auto keepAlive = this->shared_from_this();
    std::deque<T> expired;  // destroyed after the lock is released
    std::unique_lock lock(mutex_);
    if (generation && *generation != generation_) return;
    if (replayLimit_ > 0) {
      replay_.push_back(value);
      while (replay_.size() > replayLimit_) {
        expired.push_back(std::move(replay_.front()));
        replay_.pop_front();
      }
    }
    if (!entries_.empty()) pending_.push_back(Delivery{std::move(value), entries_});
    drain(lock);
  }

  Disposable subscribe(Observer<T> observer) {
    auto keepAlive = this->shared_from_this();
    auto entry = std::make_shared<Entry>(std::move(observer));
    {
      std::unique_lock lock(mutex_);
      entries_.push_back(entry);
      for (const auto& value : replay_) pending_.push_back(Delivery{value, {entry}});
      drain(lock);
    }
    return Disposable([weakSelf = this->weak_from_this(), weakEntry = std::weak_ptr<Entry>(entry)] {
      auto entry = weakEntry.lock();
      if (!entry) return;
      entry->disposed = true;
      // The delivery on this thread, if any, is the caller's own: its observer disposes itself.
      if (entry->deliverer.load() != std::this_thread::get_id()) std::lock_guard ended(entry->delivering);
      if (auto self = weakSelf.lock()) self->remove(entry);
    });
  }

  std::optional<T> latest() const {
    std::lock_guard lock(mutex_);
    if (replay_.empty()) return std::nullopt;
    return replay_.back();
  }

  std::uint64_t generation() const {
    std::lock_guard lock(mutex_);
    return generation_;
  }

  /// Forgets the replay buffer and starts a new generation.
  void reset() {
    std::deque<T> expired;
    std::lock_guard lock(mutex_);
    expired.swap(replay_);
    ++generation_;
  }

  bool hasObservers() const {
    std::lock_guard lock(mutex_);
    return !entries_.empty();
  }

 private:
  struct Entry {
    explicit Entry(Observer<T> observer) : observer(std::move(observer)) {}
    const Observer<T> observer;
    std::atomic<bool> disposed{false};
    /// Held while the observer runs, and taken by a dispose from any other thread.
    std::mutex delivering;
    std::atomic<std::thread::id> deliverer{};
  };
  struct Delivery {
    T value;
    std::vector<std::shared_ptr<Entry>> targets;
  };

  void remove(const std::shared_ptr<Entry>& entry) {
    std::shared_ptr<Entry> removed;  // the observer dies outside the lock
    std::lock_guard lock(mutex_);
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if (*it == entry) {
        removed = std::move(*it);
        entries_.erase(it);
        break;
      }
    }
  }

  // Only one thread delivers at a time (`draining_`), so an entry is never delivered to twice
  // at once, nor again from inside its own observer.
  static void deliver(Entry& entry, const T& value) {
    std::lock_guard running(entry.delivering);
    if (entry.disposed) return;
    struct Delivering {
      Entry& entry;
      explicit Delivering(Entry& e) : entry(e) { entry.deliverer = std::this_thread::get_id(); }
      ~Delivering() { entry.deliverer = std::thread::id(); }
    } delivering(entry);
    entry.observer(value);
  }

  void drain(std::unique_lock<std::mutex>& lock) {
    if (draining_) return;
    draining_ = true;
    try {
      while (!pending_.empty()) {
        {
          Delivery delivery = std::move(pending_.front());
          pending_.pop_front();
          lock.unlock();
          for (const auto& entry : delivery.targets) deliver(*entry, delivery.value);
        }
        lock.lock();
      }
    } catch (...) {
      // What is still queued goes out with the next emission.
      if (!lock.owns_lock()) lock.lock();
      draining_ = false;
      throw;
    }
    draining_ = false;
  }

  const std::size_t replayLimit_;
  mutable std::mutex mutex_;
  std::vector<std::shared_ptr<Entry>> entries_;
  std::deque<T> replay_;
  std::deque<Delivery> pending_;
  std::uint64_t generation_ = 0;
  bool draining_ = false;
};

}  // namespace detail
}  // namespace zv
