// The JX-8P tone page built from its description by the real view layer, fed the initial tone,
// and written to build/screenshots/ for anyone to look at.

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>
#include <string>

#include "PageFixture.h"
#include "Screenshot.h"
#include "Velkor/JX8P/JX8P.h"
#include "Velkor/JX8P/JX8PTone.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVCore/UI/Pages/PatchEditorController.h"
#include "ZVCore/UI/RxColorManager.h"
#include "ZVCore/UI/ZVEnvelopeDisplay.h"
#include "ZVCore/UI/ZVKnob.h"

// Names of this file stay its own where test files are compiled together.
namespace JX8PPageScreenshotTests {

using namespace zv;
using namespace zv::sp;
using PageFixtures::Page;

TEST(JX8PPageScreenshot, TonePageWithItsTwoEnvelopes) {
  Page page(Velkor::jx8pToneController());
  const auto& truss = *Velkor::JX8PTone::patchTruss();
  page.flow.params(truss.parms);
  SynthPathInts values = truss.allValues(truss.core.initBodyData);
  values.set({env, i(0), attack}, 30);
  values.set({env, i(0), decay}, 70);
  values.set({env, i(0), sustain}, 127);
  values.set({env, i(0), release}, 50);
  values.set({env, i(1), sustain}, 0);
  values.set({env, i(1), keyTrk}, 96);
  page.flow.replace(values, truss.allNames(truss.core.initBodyData));
  page.root->set(std::make_shared<RxColorManager>(*Velkor::JX8P::moduleTruss()));
  page.root->view()->resize(1300, 760);
  page.root->view()->show();
  QApplication::processEvents();

  PatchEditorController* env0 = page.root->child("env0");
  PatchEditorController* env1 = page.root->child("env1");
  ASSERT_NE(env0, nullptr);
  ASSERT_NE(env1, nullptr);
  auto* display0 = page.item<ZVEnvelopeDisplay>({env}, env0);
  auto* display1 = page.item<ZVEnvelopeDisplay>({env}, env1);
  ASSERT_NE(display0, nullptr);
  ASSERT_NE(display1, nullptr);
  EXPECT_EQ(display0->label(), "Env 1");
  EXPECT_EQ(display1->label(), "Env 2");
  EXPECT_DOUBLE_EQ(display0->displayValue({sustain}), 1.0);
  EXPECT_DOUBLE_EQ(display1->displayValue({sustain}), 0.0);
  auto* cutoffKnob = page.item<ZVKnob>({cutoff});
  ASSERT_NE(cutoffKnob, nullptr);
  EXPECT_EQ(cutoffKnob->value(), 127);
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "jx8p-tone-page"));

  // The second envelope's attack knob edits env/1/attack.
  auto* attack1 = page.item<ZVKnob>({attack}, env1);
  ASSERT_NE(attack1, nullptr);
  attack1->valueChange(10);
  ASSERT_FALSE(page.module->paramValues().empty());
  EXPECT_EQ(page.module->paramValues().back(), (SynthPathInts{{{env, i(1), attack}, 10}}));

  // Envelope 1 copied onto envelope 2: the four stages, not the key follow.
  env0->showMenu(env0->item({env}), MenuTrigger{});
  env0->performAction("copy:", nullptr);
  env1->showMenu(env1->item({env}), MenuTrigger{});
  ASSERT_TRUE(env1->isEnabled("paste:"));
  const auto before = page.module->paramValues().size();
  env1->performAction("paste:", nullptr);
  ASSERT_EQ(page.module->paramValues().size(), before + 1);
  EXPECT_EQ(page.module->paramValues().back(),
            (SynthPathInts{{{env, i(1), attack}, 30}, {{env, i(1), decay}, 70}, {{env, i(1), sustain}, 127}, {{env, i(1), release}, 50}}));
}

}  // namespace JX8PPageScreenshotTests
