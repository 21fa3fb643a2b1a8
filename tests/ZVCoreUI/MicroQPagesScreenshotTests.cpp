// The microQ's pages built from their descriptions by the real view layer, fed our initial
// data, and written to build/screenshots/ for anyone to look at.

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>
#include <string>
#include <vector>

#include "Fennix/MicroQ/MicroQ.h"
#include "PageFixture.h"
#include "Screenshot.h"
#include "ZVAPI/PatchController.h"
#include "ZVAPI/SinglePatchTruss.h"
#include "ZVCore/UI/Pages/PatchEditorController.h"
#include "ZVCore/UI/RxColorManager.h"
#include "ZVCore/UI/ZVKnob.h"
#include "ZVCore/UI/ZVSelect.h"

// Names of this file stay its own where test files are compiled together.
namespace MicroQPagesScreenshotTests {

using namespace zv;
using namespace zv::sp;
using PageFixtures::Page;
namespace MicroQ = Fennix::MicroQ;

TEST(MicroQPagesScreenshot, TheGlobalPageShowsTheSettings) {
  Page page(MicroQ::globalController());
  const auto& truss = *MicroQ::globalTruss();
  Bytes body = truss.core.initBodyData;
  truss.setValue(body, {channel}, 3);
  truss.setValue(body, {pedal, ctrl}, 6);
  page.flow.params(truss.parms);
  page.flow.replace(truss.allValues(body));
  page.root->set(std::make_shared<RxColorManager>(std::vector<std::string>{"#8F761E", "#dbb943", "#013c6e"}));
  page.root->view()->resize(1000, 330);
  page.root->view()->show();
  QApplication::processEvents();

  struct Case {
    SynthPath path;
    std::string text;
  };
  for (const auto& c : std::vector<Case>{{{tune}, "440"}, {{channel}, "3"}, {{popup, sp::time}, "7.8s"}, {{input, gain}, "1"}}) {
    auto* knob = page.item<ZVKnob>(c.path);
    ASSERT_NE(knob, nullptr) << c.path.stringPath();
    EXPECT_EQ(knob->valueText(), c.text) << c.path.stringPath();
  }
  // The pedal's controls sit under its prefix.
  auto* pedalCtrl = page.item<ZVSelect>({pedal, ctrl});
  ASSERT_NE(pedalCtrl, nullptr);
  EXPECT_EQ(pedalCtrl->value(), 6);
  EXPECT_NE(page.item<ZVKnob>({pedal, offset}), nullptr);
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "microq-global-page"));
}

}  // namespace MicroQPagesScreenshotTests
