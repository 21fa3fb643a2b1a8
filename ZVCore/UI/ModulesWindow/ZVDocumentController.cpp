/*
 * Keeps the application's windows in step with the running modules, loads a chosen file into the
 * editor window in use, and carries the set of shown windows from one run to the next. Closures
 * that may run after the controller has gone hold it through a QPointer and check it first.
 * Remembering starts from show, hide and quit events caught by an application-wide filter, which
 * ask for one write on the next turn. Restoring waits for both the module list and the providers,
 * then reopens each window by its identifier. The flags restoring_, quitting_, keepPending_ and
 * keptAtQuit_ keep the two apart, so that half-restored or half-closed windows do not overwrite
 * the remembered list.
 */
#include "ZVCore/UI/ModulesWindow/ZVDocumentController.h"

#include <QApplication>
#include <QFileDialog>
#include <QMainWindow>
#include <QMessageBox>
#include <QSettings>
#include <QUrl>
#include <charconv>
#include <limits>
#include <set>
#include <system_error>
#include <utility>
#include <variant>

#include "ZVAPI/Trusses/SysexTruss.h"
#include "ZVAPI/Vocabulary/Console.h"
#include "ZVCore/Editor/OpenedZevudedov.h"
#include "ZVCore/Editor/SynthEditor.h"
#include "ZVCore/Editor/TrussExtensions.h"
#include "ZVCore/Kernel/Executor.h"
#include "ZVCore/Modules/SynthModule.h"
#include "ZVCore/Modules/SynthModuleManager.h"
#include "ZVCore/UI/ModulesWindow/MyModulesWindowController.h"

namespace zv {

namespace {

// Cuts at each "___", left to right, and gives at least one field, an empty one for empty text.
// "ab___1___4" gives "ab", "1" and "4"; with four underscores, "a____b" gives "a" and "_b".
std::vector<std::string> splitIdentifier(const std::string& identifier) {
  std::vector<std::string> fields;
  std::size_t from = 0;
  while (true) {
    const std::size_t at = identifier.find("___", from);
    if (at == std::string::npos) {
      fields.push_back(identifier.substr(from));
      return fields;
    }
    fields.push_back(identifier.substr(from, at - from));
    from = at + 3;
  }
}

/// A decimal integer with an optional sign, and nothing else.
std::optional<int> decimal(const std::string& text) {
  std::string_view digits(text);
  // from_chars takes a leading minus but no plus, so the plus is taken off here. What follows it
  // must not be another sign: "+5" gives 5, while "++5" and "+-5" give nothing.
  const bool plus = !digits.empty() && digits.front() == '+';
  if (plus) digits.remove_prefix(1);
  if (digits.empty() || digits.front() == '+' || (plus && digits.front() == '-')) return std::nullopt;
  int value = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // Rejects a number too large for int, and text with anything left over: "5x" stops at the x,
  // before the end.
  if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

std::string urlText(const std::filesystem::path& file) { return QUrl::fromLocalFile(QString::fromStdString(file.string())).toString().toStdString(); }

void printOpenError(const std::filesystem::path& file, const std::string& description) {
  print("Error opening doc (" + urlText(file) + "): " + description);
}

}  // namespace

ZVDocumentController::ZVDocumentController(Options options)
    : options_(std::move(options)), windows_(options_.editorWindowFactory) {
  // Built in the body because it takes windows_, which must exist first.
  services_ = std::make_unique<ModulesWindowServices>(
      ModulesWindowServices{options_.moduleManager, options_.midiEngine, options_.main, windows_});
  if (!options_.keyWindow) options_.keyWindow = [] { return QApplication::activeWindow(); };
  // A module that stops running takes its editor windows with it.
  QPointer<ZVDocumentController> self(this);
  // Outputs are handled on the main executor, where one may still arrive after the controller has
  // gone; hence the check of self.
  options_.moduleManager.output()
      .observeOn(options_.main)
      .subscribe([self](const SynthModuleManager::Output& output) {
        if (!self) return;
        std::set<std::string> live;
        for (const auto& [uuid, module] : output.state.activeModules) {
          // An identifier listed as active but without a module behind it does not count as live.
          if (output.state.module(uuid)) live.insert(uuid);
        }
        self->windows_.retainOnly(live);
      })
      .disposed(disposeBag_);
}

// Forgetting the file first makes the event filter and keepSoon do nothing while the windows are
// torn down; otherwise their hiding could be remembered as the user's doing. The subscriptions end
// before the members their callbacks use.
ZVDocumentController::~ZVDocumentController() {
  keepFile_.reset();
  disposeBag_.dispose();
  restorationDisposeBag_.dispose();
}

// Calling this makes the window's controller if there is none. Code that only asks whether the
// window is shown reads the member instead.
MyModulesWindowController* ZVDocumentController::myModulesWindowController() {
  if (!myModulesWindowController_) myModulesWindowController_ = std::make_unique<MyModulesWindowController>(*services_);
  return myModulesWindowController_.get();
}

void ZVDocumentController::showMyModulesWindow() { myModulesWindowController()->showWindow(); }

// A sheet or dialog of an editor window leaves the user working with that window's module.
ModuleEditorWindow* ZVDocumentController::keyEditorWindow() const { return windows_.controllerOwning(options_.keyWindow()); }

bool ZVDocumentController::validateAction(const std::string& action) const {
  if (action == openDocumentAction) {
    const ModuleEditorWindow* editor = keyEditorWindow();
    return editor && editor->takesReplacement();
  }
  return true;
}

void ZVDocumentController::performAction(const std::string& action, QObject*) {
  if (action == openDocumentAction) openDocument();
}

// Returns at once; the answer comes through done when the dialog finishes. Accepting and
// cancelling both end in the finished signal, so one handler serves both, and the dialog then
// deletes itself.
void ZVDocumentController::fileDialogOpenPanel(QWidget* window, std::function<void(std::optional<std::filesystem::path>)> done) {
  auto* dialog = new QFileDialog(window);
  dialog->setFileMode(QFileDialog::ExistingFile);
  dialog->setNameFilter("Sysex files (*.syx)");
  dialog->setWindowModality(Qt::WindowModal);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, done](int result) {
    const QStringList files = dialog->selectedFiles();
    if (result != QDialog::Accepted || files.isEmpty()) {
      done(std::nullopt);
      return;
    }
    done(std::filesystem::path(files.front().toStdString()));
  });
  dialog->open();
}

void ZVDocumentController::openDocument() {
  ModuleEditorWindow* editor = keyEditorWindow();
  if (!editor || !editor->window()) return;
  // The target is fixed before the panel opens: the file goes to the window it was asked for, even
  // if another one is active by the time a file is chosen.
  QPointer<QWidget> window(editor->window());
  QPointer<ZVDocumentController> self(this);
  options_.openPanel(window, [self, window](std::optional<std::filesystem::path> file) {
    if (!self || !file || !window) return;
    // The window may have been closed and dropped while the panel was open.
    if (ModuleEditorWindow* still = self->windows_.controllerOf(window)) self->loadFile(*still, *file);
  });
}

// The object in the window is replaced only in the last step, so a failure on the way leaves the
// window as it was. Failing to get the size or read the data only prints; unsuitable data shows
// the alert; data that fails while the object is made does both.
void ZVDocumentController::loadFile(ModuleEditorWindow& editor, const std::filesystem::path& file) {
  std::error_code error;
  const auto size = std::filesystem::file_size(file, error);
  if (error) {
    printOpenError(file, error.message());
    return;
  }
  const auto truss = editor.truss();
  // A file larger than any sysex data is not read at all; any other is judged by the messages
  // it holds, whatever lies between them.
  if (!truss || size > maxIncomingSysexBytes) {
    showInvalidFileAlert(editor.window());
    return;
  }
  Bytes data;
  try {
    data = bytes(file, *truss);
  } catch (const std::exception& e) {
    printOpenError(file, e.what());
    return;
  }
  if (!holdsFileData(*truss, data)) {
    showInvalidFileAlert(editor.window());
    return;
  }
  std::shared_ptr<AnyZevudedov> object;
  try {
    // Named by the file, as the library names what it opens, unless its data holds a name.
    object = createZevudedov(truss, std::optional<Bytes>(std::move(data)), nameFromURL(file));
    // Inside the try, so that an object refused here is handled like one that could not be made.
    requireReferencePart(*object);
  } catch (const std::exception& e) {
    printOpenError(file, e.what());
    showInvalidFileAlert(editor.window());
    return;
  }
  editor.replaceZevudedov(std::move(object));
}

void ZVDocumentController::showInvalidFileAlert(QWidget* window) {
  auto* alert = new QMessageBox(QMessageBox::Information, QString(), "Invalid Sysex File", QMessageBox::Ok, window);
  alert->setInformativeText("The selected file did not contain valid sysex data for this part of the synth.");
  alert->setWindowModality(Qt::WindowModal);
  alert->setAttribute(Qt::WA_DeleteOnClose);
  // The pointer becomes null by itself once the alert is closed and deleted.
  alert_ = alert;
  alert->open();
}

// Completes at once for the modules window and for an identifier it cannot use. For an enabled
// module it waits until the module runs and its editor has loaded, which may be much later.
void ZVDocumentController::restoreWindow(const std::string& identifier, RestoreCompletion completion) {
  if (identifier == MyModulesWindowController::WindowIdentifier) {
    completion(myModulesWindowController()->window());
    return;
  }
  const auto fields = splitIdentifier(identifier);
  // Kept in a local because item points into it.
  const auto state = options_.moduleManager.state();
  // Each field is read only when there are exactly three. "ab___1___4" asks for module "ab",
  // section 1, row 4.
  const auto* item = fields.size() == 3 ? state.moduleItem(fields[0]) : nullptr;
  const auto section = fields.size() == 3 ? decimal(fields[1]) : std::nullopt;
  const auto row = fields.size() == 3 ? decimal(fields[2]) : std::nullopt;
  // A disabled module never runs, so its window would never come.
  if (!item || !item->enabled || !section || !row) {
    completion(nullptr);
    return;
  }
  const std::string uuid = fields[0];
  const IndexPath indexPath{*section, *row};
  // Set at the first output that holds the module. Further outputs may arrive before the
  // subscription is ended, and would otherwise load the editor and complete a second time.
  auto done = std::make_shared<bool>(false);
  // Shared because the callback needs the handle before subscribe has returned it. Ending it on a
  // later turn also covers an output delivered during subscribe itself, when the handle is not yet
  // assigned.
  auto subscription = std::make_shared<Disposable>();
  QPointer<ZVDocumentController> self(this);
  *subscription = options_.moduleManager.output().subscribe(
      [self, uuid, indexPath, completion, done, subscription](const SynthModuleManager::Output& output) {
        if (*done || !self) return;
        const auto module = output.state.module(uuid);
        if (!module) return;
        *done = true;
        // Taken from inside its own delivery: end it on the next turn.
        self->options_.main.post([subscription] { subscription->dispose(); });
        module->synthEditor()->load([self, uuid, indexPath, completion] {
          if (!self) return;
          // Looked up again by identifier: the module may have stopped or been removed while its
          // editor was loading, and then the completion gets null.
          const auto current = self->options_.moduleManager.state().module(uuid);
          ModuleEditorWindow* window = current ? self->windows_.windowController(current, indexPath) : nullptr;
          completion(window ? window->window() : nullptr);
        });
      });
  // Ends the wait with the controller when the module never comes to run.
  restorationDisposeBag_.insert(Disposable([subscription] { subscription->dispose(); }));
}

// Uses the member pointer, so that saving never makes the modules window. With nothing shown the
// key is removed, and the next start finds an empty list.
void ZVDocumentController::saveOpenWindows(QSettings& settings) const {
  QStringList ids;
  if (myModulesWindowController_ && myModulesWindowController_->window()->isVisible()) ids << MyModulesWindowController::WindowIdentifier;
  for (const auto& id : windows_.visibleWindowIdentifiers()) ids << QString::fromStdString(id);
  if (ids.isEmpty()) settings.remove(openWindowsKey);
  else settings.setValue(openWindowsKey, ids);
}

void ZVDocumentController::restoreOpenWindows(QSettings& settings, std::function<void(bool)> done) {
  std::vector<std::string> identifiers;
  for (const QString& id : settings.value(openWindowsKey).toStringList()) identifiers.push_back(id.toStdString());
  // Lets done be called once only. During a download it hears false early, and the result of the
  // later restoration is then swallowed here.
  auto told = std::make_shared<bool>(false);
  auto tell = [done = std::move(done), told](bool any) {
    if (std::exchange(*told, true)) return;
    if (done) done(any);
  };
  if (identifiers.empty()) {
    tell(false);
    return;
  }
  // Balanced by the decrement at the end of restoreNow. Until then keepSoon writes nothing, so the
  // remembered list outlasts the wait.
  ++restoring_;
  // The list is read in the background and the models are registered at launch: which window
  // can come back is known only once both are in.
  struct Waiting {
    bool read = false;
    bool started = false;
  };
  auto waiting = std::make_shared<Waiting>();
  QPointer<ZVDocumentController> self(this);
  // Run by both subscriptions below, in whatever order they deliver. It goes on only when the list
  // is read and there are providers; a download reports false but leaves started unset, so that a
  // later delivery can still restore.
  auto check = [self, waiting, identifiers, tell]() {
    if (!self || waiting->started) return;
    const auto state = self->options_.moduleManager.state();
    if (!waiting->read || state.providers.empty()) {
      if (std::holds_alternative<SynthModuleManager::ICloudSync::Downloading>(state.iCloudSync.value)) tell(false);
      return;
    }
    // Set before posting, so that another delivery in the same turn does not start a second
    // restoration.
    waiting->started = true;
    // Not inside the manager's delivery: the windows made now subscribe to it themselves.
    self->options_.main.post([self, identifiers, tell] {
      if (self) self->restoreNow(identifiers, tell);
    });
  };
  restorationDisposeBag_.insert(options_.moduleManager.listRead().subscribe([waiting, check](bool read) {
    waiting->read = read;
    check();
  }));
  restorationDisposeBag_.insert(options_.moduleManager.output().subscribe([check](const SynthModuleManager::Output&) { check(); }));
}

void ZVDocumentController::restoreNow(const std::vector<std::string>& identifiers, std::function<void(bool)> done) {
  const auto state = options_.moduleManager.state();
  // Filtered first, so that a module that is not running does not hold up the rest: restoreWindow
  // would wait for an enabled one.
  std::vector<std::string> restorable;
  for (const auto& id : identifiers) {
    const auto fields = splitIdentifier(id);
    if (id == MyModulesWindowController::WindowIdentifier || (fields.size() == 3 && state.module(fields[0]))) restorable.push_back(id);
  }
  // The full count is set before the loop because restoreWindow can complete at once. With two
  // windows it goes 2, 1, 0, and only the last completion finishes.
  auto left = std::make_shared<std::size_t>(restorable.size());
  auto any = std::make_shared<bool>(false);
  QPointer<ZVDocumentController> self(this);
  auto finished = [self, any, done] {
    if (self) {
      // Lowered before keepSoon, which does nothing while a restoration is counted.
      --self->restoring_;
      self->keepSoon();
    }
    done(*any);
  };
  if (restorable.empty()) {
    finished();
    return;
  }
  for (const auto& id : restorable) {
    restoreWindow(id, [left, any, finished](QWidget* window) {
      if (window) {
        window->show();
        *any = true;
      }
      if (--*left == 0) finished();
    });
  }
}

void ZVDocumentController::keepOpenWindows(std::filesystem::path settingsFile) {
  // The filter is installed only when remembering starts; a later call just changes the file.
  if (!keepFile_) {
    if (auto* app = QCoreApplication::instance()) app->installEventFilter(this);
  }
  keepFile_ = std::move(settingsFile);
  keptAtQuit_ = false;
  keepSoon();
}

void ZVDocumentController::stopKeepingOpenWindows() {
  if (!keepFile_) return;
  // Cancels a write already posted, which checks this flag when it runs. The last write is made
  // directly, and before the file is forgotten, since writing needs it.
  keepPending_ = false;
  if (!keptAtQuit_) writeOpenWindows();
  if (auto* app = QCoreApplication::instance()) app->removeEventFilter(this);
  keepFile_.reset();
}

// The application filter also sees labels, buttons, menus and dialogs being shown. Only the
// modules window and the editor windows count.
bool ZVDocumentController::isOwnWindow(const QObject* object) const {
  if (!object || !object->isWidgetType() || !static_cast<const QWidget*>(object)->isWindow()) return false;
  const auto* widget = static_cast<const QWidget*>(object);
  if (myModulesWindowController_ && myModulesWindowController_->window() == widget) return true;
  return windows_.controllerOf(widget) != nullptr;
}

bool ZVDocumentController::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  // Every event of the application passes here, so the irrelevant ones leave first. No event is
  // swallowed.
  if (!keepFile_ || (type != QEvent::Show && type != QEvent::Hide && type != QEvent::Quit)) return QObject::eventFilter(watched, event);
  if (type == QEvent::Quit) {
    // A second quit event in the same turn is ignored, since windows may already have closed and
    // the list would come out shorter.
    if (watched == QCoreApplication::instance() && !quitting_) {
      // The quit closes every window before the program ends: what is open now is what the
      // next start reopens. Should a window refuse to close, the quit is off and the windows
      // are followed again from the next turn.
      writeOpenWindows();
      // Must follow writeOpenWindows, which clears this flag.
      keptAtQuit_ = true;
      quitting_ = true;
      QPointer<ZVDocumentController> self(this);
      options_.main.post([self] {
        if (self) self->quitting_ = false;
      });
    }
  } else if (isOwnWindow(watched)) {
    keepSoon();
  }
  return QObject::eventFilter(watched, event);
}

void ZVDocumentController::keepSoon() {
  // Three windows hidden in one turn give one write: the first call posts it, the other two stop
  // at keepPending_.
  if (!keepFile_ || keepPending_ || restoring_ > 0 || quitting_) return;
  keepPending_ = true;
  QPointer<ZVDocumentController> self(this);
  options_.main.post([self] {
    if (!self || !self->keepPending_) return;
    self->keepPending_ = false;
    // Checked again because a restoration or a quit may have begun since the write was posted.
    if (self->restoring_ == 0 && !self->quitting_) self->writeOpenWindows();
  });
}

void ZVDocumentController::writeOpenWindows() {
  if (!keepFile_) return;
  QSettings settings(QString::fromStdString(keepFile_->string()), QSettings::IniFormat);
  saveOpenWindows(settings);
  // Puts the list on disk now instead of leaving it to a later moment.
  settings.sync();
  keptAtQuit_ = false;
}

}  // namespace zv
