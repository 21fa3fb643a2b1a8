#include "ZVCore/Editor/UndoManager.h"

#include <utility>

namespace zv {

void UndoManager::registerUndo(Handler handler) {
  if (!handler) return;
  closePendingGroups();
  switch (mode_) {
    case Mode::undoing:
      redoSteps_.push_back(std::move(handler));
      break;
    case Mode::redoing:
      undoSteps_.push_back(std::move(handler));
      break;
    case Mode::normal:
      undoSteps_.push_back(std::move(handler));
      redoSteps_.clear();
      break;
  }
}

bool UndoManager::undo() {
  closePendingGroups();
  return run(undoSteps_, Mode::undoing);
}

bool UndoManager::redo() {
  closePendingGroups();
  return run(redoSteps_, Mode::redoing);
}

bool UndoManager::run(std::vector<Handler>& steps, Mode mode) {
  if (steps.empty() || mode_ != Mode::normal) return false;
  Handler step = std::move(steps.back());
  steps.pop_back();
  struct Restore {
    Mode& mode;
    ~Restore() { mode = Mode::normal; }
  } restore{mode_};
  mode_ = mode;
  step();
  return true;
}

Disposable UndoManager::addPendingGroup(std::function<void()> close) {
  const std::uint64_t id = nextGroupId_++;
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
