#pragma once

// Shared by the SY77/TG77 parameter table units only: the literal forms their records use.

#include <utility>

#include "ZVAPI/Parameters/Parm.h"

namespace Omberly::TG77::records {

/// The number within the record, as extra key 0.
template <int N>
inline constexpr std::pair<int, int> no[] = {{0, N}};
/// The same for a value over two bytes (extra key 1 = 2).
template <int N>
inline constexpr std::pair<int, int> no2[] = {{0, N}, {1, 2}};

/// 0...127 without a range of its own, shown shifted.
constexpr zv::SpanRecord shownRecord(int dispOff) {
  zv::SpanRecord s;
  s.dispOff = dispOff;
  return s;
}

/// Envelope levels and tunings stored around 64.
inline constexpr zv::SpanRecord centred = shownRecord(-64);
/// Scaling offsets: 1-255 shown -127...+127.
inline constexpr zv::SpanRecord scalingOffset = zv::rngRecord(1, 255, -128);
/// Signed bytes kept as sign and magnitude.
inline constexpr zv::SpanRecord signed7 = zv::rngRecord(-7, 7);

/// Breakpoints shown as note names from C-2.
const zv::Iso<float, std::string>& noteIso();

}  // namespace Omberly::TG77::records
