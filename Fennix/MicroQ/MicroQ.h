#pragma once

// The microQ's display mappings that the Blofeld sound table uses as well. Each is built once,
// on first use, and shared; any thread may read it.

#include <string>

#include "ZVAPI/Iso.h"

namespace Fennix::MicroQ {

/// 0 "Free"; 1...127 spread over 0°...360°.
const zv::Iso<float, std::string>& lfoPhaseIso();
/// Beats per minute: 0...25 onto 40...90, 26...100 onto 91...165, 101...127 onto 170...300.
const zv::Iso<float, float>& arpTempoIso();
/// The accent of an arpeggiator step, 0...7: "❌" then three steps down and three up.
const zv::Iso<float, std::string>& arpAccentIso();
/// The timing of a step, 0...7: "Random", then -3...3.
const zv::Iso<float, std::string>& arpTimingIso();
/// The length of a step, 0...7: "Legato", then -3...3.
const zv::Iso<float, std::string>& arpLengthIso();

}  // namespace Fennix::MicroQ
