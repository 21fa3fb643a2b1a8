#pragma once

// The CZ voices: the CZ-101, CZ-1000, CZ-3000 and CZ-5000 (CZ101) and the CZ-1 (CZ1). A voice is
// 128 data bytes, each carried as two nibbles (low nibble first), so a CZ-101 family voice body
// is 256 bytes; the CZ-1 adds a 16-character name (288 bytes). Two sound lines, each with a
// waveform pair and three eight-step envelopes (pitch, waveshape, amplitude) in the instrument's
// own codes. Every value is built once, on first use, and shared; any thread may read it.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ZVAPI/Midi/FromMidiFn.h"
#include "ZVAPI/Midi/RxMidi.h"
#include "ZVAPI/Midi/ToMidiFn.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Vocabulary/Bytes.h"

namespace zv {
struct Parm;
struct Parms;
struct MidiTransform;
class AnySynthEditor;
class JSONPatchTruss;
class BasicEditorTruss;
class BasicModuleTruss;
struct NamePackIso;
class SinglePatchTruss;
template <class PT>
class SomeBankTruss;
}  // namespace zv

namespace Gorran::CZ101::Voice {

using VoiceTrussRef = std::shared_ptr<const zv::SinglePatchTruss>;
using BankTrussRef = std::shared_ptr<const zv::SomeBankTruss<zv::SinglePatchTruss>>;

inline constexpr int dataCount = 128;
inline constexpr int bodyCount = 256;
/// F0 44 00 00 7n 20 ll, the body, F7.
inline constexpr int messageCount = 264;
/// What the instrument answers: six header bytes, the body, F7.
inline constexpr int replyCount = 263;
/// The temporary voice, the one being edited.
inline constexpr int tempLocation = 0x60;

// ---- Data bytes ----

/// Data byte k of a body: its two nibbles joined; 0 where the body is short.
int dataByte(const zv::Bytes& body, int k);
/// Writes v (0-255) to data byte k as two nibbles; nothing where the body is short.
void setDataByte(zv::Bytes& body, int k, int v);

// ---- The instrument's codes ----

enum class Env { dco, dcw, dca };

/// A rate or level 0-99 as the envelope's 7-bit code, and back; any code reads as 0-99.
int rateCode(Env env, int value);
int rateValue(Env env, int code);
int levelCode(Env env, int value);
int levelValue(Env env, int code);

/// The three bytes' 16-bit codes of the vibrato's delay, rate and depth (the depth also its
/// stored value, which stops at 99).
int vibDelayCode(int value);
int vibRateCode(int value);
int vibDepthCode(int value);

/// "cz-wav-1.pdf" ... "cz-wav-8.pdf"; the second wave adds "cz-wav-off.pdf".
const std::vector<std::string>& waveOptions();
const std::vector<std::string>& wave2Options();
inline constexpr int waveOff = 8;

/// 135 parameters, each written and read over the whole body in the instrument's codes.
const zv::Parms& parms();

// ---- Messages ----

/// F0 44 00 00, 70 + the basic channel (0 without an editor), 20 (21 for the CZ-1), the
/// location, the body, F7.
zv::ToMidiFn<zv::Bytes> toMidi(int location, bool cz1);
/// The body of a 263- or 295-byte reply (from byte 6) or a 264- or 296-byte message (from byte
/// 7); 256 zero bytes from anything else.
const zv::FromMidiFn<zv::Bytes>& fromMidi();
/// The voices of a bank by location (20 hex and up) when the messages add up to
/// `fileDataCount` + `patchCount`, else in message order.
zv::FromMidiFn<zv::BankBody> bankFromMidi(int fileDataCount, int patchCount);

/// "cz101.voice".
const VoiceTrussRef& patchTruss();
/// 16 or 32 voices, slot n at location 20 hex + n.
BankTrussRef bankTruss(int patchCount);

}  // namespace Gorran::CZ101::Voice

namespace Gorran::CZ101 {

// ---- The global settings all five models share ----

/// `channel` (not sent: the voice's channel), `tune` (control change 6), `bend` and
/// `transpose` (F0 44 00 00 7n, 40 or 41, the value, F7).
const zv::Parms& globalParms();
/// "cz101.global": a settings object with no initial file.
const std::shared_ptr<const zv::JSONPatchTruss>& globalTruss();
/// The messages of one setting's change, each followed by no pause; none for a setting without
/// a message or a path without a parameter.
std::optional<std::vector<std::pair<zv::MidiMessage, int>>> globalParamMessages(const zv::AnySynthEditor& editor, const zv::Parm* parm,
                                                                                int value);
/// Single settings as they change, within 100 ms; a whole settings object sends nothing.
const zv::MidiTransform& globalTransform();
/// "MIDI Channel" and "Tune", "Bend" and "Transpose".
const zv::PatchController& globalController();

// ---- The voice page ----

/// The eight-step envelope drawn from `rate/n` (0 slowest ... 1 instant), `level/n` (0-1),
/// `sustain` and `end`; the sustain point holds for a step's width.
const zv::PatchControllerDisplay& envelopeDisplay();
/// One envelope's page under `prefix` followed by the line's index, titled by the line ("DCO1").
zv::PatchController lineController(const zv::SynthPath& prefix, const std::string& title,
                                   const std::vector<std::vector<zv::PatchControllerPanelItem>>& rows, bool cz1, int color);
/// Octave, line select, modulation, vibrato and detune.
const zv::PatchController& modsController();
/// The three envelopes of both lines and the voice-wide settings; `cz1` adds the CZ-1's
/// velocity and level knobs.
zv::PatchController voiceController(bool cz1);

// ---- The editor every model shares ----

/// F0 44 00 00 7n, 10 (11 on the CZ-1), the location, 7n, 31, F7.
zv::Bytes requestMessage(int channel, int location, bool cz1);
/// The request for a bank slot, awaiting the instrument's reply (263 bytes; CZ-1 295).
zv::RxMidi::FetchCommand bankVoiceFetch(int channel, int slot, bool cz1);
/// "Int-1" ... "Int-16".
std::string slotName(int slot);
/// "A1" ... "H8".
std::string letterSlotName(int slot);
/// `global`, `voice` (the temporary voice, sent whole on every change) and `bank/voice`.
std::shared_ptr<const zv::BasicEditorTruss> editorTruss(const std::string& name, int bankCount, bool letterSlots, bool cz1);

}  // namespace Gorran::CZ101

namespace Gorran::CZ1::Voice {

inline constexpr int bodyCount = 288;
inline constexpr int messageCount = 296;
inline constexpr int replyCount = 295;
inline constexpr int voiceCount = 64;

/// The 16-character name in data bytes 128-143.
const zv::NamePackIso& namePack();
/// 288 bytes from a CZ-1 reply or message; a CZ-101 family voice with 32 zero bytes after it.
const zv::FromMidiFn<zv::Bytes>& fromMidi();
zv::FromMidiFn<zv::BankBody> bankFromMidi(int fileDataCount);
/// "cz1.voice".
const CZ101::Voice::VoiceTrussRef& patchTruss();
/// 64 voices, slot n at location n.
const CZ101::Voice::BankTrussRef& bankTruss();

}  // namespace Gorran::CZ1::Voice

namespace Gorran::CZ101 {

/// One model's module: "gorran." and the subid, its editor, the shared sidebar and colours.
std::shared_ptr<const zv::BasicModuleTruss> makeModuleTruss(const std::string& name, const std::string& subid, int bankCount,
                                                            bool letterSlots, bool cz1);
/// "gorran.cz101": a bank of 16, slots "Int-1" ... "Int-16".
const std::shared_ptr<const zv::BasicModuleTruss>& moduleTruss();

}  // namespace Gorran::CZ101

namespace Gorran::CZ1000 {
/// "gorran.cz1000": the CZ-101 under its own name.
const std::shared_ptr<const zv::BasicModuleTruss>& moduleTruss();
}  // namespace Gorran::CZ1000

namespace Gorran::CZ3000 {
/// "gorran.cz3000": a bank of 32, slots "A1" ... "D8".
const std::shared_ptr<const zv::BasicModuleTruss>& moduleTruss();
}  // namespace Gorran::CZ3000

namespace Gorran::CZ5000 {
/// "gorran.cz5000": the CZ-3000 under its own name.
const std::shared_ptr<const zv::BasicModuleTruss>& moduleTruss();
}  // namespace Gorran::CZ5000

namespace Gorran::CZ1 {
/// "gorran.cz1": the CZ-1 voice with its name, a bank of 64, slots "A1" ... "H8", and the
/// voice page's velocity and level knobs.
const std::shared_ptr<const zv::BasicModuleTruss>& moduleTruss();
}  // namespace Gorran::CZ1
