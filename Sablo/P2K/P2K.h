#pragma once

// What the twelve models of the Proteus 2000 family share: the message frame F0 18 0F dd 55,
// 14- and 28-bit numbers, parameter edits with their preset, layer and part selects, requests,
// the packetised dump (a header, then checksummed packets of 244 body bytes) and the readers
// of what the instrument sends; the table of the models; the option lists the preset, setup
// and map name their values with; and the formatters of frequencies, times, tempo note values
// and gains. Every static value is built once, on first use, and shared; any thread may read
// it. Nothing here keeps state.
//
// The device byte dd is the setup's device ID ([global]/[deviceId]), 0 where no editor is at
// hand, as in files. Values are cut to their low 7, 14 or 28 bits without a range check.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ZVAPI/Editors/FetchTransform.h"
#include "ZVAPI/Midi/FromMidiFn.h"
#include "ZVAPI/Midi/MidiMessage.h"
#include "ZVAPI/Midi/ToMidiFn.h"
#include "ZVAPI/Parameters/PackIso.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Vocabulary/Bytes.h"
#include "ZVAPI/Vocabulary/EditorValueTransform.h"
#include "ZVAPI/Vocabulary/Iso.h"

namespace zv {
class BasicEditorTruss;
struct ByteTransform;
struct MidiTransform;
struct PatchController;
struct PatchControllerAttrChange;
struct PatchControllerBuilder;
struct PatchControllerDisplayMap;
struct PatchControllerEffects;
using PatchControllerAttrChanges = std::vector<PatchControllerAttrChange>;
struct ParamOutTransform;
struct PatchControllerEffect;
class BasicModuleTruss;
struct ModuleTrussSection;
class SinglePatchTruss;
template <class PT>
class SomeBankTruss;
struct ValidBundle;
struct SysexMessageShape;
}  // namespace zv

namespace Sablo::P2K {

// ---- The frame ----

inline constexpr std::uint8_t manufacturerId = 0x18;
inline constexpr std::uint8_t productId = 0x0F;
inline constexpr std::uint8_t headerTag = 0x55;
/// The bytes before the command byte.
inline constexpr int headerCount = 5;

namespace Cmd {
inline constexpr std::uint8_t paramEdit = 0x01;
inline constexpr std::uint8_t paramRequest = 0x02;
inline constexpr std::uint8_t dump = 0x10;
inline constexpr std::uint8_t dumpRequest = 0x11;
inline constexpr std::uint8_t mapDump = 0x16;
inline constexpr std::uint8_t mapRequest = 0x17;
inline constexpr std::uint8_t arpDump = 0x18;
inline constexpr std::uint8_t arpRequest = 0x19;
inline constexpr std::uint8_t setupDump = 0x1C;
inline constexpr std::uint8_t setupRequest = 0x1D;
}  // namespace Cmd

/// Byte 6 of a dump message. We write open headers and packets and read all four.
namespace DumpSub {
inline constexpr std::uint8_t closedHeader = 0x01;
inline constexpr std::uint8_t closedData = 0x02;
inline constexpr std::uint8_t openHeader = 0x03;
inline constexpr std::uint8_t openData = 0x04;
}  // namespace DumpSub

/// Body bytes per dump packet.
inline constexpr int packetSize = 244;
/// Selects the preset later pairs of an edit message change; -1 is the edit buffer.
inline constexpr int presetSelectParm = 897;
inline constexpr int editBufferPreset = -1;
/// Selects the layer (0-3) later pairs change.
inline constexpr int layerSelectParm = 898;
/// Selects the MIDI part whose setup parameters later pairs change.
inline constexpr int partSelectParm = 129;
/// The ROM of the user memory, the second number of a request for a user object.
inline constexpr int userRomId = 0;
inline constexpr int bankCount = 4;
inline constexpr int bankSize = 128;
/// User presets 0-511; user bank n holds n × 128 ... n × 128 + 127.
inline constexpr int userPresetCount = bankCount * bankSize;

enum class ObjectType : std::uint8_t { preset = 1, instrument = 2, arp = 3, setup = 4, demo = 5, riff = 6 };
/// None outside 1...6.
std::optional<ObjectType> objectType(std::uint8_t raw);

/// The setup's device ID, 0 without an editor.
const zv::EditorValueTransform& deviceIdTransform();
/// F0 18 0F, the device byte, 55, the input, F7.
const zv::ByteTransform& sysexWrapBytes();
/// One message around whatever body it is given.
const zv::ToMidiFn<zv::Bytes>& sysexWrapper();
/// A message of the family's own with this command byte, from any device, in these sizes
/// (none given: any).
zv::SysexMessageShape messageShape(std::uint8_t command, std::vector<int> sizes = {});
/// F0 18 0F, bits 0-6 of the device ID, 55, the body, F7.
zv::MidiMessage sysex(const zv::Bytes& body, int deviceId);
/// One message of fixed bytes, whatever body it is called with.
zv::ToMidiFn<zv::Bytes> msg(zv::Bytes fixed);
/// The prefix, then a and b as 14-bit numbers.
zv::ToMidiFn<zv::Bytes> msg(zv::Bytes prefix, int a, int b);
/// 11 04, a, b.
zv::ToMidiFn<zv::Bytes> dumpRequest(int a, int b);
/// 19, a, b.
zv::ToMidiFn<zv::Bytes> arpRequestMsg(int a, int b);

using ParmValuePairs = std::vector<std::pair<int, int>>;
/// 01, twice the number of pairs (the 14-bit numbers that follow), each pair's number and value.
/// At most 63 pairs keep the count a data byte.
zv::ToMidiFn<zv::Bytes> paramEditMsg(const ParmValuePairs& pairs);
zv::ToMidiFn<zv::Bytes> paramEditMsg(int parm, int value);
/// (129, part), (parm, value).
zv::ToMidiFn<zv::Bytes> partParamEditMsg(int part, int parm, int value);

/// The header message around `header`, then packet k = 1, 2, ...: 10 04, k, the k-th 244 body
/// bytes (the last slice holds the rest), their checksum. An empty body: the header alone.
zv::MidiMessages presetDumpMsgs(zv::ByteSpan header, const zv::Bytes& body, int deviceId);
zv::MidiMessages presetDumpMsgs(const zv::Bytes& header, const zv::Bytes& body, int deviceId);
/// The data of every packet (sub-command 02 or 04) in order of packet number, equal numbers in
/// order of arrival. Checksums are not verified; headers and other messages are ignored.
zv::Bytes presetBody(std::span<const zv::MidiMessage> messages);
zv::Bytes presetBody(const zv::MidiMessages& messages);
/// 7F minus the low 7 bits of the sum.
std::uint8_t checksum(std::span<const std::uint8_t> slice);

/// Byte 5 of a message of more than 6 bytes that begins F0 18 0F with 55 at 4.
std::optional<std::uint8_t> cmdByte(const zv::MidiMessage& message);
/// Byte 6 of such a message of at least 8 bytes.
std::optional<std::uint8_t> subCmdByte(const zv::MidiMessage& message);
/// The bytes from n + 5 up to the closing F7; empty without one, or when nothing lies between.
zv::Bytes payload(const zv::MidiMessage& message, int n);
/// The same bytes where the message holds them.
zv::ByteSpan payloadView(const zv::MidiMessage& message, int n);
/// The first message with the command and, when given, the sub-command; null when none.
const zv::MidiMessage* firstMessage(std::uint8_t cmd, std::optional<std::uint8_t> sub, std::span<const zv::MidiMessage> messages);

// ---- Numbers ----

/// Bits 0-6, then 7-13; a negative number in two's complement.
zv::Bytes bytes14(int value);
/// Bits 0-6, 7-13, 14-20, 21-27.
constexpr std::array<std::uint8_t, 4> bytes28(int value) {
  return {static_cast<std::uint8_t>(value & 0x7F), static_cast<std::uint8_t>((value >> 7) & 0x7F),
          static_cast<std::uint8_t>((value >> 14) & 0x7F), static_cast<std::uint8_t>((value >> 21) & 0x7F)};
}
/// 0...16383.
int value14(std::uint8_t lo, std::uint8_t hi);
/// -8192...8191.
int signedValue14(std::uint8_t lo, std::uint8_t hi);
/// The unsigned value at pos and pos + 1; 0 when pos + 1 is past the end.
int value14(zv::ByteSpan bytes, int pos);
/// The signed value at pos and pos + 1; none when pos < 0 or pos + 1 is past the end.
std::optional<int> signedValue14(zv::ByteSpan bytes, int pos);
/// Bits 0-6 at pos, 7-13 at pos + 1; nothing when either lies outside.
void setValue14(zv::Bytes& bytes, int pos, int value);

/// Every parameter of a preset, pattern, map or setup body: a signed 14-bit value at its byte
/// index (0 without one) and the next byte.
const zv::PackFn& packFn();
const zv::UnpackFn& unpackFn();

/// n when the path starts with `item`, i(n); none otherwise.
std::optional<int> itemIndex(zv::SynthPathItem item, const zv::SynthPath& path);

namespace Voice {

/// The layer of a [layer, i(n), ...] path.
std::optional<int> layerIndex(const zv::SynthPath& path);
/// (897, -1) selects the edit buffer, (898, layer) when a layer is given, then (parm, value).
zv::ToMidiFn<zv::Bytes> paramEditMsg(std::optional<int> layer, int parm, int value);

}  // namespace Voice

// ---- The models ----

/// What sets one model of the family apart.
struct Model {
  std::string_view name;
  std::string_view subid;
  /// The ROM id of its built-in sound ROM.
  int stockRomId;
  int channelCount;
  bool digitalOut;

  constexpr bool has32Channels() const { return channelCount > 16; }
};

namespace Tuning {
inline constexpr int keyCount = 128;
inline constexpr int tableCount = 12;
inline constexpr int nameCount = 16;
inline constexpr int bytesPerKey = 3;
inline constexpr int bodyCount = keyCount * bytesPerKey;
/// One tuning-table message.
inline constexpr int fileDataCount = 408;
/// [number]: the editor's extra value under [tune] that holds the table being edited.
const zv::SynthPath& numberPath();
}  // namespace Tuning

// ---- Value formatters ----

namespace Isos {

using TextIso = zv::Iso<float, std::string>;

/// "8/1" ... "1/32": 25 tempo divisions.
const std::vector<std::string>& tempoDivisions();
/// "2/1" ... "1/32", and the same behind "Off".
const std::vector<std::string>& noteValues();
/// "0" ... "127".
const std::vector<std::string>& numberStrings();
/// The LFO rates in hertz, without the unit.
const std::vector<std::string>& lfoHzValues();
/// "0.000 s" ... "32.738 s".
const std::vector<std::string>& glideTimes();
/// "1/4D" ... "1/32", then "0 ms" ... "635 ms".
const std::vector<std::string>& fxBDelayValues();
/// "1/64" ... "16/1".
const std::vector<std::string>& envTempoDivisions();
/// 128 rate texts: note values where the tempo mode has them, else the number.
const std::vector<std::string>& envTempoRates();
/// 256 frequencies each.
const std::vector<std::string>& lpfFreqs();
const std::vector<std::string>& hpfFreqs();
const std::vector<std::string>& bpfFreqs();
const std::vector<std::string>& sweptEQFreqs();
/// "-24.0 dB" ... "+23.6 dB".
const std::vector<std::string>& sweptEQGains();

/// The list from 0, range 0...127.
zv::ParmSpan optionsSpan(const std::vector<std::string>& list);
/// 256 texts "f Hz": f[255] = top, f[i] = f[i + 1] × factor / 1024 going down.
std::vector<std::string> filterFreqs(int top, int factor);

// The text mappings behind the spans below, for parameter tables written as records.
const TextIso& lfoRateIso();
const TextIso& delayIso();
const TextIso& linkDelayIso();
const TextIso& glideIso();
const TextIso& fxBDelayIso();
const TextIso& envTempoRateIso();

/// A text mapping over lo...hi as a parameter-table record.
constexpr zv::SpanRecord isoRecord(const TextIso& (*iso)(), int lo, int hi) {
  zv::SpanRecord s = zv::isoSRecord(iso, hi);
  s.lo = lo;
  return s;
}
/// -25 "8/1" ... -1 "1/32", 0 "0.08 Hz" ... 127 "18.14 Hz".
inline constexpr zv::SpanRecord lfoRateRecord = isoRecord(&lfoRateIso, -25, 127);
/// -25 "8/1" ... -1 "1/32", then 0 ... 127.
inline constexpr zv::SpanRecord delayRecord = isoRecord(&delayIso, -25, 127);
/// -19 "2/1" ... -1 "1/32", then 0 ... 127.
inline constexpr zv::SpanRecord linkDelayRecord = isoRecord(&linkDelayIso, -19, 127);
inline constexpr zv::SpanRecord glideRecord = isoRecord(&glideIso, 0, 127);
/// -12 "1/4D" ... -1 "1/32", then 0 ms ... 635 ms.
inline constexpr zv::SpanRecord fxBDelayRecord = isoRecord(&fxBDelayIso, -12, 127);
inline constexpr zv::SpanRecord envTempoRateRecord = isoRecord(&envTempoRateIso, 0, 127);
inline constexpr zv::SpanRecord envTimeRateRecord = zv::maxRecord(127);

/// 1 "2/1" ... 19 "1/32", no 0.
const zv::ParmSpan& noteValueSpan();
const zv::ParmSpan& envTempoRateSpan();
const zv::ParmSpan& envTimeRateSpan();

/// Envelope modes the layer pages compare with: 0 "Factory" (volume envelope only), 2 "Tempo".
inline constexpr int envModeFactory = 0;
inline constexpr int envModeTempo = 2;

/// What the filter page makes of a filter type: its knobs' labels and scales.
enum class FilterCategory : std::uint8_t { off, lpf, hpf, bpf, sweptEQ, phase, vowel, twelfth };

FilterCategory filterCategory(int filterType);
const zv::ParmSpan& freqSpan(FilterCategory category);
const zv::ParmSpan& resSpan(FilterCategory category);
std::string_view freqLabel(FilterCategory category);
std::string_view resLabel(FilterCategory category);

}  // namespace Isos

// ---- Name lists ----

/// Numbers a preset, instrument, riff or pattern menu offers where its ROM has no names.
inline constexpr int presetMax = 1023;
inline constexpr int instrumentMax = 1210;
inline constexpr int arpMax = 299;
/// The "Off" entry of preset-number menus.
inline constexpr int offValue = -1;

namespace Voice {
inline constexpr int seqMax = 639;
}  // namespace Voice

namespace Names {

enum class Category { preset, instrument, arp, riff };
/// "presets", "instruments", "arps", "riffs": the name file is "proteus2000-" and this, ".txt".
std::string_view rawValue(Category category);
/// None for any text but the four raw values.
std::optional<Category> category(std::string_view raw);

/// "b.nnn": the bank n / 128 and the number n % 128 in three digits (130 → "1.002").
std::string numberLabel(int n);
/// "%03d".
std::string paddedNumber(int n);
/// The number label, a space, the name.
std::string labelledName(int n, const std::string& name);
/// The number, ": ", the name.
std::string indexedName(int n, const std::string& name);

/// The names of the section "@@ <rom> <count>" of a name file: the count lines after its
/// header, ending early at the next header or the end of the text. Lines end at line feeds
/// only; names are taken whole. A header must have exactly two pieces after the marker, the ROM
/// as an integer prints; a count that is no number gives no names.
std::vector<std::string> parseNames(std::string_view text, std::string_view rom);
/// The list of the library's name file of the category; empty without a file, a section, or
/// when the file is not UTF-8.
std::vector<std::string> loadNames(Category category, std::string_view rom);

/// Lists by category and ROM, each loaded at most once, on first ask, and kept for the life of
/// the process (an empty list too). Any thread may ask; one lock serialises asks and loads.
class NameCache {
 public:
  using Loader = std::function<std::vector<std::string>(Category, int rom)>;
  explicit NameCache(Loader loader);
  /// The list; the reference stays valid as long as the cache.
  const std::vector<std::string>& names(Category category, int rom);

 private:
  Loader loader_;
  std::mutex lock_;
  std::map<std::string, std::vector<std::string>> lists_;
};

/// The ROM names of the library's files, through the process-wide cache.
const std::vector<std::string>& names(Category category, int rom);

/// [preset, name, i(b)]: the editor's names of user bank b's presets.
zv::SynthPath presetNamePath(int bank);
const std::vector<zv::SynthPath>& presetNamePaths();
/// [arp, name]: the editor's names of the user patterns.
const zv::SynthPath& arpNamePath();
/// The four preset name paths, then [arp, name].
const std::vector<zv::SynthPath>& namePaths();

/// {-1: "Off"}.
const zv::OptionMap& offOptions();
/// The number label of each user preset 0...511.
const zv::OptionMap& userPresetLabels();
/// The user preset names of a page's parameters by preset number (slot + bank × 128).
zv::OptionMap userPresetNames(const zv::SynthPathMap<zv::Parm>& params);
/// The user pattern names of a page's parameters by slot.
zv::OptionMap userArpNames(const zv::SynthPathMap<zv::Parm>& params);

/// ROM 0: the user presets' labels under their names; another ROM: its names, labelled; the
/// plain range 0...1023 without names. With `off`, -1 "Off" too.
zv::ParmSpan presetSpan(int rom, const zv::OptionMap& userNames, bool off);
/// The ROM's instruments, or 0...1210.
zv::ParmSpan instrumentSpan(int rom);
/// The ROM's riffs and -1 "Off", or -1...639.
zv::ParmSpan riffSpan(int rom);
/// The ROM's patterns (ROM 0: the user names over them), or 0...299.
zv::ParmSpan arpSpan(int rom, const zv::OptionMap& userNames);
/// How many presets the menus offer from a ROM, numbered from 0 (the "Off" entry aside): the
/// user presets of ROM 0, the ROM's names, or every number where it has none.
int presetCount(int rom);
/// How many patterns the menus offer from a ROM: the user bank's of ROM 0, the ROM's names, or
/// every number where it has none.
int arpCount(int rom);

/// The names of user bank b's presets at [preset, name, i(b)], labelled by preset number.
zv::ParamOutTransform presetBankNames(int bank);
/// The user patterns' names at [arp, name], numbered by slot.
zv::ParamOutTransform arpBankNames();

}  // namespace Names

// ---- The preset's parameters ----

namespace Voice {

/// The body: the 16-character name, 107 preset parameters (bytes 16-229), four layers of 316.
inline constexpr int nameCount = 16;
inline constexpr int presetByteCount = 230;
inline constexpr int layerCount = 4;
inline constexpr int layerByteCount = 316;
inline constexpr int bodyByteCount = presetByteCount + layerCount * layerByteCount;

/// A run of parameter numbers whose values lie side by side, two bytes each.
struct ParmRange {
  int lo, hi;
};
inline constexpr ParmRange presetParmRanges[] = {{915, 966}, {1025, 1043}, {1153, 1168}, {1281, 1300}};
/// Layer-relative; every layer has the same numbers.
inline constexpr ParmRange layerParmRanges[] = {{1409, 1439}, {1537, 1539}, {1665, 1674}, {1793, 1834}, {1921, 1992}};

/// The byte of number p: `start` plus two for every range member before it; none outside.
constexpr std::optional<int> byteOf(std::span<const ParmRange> ranges, int start, int p) {
  int b = start;
  for (const auto& r : ranges) {
    if (p >= r.lo && p <= r.hi) return b + 2 * (p - r.lo);
    b += 2 * (r.hi - r.lo + 1);
  }
  return std::nullopt;
}
std::optional<int> presetByte(int p);
/// Layer-relative.
std::optional<int> layerByte(int p);

const zv::ParmSpan& romSpan();

/// The preset level: 16 common, 36 cord, 19 arpeggiator, 16 effect and 20 link parameters.
const zv::Parms& commonParms();
const zv::Parms& presetCordParms();
const zv::Parms& arpParms();
const zv::Parms& fxParms();
const zv::Parms& linkParms();
/// The five lists in that order: 107 parameters.
const zv::Parms& presetParms();

/// One layer, layer-relative paths and bytes: 31 general, 3 filter, 10 LFO parameters.
const zv::Parms& layerGeneralParms();
const zv::Parms& layerFilterParms();
const zv::Parms& layerLfoParms();
/// The three envelopes; envelope 0's mode and levels are listed twice, the later one its own.
const zv::Parms& envParms();
/// The 24 cords.
const zv::Parms& cordParms();
/// One layer: general, filter, LFOs, envelopes, cords.
const zv::Parms& layerParms();
/// The layer four times under [layer, i(n)], from byte 230 + 316n.
const zv::Parms& allLayerParms();
/// The preset parameters, then the four layers.
const zv::Parms& parms();

}  // namespace Voice

// ---- Stored data ----

using TrussRef = std::shared_ptr<const zv::SinglePatchTruss>;
using BankRef = std::shared_ptr<const zv::SomeBankTruss<zv::SinglePatchTruss>>;

/// The commands `command` gives for lo ..< hi in rising order, none skipped; an error ends the
/// walk and is passed on.
zv::FetchSteps fetchCommands(const std::function<std::optional<zv::RxMidi::FetchCommand>(int)>& command, int lo, int hi);

/// A user arpeggiator pattern: 32 steps of note, velocity, duration and repeat, and a name. The
/// editor works on the selected pattern (its extra value [arp]/[number]) in place: fetches,
/// edits and sends all address it.
namespace ArpPattern {

inline constexpr int bodyCount = 278;
inline constexpr int numberByte = 0;
inline constexpr int stepCountByte = 2;
inline constexpr int valuesPerStepByte = 4;
inline constexpr int word3Byte = 6;
inline constexpr int nameByte = 8;
inline constexpr int stepsByte = 20;
inline constexpr int stepStride = 8;
inline constexpr int stepsEnd = 276;
inline constexpr int stepCount = 32;
inline constexpr int valuesPerStep = 4;
inline constexpr int nameCount = 12;
inline constexpr int patternCount = 100;
inline constexpr int bankPatchCount = 100;
inline constexpr int patternParm = 769;
inline constexpr int stepParm = 770;
inline constexpr int nameParm = 771;
inline constexpr int word3Parm = 783;
/// Note, velocity, duration and repeat of the addressed step: 784-787.
inline constexpr int firstStepParm = 784;
inline constexpr int endValue = -52;
/// One dump message: F0 18 0F dd 55 18, the body, F7.
inline constexpr int dumpCount = headerCount + 280;
/// One pattern as parameter edits: one message of 14 pairs, 32 of 5.
inline constexpr int paramFormCount = 960;
/// A parameter edit of n pairs.
constexpr int paramEditCount(int pairs) { return headerCount + 4 * pairs + 3; }

/// 32 steps of 4 values, 31 at byte 6, a blank name, zeros elsewhere.
zv::Bytes initBody();
/// 5 + 24 + 2 × steps × values per step of a dump message; none under 8 payload bytes.
std::optional<int> expectedDumpCount(const zv::MidiMessage& message);
/// The initial body overwritten by the dump's payload.
zv::Bytes bodyFromDump(const zv::MidiMessage& message);
/// The initial body with the pairs of parameter edits applied in order.
zv::Bytes bodyFromParamEdits(const zv::MidiMessages& messages);

/// -52 "End", -51 "Skip", -50 "Rest", -49 "Tie", -48 ... "0", "+1" ... "+48".
const zv::ParmSpan& noteSpan();
/// 0 "Played", 1 ... 127.
const zv::ParmSpan& veloSpan();
/// [step, i(k), note | velo | length | rrepeat] for k = 0 ... 31.
const zv::Parms& parms();

/// [number]; the selected pattern, 0 without an editor.
const zv::SynthPath& numberPath();
const zv::EditorValueTransform& numberTransform();

/// 18 and the body as one message.
const zv::ToMidiFn<zv::Bytes>& dumpToMidi();
/// The dump, numbered as the selected pattern.
const zv::ToMidiFn<zv::Bytes>& sendToMidi();
/// (769, selected), then the 12 name characters.
const zv::ToMidiFn<zv::Bytes>& nameToMidi();
/// The first pattern dump whole, else the parameter edits.
const zv::FromMidiFn<zv::Bytes>& fromMidi();
/// Holds a pattern dump at least its expected size long.
bool isCompleteDump(const zv::Bytes& bytes);
const zv::ValidBundle& valid();
/// "Arp Pattern".
const TrussRef& patchTruss();
/// The dump request of pattern n, awaited until its dump is whole; none without a message.
std::optional<zv::RxMidi::FetchCommand> requestCommand(int number, const zv::AnySynthEditor& editor);
/// The selected pattern.
const zv::FetchTransform& fetchTransform();
/// Within 50 ms: up to 7 changes as parameter edits, else the whole pattern; 10 ms after each.
const zv::MidiTransform& patchTransform();

/// Slot k as the dump of pattern k.
const zv::ToMidiFn<zv::BankBody>& bankToMidi();
/// Each dump in the slot of its number; numbers outside 0...99 dropped.
const zv::FromMidiFn<zv::BankBody>& bankFromMidi();
/// At least 14,200 bytes holding at least 100 pattern dumps, all whole.
bool isCompleteBank(const zv::Bytes& bytes);
const zv::ValidBundle& bankValid();
/// The 100 user patterns.
const BankRef& bankTruss();
/// The 100 patterns one after another.
const zv::FetchTransform& bankFetchTransform();
/// Within 100 ms, each changed slot as its dump, 10 ms after it.
const zv::MidiTransform& bankTransform();

}  // namespace ArpPattern

namespace Voice {

inline constexpr int firstNameParm = 899;
inline constexpr int requestRomId = 0;
/// The header message, 6 packets of 244 bytes and one of 30.
inline constexpr int dumpCount = 36 + ((bodyByteCount + packetSize - 1) / packetSize) * (headerCount + 6) + bodyByteCount;

/// 10 03, the preset, the byte count, the count of each range's numbers, the layers, `final`:
/// 14-bit numbers but the 28-bit byte count.
inline constexpr std::size_t dumpHeaderSize = 2 + 2 + 4 + 2 * std::size(presetParmRanges) + 2 + 2 * std::size(layerParmRanges) + 2;
/// The header of a dump, on the stack: every slot a bank writes has one.
std::array<std::uint8_t, dumpHeaderSize> dumpHeader(int preset, int final);
/// The dump of a body to preset `preset` with the setup's device ID.
zv::ToMidiFn<zv::Bytes> dumpToMidi(int preset, int final);
/// The whole preset to the edit buffer.
const zv::ToMidiFn<zv::Bytes>& toMidi();
/// One edit of the 16 name characters in the edit buffer.
const zv::ToMidiFn<zv::Bytes>& nameToMidi();
/// A dump's sections into the body, then every parameter edit on top: always 1494 bytes.
const zv::FromMidiFn<zv::Bytes>& fromMidi();
/// What `fromMidi` reads, into a body of 1494 bytes it sets to zeros first.
void readPreset(std::span<const zv::MidiMessage> messages, zv::Bytes& body);

/// Command 10 with sub-command 03 or 01.
bool isDumpHeader(const zv::MidiMessage& message);
/// The first 10 03 header, else the first 10 01.
const zv::MidiMessage* dumpHeaderIn(std::span<const zv::MidiMessage> messages);
/// The byte count a header announces; none under 6 payload bytes.
std::optional<int> declaredByteCount(const zv::MidiMessage& header);
/// The sections of dump data into the body by the counts the header payload `h` announces.
void unpackDump(zv::ByteSpan h, zv::ByteSpan data, zv::Bytes& body);
void applyParamEdits(std::span<const zv::MidiMessage> messages, zv::Bytes& body);
/// The pairs of one parameter edit; `layer` is the layer select in force.
void applyParamEdit(const zv::MidiMessage& message, int& layer, zv::Bytes& body);
/// A header and packet data of at least its byte count.
bool isComplete(const zv::MidiMessages& messages);
bool isCompleteDump(const zv::Bytes& bytes);
const zv::ValidBundle& valid();

/// The fixed values of a random preset: every layer plays an instrument of `rom` over the whole
/// keyboard, velocity and realtime ranges, cords at 0; arpeggiator and links off.
zv::SynthPathInts randomTree(int rom);
/// "Voice" for a model's stock ROM.
TrussRef patchTruss(int rom);
/// Within 50 ms: up to 7 changes as parameter edits to the edit buffer, else the whole preset;
/// 10 ms after each message.
const zv::MidiTransform& patchTransform();

/// 11 04, the preset, 0.
zv::ToMidiFn<zv::Bytes> requestToMidi(int preset);
std::optional<zv::RxMidi::FetchCommand> requestCommand(int preset, const zv::AnySynthEditor& editor);
/// The 128 presets of user bank n.
zv::FetchSteps bankFetchCommands(int bank, const zv::AnySynthEditor& editor);
zv::FetchTransform fetchTransform(int bank);

/// Slot k as the dump of preset k (a file).
zv::ToMidiFn<zv::Bytes> bankSlotToMidi(int slot);
/// One dump and what follows it into slot (preset number mod 128).
void addBankDump(std::span<const zv::MidiMessage> group, zv::BankBody& bodies);
/// Each dump into its slot; the slots no dump fills hold `blank`.
zv::FromMidiFn<zv::BankBody> bankFromMidi(const zv::Bytes& blank);
/// At least 102,784 bytes, exactly 128 headers, the last dump whole.
bool isCompleteBank(const zv::Bytes& bytes);
const zv::ValidBundle& bankValid();
/// A user bank of 128.
BankRef bankTruss(const TrussRef& voice);
/// Within 100 ms, each changed slot k as the dump of user preset n × 128 + k, 150 ms after
/// each message.
zv::MidiTransform bankTransform(int bank);

}  // namespace Voice

/// The setup: master, MIDI and effect settings and 32 MIDI parts, 960 bytes. Its [deviceId] is
/// the device byte of every message of the family.
namespace Setup {

inline constexpr int bodyCount = 960;
inline constexpr int masterStart = 16;
inline constexpr int masterCount = 20;
inline constexpr int midiStart = 56;
inline constexpr int fxStart = 100;
inline constexpr int reservedStart = 132;
inline constexpr int reservedCount = 21;
inline constexpr int channelStart = 174;
inline constexpr int partStart = 180;
inline constexpr int partSize = 18;
inline constexpr int maxPartCount = 32;
inline constexpr int tailStart = 756;
inline constexpr int tailParmCount = 100;
/// Where the part count and tail length of the last dump read are kept; never sent.
inline constexpr int partCountIndex = 956;
inline constexpr int tailLengthIndex = 958;
/// Character k of the name is parameter 142 + k.
inline constexpr int nameParm = 142;
inline constexpr int countBytes = 14;
/// The first data byte of a dump message, and what a reply must exceed.
inline constexpr int dumpHeaderCount = headerCount + 1 + countBytes;

inline constexpr int masterNumbers[] = {257, 258, 259, 260, 264, 265, 266, 267, 268, 269};
inline constexpr int midiNumbers[] = {385, 386, 388, 391, 392, 393, 394, 395, 396, 397, 398,
                                      399, 400, 401, 402, 403, 404, 405, 406, 407, 408, 409};
inline constexpr int fxNumbers[] = {513, 514, 515, 516, 517, 518, 519, 520, 521, 522, 523, 524, 525, 526, 527, 528};
inline constexpr int channelNumbers[] = {139, 140, 141};
inline constexpr int partNumbers[] = {130, 131, 132, 133, 134, 135, 136, 137, 138};

/// The byte of a non-part parameter number: its list's first byte + 2 × its place; none else.
constexpr std::optional<int> byteOf(int p) {
  const auto in = [p](std::span<const int> list, int first) -> std::optional<int> {
    for (std::size_t k = 0; k < list.size(); ++k) {
      if (list[k] == p) return first + 2 * static_cast<int>(k);
    }
    return std::nullopt;
  };
  if (auto b = in(masterNumbers, masterStart)) return b;
  if (auto b = in(midiNumbers, midiStart)) return b;
  if (auto b = in(fxNumbers, fxStart)) return b;
  return in(channelNumbers, channelStart);
}

/// "1A" ... "16B" with two ports, "1" ... "16" (or 32) with one.
std::string channelName(int channel, bool twoPorts);

/// 10 master, 22 MIDI, 16 effect, 3 channel and 32 × 9 part parameters.
const zv::Parms& parms();
/// The seven group counts of a dump of `parts` parts.
zv::Bytes groupCounts(int parts);
/// One 1C message: the groups, the stored number of parts (1-32) and tail bytes (1-200).
const zv::ToMidiFn<zv::Bytes>& dumpToMidi();
/// A dump message's groups into the body by its own counts.
void parseDump(const zv::Bytes& message, zv::Bytes& body);
/// The first 1C message, else 960 zero bytes.
const zv::FromMidiFn<zv::Bytes>& dumpFromMidi();
/// The 16 name characters as parameters 142-157.
const zv::ToMidiFn<zv::Bytes>& nameToMidi();
/// F0 18 0F dd 55 1C ... F7 of more than 6 bytes.
bool isSetupDump(const zv::Bytes& bytes);
const zv::ValidBundle& validBundle();
/// "Setup".
const TrussRef& patchTruss();
/// The setup of one model, whose Random keeps to the model's channels and to the presets each
/// part's ROM has.
TrussRef patchTruss(const Model& model);
/// Random values of the channels and part presets of a setup of `channelCount` channels.
zv::SynthPathInts randomValues(int channelCount);
/// Within 50 ms: up to 7 changes as parameter edits (a part's preset with its ROM), else the
/// whole setup; 10 ms after each.
const zv::MidiTransform& patchTransform();

}  // namespace Setup

/// The model's channel names, one per MIDI channel.
zv::OptionMap channelOptions(const Model& model);

/// Which preset (and ROM) each of the 128 program changes selects.
namespace Map {

inline constexpr int bodyCount = 512;
inline constexpr int programCount = 128;
/// F0 18 0F dd 55 16, the body, F7.
inline constexpr int dumpCount = headerCount + 514;

/// [pgm, i(p), preset] at 2p, [pgm, i(p), bank] at 256 + 2p.
const zv::Parms& parms();
const zv::ToMidiFn<zv::Bytes>& dumpToMidi();
/// The 512 bytes after F0 18 0F dd 55 16; zeros where the data ends.
const zv::FromMidiFn<zv::Bytes>& fromMidi();
/// A random ROM for each program and a preset it has, or "Off".
zv::SynthPathInts randomValues();
/// "Preset Map".
const TrussRef& patchTruss();
/// Every change sends the whole map: within 100 ms, once per changed entry (once for 128 or more).
const zv::MidiTransform& patchTransform();

namespace Controller {
/// One program's preset and ROM, under the index the page gives it.
const zv::PatchController& programController();
/// 32 programs from `first` on, four to a row.
zv::PatchController page(int first);
/// Four pages of 32 programs behind a switcher.
const zv::PatchController& controller();
}  // namespace Controller

}  // namespace Map

namespace Tuning {

inline constexpr std::uint8_t nonRealTimeId = 0x7E;
inline constexpr std::uint8_t realTimeId = 0x7F;
inline constexpr std::uint8_t tuningSubId = 0x08;
inline constexpr std::uint8_t dumpRequestSubId = 0x00;
inline constexpr std::uint8_t bulkDumpSubId = 0x01;
inline constexpr std::uint8_t noteChangeSubId = 0x02;

/// Every key its own note, no fraction.
zv::Bytes initBody();
/// C-2 at 0.
const zv::ParmSpan& noteSpan();
/// [key, i(k), coarse] at 3k, [key, i(k), fine] (1/64 semitone) at 3k + 1.
const zv::Parms& parms();
/// Coarse as its byte; fine as twice the value in byte 3k + 1, clearing 3k + 2.
const zv::PackFn& packFn();
const zv::UnpackFn& unpackFn();
/// "User 1" ... "User 12" at 0-11.
const zv::OptionMap& tableOptions();
/// The table being edited: the extra value [tune]/[number], 0 without an editor.
const zv::EditorValueTransform& numberTransform();

/// "User Tuning nnn" padded to 16.
zv::Bytes nameBytes(int number);
/// The exclusive or of the bytes after F0, masked to 7 bits.
std::uint8_t checksum(const zv::Bytes& bytes, std::size_t end);
zv::MidiMessage bulkDump(const zv::Bytes& body, int number, int deviceId);
zv::MidiMessage dumpRequest(int number, int deviceId);
zv::MidiMessage noteChange(int number, int key, std::uint8_t xx, std::uint8_t yy, std::uint8_t zz, int deviceId);
/// 408 bytes: F0 7E .. 08 01 .. F7.
bool isBulkDump(const zv::MidiMessage& message);
int tableNumber(const zv::MidiMessage& message);
zv::Bytes body(const zv::MidiMessage& message);

const zv::ToMidiFn<zv::Bytes>& toMidi();
const zv::FromMidiFn<zv::Bytes>& fromMidi();
const zv::ValidBundle& valid();
/// "Tuning Table".
const TrussRef& patchTruss();
/// Up to 7 changes as single note changes, else the whole table; 10 ms after each.
const zv::MidiTransform& patchTransform();
const zv::FetchTransform& fetchTransform();

const zv::ToMidiFn<zv::BankBody>& bankToMidi();
const zv::FromMidiFn<zv::BankBody>& bankFromMidi();
bool isCompleteBank(const zv::Bytes& bytes);
const zv::ValidBundle& bankValid();
/// The twelve tables.
const BankRef& bankTruss();
const zv::MidiTransform& bankTransform();
const zv::FetchTransform& bankFetchTransform();

}  // namespace Tuning

// ---- The editor ----

/// [bank, patch, i(n)] for the four user banks.
const std::vector<zv::SynthPath>& bankPaths();
/// The eleven stored objects of a model with their fetches, outputs, channels, slot names,
/// name outputs and extra values.
std::shared_ptr<zv::BasicEditorTruss> editorTruss(const Model& model);

// ---- The voice editor ----

namespace Voice::Controller {

/// One patch cord under [mtrx, i(index)], its source menu labelled `label` and the cord's number;
/// dimmed while its source or destination is 0.
zv::PatchController cord(const std::string& label);
/// One link under [link, i(index)], dimmed while it plays no preset.
zv::PatchController link();
const zv::PatchController& general();
const zv::PatchController& arp();
const zv::PatchController& cords();
const zv::PatchController& fx();
const zv::PatchController& bottom();
/// The preset level: tuning, riff, controllers, arpeggiator, links, cords and effects.
const zv::PatchController& common();

/// attack/0, attack/1, decay/0, decay/1, release/0, release/1.
const std::vector<zv::SynthPath>& envSegments();
/// Each segment's rate, then its level.
const std::vector<zv::SynthPath>& envSegmentParams();
/// mode and the twelve segment values.
const std::vector<zv::SynthPath>& envCopyPaths();
/// Each segment's rate / 127 to time/k, then its level / 100 to level/k.
const std::vector<zv::PatchControllerDisplayMap>& envDisplayMaps();
/// Factory mode hides the rates and levels (and the display); Tempo gives the rates note values.
zv::PatchControllerAttrChanges envModeChanges(int mode, bool hidesDisplay, const std::vector<zv::SynthPath>& segments);
zv::PatchControllerEffect envModeEffect(const std::vector<zv::SynthPath>& segments, bool hidesDisplay);
/// The filter knobs' scales and labels for the type; both dimmed while the filter is off.
zv::PatchControllerAttrChanges filterTypeChanges(int filterType);
const zv::PatchControllerEffect& filterTypeEffect();

zv::PatchController env(int n, const std::string& label, bool repeat, bool bipolar);
zv::PatchController paletteEnv(int n, const std::string& label, bool repeat, bool bipolar);
zv::PatchController paletteRelease(int n);
zv::PatchController paletteLfo(int n);
zv::PatchController palettePage(zv::PatchControllerBuilder top, int env, const std::string& label, bool repeat, bool bipolar,
                                zv::PatchControllerEffects effects);
const zv::PatchController& layerLfo();
const zv::PatchController& layerTopLeft();
const zv::PatchController& layerTopMiddle();
const zv::PatchController& layerTopRight();
const zv::PatchController& envs();
/// A switcher of four groups and six cords of the layer.
const zv::PatchController& layerCords();
/// The layer's 24 cords, the layer its index.
const zv::PatchController& layerCordsPage();
const zv::PatchController& pitchPalette();
const zv::PatchController& filterPalette();
const zv::PatchController& ampPalette();

/// A layer is dimmed while it plays instrument 0 of a ROM other than the user's.
const zv::PatchControllerEffect& instrumentDimEffect();
const zv::PatchController& layerTop();
/// One layer, the layer its index.
const zv::PatchController& layer();
/// The column four times side by side, one per layer, each with its copy and paste button.
zv::PatchController palettes(const zv::PatchController& column, const std::string& pasteType);
/// The voice editor: Common, the four layers, the Pitch, Filter and Amp palettes, the layers' cords.
const zv::PatchController& controller();

}  // namespace Voice::Controller

// ---- The setup, arpeggio and tuning pages ----

namespace Setup::Controller {

inline constexpr int partsPerPage = 8;
/// "Chan " and the names of the page's first and last channel, joined by an en dash.
std::string pageLabel(const Model& model, int page);
/// The label of the preset menu of a part row: "<channel> Preset".
zv::PatchControllerEffect presetLabelEffect(const Model& model);
/// The three channel controls offer the model's own channels; the output format shows only
/// with a digital output. Set when the page is shown or the setup replaced.
zv::PatchControllerEffect commonEffect(const Model& model);
/// One MIDI part under [part, i(index)]; dimmed while it is off.
zv::PatchController part(const Model& model);
/// Eight parts; row j of page k edits part 8k + j.
zv::PatchController parts(const Model& model);
/// Master, MIDI, controller and effect settings.
zv::PatchController common(const Model& model);
/// "Main" and one page per eight channels of the model.
zv::PatchController controller(const Model& model);

}  // namespace Setup::Controller

namespace ArpPattern::Controller {

/// Note, velocity, duration and repeat of [step, i(index)]; the last three hidden at "End".
const zv::PatchController& stepController();
/// The steps after the first "End" dimmed.
const zv::PatchControllerEffect& stepDimEffect();
/// The pattern menu and 32 steps in two rows.
const zv::PatchController& controller();

}  // namespace ArpPattern::Controller

namespace Tuning::Controller {

inline constexpr int octaveCount = (keyCount + 11) / 12;
inline constexpr int octavesPerRange = 4;
inline constexpr int rangeCount = (octaveCount + octavesPerRange - 1) / octavesPerRange;

/// Keys 12o up to the lower of 12o + 12 and 128: [first, end).
std::pair<int, int> keyRange(int octave);
/// [key, i(k), coarse] and [key, i(k), fine] of each key of the octave.
std::vector<zv::SynthPath> octavePaths(int octave);
/// Each key its own note, fine 0, in the order of the paths.
std::vector<int> octaveInit(int octave);
/// One key's note and fine offset, labelled with the key's name.
const zv::PatchController& keyController();
/// Twelve keys (eight in the top octave) and the octave's copy menu.
const zv::PatchController& octaveController();
/// Four octaves (three in the top range).
const zv::PatchController& rangeController();
/// The table menu and three tabs of octaves.
const zv::PatchController& controller();

}  // namespace Tuning::Controller

// ---- The module ----

/// Setup, Voice, Preset Map, Arp Pattern, Tuning Table; then the banks.
std::vector<zv::ModuleTrussSection> moduleSections(const Model& model);
/// The module of a model around its editor.
std::shared_ptr<const zv::BasicModuleTruss> moduleTruss(const std::shared_ptr<const zv::BasicEditorTruss>& editor, const Model& model);

/// Builds a control's span from the ROM value beside it and the page's parameters.
using NameSpanFn = std::function<zv::ParmSpan(int rom, const zv::SynthPathMap<zv::Parm>& params)>;
/// Gives the control at `ctrl` the span of the ROM at `rom` (0 when absent) on the page's
/// first show, a prefix change, a patch replacement, a change of the ROM value and a change of
/// the editor's user names; nothing on other events.
zv::PatchControllerEffect nameOptionsEffect(const zv::SynthPath& ctrl, const zv::SynthPath& rom, NameSpanFn span);
zv::PatchControllerEffect presetNameOptionsEffect(const zv::SynthPath& ctrl, const zv::SynthPath& rom, bool off);
zv::PatchControllerEffect instrumentNameOptionsEffect(const zv::SynthPath& ctrl, const zv::SynthPath& rom);
zv::PatchControllerEffect riffNameOptionsEffect(const zv::SynthPath& ctrl, const zv::SynthPath& rom);
zv::PatchControllerEffect arpNameOptionsEffect(const zv::SynthPath& ctrl, const zv::SynthPath& rom);
/// The user patterns' span at `ctrl`, rebuilt when their names change.
zv::PatchControllerEffect userArpNameOptionsEffect(const zv::SynthPath& ctrl);

}  // namespace Sablo::P2K

// The twelve models: each namespace holds its model, its editor and its module, each built once.
namespace Sablo::B3 {
const P2K::Model& model();
const std::shared_ptr<const zv::BasicEditorTruss>& editorTruss();
const std::shared_ptr<const zv::BasicModuleTruss>& moduleTruss();
}
namespace Sablo::B3Turbo {
const P2K::Model& model();
const std::shared_ptr<const zv::BasicEditorTruss>& editorTruss();
const std::shared_ptr<const zv::BasicModuleTruss>& moduleTruss();
}
namespace Sablo::MoPhatt {
const P2K::Model& model();
const std::shared_ptr<const zv::BasicEditorTruss>& editorTruss();
const std::shared_ptr<const zv::BasicModuleTruss>& moduleTruss();
}
namespace Sablo::Orbit3 {
const P2K::Model& model();
const std::shared_ptr<const zv::BasicEditorTruss>& editorTruss();
const std::shared_ptr<const zv::BasicModuleTruss>& moduleTruss();
}
namespace Sablo::PlanetEarth {
const P2K::Model& model();
const std::shared_ptr<const zv::BasicEditorTruss>& editorTruss();
const std::shared_ptr<const zv::BasicModuleTruss>& moduleTruss();
}
namespace Sablo::Proteus1000 {
const P2K::Model& model();
const std::shared_ptr<const zv::BasicEditorTruss>& editorTruss();
const std::shared_ptr<const zv::BasicModuleTruss>& moduleTruss();
}
namespace Sablo::Proteus2000 {
const P2K::Model& model();
const std::shared_ptr<const zv::BasicEditorTruss>& editorTruss();
const std::shared_ptr<const zv::BasicModuleTruss>& moduleTruss();
}
namespace Sablo::TurboPhatt {
const P2K::Model& model();
const std::shared_ptr<const zv::BasicEditorTruss>& editorTruss();
const std::shared_ptr<const zv::BasicModuleTruss>& moduleTruss();
}
namespace Sablo::VintagePro {
const P2K::Model& model();
const std::shared_ptr<const zv::BasicEditorTruss>& editorTruss();
const std::shared_ptr<const zv::BasicModuleTruss>& moduleTruss();
}
namespace Sablo::Virtuoso2000 {
const P2K::Model& model();
const std::shared_ptr<const zv::BasicEditorTruss>& editorTruss();
const std::shared_ptr<const zv::BasicModuleTruss>& moduleTruss();
}
namespace Sablo::XL1Turbo {
const P2K::Model& model();
const std::shared_ptr<const zv::BasicEditorTruss>& editorTruss();
const std::shared_ptr<const zv::BasicModuleTruss>& moduleTruss();
}
namespace Sablo::XtremeLead1 {
const P2K::Model& model();
const std::shared_ptr<const zv::BasicEditorTruss>& editorTruss();
const std::shared_ptr<const zv::BasicModuleTruss>& moduleTruss();
}
