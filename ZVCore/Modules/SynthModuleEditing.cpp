/*
 * Supplies fallbacks for the editing interface, so an implementer must write only changePatch and
 * handleMidiCommand.
 */
#include "ZVCore/Modules/SynthModuleEditing.h"

#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVCore/Editor/SysexPatch.h"
#include "ZVCore/Editor/TrussExtensions.h"

namespace zv {

std::shared_ptr<AnySysexPatch> SynthModuleEditing::createPatch(const std::shared_ptr<const PatchTruss>& truss) const {
  // Without the zv:: the name would find this member and recurse endlessly.
  return zv::createPatch(truss);
}

void SynthModuleEditing::changePatchAsOne(const SynthPath& forPath, const std::vector<PatchChange>& changes, bool transmit) {
  // An exception from one call skips the remaining changes, with the earlier calls already made.
  for (const auto& change : changes) changePatch(forPath, change, transmit);
}

}  // namespace zv
