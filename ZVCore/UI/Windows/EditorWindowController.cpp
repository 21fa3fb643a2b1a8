#include "ZVCore/UI/Windows/EditorWindowController.h"

#include <QAbstractNativeEventFilter>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QShowEvent>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <exception>
#include <system_error>

#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Midi/RxMidi.h"
#include "ZVAPI/Trusses/BackupTruss.h"
#include "ZVAPI/Trusses/FullRefTruss.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVAPI/Trusses/SysexTruss.h"
#include "ZVAPI/Vocabulary/Console.h"
#include "ZVAPI/Vocabulary/Overloaded.h"
#include "ZVCore/Editor/CompositeStateManager.h"
#include "ZVCore/Editor/RandomPatch.h"
#include "ZVCore/Editor/SynthEditor.h"
#include "ZVCore/Editor/TrussExtensions.h"
#include "ZVCore/Editor/UndoManager.h"
#include "ZVCore/Editor/Zevudedov.h"
#include "ZVCore/Kernel/Qt/AtomicFile.h"
#include "ZVCore/Library/URLTree.h"
#include "ZVCore/Modules/ModuleSaveInfo.h"
#include "ZVCore/Modules/ModuleWindowResponder.h"
#include "ZVCore/Modules/SynthModule.h"
#include "ZVCore/Modules/ZVOptions.h"
#include "ZVCore/UI/LabeledViews.h"
#include "ZVCore/UI/Librarian/InfoItemProvider.h"
#include "ZVCore/UI/Library/PatchBrowserController.h"
#include "ZVCore/UI/ModulesWindow/ModuleMenuAdapter.h"
#include "ZVCore/UI/NoticeBar.h"
#include "ZVCore/UI/RxColorManager.h"
#include "ZVCore/UI/ViewController.h"
#include "ZVCore/UI/WindowManagerFocus.h"
#include "ZVCore/UI/WindowPlacement.h"
#include "ZVCore/UI/Windows/DraggedZevudedov.h"
#include "ZVCore/UI/Windows/EditorShellController.h"
#include "ZVCore/UI/Windows/PlayPanel.h"
#include "ZVCore/UI/Windows/WindowFit.h"
#include "ZVCore/UI/ZVLabel.h"

namespace zv {

namespace {

/// No window opens smaller: the library wants this much beside any page.
const QSize minimumFirstSize(640, 200);

QSettings settings() { return QSettings(QString::fromStdString(ZVOptions::settingsFile().string()), QSettings::IniFormat); }

// A preview goes as a transient pane does: at a press anywhere outside it (its window's title
// bar too), at Escape, when its window moves, hides or loses the keys, and with its window. It
// never takes the keys itself: they stay with its window, whose items (Close Window, Quit) act
// as they do without it. It takes neither the press that ends it nor any key but that Escape: a
// double click on another file of the library opens that file's preview.
class PreviewDismissal : public QObject, public QAbstractNativeEventFilter {
 public:
  PreviewDismissal(QWidget* preview, QWidget* window) : QObject(preview), preview_(preview), window_(window) {
    qApp->installEventFilter(this);
    qApp->installNativeEventFilter(this);
  }
  ~PreviewDismissal() override {
    if (qApp) qApp->removeNativeEventFilter(this);
  }

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
    // The window manager hands the window the keys at a press on its frame, its title bar.
    if (preview_ && preview_->isVisible() && window_ && isWindowManagerFocus(eventType, message, *window_)) preview_->hide();
    return false;
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!preview_ || !preview_->isVisible()) return false;
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick: {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && !partOf(widget->window())) preview_->hide();
        return false;
      }
      case QEvent::ShortcutOverride:
      case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier || !watched->isWidgetType()) return false;
        QWidget* top = static_cast<QWidget*>(watched)->window();
        if (top != preview_ && top != window_) return false;
        // Before any shortcut of the window's (the Escape that cancels a fetch): the preview
        // lies over the window, and goes first.
        key->accept();
        if (event->type() == QEvent::KeyPress) preview_->hide();
        return true;
      }
      case QEvent::Move:
      case QEvent::Resize:
        // Left where it was, it would lie over whatever the window uncovers.
        if (watched == window_) preview_->hide();
        return false;
      case QEvent::WindowActivate:
        // Where the window system gives a window shown the keys whether it takes them or not.
        if (watched == preview_ && window_) window_->activateWindow();
        return false;
      case QEvent::WindowDeactivate:
        if (watched != window_ && watched != preview_) return false;
        if (QWidget* active = QApplication::activeWindow(); active != window_ && !partOf(active)) preview_->hide();
        return false;
      case QEvent::Hide:
      case QEvent::Close:
        if (watched == window_) preview_->hide();
        return false;
      default: return false;
    }
  }

 private:
  /// The preview itself, and a menu or a question opened from it.
  bool partOf(const QWidget* top) const {
    return top && (top == preview_ || top->windowType() == Qt::Popup || (top != window_ && top->isModal()));
  }

  QPointer<QWidget> preview_;
  QPointer<QWidget> window_;
};

QString frameKey(const std::string& id) { return "windowFrames/" + QString::fromStdString(id); }

// The toggles' images, drawn so that they need no image files and no symbol font.
QIcon drawnIcon(const std::function<void(QPainter&)>& draw) {
  QPixmap pixmap(40, 24);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(90, 90, 90), 1.5));
  draw(p);
  p.end();
  return QIcon(pixmap);
}

QIcon browserIcon() {
  return drawnIcon([](QPainter& p) {
    p.drawRoundedRect(QRectF(10.5, 4.5, 19, 15), 2, 2);
    p.fillRect(QRectF(11, 5, 6, 14), QColor(90, 90, 90));
  });
}

QIcon keysIcon() {
  return drawnIcon([](QPainter& p) {
    p.drawRect(QRectF(8.5, 5.5, 23, 13));
    for (int k = 1; k < 4; ++k) p.drawLine(QPointF(8.5 + k * 5.75, 5.5), QPointF(8.5 + k * 5.75, 18.5));
    for (int k : {1, 2}) p.fillRect(QRectF(8.5 + k * 5.75 - 1.75, 5.5, 3.5, 7.5), QColor(90, 90, 90));
  });
}

QIcon midiIcon() {
  return drawnIcon([](QPainter& p) {
    p.drawEllipse(QPointF(20, 12), 8.5, 8.5);
    p.setBrush(QColor(90, 90, 90));
    const QPointF pins[] = {{15, 12}, {25, 12}, {16.5, 8.5}, {23.5, 8.5}, {20, 7}};
    for (const auto& pin : pins) p.drawEllipse(pin, 1, 1);
  });
}

// Never replaces a file that appeared at the target after the user was asked: a hard link
// fails when the target exists, and so does the copy used across file systems, which leaves
// nothing behind when it cannot be finished.
bool moveFile(const std::filesystem::path& from, const std::filesystem::path& to, std::string& cause) {
  std::error_code ec;
  std::filesystem::create_hard_link(from, to, ec);
  if (ec && ec != std::errc::cross_device_link && ec != std::errc::operation_not_permitted && ec != std::errc::operation_not_supported) {
    cause = ec.message();
    return false;
  }
  if (ec) {
    if (auto failure = copyToNewName(from, to)) {
      cause = *failure;
      return false;
    }
  }
  std::filesystem::remove(from, ec);
  if (ec) cause = ec.message();
  return !ec;
}

constexpr const char* stateNoticeTopic = "state";
constexpr const char* fileNoticeTopic = "file";
constexpr const char* writesNoticeTopic = "writes";

}  // namespace

std::vector<ToolbarItemTemplate> editorToolbarTemplate() {
  using K = ToolbarItemTemplate::Kind;
  return {
      {.identifier = "title", .kind = K::title, .action = "showModuleMenu:"},
      {.identifier = "name", .kind = K::name, .toolTip = "Name"},
      {.identifier = "toggles",
       .kind = K::toggles,
       .action = "overToggle:",
       .segments = {{browserIcon(), "Show/Hide Library"}, {keysIcon(), "Show/Hide Keyboard"}, {midiIcon(), "MIDI Control"}}},
      {.identifier = "fetch", .label = "Fetch", .toolTip = "Fetch from the instrument", .action = "fetch:"},
      {.identifier = "send", .label = "Send", .toolTip = "Send to the instrument", .action = "send:"},
      {.identifier = "init", .label = "Init", .toolTip = "Initialize", .action = "initialize:"},
      {.identifier = "random", .label = "Random", .toolTip = "Randomize", .action = "randomize:"},
      {.identifier = "save", .label = "Save to Synth", .toolTip = "Save into the instrument's memory", .action = "synthSaveClick:"},
  };
}

std::string windowIdentifier(const std::string& uuid, const IndexPath& indexPath) {
  const int section = indexPath.size() > 0 ? indexPath[0] : 0;
  const int item = indexPath.size() > 1 ? indexPath[1] : 0;
  return uuid + "___" + std::to_string(section) + "___" + std::to_string(item);
}

// ---- DialogFilePrompt ----

void DialogFilePrompt::promptSave(QWidget* window, const SaveRequest& request,
                                  std::function<void(std::optional<std::filesystem::path>)> done) {
  auto* dialog = new QFileDialog(window);
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  dialog->setWindowModality(Qt::WindowModal);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setDirectory(QString::fromStdString(request.folder.string()));
  dialog->setNameFilter(QString("*.%1").arg(QString::fromStdString(request.fileType)));
  dialog->setDefaultSuffix(QString::fromStdString(request.fileType));
  dialog->selectFile(QString::fromStdString(request.proposedName));
  QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, done](int result) {
    const auto files = dialog->selectedFiles();
    if (result == QDialog::Accepted && !files.isEmpty()) done(std::filesystem::path(files.front().toStdString()));
    else done(std::nullopt);
  });
  dialog->open();
}

// ---- EditorWindow ----

EditorWindow::EditorWindow(EditorWindowController& controller) : controller_(&controller) {}

void EditorWindow::dragEnterEvent(QDragEnterEvent* event) {
  dragVerdict_ = controller_ && event->mimeData() ? controller_->dragOperation(*event->mimeData()) : Qt::IgnoreAction;
  if (dragVerdict_ == Qt::IgnoreAction) {
    event->ignore();
    return;
  }
  event->setDropAction(dragVerdict_);
  event->accept();
}

void EditorWindow::dragMoveEvent(QDragMoveEvent* event) {
  // The file was judged when the drag entered; it is not read again while the pointer moves.
  if (dragVerdict_ == Qt::IgnoreAction) {
    event->ignore();
    return;
  }
  event->setDropAction(dragVerdict_);
  event->accept();
}

void EditorWindow::dragLeaveEvent(QDragLeaveEvent* event) {
  dragVerdict_ = Qt::IgnoreAction;
  QMainWindow::dragLeaveEvent(event);
}

void EditorWindow::dropEvent(QDropEvent* event) {
  const bool taken = dragVerdict_ != Qt::IgnoreAction && controller_ && event->mimeData() &&
                     controller_->performDragOperation(*event->mimeData());
  dragVerdict_ = Qt::IgnoreAction;
  if (taken) {
    event->setDropAction(Qt::CopyAction);
    event->accept();
  } else {
    event->ignore();
  }
}

void EditorWindow::hideEvent(QHideEvent* event) {
  if (controller_) controller_->saveFrame();
  QMainWindow::hideEvent(event);
}

void EditorWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (controller_ && !event->spontaneous()) controller_->fitToContent();
}

void EditorWindow::closeEvent(QCloseEvent* event) {
  if (controller_) controller_->windowWillClose();
  QMainWindow::closeEvent(event);
}

bool EditorWindow::nativeEvent(const QByteArray& eventType, void* message, qintptr* result) {
  // The toolkit drops the window manager's close while a sheet holds the window. A sheet that
  // only says what a job waits for holds nothing that has begun: the close ends that job, as
  // the close of any other window ends its jobs.
  EditorShellController* shell = controller_ ? controller_->shellController() : nullptr;
  if (shell && shell->givesWayToClose() && isWindowManagerClose(eventType, message, *this)) {
    close();
    return true;
  }
  return QMainWindow::nativeEvent(eventType, message, result);
}

// ---- EditorWindowController ----

EditorWindowController::EditorWindowController(Options options) : options_(std::move(options)) {
  window_ = new EditorWindow(*this);
  window_->resize(1000, 640);
  ActionDispatch::setWindowController(window_, this);
  shell_ = new EditorShellController(options_.main, options_.browser);
  // The library's segment follows the library, however it was shut or opened.
  shell_->setBrowserShownChanged([self = QPointer<EditorWindowController>(this)] {
    if (self) self->validateToolbar();
  });
  NoticeBar* bar = nullptr;
  window_->setCentralWidget(NoticeBar::wrap(shell_->view(), bar));
  noticeBar_ = bar;
  if (options_.midiMapController) {
    shell_->setMidiMapControllerMaker([maker = options_.midiMapController, shell = QPointer<EditorShellController>(shell_)]() -> ViewController* {
      if (!shell || !shell->synthPath()) return nullptr;
      return maker(*shell->synthPath());
    });
  }
  if (options_.storageEvents) {
    options_.storageEvents->observeOn(options_.main)
        .subscribe([self = QPointer<EditorWindowController>(this)](const PatchManager::Event& event) {
          if (self && event.as<PatchManager::Event::StorageMethodChanged>()) self->updateURL();
        })
        .disposed(disposeBag_);
    shell_->followStorageEvents(*options_.storageEvents);
  }
  buildToolbar("");
  updateURL();
}

EditorWindowController::~EditorWindowController() {
  if (window_ && window_->isVisible()) saveFrame();
  disposeBag_.dispose();
  items_.clear();
  if (shell_) delete shell_.data();
  if (window_) delete window_.data();
}

EditorShellController* EditorWindowController::shellController() const { return shell_; }
ViewController* EditorWindowController::presentedPreviewer() const { return previewer_; }
QLineEdit* EditorWindowController::nameTextField() const { return nameTextField_; }
QPushButton* EditorWindowController::titleButton() const { return titleButton_; }
QToolBar* EditorWindowController::toolbar() const { return toolbar_; }
QMessageBox* EditorWindowController::presentedAlert() const { return alert_; }

std::string EditorWindowController::windowIdentifier() const {
  if (!module_ || !indexPath_) return "";
  return zv::windowIdentifier(module_->uuid(), *indexPath_);
}

void EditorWindowController::set(std::shared_ptr<SynthModule> module, SynthPath path, IndexPath indexPath) {
  module_ = std::move(module);
  path_ = std::move(path);
  indexPath_ = std::move(indexPath);
  filteredToolbarIds_ = options_.filteredToolbarIds ? options_.filteredToolbarIds(*indexPath_) : std::vector<std::string>{};
  // The toolbar was made before the window knew its module: drop what the module hides.
  const auto shown = toolbarItemIdentifiers();
  if (std::any_of(shown.begin(), shown.end(), [this](const std::string& id) {
        return std::find(filteredToolbarIds_.begin(), filteredToolbarIds_.end(), id) != filteredToolbarIds_.end();
      })) {
    buildToolbar(toolbar_ ? toolbar_->objectName().toStdString() : std::string());
  }
  updateURL();
  updateWindowTitle();
  if (auto* editor = synthEditor()) {
    // The editor may call back from wherever it finished loading; the field is touched on the
    // main executor only.
    editor->load([self = QPointer<EditorWindowController>(this), &main = options_.main] {
      main.post([self] {
        if (!self) return;
        self->subscribeToNameChanges();
        self->refreshToolbar();
      });
    });
  }
  if (auto* editor = synthEditor()) {
    editor->stateSaveFailure()
        .observeOn(options_.main)
        .subscribe([self = QPointer<EditorWindowController>(this)](const std::optional<std::string>& cause) {
          if (self) self->showStateSaveFailure(cause);
        })
        .disposed(disposeBag_);
  }
  if (auto* editor = synthEditor()) {
    // Told on the main executor, where the saves begin and end.
    editor->banksBeingWritten()
        .subscribe([self = QPointer<EditorWindowController>(this)](const std::vector<SynthPath>&) {
          if (self) self->writesChanged(self->dataBeingWritten());
        })
        .disposed(disposeBag_);
  }
  const std::string id = windowIdentifier();
  window_->setObjectName(QString::fromStdString(id));
  shell_->set(module_, path_);
  if (options_.editorContent) {
    if (ViewController* content = options_.editorContent(*path_, *indexPath_)) {
      if (auto* play = dynamic_cast<PlayAdornedController*>(content)) play->set(module_, path_);
      shell_->addEditorController(content);
      // The container hands the colours on to the content and to everything added below it.
      colorManager_ = std::make_shared<RxColorManager>(module_->truss());
      if (auto* colored = dynamic_cast<RxColorController*>(shell_->editorController())) colored->set(colorManager_);
    }
  }
  if (!colorManager_) colorManager_ = std::make_shared<RxColorManager>(module_->truss());
  // The toggles were made before the content: they offer what it has.
  if (auto* item = toolbarItem("toggles"))
    if (const auto* from = templateItem("toggles")) toolbarItemMade(*item, *from);
  shell_->setAutosaveName(id + "___splits2");
  refreshToolbar();
  validateToolbar();
  setupDragDrop();
  restoreFrame();
}

SynthEditor* EditorWindowController::synthEditor() const { return module_ ? module_->synthEditor().get() : nullptr; }

std::shared_ptr<const SysexTruss> EditorWindowController::truss() const {
  auto* editor = synthEditor();
  return editor && path_ ? editor->truss(*path_) : nullptr;
}

std::shared_ptr<CompositeStateManager> EditorWindowController::compositeStateManager() const {
  auto* editor = synthEditor();
  return editor && path_ ? editor->stateManager<CompositeStateManager>(*path_) : nullptr;
}

std::shared_ptr<UndoManager> EditorWindowController::undoManager() const {
  auto* editor = synthEditor();
  return editor && path_ ? editor->undoManager(*path_) : nullptr;
}

ViewController* EditorWindowController::containedController() const {
  ViewController* container = shell_ ? shell_->editorController() : nullptr;
  if (!container || container->childControllers().empty()) return nullptr;
  return container->childControllers().front();
}

bool EditorWindowController::playToggle() const {
  auto* play = shell_ ? shell_->playContainer() : nullptr;
  return play && play->isVisible(AdornedViewController::Section::bottom);
}

void EditorWindowController::setPlayToggle(bool on) {
  if (auto* play = shell_ ? shell_->playContainer() : nullptr) play->setVisible(on, AdornedViewController::Section::bottom);
}

void EditorWindowController::updateURL() {
  if (!module_ || !path_) return;
  url_ = module_->fileURL(*path_);
  if (!url_) return;
  std::error_code ec;
  std::filesystem::create_directories(*url_, ec);
}

void EditorWindowController::updateWindowTitle() {
  if (!module_ || !indexPath_) return;
  const std::string section = module_->truss().title(*indexPath_);
  std::optional<std::string> name = options_.moduleName ? options_.moduleName(module_->uuid()) : std::nullopt;
  const std::string title = section + " \u2014 " + name.value_or("???");
  window_->setWindowTitle(QString::fromStdString(title));
  if (titleButton_) {
    titleButton_->setText(QString::fromStdString(title));
    titleButton_->adjustSize();
  }
}

void EditorWindowController::didBecomeKey() {
  shell_->showMidiProgress();
  validateToolbar();
}

void EditorWindowController::restoreFrame() {
  if (restoreFrameWithinScreen(window_, settings().value(frameKey(windowIdentifier())).toByteArray())) return;
  // Nothing is known of the frame the window manager will draw: room is left for a title bar.
  const QMargins frame = frameMarginsOf(window_, nullptr);
  QScreen* screen = window_->screen();
  fitsOnShow_ = true;
  if (const auto size = initialContentSize()) {
    window_->resize(*size);
  } else {
    // Voice pages carry dozens of knobs: open as large as a laptop screen allows, never larger
    // than the screen, so a first-time window doesn't cramp its page.
    QSize first(1280, 800);
    if (screen) first = first.boundedTo(screen->availableGeometry().size() * 0.9);
    window_->resize(first.expandedTo(minimumFirstSize));
  }
  if (screen) {
    const QRect area = screen->availableGeometry();
    const QSize size = window_->size().boundedTo(area.size().shrunkBy(frame));
    placeWithinFrame(window_, frameCentredOver(area, size, frame, area), frame);
    keepFrameWithin(window_, area);
  }
  firstSize_ = window_->size();
}

void EditorWindowController::fitToContent() {
  if (!fitsOnShow_ || !window_ || !shell_) return;
  fitsOnShow_ = false;
  // A window given a size of its own before it showed keeps it.
  if (window_->size() != firstSize_) return;
  ViewController* content = shell_->editorController();
  if (!content || !content->isViewLoaded()) return;
  QScreen* screen = window_->screen();
  if (!screen) return;
  // The application's menu bar joins the window as it shows, to be shown a moment later: it
  // takes its room first.
  if (QWidget* bar = window_->menuWidget(); bar && !bar->isVisible() && !bar->testAttribute(Qt::WA_WState_ExplicitShowHide)) bar->show();
  if (window_->layout()) window_->layout()->activate();
  // The window's frame lies outside its size: the whole of it stays on the screen, the title bar
  // a window manager draws only once the window maps included.
  const QMargins frame = frameMarginsOf(window_, nullptr);
  const QRect area = screen->availableGeometry();
  const QSize fitted = fittedWindowSize(*window_, content->view(), toolbar_, minimumFirstSize, area.size().shrunkBy(frame));
  if (fitted != window_->size()) {
    const QRect framed = clearOf_.empty() ? frameCentredOver(area, fitted, frame, area) : frameClearOf(clearOf_, fitted, frame, area);
    placeWithinFrame(window_, framed, frame);
  }
  keepFrameWithin(window_, area);
}

void EditorWindowController::placeClearOf(std::vector<QRect> shown) {
  // Only a window still to be fitted has no frame the musician gave it.
  if (!fitsOnShow_ || !window_ || shown.empty()) return;
  QScreen* screen = window_->screen();
  if (!screen) return;
  clearOf_ = std::move(shown);
  const QMargins frame = frameMarginsOf(window_, nullptr);
  const QRect area = screen->availableGeometry();
  placeWithinFrame(window_, frameClearOf(clearOf_, window_->size(), frame, area), frame);
  keepFrameWithin(window_, area);
  firstSize_ = window_->size();
}

void EditorWindowController::saveFrame() const {
  const std::string id = windowIdentifier();
  if (id.empty() || !window_) return;
  settings().setValue(frameKey(id), window_->saveGeometry());
}

// ---- Toolbar ----

namespace {

template <class Fn>
bool sendsWholeOf(const Fn& fn) {
  if (const auto* p = std::get_if<typename Fn::PatchCase>(&fn.kind)) return static_cast<bool>(p->patch.fn);
  if (const auto* m = std::get_if<typename Fn::MultiPatchCase>(&fn.kind)) return static_cast<bool>(m->patch.fn);
  return true;
}

/// Whether the data of a path with this output goes out whole at all (on a push, as Send does):
/// a patch output without a whole function sends its values one at a time only.
bool sendsWhole(const MidiTransform& transform) {
  return std::visit([](const auto& c) { return sendsWholeOf(c.fn); }, transform.kind);
}

}  // namespace

const ToolbarItemTemplate* EditorWindowController::templateItem(const std::string& identifier) const {
  for (const auto& item : options_.toolbarTemplate)
    if (item.identifier == identifier) return &item;
  return nullptr;
}

std::vector<std::string> EditorWindowController::toolbarIdentifiers() const {
  // A button that would do nothing for this window's data is not shown: Init and Random make
  // patches only, and a path with no request or no message of its own has nothing to fetch or
  // send, as has one whose data goes out value by value only. Until the editor holds the path's
  // data every button stays.
  auto* editor = synthEditor();
  const auto mapped = editor && path_ ? editor->map(*path_) : std::nullopt;
  const auto pathTruss = mapped ? editor->truss(*mapped) : nullptr;
  const bool composite = std::dynamic_pointer_cast<const MultiSysexTruss>(pathTruss) != nullptr;
  auto idle = [&](const std::string& id) {
    if (!pathTruss) return false;
    if (id == "init") return !std::dynamic_pointer_cast<const PatchTruss>(pathTruss);
    // A patch that draws no random values would get its initial values under that name, and
    // one that holds only how the program reaches the instrument has nothing Random may change.
    if (id == "random") {
      const auto patchTruss = std::dynamic_pointer_cast<const PatchTruss>(pathTruss);
      return !patchTruss || !editor->editorTruss() || !offersRandom(*editor->editorTruss(), *mapped, *patchTruss);
    }
    // Saving into a memory slot is for a patch (or a full-reference part list); a bank or a
    // backup has no slot of its own to go into.
    if (id == "save") {
      if (std::dynamic_pointer_cast<const BankTruss>(pathTruss) || std::dynamic_pointer_cast<const BackupTruss>(pathTruss)) return true;
      // A full object is written with its reference part last, into one of that part's slots:
      // where no bank holds the reference part there is nowhere to write it.
      if (const auto full = std::dynamic_pointer_cast<const FullRefTruss>(pathTruss); full && module_) {
        return module_->bankSlotsOrEmpty(full->refPath).empty();
      }
      // A patch goes into a slot of a bank that holds it: one that no bank holds (a global
      // setup) has nowhere to go, and the button would do nothing.
      if (module_ && !infoItemProvider()) {
        const auto patchTruss = std::dynamic_pointer_cast<const PatchTruss>(pathTruss);
        return !patchTruss || bankInfo(module_->truss(), *patchTruss).empty();
      }
      return false;
    }
    if (composite || !editor->editorTruss()) return false;
    const EditorTruss& description = *editor->editorTruss();
    if (id == "fetch") return !description.fetchTransforms().count(*mapped);
    if (id == "send") {
      const auto& outs = description.midiOuts();
      return std::none_of(outs.begin(), outs.end(), [&](const auto& out) { return out.first == *mapped && sendsWhole(out.second); });
    }
    return false;
  };
  std::vector<std::string> out;
  for (const auto& item : options_.toolbarTemplate) {
    if (std::find(filteredToolbarIds_.begin(), filteredToolbarIds_.end(), item.identifier) != filteredToolbarIds_.end()) continue;
    if (!idle(item.identifier)) out.push_back(item.identifier);
  }
  return out;
}

void EditorWindowController::refreshToolbar() {
  if (toolbarIdentifiers() == toolbarItemIdentifiers()) return;
  buildToolbar(toolbar_ ? toolbar_->objectName().toStdString() : "");
  validateToolbar();
}

std::vector<std::string> EditorWindowController::toolbarItemIdentifiers() const {
  std::vector<std::string> out;
  for (const auto& item : items_) out.push_back(item->identifier);
  return out;
}

ToolbarItem* EditorWindowController::toolbarItem(const std::string& identifier) const {
  for (const auto& item : items_)
    if (item->identifier == identifier) return item.get();
  return nullptr;
}

void EditorWindowController::buildToolbar(const std::string& name) {
  items_.clear();
  if (toolbar_) {
    window_->removeToolBar(toolbar_);
    toolbar_->deleteLater();
  }
  nameTextField_ = nullptr;
  titleButton_ = nullptr;
  toolbar_ = new QToolBar(window_);
  toolbar_->setObjectName(QString::fromStdString(name));
  toolbar_->setMovable(false);
  window_->addToolBar(toolbar_);
  using K = ToolbarItemTemplate::Kind;
  for (const auto& id : toolbarIdentifiers()) {
    const ToolbarItemTemplate* from = templateItem(id);
    if (!from) continue;
    auto item = std::make_unique<ToolbarItem>();
    item->identifier = from->identifier;
    item->action = from->action;
    switch (from->kind) {
      case K::title: {
        auto* button = new QPushButton(toolbar_);
        button->setFlat(true);
        button->setFont(systemFont(13, true));
        QObject::connect(button, &QPushButton::clicked, this, [self = QPointer<EditorWindowController>(this), button] {
          if (self) self->showModuleMenu(button);
        });
        item->view = button;
        titleButton_ = button;
        break;
      }
      case K::name: {
        auto* field = new QLineEdit(toolbar_);
        field->setFixedWidth(180);
        field->setPlaceholderText(QString::fromStdString(from->toolTip));
        field->setAccessibleName(QString::fromStdString(from->toolTip));
        item->view = field;
        setNameTextField(field);
        break;
      }
      case K::toggles: {
        auto* toggles = new ZVSegmentedControl(QVariantList{}, toolbar_);
        toggles->setTracking(ZVSegmentedControl::Tracking::selectAny);
        toggles->setSegmentCount(static_cast<int>(from->segments.size()));
        for (std::size_t k = 0; k < from->segments.size(); ++k) {
          toggles->setImage(from->segments[k].image, static_cast<int>(k));
          toggles->setSegmentToolTip(QString::fromStdString(from->segments[k].toolTip), static_cast<int>(k));
          toggles->setSegmentWidth(40, static_cast<int>(k));
        }
        toggles->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        toggles->setTarget(this);
        toggles->setAction(from->action);
        item->view = toggles;
        break;
      }
      case K::button: {
        auto* button = new QToolButton(toolbar_);
        button->setText(QString::fromStdString(from->label));
        button->setToolTip(QString::fromStdString(from->toolTip));
        button->setAccessibleName(QString::fromStdString(from->label));
        item->view = button;
        item->button = std::make_unique<ButtonToolbarItem>(from->identifier, button);
        item->button->action = from->action;
        item->button->target = this;
        QObject::connect(button, &QToolButton::clicked, this, [self = QPointer<EditorWindowController>(this), action = from->action, button] {
          if (self) ActionDispatch::sendAction(action, self.data(), button);
        });
        break;
      }
    }
    toolbarItemMade(*item, *from);
    toolbar_->addWidget(item->view);
    items_.push_back(std::move(item));
  }
  if (titleButton_) updateWindowTitle();
}

void EditorWindowController::toolbarItemMade(ToolbarItem& item, const ToolbarItemTemplate& from) {
  auto* toggles = dynamic_cast<ZVSegmentedControl*>(item.view.data());
  if (item.identifier != "toggles" || !toggles) return;
  // The library, and the keys where the content has keys to play: a segment that would do
  // nothing is not offered, and nothing here follows external MIDI control.
  const int count = std::min(shell_ && shell_->playToggleIndex() >= 0 ? 2 : 1, static_cast<int>(from.segments.size()));
  toggles->setSegmentCount(count);
  for (int k = 0; k < count; ++k) {
    const auto& segment = from.segments[static_cast<std::size_t>(k)];
    toggles->setImage(segment.image, k);
    toggles->setSegmentToolTip(QString::fromStdString(segment.toolTip), k);
    toggles->setSegmentWidth(40, k);
  }
}

void EditorWindowController::setNameTextField(QLineEdit* field) {
  nameTextField_ = field;
  if (!field) return;
  // A field made anew while a save writes into the window's data waits as the old one did.
  field->setReadOnly(dataBeingWritten());
  // Editing begins when the field takes the focus; Return hands the focus back to the shell,
  // which ends the edit and commits it.
  struct BeginEditing : QObject {
    QPointer<EditorWindowController> owner;
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::FocusIn && owner) owner->nameTextChanged();
      return false;
    }
  };
  auto* filter = new BeginEditing;
  filter->setParent(field);
  filter->owner = this;
  field->installEventFilter(filter);
  QObject::connect(field, &QLineEdit::editingFinished, this, [self = QPointer<EditorWindowController>(this)] {
    if (self) self->commitNameEdit();
  });
  QObject::connect(field, &QLineEdit::returnPressed, this, [self = QPointer<EditorWindowController>(this)] {
    if (self && self->shell_) self->shell_->view()->setFocus();
  });
}

void EditorWindowController::validateToolbar() {
  for (const auto& item : items_) {
    if (item->button) item->button->validate();
    else if (auto* toggles = dynamic_cast<ZVSegmentedControl*>(item->view.data())) toggles->setEnabled(validateToggles(*toggles));
  }
}

bool EditorWindowController::validateToolbarItem(const ButtonToolbarItem& item) {
  return !((item.action == "fetch:" || item.action == "send:") && dataBeingWritten());
}

bool EditorWindowController::dataBeingWritten() const {
  auto* editor = synthEditor();
  return editor && path_ && editor->writesInto(*path_);
}

bool EditorWindowController::refusedWhileWritten() {
  if (!dataBeingWritten()) return false;
  writesChanged(true);
  return true;
}

void EditorWindowController::writesChanged(bool written) {
  if (noticeBar_) {
    if (written) {
      const bool bank = std::dynamic_pointer_cast<const BankTruss>(truss()) != nullptr;
      noticeBar_->say(writesNoticeTopic, "writing",
                      std::string("Save to Synth is writing into ") + (bank ? "this bank" : "a bank of this window") +
                          ". Until it has ended, the window takes no drop, Load, Open, Send or Fetch, and Undo and Redo leave " +
                          (bank ? "the bank" : "that bank") + " as it is.");
    } else {
      noticeBar_->clear(writesNoticeTopic);
    }
  }
  // Its name is a part of what is written.
  if (nameTextField_) nameTextField_->setReadOnly(written);
  validateToolbar();
}

bool EditorWindowController::validateToggles(ZVSegmentedControl& toggles) {
  if (!shell_ || !shell_->browser()) return false;
  const int index = shell_->browserToggleIndex();
  if (index < toggles.segmentCount()) toggles.setSelected(shell_->isBrowserShown(), index);
  const int play = shell_->playToggleIndex();
  if (play >= 0 && play < toggles.segmentCount()) toggles.setSelected(playToggle(), play);
  return true;
}

void EditorWindowController::toggle(QObject* sender) {
  auto* toggles = dynamic_cast<ZVSegmentedControl*>(sender);
  if (!toggles) return;
  const int index = toggles->selectedSegment();
  toggle(index, toggles->isSelected(index));
}

void EditorWindowController::toggle(int index, bool on) {
  if (index == shell_->browserToggleIndex()) shell_->showBrowser(on);
  else if (index == shell_->playToggleIndex()) setPlayToggle(on);
}

// ---- Actions ----

void EditorWindowController::fetch() {
  auto* editor = synthEditor();
  if (!editor || !path_ || refusedWhileWritten()) return;
  own(editor->fetch(*path_), true);
}

std::uint64_t EditorWindowController::newSend() {
  const std::uint64_t job = RxMidi::newSendJob();
  own(job);
  return job;
}

void EditorWindowController::own(std::uint64_t job, bool fetch) {
  if (job == 0) return;
  if (auto* editor = synthEditor()) editor->claimJob(job, module_ && indexPath_ ? module_->truss().title(*indexPath_) : std::string());
  if (shell_) shell_->own(job, fetch);
}

void EditorWindowController::windowWillClose() {
  // The window's sheet goes with it: one left over a window that is gone stands loose on the
  // desktop while the send finishes its object.
  if (!shell_) return;
  const auto jobs = shell_->ownJobs();
  shell_->windowClosing();
  // Every send and fetch of the window stops as its Cancel stops it, wherever it is: under way,
  // still queued, or between two of its parts. Those of other windows go on.
  if (auto* editor = synthEditor()) {
    for (const std::uint64_t job : jobs) editor->cancelSend(job);
  }
}

void EditorWindowController::send() {
  if (refusedWhileWritten()) return;
  if (auto* editor = synthEditor(); editor && path_) editor->changePatch(*path_, PatchChange::push(newSend()), true);
}

void EditorWindowController::initialize() {
  auto* editor = synthEditor();
  auto patchTruss = std::dynamic_pointer_cast<const PatchTruss>(truss());
  if (!editor || !patchTruss) return;
  editor->changePatch(*path_, PatchChange::replace(createPatch(patchTruss)), true);
}

void EditorWindowController::randomize() {
  auto* editor = synthEditor();
  auto patchTruss = std::dynamic_pointer_cast<const PatchTruss>(truss());
  const auto mapped = editor && path_ ? editor->map(*path_) : std::nullopt;
  if (!patchTruss || !mapped || !editor->editorTruss()) return;
  const EditorTruss& description = *editor->editorTruss();
  if (!offersRandom(description, *mapped, *patchTruss)) return;
  const auto current = editor->patch(*path_);
  editor->changePatch(*path_, PatchChange::replace(randomPatch(description, *mapped, patchTruss, current.get())), true);
}

void EditorWindowController::synthSaveClick() {
  if (!module_ || !indexPath_ || !options_.presentSaveToSynth) return;
  std::vector<SaveRow> rows;
  // Editor content that knows which of its patches go into the instrument (a full object: its
  // reference part and the parts taken into it) names them itself.
  if (const auto* provider = infoItemProvider()) {
    try {
      rows = provider->infoItems();
    } catch (const std::exception&) {
      rows.clear();
    }
  } else {
    const SynthPath patchPath = module_->truss().synthPath(*indexPath_).value_or(SynthPath{});
    rows = module_->bankSlotsOrEmpty(patchPath);
  }
  if (rows.empty()) return;
  options_.presentSaveToSynth(*this, std::move(rows));
}

const InfoItemProvider* EditorWindowController::infoItemProvider() const {
  if (const auto* provider = dynamic_cast<const InfoItemProvider*>(containedController())) return provider;
  return dynamic_cast<const InfoItemProvider*>(shell_ ? shell_->editorController() : nullptr);
}

std::filesystem::path EditorWindowController::saveFolder() const {
  auto* provider = shell_ ? dynamic_cast<URLTreeSelectionProvider*>(shell_->browser()) : nullptr;
  if (URLTree* item = provider ? provider->selectedItem() : nullptr) {
    if (item->type == URLTree::FileType::directory) return item->url();
    return item->url().parent_path();
  }
  return url_.value_or(std::filesystem::path());
}

void EditorWindowController::saveDocument() {
  auto* editor = synthEditor();
  if (!editor || !path_ || !window_ || !options_.filePrompt) return;
  auto object = editor->zevudedov(*path_);
  if (!object) return;
  const FilePrompt::SaveRequest request{.folder = saveFolder(), .proposedName = escapedName(*object), .fileType = "syx"};
  options_.filePrompt->promptSave(window_, request, [object, bar = noticeBar_](std::optional<std::filesystem::path> file) {
    if (!file) return;
    object->setName(nameFromURL(*file));
    std::optional<std::string> failure;
    try {
      failure = replaceFileAtomically(*file, object->fileData());
    } catch (const std::exception& e) {
      failure = e.what();
    }
    if (!failure) {
      if (bar) bar->clear(fileNoticeTopic);
      return;
    }
    print("Error saving file: " + file->string() + ": " + *failure);
    if (bar) bar->say(fileNoticeTopic, *failure, "\"" + file->filename().string() + "\" could not be saved: " + *failure + ".");
  });
}

void EditorWindowController::showStateSaveFailure(const std::optional<std::string>& cause) {
  if (!noticeBar_) return;
  if (!cause) {
    noticeBar_->clear(stateNoticeTopic);
    return;
  }
  const auto file = module_ && module_->synthEditor() ? module_->synthEditor()->stateFile() : std::filesystem::path();
  noticeBar_->say(stateNoticeTopic, *cause,
                  "The editor's state cannot be saved (" + *cause + "): " + file.string() +
                      ". Your edits are kept and saved as soon as the file can be written; quitting before then loses them.");
}

void EditorWindowController::undo() {
  const auto undo = undoManager();
  if (!undo) return;
  undo->closePendingGroups();
  if (synthEditor()->undoTouchesWrites(false)) return;
  undo->undo();
}

void EditorWindowController::redo() {
  const auto undo = undoManager();
  if (!undo) return;
  undo->closePendingGroups();
  if (synthEditor()->undoTouchesWrites(true)) return;
  undo->redo();
}

std::unique_ptr<QMenu> EditorWindowController::moduleMenu(QAction** positionOn) const {
  if (positionOn) *positionOn = nullptr;
  if (!module_) return nullptr;
  auto menu = makeModuleMenu(module_->menu(), window_);
  QFont font = menu->font();
  font.setPointSizeF(QFont().pointSizeF() * 0.85);
  menu->setFont(font);
  if (positionOn && indexPath_) {
    QVariantList here;
    for (int k : *indexPath_) here.push_back(k);
    for (QAction* action : menu->actions()) {
      if (!action->isSeparator() && action->property(moduleIndexPathProperty).toList() == here) {
        *positionOn = action;
        break;
      }
    }
  }
  return menu;
}

void EditorWindowController::showModuleMenu(QWidget* sender) {
  if (!sender || !module_) return;
  QAction* at = nullptr;
  auto menu = moduleMenu(&at);
  QMenu* shown = menu.release();
  shown->setAttribute(Qt::WA_DeleteOnClose);
  shown->popup(sender->mapToGlobal(QPoint(0, 0)), at);
}

void EditorWindowController::moduleNavRequest(QObject* sender) {
  std::optional<IndexPath> target;
  if (auto* bySynth = dynamic_cast<ModuleSynthNavRequestor*>(sender)) {
    if (!module_) return;
    target = module_->truss().indexPath(bySynth->navSynthPath());
  } else if (auto* byIndex = dynamic_cast<ModuleIndexNavRequestor*>(sender)) {
    target = byIndex->navIndexPath();
  }
  if (target && options_.showWindow) options_.showWindow(*target);
}

void EditorWindowController::zevudedovSelected(QObject* sender) {
  auto* browser = dynamic_cast<ZevudedovBrowser*>(sender);
  if (!browser) return;
  if (auto object = browser->selectedZevudedov()) replaceZevudedov(std::move(object));
}

void EditorWindowController::zevudedovSave(QObject* sender) {
  auto* editor = synthEditor();
  auto* saver = dynamic_cast<ZevudedovSaver*>(sender);
  if (!editor || !path_ || !saver) return;
  if (auto object = editor->zevudedov(*path_)) saver->save(*object);
}

namespace {

// What the library beside the editor does for the whole window, wherever the focus is: a patch
// is saved to the library, or a folder made there, from the page as well.
bool isLibraryAction(const std::string& action) { return action == "quickSave:" || action == "createFolder:"; }

}  // namespace

ActionResponder* EditorWindowController::libraryResponder(const std::string& action) const {
  ViewController* browser = shell_ ? shell_->browser() : nullptr;
  if (!browser) return nullptr;
  if (auto* own = dynamic_cast<ActionResponder*>(browser); own && own->respondsToAction(action)) return own;
  // The window's object is of the first tab's kind: saved from beside another tab (the banks it
  // is kept in) it still goes there, never among the other tab's files.
  if (auto* tabs = dynamic_cast<LibraryTabsController*>(browser); tabs && action == "quickSave:") {
    ZevudedovOutlineController* first = tabs->firstOutline();
    return first && first->respondsToAction(action) ? first : nullptr;
  }
  if (!browser->isViewLoaded()) return nullptr;
  // A browser of several libraries (tabs) hands it to the one it shows.
  for (QWidget* w : browser->view()->findChildren<QWidget*>()) {
    if (!w->isVisibleTo(browser->view())) continue;
    auto* inner = dynamic_cast<ActionResponder*>(ViewController::controllerOf(w));
    if (inner && inner != this && inner->respondsToAction(action)) return inner;
  }
  return nullptr;
}

bool EditorWindowController::respondsToAction(const std::string& action) const {
  static const std::vector<std::string> actions{"fetch:", "send:", "initialize:", "randomize:", "synthSaveClick:", "saveDocument:",
                                                "showModuleMenu:", "overToggle:", "toggle:", "moduleNavRequest:", "undo:", "redo:"};
  if (isLibraryAction(action)) return libraryResponder(action) != nullptr;
  return ZevudedovBrowserResponder::takes(action) || std::find(actions.begin(), actions.end(), action) != actions.end();
}

void EditorWindowController::performAction(const std::string& action, QObject* sender) {
  if (isLibraryAction(action)) {
    ActionResponder* library = libraryResponder(action);
    if (!library) return;
    // The file saved is shown where it went, as the part browser does.
    if (auto* tabs = dynamic_cast<LibraryTabsController*>(shell_->browser()); tabs && action == "quickSave:") tabs->selectTab(0);
    library->performAction(action, sender);
    return;
  }
  if (ZevudedovBrowserResponder::perform(action, sender)) return;
  if (action == "fetch:") fetch();
  else if (action == "send:") send();
  else if (action == "initialize:") initialize();
  else if (action == "randomize:") randomize();
  else if (action == "synthSaveClick:") synthSaveClick();
  else if (action == "saveDocument:") saveDocument();
  else if (action == "showModuleMenu:") showModuleMenu(qobject_cast<QWidget*>(sender));
  else if (action == "overToggle:") overToggle(sender);
  else if (action == "toggle:") toggle(sender);
  else if (action == "moduleNavRequest:") moduleNavRequest(sender);
  else if (action == "undo:") undo();
  else if (action == "redo:") redo();
}

bool EditorWindowController::validateAction(const std::string& action) const {
  if (action == "undo:" || action == "redo:") {
    const auto undo = undoManager();
    if (!undo) return false;
    // Edits still being gathered into one step count as that step.
    undo->closePendingGroups();
    // A step that changes a bank a save writes into would move its slots under the writes.
    if (synthEditor()->undoTouchesWrites(action == "redo:")) return false;
    return action == "undo:" ? undo->canUndo() : undo->canRedo();
  }
  if (action == "fetch:" || action == "send:") return !dataBeingWritten();
  const auto current = [this] { return synthEditor() && path_ && synthEditor()->zevudedov(*path_); };
  if (action == "saveDocument:") return window_ && options_.filePrompt && current();
  if (isLibraryAction(action)) {
    const ActionResponder* library = libraryResponder(action);
    if (!library || !library->validateAction(action)) return false;
    return action != "quickSave:" || current();
  }
  return true;
}

// ---- Drops ----

void EditorWindowController::setupDragDrop() { window_->setAcceptDrops(truss() != nullptr); }

Qt::DropAction EditorWindowController::dragOperation(const QMimeData& drag) const {
  const auto t = truss();
  if (!t || dataBeingWritten()) return Qt::IgnoreAction;
  if (contains(drag, *t)) return Qt::CopyAction;
  const auto file = firstURL(drag);
  return file && acceptedFileData(*file, *t) ? Qt::CopyAction : Qt::IgnoreAction;
}

bool EditorWindowController::performDragOperation(const QMimeData& drag) {
  if (refusedWhileWritten()) return false;
  auto object = zevudedov(drag, truss());
  if (!object) return false;
  replaceZevudedov(std::move(object));
  return true;
}

// ---- Sheets ----

QMessageBox* EditorWindowController::presentConfirmAlert(const std::string& title, const std::string& message, std::function<void()> handler,
                                                         const std::string& okLabel, const std::string& cancelLabel) {
  if (!window_) return nullptr;
  if (alert_) alert_->deleteLater();
  auto* alert = new QMessageBox(window_);
  alert->setIcon(QMessageBox::Warning);
  alert->setText(QString::fromStdString(title));
  alert->setInformativeText(QString::fromStdString(message));
  QPushButton* ok = alert->addButton(QString::fromStdString(okLabel), QMessageBox::AcceptRole);
  alert->addButton(QString::fromStdString(cancelLabel), QMessageBox::RejectRole);
  alert->setDefaultButton(ok);
  alert->setWindowModality(Qt::WindowModal);
  alert->setAttribute(Qt::WA_DeleteOnClose);
  QObject::connect(alert, &QMessageBox::buttonClicked, alert, [alert, ok, handler = std::move(handler)](QAbstractButton* button) {
    if (button == ok && handler && alert) handler();
  });
  window_->activateWindow();
  alert_ = alert;
  alert->open();
  return alert;
}

void EditorWindowController::present(ViewController* previewer, ZevudedovBrowser& fromBrowser) {
  if (!previewer) return;
  if (previewer_ && previewer_->isViewLoaded()) previewer_->view()->hide();
  auto* browserView = dynamic_cast<ViewController*>(&fromBrowser) ? dynamic_cast<ViewController*>(&fromBrowser)->view() : nullptr;
  QWidget* anchor = browserView;
  QRect rect = browserView ? browserView->rect() : QRect();
  if (const auto selected = fromBrowser.selectedView(); selected && selected->view) {
    anchor = selected->view;
    rect = selected->rect.intersected(selected->view->rect());
  }
  QWidget* view = previewer->view();
  // A pane of its own beside the row, not a menu: a menu would take every press and key until
  // it closed.
  view->setParent(window_, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
  view->setAttribute(Qt::WA_ShowWithoutActivating);
  if (!view->property("zvDismissed").toBool()) {
    view->setProperty("zvDismissed", true);
    new PreviewDismissal(view, window_);
  }
  QScreen* screen = anchor ? anchor->screen() : QGuiApplication::primaryScreen();
  const QRect screenRoom = screen ? screen->availableGeometry() : QRect(QPoint(0, 0), QSize(1 << 14, 1 << 14));
  // A preview of a file of this window belongs over the window's own content, below its title
  // bar and toolbar, not at the top of the screen: its height stays in the part of the content
  // the screen shows.
  QRect inside = screenRoom;
  if (window_ && window_->isVisible() && window_->centralWidget()) {
    QWidget* content = window_->centralWidget();
    const QRect shown = QRect(content->mapToGlobal(QPoint(0, 0)), content->size()).intersected(screenRoom);
    if (!shown.isEmpty()) inside = shown;
  }
  const QRect row = anchor ? QRect(anchor->mapToGlobal(rect.topLeft()), rect.size()) : inside;
  const auto widerSide = [&row](const QRect& r) { return std::max(r.right() - row.right(), row.left() - r.left()); };
  // As wide as the larger side of the row leaves inside the window, so that the pane stays
  // beside it; where the window leaves no pane's width there, beside the row on the screen
  // rather than over the row just chosen.
  const bool besideInside = !anchor || widerSide(inside) >= 120;
  const int side = !anchor ? inside.width() : widerSide(besideInside ? inside : screenRoom);
  const QRect room(QPoint(besideInside ? inside.left() : screenRoom.left(), inside.top()),
                   QPoint(besideInside ? inside.right() : screenRoom.right(), inside.bottom()));
  const QSize available(std::max(side, 120), std::min(browserView ? browserView->height() : view->height(), room.height()));
  QSize size(120, available.height());
  if (auto* fitting = dynamic_cast<FittingPreview*>(previewer)) size = fitting->fittingSize(available);
  view->resize(size.boundedTo(room.size()));
  if (anchor) view->move(besideRow(row, view->size(), room));
  previewer_ = previewer;
  ++presentations_;
  view->show();
  // The keys stay with the window while the preview shows: an arrow, or a name typed, that
  // moves the library's highlight takes the preview along, so that it never shows a file other
  // than the one highlighted and Load loads what both show. A press of the mouse has ended it
  // before the highlight moves.
  fromBrowser.setHighlightMoved([self = QPointer<EditorWindowController>(this), browser = &fromBrowser] {
    if (!self || !self->previewer_ || !self->previewer_->isViewLoaded() || !self->previewer_->view()->isVisible()) return;
    const std::uint64_t before = self->presentations_;
    // Presented anew, the preview follows through a function of its own: this one may be gone.
    const QPointer<EditorWindowController> window = self;
    if (browser->openHighlighted() && window && window->presentations_ != before) return;
    if (window && window->previewer_ && window->previewer_->isViewLoaded()) window->previewer_->view()->hide();
  });
}

QPoint EditorWindowController::besideRow(const QRect& row, const QSize& size, const QRect& room) const {
  // The side that faces the rest of the window first: there the pane covers this window's own
  // content and not a neighbouring window. The other side when the screen ends first.
  const bool windowLiesRight = !window_ || window_->frameGeometry().center().x() >= row.center().x();
  const int right = row.right() + 1;
  const int left = row.left() - size.width();
  const bool fitsRight = right + size.width() <= room.right() + 1;
  const bool fitsLeft = left >= room.left();
  int x = windowLiesRight ? (fitsRight || !fitsLeft ? right : left) : (fitsLeft || !fitsRight ? left : right);
  x = std::clamp(x, room.left(), std::max(room.left(), room.right() + 1 - size.width()));
  const int y = std::clamp(row.center().y() - size.height() / 2, room.top(), std::max(room.top(), room.bottom() + 1 - size.height()));
  return {x, y};
}

void EditorWindowController::offerMoveToBanksFolder(const std::filesystem::path& url, std::shared_ptr<const BankTruss> bankTruss) {
  if (!module_ || !window_ || !bankTruss) return;
  const auto folder = module_->fileURL(*bankTruss);
  if (!folder) return;
  const auto destination = *folder / url.filename();
  const auto target = uniqueFileURL(destination);
  std::string info = "Once the file is moved, you can browse the patches inside of it via the \"Banks\" tab. This action cannot be undone.";
  if (target != destination) {
    info += " NOTE: Another file exists with the name \"" + url.filename().string() +
            "\" in the destination folder, so this file will be renamed to \"" + target.filename().string() + "\" if moved.";
  }
  presentConfirmAlert(
      "This file appears to be a bank file rather than a single patch file. Would you like it moved to the appropriate bank directory?",
      info,
      [url, target] {
        std::error_code ec;
        std::filesystem::create_directories(target.parent_path(), ec);
        std::string cause = ec.message();
        if (ec || !moveFile(url, target, cause)) print("Error moving related bank: " + cause);
      },
      "Move to Banks Folder", "Cancel");
}

}  // namespace zv
