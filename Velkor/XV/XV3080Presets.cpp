// The XV-3080's preset names: eight banks of 128 voices and 256 GM2 voices, two rhythm sets a
// bank and nine GM2 sets. The XV-2020, XV-5050 and XV-5080 name their presets from these too.
//
// Only some of the instrument's own voice names are at hand here. The others stand as their
// bank and 1-based number ("Preset A 004", "GM2 017") so that counts and positions hold; the
// instrument's names drop into these tables as they are. Positions, not names, identify a
// preset: the GM2 list has "Piano" twice.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Velkor/XV/XVModels.h"
#include "ZVAPI/Parameters/Parm.h"

namespace Velkor::XV3080 {
namespace {

using namespace zv;
using namespace zv::sp;

// The lists keep their lines, so that a real name put in changes its own line only.
// clang-format off
constexpr std::string_view voicePresetANames[] = {
    "64voicePiano", "Bright Piano", "Classique", "Preset A 004", "Preset A 005", "Preset A 006", "Preset A 007",
    "Preset A 008", "Preset A 009", "Preset A 010", "Preset A 011", "Preset A 012", "Preset A 013", "Preset A 014",
    "Preset A 015", "Preset A 016", "Preset A 017", "Preset A 018", "Preset A 019", "Preset A 020", "Preset A 021",
    "Preset A 022", "Preset A 023", "Preset A 024", "Preset A 025", "Preset A 026", "Preset A 027", "Preset A 028",
    "Preset A 029", "Preset A 030", "Preset A 031", "Preset A 032", "Preset A 033", "Preset A 034", "Preset A 035",
    "Preset A 036", "Preset A 037", "Preset A 038", "Preset A 039", "Preset A 040", "Preset A 041", "Preset A 042",
    "Preset A 043", "Preset A 044", "Preset A 045", "Preset A 046", "Preset A 047", "Preset A 048", "Preset A 049",
    "Preset A 050", "Preset A 051", "Preset A 052", "Preset A 053", "Preset A 054", "Preset A 055", "Preset A 056",
    "Preset A 057", "Preset A 058", "Preset A 059", "Preset A 060", "Preset A 061", "Preset A 062", "Preset A 063",
    "Preset A 064", "Preset A 065", "Preset A 066", "Preset A 067", "Preset A 068", "Preset A 069", "Preset A 070",
    "Preset A 071", "Preset A 072", "Preset A 073", "Preset A 074", "Preset A 075", "Preset A 076", "Preset A 077",
    "Preset A 078", "Preset A 079", "Preset A 080", "Preset A 081", "Preset A 082", "Preset A 083", "Preset A 084",
    "Preset A 085", "Preset A 086", "Preset A 087", "Preset A 088", "Preset A 089", "Preset A 090", "Preset A 091",
    "Preset A 092", "Preset A 093", "Preset A 094", "Preset A 095", "Preset A 096", "Preset A 097", "Preset A 098",
    "Preset A 099", "Preset A 100", "Preset A 101", "Preset A 102", "Preset A 103", "Preset A 104", "Preset A 105",
    "Preset A 106", "Preset A 107", "Preset A 108", "Preset A 109", "Preset A 110", "Preset A 111", "Preset A 112",
    "Preset A 113", "Preset A 114", "Preset A 115", "Preset A 116", "Preset A 117", "Preset A 118", "Preset A 119",
    "Preset A 120", "Preset A 121", "Preset A 122", "Preset A 123", "Preset A 124", "Preset A 125", "Crunch Split",
    "Rezodrive", "RockYurSocks",
};
// The length comes from the list itself, so this check sees a name too many or too few. It also
// sees a forgotten comma, since "a" "b" is a single literal in C++ and the count would be 127. It
// cannot see a name in the wrong place, so when one is put in, check the numbers on either side of
// it.
static_assert(std::size(voicePresetANames) == 128);

// These are compile-time constants with nothing to run at startup, so a static in another source
// file can read them at any time. A view points at its literal and leaves the closing zero out of
// its length.
constexpr std::string_view voicePresetBNames[] = {
    "Dist Gtr 1", "Dist Gtr 2", "R&R Chunk", "Preset B 004", "Preset B 005", "Preset B 006", "Preset B 007",
    "Preset B 008", "Preset B 009", "Preset B 010", "Preset B 011", "Preset B 012", "Preset B 013", "Preset B 014",
    "Preset B 015", "Preset B 016", "Preset B 017", "Preset B 018", "Preset B 019", "Preset B 020", "Preset B 021",
    "Preset B 022", "Preset B 023", "Preset B 024", "Preset B 025", "Preset B 026", "Preset B 027", "Preset B 028",
    "Preset B 029", "Preset B 030", "Preset B 031", "Preset B 032", "Preset B 033", "Preset B 034", "Preset B 035",
    "Preset B 036", "Preset B 037", "Preset B 038", "Preset B 039", "Preset B 040", "Preset B 041", "Preset B 042",
    "Preset B 043", "Preset B 044", "Preset B 045", "Preset B 046", "Preset B 047", "Preset B 048", "Preset B 049",
    "Preset B 050", "Preset B 051", "Preset B 052", "Preset B 053", "Preset B 054", "Preset B 055", "Preset B 056",
    "Preset B 057", "Preset B 058", "Preset B 059", "Preset B 060", "Preset B 061", "Preset B 062", "Preset B 063",
    "Preset B 064", "Preset B 065", "Preset B 066", "Preset B 067", "Preset B 068", "Preset B 069", "Preset B 070",
    "Preset B 071", "Preset B 072", "Preset B 073", "Preset B 074", "Preset B 075", "Preset B 076", "Preset B 077",
    "Preset B 078", "Preset B 079", "Preset B 080", "Preset B 081", "Preset B 082", "Preset B 083", "Preset B 084",
    "Preset B 085", "Preset B 086", "Preset B 087", "Preset B 088", "Preset B 089", "Preset B 090", "Preset B 091",
    "Preset B 092", "Preset B 093", "Preset B 094", "Preset B 095", "Preset B 096", "Preset B 097", "Preset B 098",
    "Preset B 099", "Preset B 100", "Preset B 101", "Preset B 102", "Preset B 103", "Preset B 104", "Preset B 105",
    "Preset B 106", "Preset B 107", "Preset B 108", "Preset B 109", "Preset B 110", "Preset B 111", "Preset B 112",
    "Preset B 113", "Preset B 114", "Preset B 115", "Preset B 116", "Preset B 117", "Preset B 118", "Preset B 119",
    "Preset B 120", "Preset B 121", "Preset B 122", "Preset B 123", "Preset B 124", "Preset B 125", "2Trumpets",
    "Tpt Sect", "Mute TP mod",
};
// The last three entries are names, at indexes 125 to 127: "2Trumpets" is voice 126, "Tpt Sect"
// 127 and "Mute TP mod" 128.
static_assert(std::size(voicePresetBNames) == 128);

// As printed, no name in these tables is longer than twelve characters, and a numbered entry such
// as "Preset C 004" is exactly twelve. No assertion checks the length of a name, only the number
// of names.
constexpr std::string_view voicePresetCNames[] = {
    "Harmon Mute", "Tp&Sax Sect", "Sax+Tp+Tb", "Preset C 004", "Preset C 005", "Preset C 006", "Preset C 007",
    "Preset C 008", "Preset C 009", "Preset C 010", "Preset C 011", "Preset C 012", "Preset C 013", "Preset C 014",
    "Preset C 015", "Preset C 016", "Preset C 017", "Preset C 018", "Preset C 019", "Preset C 020", "Preset C 021",
    "Preset C 022", "Preset C 023", "Preset C 024", "Preset C 025", "Preset C 026", "Preset C 027", "Preset C 028",
    "Preset C 029", "Preset C 030", "Preset C 031", "Preset C 032", "Preset C 033", "Preset C 034", "Preset C 035",
    "Preset C 036", "Preset C 037", "Preset C 038", "Preset C 039", "Preset C 040", "Preset C 041", "Preset C 042",
    "Preset C 043", "Preset C 044", "Preset C 045", "Preset C 046", "Preset C 047", "Preset C 048", "Preset C 049",
    "Preset C 050", "Preset C 051", "Preset C 052", "Preset C 053", "Preset C 054", "Preset C 055", "Preset C 056",
    "Preset C 057", "Preset C 058", "Preset C 059", "Preset C 060", "Preset C 061", "Preset C 062", "Preset C 063",
    "Preset C 064", "Preset C 065", "Preset C 066", "Preset C 067", "Preset C 068", "Preset C 069", "Preset C 070",
    "Preset C 071", "Preset C 072", "Preset C 073", "Preset C 074", "Preset C 075", "Preset C 076", "Preset C 077",
    "Preset C 078", "Preset C 079", "Preset C 080", "Preset C 081", "Preset C 082", "Preset C 083", "Preset C 084",
    "Preset C 085", "Preset C 086", "Preset C 087", "Preset C 088", "Preset C 089", "Preset C 090", "Preset C 091",
    "Preset C 092", "Preset C 093", "Preset C 094", "Preset C 095", "Preset C 096", "Preset C 097", "Preset C 098",
    "Preset C 099", "Preset C 100", "Preset C 101", "Preset C 102", "Preset C 103", "Preset C 104", "Preset C 105",
    "Preset C 106", "Preset C 107", "Preset C 108", "Preset C 109", "Preset C 110", "Preset C 111", "Preset C 112",
    "Preset C 113", "Preset C 114", "Preset C 115", "Preset C 116", "Preset C 117", "Preset C 118", "Preset C 119",
    "Preset C 120", "Preset C 121", "Preset C 122", "Preset C 123", "Preset C 124", "Preset C 125", "ComputerRoom",
    "Inverted", "Terminate",
};
// An exact comparison, so the bank can be neither extended nor cut without a compile error. Its
// indexes then run from 0 to 127, which is what a MIDI program number can hold.
static_assert(std::size(voicePresetCNames) == 128);

// Only the first two entries are names at the start of this bank, so the numbered ones run from
// 003 to 125. In the other lettered banks they begin at 004.
constexpr std::string_view voicePresetDNames[] = {
    "Echo Piano", "Upright Pno", "Preset D 003", "Preset D 004", "Preset D 005", "Preset D 006", "Preset D 007",
    "Preset D 008", "Preset D 009", "Preset D 010", "Preset D 011", "Preset D 012", "Preset D 013", "Preset D 014",
    "Preset D 015", "Preset D 016", "Preset D 017", "Preset D 018", "Preset D 019", "Preset D 020", "Preset D 021",
    "Preset D 022", "Preset D 023", "Preset D 024", "Preset D 025", "Preset D 026", "Preset D 027", "Preset D 028",
    "Preset D 029", "Preset D 030", "Preset D 031", "Preset D 032", "Preset D 033", "Preset D 034", "Preset D 035",
    "Preset D 036", "Preset D 037", "Preset D 038", "Preset D 039", "Preset D 040", "Preset D 041", "Preset D 042",
    "Preset D 043", "Preset D 044", "Preset D 045", "Preset D 046", "Preset D 047", "Preset D 048", "Preset D 049",
    "Preset D 050", "Preset D 051", "Preset D 052", "Preset D 053", "Preset D 054", "Preset D 055", "Preset D 056",
    "Preset D 057", "Preset D 058", "Preset D 059", "Preset D 060", "Preset D 061", "Preset D 062", "Preset D 063",
    "Preset D 064", "Preset D 065", "Preset D 066", "Preset D 067", "Preset D 068", "Preset D 069", "Preset D 070",
    "Preset D 071", "Preset D 072", "Preset D 073", "Preset D 074", "Preset D 075", "Preset D 076", "Preset D 077",
    "Preset D 078", "Preset D 079", "Preset D 080", "Preset D 081", "Preset D 082", "Preset D 083", "Preset D 084",
    "Preset D 085", "Preset D 086", "Preset D 087", "Preset D 088", "Preset D 089", "Preset D 090", "Preset D 091",
    "Preset D 092", "Preset D 093", "Preset D 094", "Preset D 095", "Preset D 096", "Preset D 097", "Preset D 098",
    "Preset D 099", "Preset D 100", "Preset D 101", "Preset D 102", "Preset D 103", "Preset D 104", "Preset D 105",
    "Preset D 106", "Preset D 107", "Preset D 108", "Preset D 109", "Preset D 110", "Preset D 111", "Preset D 112",
    "Preset D 113", "Preset D 114", "Preset D 115", "Preset D 116", "Preset D 117", "Preset D 118", "Preset D 119",
    "Preset D 120", "Preset D 121", "Preset D 122", "Preset D 123", "Preset D 124", "Preset D 125", "Perky Noize",
    "Droplet", "Rain Forest",
};
// This is the last voice bank that the XV-2020 replaces with a list of its own. A change to Preset
// A-D here does not reach that model's map; a change to any later bank does.
static_assert(std::size(voicePresetDNames) == 128);

// "Grand XV" and "Contemplate" are voices 1 and 2 here, but 1 and 3 of Preset A on the XV-2020.
// That model's map keeps this bank as well as its own, so both names occur in it twice, under
// preset/0 and preset/4.
constexpr std::string_view voicePresetENames[] = {
    "Grand XV", "Contemplate", "Rock Piano", "Preset E 004", "Preset E 005", "Preset E 006", "Preset E 007",
    "Preset E 008", "Preset E 009", "Preset E 010", "Preset E 011", "Preset E 012", "Preset E 013", "Preset E 014",
    "Preset E 015", "Preset E 016", "Preset E 017", "Preset E 018", "Preset E 019", "Preset E 020", "Preset E 021",
    "Preset E 022", "Preset E 023", "Preset E 024", "Preset E 025", "Preset E 026", "Preset E 027", "Preset E 028",
    "Preset E 029", "Preset E 030", "Preset E 031", "Preset E 032", "Preset E 033", "Preset E 034", "Preset E 035",
    "Preset E 036", "Preset E 037", "Preset E 038", "Preset E 039", "Preset E 040", "Preset E 041", "Preset E 042",
    "Preset E 043", "Preset E 044", "Preset E 045", "Preset E 046", "Preset E 047", "Preset E 048", "Preset E 049",
    "Preset E 050", "Preset E 051", "Preset E 052", "Preset E 053", "Preset E 054", "Preset E 055", "Preset E 056",
    "Preset E 057", "Preset E 058", "Preset E 059", "Preset E 060", "Preset E 061", "Preset E 062", "Preset E 063",
    "Preset E 064", "Preset E 065", "Preset E 066", "Preset E 067", "Preset E 068", "Preset E 069", "Preset E 070",
    "Preset E 071", "Preset E 072", "Preset E 073", "Preset E 074", "Preset E 075", "Preset E 076", "Preset E 077",
    "Preset E 078", "Preset E 079", "Preset E 080", "Preset E 081", "Preset E 082", "Preset E 083", "Preset E 084",
    "Preset E 085", "Preset E 086", "Preset E 087", "Preset E 088", "Preset E 089", "Preset E 090", "Preset E 091",
    "Preset E 092", "Preset E 093", "Preset E 094", "Preset E 095", "Preset E 096", "Preset E 097", "Preset E 098",
    "Preset E 099", "Preset E 100", "Preset E 101", "Preset E 102", "Preset E 103", "Preset E 104", "Preset E 105",
    "Preset E 106", "Preset E 107", "Preset E 108", "Preset E 109", "Preset E 110", "Preset E 111", "Preset E 112",
    "Preset E 113", "Preset E 114", "Preset E 115", "Preset E 116", "Preset E 117", "Preset E 118", "Preset E 119",
    "Preset E 120", "Preset E 121", "Preset E 122", "Preset E 123", "Preset E 124", "Preset E 125", "SquareBounce",
    "Galactic", "Powerwiggle",
};
// Each bank has its own assertion, so a compile error points at the list that has the wrong length
// and not merely at the sum.
static_assert(std::size(voicePresetENames) == 128);

// "Don't Jump" has the plain ASCII apostrophe, so it is ten characters and ten bytes. The
// XV-2020's "Hurtin’Tubes" has the typographic one, and a search that treats the two signs as
// equal must fold them itself.
constexpr std::string_view voicePresetFNames[] = {
    "80s Retrosyn", "Power Stack", "Don't Jump", "Preset F 004", "Preset F 005", "Preset F 006", "Preset F 007",
    "Preset F 008", "Preset F 009", "Preset F 010", "Preset F 011", "Preset F 012", "Preset F 013", "Preset F 014",
    "Preset F 015", "Preset F 016", "Preset F 017", "Preset F 018", "Preset F 019", "Preset F 020", "Preset F 021",
    "Preset F 022", "Preset F 023", "Preset F 024", "Preset F 025", "Preset F 026", "Preset F 027", "Preset F 028",
    "Preset F 029", "Preset F 030", "Preset F 031", "Preset F 032", "Preset F 033", "Preset F 034", "Preset F 035",
    "Preset F 036", "Preset F 037", "Preset F 038", "Preset F 039", "Preset F 040", "Preset F 041", "Preset F 042",
    "Preset F 043", "Preset F 044", "Preset F 045", "Preset F 046", "Preset F 047", "Preset F 048", "Preset F 049",
    "Preset F 050", "Preset F 051", "Preset F 052", "Preset F 053", "Preset F 054", "Preset F 055", "Preset F 056",
    "Preset F 057", "Preset F 058", "Preset F 059", "Preset F 060", "Preset F 061", "Preset F 062", "Preset F 063",
    "Preset F 064", "Preset F 065", "Preset F 066", "Preset F 067", "Preset F 068", "Preset F 069", "Preset F 070",
    "Preset F 071", "Preset F 072", "Preset F 073", "Preset F 074", "Preset F 075", "Preset F 076", "Preset F 077",
    "Preset F 078", "Preset F 079", "Preset F 080", "Preset F 081", "Preset F 082", "Preset F 083", "Preset F 084",
    "Preset F 085", "Preset F 086", "Preset F 087", "Preset F 088", "Preset F 089", "Preset F 090", "Preset F 091",
    "Preset F 092", "Preset F 093", "Preset F 094", "Preset F 095", "Preset F 096", "Preset F 097", "Preset F 098",
    "Preset F 099", "Preset F 100", "Preset F 101", "Preset F 102", "Preset F 103", "Preset F 104", "Preset F 105",
    "Preset F 106", "Preset F 107", "Preset F 108", "Preset F 109", "Preset F 110", "Preset F 111", "Preset F 112",
    "Preset F 113", "Preset F 114", "Preset F 115", "Preset F 116", "Preset F 117", "Preset F 118", "Preset F 119",
    "Preset F 120", "Preset F 121", "Preset F 122", "Preset F 123", "Preset F 124", "Preset F 125", "Ice Blasts",
    "Ringy Thingy", "Atmospherics",
};
// The numbered entries help in finding a slip: "Preset F 125" has to be followed by exactly three
// names. If this check fails, compare the first and last lines of the list before counting the
// rest.
static_assert(std::size(voicePresetFNames) == 128);

// The letter is tied to a number further down: this list is seventh in the call that builds the
// voice map, so it is stored under preset/6. Renaming the array changes nothing; moving it in that
// call does.
constexpr std::string_view voicePresetGNames[] = {
    "Power Octs", "WaterPiano2", "Swimming EP", "Preset G 004", "Preset G 005", "Preset G 006", "Preset G 007",
    "Preset G 008", "Preset G 009", "Preset G 010", "Preset G 011", "Preset G 012", "Preset G 013", "Preset G 014",
    "Preset G 015", "Preset G 016", "Preset G 017", "Preset G 018", "Preset G 019", "Preset G 020", "Preset G 021",
    "Preset G 022", "Preset G 023", "Preset G 024", "Preset G 025", "Preset G 026", "Preset G 027", "Preset G 028",
    "Preset G 029", "Preset G 030", "Preset G 031", "Preset G 032", "Preset G 033", "Preset G 034", "Preset G 035",
    "Preset G 036", "Preset G 037", "Preset G 038", "Preset G 039", "Preset G 040", "Preset G 041", "Preset G 042",
    "Preset G 043", "Preset G 044", "Preset G 045", "Preset G 046", "Preset G 047", "Preset G 048", "Preset G 049",
    "Preset G 050", "Preset G 051", "Preset G 052", "Preset G 053", "Preset G 054", "Preset G 055", "Preset G 056",
    "Preset G 057", "Preset G 058", "Preset G 059", "Preset G 060", "Preset G 061", "Preset G 062", "Preset G 063",
    "Preset G 064", "Preset G 065", "Preset G 066", "Preset G 067", "Preset G 068", "Preset G 069", "Preset G 070",
    "Preset G 071", "Preset G 072", "Preset G 073", "Preset G 074", "Preset G 075", "Preset G 076", "Preset G 077",
    "Preset G 078", "Preset G 079", "Preset G 080", "Preset G 081", "Preset G 082", "Preset G 083", "Preset G 084",
    "Preset G 085", "Preset G 086", "Preset G 087", "Preset G 088", "Preset G 089", "Preset G 090", "Preset G 091",
    "Preset G 092", "Preset G 093", "Preset G 094", "Preset G 095", "Preset G 096", "Preset G 097", "Preset G 098",
    "Preset G 099", "Preset G 100", "Preset G 101", "Preset G 102", "Preset G 103", "Preset G 104", "Preset G 105",
    "Preset G 106", "Preset G 107", "Preset G 108", "Preset G 109", "Preset G 110", "Preset G 111", "Preset G 112",
    "Preset G 113", "Preset G 114", "Preset G 115", "Preset G 116", "Preset G 117", "Preset G 118", "Preset G 119",
    "Preset G 120", "Preset G 121", "Preset G 122", "Preset G 123", "Preset G 124", "Preset G 125", "Dream Diver",
    "Flashback", "St.LoFiNoise",
};
// The menus are built from the list as it stands, without padding. If this check were dropped, a
// shorter list would simply give a shorter menu, and the error would show only on the last
// programs.
static_assert(std::size(voicePresetGNames) == 128);

// The last lettered bank, stored under preset/7. With it the eight banks hold 8 x 128 = 1024
// voices, before the GM2 list is added.
constexpr std::string_view voicePresetHNames[] = {
    "Hall Grand", "Warm pF Mix", "R&Ballad Mix", "Preset H 004", "Preset H 005", "Preset H 006", "Preset H 007",
    "Preset H 008", "Preset H 009", "Preset H 010", "Preset H 011", "Preset H 012", "Preset H 013", "Preset H 014",
    "Preset H 015", "Preset H 016", "Preset H 017", "Preset H 018", "Preset H 019", "Preset H 020", "Preset H 021",
    "Preset H 022", "Preset H 023", "Preset H 024", "Preset H 025", "Preset H 026", "Preset H 027", "Preset H 028",
    "Preset H 029", "Preset H 030", "Preset H 031", "Preset H 032", "Preset H 033", "Preset H 034", "Preset H 035",
    "Preset H 036", "Preset H 037", "Preset H 038", "Preset H 039", "Preset H 040", "Preset H 041", "Preset H 042",
    "Preset H 043", "Preset H 044", "Preset H 045", "Preset H 046", "Preset H 047", "Preset H 048", "Preset H 049",
    "Preset H 050", "Preset H 051", "Preset H 052", "Preset H 053", "Preset H 054", "Preset H 055", "Preset H 056",
    "Preset H 057", "Preset H 058", "Preset H 059", "Preset H 060", "Preset H 061", "Preset H 062", "Preset H 063",
    "Preset H 064", "Preset H 065", "Preset H 066", "Preset H 067", "Preset H 068", "Preset H 069", "Preset H 070",
    "Preset H 071", "Preset H 072", "Preset H 073", "Preset H 074", "Preset H 075", "Preset H 076", "Preset H 077",
    "Preset H 078", "Preset H 079", "Preset H 080", "Preset H 081", "Preset H 082", "Preset H 083", "Preset H 084",
    "Preset H 085", "Preset H 086", "Preset H 087", "Preset H 088", "Preset H 089", "Preset H 090", "Preset H 091",
    "Preset H 092", "Preset H 093", "Preset H 094", "Preset H 095", "Preset H 096", "Preset H 097", "Preset H 098",
    "Preset H 099", "Preset H 100", "Preset H 101", "Preset H 102", "Preset H 103", "Preset H 104", "Preset H 105",
    "Preset H 106", "Preset H 107", "Preset H 108", "Preset H 109", "Preset H 110", "Preset H 111", "Preset H 112",
    "Preset H 113", "Preset H 114", "Preset H 115", "Preset H 116", "Preset H 117", "Preset H 118", "Preset H 119",
    "Preset H 120", "Preset H 121", "Preset H 122", "Preset H 123", "Preset H 124", "Preset H 125", "TempoMadness",
    "GenerationXV", "Wedding Gig",
};
// Adding a ninth bank takes more than another list and check: byGroup() accepts exactly eight
// banks and its loop stops at eight.
static_assert(std::size(voicePresetHNames) == 128);

// Twice the length of a lettered bank, so indexes run from 0 to 255 and no longer fit in one 7-bit
// MIDI data byte. The repeated "Piano" stands at indexes 0 and 3. A table from name back to index
// would lose one of the two. The list ends with names again: "Machine Gun" is 254, "Lasergun" 255
// and "Explosion" 256.
constexpr std::string_view voiceGM2PresetsNames[] = {
    "Piano", "Piano 1w", "European Pf", "Piano", "GM2 005", "GM2 006", "GM2 007", "GM2 008", "GM2 009", "GM2 010",
    "GM2 011", "GM2 012", "GM2 013", "GM2 014", "GM2 015", "GM2 016", "GM2 017", "GM2 018", "GM2 019", "GM2 020",
    "GM2 021", "GM2 022", "GM2 023", "GM2 024", "GM2 025", "GM2 026", "GM2 027", "GM2 028", "GM2 029", "GM2 030",
    "GM2 031", "GM2 032", "GM2 033", "GM2 034", "GM2 035", "GM2 036", "GM2 037", "GM2 038", "GM2 039", "GM2 040",
    "GM2 041", "GM2 042", "GM2 043", "GM2 044", "GM2 045", "GM2 046", "GM2 047", "GM2 048", "GM2 049", "GM2 050",
    "GM2 051", "GM2 052", "GM2 053", "GM2 054", "GM2 055", "GM2 056", "GM2 057", "GM2 058", "GM2 059", "GM2 060",
    "GM2 061", "GM2 062", "GM2 063", "GM2 064", "GM2 065", "GM2 066", "GM2 067", "GM2 068", "GM2 069", "GM2 070",
    "GM2 071", "GM2 072", "GM2 073", "GM2 074", "GM2 075", "GM2 076", "GM2 077", "GM2 078", "GM2 079", "GM2 080",
    "GM2 081", "GM2 082", "GM2 083", "GM2 084", "GM2 085", "GM2 086", "GM2 087", "GM2 088", "GM2 089", "GM2 090",
    "GM2 091", "GM2 092", "GM2 093", "GM2 094", "GM2 095", "GM2 096", "GM2 097", "GM2 098", "GM2 099", "GM2 100",
    "GM2 101", "GM2 102", "GM2 103", "GM2 104", "GM2 105", "GM2 106", "GM2 107", "GM2 108", "GM2 109", "GM2 110",
    "GM2 111", "GM2 112", "GM2 113", "GM2 114", "GM2 115", "GM2 116", "GM2 117", "GM2 118", "GM2 119", "GM2 120",
    "GM2 121", "GM2 122", "GM2 123", "GM2 124", "GM2 125", "GM2 126", "GM2 127", "GM2 128", "GM2 129", "GM2 130",
    "GM2 131", "GM2 132", "GM2 133", "GM2 134", "GM2 135", "GM2 136", "GM2 137", "GM2 138", "GM2 139", "GM2 140",
    "GM2 141", "GM2 142", "GM2 143", "GM2 144", "GM2 145", "GM2 146", "GM2 147", "GM2 148", "GM2 149", "GM2 150",
    "GM2 151", "GM2 152", "GM2 153", "GM2 154", "GM2 155", "GM2 156", "GM2 157", "GM2 158", "GM2 159", "GM2 160",
    "GM2 161", "GM2 162", "GM2 163", "GM2 164", "GM2 165", "GM2 166", "GM2 167", "GM2 168", "GM2 169", "GM2 170",
    "GM2 171", "GM2 172", "GM2 173", "GM2 174", "GM2 175", "GM2 176", "GM2 177", "GM2 178", "GM2 179", "GM2 180",
    "GM2 181", "GM2 182", "GM2 183", "GM2 184", "GM2 185", "GM2 186", "GM2 187", "GM2 188", "GM2 189", "GM2 190",
    "GM2 191", "GM2 192", "GM2 193", "GM2 194", "GM2 195", "GM2 196", "GM2 197", "GM2 198", "GM2 199", "GM2 200",
    "GM2 201", "GM2 202", "GM2 203", "GM2 204", "GM2 205", "GM2 206", "GM2 207", "GM2 208", "GM2 209", "GM2 210",
    "GM2 211", "GM2 212", "GM2 213", "GM2 214", "GM2 215", "GM2 216", "GM2 217", "GM2 218", "GM2 219", "GM2 220",
    "GM2 221", "GM2 222", "GM2 223", "GM2 224", "GM2 225", "GM2 226", "GM2 227", "GM2 228", "GM2 229", "GM2 230",
    "GM2 231", "GM2 232", "GM2 233", "GM2 234", "GM2 235", "GM2 236", "GM2 237", "GM2 238", "GM2 239", "GM2 240",
    "GM2 241", "GM2 242", "GM2 243", "GM2 244", "GM2 245", "GM2 246", "GM2 247", "GM2 248", "GM2 249", "GM2 250",
    "GM2 251", "GM2 252", "GM2 253", "Machine Gun", "Lasergun", "Explosion",
};
// clang-format on
static_assert(std::size(voiceGM2PresetsNames) == 256);

// The first index is the bank and the second the set within it. The source puts three banks on a
// line, so the second line starts with bank 3 (Preset D) and the third with bank 6 (Preset G).
// Both sizes are fixed: a name too many fails to compile, but a missing one becomes an empty view
// without any message, unlike in the voice lists.
constexpr std::string_view rhythmPresetNames[8][2] = {
    {"PopDrumSet 1", "PopDrumSet 2"}, {"PowerDrumSet", "RaveDrumSet"}, {"JazzDrumSet2", "OrchDrumSet"},
    {"PowerDrmSet2", "PowerRaveSet"}, {"XV Pop Kit", "XV Rock Kit"},   {"XV Jazz Kit", "XV Rust Kit"},
    {"XV WayHipKit", "XV Bully Kit"}, {"R&B Kit 1", "House Kit"},
};
// The length is taken from the nine names and has no assertion, so adding a name lengthens the GM2
// rhythm menu at once, here and on the XV-2020, which copies this list with the map.
constexpr std::string_view rhythmGM2Names[] = {"GM2 STANDARD", "GM2 ROOM",  "GM2 POWER",    "GM2 ELECTRIC", "GM2 ANALOG",
                                               "GM2 JAZZ",     "GM2 BRUSH", "GM2 ORCHSTRA", "GM2 SFX"};

// Copies the views into strings of their own, so the option map does not depend on the tables. The
// XV-2020's presets have a function of the same name and body; both are in unnamed namespaces, so
// they do not clash at link time.
XV::OptionMap named(std::span<const std::string_view> names) {
  // string_view converts to string only explicitly. Building the vector from two iterators
  // performs that conversion for each element, where passing the views directly would not compile.
  return ParmSpan::makeOptions(std::vector<std::string>(names.begin(), names.end()));
}

/// Keyed `preset/0` ... `preset/7`, then `gm2`.
SynthPathMap<XV::OptionMap> byGroup(const std::span<const std::string_view> (&banks)[8], std::span<const std::string_view> gm2Names) {
  // The parameter is a reference to an array of eight spans, so callers can pass a braced list.
  // Nine banks would not compile, but a list of seven would: the last span would be empty and its
  // group would get no names. The array lives until the call ends, which is enough, because
  // named() copies the text.
  SynthPathMap<XV::OptionMap> out;
  // The bank's place in the array becomes the number in its key. With k = 4 the voice call stores
  // Preset E under preset/4, and its first name is "Grand XV".
  for (int k = 0; k < 8; ++k) out[{preset, i(k)}] = named(banks[k]);
  // This key has no number and does not start with preset, so it cannot collide with the eight
  // above. It brings the map to nine lists.
  out[{gm2}] = named(gm2Names);
  return out;
}

}  // namespace

// The array's length goes into the span, so the caller gets 128 without a second argument. Nothing
// is copied, and the view holds for the whole run because the table is static.
std::span<const std::string_view> voicePresetA() { return voicePresetANames; }
std::span<const std::string_view> voicePresetB() { return voicePresetBNames; }
std::span<const std::string_view> voicePresetC() { return voicePresetCNames; }
std::span<const std::string_view> voicePresetD() { return voicePresetDNames; }
// Preset E-H are the lettered voice lists that the XV-2020 keeps in its map, though its part menu
// does not offer them.
std::span<const std::string_view> voicePresetE() { return voicePresetENames; }
std::span<const std::string_view> voicePresetF() { return voicePresetFNames; }
std::span<const std::string_view> voicePresetG() { return voicePresetGNames; }
std::span<const std::string_view> voicePresetH() { return voicePresetHNames; }
// The span has the same type as those of the lettered banks but holds 256 names, so a loop over it
// must use size() and not a fixed 128.
std::span<const std::string_view> voiceGM2Presets() { return voiceGM2PresetsNames; }
// One row of the two-dimensional table is itself an array of two names, and it converts to a span
// of two. The row number follows the letter, from A = 0 to H = 7.
std::span<const std::string_view> rhythmPresetA() { return rhythmPresetNames[0]; }
std::span<const std::string_view> rhythmPresetB() { return rhythmPresetNames[1]; }
std::span<const std::string_view> rhythmPresetC() { return rhythmPresetNames[2]; }
std::span<const std::string_view> rhythmPresetD() { return rhythmPresetNames[3]; }
// Row 4 holds "XV Pop Kit" and "XV Rock Kit". On the XV-2020 the same two names are the last set
// of bank A and the first of bank B, so a set's bank and position cannot be carried over from one
// model to the other.
std::span<const std::string_view> rhythmPresetE() { return rhythmPresetNames[4]; }
std::span<const std::string_view> rhythmPresetF() { return rhythmPresetNames[5]; }
std::span<const std::string_view> rhythmPresetG() { return rhythmPresetNames[6]; }
std::span<const std::string_view> rhythmPresetH() { return rhythmPresetNames[7]; }
// Nine names, where the lettered rhythm banks have two each. In the map this list goes under gm2,
// not under a ninth preset number.
std::span<const std::string_view> rhythmGM2Presets() { return rhythmGM2Names; }

const SynthPathMap<XV::OptionMap>& voicePresets() {
  // Built once, on the first call, and returned by reference after that. The XV-2020 copies this
  // map before putting in its own four lists, so it depends on all nine groups being here. The
  // banks must stay in the order A to H, since they all have one type and a swap would compile and
  // put names under the wrong preset.
  static const SynthPathMap<XV::OptionMap> map = byGroup(
      {voicePresetA(), voicePresetB(), voicePresetC(), voicePresetD(), voicePresetE(), voicePresetF(), voicePresetG(), voicePresetH()},
      voiceGM2Presets());
  return map;
}

const SynthPathMap<XV::OptionMap>& rhythmPresets() {
  // The same building step as for voices, with two names a bank and nine for GM2. Both maps
  // therefore have the same nine keys, and one group path finds the voices in one and the rhythm
  // sets in the other.
  static const SynthPathMap<XV::OptionMap> map = byGroup({rhythmPresetA(), rhythmPresetB(), rhythmPresetC(), rhythmPresetD(),
                                                          rhythmPresetE(), rhythmPresetF(), rhythmPresetG(), rhythmPresetH()},
                                                         rhythmGM2Presets());
  return map;
}

}  // namespace Velkor::XV3080
