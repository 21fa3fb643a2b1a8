#pragma once

// The LA tone's editor pages: the tone page with the structures and partial switches above one
// partial or one section of all four, and the pitch, filter and amplifier panels of a partial,
// which follow the partial's kind (synthesizer or PCM) as its pair's structure sets it. Every
// path is relative to the tone. Each page is built once, on first use.

#include <functional>
#include <optional>
#include <utility>

#include "ZVAPI/Pages/PatchController.h"

namespace Velkor::LA {

// ---- The tone page ----

/// A switcher "1"-"4", "Pitch", "Filter", "Amp" beside the structures and partial switches;
/// below it partial n's page, or the four partials' pitch, filter or amplifier side by side.
const zv::PatchController& laToneController();
/// One partial under [tone, n]: its three panels and a "Partial" button with the partial's copy
/// menu ("D110Partial"); the page fades while the partial is switched off.
const zv::PatchController& laPartialController();

// ---- The panels of a partial ----

/// Wave, PCM sample, pitch, pulse width, pitch envelope and LFO. Serves the partial page and the
/// "Pitch" palettes alike.
const zv::PatchController& laPitchController();
const zv::PatchController& laFilterController();
/// The filter as one of four palettes.
const zv::PatchController& laFilterPaletteController();
/// The amplifier, under [amp].
const zv::PatchController& laAmpController();
const zv::PatchController& laAmpPaletteController();

/// An envelope display and its copy menu ("D110Envelope").
using LAEnvDisplay = std::pair<zv::PatchControllerPanelItem, zv::PatchControllerEffect>;
/// Four times, a start level and four levels, drawn around the centre line; holds after "Sus L".
const LAEnvDisplay& laPitchEnvDisplay();
/// Five times and the levels under [filter, env]; holds after the sustain level (index 3).
const LAEnvDisplay& laFilterEnvDisplay();
/// The same under [env], for the panel under [amp].
const LAEnvDisplay& laAmpEnvDisplay();

// ---- How a panel follows its partial's kind ----

/// Whether the page's partial is a synthesizer partial: read from the latest change
/// (`fromUpdate`) or from the current values; nothing without a partial index in second place of
/// the page's prefix, or without the pair's structure.
std::optional<bool> laPartialIsSynth(const zv::PatchControllerState& state, bool fromUpdate);
/// `attrs` of whether the partial is a synthesizer partial, when the latest change carries its
/// pair's structure; nothing otherwise.
zv::PatchControllerAttrChanges laOnStructureChange(const zv::PatchControllerState& state,
                                                   const std::function<zv::PatchControllerAttrChanges(bool)>& attrs);
/// Pulse width and its velocity shown, the sample hidden, "Wave" with the four waveforms for a
/// synthesizer partial; the reverse, and "Bank" with the two banks, for a PCM partial.
zv::PatchControllerAttrChanges laWaveKindChanges(bool isSynth);
/// The sample select's names: bank 1 while [wave] is below 2, bank 2 from 2 on.
zv::PatchControllerAttrChanges laPcmListChanges(int wave);
/// What the "Wave" control shows: the stored [wave] for a synthesizer partial, its bank bit
/// alone (0 or 2) for a PCM partial.
zv::PatchControllerAttrChanges laWaveControlValue(const zv::PatchControllerState& state);
/// The filter fades to 0.2 on a PCM partial, which does not pass through it.
zv::PatchControllerAttrChanges laFilterDimChanges(bool isSynth);

}  // namespace Velkor::LA
