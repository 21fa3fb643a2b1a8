// The edit menu of a whole Nord Lead 2 program, on the button above every page that shows one
// (a performance slot, a drum of a kit): copy, paste, init, randomize and the program files.

#include <string>
#include <vector>

#include "Mistrel/NordLead2/NordLead2.h"
#include "ZVAPI/Pages/PatchControllerEffect.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"

namespace Mistrel::NordLead2::Voice {

using namespace zv;
using namespace zv::sp;

const std::vector<SynthPath>& editMenuKeys() {
  static const std::vector<SynthPath> keys = patchTruss()->allParmKeys();
  return keys;
}

const std::vector<int>& editMenuInit() {
  static const std::vector<int> values = [] {
    const auto& truss = *patchTruss();
    std::vector<int> out;
    for (const auto& key : editMenuKeys()) out.push_back(truss.getValue(truss.core.initBodyData, key).value_or(0));
    return out;
  }();
  return values;
}

std::vector<int> editMenuRandom() {
  const SynthPathInts drawn = patchTruss()->randomize();
  std::vector<int> out;
  for (const auto& key : editMenuKeys()) out.push_back(drawn[key].value_or(0));
  return out;
}

const PatchControllerEffect& editMenu() {
  static const PatchControllerEffect effect = PatchControllerEffect::editMenu(
      SynthPath{button}, editMenuKeys(), "NL2Voice", editMenuInit(), &editMenuRandom,
      {PatchControllerMenuItem::filePopover("Load/Save...", SynthPath{patch, i(0)})});
  return effect;
}

}  // namespace Mistrel::NordLead2::Voice
