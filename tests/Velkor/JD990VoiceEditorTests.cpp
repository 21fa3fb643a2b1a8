/*
 * Checks the voice editor's page descriptions as data, without drawing them: the single-tone page,
 * the paged voice page and the palettes that show one section for four tones side by side. Fixture
 * helpers flatten builders, layouts and effects into strings or path counts, which are then
 * compared with the parameter lists and the truss. A page holds paths relative to its prefix, so
 * the index handed to it decides which tone a control edits. The voice page picks both the page
 * and that index from the key of the selected segment.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Fixtures/SeededRandom.h"
#include "JD990PagesFixture.h"
#include "Omberly/PageEffectsFixture.h"
#include "Velkor/JD800/JD800Pages.h"
#include "Velkor/JD990/JD990.h"
#include "Velkor/JD990/JD990Pages.h"
#include "ZVAPI/AddressMap/VelkorMultiPatchTrussWerk.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Vocabulary/Random.h"
#include "ZVAPI/Vocabulary/SynthPathTree.h"

// Names of this file stay its own where test files are compiled together.
namespace JD990VoiceEditorTests {

using namespace zv;
using namespace zv::sp;
using namespace Velkor::JD990;
using namespace PageEffects;
using Event = PatchControllerState::Event;
namespace JD800 = Velkor::JD800;

namespace {

// Throws instead of returning null, so callers can use the result unchecked; the reference points
// into the page passed in.
const PatchController::Paged& pagedOf(const PatchController& page) {
  const auto* p = page.get<PatchController::Paged>();
  if (!p) throw std::logic_error("not a paged page");
  return *p;
}

const PatchControllerEffect::EditMenu& toneMenu() { return menu(jd990ToneController(), "com.mrkwl.JD990VoiceTone"); }

/// The page a key of the voice page selects, and the index it gives it.
std::pair<const PatchController*, int> pageAt(std::size_t k) {
  const auto& paged = pagedOf(jd990VoiceController());
  const auto* map = paged.pages.get<PatchControllerPageSetup::Map>();
  const SynthPath& key = map->keys.at(k);
  // A key ending in an index stands for a page shared by several segments: {tone, 2} is split into
  // the page key {tone} and index 2. A key without one, such as {pitch}, is looked up whole and
  // gets index 0.
  if (!key.empty() && key.items().back().isIndex()) {
    // The argument is the position of the last item to keep, not a count: {tone, 2} has size 2,
    // passes 0 and has to yield {tone}.
    const SynthPath base = key.prefix(static_cast<std::ptrdiff_t>(key.size()) - 2);
    return {map->pages.at(base).get(), static_cast<int>(key.items().back().index())};
  }
  return {map->pages.at(key).get(), 0};
}

}  // namespace

TEST(JD990TonePage, BuildersAndLayout) {
  const auto& page = jd990ToneController();
  // The index prefix puts tone/n before the paths on the page, which lets one page serve all four
  // tones.
  const auto* prefix = fields(page).prefix->get<PatchControllerPrefix::Index>();
  ASSERT_TRUE(prefix);
  EXPECT_EQ(prefix->path, SynthPath{tone});
  EXPECT_FALSE(fields(page).color);
  EXPECT_EQ(builderIds(page), (Strings{"lfo*2", "ctrl*2", "src", "pitch", "filter", "amp", "fxm", "sync", "delay", "bend", "velo", "pan", "level",
                                       "button"}));
  EXPECT_EQ(rowsOf(builder(page, "delay")), (std::vector<Strings>{{"Tone Delay@_tone_delay_mode", "Time@_tone_delay_time"}}));
  EXPECT_EQ(rowsOf(builder(page, "button")), (std::vector<Strings>{{"Tone#_button"}}));
  const auto* velo = builder(page, "velo").get<PatchControllerBuilder::Panel>()->items.at(0).items.at(0).get<PatchControllerPanelItem::Basic>();
  const auto* curve = velo->control.get<PatchControllerControl::ImgSelect>();
  ASSERT_TRUE(curve);
  EXPECT_EQ(curve->w, 200);
  EXPECT_EQ(curve->h, 70);
  EXPECT_FALSE(curve->images);
  EXPECT_EQ(JD990PagesFixture::describe(fields(page).layout),
            (Strings{"row src:2.5 fxm:2 sync:1 delay:2.5 bend:1 velo:3 pan:2 level:1 button:1.5 [top,bottom]",
                     "row pitch:5 filter:6 amp:5 [top,bottom]", "row lfo0:1 lfo1:1 [top,bottom]", "row ctrl0:1 ctrl1:1 [top,bottom]",
                     "col src:1 pitch:4 lfo0:1 ctrl0:2 [leading]"}));
}

TEST(JD990TonePage, ShowsEveryToneParameterOnce) {
  // At index 2 every control reaches tone C: its "Level" knob edits tone/2/level.
  const auto counts = JD990PagesFixture::controlCounts(jd990ToneController(), 2);
  // Comparing whole maps catches a parameter without a control, one with two controls and a
  // control for an unknown path. The size check shows that the 91 parameters have 91 distinct
  // paths.
  std::map<SynthPath, int> expected;
  for (const Parm& p : jd990VoiceToneParms()) expected[SynthPath{tone, i(2)} + p.path] = 1;
  EXPECT_EQ(expected.size(), 91u);
  EXPECT_EQ(counts, expected);
}

TEST(JD990TonePage, DimsWithItsOwnToneSwitch) {
  const auto& page = jd990ToneController();
  // Runs the page as tone `index` while the switch of `switchTone` changes to `value`, and returns
  // the resulting effects as text. Different tones in the first two arguments test that a foreign
  // switch is ignored.
  const auto at = [&](int index, int switchTone, int value) {
    const SynthPath path = JD800::toneOnPath(switchTone);
    return onStateText(page, stateOf(Event::valuesChange({path}), SynthPathInts{{path, value}}, SynthPath{tone, i(index)}, index));
  };
  EXPECT_TRUE(contains(at(2, 2, 0), "dimPanel(true, -, -)"));
  EXPECT_TRUE(contains(at(2, 2, 1), "dimPanel(false, -, -)"));
  EXPECT_TRUE(at(2, 3, 0).empty());
  EXPECT_TRUE(contains(at(3, 3, 0), "dimPanel(true, -, -)"));
}

TEST(JD990TonePage, ToneMenu) {
  const auto& m = toneMenu();
  EXPECT_EQ(m.path, SynthPath{button});
  EXPECT_TRUE(m.items.empty());
  // The paths are relative to the tone, as in {wave, group}, so values copied from one tone can be
  // applied to another.
  const auto paths = m.pathsFn(2);
  ASSERT_EQ(paths.size(), 91u);
  EXPECT_EQ(paths, jd990TonePastePaths());
  EXPECT_EQ(paths.front(), (SynthPath{wave, group}));
  EXPECT_EQ(paths.back(), (SynthPath{ctrl, i(1), depth, i(3)}));
  // The list keeps the tone record's order.
  std::size_t k = 0;
  for (const Parm& p : jd990VoiceToneParms()) EXPECT_EQ(paths.at(k++), p.path);

  // Init gives the initial voice's tone A, on whichever tone it is used.
  const SynthPathInts voice = jd990VoiceWerk()->truss()->allInitValues();
  ASSERT_TRUE(m.init);
  const auto init = m.init(2);
  ASSERT_EQ(init.size(), 91u);
  // Values carry no paths of their own: init[n] belongs to paths[n], so both lists must keep the
  // same length and order. The menu is asked for tone 2, yet the expected values come from tone 0.
  for (std::size_t n = 0; n < paths.size(); ++n) EXPECT_EQ(init[n], (voice[SynthPath{tone, i(0)} + paths[n]].value_or(-1))) << keyOf(paths[n]);

  // Random tones keep the randomizer's fixed and narrowed values.
  ASSERT_TRUE(m.rand);
  ScopedRandomSource source(zv::testing::seeded(990));
  // Finds a value by the position of its path in the menu's list; -1 means that the path is not
  // there.
  const auto at = [&](const std::vector<int>& values, const SynthPath& path) {
    for (std::size_t n = 0; n < paths.size(); ++n) {
      if (paths[n] == path) return values[n];
    }
    return -1;
  };
  bool levelsDiffer = false;
  int firstLevel = -1;
  for (int draw = 0; draw < 100; ++draw) {
    const auto values = m.rand(2);
    ASSERT_EQ(values.size(), 91u);
    EXPECT_EQ(at(values, {wave, group}), 0);
    EXPECT_EQ(at(values, {bias, level}), 10);
    EXPECT_EQ(at(values, {tone, delay, mode}), 0);
    // The qualifier is needed because the C library also declares a global time, which would make
    // the plain name ambiguous under the using-directives; sp::random below has the same clash on
    // platforms that declare random.
    EXPECT_EQ(at(values, {tone, delay, sp::time}), 0);
    EXPECT_EQ(at(values, {pitch, coarse}), 48);
    EXPECT_EQ(at(values, {pitch, fine}), 50);
    EXPECT_EQ(at(values, {pitch, sp::random}), 0);
    const int lvl = at(values, {level});
    EXPECT_GE(lvl, 80);
    EXPECT_LE(lvl, 100);
    EXPECT_LE(at(values, {amp, env, sp::time, i(0)}), 50);
    EXPECT_GE(at(values, {pitch, keyTrk}), 10);
    EXPECT_LE(at(values, {pitch, keyTrk}), 14);
    // The first draw is the reference; one later draw with another level is enough to show that
    // level is narrowed to 80 to 100, not fixed.
    if (draw == 0) firstLevel = lvl;
    else if (lvl != firstLevel) levelsDiffer = true;
  }
  EXPECT_TRUE(levelsDiffer);
}

TEST(JD990VoicePage, SwitcherToneSwitchesAndPages) {
  const auto& paged = pagedOf(jd990VoiceController());
  EXPECT_FALSE(paged.prefix);
  EXPECT_TRUE(paged.effects.empty());
  ASSERT_EQ(paged.builders.size(), 2u);
  const auto* switcher = paged.builders[0].get<PatchControllerBuilder::Panel>();
  ASSERT_TRUE(switcher);
  EXPECT_EQ(switcher->id, "switch");
  EXPECT_EQ(switcher->color, 1);
  // Option k selects key k of the page map below, so the ten labels and the ten keys must stay in
  // the same order.
  EXPECT_EQ(switcher->items.at(0).items.at(0).get<PatchControllerPanelItem::Switcher>()->options,
            (std::vector<std::string>{"Common", "A", "B", "C", "D", "Pitch", "Filter", "Amp", "LFO", "Ctrl"}));
  // The voice page has no prefix, so these switches spell out the full path from common.
  EXPECT_EQ(rowsOf(paged.builders[1]),
            (std::vector<Strings>{{"A@_common_tone_0_on", "B@_common_tone_1_on", "C@_common_tone_2_on", "D@_common_tone_3_on"}}));
  EXPECT_EQ(paged.builders[1].get<PatchControllerBuilder::Panel>()->color, 1);
  EXPECT_EQ(JD990PagesFixture::describe(paged.layout),
            (Strings{"row switch:12 on:4 [top,bottom]", "row page:1 [top,bottom]", "col switch:1 page:8 [leading]"}));

  const auto* map = paged.pages.get<PatchControllerPageSetup::Map>();
  ASSERT_TRUE(map);
  EXPECT_EQ(map->keys, (std::vector<SynthPath>{{common}, {tone, i(0)}, {tone, i(1)}, {tone, i(2)}, {tone, i(3)}, {pitch}, {filter}, {amp}, {lfo}, {ctrl}}));
  // Ten keys need just seven pages, because the four tone keys share the one stored under {tone}.
  EXPECT_EQ(map->pages.size(), 7u);
  // Segment "Common" edits common/level; segment "C" is the tone page at index 2.
  EXPECT_EQ(rowsOf(builder(*pageAt(0).first, "level"))[0][0], "Level@_level");
  EXPECT_EQ(fields(*pageAt(0).first).prefix->get<PatchControllerPrefix::Fixed>()->path, SynthPath{common});
  // This compares page pointers, so jd990VoiceController() must hand out the same page object on
  // repeated calls.
  EXPECT_EQ(pageAt(3), (std::pair<const PatchController*, int>{map->pages.at({tone}).get(), 2}));
  EXPECT_EQ(JD990PagesFixture::controlCounts(*pageAt(3).first, pageAt(3).second).count({tone, i(2), level}), 1u);
}

TEST(JD990VoicePage, Palettes) {
  // `key` is a position in the voice page's key list: 5 is Pitch, after Common and the four tones.
  struct Case {
    std::size_t key;
    const char* pasteType;
    const PatchController& section;
  };
  const Case cases[] = {{5, "Pitch", jd990PitchPaletteController()},
                        {6, "Filter", jd990FilterPaletteController()},
                        {7, "Amp", jd990AmpPaletteController()},
                        {8, "LFO", jd990LfoPaletteController()},
                        {9, "Ctrl", jd990CtrlPaletteController()}};
  for (const auto& c : cases) {
    const auto& palettes = *pageAt(c.key).first;
    const auto* copies = fields(palettes).builders.at(0).get<PatchControllerBuilder::Children>();
    ASSERT_TRUE(copies) << c.pasteType;
    EXPECT_EQ(copies->count, 4) << c.pasteType;
    const auto& copy = *copies->child;
    EXPECT_EQ(fields(copy).prefix->get<PatchControllerPrefix::Index>()->path, SynthPath{tone}) << c.pasteType;
    EXPECT_EQ(menu(copy, c.pasteType).pasteboardType(), std::string("com.mrkwl.") + c.pasteType);
    // The copy shows the section page as "vc".
    const auto& vc = child(copy, "vc");
    // Only the builder ids are compared, which shows that the copy embeds the same section without
    // requiring the same object.
    EXPECT_EQ(builderIds(vc), builderIds(c.section)) << c.pasteType;
    for (int n = 0; n < 4; ++n) {
      EXPECT_EQ(onIndex(copy, n), (Strings{"setCtrlLabel(_button, " + JD800::toneLetter(n) + ")"})) << c.pasteType;
      const SynthPath on = JD800::toneOnPath(n);
      const auto off = stateOf(Event::valuesChange({on}), SynthPathInts{{on, 0}}, SynthPath{tone, i(n)}, n);
      // The effect names "vc", so the embedded section is dimmed, whereas the tone page dims its
      // own panel.
      EXPECT_EQ(onStateText(copy, off), (Strings{"dimPanel(true, vc, -)"})) << c.pasteType << n;
      // Another tone's switch leaves this copy alone.
      const SynthPath other = JD800::toneOnPath((n + 1) % 4);
      EXPECT_TRUE(onStateText(copy, stateOf(Event::valuesChange({other}), SynthPathInts{{other, 0}}, SynthPath{tone, i(n)}, n)).empty());
    }
  }
  EXPECT_EQ(JD800::toneLetter(0), "A");
  EXPECT_EQ(JD800::toneLetter(3), "D");
}

}  // namespace JD990VoiceEditorTests
