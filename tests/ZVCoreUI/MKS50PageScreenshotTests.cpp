// The MKS-50 patch page built from its description by the real view layer, fed the initial
// patch and the names of tone bank a, and written to build/screenshots/ for anyone to look at.

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>
#include <string>
#include <vector>

#include "PageFixture.h"
#include "Screenshot.h"
#include "Velkor/AlphaJuno/MKS50.h"
#include "Velkor/AlphaJuno/MKS50Patch.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Editors/MidiChannelTransform.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVCore/UI/Pages/PatchEditorController.h"
#include "ZVCore/UI/RxColorManager.h"
#include "ZVCore/UI/ZVKnob.h"
#include "ZVCore/UI/ZVSelect.h"

// Names of this file stay its own where test files are compiled together.
namespace MKS50PageScreenshotTests {

using namespace zv;
using namespace zv::sp;
using PageFixtures::Page;

TEST(MKS50PageScreenshot, PatchPage) {
  Page page(Velkor::mks50PatchController());
  const auto& truss = *Velkor::MKS50Patch::patchTruss();
  page.flow.params(truss.parms);
  SynthPathInts values = truss.allValues(truss.core.initBodyData);
  values.set({tone}, 2);
  values.set({key, assign}, 0);
  values.set({chord}, 4);
  page.flow.replace(values, truss.allNames(truss.core.initBodyData));
  page.root->set(std::make_shared<RxColorManager>(*Velkor::MKS50::moduleTruss()));
  page.root->view()->resize(1000, 420);
  page.root->view()->show();
  QApplication::processEvents();

  // Poly: no chord memory.
  auto* chordKnob = page.item<ZVKnob>({chord});
  ASSERT_NE(chordKnob, nullptr);
  EXPECT_TRUE(chordKnob->isHidden() || alpha(chordKnob) == 0.0);
  auto* toneSelect = page.item<ZVSelect>({tone});
  ASSERT_NE(toneSelect, nullptr);
  EXPECT_EQ(optionText(toneSelect->options(), 2), "3");

  // Tone bank a becomes known: its names replace the first 64 numbers.
  std::vector<std::string> names{"Brass", "Strings", "Organ", "Bass"};
  names.resize(64, "Init Tone");
  const auto nameBlock = [](int slot, const std::string& n) { return Velkor::MKS50::toneBankName(slot, n, "a"); };
  page.flow.params({{{tone, name, i(0)}, bankNamesParm(names, nameBlock, nullptr)}});
  // Chord mode: the chord memory shows.
  page.flow.values({{{key, assign}, 2}});
  QApplication::processEvents();
  EXPECT_EQ(optionText(toneSelect->options(), 2), "a13: Organ");
  EXPECT_EQ(optionText(toneSelect->options(), 64), "65");
  EXPECT_FALSE(chordKnob->isHidden() || alpha(chordKnob) == 0.0);
  EXPECT_EQ(chordKnob->value(), 4);
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "mks50-patch-page"));
}

}  // namespace MKS50PageScreenshotTests
