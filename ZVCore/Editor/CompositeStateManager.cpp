#include "ZVCore/Editor/CompositeStateManager.h"

#include <functional>
#include <set>
#include <utility>
#include <vector>

#include "ZVAPI/Midi/RxMidi.h"
#include "ZVAPI/Trusses/SysexTruss.h"
#include "ZVAPI/Vocabulary/Overloaded.h"
#include "ZVCore/Editor/BankStateManager.h"
#include "ZVCore/Editor/PatchStateManager.h"
#include "ZVCore/Editor/Zevudedov.h"

namespace zv {

namespace {

/// One whole replace or push on its way to the parts: one part per step, each step one wait
/// after the previous, and a last step one wait after the last part.
struct FanOut {
  std::weak_ptr<const SynthDoc> document;
  std::vector<SynthPath> paths;
  std::shared_ptr<AnyMultiZevudedov> replacement;  // null for a push
  bool transmit = false;
  /// For a push, the object as it is sent: a part it does not hold is not sent, whatever the
  /// part's own manager still keeps from an object opened before.
  std::shared_ptr<AnyMultiZevudedov> pushed;
  /// The parts go out as commands of one send, which a cancel of any of them ends whole.
  std::uint64_t job = 0;
  Duration wait{};
  Executor* executor = nullptr;
  /// Hears each part once it has been handed to its manager (or passed over).
  std::function<void(const SynthPath&)> delivered;
  /// The replacement came from the instrument: its banks are the instrument's.
  bool fromInstrument = false;

  static void step(std::shared_ptr<const FanOut> job, std::size_t index) {
    if (index >= job->paths.size()) return;
    auto document = job->document.lock();
    if (!document) return;
    job->deliver(*document, job->paths[index]);
    if (job->delivered) job->delivered(job->paths[index]);
    job->executor->postAfter(job->wait, [job, index] { step(job, index + 1); });
  }

  static bool holds(const AnyMultiZevudedov& object, const SynthPath& path) {
    try {
      return object.getZevudedov(path) != nullptr;
    } catch (const std::exception&) {
      return false;
    }
  }

  void deliver(const SynthDoc& doc, const SynthPath& path) const {
    auto manager = doc.sysexStateManager(path);
    if (!manager) return;
    auto patchManager = std::dynamic_pointer_cast<PatchStateManager>(manager);
    auto bankManager = std::dynamic_pointer_cast<BankStateManager>(manager);
    if (!replacement) {
      if (pushed && !holds(*pushed, path)) return;
      if (patchManager) patchManager->patchChangesInput().onNext({PatchChange::push(job), transmit});
      if (bankManager) bankManager->bankChangesInput().onNext({BankChange::push(job), transmit});
      return;
    }
    std::shared_ptr<AnyZevudedov> part;
    try {
      part = replacement->getZevudedov(path);
    } catch (const std::exception&) {
      return;  // a part the object cannot give is skipped
    }
    if (!part) return;
    if (auto patch = std::dynamic_pointer_cast<AnySysexPatch>(part); patch && patchManager) {
      patchManager->patchChangesInput().onNext({PatchChange::replace(std::move(patch), job), transmit});
    } else if (auto bank = std::dynamic_pointer_cast<AnySysexPatchBank>(part); bank && bankManager) {
      bankManager->bankChangesInput().onNext({BankChange::replace(std::move(bank), job), transmit});
      if (fromInstrument) bankManager->markInstrumentsBank();
    }
  }
};

}  // namespace

struct CompositeStateManager::State : std::enable_shared_from_this<CompositeStateManager::State> {
  State(std::shared_ptr<AnyMultiZevudedov> object, std::weak_ptr<const SynthDoc> document, Duration wait, Executor& mainExecutor)
      : multiSysex(std::move(object)),
        subject(Output{MultiSysexChange::replace(clone(*multiSysex)), clone(*multiSysex), false}),
        document(std::move(document)),
        trussPaths(multiSysex->multiTruss()->trussPaths()),
        wait(wait),
        mainExecutor(mainExecutor) {}

  std::shared_ptr<AnyMultiZevudedov> multiSysex;
  BehaviorSubject<Output> subject;
  std::weak_ptr<const SynthDoc> document;
  std::vector<SynthPath> trussPaths;
  Duration wait;
  Executor& mainExecutor;
  PublishSubject<WholeSend> wholeSends;

  /// The manager each part follows. Which manager that is may depend on the object at another
  /// part (a performance's part plays a voice or a rhythm set by its bank select): each
  /// change the composite takes in may lead a part to another manager.
  struct Binding {
    std::shared_ptr<SysexStateManager> manager;
    /// Where the manager keeps its object.
    SynthPath at;
    Disposable subscription;
  };
  SynthPathMap<Binding> bindings;
  /// Set once every part is bound as the document stands at creation.
  bool following = false;
  /// The parts of the latest whole replace not yet handed to their managers: until a part is,
  /// the replacement's own part stands, not what its new manager held before.
  SynthPathMap<bool> arriving;
  std::uint64_t replaceCount = 0;
  /// The managers' paths whose objects are taken in.
  std::set<SynthPath> taken;
  PublishSubject<std::vector<SynthPath>> takenChanges;

  SynthPath objectPath(const SynthPath& part) const {
    const auto bound = bindings.find(part);
    return bound == bindings.end() ? part : bound->second.at;
  }

  void markTaken(const SynthPath& at, bool on) {
    const bool changed = on ? taken.insert(at).second : taken.erase(at) > 0;
    if (changed) takenChanges.onNext({taken.begin(), taken.end()});
  }

  /// A part's own change: the musician's edit takes its object in, the arrival of a whole
  /// replace's part takes it out.
  void noteChange(const SynthPath& path, const SynthPath& at, const MultiSysexChange& change) {
    const auto* patch = change.get<MultiSysexChange::Patch>();
    if (!patch) return;
    const auto& kind = patch->change;
    if (!kind.get<PatchChange::Replace>() && !kind.get<PatchChange::NameChange>() && !kind.get<PatchChange::ParamsChange>()) return;
    markTaken(at, !arriving.count(path));
  }

  void publish(MultiSysexChange change, bool transmit) { subject.accept(Output{std::move(change), clone(*multiSysex), transmit}); }

  void take(const SynthPath& path, std::shared_ptr<AnyZevudedov> part) {
    try {
      if (part) multiSysex->setZevudedov(std::move(part), path);
    } catch (const std::exception&) {
      // A part the object cannot hold: its manager has it still.
    }
  }

  void mirror(const SynthPath& path, const SynthPath& at, std::shared_ptr<AnyZevudedov> part, MultiSysexChange change, bool transmit) {
    noteChange(path, at, change);
    // The part is still published when it cannot be held: its manager has applied it.
    take(path, std::move(part));
    // Before anyone sees the change, every part is what its manager now holds.
    follow();
    publish(std::move(change), transmit);
  }

  /// Follows the manager of a part. `quietly`: its current object, which the subscription
  /// hands over first, is taken in without being published as a change of the part.
  void bind(const SynthPath& path, std::shared_ptr<SysexStateManager> manager, SynthPath at, bool quietly) {
    Binding binding{manager, at, {}};
    const auto first = std::make_shared<bool>(quietly);
    const auto observer = [weak = weak_from_this(), path, at, first](const auto& out, MultiSysexChange change) {
      auto state = weak.lock();
      if (!state) return;
      if (std::exchange(*first, false)) {
        if (!state->arriving.count(path)) state->take(path, out.object);
        return;
      }
      state->mirror(path, at, out.object, std::move(change), out.transmit);
    };
    if (auto patches = std::dynamic_pointer_cast<PatchStateManager>(manager)) {
      binding.subscription = patches->output().subscribe(
          [observer, path](const PatchStateManager::Output& out) { observer(out, MultiSysexChange::patch(path, out.change)); });
    } else if (auto banks = std::dynamic_pointer_cast<BankStateManager>(manager)) {
      binding.subscription = banks->output().subscribe(
          [observer, path](const BankStateManager::Output& out) { observer(out, MultiSysexChange::bank(path, out.change)); });
    }
    bindings.insert_or_assign(path, std::move(binding));
  }

  /// Binds each part whose manager is no longer the one it follows to its manager now.
  void follow() {
    auto doc = document.lock();
    if (!doc || !following) return;
    for (const auto& path : trussPaths) {
      auto manager = doc->sysexStateManager(path);
      const auto bound = bindings.find(path);
      if (bound != bindings.end() ? bound->second.manager == manager : !manager) continue;
      if (manager) bind(path, std::move(manager), doc->statePath(path).value_or(path), true);
      else bindings.erase(path);
    }
  }

  void fanOut(std::shared_ptr<AnyMultiZevudedov> replacement, bool transmit, std::uint64_t sendJob, bool fromInstrument = false) {
    if (transmit && sendJob == 0) sendJob = RxMidi::newSendJob();
    if (!transmit) sendJob = 0;
    auto pushed = replacement ? nullptr : clone(*multiSysex);
    if (transmit) wholeSends.onNext(WholeSend{sendJob, replacement, pushed});
    std::function<void(const SynthPath&)> delivered;
    if (replacement) {
      arriving.clear();
      for (const auto& path : trussPaths) {
        if (FanOut::holds(*replacement, path)) arriving.insert_or_assign(path, true);
      }
      delivered = [weak = weak_from_this(), count = ++replaceCount](const SynthPath& path) {
        auto state = weak.lock();
        if (state && state->replaceCount == count) state->arriving.erase(path);
      };
    }
    auto job = std::make_shared<const FanOut>(FanOut{document, trussPaths, std::move(replacement), transmit, std::move(pushed), sendJob,
                                                     wait, &mainExecutor, std::move(delivered), fromInstrument && !transmit});
    mainExecutor.post([job] { FanOut::step(job, 0); });
  }

  void swap(const SynthDoc& doc, const SynthPath& pathA, const SynthPath& pathB, bool transmit) {
    const auto [bankPathA, a] = pathA.pathPlusEndex();
    const auto [bankPathB, b] = pathB.pathPlusEndex();
    auto bankA = std::dynamic_pointer_cast<BankStateManager>(doc.sysexStateManager(bankPathA));
    auto bankB = std::dynamic_pointer_cast<BankStateManager>(doc.sysexStateManager(bankPathB));
    if (!bankA || !bankB) return;
    auto patchA = storedSlotPatch(*bankA->bank(), static_cast<int>(a));
    auto patchB = storedSlotPatch(*bankB->bank(), static_cast<int>(b));
    if (!patchA || !patchB) return;
    bankA->bankChangesInput().onNext({BankChange::patchChange({{static_cast<int>(a), patchB}}), transmit});
    bankB->bankChangesInput().onNext({BankChange::patchChange({{static_cast<int>(b), patchA}}), transmit});
  }

  void reduce(const Input& input) {
    const bool t = input.transmit;
    auto doc = document.lock();
    std::visit(Overloaded{
                   [&](const MultiSysexChange::Replace& c) {
                     if (!c.object) return;
                     multiSysex = clone(*c.object);
                     publish(input.change, t);
                     fanOut(clone(*c.object), t, c.job, input.alreadySent);
                   },
                   [&](const MultiSysexChange::Patch& c) {
                     if (!doc) return;
                     if (auto m = std::dynamic_pointer_cast<PatchStateManager>(doc->sysexStateManager(c.path))) {
                       m->patchChangesInput().onNext({c.change, t});
                     }
                   },
                   [&](const MultiSysexChange::Bank& c) {
                     if (!doc) return;
                     if (auto m = std::dynamic_pointer_cast<BankStateManager>(doc->sysexStateManager(c.path))) {
                       m->bankChangesInput().onNext({c.change, t});
                     }
                   },
                   [&](const MultiSysexChange::PatchSwap& c) {
                     if (doc) swap(*doc, c.a, c.b, t);
                   },
                   [&](const MultiSysexChange::NameChange& c) {
                     multiSysex->setName(c.name);
                     publish(input.change, t);
                   },
                   [&](const MultiSysexChange::Noop&) {},
                   [&](const MultiSysexChange::Push& c) {
                     publish(input.change, t);
                     fanOut(nullptr, t, c.job);
                   },
               },
               input.change.kind);
  }
};

std::shared_ptr<CompositeStateManager> CompositeStateManager::create(const AnyMultiZevudedov& multiSysex,
                                                                     std::weak_ptr<const SynthDoc> document, int compositeSendWaitInterval,
                                                                     Executor& mainExecutor) {
  const Duration wait = std::chrono::milliseconds(compositeSendWaitInterval);
  auto state = std::make_shared<State>(clone(multiSysex), document, wait, mainExecutor);
  std::shared_ptr<CompositeStateManager> manager(new CompositeStateManager(std::move(state)));
  const std::weak_ptr<State> weak = manager->state_;

  if (auto doc = document.lock()) {
    for (const auto& path : manager->state_->trussPaths) {
      if (auto part = doc->sysexStateManager(path))
        manager->state_->bind(path, std::move(part), doc->statePath(path).value_or(path), false);
    }
  }
  manager->state_->following = true;

  manager->input_
      ->subscribe([weak](const Input& input) {
        if (auto state = weak.lock()) state->reduce(input);
      })
      .disposed(manager->disposeBag_);
  return manager;
}

CompositeStateManager::CompositeStateManager(std::shared_ptr<State> state)
    : state_(std::move(state)), input_(std::make_shared<BehaviorSubject<Input>>(Input{MultiSysexChange::noop(), false})) {
  // Every subscriber gets a copy of its own, which it may edit without touching the others'.
  output_ = state_->subject.asObservable().shareReplay(1).map([](const Output& out) {
    return Output{out.change, clone(*out.object), out.transmit};
  });
}

CompositeStateManager::~CompositeStateManager() = default;

std::shared_ptr<AnyMultiZevudedov> CompositeStateManager::multiSysex() const { return clone(*state_->multiSysex); }

Observable<CompositeStateManager::WholeSend> CompositeStateManager::wholeSends() const { return state_->wholeSends.asObservable(); }

bool CompositeStateManager::isTaken(const SynthPath& part) const {
  // A part on its way from a whole replace holds the replacement's object, which nobody took.
  if (state_->arriving.count(part)) return false;
  return state_->taken.count(state_->objectPath(part)) > 0;
}

void CompositeStateManager::setTaken(const SynthPath& part, bool taken) { state_->markTaken(state_->objectPath(part), taken); }

std::vector<SynthPath> CompositeStateManager::takenPaths() const { return {state_->taken.begin(), state_->taken.end()}; }

void CompositeStateManager::restoreTaken(const std::vector<SynthPath>& paths) {
  for (const auto& path : paths) state_->markTaken(path, true);
}

Observable<std::vector<SynthPath>> CompositeStateManager::takenChanges() const { return state_->takenChanges.asObservable(); }

}  // namespace zv
