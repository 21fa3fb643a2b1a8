// The microDrell program editor: the timbre page (one timbre at a time, its assign, oscillator and
// LFO effects, its copy and paste of a whole timbre), the vocoder page, the arpeggiator's step
// switches, and the program page that swaps timbre and vocoder pages with the voice mode.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "Drell/Microdrell/Microdrell.h"
#include "Omberly/PageEffectsFixture.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Pages/PatchControllerState.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"

// Names of this file stay its own where test files are compiled together.
namespace MicrodrellPagesTests {

using namespace zv;
using namespace zv::sp;
using namespace PageEffects;
namespace Microdrell = Drell::Microdrell;

namespace {

/// What the page's effects answer when the patch is replaced by these values, shown at timbre
/// `index` (prefix tone/index) or under the given fixed prefix.
Strings timbreAnswer(const SynthPathInts& values, int index) {
  // The index is used twice: it completes the prefix tone/index, which decides whose values the
  // page reads, and it is the index the page is shown at.
  return onStateText(Microdrell::timbreController(), replaced(values, SynthPath{tone, i(index)}, index));
}

// Reduces the effects' answers to the keys of the items that are hidden, in the order they were
// answered. Items dimmed with a level other than 0 are left out, and so are the labels, values and
// panels the page also answers.
Strings hidden(const Strings& answer) {
  Strings out;
  for (const auto& a : answer) {
    // "dimItem(true, " is 14 characters and ", 0)" is 4, hence 14 and 18. From "dimItem(true,
    // _freq, 0)", 23 characters long, the 5 from position 14 are kept: "_freq".
    if (a.rfind("dimItem(true", 0) == 0 && a.find(", 0)") != std::string::npos) out.push_back(a.substr(14, a.size() - 18));
  }
  return out;
}

// Returns the first repeated-child builder of the page. It throws when there is none, because a
// reference cannot stand for "not found", and the exception fails the calling test.
const PatchControllerBuilder::Children& childrenOf(const PatchController& page) {
  for (const auto& b : fields(page).builders) {
    if (const auto* c = b.get<PatchControllerBuilder::Children>()) return *c;
  }
  throw std::logic_error("no children");
}

}  // namespace

TEST(MicrodrellTimbrePage, OneTimbreAtATimeWithItsPanels) {
  const auto& page = Microdrell::timbreController();
  const auto& prefix = *fields(page).prefix;
  // The prefix follows the page index, so the same controls edit tone/0 or tone/1, and the keys
  // checked below carry no timbre number.
  EXPECT_EQ(prefix.path(0), (SynthPath{tone, i(0)}));
  EXPECT_EQ(prefix.path(1), (SynthPath{tone, i(1)}));
  EXPECT_EQ(builderIds(page), (Strings{"lfo*2", "env1", "env2", "assign", "mod", "switch", "button", "osc2", "mix", "transpose", "osc1"}));
  EXPECT_EQ(rowsOf(builder(page, "mod")), (std::vector<Strings>{{"Src 1@_patch_0_src", "Int 1@_patch_0_amt", "Dest 1@_patch_0_dest",
                                                                 "Src 2@_patch_1_src", "Int 2@_patch_1_amt", "Dest 2@_patch_1_dest"},
                                                                {"Src 3@_patch_2_src", "Int 3@_patch_2_amt", "Dest 3@_patch_2_dest",
                                                                 "Src 4@_patch_3_src", "Int 4@_patch_3_amt", "Dest 4@_patch_3_dest"}}));
  // Child names count from 1 and stored paths from 0: "env1" edits env/0, and "env2", checked
  // next, edits env/1.
  EXPECT_EQ(rowsOf(fields(child(page, "env1")).builders[0]),
            (std::vector<Strings>{{"Filter@_filter_type", "Cutoff@_cutoff", "Env Depth@_filter_env_amt", "display", "Reset@_env_0_reset"},
                                  {"Reson@_reson", "Key Track@_filter_key_trk", "A@_env_0_attack", "D@_env_0_decay", "S@_env_0_sustain",
                                   "R@_env_0_release"}}));
  EXPECT_EQ(menu(child(page, "env2"), "DrellMEnvelope").pathsFn(0).front(), (SynthPath{env, i(1), attack}));
  EXPECT_EQ(fields(page).layout.size(), 6u);

  // Both LFOs are one page under lfo/0 and lfo/1, relabelled by their index.
  const auto& lfos = childrenOf(page);
  EXPECT_EQ(lfos.childId(1), "lfo1");
  EXPECT_EQ(lfos.childIndex(0, 1), 1);
  // The label is the index plus one, so index 1 reads "LFO 2".
  EXPECT_EQ(onIndex(*lfos.child, 1), (Strings{"setCtrlLabel(_wave, LFO 2)"}));
}

TEST(MicrodrellTimbrePage, SingleModeDimsTimbreTwoOnly) {
  const std::vector<std::tuple<int, int, bool>> cases{{0, 0, false}, {0, 1, true}, {2, 1, false}, {3, 1, false}};
  for (const auto& [vm, index, dim] : cases) {
    // The voice mode lies outside the tone/index prefix, so the page has to read it from the whole
    // program. Mode 0 at index 1 is the one case here that dims.
    const SynthPathInts values{{{voice, mode}, vm}};
    const auto answer = timbreAnswer(values, index);
    EXPECT_TRUE(contains(answer, std::string("dimPanel(") + (dim ? "true" : "false") + ", -, -)")) << vm << " " << index;
  }
}

TEST(MicrodrellTimbrePage, AssignAndWaveReadTheTimbreShown) {
  // Timbre 1 is Poly, timbre 2 Unison: the page at index 1 follows timbre 2 only.
  SynthPathInts values{{{tone, i(0), voice, assign}, 1}, {{tone, i(1), voice, assign}, 2}};
  // At index 1 the page reads Unison and hides nothing; at index 0 it reads Poly and hides both
  // items. Giving the timbres different values exposes an effect that reads the wrong one.
  EXPECT_TRUE(hidden(timbreAnswer(values, 1)).empty());
  EXPECT_EQ(hidden(timbreAnswer(values, 0)), (Strings{"_trigger_mode", "_unison_tune"}));
  // With value 0 the trigger mode comes back and the unison tune stays hidden, so the two items
  // follow different conditions.
  values.set({tone, i(1), voice, assign}, 0);
  EXPECT_EQ(hidden(timbreAnswer(values, 1)), (Strings{"_unison_tune"}));

  struct WaveCase {
    int wave;
    std::string ctrl1, ctrl2;
  };
  // Each row holds a wave value and the labels it gives the two oscillator controls. Value 6 is
  // the one here that renames the second control too; in the other rows it keeps the LFO1 label.
  const std::vector<WaveCase> waves{{0, "Wave Mod", "\u2190 LFO1"},  {1, "PW", "\u2190 LFO1"},       {2, "Wave Mod", "\u2190 LFO1"},
                                    {3, "Cross Mod", "\u2190 LFO1"}, {4, "Wave Mod", "\u2190 LFO1"}, {5, "Wave Mod", "\u2190 LFO1"},
                                    {6, "Cutoff", "Reson"},          {7, "Balance", "\u2190 LFO1"},  {9, "Balance", "\u2190 LFO1"}};
  for (const auto& w : waves) {
    SCOPED_TRACE(w.wave);
    const auto answer = timbreAnswer(SynthPathInts{{{tone, i(1), osc, i(0), wave, mode}, w.wave}}, 1);
    EXPECT_TRUE(contains(answer, "setCtrlLabel(_osc_0_ctrl_0, " + w.ctrl1 + ")"));
    EXPECT_TRUE(contains(answer, "setCtrlLabel(_osc_0_ctrl_1, " + w.ctrl2 + ")"));
    // Wave 5 hides both controls and leaves the wave item visible; the other listed waves do the
    // opposite. The labels are still set for wave 5, which is why they are checked for it as well.
    EXPECT_EQ(hidden(answer), w.wave == 5 ? (Strings{"_osc_0_ctrl_0", "_osc_0_ctrl_1"}) : (Strings{"_osc_0_wave"}));
  }
  // The arrow takes three bytes in UTF-8 and " LFO1" takes five. The size of 8 confirms that the
  // expected labels above are compiled as UTF-8.
  EXPECT_EQ(std::string("\u2190 LFO1").size(), 8u);
}

TEST(MicrodrellTimbrePage, EachLfoSwapsFreqForItsOwnSyncNote) {
  const auto& lfoPage = *childrenOf(Microdrell::timbreController()).child;
  // The two LFOs have opposite sync settings, so a page that read its sibling's value would hide
  // the wrong item. With sync on the frequency is hidden, with sync off the note.
  const SynthPathInts values{{{lfo, i(0), tempo, sp::sync}, 0}, {{lfo, i(1), tempo, sp::sync}, 1}};
  EXPECT_EQ(hidden(onStateText(lfoPage, replaced(values, SynthPath{lfo, i(1)}, 1))), (Strings{"_freq"}));
  EXPECT_EQ(hidden(onStateText(lfoPage, replaced(values, SynthPath{lfo, i(0)}, 0))), (Strings{"_sync_note"}));
}

TEST(MicrodrellTimbrePage, TimbreMenuCopiesOneTimbreOntoTheOther) {
  // The menu paths are relative to a timbre. The set shows that none is listed twice, and the loop
  // that each one names a real parameter once tone/1 is put in front.
  const auto& paths = Microdrell::timbreMenuPaths();
  ASSERT_EQ(paths.size(), 63u);
  const std::set<SynthPath> unique(paths.begin(), paths.end());
  EXPECT_EQ(unique.size(), 63u);
  for (const auto& p : paths) EXPECT_TRUE(Microdrell::Voice::patchTruss()->parm(SynthPath{tone, i(1)} + p)) << p.stringPath();
  EXPECT_TRUE(unique.count({patch, i(3), dest}));
  EXPECT_TRUE(unique.count({env, i(1), reset}));

  const auto& m = menu(Microdrell::timbreController(), "mdTimbre");
  EXPECT_EQ(m.path, (SynthPath{button}));
  EXPECT_EQ(m.entries(), (Strings{"Copy", "Paste"}));
  // Timbre 2 differs from timbre 1 in every value; copied at index 1, pasted at index 0.
  const auto& truss = *Microdrell::Voice::patchTruss();
  // Timbre 1 gets the low end of every range and timbre 2 the high end, so a paste that took its
  // values from the wrong timbre would be noticed.
  SynthPathInts values = truss.allValues(truss.core.initBodyData);
  SynthPathInts second;
  for (const auto& p : paths) {
    const auto range = truss.parm(SynthPath{tone, i(1)} + p)->span.range();
    const int v = range.hi == range.lo ? range.lo : range.hi;
    values.set(SynthPath{tone, i(1)} + p, v);
    values.set(SynthPath{tone, i(0)} + p, range.lo);
    // The expected values are keyed without the tone/index prefix, because the paste answers with
    // paths relative to the page it lands on.
    second.set(p, v);
  }
  const auto pasted = copyPaste(m, replaced(values, SynthPath{tone, i(1)}, 1), m, 0);
  EXPECT_EQ(pasted, second);
}

TEST(MicrodrellVocoderPage, EditsTheVocoderBlockAndDimsHoldsUnlessHeld) {
  const auto& page = Microdrell::vocoderController();
  // Unlike the timbre page, this one sits under one fixed path, so its keys are relative to
  // vocoder whatever the index.
  EXPECT_EQ(fields(page).prefix->path(0), (SynthPath{vocoder}));
  EXPECT_EQ(builderIds(page), (Strings{"lfo*2", "env1", "env2", "assign", "audio", "mix", "transpose", "osc1", "level", "pan", "ef"}));
  EXPECT_EQ(fields(page).layout.size(), 15u);
  const auto level = rowsOf(builder(page, "level"));
  ASSERT_EQ(level.size(), 1u);
  ASSERT_EQ(level[0].size(), 8u);
  // The first item alone spells out the name and the rest carry just their number, which counts
  // from 1: item 7 is "8" but edits index 7.
  EXPECT_EQ(level[0][0], "Level 1@_0_level");
  EXPECT_EQ(level[0][1], "2@_1_level");
  EXPECT_EQ(level[0][7], "8@_7_level");
  EXPECT_EQ(rowsOf(builder(page, "pan"))[0][0], "Pan 1@_0_pan");
  const auto ef = rowsOf(builder(page, "ef"));
  // There are 16 hold values against 8 levels, so this row is twice as long as the level row.
  ASSERT_EQ(ef[0].size(), 16u);
  EXPECT_EQ(ef[0][0], "EF Hold 1@_0_env_follow_hold");
  EXPECT_EQ(ef[0][15], "16@_15_env_follow_hold");
  // The formant filter has no reset; the amplifier's envelope is envelope 1.
  EXPECT_EQ(rowsOf(fields(child(page, "env1")).builders[0])[0],
            (Strings{"Formant Shift@_formant_shift", "Cutoff@_cutoff", "Reson@_reson"}));
  EXPECT_EQ(menu(child(page, "env2"), "DrellMEnvelope").pathsFn(0).back(), (SynthPath{env, i(1), release}));

  // Just the top value, 127, counts as held. Testing 126 next to it catches a threshold that is
  // one step too low.
  for (int v : {0, 126, 127}) {
    const auto answer = onStateText(page, replaced(SynthPathInts{{{vocoder, env, follow, sens}, v}}, SynthPath{vocoder}));
    EXPECT_TRUE(contains(answer, std::string("dimPanel(") + (v == 127 ? "false" : "true") + ", ef, -)")) << v;
  }
  // Assign and oscillator effects read vocoder/..., never a timbre.
  const SynthPathInts values{{{vocoder, voice, assign}, 1}, {{tone, i(0), voice, assign}, 2}, {{vocoder, osc, i(0), wave, mode}, 5}};
  EXPECT_EQ(hidden(onStateText(page, replaced(values, SynthPath{vocoder}))),
            (Strings{"_trigger_mode", "_unison_tune", "_osc_0_ctrl_0", "_osc_0_ctrl_1"}));
}

TEST(MicrodrellArp, PanelDimsTargetShowsInLayerAndStepsFollowLengthAndBits) {
  const auto& page = Microdrell::arpController();
  EXPECT_EQ(rowsOf(builder(page, ""))[1],
            (Strings{"Latch@_arp_latch", "Steps@_trigger_length", "1#_trigger_0", "2#_trigger_1", "3#_trigger_2", "4#_trigger_3",
                     "5#_trigger_4", "6#_trigger_5", "7#_trigger_6", "8#_trigger_7"}));
  EXPECT_TRUE(contains(onStateText(page, replaced(SynthPathInts{{{arp, on}, 0}})), "dimPanel(true, -, -)"));
  EXPECT_TRUE(contains(onStateText(page, replaced(SynthPathInts{{{arp, on}, 1}})), "dimPanel(false, -, -)"));
  // The arpeggiator's target is hidden in modes 0 and 3 and shown in mode 2, where both timbres
  // sound.
  for (int vm : {0, 2, 3}) {
    EXPECT_EQ(hidden(onStateText(page, replaced(SynthPathInts{{{voice, mode}, vm}}))), vm == 2 ? Strings{} : Strings{"_arp_dest"}) << vm;
  }
  // The length is stored as one less than the number of steps: 0 leaves just the first step
  // visible, and 7 shows all eight.
  EXPECT_EQ(hidden(onStateText(page, replaced(SynthPathInts{{{trigger, length}, 0}}))),
            (Strings{"_trigger_1", "_trigger_2", "_trigger_3", "_trigger_4", "_trigger_5", "_trigger_6", "_trigger_7"}));
  EXPECT_TRUE(hidden(onStateText(page, replaced(SynthPathInts{{{trigger, length}, 7}}))).empty());

  SynthPathInts bits;
  // The stored bits are inverted with respect to the switches. Step index 1 is stored as 1 and
  // must show as 0, while the others, stored as 0, must show as 1.
  for (int s = 0; s < 8; ++s) bits.set({trigger, i(s)}, s == 1 ? 1 : 0);
  const auto shown = onStateText(page, replaced(bits));
  for (int s = 0; s < 8; ++s) {
    EXPECT_TRUE(contains(shown, "setValue(_trigger_" + std::to_string(s) + ", " + (s == 1 ? "0" : "1") + ")")) << s;
  }
  // Switching "2" on stores the instrument's 0.
  EXPECT_EQ(onControl(page, {trigger, i(1)}, replaced(bits), {{{trigger, i(1)}, 1}}), (Strings{"patchChange(params _trigger_1=0)"}));
  // The inversion has to hold in both directions; otherwise an edit would be shown back as its
  // opposite.
  EXPECT_EQ(onControl(page, {trigger, i(1)}, replaced(bits), {{{trigger, i(1)}, 0}}), (Strings{"patchChange(params _trigger_1=1)"}));
}

TEST(MicrodrellProgramPage, VoiceModePicksThePageAndDelaySyncPicksTimeOrNote) {
  const auto& page = Microdrell::voiceController();
  EXPECT_EQ(builderIds(page), (Strings{"arp", "page", "mode", "fx", "delay", "eq"}));
  EXPECT_EQ(fields(page).layout.size(), 7u);
  EXPECT_EQ(rowsOf(builder(page, "delay"))[0],
            (Strings{"Delay FX@_delay_type", "Sync@_delay_tempo_sync", "Time@_delay_time", "Note@_delay_sync_note", "Depth@_delay_depth"}));
  const auto* paged = child(page, "page").get<PatchController::Paged>();
  ASSERT_TRUE(paged);
  EXPECT_EQ(paged->border, 1);
  ASSERT_EQ(paged->pages.count(), 2u);
  // Comparing the pointers shows that the page setup hands out the stored controller itself and
  // not a copy.
  EXPECT_EQ(paged->pages.page(0).get(), paged->pages.get<PatchControllerPageSetup::Controllers>()->pages[0].get());
  // The second page is recognised by its fixed prefix; the timbre page's prefix changes with the
  // index.
  EXPECT_TRUE(paged->pages.page(1)->get<PatchController::Patch>()->prefix->get<PatchControllerPrefix::Fixed>());

  // Mode 3 selects page 1, the vocoder, and modes 0 to 2 stay on the timbre page, so the full
  // range of tested modes maps onto an existing page.
  for (int vm : {0, 1, 2, 3}) {
    const auto answer = onStateText(page, replaced(SynthPathInts{{{voice, mode}, vm}}));
    EXPECT_TRUE(contains(answer, std::string("setIndex(page, ") + (vm == 3 ? "1" : "0") + ")")) << vm;
  }
  // Time and note replace each other: with sync on the time is hidden, with sync off the note.
  EXPECT_EQ(hidden(onStateText(page, replaced(SynthPathInts{{{delay, tempo, sp::sync}, 1}}))), (Strings{"_delay_time"}));
  EXPECT_EQ(hidden(onStateText(page, replaced(SynthPathInts{{{delay, tempo, sp::sync}, 0}}))), (Strings{"_delay_sync_note"}));
}

}  // namespace MicrodrellPagesTests
