#pragma once

// The Matrix-6, Matrix-6R and Matrix-1000: one 134-byte voice (an 8-character name, then 126
// one-byte parameters), the messages that carry it, a bank of 100 voices, the settings a
// Matrix-6 module keeps of its own, and the messages every edit becomes. Every value is built
// once, on first use, and shared; any thread may read it.
//
// Every message is F0 10 06, a command byte and its data, F7, with no channel and no device
// number. A voice travels as 268 half-bytes (low half first) and the 7-bit sum of its bytes.
// Talmund::Matrix6 holds what the three models share; Talmund::Matrix1000 what is the
// Matrix-1000's own: its edit buffer and the messages that use it.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ZVAPI/ByteTransform.h"
#include "ZVAPI/Bytes.h"
#include "ZVAPI/EditorValueTransform.h"
#include "ZVAPI/FromMidiFn.h"
#include "ZVAPI/Iso.h"
#include "ZVAPI/MidiTransform.h"
#include "ZVAPI/ToMidiFn.h"

namespace zv {
struct Parm;
struct Parms;
struct NamePackIso;
struct PatchController;
class AnySynthEditor;
class SinglePatchTruss;
class JSONPatchTruss;
template <class PT>
class SomeBankTruss;
}  // namespace zv

namespace Talmund::Matrix6 {

using VoiceTrussRef = std::shared_ptr<const zv::SinglePatchTruss>;
using VoiceBankRef = std::shared_ptr<const zv::SomeBankTruss<zv::SinglePatchTruss>>;

inline constexpr int bodyCount = 134;
inline constexpr int nameCount = 8;
inline constexpr int parmCount = 126;
/// F0 10 06, command, location, 268 half-bytes, checksum, F7.
inline constexpr int voiceFileCount = 275;
inline constexpr int voiceCount = 100;
inline constexpr int bankFileCount = voiceCount * voiceFileCount;
/// Banks of this size are taken too; the parser reads them by location like any other.
inline constexpr int longBankFileCount = 30404;
/// After a whole voice, before the next message.
inline constexpr int wholeVoicePause = 100;
/// After each voice a bank sends.
inline constexpr int bankVoicePause = 50;
/// After a parameter or slot message.
inline constexpr int paramPause = 10;
/// Changes that come within this many milliseconds go out together.
inline constexpr int voiceThrottle = 200;
/// This many changes at once go out as the whole voice.
inline constexpr int voiceCoalesce = 8;

// ---- The voice ----

/// The DCO balance: "O2 +31" ... "O2 +1", "Equal" at 31, "O1 +1" ... "O1 +32".
const zv::Iso<float, std::string>& mixIso();
/// The 126 parameters, bytes 8-133, in byte order; the modulation slots carry the numbers
/// -1 (slot 0) ... -10 (slot 9), which mark them as slots and are never sent.
const zv::Parms& voiceParms();

/// F0 10 06, the given bytes, F7.
const zv::ToMidiFn<zv::Bytes>& sysex();
/// F0 10 06 01, the location byte, the body as half-bytes, checksum, F7.
zv::ToMidiFn<zv::Bytes> voiceMessage(zv::ByteTransform location);
/// The same for a fixed location 0-99.
zv::ToMidiFn<zv::Bytes> locationVoice(int location);
/// The body from bytes 5-272 of a voice message, whatever its command, location or checksum.
const zv::FromMidiFn<zv::Bytes>& voiceParser();
/// Eight 6-bit characters: written upper-case, codes 40-5F stored as 00-1F.
const zv::NamePackIso& voiceName();
/// What randomizing sets after every parameter got a random value: envelope 2 plain and full,
/// both amplifiers fully open, the velocity amounts of envelope 2 and amplifier 1 not negative.
zv::SynthPathInts voiceRandomValues();

/// "matrix6.voice", parsed by `voiceParser`, written with `toMidi`.
VoiceTrussRef makeVoiceTruss(zv::ToMidiFn<zv::Bytes> toMidi);
/// Written to location 0.
const VoiceTrussRef& voiceTruss();
/// Slot k as the voice message to location k, in slot order (27,500 bytes).
const zv::ToMidiFn<zv::BankBody>& bankToMidi();
/// 100 voices, each read from the message whose location byte names its slot; 27,500 and
/// 30,404 bytes are taken.
VoiceBankRef makeBankTruss(VoiceTrussRef voice);
const VoiceBankRef& bankTruss();

// ---- The settings of a Matrix-6 module ----

/// `channel` (0-15, shown 1-16) and `patch`, the temp patch (0-99).
const zv::Parms& globalParms();
/// "Global": kept with the module, never sent; new modules start empty.
const std::shared_ptr<const zv::JSONPatchTruss>& globalTruss();
/// The "Temp Patch #" setting, 0 when unset: the memory edits are written to.
const zv::EditorValueTransform& tempPatch();
/// The settings page: "MIDI Channel" and "Temp Patch #".
const zv::PatchController& globalController();

// ---- Edits ----

/// The voice written to the temp patch memory: F0 10 06 01 tt ... F7.
const zv::ToMidiFn<zv::Bytes>& wholeVoice();
/// A change of one parameter: the quick-edit message F0 10 06 05 F7 and F0 10 06 06 pp vv F7,
/// 10 ms after each; the whole voice (100 ms) for a slot, a negative value and the two
/// parameters a single message does not reach; nothing for a path without a parameter.
std::optional<std::pair<zv::ToMidiFn<zv::Bytes>, int>> paramMessages(const zv::SynthPath& path, const zv::Parm* parm, int value);
/// The voice at `patch`: within 200 ms, under 8 changes as `paramMessages`, else (or on a
/// rename) the whole voice.
const zv::MidiTransform& voiceOut();
/// Each changed slot k as the voice to location k, 50 ms after each.
const zv::MidiTransform& bankOut();

}  // namespace Talmund::Matrix6

namespace Talmund::Matrix1000 {

/// F0 10 06 0D 00, the body as half-bytes, checksum, F7: the voice to the edit buffer.
const zv::ToMidiFn<zv::Bytes>& editBufferVoice();
/// "matrix6.voice" written to the edit buffer.
const Matrix6::VoiceTrussRef& voiceTruss();
/// The Matrix-6 bank over this voice: every slot still goes out to its memory location.
const Matrix6::VoiceBankRef& bankTruss();

/// A change of one parameter, with 10 ms after it: a slot of the modulation matrix as
/// F0 10 06 0B ss src amt dest F7 from the slot's three values in `body` (nothing when one
/// cannot be read), the edit-buffer voice for a negative value and the two parameters a single
/// message does not reach, else F0 10 06 06 pp vv F7; nothing for a path without a parameter.
zv::TimedMessages paramMessages(const zv::AnySynthEditor& editor, const zv::Bytes& body, const zv::SynthPath& path, const zv::Parm* parm,
                                int value);
/// The voice at `patch`: as the Matrix-6's, through the edit buffer and without quick-edit.
const zv::MidiTransform& voiceOut();
/// F0 10 06 0A bb F7, then the voice to memory location `location`.
zv::ToMidiFn<zv::Bytes> bankPatchMessages(int location, int bank);

}  // namespace Talmund::Matrix1000
