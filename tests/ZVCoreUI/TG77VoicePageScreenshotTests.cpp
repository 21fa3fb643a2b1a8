// The SY77/TG77 element pages and drum tab built from their descriptions by the real view
// layer, fed a voice, and written to build/screenshots/.

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>
#include <string>

#include "Omberly/TG77/TG77Algorithms.h"
#include "Omberly/TG77/TG77Pages.h"
#include "Omberly/TG77/TG77Voice.h"
#include "PageFixture.h"
#include "Screenshot.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVCore/UI/Pages/PageContainers.h"
#include "ZVCore/UI/RxColorManager.h"
#include "ZVCore/UI/ZVImageSelect.h"
#include "ZVCore/UI/ZVKnob.h"
#include "ZVCore/UI/ZVSelect.h"

// Names of this file stay its own where test files are compiled together.
namespace TG77VoicePageScreenshotTests {

using namespace zv;
using namespace zv::sp;
using PageFixtures::Page;

namespace {

/// The page under a fixed prefix, as the voice editor places it.
PatchController under(const SynthPath& prefix, const PatchController& page) {
  return PatchController::patch(PatchControllerPrefix::fixed(prefix), std::nullopt, std::nullopt, {PatchControllerBuilder::child(page, "el")},
                                {}, {PatchControllerConstraint::simpleGrid({{{"el", 1}}})});
}

/// The initial voice in `mode`, with a few values that show on every page.
SynthPathInts voiceValues(int mode) {
  const auto& truss = *Omberly::TG77::voicePatchTruss();
  Bytes body = truss.core.initBodyData;
  truss.setValue(body, {structure}, mode);
  SynthPathInts values = truss.allValues(body);
  values.set({structure}, mode);
  return values;
}

void show(Page& page, std::shared_ptr<RxColorManager>& colours, int width, int height) {
  SynthPathMap<Parm> params;
  for (const auto& [path, parm] : Omberly::TG77::voicePatchTruss()->parms) params.emplace(path, parm);
  page.flow.params(params);
  colours = std::make_shared<RxColorManager>(std::vector<std::string>{"#a2cd50", "#f93d31", "#0050d3"});
  page.root->set(colours);
  page.root->view()->resize(width, height);
  page.root->view()->show();
}

}  // namespace

TEST(TG77VoicePageScreenshot, AwmElementPage) {
  Page page(under({element, i(0)}, Omberly::TG77::awmElementController()));
  std::shared_ptr<RxColorManager> colours;
  show(page, colours, 1400, 760);
  SynthPathInts values = voiceValues(5);
  const SynthPath w{element, i(0), wave};
  values.set(w + SynthPath{src}, 0);
  values.set(w + SynthPath{wave}, 5);
  values.set(w + SynthPath{freq, sp::mode}, 0);
  values.set(w + SynthPath{amp, env, rate, i(0)}, 50);
  values.set(w + SynthPath{amp, env, rate, i(1)}, 30);
  values.set(w + SynthPath{amp, env, level, i(1)}, 50);
  values.set(w + SynthPath{amp, env, level, i(2)}, 40);
  values.set(w + SynthPath{amp, env, release, rate, i(0)}, 35);
  values.set(w + SynthPath{pitch, env, level, i(0)}, 100);
  values.set(w + SynthPath{pitch, env, rate, i(0)}, 40);
  page.flow.replace(values);
  QApplication::processEvents();

  auto* element = page.root->child("el");
  ASSERT_NE(element, nullptr);
  auto* ampPanel = element->child("amp");
  ASSERT_NE(ampPanel, nullptr);
  auto* r1 = page.item<ZVKnob>({env, rate, i(0)}, ampPanel);
  ASSERT_NE(r1, nullptr);
  EXPECT_EQ(r1->value(), 50);
  auto* pitchPanel = element->child("pitch");
  ASSERT_NE(pitchPanel, nullptr);
  auto* fixedNote = page.item<QWidget>({fixed, note}, pitchPanel);
  ASSERT_NE(fixedNote, nullptr);
  EXPECT_EQ(alpha(fixedNote), 0.0);
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "tg77-awm-element-page"));
}

TEST(TG77VoicePageScreenshot, DrumTab) {
  Page page(Omberly::TG77::rhythmPageController());
  std::shared_ptr<RxColorManager> colours;
  show(page, colours, 1200, 520);
  SynthPathInts values = voiceValues(10);
  values.set({rhythm, i(0), volume}, 111);
  page.flow.replace(values);
  QApplication::processEvents();
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "tg77-drum-tab"));
}

TEST(TG77VoicePageScreenshot, AfmAlgorithmPage) {
  Page page(under({element, i(0), fm}, Omberly::TG77::afmAlgorithmController()));
  std::shared_ptr<RxColorManager> colours;
  show(page, colours, 1500, 900);
  SynthPathInts values = voiceValues(0);
  const SynthPath f{element, i(0), fm};
  values.set(f + SynthPath{common, algo}, 18);
  // What choosing the algorithm brings: its routing, every used input at full level.
  for (const auto& [key, v] : Omberly::TG77Algorithms::opDefaults()[18]) values.set(f + SynthPath{op} + key, v);
  for (int m = 0; m < 6; ++m) {
    for (int s = 0; s < 2; ++s) {
      const SynthPath source = f + SynthPath{op, i(m), src, i(s)};
      values.set(source + SynthPath{shift}, values[source].value_or(0) == 0 ? 0 : 7);
    }
  }
  for (int m = 0; m < 6; ++m) {
    const SynthPath o = f + SynthPath{op, i(m)};
    values.set(o + SynthPath{level}, 127 - 15 * m);
    values.set(o + SynthPath{coarse}, m + 1);
    for (int k = 0; k < 4; ++k) values.set(o + SynthPath{rate, i(k)}, 40 + 5 * k);
    values.set(o + SynthPath{level, i(0)}, 63);
    values.set(o + SynthPath{level, i(1)}, 50);
    values.set(o + SynthPath{level, i(2)}, 40);
  }
  page.flow.replace(values);
  // The slot counts as fixed by what its select showed before: the first refresh fills it,
  // the next one sees operator 6 there.
  page.flow.values({{f + SynthPath{op, i(5), dest}, 1}});
  QApplication::processEvents();
  auto* afm = page.root->child("el");
  ASSERT_NE(afm, nullptr);
  // Operator 6 feeds FB1 and feeds back into itself in algorithm 19: FB1 shows it, fixed.
  auto* fb1 = page.item<QWidget>({feedback, i(0)}, afm);
  ASSERT_NE(fb1, nullptr);
  EXPECT_FALSE(fb1->isEnabled());
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "tg77-afm-algorithm-page"));
}

// A new voice's element is routed as its algorithm is drawn: the stack of algorithm 1, each
// operator but the last taking its first input from the one above, operators 6, 5 and 4 on the
// three feedback slots, as choosing that algorithm routes it.
TEST(TG77VoicePageScreenshot, AfmAlgorithmPageOfTheInitialVoice) {
  Page page(under({element, i(0), fm}, Omberly::TG77::afmAlgorithmController()));
  std::shared_ptr<RxColorManager> colours;
  show(page, colours, 1500, 900);
  const SynthPathInts values = voiceValues(0);
  ASSERT_EQ(values[SynthPath({element, i(0), fm, common, algo})], 0);
  page.flow.replace(values);
  QApplication::processEvents();
  auto* afm = page.root->child("el");
  ASSERT_NE(afm, nullptr);
  for (int k = 0; k < 6; ++k) {
    auto* inputs = afm->child("op" + std::to_string(k));
    ASSERT_NE(inputs, nullptr);
    for (int n = 0; n < 2; ++n) {
      auto* source = page.item<ZVSelect>({src, i(n)}, inputs);
      ASSERT_NE(source, nullptr);
      const bool modulated = n == 0 && k < 5;
      EXPECT_EQ(source->valueLabelLayer().string, modulated ? "Op" + std::to_string(k + 2) : "Off")
          << "operator " << k + 1 << " input " << n + 1;
      EXPECT_EQ(source->isEnabled(), !modulated) << "operator " << k + 1 << " input " << n + 1;
      // The level of a modulator's input is shown where it has one.
      auto* level = page.item<QWidget>({src, i(n), shift}, inputs);
      ASSERT_NE(level, nullptr);
      EXPECT_EQ(alpha(level), modulated ? 1.0 : 0.0);
    }
  }
  const std::string fed[] = {"Op6", "Op5", "Op4"};
  for (int s = 0; s < 3; ++s) {
    auto* slot = page.item<ZVSelect>({feedback, i(s)}, afm);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->valueLabelLayer().string, fed[s]) << "FB" << s + 1;
  }
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "tg77-afm-algorithm-page-init"));
}

TEST(TG77VoicePageScreenshot, VoiceEditorCommonPageAndOneElementPage) {
  Page page(Omberly::TG77::voiceController(false));
  std::shared_ptr<RxColorManager> colours;
  show(page, colours, 1600, 900);
  // Two user pans with names, as an editor holding a Pan Bank gives them.
  Parm panNames;
  panNames.span = ParmSpan::opts({"I1. Center", "I2. Sweep"});
  page.flow.params({{{pan, name}, panNames}});
  SynthPathInts values = voiceValues(9);
  values.set({fx, sp::mode}, 2);
  values.set({fx, chorus, i(0), type}, 2);
  values.set({fx, reverb, i(1), type}, 15);
  values.set({element, i(1), common, pan}, 33);
  page.flow.replace(values);
  QApplication::processEvents();

  auto& paged = dynamic_cast<PagedEditorController&>(*page.root);
  paged.setIndex(0);
  QApplication::processEvents();
  auto* commonPage = dynamic_cast<PatchEditorController*>(paged.pageController().viewController());
  ASSERT_NE(commonPage, nullptr);
  auto* indivOut = page.item<QWidget>({common, out, sp::select}, commonPage);
  ASSERT_NE(indivOut, nullptr);
  EXPECT_EQ(alpha(indivOut), 1.0) << "the TG77 has individual outputs";
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "tg77-voice-common"));

  // The effect mode shows its picture, a number and a name, large enough to read at the size
  // the window opens at, and choosing another mode stores it.
  page.root->view()->resize(1280, 760);
  QApplication::processEvents();
  auto* fxMode = page.item<ZVImageSelect>({fx, sp::mode}, commonPage);
  ASSERT_NE(fxMode, nullptr);
  EXPECT_EQ(fxMode->options().size(), 4u);
  EXPECT_EQ(fxMode->value(), 2);
  EXPECT_FALSE(fxMode->valueImage().isNull());
  EXPECT_GE(fxMode->valueImageFrame().height(), 40);
  EXPECT_GE(fxMode->valueImageFrame().width(), 4 * fxMode->valueImageFrame().height());
  ASSERT_EQ(fxMode->itemViews().size(), 4u);
  for (auto* item : fxMode->itemViews()) EXPECT_FALSE(item->templateImage().isNull());
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "tg77-voice-common-1280"));
  page.module->changes.clear();
  fxMode->menuItemSelected(3);
  ASSERT_EQ(page.module->paramValues().size(), 1u);
  EXPECT_EQ(page.module->paramValues()[0][SynthPath({fx, sp::mode})], 3);
  page.root->view()->resize(1600, 900);
  QApplication::processEvents();

  // "Elem 3" then "Elem 1": one element page, rebound, showing each element's kind.
  paged.setIndex(3);
  QApplication::processEvents();
  auto* third = dynamic_cast<PatchEditorController*>(paged.pageController().viewController());
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(third->ownPrefix(), (SynthPath{element, i(2)}));
  ASSERT_NE(third->child("sw"), nullptr);
  EXPECT_EQ(third->child("sw")->index(), 1) << "element 3 of mode 9 is an AWM element";
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "tg77-voice-element-3"));
  paged.setIndex(1);
  QApplication::processEvents();
  auto* first = dynamic_cast<PatchEditorController*>(paged.pageController().viewController());
  EXPECT_EQ(first, third);
  EXPECT_EQ(first->ownPrefix(), (SynthPath{element, i(0)}));
  EXPECT_EQ(first->child("sw")->index(), 0);
}

TEST(TG77VoicePageScreenshot, SY77DrumSetCommonPage) {
  Page page(Omberly::TG77::voiceCommonController(true));
  std::shared_ptr<RxColorManager> colours;
  show(page, colours, 1600, 700);
  page.flow.replace(voiceValues(10));
  QApplication::processEvents();
  auto* indivOut = page.item<QWidget>({common, out, sp::select});
  ASSERT_NE(indivOut, nullptr);
  EXPECT_EQ(alpha(indivOut), 0.0);
  auto* el0 = page.root->child("el0");
  ASSERT_NE(el0, nullptr);
  EXPECT_EQ(alpha(el0->view()), 0.0);
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "sy77-voice-common-drums"));
}

}  // namespace TG77VoicePageScreenshotTests
