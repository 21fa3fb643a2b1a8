// The Bass Station II voice and overlay pages and the Circuit's synth and Global pages built from
// their descriptions by the real view layer, fed an initial voice with LFO 2 on tempo sync, an
// overlay of playing and muted keys, and a synth patch with a synced chorus and LFO, and written
// to build/screenshots/ for anyone to look at.

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>
#include <string>
#include <vector>

#include "Corvale/BassStationII/BassStationII.h"
#include "Corvale/Circuit/Circuit.h"
#include "PageFixture.h"
#include "Screenshot.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/JSONPatchTruss.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVCore/UI/LabeledViews.h"
#include "ZVCore/UI/Pages/PageContainers.h"
#include "ZVCore/UI/Pages/PatchEditorController.h"
#include "ZVCore/UI/RxColorManager.h"
#include "ZVCore/UI/ZVEnvelopeDisplay.h"
#include "ZVCore/UI/ZVKnob.h"
#include "ZVCore/UI/ZVLabeledControl.h"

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

namespace {

const std::vector<std::string> circuitColours{"#8733ea", "#f59e33", "#30e5a3", "#4a74f0"};

/// The page's controller for switch option `option`, chosen as a click would.
void circuitChoose(PatchEditorController& page, int option) {
  ASSERT_NE(page.switchCtrl(), nullptr);
  page.selectSwitchIndex(option);
  page.selectIndex(page.switchCtrl());
  QApplication::processEvents();
}

std::string circuitLabel(QWidget* control) {
  if (auto* labeled = dynamic_cast<ZVLabeledControl*>(control)) return labeled->label().value_or("(none)");
  if (auto* caption = dynamic_cast<LabelItem*>(control)) return caption->text().value_or("(none)");
  return "(missing)";
}

}  // namespace

TEST(CircuitPageScreenshot, SynthMainAndMacroModPages) {
  namespace Synth = Corvale::Circuit::Synth;
  const auto& truss = *Synth::patchTruss();
  SynthPathInts values = truss.allValues(truss.core.initBodyData);
  values.set({chorus, rate, zv::sp::sync}, 4);
  values.set({lfo, i(1), rate, zv::sp::sync}, 6);
  values.set({lfo, i(0), rate, zv::sp::sync}, 0);
  values.set({mod, i(0), src, i(0)}, 3);
  values.set({mod, i(0), src, i(1)}, 0);
  values.set({macro, i(4), part, i(0), dest}, 5);
  values.set({macro, i(4), part, i(1), dest}, 0);
  Page page(Synth::controller());
  page.flow.params(truss.parms);
  page.flow.replace(values, truss.allNames(truss.core.initBodyData));
  page.root->set(std::make_shared<RxColorManager>(circuitColours));
  page.root->view()->resize(1500, 900);
  page.root->view()->show();
  QApplication::processEvents();

  auto* paged = dynamic_cast<PagedEditorController*>(page.root.get());
  ASSERT_NE(paged, nullptr);
  ASSERT_TRUE(paged->controllers().count({i(0), normal}));
  PatchEditorController* mainPage = paged->controllers().at({i(0), normal});
  PatchEditorController* osc1 = mainPage->child("osc0");
  PatchEditorController* osc2 = mainPage->child("osc1");
  ASSERT_NE(osc1, nullptr);
  ASSERT_NE(osc2, nullptr);
  EXPECT_EQ(circuitLabel(osc1->item({wave})), "Osc 1");
  EXPECT_EQ(circuitLabel(osc2->item({wave})), "Osc 2");
  // A tempo division hides the chorus rate; LFO 1 runs free and shows its rate.
  PatchEditorController* chorusPage = mainPage->child("chorus");
  PatchEditorController* lfoPage = mainPage->child("lfo");
  ASSERT_NE(chorusPage, nullptr);
  ASSERT_NE(lfoPage, nullptr);
  ASSERT_NE(chorusPage->item({chorus, rate}), nullptr);
  EXPECT_EQ(alpha(chorusPage->item({chorus, rate})), 0.0);
  ASSERT_NE(lfoPage->item({rate}), nullptr);
  EXPECT_EQ(alpha(lfoPage->item({rate})), 1.0);
  // The matrix's first slot: a second source of 0 is dimmed, the first is not.
  PatchEditorController* slot1 = mainPage->child("mod") ? mainPage->child("mod")->child("mod0") : nullptr;
  ASSERT_NE(slot1, nullptr);
  EXPECT_EQ(circuitLabel(slot1->item({src, i(0)})), "Mod 1 Src");
  EXPECT_EQ(alpha(slot1->item({src, i(0)})), 1.0);
  EXPECT_LT(alpha(slot1->item({src, i(1)})), 1.0);
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "circuit-synth-main"));

  // LFO "2" is synced: its rate hides; window "13–15" shows slots 13 to 15.
  circuitChoose(*lfoPage, 1);
  EXPECT_EQ(lfoPage->index(), 1);
  EXPECT_EQ(alpha(lfoPage->item({rate})), 0.0);
  circuitChoose(*mainPage->child("mod"), 4);
  EXPECT_EQ(circuitLabel(mainPage->child("mod")->child("mod0")->item({src, i(0)})), "Mod 13 Src");
  EXPECT_EQ(circuitLabel(mainPage->child("mod")->child("mod2")->item({src, i(0)})), "Mod 15 Src");
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "circuit-synth-main-lfo2-mod13"));

  circuitChoose(*page.root, 1);
  ASSERT_TRUE(paged->controllers().count({i(1), normal}));
  PatchEditorController* macroModPage = paged->controllers().at({i(1), normal});
  PatchEditorController* macroPage = macroModPage->child("macro");
  ASSERT_NE(macroPage, nullptr);
  EXPECT_EQ(circuitLabel(macroPage->item({text})), "Macro 1");
  circuitChoose(*macroPage, 4);
  EXPECT_EQ(circuitLabel(macroPage->item({text})), "Macro 5");
  // Macro 5's first destination is set, its second is off and dimmed as a whole.
  ASSERT_NE(macroPage->child("dest1"), nullptr);
  EXPECT_EQ(alpha(macroPage->child("dest0")->view()), 1.0);
  EXPECT_LT(alpha(macroPage->child("dest1")->view()), 1.0);
  circuitChoose(*macroModPage, 1);
  PatchEditorController* wide = macroModPage->child("mod");
  ASSERT_NE(wide, nullptr);
  EXPECT_EQ(circuitLabel(wide->child("mod0")->item({src, i(0)})), "Mod 11 Src");
  EXPECT_EQ(circuitLabel(wide->child("mod9")->item({src, i(0)})), "Mod 20 Src");
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "circuit-synth-macro-mod"));

  // The page adds no part of its own: the module puts the part's path before the change.
  auto* knob = page.item<ZVKnob>({macro, i(4), level}, macroModPage);
  ASSERT_NE(knob, nullptr);
  knob->valueChange(99);
  ASSERT_FALSE(page.module->changes.empty());
  EXPECT_EQ(page.module->paramValues().back(), (SynthPathInts{{{macro, i(4), level}, 99}}));
}

TEST(CircuitPageScreenshot, GlobalChannels) {
  const auto& truss = *Corvale::Circuit::Global::patchTruss();
  Page page(Corvale::Circuit::Global::controller());
  page.flow.params(truss.parms);
  page.flow.replace(SynthPathInts{{{zv::sp::channel, i(0)}, 0}, {{zv::sp::channel, i(1)}, 1}});
  page.root->set(std::make_shared<RxColorManager>(circuitColours));
  page.root->view()->resize(500, 160);
  page.root->view()->show();
  QApplication::processEvents();
  auto* synth2 = page.item<ZVKnob>({zv::sp::channel, i(1)});
  ASSERT_NE(synth2, nullptr);
  EXPECT_EQ(synth2->value(), 1);
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "circuit-global"));
}

}  // namespace BassStationIIPageScreenshotTests
