/*
 * Works out the menu's title at the call but applies it in a task posted to the main executor,
 * which does nothing if the menu has been destroyed by then.
 */
#include "Zorvane/EditorSetupMenu.h"

#include "ZVCore/Kernel/Executor.h"
#include "Zorvane/AppDelegate.h"

namespace Zorvane {

EditorSetupMenu::EditorSetupMenu(AppDelegate& delegate, zv::Executor& main)
    : QMenu(QString::fromLatin1(noModuleTitle)), delegate_(&delegate), main_(main) {}

void EditorSetupMenu::updateTitle() {
  std::string title = noModuleTitle;
  if (delegate_) {
    if (auto item = delegate_->currentModuleItem()) title = item->name;
  }
  QPointer<EditorSetupMenu> weak(this);
  main_.post([weak, title = QString::fromStdString(title)] {
    if (!weak) return;
    weak->setTitle(title);
    if (weak->delegate_) weak->delegate_->validateMenu(weak.data());
  });
}

}  // namespace Zorvane
