#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "ZVCore/Kernel/Disposable.h"

namespace zv {

/// The undo and redo steps of one document, shared by all of its state managers. Main thread
/// only.
///
/// A step is a handler that reverses one change. A handler that registers a step while it runs
/// as an undo files it as a redo step, and one that registers while it runs as a redo files it
/// as an undo step, so undo and redo alternate through the same handlers. Any other
/// registration is a new undo step and clears the redo steps. Every registration is one step:
/// nothing is grouped by event-loop pass; grouping is the registering manager's business, or
/// the caller's, for changes that make one edit (`asOneStep`).
class UndoManager {
 public:
  using Handler = std::function<void()>;
  /// Runs a step's handlers (its argument) inside whatever must surround them, e.g. holding
  /// back what they send so that it leaves as one.
  using Around = std::function<void(const std::function<void()>&)>;

  UndoManager() = default;
  UndoManager(const UndoManager&) = delete;
  UndoManager& operator=(const UndoManager&) = delete;

  /// Files a step (see the class comment). Every pending group is closed first, so a group
  /// always lands before the step registered after it. `touches` names what the step changes,
  /// in the registering manager's own terms (none: nothing anyone asks about).
  void registerUndo(Handler handler, const void* touches = nullptr);

  /// Runs `body` inside `around` (when given); everything registered meanwhile, pending
  /// groups included, is one step. That step undoes its parts newest first, inside `around`
  /// again, and files their reverses as one step again. Nested calls join the outer step.
  void asOneStep(const std::function<void()>& body, Around around = {});

  /// Closes every pending group, then runs the newest undo step. False when there is none.
  bool undo();
  /// Closes every pending group, then runs the newest redo step. False when there is none.
  bool redo();

  bool canUndo() const { return !undoSteps_.empty(); }
  /// Whether the step the next undo (or redo) runs changes what `touches` names.
  bool nextStepTouches(const void* touches, bool redo = false) const;
  bool canRedo() const { return !redoSteps_.empty(); }
  std::size_t undoCount() const { return undoSteps_.size(); }
  std::size_t redoCount() const { return redoSteps_.size(); }
  bool isUndoing() const { return mode_ == Mode::undoing; }
  bool isRedoing() const { return mode_ == Mode::redoing; }

  /// A manager that collects changes into a group before registering one step for them hands
  /// in how to close its group now; it is called before every undo, redo and registration
  /// (also by `closePendingGroups`) for as long as the handle lives. Closing a group that is not
  /// open must do nothing.
  Disposable addPendingGroup(std::function<void()> close);
  /// Registers every pending group at once, e.g. before the Edit menu asks `canUndo`.
  void closePendingGroups();

 private:
  enum class Mode { normal, undoing, redoing };
  /// The handlers of one step, oldest first, and what surrounds their run.
  struct Step {
    std::vector<Handler> parts;
    Around around;
    std::vector<const void*> touches;
  };
  bool run(std::vector<Step>& steps, Mode mode);
  void file(Step step);

  std::vector<Step> undoSteps_;
  std::vector<Step> redoSteps_;
  /// The step being collected by `asOneStep` or by the run of a step, if any.
  std::optional<Step> collecting_;
  Mode mode_ = Mode::normal;
  bool closing_ = false;
  std::uint64_t nextGroupId_ = 0;
  using Groups = std::vector<std::pair<std::uint64_t, std::shared_ptr<const std::function<void()>>>>;
  // Shared with the handles, which may outlive the manager.
  std::shared_ptr<Groups> groups_ = std::make_shared<Groups>();
};

}  // namespace zv
