// The microDrell global page and program editor, and the MS2000 program editor, built from their
// descriptions by the real view layer, fed our initial global with the "Const" curve and programs
// in each voice mode, and written to build/screenshots/ for anyone to look at.

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>
#include <string>
#include <vector>

#include "Drell/MS2K/MS2K.h"
#include "Drell/Microdrell/Microdrell.h"
#include "PageFixture.h"
#include "Screenshot.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVCore/UI/Pages/PageContainers.h"
#include "ZVCore/UI/Pages/PatchEditorController.h"
#include "ZVCore/UI/RxColorManager.h"
#include "ZVCore/UI/ZVCheckbox.h"
#include "ZVCore/UI/ZVKnob.h"
#include "ZVCore/UI/ZVLabeledControl.h"

// Names of this file stay its own where test files are compiled together.
namespace MicrodrellGlobalPageScreenshotTests {

using namespace zv;
using namespace zv::sp;
using PageFixtures::Page;
namespace Global = Drell::Microdrell::Global;

// The same page is read twice, before and after one value changes, to show that the knob's
// visibility follows the curve while the page is open.
TEST(MicrodrellGlobalPageScreenshot, TheVeloKnobShowsWithTheConstCurve) {
  Page page(Global::controller());
  const auto& truss = *Global::patchTruss();
  Bytes body = truss.core.initBodyData;
  // The tuning goes in as a signed number; setValue takes the value as the parameter means it, not
  // as the byte stored.
  truss.setValue(body, {tune}, -25);
  truss.setValue(body, {channel}, 4);
  page.flow.params(truss.parms);
  page.flow.replace(truss.allValues(body));
  page.root->set(std::make_shared<RxColorManager>(std::vector<std::string>{"#7f7f7f", "#c0c0c0", "#404040"}));
  page.root->view()->resize(900, 260);
  page.root->view()->show();
  QApplication::processEvents();

  auto* veloKnob = page.item<ZVKnob>({velo});
  ASSERT_NE(veloKnob, nullptr);
  // Curve 1: the fixed velocity is hidden.
  EXPECT_TRUE(veloKnob->isHidden() || alpha(veloKnob) == 0.0);
  // Sends a change of one value to the open page instead of replacing the whole set. The channel
  // knob, read afterwards, must still show the 4 loaded at the start.
  page.flow.values({{{velo, curve}, 8}});
  QApplication::processEvents();
  EXPECT_FALSE(veloKnob->isHidden() || alpha(veloKnob) == 0.0);
  // The test never sets this velocity: 100 comes from the initial data and must be there when the
  // knob appears.
  EXPECT_EQ(veloKnob->value(), 100);
  auto* channelKnob = page.item<ZVKnob>({channel});
  ASSERT_NE(channelKnob, nullptr);
  EXPECT_EQ(channelKnob->value(), 4);
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "microdrell-global-page"));
}

// Loads a program in mode 0, checks the timbre page and the arpeggio panel, then changes only the
// mode and expects the other page. Each value set first, apart from the delay's, answers to a
// check further down.
TEST(MicrodrellGlobalPageScreenshot, ProgramPageShowsTheTimbreOrTheVocoderByMode) {
  Page page(Drell::Microdrell::voiceController());
  const auto& truss = *Drell::Microdrell::Voice::patchTruss();
  Bytes body = truss.core.initBodyData;
  truss.setValue(body, {voice, mode}, 0);
  truss.setValue(body, {tone, i(0), osc, i(0), wave, mode}, 6);
  // This assignment is what the unison detune control needs in order to show, as checked below.
  truss.setValue(body, {tone, i(0), voice, assign}, 2);
  truss.setValue(body, {arp, on}, 1);
  // Stored one less than the number of steps: 5 gives the six steps i(0) to i(5), so i(6) must be
  // hidden.
  truss.setValue(body, {trigger, length}, 5);
  // The stored value runs opposite to the checkbox: the 1 at step i(1) silences it and its box
  // reads 0, while the 0 at step i(0) leaves it playing and its box reads 1.
  for (int s = 0; s < 8; ++s) truss.setValue(body, {trigger, i(s)}, s == 1 ? 1 : 0);
  truss.setValue(body, {delay, tempo, sp::sync}, 1);
  page.flow.params(truss.parms);
  page.flow.replace(truss.allValues(body), truss.allNames(body));
  page.root->set(std::make_shared<RxColorManager>(*Drell::Microdrell::moduleTruss()));
  page.root->view()->resize(1300, 820);
  page.root->view()->show();
  QApplication::processEvents();

  auto* paged = dynamic_cast<PagedEditorController*>(page.root->child("page"));
  ASSERT_NE(paged, nullptr);
  EXPECT_EQ(paged->index(), 0);
  // The key is looked for before it is used, since at() throws when the key is absent, while this
  // check ends the test with a plain failure.
  ASSERT_TRUE(paged->controllers().count({i(0), normal}));
  PatchEditorController* timbre = paged->controllers().at({i(0), normal});
  // Oscillator 1 plays noise: its controls are the noise filter's.
  auto* ctrl1 = dynamic_cast<ZVLabeledControl*>(timbre->item({osc, i(0), ctrl, i(0)}));
  // The cast gives null both for a missing item and for one of another type, so this one check
  // covers both.
  ASSERT_NE(ctrl1, nullptr);
  EXPECT_EQ(ctrl1->label().value_or(""), "Cutoff");
  auto* detune = timbre->item({unison, tune});
  ASSERT_NE(detune, nullptr);
  EXPECT_FALSE(detune->isHidden() || alpha(detune) == 0.0);
  // Six steps show; step 2 is silent and its switch off.
  PatchEditorController* arpPanel = page.root->child("arp");
  ASSERT_NE(arpPanel, nullptr);
  auto* step2 = page.item<ZVCheckbox>({trigger, i(1)}, arpPanel);
  ASSERT_NE(step2, nullptr);
  EXPECT_EQ(step2->value(), 0);
  EXPECT_EQ(page.item<ZVCheckbox>({trigger, i(0)}, arpPanel)->value(), 1);
  auto* step7 = arpPanel->item({trigger, i(6)});
  ASSERT_NE(step7, nullptr);
  // Either way of leaving the page counts, hidden outright or fully transparent.
  EXPECT_TRUE(step7->isHidden() || alpha(step7) == 0.0);
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "microdrell-voice-single"));

  // Mode 3 moves the paged controller from index 0 to index 1. The second page's controller is
  // looked up after the switch and the event run, not before.
  page.flow.values({{{voice, mode}, 3}});
  QApplication::processEvents();
  EXPECT_EQ(paged->index(), 1);
  ASSERT_TRUE(paged->controllers().count({i(1), normal}));
  PatchEditorController* vocoderPage = paged->controllers().at({i(1), normal});
  // Paths count from 0: these are the eighth pan and the sixteenth hold of the vocoder page.
  EXPECT_NE(vocoderPage->item({i(7), pan}), nullptr);
  EXPECT_NE(vocoderPage->item({i(15), env, follow, sp::hold}), nullptr);
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "microdrell-voice-vocoder"));
}

// Follows the same course as the microDrell program test, from mode 2 to mode 3, and adds a track
// chosen on the page itself, which must change what is shown but not the program.
TEST(MicrodrellGlobalPageScreenshot, MS2000ProgramPageInDualThenVocoderMode) {
  Page page(Drell::MS2K::voiceController());
  const auto& truss = *Drell::MS2K::Voice::patchTruss();
  Bytes body = truss.core.initBodyData;
  truss.setValue(body, {voice, mode}, 2);
  truss.setValue(body, {tone, i(0), seq, i(1), knob}, 5);
  // Every step gets a value of its own, from 0 at i(0) to 15 × 8 = 120 at i(15), so a step control
  // showing the wrong step would give itself away.
  for (int s = 0; s < 16; ++s) truss.setValue(body, {tone, i(0), seq, i(1), step, i(s)}, s * 8);
  // A negative channel, to be read back as -1 on the vocoder page at the end; it must survive
  // being stored in the body and the later change of mode.
  truss.setValue(body, {vocoder, channel}, -1);
  page.flow.params(truss.parms);
  page.flow.replace(truss.allValues(body), truss.allNames(body));
  page.root->set(std::make_shared<RxColorManager>(*Drell::MS2K::moduleTruss()));
  page.root->view()->resize(1400, 900);
  page.root->view()->show();
  QApplication::processEvents();

  // Dual: no split point; the timbre page.
  auto* splitKnob = page.item<ZVKnob>({split, pt});
  ASSERT_NE(splitKnob, nullptr);
  // The split point belongs to another mode, so in dual mode its knob exists but does not show.
  EXPECT_TRUE(splitKnob->isHidden() || alpha(splitKnob) == 0.0);
  auto* paged = dynamic_cast<PagedEditorController*>(page.root->child("page"));
  ASSERT_NE(paged, nullptr);
  EXPECT_EQ(paged->index(), 0);
  ASSERT_TRUE(paged->controllers().count({i(0), normal}));
  PatchEditorController* timbre = paged->controllers().at({i(0), normal});
  PatchEditorController* track = timbre->child("seqTrk");
  ASSERT_NE(track, nullptr);
  // Track 2 chosen on the "Sequence" switch: its own steps show, nothing is written.
  track->setIndex(1);
  QApplication::processEvents();
  auto* lastStep = dynamic_cast<ZVLabeledControl*>(track->item({step, i(15)}));
  ASSERT_NE(lastStep, nullptr);
  // 120 is what was written to step i(15) of sequence i(1), so the panel's paths now lead to the
  // second track.
  EXPECT_EQ(lastStep->value(), 120);
  // The choice of track belongs to the page alone: had it been handed to the module as an edit, it
  // would be listed here.
  EXPECT_TRUE(page.module->changes.empty());
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "ms2k-voice-dual"));

  page.flow.values({{{voice, mode}, 3}});
  QApplication::processEvents();
  EXPECT_EQ(paged->index(), 1);
  ASSERT_TRUE(paged->controllers().count({i(1), normal}));
  PatchEditorController* vocoderPage = paged->controllers().at({i(1), normal});
  // Searched for within the vocoder page, so that a control with the same path elsewhere is not
  // taken instead.
  auto* channelKnob = page.item<ZVKnob>({channel}, vocoderPage);
  ASSERT_NE(channelKnob, nullptr);
  EXPECT_EQ(channelKnob->value(), -1);
  EXPECT_NE(vocoderPage->item({i(15), pan}), nullptr);
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "ms2k-voice-vocoder"));
}

}  // namespace MicrodrellGlobalPageScreenshotTests
