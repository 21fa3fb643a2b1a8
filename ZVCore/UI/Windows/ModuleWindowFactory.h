#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Vocabulary/SynthPathItem.h"
#include "ZVCore/Kernel/Observable.h"
#include "ZVCore/Modules/PatchManager.h"
#include "ZVCore/UI/ModulesWindow/ModuleWindows.h"
#include "ZVCore/UI/Windows/EditorWindowController.h"

namespace zv {

class Executor;
class SynthEditor;
class SynthModule;
class SysexTruss;
class ViewController;
class ZVMidiEngine;

/// The kinds of editor window, by the data of their path.
enum class EditorWindowKind { patch, nonbankable, bank, backup, fullRef };

/// The name of a kind's window class: "PatchEditorWindowController",
/// "NonbankableEditorWindowController", "BankEditorWindowController",
/// "BackupEditorWindowController", "FullRefEditorWindowController".
std::string windowClassName(EditorWindowKind kind);

/// The kind of window for a truss of the editor: a patch the editor banks, one it does not, a
/// bank, a backup or a full reference (tested in that order); none without a truss. Any other
/// multi-part truss is a broken description and stops the program.
std::optional<EditorWindowKind> editorWindowKind(const SynthEditor& editor, const std::shared_ptr<const SysexTruss>& truss);

/// The toolbar items the window of a sidebar item must not show: "keys" when its page has no
/// keyboard, "midimap" when its path has no MIDI maps.
std::vector<std::string> filteredToolbarIdentifiers(const SynthModule& module, const IndexPath& indexPath);

/// What the module windows are made with. Everything must outlive the windows.
struct ModuleWindowFactoryOptions {
  Executor& main;
  ZVMidiEngine& engine;
  /// The module list's name of a module entry.
  std::function<std::optional<std::string>(const std::string& uuid)> moduleName;
  std::optional<Observable<PatchManager::Event>> storageEvents;
  /// A new library browser for a window; none leaves the window without one.
  std::function<ViewController*()> makeBrowser;
  /// Opens (or brings forward) the module's window of a sidebar item.
  std::function<void(const std::shared_ptr<SynthModule>&, const IndexPath&)> showWindow;
  /// The librarian's editors of backups and full references.
  std::function<ViewController*()> backupEditor;
  std::function<ViewController*()> fullRefEditor;
  std::shared_ptr<FilePrompt> filePrompt = std::make_shared<DialogFilePrompt>();
};

/// A new editor window of a module's path at a sidebar item, of the kind its data asks for,
/// bound to the module; none when the path has no truss.
std::unique_ptr<EditorWindowController> makeWindowController(const std::shared_ptr<SynthModule>& module, const SynthPath& path,
                                                             const IndexPath& indexPath, const ModuleWindowFactoryOptions& options);

/// An editor window kept by the module windows.
class EditorModuleWindow : public ModuleEditorWindow {
 public:
  explicit EditorModuleWindow(std::unique_ptr<EditorWindowController> controller) : controller_(std::move(controller)) {}
  EditorWindowController& controller() const { return *controller_; }
  QWidget* window() override;
  std::shared_ptr<const SysexTruss> truss() const override;
  void replaceZevudedov(std::shared_ptr<AnyZevudedov> object) override;
  bool takesReplacement() const override { return controller_->takesReplacement(); }
  void placeClearOf(std::vector<QRect> shown) override;

 private:
  std::unique_ptr<EditorWindowController> controller_;
};

/// The factory the module windows make their windows with; `wrap` may give the window more
/// faces (the application's), a plain `EditorModuleWindow` by default.
ModuleWindows::Factory moduleWindowFactory(
    ModuleWindowFactoryOptions options,
    std::function<std::unique_ptr<EditorModuleWindow>(std::unique_ptr<EditorWindowController>)> wrap = nullptr);

}  // namespace zv
