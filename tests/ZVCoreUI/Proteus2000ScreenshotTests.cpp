// The Proteus 2000 family's pages, built from their descriptions by the real view layer and fed
// the library's own initial data; written to build/screenshots/ for anyone to look at.

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>
#include <string>
#include <vector>

#include "PageFixture.h"
#include "Sablo/P2K/P2K.h"
#include "Screenshot.h"
#include "ZVAPI/PatchController.h"
#include "ZVAPI/SinglePatchTruss.h"
#include "ZVCore/UI/Pages/PageContainers.h"
#include "ZVCore/UI/Pages/PatchEditorController.h"
#include "ZVCore/UI/RxColorManager.h"
#include "ZVCore/UI/ZVSelect.h"

// Names of this file stay its own where test files are compiled together.
namespace Proteus2000ScreenshotTests {

using namespace zv;
using namespace zv::sp;
using PageFixtures::Page;

TEST(Proteus2000Screenshot, PresetMapPage) {
  namespace Map = Sablo::P2K::Map;
  const auto& truss = *Map::patchTruss();
  Page page(Map::Controller::controller());
  page.flow.params(truss.parms);
  page.flow.replace(truss.allValues(truss.core.initBodyData));
  page.root->set(std::make_shared<RxColorManager>(std::vector<std::string>{"#FDC63F", "#4080ff", "#a3e51e"}));
  page.root->view()->resize(1100, 620);
  page.root->view()->show();
  QApplication::processEvents();

  auto* paged = dynamic_cast<PagedEditorController*>(page.root.get());
  ASSERT_NE(paged, nullptr);
  paged->setIndex(3);
  QApplication::processEvents();
  // Program 100: the fourth page's fifth panel, its preset menu labelled with the program and
  // naming the user presets, -1 "Off" among them.
  PatchEditorController* program = nullptr;
  for (const auto& [key, controller] : paged->controllers()) {
    if (auto* child = controller->child("pgm4"); child && child->index() == 100) program = child;
  }
  ASSERT_NE(program, nullptr);
  auto* presetMenu = page.item<ZVSelect>({preset}, program);
  ASSERT_NE(presetMenu, nullptr);
  EXPECT_EQ(presetMenu->label(), "Pgm 100");
  EXPECT_EQ(presetMenu->value(), 100);
  EXPECT_EQ(presetMenu->options().at(-1), "Off");
  EXPECT_EQ(presetMenu->options().at(100), "0.100");
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "proteus2000-map-page"));
}

}  // namespace Proteus2000ScreenshotTests
