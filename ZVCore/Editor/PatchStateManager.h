#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVCore/Editor/SysexStateManager.h"
#include "ZVCore/Editor/UndoManager.h"
#include "ZVCore/Kernel/Disposable.h"
#include "ZVCore/Kernel/Executor.h"
#include "ZVCore/Kernel/Observable.h"
#include "ZVCore/Kernel/Subject.h"

namespace zv {

/// The state of one patch path: applies the changes pushed into `patchChangesInput`, registers
/// their undo steps and publishes each applied change on `output`. Main thread only: changes
/// are applied synchronously on the pushing thread, and the parameter-group timer runs on the
/// main executor.
///
/// Parameter changes are grouped: a change that follows the previous one within 1.0 s joins
/// its group, and the group becomes one undo step 1.0 s after its last change, or at once
/// when anything else is about to register an undo step, undo or redo. The step puts back
/// every touched path's value from before the group's first change; it is to be sent when any
/// change of the group was.
class PatchStateManager final : public SysexStateManager {
 public:
  using Input = StateInput<PatchChange>;
  using Output = StateOutput<PatchChange>;

  static constexpr Duration paramsChangeUndoInterval = std::chrono::seconds(1);

  /// Keeps a copy of `patch`. Publishes (noop, patch, false) at once.
  static std::shared_ptr<PatchStateManager> create(const AnySysexPatch& patch, std::shared_ptr<UndoManager> undoManager,
                                                   Executor& mainExecutor);
  ~PatchStateManager() override;

  std::shared_ptr<AnyZevudedov> zevudedov() const override { return patch(); }
  /// A copy of the current patch.
  std::shared_ptr<AnySysexPatch> patch() const;
  /// One value of the current patch, read without copying the patch.
  std::optional<int> value(const SynthPath& path) const;

  /// Where changes go in; a push applies the change before it returns (unless the push comes
  /// from inside this manager's own delivery, when it follows right after).
  BehaviorSubject<Input>& patchChangesInput() { return *input_; }
  /// Every applied change with a copy of the patch after it, one copy per subscriber; a new
  /// subscriber first receives the latest one.
  const Observable<Output>& output() const { return output_; }

  const std::shared_ptr<UndoManager>& undoManager() const { return undoManager_; }

  /// Values kept beside the patch that are edited with it, such as an operator's switch that
  /// the instrument holds but the patch has no byte for. `value` answers only for such paths.
  struct SideValues {
    std::function<std::optional<int>(const SynthPath&)> value;
    std::function<void(const SynthPath&, int)> set;
    /// Every path `value` answers for.
    std::vector<SynthPath> paths;
  };
  /// From now on a parameter change sets these values too, before it is published, and its undo
  /// step puts back what they were, as it does the patch's own values. The undo and redo of a
  /// whole patch put them back as they stood beside it, before the patch is published, and
  /// publish those they change as a parameter change that is not sent by itself: what is sent
  /// of the patch is built with them.
  void setSideValues(SideValues values);

 private:
  struct State;
  explicit PatchStateManager(std::shared_ptr<State> state);

  std::shared_ptr<State> state_;
  std::shared_ptr<BehaviorSubject<Input>> input_;
  Observable<Output> output_;
  std::shared_ptr<UndoManager> undoManager_;
  DisposeBag disposeBag_;
};

}  // namespace zv
