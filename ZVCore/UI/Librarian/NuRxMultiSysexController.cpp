/*
 * Finds the state manager that a module's editor keeps at a path and turns its output into pairs
 * of a change and the object after it; when a link in that chain is absent, the caller gets no
 * stream at all.
 */
#include "ZVCore/UI/Librarian/NuRxMultiSysexController.h"

#include "ZVCore/Editor/CompositeStateManager.h"
#include "ZVCore/Editor/SynthEditor.h"
#include "ZVCore/Modules/SynthModule.h"

namespace zv {

std::optional<Observable<NuRxMultiSysexController::Element>> multiSysexChanges(const SynthModule* module,
                                                                              const std::optional<SynthPath>& path) {
  if (!module || !path || !module->synthEditor()) return std::nullopt;
  const auto manager = module->synthEditor()->stateManager<CompositeStateManager>(*path);
  if (!manager) return std::nullopt;
  return manager->output().map([](const CompositeStateManager::Output& out) {
    return NuRxMultiSysexController::Element{out.change, out.object};
  });
}

}  // namespace zv
