// The Virus TI's value displays, spans and option lists; the older Virus models show several of
// them too.

#include <string>
#include <vector>

#include "Access/VirusTI/VirusTI.h"
#include "Access/VirusTI/VirusTITexts.h"
#include "ZVAPI/Vocabulary/Miso.h"

namespace Access::VirusTI {

using namespace zv;
using TextCheck = Miso::SwitcherCheck<std::string>;
using NumberCheck = Miso::SwitcherCheck<float>;

namespace {

// The braces pick the vector's iterator-range constructor, which builds each string from its
// string_view; that conversion is explicit and would not happen by plain assignment.
template <std::size_t N>
TextList tiList(const std::array<std::string_view, N>& texts) {
  return {texts.begin(), texts.end()};
}

// The dry/wet steps of a send from 96 on: the dry signal stays, the effect falls away.
const std::vector<float> tiSendDecibels{0,      -0.3f, -0.6f, -0.9f,  -1.2f,  -1.5f,  -1.8f,  -2.1f,  -2.5f, -2.9f, -3.3f,
                                        -3.7f,  -4.1f, -4.5f, -5,     -5.5f,  -6,     -6.6f,  -7.2f,  -7.8f, -8.5f, -9.3f,
                                        -10.1f, -11,   -12,   -13.2f, -14.5f, -16.1f, -18.1f, -20.6f, -24};

// One straight piece: for whole values from lo to hi, both included, the result is v * slope +
// offset. At 0 the first piece gives 1.051, shown as 1.1; at 127 the last gives 9.064, also shown
// as 9.1 after rounding.
struct TiPiece {
  float lo, hi, slope, offset;
};
// clang-format off
constexpr TiPiece tiPieces[] = {
    {0, 64, 0.030996416f, 1.0511906f},     {65, 68, 0.09987514f, -3.3917394f},   {69, 73, 0.048328746f, 0.14762719f},
    {74, 80, 0.0494097f, 0.06763683f},     {81, 84, 0.100006856f, -4.0005093f},  {85, 96, 0.048959002f, 0.3192063f},
    {97, 101, 0.18004176f, -12.344127f},   {102, 104, 0.049991485f, 0.81746495f}, {105, 108, 0.19991075f, -14.890493f},
    {109, 112, 0.06997104f, -0.8067576f},  {113, 116, 0.19999623f, -15.499592f}, {117, 120, 0.06998778f, -0.3685349f},
    {121, 127, 0.15000309f, -9.9861f},
};
// clang-format on

}  // namespace

// 64 gives 0.5. Without the case for 127 the top of the range would stop at 0.992 and never read
// 100%.
const NumberIso& unitIso() {
  static const NumberIso iso = Miso::switcher({NumberCheck::int_(127, 1.0f)}, Miso::m(0.0078125f));
  return iso;
}

// Rounding comes after the factor, so the decimal kept is one of the displayed number: 1/128 times
// 100 is 0.78125 and shows as 0.8. The %g drops a trailing zero, so 50 has no decimals.
TextIso makeFormat(float factor, const char* format) { return Miso::m(factor) >> Miso::round(1) >> Miso::str(format); }

// Expects a unit value, so a raw 0-127 value has to pass through unitIso first.
const TextIso& percentFormat() {
  static const TextIso iso = makeFormat(100, "%g%%");
  return iso;
}

const TextIso& unitPercentIso() {
  static const TextIso iso = unitIso() >> percentFormat();
  return iso;
}

const TextIso& offOrPercentIso() {
  static const TextIso iso = Miso::switcher({TextCheck::rangeString({0, 0}, "Off")}, unitPercentIso());
  return iso;
}

// 63 gives 98.4%, 64 gives 100%, 80 gives 112.5% and 127 gives 200%. The value 96 lies in two
// ranges, but both yield 1.25 there.
const TextIso& twoHundredPercentIso() {
  static const TextIso iso = Miso::switcher({NumberCheck::range({0, 63}, unitIso() >> Miso::m(2)),
                                             NumberCheck::range({64, 96}, Miso::lerp({64, 96}, {1, 1.25f})),
                                             NumberCheck::range({96, 127}, Miso::lerp({96, 127}, {1.25f, 2}))}) >>
                             percentFormat();
  return iso;
}

const TextIso& offOnIso() {
  static const TextIso iso = Miso::switcher({TextCheck::int_(0, "Off"), TextCheck::int_(1, "On")}, Miso::str("%g"));
  return iso;
}

// The cases cover 0 to 127 without a gap, so there is no fallback. 1 shows -46.2 dB and 35 shows
// -15.3 dB on the curve; 36 shows -15 dB, and the quarter steps from there need two decimals. The
// list is indexed from 96, and its 31 entries reach exactly to 126, which shows "0/-24 dB".
const TextIso& sendIso() {
  static const TextIso iso = Miso::switcher({
      TextCheck::int_(0, "Off"),
      TextCheck::range({1, 35}, Miso::ln() >> Miso::m(8.6858f) >> Miso::a(-46.185f) >> Miso::round(1) >> Miso::str("%g dB")),
      TextCheck::range({36, 95}, Miso::m(0.25f) >> Miso::a(-24) >> Miso::round(2) >> Miso::str("%g dB")),
      TextCheck::range({96, 126}, Miso::options(tiSendDecibels, 96) >> Miso::str("0/%g dB")),
      TextCheck::int_(127, "Effect"),
  });
  return iso;
}

const TextIso& msIso() {
  static const TextIso iso = makeFormat(5.461417f, "%g ms");
  return iso;
}

// The factor alone would show 92 as 502.5 ms. The exception replaces the number before rounding,
// so it shares the same text format.
const TextIso& preDelayIso() {
  static const TextIso iso = Miso::switcher({NumberCheck::int_(92, 500.0f)}, Miso::m(5.461417f)) >> Miso::round(1) >> Miso::str("%g ms");
  return iso;
}

// Yields a number and not a text, so that eqFreqIso can shift the input before the curve and round
// after it.
const NumberIso& eqFreqCurve() {
  static const NumberIso iso = Miso::m(0.05587764f) >> Miso::exp() >> Miso::m(19.832827f) >> Miso::a(-1.3451145f);
  return iso;
}

// 113 shows the curve's value for 114, so the value for 113 itself is skipped, and 126 shows the
// one for 127.
const TextIso& eqFreqIso() {
  static const TextIso iso = Miso::switcher({NumberCheck::range({0, 112}, eqFreqCurve()),
                                             NumberCheck::range({113, 126}, Miso::a(1) >> eqFreqCurve()),
                                             NumberCheck::int_(127, 24000.0f)}) >>
                             Miso::round(0) >> Miso::str("%g");
  return iso;
}

// 64 gives 4, and 1 gives 2.03125, shown as 2.03.
const TextIso& twoToSixIso() {
  static const TextIso iso = unitIso() >> Miso::unitLerp({2, 6}) >> Miso::round(2) >> Miso::str("%g");
  return iso;
}

const TextIso& lpBpHpIso() {
  static const TextIso iso = Miso::switcher({TextCheck::int_(0, "LP"), TextCheck::int_(64, "BP"), TextCheck::int_(127, "HP")},
                                            Miso::str("%g"));
  return iso;
}

// There is no fallback: the pieces must go on covering each whole value from 0 to 127.
const TextIso& piecewiseIso() {
  static const TextIso iso = [] {
    std::vector<NumberCheck> pieces;
    for (const auto& p : tiPieces) pieces.push_back(NumberCheck::range({p.lo, p.hi}, Miso::m(p.slope) >> Miso::a(p.offset)));
    return Miso::switcher(std::move(pieces)) >> Miso::round(1) >> Miso::str("%g");
  }();
  return iso;
}

// The number shown is one above the stored value: 1 shows "2".
const TextIso& patternIso() {
  static const TextIso iso = Miso::switcher({TextCheck::int_(0, "User")}, Miso::a(1) >> Miso::str("%g"));
  return iso;
}

// The named steps replace single percentages within the straight line: 20 shows 53.9%, 21 shows
// "16B", and 64 shows 62.5%.
const TextIso& swingIso() {
  static const TextIso iso = Miso::switcher({TextCheck::int_(0, "Off"), TextCheck::int_(21, "16B"), TextCheck::int_(41, "16C"),
                                             TextCheck::int_(66, "16D"), TextCheck::int_(87, "16E"), TextCheck::int_(107, "16F")},
                                            unitIso() >> Miso::unitLerp({50, 75}) >> Miso::round(1) >> Miso::str("%g%%"));
  return iso;
}

const Parm::Span& unitPercentSpan() {
  static const Parm::Span span = Parm::Span::iso(unitPercentIso());
  return span;
}

// 32 gives a unit value of 0.25, which becomes -0.5 and shows as -50%.
const TextIso& bipolarPercentIso() {
  static const TextIso iso = unitIso() >> Miso::unitLerp({-1, 1}) >> percentFormat();
  return iso;
}

const Parm::Span& bipolarPercentSpan() {
  static const Parm::Span span = Parm::Span::iso(bipolarPercentIso(), std::nullopt, -64);
  return span;
}

Parm::Span optionsSpan(const TextList& list) { return Parm::Span::opts(list); }

// Calling modSources() here builds that list first if need be, so the span does not depend on the
// order in which files are initialized.
const Parm::Span& modSourceSpan() {
  static const Parm::Span span = optionsSpan(modSources());
  return span;
}

const Parm::Span& modDestinationSpan() {
  static const Parm::Span span = optionsSpan(modDestinations());
  return span;
}

// The argument names both the function and its table in Texts, so the two must be spelled alike.
#define ZV_TI_LIST(name)                              \
  const TextList& name() {                            \
    static const TextList list = tiList(Texts::name); \
    return list;                                      \
  }
ZV_TI_LIST(waveNames)
ZV_TI_LIST(modSources)
ZV_TI_LIST(modDestinations)
ZV_TI_LIST(vocoderModes)
#undef ZV_TI_LIST

}  // namespace Access::VirusTI
