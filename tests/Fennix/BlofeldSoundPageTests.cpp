// The Blofeld sound editor: the effect page table, the Main, Mods and FX/Arp pages in the shared
// frame, what dims and relabels on them, and that every control edits a parameter of the sound.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Fennix/Blofeld/Blofeld.h"
#include "Fennix/Blofeld/BlofeldPages.h"
#include "Omberly/PageEffectsFixture.h"

// Names of this file stay its own where test files are compiled together.
namespace BlofeldSoundPageTests {

using namespace zv;
using namespace zv::sp;
using namespace PageEffects;
namespace Blofeld = Fennix::Blofeld;
using Opt = PatchControllerConstraint::FormatOption;

namespace {

/// Every control path under `base` of a page and of its child pages and sub-pages; a page under
/// an index prefix is walked at the index its parent gives it (0 for a single child).
void blofeldControlPaths(const PatchController& page, const SynthPath& base, int index, std::set<SynthPath>& out) {
  // The two kinds of page keep their builders and prefix in different structs, so pointers to both
  // are picked up first and the rest of the walk is the same for either. Paths are collected in
  // out because ASSERT_NE works only in a function that returns void.
  const PatchController::Builders* builders = nullptr;
  const std::optional<PatchControllerPrefix>* prefix = nullptr;
  if (const auto* p = page.patchFields()) builders = &p->builders, prefix = &p->prefix;
  if (const auto* p = page.pagedFields()) {
    builders = &p->builders, prefix = &p->prefix;
    // Sub-pages are walked from base and not from the frame's own prefix. The sound frame has no
    // prefix, so there the two are the same.
    for (std::size_t k = 0; k < p->pages.count(); ++k) blofeldControlPaths(*p->pages.page(static_cast<int>(k)), base, 0, out);
  }
  ASSERT_NE(builders, nullptr);
  // A prefix that gives no path for this index adds nothing, and the page then stands at its
  // parent's path.
  const SynthPath here = *prefix ? base + (*prefix)->path(index).value_or(SynthPath{}) : base;
  for (const auto& b : *builders) {
    if (const auto* c = b.get<PatchControllerBuilder::Child>()) blofeldControlPaths(*c->child, here, 0, out);
    if (const auto* cs = b.get<PatchControllerBuilder::Children>()) {
      // childIndex turns the place k among the children into the index that the child's prefix
      // needs; with k alone, children of a page that has an index of its own could come out at the
      // wrong paths.
      for (int k = 0; k < cs->count; ++k) blofeldControlPaths(*cs->child, here, cs->childIndex(index, k), out);
    }
    const std::vector<PatchControllerBuilderRow>* rows = nullptr;
    SynthPath rowBase = here;
    if (const auto* g = b.get<PatchControllerBuilder::Grid>()) rows = &g->items, rowBase = here + g->prefix.value_or(SynthPath{});
    if (const auto* p = b.get<PatchControllerBuilder::Panel>()) rows = &p->items, rowBase = here + p->prefix;
    // Child and Children builders have no rows of their own; what they hold was collected by the
    // calls above.
    if (!rows) continue;
    for (const auto& row : *rows) {
      for (const auto& item : row.items) {
        const auto* basic = item.get<PatchControllerPanelItem::Basic>();
        // Paths on a page are relative, so the panel's prefix goes in front. Items without a path,
        // such as spacers and displays, edit nothing and are left out.
        if (basic && basic->path) out.insert(rowBase + *basic->path);
      }
    }
  }
}

/// The knobs of an effect type as "label:slot".
Strings blofeldFxKnobs(int type) {
  // The number after the colon is where the knob's value is stored, which is not its place on the
  // panel: Polarity is the fourth knob of type 2 and is stored in slot 8. Every entry of the table
  // needs a label, since it is read without a check.
  Strings out;
  const auto& page = Blofeld::fxPages().at(type);
  for (int n = 0; n < static_cast<int>(page.size()); ++n) {
    out.push_back(*page[n].label + ":" + std::to_string(*Fennix::MicroQ::fxSlot(Blofeld::fxPages(), type, n)));
  }
  return out;
}

const ParmSpan& blofeldFxSpan(int type, int knob) { return Blofeld::fxPages().at(type).at(knob).span; }

const PatchController& page(int k) { return *Blofeld::soundController().pagedFields()->pages.page(k); }

}  // namespace

TEST(BlofeldFxPages, KnobsLabelsAndSlotsOfEveryType) {
  // Types run from 0 to 8. Type 0 has no knobs, so its list is empty and still has to be there to
  // keep the others at their index.
  ASSERT_EQ(Blofeld::fxPages().size(), 9u);
  const std::vector<Strings> knobs{
      {},
      {"Speed:0", "Depth:1"},
      {"Speed:0", "Depth:1", "Feedback:4", "Polarity:8"},
      {"Speed:0", "Depth:1", "Center:5", "Spacing:6", "Feedback:4", "Polarity:8"},
      {"Drive:1", "Post Gain:2", "Cutoff:5", "Curve:9"},
      {"S&H:4", "Overdrive:5", "Chorus Mix:3", "←Speed:0", "←Depth:1"},
      {"Length:3", "Feedback:4", "Polarity:8", "Cutoff:5", "Spread:9"},
      {"Feedback:4", "Cutoff:5", "Polarity:8", "Spread:9", "Length:10"},
      {"Highpass:6", "Lowpass:5", "Diffusion:7", "Size:0", "Shape:1", "Decay:2", "Damping:8"},
  };
  // The same label can be stored in different slots from type to type: Length is in slot 3 for
  // type 6 and in slot 10 for type 7. The expected lists therefore check label and slot together.
  for (int t = 0; t < 9; ++t) EXPECT_EQ(blofeldFxKnobs(t), knobs[t]) << t;
  // The arrow is the one character U+2190.
  EXPECT_EQ(Blofeld::fxPages()[5][3].label->rfind("\xE2\x86\x90", 0), 0u);
  for (const auto& page : Blofeld::fxPages()) {
    for (const auto& p : page) {
      // An entry of the table holds no byte position or packing of its own; the slot comes from
      // fxSlot, by type and knob.
      EXPECT_FALSE(p.b || p.p || p.bits || p.packIso) << *p.label;
      EXPECT_EQ(p.path.size(), 1u) << *p.label;
    }
  }
}

TEST(BlofeldFxPages, ValueSpacesOfCurveSpreadLengthAndPlainKnobs) {
  // The second number is the knob's place in its type's list and not its slot: knob 3 of type 4 is
  // Curve, and knob 3 of type 2 is Polarity.
  const auto curve = blofeldFxSpan(4, 3).options();
  EXPECT_EQ(curve.at(0), "Clipping");
  EXPECT_EQ(curve.at(11), "Sine Shaper");
  EXPECT_EQ(blofeldFxSpan(2, 3).options(), Blofeld::polarityOptions());
  // Both types have a Spread knob, but at different places: knob 4 in type 6 and knob 3 in type 7.
  for (int type : {6, 7}) {
    const auto& spread = blofeldFxSpan(type, type == 6 ? 4 : 3);
    EXPECT_FALSE(spread.isOptions());
    // Stored 0, 64 and 127 show as -64, 0 and 63.
    EXPECT_EQ(spread.range().lo + spread.dispOff(), -64);
    EXPECT_EQ(64 + spread.dispOff(), 0);
    EXPECT_EQ(spread.range().hi + spread.dispOff(), 63);
  }
  const auto length = blofeldFxSpan(7, 4).options();
  // The space at the end is part of the label, so trimming it would break this check.
  EXPECT_EQ(length.at(2), "1/32 ");
  EXPECT_EQ(length.at(17), "1 bar");
  EXPECT_EQ(length.at(29), "10 bars");
  EXPECT_EQ(length.size(), 30u);
  const auto& drive = blofeldFxSpan(4, 0);
  EXPECT_EQ(drive.range().lo, 0);
  EXPECT_EQ(drive.range().hi, 127);
  EXPECT_EQ(drive.dispOff(), 0);
}

TEST(BlofeldSoundEditor, FrameAroundMainModsAndFxArp) {
  const auto* frame = Blofeld::soundController().pagedFields();
  ASSERT_NE(frame, nullptr);
  EXPECT_FALSE(frame->prefix);
  EXPECT_EQ(frame->pages.count(), 3u);
  const auto* switcher = frame->builders[0].get<PatchControllerBuilder::Panel>();
  ASSERT_NE(switcher, nullptr);
  EXPECT_EQ(switcher->id, "switch");
  EXPECT_EQ(switcher->color, 1);
  EXPECT_EQ(switcher->items[0].items[0].get<PatchControllerPanelItem::Switcher>()->options, (Strings{"Main", "Mods", "FX/Arp"}));
  Strings ids;
  // Each builder of the frame is a panel; one of another kind would give a null pointer here.
  for (const auto& b : frame->builders) ids.push_back(b.get<PatchControllerBuilder::Panel>()->id);
  EXPECT_EQ(ids, (Strings{"switch", "glide", "mono", "amp", "tempo"}));
  const auto& glide = *frame->builders[1].get<PatchControllerBuilder::Panel>();
  // The local hides the path key in its own scope, hence sp::glide. The panel has this prefix, so
  // its control _rate edits glide/rate.
  EXPECT_EQ(glide.prefix, (SynthPath{sp::glide}));
  EXPECT_EQ(rowsOf(frame->builders[1]), (std::vector<Strings>{{"Glide@_on", "@_mode", "@_rate"}}));
  EXPECT_EQ(rowsOf(frame->builders[3]),
            (std::vector<Strings>{{"@_volume", "Velo@_amp_velo", "Amp Mod@_amp_mod_amt", "← Amp Mod Src@_amp_mod_src"}}));
  EXPECT_EQ(frame->builders[4].get<PatchControllerBuilder::Panel>()->color, 2);
  // The Amp Mod pair dims on the frame.
  ASSERT_EQ(frame->effects.size(), 1u);
  // Source 0 is enough to dim both controls of the pair, even with the amount at 100.
  EXPECT_EQ(zv::testing::answer(frame->effects[0], replaced({{{amp, mod, src}, 0}, {{amp, mod, amt}, 100}})),
            (Strings{"dimItem(true, _amp_mod_amt, -)", "dimItem(true, _amp_mod_src, -)"}));
  const auto* grid = frame->layout.at(0).get<PatchControllerConstraint::Grid>();
  ASSERT_NE(grid, nullptr);
  ASSERT_EQ(grid->rows.size(), 2u);
  // The five panels share the top row, and the page chosen by the switch fills the row under it,
  // which is eight times as high as its weight says.
  EXPECT_EQ(grid->rows[0].row.size(), 5u);
  EXPECT_EQ(grid->rows[1].row, (std::vector<LayoutKeyWeight>{{"page", 1}}));
  EXPECT_EQ(grid->rows[1].height, 8);
}

TEST(BlofeldSoundEditor, MainPageBuildersLayoutAndOscillators) {
  const auto& main = page(0);
  EXPECT_EQ(builderIds(main),
            (Strings{"fEnvCon", "osc0", "osc1", "osc2", "filter*2", "env", "lfo", "mix", "noise", "pitch", "route", "fEnv", "fEnvX"}));
  const auto& f = fields(main);
  // Constraints are found by their place in the list, so a new one put in before the end moves
  // those checked below.
  ASSERT_EQ(f.layout.size(), 17u);
  const auto* first = f.layout[0].get<PatchControllerConstraint::Row>();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->items, (std::vector<LayoutKeyWeight>{{"mix", 2}, {"osc0", 16}}));
  const auto* envRow = f.layout[3].get<PatchControllerConstraint::RowPart>();
  ASSERT_NE(envRow, nullptr);
  EXPECT_EQ(envRow->opts, (std::vector<Opt>{Opt::alignAllTop, Opt::alignAllBottom}));
  const auto* last = f.layout[16].get<PatchControllerConstraint::Eq>();
  ASSERT_NE(last, nullptr);
  // Lines up the trailing edges of the container and the last envelope panel, so the two end at
  // the same place.
  EXPECT_EQ(last->keys, (Strings{"fEnvCon", "fEnvX"}));
  EXPECT_EQ(last->attribute, PatchControllerConstraint::Attribute::trailing);

  // The filter envelope is split over two panels: this one has the first decay and sustain, fEnvX
  // the second. Their labels are numbered for that reason.
  EXPECT_EQ(rowsOf(builder(main, "fEnv")), (std::vector<Strings>{{"A@_attack", "D1@_decay", "S1@_sustain"},
                                                                 {"AL@_attack_level", "Trigger@_trigger", "R@_release"},
                                                                 {"Mode@_mode", "display"}}));
  EXPECT_EQ(rowsOf(builder(main, "fEnvX")), (std::vector<Strings>{{"D2@_decay2", "S2@_sustain2"}}));
  EXPECT_EQ(rowsOf(builder(main, "mix"))[4], (Strings{"Ring Mod@_ringMod_level", "Balance@_ringMod_balance"}));
  // The filter envelope's knobs follow its mode; its display has the shared menu.
  EXPECT_EQ(onStateText(main, replaced({{{env, i(0), mode}, 2}}))[1], "setCtrlLabel(_sustain, S)");
  EXPECT_EQ(menu(main, "MicroQEnvelope").path, (SynthPath{env, i(0)}));

  const auto osc3 = rowsOf(builder(child(main, "osc2"), ""))[0];
  ASSERT_EQ(osc3.size(), 14u);
  EXPECT_EQ(osc3[0], "Osc 3 Wave@_shape");
  // Osc 3 ends in Sync and a spacer where osc 1 has Mode and Limit WT. Both rows hold 14 items,
  // and the spacer is two wide.
  EXPECT_EQ(osc3[12], "Sync 2→3@_sync");
  EXPECT_EQ(osc3[13], "spacer");
  const auto& spacer =
      *builder(child(main, "osc2"), "").get<PatchControllerBuilder::Grid>()->items[0].items[13].get<PatchControllerPanelItem::Basic>();
  EXPECT_EQ(spacer.width, 2);
  const auto osc1 = rowsOf(builder(child(main, "osc0"), ""))[0];
  EXPECT_EQ(osc1, (Strings{"Osc 1 Wave@_shape", "@_octave", "Semi@_coarse", "Detune@_fine", "PW@_pw", "PWM@_pw_amt", "← PWM Src@_pw_src",
                           "FM@_fm_amt", "← FM Src@_fm_src", "Key Track@_keyTrk", "@_bend", "@_brilliance", "Mode@_sample",
                           "Limit WT@_limitWT"}));
  // The prefix is fixed to this oscillator: it gives osc/1 even at index 0, the index that a
  // single child is walked at.
  EXPECT_EQ(fields(child(main, "osc1")).prefix->path(0), (SynthPath{osc, i(1)}));
}

TEST(BlofeldSoundEditor, OscillatorsDimOnSilenceAndOfferSamplesInSampleMode) {
  const auto& osc1 = child(page(0), "osc0");
  const auto at = [](SynthPathInts values) { return replaced(std::move(values), SynthPath{osc, i(0)}); };
  // Wavetable wave 0 is silence; in sample mode wave 0 is the first sample.
  const auto silent = onState(osc1, at({{{osc, i(0), shape}, 0}, {{osc, i(0), sample}, 0}}));
  ASSERT_EQ(silent.size(), 2u);
  EXPECT_EQ(zv::testing::describe(silent[0]), "dimPanel(true, -, -)");
  EXPECT_EQ(silent[1].get<PatchControllerAttrChange::ConfigCtrl>()->param.get<PatchControllerConfigParam::Span>()->span.options(),
            Blofeld::waveOptions());
  const auto sampled = onState(osc1, at({{{osc, i(0), shape}, 0}, {{osc, i(0), sample}, 1}}));
  EXPECT_EQ(zv::testing::describe(sampled[0]), "dimPanel(false, -, -)");
  const auto* config = sampled[1].get<PatchControllerAttrChange::ConfigCtrl>();
  EXPECT_EQ(config->path, (SynthPath{shape}));
  EXPECT_EQ(config->param.get<PatchControllerConfigParam::Span>()->span.options(), Blofeld::sampleOptions());
  // Any dimming has to be lifted again by a wave that sounds, here wave 5 outside sample mode.
  EXPECT_EQ(zv::testing::describe(onState(osc1, at({{{osc, i(0), shape}, 5}, {{osc, i(0), sample}, 0}}))[0]), "dimPanel(false, -, -)");

  const auto& osc3 = child(page(0), "osc2");
  // Osc 3 answers with the dimming alone: no list is swapped, and wave 0 dims it without a look at
  // a sample switch.
  EXPECT_EQ(onStateText(osc3, replaced({{{osc, i(2), shape}, 0}}, SynthPath{osc, i(2)})), (Strings{"dimPanel(true, -, -)"}));

  // Pitch Mod, PWM and the oscillators' FM never dim, whatever source and amount say.
  for (const PatchController* p : {&page(0), &osc1, &osc3}) {
    // The values given are those that dim a pair elsewhere, source 0 or amount 64. They hold no
    // wave or sample switch, so the effects tested above have nothing to answer and the result
    // must be quite empty.
    EXPECT_TRUE(onState(*p, replaced({{{pitch, src}, 0},
                                      {{pitch, amt}, 64},
                                      {{osc, i(0), pw, src}, 0},
                                      {{osc, i(0), pw, amt}, 64},
                                      {{osc, i(0), fm, src}, 0},
                                      {{osc, i(2), pw, src}, 0},
                                      {{osc, i(2), fm, src}, 0}},
                                     fields(*p).prefix ? fields(*p).prefix->path(0) : std::nullopt))
                    .empty());
  }
}

TEST(BlofeldSoundEditor, FiltersModSlotsAndModifiers) {
  const auto& filterPage = Blofeld::filterPanel();
  // One panel serves both filters; its label is made from the index plus 1.
  EXPECT_EQ(onIndex(filterPage, 0), (Strings{"setCtrlLabel(_type, Filter 1)"}));
  EXPECT_EQ(onIndex(filterPage, 1), (Strings{"setCtrlLabel(_type, Filter 2)"}));
  const SynthPath f2{filter, i(1)};
  EXPECT_EQ(fields(filterPage).prefix->path(1), f2);
  EXPECT_EQ(onStateText(filterPage, replaced({{f2 + type, 0}}, f2, 1)), (Strings{"dimPanel(true, -, -)"}));
  EXPECT_EQ(onStateText(filterPage, replaced({{f2 + type, 3}}, f2, 1)), (Strings{"dimPanel(false, -, -)"}));
  // Cutoff, pan and filter FM pairs dim here.
  EXPECT_EQ(onStateText(filterPage, replaced({{f2 + SynthPath{cutoff, src}, 0}, {f2 + SynthPath{cutoff, amt}, 70}}, f2, 1)),
            (Strings{"dimItem(true, _cutoff_amt, -)", "dimItem(true, _cutoff_src, -)"}));
  EXPECT_EQ(onStateText(filterPage, replaced({{f2 + SynthPath{fm, src}, 0}}, f2, 1)),
            (Strings{"dimItem(true, _fm_amt, -)", "dimItem(true, _fm_src, -)"}));
  EXPECT_EQ(onStateText(filterPage, replaced({{f2 + SynthPath{pan, src}, 4}, {f2 + SynthPath{pan, amt}, 64}}, f2, 1)),
            (Strings{"dimItem(true, _pan_amt, -)", "dimItem(true, _pan_src, -)"}));
  EXPECT_EQ(rowsOf(builder(filterPage, ""))[2],
            (Strings{"@_pan", "Pan Mod@_pan_amt", "← Pan Mod Src@_pan_src", "@_drive", "Curve@_drive_curve"}));

  const auto& mods = page(1);
  EXPECT_EQ(builderIds(mods), (Strings{"mod*16", "modif*4", "lfo", "env"}));
  const auto* grid = fields(mods).layout.at(0).get<PatchControllerConstraint::Grid>();
  ASSERT_EQ(grid->rows.size(), 7u);
  // The 16 slots take up the first four rows, so the last of them, mod15, closes row 3.
  EXPECT_EQ(grid->rows[3].row.back(), (LayoutKeyWeight{"mod15", 4}));
  EXPECT_EQ(grid->rows[6].height, 2);
  const auto& slot = Blofeld::modSlot();
  // Slot 11 is labelled M12, as the label counts from 1 while the path counts from 0.
  EXPECT_EQ(onIndex(slot, 11), (Strings{"setCtrlLabel(_src, M12 Src)"}));
  EXPECT_EQ(onStateText(slot, replaced({{{mod, i(11), src}, 0}}, SynthPath{mod, i(11)}, 11)), (Strings{"dimPanel(true, -, -)"}));
  EXPECT_EQ(rowsOf(builder(slot, "")), (std::vector<Strings>{{"@_src", "@_amt", "@_dest"}}));
  const auto& modifPage = Blofeld::modifPanel();
  EXPECT_EQ(onIndex(modifPage, 2), (Strings{"setCtrlLabel(_src_0, Modif 3 Src A)"}));
  const SynthPath m3{modif, i(2)};
  // The constant belongs to the second source: it shows while that source is 0 and is hidden once
  // another, here 9, is picked.
  EXPECT_EQ(onStateText(modifPage, replaced({{m3 + SynthPath{src, i(1)}, 0}}, m3, 2)), (Strings{"dimItem(false, _const, 0)"}));
  EXPECT_EQ(onStateText(modifPage, replaced({{m3 + SynthPath{src, i(1)}, 9}}, m3, 2)), (Strings{"dimItem(true, _const, 0)"}));
}

TEST(BlofeldSoundEditor, FxArpPageWithTwoEffectSlotsAndTheStepEditor) {
  const auto& fxArp = page(2);
  EXPECT_EQ(builderIds(fxArp), (Strings{"fx*2", "cat", "mode", "step", "length", "time", "accent", "glide"}));
  const auto& slots = *fields(fxArp).builders[0].get<PatchControllerBuilder::Children>();
  EXPECT_FALSE(slots.color);
  // The slots run the Blofeld table: Triple FX puts S&H on knob 0, stored in param/4.
  const auto slotState = replaced({{{fx, i(1), type}, 5}, {{fx, i(1), param, i(4)}, 99}}, SynthPath{fx, i(1)}, 1);
  // The knob shows what is stored in the slot that the table names for it, so the 99 of param/4
  // appears on knob 0.
  EXPECT_EQ(onStateText(*slots.child, slotState)[0], "setValue(_0, 99)");
  EXPECT_TRUE(contains(onStateText(*slots.child, slotState), "setCtrlLabel(_0, S&H)"));
  // The way back goes through the same table: knob 3 of this type is the Speed stored in slot 0,
  // so turning it to 20 changes param/0 and not param/3.
  EXPECT_EQ(onControl(*slots.child, {i(3)}, slotState, {{{i(3)}, 20}}), (Strings{"patchChange(params _param_0=20)"}));

  EXPECT_EQ(rowsOf(builder(fxArp, "mode")),
            (std::vector<Strings>{{"Arp Mode@_mode", "@_pattern", "@_clock", "@_length", "@_octave", "@_direction", "Sort Order@_sortOrder",
                                   "Velocity@_velo", "Timing Factor@_timingFactor", "@_pattern_reset", "@_pattern_length", "@_tempo"}}));
  EXPECT_EQ(rowsOf(builder(fxArp, "cat")), (std::vector<Strings>{{"Category@_category"}}));
  EXPECT_EQ(rowsOf(builder(fxArp, "glide"))[0][15], "16@_15_glide");
  // Pattern length 3: steps 1-4 lit; any pattern but the user one hides the lanes.
  const auto lit = onState(fxArp, replaced({{{arp, pattern, length}, 3}}));
  // There are 16 steps with five lanes each, 80 changes in all, ordered by step and then by lane.
  // Change 19 is 3 * 5 + 4, the glide of step index 3 and the last one lit; change 20 is the first
  // lane of step index 4. A stored length of 3 thus means four steps.
  ASSERT_EQ(lit.size(), 80u);
  EXPECT_EQ(zv::testing::describe(lit[19]), "dimItem(false, _3_glide, 0.25)");
  EXPECT_EQ(zv::testing::describe(lit[20]), "dimItem(true, _4_step, 0.25)");
  // The five lanes are switched one after the other, step first at 0 and glide last at 4. Pattern
  // 2 hides them, and pattern 1 is the user pattern that brings them back.
  EXPECT_EQ(onStateText(fxArp, replaced({{{arp, pattern}, 2}}))[0], "dimPanel(true, step, 0)");
  EXPECT_EQ(onStateText(fxArp, replaced({{{arp, pattern}, 1}}))[4], "dimPanel(false, glide, 0)");
}

TEST(BlofeldSoundEditor, EveryControlEditsAParameterOfTheSound) {
  std::set<SynthPath> paths;
  blofeldControlPaths(Blofeld::soundController(), {}, 0, paths);
  const auto parms = Blofeld::soundParms().parms();
  // The check goes one way: each control must have a parameter, but a parameter without a control
  // is not reported. A path reached from two pages is in the set once.
  for (const auto& p : paths) EXPECT_TRUE(parms.count(p)) << keyOf(p);
  // A few that only the indexes make: the second filter, the last mod slot, the fourth modifier,
  // the third envelope of the Main page (env/3) and the filter envelope of the Mods page.
  for (const SynthPath& p : std::vector<SynthPath>{{filter, i(1), drive, curve},
                                                   {mod, i(15), dest},
                                                   {modif, i(3), const_},
                                                   {env, i(1), sustain2},
                                                   {env, i(0), attack, level},
                                                   {lfo, i(0), fade},
                                                   {arp, i(15), glide},
                                                   {fx, i(1), mix}}) {
    // Guards the loop above, which would also pass if the walk had found nothing or had used index
    // 0 throughout.
    EXPECT_TRUE(paths.count(p)) << keyOf(p);
  }
}

}  // namespace BlofeldSoundPageTests
