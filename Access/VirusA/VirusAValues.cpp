// The value displays and option lists of the Virus A, shared by its single, global and multi
// and by the Virus B.

#include <string>
#include <vector>

#include "Access/VirusA/VirusA.h"
#include "Access/VirusA/VirusATexts.h"
#include "ZVAPI/Vocabulary/Miso.h"

namespace Access::VirusA {

using namespace zv;
using Check = Miso::SwitcherCheck<std::string>;

namespace {

// Copies the views into owning strings, for callers that take a vector of std::string.
template <std::size_t N>
std::vector<std::string> virusAList(const std::array<std::string_view, N>& texts) {
  // The braces select the iterator-range constructor, which may build a string from a view
  // although that conversion is explicit.
  return {texts.begin(), texts.end()};
}

// "%g" of a percentage out of the stored value, for the two halves of the oscillator shape.
TextIso virusAShapePercent(float offset, const char* format) {
  // 1.5625 is 100 / 64, so a half of 64 steps spans 100 percent: 1 gives 2%, 63 gives 98%.
  return Miso::a(offset) >> Miso::m(1.5625f) >> Miso::round(0) >> Miso::str(format);
}

}  // namespace

const Parm::Span& virusBipolarSpan() {
  static const Parm::Span span = Parm::Span::rng(std::nullopt, -64);
  return span;
}

const TextIso& virusOffIso() {
  static const TextIso iso = Miso::switcher({Check::int_(0, "Off")}, Miso::str("%g"));
  return iso;
}

// Two blends meet at 64. The offset of -64 restarts the count for the upper half, so 65 reads "2%
// S>P" and 126 reads "97% S>P".
const TextIso& virusOscShapeIso() {
  static const TextIso iso = Miso::switcher({
      Check::int_(0, "Wave"),
      Check::range({1, 63}, virusAShapePercent(0, "%g%% W>S")),
      Check::int_(64, "Saw"),
      Check::range({65, 126}, virusAShapePercent(-64, "%g%% S>P")),
      Check::int_(127, "Pulse"),
  });
  return iso;
}

// Maps 0 to 127 onto 50 to 100 percent: 64 reads "75.2%".
const TextIso& virusPulseWidthIso() {
  static const TextIso iso = Miso::switcher(
      {}, Miso::d(127) >> Miso::unitLerp({0.5f, 1}) >> Miso::m(100) >> Miso::round(1) >> Miso::str("%g%%"));
  return iso;
}

// Numbered waves count the two named ones, so 2 reads "Wave 3".
const TextIso& virusOscWaveIso() {
  static const TextIso iso = Miso::switcher({Check::int_(0, "Sine"), Check::int_(1, "Triangle")}, Miso::a(1) >> Miso::str("Wave %g"));
  return iso;
}

// Shown around a centre of 64; 96, which would read 32, is named instead. virusVoiceRandomizer
// sets this value.
const TextIso& virusKeyFollowIso() {
  static const TextIso iso = Miso::switcher({Check::int_(96, "Norm")}, Miso::a(-64) >> Miso::str("%g"));
  return iso;
}

// Shows the stored value plus one: 2 reads "3".
const TextIso& virusUnisonIso() {
  static const TextIso iso = Miso::switcher({Check::int_(0, "Off"), Check::int_(1, "Twin")}, Miso::a(1) >> Miso::str("%g"));
  return iso;
}

const TextIso& virusLfoShapeIso() {
  static const TextIso iso = [] {
    std::vector<Check> checks;
    const auto& rows = virusLfoShapeOptions();
    for (std::size_t k = 0; k < rows.size(); ++k) checks.push_back(Check::int_(static_cast<int>(k), rows[k]));
    // The six named shapes use 0 to 5, so 6 becomes "Wave 3", in step with the numbering in
    // virusOscWaveIso.
    return Miso::switcher(std::move(checks), Miso::a(-3) >> Miso::str("Wave %g"));
  }();
  return iso;
}

// The factor is 25 / 127, giving 50% to 75%. Six values show a name in place of their percentage:
// 21 would read 54.1%.
const TextIso& virusArpSwingIso() {
  static const TextIso iso = Miso::switcher({Check::int_(0, "Off"), Check::int_(21, "16B"), Check::int_(41, "16C"), Check::int_(66, "16D"),
                                             Check::int_(87, "16E"), Check::int_(107, "16F")},
                                            Miso::m(0.19685039f) >> Miso::a(50) >> Miso::round(1) >> Miso::str("%g%%"));
  return iso;
}

// The top value, 127, reads "693.6 ms".
const TextIso& virusDelayTimeIso() {
  static const TextIso iso = Miso::switcher({}, Miso::m(5.461417f) >> Miso::round(1) >> Miso::str("%g ms"));
  return iso;
}

const std::vector<std::string>& virusLfoShapeOptions() {
  static const auto list = virusAList(Texts::lfoShape);
  return list;
}

const std::vector<std::string>& virusClockOptions() {
  static const auto list = virusAList(Texts::clock);
  return list;
}

const std::vector<std::string>& virusModSourceOptions() {
  static const auto list = virusAList(Texts::modSource);
  return list;
}

const std::vector<std::string>& virusModDestOptions() {
  static const auto list = virusAList(Texts::modDest);
  return list;
}

const TextIso& virusNoteNameIso() {
  static const TextIso iso = Miso::noteName("C-1", true);
  return iso;
}

// The list is built on the first call and shared afterwards, so the reference stays valid.
const std::vector<std::string>& virusKnobDestOptions() {
  static const auto list = virusAList(Texts::knobDest);
  return list;
}

}  // namespace Access::VirusA
