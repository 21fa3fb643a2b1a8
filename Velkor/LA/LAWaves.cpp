// The LA family's fixed tables behind a partial's kind: the structure pictures, which partial
// of a pair a structure makes a PCM partial, and the sample names of the two PCM banks.

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "Velkor/LA/LA.h"
#include "ZVAPI/Parameters/Parm.h"

namespace Velkor::LA {

namespace {

using namespace zv::sp;

// Eight names to a line, values 0-7 on the first.
// clang-format off
constexpr std::array<std::string_view, 128> laPcmBank1 = {
    "Bass Drum 1", "Bass Drum 2", "Bass Drum 3", "Snare Drum 1", "Snare Drum 2", "Snare Drum 3", "Snare Drum 4", "Tom Tom 1",
    "Tom Tom 2", "High Hat", "High Hat LP", "Crash Cymbal 1", "Crash Cymbal 2 LP", "Ride Cymbal 1", "Ride Cymbal 2 LP", "Cup",
    "China Cymbal 1", "China Cymbal 2 LP", "Rim Shot", "Hand Clap", "Mute High Conga", "Conga", "Bongo", "Cowbell",
    "Tambourine", "Agogo", "Claves", "Timbale High", "Timbale Low", "Cabasa", "Timpani Attack", "Timpani",
    "Acoustic Piano High", "Acoustic Piano Low", "Piano Forte Thump", "Organ Percussion", "Trumpet", "Lips", "Trombone", "Clarinet",
    "Flute High", "Flute Low", "Steamer", "Indian Flute", "Breath", "Vibraphone High", "Vibraphone Low", "Marimba",
    "Xylophone High", "Xylophone Low", "Kalimba", "Wind Bell", "Chime Bar", "Hammer", "Guiro", "Chink",
    "Nails", "Fretless Bass", "Pull Bass", "Slap Bass", "Thump Bass", "Acoustic Bass", "Elec Bass", "Gut Guitar",
    "Steel Guitar", "Dirty Guitar", "Pizzicato", "Harp", "Contrabass", "Cello", "Violin 1", "Violin 2",
    "Koto", "Draw bars LP", "High Organ LP", "Low Organ LP", "Trumpet LP", "Trombone LP", "Sax 1 LP", "Sax 2 LP",
    "Reed LP", "Slap Bass LP", "Acoustic Bass LP", "Elec Bass 1 LP", "Elec Bass 2 LP", "Gut Guitar LP", "Steel Guitar LP", "Elec Guitar LP",
    "Clav LP", "Cello LP", "Violin LP", "Elec Piano 1 LP", "Elec Piano 2 LP", "Harpsichord 1 LP", "Harpsichord 2 LP", "Telephone Bell LP",
    "Female Voice 1 LP", "Female Voice 2 LP", "Male Voice 1 LP", "Male Voice 2 LP", "Spectrum 1 LP", "Spectrum 2 LP", "Spectrum 3 LP", "Spectrum 4 LP",
    "Spectrum 5 LP", "Spectrum 6 LP", "Spectrum 7 LP", "Spectrum 8 LP", "Spectrum 9 LP", "Spectrum 10 LP", "Noise LP", "Shot 1",
    "Shot 2", "Shot 3", "Shot 4", "Shot 5", "Shot 6", "Shot 7", "Shot 8", "Shot 9",
    "Shot 10", "Shot 11", "Shot 12", "Shot 13", "Shot 14", "Shot 15", "Shot 16", "Shot 17",
};
// The second bank's drums are the first bank's, sampled again (the asterisk); the rest are loops.
constexpr std::array<std::string_view, 128> laPcmBank2 = {
    "Bass Drum 1*", "Bass Drum 2*", "Bass Drum 3*", "Snare Drum 1*", "Snare Drum 2*", "Snare Drum 3*", "Snare Drum 4*", "Tom Tom 1*",
    "Tom Tom 2*", "High Hat*", "High Hat* LP", "Crash Cymbal 1*", "Crash Cymbal 2* LP", "Ride Cymbal 1*", "Ride Cymbal 2* LP", "Cup*",
    "China Cymbal 1*", "China Cymbal 2* LP", "Rim Shot*", "Hand Clap*", "Mute High Conga*", "Conga*", "Bongo*", "Cowbell*",
    "Tambourine*", "Agogo*", "Claves*", "Timbale High*", "Timbale Low*", "Cabasa*", "Loop 1", "Loop 2",
    "Loop 3", "Loop 4", "Loop 5", "Loop 6", "Loop 7", "Loop 8", "Loop 9", "Loop 10",
    "Loop 11", "Loop 12", "Loop 13", "Loop 14", "Loop 15", "Loop 16", "Loop 17", "Loop 18",
    "Loop 19", "Loop 20", "Loop 21", "Loop 22", "Loop 23", "Loop 24", "Loop 25", "Loop 26",
    "Loop 27", "Loop 28", "Loop 29", "Loop 30", "Loop 31", "Loop 32", "Loop 33", "Loop 34",
    "Loop 35", "Loop 36", "Loop 37", "Loop 38", "Loop 39", "Loop 40", "Loop 41", "Loop 42",
    "Loop 43", "Loop 44", "Loop 45", "Loop 46", "Loop 47", "Loop 48", "Loop 49", "Loop 50",
    "Loop 51", "Loop 52", "Loop 53", "Loop 54", "Loop 55", "Loop 56", "Loop 57", "Loop 58",
    "Loop 59", "Loop 60", "Loop 61", "Loop 62", "Loop 63", "Loop 64", "Jam 1 LP", "Jam 2 LP",
    "Jam 3 LP", "Jam 4 LP", "Jam 5 LP", "Jam 6 LP", "Jam 7 LP", "Jam 8 LP", "Jam 9 LP", "Jam 10 LP",
    "Jam 11 LP", "Jam 12 LP", "Jam 13 LP", "Jam 14 LP", "Jam 15 LP", "Jam 16 LP", "Jam 17 LP", "Jam 18 LP",
    "Jam 19 LP", "Jam 20 LP", "Jam 21 LP", "Jam 22 LP", "Jam 23 LP", "Jam 24 LP", "Jam 25 LP", "Jam 26 LP",
    "Jam 27 LP", "Jam 28 LP", "Jam 29 LP", "Jam 30 LP", "Jam 31 LP", "Jam 32 LP", "Jam 33 LP", "Jam 34 LP",
};
// clang-format on

/// The structures, numbered from 1 as the instrument shows them, that make the first and the
/// second partial of a pair play PCM.
constexpr std::array<int, 7> laPcmFirst = {3, 4, 6, 7, 9, 11, 13};
// Structures 6, 7, 9 and 13 stand in both lists and make both partials PCM; 1, 2, 8 and 10 stand
// in neither and leave both as synthesizers. The stored value is one less than these numbers.
constexpr std::array<int, 6> laPcmSecond = {5, 6, 7, 9, 12, 13};

}  // namespace

// The list index is the stored structure value: entry 0 is "d10-struct_1.png" and entry 12 is
// "d10-struct_13.png". The order must therefore stay that of the structures.
const std::vector<std::string>& laStructureImages() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (int n = 1; n <= 13; ++n) out.push_back("d10-struct_" + std::to_string(n) + ".png");
    return out;
  }();
  return names;
}

// `structure` is the stored value, counted from 0, and `index` the partial's place in the tone,
// 0-3. The caller must pass the structure of that partial's own pair, the one laStructurePath
// names.
bool laIsPcmPartial(int structure, int index) {
  // An index outside the tone is never PCM, and neither is a structure outside 0-12, since its
  // shown number is in no list.
  if (index < 0 || index > 3) return false;
  const int shown = structure + 1;
  // The lambda is generic because the two arrays differ in length and so in type.
  const auto has = [shown](const auto& list) { return std::find(list.begin(), list.end(), shown) != list.end(); };
  // Even indices are the first of their pair, odd ones the second. Stored 2 is shown as 3, which
  // is in the first list alone: partials 0 and 2 give true, 1 and 3 false.
  return index % 2 == 0 ? has(laPcmFirst) : has(laPcmSecond);
}

// Partials 0 and 1 share common/structure/0, partials 2 and 3 common/structure/1. A change of one
// structure can thus alter the kind of two partials at once.
zv::SynthPath laStructurePath(int partial) { return {common, structure, i(partial < 2 ? 0 : 1)}; }

const std::map<int, std::string>& laPcmBankOptions() {
  // The keys are the [wave] values with the waveform bit clear, so there is no key 1 or 3;
  // laWaveShown rounds a stored value down to one of these two.
  static const std::map<int, std::string> options{{0, "Bank 1"}, {2, "Bank 2"}};
  return options;
}

// The position is the stored sample number. The views point at string literals, so they stay valid
// for the whole run.
const std::array<std::string_view, 128>& laPcmWaveNames1() { return laPcmBank1; }

// Both banks have 128 names, so a sample number stays valid when the bank changes, though its name
// may not: 30 is "Timpani Attack" in the first and "Loop 1" here.
const std::array<std::string_view, 128>& laPcmWaveNames2() { return laPcmBank2; }

}  // namespace Velkor::LA
