#pragma once

// The Virus TI's value displays and option lists that the older Virus pages use too. Each is
// built once, on first use, and shared.

#include <string>
#include <vector>

#include "ZVAPI/Iso.h"

namespace Access::VirusTI {

/// 127 is 1, any other value v is v / 128.
const zv::Iso<float, float>& virusTIUnitIso();
/// The unit value as a percentage to one decimal: 0.5 "50%".
const zv::Iso<float, std::string>& virusTIPercentIso();
/// 0 "Off", otherwise the unit value as a percentage: 1 "0.8%", 127 "100%".
const zv::Iso<float, std::string>& virusTIPercentOffIso();
/// The named swing steps, otherwise 50-75% by the unit value.
const zv::Iso<float, std::string>& virusTISwingIso();
/// 0-693.6 ms.
const zv::Iso<float, std::string>& virusTIDelayTimeIso();
/// The middle EQ band's frequency in Hz: a curve up to 112, one step ahead from 113, 24000 at 127.
const zv::Iso<float, std::string>& virusTIEqMidFreqIso();

const std::vector<std::string>& virusTIInputOptions();
const std::vector<std::string>& virusTIFxLfoShapeOptions();
const std::vector<std::string>& virusTIDelayClockOptions();
const std::vector<std::string>& virusTILfoClockOptions();

}  // namespace Access::VirusTI
