// The Nord Lead 2 pages that show a voice, built from their descriptions by the real view
// layer and fed the initial voice: the voice page as a slot's own page and under the
// performance's index prefix, and the percussion-kit page on two of its drums; written to
// build/screenshots/ for anyone to look at.

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>
#include <string>
#include <vector>

#include "Mistrel/NordLead2/NordLead2.h"
#include "PageFixture.h"
#include "Screenshot.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVCore/UI/Pages/PatchEditorController.h"
#include "ZVCore/UI/RxColorManager.h"
#include "ZVCore/UI/ZVCheckbox.h"
#include "ZVCore/UI/ZVEnvelopeDisplay.h"
#include "ZVCore/UI/ZVKnob.h"
#include "ZVCore/UI/ZVModeKnob.h"

// Names of this file stay its own where test files are compiled together.
namespace NordLead2VoicePageScreenshotTests {

using namespace zv;
using namespace zv::sp;
using PageFixtures::Page;
namespace Voice = Mistrel::NordLead2::Voice;

namespace {

const std::vector<std::string> nl2Colors{"#ff4a3d", "#f2a33a", "#7fd0ff"};

/// The initial voice's values and parameters under `prefix`.
void feedInitialVoice(Page& page, const SynthPath& prefix) {
  const auto& truss = *Voice::patchTruss();
  SynthPathMap<Parm> parms;
  for (const auto& [path, parm] : truss.parms) parms.insert_or_assign(prefix + path, parm);
  SynthPathInts values;
  for (const auto& [path, value] : truss.allValues(truss.core.initBodyData)) values.set(prefix + path, value);
  page.flow.params(parms);
  page.flow.replace(values);
}

void showPage(Page& page) {
  page.root->set(std::make_shared<RxColorManager>(nl2Colors));
  page.root->view()->resize(1200, 640);
  page.root->view()->show();
  QApplication::processEvents();
}

}  // namespace

TEST(NordLead2VoicePageScreenshot, SlotPageAndItsEditMode) {
  Page page(Voice::controller(PatchControllerPrefix::fixed({})));
  feedInitialVoice(page, {});
  showPage(page);

  PatchEditorController* ampPage = page.root->child("amp");
  PatchEditorController* filterPage = page.root->child("filter");
  ASSERT_NE(ampPage, nullptr);
  ASSERT_NE(filterPage, nullptr);
  auto* ampEnv = page.item<ZVEnvelopeDisplay>({env}, ampPage);
  ASSERT_NE(ampEnv, nullptr);
  EXPECT_EQ(ampEnv->label(), "Amp");
  EXPECT_DOUBLE_EQ(ampEnv->displayValue({sustain}), 90 / 127.0);
  auto* semitones = page.item<ZVModeKnob>({osc, i(1), pitch});
  auto* cutoffKnob = page.item<ZVModeKnob>({cutoff}, filterPage);
  ASSERT_NE(semitones, nullptr);
  ASSERT_NE(cutoffKnob, nullptr);
  EXPECT_EQ(semitones->value(), 67);
  EXPECT_EQ(semitones->mode(), 0);
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "nordlead2-voice-page"));

  // Checking the switch hands the editor the mode at no prefix; the mode coming back turns the
  // knobs, the child pages' too, over to the morph amounts.
  auto* morphSwitch = page.item<ZVCheckbox>(Voice::morphModePath());
  ASSERT_NE(morphSwitch, nullptr);
  morphSwitch->setValue(1);
  morphSwitch->sendAction();
  ASSERT_FALSE(page.module->paramValues().empty());
  EXPECT_EQ(page.module->paramValues().back(), (SynthPathInts{{Voice::morphModePath(), 1}}));
  page.flow.values({{Voice::morphModePath(), 1}, {{filter, cutoff, sens}, 100}});
  QApplication::processEvents();
  EXPECT_EQ(semitones->mode(), 1);
  EXPECT_EQ(cutoffKnob->mode(), 1);
  EXPECT_EQ(cutoffKnob->valueForMode(1), 100);
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "nordlead2-voice-page-morph-edit"));

  // In the edit mode the filter knob writes its morph amount.
  cutoffKnob->setModeValue(20);
  EXPECT_EQ(page.module->paramValues().back(), (SynthPathInts{{{filter, cutoff, sens}, 20}}));
}

TEST(NordLead2VoicePageScreenshot, UnderThePerformancesIndexPrefix) {
  Page page(Voice::controller(PatchControllerPrefix::index({patch})));
  feedInitialVoice(page, {patch, i(0)});
  showPage(page);
  auto* semitones = page.item<ZVModeKnob>({osc, i(1), pitch});
  ASSERT_NE(semitones, nullptr);
  EXPECT_EQ(semitones->value(), 67);
  auto* gainKnob = page.item<ZVModeKnob>({gain}, page.root->child("amp"));
  ASSERT_NE(gainKnob, nullptr);
  EXPECT_EQ(gainKnob->value(), 100);
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "nordlead2-voice-page-indexed"));
}

TEST(NordLead2VoicePageScreenshot, PercussionKitShowsOneDrumAtATime) {
  Page page(Mistrel::NordLead2::PercKit::controller());
  // Drum 3 a little different from the others, so that choosing it shows.
  for (int drum = 0; drum < 8; ++drum) feedInitialVoice(page, {note, i(drum)});
  page.flow.values({{{note, i(2), osc, i(1), pitch}, 84}});
  showPage(page);
  PatchEditorController* mainPage = page.root->child("main");
  ASSERT_NE(mainPage, nullptr);
  auto* semitones = page.item<ZVModeKnob>({osc, i(1), pitch}, mainPage);
  ASSERT_NE(semitones, nullptr);
  EXPECT_EQ(semitones->value(), 67);
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "nordlead2-perc-kit-drum1"));

  page.root->setIndex(2);
  QApplication::processEvents();
  EXPECT_EQ(semitones->value(), 84);
  ASSERT_FALSE(page.module->commands.empty());
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "nordlead2-perc-kit-drum3"));
  // The drum's knob writes under its note.
  semitones->valueChange(70);
  EXPECT_EQ(page.module->paramValues().back(), (SynthPathInts{{{note, i(2), osc, i(1), pitch}, 70}}));
}

TEST(NordLead2VoicePageScreenshot, PerformancePageAndASlot) {
  Page page(Mistrel::NordLead2::Perf::controller());
  const auto& perfTruss = *Mistrel::NordLead2::Perf::patchTruss();
  SynthPathMap<Parm> parms;
  for (const auto& [path, parm] : perfTruss.parms) parms.insert_or_assign(path, parm);
  page.flow.params(parms);
  page.flow.replace(perfTruss.allValues(perfTruss.core.initBodyData));
  showPage(page);
  auto* globalCh = page.item<ZVKnob>({deviceId});
  ASSERT_NE(globalCh, nullptr);
  EXPECT_EQ(globalCh->value(), 0);
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "nordlead2-perf-page"));
  // Page "A": the voice of slot 0; the top panel still edits the device ID.
  page.root->setIndex(1);
  QApplication::processEvents();
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "nordlead2-perf-page-slot-a"));
  globalCh->valueChange(3);
  EXPECT_EQ(page.module->paramValues().back(), (SynthPathInts{{{deviceId}, 3}}));
}

}  // namespace NordLead2VoicePageScreenshotTests
