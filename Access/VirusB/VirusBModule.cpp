// The Virus B as a module, and the Virus Classic, Indigo and KB, which are Virus B modules under
// other names around the one Virus B editor.

#include <memory>
#include <string>
#include <vector>

#include "Access/VirusB/VirusB.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Pages/PatchController.h"

namespace Access::VirusB {

using namespace zv;

const std::shared_ptr<const BasicEditorTruss>& virusBEditorTruss() {
  // The getters in the argument list build their own statics on first use, so the first call here
  // sets up the whole Virus B chain. All four models then hold this same pointer.
  static const std::shared_ptr<const BasicEditorTruss> truss = VirusA::virusABEditorTruss(
      "Virus B", virusBGlobalTruss(), VirusA::virusGlobalTransform(), virusBVoiceTruss(), virusBVoiceBankTruss(), virusBMultiTruss(),
      virusBMultiBankTruss(), virusBPresetNames());
  return truss;
}

std::vector<ModuleTrussSection> virusBSections(const PatchController& global, const PatchController& multi) {
  // The main page is passed ready made, but the effects page as a function: it takes the dimDelay
  // flag, so the callee decides which variant to build.
  return VirusA::virusABSections(global, multi, virusBMainPage(), &virusBFXPage);
}

std::shared_ptr<const BasicModuleTruss> virusBModuleTruss(const std::string& name, const std::string& id) {
  // Every Virus B model shows the same pages: build the sidebar once.
  static const std::vector<ModuleTrussSection> sections = virusBSections(virusBGlobalController(), virusBMultiController());
  // Each call makes a new module object around the shared editor, with name and id the two things
  // that differ between models. Callers keep the result in a static so that a model stays one
  // object.
  return std::make_shared<const BasicModuleTruss>(virusBEditorTruss(), Manufacturer::Case::access, name, id,
                                                  BasicModuleTrussOptions{
                                                      .sections = sections,
                                                      .dirMap = VirusA::virusABDirMap(),
                                                      .colorGuide = {"#7A1A14", "#ff5a4d", "#ffc93a", "#7cf2c8"},
                                                      .indexPath = IndexPath{0, 1},
                                                  });
}

// The id given here is the model's part alone; the full identifier "access.virusb" also carries
// the manufacturer.
const std::shared_ptr<const BasicModuleTruss>& moduleTruss() {
  static const auto truss = virusBModuleTruss("Virus B", "virusb");
  return truss;
}

}  // namespace Access::VirusB

namespace Access::VirusClassic {

// This static is separate from the one in VirusB, so the Classic is a module of its own, while its
// editor keeps the name "Virus B".
const std::shared_ptr<const zv::BasicModuleTruss>& moduleTruss() {
  static const auto truss = VirusB::virusBModuleTruss("Virus Classic", "virusclassic");
  return truss;
}

}  // namespace Access::VirusClassic

namespace Access::VirusIndigo {

// Differs from the Classic in name and id; pages, colours and start position come from
// virusBModuleTruss.
const std::shared_ptr<const zv::BasicModuleTruss>& moduleTruss() {
  static const auto truss = VirusB::virusBModuleTruss("Virus Indigo", "virusindigo");
  return truss;
}

}  // namespace Access::VirusIndigo

namespace Access::VirusKB {

// A change to the Virus B pages or editor reaches this model too, as nothing is overridden here.
const std::shared_ptr<const zv::BasicModuleTruss>& moduleTruss() {
  static const auto truss = VirusB::virusBModuleTruss("Virus KB", "viruskb");
  return truss;
}

}  // namespace Access::VirusKB
