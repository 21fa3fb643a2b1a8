#include "ZVCore/UI/Librarian/PopoverPatchBrowserController.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>
#include <vector>

#include "ZVAPI/Vocabulary/AnyZevudedov.h"
#include "ZVAPI/Vocabulary/Console.h"
#include "ZVCore/Modules/SynthModule.h"
#include "ZVCore/UI/Library/ZevudedovOutlineController.h"

namespace zv {

namespace {

/// The popover's view: keys go on to the page that opened it, and it goes when the window it
/// was opened over is closed, or at Escape, as a popover would.
class PopoverView : public QWidget {
 public:
  explicit PopoverView(std::function<QWidget*()> presenter) : presenter_(std::move(presenter)) {}

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    // What its lists do not take themselves (a name being edited keeps its Escape).
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
      event->accept();
      close();
      // The keys go back to the window it was opened over.
      if (owner_ && owner_->isVisible()) owner_->activateWindow();
      return;
    }
    forward(event);
  }
  void keyReleaseEvent(QKeyEvent* event) override { forward(event); }

  bool event(QEvent* event) override {
    if (event->type() == QEvent::ParentChange) watchOwner();
    return QWidget::event(event);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    // A window of its own stays on the screen when its owner closes; it is no use without it.
    if (watched == owner_ && (event->type() == QEvent::Hide || event->type() == QEvent::Close)) hide();
    return QWidget::eventFilter(watched, event);
  }

 private:
  void forward(QKeyEvent* event) {
    QWidget* target = presenter_ ? presenter_() : nullptr;
    if (!target) return event->ignore();
    QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->text(), event->isAutoRepeat(), event->count());
    QApplication::sendEvent(target, &copy);
    event->accept();
  }

  void watchOwner() {
    QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    if (owner == owner_) return;
    if (owner_) owner_->removeEventFilter(this);
    owner_ = owner;
    if (owner_) owner_->installEventFilter(this);
  }

  std::function<QWidget*()> presenter_;
  QPointer<QWidget> owner_;
};

}  // namespace

PopoverPatchBrowserController::PopoverPatchBrowserController(PatchPartBrowserController::Options browserOptions)
    : browser_(PatchPartBrowserController::defaultInstance(std::move(browserOptions))) {
  addChild(browser_);
}

PopoverPatchBrowserController::~PopoverPatchBrowserController() {
  // The views go while this is still whole: their teardown may ask the chain of responders.
  for (ViewController* child : std::vector<ViewController*>(childControllers())) delete child;
  delete viewIfLoaded();
}

void PopoverPatchBrowserController::set(std::shared_ptr<SynthModule> module, const SynthPath& path) {
  module_ = std::move(module);
  synthPath_ = path;
  if (module_ && isViewLoaded()) {
    browser_->set(module_, path);
    browser_->viewWillAppear();
    fitTabs();
  }
}

void PopoverPatchBrowserController::fitTabs() {
  // Wide enough for every tab's label: a label half hidden behind the tab bar's arrows reads
  // as another library's name. Never narrower than it was meant to be, nor wider than a part
  // browser beside its page can well be.
  constexpr int widest = 3 * preferredWidth;
  int width = preferredWidth;
  if (QTabWidget* tabs = browser_->tabView()) width = std::clamp(tabs->tabBar()->sizeHint().width(), preferredWidth, widest);
  view()->setFixedSize(width, preferredHeight);
}

void PopoverPatchBrowserController::set(std::shared_ptr<SynthModuleEditing> module, SynthPath path) {
  NuPopoverPatchBrowserController::set(module, path);
  set(std::dynamic_pointer_cast<SynthModule>(module), path);
}

QWidget* PopoverPatchBrowserController::loadView() {
  auto* view = new PopoverView([self = QPointer<PopoverPatchBrowserController>(this)]() -> QWidget* {
    return self ? self->presentingView_.data() : nullptr;
  });
  auto* fill = new QVBoxLayout(view);
  fill->setContentsMargins(0, 0, 0, 0);
  fill->setSpacing(0);
  fill->addWidget(browser_->view(), 1);
  // Opening a row loads it into the part; storing the part is this button's, into the part's
  // own library.
  auto* save = new QPushButton(QString::fromUtf8(saveTitle));
  save->setObjectName(QStringLiteral("savePart"));
  save->setAutoDefault(false);
  QObject::connect(save, &QPushButton::clicked, view, [self = QPointer<PopoverPatchBrowserController>(this)] {
    if (self) self->savePart();
  });
  auto* row = new QHBoxLayout;
  row->setContentsMargins(6, 6, 6, 6);
  row->addStretch(1);
  row->addWidget(save);
  fill->addLayout(row);
  return view;
}

void PopoverPatchBrowserController::viewDidLoad() {
  view()->setFixedSize(preferredWidth, preferredHeight);
  if (module_ && synthPath_) browser_->set(module_, *synthPath_);
  browser_->viewWillAppear();
  fitTabs();
}

void PopoverPatchBrowserController::savePart() {
  // The part is a patch of the first tab's kind; the other tabs list the larger objects it is
  // read out of, where a lone part would be a file of no use.
  ZevudedovOutlineController* own = browser_->patchController();
  if (!own) return;
  browser_->selectTab(0);
  own->quickSave();
}

void PopoverPatchBrowserController::zevudedovSelected(QObject* sender) {
  auto* browser = dynamic_cast<ZevudedovBrowser*>(sender);
  if (!browser) return;
  auto patch = std::dynamic_pointer_cast<AnySysexPatch>(browser->selectedZevudedov());
  const auto& handler = NuPopoverPatchBrowserController::zevudedovSelectedHandler;
  if (!patch || !handler) return;
  try {
    handler(patch);
  } catch (const std::exception& e) {
    // The part stays as it was; the user learns why in the one line.
    print(std::string("Error loading patch into part: ") + e.what());
  }
}

void PopoverPatchBrowserController::zevudedovSave(QObject* sender) {
  const auto& handler = NuPopoverPatchBrowserController::zevudedovSaveHandler;
  if (!handler) return;
  std::shared_ptr<AnySysexPatch> patch;
  try {
    patch = handler();
  } catch (const std::exception& e) {
    print(std::string("Error saving part: ") + e.what());
    return;
  }
  auto* saver = dynamic_cast<ZevudedovSaver*>(sender);
  if (patch && saver) saver->save(*patch);
}

}  // namespace zv
