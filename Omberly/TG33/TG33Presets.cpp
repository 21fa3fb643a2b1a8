/*
 * Holds the names of the preset voices as fixed text, one inner list per preset bank, built on the
 * first call and returned by reference.
 */
#include "Omberly/TG33/TG33.h"

namespace Omberly::TG33 {

// The outer index picks the bank and the inner index the voice, both from 0: [0][63] is "DR*EFX"
// and [1][0] is "EP*Arlad". Neither index is checked here.
const std::vector<std::vector<std::string>>& presetVoiceNames() {
  // Position is the only link between a name and its voice, so inserting or removing an entry
  // would shift the names after it. Both lists hold 64 names, the same count as a voice bank.
  static const std::vector<std::vector<std::string>> names = {
      {"SP*Pro33", "SP*Echo",  "SP*BelSt", "SP*Full",  "SP*Ice",   "SP*Dandy", "SP*Arkle", "SP*BrVec", "SP*Matrx", "SP*Gut",
       "SP*Omni",  "SP*Oiled", "SP*Ace",   "SP*Quire", "SP*Digit", "SP*Swell", "SC:Groov", "SC*Airy",  "SC*Solid", "SC*Sweep",
       "SC*Drops", "SC*Euro",  "SC*Decay", "SC:Steel", "SC*Rude",  "SC*Bellz", "SC*Pluck", "SC*Glass", "SC*Wood",  "SC*Wire",
       "SC*Cave",  "SC*Wispa", "SL*Sync",  "SL*VCO",   "SL*Chic",  "SL:Mini",  "SL*Wisul", "SL*Blues", "SL:Cosmo", "SL*Super",
       "ME*Vecta", "ME*NuAge", "PC*Hit+",  "ME*Glace", "ME*Astro", "ME*Vger",  "ME*Hitch", "ME*Indus", "SE*Mount", "SE*5.PM",
       "SE*FlyBy", "SE*Fear",  "SE:Wolvs", "SE*Hades", "SE*Neuro", "SE*Angel", "SQ:MrSeq", "SQ:It",    "SQ*Id",    "SQ*Wrapa",
       "SQ*TG809", "SQ*Devol", "DR:Kit",   "DR*EFX"},
      {"EP*Arlad", "AP*Piano", "EP*Malet", "AP*ApStr", "EP*DX6Op", "EP*Pin",   "EP*NewDX", "EP*Fosta", "OR*Gospl", "OR*Rock",
       "OR*Pipe",  "OR*Perc",  "KY*Squez", "KY*Hrpsi", "KY*Celst", "KY*Clavi", "BA*Slap",  "BA*Atack", "BA*Seq",   "BA*Trad",
       "BA*Pick",  "BA*Syn",   "BA:Rezz",  "BA:Unisn", "BA:Fingr", "BA*Frtls", "BA:Wood",  "PL*Foksy", "PL*12Str", "PL*Mute",
       "PL*Nylon", "PL*Dist",  "BR*Power", "BR*Fanfr", "BR*Class", "BR*Reeds", "BR*Chill", "BR*Zeus",  "BR*Moot",  "BR*Anlog",
       "BR:FrHrn", "BR:Trmpt", "BR*Tromb", "WN*Sax",   "WN:Pan",   "WN:Oboe",  "WN:Clart", "WN:Flute", "ST*Arco",  "ST:Chmbr",
       "ST*Full",  "ST:Pizza", "ST*CelSt", "ST*Exel",  "ST*Synth", "ST*Eroid", "CH*Modrn", "CH*Duwop", "CH*Itopy", "CH*Astiz",
       "PC:Marim", "PC:Vibes", "PC*Bells", "PC*Clang"},
  };
  return names;
}

}  // namespace Omberly::TG33
