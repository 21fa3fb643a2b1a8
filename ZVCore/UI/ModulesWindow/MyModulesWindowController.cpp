/*
 * Assembles the modules window: a splitter with the module list beside a detail pane, a notice
 * strip, and a modal sheet for sync progress. A selection arrives as an action carrying a uuid,
 * which the split keeps and uses to choose between the overview and the placeholder. The window
 * controller subscribes to the module manager's outputs, has them delivered on the main executor,
 * and turns them into the sheet and the notice. The window's geometry is read back during
 * construction and written when the window hides or is destroyed while visible.
 */
#include "ZVCore/UI/ModulesWindow/MyModulesWindowController.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QSplitter>
#include <QVBoxLayout>

#include "ZVCore/Kernel/Executor.h"
#include "ZVCore/Modules/ZVOptions.h"
#include "ZVCore/UI/ModulesWindow/ModuleListController.h"
#include "ZVCore/UI/ModulesWindow/ModuleOverviewController.h"
#include "ZVCore/UI/NoticeBar.h"
#include "ZVCore/UI/ViewExtensions.h"
#include "ZVCore/UI/WindowPlacement.h"

namespace zv {

// ---- ICloudSyncSheetController ----

ICloudSyncSheetController::ICloudSyncSheetController(QWidget* parent)
    : QDialog(parent), progressBar_(new QProgressBar), quitButton_(new QPushButton("Quit")) {
  setWindowModality(Qt::WindowModal);
  auto* stack = new QVBoxLayout(this);
  stack->setContentsMargins(20, 20, 20, 20);
  stack->setSpacing(12);
  stack->setSizeConstraint(QLayout::SetFixedSize);
  auto* title = new QLabel("Syncing from your synced folder");
  QFont bold = title->font();
  bold.setBold(true);
  title->setFont(bold);
  auto* message =
      new QLabel("Zorvane is downloading your synth list from your synced folder. Your editors will appear when it finishes.");
  message->setWordWrap(true);
  QFont small = message->font();
  small.setPixelSize(11);
  message->setFont(small);
  message->setFixedWidth(320);
  progressBar_->setTextVisible(false);
  progressBar_->setFixedWidth(320);
  // Starts as a moving bar, so the sheet is right before any fraction is known.
  setFraction(std::nullopt);
  auto* buttons = new QWidget;
  buttons->setFixedWidth(320);
  auto* row = new QHBoxLayout(buttons);
  row->setContentsMargins(0, 0, 0, 0);
  row->addStretch(1);
  row->addWidget(quitButton_);
  stack->addWidget(title);
  stack->addWidget(message);
  stack->addWidget(progressBar_);
  stack->addSpacing(4);
  stack->addWidget(buttons);
  setFixedWidth(360);
  QObject::connect(quitButton_, &QPushButton::clicked, this, [this] {
    // The callback is copied before close(), because the window controller gives the sheet
    // WA_DeleteOnClose and nothing after the close should depend on the sheet's members.
    const auto quitNow = quit;
    close();
    if (quitNow) quitNow();
  });
}

// The range goes back to 0–100 before the progress is set, since an earlier call without a
// fraction leaves it at 0–0.
void ICloudSyncSheetController::setFraction(std::optional<double> fraction) {
  fraction_ = fraction;
  if (fraction) {
    progressBar_->setRange(0, 100);
    setProgress(progressBar_, *fraction);
  } else {
    // A bar of no range moves on its own.
    progressBar_->setRange(0, 0);
  }
}

// Reads the bar's range, not fraction_: 0–0 is the moving state, 0–100 the measured one.
bool ICloudSyncSheetController::isIndeterminate() const { return progressBar_->maximum() == 0 && progressBar_->minimum() == 0; }

// ---- NoSelectionController ----

QWidget* NoSelectionController::loadView() {
  auto* view = new QWidget;
  auto* layout = new QVBoxLayout(view);
  auto* label = new QLabel("Select an editor, or add one.");
  label->setAlignment(Qt::AlignCenter);
  QPalette p = label->palette();
  p.setColor(QPalette::WindowText, p.color(QPalette::PlaceholderText));
  label->setPalette(p);
  layout->addWidget(label);
  return view;
}

// ---- MyModulesSplitController ----

MyModulesSplitController::MyModulesSplitController(const ModulesWindowServices& services) : services_(services) {}

MyModulesSplitController::~MyModulesSplitController() = default;

// The order of the two items matters: the list takes index 0 and the detail pane index 1, the
// index that setDetailController replaces. detail_ has to name the overview before the first
// selection is applied, as the swap compares against it.
void MyModulesSplitController::viewDidLoad() {
  list_ = new ModuleListController(services_);
  overview_ = new ModuleOverviewController(services_);
  addSplitViewItem(list_);
  addSplitViewItem(overview_);
  detail_ = overview_;
  splitView()->setChildrenCollapsible(false);
  list_->view()->setMinimumWidth(180);
  // Stretch 0 for the list and 1 for the detail pane: extra width goes to the detail side when the
  // window grows.
  splitView()->setStretchFactor(0, 0);
  splitView()->setStretchFactor(1, 1);
  // The window opens on the placeholder until the list sends a selection.
  ActionString none{std::string()};
  setModuleUUID(&none);
}

// Made on first request and parented here, so it is deleted with the split. Later calls return the
// same object, which lets setModuleUUID recognise it by comparing pointers.
ViewController* MyModulesSplitController::noSelectionController() {
  if (!noSelection_) {
    noSelection_ = new NoSelectionController;
    noSelection_->setParent(this);
  }
  return noSelection_;
}

void MyModulesSplitController::setDetailController(ViewController* controller) {
  if (!controller) return;
  QSplitter* split = splitView();
  if (split->count() < 2 || controller == detail_) return;
  // The sizes are read before the swap and put back after the new view is shown, so the divider
  // stays where the user left it.
  const QList<int> sizes = split->sizes();
  QWidget* replaced = split->replaceWidget(1, controller->view());
  // The splitter lets go of the view it replaces; its controller keeps it, out of sight.
  if (replaced) {
    replaced->hide();
    replaced->setParent(nullptr);
  }
  controller->view()->show();
  split->setSizes(sizes);
  detail_ = controller;
  ++detailReplacements_;
}

// A null sender or one of another type fails the cast and leaves the current uuid untouched. An
// empty uuid is a valid value and means that no module is selected.
void MyModulesSplitController::setModuleUUID(QObject* sender) {
  const auto* value = dynamic_cast<const ActionString*>(sender);
  if (!value) return;
  uuid_ = value->value;
  if (!uuid_.empty()) {
    // The overview returns to the pane before it gets the uuid. Going from one module to another
    // replaces no view; the overview just receives the new uuid.
    if (detail_ != overview_) setDetailController(overview_);
    if (overview_) overview_->setUUID(uuid_);
  } else {
    ViewController* placeholder = noSelectionController();
    if (detail_ == placeholder) return;
    setDetailController(placeholder);
  }
}

// The name must match the one respondsToAction accepts in the header; change both together.
void MyModulesSplitController::performAction(const std::string& action, QObject* sender) {
  if (action == "setModuleUUID:") setModuleUUID(sender);
}

// ---- MyModulesWindowController ----

MyModulesWindowController::MyModulesWindowController(const ModulesWindowServices& services)
    : services_(services), window_(new QMainWindow), split_(new MyModulesSplitController(services)) {
  split_->setParent(this);
  window_->setObjectName(WindowIdentifier);
  window_->setWindowTitle("My Modules");
  NoticeBar* bar = nullptr;
  window_->setCentralWidget(NoticeBar::wrap(split_->view(), bar));
  noticeBar_ = bar;
  window_->resize(860, 560);
  // 220 and 640 add up to the 860 width set just above.
  split_->splitView()->setSizes({220, 640});
  restoreFrame();
  window_->installEventFilter(this);
  ActionDispatch::setWindowController(window_, this);
  // Posting lets the click handler that asked for the quit finish before the event loop is told to
  // end. The lambda holds the executor's address and not this controller, so a copy of it doesn't
  // depend on the controller's lifetime.
  quit = [main = &services.main] {
    main->post([] { QCoreApplication::quit(); });
  };
  QPointer<MyModulesWindowController> self(this);
  // The output is narrowed to its sync state and repeats are dropped before the hop to the main
  // executor, so other changes in the manager's state don't disturb the sheet. The guarded pointer
  // covers a delivery that comes after the controller is gone.
  services_.moduleManager.output()
      .map([](const SynthModuleManager::Output& output) { return output.state.iCloudSync; })
      .distinctUntilChanged()
      .observeOn(services_.main)
      .subscribe([self](const SynthModuleManager::ICloudSync& sync) {
        if (self) self->updateSyncSheet(sync);
      })
      .disposed(disposeBag_);
  services_.moduleManager.listSaveFailure()
      .observeOn(services_.main)
      .subscribe([self](const std::optional<std::string>& cause) {
        if (self) self->showListSaveFailure(cause);
      })
      .disposed(disposeBag_);
}

void MyModulesWindowController::showListSaveFailure(const std::optional<std::string>& cause) {
  if (!noticeBar_) return;
  // No cause means that nothing is failing any more, so the notice under this topic is removed.
  if (!cause) {
    noticeBar_->clear(listNoticeTopic);
    return;
  }
  const auto file = services_.moduleManager.listFileURL().value_or(std::filesystem::path());
  noticeBar_->say(listNoticeTopic, *cause,
                  "The module list cannot be saved (" + *cause + "): " + file.string() +
                      ". The change is kept and saved as soon as the file can be written; quitting before then loses it.");
}

MyModulesWindowController::~MyModulesWindowController() {
  // Subscriptions end first, so that no output reaches a half-destroyed controller. The event
  // filter goes next, because deleting a visible window hides it and would call back into
  // eventFilter; the frame is therefore saved explicitly here. The window is deleted before the
  // QObject base deletes split_, its child.
  disposeBag_.dispose();
  if (window_) {
    window_->removeEventFilter(this);
    if (window_->isVisible()) saveFrame();
  }
  delete window_;
}

namespace {

// Each call opens the INI file anew; the temporary QSettings writes its pending changes when it is
// destroyed.
QSettings modulesWindowSettings() { return QSettings(QString::fromStdString(ZVOptions::settingsFile().string()), QSettings::IniFormat); }

}  // namespace

QString MyModulesWindowController::frameKey() { return QStringLiteral("windowFrames/") + QString::fromLatin1(WindowIdentifier); }

void MyModulesWindowController::restoreFrame() {
  if (restoreFrameWithinScreen(window_, modulesWindowSettings().value(frameKey()).toByteArray())) return;
  // The first time, in the middle of the screen, room left for the title bar it will get.
  QScreen* screen = window_->screen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  const QMargins frame = frameMarginsOf(window_, nullptr);
  // The size is limited to what fits inside the frame margins. For example, with an area of 1280
  // by 540 and a frame of only 30 at the top, 860 by 560 becomes 860 by 510.
  placeWithinFrame(window_, frameCentredOver(area, window_->size().boundedTo(area.size().shrunkBy(frame)), frame, area), frame);
  keepFrameWithin(window_, area);
}

void MyModulesWindowController::saveFrame() const {
  if (window_) modulesWindowSettings().setValue(frameKey(), window_->saveGeometry());
}

// Only the window's own Hide is acted on, and the event is passed on unconsumed.
bool MyModulesWindowController::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window_ && event->type() == QEvent::Hide) saveFrame();
  return QObject::eventFilter(watched, event);
}

void MyModulesWindowController::showWindow() { showWindowInFront(window_); }

void MyModulesWindowController::updateSyncSheet(const SynthModuleManager::ICloudSync& sync) {
  if (!window_) return;
  if (std::holds_alternative<SynthModuleManager::ICloudSync::Idle>(sync.value)) {
    if (!syncController_) return;
    QPointer<ICloudSyncSheetController> sheet = syncController_;
    // The member is cleared before closing, so anything that runs during the close already finds
    // no current sheet.
    syncController_ = nullptr;
    if (sheet) sheet->close();
    return;
  }
  // std::get throws for a state that is neither Idle nor Downloading, so a further state needs its
  // own branch above.
  const auto& downloading = std::get<SynthModuleManager::ICloudSync::Downloading>(sync.value);
  if (!syncController_) {
    auto* sheet = new ICloudSyncSheetController(window_);
    // Deletion on close also empties syncController_, a QPointer; a later Downloading update then
    // makes a new sheet.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<MyModulesWindowController> self(this);
    // Looks up the controller's quit at the click, so a callback replaced after the sheet opened
    // is still the one used.
    sheet->quit = [self] {
      if (self && self->quit) self->quit();
    };
    syncController_ = sheet;
    // open() returns at once, unlike exec(), so the fraction below is set on a sheet already
    // showing.
    sheet->open();
  }
  syncController_->setFraction(downloading.fraction);
}

}  // namespace zv
