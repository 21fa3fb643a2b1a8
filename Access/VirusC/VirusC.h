#pragma once

// The Virus C: its value displays and option lists, the 195 parameters of its single, the single
// with its edit messages and randomizer, a bank of 128 singles for each RAM bank, the global
// settings with their page, and the voice editor. It shares the message frame and the slot dump with the older models
// and otherwise stands on its own; the Virus TI builds its single on this one. Every value
// without arguments is built once, on first use, and shared.
//
// A single is 256 bytes: page A is bytes 0-127, page B bytes 128-255, the name bytes 240-249.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ZVAPI/Midi/FromMidiFn.h"
#include "ZVAPI/Midi/ToMidiFn.h"
#include "ZVAPI/Pages/PatchControllerAttrChange.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Vocabulary/Bytes.h"
#include "ZVAPI/Vocabulary/Iso.h"
#include "ZVAPI/Vocabulary/SynthPathTree.h"

namespace zv {
class BasicEditorTruss;
class BasicModuleTruss;
struct MidiTransform;
struct ModuleTrussSection;
struct PatchController;
struct PatchControllerBuilder;
struct PatchControllerConfigParam;
struct PatchControllerEffect;
class SinglePatchTruss;
template <class PT>
class SomeBankTruss;
}  // namespace zv

namespace Access::VirusC {

using TextIso = zv::Iso<float, std::string>;
using TrussRef = std::shared_ptr<const zv::SinglePatchTruss>;
using BankRef = std::shared_ptr<const zv::SomeBankTruss<zv::SinglePatchTruss>>;

inline constexpr int virusCBodyCount = 256;
/// Nine bytes of frame and command, the body, the checksum, F7.
inline constexpr int virusCFileCount = 267;
inline constexpr int virusCBankCount = 128;
/// The single editor's part byte; multi parts are 0-15.
inline constexpr int virusCSinglePart = 0x40;

// ---- Value displays and option lists ----

/// "Wave", the share of the way to "Saw", "Saw", the share of the way to "Pulse", "Pulse".
const TextIso& virusCOscShapeIso();
/// 50% to 100%.
const TextIso& virusCPulseWidthIso();
/// "Sine", "Triangle", "Wave 3" ... "Wave 64".
const TextIso& virusCOscWaveIso();
/// "Off", "Slave", the four shapes, "Wave 3" ... "Wave 64".
const TextIso& virusCOsc3ModeIso();
/// -64...63 around the middle, "Norm" at 96.
const TextIso& virusCKeyFollowIso();
/// "Off" at 0, otherwise the value.
const TextIso& virusCZeroOffIso();
/// The six shapes, then "Wave 3" ... "Wave 64".
const TextIso& virusCLfoShapeIso();
/// -16 dB to 16 dB, "Off" in the middle.
const TextIso& virusCEqGainIso();
/// An EQ band's frequency in Hz, b·e^(a·n) + c over n = value / 2 (so values go by pairs).
TextIso virusCEqFreqIso(float a, float b, float c);
const TextIso& virusCEqLowFreqIso();
const TextIso& virusCEqHighFreqIso();
/// The middle band's Q, 0.28 to 15.36, over eight straight pieces.
const TextIso& virusCEqMidQIso();
/// "Off", "Twin", then the voice count.
const TextIso& virusCUnisonIso();

const std::vector<std::string>& virusCClockOptions();

// ---- The single ----

/// The 195 parameters of the single, in byte order.
const zv::Parms& virusCVoiceParms();

/// The body: bytes 9-264 of the messages received.
const zv::FromMidiFn<zv::Bytes>& virusCVoiceFromMidi();
/// One single dump to the edit buffer (10 00 40), wherever the single came from.
const zv::ToMidiFn<zv::Bytes>& virusCVoiceToMidi();
/// "Voice": a 256-byte single over the given parameters, recognised as one 267-byte dump, its
/// name in plain ASCII.
TrussRef virusCVoicePatchTruss(const zv::Parms& parms);
const TrussRef& virusCVoiceTruss();

/// The single dump of a body into slot `location` of RAM bank `bank`.
zv::ToMidiFn<zv::Bytes> virusCBankSlotSyx(int location, int bank);
/// The bank parser: each single dump goes to the slot its byte 8 names.
const zv::FromMidiFn<zv::BankBody>& virusCBankFromMidi();
/// "Voice.bank": 128 singles sent as dumps 10 bank k.
BankRef virusCVoiceBankTruss(int bank);

/// The message of one changed parameter at the part byte: 70 or 71 by the byte's page (6E and
/// 6F beyond, for the larger single of the later models), the part, the byte's index in its
/// page, the value; then 10 ms. None for a parameter without a byte.
std::optional<std::pair<zv::ToMidiFn<zv::Bytes>, int>> virusCParamMessage(const zv::Parm* parm, int value, int part);
/// How edits of a single at the part byte are sent: parameter messages, the ten name
/// characters, or from 8 changes on the whole dump to that part.
zv::MidiTransform virusCVoiceMidiTransform(int part);
/// The same with another whole dump: the Virus TI's two-page voice is edited the same way.
zv::MidiTransform virusCVoiceMidiTransform(int part, zv::ToMidiFn<zv::Bytes> whole);
const zv::MidiTransform& virusCEditBufferMidiTransform();

/// The 131 sound-making paths a random single changes; everything else (portamento, pan,
/// volume, the first oscillator's pitch, the arpeggiator, the matrix, the name ...) stays.
const std::vector<zv::SynthPath>& virusCRandomPaths();
zv::SynthPathInts virusCVoiceRandomValues(const zv::SynthPathMap<zv::Parm>& parms);

// ---- Global settings ----

/// "Off", then the controller numbers "1" ... "127".
const std::vector<std::string>& virusCControllerOptions();
/// "Off" at 0, otherwise the value.
const TextIso& virusCGlobalOffIso();
/// "Temper", "Natural" and "Pure" at 0, 64 and 127; the value between them.
const TextIso& virusCTuningIso();

/// The 38 global parameters.
const zv::Parms& virusCGlobalParms();
/// The global dump: 12 01 66 and the body.
const zv::ToMidiFn<zv::Bytes>& virusCGlobalToMidi();
/// The body: bytes 9-264 of the messages received.
const zv::FromMidiFn<zv::Bytes>& virusCGlobalFromMidi();
/// "Global": 256 bytes without a name or a file of its own, recognised as one 267-byte dump.
const TrussRef& virusCGlobalTruss();
/// One changed parameter as 72 00 byte value; the knob display as the whole dump; the device id
/// as nothing (the messages after it carry it).
std::optional<std::pair<zv::ToMidiFn<zv::Bytes>, int>> virusCGlobalParamMessage(const zv::SynthPath& path, const zv::Parm* parm, int value);
/// Parameter messages, or from 8 changes on the whole dump.
const zv::MidiTransform& virusCGlobalTransform();
/// The "Global" page: one panel "chan" of four rows.
const zv::PatchController& virusCGlobalController();

// ---- The voice editor ----
//
// Rules are pure functions of watched values that set every affected control both ways (shown
// and hidden, one label or the other). Where a Virus TI panel holds the same controls, the page
// shows the Virus TI's.

/// Oscillators 1 and 2, by index, under osc/n: "PW" below shape 64, "Wave Select" from it.
const zv::PatchController& oscController();
/// Oscillator 3 under osc/2.
const zv::PatchController& osc3Controller();
/// Filter 2; its cutoff reads "Offset" while the cutoffs are linked.
const zv::PatchController& filter2Controller();
/// Cutoff link, filter select, routing, key follow base, balance, saturation.
const zv::PatchController& filterKeyController();
/// An envelope's five knobs under `prefix`.
zv::PatchController envController(const zv::SynthPath& prefix);
/// Modulation slot n (0-5) under mod/n: one destination, two for slot 1, three for slot 2.
const zv::PatchController& modSlotController(int n);
/// Destination d and its amount dimmed while the destination is 0, hidden while the slot has no
/// source.
zv::PatchControllerEffect modDestDims(int d);
/// What slot `slot` does not have, hidden: the second destination but on slots 1 and 2, the
/// third but on slot 2.
zv::PatchControllerAttrChanges modSlotIndexChanges(int slot);
/// LFO 1's and LFO 2's shape, clock, rate and three depths, above both pages.
const zv::PatchController& lfoStrip1();
const zv::PatchController& lfoStrip2();
/// An LFO's destination and amount dimmed while the destination is 0.
zv::PatchControllerAttrChanges lfoDestDims(int destination);
/// The full LFO pages; each hides its rate while it follows the clock.
const zv::PatchController& lfo1Controller();
const zv::PatchController& lfo2Controller();
const zv::PatchController& lfo3Controller();
/// The arpeggiator under arp; off, it shows only its mode.
const zv::PatchController& arpController();

const zv::PatchController& eqController();
const zv::PatchController& chorusController();
const zv::PatchController& phaserController();
const zv::PatchController& distController();
const zv::PatchController& vocoderController();
/// The analog boost.
const zv::PatchController& characterController();

/// Fourteen changes for the values at `mode` and `clock` of the delay: what each mode hides,
/// and the four knobs the room modes (2-4) rename and re-span.
zv::PatchControllerAttrChanges delayModeChanges(const zv::SynthPathInts& values);
/// The builder's delay controls under delay, with the mode rules.
zv::PatchController delayController(const zv::PatchControllerBuilder& builder);
/// The voice's nine delay controls.
const zv::PatchController& voiceDelayController();

/// "Main": oscillators, mixer, filters, envelopes, common settings, arpeggiator, slots 1-3.
const zv::PatchController& mainPage();
/// "Mod/FX": the LFOs, slots 4-6, the soft knobs and the effects; a multi part's delay (with
/// `dimsDelay`) dimmed from the start.
const zv::PatchController& modFXPage(bool dimsDelay);
/// The paged voice editor: the single's (`dimsDelay` false) or a multi part's.
const zv::PatchController& voiceController(bool dimsDelay);

// ---- The multi ----

/// "Patch" at 0 (the single's own pan), otherwise -63 ... 63.
const TextIso& virusCPartPanIso();
/// Tempo, delay and the 17 settings of each of the 16 parts: 282 parameters.
const zv::Parms& virusCMultiParms();
/// "Multi": a 256-byte multi, recognised as one 267-byte dump (11 00 00), its name plain ASCII.
const TrussRef& virusCMultiTruss();
/// One changed parameter as 70 (a part's effect send and pan) or 72, the part, the parameter's
/// number (else its byte), the value; then 10 ms.
std::optional<std::pair<zv::ToMidiFn<zv::Bytes>, int>> virusCMultiParamMessage(const zv::SynthPath& path, const zv::Parm* parm, int value);
/// Parameter messages, the ten name characters, or from 8 changes on the whole dump.
const zv::MidiTransform& virusCMultiTransform();
/// "Multi.bank": 128 multis sent as dumps 11 01 k.
const BankRef& virusCMultiBankTruss();
/// The six preset banks C to H, 128 names each.
const std::vector<std::vector<std::string>>& virusCPresetNames();
/// What a part's "Patch" select offers for its bank: the RAM bank's names, a preset bank's
/// names, or the numbers.
zv::PatchControllerConfigParam virusCPatchSelectParam(int bank);
const zv::PatchController& virusCMultiCommonController();
/// One part's column, by index, under part/n.
const zv::PatchController& virusCMultiPartController();
/// The tempo and the delay beside the switch between parts 1-8 and 9-16, the eight columns below.
const zv::PatchController& virusCMultiController();

// ---- The editor and the module ----

const std::shared_ptr<const zv::BasicEditorTruss>& virusCEditorTruss();
/// "Bank A", "Bank B".
std::string virusCBankTitle(int bank);
const std::vector<std::string>& virusCColorGuide();
const std::vector<zv::ModuleTrussSection>& virusCSections();
/// access.virusc, "Virus C".
const std::shared_ptr<const zv::BasicModuleTruss>& moduleTruss();

}  // namespace Access::VirusC
