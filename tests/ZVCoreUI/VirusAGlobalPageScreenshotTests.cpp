// Virus A pages built from their descriptions by the real view layer and written to
// build/screenshots/ for anyone to look at: the "Global" page fed the initial global with knob 2
// on MIDI, and the voice editor's "Main" and "FX/Arp" pages fed the initial single, for the
// single and for a multi part, and the multi page on its second eight parts with one part off; and
// the Virus B's global, multi (its delay a reverb) and voice pages, the Virus C's "Global" page and
// voice editor, and the Virus TI's voice pages.

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Access/VirusA/VirusA.h"
#include "Access/VirusB/VirusB.h"
#include "Access/VirusC/VirusC.h"
#include "Access/VirusTI/VirusTI.h"
#include "Access/VirusTI/VirusTIMulti.h"
#include "PageFixture.h"
#include "Screenshot.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVCore/UI/Pages/PageContainers.h"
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

namespace {

/// A voice editor on a single (the initial one unless values are given), shown at a window's size.
struct VirusAVoiceEditor {
  Page page;
  PagedEditorController* paged = nullptr;

  explicit VirusAVoiceEditor(bool dimDelay)
      : VirusAVoiceEditor(VA::virusVoiceController(VA::virusAMainPage(), VA::virusAFXPage(dimDelay)), *VA::virusAVoiceTruss()) {}

  VirusAVoiceEditor(const PatchController& editor, const SinglePatchTruss& truss, std::optional<SynthPathInts> values = std::nullopt,
                    int height = 900)
      : page(editor) {
    page.flow.params(truss.parms);
    page.flow.replace(values ? *values : truss.allValues(truss.core.initBodyData));
    page.root->set(std::make_shared<RxColorManager>(std::vector<std::string>{"#e5484d", "#f5a623", "#3e8ed0", "#46a758"}));
    page.root->view()->resize(1500, height);
    page.root->view()->show();
    QApplication::processEvents();
    paged = dynamic_cast<PagedEditorController*>(page.root.get());
  }

  PatchEditorController* shown(int tab) {
    if (tab != page.root->index()) {
      page.root->selectSwitchIndex(tab);
      page.root->selectIndex(page.root->switchCtrl());
      QApplication::processEvents();
    }
    const auto found = paged->controllers().find({i(tab), normal});
    return found == paged->controllers().end() ? nullptr : found->second;
  }
};

}  // namespace

TEST(VirusAVoicePageScreenshot, MainPageAndItsThirdLfo) {
  VirusAVoiceEditor editor(false);
  ASSERT_NE(editor.paged, nullptr);
  PatchEditorController* main = editor.shown(0);
  ASSERT_NE(main, nullptr);
  // The initial single has unison off: its detune is hidden; oscillator 1 sits at shape 64, a pulse.
  EXPECT_EQ(alpha(editor.page.item<QWidget>({unison, detune})), 0.0);
  EXPECT_EQ(alpha(main->item({osc, i(0), wave})), 0.0);
  EXPECT_EQ(alpha(main->item({osc, i(0), pw})), 1.0);
  PatchEditorController* lfo = main->child("lfo");
  ASSERT_NE(lfo, nullptr);
  ASSERT_NE(lfo->item({env, mode}), nullptr);
  ASSERT_NE(lfo->item({dest}), nullptr);
  EXPECT_EQ(alpha(lfo->item({env, mode})), 1.0);
  EXPECT_EQ(alpha(lfo->item({dest})), 0.0);
  // The first modulation slot has no source: its destination and amount are hidden alike.
  PatchEditorController* mods = main->child("mods");
  ASSERT_NE(mods, nullptr);
  ASSERT_NE(mods->item({amt, i(0)}), nullptr);
  EXPECT_EQ(alpha(mods->item({dest, i(0)})), 0.0);
  EXPECT_EQ(alpha(mods->item({amt, i(0)})), 0.0);
  EXPECT_TRUE(saveScreenshot(*editor.page.root->view(), "virusa-voice-main"));

  lfo->selectSwitchIndex(2);
  lfo->selectIndex(lfo->switchCtrl());
  QApplication::processEvents();
  EXPECT_EQ(lfo->index(), 2);
  EXPECT_EQ(alpha(lfo->item({env, mode})), 0.0);
  EXPECT_EQ(alpha(lfo->item({dest})), 1.0);
  EXPECT_TRUE(saveScreenshot(*editor.page.root->view(), "virusa-voice-main-lfo3"));
}

TEST(VirusAVoicePageScreenshot, EffectsPageOfTheSingleAndOfAPart) {
  for (const bool part : {false, true}) {
    SCOPED_TRACE(part);
    VirusAVoiceEditor editor(part);
    ASSERT_NE(editor.paged, nullptr);
    PatchEditorController* fx = editor.shown(1);
    ASSERT_NE(fx, nullptr);
    ASSERT_NE(fx->child("delay"), nullptr);
    const double delayAlpha = alpha(fx->child("delay")->view());
    if (part) {
      EXPECT_LT(delayAlpha, 1.0);
    } else {
      EXPECT_EQ(delayAlpha, 1.0);
    }
    // The initial single has chorus and arpeggiator off: only their first controls show.
    EXPECT_EQ(alpha(fx->child("chorus")->item({rate})), 0.0);
    EXPECT_EQ(alpha(fx->child("chorus")->item({mix})), 1.0);
    EXPECT_TRUE(saveScreenshot(*editor.page.root->view(), part ? "virusa-voice-fx-part" : "virusa-voice-fx"));
  }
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

TEST(VirusAMultiPageScreenshot, PartsNineToSixteenWithOneOff) {
  Page page(VA::virusAMultiController());
  const auto& truss = *VA::virusAMultiTruss();
  SynthPathInts values = truss.allValues(truss.core.initBodyData);
  values.set({part, i(10), on}, 0);
  values.set({part, i(9), bank}, 2);
  page.flow.params(truss.parms);
  page.flow.replace(values);
  page.root->set(std::make_shared<RxColorManager>(std::vector<std::string>{"#7A1A14", "#ff7a3d", "#c9a7ff", "#ffd84a"}));
  page.root->view()->resize(1500, 900);
  page.root->view()->show();
  QApplication::processEvents();

  page.root->selectSwitchIndex(1);
  page.root->selectIndex(page.root->switchCtrl());
  QApplication::processEvents();
  auto* paged = dynamic_cast<PagedEditorController*>(page.root.get());
  ASSERT_NE(paged, nullptr);
  ASSERT_TRUE(paged->controllers().count({part}));
  PatchEditorController* row = paged->controllers().at({part});
  EXPECT_EQ(row->index(), 1);
  // Column 2 of the second page is part 11, which is off: dimmed alone.
  ASSERT_NE(row->child("p2"), nullptr);
  ASSERT_NE(row->child("p1"), nullptr);
  EXPECT_LT(alpha(row->child("p2")->view()), 1.0);
  EXPECT_EQ(alpha(row->child("p1")->view()), 1.0);
  EXPECT_EQ(row->child("p1")->index(), 9);
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "virusa-multi-page"));
}

namespace {

/// A page of a Virus B description fed the initial data of a truss, with the given values on top.
struct VirusBPage {
  Page page;

  VirusBPage(const PatchController& description, const SinglePatchTruss& truss, const SynthPathInts& changes = {}) : page(description) {
    SynthPathInts values = truss.allValues(truss.core.initBodyData);
    values.merge(changes);
    page.flow.params(truss.parms);
    page.flow.replace(values);
    page.root->set(std::make_shared<RxColorManager>(std::vector<std::string>{"#7A1A14", "#ff5a4d", "#ffc93a", "#7cf2c8"}));
    page.root->view()->resize(1500, 900);
    page.root->view()->show();
    QApplication::processEvents();
  }
};

}  // namespace

TEST(VirusBPageScreenshot, GlobalMultiAndVoicePages) {
  namespace VB = Access::VirusB;
  {
    VirusBPage global(VB::virusBGlobalController(), *VB::virusBGlobalTruss());
    ASSERT_NE(global.page.item<QWidget>({key, pedal, i(1)}), nullptr);
    EXPECT_EQ(global.page.item<QWidget>({knob, sens}), nullptr);
    EXPECT_TRUE(saveScreenshot(*global.page.root->view(), "virusb-global-page"));
  }
  {
    // The delay as a reverb: no feedback, its depth a room.
    VirusBPage multi(VB::virusBMultiController(), *VB::virusBMultiTruss(), {{{delay, mode}, 2}, {{part, i(2), bank}, 5}});
    auto* common = multi.page.root->child("common");
    ASSERT_NE(common, nullptr);
    auto* delayPage = common->child("delay");
    ASSERT_NE(delayPage, nullptr);
    EXPECT_EQ(alpha(delayPage->item({feedback})), 0.0);
    EXPECT_EQ(alpha(delayPage->item({depth})), 1.0);
    EXPECT_TRUE(saveScreenshot(*multi.page.root->view(), "virusb-multi-page"));
  }
  for (const int tab : {0, 1}) {
    VirusBPage voice(VA::virusVoiceController(VB::virusBMainPage(), VB::virusBFXPage(false)), *VB::virusBVoiceTruss());
    if (tab == 1) {
      voice.page.root->selectSwitchIndex(1);
      voice.page.root->selectIndex(voice.page.root->switchCtrl());
      QApplication::processEvents();
    }
    auto* paged = dynamic_cast<PagedEditorController*>(voice.page.root.get());
    ASSERT_NE(paged, nullptr);
    const auto found = paged->controllers().find({i(tab), normal});
    ASSERT_NE(found, paged->controllers().end());
    if (tab == 0) {
      // Oscillator 3 starts off: only its mode shows.
      auto* osc3 = found->second->child("osc2");
      ASSERT_NE(osc3, nullptr);
      EXPECT_EQ(alpha(osc3->item({semitone})), 0.0);
      EXPECT_EQ(alpha(osc3->item({mode})), 1.0);
    } else {
      // The phaser starts with its mix at 0: only the mix shows.
      auto* phaser = found->second->child("phaser");
      ASSERT_NE(phaser, nullptr);
      EXPECT_EQ(alpha(phaser->item({freq})), 0.0);
      EXPECT_EQ(alpha(phaser->item({mix})), 1.0);
    }
    EXPECT_TRUE(saveScreenshot(*voice.page.root->view(), tab == 0 ? "virusb-voice-main" : "virusb-voice-fx"));
  }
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

// The Virus C voice editor on both its pages, for the single and for a multi part: slots 2 and 3
// with a source show every destination they have, slot 2's second one dimmed at 0; the chorus
// on, the delay a room.
TEST(VirusAGlobalPageScreenshot, VirusCVoiceEditor) {
  namespace VC = Access::VirusC;
  const auto& truss = *VC::virusCVoiceTruss();
  SynthPathInts values = truss.allValues(truss.core.initBodyData);
  values.set({mod, i(1), src}, 2);
  values.set({mod, i(1), dest, i(0)}, 5);
  values.set({mod, i(1), dest, i(1)}, 0);
  values.set({mod, i(2), src}, 3);
  for (int d = 0; d < 3; ++d) values.set({mod, i(2), dest, i(d)}, 7 + d);
  values.set({chorus, mix}, 64);
  values.set({delay, mode}, 3);
  values.set({unison, mode}, 1);
  for (const bool part : {false, true}) {
    SCOPED_TRACE(part);
    VirusAVoiceEditor editor(VC::voiceController(part), truss, values, 1000);
    ASSERT_NE(editor.paged, nullptr);
    PatchEditorController* main = editor.shown(0);
    ASSERT_NE(main, nullptr);
    PatchEditorController* slot2 = main->child("mod1");
    PatchEditorController* slot3 = main->child("mod2");
    ASSERT_NE(slot2, nullptr);
    ASSERT_NE(slot3, nullptr);
    ASSERT_NE(slot3->item({dest, i(2)}), nullptr);
    EXPECT_EQ(alpha(slot2->item({dest, i(0)})), 1.0);
    EXPECT_GT(alpha(slot2->item({dest, i(1)})), 0.0);
    EXPECT_LT(alpha(slot2->item({amt, i(1)})), 1.0);
    for (int d = 0; d < 3; ++d) EXPECT_EQ(alpha(slot3->item({dest, i(d)})), 1.0) << d;
    EXPECT_EQ(alpha(main->child("mod0")->item({dest, i(0)})), 0.0);
    EXPECT_EQ(alpha(main->item({unison, detune})), 1.0);
    EXPECT_TRUE(saveScreenshot(*editor.page.root->view(), part ? "virusc-part-voice-main" : "virusc-voice-main"));

    PatchEditorController* fx = editor.shown(1);
    ASSERT_NE(fx, nullptr);
    ASSERT_NE(fx->child("delay"), nullptr);
    if (part) {
      EXPECT_LT(alpha(fx->child("delay")->view()), 1.0);
    } else {
      EXPECT_EQ(alpha(fx->child("delay")->view()), 1.0);
    }
    // A room keeps its feedback from mode 3 on; the phaser is off, the chorus on.
    EXPECT_EQ(alpha(fx->child("delay")->item({feedback})), 1.0);
    EXPECT_EQ(alpha(fx->child("phasor")->item({freq})), 0.0);
    EXPECT_EQ(alpha(fx->child("chorus")->item({rate})), 1.0);
    EXPECT_TRUE(saveScreenshot(*editor.page.root->view(), part ? "virusc-part-voice-modfx" : "virusc-voice-modfx"));
  }
}

// The delay rules on a grid of delay controls without a send, as the multi page has.
TEST(VirusAGlobalPageScreenshot, VirusCDelayWithoutSend) {
  namespace VC = Access::VirusC;
  using Item = PatchControllerPanelItem;
  const auto page = VC::delayController(
      PatchControllerBuilder::grid({{Item::select("Delay", SynthPath{mode}), Item::knob("Clock", SynthPath{sp::clock}),
                                     Item::knob("Time", SynthPath{sp::time}), Item::knob("Feedbk", SynthPath{feedback})},
                                    {Item::knob("Color", SynthPath{color}), Item::knob("LFO Wave", SynthPath{shape}),
                                     Item::knob("Rate", SynthPath{rate}), Item::knob("Depth", SynthPath{depth})}}));
  const auto& truss = *VC::virusCVoiceTruss();
  SynthPathInts values = truss.allValues(truss.core.initBodyData);
  values.set({delay, mode}, 2);
  values.set({delay, sp::clock}, 0);
  VirusAVoiceEditor editor(page, truss, values, 240);
  EXPECT_EQ(alpha(editor.page.item<QWidget>({feedback})), 0.0);
  EXPECT_EQ(alpha(editor.page.item<QWidget>({sp::time})), 1.0);
  EXPECT_EQ(alpha(editor.page.item<QWidget>({depth})), 1.0);
  EXPECT_TRUE(saveScreenshot(*editor.page.root->view(), "virusc-delay-room-without-send"));
}

// The Virus C multi page on parts 9-16: part 11 off and dimmed alone, part 9 playing preset bank
// E, the delay a room.
TEST(VirusAGlobalPageScreenshot, VirusCMultiPartsNineToSixteen) {
  namespace VC = Access::VirusC;
  const auto& truss = *VC::virusCMultiTruss();
  SynthPathInts values = truss.allValues(truss.core.initBodyData);
  values.set({part, i(10), on}, 0);
  values.set({part, i(8), bank}, 4);
  values.set({delay, mode}, 2);
  VirusAVoiceEditor editor(VC::virusCMultiController(), truss, values);
  editor.page.root->selectSwitchIndex(1);
  editor.page.root->selectIndex(editor.page.root->switchCtrl());
  QApplication::processEvents();
  ASSERT_NE(editor.paged, nullptr);
  ASSERT_TRUE(editor.paged->controllers().count({part}));
  PatchEditorController* row = editor.paged->controllers().at({part});
  ASSERT_NE(row->child("p2"), nullptr);
  EXPECT_EQ(row->child("p0")->index(), 8);
  EXPECT_LT(alpha(row->child("p2")->view()), 1.0);
  EXPECT_EQ(alpha(row->child("p1")->view()), 1.0);
  EXPECT_TRUE(saveScreenshot(*editor.page.root->view(), "virusc-multi-page"));
}

namespace {

/// A multi page fed a multi's parameters and values, shown at a window's size.
void showMulti(Page& page, const MultiPatchTruss& truss, const SynthPathInts& values) {
  SynthPathMap<Parm> params;
  for (const auto& path : truss.allParmKeys()) {
    if (const Parm* parm = truss.parm(path)) params.emplace(path, *parm);
  }
  page.flow.params(params);
  page.flow.replace(values);
  page.root->set(virusTIColors());
  page.root->view()->resize(1500, 1000);
  page.root->view()->show();
  QApplication::processEvents();
}

}  // namespace

// The Virus TI multi page on its second overview (parts 9-16, part 11 off) and on part 5's single.
TEST(VirusAGlobalPageScreenshot, VirusTIMultiPage) {
  namespace TI = Access::VirusTI;
  SynthPathInts values = TI::embeddedMultiTruss()->allInitValues();
  values.set({common, part, i(10), on}, 0);
  Page page(TI::multiController());
  showMulti(page, *TI::embeddedMultiTruss(), values);
  auto* paged = dynamic_cast<PagedEditorController*>(page.root.get());
  ASSERT_NE(paged, nullptr);
  page.root->selectSwitchIndex(1);
  page.root->selectIndex(page.root->switchCtrl());
  QApplication::processEvents();
  ASSERT_TRUE(paged->controllers().count({common}));
  PatchEditorController* overview = paged->controllers().at({common});
  ASSERT_NE(overview->child("part2"), nullptr);
  EXPECT_EQ(overview->child("part2")->index(), 10);
  EXPECT_LT(alpha(overview->child("part2")->view()), 1.0);
  EXPECT_EQ(alpha(overview->child("part1")->view()), 1.0);
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "virusti-multi-overview"));
  page.root->selectSwitchIndex(6);
  page.root->selectIndex(page.root->switchCtrl());
  QApplication::processEvents();
  EXPECT_EQ(page.root->index(), 6);
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "virusti-multi-part5"));
}

// The Virus TI Snow's multi page: "Common" with the clock and its four strips, part 3 off.
TEST(VirusAGlobalPageScreenshot, VirusTISnowMultiPage) {
  namespace Snow = Access::VirusTISnow;
  SynthPathInts values = Snow::embeddedMultiTruss()->allInitValues();
  values.set({common, part, i(2), on}, 0);
  Page page(Snow::multiController());
  showMulti(page, *Snow::embeddedMultiTruss(), values);
  auto* paged = dynamic_cast<PagedEditorController*>(page.root.get());
  ASSERT_NE(paged, nullptr);
  ASSERT_TRUE(paged->controllers().count({common}));
  PatchEditorController* overview = paged->controllers().at({common});
  ASSERT_NE(overview->child("part2"), nullptr);
  EXPECT_LT(alpha(overview->child("part2")->view()), 1.0);
  EXPECT_EQ(alpha(overview->child("part3")->view()), 1.0);
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "virustisnow-multi-common"));
}

}  // namespace VirusAGlobalPageScreenshotTests
