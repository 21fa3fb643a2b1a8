// The volca FM voice page built from its description by the real view layer, fed a voice with
// one operator switched off, and written to build/screenshots/ for anyone to look at.

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

#include "Drell/VolcaFM/VolcaFM.h"
#include "PageFixture.h"
#include "Screenshot.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVCore/UI/FMAlgorithmControl.h"
#include "ZVCore/UI/RxColorManager.h"
#include "ZVCore/UI/ZVKnob.h"

// Names of this file stay its own where test files are compiled together.
namespace VolcaFMPageScreenshotTests {

using namespace zv;
using namespace zv::sp;
using PageFixtures::Page;

TEST(VolcaFMPageScreenshot, VoicePage) {
  const auto& truss = *Drell::VolcaFM::Voice::patchTruss();
  Bytes body = truss.core.initBodyData;
  truss.setValue(body, {algo}, 4);
  for (int k = 0; k < 6; ++k) {
    const SynthPath o{op, i(k)};
    truss.setValue(body, o + SynthPath{level}, 99 - 7 * k);
    truss.setValue(body, o + SynthPath{coarse}, k + 1);
    truss.setValue(body, o + SynthPath{level, i(2)}, 50 + 8 * k);
    // Rates below 99 draw the envelope's shape: it rises, falls and, holding nowhere, releases.
    truss.setValue(body, o + SynthPath{rate, i(0)}, 80 - 4 * k);
    truss.setValue(body, o + SynthPath{rate, i(1)}, 50);
    truss.setValue(body, o + SynthPath{rate, i(2)}, 40);
    truss.setValue(body, o + SynthPath{rate, i(3)}, 60);
    truss.setValue(body, o + SynthPath{level, scale, left, depth}, 20 * k);
  }
  truss.setValue(body, {op, i(1), on}, 0);
  truss.setValue(body, {op, i(3), osc, mode}, 1);
  truss.setValue(body, {pitch, env, level, i(0)}, 70);
  truss.setValue(body, {pitch, env, rate, i(0)}, 60);

  Page page(Drell::VolcaFM::Voice::controller());
  page.flow.params(truss.parms);
  page.flow.replace(truss.allValues(body), truss.allNames(body));
  page.root->set(std::make_shared<RxColorManager>(*Drell::VolcaFM::moduleTruss()));
  page.root->view()->resize(1400, 860);
  page.root->view()->show();
  QApplication::processEvents();

  auto* algorithm = page.item<ZVKnob>({algo});
  ASSERT_NE(algorithm, nullptr);
  EXPECT_EQ(algorithm->value(), 4);
  auto* graph = page.item<FMAlgorithmControl>({algo}, page.root->child("algo"));
  ASSERT_NE(graph, nullptr);
  EXPECT_EQ(graph->opContainers().size(), 6u);
  auto* op0 = page.root->child("op0");
  ASSERT_NE(op0, nullptr);
  EXPECT_EQ(op0->ownPrefix(), (SynthPath{op, i(0)}));
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "volcafm-voice-page"));

  page.root->setIndex(1);
  QApplication::processEvents();
  EXPECT_EQ(op0->ownPrefix(), (SynthPath{op, i(3)}));
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "volcafm-voice-page-ops-4-6"));

  // The Level knob of the first panel edits operator 4's level.
  auto* levelKnob = page.item<ZVKnob>({level}, op0);
  ASSERT_NE(levelKnob, nullptr);
  EXPECT_EQ(levelKnob->value(), 99 - 7 * 3);
  levelKnob->valueChange(33);
  ASSERT_FALSE(page.module->paramValues().empty());
  EXPECT_EQ(page.module->paramValues().back(), (SynthPathInts{{{op, i(3), level}, 33}}));
}

}  // namespace VolcaFMPageScreenshotTests
