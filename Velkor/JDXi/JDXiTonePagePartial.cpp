// The JD-Xi digital synth partial page, and the rules the tone's other pages share with it: the
// oscillator controls a wave uses, the LFO rate or sync note, the partial's on switch.

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "Velkor/JDXi/JDXi.h"
#include "Velkor/JDXi/JDXiTonePageRecords.h"
#include "Velkor/JDXi/JDXiTonePages.h"
#include "ZVAPI/AddressMap/VelkorEnvController.h"
#include "ZVAPI/Pages/PanelItemRecord.h"
#include "ZVAPI/Parameters/Parm.h"

namespace Velkor::JDXi {

namespace partialPageParts {

using namespace zv;
using namespace zv::sp;
using namespace tonePageRecords;

using Item = PatchControllerPanelItem;
using Kind = PanelItemRecord::Kind;
using Builder = PatchControllerBuilder;
using Constraint = PatchControllerConstraint;
using AttrChange = PatchControllerAttrChange;
using AttrChanges = PatchControllerAttrChanges;
using Effect = PatchControllerEffect;
using Opt = Constraint::FormatOption;

// The waves of `osc/wave` that own controls of their own.
constexpr int pwSquareWave = 2;
// jdxiDigitalWaveChanges compares with >= here, so this value and pcmWave after it count together
// as the waves without a variation. A change to either number moves that limit too.
constexpr int superSawWave = 6;
constexpr int pcmWave = 7;

// The paths of Variation, PCM Wave and PCM Gain come back in jdxiDigitalWaveChanges, which hides
// them by path. Change a path in both places, or the control stays visible for waves that do not
// use it.
constexpr PanelItemRecord oscRow[] = {
    {.kind = Kind::select, .label = "Wave", .path = {osc, wave}},
    {.kind = Kind::switsch, .label = "Variation", .path = {osc, wave, mod}},
    {.kind = Kind::select, .label = "PCM Wave", .path = {wave, number}},
    {.label = "PCM Gain", .path = {wave, gain}},
};
// `cutoff` and `reson` lie beside `filter`, not under it, so the filter page cannot take `filter`
// as a prefix and each record spells its path from the partial down.
constexpr PanelItemRecord filterModeRow[] = {
    {.kind = Kind::select, .label = "Filter", .path = {filter, mode}},
    {.kind = Kind::switsch, .label = "Slope", .path = {filter, curve}},
    {.label = "Cutoff", .path = {cutoff}},
    {.label = "Aftertouch", .path = {cutoff, aftertouch, sens}},
    {.label = "Reson", .path = {reson}},
};
constexpr PanelItemRecord filterDepthRow[] = {
    {.label = "Velo", .path = {filter, env, velo}},
    {.label = "Key Follow", .path = {filter, key, trk}},
    {.label = "HPF", .path = {hi, pass, cutoff}},
    {.label = "Env Amt", .path = {filter, env, depth}},
};
// These knobs edit the same `filter/env` values that the envelope display above them is built for,
// so the two must keep the same prefix.
constexpr PanelItemRecord filterEnvRow[] = {
    {.label = "Attack", .path = {filter, env, attack}},
    {.label = "Decay", .path = {filter, env, decay}},
    {.label = "Sustain", .path = {filter, env, sustain}},
    {.label = "Release", .path = {filter, env, release}},
};

constexpr PanelItemRecord ampLevelRow[] = {
    {.label = "Amp", .path = {amp, level}},
    {.label = "Velo", .path = {amp, velo}},
    {.label = "Pan", .path = {pan}},
    {.label = "Key Follow", .path = {amp, key, trk}},
    {.label = "Aftertouch", .path = {level, aftertouch, sens}},
};
constexpr PanelItemRecord ampEnvRow[] = {
    {.label = "Attack", .path = {amp, env, attack}},
    {.label = "Decay", .path = {amp, env, decay}},
    {.label = "Sustain", .path = {amp, env, sustain}},
    {.label = "Release", .path = {amp, env, release}},
};

// One table makes one row here. A row joined from several tables goes through recordItems instead.
std::vector<Item> recordRow(std::span<const PanelItemRecord> records) { return PanelItemRecord::items(records); }

// A panel without a color serves as a spacer: the page passes std::nullopt and one empty row for
// those.
Builder colorPanel(const std::string& id, SynthPath prefix, std::optional<int> color, const std::vector<std::vector<Item>>& rows) {
  return Builder::panel(id, std::move(prefix), color, false, rows);
}

// Takes the paths from the parameter list, not from the controls, so the button's menu also covers
// a parameter that has no control on the page, and a new parameter joins it without a change here.
std::vector<SynthPath> partialPaths() {
  std::vector<SynthPath> out;
  for (const Parm& p : jdxiDigitalPartialParms()) out.push_back(p.path);
  return out;
}

/// Rate shown while tempo sync is off, the sync note while it is on, under the LFO's prefix.
AttrChanges syncChangesUnder(const SynthPath& lfoPrefix, int sync) {
  // Just the value 1 counts as on; 0 and anything else leave the rate visible.
  const bool synced = sync == 1;
  // Both changes are returned for either state, with opposite conditions, so one control comes
  // back as the other goes. With sync 1 under `lfo`, `lfo/rate` is hidden and `lfo/sync/note`
  // shown. The parameter `sync` hides the path word of that name, hence `sp::sync`.
  return {AttrChange::dimItem(synced, lfoPrefix + SynthPath{rate}, 0.0),
          AttrChange::dimItem(!synced, lfoPrefix + SynthPath{sp::sync, note}, 0.0)};
}

}  // namespace partialPageParts

using namespace partialPageParts;

PatchController jdxiDigitalPartialFilterController() {
  // adsr gives two halves of one envelope control: the display goes into the grid and the menu
  // into the effects of the same page.
  auto [display, menu] = VelkorEnvController::adsr({filter, env}, "Filter", std::nullopt, {env});
  return PatchController::patch(std::nullopt, std::nullopt, std::nullopt,
                                {Builder::grid(std::nullopt, std::nullopt, false,
                                               {recordRow(filterModeRow), recordRow(filterDepthRow), {display}, recordRow(filterEnvRow)})},
                                {menu, Effect::dimsOn(SynthPath{filter, mode})});
}

PatchController jdxiDigitalPartialAmpController() {
  auto [display, menu] = VelkorEnvController::adsr({amp, env}, "Amp", std::nullopt, {env});
  return PatchController::patch(
      std::nullopt, std::nullopt, std::nullopt,
      {Builder::grid(std::nullopt, std::nullopt, false, {recordRow(ampLevelRow), {display}, recordRow(ampEnvRow)})}, {menu});
}

// The strings in the builders are the ids the layout refers to, so a renamed panel must be renamed
// in each constraint that uses it. The button is the exception: its text is "Partial" and the
// layout knows it as "button".
PatchController jdxiDigitalPartialController() {
  PatchControllerBuilders builders{
      Builder::child(jdxiDigitalPartialFilterController(), "filter", 3),
      Builder::child(jdxiDigitalPartialAmpController(), "amp", 2),
      Builder::button("Partial", 1),
      colorPanel("wave", {}, 1, {recordRow(oscRow), recordRow(oscShapeKnobs), recordRow(oscPitchKnobs)}),
      colorPanel("lfo", {lfo}, 1, {recordItems({lfoFadeKnob, lfoDepthKnobs}), recordItems({lfoRateControls, lfoKeySyncBox})}),
      colorPanel("mod", {mod, lfo}, 1, {recordItems({modLfoRateModKnob, lfoDepthKnobs}), recordRow(modLfoRateControls)}),
      // Spacers: "pSpace" ends the wave column level with the filter and amplifier pages,
      // "aSpace" sets the amplifier below the top of the band.
      colorPanel("pSpace", {}, std::nullopt, {{}}),
      colorPanel("aSpace", {}, std::nullopt, {{}}),
  };
  // The wave effect and the menu use paths inside the partial. The on switch is in the tone's
  // common block, outside this page's prefix, so it needs a full path worked out from the
  // partial's index.
  PatchControllerEffects effects{
      Effect::patchChange(SynthPath{osc, wave}, Effect::ValueFn(&jdxiDigitalWaveChanges)),
      Effect::editMenu(SynthPath{button}, partialPaths(), "JDXiDigitalPartial", std::nullopt, nullptr),
      Effect::dimsOnFullPath(&jdxiDigitalPartialOnPath),
  };
  // The sync effects come from a function of their own so that another page holding both LFOs can
  // add the same pair.
  effects = std::move(effects) << jdxiDigitalLFOSyncEffects();
  // The left column splits the height 3:1:2, so the upper band, wave with its spacer, takes four
  // sixths and the LFO row two. Within that band "aSpace" and "amp" split 1:3, and the shared
  // bottom edge makes the filter and amplifier end where "pSpace" does. "mod" and "button" get
  // their height from "lfo" through the top and bottom alignment of their row.
  PatchController::Layout layout{
      Constraint::row({{"wave", 5}, {"filter", 5}, {"aSpace", 5}}, {Opt::alignAllTop}),
      Constraint::row({{"lfo", 5}, {"mod", 5}, {"button", 2}}, {Opt::alignAllTop, Opt::alignAllBottom}),
      Constraint::col({{"wave", 3}, {"pSpace", 1}, {"lfo", 2}}, {Opt::alignAllLeading}),
      Constraint::colPart({{"aSpace", 1}, {"amp", 3}}, {Opt::alignAllLeading, Opt::alignAllTrailing}),
      Constraint::eq({"pSpace", "filter", "amp"}, Constraint::Attribute::bottom),
      Constraint::eq({"pSpace", "wave"}, Constraint::Attribute::trailing),
  };
  return PatchController::patch(PatchControllerPrefix::index(SynthPath{partial}), std::nullopt, std::nullopt, std::move(builders),
                                std::move(effects), std::move(layout));
}

// All seven changes are returned for each wave, so a control hidden by the last wave can return
// with the next. Wave 2 shows the variation and the three pulse width controls; wave 6 shows the
// super-saw detune alone; wave 7 shows the PCM wave and gain; wave 0 leaves just the variation.
AttrChanges jdxiDigitalWaveChanges(int v) {
  const bool pwHidden = v != pwSquareWave;
  return {
      AttrChange::dimItem(v >= superSawWave, {osc, wave, mod}, 0.0), AttrChange::dimItem(v != pcmWave, {wave, number}, 0.0),
      AttrChange::dimItem(v != pcmWave, {wave, gain}, 0.0),          AttrChange::dimItem(pwHidden, {pw}, 0.0),
      AttrChange::dimItem(pwHidden, {pw, mod, depth}, 0.0),          AttrChange::dimItem(pwHidden, {pw, shift}, 0.0),
      AttrChange::dimItem(v != superSawWave, {saw, detune}, 0.0),
  };
}

AttrChanges jdxiDigitalLFOSyncChanges(int sync) { return syncChangesUnder({lfo}, sync); }

AttrChanges jdxiDigitalModLFOSyncChanges(int sync) { return syncChangesUnder({mod, lfo}, sync); }

// Each LFO has its own tempo sync switch, so each effect watches one path and changes controls
// under the same prefix. Crossing the two functions would make one LFO's switch hide the other's
// controls.
PatchControllerEffects jdxiDigitalLFOSyncEffects() {
  return {
      Effect::patchChange(SynthPath{lfo, tempo, sp::sync}, Effect::ValueFn(&jdxiDigitalLFOSyncChanges)),
      Effect::patchChange(SynthPath{mod, lfo, tempo, sp::sync}, Effect::ValueFn(&jdxiDigitalModLFOSyncChanges)),
  };
}

// The index goes into the path unchecked.
SynthPath jdxiDigitalPartialOnPath(int n) { return {common, partial, i(n), on}; }

SynthPathInts jdxiDigitalClampedPaste(const SynthPathInts& values) {
  // Built on the first paste and kept, since the parameter list is the same for each call.
  static const SynthPathMap<IntRange> ranges = [] {
    SynthPathMap<IntRange> out;
    for (const Parm& p : jdxiDigitalPartialParms()) out.emplace(p.path, p.span.range());
    return out;
  }();
  SynthPathInts out;
  for (const auto& [path, v] : values) {
    const auto found = ranges.find(path);
    // A path without a parameter here keeps its value. For the others both limits are allowed
    // values: with a range of 0 to 127, 200 becomes 127 and -3 becomes 0. The input is left as it
    // was.
    out.set(path, found == ranges.end() ? v : std::clamp(v, found->second.lo, found->second.hi));
  }
  return out;
}

}  // namespace Velkor::JDXi
