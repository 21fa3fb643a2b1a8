// The Virus TI's chorus, phaser, distortion, vocoder and character panels.

#include <algorithm>
#include <functional>
#include <span>
#include <tuple>
#include <vector>

#include "Access/VirusTI/VirusTI.h"
#include "ZVAPI/Pages/PanelItemRecord.h"
#include "ZVAPI/Pages/PatchController.h"

namespace Access::VirusTI {

using namespace zv;
using namespace zv::sp;

namespace {

using TiFxKind = PanelItemRecord::Kind;

// clang-format off
constexpr PanelItemRecord tiChorusRow[] = {
    {.kind = TiFxKind::select, .label = "Chorus", .path = {type}},
    {.label = "Rate", .path = {rate}},
    {.label = "Depth", .path = {depth}},
    {.label = "Feedback", .path = {feedback}},
    {.label = "Delay", .path = {delay}},
    {.label = "Mix", .path = {mix}},
    {.kind = TiFxKind::select, .label = "LFO Wave", .path = {shape}},
    {.label = "Amt", .path = {amt}},
    {.label = "X-Over", .path = {cross}},
};
// There is no type selector here, so the mix has to stand in as the on and off setting, and
// phaserController dims on it.
constexpr PanelItemRecord tiPhaserRow[] = {
    {.label = "Phasor Mix", .path = {mix}},
    {.label = "Freq", .path = {freq}},
    {.label = "Feedback", .path = {feedback}},
    {.label = "Mod Rate", .path = {rate}},
    {.label = "Mod Depth", .path = {depth}},
    {.label = "Stages", .path = {mode}},
    {.label = "Spread", .path = {pan}},
};
constexpr PanelItemRecord tiDistortionRow[] = {
    {.kind = TiFxKind::select, .label = "Distortion", .path = {type}},
    {.label = "Mix", .path = {mix}},
    {.label = "Intens", .path = {amt}},
    {.label = "Treb Bst", .path = {booster}},
    {.label = "Hi Cut", .path = {hi, cutoff}},
    {.label = "Quality", .path = {q}},
    {.label = "Tone", .path = {tone}},
};
// The vocoder borrows filter settings: the controls without a path are bound by control blocks.
constexpr PanelItemRecord tiVocoderRow[] = {
    {.kind = TiFxKind::select, .label = "Vocoder", .path = {vocoder, mode}},
    {.label = "Carr Sprd", .path = {filter, keyTrk}},
    {.label = "Carr Q", .path = {filter, reson}},
    {.label = "Center Freq", .id = {filter, i(0), cutoff}},
    {.label = "Bal", .id = {filter, balance}},
    {.label = "Mod Offst", .id = {filter, i(1), cutoff}},
    {.label = "Carr Atk", .path = {filter, env, attack}},
    {.label = "Carr Rel", .path = {filter, env, decay}},
    {.label = "Spec Bal", .id = {filter, env, sustain, slop}},
    {.label = "Bands", .id = {filter, env, release}},
};
// The intensity and frequency paths double as the names that characterController uses to hide
// these two knobs.
constexpr PanelItemRecord tiCharacterRow[] = {
    {.kind = TiFxKind::select, .label = "Character", .path = {type}},
    {.label = "Intens", .path = {amt}},
    {.label = "Freq", .path = {tune}},
};
// clang-format on

PatchController tiFxPanel(std::optional<SynthPath> prefix, std::span<const PanelItemRecord> row, PatchControllerEffects effects) {
  // With a prefix, the row's paths are relative to it. Without one they are taken as complete,
  // which the vocoder needs because its settings lie under both vocoder and filter. The row is
  // passed as a span over a constant array, so nothing is copied at this point, and the effects
  // are moved because the caller has no more use for them.
  return PatchController::patch(prefix ? std::optional(PatchControllerPrefix::fixed(*prefix)) : std::nullopt, std::nullopt, std::nullopt,
                                {PatchControllerBuilder::gridRecords(std::vector<std::span<const PanelItemRecord>>{row})},
                                std::move(effects));
}

}  // namespace

// The effect's path is relative to the panel's prefix just as the row's are, so this watches the
// type of the chorus and not that of another effect.
const PatchController& chorusController() {
  static const PatchController page = tiFxPanel(SynthPath{chorus}, tiChorusRow, {PatchControllerEffect::dimsOn(SynthPath{type})});
  return page;
}

const PatchController& phaserController() {
  static const PatchController page = tiFxPanel(SynthPath{phase}, tiPhaserRow, {PatchControllerEffect::dimsOn(SynthPath{mix})});
  return page;
}

// Follows the same pattern as the chorus: the selector that chooses the distortion is also the
// value that the dimming follows.
const PatchController& distortionController() {
  static const PatchController page = tiFxPanel(SynthPath{dist}, tiDistortionRow, {PatchControllerEffect::dimsOn(SynthPath{type})});
  return page;
}

// Builds the bindings for the five vocoder controls that carry an id instead of a path. Each block
// pairs one of those ids with the span it should show while it serves the vocoder, which differs
// from what the same byte means to the filters. The list is kept apart from the panel and built
// once, so it can be used without building the controller.
const PatchControllerEffects& vocoderControlEffects() {
  static const PatchControllerEffects effects = [] {
    using C = PatchControllerConfigParam;
    // The offset moves only the number shown: a stored 64 reads as 0, and a stored 127 reads as
    // 63.
    const Parm::Span centred = Parm::Span::rng(std::nullopt, -64);
    const Parm::Span plain = Parm::Span::rng();
    // Stored values run from 0 to 31 and read as 1 to 32. A release of 100 is clamped to 31 and so
    // shows as 32 bands, while 20 passes unchanged and shows as 21. The lambda below copies the
    // upper limit instead of referring to this local, because the effects that hold it outlive
    // this block.
    const Parm::Span bands = Parm::Span::max(31, 1);
    // The band count shares its byte with the filter envelope's release, which holds up to 127
    // while the vocoder is off: a longer release shows as the most bands, and the byte keeps its
    // value until the knob itself is turned.
    const auto bandsShown = [top = bands.range().hi](int v) { return std::clamp(v, 0, top); };
    PatchControllerEffects out;
    // Each path must match an id in tiVocoderRow exactly, since that is the only tie between the
    // control and its parameter. A null function leaves the stored value as it is for display;
    // only the band count needs a conversion.
    const std::tuple<SynthPath, Parm::Span, std::function<int(int)>> blocks[] = {
        {{filter, i(0), cutoff}, centred, nullptr},  {{filter, balance}, plain, nullptr},
        {{filter, i(1), cutoff}, centred, nullptr},  {{filter, env, sustain, slop}, plain, nullptr},
        {{filter, env, release}, bands, bandsShown},
    };
    for (const auto& [path, span, shown] : blocks) {
      // One control expands into a group of effects, so the groups are joined into a single flat
      // list, which is the form that the controller takes.
      const auto group = PatchControllerEffects::ctrlBlocks(path, shown, nullptr, C::span(span));
      out.insert(out.end(), group.begin(), group.end());
    }
    return out;
  }();
  return effects;
}

// The vocoder panel needs both kinds of effect: one that dims it while the mode is 0, and the
// control blocks without which the five controls with an id would have no parameter behind them.
const PatchController& vocoderController() {
  static const PatchController page = [] {
    PatchControllerEffects effects{PatchControllerEffect::patchChange(SynthPath{vocoder, mode}, [](int v) {
      return PatchControllerAttrChanges{PatchControllerAttrChange::dimPanel(v == 0, std::nullopt)};
    })};
    // The shared list is const and is copied into the local one, so moving the local list into the
    // panel leaves the shared one whole for other callers.
    const auto& blocks = vocoderControlEffects();
    effects.insert(effects.end(), blocks.begin(), blocks.end());
    // No prefix is given, because the row mixes vocoder and filter paths that have no common root.
    return tiFxPanel(std::nullopt, tiVocoderRow, std::move(effects));
  }();
  return page;
}

const PatchController& characterController() {
  // Types 1 to 6 hide both knobs together; type 0 and those from 7 up show them. Type 6 is thus
  // the last without settings, and going on to 7 brings both knobs back, because the same test is
  // applied on every change.
  static const PatchController page = tiFxPanel(SynthPath{character}, tiCharacterRow,
                                                {PatchControllerEffect::patchChange(SynthPath{type}, [](int v) {
                                                  // Only the boost, the widener and the cabinet have a setting of their own.
                                                  const bool fixed = v >= 1 && v <= 6;
                                                  return PatchControllerAttrChanges{PatchControllerAttrChange::hideItem(fixed, {amt}),
                                                                                    PatchControllerAttrChange::hideItem(fixed, {tune})};
                                                })});
  return page;
}

}  // namespace Access::VirusTI
