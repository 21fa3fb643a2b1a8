// The Virus A and Virus C "Global" pages and the Virus TI voice pages built from their
// descriptions by the real view layer, fed initial data, and written to build/screenshots/ for
// anyone to look at.

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>
#include <string>
#include <vector>

#include "Access/VirusA/VirusA.h"
#include "Access/VirusC/VirusC.h"
#include "Access/VirusTI/VirusTI.h"
#include "PageFixture.h"
#include "Screenshot.h"
#include "ZVAPI/PatchController.h"
#include "ZVAPI/SinglePatchTruss.h"
#include "ZVCore/UI/Pages/PatchEditorController.h"
#include "ZVCore/UI/RxColorManager.h"

// Names of this file stay its own where test files are compiled together.
namespace VirusAGlobalPageScreenshotTests {

using namespace zv;
using namespace zv::sp;
using PageFixtures::Page;
namespace VA = Access::VirusA;

TEST(VirusAGlobalPageScreenshot, KnobTwoOnMidi) {
  Page page(VA::virusAGlobalController());
  const auto& truss = *VA::virusAGlobalTruss();
  SynthPathInts values = truss.allValues(truss.core.initBodyData);
  values.set({knob, i(1), mode}, 2);
  page.flow.params(truss.parms);
  page.flow.replace(values);
  page.root->set(std::make_shared<RxColorManager>(std::vector<std::string>{"#ff3b30", "#ffcc00", "#5ac8fa", "#34c759"}));
  page.root->view()->resize(1200, 420);
  page.root->view()->show();
  QApplication::processEvents();

  // Knob 1 is in mode "Single": both its destinations dimmed; knob 2 sends its MIDI controller.
  EXPECT_LT(alpha(page.item<QWidget>({knob, i(0), global})), 1.0);
  EXPECT_LT(alpha(page.item<QWidget>({knob, i(0), midi})), 1.0);
  EXPECT_LT(alpha(page.item<QWidget>({knob, i(1), global})), 1.0);
  EXPECT_EQ(alpha(page.item<QWidget>({knob, i(1), midi})), 1.0);
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "virusa-global-page"));
}

// The Virus C page is one panel of four rows; its global has no file, so it shows all zeros but
// for a few settings a musician would have made.
TEST(VirusAGlobalPageScreenshot, VirusCFourRows) {
  Page page(Access::VirusC::virusCGlobalController());
  const auto& truss = *Access::VirusC::virusCGlobalTruss();
  SynthPathInts values = truss.allValues(truss.core.initBodyData);
  values.set({alt, out}, 2);
  values.set({key, modWheel}, 1);
  values.set({tune}, 64);
  values.set({knob, i(0), global}, 12);
  page.flow.params(truss.parms);
  page.flow.replace(values);
  page.root->set(std::make_shared<RxColorManager>(std::vector<std::string>{"#ff3b30", "#ffcc00", "#5ac8fa", "#34c759"}));
  page.root->view()->resize(1100, 360);
  page.root->view()->show();
  QApplication::processEvents();

  // No rule dims anything: every control of the four rows is there and live.
  for (const SynthPath& path : {SynthPath{deviceId}, SynthPath{key, pressure, sens}, SynthPath{alt, out}, SynthPath{play, mode}}) {
    const auto* widget = page.item<QWidget>(path);
    ASSERT_TRUE(widget) << path.stringPath();
    EXPECT_EQ(alpha(widget), 1.0) << path.stringPath();
  }
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "virusc-global-page"));
}

namespace {

std::shared_ptr<RxColorManager> virusTIColors() {
  return std::make_shared<RxColorManager>(std::vector<std::string>{"#ff3b30", "#ffcc00", "#5ac8fa", "#34c759"});
}

}  // namespace

// The Main page with the initial voice, then with the vocoder on and oscillators 1 and 2 in
// HyperSaw and Grain Complex.
TEST(VirusAGlobalPageScreenshot, VirusTIMainPage) {
  namespace TI = Access::VirusTI;
  Page page(TI::mainPage());
  const auto& truss = *TI::voicePatchTruss();
  SynthPathInts values = truss.allValues(truss.core.initBodyData);
  page.flow.params(truss.parms);
  page.flow.replace(values);
  page.root->set(virusTIColors());
  page.root->view()->resize(1500, 1000);
  page.root->view()->show();
  QApplication::processEvents();
  ASSERT_NE(page.root->panel("filter0"), nullptr);
  EXPECT_EQ(alpha(page.root->panel("filter0")), 1.0);
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "virusti-main-page"));

  values.set({vocoder, mode}, 1);
  values.set({osc, i(0), mode}, 1);
  values.set({osc, i(1), mode}, 5);
  page.flow.replace(values);
  QApplication::processEvents();
  EXPECT_EQ(alpha(page.root->panel("filter0")), 0.0);
  PatchEditorController* osc1 = page.root->child("osc0");
  PatchEditorController* osc2 = page.root->child("osc1");
  ASSERT_NE(osc1, nullptr);
  ASSERT_NE(osc2, nullptr);
  // HyperSaw has no wave to choose; Grain Complex shows its formant controls.
  EXPECT_EQ(alpha(page.item<QWidget>({wave}, osc1)), 0.0);
  EXPECT_EQ(alpha(page.item<QWidget>({formant, pan}, osc2)), 1.0);
  EXPECT_EQ(alpha(page.item<QWidget>({formant, pan}, osc1)), 0.0);
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "virusti-main-page-vocoder-hypersaw-grain"));
}

TEST(VirusAGlobalPageScreenshot, VirusTIModPage) {
  namespace TI = Access::VirusTI;
  Page page(TI::modPage());
  const auto& truss = *TI::voicePatchTruss();
  SynthPathInts values = truss.allValues(truss.core.initBodyData);
  values.set({mod, i(0), src}, 3);
  values.set({mod, i(0), dest, i(0)}, 24);
  page.flow.params(truss.parms);
  page.flow.replace(values);
  page.root->set(virusTIColors());
  page.root->view()->resize(1500, 900);
  page.root->view()->show();
  QApplication::processEvents();
  // Slot 1 has a source and shows its destinations; slot 2 has none.
  PatchEditorController* slot1 = page.root->child("mod0");
  PatchEditorController* slot2 = page.root->child("mod1");
  ASSERT_NE(slot1, nullptr);
  ASSERT_NE(slot2, nullptr);
  EXPECT_EQ(alpha(page.item<QWidget>({dest, i(0)}, slot1)), 1.0);
  EXPECT_EQ(alpha(page.item<QWidget>({dest, i(0)}, slot2)), 0.0);
  EXPECT_EQ(alpha(page.item<QWidget>({amt, i(0)}, slot2)), 0.0);
  EXPECT_LT(alpha(page.item<QWidget>({amt, i(1)}, slot1)), 1.0);
  EXPECT_GT(alpha(page.item<QWidget>({amt, i(1)}, slot1)), 0.0);
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "virusti-mod-page"));
}

// The whole voice editor on each of its four segments; the arpeggiator with every other step on
// and a pattern of 16 steps, the delay a tape delay.
TEST(VirusAGlobalPageScreenshot, VirusTIVoiceEditorPages) {
  namespace TI = Access::VirusTI;
  Page page(TI::voiceController());
  const auto& truss = *TI::voicePatchTruss();
  SynthPathInts values = truss.allValues(truss.core.initBodyData);
  for (int s = 0; s < 32; ++s) {
    values.set({arp, i(s), on}, s % 2 == 0 ? 1 : 0);
    values.set({arp, i(s), velo}, 100);
    values.set({arp, i(s), length}, 64);
  }
  values.set({arp, pattern, length}, 15);
  values.set({delay, type}, 1);
  values.set({freq, sp::shift, type}, 6);
  page.flow.params(truss.parms);
  page.flow.replace(values);
  page.root->set(virusTIColors());
  page.root->view()->resize(1500, 1100);
  page.root->view()->show();
  QApplication::processEvents();
  ASSERT_NE(page.root->switchCtrl(), nullptr);
  const char* names[] = {"virusti-voice-editor-main", "virusti-voice-editor-mod", "virusti-voice-editor-fx", "virusti-voice-editor-arp"};
  for (int k = 0; k < 4; ++k) {
    page.root->selectSwitchIndex(k);
    page.root->selectIndex(page.root->switchCtrl());
    QApplication::processEvents();
    EXPECT_EQ(page.root->index(), k);
    EXPECT_TRUE(saveScreenshot(*page.root->view(), names[k]));
  }
}

}  // namespace VirusAGlobalPageScreenshotTests
