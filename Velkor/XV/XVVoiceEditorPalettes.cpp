// The XV voice editor's palette pages: one area of a tone (pitch, filter, amp, LFOs, the
// rest), which the editor shows once per tone side by side. Paths are relative to the tone,
// except on the Extra page, which places the tone's block and its tone mix ranges itself.

#include <span>
#include <string>
#include <vector>

#include "Velkor/XV/XVPages.h"
#include "ZVAPI/Pages/PanelItemRecord.h"

namespace Velkor::XV {

using namespace zv;
using namespace zv::sp;

namespace {

using Item = PatchControllerPanelItem;
using Kind = PanelItemRecord::Kind;
using Effect = PatchControllerEffect;
using AttrChange = PatchControllerAttrChange;
using Builder = PatchControllerBuilder;
using Constraint = PatchControllerConstraint;
using Attribute = Constraint::Attribute;

std::vector<Item> items(std::span<const PanelItemRecord> records) { return PanelItemRecord::items(records); }

// Joins hand-made items, such as an envelope display or a spacer, to rows made from records.
// `head` is taken by value and grows in place, while the others are copied, since an initializer
// list gives read-only access. An envelope display joined to pitchRow2 thus makes a single row of
// three items.
std::vector<Item> combinedRow(std::vector<Item> head, std::initializer_list<std::vector<Item>> rest) {
  for (const auto& more : rest) head.insert(head.end(), more.begin(), more.end());
  return head;
}

// ---- Pitch ----

constexpr PanelItemRecord waveRow1[] = {
    {.kind = Kind::select, .label = "Wave Group", .id = {wave, group}},
    {.label = "Gain", .path = {wave, gain}},
};
// Like Wave Group above, these selects carry an id and no path, so the records alone bind them to
// no parameter. The page adds xvWaveEffects for the wave controls and must keep it.
constexpr PanelItemRecord waveRow2[] = {
    {.kind = Kind::select, .label = "Wave L", .id = {wave, number, i(0)}},
    {.kind = Kind::select, .label = "Wave R", .id = {wave, number, i(1)}},
};
// The depth is stored in the LFO's block and not among the pitch parameters: `lfo/0/pitch` is the
// same value the LFO page shows as Pitch for LFO 1. The two records are separate arrays because
// the panel stacks them as two rows.
constexpr PanelItemRecord pitchLFO1[] = {{.label = "LFO 1", .path = {lfo, i(0), pitch}}};
constexpr PanelItemRecord pitchLFO2[] = {{.label = "LFO 2", .path = {lfo, i(1), pitch}}};
constexpr PanelItemRecord pitchRow1[] = {
    {.label = "Coarse", .path = {coarse}},
    {.label = "Fine", .path = {fine}},
    {.label = "Random", .path = {sp::random, pitch}},
    {.label = "Key\u2192Pitch", .path = {pitch, keyTrk}},
};
constexpr PanelItemRecord pitchRow2[] = {
    {.label = "Env Depth", .path = {pitch, env, depth}},
    {.label = "\u2190 Velo", .path = {pitch, env, velo}},
};
// Labels count the times from one and paths from zero, so T1 is index 0 and T4 is index 3, the
// only two times with a velocity amount in the tone's records. L0 is the level ahead of the first
// time, hence its index of -1.
constexpr PanelItemRecord pitchRow5[] = {
    {.label = "L0", .path = {pitch, env, level, i(-1)}},
    {.label = "Velo\u2192T1", .path = {pitch, env, velo, sp::time, i(0)}},
    {.label = "Velo\u2192T4", .path = {pitch, env, velo, sp::time, i(3)}},
    {.label = "Key\u2192Env T", .path = {pitch, env, sp::time, keyTrk}},
};

// ---- Filter ----

constexpr PanelItemRecord filterRow1[] = {
    {.kind = Kind::select, .label = "Type", .path = {filter, type}},
    {.label = "Reson", .path = {reson}},
    {.label = "\u2190 Velo", .path = {reson, velo}},
};
// `cutoff` and `reson` stand at the tone's root and not under `filter`, as in the tone's records.
// On this page only the type and the envelope have paths that begin with `filter`.
constexpr PanelItemRecord filterRow2[] = {
    {.label = "Cutoff", .path = {cutoff}},
    {.label = "\u2190 Key", .path = {cutoff, keyTrk}},
    {.label = "\u2190 Velo", .path = {cutoff, velo}},
    {.label = "Velo Crv", .path = {cutoff, velo, curve}},
};
constexpr PanelItemRecord filterRow3[] = {
    {.label = "LFO 1", .path = {lfo, i(0), filter}},
    {.label = "LFO 2", .path = {lfo, i(1), filter}},
    {.label = "Env Velo Crv", .path = {filter, env, velo, curve}},
};
constexpr PanelItemRecord filterRow4[] = {
    {.label = "Env Depth", .path = {filter, env, depth}},
    {.label = "\u2190 Velo", .path = {filter, env, velo}},
};
// The same four controls as the pitch page's last row, but L0 runs upward from 0 here, whereas the
// pitch envelope's L0 goes from -63 to +63.
constexpr PanelItemRecord filterRow7[] = {
    {.label = "L0", .path = {filter, env, level, i(-1)}},
    {.label = "Velo\u2192T1", .path = {filter, env, velo, sp::time, i(0)}},
    {.label = "Velo\u2192T4", .path = {filter, env, velo, sp::time, i(3)}},
    {.label = "Key\u2192Env T", .path = {filter, env, sp::time, keyTrk}},
};

// ---- Amp ----

constexpr PanelItemRecord ampRow1[] = {
    {.label = "Level", .path = {level}},
    {.kind = Kind::switsch, .label = "Bias Dir", .path = {sp::bias, direction}},
    {.label = "Bias Pt", .path = {sp::bias, pt}},
    {.label = "Bias Level", .path = {sp::bias, level}},
};
// `amp/env/velo` is a value in its own right and also the parent of `curve` and of the velocity
// amounts for the times, so a path may stop there or go on.
constexpr PanelItemRecord ampRow2[] = {
    {.label = "Velo", .path = {amp, env, velo}},
    {.label = "Velo Curve", .path = {amp, env, velo, curve}},
};
// Three knobs where pitch and filter have four, because the amp envelope has no level at index -1
// to show.
constexpr PanelItemRecord ampRow5[] = {
    {.label = "Velo\u2192T1", .path = {amp, env, velo, sp::time, i(0)}},
    {.label = "Velo\u2192T4", .path = {amp, env, velo, sp::time, i(3)}},
    {.label = "Key\u2192Env T", .path = {amp, env, sp::time, keyTrk}},
};
constexpr PanelItemRecord ampLFO1[] = {{.label = "LFO 1", .path = {lfo, i(0), amp}}};
constexpr PanelItemRecord ampLFO2[] = {{.label = "LFO 2", .path = {lfo, i(1), amp}}};
// The order of the parts matters: random pan is `pan/random`, while random pitch is
// `random/pitch`. The tone's records spell them the same way, and turned round neither would name
// a parameter.
constexpr PanelItemRecord panRow1[] = {
    {.label = "Pan", .path = {pan}},
    {.label = "Key\u2192Pan", .path = {pan, keyTrk}},
    {.label = "Random Pan", .path = {pan, sp::random}},
};
constexpr PanelItemRecord panRow2[] = {
    {.label = "Alt Pan", .path = {pan, alt}},
    {.label = "LFO 1", .path = {lfo, i(0), pan}},
    {.label = "LFO 2", .path = {lfo, i(1), pan}},
};

// ---- LFO ----

constexpr PanelItemRecord lfoRow1[] = {
    {.kind = Kind::select, .label = "LFO", .path = {wave}},
    {.label = "Rate", .path = {rate}},
    {.kind = Kind::switsch, .label = "Offset", .path = {offset}},
    {.label = "Rate Detune", .path = {rate, detune}},
};
// Paths are relative to one LFO, so `delay` means `lfo/n/delay`. The tone's own delay, at
// `delay/mode` and `delay/time`, is on the Extra page.
constexpr PanelItemRecord lfoRow2[] = {
    {.label = "Delay Time", .path = {delay}},
    {.label = "Delay Keyfollow", .path = {delay, keyTrk}},
    {.kind = Kind::switsch, .label = "Fade Mode", .path = {fade, mode}},
    {.label = "Fade Time", .path = {fade, sp::time}},
    {.kind = Kind::checkbox, .label = "Key Trigger", .path = {key, trigger}},
};
// The depths that the pitch, filter and amp pages list by target, seen here from the LFO's side.
// Amp for LFO 2 is `lfo/1/amp` on both pages, so a change on one is a change to the other.
constexpr PanelItemRecord lfoRow3[] = {
    {.label = "Pitch", .path = {pitch}},
    {.label = "Filter", .path = {filter}},
    {.label = "Amp", .path = {amp}},
    {.label = "Pan", .path = {pan}},
};

// ---- Extra ----

constexpr PanelItemRecord fxmRow[] = {
    {.kind = Kind::checkbox, .label = "FXM", .path = {fxm, on}},
    {.label = "Color", .path = {fxm, color}},
    {.label = "Depth", .path = {fxm, depth}},
};
// Dry is bound by its path, but Chorus and Reverb have only ids, and the page adds xvSendEffects
// for the sends. The tone holds two parameters for each of them, such as `chorus` and `chorus/fx`.
constexpr PanelItemRecord sendRow1[] = {
    {.label = "Dry", .path = {dry}},
    {.label = "Chorus", .id = {chorus}},
    {.label = "Reverb", .id = {reverb}},
};
constexpr PanelItemRecord sendRow2[] = {{.kind = Kind::select, .label = "Out Assign", .path = {out, assign}}};
constexpr PanelItemRecord delayRow[] = {
    {.kind = Kind::switsch, .label = "Delay", .path = {delay, mode}},
    {.label = "Time", .path = {delay, sp::time}},
};
// Paths are relative to `mix/tone/n`. The items run in the order of the range itself: the fade
// below the low limit, the two limits, then the fade above the high one.
constexpr PanelItemRecord keyRange[] = {
    {.label = "Fade\u2192", .path = {key, fade, lo}},
    {.label = "Key Lo", .path = {key, lo}},
    {.label = "Key Hi", .path = {key, hi}},
    {.label = "\u2190Fade", .path = {key, fade, hi}},
};
constexpr PanelItemRecord veloRange[] = {
    {.label = "Fade\u2192", .path = {velo, fade, lo}},
    {.label = "Velo Lo", .path = {velo, lo}},
    {.label = "Velo Hi", .path = {velo, hi}},
    {.label = "\u2190Fade", .path = {velo, fade, hi}},
};

// The prefix is empty so that the paths stay relative to the page that holds the panel. Leaving
// out the colour gives the panel none of its own; the amp page passes one for each panel because
// it uses two.
Builder plain(const char* id, std::vector<std::vector<Item>> rows, std::optional<int> color = std::nullopt) {
  return Builder::panel(id, {}, color, false, rows);
}

}  // namespace

PatchController xvPitchPaletteController(const OptionMap& waveGroupOptions) {
  // The display comes as a pair: `first` is the item to place in a row and `second` the effect
  // that goes with it, so using one calls for the other. The local name hides `sp::env` inside
  // this function, which does no harm while the envelope paths are kept in the records above.
  const XVEnvDisplay& env = xvPitchEnvDisplay();
  PatchControllerBuilders builders{
      plain("wave", {items(waveRow1), items(waveRow2)}),
      plain("lfo", {items(pitchLFO1), items(pitchLFO2)}),
      plain("pitch", {items(pitchRow1), combinedRow({env.first}, {items(pitchRow2)}), xvEnvTimeKnobs(pitch), xvEnvLevelKnobs(pitch),
                      items(pitchRow5)}),
  };
  // The wave effects come back as a list that this page owns, so the envelope's effect can be
  // added to it.
  PatchControllerEffects effects = xvWaveEffects(waveGroupOptions);
  effects.push_back(env.second);
  // Heights follow the number of item rows: two in the wave and LFO panels, five in the pitch
  // panel.
  return PatchController::patch(std::nullopt, 1, std::nullopt, std::move(builders), std::move(effects),
                                {Constraint::grid({{{{"wave", 3}, {"lfo", 1}}, 2}, {{{"pitch", 1}}, 5}})});
}

PatchController xvFilterPaletteController() {
  const XVEnvDisplay& env = xvFilterEnvDisplay();
  PatchControllerBuilders builders{
      plain("filter", {items(filterRow1), items(filterRow2), items(filterRow3), combinedRow({env.first}, {items(filterRow4)}),
                       xvEnvTimeKnobs(filter), xvEnvLevelKnobs(filter), items(filterRow7)}),
  };
  // The filter type, whose first option is Off, governs the dimming of the panel it stands in, so
  // the select is part of what it dims. The grid has one row, so its height of 2 is compared with
  // nothing.
  return PatchController::patch(std::nullopt, 1, std::nullopt, std::move(builders),
                                {env.second, Effect::dimsOn(SynthPath{filter, type}, std::optional<std::string>("filter"))},
                                {Constraint::grid({{{{"filter", 1}}, 2}})});
}

// The grid places three of the four panels. The fourth, `con`, is held by four edge constraints:
// its left and top follow the amp panel, its right and bottom the LFO panel. It thus spans the LFO
// panel's width from the top of one to the bottom of the other, across the gap between them.
// Renaming `amp` or `lfo` means changing these constraints as well.
PatchController xvAmpPaletteController() {
  const XVEnvDisplay& env = xvAmpEnvDisplay();
  // `con` has no items and is there for its colour, the same 1 as the amp and LFO panels. The
  // level row asks for three knobs, levels 0 to 2, where pitch and filter take the default count;
  // the spacer takes up some of the width a fourth knob would fill.
  PatchControllerBuilders builders{
      plain("con", {{}}, 1),
      plain("amp", {items(ampRow1), combinedRow({env.first}, {items(ampRow2)}), xvEnvTimeKnobs(amp),
                    combinedRow({Item::spacer(2)}, {xvEnvLevelKnobs(amp, 3)}), items(ampRow5)},
            1),
      plain("lfo", {items(ampLFO1), items(ampLFO2)}, 1),
      plain("pan", {items(panRow1), items(panRow2)}, 2),
  };
  // "con" is a backdrop behind the amp and LFO panels, setting them apart from the pan panel.
  return PatchController::patch(std::nullopt, std::nullopt, std::nullopt, std::move(builders), {env.second},
                                {
                                    Constraint::grid({{{{"amp", 1}}, 5}, {{{"lfo", 1}, {"pan", 3}}, 2}}),
                                    Constraint::eq({"con", "amp"}, Attribute::leading),
                                    Constraint::eq({"con", "amp"}, Attribute::top),
                                    Constraint::eq({"con", "lfo"}, Attribute::trailing),
                                    Constraint::eq({"con", "lfo"}, Attribute::bottom),
                                });
}

PatchController xvLFOPaletteController() {
  // One block serves both LFOs. The index completes the prefix to `lfo/n`, and lfoLabel names the
  // select at `wave`, so it reads LFO 1 or LFO 2 in place of the record's plain LFO.
  const PatchController block =
      PatchController::index(SynthPath{lfo}, SynthPath{wave}, &lfoLabel, std::nullopt, std::nullopt,
                             {Builder::grid(std::nullopt, std::nullopt, false, {items(lfoRow1), items(lfoRow2), items(lfoRow3)})});
  // The base id `lfo` and a count of two give the children the ids `lfo0` and `lfo1`, which the
  // grid stacks.
  return PatchController::patch(std::nullopt, 1, 1, {Builder::children(2, "lfo", std::nullopt, false, block)}, {},
                                {Constraint::simpleGrid({{{"lfo0", 1}}, {{"lfo1", 1}}})});
}

PatchController xvExtraPaletteController() {
  // Its paths complete to `tone/n` once an index is set. The heights 1, 2 and 1 equal the item
  // rows in the three panels.
  const PatchController toneBlock = PatchController::patch(
      PatchControllerPrefix::index({tone}), 1, std::nullopt,
      {plain("fxm", {items(fxmRow)}), plain("send", {items(sendRow1), items(sendRow2)}), plain("delay", {items(delayRow)})},
      xvSendEffects(), {Constraint::grid({{{{"fxm", 1}}, 1}, {{{"send", 1}}, 2}, {{{"delay", 1}}, 1}})});
  // The key and velocity ranges belong to the tone mix table and not to the tone, so they need a
  // block with a prefix of its own, `mix/tone/n`.
  const PatchController rangeBlock =
      PatchController::patch(PatchControllerPrefix::index({mix, tone}), 2, std::nullopt,
                             {plain("key", {items(keyRange)}), plain("velo", {items(veloRange)})}, {},
                             {Constraint::simpleGrid({{{"key", 4}}, {{"velo", 4}}})});
  // The page has no prefix itself, so the cell's index has to be handed to both blocks. In the
  // third cell n is 2, and the blocks show `tone/2` and `mix/tone/2`. If either were left out, its
  // block would no longer follow the cell's tone.
  return PatchController::patch(
      std::nullopt, std::nullopt, 1, {Builder::child(toneBlock, "tone"), Builder::child(rangeBlock, "range")},
      {Effect::indexChange(Effect::IndexFn([](int n) -> PatchControllerAttrChanges {
        // The strings must match the ids given to the two children above. The lambda states its
        // return type because a braced list gives the compiler none to deduce.
        return {AttrChange::setIndex("tone", n), AttrChange::setIndex("range", n)};
      }))},
      {Constraint::grid({{{{"tone", 1}}, 3}, {{{"range", 1}}, 2}})});
}

}  // namespace Velkor::XV
