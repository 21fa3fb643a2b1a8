// The Proteus pages both models share, built from their descriptions by the real view layer and
// fed the library's own initial data: the preset map, the global settings and the tuning
// table; written to
// build/screenshots/ for anyone to look at.

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>
#include <string>
#include <vector>

#include "PageFixture.h"
#include "Sablo/Proteus/Proteus.h"
#include "Screenshot.h"
#include "ZVAPI/PatchController.h"
#include "ZVAPI/SinglePatchTruss.h"
#include "ZVCore/UI/Pages/PatchEditorController.h"
#include "ZVCore/UI/RxColorManager.h"
#include "ZVCore/UI/ZVCheckbox.h"
#include "ZVCore/UI/ZVKnob.h"

// Names of this file stay its own where test files are compiled together.
namespace ProteusPagesScreenshotTests {

using namespace zv;
using namespace zv::sp;
using PageFixtures::Page;

namespace {

void feedProteusInitial(Page& page, const SinglePatchTruss& truss, int width, int height) {
  page.flow.params(truss.parms);
  page.flow.replace(truss.allValues(truss.core.initBodyData));
  page.root->set(std::make_shared<RxColorManager>(std::vector<std::string>{"#FDC63F", "#4080ff", "#a3e51e"}));
  page.root->view()->resize(width, height);
  page.root->view()->show();
  QApplication::processEvents();
}

}  // namespace

TEST(ProteusPagesScreenshot, PresetMapAndGlobal) {
  Page map(Sablo::Proteus1::Map::Controller::controller());
  feedProteusInitial(map, *Sablo::Proteus1::Map::patchTruss(), 1200, 560);
  auto* entry37 = map.item<ZVKnob>({i(37)});
  ASSERT_NE(entry37, nullptr);
  EXPECT_EQ(entry37->value(), 37 + 64);
  EXPECT_TRUE(saveScreenshot(*map.root->view(), "proteus-map-page"));

  Page global(Sablo::Proteus::Global::Controller::controller());
  feedProteusInitial(global, *Sablo::Proteus::Global::patchTruss(), 1400, 520);
  PatchEditorController* strip = global.root->child("midi5");
  ASSERT_NE(strip, nullptr);
  auto* channelOn = global.item<ZVCheckbox>({midi, on}, strip);
  ASSERT_NE(channelOn, nullptr);
  EXPECT_EQ(channelOn->label(), "MIDI 6");
  EXPECT_EQ(channelOn->value(), 1);
  EXPECT_TRUE(saveScreenshot(*global.root->view(), "proteus-global-page"));
}

TEST(ProteusPagesScreenshot, TuningOctaves) {
  Page tuning(Sablo::Proteus::Tuning::Controller::controller());
  feedProteusInitial(tuning, *Sablo::Proteus::Tuning::patchTruss(), 1000, 360);
  const auto choose = [&](int octaveIndex) {
    tuning.root->selectSwitchIndex(octaveIndex);
    tuning.root->selectIndex(tuning.root->switchCtrl());
    QApplication::processEvents();
  };
  // Octave "3": key 60, equal-tempered, is note 60 with no detune.
  choose(5);
  PatchEditorController* c3 = tuning.root->child("key0");
  ASSERT_NE(c3, nullptr);
  auto* noteKnob = tuning.item<ZVKnob>({note}, c3);
  auto* detuneKnob = tuning.item<ZVKnob>({detune}, c3);
  ASSERT_TRUE(noteKnob && detuneKnob);
  EXPECT_EQ(noteKnob->label(), "C3 →");
  EXPECT_EQ(noteKnob->value(), 60);
  EXPECT_EQ(detuneKnob->value(), 0);
  EXPECT_TRUE(saveScreenshot(*tuning.root->view(), "proteus-tuning-page"));

  // The knob writes the key's one value at its full path.
  detuneKnob->valueChange(10);
  ASSERT_FALSE(tuning.module->paramValues().empty());
  EXPECT_EQ(tuning.module->paramValues().back(), (SynthPathInts{{{octave, i(5), note, i(0)}, 3850}}));

  // Octave "8" ends at G8: its last four keys are hidden.
  choose(10);
  EXPECT_EQ(tuning.item<ZVKnob>({note}, tuning.root->child("key7"))->label(), "G8 →");
  EXPECT_TRUE(tuning.root->panel("key8")->isHidden());
  EXPECT_FALSE(tuning.root->panel("key7")->isHidden());
  EXPECT_TRUE(saveScreenshot(*tuning.root->view(), "proteus-tuning-page-top-octave"));
}

}  // namespace ProteusPagesScreenshotTests
