// The JD-Xi drum kit page built from its description by the real view layer, fed a kit with a
// few values changed; octave page "3" with its partial's "Main" and "WMT" pages written to
// build/screenshots/ for anyone to look at.

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>
#include <string>
#include <vector>

#include "PageFixture.h"
#include "Screenshot.h"
#include "Velkor/JDXi/JDXiDrum.h"
#include "Velkor/JDXi/JDXiDrumPages.h"
#include "ZVAPI/AddressMap/VelkorMultiPatchTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorSinglePatchTrussWerk.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVCore/UI/Pages/PageContainers.h"
#include "ZVCore/UI/RxColorManager.h"

// Names of this file stay its own where test files are compiled together.
namespace JDXiDrumPageScreenshotTests {

using namespace zv;
using namespace zv::sp;
using namespace Velkor::JDXi;
using PageFixtures::Page;

namespace {

SynthPathMap<Parm> drumKitParams() {
  SynthPathMap<Parm> out;
  for (const auto& entry : jdxiDrumKitWerk()->map()) {
    for (const auto& [path, p] : entry.werk.truss()->parms) out.emplace(entry.path + path, p.prefixed(entry.path));
  }
  return out;
}

SynthPathInts drumKitValues() {
  const auto& truss = *jdxiDrumKitWerk()->truss();
  SynthPathInts values = truss.allValues(truss.core.initBodyData);
  // Partial 12 (C3 Tom1): layers 1 and 2 sounding, layer 2's right wave off, layers 3 and 4
  // off; a pitch envelope that rises above the centre and falls below it.
  const SynthPath p12{partial, i(12)};
  for (int w = 0; w < 4; ++w) {
    values.set(p12 + SynthPath{wave, i(w), on}, w < 2 ? 1 : 0);
    values.set(p12 + SynthPath{wave, i(w), number, i(0)}, 10 + w);
    values.set(p12 + SynthPath{wave, i(w), number, i(1)}, w == 1 ? 0 : 20 + w);
  }
  const int pitchLevels[] = {64, 110, 30, 80, 64};
  for (int k = 0; k < 5; ++k) values.set(p12 + SynthPath{pitch, env, level, i(k - 1)}, pitchLevels[k]);
  for (int k = 0; k < 4; ++k) {
    values.set(p12 + SynthPath{pitch, env, sp::time, i(k)}, 30 + 10 * k);
    values.set(p12 + SynthPath{filter, env, sp::time, i(k)}, 20 + 15 * k);
    values.set(p12 + SynthPath{amp, env, sp::time, i(k)}, 10 + 20 * k);
  }
  const int filterLevels[] = {0, 127, 90, 60, 0};
  for (int k = 0; k < 5; ++k) values.set(p12 + SynthPath{filter, env, level, i(k - 1)}, filterLevels[k]);
  for (int k = 0; k < 3; ++k) values.set(p12 + SynthPath{amp, env, level, i(k)}, 127 - 30 * k);
  return values;
}

}  // namespace

TEST(JDXiDrumPageScreenshot, OctaveThreeMainAndWMT) {
  Page page(jdxiDrumKitController());
  page.flow.params(drumKitParams());
  page.flow.replace(drumKitValues());
  page.root->set(std::make_shared<RxColorManager>(std::vector<std::string>{"#3bd1ff", "#ff5a7a", "#f4c542", "#9a7bff"}));
  page.root->view()->resize(1500, 950);
  page.root->view()->show();
  QApplication::processEvents();

  auto* kit = dynamic_cast<PagedEditorController*>(page.root.get());
  ASSERT_NE(kit, nullptr);
  // Octave page "3": the grid on its first cell shows partial 12, C3.
  kit->setIndex(1);
  QApplication::processEvents();
  ASSERT_TRUE(kit->controllers().count({tone}));
  auto* keys = kit->controllers().at({tone});
  ASSERT_NE(keys->child("tone"), nullptr);
  EXPECT_EQ(keys->child("tone")->ownPrefix(), (SynthPath{partial, i(12)}));

  auto* frame = dynamic_cast<PagedEditorController*>(keys->child("tone")->child("t"));
  ASSERT_NE(frame, nullptr);
  frame->setIndex(0);
  QApplication::processEvents();
  auto* main = dynamic_cast<PatchEditorController*>(frame->pageController().viewController());
  ASSERT_NE(main, nullptr);
  ASSERT_NE(main->child("wmt"), nullptr);
  EXPECT_EQ(main->child("wmt")->ownPrefix(), (SynthPath{wave, i(0)}));
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "jdxi-drum-3-main"));

  // "WMT": the four layers as columns; layers 3 and 4 are off and fade.
  frame->setIndex(1);
  QApplication::processEvents();
  auto* columns = dynamic_cast<PatchEditorController*>(frame->pageController().viewController());
  ASSERT_NE(columns, nullptr);
  ASSERT_NE(columns->child("p3"), nullptr);
  EXPECT_EQ(columns->child("p2")->ownPrefix(), (SynthPath{wave, i(2)}));
  EXPECT_DOUBLE_EQ(alpha(columns->child("p0")->view()), 1.0);
  EXPECT_DOUBLE_EQ(alpha(columns->child("p1")->view()), 1.0);
  EXPECT_DOUBLE_EQ(alpha(columns->child("p2")->view()), 0.4);
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "jdxi-drum-3-wmt"));
}

}  // namespace JDXiDrumPageScreenshotTests
