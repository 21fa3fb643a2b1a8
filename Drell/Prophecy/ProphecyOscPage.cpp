// The Prophecy voice page's "Osc" page: the two oscillators with the voice-wide oscillator set
// and the model area that follows it, the two mixers, the noise generator and the sub
// oscillator.

#include <string>
#include <utility>
#include <vector>

#include "Drell/Prophecy/ProphecyPages.h"

namespace Drell::Prophecy::Voice {

using namespace zv;
using namespace zv::sp;

namespace {

using OscPageKind = PanelItemRecord::Kind;
using OscPagePC = PatchController;
using OscPageBuilder = PatchControllerBuilder;
using OscPageConstraint = PatchControllerConstraint;
using OscPageChange = PatchControllerAttrChange;
using OscPageFormat = PatchControllerConstraint::FormatOption;
using OscPageEdge = PatchControllerConstraint::Attribute;

// clang-format off
constexpr PanelItemRecord prophecyNoiseRow[] = {{.label = "Noise Freq", .path = {cutoff}}, {.label = "←KeyTrk", .path = {cutoff, key}}};
// Relative to the sub prefix that oscPageController() gives the panel, so {coarse} here is not the
// oscillator's coarse tuning.
constexpr PanelItemRecord prophecySubTuneRow[] = {{.label = "Coarse", .path = {coarse}}, {.label = "Fine", .path = {fine}}};
// The Pitch switch edits {pitch, src}, the choice between Osc1 and Osc2 that shares a byte with
// the coarse tuning.
constexpr PanelItemRecord prophecySubWaveRow[] = {
    {.kind = OscPageKind::switsch, .label = "Sub Wave", .path = {wave}},
    {.kind = OscPageKind::switsch, .label = "Pitch", .path = {pitch, src}},
};

// This control has an id and no path. The page works under the prefix of the oscillator on show,
// while the set belongs to the whole voice, so the effects in oscController() connect it by hand.
// The id must equal prophecyOscSelectPath().
constexpr PanelItemRecord prophecyOscSet[] = {{.kind = OscPageKind::select, .label = "Osc Set", .id = {osc, sp::select}}};
constexpr PanelItemRecord prophecyOscTuneRow[] = {
    {.label = "Coarse", .path = {coarse}},
    {.label = "Fine", .path = {fine}},
    {.label = "Offset", .path = {offset}},
    {.kind = OscPageKind::select, .label = "Pitch Mod", .path = {pitch, mod, src}},
    {.label = "←Int", .path = {pitch, mod, amt}},
};
// The last three amounts all belong to the LFO switch before them: a fixed one, one for aftertouch
// and one for the controller.
constexpr PanelItemRecord prophecyOscOctaveRow[] = {
    {.kind = OscPageKind::switsch, .label = "Octave", .path = {octave}},
    {.label = "Key Lo", .path = {key, lo}},
    {.label = "Slope Lo", .path = {slop, lo}},
    {.label = "Key Hi", .path = {key, hi}},
    {.label = "Slope Hi", .path = {slop, hi}},
    {.kind = OscPageKind::switsch, .label = "LFO", .path = {pitch, lfo}},
    {.label = "←Int", .path = {pitch, lfo, amt}},
    {.label = "←After", .path = {pitch, lfo, aftertouch}},
    {.label = "←CC1", .path = {pitch, lfo, ctrl}},
};
// The shaper controls are split into runs of two because their panel is a narrow column, with
// weight 2 beside 5.5 for the tuning.
constexpr PanelItemRecord prophecyShapeInputRow[] = {{.label = "Input Gain", .path = {input, gain}}, {.label = "Input Offset", .path = {input, offset}}};
constexpr PanelItemRecord prophecyShapeInputModRow[] = {
    {.kind = OscPageKind::select, .label = "In Gain Mod", .path = {input, mod, src}},
    {.label = "←Int", .path = {input, mod, amt}},
};
constexpr PanelItemRecord prophecyShapeFeedbackRow[] = {{.label = "Feedbk", .path = {feedback}}, {.label = "Cross Lvl", .path = {cross}}};
// Both controls edit the same byte of the voice, bit 7 for the table and bits 0-6 for the amount,
// yet are separate parameters with their own numbers.
constexpr PanelItemRecord prophecyShapeTableRow[] = {
    {.kind = OscPageKind::switsch, .label = "Table", .path = {shape, sp::select}},
    {.label = "Shape", .path = {shape, amt}},
};
constexpr PanelItemRecord prophecyShapeModRow[] = {
    {.kind = OscPageKind::select, .label = "Shape Mod", .path = {shape, mod, src}},
    {.label = "←Int", .path = {shape, mod, amt}},
};
constexpr PanelItemRecord prophecyShapeGainRow[] = {{.label = "Out Gain", .path = {out, gain}}, {.label = "Thru Gain", .path = {thru, gain}}};
// clang-format on

const SynthPath& prophecyOscSelectPath() {
  // One path in three roles: the select's control id, the key of its value among the controls, and
  // the full path of the parameter in the voice.
  static const SynthPath path{osc, sp::select};
  return path;
}

/// One mixer source: its level, the modulation amount and the modulation source.
OscPageBuilder prophecyMixSource(std::string id, SynthPath prefix, const std::string& source) {
  // The source text labels both the level and the select, so "Sub" gives "Sub Lvl" and "Sub Mod".
  // The prefix is relative to the mixer on show: {osc, i(0)} under the second mixer ends as mix,
  // 1, osc, 0, level.
  return OscPageBuilder::panel(std::move(id), std::move(prefix), 1, false,
                               {{PatchControllerPanelItem::knob(source + " Lvl", SynthPath{level})},
                                {PatchControllerPanelItem::knob("Mod Amt", SynthPath{mod, amt})},
                                {PatchControllerPanelItem::select(source + " Mod", SynthPath{mod, src})}});
}

/// The model area follows both the set and the oscillator on show.
PatchControllerAttrChanges prophecyModelSelection(int oscSet, const PatchControllerState& state, const PatchControllerControls&) {
  // state.index is the oscillator on show. With set 5, index 0 yields page 1, comb, and index 1
  // yields page 2, VPM.
  const OscModelPage shown = oscModelPage(oscSet, state.index);
  // The select is set here as well, because without a path it would not follow the patch by
  // itself.
  return {OscPageChange::setIndex("algo", shown.page), OscPageChange::hidePanel(shown.hidden, "algo"),
          OscPageChange::setValue(prophecyOscSelectPath(), oscSet)};
}

/// The set select edits the one voice-wide set, whichever oscillator is on show.
PatchControllerAttrChanges prophecyOscSetPicked(const PatchControllerState&, const PatchControllerControls& controls) {
  auto it = controls.find(prophecyOscSelectPath());
  // Without a value for the select there is nothing to write, so no change goes out.
  if (it == controls.end()) return {};
  // The change must skip the page's prefix; with it, the set would be written below the oscillator
  // on show instead of at its voice-wide path.
  return {OscPageChange::unprefixedPatchChange(PatchChange::paramsChange(SynthPathInts{{prophecyOscSelectPath(), it->second}}))};
}

}  // namespace

// Returns a position in the list of oscModelsController() and whether the area is hidden.
// Oscillator 1 has a model in every set; oscillator 2 has none from set 9 on. The set is expected
// in 0 to 11, as 11 already gives the last page.
OscModelPage oscModelPage(int oscSet, int osc) {
  const int a = oscSet;
  if (osc == 0) {
    if (a <= 3) return {0, false};
    if (a <= 6) return {1, false};
    if (a <= 8) return {2, false};
    // Sets 9, 10 and 11 give pages 4, 5 and 6: brass, reed and pluck. Page 3, the mod model, is
    // not reached for oscillator 1 within that range.
    return {a - 5, false};
  }
  // For oscillator 2 the sets run through the models up to mod: sets 0 to 3 give pages 0 to 3,
  // sets 4 to 6 pages 1 to 3, and sets 7 and 8 pages 2 and 3.
  if (a <= 3) return {a, false};
  if (a <= 6) return {a - 3, false};
  if (a <= 8) return {a - 5, false};
  // The page number has no meaning while the area is hidden; 0 merely keeps it valid.
  return {0, true};
}

const PatchController& oscModelsController() {
  // The order of the controllers is the numbering that oscModelPage() returns, so a model inserted
  // or moved here requires its arithmetic to change too.
  static const OscPagePC page = OscPagePC::paged(
      std::nullopt, std::nullopt, std::nullopt, {}, {}, {OscPageConstraint::grid({{{{"page", 1}}, 1}})},
      PatchControllerPageSetup::controllers({standardOscController(), combOscController(), vpmOscController(), modOscController(),
                                             brassOscController(), reedOscController(), pluckOscController()}));
  return page;
}

// Three effects tie the set select to the voice: a patch change picks the model page and updates
// the select, a pick by the user writes the parameter, and the parameter's definition supplies the
// select's options.
const PatchController& oscController() {
  static const OscPagePC page = OscPagePC::patch(
      PatchControllerPrefix::index({osc}), std::nullopt, std::nullopt,
      {OscPageBuilder::switcher("Oscillator", {"1", "2"}, std::nullopt, 1), recordPanel("set", {}, 2, {prophecyOscSet}),
       recordPanel("tune", {}, 1, {prophecyOscTuneRow}), recordPanel("octave", {}, 1, {prophecyOscOctaveRow}),
       recordPanel("shape", {}, 1,
                   {prophecyShapeInputRow, prophecyShapeInputModRow, prophecyShapeFeedbackRow, prophecyShapeTableRow, prophecyShapeModRow,
                    prophecyShapeGainRow}),
       OscPageBuilder::child(oscModelsController(), "algo")},
      {PatchControllerEffect::patchChangeFullPath(prophecyOscSelectPath(), PatchControllerEffect::ValueContextFn(&prophecyModelSelection)),
       PatchControllerEffect::controlChange(prophecyOscSelectPath(), PatchControllerEffect::ChangeFn(&prophecyOscSetPicked),
                                            std::vector<SynthPath>{prophecyOscSelectPath()}),
       PatchControllerEffect::paramChange(
           prophecyOscSelectPath(), PatchControllerEffect::ParmFn([](const Parm& parm) -> PatchControllerAttrChanges {
             // The select's record carries no options, so they come from the span of the parameter
             // itself and stay in step with it.
             return {OscPageChange::configCtrl(prophecyOscSelectPath(), PatchControllerConfigParam::span(parm.span))};
           }))},
      {OscPageConstraint::row({{"set", 1.5}, {"switch", 2}, {"tune", 5.5}, {"shape", 2}}, {OscPageFormat::alignAllTop}),
       OscPageConstraint::col({{"set", 1}, {"octave", 1}, {"algo", 3}}, {OscPageFormat::alignAllLeading}),
       OscPageConstraint::eq({"tune", "octave", "algo"}, OscPageEdge::trailing),
       OscPageConstraint::eq({"algo", "shape"}, OscPageEdge::bottom),
       OscPageConstraint::eq({"set", "switch", "tune"}, OscPageEdge::bottom)});
  return page;
}

const PatchController& mixerController() {
  // The ids follow the layout keys, not the paths: "submix" and "noisemix" edit sub and noise
  // below the mixer on show. The five sources match the five prefixes in mixParms().
  static const OscPagePC page = OscPagePC::patch(
      PatchControllerPrefix::index({mix}), std::nullopt, 1,
      {OscPageBuilder::switcher("Mixer", {"1", "2"}, 1, 1), prophecyMixSource("osc0", {osc, i(0)}, "Osc 1"),
       prophecyMixSource("osc1", {osc, i(1)}, "Osc 2"), prophecyMixSource("submix", {sub}, "Sub"),
       prophecyMixSource("noisemix", {noise}, "Noise"), prophecyMixSource("feedback", {feedback}, "Feedbk")},
      {},
      {OscPageConstraint::simpleGrid(
          {{{"switch", 1}, {"osc0", 1.5}, {"osc1", 1.5}, {"submix", 1.5}, {"noisemix", 1.5}, {"feedback", 1.5}}})});
  return page;
}

const PatchController& oscPageController() {
  // The page has no prefix, so noise and sub bring their own, and the oscillators and mixers each
  // keep their own switcher. Across, mix and the narrow column add up to 9 + 2 = 11, the weight of
  // the oscillator row; noise and sub split that column 1 to 2 and end level with the mixer.
  static const OscPagePC page = OscPagePC::patch(
      std::nullopt, std::nullopt, std::nullopt,
      {OscPageBuilder::child(oscController(), "osc"), OscPageBuilder::child(mixerController(), "mix"),
       recordPanel("noise", {noise}, 1, {prophecyNoiseRow}), recordPanel("sub", {sub}, 1, {prophecySubTuneRow, prophecySubWaveRow})},
      {},
      {OscPageConstraint::row({{"osc", 11}}, {OscPageFormat::alignAllTop, OscPageFormat::alignAllBottom}),
       OscPageConstraint::row({{"mix", 9}, {"noise", 2}}, {OscPageFormat::alignAllTop}),
       OscPageConstraint::col({{"osc", 5}, {"mix", 3}}, {OscPageFormat::alignAllLeading}),
       OscPageConstraint::colPart({{"noise", 1}, {"sub", 2}}, {OscPageFormat::alignAllLeading, OscPageFormat::alignAllTrailing}),
       OscPageConstraint::eq({"mix", "sub"}, OscPageEdge::bottom)});
  return page;
}

}  // namespace Drell::Prophecy::Voice
