// The sound-making panels of the Virus voice pages: oscillators, mixer, noise, sub oscillator,
// ring modulator, FM, bend, the two filters and what they share, pan and volume, the assignable
// knobs and the categories. Every control edits the single's parameter at its path.

#include <span>
#include <string>
#include <vector>

#include "Access/VirusA/VirusA.h"
#include "ZVAPI/Pages/PanelItemRecord.h"
#include "ZVAPI/Pages/PatchController.h"

namespace Access::VirusA {

using namespace zv;
using namespace zv::sp;

namespace {

using VpnKind = PanelItemRecord::Kind;
using VpnRows = std::vector<std::vector<PatchControllerPanelItem>>;

// Colour levels of the module's colour guide: sources, filters, and what shapes the output.
constexpr int vpnSourceColor = 1;
constexpr int vpnFilterColor = 2;
constexpr int vpnOutColor = 3;

// Makes one panel row from each table in rows, in the order given, so controls that should stand
// side by side must share a table. The id is what the page layouts and hide effects refer to, so
// renaming a panel means changing those too.
PatchControllerBuilder vpnPanel(std::string id, int color, std::initializer_list<std::span<const PanelItemRecord>> rows) {
  VpnRows items;
  for (const auto& row : rows) items.push_back(PanelItemRecord::items(row));
  return PatchControllerBuilder::panel(std::move(id), {}, color, false, items);
}

// clang-format off
constexpr PanelItemRecord vpnOsc0[] = {
    {.label = "Osc 1 Shape", .path = {osc, i(0), shape}},
    {.label = "\u2190 Velo", .path = {osc, i(0), shape, velo}},
    {.kind = VpnKind::select, .label = "Wave Select", .path = {osc, i(0), wave}},
    {.label = "PW", .path = {osc, i(0), pw}},
    {.label = "Semitone", .path = {osc, i(0), semitone}},
    {.label = "Key Follow", .path = {osc, i(0), keyTrk}},
    {.label = "LFO 1\u2192Ptch", .path = {lfo, i(0), osc}},
};
// Not a plain copy of vpnOsc0 with the index raised: the LFO 1 pitch amount for oscillator 1 is
// the bare {lfo, 0, osc}, and the one here adds a trailing index 1. They are separate parameters,
// at bytes 74 and 75 of the Virus A single.
constexpr PanelItemRecord vpnOsc1[] = {
    {.label = "Osc 2 Shape", .path = {osc, i(1), shape}},
    {.label = "\u2190 Velo", .path = {osc, i(1), shape, velo}},
    {.kind = VpnKind::select, .label = "Wave Select", .path = {osc, i(1), wave}},
    {.label = "PW", .path = {osc, i(1), pw}},
    {.label = "Semitone", .path = {osc, i(1), semitone}},
    {.label = "Key Follow", .path = {osc, i(1), keyTrk}},
    {.label = "LFO 1\u2192Ptch", .path = {lfo, i(0), osc, i(1)}},
    {.label = "Detune", .path = {osc, i(1), detune}},
    // The single keeps the sync switch among oscillator 1's parameters; it is shown here, beside
    // the oscillator it locks.
    {.kind = VpnKind::checkbox, .label = "Sync", .path = {osc, i(0), sp::sync}},
};
// All eight controls form one row. The two PW amounts carry no oscillator index, so there is one
// parameter for each of them (bytes 177 and 76) rather than one per oscillator.
constexpr PanelItemRecord vpnOscMix[] = {
    {.label = "Osc Bal", .path = {osc, balance}},
    {.label = "Osc Vol", .path = {osc, level}},
    {.label = "F.Env\u2192Ptch", .path = {filter, env, pitch}},
    {.label = "Velo\u2192PW", .path = {velo, pw}},
    {.label = "LFO 1\u2192PW", .path = {lfo, i(0), pw}},
    {.label = "LFO 2\u2192Osc Sh", .path = {lfo, i(1), osc, shape}},
    {.label = "Phase Init", .path = {osc, innit, phase}},
    {.label = "Porta", .path = {porta}},
};
constexpr PanelItemRecord vpnNoise[] = {
    {.label = "Noise Color", .path = {noise, color}},
    {.label = "Volume", .path = {noise, level}},
};
constexpr PanelItemRecord vpnSub[] = {
    {.kind = VpnKind::switsch, .label = "Sub Shape", .path = {sub, shape}},
    {.label = "Volume", .path = {sub, level}},
};
constexpr PanelItemRecord vpnRing[] = {{.label = "Ring Mod", .path = {ringMod, level}}};
// First part of the FM row when the mode is selectable; vpnFmMods follows it in the same row.
constexpr PanelItemRecord vpnFmMode[] = {
    {.kind = VpnKind::select, .label = "FM Mode", .path = {fm, mode}},
    {.label = "Amount", .path = {fm, amt}},
};
// Edits the same {fm, amt} as the table above. The label names FM itself, as no FM Mode control
// stands before it in this variant.
constexpr PanelItemRecord vpnFmAmount[] = {{.label = "FM Amount", .path = {fm, amt}}};
constexpr PanelItemRecord vpnFmMods[] = {
    {.label = "\u2190 Velo", .path = {velo, fm}},
    {.label = "\u2190 F.Env", .path = {filter, env, fm}},
    {.label = "\u2190 LFO 2", .path = {lfo, i(1), fm}},
};
// Down stands before up on the panel although its byte (155) comes after up's (154). The order of
// a table here is display order and has no effect on where a value is stored.
constexpr PanelItemRecord vpnBend[] = {
    {.label = "Bend Dn", .path = {bend, down}},
    {.label = "Bend Up", .path = {bend, up}},
    {.kind = VpnKind::switsch, .label = "Bend Scale", .path = {bend, scale}},
};
// The paths mix two schemes: mode, cutoff, polarity and the velocity amounts carry the filter's
// index, while resonance, envelope amount and key tracking are filed under {filter} without one.
constexpr PanelItemRecord vpnFilter0[] = {
    {.kind = VpnKind::switsch, .label = "Filter 1 Mode", .path = {filter, i(0), mode}},
    {.label = "Cutoff", .path = {filter, i(0), cutoff}},
    {.label = "\u2190 LFO 2", .path = {lfo, i(1), cutoff}},
    {.label = "Reson", .path = {filter, reson}},
    {.label = "\u2190 Velo", .path = {velo, filter, i(0), reson}},
    {.label = "Env Amt", .path = {filter, env, amt}},
    {.label = "\u2190 Velo", .path = {velo, filter, i(0), env}},
    {.kind = VpnKind::switsch, .label = "Env Polar", .path = {filter, i(0), env, polarity}},
    {.label = "Key Trk", .path = {filter, keyTrk}},
};
// Where filter 1's path has no index, filter 2's is marked by extra. Resonance and key tracking
// append it, but the envelope amount puts it in place of amt: {filter, env, amt} becomes {filter,
// env, extra}. LFO 2's cutoff amount instead adds a trailing index 1.
constexpr PanelItemRecord vpnFilter1[] = {
    {.kind = VpnKind::switsch, .label = "Filter 2 Mode", .path = {filter, i(1), mode}},
    {.label = "Cutoff", .path = {filter, i(1), cutoff}},
    {.label = "\u2190 LFO 2", .path = {lfo, i(1), cutoff, i(1)}},
    {.label = "Reson", .path = {filter, reson, extra}},
    {.label = "\u2190 Velo", .path = {velo, filter, i(1), reson}},
    {.label = "Env Amt", .path = {filter, env, extra}},
    {.label = "\u2190 Velo", .path = {velo, filter, i(1), env}},
    {.kind = VpnKind::switsch, .label = "Env Polar", .path = {filter, i(1), env, polarity}},
    {.label = "Key Trk", .path = {filter, keyTrk, extra}},
};
// First of the two rows of the shared filter panel. The Cutoff Link path is also the one the main
// page's effects watch, so the two must stay the same.
constexpr PanelItemRecord vpnFilterCom1[] = {
    {.kind = VpnKind::checkbox, .label = "Cutoff Link", .path = {filter, cutoff, sp::link}},
    {.kind = VpnKind::switsch, .label = "Filter Sel", .path = {filter, sp::select}},
    {.kind = VpnKind::switsch, .label = "Routing", .path = {filter, routing}},
    {.kind = VpnKind::select, .label = "Saturation", .path = {saturation, type}},
};
constexpr PanelItemRecord vpnFilterCom2[] = {
    {.label = "KeyFol Base", .path = {filter, keyTrk, start}},
    {.label = "Balance", .path = {filter, balance}},
    {.label = "LFO 1\u2192Res", .path = {lfo, i(0), filter, reson}},
    {.label = "LFO 1\u2192F.Gain", .path = {lfo, i(0), filter, env}},
};
constexpr PanelItemRecord vpnPan1[] = {
    {.label = "Pan", .path = {pan}},
    {.label = "\u2190 Velo", .path = {velo, pan}},
    {.label = "\u2190 LFO 2", .path = {lfo, i(1), pan}},
};
constexpr PanelItemRecord vpnPan2[] = {
    {.label = "Volume", .path = {volume}},
    {.label = "\u2190 Velo", .path = {velo, volume}},
    {.label = "Punch", .path = {osc, pushIt}},
};
// Kept out of vpnPan2 so that the second pan row can be built with or without it.
constexpr PanelItemRecord vpnSurround[] = {{.label = "Surr Bal", .path = {surround, balance}}};
// The knob and category selects have a table each, though each holds one record, because a table
// becomes a row: the pairs are stacked, not set side by side.
constexpr PanelItemRecord vpnKnob0[] = {{.kind = VpnKind::select, .label = "Knob 1", .path = {knob, i(0), dest}}};
constexpr PanelItemRecord vpnKnob1[] = {{.kind = VpnKind::select, .label = "Knob 2", .path = {knob, i(1), dest}}};
constexpr PanelItemRecord vpnCat0[] = {{.kind = VpnKind::select, .label = "Cat 1", .path = {category, i(0)}}};
constexpr PanelItemRecord vpnCat1[] = {{.kind = VpnKind::select, .label = "Cat 2", .path = {category, i(1)}}};
// clang-format on

}  // namespace

// n should be 0 or 1: anything but 0 takes the second table, while the id is built from n itself.
// The span is spelled out because the tables differ in length (7 and 9 records), and the two
// branches need a common type.
PatchControllerBuilder virusOscPanel(int n) {
  return vpnPanel("osc" + std::to_string(n), vpnSourceColor, {n == 0 ? std::span<const PanelItemRecord>(vpnOsc0) : vpnOsc1});
}

// Panels that take no argument are built once, on first use, and handed out by reference. Those
// that depend on an argument, such as virusOscPanel, are returned by value.
const PatchControllerBuilder& virusOscMixPanel() {
  static const auto panel = vpnPanel("oscMix", vpnSourceColor, {vpnOscMix});
  return panel;
}

const PatchControllerBuilder& virusNoisePanel() {
  static const auto panel = vpnPanel("noise", vpnSourceColor, {vpnNoise});
  return panel;
}

const PatchControllerBuilder& virusSubPanel() {
  static const auto panel = vpnPanel("sub", vpnSourceColor, {vpnSub});
  return panel;
}

const PatchControllerBuilder& virusRingPanel() {
  static const auto panel = vpnPanel("ring", vpnSourceColor, {vpnRing});
  return panel;
}

// Joins two tables into a single row, which vpnPanel can't do since it would give each its own
// row. With mode the row has 2 + 3 controls, without it 1 + 3. The modulation amounts come last,
// so their arrow labels read on from the Amount control.
PatchControllerBuilder virusFMPanel(bool mode) {
  auto row = PanelItemRecord::items(mode ? std::span<const PanelItemRecord>(vpnFmMode) : vpnFmAmount);
  const auto mods = PanelItemRecord::items(vpnFmMods);
  row.insert(row.end(), mods.begin(), mods.end());
  return PatchControllerBuilder::panel("fm", {}, vpnSourceColor, false, {row});
}

const PatchControllerBuilder& virusBendPanel() {
  static const auto panel = vpnPanel("bend", vpnOutColor, {vpnBend});
  return panel;
}

// The same rule as for the oscillators holds: 0 picks the first table, anything else the second,
// and the id "filter0" or "filter1" must match the one used in layouts and in the vocoder effect.
PatchControllerBuilder virusFilterPanel(int n) {
  return vpnPanel("filter" + std::to_string(n), vpnFilterColor, {n == 0 ? std::span<const PanelItemRecord>(vpnFilter0) : vpnFilter1});
}

const PatchControllerBuilder& virusFilterCommonPanel() {
  static const auto panel = vpnPanel("filterCom", vpnFilterColor, {vpnFilterCom1, vpnFilterCom2});
  return panel;
}

PatchControllerBuilder virusPanPanel(bool surround) {
  auto second = PanelItemRecord::items(vpnPan2);
  // Surround balance becomes the fourth control of the second row. front() is valid because
  // vpnSurround holds exactly one record, and the item is copied before the temporary list goes
  // away at the end of the statement.
  if (surround) second.push_back(PanelItemRecord::items(vpnSurround).front());
  return PatchControllerBuilder::panel("pan", {}, vpnOutColor, false, {PanelItemRecord::items(vpnPan1), second});
}

// The two selects edit {knob, 0, dest} and {knob, 1, dest}, whose choices come from the
// destination list given to virusKnobParms.
const PatchControllerBuilder& virusKnobsPanel() {
  static const auto panel = vpnPanel("knobs", vpnOutColor, {vpnKnob0, vpnKnob1});
  return panel;
}

const PatchControllerBuilder& virusCategoriesPanel() {
  static const auto panel = vpnPanel("cats", vpnOutColor, {vpnCat0, vpnCat1});
  return panel;
}

}  // namespace Access::VirusA
