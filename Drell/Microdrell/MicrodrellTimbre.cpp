// The microDrell's two synth timbres: one block of 63 parameters (voice, oscillators, mixer,
// filter, amplifier, two envelopes, two LFOs and four virtual patches), placed at bytes 38 and 146.

#include <iterator>
#include <string_view>
#include <utility>

#include "Drell/Microdrell/Microdrell.h"

namespace Drell::Microdrell::Voice {

using namespace zv;
using namespace zv::sp;

namespace {

// Where relative byte 0 of the rows lands for timbre 1; timbre 2 follows one stride later, at 38 +
// 108 = 146. Cutoff, relative byte 20, is therefore at 58 and 166.
constexpr int mdtTimbreStart = 38;
constexpr int mdtTimbreStride = 108;

// The control slot of a knob, under key 0 of its extra numbers.
template <int Slot>
inline constexpr std::pair<int, int> mdtSlot[] = {{0, Slot}};

constexpr std::string_view mdtModSelectTexts[] = {"Off", "Ring", "Sync", "Ring/Sync"};
constexpr std::string_view mdtOsc2WaveTexts[] = {"Saw", "Square", "Tri"};
constexpr std::string_view mdtFilterTypeTexts[] = {"24LPF", "12LPF", "12BPF", "12HPF"};
constexpr std::string_view mdtAmpModeTexts[] = {"EG2", "Gate"};

constexpr SpanRecord mdtFull = rngRecord(0, 127);
// The third number is the display offset: stored 1 to 127 reads -63 to 63 with 64 as the centre,
// and 0 is outside the range. Rows with their own limits work alike, so bend's 52 to 76 reads -12
// to 12.
constexpr SpanRecord mdtBipolar = rngRecord(1, 127, -64);
constexpr SpanRecord mdtSwitch = maxRecord(1);
// Filled in from the shared lists once the records are turned into parameters.
constexpr SpanRecord mdtShared{};

/// Relative byte r, bits lo...hi (noValue: the whole byte), control slot.
constexpr ParmRecord mdtRecord(PathRecord path, int r, int lo, int hi, std::span<const std::pair<int, int>> slot, SpanRecord span) {
  ParmRecord out;
  out.path = path;
  out.b = r;
  out.bitLo = lo;
  out.bitHi = hi;
  // The span is a view, so the list behind it needs static storage to serve the constexpr rows, as
  // mdtSlot and mdtNoSlot have.
  out.extra = slot;
  out.span = span;
  return out;
}

constexpr ParmRecord mdtByte(PathRecord path, int r, std::span<const std::pair<int, int>> slot, SpanRecord span) {
  return mdtRecord(path, r, noValue, noValue, slot, span);
}

// For parameters without a control slot. A slot can also serve two rows: 3 is Ctrl 2 and the DWGS
// wave, 29 and 31 are an LFO's rate and its sync note, pairs of which the page shows one at a
// time.
constexpr std::span<const std::pair<int, int>> mdtNoSlot{};

// clang-format off
constexpr ParmRecord mdtRows[] = {
    mdtRecord({voice, assign}, 1, 6, 7, mdtNoSlot, mdtShared),
    mdtRecord({trigger, mode}, 1, 3, 3, mdtNoSlot, mdtShared),
    mdtByte({unison, tune}, 2, mdtNoSlot, rngRecord(0, 99)),
    mdtByte({tune}, 3, mdtNoSlot, rngRecord(14, 114, -64)),
    mdtByte({porta}, 15, mdtSlot<0>, mdtFull),
    mdtByte({bend}, 4, mdtNoSlot, rngRecord(52, 76, -64)),
    mdtByte({transpose}, 5, mdtNoSlot, rngRecord(40, 88, -64)),
    mdtByte({vib, amt}, 6, mdtNoSlot, mdtBipolar),
    mdtByte({osc, i(0), wave, mode}, 7, mdtSlot<1>, mdtShared),
    mdtByte({osc, i(0), ctrl, i(0)}, 8, mdtSlot<2>, mdtFull),
    mdtByte({osc, i(0), ctrl, i(1)}, 9, mdtSlot<3>, mdtFull),
    mdtByte({osc, i(0), wave}, 10, mdtSlot<3>, mdtShared),
    mdtRecord({mod, sp::select}, 12, 4, 5, mdtSlot<5>, optsRecord(mdtModSelectTexts)),
    mdtRecord({osc, i(1), wave}, 12, 0, 1, mdtSlot<4>, optsRecord(mdtOsc2WaveTexts)),
    mdtByte({osc, i(1), semitone}, 13, mdtSlot<6>, rngRecord(40, 88, -64)),
    mdtByte({osc, i(1), tune}, 14, mdtSlot<7>, mdtBipolar),
    mdtByte({osc, i(0), level}, 16, mdtSlot<8>, mdtFull),
    mdtByte({osc, i(1), level}, 17, mdtSlot<9>, mdtFull),
    mdtByte({noise, level}, 18, mdtSlot<10>, mdtFull),
    mdtByte({filter, type}, 19, mdtSlot<11>, optsRecord(mdtFilterTypeTexts)),
    mdtByte({cutoff}, 20, mdtSlot<12>, mdtFull),
    mdtByte({reson}, 21, mdtSlot<13>, mdtFull),
    mdtByte({filter, env, amt}, 22, mdtSlot<14>, mdtBipolar),
    mdtByte({filter, velo}, 23, mdtNoSlot, mdtBipolar),
    mdtByte({filter, key, trk}, 24, mdtSlot<15>, mdtBipolar),
    mdtByte({amp, level}, 25, mdtSlot<16>, mdtFull),
    mdtByte({pan}, 26, mdtSlot<17>, mdtBipolar),
    mdtRecord({amp, mode}, 27, 6, 6, mdtSlot<18>, optsRecord(mdtAmpModeTexts)),
    mdtRecord({dist}, 27, 0, 0, mdtSlot<19>, mdtSwitch),
    mdtByte({amp, velo}, 28, mdtNoSlot, mdtBipolar),
    mdtByte({amp, key, trk}, 29, mdtNoSlot, mdtBipolar),
    mdtByte({env, i(0), attack}, 30, mdtSlot<20>, mdtFull),
    mdtByte({env, i(0), decay}, 31, mdtSlot<21>, mdtFull),
    mdtByte({env, i(0), sustain}, 32, mdtSlot<22>, mdtFull),
    mdtByte({env, i(0), release}, 33, mdtSlot<23>, mdtFull),
    mdtRecord({env, i(0), reset}, 1, 4, 4, mdtNoSlot, mdtSwitch),
    mdtByte({env, i(1), attack}, 34, mdtSlot<24>, mdtFull),
    mdtByte({env, i(1), decay}, 35, mdtSlot<25>, mdtFull),
    mdtByte({env, i(1), sustain}, 36, mdtSlot<26>, mdtFull),
    mdtByte({env, i(1), release}, 37, mdtSlot<27>, mdtFull),
    mdtRecord({env, i(1), reset}, 1, 5, 5, mdtNoSlot, mdtSwitch),
    mdtRecord({lfo, i(0), key, sp::sync}, 38, 4, 5, mdtNoSlot, mdtShared),
    mdtRecord({lfo, i(0), wave}, 38, 0, 1, mdtSlot<28>, mdtShared),
    mdtByte({lfo, i(0), freq}, 39, mdtSlot<29>, mdtFull),
    mdtRecord({lfo, i(0), tempo, sp::sync}, 40, 7, 7, mdtNoSlot, mdtSwitch),
    mdtRecord({lfo, i(0), sp::sync, note}, 40, 0, 4, mdtSlot<29>, mdtShared),
    mdtRecord({lfo, i(1), key, sp::sync}, 41, 4, 5, mdtNoSlot, mdtShared),
    mdtRecord({lfo, i(1), wave}, 41, 0, 1, mdtSlot<30>, mdtShared),
    mdtByte({lfo, i(1), freq}, 42, mdtSlot<31>, mdtFull),
    mdtRecord({lfo, i(1), tempo, sp::sync}, 43, 7, 7, mdtNoSlot, mdtSwitch),
    mdtRecord({lfo, i(1), sp::sync, note}, 43, 0, 4, mdtSlot<31>, mdtShared),
};
// clang-format on

static_assert(std::size(mdtRows) == 51, "the timbre's parameters before its patches");

/// The shared lists, by path, for the records that name one.
const ParmSpan* mdtSharedSpan(const SynthPath& path) {
  // One entry for each of the ten rows marked mdtShared; a marked row missing here would keep its
  // empty span. The entries hold references, so the span functions must return objects that
  // outlive this table.
  static const std::pair<SynthPath, const ParmSpan&> spans[] = {
      {{voice, assign}, voiceAssignSpan()},
      {{trigger, mode}, triggerModeSpan()},
      {{osc, i(0), wave, mode}, osc1WaveSpan()},
      {{osc, i(0), wave}, dwgsWaveSpan()},
      {{lfo, i(0), key, sp::sync}, keySyncSpan()},
      {{lfo, i(0), wave}, lfo1WaveSpan()},
      {{lfo, i(0), sp::sync, note}, lfoSyncNoteSpan()},
      {{lfo, i(1), key, sp::sync}, keySyncSpan()},
      {{lfo, i(1), wave}, lfo2WaveSpan()},
      {{lfo, i(1), sp::sync, note}, lfoSyncNoteSpan()},
  };
  for (const auto& [p, span] : spans) {
    // The whole path has to match, since osc/0/wave is also the beginning of osc/0/wave/mode and
    // the two have different lists.
    if (p == path) return &span;
  }
  // Not a shared path, such as cutoff: the row keeps the span it was declared with.
  return nullptr;
}

// The spans are looked up while the paths are still relative to the timbre; with tone and a number
// in front, none would match. The 51 rows and 4 patches of 3 parameters make up the 63.
Parms mdtBlock() {
  Parms list = parmsFromRecords(mdtRows);
  for (auto& parm : list) {
    if (const ParmSpan* span = mdtSharedSpan(parm.path)) parm.span = *span;
  }
  return std::move(list) << Parms::prefix({patch}, Repeat{.count = 4, .bx = 2}, &patchParms);
}

}  // namespace

// The byte does not depend on n: the Repeat in mdtBlock moves each patch on by 2, and n sets just
// the numbers and the control slot. Patch 3 gets 1027, 1035 and slot 35, at relative bytes 50 and
// 51. Source and destination are the low and high four bits of one byte.
Parms patchParms(int n) {
  return {
      Parm::make(std::nullopt, {src}, 44, 1024 + n, IntRange{0, 3}, {}, std::nullopt, patchSrcSpan()),
      Parm::make(std::nullopt, {amt}, 45, std::nullopt, std::nullopt, {{0, 32 + n}}, std::nullopt, ParmSpan::rng(IntRange{1, 127}, -64)),
      Parm::make(std::nullopt, {dest}, 44, 1032 + n, IntRange{4, 7}, {}, std::nullopt, patchDestSpan()),
  };
}

// Both timbres come from one block, so they carry the same control slots and differ in path and
// byte. The amount of patch 3 in the second timbre, tone/1/patch/3/amt, is at 146 + 45 + 6 = 197.
const Parms& timbreParms() {
  static const Parms list = Parms::prefix({tone}, Repeat{.count = 2, .bx = mdtTimbreStride, .bo = mdtTimbreStart}, mdtBlock());
  return list;
}

}  // namespace Drell::Microdrell::Voice
