// The Matrix voice page built from its description by the real view layer, fed a voice with a
// sharp first envelope and one live modulation slot, and written to build/screenshots/ for
// anyone to look at.

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

#include "PageFixture.h"
#include "Screenshot.h"
#include "Talmund/Matrix/Matrix.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVCore/UI/Pages/PatchEditorController.h"
#include "ZVCore/UI/RxColorManager.h"
#include "ZVCore/UI/ZVEnvelopeDisplay.h"
#include "ZVCore/UI/ZVKnob.h"

// Names of this file stay its own where test files are compiled together.
namespace MatrixPageScreenshotTests {

using namespace zv;
using namespace zv::sp;
using PageFixtures::Page;

TEST(MatrixPageScreenshot, VoicePageWithItsEnvelopesAndMatrix) {
  Page page(Talmund::Matrix6::voiceController());
  const auto& truss = *Talmund::Matrix6::voiceTruss();
  Bytes body = truss.core.initBodyData;
  for (const auto& [path, value] : SynthPathInts{{{env, i(0), attack}, 63},
                                                 {{env, i(0), sustain}, 40},
                                                 {{env, i(0), release}, 20},
                                                 {{mod, i(0), src}, 4},
                                                 {{mod, i(0), amt}, 20},
                                                 {{mod, i(0), dest}, 1},
                                                 {{lfo, i(0), wave}, 6}}) {
    truss.setValue(body, path, value);
  }
  page.flow.params(truss.parms);
  page.flow.replace(truss.allValues(body), truss.allNames(body));
  page.root->set(std::make_shared<RxColorManager>(*Talmund::Matrix6::moduleTruss()));
  page.root->view()->resize(1400, 900);
  page.root->view()->show();
  QApplication::processEvents();

  PatchEditorController* env1Page = page.root->child("env0");
  PatchEditorController* lfo1Page = page.root->child("lfo0");
  ASSERT_NE(env1Page, nullptr);
  ASSERT_NE(lfo1Page, nullptr);
  auto* display = page.item<ZVEnvelopeDisplay>({env}, env1Page);
  ASSERT_NE(display, nullptr);
  EXPECT_EQ(display->label(), "Env 1 (VCF Freq)");
  EXPECT_DOUBLE_EQ(display->displayValue({attack}), 1.0);
  EXPECT_DOUBLE_EQ(display->displayValue({decay}), 0.0);
  EXPECT_DOUBLE_EQ(display->displayValue({sustain}), 40 / 63.0);
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "matrix-voice-page"));

  // LFO 1's speed-modulation knob edits its pressure amount.
  auto* pressureKnob = page.item<ZVKnob>({speed, pressure, amt}, lfo1Page);
  ASSERT_NE(pressureKnob, nullptr);
  pressureKnob->valueChange(-12);
  ASSERT_FALSE(page.module->paramValues().empty());
  EXPECT_EQ(page.module->paramValues().back(), (SynthPathInts{{{lfo, i(0), speed, pressure, amt}, -12}}));
}

}  // namespace MatrixPageScreenshotTests
