#include "ZVCore/UI/Librarian/PopoverPatchBrowserController.h"

#include <QApplication>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <exception>
#include <vector>

#include "ZVAPI/Vocabulary/AnyZevudedov.h"
#include "ZVAPI/Vocabulary/Console.h"
#include "ZVCore/Modules/SynthModule.h"

namespace zv {

namespace {

/// The popover's view: keys go on to the page that opened it.
class PopoverView : public QWidget {
 public:
  explicit PopoverView(std::function<QWidget*()> presenter) : presenter_(std::move(presenter)) {}

 protected:
  void keyPressEvent(QKeyEvent* event) override { forward(event); }
  void keyReleaseEvent(QKeyEvent* event) override { forward(event); }

 private:
  void forward(QKeyEvent* event) {
    QWidget* target = presenter_ ? presenter_() : nullptr;
    if (!target) return event->ignore();
    QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->text(), event->isAutoRepeat(), event->count());
    QApplication::sendEvent(target, &copy);
    event->accept();
  }

  std::function<QWidget*()> presenter_;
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
  if (module_) browser_->set(module_, path);
}

QWidget* PopoverPatchBrowserController::loadView() {
  auto* view = new PopoverView([self = QPointer<PopoverPatchBrowserController>(this)]() -> QWidget* {
    return self ? self->presentingView_.data() : nullptr;
  });
  auto* fill = new QVBoxLayout(view);
  fill->setContentsMargins(0, 0, 0, 0);
  fill->addWidget(browser_->view());
  return view;
}

void PopoverPatchBrowserController::viewDidLoad() {
  view()->setFixedSize(preferredWidth, preferredHeight);
  if (module_ && synthPath_) browser_->set(module_, *synthPath_);
  browser_->viewWillAppear();
}

void PopoverPatchBrowserController::zevudedovSelected(QObject* sender) {
  auto* browser = dynamic_cast<ZevudedovBrowser*>(sender);
  if (!browser) return;
  auto patch = std::dynamic_pointer_cast<AnySysexPatch>(browser->selectedZevudedov());
  if (!patch || !selectedHandler_) return;
  try {
    selectedHandler_(std::move(patch));
  } catch (const std::exception& e) {
    // The part stays as it was; the user learns why in the one line.
    print(std::string("Error loading patch into part: ") + e.what());
  }
}

void PopoverPatchBrowserController::zevudedovSave(QObject* sender) {
  if (!saveHandler_) return;
  std::shared_ptr<AnySysexPatch> patch;
  try {
    patch = saveHandler_();
  } catch (const std::exception& e) {
    print(std::string("Error saving part: ") + e.what());
    return;
  }
  auto* saver = dynamic_cast<ZevudedovSaver*>(sender);
  if (patch && saver) saver->save(*patch);
}

}  // namespace zv
