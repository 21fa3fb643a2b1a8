// The XV chorus and reverb pages built from their descriptions by the real view layer, fed a
// type that uses most slots, and written to build/screenshots/ for anyone to look at.

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>
#include <string>
#include <vector>

#include "PageFixture.h"
#include "Screenshot.h"
#include "Velkor/XV/XV.h"
#include "Velkor/XV/XVFxPages.h"
#include "Velkor/XV/XVPerf.h"
#include "ZVAPI/AddressMap/VelkorSinglePatchTrussWerk.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVCore/UI/Pages/PatchEditorController.h"
#include "ZVCore/UI/RxColorManager.h"
#include "ZVCore/UI/ZVKnob.h"

// Names of this file stay its own where test files are compiled together.
namespace XVFxPagesScreenshotTests {

using namespace zv;
using namespace zv::sp;
using namespace Velkor::XV;
using PageFixtures::Page;

namespace {

/// Shows a block's page with its initial values and the given type.
void show(Page& page, SynthPathItem block, const SinglePatchTruss& truss, int typeValue) {
  SynthPathMap<Parm> parms;
  SynthPathInts values;
  const SynthPathInts init = truss.allValues(truss.core.initBodyData);
  for (const auto& [path, p] : truss.parms) {
    parms[SynthPath{block} + path] = p;
    if (const auto v = init[path]) values.set(SynthPath{block} + path, *v);
  }
  values.set({block, type}, typeValue);
  page.flow.params(parms);
  page.flow.replace(values);
  page.root->set(std::make_shared<RxColorManager>(std::vector<std::string>{"#4acd7d", "#22bdff", "#fd4f45"}));
  page.root->view()->resize(1200, 160);
  page.root->view()->show();
  QApplication::processEvents();
}

}  // namespace

TEST(XVFxPagesScreenshot, ChorusAndReverb) {
  Page chorusPage(xvChorusController());
  show(chorusPage, chorus, *xv5080ChorusWerk()->truss(), 2);
  auto* delayL = chorusPage.item<ZVKnob>({param, i(0)});
  ASSERT_NE(delayL, nullptr);
  EXPECT_EQ(delayL->label(), "Delay L");
  auto* cLevel = chorusPage.item<ZVKnob>({param, i(7)});
  ASSERT_NE(cLevel, nullptr);
  EXPECT_EQ(cLevel->label(), "C Level");
  EXPECT_TRUE(saveScreenshot(*chorusPage.root->view(), "xv-chorus-page"));

  Page reverbPage(xvReverbController());
  show(reverbPage, reverb, *xv5080ReverbWerk()->truss(), 3);
  auto* hfGain = reverbPage.item<ZVKnob>({param, i(9)});
  ASSERT_NE(hfGain, nullptr);
  EXPECT_EQ(hfGain->label(), "HF Damp Gain");
  EXPECT_TRUE(saveScreenshot(*reverbPage.root->view(), "xv-reverb-page"));
}

TEST(XVFxPagesScreenshot, MultiEffect) {
  // A limiter: its few slots named, the rest hidden; a control block
  // with a destination, the others Off and dimmed.
  Page page(xvMFXController(-1, xv5080CtrlConfig()));
  show(page, fx, *xv5080FXWerk()->truss(), 10);
  page.flow.values({{{fx, ctrl, i(0), assign}, 1}, {{fx, ctrl, i(1), assign}, 0}});
  QApplication::processEvents();
  auto* first = page.item<ZVKnob>({param, i(0)});
  auto* last = page.item<ZVKnob>({param, i(31)});
  ASSERT_NE(first, nullptr);
  ASSERT_NE(last, nullptr);
  EXPECT_NE(first->label(), "?");
  EXPECT_TRUE(last->isHidden() || alpha(last) == 0.0);
  ASSERT_NE(page.root->child("ctrl1"), nullptr);
  EXPECT_DOUBLE_EQ(alpha(page.root->child("ctrl1")->view()), 0.4);
  EXPECT_DOUBLE_EQ(alpha(page.root->child("ctrl0")->view()), 1.0);
  page.root->view()->resize(1200, 400);
  QApplication::processEvents();
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "xv-mfx-page"));
}

}  // namespace XVFxPagesScreenshotTests
