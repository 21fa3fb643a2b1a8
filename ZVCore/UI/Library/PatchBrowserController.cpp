/*
 * Holds library outlines as a list of tabs and builds the tab widget from it, so tabs can be set,
 * labelled and hidden before a view exists. One browser makes its two outlines once and points
 * them at new folders; the other makes new outlines at each configuration. In both, set stores the
 * module and path, and configureTabs resolves them to a folder and a truss. In the part browser,
 * what configureTabs makes goes on show only when viewWillAppear hands it to setTabs, which
 * deletes the controllers it replaces.
 */
#include "ZVCore/UI/Library/PatchBrowserController.h"

#include <QTabBar>
#include <QTabWidget>
#include <algorithm>

#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Trusses/SysexTruss.h"
#include "ZVCore/Editor/SynthEditor.h"
#include "ZVCore/Modules/SynthModule.h"
#include "ZVCore/UI/Librarian/BankOutlineController.h"
#include "ZVCore/UI/Library/PatchPartOutlineController.h"
#include "ZVCore/UI/Library/ZevudedovOutlineController.h"

namespace zv {

namespace {

// A path that ends in a separator has an empty file name, so its parent is asked instead:
// "/lib/Voices/" and "/lib/Voices" both give "Voices". Without a folder the label is "?".
QString lastComponent(const std::optional<std::filesystem::path>& url) {
  if (!url) return QStringLiteral("?");
  auto p = *url;
  if (!p.has_filename()) p = p.parent_path();
  return QString::fromStdString(p.filename().string());
}

}  // namespace

// ---- LibraryTabsController ----

QWidget* LibraryTabsController::loadView() {
  auto* tabs = new QTabWidget;
  tabs->setDocumentMode(true);
  tabs->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  return tabs;
}

void LibraryTabsController::viewDidLoad() { rebuildTabView(); }

QTabWidget* LibraryTabsController::tabView() const { return static_cast<QTabWidget*>(viewIfLoaded()); }

int LibraryTabsController::selectedTab() const {
  if (auto* tabs = tabView()) return tabs->currentIndex();
  // Before the view loads the first tab counts as selected, so selectedItem can already answer; -1
  // means there are no tabs.
  return tabs_.empty() ? -1 : 0;
}

void LibraryTabsController::selectTab(int index) {
  if (auto* tabs = view() ? tabView() : nullptr) tabs->setCurrentIndex(index);
}

void LibraryTabsController::setTabs(std::vector<Tab> tabs) {
  // The old list is kept aside until the widget has been rebuilt, so no replaced controller is
  // deleted while its view is still a page there. With tabs A and B replaced by B and C, C is
  // added as a child, B stays untouched and A is deleted last.
  const auto old = std::move(tabs_);
  tabs_ = std::move(tabs);
  for (const auto& tab : tabs_) {
    if (tab.controller && tab.controller->parentController() != this) addChild(tab.controller);
  }
  rebuildTabView();
  // Outlines no longer on show go with their views.
  for (const auto& tab : old) {
    const bool kept = std::any_of(tabs_.begin(), tabs_.end(), [&](const Tab& t) { return t.controller == tab.controller; });
    if (!kept && tab.controller) delete tab.controller.data();
  }
}

void LibraryTabsController::setLabel(std::size_t index, QString label) {
  if (index >= tabs_.size()) return;
  // The list is changed first because a rebuild reads its labels from there; without a view that
  // is all that happens.
  tabs_[index].label = label;
  if (auto* tabs = tabView(); tabs && static_cast<int>(index) < tabs->count()) tabs->setTabText(static_cast<int>(index), label);
}

void LibraryTabsController::setShown(std::size_t index, bool shown) {
  if (index >= tabs_.size() || tabs_[index].shown == shown) return;
  tabs_[index].shown = shown;
  rebuildTabView();
}

void LibraryTabsController::rebuildTabView() {
  // removeTab takes a page out without deleting its widget, so the controllers' views outlive the
  // rebuild and are added again below.
  auto* tabs = tabView();
  if (!tabs) return;
  while (tabs->count() > 0) tabs->removeTab(0);
  for (const auto& tab : tabs_) {
    if (!tab.controller) continue;
    // The index from addTab is used for the visibility because tabs without a controller are
    // skipped and take no place in the widget.
    const int at = tabs->addTab(tab.controller->view(), tab.label);
    tabs->setTabVisible(at, tab.shown);
  }
}

ZevudedovOutlineController* LibraryTabsController::firstOutline() const {
  return tabs_.empty() ? nullptr : dynamic_cast<ZevudedovOutlineController*>(tabs_.front().controller.data());
}

URLTree* LibraryTabsController::selectedItem() const {
  if (selectedTab() != 0) return nullptr;
  auto* first = firstOutline();
  return first ? first->selectedItem() : nullptr;
}

std::shared_ptr<const BankTruss> LibraryTabsController::relatedBankTruss() const {
  const auto live = module();
  if (!live || !synthPath_ || !live->synthEditor()) return nullptr;
  const auto truss = live->synthEditor()->truss(*synthPath_);
  const auto* patch = dynamic_cast<const PatchTruss*>(truss.get());
  return patch ? live->synthEditor()->bankTruss(*patch) : nullptr;
}

void LibraryTabsController::followStorageEvents(const Observable<PatchManager::Event>& events, Executor& main) {
  // The guarded pointer covers an event already queued on main when this controller is deleted;
  // the subscription itself is held by disposeBag_. Each call adds another subscription, so one
  // call per controller is enough.
  events.observeOn(main)
      .subscribe([self = QPointer<LibraryTabsController>(this)](const PatchManager::Event& event) {
        if (self && event.as<PatchManager::Event::StorageMethodChanged>()) self->storageMoved();
      })
      .disposed(disposeBag_);
}

// ---- PatchBrowserController ----

PatchBrowserController* PatchBrowserController::defaultInstance(Options options) { return new PatchBrowserController(std::move(options)); }

PatchBrowserController::PatchBrowserController(Options options) {
  auto* patches = new ZevudedovOutlineController({.computerKeyboardOption = options.computerKeyboardOption});
  auto* banks = new BankOutlineController({.computerKeyboardOption = options.computerKeyboardOption});
  // The order matters: configureTabs labels index 0 with the folder and shows or hides index 1 as
  // the banks, and firstOutline takes the front tab.
  setTabs({{"patches", QStringLiteral("Patches"), patches}, {"banks", QStringLiteral("Banks"), banks}});
}

ZevudedovOutlineController* PatchBrowserController::patchController() const {
  // The last outline that is not a bank outline, as tabs may be rearranged.
  ZevudedovOutlineController* found = nullptr;
  for (const auto& tab : tabs()) {
    auto* outline = dynamic_cast<ZevudedovOutlineController*>(tab.controller.data());
    if (outline && !dynamic_cast<BankOutlineController*>(outline)) found = outline;
  }
  return found;
}

BankOutlineController* PatchBrowserController::bankController() const {
  BankOutlineController* found = nullptr;
  for (const auto& tab : tabs()) {
    if (auto* outline = dynamic_cast<BankOutlineController*>(tab.controller.data())) found = outline;
  }
  return found;
}

void PatchBrowserController::set(std::shared_ptr<SynthModule> module, const SynthPath& path) {
  module_ = module;
  synthPath_ = path;
  configureTabs();
}

void PatchBrowserController::configureTabs() {
  const auto live = module();
  if (!live || !synthPath_ || !live->synthEditor()) return;
  const auto folder = live->fileURL(*synthPath_);
  const auto truss = live->synthEditor()->truss(*synthPath_);
  if (!truss || tabs().empty()) return;
  if (auto* patches = patchController()) patches->setURL(folder, truss, relatedBankTruss());
  setLabel(0, lastComponent(folder));
  const auto* patchTruss = dynamic_cast<const PatchTruss*>(truss.get());
  const auto bankTruss = patchTruss ? live->synthEditor()->bankTruss(*patchTruss) : nullptr;
  // Comes before the return so that a path without banks hides the tab an earlier path had shown.
  // The bank outline then keeps its old folder, unseen, until a path with banks points it anew.
  setShown(1, bankTruss != nullptr);
  if (!bankTruss) return;
  if (auto* banks = bankController()) banks->setURL(live->fileURL(*bankTruss), bankTruss, nullptr);
  setLabel(1, QStringLiteral("Banks"));
}

// ---- PatchPartBrowserController ----

PatchPartBrowserController* PatchPartBrowserController::defaultInstance(Options options) {
  return new PatchPartBrowserController(std::move(options));
}

PatchPartBrowserController::PatchPartBrowserController(Options options) : options_(std::move(options)) {}

void PatchPartBrowserController::set(std::shared_ptr<SynthModule> module, const SynthPath& path) {
  module_ = module;
  synthPath_ = path;
  configureTabs();
}

void PatchPartBrowserController::configureTabs() {
  const auto live = module();
  if (!live || !synthPath_ || !live->synthEditor()) return;
  const auto folder = live->fileURL(*synthPath_);
  const auto truss = live->synthEditor()->truss(*synthPath_);
  if (!truss) return;

  // Controllers made by the last configuration and never shown go now.
  auto shown = [this](const ViewController* c) {
    return std::any_of(tabs().begin(), tabs().end(), [c](const Tab& t) { return t.controller == c; });
  };
  // Controllers get their parent in setTabs, so one that was never shown has no owner to delete
  // it. Those on show are left alone here: setTabs deletes them once their replacements are in
  // place.
  if (patchController_ && !shown(patchController_)) delete patchController_.data();
  for (const auto& tab : partTabItems_) {
    if (tab.controller && !shown(tab.controller)) delete tab.controller.data();
  }

  patchController_ = new ZevudedovOutlineController({.computerKeyboardOption = options_.computerKeyboardOption});
  patchController_->setURL(folder, truss, relatedBankTruss());
  // Cleared before the checks below, so a path without parts ends with the first tab only and not
  // with the last path's part tabs.
  partTabItems_.clear();

  const auto& editorTruss = live->synthEditor()->editorTruss();
  const auto patchTruss = std::dynamic_pointer_cast<const PatchTruss>(truss);
  // Parts are read out of whole patches; a path of another kind has none to offer.
  if (!editorTruss || !patchTruss) return;
  for (const auto& [path, transform] : editorTruss->patchParts()) {
    // The search goes on after a match, as a path can have several part kinds and each gets its
    // own tab.
    if (path != *synthPath_ || !transform.truss) continue;
    const PatchPartOutlineSetup setup{.url = live->fileURL(*transform.truss),
                                      .truss = transform.truss,
                                      .patchTruss = patchTruss,
                                      .prefix = transform.path,
                                      .partCount = transform.count,
                                      .slot = transform.slot};
    ViewController* outline = nullptr;
    if (options_.partOutline) {
      outline = options_.partOutline(setup);
    } else {
      auto* parts = new PatchPartOutlineController({.computerKeyboardOption = options_.computerKeyboardOption});
      parts->set(setup.url, setup.truss, setup.patchTruss, setup.prefix, setup.partCount, setup.slot);
      outline = parts;
    }
    if (!outline) continue;
    // Named as the library names the part's files, as the first tab is: a voice bank's tab
    // reads "Voice Banks", not the format's own name for it. A format the editor keeps no
    // folder of its own for has no such name.
    const std::string id = transform.truss->displayId();
    const auto& map = editorTruss->sysexMap();
    const bool filed = std::any_of(map.begin(), map.end(),
                                   [&id](const auto& entry) { return entry.second && entry.second->displayId() == id; });
    // The folder name needs both a sysexMap entry with this displayId and a folder; otherwise the
    // id itself is shown, where lastComponent would give "?" for an absent folder.
    partTabItems_.push_back({id, filed && setup.url ? lastComponent(setup.url) : QString::fromStdString(id), outline});
  }
}

void PatchPartBrowserController::storageMoved() {
  configureTabs();
  // Tabs on show would go on listing the old folders until the next time they are shown.
  if (isViewLoaded()) viewWillAppear();
}

void PatchPartBrowserController::viewDidLoad() {
  LibraryTabsController::viewDidLoad();
  // Every label whole: a part's browser is narrow, and its labels tell the libraries apart.
  tabView()->tabBar()->setElideMode(Qt::ElideNone);
  tabView()->setUsesScrollButtons(true);
  viewWillAppear();
}

void PatchPartBrowserController::viewWillAppear() {
  if (!patchController_) return;
  const auto live = module();
  const QString label = live && synthPath_ ? lastComponent(live->fileURL(*synthPath_)) : QStringLiteral("?");
  std::vector<Tab> all{Tab{"first", label, patchController_.data()}};
  all.insert(all.end(), partTabItems_.begin(), partTabItems_.end());
  // Called twice for one configuration, this deletes nothing, as setTabs finds the same
  // controllers in both lists. After a new configuration none match, so the outlines shown before
  // are deleted here.
  setTabs(std::move(all));
}

}  // namespace zv
