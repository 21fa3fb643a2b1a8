#include "ZVCore/Editor/PatchStateManager.h"

#include <algorithm>
#include <utility>

#include "ZVAPI/Vocabulary/Overloaded.h"
#include "ZVCore/Editor/Zevudedov.h"

namespace zv {

// Everything the manager changes, shared with its subscriptions, its timer and its undo steps
// only weakly: a manager that is gone stops reacting.
struct PatchStateManager::State : std::enable_shared_from_this<State> {
  State(std::shared_ptr<AnySysexPatch> patch, std::weak_ptr<UndoManager> undoManager, Executor& mainExecutor)
      : patch(std::move(patch)),
        throughput(Output{PatchChange::noop(), clone(*this->patch), false}),
        undoManager(std::move(undoManager)),
        mainExecutor(mainExecutor) {}

  std::shared_ptr<AnySysexPatch> patch;
  BehaviorRelay<Output> throughput;
  std::weak_ptr<UndoManager> undoManager;
  std::weak_ptr<BehaviorSubject<Input>> input;
  Executor& mainExecutor;

  // The pending parameter group: the values from before its first change of each path, and
  // whether any of its changes is to be sent.
  bool groupOpen = false;
  SynthPathInts nextParamsChangeUndo;
  bool groupTransmit = false;
  Disposable paramsChangeUndoTimer;
  SideValues side;

  std::optional<int> sideValue(const SynthPath& path) const { return side.value ? side.value(path) : std::nullopt; }
  /// The value at the path: the patch's, else the one kept beside it.
  std::optional<int> current(const SynthPath& path) const {
    if (auto v = patch->value(path)) return v;
    return sideValue(path);
  }
  void setValue(const SynthPath& path, int value) {
    patch->setValue(path, value);
    if (sideValue(path)) side.set(path, value);
  }

  void publish(PatchChange change, bool transmit) { throughput.accept(Output{std::move(change), clone(*patch), transmit}); }

  /// The side values as they stand now.
  SynthPathInts sideValues() const {
    SynthPathInts values;
    for (const auto& path : side.paths) {
      if (const auto v = sideValue(path)) values.set(path, *v);
    }
    return values;
  }

  /// An undo step that pushes `inverse` through the input, so it is applied like any change
  /// and registers its own reverse; it puts back `sides` with it.
  void registerInverse(PatchChange inverse, bool transmit, SynthPathInts sides = {}) {
    auto manager = undoManager.lock();
    if (!manager) return;
    manager->registerUndo([input = input, inverse = std::move(inverse), transmit, sides = std::move(sides)] {
      if (auto subject = input.lock()) subject->onNext(Input{inverse, transmit, false, sides});
    });
  }

  void registerGroup(SynthPathInts values, bool transmit) {
    auto manager = undoManager.lock();
    if (!manager) return;
    manager->registerUndo([weak = weak_from_this(), values = std::move(values), transmit] {
      if (auto self = weak.lock()) self->applyGroup(values, transmit);
    });
  }

  void reduce(const Input& input) {
    const bool t = input.transmit;
    std::visit(Overloaded{
                   [&](const PatchChange::Replace& c) {
                     if (!c.patch) return;
                     closeGroup();
                     auto old = std::exchange(patch, clone(*c.patch));
                     // Whatever brought the new patch (a fetch, a file, Init), putting the
                     // old one back leaves the instrument playing something the window no
                     // longer shows unless it is sent; so is putting the new one back. A
                     // patch replaced by its equal leaves nothing to put back; it is still
                     // published and sent as asked, since the instrument may no longer
                     // hold what the window shows. The values beside the patch (an
                     // operator's switches) go back with it as they stood beside it.
                     if (!sameZevudedov(*old, *patch)) registerInverse(PatchChange::replace(std::move(old)), true, sideValues());
                     SynthPathInts restored;
                     for (const auto& [path, value] : input.side) {
                       if (sideValue(path) == value) continue;
                       side.set(path, value);
                       restored.set(path, value);
                     }
                     publish(input.change, t);
                     // Shown as edits of their own, sent with the patch.
                     if (!restored.empty()) publish(PatchChange::paramsChange(std::move(restored)), false);
                   },
                   [&](const PatchChange::NameChange& c) {
                     closeGroup();
                     const auto old = patch->name(c.path);
                     const auto before = clone(*patch);
                     patch->setName(c.name, c.path);
                     // Compared as stored: a name padded or cut to its field may leave the
                     // patch as it was, and one that reads the same may not (blanks for
                     // zeros).
                     if (old && !sameZevudedov(*before, *patch)) registerInverse(PatchChange::nameChange(c.path, *old), t);
                     publish(input.change, t);
                   },
                   [&](const PatchChange::ParamsChange& c) {
                     for (const auto& [path, value] : c.values) {
                       if (!nextParamsChangeUndo[path]) {
                         if (auto before = current(path)) nextParamsChangeUndo.set(path, before);
                       }
                       setValue(path, value);
                     }
                     groupOpen = true;
                     groupTransmit = groupTransmit || t;
                     paramsChangeUndoTimer = mainExecutor.schedule(paramsChangeUndoInterval, [weak = weak_from_this()] {
                       if (auto self = weak.lock()) self->closeGroup();
                     });
                     publish(input.change, t);
                   },
                   [&](const PatchChange::Noop&) { publish(input.change, t); },
                   [&](const PatchChange::Push&) { publish(input.change, t); },
               },
               input.change.kind);
  }

  /// Registers the pending group as one undo step, if there is one.
  void closeGroup() {
    if (!groupOpen) return;
    groupOpen = false;
    SynthPathInts values = std::exchange(nextParamsChangeUndo, SynthPathInts());
    const bool transmit = std::exchange(groupTransmit, false);
    paramsChangeUndoTimer.dispose();
    // A group that left every value as it found it (set to what it was, or turned and turned
    // back, a box clicked twice) has nothing to put back.
    const bool changed = std::any_of(values.begin(), values.end(), [&](const auto& entry) { return current(entry.first) != entry.second; });
    if (!changed) return;
    registerGroup(std::move(values), transmit);
  }

  /// Undoes or redoes a group: sets `values`, publishes them as one parameter change without
  /// starting a group, and registers the values they replaced as the reverse step.
  void applyGroup(const SynthPathInts& values, bool transmit) {
    SynthPathInts reverse;
    for (const auto& [path, value] : values) {
      if (auto now = current(path)) reverse.set(path, now);
      setValue(path, value);
    }
    publish(PatchChange::paramsChange(values), transmit);
    registerGroup(std::move(reverse), transmit);
  }
};

std::shared_ptr<PatchStateManager> PatchStateManager::create(const AnySysexPatch& patch, std::shared_ptr<UndoManager> undoManager,
                                                             Executor& mainExecutor) {
  auto state = std::make_shared<State>(clone(patch), undoManager, mainExecutor);
  std::shared_ptr<PatchStateManager> manager(new PatchStateManager(std::move(state)));
  manager->undoManager_ = std::move(undoManager);
  if (manager->undoManager_) {
    manager->undoManager_
        ->addPendingGroup([weak = std::weak_ptr<State>(manager->state_)] {
          if (auto state = weak.lock()) state->closeGroup();
        })
        .disposed(manager->disposeBag_);
  }
  manager->input_->subscribe([weak = std::weak_ptr<State>(manager->state_)](const Input& input) {
                   if (auto state = weak.lock()) state->reduce(input);
                 })
      .disposed(manager->disposeBag_);
  return manager;
}

PatchStateManager::PatchStateManager(std::shared_ptr<State> state)
    : state_(std::move(state)), input_(std::make_shared<BehaviorSubject<Input>>(Input{PatchChange::noop(), false})) {
  state_->input = input_;
  // Every subscriber gets a copy of its own, which it may edit without touching the others'.
  output_ = state_->throughput.asObservable().shareReplay(1).map(
      [](const Output& out) { return Output{out.change, clone(*out.object), out.transmit}; });
}

PatchStateManager::~PatchStateManager() = default;

std::shared_ptr<AnySysexPatch> PatchStateManager::patch() const { return clone(*state_->patch); }

std::optional<int> PatchStateManager::value(const SynthPath& path) const { return state_->patch->value(path); }

void PatchStateManager::setSideValues(SideValues values) { state_->side = std::move(values); }

}  // namespace zv
