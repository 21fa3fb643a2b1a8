#pragma once

// Record pieces the JD-Xi's tone tables share: the spans its synth tones store alike and the note
// values of a synced rate. For table files only.

#include <iterator>
#include <string_view>

#include "ZVAPI/Parameters/Parm.h"

namespace Velkor::JDXi::records {

/// A synced rate or loop, value 0 first.
inline constexpr std::string_view syncNotes[] = {"16",  "12",  "8",    "4",   "2",   "1",    "3/4",  "2/3",  "1/2",  "3/8",
                                                 "1/3", "1/4", "3/16", "1/6", "1/8", "3/32", "1/12", "1/16", "1/24", "1/32"};
static_assert(std::size(syncNotes) == 20);

inline constexpr zv::SpanRecord full = zv::rngRecord(zv::noValue, zv::noValue);
inline constexpr zv::SpanRecord onOff = zv::maxRecord(1);
/// Stored 1-127 around 64: depths, velocity and aftertouch sensitivities.
inline constexpr zv::SpanRecord bipolar = zv::rngRecord(1, 127, -64);
/// Stored 54-74, shown -10 ... +10.
inline constexpr zv::SpanRecord keyFollow = zv::rngRecord(54, 74, -64);
/// Semitones -24 ... +24.
inline constexpr zv::SpanRecord coarseTune = zv::rngRecord(40, 88, -64);
/// Cents -50 ... +50.
inline constexpr zv::SpanRecord fineTune = zv::rngRecord(14, 114, -64);
/// Octaves -3 ... +3.
inline constexpr zv::SpanRecord octaves = zv::rngRecord(61, 67, -64);
/// Semitones of a bend, 0 ... 24.
inline constexpr zv::SpanRecord bendRange = zv::maxRecord(24);
/// 0 ... 127 shown -64 ... +63.
inline constexpr zv::SpanRecord panSpan = zv::rngRecord(zv::noValue, zv::noValue, -64);

}  // namespace Velkor::JDXi::records
