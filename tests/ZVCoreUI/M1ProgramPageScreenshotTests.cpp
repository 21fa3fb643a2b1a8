// The M1 program page built from its description by the real view layer, fed the initial
// program: the Main page in Single mode with oscillator 2 shown (its panels dimmed, its controls
// still editing osc/1) and the Oscillators page, both written to build/screenshots/.

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>
#include <string>
#include <vector>

#include "Drell/M1/M1Pages.h"
#include "PageFixture.h"
#include "Screenshot.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVCore/UI/Pages/PageContainers.h"
#include "ZVCore/UI/Pages/PatchEditorController.h"
#include "ZVCore/UI/RxColorManager.h"
#include "ZVCore/UI/ZVKnob.h"
#include "ZVCore/UI/ZVSelect.h"

// Names of this file stay its own where test files are compiled together.
namespace M1ProgramPageScreenshotTests {

using namespace zv;
using namespace zv::sp;
using PageFixtures::Page;

namespace {

PatchEditorController* childOf(PatchEditorController* page, const std::string& key) { return page ? page->child(key) : nullptr; }

}  // namespace

TEST(M1ProgramPageScreenshot, MainInSingleWithOscillatorTwoAndTheOscillatorsPage) {
  Page page(Drell::M1::m1ProgramController());
  const auto& truss = *Drell::M1::m1ProgramTruss();
  page.flow.params(truss.parms);
  page.flow.replace(truss.allValues(truss.core.initBodyData), truss.allNames(truss.core.initBodyData));
  page.root->set(std::make_shared<RxColorManager>(std::vector<std::string>{"#77d6ff", "#eea147", "#6d85e5", "#ed6e5f"}));
  page.root->view()->resize(1500, 950);
  page.root->view()->show();
  QApplication::processEvents();

  auto* paged = dynamic_cast<PagedEditorController*>(page.root.get());
  ASSERT_NE(paged, nullptr);
  ASSERT_TRUE(paged->controllers().count({i(0), normal}));
  auto* main = paged->controllers().at({i(0), normal});
  auto* block = childOf(main, "osc");
  ASSERT_NE(block, nullptr);
  block->setIndex(1);
  QApplication::processEvents();

  // Single mode, oscillator 2 shown: its three panels dimmed, the controls still live.
  auto* vdf = childOf(block, "vdf");
  auto* vda = childOf(block, "vda");
  auto* oscPanel = childOf(block, "osc");
  ASSERT_NE(vdf, nullptr);
  ASSERT_NE(vda, nullptr);
  ASSERT_NE(oscPanel, nullptr);
  const std::vector<std::string> blockPanels{"osc", "vdf", "vda"};
  for (const auto& id : blockPanels) {
    ASSERT_NE(block->panel(id), nullptr) << id;
    EXPECT_DOUBLE_EQ(alpha(block->panel(id)), 0.4) << id;
  }
  auto* cutoffKnob = page.item<ZVKnob>({cutoff}, vdf);
  ASSERT_NE(cutoffKnob, nullptr);
  EXPECT_EQ(cutoffKnob->value(), 70);
  auto* waveSelect = page.item<ZVSelect>({sp::wave}, oscPanel);
  ASSERT_NE(waveSelect, nullptr);
  EXPECT_EQ(waveSelect->label(), "Multisound");
  EXPECT_EQ(waveSelect->options().size(), 200u);
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "m1-program-main-single-osc2"));

  cutoffKnob->valueChange(12);
  ASSERT_FALSE(page.module->paramValues().empty());
  EXPECT_EQ(page.module->paramValues().back(), (SynthPathInts{{{osc, i(1), filter, cutoff}, 12}}));
  // The controller panels' "Cutoff" knobs edit their own paths.
  auto* bendCutoff = page.item<ZVKnob>({ctrl, cutoff}, main);
  auto* afterCutoff = page.item<ZVKnob>({aftertouch, cutoff}, main);
  ASSERT_NE(bendCutoff, nullptr);
  ASSERT_NE(afterCutoff, nullptr);
  bendCutoff->valueChange(-20);
  EXPECT_EQ(page.module->paramValues().back(), (SynthPathInts{{{ctrl, cutoff}, -20}}));
  afterCutoff->valueChange(30);
  EXPECT_EQ(page.module->paramValues().back(), (SynthPathInts{{{aftertouch, cutoff}, 30}}));
  // "Pitch LFO" twice: the generator's wave switch and the aftertouch knob.
  ASSERT_NE(page.item<QWidget>({pitch, lfo, sp::wave}, main), nullptr);
  ASSERT_NE(page.item<ZVKnob>({aftertouch, pitch, lfo}, main), nullptr);

  // Double: nothing dimmed. Drum: oscillator 1's wave select offers the kits.
  page.flow.values({{{osc, mode}, 1}});
  QApplication::processEvents();
  for (const auto& id : blockPanels) EXPECT_DOUBLE_EQ(alpha(block->panel(id)), 1.0) << id;
  page.flow.values({{{osc, mode}, 2}});
  block->setIndex(0);
  QApplication::processEvents();
  EXPECT_EQ(waveSelect->label(), "Drum Kit");
  EXPECT_EQ(waveSelect->options().size(), 4u);
  for (const auto& id : blockPanels) EXPECT_DOUBLE_EQ(alpha(block->panel(id)), 1.0) << id;

  // The Oscillators page in Single mode: the right column dimmed, its controls on osc/1.
  page.flow.values({{{osc, mode}, 0}});
  paged->setIndex(1);
  QApplication::processEvents();
  ASSERT_TRUE(paged->controllers().count({i(1), normal}));
  auto* columns = paged->controllers().at({i(1), normal});
  auto* left = childOf(columns, "p0");
  auto* right = childOf(columns, "p1");
  ASSERT_NE(left, nullptr);
  ASSERT_NE(right, nullptr);
  for (const std::string id : {"osc", "vdf", "vda", "cut"}) {
    ASSERT_NE(right->panel(id), nullptr) << id;
    EXPECT_DOUBLE_EQ(alpha(right->panel(id)), 0.4) << id;
    EXPECT_DOUBLE_EQ(alpha(left->panel(id)), 1.0) << id;
  }
  auto* rightLevel = page.item<ZVKnob>({level}, childOf(right, "vda"));
  ASSERT_NE(rightLevel, nullptr);
  rightLevel->valueChange(33);
  EXPECT_EQ(page.module->paramValues().back(), (SynthPathInts{{{osc, i(1), amp, level}, 33}}));
  auto* rightCutoff = page.item<ZVKnob>({filter, cutoff}, right);
  ASSERT_NE(rightCutoff, nullptr);
  rightCutoff->valueChange(44);
  EXPECT_EQ(page.module->paramValues().back(), (SynthPathInts{{{osc, i(1), filter, cutoff}, 44}}));
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "m1-program-oscillators"));
}

}  // namespace M1ProgramPageScreenshotTests
