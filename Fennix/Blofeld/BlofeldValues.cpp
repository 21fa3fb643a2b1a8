/*
 * Turns the Blofeld's stored parameter values into the texts an editor shows. Fixed lists become
 * option maps, in which a text's position is normally its value, and lists with gaps or computed
 * names are filled in by hand. Values that follow a formula go through text mappings chained with
 * >>, each step taking the result of the one before. Every shared list, map and mapping is a
 * function-local static, built on the first call and handed out by const reference.
 */
#include <cstddef>

#include "Fennix/Blofeld/Blofeld.h"
#include "ZVAPI/Vocabulary/Miso.h"

namespace Fennix::Blofeld {

using namespace zv;
using Miso::TextIso;
using BlofeldTextCheck = Miso::SwitcherCheck<std::string>;

namespace {

// 43 texts at positions 0...42. The order is shared by the effect clocks, the arpeggiator clocks
// and the arpeggiator lengths, so inserting or moving an entry shifts all three. Some texts end in
// a space, which arpLengthOptions strips and the clock lists keep.
const std::vector<std::string>& blofeldClocks() {
  static const std::vector<std::string> clocks{
      "1/96",     "1/48",    "1/32 ",   "1/16T",   "1/32.",   "1/16 ",   "1/8T",    "1/16.",    "1/8 ",    "1/4T",     "1/8.",
      "1/4 ",     "1/2T",    "1/4.",    "1/2 ",    "1/1T",    "1/2.",    "1 bar",   "1.5 bars", "2 bars",  "2.5 bars", "3 bars",
      "3.5 bars", "4 bars",  "5 bars",  "6 bars",  "7 bars",  "8 bars",  "9 bars",  "10 bars",  "12 bars", "14 bars",  "16 bars",
      "18 bars",  "20 bars", "24 bars", "28 bars", "32 bars", "36 bars", "40 bars", "48 bars",  "56 bars", "64 bars"};
  return clocks;
}

// The last of the 13, "Osc 1 Mod", must stay last: fxDriveCurveOptions leaves it out by taking the
// first 12.
const std::vector<std::string>& blofeldDriveCurves() {
  static const std::vector<std::string> curves{"Clipping",  "Tube",   "Hard",   "Medium",   "Soft",        "Pickup 1", "Pickup 2",
                                               "Rectifier", "Square", "Binary", "Overflow", "Sine Shaper", "Osc 1 Mod"};
  return curves;
}

// Effect 1 takes the first six, up to "Triple FX", and effect 2 all nine. A type both effects
// share therefore has to stand before "Delay".
const std::vector<std::string>& blofeldFxTypes() {
  static const std::vector<std::string> types{"Bypass",    "Chorus", "Flanger",   "Phaser", "Overdrive",
                                              "Triple FX", "Delay",  "Clk.Delay", "Reverb"};
  return types;
}

// Copies the leading texts of a list. count must not exceed the list's size, since nothing checks
// it and the end iterator would run past the vector. The calls below take 6 of 9, 12 of 13 and 30
// of 43.
std::vector<std::string> blofeldFirst(const std::vector<std::string>& texts, std::size_t count) {
  return {texts.begin(), texts.begin() + static_cast<std::ptrdiff_t>(count)};
}

}  // namespace

// For lists whose values are not simply 0, 1, 2 and so on: each entry names its own value, as in
// octaveOptions.
OptionMap keyedOptions(const std::vector<std::pair<int, std::string>>& entries) { return {entries.begin(), entries.end()}; }

// Defines a function that builds its map on the first call, which C++ makes thread-safe for a
// local static. The list is variadic because the preprocessor splits arguments at commas even
// inside braces; __VA_ARGS__ puts the pieces back together.
#define FENNIX_BLOFELD_LIST(fnName, ...)                             \
  const OptionMap& fnName() {                                        \
    static const OptionMap map = ParmSpan::makeOptions(__VA_ARGS__); \
    return map;                                                      \
  }

// In the lists below the order carries the meaning: a text added in the middle would rename every
// value after it. Append, or move entries only together with the values they stand for.
FENNIX_BLOFELD_LIST(osc3ShapeOptions, {"off", "Pulse", "Saw", "Triangle", "Sine"})
FENNIX_BLOFELD_LIST(fmSourceOptions,
                    {"off", "Osc 1", "Osc 2", "Osc 3", "Noise", "LFO 1", "LFO 2", "LFO 3", "FilterEnv", "AmpEnv", "Env3", "Env4"})
FENNIX_BLOFELD_LIST(glideModeOptions, {"Portamento", "fingered P", "Glissando", "fingered G"})
FENNIX_BLOFELD_LIST(unisonOptions, {"off", "dual", "3", "4", "5", "6"})
FENNIX_BLOFELD_LIST(filterTypeOptions, {"Bypass", "LP 24dB", "LP 12dB", "BP 24dB", "BP 12dB", "HP 24dB", "HP 12dB", "Notch24dB",
                                        "Notch12dB", "Comb+", "Comb-", "PPG LP"})
FENNIX_BLOFELD_LIST(driveCurveOptions, blofeldDriveCurves())
FENNIX_BLOFELD_LIST(modifOpOptions, {"+", "-", "*", "AND", "OR", "XOR", "MAX", "min"})
FENNIX_BLOFELD_LIST(lfoShapeOptions, {"Sine", "Triangle", "Square", "Saw", "Random", "S&H"})
FENNIX_BLOFELD_LIST(envModeOptions, {"ADSR", "ADS1DS2R", "One Shot", "Loop S1S2", "Loop All"})
FENNIX_BLOFELD_LIST(envTriggerOptions, {"normal", "single"})
FENNIX_BLOFELD_LIST(arpModeOptions, {"Off", "On", "One Shot", "Hold"})
FENNIX_BLOFELD_LIST(arpDirectionOptions, {"Up", "Down", "Alt Up", "Alt Down"})
FENNIX_BLOFELD_LIST(arpSortOptions, {"as played", "reversed", "Key Lo>Hi", "Key Hi>Lo", "Vel Lo>Hi", "Vel Hi>Lo"})
FENNIX_BLOFELD_LIST(arpVeloOptions, {"Each Note", "First Note", "Last Note", "fix 32", "fix 64", "fix 100", "fix 127"})
FENNIX_BLOFELD_LIST(arpStepOptions, {"Normal", "Pause", "Previous", "First", "Last", "First+Last", "Chord", "Random"})
FENNIX_BLOFELD_LIST(categoryOptions,
                    {"Init", "Arp ", "Atmo", "Bass", "Drum", "FX  ", "Keys", "Lead", "Mono", "Pad ", "Perc", "Poly", "Seq"})
FENNIX_BLOFELD_LIST(fx1TypeOptions, blofeldFirst(blofeldFxTypes(), 6))
FENNIX_BLOFELD_LIST(fx2TypeOptions, blofeldFxTypes())
FENNIX_BLOFELD_LIST(polarityOptions, {"+", "-"})
FENNIX_BLOFELD_LIST(fxDriveCurveOptions, blofeldFirst(blofeldDriveCurves(), 12))
FENNIX_BLOFELD_LIST(fxClockOptions, blofeldFirst(blofeldClocks(), 30))
FENNIX_BLOFELD_LIST(arpClockOptions, blofeldClocks())
FENNIX_BLOFELD_LIST(modDestOptions,
                    {"Pitch",      "O1 Pitch",   "O1 FM",      "O1 PW/Wave", "O2 Pitch",   "O2 FM",      "O2 PW/Wave", "O3 Pitch",
                     "O3 FM",      "O3 PW",      "O1 Level",   "O1 Balance", "O2 Level",   "O2 Balance", "O3 Level",   "O3 Balance",
                     "RMod Level", "RMod Bal.",  "NoiseLevel", "Noise Bal.", "F1 Cutoff",  "F1 Reson.",  "F1 FM",      "F1 Drive",
                     "F1 Pan",     "F2 Cutoff",  "F2 Reson.",  "F2 FM",      "F2 Drive",   "F2 Pan",     "Volume",     "LFO1Speed",
                     "LFO2Speed",  "LFO3Speed",  "FE Attack",  "FE Decay",   "FE Sustain", "FE Release", "AE Attack",  "AE Decay",
                     "AE Sustain", "AE Release", "E3 Attack",  "E3 Decay",   "E3 Sustain", "E3 Release", "E4 Attack",  "E4 Decay",
                     "E4 Sustain", "E4 Release", "M1 Amount",  "M2 Amount",  "M3 Amount",  "M4 Amount",  "O1 WT/Smp",  "O2 WT/Smp"})

#undef FENNIX_BLOFELD_LIST

const OptionMap& octaveOptions() {
  // The keys are 12 apart, one octave in semitones, with 8' at the centre value 64. Values between
  // them have no text.
  static const OptionMap map = keyedOptions(
      {{16, "128'"}, {28, "64'"}, {40, "32'"}, {52, "16'"}, {64, "8'"}, {76, "4'"}, {88, "2'"}, {100, "1'"}, {112, "1/2'"}});
  return map;
}

// 31 texts at positions 0...30, "Velocity" for instance at 11. It is handed out as plain texts
// rather than as an option map, so position is all that ties a source to its number.
const std::vector<std::string>& modSourceList() {
  static const std::vector<std::string> list{
      "Off",        "LFO 1",      "LFO1*MW",    "LFO 2",      "LFO2*Press", "LFO 3",     "FilterEnv",  "AmpEnv",
      "Env3",       "Env4",       "Keytrack",   "Velocity",   "Rel. Velo",  "Pressure",  "Poly Press", "Pitch Bend",
      "Mod Wheel",  "Sustain",    "Foot Ctrl",  "BreathCtrl", "Control W",  "Control X", "Control Y",  "Control Z",
      "Unisono V.", "Modifier 1", "Modifier 2", "Modifier 3", "Modifier 4", "minimum",   "MAXIMUM"};
  return list;
}

// The clock texts without their padding, followed by one extra choice.
const OptionMap& arpLengthOptions() {
  static const OptionMap map = [] {
    OptionMap m;
    int k = 0;
    // Taken by value on purpose: the trimming changes the copy, and the shared clock list keeps
    // its spaces. "1/32 " becomes "1/32" here.
    for (std::string text : blofeldClocks()) {
      while (!text.empty() && text.back() == ' ') text.pop_back();
      m[k++] = text;
    }
    // k has counted every clock text by now, so "legato" lands on 43, right after "64 bars" at 42.
    m[k] = "legato";
    return m;
  }();
  return map;
}

// The literal list holds 73 texts for the values 0...72, and the loops continue at 73. Adding or
// removing a text there would make it overlap the first loop or leave a gap. Values 125...127 get
// no entry.
const OptionMap& waveOptions() {
  static const OptionMap map = [] {
    OptionMap m = ParmSpan::makeOptions(
        {"off",       "Pulse",     "Saw",       "Triangle",  "Sine",      "Alt 1",     "Alt 2",     "Resonant",  "Resonant2", "MalletSyn",
         "Sqr-Sweep", "Bellish",   "Pul-Sweep", "Saw-Sweep", "MellowSaw", "Feedback",  "Add Harm",  "Reso 3 HP", "Wind Syn",  "High Harm",
         "Clipper",   "Organ Syn", "SquareSaw", "Formant 1", "Polated",   "Transient", "ElectricP", "Robotic",   "StrongHrm", "PercOrgan",
         "ClipSweep", "ResoHarms", "2 Echoes",  "Formant 2", "FmntVocal", "MicroSync", "Micro PWM", "Glassy",    "Square HP", "SawSync 1",
         "SawSync 2", "SawSync 3", "PulSync 1", "PulSync 2", "PulSync 3", "SinSync 1", "SinSync 2", "SinSync 3", "PWM Pulse", "PWM Saw",
         "Fuzz Wave", "Distorted", "HeavyFuzz", "Fuzz Sync", "K+Strong1", "K+Strong2", "K+Strong3", "1-2-3-4-5", "19/twenty", "Wavetrip1",
         "Wavetrip2", "Wavetrip3", "Wavetrip4", "MaleVoice", "Low Piano", "ResoSweep", "Xmas Bell", "FM Piano",  "Fat Organ", "Vibes",
         "Chorus 2",  "True PWM",  "UpperWaves"});
    // The instrument numbers its reserved and user wavetables from 67 where their values start at 73.
    for (int v = 73; v <= 85; ++v) m[v] = "Rsrvd " + std::to_string(v - 6);
    // Value 86 reads "User WT 80" and 124 reads "User WT 118", carrying on from "Rsrvd 79" at 85.
    for (int v = 86; v <= 124; ++v) m[v] = "User WT " + std::to_string(v - 6);
    return m;
  }();
  return map;
}

// Values count from 0 and names from 1: 0 is "Sample 1" and 127 is "Sample 128".
const OptionMap& sampleOptions() {
  static const OptionMap map = [] {
    OptionMap m;
    for (int v = 0; v < 128; ++v) m[v] = "Sample " + std::to_string(v + 1);
    return m;
  }();
  return map;
}

// Scales 0...127 onto -200%...196%, with 64 giving 199.56, rounded to 200, so 0%. Value 96 gives
// 299.34, rounded to 299, so 99, the one result the switcher replaces. Rounding has to come before
// the switcher, which compares whole numbers.
const TextIso& keyTrackIso() {
  // 396/127 in single precision, as the instrument computes it; 99% reads as the 100% it means.
  static const TextIso iso = Miso::m(3.1181102f) >> Miso::round(0) >> Miso::a(-200) >>
                             Miso::switcher({BlofeldTextCheck::int_(99, "100%")}, Miso::unitFormat("%"));
  return iso;
}

// Counts the distance from the centre 64 towards either filter: 0 reads "64 F1", 63 "1 F1", 65 "1
// F2" and 127 "63 F2". The three cases together cover 0...127 without overlap.
const TextIso& balanceIso() {
  static const TextIso iso = Miso::switcher({BlofeldTextCheck::range({0, 63}, Miso::m(-1) >> Miso::a(64) >> Miso::unitFormat(" F1")),
                                             BlofeldTextCheck::int_(64, "Bal"),
                                             BlofeldTextCheck::range({65, 127}, Miso::a(-64) >> Miso::unitFormat(" F2"))});
  return iso;
}

const TextIso& lfoSpeedIso() {
  static const TextIso iso = [] {
    // 47 entries, one for each index 0...46 of the first switcher range; the two must change
    // together. Values 92 and 93 give index 46, 1.5 bars.
    const std::vector<float> bars{1280, 1152, 1024, 896, 768, 640, 576, 512, 448, 384, 320, 288, 256, 224, 192, 160,
                                  144,  128,  112,  96,  80,  72,  64,  56,  48,  40,  36,  32,  28,  24,  20,  18,
                                  16,   14,   12,   10,  9,   8,   7,   6,   5,   4,   3.5, 3,   2.5, 2,   1.5};
    // 48 is subtracted so that the range 48...63 picks entries 0...15. Value 106 halves to 53,
    // which becomes 5, "1/4 ".
    const TextIso notes = Miso::a(-48) >> Miso::options({"1/2.", "1/1T", "1/2 ", "1/4.", "1/2T", "1/4 ", "1/8.", "1/4T", "1/8 ", "1/16.",
                                                         "1/8T", "1/16 ", "1/32.", "1/16T", "1/32 ", "1/48"});
    // The halving must precede the switcher, whose ranges are written for 0...63.
    return Miso::d(2) >> Miso::floor(0) >>
           Miso::switcher({BlofeldTextCheck::range({0, 46}, Miso::lookupFunction(bars) >> Miso::unitFormat("bars")),
                           BlofeldTextCheck::int_(47, "1bar"), BlofeldTextCheck::range({48, 63}, notes)});
  }();
  return iso;
}

// Preset patterns are numbered after the two special values, so 2 reads "1" and 16 reads "15". %g
// prints the float without decimals.
const TextIso& arpPatternIso() {
  static const TextIso iso = Miso::switcher({BlofeldTextCheck::int_(0, "Off"), BlofeldTextCheck::int_(1, "User")},
                                            Miso::a(-1) >> Miso::str("%g"));
  return iso;
}

}  // namespace Fennix::Blofeld
