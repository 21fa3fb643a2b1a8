#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QObject>
#include <QPointer>
#include <QMessageBox>

#include "ZVCore/Kernel/Disposable.h"
#include "ZVCore/UI/ActionDispatch.h"
#include "ZVCore/UI/ModulesWindow/ModuleWindows.h"

class QSettings;

namespace zv {

class MyModulesWindowController;

/// What the application keeps beside its windows: the module manager, the one modules window
/// (made on first use), the editor windows of the running modules, the opening of a `.syx`
/// file into the key editor window, and the reopening of windows at start-up.
class ZVDocumentController : public QObject, public ActionResponder {
 public:
  static constexpr const char* openDocumentAction = "openDocument:";
  /// The QSettings key of the identifiers of the windows open at the end of the last run.
  static constexpr const char* openWindowsKey = "openWindows";

  /// Shows a chooser of one ".syx" file as a sheet on the window and calls back with the
  /// chosen file, or none when the user cancels.
  using OpenPanel = std::function<void(QWidget* window, std::function<void(std::optional<std::filesystem::path>)> done)>;
  /// Called with the restored window, or null when there is none to restore.
  using RestoreCompletion = std::function<void(QWidget* window)>;

  struct Options {
    SynthModuleManager& moduleManager;
    ZVMidiEngine& midiEngine;
    Executor& main;
    /// Makes an editor window for a module's section item.
    ModuleWindows::Factory editorWindowFactory;
    OpenPanel openPanel = fileDialogOpenPanel;
    /// The window the user works in; the application's active window by default.
    std::function<QWidget*()> keyWindow;
  };

  explicit ZVDocumentController(Options options);
  ~ZVDocumentController() override;

  SynthModuleManager& moduleManager() const { return options_.moduleManager; }
  ModuleWindows& windows() { return windows_; }
  MyModulesWindowController* myModulesWindowController();
  /// The modules window's controller if it was made; never makes it.
  MyModulesWindowController* existingMyModulesWindowController() const { return myModulesWindowController_.get(); }
  void showMyModulesWindow();

  /// The editor window the user works in: the key window, or the window a key dialog or sheet
  /// belongs to.
  ModuleEditorWindow* keyEditorWindow() const;
  /// Loads a chosen file into the key editor window: a file of a size and kind the window's
  /// data takes replaces its object, any other gets the alert "Invalid Sysex File", and a file
  /// that cannot be read only prints why.
  void openDocument();
  QMessageBox* presentedAlert() const { return alert_.data(); }

  /// Reopens a window by its identifier: the modules window, or a module's editor window once
  /// the module has loaded. Anything else, a module that is not running, or an identifier whose
  /// section or item is not a number completes at once with no window.
  void restoreWindow(const std::string& identifier, RestoreCompletion completion);
  /// Remembers the shown windows for the next start.
  void saveOpenWindows(QSettings& settings) const;
  /// Reopens the windows remembered; each shows when it is restored.
  void restoreOpenWindows(QSettings& settings);

  bool respondsToAction(const std::string& action) const override { return action == openDocumentAction; }
  bool validateAction(const std::string& action) const override;
  void performAction(const std::string& action, QObject* sender) override;

  static void fileDialogOpenPanel(QWidget* window, std::function<void(std::optional<std::filesystem::path>)> done);

 private:
  void loadFile(ModuleEditorWindow& editor, const std::filesystem::path& file);
  void showInvalidFileAlert(QWidget* window);

  Options options_;
  ModuleWindows windows_;
  std::unique_ptr<MyModulesWindowController> myModulesWindowController_;
  std::unique_ptr<ModulesWindowServices> services_;
  QPointer<QMessageBox> alert_;
  /// Restorations waiting for their module to load; kept for the life of the controller.
  DisposeBag restorationDisposeBag_;
  DisposeBag disposeBag_;
};

}  // namespace zv
