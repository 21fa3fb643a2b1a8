// The XV voice editor built from its description by the real view layer, fed the XV-5080's
// initial voice, each of its twelve pages written to build/screenshots/ for anyone to look at.

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>
#include <string>
#include <vector>

#include "PageFixture.h"
#include "Screenshot.h"
#include "Velkor/XV/XVPages.h"
#include "Velkor/XV/XVPerf.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SysexTruss.h"
#include "ZVCore/UI/Pages/PageContainers.h"
#include "ZVCore/UI/RxColorManager.h"
#include "ZVCore/UI/ZVImageSelect.h"
#include "ZVCore/UI/ZVKnob.h"

// Names of this file stay its own where test files are compiled together.
namespace XVVoiceEditorScreenshotTests {

using namespace zv;
using namespace zv::sp;
using namespace Velkor::XV;
using PageFixtures::Page;

namespace {

SynthPathMap<Parm> voiceParms() {
  const auto& truss = *xv5080CtrlConfig().voiceTruss;
  SynthPathMap<Parm> out;
  for (const auto& path : truss.allParmKeys()) {
    Parm parm = *truss.parm(path);
    parm.path = path;
    out.emplace(path, std::move(parm));
  }
  return out;
}

struct VoiceEditor {
  Page page;
  VoiceEditor() : page(xvVoiceController(xv5080CtrlConfig())) {
    SynthPathInts values = xv5080CtrlConfig().voiceTruss->allInitValues();
    // A limiter: its few slots are named, the rest hidden.
    values.set({fx, type}, 10);
    values.set({mix, tone, i(1), on}, 0);
    values.set({tone, i(2), filter, type}, 0);
    page.flow.params(voiceParms());
    page.flow.replace(values);
    page.root->set(std::make_shared<RxColorManager>(std::vector<std::string>{"#d0a030", "#30a0d0", "#d04060", "#60d040"}));
    page.root->view()->resize(1500, 900);
    page.root->view()->show();
    QApplication::processEvents();
  }
  PagedEditorController& paged() const { return dynamic_cast<PagedEditorController&>(*page.root); }
  PatchEditorController* shown() const { return dynamic_cast<PatchEditorController*>(paged().pageController().viewController()); }
};

}  // namespace

TEST(XVVoiceEditorScreenshot, TwelvePages) {
  VoiceEditor v;
  const char* names[] = {"common", "fx", "ctrl", "tone-1", "tone-2", "tone-3", "tone-4", "pitch", "filter", "amp", "lfo", "extra"};
  for (int k = 0; k < 12; ++k) {
    v.paged().setIndex(k);
    QApplication::processEvents();
    ASSERT_NE(v.shown(), nullptr) << names[k];
    EXPECT_TRUE(saveScreenshot(*v.page.root->view(), std::string("xv-voice-") + names[k])) << names[k];
  }
  // "3" is the tone page with index 2; its main set edits tone 3 and its ranges that tone's mix entry.
  v.paged().setIndex(5);
  QApplication::processEvents();
  PatchEditorController* tonePage = v.shown();
  ASSERT_NE(tonePage, nullptr);
  ASSERT_NE(tonePage->child("tone"), nullptr);
  EXPECT_EQ(tonePage->child("tone")->ownPrefix(), (SynthPath{tone, i(2)}));
  EXPECT_EQ(tonePage->child("range")->ownPrefix(), (SynthPath{mix, tone, i(2)}));
  EXPECT_DOUBLE_EQ(alpha(tonePage->child("tone")->panel("filter")), 0.4);
}

TEST(XVVoiceEditorScreenshot, EffectsPageFollowsTheType) {
  VoiceEditor v;
  v.paged().setIndex(1);
  QApplication::processEvents();
  PatchEditorController* mfx = v.shown()->child("mfx");
  ASSERT_NE(mfx, nullptr);
  auto* first = v.page.item<ZVKnob>({param, i(0)}, mfx);
  auto* last = v.page.item<ZVKnob>({param, i(31)}, mfx);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(last, nullptr);
  EXPECT_NE(first->label(), "?");
  EXPECT_TRUE(last->isHidden() || alpha(last) == 0.0);
  first->valueChange(32770);
  ASSERT_FALSE(v.page.module->paramValues().empty());
  EXPECT_EQ(v.page.module->paramValues().back(), (SynthPathInts{{{fx, param, i(0)}, 32770}}));
  EXPECT_TRUE(saveScreenshot(*v.page.root->view(), "xv-voice-fx-limiter"));
}

// The common page's two structure selects show the pictures of their types, each its own.
TEST(XVVoiceEditorScreenshot, CommonPageShowsTheStructurePictures) {
  VoiceEditor v;
  v.page.flow.values(SynthPathInts{{{mix, structure, i(0)}, 3}, {{mix, structure, i(1)}, 9}});
  v.paged().setIndex(0);
  QApplication::processEvents();
  auto* first = v.page.item<ZVImageSelect>({mix, structure, i(0)}, v.shown());
  auto* second = v.page.item<ZVImageSelect>({mix, structure, i(1)}, v.shown());
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->options().size(), 10u);
  EXPECT_EQ(second->options().at(9), "xv-struct-10.pdf");
  ASSERT_FALSE(first->valueImage().isNull());
  ASSERT_FALSE(second->valueImage().isNull());
  EXPECT_EQ(first->valueImage().size(), QSize(200, 70));
  EXPECT_NE(first->valueImage(), second->valueImage());
  EXPECT_TRUE(saveScreenshot(*v.page.root->view(), "xv-voice-structures"));
}

}  // namespace XVVoiceEditorScreenshotTests
