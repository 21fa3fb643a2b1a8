// The microDrell global page built from its description by the real view layer, fed our
// initial global with the "Const" curve, and written to build/screenshots/ for anyone to look at.

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>
#include <string>
#include <vector>

#include "Drell/Microdrell/Microdrell.h"
#include "PageFixture.h"
#include "Screenshot.h"
#include "ZVAPI/Parm.h"
#include "ZVAPI/SinglePatchTruss.h"
#include "ZVCore/UI/Pages/PatchEditorController.h"
#include "ZVCore/UI/RxColorManager.h"
#include "ZVCore/UI/ZVKnob.h"

// Names of this file stay its own where test files are compiled together.
namespace MicrodrellGlobalPageScreenshotTests {

using namespace zv;
using namespace zv::sp;
using PageFixtures::Page;
namespace Global = Drell::Microdrell::Global;

TEST(MicrodrellGlobalPageScreenshot, TheVeloKnobShowsWithTheConstCurve) {
  Page page(Global::controller());
  const auto& truss = *Global::patchTruss();
  Bytes body = truss.core.initBodyData;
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
  page.flow.values({{{velo, curve}, 8}});
  QApplication::processEvents();
  EXPECT_FALSE(veloKnob->isHidden() || alpha(veloKnob) == 0.0);
  EXPECT_EQ(veloKnob->value(), 100);
  auto* channelKnob = page.item<ZVKnob>({channel});
  ASSERT_NE(channelKnob, nullptr);
  EXPECT_EQ(channelKnob->value(), 4);
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "microdrell-global-page"));
}

}  // namespace MicrodrellGlobalPageScreenshotTests
