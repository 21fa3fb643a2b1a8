#pragma once

// The FS1R voice editor: the algorithm table, the envelope displays, the common and
// modulation pages, the pages that show one aspect of all eight operators, the full operator
// pages, the compact operator box of the algorithm graph, and the paged editor that holds
// them. Every value is built once, on first use; functions that take arguments build a new
// description on each call.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Omberly/FS1R/FS1R.h"
#include "ZVAPI/Pages/DXAlgorithm.h"
#include "ZVAPI/Pages/PatchController.h"

namespace Omberly::FS1R {

// ---- Algorithms ----

/// The 88 routings; entry a is the algorithm whose [algo] value is a.
const std::vector<zv::DXAlgorithm>& algorithms();

// ---- Envelope displays ----

/// The pitch or filter envelope display (4 points, levels around the centre line) and the
/// edit menu over its four times and four levels, for a page under [pitch, env] or
/// [filter, env].
std::pair<zv::PatchControllerPanelItem, zv::PatchControllerEffect> envItem(const std::string& label);
/// An operator's frequency envelope: initial level, attack level, attack and decay back to 0.
const zv::PatchControllerPanelItem& freqEnvItem();
const zv::PatchControllerEffect& freqEnvMenu();

// ---- Common and modulation pages ----

const zv::PatchController& pitchEnvController();
const zv::PatchController& filterEnvController();
const zv::PatchController& voiceCommonController();
/// One controller row over [item, ctrl, i(n)]; dimmed while it has no effect.
zv::PatchController modCtrlRowController(const std::string& destLabel, zv::SynthPathItem item);
/// Five rows of one kind of controller under a title.
zv::PatchController modCtrlController(const std::string& label, const std::string& destLabel, zv::SynthPathItem item);
const zv::PatchController& voiceModController();

// ---- Operator summary pages ----

/// Eight copies "vc0"…"vc7" of `panel` side by side, numbered 1 to 8 beneath.
zv::PatchController opGridController(const zv::PatchController& panel);
/// Copy n of a grid edits [op, i(n), voiced] or [op, i(n), unvoiced].
const zv::PatchControllerPrefix& voicedOpPrefix();
const zv::PatchControllerPrefix& unvoicedOpPrefix();

/// An operator's frequency as its five-character text: a multiple of the note in ratio mode,
/// else hertz (coarse 21 is 14088 Hz, each step below an octave down, fine in 128ths of one).
/// Computed in single precision; the text does not depend on the process locale.
float operatorFrequency(bool ratio, int coarse, int fine);
std::string frequencyText(bool ratio, int coarse, int fine);

const zv::PatchControllerEffect& spectralFormEffect();
const zv::PatchControllerEffect& voicedFreqTextEffect();
const zv::PatchControllerEffect& unvoicedFreqTextEffect();
const zv::PatchControllerEffect& unvoicedModeEffect();
const zv::PatchController& voicedOscController();
const zv::PatchController& unvoicedOscController();

/// The mute box of an amplitude envelope whose output level is at `levelPath`: ticking it
/// keeps the level under the id [extra, level] and sets it to 0, clearing it restores the
/// kept level (90 when none was kept).
zv::PatchControllerAttrChanges muteRule(const zv::SynthPath& levelPath, const zv::PatchControllerState& state,
                                        const zv::PatchControllerControls& controls);

std::pair<zv::PatchControllerBuilder, zv::PatchControllerEffects> opAmpEnvPanel();
zv::PatchController opAmpEnvController(const zv::PatchControllerPrefix& prefix, int color);
std::pair<zv::PatchControllerBuilder, zv::PatchControllerEffects> opFreqEnvPanel(bool voiced);
const zv::PatchController& voicedFreqEnvController();
const zv::PatchController& unvoicedFreqEnvController();

// ---- The compact operator box of the algorithm graph ----

/// One operator's envelope, voiced or unvoiced, drawn small.
zv::PatchControllerPanelItem miniOpEnvDisplay(zv::SynthPathItem half);
/// "x 3.000+5" or "6.879 Hz" at [osc, mode] from the five watched values under [voiced];
/// nothing while one of them is missing.
zv::PatchControllerAttrChanges opFrequencyLabel(const zv::SynthPathInts& values);
/// Every parameter path of the voice under [op, i(0)], relative to it, in the voice's
/// parameter order.
const std::vector<zv::SynthPath>& operatorPaths();
const zv::PatchController& miniOpController();

// ---- Full operator pages ----

const zv::PatchController& opPageAmpEnvController();
const zv::PatchController& opPageFreqEnvController();
const zv::PatchController& opPageLevelScalingController();
/// The voice's parameter paths under [op, i(0), half], relative to it, in the voice's
/// parameter order.
std::vector<zv::SynthPath> halfPaths(zv::SynthPathItem half);
/// The output level dims the half; the performance's [fseq, on] dims the Fseq controls.
zv::PatchControllerEffects opPageEffects();
const zv::PatchController& voicedOpController();
const zv::PatchController& unvoicedOpController();
const zv::PatchController& opController();

// ---- The voice editor ----

/// "fs1r-algo-1.pdf" … "fs1r-algo-88.pdf".
const std::vector<std::string>& algoImageNames();
/// Where the image select finds its pictures as files: none, the library's pictures are
/// compiled in.
const std::optional<std::string>& pictureFolder();
const std::vector<std::string>& voicePageLabels();
const zv::PatchController& algoController();
const zv::PatchController& voiceController();

// ---- The system page ----

/// The system block's settings in six panels; bound by path, no effects.
const zv::PatchController& systemController();

// ---- The performance editor ----

/// Eight pages behind a switcher (four parts, Fseq, FX/EQ, two pages of controller sets) and
/// the performance's own category, volume, pan, shift and output strip.
const zv::PatchController& perfController();
/// The page of one part, shown with the part's index.
const zv::PatchController& partController();
/// Every parameter path of a performance part, relative to [part, i(n)].
const std::vector<zv::SynthPath>& partPaths();

// ---- Effects, EQ, Fseq and controller pages ----

const zv::PatchController& fxController();
const zv::PatchController& reverbController();
const zv::PatchController& variationController();
const zv::PatchController& insertController();
/// What a block's sixteen slot knobs become for effect type `type`: each slot the type uses
/// takes its label and range and is shown, the others are hidden. A type past the table
/// changes nothing.
zv::PatchControllerAttrChanges fxSlotChanges(int type, const FxTypeTable& lists);
/// Slot knob n: labelled with its number, at the path i(n) under the block.
zv::PatchControllerPanelItem fxSlotKnob(int slot);

const zv::PatchController& fseqController();
/// How the speed controls show the stored speed: a MIDI ratio, or a percentage as coarse and
/// fine knobs and its text.
zv::PatchControllerAttrChanges fseqSpeedDisplay(int speed);
/// The stored speed the speed select and the coarse and fine knobs stand for.
int fseqSpeedEntry(const zv::PatchControllerControls& controls);

/// One of the eight controller sets, shown with its index.
const zv::PatchController& ctrlController();

}  // namespace Omberly::FS1R
