// The MS2000's vocoder: in Vocoder mode bytes 38-115 (timbre 1's area) hold the carrier, the
// formant filter with two envelopes, and 16 bands of one byte each for level and pan.

#include <iterator>
#include <string_view>

#include "Drell/MS2K/MS2K.h"

namespace Drell::MS2K::Voice {

using namespace zv;
using namespace zv::sp;

namespace {

constexpr std::string_view mkvFormantShiftTexts[] = {"0", "+1", "+2", "-1", "-2"};

constexpr SpanRecord mkvFull = rngRecord(0, 127);
constexpr SpanRecord mkvBipolar = rngRecord(1, 127, -64);
constexpr SpanRecord mkvSwitch = maxRecord(1);
// Set from `blockSharedSpan` once the records are turned into parameters.
constexpr SpanRecord mkvShared{};

constexpr ParmRecord mkvRecord(PathRecord path, int r, int lo, int hi, int p, SpanRecord span,
                               PackRecord::Kind pack = PackRecord::Kind::none) {
  ParmRecord out;
  out.path = path;
  out.b = r;
  out.bitLo = lo;
  out.bitHi = hi;
  out.p = p;
  out.span = span;
  out.pack.kind = pack;
  return out;
}

constexpr ParmRecord mkvByte(PathRecord path, int r, int p, SpanRecord span) { return mkvRecord(path, r, noValue, noValue, p, span); }

// clang-format off
constexpr ParmRecord mkvRows[] = {
    mkvRecord({channel}, 0, noValue, noValue, 3, mkvShared, PackRecord::Kind::signed_),
    mkvRecord({voice, assign}, 1, 6, 7, 0, mkvShared),
    mkvRecord({trigger, mode}, 1, 3, 3, 1, mkvShared),
    mkvRecord({voice, priority}, 1, 0, 1, 4, mkvShared),
    mkvByte({unison, tune}, 2, 2, rngRecord(0, 99)),
    mkvByte({tune}, 3, 9, rngRecord(14, 114, -64)),
    mkvByte({bend}, 4, 12, rngRecord(52, 76, -64)),
    mkvByte({transpose}, 5, 8, rngRecord(40, 88, -64)),
    mkvByte({vib, amt}, 6, 10, mkvBipolar),
    mkvByte({osc, i(0), wave, mode}, 7, 16, mkvShared),
    mkvByte({osc, i(0), ctrl, i(0)}, 8, 17, mkvFull),
    mkvByte({osc, i(0), ctrl, i(1)}, 9, 18, mkvFull),
    mkvByte({osc, i(0), wave}, 10, 19, mkvShared),
    mkvByte({porta}, 14, 11, mkvFull),
    mkvByte({osc, i(0), level}, 15, 24, mkvFull),
    mkvByte({extAudio, level}, 16, 25, mkvFull),
    mkvByte({noise, level}, 17, 26, mkvFull),
    mkvByte({hi, pass, level}, 18, 27, mkvFull),
    mkvByte({extAudio, gate, sens}, 19, 28, mkvFull),
    mkvByte({extAudio, threshold}, 20, 29, mkvFull),
    mkvRecord({hi, pass, gate}, 12, 0, 0, 30, mkvSwitch),
    mkvByte({formant, shift}, 21, 32, optsRecord(mkvFormantShiftTexts)),
    mkvByte({cutoff}, 22, 33, mkvBipolar),
    mkvByte({reson}, 23, 34, mkvFull),
    mkvByte({filter, mod, src}, 24, 35, mkvShared),
    mkvByte({filter, mod, amt}, 25, 36, mkvBipolar),
    mkvByte({env, follow, sens}, 26, 37, mkvFull),
    mkvByte({amp, level}, 27, 40, mkvFull),
    mkvByte({direct, level}, 28, 41, mkvFull),
    mkvRecord({dist}, 29, 0, 0, 42, mkvSwitch),
    mkvByte({amp, velo}, 30, 43, mkvBipolar),
    mkvByte({amp, key, trk}, 31, 44, mkvBipolar),
    mkvByte({env, i(0), attack}, 32, 52, mkvFull),
    mkvByte({env, i(0), decay}, 33, 53, mkvFull),
    mkvByte({env, i(0), sustain}, 34, 54, mkvFull),
    mkvByte({env, i(0), release}, 35, 55, mkvFull),
    mkvRecord({env, i(0), reset}, 1, 4, 4, 6, mkvSwitch),
    mkvByte({env, i(1), attack}, 36, 48, mkvFull),
    mkvByte({env, i(1), decay}, 37, 49, mkvFull),
    mkvByte({env, i(1), sustain}, 38, 50, mkvFull),
    mkvByte({env, i(1), release}, 39, 51, mkvFull),
    mkvRecord({env, i(1), reset}, 1, 5, 5, 7, mkvSwitch),
    mkvRecord({lfo, i(0), wave}, 40, 0, 1, 56, mkvShared),
    mkvByte({lfo, i(0), freq}, 41, 57, mkvFull),
    mkvRecord({lfo, i(0), tempo, sp::sync}, 42, 7, 7, 59, mkvSwitch),
    mkvRecord({lfo, i(0), sp::sync, note}, 42, 0, 4, 58, mkvShared),
    mkvRecord({lfo, i(0), key, sp::sync}, 40, 4, 5, 60, mkvShared),
    mkvRecord({lfo, i(1), wave}, 43, 0, 1, 64, mkvShared),
    mkvByte({lfo, i(1), freq}, 44, 65, mkvFull),
    mkvRecord({lfo, i(1), tempo, sp::sync}, 45, 7, 7, 67, mkvSwitch),
    mkvRecord({lfo, i(1), sp::sync, note}, 45, 0, 4, 66, mkvShared),
    mkvRecord({lfo, i(1), key, sp::sync}, 43, 4, 5, 68, mkvShared),
};
constexpr ParmRecord mkvBandRows[] = {
    mkvByte({level}, 46, 80, mkvFull),
    mkvByte({pan}, 62, 96, mkvBipolar),
};
// clang-format on

static_assert(std::size(mkvRows) == 52, "the vocoder's own parameters");

Parms mkvBlock() {
  Parms main = parmsFromRecords(mkvRows);
  for (auto& parm : main) {
    if (const ParmSpan* span = blockSharedSpan(parm.path)) parm.span = *span;
  }
  return std::move(main) << Parms::prefix({}, Repeat{.count = 16, .bx = 1, .px = 1}, parmsFromRecords(mkvBandRows));
}

}  // namespace

const Parms& vocoderParms() {
  static const Parms list = Parms::prefix({vocoder}, 38, 352, mkvBlock());
  return list;
}

}  // namespace Drell::MS2K::Voice
