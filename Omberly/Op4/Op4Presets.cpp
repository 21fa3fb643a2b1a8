// The preset voice names of the TX81Z and the DX11, offered for a performance's voice choice.

#include <iterator>
#include <span>
#include <string_view>

#include "Omberly/Op4/Op4.h"

namespace Omberly {
namespace {

// Hands out two fixed tables of 128 display labels, one per instrument model, as read-only views.
// The tables stay private to the file and the two functions at the end give access to them, so
// nothing is built or copied at run time. A label's position carries the meaning: group A starts
// at 0, B at 32, C at 64 and D at 96, and the number counts from 1. C15. LatelyBass is thus entry
// 64 + 14 = 78, and reordering the lines would shift names against their positions.
constexpr std::string_view tx81zPresets[] = {
    "A1. GrandPiano", "A2. Uprt Piano", "A3. Deep Grd", "A4. HonkeyTonk", "A5. Elec Grand", "A6. Fuzz Piano",
    "A7. SkoolPiano", "A8. Thump Pno", "A9. LoTine81Z", "A10. HiTine81Z", "A11. ElectroPno", "A12. NewElectro",
    "A13. DynomiteEP", "A14. DynoWurlie", "A15. Wood Piano", "A16. Reed Piano", "A17. PercOrgan", "A18. 16 8 4 2 F",
    "A19. PumpOrgan", "A20. <6 Tease>", "A21. Farcheeza", "A22. Small Pipe", "A23. Big Church", "A24. AnalogOrgn",
    "A25. Thin Clav", "A26. EZ Clav", "A27. Fuzz Clavi", "A28. LiteHarpsi", "A29. RichHarpsi", "A30. Celeste",
    "A31. BriteCelst", "A32. Squeezebox", "B1. Trumpet81Z", "B2. Full Brass", "B3. FlugelHorn", "B4. ChorusBras",
    "B5. French Horn", "B6. AtackBrass", "B7. SpitBoneBC", "B8. Horns BC", "B9. MelloTenor", "B10. RaspAlto",
    "B11. Flute", "B12. Pan Floot", "B13. Basson", "B14. Oboe", "B15. Clarinet", "B16. Harmonica", "B17. DoubleBass",
    "B18. BowCello", "B19. BoxCello", "B20. SoloViolin", "B21. HiString 1", "B22. LowString", "B23. Pizzicato",
    "B24. Harp", "B25. ReverbStrg", "B26. SynString", "B27. Voices", "B28. HarmoPad", "B29. FanfarTpts",
    "B30. HiString 2", "B31. PercFlute", "B32. BreathOrgn", "C1. NylonGuit", "C2. Guitar #1", "C3. TwelveStrg",
    "C4. Funky Pick", "C5. AllThatJaz", "C6. HeavyMetal", "C7. Old Banjo", "C8. Zither", "C9. ElecBass 1",
    "C10. SqncrBass", "C11. SynFunkBas", "C12. ElecBass 2", "C13. AnalogBass", "C14. Jaco Bass", "C15. LatelyBass",
    "C16. MonophBass", "C17. StadiumSol", "C18. TrumptSolo", "C19. BCSexyPhon", "C20. Lyrisyn", "C21. WarmSquare",
    "C22. Sync Lead", "C23. MellowSqar", "C24. Jazz Flute", "C25. HeavyLead", "C26. Java Jive", "C27. Xylophone",
    "C28. GreatVibes", "C29. Sitar", "C30. Bell Pad", "C31. PlasticHit", "C32. DigiAnnie", "D1. BaadBreath",
    "D2. VocalNuts", "D3. KrstlChoir", "D4. Metalimba", "D5. WaterGlass", "D6. BowedBell", "D7. >>WOW<<",
    "D8. Fuzzy Koto", "D9. Spc Midiot", "D10. Gurgle", "D11. Hole in 1", "D12. Birds", "D13. MalibuNite",
    "D14. Helicopter", "D15. Flight Sim", "D16. BrthBells", "D17. Storm Wind", "D18. Alarm Call", "D19. Racing Car",
    "D20. Whistling", "D21. Space Talk", "D22. Space Vibe", "D23. Timpani", "D24. FM Hi-Hats", "D25. Bass Drum",
    "D26. Tube Bells", "D27. Noise Shot", "D28. Snare 1", "D29. Snare 2", "D30. Hand Drum", "D31. Synballs",
    "D32. Efem Toms",
};

// Laid out like the table above, in four groups of 32, but the same position names another sound:
// entry 0 is A1. Syn.Str 1 here and A1. GrandPiano there, so an index means something only
// together with its model. The prefix in a label is plain text; D9. Hi! Hat! is entry 96 + 8 = 104
// because of where it stands.
constexpr std::string_view dx11Presets[] = {
    "A1. Syn.Str 1", "A2. Syn.Str 2", "A3. Sy.Brass 1", "A4. Sy.Brass 2", "A5. Sy.Brass 3", "A6. Sy.Brass 4",
    "A7. Sy.Ensem. 1", "A8. Sy.Ensem. 2", "A9. Sy.Ensem. 3", "A10. Sy.Ensem. 4", "A11. Sy.Ensem. 5",
    "A12. Sy.Perc. 1", "A13. Sy.Perc. 2", "A14. Sy.Perc. 3", "A15. Sy.Perc. 4", "A16. Sy.Bass 1", "A17. Sy.Bass 2",
    "A18. Sy.Bass 3", "A19. Sy.Bass 4", "A20. Sy.Bass 5", "A21. Sy.Organ 1", "A22. Sy.Organ 2", "A23. Sy.Solo 1",
    "A24. Sy.Solo 2", "A25. Sy.Solo 3", "A26. Sy.Solo 4", "A27. Sy.Voice 1", "A28. Sy.Voice 2", "A29. Sy.Decay 1",
    "A30. Sy.Decay 2", "A31. Sy.Sitar", "A32. Sy.AftrTch", "B1. DX7 EP", "B2. Old Rose", "B3. E.Piano 1",
    "B4. E.Piano 2", "B5. Grand PF", "B6. Upright", "B7. Flamenco", "B8. A.Guitar", "B9. F.Guitar", "B10. Banjo",
    "B11. E.Guitar", "B12. Mute Gtr", "B13. Harp 1", "B14. Harp 2", "B15. Harpsichrd", "B16. Clavi", "B17. Koto",
    "B18. Syamisen", "B19. Marimba", "B20. Xylophone", "B21. Vibe.", "B22. Glocken", "B23. Tube Bell",
    "B24. Toy Piano", "B25. Pizz. 1", "B26. Pizz. 2", "B27. E.Bass 1", "B28. E.Bass 2", "B29. E.Bass 3",
    "B30. Wood Bass", "B31. Bell", "B32. Steel Drum", "C1. Strings 1", "C2. Strings 2", "C3. Ensemble 1",
    "C4. Ensemble 2", "C5. Violin 1", "C6. Violin 2", "C7. Cello 1", "C8. Cello 2", "C9. Brass 1", "C10. Brass 2",
    "C11. Trumpet 1", "C12. Trumpet 2", "C13. Trombone", "C14. Horn", "C15. Tuba", "C16. Sax 1", "C17. Sax 2",
    "C18. Wood Wind", "C19. Clarinet 1", "C20. Clarinet 2", "C21. Oboe", "C22. Flute 1", "C23. Flute 2",
    "C24. Recorder", "C25. Harmonica", "C26. E.Organ 1", "C27. E.Organ 2", "C28. E.Organ 3", "C29. E.Organ 4",
    "C30. P.Organ 1", "C31. P.Organ 2", "C32. Accordion", "D1. Bass Drum 1", "D2. Bass Drum 2", "D3. Snare 1",
    "D4. Snare 2", "D5. Tom 1", "D6. Tom 2", "D7. Tom 3", "D8. Tom 4", "D9. Hi! Hat!", "D10. Cow Bell",
    "D11. Agogo Bell", "D12. Wood Block", "D13. Castanet", "D14. SyBon", "D15. BoConga", "D16. Tom-Pany",
    "D17. SynGameran", "D18. Mouse-Tom", "D19. Carnival!", "D20. Air imba", "D21. SplashClav", "D22. BamboBlock",
    "D23. Terror!", "D24. Wind Voice", "D25. GuiRoach::", "D26. Spac BUG?", "D27. Passing By", "D28. Earthquake",
    "D29. TAP TAP<<<", "D30. Space Gong", "D31. RADIATION?", "D32. White Blow",
};

// The arrays take their length from their initializers, so a wrong count would otherwise compile.
// A dropped comma is the easy slip: two neighbouring literals then join into one, the first two
// becoming A1. GrandPianoA2. Uprt Piano, and the table has 127 entries. The check stops the build
// in that case. It counts entries and nothing more, so two swapped names or a wrong number in a
// label pass it.
static_assert(std::size(tx81zPresets) == 128 && std::size(dx11Presets) == 128);

}  // namespace

// The array converts to a span that carries its length of 128. Both the array and the literals its
// views point to have static storage, so the result may be kept for the whole run of the program
// and the caller owns nothing.
std::span<const std::string_view> TX81Z::presetVoiceNames() { return tx81zPresets; }
// Same signature and same length as for the other model, so an index from 0 to 127 is in range for
// either list.
std::span<const std::string_view> DX11::presetVoiceNames() { return dx11Presets; }

}  // namespace Omberly
