// The JV-1080 family's system page built from its description by the real view layer, fed a
// JV-1080 global and then a JV-1010 global, and written to build/screenshots/ for anyone to
// look at.

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>
#include <string>
#include <vector>

#include "PageFixture.h"
#include "Screenshot.h"
#include "Velkor/JV1080/JV1080.h"
#include "Velkor/JV1080/JV1080Pages.h"
#include "ZVAPI/AddressMap/VelkorSinglePatchTrussWerk.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVCore/UI/RxColorManager.h"
#include "ZVCore/UI/ZVCheckbox.h"
#include "ZVCore/UI/ZVKnob.h"
#include "ZVCore/UI/ZVSelect.h"
#include "ZVCore/UI/ZVSwitch.h"

// Names of this file stay its own where test files are compiled together.
namespace JV1080SystemPageScreenshotTests {

using namespace zv;
using namespace zv::sp;
using namespace Velkor::JV1080;
using PageFixtures::Page;

namespace {

/// The initial global with the controller channel off and the sliders on bender and aftertouch.
SynthPathInts sampleGlobal(const SinglePatchTruss& truss) {
  SynthPathInts values = truss.allValues(truss.core.initBodyData);
  values.set({ctrl, channel}, 16);
  values.set({patch, channel}, 0);
  values.set({ctrl, i(0)}, 96);
  values.set({ctrl, i(1)}, 97);
  values.set({hold}, 1);
  values.set({aftertouch}, 2);
  values.set({rcv, mod}, 0);
  return values;
}

}  // namespace

TEST(JV1080SystemPageScreenshot, GlobalPage) {
  Page page(jv1080GlobalController());
  const auto& jv1080 = *jv1080GlobalWerk()->truss();
  page.flow.params(jv1080.parms);
  page.flow.replace(sampleGlobal(jv1080));
  auto colours = std::make_shared<RxColorManager>(std::vector<std::string>{"#4acd7d", "#22bdff", "#fd4f45"});
  page.root->set(colours);
  page.root->view()->resize(1200, 520);
  page.root->view()->show();
  QApplication::processEvents();

  auto* ctrlChannel = page.item<ZVKnob>({ctrl, channel});
  ASSERT_NE(ctrlChannel, nullptr);
  EXPECT_EQ(ctrlChannel->valueText(), "Off");
  auto* patchChannel = page.item<ZVKnob>({patch, channel});
  ASSERT_NE(patchChannel, nullptr);
  EXPECT_EQ(patchChannel->valueText(), "1");
  auto* ctrl1 = page.item<ZVKnob>({ctrl, i(0)});
  ASSERT_NE(ctrl1, nullptr);
  EXPECT_EQ(ctrl1->label(), "Ctrl 1");
  EXPECT_EQ(ctrl1->valueText(), "Bender");
  auto* hold = page.item<ZVBaseDropdown>({sp::hold});
  ASSERT_NE(hold, nullptr);
  EXPECT_EQ(hold->label(), "Hold Ctrl");
  EXPECT_EQ(hold->options(), (OptionsMap{{0, "Off"}, {1, "Hold-1"}, {2, "Sustain"}, {3, "Soft"}, {4, "Hold-2"}}));
  EXPECT_EQ(hold->value(), 1);
  auto* after = page.item<ZVSwitch>({aftertouch});
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(after->value(), 2);
  auto* fxBox = page.item<ZVCheckbox>({fx});
  ASSERT_NE(fxBox, nullptr);
  EXPECT_EQ(fxBox->label(), "FX");
  EXPECT_TRUE(fxBox->checked());
  auto* modBox = page.item<ZVCheckbox>({rcv, mod});
  ASSERT_NE(modBox, nullptr);
  EXPECT_FALSE(modBox->checked());
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "jv1080-system-page"));

  // The JV-1010's longer block on the same page: its first 40 bytes fill every control.
  Page longer(jv1080GlobalController());
  const auto& jv1010 = *jv1010GlobalWerk()->truss();
  longer.flow.params(jv1010.parms);
  SynthPathInts values = sampleGlobal(jv1010);
  values.set({preview, key, i(3)}, 84);
  longer.flow.replace(values);
  longer.root->set(colours);
  longer.root->view()->resize(1200, 520);
  longer.root->view()->show();
  QApplication::processEvents();
  auto* key4 = longer.item<ZVKnob>({preview, key, i(3)});
  ASSERT_NE(key4, nullptr);
  EXPECT_EQ(key4->label(), "Key 4");
  EXPECT_EQ(key4->value(), 84);
  ASSERT_NE(longer.item<ZVKnob>({ctrl, channel}), nullptr);
  EXPECT_EQ(longer.item<ZVKnob>({ctrl, channel})->valueText(), "Off");
  EXPECT_EQ(longer.item({sp::system, tempo}), nullptr);
  EXPECT_TRUE(saveScreenshot(*longer.root->view(), "jv1010-system-page"));
}

}  // namespace JV1080SystemPageScreenshotTests
