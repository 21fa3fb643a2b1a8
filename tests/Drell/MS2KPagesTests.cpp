// The MS2000 program editor: the voice page's split point and paged area, the timbre page with
// its cord headings, filter and amp rows, one motion track at a time and its copy of a whole
// timbre, and the vocoder page's 16 bands.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Drell/MS2K/MS2K.h"
#include "Omberly/PageEffectsFixture.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Pages/PatchControllerState.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"

// Names of this file stay its own where test files are compiled together.
namespace MS2KPagesTests {

using namespace zv;
using namespace zv::sp;
using namespace PageEffects;
namespace MS2K = Drell::MS2K;

namespace {

// Picks the item ids out of effect texts such as "dimItem(true, _split_pt, 0)". The text before
// the id is 14 characters long and the closing ", 0)" is 4, which makes the 18 taken off the size:
// here 27 - 18 leaves the 9 characters of "_split_pt". Entries that start with dimItem(false, or
// that carry another last number, are passed over.
Strings hiddenItems(const Strings& answer) {
  Strings out;
  for (const auto& a : answer) {
    if (a.rfind("dimItem(true", 0) == 0 && a.find(", 0)") != std::string::npos) out.push_back(a.substr(14, a.size() - 18));
  }
  return out;
}

// The result of get is dereferenced unchecked, so id must name a builder of the Panel kind.
const PatchControllerBuilder::Panel& panelOf(const PatchController& page, const std::string& id) {
  return *builder(page, id).get<PatchControllerBuilder::Panel>();
}

}  // namespace

TEST(MS2KVoicePage, SplitPointOnlyInSplitAndVocoderShowsItsPage) {
  const auto& page = MS2K::voiceController();
  EXPECT_EQ(builderIds(page), (Strings{"page", "scale", "arp", "mode", "fx", "delay", "eq"}));
  EXPECT_EQ(fields(page).layout.size(), 4u);
  EXPECT_EQ(rowsOf(builder(page, "scale"))[0],
            (Strings{"Timbre Vc@_timbre_voice", "Split Pt@_split_pt", "Scale@_scale_type", "Key@_scale_key"}));
  // Mode 1 is the one that hides nothing, and mode 3 is the one that turns the paged area to index
  // 1. Modes 0 and 2 hide the split point and stay on index 0.
  for (int vm : {0, 1, 2, 3}) {
    SCOPED_TRACE(vm);
    const auto answer = onStateText(page, replaced(SynthPathInts{{{voice, mode}, vm}}));
    EXPECT_EQ(hiddenItems(answer), vm == 1 ? Strings{} : Strings{"_split_pt"});
    EXPECT_TRUE(contains(answer, std::string("setIndex(page, ") + (vm == 3 ? "1" : "0") + ")"));
  }
  // The delay time and the sync note are alternatives: sync on hides the time, sync off hides the
  // note, so one of the two is left to edit in either state.
  EXPECT_EQ(hiddenItems(onStateText(page, replaced(SynthPathInts{{{delay, tempo, sp::sync}, 1}}))), (Strings{"_delay_time"}));
  EXPECT_EQ(hiddenItems(onStateText(page, replaced(SynthPathInts{{{delay, tempo, sp::sync}, 0}}))), (Strings{"_delay_sync_note"}));
  // The ASSERT lines below stop the test on a null pointer or a short page list, because the lines
  // after them dereference the pointers and index pages[1].
  const auto* paged = child(page, "page").get<PatchController::Paged>();
  ASSERT_TRUE(paged);
  EXPECT_EQ(paged->border, 1);
  const auto* pages = paged->pages.get<PatchControllerPageSetup::Controllers>();
  ASSERT_TRUE(pages);
  ASSERT_EQ(pages->pages.size(), 2u);
  // The second page, the one chosen in mode 3, has a fixed prefix, so its paths do not depend on
  // an index as the timbre page's do.
  EXPECT_TRUE(pages->pages[1]->get<PatchController::Patch>()->prefix->get<PatchControllerPrefix::Fixed>());
}

TEST(MS2KTimbrePage, PanelsRowsAndSingleModeDimming) {
  const auto& page = MS2K::timbreController();
  // One page serves both timbres: its index becomes part of the path prefix, so index 1 edits
  // tone/1.
  EXPECT_EQ(fields(page).prefix->path(1), (SynthPath{tone, i(1)}));
  EXPECT_EQ(builderIds(page),
            (Strings{"lfo*2", "env1", "env2", "seqTrk", "assign", "mod", "seq", "switch", "button", "osc2", "mix", "transpose", "osc1"}));
  EXPECT_EQ(fields(page).layout.size(), 14u);
  EXPECT_EQ(rowsOf(builder(page, "assign"))[0], (Strings{"Assign@_voice_assign", "MIDI Ch@_channel", "Priority@_voice_priority",
                                                         "Trigger@_trigger_mode", "Detune@_unison_tune"}));

  // The cords: a half-height row of centred bold headings, then four unlabelled rows.
  const auto& mod = panelOf(page, "mod");
  // Five rows are one heading row and four cords, which puts cord k in row k + 1. The count is
  // asserted first because items[0] and items[4] are read below.
  ASSERT_EQ(mod.items.size(), 5u);
  EXPECT_DOUBLE_EQ(mod.items[0].h, 0.5);
  std::vector<std::string> headings;
  for (const auto& item : mod.items[0].items) {
    const auto& basic = *item.get<PatchControllerPanelItem::Basic>();
    const auto* label = basic.control.get<PatchControllerControl::Label>();
    ASSERT_TRUE(label);
    EXPECT_EQ(label->align, ZVTextAlignment::center);
    EXPECT_DOUBLE_EQ(label->size, 13);
    EXPECT_TRUE(label->bold);
    // Joins the text and the width so that one comparison checks both. The cast drops a fraction,
    // so a width of 3.0 reads "Source/3", and 3.5 would read the same.
    headings.push_back(*basic.label + "/" + std::to_string(static_cast<int>(*basic.width)));
  }
  EXPECT_EQ(headings, (Strings{"Source/3", "Int/2", "Destination/3"}));
  const auto rows = rowsOf(builder(page, "mod"));
  // Row 4 holds patch 3 because row 0 is the headings. Nothing stands before the "@" where an item
  // has no label.
  EXPECT_EQ(rows[4], (Strings{"@_patch_3_src", "@_patch_3_amt", "@_patch_3_dest"}));
  EXPECT_DOUBLE_EQ(mod.items[4].h, 1);

  EXPECT_EQ(rowsOf(fields(child(page, "env1")).builders[0])[1],
            (Strings{"Reson@_reson", "Velo@_filter_velo", "Key Track@_filter_key_trk", "A@_env_0_attack", "D@_env_0_decay",
                     "S@_env_0_sustain", "R@_env_0_release"}));
  EXPECT_EQ(rowsOf(fields(child(page, "env2")).builders[0])[0],
            (Strings{"Level@_amp_level", "Pan@_pan", "Amp Sw@_amp_mode", "display", "Reset@_env_1_reset"}));
  EXPECT_EQ(rowsOf(fields(child(page, "env2")).builders[0])[1][1], "Velo@_amp_velo");
  EXPECT_EQ(fields(child(page, "env1")).color, 1);

  // The voice mode lies outside the page's tone prefix, yet it decides the dimming: with mode 0
  // the panel is dimmed at index 1 and left bright at index 0.
  const SynthPathInts single{{{voice, mode}, 0}};
  EXPECT_TRUE(contains(onStateText(page, replaced(single, SynthPath{tone, i(1)}, 1)), "dimPanel(true, -, -)"));
  EXPECT_TRUE(contains(onStateText(page, replaced(single, SynthPath{tone, i(0)}, 0)), "dimPanel(false, -, -)"));
}

TEST(MS2KTimbrePage, SequenceSwitchShowsOneTrackAndStoresNothing) {
  const auto& seqPage = child(MS2K::timbreController(), "seqTrk");
  EXPECT_EQ(fields(seqPage).prefix->path(1), (SynthPath{seq, i(1)}));
  EXPECT_EQ(onSetup(seqPage), (Strings{"configCtrl(_seq, span options)"}));
  const auto* setup = fields(seqPage).effects[0].get<PatchControllerEffect::Setup>();
  ASSERT_TRUE(setup);
  const auto& config = *setup->changes[0].get<PatchControllerAttrChange::ConfigCtrl>();
  const auto& options = config.param.get<PatchControllerConfigParam::Span>()->span.options();
  // The keys count from 0 and the texts from 1, so the text "2" stands for key 1, which is also
  // the number in the track's path.
  EXPECT_EQ(OptionMap(options.begin(), options.end()), (OptionMap{{0, "1"}, {1, "2"}, {2, "3"}}));
  // Choosing "2" shows track seq/1: the page's own index, no parameter written.
  EXPECT_EQ(onControl(seqPage, {seq}, replaced({}), {{{seq}, 1}}), (Strings{"setIndex(-, 1)"}));
  // With no value given for the switch, the page falls back to the first track.
  EXPECT_EQ(onControl(seqPage, {seq}, replaced({}), {}), (Strings{"setIndex(-, 0)"}));

  const auto& items = std::get<PatchControllerBuilder::Items>(fields(seqPage).builders[0].kind);
  // The 16 steps are the last of the 19 items, so step s sits at index 3 + s: step0 at 3 and
  // step15 at 18.
  ASSERT_EQ(items.items.size(), 19u);
  EXPECT_EQ(items.color, 1);
  EXPECT_EQ(items.items[0].second, "switch");
  EXPECT_EQ(items.items[3].second, "step0");
  EXPECT_EQ(items.items[18].second, "step15");
  const auto& last = *items.items[18].first.get<PatchControllerPanelItem::Basic>();
  EXPECT_TRUE(last.control.get<PatchControllerControl::FullSlider>());
  EXPECT_EQ(*last.path, (SynthPath{step, i(15)}));
  EXPECT_EQ(fields(seqPage).layout.size(), 3u);
  // Every control of the track edits a parameter of the program under tone/t/seq/k.
  const auto& truss = *MS2K::Voice::patchTruss();
  // Item paths are relative to the track, so the timbre and track prefix is put in front before
  // the lookup. Items without a path have no parameter to look up and are skipped. The lookup is
  // made for timbre 1 and track 2, the highest index of each.
  for (const auto& [item, key] : items.items) {
    const auto& basic = *item.get<PatchControllerPanelItem::Basic>();
    if (basic.path) {
      EXPECT_TRUE(truss.parm(SynthPath{tone, i(1), seq, i(2)} + *basic.path)) << key;
    }
  }
}

TEST(MS2KTimbrePage, TimbreMenuCopiesExactlyOneTimbre) {
  const auto& paths = MS2K::timbreMenuPaths();
  // The timbre list of the program has 250 entries for two timbres, so 125 distinct paths are one
  // whole timbre. The set is there to catch a repeated path, which could hide a missing one while
  // the vector's size still came out right.
  ASSERT_EQ(paths.size(), 125u);
  const std::set<SynthPath> unique(paths.begin(), paths.end());
  EXPECT_EQ(unique.size(), 125u);
  EXPECT_TRUE(unique.count({seq, i(2), step, i(15)}));
  EXPECT_TRUE(unique.count({patch, i(0), src}));
  for (const auto& p : paths) {
    EXPECT_TRUE(MS2K::Voice::patchTruss()->parm(SynthPath{tone, i(1)} + p)) << p.stringPath();
    // The menu's paths must be relative. One that resolved without the tone prefix would name a
    // parameter of the whole program, which a timbre copy must leave alone.
    EXPECT_FALSE(MS2K::Voice::patchTruss()->parm(p)) << "a program-wide path: " << p.stringPath();
  }
  const auto& m = menu(MS2K::timbreController(), "MS2KTimbre");
  // The menu hangs on the control at the path button, and it offers Copy and Paste with no further
  // entry.
  EXPECT_EQ(m.path, (SynthPath{button}));
  EXPECT_EQ(m.entries(), (Strings{"Copy", "Paste"}));
}

TEST(MS2KVocoderPage, SixteenBandsAndTheEnvelopePanels) {
  const auto& page = MS2K::vocoderController();
  // Unlike the timbre prefix, this one carries no index: the program has a single vocoder block.
  EXPECT_EQ(fields(page).prefix->path(0), (SynthPath{vocoder}));
  EXPECT_EQ(builderIds(page), (Strings{"lfo*2", "env1", "env2", "assign", "level", "pan", "audio", "mix", "transpose", "osc1"}));
  EXPECT_EQ(fields(page).layout.size(), 15u);
  // Band k is labelled k + 1 while its path keeps k, and the first item alone carries the word:
  // "Level 1" edits band 0, and plain "16" edits band 15.
  const auto level = rowsOf(builder(page, "level"))[0];
  const auto pan = rowsOf(builder(page, "pan"))[0];
  // Both sizes are asserted before the reads of index 15 below.
  ASSERT_EQ(level.size(), 16u);
  ASSERT_EQ(pan.size(), 16u);
  EXPECT_EQ(level[0], "Level 1@_0_level");
  EXPECT_EQ(level[1], "2@_1_level");
  EXPECT_EQ(level[15], "16@_15_level");
  EXPECT_EQ(pan[0], "Pan 1@_0_pan");
  EXPECT_EQ(pan[15], "16@_15_pan");
  EXPECT_EQ(panelOf(page, "level").color, 3);
  EXPECT_EQ(panelOf(page, "pan").color, 3);
  EXPECT_EQ(rowsOf(builder(page, "assign"))[0][1], "MIDI Ch@_channel");
  // Every control on the page edits a vocoder parameter.
  const auto& truss = *MS2K::Voice::patchTruss();
  for (const auto* id : {"level", "pan", "assign"}) {
    // The loop reads the first row of each panel. Each item there must be a Basic with a path,
    // since both are dereferenced unchecked; adding a label or display to these rows would need a
    // check here.
    for (const auto& item : panelOf(page, id).items[0].items) {
      const auto& path = *item.get<PatchControllerPanelItem::Basic>()->path;
      EXPECT_TRUE(truss.parm(SynthPath{vocoder} + path)) << path.stringPath();
    }
  }
  // The formant panel draws envelope 0 without a menu; the amp panel has envelope 1's.
  const auto& formant = child(page, "env1");
  EXPECT_EQ(rowsOf(fields(formant).builders[0])[1],
            (Strings{"display", "A@_env_0_attack", "D@_env_0_decay", "S@_env_0_sustain", "R@_env_0_release", "Reset@_env_0_reset"}));
  // With no effects the formant page has no menu to find, so the lookup by menu name is made on
  // the amp page alone.
  EXPECT_TRUE(fields(formant).effects.empty());
  const auto& amp = child(page, "env2");
  EXPECT_EQ(rowsOf(fields(amp).builders[0])[0],
            (Strings{"Level@_amp_level", "Direct@_direct_level", "Distort@_dist", "Velo@_amp_velo", "Key Track@_amp_key_trk"}));
  // Envelope 1's menu starts at env/1/attack, a path relative to the vocoder prefix.
  EXPECT_EQ(menu(amp, "DrellMEnvelope").pathsFn(0).front(), (SynthPath{env, i(1), attack}));
  // The shared assign effects read vocoder/...: Poly hides Trigger and Detune.
  EXPECT_EQ(hiddenItems(onStateText(page, replaced(SynthPathInts{{{vocoder, voice, assign}, 1}}, SynthPath{vocoder}))),
            (Strings{"_trigger_mode", "_unison_tune"}));
}

}  // namespace MS2KPagesTests
