// The microDrell envelope graph and its menu: which values the graph reads, the outline it draws,
// and what the menu's Init, Randomize, Copy and Paste write.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Drell/Microdrell/Microdrell.h"
#include "Omberly/PageEffectsFixture.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Pages/PatchControllerState.h"
#include "ZVAPI/Vocabulary/NumberFormat.h"
#include "ZVAPI/Vocabulary/Random.h"

// Names of this file stay its own where test files are compiled together.
namespace MicrodrellEnvelopeTests {

using namespace zv;
using namespace zv::sp;
using namespace PageEffects;
namespace Microdrell = Drell::Microdrell;
using MdeCmd = PatchControllerDisplay::PathCommand;

namespace {

/// The outline the graph draws for stored values, as "x,y" points.
std::vector<std::string> outlineFor(const PatchControllerPanelItem::DisplayItem& item, const SynthPathInts& stored) {
  DisplayValues values;
  for (const auto& m : item.maps) {
    const auto& src = *m.get<PatchControllerDisplayMap::Src>();
    values[m.displayKey()] = m.map(stored[src.path].value_or(0));
  }
  std::vector<std::string> out;
  for (const auto& c : item.display.commands(values)) {
    const auto at = [](const DisplayPoint& p) { return formatNumber("%.3g", p.x) + "," + formatNumber("%.3g", p.y); };
    if (const auto* mv = c.get<MdeCmd::Move>()) out.push_back(at(mv->to));
    if (const auto* l = c.get<MdeCmd::AddLine>()) out.push_back(at(l->to));
  }
  return out;
}

PatchControllerEffect::EditMenu menuOf(int env) { return *Microdrell::envMenu(env).get<PatchControllerEffect::EditMenu>(); }

}  // namespace

TEST(MicrodrellEnvelope, GraphReadsItsOwnEnvelopeAsUnits) {
  const PatchControllerPanelItem item = Microdrell::envDisplay("Amp", 1);
  const auto& display = *item.get<PatchControllerPanelItem::DisplayItem>();
  EXPECT_EQ(display.label, "Amp");
  EXPECT_EQ(display.id, (SynthPath{env}));
  std::vector<std::string> keys;
  for (const auto& m : display.maps) {
    keys.push_back(m.get<PatchControllerDisplayMap::Src>()->path.stringPath() + ">" + m.displayKey().stringPath());
  }
  EXPECT_EQ(keys, (std::vector<std::string>{"/env/1/attack>/attack", "/env/1/decay>/decay", "/env/1/sustain>/sustain",
                                            "/env/1/release>/release"}));
  EXPECT_DOUBLE_EQ(display.maps[0].map(127), 1.0);
  EXPECT_DOUBLE_EQ(display.maps[2].map(0), 0.0);

  // The initial envelope: straight up, the decay at full level (64/127, drawn at the display's
  // scale of 0.2), the 0.2 plateau, straight down.
  EXPECT_EQ(outlineFor(display, {{{env, i(1), attack}, 0}, {{env, i(1), decay}, 64}, {{env, i(1), sustain}, 127}}),
            (std::vector<std::string>{"0,0", "0,0", "0,1", "0.101,1", "0.301,1", "0.301,0"}));
  // All times 0 at full sustain: a rectangle 0.2 wide.
  EXPECT_EQ(outlineFor(display, {{{env, i(1), sustain}, 127}}).back(), "0.2,0");
}

TEST(MicrodrellEnvelope, MenuInitsRandomizesAndCopiesAcrossEnvelopes) {
  const auto filterMenu = menuOf(0);
  const auto ampMenu = menuOf(1);
  EXPECT_EQ(ampMenu.path, (SynthPath{env}));
  EXPECT_EQ(ampMenu.type, "DrellMEnvelope");
  EXPECT_EQ(ampMenu.entries(), (Strings{"Copy", "Paste", "Init", "Randomize"}));
  const std::vector<SynthPath> ampPaths{{env, i(1), attack}, {env, i(1), decay}, {env, i(1), sustain}, {env, i(1), release}};
  EXPECT_EQ(ampMenu.pathsFn(0), ampPaths);
  EXPECT_EQ(ampMenu.init(0), (std::vector<int>{0, 64, 127, 0}));

  // Each stage drawn on its own over all 128 values.
  std::vector<std::uint32_t> bounds;
  const RandomSource previous = setRandomSource([&bounds](std::uint32_t upper) {
    bounds.push_back(upper);
    return upper - 1 - static_cast<std::uint32_t>(bounds.size());
  });
  const std::vector<int> drawn = ampMenu.rand(0);
  setRandomSource(previous);
  EXPECT_EQ(bounds, (std::vector<std::uint32_t>{128, 128, 128, 128}));
  EXPECT_EQ(drawn, (std::vector<int>{126, 125, 124, 123}));

  const SynthPathInts filterValues{{{env, i(0), attack}, 1}, {{env, i(0), decay}, 2}, {{env, i(0), sustain}, 3}, {{env, i(0), release}, 4}};
  EXPECT_EQ(copyPaste(filterMenu, replaced(filterValues), ampMenu),
            (SynthPathInts{{ampPaths[0], 1}, {ampPaths[1], 2}, {ampPaths[2], 3}, {ampPaths[3], 4}}));
}

}  // namespace MicrodrellEnvelopeTests
