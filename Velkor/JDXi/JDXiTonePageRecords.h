#pragma once

// Controls the digital synth tone's pages show alike: the partial page and the palette elements
// hold the same oscillator rows and the same LFO controls, in rows of their own making. For the
// page files only.

#include <initializer_list>
#include <span>
#include <vector>

#include "ZVAPI/Pages/PanelItemRecord.h"
#include "ZVAPI/Pages/PatchController.h"

namespace Velkor::JDXi::tonePageRecords {

using namespace zv::sp;
using zv::PanelItemRecord;
using RecordKind = zv::PanelItemRecord::Kind;

inline constexpr PanelItemRecord oscShapeKnobs[] = {
    {.label = "PW Mod", .path = {pw, mod, depth}},
    {.label = "Pulsewidth", .path = {pw}},
    {.label = "PW Shift", .path = {pw, shift}},
    {.label = "SSaw Detune", .path = {saw, detune}},
};
inline constexpr PanelItemRecord oscPitchKnobs[] = {
    {.label = "Pitch", .path = {coarse}},
    {.label = "Detune", .path = {fine}},
    {.label = "Attack", .path = {pitch, env, attack}},
    {.label = "Decay", .path = {pitch, env, decay}},
    {.label = "Env Amt", .path = {pitch, env, depth}},
};

// The LFOs' controls, under `lfo` or `mod/lfo`.
inline constexpr PanelItemRecord lfoRateControls[] = {
    {.kind = RecordKind::select, .label = "LFO", .path = {shape}},
    {.label = "Rate", .path = {rate}},
    {.kind = RecordKind::checkbox, .label = "Tempo Sync", .path = {tempo, zv::sp::sync}},
    {.label = "Sync Note", .path = {zv::sp::sync, note}},
};
inline constexpr PanelItemRecord modLfoRateControls[] = {
    {.kind = RecordKind::select, .label = "Mod LFO", .path = {shape}},
    {.label = "Rate", .path = {rate}},
    {.kind = RecordKind::checkbox, .label = "Tempo Sync", .path = {tempo, zv::sp::sync}},
    {.label = "Sync Note", .path = {zv::sp::sync, note}},
};
inline constexpr PanelItemRecord lfoDepthKnobs[] = {
    {.label = "Pitch", .path = {pitch, depth}},
    {.label = "Filter", .path = {filter, depth}},
    {.label = "Amp", .path = {amp, depth}},
    {.label = "Pan", .path = {pan, depth}},
};
inline constexpr PanelItemRecord lfoFadeKnob[] = {{.label = "Fade Time", .path = {fade}}};
inline constexpr PanelItemRecord lfoKeySyncBox[] = {{.kind = RecordKind::checkbox, .label = "Key Sync", .path = {key, zv::sp::sync}}};
inline constexpr PanelItemRecord modLfoRateModKnob[] = {{.label = "Rate Mod", .path = {rate, ctrl}}};

/// One row of the records of each part, in order.
inline std::vector<zv::PatchControllerPanelItem> recordItems(std::initializer_list<std::span<const PanelItemRecord>> parts) {
  std::vector<zv::PatchControllerPanelItem> out;
  for (const auto& part : parts) {
    const auto items = PanelItemRecord::items(part);
    out.insert(out.end(), items.begin(), items.end());
  }
  return out;
}

}  // namespace Velkor::JDXi::tonePageRecords
