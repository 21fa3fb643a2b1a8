// The MS2000's vocoder: in Vocoder mode bytes 38-115 (timbre 1's area) hold the carrier, the
// formant filter with two envelopes, and 16 bands of one byte each for level and pan.

#include <iterator>
#include <string_view>

#include "Drell/MS2K/MS2K.h"
#include "Drell/MS2K/MS2KRecords.h"

namespace Drell::MS2K::Voice {

using namespace zv;
using namespace zv::sp;

namespace {

// Describes the vocoder's parameters in constexpr tables and turns them into the one list that
// vocoderParms() hands out. Bytes and numbers in the tables count from the start of the vocoder
// block. mkvBlock() converts the records, swaps in the spans looked up by path and appends the
// bands; vocoderParms() then shifts the result to its place in the program. The list is built on
// the first call and shared from then on.
constexpr std::string_view mkvFormantShiftTexts[] = {"0", "+1", "+2", "-1", "-2"};

// clang-format off
constexpr ParmRecord mkvRows[] = {
    ms2kRecord({channel}, 0, noValue, noValue, 3, ms2kShared, PackRecord::Kind::signed_),
    ms2kRecord({voice, assign}, 1, 6, 7, 0, ms2kShared),
    ms2kRecord({trigger, mode}, 1, 3, 3, 1, ms2kShared),
    ms2kRecord({voice, priority}, 1, 0, 1, 4, ms2kShared),
    ms2kByte({unison, tune}, 2, 2, rngRecord(0, 99)),
    ms2kByte({tune}, 3, 9, rngRecord(14, 114, -64)),
    ms2kByte({bend}, 4, 12, rngRecord(52, 76, -64)),
    ms2kByte({transpose}, 5, 8, rngRecord(40, 88, -64)),
    ms2kByte({vib, amt}, 6, 10, ms2kBipolar),
    ms2kByte({osc, i(0), wave, mode}, 7, 16, ms2kShared),
    ms2kByte({osc, i(0), ctrl, i(0)}, 8, 17, ms2kFull),
    ms2kByte({osc, i(0), ctrl, i(1)}, 9, 18, ms2kFull),
    ms2kByte({osc, i(0), wave}, 10, 19, ms2kShared),
    ms2kByte({porta}, 14, 11, ms2kFull),
    ms2kByte({osc, i(0), level}, 15, 24, ms2kFull),
    ms2kByte({extAudio, level}, 16, 25, ms2kFull),
    ms2kByte({noise, level}, 17, 26, ms2kFull),
    ms2kByte({hi, pass, level}, 18, 27, ms2kFull),
    ms2kByte({extAudio, gate, sens}, 19, 28, ms2kFull),
    ms2kByte({extAudio, threshold}, 20, 29, ms2kFull),
    ms2kRecord({hi, pass, gate}, 12, 0, 0, 30, ms2kSwitch),
    ms2kByte({formant, shift}, 21, 32, optsRecord(mkvFormantShiftTexts)),
    ms2kByte({cutoff}, 22, 33, ms2kBipolar),
    ms2kByte({reson}, 23, 34, ms2kFull),
    ms2kByte({filter, mod, src}, 24, 35, ms2kShared),
    ms2kByte({filter, mod, amt}, 25, 36, ms2kBipolar),
    ms2kByte({env, follow, sens}, 26, 37, ms2kFull),
    ms2kByte({amp, level}, 27, 40, ms2kFull),
    ms2kByte({direct, level}, 28, 41, ms2kFull),
    ms2kRecord({dist}, 29, 0, 0, 42, ms2kSwitch),
    ms2kByte({amp, velo}, 30, 43, ms2kBipolar),
    ms2kByte({amp, key, trk}, 31, 44, ms2kBipolar),
    ms2kByte({env, i(0), attack}, 32, 52, ms2kFull),
    ms2kByte({env, i(0), decay}, 33, 53, ms2kFull),
    ms2kByte({env, i(0), sustain}, 34, 54, ms2kFull),
    ms2kByte({env, i(0), release}, 35, 55, ms2kFull),
    ms2kRecord({env, i(0), reset}, 1, 4, 4, 6, ms2kSwitch),
    ms2kByte({env, i(1), attack}, 36, 48, ms2kFull),
    ms2kByte({env, i(1), decay}, 37, 49, ms2kFull),
    ms2kByte({env, i(1), sustain}, 38, 50, ms2kFull),
    ms2kByte({env, i(1), release}, 39, 51, ms2kFull),
    ms2kRecord({env, i(1), reset}, 1, 5, 5, 7, ms2kSwitch),
    ms2kRecord({lfo, i(0), wave}, 40, 0, 1, 56, ms2kShared),
    ms2kByte({lfo, i(0), freq}, 41, 57, ms2kFull),
    ms2kRecord({lfo, i(0), tempo, sp::sync}, 42, 7, 7, 59, ms2kSwitch),
    ms2kRecord({lfo, i(0), sp::sync, note}, 42, 0, 4, 58, ms2kShared),
    ms2kRecord({lfo, i(0), key, sp::sync}, 40, 4, 5, 60, ms2kShared),
    ms2kRecord({lfo, i(1), wave}, 43, 0, 1, 64, ms2kShared),
    ms2kByte({lfo, i(1), freq}, 44, 65, ms2kFull),
    ms2kRecord({lfo, i(1), tempo, sp::sync}, 45, 7, 7, 67, ms2kSwitch),
    ms2kRecord({lfo, i(1), sp::sync, note}, 45, 0, 4, 66, ms2kShared),
    ms2kRecord({lfo, i(1), key, sp::sync}, 43, 4, 5, 68, ms2kShared),
};
// These rows describe band 0, and mkvBlock() repeats them. Levels fill block bytes 46-61 and
// numbers 80-95, pans bytes 62-77 and numbers 96-111. The two runs touch, so a seventeenth level
// would land on the first pan.
constexpr ParmRecord mkvBandRows[] = {
    ms2kByte({level}, 46, 80, ms2kFull),
    ms2kByte({pan}, 62, 96, ms2kBipolar),
};
// clang-format on

static_assert(std::size(mkvRows) == 52, "the vocoder's own parameters");

Parms mkvBlock() {
  Parms main = parmsFromRecords(mkvRows);
  for (auto& parm : main) {
    // The lookup goes by block-relative path, so it has to run before vocoderParms() adds the
    // vocoder prefix. Null keeps the record's own span; a hit replaces it, whether or not the row
    // was marked ms2kShared.
    if (const ParmSpan* span = blockSharedSpan(parm.path)) parm.span = *span;
  }
  // Each band lies one byte and one number after the band before it: the level of band 3 is block
  // byte 49, number 83. The bands join after the loop, so their spans stay as the table gives
  // them.
  return std::move(main) << Parms::prefix({}, Repeat{.count = 16, .bx = 1, .px = 1}, parmsFromRecords(mkvBandRows));
}

}  // namespace

const Parms& vocoderParms() {
  // Offsets are added to every row: the oscillator wave at block byte 10, number 19, becomes body
  // byte 48, number 371, which paramMessage() splits into 0x73 and 0x02.
  static const Parms list = Parms::prefix({vocoder}, 38, 352, mkvBlock());
  return list;
}

}  // namespace Drell::MS2K::Voice
