/*
 * Pins the values in which the XV models differ: effect types, output choices, preset names and
 * the group menus of parts. The tests read parameters out of finished blocks through parmOf, or
 * take option maps straight from the model's functions, and reduce them with keys and texts where
 * only the numbers or only the names matter. Expected values are partly literals and partly
 * another model's list, which shows what one model takes over from another. Sizes and byte
 * positions are checked beside the options, because a changed list must leave the layout of a
 * block alone.
 */
#include <gtest/gtest.h>

#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "Velkor/XV/XVFX.h"
#include "Velkor/XV/XVModels.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Parameters/Parm.h"

// Names of this file stay its own where test files are compiled together.
namespace XVModelValuesTests {

using namespace zv;
using namespace Velkor;
using XV::OptionMap;

namespace {

SynthPath at(const char* text) { return SynthPath::parsePath(text); }

const Parm& parmOf(const XV::SingleWerkRef& werk, const char* path) {
  const Parm* p = werk->truss()->parm(at(path));
  // GoogleTest reports the exception as a failure of the running test, with the path in its text,
  // so callers can use the result without a null check.
  if (!p) throw std::runtime_error(std::string("no parameter ") + path);
  return *p;
}

std::set<int> keys(const OptionMap& map) {
  std::set<int> out;
  for (const auto& [key, name] : map) out.insert(key);
  return out;
}

// The last number is included: upTo(2) gives 0, 1 and 2. A negative argument gives an empty set.
std::set<int> upTo(int last) {
  std::set<int> out;
  for (int k = 0; k <= last; ++k) out.insert(k);
  return out;
}

// Names come in the map's own order and repeated names are kept, so a swapped or doubled entry
// shows. The keys are lost, so a caller that cares about them must check them separately.
std::vector<std::string> texts(const OptionMap& map) {
  std::vector<std::string> out;
  for (const auto& [key, name] : map) out.push_back(name);
  return out;
}

}  // namespace

TEST(XVModelEffects, TypesAndOutputsOfEachModel) {
  struct Case {
    const char* model;
    const XV::SingleWerkRef* fx;
    const XV::SingleWerkRef* chorus;
    const XV::SingleWerkRef* reverb;
    // The highest key, not the count: 40 stands for 41 types, as the size check after the loop
    // confirms.
    int lastType;
    std::vector<std::string> outs, chorusTypes, reverbTypes;
  };
  const Case cases[] = {
      {"XV-3080", &XV3080::fxWerk(), &XV3080::chorusWerk(), &XV3080::reverbWerk(), 63, {"A", "B", "C"}, {"Off", "Chorus", "Delay"},
       {"Off", "Reverb", "Bright Room", "Bright Hall", "Bright Plate"}},
      {"XV-2020", &XV2020::fxWerk(), &XV2020::chorusWerk(), &XV2020::reverbWerk(), 40, {"A"}, {"Off", "Chorus"}, {"Off", "Reverb"}},
      {"XV-5050", &XV5050::fxWerk(), &XV5050::chorusWerk(), &XV5050::reverbWerk(), 90, {"A", "B"},
       {"Off", "Chorus", "Delay", "GM2 Chorus"}, {"Off", "Reverb", "SRV Room", "SRV Hall", "SRV Plate", "GM2 Reverb"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.model);
    const OptionMap types = parmOf(*c.fx, "type").span.options();
    // Comparing whole key sets also catches a gap in the middle, which the size or the last key
    // alone would not both reveal.
    EXPECT_EQ(keys(types), upTo(c.lastType));
    EXPECT_EQ(types.at(c.lastType), XV::FX::numberedName(c.lastType));
    EXPECT_EQ(texts(parmOf(*c.fx, "out").span.options()), c.outs);
    EXPECT_EQ(texts(parmOf(*c.chorus, "type").span.options()), c.chorusTypes);
    EXPECT_EQ(texts(parmOf(*c.reverb, "type").span.options()), c.reverbTypes);
    EXPECT_EQ(texts(parmOf(*c.chorus, "out/assign").span.options()), c.outs);
    EXPECT_EQ(texts(parmOf(*c.reverb, "out/assign").span.options()), c.outs);
    // Redefining a parameter moves nothing: the same bytes, the same block sizes.
    EXPECT_EQ((*c.fx)->size().intValue(), 145);
    EXPECT_EQ((*c.chorus)->size().intValue(), 52);
    EXPECT_EQ((*c.reverb)->size().intValue(), 83);
    EXPECT_EQ(parmOf(*c.fx, "type").b, 0);
    EXPECT_EQ(parmOf(*c.fx, "out").b, 4);
    // Positions are written as 7-bit address bytes: 0x010D is 128 + 13 = 141, which leaves four
    // bytes to the end of the 145-byte block.
    EXPECT_EQ(parmOf(*c.fx, "param/31").b, 0x010D);
    // The same count for each model although the definition lists checked below differ in length:
    // a second definition of a path replaces the first instead of adding a parameter.
    EXPECT_EQ((*c.fx)->truss()->parms.size(), 49u);
  }
  // The XV-2020 list is the XV-3080's and two more, and the later definitions are in force.
  EXPECT_EQ(XV2020::fxParms().size(), XV3080::fxParms().size() + 2);
  // Here size() counts definitions, repeated paths included, so the XV-2020 list is four longer
  // than the XV-5050's. The parms() map used next holds one entry per path.
  EXPECT_EQ(XV3080::fxParms().size(), XV5050::fxParms().size() + 2);
  EXPECT_EQ(XV2020::fxParms().parms().at(at("type")).span.options().size(), 41u);
  EXPECT_EQ(XV2020::fxParms().parms().at(at("out")).span.options(), (OptionMap{{0, "A"}}));
}

TEST(XVModelOutputs, OutputListsOfTonesVoicesAndParts) {
  // There is no 4: the keys are the stored bytes, not positions in a menu, so a gap must stay a
  // gap.
  EXPECT_EQ(keys(XV3080::toneOutAssignOptions()), (std::set<int>{0, 1, 2, 3, 5, 6, 7, 8, 9, 10}));
  // A copy, since 13 is erased from it to show that this entry is the sole difference from the
  // tone list.
  OptionMap common3080 = XV3080::commonOutAssignOptions();
  EXPECT_EQ(common3080.at(13), "Tone");
  common3080.erase(13);
  EXPECT_EQ(common3080, XV3080::toneOutAssignOptions());

  // Leaving out outputs does not renumber the rest: output 1 keeps byte 5 and output 2 keeps byte
  // 6, as in the longer list of keys above.
  EXPECT_EQ(XV2020::toneOutAssignOptions(), (OptionMap{{0, "MFX"}, {1, "A"}, {5, "1"}, {6, "2"}}));
  EXPECT_EQ(XV2020::commonOutAssignOptions(), (OptionMap{{0, "MFX"}, {1, "A"}, {5, "1"}, {6, "2"}, {13, "Tone"}}));
  // Byte 13 again, but a part calls it Patch where a voice's common block calls it Tone, so the
  // two lists cannot stand in for each other.
  EXPECT_EQ(XV2020::perfPartOutAssignOptions(), (OptionMap{{0, "MFX"}, {1, "A"}, {5, "1"}, {6, "2"}, {13, "Patch"}}));

  // The voice blocks answer with the model's outputs at the base list's bytes.
  struct Case {
    const char* model;
    const XV::SingleWerkRef* common;
    const XV::SingleWerkRef* tone;
    const OptionMap* commonOuts;
    const OptionMap* toneOuts;
  };
  const Case cases[] = {
      {"XV-2020", &XV2020::voiceCommonWerk(), &XV2020::voiceToneWerk(), &XV2020::commonOutAssignOptions(), &XV2020::toneOutAssignOptions()},
      {"XV-3080", &XV3080::voiceCommonWerk(), &XV3080::voiceToneWerk(), &XV3080::commonOutAssignOptions(), &XV3080::toneOutAssignOptions()},
      {"XV-5050", &XV5050::voiceCommonWerk(), &XV5050::voiceToneWerk(), &XV::xvVoiceOutAssignOptions(), &XV::xvToneOutAssignOptions()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.model);
    EXPECT_EQ(parmOf(*c.common, "out/assign").span.options(), *c.commonOuts);
    EXPECT_EQ(parmOf(*c.common, "out/assign").b, 0x27);
    EXPECT_EQ(parmOf(*c.tone, "out/assign").span.options(), *c.toneOuts);
    EXPECT_EQ(parmOf(*c.tone, "out/assign").b, 0x11);
    EXPECT_EQ((*c.common)->truss()->parms.size(), 65u);
    EXPECT_EQ((*c.tone)->truss()->parms.size(), 125u);
  }
}

TEST(XVModelPresets, XV3080NameLists) {
  struct List {
    std::span<const std::string_view> names;
    std::size_t count;
    // Samples from both ends of a list. Their lengths may differ from row to row, and the loops
    // below follow the actual lengths.
    std::vector<std::string_view> first, last;
  };
  const List lists[] = {
      {XV3080::voicePresetA(), 128, {"64voicePiano", "Bright Piano", "Classique"}, {"Crunch Split", "Rezodrive", "RockYurSocks"}},
      {XV3080::voicePresetB(), 128, {"Dist Gtr 1", "Dist Gtr 2", "R&R Chunk"}, {"2Trumpets", "Tpt Sect", "Mute TP mod"}},
      {XV3080::voicePresetC(), 128, {"Harmon Mute", "Tp&Sax Sect", "Sax+Tp+Tb"}, {"ComputerRoom", "Inverted", "Terminate"}},
      {XV3080::voicePresetD(), 128, {"Echo Piano", "Upright Pno"}, {"Perky Noize", "Droplet", "Rain Forest"}},
      {XV3080::voicePresetE(), 128, {"Grand XV", "Contemplate", "Rock Piano"}, {"SquareBounce", "Galactic", "Powerwiggle"}},
      {XV3080::voicePresetF(), 128, {"80s Retrosyn", "Power Stack", "Don't Jump"}, {"Ice Blasts", "Ringy Thingy", "Atmospherics"}},
      {XV3080::voicePresetG(), 128, {"Power Octs", "WaterPiano2", "Swimming EP"}, {"Dream Diver", "Flashback", "St.LoFiNoise"}},
      {XV3080::voicePresetH(), 128, {"Hall Grand", "Warm pF Mix", "R&Ballad Mix"}, {"TempoMadness", "GenerationXV", "Wedding Gig"}},
      {XV3080::voiceGM2Presets(), 256, {"Piano", "Piano 1w", "European Pf", "Piano"}, {"Machine Gun", "Lasergun", "Explosion"}},
      {XV2020::voicePresetA(), 128, {"Grand XV", "RockPiano Ch", "Contemplate"}, {"Loud Lead", "OD 5ths", "Crunch Split"}},
      {XV2020::voicePresetB(), 128, {"Rezodrive", "Hurtin\u2019Tubes", "R&R Chunk"}, {"Trombone", "Trombone Atm", "Massed Horns"}},
      {XV2020::voicePresetC(), 128, {"Voyager Brs", "3 Osc Brass", "Poly Brass"}, {"Shattered", "Pure Tibet", "X-Tension"}},
      {XV2020::voicePresetD(), 128, {"Dark Side", "Dunes", "The Beast"}, {"Tape Q", "Gruvacious", "Blue Notes"}},
  };
  // The rows carry no label, so a failure is traced by index: 0 to 7 are the XV-3080's banks A to
  // H, 8 is GM2, and 9 to 12 are the XV-2020's banks A to D.
  for (std::size_t k = 0; k < std::size(lists); ++k) {
    const auto& l = lists[k];
    SCOPED_TRACE(k);
    // Must stop here on a mismatch, because indexing a span beyond its end is undefined.
    ASSERT_EQ(l.names.size(), l.count);
    for (std::size_t n = 0; n < l.first.size(); ++n) EXPECT_EQ(l.names[n], l.first[n]);
    // Aligned to the end of the list: with 128 names and three samples, these are positions 125,
    // 126 and 127.
    for (std::size_t n = 0; n < l.last.size(); ++n) EXPECT_EQ(l.names[l.count - l.last.size() + n], l.last[n]);
  }
  // The placeholders keep their places: bank and 1-based number.
  EXPECT_EQ(XV3080::voicePresetA()[3], "Preset A 004");
  EXPECT_EQ(XV3080::voiceGM2Presets()[4], "GM2 005");

  // The maps by group: every voice list there, keyed by position.
  const auto& voices = XV3080::voicePresets();
  // Eight preset banks and GM2. Banks are numbered from zero, so preset/0 is bank A and preset/7
  // is bank H.
  EXPECT_EQ(voices.size(), 9u);
  EXPECT_EQ(voices.at(at("preset/0")).size(), 128u);
  EXPECT_EQ(voices.at(at("preset/0")).at(127), "RockYurSocks");
  EXPECT_EQ(voices.at(at("preset/7")).at(0), "Hall Grand");
  EXPECT_EQ(voices.at(at("gm2")).size(), 256u);
  EXPECT_EQ(voices.at(at("gm2")).at(0), "Piano");
  // The name at position 0 occurs again at position 3, so a name does not identify a voice and a
  // lookup has to go by position.
  EXPECT_EQ(voices.at(at("gm2")).at(3), "Piano");
  EXPECT_EQ(voices.at(at("gm2")).at(255), "Explosion");
  EXPECT_EQ(XV3080::partConfig().voicePresets, voices);
  EXPECT_EQ(XV3080::partConfig().rhythmPresets, XV3080::rhythmPresets());
  // Two rhythm sets a bank: position 2 finds nothing.
  EXPECT_EQ(XV3080::rhythmPresets().at(at("preset/0")), (OptionMap{{0, "PopDrumSet 1"}, {1, "PopDrumSet 2"}}));
  EXPECT_FALSE(XV3080::rhythmPresets().at(at("preset/0")).contains(2));
}

TEST(XVModelPartGroups, XV2020MenusAndPresetMaps) {
  const auto& voiceGroups = XV2020::voicePartGroups();
  for (const auto& [key, name] : voiceGroups) {
    EXPECT_FALSE(key >= 100 && key <= 199) << key << " " << name;
    // Bank D has group 5 and GM2 has group 11; nothing may fill the numbers between them.
    EXPECT_FALSE(key >= 6 && key <= 10) << key << " " << name;
  }
  EXPECT_EQ(XV2020::internalVoiceGroups(),
            (OptionMap{{0, "---"}, {1, "User"}, {2, "Preset A"}, {3, "Preset B"}, {4, "Preset C"}, {5, "Preset D"}, {11, "GM2"}}));
  // The SRX boards and nothing else besides the internal groups.
  EXPECT_EQ(voiceGroups.size(), 7 + XV::xvSRXGroupOptions().size());
  for (const auto& [key, name] : XV::xvSRXGroupOptions()) EXPECT_EQ(voiceGroups.at(key), name);

  std::set<int> rhythmInternal;
  for (const auto& [key, name] : XV2020::rhythmPartGroups()) {
    // Cuts off the board groups, so that the internal ones can be compared as a complete set.
    if (key < 100) rhythmInternal.insert(key);
  }
  // Two preset banks here, groups 2 and 3, against four in the voice menu.
  EXPECT_EQ(rhythmInternal, (std::set<int>{0, 1, 2, 3, 11}));
  EXPECT_EQ(XV2020::rhythmPartGroups().at(3), "Preset B");

  const auto& voices = XV2020::voicePresets();
  const auto& rhythms = XV2020::rhythmPresets();
  // As many groups as in the XV-3080's map, though the menu above offers only four preset banks
  // and GM2.
  EXPECT_EQ(voices.size(), 9u);
  EXPECT_EQ(rhythms.size(), 9u);
  // No part group points at Preset E, yet its names are the XV-3080's bank E.
  EXPECT_EQ(voices.at(at("preset/4")), XV3080::voicePresets().at(at("preset/4")));
  EXPECT_EQ(voices.at(at("preset/4")).at(0), "Grand XV");
  // The apostrophe is U+2019. Names are compared byte by byte, so a plain ASCII one would not
  // match.
  EXPECT_EQ(voices.at(at("preset/1")).at(1), "Hurtin\u2019Tubes");
  EXPECT_EQ(voices.at(at("gm2")), XV3080::voicePresets().at(at("gm2")));
  EXPECT_EQ(rhythms.at(at("preset/0")), (OptionMap{{0, "R&B Kit"}, {1, "House Kit"}, {2, "Techno Kit"}, {3, "XV Pop Kit"}}));
  EXPECT_EQ(rhythms.at(at("preset/1")).at(3), "OrchestraKit");
  // Banks 0 and 1 have kits of their own; this one is taken over from the XV-3080.
  EXPECT_EQ(rhythms.at(at("preset/2")), XV3080::rhythmPresets().at(at("preset/2")));

  const auto& config = XV2020::partConfig();
  EXPECT_EQ(config.voicePartGroups, voiceGroups);
  EXPECT_EQ(config.rhythmPartGroups, XV2020::rhythmPartGroups());
  EXPECT_EQ(config.voicePresets, voices);
  EXPECT_EQ(config.rhythmPresets, rhythms);

  // The XV-5050's wave groups: off, internal and the SRX boards; the XV-3080 adds SR-JV80.
  EXPECT_EQ(XV2020::waveGroupOptions(), XV::xvSRXWaveGroupOptions());
  // The sum holds only while the two lists have no key in common.
  EXPECT_EQ(XV3080::waveGroupOptions().size(), XV::xvSRXWaveGroupOptions().size() + XV::xvSRJVBoardOptions().size());
}

}  // namespace XVModelValuesTests
