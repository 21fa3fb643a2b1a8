#pragma once

// The Prophecy voice page and the panels it is made of: performance sets and their knobs, the LFOs,
// the six envelopes with their drawing, the seven oscillator models and the oscillator page
// with its mixers. Each is built once, on first use, and shared; any thread may read it.

#include <initializer_list>
#include <span>
#include <string>

#include "ZVAPI/Pages/PatchController.h"

namespace Drell::Prophecy::Voice {

/// A panel of record rows, every row of height 1.
zv::PatchControllerBuilder recordPanel(std::string id, zv::SynthPath prefix, int color,
                                       std::initializer_list<std::span<const zv::PanelItemRecord>> rows);

// ---- Performance, LFO and envelopes ----

/// The label of the control at [item]: `prefix` and index + 1 ("Knob 1" for index 0).
zv::PatchControllerAttrChange numberedLabel(int index, zv::SynthPathItem item, const std::string& prefix);
/// One knob of a performance set, under knob/k; dimmed while it controls nothing.
const zv::PatchController& perfKnobController();
/// One performance set under perf/j: its switch and five knobs, dimmed while it is off.
const zv::PatchController& perfController();
/// The four LFOs behind a switcher, under lfo/n.
const zv::PatchController& lfoController();
/// The drawing of the envelope on show, titled by its name.
const zv::PatchControllerPanelItem& envDisplay();
/// EG1-EG4 (env/0-3), the amp EG (amp/env) and the pitch EG (pitch/env) behind a switcher,
/// with copy, paste and initialise on the drawing.
const zv::PatchController& envController();

// ---- Oscillators ----

const zv::PatchController& standardOscController();
const zv::PatchController& combOscController();
const zv::PatchController& vpmOscController();
/// Ring, cross or sync modulation: only the chosen type's panel shows.
const zv::PatchController& modOscController();
const zv::PatchController& brassOscController();
const zv::PatchController& reedOscController();
const zv::PatchController& pluckOscController();

/// Which model page oscillator `osc` shows under the oscillator set `oscSet` (0-11), and
/// whether the model area is hidden: the physical models play on oscillator 1 alone.
struct OscModelPage {
  int page = 0;
  bool hidden = false;
  friend bool operator==(const OscModelPage&, const OscModelPage&) = default;
};
OscModelPage oscModelPage(int oscSet, int osc);

/// The seven model pages, in the order `oscModelPage` counts them.
const zv::PatchController& oscModelsController();
/// One oscillator under osc/n, with the voice-wide oscillator set and the model area.
const zv::PatchController& oscController();
/// The two mixers behind a switcher, under mix/m.
const zv::PatchController& mixerController();
/// The "Osc" page: oscillators, mixers, noise and sub oscillator.
const zv::PatchController& oscPageController();

// ---- The rest of the voice page ----

/// Filter n under filter/n, dimmed while its type is "Thru".
const zv::PatchController& filterController();
/// Amplifier n under amp/n.
const zv::PatchController& ampController();
/// Portamento and play settings, the two filters and their routing, the amplifiers and pan.
const zv::PatchController& filterAmpPageController();
/// The effects (chorus and delay, or reverb, as chosen), EQ and the controller assignments.
const zv::PatchController& fxCtrlPageController();
/// The four performance sets.
const zv::PatchController& perfPageController();
/// The four pages behind their switcher, with the filter-routing picture.
const zv::PatchController& mainController();

}  // namespace Drell::Prophecy::Voice
