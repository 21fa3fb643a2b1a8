#pragma once

#include <cstddef>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

namespace zv {

/// A first-in first-out queue with constant-time enqueue and dequeue. Dequeued slots are
/// reclaimed in batches, so a long backlog of small items costs nothing per dequeue beyond
/// an occasional compaction whose cost is spread over at least a quarter of the slots.
/// A value: copies are independent.
template <class T>
class Queue {
 public:
  bool isEmpty() const noexcept { return count() == 0; }
  std::size_t count() const noexcept { return array_.size() - head_; }
  /// Slots held, dequeued ones not yet reclaimed included.
  std::size_t slotCount() const noexcept { return array_.size(); }

  void enqueue(T element) { array_.push_back(std::move(element)); }

  std::optional<T> dequeue() {
    if (head_ >= array_.size() || !array_[head_]) return std::nullopt;
    std::optional<T> element = std::move(array_[head_]);
    array_[head_].reset();
    ++head_;
    // Small queues keep their dead slots: compacting them would cost more than it frees.
    if (array_.size() > 50 && static_cast<double>(head_) / static_cast<double>(array_.size()) > 0.25) {
      array_.erase(array_.begin(), array_.begin() + static_cast<std::ptrdiff_t>(head_));
      head_ = 0;
    }
    return element;
  }

  const T* front() const noexcept {
    if (head_ >= array_.size() || !array_[head_]) return nullptr;
    return &*array_[head_];
  }

  /// Drops every queued element.
  void clear() noexcept {
    array_.clear();
    head_ = 0;
  }

  /// Oldest to newest. Like any container's, it is valid until the queue changes.
  class const_iterator {
   public:
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using reference = const T&;
    using pointer = const T*;
    using iterator_category = std::forward_iterator_tag;
    const_iterator() = default;
    explicit const_iterator(typename std::vector<std::optional<T>>::const_iterator it) : it_(it) {}
    const T& operator*() const { return **it_; }
    const T* operator->() const { return &**it_; }
    const_iterator& operator++() {
      ++it_;
      return *this;
    }
    const_iterator operator++(int) {
      auto old = *this;
      ++it_;
      return old;
    }
    bool operator==(const const_iterator&) const = default;

   private:
    typename std::vector<std::optional<T>>::const_iterator it_;
  };
  const_iterator begin() const { return const_iterator(array_.begin() + static_cast<std::ptrdiff_t>(head_)); }
  const_iterator end() const { return const_iterator(array_.end()); }

 private:
  std::vector<std::optional<T>> array_;
  std::size_t head_ = 0;
};

}  // namespace zv
