// The Proteus 2000 family's twelve models, the option lists its descriptions share and the
// value formatters: filter scales, tempo note values, glide and delay times, EQ gains, and the
// filter categories that relabel the filter knobs.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Sablo/P2K/P2K.h"
#include "Sablo/P2K/P2KOptionRecords.h"

// Names of this file stay its own where test files are compiled together.
namespace P2KOptionsTests {

using namespace zv;
namespace P2K = Sablo::P2K;
namespace Isos = Sablo::P2K::Isos;

namespace {

/// The value space of a preset's parameter.
const ParmSpan& voiceSpan(const SynthPath& path) {
  // Built once and kept for the whole run, so the references handed out stay valid in the tables
  // below. An unknown path throws from at.
  static const SynthPathMap<Parm> parms = P2K::Voice::parms().parms();
  return parms.at(path).span;
}

std::string text(const ParmSpan& span, int value) {
  const auto options = span.options();
  const auto it = options.find(value);
  return it == options.end() ? "<none>" : it->second;
}

}  // namespace

TEST(P2KOptions, TwelveModels) {
  struct Row {
    // A reference, so the row checks the model object that model() hands out.
    const P2K::Model& model;
    const char* name;
    const char* subid;
    int rom;
    bool has32;
  };
  const Row rows[] = {
      {Sablo::B3::model(), "B-3", "b3", 6, false},
      {Sablo::B3Turbo::model(), "B-3 Turbo", "b3turbo", 6, true},
      {Sablo::MoPhatt::model(), "Mo'Phatt", "mophatt", 13, false},
      {Sablo::Orbit3::model(), "Orbit-3", "orbit3", 65, true},
      {Sablo::PlanetEarth::model(), "Planet Earth", "planetearth", 9, false},
      {Sablo::Proteus1000::model(), "Proteus 1000", "proteus1000", 4, false},
      {Sablo::Proteus2000::model(), "Proteus 2000", "proteus2000", 4, true},
      {Sablo::TurboPhatt::model(), "Turbo Phatt", "turbophatt", 13, true},
      {Sablo::VintagePro::model(), "Vintage Pro", "vintagepro", 18, true},
      {Sablo::Virtuoso2000::model(), "Virtuoso 2000", "virtuoso2000", 10, true},
      {Sablo::XL1Turbo::model(), "XL-1 Turbo", "xl1turbo", 7, true},
      {Sablo::XtremeLead1::model(), "Xtreme Lead-1", "xtremelead1", 7, false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(r.model.name, r.name);
    EXPECT_EQ(r.model.subid, r.subid);
    EXPECT_EQ(r.model.stockRomId, r.rom);
    EXPECT_EQ(r.model.has32Channels(), r.has32);
    EXPECT_EQ(r.model.channelCount, r.has32 ? 32 : 16);
    // In all twelve models the digital output goes together with 32 channels, so one flag in the
    // table covers three checks.
    EXPECT_EQ(r.model.digitalOut, r.has32);
    // Every stock ROM is one the ROM menus name.
    EXPECT_TRUE(voiceSpan({sp::layer, sp::i(0), sp::instr, sp::bank}).options().contains(r.model.stockRomId));
  }
}

TEST(P2KOptions, ListsKeepTheirNumbersAndGaps) {
  struct Count {
    const char* what;
    std::size_t entries, expected;
    int first, last;
    int expectedFirst, expectedLast;
  };
  using namespace zv::sp;
  const auto filters = voiceSpan({layer, i(0), filter, type}).options();
  const auto presetSrc = voiceSpan({mtrx, i(0), src}).options();
  const auto presetDest = voiceSpan({mtrx, i(11), dest}).options();
  const auto layerSrc = voiceSpan({layer, i(1), mtrx, i(0), src}).options();
  const auto layerDest = voiceSpan({layer, i(2), mtrx, i(23), dest}).options();
  const auto roms = voiceSpan({layer, i(3), instr, bank}).options();
  const auto fxA = voiceSpan({fx, i(0), type}).options();
  const auto fxB = voiceSpan({fx, i(1), type}).options();
  // The lists are sparse: 51 filter types spread over 0 to 163. An option's number is therefore
  // not its position in the list, and count, first and last number are checked separately. First
  // and last come from the ordered map's two ends, read while the table is built, so each list has
  // to hold something by then.
  const Count counts[] = {
      {"filter types", filters.size(), 51, filters.begin()->first, filters.rbegin()->first, 0, 163},
      {"preset cord sources", presetSrc.size(), 27, presetSrc.begin()->first, presetSrc.rbegin()->first, 0, 160},
      {"preset cord destinations", presetDest.size(), 27, presetDest.begin()->first, presetDest.rbegin()->first, 0, 131},
      {"layer cord sources", layerSrc.size(), 74, layerSrc.begin()->first, layerSrc.rbegin()->first, 0, 167},
      {"layer cord destinations", layerDest.size(), 68, layerDest.begin()->first, layerDest.rbegin()->first, 0, 191},
      {"FX A types", fxA.size(), 45, fxA.begin()->first, fxA.rbegin()->first, 0, 44},
      {"FX B types", fxB.size(), 33, fxB.begin()->first, fxB.rbegin()->first, 0, 32},
      {"ROMs", roms.size(), 23, roms.begin()->first, roms.rbegin()->first, 0, 67},
  };
  for (const auto& c : counts) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.entries, c.expected);
    EXPECT_EQ(c.first, c.expectedFirst);
    EXPECT_EQ(c.last, c.expectedLast);
  }

  // Numbers inside the range that no option may take; closing up such a gap would shift the
  // meaning of stored values.
  for (const int gap : {1, 12, 20, 37, 53, 55, 63}) EXPECT_FALSE(roms.contains(gap)) << gap;
  for (const int rom : {0, 54, 64, 67}) EXPECT_TRUE(roms.contains(rom)) << rom;
  for (const int gap : {3, 7, 10, 15, 19, 31, 35, 63, 67, 71, 73, 79, 82, 126, 128, 130}) EXPECT_FALSE(filters.contains(gap)) << gap;
  // Texts are compared character by character, spacing included: "4BPF" at 17, "2 BPF" at 16.
  EXPECT_EQ(filters.at(17), "Band-pass2 4BPF");
  EXPECT_EQ(filters.at(16), "Band-pass1 2 BPF");
  EXPECT_EQ(filters.at(127), "Off -- ---");
  // The 24 cord amounts end the list in order, cord n at 167 + n: C01Amt at 168, C24Amt at 191.
  EXPECT_EQ(layerDest.at(168), "C01Amt");
  EXPECT_EQ(layerDest.at(191), "C24Amt");
  EXPECT_EQ(fxA.rbegin()->second, "DelayVerb 9");
  EXPECT_EQ(fxB.rbegin()->second, "DistortedDouble");
  // The same lists wherever they stand.
  EXPECT_EQ(voiceSpan({layer, i(3), filter, type}).options(), filters);
  EXPECT_EQ(voiceSpan({mtrx, i(11), src}).options(), presetSrc);
  EXPECT_EQ(voiceSpan({layer, i(0), mtrx, i(5), dest}).options(), layerDest);
  // The name link is qualified because POSIX has a global function link, which would make the bare
  // name ambiguous.
  for (const SynthPath& path : {SynthPath{arp, pattern, bank}, SynthPath{sp::link, i(1), bank}}) EXPECT_EQ(voiceSpan(path).options(), roms);

  // The preset cord sources are a subset of the layer's: all 27 occur among the 74 with the same
  // number and name.
  for (const auto& [number, name] : presetSrc) {
    SCOPED_TRACE(number);
    ASSERT_TRUE(layerSrc.contains(number));
    EXPECT_EQ(layerSrc.at(number), name);
  }
}

TEST(P2KOptions, FxTypesInPresetAndSetup) {
  struct Case {
    const SpanRecord& record;
    int value;
    const char* text;
  };
  // A preset's effect type can be 0, "Master"; the setup's lists leave that entry out and start at
  // 1. The numbers do not move: 44 is "DelayVerb 9" in both.
  const Case cases[] = {
      {P2K::fxATypeRecord, 0, "Master"},
      {P2K::fxBTypeRecord, 0, "Master"},
      {P2K::fxATypeRecord, 44, "DelayVerb 9"},
      {P2K::setupFxATypeRecord, 0, "<none>"},
      {P2K::setupFxATypeRecord, 1, "Room 1"},
      {P2K::setupFxBTypeRecord, 1, "Chorus 1"},
      {P2K::setupFxATypeRecord, 44, "DelayVerb 9"},
      {P2K::setupFxBTypeRecord, 32, "DistortedDouble"},
      {P2K::romRecord, 65, "Techno Synth Construction Yard"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(text(c.record.span(), c.value), c.text);
  }
  // With the entry for 0 gone, the range itself starts at 1, so 0 is no valid setup value.
  EXPECT_EQ(P2K::setupFxATypeRecord.span().range().lo, 1);
  EXPECT_EQ(P2K::setupFxATypeRecord.span().range().hi, 44);
}

TEST(P2KOptions, Formatters) {
  using Isos::FilterCategory;
  struct Case {
    const char* what;
    const ParmSpan& span;
    int value;
    const char* text;
  };
  using namespace zv::sp;
  const auto& lpf = Isos::freqSpan(FilterCategory::lpf);
  const auto& eqFreq = Isos::freqSpan(FilterCategory::sweptEQ);
  const auto& eqGain = Isos::resSpan(FilterCategory::sweptEQ);
  // As the preset's parameters show them: an LFO's rate and delay, a link's delay, the second
  // effect's delay, a layer's glide, the arpeggiator's pre-delay.
  const auto& lfoRate = voiceSpan({layer, i(0), lfo, i(1), freq});
  const auto& delayTime = voiceSpan({layer, i(2), lfo, i(0), delay});
  const auto& linkDelay = voiceSpan({sp::link, i(1), delay});
  const auto& fxBDelay = voiceSpan({fx, i(1), delay});
  const auto& glideTime = voiceSpan({layer, i(1), glide});
  const auto& noteValueOff = voiceSpan({arp, pre, delay});
  // A layer's delay and an LFO's delay show the same texts throughout.
  EXPECT_EQ(voiceSpan({layer, i(3), delay}).options(), delayTime.options());
  // Rates and delays that can follow the tempo use negative values for note lengths and 0 upwards
  // for free time. A link's delay runs from -19 to -1 over the same ends as note values 1 to 19:
  // adding 20 turns -19 into 1, "2/1", and -1 into 19, "1/32". The second effect's delay counts 5
  // ms a step, so 127 reads "635 ms". The gains fit 0.375 dB a step from -24, rounded down to a
  // tenth: step 1 is -23.625, shown as "-23.7 dB", and step 127 is 23.625, shown as "+23.6 dB".
  // Tempo rates without a note length, such as 6 and 13, show their number.
  const Case cases[] = {
      {"LPF", lpf, 0, "57 Hz"},
      {"LPF", lpf, 64, "294 Hz"},
      {"LPF", lpf, 255, "20000 Hz"},
      {"HPF", Isos::freqSpan(FilterCategory::hpf), 0, "69 Hz"},
      {"HPF", Isos::freqSpan(FilterCategory::hpf), 192, "4862 Hz"},
      {"BPF", Isos::freqSpan(FilterCategory::bpf), 128, "901 Hz"},
      {"swept EQ", eqFreq, 0, "83 Hz"},
      {"swept EQ", eqFreq, 254, "9824 Hz"},
      {"swept EQ", eqFreq, 255, "10000 Hz"},
      {"EQ gain", eqGain, 0, "-24.0 dB"},
      {"EQ gain", eqGain, 1, "-23.7 dB"},
      {"EQ gain", eqGain, 63, "-0.4 dB"},
      {"EQ gain", eqGain, 64, "+0.0 dB"},
      {"EQ gain", eqGain, 127, "+23.6 dB"},
      {"LFO rate", lfoRate, -25, "8/1"},
      {"LFO rate", lfoRate, -1, "1/32"},
      {"LFO rate", lfoRate, 0, "0.08 Hz"},
      {"LFO rate", lfoRate, 127, "18.14 Hz"},
      {"delay", delayTime, -25, "8/1"},
      {"delay", delayTime, 0, "0"},
      {"delay", delayTime, 127, "127"},
      {"link delay", linkDelay, -19, "2/1"},
      {"link delay", linkDelay, -1, "1/32"},
      {"FX B delay", fxBDelay, -12, "1/4D"},
      {"FX B delay", fxBDelay, 0, "0 ms"},
      {"FX B delay", fxBDelay, 127, "635 ms"},
      {"glide", glideTime, 0, "0.000 s"},
      {"glide", glideTime, 24, "0.050 s"},
      {"glide", glideTime, 76, "1.010 s"},
      {"glide", glideTime, 127, "32.738 s"},
      {"tempo rate", Isos::envTempoRateSpan(), 6, "6"},
      {"tempo rate", Isos::envTempoRateSpan(), 7, "1/64"},
      {"tempo rate", Isos::envTempoRateSpan(), 12, "1/32T"},
      {"tempo rate", Isos::envTempoRateSpan(), 13, "13"},
      {"tempo rate", Isos::envTempoRateSpan(), 14, "1/64D"},
      {"tempo rate", Isos::envTempoRateSpan(), 120, "16/1T"},
      {"tempo rate", Isos::envTempoRateSpan(), 122, "8/1D"},
      {"tempo rate", Isos::envTempoRateSpan(), 127, "16/1"},
      {"note value", Isos::noteValueSpan(), 0, "<none>"},
      {"note value", Isos::noteValueSpan(), 1, "2/1"},
      {"note value", Isos::noteValueSpan(), 19, "1/32"},
      {"note value or off", noteValueOff, 0, "Off"},
      {"note value or off", noteValueOff, 19, "1/32"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.what) + " " + std::to_string(c.value));
    EXPECT_EQ(text(c.span, c.value), c.text);
  }

  struct RangeCase {
    const char* what;
    const ParmSpan& span;
    int lo, hi;
  };
  // The lower limit tells how many note lengths a control offers below zero: 25 for an LFO's rate,
  // 19 for a link's delay, 12 for the second effect's delay.
  const RangeCase ranges[] = {
      {"LFO rate", lfoRate, -25, 127},
      {"link delay", linkDelay, -19, 127},
      {"FX B delay", fxBDelay, -12, 127},
      {"time rate", Isos::envTimeRateSpan(), 0, 127},
      {"note value", Isos::noteValueSpan(), 1, 19},
      {"EQ gain", eqGain, 0, 127},
  };
  for (const auto& r : ranges) {
    SCOPED_TRACE(r.what);
    EXPECT_EQ(r.span.range().lo, r.lo);
    EXPECT_EQ(r.span.range().hi, r.hi);
  }
}

TEST(P2KOptions, FilterCategories) {
  using Isos::FilterCategory;
  struct Case {
    int filterType;
    FilterCategory category;
    const char* freqLabel;
    const char* resLabel;
    const char* freqAtTop;  // the frequency knob's text at 255
    int resMax;
  };
  // Types 3 and 10 are gaps in the filter list and -1 lies outside it, yet they get the category
  // twelfth, as the listed type 163 does. So any of these numbers still finds a label and a range.
  // Only the swept EQ calls its second knob Gain, and only the vowel filters rename both knobs.
  const Case cases[] = {
      {127, FilterCategory::off, "Freq", "Q", "255", 127},
      {0, FilterCategory::lpf, "Freq", "Q", "20000 Hz", 127},
      {9, FilterCategory::hpf, "Freq", "Q", "18000 Hz", 127},
      {17, FilterCategory::bpf, "Freq", "Q", "10000 Hz", 127},
      {33, FilterCategory::sweptEQ, "Freq", "Gain", "10000 Hz", 127},
      {72, FilterCategory::phase, "Freq", "Q", "255", 127},
      {80, FilterCategory::vowel, "Morph", "Body Size", "255", 127},
      {81, FilterCategory::vowel, "Morph", "Body Size", "255", 127},
      {3, FilterCategory::twelfth, "Freq", "Q", "255", 127},
      {10, FilterCategory::twelfth, "Freq", "Q", "255", 127},
      {163, FilterCategory::twelfth, "Freq", "Q", "255", 127},
      {-1, FilterCategory::twelfth, "Freq", "Q", "255", 127},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.filterType);
    const auto category = Isos::filterCategory(c.filterType);
    EXPECT_EQ(category, c.category);
    EXPECT_EQ(Isos::freqLabel(category), c.freqLabel);
    EXPECT_EQ(Isos::resLabel(category), c.resLabel);
    const auto& freq = Isos::freqSpan(category);
    EXPECT_EQ(freq.range().lo, 0);
    // The frequency range stays 0 to 255 in each category of the table, so a stored value remains
    // in range when the filter type changes and just its text differs.
    EXPECT_EQ(freq.range().hi, 255);
    // A plain range has no texts: its knob shows the number.
    const std::string top = freq.options().empty() ? std::to_string(freq.range().hi) : text(freq, 255);
    EXPECT_EQ(top, c.freqAtTop);
    EXPECT_EQ(Isos::resSpan(category).range().hi, c.resMax);
  }
}

TEST(P2KOptions, FilterScalesByTheirRule) {
  struct Case {
    const std::vector<std::string>& list;
    std::vector<std::string> firstFive;
    const char* at64;
    const char* at128;
    const char* at192;
    const char* at254;
  };
  // The steps grow with the value: the low-pass scale rises by 2 Hz at the bottom and reaches
  // 19570 Hz at 254. The last entry is not in this table; the filter category test reads it as the
  // knob's text at 255, for instance "20000 Hz".
  const Case cases[] = {
      {Isos::lpfFreqs(), {"57 Hz", "59 Hz", "61 Hz", "63 Hz", "65 Hz"}, "294 Hz", "1248 Hz", "5075 Hz", "19570 Hz"},
      {Isos::hpfFreqs(), {"69 Hz", "71 Hz", "73 Hz", "75 Hz", "77 Hz"}, "320 Hz", "1271 Hz", "4862 Hz", "17630 Hz"},
      {Isos::bpfFreqs(), {"57 Hz", "59 Hz", "61 Hz", "63 Hz", "65 Hz"}, "254 Hz", "901 Hz", "3056 Hz", "9814 Hz"},
      {Isos::sweptEQFreqs(), {"83 Hz", "85 Hz", "87 Hz", "89 Hz", "91 Hz"}, "311 Hz", "1027 Hz", "3254 Hz", "9824 Hz"},
  };
  for (const auto& c : cases) {
    // The text at 64 differs between the four scales, so it is enough to name the failing one.
    SCOPED_TRACE(c.at64);
    // Stops here on a wrong size, because the indexing below does no bounds check.
    ASSERT_EQ(c.list.size(), 256u);
    EXPECT_EQ(std::vector<std::string>(c.list.begin(), c.list.begin() + 5), c.firstFive);
    EXPECT_EQ(c.list[64], c.at64);
    EXPECT_EQ(c.list[128], c.at128);
    EXPECT_EQ(c.list[192], c.at192);
    EXPECT_EQ(c.list[254], c.at254);
  }
  EXPECT_EQ(Isos::noteValues().size(), 19u);
  // 12 note lengths and the 128 times from 0 to 635 ms.
  EXPECT_EQ(Isos::fxBDelayValues().size(), 140u);
}

}  // namespace P2KOptionsTests
