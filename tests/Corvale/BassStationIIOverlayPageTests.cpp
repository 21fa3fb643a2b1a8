// The Bass Station II overlay page: the row of 25 keys, the note a key plays, what a muted key
// hides, the On box, and the Key menu's Init and Randomize.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include "Corvale/BassStationII/BassStationII.h"
#include "Omberly/PageEffectsFixture.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Pages/PatchControllerState.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Vocabulary/Random.h"

// Names of this file stay its own where test files are compiled together.
namespace BassStationIIOverlayPageTests {

using namespace zv;
using namespace zv::sp;
using namespace PageEffects;
namespace Overlay = Corvale::BassStationII::Overlay;

// The selector's index picks both the edited key and its note, checked at both ends and the
// middle: 48 plus the index gives 48, 60 and 72.
TEST(BassStationIIOverlayPage, KeysPlayTheirNotes) {
  const auto& page = Overlay::controller();
  const auto& f = fields(page);
  ASSERT_TRUE(f.prefix);
  EXPECT_EQ(f.prefix->get<PatchControllerPrefix::Index>()->path, (SynthPath{key}));
  const auto& row = builder(page, "switch").get<PatchControllerBuilder::Panel>()->items[0].items;
  ASSERT_EQ(row.size(), 1u);
  const auto* selector = row[0].get<PatchControllerPanelItem::RuroSwitcher>();
  ASSERT_NE(selector, nullptr);
  ASSERT_EQ(selector->options.size(), 25u);
  // Labels count from 1 while indices count from 0, so the last label "25" stands at index 24.
  EXPECT_EQ(selector->options.front(), "1");
  EXPECT_EQ(selector->options[12], "13");
  EXPECT_EQ(selector->options.back(), "25");
  // "13" is index 12: the page edits key/12 and plays note 60 for 750 ms.
  EXPECT_EQ(onIndex(page, 12), (Strings{"midiNote(0, 60, 100, 750)"}));
  EXPECT_EQ(onIndex(page, 0), (Strings{"midiNote(0, 48, 100, 750)"}));
  // Calls the effect's function directly, without its channel, velocity and length. If the page
  // has no such effect, -1 stays and the check below fails.
  int note = -1;
  for (const auto& e : f.effects) {
    if (const auto* m = e.get<PatchControllerEffect::MidiNoteForIndex>()) note = m->fn(24);
  }
  EXPECT_EQ(note, 72);
}

TEST(BassStationIIOverlayPage, AMutedKeyShowsOnlyItsMenu) {
  const auto& page = Overlay::keyController();
  const SynthPath key12{key, i(12)};
  // The state is keyed by full paths under key/12, while the page's own controls are named
  // relative to that prefix.
  const Strings muted = onStateText(page, replaced({{key12 + SynthPath{mute}, 1}, {key12 + SynthPath{sub, mode}, 0}}, key12));
  int hidden = 0;
  // Counts effects other than dimItem that hide with a last argument of 0. "dimPanel(true, mix,
  // 0)" counts; "dimPanel(false, mix, 0)" and "setValue(_mute, 0)" lack "true, ", and
  // "dimPanel(true, sub, -)" lacks the 0.
  for (const auto& s : muted)
    hidden += s.rfind("dimItem", 0) != 0 && s.find("true, ") != std::string::npos && s.find(", 0)") != std::string::npos;
  EXPECT_EQ(hidden, 14) << ::testing::PrintToString(muted);
  // The On box shows the inverse of the stored value: mute 1 unchecks it, mute 0 checks it.
  EXPECT_TRUE(contains(muted, "setValue(_mute, 0)"));
  EXPECT_TRUE(contains(muted, "dimPanel(true, mix, 0)"));
  EXPECT_TRUE(contains(muted, "dimPanel(true, osc2, 0)"));
  EXPECT_FALSE(contains(muted, "dimPanel(true, menu, 0)"));

  const Strings on = onStateText(page, replaced({{key12 + SynthPath{mute}, 0}, {key12 + SynthPath{sub, mode}, 1}}, key12));
  EXPECT_TRUE(contains(on, "setValue(_mute, 1)"));
  EXPECT_TRUE(contains(on, "dimPanel(false, mix, 0)"));
  // On an unmuted key, sub/mode decides between these two panels: at 1, osc2 is shown and sub is
  // dimmed.
  EXPECT_TRUE(contains(on, "dimPanel(false, osc2, -)"));
  EXPECT_TRUE(contains(on, "dimPanel(true, sub, -)"));

  // Checking On writes mute 0, unchecking it 1.
  EXPECT_EQ(onControl(page, {mute}, replaced({}, key12), {{{mute}, 1}}), (Strings{"patchChange(params _mute=0)"}));
  EXPECT_EQ(onControl(page, {mute}, replaced({}, key12), {{{mute}, 0}}), (Strings{"patchChange(params _mute=1)"}));
}

TEST(BassStationIIOverlayPage, KeyMenuInitAndRandomize) {
  const auto& keyMenu = menu(Overlay::keyController(), "RUROOverlay");
  EXPECT_EQ(keyMenu.path, (SynthPath{button}));
  const auto paths = keyMenu.pathsFn(0);
  ASSERT_EQ(paths.size(), 86u);
  const auto init = keyMenu.init(0);
  // Values are matched to paths by position alone, so the lengths must agree before the lookup
  // below indexes one list with the other's position.
  ASSERT_EQ(init.size(), paths.size());
  const auto at = [&paths](const std::vector<int>& values, const SynthPath& path) {
    for (std::size_t k = 0; k < paths.size(); ++k) {
      if (paths[k] == path) return values[k];
    }
    // No value expected below is -1, so a path missing from the menu fails its check.
    return -1;
  };
  // Init turns the key on, unlike the key truss's own initial body, which is muted.
  EXPECT_EQ(at(init, {mute}), 0);
  const auto& voices = *Corvale::BassStationII::Voice::patchTruss();
  EXPECT_EQ(at(init, {filter, cutoff}), voices.getValue(voices.core.initBodyData, {filter, cutoff}));
  // Every initial value is one the key's span holds: its own pitch, full level.
  EXPECT_EQ(at(init, {pitch}), 128);
  EXPECT_EQ(at(init, {level}), 255);
  for (std::size_t k = 0; k < paths.size(); ++k) {
    const Parm* parm = Overlay::keyTruss()->parm(paths[k]);
    ASSERT_NE(parm, nullptr) << paths[k].stringPath();
    // A span with options may have gaps, so the value must be one of the map's keys; other spans
    // need only contain it in their range.
    const auto* options = std::get_if<Parm::Span::Options>(&parm->span.kind);
    const bool inside = options ? options->map && options->map->count(init[k]) : parm->span.range().contains(init[k]);
    EXPECT_TRUE(inside) << paths[k].stringPath() << " = " << init[k];
  }
  ASSERT_EQ(keyMenu.items.size(), 1u);
  EXPECT_EQ(keyMenu.items[0].title(), "Load/Save...");

  // The fixed seed repeats the same draws on each run. The source's lambda holds the generator by
  // reference, so the generator is declared first and outlives it.
  std::mt19937 gen(3);
  ScopedRandomSource source([&gen](std::uint32_t upper) { return static_cast<std::uint32_t>(gen() % upper); });
  for (int round = 0; round < 20; ++round) {
    const auto values = keyMenu.rand(0);
    ASSERT_EQ(values.size(), paths.size());
    EXPECT_EQ(at(values, {mute}), 0);
    // Level runs from 128 to 255, so a random key stays at least 90 steps above the bottom: 128 +
    // 90 = 218.
    EXPECT_GE(at(values, {level}), 218);
  }
}

}  // namespace BassStationIIOverlayPageTests
