// The M1 program page descriptions: the effect panel following its type, the envelope displays
// and their menus, the oscillator mode's dimming and drum-kit select, and the Oscillators page's
// whole-oscillator copy.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Drell/M1/M1Pages.h"
#include "Fixtures/SeededRandom.h"
#include "Omberly/PageEffectsFixture.h"
#include "ZVAPI/Pages/PatchControllerState.h"
#include "ZVAPI/Vocabulary/NumberFormat.h"
#include "ZVAPI/Vocabulary/Random.h"

// Names of this file stay its own where test files are compiled together.
namespace M1ProgramPageTests {

using namespace zv;
using namespace zv::sp;
using namespace Drell::M1;
using namespace PageEffects;
using zv::testing::answer;
using Cmd = PatchControllerDisplay::PathCommand;

namespace {

/// What the type effect answers for effect 1 holding these values (local to fx/0).
Strings typeAnswer(int storedType, const std::vector<std::pair<SynthPath, int>>& local = {}) {
  SynthPathInts values{{{fx, i(0), sp::type}, storedType}};
  for (const auto& [path, v] : local) values.set(SynthPath{fx, i(0)} + path, v);
  return answer(m1FxTypeEffect(), replaced(values, SynthPath{fx, i(0)}));
}

/// The outline of a display item for these parameter values, every point through the display's
/// transform, as "x,y" texts.
Strings outline(const PatchControllerPanelItem& item, const SynthPathInts& params) {
  const auto& d = std::get<PatchControllerPanelItem::DisplayItem>(item.kind);
  DisplayValues values;
  for (const auto& map : d.maps) {
    if (map.get<PatchControllerDisplayMap::Const>()) {
      values[map.displayKey()] = map.map(0);
    } else {
      values[map.displayKey()] = map.map(params[map.get<PatchControllerDisplayMap::Src>()->path].value_or(0));
    }
  }
  std::vector<DisplayPoint> points;
  PatchControllerDisplay::AffineTransform transform;
  for (const auto& c : d.display.commands(values)) {
    if (const auto* m = c.get<Cmd::Move>()) points.push_back(m->to);
    if (const auto* l = c.get<Cmd::AddLine>()) points.push_back(l->to);
    if (const auto* a = c.get<Cmd::Apply>()) transform = PatchControllerDisplay::AffineTransform::of(a->commands);
  }
  Strings out;
  for (const auto& p : points) {
    const auto t = transform.apply(p);
    out.push_back(formatNumber("%g", t.x) + "," + formatNumber("%g", t.y));
  }
  return out;
}

const PatchControllerEffect::EditMenu& menuOf(const PatchControllerEffect& effect) {
  return *effect.get<PatchControllerEffect::EditMenu>();
}

/// The option count a configCtrl answer gives the wave select.
std::size_t waveOptionCount(const PatchControllerAttrChanges& changes) {
  for (const auto& c : changes) {
    if (const auto* config = std::get_if<PatchControllerAttrChange::ConfigCtrl>(&c.kind)) {
      if (const auto* span = std::get_if<PatchControllerConfigParam::Span>(&config->param.kind)) return span->span.options().size();
    }
  }
  return 0;
}

}  // namespace

TEST(M1ProgramPage, TheEffectPanelFollowsItsType) {
  // Stored byte v selects type index v - 1: 27 is Delay/Room, a dual type with two balances.
  const auto dual = typeAnswer(27);
  EXPECT_TRUE(contains(dual, "setCtrlLabel(_balance_left, Bal 1)"));
  EXPECT_TRUE(contains(dual, "dimItem(false, _balance_right, 0)"));
  const auto single = typeAnswer(25);  // Rotary Speaker
  EXPECT_TRUE(contains(single, "setCtrlLabel(_balance_left, Balance)"));
  EXPECT_TRUE(contains(single, "dimItem(true, _balance_right, 0)"));

  // "Thru": no balance, no knobs.
  Strings thru{"dimItem(true, _balance_left, 0)", "setCtrlLabel(_balance_left, Balance)", "dimItem(true, _balance_right, 0)"};
  for (int k = 0; k < 8; ++k) thru.push_back("dimItem(true, _param_" + std::to_string(k) + ", 0)");
  EXPECT_EQ(typeAnswer(0), thru);

  // Phase Shifter 1 (stored 16): five knobs, P6-P8 hidden.
  const auto phaser = typeAnswer(16, {{{param, i(3)}, 0xB5}});
  EXPECT_EQ(Strings(phaser.begin() + 3, phaser.begin() + 7), (Strings{"dimItem(false, _param_0, 0)", "setCtrlLabel(_param_0, Depth)",
                                                                      "configCtrl(_param_0, span 0...99+0)", "setValue(_param_0, 0)"}));
  EXPECT_TRUE(contains(phaser, "setCtrlLabel(_param_4, Manual)"));
  EXPECT_TRUE(contains(phaser, "configCtrl(_param_1, span 0...216+0)"));
  EXPECT_TRUE(contains(phaser, "setValue(_param_3, -75)"));
  for (int k = 5; k < 8; ++k) EXPECT_TRUE(contains(phaser, "dimItem(true, _param_" + std::to_string(k) + ", 0)")) << k;
  EXPECT_EQ(phaser.size(), 3u + 5 * 4 + 3);

  // Stereo Chorus 2 (index 12): the wave slot shows bit 0 alone.
  EXPECT_TRUE(contains(typeAnswer(13, {{{param, i(2)}, 0x03}}), "setValue(_param_2, 1)"));
  // Stereo Delay (index 9): slots 0 and 1 are one word.
  EXPECT_TRUE(contains(typeAnswer(10, {{{param, i(0)}, 0xF4}, {{param, i(1)}, 0x01}}), "setValue(_param_0, 500)"));
  // Hall (index 0): "EQ Hi" runs from -12, "E/R Lvl" from 0.
  const auto hall = typeAnswer(1, {{{param, i(6)}, 0xF4}, {{param, i(4)}, 0xF4}});
  EXPECT_TRUE(contains(hall, "setValue(_param_6, -12)"));
  EXPECT_TRUE(contains(hall, "setValue(_param_4, 244)"));

  // The switcher: effect 2 relabels the select and the knobs follow fx/1/type.
  EXPECT_EQ(onIndex(m1ProgramFxPanel(), 1), (Strings{"setCtrlLabel(_type, Effect 2)"}));
  EXPECT_EQ(onIndex(m1ProgramFxPanel(), 0), (Strings{"setCtrlLabel(_type, Effect 1)"}));
  const auto second = onStateText(m1ProgramFxPanel(),
                                  stateOf(PatchControllerState::Event::prefixChange(),
                                          SynthPathInts{{{fx, i(0), sp::type}, 0}, {{fx, i(1), sp::type}, 27}}, SynthPath{fx, i(1)}, 1));
  EXPECT_TRUE(contains(second, "setCtrlLabel(_balance_left, Bal 1)"));

  // The combination's form has no switcher; the program's has it first.
  EXPECT_EQ(rowsOf(builder(m1CombiFxPanelItem(), ""))[0][0], "Balance@_balance_left");
  const auto& programRow = builder(m1ProgramFxPanel(), "").get<PatchControllerBuilder::Grid>()->items[0].items;
  const auto& combiRow = builder(m1CombiFxPanelItem(), "").get<PatchControllerBuilder::Grid>()->items[0].items;
  ASSERT_EQ(programRow.size(), combiRow.size() + 1);
  const auto* fxSwitch = programRow[0].get<PatchControllerPanelItem::Switcher>();
  ASSERT_TRUE(fxSwitch);
  EXPECT_EQ(fxSwitch->label, "FX");
  EXPECT_EQ(fxSwitch->options, (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(rowsOf(m1FxRoutingPanel())[0],
            (Strings{"Placement@_routing", "Out 3 Pan@_out_2_pan", "Out 4 Pan@_out_3_pan", "Fx1 On@_0_on", "Fx2 On@_1_on"}));
}

TEST(M1ProgramPage, EnvelopeDisplaysAndTheirMenus) {
  // Everything at 0: level 0 (half height, bipolar) up to the plateau's end at 0.2, then flat.
  EXPECT_EQ(outline(m1FilterEgDisplay(), {}),
            (Strings{"-0.05,0.475", "0,0.5", "0,0.5", "0,0.5", "0,0.5", "0.2,0.5", "0.2,0.5", "1,0.5", "1.05,0.475"}));
  EXPECT_EQ(outline(m1AmpEgDisplay(), {}), (Strings{"-0.05,-0.05", "0,0", "0,0", "0,0", "0,0", "0.2,0", "0.2,0", "1,0", "1.05,-0.05"}));
  const auto pitchOutline = outline(m1PitchEgDisplay(),
                                    SynthPathInts{{{pitch, env, attack}, 99}, {{pitch, env, decay}, 99}, {{pitch, env, release}, 99}});
  // Start, attack, decay, plateau, release: the release ends at the right edge.
  ASSERT_EQ(pitchOutline.size(), 8u);
  EXPECT_EQ(Strings(pitchOutline.begin() + 1, pitchOutline.begin() + 6), (Strings{"0,0.5", "0.25,0.5", "0.5,0.5", "0.75,0.5", "1,0.5"}));

  EXPECT_EQ(menuOf(m1AmpEnvMenu()).init(0), (std::vector<int>{0, 99, 0, 99, 0, 99, 25}));
  EXPECT_EQ(menuOf(m1FilterEnvMenu()).init(0), (std::vector<int>{0, 0, 0, 0, 0, 0, 20, 0}));
  EXPECT_EQ(menuOf(m1PitchEnvMenu()).init(0), (std::vector<int>(6, 0)));

  // A filter envelope copied under oscillator 1 pastes as the same relative values under 2.
  SynthPathInts values;
  const auto& filterPaths = menuOf(m1FilterEnvMenu()).pathsFn(0);
  for (std::size_t k = 0; k < filterPaths.size(); ++k)
    values.set(SynthPath{osc, i(0), filter} + filterPaths[k], static_cast<int>(k) * 7 - 20);
  const auto pasted = copyPaste(menuOf(m1FilterEnvMenu()), replaced(values, SynthPath{osc, i(0), filter}), menuOf(m1FilterEnvMenu()), 1);
  ASSERT_EQ(pasted.count(), filterPaths.size());
  EXPECT_EQ(pasted[SynthPath({env, release, level})], 7 * 7 - 20);
  EXPECT_NE(menuOf(m1FilterEnvMenu()).pasteboardType(), menuOf(m1AmpEnvMenu()).pasteboardType());

  ScopedRandomSource source(zv::testing::seeded(159));
  bool low = false, high = false;
  for (int round = 0; round < 2000; ++round) {
    for (int v : menuOf(m1AmpEnvMenu()).rand(0)) ASSERT_TRUE(v >= 0 && v < 99) << v;
    const auto p = m1PitchEnvRandom();
    const auto f = m1FilterEnvRandom();
    for (int v : {p[0], p[2], p[5], f[1], f[3], f[5], f[7]}) {
      ASSERT_TRUE(v >= -99 && v <= 99) << v;
      low = low || v == -99;
      high = high || v == 99;
    }
    for (int v : {p[1], p[3], p[4], f[0], f[2], f[4], f[6]}) ASSERT_TRUE(v >= 0 && v < 99) << v;
  }
  EXPECT_TRUE(low);
  EXPECT_TRUE(high);
}

TEST(M1ProgramPage, OscillatorTwoDimsOutsideDoubleAndOscillatorOnePlaysDrumKits) {
  struct Case {
    int mode;
    int shown;
    bool dimmed;
  };
  for (const auto& c : std::vector<Case>{{0, 0, false}, {0, 1, true}, {1, 0, false}, {1, 1, false}, {2, 0, false}, {2, 1, true}}) {
    SCOPED_TRACE(std::to_string(c.mode) + " " + std::to_string(c.shown));
    const std::string dim = c.dimmed ? "true" : "false";
    EXPECT_EQ(onStateText(m1OscBlock(), replaced(SynthPathInts{{{osc, mode}, c.mode}}, SynthPath{osc, i(c.shown)}, c.shown)),
              (Strings{"dimPanel(" + dim + ", osc, -)", "dimPanel(" + dim + ", vdf, -)", "dimPanel(" + dim + ", vda, -)"}));
  }

  const auto waveFor = [](int mode, int osc) {
    const auto effect = m1WaveLabelEffect();
    return effect.get<PatchControllerEffect::Change>()->fn(
        replaced(SynthPathInts{{{sp::osc, sp::mode}, mode}}, SynthPath{sp::osc, i(osc)}, osc), {});
  };
  EXPECT_EQ(zv::testing::describeAll(waveFor(2, 0))[0], "setCtrlLabel(_wave, Drum Kit)");
  EXPECT_EQ(waveOptionCount(waveFor(2, 0)), 4u);
  EXPECT_EQ(zv::testing::describeAll(waveFor(2, 1))[0], "setCtrlLabel(_wave, Multisound)");
  EXPECT_EQ(waveOptionCount(waveFor(2, 1)), 200u);
  EXPECT_EQ(zv::testing::describeAll(waveFor(1, 0))[0], "setCtrlLabel(_wave, Multisound)");
  // The effect only relabels: it asks for no value change.
  for (const auto& text : zv::testing::describeAll(waveFor(2, 0))) EXPECT_EQ(text.find("setValue"), std::string::npos) << text;
}

TEST(M1ProgramPage, TheOscillatorsPageCopiesAWholeOscillator) {
  const auto& paths = m1OscRelativePaths();
  // The wave and octave first, as the program's list has them, then the 52 of the block.
  EXPECT_EQ(paths.size(), 54u);
  EXPECT_EQ(paths[0], SynthPath{wave});
  EXPECT_EQ(paths[1], SynthPath{octave});
  EXPECT_EQ(paths[2], (SynthPath{pitch, env, start}));
  EXPECT_NE(std::find(paths.begin(), paths.end(), SynthPath{amp, env, sp::time, velo, release}), paths.end());

  EXPECT_EQ(onIndex(m1OscColumn(), 1), (Strings{"setCtrlLabel(_button, Osc 2)"}));
  EXPECT_EQ(onIndex(m1OscColumn(), 0), (Strings{"setCtrlLabel(_button, Osc 1)"}));
  EXPECT_EQ(rowsOf(builder(m1OscColumn(), "cut"))[0], (Strings{"Cutoff@_filter_cutoff"}));

  // Every parameter of oscillator 1, pasted on oscillator 2; wave and octave included.
  SynthPathInts values{{{osc, i(0), wave}, 42}, {{osc, i(0), octave}, -1}};
  for (std::size_t k = 0; k < paths.size(); ++k) {
    if (!values[SynthPath{osc, i(0)} + paths[k]]) values.set(SynthPath{osc, i(0)} + paths[k], static_cast<int>(k % 3) - 1);
  }
  const auto& oscMenu = menu(m1OscColumn(), "M1.Osc");
  const auto pasted = copyPaste(oscMenu, replaced(values, SynthPath{osc, i(0)}), oscMenu, 1);
  ASSERT_EQ(pasted.count(), paths.size());
  for (const auto& p : paths) {
    const SynthPath from = SynthPath{osc, i(0)} + p;
    EXPECT_EQ(pasted[p], values[from]) << p.stringPath();
  }
  EXPECT_EQ(pasted[SynthPath{wave}], 42);
  EXPECT_EQ(pasted[SynthPath{octave}], -1);

  // In Single mode the right column's four panels dim, the left's never.
  EXPECT_EQ(onStateText(m1OscColumn(), replaced(SynthPathInts{{{osc, mode}, 0}}, SynthPath{osc, i(1)}, 1)),
            (Strings{"dimPanel(true, osc, -)", "dimPanel(true, vdf, -)", "dimPanel(true, vda, -)", "dimPanel(true, cut, -)"}));
  EXPECT_EQ(onStateText(m1OscColumn(), replaced(SynthPathInts{{{osc, mode}, 0}}, SynthPath{osc, i(0)}, 0)),
            (Strings{"dimPanel(false, osc, -)", "dimPanel(false, vdf, -)", "dimPanel(false, vda, -)", "dimPanel(false, cut, -)"}));
}

}  // namespace M1ProgramPageTests
