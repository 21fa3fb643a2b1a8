// The MS2000's two timbres: the microDrell timbre's bytes with a MIDI channel and a voice priority
// added, every entry numbered, and a step sequencer with three motion tracks of 16 steps in the
// bytes the microDrell leaves unused. Also the spans the timbre and vocoder tables share.

#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Drell/MS2K/MS2K.h"
#include "Drell/Microdrell/Microdrell.h"
#include "ZVAPI/Miso.h"

namespace Drell::MS2K {

using namespace zv;
using namespace zv::sp;
namespace MktMd = Drell::Microdrell::Voice;

namespace {

constexpr std::string_view mktModSelectTexts[] = {"Off", "Ring", "Sync", "Ring/Sync"};
constexpr std::string_view mktOsc2WaveTexts[] = {"Saw", "Square", "Tri"};
constexpr std::string_view mktFilterTypeTexts[] = {"24LPF", "12LPF", "12BPF", "12HPF"};
constexpr std::string_view mktAmpModeTexts[] = {"EG2", "Gate"};
constexpr std::string_view mktSeqResolutionTexts[] = {"1/48", "1/32", "1/24", "1/16", "1/12", "3/32", "1/8", "1/6",
                                                      "3/16", "1/4",  "1/3",  "3/8",  "1/2",  "2/3",  "3/4", "1/1"};
constexpr std::string_view mktSeqTypeTexts[] = {"Forward", "Reverse", "Alt1", "Alt2"};
constexpr std::string_view mktMotionTypeTexts[] = {"Smooth", "Step"};
constexpr std::string_view mktSourceTexts[] = {"EG1", "EG2", "LFO1", "LFO2", "Velocity", "Key Track", "MIDI 1", "MIDI 2"};
constexpr std::string_view mktPriorityTexts[] = {"Last", "Low", "High"};
// clang-format off
constexpr std::string_view mktMotionTexts[] = {
    "None", "Pitch", "Step Length", "Portamento", "Osc1 Ctrl 1", "Osc1 Ctrl 2", "Osc2 Semi", "Osc2 Tune",
    "Osc1 Level", "Osc2 Level", "Noise Level", "Cutoff", "Resonance", "EG1 Int", "Filter Key Trk", "Amp Level",
    "Pan", "EG1 Attack", "EG1 Decay", "EG1 Sustain", "EG1 Release", "EG2 Attack", "EG2 Decay", "EG2 Sustain",
    "EG2 Release", "LFO1 Freq", "LFO2 Freq", "Patch1 Int", "Patch2 Int", "Patch3 Int", "Patch4 Int",
};
// clang-format on
static_assert(std::size(mktMotionTexts) == 31, "the motion destinations");

constexpr SpanRecord mktFull = rngRecord(0, 127);
constexpr SpanRecord mktBipolar = rngRecord(1, 127, -64);
constexpr SpanRecord mktSwitch = maxRecord(1);
// Set from `blockSharedSpan` once the records are turned into parameters.
constexpr SpanRecord mktShared{};

/// Relative byte r, bits lo...hi (noValue: the whole byte), relative number p.
constexpr ParmRecord mktRecord(PathRecord path, int r, int lo, int hi, int p, SpanRecord span,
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

constexpr ParmRecord mktByte(PathRecord path, int r, int p, SpanRecord span) { return mktRecord(path, r, noValue, noValue, p, span); }

// clang-format off
constexpr ParmRecord mktSynthRows[] = {
    mktRecord({channel}, 0, noValue, noValue, 3, mktShared, PackRecord::Kind::signed_),
    mktRecord({voice, assign}, 1, 6, 7, 0, mktShared),
    mktRecord({trigger, mode}, 1, 3, 3, 1, mktShared),
    mktRecord({voice, priority}, 1, 0, 1, 62, mktShared),
    mktByte({unison, tune}, 2, 2, rngRecord(0, 99)),
    mktByte({tune}, 3, 5, rngRecord(14, 114, -64)),
    mktByte({porta}, 15, 7, mktFull),
    mktByte({bend}, 4, 8, rngRecord(52, 76, -64)),
    mktByte({transpose}, 5, 4, rngRecord(40, 88, -64)),
    mktByte({vib, amt}, 6, 6, mktBipolar),
    mktByte({osc, i(0), wave, mode}, 7, 9, mktShared),
    mktByte({osc, i(0), ctrl, i(0)}, 8, 10, mktFull),
    mktByte({osc, i(0), ctrl, i(1)}, 9, 11, mktFull),
    mktByte({osc, i(0), wave}, 10, 12, mktShared),
    mktRecord({mod, sp::select}, 12, 4, 5, 14, optsRecord(mktModSelectTexts)),
    mktRecord({osc, i(1), wave}, 12, 0, 1, 13, optsRecord(mktOsc2WaveTexts)),
    mktByte({osc, i(1), semitone}, 13, 15, rngRecord(40, 88, -64)),
    mktByte({osc, i(1), tune}, 14, 16, mktBipolar),
    mktByte({osc, i(0), level}, 16, 17, mktFull),
    mktByte({osc, i(1), level}, 17, 18, mktFull),
    mktByte({noise, level}, 18, 19, mktFull),
    mktByte({filter, type}, 19, 20, optsRecord(mktFilterTypeTexts)),
    mktByte({cutoff}, 20, 21, mktFull),
    mktByte({reson}, 21, 22, mktFull),
    mktByte({filter, env, amt}, 22, 23, mktBipolar),
    mktByte({filter, velo}, 23, 34, mktBipolar),
    mktByte({filter, key, trk}, 24, 24, mktBipolar),
    mktByte({amp, level}, 25, 25, mktFull),
    mktByte({pan}, 26, 26, mktBipolar),
    mktRecord({amp, mode}, 27, 6, 6, 27, optsRecord(mktAmpModeTexts)),
    mktRecord({dist}, 27, 0, 0, 28, mktSwitch),
    mktByte({amp, velo}, 28, 39, mktBipolar),
    mktByte({amp, key, trk}, 29, 29, mktBipolar),
    mktByte({env, i(0), attack}, 30, 30, mktFull),
    mktByte({env, i(0), decay}, 31, 31, mktFull),
    mktByte({env, i(0), sustain}, 32, 32, mktFull),
    mktByte({env, i(0), release}, 33, 33, mktFull),
    mktRecord({env, i(0), reset}, 1, 4, 4, 124, mktSwitch),
    mktByte({env, i(1), attack}, 34, 35, mktFull),
    mktByte({env, i(1), decay}, 35, 36, mktFull),
    mktByte({env, i(1), sustain}, 36, 37, mktFull),
    mktByte({env, i(1), release}, 37, 38, mktFull),
    mktRecord({env, i(1), reset}, 1, 5, 5, 125, mktSwitch),
    mktRecord({lfo, i(0), key, sp::sync}, 38, 4, 5, 44, mktShared),
    mktRecord({lfo, i(0), wave}, 38, 0, 1, 40, mktShared),
    mktByte({lfo, i(0), freq}, 39, 41, mktFull),
    mktRecord({lfo, i(0), tempo, sp::sync}, 40, 7, 7, 43, mktSwitch),
    mktRecord({lfo, i(0), sp::sync, note}, 40, 0, 4, 42, mktShared),
    mktRecord({lfo, i(1), key, sp::sync}, 41, 4, 5, 49, mktShared),
    mktRecord({lfo, i(1), wave}, 41, 0, 1, 45, mktShared),
    mktByte({lfo, i(1), freq}, 42, 46, mktFull),
    mktRecord({lfo, i(1), tempo, sp::sync}, 43, 7, 7, 48, mktSwitch),
    mktRecord({lfo, i(1), sp::sync, note}, 43, 0, 4, 47, mktShared),
};
constexpr ParmRecord mktPatchRows[] = {
    mktRecord({src}, 44, 0, 3, 50, optsRecord(mktSourceTexts)),
    mktByte({amt}, 45, 52, mktBipolar),
    mktRecord({dest}, 44, 4, 7, 51, mktShared),
};
constexpr ParmRecord mktSeqRows[] = {
    mktRecord({seq, on}, 52, 7, 7, 64, mktSwitch),
    mktRecord({run, mode}, 52, 6, 6, 67, mktSwitch),
    mktRecord({seq, resolution}, 52, 0, 4, 69, optsRecord(mktSeqResolutionTexts)),
    mktRecord({seq, last, step}, 53, 4, 7, 65, maxRecord(15, 1)),
    mktRecord({seq, type}, 53, 2, 3, 66, optsRecord(mktSeqTypeTexts)),
    mktRecord({seq, key, sp::sync}, 53, 0, 1, 68, mktShared),
};
// One motion track, from its own first byte and number.
constexpr ParmRecord mktTrackRows[] = {
    mktByte({knob}, 0, 0, optsRecord(mktMotionTexts)),
    mktByte({motion, type}, 1, 1, optsRecord(mktMotionTypeTexts)),
};
constexpr ParmRecord mktStepRow[] = {mktByte({}, 2, 2, mktBipolar)};
// clang-format on

static_assert(std::size(mktSynthRows) == 53, "the timbre's synthesis parameters");

Parms mktWithShared(Parms list) {
  for (auto& parm : list) {
    if (const ParmSpan* span = blockSharedSpan(parm.path)) parm.span = *span;
  }
  return list;
}

Parms mktBlock() {
  const Parms track = parmsFromRecords(mktTrackRows)
                      << Parms::prefix({step}, Repeat{.count = 16, .bx = 1, .px = 1}, parmsFromRecords(mktStepRow));
  return mktWithShared(parmsFromRecords(mktSynthRows))
         << Parms::prefix({patch}, Repeat{.count = 4, .bx = 2, .px = 3}, mktWithShared(parmsFromRecords(mktPatchRows)))
         << mktWithShared(parmsFromRecords(mktSeqRows))
         << Parms::prefix({seq}, Repeat{.count = 3, .bx = 18, .px = 18, .bo = 54, .po = 70}, track);
}

std::vector<std::string> mktTexts(std::span<const std::string_view> texts) { return {texts.begin(), texts.end()}; }

}  // namespace

const ParmSpan& channelSpan() {
  static const ParmSpan span = ParmSpan::iso(
      Miso::switcher({Miso::SwitcherCheck<std::string>::int_(-1, "Global")}, Miso::a(1) >> Miso::str("%g")), IntRange{-1, 15});
  return span;
}

const ParmSpan& prioritySpan() {
  static const ParmSpan span = ParmSpan::opts(mktTexts(mktPriorityTexts));
  return span;
}

const ParmSpan& patchSourceSpan() {
  static const ParmSpan span = ParmSpan::opts(mktTexts(mktSourceTexts));
  return span;
}

const ParmSpan* blockSharedSpan(const SynthPath& path) {
  static const std::pair<SynthPath, const ParmSpan&> spans[] = {
      {{channel}, channelSpan()},
      {{voice, priority}, prioritySpan()},
      {{voice, assign}, MktMd::voiceAssignSpan()},
      {{trigger, mode}, MktMd::triggerModeSpan()},
      {{osc, i(0), wave, mode}, MktMd::osc1WaveSpan()},
      {{osc, i(0), wave}, MktMd::dwgsWaveSpan()},
      {{lfo, i(0), wave}, MktMd::lfo1WaveSpan()},
      {{lfo, i(1), wave}, MktMd::lfo2WaveSpan()},
      {{lfo, i(0), key, sp::sync}, MktMd::keySyncSpan()},
      {{lfo, i(1), key, sp::sync}, MktMd::keySyncSpan()},
      {{seq, key, sp::sync}, MktMd::keySyncSpan()},
      {{lfo, i(0), sp::sync, note}, MktMd::lfoSyncNoteSpan()},
      {{lfo, i(1), sp::sync, note}, MktMd::lfoSyncNoteSpan()},
      {{dest}, MktMd::patchDestSpan()},
      {{src}, patchSourceSpan()},
      {{filter, mod, src}, patchSourceSpan()},
      {{delay, sp::sync, note}, MktMd::delaySyncNoteSpan()},
      {{hi, freq}, MktMd::eqHiFreqSpan()},
      {{lo, freq}, MktMd::eqLoFreqSpan()},
  };
  for (const auto& [p, span] : spans) {
    if (p == path) return &span;
  }
  return nullptr;
}

namespace Voice {

const std::vector<std::string>& motionDestinations() {
  static const std::vector<std::string> texts = mktTexts(mktMotionTexts);
  return texts;
}

const Parms& timbreParms() {
  static const Parms list = Parms::prefix({tone}, Repeat{.count = 2, .bx = 108, .px = 144, .bo = 38, .po = 64}, mktBlock());
  return list;
}

}  // namespace Voice

}  // namespace Drell::MS2K
