// The value displays and option lists of the Virus C single and global. Where a display shows
// exactly what the Virus A's shows, it is the Virus A's.

#include <string>
#include <vector>

#include "Access/VirusA/VirusA.h"
#include "Access/VirusC/VirusC.h"
#include "Access/VirusC/VirusCTexts.h"
#include "Access/VirusTI/VirusTI.h"
#include "ZVAPI/Vocabulary/Miso.h"

namespace Access::VirusC {

using namespace zv;
using TextCheck = Miso::SwitcherCheck<std::string>;
using NumberCheck = Miso::SwitcherCheck<float>;

namespace {

template <std::size_t N>
std::vector<std::string> virusCList(const std::array<std::string_view, N>& texts) {
  // The braces select the iterator-range constructor, which builds each string explicitly from its
  // view; a string_view does not turn into a std::string implicitly.
  return {texts.begin(), texts.end()};
}

// A piece covers the values lo to hi and shows m * value + a. The pieces below start one above the
// end of the one before and together cover 0 to 127. Value 96 gives 0.1368137 * 96 - 8.123722,
// shown as 5.01, and 97 falls in the next piece and gives 5.25.
struct VcQPiece {
  float lo, hi, m, a;
};
// Each piece of the Q curve is a straight line of its own: the steps between them are the
// instrument's.
constexpr VcQPiece vcQPieces[] = {
    {0, 16, 0.010621442f, 0.27733648f}, {17, 32, 0.016361387f, 0.18293624f},  {33, 48, 0.011380668f, 0.34534362f},
    {49, 63, 0.04307317f, -1.1774334f}, {64, 79, 0.07747053f, -3.3766446f},   {80, 96, 0.1368137f, -8.123722f},
    {97, 112, 0.24382402f, -18.39711f}, {113, 127, 0.43121457f, -39.404415f},
};

}  // namespace

// These seven return the Virus A's own objects, so changing one of those displays changes it for
// both models.
const TextIso& virusCOscShapeIso() { return VirusA::virusOscShapeIso(); }
const TextIso& virusCPulseWidthIso() { return VirusA::virusPulseWidthIso(); }
const TextIso& virusCOscWaveIso() { return VirusA::virusOscWaveIso(); }
const TextIso& virusCKeyFollowIso() { return VirusA::virusKeyFollowIso(); }
const TextIso& virusCZeroOffIso() { return VirusA::virusOffIso(); }
const TextIso& virusCLfoShapeIso() { return VirusA::virusLfoShapeIso(); }
const TextIso& virusCUnisonIso() { return VirusA::virusUnisonIso(); }

// From 6 up the number shown is the value less 3, so 6 reads "Wave 3": the sine at 4 and the
// triangle at 5 take the places of waves 1 and 2.
const TextIso& virusCOsc3ModeIso() {
  static const TextIso iso = Miso::switcher({TextCheck::int_(0, "Off"), TextCheck::int_(1, "Slave"), TextCheck::int_(2, "Saw"),
                                             TextCheck::int_(3, "Pulse"), TextCheck::int_(4, "Sine"), TextCheck::int_(5, "Triangle")},
                                            Miso::a(-3) >> Miso::str("Wave %g"));
  return iso;
}

// 64 reads "Off" and so skips the scale; the other values are spread over -16 to 16 dB and rounded
// to two decimals.
const TextIso& virusCEqGainIso() {
  static const TextIso iso = Miso::switcher({TextCheck::int_(64, "Off")},
                                            VirusTI::unitIso() >> Miso::unitLerp({-16, 16}) >> Miso::round(2) >> Miso::str("%g dB"));
  return iso;
}

// Halving and flooring come before the curve, so neighbouring values share a frequency: 10 and 11
// both become 5. Note that a and b change places on the way into exponReg; callers give the small
// factor first.
TextIso virusCEqFreqIso(float a, float b, float c) {
  return Miso::m(0.5f) >> Miso::floor(0) >> Miso::exponReg(b, a, c) >> Miso::round(0) >> Miso::str("%g");
}

const TextIso& virusCEqLowFreqIso() {
  static const TextIso iso = virusCEqFreqIso(0.04191964f, 32.692482f, -0.6899728f);
  return iso;
}

const TextIso& virusCEqHighFreqIso() {
  static const TextIso iso = virusCEqFreqIso(0.041875266f, 1836.1576f, -4.717972f);
  return iso;
}

// Rounding and formatting sit after the switcher, so they apply to whichever piece was chosen.
const TextIso& virusCEqMidQIso() {
  static const TextIso iso = [] {
    std::vector<NumberCheck> pieces;
    for (const auto& q : vcQPieces) pieces.push_back(NumberCheck::range({q.lo, q.hi}, Miso::m(q.m) >> Miso::a(q.a)));
    return Miso::switcher(std::move(pieces)) >> Miso::round(2) >> Miso::str("%g");
  }();
  return iso;
}

const std::vector<std::string>& virusCClockOptions() {
  static const auto list = virusCList(VirusA::Texts::clock);
  return list;
}

}  // namespace Access::VirusC
