// The minilogue program's parameters: where each lives in the 448-byte body, its controller
// number and its values, with the value lists and displays the pages share.

#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Drell/Minilogue/Minilogue.h"
#include "ZVAPI/Vocabulary/Miso.h"

namespace Drell::Minilogue::Voice {

using namespace zv;
using namespace zv::sp;

namespace {

using MlCheck = Miso::SwitcherCheck<float>;
using MlTextCheck = Miso::SwitcherCheck<std::string>;

// Ties each parameter path to a byte, a bit range and a span of values, and joins the results into
// the one list parms() returns. Fixed parameters are constexpr records turned into Parm entries at
// run time, where three of them also receive option lists; parameters that repeat by step, lane or
// motion slot are computed by Parms::prefix. Fixed fields end at byte 106, step switches take
// 108-109, motion slots 112-119, the lanes' motion switches 120-127, and the steps twenty bytes
// each from 128 to 447. The lists and isos the pages also use are function-local statics, so a
// reference to one stays valid.
constexpr std::string_view mlOctaveTexts[] = {"16'", "8'", "4'", "2'"};
// Serves both oscillators and the LFO. The fields are two bits wide but there are three texts, so
// a stored 3 has none.
constexpr std::string_view mlWaveTexts[] = {"Square", "Triangle", "Saw"};
// Used for the filter's velocity and its key tracking. In these plain tables the position is the
// stored value, so 2 means 100%, and a text inserted in the middle would change the meaning of
// those after it.
constexpr std::string_view mlTrackTexts[] = {"0%", "50%", "100%"};
// The lengths of this table and the next two, 14, 12 and 13, are tied to the ranges 0-13, 0-11 and
// 0-12 that mlvDepthModes gives Chord, Delay and Arp. A longer list needs a higher limit there.
constexpr std::string_view mlChordTexts[] = {"5th",   "sus2", "m",   "Maj", "sus4", "m7",    "7",
                                             "7sus4", "Maj7", "aug", "dim", "m7b5", "mMaj7", "Maj7b5"};
constexpr std::string_view mlDelayTimeTexts[] = {"1/192", "1/128", "1/64", "1/48", "1/32", "1/24",
                                                 "1/16",  "1/12",  "1/8",  "1/6",  "3/16", "1/4"};
constexpr std::string_view mlArpTypeTexts[] = {"Manual 1",    "Manual 2", "Rise 1", "Rise 2",   "Fall 1",   "Fall 2",  "Rise Fall 1",
                                               "Rise Fall 2", "Poly 1",   "Poly 2", "Random 1", "Random 2", "Random 3"};
constexpr std::string_view mlLfoDestTexts[] = {"Cutoff", "Shape", "Pitch"};
constexpr std::string_view mlLfoEnvTexts[] = {"Off", "Rate", "Int"};
constexpr std::string_view mlDelayOutTexts[] = {"Bypass", "Pre-filter", "Post-filter"};
// The eight texts fill the three-bit mode field, and their order is the numbering by which the
// pages index mlvDepthModes.
constexpr std::string_view mlVoiceModeTexts[] = {"Poly", "Duo", "Unison", "Mono", "Chord", "Delay", "Arp", "Sidechain"};
constexpr std::string_view mlPortaModeTexts[] = {"Auto", "On"};
constexpr std::string_view mlResolutionTexts[] = {"1/16", "1/8", "1/4", "1/2", "1/1"};

// clang-format off
constexpr OptionRecord mlSliderTexts[] = {
    {77, "Pitch Bend"}, {78, "Gate Time"}, {17, "VCO 1 Pitch"}, {18, "VCO 1 Shape"}, {21, "VCO 2 Pitch"},
    {22, "VCO 2 Shape"}, {25, "Cross Mod Depth"}, {26, "VCO 2 Pitch EG Int"}, {29, "VCO 1 Level"},
    {30, "VCO 2 Level"}, {31, "Noise Level"}, {32, "Cutoff"}, {33, "Resonance"}, {34, "Filter EG Int"},
    {40, "Amp EG Attack"}, {41, "Amp EG Decay"}, {42, "Amp EG Sustain"}, {43, "Amp EG Release"},
    {44, "EG Attack"}, {45, "EG Decay"}, {46, "EG Sustain"}, {47, "EG Release"}, {48, "LFO Rate"},
    {49, "LFO Int"}, {56, "Delay Hi Pass Cutoff"}, {57, "Delay Time"}, {58, "Delay Feedback"},
    {59, "Portamento Time"}, {71, "Voice Mode Depth"},
};
// Pairs of value and text, because the numbers have gaps, such as the one from 37 to 40, and a
// position could not stand for the value.
constexpr OptionRecord mlMotionDestTexts[] = {
    {0, "None"}, {17, "Vco 1 Pitch"}, {18, "Vco 1 Shape"}, {19, "Vco 1 Octave"}, {20, "Vco 1 Wave"},
    {21, "Vco 2 Pitch"}, {22, "Vco 2 Shape"}, {23, "Vco 2 Octave"}, {24, "Vco 2 Wave"}, {25, "Cross Mod"},
    {26, "Pitch EG Int"}, {27, "Sync"}, {28, "Ring"}, {29, "Vco 1 Level"}, {30, "Vco 2 Level"},
    {31, "Noise Level"}, {32, "Cutoff"}, {33, "Resonance"}, {34, "Cutoff env, . Int"},
    {35, "Cutoff Velocity Track"}, {36, "Cutoff Keyboard Track"}, {37, "Cutoff Type"},
    {40, "Amp EG Attack"}, {41, "Amp EG Decay"}, {42, "Amp EG Sustain"}, {43, "Amp EG Release"},
    {44, "Eg Attack"}, {45, "Eg Decay"}, {46, "Eg Sustain"}, {47, "Eg Release"}, {48, "Lfo Rate"},
    {49, "Lfo Int"}, {50, "Lfo Target"}, {51, "Lfo Eg"}, {52, "Lfo Type"}, {53, "Delay Output Routing"},
    {55, "Drive"}, {56, "Delay Hi Pass Cutoff"}, {57, "Delay Time"}, {58, "Delay Feedback"},
    {59, "Portamento"}, {71, "Voice Depth"}, {77, "Pitch Bend"}, {78, "Gate Time"},
};
// clang-format on

std::vector<std::string> mlTexts(std::span<const std::string_view> texts) { return {texts.begin(), texts.end()}; }

// Keys the map by the stored number, so gaps in the records stay gaps and no filler texts are
// needed.
OptionMap mlSparseOptions(std::span<const OptionRecord> records) {
  OptionMap out;
  for (const auto& r : records) out.emplace(r.value, std::string(r.text));
  return out;
}

// The low-bits byte of a ten-bit value, under key 0 of its extra numbers.
template <int Byte>
inline constexpr std::pair<int, int> mlLowBits[] = {{0, Byte}};

// The full span of ten bits; the top value 1023 needs the whole main byte and both low bits set.
constexpr SpanRecord mlWideRange = rngRecord(0, 1023);
constexpr SpanRecord mlSwitch = maxRecord(1);
// Holds the address of the function and not the iso itself: the iso is built at run time, while
// this record has to be a constant.
constexpr SpanRecord mlPitch = isoFRecord(&pitchIso, 1023, 512);
// Filled in once the table is built: the EG-intensity and portamento lists are made at run time.
constexpr SpanRecord mlLateOptions{};

/// A ten-bit value: bits 9-2 in byte b, bits 1-0 in bits lo...lo + 1 of the low-bits byte.
constexpr ParmRecord mlWide(PathRecord path, int b, int lo, std::span<const std::pair<int, int>> lowByte, int cc, SpanRecord span) {
  ParmRecord r;
  r.path = path;
  r.b = b;
  // These bits are places in the shared low-bits byte, not in byte b. Cutoff uses byte 29 with lo
  // 4 and byte 55, so a value of 514, which is 128 * 4 + 2, puts 128 in byte 29 and 2 in bits 4-5
  // of byte 55.
  r.bitLo = lo;
  r.bitHi = lo + 1;
  // A span does not own what it points to. It is taken from mlLowBits, which has static storage,
  // so the constant table can refer to it.
  r.extra = lowByte;
  r.p = cc;
  r.span = span;
  return r;
}

/// Bits lo...hi of byte b (the whole byte when lo is noValue).
constexpr ParmRecord mlField(PathRecord path, int b, int lo, int hi, int cc, SpanRecord span) {
  // Equal lo and hi select a single bit, as with the ring switch. A cc of noValue marks a
  // parameter without a controller number, such as the voice mode.
  ParmRecord r;
  r.path = path;
  r.b = b;
  r.bitLo = lo;
  r.bitHi = hi;
  r.p = cc;
  r.span = span;
  return r;
}

constexpr ParmRecord mlByte(PathRecord path, int b, SpanRecord span) { return mlField(path, b, noValue, noValue, noValue, span); }

// clang-format off
constexpr ParmRecord mlFixedRows[] = {
    mlWide({osc, i(0), pitch}, 20, 0, mlLowBits<52>, 34, mlPitch),
    mlWide({osc, i(0), shape}, 21, 2, mlLowBits<52>, 36, mlWideRange),
    mlWide({osc, i(1), pitch}, 22, 0, mlLowBits<53>, 35, mlPitch),
    mlWide({osc, i(1), shape}, 23, 2, mlLowBits<53>, 37, mlWideRange),
    mlWide({cross, mod, depth}, 24, 0, mlLowBits<54>, 41, mlWideRange),
    mlWide({osc, i(1), pitch, env, amt}, 25, 2, mlLowBits<54>, 42, mlLateOptions),
    mlWide({osc, i(0), level}, 26, 4, mlLowBits<54>, 39, mlWideRange),
    mlWide({osc, i(1), level}, 27, 6, mlLowBits<54>, 40, mlWideRange),
    mlWide({noise, level}, 28, 2, mlLowBits<55>, 33, mlWideRange),
    mlWide({cutoff}, 29, 4, mlLowBits<55>, 43, mlWideRange),
    mlWide({reson}, 30, 6, mlLowBits<55>, 44, mlWideRange),
    mlWide({cutoff, env, amt}, 31, 0, mlLowBits<56>, 45, mlLateOptions),
    mlByte({amp, velo}, 33, SpanRecord{}),
    mlWide({amp, env, attack}, 34, 0, mlLowBits<57>, 16, mlWideRange),
    mlWide({amp, env, decay}, 35, 2, mlLowBits<57>, 17, mlWideRange),
    mlWide({amp, env, sustain}, 36, 4, mlLowBits<57>, 18, mlWideRange),
    mlWide({amp, env, release}, 37, 6, mlLowBits<57>, 19, mlWideRange),
    mlWide({env, attack}, 38, 0, mlLowBits<58>, 20, mlWideRange),
    mlWide({env, decay}, 39, 2, mlLowBits<58>, 21, mlWideRange),
    mlWide({env, sustain}, 40, 4, mlLowBits<58>, 22, mlWideRange),
    mlWide({env, release}, 41, 6, mlLowBits<58>, 23, mlWideRange),
    mlWide({lfo, rate}, 42, 0, mlLowBits<59>, 24, mlWideRange),
    mlWide({lfo, amt}, 43, 2, mlLowBits<59>, 26, mlWideRange),
    mlWide({delay, hi, pass}, 49, 2, mlLowBits<62>, 29, mlWideRange),
    mlWide({delay, sp::time}, 50, 4, mlLowBits<62>, 30, mlWideRange),
    mlWide({delay, feedback}, 51, 6, mlLowBits<62>, 31, mlWideRange),
    mlField({osc, i(0), octave}, 52, 4, 5, 48, optsRecord(mlOctaveTexts)),
    mlField({osc, i(0), wave}, 52, 6, 7, 50, optsRecord(mlWaveTexts)),
    mlField({osc, i(1), octave}, 53, 4, 5, 49, optsRecord(mlOctaveTexts)),
    mlField({osc, i(1), wave}, 53, 6, 7, 51, optsRecord(mlWaveTexts)),
    mlField({sp::sync}, 55, 0, 0, 80, mlSwitch),
    mlField({ringMod}, 55, 1, 1, 81, mlSwitch),
    mlField({cutoff, velo}, 56, 2, 3, 82, optsRecord(mlTrackTexts)),
    mlField({cutoff, key, trk}, 56, 4, 5, 83, optsRecord(mlTrackTexts)),
    mlField({cutoff, type}, 56, 6, 6, 84, mlSwitch),
    mlField({lfo, dest}, 59, 4, 5, 56, optsRecord(mlLfoDestTexts)),
    mlField({lfo, env}, 59, 6, 7, 57, optsRecord(mlLfoEnvTexts)),
    mlField({lfo, wave}, 60, 0, 1, 58, optsRecord(mlWaveTexts)),
    mlField({delay, out}, 60, 6, 7, 88, optsRecord(mlDelayOutTexts)),
    mlByte({porta, sp::time}, 61, mlLateOptions),
    mlField({voice, mode}, 64, 0, 2, noValue, optsRecord(mlVoiceModeTexts)),
    mlWide({voice, mode, depth}, 70, 4, mlLowBits<64>, 27, mlWideRange),
    mlField({bend, up}, 66, 0, 3, noValue, rngRecord(1, 12)),
    mlField({bend, down}, 66, 4, 7, noValue, rngRecord(1, 12)),
    mlField({lfo, key, sp::sync}, 69, 0, 0, noValue, mlSwitch),
    mlField({lfo, tempo, sp::sync}, 69, 1, 1, noValue, mlSwitch),
    mlField({lfo, voice, sp::sync}, 69, 2, 2, noValue, mlSwitch),
    mlField({porta, tempo}, 69, 3, 3, noValue, mlSwitch),
    mlField({porta, mode}, 69, 4, 4, noValue, optsRecord(mlPortaModeTexts)),
    mlByte({pgm, level}, 71, rngRecord(77, 127, -102)),
    mlByte({slider}, 72, optsRecord(mlSliderTexts)),
    mlByte({key, octave}, 73, rngRecord(0, 4, -2)),
    mlByte({tempo}, 100, rngRecord(100, 3000)),
    mlByte({step, length}, 103, rngRecord(1, 16)),
    mlByte({swing}, 104, rngRecord(-75, 75)),
    mlByte({gate, sp::time}, 105, SpanRecord{}),
    mlByte({step, resolution}, 106, optsRecord(mlResolutionTexts)),
};
// clang-format on

static_assert(std::size(mlFixedRows) == 57, "the fixed parameters");

// Returns a new list by value, with the run-time option lists already in place, so it can be
// joined to the others as it is.
Parms mlFixedParms() {
  Parms list = parmsFromRecords(mlFixedRows);
  // Has to name every row that uses mlLateOptions. A row left out here, or a path spelled
  // differently from the table's, would match nothing and keep its default span without an error.
  // The pointers refer to statics and stay valid.
  const std::pair<SynthPath, const OptionMap*> lateOptions[] = {
      {{osc, i(1), pitch, env, amt}, &pitchEgIntOptions()},
      {{cutoff, env, amt}, &cutoffEgIntOptions()},
      {{porta, sp::time}, &portamentoOptions()},
  };
  for (auto& parm : list) {
    for (const auto& [path, options] : lateOptions) {
      // The list is walked by reference, so this replaces the span in the list itself; path, byte
      // and bits stay as the record gave them.
      if (parm.path == path) parm.span = ParmSpan::options(*options);
    }
  }
  return list;
}

Parm mlBit(SynthPath path, int b, int bit) {
  return Parm::makeBit(std::nullopt, std::move(path), b, std::nullopt, bit, {}, std::nullopt, ParmSpan::max(1));
}

// Without bits the parameter takes the whole byte, as notes and velocities do. The gate passes 0-6
// to leave the top bit to the trigger.
Parm mlWhole(SynthPath path, int b, ParmSpan span, std::optional<IntRange> bits = std::nullopt) {
  return Parm::make(std::nullopt, std::move(path), b, std::nullopt, bits, {}, std::nullopt, std::move(span));
}

// Steps 0-7 have their switches in the first byte, steps 8-15 in the second.
int mlStepByte(int first, int s) { return first + (s < 8 ? 0 : 1); }

Parms mlStepSwitchParms() {
  // The prefix adds step and its index, which gives the path step, s, on that the step columns use
  // for their switch and for dimming.
  return Parms::prefix({step}, Repeat{.count = 16}, [](int s) { return Parms{mlBit({on}, mlStepByte(108, s), s % 8)}; });
}

Parms mlLaneParms() {
  // The two spans are made once and reused for the 64 combinations of lane and step.
  const ParmSpan noteNames = noteSpan();
  const ParmSpan gateTimes = gateTimeSpan();
  return Parms::prefix({seq}, Repeat{.count = 4}, [&](int n) {
    return Parms::prefix({step}, Repeat{.count = 16}, [&, n](int s) {
      // The twenty bytes of a step are four notes, four velocities, four gates and four pairs of
      // motion data. Step 15 starts at 428, so the second data byte of lane 3 is 428 + 13 + 6 =
      // 447, the last one of the body.
      const int stepStart = 128 + 20 * s;
      // The motion switches lie outside the step block, two bytes to a lane from 120, so lane 3
      // uses 126 and 127. Gate and trigger share a byte, the trigger being bit 7.
      return Parms{
          mlBit({motion, on}, mlStepByte(120 + 2 * n, s), s % 8),
          mlWhole({sp::note}, stepStart + n, noteNames),
          mlWhole({velo}, stepStart + 4 + n, ParmSpan::rng()),
          mlWhole({sp::gate}, stepStart + 8 + n, gateTimes, IntRange{0, 6}),
          mlBit({trigger}, stepStart + 8 + n, 7),
          mlWhole({motion, data, i(0)}, stepStart + 12 + 2 * n, ParmSpan::rng(IntRange{0, 255})),
          mlWhole({motion, data, i(1)}, stepStart + 13 + 2 * n, ParmSpan::rng(IntRange{0, 255})),
      };
    });
  });
}

Parms mlMotionSlotParms() {
  // Written for slot 0; the repeat below moves the byte numbers for the other slots.
  const Parms slot{
      mlBit({motion, on}, 112, 0),
      mlBit({motion, smooth}, 112, 1),
      mlWhole({motion, dest}, 113, ParmSpan::options(motionDestOptions())),
  };
  // Each slot lies two bytes after the one before, so slot 3 has its switches in byte 118 and its
  // destination in 119, right below the lanes' motion switches.
  return Parms::prefix({seq}, Repeat{.count = 4, .bx = 2}, slot);
}

}  // namespace

const std::vector<std::string>& chordOptions() {
  static const auto list = mlTexts(mlChordTexts);
  return list;
}

const std::vector<std::string>& delayTimeOptions() {
  static const auto list = mlTexts(mlDelayTimeTexts);
  return list;
}

const std::vector<std::string>& arpTypeOptions() {
  static const auto list = mlTexts(mlArpTypeTexts);
  return list;
}

const OptionMap& portamentoOptions() {
  static const OptionMap map = [] {
    // "Off" takes position 0 and pushes the numbers up by one: position 1 reads "0" and 128 reads
    // "127", 129 texts in all.
    std::vector<std::string> texts{"Off"};
    for (int k = 0; k <= 127; ++k) texts.push_back(std::to_string(k));
    return ParmSpan::makeOptions(texts);
  }();
  return map;
}

const OptionMap& cutoffEgIntOptions() {
  static const OptionMap map = [] {
    std::vector<std::string> texts;
    // One text for each ten-bit value, since the position in the list is the stored value.
    for (int k = 0; k < 1024; ++k) {
      int v = 0;
      if (k <= 10) {
        v = -100;
      } else if (k <= 491) {
        // A square law mirrored about the middle. The integer division drops the fraction before 1
        // is taken off, so 252 gives 240 * 240 / 2313 = 24 and reads -25%, and 491, next to the
        // flat middle, already reads -1%.
        v = -((492 - k) * (492 - k) / 2313) - 1;
      } else if (k <= 531) {
        v = 0;
      } else if (k <= 1012) {
        // The rising half: 772 also gives 240 * 240 / 2313 = 24 and reads 25%, and 532 reads 1%.
        v = (k - 532) * (k - 532) / 2313 + 1;
      } else {
        v = 100;
      }
      texts.push_back(std::to_string(v) + "%");
    }
    return ParmSpan::makeOptions(texts);
  }();
  return map;
}

const OptionMap& pitchEgIntOptions() {
  struct Segment {
    // Last index of the segment, inclusive. The segments are in rising order and the search takes
    // the first one that reaches the index.
    int last;
    // On the sloping segments this ends one past last, at the start of the next segment, so
    // neighbouring lines meet without a step.
    IntRange in;
    // Values at the two ends of in. Index 180 lies halfway between 4 and 356, so it gives -2600,
    // halfway between -4800 and -400.
    IntRange out;
  };
  // Each segment maps its indexes linearly; the ends and the middle are flat.
  static constexpr Segment segments[] = {
      {3, {0, 3}, {-4800, -4800}},  {355, {4, 356}, {-4800, -400}},   {475, {356, 476}, {-400, -26}},
      {491, {476, 492}, {-26, 0}},  {531, {492, 531}, {0, 0}},        {547, {532, 548}, {0, 26}},
      {667, {548, 668}, {26, 400}}, {1019, {668, 1020}, {400, 4800}}, {1023, {1020, 1023}, {4800, 4800}},
  };
  static const OptionMap map = [] {
    std::vector<std::string> texts;
    for (int k = 0; k < 1024; ++k) {
      for (const auto& s : segments) {
        if (k > s.last) continue;
        texts.push_back(std::to_string(zv::map(k, s.in, s.out)));
        // Stops after one text per index. A second push would shift every later text, and so would
        // an index no segment covers; the last segment reaches 1023 to prevent that.
        break;
      }
    }
    return ParmSpan::makeOptions(texts);
  }();
  return map;
}

const OptionMap& motionDestOptions() {
  static const OptionMap map = mlSparseOptions(mlMotionDestTexts);
  return map;
}

// The pieces are chained left to right and the result is rounded to a whole number. For 844 the
// steps are 844 - 668 = 176, times 3.125 is 550, plus 100 is 650. The lower half first turns the
// index into a distance from the middle and negates at the end, so 180 gives -650.
const Iso<float, float>& pitchIso() {
  // Wide flat ends and a flat middle, finer steps towards the middle.
  static const Iso<float, float> iso =
      Miso::switcher({
          MlCheck::rangeString({0, 3}, -1200.0f),
          MlCheck::range({4, 355}, Miso::m(-1) >> Miso::a(356) >> Miso::m(3.125f) >> Miso::a(100) >> Miso::m(-1)),
          MlCheck::range({356, 475}, Miso::m(-1) >> Miso::a(476) >> Miso::m(0.784f) >> Miso::a(7) >> Miso::m(-1)),
          MlCheck::range({476, 491}, Miso::m(-1) >> Miso::a(492) >> Miso::m(0.366f) >> Miso::a(1) >> Miso::m(-1)),
          MlCheck::rangeString({492, 531}, 0.0f),
          MlCheck::range({532, 547}, Miso::a(-532) >> Miso::m(0.366f) >> Miso::a(1)),
          MlCheck::range({548, 667}, Miso::a(-548) >> Miso::m(0.784f) >> Miso::a(7)),
          MlCheck::range({668, 1019}, Miso::a(-668) >> Miso::m(3.125f) >> Miso::a(100)),
          MlCheck::rangeString({1020, 1024}, 1200.0f),
      }) >>
      Miso::round(0);
  return iso;
}

const Iso<float, std::string>& gateTimeIso() {
  // Position 36 reads 50% and 72 reads 100%. The tie covers 73 to 127, so a stored 127 has a text
  // even though the knob stops at 73.
  static const Iso<float, std::string> iso = Miso::switcher({
      MlTextCheck::range({0, 72}, Miso::d(72) >> Miso::m(100) >> Miso::round(0) >> Miso::unitFormat("%")),
      MlTextCheck::rangeString({73, 127}, "Tie"),
  });
  return iso;
}

const Iso<float, std::string>& noteIso() {
  static const Iso<float, std::string> iso = Miso::noteName("C-1");
  return iso;
}

// The limit of 73 makes the first tie value the last position; the gate column turns that position
// into 127 when it is stored.
ParmSpan gateTimeSpan() { return ParmSpan::isoS(gateTimeIso(), 73); }
ParmSpan noteSpan() { return ParmSpan::iso(noteIso()); }

const Parms& parms() {
  // The joined list is built on the first call and shared from then on. Lane and slot paths both
  // begin with seq and an index, but the lane ones go on with step, so the two motion switches
  // stay distinct.
  static const Parms list = mlFixedParms() << mlStepSwitchParms() << mlLaneParms() << mlMotionSlotParms();
  return list;
}

}  // namespace Drell::Minilogue::Voice
