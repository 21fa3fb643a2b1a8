// The Proteus/2's own values: its factory preset names (64-127 stand for the user bank until
// one is loaded), its instrument menu over two ROMs, each stored as number | ROM << 8, and a
// chorus amount of 0-15.

#include "Sablo/Proteus/Proteus2.h"

#include <iterator>
#include <memory>
#include <span>
#include <string_view>

#include "Sablo/Rsrc.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"

namespace Sablo::Proteus2 {

using namespace zv;

namespace {

// clang-format off
constexpr std::string_view proteus2PresetTable[] = {
    "Solo Cello", "Solo Viola", "Solo Violin", "Quartet", "Solo Chamber", "Arco Basses",
    "Arco Celli", "Arco Violas", "Arco Violins", "Marcato 1", "Marcato 2", "Legato Str",
    "Concerto", "Pizz Basses", "Pizz Celli", "Pizz Violas", "Pizz Violins", "Pizzicato 1",
    "Pizzicato 2", "Trem Strings", "Tremulus", "Strgs/Flutes", "Resting Pad", "Divertimento",
    "Flute", "Piccolo", "Oboe", "English Horn", "Clarinet", "Bass Clarinet",
    "Bassoon", "Contrbassoon", "Chamber Winds", "Section Winds", "Epilogue", "Wind Stack",
    "French Horn 1", "French Horn 2", "Section Horns", "Trumpet 1", "Trumpet 2", "Two Trumpets",
    "Harmon Mute", "Trombone 1", "Trombone 2", "Tuba", "Back Brass", "Bright Brass",
    "Chamber Brass", "BrassStrings", "Timpani", "Gong/Cymbal", "Bass/Snare +", "Temple Block",
    "Xylophone", "Glockenspiel", "Celesta", "Tubular Bells", "Percussion 1", "Percussion 2",
    "Harp", "Harpstrings", "Harpsikord", "Notre Dame", "Winter Signs", "Deep Pad",
    "Portamento/F", "Bell Ensemble", "Cyberspace", "PizzMoogBass", "Marimbala", "Grim Reaper",
    "Tinker Bell", "Carousel", "Exotic Harp", "Darn Saucers", "Bronze Pad", "Vibraphone",
    "Astral Flute", "Kool Bass", "Sombre Winds", "Space Cowboy", "The Machine", "Early Perc",
    "Gently Now", "Piccolodeeyo", "Infinite One", "ShimmerWays", "Turbo Bass", "Requiem",
    "Wrong Room", "Analog Pad", "Chapel Organ", "Electrovocal", "Fat Boy Tuba", "SawBass/Lead",
    "Vienna Dream", "Vertigo Pad", "Tarkus Twin", "RoomOfStrings", "Magic Bells", "Reginatron",
    "Sub It!", "Psychlotron", "CloudChamber", "Sepulcher", "Lurch Pluck", "Pizz/Piccolo",
    "Vampirical", "String Thing", "Galapagos", "Square One", "Square Link", "<*>",
    "Sardonicus", "Master Tron", "Lo Wind Inst", "Sympathetic", "Wind Chimes", "Boat Haus",
    "Glitter God", "Story Bass", "Nice Night", "Prophet Lead", "Prophet Link", "Whistl'n Pim",
    "Link2Shimmer", "Ascending", "Harpsomatic", "Phaedra", "Cimbalon", "Recorder",
    "Koto", "Dream Garden", "Amplify Bass", "Asian Reed", "Soft Harp", "Jazz Bass",
    "Grandfather", "Classic Gtr", "Temple Bell", "StrHarmonic", "Cellophane", "Gamba Musik",
    "Quintoctave", "Basses&Vios", "Violin&Celli", "ArcoViolins", "Arco Duet", "Str Section",
    "Arco Strings", "In The Pit", "<<InThePit<<", "Rotary Chmbr", "Krummhorns", "C.Bsn/Dbl Bs",
    "Soft Flute", "Hi Wind Solo", "Verb Clarinet", "PiccoloPeace", "Flute/Oboe", "Clar./Flute",
    "Clar/Bassoon", "Double Reeds", "Bassoon/Horn", "Alto Flute", "WindEnsemble", "DblReeds/Hrn",
    "Verb Horn", "Xprsv Cornet", "Bone&Trumpet", "Bone&Tuba", "Trombones", "Sfz Brass",
    "Horn Vel+Wh", "Afroblocks", "Timba Mallet", "Timp w/Tone", "Bass Drum", "TimpLowBlock",
    "Deep Drum", "Triangle", "Big Log", "Gamelan", "Clarinet/Bb", "Clarinet/A",
    "BassClar/Bb", "EngHorn/F", "FrenchHorn/F", "Trumpet/Bb", "Trumpet/D", "Default",
};
// The position is the preset number: "Solo Cello" is 0, "Winter Signs" 64, "Ascending" 127 and
// "Harpsomatic" 128, so the user bank's range starts and ends in the middle of a source row. As
// the size is left to the rows, this check is what stops a lost or extra name from moving the
// later ones to a neighbouring number. Swapped names would pass it.
static_assert(std::size(proteus2PresetTable) == 192);

// Rows hold number, ROM and name, in menu order rather than by number: "Tremolande", 13, stands
// before "Strings 1", 11. The ROM is part of the identity, because numbers recur: "Arco Basses" is
// 1 | 1 << 8 = 257 and "Solo Cello" 1 | 2 << 8 = 513. A menu position is therefore no stored
// value; "Solo Cello" sits at position 15. "None" belongs to ROM 1 and is stored as 256, not 0. A
// number has to stay below 256, or it would run into the ROM bits.
constexpr Proteus::Voice::Instrument proteus2InstrumentTable[] = {
    {0, 1, "None"}, {1, 1, "Arco Basses"}, {2, 1, "Arco Celli"}, {3, 1, "Arco Violas"},
    {4, 1, "ArcoViolins"}, {5, 1, "Dark Basses"}, {6, 1, "Dark Celli"}, {7, 1, "Dark Violas"},
    {8, 1, "DarkViolins"}, {9, 1, "Low Tremolo"}, {10, 1, "HighTremolo"}, {13, 1, "Tremolande"},
    {11, 1, "Strings 1"}, {12, 1, "Strings 2"}, {14, 1, "Strings 3"}, {1, 2, "Solo Cello"},
    {2, 2, "Solo Viola"}, {3, 2, "Solo Violin"}, {5, 2, "Quartet 1"}, {6, 2, "Quartet 2"},
    {7, 2, "Quartet 3"}, {8, 2, "Quartet 4"}, {4, 2, "Gambambo"}, {9, 2, "Pizz Basses"},
    {10, 2, "Pizz Celli"}, {11, 2, "Pizz Violas"}, {12, 2, "Pizz Violin"}, {13, 2, "Pizzicombo"},
    {15, 1, "Flute w/Vib"}, {63, 1, "Flute noVib"}, {65, 1, "Alt. Flute"}, {16, 1, "Piccolo"},
    {14, 2, "Bass Clar."}, {15, 2, "Clarinet"}, {16, 2, "B.Clar/Clar"}, {17, 2, "Cntrbassoon"},
    {18, 2, "Bassoon"}, {19, 2, "EnglishHorn"}, {20, 2, "Oboe w/Vib"}, {30, 2, "Oboe noVib"},
    {79, 2, "Alt. Oboe"}, {21, 2, "Woodwinds"}, {17, 1, "Hi Trombone"}, {64, 1, "Lo Trombone"},
    {18, 1, "mf Trumpet"}, {19, 1, "ff Trumpet"}, {22, 2, "Harmon Mute"}, {20, 1, "mf Fr. Horn"},
    {21, 1, "ff Fr. Horn"}, {22, 1, "Tuba"}, {23, 1, "ff Brass"}, {24, 1, "mf Brass"},
    {25, 1, "Harp"}, {26, 1, "Xylophone"}, {27, 1, "Celesta"}, {28, 1, "Triangle"},
    {29, 1, "Bass Drum"}, {30, 1, "Snare Drum+"}, {31, 1, "Piatti"}, {32, 1, "TempleBlock"},
    {33, 1, "Glocknspiel"}, {34, 1, "Percussion1"}, {35, 1, "Percussion2"}, {36, 1, "Low Perc 2"},
    {37, 1, "High Perc 2"}, {23, 2, "TubularBell"}, {24, 2, "Timpani"}, {25, 2, "Timp/T.Bell"},
    {26, 2, "Tamborine"}, {27, 2, "Tam Tam"}, {28, 2, "Percussion3"}, {29, 2, "Special FX"},
    {38, 1, "Oct 1 Sine"}, {39, 1, "Oct 2 All"}, {40, 1, "Oct 3 All"}, {41, 1, "Oct 4 All"},
    {42, 1, "Oct 5 All"}, {43, 1, "Oct 6 All"}, {44, 1, "Oct 7 All"}, {45, 1, "Oct 2 Odd"},
    {46, 1, "Oct 3 Odd"}, {47, 1, "Oct 4 Odd"}, {48, 1, "Oct 5 Odd"}, {49, 1, "Oct 6 Odd"},
    {50, 1, "Oct 7 Odd"}, {51, 1, "Oct 2 Even"}, {52, 1, "Oct 3 Even"}, {53, 1, "Oct 4 Even"},
    {54, 1, "Oct 5 Even"}, {55, 1, "Oct 6 Even"}, {56, 1, "Oct 7 Even"}, {57, 1, "Low Odds"},
    {58, 1, "Low Evens"}, {59, 1, "FourOctaves"}, {32, 2, "Sine Wave"}, {33, 2, "Tri Wave"},
    {34, 2, "Square Wave"}, {35, 2, "Pulse 33%"}, {36, 2, "Pulse 25%"}, {37, 2, "Pulse 10%"},
    {38, 2, "Sawtooth"}, {39, 2, "SawOddGone"}, {40, 2, "Ramp"}, {41, 2, "RampEveOnly"},
    {42, 2, "Vio Essence"}, {43, 2, "Buzzoon"}, {44, 2, "Brassy Wave"}, {45, 2, "Reedy Buzz"},
    {46, 2, "Growl Wave"}, {47, 2, "HarpsiWave"}, {48, 2, "Fuzzy Gruzz"}, {49, 2, "Power 5ths"},
    {50, 2, "Filt Saw"}, {51, 2, "Ice Bell"}, {52, 2, "Bronze Age"}, {53, 2, "Iron Plate"},
    {54, 2, "Aluminum"}, {55, 2, "Lead Beam"}, {56, 2, "SteelXtract"}, {57, 2, "WinterGlass"},
    {58, 2, "TwnBellWash"}, {59, 2, "Orch Bells"}, {60, 2, "Tubular SE"}, {61, 2, "SoftBellWav"},
    {62, 2, "Swirly"}, {63, 2, "Tack Attack"}, {64, 2, "ShimmerWave"}, {65, 2, "Moog Lead"},
    {66, 2, "B3 SE"}, {67, 2, "Mild Tone"}, {68, 2, "Piper"}, {69, 2, "Ah Wave"},
    {70, 2, "Vocal Wave"}, {71, 2, "Fuzzy Clav"}, {72, 2, "Electrhode"}, {73, 2, "Whine 1"},
    {74, 2, "Whine 2"}, {75, 2, "Metal Drone"}, {76, 2, "Silver Race"}, {77, 2, "MetalAttack"},
    {78, 2, "Filter Bass"}, {31, 2, "UprightPizz"}, {60, 1, "NylonPluck1"}, {61, 1, "NylonPluck2"},
    {62, 1, "PluckedBass"},
};
// ROM 1 supplies numbers 0-65, which is 66 rows, and ROM 2 numbers 1-79, which is 79 more, 145
// together. No pair of number and ROM occurs twice, a rule this count can't check and a new row
// has to keep, since two rows with one stored value could not be told apart when a patch is read
// back.
static_assert(std::size(proteus2InstrumentTable) == 145);
// clang-format on

}  // namespace

// Hands out a view of the table, not a copy. The table and its literals have static storage, so
// the view stays valid until the program ends.
std::span<const std::string_view> presetNames() { return proteus2PresetTable; }

// The order of this list is the order of the menu, so rows may be moved for the reader's sake
// without changing what a patch stores, as long as number and ROM move along with the name.
Proteus::Voice::Instruments Voice::instruments() { return proteus2InstrumentTable; }

// Starting point of the chain that runs through patchTruss() and bankTruss() to editorTruss() and
// moduleTruss(). It must not call any of those itself, because a static that is asked for again
// during its own initialisation is undefined behaviour.
const Parms& Voice::parms() {
  // This is where the two ROMs and the wider chorus enter the shared list: chorusMax is 15 here,
  // which gives sixteen steps, 0-15. The language runs this initialiser once even if several
  // threads arrive together, and if it throws, the next call tries again.
  static const Parms list = Proteus::Voice::parms(instruments(), chorusMax);
  return list;
}

// Returns a reference to the one static object, so repeated calls give the same description and
// callers may compare or keep it.
const Proteus::Voice::TrussRef& Voice::patchTruss() {
  // The initial file must come from this model. A bare 1 in an instrument field, valid on the
  // Proteus/1, matches no row here, where the lowest stored value is 256.
  static const auto truss = Proteus::Voice::patchTruss(parms(), Rsrc::syx("proteus2-voice"));
  return truss;
}

const Proteus::Voice::BankRef& Voice::bankTruss() {
  // Asking for patchTruss() first settles the order of construction: the patch description exists
  // before the bank that is made of such patches.
  static const auto bank = Proteus::Voice::bankTruss(patchTruss(), Rsrc::syx("proteus2-voice-bank"));
  return bank;
}

const std::shared_ptr<const BasicEditorTruss>& editorTruss() {
  // The names go in as the full list of 192, user range included, so the editor has a name for
  // presets 64-127 before a bank is loaded. The patch and the bank handed over here share one
  // parameter list, that of Voice::parms().
  static const auto truss = Proteus::editorTruss("Proteus/2", Voice::patchTruss(), Voice::bankTruss(), presetNames());
  return truss;
}

const std::shared_ptr<const BasicModuleTruss>& moduleTruss() {
  // The module takes the chorus limit from the constant that Voice::parms() used, so a change to
  // it in the header reaches both the stored range and the module.
  static const auto truss = Proteus::moduleTruss(editorTruss(), "proteus2", chorusMax);
  return truss;
}

}  // namespace Sablo::Proteus2
