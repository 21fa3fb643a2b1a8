/*
 * Checks the pair that adsr returns for one envelope: a display item that draws four stages and an
 * edit menu that works on the same four parameters. Both derive their paths from the prefix given
 * first, while the last argument becomes the id of the display and the path of the menu. The stage
 * order attack, decay, sustain, release is shared by paths, initial values, random values and
 * copied values, which are matched by position.
 */
#include <gtest/gtest.h>

#include "Fixtures/AttrChangeText.h"
#include "ZVAPI/AddressMap/VelkorEnvController.h"
#include "ZVAPI/Vocabulary/Random.h"

// Names of this file stay its own where test files are compiled together.
namespace VelkorEnvControllerTests {

using namespace zv;
using namespace zv::sp;
using Effect = PatchControllerEffect;
using Item = PatchControllerPanelItem;
using Paths = std::vector<SynthPath>;

TEST(VelkorEnvController, DisplayReadsTheFourStagesUnderThePrefix) {
  const auto [item, effect] = VelkorEnvController::adsr({env, i(1)}, "Amp Env", std::nullopt, {amp, env});
  const auto* display = item.get<Item::DisplayItem>();
  ASSERT_TRUE(display);
  EXPECT_EQ(display->label, "Amp Env");
  EXPECT_EQ(display->id, (SynthPath{amp, env}));
  EXPECT_FALSE(display->width);
  ASSERT_TRUE(display->display.get<PatchControllerDisplay::Env>());

  ASSERT_EQ(display->maps.size(), 4u);
  const Paths stages{{attack}, {decay}, {sustain}, {release}};
  DisplayValues shown;
  for (std::size_t k = 0; k < 4; ++k) {
    const auto* src = display->maps[k].get<PatchControllerDisplayMap::Src>();
    ASSERT_TRUE(src);
    EXPECT_EQ(src->path, (SynthPath{env, i(1)} + stages[k]));
    EXPECT_EQ(display->maps[k].displayKey(), stages[k]);
    // Parameter values are divided by the display scale of 127, so the drawing works with 0 to 1.
    EXPECT_DOUBLE_EQ(display->maps[k].map(127), 1.0);
    EXPECT_DOUBLE_EQ(display->maps[k].map(0), 0.0);
    // Only sustain, at index 2, is full. With attack and decay at 0 the line has not moved right
    // when it reaches the sustain level, hence the point (0, 1) below.
    shown[stages[k]] = display->maps[k].map(k == 2 ? 127 : 0);
  }
  // The display scale: full sustain, no times, is the bare ADSR shape at the top.
  const auto drawn = display->display.commands(shown);
  ASSERT_EQ(drawn.size(), 5u);
  EXPECT_EQ(drawn[2].get<PatchControllerDisplay::PathCommand::AddLine>()->to, (DisplayPoint{0, 1}));
  EXPECT_EQ(VelkorEnvController::displayScale, 127);
}

TEST(VelkorEnvController, EditMenuCopiesInitialisesAndRandomisesTheStages) {
  const auto [item, effect] = VelkorEnvController::adsr({env, i(1)}, "Env", std::nullopt, {amp, env});
  const auto* menu = effect.get<Effect::EditMenu>();
  ASSERT_TRUE(menu);
  EXPECT_EQ(menu->path, (SynthPath{amp, env}));
  EXPECT_EQ(menu->type, "VelkorADSREnv");
  EXPECT_EQ(menu->pasteboardType(), "com.mrkwl.VelkorADSREnv");
  EXPECT_EQ(menu->entries(), (std::vector<std::string>{"Copy", "Paste", "Init", "Randomize"}));
  const Paths full{{env, i(1), attack}, {env, i(1), decay}, {env, i(1), sustain}, {env, i(1), release}};
  for (int index : {0, 3}) {
    // The index makes no difference: 0 and 3 give the same paths and the same initial values.
    EXPECT_EQ(menu->pathsFn(index), full);
    EXPECT_EQ(menu->init(index), (std::vector<int>{0, 0, 127, 0}));
  }
  EXPECT_FALSE(menu->pasteTransform);
  EXPECT_TRUE(menu->items.empty());

  const auto given = VelkorEnvController::adsr({env}, "Env", std::vector<int>{10, 20, 30, 40}, {env});
  EXPECT_EQ(given.second.get<Effect::EditMenu>()->init(0), (std::vector<int>{10, 20, 30, 40}));

  // Four independent draws from 0...127.
  std::vector<std::uint32_t> asked;
  std::uint32_t next = 0;
  // The source adds 50 per draw and reduces by the exclusive bound 128: 50, 100, 150 - 128 = 22,
  // 200 - 128 = 72. The lambda refers to asked and next, so both are declared before it and
  // outlive it.
  ScopedRandomSource source([&](std::uint32_t upper) {
    asked.push_back(upper);
    return (next += 50) % upper;
  });
  EXPECT_EQ(menu->rand(2), (std::vector<int>{50, 100, 22, 72}));
  EXPECT_EQ(asked, (std::vector<std::uint32_t>{128, 128, 128, 128}));

  // Copy from one such display and paste into another moves all four stages.
  const PatchControllerState page(PatchControllerState::Event::initialize(), std::nullopt, {},
                                  {{full[0], 1}, {full[1], 2}, {full[2], 3}, {full[3], 4}}, {}, {});
  const auto copied = Effect::EditMenu::copyValues(menu->pathsFn(0), page);
  const auto other = VelkorEnvController::adsr({env, i(2)}, "Env", std::nullopt, {env}).second;
  const auto* target = other.get<Effect::EditMenu>();
  EXPECT_EQ(target->pasteboardType(), menu->pasteboardType());
  // Values copied from envelope 1 are laid on the paths of envelope 2 by position. The expected
  // text lists release before sustain, yet sustain keeps its 3 and release its 4.
  const auto pasted = target->pasted(Effect::EditMenu::copiedValuesTree(target->pathsFn(0), copied), page, {});
  EXPECT_EQ(zv::testing::describe(PatchControllerAttrChange::paramsChange(pasted)),
            "patchChange(params _env_2_attack=1 _env_2_decay=2 _env_2_release=4 _env_2_sustain=3)");
}

}  // namespace VelkorEnvControllerTests
