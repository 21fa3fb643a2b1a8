#pragma once

// Record pieces the JD-990's parameter tables share: the two-byte packing of 8-bit values, the
// common spans, and the lists whose options live with other descriptions. For table files only.

#include <span>

#include "Velkor/JD990/JD990.h"
#include "ZVAPI/Parameters/Parm.h"

namespace Velkor::JD990::records {

// Every 8-bit value of the tables goes over two bytes the one way the framing defines.
inline constexpr zv::PackRecord split = zv::customPackRecord(&jd990SplitPackIso);

inline constexpr zv::SpanRecord hundred = zv::maxRecord(100);
inline constexpr zv::SpanRecord bipolar = zv::maxRecord(100, -50);
inline constexpr zv::SpanRecord eqGain = zv::maxRecord(30, -15);
// Rows whose option lists live with other descriptions; their spans are set when the list is
// built (`applySharedOptions`).
inline constexpr zv::SpanRecord sharedList = zv::maxRecord(0);

/// A parameter whose options are another description's list.
struct SharedOptions {
  zv::PathRecord path;
  const zv::OptionMap& (*options)();
};

/// The parameter's span set to the shared list named for its path, if any.
inline void applySharedOptions(zv::Parm& p, std::span<const SharedOptions> shared) {
  for (const auto& s : shared) {
    if (p.path == s.path.path()) p.span = zv::ParmSpan::options(s.options());
  }
}

}  // namespace Velkor::JD990::records
