/*
 * Checks the effects and envelope drawings of a tone page without a user interface. A test builds
 * a state for tone 0, hands it to an effect, and compares the resulting changes as text or as
 * lists of menu options. Effects are reached by position in several tests, so their order in the
 * returned lists matters: setup first, then the reaction to values, then the reaction to a
 * control. Envelope displays are compared with a plain four-point envelope by their computed
 * points, and their maps, edit menus and knob rows by the paths they name.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Fixtures/AttrChangeText.h"
#include "Velkor/XV/XVPages.h"
#include "ZVAPI/AddressMap/VelkorBoard.h"
#include "ZVAPI/Pages/PatchControllerState.h"
#include "ZVAPI/Vocabulary/SynthPathTree.h"

// Names of this file stay its own where test files are compiled together.
namespace XVTonePageTests {

using namespace zv;
using namespace Velkor::XV;
using zv::testing::answer;
using zv::testing::describeAll;
using Effect = PatchControllerEffect;
using Item = PatchControllerPanelItem;

namespace {

SynthPath at(const std::string& text) { return SynthPath::parsePath(text); }

/// The first tone of a voice after the given values changed (all values when none are named).
PatchControllerState toneState(std::vector<std::pair<const char*, int>> local, std::vector<const char*> changed = {}) {
  // Values are stored under full paths such as tone/0/wave/group, and the state gets tone/0 as its
  // prefix, so effects can ask for the short path.
  SynthPathInts values;
  for (const auto& [path, v] : local) values.set(at("tone/0") + at(path), v);
  // Without named changes the state counts as a first load. Otherwise only the named paths are
  // reported as changed, though the other values can still be read.
  auto event = PatchControllerState::Event::initialize();
  if (!changed.empty()) {
    std::vector<SynthPath> paths;
    for (const char* path : changed) paths.push_back(at("tone/0") + at(path));
    event = PatchControllerState::Event::valuesChange(std::move(paths));
  }
  return PatchControllerState(event, at("tone/0"), {}, std::move(values), {}, {});
}

/// The options a change configures, in menu order.
std::vector<std::string> configured(const PatchControllerAttrChange& change) {
  // A change of another kind, or one without options, gives a marker text. An empty result
  // therefore means one thing only: a menu configured with no options.
  const auto* config = std::get_if<PatchControllerAttrChange::ConfigCtrl>(&change.kind);
  if (!config) return {"<not a configCtrl>"};
  const auto* span = config->param.get<PatchControllerConfigParam::Span>();
  if (!span || !span->span.isOptions()) return {"<not options>"};
  std::vector<std::string> out;
  for (const auto& [k, text] : span->span.options()) out.push_back(std::to_string(k) + "=" + text);
  return out;
}

// Effects that react to neither values nor controls give no changes, so a whole effect list can be
// passed through here. A control effect run without controls takes its path for a missing value.
PatchControllerAttrChanges run(const Effect& effect, const PatchControllerState& state, const PatchControllerControls& controls = {}) {
  if (const auto* c = effect.get<Effect::Change>()) return c->fn(state, controls);
  if (const auto* c = effect.get<Effect::ControlChange>()) return c->fn(state, controls);
  return {};
}

}  // namespace

TEST(XVWaveEffects, GroupMenuFillsBothWaveMenus) {
  const OptionMap& groups = xv5080WaveGroupOptions();
  const auto effects = xvWaveEffects(groups);
  ASSERT_EQ(effects.size(), 9u);

  const auto* setup = effects[0].get<Effect::Setup>();
  ASSERT_TRUE(setup);
  ASSERT_EQ(setup->changes.size(), 1u);
  std::vector<std::string> expectedGroups;
  for (const auto& [k, text] : groups) expectedGroups.push_back(std::to_string(k) + "=" + text);
  EXPECT_EQ(groups.size(), 36u);
  EXPECT_EQ(configured(setup->changes[0]), expectedGroups);
  // rfind with position 0 matches only at the start, so this is a test for the prefix.
  EXPECT_EQ(describeAll(setup->changes)[0].rfind("configCtrl(_wave_group, ", 0), 0u);

  const auto menus = [&](std::vector<std::pair<const char*, int>> values) { return run(effects[1], toneState(std::move(values))); };

  const auto internal = menus({{"wave/group", 0}, {"wave/group/id", 1}});
  ASSERT_EQ(internal.size(), 3u);
  // The group menu joins two parameters into one number, 100 * group + id. Group 0 with id 1 gives
  // 1.
  EXPECT_EQ(describeAll(internal)[0], "setValue(_wave_group, 1)");
  const auto waves = configured(internal[1]);
  // Numbers run from 0 to 1083, with 0 as Off. Each entry reads key=text, and the text repeats the
  // number, hence "1=1: ".
  ASSERT_EQ(waves.size(), 1084u);
  EXPECT_EQ(waves[0], "0=0: Off");
  EXPECT_EQ(waves[1], "1=1: StGrand pA L");
  EXPECT_EQ(waves[1083], "1083=1083: REV Metro");
  // Both number menus get the same list, so either side can choose any wave of the group.
  EXPECT_EQ(configured(internal[2]), waves);
  EXPECT_EQ(describeAll(internal)[1].rfind("configCtrl(_wave_number_0, ", 0), 0u);
  EXPECT_EQ(describeAll(internal)[2].rfind("configCtrl(_wave_number_1, ", 0), 0u);

  struct Board {
    int group;
    int id;
    const VelkorBoard& board;
  };
  const Board boards[] = {{1, 3, SRJVBoard::boards().at(3)}, {2, 98, SRXBoard::boards().at(98)}};
  for (const auto& b : boards) {
    // Group 2 with id 98 selects menu entry 298.
    const auto changes = menus({{"wave/group", b.group}, {"wave/group/id", b.id}});
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(describeAll(changes)[0], "setValue(_wave_group, " + std::to_string(100 * b.group + b.id) + ")");
    const auto list = configured(changes[1]);
    // The extra entry is Off at 0, which moves the board's first wave to number 1 and makes the
    // last number equal to the count of waves.
    ASSERT_EQ(list.size(), b.board.waves().size() + 1) << b.id;
    EXPECT_EQ(list[0], "0=0: Off");
    EXPECT_EQ(list[1], "1=1: " + b.board.waves().front());
    EXPECT_EQ(list.back(), std::to_string(list.size() - 1) + "=" + std::to_string(list.size() - 1) + ": " + b.board.waves().back());
    EXPECT_EQ(configured(changes[2]), list);
  }

  // No such board: empty menus, and no write, so the stored numbers stay.
  const auto none = menus({{"wave/group", 1}, {"wave/group/id", 50}});
  // An unknown board still yields all three changes. The two menus are emptied rather than left
  // showing the waves of the group before.
  ASSERT_EQ(none.size(), 3u);
  EXPECT_TRUE(configured(none[1]).empty());
  EXPECT_TRUE(configured(none[2]).empty());
  for (const auto& line : describeAll(none)) EXPECT_EQ(line.find("patchChange"), std::string::npos) << line;

  // Without an id nothing happens, even for the internal group.
  EXPECT_TRUE(menus({{"wave/group", 0}}).empty());
  EXPECT_TRUE(menus({{"wave/group", 1}}).empty());
}

TEST(XVWaveEffects, ChoosingAGroupWritesBothParameters) {
  const auto effects = xvWaveEffects(xv5080WaveGroupOptions());
  const auto* choose = effects[2].get<Effect::ControlChange>();
  ASSERT_TRUE(choose);
  EXPECT_EQ(choose->path, at("wave/group"));
  EXPECT_FALSE(choose->controlledPaths);
  struct Case {
    // No value here means that the controls hold no entry for the group menu, which is written
    // like entry 0.
    std::optional<int> menu;
    const char* written;
  };
  // The inverse of the joined number: 212 / 100 = 2 is the group and 212 % 100 = 12 is the id.
  // Both are written in one change.
  const Case cases[] = {{212, "patchChange(params _wave_group=2 _wave_group_id=12)"},
                        {103, "patchChange(params _wave_group=1 _wave_group_id=3)"},
                        {0, "patchChange(params _wave_group=0 _wave_group_id=0)"},
                        {std::nullopt, "patchChange(params _wave_group=0 _wave_group_id=0)"}};
  for (const auto& c : cases) {
    PatchControllerControls controls;
    if (c.menu) controls[at("wave/group")] = *c.menu;
    EXPECT_EQ(describeAll(choose->fn(toneState({}), controls)), std::vector<std::string>{c.written}) << c.menu.value_or(-1);
  }
}

TEST(XVWaveEffects, WaveNumbers) {
  const auto effects = xvWaveEffects(xv5080WaveGroupOptions());
  for (int side = 0; side < 2; ++side) {
    const std::string path = "wave/number/" + std::to_string(side);
    const std::string key = "_wave_number_" + std::to_string(side);
    // Holds just this side's number and reports only it as changed, so the other side's effects
    // have no value to act on.
    const auto state = [&](int v) { return toneState({{path.c_str(), v}}, {path.c_str()}); };
    std::vector<std::string> zero;
    std::vector<std::string> five;
    // All effects run and their lines are pooled, so this test does not depend on where the number
    // effects stand in the list. Lines from the group effects may be among them, which is why the
    // checks look for single lines.
    for (const auto& effect : effects) {
      for (auto& line : describeAll(run(effect, state(0)))) zero.push_back(line);
      for (auto& line : describeAll(run(effect, state(5)))) five.push_back(line);
    }
    // Only this select dims, and only while it is Off.
    EXPECT_EQ(std::count_if(zero.begin(), zero.end(), [](const std::string& l) { return l.rfind("dimItem", 0) == 0; }), 1) << side;
    EXPECT_NE(std::find(zero.begin(), zero.end(), "dimItem(true, " + key + ", -)"), zero.end()) << side;
    // A non-zero number must send an explicit false, or a select dimmed earlier would stay dim.
    EXPECT_NE(std::find(five.begin(), five.end(), "dimItem(false, " + key + ", -)"), five.end()) << side;
    EXPECT_NE(std::find(five.begin(), five.end(), "setValue(" + key + ", 5)"), five.end()) << side;

    std::vector<std::string> written;
    for (const auto& effect : effects) {
      const auto* control = effect.get<Effect::ControlChange>();
      // The control effect is found by its path. The state holds 0 and the control 77, so the
      // result shows that the control's value is the one written. If no effect matches, the list
      // stays empty and the check below fails.
      if (control && control->path == at(path.c_str())) written = describeAll(control->fn(state(0), {{at(path.c_str()), 77}}));
    }
    EXPECT_EQ(written, std::vector<std::string>{"patchChange(params " + key + "=77)"}) << side;
  }
}

TEST(XVSendEffects, OneKnobFollowsTheOutputRouting) {
  const PatchControllerEffects& effects = xvSendEffects();
  // Three effects for chorus, then the same three for reverb.
  ASSERT_EQ(effects.size(), 6u);
  // Both calls must return the same object, not an equal copy.
  EXPECT_EQ(&effects, &xvSendEffects());
  const auto* setup = effects[0].get<Effect::Setup>();
  ASSERT_TRUE(setup);
  EXPECT_EQ(describeAll(setup->changes), std::vector<std::string>{"configCtrl(_chorus, local _chorus)"});
  EXPECT_EQ(describeAll(effects[3].get<Effect::Setup>()->changes), std::vector<std::string>{"configCtrl(_reverb, local _reverb)"});

  // The knob shows the send the routing uses.
  EXPECT_EQ(answer(effects[1], toneState({{"out/assign", 0}, {"chorus", 10}, {"chorus/fx", 90}})),
            std::vector<std::string>{"setValue(_chorus, 90)"});
  // Output 3 uses the plain send, so the knob shows 10; output 0 above uses the fx send and shows
  // 90.
  EXPECT_EQ(answer(effects[1], toneState({{"out/assign", 3}, {"chorus", 10}, {"chorus/fx", 90}})),
            std::vector<std::string>{"setValue(_chorus, 10)"});
  // Without a routing there is no telling which send applies, so the knob is left alone.
  EXPECT_TRUE(answer(effects[1], toneState({{"chorus", 10}, {"chorus/fx", 90}})).empty());
  // A send the routing does not use moves nothing.
  EXPECT_EQ(answer(effects[4], toneState({{"out/assign", 3}, {"reverb", 20}, {"reverb/fx", 99}}, {"reverb/fx"})),
            std::vector<std::string>{"setValue(_reverb, 20)"});

  // Moving the knob writes the send the routing uses.
  const auto* move = effects[5].get<Effect::ControlChange>();
  ASSERT_TRUE(move);
  EXPECT_EQ(move->path, at("reverb"));
  const PatchControllerControls knob{{at("reverb"), 77}};
  EXPECT_EQ(describeAll(move->fn(toneState({{"out/assign", 0}}), knob)), std::vector<std::string>{"patchChange(params _reverb_fx=77)"});
  // Outputs 3 and 5 both go to the plain send, and 0 to the fx send. The knob's path is reverb in
  // either case; only the written parameter differs.
  EXPECT_EQ(describeAll(move->fn(toneState({{"out/assign", 5}}), knob)), std::vector<std::string>{"patchChange(params _reverb=77)"});
  // With an unknown routing, a knob move writes nothing rather than guess a send.
  EXPECT_TRUE(move->fn(toneState({{"reverb", 3}}), knob).empty());
}

namespace {

// Expected content of one envelope display. keys and menuPaths run in parallel: entry k of
// menuPaths is the parameter that feeds the drawing's key k. The same list must also be what the
// edit menu covers.
struct EnvCase {
  const XVEnvDisplay& display;
  const char* label;
  const char* section;
  bool bipolar;
  std::vector<std::string> keys;
  std::vector<std::string> menuPaths;
};

// Times come before levels, each in the order given. The order counts because the results are
// compared as lists; a level of -1 is the start level and goes last.
std::vector<std::string> envPaths(const char* section, std::vector<int> times, std::vector<int> levels) {
  std::vector<std::string> out;
  for (int n : times) out.push_back(std::string(section) + "/time/" + std::to_string(n));
  for (int n : levels) out.push_back(std::string(section) + "/level/" + std::to_string(n));
  return out;
}

/// The drawn points, after the drawing's own transform.
std::vector<DisplayPoint> points(const PatchControllerDisplay& display, const DisplayValues& values) {
  using Cmd = PatchControllerDisplay::PathCommand;
  std::vector<DisplayPoint> out;
  // Only moves and lines add points; other commands leave no trace here.
  for (const auto& c : display.commands(values)) {
    if (const auto* m = c.get<Cmd::Move>()) out.push_back(m->to);
    if (const auto* l = c.get<Cmd::AddLine>()) out.push_back(l->to);
    if (const auto* a = c.get<Cmd::Apply>()) {
      // A transform applies to the points gathered so far and not to later ones, so commands must
      // be handled in drawing order.
      const auto t = PatchControllerDisplay::AffineTransform::of(a->commands);
      for (auto& p : out) p = t.apply(p);
    }
  }
  return out;
}

}  // namespace

TEST(XVEnvDisplays, ItemsMapsAndMenus) {
  // Takes its list by value, so adding the start level does not alter the shared timeLevel used
  // for both pitch and filter.
  const auto withStart = [](std::vector<std::string> keys) {
    keys.push_back("start/level");
    return keys;
  };
  const std::vector<std::string> timeLevel{"time/0", "time/1", "time/2", "time/3", "level/0", "level/1", "level/2", "level/3"};
  const EnvCase cases[] = {
      {xvPitchEnvDisplay(), "Pitch", "pitch/env", true, withStart(timeLevel), envPaths("pitch/env", {0, 1, 2, 3}, {0, 1, 2, 3, -1})},
      {xvFilterEnvDisplay(), "Filter", "filter/env", false, withStart(timeLevel), envPaths("filter/env", {0, 1, 2, 3}, {0, 1, 2, 3, -1})},
      {xvAmpEnvDisplay(), "Amp", "amp/env", false, {"time/0", "time/1", "time/2", "time/3", "level/0", "level/1", "level/2"},
       envPaths("amp/env", {0, 1, 2, 3}, {0, 1, 2})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const auto* item = c.display.first.get<Item::DisplayItem>();
    ASSERT_TRUE(item);
    EXPECT_EQ(item->label, std::optional<std::string>(c.label));
    EXPECT_EQ(item->id, std::optional<SynthPath>(at("env")));
    EXPECT_FALSE(item->width);

    std::vector<std::string> keys;
    std::vector<std::string> sources;
    for (const auto& map : item->maps) {
      const auto* src = map.get<PatchControllerDisplayMap::Src>();
      ASSERT_TRUE(src);
      // Drops the leading separator that stringPath puts before the first element.
      keys.push_back(map.displayKey().stringPath().substr(1));
      sources.push_back(src->path.stringPath().substr(1));
    }
    EXPECT_EQ(keys, c.keys);
    EXPECT_EQ(sources, c.menuPaths);
    // Full scale is 1 for both kinds of map: 127 / 127, or (127 - 64) / 63 where the centre is 64.
    for (const auto& map : item->maps) EXPECT_DOUBLE_EQ(map.map(127), 1.0);

    // Drawn like the plain four-point envelope with a sustain at 2, bipolar only for pitch.
    DisplayValues values;
    // Levels are negative because that is where bipolar and plain drawings part. All four levels
    // are set even for amp, which has no map for level/3, and both drawings receive the same
    // values.
    for (int n = 0; n < 4; ++n) {
      values[at("time/" + std::to_string(n))] = 0.5;
      values[at("level/" + std::to_string(n))] = -0.5;
    }
    const auto drawn = points(item->display, values);
    const auto expected = points(PatchControllerDisplay::timeLevelEnv(4, 2, c.bipolar), values);
    ASSERT_EQ(drawn.size(), expected.size());
    // Two empty drawings would compare as equal, so at least one point is required.
    ASSERT_FALSE(drawn.empty());
    for (std::size_t k = 0; k < drawn.size(); ++k) {
      EXPECT_DOUBLE_EQ(drawn[k].x, expected[k].x) << k;
      EXPECT_DOUBLE_EQ(drawn[k].y, expected[k].y) << k;
    }

    const auto* menu = c.display.second.get<Effect::EditMenu>();
    ASSERT_TRUE(menu);
    // The same path as the item's id, which ties the menu to this drawing.
    EXPECT_EQ(menu->path, std::optional<SynthPath>(at("env")));
    EXPECT_EQ(menu->type, "XV5050RateLevelEnvelope");
    EXPECT_FALSE(menu->init);
    EXPECT_FALSE(menu->rand);
    EXPECT_TRUE(menu->items.empty());
    std::vector<std::string> menuPaths;
    // The order of the paths must match the display's sources, since both are compared with one
    // list.
    for (const auto& path : menu->pathsFn(0)) menuPaths.push_back(path.stringPath().substr(1));
    EXPECT_EQ(menuPaths, c.menuPaths);
  }
  // The bipolar drawing differs from the plain one, so comparing with it tells them apart.
  DisplayValues low{{at("time/0"), 0.5}, {at("level/0"), -0.5}, {at("time/1"), 0.5}, {at("level/1"), -0.5}};
  const auto bipolar = points(PatchControllerDisplay::timeLevelEnv(4, 2, true), low);
  const auto plain = points(PatchControllerDisplay::timeLevelEnv(4, 2, false), low);
  ASSERT_EQ(bipolar.size(), plain.size());
  bool differ = false;
  // One differing height is enough, as some points may coincide in both drawings.
  for (std::size_t k = 0; k < bipolar.size(); ++k) differ = differ || bipolar[k].y != plain[k].y;
  EXPECT_TRUE(differ);

  // Level scales: pitch centred on 64, filter from 0.
  const auto& pitchLevel = xvPitchEnvDisplay().first.get<Item::DisplayItem>()->maps[4];
  EXPECT_DOUBLE_EQ(pitchLevel.map(64), 0);
  EXPECT_DOUBLE_EQ(pitchLevel.map(127), 1);
  EXPECT_DOUBLE_EQ(pitchLevel.map(1), -1);
  // The scale is (value - 64) / 63, so 1 already gives -1 and 0 falls slightly below it. The
  // result is not clamped.
  EXPECT_DOUBLE_EQ(pitchLevel.map(0), -64.0 / 63);
  EXPECT_DOUBLE_EQ(xvPitchEnvDisplay().first.get<Item::DisplayItem>()->maps[8].map(0), -64.0 / 63);
  EXPECT_DOUBLE_EQ(xvFilterEnvDisplay().first.get<Item::DisplayItem>()->maps[4].map(64), 64.0 / 127);
  EXPECT_DOUBLE_EQ(xvFilterEnvDisplay().first.get<Item::DisplayItem>()->maps[8].map(64), 64.0 / 127);
  // Amp has only three levels and no start level, so index 6 is its last map, level/2.
  EXPECT_DOUBLE_EQ(xvAmpEnvDisplay().first.get<Item::DisplayItem>()->maps[6].map(64), 64.0 / 127);
}

TEST(XVEnvDisplays, KnobRows) {
  const auto row = [](const std::vector<Item>& items) {
    std::vector<std::string> out;
    for (const auto& item : items) {
      // std::get throws for any other kind of item, so a row holding one ends the test here.
      const auto& basic = std::get<Item::Basic>(item.kind);
      EXPECT_TRUE(basic.control.get<PatchControllerControl::Knob>());
      EXPECT_FALSE(basic.id);
      EXPECT_FALSE(basic.width);
      out.push_back(basic.label.value_or("") + "@" + basic.path.value_or(SynthPath{}).stringPath().substr(1));
    }
    return out;
  };
  EXPECT_EQ(row(xvEnvTimeKnobs(sp::pitch)),
            (std::vector<std::string>{"T1@pitch/env/time/0", "T2@pitch/env/time/1", "T3@pitch/env/time/2", "T4@pitch/env/time/3"}));
  EXPECT_EQ(row(xvEnvLevelKnobs(sp::filter)), (std::vector<std::string>{"L1@filter/env/level/0", "L2@filter/env/level/1",
                                                                        "L3@filter/env/level/2", "L4@filter/env/level/3"}));
  // The second argument limits the row to amp's three levels; without it the row has four.
  EXPECT_EQ(row(xvEnvLevelKnobs(sp::amp, 3)),
            (std::vector<std::string>{"L1@amp/env/level/0", "L2@amp/env/level/1", "L3@amp/env/level/2"}));
  const auto from0 = row(xvEnvLevelFrom0Knobs(sp::pitch));
  // Labels run one ahead of the level index, so L1 stands for level/0 and the start level, index
  // -1, becomes L0.
  EXPECT_EQ(from0, (std::vector<std::string>{"L0@pitch/env/level/-1", "L1@pitch/env/level/0", "L2@pitch/env/level/1",
                                             "L3@pitch/env/level/2", "L4@pitch/env/level/3"}));
  // The row from L0 must end with the same knob as the plain level row.
  EXPECT_EQ(from0.back(), row(xvEnvLevelKnobs(sp::pitch)).back());
  EXPECT_EQ(envTimePath(2), at("time/2"));
  // The start level is an ordinary integer element with the value -1, not a path of its own.
  EXPECT_EQ(envLevelPath(-1), (SynthPath{sp::level, sp::i(-1)}));
}

}  // namespace XVTonePageTests
