// The JV/XP performance page built from its description by the real view layer, fed a JV-1080
// performance, each of its three pages written to build/screenshots/ for anyone to look at.

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>
#include <string>
#include <vector>

#include "PageFixture.h"
#include "Screenshot.h"
#include "Velkor/JV1080/JV1080.h"
#include "Velkor/JV1080/JV1080Pages.h"
#include "ZVAPI/AddressMap/VelkorBoard.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVCore/UI/LabeledViews.h"
#include "ZVCore/UI/Pages/PageContainers.h"
#include "ZVCore/UI/RxColorManager.h"
#include "ZVCore/UI/ZVKnob.h"
#include "ZVCore/UI/ZVSelect.h"

// Names of this file stay its own where test files are compiled together.
namespace JV1080PerfPageScreenshotTests {

using namespace zv;
using namespace zv::sp;
using namespace Velkor::JV1080;
using PageFixtures::Page;

namespace {

/// Every parameter of a JV-1080 performance by full path, and the user bank's names the editor
/// publishes to the page.
SynthPathMap<Parm> perfParms() {
  SynthPathMap<Parm> out;
  for (const auto& p : jv1080PerfCommonParms()) out.emplace(SynthPath{common} + p.path, p.prefixed({common}));
  for (int n = 0; n < 16; ++n) {
    const SynthPath prefix{part, i(n)};
    for (const auto& p : jv1080PerfPartParms()) out.emplace(prefix + p.path, p.prefixed(prefix));
  }
  std::vector<std::string> names;
  for (int k = 1; k <= 128; ++k) names.push_back("User " + std::to_string(k));
  out.emplace(SynthPath{patch, name},
              Parm::makeNumbered(std::nullopt, {patch, name}, std::nullopt, std::nullopt, {}, std::nullopt, ParmSpan::opts(names)));
  return out;
}

SynthPathInts samplePerf() {
  const auto& truss = *jv1080PerfWerk()->truss();
  SynthPathInts values = truss.allValues(truss.core.initBodyData);
  values.set({common, key, range}, 0);
  values.set({common, fx, src}, 0);
  // Part 1 plays a user patch, part 2 a Preset-A patch, part 9 a patch of board 1.
  values.set({part, i(0), patch, group}, 0);
  values.set({part, i(0), patch, group, id}, 1);
  values.set({part, i(1), patch, group}, 0);
  values.set({part, i(1), patch, group, id}, 3);
  values.set({part, i(8), patch, group}, 2);
  values.set({part, i(8), patch, group, id}, 1);
  for (int n = 0; n < 16; ++n) values.set({common, part, i(n), voice, reserve}, n < 15 ? 4 : 2);
  return values;
}

struct PerfPage {
  Page page;
  explicit PerfPage(PatchController description) : page(std::move(description)) {
    page.flow.params(perfParms());
    page.flow.replace(samplePerf());
    page.root->set(std::make_shared<RxColorManager>(std::vector<std::string>{"#093aba", "#a9dd36", "#0303fd", "#03ff0d"}));
    page.root->view()->resize(1600, 900);
    page.root->view()->show();
    QApplication::processEvents();
  }
  PagedEditorController& paged() const { return dynamic_cast<PagedEditorController&>(*page.root); }
  PatchEditorController* shown() const { return dynamic_cast<PatchEditorController*>(paged().pageController().viewController()); }
  void show(int index) {
    paged().setIndex(index);
    QApplication::processEvents();
  }
};

}  // namespace

TEST(JV1080PerfPageScreenshot, ThreePages) {
  PerfPage v(jv1080PerfController(false, false, jv1080PartConfig()));
  const char* names[] = {"common", "parts-1-8", "parts-9-16"};
  for (int k = 0; k < 3; ++k) {
    v.show(k);
    EXPECT_TRUE(saveScreenshot(*v.page.root->view(), std::string("jv1080-perf-") + names[k])) << names[k];
  }
}

TEST(JV1080PerfPageScreenshot, HiddenSourcesAndDimmedPanels) {
  PerfPage v(jv1080PerfController(false, false, jv1080PartConfig()));
  auto* keyMode = v.page.item({key, mode}, v.page.root.get());
  auto* fxB = v.page.item({fx, i(1), src});
  auto* tempoKnob = v.page.item({tempo});
  ASSERT_NE(keyMode, nullptr);
  ASSERT_NE(fxB, nullptr);
  ASSERT_NE(tempoKnob, nullptr);
  EXPECT_TRUE(keyMode->isHidden() || alpha(keyMode) == 0.0);
  EXPECT_TRUE(fxB->isHidden() || alpha(fxB) == 0.0);
  EXPECT_DOUBLE_EQ(alpha(tempoKnob), 1.0);

  v.show(0);
  PatchEditorController* commonPage = v.shown();
  ASSERT_NE(commonPage, nullptr);
  // Key ranges off: the range panel dims; the performance's own effect in use: "fx" shows.
  EXPECT_DOUBLE_EQ(alpha(commonPage->panel("range")), 0.4);
  EXPECT_DOUBLE_EQ(alpha(commonPage->child("fx")->view()), 1.0);
  v.page.flow.values({{{common, fx, src}, 3}, {{common, key, range}, 1}});
  QApplication::processEvents();
  EXPECT_DOUBLE_EQ(alpha(commonPage->child("fx")->view()), 0.4);
  EXPECT_DOUBLE_EQ(alpha(commonPage->panel("range")), 1.0);
}

TEST(JV1080PerfPageScreenshot, SecondRowOfPartsIsHeadedNineToSixteen) {
  PerfPage v(jv1080PerfController(true, true, jv2080PartConfig()));
  v.show(2);
  PatchEditorController* row = v.shown();
  ASSERT_NE(row, nullptr);
  for (int c = 0; c < 8; ++c) {
    PatchEditorController* column = row->child("p" + std::to_string(c));
    ASSERT_NE(column, nullptr) << c;
    EXPECT_EQ(column->ownPrefix(), (SynthPath{part, i(8 + c)})) << c;
    auto* header = v.page.item<LabelItem>({part}, column);
    ASSERT_NE(header, nullptr) << c;
    EXPECT_EQ(header->text(), std::to_string(9 + c)) << c;
  }
  EXPECT_TRUE(saveScreenshot(*v.page.root->view(), "jv2080-perf-parts-9-16"));
}

}  // namespace JV1080PerfPageScreenshotTests
