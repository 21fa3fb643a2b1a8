/*
 * Pins what the parameter tables of 40 effect types display: which slots a type uses, their
 * labels, and the text for a stored value. shown() turns a span and a stored number into text for
 * several kinds of span, so the tests compare what is displayed and not how it is built.
 * contentOf() does the same for a whole table, which lets types that should match be compared. The
 * value lists are mainly checked around the points where their step size changes. The last test
 * builds some displays in a fresh process under a decimal-comma locale, where the locale has to be
 * set before the first span is made.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <numeric>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "Fixtures/DecimalCommaLocale.h"
#include "Velkor/JV1080/JV1080.h"
#include "Velkor/JV1080/JV1080Efx.h"
#include "ZVAPI/Parameters/Parm.h"

// Names of this file stay its own where test files are compiled together.
namespace JV1080EfxTests {

using namespace zv;
using namespace Velkor::JV1080;

namespace {

/// What a control shows for the stored value `v`.
std::string shown(const ParmSpan& span, int v) {
  // The kinds exclude each other, so the order of these checks does not matter. A value without an
  // entry gives a marker text instead of throwing, which lets a case state that a key is absent.
  if (const auto* o = std::get_if<ParmSpan::Options>(&span.kind)) {
    const auto it = o->map->find(v);
    return it == o->map->end() ? "<none>" : it->second;
  }
  if (const auto* s = std::get_if<ParmSpan::IsoS>(&span.kind)) return s->iso.forward(static_cast<float>(v));
  if (const auto* f = std::get_if<ParmSpan::IsoF>(&span.kind)) {
    const float x = f->iso.forward(static_cast<float>(v));
    // Whole results are printed without decimals and others become a marker, so a rounding error
    // in the conversion shows up as a mismatch and is not hidden by formatting.
    return x == static_cast<float>(static_cast<int>(x)) ? std::to_string(static_cast<int>(x)) : "<fraction>";
  }
  // A plain range shows the stored number plus the span's offset: with an offset of -15, a stored
  // 0 reads -15 and a stored 30 reads 15.
  return std::to_string(v + span.dispOff());
}

// Gives the slot numbers in the table's own order, so a comparison with a written list finds gaps
// as well as extra slots.
std::vector<int> slotsOf(const EfxParams& table) {
  std::vector<int> out;
  for (const auto& [slot, entry] : table) out.push_back(slot);
  return out;
}

/// A table as its labels and every shown value, so that two tables compare by what they show.
std::map<int, std::pair<std::string, std::vector<std::string>>> contentOf(const EfxParams& table) {
  std::map<int, std::pair<std::string, std::vector<std::string>>> out;
  for (const auto& [slot, entry] : table) {
    std::vector<std::string> texts;
    const auto range = entry.span.range();
    // The upper end belongs to the range. Keys missing from an option list add the marker text, so
    // two tables with different holes do not compare equal.
    for (int v = range.lo; v <= range.hi; ++v) texts.push_back(shown(entry.span, v));
    out.emplace(slot, std::pair{entry.label, std::move(texts)});
  }
  return out;
}

}  // namespace

TEST(JV1080Efx, TypeNames) {
  const auto& names = jv1080EfxTypeOptions();
  ASSERT_EQ(names.size(), 40u);
  // Forty keys starting at 0, with 39 present as well, match the type numbers that index the
  // parameter tables.
  EXPECT_EQ(names.begin()->first, 0);
  EXPECT_EQ(names.at(0), "Stereo-eq");
  EXPECT_EQ(names.at(21), "2Voice-pitch-shifter");
  EXPECT_EQ(names.at(30), "Distortion->Delay");
  EXPECT_EQ(names.at(39), "Chorus/Flanger");
}

TEST(JV1080Efx, TablesHoldTheSlotsEachTypeUses) {
  const auto& tables = jv1080EfxParams();
  ASSERT_EQ(tables.size(), 40u);
  // Entry counts by type number, twenty to a row. They add up to the 351 checked after the loop.
  const std::size_t entries[40] = {11, 6, 6, 7, 11, 5, 7, 11, 7, 8, 8, 8, 8, 10, 11, 10, 11, 12, 12, 12,
                                   9,  12, 10, 8, 7, 7, 8, 7,  7, 8, 7, 7, 8, 7,  9, 10, 10, 9,  10, 10};
  std::size_t total = 0;
  for (int t = 0; t < 40; ++t) {
    // Stops before the dereference below if a type has no table.
    ASSERT_TRUE(tables[static_cast<std::size_t>(t)]) << t;
    const auto& table = *tables[static_cast<std::size_t>(t)];
    EXPECT_EQ(table.size(), entries[t]) << "type " << t;
    total += table.size();
    // Slot 11 is the highest slot, and it is used by exactly these four types, the ones with 12
    // entries.
    EXPECT_EQ(table.count(11) == 1, t == 17 || t == 18 || t == 19 || t == 21) << "type " << t;
    for (const auto& [slot, entry] : table) {
      EXPECT_TRUE(slot >= 0 && slot <= 11) << "type " << t;
      EXPECT_FALSE(entry.label.empty()) << "type " << t << " slot " << slot;
    }
  }
  EXPECT_EQ(total, 351u);
  // The overload with a type number gives the same table as the list does. Numbers outside 0 to
  // 39, negative ones included, give an empty result and must not index the list.
  EXPECT_EQ(jv1080EfxParams(0), tables[0]);
  EXPECT_EQ(jv1080EfxParams(39), tables[39]);
  EXPECT_FALSE(jv1080EfxParams(40));
  EXPECT_FALSE(jv1080EfxParams(-1));
  EXPECT_FALSE(jv1080EfxParams(127));
}

TEST(JV1080Efx, GapsKeepTheSlotNumbers) {
  const auto& tables = jv1080EfxParams();
  // Slot 6 is unused here, and the entries after it keep their numbers: Low-Gain stays at 7 and
  // does not move down. A slot number therefore cannot be taken from an entry's position in the
  // table.
  EXPECT_EQ(slotsOf(*tables[13]), (std::vector<int>{0, 1, 2, 3, 4, 5, 7, 8, 9, 10}));
  EXPECT_EQ(tables[13]->at(10).label, "Level");
  EXPECT_EQ(tables[13]->at(7).label, "Low-Gain");
  // These types skip slot 5, so Balance and Level stand at 6 and 7.
  for (int t : {25, 28, 31, 33}) {
    EXPECT_EQ(tables[static_cast<std::size_t>(t)]->count(5), 0u) << t;
    EXPECT_EQ(tables[static_cast<std::size_t>(t)]->at(6).label, "Balance") << t;
    EXPECT_EQ(tables[static_cast<std::size_t>(t)]->at(7).label, "Level") << t;
  }
  // The gap lies further forward here, at slot 3.
  for (int t : {34, 37}) {
    EXPECT_EQ(slotsOf(*tables[static_cast<std::size_t>(t)]), (std::vector<int>{0, 1, 2, 4, 5, 6, 7, 8, 9})) << t;
    EXPECT_EQ(tables[static_cast<std::size_t>(t)]->at(4).label, "Cho-Balance") << t;
  }
}

TEST(JV1080Efx, CopiedTypesShowTheSame) {
  const auto& tables = jv1080EfxParams();
  // Just the first pair spells out its type, and the rest take it from there, so that one has to
  // stay explicit if the list is changed. The tables are compared by labels and texts, which also
  // works when the two types hold separate table objects.
  for (auto [a, b] : {std::pair{1, 2}, {25, 28}, {26, 29}, {27, 30}, {34, 37}, {35, 38}, {36, 39}}) {
    EXPECT_EQ(contentOf(*tables[static_cast<std::size_t>(a)]), contentOf(*tables[static_cast<std::size_t>(b)])) << a << "/" << b;
  }
  // Neighbours that are not copies differ.
  EXPECT_NE(contentOf(*tables[25]), contentOf(*tables[26]));
  EXPECT_NE(contentOf(*tables[34]), contentOf(*tables[35]));
}

TEST(JV1080Efx, EntriesAndTheirDisplays) {
  const auto& tables = jv1080EfxParams();
  // A type and slot with the expected label, followed by stored values and the texts they must
  // show, mostly the ends of the range and its middle.
  struct Case {
    int type, slot;
    const char* label;
    std::vector<std::pair<int, std::string>> shows;
  };
  const Case cases[] = {
      // A written span wins over the shared entry of the same label.
      {6, 0, "Filter-Type", {{0, "LPF"}, {1, "BPF"}, {2, "<none>"}}},
      {13, 0, "Filter-Type", {{0, "Off"}, {1, "LPF"}, {2, "HPF"}}},
      {0, 0, "Low-Freq", {{0, "200"}, {1, "400"}}},
      {0, 2, "High-Freq", {{0, "4000"}, {1, "8000"}}},
      {0, 1, "Low-Gain", {{0, "-15"}, {15, "0"}, {30, "15"}}},
      {0, 4, "P1-Freq", {{0, "200"}, {16, "8000"}}},
      {0, 5, "P1-Q", {{0, "0.5"}, {4, "9.0"}}},
      {0, 10, "Level", {{0, "0"}, {127, "127"}}},
      {1, 2, "Amp-Type", {{1, "Built-in"}, {3, "3-Stack"}}},
      {1, 1, "Pan", {{0, "-64"}, {127, "63"}}},
      {4, 7, "Band-8", {{0, "-15"}, {30, "15"}}},
      {4, 8, "Width", {{0, "1"}, {4, "5"}}},
      {21, 0, "Mode", {{0, "1"}, {4, "5"}}},
      {21, 1, "Coarse-A", {{0, "-24"}, {24, "0"}, {36, "12"}}},
      {21, 3, "Fine-A", {{0, "-100"}, {50, "0"}, {100, "100"}}},
      {21, 5, "Pre-Delay-A", {{0, "0.0"}, {126, "500.0"}}},
      {7, 5, "Hi-Accl", {{0, "0"}, {15, "15"}}},
      {7, 4, "Speed", {{0, "Slow"}, {1, "Fast"}}},
      {8, 3, "Post-Gain", {{0, "x1"}, {3, "x8"}}},
      {9, 2, "Ratio", {{0, "1.5:1"}, {3, "100:1"}}},
      {16, 6, "HF-Damp", {{0, "200"}, {17, "Bypass"}}},
      {14, 6, "Feedback", {{0, "-98"}, {49, "0"}, {98, "98"}}},
      {14, 9, "Balance", {{0, "D100:0E"}, {50, "D50:50E"}, {100, "D0:100E"}}},
      {20, 0, "Delay", {{0, "200"}, {79, "595"}, {80, "600"}, {120, "1000"}}},
      {18, 2, "Delay-C", {{0, "200"}, {125, "1/2"}}},
      {36, 4, "Flg-Delay", {{0, "0.0"}, {125, "100.0"}}},
      {35, 3, "Flg-Feedback", {{0, "-98"}}},
  };
  for (const auto& c : cases) {
    const auto& table = *tables[static_cast<std::size_t>(c.type)];
    // Checked first because at() would throw on a missing slot and hide which case was at fault.
    ASSERT_EQ(table.count(c.slot), 1u) << c.type << "/" << c.slot;
    const auto& entry = table.at(c.slot);
    EXPECT_EQ(entry.label, c.label) << c.type << "/" << c.slot;
    for (const auto& [v, text] : c.shows) EXPECT_EQ(shown(entry.span, v), text) << c.label << " " << v;
  }
  // Where a table names a shared entry, it holds the shared display itself.
  EXPECT_EQ(std::get<ParmSpan::Options>(tables[23]->at(1).span.kind).map,
            std::get<ParmSpan::Options>(jv1080EfxPreDelaySpan().kind).map);
}

TEST(JV1080Efx, ValueLists) {
  struct Case {
    const ParmSpan* span;
    std::size_t count;
    std::vector<std::pair<int, std::string>> shows;
  };
  // Spot values bracket the changes of step. The rate rises by 0.05 up to 5.0 at 99, by 0.1 up to
  // 7.0 at 119 and by 0.5 up to 10.0 at 125. The pre-delay passes from steps of 1 to steps of 2 at
  // 100, so 125 gives 50 + 25 * 2 = 100. Feedback counts in twos from -98, so the middle value 49
  // is 0.
  const Case cases[] = {
      {&jv1080EfxRateSpan(), 126,
       {{0, "0.05"}, {1, "0.1"}, {8, "0.45"}, {5, "0.3"}, {99, "5.0"}, {100, "5.1"}, {119, "7.0"}, {120, "7.5"}, {125, "10.0"}}},
      {&jv1080EfxDelayTimeSpan(), 127,
       {{0, "0.0"}, {3, "0.3"}, {49, "4.9"}, {50, "5.0"}, {51, "5.5"}, {89, "39.0"}, {90, "40.0"}, {115, "290.0"}, {116, "300.0"}, {126, "500.0"}}},
      {&jv1080EfxPreDelaySpan(), 126, {{99, "49.0"}, {100, "50.0"}, {101, "52.0"}, {125, "100.0"}}},
      {&jv1080EfxFeedbackSpan(), 99, {{0, "-98"}, {49, "0"}, {98, "98"}}},
      {&jv1080EfxFineSpan(), 101, {{0, "-100"}, {1, "-98"}, {100, "100"}}},
      {&jv1080EfxBalanceSpan(), 101, {{0, "D100:0E"}, {50, "D50:50E"}, {100, "D0:100E"}}},
      {&jv1080EfxEqFreqSpan(), 17, {{16, "8000"}}},
      {&jv1080EfxHFDampSpan(), 18, {{17, "Bypass"}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.span->options().size(), c.count) << c.shows.front().second;
    // Keys start at 0 and the last is one below the count: 126 texts give the range 0 to 125.
    EXPECT_EQ(c.span->range(), (IntRange{0, static_cast<int>(c.count) - 1}));
    for (const auto& [v, text] : c.shows) EXPECT_EQ(shown(*c.span, v), text) << v;
  }
  EXPECT_EQ(shown(jv1080EfxGainSpan(), 0), "-15");
  EXPECT_EQ(shown(jv1080EfxGainSpan(), 30), "15");
  EXPECT_EQ(shown(jv1080EfxCoarseSpan(), 0), "-24");
  EXPECT_EQ(shown(jv1080EfxCoarseSpan(), 36), "12");
  EXPECT_EQ(jv1080EfxPanSpan().range(), (IntRange{0, 127}));
}

TEST(JV1080Efx, DelayDisplaysSwitchToNoteValues) {
  const auto& tap = jv1080EfxTapDelaySpan();
  EXPECT_EQ(tap.range(), (IntRange{0, 125}));
  // Steps of 5 lead from 200 to 550 at 70, since 200 + 70 * 5 = 550, and steps of 10 then lead to
  // 1000 at 115. From 116 to 125 the texts are note values, so the number cannot be computed from
  // the key over the whole range.
  const std::pair<int, const char*> taps[] = {{0, "200"},    {1, "205"},       {69, "545"}, {70, "550"}, {71, "560"},
                                              {115, "1000"}, {116, "16th"},    {120, "1/4 trip"}, {125, "1/2"}};
  for (const auto& [v, text] : taps) EXPECT_EQ(shown(tap, v), text) << v;
  const auto& iso = std::get<ParmSpan::IsoS>(tap.kind).iso;
  // The way back from text to stored value has to work on both sides of the switch, for numbers
  // and for note names.
  EXPECT_EQ(iso.backward("550"), 70);
  EXPECT_EQ(iso.backward("Dot 8th"), 121);

  const auto& longDelay = jv1080EfxLongDelaySpan();
  EXPECT_EQ(longDelay.range(), (IntRange{0, 120}));
  // Changes its step at 80 instead of 70, and has no note values: 600 + 40 * 10 = 1000 at the last
  // key, 120.
  for (const auto& [v, text] : {std::pair{0, "200"}, {79, "595"}, {80, "600"}, {81, "610"}, {120, "1000"}}) {
    EXPECT_EQ(shown(longDelay, v), text) << v;
  }
}

namespace {

/// Builds the displays under a decimal-comma locale and counts the texts that differ from
/// what they must be; 2 when the locale cannot be set up.
int wrongTextsUnderADecimalCommaLocale() {
  // Has to be constructed before any span is asked for, since the spans are built on first use. It
  // stays in scope until the checks are done.
  zv::testing::DecimalCommaLocale locale;
  char probe[16];
  std::snprintf(probe, sizeof probe, "%.1f", 1.5);
  // Proves that the locale is really in force. Without this the checks could pass under a decimal
  // point and say nothing.
  if (std::string(probe) != "1,5") {
    std::fprintf(stderr, "no decimal-comma locale (localedef %d)\n", locale.localedefResult());
    return 2;
  }
  // Initialising this array makes the first calls for these spans, so they are built here, under
  // the locale. Texts with and without decimals are included.
  const std::pair<const ParmSpan*, std::pair<int, const char*>> checks[] = {
      {&jv1080EfxRateSpan(), {8, "0.45"}},      {&jv1080EfxDelayTimeSpan(), {49, "4.9"}},
      {&jv1080EfxPreDelaySpan(), {125, "100.0"}}, {&jv1080EfxEqQSpan(), {0, "0.5"}},
      {&jv1080EfxTapDelaySpan(), {1, "205"}},    {&jv1080EfxTapDelaySpan(), {115, "1000"}},
  };
  int wrong = 0;
  for (const auto& [span, check] : checks) {
    const std::string text = shown(*span, check.first);
    if (text != check.second) {
      std::fprintf(stderr, "key %d shows %s\n", check.first, text.c_str());
      ++wrong;
    }
  }
  // The count is reduced to 0 or 1, so two wrong texts cannot be confused with the 2 that reports
  // a missing locale.
  return wrong == 0 ? 0 : 1;
}

}  // namespace

// The texts are written the same whatever the process locale. The check runs in a fresh
// process of its own, so that the displays are built under the locale and not before it.
TEST(JV1080EfxDeathTest, TextsUnderADecimalCommaLocale) {
  // In this style googletest starts the test program again for the child and runs just this test
  // in it. A plain fork would inherit displays already built by earlier tests.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Both 1 and 2 count as failure, so a machine where the locale cannot be made fails this test
  // and does not skip it.
  EXPECT_EXIT(std::exit(wrongTextsUnderADecimalCommaLocale()), ::testing::ExitedWithCode(0), "");
}

}  // namespace JV1080EfxTests
