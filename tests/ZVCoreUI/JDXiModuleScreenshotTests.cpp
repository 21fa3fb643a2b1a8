// Every page the JD-Xi's sidebar opens, taken from the module as the application takes it, built by
// the real view layer over the initial data of its row, in the module's colours, and written to
// build/screenshots/ for anyone to look at.

#include <gtest/gtest.h>

#include <QApplication>
#include <cctype>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "PageFixture.h"
#include "Screenshot.h"
#include "Velkor/JDXi/JDXi.h"
#include "Velkor/JDXi/JDXiDrum.h"
#include "Velkor/JDXi/JDXiGlobal.h"
#include "Velkor/JDXi/JDXiModule.h"
#include "Velkor/JDXi/JDXiProgram.h"
#include "ZVAPI/AddressMap/VelkorMultiPatchTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorSinglePatchTrussWerk.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVCore/UI/RxColorManager.h"
#include "ZVCore/UI/ZVKnob.h"

// Names of this file stay its own where test files are compiled together.
namespace JDXiModuleScreenshotTests {

using namespace zv;
using namespace zv::sp;
using namespace Velkor::JDXi;
using PageFixtures::Page;

namespace {

/// The data a row's page edits, by the row's path.
const VelkorMultiPatchTrussWerk* werkAt(const SynthPath& path) {
  if (path == SynthPath{global}) return jdxiGlobalWerk().get();
  if (path == SynthPath{perf}) return jdxiProgramWerk().get();
  if (path == SynthPath{digital, i(0)} || path == SynthPath{digital, i(1)}) return jdxiDigitalWerk().get();
  if (path == SynthPath{analog}) return jdxiAnalogWerk().get();
  if (path == SynthPath{rhythm}) return jdxiDrumKitWerk().get();
  return nullptr;
}

SynthPathMap<Parm> moduleRowParams(const VelkorMultiPatchTrussWerk& werk) {
  SynthPathMap<Parm> out;
  for (const auto& entry : werk.map()) {
    for (const auto& [path, p] : entry.werk.truss()->parms) out.emplace(entry.path + path, p.prefixed(entry.path));
  }
  return out;
}

std::string fileName(const std::string& title) {
  std::string out = "jdxi-module";
  for (char c : title) out += c == ' ' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

TEST(JDXiModuleScreenshot, EverySidebarPage) {
  const auto& truss = *moduleTruss();
  std::vector<std::string> rendered;
  std::vector<int> knobs;
  for (int s = 0; s < truss.numberOfSections(); ++s) {
    for (int k = 0; k < truss.numberOfRows(s); ++k) {
      const auto* item = truss.item({s, k});
      ASSERT_NE(item, nullptr);
      const PatchController* description = item->controller.page();
      if (!description) continue;
      const auto* werk = werkAt(item->path);
      ASSERT_NE(werk, nullptr) << item->title;
      Page page(*description);
      page.flow.params(moduleRowParams(*werk));
      const auto& data = *werk->truss();
      page.flow.replace(data.allValues(data.core.initBodyData), data.allNames(data.core.initBodyData));
      page.root->set(std::make_shared<RxColorManager>(truss));
      page.root->view()->resize(item->path == SynthPath{global} ? 700 : 1500, item->path == SynthPath{global} ? 160 : 950);
      page.root->view()->show();
      QApplication::processEvents();
      knobs.push_back(static_cast<int>(page.root->view()->findChildren<ZVKnob*>().size()));
      EXPECT_GT(knobs.back(), 0) << item->title;
      EXPECT_TRUE(saveScreenshot(*page.root->view(), fileName("-" + item->title))) << item->title;
      rendered.push_back(item->title);
    }
  }
  EXPECT_EQ(rendered, (std::vector<std::string>{"Global", "Program", "Digital 1", "Digital 2", "Analog", "Drums"}));
  // The two digital rows open pages of the same shape.
  ASSERT_EQ(knobs.size(), 6u);
  EXPECT_EQ(knobs[2], knobs[3]);
}

}  // namespace JDXiModuleScreenshotTests
