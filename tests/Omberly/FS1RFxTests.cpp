/*
 * Checks the tables that describe the effect blocks of the FS1R: the names of the effect types,
 * the parameter list a type selects, and the display spans those lists share. Small helpers reduce
 * a span to one text or to the address of its option map, and a list to its slot numbers, for
 * comparison with literals. Addresses count as well as contents, because shared lists and maps
 * must be one object. The randomize test draws whole performances and holds their values against
 * the same tables. Death tests cover what ends the process or needs displays that are not built
 * yet.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Fixtures/DecimalCommaLocale.h"
#include "Fixtures/SeededRandom.h"
#include "Omberly/FS1R/FS1R.h"
#include "Omberly/FS1R/FS1RFx.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Vocabulary/Console.h"
#include "ZVAPI/Vocabulary/Random.h"

// Names of this file stay its own where test files are compiled together.
namespace FS1RFxTests {

using namespace zv;
using namespace Omberly::FS1R;

namespace {

std::string textOf(const ParmSpan& span, int key) {
  const auto map = span.options();
  auto it = map.find(key);
  return it == map.end() ? "<none>" : it->second;
}

// Returns the address of the map a span holds, or null for a span of another kind, so that two
// spans can be tested for sharing one map and not merely for equal texts. Two spans without a map
// would compare equal too, which is why the delay maps are checked for null before they serve as a
// reference. The pointer owns nothing.
const OptionMap* mapOf(const ParmSpan& span) {
  const auto* o = std::get_if<ParmSpan::Options>(&span.kind);
  return o ? o->map.get() : nullptr;
}

// The slots keep the list's iteration order, and the ascending literals they are compared with
// rely on that order being ascending.
std::vector<int> slotsOf(const FxParams& list) {
  std::vector<int> out;
  for (const auto& [slot, entry] : list) out.push_back(slot);
  return out;
}

// The expected count is written by hand beside the list, so adding or removing a slot needs the
// number changed here too. The name only labels failures.
struct NamedList {
  const char* name;
  FxParamsRef list;
  int entries;
};

// Every list with the number of slots it uses.
std::vector<NamedList> allLists() {
  // The phaser functions take the slot and the label of the entry in which their variants differ,
  // so one variant of each is enough here.
  return {
      {"hall", hallParams(), 10},
      {"space", spaceParams(), 14},
      {"delayLCR", delayLCRParams(), 11},
      {"delayLR", delayLRParams(), 10},
      {"echo", echoParams(), 12},
      {"crossDelay", crossDelayParams(), 9},
      {"chorus", chorusParams(), 9},
      {"flanger", flangerParams(), 9},
      {"symphonic", symphonicParams(), 7},
      {"phaser 1", phaserParams(11, "Diffuse"), 10},
      {"ensDetune", ensDetuneParams(), 7},
      {"rotarySp", rotarySpParams(), 6},
      {"tremolo", tremoloParams(), 9},
      {"autoPan", autoPanParams(), 8},
      {"autoWah", autoWahParams(), 8},
      {"touchWah", touchWahParams(), 7},
      {"hmEnhancer", hmEnhancerParams(), 3},
      {"noiseGate", noiseGateParams(), 4},
      {"compressor", compressorParams(), 5},
      {"distortion", distortionParams(), 9},
      {"ampSim", ampSimParams(), 5},
      {"karaoke", karaokeParams(), 4},
      {"insChorus", insChorusParams(), 13},
      {"insFlanger", insFlangerParams(), 13},
      {"insSymphonic", insSymphonicParams(), 11},
      {"insPhaser 2", insPhaserParams(12, "LFO Phase"), 11},
      {"pitchChange", pitchChangeParams(), 10},
      {"insEnsDetune", insEnsDetuneParams(), 8},
      {"insRotarySp", insRotarySpParams(), 10},
      {"twoWayRotary", twoWayRotaryParams(), 10},
      {"insTremolo", insTremoloParams(), 12},
      {"insAutoPan", insAutoPanParams(), 11},
      {"ambience", ambienceParams(), 7},
      {"autoWahDist", autoWahDistParams(), 14},
      {"touchWahDist", touchWahDistParams(), 14},
      {"wahDistDelay", wahDistDelayParams(), 12},
      {"loFi", loFiParams(), 9},
      {"threeBandEQ", threeBandEQParams(), 8},
      {"compDist", compDistParams(), 14},
      {"compDistDelay", compDistDelayParams(), 12},
      {"insDistortion", insDistortionParams(), 10},
      {"distDelay", distDelayParams(), 10},
      {"insAmpSim", insAmpSimParams(), 6},
      {"insDelayLCR", insDelayLCRParams(), 12},
      {"insDelayLR", insDelayLRParams(), 11},
      {"insEcho", insEchoParams(), 13},
      {"insCrossDelay", insCrossDelayParams(), 10},
      {"earlyRef", earlyRefParams("Early Type"), 11},
  };
}

}  // namespace

TEST(FS1RFxTypes, Names) {
  const OptionMap* maps[] = {&reverbTypeOptions(), &variationTypeOptions(), &insertTypeOptions()};
  // The sizes are written out, so a type added to or lost from one table fails here before its
  // span is looked at.
  const int sizes[] = {17, 29, 41};
  for (int b = 0; b < 3; ++b) {
    ASSERT_EQ(maps[b]->size(), static_cast<std::size_t>(sizes[b])) << b;
    const auto span = ParmSpan::options(*maps[b]);
    // Size and range together rule out gaps: 17 distinct keys that all lie in 0-16 must fill each
    // of those places.
    EXPECT_EQ(span.range(), (IntRange{0, sizes[b] - 1})) << b;
  }
  EXPECT_EQ(reverbTypeOptions().at(0), "None");
  EXPECT_EQ(reverbTypeOptions().at(16), "Cross Delay");
  // The insertion table has spellings of its own: "CrossDelay" here against the reverb table's
  // "Cross Delay", and "HM Enhncr" against the variation table's "HM Enhancer". The names are
  // compared exactly, so the tables cannot borrow each other's texts.
  EXPECT_EQ(insertTypeOptions().at(36), "CrossDelay");
  EXPECT_EQ(variationTypeOptions().at(14), "HM Enhancer");
  EXPECT_EQ(insertTypeOptions().at(22), "HM Enhncr");
  EXPECT_EQ(insertTypeOptions().at(0), "Thru");
  EXPECT_EQ(insertTypeOptions().at(40), "Revrs Gate");

  constexpr std::string_view some[] = {"a", "b"};
  // Keys are the positions in the array, counted from 0.
  EXPECT_EQ(optionList(some), (OptionMap{{0, "a"}, {1, "b"}}));
}

TEST(FS1RFxTypes, TablesSelectTheirLists) {
  const auto& reverbLists = reverbTypeParams();
  const auto& variationLists = variationTypeParams();
  const auto& insertLists = insertTypeParams();
  // These stop the test on a wrong size, because the lists below are reached by plain indexing, up
  // to 16, 25 and 39.
  ASSERT_EQ(reverbLists.size(), 17u);
  ASSERT_EQ(variationLists.size(), 29u);
  ASSERT_EQ(insertLists.size(), 41u);
  for (const auto* letters : {&reverbLists, &variationLists, &insertLists}) {
    // Type 0 ("None" or "Thru") has a list with nothing in it. That differs from the null that
    // stands for a type number outside the table, so callers have to tell the two apart.
    ASSERT_TRUE(typeParams(*letters, 0));
    EXPECT_TRUE(typeParams(*letters, 0)->empty());
    // No entry of a table is null, so a list found by a valid type number can be dereferenced
    // directly, as the walks over the tables below do.
    for (const auto& list : *letters) EXPECT_TRUE(list);
  }
  // Past the letters, or below it: no list, whatever the byte held.
  for (int v : {17, 29, 41, 127, -1}) {
    EXPECT_EQ(typeParams(reverbLists, v), nullptr) << v;
  }
  EXPECT_EQ(typeParams(variationLists, 29), nullptr);
  EXPECT_EQ(typeParams(insertLists, 41), nullptr);
  EXPECT_NE(typeParams(insertLists, 40), nullptr);

  // Shared lists are the same value.
  EXPECT_EQ(reverbLists[1].get(), reverbLists[8].get());
  // Comparing addresses also shows that hallParams() hands out the same object on each call and
  // does not build a new list.
  EXPECT_EQ(reverbLists[1].get(), hallParams().get());
  EXPECT_EQ(variationLists[25].get(), hallParams().get());
  EXPECT_EQ(variationLists[20].get(), reverbLists[13].get());
  EXPECT_EQ(variationLists[23].get(), reverbLists[16].get());
  EXPECT_EQ(insertLists[14].get(), insertLists[15].get());
  EXPECT_EQ(insertLists[37].get(), insertLists[38].get());
  // Types 38 and 39 cannot share a list, since slot 0 is labelled "Early Type" in one and "Gate
  // Type" in the other.
  EXPECT_NE(insertLists[38].get(), insertLists[39].get());

  // "White Room" adds slots 5-8 to the hall's.
  const auto hall = slotsOf(*reverbLists[1]);
  const auto room = slotsOf(*reverbLists[9]);
  // Slot 9 is in neither list. The 10 slots here and the 4 added ones give the 14 expected below.
  EXPECT_EQ(hall, (std::vector<int>{0, 1, 2, 3, 4, 10, 11, 12, 13, 14}));
  EXPECT_EQ(room, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14}));
  EXPECT_EQ(reverbLists[9]->at(5).label, "Width");
  EXPECT_EQ(reverbLists[9]->at(6).label, "Height");
  EXPECT_EQ(reverbLists[9]->at(7).label, "Depth");
  EXPECT_EQ(reverbLists[9]->at(8).label, "Wall Vary");

  // Insertion "Delay LCR" is the block's with a dry/wet slot.
  auto lcr = slotsOf(*reverbLists[13]);
  auto insLcr = slotsOf(*insertLists[33]);
  // Removes the element whose value is 9, not the one at position 9, leaving the slots the two
  // lists should have in common.
  std::erase(insLcr, 9);
  EXPECT_EQ(insLcr, lcr);
  EXPECT_EQ(insertLists[33]->at(9).label, "Dry/Wet");

  // The phasers differ in one slot.
  EXPECT_EQ(variationLists[5]->at(11).label, "Diffuse");
  EXPECT_FALSE(variationLists[5]->contains(12));
  EXPECT_EQ(variationLists[6]->at(12).label, "LFO Phase");
  EXPECT_FALSE(variationLists[6]->contains(11));
  EXPECT_EQ(slotsOf(*variationLists[5]), (std::vector<int>{0, 1, 2, 3, 5, 6, 7, 8, 10, 11}));
  EXPECT_EQ(insertLists[5]->at(11).label, "Diffuse");
  EXPECT_EQ(insertLists[6]->at(12).label, "LFO Phase");

  for (int t : {37, 38}) EXPECT_EQ(insertLists[static_cast<std::size_t>(t)]->at(0).label, "Early Type");
  for (int t : {39, 40}) EXPECT_EQ(insertLists[static_cast<std::size_t>(t)]->at(0).label, "Gate Type");
}

// A list's slots and spans are what the block's bytes can hold.
TEST(FS1RFxParams, EveryList) {
  const auto lists = allLists();
  // Guards the table itself: without the count, a row dropped from allLists() would silently go
  // untested.
  ASSERT_EQ(lists.size(), 48u);
  for (const auto& [name, list, entries] : lists) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(list);
    EXPECT_EQ(static_cast<int>(list->size()), entries);
    for (const auto& [slot, entry] : *list) {
      EXPECT_GE(slot, 0);
      EXPECT_LE(slot, 15);
      EXPECT_FALSE(entry.label.empty());
      // Two-byte slots hold 14 bits.
      EXPECT_GE(entry.span.range().lo, 0) << slot;
      // 16383 is 2^14 - 1. The longest delay, stored as 13650, still fits below it.
      EXPECT_LE(entry.span.range().hi, 16383) << slot;
    }
  }
  for (const auto& list : {insTremoloParams(), insAutoPanParams(), twoWayRotaryParams()}) EXPECT_FALSE(list->contains(9));

  // The reverbLists's slots 8-15 are one byte each: whatever a reverbLists type shows there fits.
  for (const auto& list : reverbTypeParams()) {
    for (const auto& [slot, entry] : *list) {
      if (slot < 8) continue;
      EXPECT_GE(entry.span.range().lo, 0) << slot << " " << entry.label;
      // 127 is the largest value of seven bits, which is all that a MIDI data byte carries.
      EXPECT_LE(entry.span.range().hi, 127) << slot << " " << entry.label;
    }
  }

  // A few entries against their spans.
  const auto& hall = *hallParams();
  EXPECT_EQ(hall.at(1).span.range(), (IntRange{0, 10}));
  EXPECT_EQ(hall.at(11).span.range(), (IntRange{0, 4}));
  // The same range as fxFreqLPF(): the keys start at 34, not 0, so a stored 0 would have no text
  // to show.
  EXPECT_EQ(hall.at(4).span.range(), (IntRange{34, 60}));
  EXPECT_EQ(spaceParams()->at(8).span.range(), (IntRange{0, 30}));
  EXPECT_EQ(karaokeParams()->at(0).span.range(), (IntRange{0, 127}));
  EXPECT_EQ(textOf(karaokeParams()->at(0).span, 127), "400.0");
  EXPECT_FALSE(ambienceParams()->at(0).span.isOptions());
  EXPECT_EQ(textOf(earlyRefParams("Gate Type")->at(3).span, 127), "200.0");
  EXPECT_EQ(earlyRefParams("Gate Type")->at(11).span.range(), (IntRange{0, 127}));
}

TEST(FS1RFxParams, SharedDisplays) {
  const OptionMap* delay1365 = mapOf(fxDelay1365());
  const OptionMap* delay682 = mapOf(fxDelay682());
  // Without this check a null here would equal the null of a slot that has no map, and the address
  // comparisons below would prove nothing.
  ASSERT_TRUE(delay1365 && delay682);
  EXPECT_EQ(delay1365->size(), 13650u);
  EXPECT_EQ(delay682->size(), 6820u);

  // Every slot of every effect type that shows a long delay holds the one map of its length.
  int longDelays = 0, shortDelays = 0;
  for (const auto* table : {&reverbTypeParams(), &variationTypeParams(), &insertTypeParams()}) {
    for (const auto& list : *table) {
      for (const auto& [slot, p] : *list) {
        // A long delay is recognised by its range alone. A list that built its own map of 13650
        // texts, or used a plain range with the same limits, would land here and fail on the
        // address.
        if (p.span.range() == IntRange{1, 13650}) {
          EXPECT_EQ(mapOf(p.span), delay1365) << p.label;
          ++longDelays;
        }
        if (p.span.range() == IntRange{1, 6820}) {
          EXPECT_EQ(mapOf(p.span), delay682) << p.label;
          ++shortDelays;
        }
      }
    }
  }
  // If no span had the expected range, the loops above would compare nothing and still pass.
  EXPECT_GT(longDelays, 0);
  EXPECT_GT(shortDelays, 0);

  int uses = 0;
  for (const auto& [name, list, entries] : allLists()) {
    for (const auto& [slot, entry] : *list) {
      if (entry.span.range() == IntRange{1, 13650}) {
        EXPECT_EQ(mapOf(entry.span), delay1365) << name << " " << slot;
        ++uses;
      }
      if (entry.span.range() == IntRange{1, 6820}) {
        EXPECT_EQ(mapOf(entry.span), delay682) << name << " " << slot;
      }
      if (entry.label == "EQ LowFreq") {
        EXPECT_EQ(mapOf(entry.span), mapOf(fxFreqEQLow())) << name;
      }
    }
  }
  // The exact number catches a slot whose range changed: it would no longer enter the branch above
  // and would otherwise go unnoticed. It can be fixed here because the walk visits each row of
  // allLists() once, while the type tables reach a shared list through several types.
  EXPECT_EQ(uses, 21);
}

// Keys are stored values, and the rows sit at the ends and turning points of each scale. The 200
// ms texts fit 0.1 + key × 199.9 / 127: key 64 gives 100.84, shown as "100.8". The 99 ms display
// ends at key 63 with the same "99.3" as the 200 ms one. The longer delays, damp and Q show a
// tenth of the key, so 13650 reads "1365.0".
TEST(FS1RFxParams, Displays) {
  struct Case {
    const char* display;
    const ParmSpan& span;
    int key;
    const char* text;
  };
  // The reverb time changes its step along the way, and the rows stand on both sides of each
  // change: 0.1 up to key 47 (5.0), 0.5 up to 57 (10.0), 1 up to 67 (20.0), then 5 up to 69
  // (30.0). The erRev texts count the distance from the centre at 64: key 1 is 63 below and reads
  // "E63>R", key 65 is 1 above and reads "E<R1".
  const Case cases[] = {
      {"revTime", fxRevTime(), 0, "0.3"},      {"revTime", fxRevTime(), 4, "0.7"},       {"revTime", fxRevTime(), 47, "5.0"},
      {"revTime", fxRevTime(), 48, "5.5"},     {"revTime", fxRevTime(), 57, "10.0"},     {"revTime", fxRevTime(), 58, "11.0"},
      {"revTime", fxRevTime(), 67, "20.0"},    {"revTime", fxRevTime(), 68, "25.0"},     {"revTime", fxRevTime(), 69, "30.0"},
      {"delay200", fxDelay200(), 0, "0.1"},    {"delay200", fxDelay200(), 63, "99.3"},   {"delay200", fxDelay200(), 64, "100.8"},
      {"delay200", fxDelay200(), 127, "200.0"}, {"delay400", fxDelay400(), 2, "6.4"},    {"delay400", fxDelay400(), 63, "198.5"},
      {"delay400", fxDelay400(), 64, "201.6"}, {"delay400", fxDelay400(), 127, "400.0"}, {"delay99", fxDelay99(), 63, "99.3"},
      {"delay99", fxDelay99(), 0, "0.1"},      {"delay1365", fxDelay1365(), 13650, "1365.0"}, {"delay1365", fxDelay1365(), 1, "0.1"},
      {"delay682", fxDelay682(), 6820, "682.0"}, {"damp", fxDamp(), 1, "0.1"},           {"damp", fxDamp(), 10, "1.0"},
      {"q", fxQ(), 10, "1.0"},                 {"q", fxQ(), 120, "12.0"},                {"erRev", fxERRev(), 1, "E63>R"},
      {"erRev", fxERRev(), 63, "E1>R"},        {"erRev", fxERRev(), 64, "E=R"},          {"erRev", fxERRev(), 65, "E<R1"},
      {"erRev", fxERRev(), 127, "E<R63"},      {"freqHPF", fxFreqHPF(), 0, "thru"},      {"freqHPF", fxFreqHPF(), 52, "8.0k"},
      {"freqLPF", fxFreqLPF(), 34, "1.0k"},    {"freqLPF", fxFreqLPF(), 60, "thru"},     {"freqEQLow", fxFreqEQLow(), 4, "32"},
      {"freqEQHigh", fxFreqEQHigh(), 58, "16.0k"}, {"freqMid", fxFreqMid(), 14, "100"},  {"width", fxWidth(), 37, "10.2"},
      {"height", fxHeight(), 73, "20.2"},      {"depth", fxDepth(), 104, "30.2"},
  };
  for (const auto& c : cases) EXPECT_EQ(textOf(c.span, c.key), c.text) << c.display << " " << c.key;

  struct Range {
    const char* display;
    const ParmSpan& span;
    IntRange range;
    int dispOff;
  };
  // Each display keeps the stored values as keys, so several ranges start above 0. An offset of
  // -64 is added only for showing: the EQ gain stored as 52-76 reads -12 to 12.
  const Range ranges[] = {
      {"revTime", fxRevTime(), {0, 69}, 0},     {"delay200", fxDelay200(), {0, 127}, 0},   {"delay99", fxDelay99(), {0, 63}, 0},
      {"damp", fxDamp(), {1, 10}, 0},           {"q", fxQ(), {10, 120}, 0},                {"delay1365", fxDelay1365(), {1, 13650}, 0},
      {"delay682", fxDelay682(), {1, 6820}, 0}, {"erRev", fxERRev(), {1, 127}, 0},         {"freqHPF", fxFreqHPF(), {0, 52}, 0},
      {"freqLPF", fxFreqLPF(), {34, 60}, 0},    {"freqEQLow", fxFreqEQLow(), {4, 40}, 0},  {"freqEQHigh", fxFreqEQHigh(), {28, 58}, 0},
      {"freqMid", fxFreqMid(), {14, 54}, 0},    {"width", fxWidth(), {0, 37}, 0},          {"height", fxHeight(), {0, 73}, 0},
      {"depth", fxDepth(), {0, 104}, 0},        {"feedback", fxFeedback(), {1, 127}, -64}, {"eqGain", fxEQGain(), {52, 76}, -64},
  };
  for (const auto& r : ranges) {
    EXPECT_EQ(r.span.range(), r.range) << r.display;
    EXPECT_EQ(r.span.dispOff(), r.dispOff) << r.display;
  }
  // The map starts at 1, shown as "0.1", so a stored 0 has no text.
  EXPECT_FALSE(mapOf(fxDelay1365())->contains(0));
  // Shown values of the offset spans.
  for (auto [stored, shown] : {std::pair{1, -63}, std::pair{64, 0}, std::pair{127, 63}}) {
    EXPECT_EQ(stored + fxFeedback().dispOff(), shown);
  }
  EXPECT_EQ(52 + fxEQGain().dispOff(), -12);

  // These options start at 1, while the effects' fxQ() starts at 10 ("1.0") and ends at the same
  // 120.
  EXPECT_EQ(eqQOptions().size(), 120u);
  EXPECT_EQ(eqQOptions().at(1), "0.1");
  EXPECT_EQ(eqQOptions().at(120), "12.0");
  EXPECT_FALSE(eqQOptions().contains(0));
}

// A random performance's effects hold what their types' controls show in every slot the type
// uses, inside the slot's own span too (a delay's control shows up to 1365.0 ms, past the 0-127
// a slot holds), and its four parts' note reserves share the instrument's 32 notes.
TEST(FS1RFxRandomize, EachBlockFillsTheSlotsItsTypeUses) {
  // The fixed seed makes the 300 draws repeatable, which the last check needs. If types are drawn
  // evenly, a given insertion type is missed with a chance of (40/41)^300, about 0.06%, so over 41
  // types roughly one seed in forty would leave a gap.
  ScopedRandomSource source(zv::testing::seeded(18));
  const struct {
    const char* name;
    zv::SynthPathItem block;
    const FxTypeTable& table;
    std::size_t types;
  } blocks[] = {{"reverb", sp::reverb, reverbTypeParams(), reverbTypeOptions().size()},
                {"variation", sp::vary, variationTypeParams(), variationTypeOptions().size()},
                {"insertion", sp::insert, insertTypeParams(), insertTypeOptions().size()}};
  std::map<std::string, std::set<int>> drawn;
  for (int draw = 0; draw < 300; ++draw) {
    const auto values = perfTruss()->randomize();
    for (const auto& b : blocks) {
      // A missing type becomes -1. The null list below then skips its slots, but the -1 still
      // enters the set that is counted at the end.
      const int t = values[SynthPath{b.block, sp::type}].value_or(-1);
      drawn[b.name].insert(t);
      const auto params = typeParams(b.table, t);
      if (!params) continue;
      for (const auto& [slot, p] : *params) {
        // A slot without a value also reads as -1, which fails below because the lists' spans
        // start at 0 or higher.
        const int v = values[SynthPath{b.block, sp::i(slot)}].value_or(-1);
        // Option spans are tested by key and not by range, since a map with gaps has values inside
        // its range that show no text.
        const bool inside = p.span.isOptions() ? p.span.options().count(v) > 0 : p.span.range().contains(v);
        ASSERT_TRUE(inside) << b.name << " type " << t << " slot " << slot << " (" << p.label << ") = " << v;
        ASSERT_TRUE(perfTruss()->parm(SynthPath{b.block, sp::i(slot)})->span.range().contains(v))
            << b.name << " type " << t << " slot " << slot << " = " << v << " lies outside the slot's span";
      }
    }
    int notes = 0;
    // A missing reserve counts as -100, not 0, so that it cannot hide in the sum: three reserves
    // of 32 and a missing one give -4.
    for (int n = 0; n < 4; ++n) notes += values[SynthPath{sp::part, sp::i(n), sp::note, sp::reserve}].value_or(-100);
    ASSERT_EQ(notes, 32);
  }
  // Shows that the loop above has reached the list of each type in all three blocks.
  for (const auto& b : blocks) EXPECT_EQ(drawn[b.name].size(), b.types) << b.name;
}

TEST(FS1RFxDeathTest, TextSubrange) {
  constexpr std::string_view letters[] = {"a", "b", "c", "d"};
  // Both ends are included, and keys keep their place in the table: 1 to 3 gives key 1 for "b",
  // not key 0.
  EXPECT_EQ(textSubrange(1, 3, letters), (OptionMap{{1, "b"}, {2, "c"}, {3, "d"}}));
  EXPECT_EQ(textSubrange(0, 0, letters), (OptionMap{{0, "a"}}));
  // A cut past the letters is a broken description: the program stops, saying what was cut.
  const auto cut = [&](int first, int last) {
    // EXPECT_DEATH matches its pattern against what the child process writes to stderr, so console
    // lines have to be sent there. The sink is set inside the tested statement and therefore
    // changes only in the child.
    setConsoleSink([](std::string_view line) {
      std::fwrite(line.data(), 1, line.size(), stderr);
      std::fputc('\n', stderr);
    });
    return textSubrange(first, last, letters);
  };
  // 4 is the first index past the four texts, so this is the nearest cut that must fail.
  EXPECT_DEATH(cut(2, 4), "keys 2\\.\\.\\.4 cut from a table of 4 texts");
  EXPECT_DEATH(cut(-1, 2), "keys -1\\.\\.\\.2 cut from a table");
  EXPECT_EQ(fxFreqTexts().size(), 61u);
  // The 105 room sizes: a room is as deep as all of them, as wide as the first 38.
  EXPECT_EQ(fxDepth().options().size(), 105u);
  EXPECT_EQ(fxDepth().options().at(104), "30.2");
  EXPECT_EQ(fxWidth().options().size(), 38u);
  EXPECT_EQ(fxWidth().options().at(37), fxDepth().options().at(37));
}

/// Builds the displays under a decimal-comma locale and counts the texts that differ from
/// what they must be; 2 when the locale cannot be set up.
int wrongTextsUnderADecimalCommaLocale() {
  zv::testing::DecimalCommaLocale locale;
  char probe[16];
  std::snprintf(probe, sizeof probe, "%.1f", 1.5);
  // Confirms that the locale really writes a comma. Without it the checks below would pass under
  // an ordinary locale and prove nothing.
  if (std::string(probe) != "1,5") {
    std::fprintf(stderr, "no decimal-comma locale (localedef %d)\n", locale.localedefResult());
    return 2;
  }
  // These calls have to come after the locale is in force, since a display built earlier would
  // already hold its texts.
  const std::pair<const ParmSpan*, std::pair<int, const char*>> checks[] = {
      {&fxRevTime(), {4, "0.7"}},          {&fxDelay200(), {64, "100.8"}}, {&fxDelay400(), {2, "6.4"}},
      {&fxDelay1365(), {13650, "1365.0"}}, {&fxDamp(), {3, "0.3"}},        {&fxWidth(), {37, "10.2"}},
  };
  int wrong = 0;
  for (const auto& [span, check] : checks) {
    const std::string shown = textOf(*span, check.first);
    if (shown != check.second) {
      std::fprintf(stderr, "key %d shows %s\n", check.first, shown.c_str());
      ++wrong;
    }
  }
  if (eqQOptions().at(5) != "0.5") ++wrong;
  return wrong == 0 ? 0 : 1;
}

// The texts are written the same whatever the process locale. The check runs in a fresh
// process of its own, so that the displays are built under the locale and not before it.
TEST(FS1RFxDeathTest, TextsUnderADecimalCommaLocale) {
  // In this style the child starts the test program afresh and runs just this test. A plain fork
  // would inherit the displays that earlier tests had already built.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The function's result becomes the exit code, so wrong texts (1) and a locale that could not be
  // set up (2) both fail.
  EXPECT_EXIT(std::exit(wrongTextsUnderADecimalCommaLocale()), ::testing::ExitedWithCode(0), "");
}

}  // namespace FS1RFxTests
