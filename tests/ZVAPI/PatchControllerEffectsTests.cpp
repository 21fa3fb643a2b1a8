/*
 * Runs the ready-made groups of effects, which turn a few paths and functions into a list of
 * cooperating effects. The place in the list matters: the tests pick effects by index, with those
 * that configure or update a control apart from those that send its edits. stateWith supplies the
 * event and values, and answer gives the resulting changes as text. The expected strings also fix
 * the order of changes within one answer, such as a control being configured before its value is
 * set.
 */
#include <gtest/gtest.h>

#include "Fixtures/AttrChangeText.h"
#include "ZVAPI/Pages/PatchControllerEffect.h"

// Names of this file stay its own where test files are compiled together.
namespace PatchControllerEffectsTests {

// The ready-made groups of effects, run the way a page runs them.

using namespace zv;
using namespace zv::sp;
using zv::testing::answer;
using Effect = PatchControllerEffect;
using Effects = PatchControllerEffects;
using ConfigParam = PatchControllerConfigParam;
using Event = PatchControllerState::Event;
using Strings = std::vector<std::string>;

namespace {

// The index keeps its default here; the one test that needs another sets it on the returned state.
PatchControllerState stateWith(Event event, SynthPathInts values, std::optional<SynthPath> prefix = std::nullopt) {
  return PatchControllerState(std::move(event), std::move(prefix), {}, std::move(values), {}, {});
}

}  // namespace

TEST(PatchControllerEffects, RebindFollowsTheChosenParameter) {
  // The control [knob] stands for the cutoff of the filter that [filter, select] chooses.
  const std::vector<SynthPath> paths{{filter, i(0), cutoff}, {filter, i(1), cutoff}};
  // The choice is read under the state's prefix each time the function is called, and a missing
  // choice counts as filter 0.
  auto bound = [](const PatchControllerState& s) { return SynthPath{filter, i(s.prefixedValue({filter, sp::select}).value_or(0)), cutoff}; };
  // Just the second filter has a label, so a label change can appear only while that filter is
  // bound.
  const SynthPathMap<std::string> labels{{{filter, i(1), cutoff}, "Cutoff 2"}};
  const auto effects = Effects::rebind({knob}, paths, {{filter, sp::select}}, labels, bound);
  ASSERT_EQ(effects.size(), 3u);

  const SynthPath prefix{part, i(1)};
  const SynthPathInts values{{{part, i(1), filter, sp::select}, 1},
                             {{part, i(1), filter, i(0), cutoff}, 10},
                             {{part, i(1), filter, i(1), cutoff}, 20}};
  const Strings rebound{"configCtrl(_knob, local _filter_1_cutoff)", "setValue(_knob, 20)", "setCtrlLabel(_knob, Cutoff 2)"};
  struct Row {
    Event event;
    Strings rebinds, follows;
  };
  // The first effect rebinds when the chooser changes, the second follows the candidate
  // parameters, and the three broad events run both. A change to filter 0 still runs the second
  // while filter 1 is bound, but the value written is the bound one, 20. The chooser's path
  // without the prefix runs neither.
  const Row rows[] = {
      {Event::initialize(), rebound, {"setValue(_knob, 20)"}},
      {Event::prefixChange(), rebound, {"setValue(_knob, 20)"}},
      {Event::patchReplace(), rebound, {"setValue(_knob, 20)"}},
      {Event::valuesChange({{part, i(1), filter, sp::select}}), rebound, {}},
      {Event::valuesChange({{part, i(1), filter, i(0), cutoff}}), {}, {"setValue(_knob, 20)"}},
      {Event::valuesChange({{filter, sp::select}}), {}, {}},
      {Event::nameChange({part, i(1), filter, sp::select}), {}, {}},
      {Event::paramsChange({{part, i(1), filter, sp::select}}), {}, {}},
  };
  for (const auto& row : rows) {
    const auto s = stateWith(row.event, values, prefix);
    EXPECT_EQ(answer(effects[0], s), row.rebinds);
    EXPECT_EQ(answer(effects[1], s), row.follows);
  }

  // Moving the control edits whichever parameter it stands for.
  const auto* edit = effects[2].get<Effect::ControlChange>();
  ASSERT_TRUE(edit);
  EXPECT_EQ(edit->path, (SynthPath{knob}));
  EXPECT_EQ(edit->controlledPaths, paths);
  // The target is worked out when the control moves: the choice is 1, so 64 goes to the cutoff of
  // filter 1. The path stays local in the change, without the prefix.
  EXPECT_EQ(answer(effects[2], stateWith(Event::initialize(), values, prefix), {{{knob}, 64}}),
            Strings{"patchChange(params _filter_1_cutoff=64)"});
  EXPECT_EQ(answer(effects[2], stateWith(Event::initialize(), values, prefix), {}), Strings{"patchChange(params _filter_1_cutoff=0)"});

  // No label for the bound path, or no labels at all: two changes. Nothing to choose by:
  // only the events that renew every value rebind.
  const auto unlabelled = Effects::rebind({knob}, paths, {}, std::nullopt, [](const PatchControllerState&) {
    return SynthPath{filter, i(0), cutoff};
  });
  EXPECT_EQ(answer(unlabelled[0], stateWith(Event::patchReplace(), values, prefix)),
            (Strings{"configCtrl(_knob, local _filter_0_cutoff)", "setValue(_knob, 10)"}));
  EXPECT_EQ(answer(unlabelled[0], stateWith(Event::valuesChange({{part, i(1), filter, sp::select}}), values, prefix)), Strings{});
  // With no stored value the control is set to 0 and not left showing the previous parameter's
  // value.
  EXPECT_EQ(answer(unlabelled[0], stateWith(Event::initialize(), {}, prefix)),
            (Strings{"configCtrl(_knob, local _filter_0_cutoff)", "setValue(_knob, 0)"}));
}

TEST(PatchControllerEffects, PatchSelectorsFollowBankSettingsAndDescriptions) {
  // The parameter hides the path element of the same name, so sp::bank has to be qualified in this
  // function.
  auto byBank = [](int bank) { return ConfigParam::fullPath({sp::bank, i(bank), sp::name}); };
  const auto single = Effects::patchSelector({patch}, SynthPath{sp::bank}, byBank);
  const auto multi = Effects::patchSelector({patch}, std::vector<SynthPath>{{sp::bank}, {group}}, [](const SynthPathInts& t) {
    // The two settings are added, so a bank of 2 and a group of 3 give a span up to 5, and a wrong
    // or missing one would change the limit.
    return ConfigParam::span(ParmSpan::max(t[{sp::bank}].value_or(0) + t[{group}].value_or(0)));
  });
  const auto withContext = Effects::patchSelector(
      {patch}, std::vector<SynthPath>{{sp::bank}},
      [](const SynthPathInts& t, const PatchControllerState& s, const PatchControllerControls& c) {
        // Each source gets its own decimal place: bank 2, index 4 and control value 7 make 200 +
        // 40 + 7 = 247.
        return ConfigParam::span(ParmSpan::max(t[{sp::bank}].value_or(0) * 100 + s.index * 10 + c.at({patch})));
      });
  ASSERT_EQ(single.size(), 2u);
  ASSERT_EQ(multi.size(), 2u);

  const SynthPathInts values{{{sp::bank}, 2}, {{group}, 3}};
  // The first effect of the pair listens to the bank settings, the second to new descriptions;
  // both give the same configuration.
  EXPECT_EQ(answer(single[0], stateWith(Event::valuesChange({{sp::bank}}), values)), Strings{"configCtrl(_patch, full _bank_2_name)"});
  EXPECT_EQ(answer(single[0], stateWith(Event::valuesChange({{group}}), values)), Strings{});
  EXPECT_EQ(answer(multi[0], stateWith(Event::valuesChange({{group}}), values)), Strings{"configCtrl(_patch, span 0...5+0)"});
  // Any new descriptions reconfigure the selector, also ones elsewhere; other events do not.
  EXPECT_EQ(answer(single[1], stateWith(Event::paramsChange({{lfo}}), values)), Strings{"configCtrl(_patch, full _bank_2_name)"});
  EXPECT_EQ(answer(single[1], stateWith(Event::valuesChange({{sp::bank}}), values)), Strings{});
  // An empty set of paths is enough, since the second effect does not look at which descriptions
  // changed.
  EXPECT_EQ(answer(multi[1], stateWith(Event::paramsChange({}), values)), Strings{"configCtrl(_patch, span 0...5+0)"});
  // A bank setting without a value reads as 0 in the single form.
  EXPECT_EQ(answer(single[1], stateWith(Event::paramsChange({}), {})), Strings{"configCtrl(_patch, full _bank_0_name)"});

  auto s = stateWith(Event::paramsChange({}), values);
  s.index = 4;
  EXPECT_EQ(answer(withContext[1], s, {{{patch}, 7}}), Strings{"configCtrl(_patch, span 0...247+0)"});
}

TEST(PatchControllerEffects, CtrlBlocksConvertBothWays) {
  // The first function converts a parameter value for the control, 20 to 40, and the second
  // converts back on the way out, 50 to 25. They have to be inverses for an edit to come back as
  // the same control position.
  const auto blocks = Effects::ctrlBlocks({cutoff}, [](int v) { return v * 2; }, [](int v) { return v / 2; });
  ASSERT_EQ(blocks.size(), 3u);
  EXPECT_EQ(answer(blocks[0], stateWith(Event::valuesChange({{cutoff}}), {{{cutoff}, 20}})), Strings{"setValue(_cutoff, 40)"});
  const auto* sends = blocks[1].get<Effect::ControlChange>();
  ASSERT_TRUE(sends);
  EXPECT_FALSE(sends->controlledPaths);
  EXPECT_EQ(answer(blocks[1], PatchControllerState(), {{{cutoff}, 50}}), Strings{"patchChange(params _cutoff=25)"});
  // Nothing sent while the control holds no value (a basic control would send 0).
  EXPECT_EQ(answer(blocks[1], PatchControllerState(), {}), Strings{});

  // Without functions the values pass through unchanged in both directions.
  const auto plain = Effects::ctrlBlocks({cutoff});
  EXPECT_EQ(answer(plain[0], stateWith(Event::initialize(), {{{cutoff}, 20}})), Strings{"setValue(_cutoff, 20)"});
  EXPECT_EQ(answer(plain[1], PatchControllerState(), {{{cutoff}, 50}}), Strings{"patchChange(params _cutoff=50)"});
}

TEST(PatchControllerEffects, CtrlBlocksConfigureFromTheirParam) {
  const SynthPath prefix{part, i(2)};
  struct Row {
    std::optional<ConfigParam> param;
    const char* config;
  };
  // Without a param the control is configured from its own local path. A given param changes what
  // the configuration refers to, but not which description is watched: each row reacts to the
  // cutoff under the prefix.
  const Row rows[] = {{std::nullopt, "configCtrl(_cutoff, local _cutoff)"},
                      {ConfigParam::fullPath({common, cutoff}), "configCtrl(_cutoff, full _common_cutoff)"},
                      {ConfigParam::localPath({reson}), "configCtrl(_cutoff, local _reson)"}};
  for (const auto& row : rows) {
    // auto copies the effect out of the temporary list, so it stays valid after this statement.
    const auto third = Effects::ctrlBlocks({cutoff}, nullptr, nullptr, row.param)[2];
    ASSERT_TRUE(third.get<Effect::Change>());
    EXPECT_EQ(answer(third, stateWith(Event::paramsChange({{part, i(2), cutoff}}), {}, prefix)), Strings{row.config});
    EXPECT_EQ(answer(third, stateWith(Event::prefixChange(), {}, prefix)), Strings{row.config});
    EXPECT_EQ(answer(third, stateWith(Event::paramsChange({{cutoff}}), {}, prefix)), Strings{});
    EXPECT_EQ(answer(third, stateWith(Event::initialize(), {}, prefix)), Strings{});
  }
  // A span depends on no description, so the third effect is a Setup in place of a watcher and
  // answers even for a default state.
  const auto spanned = Effects::ctrlBlocks({cutoff}, nullptr, nullptr, ConfigParam::span(ParmSpan::rng(IntRange{-64, 63})));
  ASSERT_TRUE(spanned[2].get<Effect::Setup>());
  EXPECT_EQ(answer(spanned[2], PatchControllerState()), Strings{"configCtrl(_cutoff, span -64...63+0)"});
}

TEST(PatchControllerEffects, VoiceReserveSharesTheTotal) {
  const std::vector<SynthPath> paths{{part, i(0), reserve}, {part, i(1), reserve}, {part, i(2), reserve}};
  // One effect sets the limits, followed by a watcher and a control change per control: 1 + 2 * 3
  // = 7.
  const auto effects = Effects::voiceReserve(paths, 28, paths);
  ASSERT_EQ(effects.size(), 7u);
  const SynthPathInts values{{paths[0], 10}, {paths[1], 8}, {paths[2], 4}};
  // Each limit is the total less what the others reserve: 28 - 8 - 4 = 16, 28 - 10 - 4 = 14 and 28
  // - 10 - 8 = 10. One changed part therefore reconfigures all three controls.
  const Strings limits{"configCtrl(_part_0_reserve, span 0...16+0)", "setValue(_part_0_reserve, 10)",
                       "configCtrl(_part_1_reserve, span 0...14+0)", "setValue(_part_1_reserve, 8)",
                       "configCtrl(_part_2_reserve, span 0...10+0)", "setValue(_part_2_reserve, 4)"};
  EXPECT_EQ(answer(effects[0], stateWith(Event::valuesChange({paths[1]}), values)), limits);
  EXPECT_EQ(answer(effects[0], stateWith(Event::prefixChange(), values)), limits);
  EXPECT_EQ(answer(effects[0], stateWith(Event::patchReplace(), values)), limits);
  EXPECT_EQ(answer(effects[0], stateWith(Event::initialize(), values)), Strings{});
  EXPECT_EQ(answer(effects[0], stateWith(Event::valuesChange({{part, i(0), volume}}), values)), Strings{});
  // With no reserve values in the state no limits are written, even on a patch replace.
  EXPECT_EQ(answer(effects[0], stateWith(Event::patchReplace(), {})), Strings{});

  // Each control follows and sets its own parameter.
  EXPECT_EQ(answer(effects[1], stateWith(Event::valuesChange({paths[0]}), values)), Strings{"setValue(_part_0_reserve, 10)"});
  EXPECT_EQ(answer(effects[2], PatchControllerState(), {{paths[0], 6}}), Strings{"patchChange(params _part_0_reserve=6)"});
  EXPECT_TRUE(effects[5].get<Effect::Change>());
  EXPECT_TRUE(effects[6].get<Effect::ControlChange>());

  // The others reserving more than the total leave no room to grow, not a negative range, and
  // a part keeps showing what it reserves itself.
  const SynthPathInts greedy{{paths[0], 2}, {paths[1], 20}, {paths[2], 20}};
  // 28 - 20 - 20 is -12, so the limit falls back to the 2 that the part holds itself.
  EXPECT_EQ(answer(effects[0], stateWith(Event::valuesChange({paths[0]}), greedy))[0], "configCtrl(_part_0_reserve, span 0...2+0)");
  const SynthPathInts crowded{{paths[0], 0}, {paths[1], 20}, {paths[2], 20}};
  EXPECT_EQ(answer(effects[0], stateWith(Event::valuesChange({paths[0]}), crowded))[0], "configCtrl(_part_0_reserve, span 0...0+0)");
  // Here the room is 28 + 2 * 2147483647 = 4294967322, more than an int holds, so the limit stops
  // at 2147483647.
  const SynthPathInts huge{{paths[0], 0}, {paths[1], -0x7FFFFFFF}, {paths[2], -0x7FFFFFFF}};
  EXPECT_EQ(answer(effects[0], stateWith(Event::valuesChange({paths[0]}), huge))[0],
            "configCtrl(_part_0_reserve, span 0...2147483647+0)");
}

TEST(PatchControllerEffects, VoiceReserveOnAPartPage) {
  // A part page shows only its own control, at a local path under the part's prefix.
  const std::vector<SynthPath> paths{{part, i(0), reserve}, {part, i(1), reserve}};
  const auto effects = Effects::voiceReserve(paths, 32, {{reserve}});
  // The prefix makes [reserve] stand for part 1. The event names the other part, whose 12 leaves
  // 32 - 12 = 20 as the limit, while the control keeps its own value of 8.
  const auto s = stateWith(Event::valuesChange({paths[0]}), {{paths[0], 12}, {paths[1], 8}}, SynthPath{part, i(1)});
  EXPECT_EQ(answer(effects[0], s), (Strings{"configCtrl(_reserve, span 0...20+0)", "setValue(_reserve, 8)"}));

  // No controls leave just the limits effect, and no paths leave it with nothing to write,
  // although the control still gets its own two effects.
  EXPECT_EQ(Effects::voiceReserve(paths, 32, {}).size(), 1u);
  const auto none = Effects::voiceReserve({}, 32, {{reserve}});
  ASSERT_EQ(none.size(), 3u);
  EXPECT_EQ(answer(none[0], s), Strings{});
}

TEST(PatchControllerEffects, ControlsSharingOneChange) {
  const auto effects = Effects::controlChange({{x}, {y}}, [](const PatchControllerState&, const PatchControllerControls& c) {
    // Both controls are read with at, so both need a value whichever one moved. Values 1 and 2
    // give 1 * 10 + 2 = 12.
    return std::optional(PatchChange::paramsChange(SynthPathInts{{{x, y}, c.at({x}) * 10 + c.at({y})}}));
  });
  ASSERT_EQ(effects.size(), 2u);
  // There is one effect per control in the order given, and both run the shared function, so
  // moving either sends the same change.
  for (std::size_t k = 0; k < 2; ++k) {
    const auto* c = effects[k].get<Effect::ControlChange>();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->path, k == 0 ? SynthPath{x} : SynthPath{y});
    EXPECT_FALSE(c->controlledPaths);
    EXPECT_EQ(answer(effects[k], PatchControllerState(), {{{x}, 1}, {{y}, 2}}), Strings{"patchChange(params _x_y=12)"});
  }
}

}  // namespace PatchControllerEffectsTests
