#pragma once

// The Bass Station II: the 128-byte voice with its parameter table, the dump that carries it
// with its 112 parameter bytes packed eight to seven, the controller messages that change one
// parameter live (a CC, a pair of CCs for values above 127, or an NRPN), the bank of 128, and
// the voice page with the panels the overlay page shares. Every value is built once, on first
// use, and shared; any thread may read it.
//
// Every message opens F0 00 20 29 00 33 00. Controllers go out on the basic channel; parameters
// the instrument has no controller for go out as the whole voice.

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
struct PatchControllerEffect;
class SinglePatchTruss;
template <class PT>
class SomeBankTruss;
}  // namespace zv

namespace Corvale::BassStationII {

/// F0 00 20 29 00 33 00: the opening of every message.
const zv::Bytes& sysexHeader();

namespace Voice {

using VoiceTrussRef = std::shared_ptr<const zv::SinglePatchTruss>;
using VoiceBankRef = std::shared_ptr<const zv::SomeBankTruss<zv::SinglePatchTruss>>;

inline constexpr int bodyCount = 128;
/// Body bytes 0-111 hold the parameters, 112-127 the name.
inline constexpr int parmByteCount = 112;
inline constexpr int dumpCount = 154;
inline constexpr int voiceCount = 128;

// Keys of a parameter's `extra`.
/// The second controller of a pair, which carries the value's low bit.
inline constexpr int secondCCKey = 0;
/// The low number of an NRPN (its high number is the parameter number).
inline constexpr int nrpnKey = 1;
/// The parameter's byte inside one key of an overlay.
inline constexpr int overlayByteKey = 2;

// ---- Value lists and mappings ----

const zv::OptionMap& oscWaveOptions();
const zv::OptionMap& octaveOptions();
const zv::OptionMap& subOctaveOptions();
const zv::OptionMap& lfoWaveOptions();
const zv::OptionMap& envTriggerOptions();
const zv::OptionMap& lfoModeOptions();
const zv::OptionMap& lfoSyncOptions();
const zv::OptionMap& arpNoteModeOptions();
const zv::OptionMap& arpOctaveOptions();
const zv::OptionMap& filterTrackOptions();

/// Semitones for the stored coarse tune 0-255, in tenths: -12 to 12, each whole semitone from
/// -10 to 10 held over two steps, symmetric about the middle.
const std::vector<float>& coarseTable();
/// The pulse-width modulation amount for 0-127: whole numbers -90 to 90, 0 at 63 and 64.
const std::vector<float>& pwAmountTable();

const zv::Iso<float, std::string>& coarseIso();
const zv::Iso<float, std::string>& fineIso();
const zv::Iso<float, std::string>& lfoPitchAmountIso();
const zv::Iso<float, std::string>& pwIso();
const zv::Iso<float, std::string>& pwAmountIso();
const zv::Iso<float, std::string>& pitchAmountIso();
const zv::Iso<float, std::string>& retrigCountIso();
/// -127...0 over `lower` and 0...127 over `upper`, as text.
zv::Iso<float, std::string> centeredIso(zv::ClosedRange<float> lower, zv::ClosedRange<float> upper);

// ---- The voice ----

/// The 102 parameters.
const zv::Parms& parms();

/// A voice dump: to a memory location (kind 1) or to the edit buffer (kind 0), at `location`,
/// or at 0 with `editBuffer`.
zv::ToMidiFn<zv::Bytes> dump(bool memory, int location, bool editBuffer);
/// The edit-buffer dump.
const zv::ToMidiFn<zv::Bytes>& toMidi();
/// The dump into memory location n.
zv::ToMidiFn<zv::Bytes> slotToMidi(int location);
/// Bytes 9-136 unpacked, then the name bytes 137-152.
const zv::FromMidiFn<zv::Bytes>& fromMidi();
/// F0 00 20 29 00 33 00 40 F7: asks for the current voice.
const zv::ToMidiFn<zv::Bytes>& request();

/// The controller messages of one change, 10 ms after them; the whole edit-buffer dump for a
/// parameter without a controller.
std::optional<std::pair<zv::ToMidiFn<zv::Bytes>, int>> paramToMidi(const zv::SynthPath& path, const zv::Parm* parm, int value);

/// The values a randomized voice keeps: no overlay, no micro tuning, the arpeggiator off.
const zv::SynthPathInts& randomFixedValues();

/// "Voice": one edit-buffer or memory dump.
const VoiceTrussRef& patchTruss();

/// Slot i from message i.
const zv::FromMidiFn<zv::BankBody>& orderedBankFromMidi();
/// Each message into the slot its byte 8 names.
const zv::FromMidiFn<zv::BankBody>& locatedBankFromMidi();
/// Edit-buffer dumps (kind 0 in the first) in order, else memory dumps by location.
zv::BankBody bankFromMidi(const zv::MidiMessages& messages);
/// 128 voices, written as memory dumps to locations 0-127 (19,712 bytes).
const VoiceBankRef& bankTruss();

/// Within 50 ms; under 8 values as controllers, else (and for a rename) the edit-buffer dump.
const zv::MidiTransform& midiTransform();
/// A changed bank voice as its memory dump, 10 ms after it.
const zv::MidiTransform& bankMidiTransform();

// ---- The voice page ----

/// One oscillator's row under `prefix`, its wave switch titled `title`.
zv::PatchController oscController(const zv::SynthPath& prefix, const std::string& title);
/// One envelope under `prefix`, with its display titled `title` and its copy menu.
zv::PatchController envController(const zv::SynthPath& prefix, const std::string& title);
/// The classic sub-oscillator.
const zv::PatchController& subController();
/// One LFO under lfo/i(index), its single speed knob following the LFO's mode.
const zv::PatchController& lfoController();
/// "Acid" dims the filter's shape and slope.
const zv::PatchControllerEffect& filterTypeEffect();
const zv::PatchController& controller();

}  // namespace Voice

}  // namespace Corvale::BassStationII
