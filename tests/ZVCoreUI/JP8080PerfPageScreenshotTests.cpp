// The JP-8080 performance page built from its description by the real view layer, fed the
// initial performance; its "Upper" part page and its "2-Up" page written to build/screenshots/
// for anyone to look at.

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>
#include <string>
#include <vector>

#include "PageFixture.h"
#include "Screenshot.h"
#include "Velkor/JP8080/JP8080.h"
#include "Velkor/JP8080/JP8080PerfPages.h"
#include "ZVAPI/AddressMap/VelkorMultiPatchTrussWerk.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVCore/UI/Pages/PageContainers.h"
#include "ZVCore/UI/RxColorManager.h"
#include "ZVCore/UI/ZVModeKnob.h"
#include "ZVCore/UI/ZVSelect.h"

// Names of this file stay its own where test files are compiled together.
namespace JP8080PerfPageScreenshotTests {

using namespace zv;
using PageFixtures::Page;
using zv::sp::i;

namespace {

SynthPathMap<Parm> jp80PerfShotParms() {
  const auto& truss = *Velkor::JP8080::jp8080PerfWerk().truss();
  SynthPathMap<Parm> out;
  for (const auto& path : truss.allParmKeys()) {
    Parm parm = *truss.parm(path);
    parm.path = path;
    out.emplace(path, std::move(parm));
  }
  return out;
}

}  // namespace

TEST(JP8080PerfPageScreenshot, UpperPartAndTwoUp) {
  Page page(Velkor::JP8080::Perf::Controller::controller());
  const auto& truss = *Velkor::JP8080::jp8080PerfWerk().truss();
  SynthPathInts values = truss.allInitValues();
  // The upper part plays preset bank 2, program B12; the editor keeps the morph mode.
  values.set({sp::part, i(0), sp::bank}, 2);
  values.set({sp::part, i(0), sp::group}, 1);
  values.set({sp::part, i(0), sp::number}, 65);
  values.set({sp::morph, sp::mode}, 1);
  page.flow.params(jp80PerfShotParms());
  page.flow.replace(values);
  page.root->set(std::make_shared<RxColorManager>(std::vector<std::string>{"#3bd1ff", "#ff5a7a", "#f4c542", "#9a7bff"}));
  page.root->view()->resize(1600, 1000);
  page.root->view()->show();
  QApplication::processEvents();

  auto& paged = dynamic_cast<PagedEditorController&>(*page.root);
  paged.setIndex(0);
  QApplication::processEvents();
  auto* part = dynamic_cast<PatchEditorController*>(paged.pageController().viewController());
  ASSERT_NE(part, nullptr);
  auto* subpart = part->child("subpart");
  ASSERT_NE(subpart, nullptr);
  EXPECT_EQ(subpart->ownPrefix(), (SynthPath{sp::part, i(0)}));
  auto* bank = page.item<ZVBaseDropdown>({sp::bank}, subpart);
  auto* program = page.item<ZVBaseDropdown>({sp::number}, subpart);
  ASSERT_NE(bank, nullptr);
  ASSERT_NE(program, nullptr);
  EXPECT_EQ(bank->value(), 3);
  EXPECT_EQ(program->options().size(), 128u);
  EXPECT_EQ(program->value(), 65);
  auto* delayTime = page.item<ZVModeKnob>({sp::delay, sp::time}, part->child("voice"));
  ASSERT_NE(delayTime, nullptr);
  EXPECT_EQ(delayTime->mode(), 1);
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "jp8080-perf-upper"));

  paged.setIndex(3);
  QApplication::processEvents();
  auto* twoUp = dynamic_cast<PatchEditorController*>(paged.pageController().viewController());
  ASSERT_NE(twoUp, nullptr);
  ASSERT_NE(twoUp->child("pal0"), nullptr);
  ASSERT_NE(twoUp->child("pal1"), nullptr);
  EXPECT_EQ(twoUp->child("pal1")->ownPrefix(), (SynthPath{sp::patch, i(1)}));
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "jp8080-perf-2up"));
}

}  // namespace JP8080PerfPageScreenshotTests
