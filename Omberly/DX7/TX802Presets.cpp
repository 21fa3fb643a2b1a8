/*
 * Holds the names of the two preset voice banks as choices for the performance page's voice
 * select. `voiceSelectOptions` takes the first map for bank value 2 and the second for bank value
 * 3. Each map is made from its list at the first call and then handed out by reference, so callers
 * that want to alter it work on a copy.
 */
#include <string>
#include <vector>

#include "Omberly/DX7/TX802.h"
#include "ZVAPI/Parameters/Parm.h"

namespace Omberly::TX802 {

// The order of the list is data: a name's place decides which voice number it is offered for.
// There are 64 names, eight to a line, as many as the six-bit number can tell apart. A name left
// out would shift all that follow.
const std::map<int, std::string>& presetVoiceOptionsA() {
  static const auto map = zv::ParmSpan::makeNumberedOptions(
      {"MellowHorn", "MarnoBrass", "ReverbBras", "Tuba",       "Trombone",   "HardTrumps", "Trumpet A",  "MarnoTrpt",
       "Trumpet B",  "FrenchHorn", "Strings",    "HallOrch",   "NewOrchest", "Analog-Str", "LiveStrg",   "Bowed Bass",
       "EleCello A", "EleCello B", "Violins",    "Bassoon",    "Clarinet",   "Oboe",       "Flute",      "Song Flute",
       "SpitFlute",  "PanFloot",   "Piccolo",    "Sax",        "Harmonica",  "Harp",       "EbonyIvory", "PianoBrite",
       "Piano 1",    "Piano 2",    "KnockRoad",  "RubbaRoad",  "HardRoads",  "FullTines",  "ClaviStuff", "Clavi",
       "Clavecin",   "ClaviPluck", "NasalClav",  "HarpsiBox",  "HarpsiWire", "WireStrg A", "WireStrg B", "TouchOrgan",
       "ShOrgan",    "TapOrgan",   "BriteOrgan", "MagicOrgan", "SoftOrgan",  "PipeOrgan",  "PuffOrgan1", "PuffPipes",
       "PuffOrgan2", "Harmonium1", "Harmonium2", "Whisper A",  "Choir",      "LadyVox",    "MaleChoir",  "Whisper B"},
      1);
  return map;
}

// Made in the same way as the first bank, with 64 names as well, so a voice number valid in one
// bank is valid in the other.
const std::map<int, std::string>& presetVoiceOptionsB() {
  static const auto map = zv::ParmSpan::makeNumberedOptions(
      {"SuperBass",  "StringBass", "SkweekBass", "SmoohBass",  "BopBass",    "OwlBass",    "JazzBass",   "HardBass",
       "GuitarBox",  "PickGuitar", "FingaPicka", "LeadaPicka", "YesBunk",    "12 Strings", "Classipika", "Shami",
       "Maribumba",  "DX Marimba", "Nu Marimba", "StonePhone", "VibraPhone", "Celeste",    "Swissnare",  "Tom C4",
       "CongaDrum",  "Tub Bells",  "Gong",       "Tinpani",    "Claves",     "Bells",      "SteelCans",  "Handrum",
       "Analog-X",   "FMilters",   "Phasers",    "Ensemble",   "MalletHorn", "FM-Growth",  "ElectoComb", "ClariSolo",
       "PitchaPad",  "ClaviBrass", "WhapSynth",  "Whasers",    "Fifths",     "ElecBrass",  "ElectroBak", "HarmoSynth",
       "PianoBells", "St.Elmo's",  "MilkyWays",  "Pluk",       "TingVoice",  "Plukatan",   "OctiLate",   "LateDown",
       "Glastine",   "BellWahh",   "RubberGong", "Wallop",     "Explosion",  "TevamCycle", "Thunderon",  "Science"},
      1);
  return map;
}

}  // namespace Omberly::TX802
