// The Virus voice editor: a switch between the "Main" and "FX/Arp" pages with the unison and
// tempo controls beside it, and the Virus A's two pages with their layout and rules.

#include <string>
#include <vector>

#include "Access/Virus.h"
#include "Access/VirusA/VirusA.h"
#include "ZVAPI/Pages/PanelItemRecord.h"
#include "ZVAPI/Pages/PatchController.h"

namespace Access::VirusA {

using namespace zv;
using namespace zv::sp;

namespace {

using VpgKind = PanelItemRecord::Kind;
using VpgBuilder = PatchControllerBuilder;
using VpgConstraint = PatchControllerConstraint;
using VpgEffect = PatchControllerEffect;
using VpgChange = PatchControllerAttrChange;
using VpgAttr = VpgConstraint::Attribute;

// Shorthand for the alignments that rows and columns take. A row pinned to both vpgTop and
// vpgBottom gives its panels one height; a row with vpgTop alone leaves their bottoms to the eq
// constraints.
constexpr auto vpgTop = VpgConstraint::FormatOption::alignAllTop;
constexpr auto vpgBottom = VpgConstraint::FormatOption::alignAllBottom;
constexpr auto vpgLeading = VpgConstraint::FormatOption::alignAllLeading;
constexpr auto vpgTrailing = VpgConstraint::FormatOption::alignAllTrailing;
// Below this shape an oscillator plays its selected wave; from it on its pulse width counts.
constexpr int vpgWaveShapes = 64;

// clang-format off
constexpr PanelItemRecord vpgUnison[] = {
    {.label = "Unison", .path = {unison, mode}},
    {.label = "Detune", .path = {unison, detune}},
    {.label = "Pan Spread", .path = {unison, pan}},
    {.label = "LFO Phase", .path = {unison, phase}},
};
constexpr PanelItemRecord vpgTempo[] = {{.label = "Tempo", .path = {tempo}}};
constexpr PanelItemRecord vpgKeyMode[] = {
    {.kind = VpgKind::select, .label = "Key Mode", .path = {osc, key, mode}},
    {.label = "Transpose", .path = {transpose}},
    {.kind = VpgKind::switsch, .label = "Smooth Mode", .path = {param, smooth}},
};
// clang-format on

VpgEffect vpgHidesPanelsWhileVocoding(std::vector<std::string> ids) {
  // Mode 0 shows the panels and a mode above 0 hides them. hidePanel goes out in both cases, with
  // false at 0, so the panels come back when the mode returns to 0. The ids must name panels on
  // the page that uses the effect; the lambda owns its copy of them because it runs after this
  // call has returned.
  return VpgEffect::patchChange(SynthPath{vocoder, mode}, VpgEffect::ValueFn([ids = std::move(ids)](int v) {
                                  PatchControllerAttrChanges out;
                                  for (const auto& id : ids) out.push_back(VpgChange::hidePanel(v > 0, id));
                                  return out;
                                }));
}

}  // namespace

// The argument hides the path word "mode" inside this function, so {unison, mode} can't be written
// here. The mode control itself stays visible. At 0 the other three go; at any other value the
// same three changes are sent with false, which brings them back.
PatchControllerAttrChanges hideUnisonIfZero(int mode) {
  return {VpgChange::hideItem(mode == 0, {unison, detune}), VpgChange::hideItem(mode == 0, {unison, pan}),
          VpgChange::hideItem(mode == 0, {unison, phase})};
}

// The controllers at the end follow the order of the switcher's labels, main for "Main" and fx for
// "FX/Arp", so the two lists must be kept in step. The top row's widths add up to 16 (4 + 7 + 4 +
// 1), the total the pages' full rows also use, with the empty "space" panel filling 7 of it. The
// column gives the page eight times the height of the switch row.
PatchController virusVoiceController(const PatchController& main, const PatchController& fx) {
  return PatchController::paged(
      std::nullopt, std::nullopt, std::nullopt,
      {VpgBuilder::switcher(std::nullopt, {"Main", "FX/Arp"}, std::nullopt, 1), VpgBuilder::panel("space", {}, std::nullopt, true, {{}}),
       VpgBuilder::panel("unison", {}, 3, false, {PanelItemRecord::items(vpgUnison)}),
       VpgBuilder::panel("tempo", {}, 3, false, {PanelItemRecord::items(vpgTempo)})},
      {VpgEffect::patchChange(SynthPath{unison, mode}, VpgEffect::ValueFn(&hideUnisonIfZero))},
      {VpgConstraint::row({{"switch", 4}, {"space", 7}, {"unison", 4}, {"tempo", 1}}, {vpgTop, vpgBottom}),
       VpgConstraint::row({{"page", 1}}, {vpgTop, vpgBottom}), VpgConstraint::col({{"switch", 1}, {"page", 8}}, {vpgLeading})},
      PatchControllerPageSetup::controllers({main, fx}));
}

// A page that takes this list needs panels with the four ids named below. The list is built on the
// first call and shared by reference afterwards.
const PatchControllerEffects& virusMainPageEffects() {
  static const PatchControllerEffects effects = [] {
    PatchControllerEffects out{
        VpgEffect::patchChange(SynthPath{filter, cutoff, sp::link}, VpgEffect::ValueFn(&cutoffLinkChanges)),
        vpgHidesPanelsWhileVocoding({"filter0", "filter1", "filterCom", "fEnv"}),
    };
    for (int n = 0; n < 2; ++n) {
      // Shape 63 hides pw and shows wave; shape 64 does the reverse. The two comparisons must stay
      // exact opposites, or some value would show both controls or neither. n is captured by value
      // because the loop variable is gone when the effect runs.
      out.push_back(VpgEffect::patchChange(SynthPath{osc, i(n), shape}, VpgEffect::ValueFn([n](int v) {
                                             return PatchControllerAttrChanges{VpgChange::hideItem(v < vpgWaveShapes, {osc, i(n), pw}),
                                                                               VpgChange::hideItem(v >= vpgWaveShapes, {osc, i(n), wave})};
                                           })));
    }
    return out;
  }();
  return effects;
}

// Full rows add up to 16. The sub row is a rowPart of 14.5 (2.5 + 5 + 1 + 6), ending where bend
// ends (9.5 + 2 + 3), which leaves 1.5 for the knobs to reach down beside it. filter1, aEnv and
// mods stand in no row, so their right edges come from eq constraints. The FM and pan panels are
// asked for without mode and surround, which have no parameter in the Virus A's list.
const PatchController& virusAMainPage() {
  static const PatchController page = PatchController::patch(
      std::nullopt, std::nullopt, std::nullopt,
      {virusOscPanel(0), virusOscPanel(1), virusOscMixPanel(), virusNoisePanel(), virusBendPanel(), virusSubPanel(), virusFMPanel(false),
       VpgBuilder::panel("keyMode", {}, 3, false, {PanelItemRecord::items(vpgKeyMode)}), virusRingPanel(), virusFilterPanel(0),
       virusFilterPanel(1), virusFilterCommonPanel(), VpgBuilder::child(virusFilterEnvController(), "fEnv", 2),
       VpgBuilder::child(virusAmpEnvController(), "aEnv", 3), virusPanPanel(false), VpgBuilder::child(virusAMainLfoController(), "lfo", 3),
       VpgBuilder::child(virusModsController(), "mods", 3), virusKnobsPanel(), virusCategoriesPanel()},
      virusMainPageEffects(),
      {VpgConstraint::row({{"osc0", 7.5}, {"oscMix", 8.5}}, {vpgTop, vpgBottom}),
       VpgConstraint::row({{"osc1", 9.5}, {"noise", 2}, {"bend", 3}, {"knobs", 1.5}}, {vpgTop}),
       VpgConstraint::rowPart({{"sub", 2.5}, {"fm", 5}, {"ring", 1}, {"keyMode", 6}}, {vpgTop, vpgBottom}),
       VpgConstraint::row({{"filter0", 9}, {"filterCom", 5.5}, {"cats", 1.5}}, {vpgTop}),
       VpgConstraint::row({{"fEnv", 7}, {"pan", 4}, {"lfo", 5}}, {vpgTop}),
       VpgConstraint::col({{"osc0", 1}, {"osc1", 1}, {"sub", 1}, {"filter0", 1}, {"filter1", 1}, {"fEnv", 1}, {"aEnv", 1}, {"mods", 1}},
                          {vpgLeading}),
       VpgConstraint::eq({"filter0", "filter1"}, VpgAttr::trailing), VpgConstraint::eq({"bend", "keyMode"}, VpgAttr::trailing),
       VpgConstraint::eq({"osc1", "noise", "bend"}, VpgAttr::bottom), VpgConstraint::eq({"sub", "knobs"}, VpgAttr::bottom),
       VpgConstraint::eq({"filter1", "filterCom", "cats"}, VpgAttr::bottom), VpgConstraint::eq({"fEnv", "aEnv"}, VpgAttr::trailing),
       VpgConstraint::eq({"pan", "aEnv"}, VpgAttr::bottom), VpgConstraint::eq({"pan", "mods"}, VpgAttr::trailing),
       VpgConstraint::eq({"lfo", "mods"}, VpgAttr::bottom)});
  return page;
}

// Built anew on each call because dimDelay is part of the result. Of the panels hidden while
// vocoding on the main page, this one has just fEnv; aEnv stays visible. The column weights 1, 2,
// 2, 1 give the vocoder and delay bands double height, and the colParts split those bands: fEnv
// over aEnv, input over char, lfo0 over lfo1.
PatchController virusAFXPage(bool dimDelay) {
  return PatchController::patch(
      std::nullopt, std::nullopt, std::nullopt,
      {VpgBuilder::child(virusChorusController(), "chorus", 2), VpgBuilder::child(virusModsController(), "mods", 3),
       VpgBuilder::child(virusVocoderController(), "vocoder", 2), VpgBuilder::child(virusFilterEnvController(), "fEnv", 2),
       VpgBuilder::child(virusAmpEnvController(), "aEnv", 3), virusInputPanel(false), virusCharacterPanel(),
       VpgBuilder::child(virusADelayController(), "delay", 2), VpgBuilder::child(virusArpController(), "arp", 3),
       VpgBuilder::child(virusLfoController(0, false), "lfo0", 3), VpgBuilder::child(virusLfoController(1, false), "lfo1", 3),
       VpgBuilder::child(virusLfoController(2, false), "lfo2", 3)},
      // A multi part's delay is the multi's, edited on the multi page: shown, but dimmed.
      {VpgEffect::setup({VpgChange::dimPanel(dimDelay, "delay")}), vpgHidesPanelsWhileVocoding({"fEnv"})},
      {VpgConstraint::row({{"chorus", 6.5}, {"mods", 9.5}}, {vpgTop, vpgBottom}),
       VpgConstraint::row({{"vocoder", 5.5}, {"fEnv", 7}, {"input", 3.5}}, {vpgTop}),
       VpgConstraint::row({{"delay", 5.5}, {"lfo0", 10.5}}, {vpgTop}), VpgConstraint::row({{"arp", 7}, {"lfo2", 9}}, {vpgTop}),
       VpgConstraint::col({{"chorus", 1}, {"vocoder", 2}, {"delay", 2}, {"arp", 1}}, {vpgLeading}),
       VpgConstraint::colPart({{"fEnv", 1}, {"aEnv", 1}}, {vpgLeading, vpgTrailing}),
       VpgConstraint::colPart({{"input", 1}, {"char", 1}}, {vpgLeading, vpgTrailing}),
       VpgConstraint::colPart({{"lfo0", 1}, {"lfo1", 1}}, {vpgLeading, vpgTrailing}),
       VpgConstraint::eq({"vocoder", "aEnv", "char"}, VpgAttr::bottom), VpgConstraint::eq({"delay", "lfo1"}, VpgAttr::bottom),
       VpgConstraint::eq({"arp", "lfo2"}, VpgAttr::bottom)});
}

}  // namespace Access::VirusA
