#pragma once

// The D-50 family's descriptions (the D-50, D-550 and D-05 share them unchanged): the framing
// and the parameter tables of a patch's 64-byte blocks. Every value is built once, on first
// use, and shared; any thread may read it.
//
// Only light headers here: the parameter tables include this one and must stay cheap to compile.

#include <map>
#include <string>
#include <string_view>

namespace zv {
struct Parms;
struct VelkorSysexTrussWerk;
template <class A, class B>
struct Iso;
}  // namespace zv

namespace Velkor::D50 {

using OptionMap = std::map<int, std::string>;
using TextIso = zv::Iso<float, std::string>;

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

}  // namespace Velkor::D50
