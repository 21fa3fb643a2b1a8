/*
 * Answers the application's window requests through a document controller created by the first
 * call of setModuleManager with a manager. Before that, requests to show a window do nothing,
 * queries give null or nullopt, and a restore reports false. Afterwards each call goes to the
 * controller, and queries about the modules window take it only if it already exists. The editor
 * windows' callback comes back here through a shared anchor, so it can find that this object has
 * gone.
 */
#include "Zorvane/DocumentWindows.h"

#include <QApplication>
#include <QMainWindow>
#include <QSettings>

#include "ZVCore/Modules/SynthModuleManager.h"
#include "ZVCore/Modules/ZVOptions.h"
#include "ZVCore/UI/ModulesWindow/MyModulesWindowController.h"
#include "ZVCore/UI/ModulesWindow/ZVDocumentController.h"
#include "Zorvane/EditorWindows.h"

namespace Zorvane {

// Dialogs count as open windows, minimized ones too, since Qt still reports them visible. Popups
// are passed over, so an open menu alone does not count as a window.
bool anyApplicationWindowOpen() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (!widget->isWindow() || !widget->isVisible()) continue;
    const Qt::WindowType type = widget->windowType();
    if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::SplashScreen) continue;
    return true;
  }
  return false;
}

DocumentShellWindows::DocumentShellWindows(zv::Executor& main, zv::ModuleWindows::Factory editorWindows, Dialogs dialogs)
    : main_(main), editorWindows_(std::move(editorWindows)), dialogs_(std::move(dialogs)) {}

// The anchor is cleared first, so a window callback that runs while the controller is torn down
// finds null instead of a half-destroyed object.
DocumentShellWindows::~DocumentShellWindows() {
  *anchor_ = nullptr;
  // The windows still shown now are those open at the end of the run.
  if (document_) document_->stopKeepingOpenWindows();
  document_.reset();
}

// A null manager is ignored and leaves the way open for a later call with a real one.
void DocumentShellWindows::setModuleManager(zv::SynthModuleManager* manager) {
  // Handed over once; a second manager would leave the first one's windows behind.
  if (document_ || !manager) return;
  manager_ = manager;
  // A factory given to the constructor is kept as it is; the save panel then has no part, since it
  // is used only here.
  if (!editorWindows_) {
    std::weak_ptr<DocumentShellWindows*> anchor = anchor_;
    editorWindows_ = editorWindowFactory(
        *manager, main_,
        [anchor](const std::shared_ptr<zv::SynthModule>& module, const zv::IndexPath& at) {
          auto self = anchor.lock();
          if (self && *self) (*self)->showModuleWindow(module, at);
        },
        dialogs_.savePanel);
  }
  zv::ZVDocumentController::Options options{
      .moduleManager = *manager,
      .midiEngine = manager->services().midiEngine,
      .main = main_,
      .editorWindowFactory = editorWindows_,
  };
  if (dialogs_.openPanel) options.openPanel = dialogs_.openPanel;
  document_ = std::make_unique<zv::ZVDocumentController>(std::move(options));
}

// `done` is called at once when there is no controller. Otherwise the restore is started before
// the keeping, because both use the same file: keeping first could replace the remembered windows
// with those open at that moment.
void DocumentShellWindows::restoreOpenWindows(std::function<void(bool)> done) {
  if (!document_) {
    done(false);
    return;
  }
  const QString file = QString::fromStdString(zv::ZVOptions::settingsFile().string());
  QSettings settings(file, QSettings::IniFormat);
  document_->restoreOpenWindows(settings, std::move(done));
  document_->keepOpenWindows(zv::ZVOptions::settingsFile());
}

zv::ActionResponder* DocumentShellWindows::documentResponder() const { return document_.get(); }

void DocumentShellWindows::showMyModulesWindow() {
  if (document_) document_->showMyModulesWindow();
}

QWidget* DocumentShellWindows::myModulesWindow() const {
  const zv::MyModulesWindowController* modules = document_ ? document_->existingMyModulesWindowController() : nullptr;
  return modules ? modules->window() : nullptr;
}

ShellEditorWindow* DocumentShellWindows::keyEditorWindow() const {
  if (!document_) return nullptr;
  return dynamic_cast<ShellEditorWindow*>(document_->keyEditorWindow());
}

// Climbs from the active window to the window of its parent until it meets the modules window: a
// dialog over a sheet over that window takes two steps. The uuid is passed on even when empty,
// unlike in moduleOfWindow.
std::optional<std::string> DocumentShellWindows::keyModulesWindowSelection() const {
  if (!document_) return std::nullopt;
  const zv::MyModulesWindowController* modules = document_->existingMyModulesWindowController();
  if (!modules) return std::nullopt;
  // The modules window is key, or a dialog shown over it is.
  const QWidget* key = QApplication::activeWindow();
  while (key && key != modules->window()) key = key->parentWidget() ? key->parentWidget()->window() : nullptr;
  if (!key) return std::nullopt;
  return modules->splitController()->uuid();
}

// Compares the window itself and does not climb through parents, so a dialog over the modules
// window gives nullopt. An editor whose module is gone, and a modules window without a selection,
// give nullopt too.
std::optional<std::string> DocumentShellWindows::moduleOfWindow(const QWidget* window) const {
  if (!document_ || !window) return std::nullopt;
  if (auto* editor = dynamic_cast<ShellEditorWindow*>(document_->windows().controllerOf(window))) {
    const auto module = editor->module();
    return module ? std::optional<std::string>(module->uuid()) : std::nullopt;
  }
  const zv::MyModulesWindowController* modules = document_->existingMyModulesWindowController();
  if (!modules || modules->window() != window) return std::nullopt;
  std::string selected = modules->splitController()->uuid();
  return selected.empty() ? std::nullopt : std::optional<std::string>(std::move(selected));
}

void DocumentShellWindows::showModuleWindow(const std::shared_ptr<zv::SynthModule>& module, const std::vector<int>& indexPath) {
  if (!document_ || !module) return;
  if (zv::ModuleEditorWindow* window = document_->windows().windowController(module, zv::IndexPath(indexPath))) window->showWindow();
}

}  // namespace Zorvane
