// The M1 global and combination pages built by the real view layer from the initial data: the
// Global page, a drum-kit half page, the Timbres page and the FX page, written to
// build/screenshots/.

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
namespace M1GlobalCombiScreenshotTests {

using namespace zv;
using namespace zv::sp;
using PageFixtures::Page;

namespace {

// Feeds the page in steps: the parameter descriptions, then the values and names read from the
// truss's initial data, then the colours. Only after that is the view sized and shown. Running the
// pending events last lets the tests read opacities and labels, and take screenshots, from a page
// that has caught up.
void showPage(Page& page, const SinglePatchTruss& truss) {
  page.flow.params(truss.parms);
  page.flow.replace(truss.allValues(truss.core.initBodyData), truss.allNames(truss.core.initBodyData));
  page.root->set(std::make_shared<RxColorManager>(std::vector<std::string>{"#2d7ad6", "#1aa0b0", "#4faf5c", "#e08a3a"}));
  page.root->view()->resize(1500, 950);
  page.root->view()->show();
  QApplication::processEvents();
}

}  // namespace

TEST(M1GlobalCombiScreenshot, GlobalAndADrumKit) {
  Page page(Drell::M1::m1GlobalController(true));
  showPage(page, *Drell::M1::m1GlobalTruss());
  auto* paged = dynamic_cast<PagedEditorController*>(page.root.get());
  ASSERT_NE(paged, nullptr);
  // `at` throws on a missing key, so the count is asserted first and a missing page ends the test
  // as a plain failure.
  ASSERT_TRUE(paged->controllers().count({common}));
  auto* commonPage = paged->controllers().at({common});
  // Equal temperament: the user scale's knobs are dimmed.
  auto* scaleC = page.item<ZVKnob>({scale, i(0)}, commonPage);
  ASSERT_NE(scaleC, nullptr);
  EXPECT_LT(alpha(scaleC), 1.0);
  EXPECT_NE(page.item<QWidget>({sustain, polarity}, commonPage), nullptr);
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "m1-global"));

  // The page's key is just `rhythm`; which kit and which half are shown is seen in the prefix of
  // its children, checked below.
  paged->setIndex(6);  // Kit 3B
  QApplication::processEvents();
  ASSERT_TRUE(paged->controllers().count({rhythm}));
  auto* kit = paged->controllers().at({rhythm});
  auto* firstKey = kit->child("drum0");
  ASSERT_NE(firstKey, nullptr);
  // Indexes in paths count from 0 and labels from 1. Kit 3 is `i(2)`, and half B starts at key 15,
  // after keys 0 to 14 of half A, so its first select reads "Sound 16".
  EXPECT_EQ(firstKey->ownPrefix(), (SynthPath{rhythm, i(2), key, i(15)}));
  auto* sound = page.item<ZVSelect>({number}, firstKey);
  ASSERT_NE(sound, nullptr);
  EXPECT_EQ(sound->label(), "Sound 16");
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "m1-global-kit-3b"));
}

TEST(M1GlobalCombiScreenshot, TimbresAndFx) {
  Page page(Drell::M1::m1CombiController());
  showPage(page, *Drell::M1::m1CombiTruss());
  auto* paged = dynamic_cast<PagedEditorController*>(page.root.get());
  ASSERT_NE(paged, nullptr);
  auto* timbres = paged->controllers().at({i(0), normal});
  auto* column3 = timbres->child("p2");
  ASSERT_NE(column3, nullptr);
  // `level` is looked up within column `p2`, so the short path finds this timbre's knob. The edit
  // it sends carries the full path, part 2 and level.
  auto* levelKnob = page.item<ZVKnob>({sp::level}, column3);
  ASSERT_NE(levelKnob, nullptr);
  levelKnob->valueChange(64);
  // The last recorded edit must be this one alone. It goes out although the column is dimmed, as
  // checked below: dimming does not block editing.
  EXPECT_EQ(page.module->paramValues().back(), (SynthPathInts{{{part, i(2), level}, 64}}));
  auto* program = page.item<ZVSelect>({number}, column3);
  ASSERT_NE(program, nullptr);
  EXPECT_EQ(program->label(), "Program 3");
  // The initial combination mutes timbres 2-8.
  EXPECT_EQ(alpha(timbres->child("p0")->view()), 1.0);
  EXPECT_DOUBLE_EQ(alpha(column3->view()), 0.4);
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "m1-combi-timbres"));

  paged->setIndex(1);
  // Lets the page switch settle before the FX controller is fetched; `at` would throw if it did
  // not exist.
  QApplication::processEvents();
  auto* fxPage = paged->controllers().at({i(1), normal});
  ASSERT_NE(fxPage->child("fx0"), nullptr);
  ASSERT_NE(fxPage->child("fx1"), nullptr);
  // The second effect block edits `fx` 1, again counted from 0.
  EXPECT_EQ(fxPage->child("fx1")->ownPrefix(), (SynthPath{fx, i(1)}));
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "m1-combi-fx"));
}

}  // namespace M1GlobalCombiScreenshotTests
