#pragma once

// The DX200 pattern editor's page descriptions and the small functions their step grids and
// effect selector are made of. Each description is built once, on first use, and shared.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Omberly/DX200/DX200.h"
#include "ZVAPI/Pages/PatchController.h"

namespace zv {
class BasicEditorTruss;
class BasicModuleTruss;
struct ModuleTrussSection;
struct MidiTransform;
}  // namespace zv

namespace Omberly::DX200 {

using Suffixes = std::vector<zv::SynthPath>;

// ---- Step editing ----

/// One control change per suffix for step `step`: the control [i(step)] + s edits its own
/// parameter on every linked step.
void stepControlEffects(const Suffixes& suffixes, int step, zv::PatchControllerEffects& into);
/// One dim or undim of [i(step)] + s per suffix, at alpha 0.2.
void stepDimChanges(const Suffixes& suffixes, int step, bool dim, zv::PatchControllerAttrChanges& into);
/// The steps an edit of `step` reaches: every linked step when `step` is linked (a link value
/// of 1 only), else the step alone.
std::vector<int> groupedSteps(int step, const zv::PatchControllerControls& controls);
/// The control's value (0 when absent) written to [i(k)] + suffix for every step k reached.
zv::PatchControllerAttrChanges stepValueChange(const zv::PatchControllerControls& controls, const zv::SynthPath& path, int step,
                                               const zv::SynthPath& suffix);

// ---- Step sequencer pages ----

/// 1024 gate lengths in steps, "0.01" … "16.00".
const zv::ParmSpan& seqGateSpan();
/// For each step: its [i(n), a], velo, gate lo, [i(n), b], gate hi, mute; 96 paths.
std::vector<zv::SynthPath> seqCopyPaths(zv::SynthPathItem a, zv::SynthPathItem b);
const std::vector<zv::SynthPath>& synthSeqCopyPaths();
const std::vector<zv::SynthPath>& rhythmSeqCopyPaths();
/// The block's own random values as one parameter change.
zv::PatchControllerAttrChanges werkRandomizeChange(const Werk& werk);
/// The effects of one step (nine for three edit suffixes), and of all 16 in step order.
zv::PatchControllerEffects seqStepEffects(int step, const Suffixes& dimSuffixes, const Suffixes& suffixes);
zv::PatchControllerEffects seqEffects(const Suffixes& dimSuffixes, const Suffixes& suffixes);

const zv::PatchController& synthSeqController();
const zv::PatchController& rhythmTrackController();

// ---- Voice, common and free EG pages ----

const zv::PatchController& voiceController();
const zv::PatchController& voiceExtraController();
const zv::PatchController& voiceCommonController();
const zv::PatchControllerPanelItem& filterEnvDisplay();
const zv::PatchController& commonController();
const zv::PatchController& sceneController();
/// Every scene parameter's path, relative to the scene, in the block's order.
const std::vector<zv::SynthPath>& sceneParmPaths();
const zv::PatchController& freeEGController();
const zv::PatchController& freeEGTrackController();
const zv::PatchController& freeEGDataController();

// ---- The pattern editor ----

/// Every parameter path of the VCED+ACED voice, relative to the voice.
const std::vector<zv::SynthPath>& voiceParmKeys();
const zv::PatchController& voiceFileController();
/// The effect type select follows the two type bytes (hi × 256 + lo) and gives the "Param"
/// knob its label and span when the type is known.
zv::PatchControllerAttrChanges fxTypeFromPatch(const zv::SynthPathInts& values);
/// The select's value back into the two bytes, in one change.
zv::PatchControllerAttrChanges fxTypeToPatch(const zv::PatchControllerState& state, const zv::PatchControllerControls& controls);
const zv::PatchController& patternController();

// ---- System ----

/// The synth and rhythm channels, the effect gate length and the loop type: ten bytes of the
/// rhythm side's address space.
const zv::Parms& systemParms();
const OptionMap& systemChannelOptions();
const OptionMap& systemLoopTypeOptions();
const SingleTrussRef& systemTruss();
/// One parameter change F0 43 1n 6D 00 00 b data F7, then 10 ms; nothing for a path the block
/// does not describe.
std::optional<std::pair<zv::ToMidiFn<Bytes>, int>> systemParamToMidi(const zv::SynthPath& path, const zv::Parm* parm, int value);
const zv::MidiTransform& systemMidiTransform();
const zv::PatchController& systemController();

// ---- The module ----

const std::vector<zv::ModuleTrussSection>& moduleSections();
const std::shared_ptr<const zv::BasicEditorTruss>& editorTruss();
const std::shared_ptr<const zv::BasicModuleTruss>& moduleTruss();

}  // namespace Omberly::DX200
