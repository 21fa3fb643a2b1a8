// The Virus A and Virus C "Global" pages built from their descriptions by the real view layer,
// fed their initial globals, and written to build/screenshots/ for anyone to look at.

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>
#include <string>
#include <vector>

#include "Access/VirusA/VirusA.h"
#include "Access/VirusC/VirusC.h"
#include "PageFixture.h"
#include "Screenshot.h"
#include "ZVAPI/PatchController.h"
#include "ZVAPI/SinglePatchTruss.h"
#include "ZVCore/UI/Pages/PatchEditorController.h"
#include "ZVCore/UI/RxColorManager.h"

// Names of this file stay its own where test files are compiled together.
namespace VirusAGlobalPageScreenshotTests {

using namespace zv;
using namespace zv::sp;
using PageFixtures::Page;
namespace VA = Access::VirusA;

TEST(VirusAGlobalPageScreenshot, KnobTwoOnMidi) {
  Page page(VA::virusAGlobalController());
  const auto& truss = *VA::virusAGlobalTruss();
  SynthPathInts values = truss.allValues(truss.core.initBodyData);
  values.set({knob, i(1), mode}, 2);
  page.flow.params(truss.parms);
  page.flow.replace(values);
  page.root->set(std::make_shared<RxColorManager>(std::vector<std::string>{"#ff3b30", "#ffcc00", "#5ac8fa", "#34c759"}));
  page.root->view()->resize(1200, 420);
  page.root->view()->show();
  QApplication::processEvents();

  // Knob 1 is in mode "Single": both its destinations dimmed; knob 2 sends its MIDI controller.
  EXPECT_LT(alpha(page.item<QWidget>({knob, i(0), global})), 1.0);
  EXPECT_LT(alpha(page.item<QWidget>({knob, i(0), midi})), 1.0);
  EXPECT_LT(alpha(page.item<QWidget>({knob, i(1), global})), 1.0);
  EXPECT_EQ(alpha(page.item<QWidget>({knob, i(1), midi})), 1.0);
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "virusa-global-page"));
}

// The Virus C page is one panel of four rows; its global has no file, so it shows all zeros but
// for a few settings a musician would have made.
TEST(VirusAGlobalPageScreenshot, VirusCFourRows) {
  Page page(Access::VirusC::virusCGlobalController());
  const auto& truss = *Access::VirusC::virusCGlobalTruss();
  SynthPathInts values = truss.allValues(truss.core.initBodyData);
  values.set({alt, out}, 2);
  values.set({key, modWheel}, 1);
  values.set({tune}, 64);
  values.set({knob, i(0), global}, 12);
  page.flow.params(truss.parms);
  page.flow.replace(values);
  page.root->set(std::make_shared<RxColorManager>(std::vector<std::string>{"#ff3b30", "#ffcc00", "#5ac8fa", "#34c759"}));
  page.root->view()->resize(1100, 360);
  page.root->view()->show();
  QApplication::processEvents();

  // No rule dims anything: every control of the four rows is there and live.
  for (const SynthPath& path : {SynthPath{deviceId}, SynthPath{key, pressure, sens}, SynthPath{alt, out}, SynthPath{play, mode}}) {
    const auto* widget = page.item<QWidget>(path);
    ASSERT_TRUE(widget) << path.stringPath();
    EXPECT_EQ(alpha(widget), 1.0) << path.stringPath();
  }
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "virusc-global-page"));
}

}  // namespace VirusAGlobalPageScreenshotTests
