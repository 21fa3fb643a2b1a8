// The Virus TI's filter bank panel: twelve types over seven shared settings.

#include <span>
#include <vector>

#include "Access/VirusTI/VirusTI.h"
#include "ZVAPI/Pages/PanelItemRecord.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Vocabulary/Miso.h"

namespace Access::VirusTI {

using namespace zv;
using namespace zv::sp;

namespace {

using TiBankKind = PanelItemRecord::Kind;

// clang-format off
constexpr PanelItemRecord tiBankRow[] = {
    {.kind = TiBankKind::select, .label = "Filter Bank", .path = {type}},
    {.label = "Mix", .path = {mix}},
    {.label = "Freq", .path = {freq}},
    {.label = "Phase", .path = {phase}},
    {.label = "Left", .path = {left}},
    {.label = "Right", .path = {right}},
    {.label = "Reson", .path = {reson}},
};
// clang-format on

enum TiBankType { tiBankOff = 0, tiRingMod = 1, tiFreqShift = 2, tiVowel = 3, tiComb = 4, tiFirstXFade = 5, tiFirstVariSlope = 9 };

// Looks up the span that the voice patch itself declares for a filter bank setting. The path is
// spelled out in full because the truss knows nothing of the panel's prefix, which is the same
// freq and shift pair. The result refers into the truss and is not a copy.
const Parm::Span& tiBankSpan(SynthPathItem item) { return voicePatchTruss()->parms.at(SynthPath{freq, sp::shift, item}).span; }

// A comb filter is tuned: its frequency reads as the note it rings at.
const Parm::Span& tiCombSpan() {
  // Built on the first call and kept, so the reference handed out stays valid and a change of type
  // does not build the span again.
  static const Parm::Span span = Parm::Span::isoS(Miso::noteName("C0", true), 95);
  return span;
}

const Parm::Span& tiPercentSpan() {
  static const Parm::Span span = Parm::Span::iso(unitPercentIso());
  return span;
}

}  // namespace

// Works out the whole look of the panel from the type alone. Each hide, span and label is set on
// every call, in both directions, so nothing from the previous type lingers and the types can be
// visited in any order. For type 6, mix, phase and right are hidden, left becomes "Filter Type"
// and reson reads as a percentage. For type 2, left and right are shown as "Shape L" and "Shape R"
// and reson is hidden.
PatchControllerAttrChanges filterBankTypeChanges(int t) {
  using A = PatchControllerAttrChange;
  using C = PatchControllerConfigParam;
  // Types 5 to 8 fall in this group. Type 9 and everything above it count as variable slope, so a
  // type added at the end of the list is treated as one of those.
  const bool xfade = t >= tiFirstXFade && t < tiFirstVariSlope;
  const bool variSlope = t >= tiFirstVariSlope;
  const bool blend = xfade || variSlope;
  // The types that have no separate left and right setting. The two blend groups are not among
  // them, since they reuse those two controls under other names.
  const bool noSides = t == tiBankOff || t == tiRingMod || t == tiVowel || t == tiComb;
  const Parm::Span plain = Parm::Span::rng();
  // Vowel and comb are tested before the blend groups, and what remains, off included, falls back
  // to the span the patch declares. A comb therefore shows a note where a vowel shows a
  // percentage, though both edit the same parameter.
  const Parm::Span freqSpan = t == tiVowel ? tiPercentSpan() : t == tiComb ? tiCombSpan() : blend ? plain : tiBankSpan(freq);
  const Parm::Span leftSpan = xfade ? Parm::Span::iso(lpBpHpIso()) : variSlope ? Parm::Span::iso(twoToSixIso()) : tiBankSpan(left);
  // The cross-fade types get the declared span here too, which has no visible effect because their
  // right control is hidden below.
  const Parm::Span rightSpan = variSlope ? plain : tiBankSpan(right);
  const Parm::Span resonSpan = blend ? tiPercentSpan() : tiBankSpan(reson);
  return {
      A::hideItem(t == tiBankOff || blend, {mix}),
      A::hideItem(t == tiBankOff, {freq}),
      A::hideItem(t == tiBankOff || blend, {phase}),
      A::hideItem(noSides, {left}),
      A::hideItem(noSides || xfade, {right}),
      A::hideItem(t == tiRingMod || t == tiFreqShift, {reson}),
      A::configCtrl({freq}, C::span(freqSpan)),
      A::configCtrl({left}, C::span(leftSpan)),
      A::configCtrl({right}, C::span(rightSpan)),
      A::configCtrl({reson}, C::span(resonSpan)),
      A::setCtrlLabel({left}, xfade       ? "Filter Type"
                              : variSlope ? "Poles"
                                          : "Shape L"),
      A::setCtrlLabel({right}, variSlope ? "Slope" : "Shape R"),
  };
}

// Two effects drive the panel. The type is relative to the fixed prefix, while the vocoder mode
// lies outside it and so has to be watched by its full path. The bank dims for any mode above 0,
// the opposite of vocoderController, which dims at 0, so one of the two panels is dimmed at any
// time.
const PatchController& filterBankController() {
  static const PatchController page = PatchController::patch(
      PatchControllerPrefix::fixed({freq, sp::shift}), std::nullopt, std::nullopt,
      {PatchControllerBuilder::gridRecords(std::vector<std::span<const PanelItemRecord>>{tiBankRow})},
      {PatchControllerEffect::patchChangeFullPath(SynthPath{vocoder, mode}, PatchControllerEffect::ValueFn([](int v) {
                                                    // The vocoder takes the filters over, the bank with them.
                                                    return PatchControllerAttrChanges{
                                                        PatchControllerAttrChange::dimPanel(v > 0, std::nullopt)};
                                                  })),
       PatchControllerEffect::patchChange(SynthPath{type}, &filterBankTypeChanges)});
  return page;
}

}  // namespace Access::VirusTI
