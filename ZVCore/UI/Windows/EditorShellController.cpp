#include "ZVCore/UI/Windows/EditorShellController.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDataStream>
#include <QDialog>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QShortcut>
#include <QSplitter>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <functional>

#include "ZVAPI/Trusses/SysexTruss.h"
#include "ZVAPI/Vocabulary/Overloaded.h"
#include "ZVCore/Editor/SynthEditor.h"
#include "ZVCore/Midi/RxMidiCommunicator.h"
#include "ZVCore/Modules/SynthModule.h"
#include "ZVCore/Modules/ZVOptions.h"
#include "ZVCore/UI/Library/ZevudedovOutlineController.h"
#include "ZVCore/UI/Pages/PageContainers.h"
#include "ZVCore/UI/Windows/MidiCommViewController.h"
#include "ZVCore/UI/Windows/PlayPanel.h"
#include "ZVCore/UI/ZVDragControl.h"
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

/// A sheet or notice over an editor window. Escape, and the window manager's close, do what
/// its button does: a sheet that only hid itself would leave its command running unseen.
/// While `closesWindow` answers true the keys that close a window close the window under it.
class SheetDialog : public QDialog {
 public:
  SheetDialog(QWidget* parent, std::function<void()> button, std::function<bool()> closesWindow = {})
      : QDialog(parent), button_(std::move(button)), closesWindow_(std::move(closesWindow)) {}
  void reject() override {
    if (button_) button_();
  }

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    // The window's menus, and with them its Close Window, take no keys while the sheet has them:
    // the desktop's keys for closing a window come here instead.
    const bool closeKey = event->matches(QKeySequence::Close) ||
                          QKeySequence(event->keyCombination()) == QKeySequence(Qt::CTRL | Qt::Key_W);
    QWidget* window = parentWidget() ? parentWidget()->window() : nullptr;
    if (closeKey && window && closesWindow_ && closesWindow_()) {
      event->accept();
      window->close();
      return;
    }
    QDialog::keyPressEvent(event);
  }

 private:
  std::function<void()> button_;
  std::function<bool()> closesWindow_;
};

}  // namespace

EditorShellController::EditorShellController(Executor& main, ViewController* browser) : main_(main), browser_(browser) {
  if (browser) addChild(browser);
}

EditorShellController::~EditorShellController() {
  if (qApp) qApp->removeEventFilter(this);
  for (auto& pending : pendingReleases_) pending.second.timer.dispose();
  progressTimer_.dispose();
  dismissTimer_.dispose();
  waitTimer_.dispose();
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
  QObject::connect(split, &QSplitter::splitterMoved, this, [self = QPointer<EditorShellController>(this)] {
    if (self) self->splitMoved();
  });
  // Escape cancels the window's own send or fetch from the moment it is asked for, before its
  // sheet is there to take the key: a musician who asked by mistake does not wait for it.
  escape_ = new QShortcut(QKeySequence(Qt::Key_Escape), split);
  escape_->setContext(Qt::WindowShortcut);
  escape_->setEnabled(false);
  updateEscape();
  QObject::connect(escape_, &QShortcut::activated, this, [self = QPointer<EditorShellController>(this)] {
    if (self) self->cancelCommand();
  });
  configBrowser();
  qApp->installEventFilter(this);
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

namespace {

// Kept beside the split's own state, which knows neither: whether the toggle hid the library,
// and the width it comes back at once shown or dragged open again.
QString libraryHiddenKey(const std::string& name) { return QString::fromStdString(name + "___libraryHidden"); }
QString libraryWidthKey(const std::string& name) { return QString::fromStdString(name + "___libraryWidth"); }

}  // namespace

void EditorShellController::setAutosaveName(const std::string& name) {
  autosaveName_ = name;
  auto* split = splitter();
  if (!split || name.empty()) return;
  QSettings settings(QString::fromStdString(ZVOptions::settingsFile().string()), QSettings::IniFormat);
  const QByteArray saved = settings.value(QString::fromStdString(name)).toByteArray();
  if (saved.isEmpty() || !split->restoreState(saved)) return;
  bool known = false;
  const int width = settings.value(libraryWidthKey(name)).toInt(&known);
  if (known && width > 0) browserWidth_ = std::min(width, browserMaxWidth);
  if (settings.value(libraryHiddenKey(name)).toBool() && split->count() > 0) {
    split->widget(0)->setVisible(false);
    browserCollapsed_ = false;
    if (browserShownChanged_) browserShownChanged_();
    return;
  }
  // Read from what was saved, not from the sizes laid out now: a split not yet laid out in its
  // window has no sizes to tell a shut library by.
  QDataStream in(saved);
  in.setVersion(QDataStream::Qt_5_0);
  qint32 marker = 0, version = 0;
  QList<int> sizes;
  in >> marker >> version >> sizes;
  if (in.status() == QDataStream::Ok && !sizes.isEmpty()) setBrowserCollapsed(sizes.front() == 0 && !split->widget(0)->isHidden());
}

void EditorShellController::saveSplit() const {
  auto* split = splitter();
  if (!split || autosaveName_.empty()) return;
  QSettings settings(QString::fromStdString(ZVOptions::settingsFile().string()), QSettings::IniFormat);
  settings.setValue(QString::fromStdString(autosaveName_), split->saveState());
  settings.setValue(libraryHiddenKey(autosaveName_), split->count() > 0 && split->widget(0)->isHidden());
  if (browserWidth_) {
    settings.setValue(libraryWidthKey(autosaveName_), *browserWidth_);
  } else {
    settings.remove(libraryWidthKey(autosaveName_));
  }
}

void EditorShellController::splitMoved() {
  auto* split = splitter();
  if (!split || split->count() < 1) return;
  const int width = split->sizes().value(0);
  // Mid-drag the library passes every width down to its least before it shuts: the width it
  // comes back at is the one it had when the handle was taken.
  if (width > 0 && !handlePressed_) browserWidth_ = width;
  if (!split->widget(0)->isHidden()) setBrowserCollapsed(width == 0);
  saveSplit();
}

void EditorShellController::setBrowserCollapsed(bool collapsed) {
  auto* split = splitter();
  if (!split || split->count() < 1 || collapsed == browserCollapsed_) return;
  browserCollapsed_ = collapsed;
  QWidget* pane = split->widget(0);
  // A library out of sight takes no keys and no commands: its list would delete, rename or make
  // a folder where the musician cannot see it. The keys go to the editor beside it.
  QWidget* focus = pane->window()->focusWidget();
  const bool hadFocus = collapsed && focus && pane->isAncestorOf(focus);
  pane->setEnabled(!collapsed);
  if (hadFocus) split->setFocus(Qt::OtherFocusReason);
  if (browserShownChanged_) browserShownChanged_();
}

void EditorShellController::showBrowser(bool show) {
  auto* split = splitter();
  if (!split || split->count() < 1) return;
  if (show == isBrowserShown()) return;
  QWidget* pane = split->widget(0);
  if (show) {
    pane->setVisible(true);
    browserCollapsed_ = false;
    pane->setEnabled(true);
    // The handle comes back with the library; laid out now, before the sizes are given, so that
    // the room it takes comes from the editor and the library gets its width to the pixel.
    split->refresh();
    QList<int> sizes = split->sizes();
    const int width = browserWidth_.value_or(browserDefaultWidth);
    if (sizes.size() > 1) sizes[1] -= width - sizes[0];
    sizes[0] = width;
    split->setSizes(sizes);
  } else {
    auto sizes = split->sizes();
    if (sizes[0] > 0) browserWidth_ = sizes[0];
    if (sizes.size() > 1) sizes[1] += sizes[0];
    sizes[0] = 0;
    pane->setVisible(false);
    split->setSizes(sizes);
  }
  // What is kept is what the musician sees, shown or hidden, and the width it comes back at.
  saveSplit();
  if (browserShownChanged_) browserShownChanged_();
}

bool EditorShellController::isBrowserShown() const {
  auto* split = splitter();
  return split && split->count() > 0 && !split->widget(0)->isHidden() && !browserCollapsed_;
}

void EditorShellController::showMidiMapOverview(bool show) {
  auto* split = splitter();
  // The overview takes the editor's place and room: the library beside it keeps its width.
  const QList<int> sizes = split ? split->sizes() : QList<int>();
  auto keepSizes = [&] {
    if (!split || sizes.size() < 2) return;
    QList<int> kept = sizes.mid(0, 2);
    while (kept.size() < split->count()) kept.push_back(0);
    split->setSizes(kept);
  };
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
      keepSizes();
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
    keepSizes();
  }
}

// ---- MIDI commands ----

void EditorShellController::midiObservation() {
  if (!module_ || !module_->synthEditor()) return;
  observeStatus(module_->synthEditor()->status());
  module_->synthEditor()
      ->sendOutcomes()
      .observeOn(main_)
      .subscribe([self = QPointer<EditorShellController>(this)](const SendOutcome& outcome) {
        if (self) self->sendEnded(outcome);
      })
      .disposed(disposeBag_);
  module_->finishingMidi()
      .observeOn(main_)
      .subscribe([self = QPointer<EditorShellController>(this)](bool finishing) {
        if (self && finishing) self->moduleFinishing();
      })
      .disposed(disposeBag_);
}

void EditorShellController::moduleFinishing() {
  // The module ends (the program quits): the send this window shows stops once the object on
  // its way has left, as after its Cancel. That may take long (a bank that goes only whole),
  // and the program waits for it, so the sheet says so until then, due or not.
  if (!current_ || !following_ || current_->isFetch() || cancelAsked_) return;
  if (ownJobs_.contains(current_->job) ? !isWindowShown() : !isKeyWindow()) return;
  auto* sheet = transferSheet();
  // Only the musician dismisses a failure, once it has been read.
  if (sheet && sheet->holdsFailure()) return;
  cancelAsked_ = true;
  if (!sheet || !sheetFollows_ || sheet->showsEnd()) {
    sheet = presentSheet(false);
    sheetFollows_ = true;
    sheet->showStatus(lastProgress_ ? *lastProgress_ : RxMidi::Status::started(*current_, 0));
    present(presented_, false);
  }
  sheet->showFinishing();
}

void EditorShellController::observeStatus(const Observable<RxMidi::Status>& status) {
  status.observeOn(main_)
      .subscribe([self = QPointer<EditorShellController>(this)](const RxMidi::Status& status) {
        if (self) self->statusArrived(status);
      })
      .disposed(disposeBag_);
}

void EditorShellController::scheduleDismiss() {
  dismissTimer_.dispose();
  dismissTimer_ = main_.schedule(300ms, [self = QPointer<EditorShellController>(this)] {
    if (self) self->finalDismiss();
  });
}

bool EditorShellController::betweenParts(const RxMidi::Status& status) {
  if (!partsToCome_ || !current_) return false;
  const std::uint64_t job = current_->job;
  return std::visit(Overloaded{
                        [&](const RxMidi::Status::Started& k) {
                          // The window's own command is shown, whatever it comes between: another
                          // of its jobs, or a fetch of its data.
                          between_ = k.command.job != job && !ownJobs_.contains(k.command.job) &&
                                     !(k.command.isFetch() && holdsWindow(k.command));
                          return between_;
                        },
                        [&](const RxMidi::Status::Updated& k) { return between_ && k.command.job != job; },
                        [&](const RxMidi::Status::Progressed& k) { return between_ && k.command.job != job; },
                        [&](const RxMidi::Status::Nufinished& k) {
                          if (!between_ || k.command.job == job) return false;
                          between_ = false;
                          return true;
                        },
                        [&](const RxMidi::Status::Failed& k) {
                          // The send followed failing is its own end, whatever ran between its parts.
                          if (k.job == job) {
                            between_ = false;
                            return false;
                          }
                          return std::exchange(between_, false);
                        },
                        [&](const RxMidi::Status::Canceled& k) {
                          if (k.job == job) return false;
                          return std::exchange(between_, false) || k.job != 0;
                        },
                        [](const auto&) { return false; },
                    },
                    status.kind);
}

void EditorShellController::partStarted(const RxMidi::Status& started, const RxMidi::Command& command) {
  // The send goes on: its sheet, or the time until it is due, runs on from its first part.
  partsToCome_ = false;
  current_ = command;
  if (auto* sheet = transferSheet(); sheet && sheetFollows_) {
    dismissTimer_.dispose();
    sheet->showStatus(started);
  }
}

void EditorShellController::own(std::uint64_t job, bool fetch) {
  if (job == 0) return;
  ownJobs_.insert(job);
  pending_.emplace_back(job, fetch);
  updateWaiting();
}

void EditorShellController::noteRunning(const RxMidi::Status& status) {
  const auto begun = [this](const RxMidi::Command& command) {
    if (ownJobs_.contains(command.job)) {
      std::erase_if(pending_, [&](const auto& job) { return job.first == command.job; });
      elsewhere_.reset();
    } else if (!elsewhere_ || elsewhere_->job != command.job) {
      elsewhere_ = command;
    }
  };
  const auto ended = [this](std::uint64_t job) {
    std::erase_if(pending_, [&](const auto& own) { return own.first == job; });
    if (elsewhere_ && (elsewhere_->job == job || job == 0)) elsewhere_.reset();
  };
  std::visit(Overloaded{
                 [&](const RxMidi::Status::Started& k) { begun(k.command); },
                 [&](const RxMidi::Status::Updated& k) { begun(k.command); },
                 [&](const RxMidi::Status::Progressed& k) { begun(k.command); },
                 // A part's end too: the runner may take what waits before the next part.
                 [&](const RxMidi::Status::Nufinished& k) { ended(k.command.job); },
                 [&](const RxMidi::Status::Failed& k) { ended(k.job); },
                 [&](const RxMidi::Status::Canceled& k) { ended(k.job); },
                 [&](const RxMidi::Status::Error& k) { ended(k.job); },
                 [](const auto&) {},
             },
             status.kind);
}

std::string EditorShellController::waitingText(const RxMidi::Command& running) const {
  const auto editor = module_ ? module_->synthEditor() : nullptr;
  const std::string kind = running.isFetch() ? "fetch" : editor && editor->isSave(running.job) ? "save" : "send";
  if (const auto owner = editor ? editor->jobOwner(running.job) : std::nullopt)
    return "Waiting for " + *owner + "'s " + kind + " to finish...";
  return "Waiting for another " + kind + " to finish...";
}

void EditorShellController::updateWaiting() {
  std::erase_if(pending_, [this](const auto& job) { return !ownJobs_.contains(job.first); });
  std::erase_if(waited_, [this](std::uint64_t job) { return !ownJobs_.contains(job); });
  const bool ownFollowed = following_ && current_ && ownJobs_.contains(current_->job);
  if (pending_.empty() || ownFollowed) {
    waitTimer_.dispose();
    if (waitingJob_ != 0) endWaiting();
    return;
  }
  if (!elsewhere_) {
    // Nothing else runs: the job begins in a moment, or nothing of it goes at all (the
    // instrument does not hear that data). It is shown again if it waits after all.
    waitTimer_ = main_.schedule(1s, [self = QPointer<EditorShellController>(this)] {
      if (!self || self->elsewhere_) return;
      self->pending_.clear();
      if (self->waitingJob_ != 0) self->endWaiting();
    });
    return;
  }
  waitTimer_.dispose();
  const auto [job, fetch] = pending_.front();
  // What runs is another window's, or no window's: this window shows its own job instead.
  if (following_) {
    following_ = false;
    partsToCome_ = false;
    between_ = false;
    current_.reset();
    progressTimer_.dispose();
  }
  waitingJob_ = job;
  for (const auto& own : pending_) waited_.insert(own.first);
  updateEscape();
  // Shown once the musician can see it: back in the window, or once its dialog has gone.
  if (!isWindowShown() || openDialog()) return;
  auto* sheet = transferSheet();
  if (sheet && sheet->holdsFailure()) return;
  if (!sheet || sheetHolds_ != fetch) {
    sheet = presentSheet(fetch);
    sheet->showWaiting(waitingText(*elsewhere_));
    sheetFollows_ = true;
    present(presented_, fetch);
    return;
  }
  dismissTimer_.dispose();
  sheetFollows_ = true;
  sheet->showWaiting(waitingText(*elsewhere_));
}

void EditorShellController::endWaiting() {
  waitingJob_ = 0;
  updateEscape();
  if (auto* sheet = transferSheet(); sheet && sheet->showsWaiting()) finalDismiss();
}

void EditorShellController::updateEscape() {
  if (!escape_) return;
  const bool followed = following_ && current_ && (current_->isFetch() || ownJobs_.contains(current_->job));
  escape_->setEnabled(waitingJob_ != 0 || followed);
}

bool EditorShellController::concerns(const RxMidi::Status& status) {
  const std::uint64_t job = status.job();
  const auto* finished = std::get_if<RxMidi::Status::Nufinished>(&status.kind);
  const bool ends = status.isTerminal() && !(finished && finished->remaining != 0);
  if (ownJobs_.contains(job)) {
    // Ended, it is no longer the window's to stop.
    if (ends) ownJobs_.erase(job);
    return true;
  }
  if (following_ && current_ && current_->job == job) return true;
  // A status that names no command is of a job that the window follows, or of none of its own.
  const bool named = std::holds_alternative<RxMidi::Status::Started>(status.kind) ||
                     std::holds_alternative<RxMidi::Status::Updated>(status.kind) ||
                     std::holds_alternative<RxMidi::Status::Progressed>(status.kind) || finished;
  if (!named) return false;
  // Another window's send or fetch is that window's to show.
  const auto editor = module_ ? module_->synthEditor() : nullptr;
  return !(editor && editor->isClaimed(job));
}

void EditorShellController::statusArrived(const RxMidi::Status& status) {
  noteRunning(status);
  // While a job of its own waits, the window shows that job, not what runs before it. Asked
  // before `concerns`, which forgets a job of the window's once it has ended.
  const bool ownJob = ownJobs_.contains(status.job());
  const bool ownStatus = ownJob || (following_ && current_ && current_->job == status.job());
  if (concerns(status) && !betweenParts(status) && (pending_.empty() || ownStatus)) follow(status, ownJob);
  updateWaiting();
}

void EditorShellController::follow(const RxMidi::Status& status, bool ownJob) {
  latestStatus_ = status;
  std::visit(Overloaded{
                 [&](const RxMidi::Status::Started& k) {
                   if (partsToCome_ && following_ && current_ && current_->job == k.command.job) {
                     partStarted(status, k.command);
                   } else {
                     commandStarted(status, k.command);
                   }
                 },
                 [&](const RxMidi::Status::Updated& k) {
                   // A window opened while a command runs learns of it here.
                   if (!current_) commandStarted(status, k.command);
                   if (following_) forward(status);
                 },
                 [&](const RxMidi::Status::Progressed& k) {
                   if (!current_) commandStarted(status, k.command);
                   if (!following_) return;
                   lastProgress_ = status;
                   forward(status);
                 },
                 [&](const RxMidi::Status::Nufinished& k) {
                   if (!following_) return;
                   forward(status);
                   // More of the same command, or of the send it is a part of, is still to run:
                   // the sheet that is due for the send comes all the same.
                   if (k.remaining != 0) {
                     partsToCome_ = k.command.job != 0 && !k.command.isFetch();
                     if (!partsToCome_) progressTimer_.dispose();
                     return;
                   }
                   progressTimer_.dispose();
                   commandEnded();
                   if (std::holds_alternative<RxMidi::Command::Nufetch>(k.command.kind) && !presented_) showFetchComplete();
                   scheduleDismiss();
                 },
                 [&](const RxMidi::Status::Failed& k) {
                   if (!following_) return;
                   const bool fetch = current_ && current_->isFetch();
                   // A send of the window's, or one its sheet shows, that the MIDI output broke
                   // off says so, and what of it arrived, until the musician has read it.
                   const bool shownSend = !fetch && !k.reason.empty() && (ownJob || (transferSheet() && sheetFollows_));
                   if (shownSend) {
                     failedJob_ = k.job;
                     showFailure(status);
                     commandEnded();
                     return;
                   }
                   // A fetch that brought the wrong data, or none, says so until the musician has read it.
                   if (k.reason.empty() || !fetch) {
                     forward(status);
                     commandEnded();
                     scheduleDismiss();
                   } else {
                     showFailure(status);
                     commandEnded();
                   }
                 },
                 [&](const RxMidi::Status::Canceled&) {
                   if (!following_) return;
                   const bool finished = cancelAsked_ && transferSheet() && transferSheet()->showsFinishing();
                   forward(status);
                   commandEnded();
                   // What the window's Cancel waited for has left: the account follows over it.
                   if (finished) {
                     finalDismiss();
                   } else {
                     scheduleDismiss();
                   }
                 },
                 // The runner reports an error only for a command it refused, never for the one in progress.
                 [](const auto&) {},
             },
             status.kind);
}

void EditorShellController::commandStarted(const RxMidi::Status& started, const RxMidi::Command& command) {
  current_ = command;
  lastProgress_.reset();
  // A fetch is the window's whose data it brings. A send names no window: it is shown where the
  // musician works when its sheet is due.
  following_ = command.isFetch() ? holdsWindow(command) : true;
  cancelAsked_ = false;
  updateEscape();
  if (!following_) return;
  if (command.isFetch()) unreadFailure_.reset();
  progressTimer_.dispose();
  auto* waiting = transferSheet();
  if (waiting && waiting->showsWaiting()) {
    // The sheet that showed the job waiting shows it going.
    waitingJob_ = 0;
    dismissTimer_.dispose();
    sheetFollows_ = true;
    waiting->showStatus(started);
    updateEscape();
    return;
  }
  // The sheet of a command that completed stays over the next one of the same kind, which
  // follows at once; a cancel, or the end of another kind, stays its time, and the new
  // command's sheet replaces it.
  auto* sheet = transferSheet();
  const bool completed = sheet && sheet->latestStatus() && std::holds_alternative<RxMidi::Status::Nufinished>(sheet->latestStatus()->kind);
  if (completed && command.isFetch() == sheetHolds_) {
    dismissTimer_.dispose();
    sheetFollows_ = true;
    sheet->showStatus(started);
    return;
  }
  // A dump the musician has to start on the instrument is asked for at once; so is a send of
  // several commands whose whole size takes long, however short its first part.
  // So is one the window showed waiting.
  const double sendTime = command.isFetch() ? 0.0 : static_cast<double>(command.jobBytes) / RxMidiCommunicator::midiBytesPerSecond;
  const bool waited = waited_.erase(command.job) > 0;
  auto delay = command.totalTime() > 2.0 || sendTime > 2.0 || command.asksNothing() || waited ? std::chrono::duration_cast<Duration>(10ms)
                                                                                              : std::chrono::duration_cast<Duration>(2s);
  if (sheet && sheet->showsEnd()) delay = std::max<Duration>(delay, 300ms);
  progressDue_ = false;
  progressTimer_ = main_.schedule(delay, [self = QPointer<EditorShellController>(this)] {
    if (!self) return;
    self->progressDue_ = true;
    self->showMidiProgress();
  });
}

void EditorShellController::forward(const RxMidi::Status& status) {
  if (auto* sheet = transferSheet(); sheet && sheetFollows_) sheet->showStatus(status);
}

void EditorShellController::commandEnded() {
  following_ = false;
  partsToCome_ = false;
  between_ = false;
  sheetFollows_ = false;
  current_.reset();
  lastProgress_.reset();
  progressTimer_.dispose();
  progressDue_ = false;
  updateEscape();
}

bool EditorShellController::isKeyWindow() const {
  if (isKey_) return isKey_();
  const auto* v = viewIfLoaded();
  // The musician who works in the window's sheet works in the window.
  return v && (v->window()->isActiveWindow() || (presented_ && presented_->isActiveWindow()));
}

bool EditorShellController::isWindowShown() const {
  if (isKeyWindow()) return true;
  const auto* v = viewIfLoaded();
  return v && v->window()->isVisible() && !v->window()->isMinimized();
}

MidiCommViewController* EditorShellController::transferSheet() const {
  return presented_ ? sheet_.data() : nullptr;
}

void EditorShellController::showMidiProgress() {
  // Nothing comes over a dialog of the window: it is shown once the dialog has gone.
  if (openDialog()) return;
  auto* sheet = transferSheet();
  // The musician is back in a window whose fetch, or its failure, was shown while they were elsewhere.
  if (sheet && sheetHolds_ && presented_->windowModality() != Qt::WindowModal && isKeyWindow()) present(presented_, true);
  if (sheet && sheet->holdsFailure()) return;
  if (unreadFailure_ && isWindowShown()) {
    const RxMidi::Status failure = *unreadFailure_;
    unreadFailure_.reset();
    showFailure(failure);
    return;
  }
  if (waitingJob_ != 0 && !sheet) updateWaiting();
  if (!current_ || !following_ || !progressDue_ || (sheet && !sheet->showsEnd())) return;
  const bool fetch = current_->isFetch();
  // A command the musician has asked to stop is not shown again while it stops, but for a send
  // that finishes the object on its way: its sheet says so, as after a Cancel.
  if (cancelAsked_ && fetch) return;
  // A send of no window's is shown where the musician works; the window's own send over it, as
  // a fetch over the window whose data it brings, since that replaces what they would do there.
  const bool own = ownJobs_.contains(current_->job);
  if (fetch || own ? !isWindowShown() : !isKeyWindow()) return;
  sheet = presentSheet(fetch);
  sheetFollows_ = true;
  sheet->showStatus(lastProgress_ ? *lastProgress_ : RxMidi::Status::started(*current_, 0));
  if (cancelAsked_) sheet->showFinishing();
  present(presented_, fetch);
}

void EditorShellController::present(QWidget* dialog, bool holds) {
  auto* shown = static_cast<QDialog*>(dialog);
  const bool key = isKeyWindow();
  if (holds && key) {
    // A modal window takes the keys as it comes: only the musician's own window gets one.
    if (shown->isVisible() && shown->windowModality() != Qt::WindowModal) shown->hide();
    shown->setAttribute(Qt::WA_ShowWithoutActivating, false);
    shown->open();
    return;
  }
  // A sheet over a window the musician is not in does not take their keys: it holds the window
  // once they come back to it.
  shown->setWindowModality(Qt::NonModal);
  shown->setAttribute(Qt::WA_ShowWithoutActivating, !key);
  // A window manager may map a window that comes without the keys over every other, the window
  // the musician is in too: that one comes back over it once the sheet is on the screen, and
  // the sheet stays with its own window, beneath.
  QWidget* active = QApplication::activeWindow();
  if (!key && !shown->isVisible() && active && active != shown && active != view()->window()) {
    inFront_ = active;
    comingUnder_ = shown;
  }
  shown->show();
}

MidiCommViewController* EditorShellController::presentSheet(bool holds) {
  dismissTimer_.dispose();
  sheetFollows_ = false;
  sheetHolds_ = holds;
  if (presented_) {
    presented_->hide();
    presented_->deleteLater();
  }
  auto* dialog = new SheetDialog(
      view(),
      [self = QPointer<EditorShellController>(this)] {
        if (self && self->sheet_) self->sheet_->cancel();
      },
      [self = QPointer<EditorShellController>(this)] { return self && self->givesWayToClose(); });
  auto* layout = new QVBoxLayout(dialog);
  // The sheet's one size is the dialog's: nothing the command reports moves its button.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  auto* sheet = new MidiCommViewController(dialog);
  layout->addWidget(sheet);
  sheet->setCancel([self = QPointer<EditorShellController>(this)] {
    if (self) self->cancelCommand();
  });
  sheet->setDismiss([self = QPointer<EditorShellController>(this)] {
    if (self) self->finalDismiss(true);
  });
  presented_ = dialog;
  sheet_ = sheet;
  return sheet;
}

void EditorShellController::cancelCommand() {
  if (waitingJob_ != 0 && module_ && module_->synthEditor()) {
    // It has not begun: nothing of it goes.
    const std::uint64_t job = std::exchange(waitingJob_, 0);
    std::erase_if(pending_, [job](const auto& own) { return own.first == job; });
    canceledJob_ = job;
    module_->synthEditor()->cancelSend(job);
    updateEscape();
    if (transferSheet()) finalDismiss();
    // The next that waits shows.
    updateWaiting();
    return;
  }
  // Once: a second cancel before the runner has said so would stop the command after it.
  if (!following_ || cancelAsked_ || !module_ || !module_->synthEditor()) return;
  cancelAsked_ = true;
  const std::uint64_t job = current_ ? current_->job : 0;
  canceledJob_ = job;
  // A send or a fetch is stopped by its job, wherever it stands: between two parts the runner
  // may be busy with another command, and the command at its front may be another window's.
  if (job != 0) {
    module_->synthEditor()->cancelSend(job);
  } else {
    module_->synthEditor()->cancel();
  }
  // The musician asked for it to stop. A fetch stops at once: its sheet goes with the request,
  // and what they do next in the window is the window's at once. A send lets the object on its
  // way finish, which may take long (a bank that goes only whole): the sheet says so until the
  // runner reports the stop, and goes then.
  const bool send = current_ && !current_->isFetch();
  if (!transferSheet() || !sheetFollows_) {
    // Stopped before its sheet was due (Escape at once): the sheet comes, saying what it
    // finishes, unless the stop comes first.
    if (!send) return;
    progressDue_ = false;
    progressTimer_ = main_.schedule(finishingSheetDelay, [self = QPointer<EditorShellController>(this)] {
      if (!self) return;
      self->progressDue_ = true;
      self->showMidiProgress();
    });
    return;
  }
  if (send) {
    transferSheet()->showFinishing();
  } else {
    finalDismiss();
  }
}

void EditorShellController::showFailure(const RxMidi::Status& failure) {
  auto* sheet = transferSheet();
  if (sheet && sheet->holdsFailure()) {
    // The earlier one is read first.
    unreadFailure_ = failure;
    return;
  }
  if (openDialog()) {
    // Said once the dialog over the window has gone.
    unreadFailure_ = failure;
    return;
  }
  if (sheet && sheetFollows_) {
    // The sheet that showed the fetch shows its failure too.
    dismissTimer_.dispose();
    sheet->showStatus(failure);
    sheetHolds_ = true;
    if (!presented_->isVisible() || (presented_->windowModality() != Qt::WindowModal && isKeyWindow())) present(presented_, true);
    return;
  }
  if (!isWindowShown()) {
    unreadFailure_ = failure;
    return;
  }
  // A fetch that failed before its sheet was due gets one.
  presentSheet(true)->showStatus(failure);
  present(presented_, true);
}

void EditorShellController::windowClosing() {
  // What the window started ends with it: nothing of it is shown again.
  ownJobs_.clear();
  pending_.clear();
  waited_.clear();
  waitingJob_ = 0;
  waitTimer_.dispose();
  commandEnded();
  progressTimer_.dispose();
  cancelAsked_ = true;
  canceledJob_ = 0;
  finalDismiss(true);
  if (cancelNotice_) {
    cancelNotice_->hide();
    cancelNotice_->deleteLater();
  }
}

namespace {

/// "A, B and C".
std::string listed(const std::vector<std::string>& names) {
  std::string out;
  for (std::size_t k = 0; k < names.size(); ++k) {
    if (k > 0) out += k + 1 == names.size() ? " and " : ", ";
    out += names[k];
  }
  return out;
}

}  // namespace

std::string EditorShellController::account(const SendOutcome& outcome, bool& completed) const {
  std::vector<std::string> went, partly, doubted, stayed;
  for (const auto& object : outcome.objects) {
    std::string name = object.label;
    if (name.empty() && module_) name = title(module_->truss(), object.path).value_or(object.path.stringPath());
    // A whole bank of data sets that did not arrive whole is told by its data sets; anything
    // else by its objects. Each of those is on the one line of what became of it, so that the
    // counts on the lines add up to the whole.
    const bool bySets = object.units == 1 && object.parts > 0 && object.sent < 1;
    const int of = bySets ? object.parts : std::max(object.units, 1);
    const int arrived = std::clamp(bySets ? object.partsArrived : object.sent, 0, of);
    const int unsure = std::clamp(bySets ? object.partsInDoubt : object.inDoubt, 0, of - arrived);
    int inPart = bySets ? 0 : std::clamp(object.partly, 0, of - arrived - unsure);
    // One object some of whose messages arrived, none told whole or in doubt.
    if (!bySets && of == 1 && arrived == 0 && unsure == 0 && object.begun) inPart = 1;
    const int rest = of - arrived - unsure - inPart;
    const std::string kind = bySets ? " data sets" : " patches";
    const auto count = [&](int n) { return std::to_string(n) + " of its " + std::to_string(of) + kind; };
    // Of a write that goes in the whole bank, what the instrument took is the bank, which may
    // not reach the slot.
    const auto inBank = [&](const std::string& part) {
      if (!object.inWholeBank || !module_) return name + (part.empty() ? "" : " (" + part + ")");
      return title(module_->truss(), object.path).value_or(object.path.stringPath()) + (part.empty() ? "" : " (" + part + ")") + ", for " +
             name;
    };
    if (arrived == of) {
      went.push_back(name);
      continue;
    }
    if (arrived > 0 || inPart > 0) {
      // Cut off after some of it arrived: the instrument holds part of it.
      std::string part = "in part";
      if (of > 1 && arrived > 0) part = count(arrived) + (inPart > 0 ? " whole and " + std::to_string(inPart) + " in part" : "");
      if (of > 1 && arrived == 0) part = count(inPart) + " in part";
      partly.push_back(inBank(part));
    }
    // It went out, and the MIDI system could not tell whether it arrived: the instrument may
    // hold it, or part of it.
    if (unsure > 0) doubted.push_back(inBank(of > 1 ? count(unsure) : ""));
    if (rest > 0) stayed.push_back(of > 1 && rest < of ? inBank(count(rest)) : name);
  }
  const std::string sent = outcome.writes ? "Written" : "Sent";
  const std::string notSent = outcome.writes ? "Not written" : "Not sent";
  // The cancel came while the last object was on its way: it left whole, and with it all.
  completed = partly.empty() && doubted.empty() && stayed.empty();
  if (went.empty() && partly.empty() && doubted.empty()) return "Nothing was " + std::string(outcome.writes ? "written" : "sent") + ".";
  if (completed)
    return std::string(outcome.writes ? "The save" : "The send") + " completed before it could stop. " + sent + ": " + listed(went) + ".";
  std::vector<std::string> lines;
  if (!went.empty()) lines.push_back(sent + ": " + listed(went) + ".");
  if (!partly.empty()) lines.push_back("Partly " + std::string(outcome.writes ? "written" : "sent") + ": " + listed(partly) + ".");
  if (!doubted.empty()) lines.push_back("Went out, but whether it arrived is not known: " + listed(doubted) + ".");
  // Only what was not: where everything went out in some way, there is no such line.
  if (!stayed.empty()) lines.push_back(notSent + ": " + listed(stayed) + ".");
  std::string text;
  for (const auto& line : lines) text += (text.empty() ? "" : "\n") + line;
  return text;
}

void EditorShellController::sendEnded(const SendOutcome& outcome) {
  if (outcome.job != 0 && outcome.failure && outcome.job == failedJob_) {
    // The failure shown says what of the send arrived, in place of the runner's count.
    failedJob_ = 0;
    if (canceledJob_ == outcome.job) canceledJob_ = 0;
    if (outcome.objects.empty()) return;
    bool completed = false;
    const std::string cause = outcome.failure->substr(0, outcome.failure->find('\n'));
    const RxMidi::Status told = RxMidi::Status::failed(cause + "\n" + account(outcome, completed), outcome.job);
    if (auto* sheet = transferSheet();
        sheet && sheet->holdsFailure() && sheet->latestStatus() && sheet->latestStatus()->job() == outcome.job) {
      sheet->showStatus(told);
    } else if (unreadFailure_ && unreadFailure_->job() == outcome.job) {
      unreadFailure_ = told;
    }
    return;
  }
  // The send this window's Cancel was for, however it ended: one that had left whole by then
  // is said to have completed.
  if (outcome.job == 0 || outcome.job != canceledJob_) return;
  canceledJob_ = 0;
  if (!isWindowShown() || outcome.objects.empty()) return;
  bool completed = false;
  const std::string text = account(outcome, completed);
  if (cancelNotice_) cancelNotice_->deleteLater();
  // Escape and OK close it alike: it only tells.
  auto* dialog = new QDialog(view());
  auto* layout = new QVBoxLayout(dialog);
  auto* heading = new QLabel(completed ? QStringLiteral("Complete!") : QStringLiteral("Canceled."), dialog);
  QFont font = heading->font();
  font.setBold(true);
  heading->setFont(font);
  layout->addWidget(heading);
  auto* detail = new QLabel(QString::fromStdString(text), dialog);
  detail->setWordWrap(true);
  detail->setMinimumWidth(360);
  detail->setTextInteractionFlags(Qt::TextSelectableByMouse);
  layout->addWidget(detail);
  auto* ok = new QPushButton(QStringLiteral("OK"), dialog);
  ok->setDefault(true);
  layout->addWidget(ok, 0, Qt::AlignRight);
  QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  cancelNotice_ = dialog;
  present(dialog, true);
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
  if (!isKeyWindow() || openDialog()) return;
  auto* dialog = new SheetDialog(view(), [self = QPointer<EditorShellController>(this)] {
    if (self) self->finalDismiss();
  });
  auto* layout = new QVBoxLayout(dialog);
  layout->addWidget(new QLabel(QStringLiteral("Complete!"), dialog));
  presented_ = dialog;
  sheet_ = nullptr;
  sheetFollows_ = false;
  sheetHolds_ = false;
  present(dialog, true);
}

void EditorShellController::finalDismiss(bool evenAFailure) {
  if (!presented_) return;
  // Only the musician dismisses a failure, once it has been read.
  const bool failure = transferSheet() && transferSheet()->holdsFailure();
  if (!evenAFailure && failure) return;
  dismissTimer_.dispose();
  presented_->hide();
  presented_->deleteLater();
  presented_ = nullptr;
  sheet_ = nullptr;
  sheetFollows_ = false;
  sheetHolds_ = false;
  standingAside_ = false;
  // What waited behind the failure read: another failure, or the window's next command.
  if (failure) showMidiProgress();
}

// ---- Computer keyboard ----

std::optional<int> EditorShellController::keyIndex(const QKeyEvent& event) const {
  if (event.text().isEmpty() || !ZVOptions::computerMIDIKeyboardEnabled()) return std::nullopt;
  // A key with Ctrl, Alt or Meta is a shortcut's, pressed or released.
  if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return std::nullopt;
  const std::string chars = event.text().toStdString();
  for (std::size_t k = 0; k < midiKeys.size(); ++k)
    if (chars == midiKeys[k]) return static_cast<int>(k);
  return std::nullopt;
}

bool EditorShellController::keyDown(const QKeyEvent& event) {
  const auto index = keyIndex(event);
  if (!index) {
    finishReleases();
    return false;
  }
  if (event.isAutoRepeat()) return true;
  // The press of the same time as the key's release is the window system's repeat: the key
  // never went up.
  if (auto pending = pendingReleases_.find(*index); pending != pendingReleases_.end() && pending->second.timestamp == event.timestamp()) {
    pending->second.timer.dispose();
    pendingReleases_.erase(pending);
    finishReleases();
    return true;
  }
  finishReleases();
  if (heldKeys_.count(*index)) return true;
  heldKeys_[*index] = event.key();
  if (auto* keys = keysController()) keys->noteOnForIndex(*index);
  return true;
}

bool EditorShellController::keyUp(const QKeyEvent& event) {
  if (endHeldKey(event)) return true;
  // A release whose press played nothing (a shortcut's, or typed elsewhere) plays nothing.
  return keyIndex(event).has_value();
}

bool EditorShellController::endHeldKey(const QKeyEvent& event) {
  auto held = heldKeys_.end();
  if (event.key() != 0)
    held = std::find_if(heldKeys_.begin(), heldKeys_.end(), [&](const auto& entry) { return entry.second == event.key(); });
  if (held == heldKeys_.end())
    if (const auto index = keyIndex(event)) held = heldKeys_.find(*index);
  // The window system repeats one key at a time, its release and press back to back: after any
  // other key the releases that wait are real.
  const int index = held == heldKeys_.end() ? -1 : held->first;
  if (!pendingReleases_.count(index)) finishReleases();
  if (held == heldKeys_.end()) return false;
  // Releases of a held key repeat too; only the last one ends the note.
  if (event.isAutoRepeat() || pendingReleases_.count(index)) return true;
  auto& pending = pendingReleases_[index];
  pending.timestamp = event.timestamp();
  pending.timer = main_.schedule(repeatPairWait, [self = QPointer<EditorShellController>(this), index] {
    if (self) self->finishRelease(index);
  });
  return true;
}

void EditorShellController::finishReleases() {
  while (!pendingReleases_.empty()) finishRelease(pendingReleases_.begin()->first);
}

void EditorShellController::finishRelease(int index) {
  if (auto pending = pendingReleases_.find(index); pending != pendingReleases_.end()) {
    pending->second.timer.dispose();
    pendingReleases_.erase(pending);
  }
  if (!heldKeys_.erase(index)) return;
  if (auto* keys = keysController()) keys->noteOffForIndex(index);
}

void EditorShellController::releaseHeldKeys() {
  for (auto& pending : pendingReleases_) pending.second.timer.dispose();
  pendingReleases_.clear();
  const auto held = std::move(heldKeys_);
  heldKeys_.clear();
  auto* keys = keysController();
  if (!keys) return;
  for (const auto& entry : held) keys->noteOffForIndex(entry.first);
  keys->releaseAll();
}

bool EditorShellController::typing() const {
  QWidget* view = viewIfLoaded();
  QWidget* focus = view ? view->window()->focusWidget() : nullptr;
  if (!focus) return false;
  // A knob's value typed in reads digits alone, unless it reads a text of its own: the keys
  // that play notes are no digits, so they still play there.
  for (QWidget* up = focus->parentWidget(); up && up != view; up = up->parentWidget())
    if (auto* knob = dynamic_cast<ZVDragControl*>(up)) return knob->isEditingText() && knob->valueParser();
  if (auto* line = qobject_cast<QLineEdit*>(focus)) return !line->isReadOnly();
  if (auto* text = qobject_cast<QTextEdit*>(focus)) return !text->isReadOnly();
  if (auto* plain = qobject_cast<QPlainTextEdit*>(focus)) return !plain->isReadOnly();
  if (auto* combo = qobject_cast<QComboBox*>(focus)) return combo->isEditable();
  return qobject_cast<QAbstractSpinBox*>(focus) != nullptr;
}

bool EditorShellController::eventFilter(QObject* watched, QEvent* event) {
  QWidget* view = viewIfLoaded();
  if (!view) return false;
  QWidget* window = view->window();
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
      // The window system hands a key to the window before any widget of it: the list, a
      // knob or the toolbar would otherwise take a press or a release and leave its pair.
      if (!window->windowHandle() || watched != static_cast<QObject*>(window->windowHandle())) return false;
      const auto& key = static_cast<const QKeyEvent&>(*event);
      if (event->type() == QEvent::KeyPress) return !typing() && keyDown(key);
      return endHeldKey(key) || (!typing() && keyIndex(key));
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease: {
      // Seen before the handle moves the split: the width the library had when it was taken.
      auto* handle = qobject_cast<QSplitterHandle*>(watched);
      if (!handle || handle->splitter() != splitter() || static_cast<const QMouseEvent*>(event)->button() != Qt::LeftButton) return false;
      handlePressed_ = event->type() == QEvent::MouseButtonPress;
      if (const int width = splitter()->sizes().value(0); handlePressed_ && width > 0 && isBrowserShown()) browserWidth_ = width;
      return false;
    }
    case QEvent::WindowActivate:
      if (watched == window) passActivationToSheet();
      return false;
    case QEvent::Expose:
      if (inFront_ && comingUnder_ && watched == static_cast<QObject*>(comingUnder_->windowHandle()) &&
          comingUnder_->windowHandle()->isExposed()) {
        QWidget* front = std::exchange(inFront_, nullptr);
        if (front->isVisible() && QApplication::activeWindow() == front) front->raise();
      }
      return false;
    case QEvent::WindowDeactivate:
    case QEvent::Hide:
    case QEvent::Close:
      if (watched == window && !heldKeys_.empty()) releaseHeldKeys();
      if (event->type() == QEvent::Hide) {
        auto* hidden = qobject_cast<QDialog*>(watched);
        if (hidden && hidden != presented_ && hidden->parentWidget() && hidden->parentWidget()->window() == window) {
          QMetaObject::invokeMethod(
              this,
              [self = QPointer<EditorShellController>(this)] {
                if (self) self->dialogsChanged();
              },
              Qt::QueuedConnection);
        }
      }
      return false;
    case QEvent::ShortcutOverride: {
      // A value being typed takes its own Escape, which leaves it as it was; the window's job
      // is stopped by the next one.
      const auto& key = static_cast<const QKeyEvent&>(*event);
      auto* widget = qobject_cast<QWidget*>(watched);
      const bool here = widget ? widget->window() == window : watched == static_cast<QObject*>(window->windowHandle());
      if (key.key() != Qt::Key_Escape || !here || !escape_ || !escape_->isEnabled() || !typing()) return false;
      event->accept();
      return true;
    }
    case QEvent::Show: {
      // A menu takes the keys of every window; a sheet those of the window it holds.
      auto* shown = qobject_cast<QWidget*>(watched);
      if (!shown || !shown->isWindow() || shown == window) return false;
      if (qobject_cast<QDialog*>(shown) && shown != presented_ && shown != cancelNotice_ && shown->parentWidget() &&
          shown->parentWidget()->window() == window) {
        QMetaObject::invokeMethod(
            this,
            [self = QPointer<EditorShellController>(this)] {
              if (self) self->dialogsChanged();
            },
            Qt::QueuedConnection);
      }
      const bool popup = shown->windowType() == Qt::Popup;
      const bool sheet = shown->windowModality() == Qt::ApplicationModal ||
                         (shown->windowModality() == Qt::WindowModal && shown->parentWidget() && shown->parentWidget()->window() == window);
      if (popup || sheet) releaseHeldKeys();
      return false;
    }
    default: return false;
  }
}

QWidget* EditorShellController::openDialog() const {
  QWidget* view = viewIfLoaded();
  if (!view) return nullptr;
  QWidget* window = view->window();
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (top == window || top == presented_ || top == cancelNotice_ || !top->isVisible() || !qobject_cast<QDialog*>(top)) continue;
    if (top->parentWidget() && top->parentWidget()->window() == window) return top;
  }
  return nullptr;
}

void EditorShellController::dialogsChanged() {
  // A dialog opened over the sheet would lie under it: the musician would answer what they
  // cannot read (Return saving into a slot they never saw). The sheet stands aside meanwhile.
  if (openDialog()) {
    if (presented_ && presented_->isVisible()) {
      presented_->hide();
      standingAside_ = true;
    }
    return;
  }
  if (std::exchange(standingAside_, false) && presented_) present(presented_, sheetHolds_);
  // What came due meanwhile.
  showMidiProgress();
}

bool EditorShellController::givesWayToClose() const {
  const MidiCommViewController* sheet = transferSheet();
  if (!sheet || !sheet->showsWaiting() || !presented_->isVisible()) return false;
  // Another dialog of the window (a question, a file chooser) keeps it open as it would anyway.
  QWidget* holding = holdingSheet();
  return !holding || holding == presented_;
}

QWidget* EditorShellController::holdingSheet() const {
  QWidget* view = viewIfLoaded();
  if (!view) return nullptr;
  QWidget* window = view->window();
  if (presented_ && presented_->isVisible() && presented_->windowModality() == Qt::WindowModal) return presented_;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (top != window && top->isVisible() && top->windowModality() == Qt::WindowModal && top->parentWidget() &&
        top->parentWidget()->window() == window)
      return top;
  }
  return nullptr;
}

void EditorShellController::passActivationToSheet() {
  // The window manager gives the window the keys when the musician clicks beside its sheet,
  // and the toolkit refuses them there while the sheet holds it: the sheet takes them instead.
  QWidget* sheet = holdingSheet();
  if (!sheet) return;
  QMetaObject::invokeMethod(
      sheet,
      [sheet = QPointer<QWidget>(sheet)] {
        if (!sheet || !sheet->isVisible() || sheet->windowModality() != Qt::WindowModal) return;
        sheet->raise();
        sheet->activateWindow();
      },
      Qt::QueuedConnection);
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
