#pragma once

// The Virus C: its value displays and option lists, the 195 parameters of its single, the single
// with its edit messages and randomizer, a bank of 128 singles for each RAM bank, and the global
// settings with their page. It shares the message frame and the slot dump with the older models
// and otherwise stands on its own; the Virus TI builds its single on this one. Every value
// without arguments is built once, on first use, and shared.
//
// A single is 256 bytes: page A is bytes 0-127, page B bytes 128-255, the name bytes 240-249.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ZVAPI/Bytes.h"
#include "ZVAPI/FromMidiFn.h"
#include "ZVAPI/Iso.h"
#include "ZVAPI/Parm.h"
#include "ZVAPI/SynthPathTree.h"
#include "ZVAPI/ToMidiFn.h"

namespace zv {
struct MidiTransform;
struct PatchController;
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

/// 0...127 shown -64...+63.
const zv::Parm::Span& virusCBipolarSpan();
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

const std::vector<std::string>& virusCModSourceOptions();
const std::vector<std::string>& virusCModDestOptions();
const std::vector<std::string>& virusCSoftKnobNameOptions();
const std::vector<std::string>& virusCSoftKnobDestOptions();
const std::vector<std::string>& virusCDistortionOptions();
const std::vector<std::string>& virusCClockOptions();
const std::vector<std::string>& virusCVocoderModeOptions();
const std::vector<std::string>& virusCDelayModeOptions();
const std::vector<std::string>& virusCCategoryOptions();
const std::vector<std::string>& virusCSmoothModeOptions();
/// The filters' routing: "Serial 4", "Serial 6", "Parallel 4", "Split Mode".
const std::vector<std::string>& virusCFilterRoutingOptions();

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

/// "Out1 L" ... "Aux2 R".
const std::vector<std::string>& virusCSecondOutOptions();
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

}  // namespace Access::VirusC
