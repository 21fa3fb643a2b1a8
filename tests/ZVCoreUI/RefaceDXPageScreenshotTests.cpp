// The reface DX voice page built from its description by the real view layer, fed a voice,
// and written to build/screenshots/.

#include <gtest/gtest.h>

#include <QApplication>
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Omberly/RefaceDX/RefaceDX.h"
#include "Omberly/RefaceDX/RefaceDXPages.h"
#include "PageFixture.h"
#include "Screenshot.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVCore/UI/FMAlgorithmControl.h"
#include "ZVCore/UI/RxColorManager.h"
#include "ZVCore/UI/ZVKnob.h"
#include "ZVCore/UI/ZVLabel.h"

// Names of this file stay its own where test files are compiled together.
namespace RefaceDXPageScreenshotTests {

using namespace zv;
using namespace zv::sp;
using PageFixtures::Page;
namespace Voice = Omberly::RefaceDX::Voice;

namespace {

// Keys each parameter by its full path: the common ones go under common, and the one operator list
// is entered four times, under op 0 to op 3. The stored parameter is prefixed with the same path
// as its key, so the page finds it and the parameter names its own place.
SynthPathMap<Parm> voiceParms() {
  SynthPathMap<Parm> out;
  for (const auto& p : Voice::commonParms()) out.emplace(SynthPath{common} + p.path, p.prefixed({common}));
  for (int n = 0; n < 4; ++n) {
    const SynthPath o{op, i(n)};
    for (const auto& p : Voice::opParms()) out.emplace(o + p.path, p.prefixed(o));
  }
  return out;
}

// Algorithm 5, operators of several ratios and envelopes, operator 3 at a fixed frequency,
// operator 4 off, a square feedback on operator 1 and a saw one on operator 2, a distortion
// and no second effect.
SynthPathInts sampleVoice() {
  const auto& truss = *Voice::patchTruss();
  // Starting from the initial voice leaves a sound value at every path the lines below do not set.
  SynthPathInts values = truss.allValues(truss.core.initBodyData);
  // The stored algorithm counts from zero, so 4 is algorithm 5.
  values.set({common, algo}, 4);
  values.set({common, fx, i(0), type}, 1);
  values.set({common, fx, i(1), type}, 0);
  values.set({common, pitch, env, level, i(0)}, 90);
  values.set({common, pitch, env, level, i(1)}, 40);
  for (int n = 0; n < 4; ++n) {
    const SynthPath o{op, i(n)};
    values.set(o + SynthPath{on}, n == 3 ? 0 : 1);
    values.set(o + SynthPath{level}, 127 - 15 * n);
    values.set(o + SynthPath{coarse}, n + 1);
    values.set(o + SynthPath{fine}, 10 * n);
    // Operator 1 stores 61 and its label in the graph reads -3, so the stored detune is centred on
    // 64: operator 2 gets none and operator 4 gets 70, or +6.
    values.set(o + SynthPath{detune}, 61 + 3 * n);
    values.set(o + SynthPath{rate, i(0)}, 120 - 25 * n);
    values.set(o + SynthPath{rate, i(1)}, 60 + 10 * n);
    values.set(o + SynthPath{level, i(1)}, 100 - 20 * n);
    values.set(o + SynthPath{level, scale, left, depth}, 20 * n);
    // Curve and depth move together so that the sign can be tested: operator 2 has curve 1 with
    // depth 20, shown as -20, and operator 3 has curve 2 with depth 40, shown as 40.
    values.set(o + SynthPath{level, scale, left, curve}, n);
  }
  // Operator 3 still holds coarse 3 and fine 20 from the loop, but in this mode its label is a
  // frequency and not a ratio.
  values.set({op, i(2), freq, mode}, 1);
  // Level and type share one knob, where the type gives the sign: type 1 with level 64 reads 64,
  // and type 0 with level 40 reads -40.
  values.set({op, i(0), feedback, type}, 1);
  values.set({op, i(0), feedback, level}, 64);
  values.set({op, i(1), feedback, type}, 0);
  values.set({op, i(1), feedback, level}, 40);
  return values;
}

// Qt searches all descendants here, so labels nested deep inside an operator's container are found
// too. Labels that hold no text are left out.
std::vector<std::string> labelTexts(QWidget* view) {
  std::vector<std::string> out;
  for (auto* w : view->findChildren<QWidget*>()) {
    if (auto* label = dynamic_cast<ZVLabel*>(w); label && label->text()) out.push_back(*label->text());
  }
  return out;
}

// Compares whole strings, so a label that merely contains the text does not count.
bool has(const std::vector<std::string>& list, const std::string& text) { return std::find(list.begin(), list.end(), text) != list.end(); }

}  // namespace

TEST(RefaceDXPageScreenshot, VoicePage) {
  Page page(Voice::controller());
  page.flow.params(voiceParms());
  page.flow.replace(sampleVoice());
  auto colours = std::make_shared<RxColorManager>(*Omberly::RefaceDX::moduleTruss());
  page.root->set(colours);
  page.root->view()->resize(1400, 860);
  page.root->view()->show();
  // Lets the pending layout and paint events run before any control is read or drawn to the
  // screenshot.
  QApplication::processEvents();

  auto* graph = page.item<FMAlgorithmControl>({common, algo}, page.root->child("algo"));
  ASSERT_NE(graph, nullptr);
  ASSERT_TRUE(graph->algorithm());
  // Stops the test before the containers are indexed below if the graph did not make one for each
  // of the four operators.
  ASSERT_EQ(graph->opContainers().size(), 4u);
  // Operator 1: ratio 1, detune -3; operator 3 runs at 10^0.2 Hz.
  EXPECT_TRUE(has(labelTexts(graph->opContainers()[0]), "x 1.00-3")) << ::testing::PrintToString(labelTexts(graph->opContainers()[0]));
  EXPECT_TRUE(has(labelTexts(graph->opContainers()[2]), "1.585 Hz")) << ::testing::PrintToString(labelTexts(graph->opContainers()[2]));

  auto* op0 = page.root->child("op0");
  auto* op1 = page.root->child("op1");
  auto* op2 = page.root->child("op2");
  ASSERT_TRUE(op0 && op1 && op2);
  auto* onBox = dynamic_cast<ZVLabeledControl*>(page.item({on}, op2));
  ASSERT_NE(onBox, nullptr);
  EXPECT_EQ(onBox->label(), "3");
  auto* feedback0 = page.item<ZVKnob>({feedback}, op0);
  auto* feedback1 = page.item<ZVKnob>({feedback}, op1);
  ASSERT_TRUE(feedback0 && feedback1);
  EXPECT_EQ(feedback0->value(), 64);
  EXPECT_EQ(feedback1->value(), -40);
  auto* depth2 = page.item<ZVKnob>({level, scale, left, depth}, op2);
  ASSERT_NE(depth2, nullptr);
  EXPECT_EQ(depth2->value(), 40) << "curve 2 (+Exp) shows the depth as it is";
  auto* depth1 = page.item<ZVKnob>({level, scale, left, depth}, op1);
  ASSERT_NE(depth1, nullptr);
  EXPECT_EQ(depth1->value(), -20) << "curve 1 (-Exp) shows the depth negated";

  auto* fx0 = page.root->child("fx0");
  ASSERT_NE(fx0, nullptr);
  // The label comes from the effect chosen in the sample voice: type 1 in the first slot names its
  // first parameter "Drive".
  auto* drive = dynamic_cast<ZVLabeledControl*>(page.item({param, i(0)}, fx0));
  ASSERT_NE(drive, nullptr);
  EXPECT_EQ(drive->label(), "Drive");
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "refacedx-voice-page"));
}

}  // namespace RefaceDXPageScreenshotTests
