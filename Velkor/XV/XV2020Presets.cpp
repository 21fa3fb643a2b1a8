// The XV-2020's own preset names: four banks of 128 voices and two banks of four rhythm sets.
// From Preset E on, and in GM2, it names its presets as the XV-3080 does.
//
// Only some of the instrument's own voice names are at hand here. The others stand as their
// bank and 1-based number ("Preset A 004") so that counts and positions hold; the instrument's
// names drop into these tables as they are.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Velkor/XV/XVModels.h"
#include "ZVAPI/Parameters/Parm.h"

namespace Velkor::XV2020 {
namespace {

using namespace zv;
using namespace zv::sp;

// The lists keep their lines, so that a real name put in changes its own line only.
// clang-format off
constexpr std::string_view voicePresetANames[] = {
    "Grand XV", "RockPiano Ch", "Contemplate", "Preset A 004", "Preset A 005", "Preset A 006", "Preset A 007",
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
    "Preset A 120", "Preset A 121", "Preset A 122", "Preset A 123", "Preset A 124", "Preset A 125", "Loud Lead",
    "OD 5ths", "Crunch Split",
};
// The array has no written size, so std::size counts the names really listed. A lost comma is
// caught here: C++ joins neighbouring literals into one, and the count falls to 127. With [128] in
// the declaration, a missing name would instead leave an empty view at the end. Two names in each
// other's place still pass.
static_assert(std::size(voicePresetANames) == 128);

// "Hurtin’Tubes" has a typographic apostrophe, not the ASCII one. In UTF-8 that character takes
// three bytes, so the name is 12 characters but 14 bytes long, and code that measures or cuts
// names by size() must allow for it.
constexpr std::string_view voicePresetBNames[] = {
    "Rezodrive", "Hurtin’Tubes", "R&R Chunk", "Preset B 004", "Preset B 005", "Preset B 006", "Preset B 007",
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
    "Preset B 120", "Preset B 121", "Preset B 122", "Preset B 123", "Preset B 124", "Preset B 125", "Trombone",
    "Trombone Atm", "Massed Horns",
};
// Names are no key between models: "Rezodrive" opens this bank, but on the XV-3080 it is number
// 127 of Preset A. "R&R Chunk" happens to be third in Preset B on both.
static_assert(std::size(voicePresetBNames) == 128);

// The first three and last three entries are names and the 122 between them are numbered. An
// entry's number is its index plus one, so "Shattered", at index 125, is voice 126.
constexpr std::string_view voicePresetCNames[] = {
    "Voyager Brs", "3 Osc Brass", "Poly Brass", "Preset C 004", "Preset C 005", "Preset C 006", "Preset C 007",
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
    "Preset C 120", "Preset C 121", "Preset C 122", "Preset C 123", "Preset C 124", "Preset C 125", "Shattered",
    "Pure Tibet", "X-Tension",
};
// 128 entries fill indexes 0 to 127, the full range of a MIDI program number. One more or one
// fewer would shift or drop a program.
static_assert(std::size(voicePresetCNames) == 128);

// Printed eight to a line for the most part, where the other banks have seven. Count entries by
// their numbers rather than by line when looking for a position.
constexpr std::string_view voicePresetDNames[] = {
    "Dark Side", "Dunes", "The Beast", "Preset D 004", "Preset D 005", "Preset D 006", "Preset D 007", "Preset D 008",
    "Preset D 009", "Preset D 010", "Preset D 011", "Preset D 012", "Preset D 013", "Preset D 014", "Preset D 015",
    "Preset D 016", "Preset D 017", "Preset D 018", "Preset D 019", "Preset D 020", "Preset D 021", "Preset D 022",
    "Preset D 023", "Preset D 024", "Preset D 025", "Preset D 026", "Preset D 027", "Preset D 028", "Preset D 029",
    "Preset D 030", "Preset D 031", "Preset D 032", "Preset D 033", "Preset D 034", "Preset D 035", "Preset D 036",
    "Preset D 037", "Preset D 038", "Preset D 039", "Preset D 040", "Preset D 041", "Preset D 042", "Preset D 043",
    "Preset D 044", "Preset D 045", "Preset D 046", "Preset D 047", "Preset D 048", "Preset D 049", "Preset D 050",
    "Preset D 051", "Preset D 052", "Preset D 053", "Preset D 054", "Preset D 055", "Preset D 056", "Preset D 057",
    "Preset D 058", "Preset D 059", "Preset D 060", "Preset D 061", "Preset D 062", "Preset D 063", "Preset D 064",
    "Preset D 065", "Preset D 066", "Preset D 067", "Preset D 068", "Preset D 069", "Preset D 070", "Preset D 071",
    "Preset D 072", "Preset D 073", "Preset D 074", "Preset D 075", "Preset D 076", "Preset D 077", "Preset D 078",
    "Preset D 079", "Preset D 080", "Preset D 081", "Preset D 082", "Preset D 083", "Preset D 084", "Preset D 085",
    "Preset D 086", "Preset D 087", "Preset D 088", "Preset D 089", "Preset D 090", "Preset D 091", "Preset D 092",
    "Preset D 093", "Preset D 094", "Preset D 095", "Preset D 096", "Preset D 097", "Preset D 098", "Preset D 099",
    "Preset D 100", "Preset D 101", "Preset D 102", "Preset D 103", "Preset D 104", "Preset D 105", "Preset D 106",
    "Preset D 107", "Preset D 108", "Preset D 109", "Preset D 110", "Preset D 111", "Preset D 112", "Preset D 113",
    "Preset D 114", "Preset D 115", "Preset D 116", "Preset D 117", "Preset D 118", "Preset D 119", "Preset D 120",
    "Preset D 121", "Preset D 122", "Preset D 123", "Preset D 124", "Preset D 125", "Tape Q", "Gruvacious",
    "Blue Notes",
};
// clang-format on
static_assert(std::size(voicePresetDNames) == 128);

// Four sets in a bank, where the XV-3080 has two, so code that walks rhythm sets must take the
// count from the list and not from the model family. No assertion guards this length.
constexpr std::string_view rhythmPresetANames[] = {"R&B Kit", "House Kit", "Techno Kit", "XV Pop Kit"};
// "XV Rock Kit" is the first set of bank B here, but the second set of bank E in the XV-3080's
// table, which this model's map also holds.
constexpr std::string_view rhythmPresetBNames[] = {"XV Rock Kit", "Jazz Kit", "XV Rust Kit", "OrchestraKit"};

// The views are turned into owned strings, because makeOptions is handed a vector of std::string
// and a string_view does not convert to one implicitly. The vector's iterator constructor does the
// explicit conversion. Order is kept, and an empty span gives an empty vector.
XV::OptionMap named(std::span<const std::string_view> names) {
  return ParmSpan::makeOptions(std::vector<std::string>(names.begin(), names.end()));
}

}  // namespace

// The tables have internal linkage, so other source files reach them through these functions. Each
// array converts to a span that carries its length, and the span stays valid for the whole run
// because the array has static storage.
std::span<const std::string_view> voicePresetA() { return voicePresetANames; }
std::span<const std::string_view> voicePresetB() { return voicePresetBNames; }
std::span<const std::string_view> voicePresetC() { return voicePresetCNames; }
std::span<const std::string_view> voicePresetD() { return voicePresetDNames; }
// This span holds four names and those of the voice banks 128, under the same type, so a caller
// has to ask for size().
std::span<const std::string_view> rhythmPresetA() { return rhythmPresetANames; }
std::span<const std::string_view> rhythmPresetB() { return rhythmPresetBNames; }

// Both maps keep all nine lists, though the part groups offer only Preset A-D (voices) and
// A-B (rhythm sets) besides User and GM2.

const SynthPathMap<XV::OptionMap>& voicePresets() {
  // The map is built on the first call and then shared. XV3080::voicePresets() is built the same
  // way, so the call below gets a finished map even if this one is first needed while other
  // statics are being set up.
  static const SynthPathMap<XV::OptionMap> map = [] {
    // A copy, taken so that the four assignments below leave the XV-3080's own map unchanged. It
    // arrives with nine lists: preset/0 to preset/7 and gm2.
    SynthPathMap<XV::OptionMap> out = XV3080::voicePresets();
    // The order here decides the keys: index 0 is Preset A and goes to preset/0, index 3 is Preset
    // D and goes to preset/3.
    const std::span<const std::string_view> own[] = {voicePresetA(), voicePresetB(), voicePresetC(), voicePresetD()};
    // Each assignment replaces the whole list under a key that is already there, so the map still
    // has nine. Afterwards preset/0 starts with "Grand XV", and so does preset/4, which is the
    // XV-3080's Preset E.
    for (int k = 0; k < 4; ++k) out[{preset, i(k)}] = named(own[k]);
    return out;
  }();
  return map;
}

const SynthPathMap<XV::OptionMap>& rhythmPresets() {
  static const SynthPathMap<XV::OptionMap> map = [] {
    // Again a copy of all nine lists. Only the first two are replaced, so preset/2 to preset/7
    // keep the XV-3080's pairs of sets.
    SynthPathMap<XV::OptionMap> out = XV3080::rhythmPresets();
    // The list grows from two sets to four: "PopDrumSet 1" and "PopDrumSet 2" give way to "R&B
    // Kit" through "XV Pop Kit". Merging into the old list instead of assigning would mix the two
    // models' names.
    out[{preset, i(0)}] = named(rhythmPresetA());
    out[{preset, i(1)}] = named(rhythmPresetB());
    return out;
  }();
  return map;
}

}  // namespace Velkor::XV2020
