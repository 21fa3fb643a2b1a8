// The JV-1080 family's wave lists: the wave numbers as texts, and the names of the two
// internal wave groups. A name not known here stands as "Wave" and its 1-based number, so that
// counts and numbering hold until the real name replaces it.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Velkor/JV1080/JV1080.h"
#include "ZVAPI/AddressMap/VelkorBoard.h"
#include "ZVAPI/Parameters/Parm.h"

namespace Velkor::JV1080 {
namespace {

// Eight names to a line, so that a wave's number can be counted by lines and a real name put
// in changes its own line only.
// clang-format off
constexpr std::string_view intAWaves[] = {
    "Ac Piano1 A", "Ac Piano1 B", "Wave 3", "Wave 4", "Wave 5", "Wave 6", "Wave 7", "Wave 8",
    "Wave 9", "Wave 10", "Wave 11", "Wave 12", "Wave 13", "Wave 14", "Wave 15", "Wave 16",
    "Wave 17", "Wave 18", "Wave 19", "Wave 20", "Wave 21", "Wave 22", "Wave 23", "Wave 24",
    "Wave 25", "Wave 26", "Wave 27", "Wave 28", "Wave 29", "Wave 30", "Wave 31", "Wave 32",
    "Wave 33", "Wave 34", "Wave 35", "Wave 36", "Wave 37", "Wave 38", "Wave 39", "Wave 40",
    "Wave 41", "Wave 42", "Wave 43", "Wave 44", "Wave 45", "Wave 46", "Wave 47", "Wave 48",
    "Wave 49", "Wave 50", "Wave 51", "Wave 52", "Wave 53", "Wave 54", "Wave 55", "Wave 56",
    "Wave 57", "Wave 58", "Wave 59", "Wave 60", "Wave 61", "Wave 62", "Wave 63", "Wave 64",
    "Wave 65", "Wave 66", "Wave 67", "Wave 68", "Wave 69", "Wave 70", "Wave 71", "Wave 72",
    "Wave 73", "Wave 74", "Wave 75", "Wave 76", "Wave 77", "Wave 78", "Wave 79", "Wave 80",
    "Wave 81", "Wave 82", "Wave 83", "Wave 84", "Wave 85", "Wave 86", "Wave 87", "Wave 88",
    "Wave 89", "Wave 90", "Wave 91", "Wave 92", "Wave 93", "Wave 94", "Wave 95", "Wave 96",
    "Wave 97", "Wave 98", "Wave 99", "Wave 100", "Wave 101", "Wave 102", "Wave 103", "Wave 104",
    "Wave 105", "Wave 106", "Wave 107", "Wave 108", "Wave 109", "Wave 110", "Wave 111", "Wave 112",
    "Wave 113", "Wave 114", "Wave 115", "Wave 116", "Wave 117", "Wave 118", "Wave 119", "Wave 120",
    "Wave 121", "Wave 122", "Wave 123", "Wave 124", "Wave 125", "Wave 126", "Wave 127", "Wave 128",
    "Wave 129", "Wave 130", "Wave 131", "Wave 132", "Wave 133", "Wave 134", "Wave 135", "Wave 136",
    "Wave 137", "Wave 138", "Wave 139", "Wave 140", "Wave 141", "Wave 142", "Wave 143", "Wave 144",
    "Wave 145", "Wave 146", "Wave 147", "Wave 148", "Wave 149", "Wave 150", "Wave 151", "Wave 152",
    "Wave 153", "Wave 154", "Wave 155", "Wave 156", "Wave 157", "Wave 158", "Wave 159", "Wave 160",
    "Wave 161", "Wave 162", "Wave 163", "Wave 164", "Wave 165", "Wave 166", "Wave 167", "Wave 168",
    "Wave 169", "Wave 170", "Wave 171", "Wave 172", "Wave 173", "Wave 174", "Wave 175", "Wave 176",
    "Wave 177", "Wave 178", "Wave 179", "Wave 180", "Wave 181", "Wave 182", "Wave 183", "Wave 184",
    "Wave 185", "Wave 186", "Wave 187", "Wave 188", "Wave 189", "Wave 190", "Wave 191", "Wave 192",
    "Wave 193", "Wave 194", "Wave 195", "Wave 196", "Wave 197", "Wave 198", "Wave 199", "Wave 200",
    "Wave 201", "Wave 202", "Wave 203", "Wave 204", "Wave 205", "Wave 206", "Wave 207", "Wave 208",
    "Wave 209", "Wave 210", "Wave 211", "Wave 212", "Wave 213", "Wave 214", "Wave 215", "Wave 216",
    "Wave 217", "Wave 218", "Wave 219", "Wave 220", "Wave 221", "Wave 222", "Wave 223", "Wave 224",
    "Wave 225", "Wave 226", "Wave 227", "Wave 228", "Wave 229", "Wave 230", "Wave 231", "Wave 232",
    "Wave 233", "Wave 234", "Wave 235", "Wave 236", "Wave 237", "Wave 238", "Wave 239", "Wave 240",
    "Wave 241", "Wave 242", "Wave 243", "Wave 244", "Wave 245", "Wave 246", "Wave 247", "Wave 248",
    "Wave 249", "Wave 250", "Wave 251", "Wave 252", "Wave 253", "Wave 254", "Vox Noise",
};

// A dropped or doubled entry would shift each later name against its number, so the count is
// pinned at compile time: 31 full lines of 8 make 248, and the 7 names of the last line make 255.
// The check sees only the count; two swapped names still pass.
static_assert(std::size(intAWaves) == 255);

// Numbering starts again at 1 for this group, so "Wave 3" here and "Wave 3" above are different
// waves. 24 full lines of 8 make 192, which leaves "DC L" as number 193.
constexpr std::string_view intBWaves[] = {
    "Kalimba", "Marimba Wave", "Wave 3", "Wave 4", "Wave 5", "Wave 6", "Wave 7", "Wave 8",
    "Wave 9", "Wave 10", "Wave 11", "Wave 12", "Wave 13", "Wave 14", "Wave 15", "Wave 16",
    "Wave 17", "Wave 18", "Wave 19", "Wave 20", "Wave 21", "Wave 22", "Wave 23", "Wave 24",
    "Wave 25", "Wave 26", "Wave 27", "Wave 28", "Wave 29", "Wave 30", "Wave 31", "Wave 32",
    "Wave 33", "Wave 34", "Wave 35", "Wave 36", "Wave 37", "Wave 38", "Wave 39", "Wave 40",
    "Wave 41", "Wave 42", "Wave 43", "Wave 44", "Wave 45", "Wave 46", "Wave 47", "Wave 48",
    "Wave 49", "Wave 50", "Wave 51", "Wave 52", "Wave 53", "Wave 54", "Wave 55", "Wave 56",
    "Wave 57", "Wave 58", "Wave 59", "Wave 60", "Wave 61", "Wave 62", "Wave 63", "Wave 64",
    "Wave 65", "Wave 66", "Wave 67", "Wave 68", "Wave 69", "Wave 70", "Wave 71", "Wave 72",
    "Wave 73", "Wave 74", "Wave 75", "Wave 76", "Wave 77", "Wave 78", "Wave 79", "Wave 80",
    "Wave 81", "Wave 82", "Wave 83", "Wave 84", "Wave 85", "Wave 86", "Wave 87", "Wave 88",
    "Wave 89", "Wave 90", "Wave 91", "Wave 92", "Wave 93", "Wave 94", "Wave 95", "Wave 96",
    "Wave 97", "Wave 98", "Wave 99", "Wave 100", "Wave 101", "Wave 102", "Wave 103", "Wave 104",
    "Wave 105", "Wave 106", "Wave 107", "Wave 108", "Wave 109", "Wave 110", "Wave 111", "Wave 112",
    "Wave 113", "Wave 114", "Wave 115", "Wave 116", "Wave 117", "Wave 118", "Wave 119", "Wave 120",
    "Wave 121", "Wave 122", "Wave 123", "Wave 124", "Wave 125", "Wave 126", "Wave 127", "Wave 128",
    "Wave 129", "Wave 130", "Wave 131", "Wave 132", "Wave 133", "Wave 134", "Wave 135", "Wave 136",
    "Wave 137", "Wave 138", "Wave 139", "Wave 140", "Wave 141", "Wave 142", "Wave 143", "Wave 144",
    "Wave 145", "Wave 146", "Wave 147", "Wave 148", "Wave 149", "Wave 150", "Wave 151", "Wave 152",
    "Wave 153", "Wave 154", "Wave 155", "Wave 156", "Wave 157", "Wave 158", "Wave 159", "Wave 160",
    "Wave 161", "Wave 162", "Wave 163", "Wave 164", "Wave 165", "Wave 166", "Wave 167", "Wave 168",
    "Wave 169", "Wave 170", "Wave 171", "Wave 172", "Wave 173", "Wave 174", "Wave 175", "Wave 176",
    "Wave 177", "Wave 178", "Wave 179", "Wave 180", "Wave 181", "Wave 182", "Wave 183", "Wave 184",
    "Wave 185", "Wave 186", "Wave 187", "Wave 188", "Wave 189", "Wave 190", "Wave 191", "Wave 192",
    "DC L",
};
// clang-format on

static_assert(std::size(intBWaves) == 193);

// The tone editor shows a name after its number within 16 characters.
constexpr bool namesFit(std::span<const std::string_view> names) {
  // Being constexpr, this loop can run inside the static_assert below, so a name that does not fit
  // stops the build and costs nothing at run time. An empty list would pass; the size assertions
  // rule that out for both arrays.
  for (auto n : names) {
    // The limit of 12 is what 16 characters leave after the longest number and its space: "255 "
    // takes 4, and 16 - 4 = 12. Shorter numbers get the same limit, so a name's place in the list
    // does not matter.
    if (n.empty() || n.size() > 12) return false;
  }
  return true;
}
// numberedNames() checks no lengths itself, so a further list passed to it needs its own term
// here.
static_assert(namesFit(intAWaves) && namesFit(intBWaves));

// Joins each name with its 1-based number and hands the texts to makeOptions() in list order. The
// views point at string literals, but the texts are built as owned strings because number and name
// have to be joined.
OptionMap numberedNames(std::span<const std::string_view> names) {
  std::vector<std::string> texts;
  texts.reserve(names.size());
  // The index counts from 0 and the shown number from 1: k = 0 gives "1 Ac Piano1 A" and k = 254
  // gives "255 Vox Noise". The name is turned into a std::string first because C++20 has no + for
  // a string and a string_view.
  for (std::size_t k = 0; k < names.size(); ++k) texts.push_back(std::to_string(k + 1) + " " + std::string(names[k]));
  return zv::ParmSpan::makeOptions(texts);
}

}  // namespace

// The list for waves without names: jv1080WaveOptions() falls back on it when a group id matches
// no known board. The map is a function-local static, so it is built on the first call, under the
// language's thread-safe initialisation, and the returned reference stays valid while the program
// runs.
const OptionMap& jv1080WaveNumberOptions() {
  static const OptionMap map = [] {
    std::vector<std::string> texts;
    // Both ends are included, so the texts run from "1" to "255", as many as the longer internal
    // list has.
    for (int k = 1; k <= 255; ++k) texts.push_back(std::to_string(k));
    return zv::ParmSpan::makeOptions(texts);
  }();
  return map;
}

const OptionMap& jv1080IntAWaveOptions() {
  static const OptionMap map = numberedNames(intAWaves);
  return map;
}

// Same scheme as the INT-A list, but it ends at "193 DC L", so a wave number valid in one group
// can lie past the end of the other.
const OptionMap& jv1080IntBWaveOptions() {
  static const OptionMap map = numberedNames(intBWaves);
  return map;
}

// Picks the wave list in three steps: group 0 is internal, another group takes groupId as a
// board's key, and an unknown key gets plain numbers. Each path returns a reference to a static
// map, so a caller may keep it.
const OptionMap& jv1080WaveOptions(int group, int groupId) {
  // In group 0 only id 1 means INT-A. Any other id, 0 included, gives INT-B rather than an error,
  // so this branch has no fallback to plain numbers.
  if (group == 0) return groupId == 1 ? jv1080IntAWaveOptions() : jv1080IntBWaveOptions();
  const auto& boards = zv::SRJVBoard::boards();
  const auto board = boards.find(groupId);
  // This test has to come before the static below: an unknown id returns without building the
  // board maps, and at() further down is reached only with an id that was found.
  if (board == boards.end()) return jv1080WaveNumberOptions();
  // One map per board, made the first time its waves are shown.
  static const std::map<int, OptionMap> boardWaves = [&boards] {
    // The first call that finds a board fills the maps of all boards in one pass, and later calls
    // only look one up. The lambda may capture boards by reference because it runs at once and is
    // not kept.
    std::map<int, OptionMap> out;
    for (const auto& [id, b] : boards) out.emplace(id, zv::ParmSpan::makeOptions(b.waves()));
    return out;
  }();
  // at() would throw for a missing key. It finds this one because the map was filled from the same
  // table as the lookup, which relies on boards() holding the same ids on each call.
  return boardWaves.at(board->first);
}

}  // namespace Velkor::JV1080
