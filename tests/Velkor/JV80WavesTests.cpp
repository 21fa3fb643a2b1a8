#include <gtest/gtest.h>

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "Velkor/JV80/JV80.h"
#include "ZVAPI/Parameters/Parm.h"

// Names of this file stay its own where test files are compiled together.
namespace JV80WavesTests {

using namespace zv;
using namespace Velkor::JV80;

namespace {

/// The options of the parameter at the path, as the voice and performance take them.
OptionMap optionsAt(const Parms& parms, const std::string& path) {
  for (const auto& p : parms) {
    if (p.path == SynthPath::parsePath(path)) return p.span.options();
  }
  ADD_FAILURE() << "no parameter " << path;
  return {};
}

}  // namespace

TEST(JV80Lists, CountsAndTexts) {
  struct List {
    const char* name;
    OptionMap map;
    std::size_t count;
    std::map<int, std::string> texts;
  };
  const auto& common = jv80VoiceCommonParms();
  const auto& tone = jv80VoiceToneParms();
  const List lists[] = {
      {"reverb", optionsAt(common, "reverb/type"), 8, {{0, "Room 1"}, {7, "Pan Delay"}}},
      {"chorus", optionsAt(common, "chorus/type"), 3, {{2, "Chorus 3"}}},
      {"chorus out", optionsAt(common, "chorus/out/assign"), 2, {{0, "Mix"}, {1, "Reverb"}}},
      {"ctrl dest", jv80ToneCtrlDestOptions(), 13, {{0, "Off"}, {12, "LFO2 Rate"}}},
      {"lfo wave", optionsAt(tone, "lfo/1/wave"), 6, {{5, "RND2"}}},
      {"lfo offset", optionsAt(tone, "lfo/0/level/offset"), 5, {{2, "0"}, {4, "+100"}}},
      {"random pitch", optionsAt(tone, "random/pitch"), 16, {{0, "0"}, {15, "1200"}}},
      {"key follow", optionsAt(tone, "pitch/keyTrk"), 16, {{5, "0"}, {12, "100"}, {15, "200"}}},
      {"percent", optionsAt(tone, "pitch/env/time/keyTrk"), 15, {{0, "-100"}, {7, "0"}, {14, "100"}}},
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
  // A list the voice and the performance, or several of a tone's parameters, show alike.
  const auto& perf = jv80PerfCommonParms();
  for (const char* path : {"reverb/type", "chorus/type", "chorus/out/assign"})
    EXPECT_EQ(optionsAt(perf, path), optionsAt(common, path)) << path;
  EXPECT_EQ(optionsAt(tone, "lfo/0/wave"), optionsAt(tone, "lfo/1/wave"));
  EXPECT_EQ(optionsAt(tone, "cutoff/keyTrk"), optionsAt(tone, "pitch/keyTrk"));
  for (const char* path : {"pitch/env/velo/time/0", "filter/env/velo/time/3", "filter/env/time/keyTrk"}) {
    EXPECT_EQ(optionsAt(tone, path), optionsAt(tone, "pitch/env/time/keyTrk")) << path;
  }
  EXPECT_EQ(jv80InternalWaveOptions().count(129), 0u);
  EXPECT_EQ(jv80WaveNumberOptions().count(255), 0u);
  // Every internal wave is named with its own number.
  for (const auto& [value, text] : jv80InternalWaveOptions()) EXPECT_EQ(text.rfind(std::to_string(value + 1) + ": ", 0), 0u) << text;
}

}  // namespace JV80WavesTests
