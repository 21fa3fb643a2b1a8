// The Prophecy voice's sources after the oscillators and its filters: sub oscillator and noise,
// the input and wave-shaper block of each oscillator, the two five-source mixers (bytes 254-314),
// the filter routing and the two filters (bytes 315-347).

#include <string>
#include <string_view>

#include "Drell/Prophecy/Prophecy.h"
#include "Drell/Prophecy/ProphecyRecords.h"
#include "ZVAPI/Parameters/Parm.h"

namespace Drell::Prophecy::Voice {

using namespace zv;
using namespace zv::sp;

namespace {

// These lists give the options their texts, and the constexpr rows below pair a path with a byte,
// a parameter number and a span. mixParms() and filterParms() turn those rows into parameters and
// repeat the blocks that occur twice. A list's length must suit its field: Osc1 and Osc2 fit the
// single bit 7 of byte 254, whose bits 0-6 hold the coarse tuning.
constexpr std::string_view prophecySubSourceTexts[] = {"Osc1", "Osc2"};
constexpr std::string_view prophecySubWaveTexts[] = {"Sin", "Saw", "Squ", "Tri"};
// Two texts again for a single bit: the choice is bit 7 of byte 267 and the shape amount fills
// bits 0-6 of the same byte.
constexpr std::string_view prophecyShapeTexts[] = {"Clip", "Reso"};
constexpr std::string_view prophecyRoutingTexts[] = {"Seri1", "Seri2", "Para"};
constexpr std::string_view prophecyFilterTypeTexts[] = {"Thru", "LPF", "HPF", "BPF", "BRF"};

// One span shared by the levels, gains, cutoffs and resonance, so a change here reaches all of
// those rows.
constexpr SpanRecord prophecyMix99 = maxRecord(99);

// The filter rows are constexpr and a function's address is a constant expression, so they hold a
// pointer to this function and the note names are looked up through it later.
const Iso<float, std::string>& prophecyNoteIsoRef() { return noteIso(); }

// clang-format off
constexpr ParmRecord prophecySubNoiseRows[] = {
    prophecyParm({sub, pitch, src}, 254, 204, optsRecord(prophecySubSourceTexts), 7, 7),
    prophecyParm({sub, coarse}, 254, 205, rngRecord(-24, 24), 0, 6),
    prophecyParm({sub, fine}, 255, 206, rngRecord(-50, 50)),
    prophecyParm({sub, wave}, 256, 207, optsRecord(prophecySubWaveTexts)),
    prophecyParm({noise, cutoff}, 257, 208, prophecyMix99),
    prophecyParm({noise, cutoff, key}, 258, 209, intensitySpan),
};

// Oscillator 1's input and wave shaper; oscillator 2's follows 13 bytes and 14 numbers on.
// Bytes 263-264 (numbers 214-215) hold nothing.
constexpr ParmRecord prophecyShaperRows[] = {
    prophecyParm({input, gain}, 259, 210, prophecyMix99),
    prophecyParm({input, mod, src}, 260, 211, modSourceSpan),
    prophecyParm({input, mod, amt}, 261, 212, intensitySpan),
    prophecyParm({input, offset}, 262, 213, intensitySpan),
    prophecyParm({feedback}, 265, 216, prophecyMix99),
    prophecyParm({cross}, 266, 217, prophecyMix99),
    prophecyParm({shape, sp::select}, 267, 218, optsRecord(prophecyShapeTexts), 7, 7),
    prophecyParm({shape, amt}, 267, 219, prophecyMix99, 0, 6),
    prophecyParm({shape, mod, src}, 268, 220, modSourceSpan),
    prophecyParm({shape, mod, amt}, 269, 221, intensitySpan),
    prophecyParm({out, gain}, 270, 222, prophecyMix99),
    prophecyParm({thru, gain}, 271, 223, prophecyMix99),
};

// One source of the first mixer; the sources follow 6 bytes apart, the second mixer 3 bytes on.
constexpr ParmRecord prophecyMixSourceRows[] = {
    prophecyParm({level}, 285, 238, prophecyMix99),
    prophecyParm({mod, src}, 286, 239, modSourceSpan),
    prophecyParm({mod, amt}, 287, 240, intensitySpan),
};

// Byte 315 serves both filters, so this row stays out of the repeated block; repeating it would
// shift the routing to a second place that belongs to filter 2.
constexpr ParmRecord prophecyRoutingRows[] = {prophecyParm({filter, routing}, 315, 268, optsRecord(prophecyRoutingTexts))};

// Filter 1; filter 2 follows 16 bytes and 16 numbers on.
constexpr ParmRecord prophecyFilterRows[] = {
    prophecyParm({type}, 316, 269, optsRecord(prophecyFilterTypeTexts)),
    prophecyParm({input, gain}, 317, 270, prophecyMix99),
    prophecyParm({cutoff}, 318, 271, prophecyMix99),
    prophecyParm({cutoff, key, lo}, 319, 272, isoSRecord(&prophecyNoteIsoRef, 127)),
    prophecyParm({cutoff, key, hi}, 320, 273, isoSRecord(&prophecyNoteIsoRef, 127)),
    prophecyParm({cutoff, amt, lo}, 321, 274, intensitySpan),
    prophecyParm({cutoff, amt, hi}, 322, 275, intensitySpan),
    prophecyParm({cutoff, env}, 323, 276, optsRecord(egOptions)),
    prophecyParm({cutoff, env, amt}, 324, 277, intensitySpan),
    prophecyParm({cutoff, lfo}, 325, 278, optsRecord(lfoOptions)),
    prophecyParm({cutoff, lfo, amt}, 326, 279, intensitySpan),
    prophecyParm({cutoff, mod, src}, 327, 280, modSourceSpan),
    prophecyParm({cutoff, mod, amt}, 328, 281, intensitySpan),
    prophecyParm({reson}, 329, 282, prophecyMix99),
    prophecyParm({reson, mod, src}, 330, 283, modSourceSpan),
    prophecyParm({reson, mod, amt}, 331, 284, intensitySpan),
};
// clang-format on

}  // namespace

const Parms& mixParms() {
  static const Parms list = [] {
    // The order of the prefixes is the order in memory: oscillator 1 starts at byte 285,
    // oscillator 2 at 291, sub at 297, noise at 303, feedback at 309. Swapping two would exchange
    // their bytes and numbers.
    const Parms sources = Parms::prefixes({{osc, i(0)}, {osc, i(1)}, {sub}, {noise}, {feedback}}, 6, 6,
                                          parmsFromRecords(prophecyMixSourceRows));
    // The shaper block spans 13 bytes but 14 numbers because byte 267 carries two parameters. The
    // mixers interleave: the noise level of mixer 2 is byte 285 + 3 * 6 + 3 = 306 and number 238 +
    // 18 + 3 = 259.
    return withModSources(parmsFromRecords(prophecySubNoiseRows)
                          << Parms::prefix({osc}, Repeat{.count = 2, .bx = 13, .px = 14}, parmsFromRecords(prophecyShaperRows))
                          << Parms::prefix({mix}, Repeat{.count = 2, .bx = 3, .px = 3}, sources));
  }();
  return list;
}

const Parms& filterParms() {
  // Filter 2 is filter 1 moved by 16 in both byte and number, so its resonance is byte 329 + 16 =
  // 345 and number 282 + 16 = 298. A row added to the block must keep within those 16.
  static const Parms list = withModSources(parmsFromRecords(prophecyRoutingRows) << Parms::prefix(
                                               {filter}, Repeat{.count = 2, .bx = 16, .px = 16}, parmsFromRecords(prophecyFilterRows)));
  return list;
}

}  // namespace Drell::Prophecy::Voice
