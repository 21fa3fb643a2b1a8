// The XV global pages built from their descriptions by the real view layer: the XV-5080's fed
// its initial system settings, the other three models' built, and both written to
// build/screenshots/ for anyone to look at.

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>
#include <string>
#include <vector>

#include "PageFixture.h"
#include "Screenshot.h"
#include "Velkor/XV/XVGlobal.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVCore/UI/Pages/PatchEditorController.h"
#include "ZVCore/UI/RxColorManager.h"
#include "ZVCore/UI/ZVCheckbox.h"
#include "ZVCore/UI/ZVGridSelectControl.h"
#include "ZVCore/UI/ZVKnob.h"
#include "ZVCore/UI/ZVSwitch.h"

// Names of this file stay its own where test files are compiled together.
namespace XVGlobalPagesScreenshotTests {

using namespace zv;
using namespace zv::sp;
using namespace Velkor::XV;
using PageFixtures::Page;

namespace {

/// Every parameter of the XV-5080 global at its full path, and the initial values.
void feed(Page& page, SynthPathInts values) {
  const auto& werk = *xv5080GlobalWerk();
  SynthPathMap<Parm> parms;
  for (const auto& entry : werk.map()) {
    for (const auto& [path, p] : entry.werk.truss()->parms) parms[entry.path + path] = p;
  }
  SynthPathInts all = werk.truss()->allValues(werk.truss()->core.initBodyData);
  all.merge(values);
  page.flow.params(parms);
  page.flow.replace(all);
}

void showAt(Page& page, int w, int h) {
  page.root->set(std::make_shared<RxColorManager>(std::vector<std::string>{"#4acd7d", "#22bdff", "#fd4f45"}));
  page.root->view()->resize(w, h);
  page.root->view()->show();
  QApplication::processEvents();
}

}  // namespace

TEST(XVGlobalPagesScreenshot, XV5080Page) {
  Page page(xv5080GlobalController());
  feed(page, SynthPathInts{{{eq, on}, 1}, {{eq, i(2), lo, gain}, 25}, {{part, i(0), scale, tune, i(4)}, 50}, {{common, perf, channel}, 16}});
  showAt(page, 1300, 700);

  PatchEditorController* common = page.root->child("common");
  PatchEditorController* eqPage = page.root->child("eq");
  PatchEditorController* parts = page.root->child("part");
  ASSERT_NE(common, nullptr);
  ASSERT_NE(eqPage, nullptr);
  ASSERT_NE(parts, nullptr);
  auto* perfChannel = page.item<ZVKnob>({perf, channel}, common);
  ASSERT_NE(perfChannel, nullptr);
  EXPECT_EQ(perfChannel->label(), "Perf Ctrl Chan");
  EXPECT_EQ(perfChannel->valueText(), "Off");
  ASSERT_NE(page.item<ZVSwitch>({sp::mode}, common), nullptr);

  // Band 3's first control is named for its band; its gain shows the stored 25 as +10.
  PatchEditorController* band3 = eqPage->child("eq2");
  ASSERT_NE(band3, nullptr);
  auto* loFreq = page.item<ZVSwitch>({lo, freq}, band3);
  ASSERT_NE(loFreq, nullptr);
  EXPECT_EQ(loFreq->label(), "EQ 3 Lo Freq");
  auto* loGain = page.item<ZVKnob>({lo, gain}, band3);
  ASSERT_NE(loGain, nullptr);
  EXPECT_EQ(loGain->label(), "Lo Gain");
  EXPECT_EQ(loGain->valueText(), "10");
  ASSERT_NE(eqPage->child("eq7"), nullptr);
  ASSERT_NE(page.item<ZVKnob>({hi, gain}, eqPage->child("eq7")), nullptr);

  // Items are filed by their path inside the panel, whose own prefix is scale/tune.
  auto* e = page.item<ZVKnob>({i(4)}, parts);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->label(), "E");
  EXPECT_EQ(e->valueText(), "-14");
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "xv5080-global-page"));

  // The EQ switched off dims the whole EQ page, and only it.
  EXPECT_DOUBLE_EQ(alpha(eqPage->view()), 1.0);
  page.flow.values(SynthPathInts{{{eq, on}, 0}});
  EXPECT_LT(alpha(eqPage->view()), 1.0);
  EXPECT_DOUBLE_EQ(alpha(parts->view()), 1.0);
  page.flow.values(SynthPathInts{{{eq, on}, 1}});
  EXPECT_DOUBLE_EQ(alpha(eqPage->view()), 1.0);
}

TEST(XVGlobalPagesScreenshot, EveryModelPageBuilds) {
  struct Model {
    const PatchController& page;
    const char* name;
    int partCount;
  };
  const Model models[] = {
      {xv2020GlobalController(), "xv2020-global-page", 0},
      {xv3080GlobalController(), "xv3080-global-page", 16},
      {xv5050GlobalController(), "xv5050-global-page", 0},
  };
  for (const auto& model : models) {
    Page page(model.page);
    showAt(page, 1300, 600);
    PatchEditorController* parts = page.root->child("part");
    EXPECT_EQ(parts != nullptr, model.partCount > 0) << model.name;
    if (parts) {
      auto* switcher = dynamic_cast<ZVGridSelectControl*>(parts->switchCtrl());
      ASSERT_NE(switcher, nullptr);
      EXPECT_EQ(switcher->options().size(), static_cast<std::size_t>(model.partCount));
      EXPECT_EQ(switcher->columnCount(), model.partCount / 2);
    }
    EXPECT_TRUE(saveScreenshot(*page.root->view(), model.name));
  }
}

}  // namespace XVGlobalPagesScreenshotTests
