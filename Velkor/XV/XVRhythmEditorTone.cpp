// The XV rhythm tone's Main page and its wave panels: one wave at a time beside the tone's
// pitch, filter, amp and outputs, or all four waves as columns. Paths are relative to the tone.

#include <span>
#include <string>
#include <vector>

#include "Velkor/XV/XVPages.h"
#include "Velkor/XV/XVRhythm.h"
#include "Velkor/XV/XVRhythmEditor.h"
#include "ZVAPI/Pages/PanelItemRecord.h"

namespace Velkor::XV {

using namespace zv;
using namespace zv::sp;

namespace {

using Item = PatchControllerPanelItem;
using Kind = PanelItemRecord::Kind;
using Effect = PatchControllerEffect;
using Builder = PatchControllerBuilder;
using Constraint = PatchControllerConstraint;
using Opt = Constraint::FormatOption;

// The span parameter lets a record table of any length be passed by name, without stating its
// size. The result is a fresh vector the caller may extend or move from.
std::vector<Item> items(std::span<const PanelItemRecord> records) { return PanelItemRecord::items(records); }

/// `head` followed by every list in `rest`.
std::vector<Item> joined(std::vector<Item> head, std::initializer_list<std::vector<Item>> rest) {
  // Lists are appended in the order given, so the order of `rest` is the left-to-right order of
  // the knobs in the row. Items are copied, because the elements of an initializer list are const
  // and cannot be moved out.
  for (const auto& more : rest) head.insert(head.end(), more.begin(), more.end());
  return head;
}

// ---- Main page ----

constexpr PanelItemRecord pitchRow1[] = {
    {.label = "Coarse", .path = {coarse}},
    {.label = "Fine", .path = {fine}},
    {.label = "Rand Pitch", .path = {sp::random, pitch}},
    {.label = "Bend", .path = {bend}},
};
// Times are counted from 0 in paths but from 1 in labels, so "T4" is `time/3`. The envelope
// display goes ahead of these knobs when the row is put together.
constexpr PanelItemRecord pitchRow2[] = {
    {.label = "Env Depth", .path = {pitch, env, depth}},
    {.label = "\u2190 Velo", .path = {pitch, env, velo}},
    {.label = "Velo\u2192T4", .path = {pitch, env, sp::time, i(3), velo}},
};
// A table of its own because this knob leads the row of envelope time knobs, which come from a
// shared helper and not from a table here. The filter and amp panels do the same.
constexpr PanelItemRecord rhythmPitchVeloT1[] = {{.label = "Velo\u2192T1", .path = {pitch, env, sp::time, i(0), velo}}};

// The label "← Velo" stands twice and points at the knob to its left: velocity to cutoff, then
// velocity to resonance. The path, not the label, tells the two apart.
constexpr PanelItemRecord filterRow1[] = {
    {.kind = Kind::select, .label = "Filter", .path = {filter, type}},
    {.label = "Cutoff", .path = {cutoff}},
    {.label = "\u2190 Velo", .path = {cutoff, velo}},
    {.label = "Velo Crv", .path = {cutoff, velo, curve}},
    {.label = "Reson", .path = {reson}},
    {.label = "\u2190 Velo", .path = {reson, velo}},
};
constexpr PanelItemRecord filterRow2[] = {
    {.label = "Env Depth", .path = {filter, env, depth}},
    {.label = "Velo\u2192Env", .path = {filter, env, velo}},
    {.label = "Velo\u2192T4", .path = {filter, env, sp::time, i(3), velo}},
};
constexpr PanelItemRecord rhythmFilterVeloT1[] = {{.label = "Velo\u2192T1", .path = {filter, env, sp::time, i(0), velo}}};
// Closes the envelope time row of the filter panel, after the time knobs.
constexpr PanelItemRecord rhythmFilterVeloCurve[] = {{.label = "Env Velo Crv", .path = {filter, env, velo, curve}}};

constexpr PanelItemRecord ampRow1[] = {
    {.label = "Level", .path = {level}},
    {.label = "Pan", .path = {pan}},
    {.label = "Rand Pan", .path = {sp::random, pan}},
    {.label = "Alt Pan", .path = {alt, pan}},
    {.kind = Kind::checkbox, .label = "Env Sustain", .path = {env, mode}},
};
constexpr PanelItemRecord ampRow2[] = {
    {.label = "\u2190 Velo", .path = {amp, env, velo}},
    {.label = "Velo Curve", .path = {level, velo, curve}},
    {.label = "Velo\u2192T4", .path = {amp, env, sp::time, i(3), velo}},
};
constexpr PanelItemRecord rhythmAmpVeloT1[] = {{.label = "Velo\u2192T1", .path = {amp, env, sp::time, i(0), velo}}};
// Not part of the envelope; it shares the last amp row with the level knobs.
constexpr PanelItemRecord muteGroup[] = {{.label = "Mute Group", .path = {mute, group}}};

constexpr PanelItemRecord outRow1[] = {
    {.kind = Kind::select, .label = "Out Assign", .path = {out, assign}},
    {.label = "Dry", .path = {dry}},
};
// Bound by the send effects to the send the tone's output assign uses.
constexpr PanelItemRecord outRow2[] = {
    {.label = "Chorus", .id = {chorus}},
    {.label = "Reverb", .id = {reverb}},
};

// ---- Wave panels ----

constexpr PanelItemRecord waveOnRow[] = {
    {.kind = Kind::checkbox, .label = "On", .path = {on}},
    {.kind = Kind::select, .label = "Wave Group", .id = {wave, group}},
    {.kind = Kind::select, .label = "Wave L", .id = {wave, number, i(0)}},
    {.kind = Kind::select, .label = "Wave R", .id = {wave, number, i(1)}},
    {.label = "Gain", .path = {wave, gain}},
};
// Used both by the single-wave panel and by the narrow column, so a change here shows on the Main
// and the WMT page.
constexpr PanelItemRecord fxmRow[] = {
    {.kind = Kind::checkbox, .label = "FXM", .path = {fxm, on}},
    {.label = "Color", .path = {fxm, color}},
    {.label = "Depth", .path = {fxm, depth}},
};
// Pan randomizing is a checkbox for a wave, whereas the tone's own `random/pan` in `ampRow1` is a
// knob. The two have the same relative path and differ only by the wave prefix.
constexpr PanelItemRecord waveLevelRow[] = {
    {.label = "Level", .path = {level}},
    {.label = "Coarse", .path = {coarse}},
    {.label = "Fine", .path = {fine}},
    {.label = "Pan", .path = {pan}},
    {.kind = Kind::checkbox, .label = "Rand Pan", .path = {sp::random, pan}},
    {.kind = Kind::switsch, .label = "Alt Pan", .path = {alt, pan}},
    {.kind = Kind::checkbox, .label = "Tempo Sync", .path = {tempo, sp::sync}},
};
// Laid out as the velocity range runs: lower fade, lower limit, upper limit, upper fade. Both wave
// layouts share it.
constexpr PanelItemRecord veloRow[] = {
    {.label = "Fade\u2192", .path = {velo, fade, lo}},
    {.label = "Velo Lo", .path = {velo, range, lo}},
    {.label = "Velo Hi", .path = {velo, range, hi}},
    {.label = "\u2190Fade", .path = {velo, fade, hi}},
};

constexpr PanelItemRecord columnOnRow1[] = {
    // Relabelled "WMT 1" ... "WMT 4" by the column's index.
    {.kind = Kind::checkbox, .label = "WMT", .path = {on}},
    {.kind = Kind::select, .label = "Wave Group", .id = {wave, group}},
    {.label = "Gain", .path = {wave, gain}},
};
// These menus carry an `id` and no `path`, so the table itself ties them to no parameter.
// `wave/number/0` is the left wave and `wave/number/1` the right.
constexpr PanelItemRecord columnOnRow2[] = {
    {.kind = Kind::select, .label = "Wave L", .id = {wave, number, i(0)}},
    {.kind = Kind::select, .label = "Wave R", .id = {wave, number, i(1)}},
};
// The seven controls of `waveLevelRow` split into three here and four in the next table, so that
// they fit a column a quarter of the page wide.
constexpr PanelItemRecord columnLevelRow1[] = {
    {.label = "Level", .path = {level}},
    {.label = "Coarse", .path = {coarse}},
    {.label = "Fine", .path = {fine}},
};
constexpr PanelItemRecord columnLevelRow2[] = {
    {.label = "Pan", .path = {pan}},
    {.kind = Kind::checkbox, .label = "Rand Pan", .path = {sp::random, pan}},
    {.kind = Kind::switsch, .label = "Alt Pan", .path = {alt, pan}},
    {.kind = Kind::checkbox, .label = "Tempo Sync", .path = {tempo, sp::sync}},
};

// The empty path adds no prefix, so the items' paths stay relative to the page that holds the
// panel. Tone panels and wave panels differ only in the number passed after it.
Builder tonePanel(const char* id, std::vector<std::vector<Item>> rows) { return Builder::panel(id, {}, 2, false, std::move(rows)); }
Builder wavePanel(const char* id, std::vector<std::vector<Item>> rows) { return Builder::panel(id, {}, 3, false, std::move(rows)); }

}  // namespace

// Wave 0 of the tone's parameter list serves as the pattern for all four waves, so a parameter
// added there joins the copy without a change here.
const std::vector<SynthPath>& xvRhythmWaveCopyPaths() {
  static const std::vector<SynthPath> paths = [] {
    // Within this lambda `out` is the list and hides the path element of the same name.
    std::vector<SynthPath> out;
    const SynthPath first{wave, i(0)};
    for (const auto& p : xvRhythmToneParms()) {
      // Dropping the first two elements makes the path wave-relative: `wave/0/velo/range/lo`
      // becomes `velo/range/lo`. It can then be applied to whichever wave the page shows.
      if (p.path.starts(first)) out.push_back(p.path.subpath(2));
    }
    return out;
  }();
  return paths;
}

PatchController xvRhythmToneMainController(const CtrlConfig& config) {
  // Each display is a pair: `first` is the item placed in a panel row, `second` the effect that
  // goes with it. Use both or neither; the references are to shared objects, so they are copied
  // and never moved from.
  const XVEnvDisplay& pitchEnv = xvPitchEnvDisplay();
  const XVEnvDisplay& filterEnv = xvFilterEnvDisplay();
  const XVEnvDisplay& ampEnv = xvAmpEnvDisplay();
  PatchControllerBuilders builders{
      Builder::child(xvRhythmWMTController(config), "wmt"),
      tonePanel("pitch", {items(pitchRow1), joined({pitchEnv.first}, {items(pitchRow2)}), joined(items(rhythmPitchVeloT1), {xvEnvTimeKnobs(pitch)}),
                          xvEnvLevelFrom0Knobs(pitch)}),
      tonePanel("filter", {items(filterRow1), joined({filterEnv.first}, {items(filterRow2)}),
                           joined(items(rhythmFilterVeloT1), {xvEnvTimeKnobs(filter), items(rhythmFilterVeloCurve)}), xvEnvLevelFrom0Knobs(filter)}),
      tonePanel("amp", {items(ampRow1), joined({ampEnv.first}, {items(ampRow2)}), joined(items(rhythmAmpVeloT1), {xvEnvTimeKnobs(amp)}),
                        joined(items(muteGroup), {xvEnvLevelKnobs(amp, 3)})}),
      tonePanel("out", {items(outRow1), items(outRow2)}),
  };
  // The filter panel dims by `filter/type` in the same way as a wave's panels dim by its `on`
  // switch.
  PatchControllerEffects effects{
      pitchEnv.second,
      filterEnv.second,
      ampEnv.second,
      Effect::dimsOn(SynthPath{filter, type}, std::optional<std::string>("filter")),
  };
  // Needed for the Chorus and Reverb knobs in `outRow2`, which have ids but no paths of their own.
  effects = std::move(effects) << xvSendEffects();
  // Both rows add up to 16 (13.5 + 2.5 and 5 + 6 + 5), so one unit is equally wide in each. The
  // column names only the leftmost panels; the others take their height from the top and bottom
  // alignment of their row.
  return PatchController::patch(std::nullopt, std::nullopt, std::nullopt, std::move(builders), std::move(effects),
                                {
                                    Constraint::row({{"wmt", 13.5}, {"out", 2.5}}, {Opt::alignAllTop, Opt::alignAllBottom}),
                                    Constraint::row({{"pitch", 5}, {"filter", 6}, {"amp", 5}}, {Opt::alignAllTop, Opt::alignAllBottom}),
                                    Constraint::col({{"wmt", 2}, {"pitch", 4}}, {Opt::alignAllLeading}),
                                });
}

// The index prefix puts `wave/n` before every path: with "3" chosen the index is 2, and `on` means
// `wave/2/on` within the tone.
PatchController xvRhythmWMTController(const CtrlConfig& config) {
  PatchControllerBuilders builders{
      Builder::switcher(std::string("WMT"), {"1", "2", "3", "4"}, std::nullopt, 3),
      wavePanel("on", {items(waveOnRow)}),
      wavePanel("fxm", {items(fxmRow)}),
      Builder::button("WMT", 3),
      wavePanel("level", {items(waveLevelRow)}),
      wavePanel("velo", {items(veloRow)}),
  };
  const SynthPath waveOn{on};
  PatchControllerEffects effects{
      Effect::dimsOn(SynthPath{fxm, on}, std::optional<std::string>("fxm")),
      Effect::editMenu(SynthPath{button}, xvRhythmWaveCopyPaths(), "JDXiDrWMT", std::nullopt, nullptr),
      // A wave switched off dims all its panels; the switcher and the button stay usable.
      Effect::dimsOn(waveOn, std::optional<std::string>("on")),
      Effect::dimsOn(waveOn, std::optional<std::string>("fxm")),
      Effect::dimsOn(waveOn, std::optional<std::string>("level")),
      Effect::dimsOn(waveOn, std::optional<std::string>("velo")),
  };
  // Appended to this page's own effects; the model's wave group options enter the page only here.
  effects = std::move(effects) << xvWaveEffects(config.waveGroupOptions);
  // Each grid row adds up to 13: 4 + 6 + 3 and 7 + 4 + 2. The names must match the panel ids
  // above, with "switch" and "button" standing for the switcher and the copy button.
  return PatchController::patch(PatchControllerPrefix::index(SynthPath{wave}), std::nullopt, 3, std::move(builders), std::move(effects),
                                {Constraint::simpleGrid({{{"switch", 4}, {"on", 6}, {"fxm", 3}}, {{"level", 7}, {"velo", 4}, {"button", 2}}})});
}

// Has no switcher, since its index is its place among the four columns of the WMT page.
PatchController xvRhythmWMTColumnController(const CtrlConfig& config) {
  PatchControllerBuilders builders{
      wavePanel("on", {items(columnOnRow1), items(columnOnRow2)}),
      wavePanel("fxm", {items(fxmRow)}),
      wavePanel("level", {items(columnLevelRow1), items(columnLevelRow2)}),
      wavePanel("velo", {items(veloRow)}),
  };
  // The second effect names no panel and so covers the whole column. The single-wave page has to
  // list its panels instead, to keep its switcher and button out of it.
  PatchControllerEffects effects{
      Effect::dimsOn(SynthPath{fxm, on}, std::optional<std::string>("fxm")),
      Effect::dimsOn(SynthPath{on}),
  };
  effects = std::move(effects) << xvWaveEffects(config.waveGroupOptions);
  // The function relabels the `on` checkbox from the index, so column 0 reads "WMT 1". Grid
  // heights 2, 1, 2, 1 equal the number of item rows in each panel; adding a row to a panel means
  // changing its height too.
  return PatchController::index(SynthPath{wave}, SynthPath{on}, [](int w) { return "WMT " + std::to_string(w + 1); }, std::nullopt, 3,
                                std::move(builders), std::move(effects),
                                {Constraint::grid({{{{"on", 1}}, 2}, {{{"fxm", 1}}, 1}, {{{"level", 1}}, 2}, {{{"velo", 1}}, 1}})});
}

}  // namespace Velkor::XV
