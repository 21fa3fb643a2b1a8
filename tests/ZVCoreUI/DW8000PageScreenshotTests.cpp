// The DW-8000 voice page built from its description by the real view layer, fed the initial
// voice, and written to build/screenshots/ for anyone to look at.

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>
#include <string>

#include "Drell/DW8000/DW8000.h"
#include "PageFixture.h"
#include "Screenshot.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVCore/UI/Pages/PatchEditorController.h"
#include "ZVCore/UI/RxColorManager.h"
#include "ZVCore/UI/ZVEnvelopeDisplay.h"
#include "ZVCore/UI/ZVKnob.h"

// Names of this file stay its own where test files are compiled together.
namespace DW8000PageScreenshotTests {

using namespace zv;
using namespace zv::sp;
using PageFixtures::Page;

TEST(DW8000PageScreenshot, VoicePageWithBothEnvelopes) {
  Page page(Drell::DW8K::voiceController());
  const auto& truss = *Drell::DW8K::voiceTruss();
  page.flow.params(truss.parms);
  page.flow.replace(truss.allValues(truss.core.initBodyData), truss.allNames(truss.core.initBodyData));
  page.root->set(std::make_shared<RxColorManager>(*Drell::DW8K::moduleTruss()));
  page.root->view()->resize(1200, 700);
  page.root->view()->show();
  QApplication::processEvents();

  PatchEditorController* filterPage = page.root->child("filter");
  PatchEditorController* ampPage = page.root->child("amp");
  ASSERT_NE(filterPage, nullptr);
  ASSERT_NE(ampPage, nullptr);
  auto* filterEnv = page.item<ZVEnvelopeDisplay>({env}, filterPage);
  auto* ampEnv = page.item<ZVEnvelopeDisplay>({env}, ampPage);
  ASSERT_NE(filterEnv, nullptr);
  ASSERT_NE(ampEnv, nullptr);
  EXPECT_EQ(filterEnv->label(), "Filter");
  EXPECT_EQ(ampEnv->label(), "Amp");
  // The initial voice: a filter break point of 16 and a full amplifier sustain.
  EXPECT_DOUBLE_EQ(filterEnv->displayValue({sp::brk}), 16 / 31.0);
  EXPECT_DOUBLE_EQ(ampEnv->displayValue({sustain}), 1.0);
  auto* cutoffKnob = page.item<ZVKnob>({cutoff}, filterPage);
  ASSERT_NE(cutoffKnob, nullptr);
  EXPECT_EQ(cutoffKnob->value(), 40);
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "dw8000-voice-page"));

  // The filter page's Reson knob edits the top-level resonance.
  auto* reson = page.item<ZVKnob>({sp::reson}, filterPage);
  ASSERT_NE(reson, nullptr);
  reson->valueChange(12);
  ASSERT_FALSE(page.module->paramValues().empty());
  EXPECT_EQ(page.module->paramValues().back(), (SynthPathInts{{{sp::reson}, 12}}));
}

}  // namespace DW8000PageScreenshotTests
