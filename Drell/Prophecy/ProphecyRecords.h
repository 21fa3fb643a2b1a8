#pragma once

// What the Prophecy voice's parameter tables share: the record builder and the value lists
// several tables name.

#include "ZVAPI/Parameters/Parm.h"

namespace Drell::Prophecy::Voice {

/// -99...99: the intensities.
inline constexpr zv::SpanRecord intensitySpan = zv::rngRecord(-99, 99);
/// The envelopes under their numbers among the modulation sources (0 has no name).
inline constexpr zv::OptionRecord egOptions[] = {{1, "EG1"}, {2, "EG2"}, {3, "EG3"}, {4, "EG4"}, {5, "Pitch"}, {6, "Amp"}};
/// The LFOs under their numbers among the modulation sources (0-6 have no name).
inline constexpr zv::OptionRecord lfoOptions[] = {{7, "LFO1"}, {8, "LFO2"}, {9, "LFO3"}, {10, "LFO4"}};
/// The modulation sources' values (0-111), which no other table uses: `withModSources` turns
/// each such span into the source names, as constexpr tables cannot hold the generated texts.
inline constexpr zv::SpanRecord modSourceSpan = zv::maxRecord(111);

/// A parameter in byte `b`, in the bits lo-hi when they are given, else the whole byte.
constexpr zv::ParmRecord prophecyParm(zv::PathRecord path, int b, int p, zv::SpanRecord span, int lo = zv::noValue, int hi = zv::noValue) {
  zv::ParmRecord r;
  r.path = path;
  r.b = b;
  r.p = p;
  r.span = span;
  r.bitLo = lo;
  r.bitHi = hi;
  return r;
}

}  // namespace Drell::Prophecy::Voice
