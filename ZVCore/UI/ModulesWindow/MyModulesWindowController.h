#pragma once

#include <QDialog>
#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>
#include <string>

#include "ZVCore/Kernel/Disposable.h"
#include "ZVCore/Modules/SynthModuleManager.h"
#include "ZVCore/UI/ActionDispatch.h"
#include "ZVCore/UI/ControllerBases.h"
#include "ZVCore/UI/ModulesWindow/ModuleWindows.h"
#include "ZVCore/UI/NoticeBar.h"

class QMainWindow;
class QProgressBar;
class QPushButton;

namespace zv {

class ModuleListController;
class ModuleOverviewController;

/// The sheet over the modules window while the module list comes down into the synced folder.
class ICloudSyncSheetController : public QDialog {
 public:
  explicit ICloudSyncSheetController(QWidget* parent = nullptr);
  const std::optional<double>& fraction() const { return fraction_; }
  /// None shows a moving bar.
  void setFraction(std::optional<double> fraction);
  QProgressBar* progressBar() const { return progressBar_; }
  QPushButton* quitButton() const { return quitButton_; }
  bool isIndeterminate() const;
  /// Ends the sheet, then the application on a later turn.
  std::function<void()> quit;

 private:
  std::optional<double> fraction_;
  QProgressBar* progressBar_;
  QPushButton* quitButton_;
};

/// What the detail pane shows while no module is selected.
class NoSelectionController : public ViewController {
 protected:
  QWidget* loadView() override;
};

/// The split of the modules window: the module list beside the overview of the selected module,
/// or the placeholder while none is selected. It owns the overview, so the overview outlives
/// every turn of the placeholder.
class MyModulesSplitController : public SplitViewController, public ActionResponder {
 public:
  explicit MyModulesSplitController(const ModulesWindowServices& services);
  ~MyModulesSplitController() override;

  /// The selected module's uuid; empty when none.
  const std::string& uuid() const { return uuid_; }
  ModuleListController* moduleListController() const { return list_; }
  ModuleOverviewController* moduleOverviewController() const { return overview_; }
  ViewController* noSelectionController();
  ViewController* detailController() const { return detail_; }
  /// Puts the controller's view in the detail pane; none leaves the pane as it is.
  void setDetailController(ViewController* controller);
  /// How many times the detail pane was replaced.
  int detailReplacements() const { return detailReplacements_; }
  /// The selection from the list: an `ActionString`; anything else is ignored.
  void setModuleUUID(QObject* sender);

  bool respondsToAction(const std::string& action) const override { return action == "setModuleUUID:"; }
  void performAction(const std::string& action, QObject* sender) override;

 protected:
  void viewDidLoad() override;

 private:
  ModulesWindowServices services_;
  ModuleListController* list_ = nullptr;
  ModuleOverviewController* overview_ = nullptr;
  NoSelectionController* noSelection_ = nullptr;
  ViewController* detail_ = nullptr;
  std::string uuid_;
  int detailReplacements_ = 0;
};

/// The application's one modules window: the split of list and overview, and the sync sheet.
class MyModulesWindowController : public QObject {
 public:
  static constexpr const char* WindowIdentifier = "MyModulesWindowController";

  explicit MyModulesWindowController(const ModulesWindowServices& services);
  ~MyModulesWindowController() override;

  QMainWindow* window() const { return window_; }
  MyModulesSplitController* splitController() const { return split_; }
  void showWindow();

  void updateSyncSheet(const SynthModuleManager::ICloudSync& sync);
  ICloudSyncSheetController* syncController() const { return syncController_.data(); }
  /// The strip above the list that says when the list cannot be written.
  NoticeBar* noticeBar() const { return noticeBar_; }
  static constexpr const char* listNoticeTopic = "moduleList";
  /// How the sheet's Quit ends the application; the default quits the event loop on a later
  /// turn of the main executor.
  std::function<void()> quit;
  /// The QSettings key under which the window's frame is kept when it hides or goes, for it to
  /// open there again, also at the next start.
  static QString frameKey();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void restoreFrame();
  void saveFrame() const;

  ModulesWindowServices services_;
  QMainWindow* window_;
  MyModulesSplitController* split_;
  void showListSaveFailure(const std::optional<std::string>& cause);

  QPointer<ICloudSyncSheetController> syncController_;
  QPointer<NoticeBar> noticeBar_;
  DisposeBag disposeBag_;
};

}  // namespace zv
