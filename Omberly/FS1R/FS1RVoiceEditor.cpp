// The FS1R voice editor: the algorithm graph of eight operator boxes, the algorithm pictures
// with the feedback knob, and a switcher over the sixteen pages of the voice.

#include <string>
#include <vector>

#include "Omberly/FS1R/FS1RPages.h"

namespace Omberly::FS1R {

using namespace zv;
using namespace zv::sp;

namespace {

using Item = PatchControllerPanelItem;
using Effect = PatchControllerEffect;
using AttrChange = PatchControllerAttrChange;
using AttrChanges = PatchControllerAttrChanges;
using ConfigParam = PatchControllerConfigParam;
using Builder = PatchControllerBuilder;
using Constraint = PatchControllerConstraint;
using Opt = Constraint::FormatOption;

// The shared start of the picture names; algoImageNames puts a number and ".pdf" behind it. A
// renamed picture has to follow the same pattern.
constexpr std::string_view algoImagePrefix = "fs1r-algo-";

}  // namespace

// The position in the list is the stored algorithm value, 0-87, while the number in the name is
// one higher: value 0 picks fs1r-algo-1.pdf and value 87 picks fs1r-algo-88.pdf. The 88 names have
// to keep step with the maximum of the algo parameter.
const std::vector<std::string>& algoImageNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (int k = 0; k < 88; ++k) out.push_back(std::string(algoImagePrefix) + std::to_string(k + 1) + ".pdf");
    return out;
  }();
  return names;
}

const std::optional<std::string>& pictureFolder() {
  static const std::optional<std::string> folder;
  return folder;
}

// The order is a contract with the page keys in voiceController: label k names the page of key k,
// so "Common" at position 8 goes with {common}. No check ties the two lists together; a page moved
// in one has to be moved in the other.
const std::vector<std::string>& voicePageLabels() {
  static const std::vector<std::string> labels = [] {
    std::vector<std::string> out;
    for (int k = 1; k <= 8; ++k) out.push_back("Op " + std::to_string(k));
    for (const char* label : {"Common", "V Osc", "V Amp", "V Freq", "Mods", "N Osc", "N Amp", "N Freq"}) out.emplace_back(label);
    return out;
  }();
  return labels;
}

// The graph takes its shape from the algorithm value at {algo} and draws each operator with the
// small operator controller. It becomes the "algo" child of voiceController.
const PatchController& algoController() {
  static const PatchController page = PatchController::fm(algorithms(), miniOpController(), {algo}, true, true, std::nullopt);
  return page;
}

const PatchController& voiceController() {
  static const PatchController page = [] {
    std::vector<SynthPath> keys;
    for (int k = 0; k < 8; ++k) keys.push_back({op, i(k)});
    // These eight keys follow the operators' 0-7 and take indexes 8-15, so {mod} is page 12. Each
    // of them needs its own entry in the page map below, whereas the operator keys share the one
    // under {op}.
    for (const SynthPath& p : std::vector<SynthPath>{{common}, {voiced, osc}, {voiced, amp}, {voiced, freq}, {mod}, {unvoiced, osc},
                                                     {unvoiced, amp}, {unvoiced, freq}}) {
      keys.push_back(p);
    }
    // The eight operator pages share one controller; only their index differs.
    SynthPathMap<PatchController> pages{
        {{op}, opController()},
        {{common}, voiceCommonController()},
        {{voiced, osc}, opGridController(voicedOscController())},
        {{voiced, amp}, opGridController(opAmpEnvController(voicedOpPrefix(), 2))},
        {{voiced, freq}, opGridController(voicedFreqEnvController())},
        {{mod}, voiceModController()},
        {{unvoiced, osc}, opGridController(unvoicedOscController())},
        {{unvoiced, amp}, opGridController(opAmpEnvController(unvoicedOpPrefix(), 3))},
        {{unvoiced, freq}, opGridController(unvoicedFreqEnvController())},
    };
    // The first two effects keep graph and switcher together in both directions: a page change
    // passes its index to the "algo" child, and a click in the graph sets this controller's own
    // index. The last three serve the algorithm picture: its images are set up first, then the
    // value is carried between patch and control.
    PatchControllerEffects effects{
        Effect::indexChange(Effect::IndexFn([](int k) -> AttrChanges { return {AttrChange::setIndex("algo", k)}; })),
        // A click on an operator box in the graph opens that operator's page.
        Effect::listen({op}, [](const PatchControllerState& state, const PatchControllerControls&) -> AttrChanges {
          // The clicked box's index works as a page index unchanged because the operator pages
          // stand first: box 2, the third operator, opens page 2, "Op 3".
          return {AttrChange::setIndex(std::nullopt, state.index)};
        }),
        Effect::setup({AttrChange::configCtrl({algo}, ConfigParam::span(ParmSpan::opts(algoImageNames(), pictureFolder())))}),
        Effect::basicPatchChange({algo}),
        Effect::basicControlChange({algo}),
    };
    const std::vector<Opt> topBottom{Opt::alignAllTop, Opt::alignAllBottom};
    // The constraints find their views by name, so "algo" and "feed" have to match the names given
    // to the builders. The top row shares its width 8:2:6, and the height is split 3:5 between
    // that row and the page below.
    return PatchController::paged(
        std::nullopt, std::nullopt, std::nullopt,
        {Builder::switcher(std::nullopt, voicePageLabels(), 4, 1), Builder::child(algoController(), "algo", 1, true),
         Builder::panel("feed", {}, 1, false,
                        {{Item::imgSelect("Algorithm", std::nullopt, 120, 120, std::nullopt, std::nullopt, SynthPath{algo})},
                         {Item::knob("Feedback", SynthPath{feedback})}})},
        std::move(effects),
        {Constraint::row({{"algo", 8}, {"feed", 2}, {"switch", 6}}, topBottom), Constraint::row({{"page", 1}}, topBottom),
         Constraint::col({{"algo", 3}, {"page", 5}}, {Opt::alignAllLeading})},
        PatchControllerPageSetup::map(std::move(keys), std::move(pages)));
  }();
  return page;
}

}  // namespace Omberly::FS1R
