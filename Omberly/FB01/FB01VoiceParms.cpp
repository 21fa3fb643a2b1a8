// The FB-01 voice's parameter table. Records only; the runtime parameters are made from them
// once, on first use.

#include <array>
#include <cstddef>
#include <string_view>

#include "Omberly/FB01/FB01.h"
#include "ZVAPI/Parameters/Parm.h"

namespace Omberly::FB01::Voice {
namespace {

using namespace zv;
using namespace zv::sp;

constexpr std::string_view scaleTypes[] = {"0", "1", "2", "3"};

// The level scaling type is the one value spread over two bytes: its low bit is bit 7 of the
// operator's byte 1, its high bit bit 7 of byte 3. Operator n's block starts at 40 - 8n.
constexpr PackIso::Bytter scaleTypePieces[4][2] = {
    {PackIso::Bytter::b(41, IntRange{7, 7}, IntRange{0, 0}), PackIso::Bytter::b(43, IntRange{7, 7}, IntRange{1, 1})},
    {PackIso::Bytter::b(33, IntRange{7, 7}, IntRange{0, 0}), PackIso::Bytter::b(35, IntRange{7, 7}, IntRange{1, 1})},
    {PackIso::Bytter::b(25, IntRange{7, 7}, IntRange{0, 0}), PackIso::Bytter::b(27, IntRange{7, 7}, IntRange{1, 1})},
    {PackIso::Bytter::b(17, IntRange{7, 7}, IntRange{0, 0}), PackIso::Bytter::b(19, IntRange{7, 7}, IntRange{1, 1})},
};

// These records cover bytes 8 to 15. The eight bytes ahead of them hold the voice's name, which
// the patch truss handles and this table leaves out. Byte 11 carries the operator switches in
// falling order, from operator 0 at bit 6 down to operator 3 at bit 3.
constexpr ParmRecord head[] = {
    {.path = {lfo, speed}, .b = 8, .span = maxRecord(255)},
    {.path = {lfo, load}, .b = 9, .bitLo = 7, .span = maxRecord(1)},
    {.path = {amp, mod, depth}, .b = 9, .bitLo = 0, .bitHi = 6, .span = maxRecord(127)},
    {.path = {lfo, sp::sync}, .b = 10, .bitLo = 7, .span = maxRecord(1)},
    {.path = {pitch, mod, depth}, .b = 10, .bitLo = 0, .bitHi = 6, .span = maxRecord(127)},
    {.path = {op, i(0), on}, .b = 11, .bitLo = 6, .span = maxRecord(1)},
    {.path = {op, i(1), on}, .b = 11, .bitLo = 5, .span = maxRecord(1)},
    {.path = {op, i(2), on}, .b = 11, .bitLo = 4, .span = maxRecord(1)},
    {.path = {op, i(3), on}, .b = 11, .bitLo = 3, .span = maxRecord(1)},
    {.path = {feedback}, .b = 12, .bitLo = 3, .bitHi = 5, .span = maxRecord(7)},
    {.path = {algo}, .b = 12, .bitLo = 0, .bitHi = 2, .span = maxRecord(7, 1)},
    {.path = {pitch, mod, sens}, .b = 13, .bitLo = 4, .bitHi = 6, .span = maxRecord(7)},
    {.path = {amp, mod, sens}, .b = 13, .bitLo = 0, .bitHi = 1, .span = maxRecord(3)},
    {.path = {lfo, wave}, .b = 14, .bitLo = 5, .bitHi = 6, .span = optsRecord(lfoWaveOptions)},
    {.path = {transpose}, .b = 15, .span = rngRecord(-128, 127)},
};

// Byte indexes within an operator's block. The split packing is operator 0's; each copy
// gets its own operator's bytes.
constexpr ParmRecord opBlock[] = {
    {.path = {level}, .b = 0, .span = maxRecord(127)},
    {.path = {level, scale, type}, .b = 1, .span = optsRecord(scaleTypes), .pack = splitRecord(scaleTypePieces[0])},
    {.path = {velo}, .b = 1, .bitLo = 4, .bitHi = 6, .span = maxRecord(7)},
    {.path = {level, scale}, .b = 2, .bitLo = 4, .bitHi = 7, .span = maxRecord(15)},
    {.path = {level, adjust}, .b = 2, .bitLo = 0, .bitHi = 3, .span = maxRecord(15)},
    {.path = {detune}, .b = 3, .bitLo = 4, .bitHi = 6, .span = rngRecord(-3, 3)},
    {.path = {coarse}, .b = 3, .bitLo = 0, .bitHi = 3, .span = maxRecord(15)},
    {.path = {rate, scale}, .b = 4, .bitLo = 6, .bitHi = 7, .span = maxRecord(3)},
    {.path = {attack}, .b = 4, .bitLo = 0, .bitHi = 4, .span = maxRecord(31)},
    {.path = {amp, mod}, .b = 5, .bitLo = 7, .span = maxRecord(1)},
    {.path = {attack, velo}, .b = 5, .bitLo = 5, .bitHi = 6, .span = maxRecord(3)},
    {.path = {decay, i(0)}, .b = 5, .bitLo = 0, .bitHi = 4, .span = maxRecord(31)},
    {.path = {fine}, .b = 6, .bitLo = 6, .bitHi = 7, .span = maxRecord(3)},
    {.path = {decay, i(1)}, .b = 6, .bitLo = 0, .bitHi = 4, .span = maxRecord(31)},
    {.path = {decay, level}, .b = 7, .bitLo = 4, .bitHi = 7, .span = maxRecord(15)},
    {.path = {release}, .b = 7, .bitLo = 0, .bitHi = 3, .span = maxRecord(15)},
};

// Bytes 48 to 57 and 60 to 63 have no record, so no parameter of this table reaches them.
constexpr ParmRecord tail[] = {
    {.path = {poly}, .b = 58, .bitLo = 7, .span = maxRecord(1)},
    {.path = {porta}, .b = 58, .bitLo = 0, .bitHi = 6, .span = maxRecord(127)},
    {.path = {pitch, mod, depth, ctrl}, .b = 59, .bitLo = 4, .bitHi = 6, .span = optsRecord(controllerOptions)},
    {.path = {bend}, .b = 59, .bitLo = 0, .bitHi = 3, .span = maxRecord(12)},
};

// The prefix is taken by value, so it can grow and be returned without touching the caller's copy:
// {op, 2} with {level, scale, type} gives {op, 2, level, scale, type}. In the compile-time table,
// a path too long for its array stops the build.
constexpr PathRecord under(PathRecord prefix, const PathRecord& rest) {
  for (std::uint8_t k = 0; k < rest.count; ++k) prefix.items[prefix.count++] = rest.items[k];
  return prefix;
}

// The operators follow the head in body order: operator 3 (bytes 16-23) first, operator 0
// (bytes 40-47) last.
constexpr std::array<ParmRecord, std::size(head) + 4 * std::size(opBlock) + std::size(tail)> records() {
  std::array<ParmRecord, std::size(head) + 4 * std::size(opBlock) + std::size(tail)> out{};
  // One running index serves all three loops, and the array's size is the same sum of table
  // lengths, so the array is filled exactly.
  std::size_t n = 0;
  for (const auto& r : head) out[n++] = r;
  for (int k = 3; k >= 0; --k) {
    for (const auto& r : opBlock) {
      out[n] = r;
      out[n].path = under({op, i(k)}, r.path);
      // Operator 2's record at block byte 5 lands on 40 - 16 + 5 = 29. The scaling type needs this
      // b as well, though its pack names its own bytes, because paramData sends bytes b and b + 2:
      // 41 and 43 for operator 0.
      out[n].b = 40 - 8 * k + r.b;
      // The copied split still points at operator 0's bytes, which the new b doesn't move. Without
      // this replacement the four operators would share bytes 41 and 43; operator 2 gets 25 and
      // 27.
      if (r.pack.kind == PackRecord::Kind::split) out[n].pack = splitRecord(scaleTypePieces[k]);
      ++n;
    }
  }
  for (const auto& r : tail) out[n++] = r;
  return out;
}

constexpr auto voiceRecords = records();
// 15 head records, 4 x 16 operator records and 4 tail records. A record added to or dropped from a
// table stops the build until this figure is changed too.
static_assert(voiceRecords.size() == 83);

}  // namespace

const zv::Parms& parms() {
  static const zv::Parms list = zv::parmsFromRecords(voiceRecords);
  return list;
}

}  // namespace Omberly::FB01::Voice
