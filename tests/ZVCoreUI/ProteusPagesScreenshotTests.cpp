// The Proteus pages both models share, built from their descriptions by the real view layer and
// fed the library's own initial data: the preset map, the global settings, the tuning table and
// the voice; written to
// build/screenshots/ for anyone to look at.

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "PageFixture.h"
#include "Sablo/Proteus/Proteus.h"
#include "Sablo/Proteus/Proteus1.h"
#include "Sablo/Proteus/Proteus2.h"
#include "Screenshot.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVCore/Editor/SysexPatchBank.h"
#include "ZVCore/Editor/TrussExtensions.h"
#include "ZVCore/UI/Pages/PatchEditorController.h"
#include "ZVCore/UI/RxColorManager.h"
#include "ZVCore/UI/ZVCheckbox.h"
#include "ZVCore/UI/ZVEnvelopeDisplay.h"
#include "ZVCore/UI/ZVKnob.h"
#include "ZVCore/UI/ZVLabeledControl.h"
#include "ZVCore/UI/ZVSelect.h"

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

TEST(ProteusPagesScreenshot, VoiceOfBothModels) {
  namespace Voice = Sablo::Proteus::Voice;
  for (const auto& [truss, bank, names, chorusMax, shot, waveName] :
       std::vector<std::tuple<Voice::TrussRef, Voice::BankRef, std::span<const std::string_view>, int, std::string, std::string>>{
           {Sablo::Proteus1::Voice::patchTruss(), Sablo::Proteus1::Voice::bankTruss(), Sablo::Proteus1::presetNames(),
            Sablo::Proteus1::chorusMax, "proteus1-voice-page", "Piano"},
           {Sablo::Proteus2::Voice::patchTruss(), Sablo::Proteus2::Voice::bankTruss(), Sablo::Proteus2::presetNames(),
            Sablo::Proteus2::chorusMax, "proteus2-voice-page", "Arco Basses"},
       }) {
    SCOPED_TRACE(shot);
    Page voice(Voice::Controller::controller(chorusMax));
    // The editor's preset list for the links, over the initial bank, as a module hands it in.
    voice.flow.params(Sablo::Proteus::presetOptionsOut(createBank(bank), std::vector<std::string>(names.begin(), names.end())));
    feedProteusInitial(voice, *truss, 1500, 900);
    auto* link2 = voice.item<ZVSelect>({sp::link, i(1)});
    ASSERT_NE(link2, nullptr);
    EXPECT_EQ(optionText(link2->options(), link2->value()), "Off");
    EXPECT_EQ(optionText(link2->options(), 64), "64: Init");
    EXPECT_LT(alpha(link2), 1.0);

    // The initial preset plays one instrument: the secondary, wave "None", is greyed whole.
    PatchEditorController* primary = voice.root->child("inst0");
    PatchEditorController* secondary = voice.root->child("inst1");
    ASSERT_TRUE(primary && secondary);
    auto* waveSelect = voice.item<ZVSelect>({wave}, primary);
    ASSERT_NE(waveSelect, nullptr);
    EXPECT_EQ(waveSelect->label(), "Primary");
    EXPECT_EQ(waveSelect->value(), 1);
    EXPECT_EQ(optionText(waveSelect->options(), waveSelect->value()), waveName);
    EXPECT_EQ(voice.item<ZVEnvelopeDisplay>({env}, secondary)->label(), "Secondary");
    EXPECT_EQ(alpha(primary->view()), 1.0);
    EXPECT_LT(alpha(secondary->view()), 1.0);
    EXPECT_EQ(voice.item<ZVCheckbox>({chorus}, primary) != nullptr, chorusMax == 1);
    EXPECT_EQ(voice.item<ZVKnob>({chorus}, primary) != nullptr, chorusMax != 1);
    // Crossfade off: its panel is greyed.
    EXPECT_LT(alpha(voice.root->panel("xfade")), 1.0);
    auto* kvSource = voice.item<ZVLabeledControl>({src}, voice.root->child("kv2"));
    ASSERT_NE(kvSource, nullptr);
    EXPECT_EQ(kvSource->label(), "K/V Src 3");
    EXPECT_TRUE(saveScreenshot(*voice.root->view(), shot));

    // The third key/velocity routing edits the voice's own.
    auto* kvAmount = voice.item<ZVKnob>({amt}, voice.root->child("kv2"));
    ASSERT_NE(kvAmount, nullptr);
    kvAmount->valueChange(-5);
    ASSERT_FALSE(voice.module->paramValues().empty());
    EXPECT_EQ(voice.module->paramValues().back(), (SynthPathInts{{{velo, i(2), amt}, -5}}));
  }
}

}  // namespace ProteusPagesScreenshotTests
