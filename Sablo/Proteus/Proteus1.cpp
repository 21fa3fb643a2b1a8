// The Proteus/1's own values: its factory preset names (64-127 stand for the user bank until
// one is loaded), its ROM of 126 instruments, each stored as its own number, and the chorus
// switched on or off. The names are the instrument's own, trailing blanks included.

#include "Sablo/Proteus/Proteus1.h"

#include <iterator>
#include <memory>
#include <span>
#include <string_view>

#include "Sablo/Rsrc.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"

namespace Sablo::Proteus1 {

using namespace zv;

namespace {

// clang-format off
constexpr std::string_view proteus1PresetTable[] = {
    "Stereo Piano", "Hall Strings", "InChoirIrie", "Big City Brass", "Stereo Sax", "Acou. Guitar",
    "Modern Guitar", "Thunder Bass", "MiniMoog Bass", "B3 Mod->Leslie", "Phantazia", "Zound Trax",
    "Vibe n Me", "Tiki Threat", "Rock Drums 1", "Metal Vapor", "Heaven", "Verb Flute",
    "Electric Piano", "French Horn Sect.", "Velocity Falls", "Stereo Mutes", "Stone Bass & Har.", "Slap/Pop Bass",
    "Rap Bass", "Special FX 1", "Har. Synth", "Beyond FM", "Kyoto Forest", "Balinesia",
    "Latin Drums", "Wind Chimes", "Harpsikord", "String Orchestra", "Human Voices", "Baritone Sax",
    "Solo Trumpet", "12 String", "Modern Harp", "String Bass/Piano", "Mythical Pad", "PianoBell",
    "Noh Way!", "Empyrean", "Glockenspiel", "Wide Marimba", "Latin Percussion", "SpaceBkwdGuitar",
    "Grand Piano", "Flange String", "White Veil", "Dark World", "Tarno Solos", "Solo Trombone",
    "Xpr. El. Guitar", "Space Bass Pad", "Dune", "QF’s Wine", "Octave Choir", "Gitano",
    "Thai Bath House", "Medicine Drum", "Radical Drum", "Mtlphone Arp. 9", "FM Style Piano", "Tovek Strings",
    "WeAteFlangers", "Space Clavier", "Hard Trumpet", "Ball Game", "Clean Stratocaster", "Noze Bass/Pad",
    "Wide Neck", "Space Horn", "Blue Ice", "Embered Tines", "Odd Vibes", "Bright Steel",
    "Native Power", "Insects", "Vibrant Piano", "Emperor", "NoiseFree LA", "Orchestral Brass",
    "Low Octave Bones", "Synthibell", "Space Steel", "Jet Boom", "Jet Boom", "Squarish Lead",
    "Synth String", "Space Trumpet", "Metal Throat", "Light Mallet", "Congablock", "Hold & Sample",
    "Piano Drama", "Punctuate", "Lunar Window", "Reedy Keys", "String Swell", "Jingle Pad",
    "Solo Lead", "Buzzy Frets", "Bass & Synth", "Gillectro", "Pop Pad", "Vantrel",
    "Malletumba", "Slippery Bass", "Hall 2 Strings", "Hall 2 Link", "Brellow Grand", "STRings",
    "Sharp Edge", "Uboe", "Vibes/Choir", "Solo Synth 3", "Rock Gitaro", "Animal 1",
    "Animal", "Bed Tine", "Mr. Minister", "Bone Face", "Tremolo Vibe", "Dulcimer",
    "Block Head", "Barber Pole", "Piano & Synth", "String Chamber", "Breathy Flute", "Trumpet Combo",
    "New Orchestra", "Ster. Acou. Guitar", "Shamisen", "Stone Slap Bass", "Rock Attitude", "Tocatta Seven",
    "Pop Art", "Mini Solo", "Airimba", "Steel Drums", "Modern Drums", "Space Texture",
    "Saloon Piano", "Crystal Choir", "Herbal Verbal", "Section Falls", "Section Horns", "Hollow Solo",
    "Fat Boy Bass", "Orchestra Hit", "Keys Please", "Metal Toys", "Weather", "Crazy Man",
    "Clock Chimes", "Vibe & Marimba", "Ster. Slap Drum", "Flying Module", "Low Grand", "Bright Piano",
    "Xpressive String", "String Vel. ->Atk.", "Choir", "Dark Choir", "Soprano Reed", "Alto Sax",
    "Tenor Sax", "Synth. Clarinet", "French Horn", "Trombone 2", "Tromb./Trumpet", "Guitar Mutes",
    "Electric Guitar", "Ster. El. Guitar", "Rock Bass", "Flint Bass", "Bass Synth. 2", "Harmonics",
    "Marimba", "Vibes Whl-Mod.", "Percussives", "Rock Drums 2", "Rock Drums 3", "Snares/Drums",
    "Kick Drums", "Cymbals", "Tom Toms", "Conga Trans.", "Block Trans.", "Default Patch",
};
// The array takes its size from its rows, so a name dropped or doubled would still compile and
// shift the later names by one preset. This check catches a wrong count, but not two names in the
// wrong order. The index is the preset number: "Stereo Piano" is 0, "FM Style Piano" is 64, where
// the user bank's range starts, and "Piano & Synth" is 128, the first after it. Look presets up by
// number, since a name can repeat: "Jet Boom" is both 87 and 88.
static_assert(std::size(proteus1PresetTable) == 192);

// A row holds the instrument's number, its ROM and its menu name. The ROM is 0 throughout, so
// number | ROM << 8 leaves the number itself: "Marimba" gives 49 | 0 << 8 = 49. The numbers run
// from 0 to 125 without a gap, so position and stored value coincide, and a row put in the middle
// would break that for the rows after it. "None" is an ordinary row with the value 0.
constexpr Proteus::Voice::Instrument proteus1InstrumentTable[] = {
    {0, 0, "None"}, {1, 0, "Piano"}, {2, 0, "Piano Pad"}, {3, 0, "Loose Piano"},
    {4, 0, "Tight Piano"}, {5, 0, "Strings"}, {6, 0, "Long Strings"}, {7, 0, "Slow Strings"},
    {8, 0, "Dark Strings"}, {9, 0, "Voices"}, {10, 0, "Slow Voices"}, {11, 0, "Dark Choir"},
    {12, 0, "Synth Flute"}, {13, 0, "Soft Flute"}, {14, 0, "Alto Sax"}, {15, 0, "Tenor Sax"},
    {16, 0, "Baritone Sax "}, {17, 0, "Dark Sax"}, {18, 0, "Soft Trumpet "}, {19, 0, "Dark Soft Trumpet"},
    {20, 0, "Hard Trumpet"}, {21, 0, "Dark Hard Trumpet"}, {22, 0, "Horn Falls"}, {23, 0, "Trombone 1"},
    {24, 0, "Trombone 2"}, {25, 0, "French Horn"}, {26, 0, "Brass 1"}, {27, 0, "Brass 2"},
    {28, 0, "Brass 3"}, {29, 0, "Trombone/Sax"}, {30, 0, "Guitar Mute"}, {31, 0, "Electric Guitar"},
    {32, 0, "Acoustic Guitar"}, {33, 0, "Rock Bass"}, {34, 0, "Stone Bass"}, {35, 0, "Flint Bass"},
    {36, 0, "Funk Slap"}, {37, 0, "Funk Pop"}, {38, 0, "Harmonics"}, {39, 0, "Rock/Harmonics"},
    {40, 0, "Stone/Harmonics"}, {41, 0, "Nose Bass"}, {42, 0, "Bass Synth 1"}, {43, 0, "Bass Synth 2"},
    {44, 0, "Synth Pad"}, {45, 0, "Medium Envelope Pad "}, {46, 0, "Long Envelope Pad"}, {47, 0, "Dark Synth"},
    {48, 0, "Percussive Organ"}, {49, 0, "Marimba"}, {50, 0, "Vibraphone"}, {51, 0, "All Percussion (balanced levels)"},
    {52, 0, "All Percussion (unbalanced levels)"}, {53, 0, "Standard Percussion Setup 1"}, {54, 0, "Standard Percussion Setup 2"}, {55, 0, "Standard Percussion Setup 3"},
    {56, 0, "Kicks"}, {57, 0, "Snares"}, {58, 0, "Toms"}, {59, 0, "Cymbals"},
    {60, 0, "Latin Drums"}, {61, 0, "Latin Percussion"}, {62, 0, "Agogo Bell"}, {63, 0, "Woodblock"},
    {64, 0, "Conga"}, {65, 0, "Timbale"}, {66, 0, "Ride Cymbal"}, {67, 0, "Percussion FX1"},
    {68, 0, "Percussion FX2"}, {69, 0, "Metal"}, {70, 0, "Oct 1 (Sine)"}, {71, 0, "Oct 2 All"},
    {72, 0, "Oct 3 All"}, {73, 0, "Oct 4 All"}, {74, 0, "Oct 5 All"}, {75, 0, "Oct 6 All"},
    {76, 0, "Oct 7 All"}, {77, 0, "Oct 2 Odd"}, {78, 0, "Oct 3 Odd"}, {79, 0, "Oct 4 Odd"},
    {80, 0, "Oct 5 Odd"}, {81, 0, "Oct 6 Odd"}, {82, 0, "Oct 7 Odd"}, {83, 0, "Oct 2 Even"},
    {84, 0, "Oct 3 Even"}, {85, 0, "Oct 4 Even"}, {86, 0, "Oct 5 Even"}, {87, 0, "Oct 6 Even"},
    {88, 0, "Oct 7 Even"}, {89, 0, "Low Odds"}, {90, 0, "Low Evens"}, {91, 0, "Four Octaves"},
    {92, 0, "Synth Cycle 1"}, {93, 0, "Synth Cycle 2"}, {94, 0, "Synth Cycle 3"}, {95, 0, "Synth Cycle 4"},
    {96, 0, "Fundamental Gone 1"}, {97, 0, "Fundamental Gone 2"}, {98, 0, "Bite Cycle"}, {99, 0, "Buzzy Cycle 1"},
    {100, 0, "Metalphone 1"}, {101, 0, "Metalphone 2"}, {102, 0, "Metalphone 3"}, {103, 0, "Metalphone 4"},
    {104, 0, "Duck Cycle 1"}, {105, 0, "Duck Cycle 2"}, {106, 0, "Duck Cycle 3"}, {107, 0, "Wind Cycle 1"},
    {108, 0, "Wind Cycle 2"}, {109, 0, "Wind Cycle 3"}, {110, 0, "Wind Cycle 4"}, {111, 0, "Organ Cycle 1"},
    {112, 0, "Organ Cycle 2"}, {113, 0, "Noise"}, {114, 0, "Stray Voice 1"}, {115, 0, "Stray Voice 2"},
    {116, 0, "Stray Voice 3"}, {117, 0, "Stray Voice 4"}, {118, 0, "Synth String 1"}, {119, 0, "Synth String 2"},
    {120, 0, "Animals"}, {121, 0, "Reed"}, {122, 0, "Pluck 1"}, {123, 0, "Pluck 2"},
    {124, 0, "Mallet 1"}, {125, 0, "Mallet 2"},
};
// Numbers 0-125 make 126 rows. The check covers the count alone, so whoever adds a row must also
// see that its number equals its position, as the header promises.
static_assert(std::size(proteus1InstrumentTable) == 126);
// clang-format on

}  // namespace

// The span points into the constexpr table and its texts are string literals. Both last as long as
// the program, so a caller may keep the view without copying the names.
std::span<const std::string_view> presetNames() { return proteus1PresetTable; }

// Voice is the namespace the header declares inside Proteus1, while Proteus::Voice is the one both
// models share. A definition under a qualified name needs a matching declaration already in sight,
// so a changed signature has to change in the header too.
Proteus::Voice::Instruments Voice::instruments() { return proteus1InstrumentTable; }

// The accessors from here on feed one another: the module asks for the editor, the editor for the
// patch and the bank, and those lead back to this list. Because the values are function-local
// statics, the first call pulls in what it needs, whatever order the source files are initialised
// in. The chain must stay one-way, since re-entering a static that is still being initialised is
// undefined.
const Parms& Voice::parms() {
  // The full name Proteus::Voice::parms picks the shared builder rather than this function of the
  // same name. With chorusMax at 1, the chorus value has the two states 0 and 1.
  static const Parms list = Proteus::Voice::parms(instruments(), chorusMax);
  return list;
}

const Proteus::Voice::TrussRef& Voice::patchTruss() {
  // The initial file has to hold data of this model, because the two models store instruments
  // differently: the first after "None" is 1 here, but 1 | 1 << 8 = 257 on the Proteus/2.
  static const auto truss = Proteus::Voice::patchTruss(parms(), Rsrc::syx("proteus1-voice"));
  return truss;
}

// Built on the same patch description that editorTruss() receives, so a patch inside the bank and
// the one being edited agree on their parameters.
const Proteus::Voice::BankRef& Voice::bankTruss() {
  static const auto bank = Proteus::Voice::bankTruss(patchTruss(), Rsrc::syx("proteus1-voice-bank"));
  return bank;
}

const std::shared_ptr<const BasicEditorTruss>& editorTruss() {
  // auto must come out as the very pointer type the function returns. With a factory that returned
  // another, merely convertible pointer, the return statement would bind its reference to a
  // temporary that is gone before the caller can use it.
  static const auto truss = Proteus::editorTruss("Proteus/1", Voice::patchTruss(), Voice::bankTruss(), presetNames());
  return truss;
}

const std::shared_ptr<const BasicModuleTruss>& moduleTruss() {
  // chorusMax goes in here as well as in Voice::parms(), so the parameter's range and the module
  // take the chorus limit from one constant and can't drift apart.
  static const auto truss = Proteus::moduleTruss(editorTruss(), "proteus1", chorusMax);
  return truss;
}

}  // namespace Sablo::Proteus1
