// The JD-990 system page built from its description by the real view layer, fed the initial
// system record with a few values changed, and written to build/screenshots/ for anyone to look
// at.

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>
#include <string>
#include <vector>

#include "PageFixture.h"
#include "Screenshot.h"
#include "Velkor/JD990/JD990.h"
#include "ZVAPI/AddressMap/VelkorSinglePatchTrussWerk.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVCore/UI/RxColorManager.h"
#include "ZVCore/UI/ZVCheckbox.h"
#include "ZVCore/UI/ZVKnob.h"
#include "ZVCore/UI/ZVSwitch.h"

// Names of this file stay its own where test files are compiled together.
namespace JD990SystemPageScreenshotTests {

using namespace zv;
using namespace zv::sp;
using namespace Velkor::JD990;
using PageFixtures::Page;

TEST(JD990SystemPageScreenshot, SystemPage) {
  Page page(jd990SystemController());
  const auto& truss = *jd990SystemWerk()->truss();
  // A single truss needs no prefixing: its parameters are already keyed by the paths the page
  // uses.
  page.flow.params(truss.parms);
  SynthPathInts values = truss.allValues(truss.core.initBodyData);
  // The three channels cover the three ways such a value is worded: 15 reads "16", counted from
  // one, 16 reads "Off" and 17 reads "Part 8".
  values.set({rhythm, channel}, 17);
  values.set({ctrl, channel}, 16);
  values.set({patch, channel}, 15);
  // Zero stands for no note here and has to read "Off", while note 0 keeps its initial value and
  // reads "C4".
  values.set({preview, note, i(3)}, 0);
  values.set({rcv, breath}, 0);
  values.set({mode}, 1);
  page.flow.replace(values);
  auto colours = std::make_shared<RxColorManager>(std::vector<std::string>{"#4acd7d", "#22bdff", "#fd4f45"});
  page.root->set(colours);
  page.root->view()->resize(1100, 560);
  page.root->view()->show();
  QApplication::processEvents();

  // Gives the text a knob displays, not its raw value. A missing knob yields a marker string, so
  // the comparison fails with a readable message and the remaining checks still run.
  const auto knobText = [&](const SynthPath& path) {
    auto* knob = page.item<ZVKnob>(path);
    return knob ? knob->valueText() : std::string("<no knob>");
  };
  EXPECT_EQ(knobText({rhythm, channel}), "Part 8");
  EXPECT_EQ(knobText({ctrl, channel}), "Off");
  EXPECT_EQ(knobText({patch, channel}), "16");
  // Tune, contrast and the mid EQ are not set above, so these texts check the initial data
  // together with its formatting.
  EXPECT_EQ(knobText({tune}), "0");
  EXPECT_EQ(knobText({contrast}), "4");
  EXPECT_EQ(knobText({eq, mid}), "0");
  EXPECT_EQ(knobText({preview, note, i(0)}), "C4");
  EXPECT_EQ(knobText({preview, note, i(3)}), "Off");
  // Indices count from 0 and labels from 1, so velo/1 is "Velo 2"; its 100 comes from the initial
  // data.
  auto* velo2 = page.item<ZVKnob>({preview, velo, i(1)});
  ASSERT_NE(velo2, nullptr);
  EXPECT_EQ(velo2->label(), "Velo 2");
  EXPECT_EQ(velo2->value(), 100);

  auto* modeSwitch = page.item<ZVSwitch>({mode});
  ASSERT_NE(modeSwitch, nullptr);
  EXPECT_EQ(modeSwitch->value(), 1);
  auto* breathBox = page.item<ZVCheckbox>({rcv, breath});
  ASSERT_NE(breathBox, nullptr);
  EXPECT_EQ(breathBox->label(), "Rx Breath");
  EXPECT_FALSE(breathBox->checked());
  // The counterpart to breath: foot is left alone, so its box has to be ticked from the initial
  // data.
  auto* footBox = page.item<ZVCheckbox>({rcv, foot});
  ASSERT_NE(footBox, nullptr);
  EXPECT_TRUE(footBox->checked());
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "jd990-system-page"));
}

}  // namespace JD990SystemPageScreenshotTests
