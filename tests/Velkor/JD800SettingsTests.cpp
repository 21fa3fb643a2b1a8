#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Fixtures/FakeEditor.h"
#include "Velkor/JD800/JD800.h"
#include "Velkor/JD800Shared.h"
#include "Velkor/Rsrc.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/JSONPatchTruss.h"
#include "ZVAPI/Vocabulary/SynthPathTree.h"

// Names of this file stay its own where test files are compiled together.
namespace JD800SettingsTests {

using namespace zv;
using namespace Velkor;

TEST(SOJD80Card, EightCardsNumberedFromOne) {
  const std::map<int, std::size_t> waveCounts{{1, 54}, {2, 56}, {3, 33}, {4, 7}, {5, 14}, {6, 7}, {7, 14}, {8, 31}};
  ASSERT_EQ(SOJD80Card::cards().size(), 8u);
  for (const auto& [number, count] : waveCounts) {
    const auto* card = SOJD80Card::cards().at(number);
    EXPECT_EQ(card->waves.size(), count) << number;
    EXPECT_EQ(card->waveOptions.size(), count) << number;
    EXPECT_EQ(SOJD80Card::cardNameOptions().at(number), card->name);
  }
  EXPECT_FALSE(SOJD80Card::cards().count(0));
  EXPECT_FALSE(SOJD80Card::cardNameOptions().count(0));
  EXPECT_EQ(SOJD80Card::cardNameOptions().at(1), "Drums (Standard)");
  EXPECT_EQ(SOJD80Card::cardNameOptions().at(8), "Accordion");

  const auto& drums = SOJD80Card::cards().at(1)->waveOptions;
  EXPECT_EQ(drums.at(0), "1: Fat Kick");
  EXPECT_EQ(drums.at(53), "54: Chekere");
  // The guitar card names three waves alike: only their numbers tell them apart.
  const auto& guitar = SOJD80Card::guitar().waveOptions;
  EXPECT_EQ(guitar.at(10), "11: CLEAN GTR1");
  EXPECT_EQ(guitar.at(11), "12: CLEAN GTR1");
  EXPECT_EQ(guitar.at(12), "13: CLEAN GTR1");
}

TEST(JD800Settings, DeviceIdChannelAndCard) {
  const auto& truss = *JD800::settingsTruss();
  EXPECT_EQ(truss.displayId(), "Settings");
  ASSERT_EQ(truss.parms.size(), 3u);
  const auto& device = truss.parms.at({sp::deviceId}).span;
  EXPECT_EQ(device.range(), (IntRange{16, 31}));
  EXPECT_EQ(device.dispOff(), 1);
  const auto& chan = truss.parms.at({sp::channel}).span;
  EXPECT_EQ(chan.range(), (IntRange{0, 15}));
  EXPECT_EQ(chan.dispOff(), 1);
  EXPECT_EQ(truss.parms.at({sp::pcm}).span.options(), SOJD80Card::cardNameOptions());

  // Our initial settings: the instrument's default device ID, channel 1, a card.
  const auto init = truss.allValues(truss.core.initBodyData);
  EXPECT_EQ(init[{sp::deviceId}], 16);
  EXPECT_EQ(init[{sp::channel}], 0);
  ASSERT_TRUE(init[{sp::pcm}]);
  EXPECT_TRUE(SOJD80Card::cards().count(*init[{sp::pcm}]));
}

TEST(JD800Settings, WithoutItsFileTheObjectHoldsNothing) {
  // The same truss when the file cannot be found: no values, so messages fall back to 16.
  const JSONPatchTruss bare("Settings", JD800::settingsParms().parms(), Rsrc::syx("jd800-settings-absent"));
  EXPECT_TRUE(bare.core.initBodyData.empty());
  EXPECT_FALSE(bare.getValue(bare.core.initBodyData, {sp::deviceId}));
}

}  // namespace JD800SettingsTests
