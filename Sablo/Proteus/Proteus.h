#pragma once

// What the Proteus/1 and the Proteus/2 share: the message frame, the 14-bit numbers every body
// and message carries, parameter changes and requests, the parameter-by-parameter fetch, and
// the preset (the voice) with its user bank of 64. The two models differ only in the values
// they hand these builders: their instrument lists, chorus maximum and initial files. Every
// static value is built once, on first use, and shared; any thread may read it.
//
// Every message is F0 18 04 dd, a command byte, its data, F7. The device byte dd is the global
// settings' device ID (0 where no editor is at hand, as in files).

#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ZVAPI/Editors/FetchTransform.h"
#include "ZVAPI/Midi/FromMidiFn.h"
#include "ZVAPI/Midi/RxMidi.h"
#include "ZVAPI/Midi/ToMidiFn.h"
#include "ZVAPI/Parameters/NamePackIso.h"
#include "ZVAPI/Parameters/PackIso.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SysexTruss.h"
#include "ZVAPI/Vocabulary/Bytes.h"
#include "ZVAPI/Vocabulary/EditorValueTransform.h"
#include "ZVAPI/Vocabulary/Miso.h"

namespace zv {
class AnySysexPatchBank;
class BasicEditorTruss;
class BasicModuleTruss;
struct ByteTransform;
struct PatchController;
struct PatchControllerPanelItem;
struct PatchControllerEffect;
struct PatchControllerAttrChange;
struct MidiTransform;
class SinglePatchTruss;
template <class PT>
class SomeBankTruss;
struct SysexMessageShape;
struct ValidBundle;
}  // namespace zv

namespace Sablo::Proteus {

// ---- The frame and the 14-bit numbers ----

inline constexpr std::uint8_t makerByte = 0x18;
inline constexpr std::uint8_t productByte = 0x04;
inline constexpr std::uint8_t presetRequestCommand = 0x00;
inline constexpr std::uint8_t presetDataCommand = 0x01;
inline constexpr std::uint8_t paramRequestCommand = 0x02;
inline constexpr std::uint8_t paramValueCommand = 0x03;

/// The global settings' device ID (global/deviceId), 0 without one.
const zv::EditorValueTransform& deviceId();
/// F0 18 04, the device byte, the input, F7.
const zv::ByteTransform& sysexWrapBytes();
/// A message of the family's with this command byte, from any device, of this size.
zv::SysexMessageShape frameShape(std::uint8_t command, int size);
/// Data of `size` bytes made of messages of these kinds only.
zv::ValidBundle framedValidity(std::vector<int> sizes, std::vector<zv::SysexMessageShape> kinds);

/// A number or value as two 7-bit bytes, low first, in 14-bit two's complement.
zv::Bytes bytes14(int value);
/// Writes `value` at body index `index` (bytes 2i and 2i+1); nothing when 2i+1 is past the body.
void pack14(zv::Bytes& body, int index, int value);
/// The signed value at body index `index`; none when byte 2i+1 is past the body.
std::optional<int> unpack14(const zv::Bytes& body, int index);

// ---- Parameter messages ----

/// 03, the number, the value.
zv::ToMidiFn<zv::Bytes> paramChange(int parm, int value);
/// 03, the number, then body bytes b and b+1 as they stand.
zv::ToMidiFn<zv::Bytes> paramChangeByte(int parm, int byte);
/// 03, the number, then the transform's bytes.
zv::ToMidiFn<zv::Bytes> paramChange(int parm, const zv::ByteTransform& value);
/// 03, the number, lsb, msb.
zv::ToMidiFn<zv::Bytes> paramChange(int parm, std::uint8_t lsb, std::uint8_t msb);
/// 02, the number.
zv::ToMidiFn<zv::Bytes> paramRequest(int parm);

/// A request of no data (04 the tuning table, 06 the preset map).
zv::ToMidiFn<zv::Bytes> request(std::uint8_t command);
/// A body of `count` numbers from `base` on, from parameter-value messages in any order; short
/// messages and other numbers change nothing. The command byte is not looked at.
zv::Bytes bodyFromParamMessages(std::span<const zv::ByteSpan> messages, int base, int count);
/// The same of the sysex messages of a list: any other message is too short to be read.
zv::Bytes bodyFromParamMessages(const zv::MidiMessages& messages, int base, int count);
/// The bytes of the list's sysex messages where they are held, in order.
std::vector<zv::ByteSpan> sysexViews(const zv::MidiMessages& messages);
/// A parameter with number p at body index p - base.
zv::PackFn packByNumber(int base);
zv::UnpackFn unpackByNumber(int base);
/// 03, the parameter's number and its new value, then 10 ms: an edit of the map or the global
/// settings.
std::optional<std::pair<zv::ToMidiFn<zv::Bytes>, int>> paramValueChange(const zv::SynthPath& path, const zv::Parm* parm, int value);

/// The request for one parameter awaiting its 10-byte reply, then 10 ms. Throws what the device
/// ID lookup throws.
zv::FetchSteps paramFetchCommands(int parm, const zv::AnySynthEditor* editor);
/// Every parameter lo...hi requested in rising order; a failing request ends the fetch.
zv::FetchTransform paramRangeFetch(int lo, int hi);
/// The same for the numbers given, in their order.
zv::FetchTransform paramListFetch(std::vector<int> numbers);

namespace Voice {

using TrussRef = std::shared_ptr<const zv::SinglePatchTruss>;
using BankRef = std::shared_ptr<const zv::SomeBankTruss<zv::SinglePatchTruss>>;

inline constexpr int bodyCount = 256;
inline constexpr int parmCount = 128;
/// 128 parameter-value messages of 10 bytes.
inline constexpr int fileCount = 1280;
/// One preset data message.
inline constexpr int presetDumpCount = 265;
inline constexpr int bankCount = 64;
/// The bank's slots are the user presets 64-127.
inline constexpr int firstUserPreset = 64;
inline constexpr int bankFileCount = bankCount * presetDumpCount;
/// The numbers of the two layers' wave parameters.
inline constexpr int waveParms[] = {23, 41};

/// One instrument of a model's ROMs: its number on its ROM, the ROM, and its name. Its position
/// in the model's list is what the voice's wave options count.
struct Instrument {
  int number;
  int rom;
  std::string_view name;
};
using Instruments = std::span<const Instrument>;
/// ROM → (number → position); a later entry with the same ROM and number wins.
using InstrumentMap = std::map<int, std::map<int, int>>;

/// What a wave parameter stores for an instrument: number | ROM << 8.
constexpr int instrumentValue(const Instrument& instrument) { return instrument.number | (instrument.rom << 8); }
InstrumentMap instrumentMap(Instruments instruments);
/// Option k writes the value of list entry k at body index `parm` (nothing past the list); a
/// stored value whose ROM and number the map lacks reads as no value.
zv::PackIso instrumentPackIso(Instruments instruments, int parm, const InstrumentMap& map);

/// Notes from C-2 at 0.
const zv::Miso::TextIso& noteIso();
/// The 116 parameters 12-127, wave options from `instruments` and chorus 0...chorusMax.
zv::Parms parms(Instruments instruments, int chorusMax);

/// The twelve characters at body indexes 0-11, one to a parameter.
const zv::NamePackIso& namePack();
/// 128 parameter-value messages, 0 first.
const zv::ToMidiFn<zv::Bytes>& toMidi();
/// One preset data message whole; otherwise the parameter-value messages wherever they come.
const zv::FromMidiFn<zv::Bytes>& fromMidi();
/// 01, the preset number, the 256 body bytes, their checksum.
zv::ToMidiFn<zv::Bytes> presetDump(int preset);
/// "Voice": valid as 128 parameter messages or one preset dump.
TrussRef patchTruss(const zv::Parms& parms, std::optional<zv::InitURL> initURL);

/// Slot i as the preset dump of i + 64.
const zv::ToMidiFn<zv::BankBody>& bankToMidi();
/// The slot of a message: its preset number modulo 64; an error under 7 bytes.
int bankLocation(zv::ByteSpan message);
/// The 64 user presets of a voice of `patchTruss`, 16,960 bytes; each slot reads as the voice
/// reads its messages (`fromMidi`).
BankRef bankTruss(const TrussRef& voice, std::optional<zv::InitURL> initURL);

/// Within 100 ms, up to 128 values as their own messages, 10 ms apart; the name as its twelve.
const zv::MidiTransform& midiTransform();

namespace Controller {

/// attack, hold, decay, sustain, release.
const std::vector<zv::SynthPath>& envPaths();
/// The envelope drawing (id `env`, 0...99 shown as 0...1) and its copy/paste/init/randomise
/// menu, shared by all three envelopes.
std::pair<zv::PatchControllerPanelItem, zv::PatchControllerEffect> envItem(const std::string& label);
/// envItem("Aux"), built once.
const std::pair<zv::PatchControllerPanelItem, zv::PatchControllerEffect>& auxEnvItem();
/// One label change of `item`: the prefix and index + 1.
std::vector<zv::PatchControllerAttrChange> numberedLabel(int index, const zv::SynthPath& item, const std::string& prefix);

/// One instrument under its index ("Primary" 0, "Secondary" 1); Chorus a checkbox when
/// chorusMax is 1, a knob otherwise.
zv::PatchController instrumentController(int chorusMax);
/// The auxiliary envelope under `extra`.
zv::PatchController auxEnvController();
/// LFO n under lfo/n.
zv::PatchController lfoController();
/// Key/velocity routing n under velo/n, dimmed while its amount or destination is 0.
zv::PatchController keyVeloController();
/// Realtime routing n under mod/n, dimmed while its destination is 0.
zv::PatchController realtimeController();
/// The voice page.
zv::PatchController controller(int chorusMax);

}  // namespace Controller

}  // namespace Voice

namespace Global {

inline constexpr int firstParm = 256;
inline constexpr int parmCount = 176;
inline constexpr int bodyCount = 2 * parmCount;
inline constexpr int fileCount = 10 * parmCount;
/// The numbers a setting names; a fetch asks for those alone, and the others read 0.
inline constexpr int settingCount = 67;
inline constexpr int fetchedCount = 10 * settingCount;

/// The 67 settings, the 48 per-channel ones last.
const zv::Parms& parms();
/// 176 parameter messages, numbers rising.
const zv::ToMidiFn<zv::Bytes>& toMidi();
const zv::FromMidiFn<zv::Bytes>& fromMidi();
/// "Global": valid as 1,760 bytes, and as the 670 bytes of its fetch.
const std::shared_ptr<const zv::SinglePatchTruss>& patchTruss();
/// The numbers of the 67 settings, requested in rising order: the instrument need not answer
/// the numbers between them that no setting names.
const zv::FetchTransform& fetch();
/// Within 100 ms, up to 8 values as their own messages, else all 176; 10 ms after each.
const zv::MidiTransform& midiOut();

namespace Controller {

/// One MIDI channel's switches under its index, its first checkbox labelled "MIDI n".
const zv::PatchController& midiController();
/// The "Global" page: the instrument's settings over the sixteen channel strips.
zv::PatchController controller();

}  // namespace Controller

}  // namespace Global

namespace Tuning {

inline constexpr int keyCount = 128;
inline constexpr int bodyCount = 256;
/// F0 18 04 dd 05, the body, F7.
inline constexpr int dumpSize = bodyCount + 6;
inline constexpr std::uint8_t dumpCommand = 0x05;
inline constexpr std::uint8_t requestCommand = 0x04;

/// The key's path: octave/o/note/k for key 12o + k.
zv::SynthPath keyPath(int key);
/// 128 keys in 1/64 semitone, 0...8192.
const zv::Parms& parms();
/// F0 18 04 dd 05, the 256 bytes, F7.
const zv::ToMidiFn<zv::Bytes>& toMidi();
const zv::FromMidiFn<zv::Bytes>& fromMidi();
/// "Tuning".
const std::shared_ptr<const zv::SinglePatchTruss>& patchTruss();
/// Every change sends the whole dump, at most one every 300 ms, 100 ms after it.
const zv::MidiTransform& midiOut();

namespace Controller {

/// One key under its index: "Note" and "Detune" shown and written as the key's one value.
zv::PatchController keyController();
/// The "Tuning" page: one octave at a time as a keyboard, with its octave menu.
zv::PatchController controller();

}  // namespace Controller

}  // namespace Tuning

// ---- The editor and the module both models are ----

/// A user bank slot's label: slot + 64, the preset it is.
std::string userSlotLabel(int slot);
/// The list the voice page's links choose from at patch/name: every preset as "n: name", the
/// bank's names in 64-127, and -1 "Off"; nothing without a bank.
zv::SynthPathMap<zv::Parm> presetOptionsOut(const std::shared_ptr<zv::AnySysexPatchBank>& bank, std::vector<std::string> presetNames);
/// global, tune, preset, patch and bank: how each is fetched and sent.
std::shared_ptr<const zv::BasicEditorTruss> editorTruss(const std::string& displayName, const Voice::TrussRef& voice,
                                                        const Voice::BankRef& bank, std::span<const std::string_view> presetNames);
/// The sidebar: Global, Voice, Tuning, Preset Map and the Bank.
std::shared_ptr<const zv::BasicModuleTruss> moduleTruss(const std::shared_ptr<const zv::BasicEditorTruss>& editor, const std::string& subid,
                                                        int chorusMax);

}  // namespace Sablo::Proteus

namespace Sablo::Proteus1::Map {

inline constexpr int firstParm = 512;
inline constexpr int entryCount = 128;
inline constexpr int bodyCount = 256;
/// F0 18 04 dd 07, the body, F7.
inline constexpr int dumpSize = bodyCount + 6;
inline constexpr std::uint8_t dumpCommand = 0x07;
inline constexpr std::uint8_t requestCommand = 0x06;

/// Entry k at path k, number 512 + k, presets 0...191.
const zv::Parms& parms();
/// F0 18 04 dd 07, the 256 bytes, F7.
const zv::ToMidiFn<zv::Bytes>& toMidi();
/// The 256 bytes after the command byte.
const zv::FromMidiFn<zv::Bytes>& fromMidi();
/// "Map", shared by both models.
const std::shared_ptr<const zv::SinglePatchTruss>& patchTruss();
/// Within 100 ms, up to 8 entries as their own messages, else the whole map; 10 ms after each.
const zv::MidiTransform& midiTransform();

namespace Controller {

/// Eight rows "row0" to "row7" of sixteen knobs, each labelled with its entry.
zv::PatchController controller();

}  // namespace Controller

}  // namespace Sablo::Proteus1::Map

namespace Sablo::Proteus {}  // namespace Sablo::Proteus
