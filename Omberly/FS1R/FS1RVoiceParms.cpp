// The FS1R voice's parameter tables: the common block, the filter section and the eight
// operators with their voiced and unvoiced halves. Records only; the runtime parameters are
// made from them once, on first use.

#include <array>
#include <cstddef>
#include <string_view>

#include "Omberly/FS1R/FS1R.h"
#include "ZVAPI/Parameters/Parm.h"

namespace Omberly::FS1R {
namespace {

using namespace zv;
using namespace zv::sp;

// The position in the table is the stored value, so "None" is 0 and "Pf - Piano" is 1. An entry
// put in the middle would rename the category of stored voices. Both the category parameter and
// categoryOptions read this one table.
constexpr std::string_view categories[] = {
    "None",
    "Pf - Piano",
    "Cp - Chromatic Percussion",
    "Or - Organ",
    "Gt - Guitar",
    "Ba - Bass",
    "St - Strings/Orchestral",
    "En - Ensemble",
    "Br - Brass",
    "Rd - Reed",
    "Pi - Pipe",
    "Ld - Synth Lead",
    "Pd - Synth Pad",
    "Fx - Synth Sound Effects",
    "Et - Ethnic",
    "Pc - Percussive",
    "Se - Sound Effects",
    "Dr - Drums",
    "Sc - Synth Comping",
    "Vo - Vocal",
    "Co - Combination",
    "Wv - Material Wave",
    "Sq - Sequence",
};
// Shared by both LFOs, so a change here alters the choices of each.
constexpr std::string_view lfoWaves[] = {"Triangle", "Saw Down", "Saw Up", "Square", "Sine", "S&H"};
// The four names use up the two bits that modControllers gives the destination. "Off" has to stay
// first: the modulation page dims a row whose destination is 0.
constexpr std::string_view modCtrlDests[] = {"Off", "Out", "Freq", "Width"};
// Stored as 0-3, not in degrees: a stored 2 reads "180".
constexpr std::string_view lfoPhases[] = {"0", "90", "180", "270"};
// Each step is 1.5 dB down.
constexpr std::string_view levelAdjusts[] = {"-0.0 dB",  "-1.5 dB",  "-3.0 dB",  "-4.5 dB",  "-6.0 dB",  "-7.5 dB",
                                             "-9.0 dB",  "-10.5 dB", "-12.0 dB", "-13.5 dB", "-15.0 dB", "-16.5 dB",
                                             "-18.0 dB", "-19.5 dB", "-21.0 dB", "-22.5 dB"};
constexpr std::string_view pitchEnvRanges[] = {"8oct", "2oct", "1oct", "1/2oct"};
// The names of a single bit. Its path item is unvoiced, so a set bit means the unvoiced half.
constexpr std::string_view voicedUnvoiced[] = {"Voiced", "Unvoiced"};
constexpr std::string_view filterTypes[] = {"LFP24", "LPF18", "LPF12", "HPF", "BPF", "BEF"};
// The eight names match the three bits (0-2) that hold the form in byte 4 of the operator block; a
// ninth would run into the bandwidth sensitivity stored from bit 3.
constexpr std::string_view spectralForms[] = {"Sine", "All 1", "All 2", "Odd 1", "Odd 2", "Res 1", "Res 2", "Formant"};
constexpr std::string_view oscModes[] = {"Ratio", "Fixed"};
// Used for the left and right side of the level scaling alike, each with a byte of its own.
constexpr std::string_view curves[] = {"-lin", "-exp", "+exp", "+lin"};
// Three names in a field of two bits, so the value 3 has no name.
constexpr std::string_view unvoicedModes[] = {"Normal", "Link FO", "Link FF"};

// The first number is the highest stored value, the second is added for display: a stored 0 reads
// -7, 7 reads 0 and 14 reads +7. The stored value is never negative.
constexpr SpanRecord bipolar7 = maxRecord(14, -7);
// The same scheme with the centre at 50: a stored 65 reads +15.
constexpr SpanRecord bipolar50 = maxRecord(100, -50);
// Gives no limits of its own, only the shift for display: a stored 64 reads 0 and 80 reads +16.
// The modulation page relies on this centre when it tests a depth for 64.
constexpr SpanRecord voiceCentred64 = rngRecord(noValue, noValue, -64);
// Neither limits nor a shift, so the number shown is the number stored.
constexpr SpanRecord voiceFullRange = rngRecord(noValue, noValue);

// ---- Operators: byte = offset within the block, number = offset ----

constexpr ParmRecord voicedBlock[] = {
    {.path = {key, sp::sync}, .b = 0, .bitLo = 6},
    {.path = {transpose}, .b = 0, .bitLo = 0, .bitHi = 5, .span = maxRecord(48, -24)},
    {.path = {coarse}, .b = 1, .span = maxRecord(31)},
    {.path = {fine}, .b = 2, .span = maxRecord(99)},
    {.path = {note, scale}, .b = 3, .span = maxRecord(99)},
    {.path = {bw, bias, sens}, .b = 4, .bitLo = 3, .bitHi = 6, .span = bipolar7},
    {.path = {spectral, form}, .b = 4, .bitLo = 0, .bitHi = 2, .span = optsRecord(spectralForms)},
    {.path = {osc, mode}, .b = 5, .bitLo = 6, .span = optsRecord(oscModes)},
    {.path = {spectral, skirt}, .b = 5, .bitLo = 3, .bitHi = 5, .span = maxRecord(7)},
    {.path = {fseq, trk}, .b = 5, .bitLo = 0, .bitHi = 2, .span = maxRecord(7, 1)},
    {.path = {freq, ratio, spectral}, .b = 6, .span = maxRecord(99)},
    {.path = {detune}, .b = 7, .span = maxRecord(30, -15)},
    {.path = {freq, env, innit}, .b = 8, .span = bipolar50},
    {.path = {freq, env, attack, level}, .b = 9, .span = bipolar50},
    {.path = {freq, env, attack}, .b = 10, .span = maxRecord(99)},
    {.path = {freq, env, decay}, .b = 11, .span = maxRecord(99)},
    {.path = {amp, env, level, i(0)}, .b = 12, .span = maxRecord(99)},
    {.path = {amp, env, sp::time, i(0)}, .b = 16, .span = maxRecord(99)},
    {.path = {amp, env, level, i(1)}, .b = 13, .span = maxRecord(99)},
    {.path = {amp, env, sp::time, i(1)}, .b = 17, .span = maxRecord(99)},
    {.path = {amp, env, level, i(2)}, .b = 14, .span = maxRecord(99)},
    {.path = {amp, env, sp::time, i(2)}, .b = 18, .span = maxRecord(99)},
    {.path = {amp, env, level, i(3)}, .b = 15, .span = maxRecord(99)},
    {.path = {amp, env, sp::time, i(3)}, .b = 19, .span = maxRecord(99)},
    {.path = {amp, env, hold}, .b = 20, .span = maxRecord(99)},
    {.path = {amp, env, sp::time, scale}, .b = 21, .span = maxRecord(7)},
    {.path = {amp, env, level}, .b = 22, .span = maxRecord(99)},
    {.path = {level, scale, sp::brk, pt}, .b = 23, .span = maxRecord(99)},
    {.path = {level, scale, left, depth}, .b = 24, .span = maxRecord(99)},
    {.path = {level, scale, right, depth}, .b = 25, .span = maxRecord(99)},
    {.path = {level, scale, left, curve}, .b = 26, .span = optsRecord(curves)},
    {.path = {level, scale, right, curve}, .b = 27, .span = optsRecord(curves)},
    {.path = {freq, bias, sens}, .b = 31, .bitLo = 3, .bitHi = 6, .span = bipolar7},
    {.path = {pitch, mod, sens}, .b = 31, .bitLo = 0, .bitHi = 2, .span = maxRecord(7)},
    {.path = {freq, mod, sens}, .b = 32, .bitLo = 4, .bitHi = 6, .span = maxRecord(7)},
    {.path = {freq, velo}, .b = 32, .bitLo = 0, .bitHi = 3, .span = bipolar7},
    {.path = {amp, env, mod, sens}, .b = 33, .bitLo = 4, .bitHi = 6, .span = maxRecord(7)},
    {.path = {amp, env, velo}, .b = 33, .bitLo = 0, .bitHi = 3, .span = bipolar7},
    {.path = {amp, env, bias, sens}, .b = 34, .span = bipolar7},
};

// The second half of the same operator block: the offsets go on from the voiced half's last, 34,
// and run without a gap to 61. Several bytes hold two parameters. In byte 36, mode 1 with coarse 5
// is stored as 32 + 5 = 37. An edit sends the whole byte, so bit ranges within one must not
// overlap.
constexpr ParmRecord unvoicedBlock[] = {
    {.path = {transpose}, .b = 35, .span = maxRecord(48, -24)},
    {.path = {mode}, .b = 36, .bitLo = 5, .bitHi = 6, .span = optsRecord(unvoicedModes)},
    {.path = {coarse}, .b = 36, .bitLo = 0, .bitHi = 4, .span = maxRecord(31)},
    {.path = {fine}, .b = 37, .span = maxRecord(99)},
    {.path = {note, scale}, .b = 38, .span = maxRecord(99)},
    {.path = {bw}, .b = 39, .span = maxRecord(99)},
    {.path = {bw, bias, sens}, .b = 40, .span = bipolar7},
    {.path = {reson}, .b = 41, .bitLo = 3, .bitHi = 5, .span = maxRecord(7)},
    {.path = {skirt}, .b = 41, .bitLo = 0, .bitHi = 2, .span = maxRecord(7)},
    {.path = {freq, env, innit}, .b = 42, .span = bipolar50},
    {.path = {freq, env, attack, level}, .b = 43, .span = bipolar50},
    {.path = {freq, env, attack}, .b = 44, .span = maxRecord(99)},
    {.path = {freq, env, decay}, .b = 45, .span = maxRecord(99)},
    {.path = {amp, env, level}, .b = 46, .span = maxRecord(99)},
    {.path = {level, key, scale}, .b = 47, .span = bipolar7},
    {.path = {amp, env, level, i(0)}, .b = 48, .span = maxRecord(99)},
    {.path = {amp, env, sp::time, i(0)}, .b = 52, .span = maxRecord(99)},
    {.path = {amp, env, level, i(1)}, .b = 49, .span = maxRecord(99)},
    {.path = {amp, env, sp::time, i(1)}, .b = 53, .span = maxRecord(99)},
    {.path = {amp, env, level, i(2)}, .b = 50, .span = maxRecord(99)},
    {.path = {amp, env, sp::time, i(2)}, .b = 54, .span = maxRecord(99)},
    {.path = {amp, env, level, i(3)}, .b = 51, .span = maxRecord(99)},
    {.path = {amp, env, sp::time, i(3)}, .b = 55, .span = maxRecord(99)},
    {.path = {amp, env, hold}, .b = 56, .span = maxRecord(99)},
    {.path = {amp, env, sp::time, scale}, .b = 57, .span = maxRecord(7)},
    {.path = {freq, bias, sens}, .b = 58, .span = bipolar7},
    {.path = {freq, mod, sens}, .b = 59, .bitLo = 4, .bitHi = 6, .span = maxRecord(7)},
    {.path = {freq, velo}, .b = 59, .bitLo = 0, .bitHi = 3, .span = bipolar7},
    {.path = {amp, env, mod, sens}, .b = 60, .bitLo = 4, .bitHi = 6, .span = maxRecord(7)},
    {.path = {amp, env, velo}, .b = 60, .bitLo = 0, .bitHi = 3, .span = bipolar7},
    {.path = {amp, env, bias, sens}, .b = 61, .span = bipolar7},
};
// Stops the build when a record is lost or added by mistake. It checks the counts only, not the
// bytes or bit ranges, so those need care when a record is changed.
static_assert(std::size(voicedBlock) == 39 && std::size(unvoicedBlock) == 31);

// Where operator 1's block begins. Eight blocks of 62 bytes from here end at 112 + 496 = 608,
// which is exactly the size of the voice body in FS1RVoice.cpp.
constexpr int firstOpByte = 112;
// Offsets 0-34 belong to the voiced half and 35-61 to the unvoiced one. The size is also the step
// from one operator to the next, so a wrong value would shift every operator but the first.
constexpr int opBlockSize = 62;

// Appends rest to prefix. The prefix comes in by value, so the caller's own stays as it was. [op,
// i(0), voiced] and [osc, mode] give a path of five items. There is no test for room, but the
// tables are built at compile time, where a write past the array is an error.
constexpr PathRecord under(PathRecord prefix, const PathRecord& rest) {
  for (std::uint8_t k = 0; k < rest.count; ++k) prefix.items[prefix.count++] = rest.items[k];
  return prefix;
}

/// The block of each of the eight operators in turn, under [op, i(n), half]; the number is
/// the offset in the block, the byte the offset moved to operator n's block.
template <std::size_t B>
constexpr std::array<ParmRecord, 8 * B> operators(const ParmRecord (&block)[B], SynthPathItem half) {
  // Room for each record once per operator: 8 x 39 = 312 for the voiced half and 8 x 31 = 248 for
  // the unvoiced one.
  std::array<ParmRecord, 8 * B> out{};
  std::size_t n = 0;
  // Operators are the outer loop, so the result holds operator 1's whole block before operator
  // 2's, each in the order of the table.
  for (int o = 0; o < 8; ++o) {
    for (const auto& r : block) {
      // The whole record is copied first so that bit range and span carry over; only path, number
      // and byte are then replaced.
      out[n] = r;
      out[n].path = under({op, i(o), half}, r.path);
      // The two positions serve different ends. In voiceParamToMidi the number goes into the
      // address, next to the operator's index, while the byte tells where in the body the value is
      // read. An operator parameter without a number is not sent at all.
      out[n].p = r.b;
      // For the unvoiced coarse at offset 36 in operator 3 (o = 2) this gives 112 + 124 + 36 =
      // 272, while the number stays 36. The highest result is 112 + 434 + 61 = 607, the body's
      // last byte.
      out[n].b = firstOpByte + opBlockSize * o + r.b;
      ++n;
    }
  }
  return out;
}

// The formant-sequence track of the block gets the path [op, i(n), voiced, fseq, trk]. Its five
// items keep it apart from the switches in the common block, which voiceParamToMidi knows by a
// path of four ending in fseq.
constexpr auto voicedRecords = operators(voicedBlock, voiced);
// Moved by the same base and step as the voiced records, because the offsets of both halves count
// from the start of the shared block.
constexpr auto unvoicedRecords = operators(unvoicedBlock, unvoiced);

// ---- Common block: bytes of the voice, no numbers ----

constexpr ParmRecord head[] = {
    {.path = {category}, .b = 14, .span = optsRecord(categories)},
    {.path = {lfo, i(0), wave}, .b = 16, .span = optsRecord(lfoWaves)},
    {.path = {lfo, i(0), rate}, .b = 17, .span = maxRecord(99)},
    {.path = {lfo, i(0), delay}, .b = 18, .span = maxRecord(99)},
    {.path = {lfo, i(0), key, sp::sync}, .b = 19, .span = maxRecord(1)},
    {.path = {lfo, i(0), pitch}, .b = 21, .span = maxRecord(99)},
    {.path = {lfo, i(0), amp}, .b = 22, .span = maxRecord(99)},
    {.path = {lfo, i(0), freq}, .b = 23, .span = maxRecord(99)},
    {.path = {lfo, i(1), wave}, .b = 24, .span = optsRecord(lfoWaves)},
    {.path = {lfo, i(1), rate}, .b = 25, .span = voiceFullRange},
    {.path = {lfo, i(1), phase}, .b = 28, .span = optsRecord(lfoPhases)},
    {.path = {lfo, i(1), key, sp::sync}, .b = 29, .span = maxRecord(1)},
    {.path = {note, shift}, .b = 30, .span = maxRecord(48, -24)},
    // The pitch envelope: levels -1, 0, 1 and 3 here, level 2 apart at byte 62.
    {.path = {pitch, env, level, i(-1)}, .b = 31, .span = bipolar50},
    {.path = {pitch, env, level, i(0)}, .b = 32, .span = bipolar50},
    {.path = {pitch, env, level, i(1)}, .b = 33, .span = bipolar50},
    {.path = {pitch, env, level, i(3)}, .b = 34, .span = bipolar50},
    {.path = {pitch, env, sp::time, i(0)}, .b = 35, .span = maxRecord(99)},
    {.path = {pitch, env, sp::time, i(1)}, .b = 36, .span = maxRecord(99)},
    {.path = {pitch, env, sp::time, i(2)}, .b = 37, .span = maxRecord(99)},
    {.path = {pitch, env, sp::time, i(3)}, .b = 38, .span = maxRecord(99)},
    {.path = {pitch, env, velo}, .b = 39, .span = maxRecord(7)},
    // The formant-sequence switches: operator 8's in bytes 40 and 42, operators 1-7 as bits
    // 0-6 of bytes 41 and 43.
    {.path = {op, i(7), voiced, fseq}, .b = 40, .bitLo = 0, .span = maxRecord(1)},
    {.path = {op, i(7), unvoiced, fseq}, .b = 42, .bitLo = 0, .span = maxRecord(1)},
    {.path = {op, i(0), voiced, fseq}, .b = 41, .bitLo = 0, .span = maxRecord(1)},
    {.path = {op, i(0), unvoiced, fseq}, .b = 43, .bitLo = 0, .span = maxRecord(1)},
    {.path = {op, i(1), voiced, fseq}, .b = 41, .bitLo = 1, .span = maxRecord(1)},
    {.path = {op, i(1), unvoiced, fseq}, .b = 43, .bitLo = 1, .span = maxRecord(1)},
    {.path = {op, i(2), voiced, fseq}, .b = 41, .bitLo = 2, .span = maxRecord(1)},
    {.path = {op, i(2), unvoiced, fseq}, .b = 43, .bitLo = 2, .span = maxRecord(1)},
    {.path = {op, i(3), voiced, fseq}, .b = 41, .bitLo = 3, .span = maxRecord(1)},
    {.path = {op, i(3), unvoiced, fseq}, .b = 43, .bitLo = 3, .span = maxRecord(1)},
    {.path = {op, i(4), voiced, fseq}, .b = 41, .bitLo = 4, .span = maxRecord(1)},
    {.path = {op, i(4), unvoiced, fseq}, .b = 43, .bitLo = 4, .span = maxRecord(1)},
    {.path = {op, i(5), voiced, fseq}, .b = 41, .bitLo = 5, .span = maxRecord(1)},
    {.path = {op, i(5), unvoiced, fseq}, .b = 43, .bitLo = 5, .span = maxRecord(1)},
    {.path = {op, i(6), voiced, fseq}, .b = 41, .bitLo = 6, .span = maxRecord(1)},
    {.path = {op, i(6), unvoiced, fseq}, .b = 43, .bitLo = 6, .span = maxRecord(1)},
    {.path = {algo}, .b = 44, .span = maxRecord(87, 1)},
    {.path = {adjust, op, i(0), level}, .b = 45, .span = optsRecord(levelAdjusts)},
    {.path = {adjust, op, i(1), level}, .b = 46, .span = optsRecord(levelAdjusts)},
    {.path = {adjust, op, i(2), level}, .b = 47, .span = optsRecord(levelAdjusts)},
    {.path = {adjust, op, i(3), level}, .b = 48, .span = optsRecord(levelAdjusts)},
    {.path = {adjust, op, i(4), level}, .b = 49, .span = optsRecord(levelAdjusts)},
    {.path = {adjust, op, i(5), level}, .b = 50, .span = optsRecord(levelAdjusts)},
    {.path = {adjust, op, i(6), level}, .b = 51, .span = optsRecord(levelAdjusts)},
    {.path = {adjust, op, i(7), level}, .b = 52, .span = optsRecord(levelAdjusts)},
    {.path = {pitch, env, range}, .b = 59, .span = optsRecord(pitchEnvRanges)},
    {.path = {pitch, env, sp::time, scale}, .b = 60, .span = maxRecord(7)},
    {.path = {feedback}, .b = 61, .span = maxRecord(7)},
    {.path = {pitch, env, level, i(2)}, .b = 62, .span = bipolar50},
};
// The operators' formant-sequence switches are among the 51. They carry no number, and
// voiceParamToMidi sends them by their byte in the common block although their paths begin with
// op.
static_assert(std::size(head) == 51);

/// The five formant and five FM controller assignments: destination, half and operator share
/// one byte, the depth has its own.
constexpr std::array<ParmRecord, 40> modControllers() {
  // Five assignments in two kinds with four records each make the 40.
  std::array<ParmRecord, 40> out{};
  std::size_t n = 0;
  for (int k = 0; k < 5; ++k) {
    // Each kind has five shared bytes followed by five depth bytes: formant takes 64-68 and 69-73,
    // FM takes 74-78 and 79-83. The filter section follows at 84.
    for (auto [kind, at] : {std::pair{formant, 64}, std::pair{fm, 74}}) {
      // Three fields fill bits 0-5 of the byte. Destination "Freq" (2), unvoiced (1) and a stored
      // operator of 5 give 32 + 8 + 5 = 45.
      out[n++] = {.path = {kind, ctrl, i(k), dest}, .b = at + k, .bitLo = 4, .bitHi = 5, .span = optsRecord(modCtrlDests)};
      out[n++] = {.path = {kind, ctrl, i(k), unvoiced}, .b = at + k, .bitLo = 3, .span = optsRecord(voicedUnvoiced)};
      // Stored 0-7 and shown one higher, so the 5 of that example reads as operator 6.
      out[n++] = {.path = {kind, ctrl, i(k), op}, .b = at + k, .bitLo = 0, .bitHi = 2, .span = maxRecord(7, 1)};
      // The depth lies five bytes after its assignment: for the third formant row (k = 2) the
      // assignment is byte 66 and the depth byte 71.
      out[n++] = {.path = {kind, ctrl, i(k), depth}, .b = at + 5 + k, .span = voiceCentred64};
    }
  }
  return out;
}
// Worked out at compile time, so a record too many for the array would stop the build.
constexpr auto modCtrlRecords = modControllers();

// The filter envelope takes bytes 101-108, levels then times, leaving 109 free.
constexpr int filterEnvByte = 101;

// The array has the name of a path item, which is why that item is written sp::filter inside it.
// The records have no number: the section is sent like the common block, with the byte itself as
// the last part of the address. Byte 110 holds two values; attack velocity 3 with time scale 2 is
// stored as 2 x 8 + 3 = 19.
constexpr ParmRecord filter[] = {
    {.path = {sp::filter, type}, .b = 84, .span = optsRecord(filterTypes)},
    {.path = {reson}, .b = 85, .span = voiceFullRange},
    {.path = {reson, velo}, .b = 86, .span = bipolar7},
    {.path = {cutoff}, .b = 87, .span = voiceFullRange},
    {.path = {sp::filter, env, depth, velo}, .b = 88, .span = bipolar7},
    {.path = {cutoff, lfo, i(0)}, .b = 89, .span = maxRecord(99)},
    {.path = {cutoff, lfo, i(1)}, .b = 90, .span = maxRecord(99)},
    {.path = {cutoff, key, scale, depth}, .b = 91, .span = voiceCentred64},
    {.path = {cutoff, key, scale, pt}, .b = 92, .span = voiceFullRange},
    {.path = {sp::filter, gain}, .b = 93, .span = maxRecord(24, -12)},
    {.path = {sp::filter, env, depth}, .b = 100, .span = voiceCentred64},
    {.path = {sp::filter, env, level, i(0)}, .b = filterEnvByte + 0, .span = bipolar50},
    {.path = {sp::filter, env, sp::time, i(0)}, .b = filterEnvByte + 4, .span = maxRecord(99)},
    {.path = {sp::filter, env, level, i(1)}, .b = filterEnvByte + 1, .span = bipolar50},
    {.path = {sp::filter, env, sp::time, i(1)}, .b = filterEnvByte + 5, .span = maxRecord(99)},
    {.path = {sp::filter, env, level, i(2)}, .b = filterEnvByte + 2, .span = bipolar50},
    {.path = {sp::filter, env, sp::time, i(2)}, .b = filterEnvByte + 6, .span = maxRecord(99)},
    {.path = {sp::filter, env, level, i(3)}, .b = filterEnvByte + 3, .span = bipolar50},
    {.path = {sp::filter, env, sp::time, i(3)}, .b = filterEnvByte + 7, .span = maxRecord(99)},
    {.path = {sp::filter, env, attack, velo}, .b = 110, .bitLo = 0, .bitHi = 2, .span = maxRecord(7)},
    {.path = {sp::filter, env, sp::time, scale}, .b = 110, .bitLo = 3, .bitHi = 5, .span = maxRecord(7)},
};
// Guards the number of records, as for the other tables; an added parameter needs the count
// raised.
static_assert(std::size(filter) == 21);

}  // namespace

// The names for choosing a category outside the parameter itself. Coming from the same table,
// their order agrees with the stored values.
const OptionMap& categoryOptions() {
  static const OptionMap map = optionList(categories);
  return map;
}

// Holds the voiced half of all eight operators under full paths, [op, i(n), voiced] first. The
// formant-sequence switches are not in it, although their paths look alike; they come with the
// common block in voiceParms.
const Parms& voicedOpParms() {
  static const Parms list = parmsFromRecords(voicedRecords);
  return list;
}

// The counterpart for the unvoiced half, likewise without the switches. Like the other lists it is
// made on the first call, and callers share one object.
const Parms& unvoicedOpParms() {
  static const Parms list = parmsFromRecords(unvoicedRecords);
  return list;
}

// The filter section by itself; voiceParms takes in the same list, so a change to the table
// reaches both.
const Parms& filterParms() {
  static const Parms list = parmsFromRecords(filter);
  return list;
}

// The complete voice, 51 + 40 + 312 + 248 + 21 = 672 parameters, and the list on which voiceTruss
// is built. The first call also builds the operator and filter lists. Bytes 0-9 have no parameter
// here, since the name is packed separately by the truss.
const Parms& voiceParms() {
  static const Parms list = parmsFromRecords(head) << parmsFromRecords(modCtrlRecords) << voicedOpParms() << unvoicedOpParms() << filterParms();
  return list;
}

}  // namespace Omberly::FS1R
