// The MS2000's two timbres: the microDrell timbre's bytes with a MIDI channel and a voice priority
// added, every entry numbered, and a step sequencer with three motion tracks of 16 steps in the
// bytes the microDrell leaves unused. Also the spans the timbre and vocoder tables share.

#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Drell/MS2K/MS2K.h"
#include "Drell/MS2K/MS2KRecords.h"
#include "Drell/Microdrell/Microdrell.h"
#include "ZVAPI/Vocabulary/Miso.h"

namespace Drell::MS2K {

using namespace zv;
using namespace zv::sp;
namespace MktMd = Drell::Microdrell::Voice;

namespace {

// Describes one timbre as constant tables of byte, bit range and parameter number, all relative to
// the timbre's start, and expands them into the full parameter list. mktBlock converts the tables,
// has mktWithShared fill in the spans that come from blockSharedSpan, and repeats the cord and
// track rows; timbreParms then places the block twice. Shared spans are matched by path before a
// prefix is added, so that order has to be kept. In the text lists, a text's position is the
// stored value, so entries must not be reordered.
constexpr std::string_view mktModSelectTexts[] = {"Off", "Ring", "Sync", "Ring/Sync"};
// The wave takes bits 0-1 of byte 12 and the ring/sync choice bits 4-5, so a change to either has
// to leave the other's bits alone.
constexpr std::string_view mktOsc2WaveTexts[] = {"Saw", "Square", "Tri"};
constexpr std::string_view mktFilterTypeTexts[] = {"24LPF", "12LPF", "12BPF", "12HPF"};
// Bit 6 of byte 27, which also holds the distortion switch in bit 0.
constexpr std::string_view mktAmpModeTexts[] = {"EG2", "Gate"};
constexpr std::string_view mktSeqResolutionTexts[] = {"1/48", "1/32", "1/24", "1/16", "1/12", "3/32", "1/8", "1/6",
                                                      "3/16", "1/4",  "1/3",  "3/8",  "1/2",  "2/3",  "3/4", "1/1"};
constexpr std::string_view mktSeqTypeTexts[] = {"Forward", "Reverse", "Alt1", "Alt2"};
constexpr std::string_view mktMotionTypeTexts[] = {"Smooth", "Step"};
// Used twice: by the cord rows and by patchSourceSpan(), which the vocoder filter's modulation
// source shares.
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

// clang-format off
constexpr ParmRecord mktSynthRows[] = {
    ms2kRecord({channel}, 0, noValue, noValue, 3, ms2kShared, PackRecord::Kind::signed_),
    ms2kRecord({voice, assign}, 1, 6, 7, 0, ms2kShared),
    ms2kRecord({trigger, mode}, 1, 3, 3, 1, ms2kShared),
    ms2kRecord({voice, priority}, 1, 0, 1, 62, ms2kShared),
    ms2kByte({unison, tune}, 2, 2, rngRecord(0, 99)),
    ms2kByte({tune}, 3, 5, rngRecord(14, 114, -64)),
    ms2kByte({porta}, 15, 7, ms2kFull),
    ms2kByte({bend}, 4, 8, rngRecord(52, 76, -64)),
    ms2kByte({transpose}, 5, 4, rngRecord(40, 88, -64)),
    ms2kByte({vib, amt}, 6, 6, ms2kBipolar),
    ms2kByte({osc, i(0), wave, mode}, 7, 9, ms2kShared),
    ms2kByte({osc, i(0), ctrl, i(0)}, 8, 10, ms2kFull),
    ms2kByte({osc, i(0), ctrl, i(1)}, 9, 11, ms2kFull),
    ms2kByte({osc, i(0), wave}, 10, 12, ms2kShared),
    ms2kRecord({mod, sp::select}, 12, 4, 5, 14, optsRecord(mktModSelectTexts)),
    ms2kRecord({osc, i(1), wave}, 12, 0, 1, 13, optsRecord(mktOsc2WaveTexts)),
    ms2kByte({osc, i(1), semitone}, 13, 15, rngRecord(40, 88, -64)),
    ms2kByte({osc, i(1), tune}, 14, 16, ms2kBipolar),
    ms2kByte({osc, i(0), level}, 16, 17, ms2kFull),
    ms2kByte({osc, i(1), level}, 17, 18, ms2kFull),
    ms2kByte({noise, level}, 18, 19, ms2kFull),
    ms2kByte({filter, type}, 19, 20, optsRecord(mktFilterTypeTexts)),
    ms2kByte({cutoff}, 20, 21, ms2kFull),
    ms2kByte({reson}, 21, 22, ms2kFull),
    ms2kByte({filter, env, amt}, 22, 23, ms2kBipolar),
    ms2kByte({filter, velo}, 23, 34, ms2kBipolar),
    ms2kByte({filter, key, trk}, 24, 24, ms2kBipolar),
    ms2kByte({amp, level}, 25, 25, ms2kFull),
    ms2kByte({pan}, 26, 26, ms2kBipolar),
    ms2kRecord({amp, mode}, 27, 6, 6, 27, optsRecord(mktAmpModeTexts)),
    ms2kRecord({dist}, 27, 0, 0, 28, ms2kSwitch),
    ms2kByte({amp, velo}, 28, 39, ms2kBipolar),
    ms2kByte({amp, key, trk}, 29, 29, ms2kBipolar),
    ms2kByte({env, i(0), attack}, 30, 30, ms2kFull),
    ms2kByte({env, i(0), decay}, 31, 31, ms2kFull),
    ms2kByte({env, i(0), sustain}, 32, 32, ms2kFull),
    ms2kByte({env, i(0), release}, 33, 33, ms2kFull),
    ms2kRecord({env, i(0), reset}, 1, 4, 4, 124, ms2kSwitch),
    ms2kByte({env, i(1), attack}, 34, 35, ms2kFull),
    ms2kByte({env, i(1), decay}, 35, 36, ms2kFull),
    ms2kByte({env, i(1), sustain}, 36, 37, ms2kFull),
    ms2kByte({env, i(1), release}, 37, 38, ms2kFull),
    ms2kRecord({env, i(1), reset}, 1, 5, 5, 125, ms2kSwitch),
    ms2kRecord({lfo, i(0), key, sp::sync}, 38, 4, 5, 44, ms2kShared),
    ms2kRecord({lfo, i(0), wave}, 38, 0, 1, 40, ms2kShared),
    ms2kByte({lfo, i(0), freq}, 39, 41, ms2kFull),
    ms2kRecord({lfo, i(0), tempo, sp::sync}, 40, 7, 7, 43, ms2kSwitch),
    ms2kRecord({lfo, i(0), sp::sync, note}, 40, 0, 4, 42, ms2kShared),
    ms2kRecord({lfo, i(1), key, sp::sync}, 41, 4, 5, 49, ms2kShared),
    ms2kRecord({lfo, i(1), wave}, 41, 0, 1, 45, ms2kShared),
    ms2kByte({lfo, i(1), freq}, 42, 46, ms2kFull),
    ms2kRecord({lfo, i(1), tempo, sp::sync}, 43, 7, 7, 48, ms2kSwitch),
    ms2kRecord({lfo, i(1), sp::sync, note}, 43, 0, 4, 47, ms2kShared),
};
// The rows describe cord 0; mktBlock adds 2 bytes and 3 numbers per cord. Cord 3 thus has bytes
// 50-51 and numbers 59-61, ending just before the sequencer at byte 52. Source and destination
// share a byte, source in the low four bits and destination in the high four.
constexpr ParmRecord mktPatchRows[] = {
    ms2kRecord({src}, 44, 0, 3, 50, optsRecord(mktSourceTexts)),
    ms2kByte({amt}, 45, 52, ms2kBipolar),
    ms2kRecord({dest}, 44, 4, 7, 51, ms2kShared),
};
// Two packed bytes, 52 and 53, with numbers 64-69; the tracks continue at byte 54 and number 70.
// The last step is stored as 0-15 and shown one higher, so a stored 7 means 8 steps.
constexpr ParmRecord mktSeqRows[] = {
    ms2kRecord({seq, on}, 52, 7, 7, 64, ms2kSwitch),
    ms2kRecord({run, mode}, 52, 6, 6, 67, ms2kSwitch),
    ms2kRecord({seq, resolution}, 52, 0, 4, 69, optsRecord(mktSeqResolutionTexts)),
    ms2kRecord({seq, last, step}, 53, 4, 7, 65, maxRecord(15, 1)),
    ms2kRecord({seq, type}, 53, 2, 3, 66, optsRecord(mktSeqTypeTexts)),
    ms2kRecord({seq, key, sp::sync}, 53, 0, 1, 68, ms2kShared),
};
// One motion track, from its own first byte and number.
constexpr ParmRecord mktTrackRows[] = {
    ms2kByte({knob}, 0, 0, optsRecord(mktMotionTexts)),
    ms2kByte({motion, type}, 1, 1, optsRecord(mktMotionTypeTexts)),
};
// The path is empty because the repeat in mktBlock supplies step/<n>. Byte and number 2 skip the
// track's knob and motion type.
constexpr ParmRecord mktStepRow[] = {ms2kByte({}, 2, 2, ms2kBipolar)};
// clang-format on

static_assert(std::size(mktSynthRows) == 53, "the timbre's synthesis parameters");

// The lookup compares whole paths, so this has to run before Parms::prefix: dest matches,
// patch/0/dest would not and would keep the empty placeholder span. Parameters with no shared span
// keep the one from their record.
Parms mktWithShared(Parms list) {
  for (auto& parm : list) {
    if (const ParmSpan* span = blockSharedSpan(parm.path)) parm.span = *span;
  }
  return list;
}

// The total is 53 + 4 × 3 + 6 + 3 × (2 + 16) = 125 parameters. Tracks lie 18 bytes and 18 numbers
// apart: the third starts at byte 90 and number 106 and ends at byte 107 and number 123, just
// before the envelope resets at 124 and 125. A longer track would run into those numbers and past
// the 108-byte block.
Parms mktBlock() {
  const Parms track = parmsFromRecords(mktTrackRows)
                      << Parms::prefix({step}, Repeat{.count = 16, .bx = 1, .px = 1}, parmsFromRecords(mktStepRow));
  return mktWithShared(parmsFromRecords(mktSynthRows))
         << Parms::prefix({patch}, Repeat{.count = 4, .bx = 2, .px = 3}, mktWithShared(parmsFromRecords(mktPatchRows)))
         << mktWithShared(parmsFromRecords(mktSeqRows))
         << Parms::prefix({seq}, Repeat{.count = 3, .bx = 18, .px = 18, .bo = 54, .po = 70}, track);
}

// Copies the views into owned strings, the form in which ParmSpan::opts is given its texts here.
std::vector<std::string> mktTexts(std::span<const std::string_view> texts) { return {texts.begin(), texts.end()}; }

}  // namespace

// The value -1 is caught first and shown as "Global"; the rest have 1 added, so 0 reads "1" and 15
// reads "16". The channel record is packed as signed so that its byte can give -1.
const ParmSpan& channelSpan() {
  static const ParmSpan span = ParmSpan::iso(
      Miso::switcher({Miso::SwitcherCheck<std::string>::int_(-1, "Global")}, Miso::a(1) >> Miso::str("%g")), IntRange{-1, 15});
  return span;
}

// The table's record holds just the shared placeholder, so this span is where the priority texts
// reach the parameter.
const ParmSpan& prioritySpan() {
  static const ParmSpan span = ParmSpan::opts(mktTexts(mktPriorityTexts));
  return span;
}

const ParmSpan& patchSourceSpan() {
  static const ParmSpan span = ParmSpan::opts(mktTexts(mktSourceTexts));
  return span;
}

// The pointer refers to a span that lives as long as the program, so callers may keep it, but they
// have to test for null. Paths that no timbre row uses, such as hi/freq or filter/mod/src, serve
// the vocoder's table.
const ParmSpan* blockSharedSpan(const SynthPath& path) {
  // The pairs hold references, so the addresses handed out are those of the shared spans
  // themselves, not of copies in this array.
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
  // Whole paths are compared, so osc/0/wave and osc/0/wave/mode do not clash, and with no path
  // listed twice the order of entries does not matter.
  for (const auto& [p, span] : spans) {
    if (p == path) return &span;
  }
  return nullptr;
}

namespace Voice {

// The two copies lie 108 bytes and 144 numbers apart. Cutoff, at relative byte 20 and number 21,
// becomes byte 58 and number 85 in tone/0, and byte 166 and number 229 in tone/1. The block uses
// numbers 0-125, so the wider step leaves a gap between the timbres' numbers, though their bytes
// adjoin.
const Parms& timbreParms() {
  static const Parms list = Parms::prefix({tone}, Repeat{.count = 2, .bx = 108, .px = 144, .bo = 38, .po = 64}, mktBlock());
  return list;
}

}  // namespace Voice

}  // namespace Drell::MS2K
