// The D-50 patch editor built from its description by the real view layer, fed a hand-made
// patch (every parameter of the patch's blocks set), its Common/FX and Pitch/Wave pages written
// to build/screenshots/ for anyone to look at.

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>
#include <string>
#include <vector>

#include "PageFixture.h"
#include "PictureOptions.h"
#include "Screenshot.h"
#include "Velkor/D50/D50.h"
#include "Velkor/D50/D50Pages.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVCore/UI/Pages/PageContainers.h"
#include "ZVCore/UI/Pages/PatchEditorController.h"
#include "ZVCore/UI/RxColorManager.h"
#include "ZVCore/UI/ZVCheckbox.h"
#include "ZVCore/UI/ZVImageSelect.h"
#include "ZVCore/UI/ZVKnob.h"
#include "ZVCore/UI/ZVLabel.h"

// Names of this file stay its own where test files are compiled together.
namespace D50PatchPageScreenshotTests {

using namespace zv;
using namespace zv::sp;
using PageFixtures::Page;

namespace {

/// The patch's parameters by full path, each block's table under the block's path.
SynthPathMap<Parm> patchParams() {
  SynthPathMap<Parm> out;
  const auto add = [&](const Parms& parms, const SynthPath& block) {
    for (const Parm& p : parms) out.emplace(block + p.path, p.prefixed(block));
  };
  add(Velkor::D50::d50VoiceCommonParms(), {common});
  for (const SynthPathItem tone : {hi, lo}) {
    add(Velkor::D50::d50ToneCommonParms(), {tone, common});
    for (const int n : {0, 1}) add(Velkor::D50::d50TonePartialParms(), {tone, partial, i(n)});
  }
  return out;
}

/// Every parameter at the middle of its range, then a patch that plays the upper tone alone.
SynthPathInts patchValues(const SynthPathMap<Parm>& params) {
  SynthPathInts values;
  for (const auto& [path, p] : params) {
    const auto r = p.span.range();
    values.set(path, (r.lo + r.hi) / 2);
  }
  values.set({common, key, mode}, 0);
  values.set({common, out, mode}, 1);
  values.set({common, volume}, 100);
  values.set({hi, common, structure}, 2);
  values.set({lo, common, structure}, 0);
  for (const SynthPathItem tone : {hi, lo}) {
    values.set({tone, common, partial, i(0), on}, 1);
    values.set({tone, common, partial, i(1), on}, 1);
  }
  const int pitchLevels[] = {20, 90, 40, 50, 50};
  for (int k = -1; k < 4; ++k) values.set({hi, common, pitch, env, level, i(k)}, pitchLevels[k + 1]);
  for (int k = 0; k < 4; ++k) values.set({hi, common, pitch, env, sp::time, i(k)}, 15 + 10 * k);
  return values;
}

}  // namespace

TEST(D50PatchPageScreenshot, CommonFXAndPitchWave) {
  Page page(Velkor::D50::d50PatchController());
  const auto params = patchParams();
  page.flow.params(params);
  page.flow.replace(patchValues(params), {{{common}, "Fantasia"}, {{hi, common}, "Soundtrack"}, {{lo, common}, "Pad Lower"}});
  page.root->set(std::make_shared<RxColorManager>(std::vector<std::string>{"#77d6ff", "#eea147", "#6d85e5", "#ed6e5f"}));
  page.root->view()->resize(1500, 950);
  page.root->view()->show();
  QApplication::processEvents();

  auto* paged = dynamic_cast<PagedEditorController*>(page.root.get());
  ASSERT_NE(paged, nullptr);
  ASSERT_TRUE(paged->controllers().count({common}));
  auto* commonPage = paged->controllers().at({common});

  // "Whole": the header's lower-tone controls and the split point are dimmed, the lower tone's
  // column too; the upper tone's are not.
  auto* lowerP1 = page.item<ZVCheckbox>({lo, common, partial, i(0), on});
  auto* upperP1 = page.item<ZVCheckbox>({hi, common, partial, i(0), on});
  ASSERT_NE(lowerP1, nullptr);
  ASSERT_NE(upperP1, nullptr);
  EXPECT_LT(alpha(lowerP1), 1.0);
  EXPECT_EQ(alpha(upperP1), 1.0);
  auto* splitKnob = page.item<ZVKnob>({common, split}, commonPage);
  ASSERT_NE(splitKnob, nullptr);
  EXPECT_LT(alpha(splitKnob), 1.0);
  ASSERT_NE(commonPage->child("tone1"), nullptr);
  EXPECT_LT(alpha(commonPage->child("tone1")->view()), 1.0);
  EXPECT_EQ(alpha(commonPage->child("tone0")->view()), 1.0);
  auto* outMode = page.item<ZVImageSelect>({common, out, mode}, commonPage);
  ASSERT_NE(outMode, nullptr);
  EXPECT_EQ(outMode->value(), 1);
  // The picture the option names is found among the library's resources, as are the others'.
  EXPECT_FALSE(outMode->valueImage().isNull());
  EXPECT_EQ(outMode->options().size(), 4u);
  EXPECT_EQ(PictureOptions::withoutPicture(*outMode), std::vector<std::string>{});
  auto* volumeKnob = page.item<ZVKnob>({common, volume}, commonPage);
  ASSERT_NE(volumeKnob, nullptr);
  EXPECT_EQ(volumeKnob->value(), 100);
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "d50-patch-common-whole"));

  // "Split": the split point and the lower tone come back.
  page.flow.values({{{common, key, mode}, 2}});
  QApplication::processEvents();
  EXPECT_EQ(alpha(splitKnob), 1.0);
  EXPECT_EQ(alpha(lowerP1), 1.0);

  // "Pitch/Wave": the upper and lower strips side by side, the lower one dimmed in "Whole".
  page.flow.values({{{common, key, mode}, 0}});
  paged->setIndex(3);
  QApplication::processEvents();
  ASSERT_TRUE(paged->controllers().count({pitch}));
  auto* strips = paged->controllers().at({pitch});
  auto* upper = strips->child("p0");
  auto* lower = strips->child("p1");
  ASSERT_NE(upper, nullptr);
  ASSERT_NE(lower, nullptr);
  EXPECT_EQ(upper->ownPrefix(), SynthPath{hi});
  EXPECT_EQ(lower->ownPrefix(), SynthPath{lo});
  auto* upperLabel = page.item<ZVLabel>({tone, text}, upper);
  auto* lowerLabel = page.item<ZVLabel>({tone, text}, lower);
  ASSERT_NE(upperLabel, nullptr);
  ASSERT_NE(lowerLabel, nullptr);
  EXPECT_EQ(upperLabel->text(), "Upper Tone");
  EXPECT_EQ(lowerLabel->text(), "Lower Tone");
  EXPECT_EQ(alpha(upper->view()), 1.0);
  EXPECT_LT(alpha(lower->view()), 1.0);
  auto* structureSelect = page.item<ZVImageSelect>({common, structure}, upper);
  ASSERT_NE(structureSelect, nullptr);
  EXPECT_EQ(structureSelect->value(), 2);
  EXPECT_FALSE(structureSelect->valueImage().isNull());
  EXPECT_EQ(structureSelect->options().size(), 7u);
  EXPECT_EQ(PictureOptions::withoutPicture(*structureSelect), std::vector<std::string>{});
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "d50-patch-pitch-wave"));

  // "Dual": both strips shown.
  page.flow.values({{{common, key, mode}, 1}});
  QApplication::processEvents();
  EXPECT_EQ(alpha(lower->view()), 1.0);
}

}  // namespace D50PatchPageScreenshotTests
