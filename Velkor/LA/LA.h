#pragma once

// The LA family's data (the D-110 sound module and the D-10, D-20 and D-5 keyboards share one
// address map): the framing, the system areas, the timbres, the patches, the tones and their
// banks, and the PCM waves and structures. Every value is built once, on first use, and shared;
// any thread may read it.
//
// Only light headers here: the parameter tables include this one and must stay cheap to compile.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ZVAPI/Midi/ToMidiFn.h"
#include "ZVAPI/Vocabulary/Bytes.h"
#include "ZVAPI/Vocabulary/SynthPathItem.h"
#include "ZVAPI/Vocabulary/SynthPathTree.h"
#include "ZVAPI/Vocabulary/VelkorAddress.h"

namespace zv {
struct Parms;
struct ValidBundle;
struct VelkorSysexTrussWerk;
class VelkorSinglePatchTrussWerk;
class VelkorSingleBankTrussWerk;
class VelkorMultiPatchTrussWerk;
class VelkorMultiBankTrussWerk;
class AnyVelkorSysexTrussWerk;
template <class Werk>
struct VelkorAddressMapEntry;
template <class A, class B>
struct Iso;
}  // namespace zv

namespace Velkor::LA {

// ---- Framing and address map ----

/// Model id 16, three address bytes: F0 41 dev 16 12, address, data, checksum, F7; requests
/// with 11 and three size bytes. The device byte is the editor's [deviceId] (16 without one);
/// files always carry 16. Every LA werk is made from this one.
const zv::VelkorSysexTrussWerk& laSysexWerk();

inline constexpr zv::VelkorAddress laTimbreStart{0x030000};
inline constexpr zv::VelkorAddress laKeyboardPatchStart{0x030400};
inline constexpr zv::VelkorAddress laTimbreMemoryStart{0x050000};
inline constexpr zv::VelkorAddress d110PatchMemoryStart{0x060000};
inline constexpr zv::VelkorAddress laKeyboardPatchMemoryStart{0x070000};
inline constexpr zv::VelkorAddress laSystemStart{0x100000};
/// The D-110 patch's common block lies in the system area, after the master tune.
inline constexpr zv::VelkorAddress d110PatchCommonStart{0x100001};
/// The eight temporary timbres lie 10 hex apart.
inline constexpr zv::VelkorAddress laTimbreStride{0x10};

// ---- Option texts ----

inline constexpr std::array<std::string_view, 8> laReverbTypeTexts{"Room 1", "Room 2",      "Hall 1",      "Hall 2",
                                                                   "Plate",  "Tap Delay 1", "Tap Delay 2", "Tap Delay 3"};
/// Values 0-15 are channels 1-16; 16 receives nothing.
inline constexpr std::array<std::string_view, 17> laChannelTexts{"1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",
                                                                 "10", "11", "12", "13", "14", "15", "16", "Off"};
inline constexpr std::array<std::string_view, 4> laToneGroupTexts{"A", "B", "Int", "Rhythm"};
// clang-format off
inline constexpr std::array<std::string_view, 64> laToneNumberTexts{
    "1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",  "10", "11", "12", "13", "14", "15", "16",
    "17", "18", "19", "20", "21", "22", "23", "24", "25", "26", "27", "28", "29", "30", "31", "32",
    "33", "34", "35", "36", "37", "38", "39", "40", "41", "42", "43", "44", "45", "46", "47", "48",
    "49", "50", "51", "52", "53", "54", "55", "56", "57", "58", "59", "60", "61", "62", "63", "64"};
// clang-format on
inline constexpr std::array<std::string_view, 4> laAssignModeTexts{"Poly 1", "Poly 2", "Poly 3", "Poly 4"};
/// The D-110's outputs: 0 and 1 both go to the mix.
inline constexpr std::array<std::string_view, 8> d110OutAssignTexts{"Mix",     "Mix",     "Multi 1", "Multi 2",
                                                                    "Multi 3", "Multi 4", "Multi 5", "Multi 6"};
inline constexpr std::array<std::string_view, 3> laKeyModeTexts{"Whole", "Dual", "Split"};

// ---- Value texts ----

/// The master tune in Hz, one decimal: 0 is 427.4, 64 is 440.0, 127 is 452.6.
const zv::Iso<float, float>& laMasterTuneIso();
/// Key range notes: "C-1" for 0, "C4" for 60.
const zv::Iso<float, std::string>& laKeyNoteIso();
/// The keyboard patch's split point: "C2" for 0.
const zv::Iso<float, std::string>& laSplitNoteIso();

// ---- System ----

/// The settings the keyboards' system and the D-110 share (22): master tune, reverb, and each
/// part's partial reserve and channel.
const zv::Parms& laSystemParms();
/// The keyboards' system (39): `laSystemParms`, then each part's level and pan. Bytes 22-32
/// carry nothing here.
const zv::Parms& laKeyboardSystemParms();
/// The keyboards' 50 system bytes at 10 00 00; initial data "d10-system".
const zv::VelkorSinglePatchTrussWerk& laSystemWerk();
/// Random partial reserves of the eight parts and the rhythm part: the instrument's 32 partials
/// dealt out among them, as the system and the D-110's patch common hold them.
zv::SynthPathInts laRandomReserves();
/// The D-110's master tune alone: the rest of its system area belongs to its patch.
const zv::VelkorSinglePatchTrussWerk& d110SystemWerk();

// ---- Timbres ----

/// The keyboards' 8-byte timbre (7).
const zv::Parms& laTimbreParms();
/// The D-110's 16-byte timbre (11): the keyboards' with output level, pan and key range.
const zv::Parms& d110TimbreParms();
const zv::VelkorSinglePatchTrussWerk& laTimbreWerk();
const zv::VelkorSinglePatchTrussWerk& d110TimbreWerk();

inline constexpr int laTimbreBankCount = 128;
/// Slot n at 8 × n from 05 00 00.
zv::VelkorAddress laTimbreSlotOffset(std::uint8_t slot);
/// The slot of a message's whole address: 0 below the memory, 255 (no slot) past slot 255.
std::uint8_t laTimbreSlotIndex(zv::VelkorAddress address);
/// The 128 keyboard timbres of the timbre memory; reads the instrument's own dump too.
const zv::VelkorSingleBankTrussWerk& laTimbreBankWerk();

// ---- Keyboard patch ----

/// The keyboards' 38-byte patch (21); the name in bytes 21-36.
const zv::Parms& laKeyboardPatchParms();
const zv::VelkorSinglePatchTrussWerk& laKeyboardPatchWerk();

inline constexpr int laKeyboardPatchBankCount = 128;
/// Slot n at 38 × n from 07 00 00.
zv::VelkorAddress laKeyboardPatchSlotOffset(std::uint8_t slot);
/// The slot of a message's whole address: 0 below the memory, 255 (no slot) past slot 255.
std::uint8_t laKeyboardPatchSlotIndex(zv::VelkorAddress address);
const zv::VelkorSingleBankTrussWerk& laKeyboardPatchBankWerk();

// ---- D-110 patch ----

/// The patch's settings in the system area (21): `laSystemParms` without the master tune, one
/// byte lower. The name in bytes 22-31.
const zv::Parms& d110PatchCommonParms();
const zv::VelkorSinglePatchTrussWerk& d110PatchCommonWerk();
/// The temporary patch: parts 1-8 at 03 00 00 + 10 hex × n, the rhythm part at 03 01 00 and
/// [common] at 10 00 01. Each data set is read at its own address, so a missing one leaves
/// its part initial and moves no other.
const zv::VelkorMultiPatchTrussWerk& d110PatchWerk();

/// A patch as it lies in the patch memory (118), 128 bytes; the name in bytes 0-9.
const zv::Parms& d110MemPatchParms();
const zv::VelkorSinglePatchTrussWerk& d110MemPatchWerk();

/// The paths the two layouts share outside the timbres: reverb, and each part's reserve and
/// channel (at [common] in the temporary patch, at the top in memory).
const std::vector<zv::SynthPath>& d110PatchSettingsPaths();
/// The timbre values the memory keeps of parts 1-8.
const std::vector<zv::SynthPath>& d110PatchTimbrePaths();

/// The temporary patch in the memory layout. What the temporary patch has no value for keeps
/// the memory's initial value (a part's balance); no name, or a blank one, becomes "?".
zv::Bytes patchToMemPatch(const zv::MultiBody& patch);
/// The memory layout as a temporary patch; the rhythm part but its output level and the
/// values the temporary patch has no place for come from its initial body.
zv::MultiBody memPatchToPatch(const zv::Bytes& memPatch);

inline constexpr int d110PatchBankCount = 64;
/// Slot n at 01 00 × n from 06 00 00.
zv::VelkorAddress d110PatchSlotOffset(std::uint8_t slot);
/// The slot of a message's whole address: its middle digit.
std::uint8_t d110PatchSlotIndex(zv::VelkorAddress address);
/// The 64 patches of the patch memory, written in the memory layout. Reads the memory in any
/// data-set size, and 64 temporary-patch files (ten data sets each) one after the other.
const zv::VelkorMultiBankTrussWerk& d110PatchBankWerk();

// ---- PCM waves and structures ----

/// The 13 structure pictures, "d10-struct_1.png" ... "d10-struct_13.png": structure value v
/// shows picture v + 1.
const std::vector<std::string>& laStructureImages();
/// Whether partial `index` (0-3) plays a PCM wave under `structure` (the value of its pair's
/// structure, 0-12); no index above 3 does.
bool laIsPcmPartial(int structure, int index);
/// The pair's structure of partial n: [common, structure, 0] for partials 0 and 1,
/// [common, structure, 1] for 2 and 3.
zv::SynthPath laStructurePath(int partial);
/// The PCM bank held in bit 1 of a partial's [wave]: 0 "Bank 1", 2 "Bank 2".
const std::map<int, std::string>& laPcmBankOptions();
/// The sample names of the two PCM banks, by [pcm, wave].
const std::array<std::string_view, 128>& laPcmWaveNames1();
const std::array<std::string_view, 128>& laPcmWaveNames2();

// ---- Tones ----

/// The 14-byte Tone Common (7, and a name in bytes 0-9); byte 12 holds the four partials'
/// switches, bit n for partial n.
const zv::Parms& laToneCommonParms();
/// The 58-byte Tone Partial, one parameter a byte, in byte order.
const zv::Parms& laTonePartialParms();
const zv::VelkorSinglePatchTrussWerk& laToneCommonWerk();
const zv::VelkorSinglePatchTrussWerk& laTonePartialWerk();

/// The first of the eight temporary tones.
inline constexpr zv::VelkorAddress laToneStart{0x040000};
/// A tone's 246 bytes: the common block and four partials end to end.
inline constexpr zv::VelkorAddress laToneSize{0x0176};
inline constexpr zv::VelkorAddress laToneMemoryStart{0x080000};
/// [common] at 0 and [tone, n] from 0E, 3A hex apart. Sent as five data sets; read from one
/// block however its messages cut it. Initial data "d110-tone".
const zv::VelkorMultiPatchTrussWerk& laToneWerk();
/// Temporary tone n (0-7) in an editor's map: [tone, n] at 04 00 00 + 01 76 × n.
zv::VelkorAddressMapEntry<std::shared_ptr<const zv::AnyVelkorSysexTrussWerk>> d110ToneEntry(int n);

inline constexpr int laToneBankCount = 64;
/// Slot n at 02 00 × n from 08 00 00: slots lie 256 bytes apart, though a tone has 246.
zv::VelkorAddress laToneSlotOffset(std::uint8_t slot);
/// The slot of a message's whole address: its middle digit halved.
std::uint8_t laToneSlotIndex(zv::VelkorAddress address);
/// "i01" ... "i64".
std::string laToneSlotName(int slot);
/// The 64 tones of the tone memory, one tone (five data sets) a slot; reads the instrument's
/// own dump in any data-set size too.
const zv::VelkorMultiBankTrussWerk& laToneBankWerk();

// ---- The keyboards' whole memory ----

/// The areas a keyboard sends when all its memory is dumped, in the order it sends them, each
/// cut into data sets of 256 bytes: the timbre memory (05 00 00, 4 data sets), the patch memory
/// (07 00 00, 19), the tone memory (08 00 00, 64), the rhythm setup (09 00 00, 2), the reverb
/// and part data (0D 00 00, 3) and the system (10 00 00, 1): 93 data sets, 24,360 bytes. The
/// keyboard with a sequencer sends its song areas too, and no reverb and part data: 0A 00 00
/// (64 data sets), 0B 00 00 (10, the last of 128 bytes) and 0C 00 00 (2, the last of 246), 166
/// data sets, 43,640 bytes. No window holds the song areas; they are only passed over.
enum class LAMemoryArea { timbres, patches, tones, rhythm, partData, system, songs, songSteps, songSetup };
/// The sizes of a file of some of the areas as the instrument dumps them, `area` among them:
/// 256 sizes, all nine areas together the largest.
std::vector<int> laMemoryDumpSizes(LAMemoryArea area);
/// Whether every message of the data is a data set to a place inside one of the areas, and
/// together they write each of the `size` bytes from the start of `area`.
bool laMemoryDumpHolds(const zv::Bytes& data, LAMemoryArea area, zv::VelkorAddress size);
/// Of a dump of the memory areas, the messages to `area`; any other messages as they are.
zv::MidiMessages laMemoryAreaMessages(const zv::MidiMessages& messages, LAMemoryArea area);
/// What `own` takes, and a dump of areas of one of `laMemoryDumpSizes(area)` that holds the
/// `size` bytes from the start of `area`. A fetch is still the window's own data alone.
zv::ValidBundle laMemoryDumpValidity(zv::ValidBundle own, LAMemoryArea area, zv::VelkorAddress size);

}  // namespace Velkor::LA
