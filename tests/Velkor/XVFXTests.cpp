/*
 * Checks a table of 91 effect types: menu names, slot counts and gaps, destination options, how a
 * stored value is shown, and which stored value typed text gives. The tests read one shared table
 * through FX::all() and pass a slot's span, or one of the spans FX shares between types, to
 * shown() or typed(). Stored values sit on an offset, so a span usually begins at 32768, and text
 * asked for past an option list comes back as "?". The two death tests run in processes of their
 * own, because they need a table that has not been built yet.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <latch>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

#include "Fixtures/DecimalCommaLocale.h"
#include "Velkor/XV/XVFX.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Vocabulary/ClosedRange.h"
#include "ZVAPI/Vocabulary/Iso.h"

// Names of this file stay its own where test files are compiled together.
namespace XVFXTests {

using namespace zv;
using Velkor::XV::FX;

namespace {

/// What a control shows for the stored value `v`; numbers of an `isoF` span as "%g" would.
std::string shown(const ParmSpan& span, int v) {
  if (const auto* s = std::get_if<ParmSpan::IsoS>(&span.kind)) return s->iso.forward(static_cast<float>(v));
  if (const auto* f = std::get_if<ParmSpan::IsoF>(&span.kind)) {
    char buffer[32];
    // "%g" drops trailing zeros, so 5.0 becomes "5" while 0.15 stays "0.15". The decimal mark
    // follows the process locale, so expected texts with a point hold only where the locale writes
    // one.
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(f->iso.forward(static_cast<float>(v))));
    return buffer;
  }
  // A plain range has no text of its own; the number shown is the stored one moved by dispOff().
  // An offset of -32783, for example, turns 32768 into -15 and 32798 into 15.
  if (std::holds_alternative<ParmSpan::Rng>(span.kind)) return std::to_string(v + span.dispOff());
  return "<options map>";
}

/// The stored value that typed text gives.
float typed(const ParmSpan& span, const std::string& text) { return std::get<ParmSpan::IsoS>(span.kind).iso.backward(text); }

// The type is checked by at(), and a negative one becomes a huge index that throws too. The result
// refers into the shared table, so a caller may keep it after the call.
const ParmSpan& slotSpan(int type, int slot) { return FX::all().at(static_cast<std::size_t>(type)).params.at(slot).span; }

// Slots come out in the order the params hold them. The tests compare against ascending lists and
// take back() as the highest slot.
std::vector<int> keysOf(const FX& fx) {
  std::vector<int> out;
  for (const auto& [slot, p] : fx.params) out.push_back(slot);
  return out;
}

}  // namespace

TEST(XVFX, TableAndMenuNames) {
  // An assertion rather than an expectation: with a shorter table, asking for entry 90 below would
  // make no sense.
  ASSERT_EQ(FX::all().size(), 91u);
  EXPECT_EQ(FX::numberedName(0), "0: Through");
  // The escape is a right arrow, so a menu name can hold characters outside ASCII.
  EXPECT_EQ(FX::numberedName(26), "26: OD \u2192 Chorus");
  EXPECT_EQ(FX::numberedName(90), "90: 3D Manual");
  EXPECT_EQ(FX::numberedName(49), "49: 3V pch Shift");
}

TEST(XVFX, LookupOfAStoredTypeValueStaysInsideTheTable) {
  // The values just outside both ends, -1 and 91, and some far away must give null instead of an
  // entry. 32768 is among them: it is the usual lowest value of a slot, but it is no type number.
  for (const int v : {-1, 91, 127, 32768, -32768}) EXPECT_EQ(FX::lookup(v), nullptr) << v;
  // Addresses are compared, so lookup has to return the table's own entry and not an equal copy.
  EXPECT_EQ(FX::lookup(0), &FX::all().front());
  EXPECT_EQ(FX::lookup(90), &FX::all().back());
}

TEST(XVFX, SlotCountsByType) {
  // Indexed by type. A count is not the highest slot number plus one: type 14 has 10 slots yet
  // reaches slot 10, since slot 6 is left out.
  const int counts[] = {0,  11, 6,  6,  7,  11, 5,  7,  11, 7,  8,  8,  8,  8,  10, 11, 10, 11, 12, 12, 12, 9,  12,
                        10, 8,  7,  7,  8,  7,  7,  8,  7,  7,  8,  7,  9,  10, 10, 9,  10, 10, 14, 16, 13, 9,  18,
                        19, 12, 13, 21, 10, 13, 5,  8,  8,  6,  7,  9,  24, 10, 11, 14, 6,  6,  14, 11, 13, 18, 19,
                        12, 13, 16, 26, 30, 25, 24, 9,  18, 17, 7,  7,  28, 28, 31, 27, 30, 27, 16, 10, 6,  3};
  // A dropped or doubled entry would shift the counts of the types after it, so the length is
  // fixed at compile time.
  static_assert(std::size(counts) == 91);
  std::size_t slots = 0, dests = 0;
  for (std::size_t t = 0; t < 91; ++t) {
    EXPECT_EQ(FX::all()[t].params.size(), static_cast<std::size_t>(counts[t])) << "type " << t;
    slots += FX::all()[t].params.size();
    dests += FX::all()[t].dests.size();
  }
  // The sum of the counts above, which guards that hand-written list as well as the table.
  // Destinations have no such list and are held to their total.
  EXPECT_EQ(slots, 1108u);
  EXPECT_EQ(dests, 224u);
}

TEST(XVFX, GapsKeepTheDeviceSlotNumbers) {
  // Slot 6 is skipped and the later slots keep their numbers; closing the gap would move "Low
  // Gain" from 7 to 6.
  EXPECT_EQ(keysOf(FX::all()[14]), (std::vector<int>{0, 1, 2, 3, 4, 5, 7, 8, 9, 10}));
  EXPECT_EQ(FX::all()[14].params.at(7).label, "Low Gain");
  for (const int t : {26, 29, 32, 34}) EXPECT_FALSE(FX::all()[static_cast<std::size_t>(t)].params.contains(5)) << t;
  for (const int t : {35, 38}) EXPECT_FALSE(FX::all()[static_cast<std::size_t>(t)].params.contains(3)) << t;
  // Type 83 has 31 slots, so ending at 30 means that it runs from 0 without a gap.
  EXPECT_EQ(keysOf(FX::all()[83]).back(), 30);
}

TEST(XVFX, BorrowingTypesEqualTheirSourcesButForTheName) {
  const std::pair<int, int> borrowed[] = {{3, 2},   {29, 26}, {30, 27}, {31, 28}, {38, 35},
                                          {39, 36}, {40, 37}, {54, 53}, {80, 79}};
  // Each pair is the borrowing type, then its source. The name must differ; slots, labels,
  // displays and destinations must agree.
  for (const auto& [t, from] : borrowed) {
    const FX& a = FX::all()[static_cast<std::size_t>(t)];
    const FX& b = FX::all()[static_cast<std::size_t>(from)];
    EXPECT_NE(a.name, b.name);
    EXPECT_EQ(a.dests, b.dests) << t;
    EXPECT_EQ(a.destOptions, b.destOptions) << t;
    // Must stop the test on a mismatch, because the loop below looks up each slot of one type in
    // the other.
    ASSERT_EQ(keysOf(a), keysOf(b)) << t;
    for (const auto& [slot, p] : a.params) {
      const auto& q = b.params.at(slot);
      EXPECT_EQ(p.label, q.label) << t << "/" << slot;
      EXPECT_EQ(p.span.kind.index(), q.span.kind.index()) << t << "/" << slot;
      // Equal ranges are needed before the walk, which sends the same stored values through both
      // spans.
      ASSERT_EQ(p.span.range(), q.span.range()) << t << "/" << slot;
      // Two spans count as equal when they show the same text for every value of the range, ends
      // included.
      for (int v = p.span.range().lo; v <= p.span.range().hi; ++v) EXPECT_EQ(shown(p.span, v), shown(q.span, v));
    }
  }
  EXPECT_EQ(FX::all()[29].params.at(0).label, "Drive");
  EXPECT_EQ(FX::all()[29].params.at(1).label, "OD Pan");
}

TEST(XVFX, DestinationOptions) {
  using Options = std::map<int, std::string>;
  // Choice 0 is "Off" even for a type without slots, so choice k stands for entry k - 1 of the
  // destination list.
  EXPECT_EQ(FX::all()[0].destOptions, (Options{{0, "Off"}}));
  EXPECT_EQ(FX::all()[2].destOptions, (Options{{0, "Off"}, {1, "Drive"}, {2, "Pan"}}));
  EXPECT_EQ(FX::all()[16].destOptions, (Options{{0, "Off"}, {1, "Step Rate"}, {2, "Feedback"}}));
  EXPECT_EQ(FX::all()[58].destOptions, (Options{{0, "Off"}, {1, "Reset Trigger"}, {2, "Rate"}, {3, "Shuffle"}}));
  // "Off" and seven destinations.
  EXPECT_EQ(FX::all()[73].destOptions.size(), 8u);
  EXPECT_EQ(FX::all()[73].destOptions.rbegin()->second, "Dly Bal");
  EXPECT_EQ(FX::all()[87].destOptions.at(1), "Level High");
  // In these two types slots 0 and 1 carry the same label, so a label alone does not identify a
  // slot. Destinations are therefore listed by slot number.
  for (const std::size_t t : {43u, 66u}) {
    EXPECT_EQ(FX::all()[t].params.at(0).label, "Drive");
    EXPECT_EQ(FX::all()[t].params.at(1).label, "Drive");
    EXPECT_EQ(FX::all()[t].destOptions.at(1), "Drive");
  }
  // Derived, so a slot the type lacks is named plainly rather than guessed.
  const FX odd("Odd", {{0, {"Drive", FX::span127()}}}, {0, 5});
  // Destinations 0 and 5 become choices 1 and 2. Slot 0 gives its label "Drive"; slot 5 does not
  // exist here and gives "?", and it still takes up its choice number.
  EXPECT_EQ(odd.destOptions, (Options{{0, "Off"}, {1, "Drive"}, {2, "?"}}));
}

TEST(XVFX, EveryTypeIsWellFormed) {
  for (std::size_t t = 0; t < 91; ++t) {
    const FX& fx = FX::all()[t];
    // A destination without a matching slot would show as "?" in the options.
    for (const int d : fx.dests) EXPECT_TRUE(fx.params.contains(d)) << "type " << t << " dest " << d;
    for (const auto& [slot, p] : fx.params) {
      EXPECT_GE(slot, 0);
      EXPECT_LE(slot, 31);
      EXPECT_FALSE(p.label.empty());
      const IntRange r = p.span.range();
      // The outer limits lie 20000 to either side of 32768.
      EXPECT_GE(r.lo, 12768);
      EXPECT_LE(r.hi, 52768);
      EXPECT_LT(r.lo, r.hi) << "type " << t << " slot " << slot;
      // Only the rate-or-note spans and the tenths of type 75's rate leave out 32768.
      const bool fromOne = r.hi == 32990 || (t == 75 && slot == 7);
      // Spans that end at 32990 are the two rate-or-note ones, recognised here by their top value
      // alone. A new span that starts at 32769 needs its own case in the condition above.
      EXPECT_EQ(r.lo, fromOne ? 32769 : 32768) << "type " << t << " slot " << slot << " " << p.label;
      if (std::holds_alternative<ParmSpan::IsoS>(p.span.kind)) {
        // Every value of an option list must have a text. ASSERT ends the test at the first hole
        // instead of reporting up to thousands of them.
        for (int v = r.lo; v <= r.hi; ++v) ASSERT_NE(shown(p.span, v), "?") << "type " << t << " slot " << slot;
      }
    }
  }
}

TEST(XVFX, SharedSpanRanges) {
  // Highest stored value of each shared span. With 32768 as the lowest, gainSpan's 32798 makes 31
  // values, shown as -15 to 15. Taking addresses works because the functions return references to
  // lasting objects.
  const std::pair<const ParmSpan*, int> tops[] = {
      {&FX::gainSpan(), 32798},        {&FX::eqFreqSpan(), 32784},     {&FX::dampFreqSpan(), 32785},
      {&FX::eqQSpan(), 32772},         {&FX::panSpan(), 32895},        {&FX::rateSpan(), 32893},
      {&FX::filterTypeSpan(), 32770},  {&FX::coarseSpan(), 32804},     {&FX::fineSpan(), 32868},
      {&FX::feedbackSpan(), 32866},    {&FX::balanceSpan(), 32868},    {&FX::phaseSpan(), 32858},
      {&FX::delay500Span(), 32894},    {&FX::preDelaySpan(), 32893},   {&FX::manualFreqSpan(), 32893},
      {&FX::offOnSpan(), 32769},       {&FX::vowelSpan(), 32772},      {&FX::postGainSpan(), 32771},
      {&FX::ratioSpan(), 32771},       {&FX::outputModeSpan(), 32769}, {&FX::modWaveSpan(), 32772},
      {&FX::accelSpan(), 32783},       {&FX::midQSpan(), 32772},       {&FX::speakerTypeSpan(), 32783},
      {&FX::ampTypeSpan(), 32771},     {&FX::gtrAmpTypeSpan(), 32781}, {&FX::odDistSpan(), 32769},
      {&FX::choFlgSpan(), 32769},      {&FX::isolatorSpan(), 32832},   {&FX::span127(), 32895},
      {&FX::stepRateSpan(), 32893},    {&FX::rateNoteSpan(), 32990},   {&FX::stepRateNoteSpan(), 32990},
      {&FX::tapDelaySpan(), 32893},    {&FX::ctrlDelaySpan(), 32883},  {&FX::gateTimeSpan(), 32867},
      {&FX::delay1800Span(), 34590},   {&FX::delay900Span(), 33690},   {&FX::delay3000Span(), 35790},
      {&FX::delay1500Span(), 34290},   {&FX::azimuthSpan(), 32798},
  };
  static_assert(std::size(tops) == 41);
  for (const auto& [span, top] : tops) {
    EXPECT_EQ(span->range().hi, top);
    // Option lists fill their range exactly: one past the end has no text.
    if (std::holds_alternative<ParmSpan::IsoS>(span->kind)) {
      // The two checks pin the end from both sides: the top value still has a text, the next one
      // has none.
      EXPECT_NE(shown(*span, top), "?") << top;
      EXPECT_EQ(shown(*span, top + 1), "?") << top;
    }
  }
  // These sizes fit the ranges: 22 note values fill 32969 to 32990 of the rate-or-note spans, 17
  // frequencies fill 32768 to 32784, and 100 fill 32768 to 32867 in slot 6 of type 75.
  EXPECT_EQ(FX::noteValues().size(), 22u);
  EXPECT_EQ(FX::eqFreqs().size(), 17u);
  EXPECT_EQ(FX::jdManualFreqs().size(), 100u);
}

TEST(XVFX, Displays) {
  // Holds a reference, so a case may only name a span that outlives the array, such as a shared
  // one or one inside the table.
  struct Case {
    const ParmSpan& span;
    int stored;
    const char* text;
  };
  // Many cases sit where the step size changes. For rateSpan, offset 99 gives 5 in steps of 0.05,
  // offset 100 gives 5.1 and 119 gives 7 in steps of 0.1, then 120 gives 7.5 and 125 gives 10 in
  // steps of 0.5. For delay500Span the steps grow from 0.1 to 0.5, 1, 10 and 20, with joints at 5,
  // 10, 40 and 300.
  const Case cases[] = {
      {FX::gainSpan(), 32768, "-15"},        {FX::gainSpan(), 32783, "0"},           {FX::gainSpan(), 32798, "15"},
      {FX::panSpan(), 32768, "-64"},         {FX::panSpan(), 32832, "0"},            {FX::panSpan(), 32895, "63"},
      {FX::rateSpan(), 32768, "0.05"},       {FX::rateSpan(), 32867, "5"},           {FX::rateSpan(), 32868, "5.1"},
      {FX::rateSpan(), 32887, "7"},          {FX::rateSpan(), 32888, "7.5"},         {FX::rateSpan(), 32893, "10"},
      {FX::rateSpan(), 32770, "0.15"},       {FX::delay500Span(), 32769, "0.1"},     {FX::delay500Span(), 32818, "5"},
      {FX::delay500Span(), 32828, "10"},     {FX::delay500Span(), 32858, "40"},      {FX::delay500Span(), 32884, "300"},
      {FX::delay500Span(), 32894, "500"},    {FX::preDelaySpan(), 32893, "100"},     {FX::stepRateSpan(), 32768, "0.1"},
      {FX::stepRateSpan(), 32847, "8"},      {FX::stepRateSpan(), 32877, "14"},      {FX::stepRateSpan(), 32883, "20"},
      {FX::stepRateSpan(), 32884, "16th"},   {FX::stepRateSpan(), 32893, "1/2"},     {FX::stepRateSpan(), 32769, "0.2"},
      {FX::rateNoteSpan(), 32769, "0.05"},   {FX::rateNoteSpan(), 32788, "1"},       {FX::rateNoteSpan(), 32968, "10"},
      {FX::rateNoteSpan(), 32969, "64th trp"}, {FX::rateNoteSpan(), 32990, "Double"}, {FX::rateNoteSpan(), 32768, "?"},
      {FX::rateNoteSpan(), 32771, "0.15"},   {FX::stepRateNoteSpan(), 32769, "0.1"}, {FX::stepRateNoteSpan(), 32968, "20"},
      {FX::stepRateNoteSpan(), 32771, "0.3"}, {FX::balanceSpan(), 32768, "D100:0W"}, {FX::balanceSpan(), 32818, "D50:50W"},
      {FX::balanceSpan(), 32868, "D0:100W"}, {FX::dampFreqSpan(), 32784, "8000"},    {FX::dampFreqSpan(), 32785, "Bypass"},
      {FX::dampFreqSpan(), 32786, "?"},      {FX::tapDelaySpan(), 32837, "545"},     {FX::tapDelaySpan(), 32838, "550"},
      {FX::tapDelaySpan(), 32883, "1000"},   {FX::tapDelaySpan(), 32884, "16th"},    {FX::azimuthSpan(), 32783, "0"},
      {FX::azimuthSpan(), 32768, "L180"},    {FX::azimuthSpan(), 32798, "R180"},     {FX::delay3000Span(), 35768, "3000"},
      {FX::delay3000Span(), 35790, "Double"}, {FX::fineSpan(), 32768, "-100"},       {FX::feedbackSpan(), 32866, "98"},
      {FX::manualFreqSpan(), 32893, "8000"}, {FX::eqQSpan(), 32768, "0.5"},          {FX::gateTimeSpan(), 32867, "500"},
      {slotSpan(42, 11), 32768, "0"},        {slotSpan(42, 11), 32858, "180"},       {slotSpan(42, 11), 32948, "360"},
      {slotSpan(42, 11), 32949, "?"},        {slotSpan(75, 6), 32768, "50"},         {slotSpan(75, 6), 32793, "300"},
      {slotSpan(75, 6), 32794, "320"},       {slotSpan(75, 6), 32817, "1010"},       {slotSpan(75, 6), 32818, "1100"},
      {slotSpan(75, 6), 32853, "8100"},      {slotSpan(75, 6), 32854, "8500"},       {slotSpan(75, 6), 32867, "15000"},
      {slotSpan(75, 7), 32769, "0.1"},       {slotSpan(75, 7), 32868, "10"},         {slotSpan(8, 4), 32768, "Slow"},
      {slotSpan(8, 4), 32769, "Fast"},       {slotSpan(11, 4), 32768, "-20"},        {slotSpan(11, 4), 32788, "0"},
      {slotSpan(11, 4), 32808, "20"},        {slotSpan(22, 0), 32768, "1"},          {slotSpan(22, 0), 32772, "5"},
      {slotSpan(22, 9), 32768, "0"},         {slotSpan(22, 9), 32868, "100"},
  };
  for (const auto& c : cases) EXPECT_EQ(shown(c.span, c.stored), c.text) << c.stored << " " << c.text;
  // 0 to 3000 makes 3001 numbers, and the 22 note values after them bring the list to 3023.
  EXPECT_EQ(std::get<ParmSpan::IsoS>(FX::delay3000Span().kind).range->hi - 32768 + 1, 3023);
  EXPECT_EQ(slotSpan(75, 6).range(), (IntRange{32768, 32867}));
  EXPECT_EQ(slotSpan(75, 7).range(), (IntRange{32769, 32868}));
  EXPECT_EQ(slotSpan(42, 11).range(), (IntRange{32768, 32948}));
  EXPECT_EQ(FX::all()[8].params.at(4).label, "Speed");
  EXPECT_EQ(FX::all()[11].params.at(4).label, "Depth Dev");
  EXPECT_EQ(FX::all()[22].params.at(0).label, "Mode");
  EXPECT_EQ(FX::all()[22].params.at(9).label, "A/B Bal");
}

TEST(XVFX, TypedText) {
  // Lower case is accepted, and the result is the stored value: offset 50 is the even mix.
  EXPECT_EQ(typed(FX::balanceSpan(), "d50:50w"), 32818);
  EXPECT_EQ(typed(FX::dampFreqSpan(), "bypass"), 32785);
  // A frequency that the list lacks is refused, not rounded to a neighbour.
  EXPECT_EQ(typed(FX::dampFreqSpan(), "7000"), (outOfRange<float>()));
  // Note values win over the number they start with; letter case does not matter.
  EXPECT_EQ(typed(FX::stepRateSpan(), "16th"), 32884);
  // Read as a number, "1/4" would start with 1 and land at 32788. The note match has to come first
  // to give 32981, the note at index 12 counted from 32969.
  EXPECT_EQ(typed(FX::rateNoteSpan(), "1/4"), 32981);
  EXPECT_EQ(typed(FX::rateNoteSpan(), "16th"), 32975);
  EXPECT_EQ(typed(FX::rateNoteSpan(), "DOUBLE"), 32990);
  EXPECT_EQ(typed(FX::stepRateNoteSpan(), "16TH"), 32975);
  EXPECT_EQ(typed(FX::stepRateSpan(), "1/2"), 32893);
  // Other text is still read as a number.
  EXPECT_NEAR(typed(FX::rateNoteSpan(), "1"), 32788, 0.01);
  // 20 in steps of 0.1 is offset 200, hence 32968. The tolerance is needed as neighbouring floats
  // near 32768 are about 0.004 apart.
  EXPECT_NEAR(typed(FX::stepRateNoteSpan(), "20"), 32968, 0.01);
  EXPECT_NEAR(typed(FX::stepRateSpan(), "14"), 32877, 0.01);
  // Beyond the span's top rate of 10, so it is refused instead of clamped.
  EXPECT_EQ(typed(FX::rateNoteSpan(), "50"), (outOfRange<float>()));
  // This span ends with the ten notes from "16th" to "1/2", so a longer note is unknown to it.
  EXPECT_EQ(typed(FX::stepRateSpan(), "Whole"), (outOfRange<float>()));
  // delay500Span converts numbers, not text, so typed() would throw std::bad_variant_access here.
  EXPECT_NEAR(std::get<ParmSpan::IsoF>(FX::delay500Span().kind).iso.backward(300), 32884, 0.01);
}

namespace {

/// Builds every display under a decimal-comma locale and counts the texts that differ from
/// what they must be; 2 when the locale cannot be set up.
int wrongTextsUnderADecimalCommaLocale() {
  // Has to stay in scope until the last text is made, and to exist before the first use of FX
  // below, so that the table is built under this locale too.
  zv::testing::DecimalCommaLocale locale;
  char probe[16];
  std::snprintf(probe, sizeof probe, "%.1f", 1.5);
  // The proof is what printf really writes. Without it, a machine lacking the locale would pass
  // with nothing tested.
  if (std::string(probe) != "1,5") {
    std::fprintf(stderr, "no decimal-comma locale (localedef %d)\n", locale.localedefResult());
    return 2;
  }
  // These spans make their own text. One that only yields a number would go through "%g" in
  // shown() and pick up the comma there.
  const std::pair<const ParmSpan*, std::pair<int, const char*>> checks[] = {
      {&FX::stepRateSpan(), {32769, "0.2"}},   {&FX::stepRateSpan(), {32848, "8.2"}},
      {&FX::rateNoteSpan(), {32769, "0.05"}},  {&FX::rateNoteSpan(), {32771, "0.15"}},
      {&FX::stepRateNoteSpan(), {32771, "0.3"}}, {&FX::eqQSpan(), {32768, "0.5"}},
      {&FX::ratioSpan(), {32768, "1.5:1"}},    {&FX::all()[42].params.at(3).span, {32769, "0.05"}},
  };
  int wrong = 0;
  for (const auto& [span, check] : checks) {
    const std::string text = shown(*span, check.first);
    if (text != check.second) {
      std::fprintf(stderr, "%d shows %s\n", check.first, text.c_str());
      ++wrong;
    }
  }
  // Folded to 1, so that two wrong texts cannot be mistaken for the code 2 of a missing locale.
  return wrong == 0 ? 0 : 1;
}

/// Eight threads ask for the table at once in a process that has not built it yet.
int threadsThatSawADifferentTable() {
  constexpr int count = 8;
  // Holds each thread until the eighth has arrived, so that the first calls overlap as closely as
  // possible.
  std::latch start(count);
  // Sized beforehand: each thread writes its own element and nothing reallocates, so no lock is
  // needed.
  std::vector<const std::vector<FX>*> seen(count, nullptr);
  std::vector<std::thread> threads;
  for (int i = 0; i < count; ++i) {
    // The index is captured by value, since the loop variable moves on while the thread runs.
    threads.emplace_back([&start, &seen, i] {
      start.arrive_and_wait();
      seen[static_cast<std::size_t>(i)] = &FX::all();
    });
  }
  // The results may only be read after the joins, which order the threads' writes before the loop
  // below.
  for (auto& t : threads) t.join();
  int different = 0;
  // A thread counts as different when its table has another address than the first thread's or is
  // not complete with 91 types.
  for (const auto* s : seen) different += (s != seen.front() || s->size() != 91) ? 1 : 0;
  return different;
}

}  // namespace

// The texts are written the same whatever the process locale. Each check runs in a fresh
// process of its own, so the table is built there for the first time.
TEST(XVFXDeathTest, TextsUnderADecimalCommaLocale) {
  // In this style the child runs the test program anew instead of continuing from a fork, so
  // nothing that earlier tests built is present.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(wrongTextsUnderADecimalCommaLocale()), ::testing::ExitedWithCode(0), "");
}

TEST(XVFXDeathTest, FirstReadsFromEightThreadsGetOneTable) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The count of differing threads becomes the exit code, so only zero passes.
  EXPECT_EXIT(std::exit(threadsThatSawADifferentTable()), ::testing::ExitedWithCode(0), "");
}

}  // namespace XVFXTests
