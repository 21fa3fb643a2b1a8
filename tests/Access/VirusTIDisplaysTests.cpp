// The Virus TI value displays, spans and option lists, which the older Virus models show too.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Access/VirusC/VirusC.h"
#include "Access/VirusTI/VirusTI.h"
#include "Fixtures/ParmText.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"

// Names of this file stay its own where test files are compiled together.
namespace VirusTIDisplaysTests {

using namespace zv;
namespace TI = Access::VirusTI;

TEST(VirusTIDisplays, ShowTheInstrumentsTexts) {
  // The unit scale divides by 128, so 126 gives 126 / 128 = 0.984375 and 64 gives exactly one
  // half. 127 would give 0.9921875 that way; it is pinned to 1 so that the top of the range reads
  // as full.
  EXPECT_EQ(TI::unitIso().forward(126), 0.984375f);
  EXPECT_EQ(TI::unitIso().forward(127), 1.0f);
  EXPECT_EQ(TI::unitIso().forward(64), 0.5f);
  EXPECT_EQ(TI::percentFormat().forward(0.5f), "50%");
  struct Case {
    const TI::TextIso& iso;
    int value;
    std::string text;
  };
  // Neighbouring values guard the places where a display changes its form or its digits. Swing,
  // for one, runs from 50% to 75% over 127 steps: 20 gives 50 + 20 * 25 / 127 = 53.9%, 21 shows a
  // name in place of its number, and 22 goes on with 54.3%. Sends climb to 0 dB at 96, and from
  // there the second figure falls until 127 reads "Effect". Lists with few names, such as off/on,
  // show a value without a name as its plain number.
  const Case cases[] = {
      {TI::unitPercentIso(), 1, "0.8%"},
      {TI::unitPercentIso(), 126, "98.4%"},
      {TI::unitPercentIso(), 127, "100%"},
      {TI::offOrPercentIso(), 0, "Off"},
      {TI::offOrPercentIso(), 64, "50%"},
      {TI::sendIso(), 0, "Off"},
      {TI::sendIso(), 1, "-46.2 dB"},
      {TI::sendIso(), 2, "-40.2 dB"},
      {TI::sendIso(), 35, "-15.3 dB"},
      {TI::sendIso(), 36, "-15 dB"},
      {TI::sendIso(), 95, "-0.25 dB"},
      {TI::sendIso(), 96, "0/0 dB"},
      {TI::sendIso(), 110, "0/-5 dB"},
      {TI::sendIso(), 126, "0/-24 dB"},
      {TI::sendIso(), 127, "Effect"},
      {TI::preDelayIso(), 91, "497 ms"},
      {TI::preDelayIso(), 92, "500 ms"},
      {TI::msIso(), 1, "5.5 ms"},
      {TI::msIso(), 127, "693.6 ms"},
      {TI::eqFreqIso(), 0, "18"},
      {TI::eqFreqIso(), 1, "20"},
      {TI::eqFreqIso(), 64, "707"},
      {TI::eqFreqIso(), 112, "10358"},
      {TI::eqFreqIso(), 113, "11583"},
      {TI::eqFreqIso(), 126, "23950"},
      {TI::eqFreqIso(), 127, "24000"},
      {TI::twoHundredPercentIso(), 0, "0%"},
      {TI::twoHundredPercentIso(), 63, "98.4%"},
      {TI::twoHundredPercentIso(), 80, "112.5%"},
      {TI::twoHundredPercentIso(), 96, "125%"},
      {TI::twoHundredPercentIso(), 127, "200%"},
      {TI::offOnIso(), 1, "On"},
      {TI::offOnIso(), 16, "16"},
      {TI::twoToSixIso(), 64, "4"},
      {TI::twoToSixIso(), 127, "6"},
      {TI::lpBpHpIso(), 64, "BP"},
      {TI::lpBpHpIso(), 32, "32"},
      {TI::piecewiseIso(), 0, "1.1"},
      {TI::piecewiseIso(), 64, "3"},
      {TI::piecewiseIso(), 65, "3.1"},
      {TI::piecewiseIso(), 96, "5"},
      {TI::piecewiseIso(), 127, "9.1"},
      {TI::swingIso(), 1, "50.2%"},
      {TI::swingIso(), 20, "53.9%"},
      {TI::swingIso(), 21, "16B"},
      {TI::swingIso(), 22, "54.3%"},
      {TI::swingIso(), 127, "75%"},
      {TI::patternIso(), 0, "User"},
      {TI::patternIso(), 1, "2"},
      {TI::patternIso(), 63, "64"},
      {TI::bipolarPercentIso(), 0, "-100%"},
      {TI::bipolarPercentIso(), 32, "-50%"},
      {TI::bipolarPercentIso(), 64, "0%"},
      {TI::bipolarPercentIso(), 127, "100%"},
  };
  // The value and its text are streamed because the loop sets no trace; without them a failure
  // would not tell which row it came from.
  for (const auto& c : cases) EXPECT_EQ(c.iso.forward(static_cast<float>(c.value)), c.text) << c.value << " " << c.text;

  // A span must show the same text as the iso it is built on: 32 is (32 - 64) / 64, or -50%. The
  // display offset of -64 stands beside that text and does not alter it.
  EXPECT_EQ(zv::testing::shown(TI::bipolarPercentSpan(), 32), "-50%");
  EXPECT_EQ(TI::bipolarPercentSpan().dispOff(), -64);
  // Reverb color is centred too but shows the plain signed number, so 0 reads "-64" and not
  // "-100%".
  EXPECT_EQ(zv::testing::shown(TI::voicePatchTruss()->parm({sp::reverb, sp::color})->span, 0), "-64");
  EXPECT_EQ(zv::testing::shown(TI::unitPercentSpan(), 64), "50%");
  EXPECT_EQ(zv::testing::shown(TI::modDestinationSpan(), 127), "Dist Mix");
  EXPECT_EQ(zv::testing::shown(TI::modSourceSpan(), 39), "Env 4");
}

TEST(VirusTIDisplays, OptionLists) {
  struct Case {
    const TI::TextList& list;
    std::size_t count;
    std::string last;
  };
  const Case cases[] = {
      {TI::waveNames(), 100, "Domina7rix"},
      {TI::modSources(), 40, "Env 4"},
      {TI::modDestinations(), 128, "Dist Mix"},
      {TI::vocoderModes(), 7, "In R"},
  };
  // The size is asserted first, which also keeps back() from being called on an empty list.
  for (const auto& c : cases) {
    ASSERT_EQ(c.list.size(), c.count) << c.last;
    EXPECT_EQ(c.list.back(), c.last);
  }
  // A reserved entry keeps its place in the list, since a text's index is the value it stands for;
  // dropping it would shift the texts of all later destinations down by one.
  EXPECT_EQ(TI::modDestinations()[73], "-reserved (73)-");

  // The lists the voice's parameters take, as they show them: the first value, the count, the
  // last text; each the same wherever it stands.
  const auto ti = [](const std::string& path) { return TI::voicePatchTruss()->parm(SynthPath::parsePath(path))->span.options(); };
  struct Shown {
    std::vector<std::string> paths;
    // The lowest key, which is not 0 for every list: delay and reverb modes start at 1, so a
    // list's position and its value differ there.
    int first;
    std::size_t count;
    std::string last;
  };
  const Shown shownCases[] = {
      {{"osc/0/mode", "osc/1/mode"}, 0, 8, "Formant Complex"},
      {{"knob/0/dest", "knob/1/dest", "knob/2/dest"}, 0, 128, "Freq Shift Mix"},
      {{"dist/type"}, 0, 26, "Chili Overdrive"},
      {{"character/type"}, 0, 9, "Speaker Cabinet"},
      {{"chorus/shape", "delay/shape"}, 0, 6, "S&G"},
      {{"delay/mode"}, 1, 22, "Pattern 5+5"},
      {{"reverb/clock"}, 0, 17, "3/4"},
      {{"delay/clock/left", "delay/clock/right"}, 0, 6, "5/16"},
      {{"delay/ratio"}, 0, 7, "4/1"},
      {{"reverb/mode"}, 1, 3, "Feedback 2"},
      {{"reverb/type"}, 0, 4, "Hall"},
      {{"lfo/0/clock", "lfo/2/clock"}, 0, 22, "16/1"},
      {{"knob/0/name", "knob/2/name"}, 0, 88, "Speaker"},
      {{"category/0", "category/1"}, 0, 23, "Atomizer"},
      {{"param/smooth"}, 0, 21, "Quantise 1/1"},
  };
  for (const auto& c : shownCases) {
    // The options are ordered by value, so begin() is the lowest value and rbegin() the highest.
    // The count is asserted before either is read, as neither exists in an empty map.
    const auto first = ti(c.paths.front());
    ASSERT_EQ(first.size(), c.count) << c.paths.front();
    EXPECT_EQ(first.begin()->first, c.first) << c.paths.front();
    EXPECT_EQ(first.rbegin()->second, c.last) << c.paths.front();
    // The whole maps are compared here, so two paths that share a list cannot differ in a middle
    // entry that the count and last text would miss.
    for (const auto& path : c.paths) EXPECT_EQ(ti(path), first) << path;
  }
  EXPECT_EQ(ti("lfo/0/clock").at(17), "1/1");
  EXPECT_EQ(ti("reverb/clock").at(0), "Off");
  // The TI's lists that grow a Virus C list keep its entries first.
  for (const char* path : {"knob/0/name", "category/0", "param/smooth"}) {
    const auto longer = ti(path);
    // The loop runs over the Virus C entries only, so the TI may add values but may not drop or
    // rename one; at() throws on a value the longer list lacks.
    for (const auto& [value, text] : zv::testing::parmIn(Access::VirusC::virusCVoiceParms(), path).span.options()) {
      EXPECT_EQ(longer.at(value), text) << path << " " << value;
    }
  }
  EXPECT_EQ(ti("param/smooth").at(4), "Quantise 1/64");
}

}  // namespace VirusTIDisplaysTests
