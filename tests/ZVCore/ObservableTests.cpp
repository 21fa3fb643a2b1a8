/*
 * Pushes values by hand through subjects and operator chains, and compares what recorders or log
 * vectors collected with the exact expected sequence. Plain operators and subjects deliver inside
 * onNext, so their results are checked straight after the push. The time-based operators and
 * observeOn get an executor of a VirtualScheduler, whose queued work waits until the test advances
 * the clock, which makes arrival times exact. A subscription lives as long as its Disposable or
 * the DisposeBag that took it, so the tests keep those handles in locals and end them on purpose
 * where disposal is the point.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ZVCore/Kernel/Observable.h"
#include "ZVCore/Kernel/Subject.h"
#include "ZVCore/Kernel/VirtualScheduler.h"

// Names of this file stay its own where test files are compiled together.
namespace ObservableTests {

using namespace zv;
using namespace std::chrono_literals;

namespace {

// The observer captures the recorder's address, so a recorder must stay where it is and outlive
// the last element delivered to it.
template <class T>
struct Recorder {
  std::vector<T> values;
  Observer<T> observer() {
    return [this](const T& v) { values.push_back(v); };
  }
};

// Elements with the virtual time at which they arrived.
template <class T>
struct TimedRecorder {
  // A reference, so the clock read is the one that drives the operator under test; the struct
  // stays an aggregate and is built as {scheduler, {}}.
  VirtualScheduler& scheduler;
  std::vector<std::pair<T, Duration>> values;
  Observer<T> observer() {
    // The clock is read on delivery, so the pair holds when the element came out, not when it was
    // pushed in.
    return [this](const T& v) { values.emplace_back(v, scheduler.elapsed()); };
  }
};

// A source that counts how many observers are connected to it right now.
struct CountingSource {
  // The two counters tell sharing from resubscribing: connected goes down again on disposal, while
  // connections counts up for good. Two observers behind one shared connection leave both at 1.
  PublishSubject<int> subject;
  int connected = 0;
  int connections = 0;
  Observable<int> observable() {
    // The function given to create runs once per subscription and not when the observable is
    // built, so both counters stay at 0 until somebody subscribes. It captures this, so the source
    // must outlive its subscriptions.
    return Observable<int>::create([this](Observer<int> observer) {
      ++connected;
      ++connections;
      Disposable inner = subject.subscribe(std::move(observer));
      // Holding the inner handle through a shared_ptr keeps this lambda copyable whatever the
      // handle itself permits, and keeps the subject's subscription alive for as long as the
      // action exists.
      return Disposable([this, inner = std::make_shared<Disposable>(std::move(inner))] {
        --connected;
        inner->dispose();
      });
    });
  }
};

}  // namespace

TEST(Operators, TransformAndSelect) {
  PublishSubject<int> subject;
  Recorder<std::string> mapped;
  Recorder<int> filtered, compact, scanned, distinct;
  DisposeBag bag;
  // Each chain subscribes to the subject separately, so a single push runs through all of them and
  // none sees another's output.
  subject.asObservable().map([](int v) { return std::to_string(v * 10); }).subscribe(mapped.observer()).disposed(bag);
  subject.asObservable().filter([](int v) { return v % 2 == 0; }).subscribe(filtered.observer()).disposed(bag);
  // An empty optional drops the element: 1 and 2 vanish, 3 gives 9 and both 4s give 16.
  subject.asObservable()
      .compactMap([](int v) { return v > 2 ? std::optional<int>(v * v) : std::nullopt; })
      .subscribe(compact.observer())
      .disposed(bag);
  // The seed is the starting sum and is not emitted itself: the first output is 100 + 1 = 101,
  // then 103, 105 and so on up to 117.
  subject.asObservable().scan(100, [](const int& sum, const int& v) { return sum + v; }).subscribe(scanned.observer()).disposed(bag);
  subject.asObservable().distinctUntilChanged().subscribe(distinct.observer()).disposed(bag);

  // The input holds neighbouring repeats (2, 2 and 4, 4) as well as a 1 that returns after other
  // values. distinctUntilChanged compares with the previous element alone, so it drops the former
  // and lets the second 1 through.
  for (int v : {1, 2, 2, 3, 1, 4, 4}) subject.onNext(v);
  EXPECT_EQ(mapped.values, (std::vector<std::string>{"10", "20", "20", "30", "10", "40", "40"}));
  EXPECT_EQ(filtered.values, (std::vector<int>{2, 2, 4, 4}));
  EXPECT_EQ(compact.values, (std::vector<int>{9, 16, 16}));
  EXPECT_EQ(scanned.values, (std::vector<int>{101, 103, 105, 108, 109, 113, 117}));
  EXPECT_EQ(distinct.values, (std::vector<int>{1, 2, 3, 1, 4}));

  // Each subscription folds and compares on its own.
  Recorder<int> scannedLate, distinctLate;
  // Starts from its own seed of 0, so the next 4 yields 4, although the older scan already stands
  // at 117.
  subject.asObservable().scan(0, [](const int& sum, const int& v) { return sum + v; }).subscribe(scannedLate.observer()).disposed(bag);
  subject.asObservable().distinctUntilChanged().subscribe(distinctLate.observer()).disposed(bag);
  subject.onNext(4);
  EXPECT_EQ(scannedLate.values, (std::vector<int>{4}));
  EXPECT_EQ(distinctLate.values, (std::vector<int>{4}));
  // The last value would be 4 whether or not the repeat got through; it is the unchanged size of 5
  // that shows it was dropped.
  EXPECT_EQ(distinct.values.back(), 4);
  EXPECT_EQ(distinct.values.size(), 5u);
}

TEST(Operators, WithLatestFromPairsOnlyOnceTheOtherHasAValue) {
  PublishSubject<int> actions;
  PublishSubject<std::string> prefix;
  Recorder<std::pair<int, std::string>> paired;
  // Only actions trigger output. An element of prefix just replaces the remembered one, so "a" is
  // overwritten by "b" before any action can use it.
  Disposable d = actions.asObservable().withLatestFrom(prefix.asObservable()).subscribe(paired.observer());
  actions.onNext(1);  // nothing to pair with yet
  prefix.onNext("a");
  prefix.onNext("b");
  actions.onNext(2);
  actions.onNext(3);
  prefix.onNext("c");  // the other stream alone emits nothing
  actions.onNext(4);
  using P = std::pair<int, std::string>;
  // Action 1 came too early and is lost rather than held back until a prefix arrives.
  EXPECT_EQ(paired.values, (std::vector<P>{{2, "b"}, {3, "b"}, {4, "c"}}));

  // A behaviour subject's current value counts at once.
  BehaviorSubject<int> state(7);
  // The state hands over its 7 on subscription, so the very first action finds a partner: 1 + 7 =
  // 8.
  Recorder<int> sums;
  Disposable e =
      actions.asObservable().withLatestFrom(state.asObservable(), [](int a, int s) { return a + s; }).subscribe(sums.observer());
  actions.onNext(1);
  EXPECT_EQ(sums.values, (std::vector<int>{8}));
}

TEST(Operators, CombineLatestPairsTheLatestOfBothOnEitherChange) {
  PublishSubject<int> state;
  BehaviorSubject<bool> learn(false);
  Recorder<std::string> seen;
  // Either side triggers output, provided both have delivered once. The learn flag starts with
  // false, so the chain waits for the state alone.
  Disposable d = state.asObservable()
                     .combineLatest(learn.asObservable(), [](int s, bool on) { return std::to_string(s) + (on ? "+" : "-"); })
                     .subscribe(seen.observer());
  EXPECT_TRUE(seen.values.empty());  // the state has not delivered yet
  state.onNext(1);
  learn.onNext(true);
  state.onNext(2);
  learn.onNext(false);
  // State 1 meets the stored false ("1-"), the flag turns on with state 1 still remembered ("1+"),
  // state 2 meets true ("2+"), and the flag turns off again ("2-").
  EXPECT_EQ(seen.values, (std::vector<std::string>{"1-", "1+", "2+", "2-"}));
  d.dispose();
  state.onNext(3);
  EXPECT_EQ(seen.values.size(), 4u);
}

TEST(Operators, MergeInterleavesInArrivalOrder) {
  PublishSubject<int> a, b;
  Recorder<int> merged;
  // just(0) emits while merge is subscribing, so 0 leads the result although it is listed last;
  // the subjects are pushed afterwards.
  Disposable d = merge(a.asObservable(), b.asObservable(), Observable<int>::just(0)).subscribe(merged.observer());
  a.onNext(1);
  b.onNext(2);
  a.onNext(3);
  EXPECT_EQ(merged.values, (std::vector<int>{0, 1, 2, 3}));
  d.dispose();
  a.onNext(4);
  // Disposing the merged handle must reach each source, or the subjects would go on feeding a dead
  // subscription.
  EXPECT_FALSE(a.hasObservers());
  EXPECT_FALSE(b.hasObservers());
  EXPECT_EQ(merged.values.size(), 4u);
}

TEST(Subjects, BehaviorSubjectGivesItsCurrentValueFirst) {
  BehaviorRelay<std::string> relay("initial");
  Recorder<std::string> early, late;
  Disposable e = relay.subscribe(early.observer());
  relay.accept("one");
  relay.accept("two");
  EXPECT_EQ(relay.value(), "two");
  // A late observer starts from the value current at that moment, "two", and does not see the
  // earlier history.
  Disposable l = relay.subscribe(late.observer());
  relay.accept("three");
  EXPECT_EQ(early.values, (std::vector<std::string>{"initial", "one", "two", "three"}));
  EXPECT_EQ(late.values, (std::vector<std::string>{"two", "three"}));
}

TEST(Subjects, DisposingInsideAnEmissionStopsFurtherDelivery) {
  PublishSubject<int> subject;
  std::vector<std::string> log;
  Disposable first, second, third;
  // The callbacks capture the handles by reference before these are assigned. That works because a
  // PublishSubject delivers nothing during subscribe, so no callback runs until all three are set.
  first = subject.subscribe([&](const int& v) {
    log.push_back("first " + std::to_string(v));
    if (v == 1) second.dispose();  // a later observer of the same element
    if (v == 2) first.dispose();   // itself
  });
  second = subject.subscribe([&](const int& v) { log.push_back("second " + std::to_string(v)); });
  third = subject.subscribe([&](const int& v) {
    log.push_back("third " + std::to_string(v));
    if (v == 1) subject.onNext(2);  // queued behind 1, reaches only who is still there
  });
  subject.onNext(1);
  subject.onNext(3);
  // For 1, the first observer removes the second before its turn, and the third queues 2. For 2,
  // the first logs and then removes itself. That leaves the third alone for 3.
  EXPECT_EQ(log, (std::vector<std::string>{"first 1", "third 1", "first 2", "third 2", "third 3"}));

  // The same holds through operators, also for an element already queued for the observer.
  std::vector<int> mapped;
  Disposable chained;
  // While handling 104 the observer pushes 5 and then ends its own subscription. The 5 was queued
  // while it still listened, yet must not arrive as 105.
  chained = subject.asObservable().map([](int v) { return v + 100; }).subscribe([&](const int& v) {
    mapped.push_back(v);
    if (v == 104) {
      subject.onNext(5);
      chained.dispose();
    }
  });
  subject.onNext(4);
  EXPECT_EQ(mapped, (std::vector<int>{104}));
  // The third observer did receive 5, so the element went out and was withheld from the disposed
  // chain alone.
  EXPECT_EQ(log.back(), "third 5");
}

TEST(Subjects, ReentrantEmissionReachesEveryObserverInEmissionOrder) {
  PublishSubject<int> subject;
  std::vector<std::string> log;
  Disposable a = subject.subscribe([&](const int& v) {
    log.push_back("a" + std::to_string(v));
    if (v == 1) {
      // A push from inside a delivery is queued and returns at once. Were it delivered on the
      // spot, b would see 2 before 1.
      subject.onNext(2);
      log.push_back("a returned from pushing 2");
    }
  });
  Disposable b = subject.subscribe([&](const int& v) { log.push_back("b" + std::to_string(v)); });
  subject.onNext(1);
  EXPECT_EQ(log, (std::vector<std::string>{"a1", "a returned from pushing 2", "b1", "a2", "b2"}));

  // A state machine that feeds its own output back: the reduced states come out in order.
  BehaviorSubject<int> state(0);
  std::vector<int> seen;
  // The subject delivers its 0 during subscribe, and the observer answers each value with the next
  // one, so the whole run up to 3 is finished when subscribe returns.
  Disposable feedback = state.subscribe([&](const int& v) {
    seen.push_back(v);
    if (v < 3) state.onNext(v + 1);
  });
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(state.value(), 3);

  // Subscribing from inside a delivery: the current value comes after the element in hand.
  std::vector<int> inner;
  std::optional<Disposable> innerSub;
  Disposable outer = state.subscribe([&](const int& v) {
    // The outer observer first receives the current 3 and ignores it. The empty optional lets the
    // inner subscription be made once, in the middle of delivering 10.
    if (v == 10 && !innerSub) {
      innerSub = state.subscribe([&](const int& w) { inner.push_back(w); });
      state.onNext(11);
    }
  });
  state.onNext(10);
  // The new observer gets 10 once, as the current value and not again as the element in progress,
  // followed by the queued 11.
  EXPECT_EQ(inner, (std::vector<int>{10, 11}));
}

TEST(ShareReplay, LateSubscriberGetsTheLastElementsAndTheSourceIsSharedWhileAnyoneListens) {
  CountingSource source;
  // Building the shared observable connects nothing; the first subscriber does.
  Observable<int> shared = source.observable().shareReplay(2);
  EXPECT_EQ(source.connected, 0);

  Recorder<int> first, late, again;
  Disposable f = shared.subscribe(first.observer());
  EXPECT_EQ(source.connected, 1);
  for (int v : {1, 2, 3}) source.subject.onNext(v);

  // Joins the existing connection, so connections stays at 1, and is handed the buffer of two: 2
  // and 3, with 1 already pushed out.
  Disposable l = shared.subscribe(late.observer());
  EXPECT_EQ(source.connections, 1);
  EXPECT_EQ(late.values, (std::vector<int>{2, 3}));
  source.subject.onNext(4);
  EXPECT_EQ(first.values, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(late.values, (std::vector<int>{2, 3, 4}));

  // One of two subscribers leaving keeps the source connected; the last one leaving disconnects
  // it.
  f.dispose();
  EXPECT_EQ(source.connected, 1);
  l.dispose();
  EXPECT_EQ(source.connected, 0);
  EXPECT_FALSE(source.subject.hasObservers());

  // A new connection starts from nothing: the buffer went with the last subscriber.
  Disposable a = shared.subscribe(again.observer());
  EXPECT_EQ(source.connections, 2);
  // Had the buffer survived the disconnection, 3 and 4 would be replayed here.
  EXPECT_TRUE(again.values.empty());
  source.subject.onNext(5);
  EXPECT_EQ(again.values, (std::vector<int>{5}));
}

TEST(ShareReplay, HeldByAnObserverThatKeepsTheSharingConnected) {
  // A log that keeps its last entries for whoever reads it later.
  PublishSubject<std::string> messages;
  Observable<std::string> history = messages.asObservable().shareReplay(3);
  // The empty observer exists for its connection. Without a subscriber the sharing would not
  // listen to messages, and nothing would be buffered for a later reader.
  Disposable keepConnected = history.subscribe([](const std::string&) {});
  for (auto m : {"a", "b", "c", "d"}) messages.onNext(m);
  Recorder<std::string> reader;
  {
    // Replay happens within subscribe, so the reader has its three entries although the handle
    // dies at the end of this block.
    Disposable r = history.subscribe(reader.observer());
  }
  EXPECT_EQ(reader.values, (std::vector<std::string>{"b", "c", "d"}));

  // The sharing outlives the observable value that made it.
  Recorder<std::string> viaTemporary;
  // The shared observable is a temporary that is gone after this statement; the subscription
  // itself has to keep the sharing alive.
  Disposable t = messages.asObservable().shareReplay(1).subscribe(viaTemporary.observer());
  messages.onNext("e");
  EXPECT_EQ(viaTemporary.values, (std::vector<std::string>{"e"}));
}

TEST(ObserveOn, DeliversInOrderOnTheExecutorAndNothingAfterDisposal) {
  VirtualScheduler scheduler;
  Executor& main = scheduler.executor("main");
  PublishSubject<int> subject;
  std::vector<std::pair<int, bool>> seen;  // value, delivered on main
  Disposable d = subject.asObservable().observeOn(main).subscribe([&](const int& v) { seen.emplace_back(v, main.isCurrent()); });
  for (int v = 0; v < 5; ++v) subject.onNext(v);
  EXPECT_TRUE(seen.empty());
  // Advancing by zero runs what is already due without moving the time.
  scheduler.advanceBy(0ms);
  EXPECT_EQ(seen, (std::vector<std::pair<int, bool>>{{0, true}, {1, true}, {2, true}, {3, true}, {4, true}}));

  // The 5 is already waiting on the executor when the subscription ends, so the check has to
  // happen when the posted work runs.
  subject.onNext(5);
  d.dispose();
  scheduler.advanceBy(0ms);
  EXPECT_EQ(seen.size(), 5u);
}

TEST(Throttle, FirstPassesAtOnceAndTheLatestWhenTheWindowEnds) {
  VirtualScheduler scheduler;
  Executor& main = scheduler.executor("main");
  PublishSubject<int> subject;
  TimedRecorder<int> out{scheduler, {}};
  Disposable d = subject.asObservable().throttle(100ms, main).subscribe(out.observer());

  // Ten inputs within 50 ms.
  for (int k = 0; k < 10; ++k) main.postAfter(k * 5ms, [&subject, k] { subject.onNext(k); });
  scheduler.advanceBy(1s);
  using E = std::vector<std::pair<int, Duration>>;
  // 0 passes and opens a window up to 100 ms. The inputs 1 to 9 replace one another as the held
  // element, and 9 leaves when the window ends.
  EXPECT_EQ(out.values, (E{{0, 0ms}, {9, 100ms}}));

  // After a quiet window the next input passes at once again; a held-back input that leaves
  // when a window ends opens the next window.
  out.values.clear();
  // The clock runs on from the first part, so the expected times are offsets from here.
  const Duration t0 = scheduler.elapsed();
  for (auto [value, at] : std::vector<std::pair<int, Duration>>{{10, 0ms}, {11, 50ms}, {12, 150ms}, {13, 160ms}, {14, 250ms}}) {
    // A structured binding cannot be captured by clang 14.
    main.postAfter(at, [&subject, v = value] { subject.onNext(v); });
  }
  scheduler.advanceBy(1s);
  // 10 passes at once. 11 is held until 100 ms, which opens a window up to 200 ms; there 13
  // replaces 12 and leaves at its end. 14 falls into the window after that and leaves at 300 ms.
  EXPECT_EQ(out.values, (E{{10, t0}, {11, t0 + 100ms}, {13, t0 + 200ms}, {14, t0 + 300ms}}));
}

TEST(Throttle, ZeroIntervalPassesEverythingAndDisposalDropsTheHeldElement) {
  VirtualScheduler scheduler;
  Executor& main = scheduler.executor("main");
  PublishSubject<int> subject;
  Recorder<int> all, throttled;
  Disposable a = subject.asObservable().throttle(0ms, main).subscribe(all.observer());
  Disposable t = subject.asObservable().throttle(30ms, main).subscribe(throttled.observer());
  subject.onNext(1);
  subject.onNext(2);
  subject.onNext(3);
  // A zero interval delivers inside onNext, before the scheduler has run at all.
  EXPECT_EQ(all.values, (std::vector<int>{1, 2, 3}));
  // The 30 ms throttle has passed 1 and holds 3, which replaced 2. Running the scheduler dry
  // afterwards would bring 3 out if disposal had not dropped it.
  t.dispose();
  scheduler.runUntilIdle();
  EXPECT_EQ(throttled.values, (std::vector<int>{1}));
  EXPECT_EQ(scheduler.pendingCount(), 0u);
}

TEST(Debounce, EmitsOnceAQuietIntervalAfterTheLastInput) {
  VirtualScheduler scheduler;
  Executor& main = scheduler.executor("main");
  PublishSubject<int> subject;
  TimedRecorder<int> out{scheduler, {}};
  Disposable d = subject.asObservable().debounce(500ms, main).subscribe(out.observer());

  // A two-second burst, one input every 20 ms: the last at 1980 ms.
  for (int k = 0; k < 100; ++k) main.postAfter(k * 20ms, [&subject, k] { subject.onNext(k); });
  // The last input at 1980 ms plus 500 ms of quiet makes 2480 ms, so one millisecond earlier
  // nothing may have come out.
  scheduler.advanceBy(2479ms);
  EXPECT_TRUE(out.values.empty());
  scheduler.advanceBy(1ms);
  using E = std::vector<std::pair<int, Duration>>;
  EXPECT_EQ(out.values, (E{{99, 2480ms}}));

  // A lone input, and one that is disposed before its quiet time is over.
  subject.onNext(100);
  scheduler.advanceBy(1s);
  // 100 was pushed at 2480 ms, hence 2980 ms.
  EXPECT_EQ(out.values.back(), (std::pair<int, Duration>{100, 2980ms}));
  subject.onNext(101);
  d.dispose();
  scheduler.runUntilIdle();
  EXPECT_EQ(out.values.size(), 2u);
}

TEST(Disposables, BagsEndTheirSubscriptionsInOrderAndReplacingABagEndsTheOld) {
  std::vector<int> ended;
  {
    DisposeBag bag;
    // The bag takes over the temporary handle; otherwise the action would run at the end of this
    // very statement.
    Disposable([&] { ended.push_back(1); }).disposed(bag);
    bag.insert(Disposable([&] { ended.push_back(2); }));
    EXPECT_EQ(bag.size(), 2u);
    EXPECT_TRUE(ended.empty());
  }
  EXPECT_EQ(ended, (std::vector<int>{1, 2}));

  PublishSubject<int> subject;
  DisposeBag bag;
  int received = 0;
  subject.subscribe([&](const int&) { ++received; }).disposed(bag);
  subject.onNext(1);
  // Assigning a fresh bag ends what the old one held at this point, not at the end of the scope,
  // so the next push is not received.
  bag = DisposeBag();
  subject.onNext(2);
  EXPECT_EQ(received, 1);
  EXPECT_FALSE(subject.hasObservers());

  // Disposing twice runs the action once; a moved-from handle owns nothing.
  int count = 0;
  Disposable once([&] { ++count; });
  // Moving transfers the action: the old handle becomes inactive, and its destruction does not run
  // the action a second time.
  Disposable moved = std::move(once);
  EXPECT_FALSE(once.isActive());
  moved.dispose();
  moved.dispose();
  EXPECT_EQ(count, 1);
}

}  // namespace ObservableTests
