// The DX200 pattern editor drawn as a module window shows it, with the initial pattern: its
// seven pages, and a step grid working through the real page.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "Omberly/DX200/DX200Pages.h"
#include "Omberly/DX200/DX200Pattern.h"
#include "PageFixture.h"
#include "Screenshot.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVCore/UI/Pages/PageContainers.h"
#include "ZVCore/UI/Pages/PatchEditorController.h"
#include "ZVCore/UI/RxColorManager.h"
#include "ZVCore/UI/ZVCheckbox.h"
#include "ZVCore/UI/ZVKnob.h"
#include "ZVCore/UI/ZVLabeledControl.h"

// Names of this file stay its own where test files are compiled together.
namespace DX200PatternPageTests {

using namespace zv;
using namespace zv::sp;
using namespace PageFixtures;
namespace DX200 = Omberly::DX200;

namespace {

// The pattern editor filled with the initial pattern and coloured, ready for a test to turn its
// pages. Each test makes its own, so edits in one don't reach the other.
struct PatternPage {
  Page page{DX200::patternController()};
  std::shared_ptr<RxColorManager> colors = std::make_shared<RxColorManager>(std::vector<std::string>{"#7dd3fc", "#f59e0b", "#a3e635"});

  PatternPage() {
    const auto& truss = *DX200::patternTruss();
    SynthPathMap<Parm> params;
    for (const auto& [prefix, block] : truss.trussMap) {
      for (const auto& [path, parm] : block->parms) {
        // Parameters in a block have paths relative to that block. The copy gets the full path,
        // prefix first, so that its key and its own path agree and blocks with equal inner paths
        // don't overwrite each other.
        Parm full = parm;
        full.path = prefix + path;
        params.insert_or_assign(full.path, full);
      }
    }
    page.flow.params(params);
    page.flow.replace(truss.allValues(truss.core.initBodyData));
    static_cast<RxColorController&>(*page.root).set(colors);
  }

  // The cast is to a reference, so a root of another type throws std::bad_cast here instead of
  // giving a null pointer.
  PagedEditorController& paged() const { return dynamic_cast<PagedEditorController&>(*page.root); }
  // Gives the page displayed at the moment of the call, so ask again after setIndex().
  PatchEditorController* shown() const { return dynamic_cast<PatchEditorController*>(paged().pageController().viewController()); }
};

}  // namespace

TEST(DX200PatternPage, LinkedStepsTakeAGateTogetherOnThePage) {
  PatternPage p;
  p.paged().setIndex(3);
  PatchEditorController* grid = p.shown()->child("seq");
  ASSERT_NE(grid, nullptr);
  // Indices count from zero: these are steps 2, 5 and 9. The space key toggles each checkbox as a
  // user would.
  for (int k : {1, 4, 8}) {
    auto* link = p.page.item<ZVCheckbox>({group, i(k)}, grid);
    ASSERT_NE(link, nullptr) << k;
    QTest::keyClick(link, Qt::Key_Space);
  }
  auto* gate5 = p.page.item<ZVKnob>({gate, ctrl, i(4)}, grid);
  ASSERT_NE(gate5, nullptr);
  EXPECT_EQ(gate5->maximumValue(), 1023) << "the gate texts are set up with the page";
  gate5->valueChange(100);
  // One edit on step 5 must go out as a single change with six entries. Comparing with the last
  // change alone would fail if each step were sent separately. The value 100 fits in the lo part,
  // so hi is 0.
  SynthPathInts expected;
  for (int k : {1, 4, 8}) {
    expected.set({voice, seq, i(k), gate, lo}, 100);
    expected.set({voice, seq, i(k), gate, hi}, 0);
  }
  ASSERT_FALSE(p.page.module->paramValues().empty());
  EXPECT_EQ(p.page.module->paramValues().back(), expected);

  // Muting step 3 from the stored pattern fades its first four rows.
  p.page.flow.values(SynthPathInts{{{voice, seq, i(2), mute}, 1}, {{voice, seq, i(3), mute}, 0}});
  EXPECT_DOUBLE_EQ(alpha(p.page.item({i(2), note}, grid)), 0.2);
  EXPECT_DOUBLE_EQ(alpha(p.page.item({gate, ctrl, i(2)}, grid)), 0.2);
  EXPECT_DOUBLE_EQ(alpha(p.page.item({i(3), note}, grid)), 1.0);
  // The checkbox reads opposite to the stored flag: mute 1 for this step shows as 0.
  EXPECT_EQ(p.page.item<ZVCheckbox>({mute, ctrl, i(2)}, grid)->value(), 0);

  // "Rhythm 3" is the rhythm page at index 2.
  p.paged().setIndex(6);
  // Four pages come before the rhythm pages, so page 6 is rhythm index 6 - 4 = 2.
  EXPECT_EQ(p.shown()->index(), 2);
  EXPECT_EQ(p.shown()->child("seq")->ownPrefix(), (SynthPath{rhythm, i(2)}));
}

TEST(DX200PatternPage, RendersItsSevenPages) {
  PatternPage p;
  QWidget* view = p.page.root->view();
  view->resize(1400, 860);
  view->show();
  // In page order, since the same index turns the page and names the picture: 4 gives
  // "dx200-pattern-rhythm-1".
  const char* names[] = {"synth", "common", "free-eg", "synth-seq", "rhythm-1", "rhythm-2", "rhythm-3"};
  for (int k = 0; k < 7; ++k) {
    p.paged().setIndex(k);
    // Lets pending layout and paint events of the new page run before its picture is taken.
    QApplication::processEvents();
    EXPECT_TRUE(saveScreenshot(*view, std::string("dx200-pattern-") + names[k])) << names[k];
  }
}

}  // namespace DX200PatternPageTests
