// The JP-8080 voice common page built from its description by the real view layer for the
// lower part (index 1), fed the initial voice, shown with the morph edit mode off and at
// "Ctrl", and written to build/screenshots/ for anyone to look at.

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>
#include <string>
#include <vector>

#include "PageFixture.h"
#include "Screenshot.h"
#include "Velkor/JP8080/JP8080.h"
#include "Velkor/JP8080/JP8080VoicePages.h"
#include "ZVAPI/AddressMap/VelkorSinglePatchTrussWerk.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVCore/UI/LabeledViews.h"
#include "ZVCore/UI/Pages/PatchEditorController.h"
#include "ZVCore/UI/RxColorManager.h"
#include "ZVCore/UI/ZVLabel.h"
#include "ZVCore/UI/ZVModeKnob.h"

// Names of this file stay its own where test files are compiled together.
namespace JP8080VoicePageScreenshotTests {

using namespace zv;
using PageFixtures::Page;
using zv::sp::i;

namespace {

const SynthPath lowerVoice{sp::patch, i(1)};

/// The item at a path, looked for in the panel or child `id` and then on the page itself.
template <class T>
T* itemOn(const Page& page, const std::string& id, const SynthPath& path) {
  if (auto* found = page.item<T>(path, page.root->child(id))) return found;
  return page.item<T>(path);
}

bool showsItem(const QWidget* w) { return w && !w->isHidden() && alpha(w) > 0.0; }

}  // namespace

TEST(JP8080VoicePageScreenshot, CommonPageOfTheLowerPartInMorphModesOffAndCtrl) {
  Page page(Velkor::JP8080::Voice::Controller::common());
  page.root->setIndex(1);
  const auto& truss = *Velkor::JP8080::jp8080VoiceWerk().truss();
  SynthPathMap<Parm> params;
  for (const auto& [path, parm] : truss.parms) params.emplace(lowerVoice + path, parm.prefixed(lowerVoice));
  page.flow.params(params);
  SynthPathInts values = truss.allValues(truss.core.initBodyData).prefixed(lowerVoice);
  values.set(lowerVoice + SynthPath{sp::delay, sp::time}, 90);
  values.set(lowerVoice + SynthPath{sp::delay, sp::time, sp::ctrl}, 200);
  values.set(lowerVoice + SynthPath{sp::filter, sp::cutoff, sp::ctrl}, 40);
  values.set({sp::morph, sp::mode}, 0);
  SynthPathMap<std::string> names;
  for (const auto& [path, name] : truss.allNames(truss.core.initBodyData)) names.insert_or_assign(lowerVoice + path, name);
  page.flow.replace(values, names);
  page.root->set(std::make_shared<RxColorManager>(std::vector<std::string>{"#3bd1ff", "#ff5a7a", "#f4c542", "#9a7bff"}));
  page.root->view()->resize(1400, 820);
  page.root->view()->show();
  QApplication::processEvents();

  auto* nameField = itemOn<LabeledTextField>(page, "name", {sp::name});
  ASSERT_NE(nameField, nullptr);
  ASSERT_TRUE(nameField->label()->text());
  EXPECT_EQ(*nameField->label()->text(), "Lower");
  auto* delayTime = itemOn<ZVModeKnob>(page, "delay", {sp::delay, sp::time});
  auto* cutoff = page.item<ZVModeKnob>({sp::cutoff}, page.root->child("filter"));
  auto* bendUp = itemOn<ZVKnob>(page, "pitch", {sp::bend, sp::up});
  ASSERT_NE(delayTime, nullptr);
  ASSERT_NE(cutoff, nullptr);
  ASSERT_NE(bendUp, nullptr);
  EXPECT_EQ(dynamic_cast<ZVModeKnob*>(bendUp), nullptr);
  EXPECT_EQ(delayTime->mode(), 0);
  EXPECT_EQ(delayTime->value(), 90);
  EXPECT_EQ(delayTime->valueForMode(2), 200);
  // The amount rings take their morph parameters' spans.
  EXPECT_EQ(delayTime->modeInfos().at(2).lower, 0);
  EXPECT_EQ(delayTime->modeInfos().at(2).upper, 254);
  EXPECT_EQ(delayTime->modeInfos().at(2).dispZero, 127);
  EXPECT_EQ(cutoff->valueForMode(2), 40);
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "jp8080-voice-common-morph-off"));

  // "Ctrl": every mode knob shows its control amount; the external input takes oscillator 2.
  page.flow.values({{{sp::morph, sp::mode}, 2}, {lowerVoice + SynthPath{sp::osc, i(1), sp::ext}, 1}});
  QApplication::processEvents();
  EXPECT_EQ(delayTime->mode(), 2);
  EXPECT_EQ(cutoff->mode(), 2);
  auto* osc2Ctrl0 = itemOn<ZVModeKnob>(page, "osc1", {sp::osc, i(1), sp::ctrl, i(0)});
  auto* osc2Ctrl1 = itemOn<ZVModeKnob>(page, "osc1", {sp::osc, i(1), sp::ctrl, i(1)});
  ASSERT_NE(osc2Ctrl0, nullptr);
  ASSERT_NE(osc2Ctrl1, nullptr);
  EXPECT_EQ(osc2Ctrl0->label(), std::optional<std::string>("Gate Thresh"));
  EXPECT_TRUE(showsItem(osc2Ctrl0));
  EXPECT_FALSE(showsItem(osc2Ctrl1));
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "jp8080-voice-common-morph-ctrl"));

  // Turning the knob now writes the lower voice's control amount, not the time.
  page.module->changes.clear();
  delayTime->setModeValue(150);
  QApplication::processEvents();
  const auto written = page.module->paramValues();
  ASSERT_EQ(written.size(), 1u);
  const SynthPathInts expected{{lowerVoice + SynthPath{sp::delay, sp::time, sp::ctrl}, 150}};
  EXPECT_EQ(written[0], expected);
}

}  // namespace JP8080VoicePageScreenshotTests
