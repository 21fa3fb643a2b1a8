#pragma once

// The microQ: the frame of its messages, its sound's parameters, value lists and display
// mappings, the sound and its banks. Every value is built once, on first use, and shared; any
// thread may read it.
//
// Every message is F0 3E 10 dev ... F7, dev the device ID of the editor's global settings, 00
// where no editor is at hand (as in files). Dumps carry no checksum: the byte before F7 is
// written as 7F and never read.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "ZVAPI/Midi/ToMidiFn.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SysexShape.h"
#include "ZVAPI/Vocabulary/Bytes.h"
#include "ZVAPI/Vocabulary/EditorValueTransform.h"
#include "ZVAPI/Vocabulary/Iso.h"

namespace zv {
class SinglePatchTruss;
template <class PT>
class SomeBankTruss;
struct MidiTransform;
struct PatchController;
class BasicEditorTruss;
class BasicModuleTruss;
}  // namespace zv

namespace Fennix::MicroQ {

// ---- The frame ----

/// The device ID: `deviceId` of the patch at `global`, else 0.
const zv::EditorValueTransform& deviceIdValue();
/// F0 3E 10 dev, the given bytes, F7.
const zv::ToMidiFn<zv::Bytes>& sysexWrapper();
/// One byte of a body: the prefix, the byte index in two 7-bit halves, the body byte, framed.
zv::ToMidiFn<zv::Bytes> paramMsg(const zv::Bytes& prefix, int byte);
/// A whole body: the command, the body, 7F, framed.
zv::ToMidiFn<zv::Bytes> dumpMsg(std::uint8_t command);
/// A whole body to a place: the command, the bank byte, the location, the body, 7F, framed.
zv::ToMidiFn<zv::Bytes> dumpMsg(std::uint8_t command, int bank, int location);
/// The three checks of data that is `count` dumps of this command and length and nothing else:
/// F0 3E 10, any device ID, the command. The address bytes after it are left open: a dump from
/// any slot is the same data.
zv::ValidBundle dumpBundle(std::uint8_t command, int dumpCount, int count);
/// The same, for a bank, whose fetch is whole only when its dumps name each slot once, in the
/// location byte: a bank fetched slot by slot whose answers named other slots would leave the
/// slots asked for as they were. A file is read by the slots its dumps name, whatever they are.
zv::ValidBundle bankDumpBundle(std::uint8_t command, int dumpCount, int count);

/// What one changed value sends, and the 10 ms after it.
using ParamChange = std::function<std::optional<std::pair<zv::ToMidiFn<zv::Bytes>, int>>(const zv::SynthPath&, const zv::Parm*, int)>;
/// The changed byte after `prefix` (paramMsg); `whole` for a path without a byte and for a
/// parameter numbered below 0, which the instrument takes only with the whole object.
ParamChange paramChange(zv::Bytes prefix, zv::ToMidiFn<zv::Bytes> whole);

// ---- Display mappings ----

/// 0 "Free"; 1...127 spread over 0°...360°.
const zv::Iso<float, std::string>& lfoPhaseIso();
/// Beats per minute: 0...25 onto 40...90, 26...100 onto 91...165, 101...127 onto 170...300.
const zv::Iso<float, float>& arpTempoIso();
/// The accent of an arpeggiator step, 0...7: "❌" then three steps down and three up.
const zv::Iso<float, std::string>& arpAccentIso();
/// The timing of a step, 0...7: "Random", then -3...3.
const zv::Iso<float, std::string>& arpTimingIso();
/// The length of a step, 0...7: "Legato", then -3...3.
const zv::Iso<float, std::string>& arpLengthIso();
/// Note names from 0 "C-2" to 127 "G8".
const zv::Iso<float, std::string>& keyNameIso();

// ---- Value lists ----

/// "Off", "Pulse", "Saw", "Triangle", "Sine", "Alt 1", "Alt 2": oscillators 1 and 2.
const zv::OptionMap& oscShapeOptions();
/// The 14 sources a fast modulation can take, "Off" to "Pressure".
const zv::OptionMap& modSourceOptions();
/// All 40 sources, "Off" to "U De-Oct".
const zv::OptionMap& modSourceFullOptions();
/// The 40 sources with "Const" in place of "Off": a modifier's second input.
const zv::OptionMap& modifSourceOptions();
/// The 31 destinations of a fast modulation, "Pitch" to "Volume".
const zv::OptionMap& modDestOptions();
/// All 58 destinations, the fast ones then "LFO1Speed" to "O2 Sub Vol".
const zv::OptionMap& modDestFullOptions();
const zv::OptionMap& noiseSelectOptions();
const zv::OptionMap& filterTypeOptions();
/// Effect 1's 7 types, "Bypass" to "Vocoder".
const zv::OptionMap& fx1TypeOptions();
/// Effect 2's 11 types: effect 1's, then the delays and the reverb.
const zv::OptionMap& fx2TypeOptions();
/// The 22 categories, 0 "-custom-" (the sound keeps whatever four characters it has).
const zv::OptionMap& categoryOptions();
std::span<const std::string_view> categoryNames();

// ---- The sound's parameters ----

/// Oscillator n (0...2) under `osc/n`, 16 bytes apart from byte 1; only 1 and 2 have a sub
/// oscillator.
zv::Parms oscParms(int n);
/// The two filters under `filter/0` and `filter/1`, 20 bytes apart from byte 77.
const zv::Parms& filterParms();
/// Effect n (0 or 1) under `fx/n`, its 16 bytes from base + 16n: type, mix, 14 parameters.
zv::Parms fxParms(int n, int base);
/// The arpeggiator under `arp`, its 48 bytes from base: settings, tempo at base + 15, then two
/// bytes per step at base + 16 + s and base + 32 + s.
zv::Parms arpParms(int base);
/// All 342 parameters of the 383-byte sound body, in the sound's order.
const zv::Parms& soundParms();
/// A parameter at body byte b, full 7-bit unless `span` says otherwise; p is its parameter
/// number where an edit of it is sent alone.
constexpr zv::ParmRecord byteParm(zv::PathRecord path, int b, zv::SpanRecord span = zv::maxRecord(127), int p = zv::noValue) {
  zv::ParmRecord r;
  r.path = path;
  r.b = b;
  r.p = p;
  r.span = span;
  return r;
}

// ---- The sound ----

inline constexpr int soundBodyCount = 383;
/// Body byte k is message byte 7 + k.
inline constexpr int soundBodyStart = 7;
inline constexpr int soundDumpCount = 392;
inline constexpr int soundBankCount = 100;
inline constexpr int soundBankFileCount = soundBankCount * soundDumpCount;

/// "Voice": one dump to the edit buffer, read from any dump of exactly 392 bytes.
const std::shared_ptr<const zv::SinglePatchTruss>& soundTruss();
/// 100 sounds, written as dumps to bank 40, read by each dump's slot byte.
const std::shared_ptr<const zv::SomeBankTruss<zv::SinglePatchTruss>>& soundBankTruss();
/// A sound to slot `slot` of bank `bank`: F0 3E 10 dev 10 bank slot body 7F F7.
zv::ToMidiFn<zv::Bytes> soundBankSlotMsg(int bank, int slot);
/// How edits of the sound at `location` go out (0...15 a multi part's, 16...47 a drum
/// instrument's): up to 7 parameters byte by byte, more as the whole sound (10 30 location), a
/// rename as its 16 name bytes, a category as its four.
zv::MidiTransform soundTransform(int location);
/// The same for the sound being played, whose whole sound goes to the edit buffer (10 20 00).
const zv::MidiTransform& editBufferSoundTransform();

// ---- The multi ----

inline constexpr int multiBodyCount = 384;
inline constexpr int multiDumpCount = 393;
inline constexpr int multiBankCount = 100;

/// 121 "Global", else the controller number.
const zv::Iso<float, std::string>& ctrlIso();
/// 0 "Global", 1 "Omni", then channels 1...16.
const zv::Iso<float, std::string>& partChannelIso();
/// The 16 parts, 22 bytes apart from byte 32, 13 parameters each.
const zv::Parms& multiPartParms();
/// The multi's volume and controllers, then its 16 parts (213).
const zv::Parms& multiParms();
/// "Multi": one dump to the edit buffer (F0 3E 10 dev 11 20 00 body 7F F7), name at bytes 16-31.
const std::shared_ptr<const zv::SinglePatchTruss>& multiTruss();
/// 100 multis, written as dumps to bank 40, read by each dump's slot byte.
const std::shared_ptr<const zv::SomeBankTruss<zv::SinglePatchTruss>>& multiBankTruss();
/// Edits of the multi being played: byte by byte (21 hi lo value), a part's sound choice and
/// eight or more values as the whole multi, a rename as its 16 name bytes.
const zv::MidiTransform& multiTransform();
/// Each changed slot n of the multi bank as 11 00 n body 7F, 100 ms after each.
const zv::MidiTransform& multiBankTransform();

// ---- The drum map ----

inline constexpr int drumBodyCount = 384;
inline constexpr int drumDumpCount = 393;
inline constexpr int drumBankCount = 20;

/// "1" ... "32": the drum instruments.
const zv::OptionMap& drumKeyOptions();
/// The 32 instruments 9 bytes apart under `part/i`, the two effects at 288, the arpeggiator at
/// 320 (350).
const zv::Parms& drumParms();
/// "Drum": one dump to the edit buffer (F0 3E 10 dev 12 20 00 body 7F F7), name at 368-383.
const std::shared_ptr<const zv::SinglePatchTruss>& drumTruss();
/// 20 drum maps, written as dumps to bank 40, read by each dump's slot byte.
const std::shared_ptr<const zv::SomeBankTruss<zv::SinglePatchTruss>>& drumBankTruss();
/// Every edit of the drum map being played sends the whole drum map.
const zv::MidiTransform& drumTransform();
/// Each changed slot n of the drum bank as 12 00 n body 7F, 10 ms after each.
const zv::MidiTransform& drumBankTransform();

// ---- The global settings ----

inline constexpr int globalBodyCount = 200;
inline constexpr int globalDumpCount = 207;

/// 54...74 as 430...450 Hz.
const zv::Iso<float, float>& tuneIso();
/// 0 "Omni", else the channel.
const zv::Iso<float, std::string>& channelIso();
/// 0.1s ... 15.5s.
const zv::Iso<float, std::string>& timeIso();
/// The 30 global settings, one byte each.
const zv::Parms& globalParms();
/// "Global": F0 3E 10 dev 14 body 7F F7; read from any dump of exactly 207 bytes.
const std::shared_ptr<const zv::SinglePatchTruss>& globalTruss();
/// Each edit as 24 hi lo value; a path without a parameter, or eight values, as the whole dump.
const zv::MidiTransform& globalTransform();
/// The global page: MIDI, tuning, send and receive, display, controllers, input, pedal and
/// velocity curves.
const zv::PatchController& globalController();

// ---- The module ----

/// "Micro Q": the 57 paths, how each is fetched and sent, bank names and slot names.
const std::shared_ptr<const zv::BasicEditorTruss>& editorTruss();
/// "fennix.microq", "Micro Q": the editor and its sidebar.
const std::shared_ptr<const zv::BasicModuleTruss>& moduleTruss();

}  // namespace Fennix::MicroQ
