// The Virus B voice editor's two pages: the Virus A's panels and controllers with the third
// oscillator, a main-page LFO whose destinations LFO 1 and 2 have too, and an FX page with the
// phaser, ring modulator mix, distortion, a delay that can be a reverb, and the knob panels.

#include <array>
#include <span>
#include <string>
#include <vector>

#include "Access/VirusB/VirusB.h"
#include "ZVAPI/Pages/PanelItemRecord.h"
#include "ZVAPI/Pages/PatchController.h"

namespace Access::VirusB {

using namespace zv;
using namespace zv::sp;
using namespace Access::VirusA;

namespace {

using VbpKind = PanelItemRecord::Kind;
using VbpBuilder = PatchControllerBuilder;
using VbpConstraint = PatchControllerConstraint;
using VbpEffect = PatchControllerEffect;
using VbpChange = PatchControllerAttrChange;
using VbpRecords = std::span<const PanelItemRecord>;
using VbpAttr = VbpConstraint::Attribute;

// A page row given just the top edge leaves its panels' bottoms open, and separate eq constraints
// then tie those. That is how a panel can reach down past its own row.
constexpr auto vbpTop = VbpConstraint::FormatOption::alignAllTop;
constexpr auto vbpBottom = VbpConstraint::FormatOption::alignAllBottom;
// Used for the columns: leading alone lines up the left edges, leading with trailing also gives
// the stacked panels one width.
constexpr auto vbpLeading = VbpConstraint::FormatOption::alignAllLeading;
constexpr auto vbpTrailing = VbpConstraint::FormatOption::alignAllTrailing;
// Counted from zero, like the index that the LFO page's effects compare it with.
constexpr int vbpLfo3 = 2;
// Oscillator 3 modes below this (off, slaved) make no pitch or level of their own.
constexpr int vbpOsc3Playing = 2;

// clang-format off
constexpr PanelItemRecord vbpOsc3[] = {
    {.kind = VbpKind::select, .label = "Osc 3 Mode", .path = {mode}},
    {.label = "Semitone", .path = {semitone}},
    {.label = "Detune", .path = {fine}},
    {.label = "Volume", .path = {level}},
};
// These paths run from the root of the single, since the main page adds the panel without a
// prefix. The oscillator 3 items above are relative to osc/2 instead.
constexpr PanelItemRecord vbpKeyMode[] = {
    {.kind = VbpKind::select, .label = "Key Mode", .path = {osc, key, mode}},
    {.label = "Transpose", .path = {transpose}},
};
constexpr PanelItemRecord vbpSmooth[] = {{.kind = VbpKind::switsch, .label = "Smooth Mode", .path = {param, smooth}}};
// Paths are relative to the phase prefix that virusPhaserController sets. An item added here must
// also go into virusPhaserMixChanges if it is to vanish with the others when the mix is 0.
constexpr PanelItemRecord vbpPhaser[] = {
    {.label = "Phaser Mix", .path = {mix}},
    {.label = "Freq", .path = {freq}},
    {.label = "Feedback", .path = {feedback}},
    {.label = "Mod Rate", .path = {rate}},
    {.label = "Mod Depth", .path = {depth}},
    {.label = "Stages", .path = {mode}},
    {.label = "Spread", .path = {pan}},
};
// A full path again: the FX page holds this panel directly, with no prefix of its own.
constexpr PanelItemRecord vbpInRing[] = {{.label = "In Ring Mod", .path = {ringMod, mix}}};
constexpr PanelItemRecord vbpDist[] = {
    {.kind = VbpKind::select, .label = "Distortion", .path = {dist, type}},
    {.label = "Intens", .path = {dist, amt}},
};
// The sp:: qualifiers on send, clock and time keep them apart from the C library and socket
// functions of the same names, which would make the bare names ambiguous where those headers are
// included.
constexpr PanelItemRecord vbpDelay1[] = {
    {.kind = VbpKind::select, .label = "Delay", .path = {mode}},
    {.label = "Send", .path = {sp::send}},
    {.kind = VbpKind::select, .label = "Clock", .path = {sp::clock}},
    {.label = "Time", .path = {sp::time}},
    {.label = "Feedbk", .path = {feedback}},
};
constexpr PanelItemRecord vbpDelay2[] = {
    {.label = "Color", .path = {color}},
    {.kind = VbpKind::select, .label = "LFO Wave", .path = {shape}},
    {.label = "Rate", .path = {rate}},
    {.label = "Depth", .path = {depth}},
};
// The two knobs have a table each, so that they can be separate panels stacked on the FX page.
constexpr PanelItemRecord vbpKnob0[] = {{.kind = VbpKind::select, .label = "Knob 1", .path = {knob, i(0), dest}}};
constexpr PanelItemRecord vbpKnob1[] = {{.kind = VbpKind::select, .label = "Knob 2", .path = {knob, i(1), dest}}};
// clang-format on

VbpBuilder vbpPanel(std::string id, int color, VbpRecords row) {
  // The inner braces make a list of one row, so a panel built here is a single line of controls.
  return VbpBuilder::panel(std::move(id), {}, color, false, {PanelItemRecord::items(row)});
}

// Hides each item while the value is below the threshold.
PatchControllerAttrChanges vbpHideBelow(int value, int threshold, std::initializer_list<SynthPathItem> items) {
  // Emits a change for each item whether or not it is to be hidden. With threshold 2, value 1
  // gives hide = true and value 2 gives hide = false, which brings back what an earlier value hid.
  PatchControllerAttrChanges out;
  for (const auto item : items) out.push_back(VbpChange::hideItem(value < threshold, {item}));
  return out;
}

}  // namespace

// A clock of 0 shows the rate; from 1 up the rate is hidden.
PatchControllerAttrChanges hideRateIfPositive(int clock) { return {VbpChange::hideItem(clock > 0, {rate})}; }

// Modes 0 and 1 hide the three knobs and mode 2 is the first to show them. The mode select is not
// in the list, so there is always a way back.
PatchControllerAttrChanges virusOsc3ModeChanges(int mode) { return vbpHideBelow(mode, vbpOsc3Playing, {semitone, fine, level}); }

const PatchController& virusOsc3Controller() {
  // The fixed prefix turns the short paths of items and effect alike into paths under osc/2, so
  // "semitone" edits osc/2/semitone.
  static const PatchController page = PatchController::patch(
      PatchControllerPrefix::fixed({osc, i(2)}), std::nullopt, std::nullopt, {VbpBuilder::gridRecords(std::array<VbpRecords, 1>{vbpOsc3})},
      {VbpEffect::patchChange(SynthPath{sp::mode}, VbpEffect::ValueFn(&virusOsc3ModeChanges))});
  return page;
}

// With threshold 1, a mix of 0 hides the other six controls and a mix of 1 shows them. Mix itself
// must stay out of the list, or it could not be turned up again.
PatchControllerAttrChanges virusPhaserMixChanges(int mix) { return vbpHideBelow(mix, 1, {freq, feedback, rate, depth, mode, pan}); }

const PatchController& virusPhaserController() {
  // Watches mix under the same phase prefix as the items, so the effect and the knob refer to one
  // parameter.
  static const PatchController page = PatchController::patch(
      PatchControllerPrefix::fixed({phase}), std::nullopt, std::nullopt, {VbpBuilder::gridRecords(std::array<VbpRecords, 1>{vbpPhaser})},
      {VbpEffect::patchChange(SynthPath{mix}, VbpEffect::ValueFn(&virusPhaserMixChanges))});
  return page;
}

// Index 2 hides env/mode and trigger; 0 and 1 show them again, which matters because one set of
// controls serves the three LFOs in turn. The braces around env and mode form one path of two
// steps, not two items.
PatchControllerAttrChanges virusBLfoIndexChanges(int index) {
  return {VbpChange::hideItem(index == vbpLfo3, {env, mode}), VbpChange::hideItem(index == vbpLfo3, {trigger})};
}

// Joins the effects particular to this page to the contour effects shared with the Virus A. They
// depend on the selected LFO as well as on values, hence the index effect and the state argument.
const PatchControllerEffects& virusBMainLfoEffects() {
  static const PatchControllerEffects effects =
      PatchControllerEffects{
          VbpEffect::patchChange(SynthPath{sp::clock}, VbpEffect::ValueFn(&hideRateIfPositive)),
          // LFO 1's and 2's destinations dim while off; LFO 3 always has one.
          VbpEffect::patchChange(std::vector<SynthPath>{{dest}},
                                 VbpEffect::TreeContextFn([](const SynthPathInts& values, const PatchControllerState& state,
                                                             const PatchControllerControls&) -> PatchControllerAttrChanges {
                                   // The lookup can come back without a value, so it is tested
                                   // below before it is dereferenced.
                                   const auto value = values[SynthPath{dest}];
                                   // For LFO 2 (index 1), destination 0 dims and destination 4
                                   // does not. For LFO 3 (index 2), destination 0 leaves the
                                   // controls lit, as its 0 is a real destination.
                                   const bool dim = state.index < vbpLfo3 && value && *value == 0;
                                   // Returned for both outcomes, so a later run can lift an
                                   // earlier dimming. The select is dimmed along with the amount,
                                   // not hidden, so it stays in view.
                                   return {VbpChange::dimItem(dim, {dest}), VbpChange::dimItem(dim, {dest, amt})};
                                 })),
          VbpEffect::indexChange(VbpEffect::IndexFn(&virusBLfoIndexChanges)),
      }
      << virusLfoContourRebind();
  return effects;
}

// A single controller covers the three LFOs by index, whereas the FX page places one controller
// for each.
const PatchController& virusBMainLfoController() {
  static const PatchController page = virusLfoIndexController(virusBMainLfoEffects());
  return page;
}

// Supplies just the two rows of controls; what the delay does with them comes from
// virusBDelayController.
const PatchController& virusBFXDelayController() {
  static const PatchController page = virusBDelayController(VbpBuilder::gridRecords(std::array<VbpRecords, 2>{vbpDelay1, vbpDelay2}));
  return page;
}

// Counts from zero while the labels count from one: n = 0 gives panel "knob0" labelled "Knob 1".
// Any other n shows the second knob's table, so pass 0 or 1. The FX page's constraints refer to
// these ids.
PatchControllerBuilder virusKnobPanel(int n) { return vbpPanel("knob" + std::to_string(n), 3, n == 0 ? VbpRecords(vbpKnob0) : vbpKnob1); }

// The ids given to panels and children are the names the constraints use, so renaming one means
// changing both.
const PatchController& virusBMainPage() {
  // The full rows add up to 16 units, as in 9.5 + 2 + 3 + 1.5 for the second. The oscillator 3 row
  // is a part row of 14.5, because "knobs" reaches down from the row above and takes the remaining
  // 1.5. In the same way "filterCom" and "cats" run down beside filter 2, "pan" beside both
  // envelopes, and "lfo" as far as the bottom of "mods". A change to one width has to be balanced
  // within its row.
  static const PatchController page = PatchController::patch(
      std::nullopt, std::nullopt, std::nullopt,
      {virusOscPanel(0),
       virusOscPanel(1),
       virusOscMixPanel(),
       virusNoisePanel(),
       virusBendPanel(),
       VbpBuilder::child(virusOsc3Controller(), "osc2", 1),
       virusSubPanel(),
       virusFMPanel(true),
       vbpPanel("keyMode", 3, vbpKeyMode),
       virusRingPanel(),
       virusFilterPanel(0),
       virusFilterPanel(1),
       virusFilterCommonPanel(),
       vbpPanel("smooth", 3, vbpSmooth),
       VbpBuilder::child(virusFilterEnvController(), "fEnv", 2),
       VbpBuilder::child(virusAmpEnvController(), "aEnv", 3),
       virusPanPanel(true),
       VbpBuilder::child(virusBMainLfoController(), "lfo", 3),
       VbpBuilder::child(virusModsController(), "mods", 3),
       virusKnobsPanel(),
       virusCategoriesPanel()},
      virusMainPageEffects(),
      {VbpConstraint::row({{"osc0", 7.5}, {"oscMix", 8.5}}, {vbpTop, vbpBottom}),
       VbpConstraint::row({{"osc1", 9.5}, {"noise", 2}, {"bend", 3}, {"knobs", 1.5}}, {vbpTop}),
       VbpConstraint::rowPart({{"osc2", 4.5}, {"sub", 2}, {"fm", 5.5}, {"keyMode", 2.5}}, {vbpTop, vbpBottom}),
       VbpConstraint::row({{"filter0", 9}, {"filterCom", 4.5}, {"ring", 1}, {"cats", 1.5}}, {vbpTop}),
       VbpConstraint::row({{"fEnv", 7}, {"pan", 4}, {"lfo", 5}}, {vbpTop}),
       VbpConstraint::col({{"osc0", 1}, {"osc1", 1}, {"osc2", 1}, {"filter0", 1}, {"filter1", 1}, {"fEnv", 1}, {"aEnv", 1}, {"mods", 1}},
                          {vbpLeading}),
       VbpConstraint::colPart({{"ring", 1}, {"smooth", 1}}, {vbpLeading, vbpTrailing}),
       VbpConstraint::eq({"filter0", "filter1"}, VbpAttr::trailing), VbpConstraint::eq({"bend", "keyMode"}, VbpAttr::trailing),
       VbpConstraint::eq({"osc1", "noise", "bend"}, VbpAttr::bottom), VbpConstraint::eq({"osc2", "knobs"}, VbpAttr::bottom),
       VbpConstraint::eq({"filter1", "filterCom", "smooth", "cats"}, VbpAttr::bottom),
       VbpConstraint::eq({"fEnv", "aEnv"}, VbpAttr::trailing), VbpConstraint::eq({"pan", "aEnv"}, VbpAttr::bottom),
       VbpConstraint::eq({"pan", "mods"}, VbpAttr::trailing), VbpConstraint::eq({"lfo", "mods"}, VbpAttr::bottom)});
  return page;
}

// Returns a new page on each call, unlike the shared pages above, because the result depends on
// the argument.
PatchController virusBFXPage(bool dimDelay) {
  // Rows again total 16 units, as in 5.5 + 9 + 1.5 for the delay row. In the left column "vocoder"
  // and "delay" are two units high, which leaves room beside them for stacked pairs: LFO 1 over
  // LFO 2, LFO 3 over the arpeggiator, knob 1 over knob 2. The filter envelope is hidden while the
  // vocoder mode is above 0 and returns at 0; the amp envelope below it stays. The delay's dimming
  // is set once at setup and follows no value.
  return PatchController::patch(
      std::nullopt, std::nullopt, std::nullopt,
      {vbpPanel("inRing", 2, vbpInRing), vbpPanel("dist", 2, vbpDist), virusCharacterPanel(),
       VbpBuilder::child(virusModsController(), "mods", 3), VbpBuilder::child(virusPhaserController(), "phaser", 2),
       VbpBuilder::child(virusChorusController(), "chorus", 2), VbpBuilder::child(virusFilterEnvController(), "fEnv", 2),
       VbpBuilder::child(virusAmpEnvController(), "aEnv", 3), virusInputPanel(true),
       VbpBuilder::child(virusVocoderController(), "vocoder", 2), VbpBuilder::child(virusBFXDelayController(), "delay", 2),
       VbpBuilder::child(virusArpController(), "arp", 3), virusKnobPanel(0), virusKnobPanel(1),
       VbpBuilder::child(virusLfoController(0, true), "lfo0", 3), VbpBuilder::child(virusLfoController(1, true), "lfo1", 3),
       VbpBuilder::child(virusLfoController(2, true), "lfo2", 3)},
      // A multi part's delay is the multi's, edited on the multi page: shown, but dimmed.
      {VbpEffect::setup({VbpChange::dimPanel(dimDelay, "delay")}),
       VbpEffect::patchChange(SynthPath{vocoder, mode},
                              VbpEffect::ValueFn([](int v) { return PatchControllerAttrChanges{VbpChange::hidePanel(v > 0, "fEnv")}; }))},
      {VbpConstraint::row({{"inRing", 1}, {"dist", 2.5}, {"char", 2}, {"mods", 10.5}}, {vbpTop, vbpBottom}),
       VbpConstraint::row({{"phaser", 7}, {"fEnv", 7}, {"input", 2}}, {vbpTop}),
       VbpConstraint::row({{"vocoder", 5.5}, {"lfo0", 10.5}}, {vbpTop}),
       VbpConstraint::row({{"delay", 5.5}, {"lfo2", 9}, {"knob0", 1.5}}, {vbpTop}),
       VbpConstraint::col({{"inRing", 1}, {"phaser", 1}, {"chorus", 1}, {"vocoder", 2}, {"delay", 2}}, {vbpLeading}),
       VbpConstraint::colPart({{"fEnv", 1}, {"aEnv", 1}}, {vbpLeading, vbpTrailing}),
       VbpConstraint::colPart({{"lfo0", 1}, {"lfo1", 1}}, {vbpLeading, vbpTrailing}),
       VbpConstraint::colPart({{"lfo2", 1}, {"arp", 1}}, {vbpLeading, vbpTrailing}),
       VbpConstraint::colPart({{"knob0", 1}, {"knob1", 1}}, {vbpLeading, vbpTrailing}),
       VbpConstraint::eq({"phaser", "chorus"}, VbpAttr::trailing), VbpConstraint::eq({"chorus", "aEnv", "input"}, VbpAttr::bottom),
       VbpConstraint::eq({"vocoder", "lfo1"}, VbpAttr::bottom), VbpConstraint::eq({"delay", "arp", "knob1"}, VbpAttr::bottom)});
}

}  // namespace Access::VirusB
