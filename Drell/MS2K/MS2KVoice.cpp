// The MS2000 program: its common block, the whole list, the program and bank in the microDrell's
// messages, and the randomizer.

#include <iterator>
#include <memory>
#include <string_view>

#include "Drell/MS2K/MS2K.h"
#include "Drell/Microdrell/Microdrell.h"
#include "Drell/Rsrc.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/Random.h"

namespace Drell::MS2K::Voice {

using namespace zv;
using namespace zv::sp;
namespace MkcMd = Drell::Microdrell::Voice;

namespace {

// Defines the MS2000 program as the editor sees it: the common parameters, the full parameter
// list, the randomizer, and the trusses for one program and for a bank. The constexpr table
// becomes commonParms(), which parms() joins with the timbre and vocoder lists; patchTruss() wraps
// that list with the microDrell's dump functions, and bankTruss() wraps patchTruss(). All but the
// randomizer's values are built once, each on first use, pulling in what they depend on.
constexpr std::string_view mkcVoiceModeTexts[] = {"Single", "Split", "Dual", "Vocoder"};
constexpr std::string_view mkcTimbreVoiceTexts[] = {"1+3", "2+2", "3+1"};
// The position in the list is the stored value, held in bits 0-3 of byte 17 below the scale key in
// bits 4-7. "Pythagorea" (4) with key 2 makes the byte 0x24.
constexpr std::string_view mkcScaleTypeTexts[] = {"Equal Temp", "Pure Major", "Pure Minor", "Arabic", "Pythagorea",
                                                  "Werckmeist", "Kirnberger", "Slendoro",   "Pelog",  "User Scale"};
// The instrument's own text, trailing blank included.
constexpr std::string_view mkcDelayTypeTexts[] = {"Stereo", "Cross ", "Left/Right"};
constexpr std::string_view mkcModTypeTexts[] = {"Cho/Flg", "Ensemble", "Phaser"};
constexpr std::string_view mkcArpTypeTexts[] = {"Up", "Down", "Alt1", "Alt2", "Random", "Trigger"};
constexpr std::string_view mkcArpDestTexts[] = {"Both", "Timbre 1", "Timbre 2"};
constexpr std::string_view mkcArpResolutionTexts[] = {"1/24", "1/16", "1/12", "1/8", "1/6", "1/4"};

constexpr SpanRecord mkcFull = rngRecord(0, 127);
constexpr SpanRecord mkcSwitch = maxRecord(1);
// Stored 52 to 76 is shown as -12 to +12, with 64 as zero. The -64 offset also matters when
// sending: paramChange() tests for it and sends the signed value, so a stored 52 goes out as -12,
// in the bytes 0x74 and 0x7F.
constexpr SpanRecord mkcEqGain = rngRecord(52, 76, -64);
// Set from `blockSharedSpan` once the records are turned into parameters.
constexpr SpanRecord mkcShared{};

/// Bits lo...hi of byte b (noValue: the whole byte), number p.
constexpr ParmRecord mkcRecord(PathRecord path, int b, int lo, int hi, int p, SpanRecord span, PackRecord pack = {}) {
  ParmRecord out;
  out.path = path;
  out.b = b;
  out.bitLo = lo;
  out.bitHi = hi;
  out.p = p;
  out.span = span;
  out.pack = pack;
  return out;
}

constexpr ParmRecord mkcByte(PathRecord path, int b, int p, SpanRecord span) { return mkcRecord(path, b, noValue, noValue, p, span); }

// The custom packing is passed as a function, not as a PackIso, so the table can stay constexpr
// while the packing is built on first use. The tempo needs one because 300 doesn't fit in a byte:
// it is stored as 0x01 in byte 30 and 0x2C in byte 31.
constexpr PackRecord mkcPack(PackRecord::Kind kind, const PackIso& (*custom)() = nullptr) {
  PackRecord r;
  r.kind = kind;
  r.custom = custom;
  return r;
}

// clang-format off
constexpr ParmRecord mkcRows[] = {
    mkcRecord({voice, mode}, 16, 4, 5, 16, optsRecord(mkcVoiceModeTexts)),
    mkcByte({split, pt}, 18, 17, mkcFull),
    mkcRecord({timbre, voice}, 16, 6, 7, 18, optsRecord(mkcTimbreVoiceTexts)),
    mkcRecord({scale, type}, 17, 0, 3, 19, optsRecord(mkcScaleTypeTexts)),
    mkcRecord({scale, key}, 17, 4, 7, 20, maxRecord(11)),
    mkcByte({delay, type}, 22, 21, optsRecord(mkcDelayTypeTexts)),
    mkcByte({delay, sp::time}, 20, 22, mkcFull),
    mkcByte({delay, depth}, 21, 23, mkcFull),
    mkcByte({mod, type}, 25, 24, optsRecord(mkcModTypeTexts)),
    mkcByte({mod, speed}, 23, 25, mkcFull),
    mkcByte({mod, depth}, 24, 26, mkcFull),
    mkcRecord({arp, on}, 32, 7, 7, 27, mkcSwitch),
    mkcRecord({arp, type}, 33, 0, 3, 28, optsRecord(mkcArpTypeTexts)),
    mkcRecord({arp, range}, 33, 4, 7, 29, maxRecord(3, 1)),
    mkcRecord({arp, latch}, 32, 6, 6, 30, mkcSwitch),
    mkcRecord({arp, tempo}, 30, noValue, noValue, 31, rngRecord(20, 300), mkcPack(PackRecord::Kind::custom, &MkcMd::wordPackIso)),
    mkcByte({arp, gate, sp::time}, 34, 32, rngRecord(0, 100)),
    mkcRecord({arp, dest}, 32, 4, 5, 33, optsRecord(mkcArpDestTexts)),
    mkcRecord({arp, key, sp::sync}, 32, 0, 0, 34, mkcSwitch),
    mkcByte({arp, resolution}, 35, 35, optsRecord(mkcArpResolutionTexts)),
    mkcRecord({arp, swing}, 36, noValue, noValue, 36, rngRecord(-100, 100), mkcPack(PackRecord::Kind::signed_)),
    mkcByte({hi, freq}, 26, 37, mkcShared),
    mkcByte({hi, gain}, 27, 38, mkcEqGain),
    mkcByte({lo, freq}, 28, 39, mkcShared),
    mkcByte({lo, gain}, 29, 40, mkcEqGain),
    mkcRecord({delay, tempo, sp::sync}, 19, 7, 7, 41, mkcSwitch),
    mkcRecord({delay, sp::sync, note}, 19, 0, 3, 42, mkcShared),
};
// clang-format on

static_assert(std::size(mkcRows) == 27, "the common parameters");

}  // namespace

const Parms& commonParms() {
  static const Parms list = [] {
    Parms out = parmsFromRecords(mkcRows);
    for (auto& parm : out) {
      // A null result keeps the span from the table; a hit replaces it. The rows marked mkcShared,
      // two EQ frequencies and the delay sync note, rely on a hit for their value lists.
      if (const ParmSpan* span = blockSharedSpan(parm.path)) parm.span = *span;
    }
    return out;
  }();
  return list;
}

const Parms& parms() {
  // Timbre 1 and the vocoder describe the same bytes from 38 on, so writing a parameter of one
  // changes what the other reads there. The voice mode decides which reading counts.
  static const Parms list = commonParms() << timbreParms() << vocoderParms();
  return list;
}

SynthPathInts randomizer() {
  SynthPathInts values;
  // Only Single (0) and Dual (2) are drawn. The vocoder's parameters are never set here, so a mode
  // of 3 would have no random values of its own.
  values.set({voice, mode}, randomUniform(2) == 0 ? 0 : 2);
  for (const auto& p : timbreParms()) values.set(p.path, p.span.randomize());
  // This has to follow the loop, which has just given every timbre parameter a random value: it
  // puts level, pan and channel back to fixed settings so that both timbres can be heard.
  MkcMd::randomizeTimbres(values);
  return values;
}

const std::shared_ptr<const SinglePatchTruss>& patchTruss() {
  // The microDrell's own parse and build functions: the two instruments exchange the same dump.
  static const auto truss = std::make_shared<const SinglePatchTruss>(
      "Voice", parms(),
      SinglePatchTrussOptions{
          .fromMidi = MkcMd::dumpParse(),
          .toMidi = MkcMd::dump(),
          .name = NamePackIso::basic({0, 12}),
          .initURL = Rsrc::syx("ms2k-voice"),
          .valid = MkcMd::programValidity(),
          .randomize = Randomizer::custom(&randomizer),
          .parmInUse =
              [](const Bytes& body, const SynthPath& path) {
                // The lambda calls patchTruss() again, so it may run only once the static above is
                // complete; entering its initialization a second time is undefined behaviour.
                const auto voiceMode = patchTruss()->getValue(body, {voice, mode});
                // A mode that can't be read counts as Single. With byte 16 at 0x30 the mode is 3,
                // and the vocoder's paths are in use instead of timbre 1's.
                return MkcMd::parmReadInMode(voiceMode.value_or(0), path);
              },
      });
  return truss;
}

const std::shared_ptr<const SingleBankTruss>& bankTruss() {
  // The bank joins 128 bodies of 254 bytes before packing, so it isn't a series of program dumps:
  // 32512 bytes plus one for each group of up to seven make 37157, and six framing bytes bring the
  // message to 37163.
  static const auto truss = Drell::Microdrell::microdrellVoiceBankTruss(patchTruss());
  return truss;
}

}  // namespace Drell::MS2K::Voice
