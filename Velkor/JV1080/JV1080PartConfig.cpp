// The names a performance part's patch choice shows: the preset groups' voices and rhythm
// sets, the patch numbers and the groups, with the expansion boards among them.
//
// A preset voice whose name is not known here yet stands as "Voice" and its 1-based number, so
// that counts and numbering hold until the real name replaces it. The texts shown put the
// number in front: "1 64voicePiano", Preset-E three digits wide, "001 Echo Piano".

#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Velkor/JV1080/JV1080.h"
#include "ZVAPI/AddressMap/VelkorBoard.h"
#include "ZVAPI/Parameters/Parm.h"

namespace Velkor::JV1080 {
namespace {

using namespace zv;

// The position in this table is the patch number: entry k is shown as k + 1, so an entry added or
// removed in the middle puts a wrong number in front of every later name. Correct a name in its
// place. jv1080PartConfig files the table under 3, the id that internalGroups gives Preset-A.
constexpr std::string_view presetAVoices[] = {
    "64voicePiano", "Voice 2", "Voice 3", "Voice 4", "Voice 5", "Voice 6", "Voice 7", "Voice 8", "Voice 9", "Voice 10",
    "Voice 11", "Voice 12", "Voice 13", "Voice 14", "Voice 15", "Voice 16", "Voice 17", "Voice 18", "Voice 19",
    "Voice 20", "Voice 21", "Voice 22", "Voice 23", "Voice 24", "Voice 25", "Voice 26", "Voice 27", "Voice 28",
    "Voice 29", "Voice 30", "Voice 31", "Voice 32", "Voice 33", "Voice 34", "Voice 35", "Voice 36", "Voice 37",
    "Voice 38", "Voice 39", "Voice 40", "Voice 41", "Voice 42", "Voice 43", "Voice 44", "Voice 45", "Voice 46",
    "Voice 47", "Voice 48", "Voice 49", "Voice 50", "Voice 51", "Voice 52", "Voice 53", "Voice 54", "Voice 55",
    "Voice 56", "Voice 57", "Voice 58", "Voice 59", "Voice 60", "Voice 61", "Voice 62", "Voice 63", "Voice 64",
    "Voice 65", "Voice 66", "Voice 67", "Voice 68", "Voice 69", "Voice 70", "Voice 71", "Voice 72", "Voice 73",
    "Voice 74", "Voice 75", "Voice 76", "Voice 77", "Voice 78", "Voice 79", "Voice 80", "Voice 81", "Voice 82",
    "Voice 83", "Voice 84", "Voice 85", "Voice 86", "Voice 87", "Voice 88", "Voice 89", "Voice 90", "Voice 91",
    "Voice 92", "Voice 93", "Voice 94", "Voice 95", "Voice 96", "Voice 97", "Voice 98", "Voice 99", "Voice 100",
    "Voice 101", "Voice 102", "Voice 103", "Voice 104", "Voice 105", "Voice 106", "Voice 107", "Voice 108", "Voice 109",
    "Voice 110", "Voice 111", "Voice 112", "Voice 113", "Voice 114", "Voice 115", "Voice 116", "Voice 117", "Voice 118",
    "Voice 119", "Voice 120", "Voice 121", "Voice 122", "Voice 123", "Voice 124", "Voice 125", "Voice 126", "Voice 127",
    "RockYurSocks 4",
};
// The array takes its length from its initialiser, so without this check a dropped or doubled
// entry would still compile. It counts entries and can't notice two names that have changed
// places. The 128 also matches jv1080PerfPartRandomize, which draws the patch number with
// randomUniform(128).
static_assert(std::size(presetAVoices) == 128);

// Filed under group id 4. The names carry no number of their own in front, since numbered() adds
// it: the last entry reads "128 Mute TP mod".
constexpr std::string_view presetBVoices[] = {
    "DistGtr1 3", "Voice 2", "Voice 3", "Voice 4", "Voice 5", "Voice 6", "Voice 7", "Voice 8", "Voice 9", "Voice 10",
    "Voice 11", "Voice 12", "Voice 13", "Voice 14", "Voice 15", "Voice 16", "Voice 17", "Voice 18", "Voice 19",
    "Voice 20", "Voice 21", "Voice 22", "Voice 23", "Voice 24", "Voice 25", "Voice 26", "Voice 27", "Voice 28",
    "Voice 29", "Voice 30", "Voice 31", "Voice 32", "Voice 33", "Voice 34", "Voice 35", "Voice 36", "Voice 37",
    "Voice 38", "Voice 39", "Voice 40", "Voice 41", "Voice 42", "Voice 43", "Voice 44", "Voice 45", "Voice 46",
    "Voice 47", "Voice 48", "Voice 49", "Voice 50", "Voice 51", "Voice 52", "Voice 53", "Voice 54", "Voice 55",
    "Voice 56", "Voice 57", "Voice 58", "Voice 59", "Voice 60", "Voice 61", "Voice 62", "Voice 63", "Voice 64",
    "Voice 65", "Voice 66", "Voice 67", "Voice 68", "Voice 69", "Voice 70", "Voice 71", "Voice 72", "Voice 73",
    "Voice 74", "Voice 75", "Voice 76", "Voice 77", "Voice 78", "Voice 79", "Voice 80", "Voice 81", "Voice 82",
    "Voice 83", "Voice 84", "Voice 85", "Voice 86", "Voice 87", "Voice 88", "Voice 89", "Voice 90", "Voice 91",
    "Voice 92", "Voice 93", "Voice 94", "Voice 95", "Voice 96", "Voice 97", "Voice 98", "Voice 99", "Voice 100",
    "Voice 101", "Voice 102", "Voice 103", "Voice 104", "Voice 105", "Voice 106", "Voice 107", "Voice 108", "Voice 109",
    "Voice 110", "Voice 111", "Voice 112", "Voice 113", "Voice 114", "Voice 115", "Voice 116", "Voice 117", "Voice 118",
    "Voice 119", "Voice 120", "Voice 121", "Voice 122", "Voice 123", "Voice 124", "Voice 125", "Voice 126", "Voice 127",
    "Mute TP mod",
};
// One entry fewer would show "Mute TP mod" as 127; the build stops here first.
static_assert(std::size(presetBVoices) == 128);

// Filed under group id 5. The key is the stored id and not the place in the choice list, where
// Preset-C comes fourth.
constexpr std::string_view presetCVoices[] = {
    "Harmon Mute", "Voice 2", "Voice 3", "Voice 4", "Voice 5", "Voice 6", "Voice 7", "Voice 8", "Voice 9", "Voice 10",
    "Voice 11", "Voice 12", "Voice 13", "Voice 14", "Voice 15", "Voice 16", "Voice 17", "Voice 18", "Voice 19",
    "Voice 20", "Voice 21", "Voice 22", "Voice 23", "Voice 24", "Voice 25", "Voice 26", "Voice 27", "Voice 28",
    "Voice 29", "Voice 30", "Voice 31", "Voice 32", "Voice 33", "Voice 34", "Voice 35", "Voice 36", "Voice 37",
    "Voice 38", "Voice 39", "Voice 40", "Voice 41", "Voice 42", "Voice 43", "Voice 44", "Voice 45", "Voice 46",
    "Voice 47", "Voice 48", "Voice 49", "Voice 50", "Voice 51", "Voice 52", "Voice 53", "Voice 54", "Voice 55",
    "Voice 56", "Voice 57", "Voice 58", "Voice 59", "Voice 60", "Voice 61", "Voice 62", "Voice 63", "Voice 64",
    "Voice 65", "Voice 66", "Voice 67", "Voice 68", "Voice 69", "Voice 70", "Voice 71", "Voice 72", "Voice 73",
    "Voice 74", "Voice 75", "Voice 76", "Voice 77", "Voice 78", "Voice 79", "Voice 80", "Voice 81", "Voice 82",
    "Voice 83", "Voice 84", "Voice 85", "Voice 86", "Voice 87", "Voice 88", "Voice 89", "Voice 90", "Voice 91",
    "Voice 92", "Voice 93", "Voice 94", "Voice 95", "Voice 96", "Voice 97", "Voice 98", "Voice 99", "Voice 100",
    "Voice 101", "Voice 102", "Voice 103", "Voice 104", "Voice 105", "Voice 106", "Voice 107", "Voice 108", "Voice 109",
    "Voice 110", "Voice 111", "Voice 112", "Voice 113", "Voice 114", "Voice 115", "Voice 116", "Voice 117", "Voice 118",
    "Voice 119", "Voice 120", "Voice 121", "Voice 122", "Voice 123", "Voice 124", "Voice 125", "Voice 126", "Voice 127",
    "Terminate 3",
};
static_assert(std::size(presetCVoices) == 128);

// Filed under group id 6, the highest id the part randomizer draws. Ids 3 to 6 thus each have 128
// names, and a drawn patch number finds a name in whichever of them comes up.
constexpr std::string_view gmVoices[] = {
    "Piano 1", "Voice 2", "Voice 3", "Voice 4", "Voice 5", "Voice 6", "Voice 7", "Voice 8", "Voice 9", "Voice 10",
    "Voice 11", "Voice 12", "Voice 13", "Voice 14", "Voice 15", "Voice 16", "Voice 17", "Voice 18", "Voice 19",
    "Voice 20", "Voice 21", "Voice 22", "Voice 23", "Voice 24", "Voice 25", "Voice 26", "Voice 27", "Voice 28",
    "Voice 29", "Voice 30", "Voice 31", "Voice 32", "Voice 33", "Voice 34", "Voice 35", "Voice 36", "Voice 37",
    "Voice 38", "Voice 39", "Voice 40", "Voice 41", "Voice 42", "Voice 43", "Voice 44", "Voice 45", "Voice 46",
    "Voice 47", "Voice 48", "Voice 49", "Voice 50", "Voice 51", "Voice 52", "Voice 53", "Voice 54", "Voice 55",
    "Voice 56", "Voice 57", "Voice 58", "Voice 59", "Voice 60", "Voice 61", "Voice 62", "Voice 63", "Voice 64",
    "Voice 65", "Voice 66", "Voice 67", "Voice 68", "Voice 69", "Voice 70", "Voice 71", "Voice 72", "Voice 73",
    "Voice 74", "Voice 75", "Voice 76", "Voice 77", "Voice 78", "Voice 79", "Voice 80", "Voice 81", "Voice 82",
    "Voice 83", "Voice 84", "Voice 85", "Voice 86", "Voice 87", "Voice 88", "Voice 89", "Voice 90", "Voice 91",
    "Voice 92", "Voice 93", "Voice 94", "Voice 95", "Voice 96", "Voice 97", "Voice 98", "Voice 99", "Voice 100",
    "Voice 101", "Voice 102", "Voice 103", "Voice 104", "Voice 105", "Voice 106", "Voice 107", "Voice 108", "Voice 109",
    "Voice 110", "Voice 111", "Voice 112", "Voice 113", "Voice 114", "Voice 115", "Voice 116", "Voice 117", "Voice 118",
    "Voice 119", "Voice 120", "Voice 121", "Voice 122", "Voice 123", "Voice 124", "Voice 125", "Voice 126", "Voice 127",
    "Gun Shot",
};
static_assert(std::size(gmVoices) == 128);

// Kept apart from the four tables above: jv2080PresetEVoiceNames turns it into options, and
// jv2080PartConfig adds those under group id 7. The wider numbers give "003 RD-1000" for the third
// entry and "119 2 0 8 0" for the 119th.
constexpr std::string_view presetEVoices[] = {
    "Echo Piano", "Voice 2", "RD-1000", "Voice 4", "Voice 5", "Voice 6", "Voice 7", "Voice 8", "Voice 9", "Voice 10",
    "Voice 11", "Voice 12", "Voice 13", "Voice 14", "Voice 15", "PieceOfCheez", "Voice 17", "Voice 18", "Voice 19",
    "Voice 20", "Voice 21", "Voice 22", "Voice 23", "Voice 24", "Voice 25", "Voice 26", "Voice 27", "Voice 28",
    "Voice 29", "Voice 30", "Voice 31", "Voice 32", "Voice 33", "Voice 34", "Voice 35", "Voice 36", "Voice 37",
    "Voice 38", "Voice 39", "Voice 40", "Voice 41", "Voice 42", "Voice 43", "Voice 44", "Voice 45", "Voice 46",
    "Voice 47", "Voice 48", "Voice 49", "Voice 50", "Voice 51", "Voice 52", "Voice 53", "Voice 54", "Voice 55",
    "Voice 56", "Voice 57", "Voice 58", "Voice 59", "Voice 60", "Voice 61", "Voice 62", "Voice 63", "Voice 64",
    "Voice 65", "Voice 66", "Voice 67", "Voice 68", "Voice 69", "Voice 70", "Voice 71", "Voice 72", "Voice 73",
    "Voice 74", "Voice 75", "Voice 76", "Voice 77", "Voice 78", "Voice 79", "Voice 80", "Voice 81", "Voice 82",
    "Voice 83", "Voice 84", "Voice 85", "Voice 86", "Voice 87", "Voice 88", "Voice 89", "Voice 90", "Voice 91",
    "Voice 92", "Voice 93", "Voice 94", "Voice 95", "Voice 96", "Voice 97", "Voice 98", "Voice 99", "Voice 100",
    "Voice 101", "Voice 102", "Voice 103", "Voice 104", "Voice 105", "Voice 106", "Voice 107", "Voice 108", "Voice 109",
    "Voice 110", "Voice 111", "Voice 112", "Voice 113", "Voice 114", "Voice 115", "Voice 116", "Voice 117", "Voice 118",
    "2 0 8 0", "Voice 120", "Voice 121", "Voice 122", "Voice 123", "Voice 124", "Voice 125", "Voice 126", "Voice 127",
    "Rain Forest",
};
// The last number, 128, has three digits, so the width of 3 gives all the texts of this list an
// equally long number.
static_assert(std::size(presetEVoices) == 128);

// Two sets to a group, here and in the four tables below. jv1080PerfRhythmPartRandomize relies on
// that count: it draws with randomUniform(2), so a table cut to one name would let it pick a
// number that has no name.
constexpr std::string_view presetARhythms[] = {"PopDrumSet 1", "PopDrumSet 2"};
constexpr std::string_view presetBRhythms[] = {"PowerDrumSet", "RaveDrumSet"};
constexpr std::string_view presetCRhythms[] = {"JazzDrumSet2", "OrchDrumSet"};
constexpr std::string_view gmRhythms[] = {"GM Drum Set", "BrushDrumSet"};
// Joins the JV-2080's rhythm lists under group id 7, the same key as the Preset-E voices, so that
// one stored group id leads to both.
constexpr std::string_view presetERhythms[] = {"PowerDrmSet2", "PowerRaveSet"};

// The id is what a part stores at [patch, group, id], and the preset lists use it as their key
// too; the key of the group choice is worked out from it with internalChoiceOffset. The name is a
// view of a string literal, which lives as long as the program.
struct InternalGroup {
  int id;
  std::string_view name;
};
// Id 2 is no internal group.
constexpr InternalGroup internalGroups[] = {{1, "User"}, {3, "Preset-A"}, {4, "Preset-B"}, {5, "Preset-C"}, {6, "GM"}};
// Held out of internalGroups because jv1080PatchGroups lists all entries of that table: the
// JV-1080 would then offer a group for which its configuration has no preset list.
constexpr InternalGroup presetE{7, "Preset-E"};
// Internal groups sit below the boards' ids among the group choices.
constexpr int internalChoiceOffset = -100;

/// "<number> <name>", the number 1-based and at least `width` digits wide.
OptionMap numbered(std::span<const std::string_view> names, int width) {
  std::vector<std::string> texts;
  // The order of the names alone decides their numbers, and an empty span gives an empty list of
  // texts.
  for (std::size_t k = 0; k < names.size(); ++k) {
    std::string number = std::to_string(k + 1);
    // With width 3, "1" gets two zeros and becomes "001", "16" becomes "016", and "100" stays as
    // it is. The test also protects the unsigned subtraction, which would wrap round to a huge
    // count for a number longer than the width. A width of 1 pads nothing.
    if (static_cast<int>(number.size()) < width) number.insert(0, static_cast<std::size_t>(width) - number.size(), '0');
    // The name is copied into a std::string first because joining a string and a string_view with
    // + isn't available in C++20.
    texts.push_back(number + " " + std::string(names[k]));
  }
  return ParmSpan::makeOptions(texts);
}

// The 255 texts answer to the stored range 0 to 254 of [patch, number], which the part's parameter
// shows one higher. A change to that range has to be made here as well.
OptionMap patchNumbers() {
  std::vector<std::string> texts;
  for (int n = 1; n <= 255; ++n) texts.push_back(std::to_string(n));
  return ParmSpan::makeOptions(texts);
}

// Ids 1, 3, 4, 5 and 6 become the keys -99, -97, -96, -95 and -94, while boards keep their own
// ids. Unshifted, User and a board with id 1 would claim the same key. The functions that turn a
// stored group into a choice and back must use the same 100, or a choice would store the wrong id.
OptionMap jv1080PatchGroups() {
  OptionMap out;
  for (const auto& g : internalGroups) out.emplace(g.id + internalChoiceOffset, std::string(g.name));
  // On an equal key the board's name would replace the one already there; the negative keys keep
  // the internal groups clear of positive board ids.
  for (const auto& [id, name] : SRJVBoard::boardNameOptions()) out.insert_or_assign(id, name);
  return out;
}

}  // namespace

const OptionMap& jv2080PresetEVoiceNames() {
  // A local static is initialised once, at the first call, even when several threads arrive
  // together. The tables it reads are constexpr, so the call also works during start-up of other
  // static objects.
  static const OptionMap map = numbered(presetEVoices, 3);
  return map;
}

const OptionMap& jv2080PresetERhythmNames() {
  static const OptionMap map = numbered(presetERhythms, 1);
  return map;
}

// Both preset lists are keyed by the stored group id and hold 3 to 6. Id 1, the user group, has no
// entry, since its names come from the editor, so a lookup by group id has to cope with finding
// nothing.
const PerfPartConfig& jv1080PartConfig() {
  // Designated initialisers must follow the order in which PerfPartConfig declares its members.
  // The lists sit behind shared pointers to const, which lets the other two configurations hold
  // the same lists without copying them.
  static const PerfPartConfig config{
      .voicePresets = std::make_shared<const PerfPartConfig::PresetLists>(PerfPartConfig::PresetLists{
          {3, numbered(presetAVoices, 1)}, {4, numbered(presetBVoices, 1)}, {5, numbered(presetCVoices, 1)}, {6, numbered(gmVoices, 1)}}),
      .rhythmPresets = std::make_shared<const PerfPartConfig::PresetLists>(PerfPartConfig::PresetLists{
          {3, numbered(presetARhythms, 1)}, {4, numbered(presetBRhythms, 1)}, {5, numbered(presetCRhythms, 1)}, {6, numbered(gmRhythms, 1)}}),
      .patchNumberOptions = std::make_shared<const OptionMap>(patchNumbers()),
      .patchGroupOptions = std::make_shared<const OptionMap>(jv1080PatchGroups()),
      .multiFxOutAssign = false,
  };
  return config;
}

// Derived from the JV-1080's configuration, so a name corrected there shows up here too; what
// differs is Preset-E and the output flag.
const PerfPartConfig& jv2080PartConfig() {
  static const PerfPartConfig config = [] {
    const PerfPartConfig& base = jv1080PartConfig();
    // Dereferencing copies the whole map. The insertion below then changes the copy, and the
    // JV-1080's own list stays without group 7.
    auto voices = *base.voicePresets;
    voices.insert_or_assign(presetE.id, jv2080PresetEVoiceNames());
    auto rhythms = *base.rhythmPresets;
    rhythms.insert_or_assign(presetE.id, jv2080PresetERhythmNames());
    auto groups = *base.patchGroupOptions;
    // The key is 7 - 100 = -93, made with the same offset as the other internal groups, which
    // places Preset-E after GM at -94 and before the boards.
    groups.insert_or_assign(presetE.id + internalChoiceOffset, std::string(presetE.name));
    return PerfPartConfig{
        .voicePresets = std::make_shared<const PerfPartConfig::PresetLists>(std::move(voices)),
        .rhythmPresets = std::make_shared<const PerfPartConfig::PresetLists>(std::move(rhythms)),
        .patchNumberOptions = base.patchNumberOptions,
        .patchGroupOptions = std::make_shared<const OptionMap>(std::move(groups)),
        .multiFxOutAssign = true,
    };
  }();
  return config;
}

const PerfPartConfig& xp30PerfCtrlConfig() {
  static const PerfPartConfig config = [] {
    // This copies the struct and with it the shared pointers, so both configurations refer to the
    // same lists in memory. The flag below belongs to the copy, and setting it leaves the
    // JV-2080's configuration as it was.
    PerfPartConfig out = jv2080PartConfig();
    // The JV-2080's preset lists, but a part's output is the output assign alone.
    out.multiFxOutAssign = false;
    return out;
  }();
  return config;
}

}  // namespace Velkor::JV1080
