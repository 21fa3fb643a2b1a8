// The XV performance editor's frame, its common page and the page of multi-effects B and C.

#include "Velkor/XV/XVPerfEditor.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Velkor/XV/XVFxPages.h"
#include "Velkor/XV/XVPages.h"
#include "ZVAPI/Trusses/SysexTruss.h"

namespace Velkor::XV {

using namespace zv;
using namespace zv::sp;

namespace {

using Item = PatchControllerPanelItem;
using Builder = PatchControllerBuilder;
using Constraint = PatchControllerConstraint;

// Builds the paged performance editor and the pages it owns directly. xvPerfController reads the
// model's CtrlConfig, lists the switch options and their page keys side by side, and maps the keys
// to controllers made here or by the effects and part builders. Panels and layouts are joined by
// string ids, so a panel's id and the layout row that names it have to change together.
Builder reservePanel(int r) {
  std::vector<Item> knobs;
  for (int n = 8 * r; n < 8 * r + 8; ++n) knobs.push_back(xvVoiceReserveKnob(n));
  return Builder::panel("reserve" + std::to_string(r), {}, std::nullopt, false, {std::move(knobs)});
}

}  // namespace

std::string xvPerfPageLabel(int k) { return std::to_string(2 * k + 1) + "/" + std::to_string(2 * k + 2); }

// The path counts parts from 0 and the label from 1, so n = 8 edits reserve 8 and reads "9".
Item xvVoiceReserveKnob(int n) {
  return Item::knob(n == 0 ? std::string("Voice Rsrv 1") : std::to_string(n + 1), SynthPath{voice, reserve, i(n)});
}

PatchController xvPerfCommonController(bool wide) {
  std::vector<Item> soloRow{Item::select("Solo Part", SynthPath{solo}), Item::select("MFX Ctrl Ch", SynthPath{fx, ctrl, channel})};
  if (wide) {
    soloRow.push_back(Item::checkbox("MFX Rcv MIDI 1", SynthPath{fx, ctrl, midi, i(0)}));
    soloRow.push_back(Item::checkbox("MFX Rcv MIDI 2", SynthPath{fx, ctrl, midi, i(1)}));
  }
  soloRow.push_back(Item::select("MFXA Src", SynthPath{fx, i(0), src}));
  if (wide) {
    soloRow.push_back(Item::select("MFXB Src", SynthPath{fx, i(1), src}));
    soloRow.push_back(Item::select("MFXC Src", SynthPath{fx, i(2), src}));
  }
  soloRow.push_back(Item::select("Chorus Src", SynthPath{chorus, src}));
  soloRow.push_back(Item::select("Reverb Src", SynthPath{reverb, src}));

  PatchControllerBuilders builders{Builder::panel("solo", {}, std::nullopt, false, {std::move(soloRow)})};
  std::vector<std::vector<LayoutKeyWeight>> rows{{{"solo", 1}}};
  // A panel holds eight knobs, so four panels cover parts 1 to 32 and two cover parts 1 to 16.
  const int reserves = wide ? 4 : 2;
  for (int r = 0; r < reserves; ++r) {
    builders.push_back(reservePanel(r));
    rows.push_back({{"reserve" + std::to_string(r), 1}});
  }
  return PatchController::patch(PatchControllerPrefix::fixed({common}), 1, std::nullopt, std::move(builders), {},
                                {Constraint::simpleGrid(rows)});
}

PatchController xvPerfFX2Controller(const CtrlConfig& config) {
  return PatchController::patch(std::nullopt, std::nullopt, std::nullopt,
                                {Builder::child(xvMFXController(1, config), "b"), Builder::child(xvMFXController(2, config), "c")},
                                {}, {Constraint::simpleGrid({{{"b", 1}}, {{"c", 1}}})});
}

PatchController xvPerfController(const CtrlConfig& config) {
  // Asks the truss itself whether a third multi-effect has a type parameter. Without a performance
  // truss the answer is no and FX2 is not offered.
  const bool threeFX = config.perfTruss && config.perfTruss->parm({fx, i(2), type});
  std::vector<std::string> options{"Common", "FX"};
  // Options and keys are matched by position, so both lists must grow in the same step and in the
  // same order.
  std::vector<SynthPath> keys{{common}, {fx}};
  if (threeFX) {
    options.push_back("FX2");
    keys.push_back({fx, extra});
  }
  // With 16 parts k runs from 0 to 7, which gives the labels "1/2" to "15/16".
  for (int k = 0; k < config.partCount / 2; ++k) {
    options.push_back(xvPerfPageLabel(k));
    keys.push_back({part, i(k)});
  }
  SynthPathMap<PatchController> pages;
  pages.emplace(SynthPath{common}, xvPerfCommonController(config.hasPartOutAssign()));
  pages.emplace(SynthPath{fx}, xvEffectsController(0, config));
  // One entry at `part` serves the keys part/0, part/1 and so on. The lambda turns page and column
  // into a part index: page 3 shows indexes 6 and 7, matching its label "7/8".
  pages.emplace(SynthPath{part},
                PatchController::oneRow(std::nullopt, 2, xvPerfPartController(config), [](int k, int n) { return 2 * k + n; }));
  // The map gets this page on every model, but a switch option leads to it only when threeFX has
  // added the key.
  pages.emplace(SynthPath{fx, extra}, xvPerfFX2Controller(config));
  return PatchController::paged(std::nullopt, std::nullopt, std::nullopt,
                                {Builder::switcher(std::nullopt, std::move(options), std::nullopt, 1)}, {},
                                {Constraint::grid({{{{"switch", 1}}, 1}, {{{"page", 1}}, 8}})},
                                PatchControllerPageSetup::map(std::move(keys), std::move(pages)));
}

}  // namespace Velkor::XV
