#include "ZVCore/Modules/SynthModuleEditing.h"

#include "ZVCore/Editor/SysexPatch.h"
#include "ZVCore/Editor/TrussExtensions.h"

namespace zv {

std::shared_ptr<AnySysexPatch> SynthModuleEditing::createPatch(const std::shared_ptr<const PatchTruss>& truss) const {
  return zv::createPatch(truss);
}

}  // namespace zv
