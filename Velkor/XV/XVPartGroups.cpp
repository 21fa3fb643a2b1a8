// Part groups: what a performance part's bank select names (the user memory, a preset bank, the
// card, GM2, an SR-JV80 or SRX board), the numbers the part menus key groups by, and the menus.

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "Velkor/XV/XVModels.h"
#include "Velkor/XV/XVPerf.h"
#include "ZVAPI/AddressMap/VelkorBoard.h"
#include "ZVAPI/Parameters/Parm.h"

namespace Velkor::XV {
namespace {

using namespace zv;
using namespace zv::sp;

/// The position of `rest` in `table`, or nothing.
std::optional<int> position(const std::vector<SynthPath>& table, const SynthPath& rest) {
  // The index found here becomes part of a menu key or an LSB, so the order of every table
  // searched this way carries meaning.
  const auto found = std::find(table.begin(), table.end(), rest);
  if (found == table.end()) return std::nullopt;
  return static_cast<int>(found - table.begin());
}

// Turns each id into a one-item path, because the tables are compared with what is left of a group
// path once its first item is cut off.
std::vector<SynthPath> indexPaths(std::initializer_list<int> ids) {
  std::vector<SynthPath> out;
  for (int id : ids) out.push_back({i(id)});
  return out;
}

// Collects one-entry maps keyed by group number, so the order of the arguments does not decide a
// group's key.
OptionMap entries(std::initializer_list<SynthPath> groups) {
  OptionMap out;
  for (const auto& group : groups) out.merge(xvPartGroupEntry(group));
  return out;
}

// Assigning by key lets a later map replace an earlier one's text. The maps passed here keep to
// separate hundreds (0-11, 100-120, 200-212), so no entry is lost.
OptionMap merged(std::initializer_list<const OptionMap*> maps) {
  OptionMap out;
  for (const auto* map : maps) {
    for (const auto& [key, text] : *map) out[key] = text;
  }
  return out;
}

// The SRX board an LSB selects: 1 → 2, 2 → 3, 3 → 4, 4-6 → 5, 7-10 → 6, then four LSBs a board
// up to 22, and 23-25 one each. Every other LSB is board 1.
int srxBoard(int lsb) {
  // The division takes LSBs in fours: 14 gives 6 + 7 / 4 = 7 and 22 gives 6 + 15 / 4 = 9, then 23
  // gives 23 − 13 = 10. srxFirstLSB holds the lowest LSB of each of these runs and must change
  // together with them.
  if (lsb >= 1 && lsb <= 3) return lsb + 1;
  if (lsb >= 4 && lsb <= 6) return 5;
  if (lsb >= 7 && lsb <= 22) return 6 + (lsb - 7) / 4;
  if (lsb >= 23 && lsb <= 25) return lsb - 13;
  return 1;
}

// The first LSB of SRX boards 2 ... 12.
constexpr std::array<int, 11> srxFirstLSB{1, 2, 3, 4, 7, 11, 15, 19, 23, 24, 25};

}  // namespace

// Position is the group number: 0 for none, 1 user, 2-9 the presets, 10 the card, 11 GM2. Moving
// an entry renumbers the menus, and a new one also needs the bound of 12 in xvPartGroupPath
// raised.
const std::vector<SynthPath>& xvInternalGroupPaths() {
  static const std::vector<SynthPath> table = [] {
    std::vector<SynthPath> out{{}, {user}};
    for (int k = 0; k < 8; ++k) out.push_back({preset, i(k)});
    out.push_back({cart});
    out.push_back({gm2});
    return out;
  }();
  return table;
}

// Numbers come from the position, not the board id: board 19 is 118, board 98 is 119 and board 99
// is 120. The length, 21, is written out again as a bound in xvPartGroupPath.
const std::vector<SynthPath>& xvSRJVGroupPaths() {
  static const std::vector<SynthPath> table =
      indexPaths({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 98, 99});
  return table;
}

// Board 98 stands at index 12, right after board 12, and so has number 212. The 13 entries match
// the bound in xvPartGroupPath.
const std::vector<SynthPath>& xvSRXGroupPaths() {
  static const std::vector<SynthPath> table = indexPaths({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 98});
  return table;
}

const std::vector<SynthPath>& xvPresetBankPaths() {
  static const std::vector<SynthPath> table = indexPaths({0, 1, 2, 3, 4, 5, 6, 7});
  return table;
}

// The keys are whole group paths, `int` included, while xvInternalGroupPaths leaves that first
// item out. Preset k takes its letter by counting on from 'A', so k = 6 is "Preset G".
const SynthPathMap<std::string>& xvInternalGroupNames() {
  static const SynthPathMap<std::string> names = [] {
    SynthPathMap<std::string> out{{{}, "---"}, {{int_, user}, "User"}, {{int_, cart}, "Card"}, {{int_, gm2}, "GM2"}};
    for (int k = 0; k < 8; ++k) out[{int_, preset, i(k)}] = std::string("Preset ") + static_cast<char>('A' + k);
    return out;
  }();
  return names;
}

// The first item picks the hundred and the rest gives the offset: `srjv/98` is at index 19, hence
// 119. A path absent from its table falls back to offset 0, the number of that family's first
// entry, so the result alone does not tell whether the group was found.
int xvPartGroupValue(const SynthPath& group) {
  if (group.empty()) return 0;
  const SynthPath rest = group.subpath(1);
  if (group.front() == int_) return position(xvInternalGroupPaths(), rest).value_or(0);
  if (group.front() == srjv) return 100 + position(xvSRJVGroupPaths(), rest).value_or(0);
  if (group.front() == srx) return 200 + position(xvSRXGroupPaths(), rest).value_or(0);
  return 0;
}

// The cast turns a negative number into a very large one, which passes every range test and ends
// as the user group. Zero returns early because the general case would give `int` alone, not the
// empty path. Within a hundred, the second bound keeps the index inside its table: 119 reads entry
// 19, `srjv/98`, while 121 is past the 21 entries and reads as user.
SynthPath xvPartGroupPath(int value) {
  const auto v = static_cast<unsigned>(value);
  const SynthPath userGroup{int_, user};
  if (v == 0) return {};
  if (v <= 99) return v < 12 ? SynthPath{int_} + xvInternalGroupPaths()[v] : userGroup;
  if (v <= 199) return v - 100 < 21 ? SynthPath{srjv} + xvSRJVGroupPaths()[v - 100] : userGroup;
  if (v <= 299) return v - 200 < 13 ? SynthPath{srx} + xvSRXGroupPaths()[v - 200] : userGroup;
  return userGroup;
}

// Each family answers to two neighbouring MSBs, the rhythm set's and the voice's one above it, so
// both name the same group. Preset LSBs count from 64: 87 with 67 is `int/preset/3`.
SynthPath xvPartGroupPath(int bankHi, int bankLo) {
  switch (bankHi) {
    case 86:
    case 87:
      if (bankLo == 32 || bankLo == 33) return {int_, cart};
      if (bankLo >= 64 && bankLo <= 71) return {int_, preset, i(bankLo - 64)};
      return {int_, user};
    case 88:
    case 89: {
      // Boards 98 and 99 follow board 19 two LSBs apart, as their bank selects are written;
      // read by id (LSB / 2 + 1) they would name boards that do not exist.
      const auto& boards = xvSRJVGroupPaths();
      // Both LSBs of a pair divide down to the same entry: 38 and 39 give 19, which is board 98.
      const auto entry = static_cast<std::size_t>(bankLo / 2);
      if (bankLo >= 0 && entry < boards.size()) return SynthPath{srjv} + boards[entry];
      return {srjv, i(bankLo / 2 + 1)};
    }
    case 92:
    case 93:
      return {srx, i(srxBoard(bankLo))};
    case 120:
    case 121:
      return {int_, gm2};
    case 127:
      return {};
    default:
      return {int_, user};
  }
}

// The reverse of the two-argument xvPartGroupPath, giving the lower MSB of each pair.
// `int/preset/3` gives 86 and 67, and `srjv/98` gives 88 and 2 × 19 = 38. An `int` path that is
// not the card, GM2 or a preset gives the user bank.
std::pair<int, int> xvPartBankSelect(const SynthPath& group) {
  if (group.empty()) return {127, 0};
  const SynthPath rest = group.subpath(1);
  if (group.front() == int_) {
    if (rest == SynthPath{cart}) return {86, 32};
    if (rest == SynthPath{gm2}) return {120, 0};
    if (!rest.empty() && rest.front() == preset) return {86, 64 + position(xvPresetBankPaths(), rest.subpath(1)).value_or(0)};
    return {86, 0};
  }
  if (group.front() == srjv) return {88, 2 * position(xvSRJVGroupPaths(), rest).value_or(0)};
  if (group.front() == srx) {
    // SRX goes by the board id itself, not by its table position. Board 7 reads srxFirstLSB[5],
    // LSB 11, which srxBoard turns back into 7. The range test keeps the index within the 11
    // entries; other ids give LSB 0, which reads back as board 1.
    const auto board = rest.size() == 1 ? rest.i(0) : std::nullopt;
    if (board && *board >= 2 && *board <= 12) return {92, srxFirstLSB[static_cast<std::size_t>(*board - 2)]};
    return {92, 0};
  }
  return {127, 0};
}

// Only the internal groups have names in this map; for a group without one the entry keeps its
// number and has empty text.
OptionMap xvPartGroupEntry(const SynthPath& group) {
  const auto& names = xvInternalGroupNames();
  const auto name = names.find(group);
  return {{xvPartGroupValue(group), name == names.end() ? std::string() : name->second}};
}

// The key comes from xvPartGroupValue, so a choice in the menu leads back through xvPartGroupPath
// to the same board, provided its id is in the family's table.
OptionMap xvBoardGroupOption(int id, const VelkorBoard& board, SynthPathItem item, const std::string& prefix) {
  return {{xvPartGroupValue({item, i(id)}), prefix + board.name()}};
}

// The keys are not consecutive: the presets take 2-7 and GM2 is 11, since each number is a
// position in the full table of groups.
const OptionMap& xvInternalPartGroups() {
  static const OptionMap map = entries({{},
                                        {int_, user},
                                        {int_, preset, i(0)},
                                        {int_, preset, i(1)},
                                        {int_, preset, i(2)},
                                        {int_, preset, i(3)},
                                        {int_, preset, i(4)},
                                        {int_, preset, i(5)},
                                        {int_, gm2}});
  return map;
}

// Works on a copy, so the family's shared map stays without "Preset G", which gets key 8.
const OptionMap& xv5080InternalVoiceGroups() {
  static const OptionMap map = [] {
    OptionMap out = xvInternalPartGroups();
    out.merge(xvPartGroupEntry({int_, preset, i(6)}));
    return out;
  }();
  return map;
}

const OptionMap& xvSRJVGroupOptions() {
  static const OptionMap map = boardOptions<SRJVBoard>(
      SRJVBoard::boards(), [](int id, const SRJVBoard& board) { return xvBoardGroupOption(id, board, srjv, "SRJV: "); });
  return map;
}

const OptionMap& xvSRXGroupOptions() {
  static const OptionMap map = boardOptions<SRXBoard>(
      SRXBoard::boards(), [](int id, const SRXBoard& board) { return xvBoardGroupOption(id, board, srx, "SRX: "); });
  return map;
}

// The same object as XV3080::partConfig returns, not a copy of it.
const Perf::Part::Config& xvPartConfig() { return XV3080::partConfig(); }

// Replaces only the voice groups in its copy; the rhythm groups and both preset maps stay those of
// the family.
const Perf::Part::Config& xv5080PartConfig() {
  static const Perf::Part::Config config = [] {
    Perf::Part::Config out = xvPartConfig();
    out.voicePartGroups = merged({&xv5080InternalVoiceGroups(), &xvSRJVGroupOptions(), &xvSRXGroupOptions()});
    return out;
  }();
  return config;
}

}  // namespace Velkor::XV

namespace Velkor {

using namespace zv;
using namespace zv::sp;

// Rhythm parts get a copy of the voice groups. This definition sits in this file because `merged`
// has internal linkage and cannot be reached from another one.
const XV::Perf::Part::Config& XV3080::partConfig() {
  static const XV::Perf::Part::Config config = [] {
    XV::Perf::Part::Config out;
    out.voicePartGroups = XV::merged({&XV::xvInternalPartGroups(), &XV::xvSRJVGroupOptions(), &XV::xvSRXGroupOptions()});
    out.rhythmPartGroups = out.voicePartGroups;
    out.voicePresets = voicePresets();
    out.rhythmPresets = rhythmPresets();
    return out;
  }();
  return config;
}

}  // namespace Velkor
