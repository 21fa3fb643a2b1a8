#pragma once

#include <QPointer>
#include <QString>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ZVAPI/Midi/MemSlot.h"
#include "ZVAPI/Vocabulary/SynthPathItem.h"
#include "ZVCore/Kernel/Disposable.h"
#include "ZVCore/Kernel/Executor.h"
#include "ZVCore/Kernel/Observable.h"
#include "ZVCore/Modules/PatchManager.h"
#include "ZVCore/UI/Library/ZevudedovBrowser.h"
#include "ZVCore/UI/Library/ZevudedovOutlineController.h"
#include "ZVCore/UI/ViewController.h"
#include "ZVCore/UI/Windows/EditorShellController.h"

class QTabWidget;

namespace zv {

class BankOutlineController;
class BankTruss;
class PatchTruss;
class SynthModule;
class SysexTruss;

/// Library outlines side by side as tabs. A tab keeps its controller and its label; the tab
/// widget is built from them when the view loads and follows later changes.
class LibraryTabsController : public ViewController, public URLTreeSelectionProvider {
 public:
  struct Tab {
    std::string identifier;
    QString label;
    QPointer<ViewController> controller;
    /// A tab left out of the tab widget keeps its controller for a later configuration.
    bool shown = true;
  };

  const std::vector<Tab>& tabs() const { return tabs_; }
  /// Null until the view has loaded.
  QTabWidget* tabView() const;
  int selectedTab() const;
  void selectTab(int index);

  /// The first tab's selection; none while another tab is shown.
  URLTree* selectedItem() const override;
  /// The module's folder for a path, through the module (none when the module is gone).
  std::shared_ptr<SynthModule> module() const { return module_.lock(); }
  const std::optional<SynthPath>& synthPath() const { return synthPath_; }
  /// The bank of the path's patch kind, for outlines that list related bank files.
  std::shared_ptr<const BankTruss> relatedBankTruss() const;
  /// Points the tabs anew whenever the storage location changes; the events are taken on `main`.
  void followStorageEvents(const Observable<PatchManager::Event>& events, Executor& main);
  virtual void configureTabs() = 0;
  /// The outline of the first tab, the library of the window's own kind: what the window saves
  /// goes there whichever tab is shown.
  ZevudedovOutlineController* firstOutline() const;

 protected:
  /// The library is somewhere else now.
  virtual void storageMoved() { configureTabs(); }
  QWidget* loadView() override;
  void viewDidLoad() override;
  void setTabs(std::vector<Tab> tabs);
  void setLabel(std::size_t index, QString label);
  void setShown(std::size_t index, bool shown);

  std::weak_ptr<SynthModule> module_;
  std::optional<SynthPath> synthPath_;

 private:
  void rebuildTabView();

  std::vector<Tab> tabs_;
  DisposeBag disposeBag_;
};

/// The library browser beside an editor: the folder of the edited kind and, for a patch the
/// instrument also keeps in banks, a "Banks" tab with the bank folder opened into patches. Where
/// there are no banks of the patch the Banks tab is not shown: it would list nothing.
class PatchBrowserController : public LibraryTabsController, public ModulePathBrowser {
 public:
  struct Options {
    /// Whether the computer keyboard plays notes (the outlines leave letters to it then).
    Observable<bool> computerKeyboardOption;
  };
  /// A browser with its two outlines.
  static PatchBrowserController* defaultInstance(Options options = {});
  explicit PatchBrowserController(Options options = {});

  ZevudedovOutlineController* patchController() const;
  BankOutlineController* bankController() const;

  void set(std::shared_ptr<SynthModule> module, const SynthPath& path) override;
  void configureTabs() override;
};

/// What a part tab's outline is given: the part's folder and truss, and where the parts lie in
/// the whole patch.
struct PatchPartOutlineSetup {
  std::optional<std::filesystem::path> url;
  std::shared_ptr<const SysexTruss> truss;
  std::shared_ptr<const PatchTruss> patchTruss;
  SynthPath prefix;
  int partCount = 0;
  std::optional<MemSlot::Transform> slot;
};

/// The library browser of one part of a patch: the folder of the path's kind first, then one
/// tab per part kind the editor lists for the path.
class PatchPartBrowserController : public LibraryTabsController, public ModulePathBrowser {
 public:
  struct Options {
    Observable<bool> computerKeyboardOption;
    /// Makes the outline of a part tab. Without one a part tab opens the source library's files
    /// down to their parts.
    std::function<ViewController*(const PatchPartOutlineSetup&)> partOutline;
  };
  static PatchPartBrowserController* defaultInstance(Options options = {});
  explicit PatchPartBrowserController(Options options = {});

  ZevudedovOutlineController* patchController() const { return patchController_; }
  /// The part tabs made by the last configuration; shown from the next `viewWillAppear`.
  const std::vector<Tab>& partTabItems() const { return partTabItems_; }

  void set(std::shared_ptr<SynthModule> module, const SynthPath& path) override;
  void configureTabs() override;
  /// Puts the first tab and the part tabs of the last configuration on show.
  void viewWillAppear();

 protected:
  void storageMoved() override;
  void viewDidLoad() override;

 private:
  Options options_;
  QPointer<ZevudedovOutlineController> patchController_;
  std::vector<Tab> partTabItems_;
};

}  // namespace zv
