#pragma once

// How the MS2000's timbre and vocoder tables write their rows: bytes relative to their block,
// parameter numbers relative to their block's first.

#include "ZVAPI/Parameters/Parm.h"

namespace Drell::MS2K {

inline constexpr zv::SpanRecord ms2kFull = zv::rngRecord(0, 127);
inline constexpr zv::SpanRecord ms2kBipolar = zv::rngRecord(1, 127, -64);
inline constexpr zv::SpanRecord ms2kSwitch = zv::maxRecord(1);
// Set from `blockSharedSpan` once the records are turned into parameters.
inline constexpr zv::SpanRecord ms2kShared{};

/// Relative byte r, bits lo...hi (noValue: the whole byte), relative number p.
constexpr zv::ParmRecord ms2kRecord(zv::PathRecord path, int r, int lo, int hi, int p, zv::SpanRecord span,
                                    zv::PackRecord::Kind pack = zv::PackRecord::Kind::none) {
  zv::ParmRecord out;
  out.path = path;
  out.b = r;
  out.bitLo = lo;
  out.bitHi = hi;
  out.p = p;
  out.span = span;
  out.pack.kind = pack;
  return out;
}

constexpr zv::ParmRecord ms2kByte(zv::PathRecord path, int r, int p, zv::SpanRecord span) {
  return ms2kRecord(path, r, zv::noValue, zv::noValue, p, span);
}

}  // namespace Drell::MS2K
