// The Virus A value displays, option lists and the 155 parameters of its single.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Access/VirusA/VirusA.h"
#include "Fixtures/ParmText.h"

// Names of this file stay its own where test files are compiled together.
namespace VirusAParmsTests {

using namespace zv;
namespace VA = Access::VirusA;

namespace {

// Looks a parameter of the single up by its path and gives the text its span shows for a stored
// value.
std::string shownAt(std::string_view path, int value) {
  return zv::testing::shown(zv::testing::parmIn(VA::virusAVoiceParms(), std::string(path)).span, value);
}

}  // namespace

TEST(VirusAValues, DisplaysShowAndReadBack) {
  struct Case {
    const VA::TextIso& iso;
    int value;
    std::string text;
  };
  // Most displays mix a formula with named steps, so the values sit on both sides of each name.
  // Oscillator shape counts 64ths away from Wave and from Saw: 63 is 63/64, or 98%, and 126 is
  // 62/64, or 97%. Swing is 50 + 25 * value / 127, so 20 gives 53.9%, but 21 has a name instead.
  // Key follow shows value - 64 except at 96, where "Norm" stands for 32.
  const Case cases[] = {
      {VA::virusOscShapeIso(), 0, "Wave"},
      {VA::virusOscShapeIso(), 1, "2% W>S"},
      {VA::virusOscShapeIso(), 63, "98% W>S"},
      {VA::virusOscShapeIso(), 64, "Saw"},
      {VA::virusOscShapeIso(), 65, "2% S>P"},
      {VA::virusOscShapeIso(), 126, "97% S>P"},
      {VA::virusOscShapeIso(), 127, "Pulse"},
      {VA::virusArpSwingIso(), 0, "Off"},
      {VA::virusArpSwingIso(), 21, "16B"},
      {VA::virusArpSwingIso(), 1, "50.2%"},
      {VA::virusArpSwingIso(), 20, "53.9%"},
      {VA::virusArpSwingIso(), 127, "75%"},
      {VA::virusKeyFollowIso(), 95, "31"},
      {VA::virusKeyFollowIso(), 96, "Norm"},
      {VA::virusKeyFollowIso(), 97, "33"},
      {VA::virusDelayTimeIso(), 0, "0 ms"},
      {VA::virusDelayTimeIso(), 64, "349.5 ms"},
      {VA::virusDelayTimeIso(), 127, "693.6 ms"},
      {VA::virusPulseWidthIso(), 0, "50%"},
      {VA::virusPulseWidthIso(), 1, "50.4%"},
      {VA::virusPulseWidthIso(), 127, "100%"},
      {VA::virusUnisonIso(), 1, "Twin"},
      {VA::virusUnisonIso(), 2, "3"},
      {VA::virusLfoShapeIso(), 5, "S&G"},
      {VA::virusLfoShapeIso(), 6, "Wave 3"},
      {VA::virusOscWaveIso(), 1, "Triangle"},
      {VA::virusOscWaveIso(), 2, "Wave 3"},
      {VA::virusOffIso(), 0, "Off"},
      {VA::virusOffIso(), 5, "5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The same display runs from number to text here; the checks after the loop run it from text
    // to number.
    EXPECT_EQ(c.iso.forward(static_cast<float>(c.value)), c.text);
  }
  // Typed text goes back to the stored value, named steps ignoring case.
  EXPECT_EQ(VA::virusKeyFollowIso().backward("norm"), 96);
  // A plain number takes the formula backwards: 31 + 64 = 95, right next to the named 96.
  EXPECT_EQ(VA::virusKeyFollowIso().backward("31"), 95);
  EXPECT_EQ(VA::virusArpSwingIso().backward("16c"), 41);
  EXPECT_EQ(VA::virusOscShapeIso().backward("pulse"), 127);
}

TEST(VirusAValues, OptionLists) {
  struct Case {
    const std::vector<std::string>& list;
    std::size_t size;
    std::size_t row;
    std::string text;
  };
  // Where the row is the last one, the case pins both the length and the end of the list. The rows
  // 45 and 49 look into the middle, where an entry left out or added earlier would shift the text.
  const Case cases[] = {
      {VA::virusLfoShapeOptions(), 6, 5, "S&G"},
      {VA::virusClockOptions(), 17, 16, "1/1"},
      {VA::virusModSourceOptions(), 28, 27, "Random"},
      {VA::virusModDestOptions(), 91, 90, "Ring Mod"},
      {VA::virusModDestOptions(), 91, 45, "LFO 1→Osc 1 Pitch"},
      {VA::virusKnobDestOptions(), 87, 86, "Analog Boost Tune"},
      {VA::virusKnobDestOptions(), 87, 49, "Lfo1→Osc1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // This must stop the run on a wrong size, since the row is then read without a bounds check.
    ASSERT_EQ(c.list.size(), c.size);
    EXPECT_EQ(c.list[c.row], c.text);
  }
  // The lists the single's parameters take, as they show them.
  struct Shown {
    std::string path;
    std::size_t size;
    int value;
    std::string text;
  };
  // These go through the parameter, not the list function, so they also show which list a
  // parameter was given. The delay clock has 17 entries just as virusClockOptions has, yet its
  // last is "3/4" and not "1/1", so the size alone would not tell the two apart.
  const Shown shownCases[] = {
      {"saturation/type", 7, 6, "Shaper"}, {"category/0", 17, 16, "Favourites 3"}, {"category/1", 17, 16, "Favourites 3"},
      {"osc/key/mode", 6, 5, "Hold"},      {"filter/0/mode", 4, 3, "Band Stop"},   {"filter/1/mode", 4, 3, "Band Stop"},
      {"input/select", 9, 8, "Aux2 R"},    {"vocoder/mode", 13, 4, "In L"},        {"delay/clock", 17, 16, "3/4"},
      {"delay/clock", 17, 0, "Off"},       {"lfo/0/clock", 20, 19, "4/1"},         {"lfo/0/clock", 20, 0, "Off"},
  };
  for (const auto& c : shownCases) {
    SCOPED_TRACE(c.path + " " + c.text);
    const auto options = zv::testing::parmIn(VA::virusAVoiceParms(), c.path).span.options();
    ASSERT_EQ(options.size(), c.size);
    // The options are looked up by stored value, which here starts at 0: value 16 of 17 entries is
    // the last.
    EXPECT_EQ(options.at(c.value), c.text);
  }
}

TEST(VirusAVoiceParms, TableCoversTheBytesOfTheSingle) {
  const auto& parms = VA::virusAVoiceParms();
  // The 155 are the 93 of page A and the 62 of page B together.
  EXPECT_EQ(parms.size(), 155u);
  EXPECT_EQ(VA::virusAVoicePageAParms().size(), 93u);
  EXPECT_EQ(VA::virusAVoicePageBParms().size(), 62u);
  // Starts below 0 so that a parameter at byte 0 would pass the comparison too.
  int below128 = 0, last = -1;
  std::set<int> covered;
  for (const auto& parm : parms) {
    // The byte is optional, and the lines below read it, so a parameter without one has to end the
    // check here.
    ASSERT_TRUE(parm.b) << zv::testing::pathText(parm);
    // Strictly rising bytes rule out two parameters on the same byte as well as a wrong order.
    EXPECT_GT(*parm.b, last) << zv::testing::pathText(parm);
    last = *parm.b;
    covered.insert(*parm.b);
    if (*parm.b < 128) ++below128;
  }
  // Bytes below 128 are page A's, so this count has to equal the size of that table.
  EXPECT_EQ(below128, 93);
  // The bytes no parameter holds, with the name at 240-249.
  const std::vector<std::pair<int, int>> gaps{
      {0, 4},     {6, 9},     {11, 16},   {32, 32},   {50, 50},   {64, 66},   {92, 92},   {95, 96},   {103, 104}, {111, 112}, {120, 128},
      {142, 143}, {150, 152}, {157, 157}, {162, 162}, {165, 166}, {168, 174}, {179, 181}, {186, 187}, {207, 224}, {227, 249}, {253, 255}};
  std::set<int> uncovered;
  for (const auto& [lo, hi] : gaps) {
    // Both ends of a range belong to it, so {32, 32} is the single byte 32. The ranges hold 101
    // bytes in all, and 256 - 101 leaves the 155 parameters.
    for (int b = lo; b <= hi; ++b) uncovered.insert(b);
  }
  // The two answers must differ, so each byte has either a parameter or a place in the gaps. A
  // byte with both fails, and so does a byte with neither. Adding a parameter therefore means
  // taking its byte out of the list above.
  for (int b = 0; b < 256; ++b) EXPECT_NE(covered.contains(b), uncovered.contains(b)) << b;
}

TEST(VirusAVoiceParms, SpansShowTheInstrumentsValues) {
  const auto& semitone = zv::testing::parmIn(VA::virusAVoiceParms(), "osc/0/semitone").span;
  // The range lies evenly around 64, which is shown as 0: 16 reads -48 and 112 reads 48.
  EXPECT_EQ(semitone.range().lo, 16);
  EXPECT_EQ(semitone.range().hi, 112);
  struct Case {
    std::string_view path;
    int value;
    std::string text;
  };
  // Arp clock shows "?" at 0 and 18, the values just outside its named steps 1 to 17. Pattern,
  // range and unison mode count from 1, so a stored 3 for the range reads "4", while pan and the
  // matrix amounts are centred on 64, so 127 reads 63.
  const Case cases[] = {
      {"osc/0/semitone", 16, "-48"},
      {"osc/1/semitone", 112, "48"},
      {"osc/0/semitone", 64, "0"},
      {"tempo", 0, "63"},
      {"tempo", 127, "190"},
      {"arp/clock", 0, "?"},
      {"arp/clock", 1, "1/64"},
      {"arp/clock", 17, "1/1"},
      {"arp/clock", 18, "?"},
      {"filter/keyTrk/start", 60, "C4"},
      {"arp/pattern", 0, "1"},
      {"arp/range", 3, "4"},
      {"pan", 0, "-64"},
      {"unison/mode", 11, "12"},
      {"lfo/2/dest", 5, "Osc 2 PW"},
      {"mod/2/amt/2", 127, "63"},
      {"category/1", 13, "Vocoder"},
      {"knob/1/dest", 78, "Clock Tempo"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " " + std::to_string(c.value));
    EXPECT_EQ(shownAt(c.path, c.value), c.text);
  }
  const auto& paths = VA::virusAVoiceParms().paths();
  const auto has = [&](std::string_view text) { return std::find(paths.begin(), paths.end(), SynthPath::parsePath(text)) != paths.end(); };
  // The first matrix slot has a single destination and the second has at least two. The voice
  // pages hide controls by the same rule, so a change here has to be made there too.
  EXPECT_FALSE(has("mod/0/dest/1"));
  EXPECT_TRUE(has("mod/1/dest/1"));
  // The highest stored value, 11, is the one shown as "12" above.
  EXPECT_EQ(zv::testing::parmIn(VA::virusAVoiceParms(), "unison/mode").span.range().hi, 11);
  EXPECT_EQ(zv::testing::parmIn(VA::virusAVoiceParms(), "lfo/2/shape").span.range().hi, 67);
  EXPECT_EQ(zv::testing::parmIn(VA::virusAVoiceParms(), "osc/1/wave").span.range().hi, 63);
}

}  // namespace VirusAParmsTests
