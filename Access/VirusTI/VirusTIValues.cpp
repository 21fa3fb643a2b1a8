// The Virus TI value displays and option lists shared with the older Virus pages.

#include "Access/VirusTI/VirusTIValues.h"

#include <string>
#include <vector>

#include "Access/VirusA/VirusATexts.h"
#include "ZVAPI/Miso.h"

namespace Access::VirusTI {

using namespace zv;
using TextCheck = Miso::SwitcherCheck<std::string>;
using NumberCheck = Miso::SwitcherCheck<float>;

namespace {

// The frequency curve of the middle EQ band.
Miso::NumberIso virusTIEqCurve() { return Miso::exponReg(19.832827f, 0.05587764f, -1.3451145f); }

}  // namespace

const Iso<float, float>& virusTIUnitIso() {
  // The check for 127 takes the top value out before the scaling, so it reaches a full 1; 127 /
  // 128 would stop at about 0.992 and show as 99.2%.
  static const Iso<float, float> iso = Miso::switcher({NumberCheck::int_(127, 1.0f)}, Miso::m(1.0f / 128.0f));
  return iso;
}

const Iso<float, std::string>& virusTIPercentIso() {
  // Takes the unit value, not the stored one: 64 has to pass through virusTIUnitIso first, which
  // gives 0.5 and then "50%".
  static const Iso<float, std::string> iso = Miso::m(100) >> Miso::round(1) >> Miso::str("%g%%");
  return iso;
}

const Iso<float, std::string>& virusTIPercentOffIso() {
  static const Iso<float, std::string> iso = Miso::switcher({TextCheck::rangeString({0, 0}, "Off")},
                                                            virusTIUnitIso() >> virusTIPercentIso());
  return iso;
}

const Iso<float, std::string>& virusTISwingIso() {
  // The named steps match the stored value itself, before any scaling. A neighbour is computed: 20
  // gives 20 / 128 = 0.15625, then 50 + 25 * 0.15625, shown as "53.9%", while 21 shows "16B".
  static const Iso<float, std::string> iso = Miso::switcher(
      {TextCheck::int_(0, "Off"), TextCheck::int_(21, "16B"), TextCheck::int_(41, "16C"), TextCheck::int_(66, "16D"),
       TextCheck::int_(87, "16E"), TextCheck::int_(107, "16F")},
      virusTIUnitIso() >> Miso::unitLerp({50, 75}) >> Miso::round(1) >> Miso::str("%g%%"));
  return iso;
}

const Iso<float, std::string>& virusTIDelayTimeIso() {
  // Scales the stored value directly, with no unit step: 1 shows "5.5 ms" and 127 "693.6 ms".
  static const Iso<float, std::string> iso = Miso::m(5.4614172f) >> Miso::round(1) >> Miso::str("%g ms");
  return iso;
}

const Iso<float, std::string>& virusTIEqMidFreqIso() {
  // 113 reads the curve at 114, so the curve's own value at 113 is skipped. The checks cover 0-127
  // without a gap, and no fallback is given for other values.
  static const Iso<float, std::string> iso = Miso::switcher({NumberCheck::range({0, 112}, virusTIEqCurve()),
                                                             NumberCheck::range({113, 126}, Miso::a(1) >> virusTIEqCurve()),
                                                             NumberCheck::int_(127, 24000.0f)}) >>
                                             Miso::round(0) >> Miso::str("%g");
  return iso;
}

const std::vector<std::string>& virusTIInputOptions() {
  static const std::vector<std::string> list{"Off", "Oscillator", "Osc Hold", "Noise", "In L", "In L+R", "In R"};
  return list;
}

const std::vector<std::string>& virusTIFxLfoShapeOptions() {
  static const std::vector<std::string> list{"Sine", "Triangle", "Saw", "Square", "S&H", "S&G"};
  return list;
}

// The same clock steps as the older models' delay.
const std::vector<std::string>& virusTIDelayClockOptions() {
  static const std::vector<std::string> list(VirusA::Texts::delayClock.begin(), VirusA::Texts::delayClock.end());
  return list;
}

const std::vector<std::string>& virusTILfoClockOptions() {
  static const std::vector<std::string> list = [] {
    // Copies the shared delay list, so the appended rows stay out of it. They go last to keep the
    // position of each delay step.
    std::vector<std::string> out = virusTIDelayClockOptions();
    for (const char* row : {"1/1", "2/1", "4/1", "8/1", "16/1"}) out.emplace_back(row);
    return out;
  }();
  return list;
}

}  // namespace Access::VirusTI
