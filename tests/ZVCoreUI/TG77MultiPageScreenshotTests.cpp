// The SY77/TG77 multi, Pan Bank and global pages built from their descriptions by the real
// view layer, fed the initial data, and written to build/screenshots/ for anyone to look at.

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>
#include <string>
#include <vector>

#include "Omberly/TG77/TG77Multi.h"
#include "PageFixture.h"
#include "Screenshot.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVCore/UI/LabeledViews.h"
#include "ZVCore/UI/Pages/PageContainers.h"
#include "ZVCore/UI/RxColorManager.h"
#include "ZVCore/UI/ZVKnob.h"
#include "ZVCore/UI/ZVLabeledControl.h"
#include "ZVCore/UI/ZVSelect.h"
#include "ZVCore/UI/ZVSwitch.h"

// Names of this file stay its own where test files are compiled together.
namespace TG77MultiPageScreenshotTests {

using namespace zv;
using namespace zv::sp;
using PageFixtures::Page;
namespace TG77 = Omberly::TG77;

namespace {

std::shared_ptr<RxColorManager> colours() {
  return std::make_shared<RxColorManager>(std::vector<std::string>{"#f2a93b", "#4fb3e8", "#e8564f"});
}

/// The names the editor hands the multi for the voice bank at `patch/name`.
Parm bankNames() {
  // Keys count from 0 and titles from 1, so key 3 reads "Voice 4" and the last key, 63, reads
  // "Voice 64".
  OptionMap names;
  for (int k = 0; k < 64; ++k) names[k] = "Voice " + std::to_string(k + 1);
  Parm parm;
  parm.path = {patch, name};
  parm.span = ParmSpan::options(names);
  return parm;
}

// Runs after the page has its parameters and values. The closing pass through the event queue lets
// pending layout and updates happen before a test looks up controls, reads their visibility or
// saves a picture.
void show(Page& page, int w, int h) {
  page.root->set(colours());
  page.root->view()->resize(w, h);
  page.root->view()->show();
  QApplication::processEvents();
}

// A multi page of either model, filled with its initial data and a few edits by the time the
// constructor returns. A test then calls show() before it looks at anything.
struct MultiPage {
  Page page;
  explicit MultiPage(bool isSY77) : page(TG77::Multi::controller(isSY77)) {
    SynthPathMap<Parm> params;
    SynthPathInts values;
    // The two models differ in where a part lives. The SY77 multi is one patch whose parts sit at
    // the top, so part 1's volume is i(0)/volume. The TG77 multi is made of pieces, and the same
    // volume is common/i(0)/volume.
    if (isSY77) {
      const auto& truss = *TG77::Multi::Common::patchTruss();
      params = truss.parms;
      values = truss.allValues(truss.core.initBodyData);
    } else {
      const auto& truss = *TG77::Multi::patchTruss();
      for (const auto& [piece, part] : truss.trussMap) {
        // The piece goes in front of both the map key and the path inside the parameter, so the
        // two keep agreeing.
        for (const auto& [path, parm] : part->parms) params.insert_or_assign(piece + path, parm.prefixed(piece));
      }
      values = truss.allValues(truss.core.initBodyData);
    }
    // Comes after the truss's own parameters, so these names win if the truss already has an entry
    // at patch/name.
    params.insert_or_assign(SynthPath{patch, name}, bankNames());
    page.flow.params(params);
    // Something to see: a part off, one on a preset, one with a fixed pan, a second effect.
    const SynthPath c = isSY77 ? SynthPath{} : SynthPath{common};
    // Part indices count from 0: i(2) is the third part, shown in column "p2". The tests below
    // rely on i(1) and i(4) in the same way.
    values.set(c + SynthPath{i(2), on}, 0);
    values.set(c + SynthPath{i(1), voice, bank}, 1);
    values.set(c + SynthPath{i(1), voice, number}, 3);
    values.set(c + SynthPath{i(4), pan}, 50);
    values.set(c + SynthPath{fx, reverb, i(0), type}, 15);
    values.set(c + SynthPath{fx, chorus, i(1), type}, 2);
    page.flow.replace(values);
  }
  // Throws std::bad_cast if the root is not a paged controller, whereas shown() and switcher()
  // give null on a mismatch, which a test has to check before use.
  PagedEditorController& paged() const { return dynamic_cast<PagedEditorController&>(*page.root); }
  // Answers for the page in view at the moment of the call, so ask again after a segment is
  // clicked.
  PatchEditorController* shown() const { return dynamic_cast<PatchEditorController*>(paged().pageController().viewController()); }
  ZVSegmentedControl* switcher() const { return dynamic_cast<ZVSegmentedControl*>(page.root->switchCtrl()); }
};

}  // namespace

TEST(TG77MultiPageScreenshot, TG77Pages) {
  MultiPage m(false);
  show(m.page, 1200, 620);
  ASSERT_NE(m.switcher(), nullptr);
  EXPECT_EQ(m.switcher()->segmentCount(), 4);
  EXPECT_EQ(m.switcher()->label(3).toStdString(), "Assign Mode");

  PatchEditorController* parts = m.shown();
  ASSERT_NE(parts, nullptr);
  auto* column4 = parts->child("p4");
  ASSERT_NE(column4, nullptr);
  auto* panKnob = m.page.item<ZVKnob>({pan}, column4);
  ASSERT_NE(panKnob, nullptr);
  // The knob's text is not the stored number: the 50 set for part 5 reads as 18, which is 50 - 32.
  EXPECT_EQ(panKnob->valueText(), "18");
  auto* voiceSelect = m.page.item<ZVSelect>({voice, number}, parts->child("p1"));
  ASSERT_NE(voiceSelect, nullptr);
  // Part 2 was put on bank 1, so its menu lists preset voices. Had it taken the names from
  // bankNames(), the first entry would be "Voice 1".
  EXPECT_EQ(voiceSelect->options().begin()->second, "A1. SP|Cosmo");
  EXPECT_EQ(voiceSelect->value(), 3);
  EXPECT_TRUE(saveScreenshot(*m.page.root->view(), "tg77-multi-parts-1-8"));

  // Indexed by segment. The first page is already saved above, so the loop starts at 1 and entry 0
  // only keeps the numbering in step.
  const char* names[] = {"tg77-multi-parts-1-8", "tg77-multi-parts-9-16", "tg77-multi-fx", "tg77-multi-assign"};
  for (int k = 1; k < 4; ++k) {
    m.switcher()->clickSegment(k);
    QApplication::processEvents();
    EXPECT_EQ(m.paged().index(), k);
    EXPECT_TRUE(saveScreenshot(*m.page.root->view(), names[k]));
  }
  // The loop ended on segment 3, so the second page has to be chosen again before its columns are
  // looked up.
  m.switcher()->clickSegment(1);
  QApplication::processEvents();
  auto* column0 = m.shown()->child("p0");
  ASSERT_NE(column0, nullptr);
  // Column 1 of the second page is part 9, under the multi's common piece.
  auto* volumeKnob = m.page.item<ZVKnob>({volume}, column0);
  ASSERT_NE(volumeKnob, nullptr);
  volumeKnob->valueChange(90);
  // Must stop the test when nothing was recorded, since back() on an empty list is undefined.
  ASSERT_FALSE(m.page.module->paramValues().empty());
  EXPECT_EQ(m.page.module->paramValues().back(), (SynthPathInts{{{common, i(8), volume}, 90}}));
}

TEST(TG77MultiPageScreenshot, SY77Parts) {
  MultiPage m(true);
  show(m.page, 1200, 620);
  EXPECT_EQ(m.switcher()->segmentCount(), 3);
  auto* column0 = m.shown()->child("p0");
  ASSERT_NE(column0, nullptr);
  auto* volumeKnob = m.page.item<ZVKnob>({volume}, column0);
  ASSERT_NE(volumeKnob, nullptr);
  volumeKnob->valueChange(90);
  ASSERT_FALSE(m.page.module->paramValues().empty());
  // The same turn of the knob as on the TG77, but the change is sent without the common piece in
  // its path.
  EXPECT_EQ(m.page.module->paramValues().back(), (SynthPathInts{{{i(0), volume}, 90}}));
  // The SY77 has no individual outputs.
  EXPECT_FALSE(m.page.item<ZVKnob>({out, sp::select}, column0)->isVisible());
  EXPECT_TRUE(saveScreenshot(*m.page.root->view(), "sy77-multi-parts-1-8"));
}

TEST(TG77MultiPageScreenshot, PanBank) {
  Page page(TG77::Pan::controller());
  const auto& bank = *TG77::Pan::bankTruss();
  SynthPathMap<Parm> params;
  // All 32 pans share one parameter list, so each parameter is entered once per pan with the pan's
  // index in front, from i(0) to i(31).
  for (int n = 0; n < 32; ++n) {
    for (const auto& parm : TG77::Pan::parms()) params.insert_or_assign(SynthPath{i(n)} + parm.path, parm.prefixed({i(n)}));
  }
  page.flow.params(params);
  MultiBody body;
  // Each pan starts from the same initial data; only pan 1 is changed below, once the bodies have
  // been turned into values.
  for (int n = 0; n < 32; ++n) body.emplace(SynthPath{i(n)}, TG77::Pan::patchTruss()->core.initBodyData);
  SynthPathInts values = bank.allValues(body);
  // A pan that swings: start left, go right, come back, loop on point 2.
  values.set({i(1), level, i(-1)}, 0);
  // Point i(-1) is the starting level and i(0) the first point after it, so the levels run 0, 63,
  // 10, 50.
  values.set({i(1), level, i(0)}, 63);
  values.set({i(1), level, i(1)}, 10);
  values.set({i(1), level, i(2)}, 50);
  values.set({i(1), rate, i(0)}, 30);
  values.set({i(1), rate, i(1)}, 20);
  values.set({i(1), loop, pt}, 2);
  values.set({i(1), hold, sp::time}, 40);
  // The names go in with the values, taken from the same bodies.
  page.flow.replace(values, bank.allNames(body));
  show(page, 1100, 700);
  auto* holdKnob = page.item<ZVKnob>({hold, sp::time}, page.root->child("pan1"));
  ASSERT_NE(holdKnob, nullptr);
  // This control runs opposite to the stored number: the hold time of 40 set above shows as 63 -
  // 40 = 23.
  EXPECT_EQ(holdKnob->value(), 23);
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "tg77-pan-bank"));
}

TEST(TG77MultiPageScreenshot, System) {
  Page page(TG77::System::controller());
  const auto& truss = *TG77::System::patchTruss();
  page.flow.params(truss.parms);
  // Values and names both come from the unedited initial data, so the device number checked below
  // is the one a new patch starts with.
  page.flow.replace(truss.allValues(truss.core.initBodyData), truss.allNames(truss.core.initBodyData));
  show(page, 1000, 360);
  auto* device = page.item<ZVKnob>({deviceId});
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(device->valueText(), "1");
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "tg77-system"));
}

}  // namespace TG77MultiPageScreenshotTests
