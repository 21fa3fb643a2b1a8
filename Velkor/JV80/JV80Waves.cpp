// The value lists of the JV-80/JV-880 tone that are made at run time: the controller
// destinations, the wave numbers and the names of the 129 internal waves.

#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "Velkor/JD800Shared.h"
#include "Velkor/JV80/JV80.h"
#include "Velkor/JV80/JV80Lists.h"
#include "ZVAPI/Parameters/Parm.h"

namespace Velkor::JV80 {
namespace {

// The number inside each text is typed by hand and is one more than the entry's index: entry 0 is
// "1: Ac Piano 1". Inserting or removing a name moves all entries after it, so their numbers have
// to be changed too.
constexpr std::string_view internalWaves[] = {
    "1: Ac Piano 1", "2: SA Rhodes 1", "3: SA Rhodes 2", "4: E.Piano 1",
    "5: E.Piano 2", "6: Clav 1", "7: Organ 1", "8: Jazz Organ",
    "9: Pipe Organ", "10: Nylon GTR", "11: 6STR GTR", "12: GTR HARM",
    "13: Mute GTR 1", "14: Pop Strat", "15: Stratus", "16: SYN GTR",
    "17: Harp 1", "18: SYN Bass", "19: Pick Bass", "20: E.Bass",
    "21: Fretless 1", "22: Upright BS", "23: Slap Bass 1", "24: Slap & Pop",
    "25: Slap Bass 2", "26: Slap Bass 3", "27: Flute 1", "28: Trumpet 1",
    "29: Trombone 1", "30: Harmon Mute1", "31: Alto Sax 1", "32: Tenor Sax 1",
    "33: French 1", "34: Blow Pipe", "35: Bottle", "36: Trumpet SECT",
    "37: ST.Strings-A", "38: ST.Strings-L", "39: Mono Strings", "40: Pizz",
    "41: SYN VOX 1", "42: SYN VOX 2", "43: Male Ooh", "44: ORG VOX",
    "45: VOX Noise", "46: Soft Pad", "47: JP Strings", "48: Pop Voice",
    "49: Fine Wine", "50: Fantasynth", "51: Fanta Bell", "52: ORG Bell",
    "53: Agogo", "54: Bottle Hit", "55: Vibes", "56: Marimba wave",
    "57: Log Drum", "58: DIGI Bell 1", "59: DIGI Chime", "60: Steel Drums",
    "61: MMM VOX", "62: Spark VOX", "63: Wave Scan", "64: Wire String",
    "65: Lead Wave", "66: Synth Saw 1", "67: Synth Saw 2", "68: Synth Saw 3",
    "69: Synth Square", "70: Synth Pulse1", "71: Synth Pulse2", "72: Triangle",
    "73: Sine", "74: ORG Click", "75: White Noise", "76: Wind Agogo",
    "77: Metal Wind", "78: Feedbackwave", "79: Anklungs", "80: Wind Chimes",
    "81: Rattles", "82: Tin Wave", "83: Spectrum 1", "84: 808 SNR 1",
    "85: 90's Snare", "86: Piccolo SN", "87: LA Snare", "88: Whack Snare",
    "89: Rim Shot", "90: Bright Kick", "91: Verb Kick", "92: Round Kick",
    "93: 808 Kick", "94: Closed HAT 1", "95: Closed HAT 2", "96: Open HAT 1",
    "97: Crash 1", "98: Ride 1", "99: Ride Bell 1", "100: Power Tom Hi",
    "101: Power Tom Lo", "102: Cross Stick1", "103: 808 Claps", "104: Cowbell 1",
    "105: Tambourine", "106: Timbale", "107: CGA Mute Hi", "108: CGA Mute Lo",
    "109: CGA Slap", "110: Conga Hi", "111: Conga Lo", "112: Maracas",
    "113: Cabasa Cut", "114: Cabasa Up", "115: Cabasa Down", "116: REV Steel DR",
    "117: REV Tin Wave", "118: REV SN i", "119: REV SN 2", "120: REV SN 3",
    "121: REV SN 4", "122: REV Kick 1", "123: REV Cup", "124: REV Tom",
    "125: REV Cow Bell", "126: REV TAMS", "127: REV Conga", "128: REV Maracas",
    "129: REV Crash 1",
};
// The array takes its size from its contents, and two string literals with a missing comma between
// them join silently into one. That would leave 128 entries and stop the build here. A wrong order
// or a wrong number is not caught.
static_assert(std::size(internalWaves) == 129);

}  // namespace

// Made on the first call and kept, like the two lists below, so callers may hold the reference.
// The texts come from a table declared outside this file.
const OptionMap& jv80ToneCtrlDestOptions() {
  static const OptionMap map = jd800MakeOptions(jv80ToneCtrlDests);
  return map;
}

// Plain numbers for waves that have no names in this file.
const OptionMap& jv80WaveNumberOptions() {
  static const OptionMap map = [] {
    std::vector<std::string> texts;
    // Counts from 1 to 255 inclusive, giving 255 texts at indexes 0 to 254. Starting at 1 keeps
    // the numbering in step with the named list: index 74 is "75" here and "75: White Noise"
    // there.
    for (int k = 1; k <= 255; ++k) texts.push_back(std::to_string(k));
    return zv::ParmSpan::makeOptions(texts);
  }();
  return map;
}

// Uses the texts as they stand, numbers included, so nothing is added to them at run time.
const OptionMap& jv80InternalWaveOptions() {
  static const OptionMap map = jd800MakeOptions(internalWaves);
  return map;
}

}  // namespace Velkor::JV80
