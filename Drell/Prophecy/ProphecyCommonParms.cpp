// The first piece of the Prophecy voice's parameters: the program category and the voice-wide
// play settings, the four envelopes, the four LFOs, the oscillator set, the pitch envelope,
// pitch bend, aftertouch pitch and portamento (body bytes 16-157; 21 and 145 hold nothing).

#include <string>
#include <string_view>
#include <vector>

#include "Drell/Prophecy/Prophecy.h"
#include "Drell/Prophecy/ProphecyRecords.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Vocabulary/Miso.h"

namespace Drell::Prophecy::Voice {

using namespace zv;
using namespace zv::sp;

namespace {

// In this and the following text tables the position is the stored value, so entries can't be
// reordered or dropped from the middle. These sixteen fill bits 0-3 of byte 16 exactly: 0 is
// "HardLead" and 15 is "UserGrp2".
constexpr std::string_view prophecyCategoryTexts[] = {"HardLead", "SoftLead", "SynthBass", "RealBass", "GtrPluck", "Brass",
                                                      "Reed",     "Wind",     "Bell",      "Keyboard", "Perc",     "Motion",
                                                      "SFX/etc",  "Arpeggio", "UserGrp1",  "UserGrp2"};
// Three names in a two-bit field (byte 17, bits 4-5), so the value 3 has no name. The trigger
// texts are in the same position in bits 6-7.
constexpr std::string_view prophecyPriorityTexts[] = {"Last", "High", "Low"};
constexpr std::string_view prophecyTriggerTexts[] = {"Multi", "Single", "Velo"};
// A single bit, the top one of byte 18. The retrigger threshold shares that byte and takes the
// lower seven bits, which its maximum of 127 fills.
constexpr std::string_view prophecyDirectionTexts[] = {"Above", "Below"};
// Eleven names, values 0-10, in the upper four bits of byte 19; the scale key takes the lower
// four.
constexpr std::string_view prophecyScaleTexts[] = {"Equal Temperament", "Pure Major", "Pure Minor", "Arabic", "Pythagorean",
                                                   "Werckmeister",      "Kirnberger", "Slendro",    "Pelog",  "User Scale 1",
                                                   "User Scale 2"};
// Thirty names, values 0-29, in a five-bit field that could hold up to 31. Byte 94 also carries
// the mode in bits 5-6 and key sync in bit 7, so a longer list than 32 would run into the mode.
constexpr std::string_view prophecyLfoWaveTexts[] = {
    "Sin '0",    "Sin '180",    "Cos '0",      "Cos '180",      "Tri '0",  "Tri '90",        "Tri '180", "Tri '270",
    "Saw Up '0", "Saw Up '180", "Saw Down '0", "Saw Down '180", "Sqr '0",  "Sqr '180",       "Random 1", "Random 2",
    "Random 3",  "Random 4",    "Random 5",    "Random 6",      "Growl",   "Guitar Vibrato", "Step Tri", "Step Saw",
    "Step Tri4", "Step Saw6",   "Exp Saw Up",  "Exp Saw Down",  "Exp Tri", "String Vibrato"};
constexpr std::string_view prophecyLfoModeTexts[] = {"On", "Off", "Both"};
constexpr std::string_view prophecyOscSelectTexts[] = {"Std/Std",  "Std/Comb", "Std/VPM", "Std/Mod", "Comb/Comb", "Comb/VPM",
                                                       "Comb/Mod", "VPM/VPM",  "VPM/Mod", "Brass",   "Reed",      "Pluck"};
// One bit, the top one of byte 156. The portamento time has the seven bits below it, enough for
// its maximum of 99.
constexpr std::string_view prophecyPortaModeTexts[] = {"Normal", "Fingered"};

constexpr SpanRecord prophecy99 = maxRecord(99);
// Used for bend up and bend down alike, so either direction of the bender can be set to raise or
// lower the pitch.
constexpr SpanRecord prophecyBendRange = rngRecord(-60, 12);
// Bend step up and down share byte 154, four bits each, so 15 is the highest value that fits; 0
// lies outside the range.
constexpr SpanRecord prophecyBendStep = rngRecord(1, 15);

// The rows below are constexpr, so they hold the address of this function rather than the iso
// itself, which is only built at the first call. Its row limits the value to 11, one for each key
// of the octave.
const Iso<float, std::string>& prophecyScaleKeyIso() {
  static const Iso<float, std::string> iso = Miso::noteName("C", false);
  return iso;
}

// clang-format off
constexpr ParmRecord prophecyCommonRows[] = {
    prophecyParm({pgm, category}, 16, 17, optsRecord(prophecyCategoryTexts), 0, 3),
    prophecyParm({hold}, 17, 21, maxRecord(1), 3, 3),
    prophecyParm({key, priority}, 17, 22, optsRecord(prophecyPriorityTexts), 4, 5),
    prophecyParm({trigger, mode}, 17, 23, optsRecord(prophecyTriggerTexts), 6, 7),
    prophecyParm({retrigger, threshold, velo}, 18, 24, rngRecord(1, 127), 0, 6),
    prophecyParm({retrigger, direction}, 18, 25, optsRecord(prophecyDirectionTexts), 7, 7),
    prophecyParm({scale, key}, 19, 26, isoSRecord(&prophecyScaleKeyIso, 11), 0, 3),
    prophecyParm({scale, type}, 19, 27, optsRecord(prophecyScaleTexts), 4, 7),
    prophecyParm({sp::random, pitch}, 20, 28, prophecy99),
};

// EG1; EG2-EG4 follow 18 bytes and 18 numbers apart.
constexpr ParmRecord prophecyEnvRows[] = {
    prophecyParm({start, level}, 22, 30, intensitySpan),
    prophecyParm({attack, sp::time}, 23, 31, prophecy99),
    prophecyParm({attack, level}, 24, 32, intensitySpan),
    prophecyParm({decay, sp::time}, 25, 33, prophecy99),
    prophecyParm({decay, level}, 26, 34, intensitySpan),
    prophecyParm({sustain, sp::time}, 27, 35, prophecy99),
    prophecyParm({sustain, level}, 28, 36, intensitySpan),
    prophecyParm({release, sp::time}, 29, 37, prophecy99),
    prophecyParm({release, level}, 30, 38, intensitySpan),
    prophecyParm({key, attack}, 31, 39, intensitySpan),
    prophecyParm({key, decay}, 32, 40, intensitySpan),
    prophecyParm({key, slop}, 33, 41, intensitySpan),
    prophecyParm({key, release}, 34, 42, intensitySpan),
    prophecyParm({velo, level}, 35, 43, intensitySpan),
    prophecyParm({velo, attack}, 36, 44, intensitySpan),
    prophecyParm({velo, decay}, 37, 45, intensitySpan),
    prophecyParm({velo, slop}, 38, 46, intensitySpan),
    prophecyParm({velo, release}, 39, 47, intensitySpan),
};

// LFO1; LFO2-LFO4 follow 11 bytes and 13 numbers apart. The two sources take the modulation
// source list (`withModSources`).
constexpr ParmRecord prophecyLfoRows[] = {
    prophecyParm({wave}, 94, 102, optsRecord(prophecyLfoWaveTexts), 0, 4),
    prophecyParm({key, sp::sync}, 94, 103, maxRecord(1), 7, 7),
    prophecyParm({mode}, 94, 104, optsRecord(prophecyLfoModeTexts), 5, 6),
    prophecyParm({freq}, 95, 105, maxRecord(199)),
    prophecyParm({freq, key, trk}, 96, 106, intensitySpan),
    prophecyParm({freq, ctrl}, 97, 107, intensitySpan),
    prophecyParm({freq, mod, src}, 98, 108, modSourceSpan),
    prophecyParm({freq, mod, amt}, 99, 109, intensitySpan),
    prophecyParm({offset}, 100, 110, intensitySpan),
    prophecyParm({amp, mod, src}, 101, 111, modSourceSpan),
    prophecyParm({amp, mod, depth}, 102, 112, intensitySpan),
    prophecyParm({delay}, 103, 113, prophecy99),
    prophecyParm({fade}, 104, 114, intensitySpan),
};

// The pitch envelope has no sustain level: byte 145 (number 161) is free.
constexpr ParmRecord prophecyPitchRows[] = {
    prophecyParm({osc, sp::select}, 138, 154, optsRecord(prophecyOscSelectTexts)),
    prophecyParm({pitch, env, start, level}, 139, 155, intensitySpan),
    prophecyParm({pitch, env, attack, sp::time}, 140, 156, prophecy99),
    prophecyParm({pitch, env, attack, level}, 141, 157, intensitySpan),
    prophecyParm({pitch, env, decay, sp::time}, 142, 158, prophecy99),
    prophecyParm({pitch, env, decay, level}, 143, 159, intensitySpan),
    prophecyParm({pitch, env, sustain, sp::time}, 144, 160, prophecy99),
    prophecyParm({pitch, env, release, sp::time}, 146, 162, prophecy99),
    prophecyParm({pitch, env, release, level}, 147, 163, intensitySpan),
    prophecyParm({pitch, env, key, level}, 148, 164, intensitySpan),
    prophecyParm({pitch, env, key, sp::time}, 149, 165, intensitySpan),
    prophecyParm({pitch, env, velo, level}, 150, 166, intensitySpan),
    prophecyParm({pitch, env, velo, sp::time}, 151, 167, intensitySpan),
    prophecyParm({bend, up}, 152, 168, prophecyBendRange),
    prophecyParm({bend, down}, 153, 169, prophecyBendRange),
    prophecyParm({bend, step, up}, 154, 170, prophecyBendStep, 0, 3),
    prophecyParm({bend, step, down}, 154, 171, prophecyBendStep, 4, 7),
    prophecyParm({bend, aftertouch}, 155, 172, rngRecord(-12, 12)),
    prophecyParm({porta, mode}, 156, 173, optsRecord(prophecyPortaModeTexts), 7, 7),
    prophecyParm({porta, sp::time}, 156, 174, prophecy99, 0, 6),
    prophecyParm({porta, sp::time, velo}, 157, 175, intensitySpan),
};
// clang-format on

}  // namespace

// Gives the modulation source names to the parms that need them. The names are strings built at
// run time, which a constexpr row can't hold, so the rows carry a plain numeric range that is
// swapped here. Parms are recognised by that range alone, not by path: any plain number given the
// range 0-111 with no display offset would be turned into a source list as well.
Parms withModSources(Parms parms) {
  const ParmSpan sources = ParmSpan::opts(modSourceOptions());
  for (auto& parm : parms) {
    // For spans of another kind, such as text options, get_if returns null and the parm passes
    // through unchanged. Intensity amounts stay numeric too, since their range is different.
    const auto* r = std::get_if<ParmSpan::Rng>(&parm.span.kind);
    if (r && r->range == IntRange{0, 111} && r->dispOff == 0) parm.span = sources;
  }
  return parms;
}

// Shared as one instance, built on the first call; the reference stays valid for the rest of the
// program.
const Iso<float, std::string>& noteIso() {
  static const Iso<float, std::string> iso = Miso::noteName("C-1");
  return iso;
}

// The position in the list is the stored value: "Off" is 0, EG1-EG4 are 1-4, "Pitch EG" and "Amp
// EG" are 5 and 6, LFO1-LFO4 are 7-10 and "Portamento" to "After Touch" are 11-15. That makes 112
// entries with the controllers, matching the range 0-111 that `withModSources` looks for; a change
// in length must be made in both places.
const std::vector<std::string>& modSourceOptions() {
  static const std::vector<std::string> list = [] {
    std::vector<std::string> out{"Off"};
    for (int k = 1; k <= 4; ++k) out.push_back("EG" + std::to_string(k));
    out.insert(out.end(), {"Pitch EG", "Amp EG"});
    for (int k = 1; k <= 4; ++k) out.push_back("LFO" + std::to_string(k));
    out.insert(out.end(), {"Portamento", "Note No.", "Velocity", "Pitch Bender", "After Touch"});
    // Controllers start after sixteen other entries, so CC k is stored as 16 + k: CC1 is 17 and
    // CC95 is 111, the last value.
    for (int k = 0; k <= 95; ++k) out.push_back("CC" + std::to_string(k));
    return out;
  }();
  return list;
}

// Joins the pieces in byte order. The strides leave no gap between them: EG4 starts at byte 22 + 3
// * 18 = 76 and ends at 93 (number 101), right before LFO1 at 94 (number 102). LFO4 starts at byte
// 127 and ends at 137 (number 153), right before the oscillator set at 138 (number 154).
const Parms& commonParms() {
  // An LFO steps by 11 bytes but 13 numbers because wave, key sync and mode share one byte while
  // each has its own number. Only the LFO rows use the modulation source span, so only they go
  // through `withModSources`.
  static const Parms list = parmsFromRecords(prophecyCommonRows)
                            << Parms::prefix({env}, Repeat{.count = 4, .bx = 18, .px = 18}, parmsFromRecords(prophecyEnvRows))
                            << Parms::prefix({lfo}, Repeat{.count = 4, .bx = 11, .px = 13},
                                             withModSources(parmsFromRecords(prophecyLfoRows)))
                            << parmsFromRecords(prophecyPitchRows);
  return list;
}

}  // namespace Drell::Prophecy::Voice
