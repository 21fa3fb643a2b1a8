// The XV rhythm editor built from its description by the real view layer, fed the XV-5080's
// initial rhythm set, its effects page, a key page and the tone's "WMT" page written to
// build/screenshots/ for anyone to look at.

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>
#include <string>
#include <vector>

#include "PageFixture.h"
#include "Screenshot.h"
#include "Velkor/XV/XVPerf.h"
#include "Velkor/XV/XVRhythm.h"
#include "Velkor/XV/XVRhythmEditor.h"
#include "ZVAPI/AddressMap/VelkorMultiPatchTrussWerk.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVCore/UI/Pages/PageContainers.h"
#include "ZVCore/UI/RxColorManager.h"

// Names of this file stay its own where test files are compiled together.
namespace XVRhythmEditorScreenshotTests {

using namespace zv;
using namespace zv::sp;
using namespace Velkor::XV;
using PageFixtures::Page;

namespace {

SynthPathMap<Parm> rhythmParms() {
  const auto& truss = *xv5080RhythmWerk()->truss();
  SynthPathMap<Parm> out;
  for (const auto& path : truss.allParmKeys()) {
    Parm parm = *truss.parm(path);
    parm.path = path;
    out.emplace(path, std::move(parm));
  }
  return out;
}

struct RhythmEditor {
  Page page;
  RhythmEditor() : page(xvRhythmController(xv5080CtrlConfig())) {
    SynthPathInts values = xv5080RhythmWerk()->truss()->allInitValues();
    // Tone 43 (E4): its filter off, its third wave off.
    values.set({tone, i(43), filter, type}, 0);
    values.set({tone, i(43), wave, i(2), on}, 0);
    page.flow.params(rhythmParms());
    page.flow.replace(values);
    page.root->set(std::make_shared<RxColorManager>(std::vector<std::string>{"#d0a030", "#30a0d0", "#d04060", "#60d040"}));
    page.root->view()->resize(1500, 900);
    page.root->view()->show();
    QApplication::processEvents();
  }
  PagedEditorController& paged() const { return dynamic_cast<PagedEditorController&>(*page.root); }
  PatchEditorController* shown() const { return dynamic_cast<PatchEditorController*>(paged().pageController().viewController()); }
};

}  // namespace

TEST(XVRhythmEditorScreenshot, EffectsAndAKeyPage) {
  RhythmEditor r;
  r.paged().setIndex(0);
  QApplication::processEvents();
  ASSERT_NE(r.shown(), nullptr);
  EXPECT_NE(r.shown()->child("mfx"), nullptr);
  EXPECT_TRUE(saveScreenshot(*r.page.root->view(), "xv-rhythm-fx"));

  // "4" is octave 4; with the grid at its first cell the tone pages show C4, tone 39.
  r.paged().setIndex(5);
  QApplication::processEvents();
  PatchEditorController* keys = r.shown();
  ASSERT_NE(keys, nullptr);
  ASSERT_NE(keys->child("tone"), nullptr);
  EXPECT_EQ(keys->child("tone")->ownPrefix(), (SynthPath{tone, i(39)}));
  EXPECT_EQ(keys->child("name")->ownPrefix(), (SynthPath{tone, i(39)}));
  EXPECT_TRUE(saveScreenshot(*r.page.root->view(), "xv-rhythm-keys-4"));

  // The tone's "WMT" page: the initial tone sounds its first wave only, so the other three
  // columns dim.
  auto* inner = dynamic_cast<PagedEditorController*>(keys->child("tone")->child("t"));
  ASSERT_NE(inner, nullptr);
  inner->setIndex(1);
  QApplication::processEvents();
  auto* columns = dynamic_cast<PatchEditorController*>(inner->pageController().viewController());
  ASSERT_NE(columns, nullptr);
  ASSERT_NE(columns->child("p0"), nullptr);
  ASSERT_NE(columns->child("p3"), nullptr);
  EXPECT_EQ(columns->child("p2")->ownPrefix(), (SynthPath{wave, i(2)}));
  EXPECT_DOUBLE_EQ(alpha(columns->child("p0")->view()), 1.0);
  EXPECT_DOUBLE_EQ(alpha(columns->child("p3")->view()), 0.4);
  EXPECT_TRUE(saveScreenshot(*r.page.root->view(), "xv-rhythm-wmt"));
}

}  // namespace XVRhythmEditorScreenshotTests
