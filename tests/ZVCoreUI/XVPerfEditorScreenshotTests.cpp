// The XV-5080 performance editor built from its description by the real view layer, fed a few
// part settings, and its common page and one part-pair page written to build/screenshots/.

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>
#include <string>
#include <vector>

#include "PageFixture.h"
#include "Screenshot.h"
#include "Velkor/XV/XVPerf.h"
#include "Velkor/XV/XVPerfEditor.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SysexTruss.h"
#include "ZVCore/UI/Pages/PageContainers.h"
#include "ZVCore/UI/RxColorManager.h"

// Names of this file stay its own where test files are compiled together.
namespace XVPerfEditorScreenshotTests {

using namespace zv;
using namespace zv::sp;
using namespace Velkor::XV;
using PageFixtures::Page;

TEST(XVPerfEditorScreenshot, CommonAndPartPair) {
  const CtrlConfig& config = xv5080CtrlConfig();
  Page page(xvPerfController(config));
  SynthPathMap<Parm> params;
  for (const auto& path : config.perfTruss->allParmKeys()) {
    if (const auto* p = config.perfTruss->parm(path)) params[path] = *p;
  }
  page.flow.params(params);
  SynthPathInts values;
  for (const auto& path : config.perfTruss->allParmKeys()) values.set(path, 0);
  // Part 5 plays preset A's fourth patch; part 6 a GM2 rhythm set and is switched off.
  values.set({part, i(4), on}, 1);
  values.set({part, i(4), bank, hi}, 87);
  values.set({part, i(4), bank, lo}, 64);
  values.set({part, i(4), pgm, number}, 3);
  values.set({part, i(4), level}, 100);
  values.set({part, i(5), on}, 0);
  values.set({part, i(5), bank, hi}, 120);
  values.set({part, i(5), bank, lo}, 0);
  page.flow.replace(values);
  page.root->set(std::make_shared<RxColorManager>(std::vector<std::string>{"#4acd7d", "#22bdff", "#fd4f45"}));
  page.root->view()->resize(1400, 820);
  page.root->view()->show();
  QApplication::processEvents();
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "xv-perf-common"));

  auto& paged = dynamic_cast<PagedEditorController&>(*page.root);
  page.root->setIndex(4);
  QApplication::processEvents();
  ASSERT_NE(paged.pageController().viewController(), nullptr);
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "xv-perf-parts-5-6"));
  // Common and the part pairs share two page controllers.
  EXPECT_EQ(paged.controllers().size(), 2u);
}

}  // namespace XVPerfEditorScreenshotTests
