// The Virus C voice editor: "Main" and "Mod/FX" under one switcher, with the two LFO strips
// above both.

#include <array>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "Access/VirusA/VirusA.h"
#include "Access/VirusC/VirusC.h"
#include "Access/VirusTI/VirusTI.h"
#include "ZVAPI/Pages/PanelItemRecord.h"
#include "ZVAPI/Pages/PatchController.h"

namespace Access::VirusC {

using namespace zv;
using namespace zv::sp;

namespace {

using VcePageKind = PanelItemRecord::Kind;
using VceOpt = PatchControllerConstraint::FormatOption;
using VceEdge = PatchControllerConstraint::Attribute;

// clang-format off
// The Virus TI added the atomizer and made the input a switch; the rest of the row is the same.
constexpr PanelItemRecord vceCommonRow2[] = {
    {.kind = VcePageKind::select, .label = "Key Mode", .path = {osc, key, mode}},
    {.label = "Unison", .path = {unison, mode}},
    {.label = "Detune", .path = {unison, detune}},
    {.label = "Pan Spread", .path = {unison, pan}},
    {.label = "LFO Phase", .path = {unison, phase}},
    {.kind = VcePageKind::switsch, .label = "Input Mode", .path = {input, mode}},
    {.kind = VcePageKind::select, .label = "Input Sel", .path = {input, sp::select}},
};
// The function row goes above the name row below, in the same order, so each knob's two selects
// form a column.
constexpr PanelItemRecord vceKnobRow1[] = {
    {.kind = VcePageKind::select, .label = "Knob 1 Func", .path = {knob, i(0), dest}},
    {.kind = VcePageKind::select, .label = "Knob 2 Func", .path = {knob, i(1), dest}},
};
constexpr PanelItemRecord vceKnobRow2[] = {
    {.kind = VcePageKind::select, .label = "Knob 1 Name", .path = {knob, i(0), name}},
    {.kind = VcePageKind::select, .label = "Knob 2 Name", .path = {knob, i(1), name}},
};
// clang-format on

// The Virus TI's Main page grew out of this one: its panels that hold the same controls are
// taken as they stand.
const PatchControllerBuilder& vceTiPanel(const std::string& id) {
  // Looks through the page's direct builders and considers panels only: for another kind get
  // returns null and the id is not compared. The result refers into the Virus TI's page, so
  // callers copy it before changing anything.
  for (const auto& b : VirusTI::mainPage().get<PatchController::Patch>()->builders) {
    if (const auto* panel = b.get<PatchControllerBuilder::Panel>(); panel && panel->id == id) return b;
  }
  // A panel renamed on the Virus TI's page ends up here when mainPage is first built. The
  // exception leaves that static uninitialised, so the next call tries again and throws again.
  throw std::logic_error("no Virus TI panel " + id);
}

// Works on a copy, so the Virus TI's own panel keeps its rows. The first row is kept as it is, any
// others are dropped, and this file's row becomes the second. std::get can't fail on the kind, as
// vceTiPanel returns nothing but panels.
PatchControllerBuilder vceCommonPanel() {
  PatchControllerBuilder common = vceTiPanel("common");
  auto& rows = std::get<PatchControllerBuilder::Panel>(common.kind).items;
  rows.resize(1);
  rows.push_back({PanelItemRecord::items(vceCommonRow2)});
  return common;
}

// Builds the "Mod/FX" page. Slots 3 to 5 are here, while 0 to 2 are on the main page. The ids
// given to the children are the names the layout below refers to, so an id has to be changed in
// both places; "phasor" and "distort" are spelled that way throughout.
PatchController vceModFXPage(bool dimsDelay) {
  using B = PatchControllerBuilder;
  using L = PatchControllerConstraint;
  std::vector<std::vector<PatchControllerPanelItem>> knobRows{PanelItemRecord::items(vceKnobRow1), PanelItemRecord::items(vceKnobRow2)};
  // The numbers in a row are relative widths and those in a column relative heights. The three
  // slots are only part of a row: "mod5" ends where "lfo2" ends, and "knob" reaches down to the
  // bottom of "mod5", so it stands beside both rows. In the same way "chorus" and "phasor" are
  // stacked in equal halves next to the delay, which is two units high, and the eq ends level with
  // both.
  return PatchController::patch(
      std::nullopt, std::nullopt, std::nullopt,
      {
          B::child(lfo1Controller(), "lfo0", 3),
          B::child(lfo2Controller(), "lfo1", 3),
          B::child(lfo3Controller(), "lfo2", 3),
          B::child(modSlotController(3), "mod3", 1),
          B::child(modSlotController(4), "mod4", 1),
          B::child(modSlotController(5), "mod5", 1),
          B::panel("knob", {}, 1, false, knobRows),
          B::child(voiceDelayController(), "delay", 2),
          B::child(chorusController(), "chorus", 2),
          B::child(phaserController(), "phasor", 2),
          B::child(eqController(), "eq", 2),
          B::child(vocoderController(), "vocoder", 2),
          B::child(distController(), "distort", 2),
          B::child(characterController(), "char", 2),
      },
      // A multi part's delay is the multi's: shown, but dimmed.
      {PatchControllerEffect::setup({PatchControllerAttrChange::dimPanel(dimsDelay, "delay")})},
      {
          L::row({{"lfo0", 8}, {"lfo1", 8}}, {VceOpt::alignAllTop, VceOpt::alignAllBottom}),
          L::row({{"lfo2", 12}, {"knob", 4}}, {VceOpt::alignAllTop}),
          L::rowPart({{"mod3", 3.5}, {"mod4", 3.5}, {"mod5", 3.5}}, {VceOpt::alignAllTop, VceOpt::alignAllBottom}),
          L::row({{"delay", 5}, {"chorus", 7}, {"eq", 4}}, {VceOpt::alignAllTop}),
          L::row({{"vocoder", 10.5}, {"distort", 2.5}, {"char", 2}}, {VceOpt::alignAllTop, VceOpt::alignAllBottom}),
          L::col({{"lfo0", 2}, {"lfo2", 1}, {"mod3", 1}, {"delay", 2}, {"vocoder", 1}}, {VceOpt::alignAllLeading}),
          L::colPart({{"chorus", 1}, {"phasor", 1}}, {VceOpt::alignAllLeading, VceOpt::alignAllTrailing}),
          L::eq({"lfo2", "mod5"}, VceEdge::trailing),
          L::eq({"mod5", "knob"}, VceEdge::bottom),
          L::eq({"chorus", "phasor"}, VceEdge::leading),
          L::eq({"chorus", "phasor"}, VceEdge::trailing),
          L::eq({"delay", "phasor", "eq"}, VceEdge::bottom),
      });
}

PatchController vceVoiceController(bool dimsDelay) {
  using B = PatchControllerBuilder;
  using L = PatchControllerConstraint;
  // The controllers stand in the order of the switcher's labels: the first is shown for "Main" and
  // the second for "Mod/FX". The chosen one fills "page", while the switch and the strips are
  // children of the outer controller and so stay in place when the page changes. Only the second
  // page depends on dimsDelay.
  return PatchController::paged(
      std::nullopt, std::nullopt, std::nullopt,
      {B::switcher(std::nullopt, {"Main", "Mod/FX"}, std::nullopt, 1), B::child(lfoStrip1(), "lfo0", 3), B::child(lfoStrip2(), "lfo1", 3)},
      {},
      {L::row({{"switch", 4}, {"lfo0", 6.5}, {"lfo1", 6.5}}, {VceOpt::alignAllTop, VceOpt::alignAllBottom}),
       L::row({{"page", 1}}, {VceOpt::alignAllTop, VceOpt::alignAllBottom}),
       L::col({{"switch", 1}, {"page", 7}}, {VceOpt::alignAllLeading})},
      PatchControllerPageSetup::controllers({mainPage(), modFXPage(dimsDelay)}));
}

}  // namespace

// Oscillators 1 and 2 come from one controller repeated as "osc0" and "osc1", which is why
// oscillator 3 has the id "osc2". Ids count from zero here, as do the filters' and the slots'.
const PatchController& mainPage() {
  using B = PatchControllerBuilder;
  using L = PatchControllerConstraint;
  // In the layout the arpeggiator stands beside two rows: "osc0" with "sync", and below them
  // "osc1", "det" and "punch", whose bottom it shares. The widths agree, as 6.5 + 1 + 4 is the
  // same 11.5 as 6.5 + 5, so "punch" ends under "sync". Further down, "common" is two units high,
  // with "amp" beside its upper part and "smooth", "cat" and "mod0" under "amp".
  static const PatchController page = PatchController::patch(
      std::nullopt, std::nullopt, std::nullopt,
      {
          B::children(2, "osc", std::nullopt, false, oscController()),
          B::child(osc3Controller(), "osc2", 1),
          vceTiPanel("det"),
          vceTiPanel("sync"),
          vceTiPanel("punch"),
          vceTiPanel("sub"),
          vceTiPanel("noise"),
          vceTiPanel("ring"),
          vceTiPanel("fm"),
          vceTiPanel("key"),
          vceTiPanel("filter0"),
          B::child(filter2Controller(), "filter1", 2),
          B::child(filterKeyController(), "filterKey", 2),
          B::child(envController({filter, env}), "fEnv", 2),
          vceCommonPanel(),
          B::child(envController({amp, env}), "amp", 3),
          B::child(arpController(), "arp", 3),
          B::child(modSlotController(0), "mod0", 3),
          B::child(modSlotController(1), "mod1", 3),
          B::child(modSlotController(2), "mod2", 3),
          vceTiPanel("smooth"),
          vceTiPanel("cat"),
      },
      {PatchControllerEffect::patchChange(SynthPath{unison, mode}, &VirusA::hideUnisonIfZero),
       PatchControllerEffect::patchChange(SynthPath{vocoder, mode}, &VirusTI::vocoderFilterChanges)},
      {
          L::row({{"osc0", 6.5}, {"sync", 5}, {"arp", 4.5}}, {VceOpt::alignAllTop}),
          L::rowPart({{"osc1", 6.5}, {"det", 1}, {"punch", 4}}, {VceOpt::alignAllTop, VceOpt::alignAllBottom}),
          L::row({{"osc2", 4.5}, {"sub", 2}, {"noise", 2}, {"ring", 1}, {"fm", 4.5}, {"key", 1}},
                 {VceOpt::alignAllTop, VceOpt::alignAllBottom}),
          L::row({{"filter0", 9}, {"fEnv", 7}}, {VceOpt::alignAllTop, VceOpt::alignAllBottom}),
          L::row({{"filter1", 9}, {"filterKey", 7}}, {VceOpt::alignAllTop, VceOpt::alignAllBottom}),
          L::row({{"common", 9}, {"amp", 7}}, {VceOpt::alignAllTop}),
          L::rowPart({{"smooth", 1.5}, {"cat", 3}, {"mod0", 4}}, {VceOpt::alignAllTop, VceOpt::alignAllBottom}),
          L::row({{"mod1", 6.5}, {"mod2", 9}}, {VceOpt::alignAllTop, VceOpt::alignAllBottom}),
          L::col({{"osc0", 1}, {"osc1", 1}, {"osc2", 1}, {"filter0", 1}, {"filter1", 1}, {"common", 2}, {"mod1", 1}},
                 {VceOpt::alignAllLeading}),
          L::colPart({{"amp", 1}, {"smooth", 1}}, {VceOpt::alignAllLeading}),
          L::eq({"sync", "punch"}, VceEdge::trailing),
          L::eq({"osc0", "sync"}, VceEdge::bottom),
          L::eq({"punch", "arp"}, VceEdge::bottom),
          L::eq({"amp", "mod0"}, VceEdge::trailing),
          L::eq({"common", "smooth"}, VceEdge::bottom),
      });
  return page;
}

// Both variants are built on the first call and kept, so the reference stays valid and switching
// between them builds nothing. Index 0 is the page with a live delay, index 1 the one with it
// dimmed.
const PatchController& modFXPage(bool dimsDelay) {
  static const std::array<PatchController, 2> pages{vceModFXPage(false), vceModFXPage(true)};
  return pages[dimsDelay ? 1 : 0];
}

// Held as a pair like the effects pages. Building it calls modFXPage with both flags and mainPage
// twice, so the first call here also sets up those statics.
const PatchController& voiceController(bool dimsDelay) {
  static const std::array<PatchController, 2> pages{vceVoiceController(false), vceVoiceController(true)};
  return pages[dimsDelay ? 1 : 0];
}

}  // namespace Access::VirusC
