// One section of all four tones side by side: the narrow columns the voice page wraps four
// times, one per tone, each with its own copy and paste menu. Paths are under [tone, i(n)].

#include <span>
#include <string>
#include <vector>

#include "Velkor/JV1080/JV1080.h"
#include "Velkor/JV1080/JV1080Pages.h"
#include "ZVAPI/Parameters/Parm.h"

namespace Velkor::JV1080 {

using namespace zv;
using namespace zv::sp;

namespace {

using Item = PatchControllerPanelItem;
using Kind = PanelItemRecord::Kind;
using Builder = PatchControllerBuilder;
using Constraint = PatchControllerConstraint;
using Rows = std::vector<std::vector<Item>>;

// Items are made anew on each call, so the callers may move them or put the same records into
// several pages.
std::vector<Item> items(std::span<const PanelItemRecord> records) { return PanelItemRecord::items(records); }

// Places the envelope's display before the given knobs. The caller must hand the same envelope to
// column(), which adds the effect that goes with the display.
std::vector<Item> afterDisplay(const EnvItem& envelope, std::span<const PanelItemRecord> records) {
  std::vector<Item> out{envelope.first};
  for (auto& item : items(records)) out.push_back(std::move(item));
  return out;
}

// Stacks the rows as one grid with a single envelope. An empty colour leaves the choice to the
// page that holds the column, as the pitch panel does.
PatchController column(std::optional<int> color, Rows rows, const EnvItem& envelope) {
  return PatchController::patch(std::nullopt, color, std::nullopt, {Builder::grid(std::nullopt, std::nullopt, false, rows)},
                                {envelope.second});
}

// The first index is the section: 0 pitch, 1 filter, 2 amp. The labels are the same in all three,
// so a wrong index would still look right while editing another envelope.
constexpr PanelItemRecord envTimes[3][4] = {
    {{.label = "T1", .path = {pitch, env, sp::time, i(0)}},
     {.label = "T2", .path = {pitch, env, sp::time, i(1)}},
     {.label = "T3", .path = {pitch, env, sp::time, i(2)}},
     {.label = "T4", .path = {pitch, env, sp::time, i(3)}}},
    {{.label = "T1", .path = {filter, env, sp::time, i(0)}},
     {.label = "T2", .path = {filter, env, sp::time, i(1)}},
     {.label = "T3", .path = {filter, env, sp::time, i(2)}},
     {.label = "T4", .path = {filter, env, sp::time, i(3)}}},
    {{.label = "T1", .path = {amp, env, sp::time, i(0)}},
     {.label = "T2", .path = {amp, env, sp::time, i(1)}},
     {.label = "T3", .path = {amp, env, sp::time, i(2)}},
     {.label = "T4", .path = {amp, env, sp::time, i(3)}}},
};

// ---- Pitch ----

constexpr PanelItemRecord palettePitchRow1[] = {
    {.label = "Coarse", .path = {coarse}},
    {.label = "Fine", .path = {fine}},
    {.label = "Random Amt", .path = {sp::random, pitch}},
    {.label = "Key\u2192Pitch", .path = {pitch, keyTrk}},
};
// Only two knobs, because the envelope display shares the row. The velocity sensitivity that the
// tone page has here moves to pitchVelo.
constexpr PanelItemRecord palettePitchRow2[] = {
    {.label = "Env\u2192Pitch", .path = {pitch, env, depth}},
    {.label = "Key\u2192Env T", .path = {pitch, env, sp::time, keyTrk}},
};
// Four items, so that the levels stand below the four times of envTimes[0], L1 under T1 and so on.
constexpr PanelItemRecord pitchLevels[] = {
    {.label = "L1", .path = {pitch, env, level, i(0)}},
    {.label = "L2", .path = {pitch, env, level, i(1)}},
    {.label = "L3", .path = {pitch, env, level, i(2)}},
    {.label = "L4", .path = {pitch, env, level, i(3)}},
};
// Gathers the three velocity amounts of the envelope, which the tone page spreads over three rows.
// There is none for T2 or T3, as the tone has no such parameters.
constexpr PanelItemRecord pitchVelo[] = {
    {.label = "Velo\u2192Env", .path = {pitch, env, velo, sens}},
    {.label = "Velo\u2192T1", .path = {pitch, env, velo, sp::time, i(0)}},
    {.label = "Velo\u2192T4", .path = {pitch, env, velo, sp::time, i(3)}},
};
// The same two parameters also appear as "Pitch" in the LFO palette, once per LFO. Both places
// edit one value.
constexpr PanelItemRecord pitchLfo[] = {
    {.label = "LFO 1", .path = {lfo, i(0), pitch}},
    {.label = "LFO 2", .path = {lfo, i(1), pitch}},
};

// ---- Filter ----

constexpr PanelItemRecord paletteFilterRow1[] = {
    {.kind = Kind::select, .label = "Filter", .path = {filter, type}},
    {.label = "Cutoff", .path = {cutoff}},
    {.label = "Reson", .path = {reson}},
};
// This row follows the display too, hence only the depth and the key tracking.
constexpr PanelItemRecord paletteFilterRow2[] = {
    {.label = "Env\u2192Cutoff", .path = {filter, env, depth}},
    {.label = "Key\u2192Env Time", .path = {filter, env, sp::time, keyTrk}},
};
constexpr PanelItemRecord filterLevels[] = {
    {.label = "L1", .path = {filter, env, level, i(0)}},
    {.label = "L2", .path = {filter, env, level, i(1)}},
    {.label = "L3", .path = {filter, env, level, i(2)}},
    {.label = "L4", .path = {filter, env, level, i(3)}},
};
constexpr PanelItemRecord filterVelo[] = {
    {.label = "Velo\u2192Env", .path = {filter, env, velo, sens}},
    {.label = "Velo\u2192T1", .path = {filter, env, velo, sp::time, i(0)}},
    {.label = "Velo\u2192T4", .path = {filter, env, velo, sp::time, i(3)}},
};
// Holds what finds no room above: the two modifiers of cutoff and resonance, and the envelope's
// velocity curve. This row makes the filter column one longer than the pitch panel.
constexpr PanelItemRecord filterKeys[] = {
    {.label = "Key\u2192Cutoff", .path = {cutoff, keyTrk}},
    {.label = "Velo\u2192Reson", .path = {reson, velo, sens}},
    {.label = "Env Velo Crv", .path = {filter, env, velo, curve}},
};
// The path ends in [filter], which under an LFO is the depth; the filter's own settings are below
// [filter, type] and [filter, env].
constexpr PanelItemRecord filterLfo[] = {
    {.label = "LFO 1", .path = {lfo, i(0), filter}},
    {.label = "LFO 2", .path = {lfo, i(1), filter}},
};

// ---- Amplitude ----

constexpr PanelItemRecord paletteAmpRow1[] = {
    {.label = "Level", .path = {tone, level}},
    {.kind = Kind::switsch, .label = "Bias Dir", .path = {bias, direction}},
    {.label = "Bias Pt", .path = {bias, pt}},
    {.label = "Bias Level", .path = {bias, level}},
};
// The curve stands where the other sections have their envelope depth, which the amp envelope
// lacks.
constexpr PanelItemRecord paletteAmpRow2[] = {
    {.label = "Velo Crv", .path = {amp, env, velo, curve}},
    {.label = "Key\u2192Env T", .path = {amp, env, sp::time, keyTrk}},
};
// Three levels: the release always ends at zero.
constexpr PanelItemRecord ampLevels[] = {
    {.label = "L1", .path = {amp, env, level, i(0)}},
    {.label = "L2", .path = {amp, env, level, i(1)}},
    {.label = "L3", .path = {amp, env, level, i(2)}},
    {.kind = Kind::spacer, .width = 2},
};
// Although there are only three amp levels, there are still four times, so the velocity amount for
// the last time, i(3), has its place here.
constexpr PanelItemRecord ampVelo[] = {
    {.label = "Velo\u2192Env", .path = {amp, env, velo, sens}},
    {.label = "Velo\u2192T1", .path = {amp, env, velo, sp::time, i(0)}},
    {.label = "Velo\u2192T4", .path = {amp, env, velo, sp::time, i(3)}},
};
constexpr PanelItemRecord ampLfo[] = {
    {.label = "LFO 1", .path = {lfo, i(0), amp}},
    {.label = "LFO 2", .path = {lfo, i(1), amp}},
};

// ---- LFO (under [lfo, i(k)]) ----

constexpr PanelItemRecord paletteLfoRow1[] = {
    {.kind = Kind::select, .label = "Wave", .path = {wave}},
    {.label = "Rate", .path = {rate}},
    {.kind = Kind::checkbox, .label = "Key Trig", .path = {key, trigger}},
    {.kind = Kind::switsch, .label = "Ext Sync", .path = {ext, sp::sync}},
};
// Here [delay] and [fade, time] belong to the LFO, because the block adds [lfo, i(k)]. External
// sync went to the row above, which leaves four items in both.
constexpr PanelItemRecord paletteLfoRow2[] = {
    {.label = "Delay", .path = {delay}},
    {.kind = Kind::select, .label = "Fade Mode", .path = {fade, mode}},
    {.label = "Fade Time", .path = {fade, sp::time}},
    {.kind = Kind::select, .label = "Level Offset", .path = {level, offset}},
};
// The depths, which the single-tone page shows in its sections instead.
constexpr PanelItemRecord paletteLfoRow3[] = {
    {.label = "Pitch", .path = {pitch}},
    {.label = "Filter", .path = {filter}},
    {.label = "Amp", .path = {amp}},
    {.label = "Pan", .path = {pan}},
};

// ---- Pan and outputs ----

constexpr PanelItemRecord palettePanRow1[] = {
    {.label = "Pan", .path = {pan}},
    {.label = "Key\u2192Pan", .path = {pan, keyTrk}},
    {.label = "Random Pan", .path = {sp::random, pan}},
};
// The LFO depths use full tone paths, as this panel is not under an LFO prefix, whereas the LFO
// block reaches the same values as plain [pan].
constexpr PanelItemRecord palettePanRow2[] = {
    {.label = "Alt Pan", .path = {alt, pan}},
    {.label = "LFO 1", .path = {lfo, i(0), pan}},
    {.label = "LFO 2", .path = {lfo, i(1), pan}},
};
constexpr PanelItemRecord paletteFxmRow[] = {
    {.kind = Kind::checkbox, .label = "FXM", .path = {fxm, on}},
    {.label = "Color", .path = {fxm, color}},
    {.label = "Depth", .path = {fxm, depth}},
};
constexpr PanelItemRecord paletteOutRow1[] = {
    {.kind = Kind::select, .label = "Output", .path = {out, assign}},
    {.label = "Level", .path = {out, level}},
};
constexpr PanelItemRecord paletteOutRow2[] = {
    {.label = "Chorus", .path = {chorus}},
    {.label = "Reverb", .path = {reverb}},
};
// The tone's own delay, with the mode stored as an index: 0 is "Normal". It has nothing to do with
// the LFO's [delay].
constexpr PanelItemRecord paletteDelayRow[] = {
    {.kind = Kind::select, .label = "Delay", .path = {delay, mode}},
    {.label = "Time", .path = {delay, sp::time}},
};

// Turns the zero-based index into the label shown: 0 gives "LFO 1" and 1 gives "LFO 2".
std::string lfoName(int index) { return "LFO " + std::to_string(index + 1); }

}  // namespace

// The pitch column without the wave panel and without a colour, so that it can be set into a
// larger page. Its six rows are what the palette below counts on.
PatchController jv1080PitchPalettePanel() {
  return column(std::nullopt,
                {items(palettePitchRow1), afterDisplay(jv1080PitchEnvItem(), palettePitchRow2), items(envTimes[0]), items(pitchLevels),
                 items(pitchVelo), items(pitchLfo)},
                jv1080PitchEnvItem());
}

PatchController jv1080PitchPaletteController() {
  // The heights 1 and 6 give the wave one row and the pitch panel its six, which keeps the rows
  // equally high. The children have no colour and stand under the palette's 1.
  return PatchController::patch(std::nullopt, 1, std::nullopt,
                                {Builder::child(jvWaveController(), "wave", std::nullopt, false),
                                 Builder::child(jv1080PitchPalettePanel(), "pitch", std::nullopt, false)},
                                {}, {Constraint::grid({{{{"wave", 1}}, 1}, {{{"pitch", 1}}, 6}})});
}

// Needs no outer page like the pitch palette, since there is nothing to show beside the envelope
// section. Its colour 2 is the one the tone page gives to the filter.
PatchController jv1080FilterPaletteController() {
  return column(2,
                {items(paletteFilterRow1), afterDisplay(jv1080FilterEnvItem(), paletteFilterRow2), items(envTimes[1]), items(filterLevels),
                 items(filterVelo), items(filterKeys), items(filterLfo)},
                jv1080FilterEnvItem());
}

// Uses envTimes[2] and the amp envelope's own display and effect; these must be changed together
// if the section is ever reused for another envelope. The level row ends in a spacer, so its three
// knobs still stand under T1 to T3.
PatchController jv1080AmpPaletteController() {
  return column(3,
                {items(paletteAmpRow1), afterDisplay(jv1080AmpEnvItem(), paletteAmpRow2), items(envTimes[2]), items(ampLevels), items(ampVelo),
                 items(ampLfo)},
                jv1080AmpEnvItem());
}

// Shows both LFOs at once instead of behind a switcher, so the index comes from the copy of the
// block and not from a choice on the page.
PatchController jv1080LFOPaletteController() {
  // One block serves both LFOs: its paths are relative to [lfo, i(k)], and lfoName supplies the
  // title for the index.
  const PatchController block = PatchController::index(
      {lfo}, {wave}, &lfoName, 1, std::nullopt,
      {Builder::grid(std::nullopt, std::nullopt, false, {items(paletteLfoRow1), items(paletteLfoRow2), items(paletteLfoRow3)})});
  // The two copies are named from "lfo" and their index, "lfo0" and "lfo1", and the layout must
  // use just these names. A different count needs a matching layout and as many LFO blocks in the
  // parameter list.
  return PatchController::patch(std::nullopt, std::nullopt, std::nullopt, {Builder::children(2, "lfo", std::nullopt, false, block)}, {},
                                {Constraint::simpleGrid({{{"lfo0", 1}}, {{"lfo1", 1}}})});
}

// Collects four small panels that have no envelope, so it passes no effects and isn't made with
// column().
PatchController jv1080PanPaletteController() {
  // The heights 2, 1, 2 and 1 are the numbers of rows in the pan, fxm, out and delay panels. If a
  // panel gains a row, its number in the grid must grow with it.
  return PatchController::patch(std::nullopt, 3, std::nullopt,
                                {Builder::panel("pan", {}, std::nullopt, false, {items(palettePanRow1), items(palettePanRow2)}),
                                 Builder::panel("fxm", {}, std::nullopt, false, {items(paletteFxmRow)}),
                                 Builder::panel("out", {}, std::nullopt, false, {items(paletteOutRow1), items(paletteOutRow2)}),
                                 Builder::panel("delay", {}, std::nullopt, false, {items(paletteDelayRow)})},
                                {}, {Constraint::grid({{{{"pan", 1}}, 2}, {{{"fxm", 1}}, 1}, {{{"out", 1}}, 2}, {{{"delay", 1}}, 1}})});
}

}  // namespace Velkor::JV1080
