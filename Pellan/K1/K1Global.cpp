// What a K1 module keeps of its own: the channel every message is framed on and the two
// memories the editor writes to. Kept as JSON in the editor's state and never sent.

#include <memory>
#include <string>
#include <vector>

#include "Pellan/K1/K1.h"
#include "Pellan/Rsrc.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/JSONPatchTruss.h"

namespace Pellan::K1 {

using namespace zv;
using namespace zv::sp;

namespace {

std::vector<std::string> k1GlobalSlotNames(int blocks) {
  std::vector<std::string> out;
  for (int v = 0; v < 32 * blocks; ++v) {
    out.push_back((blocks > 1 ? std::string(blockNames[static_cast<std::size_t>((v / 32) % 2)]) : std::string()) + slotName(v % 32));
  }
  return out;
}

}  // namespace

const Parms& globalParms() {
  // The byte indexes only number them: a settings object has no bytes.
  static const Parms list{
      Parm::make(std::nullopt, {sp::channel}, 0, std::nullopt, std::nullopt, {}, std::nullopt, ParmSpan::max(15, 1)),
      Parm::make(std::nullopt, {sp::patch}, 1, std::nullopt, std::nullopt, {}, std::nullopt, ParmSpan::opts(k1GlobalSlotNames(2))),
      Parm::make(std::nullopt, {sp::perf}, 2, std::nullopt, std::nullopt, {}, std::nullopt, ParmSpan::opts(k1GlobalSlotNames(1))),
  };
  return list;
}

const std::shared_ptr<const JSONPatchTruss>& globalTruss() {
  static const std::shared_ptr<const JSONPatchTruss> truss = std::make_shared<const JSONPatchTruss>("Global", globalParms().parms(),
                                                                                                    Rsrc::syx("k1-global"));
  return truss;
}

const PatchController& globalController() {
  static const PatchController page = PatchController::patch(
      std::nullopt, std::nullopt, std::nullopt,
      {PatchControllerBuilder::grid(std::nullopt, 1, false,
                                    {{PatchControllerPanelItem::knob("MIDI Channel", SynthPath{sp::channel}),
                                      PatchControllerPanelItem::select("Scratch Single", SynthPath{sp::patch}),
                                      PatchControllerPanelItem::select("Scratch Multi", SynthPath{sp::perf})}})});
  return page;
}

}  // namespace Pellan::K1
