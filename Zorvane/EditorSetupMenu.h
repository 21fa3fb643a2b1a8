#pragma once

#include <QMenu>
#include <QPointer>

namespace zv {
class Executor;
}

namespace Zorvane {

class AppDelegate;

/// The menu titled after the module the user works with: the key editor window's module, or
/// the module selected in the modules window, else "Synth".
class EditorSetupMenu : public QMenu {
 public:
  static constexpr const char* noModuleTitle = "Synth";

  /// Retitles one turn of `main` after each `updateTitle()`.
  EditorSetupMenu(AppDelegate& delegate, zv::Executor& main);

  /// Takes the title now and applies it, with a new validation of the items, on the next turn.
  void updateTitle();

 private:
  QPointer<AppDelegate> delegate_;
  zv::Executor& main_;
};

}  // namespace Zorvane
