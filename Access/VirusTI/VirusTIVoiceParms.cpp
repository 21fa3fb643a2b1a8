// The parameters of the Virus TI voice: the Virus C single's, some of them shown anew, the TI's
// own rows (a few of which move a Virus C parameter to another byte), the 32 arpeggiator steps.
// A truss keeps the later of two rows on one path.

#include <array>
#include <string_view>
#include <vector>

#include "Access/VirusA/VirusA.h"
#include "Access/VirusC/VirusC.h"
#include "Access/VirusTI/VirusTI.h"
#include "Access/VirusTI/VirusTITexts.h"
#include "ZVAPI/Vocabulary/Miso.h"

namespace Access::VirusTI {

using namespace zv;
using namespace zv::sp;

namespace {

// Being constexpr, it lets the row tables be built at compile time. The byte b counts through the
// whole voice body, after voiceFromMidi has joined the two pages of the dump, so it can pass 255.
// A row given no span, such as {chorus, amt} at 104, keeps the default SpanRecord, and the fields
// of ParmRecord not set here keep their defaults too.
constexpr ParmRecord tiRow(PathRecord path, int b, SpanRecord span = {}) {
  ParmRecord r;
  r.path = path;
  r.b = b;
  r.span = span;
  return r;
}

// Takes the function that returns the mapping, not the mapping itself. A function's address is a
// compile-time constant, while the mapping is a static that is first built when the function runs,
// so the tables can stay constexpr.
constexpr SpanRecord tiShown(const TextIso& (*iso)()) { return VirusA::virusShownRecord(iso); }

// Puts the displayed zero at stored 64: stored 0 counts as -64 and 127 as 63. tiBi uses the same
// offset for rows that show a plain number.
constexpr SpanRecord tiCentred(const TextIso& (*iso)()) {
  SpanRecord s = tiShown(iso);
  s.dispOff = -64;
  return s;
}

// A function and not a constant, because tiShown needs an address to put into the {filter, keyTrk,
// start} row.
const TextIso& tiKeyTrkStartIso() {
  static const TextIso iso = Miso::noteName("C-1", true);
  return iso;
}

// clang-format off
constexpr std::array<std::string_view, 7> tiChorusTypeTexts{"Off", "Classic", "Vintage", "Hyper", "Air", "Vibrato", "Rotary"};
// "Off" has to stay first. tiUnpack takes a zero in byte 143 to mean that the mode is in byte 129,
// so a voice is off only when both are zero, and tiPack clears 129 on each write for that reason.
// If 129 still held 3 after "Off" was chosen, the voice would read back as "Up&Down".
constexpr std::array<std::string_view, 8> tiArpModeTexts{"Off", "Up", "Down", "Up&Down", "As Played", "Random", "Chord", "Arp>Matrix"};
constexpr std::array<std::string_view, 7> tiFmModeTexts{"Pos Tri", "Triangle", "Wave", "Noise", "In L", "In L+R", "In R"};
// The three inputs stand at positions 1-3 here, at 4-6 in tiFmModeTexts and at 0-2 in
// tiInputSelectTexts, so one list can't stand in for another.
constexpr std::array<std::string_view, 4> tiInputFollowTexts{"Off", "In L", "In L+R", "In R"};
constexpr std::array<std::string_view, 4> tiDelayTypeTexts{"Classic", "Tape Clked", "Tape Free", "Tape Dppl"};
// The array size must follow the labels. One label too many does not compile, but one too few
// does, and leaves an empty text at the end.
constexpr std::array<std::string_view, 12> tiFreqShiftTypeTexts{
    "Off", "Ring Mod", "Freq Shift", "Vowel Filter", "Comb Filter", "1 Pole XFade",
    "2 Pole XFade", "4 Pole XFade", "6 Pole XFade", "LP VariSlope", "HP VariSlope", "BP VariSlope"};
constexpr std::array<std::string_view, 3> tiInputModeTexts{"Off", "Dynamic", "Static"};
// Has no "Off" entry: turning the input off is the job of {input, mode} at byte 508, with its own
// list.
constexpr std::array<std::string_view, 3> tiInputSelectTexts{"Left", "L + R", "Right"};
// clang-format on

constexpr SpanRecord tiBi = rngRecord(noValue, noValue, -64);
constexpr SpanRecord tiUnitPercent = tiShown(&unitPercentIso);
constexpr SpanRecord tiBipolarPercent = tiCentred(&bipolarPercentIso);
// Serves the destinations that the TI adds in its own rows. Those taken over from the Virus C,
// such as {mod, i(1), dest, i(0)}, get modDestinationSpan through tiRespans, so a change to how
// destinations are shown has to consider both places.
constexpr SpanRecord tiModDest = optsRecord(Texts::modDestinations);

// clang-format off
constexpr ParmRecord tiMainRows[] = {
    tiRow({chorus, type}, 103, optsRecord(tiChorusTypeTexts)),
    tiRow({chorus, amt}, 104),
    tiRow({chorus, cross}, 111),
    tiRow({delay, mode}, 112, optsRecord(Texts::delayModes, 1)),
    tiRow({delay, sp::send}, 113, tiShown(&sendIso)),
    tiRow({local}, 122),
    tiRow({arp, pattern}, 130, isoSRecord(&patternIso, 63)),
    tiRow({arp, mode}, 143, optsRecord(tiArpModeTexts)),
    tiRow({param, smooth}, 153, optsRecord(Texts::smoothModes)),
    tiRow({filter, keyTrk, start}, 161, tiShown(&tiKeyTrkStartIso)),
    tiRow({fm, mode}, 162, optsRecord(tiFmModeTexts)),
    tiRow({input, follow}, 166, optsRecord(tiInputFollowTexts)),
    tiRow({vocoder, mode}, 167, optsRecord(Texts::vocoderModes)),
    tiRow({knob, i(0), name}, 179, optsRecord(Texts::knobNames)),
    tiRow({knob, i(1), name}, 180, optsRecord(Texts::knobNames)),
    tiRow({knob, i(2), name}, 181, optsRecord(Texts::knobNames)),
    tiRow({knob, i(0), dest}, 190, optsRecord(Texts::knobDestinations)),
    tiRow({knob, i(1), dest}, 191, optsRecord(Texts::knobDestinations)),
    tiRow({eq, mid, freq}, 221, tiShown(&eqFreqIso)),
    tiRow({character, amt}, 225, tiShown(&offOrPercentIso)),
    tiRow({dist, type}, 228, optsRecord(Texts::distortionTypes)),
    tiRow({category, i(0)}, 251, optsRecord(Texts::categories)),
    tiRow({category, i(1)}, 252, optsRecord(Texts::categories)),
    tiRow({reverb, mode}, 257, optsRecord(Texts::reverbModes, 1)),
    tiRow({reverb, sp::send}, 258, tiShown(&sendIso)),
    tiRow({reverb, type}, 259, optsRecord(Texts::reverbTypes)),
    tiRow({reverb, sp::time}, 260),
    tiRow({reverb, redamper}, 261, tiUnitPercent),
    tiRow({reverb, color}, 262, tiBi),
    tiRow({reverb, delay}, 263, isoSRecord(&preDelayIso, 92)),
    tiRow({reverb, sp::clock}, 264, optsRecord(Texts::clockValues)),
    tiRow({reverb, feedback}, 265),
    tiRow({delay, type}, 266, optsRecord(tiDelayTypeTexts)),
    tiRow({delay, ratio}, 268, optsRecord(Texts::delayRatios)),
    tiRow({delay, sp::clock, left}, 269, optsRecord(Texts::delayClockValues)),
    tiRow({delay, sp::clock, right}, 270, optsRecord(Texts::delayClockValues)),
    tiRow({delay, bw}, 273),
    tiRow({freq, shift, type}, 275, optsRecord(tiFreqShiftTypeTexts)),
    tiRow({freq, shift, mix}, 276, tiUnitPercent),
    tiRow({freq, shift, freq}, 277, tiBi),
    tiRow({freq, shift, phase}, 278, tiBi),
    tiRow({freq, shift, left}, 279, tiBipolarPercent),
    tiRow({freq, shift, right}, 280, tiBipolarPercent),
    tiRow({freq, shift, reson}, 281, tiBi),
    tiRow({character, type}, 282, optsRecord(Texts::characterTypes)),
    tiRow({knob, i(2), dest}, 284, optsRecord(Texts::knobDestinations)),
    tiRow({osc, i(0), mode}, 286, optsRecord(Texts::oscModes)),
    tiRow({osc, i(1), mode}, 291, optsRecord(Texts::oscModes)),
    tiRow({osc, i(0), formant, pan}, 293),
    tiRow({osc, i(0), formant, shift}, 298, tiBi),
    tiRow({osc, i(0), local, detune}, 299),
    tiRow({osc, i(0), int_}, 300),
    tiRow({osc, i(1), formant, pan}, 313),
    tiRow({osc, i(1), formant, shift}, 318, tiBi),
    tiRow({osc, i(1), local, detune}, 319),
    tiRow({osc, i(1), int_}, 320),
    tiRow({dist, booster}, 326, tiUnitPercent),
    tiRow({dist, hi, cutoff}, 327, tiUnitPercent),
    tiRow({dist, mix}, 328, tiUnitPercent),
    tiRow({dist, q}, 329, tiUnitPercent),
    tiRow({dist, tone}, 330, tiBipolarPercent),
    tiRow({env, i(2), attack}, 336),
    tiRow({env, i(2), decay}, 337),
    tiRow({env, i(2), sustain}, 338, tiUnitPercent),
    tiRow({env, i(2), sustain, slop}, 339, tiBi),
    tiRow({env, i(2), release}, 340),
    tiRow({env, i(3), attack}, 341),
    tiRow({env, i(3), decay}, 342),
    tiRow({env, i(3), sustain}, 343, tiUnitPercent),
    tiRow({env, i(3), sustain, slop}, 344, tiBi),
    tiRow({env, i(3), release}, 345),
    tiRow({mod, i(0), dest, i(1)}, 346, tiModDest),
    tiRow({mod, i(0), amt, i(1)}, 347, tiBi),
    tiRow({mod, i(0), dest, i(2)}, 348, tiModDest),
    tiRow({mod, i(0), amt, i(2)}, 349, tiBi),
    tiRow({mod, i(1), dest, i(2)}, 350, tiModDest),
    tiRow({mod, i(1), amt, i(2)}, 351, tiBi),
    tiRow({mod, i(3), dest, i(1)}, 352, tiModDest),
    tiRow({mod, i(3), amt, i(1)}, 353, tiBi),
    tiRow({mod, i(3), dest, i(2)}, 354, tiModDest),
    tiRow({mod, i(3), amt, i(2)}, 355, tiBi),
    tiRow({mod, i(4), dest, i(1)}, 356, tiModDest),
    tiRow({mod, i(4), amt, i(1)}, 357, tiBi),
    tiRow({mod, i(4), dest, i(2)}, 358, tiModDest),
    tiRow({mod, i(4), amt, i(2)}, 359, tiBi),
    tiRow({mod, i(5), dest, i(1)}, 360, tiModDest),
    tiRow({mod, i(5), amt, i(1)}, 361, tiBi),
    tiRow({mod, i(5), dest, i(2)}, 362, tiModDest),
    tiRow({mod, i(5), amt, i(2)}, 363, tiBi),
    tiRow({arp, pattern, length}, 383, maxRecord(31, 1)),
};

// The arpeggiator's steps: length, velocity and on/off, three bytes a step from 384.
constexpr ParmRecord tiArpStepRows[] = {
    tiRow({length}, 384),
    tiRow({velo}, 385),
    tiRow({on}, 386),
};

// Unison and the input moved here from the Virus C's bytes 97-102.
constexpr ParmRecord tiLastRows[] = {
    tiRow({unison, mode}, 504, isoSRecord(&VirusC::virusCUnisonIso, 7)),
    tiRow({unison, detune}, 505),
    tiRow({unison, pan}, 506, tiUnitPercent),
    tiRow({unison, phase}, 507, tiBi),
    tiRow({input, mode}, 508, optsRecord(tiInputModeTexts)),
    tiRow({input, sp::select}, 509, optsRecord(tiInputSelectTexts)),
    tiRow({loop}, 510, isoSRecord(&offOnIso, 16)),
};
// clang-format on

static_assert(std::size(tiMainRows) == 90);
// Stops the build when a row is dropped or doubled by mistake; adding a row on purpose means
// raising the count with it. It checks neither paths nor byte numbers.
static_assert(std::size(tiLastRows) == 7);

// Pairs one way of showing a value with the parameters that take it, so that voiceRespans can
// rebuild them in a single loop.
struct TiRespan {
  const Parm::Span& (*span)();
  // Each path has to exist among the Virus C's parameters, since voiceRespans looks it up there to
  // get its byte. A path that also has a row in tiMainRows or tiLastRows would gain nothing here,
  // because those rows are added later and win.
  std::vector<SynthPath> paths;
};

// The Virus C rows the TI shows anew, group by group; each keeps its byte.
const std::vector<TiRespan>& tiRespans() {
  // clang-format off
  static const std::vector<TiRespan> groups{
      {&unitPercentSpan, {{fm, amt}, {filter, env, amt}, {filter, env, extra}, {filter, env, sustain}, {lfo, i(0), keyTrk},
                          {lfo, i(1), keyTrk}, {chorus, depth}, {delay, feedback}, {delay, depth}, {lfo, i(2), keyTrk},
                          {lfo, i(2), dest, amt}, {osc, pushIt}, {phase, depth}, {dist, amt}}},
      {&bipolarPercentSpan, {{filter, env, pitch}, {filter, env, fm}, {osc, balance}, {lfo, i(0), osc}, {lfo, i(0), osc, i(1)},
                             {lfo, i(0), pw}, {lfo, i(0), filter, reson}, {lfo, i(0), filter, env}, {lfo, i(1), osc, shape},
                             {lfo, i(1), fm}, {lfo, i(1), cutoff}, {lfo, i(1), cutoff, i(1)}, {lfo, i(1), pan},
                             {chorus, feedback}, {arp, note, length}, {osc, i(0), shape, velo}, {osc, i(1), shape, velo},
                             {velo, pw}, {velo, fm}, {velo, filter, i(0), env}, {velo, filter, i(1), env},
                             {velo, filter, i(0), reson}, {velo, filter, i(1), reson}, {velo, volume}, {velo, pan},
                             {lfo, i(0), dest, amt}, {lfo, i(1), dest, amt}, {phase, feedback}}},
      {&modSourceSpan, {{mod, i(0), src}, {mod, i(1), src}, {mod, i(2), src}, {mod, i(3), src}, {mod, i(4), src},
                        {mod, i(5), src}}},
      {&modDestinationSpan, {{mod, i(0), dest, i(0)}, {mod, i(1), dest, i(0)}, {mod, i(1), dest, i(1)}, {mod, i(2), dest, i(0)},
                             {mod, i(2), dest, i(1)}, {mod, i(2), dest, i(2)}, {lfo, i(0), dest}, {lfo, i(1), dest},
                             {mod, i(3), dest, i(0)}, {mod, i(4), dest, i(0)}, {mod, i(5), dest, i(0)}}},
  };
  // clang-format on
  return groups;
}

}  // namespace

// Holds just the 59 changed rows (14, 28, 6 and 11 by group), not a whole voice; voiceParms lays
// them over the full Virus C list.
const Parms& voiceRespans() {
  static const Parms list = [] {
    const auto virusC = VirusC::virusCVoiceParms().parms();
    Parms out;
    for (const auto& group : tiRespans()) {
      // The new row differs from the Virus C's in its span alone. The source list is const and
      // stays as it was, so the Virus C's own pages keep their display.
      for (const auto& path : group.paths) out.push_back(virusC.at(path).withSpan(group.span()));
    }
    return out;
  }();
  return list;
}

// The Repeat puts step n's three bytes at 384 + 3n: step 0 has 384-386, step 1 has 387-389 and
// step 31 ends at 479, clear of the unison rows from 504. The 32 steps agree with {arp, pattern,
// length}, stored as 0-31 and counted from 1.
const Parms& voiceParms() {
  // The order decides which row counts, so the Virus C list must come first and the TI's tables
  // after it. {unison, mode} ends up at byte 504 because tiLastRows follows; with the Virus C list
  // added last, its older byte would win, and edits would be written to the wrong place in a TI
  // voice.
  static const Parms list = VirusC::virusCVoiceParms()
                            << voiceRespans() << parmsFromRecords(tiMainRows)
                            << Parms::prefix({arp}, Repeat{.count = 32, .bx = 3}, parmsFromRecords(tiArpStepRows))
                            << parmsFromRecords(tiLastRows);
  return list;
}

}  // namespace Access::VirusTI
