#include "ZVCore/UI/Windows/EditorShellController.h"

#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QSettings>
#include <QSplitter>
#include <QVBoxLayout>
#include <algorithm>
#include <chrono>

#include "ZVAPI/Trusses/SysexTruss.h"
#include "ZVAPI/Vocabulary/Overloaded.h"
#include "ZVCore/Editor/SynthEditor.h"
#include "ZVCore/Modules/SynthModule.h"
#include "ZVCore/Modules/ZVOptions.h"
#include "ZVCore/UI/Library/ZevudedovOutlineController.h"
#include "ZVCore/UI/Pages/PageContainers.h"
#include "ZVCore/UI/Windows/MidiCommViewController.h"
#include "ZVCore/UI/Windows/PlayPanel.h"
#include "ZVCore/UI/ZVLabeledControl.h"

namespace zv {

namespace {

using namespace std::chrono_literals;

/// The shell's view: passes the computer keyboard to the shell first.
class ShellSplitter : public QSplitter {
 public:
  explicit ShellSplitter(EditorShellController* shell) : shell_(shell) { setFocusPolicy(Qt::StrongFocus); }

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (shell_ && shell_->keyDown(*event)) return;
    QSplitter::keyPressEvent(event);
  }
  void keyReleaseEvent(QKeyEvent* event) override {
    if (shell_ && shell_->keyUp(*event)) return;
    QSplitter::keyReleaseEvent(event);
  }

 private:
  QPointer<EditorShellController> shell_;
};

// The command of a status that runs one: started, updated or progressed.
const RxMidi::Command& commandOf(const RxMidi::Status& running) {
  return std::visit(
      [](const auto& k) -> const RxMidi::Command& {
        using K = std::decay_t<decltype(k)>;
        if constexpr (std::is_same_v<K, RxMidi::Status::Started> || std::is_same_v<K, RxMidi::Status::Updated> ||
                      std::is_same_v<K, RxMidi::Status::Progressed>) {
          return k.command;
        } else {
          static const RxMidi::Command none = RxMidi::Command::sendMulti({});
          return none;
        }
      },
      running.kind);
}

}  // namespace

EditorShellController::EditorShellController(Executor& main, ViewController* browser) : main_(main), browser_(browser) {
  if (browser) addChild(browser);
}

EditorShellController::~EditorShellController() {
  slowFetchTimer_.dispose();
  disposeBag_.dispose();
}

QWidget* EditorShellController::loadView() { return new ShellSplitter(this); }

QSplitter* EditorShellController::splitter() const { return static_cast<QSplitter*>(viewIfLoaded()); }

void EditorShellController::viewDidLoad() {
  auto* split = splitter();
  split->setChildrenCollapsible(true);
  if (browser_) {
    QWidget* b = browser_->view();
    b->setMaximumWidth(browserMaxWidth);
    split->addWidget(b);
  } else {
    split->addWidget(new QWidget);
  }
  split->setCollapsible(0, true);
  if (editor_) split->addWidget(editor_->view());
  configBrowser();
}

void EditorShellController::set(std::shared_ptr<SynthModule> module, std::optional<SynthPath> path) {
  module_ = std::move(module);
  path_ = std::move(path);
  midiObservation();
  configBrowser();
}

void EditorShellController::configBrowser() {
  if (!module_ || !path_ || !module_->synthEditor()) return;
  const auto truss = module_->synthEditor()->truss(*path_);
  if (!truss) return;
  if (auto* browser = dynamic_cast<ModulePathBrowser*>(browser_.data())) {
    browser->set(module_, *path_);
    return;
  }
  auto* outline = dynamic_cast<ZevudedovOutlineController*>(browser_.data());
  if (!outline) return;
  std::shared_ptr<const BankTruss> related;
  if (const auto* patch = dynamic_cast<const PatchTruss*>(truss.get())) related = module_->synthEditor()->bankTruss(*patch);
  outline->setURL(module_->fileURL(*truss), truss, related);
}

void EditorShellController::addEditorController(ViewController* controller) {
  auto* container = new PatchContainerController(controller);
  addChild(container);
  editor_ = container;
  if (auto* split = splitter()) split->addWidget(container->view());
}

PlayAdornedController* EditorShellController::playContainer() const {
  auto* container = dynamic_cast<PatchContainerController*>(editor_.data());
  if (!container || container->childControllers().empty()) return nullptr;
  return dynamic_cast<PlayAdornedController*>(container->childControllers().front());
}

BasicKeysViewController* EditorShellController::keysController() const {
  auto* play = playContainer();
  return play ? dynamic_cast<BasicKeysViewController*>(play->playController()) : nullptr;
}

void EditorShellController::followStorageEvents(const Observable<PatchManagerEvent>& events) {
  events.observeOn(main_)
      .subscribe([self = QPointer<EditorShellController>(this)](const PatchManagerEvent& event) {
        if (self && event.as<PatchManagerEvent::StorageMethodChanged>()) self->configBrowser();
      })
      .disposed(disposeBag_);
}

void EditorShellController::setAutosaveName(const std::string& name) {
  autosaveName_ = name;
  auto* split = splitter();
  if (!split || name.empty()) return;
  QSettings settings(QString::fromStdString(ZVOptions::settingsFile().string()), QSettings::IniFormat);
  const QByteArray saved = settings.value(QString::fromStdString(name)).toByteArray();
  if (!saved.isEmpty()) split->restoreState(saved);
  QObject::disconnect(split, &QSplitter::splitterMoved, this, nullptr);
  QObject::connect(split, &QSplitter::splitterMoved, this, [self = QPointer<EditorShellController>(this)] {
    if (!self || !self->splitter()) return;
    QSettings s(QString::fromStdString(ZVOptions::settingsFile().string()), QSettings::IniFormat);
    s.setValue(QString::fromStdString(self->autosaveName_), self->splitter()->saveState());
  });
}

void EditorShellController::showBrowser(bool show) {
  auto* split = splitter();
  if (!split || split->count() < 1) return;
  auto sizes = split->sizes();
  if (show == isBrowserShown()) return;
  if (show) {
    sizes[0] = browserMaxWidth;
  } else {
    if (sizes.size() > 1) sizes[1] += sizes[0];
    sizes[0] = 0;
  }
  split->widget(0)->setVisible(show);
  split->setSizes(sizes);
}

bool EditorShellController::isBrowserShown() const {
  auto* split = splitter();
  return split && split->count() > 0 && !split->widget(0)->isHidden();
}

void EditorShellController::showMidiMapOverview(bool show) {
  auto* split = splitter();
  if (show) {
    if (cached_ || !module_ || !path_ || !midiMapMaker_ || !editor_) return;
    ViewController* overview = midiMapMaker_();
    if (!overview) return;
    cached_ = editor_;
    addChild(overview);
    editor_ = overview;
    if (split) {
      // Kept under the shell while the overview stands in: without a parent, anything that
      // shows the editor would make it a window of its own.
      cached_->view()->hide();
      cached_->view()->setParent(view());
      split->insertWidget(1, overview->view());
    }
  } else {
    if (!cached_) return;
    ViewController* overview = editor_;
    editor_ = cached_;
    cached_ = nullptr;
    if (split) {
      split->insertWidget(1, editor_->view());
      editor_->view()->show();
    }
    if (overview) {
      overview->removeFromParent();
      if (auto* v = overview->viewIfLoaded()) v->setParent(nullptr);
      overview->deleteLater();
    }
  }
}

// ---- MIDI commands ----

void EditorShellController::midiObservation() {
  if (!module_ || !module_->synthEditor()) return;
  observeStatus(module_->synthEditor()->status());
}

void EditorShellController::observeStatus(const Observable<RxMidi::Status>& status) {
  status.observeOn(main_)
      .subscribe([self = QPointer<EditorShellController>(this)](const RxMidi::Status& status) {
        if (self) self->statusArrived(status);
      })
      .disposed(disposeBag_);
}

void EditorShellController::scheduleDismiss(bool evenAFailure) {
  slowFetchTimer_ = main_.schedule(300ms, [self = QPointer<EditorShellController>(this), evenAFailure] {
    if (self) self->finalDismiss(evenAFailure);
  });
}

void EditorShellController::statusArrived(const RxMidi::Status& status) {
  latestStatus_ = status;
  std::visit(
      [this](const auto& k) {
        using K = std::decay_t<decltype(k)>;
        if constexpr (std::is_same_v<K, RxMidi::Status::Started>) {
          slowFetchTimer_.dispose();
          if (k.command.isFetch()) lastFetch_ = k.command;
          // A new fetch of this window's data has its own end to tell.
          if (k.command.isFetch() && holdsWindow(k.command)) unreadFailure_.reset();
          // A sheet stays over the commands that follow its own; it holds the window only
          // while one runs that brings the window's data.
          if (transferSheet() && holdsWindow(k.command) != (presented_->windowModality() == Qt::WindowModal)) {
            finalDismiss();
            showMidiProgress();
          }
          // A dump the musician has to start on the instrument is asked for at once.
          const auto delay = k.command.totalTime() > 2.0 || k.command.asksNothing() ? std::chrono::duration_cast<Duration>(10ms)
                                                                                    : std::chrono::duration_cast<Duration>(2s);
          slowFetchTimer_ = main_.schedule(delay, [self = QPointer<EditorShellController>(this)] {
            if (self) self->showMidiProgress();
          });
        } else if constexpr (std::is_same_v<K, RxMidi::Status::Nufinished>) {
          slowFetchTimer_.dispose();
          if (k.remaining != 0) return;
          if (std::holds_alternative<RxMidi::Command::Nufetch>(k.command.kind) && !presented_) showFetchComplete();
          scheduleDismiss();
        } else if constexpr (std::is_same_v<K, RxMidi::Status::Failed>) {
          slowFetchTimer_.dispose();
          // A fetch that brought the wrong data, or none, says so until the musician has read it.
          // The module's other windows let it go as they let every end go, and so does a window
          // opened after the fetch began: it cannot tell the fetch was its own, and a sheet there
          // would hold a window the musician went to in order to work on.
          if (k.reason.empty()) scheduleDismiss();
          else if (!lastFetch_ || !holdsWindow(*lastFetch_)) scheduleDismiss(true);
          else showFailure(latestStatus_.value());
        } else if constexpr (std::is_same_v<K, RxMidi::Status::Error> || std::is_same_v<K, RxMidi::Status::Canceled>) {
          slowFetchTimer_.dispose();
          scheduleDismiss();
        }
      },
      status.kind);
}

bool EditorShellController::isKeyWindow() const {
  if (isKey_) return isKey_();
  const auto* v = viewIfLoaded();
  return v && v->window()->isActiveWindow();
}

MidiCommViewController* EditorShellController::transferSheet() const {
  return presented_ ? sheet_.data() : nullptr;
}

void EditorShellController::showMidiProgress() {
  if (unreadFailure_ && !presented_ && isKeyWindow()) {
    const RxMidi::Status failure = *unreadFailure_;
    showFailure(failure);
    return;
  }
  if (transferSheet() || !latestStatus_ || !isKeyWindow()) return;
  const bool running = std::holds_alternative<RxMidi::Status::Started>(latestStatus_->kind) ||
                       std::holds_alternative<RxMidi::Status::Updated>(latestStatus_->kind) ||
                       std::holds_alternative<RxMidi::Status::Progressed>(latestStatus_->kind);
  if (!running) return;
  auto* sheet = presentSheet();
  sheet->setSynthEditor(module_ ? module_->synthEditor() : nullptr, main_);
  // While data is sent the window stays in use: what the user does meanwhile waits for the
  // send and goes out after it. A fetch holds the window whose data it brings, since that
  // replaces what the user would do there; the module's other windows stay in use, and what
  // is done in them goes out once the fetch ends.
  auto* dialog = static_cast<QDialog*>(presented_.data());
  if (holdsWindow(commandOf(*latestStatus_))) {
    dialog->open();
  } else {
    dialog->setWindowModality(Qt::NonModal);
    dialog->show();
  }
}

MidiCommViewController* EditorShellController::presentSheet() {
  if (presented_) presented_->deleteLater();
  auto* dialog = new QDialog(view());
  auto* layout = new QVBoxLayout(dialog);
  auto* sheet = new MidiCommViewController(dialog);
  layout->addWidget(sheet);
  sheet->setDismiss([self = QPointer<EditorShellController>(this)] {
    if (self) self->finalDismiss(true);
  });
  sheet->setKeepsFailure(
      [self = QPointer<EditorShellController>(this)] { return self && self->lastFetch_ && self->holdsWindow(*self->lastFetch_); });
  presented_ = dialog;
  sheet_ = sheet;
  return sheet;
}

void EditorShellController::showFailure(const RxMidi::Status& failure) {
  // The sheet that showed the fetch shows its failure too; a fetch that failed at once gets one.
  if (transferSheet()) return;
  if (!isKeyWindow()) {
    unreadFailure_ = failure;
    return;
  }
  unreadFailure_.reset();
  presentSheet()->showStatus(failure);
  presented_->setWindowModality(Qt::WindowModal);
  static_cast<QDialog*>(presented_.data())->open();
}

bool EditorShellController::holdsWindow(const RxMidi::Command& command) const {
  if (!path_) return command.isFetch();
  const auto editor = module_ ? module_->synthEditor() : nullptr;
  const auto mapped = editor ? editor->map(*path_) : std::nullopt;
  // The command carries the path the fetch was asked for, or where that path led then.
  const auto isThisWindows = [&](const SynthPath& fetched) { return fetched == *path_ || (mapped && fetched == *mapped); };
  return std::visit(Overloaded{
                        [&](const RxMidi::Command::Nufetch& c) { return isThisWindows(c.path); },
                        [&](const RxMidi::Command::CompositeFetch& c) {
                          return isThisWindows(c.path) ||
                                 std::any_of(c.parts.begin(), c.parts.end(), [&](const auto& part) { return isThisWindows(part.first); });
                        },
                        [](const auto&) { return false; },
                    },
                    command.kind);
}

void EditorShellController::showFetchComplete() {
  if (!isKeyWindow()) return;
  auto* dialog = new QDialog(view());
  dialog->setWindowModality(Qt::WindowModal);
  auto* layout = new QVBoxLayout(dialog);
  layout->addWidget(new QLabel(QStringLiteral("Complete!"), dialog));
  presented_ = dialog;
  dialog->open();
}

void EditorShellController::finalDismiss(bool evenAFailure) {
  if (!presented_) return;
  // Only the musician dismisses a failure, once it has been read.
  if (!evenAFailure && transferSheet() && transferSheet()->holdsFailure()) return;
  presented_->hide();
  presented_->deleteLater();
  presented_ = nullptr;
  sheet_ = nullptr;
}

// ---- Computer keyboard ----

std::optional<int> EditorShellController::keyIndex(const QKeyEvent& event) const {
  if (event.text().isEmpty() || !ZVOptions::computerMIDIKeyboardEnabled()) return std::nullopt;
  const std::string chars = event.text().toStdString();
  for (std::size_t k = 0; k < midiKeys.size(); ++k)
    if (chars == midiKeys[k]) return static_cast<int>(k);
  return std::nullopt;
}

bool EditorShellController::keyDown(const QKeyEvent& event) {
  const auto index = keyIndex(event);
  if (!index) return false;
  if (event.isAutoRepeat()) return true;
  if (auto* keys = keysController()) keys->noteOnForIndex(*index);
  return true;
}

bool EditorShellController::keyUp(const QKeyEvent& event) {
  const auto index = keyIndex(event);
  if (!index) return false;
  // Releases of a held key repeat too; only the last one ends the note.
  if (event.isAutoRepeat()) return true;
  if (auto* keys = keysController()) keys->noteOffForIndex(*index);
  return true;
}

void EditorShellController::performAction(const std::string& action, QObject* sender) {
  if (action != "changePerfChannel:") return;
  auto* control = dynamic_cast<ZVLabeledControl*>(sender);
  if (!control || !module_ || !module_->synthEditor()) return;
  const int channel = control->value();
  if (channel < 0 || channel > 15) return;
  module_->synthEditor()->setPerfChannel(static_cast<std::uint8_t>(channel));
}

}  // namespace zv
