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

#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Midi/FromMidiFn.h"
#include "ZVAPI/Midi/ToMidiFn.h"
#include "ZVAPI/Vocabulary/ByteTransform.h"
#include "ZVAPI/Vocabulary/Bytes.h"
#include "ZVAPI/Vocabulary/EditorValueTransform.h"
#include "ZVAPI/Vocabulary/Iso.h"

namespace zv {
struct Parm;
struct Parms;
struct NamePackIso;
struct PatchController;
struct PatchControllerPanelItem;
struct PatchControllerEffect;
struct PatchControllerAttrChange;
struct FetchTransform;
struct ModuleTrussSection;
class AnySynthEditor;
class BasicEditorTruss;
class BasicModuleTruss;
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
/// An instrument's full dump: its 100 voices to memory, 80 messages of command 02 (43 bytes) and
/// the master parameters (351 bytes). A bank reads the voices.
inline constexpr int fullDumpFileCount = 31291;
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
/// F0 10 06, `bytes`, F7, whatever the body.
zv::ToMidiFn<zv::Bytes> command(zv::Bytes bytes);
/// F0 10 06 04 01 ll F7 for the location its input names: the voice stored there.
const zv::ToMidiFn<zv::Bytes>& locationRequest();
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
/// 30,404 bytes are taken, and an instrument's full dump, whose messages beside the voices are
/// passed over.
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

// ---- The voice page ----

/// The envelope's drawing under the id `env`: delay to release, 63 drawn full.
zv::PatchControllerPanelItem envDisplay(const std::string& title);
/// Envelope n (under env/n) with its display, its controls and its copy-and-paste menu.
zv::PatchController envController(const std::string& title, int n);
/// LFO n (under lfo/n); its speed is modulated by `speedSource` and it has ramp n's amount.
zv::PatchController lfoController(int n, const std::string& title, zv::SynthPathItem speedSource, const std::string& speedLabel,
                                  const std::string& rampLabel);
/// Source, amount and destination of one slot of the modulation matrix.
std::vector<zv::PatchControllerPanelItem> modSlotRow(int slot);
/// The slot's three controls dimmed unless source, amount and destination are all set.
std::vector<zv::PatchControllerAttrChange> modSlotDims(const zv::SynthPathInts& values, int slot);
zv::PatchControllerEffect modSlotEffect(int slot);
/// The page of the three models: envelopes, LFOs, oscillators, filter, VCAs, tracking
/// generator, ramps, portamento and the modulation matrix.
const zv::PatchController& voiceController();

// ---- The Matrix-6 and Matrix-6R modules ----

/// F0 10 06 04 01 tt F7: the voice in the temp patch memory.
const zv::ToMidiFn<zv::Bytes>& tempPatchRequest();
/// After the voice came: the program change that selects the temp patch, on the basic channel.
std::optional<std::vector<zv::RxMidi::FetchCommand>> selectTempPatch(const zv::AnySynthEditor& editor, const zv::SynthPath& path);
/// "Matrix-6": `global` (the settings), `patch` (through the temp patch) and `bank` (100 voices).
const std::shared_ptr<const zv::BasicEditorTruss>& editorTruss();
/// "0" ... "99".
std::string slotName(int location);
/// Global and Voice; "Voice Bank": "Bank 0-99".
const std::vector<zv::ModuleTrussSection>& sections();
const std::vector<std::string>& colorGuide();
/// `bank` is kept in "Bank" folders.
const zv::SynthPathMap<std::string>& dirMap();
/// "Matrix-6", identifier "matrix6".
const std::shared_ptr<const zv::BasicModuleTruss>& moduleTruss();

}  // namespace Talmund::Matrix6

namespace Talmund::Matrix6r {

/// "Matrix-6r", identifier "matrix6r": the Matrix-6's editor and sidebar.
const std::shared_ptr<const zv::BasicModuleTruss>& moduleTruss();

}  // namespace Talmund::Matrix6r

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

// ---- The module ----

/// Selects bank b (F0 10 06 0A b F7, then F0 10 06 0C F7), then asks for its 100 voices one
/// by one, 100 ms after each.
zv::FetchTransform bankFetch(int bank);
/// Each changed slot of bank b as `bankPatchMessages`, 100 ms after each message.
zv::MidiTransform bankOut(int bank);
/// Slot k of bank b: "k + 100 b", so bank 1 holds "100" ... "199".
std::string slotName(int location, int bank);
/// "Matrix-1000": `global` (the channel), `patch` (the edit buffer), `bank/0` and `bank/1`.
const std::shared_ptr<const zv::BasicEditorTruss>& editorTruss();
/// Global (the channel) and Voice; "Voice Bank": "Bank 0-99" and "Bank 100-199".
const std::vector<zv::ModuleTrussSection>& sections();
/// "Matrix-1000", identifier "matrix1000".
const std::shared_ptr<const zv::BasicModuleTruss>& moduleTruss();

}  // namespace Talmund::Matrix1000
