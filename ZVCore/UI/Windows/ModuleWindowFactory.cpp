/*
 * Turns a module, a path and a sidebar position into an editor window of the matching class. The
 * truss found at the path decides the kind, and the kind picks both the controller class and its
 * object name; the window is bound to the module last, once it has its options. Most of those
 * options are callbacks the window runs later, for page content, toolbar filtering or saving.
 * `moduleWindowFactory` packs this into a function that keeps its own options, and
 * `EditorModuleWindow` forwards its calls to the controller it owns.
 */
#include "ZVCore/UI/Windows/ModuleWindowFactory.h"

#include <algorithm>

#include "ZVAPI/Trusses/BackupTruss.h"
#include "ZVAPI/Trusses/FullRefTruss.h"
#include "ZVAPI/Trusses/SysexTruss.h"
#include "ZVAPI/Vocabulary/Console.h"
#include "ZVCore/Editor/SynthEditor.h"
#include "ZVCore/Modules/SynthModule.h"
#include "ZVCore/UI/Librarian/SaveToSynth.h"
#include "ZVCore/UI/Windows/CollectionWindows.h"
#include "ZVCore/UI/Windows/MidiMapController.h"
#include "ZVCore/UI/Windows/PatchEditorWindowController.h"
#include "ZVCore/UI/Windows/SectionControllers.h"

namespace zv {

namespace {

/// The window of a patch that no bank of the editor holds. Having no memory slot to save it
/// into, it offers no saving to the instrument, as every window without one.
class NonbankableEditorWindowController : public PatchEditorWindowController {
 public:
  using PatchEditorWindowController::PatchEditorWindowController;
};

}  // namespace

std::string windowClassName(EditorWindowKind kind) {
  switch (kind) {
    case EditorWindowKind::patch: return "PatchEditorWindowController";
    case EditorWindowKind::nonbankable: return "NonbankableEditorWindowController";
    case EditorWindowKind::bank: return "BankEditorWindowController";
    case EditorWindowKind::backup: return "BackupEditorWindowController";
    case EditorWindowKind::fullRef: return "FullRefEditorWindowController";
  }
  // Reached only by a value outside the enumerators; a new kind without a case would get this
  // empty name.
  return "";
}

std::optional<EditorWindowKind> editorWindowKind(const SynthEditor& editor, const std::shared_ptr<const SysexTruss>& truss) {
  // A dynamic_cast of null gives null, so without this test a missing truss would fall through
  // every cast and end in `fatal`.
  if (!truss) return std::nullopt;
  if (const auto* patch = dynamic_cast<const PatchTruss*>(truss.get())) {
    return editor.bankTruss(*patch) ? EditorWindowKind::patch : EditorWindowKind::nonbankable;
  }
  if (dynamic_cast<const BankTruss*>(truss.get())) return EditorWindowKind::bank;
  if (dynamic_cast<const BackupTruss*>(truss.get())) return EditorWindowKind::backup;
  if (dynamic_cast<const FullRefTruss*>(truss.get())) return EditorWindowKind::fullRef;
  fatal("MultiSysex that isn't a backup or full ref. Dunno what to do.");
}

std::vector<std::string> filteredToolbarIdentifiers(const SynthModule& module, const IndexPath& indexPath) {
  const auto path = module.truss().synthPath(indexPath);
  // An empty list hides nothing. The path is tested first because the second half dereferences it.
  if (!path || !module.synthEditor()->truss(*path)) return {};
  std::vector<std::string> out;
  // Each test stands alone and the order is fixed: a page with a keyboard, on a path without MIDI
  // maps that can't fetch, gives {"midimap", "fetch"}.
  if (!module.truss().viewController(module, indexPath).hasKeyboard()) out.push_back("keys");
  if (!module.midiMapSetup(*path)) out.push_back("midimap");
  // A Fetch that can ask for nothing would look as if the instrument had answered.
  if (!module.synthEditor()->canFetch(*path)) out.push_back("fetch");
  return out;
}

std::unique_ptr<EditorWindowController> makeWindowController(const std::shared_ptr<SynthModule>& module, const SynthPath& path,
                                                             const IndexPath& indexPath, const ModuleWindowFactoryOptions& options) {
  if (!module) return nullptr;
  const auto kind = editorWindowKind(*module->synthEditor(), module->synthEditor()->truss(path));
  // Leaving here, before `makeBrowser` runs below, means no browser is made for a window that will
  // not exist.
  if (!kind) return nullptr;
  // Stored callbacks hold the module weakly: a window may outlive its module while it closes.
  std::weak_ptr<SynthModule> weak = module;
  // Designated initializers must keep the order in which the struct declares its members, here and
  // in `windowOptions`.
  const SectionControllerOptions sections{.engine = options.engine,
                                          .main = options.main,
                                          .backupEditor = options.backupEditor,
                                          .fullRefEditor = options.fullRefEditor,
                                          .storageEvents = options.storageEvents};
  // Captured by value in the MIDI map callback, which runs after this function has returned; a
  // captured reference to `options` could dangle by then.
  Executor* main = &options.main;
  EditorWindowController::Options windowOptions{
      .main = options.main,
      .moduleName = options.moduleName,
      .storageEvents = options.storageEvents,
      .filePrompt = options.filePrompt,
      .browser = options.makeBrowser ? options.makeBrowser() : nullptr,
      .editorContent = [weak, sections](const SynthPath& p, const IndexPath& ip) -> ViewController* {
        // The locked pointer keeps the module alive until the call ends.
        auto m = weak.lock();
        return m ? sectionViewController(m, p, ip, sections) : nullptr;
      },
      .filteredToolbarIds = [weak](const IndexPath& ip) {
        auto m = weak.lock();
        return m ? filteredToolbarIdentifiers(*m, ip) : std::vector<std::string>{};
      },
      .midiMapController = [weak, main](const SynthPath& p) -> ViewController* {
        auto m = weak.lock();
        auto setup = m ? m->midiMapSetup(p) : nullptr;
        // Covers two cases at once: the module is gone, or the path has no MIDI maps.
        if (!setup) return nullptr;
        auto* table = new MidiMapController(*main);
        table->setMidiMapSetup(std::move(setup));
        return table;
      },
      .showWindow = [weak, show = options.showWindow](const IndexPath& ip) {
        // `show` may be empty, and calling an empty std::function throws.
        if (auto m = weak.lock(); m && show) show(m, ip);
      },
      .presentSaveToSynth = [weak](EditorWindowController& window, std::vector<SaveRow> rows) {
        auto m = weak.lock();
        if (!m) return;
        auto* sheet = makeBasicSynthSaveController(window.window());
        sheet->set(m, std::move(rows));
        // The QPointer turns null when the window is destroyed, so a job run after that returns 0
        // and does not touch the window.
        sheet->setNewSendJob([w = QPointer<EditorWindowController>(&window)] { return w ? w->newSend() : 0; });
        sheet->open();
      },
  };
  std::unique_ptr<EditorWindowController> window;
  // One case runs, so `windowOptions` is moved from once. A new kind needs a case here too, or
  // `window` stays null and is dereferenced below.
  switch (*kind) {
    case EditorWindowKind::patch:
      window = std::make_unique<PatchEditorWindowController>(std::move(windowOptions), options.engine);
      break;
    case EditorWindowKind::nonbankable:
      window = std::make_unique<NonbankableEditorWindowController>(std::move(windowOptions), options.engine);
      break;
    case EditorWindowKind::bank: window = std::make_unique<BankEditorWindowController>(std::move(windowOptions)); break;
    case EditorWindowKind::backup: window = std::make_unique<BackupEditorWindowController>(std::move(windowOptions)); break;
    case EditorWindowKind::fullRef: window = std::make_unique<FullRefEditorWindowController>(std::move(windowOptions)); break;
  }
  // The nonbankable class declares no Q_OBJECT, so Qt's `className()` reports a base class for it;
  // the object name tells it apart.
  window->setObjectName(QString::fromStdString(windowClassName(*kind)));
  window->set(module, path, indexPath);
  return window;
}

// `controller_` is used unchecked here and in the methods below, so it must not be null.
QWidget* EditorModuleWindow::window() { return controller_->window(); }

std::shared_ptr<const SysexTruss> EditorModuleWindow::truss() const { return controller_->truss(); }

void EditorModuleWindow::replaceZevudedov(std::shared_ptr<AnyZevudedov> object) { controller_->replaceZevudedov(std::move(object)); }

void EditorModuleWindow::placeClearOf(std::vector<QRect> shown) { controller_->placeClearOf(std::move(shown)); }

ModuleWindows::Factory moduleWindowFactory(
    ModuleWindowFactoryOptions options, std::function<std::unique_ptr<EditorModuleWindow>(std::unique_ptr<EditorWindowController>)> wrap) {
  // Copies of the returned function share this one options object, which lives as long as the last
  // of them.
  auto shared = std::make_shared<ModuleWindowFactoryOptions>(std::move(options));
  return [shared, wrap](const std::shared_ptr<SynthModule>& module, const SynthPath& path,
                        const IndexPath& indexPath) -> std::unique_ptr<ModuleEditorWindow> {
    auto controller = makeWindowController(module, path, indexPath, *shared);
    // Tested before wrapping, so `wrap` and `EditorModuleWindow` receive only real controllers.
    if (!controller) return nullptr;
    if (wrap) return wrap(std::move(controller));
    return std::make_unique<EditorModuleWindow>(std::move(controller));
  };
}

}  // namespace zv
