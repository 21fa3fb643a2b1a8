/*
 * Records handlers that reverse changes and runs them back, each run producing the step for the
 * opposite direction. A registration joins the step being collected if there is one and otherwise
 * makes its own, and file() chooses the stack by the current mode. Running a step sets both the
 * mode and a collecting step, so what its handlers register is filed as one reverse step. The
 * Restore objects put this state back even when a handler throws.
 */
#include "ZVCore/Editor/UndoManager.h"

#include <algorithm>
#include <utility>

namespace zv {

void UndoManager::registerUndo(Handler handler, const void* touches) {
  if (!handler) return;
  closePendingGroups();
  if (collecting_) {
    collecting_->parts.push_back(std::move(handler));
    if (touches) collecting_->touches.push_back(touches);
    return;
  }
  Step step{{std::move(handler)}, {}, {}};
  if (touches) step.touches.push_back(touches);
  file(std::move(step));
}

bool UndoManager::nextStepTouches(const void* touches, bool redo) const {
  const auto& steps = redo ? redoSteps_ : undoSteps_;
  if (steps.empty() || !touches) return false;
  const auto& tags = steps.back().touches;
  return std::find(tags.begin(), tags.end(), touches) != tags.end();
}

void UndoManager::file(Step step) {
  // An edit that registered nothing leaves both stacks alone, redo steps included.
  if (step.parts.empty()) return;
  switch (mode_) {
    case Mode::undoing: redoSteps_.push_back(std::move(step)); break;
    case Mode::redoing: undoSteps_.push_back(std::move(step)); break;
    case Mode::normal:
      undoSteps_.push_back(std::move(step));
      redoSteps_.clear();
      break;
  }
}

void UndoManager::asOneStep(const std::function<void()>& body, Around around) {
  if (collecting_) {
    // Joining the outer step also means that this call's own around is not used.
    body();
    return;
  }
  // What was pending before is an edit of its own, filed before this one.
  closePendingGroups();
  collecting_ = Step{{}, around, {}};
  struct Restore {
    std::optional<Step>& collecting;
    ~Restore() { collecting.reset(); }
  } restore{collecting_};
  if (around) {
    around([&] {
      body();
      // Closed inside around and while still collecting, so a group the body left open joins this
      // step.
      closePendingGroups();
    });
  } else {
    body();
    closePendingGroups();
  }
  Step step = std::move(*collecting_);
  collecting_.reset();
  file(std::move(step));
}

bool UndoManager::undo() {
  closePendingGroups();
  return run(undoSteps_, Mode::undoing);
}

bool UndoManager::redo() {
  // A group that registers a change here files a new undo step, which clears the redo steps, so
  // the run below finds none and returns false.
  closePendingGroups();
  return run(redoSteps_, Mode::redoing);
}

bool UndoManager::run(std::vector<Step>& steps, Mode mode) {
  if (steps.empty() || mode_ != Mode::normal || collecting_) return false;
  Step step = std::move(steps.back());
  steps.pop_back();
  struct Restore {
    Mode& mode;
    std::optional<Step>& collecting;
    ~Restore() {
      mode = Mode::normal;
      collecting.reset();
    }
  } restore{mode_, collecting_};
  mode_ = mode;
  // The reverses the parts register make one step again, run the same way.
  collecting_ = Step{{}, step.around, {}};
  const auto parts = [&step] {
    // Parts A, B run as B, A and register B', A'. The opposite run starts from the end again and
    // so replays A', B' in the original order.
    for (auto part = step.parts.rbegin(); part != step.parts.rend(); ++part) (*part)();
  };
  if (step.around) {
    step.around(parts);
  } else {
    parts();
  }
  Step reverse = std::move(*collecting_);
  collecting_.reset();
  file(std::move(reverse));
  return true;
}

Disposable UndoManager::addPendingGroup(std::function<void()> close) {
  const std::uint64_t id = nextGroupId_++;
  // Held by a shared pointer so that the copy made in closePendingGroups keeps the function alive
  // while it runs, even if its handle goes meanwhile.
  groups_->emplace_back(id, std::make_shared<const std::function<void()>>(std::move(close)));
  return Disposable([weakGroups = std::weak_ptr<Groups>(groups_), id] {
    if (auto groups = weakGroups.lock()) std::erase_if(*groups, [id](const auto& group) { return group.first == id; });
  });
}

void UndoManager::closePendingGroups() {
  // A group's own registration comes back here; the groups are being closed already.
  if (closing_) return;
  closing_ = true;
  struct Restore {
    bool& closing;
    ~Restore() { closing = false; }
  } restore{closing_};
  // A copy: closing may add or remove groups.
  const Groups groups = *groups_;
  for (const auto& [id, close] : groups) (*close)();
}

}  // namespace zv
