#include "ZVCore/Editor/CompositeStateManager.h"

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

  static void step(std::shared_ptr<const FanOut> job, std::size_t index) {
    if (index >= job->paths.size()) return;
    auto document = job->document.lock();
    if (!document) return;
    job->deliver(*document, job->paths[index]);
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
    }
  }
};

}  // namespace

struct CompositeStateManager::State {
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

  void publish(MultiSysexChange change, bool transmit) { subject.accept(Output{std::move(change), clone(*multiSysex), transmit}); }

  void mirror(const SynthPath& path, std::shared_ptr<AnyZevudedov> part, MultiSysexChange change, bool transmit) {
    try {
      if (part) multiSysex->setZevudedov(std::move(part), path);
    } catch (const std::exception&) {
      // The part is still published: its manager has applied it.
    }
    publish(std::move(change), transmit);
  }

  void fanOut(std::shared_ptr<AnyMultiZevudedov> replacement, bool transmit, std::uint64_t sendJob) {
    if (transmit && sendJob == 0) sendJob = RxMidi::newSendJob();
    if (!transmit) sendJob = 0;
    auto pushed = replacement ? nullptr : clone(*multiSysex);
    if (transmit) wholeSends.onNext(WholeSend{sendJob, replacement, pushed});
    auto job = std::make_shared<const FanOut>(
        FanOut{document, trussPaths, std::move(replacement), transmit, std::move(pushed), sendJob, wait, &mainExecutor});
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
                     fanOut(clone(*c.object), t, c.job);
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
      auto part = doc->sysexStateManager(path);
      if (auto patches = std::dynamic_pointer_cast<PatchStateManager>(part)) {
        patches->output()
            .subscribe([weak, path](const PatchStateManager::Output& out) {
              if (auto state = weak.lock()) state->mirror(path, out.object, MultiSysexChange::patch(path, out.change), out.transmit);
            })
            .disposed(manager->disposeBag_);
      } else if (auto banks = std::dynamic_pointer_cast<BankStateManager>(part)) {
        banks->output()
            .subscribe([weak, path](const BankStateManager::Output& out) {
              if (auto state = weak.lock()) state->mirror(path, out.object, MultiSysexChange::bank(path, out.change), out.transmit);
            })
            .disposed(manager->disposeBag_);
      }
    }
  }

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

}  // namespace zv
