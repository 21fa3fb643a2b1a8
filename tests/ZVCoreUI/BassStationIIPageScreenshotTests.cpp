// The Bass Station II voice and overlay pages built from their descriptions by the real view
// layer, fed an initial voice with LFO 2 on tempo sync and an overlay of playing and muted keys,
// and written to build/screenshots/ for anyone to look at.

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>
#include <string>
#include <vector>

#include "Corvale/BassStationII/BassStationII.h"
#include "PageFixture.h"
#include "Screenshot.h"
#include "ZVAPI/MultiPatchTruss.h"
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

TEST(BassStationIIPageScreenshot, OverlayPageOnAPlayingKeyAndAMutedOne) {
  namespace Overlay = Corvale::BassStationII::Overlay;
  const auto& truss = *Overlay::patchTruss();
  MultiBody body = truss.core.initBodyData;
  Bytes voice = Voice::patchTruss()->core.initBodyData;
  Voice::patchTruss()->setName(voice, "Low Thump");
  body[{key, i(12)}] = Overlay::keyFromVoice(voice);
  SynthPathMap<Parm> parms;
  for (int k = 0; k < Overlay::keyCount; ++k) {
    for (const auto& parm : Overlay::keyParms()) parms.emplace(SynthPath{key, i(k)} + parm.path, parm);
  }
  Page page(Overlay::controller());
  page.flow.params(parms);
  page.flow.replace(truss.allValues(body), truss.allNames(body));
  page.root->set(std::make_shared<RxColorManager>(std::vector<std::string>{"#5DE8E4", "#40d2ff", "#26ffba", "#809fff"}));
  page.root->view()->resize(1300, 760);
  page.root->view()->show();
  QApplication::processEvents();

  PatchEditorController* keyPage = page.root->child("key");
  ASSERT_NE(keyPage, nullptr);
  ASSERT_NE(page.root->switchCtrl(), nullptr);
  // Key "1" is muted: only its menu shows.
  EXPECT_TRUE(keyPage->panel("mix")->isHidden());
  EXPECT_FALSE(keyPage->panel("menu")->isHidden());
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "bassstationii-overlay-muted-key"));

  // "13": the key made from the voice, on.
  page.root->selectSwitchIndex(12);
  page.root->selectIndex(page.root->switchCtrl());
  QApplication::processEvents();
  EXPECT_EQ(page.root->index(), 12);
  auto* cutoffKnob = page.item<ZVKnob>({filter, cutoff}, keyPage);
  ASSERT_NE(cutoffKnob, nullptr);
  EXPECT_EQ(cutoffKnob->value(), 255);
  EXPECT_FALSE(keyPage->panel("mix")->isHidden());
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "bassstationii-overlay-key-13"));
}

}  // namespace BassStationIIPageScreenshotTests
