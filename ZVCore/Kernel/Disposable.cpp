/*
 * Ends each held action at most once by moving it out of its owner before it runs. A bag likewise
 * moves its items out under its mutex and ends them after releasing it, so an action may insert
 * into the same bag without a deadlock.
 */
#include "ZVCore/Kernel/Disposable.h"

#include <memory>

namespace zv {

Disposable& Disposable::operator=(Disposable&& other) noexcept {
  if (this != &other) {
    // Taken before `dispose()` runs the old action, which could itself reach `other`.
    auto incoming = std::exchange(other.onDispose_, nullptr);
    dispose();
    onDispose_ = std::move(incoming);
  }
  return *this;
}

void Disposable::dispose() {
  // Cleared before running so that a disposal reached again from inside the action is a no-op.
  if (auto action = std::exchange(onDispose_, nullptr)) action();
}

void Disposable::disposed(DisposeBag& bag) && { bag.insert(std::move(*this)); }

Disposable Disposable::all(std::vector<Disposable> parts) {
  // `std::function` needs a copyable callable and `Disposable` is move-only, so the parts sit
  // behind a shared pointer.
  auto shared = std::make_shared<std::vector<Disposable>>(std::move(parts));
  return Disposable([shared] {
    for (auto& part : *shared) part.dispose();
  });
}

DisposeBag::DisposeBag(DisposeBag&& other) noexcept {
  std::lock_guard lock(other.mutex_);
  items_ = std::move(other.items_);
  other.items_.clear();
}

DisposeBag& DisposeBag::operator=(DisposeBag&& other) noexcept {
  if (this != &other) {
    std::vector<Disposable> incoming;
    {
      std::lock_guard lock(other.mutex_);
      incoming = std::move(other.items_);
      other.items_.clear();
    }
    // Neither mutex is held here, and the two are never held together, so bags assigned to each
    // other cannot deadlock.
    dispose();
    std::lock_guard lock(mutex_);
    items_ = std::move(incoming);
  }
  return *this;
}

void DisposeBag::insert(Disposable disposable) {
  std::lock_guard lock(mutex_);
  items_.push_back(std::move(disposable));
}

void DisposeBag::dispose() {
  // Ended outside the lock: a disposal may reach back into this bag.
  std::vector<Disposable> items;
  {
    std::lock_guard lock(mutex_);
    items.swap(items_);
  }
  for (auto& item : items) item.dispose();
}

std::size_t DisposeBag::size() const {
  std::lock_guard lock(mutex_);
  return items_.size();
}

}  // namespace zv
