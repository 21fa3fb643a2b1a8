/*
 * Checks the option lists that a performance part offers in the JV-1080 family: patch groups,
 * patch numbers and preset names. The JV-1080 configuration is the base, the JV-2080 one adds a
 * preset group and the multiple effect outputs, and the XP-30 one reuses the JV-2080 lists without
 * those outputs. Texts are compared where the content matters, and pointers where a list has to be
 * shared.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "Velkor/JV1080/JV1080.h"
#include "ZVAPI/AddressMap/VelkorBoard.h"

// Names of this file stay its own where test files are compiled together.
namespace JV1080PartConfigTests {

using namespace zv;
using namespace Velkor::JV1080;

TEST(JV1080PartConfig, PatchGroupsAndNumbers) {
  const auto& config = jv1080PartConfig();
  EXPECT_FALSE(config.multiFxOutAssign);
  const auto& groups = *config.patchGroupOptions;
  // Internal groups have negative keys, apart from board ids such as 1. Such a key is the preset
  // id minus 100: Preset-A is -97 here and 3 in the preset maps.
  const std::map<int, std::string> internal{{-99, "User"}, {-97, "Preset-A"}, {-96, "Preset-B"}, {-95, "Preset-C"}, {-94, "GM"}};
  for (const auto& [key, name] : internal) EXPECT_EQ(groups.at(key), name) << key;
  EXPECT_FALSE(groups.count(-98));
  EXPECT_FALSE(groups.count(-93));
  // Every board under its own id, beside the internal groups.
  EXPECT_EQ(groups.size(), internal.size() + SRJVBoard::boardNameOptions().size());
  // The size check above and this lookup together leave no room for an extra entry or for a board
  // that replaces an internal group.
  for (const auto& [id, name] : SRJVBoard::boardNameOptions()) EXPECT_EQ(groups.at(id), name) << id;
  EXPECT_EQ(groups.at(1), "Pop");

  // Keys count from 0 and texts from 1, so the last key, 254, reads "255".
  ASSERT_EQ(config.patchNumberOptions->size(), 255u);
  EXPECT_EQ(config.patchNumberOptions->at(0), "1");
  EXPECT_EQ(config.patchNumberOptions->at(254), "255");
}

TEST(JV1080PartConfig, PresetNames) {
  const auto& config = jv1080PartConfig();
  struct Group {
    int id;
    const char* first;
    const char* last;
    const char* rhythm0;
    const char* rhythm1;
  };
  // The ids 3 to 6 are Preset-A, Preset-B, Preset-C and GM, in that order.
  const Group groups[] = {
      {3, "1 64voicePiano", "128 RockYurSocks 4", "1 PopDrumSet 1", "2 PopDrumSet 2"},
      {4, "1 DistGtr1 3", "128 Mute TP mod", "1 PowerDrumSet", "2 RaveDrumSet"},
      {5, "1 Harmon Mute", "128 Terminate 3", "1 JazzDrumSet2", "2 OrchDrumSet"},
      {6, "1 Piano 1", "128 Gun Shot", "1 GM Drum Set", "2 BrushDrumSet"},
  };
  ASSERT_EQ(config.voicePresets->size(), 4u);
  ASSERT_EQ(config.rhythmPresets->size(), 4u);
  for (const auto& g : groups) {
    const auto& voices = config.voicePresets->at(g.id);
    ASSERT_EQ(voices.size(), 128u) << g.id;
    EXPECT_EQ(voices.at(0), g.first);
    EXPECT_EQ(voices.at(127), g.last);
    // Each text begins with its 1-based number, the name at most 14 characters after it.
    for (const auto& [k, text] : voices) {
      // For k = 127 the number is "128 ", four characters, so "128 RockYurSocks 4" leaves exactly
      // 14 for the name.
      const std::string number = std::to_string(k + 1) + " ";
      EXPECT_EQ(text.rfind(number, 0), 0u) << text;
      EXPECT_LE(text.size() - number.size(), 14u) << text;
    }
    EXPECT_EQ(config.rhythmPresets->at(g.id), (std::map<int, std::string>{{0, g.rhythm0}, {1, g.rhythm1}}));
  }
  // Id 1 is the user group, which has no fixed list of names in the configuration.
  EXPECT_FALSE(config.voicePresets->count(1));
}

TEST(JV2080PartConfig, AddsPresetE) {
  const auto& config = jv2080PartConfig();
  EXPECT_TRUE(config.multiFxOutAssign);
  EXPECT_EQ(config.patchGroupOptions->at(-93), "Preset-E");
  EXPECT_EQ(config.patchGroupOptions->size(), jv1080PartConfig().patchGroupOptions->size() + 1);
  EXPECT_EQ(config.patchNumberOptions, jv1080PartConfig().patchNumberOptions);  // the one list
  for (int id : {3, 4, 5, 6}) {
    // Unlike the number list, these are compared by content, so the two configurations may hold
    // separate copies.
    EXPECT_EQ(config.voicePresets->at(id), jv1080PartConfig().voicePresets->at(id));
    EXPECT_EQ(config.rhythmPresets->at(id), jv1080PartConfig().rhythmPresets->at(id));
  }

  const auto& voices = config.voicePresets->at(7);
  EXPECT_EQ(voices, jv2080PresetEVoiceNames());
  ASSERT_EQ(voices.size(), 128u);
  // Preset-E texts pad the number to three digits, "001 " where the other groups have "1 ".
  const std::map<int, std::string> rows{{0, "001 Echo Piano"}, {2, "003 RD-1000"}, {15, "016 PieceOfCheez"}, {118, "119 2 0 8 0"}, {127, "128 Rain Forest"}};
  for (const auto& [k, text] : rows) EXPECT_EQ(voices.at(k), text) << k;
  EXPECT_EQ(voices.at(1).substr(0, 4), "002 ");
  EXPECT_EQ(config.rhythmPresets->at(7), (std::map<int, std::string>{{0, "1 PowerDrmSet2"}, {1, "2 PowerRaveSet"}}));
}

TEST(XP30PerfCtrlConfig, SharesTheJV2080ListsWithOneEffectOutput) {
  const auto& xp30 = xp30PerfCtrlConfig();
  const auto& jv2080 = jv2080PartConfig();
  EXPECT_FALSE(xp30.multiFxOutAssign);
  EXPECT_TRUE(jv2080.multiFxOutAssign);
  // The same lists, not equal copies.
  EXPECT_EQ(xp30.voicePresets.get(), jv2080.voicePresets.get());
  EXPECT_EQ(xp30.rhythmPresets.get(), jv2080.rhythmPresets.get());
  EXPECT_EQ(xp30.patchNumberOptions.get(), jv2080.patchNumberOptions.get());
  EXPECT_EQ(xp30.patchGroupOptions.get(), jv2080.patchGroupOptions.get());
  // The JV-2080 map also holds id 7, so it has to be a different object from the JV-1080's.
  EXPECT_NE(xp30.voicePresets.get(), jv1080PartConfig().voicePresets.get());
  EXPECT_EQ(&xp30, &xp30PerfCtrlConfig());
}

}  // namespace JV1080PartConfigTests
