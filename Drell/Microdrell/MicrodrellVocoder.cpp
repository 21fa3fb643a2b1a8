// The microDrell's vocoder: in Vocoder mode the bytes after the common block hold the carrier,
// the formant filter, eight channel levels and pans (each written twice) and sixteen hold values
// (each written four times), over the bytes of timbre 1 and the start of timbre 2.

#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Drell/Microdrell/Microdrell.h"

namespace Drell::Microdrell::Voice {

using namespace zv;
using namespace zv::sp;

namespace {

// Builds the parameter list of the vocoder block. The constant records in mdvRows describe the
// single parameters; mdvBlock converts them, gives some of them their shared value lists, then
// appends the repeated channel levels, pans and hold values. Byte numbers and paths count from the
// start of the block until vocoderParms adds this offset and the vocoder prefix, so anything that
// looks a parameter up by its bare path has to run before that step.
constexpr int mdvStart = 38;

// A record keeps only a span over these pairs, so each slot number needs an array with static
// storage, which the variable template supplies. Key 0 is the one paramMidiFn looks up to find the
// control slot.
template <int Slot>
inline constexpr std::pair<int, int> mdvSlot[] = {{0, Slot}};

// The order is the stored value, not the musical order: 3 means "-1", and mdxSlotValue sends it as
// 3 * 26 = 78.
constexpr std::string_view mdvFormantShiftTexts[] = {"0", "+1", "+2", "-1", "-2"};
// No value 0: the source list starts at the amplifier's envelope.
constexpr OptionRecord mdvModSrcTexts[] = {{1, "Amp Env"},   {2, "LFO1"},       {3, "LFO2"}, {4, "Velocity"},
                                           {5, "Key Track"}, {6, "Pitch Bend"}, {7, "Mod"}};

constexpr SpanRecord mdvFull = rngRecord(0, 127);
// Centred on 64: stored 1, 64 and 127 read as -63, 0 and +63.
constexpr SpanRecord mdvBipolar = rngRecord(1, 127, -64);
constexpr SpanRecord mdvSwitch = maxRecord(1);
// Filled in from the shared lists (or the sensitivity's texts) once the records are converted.
constexpr SpanRecord mdvLate{};
// With no slot and no parameter number, an edit falls through paramMidiFn to a dump of the whole
// program.
constexpr std::span<const std::pair<int, int>> mdvNoSlot{};

// Bit bounds are inclusive, and several records may share one byte. In byte 42 of the block, bit 7
// is the LFO's tempo sync and bits 0-4 its note, so 0x83 reads as sync on, note 3. A p of 1 or
// more takes precedence over a slot when the edit is sent.
constexpr ParmRecord mdvRecord(PathRecord path, int r, int lo, int hi, int p, std::span<const std::pair<int, int>> slot, SpanRecord span) {
  ParmRecord out;
  out.path = path;
  out.b = r;
  out.bitLo = lo;
  out.bitHi = hi;
  out.p = p;
  out.extra = slot;
  out.span = span;
  return out;
}

constexpr ParmRecord mdvByte(PathRecord path, int r, std::span<const std::pair<int, int>> slot, SpanRecord span) {
  return mdvRecord(path, r, noValue, noValue, noValue, slot, span);
}

// clang-format off
constexpr ParmRecord mdvRows[] = {
    mdvRecord({voice, assign}, 1, 6, 7, noValue, mdvNoSlot, mdvLate),
    mdvRecord({trigger, mode}, 1, 3, 3, noValue, mdvNoSlot, mdvLate),
    mdvByte({unison, tune}, 2, mdvNoSlot, rngRecord(0, 99)),
    mdvByte({tune}, 3, mdvNoSlot, rngRecord(14, 114, -64)),
    mdvByte({bend}, 4, mdvNoSlot, rngRecord(52, 76, -64)),
    mdvByte({transpose}, 5, mdvNoSlot, rngRecord(40, 88, -64)),
    mdvByte({vib, amt}, 6, mdvNoSlot, mdvBipolar),
    mdvByte({osc, i(0), wave, mode}, 7, mdvSlot<1>, mdvLate),
    mdvByte({osc, i(0), ctrl, i(0)}, 8, mdvSlot<2>, mdvFull),
    mdvByte({osc, i(0), ctrl, i(1)}, 9, mdvSlot<3>, mdvFull),
    mdvByte({osc, i(0), wave}, 10, mdvNoSlot, mdvLate),
    mdvByte({porta}, 14, mdvSlot<0>, mdvFull),
    mdvByte({osc, i(0), level}, 15, mdvSlot<8>, mdvFull),
    mdvByte({extAudio, level}, 16, mdvSlot<9>, mdvFull),
    mdvByte({noise, level}, 17, mdvSlot<10>, mdvFull),
    mdvByte({hi, pass, level}, 18, mdvSlot<6>, mdvFull),
    mdvByte({extAudio, gate, sens}, 19, mdvNoSlot, mdvFull),
    mdvByte({extAudio, threshold}, 20, mdvSlot<7>, mdvFull),
    mdvRecord({hi, pass, gate}, 12, 0, 0, noValue, mdvNoSlot, mdvSwitch),
    mdvByte({formant, shift}, 21, mdvSlot<11>, optsRecord(mdvFormantShiftTexts)),
    mdvByte({cutoff}, 22, mdvSlot<12>, mdvBipolar),
    mdvByte({reson}, 23, mdvSlot<13>, mdvFull),
    mdvRecord({filter, mod, src}, 24, noValue, noValue, 1024, mdvNoSlot, optsRecord(mdvModSrcTexts)),
    mdvByte({filter, mod, amt}, 25, mdvSlot<14>, mdvBipolar),
    mdvByte({env, follow, sens}, 26, mdvSlot<15>, mdvLate),
    mdvByte({amp, level}, 27, mdvSlot<16>, mdvFull),
    mdvByte({direct, level}, 28, mdvSlot<17>, mdvFull),
    mdvRecord({dist}, 29, 0, 0, noValue, mdvSlot<19>, mdvSwitch),
    mdvByte({amp, velo}, 30, mdvNoSlot, mdvBipolar),
    mdvByte({amp, key, trk}, 31, mdvNoSlot, mdvBipolar),
    mdvByte({env, i(1), attack}, 36, mdvSlot<24>, mdvFull),
    mdvByte({env, i(1), decay}, 37, mdvSlot<25>, mdvFull),
    mdvByte({env, i(1), sustain}, 38, mdvSlot<26>, mdvFull),
    mdvByte({env, i(1), release}, 39, mdvSlot<27>, mdvFull),
    mdvRecord({env, i(1), reset}, 1, 5, 5, noValue, mdvNoSlot, mdvSwitch),
    mdvRecord({lfo, i(0), wave}, 40, 0, 1, noValue, mdvSlot<28>, mdvLate),
    mdvByte({lfo, i(0), freq}, 41, mdvSlot<29>, mdvFull),
    mdvRecord({lfo, i(0), tempo, sp::sync}, 42, 7, 7, noValue, mdvNoSlot, mdvSwitch),
    mdvRecord({lfo, i(0), sp::sync, note}, 42, 0, 4, noValue, mdvNoSlot, mdvLate),
    mdvRecord({lfo, i(0), key, sp::sync}, 40, 4, 5, noValue, mdvNoSlot, mdvLate),
    mdvRecord({lfo, i(1), wave}, 43, 0, 1, noValue, mdvSlot<30>, mdvLate),
    mdvByte({lfo, i(1), freq}, 44, mdvSlot<31>, mdvFull),
    mdvRecord({lfo, i(1), tempo, sp::sync}, 45, 7, 7, noValue, mdvNoSlot, mdvSwitch),
    mdvRecord({lfo, i(1), sp::sync, note}, 45, 0, 4, noValue, mdvNoSlot, mdvLate),
    mdvRecord({lfo, i(1), key, sp::sync}, 43, 4, 5, noValue, mdvNoSlot, mdvLate),
};
// clang-format on

static_assert(std::size(mdvRows) == 45, "the vocoder's main parameters");

/// 0-126 as numbers, 127 "Hold".
const ParmSpan& mdvFollowSensSpan() {
  // The position in the list is the stored value, so exactly 127 numbers must come before "Hold"
  // to put it at 127, the value mdvpFollowHold tests for on the page.
  static const ParmSpan span = [] {
    std::vector<std::string> texts;
    for (int k = 0; k <= 126; ++k) texts.push_back(std::to_string(k));
    texts.push_back("Hold");
    return ParmSpan::options(ParmSpan::makeOptions(texts));
  }();
  return span;
}

// Matches the whole path, so {osc, i(0), wave} does not catch {osc, i(0), wave, mode}. Null means
// the record's own span stands; a new mdvLate row therefore needs an entry here too, or it keeps
// the empty span.
const ParmSpan* mdvLateSpan(const SynthPath& path) {
  static const std::pair<SynthPath, const ParmSpan&> spans[] = {
      {{voice, assign}, voiceAssignSpan()},
      {{trigger, mode}, triggerModeSpan()},
      {{osc, i(0), wave, mode}, osc1WaveSpan()},
      {{osc, i(0), wave}, dwgsWaveSpan()},
      {{env, follow, sens}, mdvFollowSensSpan()},
      {{lfo, i(0), wave}, lfo1WaveSpan()},
      {{lfo, i(0), sp::sync, note}, lfoSyncNoteSpan()},
      {{lfo, i(0), key, sp::sync}, keySyncSpan()},
      {{lfo, i(1), wave}, lfo2WaveSpan()},
      {{lfo, i(1), sp::sync, note}, lfoSyncNoteSpan()},
      {{lfo, i(1), key, sp::sync}, keySyncSpan()},
  };
  for (const auto& [p, span] : spans) {
    if (p == path) return &span;
  }
  return nullptr;
}

Parm mdvPacked(SynthPath path, int r, std::optional<int> p, ParmSpan span, const PackIso& pack) {
  return Parm::make(std::nullopt, std::move(path), r, p, std::nullopt, {}, pack, std::move(span));
}

Parms mdvBlock() {
  Parms main = parmsFromRecords(mdvRows);
  for (auto& parm : main) {
    if (const ParmSpan* span = mdvLateSpan(parm.path)) parm.span = *span;
  }
  // Steps of 2 leave room for both copies of each value. Channel k has its level at 46 + 2k and
  // its pan at 62 + 2k, so the last level fills bytes 60-61, right before the first pan. The
  // parameter numbers step by 2 as well: 1040 to 1054, then 1056 to 1070.
  const Parms channel{
      mdvPacked({level}, 46, 1040, ParmSpan::rng(IntRange{0, 127}), pairPackIso()),
      mdvPacked({pan}, 62, 1056, ParmSpan::rng(IntRange{1, 127}, -64), pairPackIso()),
  };
  // Four copies each: hold k starts at 78 + 4k, and the last one fills bytes 138-141. Having
  // neither number nor slot, a hold edit sends the whole program.
  const Parms holds{mdvPacked({env, follow, sp::hold}, 78, std::nullopt, ParmSpan::rng(IntRange{0, 127}), quadPackIso())};
  return std::move(main) << Parms::prefix({}, Repeat{.count = 8, .bx = 2, .px = 2}, channel)
                         << Parms::prefix({}, Repeat{.count = 16, .bx = 4}, holds);
}

}  // namespace

const Parms& vocoderParms() {
  static const Parms list = Parms::prefix({vocoder}, mdvStart, std::nullopt, mdvBlock());
  return list;
}

}  // namespace Drell::Microdrell::Voice
