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
  /// Reopens the windows remembered once the module list has been read and the models are
  /// registered, whichever comes first: the modules window, and each editor window whose
  /// module runs, shown as it is restored. Then `done` hears whether any came back. A window
  /// of a module removed or switched off since is left out. While the list is still coming
  /// down into the synced folder, `done` hears false at once (the modules window shows the
  /// download) and the windows follow when the list is in.
  void restoreOpenWindows(QSettings& settings, std::function<void(bool restoredAny)> done = nullptr);
  /// From now on the shown windows are remembered in the settings file a turn after any of
  /// them is shown or hidden, so that a crash or a kill loses little; not while windows are
  /// being restored, nor while a quit closes them: the windows open when the quit was asked
  /// for are those the next start reopens.
  void keepOpenWindows(std::filesystem::path settingsFile);
  /// Remembers the shown windows a last time, unless a quit did already, and no more after.
  void stopKeepingOpenWindows();

  bool respondsToAction(const std::string& action) const override { return action == openDocumentAction; }
  bool validateAction(const std::string& action) const override;
  void performAction(const std::string& action, QObject* sender) override;

  static void fileDialogOpenPanel(QWidget* window, std::function<void(std::optional<std::filesystem::path>)> done);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void restoreNow(const std::vector<std::string>& identifiers, std::function<void(bool)> done);
  bool isOwnWindow(const QObject* object) const;
  /// Remembers the shown windows on the next turn, once however many ask meanwhile.
  void keepSoon();
  void writeOpenWindows();
  void loadFile(ModuleEditorWindow& editor, const std::filesystem::path& file);
  void showInvalidFileAlert(QWidget* window);

  Options options_;
  // Before the windows, so that they still hold while the windows go.
  /// Where the shown windows are remembered; none while they are not.
  std::optional<std::filesystem::path> keepFile_;
  bool keepPending_ = false;
  /// Restorations under way: what shows meanwhile is not what the user opened.
  int restoring_ = 0;
  /// The turn in which a quit closes the windows.
  bool quitting_ = false;
  /// The windows were remembered when the quit was asked for, and nothing changed since.
  bool keptAtQuit_ = false;
  ModuleWindows windows_;
  std::unique_ptr<MyModulesWindowController> myModulesWindowController_;
  std::unique_ptr<ModulesWindowServices> services_;
  QPointer<QMessageBox> alert_;
  /// Restorations waiting for their module to load; kept for the life of the controller.
  DisposeBag restorationDisposeBag_;
  DisposeBag disposeBag_;
};

}  // namespace zv
