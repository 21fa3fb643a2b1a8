// The voice editor: twelve page buttons over the Common page, one layer page shown under the
// chosen layer, the Pitch, Filter and Amp palettes of all four layers, and one cords page per
// layer.

#include <string>
#include <vector>

#include "Sablo/P2K/P2K.h"
#include "ZVAPI/Pages/PatchController.h"

namespace Sablo::P2K::Voice::Controller {

using namespace zv;

// One effect serves both layer() and palettes(), so a layer is judged silent by the same rule in
// either place. Its paths are relative to a layer, which the user of the effect has to supply.
const PatchControllerEffect& instrumentDimEffect() {
  static const PatchControllerEffect effect = PatchControllerEffect::patchChange(
      std::vector<SynthPath>{{sp::instr}, {sp::instr, sp::bank}}, [](const SynthPathInts& values) {
        const auto instrument = values[{sp::instr}];
        // Either value may be missing. Without an instrument nothing dims; instrument 0 with an
        // unknown ROM does dim, and with userRomId it does not.
        const auto rom = values[{sp::instr, sp::bank}];
        // Instrument 0 plays nothing, but on the user ROM it is a sample of the user's own.
        const bool silent = instrument && *instrument == 0 && (!rom || *rom != userRomId);
        return PatchControllerAttrChanges{PatchControllerAttrChange::dimPanel(silent, std::nullopt)};
      });
  return effect;
}

const PatchController& layerTop() {
  static const PatchController page = PatchController::patch(
      std::nullopt, std::nullopt, std::nullopt,
      {PatchControllerBuilder::child(layerTopLeft(), "tl"), PatchControllerBuilder::child(layerTopMiddle(), "tm"),
       PatchControllerBuilder::child(layerTopRight(), "tr")},
      {}, {PatchControllerConstraint::simpleGrid({{{"tl", 6}, {"tm", 5.5}, {"tr", 5.5}}})});
  return page;
}

const PatchController& layer() {
  // One page object serves all four layers through the index prefix, and the pages inside it use
  // paths relative to that layer. The weights 3, 3 and 2 are the rows of controls in each part,
  // which keeps the rows about equally high.
  static const PatchController page = PatchController::patch(
      PatchControllerPrefix::index({sp::layer}), std::nullopt, std::nullopt,
      {PatchControllerBuilder::child(layerTop(), "top"), PatchControllerBuilder::child(envs(), "envs"),
       PatchControllerBuilder::child(layerCords(), "cords")},
      {instrumentDimEffect()}, {PatchControllerConstraint::grid({{{{"top", 1}}, 3}, {{{"envs", 1}}, 3}, {{{"cords", 1}}, 2}})});
  return page;
}

// The column is laid out once for each of the layerCount layers, so its own paths must not name
// the layer. Each caller passes a paste type of its own.
PatchController palettes(const PatchController& column, const std::string& pasteType) {
  return PatchController::palettes(column, layerCount, SynthPath{sp::layer}, "Layer", pasteType, {instrumentDimEffect()});
}

const PatchController& controller() {
  using namespace zv::sp;
  // Buttons and page paths are matched by position: button 5, "Pitch", opens {pitch}, and button
  // 9, "L2 Cords", opens {layer, mtrx, i(1)}. A page added to one list needs its entry at the same
  // place in the other. The last map is keyed without the index, so {layer} covers four buttons
  // and {layer, mtrx} another four. Names such as sp::layer are qualified because the page
  // functions of this namespace hide the path words.
  static const PatchController editor = PatchController::paged(
      std::nullopt, std::nullopt, std::nullopt,
      {PatchControllerBuilder::switcher(
          std::nullopt,
          {"Common", "Layer 1", "Layer 2", "Layer 3", "Layer 4", "Pitch", "Filter", "Amp", "L1 Cords", "L2 Cords", "L3 Cords", "L4 Cords"},
          std::nullopt, 1)},
      {}, {PatchControllerConstraint::grid({{{{"switch", 1}}, 1}, {{{"page", 1}}, 8}})},
      PatchControllerPageSetup::map({{sp::common},
                                     {sp::layer, i(0)},
                                     {sp::layer, i(1)},
                                     {sp::layer, i(2)},
                                     {sp::layer, i(3)},
                                     {pitch},
                                     {filter},
                                     {amp},
                                     {sp::layer, mtrx, i(0)},
                                     {sp::layer, mtrx, i(1)},
                                     {sp::layer, mtrx, i(2)},
                                     {sp::layer, mtrx, i(3)}},
                                    {{{sp::common}, Controller::common()},
                                     {{sp::layer}, Controller::layer()},
                                     {{pitch}, palettes(pitchPalette(), "P2KPitch")},
                                     {{filter}, palettes(filterPalette(), "P2KFilter")},
                                     {{amp}, palettes(ampPalette(), "P2KAmp")},
                                     {{sp::layer, mtrx}, layerCordsPage()}}));
  return editor;
}

}  // namespace Sablo::P2K::Voice::Controller
