/*
 * Swaps the pages of a paged editor in and out of one container view, and supplies the window
 * frame, click watcher, button and menu that go with them. An index change runs from setIndex
 * through pageFor, which makes or finds the page, to showPage, which hands it to the page
 * container. Pages are cached by path and reparented rather than deleted, so a page put away keeps
 * its state until its index returns. The page maker has to be set before configure, which captures
 * it for the pages made later.
 */
#include "ZVCore/UI/Pages/PageContainers.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>

#include "ZVAPI/Vocabulary/Overloaded.h"
#include "ZVCore/UI/ControllerBases.h"
#include "ZVCore/UI/FMAlgorithmControl.h"
#include "ZVCore/UI/PageScrollArea.h"
#include "ZVCore/UI/ShorthandLayout.h"
#include "ZVCore/UI/ViewExtensions.h"

namespace zv {

// ---- The page container ----

QWidget* NuRxPatchPageController::loadView() { return new ZVLayerView; }

// Made on first use as a child of the container's view, so it goes when that view goes; the
// QPointer then reads null.
QWidget* NuRxPatchPageController::shelf() {
  if (!shelf_) {
    shelf_ = new QWidget(view());
    // A child hidden explicitly stays hidden when its parent is shown, and show() on a page inside
    // it cannot make that page visible.
    shelf_->hide();
  }
  return shelf_.data();
}

// Only the front controller is used. With no list, an empty one or a null front, the page on show
// stays and the completion is not called.
void NuRxPatchPageController::setViewControllers(const std::optional<std::vector<ViewController*>>& controllers,
                                                 NavigationDirection direction, bool, const std::function<void(bool)>& completion) {
  if (!controllers || controllers->empty() || !controllers->front()) return;
  ViewController* page = controllers->front();
  lastDirection_ = direction;
  if (viewController_ == page) {
    // The page already on show is only detached here, to be added again below; it skips the shelf,
    // so its view is not hidden in between.
    viewController_->removeFromParent();
  } else {
    putAway();
  }
  viewController_ = page;
  // In place before it is connected, so that what the connection shows lands inside.
  fill(view(), page->view());
  addChild(page);
  page->view()->show();
  // The new page may need other room than the one it replaces.
  PageScrollArea::refitAround(view());
  if (completion) completion(true);
}

// Does nothing when no page is on show, so it may be called twice, as happens when setIndex has
// put the page away before setViewControllers runs.
void NuRxPatchPageController::putAway() {
  if (!viewController_) return;
  ViewController* shown = viewController_.data();
  viewController_ = nullptr;
  // A page put away keeps a parent that is never shown: a view without a parent becomes a
  // window of its own when anything shows it (an effect undimming the page, a program load).
  if (shown->isViewLoaded()) {
    shown->view()->hide();
    shown->view()->setParent(shelf());
  }
  shown->removeFromParent();
  // Still ours to keep: pages live as long as the paged page that made them.
  shown->setParent(this);
  // Added back with no flow: the page is held here but receives nothing from the editor while it
  // is away.
  if (auto* patchPage = dynamic_cast<NuRxPatchController*>(shown)) addRxPatchChild(*patchPage, std::nullopt);
}

std::optional<std::vector<ViewController*>> NuRxPatchPageController::viewControllers() const {
  if (!viewController_) return std::nullopt;
  return std::vector<ViewController*>{viewController_.data()};
}

std::vector<SynthPath> NuRxPatchPageController::controlledPaths() const {
  if (auto* page = dynamic_cast<NuRxPatchController*>(viewController_.data())) return page->controlledPaths();
  return {};
}

// ---- Paged pages ----

PagedEditorController::PagedEditorController() : pageController_(new NuRxPatchPageController) {
  // The child relation keeps the page container; the QPointer member only watches it.
  addChild(pageController_.data(), "page");
}

// An index without a page still becomes the current index, but the page on show before it stays.
void PagedEditorController::setIndex(int index) {
  const int previous = this->index();
  // The page on show goes before the new index reaches it, so that it is not redrawn for an
  // index it no longer shows; the page the index names is drawn once, when it comes back.
  if (pageFor(index)) pageController_->putAway();
  PatchEditorController::setIndex(index);
  showPage(previous);
}

void PagedEditorController::set(SynthPathMap<PageBlock> vcBlockDict, std::vector<SynthPath> indexMap) {
  vcBlockDict_ = std::move(vcBlockDict);
  indexMap_ = std::move(indexMap);
  showPage(index());
}

void PagedEditorController::set(std::vector<PageBlock> pageBlocks) {
  SynthPathMap<PageBlock> blocks;
  std::vector<SynthPath> map;
  for (std::size_t k = 0; k < pageBlocks.size(); ++k) {
    // The closing `normal` keeps pageFor from cutting the number off: page 2 is stored and found
    // under {2, normal}. A bare {2} would be cut to the empty path, and all pages would share that
    // key.
    SynthPath path{sp::i(static_cast<std::int64_t>(k)), sp::normal};
    blocks[path] = std::move(pageBlocks[k]);
    map.push_back(std::move(path));
  }
  set(std::move(blocks), std::move(map));
}

void PagedEditorController::configure(const PatchControllerPageSetup& pageSetup) {
  auto maker = pageMaker();
  // Nothing is made here: each block holds the maker and one description until pageFor first needs
  // that page.
  auto blockFor = [maker](std::shared_ptr<const PatchController> description) -> PageBlock {
    return [maker, description]() -> PatchEditorController* {
      return maker && description ? maker->makeViewController(*description) : nullptr;
    };
  };
  if (const auto* list = pageSetup.get<PatchControllerPageSetup::Controllers>()) {
    std::vector<PageBlock> blocks;
    for (const auto& page : list->pages) blocks.push_back(blockFor(page));
    set(std::move(blocks));
  } else if (const auto* map = pageSetup.get<PatchControllerPageSetup::Map>()) {
    SynthPathMap<PageBlock> blocks;
    // These keys must match the entries of `map->keys` after pageFor has cut a trailing index from
    // them.
    for (const auto& [key, page] : map->pages) blocks[key] = blockFor(page);
    set(std::move(blocks), map->keys);
  }
}

PatchEditorController* PagedEditorController::pageFor(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= indexMap_.size()) return nullptr;
  SynthPath key = indexMap_[static_cast<std::size_t>(index)];
  // Entries that differ only in a trailing index share one page: {a, 0} and {a, 1} both look up
  // {a}, and showPage then gives that page index 0 or 1.
  if (!key.empty() && key.back().isIndex()) key.pop_back();
  if (auto it = controllers_.find(key); it != controllers_.end()) return it->second;
  auto block = vcBlockDict_.find(key);
  if (block == vcBlockDict_.end() || !block->second) return nullptr;
  PatchEditorController* page = block->second();
  // A failed make is not cached, so the next request for this index tries again.
  if (!page) return nullptr;
  page->setParent(pageController_.data());
  controllers_[key] = page;
  return page;
}

void PagedEditorController::showPage(int previousIndex) {
  const int at = index();
  PatchEditorController* page = pageFor(at);
  if (!page) return;
  // Safe to index: pageFor returned a page, so `at` lies within the map.
  const SynthPath& key = indexMap_[static_cast<std::size_t>(at)];
  if (!key.empty() && key.back().isIndex()) page->setIndex(static_cast<int>(key.back().index()));
  selectSwitchIndex(at);
  // When two entries share the page on show, the inner index set above is the whole change.
  if (pageController_->viewController() == page) return;
  // Going from 0 to 2 is forward, from 2 to 0 reverse; an unchanged index, as when the pages are
  // set, counts as reverse.
  pageController_->setViewControllers(std::vector<ViewController*>{page},
                                      previousIndex >= at ? NuRxPatchPageController::NavigationDirection::reverse
                                                          : NuRxPatchPageController::NavigationDirection::forward,
                                      true);
}

// ---- The patch container ----

PatchContainerController::PatchContainerController(ViewController* contentController) { addChild(contentController); }

QWidget* PatchContainerController::loadView() {
  auto* v = new ZVLayerView;
  v->resize(800, 600);
  // Watches its own view for the Show event that eventFilter waits for.
  v->installEventFilter(this);
  return v;
}

void PatchContainerController::viewDidLoad() {
  if (childControllers().empty()) fatal("A patch container has no content");
  QWidget* content = childControllers().front()->view();
  auto* margins = new QHBoxLayout(view());
  margins->setContentsMargins(4, 4, 4, 4);
  margins->addWidget(content);
  setBackgroundColor(view(), backgroundColor(content));
}

void PatchContainerController::apply(const ColorGuide& colorGuide) {
  const Rgba color = colorGuide.backgroundColor(0);
  setBackgroundColor(view(), color);
  for (ViewController* child : childControllers()) setBackgroundColor(child->view(), color);
  windowBackground_ = color;
  // A view with no parent is its own window and has its colour already; the remembered colour is
  // applied to the real window on Show.
  if (QWidget* window = view()->window(); window && window != view()) setBackgroundColor(window, color);
}

bool PatchContainerController::eventFilter(QObject* watched, QEvent* event) {
  // A colour that came before the view was in a window reaches the window once it shows.
  if (event->type() == QEvent::Show && watched == viewIfLoaded() && windowBackground_) {
    if (QWidget* window = view()->window(); window && window != view()) setBackgroundColor(window, *windowBackground_);
  }
  return ViewController::eventFilter(watched, event);
}

void PatchContainerController::subscribeToMidiLearn(const Observable<bool>& learn) {
  // Only the children there now; a later child does not get it.
  for (ViewController* child : childControllers()) {
    if (auto* learner = dynamic_cast<MidiLearnController*>(child)) learner->subscribeToMidiLearn(learn);
  }
}

// ---- One tap ----

OneTapRecognizer::OneTapRecognizer(QWidget* view, std::function<void()> block) : QObject(view), block_(std::move(block)) {
  // The view is also the recognizer's QObject parent, so the recognizer is deleted with it.
  view->installEventFilter(this);
}

void OneTapRecognizer::recognize() const {
  if (block_) block_();
}

// A double click arrives as press, release, double click, release. The first release runs the
// block; the double click clears the press, so the second release does not run it again.
bool OneTapRecognizer::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    pressed_ = true;
  } else if (event->type() == QEvent::MouseButtonDblClick) {
    pressed_ = false;
  } else if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    if (pressed_) {
      // Cleared before the block runs, so events handled inside it, such as those of a menu it
      // opens, find no press pending.
      pressed_ = false;
      recognize();
    }
  }
  return QObject::eventFilter(watched, event);
}

// ---- Navigation button, edit menu, popover ----

ModuleSynthNavButton::ModuleSynthNavButton(const std::optional<std::string>& title, SynthPath synthPath, QWidget* parent)
    : QPushButton(parent), synthPath_(std::move(synthPath)) {
  stylePlainButton(*this, title);
  QObject::connect(this, &QPushButton::clicked, this, [button = QPointer<ModuleSynthNavButton>(this)] {
    if (button) ActionDispatch::sendAction("moduleNavRequest:", nullptr, button.data(), button.data());
  });
}

BasicSysexEditorMenu::BasicSysexEditorMenu(QWidget* sender) : QMenu(QString()), sender_(sender) {
  // Closing leaves the menu alive, and it has no parent to delete it, so its lifetime is up to
  // whoever made it.
  setAttribute(Qt::WA_DeleteOnClose, false);
}

void NuPopoverPatchBrowserController::set(std::shared_ptr<SynthModuleEditing> module, SynthPath path) {
  // Held weakly: an open browser does not keep the module alive.
  module_ = module;
  path_ = std::move(path);
}

}  // namespace zv
