// The DX7 voice's parameter tables: the 155-byte voice and its 128-byte packed form. Records
// only; the runtime parameters are made from them once, on first use.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "Omberly/DX7/DX7.h"
#include "ZVAPI/Parameters/Parm.h"

namespace Omberly::DX7::Voice {
namespace {

using namespace zv;
using namespace zv::sp;

// Stored value 0 reads as A-1 and each step is a semitone. The records take the address of this
// function because they are compile-time constants, while the converter is made at run time.
const Iso<float, std::string>& breakPointIso() {
  static const auto iso = Iso<float, std::string>::noteName("A-1");
  return iso;
}

// Value 0 reads as C1, and the top value, 48, lies four octaves higher.
const Iso<float, std::string>& transposeIso() {
  static const auto iso = Iso<float, std::string>::noteName("C1");
  return iso;
}

// The position is the stored value, 0 for "- Lin" up to 3 for "+ Lin", so reordering the texts
// would mislabel existing voices.
constexpr std::string_view curves[] = {"- Lin", "- Exp", "+ Exp", "+ Lin"};
// Also indexed by the stored value: 0 is Triangle, 5 is Sample/Hold.
constexpr std::string_view lfoWaves[] = {"Triangle", "Saw Down", "Saw Up", "Square", "Sine", "Sample/Hold"};

// Byte indexes within an operator's block.
constexpr ParmRecord opBlock[] = {
    {.path = {rate, i(0)}, .b = 0, .span = maxRecord(99)},
    {.path = {level, i(0)}, .b = 4, .span = maxRecord(99)},
    {.path = {rate, i(1)}, .b = 1, .span = maxRecord(99)},
    {.path = {level, i(1)}, .b = 5, .span = maxRecord(99)},
    {.path = {rate, i(2)}, .b = 2, .span = maxRecord(99)},
    {.path = {level, i(2)}, .b = 6, .span = maxRecord(99)},
    {.path = {rate, i(3)}, .b = 3, .span = maxRecord(99)},
    {.path = {level, i(3)}, .b = 7, .span = maxRecord(99)},
    {.path = {level, scale, sp::brk, pt}, .b = 8, .span = isoSRecord(&breakPointIso, 99)},
    {.path = {level, scale, left, depth}, .b = 9, .span = maxRecord(99)},
    {.path = {level, scale, right, depth}, .b = 10, .span = maxRecord(99)},
    {.path = {level, scale, left, curve}, .b = 11, .span = optsRecord(curves)},
    {.path = {level, scale, right, curve}, .b = 12, .span = optsRecord(curves)},
    {.path = {rate, scale}, .b = 13, .span = maxRecord(7)},
    {.path = {amp, mod}, .b = 14, .span = maxRecord(3)},
    {.path = {velo}, .b = 15, .span = maxRecord(7)},
    {.path = {level}, .b = 16, .span = maxRecord(99)},
    {.path = {osc, mode}, .b = 17, .span = maxRecord(1)},
    {.path = {coarse}, .b = 18, .span = maxRecord(31)},
    {.path = {fine}, .b = 19, .span = maxRecord(99)},
    {.path = {detune}, .b = 20, .span = maxRecord(14, -7)},
};

// These byte indexes are absolute. Six operator blocks of 21 bytes fill 0 to 125, so this part
// starts at 126. It ends at 144, because the ten name characters that follow are handled by the
// truss and have no records. The algorithm is stored as 0 to 31 and offset by 1 for display.
constexpr ParmRecord voiceWide[] = {
    {.path = {pitch, env, rate, i(0)}, .b = 126, .span = maxRecord(99)},
    {.path = {pitch, env, rate, i(1)}, .b = 127, .span = maxRecord(99)},
    {.path = {pitch, env, rate, i(2)}, .b = 128, .span = maxRecord(99)},
    {.path = {pitch, env, rate, i(3)}, .b = 129, .span = maxRecord(99)},
    {.path = {pitch, env, level, i(0)}, .b = 130, .span = maxRecord(99)},
    {.path = {pitch, env, level, i(1)}, .b = 131, .span = maxRecord(99)},
    {.path = {pitch, env, level, i(2)}, .b = 132, .span = maxRecord(99)},
    {.path = {pitch, env, level, i(3)}, .b = 133, .span = maxRecord(99)},
    {.path = {algo}, .b = 134, .span = maxRecord(31, 1)},
    {.path = {feedback}, .b = 135, .span = maxRecord(7)},
    {.path = {osc, sp::sync}, .b = 136, .span = maxRecord(1)},
    {.path = {lfo, speed}, .b = 137, .span = maxRecord(99)},
    {.path = {lfo, delay}, .b = 138, .span = maxRecord(99)},
    {.path = {lfo, pitch, mod, depth}, .b = 139, .span = maxRecord(99)},
    {.path = {lfo, amp, mod, depth}, .b = 140, .span = maxRecord(99)},
    {.path = {lfo, sp::sync}, .b = 141, .span = maxRecord(1)},
    {.path = {lfo, wave}, .b = 142, .span = optsRecord(lfoWaves)},
    {.path = {lfo, pitch, mod}, .b = 143, .span = maxRecord(7)},
    {.path = {transpose}, .b = 144, .span = isoSRecord(&transposeIso, 48)},
};

// The packed form: several small fields share a byte. Spans serve packing only (the packed
// form is never edited), so only the one-bit switches have one.
constexpr ParmRecord packedOpBlock[] = {
    {.path = {rate, i(0)}, .b = 0},
    {.path = {level, i(0)}, .b = 4},
    {.path = {rate, i(1)}, .b = 1},
    {.path = {level, i(1)}, .b = 5},
    {.path = {rate, i(2)}, .b = 2},
    {.path = {level, i(2)}, .b = 6},
    {.path = {rate, i(3)}, .b = 3},
    {.path = {level, i(3)}, .b = 7},
    {.path = {level, scale, sp::brk, pt}, .b = 8},
    {.path = {level, scale, left, depth}, .b = 9},
    {.path = {level, scale, right, depth}, .b = 10},
    {.path = {level, scale, left, curve}, .b = 11, .bitLo = 0, .bitHi = 1},
    {.path = {level, scale, right, curve}, .b = 11, .bitLo = 2, .bitHi = 3},
    {.path = {rate, scale}, .b = 12, .bitLo = 0, .bitHi = 2},
    {.path = {amp, mod}, .b = 13, .bitLo = 0, .bitHi = 1},
    {.path = {velo}, .b = 13, .bitLo = 2, .bitHi = 4},
    {.path = {level}, .b = 14},
    {.path = {osc, mode}, .b = 15, .bitLo = 0, .span = maxRecord(1)},
    {.path = {coarse}, .b = 15, .bitLo = 1, .bitHi = 6},
    {.path = {fine}, .b = 16},
    {.path = {detune}, .b = 12, .bitLo = 3, .bitHi = 6},
};

// Starts at 102, after six packed blocks of 17 bytes, and stops at 117, just before the name.
// Bytes 111 and 116 hold several fields each: key sync 1, wave 4 and pitch mod 3 make 1 + 4 * 2 +
// 3 * 16 = 57 in byte 116. Fields that share a byte must keep separate bit ranges.
constexpr ParmRecord packedWide[] = {
    {.path = {pitch, env, rate, i(0)}, .b = 102},
    {.path = {pitch, env, rate, i(1)}, .b = 103},
    {.path = {pitch, env, rate, i(2)}, .b = 104},
    {.path = {pitch, env, rate, i(3)}, .b = 105},
    {.path = {pitch, env, level, i(0)}, .b = 106},
    {.path = {pitch, env, level, i(1)}, .b = 107},
    {.path = {pitch, env, level, i(2)}, .b = 108},
    {.path = {pitch, env, level, i(3)}, .b = 109},
    {.path = {algo}, .b = 110},
    {.path = {feedback}, .b = 111, .bitLo = 0, .bitHi = 2},
    {.path = {osc, sp::sync}, .b = 111, .bitLo = 3, .span = maxRecord(1)},
    {.path = {lfo, speed}, .b = 112},
    {.path = {lfo, delay}, .b = 113},
    {.path = {lfo, pitch, mod, depth}, .b = 114},
    {.path = {lfo, amp, mod, depth}, .b = 115},
    {.path = {lfo, sp::sync}, .b = 116, .bitLo = 0, .span = maxRecord(1)},
    {.path = {lfo, wave}, .b = 116, .bitLo = 1, .bitHi = 3},
    {.path = {lfo, pitch, mod}, .b = 116, .bitLo = 4, .bitHi = 6},
    {.path = {transpose}, .b = 117},
};

// Joins two paths at compile time: [op, i(2)] and [level, scale] give [op, i(2), level, scale].
// The prefix is a copy, so the caller's stays unchanged.
constexpr PathRecord under(PathRecord prefix, const PathRecord& rest) {
  for (std::uint8_t k = 0; k < rest.count; ++k) prefix.items[prefix.count++] = rest.items[k];
  return prefix;
}

// Operator 1 (index 0) is stored last: the block of operator index k starts at
// (5 - k) * block size. The six blocks come first in operator order, then the voice-wide ones.
template <std::size_t B, std::size_t W>
constexpr std::array<ParmRecord, 6 * B + W> withOperators(const ParmRecord (&block)[B], int blockSize, const ParmRecord (&wide)[W]) {
  // The size follows from the tables: 6 * 21 + 19 = 145 records for either form.
  std::array<ParmRecord, 6 * B + W> out{};
  std::size_t n = 0;
  for (int k = 0; k < 6; ++k) {
    for (const auto& r : block) {
      // Copying the whole record first keeps its bit range and span; only the path and byte index
      // are then replaced.
      out[n] = r;
      out[n].path = under({op, i(k)}, r.path);
      // With 21-byte blocks, operator index 0 starts at 5 * 21 = 105, so its detune, byte 20 of
      // the block, lands at 125. Index 5 starts at 0.
      out[n].b = (5 - k) * blockSize + r.b;
      ++n;
    }
  }
  // Voice-wide records already hold absolute byte indexes and are copied unchanged.
  for (const auto& r : wide) out[n++] = r;
  return out;
}

// The number is the block's size in bytes, not its count of records. The two happen to agree here.
constexpr auto voiceRecords = withOperators(opBlock, 21, voiceWide);
// The packed block has 21 records in only 17 bytes, so the size can't be taken from the table's
// length.
constexpr auto packedRecords = withOperators(packedOpBlock, 17, packedWide);
// Stops the build when a record is added to or lost from one of the tables. It checks the count
// only; a wrong byte index or bit range passes.
static_assert(voiceRecords.size() == 145 && packedRecords.size() == 145);

}  // namespace

const zv::Parms& parms() {
  // Keeps the order of the records, operators first. opParamPaths on the pages filters this list
  // for operator index 0, so the block's order is also the order in which an operator is copied.
  static const zv::Parms list = zv::parmsFromRecords(voiceRecords);
  return list;
}

const zv::Parms& bankParms() {
  // Holds the same paths as parms() at packed positions. A parameter added to one table needs its
  // counterpart in the other.
  static const zv::Parms list = zv::parmsFromRecords(packedRecords);
  return list;
}

}  // namespace Omberly::DX7::Voice
