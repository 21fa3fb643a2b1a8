#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "JD990PagesFixture.h"
#include "Omberly/PageEffectsFixture.h"
#include "Velkor/LA/LA.h"
#include "Velkor/LA/LATonePages.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Vocabulary/SynthPathTree.h"

// Names of this file stay its own where test files are compiled together.
namespace LATonePagesTests {

using namespace zv;
using namespace zv::sp;
using namespace Velkor::LA;
using namespace PageEffects;
using zv::testing::answer;
using Event = PatchControllerState::Event;

namespace {

/// A partial's values as a page under [tone, n] sees them: full paths, with the two structures.
SynthPathInts toneValues(int structure0, int structure1, int n, int waveValue, int pcmWave = 40) {
  SynthPathInts values;
  values.set({common, structure, i(0)}, structure0);
  values.set({common, structure, i(1)}, structure1);
  values.set({tone, i(n), wave}, waveValue);
  values.set({tone, i(n), pcm, wave}, pcmWave);
  return values;
}

PatchControllerState loaded(SynthPathInts values, int n) {
  return stateOf(Event::patchReplace(), std::move(values), SynthPath{tone, i(n)}, n);
}

PatchControllerState changed(SynthPathInts values, std::vector<SynthPath> paths, int n) {
  return stateOf(Event::valuesChange(std::move(paths)), std::move(values), SynthPath{tone, i(n)}, n);
}

const PatchControllerEffect& effectAt(const PatchController& page, std::size_t k) { return fields(page).effects.at(k); }

/// What a configCtrl of the answer to `effect` offers, by value.
std::optional<OptionMap> configuredOptions(const PatchControllerEffect& effect, const PatchControllerState& state, const SynthPath& path) {
  const auto* c = effect.get<PatchControllerEffect::Change>();
  if (!c) return std::nullopt;
  for (const auto& a : c->fn(state, {})) {
    const auto* config = a.get<PatchControllerAttrChange::ConfigCtrl>();
    if (!config || config->path != path) continue;
    if (const auto* span = config->param.get<PatchControllerConfigParam::Span>()) return span->span.options();
  }
  return std::nullopt;
}

const PatchControllerPanelItem::DisplayItem& displayOf(const LAEnvDisplay& d) {
  const auto* item = d.first.get<PatchControllerPanelItem::DisplayItem>();
  if (!item) throw std::logic_error("not a display");
  return *item;
}

/// The display values its maps make of parameter values (full paths under the panel).
DisplayValues displayValues(const LAEnvDisplay& d, const SynthPathInts& params) {
  DisplayValues out;
  for (const auto& m : displayOf(d).maps) {
    const auto* src = m.get<PatchControllerDisplayMap::Src>();
    if (!src) continue;
    if (const auto v = params[src->path]) out[m.displayKey()] = m.map(*v);
  }
  return out;
}

/// The heights of the points the display draws, after any transform it applies.
std::vector<double> drawnHeights(const LAEnvDisplay& d, const DisplayValues& values) {
  const auto commands = displayOf(d).display.commands(values);
  PatchControllerDisplay::AffineTransform t;
  for (const auto& c : commands) {
    if (const auto* a = c.get<PatchControllerDisplay::PathCommand::Apply>()) t = PatchControllerDisplay::AffineTransform::of(a->commands);
  }
  std::vector<double> out;
  for (const auto& c : commands) {
    if (const auto* l = c.get<PatchControllerDisplay::PathCommand::AddLine>()) out.push_back(t.apply(l->to).y);
  }
  return out;
}

std::vector<SynthPath> envMenuPaths(const SynthPath& prefix) {
  std::vector<SynthPath> out;
  for (int n = 0; n < 4; ++n) out.push_back(prefix + SynthPath{level, i(n)});
  for (int n = 0; n < 5; ++n) out.push_back(prefix + SynthPath{zv::sp::time, i(n)});
  return out;
}

}  // namespace

// ---- Panels following the partial's kind ----

TEST(LATonePanels, APcmPartialHidesPulseWidthNamesItsBankAndDimsTheFilter) {
  const auto& pitchPage = laPitchController();
  // Partial 1 under structure 2 (shown as 3): a PCM partial.
  const auto pcm = loaded(toneValues(2, 0, 0, 3), 0);
  EXPECT_EQ(answer(effectAt(pitchPage, 1), pcm),
            (Strings{"dimItem(true, _pw, 0)", "dimItem(true, _pw_velo, 0)", "dimItem(false, _pcm_wave, 0)", "setCtrlLabel(_wave, Bank)",
                     "configCtrl(_wave, span options)"}));
  EXPECT_EQ(configuredOptions(effectAt(pitchPage, 1), pcm, {wave}), (OptionMap{{0, "Bank 1"}, {2, "Bank 2"}}));
  // A stored 3 (saw, bank 2) shows as "Bank 2".
  EXPECT_EQ(answer(effectAt(pitchPage, 6), pcm), (Strings{"setValue(_wave, 2)"}));
  EXPECT_EQ(answer(effectAt(pitchPage, 5), pcm), (Strings{"setValue(_pcm_wave, 40)"}));
  EXPECT_EQ(answer(effectAt(laFilterController(), 1), pcm), (Strings{"dimPanel(true, -, 0.2)"}));
  EXPECT_EQ(answer(effectAt(laFilterPaletteController(), 1), pcm), (Strings{"dimPanel(true, -, 0.2)"}));

  // The same partial under structure 0: a synthesizer partial.
  const auto synth = loaded(toneValues(0, 0, 0, 3), 0);
  EXPECT_EQ(answer(effectAt(pitchPage, 1), synth),
            (Strings{"dimItem(false, _pw, 0)", "dimItem(false, _pw_velo, 0)", "dimItem(true, _pcm_wave, 0)", "setCtrlLabel(_wave, Wave)",
                     "configCtrl(_wave, span options)"}));
  EXPECT_EQ(configuredOptions(effectAt(pitchPage, 1), synth, {wave}),
            (OptionMap{{0, "Square 1"}, {1, "Saw 1"}, {2, "Square 2"}, {3, "Saw 2"}}));
  EXPECT_EQ(answer(effectAt(pitchPage, 6), synth), (Strings{"setValue(_wave, 3)"}));
  EXPECT_EQ(answer(effectAt(laFilterController(), 1), synth), (Strings{"dimPanel(false, -, 0.2)"}));

  // The second partial of the pair is a synthesizer partial under structure 2, the first is
  // not under 4.
  EXPECT_EQ(answer(effectAt(laFilterController(), 1), loaded(toneValues(2, 0, 1, 0), 1)), (Strings{"dimPanel(false, -, 0.2)"}));
  EXPECT_EQ(answer(effectAt(laFilterController(), 1), loaded(toneValues(4, 0, 1, 0), 1)), (Strings{"dimPanel(true, -, 0.2)"}));
}

TEST(LATonePanels, TheBankBitPicksTheSampleNamesAndLeavesTheSample) {
  const auto& pitchPage = laPitchController();
  // [wave] from 1 to 2 on a PCM partial: the select's names move to bank 2.
  SynthPathInts values = toneValues(5, 0, 0, 2, 10);
  const auto state = changed(values, {{tone, i(0), wave}}, 0);
  EXPECT_EQ(answer(effectAt(pitchPage, 3), state), (Strings{"configCtrl(_pcm_wave, span options)"}));
  const auto bank2 = configuredOptions(effectAt(pitchPage, 3), state, {pcm, wave});
  ASSERT_TRUE(bank2);
  EXPECT_EQ(bank2->size(), 128u);
  EXPECT_EQ(bank2->at(10), "High Hat* LP");
  EXPECT_EQ(bank2->at(127), "Jam 34 LP");
  values.set({tone, i(0), wave}, 1);
  const auto bank1 = configuredOptions(effectAt(pitchPage, 3), changed(values, {{tone, i(0), wave}}, 0), {pcm, wave});
  ASSERT_TRUE(bank1);
  EXPECT_EQ(bank1->at(10), "High Hat LP");
  // Nothing on the page writes the sample: only what the select and the "Wave" control show.
  for (const auto& line : onStateText(pitchPage, state)) EXPECT_EQ(line.find("patchChange"), std::string::npos) << line;
  EXPECT_EQ(answer(effectAt(pitchPage, 6), state), (Strings{"setValue(_wave, 2)"}));
  // The wave control writes what it shows, unchanged.
  EXPECT_EQ(onControl(pitchPage, {wave}, state, {{{wave}, 2}}), (Strings{"patchChange(params _wave=2)"}));
}

TEST(LATonePanels, EachPairFollowsItsOwnStructure) {
  const auto& pitchPage = laPitchController();
  // Partial 4 reads structure 3/4: a change of structure 1/2 leaves it as it is.
  SynthPathInts values = toneValues(5, 0, 3, 1);
  const auto other = changed(values, {{common, structure, i(0)}}, 3);
  EXPECT_EQ(answer(effectAt(pitchPage, 1), other), Strings{});
  EXPECT_EQ(answer(effectAt(pitchPage, 6), other), Strings{});
  EXPECT_EQ(answer(effectAt(laFilterController(), 1), other), Strings{});
  // Its own structure turning to 11 (shown as 12) makes it PCM, and the "Wave" control shows
  // the bank bit of the stored wave.
  values.set({common, structure, i(1)}, 11);
  const auto own = changed(values, {{common, structure, i(1)}}, 3);
  EXPECT_EQ(answer(effectAt(pitchPage, 1), own).at(3), "setCtrlLabel(_wave, Bank)");
  EXPECT_EQ(answer(effectAt(pitchPage, 6), own), (Strings{"setValue(_wave, 0)"}));

  // No prefix, or none with a partial index, gives nothing.
  EXPECT_EQ(answer(effectAt(pitchPage, 1), stateOf(Event::patchReplace(), values)), Strings{});
  EXPECT_EQ(answer(effectAt(laFilterController(), 1), stateOf(Event::patchReplace(), values, SynthPath{tone})), Strings{});
  EXPECT_EQ(laPartialIsSynth(stateOf(Event::patchReplace(), values), false), std::nullopt);
  EXPECT_EQ(laPartialIsSynth(loaded(values, 3), false), std::optional<bool>(false));
  EXPECT_EQ(laPartialIsSynth(loaded(values, 2), true), std::optional<bool>(true));
}

// ---- Envelope displays ----

TEST(LATonePanels, EnvelopeDisplays) {
  // The pitch envelope starts at its start level: 50 on the centre line, 100 at the top.
  for (const auto& [start, height] : std::vector<std::pair<int, double>>{{50, 0.5}, {100, 1.0}, {0, 0.0}}) {
    SynthPathInts params;
    params.set({pitch, env, level, i(-1)}, start);
    for (int n = 0; n < 4; ++n) params.set({pitch, env, level, i(n)}, 50);
    const auto heights = drawnHeights(laPitchEnvDisplay(), displayValues(laPitchEnvDisplay(), params));
    ASSERT_FALSE(heights.empty());
    EXPECT_DOUBLE_EQ(heights.front(), height) << start;
  }
  // Four points, held after the third ("Sus L"): start, L1, L2, Sus L, Sus L held, End L to the end.
  SynthPathInts pitchParams;
  const int pitchLevels[] = {100, 0, 75, 25};
  for (int n = 0; n < 4; ++n) pitchParams.set({pitch, env, level, i(n)}, pitchLevels[n]);
  pitchParams.set({pitch, env, level, i(-1)}, 50);
  auto pitchHeights = drawnHeights(laPitchEnvDisplay(), displayValues(laPitchEnvDisplay(), pitchParams));
  ASSERT_EQ(pitchHeights.size(), 8u);
  // The last line closes the shape below the ground.
  EXPECT_LT(pitchHeights.back(), 0.5);
  pitchHeights.pop_back();
  EXPECT_EQ(pitchHeights, (std::vector<double>{0.5, 1.0, 0.0, 0.75, 0.75, 0.25, 0.25}));

  // Filter and amplifier: five points held after the fourth, the sustain level; the fifth level
  // has no parameter and reads 0.
  const auto fiveHeights = [](const LAEnvDisplay& d, const SynthPath& prefix) {
    SynthPathInts params;
    const int levels[] = {100, 60, 40, 80};
    for (int n = 0; n < 4; ++n) params.set(prefix + SynthPath{level, i(n)}, levels[n]);
    for (int n = 0; n < 5; ++n) params.set(prefix + SynthPath{zv::sp::time, i(n)}, 10);
    return drawnHeights(d, displayValues(d, params));
  };
  const std::vector<double> five{0.0, 1.0, 0.6, 0.4, 0.8, 0.8, 0.0, 0.0, -0.05};
  EXPECT_EQ(fiveHeights(laFilterEnvDisplay(), {filter, env}), five);
  EXPECT_EQ(fiveHeights(laAmpEnvDisplay(), {env}), five);

  // One copy menu for all three, over the same list under each envelope.
  const std::pair<const LAEnvDisplay*, SynthPath> menus[] = {
      {&laPitchEnvDisplay(), {pitch, env}}, {&laFilterEnvDisplay(), {filter, env}}, {&laAmpEnvDisplay(), {env}}};
  for (const auto& [d, prefix] : menus) {
    const auto* m = d->second.get<PatchControllerEffect::EditMenu>();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->type, "D110Envelope");
    EXPECT_EQ(m->path, std::optional<SynthPath>(SynthPath{env}));
    EXPECT_EQ(m->pathsFn(0), envMenuPaths(prefix));
    EXPECT_EQ(d->first.id(), std::optional<SynthPath>(SynthPath{env}));
  }
  // The amplifier panel reads its envelope under [amp].
  EXPECT_EQ(fields(laAmpController()).prefix->path(0), std::optional<SynthPath>(SynthPath{amp}));
  EXPECT_EQ(fields(laAmpPaletteController()).prefix->path(0), std::optional<SynthPath>(SynthPath{amp}));
}

// ---- The tone page ----

TEST(LAToneEditor, SwitcherPagesAndPalettes) {
  const auto* paged = laToneController().get<PatchController::Paged>();
  ASSERT_TRUE(paged);
  const auto* switcher = paged->builders.at(0).get<PatchControllerBuilder::Panel>();
  ASSERT_TRUE(switcher);
  EXPECT_EQ(switcher->id, "switch");
  ASSERT_EQ(switcher->items.size(), 1u);
  const auto* sw = switcher->items[0].items.at(0).get<PatchControllerPanelItem::Switcher>();
  ASSERT_TRUE(sw);
  EXPECT_EQ(sw->options, (std::vector<std::string>{"1", "2", "3", "4", "Pitch", "Filter", "Amp"}));
  const auto* structs = paged->builders.at(1).get<PatchControllerBuilder::Panel>();
  ASSERT_TRUE(structs);
  EXPECT_EQ(rowsOf(paged->builders.at(1)),
            (std::vector<Strings>{{"Structure 1/2@_common_structure_0", "Structure 3/4@_common_structure_1", "Partial 1@_common_tone_0_on",
                                   "2@_common_tone_1_on", "3@_common_tone_2_on", "4@_common_tone_3_on", "Env Mode@_common_env_sustain"}}));
  const auto* map = paged->pages.get<PatchControllerPageSetup::Map>();
  ASSERT_TRUE(map);
  EXPECT_EQ(map->keys,
            (std::vector<SynthPath>{{partial, i(0)}, {partial, i(1)}, {partial, i(2)}, {partial, i(3)}, {pitch}, {filter}, {amp}}));
  for (int k = 0; k < 4; ++k) EXPECT_EQ(paged->pages.page(k).get(), paged->pages.page(0).get()) << k;

  // The section pages: four palettes under [tone, n], the tone's partials, "Partial 1" ...
  // "Partial 4", each fading with its partial's switch; partial 2 off.
  SynthPathInts values;
  for (int n = 0; n < 4; ++n) values.set({common, tone, i(n), on}, n == 1 ? 0 : 1);
  const std::pair<int, std::string> sections[] = {{4, "DXXPitch"}, {5, "DXXFilter"}, {6, "DXXAmp"}};
  for (const auto& [k, type] : sections) {
    const auto& palettes = *paged->pages.page(k);
    const auto* copies = fields(palettes).builders.at(0).get<PatchControllerBuilder::Children>();
    ASSERT_TRUE(copies) << type;
    EXPECT_EQ(copies->count, 4);
    const auto& copy = *copies->child;
    EXPECT_EQ(fields(copy).prefix->path(2), std::optional<SynthPath>(SynthPath{tone, i(2)}));
    EXPECT_EQ(onIndex(copy, 0), (Strings{"setCtrlLabel(_button, Partial 1)"})) << type;
    EXPECT_EQ(onIndex(copy, 3), (Strings{"setCtrlLabel(_button, Partial 4)"})) << type;
    EXPECT_EQ(menu(copy, type).pasteboardType(), "com.mrkwl." + type);
    for (int n = 0; n < 4; ++n) {
      const auto state = stateOf(Event::patchReplace(), values, SynthPath{tone, i(n)}, n);
      EXPECT_EQ(onStateText(copy, state), (Strings{n == 1 ? "dimPanel(true, -, -)" : "dimPanel(false, -, -)"})) << type << " " << n;
    }
  }
}

TEST(LAToneEditor, PartialPage) {
  const auto& page = laPartialController();
  EXPECT_EQ(builderIds(page), (Strings{"pitch", "filter", "amp", "button", "space"}));
  EXPECT_EQ(fields(page).prefix->path(1), std::optional<SynthPath>(SynthPath{tone, i(1)}));
  // Page "3" edits partial 3: its cutoff knob writes [tone, 2, cutoff].
  const auto counts = JD990PagesFixture::controlCounts(page, 2);
  EXPECT_EQ(counts.count({tone, i(2), cutoff}), 1u);
  EXPECT_EQ(counts.count({tone, i(0), cutoff}), 0u);
  EXPECT_EQ(counts.count({tone, i(2), amp, env, level, i(3)}), 1u);
  EXPECT_EQ(counts.count({tone, i(2), pcm, wave}), 1u);

  // The "Partial" menu copies the 58 partial parameters and nothing of Tone Common.
  const auto& copy = menu(page, "D110Partial");
  EXPECT_EQ(copy.path, std::optional<SynthPath>(SynthPath{button}));
  const auto paths = copy.pathsFn(2);
  ASSERT_EQ(paths.size(), 58u);
  for (std::size_t k = 0; k < paths.size(); ++k) EXPECT_EQ(paths[k], laTonePartialParms()[k].path) << k;
  EXPECT_FALSE(copy.init);
  EXPECT_FALSE(copy.rand);

  // Fades with its partial's switch: page "2" while partial 2 is off, the others not.
  SynthPathInts values;
  for (int n = 0; n < 4; ++n) values.set({common, tone, i(n), on}, n == 1 ? 0 : 1);
  EXPECT_EQ(onStateText(page, stateOf(Event::patchReplace(), values, SynthPath{tone, i(1)}, 1)), (Strings{"dimPanel(true, -, -)"}));
  EXPECT_EQ(onStateText(page, stateOf(Event::patchReplace(), values, SynthPath{tone, i(2)}, 2)), (Strings{"dimPanel(false, -, -)"}));
  EXPECT_EQ(onStateText(page, stateOf(Event::valuesChange({{common, tone, i(1), on}}), values, SynthPath{tone, i(1)}, 1)),
            (Strings{"dimPanel(true, -, -)"}));
}

}  // namespace LATonePagesTests
