#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Fixtures/AttrChangeText.h"
#include "Velkor/XV/XVFX.h"
#include "Velkor/XV/XVFxPages.h"
#include "ZVAPI/PatchControllerEffect.h"
#include "ZVAPI/PatchControllerState.h"
#include "ZVAPI/SynthPathTree.h"

// Names of this file stay its own where test files are compiled together.
namespace XVFxPagesTests {

using namespace zv;
using namespace Velkor::XV;
using zv::testing::describeAll;

namespace {

SynthPath at(const char* text) { return SynthPath::parsePath(text); }

/// A multi-effect page at `fx` holding the given full-path values.
PatchControllerState fxState(SynthPathInts values) {
  return PatchControllerState(PatchControllerState::Event::initialize(), at("fx"), {}, std::move(values), {}, {});
}

const FXParams& mfxParams(int type) {
  static const FXParams none;
  const FX* fx = FX::lookup(type);
  return fx ? fx->params : none;
}

std::vector<std::string> configure(int type, const PatchControllerState& state, const std::function<const FXParams&(int)>& table,
                                   int count) {
  return describeAll(xvFXParamConfigChanges(SynthPathInts{{{sp::type}, type}}, state, table, count));
}

std::string hidden(int n) { return "dimItem(true, _param_" + std::to_string(n) + ", 0)"; }

}  // namespace

TEST(XVFxParams, KnobAndBindings) {
  const PatchControllerPanelItem knob = xvFXParamKnob(7);
  const auto* basic = std::get_if<PatchControllerPanelItem::Basic>(&knob.kind);
  ASSERT_TRUE(basic);
  EXPECT_EQ(basic->label, std::optional<std::string>("?"));
  EXPECT_FALSE(basic->path);
  EXPECT_EQ(knob.id(), at("param/7"));
  EXPECT_EQ(xvFXParamBindings(7).size(), 2u);
}

TEST(XVFxParams, SlotsFollowTheType) {
  const auto state = fxState(SynthPathInts{{at("fx/param/0"), 32800}});
  const auto changes = configure(2, state, &mfxParams, 32);
  ASSERT_EQ(changes.size(), 32u + 3 * 6);
  EXPECT_EQ(std::vector<std::string>(changes.begin(), changes.begin() + 4),
            (std::vector<std::string>{"configCtrl(_param_0, span 32768...32895+-32768)", "setValue(_param_0, 32800)",
                                      "setCtrlLabel(_param_0, Drive)", "dimItem(false, _param_0, -)"}));
  // A slot with nothing stored shows 0.
  EXPECT_EQ(changes[5], "setValue(_param_1, 0)");
  for (int n = 6; n < 32; ++n) EXPECT_EQ(changes[24 + static_cast<std::size_t>(n - 6)], hidden(n)) << n;

  const auto eq = configure(14, state, &mfxParams, 32);
  EXPECT_NE(std::find(eq.begin(), eq.end(), hidden(6)), eq.end());
  EXPECT_NE(std::find(eq.begin(), eq.end(), "setCtrlLabel(_param_7, Low Gain)"), eq.end());
}

TEST(XVFxParams, EmptyAndUnknownTypesHideEverySlot) {
  const auto state = fxState({});
  struct Case {
    int type;
    std::function<const FXParams&(int)> table;
    int count;
  };
  const Case cases[] = {
      {0, &mfxParams, 32},
      {100, &mfxParams, 32},
      {4, [](int t) -> const FXParams& { return xvChorusTypeParams(t); }, 8},
      {6, [](int t) -> const FXParams& { return xvReverbTypeParams(t); }, 10},
      {0, [](int t) -> const FXParams& { return xvReverbTypeParams(t); }, 10},
  };
  for (const auto& c : cases) {
    std::vector<std::string> expected;
    for (int n = 0; n < c.count; ++n) expected.push_back(hidden(n));
    EXPECT_EQ(configure(c.type, state, c.table, c.count), expected) << c.type;
  }
  // No type among the changed values reads as type 0.
  EXPECT_EQ(describeAll(xvFXParamConfigChanges({}, state, &mfxParams, 2)), (std::vector<std::string>{hidden(0), hidden(1)}));
}

TEST(XVFxParams, ChorusAndReverbTables) {
  const auto state = fxState({});
  const auto chorus = configure(2, state, [](int t) -> const FXParams& { return xvChorusTypeParams(t); }, 8);
  EXPECT_EQ(chorus[0], "configCtrl(_param_0, span 32768...33790+0)");
  EXPECT_EQ(chorus[2], "setCtrlLabel(_param_0, Delay L)");
  EXPECT_EQ(chorus[7 * 4 + 2], "setCtrlLabel(_param_7, C Level)");
  const auto chorus1 = configure(1, state, [](int t) -> const FXParams& { return xvChorusTypeParams(t); }, 8);
  EXPECT_EQ(chorus1.back(), hidden(7));

  const auto reverb = [&](int type) { return configure(type, state, [](int t) -> const FXParams& { return xvReverbTypeParams(t); }, 10); };
  const auto all = reverb(3);
  ASSERT_EQ(all.size(), 40u);
  EXPECT_EQ(all[9 * 4 + 2], "setCtrlLabel(_param_9, HF Damp Gain)");
  const auto four = reverb(1);
  ASSERT_EQ(four.size(), 4u * 4 + 6);
  for (int n = 4; n < 10; ++n) EXPECT_EQ(four[16 + static_cast<std::size_t>(n - 4)], hidden(n));
}

TEST(XVChorusReverbPanels, BuildersEffectsAndLayout) {
  struct Case {
    PatchController page;
    const char* prefix;
    std::vector<std::string> typeRow;
    int slots;
  };
  const Case cases[] = {
      {xvChorusController(), "chorus", {"Chorus", "Level", "Out Assign", "Out Select"}, 8},
      {xvReverbController(), "reverb", {"Reverb", "Level", "Out Assign"}, 10},
  };
  for (const auto& c : cases) {
    const auto* page = c.page.get<PatchController::Patch>();
    ASSERT_TRUE(page) << c.prefix;
    ASSERT_TRUE(page->prefix);
    const auto* fixed = std::get_if<PatchControllerPrefix::Fixed>(&page->prefix->kind);
    ASSERT_TRUE(fixed);
    EXPECT_EQ(fixed->path, at(c.prefix));
    EXPECT_EQ(page->color, 3);
    EXPECT_EQ(page->border, 3);
    ASSERT_EQ(page->builders.size(), 2u);
    const auto* typePanel = std::get_if<PatchControllerBuilder::Panel>(&page->builders[0].kind);
    const auto* paramPanel = std::get_if<PatchControllerBuilder::Panel>(&page->builders[1].kind);
    ASSERT_TRUE(typePanel && paramPanel);
    EXPECT_EQ(typePanel->id, "type");
    EXPECT_EQ(paramPanel->id, "param");
    ASSERT_EQ(typePanel->items.size(), 1u);
    std::vector<std::string> labels;
    for (const auto& item : typePanel->items[0].items) labels.push_back(std::get<PatchControllerPanelItem::Basic>(item.kind).label.value_or(""));
    EXPECT_EQ(labels, c.typeRow);
    ASSERT_EQ(paramPanel->items.size(), 1u);
    ASSERT_EQ(paramPanel->items[0].items.size(), static_cast<std::size_t>(c.slots));
    EXPECT_EQ(paramPanel->items[0].items.back().id(), (SynthPath{sp::param, sp::i(c.slots - 1)}));
    ASSERT_EQ(page->effects.size(), 2u + 2u * static_cast<std::size_t>(c.slots));
    EXPECT_EQ(page->layout.size(), 1u);

    // Off dims the whole page and hides every slot; a type undims it and shows its slots.
    const auto off = PatchControllerState(PatchControllerState::Event::initialize(), at(c.prefix), {},
                                          SynthPathInts{{at(c.prefix) + SynthPath{sp::type}, 0}}, {}, {});
    const auto dims = zv::testing::answer(page->effects[0], off);
    EXPECT_NE(std::find(dims.begin(), dims.end(), "dimPanel(true, -, -)"), dims.end()) << c.prefix;
    std::vector<std::string> allHidden;
    for (int n = 0; n < c.slots; ++n) allHidden.push_back(hidden(n));
    EXPECT_EQ(zv::testing::answer(page->effects[1], off), allHidden) << c.prefix;

    const auto two = PatchControllerState(PatchControllerState::Event::initialize(), at(c.prefix), {},
                                          SynthPathInts{{at(c.prefix) + SynthPath{sp::type}, 2}}, {}, {});
    const auto undims = zv::testing::answer(page->effects[0], two);
    EXPECT_NE(std::find(undims.begin(), undims.end(), "dimPanel(false, -, -)"), undims.end()) << c.prefix;
    const auto shown = zv::testing::answer(page->effects[1], two);
    ASSERT_GE(shown.size(), 4u);
    EXPECT_EQ(shown[0].rfind("configCtrl(_param_0, span", 0), 0u) << shown[0];
    EXPECT_EQ(shown[3], "dimItem(false, _param_0, -)");
    if (c.slots == 8) {
      EXPECT_EQ(shown[2], "setCtrlLabel(_param_0, Delay L)");
    }
  }
}

}  // namespace XVFxPagesTests
