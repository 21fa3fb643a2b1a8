// The Circuit's pages: what each setting hides, dims or limits, the labels and slots the index
// pages show, the envelope menu shared by the three envelopes, and that every parameter of the
// synth patch has a control.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "Corvale/Circuit/Circuit.h"
#include "Omberly/PageEffectsFixture.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Pages/PatchControllerState.h"
#include "ZVAPI/Parameters/Parm.h"

// Names of this file stay its own where test files are compiled together.
namespace CircuitPageTests {

using namespace zv;
using namespace zv::sp;
using namespace PageEffects;
namespace Synth = Corvale::Circuit::Synth;

namespace {

/// The paths the page's own grids and panels edit, each under `prefix` (and the grid's prefix).
void addCircuitPaths(const PatchController& page, const SynthPath& prefix, std::set<SynthPath>& out) {
  // The inner path is made anew for each builder, so one grid's prefix does not carry over to the
  // next builder.
  for (const auto& b : fields(page).builders) {
    // Stays null for a builder that is neither a grid nor a panel, such as the child pages, which
    // is then skipped. Children are not followed, so the caller has to pass each child page
    // itself, with the prefix of its index.
    const std::vector<PatchControllerBuilderRow>* rows = nullptr;
    SynthPath inner = prefix;
    if (const auto* g = b.get<PatchControllerBuilder::Grid>()) {
      rows = &g->items;
      // The grid's prefix goes between the page's prefix and the item's own path, which is the
      // order the patch's full path needs.
      if (g->prefix) inner = inner + *g->prefix;
    }
    if (const auto* p = b.get<PatchControllerBuilder::Panel>()) rows = &p->items;
    if (!rows) continue;
    for (const auto& row : *rows) {
      for (const auto& item : row.items) {
        // Items of another kind, or without a path, edit nothing and add nothing. Since the result
        // is a set, a parameter with two controls counts once.
        if (const auto* basic = item.get<PatchControllerPanelItem::Basic>(); basic && basic->path) out.insert(inner + *basic->path);
      }
    }
  }
}

// Finds the first builder that holds child pages. A page without one throws, which fails the
// calling test instead of handing it an empty window to compare.
const PatchControllerBuilder::Children& circuitChildren(const PatchController& page) {
  for (const auto& b : fields(page).builders) {
    if (const auto* c = b.get<PatchControllerBuilder::Children>()) return *c;
  }
  throw std::logic_error("no children");
}

}  // namespace

// Compares the paths the pages edit with the paths of the parameter table as two sets, so it fails
// both for a parameter without a control and for a control whose path is no parameter. A new page
// or a new parameter has to be added on both sides.
TEST(CircuitPage, EveryParameterHasAControl) {
  const auto* paged = Synth::controller().get<PatchController::Paged>();
  ASSERT_NE(paged, nullptr);
  std::set<SynthPath> edited;
  // The header panels of the paged page.
  addCircuitPaths(PatchController::patch(std::nullopt, std::nullopt, std::nullopt, paged->builders), {}, edited);
  // These pages name their parameters by full path, so they take an empty prefix.
  for (const auto* page : {&Synth::mainController(), &Synth::macroModController(), &Synth::filterController(), &Synth::ampController(),
                           &Synth::env3Controller(), &Synth::chorusController()}) {
    addCircuitPaths(*page, {}, edited);
  }
  // The oscillator and LFO pages are each one page shown for two indexes. Their items hold paths
  // relative to the index, so each page is walked once per index with the prefix that completes
  // them.
  for (int n = 0; n < 2; ++n) {
    addCircuitPaths(Synth::oscController(), {osc, i(n)}, edited);
    addCircuitPaths(Synth::lfoController(), {lfo, i(n)}, edited);
  }
  for (int s = 0; s < 20; ++s) addCircuitPaths(Synth::modSlotController(), {mod, i(s)}, edited);
  // Eight knobs with four destinations each give 32 walks of the same page, from macro/0/part/0 to
  // macro/7/part/3.
  for (int k = 0; k < 8; ++k) {
    for (int j = 0; j < 4; ++j) addCircuitPaths(Synth::macroDestController(), {macro, i(k), part, i(j)}, edited);
  }
  std::set<SynthPath> expected;
  for (const auto& parm : Synth::parms()) expected.insert(parm.path);
  EXPECT_EQ(edited, expected);
  EXPECT_EQ(rowsOf(builder(Corvale::Circuit::Global::controller(), "")),
            (std::vector<Strings>{{"Synth 1 Channel@_channel_0", "Synth 2 Channel@_channel_1"}}));
}

TEST(CircuitPage, WhatEachSettingHidesDimsAndLimits) {
  struct Case {
    std::string what;
    const PatchController* page;
    SynthPathInts values;
    Strings answer;
  };
  // A sync of 0 leaves the free rate usable and a sync above 0 dims it; the two LFO cases swap the
  // settings to show that rate and delay each follow their own sync. A second source of 0 is
  // dimmed. A macro destination's start is the lower limit of its end, and its end the upper limit
  // of its start: start 100 with end 127 gives 100...127 for the end and 0...127 for the start.
  // With destination 0 the panel is dimmed, yet both limits are still set.
  const std::vector<Case> cases{
      {"LFO free",
       &Synth::lfoController(),
       {{{rate, sp::sync}, 0}, {{delay, sp::sync}, 3}},
       {"dimItem(false, _rate, 0)", "dimItem(true, _delay, 0)"}},
      {"LFO synced",
       &Synth::lfoController(),
       {{{rate, sp::sync}, 7}, {{delay, sp::sync}, 0}},
       {"dimItem(true, _rate, 0)", "dimItem(false, _delay, 0)"}},
      {"chorus free", &Synth::chorusController(), {{{chorus, rate, sp::sync}, 0}}, {"dimItem(false, _chorus_rate, 0)"}},
      {"chorus synced", &Synth::chorusController(), {{{chorus, rate, sp::sync}, 5}}, {"dimItem(true, _chorus_rate, 0)"}},
      {"one source",
       &Synth::modSlotController(),
       {{{src, i(0)}, 4}, {{src, i(1)}, 0}},
       {"dimItem(false, _src_0, -)", "dimItem(true, _src_1, -)"}},
      {"start 100",
       &Synth::macroDestController(),
       {{{dest}, 3}, {{start}, 100}, {{end}, 127}},
       {"dimPanel(false, -, -)", "configCtrl(_end, span 100...127+0)", "configCtrl(_start, span 0...127+0)"}},
      {"off, end 20",
       &Synth::macroDestController(),
       {{{dest}, 0}, {{start}, 0}, {{end}, 20}},
       {"dimPanel(true, -, -)", "configCtrl(_end, span 0...127+0)", "configCtrl(_start, span 0...20+0)"}},
  };
  // The answers are compared in order as well as in content, so a page that reports the same
  // effects in another order fails here.
  for (const auto& c : cases) EXPECT_EQ(onStateText(*c.page, replaced(c.values)), c.answer) << c.what;
}

TEST(CircuitPage, IndexPagesLabelsAndMatrixWindows) {
  // Indexes count from 0 and labels from 1, so index 4 reads "Macro 5" and index 19 reads "Mod 20
  // Src". The Macro/Mod page sets no label: it hands its index on to the matrix it contains.
  EXPECT_EQ(onIndex(Synth::oscController(), 1), (Strings{"setCtrlLabel(_wave, Osc 2)"}));
  EXPECT_EQ(onIndex(Synth::macroController(), 4), (Strings{"setCtrlLabel(_text, Macro 5)"}));
  EXPECT_EQ(onIndex(Synth::modSlotController(), 19), (Strings{"setCtrlLabel(_src_0, Mod 20 Src)"}));
  EXPECT_EQ(onIndex(Synth::macroModController(), 1), (Strings{"setIndex(mod, 1)"}));

  // Window "13–15" of the Main page and "11–20" of the Macro/Mod page.
  const auto& three = circuitChildren(Synth::modMatrixController());
  const auto& ten = circuitChildren(Synth::wideModMatrixController());
  std::vector<int> shown;
  // A window's first slot is its index times its size: window 4 of three slots starts at 4 * 3 =
  // 12, and window 1 of ten slots at 10. Slots count from 0, so 12, 13 and 14 are the ones shown
  // as 13–15.
  for (int k = 0; k < three.count; ++k) shown.push_back(three.childIndex(4, k));
  EXPECT_EQ(shown, (std::vector<int>{12, 13, 14}));
  shown.clear();
  for (int k = 0; k < ten.count; ++k) shown.push_back(ten.childIndex(1, k));
  EXPECT_EQ(shown, (std::vector<int>{10, 11, 12, 13, 14, 15, 16, 17, 18, 19}));
}

TEST(CircuitPage, EnvelopesPasteIntoEachOtherAndEnvelope3KeepsItsDelay) {
  const auto& ampMenu = menu(Synth::ampController(), "CircuitEnv");
  const auto& env3Menu = menu(Synth::env3Controller(), "CircuitEnv");
  EXPECT_EQ(menu(Synth::filterController(), "CircuitEnv").pathsFn(0).at(0), (SynthPath{env, i(1), attack}));
  // The delay belongs to envelope 3, the target, and the velocity to the amp envelope, the source.
  // Neither may appear in the pasted values: a delay there would overwrite the one envelope 3 is
  // to keep.
  const SynthPathInts amp{{{env, i(0), attack}, 11},  {{env, i(0), decay}, 22}, {{env, i(0), sustain}, 33},
                          {{env, i(0), release}, 44}, {{env, i(0), velo}, 55},  {{env, i(2), delay}, 66}};
  EXPECT_EQ(copyPaste(ampMenu, replaced(amp), env3Menu),
            (SynthPathInts{{{env, i(2), attack}, 11}, {{env, i(2), decay}, 22}, {{env, i(2), sustain}, 33}, {{env, i(2), release}, 44}}));
}

// Each control of the filter page says what it sets: the drive's kind and its amount are two
// labels, not "Drive" twice.
TEST(CircuitPage, TheFilterPagesLabelsAreEachTheirOwn) {
  // A vector keeps repeated labels, which the set built from it below drops; the two sizes are
  // equal only if no label occurs twice.
  std::vector<std::string> labels;
  for (const auto& b : fields(Synth::filterController()).builders) {
    const auto* g = b.get<PatchControllerBuilder::Grid>();
    if (!g) continue;
    for (const auto& row : g->items) {
      for (const auto& item : row.items) {
        if (const auto* basic = item.get<PatchControllerPanelItem::Basic>(); basic && basic->label) labels.push_back(*basic->label);
      }
    }
  }
  // Without a minimum, a page on which no labels were found would pass the comparison of sizes, as
  // 0 equals 0.
  ASSERT_GE(labels.size(), 10u);
  EXPECT_EQ(std::set<std::string>(labels.begin(), labels.end()).size(), labels.size());
  EXPECT_NE(std::find(labels.begin(), labels.end(), "Drive Type"), labels.end());
  EXPECT_NE(std::find(labels.begin(), labels.end(), "Drive"), labels.end());
}

}  // namespace CircuitPageTests
