// The first piece of the Prophecy voice's parameters: the program category and the voice-wide
// play settings, the four envelopes, the four LFOs, the oscillator set, the pitch envelope,
// pitch bend, aftertouch pitch and portamento (body bytes 16-157; 21 and 145 hold nothing).

#include <string>
#include <string_view>
#include <vector>

#include "Drell/Prophecy/Prophecy.h"
#include "ZVAPI/Miso.h"
#include "ZVAPI/Parm.h"

namespace Drell::Prophecy::Voice {

using namespace zv;
using namespace zv::sp;

namespace {

constexpr std::string_view prophecyCategoryTexts[] = {"HardLead", "SoftLead", "SynthBass", "RealBass", "GtrPluck", "Brass",
                                                      "Reed",     "Wind",     "Bell",      "Keyboard", "Perc",     "Motion",
                                                      "SFX/etc",  "Arpeggio", "UserGrp1",  "UserGrp2"};
constexpr std::string_view prophecyPriorityTexts[] = {"Last", "High", "Low"};
constexpr std::string_view prophecyTriggerTexts[] = {"Multi", "Single", "Velo"};
constexpr std::string_view prophecyDirectionTexts[] = {"Above", "Below"};
constexpr std::string_view prophecyScaleTexts[] = {"Equal Temperament", "Pure Major", "Pure Minor", "Arabic", "Pythagorean",
                                                   "Werckmeister",      "Kirnberger", "Slendro",    "Pelog",  "User Scale 1",
                                                   "User Scale 2"};
constexpr std::string_view prophecyLfoWaveTexts[] = {
    "Sin '0",    "Sin '180",    "Cos '0",      "Cos '180",      "Tri '0",  "Tri '90",        "Tri '180", "Tri '270",
    "Saw Up '0", "Saw Up '180", "Saw Down '0", "Saw Down '180", "Sqr '0",  "Sqr '180",       "Random 1", "Random 2",
    "Random 3",  "Random 4",    "Random 5",    "Random 6",      "Growl",   "Guitar Vibrato", "Step Tri", "Step Saw",
    "Step Tri4", "Step Saw6",   "Exp Saw Up",  "Exp Saw Down",  "Exp Tri", "String Vibrato"};
constexpr std::string_view prophecyLfoModeTexts[] = {"On", "Off", "Both"};
constexpr std::string_view prophecyOscSelectTexts[] = {"Std/Std",  "Std/Comb", "Std/VPM", "Std/Mod", "Comb/Comb", "Comb/VPM",
                                                       "Comb/Mod", "VPM/VPM",  "VPM/Mod", "Brass",   "Reed",      "Pluck"};
constexpr std::string_view prophecyPortaModeTexts[] = {"Normal", "Fingered"};

constexpr SpanRecord prophecy99 = maxRecord(99);
constexpr SpanRecord prophecyIntensity = rngRecord(-99, 99);
constexpr SpanRecord prophecyBendRange = rngRecord(-60, 12);
constexpr SpanRecord prophecyBendStep = rngRecord(1, 15);

const Iso<float, std::string>& prophecyScaleKeyIso() {
  static const Iso<float, std::string> iso = Miso::noteName("C", false);
  return iso;
}

/// A parameter in byte `b`, in the bits lo-hi when they are given, else the whole byte.
constexpr ParmRecord prophecyRecord(PathRecord path, int b, int p, SpanRecord span, int lo = noValue, int hi = noValue) {
  ParmRecord r;
  r.path = path;
  r.b = b;
  r.p = p;
  r.span = span;
  r.bitLo = lo;
  r.bitHi = hi;
  return r;
}

// clang-format off
constexpr ParmRecord prophecyCommonRows[] = {
    prophecyRecord({pgm, category}, 16, 17, optsRecord(prophecyCategoryTexts), 0, 3),
    prophecyRecord({hold}, 17, 21, maxRecord(1), 3, 3),
    prophecyRecord({key, priority}, 17, 22, optsRecord(prophecyPriorityTexts), 4, 5),
    prophecyRecord({trigger, mode}, 17, 23, optsRecord(prophecyTriggerTexts), 6, 7),
    prophecyRecord({retrigger, threshold, velo}, 18, 24, rngRecord(1, 127), 0, 6),
    prophecyRecord({retrigger, direction}, 18, 25, optsRecord(prophecyDirectionTexts), 7, 7),
    prophecyRecord({scale, key}, 19, 26, isoSRecord(&prophecyScaleKeyIso, 11), 0, 3),
    prophecyRecord({scale, type}, 19, 27, optsRecord(prophecyScaleTexts), 4, 7),
    prophecyRecord({sp::random, pitch}, 20, 28, prophecy99),
};

// EG1; EG2-EG4 follow 18 bytes and 18 numbers apart.
constexpr ParmRecord prophecyEnvRows[] = {
    prophecyRecord({start, level}, 22, 30, prophecyIntensity),
    prophecyRecord({attack, sp::time}, 23, 31, prophecy99),
    prophecyRecord({attack, level}, 24, 32, prophecyIntensity),
    prophecyRecord({decay, sp::time}, 25, 33, prophecy99),
    prophecyRecord({decay, level}, 26, 34, prophecyIntensity),
    prophecyRecord({sustain, sp::time}, 27, 35, prophecy99),
    prophecyRecord({sustain, level}, 28, 36, prophecyIntensity),
    prophecyRecord({release, sp::time}, 29, 37, prophecy99),
    prophecyRecord({release, level}, 30, 38, prophecyIntensity),
    prophecyRecord({key, attack}, 31, 39, prophecyIntensity),
    prophecyRecord({key, decay}, 32, 40, prophecyIntensity),
    prophecyRecord({key, slop}, 33, 41, prophecyIntensity),
    prophecyRecord({key, release}, 34, 42, prophecyIntensity),
    prophecyRecord({velo, level}, 35, 43, prophecyIntensity),
    prophecyRecord({velo, attack}, 36, 44, prophecyIntensity),
    prophecyRecord({velo, decay}, 37, 45, prophecyIntensity),
    prophecyRecord({velo, slop}, 38, 46, prophecyIntensity),
    prophecyRecord({velo, release}, 39, 47, prophecyIntensity),
};

// LFO1; LFO2-LFO4 follow 11 bytes and 13 numbers apart. The two sources take the modulation
// source list (`withModSources`).
constexpr ParmRecord prophecyLfoRows[] = {
    prophecyRecord({wave}, 94, 102, optsRecord(prophecyLfoWaveTexts), 0, 4),
    prophecyRecord({key, sp::sync}, 94, 103, maxRecord(1), 7, 7),
    prophecyRecord({mode}, 94, 104, optsRecord(prophecyLfoModeTexts), 5, 6),
    prophecyRecord({freq}, 95, 105, maxRecord(199)),
    prophecyRecord({freq, key, trk}, 96, 106, prophecyIntensity),
    prophecyRecord({freq, ctrl}, 97, 107, prophecyIntensity),
    prophecyRecord({freq, mod, src}, 98, 108, SpanRecord{}),
    prophecyRecord({freq, mod, amt}, 99, 109, prophecyIntensity),
    prophecyRecord({offset}, 100, 110, prophecyIntensity),
    prophecyRecord({amp, mod, src}, 101, 111, SpanRecord{}),
    prophecyRecord({amp, mod, depth}, 102, 112, prophecyIntensity),
    prophecyRecord({delay}, 103, 113, prophecy99),
    prophecyRecord({fade}, 104, 114, prophecyIntensity),
};

// The pitch envelope has no sustain level: byte 145 (number 161) is free.
constexpr ParmRecord prophecyPitchRows[] = {
    prophecyRecord({osc, sp::select}, 138, 154, optsRecord(prophecyOscSelectTexts)),
    prophecyRecord({pitch, env, start, level}, 139, 155, prophecyIntensity),
    prophecyRecord({pitch, env, attack, sp::time}, 140, 156, prophecy99),
    prophecyRecord({pitch, env, attack, level}, 141, 157, prophecyIntensity),
    prophecyRecord({pitch, env, decay, sp::time}, 142, 158, prophecy99),
    prophecyRecord({pitch, env, decay, level}, 143, 159, prophecyIntensity),
    prophecyRecord({pitch, env, sustain, sp::time}, 144, 160, prophecy99),
    prophecyRecord({pitch, env, release, sp::time}, 146, 162, prophecy99),
    prophecyRecord({pitch, env, release, level}, 147, 163, prophecyIntensity),
    prophecyRecord({pitch, env, key, level}, 148, 164, prophecyIntensity),
    prophecyRecord({pitch, env, key, sp::time}, 149, 165, prophecyIntensity),
    prophecyRecord({pitch, env, velo, level}, 150, 166, prophecyIntensity),
    prophecyRecord({pitch, env, velo, sp::time}, 151, 167, prophecyIntensity),
    prophecyRecord({bend, up}, 152, 168, prophecyBendRange),
    prophecyRecord({bend, down}, 153, 169, prophecyBendRange),
    prophecyRecord({bend, step, up}, 154, 170, prophecyBendStep, 0, 3),
    prophecyRecord({bend, step, down}, 154, 171, prophecyBendStep, 4, 7),
    prophecyRecord({bend, aftertouch}, 155, 172, rngRecord(-12, 12)),
    prophecyRecord({porta, mode}, 156, 173, optsRecord(prophecyPortaModeTexts), 7, 7),
    prophecyRecord({porta, sp::time}, 156, 174, prophecy99, 0, 6),
    prophecyRecord({porta, sp::time, velo}, 157, 175, prophecyIntensity),
};
// clang-format on

}  // namespace

Parms withModSources(Parms parms) {
  const ParmSpan sources = ParmSpan::opts(modSourceOptions());
  for (auto& parm : parms) {
    const auto n = parm.path.size();
    if (n >= 2 && parm.path[n - 2] == mod && parm.path[n - 1] == src) parm.span = sources;
  }
  return parms;
}

const Iso<float, std::string>& noteIso() {
  static const Iso<float, std::string> iso = Miso::noteName("C-1");
  return iso;
}

const std::vector<std::string>& modSourceOptions() {
  static const std::vector<std::string> list = [] {
    std::vector<std::string> out{"Off"};
    for (int k = 1; k <= 4; ++k) out.push_back("EG" + std::to_string(k));
    out.insert(out.end(), {"Pitch EG", "Amp EG"});
    for (int k = 1; k <= 4; ++k) out.push_back("LFO" + std::to_string(k));
    out.insert(out.end(), {"Portamento", "Note No.", "Velocity", "Pitch Bender", "After Touch"});
    for (int k = 0; k <= 95; ++k) out.push_back("CC" + std::to_string(k));
    return out;
  }();
  return list;
}

const Parms& commonParms() {
  static const Parms list = parmsFromRecords(prophecyCommonRows)
                            << Parms::prefix({env}, Repeat{.count = 4, .bx = 18, .px = 18}, parmsFromRecords(prophecyEnvRows))
                            << Parms::prefix({lfo}, Repeat{.count = 4, .bx = 11, .px = 13},
                                             withModSources(parmsFromRecords(prophecyLfoRows)))
                            << parmsFromRecords(prophecyPitchRows);
  return list;
}

}  // namespace Drell::Prophecy::Voice
