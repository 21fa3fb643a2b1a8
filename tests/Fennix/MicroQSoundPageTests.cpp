// The microQ sound editor: the Main, Mods and FX/Arp pages in the shared frame, what dims and
// relabels on them, and that every control edits a parameter of the sound.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Fennix/MicroQ/MicroQ.h"
#include "Fennix/MicroQ/MicroQPages.h"
#include "Fennix/MicroQFixture.h"
#include "Fixtures/ParmText.h"
#include "Omberly/PageEffectsFixture.h"

// Names of this file stay its own where test files are compiled together.
namespace MicroQSoundPageTests {

using namespace zv;
using namespace zv::sp;
using namespace PageEffects;
namespace MicroQ = Fennix::MicroQ;

namespace {

// The tests use 0, 1 and 2 for the pages in the order Main, Mods and FX/Arp. The page must exist,
// because the result is dereferenced without a check.
const PatchController& page(int k) { return *MicroQ::soundController().pagedFields()->pages.page(k); }

}  // namespace

// Walks the main page from its list of panels and its layout down to the single controls, then
// checks what dims on oscillators and filters.
TEST(MicroQSoundEditor, MainPageAndItsOscillators) {
  const auto& main = page(0);
  // The entry filter*2 is one panel repeated for two indexes. The layout below addresses its
  // copies as filter0 and filter1, while the oscillators are three panels of their own because
  // their controls differ.
  EXPECT_EQ(builderIds(main),
            (Strings{"fEnvCon", "osc0", "osc1", "osc2", "filter*2", "env", "lfo", "mix", "noise", "pitch", "route", "fEnv", "fEnvX"}));
  EXPECT_EQ(fields(main).effects.size(), 3u);
  // An ASSERT, since the first two constraints are read by index below.
  ASSERT_EQ(fields(main).layout.size(), 17u);
  const auto* first = fields(main).layout[0].get<PatchControllerConstraint::Row>();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->items, (std::vector<LayoutKeyWeight>{{"mix", 2}, {"osc0", 14}}));
  const auto* second = fields(main).layout[1].get<PatchControllerConstraint::RowPart>();
  ASSERT_NE(second, nullptr);
  // Both copies of the filter panel get the same weight, so they come out equally wide.
  EXPECT_EQ(second->items, (std::vector<LayoutKeyWeight>{{"noise", 2}, {"route", 1}, {"filter0", 5.5}, {"filter1", 5.5}}));

  // The mixer names both balances "Balance"; the noise panel chooses its two inputs.
  const auto mix = rowsOf(builder(main, "mix"));
  EXPECT_EQ(mix[3], (Strings{"Noise@_noise_level", "Balance@_noise_balance"}));
  EXPECT_EQ(mix[4], (Strings{"Ring Mod@_ringMod_level", "Balance@_ringMod_balance"}));
  EXPECT_EQ(rowsOf(builder(main, "noise")), (std::vector<Strings>{{"Sel 1@_noise_select_0", "Sel 2@_noise_select_1"}}));
  EXPECT_EQ(rowsOf(builder(main, "fEnv"))[1], (Strings{"AL@_attack_level", "Trigger@_trigger", "R@_release"}));
  // Pitch Mod dims while nothing modulates.
  EXPECT_EQ(onStateText(main, replaced({{{pitch, src}, 0}, {{pitch, amt}, 90}}))[0], "dimItem(true, _pitch_amt, -)");

  const auto osc1 = rowsOf(builder(child(main, "osc0"), ""))[0];
  EXPECT_EQ(osc1, (Strings{"Osc 1 Wave@_shape", "Octave@_octave", "Semi@_coarse", "Detune@_fine", "PW@_pw", "PWM@_pw_amt",
                           "← PWM Src@_pw_src", "FM@_fm_amt", "← FM Src@_fm_src", "Key Track@_keyTrk", "@_bend",
                           "Sub Freq Div@_sub_freq_divide", "Sub Vol@_sub_volume"}));
  EXPECT_EQ(rowsOf(builder(child(main, "osc1"), ""))[0].back(), "Sub Vol@_sub_volume");
  const auto& osc3 = child(main, "osc2");
  const auto row3 = rowsOf(builder(osc3, ""))[0];
  // Oscillator 3 has thirteen cells like oscillator 1, which keeps the columns in line. Its sync
  // checkbox takes the place of Sub Freq Div and a spacer that of Sub Vol.
  ASSERT_EQ(row3.size(), 13u);
  EXPECT_EQ(row3[11], "Sync→O3@_sync");
  EXPECT_EQ(row3[12], "spacer");
  // The text form says only "spacer", so its width has to be read from the item itself.
  EXPECT_EQ(builder(osc3, "").get<PatchControllerBuilder::Grid>()->items[0].items[12].get<PatchControllerPanelItem::Basic>()->width, 2);
  // The checkbox edits oscillator 3's own sync byte.
  EXPECT_EQ(fields(osc3).prefix->path(0), (SynthPath{osc, i(2)}));
  EXPECT_EQ(zv::testing::parmIn(MicroQ::soundParms(), "osc/2/sync").b, 49);

  // A silent oscillator or filter dims whole; the oscillators' PWM and FM dim while off.
  const SynthPath o1{osc, i(0)};
  // Three rules answer at once. The PWM pair stays lit with source 3 and an amount off centre, the
  // FM pair needs only its source, and shape 0 dims the panel whatever the pairs say.
  EXPECT_EQ(onStateText(
                child(main, "osc0"),
                replaced({{o1 + shape, 0}, {o1 + SynthPath{pw, src}, 3}, {o1 + SynthPath{pw, amt}, 80}, {o1 + SynthPath{fm, src}, 1}}, o1)),
            (Strings{"dimItem(false, _pw_amt, -)", "dimItem(false, _pw_src, -)", "dimItem(false, _fm_amt, -)", "dimItem(false, _fm_src, -)",
                     "dimPanel(true, -, -)"}));
  // With the shape as the only known value the two pairs stay silent, and just the panel answers.
  EXPECT_EQ(onStateText(child(main, "osc0"), replaced({{o1 + shape, 2}}, o1)), (Strings{"dimPanel(false, -, -)"}));
  const SynthPath f2{filter, i(1)};
  // The index counts from zero and the label from one, so index 1 becomes Filter 2.
  EXPECT_EQ(onIndex(MicroQ::filterPanel(), 1), (Strings{"setCtrlLabel(_type, Filter 2)"}));
  EXPECT_EQ(onStateText(MicroQ::filterPanel(), replaced({{f2 + type, 0}}, f2, 1)), (Strings{"dimPanel(true, -, -)"}));
  // Where nothing stands before the @, the control has an empty label, as pan and drive do here.
  EXPECT_EQ(rowsOf(builder(MicroQ::filterPanel(), ""))[2],
            (Strings{"@_pan", "Pan Mod@_pan_amt", "← Pan Mod Src@_pan_src", "@_drive", "Key Track@_keyTrk"}));
}

// Covers the sixteen modulation rows and the four modifiers. The rows look alike but fall into two
// halves with different paths, and not all of them dim by the same rule.
TEST(MicroQSoundEditor, ModulationRowsAndModifiers) {
  const auto& mods = page(1);
  Strings ids;
  for (int r = 0; r < 16; ++r) ids.push_back("mod" + std::to_string(r));
  for (int n = 0; n < 4; ++n) ids.push_back("modif" + std::to_string(n));
  ids.push_back("lfo");
  ids.push_back("env");
  EXPECT_EQ(builderIds(mods), ids);
  const auto* grid = fields(mods).layout.at(0).get<PatchControllerConstraint::Grid>();
  ASSERT_NE(grid, nullptr);
  ASSERT_EQ(grid->rows.size(), 7u);
  // The last row of the grid holds the envelope and LFO panels and is given twice the height unit.
  EXPECT_EQ(grid->rows[6].row, (std::vector<LayoutKeyWeight>{{"env", 7}, {"lfo", 6}}));
  EXPECT_EQ(grid->rows[6].height, 2);

  struct Row {
    int index;
    SynthPath prefix;
    std::string label;
    // Whether an amount of 64 dims the row as well. Where this is false, the source alone decides.
    bool dimsAtCentre;
  };
  // Rows 0...7 edit hi/mod and rows 8...15 lo/mod, each half counting from zero again: row 15 is
  // lo/mod/7 and reads M8S. The first two rows of each half stay lit at the centre amount, so the
  // cases sit on both sides of that border.
  for (const auto& r : std::vector<Row>{{0, {hi, mod, i(0)}, "M1F Src", false},
                                        {1, {hi, mod, i(1)}, "M2F Src", false},
                                        {2, {hi, mod, i(2)}, "M3F Src", true},
                                        {7, {hi, mod, i(7)}, "M8F Src", true},
                                        {8, {lo, mod, i(0)}, "M1S Src", false},
                                        {9, {lo, mod, i(1)}, "M2S Src", false},
                                        {15, {lo, mod, i(7)}, "M8S Src", true}}) {
    const auto& row = child(mods, "mod" + std::to_string(r.index));
    EXPECT_EQ(fields(row).prefix->path(0), r.prefix) << r.index;
    EXPECT_EQ(rowsOf(builder(row, ""))[0], (Strings{r.label + "@_src", "Amt@_amt", "Dest@_dest"})) << r.index;
    const auto at = [&](int source, int amount) {
      return onStateText(row, replaced({{r.prefix + src, source}, {r.prefix + amt, amount}}, r.prefix));
    };
    // The amount is well off centre, so source 0 alone has to be enough to dim any of these rows.
    EXPECT_EQ(at(0, 100), (Strings{"dimPanel(true, -, -)"})) << r.index;
    // The one state that tells the two kinds of row apart: a source is set, but the amount sits at
    // its centre.
    EXPECT_EQ(at(3, 64), (Strings{r.dimsAtCentre ? "dimPanel(true, -, -)" : "dimPanel(false, -, -)"})) << r.index;
    // One step off the centre must light every row tested here.
    EXPECT_EQ(at(3, 65), (Strings{"dimPanel(false, -, -)"})) << r.index;
  }
  // Without an amount a row that also watches it changes nothing.
  EXPECT_TRUE(onState(child(mods, "mod5"), replaced({{{hi, mod, i(5), src}, 0}}, SynthPath{hi, mod, i(5)})).empty());

  const auto& modif3 = child(mods, "modif2");
  EXPECT_EQ(rowsOf(builder(modif3, ""))[0], (Strings{"Modif 3 Src A@_src_0", "Op@_op", "Src B@_src_1", "Const@_const"}));
  const SynthPath m3{modif, i(2)};
  // Choice 0 of source B is the constant, so the Const knob has a use only there. With any other
  // source, such as 4, alpha 0 hides it.
  EXPECT_EQ(onStateText(modif3, replaced({{m3 + SynthPath{src, i(1)}, 4}}, m3)), (Strings{"dimItem(true, _const, 0)"}));
  EXPECT_EQ(onStateText(modif3, replaced({{m3 + SynthPath{src, i(1)}, 0}}, m3)), (Strings{"dimItem(false, _const, 0)"}));
}

// The page joins the two effect slots with the arpeggiator, so its own effects must reach the
// arpeggiator's lanes while each slot follows its type by itself.
TEST(MicroQSoundEditor, FxArpPage) {
  const auto& fxArp = page(2);
  EXPECT_EQ(builderIds(fxArp), (Strings{"fx*2", "cat", "mode", "step", "length", "time", "accent", "glide"}));
  EXPECT_EQ(rowsOf(builder(fxArp, "cat")), (std::vector<Strings>{{"Category@_category"}}));
  // The arpeggiator's panels take the colour they are given, and this page hands them 2.
  EXPECT_EQ(builder(fxArp, "step").get<PatchControllerBuilder::Panel>()->color, 2);
  for (int pattern : {0, 2, 16}) {
    // The first answer is for the step lane. The others follow in the order of the lanes, so glide
    // is at index 4.
    EXPECT_EQ(onStateText(fxArp, replaced({{{arp, sp::pattern}, pattern}}))[0], "dimPanel(true, step, 0)") << pattern;
  }
  EXPECT_EQ(onStateText(fxArp, replaced({{{arp, sp::pattern}, 1}}))[4], "dimPanel(false, glide, 0)");
  // The slots run the microQ's table: Five FX puts S&H on knob 0, stored in param/4.
  const auto& slots = *fields(fxArp).builders[0].get<PatchControllerBuilder::Children>();
  const auto state = replaced({{{fx, i(1), type}, 5}, {{fx, i(1), param, i(4)}, 64}}, SynthPath{fx, i(1)}, 1);
  // Looks for one change among many, because a new type also sends values, ranges and visibility
  // for the knobs.
  EXPECT_TRUE(contains(onStateText(*slots.child, state), "setCtrlLabel(_0, S&H)"));
}

// Works in both directions: each path a control edits must be a parameter, and a list of paths
// that are easy to miss must be reached by some control.
TEST(MicroQSoundEditor, EveryControlEditsAParameterOfTheSound) {
  std::set<SynthPath> paths;
  // A set, because the pages overlap: envelope and LFO panels stand on both Main and Mods, and
  // their paths need checking only once.
  MicroQFixture::controlPaths(MicroQ::soundController(), paths);
  const auto parms = MicroQ::soundParms().parms();
  for (const auto& p : paths) EXPECT_TRUE(parms.contains(p)) << keyOf(p);
  // The loop above would also pass on an empty set, so these paths prove that the walk gets into
  // nested and repeated panels and applies their prefixes.
  for (const SynthPath& p : std::vector<SynthPath>{{osc, i(2), sp::sync},
                                                   {osc, i(1), sub, volume},
                                                   {filter, i(1), keyTrk},
                                                   {lo, mod, i(7), dest},
                                                   {hi, mod, i(0), src},
                                                   {modif, i(3), const_},
                                                   {noise, sp::select, i(1)},
                                                   {arp, i(15), glide},
                                                   {arp, legato},
                                                   {fx, i(1), mix},
                                                   {category}}) {
    EXPECT_TRUE(paths.contains(p)) << keyOf(p);
  }
}

}  // namespace MicroQSoundPageTests
