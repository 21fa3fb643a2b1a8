// The Prophecy's global and arpeggiator pages built from their descriptions by the real view
// layer, fed the initial settings and patterns, and written to build/screenshots/.

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>
#include <string>
#include <vector>

#include "Drell/Prophecy/Prophecy.h"
#include "PageFixture.h"
#include "Screenshot.h"
#include "ZVAPI/Parm.h"
#include "ZVAPI/SinglePatchTruss.h"
#include "ZVCore/UI/Pages/PatchEditorController.h"
#include "ZVCore/UI/RxColorManager.h"

// Names of this file stay its own where test files are compiled together.
namespace ProphecyPageScreenshotTests {

using namespace zv;
using namespace zv::sp;
using PageFixtures::Page;

namespace {

void showProphecy(Page& page, int w, int h) {
  // Until the module brings its own colours.
  page.root->set(std::make_shared<RxColorManager>(std::vector<std::string>{"#e99995", "#7bb1e5", "#a9b24e"}));
  page.root->view()->resize(w, h);
  page.root->view()->show();
  QApplication::processEvents();
}

}  // namespace

TEST(ProphecyPageScreenshot, GlobalPages) {
  Page page(Drell::Prophecy::Global::controller());
  const auto& truss = *Drell::Prophecy::Global::patchTruss();
  page.flow.params(truss.parms);
  page.flow.replace(truss.allValues(truss.core.initBodyData));
  showProphecy(page, 1300, 760);
  const char* names[] = {"main", "program", "controllers"};
  for (int k = 0; k < 3; ++k) {
    page.root->setIndex(k);
    QApplication::processEvents();
    EXPECT_TRUE(saveScreenshot(*page.root->view(), std::string("prophecy-global-") + names[k])) << k;
  }
}

TEST(ProphecyPageScreenshot, ArpeggiatorPage) {
  Page page(Drell::Prophecy::Arp::controller());
  const auto& truss = *Drell::Prophecy::Arp::patchTruss();
  SynthPathMap<Parm> parms;
  SynthPathInts values;
  for (int k = 0; k < Drell::Prophecy::Arp::patternCount; ++k) {
    for (const auto& [path, parm] : truss.parms) parms.emplace(SynthPath{i(k)} + path, parm);
    for (const auto& [path, value] : truss.allValues(truss.core.initBodyData)) values.set(SynthPath{i(k)} + path, value);
  }
  page.flow.params(parms);
  page.flow.replace(values);
  showProphecy(page, 1300, 700);
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "prophecy-arp"));
}

}  // namespace ProphecyPageScreenshotTests
