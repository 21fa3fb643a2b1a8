// The Virus C value displays, option lists and the 195 parameters of its single.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Access/VirusC/VirusC.h"
#include "Access/VirusTI/VirusTI.h"
#include "Fixtures/ParmText.h"

// Names of this file stay its own where test files are compiled together.
namespace VirusCParmsTests {

using namespace zv;
namespace VC = Access::VirusC;
using zv::testing::parmIn;
using zv::testing::shown;

TEST(VirusCValues, DisplaysShowTheInstrumentsTexts) {
  struct Case {
    const VC::TextIso& iso;
    int value;
    std::string text;
  };
  // Each row pins a joint or an end of a scale. The wave shape meets at 64, so 8 and 72 both lie 8
  // / 64, shown as 13%, into their half. Pulse width is 50 + 50 * value / 127: a value of 64 gives
  // 75.2%. EQ gain moves 0.25 dB a step from 64, so 126 is 62 * 0.25 = 15.5 dB, but 127 is set to
  // a full 16 dB instead of 15.75. In the low EQ, 0 and 1 both show "32", so a text doesn't always
  // lead back to a single value.
  const Case cases[] = {
      {VC::virusCOscShapeIso(), 8, "13% W>S"}, {VC::virusCOscShapeIso(), 72, "13% S>P"},  {VC::virusCOscShapeIso(), 64, "Saw"},
      {VC::virusCPulseWidthIso(), 1, "50.4%"}, {VC::virusCPulseWidthIso(), 64, "75.2%"},  {VC::virusCPulseWidthIso(), 127, "100%"},
      {VC::virusCKeyFollowIso(), 96, "Norm"},  {VC::virusCKeyFollowIso(), 95, "31"},      {VC::virusCEqGainIso(), 63, "-0.25 dB"},
      {VC::virusCEqGainIso(), 64, "Off"},      {VC::virusCEqGainIso(), 65, "0.25 dB"},    {VC::virusCEqGainIso(), 126, "15.5 dB"},
      {VC::virusCEqGainIso(), 127, "16 dB"},   {VC::virusCEqGainIso(), 0, "-16 dB"},      {VC::virusCEqLowFreqIso(), 0, "32"},
      {VC::virusCEqLowFreqIso(), 1, "32"},     {VC::virusCEqLowFreqIso(), 2, "33"},       {VC::virusCEqLowFreqIso(), 65, "124"},
      {VC::virusCEqLowFreqIso(), 126, "458"},  {VC::virusCEqHighFreqIso(), 0, "1831"},    {VC::virusCEqHighFreqIso(), 3, "1910"},
      {VC::virusCEqHighFreqIso(), 64, "7008"}, {VC::virusCEqHighFreqIso(), 127, "25678"}, {VC::virusCEqMidQIso(), 0, "0.28"},
      {VC::virusCEqMidQIso(), 16, "0.45"},     {VC::virusCEqMidQIso(), 17, "0.46"},       {VC::virusCEqMidQIso(), 48, "0.89"},
      {VC::virusCEqMidQIso(), 49, "0.93"},     {VC::virusCEqMidQIso(), 127, "15.36"},     {VC::virusCOsc3ModeIso(), 1, "Slave"},
      {VC::virusCOsc3ModeIso(), 6, "Wave 3"},  {VC::virusCOsc3ModeIso(), 67, "Wave 64"},  {VC::virusCOscWaveIso(), 63, "Wave 64"},
      {VC::virusCLfoShapeIso(), 5, "S&G"},     {VC::virusCUnisonIso(), 2, "3"},           {VC::virusCZeroOffIso(), 0, "Off"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.iso.forward(static_cast<float>(c.value)), c.text) << c.value << " " << c.text;
  // Typed texts find their values whatever their case.
  EXPECT_EQ(VC::virusCKeyFollowIso().backward("norm"), 96);
  // The table above checks value to text; these go from text to value, which is what a typed entry
  // needs.
  EXPECT_EQ(VC::virusCLfoShapeIso().backward("Triangle"), 1);
  EXPECT_EQ(VC::virusCOsc3ModeIso().backward("slave"), 1);
}

TEST(VirusCValues, OptionLists) {
  ASSERT_EQ(VC::virusCClockOptions().size(), 17u);
  EXPECT_EQ(VC::virusCClockOptions().back(), "1/1");
  // The lists the single's parameters take, as they show them, each the same wherever it stands.
  const Parms& parms = VC::virusCVoiceParms();
  // Reads the list through the parameter rather than from its source, so a parameter wired to the
  // wrong list fails too. The list is keyed by value.
  const auto optionsAt = [&](const std::string& path) { return parmIn(parms, path).span.options(); };
  struct Case {
    std::vector<std::string> paths;
    std::size_t count;
    std::string last;
  };
  // The two kinds of destination are separate lists and can't be swapped: modulation has 123
  // entries ending in "Assign 6 Amt", the knobs 118 ending in "Assign6 Amt", spelled without the
  // first space.
  const Case cases[] = {
      {{"mod/0/src", "mod/2/src"}, 28, "Random"},
      {{"mod/0/dest/0", "mod/2/dest/2", "mod/5/dest/0", "lfo/0/dest", "lfo/1/dest"}, 123, "Assign 6 Amt"},
      {{"knob/0/name", "knob/1/name"}, 72, "Width"},
      {{"knob/0/dest", "knob/1/dest"}, 118, "Assign6 Amt"},
      {{"dist/type"}, 12, "High Pass"},
      {{"vocoder/mode"}, 13, "Aux2 R"},
      {{"delay/mode"}, 26, "Pattern 5+5"},
      {{"category/0", "category/1"}, 22, "Digital"},
      {{"param/smooth"}, 4, "Note"},
      {{"filter/routing"}, 4, "Split Mode"},
  };
  for (const auto& c : cases) {
    const auto first = optionsAt(c.paths.front());
    // Stops the test on a wrong count before the last entry is read, which an empty list wouldn't
    // have.
    ASSERT_EQ(first.size(), c.count) << c.last;
    EXPECT_EQ(first.rbegin()->second, c.last);
    for (const auto& path : c.paths) EXPECT_EQ(optionsAt(path), first) << path;
  }
  const auto vocoder = optionsAt("vocoder/mode");
  EXPECT_EQ(vocoder.at(7), "Aux1 L");
  const auto& inputs = Access::VirusTI::vocoderModes();
  // The first seven vocoder modes must read as they do in the Virus TI list. The outputs start at
  // 7 with "Aux1 L" and end at 12, which makes the 13 entries counted above.
  for (std::size_t k = 0; k < 7; ++k) EXPECT_EQ(vocoder.at(static_cast<int>(k)), inputs.at(k)) << k;
  EXPECT_EQ(optionsAt("mod/0/dest/0").at(17), "Filt Env>Osc 2 Pitch");
  EXPECT_EQ(optionsAt("knob/0/dest").at(48), "Lfo1 Contour");
  EXPECT_EQ(optionsAt("category/0").at(16), "Favourites 3");
}

TEST(VirusCParms, EveryByteOnceInOrder) {
  const Parms& parms = VC::virusCVoiceParms();
  ASSERT_EQ(parms.size(), 195u);
  std::set<int> covered;
  std::set<std::string> paths;
  int last = -1;
  for (const auto& parm : parms) {
    const std::string path = zv::testing::pathText(parm);
    ASSERT_TRUE(parm.b) << path;
    // Asking for a strictly higher byte each time proves both the order and that no byte is used
    // twice. Starting from -1 would let a parameter sit at byte 0.
    EXPECT_GT(*parm.b, last) << path;
    last = *parm.b;
    covered.insert(*parm.b);
    // insert reports false for a path already in the set, so this catches two parameters with the
    // same path.
    EXPECT_TRUE(paths.insert(path).second) << path;
    // Each parameter takes a whole byte at its own place: none is cut to some bits or packed in
    // another way.
    EXPECT_FALSE(parm.label || parm.p || parm.bits || parm.packIso) << path;
    EXPECT_TRUE(parm.extra.empty()) << path;
    const auto range = parm.span.range();
    EXPECT_GE(range.lo, 0) << path;
    EXPECT_LE(range.hi, 127) << path;
  }
  EXPECT_EQ(*parms.front().b, 5);
  EXPECT_EQ(*parms.back().b, 252);
  EXPECT_EQ(*parmIn(parms, "arp/mode").b, 129);

  // Looks at the body from the other side. The 195 parameters leave 256 - 195 = 61 bytes unused,
  // and listing them catches a parameter that slipped into a neighbouring free byte, which the
  // order check alone would let pass.
  std::vector<int> uncovered;
  for (int b = 0; b < 256; ++b) {
    if (!covered.contains(b)) uncovered.push_back(b);
  }
  std::vector<int> expected{0, 1, 2, 3, 4, 6, 7, 8, 9, 11, 12, 13, 14, 15, 16, 32, 38, 64, 65, 66, 92, 95, 96, 103, 104, 111};
  for (int b = 120; b <= 128; ++b) expected.push_back(b);
  for (int b : {142, 143, 150, 151, 152, 157, 165, 168, 181, 187, 211, 219, 230}) expected.push_back(b);
  for (int b = 240; b <= 249; ++b) expected.push_back(b);
  for (int b : {253, 254, 255}) expected.push_back(b);
  EXPECT_EQ(uncovered, expected);

  // The modulation slots: one, two and three destinations, then one each for slots 3 to 5.
  for (int slot = 3; slot < 6; ++slot) {
    // Each of these slots takes three bytes in a row: source, destination, amount. Slot 4 starts
    // at 231 + 3 = 234, and slot 5 ends at 239, right before the unused run from 240.
    const int first = 231 + 3 * (slot - 3);
    const std::string prefix = "mod/" + std::to_string(slot) + "/";
    EXPECT_EQ(*parmIn(parms, prefix + "src").b, first);
    EXPECT_EQ(*parmIn(parms, prefix + "dest/0").b, first + 1);
    EXPECT_EQ(*parmIn(parms, prefix + "amt/0").b, first + 2);
    // A lookup of an unknown path throws, which shows here that the slot has no second
    // destination.
    EXPECT_THROW(parmIn(parms, prefix + "dest/1"), std::runtime_error);
  }
  EXPECT_EQ(*parmIn(parms, "mod/2/amt/2").b, 206);
}

TEST(VirusCParms, RangesAndTexts) {
  const Parms& parms = VC::virusCVoiceParms();
  struct RangeCase {
    std::string path;
    int lo, hi;
  };
  // A range has to fit its texts: "delay/mode" ends at 25 for its 26 options, and "osc/2/mode" at
  // 67, the value shown as "Wave 64". The semitones stop at 16 and 112, which is 48 either way
  // from 64.
  const RangeCase ranges[] = {
      {"osc/0/wave", 0, 63},       {"osc/1/wave", 0, 63},  {"lfo/0/shape", 0, 67},  {"lfo/2/shape", 0, 67},
      {"osc/2/mode", 0, 67},       {"unison/mode", 0, 15}, {"eq/mid/freq", 0, 126}, {"osc/0/semitone", 16, 112},
      {"osc/2/semitone", 16, 112}, {"arp/pattern", 0, 63}, {"arp/range", 0, 3},     {"phase/mode", 0, 5},
      {"lfo/1/env/mode", 0, 1},    {"eq/mid/q", 0, 127},   {"arp/clock", 0, 127},   {"delay/mode", 0, 25},
  };
  for (const auto& c : ranges) {
    const auto range = parmIn(parms, c.path).span.range();
    EXPECT_EQ(range.lo, c.lo) << c.path;
    EXPECT_EQ(range.hi, c.hi) << c.path;
  }
  struct TextCase {
    std::string path;
    int value;
    std::string text;
  };
  // "osc/2/fine" counts downwards, so a stored 12 reads "-12". "arp/clock" has names for 1 to 17
  // and shows "?" on either side of them, though its range is 0 to 127. Key tracking puts C3 at
  // 60, so 127 is G8 here, an octave below the G9 that the multi's key limits show for the same
  // value.
  const TextCase texts[] = {
      {"osc/2/fine", 0, "0"},
      {"osc/2/fine", 12, "-12"},
      {"osc/2/fine", 127, "-127"},
      {"filter/keyTrk/start", 60, "C3"},
      {"filter/keyTrk/start", 0, "C-2"},
      {"filter/keyTrk/start", 127, "G8"},
      {"arp/clock", 0, "?"},
      {"arp/clock", 1, "1/64"},
      {"arp/clock", 17, "1/1"},
      {"arp/clock", 18, "?"},
      {"osc/0/semitone", 16, "-48"},
      {"osc/2/semitone", 112, "48"},
      {"tempo", 0, "63"},
      {"tempo", 127, "190"},
      {"arp/pattern", 63, "64"},
      {"phase/mode", 0, "1"},
      {"pan", 0, "-64"},
      {"sub/shape", 1, "Triangle"},
      {"filter/routing", 3, "Split Mode"},
      {"fm/mode", 12, "Aux2 R"},
      {"filter/select", 2, "Filter 1+2"},
      {"saturation/type", 14, "High+Follow"},
      {"filter/0/mode", 7, "Analog 4 Pole"},
      {"lfo/2/dest", 6, "Sync Phase"},
      {"lfo/0/clock", 21, "16/1"},
      {"delay/clock", 16, "3/4"},
      {"chorus/shape", 5, "S&G"},
      {"delay/time", 127, "693.6 ms"},
      {"arp/swing", 64, "62.5%"},
      {"character/amt", 0, "Off"},
      {"eq/mid/gain", 64, "Off"},
      {"input/follow", 9, "Aux2 R"},
      {"knob/1/name", 0, ">Para"},
  };
  for (const auto& c : texts) EXPECT_EQ(shown(parmIn(parms, c.path).span, c.value), c.text) << c.path << " " << c.value;

  // get_if gives null if the span is of another kind, and the assertion stops the test before the
  // pointer is used.
  const auto* fine = std::get_if<Parm::Span::IsoS>(&parmIn(parms, "osc/2/fine").span.kind);
  ASSERT_TRUE(fine);
  // The sign belongs to the text alone: typing "-12" must store plain 12, and "0" stays 0 without
  // a sign.
  EXPECT_EQ(fine->iso.backward("-12"), 12);
  EXPECT_EQ(fine->iso.backward("0"), 0);
  const auto* clock = std::get_if<Parm::Span::IsoS>(&parmIn(parms, "arp/clock").span.kind);
  ASSERT_TRUE(clock);
  // The clock list starts at value 1, so a typed "1/4" becomes 5, its fifth entry.
  EXPECT_EQ(clock->iso.backward("1/4"), 5);
}

}  // namespace VirusCParmsTests
