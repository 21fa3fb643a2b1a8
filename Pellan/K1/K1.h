#pragma once

// The K1 family (K1, K1m, K1r): the message frame F0 40 0n ... F7 with a checksum in every
// stored patch, names in the instrument's own characters, the module's global settings, and the
// single with its bank of 32. Every value is built once, on first use, and shared; any thread
// may read it.
//
// The editor does not use an edit buffer: it writes the edited single into a memory the
// musician picks on the Global page (the scratch single) and selects it with a program change.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ZVAPI/Midi/ToMidiFn.h"
#include "ZVAPI/Parameters/NamePackIso.h"
#include "ZVAPI/Vocabulary/ByteTransform.h"
#include "ZVAPI/Vocabulary/Bytes.h"
#include "ZVAPI/Vocabulary/EditorValueTransform.h"
#include "ZVAPI/Vocabulary/SynthPathTree.h"
#include "ZVAPI/Vocabulary/SysexBodyData.h"

namespace zv {
struct Parm;
struct Parms;
struct ParmSpan;
struct PackIso;
struct MidiTransform;
struct PatchController;
struct PatchControllerConfigParam;
struct PatchControllerAttrChange;
class AnySynthEditor;
class JSONPatchTruss;
class BackupTruss;
class BasicEditorTruss;
class BasicModuleTruss;
struct ModuleTrussSection;
struct ValidBundle;
class SysexTruss;
class SinglePatchTruss;
template <class PT>
class SomeBankTruss;
}  // namespace zv

namespace Pellan::K1 {

// ---- Frame ----

/// F0 40, the channel of the global settings, the function byte, 00 03, the input, F7.
zv::ToMidiFn<zv::Bytes> sysex(std::uint8_t function);
/// The bytes with the last replaced by (A5 + the sum of the others) & 7F; empty stays empty.
zv::Bytes checksummed(const zv::Bytes& patch);
/// One patch (function 20): 00, the location, the checksummed body.
zv::ToMidiFn<zv::Bytes> oneDump(zv::ByteTransform location);
/// A whole block (function 21): 00, the block byte, every body checksummed, in one message.
zv::ToMidiFn<zv::BankBody> blockDump(std::uint8_t block);
/// A file of one dump of this function, of this size (F0 to F7), on any channel: the maker, the
/// function and the group bytes of every K1 dump, so another instrument's file of the same length
/// is not read as a patch or a bank.
zv::ValidBundle dumpValidity(std::uint8_t function, int size);
/// The bodies checksummed and joined; empty bodies add nothing.
zv::Bytes bankBody(const zv::BankBody& bodies);

inline constexpr std::uint8_t oneRequestFunction = 0x00;
inline constexpr std::uint8_t blockRequestFunction = 0x01;
inline constexpr std::uint8_t paramFunction = 0x10;
inline constexpr std::uint8_t oneDumpFunction = 0x20;
inline constexpr std::uint8_t blockDumpFunction = 0x21;

/// The block bytes and names of the two single blocks: 00 "I" and 20 "i".
inline constexpr std::array<std::uint8_t, 2> blockLocations{0x00, 0x20};
inline constexpr std::array<std::string_view, 2> blockNames{"I", "i"};
/// The block byte of the 32 multis.
inline constexpr std::uint8_t multiBlock = 0x40;

/// The editor value plus `offset` as a location byte (kept within 0-127, so a hand-edited
/// setting cannot end the message).
zv::ByteTransform scratchLocation(const zv::EditorValueTransform& value, int offset);
/// [global] channel, default 0.
const zv::EditorValueTransform& channel();
/// [global] patch: the single's location the editor writes to, default 63.
const zv::EditorValueTransform& scratchSingle();
/// [global] perf: the multi the editor writes to, default 31 (location + 64).
const zv::EditorValueTransform& scratchMulti();

// ---- Names ----

/// The three bytes that show other characters than their ASCII ones: 5C "¥", 7E "→", 7F "←".
const std::map<std::uint8_t, std::string>& charMap();
/// The same, character to byte.
const std::map<std::string, std::uint8_t>& byteMap();
/// Writes the name into bytes [lo, hi) in the instrument's characters, cut or padded with
/// spaces; a character it cannot show is dropped. Nothing when the range does not fit.
void packName(zv::Bytes& patch, const std::string& name, zv::NamePackIso::Range range);
/// The name in [lo, hi) without the spaces after it; other bytes skipped. Empty when the range
/// does not fit.
std::string unpackName(const zv::Bytes& patch, zv::NamePackIso::Range range);
/// The name coding over bytes 0-9, as singles and multis keep their names.
const zv::NamePackIso& nameIso();
/// "A-1" ... "D-8" for slots 0-31.
std::string slotName(int slot);

// ---- Global settings ----

/// channel (shown 1-16), patch (IA-1 ... iD-8), perf (A-1 ... D-8).
const zv::Parms& globalParms();
/// "Global": JSON, never sent; initial data "k1-global".
const std::shared_ptr<const zv::JSONPatchTruss>& globalTruss();
/// "MIDI Channel", "Scratch Single", "Scratch Multi" in one row.
const zv::PatchController& globalController();

// ---- Single parameters ----

inline constexpr int singleBodyCount = 88;
inline constexpr int singleDumpCount = 97;
inline constexpr int singleBankCount = 32;
inline constexpr int singleBankDumpCount = 2825;

/// The coarse byte while the source follows the keyboard: 60-108, shown -24 ... +24.
const zv::ParmSpan& coarseSpan();
/// The same byte while it does not: a fixed key, 0 = "C-4".
const zv::ParmSpan& fixedKeySpan();
/// Wave bits 0-6 in the parameter's byte, bit 7 in bit 0 of the byte four further on.
const zv::PackIso& wavePack();
/// "1: SIN 1st" ... "256: PIANO NOISE ALT".
const std::vector<std::string>& waveOptions();
const zv::Parms& singleCommonParms();
const zv::Parms& sourceMuteParms();
const zv::Parms& sourceParms();
/// The 97 parameters: common, the four mutes, the four sources.
const zv::Parms& singleParms();
/// n for a path src/n/..., else 0.
int sourceIndex(const zv::SynthPath& path);

// ---- Single ----

/// The one-patch dump to the scratch single.
const zv::ToMidiFn<zv::Bytes>& singleToMidi();
/// A program change to the scratch single on the global channel.
const zv::ToMidiFn<zv::Bytes>& singleProgramChange();
/// The dump, then the program change.
const zv::ToMidiFn<zv::Bytes>& singleSend();
/// Slot `slot` of single block `block` (0 "I", 1 "i"): the dump to location slot + 32 × block.
zv::ToMidiFn<zv::Bytes> singleSlotDump(int slot, int block);
/// The parameter message of one edit (10 ms), or the whole single and its program change
/// (100 ms) for a path without a parameter number.
std::optional<std::pair<zv::ToMidiFn<zv::Bytes>, int>> singleParamMessage(const zv::Bytes& body, const zv::SynthPath& path,
                                                                          const zv::Parm* parm, int value);
/// Random values a musician can play: full volume, every source sounding and following the
/// keyboard near its written pitch, without delay.
zv::SynthPathInts singleRandomize();
/// Within 100 ms: up to seven values as parameter messages, more as the whole single; a rename as
/// ten character messages 50 ms apart.
const zv::MidiTransform& singleMidiTransform();

using SingleTrussRef = std::shared_ptr<const zv::SinglePatchTruss>;
using SingleBankRef = std::shared_ptr<const zv::SomeBankTruss<zv::SinglePatchTruss>>;
/// "Single": 88 bytes, read from and written as the 97-byte dump; initial data "k1-single".
const SingleTrussRef& singleTruss();
/// 32 singles in one 2,825-byte block dump (block byte 00); initial data "k1-single-bank".
const SingleBankRef& singleBankTruss();

// ---- Multi ----

inline constexpr int multiBodyCount = 76;
inline constexpr int multiDumpCount = 85;
inline constexpr int multiBankCount = 32;
inline constexpr int multiBankDumpCount = 2441;

/// "A-1" ... "D-8": a part's single within its block.
const std::vector<std::string>& singleNumberOptions();
/// A zone key, 0 = "C-2".
const zv::ParmSpan& zoneSpan();
/// Mode bit 0 in bit 6 of the part's byte 35 + n, bit 1 in bit 6 of byte 43 + n.
const zv::PackIso& partModePack();
/// Each part's 11 parameters, part by part.
const zv::Parms& multiPartParms();
/// Volume, then the eight parts.
const zv::Parms& multiParms();
/// The scratch multi's location, 64 + its number.
const zv::ByteTransform& multiLocation();
/// The one-patch dump to the scratch multi.
const zv::ToMidiFn<zv::Bytes>& multiToMidi();
/// A program change to the scratch multi's location on the global channel.
const zv::ToMidiFn<zv::Bytes>& multiProgramChange();
/// The dump, then the program change.
const zv::ToMidiFn<zv::Bytes>& multiSend();
/// Multi `slot` of the bank: the dump to location 64 + slot.
zv::ToMidiFn<zv::Bytes> multiSlotDump(int slot);
/// Every edit and rename sends the whole multi and selects it, at most once in 200 ms.
const zv::MidiTransform& multiMidiTransform();
/// A changed multi of the bank alone, to its own location, 150 ms after it.
const zv::MidiTransform& multiBankMidiTransform();
/// "Multi": 76 bytes, read from and written as the 85-byte dump; initial data "k1-multi".
const SingleTrussRef& multiTruss();
/// 32 multis in one 2,441-byte block dump (block byte 40); initial data "k1-multi-bank".
const SingleBankRef& multiBankTruss();

// ---- Single page ----

/// delay, attack, decay, sustain, release: what the envelope display and its menu show.
const std::vector<zv::SynthPath>& envelopePaths();
/// "Source 1" ... "Source 4".
std::string sourceLabel(int index);
/// Sources 3 and 4 hidden while the single has two sources; a muted source's panel faded.
/// Nothing without a structure value.
std::vector<zv::PatchControllerAttrChange> sourcePanelChanges(const zv::SynthPathInts& values);
/// One source under [src, n], with its envelope ("K1Envelope") and source ("K1Source") menus.
const zv::PatchController& sourceController();
/// The common, vibrato and auto bend panels above the four sources.
const zv::PatchController& singleController();

// ---- Multi page ----

/// "Single 1" ... "Single 8".
std::string partLabel(int index);
/// The "Single" menu of a part lists the names the editor publishes for its block: patch/name/b.
zv::PatchControllerConfigParam partNameParam(int block);
/// One part under [part, n]: single, block, level, zone, velocity switch, poly, channel, output,
/// transpose and tune, and "Mode" on the K1; faded while its poly is "0".
const zv::PatchController& partController(bool withMode);
/// The K1's multi page: volume, then the eight parts.
const zv::PatchController& multiController();
/// The K1m's and K1r's: the same without "Mode".
const zv::PatchController& multiControllerNoMode();

// ---- Editor and backup ----

/// [perf, bank]: where the editor keeps the multi bank.
const zv::SynthPath& multiBankPath();
/// The backup's parts: [bank, 0] block I, [bank, 1] block i, [perf, bank] the multis.
const std::vector<std::pair<zv::SynthPath, std::shared_ptr<const zv::SysexTruss>>>& backupMap();
/// The part of a block dump by its block byte (00, 20, 40); nothing for any other message.
std::optional<zv::SynthPath> backupPath(const zv::Bytes& message);
/// The block dumps of the parts the backup holds, in the order I, i, multis, channel byte 00.
zv::MidiMessages backupMessages(const std::map<zv::SynthPath, zv::SysexBodyData>& backup);
/// "K1": the three banks fetched, filed and sent together.
const std::shared_ptr<const zv::BackupTruss>& backupTruss();
/// The editor of the three models under a display name: the global settings (never fetched or
/// sent), the single and the multi (written to the scratch memories and selected), the three
/// banks and the backup.
std::shared_ptr<const zv::BasicEditorTruss> editorTruss(const std::string& name);

// ---- Modules ----

/// Global, Single, Multi (with `multiPage`); the three banks; the backup.
std::vector<zv::ModuleTrussSection> sections(const zv::PatchController& multiPage);
/// A model of the family on its own editor: folders, colours, and the Single item first.
std::shared_ptr<const zv::BasicModuleTruss> k1ModuleTruss(const std::string& model, const std::string& subid,
                                                          const zv::PatchController& multiPage);
/// "K1", id "pellan.k1".
const std::shared_ptr<const zv::BasicModuleTruss>& moduleTruss();

}  // namespace Pellan::K1

namespace Pellan::K1m {
/// "K1m": the K1's description without the parts' Mode switch.
const std::shared_ptr<const zv::BasicModuleTruss>& moduleTruss();
}  // namespace Pellan::K1m

namespace Pellan::K1r {
/// "K1r": the same as the K1m under its own name.
const std::shared_ptr<const zv::BasicModuleTruss>& moduleTruss();
}  // namespace Pellan::K1r
