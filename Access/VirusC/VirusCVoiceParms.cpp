// The 195 parameters of the Virus C single, one whole byte each, in byte order.

#include <array>
#include <string>
#include <string_view>

#include "Access/VirusA/VirusA.h"
#include "Access/VirusC/VirusC.h"
#include "Access/VirusC/VirusCTexts.h"
#include "Access/VirusTI/VirusTI.h"
#include "Access/VirusTI/VirusTITexts.h"
#include "ZVAPI/Vocabulary/Miso.h"

namespace Access::VirusC {

using namespace zv;
using namespace zv::sp;

namespace {

// Builds one row of the table at compile time. The number b is the parameter's byte in the voice,
// not its place in the table. A row that passes no span keeps a default SpanRecord, as {osc, i(1),
// detune} at byte 26 does, so a value that needs an offset, a list or a text of its own must name
// one.
constexpr ParmRecord vcRow(PathRecord path, int b, SpanRecord span = {}) {
  ParmRecord r;
  r.path = path;
  r.b = b;
  r.span = span;
  return r;
}

// Takes the function itself, not the TextIso it returns. A function's address is a compile-time
// constant, so the records and rows made from it can be constexpr, while an object such as the one
// in vcArpClockIso is a static made at run time, on the first call.
constexpr SpanRecord vcShown(const TextIso& (*iso)()) { return VirusA::virusShownRecord(iso); }

// The arpeggiator's clock counts its steps from 1; 0 is no step.
const TextIso& vcArpClockIso() {
  // Built once, on the first call, so the options are fetched once and the returned reference
  // stays valid. The 1 numbers the first option: a stored 1 picks the first entry, a stored 2 the
  // second.
  static const TextIso iso = Miso::options(virusCClockOptions(), 1);
  return iso;
}

const TextIso& vcKeyTrkStartIso() {
  // Serves the {filter, keyTrk, start} row at byte 161, whose value is a key on the keyboard and
  // so reads better as a note name than as a number.
  static const TextIso iso = Miso::noteName("C-2", true);
  return iso;
}

// The third oscillator's fine tune is stored turned around: v shows -v, and 0 never "-0".
const TextIso& vcFineIso() {
  // The check for 0 has to come before the multiplication: 0 times -1 in floating point is
  // negative zero, which "%g" prints as "-0". A stored 5 becomes -5 and shows "-5"; a stored 0 is
  // caught by the check, becomes 0.0 and shows "0".
  static const TextIso iso = Miso::switcher({Miso::SwitcherCheck<float>::int_(0, 0.0f)}, Miso::m(-1)) >> Miso::str("%g");
  return iso;
}

// In this list and those below, an entry's position is the stored value, so the order is part of
// the data format: here 0 is "Square" and 1 is "Triangle". The array sizes are written out; one
// entry too many fails to compile, but one too few leaves an empty text at the end without an
// error.
constexpr std::array<std::string_view, 2> vcSubShapeTexts{"Square", "Triangle"};
// Counted from 0 at byte 49, so a stored 8 shows "Bit Reducer" and the last value is 14,
// "High+Follow".
constexpr std::array<std::string_view, 15> vcSaturationTexts{"Off",         "Light",      "Soft",       "Middle",      "Hard",
                                                             "Digital",     "Waveshaper", "Rectifier",  "Bit Reducer", "Rate Reducer",
                                                             "Rate+Follow", "Low Pass",   "Low+Follow", "High Pass",   "High+Follow"};
// For the first filter alone, at byte 51: 0 to 3 are the plain modes and 4 to 7 the analog ones.
// The second filter, at byte 52, takes its names from VirusA::Texts::filterMode, so a change here
// does not reach it.
constexpr std::array<std::string_view, 8> vcFilter1ModeTexts{"Low Pass",      "Hi Pass",       "Band Pass",     "Band Stop",
                                                             "Analog 1 Pole", "Analog 2 Pole", "Analog 3 Pole", "Analog 4 Pole"};
constexpr std::array<std::string_view, 2> vcLfoModeTexts{"Poly", "Mono"};
constexpr std::array<std::string_view, 4> vcInputModeTexts{"Off", "Dynamic", "Static", "To FX"};
constexpr std::array<std::string_view, 7> vcArpModeTexts{"Off", "Up", "Down", "Up&Down", "As Played", "Random", "Chord"};
// Destinations of the third LFO's own amount, bytes 139 and 140. The assignable destinations of
// the first two LFOs, bytes 207 and 209, use vcModDest instead, so the same number means different
// things in the two lists.
constexpr std::array<std::string_view, 7> vcLfo3DestTexts{"Osc 1 Pitch", "Osc 1+2 Pitch", "Osc 2 Pitch", "Osc 1 PW",
                                                          "Osc 1+2 PW",  "Osc 2 PW",      "Sync Phase"};
constexpr std::array<std::string_view, 2> vcBendScaleTexts{"Linear", "Expon"};
// Negative comes first, so 0 is "Negative" and 1 is "Positive" for both filters, bytes 158 and
// 159.
constexpr std::array<std::string_view, 2> vcPolarityTexts{"Negative", "Positive"};
// The nine inputs from "In L" on stand in the same order as in vcInputFollowTexts but three places
// later, since four entries precede them here and one there: "In L" is 4 here and 1 there, "Aux2
// R" is 12 here and 9 there.
constexpr std::array<std::string_view, 13> vcFmModeTexts{"Pos Tri", "Triangle", "Wave",   "Noise",  "In L",     "In L+R", "In R",
                                                         "Aux1 L",  "Aux1 L+R", "Aux1 R", "Aux2 L", "Aux2 L+R", "Aux2 R"};
constexpr std::array<std::string_view, 10> vcInputFollowTexts{"Off",      "In L",   "In L+R", "In R",     "Aux1 L",
                                                              "Aux1 L+R", "Aux1 R", "Aux2 L", "Aux2 L+R", "Aux2 R"};
// The values are choices, not a bit mask: 0 is the first filter, 1 the second and 2 both.
constexpr std::array<std::string_view, 3> vcFilterSelectTexts{"Filter 1", "Filter 2", "Filter 1+2"};

// For values centred on 64: the offset changes what is shown, not what is stored. A stored 64
// shows 0, a stored 0 shows -64 and a stored 74 shows 10. The two noValue arguments set no bounds
// of their own.
constexpr SpanRecord vcBi = rngRecord(noValue, noValue, -64);
// The bounds are stored values, before the offset: 16 to 112 shows as -48 to 48, four octaves
// either way. All three oscillators' semitone rows share it.
constexpr SpanRecord vcSemitone = rngRecord(16, 112, -64);
constexpr SpanRecord vcOff = vcShown(&virusCZeroOffIso);
constexpr SpanRecord vcShape = vcShown(&virusCOscShapeIso);
constexpr SpanRecord vcPw = vcShown(&virusCPulseWidthIso);
constexpr SpanRecord vcWave = isoSRecord(&virusCOscWaveIso, 63);
// For the key follow of the two main oscillators, bytes 21 and 31. Key tracking elsewhere is shown
// differently: the filter rows at 46 and 47 use vcBi, and the LFO rows pass no span.
constexpr SpanRecord vcKeyTrk = vcShown(&virusCKeyFollowIso);
// Shared by the three LFOs, bytes 68, 80 and 136. The chorus and delay have shapes of their own in
// vcFxLfoShape, so a value copied from one kind to the other need not keep its meaning.
constexpr SpanRecord vcLfoShape = isoSRecord(&virusCLfoShapeIso, 67);
constexpr SpanRecord vcEqGain = vcShown(&virusCEqGainIso);
constexpr SpanRecord vcLfoMode = optsRecord(vcLfoModeTexts);
constexpr SpanRecord vcPolarity = optsRecord(vcPolarityTexts);
constexpr SpanRecord vcFxLfoShape = optsRecord(VirusA::Texts::lfoShape);
// Clock values of the three LFOs, bytes 146, 147 and 149. Byte 148, in the middle of that run, is
// the delay's clock and uses VirusA::Texts::delayClock, and the arpeggiator's at 145 uses
// vcArpClockIso.
constexpr SpanRecord vcLfoClock = optsRecord(VirusTI::Texts::longClockValues);
constexpr SpanRecord vcKnobName = optsRecord(Texts::softKnobName);
// Knob destinations are a list apart from vcModDest, so a destination number cannot be carried
// over between a knob and a modulation slot.
constexpr SpanRecord vcKnobDest = optsRecord(Texts::softKnobDest);
constexpr SpanRecord vcModSrc = optsRecord(VirusA::Texts::modSource);
// Serves eleven rows: one destination in the first modulation slot, two in the second, three in
// the third, one in each of the last three, and one for each of the first two LFOs. An entry moved
// in the list changes the meaning of stored values in all of them.
constexpr SpanRecord vcModDest = optsRecord(Texts::modDest);
constexpr SpanRecord vcCategory = optsRecord(Texts::category);

// clang-format off
constexpr ParmRecord vcRows[] = {
    vcRow({porta}, 5, vcOff),
    vcRow({pan}, 10, vcBi),
    vcRow({osc, i(0), shape}, 17, vcShape),
    vcRow({osc, i(0), pw}, 18, vcPw),
    vcRow({osc, i(0), wave}, 19, vcWave),
    vcRow({osc, i(0), semitone}, 20, vcSemitone),
    vcRow({osc, i(0), keyTrk}, 21, vcKeyTrk),
    vcRow({osc, i(1), shape}, 22, vcShape),
    vcRow({osc, i(1), pw}, 23, vcPw),
    vcRow({osc, i(1), wave}, 24, vcWave),
    vcRow({osc, i(1), semitone}, 25, vcSemitone),
    vcRow({osc, i(1), detune}, 26),
    vcRow({fm, amt}, 27),
    vcRow({osc, i(0), sp::sync}, 28),
    vcRow({filter, env, pitch}, 29, vcBi),
    vcRow({filter, env, fm}, 30, vcBi),
    vcRow({osc, i(1), keyTrk}, 31, vcKeyTrk),
    vcRow({osc, balance}, 33, vcBi),
    vcRow({sub, level}, 34),
    vcRow({sub, shape}, 35, optsRecord(vcSubShapeTexts)),
    vcRow({osc, level}, 36, vcBi),
    vcRow({noise, level}, 37, vcOff),
    vcRow({noise, color}, 39, vcBi),
    vcRow({filter, i(0), cutoff}, 40),
    vcRow({filter, i(1), cutoff}, 41),
    vcRow({filter, reson}, 42),
    vcRow({filter, reson, extra}, 43),
    vcRow({filter, env, amt}, 44),
    vcRow({filter, env, extra}, 45),
    vcRow({filter, keyTrk}, 46, vcBi),
    vcRow({filter, keyTrk, extra}, 47, vcBi),
    vcRow({filter, balance}, 48, vcBi),
    vcRow({saturation, type}, 49, optsRecord(vcSaturationTexts)),
    vcRow({ringMod, level}, 50, vcOff),
    vcRow({filter, i(0), mode}, 51, optsRecord(vcFilter1ModeTexts)),
    vcRow({filter, i(1), mode}, 52, optsRecord(VirusA::Texts::filterMode)),
    vcRow({filter, routing}, 53, optsRecord(Texts::filterRouting)),
    vcRow({filter, env, attack}, 54),
    vcRow({filter, env, decay}, 55),
    vcRow({filter, env, sustain}, 56),
    vcRow({filter, env, sustain, slop}, 57, vcBi),
    vcRow({filter, env, release}, 58),
    vcRow({amp, env, attack}, 59),
    vcRow({amp, env, decay}, 60),
    vcRow({amp, env, sustain}, 61),
    vcRow({amp, env, sustain, slop}, 62, vcBi),
    vcRow({amp, env, release}, 63),
    vcRow({lfo, i(0), rate}, 67),
    vcRow({lfo, i(0), shape}, 68, vcLfoShape),
    vcRow({lfo, i(0), env, mode}, 69, maxRecord(1)),
    vcRow({lfo, i(0), mode}, 70, vcLfoMode),
    vcRow({lfo, i(0), curve}, 71, vcBi),
    vcRow({lfo, i(0), keyTrk}, 72),
    vcRow({lfo, i(0), trigger}, 73, vcOff),
    vcRow({lfo, i(0), osc}, 74, vcBi),
    vcRow({lfo, i(0), osc, i(1)}, 75, vcBi),
    vcRow({lfo, i(0), pw}, 76, vcBi),
    vcRow({lfo, i(0), filter, reson}, 77, vcBi),
    vcRow({lfo, i(0), filter, env}, 78, vcBi),
    vcRow({lfo, i(1), rate}, 79),
    vcRow({lfo, i(1), shape}, 80, vcLfoShape),
    vcRow({lfo, i(1), env, mode}, 81, maxRecord(1)),
    vcRow({lfo, i(1), mode}, 82, vcLfoMode),
    vcRow({lfo, i(1), curve}, 83, vcBi),
    vcRow({lfo, i(1), keyTrk}, 84),
    vcRow({lfo, i(1), trigger}, 85, vcOff),
    vcRow({lfo, i(1), osc, shape}, 86, vcBi),
    vcRow({lfo, i(1), fm}, 87, vcBi),
    vcRow({lfo, i(1), cutoff}, 88, vcBi),
    vcRow({lfo, i(1), cutoff, i(1)}, 89, vcBi),
    vcRow({lfo, i(1), pan}, 90, vcBi),
    vcRow({volume}, 91),
    vcRow({transpose}, 93, vcBi),
    vcRow({osc, key, mode}, 94, optsRecord(VirusA::Texts::keyMode)),
    vcRow({unison, mode}, 97, isoSRecord(&virusCUnisonIso, 15)),
    vcRow({unison, detune}, 98),
    vcRow({unison, pan}, 99),
    vcRow({unison, phase}, 100, vcBi),
    vcRow({input, mode}, 101, optsRecord(vcInputModeTexts)),
    vcRow({input, sp::select}, 102, optsRecord(VirusA::Texts::inputSelect)),
    vcRow({chorus, mix}, 105, vcOff),
    vcRow({chorus, rate}, 106),
    vcRow({chorus, depth}, 107),
    vcRow({chorus, delay}, 108),
    vcRow({chorus, feedback}, 109, vcBi),
    vcRow({chorus, shape}, 110, vcFxLfoShape),
    vcRow({delay, mode}, 112, optsRecord(Texts::delayMode)),
    vcRow({delay, sp::send}, 113),
    vcRow({delay, sp::time}, 114, vcShown(&VirusTI::msIso)),
    vcRow({delay, feedback}, 115),
    vcRow({delay, rate}, 116),
    vcRow({delay, depth}, 117),
    vcRow({delay, shape}, 118, vcFxLfoShape),
    vcRow({delay, color}, 119, vcBi),
    vcRow({arp, mode}, 129, optsRecord(vcArpModeTexts)),
    vcRow({arp, pattern}, 130, maxRecord(63, 1)),
    vcRow({arp, range}, 131, maxRecord(3, 1)),
    vcRow({arp, hold}, 132),
    vcRow({arp, note, length}, 133, vcBi),
    vcRow({arp, swing}, 134, vcShown(&VirusTI::swingIso)),
    vcRow({lfo, i(2), rate}, 135),
    vcRow({lfo, i(2), shape}, 136, vcLfoShape),
    vcRow({lfo, i(2), mode}, 137, vcLfoMode),
    vcRow({lfo, i(2), keyTrk}, 138),
    vcRow({lfo, i(2), dest}, 139, optsRecord(vcLfo3DestTexts)),
    vcRow({lfo, i(2), dest, amt}, 140),
    vcRow({lfo, i(2), fade}, 141),
    vcRow({tempo}, 144, rngRecord(noValue, noValue, 63)),
    vcRow({arp, sp::clock}, 145, vcShown(&vcArpClockIso)),
    vcRow({lfo, i(0), sp::clock}, 146, vcLfoClock),
    vcRow({lfo, i(1), sp::clock}, 147, vcLfoClock),
    vcRow({delay, sp::clock}, 148, optsRecord(VirusA::Texts::delayClock)),
    vcRow({lfo, i(2), sp::clock}, 149, vcLfoClock),
    vcRow({param, smooth}, 153, optsRecord(Texts::smoothMode)),
    vcRow({bend, up}, 154, vcBi),
    vcRow({bend, down}, 155, vcBi),
    vcRow({bend, scale}, 156, optsRecord(vcBendScaleTexts)),
    vcRow({filter, i(0), env, polarity}, 158, vcPolarity),
    vcRow({filter, i(1), env, polarity}, 159, vcPolarity),
    vcRow({filter, cutoff, sp::link}, 160),
    vcRow({filter, keyTrk, start}, 161, vcShown(&vcKeyTrkStartIso)),
    vcRow({fm, mode}, 162, optsRecord(vcFmModeTexts)),
    vcRow({osc, innit, phase}, 163, vcOff),
    vcRow({osc, pushIt}, 164),
    vcRow({input, follow}, 166, optsRecord(vcInputFollowTexts)),
    vcRow({vocoder, mode}, 167, optsRecord(Texts::vocoderMode)),
    vcRow({osc, i(2), mode}, 169, isoSRecord(&virusCOsc3ModeIso, 67)),
    vcRow({osc, i(2), level}, 170),
    vcRow({osc, i(2), semitone}, 171, vcSemitone),
    vcRow({osc, i(2), fine}, 172, vcShown(&vcFineIso)),
    vcRow({eq, lo, freq}, 173, vcShown(&virusCEqLowFreqIso)),
    vcRow({eq, hi, freq}, 174, vcShown(&virusCEqHighFreqIso)),
    vcRow({osc, i(0), shape, velo}, 175, vcBi),
    vcRow({osc, i(1), shape, velo}, 176, vcBi),
    vcRow({velo, pw}, 177, vcBi),
    vcRow({velo, fm}, 178, vcBi),
    vcRow({knob, i(0), name}, 179, vcKnobName),
    vcRow({knob, i(1), name}, 180, vcKnobName),
    vcRow({velo, filter, i(0), env}, 182, vcBi),
    vcRow({velo, filter, i(1), env}, 183, vcBi),
    vcRow({velo, filter, i(0), reson}, 184, vcBi),
    vcRow({velo, filter, i(1), reson}, 185, vcBi),
    vcRow({surround, balance}, 186),
    vcRow({velo, volume}, 188, vcBi),
    vcRow({velo, pan}, 189, vcBi),
    vcRow({knob, i(0), dest}, 190, vcKnobDest),
    vcRow({knob, i(1), dest}, 191, vcKnobDest),
    vcRow({mod, i(0), src}, 192, vcModSrc),
    vcRow({mod, i(0), dest, i(0)}, 193, vcModDest),
    vcRow({mod, i(0), amt, i(0)}, 194, vcBi),
    vcRow({mod, i(1), src}, 195, vcModSrc),
    vcRow({mod, i(1), dest, i(0)}, 196, vcModDest),
    vcRow({mod, i(1), amt, i(0)}, 197, vcBi),
    vcRow({mod, i(1), dest, i(1)}, 198, vcModDest),
    vcRow({mod, i(1), amt, i(1)}, 199, vcBi),
    vcRow({mod, i(2), src}, 200, vcModSrc),
    vcRow({mod, i(2), dest, i(0)}, 201, vcModDest),
    vcRow({mod, i(2), amt, i(0)}, 202, vcBi),
    vcRow({mod, i(2), dest, i(1)}, 203, vcModDest),
    vcRow({mod, i(2), amt, i(1)}, 204, vcBi),
    vcRow({mod, i(2), dest, i(2)}, 205, vcModDest),
    vcRow({mod, i(2), amt, i(2)}, 206, vcBi),
    vcRow({lfo, i(0), dest}, 207, vcModDest),
    vcRow({lfo, i(0), dest, amt}, 208, vcBi),
    vcRow({lfo, i(1), dest}, 209, vcModDest),
    vcRow({lfo, i(1), dest, amt}, 210, vcBi),
    vcRow({phase, mode}, 212, maxRecord(5, 1)),
    vcRow({phase, mix}, 213, vcOff),
    vcRow({phase, rate}, 214),
    vcRow({phase, depth}, 215),
    vcRow({phase, freq}, 216),
    vcRow({phase, feedback}, 217, vcBi),
    vcRow({phase, pan}, 218),
    vcRow({eq, mid, gain}, 220, vcEqGain),
    vcRow({eq, mid, freq}, 221, isoSRecord(&VirusTI::eqFreqIso, 126)),
    vcRow({eq, mid, q}, 222, vcShown(&virusCEqMidQIso)),
    vcRow({eq, lo, gain}, 223, vcEqGain),
    vcRow({eq, hi, gain}, 224, vcEqGain),
    vcRow({character, amt}, 225, vcShown(&VirusTI::offOrPercentIso)),
    vcRow({character, tune}, 226),
    vcRow({ringMod, mix}, 227),
    vcRow({dist, type}, 228, optsRecord(Texts::distortion)),
    vcRow({dist, amt}, 229),
    vcRow({mod, i(3), src}, 231, vcModSrc),
    vcRow({mod, i(3), dest, i(0)}, 232, vcModDest),
    vcRow({mod, i(3), amt, i(0)}, 233, vcBi),
    vcRow({mod, i(4), src}, 234, vcModSrc),
    vcRow({mod, i(4), dest, i(0)}, 235, vcModDest),
    vcRow({mod, i(4), amt, i(0)}, 236, vcBi),
    vcRow({mod, i(5), src}, 237, vcModSrc),
    vcRow({mod, i(5), dest, i(0)}, 238, vcModDest),
    vcRow({mod, i(5), amt, i(0)}, 239, vcBi),
    vcRow({filter, sp::select}, 250, optsRecord(vcFilterSelectTexts)),
    vcRow({category, i(0)}, 251, vcCategory),
    vcRow({category, i(1)}, 252, vcCategory),
};
// clang-format on

static_assert(std::size(vcRows) == 195);

}  // namespace

// Turns the constexpr rows into the Parms list on the first call; later calls return the same
// object. The list follows the order of vcRows, and bytes without a parameter have no row, so
// position and byte differ: the third row is byte 17. A row added or removed must also change the
// 195 in the static_assert, which checks the number of rows but not their bytes or paths.
const Parms& virusCVoiceParms() {
  static const Parms list = parmsFromRecords(vcRows);
  return list;
}

}  // namespace Access::VirusC
