// The Virus TI's oscillator panels: oscillators 1 and 2 with the rule of their eight modes, and
// oscillator 3.

#include <string>
#include <vector>

#include "Access/VirusTI/VirusTI.h"
#include "ZVAPI/Pages/PanelItemRecord.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"

namespace Access::VirusTI {

using namespace zv;
using namespace zv::sp;

namespace {

using TiOscKind = PanelItemRecord::Kind;

// clang-format off
constexpr PanelItemRecord tiOscRow[] = {
    {.kind = TiOscKind::select, .label = "Mode", .path = {mode}},
    {.label = "Shape", .path = {shape}},
    {.label = "\u2190 Velo", .path = {shape, velo}},
    {.kind = TiOscKind::select, .label = "Wave Select", .path = {wave}},
    {.label = "PW", .path = {pw}},
    {.label = "Semitone", .path = {semitone}},
    {.label = "Keyfollow", .path = {keyTrk}},
    {.label = "Local Detune", .path = {local, detune}},
    {.label = "Frmt Shift", .path = {formant, shift}},
    {.label = "Frmt Spread", .path = {formant, pan}},
    {.label = "Interp", .path = {int_}},
};
// Only the mode stays in view at all times; osc3ModeChanges hides the other three by these same
// paths, so a path changed here must change there too.
constexpr PanelItemRecord tiOsc3Row[] = {
    {.kind = TiOscKind::select, .label = "Osc 3 Mode", .path = {mode}},
    {.label = "Semitone", .path = {semitone}},
    {.label = "Volume", .path = {level}},
    {.label = "Detune", .path = {fine}},
};
// clang-format on

// Oscillator 1's parameter: both panels show the classic values through it.
const Parm::Span& tiClassicSpan(SynthPathItem item) { return voicePatchTruss()->parms.at(SynthPath{osc, i(0), item}).span; }

// Options taken from the wave names, so a value shows the name at that position. Made once and
// returned by reference.
const Parm::Span& tiWaveTableSpan() {
  static const Parm::Span span = optionsSpan(waveNames());
  return span;
}

// The scale of the shape knob in mode 1, where it is labelled "Density".
const Parm::Span& tiDensitySpan() {
  static const Parm::Span span = Parm::Span::iso(piecewiseIso());
  return span;
}

}  // namespace

// Works out the look of the mode-dependent knobs from the mode and shape values alone. Each run
// sets every label, range and hidden state it governs, so nothing lingers from the previous mode.
// Mode 0 with shape 63 shows the wave and hides the pulse width; shape 64 does the reverse.
PatchControllerAttrChanges oscModeChanges(const SynthPathInts& values) {
  using A = PatchControllerAttrChange;
  using C = PatchControllerConfigParam;
  // A missing mode counts as 0, the classic form.
  const int m = values[SynthPath{mode}].value_or(0);
  // Stays optional: with no shape value the pulse test fails and the wave selector remains.
  const auto s = values[SynthPath{shape}];
  const bool classic = m == 0;
  // In the classic form the shape knob fades from the wave to the pulse: past its middle the
  // pulse width matters and the wave does not.
  const bool pulse = classic && s && *s >= 64;
  const Parm::Span plain = Parm::Span::rng();
  // The first argument of hideItem is true to hide. In mode 5 the wave, local detune, both formant
  // knobs and the interpolation show while {pw} is hidden; in mode 1 the {pw} knob shows under the
  // label "Local Detune" and the item at {local, detune} is hidden.
  return {
      A::setCtrlLabel({wave}, classic ? "Wave Select" : "WaveTable"),
      A::configCtrl({wave}, C::span(classic ? tiClassicSpan(wave) : tiWaveTableSpan())),
      A::hideItem(pulse || m == 1, {wave}),
      A::setCtrlLabel({pw}, m == 1 ? "Local Detune" : "PW"),
      A::configCtrl({pw}, C::span(classic ? tiClassicSpan(pw) : plain)),
      A::hideItem(!(pulse || m == 1 || m == 3), {pw}),
      A::setCtrlLabel({shape}, classic  ? "Shape"
                               : m == 1 ? "Density"
                                        : "Index"),
      A::configCtrl({shape}, C::span(classic  ? tiClassicSpan(shape)
                                     : m == 1 ? tiDensitySpan()
                                              : plain)),
      A::hideItem(!(m == 3 || m == 5 || m == 7), {local, detune}),
      A::hideItem(!(m >= 4 && m <= 7), {formant, shift}),
      A::hideItem(!(m == 5 || m == 7), {formant, pan}),
      A::hideItem(m < 2, {int_}),
  };
}

// Modes 0 and 1 leave only the mode selector; from 2 upward the pitch, level and detune knobs
// return.
PatchControllerAttrChanges osc3ModeChanges(int mode) {
  const bool silent = mode < 2;
  return {PatchControllerAttrChange::hideItem(silent, {semitone}), PatchControllerAttrChange::hideItem(silent, {level}),
          PatchControllerAttrChange::hideItem(silent, {fine})};
}

// One page for both oscillators, titled from the zero-based index: 0 gives "Osc 1". The effect
// watches shape as well as mode, because in mode 0 crossing 64 swaps the wave and pulse width
// knobs.
const PatchController& oscController() {
  static const PatchController page = PatchController::index(
      {osc}, {mode}, [](int index) { return "Osc " + std::to_string(index + 1); }, 1, std::nullopt,
      {PatchControllerBuilder::gridRecords(std::vector<std::span<const PanelItemRecord>>{tiOscRow})},
      {PatchControllerEffect::patchChange(std::vector<SynthPath>{{mode}, {shape}}, PatchControllerEffect::TreeFn(&oscModeChanges))});
  return page;
}

// Index 2 is the third oscillator, counted from zero. Its rule depends on the mode alone, so one
// path is watched.
const PatchController& osc3Controller() {
  static const PatchController page = PatchController::patch(
      PatchControllerPrefix::fixed({osc, i(2)}), std::nullopt, std::nullopt,
      {PatchControllerBuilder::gridRecords(std::vector<std::span<const PanelItemRecord>>{tiOsc3Row})},
      {PatchControllerEffect::patchChange(SynthPath{mode}, &osc3ModeChanges)});
  return page;
}

}  // namespace Access::VirusTI
