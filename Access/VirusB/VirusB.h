#pragma once

// The Virus B, and the Virus Classic, Indigo and KB that are Virus B modules under other names:
// the Virus A's messages, bodies, builders and pages, with longer tables and option lists (a
// third oscillator, phaser, distortion, a delay that can be a reverb, eight part banks), pages of
// their own and six preset banks. Every value without arguments is built once, on first use.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Access/VirusA/VirusA.h"

namespace Access::VirusB {

using VirusA::GlobalTrussRef;
using VirusA::MultiBankRef;
using VirusA::MultiTrussRef;
using VirusA::TextIso;
using VirusA::VoiceBankRef;
using VirusA::VoiceTrussRef;

// ---- Option lists shared by the global, the multi and the single ----

/// "Off", then "1" ... "127".
const std::vector<std::string>& virusBControllerOptions();
/// 0-2 "Single", "Single Bank A", "Single Bank B"; 3 and 4 as numbers.
const TextIso& virusBDumpSendIso();
/// The Virus A's 87 knob destinations and 25 more.
const std::vector<std::string>& virusBKnobDestOptions();
/// The Virus A's 91 matrix destinations and 26 more.
const std::vector<std::string>& virusBModDestOptions();
/// "Off", "Slave", "Saw", "Pulse", "Sine", "Triangle", then "Wave 3" ... "Wave 64".
const TextIso& virusBOsc3ModeIso();

// ---- Global ----

/// The Virus A's 32 parameters with five redefined and nine added: 41.
const zv::Parms& virusBGlobalParms();
const GlobalTrussRef& virusBGlobalTruss();
/// The "Global" page: panels "midi", "keyb", "knob" and "system".
const zv::PatchController& virusBGlobalController();

// ---- Multi ----

/// The delay mode.
const zv::Parms& virusBMultiCommonParms();
/// Eight banks per part and the keyboard-to-MIDI bit.
const zv::Parms& virusBMultiPartParms();
/// 298 entries, 282 parameters: a later entry of a path replaces the Virus A one.
const zv::Parms& virusBMultiParms();
const MultiTrussRef& virusBMultiTruss();
const MultiBankRef& virusBMultiBankTruss();
/// What the delay shows for its mode and clock (paths under delay/): a reverb mode (2-4) turns
/// depth, LFO wave, rate and time into room, damping, decay and pre-delay; a pattern (9-25)
/// has no clock or time; "Off" shows only the mode.
zv::PatchControllerAttrChanges virusBDelayChanges(const zv::SynthPathInts& values);
const zv::PatchControllerEffects& virusBDelayEffects();
/// The builder under delay/ with those rules.
zv::PatchController virusBDelayController(const zv::PatchControllerBuilder& builder);
const zv::PatchController& virusBMultiCommonController();
const zv::PatchController& virusBMultiPartController();
const zv::PatchController& virusBMultiPartsRow();
const zv::PatchController& virusBMultiController();

// ---- Single ----

/// Saturation, arpeggio pattern, unison, knob and matrix destinations with the Virus B's ranges.
const zv::Parms& virusBVoiceRedefinedParms();
/// Oscillator 3, phaser, distortion, delay mode, LFO 1 and 2 destinations ...: 22 parameters.
const zv::Parms& virusBVoiceAddedParms();
/// The Virus A's 155 entries, then the redefined and the added: 177 parameters.
const zv::Parms& virusBVoiceParms();
const VoiceTrussRef& virusBVoiceTruss();
const VoiceBankRef& virusBVoiceBankTruss();

// ---- The voice editor ----

/// Hides rate while the clock value is above 0.
zv::PatchControllerAttrChanges hideRateIfPositive(int clock);
/// Oscillator 3's pitch and level hidden while it is off or slaved (mode below 2).
zv::PatchControllerAttrChanges virusOsc3ModeChanges(int mode);
const zv::PatchController& virusOsc3Controller();
/// The phaser's controls hidden while its mix is 0.
zv::PatchControllerAttrChanges virusPhaserMixChanges(int mix);
const zv::PatchController& virusPhaserController();
/// LFO 3 has no envelope mode or trigger phase.
zv::PatchControllerAttrChanges virusBLfoIndexChanges(int index);
const zv::PatchControllerEffects& virusBMainLfoEffects();
const zv::PatchController& virusBMainLfoController();
const zv::PatchController& virusBFXDelayController();
/// Knob n's destination alone: "knob0", "knob1".
zv::PatchControllerBuilder virusKnobPanel(int n);
const zv::PatchController& virusBMainPage();
zv::PatchController virusBFXPage(bool dimDelay);

// ---- Preset names, editor and modules ----

/// Six lists of 128 names, banks C to H.
const std::vector<std::optional<std::vector<std::string>>>& virusBPresetNames();
/// Shared by the Virus B, Classic, Indigo and KB; its name and its backup's are "Virus B".
const std::shared_ptr<const zv::BasicEditorTruss>& virusBEditorTruss();
std::vector<zv::ModuleTrussSection> virusBSections(const zv::PatchController& global, const zv::PatchController& multi);
/// A Virus B module under the given model name and identifier.
std::shared_ptr<const zv::BasicModuleTruss> virusBModuleTruss(const std::string& name, const std::string& id);
/// "access.virusb".
const std::shared_ptr<const zv::BasicModuleTruss>& moduleTruss();

}  // namespace Access::VirusB

namespace Access::VirusClassic {
const std::shared_ptr<const zv::BasicModuleTruss>& moduleTruss();
}  // namespace Access::VirusClassic

namespace Access::VirusIndigo {
const std::shared_ptr<const zv::BasicModuleTruss>& moduleTruss();
}  // namespace Access::VirusIndigo

namespace Access::VirusKB {
const std::shared_ptr<const zv::BasicModuleTruss>& moduleTruss();
}  // namespace Access::VirusKB
