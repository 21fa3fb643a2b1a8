// The Bass Station II voice page built from its description by the real view layer, fed the
// initial voice with LFO 2 on tempo sync, and written to build/screenshots/ for anyone to look at.

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>
#include <string>
#include <vector>

#include "Corvale/BassStationII/BassStationII.h"
#include "PageFixture.h"
#include "Screenshot.h"
#include "ZVAPI/Parm.h"
#include "ZVAPI/SinglePatchTruss.h"
#include "ZVCore/UI/Pages/PatchEditorController.h"
#include "ZVCore/UI/RxColorManager.h"
#include "ZVCore/UI/ZVEnvelopeDisplay.h"
#include "ZVCore/UI/ZVKnob.h"

// Names of this file stay its own where test files are compiled together.
namespace BassStationIIPageScreenshotTests {

using namespace zv;
using namespace zv::sp;
using PageFixtures::Page;
namespace Voice = Corvale::BassStationII::Voice;

TEST(BassStationIIPageScreenshot, VoicePageWithTheClassicSubAndASyncedLfo) {
  Page page(Voice::controller());
  const auto& truss = *Voice::patchTruss();
  SynthPathInts values = truss.allValues(truss.core.initBodyData);
  values.set({lfo, i(1), zv::sp::time, zv::sp::sync}, 1);
  values.set({lfo, i(1), zv::sp::sync}, 19);
  values.set({filter, type}, 1);
  page.flow.params(truss.parms);
  page.flow.replace(values, truss.allNames(truss.core.initBodyData));
  page.root->set(std::make_shared<RxColorManager>(std::vector<std::string>{"#5DE8E4", "#40d2ff", "#26ffba", "#809fff"}));
  page.root->view()->resize(1400, 760);
  page.root->view()->show();
  QApplication::processEvents();

  // The classic sub: the "Osc 3" row is dimmed, the sub panel is not.
  PatchEditorController* osc3 = page.root->child("osc2");
  PatchEditorController* subPage = page.root->child("sub");
  ASSERT_NE(osc3, nullptr);
  ASSERT_NE(subPage, nullptr);
  EXPECT_LT(alpha(osc3->view()), 1.0);
  EXPECT_EQ(alpha(subPage->view()), 1.0);
  // Oscillator 1 plays a saw: its pulse width is dimmed.
  PatchEditorController* osc1 = page.root->child("osc0");
  ASSERT_NE(osc1, nullptr);
  EXPECT_LT(alpha(page.item<QWidget>({pw}, osc1)), 1.0);
  auto* ampEnv = page.item<ZVEnvelopeDisplay>({env}, page.root->child("amp"));
  ASSERT_NE(ampEnv, nullptr);
  EXPECT_EQ(ampEnv->label(), "Amp");
  EXPECT_DOUBLE_EQ(ampEnv->displayValue({sustain}), 1.0);

  PatchEditorController* lfo2 = page.root->child("lfo1");
  ASSERT_NE(lfo2, nullptr);
  auto* speedKnob = page.item<ZVKnob>({speed}, lfo2);
  ASSERT_NE(speedKnob, nullptr);
  EXPECT_EQ(speedKnob->label(), "Sync");
  EXPECT_EQ(speedKnob->value(), 19);
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "bassstationii-voice-page"));

  // In sync mode the knob writes the division.
  speedKnob->valueChange(12);
  ASSERT_FALSE(page.module->paramValues().empty());
  EXPECT_EQ(page.module->paramValues().back(), (SynthPathInts{{{lfo, i(1), zv::sp::sync}, 12}}));
}

}  // namespace BassStationIIPageScreenshotTests
