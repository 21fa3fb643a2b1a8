// What a Matrix-6 module keeps of its own: the instrument's MIDI channel and the temp patch, the
// memory through which the editor and the instrument share the voice being edited. Kept as JSON
// with the module and never sent; each message built reads them afresh.

#include <memory>

#include "Talmund/Matrix/Matrix.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/JSONPatchTruss.h"

namespace Talmund::Matrix6 {

using namespace zv;
using namespace zv::sp;

const Parms& globalParms() {
  // The byte indexes only number them: a settings object has no bytes.
  static const Parms list{
      Parm::make(std::nullopt, {channel}, 0, std::nullopt, std::nullopt, {}, std::nullopt, ParmSpan::max(15, 1)),
      Parm::make(std::nullopt, {patch}, 1, std::nullopt, std::nullopt, {}, std::nullopt, ParmSpan::max(99)),
  };
  return list;
}

const std::shared_ptr<const JSONPatchTruss>& globalTruss() {
  static const auto truss = std::make_shared<const JSONPatchTruss>("Global", globalParms().parms());
  return truss;
}

const EditorValueTransform& tempPatch() {
  static const EditorValueTransform value = EditorValueTransform::value({global}, {patch}, 0);
  return value;
}

const PatchController& globalController() {
  using Item = PatchControllerPanelItem;
  static const PatchController page = PatchController::patch(
      std::nullopt, std::nullopt, std::nullopt,
      {PatchControllerBuilder::panel("main", {}, 1, false,
                                     {{Item::knob("MIDI Channel", SynthPath{channel}), Item::knob("Temp Patch #", SynthPath{patch})}})},
      {}, {PatchControllerConstraint::simpleGrid({{{"main", 1}}})});
  return page;
}

}  // namespace Talmund::Matrix6
