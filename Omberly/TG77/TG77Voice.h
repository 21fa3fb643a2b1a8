#pragma once

// The SY77/TG77 voice as data: where each parameter lies for a voice mode, how values are
// stored, the single-voice dump, the 64-voice bank and the messages that carry edits. The
// module's bulk framing and device byte are here too, as the voice is their first user.

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Omberly/TG77/TG77.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Midi/ToMidiFn.h"
#include "ZVAPI/Trusses/SysexShape.h"
#include "ZVAPI/Vocabulary/ByteTransform.h"
#include "ZVAPI/Vocabulary/SynthPathItem.h"

namespace zv {
struct Parm;
class SinglePatchTruss;
template <class PT>
class SomeBankTruss;
}  // namespace zv

namespace Omberly::TG77 {

using SingleTrussRef = std::shared_ptr<const zv::SinglePatchTruss>;
using SingleBankRef = std::shared_ptr<const zv::SomeBankTruss<zv::SinglePatchTruss>>;

// ---- Framing shared by everything the instrument sends and takes ----

/// (the editor's `global/deviceId` + 15) mod 16: device numbers 1-16 give 0-15, "Off" and no
/// editor give 15, "All" gives 0. A change of the system data itself goes out under the number
/// in force before it, since the editor answers for `global` as the instrument has it then.
const zv::ByteTransform& deviceByte();
/// F0 43, the device byte, 7A, the count of t's bytes (two 7-bit bytes), t's bytes, their
/// checksum, F7.
zv::ToMidiFn<zv::Bytes> bulkToMidi(zv::ByteTransform t);

// ---- Voice modes and the body ----

/// Every body holds at least this many bytes: the data of the largest mode.
inline constexpr int voiceBodyCount = 1530;
/// The dump lengths of modes 0-10; the data lengths are 34 less.
inline constexpr std::array<int, 11> voiceDumpSizes = {466, 832, 1564, 466, 832, 221, 342, 584, 587, 1074, 588};
inline constexpr std::array<int, 11> voiceDataSizes = {432, 798, 1530, 432, 798, 187, 308, 550, 553, 1040, 554};

/// 0 for the drum set and anything past it.
int elementCount(int voiceMode);
/// Whether element `element` is an AFM element in the mode, also past its element count.
bool isFMElement(int element, int voiceMode);
/// Where element `element`'s data begins in the body.
int elementDataOffset(int element, int voiceMode);
/// A voice parameter's position in a body of the mode; none for a path of no parameter, an
/// element in the drum set, a drum note elsewhere, or a path too short to place.
std::optional<int> voiceByteIndex(const zv::SynthPath& path, int voiceMode);

/// The stored forms: plain bytes, bit fields, sign and magnitude, and values over two bytes.
std::optional<int> unpackVoiceValue(const zv::Bytes& body, const zv::Parm& parm);
/// Changes nothing for an empty body, a parameter without a position, or a value its stored
/// form cannot hold.
void packVoiceValue(zv::Bytes& body, const zv::Parm& parm, int value);

/// The parameter paths of the body's mode; every path for no body or an empty one.
std::vector<zv::SynthPath> voiceParmKeys(const zv::Bytes* body);
/// The parameter's path when it belongs to the mode, with the mode's element count and the
/// kinds of its elements.
std::optional<zv::SynthPath> voiceModeParmPath(const zv::Parm& parm, int voiceMode, int elementCount,
                                                const std::vector<bool>& fmElements);
/// Element 0's common and AFM (or AWM) paths without their `element/0`.
const std::vector<zv::SynthPath>& fmElementParmPaths();
const std::vector<zv::SynthPath>& wavElementParmPaths();

/// An AFM operator's frequency: its ratio, or in fixed mode the frequency in Hz.
std::string opFreqText(bool fixed, int coarse, int fine);
/// Text i at option 32 + i, over what was there.
void addNamedOptions(const std::vector<std::string>& texts, std::map<int, std::string>& options);

// ---- The voice ----

/// The body's mode's data bytes, by byte 0 (0 for an empty body), padded with zeros.
const zv::ByteTransform& voiceDataBytes();
/// "LM  8101VC", 14 zeros, 7F 30, the data bytes.
const zv::ByteTransform& voiceBulkData();
/// Files of `count` voice dumps, each to any memory and of one of those lengths.
zv::SysexFileShape voiceDumps(int count);
/// "Voice": 1530 bytes in memory, dumps of 221-1564 bytes by mode.
const SingleTrussRef& voicePatchTruss();
/// Parameter changes of 11 bytes; the operator switches as the element's on/off mask.
const zv::MidiTransformFn<zv::SinglePatchTruss>::Param& voiceParamToMidi();
const zv::MidiTransform& voiceMidiTransform();

// ---- The bank ----

/// The dump of one voice of the bank, to memory slot `slot`.
zv::ToMidiFn<zv::Bytes> voiceBankSlotToMidi(int slot);
/// 64 voice dumps and nothing else.
bool voiceBankValidData(const zv::Bytes& bytes);
/// The 64 internal voices, one dump each.
const SingleBankRef& voiceBankTruss();
/// A changed slot goes out as its own dump.
const zv::MidiTransform& voiceBankMidiTransform();

/// "1" ... "64".
const std::vector<std::string>& voiceNumberNames();
extern const std::array<std::string_view, 64> preset1VoiceNames;
extern const std::array<std::string_view, 64> preset2VoiceNames;

}  // namespace Omberly::TG77
