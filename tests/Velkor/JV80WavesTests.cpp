#include <gtest/gtest.h>

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "Velkor/JV80/JV80.h"

// Names of this file stay its own where test files are compiled together.
namespace JV80WavesTests {

using namespace Velkor::JV80;

namespace {

OptionMap asMap(TextList texts) {
  OptionMap out;
  for (std::size_t k = 0; k < texts.size(); ++k) out.emplace(static_cast<int>(k), std::string(texts[k]));
  return out;
}

}  // namespace

TEST(JV80Lists, CountsAndTexts) {
  struct List {
    const char* name;
    OptionMap map;
    std::size_t count;
    std::map<int, std::string> texts;
  };
  const List lists[] = {
      {"reverb", asMap(jv80ReverbTypeOptions()), 8, {{0, "Room 1"}, {7, "Pan Delay"}}},
      {"chorus", asMap(jv80ChorusTypeOptions()), 3, {{2, "Chorus 3"}}},
      {"chorus out", asMap(jv80ChorusOutOptions()), 2, {{0, "Mix"}, {1, "Reverb"}}},
      {"ctrl dest", jv80ToneCtrlDestOptions(), 13, {{0, "Off"}, {12, "LFO2 Rate"}}},
      {"lfo wave", jv80LFOWaveOptions(), 6, {{5, "RND2"}}},
      {"lfo offset", jv80LFOOffsetOptions(), 5, {{2, "0"}, {4, "+100"}}},
      {"random pitch", jv80ToneRandomPitchOptions(), 16, {{0, "0"}, {15, "1200"}}},
      {"key follow", jv80KeyFollowOptions(), 16, {{5, "0"}, {12, "100"}, {15, "200"}}},
      {"percent", jv80TonePercentOptions(), 15, {{0, "-100"}, {7, "0"}, {14, "100"}}},
      {"wave number", jv80WaveNumberOptions(), 255, {{0, "1"}, {254, "255"}}},
      {"internal waves", jv80InternalWaveOptions(), 129, {{0, "1: Ac Piano 1"}, {117, "118: REV SN i"}, {128, "129: REV Crash 1"}}},
  };
  for (const auto& list : lists) {
    ASSERT_EQ(list.map.size(), list.count) << list.name;
    // Keyed from 0 with no gaps, so the stored range is 0 ... count - 1.
    EXPECT_EQ(list.map.begin()->first, 0) << list.name;
    EXPECT_EQ(list.map.rbegin()->first, static_cast<int>(list.count) - 1) << list.name;
    for (const auto& [value, text] : list.texts) EXPECT_EQ(list.map.at(value), text) << list.name << " " << value;
  }
  EXPECT_EQ(jv80InternalWaveOptions().count(129), 0u);
  EXPECT_EQ(jv80WaveNumberOptions().count(255), 0u);
  // Every internal wave is named with its own number.
  for (const auto& [value, text] : jv80InternalWaveOptions()) EXPECT_EQ(text.rfind(std::to_string(value + 1) + ": ", 0), 0u) << text;
}

}  // namespace JV80WavesTests
