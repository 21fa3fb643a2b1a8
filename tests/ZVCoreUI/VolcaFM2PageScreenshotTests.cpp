// The volca FM2 voice, settings and sequence pages built from their descriptions by the real view
// layer and written to build/screenshots/ for anyone to look at.

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

#include "Drell/VolcaFM/VolcaFM2.h"
#include "PageFixture.h"
#include "Screenshot.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/JSONPatchTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVCore/UI/FMAlgorithmControl.h"
#include "ZVCore/UI/RxColorManager.h"
#include "ZVCore/UI/ZVArrayControl.h"
#include "ZVCore/UI/ZVKnob.h"
#include "ZVCore/UI/ZVSelect.h"

// Names of this file stay its own where test files are compiled together.
namespace VolcaFM2PageScreenshotTests {

using namespace zv;
using namespace zv::sp;
using PageFixtures::Page;

namespace {

// Takes its colours from the module truss instead of a list written here. Each test calls it after
// feeding parameters and values, and the closing processEvents lets pending layout and paint work
// run before a test reads controls or saves an image.
void showPage(Page& page, int w, int h) {
  page.root->set(std::make_shared<RxColorManager>(*Drell::VolcaFM2::Module::truss()));
  page.root->view()->resize(w, h);
  page.root->view()->show();
  QApplication::processEvents();
}

}  // namespace

TEST(VolcaFM2PageScreenshot, VoicePage) {
  const auto& truss = *Drell::VolcaFM2::Voice::patchTruss();
  // A copy, so the edits below leave the truss's shared initial data as it was for other tests.
  Bytes body = truss.core.initBodyData;
  truss.setValue(body, {algo}, 21);
  // Scales most settings by k so that the six operators can be told apart in the picture: for k =
  // 5 the coarse value is 6, the first rate 90, the third level 90 and the left depth 75.
  for (int k = 0; k < 6; ++k) {
    const SynthPath o{op, i(k)};
    truss.setValue(body, o + SynthPath{coarse}, k + 1);
    truss.setValue(body, o + SynthPath{rate, i(0)}, 70 + 4 * k);
    truss.setValue(body, o + SynthPath{rate, i(1)}, 45);
    truss.setValue(body, o + SynthPath{level, i(2)}, 60 + 6 * k);
    truss.setValue(body, o + SynthPath{rate, i(3)}, 50);
    truss.setValue(body, o + SynthPath{level, scale, left, depth}, 15 * k);
    truss.setValue(body, o + SynthPath{level, scale, sp::brk, pt}, 39);
  }
  // Operator indexes count from 0, so this switches off operator 5; the two lines after it change
  // operators 3 and 2.
  truss.setValue(body, {op, i(4), on}, 0);
  truss.setValue(body, {op, i(2), osc, mode}, 1);
  truss.setValue(body, {op, i(1), detune}, 10);
  truss.setValue(body, {mod, attack}, 90);
  truss.setValue(body, {pitch, env, level, i(0)}, 80);

  Page page(Drell::VolcaFM2::Voice::controller());
  page.flow.params(truss.parms);
  // Values and names are both read back from the edited body, so the page shows what the bytes
  // hold, not the numbers passed to setValue.
  page.flow.replace(truss.allValues(body), truss.allNames(body));
  showPage(page, 1500, 860);

  // Looks for the knob under its own child first and then on the page itself, so the test holds
  // with either nesting.
  auto* algorithm = page.item<ZVKnob>({algo}, page.root->child("algoKnob"));
  if (!algorithm) algorithm = page.item<ZVKnob>({algo});
  ASSERT_NE(algorithm, nullptr);
  EXPECT_EQ(algorithm->value(), 21);
  // The graph shares the path {algo} with the knob; the widget type and the child tell them apart.
  auto* graph = page.item<FMAlgorithmControl>({algo}, page.root->child("algo"));
  ASSERT_NE(graph, nullptr);
  EXPECT_EQ(graph->opContainers().size(), 6u);
  auto* op0 = page.root->child("op0");
  ASSERT_NE(op0, nullptr);
  EXPECT_EQ(op0->ownPrefix(), (SynthPath{op, i(0)}));
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "volcafm2-voice-page"));

  // "4–6": the children's index function turns the panels to operators 4 to 6.
  page.root->setIndex(1);
  QApplication::processEvents();
  // The same op0 pointer is read before and after the switch: the panel stays and its prefix moves
  // by three. At index 1, panel 0 shows operator index 3 and panel 2 shows index 5.
  EXPECT_EQ(op0->ownPrefix(), (SynthPath{op, i(3)}));
  EXPECT_EQ(page.root->child("op2")->ownPrefix(), (SynthPath{op, i(5)}));
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "volcafm2-voice-page-ops-4-6"));
}

TEST(VolcaFM2PageScreenshot, SettingsPage) {
  Page page(Drell::VolcaFM2::Global::controller());
  page.flow.params(Drell::VolcaFM2::Global::patchTruss()->parms);
  // Values are given directly by path here, with no patch body to decode.
  page.flow.replace(SynthPathInts{{{channel}, 15}, {{send, patch}, 1}});
  showPage(page, 400, 120);
  auto* ch = page.item<ZVKnob>({channel});
  ASSERT_NE(ch, nullptr);
  EXPECT_EQ(ch->value(), 15);
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "volcafm2-settings-page"));
}

// A sequence with notes on the first steps, one step silent, one step off, a few motion values,
// and the voice bank's names as the editor publishes them.
TEST(VolcaFM2PageScreenshot, SequencePages) {
  const auto& truss = *Drell::VolcaFM2::Sequence::patchTruss();
  Bytes body = truss.core.initBodyData;
  for (int s = 0; s < 16; ++s) {
    truss.setValue(body, {i(s), on}, s == 6 ? 0 : 1);
    for (int n = 0; n < 3; ++n) {
      // Each note lies 4 above the one before, and the line repeats after 8 steps: note 2 on step
      // 15 gets 48 + 8 + 7 = 63.
      truss.setValue(body, {note, i(n), pitch, i(s)}, 48 + 4 * n + (s % 8));
      truss.setValue(body, {note, i(n), gate, i(s)}, 20 + 3 * s);
      truss.setValue(body, {note, i(n), trigger, i(s)}, s % 2);
    }
    // The remainder keeps motion values within 0 to 127: step 15 with j = 4 gives 120 + 80 = 200,
    // stored as 72.
    for (int j = 0; j < 5; ++j) truss.setValue(body, {transpose, step, i(s), data, i(j)}, (s * 8 + j * 20) % 128);
  }
  // Silences one note of the fourth step through its velocity; the step itself stays on, unlike
  // the seventh, which the loop switches off.
  truss.setValue(body, {note, i(0), velo, i(3)}, 0);
  truss.setValue(body, {chorus, on}, 1);
  truss.setValue(body, {arp, on}, 0);
  truss.setValue(body, {pgm}, 2);

  Page page(Drell::VolcaFM2::Sequence::controller());
  // The names come first: the select takes them up when its own parameter is described.
  std::vector<std::string> names;
  // Names count from 1 and indexes from 0, so the program value 2 set above lines up with "Voice
  // 3" in this list.
  for (int v = 0; v < 64; ++v) names.push_back("Voice " + std::to_string(v + 1));
  page.flow.params(
      {{{patch, name}, Parm::make(std::nullopt, {patch, name}, 0, std::nullopt, std::nullopt, {}, std::nullopt, ParmSpan::opts(names))}});
  page.flow.params(truss.parms);
  page.flow.replace(truss.allValues(body), truss.allNames(body));
  showPage(page, 1400, 900);
  auto* program = page.item<ZVSelect>({pgm});
  ASSERT_NE(program, nullptr);
  EXPECT_EQ(program->value(), 2);
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "volcafm2-sequence-main"));

  // The main picture was taken at the starting index; events are processed after each switch so
  // that the new page is in place before it is saved.
  page.root->setIndex(1);
  QApplication::processEvents();
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "volcafm2-sequence-motion"));
  page.root->setIndex(2);
  QApplication::processEvents();
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "volcafm2-sequence-notes"));
}

}  // namespace VolcaFM2PageScreenshotTests
