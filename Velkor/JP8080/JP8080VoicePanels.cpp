// The JP-8080 voice's section panels, the mode-knob binding that lets one knob edit a value or
// either of its morph amounts, and the filter and amp pages with their envelopes.

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Velkor/JP8080/JP8080VoicePages.h"
#include "ZVAPI/AddressMap/VelkorEnvController.h"
#include "ZVAPI/Pages/PanelItemRecord.h"

namespace Velkor::JP8080 {

namespace jp80VoicePanelParts {

using namespace zv;
using zv::sp::i;

using Item = PatchControllerPanelItem;
using Kind = PanelItemRecord::Kind;
using Builder = PatchControllerBuilder;
using Effect = PatchControllerEffect;
using AttrChange = PatchControllerAttrChange;
using AttrChanges = PatchControllerAttrChanges;
using ConfigParam = PatchControllerConfigParam;
using EnvPair = std::pair<Item, Effect>;

// A record with this kind does more than pick a widget: jp80AddModeKnobPaths looks for it to
// decide which paths of the filter and amp pages get morph bindings.
constexpr Kind jp80Mk = Kind::modeKnob;
// modeKnobEffects knows modes 0 (the value), 1 (velo amount) and 2 (ctrl amount). A higher mode
// would find no target there and its edits would be dropped.
constexpr int jp80Modes = Voice::Controller::morphModeCount;

// ---- Oscillator panels ----

constexpr PanelItemRecord jp80Osc0Row1[] = {{.kind = Kind::select, .label = "Osc 1", .path = {sp::osc, i(0), sp::wave}}};
// These two labels are only starting texts; jp80Osc0LabelChanges replaces them once a wave from 0
// to 6 arrives.
constexpr PanelItemRecord jp80Osc0Row2[] = {
    {.kind = jp80Mk, .label = "Ctrl 1", .path = {sp::osc, i(0), sp::ctrl, i(0)}, .count = jp80Modes},
    {.kind = jp80Mk, .label = "Ctrl 2", .path = {sp::osc, i(0), sp::ctrl, i(1)}, .count = jp80Modes},
};
// The two knobs can be relabelled or hidden by jp80Osc1LabelChanges, which addresses them by these
// exact paths, so a path changed here must change there too.
constexpr PanelItemRecord jp80Osc1Row1[] = {
    {.kind = Kind::switsch, .label = "Osc 2", .path = {sp::osc, i(1), sp::wave}},
    {.kind = jp80Mk, .label = "Ctrl 1", .path = {sp::osc, i(1), sp::ctrl, i(0)}, .count = jp80Modes},
    {.kind = jp80Mk, .label = "Ctrl 2", .path = {sp::osc, i(1), sp::ctrl, i(1)}, .count = jp80Modes},
};
// Range and Fine dim while osc/1/ext is 1; Sync dims then as well, and also for the noise wave.
constexpr PanelItemRecord jp80Osc1Row2[] = {
    {.kind = Kind::checkbox, .label = "Sync", .path = {sp::osc, i(1), sp::sync}},
    {.kind = jp80Mk, .label = "Range", .path = {sp::osc, i(1), sp::range}, .count = jp80Modes},
    {.kind = jp80Mk, .label = "Fine", .path = {sp::osc, i(1), sp::fine}, .count = jp80Modes},
};
constexpr PanelItemRecord jp80OscRow1[] = {
    {.label = "Oct Shft", .path = {sp::transpose}},
    {.kind = Kind::checkbox, .label = "Ring", .path = {sp::ringMod}},
    {.kind = Kind::switsch, .label = "LFO1/Env Dest", .path = {sp::pitch, sp::lfo, i(0), sp::env, sp::dest}},
};
// oscBuilders and oscEffects do not tie these knobs to their morph amounts; that takes a separate
// modeKnobEffects call with their paths.
constexpr PanelItemRecord jp80OscRow2[] = {
    {.kind = jp80Mk, .label = "Osc Bal", .path = {sp::osc, sp::balance}, .count = jp80Modes},
    {.kind = jp80Mk, .label = "X-Mod", .path = {sp::cross}, .count = jp80Modes},
    {.kind = jp80Mk, .label = "LFO1 Depth", .path = {sp::pitch, sp::lfo, i(0), sp::depth}, .count = jp80Modes},
};

// ---- LFO, EQ and pitch panels ----

constexpr PanelItemRecord jp80Lfo0Row[] = {
    {.kind = Kind::switsch, .label = "LFO 1", .path = {sp::lfo, i(0), sp::wave}},
    {.kind = jp80Mk, .label = "Rate", .path = {sp::lfo, i(0), sp::rate}, .count = jp80Modes},
    {.kind = jp80Mk, .label = "Fade", .path = {sp::lfo, i(0), sp::fade}, .count = jp80Modes},
};
constexpr PanelItemRecord jp80Lfo1Row[] = {{.kind = jp80Mk, .label = "LFO 2 Rate", .path = {sp::lfo, i(1), sp::rate}, .count = jp80Modes}};
constexpr PanelItemRecord jp80EqRow[] = {
    {.kind = jp80Mk, .label = "Bass", .path = {sp::eq, sp::lo}, .count = jp80Modes},
    {.kind = jp80Mk, .label = "Treble", .path = {sp::eq, sp::hi}, .count = jp80Modes},
};
// The pitch envelope has only attack and decay in the voice's parameters, hence no S and R knobs.
constexpr PanelItemRecord jp80PitchRow[] = {
    {.kind = jp80Mk, .label = "Pitch Env", .path = {sp::pitch, sp::env, sp::depth}, .count = jp80Modes},
    {.kind = jp80Mk, .label = "A", .path = {sp::pitch, sp::env, sp::attack}, .count = jp80Modes},
    {.kind = jp80Mk, .label = "D", .path = {sp::pitch, sp::env, sp::decay}, .count = jp80Modes},
    {.kind = jp80Mk, .label = "LFO 2", .path = {sp::pitch, sp::lfo, i(1), sp::depth}, .count = jp80Modes},
};

// ---- Filter page (under `filter`) ----

constexpr PanelItemRecord jp80FilterRow1[] = {
    {.kind = Kind::switsch, .label = "Filter", .path = {sp::type}},
    {.kind = Kind::switsch, .label = "Slope", .path = {sp::slop}},
    {.kind = jp80Mk, .label = "Cutoff", .path = {sp::cutoff}, .count = jp80Modes},
    {.kind = jp80Mk, .label = "Reson", .path = {sp::reson}, .count = jp80Modes},
};
// Local paths: under the filter prefix lfo/0/depth means filter/lfo/0/depth, not a setting of the
// LFO itself.
constexpr PanelItemRecord jp80FilterRow2[] = {
    {.kind = jp80Mk, .label = "Key Follow", .path = {sp::key, sp::trk}, .count = jp80Modes},
    {.kind = jp80Mk, .label = "LFO 1", .path = {sp::lfo, i(0), sp::depth}, .count = jp80Modes},
    {.kind = jp80Mk, .label = "LFO 2", .path = {sp::lfo, i(1), sp::depth}, .count = jp80Modes},
};
constexpr PanelItemRecord jp80FilterRow3[] = {{.kind = jp80Mk, .label = "Env Depth", .path = {sp::env, sp::depth}, .count = jp80Modes}};

// The envelope knobs of both pages, under their page's prefix.
constexpr PanelItemRecord jp80AdsrRow[] = {
    {.kind = jp80Mk, .label = "A", .path = {sp::env, sp::attack}, .count = jp80Modes},
    {.kind = jp80Mk, .label = "D", .path = {sp::env, sp::decay}, .count = jp80Modes},
    {.kind = jp80Mk, .label = "S", .path = {sp::env, sp::sustain}, .count = jp80Modes},
    {.kind = jp80Mk, .label = "R", .path = {sp::env, sp::release}, .count = jp80Modes},
};

// ---- Amp page ----

constexpr PanelItemRecord jp80AmpRow1[] = {
    {.kind = jp80Mk, .label = "Level", .path = {sp::level}, .count = jp80Modes},
    {.kind = Kind::switsch, .label = "Gain", .path = {sp::gain}},
    {.kind = jp80Mk, .label = "LFO 1", .path = {sp::lfo, i(0), sp::depth}, .count = jp80Modes},
    {.kind = jp80Mk, .label = "LFO 2", .path = {sp::lfo, i(1), sp::depth}, .count = jp80Modes},
};
// Appended after the envelope display in the amp grid's second row. It has no morph amounts, so
// jp80AmpParts leaves this row out of its knob list.
constexpr PanelItemRecord jp80AmpRow2[] = {{.kind = Kind::switsch, .label = "Pan", .path = {sp::pan, sp::select}}};

// ---- Oscillator labels ----

struct Jp80CtrlLabels {
  std::string_view first, second;
};
// Oscillator 1's two controls by its wave; oscillator 2 borrows rows 4 and 2.
constexpr std::array<Jp80CtrlLabels, 7> jp80Osc0Labels{{
    {"Detune", "Mix"},
    {"Offset", "LFO1 Dpth"},
    {"Cutoff", "Reson"},
    {"Harmon", "Feedbk"},
    {"PW", "PWM Dpth"},
    {"Shape", "LFO1 Dpth"},
    {"Shape", "LFO1 Dpth"},
}};
constexpr Jp80CtrlLabels jp80NoCtrlLabels{"-", "-"};
// Oscillator 2's pulse and noise: the only waves of its own with controls to turn.
constexpr int jp80Osc1PulseWave = 0;
// Both numbers are positions in the parameter table's jp80Osc2Waves, whose order differs from
// oscillator 1's list; reordering that list means changing them.
constexpr int jp80Osc1NoiseWave = 3;

std::vector<Item> jp80Row(std::span<const PanelItemRecord> records) { return PanelItemRecord::items(records); }

Builder jp80Panel(std::string id, const std::vector<std::vector<Item>>& rows) {
  return Builder::panel(std::move(id), {}, std::nullopt, false, rows);
}

/// The local paths of a row's mode knobs, in row order.
void jp80AddModeKnobPaths(std::vector<SynthPath>& out, std::span<const PanelItemRecord> records) {
  // Whole rows can be passed in, since switches are skipped: jp80FilterRow1 has four records and
  // yields two paths, cutoff and reson.
  for (const auto& r : records) {
    if (r.kind == jp80Mk) out.push_back(r.path.path());
  }
}

// The suffix that addresses a knob's stored value for one mode. Mode 0 has no suffix in use: its
// value sits at the knob's own path.
SynthPath jp80ModeSub(int m) { return {sp::mode, i(m)}; }

AttrChanges jp80Osc0LabelChanges(int wave) {
  // A wave outside 0-6 changes nothing, so the previous labels stay. The check also keeps the cast
  // below from turning a negative number into a huge index.
  if (wave < 0 || wave >= static_cast<int>(jp80Osc0Labels.size())) return {};
  const auto& row = jp80Osc0Labels[static_cast<std::size_t>(wave)];
  return {AttrChange::setCtrlLabel({sp::osc, i(0), sp::ctrl, i(0)}, std::string(row.first)),
          AttrChange::setCtrlLabel({sp::osc, i(0), sp::ctrl, i(1)}, std::string(row.second))};
}

AttrChanges jp80Osc1LabelChanges(const SynthPathInts& values) {
  const SynthPath ctrl0{sp::osc, i(1), sp::ctrl, i(0)}, ctrl1{sp::osc, i(1), sp::ctrl, i(1)};
  // The outside signal wins over the wave. The first control is explicitly shown again because a
  // saw or triangle wave may have hidden it earlier. A missing ext value compares unequal to 1 and
  // falls through to the wave.
  if (values[SynthPath{sp::osc, i(1), sp::ext}] == 1) {
    return {AttrChange::hideItem(false, ctrl0), AttrChange::setCtrlLabel(ctrl0, "Gate Thresh"), AttrChange::hideItem(true, ctrl1)};
  }
  // With no wave value yet, oscillator 2 is treated as pulse (0), so both controls show.
  const int wave = values[SynthPath{sp::osc, i(1), sp::wave}].value_or(0);
  // Wave 0 takes row 4, PW and PWM Dpth; wave 3 takes row 2, Cutoff and Reson; waves 1 and 2 get
  // dashes and are hidden below.
  const Jp80CtrlLabels labels = wave == jp80Osc1PulseWave   ? jp80Osc0Labels[4]
                                : wave == jp80Osc1NoiseWave ? jp80Osc0Labels[2]
                                                            : jp80NoCtrlLabels;
  const bool hidden = wave != jp80Osc1PulseWave && wave != jp80Osc1NoiseWave;
  // The hide flags are sent in both directions, not just when hiding. That is what brings the
  // second control back after ext returns from 1 to 0 on a pulse or noise wave.
  return {AttrChange::setCtrlLabel(ctrl0, std::string(labels.first)), AttrChange::setCtrlLabel(ctrl1, std::string(labels.second)),
          AttrChange::hideItem(hidden, ctrl0), AttrChange::hideItem(hidden, ctrl1)};
}

// Runs on ext alone and sends dim for 1 and undim for any other value, so switching the outside
// signal off restores all three items.
AttrChanges jp80ExtDimChanges(int ext) {
  const bool dim = ext == 1;
  return {AttrChange::dimItem(dim, {sp::osc, i(1), sp::wave}), AttrChange::dimItem(dim, {sp::osc, i(1), sp::range}),
          AttrChange::dimItem(dim, {sp::osc, i(1), sp::fine})};
}

AttrChanges jp80SyncDimChanges(const SynthPathInts& values) {
  // Sync means nothing against noise or an outside signal.
  const bool dim = values[SynthPath{sp::osc, i(1), sp::wave}] == jp80Osc1NoiseWave || values[SynthPath{sp::osc, i(1), sp::ext}] == 1;
  return {AttrChange::dimItem(dim, {sp::osc, i(1), sp::sync})};
}

// Ten local paths in row order, collected once and reused. A new filter row needs its own line
// here, or its mode knobs will show without reaching their morph amounts.
const std::vector<SynthPath>& jp80FilterKnobPaths() {
  static const std::vector<SynthPath> paths = [] {
    std::vector<SynthPath> out;
    jp80AddModeKnobPaths(out, jp80FilterRow1);
    jp80AddModeKnobPaths(out, jp80FilterRow2);
    jp80AddModeKnobPaths(out, jp80FilterRow3);
    jp80AddModeKnobPaths(out, jp80AdsrRow);
    return out;
  }();
  return paths;
}

/// The amp page's grid and effects, whatever its prefix.
const std::pair<Builder, PatchControllerEffects>& jp80AmpParts() {
  // Built on first use and shared by every amp page, which is possible because all its paths are
  // local to the page. The prefix is added later, in amp().
  static const std::pair<Builder, PatchControllerEffects> parts = [] {
    const auto& env = Voice::Controller::ampEnv();
    std::vector<Item> row2{env.first};
    // The row is a temporary that lives as long as the loop, so its items can be moved out instead
    // of copied.
    for (auto& item : jp80Row(jp80AmpRow2)) row2.push_back(std::move(item));
    Builder grid = Builder::grid(std::nullopt, 3, false, {jp80Row(jp80AmpRow1), row2, jp80Row(jp80AdsrRow)});
    std::vector<SynthPath> knobs;
    jp80AddModeKnobPaths(knobs, jp80AmpRow1);
    jp80AddModeKnobPaths(knobs, jp80AdsrRow);
    // One envelope effect, then six per mode knob: level, two LFO depths and four envelope stages
    // make 42, so 43 in all.
    PatchControllerEffects effects{env.second};
    effects = std::move(effects) << Voice::Controller::modeKnobEffects(knobs);
    return std::pair<Builder, PatchControllerEffects>{std::move(grid), std::move(effects)};
  }();
  return parts;
}

}  // namespace jp80VoicePanelParts

namespace Voice::Controller {

using namespace jp80VoicePanelParts;

// Counted from the root, not from a page's prefix, so the knobs of different pages follow one
// shared mode. The voice's parameter records have no morph/mode entry, so choosing a mode is not
// an edit of a voice parameter.
const SynthPath& morphModePath() {
  static const SynthPath path{sp::morph, sp::mode};
  return path;
}

// Ties one knob to three parameters. The first four effects load the two amounts and their ranges
// into modes 1 and 2, the fifth turns the knob to the current mode, and the last sends a turn back
// to the parameter that mode stands for. Swapping veloPath and ctrlPath would swap the two amounts
// on screen and in edits alike.
PatchControllerEffects modeKnobEffects(const SynthPath& path, const SynthPath& veloPath, const SynthPath& ctrlPath) {
  PatchControllerEffects out;
  // The path is captured by value because the effect outlives this call and the caller's
  // reference.
  out.push_back(Effect::patchChange(
      veloPath, Effect::ValueFn([path](int v) -> AttrChanges { return {AttrChange::setValue(path, v, jp80ModeSub(1))}; })));
  out.push_back(Effect::patchChange(
      ctrlPath, Effect::ValueFn([path](int v) -> AttrChanges { return {AttrChange::setValue(path, v, jp80ModeSub(2))}; })));
  // Each mode needs its own range, since an amount rarely spans the same numbers as its value:
  // cutoff runs 0-127 while its amounts run 0-254.
  out.push_back(Effect::paramChangeLocalPath(veloPath, Effect::ParmFn([path](const Parm& parm) -> AttrChanges {
                                               return {AttrChange::configCtrl(path, ConfigParam::span(parm.span), jp80ModeSub(1))};
                                             })));
  out.push_back(Effect::paramChangeLocalPath(ctrlPath, Effect::ParmFn([path](const Parm& parm) -> AttrChanges {
                                               return {AttrChange::configCtrl(path, ConfigParam::span(parm.span), jp80ModeSub(2))};
                                             })));
  // A full-path effect, because the mode lies outside the page's prefix. It sets only the knob's
  // mode slot and leaves its three values alone.
  out.push_back(Effect::patchChangeFullPath(
      morphModePath(), Effect::ValueFn([path](int m) -> AttrChanges { return {AttrChange::setValue(path, m, SynthPath{sp::mode})}; })));
  // Position equals mode number, so this order must agree with the sub-paths 1 and 2 used above.
  const std::array<SynthPath, 3> targets{path, veloPath, ctrlPath};
  out.push_back(Effect::controlChange(
      path, Effect::ChangeFn([targets](const PatchControllerState& state, const PatchControllerControls& controls) -> AttrChanges {
        // Before any mode has been set, a turn edits the plain value.
        const int m = state.values[morphModePath()].value_or(0);
        if (m < 0 || m >= static_cast<int>(targets.size())) return {};
        // For cutoff in mode 1, the value is read from cutoff/mode/1 and written to cutoff/velo;
        // in mode 0 both are cutoff itself.
        const SynthPath key = m == 0 ? targets[0] : targets[0] + jp80ModeSub(m);
        const auto it = controls.find(key);
        // A control the map does not hold is written as 0.
        const int value = it == controls.end() ? 0 : it->second;
        SynthPathInts values;
        // Just the active target goes into the change, so turning the knob in one mode leaves the
        // other two parameters as they were.
        values.set(targets[static_cast<std::size_t>(m)], value);
        return {AttrChange::paramsChange(std::move(values))};
      }),
      std::vector<SynthPath>{path, veloPath, ctrlPath}));
  return out;
}

// Works for parameters whose amounts sit directly beneath them, as filter/cutoff/velo and
// filter/cutoff/ctrl do. Portamento time does not fit: its control amount is at ctrl/porta/time,
// so it needs the three-path overload.
PatchControllerEffects modeKnobEffects(const std::vector<SynthPath>& paths) {
  PatchControllerEffects out;
  for (const auto& p : paths) out = std::move(out) << modeKnobEffects(p, p + SynthPath{sp::velo}, p + SynthPath{sp::ctrl});
  return out;
}

const PatchControllerBuilders& oscBuilders() {
  static const PatchControllerBuilders builders{
      jp80Panel("osc0", {jp80Row(jp80Osc0Row1), jp80Row(jp80Osc0Row2)}),
      jp80Panel("osc1", {jp80Row(jp80Osc1Row1), jp80Row(jp80Osc1Row2)}),
      jp80Panel("osc", {jp80Row(jp80OscRow1), jp80Row(jp80OscRow2)}),
  };
  return builders;
}

// Paths start at the voice's root, unlike the filter and amp pages' local ones. A change of
// osc/1/ext sets off three of these effects: the labels, the dimming of wave, range and fine, and
// the dimming of Sync.
const PatchControllerEffects& oscEffects() {
  static const PatchControllerEffects effects{
      Effect::patchChange(SynthPath{sp::osc, i(0), sp::wave}, Effect::ValueFn(&jp80Osc0LabelChanges)),
      Effect::patchChange(std::vector<SynthPath>{{sp::osc, i(1), sp::wave}, {sp::osc, i(1), sp::ext}},
                          Effect::TreeFn(&jp80Osc1LabelChanges)),
      Effect::patchChange(SynthPath{sp::osc, i(1), sp::ext}, Effect::ValueFn(&jp80ExtDimChanges)),
      Effect::patchChange(std::vector<SynthPath>{{sp::osc, i(1), sp::wave}, {sp::osc, i(1), sp::ext}}, Effect::TreeFn(&jp80SyncDimChanges)),
  };
  return effects;
}

const PatchControllerBuilders& lfoBuilders() {
  static const PatchControllerBuilders builders{jp80Panel("lfo0", {jp80Row(jp80Lfo0Row)}), jp80Panel("lfo1", {jp80Row(jp80Lfo1Row)})};
  return builders;
}

const PatchControllerBuilder& eqPanel() {
  static const Builder panel = jp80Panel("eq", {jp80Row(jp80EqRow)});
  return panel;
}

const PatchControllerBuilder& pitchPanel() {
  static const Builder panel = jp80Panel("pitch", {jp80Row(jp80PitchRow)});
  return panel;
}

// The envelope's paths stay local, env rather than filter/env, so the same call serves the amp
// page with only the title changed.
const std::pair<PatchControllerPanelItem, PatchControllerEffect>& filterEnv() {
  static const EnvPair env = VelkorEnvController::adsr({sp::env}, "Filter", std::nullopt, {sp::env});
  return env;
}

const std::pair<PatchControllerPanelItem, PatchControllerEffect>& ampEnv() {
  static const EnvPair env = VelkorEnvController::adsr({sp::env}, "Amp", std::nullopt, {sp::env});
  return env;
}

const PatchController& filter() {
  static const PatchController page = [] {
    const auto& env = filterEnv();
    // The envelope display takes the first cell of the third row, with Env Depth beside it.
    std::vector<Item> row3{env.first};
    for (auto& item : jp80Row(jp80FilterRow3)) row3.push_back(std::move(item));
    const std::vector<std::vector<Item>> rows{jp80Row(jp80FilterRow1), jp80Row(jp80FilterRow2), row3, jp80Row(jp80AdsrRow)};
    PatchControllerEffects effects{env.second};
    effects = std::move(effects) << modeKnobEffects(jp80FilterKnobPaths());
    // The fixed prefix turns each local path into the voice's own: cutoff becomes filter/cutoff
    // and env/attack becomes filter/env/attack.
    return PatchController::patch(PatchControllerPrefix::fixed({sp::filter}), std::nullopt, std::nullopt,
                                  {Builder::grid(std::nullopt, std::nullopt, false, rows)}, std::move(effects));
  }();
  return page;
}

// Copies the shared grid and effects under the caller's prefix, so the amp layout can serve a
// voice stored elsewhere. Each call builds a new controller; ampPage keeps one for the plain amp
// prefix.
PatchController amp(PatchControllerPrefix prefix) {
  const auto& [grid, effects] = jp80AmpParts();
  return PatchController::patch(std::move(prefix), std::nullopt, std::nullopt, {grid}, effects);
}

const PatchController& ampPage() {
  static const PatchController page = amp(PatchControllerPrefix::fixed({sp::amp}));
  return page;
}

}  // namespace Voice::Controller

}  // namespace Velkor::JP8080
