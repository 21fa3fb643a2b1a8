#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ZVCore/UI/ModulesWindow/ModuleWindows.h"
#include "Zorvane/ShellWindows.h"

class QWidget;

namespace zv {
class Executor;
class FilePrompt;
class ZVDocumentController;
}  // namespace zv

namespace Zorvane {

/// The application's windows through the document controller: its one modules window and the
/// editor windows it keeps per module. The controller needs the module manager, so it is made
/// when the manager is handed over.
class DocumentShellWindows final : public ShellWindows {
 public:
  /// The file choosers of the windows; the desktop's dialogs where none is given.
  struct Dialogs {
    /// Asks where Save a Copy writes.
    std::shared_ptr<zv::FilePrompt> savePanel;
    /// Asks which file Open… loads.
    std::function<void(QWidget* window, std::function<void(std::optional<std::filesystem::path>)> done)> openPanel;
  };

  /// `editorWindows` makes a module's editor window for a section item; a factory that makes
  /// none leaves the item without a window. Without one, the program's own editor windows are
  /// made once the module manager is handed over.
  explicit DocumentShellWindows(zv::Executor& main, zv::ModuleWindows::Factory editorWindows = nullptr, Dialogs dialogs = {});
  ~DocumentShellWindows() override;

  void setModuleManager(zv::SynthModuleManager* manager) override;
  zv::SynthModuleManager* moduleManager() const override { return manager_; }
  void showMyModulesWindow() override;
  QWidget* myModulesWindow() const override;
  bool anyWindowOpen() const override { return anyApplicationWindowOpen(); }
  /// The key window's editor when it speaks to the application; null otherwise.
  ShellEditorWindow* keyEditorWindow() const override;
  std::optional<std::string> keyModulesWindowSelection() const override;
  std::optional<std::string> moduleOfWindow(const QWidget* window) const override;
  void showModuleWindow(const std::shared_ptr<zv::SynthModule>& module, const std::vector<int>& indexPath) override;
  /// The windows are remembered in the program's settings file (`ZVOptions::settingsFile`).
  void restoreOpenWindows(std::function<void(bool restoredAny)> done) override;
  zv::ActionResponder* documentResponder() const override;

  /// Null until the module manager is handed over.
  zv::ZVDocumentController* documentController() const { return document_.get(); }

 private:
  zv::Executor& main_;
  zv::ModuleWindows::Factory editorWindows_;
  Dialogs dialogs_;
  zv::SynthModuleManager* manager_ = nullptr;
  std::unique_ptr<zv::ZVDocumentController> document_;
  /// What the windows' stored callbacks hold instead of this object: cleared when it goes.
  std::shared_ptr<DocumentShellWindows*> anchor_ = std::make_shared<DocumentShellWindows*>(this);
};

}  // namespace Zorvane
