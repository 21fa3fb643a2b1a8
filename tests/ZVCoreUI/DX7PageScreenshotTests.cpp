// The DX7 and TX802 voice pages built from their descriptions by the real view layer, fed a
// voice, and written to build/screenshots/ for anyone to look at.

#include <gtest/gtest.h>

#include <QApplication>
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "Omberly/DX7/DX7.h"
#include "Omberly/DX7/DX7Pages.h"
#include "Omberly/DX7/TX802.h"
#include "Omberly/DX7/TX802Pages.h"
#include "PageFixture.h"
#include "Screenshot.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Pages/DXAlgorithm.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVCore/UI/ColorGuide.h"
#include "ZVCore/UI/FMAlgorithmControl.h"
#include "ZVCore/UI/RxColorManager.h"
#include "ZVCore/UI/ZVKnob.h"

// Names of this file stay its own where test files are compiled together.
namespace DX7PageScreenshotTests {

using namespace zv;
using namespace zv::sp;
using PageFixtures::Page;

namespace {

SynthPathMap<Parm> parmsUnder(const SynthPath& prefix, const Parms& parms) {
  SynthPathMap<Parm> out;
  for (const auto& p : parms) out.emplace(prefix + p.path, p.prefixed(prefix));
  return out;
}

SynthPathInts under(const SynthPath& prefix, const SynthPathInts& values) {
  SynthPathInts out;
  for (const auto& [path, v] : values) out.set(prefix + path, v);
  return out;
}

// A voice with something to show: algorithm 5, operators of several ratios, one in fixed
// mode, one detuned, one switched off, and a pitch envelope that moves.
SynthPathInts sampleVoice() {
  const auto& truss = *Omberly::DX7::Voice::patchTruss();
  SynthPathInts values = truss.allValues(truss.core.initBodyData);
  values.set({algo}, 4);
  values.set({feedback}, 6);
  for (int k = 0; k < 6; ++k) {
    const SynthPath o{op, i(k)};
    values.set(o + SynthPath{on}, k == 4 ? 0 : 1);
    values.set(o + SynthPath{level}, 99 - 6 * k);
    values.set(o + SynthPath{coarse}, k + 1);
    values.set(o + SynthPath{fine}, 10 * k);
    values.set(o + SynthPath{detune}, 7 + (k % 3) - 1);
    values.set(o + SynthPath{rate, i(0)}, 80 - 5 * k);
    values.set(o + SynthPath{rate, i(1)}, 40 + 5 * k);
    values.set(o + SynthPath{level, i(1)}, 85);
    values.set(o + SynthPath{level, i(2)}, 60 + 5 * k);
    values.set(o + SynthPath{level, scale, left, depth}, 30 + 10 * k);
    values.set(o + SynthPath{level, scale, left, curve}, k % 4);
    values.set(o + SynthPath{level, scale, right, curve}, (k + 2) % 4);
    values.set(o + SynthPath{level, scale, right, depth}, 50);
  }
  values.set({op, i(2), osc, mode}, 1);
  values.set({pitch, env, level, i(0)}, 70);
  values.set({pitch, env, level, i(1)}, 30);
  values.set({pitch, env, rate, i(0)}, 60);
  return values;
}

// Colours reach every controller of the page through the module's colour manager, as in a
// window.
void show(Page& page, const ModuleTruss& module, std::shared_ptr<RxColorManager>& colours) {
  colours = std::make_shared<RxColorManager>(module);
  page.root->set(colours);
  page.root->view()->resize(1400, 860);
  page.root->view()->show();
  QApplication::processEvents();
}

}  // namespace

TEST(DX7PageScreenshot, VoicePage) {
  Page page(Omberly::DX7::voiceController());
  page.flow.params(parmsUnder({}, Omberly::DX7::Voice::parms()));
  page.flow.replace(sampleVoice());
  std::shared_ptr<RxColorManager> colours;
  show(page, *Omberly::DX7::moduleTruss(), colours);

  auto* algorithm = page.item<ZVKnob>({algo});
  ASSERT_NE(algorithm, nullptr);
  EXPECT_EQ(algorithm->value(), 4);
  // The diagram draws the voice's algorithm, one box per operator, each captioned.
  auto* graph = page.item<FMAlgorithmControl>({algo}, page.root->child("algo"));
  ASSERT_NE(graph, nullptr);
  ASSERT_TRUE(graph->algorithm());
  EXPECT_EQ(graph->algorithm()->ops.size(), 6u);
  for (std::size_t k = 0; k < 6; ++k) EXPECT_EQ(graph->algorithm()->ops[k].outputs, Omberly::DX7::algorithms()[4].ops[k].outputs) << k;
  EXPECT_EQ(graph->opContainers().size(), 6u);
  auto* op0 = page.root->child("op0");
  ASSERT_NE(op0, nullptr);
  EXPECT_EQ(op0->ownPrefix(), (SynthPath{op, i(0)}));
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "dx7-voice-page"));

  // "4–6": the panels turn to operators 4 to 6.
  page.root->setIndex(1);
  QApplication::processEvents();
  EXPECT_EQ(op0->ownPrefix(), (SynthPath{op, i(3)}));
  EXPECT_EQ(page.root->child("op2")->ownPrefix(), (SynthPath{op, i(5)}));
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "dx7-voice-page-ops-4-6"));
}

TEST(DX7PageScreenshot, TX802VoicePage) {
  Page page(Omberly::TX802::voicePageController());
  auto params = parmsUnder({voice}, Omberly::DX7::Voice::parms());
  params.merge(parmsUnder({extra}, Omberly::TX802::ACED::parms()));
  page.flow.params(params);
  const auto& aced = *Omberly::TX802::ACED::patchTruss();
  SynthPathInts values = under({voice}, sampleVoice());
  values.merge(under({extra}, aced.allValues(aced.core.initBodyData)));
  values.set({extra, op, i(1), amp, mod}, 5);
  page.flow.replace(values);
  std::shared_ptr<RxColorManager> colours;
  show(page, *Omberly::TX802::moduleTruss(), colours);

  auto* algorithm = page.item<ZVKnob>({voice, algo});
  ASSERT_NE(algorithm, nullptr);
  EXPECT_EQ(algorithm->value(), 4);
  // Each operator's "Amp Mod" knob shows the ACED's sensitivity, not the DX7 half's.
  std::vector<int> ampMods;
  for (auto* view : page.root->view()->findChildren<QWidget*>()) {
    auto* knob = dynamic_cast<ZVKnob*>(view);
    if (knob && knob->label() == "Amp Mod" && knob->isVisibleTo(page.root->view())) ampMods.push_back(knob->value());
  }
  EXPECT_EQ(ampMods.size(), 3u);
  EXPECT_EQ(std::count(ampMods.begin(), ampMods.end(), 5), 1);
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "tx802-voice-page"));
}


// The initial voice has algorithm 1, the control's own starting value: the diagram still
// draws it, each operator in a box of its own.
TEST(DX7PageScreenshot, TheFirstAlgorithmIsDrawnToo) {
  Page page(Omberly::DX7::voiceController());
  page.flow.params(parmsUnder({}, Omberly::DX7::Voice::parms()));
  const auto& truss = *Omberly::DX7::Voice::patchTruss();
  SynthPathInts values = truss.allValues(truss.core.initBodyData);
  values.set({algo}, 0);
  page.flow.replace(values);
  std::shared_ptr<RxColorManager> colours;
  show(page, *Omberly::DX7::moduleTruss(), colours);
  auto* graph = page.item<FMAlgorithmControl>({algo}, page.root->child("algo"));
  ASSERT_NE(graph, nullptr);
  ASSERT_TRUE(graph->algorithm());
  std::set<std::pair<int, int>> places;
  for (int k = 0; k < 6; ++k) places.insert({graph->opContainers()[static_cast<std::size_t>(k)]->x(), graph->opContainers()[static_cast<std::size_t>(k)]->y()});
  EXPECT_EQ(places.size(), 6u);
}

}  // namespace DX7PageScreenshotTests
