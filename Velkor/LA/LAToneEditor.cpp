// The LA tone page: the structures and partial switches on top, and below them one partial with
// all its sections, or one section of all four partials side by side.

#include <string>
#include <vector>

#include "Velkor/LA/LA.h"
#include "Velkor/LA/LATonePages.h"

namespace Velkor::LA {

namespace {

using namespace zv;
using namespace zv::sp;

using LAEdItem = PatchControllerPanelItem;
using LAEdBuilder = PatchControllerBuilder;
using LAEdConstraint = PatchControllerConstraint;
using LAEdEffect = PatchControllerEffect;
using LAEdOpt = LAEdConstraint::FormatOption;

/// [common, tone, n, on]: partial n's switch; its page and palettes fade while it is off.
SynthPath laPartialOnPath(int n) { return {common, tone, i(n), on}; }

std::vector<SynthPath> laPartialPastePaths() {
  std::vector<SynthPath> out;
  for (const Parm& p : laTonePartialParms()) out.push_back(p.path);
  return out;
}

PatchController laMakePartialController() {
  PatchControllerBuilders builders{
      LAEdBuilder::child(laPitchController(), "pitch"),
      LAEdBuilder::child(laFilterController(), "filter"),
      LAEdBuilder::child(laAmpController(), "amp"),
      LAEdBuilder::button("Partial", 1),
      LAEdBuilder::panel("space", {}, std::nullopt, false, std::vector<std::vector<LAEdItem>>(1)),
  };
  PatchControllerEffects effects{
      LAEdEffect::editMenu(SynthPath{button}, laPartialPastePaths(), "D110Partial", std::nullopt, nullptr),
      LAEdEffect::dimsOnFullPath(&laPartialOnPath),
  };
  PatchController::Layout layout{
      LAEdConstraint::row({{"pitch", 5}, {"button", 10}}, {LAEdOpt::alignAllTop}),
      LAEdConstraint::rowPart({{"filter", 5}, {"amp", 5}}, {LAEdOpt::alignAllTop, LAEdOpt::alignAllBottom}),
      LAEdConstraint::col({{"button", 1}, {"filter", 4}, {"space", 1}}, {LAEdOpt::alignAllLeading}),
      LAEdConstraint::eq({"button", "amp", "space"}, LAEdConstraint::Attribute::trailing),
      LAEdConstraint::eq({"pitch", "space"}, LAEdConstraint::Attribute::bottom),
  };
  return PatchController::patch(PatchControllerPrefix::index({tone}), std::nullopt, std::nullopt, std::move(builders), std::move(effects),
                                std::move(layout));
}

/// Four copies of a section, copy n under [tone, n]: the tone's four partials (the instrument
/// keeps them under the word "tone"), so their buttons read "Partial 1" ... "Partial 4", as the
/// page's switches do. Each fades while its partial is off.
PatchController laSectionPalettes(const PatchController& section, const std::string& pasteType) {
  return PatchController::palettes(section, 4, SynthPath{tone}, "Partial", pasteType, {LAEdEffect::dimsOnFullPath(&laPartialOnPath)});
}

PatchController laMakeToneController() {
  PatchControllerBuilders builders{
      LAEdBuilder::switcher(std::nullopt, {"1", "2", "3", "4", "Pitch", "Filter", "Amp"}, std::nullopt, 1),
      LAEdBuilder::panel("struct", {}, 1, false,
                         {{
                             // The pictures are the structure parameters' own options.
                             LAEdItem::imgSelect("Structure 1/2", SynthPath{common, structure, i(0)}, 160, 60),
                             LAEdItem::imgSelect("Structure 3/4", SynthPath{common, structure, i(1)}, 160, 60),
                             LAEdItem::checkbox("Partial 1", laPartialOnPath(0)),
                             LAEdItem::checkbox("2", laPartialOnPath(1)),
                             LAEdItem::checkbox("3", laPartialOnPath(2)),
                             LAEdItem::checkbox("4", laPartialOnPath(3)),
                             LAEdItem::switsch("Env Mode", SynthPath{common, env, sustain}),
                         }}),
  };
  PatchController::Layout layout{
      LAEdConstraint::row({{"switch", 7}, {"struct", 9}}, {LAEdOpt::alignAllTop, LAEdOpt::alignAllBottom}),
      LAEdConstraint::row({{"page", 1}}, {LAEdOpt::alignAllTop, LAEdOpt::alignAllBottom}),
      LAEdConstraint::col({{"switch", 1}, {"page", 6}}, {LAEdOpt::alignAllLeading}),
  };
  std::vector<SynthPath> keys;
  for (int n = 0; n < 4; ++n) keys.push_back({partial, i(n)});
  keys.insert(keys.end(), {{pitch}, {filter}, {amp}});
  SynthPathMap<PatchController> pages{
      {{partial}, laPartialController()},
      {{pitch}, laSectionPalettes(laPitchController(), "DXXPitch")},
      {{filter}, laSectionPalettes(laFilterPaletteController(), "DXXFilter")},
      {{amp}, laSectionPalettes(laAmpPaletteController(), "DXXAmp")},
  };
  return PatchController::paged(std::nullopt, std::nullopt, std::nullopt, std::move(builders), {}, std::move(layout),
                                PatchControllerPageSetup::map(std::move(keys), std::move(pages)));
}

}  // namespace

const PatchController& laPartialController() {
  static const PatchController page = laMakePartialController();
  return page;
}

const PatchController& laToneController() {
  static const PatchController page = laMakeToneController();
  return page;
}

}  // namespace Velkor::LA
