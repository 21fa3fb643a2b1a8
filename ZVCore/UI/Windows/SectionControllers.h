#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Pages/PatchControllerState.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVAPI/Vocabulary/SynthPathItem.h"
#include "ZVCore/Kernel/Observable.h"
#include "ZVCore/Modules/PatchManager.h"
#include "ZVCore/UI/Librarian/NuRxMultiSysexController.h"
#include "ZVCore/UI/Pages/PatchEditorFlow.h"

namespace zv {

class AnyMultiZevudedov;
class Executor;
class SynthModule;
class ViewController;
class ZVMidiEngine;

/// What the controllers of a module's sidebar items are made with.
struct SectionControllerOptions {
  /// Where the play panels send their notes.
  ZVMidiEngine& engine;
  /// The drum panel times its notes here.
  Executor& main;
  /// The editors of backups and of full references, which the librarian makes; none leaves
  /// such an item without content.
  std::function<ViewController*()> backupEditor;
  std::function<ViewController*()> fullRefEditor;
  /// The library's moves: a part's Load/Save browser lists the folder the library is in now.
  std::optional<Observable<PatchManager::Event>> storageEvents;
};

/// The running page state after `next`: its event, and its names, descriptions and values over
/// the earlier ones, path by path.
PatchControllerState foldedPageState(const PatchControllerState& soFar, const PatchControllerState& next);

/// The page states of a patch path as its pages consume them: the patch's changes and its
/// parameter descriptions folded into one running state, beside the path's MIDI maps. A page
/// that subscribes after the patch was loaded receives the whole patch (and the path's extra
/// values, which win) at once. None when the editor has no such outputs for the path.
std::optional<PatchEditorFlow> patchPageStates(const std::shared_ptr<SynthModule>& module, const SynthPath& path);

/// The controller of a sidebar item, new on every call: its page made from the description,
/// bound to the module and the path, and connected to the path's live data once the module's
/// editor has loaded.
ViewController* sectionViewController(const std::shared_ptr<SynthModule>& module, const SynthPath& path, const IndexPath& indexPath,
                                      const SectionControllerOptions& options);

}  // namespace zv
