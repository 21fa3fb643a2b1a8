/*
 * Checks the texts that the JD990 value displays give for raw parameter values, and that such
 * texts read back to the same values. One table of cases serves twice: `wrongTexts()` runs it in
 * the normal process, and again in a child process under a decimal-comma locale. Further tests pin
 * option lists, wave names and picture file names. The locale has to be active before a display is
 * first asked for, so the table holds functions and the locale test starts a fresh process.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "Fixtures/DecimalCommaLocale.h"
#include "Velkor/JD990/JD990.h"
#include "ZVAPI/Vocabulary/Iso.h"
#include "ZVAPI/Vocabulary/Miso.h"

// Names of this file stay its own where test files are compiled together.
namespace JD990DisplayTests {

using namespace zv;
using namespace Velkor::JD990;

namespace {

struct Shown {
  const char* name;
  // Holds the function, not the display: filling the table calls no builder, so in the locale test
  // the displays are first asked for inside `wrongTexts()`, after the locale is set.
  const TextIso& (*iso)();
  int value;
  const char* shows;
};

// Many cases sit where a scale changes step or unit. Delay time rises by 0.02 s from 145, so 245
// is 1 + 100 * 0.02 = 3 s, and 246 starts the note lengths. Chorus delay goes by 0.5 ms from 49 to
// 59 and by 1 ms after that, giving 10 + 40 = 50 ms at 99. Feedback is 2 * (value - 49), so 0
// shows -98%.
const Shown shownCases[] = {
    {"note", jd990NoteNameIso, 0, "C-1"},
    {"note", jd990NoteNameIso, 60, "C4"},
    {"note", jd990NoteNameIso, 127, "G9"},
    {"phaser", jd990PhaserFreqIso, 0, "50Hz"},
    {"phaser", jd990PhaserFreqIso, 25, "300Hz"},
    {"phaser", jd990PhaserFreqIso, 48, "980Hz"},
    {"phaser", jd990PhaserFreqIso, 49, "1kHz"},
    {"phaser", jd990PhaserFreqIso, 50, "1.1kHz"},
    {"phaser", jd990PhaserFreqIso, 86, "8.5kHz"},
    {"phaser", jd990PhaserFreqIso, 99, "15kHz"},
    {"chorus rate", jd990ChorusRateIso, 0, "0.1Hz"},
    {"chorus rate", jd990ChorusRateIso, 9, "1Hz"},
    {"chorus rate", jd990ChorusRateIso, 99, "10Hz"},
    {"chorus delay", jd990ChorusDelayIso, 0, "0.1ms"},
    {"chorus delay", jd990ChorusDelayIso, 49, "5ms"},
    {"chorus delay", jd990ChorusDelayIso, 50, "5.5ms"},
    {"chorus delay", jd990ChorusDelayIso, 58, "9.5ms"},
    {"chorus delay", jd990ChorusDelayIso, 59, "10ms"},
    {"chorus delay", jd990ChorusDelayIso, 99, "50ms"},
    {"delay time", jd990DelayTimeIso, 0, "0.1ms"},
    {"delay time", jd990DelayTimeIso, 59, "10ms"},
    {"delay time", jd990DelayTimeIso, 60, "11ms"},
    {"delay time", jd990DelayTimeIso, 104, "190ms"},
    {"delay time", jd990DelayTimeIso, 144, "980ms"},
    {"delay time", jd990DelayTimeIso, 145, "1s"},
    {"delay time", jd990DelayTimeIso, 146, "1.02s"},
    {"delay time", jd990DelayTimeIso, 245, "3s"},
    {"delay time", jd990DelayTimeIso, 246, "16th"},
    {"delay time", jd990DelayTimeIso, 250, "dot 8th"},
    {"delay time", jd990DelayTimeIso, 255, "1/1"},
    {"feedback", jd990FeedbackIso, 0, "-98%"},
    {"feedback", jd990FeedbackIso, 49, "0%"},
    {"feedback", jd990FeedbackIso, 98, "98%"},
    {"reverb time", jd990ReverbTimeIso, 0, "0.1s"},
    {"reverb time", jd990ReverbTimeIso, 79, "8s"},
    {"reverb time", jd990ReverbTimeIso, 80, "8.5s"},
    {"reverb time", jd990ReverbTimeIso, 96, "17s"},
    {"reverb time", jd990ReverbTimeIso, 99, "20s"},
    {"reverb time", jd990ReverbTimeIso, 100, "100"},
    {"reverb time", jd990ReverbTimeIso, 127, "127"},
    {"tone pan", jd990TonePanIso, 0, "-50"},
    {"tone pan", jd990TonePanIso, 50, "0"},
    {"tone pan", jd990TonePanIso, 100, "50"},
    {"tone pan", jd990TonePanIso, 101, "Rnd"},
    {"tone pan", jd990TonePanIso, 103, "Alt-R"},
    {"LFO delay", jd990LfoDelayIso, 0, "0"},
    {"LFO delay", jd990LfoDelayIso, 100, "100"},
    {"LFO delay", jd990LfoDelayIso, 101, "Rel"},
};

/// The cases whose text differs from the expected one, one line each.
std::string wrongTexts() {
  std::string out;
  for (const auto& c : shownCases) {
    const std::string text = c.iso().forward(static_cast<float>(c.value));
    // Mismatches are gathered instead of stopping at the first, so one run reports every wrong
    // case. The line gives the text found; the expected one has to be looked up in the table.
    if (text != c.shows) out += std::string(c.name) + " " + std::to_string(c.value) + " shows " + text + "\n";
  }
  return out;
}

}  // namespace

TEST(JD990Display, ValueTexts) { EXPECT_EQ(wrongTexts(), ""); }

TEST(JD990Display, TextsReadBack) {
  const std::pair<const TextIso& (*)(), std::pair<const char*, int>> cases[] = {
      {jd990DelayTimeIso, {"1/1", 255}}, {jd990DelayTimeIso, {"16th", 246}}, {jd990DelayTimeIso, {"1.02s", 146}},
      {jd990LfoDelayIso, {"Rel", 101}},  {jd990LfoDelayIso, {"40", 40}},     {jd990TonePanIso, {"Alt-L", 102}},
      {jd990TonePanIso, {"-50", 0}},     {jd990NoteNameIso, {"C4", 60}},     {jd990ReverbTimeIso, {"100", 100}},
      {jd990ReverbTimeIso, {"8.5s", 80}}, {jd990FeedbackIso, {"-98%", 0}},   {jd990PhaserFreqIso, {"1.1kHz", 50}},
  };
  // The result is a float, so it is compared within a thousandth of a step; a text that lands on
  // the neighbouring value still fails.
  for (const auto& [iso, c] : cases) EXPECT_NEAR(iso().backward(c.first), static_cast<float>(c.second), 1e-3f) << c.first;
}

TEST(JD990Display, OptionLists) {
  EXPECT_EQ(jd990CtrlSrcOptions().size(), 6u);
  // The size together with the last entry pins the end of a list: an entry added or dropped in the
  // middle shifts the last one or changes the size.
  EXPECT_EQ(jd990CtrlSrcOptions().at(5), "Foot");
  EXPECT_EQ(jd990FxCtrlDestOptions().size(), 14u);
  EXPECT_EQ(jd990FxCtrlDestOptions().at(13), "Rv Lvl");
  EXPECT_EQ(jd990DelayModeOptions().size(), 3u);
  EXPECT_EQ(jd990DelayModeOptions().at(2), "Manual Tempo");
  EXPECT_EQ(jd990ToneCtrlDestOptions().size(), 12u);
  EXPECT_EQ(jd990ToneCtrlDestOptions().at(11), "LFO2-R");

  const auto waves = jd990WaveNames();
  // Stops the test on a wrong size, because the indexing below reaches 194 and would read past the
  // end of a shorter list.
  ASSERT_EQ(waves.size(), 195u);
  EXPECT_EQ(waves[0], "Syn Saw 1");
  // The trailing blank is part of the name and has to survive; the comparison is exact.
  EXPECT_EQ(waves[32], "Nasty ");
  EXPECT_EQ(waves[107], "Wind Chime 1");
  EXPECT_EQ(waves[194], "Loop 4");
}

TEST(JD990Display, PictureNames) {
  EXPECT_EQ(jd990StructImageOptions().at(0), "jd990-struct-1.pdf");
  EXPECT_EQ(jd990StructImageOptions().at(4), "jd990-struct-5.pdf");
  EXPECT_EQ(jd990VeloImageOptions().at(0), "jd990-velo-1.pdf");
  // File names count from 1 while option values count from 0, so value 9 gives number 10.
  EXPECT_EQ(jd990ImageName(9, "x-"), "x-10.pdf");
  EXPECT_EQ(jd990StructImageOptions().size(), 5u);
  EXPECT_EQ(jd990VeloImageOptions().size(), 6u);
  EXPECT_EQ(jd990VeloImageOptions().at(5), "jd990-velo-6.pdf");
}

namespace {

/// 0 when every text is the same under a decimal-comma locale, 2 when the locale cannot be set up.
int wrongTextsUnderADecimalCommaLocale() {
  // Has to be set up before the first call to `wrongTexts()` and live until that call has
  // returned.
  zv::testing::DecimalCommaLocale locale;
  char probe[16];
  // Tests the effect of the locale on C formatting. Without this probe a locale that failed to
  // load would let the texts pass unchecked.
  std::snprintf(probe, sizeof probe, "%.1f", 1.5);
  if (std::string(probe) != "1,5") {
    std::fprintf(stderr, "no decimal-comma locale (localedef %d)\n", locale.localedefResult());
    return 2;
  }
  const std::string wrong = wrongTexts();
  std::fputs(wrong.c_str(), stderr);
  // Exit code 1 means differing texts, which were written to stderr so that they show in the
  // failure report.
  return wrong.empty() ? 0 : 1;
}

}  // namespace

// Runs in a fresh process so that the displays are built under the locale, not before it.
TEST(JD990DisplayDeathTest, TextsUnderADecimalCommaLocale) {
  // With this style the child runs the test program again from its start. A plain fork would
  // inherit displays that earlier tests had already built.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(wrongTextsUnderADecimalCommaLocale()), ::testing::ExitedWithCode(0), "");
}

}  // namespace JD990DisplayTests
