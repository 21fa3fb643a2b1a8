// The maps of one editor path: control events to parameter changes, removal, coding.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ZVCore/Modules/MidiMapSetup.h"

// Names of this file stay its own where test files are compiled together.
namespace MidiMapTests {

using namespace zv;
using namespace zv::sp;
using Value = MidiControlEvent::Value;
using Encoding = MidiMap::Input::Encoding;
using Change = MidiMap::Change;
using Changes = std::optional<std::vector<Change>>;

namespace {

const SynthPath cutoffPath{filter, cutoff};
const SynthPath resoPath{filter, reson};

// The input range is 16 bits wide and the output range 64, which is what the overflow cases
// further down play on.
MidiMap mapOf(MidiControl ctrl, Encoding encoding, std::int16_t lo, std::int16_t hi, std::int64_t outLo,
              std::int64_t outHi, SynthPath path = cutoffPath) {
  return MidiMap{{ctrl, encoding, {lo, hi}}, std::move(path), {outLo, outHi}};
}

// Fills both tables directly, without the setup's actions. A state has to hold each map twice,
// under its control and under its path. The maps passed in need different paths: with a repeated
// one, the later map would win in mappedPaths while both stayed in ctrlMaps.
MidiMapSetup::State holding(std::initializer_list<MidiMap> maps) {
  MidiMapSetup::State state;
  for (const auto& m : maps) {
    state.ctrlMaps[m.input.midiCtrl].insert(m);
    state.mappedPaths.insert_or_assign(m.path, m);
  }
  return state;
}

Changes absTo(std::int64_t value, const SynthPath& path = cutoffPath) { return std::vector<Change>{{path, Change::Value::abs(value)}}; }
// An empty list, which is not the same as no value: the control is known to the state, but this
// event moves nothing. A control without an entry gives std::nullopt.
const Changes none = std::vector<Change>{};

}  // namespace

TEST(MidiMapSetupState, ChangesFollowTheRuleOfEachEncoding) {
  const auto cc = MidiControl::cc(0, 7);
  const auto nrpn = MidiControl::nrpn(0, 130);
  struct Case {
    const char* name;
    MidiMap map;
    MidiControlEvent event;
    Changes expected;
  };
  // The value is scaled as outLo + (value - lo) * (outHi - outLo) / (hi - lo) and rounded. So 64
  // on 0…127 to 0…99 is 64 * 99 / 127 = 49.9, giving 50, and 127 on 0…100 to 0…10 is 12.7, giving
  // 13, beyond the output range. For an NRPN, absCoarse first divides by 128, so 12800 becomes
  // 100, while absFine takes the 14-bit value whole: 12805 * 127 / 16383 = 99.3, giving 99.
  const std::vector<Case> cases{
      {"cc 0…127 to 0…99", mapOf(cc, Encoding::absCoarse, 0, 127, 0, 99), {cc, Value::coarse(64)}, absTo(50)},
      {"not clamped", mapOf(cc, Encoding::absCoarse, 0, 100, 0, 10), {cc, Value::coarse(127)}, absTo(13)},
      {"halves away from zero", mapOf(cc, Encoding::absCoarse, 0, 2, 0, 1), {cc, Value::coarse(1)}, absTo(1)},
      {"to −64…63, 63", mapOf(cc, Encoding::absCoarse, 0, 127, -64, 63), {cc, Value::coarse(63)}, absTo(-1)},
      {"to −64…63, 0", mapOf(cc, Encoding::absCoarse, 0, 127, -64, 63), {cc, Value::coarse(0)}, absTo(-64)},
      {"to −64…63, 127", mapOf(cc, Encoding::absCoarse, 0, 127, -64, 63), {cc, Value::coarse(127)}, absTo(63)},
      {"cc ignores its encoding", mapOf(cc, Encoding::incDec, 0, 127, 0, 127), {cc, Value::coarse(5)}, absTo(5)},
      {"cc fine does nothing", mapOf(cc, Encoding::absFine, 0, 127, 0, 127), {cc, Value::fine(5)}, none},
      {"absCoarse reads the MSB", mapOf(nrpn, Encoding::absCoarse, 0, 127, 0, 127), {nrpn, Value::coarse(12800)}, absTo(100)},
      {"absCoarse ignores fine", mapOf(nrpn, Encoding::absCoarse, 0, 127, 0, 127), {nrpn, Value::fine(12805)}, none},
      {"absFine of fine", mapOf(nrpn, Encoding::absFine, 0, 16383, 0, 127), {nrpn, Value::fine(12805)}, absTo(99)},
      {"absFine of coarse", mapOf(nrpn, Encoding::absFine, 0, 16383, 0, 127), {nrpn, Value::coarse(12800)}, absTo(99)},
      {"inc with a map", mapOf(nrpn, Encoding::incDec, 0, 127, 0, 127), {nrpn, Value::inc()}, none},
      {"dec with a map", mapOf(nrpn, Encoding::absFine, 0, 127, 0, 127), {nrpn, Value::dec()}, none},
      {"relative encodings", mapOf(nrpn, Encoding::relTwosComp, 0, 127, 0, 127), {nrpn, Value::coarse(128)}, none},
      {"inc without a map", mapOf(nrpn, Encoding::incDec, 0, 127, 0, 127), {MidiControl::nrpn(1, 130), Value::inc()}, std::nullopt},
      {"cc and nrpn of one number differ", mapOf(cc, Encoding::absCoarse, 0, 127, 0, 127), {MidiControl::nrpn(0, 7), Value::coarse(0)},
       std::nullopt},
      // What the arithmetic cannot hold gives no change.
      {"input range without width", mapOf(cc, Encoding::absCoarse, 5, 5, 0, 10), {cc, Value::coarse(5)}, none},
      {"payload of 32768", mapOf(nrpn, Encoding::absFine, 0, 16383, 0, 127), {nrpn, Value::fine(32768)}, none},
      {"difference beyond 16 bits", mapOf(nrpn, Encoding::absFine, -32768, 32767, 0, 127), {nrpn, Value::fine(30000)}, none},
      {"output span beyond 64 bits", mapOf(cc, Encoding::absCoarse, 0, 127, INT64_MIN, INT64_MAX), {cc, Value::coarse(1)}, none},
      {"result beyond 64 bits", mapOf(cc, Encoding::absCoarse, 0, 1, INT64_MAX - 10, INT64_MAX), {cc, Value::coarse(100)}, none},
  };
  // Each case gets a state with just its one map. In the last five cases a step of the calculation
  // has no valid result: a width of 5 - 5 = 0 to divide by, 32768 above the 16-bit maximum of
  // 32767, 30000 + 32768 = 62768 as a difference, and an output span or a final sum too large for
  // 64 bits.
  for (const auto& c : cases) {
    EXPECT_EQ(holding({c.map}).changes(c.event), c.expected) << c.name;
  }
}

TEST(MidiMapSetupState, OneControlMovesEveryParameterMappedToIt) {
  const auto cc = MidiControl::cc(2, 74);
  // The second map has its output range upside down, which is allowed and inverts the control: 127
  // + 27 * (0 - 127) / 127 = 100. An input range upside down is refused when read from JSON.
  const auto state = holding({mapOf(cc, Encoding::absCoarse, 0, 127, 0, 127, cutoffPath),
                              mapOf(cc, Encoding::absCoarse, 0, 127, 127, 0, resoPath)});
  auto changes = state.changes({cc, Value::coarse(27)});
  ASSERT_TRUE(changes);
  EXPECT_EQ(changes->size(), 2u);
  // The two changes are looked up one by one, so the test does not depend on the order in which
  // the control's set yields its maps.
  EXPECT_NE(std::find(changes->begin(), changes->end(), Change{cutoffPath, Change::Value::abs(27)}), changes->end());
  EXPECT_NE(std::find(changes->begin(), changes->end(), Change{resoPath, Change::Value::abs(100)}), changes->end());
}

TEST(MidiMapSetupState, RemoveMapByPath) {
  const auto cc = MidiControl::cc(0, 1);
  const auto a = mapOf(cc, Encoding::absCoarse, 0, 127, 0, 99, cutoffPath);
  const auto b = mapOf(cc, Encoding::absCoarse, 0, 127, 0, 99, resoPath);
  auto state = holding({a, b});

  EXPECT_FALSE(state.removeMap(SynthPath{amp, level}));
  EXPECT_EQ(state, holding({a, b})) << "nothing changed";

  // The path alone is enough: the map stored under it names the control whose set has to lose it
  // as well.
  EXPECT_TRUE(state.removeMap(cutoffPath));
  EXPECT_EQ(state.allMaps(), std::vector<MidiMap>{b});
  EXPECT_FALSE(state.mappedPaths.contains(cutoffPath));
  EXPECT_TRUE(state.removeMap(resoPath));
  EXPECT_TRUE(state.allMaps().empty());
  // The entry stays on purpose of the rule checked next: a control with an empty set answers with
  // an empty list, not with std::nullopt.
  ASSERT_TRUE(state.ctrlMaps.contains(cc)) << "the control keeps its empty set";
  EXPECT_EQ(state.changes({cc, Value::coarse(1)}), none);

  // A map missing from its control's set: the path is forgotten all the same.
  auto broken = holding({a});
  broken.ctrlMaps.clear();
  // False here does not mean that nothing changed. The result tells whether the map was found in
  // its control's set, and the path's entry is erased in either case.
  EXPECT_FALSE(broken.removeMap(cutoffPath));
  EXPECT_TRUE(broken.mappedPaths.empty());
}

TEST(MidiMapSetupState, CodingAsAlternatingArrays) {
  using nlohmann::json;
  const auto map = mapOf(MidiControl::nrpn(2, 130), Encoding::absFine, -5, 16383, -64, 63);
  auto state = holding({map});
  state.enabled = true;
  const json coded = state;
  EXPECT_EQ(coded, json::parse(R"({
    "ctrlMaps": [{"nrpn": {"channel": 2, "number": 130}},
                 [{"input": {"midiCtrl": {"nrpn": {"channel": 2, "number": 130}}, "encoding": {"absFine": {}}, "range": [-5, 16383]},
                   "path": ["filter", "cutoff"], "outputRange": [-64, 63]}]],
    "mappedPaths": [["filter", "cutoff"],
                    {"input": {"midiCtrl": {"nrpn": {"channel": 2, "number": 130}}, "encoding": {"absFine": {}}, "range": [-5, 16383]},
                     "path": ["filter", "cutoff"], "outputRange": [-64, 63]}],
    "enabled": true})"));
  // The way back has to restore both tables and the flag, as the comparison covers the whole
  // state. The map has negative bounds in both ranges, so signs are covered too.
  EXPECT_EQ(coded.get<MidiMapSetup::State>(), state);

  json withoutEnabled = coded;
  withoutEnabled.erase("enabled");
  auto read = withoutEnabled.get<MidiMapSetup::State>();
  EXPECT_FALSE(read.enabled);
  EXPECT_EQ(read.allMaps(), std::vector<MidiMap>{map});

  // Works on a copy of the coded state, so each case below differs from readable JSON by its own
  // edit alone.
  auto broken = [&](auto edit) {
    json j = coded;
    edit(j);
    return j;
  };
  // The edits of a map touch only its copy in mappedPaths and leave the one in ctrlMaps intact, so
  // reading has to check both. Erasing element 1 of ctrlMaps leaves a control without its list,
  // and 40000 does not fit in 16 bits. In nlohmann's braces, a list of key and value pairs becomes
  // an object, while {5, 1} becomes an array.
  const std::vector<json> unreadable{
      broken([](json& j) { j.erase("ctrlMaps"); }),
      broken([](json& j) { j.erase("mappedPaths"); }),
      broken([](json& j) { j["ctrlMaps"].erase(1); }),
      broken([](json& j) { j["mappedPaths"][1]["input"]["encoding"] = {{"absFine", json::object()}, {"incDec", json::object()}}; }),
      broken([](json& j) { j["mappedPaths"][1]["input"]["encoding"] = json::object(); }),
      broken([](json& j) { j["mappedPaths"][1]["input"]["range"] = {5, 1}; }),
      broken([](json& j) { j["mappedPaths"][1]["input"]["range"] = {0, 40000}; }),
      broken([](json& j) { j["mappedPaths"][1]["path"] = {"noSuchWord"}; }),
  };
  for (const auto& j : unreadable) EXPECT_ANY_THROW((void)j.get<MidiMapSetup::State>()) << j.dump();
}

TEST(MidiMapSetup, StartsDisabledWithoutMapsAndReportsInitialized) {
  MidiMapSetup setup;
  // An output is there before any action was handled, so whoever reads it early gets a valid state
  // and not an empty one.
  const auto output = setup._output->value();
  EXPECT_EQ(output.state, MidiMapSetup::State::init());
  EXPECT_FALSE(output.state.enabled);
  EXPECT_EQ(output.events, std::vector<MidiMapSetup::Event>{MidiMapSetup::Event::initialized()});
}

}  // namespace MidiMapTests
