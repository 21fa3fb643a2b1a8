// The settings the application keeps for the volca FM2 (its MIDI channel and whether a sequence
// takes its voice along) and their page. The instrument never sees them.

#include <memory>

#include "Drell/VolcaFM/VolcaFM2.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/JSONPatchTruss.h"

namespace Drell::VolcaFM2 {

using namespace zv;
using namespace zv::sp;

namespace Global {

const Parms& parms() {
  static const Parms list{
      Parm::make(std::nullopt, {channel}, 0, std::nullopt, std::nullopt, {}, std::nullopt, ParmSpan::max(15, 1)),
      Parm::make(std::nullopt, {send, patch}, 0, std::nullopt, std::nullopt, {}, std::nullopt, ParmSpan::max(1)),
  };
  return list;
}

const std::shared_ptr<const JSONPatchTruss>& patchTruss() {
  static const auto truss = std::make_shared<const JSONPatchTruss>("Volca FM2 Global", parms().parms());
  return truss;
}

const PatchController& controller() {
  static const PatchController page = PatchController::patch(
      std::nullopt, std::nullopt, std::nullopt,
      {PatchControllerBuilder::grid(std::nullopt, 1, false,
                                    {{PatchControllerPanelItem::knob("MIDI Ch", SynthPath{channel}),
                                      PatchControllerPanelItem::checkbox("Patch Seq Sync", SynthPath{send, patch})}})},
      {}, {});
  return page;
}

}  // namespace Global
}  // namespace Drell::VolcaFM2
