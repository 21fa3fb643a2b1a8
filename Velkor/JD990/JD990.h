#pragma once

// The JD-990's descriptions that its records, editor and pages use. Every value is built once,
// on first use, and shared; any thread may read it.
//
// Only light headers here: the parameter tables include this one and must stay cheap to compile.

#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ZVAPI/ToMidiFn.h"
#include "ZVAPI/VelkorAddress.h"

namespace zv {
struct Parms;
struct PackIso;
struct ValidBundle;
struct VelkorSysexTrussWerk;
class VelkorSinglePatchTrussWerk;
class VelkorMultiPatchTrussWerk;
class VelkorMultiBankTrussWerk;
template <class Werk>
struct VelkorAddressMapEntry;
template <class A, class B>
struct Iso;
template <class V>
class SynthPathTree;
}  // namespace zv

namespace Velkor::JD990 {

using OptionMap = std::map<int, std::string>;
using TextIso = zv::Iso<float, std::string>;
using BlockMap = std::vector<zv::VelkorAddressMapEntry<zv::VelkorSinglePatchTrussWerk>>;
using SynthPathInts = zv::SynthPathTree<int>;
using SingleWerkRef = std::shared_ptr<const zv::VelkorSinglePatchTrussWerk>;
using MultiWerkRef = std::shared_ptr<const zv::VelkorMultiPatchTrussWerk>;
using MultiBankWerkRef = std::shared_ptr<const zv::VelkorMultiBankTrussWerk>;
using CompactSysexDataFn = std::function<zv::MidiMessages(const zv::MultiBody&, int deviceId, zv::VelkorAddress address)>;

// ---- Framing ----

/// Model id 57, four address bytes: F0 41 dev 57 12, address, data, checksum, F7; requests
/// with 11 and four size bytes. Every JD-990 werk is made by its factories.
const zv::VelkorSysexTrussWerk& jd990SysexWerk();

/// An 8-bit value over two bytes from the parameter's byte: bit 7 in bit 0 of the first, bits
/// 0-6 in bits 0-6 of the second. The other bits of both bytes keep what they hold.
const zv::PackIso& jd990SplitPackIso();

/// A voice, rhythm set or performance as the instrument takes it: the first block of the map in
/// its own message(s), then the later blocks back to back in data sets of at most 256 bytes.
/// Only bytes that a body holds are sent: where a body is missing (or short) the run stops and
/// the next present block starts a run of its own, so no record in the instrument is
/// overwritten with zeros that stand for nothing.
zv::MidiMessages jd990CompactSysexData(const zv::MultiBody& bodies, int deviceId, zv::VelkorAddress address,
                                       const BlockMap& map);
/// `jd990CompactSysexData` over a fixed map, as a multi-block werk's message function.
CompactSysexDataFn jd990CompactSysexDataFn(BlockMap map);

// ---- Value texts ----

/// "C-1" ... "G9".
const TextIso& jd990NoteNameIso();
/// "50Hz" ... "980Hz", "1kHz" ... "15kHz" for 0-99.
const TextIso& jd990PhaserFreqIso();
/// "0.1Hz" ... "10Hz" for 0-99.
const TextIso& jd990ChorusRateIso();
/// "0.1ms" ... "50ms" for 0-99.
const TextIso& jd990ChorusDelayIso();
/// "0.1ms" ... "3s" for 0-245, then the tempo note values "16th" ... "1/1".
const TextIso& jd990DelayTimeIso();
/// "-98%" ... "98%" in steps of 2.
const TextIso& jd990FeedbackIso();
/// "0.1s" ... "20s" for 0-99; a larger value as its plain number.
const TextIso& jd990ReverbTimeIso();
/// -50 ... 50, then "Rnd", "Alt-L", "Alt-R".
const TextIso& jd990TonePanIso();
/// 0 ... 100, then "Rel".
const TextIso& jd990LfoDelayIso();

// ---- Option lists ----

const OptionMap& jd990CtrlSrcOptions();
const OptionMap& jd990FxCtrlDestOptions();
const OptionMap& jd990DelayModeOptions();
const OptionMap& jd990ToneCtrlDestOptions();
/// The 195 internal waves, "Syn Saw 1" ... "Loop 4".
std::span<const std::string_view> jd990WaveNames();

// ---- Pictures ----
//
// Options shown as pictures name files among the library's resources (`Velkor::rsrcFolder`).

/// The prefix, n + 1 and ".pdf".
std::string jd990ImageName(int n, std::string_view prefix);
/// "jd990-struct-1.pdf" for 0 ... "jd990-struct-5.pdf" for 4.
std::string jd990StructImageName(int n);
/// "jd990-velo-1.pdf" for 0 ... "jd990-velo-6.pdf" for 5.
std::string jd990VeloImageName(int n);
/// The five structure pictures as options 0-4.
const OptionMap& jd990StructImageOptions();
/// The six velocity curve pictures as options 0-5.
const OptionMap& jd990VeloImageOptions();

// ---- Tone ----
//
// 92 bytes, one per parameter except the wave number (two bytes, `jd990SplitPackIso`). A voice
// holds four from 00 00 00 76; a rhythm set's tone holds the same list behind its own bytes.

/// The 91 parameters: 57 singles, both LFOs, then the two control sources' four destinations
/// and four depths.
const zv::Parms& jd990VoiceToneParms();
/// Laid over a randomized tone: an internal wave at a level of 80-100, no bias, a first amp
/// time of 0-50, no delay, key follow "98" to "102", no transposition, detune or random pitch.
SynthPathInts jd990ToneRandomize();
/// "Voice Tone": 92 bytes, one message; its own start is 00 00 20 00, but a voice places each
/// tone by its map offset.
const SingleWerkRef& jd990VoiceToneWerk();

// ---- Voice common ----
//
// 118 bytes: the name in 0x00-0x0F, then one value a byte except the tones' switches (four
// bits of 0x18 and of 0x19) and the three delay times (two bytes, `jd990SplitPackIso`).

/// The 105 parameters: level to structure, the key and velocity ranges of the four tones, then
/// the effects (`jd990VoiceFxParmsA`, `jd990VoiceFxParmsB`).
const zv::Parms& jd990VoiceCommonParms();
/// The effect balance and control, group A's order and switches, distortion and phaser.
const zv::Parms& jd990VoiceFxParmsA();
/// Spectrum and enhancer, group B's order and switches, chorus, delay, reverb, and the octave.
const zv::Parms& jd990VoiceFxParmsB();
/// Tone n on, over the whole keyboard, with no velocity split.
void jd990VoiceCommonRandomizeTone(int n, SynthPathInts& values);
/// Full level, centred, every tone on (`jd990VoiceCommonRandomizeTone`).
SynthPathInts jd990VoiceCommonRandomize();
/// "Voice Common": 118 bytes, one message, named by its first 16 bytes.
const SingleWerkRef& jd990VoiceCommonWerk();

// ---- Voice and bank ----

/// The common block at 00 00 00 00, tones A-D from 00 00 00 76, 92 bytes apart.
const BlockMap& jd990VoiceMap();
/// A message per block (541 bytes) or the compact form (519).
const zv::ValidBundle& jd990VoiceValid();
/// The voice being edited, at 03 00 00 00; sent in the compact form.
const MultiWerkRef& jd990VoiceWerk();
/// 64 voices compact (33,216 bytes) or a message per block (34,624).
const zv::ValidBundle& jd990VoiceBankValid();
/// Voice n at 06 nn 00 00.
const MultiBankWerkRef& jd990VoiceBankWerk();

}  // namespace Velkor::JD990
