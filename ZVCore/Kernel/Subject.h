#pragma once

#include <memory>
#include <utility>

#include "ZVCore/Kernel/Multicast.h"
#include "ZVCore/Kernel/Observable.h"

namespace zv {

/// Hands each element pushed into it to everyone subscribed at that moment.
///
/// Elements may be pushed from any thread and from inside an observer: each observer receives
/// them one at a time, all observers in the same order, the order of the pushes. A push made
/// while the subject is delivering (from one of its observers, or from another thread) is
/// queued behind the element being delivered and returns at once; the thread that is
/// delivering carries it out. Subscribing and disposing are safe from any thread.
///
/// A subject is one object with an identity: share it by reference or shared_ptr.
template <class T>
class PublishSubject {
 public:
  PublishSubject() : line_(std::make_shared<detail::Multicast<T>>(0)) {}
  PublishSubject(const PublishSubject&) = delete;
  PublishSubject& operator=(const PublishSubject&) = delete;

  void onNext(T value) { line_->emit(std::move(value)); }
  void accept(T value) { onNext(std::move(value)); }

  Observable<T> asObservable() const {
    return Observable<T>([line = line_](Observer<T> observer) { return line->subscribe(std::move(observer)); });
  }
  Disposable subscribe(Observer<T> observer) const { return asObservable().subscribe(std::move(observer)); }
  bool hasObservers() const { return line_->hasObservers(); }

 private:
  std::shared_ptr<detail::Multicast<T>> line_;
};

/// A subject that always has a current value: it hands it to every new observer before
/// anything newer (at once, unless the subject is delivering at that moment, in which case it
/// comes right after the element in delivery), then behaves like a publish subject.
template <class T>
class BehaviorSubject {
 public:
  explicit BehaviorSubject(T initial) : line_(std::make_shared<detail::Multicast<T>>(1)) {
    line_->emit(std::move(initial));
  }
  BehaviorSubject(const BehaviorSubject&) = delete;
  BehaviorSubject& operator=(const BehaviorSubject&) = delete;

  void onNext(T value) { line_->emit(std::move(value)); }
  void accept(T value) { onNext(std::move(value)); }
  /// The value most recently pushed, already there for new observers.
  T value() const { return *line_->latest(); }

  Observable<T> asObservable() const {
    return Observable<T>([line = line_](Observer<T> observer) { return line->subscribe(std::move(observer)); });
  }
  Disposable subscribe(Observer<T> observer) const { return asObservable().subscribe(std::move(observer)); }
  bool hasObservers() const { return line_->hasObservers(); }

 private:
  std::shared_ptr<detail::Multicast<T>> line_;
};

// Streams here never end or fail, so every subject is already a relay; the names say which
// role a field plays.
template <class T>
using PublishRelay = PublishSubject<T>;
template <class T>
using BehaviorRelay = BehaviorSubject<T>;

}  // namespace zv
