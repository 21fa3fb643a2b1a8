// The shown texts and option lists that the JD-990's voice, rhythm set and performance tables
// share.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "Velkor/JD990/JD990.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Vocabulary/Miso.h"

namespace Velkor::JD990 {

namespace Miso = zv::Miso;
using Check = Miso::SwitcherCheck<float>;
using TextCheck = Miso::SwitcherCheck<std::string>;

namespace {

// Only the names are passed on to makeOptions, so a name's place in the list is all that ties it
// to a stored value. New names belong at the end; the same goes for the other lists here.
constexpr std::array<std::string_view, 6> ctrlSources = {"Mod", "After", "Exp", "Breath", "P Bend", "Foot"};
constexpr std::array<std::string_view, 14> fxCtrlDests = {"FX Bal", "Ds Drv", "Ph Man", "Ph Rat", "Ph Res",
                                                          "Ph Mix", "En Mix", "Ch Rat", "Ch Fdb", "Ch Lvl",
                                                          "Dl Fdb", "Dl Lvl", "Rv Tim", "Rv Lvl"};
constexpr std::array<std::string_view, 3> delayModes = {"Normal", "MIDI Tempo", "Manual Tempo"};
constexpr std::array<std::string_view, 12> toneCtrlDests = {"Pitch",  "Cutoff", "Reson",  "Level",  "P-LFO1", "P-LFO2",
                                                            "F-LFO1", "F-LFO2", "A-LFO1", "A-LFO2", "LFO1-R", "LFO2-R"};

// The size is part of the type: one name too many doesn't compile, but one too few does, leaving
// an empty name at the end. A name dropped from the middle would also move each later wave down by
// one number.
constexpr std::array<std::string_view, 195> waveNames = {
    "Syn Saw 1", "Syn Saw 2", "FAT Saw", "FAT Square", "Syn Pulse 1", "Syn Pulse2", "Syn Pulse3", "Syn Pulse4",
    "Syn Pulse5", "Pulse Mod", "Triangle", "Syn Sine", "Soft Pad", "Wire Str", "MIDI Clav", "Spark Vox1",
    "Spark Vox2", "Syn Sax", "Clav Wave", "Cello Wave", "Bright Digi", "Cutters", "Syn Bass", "Rad Hose",
    "Vocal Wave", "Wally Wave", "Brusky Ip", "Digiwave", "Can Wave 1", "Can Wave 2", "EML 5th", "Wave Scan",
    "Nasty ", "Wave Table", "Fine Wine", "Funk Bass 1", "Funk Bass 2", "Strat Sust", "Harp Harm", "Full Organ",
    "Full Draw", "Doo", "Zzz Vox", "Org Vox", "Male Vox", "Kalimba", "Xylo", "Marim Wave", "Log Drum",
    "AgogoBells", "Bottle Hit", "Gamelan 1", "Gamelan 2", "Gamelan 3", "Tabla", "Pole lp", "Pluck Harp",
    "Nylon Str", "Hooky", "Muters", "Klack Wave", "Crystal", "Digi Bell", "FingerBell", "Digi Chime",
    "Bell Wave", "Org Bell", "Scrape Gut", "Strat Atk", "Hellow Bs", "Piano Atk", "EP Hard", "Clear Keys",
    "EP Distone", "Flute Push", "Shami", "Wood Crak", "Kimba Atk", "Block", "Org Atk 1", "Org Atk 2",
    "Cowbell", "Sm Metal", "StrikePole", "Pizz", "Switch", "Tuba Slap", "Plink", "Plunk", "EP Atk", "TVF Trig",
    "Flute Tone", "Pan Pipe", "Bottle Blow", "Shaku Atk", "FlugelWave", "French", "White Noise", "Pink Noise",
    "Pitch Wind", "Vox Noise 1", "Vox Noise2", "Crunch Wind", "ThroatWind", "Metal Wind", "Windago",
    "Anklungs", "Wind Chime 1", "Ac Piano 1", "SA Rhodes 1", "SA Rhodes 2", "E.Piano 1", "E.Piano 2", "Clav 1",
    "Organ 1", "Jazz Organ", "Pipe Organ", "Nylon GTR", "6STR GTR", "GTR HARM", "Mute GTR 1", "Pop Strat",
    "Stratus", "SYN GTR", "Harp 1", "Pick Bass", "E.Bass", "Fretless 1", "Upright BS", "Slap Bass 1",
    "Slap & Pop", "Slap Bass 2", "Slap Bass 3", "Flute 1", "Trumpet 1", "Trombone 1", "Harmon Mute 1",
    "Alto Sax 1", "Tenor Sax 1", "Blow Pipe", "Trumpet SECT", "Strings", "SYN VOX 1", "SYN VOX 2", "Org Vox 2",
    "Pop Voice", "Fantasynth", "Fanta Bell", "Vibes", "Steel Drums", "MMM VOX", "Lead Wave", "Feedbackwave",
    "Rattles", "Tin Wave", "Spectrum 1", "Solid Kick", "Room Kick", "808 K", "Long Hard SN", "808 SN",
    "90's SN", "Bigshot SN", "Power SN", "Power Tom", "Closed HH1", "Closed HH2", "Open HH", "Crash Cym",
    "Ride Cym", "808 Claps", "Maraca", "Cabasa Up", "Cabasa Down", "Slap Cga", "Mute Cga 1", "Mute Cga 2",
    "Hi Conga", "Lo Conga", "Snaps", "Tambourine", "Cowbell 2", "Saw +DC", "Sqr +DC", "Pulse 1 +DC",
    "Pulse2 +DC", "Pulse3 +DC", "Pulse4 +DC", "Pulse5 +DC", "Triangle +DC", "Sine +DC", "Loop 1", "Loop 2",
    "Loop 3", "Loop 4",
};

/// The delay's tempo-synced note values, stored after the longest time.
constexpr std::array<std::string_view, 10> tempoNotes = {"16th",     "trip 8th", "8th", "trip 1/4", "dot 8th",
                                                         "1/4",      "trip 1/2", "dot 1/4", "1/2", "1/1"};

// The array's length is deduced, so lists of any size share this one function. The names are
// copied into strings, as makeOptions is given a vector of those.
template <std::size_t N>
OptionMap options(const std::array<std::string_view, N>& names) {
  return zv::ParmSpan::makeOptions(std::vector<std::string>(names.begin(), names.end()));
}

// Makes the picture file names from a count and a prefix: 5 and "jd990-struct-" give
// jd990-struct-1.pdf up to jd990-struct-5.pdf.
OptionMap imageOptions(int count, std::string_view prefix) {
  std::vector<std::string> names;
  for (int n = 0; n < count; ++n) names.push_back(jd990ImageName(n, prefix));
  return zv::ParmSpan::makeOptions(names);
}

}  // namespace

// The converter is made on the first call and lives until the program ends, as do the other
// converters and option maps below, so a returned reference can be kept.
const TextIso& jd990NoteNameIso() {
  static const TextIso iso = Miso::noteName("C-1");
  return iso;
}

// Four straight pieces follow the instrument's uneven steps of 10, 30, 200 and 500 Hz. Value 25
// gives 25 * 10 + 50 = 300 and 26 gives 26 * 30 - 460 = 320; 49 gives 1010 and 50 gives 1100; 85
// gives 8100 and 86 gives 8500; the top value 99 gives 15000. The ranges must stay gapless, since
// there is no fallback for a value between them.
const TextIso& jd990PhaserFreqIso() {
  static const TextIso iso = Miso::switcher({
                                 Check::range({0, 25}, Miso::m(10) >> Miso::a(50)),
                                 Check::range({26, 49}, Miso::m(30) >> Miso::a(-460)),
                                 Check::range({50, 85}, Miso::m(200) >> Miso::a(-8900)),
                                 Check::range({86, 99}, Miso::m(500) >> Miso::a(-34500)),
                             }) >>
                             Miso::hzKhz(1);
  return iso;
}

// The 1 is added before the scaling, so 0 shows as 0.1 Hz and 99 as 10 Hz. In the other order 0
// would come out as 1 Hz.
const TextIso& jd990ChorusRateIso() {
  static const TextIso iso = Miso::a(1) >> Miso::m(0.1f) >> Miso::round(1) >> Miso::unitFormat("Hz");
  return iso;
}

// The steps grow from 0.1 to 0.5 to 1 ms: 0 gives 0.1, 49 gives 5, 50 gives 5.5, 58 gives 9.5, 59
// gives 10 and 99 gives 50. The factors are a hair off those round steps, and the rounding at the
// end hides the difference.
const TextIso& jd990ChorusDelayIso() {
  static const TextIso iso = Miso::switcher({
                                 Check::range({0, 49}, Miso::m(0.100000046f) >> Miso::a(0.099999234f)),
                                 Check::range({50, 58}, Miso::m(0.50000054f) >> Miso::a(-19.50003f)),
                                 Check::range({59, 99}, Miso::m(0.99999994f) >> Miso::a(-48.999996f)),
                             }) >>
                             Miso::round(1) >> Miso::unitFormat("ms");
  return iso;
}

// Covers a full byte with two kinds of value: 0 to 245 are times and 246 to 255 are note lengths.
const TextIso& jd990DelayTimeIso() {
  static const TextIso iso = [] {
    std::vector<TextCheck> notes;
    for (std::size_t k = 0; k < tempoNotes.size(); ++k) {
      // The ten notes take the numbers after the last time, so 246 is a 16th and 255 is 1/1. Their
      // order in tempoNotes is therefore the stored order.
      notes.push_back(TextCheck::int_(246 + static_cast<int>(k), std::string(tempoNotes[k])));
    }
    // Five pieces with growing steps: 49 gives 5 ms, 59 gives 10, 60 gives 11, 89 gives 40, 90
    // gives 50, 104 gives 190, 105 gives 200 and 245 gives 3000. Each piece begins one step of its
    // own size after the previous one ends, except that 50 to 59 starts at 5.5.
    const TextIso times = Miso::switcher({
                              Check::range({0, 49}, Miso::m(0.10000044f) >> Miso::a(0.099992946f)),
                              Check::range({50, 59}, Miso::m(0.5000196f) >> Miso::a(-19.501074f)),
                              Check::range({60, 89}, Miso::m(1.0000008f) >> Miso::a(-49.000065f)),
                              Check::range({90, 104}, Miso::m(10) >> Miso::a(-850)),
                              Check::range({105, 245}, Miso::m(20) >> Miso::a(-1900)),
                          }) >>
                          Miso::msSec(2);
    // The notes are matched as single values; whatever matches none of them goes to the times.
    return Miso::switcher(std::move(notes), times);
  }();
  return iso;
}

// Centred on 49, in steps of 2: 0 shows -98%, 49 shows 0% and 99 shows 100%, so the two ends
// aren't symmetrical.
const TextIso& jd990FeedbackIso() {
  static const TextIso iso = Miso::a(-49) >> Miso::m(2) >> Miso::unitFormat("%");
  return iso;
}

// Steps of 0.1, 0.5 and 1 s: 79 gives 8, 80 gives 8.5, 95 gives 16, 96 gives 17 and 99 gives 20.
const TextIso& jd990ReverbTimeIso() {
  static const TextIso iso = [] {
    const TextIso seconds = Miso::switcher({
                                Check::range({0, 79}, Miso::m(0.10000001f) >> Miso::a(0.099999785f)),
                                Check::range({80, 95}, Miso::m(0.50000054f) >> Miso::a(-31.500046f)),
                                Check::range({96, 99}, Miso::m(1.000007f) >> Miso::a(-79.00069f)),
                            }) >>
                            Miso::round(1) >> Miso::unitFormat("s");
    // Some spans reach 127, past the times the instrument names; such a value shows (and is
    // typed back as) its stored number rather than an unreadable mark.
    return Miso::switcher({TextCheck::range({0, 99}, seconds)}, Miso::str("%g"));
  }();
  return iso;
}

// Values 0 to 100 show as -50 to 50 with 50 in the middle, and the three after them are modes
// instead of positions. They must be matched first, or 101 would read as 51.
const TextIso& jd990TonePanIso() {
  static const TextIso iso =
      Miso::switcher({TextCheck::int_(101, "Rnd"), TextCheck::int_(102, "Alt-L"), TextCheck::int_(103, "Alt-R")},
                     Miso::a(-50) >> Miso::str("%g"));
  return iso;
}

// Only 101 has a name; the other values show as their plain number.
const TextIso& jd990LfoDelayIso() {
  static const TextIso iso = Miso::switcher({TextCheck::int_(101, "Rel")}, Miso::str("%g"));
  return iso;
}

const OptionMap& jd990CtrlSrcOptions() {
  static const OptionMap map = options(ctrlSources);
  return map;
}

const OptionMap& jd990FxCtrlDestOptions() {
  static const OptionMap map = options(fxCtrlDests);
  return map;
}

const OptionMap& jd990DelayModeOptions() {
  static const OptionMap map = options(delayModes);
  return map;
}

const OptionMap& jd990ToneCtrlDestOptions() {
  static const OptionMap map = options(toneCtrlDests);
  return map;
}

// The span looks into the constant table, so nothing is copied and it never goes stale. An index
// into it starts at 0, with "Syn Saw 1".
std::span<const std::string_view> jd990WaveNames() { return waveNames; }

// File names count from 1 while n counts from 0, so n = 0 with "jd990-velo-" gives
// jd990-velo-1.pdf.
std::string jd990ImageName(int n, std::string_view prefix) { return std::string(prefix) + std::to_string(n + 1) + ".pdf"; }

// The count must match the number of structure pictures supplied, as the names are made without
// looking for the files.
const OptionMap& jd990StructImageOptions() {
  static const OptionMap map = imageOptions(5, "jd990-struct-");
  return map;
}

const OptionMap& jd990VeloImageOptions() {
  static const OptionMap map = imageOptions(6, "jd990-velo-");
  return map;
}

}  // namespace Velkor::JD990
