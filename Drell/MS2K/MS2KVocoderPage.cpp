// The MS2000 vocoder page: the vocoder block's voice settings, formant filter and amplifier with
// their envelopes, and the level and pan of its 16 bands, on the microDrell's LFO, audio-input,
// mixer, pitch and oscillator pieces.

#include <string>
#include <vector>

#include "Drell/MS2K/MS2K.h"
#include "Drell/Microdrell/Microdrell.h"
#include "ZVAPI/Pages/PanelItemRecord.h"
#include "ZVAPI/Pages/PatchController.h"

namespace Drell::MS2K {

using namespace zv;
using namespace zv::sp;

namespace {

using MkvpItem = PatchControllerPanelItem;
using MkvpBuilder = PatchControllerBuilder;
using MkvpConstraint = PatchControllerConstraint;
using MkvpOpt = MkvpConstraint::FormatOption;
using MkvpAttr = MkvpConstraint::Attribute;
using MkvpKind = PanelItemRecord::Kind;

// Builds the vocoder's editing page from two small grids, two rows of sixteen knobs and pieces
// borrowed from the microDrell. vocoderController() fixes the path prefix vocoder and arranges the
// pieces by id, so the pieces name their parameters relative to that block. The band count must
// agree with the repeat count in the vocoder's parameter list, because knob k edits k/level or
// k/pan. Each controller is a function-local static, built on first use and then shared.
constexpr int mkvpBandCount = 16;

// clang-format off
constexpr PanelItemRecord mkvpFormantRow[] = {
    {.label = "Formant Shift", .path = {formant, shift}},
    {.label = "Cutoff", .path = {cutoff}},
    {.label = "Reson", .path = {reson}},
    {.kind = MkvpKind::select, .label = "Mod Source", .path = {filter, mod, src}},
    {.label = "Mod Int", .path = {filter, mod, amt}},
    {.label = "EF Sens", .path = {env, follow, sens}},
};
constexpr PanelItemRecord mkvpAmpRow[] = {
    {.label = "Level", .path = {amp, level}},
    {.label = "Direct", .path = {direct, level}},
    {.kind = MkvpKind::checkbox, .label = "Distort", .path = {dist}},
    {.label = "Velo", .path = {amp, velo}},
    {.label = "Key Track", .path = {amp, key, trk}},
};
// clang-format on

/// The graph of envelope n, its four knobs and its reset, as the second row of a panel.
std::vector<MkvpItem> mkvpEnvRow(const std::string& label, int n) {
  // The same n picks the graph and the knobs' paths, so both show one envelope: n = 1 gives
  // env/1/attack to env/1/release.
  std::vector<MkvpItem> row{Microdrell::envDisplay(label, n)};
  const std::pair<const char*, SynthPathItem> stages[] = {{"A", attack}, {"D", decay}, {"S", sustain}, {"R", release}};
  for (const auto& [knobLabel, stage] : stages) row.push_back(MkvpItem::knob(knobLabel, SynthPath{env, i(n), stage}));
  // Reset is a single bit, unlike the stages, which have a byte each: block byte 1, bit 4 for
  // envelope 0 and bit 5 for envelope 1.
  row.push_back(MkvpItem::checkbox("Reset", SynthPath{env, i(n), reset}));
  return row;
}

// The formant filter draws envelope 0 but has no menu of its own: the amplifier's menu is the
// vocoder's envelope menu.
const PatchController& mkvpFormantController() {
  // The grid has no prefix of its own; its paths resolve under the parent's, so cutoff here means
  // vocoder/cutoff.
  static const PatchController page = PatchController::patch(
      std::nullopt, 1, std::nullopt, {MkvpBuilder::grid({PanelItemRecord::items(mkvpFormantRow), mkvpEnvRow("Filter", 0)})});
  return page;
}

const PatchController& mkvpAmpController() {
  // The index given to envMenu() has to be that of the graph in the second row, since Copy, Paste,
  // Init and Randomize act on the envelope it names.
  static const PatchController page = PatchController::patch(
      std::nullopt, 1, std::nullopt, {MkvpBuilder::grid({PanelItemRecord::items(mkvpAmpRow), mkvpEnvRow("Amp", 1)})},
      {Microdrell::envMenu(1)});
  return page;
}

// The callback receives the zero-based band and supplies both label and path, so one function
// serves both panels: levelKnob(0) is "Level 1" at 0/level, and levelKnob(15) edits the last band.
// All sixteen knobs share one row.
MkvpBuilder mkvpBandPanel(const std::string& id, MkvpItem (*knob)(int)) {
  std::vector<MkvpItem> row;
  for (int k = 0; k < mkvpBandCount; ++k) row.push_back(knob(k));
  return MkvpBuilder::panel(id, {}, 3, false, {row});
}

}  // namespace

const PatchController& vocoderController() {
  // Every id in the constraints has to belong to a piece added here: the LFO children are lfo0 and
  // lfo1, and vocoderInBuilders() brings audio, mix, transpose and osc1. The first LFO starts in
  // the top row and ends level with mix, so it stands two rows tall; the second takes its top and
  // bottom from env2. The equalities chaining transpose, mix and env2 give the three left-hand
  // rows a common right edge beside the LFO column.
  static const PatchController page = PatchController::patch(
      PatchControllerPrefix::fixed({vocoder}), std::nullopt, std::nullopt,
      PatchControllerBuilders{
          MkvpBuilder::children(2, "lfo", std::nullopt, false, Microdrell::lfoController()),
          MkvpBuilder::child(mkvpFormantController(), "env1"),
          MkvpBuilder::child(mkvpAmpController(), "env2"),
          MkvpBuilder::panel("assign", {}, 1, false, {assignRow()}),
          mkvpBandPanel("level", &Microdrell::levelKnob),
          mkvpBandPanel("pan", &Microdrell::panKnob),
      } << Microdrell::vocoderInBuilders(),
      PatchControllerEffects{} << Microdrell::assignOscEffects(),
      {
          MkvpConstraint::row({{"assign", 7}, {"transpose", 5}, {"lfo0", 4}}, {MkvpOpt::alignAllTop}),
          MkvpConstraint::rowPart({{"osc1", 5}, {"audio", 5}, {"mix", 3}}, {MkvpOpt::alignAllTop, MkvpOpt::alignAllBottom}),
          MkvpConstraint::rowPart({{"env1", 6}, {"env2", 6}}, {MkvpOpt::alignAllTop, MkvpOpt::alignAllBottom}),
          MkvpConstraint::row({{"level", 1}}, {MkvpOpt::alignAllTop, MkvpOpt::alignAllBottom}),
          MkvpConstraint::row({{"pan", 1}}, {MkvpOpt::alignAllTop, MkvpOpt::alignAllBottom}),
          MkvpConstraint::col({{"assign", 1}, {"osc1", 1}, {"env1", 2}, {"level", 1}, {"pan", 1}}, {MkvpOpt::alignAllLeading}),
          MkvpConstraint::eq({"lfo0", "lfo1", "level", "pan"}, MkvpAttr::trailing),
          MkvpConstraint::eq({"transpose", "mix"}, MkvpAttr::trailing),
          MkvpConstraint::eq({"assign", "transpose"}, MkvpAttr::bottom),
          MkvpConstraint::eq({"lfo0", "mix"}, MkvpAttr::bottom),
          MkvpConstraint::eq({"mix", "env2"}, MkvpAttr::trailing),
          MkvpConstraint::eq({"lfo0", "lfo1"}, MkvpAttr::leading),
          MkvpConstraint::eq({"lfo0", "lfo1"}, MkvpAttr::trailing),
          MkvpConstraint::eq({"env2", "lfo1"}, MkvpAttr::top),
          MkvpConstraint::eq({"env2", "lfo1"}, MkvpAttr::bottom),
      });
  return page;
}

}  // namespace Drell::MS2K
