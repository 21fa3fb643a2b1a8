/*
 * Checks the translation between a part's group path, its menu number and its bank select pair of
 * MSB and LSB. Tables test each direction by itself, since the directions aren't exact inverses:
 * several pairs may lead to one group. Loops over the board lists then test the round trip, and
 * the last test checks the menus and preset lists built on the same numbers.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "Velkor/XV/XVPerf.h"
#include "ZVAPI/AddressMap/VelkorBoard.h"
#include "ZVAPI/Vocabulary/SynthPathItem.h"

// Names of this file stay its own where test files are compiled together.
namespace XVPartGroupsTests {

using namespace zv;
using namespace Velkor::XV;

namespace {

// Lets the tables hold paths as plain text, such as "srjv/98" for board 98.
SynthPath at(const char* text) { return SynthPath::parsePath(text); }

}  // namespace

TEST(XVPartGroups, ValuesPathsAndBankSelects) {
  // Presets count on from 2, so int/preset/6 is 8. SRJV numbers have no single offset: 20 gives
  // 100, but 99 gives 120.
  for (const auto& [path, value] : std::vector<std::pair<const char*, int>>{
           {"int/preset/6", 8}, {"srjv/99", 120}, {"srx/98", 212}, {"srjv/20", 100}, {"", 0}, {"int/gm2", 11}, {"int/cart", 10}}) {
    EXPECT_EQ(xvPartGroupValue(at(path)), value) << path;
  }
  // Numbers outside the known groups, here 12, 250 and -1, fall back to the user group.
  for (const auto& [value, path] : std::vector<std::pair<int, const char*>>{
           {0, ""}, {11, "int/gm2"}, {12, "int/user"}, {250, "int/user"}, {212, "srx/98"}, {119, "srjv/98"}, {-1, "int/user"}}) {
    EXPECT_EQ(xvPartGroupPath(value), at(path)) << value;
  }
  struct Pair {
    int hi, lo;
    const char* path;
  };
  // Preset LSBs start at 64, so 70 is preset 6. SRJV boards take two LSBs each, so LSB 4 is board
  // 3. With MSB 127 the LSB doesn't matter, and the unknown MSB 50 reads as user.
  const Pair toPaths[] = {{87, 70, "int/preset/6"}, {86, 32, "int/cart"}, {86, 1, "int/user"}, {88, 4, "srjv/3"},
                          {92, 6, "srx/5"},         {92, 26, "srx/1"},    {121, 0, "int/gm2"}, {127, 0, ""},
                          {127, 99, ""},            {50, 0, "int/user"},  {92, 22, "srx/9"},   {93, 25, "srx/12"}};
  for (const auto& p : toPaths) EXPECT_EQ(xvPartGroupPath(p.hi, p.lo), at(p.path)) << p.hi << " " << p.lo;

  // In this direction the MSB is the one for rhythm sets, for example 86 and not 87. A caller that
  // wants a patch has to use the MSB one higher.
  const Pair toPairs[] = {{92, 11, "srx/7"},    {92, 0, "srx/98"}, {86, 67, "int/preset/3"}, {88, 36, "srjv/19"},
                          {127, 0, ""},         {120, 0, "int/gm2"}, {86, 32, "int/cart"},   {86, 0, "int/user"},
                          {88, 40, "srjv/99"},  {92, 25, "srx/12"}};
  for (const auto& p : toPairs) EXPECT_EQ(xvPartBankSelect(at(p.path)), std::make_pair(p.hi, p.lo)) << p.path;
  EXPECT_EQ(xvPartGroupPath(92, 11), at("srx/7"));
  // The SRX bank selects have no place for board 98: it reads back as board 1.
  EXPECT_EQ(xvPartGroupPath(92, 0), at("srx/1"));
}

TEST(XVPartGroups, EveryBoardRoundTrips) {
  for (const auto& [id, board] : SRJVBoard::boards()) {
    const SynthPath group{sp::srjv, sp::i(id)};
    const auto [hi, lo] = xvPartBankSelect(group);
    EXPECT_EQ(xvPartGroupPath(hi, lo), group) << id;
    // MSB + 1 is the patch counterpart, and LSB + 1 the second of the board's two LSBs. Both must
    // still lead to the same board.
    EXPECT_EQ(xvPartGroupPath(hi + 1, lo + 1), group) << id;
    EXPECT_EQ(xvPartGroupPath(xvPartGroupValue(group)), group) << id;
  }
  EXPECT_EQ(SRJVBoard::boards().size(), 21u);
  // Boards 98 and 99 follow straight after 19, at LSBs 38 and 40. The formula 2 * (id - 1) ends
  // with board 19, at 36 and 37.
  EXPECT_EQ(xvPartGroupPath(88, 38), at("srjv/98"));
  EXPECT_EQ(xvPartGroupPath(89, 41), at("srjv/99"));
  EXPECT_EQ(xvPartGroupPath(88, 37), at("srjv/19"));
  for (const auto& [id, board] : SRXBoard::boards()) {
    // Its menu number, 212, is checked in both directions in the first test.
    if (id == 98) continue;
    const SynthPath group{sp::srx, sp::i(id)};
    const auto [hi, lo] = xvPartBankSelect(group);
    EXPECT_EQ(xvPartGroupPath(hi, lo), group) << id;
    EXPECT_EQ(xvPartGroupPath(xvPartGroupValue(group)), group) << id;
  }
}

TEST(XVPartGroups, Menus) {
  const OptionMap& internal = xvInternalPartGroups();
  EXPECT_EQ(internal.size(), 9u);
  EXPECT_EQ(internal.at(0), "---");
  EXPECT_EQ(internal.at(7), "Preset F");
  EXPECT_EQ(internal.at(11), "GM2");
  // Number 8 is Preset G, which this shared list leaves out. The gap stays, and GM2 keeps 11.
  EXPECT_FALSE(internal.contains(8));
  EXPECT_EQ(xvSRJVGroupOptions().size(), 21u);
  EXPECT_EQ(xvSRXGroupOptions().size(), 13u);
  EXPECT_EQ(xvSRJVGroupOptions().at(120), "SRJV: " + SRJVBoard::boards().at(99).name());
  EXPECT_EQ(xvSRXGroupOptions().at(212), "SRX: " + SRXBoard::boards().at(98).name());

  const auto& family = xvPartConfig();
  // The sum of the three menus: 9 internal, 21 SRJV and 13 SRX groups.
  EXPECT_EQ(family.voicePartGroups.size(), 43u);
  EXPECT_EQ(family.rhythmPartGroups, family.voicePartGroups);

  const auto& xv5080 = xv5080PartConfig();
  // Preset G makes 10 internal groups here, hence 44 in all. The rhythm list below stays at 43.
  EXPECT_EQ(xv5080.voicePartGroups.size(), 44u);
  EXPECT_EQ(xv5080InternalVoiceGroups().size(), 10u);
  EXPECT_EQ(xv5080.voicePartGroups.at(8), "Preset G");
  EXPECT_FALSE(xv5080.voicePartGroups.contains(9));
  EXPECT_EQ(xv5080.rhythmPartGroups, family.rhythmPartGroups);

  // Preset maps: every group present; the rhythm lists complete.
  for (const auto* presets : {&family.voicePresets, &family.rhythmPresets}) {
    // Keys leave out the "int" of the group paths: preset/7 here, but int/preset/7 as a group.
    EXPECT_EQ(presets->size(), 9u);
    EXPECT_TRUE(presets->contains(at("preset/7")));
    EXPECT_TRUE(presets->contains(at("gm2")));
  }
  EXPECT_EQ(family.rhythmPresets.at(at("preset/0")), (OptionMap{{0, "PopDrumSet 1"}, {1, "PopDrumSet 2"}}));
  EXPECT_EQ(family.rhythmPresets.at(at("preset/7")).at(1), "House Kit");
  EXPECT_EQ(family.rhythmPresets.at(at("gm2")).size(), 9u);
  EXPECT_EQ(family.rhythmPresets.at(at("gm2")).at(8), "GM2 SFX");
  EXPECT_EQ(xv5080.rhythmPresets, family.rhythmPresets);
}

}  // namespace XVPartGroupsTests
