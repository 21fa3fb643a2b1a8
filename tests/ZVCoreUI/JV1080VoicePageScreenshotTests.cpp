// The JV/XP voice page built from its description by the real view layer, fed a voice, each
// of its ten pages written to build/screenshots/ for anyone to look at.

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>
#include <string>
#include <vector>

#include "PageFixture.h"
#include "PictureOptions.h"
#include "Screenshot.h"
#include "Velkor/JV1080/JV1080.h"
#include "Velkor/JV1080/JV1080Pages.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVCore/UI/Pages/PageContainers.h"
#include "ZVCore/UI/RxColorManager.h"
#include "ZVCore/UI/ZVImageSelect.h"
#include "ZVCore/UI/ZVKnob.h"
#include "ZVCore/UI/ZVLabeledControl.h"

// Names of this file stay its own where test files are compiled together.
namespace JV1080VoicePageScreenshotTests {

using namespace zv;
using namespace zv::sp;
using namespace Velkor::JV1080;
using PageFixtures::Page;

namespace {

/// Every parameter of a JV-2080 voice (the one with the clock source and category) by full path.
SynthPathMap<Parm> voiceParms() {
  SynthPathMap<Parm> out;
  // Each parameter is re-pathed twice, once in the map key and once inside the parameter through
  // prefixed(), so the two agree. Common parameters go under {common}; the loop below lays the
  // same tone list under {tone, 0} to {tone, 3}.
  for (const auto& p : jv2080VoiceCommonParms()) out.emplace(SynthPath{common} + p.path, p.prefixed({common}));
  for (int n = 0; n < 4; ++n) {
    const SynthPath prefix{tone, i(n)};
    for (const auto& p : jv1080VoiceToneParms()) out.emplace(prefix + p.path, p.prefixed(prefix));
  }
  return out;
}

// Starts from the truss's initial body data, so a path not set below keeps its initial value. Tone
// indices count from 0: i(1) is the second tone, switched on, and i(3) the fourth, switched off.
SynthPathInts sampleVoice() {
  const auto& truss = *jv2080VoiceWerk()->truss();
  SynthPathInts values = truss.allValues(truss.core.initBodyData);
  // Type 1 names six of the twelve effect knobs.
  values.set({common, fx, type}, 1);
  values.set({tone, i(1), on}, 1);
  values.set({tone, i(3), on}, 0);
  return values;
}

// Hands the page its parameters, then its values, and only then colours, size and visibility.
// Events are processed at the end of the constructor, so a test starts with a page that has
// already handled what was queued.
struct VoicePage {
  Page page;
  explicit VoicePage(PatchController description) : page(std::move(description)) {
    page.flow.params(voiceParms());
    page.flow.replace(sampleVoice());
    page.root->set(std::make_shared<RxColorManager>(std::vector<std::string>{"#093aba", "#a9dd36", "#0303fd", "#03ff0d"}));
    page.root->view()->resize(1500, 900);
    page.root->view()->show();
    QApplication::processEvents();
  }
  // Casting to a reference throws std::bad_cast if the root is not a paged controller, whereas
  // shown() casts a pointer and gives null when the current page is of another kind.
  PagedEditorController& paged() const { return dynamic_cast<PagedEditorController&>(*page.root); }
  PatchEditorController* shown() const { return dynamic_cast<PatchEditorController*>(paged().pageController().viewController()); }
};

}  // namespace

// The position in names is the page index: 0 is the common page, 1 to 4 the tones and 5 to 9 the
// palettes. So the page at index k shows tone k - 1 for k from 1 to 4, which the check after the
// loop confirms for one of them.
TEST(JV1080VoicePageScreenshot, TenPages) {
  VoicePage v(jv1080VoiceController(true, true, 0, true));
  const char* names[] = {"common", "tone-1", "tone-2", "tone-3", "tone-4", "pitch", "filter", "amp", "lfo", "pan"};
  for (int k = 0; k < 10; ++k) {
    v.paged().setIndex(k);
    QApplication::processEvents();
    EXPECT_TRUE(saveScreenshot(*v.page.root->view(), std::string("jv1080-voice-") + names[k])) << names[k];
  }
  // "3" is the tone page at index 2.
  v.paged().setIndex(3);
  QApplication::processEvents();
  ASSERT_NE(v.shown(), nullptr);
  EXPECT_EQ(v.shown()->ownPrefix(), (SynthPath{tone, i(2)}));
}

// Each structure type shows the library's picture of it, each its own.
TEST(JV1080VoicePageScreenshot, EveryStructureHasItsPicture) {
  VoicePage v(jv1080VoiceController(true, true, 0, true));
  v.paged().setIndex(0);
  QApplication::processEvents();
  ASSERT_NE(v.shown(), nullptr);
  // The two selects sit side by side under indices 0 and 1 of the same path, so one loop body
  // covers both; the path is streamed into each check to tell which one failed.
  for (const SynthPath& path : {SynthPath{structure, i(0)}, SynthPath{structure, i(1)}}) {
    auto* select = v.page.item<ZVImageSelect>(path, v.shown());
    ASSERT_NE(select, nullptr) << path.stringPath();
    ASSERT_EQ(select->options().size(), 10u) << path.stringPath();
    // Comparing with an empty list, not just testing for emptiness, makes a failure print the
    // entries that came back.
    EXPECT_EQ(PictureOptions::withoutPicture(*select), std::vector<std::string>{}) << path.stringPath();
    EXPECT_NE(select->img(select->options().at(0)), select->img(select->options().at(1))) << path.stringPath();
  }
}

TEST(JV1080VoicePageScreenshot, EffectKnobsFollowTheTypeAndSendUnderTheCommonBlock) {
  VoicePage v(jv1080VoiceController(true, true, 0, true));
  v.paged().setIndex(0);
  QApplication::processEvents();
  PatchEditorController* fxPage = v.shown()->child("fx");
  ASSERT_NE(fxPage, nullptr);
  // Items inside the "fx" child are looked up by paths relative to it, {param, n}. Knobs 0 and 11
  // are the two ends of the row: with effect type 1 from sampleVoice() the first is named and
  // shown, the last is not.
  auto* knob0 = v.page.item<ZVKnob>({param, i(0)}, fxPage);
  auto* knob11 = v.page.item<ZVKnob>({param, i(11)}, fxPage);
  ASSERT_NE(knob0, nullptr);
  ASSERT_NE(knob11, nullptr);
  EXPECT_DOUBLE_EQ(alpha(knob0), 1.0);
  EXPECT_TRUE(knob11->isHidden() || alpha(knob11) == 0.0);

  // The change is made on the relative path but must be recorded under the full one, {common, fx,
  // param, 0}. The list is checked for entries first because back() on an empty vector is
  // undefined.
  knob0->valueChange(5);
  ASSERT_FALSE(v.page.module->paramValues().empty());
  EXPECT_EQ(v.page.module->paramValues().back(), (SynthPathInts{{{common, fx, param, i(0)}, 5}}));
}

// A patch opened after Init (Stereo-eq) whose effect is the feedback pitch shifter: the
// knobs show the patch's values at once, in the ranges of the new type, with no tab switch.
TEST(JV1080VoicePageScreenshot, EffectKnobsShowAnOpenedPatchWhoseTypeDiffers) {
  VoicePage v(jv1080VoiceController(true, true, 0, true));
  v.paged().setIndex(0);
  QApplication::processEvents();
  SynthPathInts values = sampleVoice();
  // The first replace settles the page on type 0. The second brings type 22 and its ten parameter
  // values in a single call, so the knobs have to take over the new type's ranges and the new
  // values from one update.
  values.set({common, fx, type}, 0);
  v.page.flow.replace(values);
  const int held[] = {0x03, 0x1F, 0x32, 0x7E, 0x4B, 0x40, 0x19, 0x0F, 0x32, 0x7F};
  values.set({common, fx, type}, 22);
  for (int n = 0; n < 10; ++n) values.set({common, fx, param, i(n)}, held[n]);
  v.page.flow.replace(values);
  QApplication::processEvents();
  PatchEditorController* fxPage = v.shown()->child("fx");
  ASSERT_NE(fxPage, nullptr);
  // Runs parallel to held: index 1 is "Coarse" here and parameter 1 there, and knob 1 must show
  // both the label and the value of that index.
  const char* labels[] = {"Mode", "Coarse", "Fine", "Pre-Delay", "Feedback", "Pan", "Low-Gain", "High-Gain", "Balance", "Level"};
  for (int n = 0; n < 10; ++n) {
    auto* knob = v.page.item<ZVKnob>({param, i(n)}, fxPage);
    ASSERT_NE(knob, nullptr);
    EXPECT_EQ(knob->label(), labels[n]);
    EXPECT_EQ(knob->value(), held[n]) << labels[n];
  }
  // Index 10 is the first knob past the ten labels, so this type leaves it invisible.
  EXPECT_EQ(alpha(v.page.item<ZVKnob>({param, i(10)}, fxPage)), 0.0);
  EXPECT_TRUE(saveScreenshot(*v.page.root->view(), "jv2080-patch-fx-after-opening-a-patch"));
}

// The page is built with 4 as its part argument. An effect source of 5 leaves the "fx" block at
// full alpha, while a source of 4 dims it to 0.4, so the matching source is one above the
// argument.
TEST(JV1080VoicePageScreenshot, PartPageFollowsThePerformancesEffectSource) {
  VoicePage v(jv1080VoiceController(false, true, 4, false));
  v.paged().setIndex(0);
  QApplication::processEvents();
  PatchEditorController* commonPage = v.shown();
  ASSERT_NE(commonPage, nullptr);
  EXPECT_DOUBLE_EQ(alpha(commonPage->panel("chorus")), 0.4);
  EXPECT_DOUBLE_EQ(alpha(commonPage->panel("clock")), 0.0);
  // The source reaches the page as a numbered parameter through params(), not as a value through
  // values(). Only this one path is passed, and the block must respond without the page being
  // rebuilt or switched.
  v.page.flow.params({{{common, fx, src}, Parm::makeNumbered(std::nullopt, {common, fx, src}, 5)}});
  QApplication::processEvents();
  EXPECT_DOUBLE_EQ(alpha(commonPage->child("fx")->view()), 1.0);
  EXPECT_TRUE(saveScreenshot(*v.page.root->view(), "jv1080-voice-part-5-common"));
  v.page.flow.params({{{common, fx, src}, Parm::makeNumbered(std::nullopt, {common, fx, src}, 4)}});
  QApplication::processEvents();
  EXPECT_DOUBLE_EQ(alpha(commonPage->child("fx")->view()), 0.4);
}

}  // namespace JV1080VoicePageScreenshotTests
