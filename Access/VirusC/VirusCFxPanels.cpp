// The Virus C voice editor's effect panels: EQ, chorus, phaser, distortion, vocoder and analog
// boost. An effect that is off shows only the control that turns it on.

#include <span>
#include <vector>

#include "Access/VirusC/VirusC.h"
#include "ZVAPI/Pages/PanelItemRecord.h"
#include "ZVAPI/Pages/PatchController.h"

namespace Access::VirusC {

using namespace zv;
using namespace zv::sp;

namespace {

using VcfxKind = PanelItemRecord::Kind;

// clang-format off
constexpr PanelItemRecord vcfxEqRow1[] = {
    {.label = "Lo Freq", .path = {eq, lo, freq}},
    {.label = "Mid Freq", .path = {eq, mid, freq}},
    {.label = "Mid Q", .path = {eq, mid, q}},
    {.label = "Hi Freq", .path = {eq, hi, freq}},
};
constexpr PanelItemRecord vcfxEqRow2[] = {
    {.label = "Lo Gain", .path = {eq, lo, gain}},
    {.label = "Mid Gain", .path = {eq, mid, gain}},
    {.label = "Hi Gain", .path = {eq, hi, gain}},
};
// The mix has to stay the first record. chorusController watches it, and vcfxOffHidesRow keeps
// only the first control of a row on screen, so with another control in front the mix would vanish
// at 0 and could not be turned up again from here.
constexpr PanelItemRecord vcfxChorusRow[] = {
    {.label = "Chorus Mix", .path = {mix}},
    {.label = "Rate", .path = {rate}},
    {.label = "Depth", .path = {depth}},
    {.label = "Feedback", .path = {feedback}},
    {.label = "Delay", .path = {delay}},
    {.kind = VcfxKind::select, .label = "LFO Wave", .path = {shape}},
};
// The order rule of the chorus row holds here too: the watched mix comes first. The paths are
// short because phaserController fixes the phase prefix in front of them.
constexpr PanelItemRecord vcfxPhaserRow[] = {
    {.label = "Phasor Mix", .path = {mix}},
    {.label = "Freq", .path = {freq}},
    {.label = "Feedback", .path = {feedback}},
    {.label = "Mod Rate", .path = {rate}},
    {.label = "Mod Depth", .path = {depth}},
    {.label = "Stages", .path = {mode}},
    {.label = "Spread", .path = {pan}},
};
constexpr PanelItemRecord vcfxDistRow[] = {
    {.kind = VcfxKind::select, .label = "Distortion", .path = {type}},
    {.label = "Intens", .path = {amt}},
};
// The vocoder plays its bands on the filters: its knobs are filter settings under its own names.
constexpr PanelItemRecord vcfxVocoderRow[] = {
    {.kind = VcfxKind::select, .label = "Vocoder", .path = {vocoder, mode}},
    {.label = "Carr Sprd", .path = {filter, keyTrk}},
    {.label = "Carr Q", .path = {filter, reson}},
    {.label = "Center Freq", .path = {filter, i(0), cutoff}},
    {.label = "Bal", .path = {filter, balance}},
    {.label = "Mod Offst", .path = {filter, i(1), cutoff}},
    {.label = "Carr Atk", .path = {filter, env, attack}},
    {.label = "Carr Rel", .path = {filter, env, decay}},
    {.label = "Spec Bal", .path = {filter, env, sustain, slop}},
    {.label = "Bands", .path = {filter, env, release}},
};
constexpr PanelItemRecord vcfxCharacterRow[] = {
    {.label = "Ana Boost Intens", .path = {amt}},
    {.label = "Tune", .path = {tune}},
};
// clang-format on

PatchControllerBuilder vcfxGrid(std::initializer_list<std::span<const PanelItemRecord>> rows) {
  // Only the spans are copied into the vector, not the records. The rows behind them are constexpr
  // arrays at namespace scope, so they outlive any page built from them.
  return PatchControllerBuilder::gridRecords(std::vector<std::span<const PanelItemRecord>>(rows));
}

// Every control of the row but the first hidden while the value at `watched` is 0.
PatchControllerEffect vcfxOffHidesRow(SynthPath watched, std::span<const PanelItemRecord> row) {
  // The paths are worked out once, when the page is built, and the lambda keeps its own copy, so
  // it does not depend on `row` later. The row needs at least one record, since subspan(1) of an
  // empty span is undefined.
  std::vector<SynthPath> rest;
  // Each record after the first must be a basic item with a path: the result of get is
  // dereferenced unchecked, and value() throws on an empty path.
  for (const auto& record : row.subspan(1)) rest.push_back(record.item().get<PatchControllerPanelItem::Basic>()->path.value());
  // Changes are returned for both states, because a control hidden at 0 must be told to show
  // again. For the six chorus controls, a mix of 0 gives five changes that hide, and a mix of 1
  // gives the same five with hiding off.
  return PatchControllerEffect::patchChange(std::move(watched), [rest](int v) {
    PatchControllerAttrChanges out;
    for (const auto& path : rest) out.push_back(PatchControllerAttrChange::hideItem(v == 0, path));
    return out;
  });
}

// Without a prefix the rows must spell out their paths in full; with one, the rows and the watched
// path of an effect are both written relative to it.
PatchController vcfxPage(std::optional<SynthPath> prefix, std::initializer_list<std::span<const PanelItemRecord>> rows,
                         PatchControllerEffects effects = {}) {
  return PatchController::patch(prefix ? std::optional(PatchControllerPrefix::fixed(*prefix)) : std::nullopt, std::nullopt, std::nullopt,
                                {vcfxGrid(rows)}, std::move(effects));
}

}  // namespace

const PatchController& eqController() {
  // The three bands carry eq in their own paths, so no prefix is fixed. The rows have four and
  // three controls, as only the mid band has a Q.
  static const PatchController page = vcfxPage(std::nullopt, {vcfxEqRow1, vcfxEqRow2});
  return page;
}

const PatchController& chorusController() {
  static const PatchController page = vcfxPage(SynthPath{chorus}, {vcfxChorusRow}, {vcfxOffHidesRow({mix}, vcfxChorusRow)});
  return page;
}

const PatchController& phaserController() {
  static const PatchController page = vcfxPage(SynthPath{phase}, {vcfxPhaserRow}, {vcfxOffHidesRow({mix}, vcfxPhaserRow)});
  return page;
}

const PatchController& distController() {
  static const PatchController page = vcfxPage(SynthPath{dist}, {vcfxDistRow});
  return page;
}

const PatchController& vocoderController() {
  // A prefix is impossible here, since the row mixes the vocoder's mode with filter paths. The
  // watched path is therefore the full {vocoder, mode}, the same as the row's first record.
  static const PatchController page = vcfxPage(std::nullopt, {vcfxVocoderRow}, {vcfxOffHidesRow({vocoder, mode}, vcfxVocoderRow)});
  return page;
}

const PatchController& characterController() {
  static const PatchController page = vcfxPage(SynthPath{character}, {vcfxCharacterRow});
  return page;
}

}  // namespace Access::VirusC
