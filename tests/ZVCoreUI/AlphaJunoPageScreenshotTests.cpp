// The Alpha Juno tone page built from its description by the real view layer, fed the
// initial tone, and written to build/screenshots/ for anyone to look at.

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>
#include <string>

#include "PageFixture.h"
#include "PictureOptions.h"
#include "Screenshot.h"
#include "Velkor/AlphaJuno/AlphaJuno.h"
#include "Velkor/AlphaJuno/AlphaJunoTone.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVCore/UI/Pages/PatchEditorController.h"
#include "ZVCore/UI/RxColorManager.h"
#include "ZVCore/UI/ZVImageSelect.h"
#include "ZVCore/UI/ZVKnob.h"

// Names of this file stay its own where test files are compiled together.
namespace AlphaJunoPageScreenshotTests {

using namespace zv;
using namespace zv::sp;
using PageFixtures::Page;

TEST(AlphaJunoPageScreenshot, TonePage) {
  Page page(Velkor::alphaJunoToneController());
  const auto& truss = *Velkor::AlphaJunoTone::patchTruss();
  page.flow.params(truss.parms);
  SynthPathInts values = truss.allValues(truss.core.initBodyData);
  values.set({osc, wave, pulse}, 3);
  values.set({osc, wave, sub}, 2);
  values.set({env, sp::time, i(0)}, 20);
  values.set({env, level, i(0)}, 127);
  values.set({env, sp::time, i(1)}, 50);
  values.set({env, level, i(1)}, 80);
  values.set({env, sp::time, i(2)}, 60);
  values.set({env, level, i(2)}, 60);
  values.set({env, sp::time, i(3)}, 70);
  page.flow.replace(values, truss.allNames(truss.core.initBodyData));
  page.root->set(std::make_shared<RxColorManager>(*Velkor::AlphaJuno::moduleTruss()));
  page.root->view()->resize(1300, 700);
  page.root->view()->show();
  QApplication::processEvents();

  // Each wave shows its picture at the size the page gives it, and every wave has one.
  const std::pair<SynthPath, std::size_t> waves[] = {{{osc, wave, pulse}, 4}, {{osc, wave, saw}, 6}, {{osc, wave, sub}, 6}};
  for (const auto& [path, count] : waves) {
    auto* select = page.item<ZVImageSelect>(path, page.root->child("osc"));
    ASSERT_NE(select, nullptr) << path.stringPath();
    EXPECT_FALSE(select->valueImage().isNull()) << path.stringPath();
    EXPECT_EQ(select->valueImage().size(), QSize(120, 40)) << path.stringPath();
    EXPECT_EQ(select->options().size(), count) << path.stringPath();
    EXPECT_EQ(PictureOptions::withoutPicture(*select), std::vector<std::string>{}) << path.stringPath();
  }
  // A pulse-width modulated wave: its knobs show.
  auto* depthKnob = page.item<ZVKnob>({osc, pw, depth});
  ASSERT_NE(depthKnob, nullptr);
  EXPECT_FALSE(depthKnob->isHidden() || alpha(depthKnob) == 0.0);
  auto* envTime = page.item<ZVKnob>({sp::time, i(1)}, page.root->child("env"));
  ASSERT_NE(envTime, nullptr);
  EXPECT_EQ(envTime->value(), 50);
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "alphajuno-tone-page"));

  // Neither wave modulated: the pulse-width knobs go.
  page.flow.values({{{osc, wave, pulse}, 1}});
  QApplication::processEvents();
  EXPECT_TRUE(depthKnob->isHidden() || alpha(depthKnob) == 0.0);
  auto* rateKnob = page.item<ZVKnob>({osc, pw, rate});
  ASSERT_NE(rateKnob, nullptr);
  EXPECT_TRUE(rateKnob->isHidden() || alpha(rateKnob) == 0.0);
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "alphajuno-tone-page-no-pwm"));
}

}  // namespace AlphaJunoPageScreenshotTests
