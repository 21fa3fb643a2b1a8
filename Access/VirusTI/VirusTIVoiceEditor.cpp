// The Virus TI voice editor: four pages under one switcher.

#include "Access/VirusTI/VirusTI.h"
#include "ZVAPI/Pages/PatchController.h"

namespace Access::VirusTI {

using namespace zv;

const PatchControllerPageSetup& voicePages() {
  // The order must match the labels of the switcher in voiceController: the first label, "Main",
  // stands for mainPage and the last, "Arp", for arpPage.
  static const PatchControllerPageSetup pages = PatchControllerPageSetup::controllers({mainPage(), modPage(), fxPage(), arpPage()});
  return pages;
}

const PatchController& voiceController() {
  using L = PatchControllerConstraint;
  using Opt = PatchControllerConstraint::FormatOption;
  // The layout names "switch" and "page" tie the switcher and the chosen page together in one
  // column, weighted 1 to 7, so the page gets seven eighths of the height.
  static const PatchController page = PatchController::paged(
      std::nullopt, std::nullopt, std::nullopt,
      {PatchControllerBuilder::switcher(std::nullopt, {"Main", "Mod", "FX", "Arp"}, std::nullopt, 1)}, {},
      {L::row({{"switch", 4}}, {Opt::alignAllTop, Opt::alignAllBottom}), L::row({{"page", 1}}, {Opt::alignAllTop, Opt::alignAllBottom}),
       L::col({{"switch", 1}, {"page", 7}}, {Opt::alignAllLeading})},
      voicePages());
  return page;
}

}  // namespace Access::VirusTI
