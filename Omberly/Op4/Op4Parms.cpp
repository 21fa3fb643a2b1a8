// The parameter tables of the four-operator voice data: the basic voice (VCED), the
// additional voice data (ACED), the DX11's aftertouch data (ACED2), each with its place in the
// 128-byte bank form. Records only; the runtime parameters are made from them once, on first
// use.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "Omberly/Op4/Op4.h"
#include "ZVAPI/Parameters/Parm.h"

namespace Omberly {
namespace {

using namespace zv;
using namespace zv::sp;

// The prefix is taken by value and doubles as the result, so the caller's record is untouched.
// {op, 3} and {decay, level} give {op, 3, decay, level}. The tables are built at compile time,
// where a write past the end of a path's array is an error instead of damaged memory.
constexpr PathRecord under(PathRecord prefix, const PathRecord& rest) {
  for (std::uint8_t k = 0; k < rest.count; ++k) prefix.items[prefix.count++] = rest.items[k];
  return prefix;
}

// Operator block k holds operator opOrder[k]; the blocks come first, in stored order, then
// the voice-wide records.
template <std::size_t B, std::size_t W>
constexpr std::array<ParmRecord, 4 * B + W> withOperators(const ParmRecord (&block)[B], int blockStart, int blockSize,
                                                         const ParmRecord (&wide)[W]) {
  // One slot for each record of the four blocks plus the voice-wide ones. The index n runs on
  // through both loops, so the array is filled without gaps.
  std::array<ParmRecord, 4 * B + W> out{};
  std::size_t n = 0;
  for (int k = 0; k < 4; ++k) {
    for (const auto& r : block) {
      // The whole record is copied first so that bit range, span and packing come along; path and
      // byte are then replaced.
      out[n] = r;
      // The number in the path comes from opOrder but the byte position from k. Swapping the two
      // would still compile and would attach parameters to the wrong operator's bytes.
      out[n].path = under({op, i(Op4::opOrder[static_cast<std::size_t>(k)])}, r.path);
      // Bytes in a block table count from the start of the block. With 13-byte blocks from 0, the
      // level at 10 lands on byte 36 for block 2: 0 + 2 * 13 + 10.
      out[n].b = blockStart + k * blockSize + r.b;
      ++n;
    }
  }
  // Voice-wide records already hold absolute byte positions and are copied unchanged.
  for (const auto& r : wide) out[n++] = r;
  return out;
}

// ---- VCED ----

constexpr std::string_view lfoWaves[] = {"Saw Up", "Square", "Triangle", "S/Hold"};

// One operator's 13 bytes, a byte per parameter, counted from the start of its block. The release
// is the one rate here that starts at 1 instead of 0. The detune is stored as 0-6 with an offset
// of -3, the same centre detuneText uses.
constexpr ParmRecord vcedOp[] = {
    {.path = {attack}, .b = 0, .span = maxRecord(31)},
    {.path = {decay, i(0)}, .b = 1, .span = maxRecord(31)},
    {.path = {decay, i(1)}, .b = 2, .span = maxRecord(31)},
    {.path = {release}, .b = 3, .span = rngRecord(1, 15)},
    {.path = {decay, level}, .b = 4, .span = maxRecord(15)},
    {.path = {level, scale}, .b = 5, .span = maxRecord(99)},
    {.path = {rate, scale}, .b = 6, .span = maxRecord(3)},
    {.path = {env, bias, sens}, .b = 7, .span = maxRecord(7)},
    {.path = {amp, mod}, .b = 8, .span = maxRecord(1)},
    {.path = {velo}, .b = 9, .span = maxRecord(7)},
    {.path = {level}, .b = 10, .span = maxRecord(99)},
    {.path = {coarse}, .b = 11, .span = maxRecord(63)},
    {.path = {detune}, .b = 12, .span = maxRecord(6, -3)},
};

// Absolute positions, starting at 52 where the four operator blocks end. No record covers bytes 77
// to 86, so the pitch envelope starts at 87. The prefix on sp::sync and sp::time keeps them apart
// from the C library functions of the same names, which would make the bare words ambiguous.
constexpr ParmRecord vcedWide[] = {
    {.path = {algo}, .b = 52, .span = maxRecord(7, 1)},
    {.path = {feedback}, .b = 53, .span = maxRecord(7)},
    {.path = {lfo, speed}, .b = 54, .span = maxRecord(99)},
    {.path = {lfo, delay}, .b = 55, .span = maxRecord(99)},
    {.path = {pitch, mod, depth}, .b = 56, .span = maxRecord(99)},
    {.path = {amp, mod, depth}, .b = 57, .span = maxRecord(99)},
    {.path = {lfo, sp::sync}, .b = 58, .span = maxRecord(1)},
    {.path = {lfo, wave}, .b = 59, .span = optsRecord(lfoWaves)},
    {.path = {pitch, mod, sens}, .b = 60, .span = maxRecord(7)},
    {.path = {amp, mod, sens}, .b = 61, .span = maxRecord(3)},
    {.path = {transpose}, .b = 62, .span = maxRecord(48, -24)},
    {.path = {poly}, .b = 63, .span = maxRecord(1)},
    {.path = {bend}, .b = 64, .span = maxRecord(12)},
    {.path = {porta, mode}, .b = 65, .span = maxRecord(1)},
    {.path = {porta, sp::time}, .b = 66, .span = maxRecord(99)},
    {.path = {foot, volume}, .b = 67, .span = maxRecord(99)},
    {.path = {sustain}, .b = 68, .span = maxRecord(1)},
    {.path = {porta}, .b = 69, .span = maxRecord(1)},
    {.path = {chorus}, .b = 70, .span = maxRecord(1)},
    {.path = {modWheel, pitch}, .b = 71, .span = maxRecord(99)},
    {.path = {modWheel, amp}, .b = 72, .span = maxRecord(99)},
    {.path = {breath, pitch}, .b = 73, .span = maxRecord(99)},
    {.path = {breath, amp}, .b = 74, .span = maxRecord(99)},
    {.path = {breath, pitch, bias}, .b = 75, .span = maxRecord(99, -50)},
    {.path = {breath, env, bias}, .b = 76, .span = maxRecord(99)},
    {.path = {pitch, env, rate, i(0)}, .b = 87, .span = maxRecord(99)},
    {.path = {pitch, env, rate, i(1)}, .b = 88, .span = maxRecord(99)},
    {.path = {pitch, env, rate, i(2)}, .b = 89, .span = maxRecord(99)},
    {.path = {pitch, env, level, i(0)}, .b = 90, .span = maxRecord(99)},
    {.path = {pitch, env, level, i(1)}, .b = 91, .span = maxRecord(99)},
    {.path = {pitch, env, level, i(2)}, .b = 92, .span = maxRecord(99)},
};

// The packed form: the packed voice is never edited, so only the one-bit switches have a
// span (for packing); the others keep the plain default.
constexpr SpanRecord onOff = maxRecord(1);

// Ten bytes per operator, because small values share a byte. Byte 6 holds velo in bits 0-2, the
// bias sensitivity in 3-5 and the amp switch in bit 6: 5, 2 and on give 5 + 16 + 64 = 85. Byte 9
// holds detune and rate scaling. Bit ranges within one byte must not overlap, or writing one
// parameter would change another.
constexpr ParmRecord packedOp[] = {
    {.path = {attack}, .b = 0},
    {.path = {decay, i(0)}, .b = 1},
    {.path = {decay, i(1)}, .b = 2},
    {.path = {release}, .b = 3},
    {.path = {decay, level}, .b = 4},
    {.path = {level, scale}, .b = 5},
    {.path = {rate, scale}, .b = 9, .bitLo = 3, .bitHi = 4},
    {.path = {env, bias, sens}, .b = 6, .bitLo = 3, .bitHi = 5},
    {.path = {amp, mod}, .b = 6, .bitLo = 6, .span = onOff},
    {.path = {velo}, .b = 6, .bitLo = 0, .bitHi = 2},
    {.path = {level}, .b = 7},
    {.path = {coarse}, .b = 8},
    {.path = {detune}, .b = 9, .bitLo = 0, .bitHi = 2},
};

// Listed in the order of vcedWide, not by byte, so the two tables can be compared line by line.
// Bytes 40, 45 and 48 are shared: algorithm 4, feedback 6 and sync on make byte 40 4 + 48 + 64 =
// 116. Bytes 57 to 66 have no record, the same ten-byte gap as 77 to 86 in the unpacked voice.
constexpr ParmRecord packedWide[] = {
    {.path = {algo}, .b = 40, .bitLo = 0, .bitHi = 2},
    {.path = {feedback}, .b = 40, .bitLo = 3, .bitHi = 5},
    {.path = {lfo, speed}, .b = 41},
    {.path = {lfo, delay}, .b = 42},
    {.path = {pitch, mod, depth}, .b = 43},
    {.path = {amp, mod, depth}, .b = 44},
    {.path = {lfo, sp::sync}, .b = 40, .bitLo = 6, .span = onOff},
    {.path = {lfo, wave}, .b = 45, .bitLo = 0, .bitHi = 1},
    {.path = {pitch, mod, sens}, .b = 45, .bitLo = 4, .bitHi = 6},
    {.path = {amp, mod, sens}, .b = 45, .bitLo = 2, .bitHi = 3},
    {.path = {transpose}, .b = 46},
    {.path = {poly}, .b = 48, .bitLo = 3, .span = onOff},
    {.path = {bend}, .b = 47},
    {.path = {porta, mode}, .b = 48, .bitLo = 0, .span = onOff},
    {.path = {porta, sp::time}, .b = 49},
    {.path = {foot, volume}, .b = 50},
    {.path = {sustain}, .b = 48, .bitLo = 2, .span = onOff},
    {.path = {porta}, .b = 48, .bitLo = 1, .span = onOff},
    {.path = {chorus}, .b = 48, .bitLo = 4, .span = onOff},
    {.path = {modWheel, pitch}, .b = 51},
    {.path = {modWheel, amp}, .b = 52},
    {.path = {breath, pitch}, .b = 53},
    {.path = {breath, amp}, .b = 54},
    {.path = {breath, pitch, bias}, .b = 55},
    {.path = {breath, env, bias}, .b = 56},
    {.path = {pitch, env, rate, i(0)}, .b = 67},
    {.path = {pitch, env, rate, i(1)}, .b = 68},
    {.path = {pitch, env, rate, i(2)}, .b = 69},
    {.path = {pitch, env, level, i(0)}, .b = 70},
    {.path = {pitch, env, level, i(1)}, .b = 71},
    {.path = {pitch, env, level, i(2)}, .b = 72},
};

// Four blocks of 13 bytes fill 0 to 51, just below the first voice-wide byte.
constexpr auto vcedRecords = withOperators(vcedOp, 0, 13, vcedWide);
// Four blocks of 10 bytes fill 0 to 39, just below the first packed voice-wide byte.
constexpr auto vcedPackedRecords = withOperators(packedOp, 0, 10, packedWide);
// 4 * 13 operator records and 31 voice-wide ones make 83 in both forms. A parameter added to one
// table and forgotten in the other stops the build here; a mistyped path or byte does not, since
// just the counts are compared.
static_assert(vcedRecords.size() == 83 && vcedPackedRecords.size() == 83);

// ---- ACED ----

// The option texts name the waveform pictures among the library's resources.
constexpr std::string_view waveImages[] = {"tx81z-wave-1.pdf", "tx81z-wave-2.pdf", "tx81z-wave-3.pdf", "tx81z-wave-4.pdf",
                                           "tx81z-wave-5.pdf", "tx81z-wave-6.pdf", "tx81z-wave-7.pdf", "tx81z-wave-8.pdf"};

// Five bytes per operator, counted from the start of its block. The shift has four steps, 0-3,
// which is why envItem multiplies it by 0.25.
constexpr ParmRecord acedOp[] = {
    {.path = {osc, mode}, .b = 0, .span = maxRecord(1)},
    {.path = {fixed, range}, .b = 1, .span = maxRecord(7)},
    {.path = {fine}, .b = 2, .span = maxRecord(15)},
    {.path = {wave}, .b = 3, .span = optsRecord(waveImages)},
    {.path = {shift}, .b = 4, .span = maxRecord(3)},
};

// The four five-byte blocks take bytes 0 to 19, so these start at 20.
constexpr ParmRecord acedWide[] = {
    {.path = {reverb}, .b = 20, .span = maxRecord(7)},
    {.path = {foot, pitch}, .b = 21, .span = maxRecord(99)},
    {.path = {foot, amp}, .b = 22, .span = maxRecord(99)},
};

// Block k of the packed form is the two bytes 73 + 2k and 74 + 2k.
constexpr ParmRecord packedAcedOp[] = {
    {.path = {fixed, range}, .b = 0, .bitLo = 0, .bitHi = 2},
    {.path = {osc, mode}, .b = 0, .bitLo = 3, .span = onOff},
    {.path = {shift}, .b = 0, .bitLo = 4, .bitHi = 5},
    {.path = {fine}, .b = 1, .bitLo = 0, .bitHi = 3},
    {.path = {wave}, .b = 1, .bitLo = 4, .bitHi = 6},
};

// Follows directly on the four two-byte blocks: 73 + 4 * 2 = 81.
constexpr ParmRecord packedAcedWide[] = {
    {.path = {reverb}, .b = 81},
    {.path = {foot, pitch}, .b = 82},
    {.path = {foot, amp}, .b = 83},
};

constexpr auto acedRecords = withOperators(acedOp, 0, 5, acedWide);
// Starts at 73 because the packed voice's own last record is at 72. Both packed tables therefore
// describe one and the same body without touching each other's bytes.
constexpr auto acedPackedRecords = withOperators(packedAcedOp, 73, 2, packedAcedWide);
// 4 * 5 operator records and 3 voice-wide ones, again the same in both forms.
static_assert(acedRecords.size() == 23 && acedPackedRecords.size() == 23);

// ---- ACED2 ----

constexpr ParmRecord aced2Records[] = {
    {.path = {aftertouch, pitch}, .b = 0, .span = maxRecord(99)},
    {.path = {aftertouch, amp}, .b = 1, .span = maxRecord(99)},
    {.path = {aftertouch, pitch, bias}, .b = 2, .span = maxRecord(100, -50)},
    {.path = {aftertouch, env, bias}, .b = 3, .span = maxRecord(99)},
};

// The table below is a compile-time constant, while the packing is an object built at run time.
// The record therefore keeps the address of this function and not the packing itself.
const PackIso& pitchBiasPacking() { return DX11::aced2PitchBiasPacking(); }

// Continues after byte 83, the last of the packed additional data. The bias packing addresses byte
// 86 itself, so changing the position in its record would not move where the value is stored; the
// two have to change together.
constexpr ParmRecord aced2PackedRecords[] = {
    {.path = {aftertouch, pitch}, .b = 84},
    {.path = {aftertouch, amp}, .b = 85},
    {.path = {aftertouch, pitch, bias}, .b = 86, .pack = customPackRecord(&pitchBiasPacking)},
    {.path = {aftertouch, env, bias}, .b = 87},
};

}  // namespace

namespace Op4 {

// A static local is built on the first call, once even when several threads ask together, and the
// reference remains valid afterwards. The other lists below work the same way.
const zv::Parms& vcedParms() {
  static const zv::Parms list = zv::parmsFromRecords(vcedRecords);
  return list;
}

// Holds the same parameters as vcedParms at their packed positions. Most spans are the plain
// default here, so value ranges must be taken from vcedParms.
const zv::Parms& vcedCompactParms() {
  static const zv::Parms list = zv::parmsFromRecords(vcedPackedRecords);
  return list;
}

const zv::Parms& acedParms() {
  static const zv::Parms list = zv::parmsFromRecords(acedRecords);
  return list;
}

// Positions count from the start of the whole packed voice, not from byte 73.
const zv::Parms& acedCompactParms() {
  static const zv::Parms list = zv::parmsFromRecords(acedPackedRecords);
  return list;
}

}  // namespace Op4

namespace DX11 {

// The value runs 0-100 with its centre at 50, shown as -50 to 50. The centre is stored as 0 and
// 100 as 50; 30 is stored as 81 and comes back as 81 - 51 = 30.
const zv::PackIso& aced2PitchBiasPacking() {
  // Values below the centre are stored above the positive half: 0…49 as 51…100.
  static const zv::PackIso packing = zv::PackIso::make(
      [](zv::Bytes& body, int v) {
        // A body too short to hold byte 86 is left as it is.
        if (body.size() > 86) body[86] = static_cast<std::uint8_t>(v < 50 ? v + 51 : v - 50);
      },
      [](const zv::Bytes& body) {
        // A short body reads as 0, the lowest bias and not the centre, which would be 50.
        if (body.size() <= 86) return 0;
        // A data byte carries seven bits; a top bit only a damaged file holds would read as a
        // value past the range, which written back reads as another value on the next save.
        const int s = body[86] & 0x7F;
        // Undoes the writing step: 0-50 are the centre and above, 51-100 the values below it. The
        // split at 51 must match the one used when writing.
        return s >= 51 ? s - 51 : s + 50;
      },
      1);
  return packing;
}

const zv::Parms& aced2Parms() {
  static const zv::Parms list = zv::parmsFromRecords(aced2Records);
  return list;
}

// The packed positions follow those of the other two compact lists, so the three can describe one
// body.
const zv::Parms& aced2CompactParms() {
  static const zv::Parms list = zv::parmsFromRecords(aced2PackedRecords);
  return list;
}

}  // namespace DX11
}  // namespace Omberly
