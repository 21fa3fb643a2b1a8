/*
 * Adapts the core's editor windows to what the application asks of a key window, and assembles the
 * factory that makes them. The factory wraps each controller in a ShellModuleWindow, which is how
 * a cast to ShellEditorWindow succeeds on these windows. Calls that concern a patch look for a
 * patch controller inside and otherwise do nothing or answer false or nothing.
 */
#include "Zorvane/EditorWindows.h"

#include "ZVCore/Modules/SynthModuleManager.h"
#include "ZVCore/Modules/ZVOptions.h"
#include "ZVCore/UI/Librarian/BackupEditorController.h"
#include "ZVCore/UI/Librarian/FullRefEditorController.h"
#include "ZVCore/UI/Library/PatchBrowserController.h"
#include "ZVCore/UI/Windows/PatchEditorWindowController.h"

namespace Zorvane {

namespace {

zv::PatchEditorWindowController* patchWindow(const zv::EditorModuleWindow& window) {
  return dynamic_cast<zv::PatchEditorWindowController*>(&window.controller());
}

}  // namespace

std::shared_ptr<zv::SynthModule> ShellModuleWindow::module() const { return controller().synthModule(); }

void ShellModuleWindow::didBecomeKey() { controller().didBecomeKey(); }

// Every ShellModuleWindow has the patch interface by type, whatever it edits. Ask here instead of
// casting: only a window with a patch controller returns itself.
ShellPatchEditorWindow* ShellModuleWindow::patchEditor() { return patchWindow(*this) ? this : nullptr; }

void ShellModuleWindow::handleMidi(const zv::MidiMessage& message) {
  if (auto* patch = patchWindow(*this)) patch->handleMidi(message);
}

std::optional<zv::SynthPath> ShellModuleWindow::handleLearnControlMessage(const zv::MidiControlEvent& event) {
  auto* patch = patchWindow(*this);
  return patch ? patch->handleLearnControlMessage(event) : std::nullopt;
}

bool ShellModuleWindow::hasKeyboardToggle() const {
  auto* patch = patchWindow(*this);
  return patch && patch->hasKeyboardToggle();
}

// Asked of whatever controller the window has, so the answer does not tell whether there is a
// keyboard; hasKeyboardToggle does.
bool ShellModuleWindow::playToggle() const { return controller().playToggle(); }

void ShellModuleWindow::toggleKeys() {
  if (auto* patch = patchWindow(*this)) patch->toggleKeys();
}

zv::ViewController* libraryBrowser() {
  return zv::PatchBrowserController::defaultInstance({.computerKeyboardOption = zv::ZVOptions::computerMIDIKeyboardObservable()});
}

zv::ModuleWindows::Factory editorWindowFactory(
    zv::SynthModuleManager& manager, zv::Executor& main,
    std::function<void(const std::shared_ptr<zv::SynthModule>&, const zv::IndexPath&)> showWindow,
    std::shared_ptr<zv::FilePrompt> savePanel) {
  const auto& services = manager.services();
  // The name lookup below keeps this pointer, so the manager must outlive the factory and the
  // windows that use it.
  zv::SynthModuleManager* list = &manager;
  if (!savePanel) savePanel = std::make_shared<zv::DialogFilePrompt>();
  return zv::moduleWindowFactory(
      zv::ModuleWindowFactoryOptions{
          .main = main,
          .engine = services.midiEngine,
          .moduleName = [list](const std::string& uuid) -> std::optional<std::string> {
            // The state is held in a local because `item` points into it; the name is copied out
            // before it goes. Looking it up at each call picks up a renamed module.
            const auto state = list->state();
            const auto* item = state.moduleItem(uuid);
            return item ? std::optional<std::string>(item->name) : std::nullopt;
          },
          .storageEvents = services.patchManager.events(),
          .makeBrowser = libraryBrowser,
          .showWindow = std::move(showWindow),
          .backupEditor = []() -> zv::ViewController* { return new zv::BackupEditorController; },
          .fullRefEditor = []() -> zv::ViewController* { return new zv::FullRefEditorController; },
          .filePrompt = std::move(savePanel),
      },
      [](std::unique_ptr<zv::EditorWindowController> controller) -> std::unique_ptr<zv::EditorModuleWindow> {
        return std::make_unique<ShellModuleWindow>(std::move(controller));
      });
}

}  // namespace Zorvane
