#pragma once

#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace zv {

class DisposeBag;

/// Ownership of a subscription or a scheduled task: ends it when disposed, reassigned or
/// destroyed. Move-only, so every live subscription has exactly one owner; keep it in a
/// member, a `DisposeBag`, or end it on purpose. Dispose from the owner's thread. A delivery
/// that another thread has already begun may still complete; on the disposing thread, and
/// for elements not yet handed over, nothing arrives afterwards.
class [[nodiscard]] Disposable {
 public:
  Disposable() noexcept = default;
  explicit Disposable(std::function<void()> onDispose) : onDispose_(std::move(onDispose)) {}
  Disposable(Disposable&& other) noexcept : onDispose_(std::exchange(other.onDispose_, nullptr)) {}
  /// Ends what this held before taking over the other's (a replaceable subscription).
  Disposable& operator=(Disposable&& other) noexcept;
  Disposable(const Disposable&) = delete;
  Disposable& operator=(const Disposable&) = delete;
  ~Disposable() { dispose(); }

  /// Ends it now; later calls do nothing.
  void dispose();
  /// Whether it still holds something to end.
  bool isActive() const noexcept { return static_cast<bool>(onDispose_); }
  /// Hands it to a bag, which ends it together with the bag's other subscriptions.
  void disposed(DisposeBag& bag) &&;

  /// One handle for several: disposing it ends them in the given order.
  static Disposable all(std::vector<Disposable> parts);

 private:
  std::function<void()> onDispose_;
};

/// Holds subscriptions for the life of their owner and ends them all, in the order they were
/// added, when it is disposed, reassigned or destroyed. Insertion is thread-safe.
class DisposeBag {
 public:
  DisposeBag() = default;
  DisposeBag(DisposeBag&& other) noexcept;
  /// Ends what this bag held, then takes over the other's (the "replace the bag" idiom).
  DisposeBag& operator=(DisposeBag&& other) noexcept;
  DisposeBag(const DisposeBag&) = delete;
  DisposeBag& operator=(const DisposeBag&) = delete;
  ~DisposeBag() { dispose(); }

  void insert(Disposable disposable);
  /// Ends everything held so far; the bag stays usable for new subscriptions.
  void dispose();
  std::size_t size() const;

 private:
  mutable std::mutex mutex_;
  std::vector<Disposable> items_;
};

}  // namespace zv
