// The parameter tables of the reface DX voice: the common block and one operator block. Every
// parameter is one whole byte of its block. Records only; the runtime values are made from
// them once, on first use.

#include <string_view>

#include "Omberly/RefaceDX/RefaceDX.h"
#include "ZVAPI/Parameters/Parm.h"

namespace Omberly::RefaceDX::Voice {
namespace {

using namespace zv;
using namespace zv::sp;

// In this and the following name lists the position is the stored value, so 0 is "Poly".
// Reordering a list would rename the settings of existing voices.
constexpr std::string_view monoModes[] = {"Poly", "Mono Full", "Mono Lgato"};
constexpr std::string_view lfoWaves[] = {"Sin", "Tri", "Saw Up", "Saw Down", "Sqr", "S&H8", "S&H"};
// fxLabels on the voice page is indexed by the same values, and the page hides an effect's knobs
// at value 0, "Thru". Both depend on this order.
constexpr std::string_view fxTypes[] = {"Thru", "Dist", "T.Wah", "Cho", "Fla", "Pha", "Dly", "Rev"};
// The sign splits the list in halves and the linear curves are at its ends. curveFor and
// levelScalingEffects rely on exactly these places: below 2 is negative, 1 and 2 are exponential.
constexpr std::string_view curves[] = {"-Lin", "-Exp", "+Exp", "+Lin"};
// The feedback knob turns these into a sign: 0 is its negative side, 1 its positive side.
constexpr std::string_view feedbackTypes[] = {"Saw", "Sqr"};
// The voice page tests for 1 to show a frequency in Hz instead of a ratio.
constexpr std::string_view freqModes[] = {"Ratio", "Fixed"};

// 0 to 127, all that a seven-bit MIDI data byte can carry.
constexpr SpanRecord any = maxRecord(127);
// Shown around the middle of the byte: 64 reads 0.
constexpr SpanRecord centred(int lo, int hi) { return rngRecord(lo, hi, -64); }

// Bytes 0-9 hold the name; 10, 11 and 35-37 carry no parameter.
constexpr ParmRecord commonRecords[] = {
    {.path = {transpose}, .b = 12, .span = centred(40, 88)},
    {.path = {mono}, .b = 13, .span = optsRecord(monoModes)},
    {.path = {porta}, .b = 14, .span = any},
    {.path = {bend}, .b = 15, .span = centred(40, 88)},
    {.path = {algo}, .b = 16, .span = maxRecord(11, 1)},
    {.path = {lfo, wave}, .b = 17, .span = optsRecord(lfoWaves)},
    {.path = {lfo, speed}, .b = 18, .span = any},
    {.path = {lfo, delay}, .b = 19, .span = any},
    {.path = {lfo, pitch, mod}, .b = 20, .span = any},
    {.path = {pitch, env, rate, i(0)}, .b = 21, .span = any},
    {.path = {pitch, env, rate, i(1)}, .b = 22, .span = any},
    {.path = {pitch, env, rate, i(2)}, .b = 23, .span = any},
    {.path = {pitch, env, rate, i(3)}, .b = 24, .span = any},
    {.path = {pitch, env, level, i(0)}, .b = 25, .span = centred(16, 112)},
    {.path = {pitch, env, level, i(1)}, .b = 26, .span = centred(16, 112)},
    {.path = {pitch, env, level, i(2)}, .b = 27, .span = centred(16, 112)},
    {.path = {pitch, env, level, i(3)}, .b = 28, .span = centred(16, 112)},
    {.path = {fx, i(0), type}, .b = 29, .span = optsRecord(fxTypes)},
    {.path = {fx, i(0), param, i(0)}, .b = 30, .span = any},
    {.path = {fx, i(0), param, i(1)}, .b = 31, .span = any},
    {.path = {fx, i(1), type}, .b = 32, .span = optsRecord(fxTypes)},
    {.path = {fx, i(1), param, i(0)}, .b = 33, .span = any},
    {.path = {fx, i(1), param, i(1)}, .b = 34, .span = any},
};

// Bytes 25-27 carry no parameter.
constexpr ParmRecord opRecords[] = {
    {.path = {on}, .b = 0, .span = maxRecord(1)},
    {.path = {rate, i(0)}, .b = 1, .span = any},
    {.path = {rate, i(1)}, .b = 2, .span = any},
    {.path = {rate, i(2)}, .b = 3, .span = any},
    {.path = {rate, i(3)}, .b = 4, .span = any},
    {.path = {level, i(0)}, .b = 5, .span = any},
    {.path = {level, i(1)}, .b = 6, .span = any},
    {.path = {level, i(2)}, .b = 7, .span = any},
    {.path = {level, i(3)}, .b = 8, .span = any},
    {.path = {rate, scale}, .b = 9, .span = any},
    {.path = {level, scale, left, depth}, .b = 10, .span = any},
    {.path = {level, scale, right, depth}, .b = 11, .span = any},
    {.path = {level, scale, left, curve}, .b = 12, .span = optsRecord(curves)},
    {.path = {level, scale, right, curve}, .b = 13, .span = optsRecord(curves)},
    {.path = {lfo, amp, mod}, .b = 14, .span = any},
    {.path = {lfo, pitch, mod}, .b = 15, .span = maxRecord(1)},
    {.path = {pitch, env}, .b = 16, .span = maxRecord(1)},
    {.path = {velo}, .b = 17, .span = any},
    {.path = {level}, .b = 18, .span = any},
    {.path = {feedback, level}, .b = 19, .span = any},
    {.path = {feedback, type}, .b = 20, .span = optsRecord(feedbackTypes)},
    {.path = {freq, mode}, .b = 21, .span = optsRecord(freqModes)},
    {.path = {coarse}, .b = 22, .span = maxRecord(31)},
    {.path = {fine}, .b = 23, .span = maxRecord(99)},
    {.path = {detune}, .b = 24, .span = rngRecord(0, 127, -64)},
};

}  // namespace

// A record's b has two uses: it is the byte's place in the block's body and, in paramMessage, the
// last address byte of a single edit. Changing one therefore moves both.
const zv::Parms& commonParms() {
  // Building the list inside the function lets static objects of other source files use it while
  // they are being set up, whatever the order in which the files are initialised.
  static const zv::Parms list = zv::parmsFromRecords(commonRecords);
  return list;
}

// The paths hold no operator number: the voice uses one table for all four operators and puts {op,
// i(n)} in front.
const zv::Parms& opParms() {
  static const zv::Parms list = zv::parmsFromRecords(opRecords);
  return list;
}

}  // namespace Omberly::RefaceDX::Voice
