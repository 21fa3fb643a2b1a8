// The microDrell program's common block and what its timbres, its vocoder and the MS2000 share:
// the packings over two and four bytes and the value lists.

#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Drell/Microdrell/Microdrell.h"
#include "ZVAPI/Vocabulary/Miso.h"

namespace Drell::Microdrell::Voice {

using namespace zv;
using namespace zv::sp;

namespace {

// Makes owned strings from the constexpr views, because optsSpan takes a vector of std::string.
// The macro below calls it inside a function-local static, so a list is copied once.
std::vector<std::string> mdTexts(std::span<const std::string_view> texts) { return {texts.begin(), texts.end()}; }

// In the plain text lists a text carries no number, so its place is its value: "Mono" is 0 and
// "Unison" is 2. Inserting or reordering texts changes what stored programs show. Where the values
// have gaps, as in the voice modes, the list spells out value and text instead.
constexpr std::string_view mdVoiceAssignTexts[] = {"Mono", "Poly", "Unison"};
constexpr std::string_view mdTriggerModeTexts[] = {"Single", "Multi"};
constexpr std::string_view mdOsc1WaveTexts[] = {"Saw", "Pulse", "Tri", "Sin (Cross)", "Vox Wave", "DWGS", "Noise", "Audio In"};
// clang-format off
constexpr std::string_view mdDwgsTexts[] = {
    "SynSine1", "SynSine2", "SynSine3", "SynSine4", "SynSine5", "SynSine6", "SynSine7", "SynBass1",
    "SynBass2", "SynBass3", "SynBass4", "SynBass5", "SynBass6", "SynBass7", "SynWave1", "SynWave2",
    "SynWave3", "SynWave4", "SynWave5", "SynWave6", "SynWave7", "SynWave8", "SynWave9", "5thWave1",
    "5thWave2", "5thWave3", "Digi1", "Digi2", "Digi3", "Digi4", "Digi5", "Digi6",
    "Digi7", "Digi8", "Endless", "E.Piano1", "E.Piano2", "E.Piano3", "E.Piano4", "Organ1",
    "Organ2", "Organ3", "Organ4", "Organ5", "Organ6", "Organ7", "Clav1", "Clav2",
    "Guitar1", "Guitar2", "Guitar3", "Bass1", "Bass2", "Bass3", "Bass4", "Bass5",
    "Bell1", "Bell2", "Bell3", "Bell4", "Voice1", "Voice2", "Voice3", "Voice4",
};
// Thirty texts for the values 0-29. The steps widen on the way up: 250 as far as "6000" at value
// 20, then 1000 from there to "12k".
constexpr std::string_view mdEqHiTexts[] = {
    "1000", "1250", "1500", "1750", "2000", "2250", "2500", "2750", "3000", "3250",
    "3500", "3750", "4000", "4250", "4500", "4750", "5000", "5250", "5500", "5750",
    "6000", "7000", "8000", "9000", "10k", "11k", "12k", "14k", "16k", "18k",
};
// clang-format on
constexpr std::string_view mdLfo1WaveTexts[] = {"Saw", "Square", "Tri", "S/H"};
// Kept apart from the LFO1 list because values 1 and 2 read differently here.
constexpr std::string_view mdLfo2WaveTexts[] = {"Saw", "Square (+)", "Sine", "S/H"};
constexpr std::string_view mdKeySyncTexts[] = {"Off", "Timbre", "Voice"};
// The same fifteen notes as the delay list below, in the opposite order: value v here is the note
// at 14 - v there. "1/4" is 6 here and 8 there, so the two lists can't be swapped or merged.
constexpr std::string_view mdLfoSyncNoteTexts[] = {"1/1", "3/4", "2/3",  "1/2",  "3/8",  "1/3",  "1/4", "3/16",
                                                   "1/6", "1/8", "3/32", "1/12", "1/16", "1/24", "1/32"};
constexpr std::string_view mdDelaySyncNoteTexts[] = {"1/32", "1/24", "1/16", "1/12", "3/32", "1/8", "1/6", "3/16",
                                                     "1/4",  "1/3",  "3/8",  "1/2",  "2/3",  "3/4", "1/1"};
constexpr std::string_view mdPatchSrcTexts[] = {"Filter Env", "Amp Env", "LFO1", "LFO2", "Velocity", "Key Track", "Pitch", "Mod"};
constexpr std::string_view mdPatchDestTexts[] = {"Pitch", "Osc2 Pitch", "Osc1 Ctrl 1", "Noise Level", "Cutoff", "Amp", "Pan", "LFO2 Freq"};

// Common-block lists that nothing else uses.
constexpr OptionRecord mdVoiceModeTexts[] = {{0, "Single"}, {2, "Layer"}, {3, "Vocoder"}};
// The instrument's own text, trailing blank included.
constexpr std::string_view mdDelayTypeTexts[] = {"Stereo", "Cross ", "Left/Right"};
constexpr std::string_view mdModTypeTexts[] = {"Cho/Flg", "Ensemble", "Phaser"};
constexpr std::string_view mdArpDestTexts[] = {"Both", "Timbre 1", "Timbre 2"};
constexpr std::string_view mdArpTypeTexts[] = {"Up", "Down", "Alt1", "Alt2", "Random", "Trigger"};
constexpr std::string_view mdArpResolutionTexts[] = {"1/24", "1/16", "1/12", "1/8", "1/6", "1/4"};

// High byte first: the parameter's own byte takes value bits 8-15 and the byte after it bits 0-7.
// A tempo of 300 (0x012C) is stored as 0x01, 0x2C.
constexpr PackIso::Bytter mdWordPieces[] = {PackIso::Bytter::b(0, std::nullopt, {8, 15}), PackIso::Bytter::b(1, std::nullopt, {0, 7})};

// Turns a stored value into its frequency. The row table is constexpr and can't hold a vector, so
// it keeps this function's address and the list is built on the first call.
const Iso<float, float>& mdEqLoFreqIso() {
  static const Iso<float, float> iso = Miso::options(
      std::vector<float>{40,  50,  60,  80,  100, 120, 140, 160, 180, 200, 220, 240, 260, 280, 300,
                         320, 340, 360, 380, 400, 420, 440, 460, 480, 500, 600, 700, 800, 900, 1000},
      0);
  return iso;
}

// Forwards to wordPackIso, so the arpeggiator tempo in the table below and callers elsewhere share
// one packing object.
const PackIso& mdWordPack() { return wordPackIso(); }

constexpr SpanRecord mdSwitch = maxRecord(1);
// Stored as 52-76 and shown less 64, that is -12 to 12, with 64 as no gain.
constexpr SpanRecord mdEqGain = rngRecord(52, 76, -64);

/// Bits lo...hi of byte b (the whole byte with noValue), parameter number p.
constexpr ParmRecord mdRecord(PathRecord path, int b, int lo, int hi, int p, SpanRecord span, PackRecord pack = {}) {
  ParmRecord r;
  r.path = path;
  r.b = b;
  r.bitLo = lo;
  r.bitHi = hi;
  r.p = p;
  r.span = span;
  r.pack = pack;
  return r;
}

// For a parameter that owns its whole byte. Bytes 19, 32 and 33 are divided among several
// parameters, so their rows must give bit limits through mdRecord; a whole-byte row there would
// overwrite its neighbours.
constexpr ParmRecord mdByte(PathRecord path, int b, SpanRecord span, int p = noValue) {
  return mdRecord(path, b, noValue, noValue, p, span);
}

// Used by the arpeggiator swing, whose range of -100 to 100 needs a byte that can hold negative
// numbers.
constexpr PackRecord mdSigned() {
  PackRecord r;
  r.kind = PackRecord::Kind::signed_;
  return r;
}

// clang-format off
constexpr ParmRecord mdCommonRows[] = {
    mdRecord({voice, mode}, 16, 4, 5, noValue, optsRecord(mdVoiceModeTexts)),
    mdRecord({delay, sp::sync, note}, 19, 0, 3, noValue, optsRecord(mdDelaySyncNoteTexts)),
    mdRecord({delay, tempo, sp::sync}, 19, 7, 7, noValue, mdSwitch),
    mdByte({delay, sp::time}, 20, rngRecord(0, 127), -40),
    mdByte({delay, depth}, 21, rngRecord(0, 127), -41),
    mdByte({delay, type}, 22, optsRecord(mdDelayTypeTexts)),
    mdByte({mod, speed}, 23, rngRecord(0, 127), -38),
    mdByte({mod, depth}, 24, rngRecord(0, 127), -39),
    mdByte({mod, type}, 25, optsRecord(mdModTypeTexts)),
    mdByte({hi, freq}, 26, optsRecord(mdEqHiTexts)),
    mdByte({hi, gain}, 27, mdEqGain),
    mdByte({lo, freq}, 28, isoFRecord(&mdEqLoFreqIso, 29)),
    mdByte({lo, gain}, 29, mdEqGain),
    mdRecord({arp, tempo}, 30, noValue, noValue, noValue, rngRecord(20, 300), customPackRecord(&mdWordPack)),
    mdRecord({arp, key, sp::sync}, 32, 0, 0, noValue, mdSwitch),
    mdRecord({arp, dest}, 32, 4, 5, noValue, optsRecord(mdArpDestTexts)),
    mdRecord({arp, latch}, 32, 6, 6, 4, mdSwitch),
    mdRecord({arp, on}, 32, 7, 7, 2, mdSwitch),
    mdRecord({arp, type}, 33, 0, 3, 7, optsRecord(mdArpTypeTexts)),
    mdRecord({arp, range}, 33, 4, 7, 3, maxRecord(3, 1)),
    mdByte({arp, gate, sp::time}, 34, rngRecord(0, 100), 10),
    mdByte({arp, resolution}, 35, optsRecord(mdArpResolutionTexts)),
    mdRecord({arp, swing}, 36, noValue, noValue, noValue, rngRecord(-100, 100), mdSigned()),
    mdByte({key, octave}, 37, rngRecord(61, 67, -64)),
};
// clang-format on

static_assert(std::size(mdCommonRows) == 24, "the common parameters after the trigger pattern");

}  // namespace

// The second byte takes value bits 0-7 whatever is asked for; the argument decides only the first.
// {8, 15} gives the layout of wordPackIso, {0, 7} a copy of the low byte. The result is built anew
// on each call, so callers that need it often should keep it, as pairPackIso does.
PackIso twoBytePackIso(IntRange firstValueBits) {
  // The offsets 0 and 1 count from the parameter's own byte: for the tempo at byte 30 the same
  // split covers bytes 30 and 31, which is why the next row starts at 32.
  return PackIso::relSplit({PackIso::Bytter::b(0, std::nullopt, firstValueBits), PackIso::Bytter::b(1, std::nullopt, {0, 7})});
}

const PackIso& wordPackIso() {
  static const PackIso iso = PackIso::relSplit({std::begin(mdWordPieces), std::end(mdWordPieces)});
  return iso;
}

// Keeps two neighbouring bytes equal: both pieces take value bits 0-7, so writing 5 stores 5, 5.
// Only values that fit in one byte survive this packing.
const PackIso& pairPackIso() {
  static const PackIso iso = twoBytePackIso({0, 7});
  return iso;
}

// Writes one value into four bytes in a row but reads back just the first. If the four differ in a
// received body, the first decides what is shown, and the next write makes them equal again.
const PackIso& quadPackIso() {
  static const PackIso iso = PackIso::make(PackIso::Pack{PackIso::Pack::Rel([](Bytes& body, int v, const Parm* parm) {
                                             // Without a parameter or a byte number there is no
                                             // place to write, so the body stays as it is.
                                             if (!parm || !parm->b) return;
                                             for (int k = 0; k < 4; ++k) {
                                               const auto at = static_cast<std::size_t>(*parm->b + k);
                                               // Each of the four bytes is checked by itself, so at
                                               // the end of a short body those that fit are still
                                               // written. The sign is tested on the int because a
                                               // negative index turns into a huge one in the cast
                                               // above. The mask keeps the low eight bits: 256
                                               // would be stored as 0.
                                               if (*parm->b + k >= 0 && at < body.size()) body[at] = static_cast<std::uint8_t>(v & 0xFF);
                                             }
                                           })},
                                           PackIso::Unpack{PackIso::Unpack::Rel([](const Bytes& body, const Parm* parm) -> int {
                                             // A missing parameter, a missing byte number or a
                                             // byte outside the body reads as 0, which can't be
                                             // told from a stored 0.
                                             if (!parm || !parm->b || *parm->b < 0 || static_cast<std::size_t>(*parm->b) >= body.size())
                                               return 0;
                                             return body[static_cast<std::size_t>(*parm->b)];
                                           })},
                                           4);
  return iso;
}

ParmSpan optsSpan(const std::vector<std::string>& texts) { return ParmSpan::opts(texts); }

// Defines one accessor per list. Each expansion has its own static, so the strings are copied on
// the first call and the returned reference stays good afterwards.
#define ZV_MD_OPTS_SPAN(NAME, TEXTS)                       \
  const ParmSpan& NAME() {                                 \
    static const ParmSpan span = optsSpan(mdTexts(TEXTS)); \
    return span;                                           \
  }
// The delay note and high EQ lists also feed rows of mdCommonRows, so a change to those texts
// shows in the common block as well as through these accessors.
ZV_MD_OPTS_SPAN(voiceAssignSpan, mdVoiceAssignTexts)
ZV_MD_OPTS_SPAN(triggerModeSpan, mdTriggerModeTexts)
ZV_MD_OPTS_SPAN(osc1WaveSpan, mdOsc1WaveTexts)
ZV_MD_OPTS_SPAN(dwgsWaveSpan, mdDwgsTexts)
ZV_MD_OPTS_SPAN(lfo1WaveSpan, mdLfo1WaveTexts)
ZV_MD_OPTS_SPAN(lfo2WaveSpan, mdLfo2WaveTexts)
ZV_MD_OPTS_SPAN(keySyncSpan, mdKeySyncTexts)
ZV_MD_OPTS_SPAN(lfoSyncNoteSpan, mdLfoSyncNoteTexts)
ZV_MD_OPTS_SPAN(delaySyncNoteSpan, mdDelaySyncNoteTexts)
ZV_MD_OPTS_SPAN(eqHiFreqSpan, mdEqHiTexts)
ZV_MD_OPTS_SPAN(patchSrcSpan, mdPatchSrcTexts)
ZV_MD_OPTS_SPAN(patchDestSpan, mdPatchDestTexts)
#undef ZV_MD_OPTS_SPAN

const ParmSpan& eqLoFreqSpan() {
  // 29 is the last index of the thirty frequencies, so 0 shows 40 and 29 shows 1000. The row at
  // byte 28 repeats this limit; a longer or shorter list means changing both.
  static const ParmSpan span = ParmSpan::isoF(mdEqLoFreqIso(), 29);
  return span;
}

// Joins three parts in rising byte order: the pattern length in byte 14, eight step switches in
// byte 15, and the table from byte 16 on, 33 parameters in all (1 + 8 + 24).
const Parms& commonParms() {
  static const Parms list = [] {
    // The length sits in bits 0-2 and is shown plus one: a stored 0 is one step, a stored 7 all
    // eight. That top must agree with the repeat count below.
    Parms out{Parm::make(std::nullopt, {trigger, length}, 14, std::nullopt, IntRange{0, 2}, {}, std::nullopt, ParmSpan::max(7, 1))};
    out = std::move(out) << Parms::prefix({trigger}, Repeat{.count = 8}, [](int n) {
            // Step n is bit n of byte 15, so step 3 has the mask 0x08. The path is empty here
            // because the prefix supplies [trigger, n].
            return Parms{Parm::makeBit(std::nullopt, {}, 15, std::nullopt, n, {}, std::nullopt, ParmSpan::max(1))};
          });
    return std::move(out) << parmsFromRecords(mdCommonRows);
  }();
  return list;
}

}  // namespace Drell::Microdrell::Voice
