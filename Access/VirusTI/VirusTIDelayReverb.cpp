// The Virus TI's delay panel (classic and tape delays) and reverb panel.

#include <span>
#include <vector>

#include "Access/Virus.h"
#include "Access/VirusTI/VirusTI.h"
#include "ZVAPI/Pages/PanelItemRecord.h"
#include "ZVAPI/Pages/PatchController.h"

namespace Access::VirusTI {

using namespace zv;
using namespace zv::sp;

namespace {

using TiDelayKind = PanelItemRecord::Kind;

// clang-format off
constexpr PanelItemRecord tiDelayRow1[] = {
    {.kind = TiDelayKind::switsch, .label = "Delay Type", .path = {type}},
    {.label = "Send", .path = {sp::send}},
    {.kind = TiDelayKind::select, .label = "Mode", .path = {mode}},
    {.label = "Clock", .path = {sp::clock}},
    {.label = "Time", .path = {sp::time}},
    {.kind = TiDelayKind::select, .label = "LFO Wave", .path = {shape}},
    {.label = "Rate", .path = {rate}},
};
// delayTypeChanges addresses these controls by the same paths, so a path changed here must be
// changed there. The two side clocks and the bandwidth show for type 1 only, the ratio for neither
// type 0 nor type 1.
constexpr PanelItemRecord tiDelayRow2[] = {
    {.label = "Feedbk", .path = {feedback}},
    {.kind = TiDelayKind::switsch, .label = "L Clock", .path = {sp::clock, left}},
    {.kind = TiDelayKind::switsch, .label = "R Clock", .path = {sp::clock, right}},
    {.label = "Ratio", .path = {ratio}},
    {.label = "Color", .path = {color}},
    {.label = "BW", .path = {bw}},
    {.label = "Depth", .path = {depth}},
};
// These paths lie under the reverb's prefix, so {delay} here is the reverb's own predelay and not
// the delay panel.
constexpr PanelItemRecord tiReverbRow[] = {
    {.kind = TiDelayKind::select, .label = "Reverb Mode", .path = {mode}},
    {.kind = TiDelayKind::select, .label = "Type", .path = {type}},
    {.label = "Send", .path = {sp::send}},
    {.label = "Clock", .path = {sp::clock}},
    {.label = "Time", .path = {sp::time}},
    {.label = "Damping", .path = {redamper}},
    {.label = "Color", .path = {color}},
    {.label = "Predelay", .path = {delay}},
    {.label = "Feedbk", .path = {feedback}},
};
// clang-format on

// Delay modes from 6 on are the patterns, which keep their own timing.
constexpr int tiFirstPatternMode = 6;
// The reverb mode in which the feedback knob is hidden.
constexpr int tiPlainReverb = 1;

}  // namespace

// Every change is returned on each call, with its condition true or false, so the result depends
// on the three values alone and not on what the panel showed before.
PatchControllerAttrChanges delayTypeChanges(const SynthPathInts& values) {
  using A = PatchControllerAttrChange;
  using C = PatchControllerConfigParam;
  // A value that is absent counts as 0, which gives the classic delay in mode 0 without a clock.
  const int t = values[SynthPath{type}].value_or(0);
  const int m = values[SynthPath{mode}].value_or(0);
  const bool clocked = values[SynthPath{sp::clock}].value_or(0) > 0;
  const bool classic = t == 0, tape = t >= 1 && t <= 3;
  // The mode counts only for the classic delay, so a pattern mode still stored while a tape type
  // is chosen has no effect here.
  const bool pattern = classic && m >= tiFirstPatternMode;
  // Classic in mode 0 with clock 5 shows the clock and hides the time; classic in mode 6 hides
  // both. Type 1 hides both as well and shows the left and right clocks, while type 2 shows the
  // time and the ratio. The color and feedback controls also change their value spans: classic
  // color is offset by -64 and classic feedback ends at 100%, whereas the tape types use no offset
  // and run to 200%.
  return {
      A::hideItem(tape, {mode}),
      A::hideItem(tape, {rate}),
      A::hideItem(tape, {shape}),
      A::hideItem(tape || pattern, {sp::clock}),
      A::hideItem(t == 1 || (classic && (pattern || clocked)), {sp::time}),
      A::hideItem(t != 1, {sp::clock, left}),
      A::hideItem(t != 1, {sp::clock, right}),
      A::hideItem(t != 1, {bw}),
      A::hideItem(t == 0 || t == 1, {ratio}),
      A::setCtrlLabel({color}, classic ? "Color" : "Freq"),
      A::setCtrlLabel({depth}, classic ? "Depth" : "Modulation"),
      A::configCtrl({color}, C::span(Parm::Span::rng(std::nullopt, classic ? -64 : 0))),
      A::configCtrl({feedback}, C::span(Parm::Span::iso(classic ? unitPercentIso() : twoHundredPercentIso()))),
  };
}

// The rule takes all three values together because the visibility of the time knob depends on
// their combination; a separate rule for each value could undo what another had set.
const PatchController& delayController() {
  static const PatchController page = PatchController::patch(
      PatchControllerPrefix::fixed({delay}), std::nullopt, std::nullopt,
      {PatchControllerBuilder::gridRecords(std::vector<std::span<const PanelItemRecord>>{tiDelayRow1, tiDelayRow2})},
      {PatchControllerEffect::patchChange(std::vector<SynthPath>{{type}, {mode}, {sp::clock}},
                                          PatchControllerEffect::TreeFn(&delayTypeChanges))});
  return page;
}

// Two separate rules are enough here, as each one watches a single value and touches a different
// control: mode 1 hides the feedback, and a clock above 0 hides the predelay.
const PatchController& reverbController() {
  static const PatchController page = PatchController::patch(
      PatchControllerPrefix::fixed({reverb}), std::nullopt, std::nullopt,
      {PatchControllerBuilder::gridRecords(std::vector<std::span<const PanelItemRecord>>{tiReverbRow})},
      {PatchControllerEffect::patchChange(
           SynthPath{mode},
           [](int v) { return PatchControllerAttrChanges{PatchControllerAttrChange::hideItem(v == tiPlainReverb, {feedback})}; }),
       PatchControllerEffect::patchChange(SynthPath{sp::clock},
                                          [](int v) { return PatchControllerAttrChanges{hideItemIfPositive(v, delay)}; })});
  return page;
}

}  // namespace Access::VirusTI
