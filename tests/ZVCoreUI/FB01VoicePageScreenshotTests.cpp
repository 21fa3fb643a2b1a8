// The FB-01 voice page built from its description by the real view layer, fed a voice, and
// written to build/screenshots/.

#include <gtest/gtest.h>

#include <QApplication>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Omberly/FB01/FB01.h"
#include "Omberly/FB01/FB01Pages.h"
#include "PageFixture.h"
#include "Screenshot.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Pages/DXAlgorithm.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVCore/UI/FMAlgorithmControl.h"
#include "ZVCore/UI/RxColorManager.h"
#include "ZVCore/UI/ZVKnob.h"
#include "ZVCore/UI/ZVLabel.h"
#include "ZVCore/UI/ZVSwitch.h"

// Names of this file stay its own where test files are compiled together.
namespace FB01VoicePageScreenshotTests {

using namespace zv;
using namespace zv::sp;
using PageFixtures::Page;

TEST(FB01VoicePageScreenshot, VoicePage) {
  Page page(Omberly::FB01::Voice::controller());
  SynthPathMap<Parm> params;
  for (const auto& p : Omberly::FB01::Voice::parms()) params.emplace(p.path, p);
  page.flow.params(params);
  const auto& truss = *Omberly::FB01::Voice::patchTruss();
  SynthPathInts values = truss.allValues(truss.core.initBodyData);
  values.set({algo}, 3);
  for (int n = 0; n < 4; ++n) {
    const SynthPath o{op, i(n)};
    values.set(o + SynthPath{on}, n == 1 ? 0 : 1);
    values.set(o + SynthPath{level}, 10 * n);
    values.set(o + SynthPath{coarse}, n + 1);
    values.set(o + SynthPath{fine}, n);
    values.set(o + SynthPath{attack}, 31 - 5 * n);
    values.set(o + SynthPath{decay, i(0)}, 10 + 4 * n);
    values.set(o + SynthPath{decay, level}, 3 * n);
    values.set(o + SynthPath{release}, 6 + 2 * n);
  }
  page.flow.replace(values);
  auto colours = std::make_shared<RxColorManager>(*Omberly::FB01::moduleTruss());
  page.root->set(colours);
  page.root->view()->resize(1400, 860);
  page.root->view()->show();
  QApplication::processEvents();

  // The leftmost editor is operator 1 at op/3: its Level knob reads the stored 30 upside down.
  auto* left = page.root->child("op0");
  ASSERT_NE(left, nullptr);
  EXPECT_EQ(left->ownPrefix(), (SynthPath{op, i(3)}));
  auto* levelKnob = page.item<ZVKnob>({level}, left);
  ASSERT_NE(levelKnob, nullptr);
  EXPECT_EQ(levelKnob->value(), 97);
  auto* ratioSwitch = page.item<ZVSwitch>({ratio}, left);
  ASSERT_NE(ratioSwitch, nullptr);
  EXPECT_EQ(ratioSwitch->options().begin()->second, "6.92");

  auto* graph = page.item<FMAlgorithmControl>({algo}, page.root->child("algo"));
  ASSERT_NE(graph, nullptr);
  ASSERT_EQ(graph->opContainers().size(), 4u);
  // Operator 4's box (op/0) is numbered 4 and labelled with its ratio, coarse 1 fine 0.
  std::vector<std::string> texts;
  for (auto* w : graph->opContainers()[0]->findChildren<QWidget*>()) {
    if (auto* label = dynamic_cast<ZVLabel*>(w); label && label->text()) texts.push_back(*label->text());
  }
  EXPECT_NE(std::find(texts.begin(), texts.end(), "4"), texts.end()) << ::testing::PrintToString(texts);
  EXPECT_NE(std::find(texts.begin(), texts.end(), "1.00"), texts.end()) << ::testing::PrintToString(texts);
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "fb01-voice-page"));
}

}  // namespace FB01VoicePageScreenshotTests
