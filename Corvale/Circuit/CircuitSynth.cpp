// The Circuit synth patch: its 340-byte body in a 350-byte dump, its 310 parameters with the
// controller (CC or NRPN) that changes each live on the part's channel, and the bank of 64.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Corvale/Circuit/Circuit.h"
#include "Corvale/Rsrc.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Midi/FromMidiFn.h"
#include "ZVAPI/Parameters/NamePackIso.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Trusses/SysexShape.h"
#include "ZVAPI/Vocabulary/ByteTransform.h"
#include "ZVAPI/Vocabulary/Random.h"

namespace Corvale::Circuit {

using namespace zv;
using namespace zv::sp;

// Builds one parameter table from the constexpr rows and the computed rows for mod slots and
// macros, and bases the patch, the bank and the live edits on it. sysex and fromMidi are inverses
// around the same nine leading bytes, which begin with these four; a negative location there means
// a synth part, any other a memory slot. An edit enters through midiTransform, and paramToMidi
// turns it into a CC, an NRPN or, where a parameter has no controller, the whole dump. Shared
// objects are function-local statics built on first use, so no start-up order matters.
const Bytes& sysexHeader() {
  static const Bytes header{0xF0, 0x00, 0x20, 0x29};
  return header;
}

namespace Synth {

namespace {

using CircuitFn = MidiTransformFn<SinglePatchTruss>;

// The position of a text in these option tables is the value held in the patch, so entries can't
// be reordered or inserted without changing what stored patches mean: Bass, at index 2, is stored
// as 2.
constexpr std::string_view circuitCategoryTexts[] = {"None",     "Arp", "Bass", "Bell", "Classic", "Drum", "Keyboard", "Lead",
                                                     "Movement", "Pad", "Poly", "SFX",  "String",  "User", "Voc/Tune"};
constexpr std::string_view circuitGenreTexts[] = {"None", "Classic",  "D&B/Breaks", "House",  "Industrial",
                                                  "Jazz", "R&B/HHop", "Rock/Pop",   "Techno", "Dubstep"};
constexpr std::string_view circuitPolyTexts[] = {"Mono", "Mono AG", "Poly"};
constexpr std::string_view circuitOscWaveTexts[] = {
    "Sine",          "Triangle",      "Sawtooth",     "Saw 9:1 PW",    "Saw 8:2 PW",      "Saw 7:3 PW",   "Saw 6:4 PW",   "Saw 5:5 PW",
    "Saw 4:6 PW",    "Saw 3:7 PW",    "Saw 2:8 PW",   "Saw 1:9 PW",    "Pulse Width",     "Square",       "Sine Table",   "Analogue Pulse",
    "Analogue Sync", "Tri-Saw Blend", "Digi Nasty 1", "Digi Nasty 2",  "Digi Saw-Square", "Digi Vocal 1", "Digi Vocal 2", "Digi Vocal 3",
    "Digi Vocal 4",  "Digi Vocal 5",  "Digi Vocal 6", "Random Coll 1", "Random Coll 2",   "Random Coll 3"};
constexpr std::string_view circuitRoutingTexts[] = {"Normal", "Osc 1 Bypass", "Osc 1/2 Bypass"};
constexpr std::string_view circuitDistTypeTexts[] = {"Diode", "Valve", "Clipper", "Cross-over", "Rectifier", "Bit Reduce", "Rate Reduce"};
constexpr std::string_view circuitFilterTypeTexts[] = {"LP 12dB", "LP 24dB", "BP 6dB", "BP 12dB", "HP 12dB", "HP 24dB"};
constexpr std::string_view circuitLfoWaveTexts[] = {
    "Sine",      "Triangle",  "Sawtooth",  "Square",    "Random S/H", "Time S/H", "Piano Env", "Seq 1",     "Seq 2",     "Seq 3",
    "Seq 4",     "Seq 5",     "Seq 6",     "Seq 7",     "Alt 1",      "Alt 2",    "Alt 3",     "Alt 4",     "Alt 5",     "Alt 6",
    "Alt 7",     "Alt 8",     "Chromatic", "Chroma 16", "Major",      "Major 7",  "Minor 7",   "Min Arp 1", "Min Arp 2", "Diminished",
    "Dec Minor", "Minor 3rd", "Pedal",     "4ths",      "4ths x12",   "1625 Maj", "1625 Min",  "2511"};
constexpr std::string_view circuitDelayTriggerTexts[] = {"Single", "Multi"};
constexpr std::string_view circuitFadeModeTexts[] = {"Fade In", "Fade Out", "Gate In", "Gate Out"};
// Shared by the LFO delay sync, LFO rate sync and chorus rate sync rows. Its 36 entries run from
// 0, Off, to 35, 64 Beats.
constexpr std::string_view circuitSyncRateTexts[] = {
    "Off",     "1/32 T",   "1/32",     "1/16 T",   "1/16",     "1/8 T",    "1/16 D",   "1/8",      "1/4 T",
    "1/8 D",   "1/4",      "1+ 1/3",   "1/4 D",    "1/2",      "2+ 2/3",   "3 Beats",  "4 Beats",  "5+ 1/3",
    "6 Beats", "8 Beats",  "10 + 2/3", "12 Beats", "13+ 1/3",  "16 Beats", "18 Beats", "18+ 2/3",  "20 Beats",
    "21+ 1/3", "24 Beats", "28 Beats", "30 Beats", "32 Beats", "36 Beats", "42 Beats", "48 Beats", "64 Beats"};
constexpr std::string_view circuitChorusTypeTexts[] = {"Phaser", "Chorus"};
constexpr std::string_view circuitModSourceTexts[] = {"Direct",   "Modulation Wheel", "After Touch", "Expression", "Velocity",
                                                      "Keyboard", "LFO 1 +",          "LFO 1 +/-",   "LFO 2 +",    "LFO 2 +/-",
                                                      "Env Amp",  "Env Filter",       "Env 3"};
constexpr std::string_view circuitModDestTexts[] = {"Osc 1/2 Pitch",      "Osc 1 Pitch",   "Osc 2 Pitch",  "Osc 1 V-sync", "Osc 2 V-sync",
                                                    "Osc 1 PW",           "Osc 2 PW",      "Osc 1 Level",  "Osc 2 Level",  "Noise Level",
                                                    "Ring Mod 1*2 Level", "Drive Amount",  "Frequency",    "Resonance",    "LFO 1 Rate",
                                                    "LFO 2 Rate",         "Amp Env Decay", "Mod Env Decay"};
// These 51 texts take the values 0 to 50. macroDestOptions continues from 51 with a hard-coded
// offset, so a change in this table's length has to be matched there.
constexpr std::string_view circuitMacroDestTexts[] = {"Off",
                                                      "Porta Rate",
                                                      "Post FX Level",
                                                      "Osc 1 Wave Interp",
                                                      "Osc 1 PW Index",
                                                      "Osc 1 VSync Depth",
                                                      "Osc 1 Density",
                                                      "Osc 1 Density Detune",
                                                      "Osc 1 Semitones",
                                                      "Osc 1 Cents",
                                                      "Osc 2 Wave Interp",
                                                      "Osc 2 PW Index",
                                                      "Osc 2 VSync Depth",
                                                      "Osc 2 Density",
                                                      "Osc 2 Density Detune",
                                                      "Osc 2 Semitones",
                                                      "Osc 2 Cents",
                                                      "Osc 1 Level",
                                                      "Osc 2 Level",
                                                      "Ring Mod Level",
                                                      "Noise Level",
                                                      "Cutoff",
                                                      "Resonance",
                                                      "Drive",
                                                      "Key Track",
                                                      "Env 2 Mod",
                                                      "Env 1 Attack",
                                                      "Env 1 Decay",
                                                      "Env 1 Sustain",
                                                      "Env 1 Release",
                                                      "Env 2 Attack",
                                                      "Env 2 Decay",
                                                      "Env 2 Sustain",
                                                      "Env 2 Release",
                                                      "Env 3 Delay",
                                                      "Env 3 Attack",
                                                      "Env 3 Decay",
                                                      "Env 3 Sustain",
                                                      "Env 3 Release",
                                                      "LFO 1 Rate",
                                                      "LFO 1 Sync",
                                                      "LFO 1 Slew",
                                                      "LFO 2 Rate",
                                                      "LFO 2 Sync",
                                                      "LFO 2 Slew",
                                                      "Distortion Level",
                                                      "Chorus Level",
                                                      "Chorus Rate",
                                                      "Chorus Feedback",
                                                      "Chorus Depth",
                                                      "Chorus Delay"};

/// An NRPN's number: 10000 + 1000 × MSB + LSB.
constexpr int circuitNrpn(int msb, int lsb) { return 10000 + 1000 * msb + lsb; }

// Here b is the byte in the 340-byte body and p the live controller: a CC number up to 127, a
// circuitNrpn value from 10000 up, or noValue where the parameter can't be changed live. bitLo and
// bitHi are inclusive and name a field inside a shared byte; left out, the parameter takes the
// whole byte.
constexpr ParmRecord circuitRow(PathRecord path, int b, int p, SpanRecord span, int bitLo = noValue, int bitHi = noValue) {
  ParmRecord r;
  r.path = path;
  r.b = b;
  r.p = p;
  r.span = span;
  r.bitLo = bitLo;
  r.bitHi = bitHi;
  return r;
}

constexpr SpanRecord circuit127 = maxRecord(127);
constexpr SpanRecord circuitCentered = maxRecord(127, -64);
// The limits are raw byte values and the last argument is the offset for display, so 52 to 76
// reads as -12 to +12. The raw value is what the patch stores and what paramToMidi sends.
constexpr SpanRecord circuitBend = rngRecord(52, 76, -64);
// Same centre of 64 as circuitBend but a longer upper side: 82 - 64 gives a top of +18, against
// -12 at the bottom.
constexpr SpanRecord circuitFx = rngRecord(52, 82, -64);
constexpr SpanRecord circuitBit = maxRecord(1);
constexpr SpanRecord circuitSync = optsRecord(circuitSyncRateTexts);
constexpr SpanRecord circuitOscWave = optsRecord(circuitOscWaveTexts);
constexpr SpanRecord circuitLfoWave = optsRecord(circuitLfoWaveTexts);
constexpr SpanRecord circuitDistType = optsRecord(circuitDistTypeTexts);
/// The phase options are made at run time: 120 steps of 3 degrees.
constexpr SpanRecord circuitPhase = maxRecord(119);

/// An LFO's block: the eleven rows at `b0` with NRPN LSBs from `lsb0`.
#define CIRCUIT_LFO_ROWS(n, b0, lsb0)                                                                                   \
  circuitRow({lfo, i(n), wave}, b0, circuitNrpn(0, lsb0), circuitLfoWave),                                              \
      circuitRow({lfo, i(n), phase}, b0 + 1, circuitNrpn(0, lsb0 + 1), circuitPhase),                                   \
      circuitRow({lfo, i(n), slew}, b0 + 2, circuitNrpn(0, lsb0 + 2), circuit127),                                      \
      circuitRow({lfo, i(n), delay}, b0 + 3, circuitNrpn(0, lsb0 + 4), circuit127),                                     \
      circuitRow({lfo, i(n), delay, sp::sync}, b0 + 4, circuitNrpn(0, lsb0 + 5), circuitSync),                          \
      circuitRow({lfo, i(n), rate}, b0 + 5, circuitNrpn(0, lsb0 + 6), circuit127),                                      \
      circuitRow({lfo, i(n), rate, sp::sync}, b0 + 6, circuitNrpn(0, lsb0 + 7), circuitSync),                           \
      circuitRow({lfo, i(n), oneShot}, b0 + 7, circuitNrpn(0, 122), circuitBit, 0, 0),                                  \
      circuitRow({lfo, i(n), key, sp::sync}, b0 + 7, circuitNrpn(0, 122), circuitBit, 1, 1),                            \
      circuitRow({lfo, i(n), common, sp::sync}, b0 + 7, circuitNrpn(0, 122), circuitBit, 2, 2),                         \
      circuitRow({lfo, i(n), delay, trigger}, b0 + 7, circuitNrpn(0, 122), optsRecord(circuitDelayTriggerTexts), 3, 3), \
      circuitRow({lfo, i(n), fade}, b0 + 7, circuitNrpn(0, 123), optsRecord(circuitFadeModeTexts), 4, 5)

// clang-format off
constexpr ParmRecord circuitFixedRows[] = {
    circuitRow({category}, 16, noValue, optsRecord(circuitCategoryTexts)),
    circuitRow({genre}, 17, noValue, optsRecord(circuitGenreTexts)),
    circuitRow({poly}, 32, 3, optsRecord(circuitPolyTexts)),
    circuitRow({porta}, 33, 5, circuit127),
    circuitRow({glide}, 34, 9, circuitBend),
    circuitRow({octave}, 35, 13, rngRecord(58, 69, -64)),
    circuitRow({osc, i(0), wave}, 36, 19, circuitOscWave),
    circuitRow({osc, i(0), wave, mix}, 37, 20, circuit127),
    circuitRow({osc, i(0), pw}, 38, 21, circuitCentered),
    circuitRow({osc, i(0), sp::sync}, 39, 22, circuit127),
    circuitRow({osc, i(0), unison}, 40, 24, circuit127),
    circuitRow({osc, i(0), unison, detune}, 41, 25, circuit127),
    circuitRow({osc, i(0), semitone}, 42, 26, circuitCentered),
    circuitRow({osc, i(0), detune}, 43, 27, circuitCentered),
    circuitRow({osc, i(0), bend}, 44, 28, circuitBend),
    circuitRow({osc, i(1), wave}, 45, 29, circuitOscWave),
    circuitRow({osc, i(1), wave, mix}, 46, 30, circuit127),
    circuitRow({osc, i(1), pw}, 47, 31, circuitCentered),
    circuitRow({osc, i(1), sp::sync}, 48, 33, circuit127),
    circuitRow({osc, i(1), unison}, 49, 35, circuit127),
    circuitRow({osc, i(1), unison, detune}, 50, 36, circuit127),
    circuitRow({osc, i(1), semitone}, 51, 37, circuitCentered),
    circuitRow({osc, i(1), detune}, 52, 39, circuitCentered),
    circuitRow({osc, i(1), bend}, 53, 40, circuitBend),
    circuitRow({mix, osc, i(0)}, 54, 51, circuit127),
    circuitRow({mix, osc, i(1)}, 55, 52, circuit127),
    circuitRow({mix, ringMod}, 56, 54, circuit127),
    circuitRow({mix, noise}, 57, 56, circuit127),
    circuitRow({mix, pre, fx}, 58, 58, circuitFx),
    circuitRow({mix, post, fx}, 59, 59, circuitFx),
    circuitRow({filter, routing}, 60, 60, optsRecord(circuitRoutingTexts)),
    circuitRow({filter, drive}, 61, 63, circuit127),
    circuitRow({filter, drive, type}, 62, 65, circuitDistType),
    circuitRow({filter, type}, 63, 68, optsRecord(circuitFilterTypeTexts)),
    circuitRow({filter, cutoff}, 64, 74, circuit127),
    circuitRow({filter, trk}, 65, 69, circuit127),
    circuitRow({filter, reson}, 66, 71, circuit127),
    circuitRow({filter, q, normal}, 67, 78, circuit127),
    circuitRow({filter, env, i(1), cutoff}, 68, 79, circuitCentered),
    circuitRow({env, i(0), velo}, 69, 108, circuitCentered),
    circuitRow({env, i(0), attack}, 70, 73, circuit127),
    circuitRow({env, i(0), decay}, 71, 75, circuit127),
    circuitRow({env, i(0), sustain}, 72, 70, circuit127),
    circuitRow({env, i(0), release}, 73, 72, circuit127),
    circuitRow({env, i(1), velo}, 74, circuitNrpn(0, 0), circuitCentered),
    circuitRow({env, i(1), attack}, 75, circuitNrpn(0, 1), circuit127),
    circuitRow({env, i(1), decay}, 76, circuitNrpn(0, 2), circuit127),
    circuitRow({env, i(1), sustain}, 77, circuitNrpn(0, 3), circuit127),
    circuitRow({env, i(1), release}, 78, circuitNrpn(0, 4), circuit127),
    circuitRow({env, i(2), delay}, 79, circuitNrpn(0, 14), circuit127),
    circuitRow({env, i(2), attack}, 80, circuitNrpn(0, 15), circuit127),
    circuitRow({env, i(2), decay}, 81, circuitNrpn(0, 16), circuit127),
    circuitRow({env, i(2), sustain}, 82, circuitNrpn(0, 17), circuit127),
    circuitRow({env, i(2), release}, 83, circuitNrpn(0, 18), circuit127),
    CIRCUIT_LFO_ROWS(0, 84, 70),
    CIRCUIT_LFO_ROWS(1, 92, 79),
    circuitRow({dist, level}, 100, 91, circuit127),
    circuitRow({chorus, level}, 102, 93, circuit127),
    circuitRow({eq, lo, freq}, 105, circuitNrpn(0, 104), circuit127),
    circuitRow({eq, lo, level}, 106, circuitNrpn(0, 105), circuitCentered),
    circuitRow({eq, mid, freq}, 107, circuitNrpn(0, 106), circuit127),
    circuitRow({eq, mid, level}, 108, circuitNrpn(0, 107), circuitCentered),
    circuitRow({eq, hi, freq}, 109, circuitNrpn(0, 108), circuit127),
    circuitRow({eq, hi, level}, 110, circuitNrpn(0, 109), circuitCentered),
    circuitRow({dist, type}, 116, circuitNrpn(1, 0), circuitDistType),
    circuitRow({dist, adjust}, 117, circuitNrpn(1, 1), circuit127),
    circuitRow({chorus, type}, 118, circuitNrpn(1, 24), optsRecord(circuitChorusTypeTexts)),
    circuitRow({chorus, rate}, 119, circuitNrpn(1, 25), circuit127),
    circuitRow({chorus, rate, sp::sync}, 120, circuitNrpn(1, 26), circuitSync),
    circuitRow({chorus, feedback}, 121, circuitNrpn(1, 27), circuitCentered),
    circuitRow({chorus, mod, depth}, 122, circuitNrpn(1, 28), circuit127),
    circuitRow({chorus, delay}, 123, circuitNrpn(1, 29), circuit127),
};
// clang-format on
#undef CIRCUIT_LFO_ROWS

// Of these 94 rows, 24 come from the two LFO blocks. parms() adds 20 × 4 = 80 for the mod slots
// and 8 × 17 = 136 for the macros, which makes the 310 in all. A row added to or dropped from the
// table stops the build here until the count is changed too.
static_assert(std::size(circuitFixedRows) == 94, "the fixed part of the table");

// Keys each text by its index, which makes the array order the stored values. It serves the
// parameters made at run time; the constexpr rows take their texts through optsRecord instead.
OptionMap circuitOptions(std::span<const std::string_view> texts) {
  OptionMap map;
  for (std::size_t k = 0; k < texts.size(); ++k) map.emplace(static_cast<int>(k), std::string(texts[k]));
  return map;
}

// Run-time counterpart of circuitRow, for parameters whose numbers or option maps are computed.
// The byte b is that of the first repeat, since Parms::prefix shifts it by bx, while p must
// already be final for the given slot, knob or part.
Parm circuitParm(SynthPath path, int b, int p, ParmSpan span) {
  Parm parm = Parm::make(std::nullopt, std::move(path), b, p);
  parm.span = std::move(span);
  return parm;
}

/// `count` patch dumps, each to a synth part (command 00) or to a memory location (01).
ValidBundle circuitPatchValidity(int count) {
  // A copy of the header as SysexByte patterns, because one position that follows has to match
  // more than one value, which plain Bytes can't express.
  std::vector<SysexByte> start(sysexHeader().begin(), sysexHeader().end());
  // The mask 0x7E leaves bit 0 out of the comparison, so the command byte matches both 00 and 01
  // and nothing else. That is how one shape covers dumps for a synth part and dumps for a memory
  // location.
  for (SysexByte b : {SysexByte(0x01), SysexByte(0x60), SysexByte::masked(0x00, 0x7E)}) start.push_back(b);
  // Ties the total size to the message shape: one patch is 350 bytes, and a bank is 64 × 350 =
  // 22400 bytes in 64 messages of 350 each.
  return validBundleWithShape(ValidBundle::size(dumpCount * count),
                              SysexFileShape{.kinds = {{.header = std::move(start), .sizes = {dumpCount}}}, .messageCounts = {count}});
}

}  // namespace

// Labels for the 120 phase steps, in degrees: 0 reads "0", 30 reads "90" and the last, 119, reads
// "357". The strings are made at run time, so parms() puts this map in place of the plain 0 to 119
// range of the constexpr rows.
const OptionMap& lfoPhaseOptions() {
  static const OptionMap map = [] {
    OptionMap out;
    for (int v = 0; v < 120; ++v) out.emplace(v, std::to_string(3 * v));
    return out;
  }();
  return map;
}

const OptionMap& macroDestOptions() {
  static const OptionMap map = [] {
    OptionMap out = circuitOptions(circuitMacroDestTexts);
    // The mod matrix slots follow straight on from the fixed texts, whose last index is 50: slot 1
    // becomes 51 and slot 20 becomes 70. The 50 must stay equal to that last index, or the two
    // runs would overlap or leave a gap.
    for (int slot = 1; slot <= 20; ++slot) out.emplace(50 + slot, "Mod Matrix " + std::to_string(slot));
    return out;
  }();
  return map;
}

// The four parameters of one mod slot. The bytes 124 to 127 are those of slot 0 and are shifted by
// the repeat in parms(), whereas the NRPN numbers depend on the slot and are worked out here.
Parms modSlotParms(int slot) {
  // The first nine slots take five numbers each under MSB 1. Slot 0 starts at LSB 83 and has its
  // depth at 86 and its destination at 87; slot 8 starts at 123 and ends at 127, the highest value
  // a 7-bit LSB can hold.
  const int base = slot < 9 ? 11083 + 5 * slot : 12000 + 5 * slot;
  const ParmSpan source = ParmSpan::options(circuitOptions(circuitModSourceTexts));
  return {
      circuitParm({src, i(0)}, 124, base, source),
      circuitParm({src, i(1)}, 125, slot < 14 ? base + 1 : base + 2, source),
      circuitParm({depth}, 126, base + 3, ParmSpan::max(127, -64)),
      circuitParm({dest}, 127, base + 4, ParmSpan::options(circuitOptions(circuitModDestTexts))),
  };
}

// One of a macro knob's four destinations. The bytes given are those of knob 0, part 0; the two
// nested repeats shift them by 4 per part and 17 per knob.
Parms macroPartParms(int knob, int part) {
  // The 8 × 4 parts of four numbers fill MSB 3 exactly: knob 0, part 0 starts at LSB 0, and knob
  // 7, part 3 starts at 112 + 12 = 124 and ends at 127. There is no room for a further knob, part
  // or field under this MSB.
  const int base = 13000 + 16 * knob + 4 * part;
  return {
      circuitParm({dest}, 205, base, ParmSpan::options(macroDestOptions())),
      circuitParm({start}, 206, base + 1, ParmSpan::max(127)),
      circuitParm({end}, 207, base + 2, ParmSpan::max(127)),
      circuitParm({depth}, 208, base + 3, ParmSpan::max(127, -64)),
  };
}

// The knob's own level is a plain CC, 80 for knob 0 up to 87 for knob 7, and sits in the byte
// ahead of its parts. One level byte and 4 × 4 part bytes make the stride of 17 used in parms().
Parms macroKnobParms(int knob) {
  Parms out{circuitParm({level}, 204, 80 + knob, ParmSpan::max(127))};
  // The repeat moves only the byte offsets, so the lambda captures the knob by value to let
  // macroPartParms work out the NRPN from knob and part together.
  return out << Parms::prefix({part}, Repeat{.count = 4, .bx = 4}, [knob](int part) { return macroPartParms(knob, part); });
}

// The complete table, built once. Bytes 0 to 15 have no row because they hold the name, which
// patchTruss handles by itself.
const Parms& parms() {
  static const Parms list = [] {
    Parms out = parmsFromRecords(circuitFixedRows);
    for (auto& parm : out) {
      // Picks out the two paths of the form LFO, index, phase. The length is tested first, which
      // keeps the read of the third item within the path.
      if (parm.path.size() == 3 && parm.path[2] == phase) parm.span = ParmSpan::options(lfoPhaseOptions());
    }
    // Lays the repeated blocks end to end. Mod slot k starts at byte 124 + 4k, so the last one
    // ends at 203; macro k starts at 204 + 17k, so knob 7 runs from 323 to 339, the last byte of
    // the body. A changed stride or count would make blocks overlap or run past the end.
    return out << Parms::prefix({mod}, Repeat{.count = 20, .bx = 4}, &modSlotParms)
               << Parms::prefix({macro}, Repeat{.count = 8, .bx = 17}, &macroKnobParms);
  }();
  return list;
}

// Makes a dump writer for one target. The sign carries the kind of target: -1 is synth part 0, -2
// is part 1, while 0 and up are memory locations. Starting the parts at -1 keeps part 0 distinct
// from location 0.
ToMidiFn<Bytes> sysex(int location) {
  const auto command = static_cast<std::uint8_t>(location < 0 ? 0x00 : 0x01);
  // Undoes the caller's -part - 1, so -2 gives 1. The result becomes byte 7 of the message, the
  // one locatedBankFromMidi reads back as the slot.
  const auto at = static_cast<std::uint8_t>(location < 0 ? -location - 1 : location);
  // A copy, since the five bytes pushed next must not end up in the shared header. Together they
  // make nine bytes in front of the body, and 9 + 340 + 1 for the closing F7 gives the 350 of a
  // dump.
  Bytes head = sysexHeader();
  for (std::uint8_t b : {std::uint8_t{0x01}, std::uint8_t{0x60}, command, at, std::uint8_t{0x00}}) head.push_back(b);
  return ToMidiFn<Bytes>::bt(ByteTransform::const_(std::move(head)) + ByteTransform::ident() + ByteTransform::const_({0xF7}));
}

// Asks for the patch of one synth part. The command byte 40 stands where a dump has 00 or 01, and
// the message is constant, so the body passed to it plays no part.
ToMidiFn<Bytes> request(int part) {
  Bytes bytes = sysexHeader();
  for (std::uint8_t b : {std::uint8_t{0x01}, std::uint8_t{0x60}, std::uint8_t{0x40}, static_cast<std::uint8_t>(part), std::uint8_t{0xF7}}) {
    bytes.push_back(b);
  }
  return ToMidiFn<Bytes>::bt(ByteTransform::const_(std::move(bytes)));
}

const FromMidiFn<Bytes>& fromMidi() {
  static const FromMidiFn<Bytes> fn = FromMidiFn<Bytes>::fn([](const MidiMessages& messages) {
    const Bytes all = joinedBytes(messages);
    // Skips the nine bytes that sysex writes before the body and takes the 340 that follow,
    // offsets 9 to 348, which leaves the F7 out. With several messages joined, only the first
    // dump's body is read.
    return safeBytes(all, 9, 9 + bodyCount);
  });
  return fn;
}

// A macro's page keeps each destination's End at or above its Start; a random patch does too,
// so that the page can show what it holds.
SynthPathInts macroRangesRandom() {
  // Gives the Start and End of all 32 macro destinations as 64 path and value pairs for the
  // randomizer. The paths must match those that the nested prefixes in parms() produce.
  SynthPathInts out;
  for (int knob = 0; knob < 8; ++knob) {
    for (int part = 0; part < 4; ++part) {
      const int a = static_cast<int>(randomUniform(128));
      const int b = static_cast<int>(randomUniform(128));
      // The namespace is spelled out because the loop variable part hides the path item of the
      // same name.
      const SynthPath at{macro, i(knob), sp::part, i(part)};
      // Sorting the two draws keeps the order without drawing again: 90 and 30 become Start 30 and
      // End 90. Equal draws are allowed and give a range of a single value.
      out.set(at + SynthPath{start}, std::min(a, b));
      out.set(at + SynthPath{end}, std::max(a, b));
    }
  }
  return out;
}

// Describes a single patch: written with sysex(-1), so as a dump for synth part 0, and accepted as
// one 350-byte message with command 00 or 01. The name takes the first 16 bytes, just before the
// category at byte 16.
const TrussRef& patchTruss() {
  static const auto truss = std::make_shared<const SinglePatchTruss>("Synth", parms(),
                                                                     SinglePatchTrussOptions{
                                                                         .fromMidi = fromMidi(),
                                                                         .toMidi = sysex(-1),
                                                                         .name = NamePackIso::basic({0, 16}),
                                                                         .initURL = Rsrc::syx("circuit-synth"),
                                                                         .valid = circuitPatchValidity(1),
                                                                         .randomize = Randomizer::all(&macroRangesRandom),
                                                                     });
  return truss;
}

// Reads dumps that name their own slot. Byte 7 is the location sysex wrote, and the mask keeps it
// within 0 to 63, so messages may arrive in any order.
const FromMidiFn<BankBody>& locatedBankFromMidi() {
  static const FromMidiFn<BankBody> fn = FromMidiFn<BankBody>::basic(
      patchTruss(), patchCount, FromMidiFn<Bytes>::bt(ByteTransform::byte(7) >> ByteTransform::bitwiseAnd(63)));
  return fn;
}

// Reads a bank in either of two forms. Dumps with command 01 carry a location and go by it; dumps
// with command 00 carry a synth part in that same byte, which says nothing about the slot, so a
// full set of 64 is taken in order of arrival.
BankBody bankFromMidi(const MidiMessages& messages) {
  if (messages.size() == static_cast<std::size_t>(patchCount)) {
    const Bytes first = messages.front().bytes();
    // The first message decides for the whole set. The length test comes before the read of byte
    // 6, the command byte, so a short message falls through to the located reading.
    if (first.size() >= 7 && first[6] == 0x00) {
      BankBody out;
      // Each message is handed over as a list of one, because fromMidi joins what it is given and
      // reads only the first body.
      for (const auto& m : messages) out.push_back(fromMidi().call({m}));
      return out;
    }
  }
  return locatedBankFromMidi().call(messages);
}

// Passes sysex itself as the writer, so that each patch goes out under its own location, 0 to 63,
// with command 01. Reading goes through bankFromMidi, which also takes dumps made for a synth
// part.
const BankRef& bankTruss() {
  static const auto truss = std::make_shared<const SingleBankTruss>(patchTruss(), patchCount,
                                                                    SomeBankTrussOptions<SinglePatchTruss>{
                                                                        .toMidi = ToMidiFn<BankBody>::basic(&sysex),
                                                                        .fromMidi = FromMidiFn<BankBody>::fn(&bankFromMidi),
                                                                        .initURL = Rsrc::syx("circuit-synth-bank"),
                                                                        .valid = circuitPatchValidity(patchCount),
                                                                    });
  return truss;
}

// Turns one edit into the message to send, paired with the same 10 that the whole-patch sends use.
// The value goes out raw, without the display offset of its span, except for the LFO fields that
// are recoded below.
std::optional<std::pair<ToMidiFn<Bytes>, int>> paramToMidi(int part, const SynthPath& path, const Parm* parm, int value) {
  // Category and genre have no controller, so a change to either resends the whole patch to the
  // part. So does an edit that comes without a parameter.
  if (!parm || !parm->p) return std::make_pair(sysex(-part - 1), 10);
  const auto ch = Global::channel(part);
  // Holds ch by reference, so this helper must not outlive the call.
  const auto cc = [&ch](int number, int v) {
    return ToMidiFn<Bytes>::cc(ch, static_cast<std::uint8_t>(number), static_cast<std::uint8_t>(v));
  };
  const int p = *parm->p;
  // CC numbers end at 127 and NRPNs start at 10000, which leaves a wide gap for the test to split
  // the two kinds.
  if (p <= 9999) return std::make_pair(cc(p, value), 10);
  // Takes circuitNrpn apart again: 13122 gives MSB 3 and LSB 122. An LSB stays below 128, so it
  // never carries into the thousands.
  const int msb = (p - 10000) / 1000;
  const int lsb = (p - 10000) % 1000;
  int v = value;
  // The LFO flags and fade modes share two numbers of the first NRPN bank, told apart by the
  // value; elsewhere (a mod slot, a macro) these numbers are plain parameters.
  if (msb == 0 && (lsb == 122 || lsb == 123)) {
    // The second item of an LFO path is its index, 0 or 1, and it has to go into the value because
    // both LFOs use the same NRPN number.
    const int lfoIndex = static_cast<int>(path.i(1).value_or(0));
    // The four fade modes take four values per LFO: 0 to 3 for the first and 4 to 7 for the
    // second, so Gate In, 2, on the second LFO is sent as 6.
    if (lsb == 123) {
      v = value + 4 * lfoIndex;
    } else {
      // The third path item tells which flag is meant. A shorter path falls back to an item that
      // matches none of the tests below and so ends as 0.
      const SynthPathItem flag = path.size() > 2 ? path[2] : lfo;
      const int step = 10 * lfoIndex;
      // Each flag owns an off and on pair, and the second LFO lies 10 higher: one-shot 12 and 13,
      // key sync 14 and 15, common sync 16 and 17, delay trigger 18 and 19. Key sync switched on
      // for the second LFO is therefore 1 + 14 + 10 = 25.
      if (flag == common) v = value + 16 + step;
      else if (flag == delay) v = value + 18 + step;
      else if (flag == key) v = value + 14 + step;
      else if (flag == oneShot) v = value + 12 + step;
      else v = 0;
    }
  }
  // The order matters: CC 99 and CC 98 select the parameter, and CC 6, data entry, then sets
  // whichever one is selected. Sent first, the value would land on the previously selected
  // parameter.
  return std::make_pair(cc(99, msb) + cc(98, lsb) + cc(6, v), 10);
}

// Live sending for one synth part. The part is captured by value, since the lambda outlives this
// call. A new name goes out as the whole patch because the name bytes have no parameter and so no
// controller.
MidiTransform midiTransform(int part) {
  return MidiTransform::single(
      100, CircuitFn::patch(8, CircuitFn::Param::ppv([part](const SynthPath& path, const Parm* parm, int value) {
                              return paramToMidi(part, path, parm, value);
                            }),
                            CircuitFn::Whole::patch(sysex(-part - 1), 10), CircuitFn::Name::patch(sysex(-part - 1), 10)));
}

// Bank edits go out as dumps with command 01 to the location of the changed patch. No part is
// involved, so one shared transform serves for all of them.
const MidiTransform& bankMidiTransform() {
  static const auto transform = MidiTransform::single(100, CircuitFn::bank(CircuitFn::BankPatch::location(&sysex, 10)));
  return transform;
}

}  // namespace Synth

}  // namespace Corvale::Circuit
