#pragma once

// The D-50 family's descriptions (the D-50, D-550 and D-05 share them unchanged): the framing,
// the parameter tables of a patch's 64-byte blocks, the patch of seven blocks and the bank of
// 64 patches with the instrument's reverb data. Every value is built once, on first use, and
// shared; any thread may read it.
//
// Only light headers here: the parameter tables include this one and must stay cheap to compile.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ZVAPI/Midi/ToMidiFn.h"
#include "ZVAPI/Vocabulary/VelkorAddress.h"

namespace zv {
struct Parms;
struct NamePackIso;
struct VelkorSysexTrussWerk;
struct VelkorOffsetAddressIso;
class VelkorSinglePatchTrussWerk;
class VelkorMultiPatchTrussWerk;
class VelkorMultiBankTrussWerk;
template <class Werk>
struct VelkorAddressMapEntry;
template <class Body>
struct FromMidiFn;
template <class A, class B>
struct Iso;
template <class V>
class SynthPathTree;
}  // namespace zv

namespace Velkor::D50 {

using OptionMap = std::map<int, std::string>;
using TextIso = zv::Iso<float, std::string>;
using BlockMap = std::vector<zv::VelkorAddressMapEntry<zv::VelkorSinglePatchTrussWerk>>;
using SynthPathInts = zv::SynthPathTree<int>;

// ---- Framing ----

/// Model id 14, three address bytes: F0 41 dev 14 12, address, data, checksum, F7; requests
/// with 11 and three size bytes. The device byte is the module's basic channel (0-15), except
/// in bank files, which carry 0. Every D-50 werk is made from this one.
const zv::VelkorSysexTrussWerk& d50SysexWerk();

// ---- Value texts ----

/// Below 50 the value's distance from 50 with `low`, 50 as "0", above it the distance with
/// `high`: "50L" ... "1L", "0", "1U" ... "50U".
TextIso d50BalanceIso(std::string_view low, std::string_view high);
/// The upper and lower tones' balance, "L" and "U".
const TextIso& d50ToneBalanceIso();
/// The two partials' balance, "P1" and "P2".
const TextIso& d50PartialBalanceIso();
/// The split point: "C2" for 0.
const TextIso& d50SplitNoteIso();
/// A partial's coarse pitch: "C1" for 0.
const TextIso& d50CoarseNoteIso();

// ---- Option lists ----

// The bias points and key follow steps are the LA family's too (Velkor/PartialLists.h).
/// "Basic Ch", then "1" ... "16".
const OptionMap& d50MidiSendOptions();
/// "Off", then "1" ... "16".
const OptionMap& d50MidiRcvOptions();
/// "Off", then "1" ... "100".
const OptionMap& d50PgmChangeOptions();
/// The 100 PCM waves, "Marimba" ... "Loop 24".
const OptionMap& d50PcmWaveOptions();

// ---- Pictures ----
//
// Options shown as pictures name PNG files among the library's resources (`Velkor::rsrcFolder`).

/// The prefix, index + 1 and ".png".
std::string d50ImageName(std::string_view prefix, int index);
/// "d50-outmode_1.png" ... "d50-outmode_4.png" as options 0-3.
const OptionMap& d50OutModeImageOptions();
/// "d50_Structure-1.png" ... "d50_Structure-7.png" as options 0-6.
const OptionMap& d50StructureImageOptions();

// ---- Parameter tables ----
//
// One parameter a byte, each at its address offset inside its 64-byte block; none touches the
// name bytes.

/// The patch common block (bytes 18-39; the name is in 0-17): 22 parameters.
const zv::Parms& d50VoiceCommonParms();
/// A tone common block (bytes 10-47; the name is in 0-9): 39 parameters. Byte 46 holds the two
/// partials' switches as bits 0 and 1.
const zv::Parms& d50ToneCommonParms();
/// LFO n's four parameters at the bytes of LFO 1 (25-28); the tone table moves them.
zv::Parms d50LFOParms(int n);
/// A partial block (bytes 0-53): 54 parameters.
const zv::Parms& d50TonePartialParms();

// ---- Names ----
//
// The instrument's own 64 characters: a byte is an index into " A-Z a-z 1-9 0 -".

/// Writes `name` into bytes [lo, hi) of a block: non-ASCII characters dropped, cut or padded
/// with spaces, a character outside the 64 written as a space (0). The rest of the block is
/// left alone; a range the block does not hold is not written.
void d50PackName(zv::Bytes& bytes, const std::string& name, int lo, int hi);
/// Bytes [lo, hi) as text, a byte of 64 or more as a space, without the spaces at either end;
/// "" for a range the block does not hold.
std::string d50UnpackName(const zv::Bytes& bytes, int lo, int hi);
/// The two bound to bytes [lo, hi).
zv::NamePackIso d50NamePackIso(int lo, int hi);

// ---- Patch ----
//
// Seven 64-byte blocks at 64-byte steps: upper partials 1 and 2, upper common, lower partials
// 1 and 2, lower common, patch common (00-00 ... 03-00); 03-40 (448) bytes in all.

/// A patch common block: the 18-character patch name, then its 22 parameters.
const zv::VelkorSinglePatchTrussWerk& d50VoiceCommonWerk();
/// A tone common block (for either tone): the 10-character tone name, then its parameters.
const zv::VelkorSinglePatchTrussWerk& d50ToneCommonWerk();
/// A partial block (for any of the four).
const zv::VelkorSinglePatchTrussWerk& d50TonePartialWerk();
/// Laid over a randomized block: a key mode of Whole, Dual or Split, volume 100, the MIDI
/// send, receive and program change settings at their first choice.
SynthPathInts d50VoiceCommonRandomize();
/// Both partials on.
SynthPathInts d50ToneCommonRandomize();
/// An audible partial: level and first envelope level 90-100, a first envelope time of 0-20,
/// the pitch following the keyboard at "1", no pitch envelope.
SynthPathInts d50TonePartialRandomize();

/// The blocks in the order they are sent: `common`, `hi/common`, `hi/partial/0`,
/// `hi/partial/1`, `lo/common`, `lo/partial/0`, `lo/partial/1`, each at its offset.
const BlockMap& d50VoiceMap();
/// "Voice": read from any split of its 448 bytes into messages (a file of seven messages, 518
/// bytes, or of two, 468), sent and written as seven, one a block.
const zv::VelkorMultiPatchTrussWerk& d50VoiceWerk();

// ---- Bank ----
//
// 64 patches from 02-00-00, 03-40 apart, ending at 03-60-00 where the reverb data begin. A
// bank body holds the 64 patches, then (as read) a 65th element whose only entry, `reverb`,
// is every message read at 03-60-00 or above, whole and in order, to be written back as it
// came.

constexpr int d50BankPatchCount = 64;
/// The shortest bank dump the instrument sends: the patches as 112 data sets of 256 bytes and
/// one reverb message of 156 bytes. It also sends the whole reverb area, or each patch as seven
/// messages, and which of them comes is known only when it has.
constexpr int d50ShortestBankDump = 29958;
/// Where the bank's patches end and the reverb data begin.
constexpr zv::VelkorAddress d50ReverbStart{0x036000};
/// Slot n at 03-40 × n from the bank's start; a message's address (bank start included) back
/// to its slot, 255 (no slot) below the bank or past slot 255.
const zv::VelkorOffsetAddressIso& d50BankAddressIso();
/// A message's bytes when it writes at 03-60-00 or above; nothing otherwise.
std::optional<zv::Bytes> d50ReverbMessageBytes(const zv::MidiMessage& message, const zv::VelkorSysexTrussWerk& werk);
/// A bank file: the patches the body holds (at most 64) laid out from 02-00-00 and sent as
/// data sets of 256 bytes for device 0 (112 messages for a whole bank), then the reverb
/// messages of element 64 unchanged. A body without element 64, or whose element 64 holds no
/// `reverb`, is written without reverb messages.
const zv::ToMidiFn<zv::MultiBankBody>& d50BankToMidi();
/// The 64 patches cut from all the data by address, then element 64 with the reverb messages
/// (no bytes when none came).
const zv::FromMidiFn<zv::MultiBankBody>& d50BankFromMidi();
/// The internal bank: files of 36,048 bytes (with the whole reverb area), 33,152 (seven
/// messages a patch), 29,958 (one reverb message) and 29,792 (no reverb data: what an empty
/// bank, or a file without reverb saved again, writes) are read; a fetch is complete at the
/// first three sizes only.
const zv::VelkorMultiBankTrussWerk& d50VoiceBankWerk();

}  // namespace Velkor::D50
