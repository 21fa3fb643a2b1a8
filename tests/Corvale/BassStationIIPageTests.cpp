// The Bass Station II voice page: what it dims and relabels for the voice it shows, the LFO knob
// that follows its mode, the envelope menu, and that every parameter has a control.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Corvale/BassStationII/BassStationII.h"
#include "Omberly/PageEffectsFixture.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Pages/PatchControllerState.h"
#include "ZVAPI/Parameters/Parm.h"

// Names of this file stay its own where test files are compiled together.
namespace BassStationIIPageTests {

using namespace zv;
using namespace zv::sp;
using namespace PageEffects;
namespace Voice = Corvale::BassStationII::Voice;

namespace {

/// Every path a control of the page or of its child pages edits, with the child's prefix.
void collectBS2Paths(const PatchController& page, const SynthPath& prefix, std::set<SynthPath>& out) {
  // Child pages are walked by recursion, and only rows of a grid or a panel hold items. A builder
  // of another kind leaves rows null and is skipped.
  for (const auto& b : fields(page).builders) {
    if (const auto* c = b.get<PatchControllerBuilder::Child>()) {
      // A child's fixed prefix replaces the parent's and is not appended to it, so it has to be a
      // full path from the voice. A child without a fixed prefix is walked with an empty path.
      const auto* fixed = fields(*c->child).prefix ? fields(*c->child).prefix->get<PatchControllerPrefix::Fixed>() : nullptr;
      collectBS2Paths(*c->child, fixed ? fixed->path : SynthPath{}, out);
    }
    if (const auto* c = b.get<PatchControllerBuilder::Children>()) {
      // Repeated children are all filed under lfo and their index. That fits this page, where
      // "lfo*2" is the one repeated entry; a second repeated group would be given LFO paths here.
      for (int k = 0; k < c->count; ++k) collectBS2Paths(*c->child, {lfo, i(k)}, out);
    }
    const std::vector<PatchControllerBuilderRow>* rows = nullptr;
    if (const auto* g = b.get<PatchControllerBuilder::Grid>()) rows = &g->items;
    if (const auto* p = b.get<PatchControllerBuilder::Panel>()) rows = &p->items;
    if (!rows) continue;
    for (const auto& row : *rows) {
      for (const auto& item : row.items) {
        // Items of another kind, or without a path, edit nothing by themselves and add nothing.
        // The set folds a path that two controls share into one entry.
        if (const auto* basic = item.get<PatchControllerPanelItem::Basic>(); basic && basic->path) out.insert(prefix + *basic->path);
      }
    }
  }
}

const PatchController& lfoPage() { return Voice::lfoController(); }

}  // namespace

TEST(BassStationIIPage, PanelsAndEveryParameterHasAControl) {
  const auto& page = Voice::controller();
  EXPECT_EQ(builderIds(page),
            (Strings{"osc0", "osc1", "osc2", "sub", "lfo*2", "mod", "amp", "mix", "afx", "para", "filter", "fx", "wheel", "after", "arp"}));
  EXPECT_EQ(fields(page).layout.size(), 11u);
  EXPECT_EQ(rowsOf(builder(page, "wheel")).back(), (Strings{"Mod Wheel#-"}));
  EXPECT_EQ(rowsOf(builder(child(page, "osc2"), "")),
            (std::vector<Strings>{{"Osc 3@_wave", "Range@_octave", "Coarse@_coarse", "Fine@_fine", "Env Amt@_mod_env_pitch_amt",
                                   "LFO 1 Amt@_lfo_0_pitch_amt", "Mod Env→@_mod_env_pw_amt", "PW@_pw", "←LFO 2@_lfo_1_pw_amt"}}));
  // The "?" stands where the title depends on which LFO is shown. The page sets it by index, as
  // TheLfoKnobFollowsTheMode checks.
  EXPECT_EQ(rowsOf(builder(lfoPage(), "")),
            (std::vector<Strings>{{"?@_wave", "Delay@_delay", "Speed#_speed"}, {"Key Sync@_key_sync", "Slew@_slew", "Mode@_time_sync"}}));

  std::set<SynthPath> edited;
  // Comparing two sets catches both directions: a parameter that no control edits, and a control
  // whose path is in no parameter.
  collectBS2Paths(page, {}, edited);
  std::set<SynthPath> expected;
  for (const auto& parm : Voice::parms()) expected.insert(parm.path);
  // The LFO speeds and divisions are edited through the one knob that follows the mode.
  for (int k = 0; k < 2; ++k) {
    expected.erase({lfo, i(k), speed});
    // The qualified name matters, since a plain sync can also find the POSIX function of that name
    // and become ambiguous.
    expected.erase({lfo, i(k), sp::sync});
  }
  EXPECT_EQ(edited, expected);
}

TEST(BassStationIIPage, WhatEachSettingDims) {
  const SynthPath osc0{osc, i(0)};
  const SynthPath ampEnv{amp, env};
  const auto& page = Voice::controller();
  const auto oscPage = Voice::oscController(osc0, "Osc 1");
  const auto envPage = Voice::envController(ampEnv, "Amp");
  // Values are written with full paths and the answers with paths relative to the page, so prefix
  // has to be the one the page was built with. It is empty for the main page.
  struct Case {
    std::string what;
    const PatchController* page;
    SynthPathInts values;
    SynthPath prefix;
    Strings answer;
  };
  // Settings are paired where dimming must also be undone: filter type 1 dims shape and slop, type
  // 0 frees them again. In the envelope cases fixed wins over retrigger: with both at 1 the
  // retrigger count is still dimmed, and it is free only with fixed 0 and retrigger 1.
  const std::vector<Case> cases{
      {"Acid", &page, {{{filter, type}, 1}}, {}, {"dimItem(true, _filter_shape, -)", "dimItem(true, _filter_slop, -)"}},
      {"Classic filter", &page, {{{filter, type}, 0}}, {}, {"dimItem(false, _filter_shape, -)", "dimItem(false, _filter_slop, -)"}},
      {"Classic sub", &page, {{{sub, mode}, 0}}, {}, {"dimPanel(true, osc2, -)", "dimPanel(false, sub, -)"}},
      {"Osc 3", &page, {{{sub, mode}, 1}}, {}, {"dimPanel(false, osc2, -)", "dimPanel(true, sub, -)"}},
      {"arp off",
       &page,
       {{{arp, on}, 0}},
       {},
       {"dimItem(true, _arp_rhythm, -)", "dimItem(true, _arp_octave, -)", "dimItem(true, _arp_swing, -)",
        "dimItem(true, _arp_note_mode, -)", "dimItem(true, _arp_latch, -)", "dimItem(true, _arp_seq_retrigger, -)"}},
      {"saw",
       &oscPage,
       {{osc0 + SynthPath{wave}, 2}},
       osc0,
       {"dimItem(true, _mod_env_pw_amt, -)", "dimItem(true, _pw, -)", "dimItem(true, _lfo_1_pw_amt, -)"}},
      {"pulse",
       &oscPage,
       {{osc0 + SynthPath{wave}, 3}},
       osc0,
       {"dimItem(false, _mod_env_pw_amt, -)", "dimItem(false, _pw, -)", "dimItem(false, _lfo_1_pw_amt, -)"}},
      {"fixed",
       &envPage,
       {{ampEnv + SynthPath{fixed}, 1}, {ampEnv + SynthPath{retrigger}, 1}},
       ampEnv,
       {"dimItem(true, _retrigger, -)", "setCtrlLabel(_decay, Duration)", "dimItem(true, _retrigger_number, -)"}},
      {"free, no retrigger",
       &envPage,
       {{ampEnv + SynthPath{fixed}, 0}, {ampEnv + SynthPath{retrigger}, 0}},
       ampEnv,
       {"dimItem(false, _retrigger, -)", "setCtrlLabel(_decay, Decay)", "dimItem(true, _retrigger_number, -)"}},
      {"free, retrigger",
       &envPage,
       {{ampEnv + SynthPath{fixed}, 0}, {ampEnv + SynthPath{retrigger}, 1}},
       ampEnv,
       {"dimItem(false, _retrigger, -)", "setCtrlLabel(_decay, Decay)", "dimItem(false, _retrigger_number, -)"}},
  };
  for (const auto& c : cases) {
    // The whole list is compared, so an extra effect, a missing one or a changed order fails the
    // case.
    EXPECT_EQ(onStateText(*c.page, replaced(c.values, c.prefix)), c.answer) << c.what;
  }
  // Without a fixed setting the retrigger count counts as dimmed.
  EXPECT_TRUE(
      contains(onStateText(envPage, replaced({{ampEnv + SynthPath{retrigger}, 1}}, ampEnv)), "dimItem(true, _retrigger_number, -)"));
}

TEST(BassStationIIPage, TheLfoKnobFollowsTheMode) {
  const SynthPath lfo1{lfo, i(1)};
  EXPECT_EQ(onIndex(lfoPage(), 0), (Strings{"setCtrlLabel(_wave, LFO 1)"}));
  EXPECT_EQ(onIndex(lfoPage(), 1), (Strings{"setCtrlLabel(_wave, LFO 2)"}));

  // Speed and division hold different numbers, 200 and 12, so the answers below show which of the
  // two the knob has read.
  const SynthPathInts values{{lfo1 + SynthPath{speed}, 200}, {lfo1 + SynthPath{sp::sync}, 12}};
  SynthPathInts synced = values;
  // The mode lives under time and sync together. Both names are qualified because the C library
  // and POSIX have global functions called time and sync.
  synced.set(lfo1 + SynthPath{zv::sp::time, zv::sp::sync}, 1);
  SynthPathInts unsynced = values;
  unsynced.set(lfo1 + SynthPath{zv::sp::time, zv::sp::sync}, 0);

  // The control keeps its own name, _speed, in both modes; only the label, the value and the
  // parameter it is configured from change. The value is expected on both sides of configCtrl, in
  // exactly this order.
  EXPECT_EQ(onStateText(lfoPage(), replaced(synced, lfo1, 1)),
            (Strings{"setCtrlLabel(_speed, Sync)", "setValue(_speed, 12)", "configCtrl(_speed, local _sync)", "setValue(_speed, 12)"}));
  // Turning the same knob writes to the parameter of the current mode: 20 goes to _sync here,
  // while 99 goes to _speed once the mode is 0.
  EXPECT_EQ(onControl(lfoPage(), {speed}, replaced(synced, lfo1, 1), {{{speed}, 20}}), (Strings{"patchChange(params _sync=20)"}));

  EXPECT_EQ(onStateText(lfoPage(), replaced(unsynced, lfo1, 1)),
            (Strings{"setCtrlLabel(_speed, Speed)", "setValue(_speed, 200)", "configCtrl(_speed, local _speed)", "setValue(_speed, 200)"}));
  EXPECT_EQ(onControl(lfoPage(), {speed}, replaced(unsynced, lfo1, 1), {{{speed}, 99}}), (Strings{"patchChange(params _speed=99)"}));
}

TEST(BassStationIIPage, EnvelopeMenuCopiesBetweenEnvelopes) {
  const auto modPage = Voice::envController({mod, env}, "Mod");
  const auto ampPage = Voice::envController({amp, env}, "Amp");
  // Both envelope pages carry a menu under the same name, which is how the copy at the end finds
  // its counterpart on the other page.
  const auto& modMenu = menu(modPage, "RUROEnv");
  EXPECT_EQ(modMenu.path, (SynthPath{env}));
  EXPECT_EQ(modMenu.init(0), (std::vector<int>{0, 0, 127, 0}));
  const auto random = modMenu.rand(0);
  // A wrong count stops the test here. The numbers themselves are drawn at random, so only their
  // range of 0 to 127 can be checked.
  ASSERT_EQ(random.size(), 4u);
  for (int v : random) EXPECT_TRUE(v >= 0 && v < 128) << v;
  // Each stage has its own number, so two swapped stages would show. The pasted result has lost
  // the mod prefix and can therefore land on the amp envelope.
  const SynthPathInts modValues{{{mod, env, attack}, 1}, {{mod, env, decay}, 2}, {{mod, env, sustain}, 3}, {{mod, env, release}, 4}};
  EXPECT_EQ(copyPaste(modMenu, replaced(modValues, SynthPath{mod, env}), menu(ampPage, "RUROEnv")),
            (SynthPathInts{{{attack}, 1}, {{decay}, 2}, {{sustain}, 3}, {{release}, 4}}));
}

}  // namespace BassStationIIPageTests
