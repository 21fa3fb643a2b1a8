// The Prophecy voice's sources after the oscillators and its filters: sub oscillator and noise,
// the input and wave-shaper block of each oscillator, the two five-source mixers (bytes 254-314),
// the filter routing and the two filters (bytes 315-347).

#include <string>
#include <string_view>

#include "Drell/Prophecy/Prophecy.h"
#include "ZVAPI/Parm.h"

namespace Drell::Prophecy::Voice {

using namespace zv;
using namespace zv::sp;

namespace {

constexpr std::string_view prophecySubSourceTexts[] = {"Osc1", "Osc2"};
constexpr std::string_view prophecySubWaveTexts[] = {"Sin", "Saw", "Squ", "Tri"};
constexpr std::string_view prophecyShapeTexts[] = {"Clip", "Reso"};
constexpr std::string_view prophecyRoutingTexts[] = {"Seri1", "Seri2", "Para"};
constexpr std::string_view prophecyFilterTypeTexts[] = {"Thru", "LPF", "HPF", "BPF", "BRF"};
// The envelopes and LFOs under their numbers among the modulation sources.
constexpr OptionRecord prophecyEgOptions[] = {{1, "EG1"}, {2, "EG2"}, {3, "EG3"}, {4, "EG4"}, {5, "Pitch"}, {6, "Amp"}};
constexpr OptionRecord prophecyLfoOptions[] = {{7, "LFO1"}, {8, "LFO2"}, {9, "LFO3"}, {10, "LFO4"}};

constexpr SpanRecord prophecyMix99 = maxRecord(99);
constexpr SpanRecord prophecyMixAmount = rngRecord(-99, 99);
// Set to the modulation sources by `withModSources`.
constexpr SpanRecord prophecyModSource = SpanRecord{};

const Iso<float, std::string>& prophecyNoteIsoRef() { return noteIso(); }

constexpr ParmRecord prophecyMixRecord(PathRecord path, int b, int p, SpanRecord span, int lo = noValue, int hi = noValue) {
  ParmRecord r;
  r.path = path;
  r.b = b;
  r.p = p;
  r.span = span;
  r.bitLo = lo;
  r.bitHi = hi;
  return r;
}

// clang-format off
constexpr ParmRecord prophecySubNoiseRows[] = {
    prophecyMixRecord({sub, pitch, src}, 254, 204, optsRecord(prophecySubSourceTexts), 7, 7),
    prophecyMixRecord({sub, coarse}, 254, 205, rngRecord(-24, 24), 0, 6),
    prophecyMixRecord({sub, fine}, 255, 206, rngRecord(-50, 50)),
    prophecyMixRecord({sub, wave}, 256, 207, optsRecord(prophecySubWaveTexts)),
    prophecyMixRecord({noise, cutoff}, 257, 208, prophecyMix99),
    prophecyMixRecord({noise, cutoff, key}, 258, 209, prophecyMixAmount),
};

// Oscillator 1's input and wave shaper; oscillator 2's follows 13 bytes and 14 numbers on.
// Bytes 263-264 (numbers 214-215) hold nothing.
constexpr ParmRecord prophecyShaperRows[] = {
    prophecyMixRecord({input, gain}, 259, 210, prophecyMix99),
    prophecyMixRecord({input, mod, src}, 260, 211, prophecyModSource),
    prophecyMixRecord({input, mod, amt}, 261, 212, prophecyMixAmount),
    prophecyMixRecord({input, offset}, 262, 213, prophecyMixAmount),
    prophecyMixRecord({feedback}, 265, 216, prophecyMix99),
    prophecyMixRecord({cross}, 266, 217, prophecyMix99),
    prophecyMixRecord({shape, sp::select}, 267, 218, optsRecord(prophecyShapeTexts), 7, 7),
    prophecyMixRecord({shape, amt}, 267, 219, prophecyMix99, 0, 6),
    prophecyMixRecord({shape, mod, src}, 268, 220, prophecyModSource),
    prophecyMixRecord({shape, mod, amt}, 269, 221, prophecyMixAmount),
    prophecyMixRecord({out, gain}, 270, 222, prophecyMix99),
    prophecyMixRecord({thru, gain}, 271, 223, prophecyMix99),
};

// One source of the first mixer; the sources follow 6 bytes apart, the second mixer 3 bytes on.
constexpr ParmRecord prophecyMixSourceRows[] = {
    prophecyMixRecord({level}, 285, 238, prophecyMix99),
    prophecyMixRecord({mod, src}, 286, 239, prophecyModSource),
    prophecyMixRecord({mod, amt}, 287, 240, prophecyMixAmount),
};

constexpr ParmRecord prophecyRoutingRows[] = {prophecyMixRecord({filter, routing}, 315, 268, optsRecord(prophecyRoutingTexts))};

// Filter 1; filter 2 follows 16 bytes and 16 numbers on.
constexpr ParmRecord prophecyFilterRows[] = {
    prophecyMixRecord({type}, 316, 269, optsRecord(prophecyFilterTypeTexts)),
    prophecyMixRecord({input, gain}, 317, 270, prophecyMix99),
    prophecyMixRecord({cutoff}, 318, 271, prophecyMix99),
    prophecyMixRecord({cutoff, key, lo}, 319, 272, isoSRecord(&prophecyNoteIsoRef, 127)),
    prophecyMixRecord({cutoff, key, hi}, 320, 273, isoSRecord(&prophecyNoteIsoRef, 127)),
    prophecyMixRecord({cutoff, amt, lo}, 321, 274, prophecyMixAmount),
    prophecyMixRecord({cutoff, amt, hi}, 322, 275, prophecyMixAmount),
    prophecyMixRecord({cutoff, env}, 323, 276, optsRecord(prophecyEgOptions)),
    prophecyMixRecord({cutoff, env, amt}, 324, 277, prophecyMixAmount),
    prophecyMixRecord({cutoff, lfo}, 325, 278, optsRecord(prophecyLfoOptions)),
    prophecyMixRecord({cutoff, lfo, amt}, 326, 279, prophecyMixAmount),
    prophecyMixRecord({cutoff, mod, src}, 327, 280, prophecyModSource),
    prophecyMixRecord({cutoff, mod, amt}, 328, 281, prophecyMixAmount),
    prophecyMixRecord({reson}, 329, 282, prophecyMix99),
    prophecyMixRecord({reson, mod, src}, 330, 283, prophecyModSource),
    prophecyMixRecord({reson, mod, amt}, 331, 284, prophecyMixAmount),
};
// clang-format on

}  // namespace

const Parms& mixParms() {
  static const Parms list = [] {
    const Parms sources = Parms::prefixes({{osc, i(0)}, {osc, i(1)}, {sub}, {noise}, {feedback}}, 6, 6,
                                          parmsFromRecords(prophecyMixSourceRows));
    return withModSources(parmsFromRecords(prophecySubNoiseRows)
                          << Parms::prefix({osc}, Repeat{.count = 2, .bx = 13, .px = 14}, parmsFromRecords(prophecyShaperRows))
                          << Parms::prefix({mix}, Repeat{.count = 2, .bx = 3, .px = 3}, sources));
  }();
  return list;
}

const Parms& filterParms() {
  static const Parms list = withModSources(parmsFromRecords(prophecyRoutingRows) << Parms::prefix(
                                               {filter}, Repeat{.count = 2, .bx = 16, .px = 16}, parmsFromRecords(prophecyFilterRows)));
  return list;
}

}  // namespace Drell::Prophecy::Voice
