// The D-50 tone page built from its description by the real view layer, fed a hand-made patch
// (the parameter tables of the patch's blocks, every value set), shown for the upper tone and
// for the lower one, and written to build/screenshots/ for anyone to look at.

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <memory>
#include <string>
#include <vector>

#include "PageFixture.h"
#include "Screenshot.h"
#include "Velkor/D50/D50.h"
#include "Velkor/D50/D50Pages.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVCore/UI/Pages/PatchEditorController.h"
#include "ZVCore/UI/RxColorManager.h"
#include "ZVCore/UI/ZVEnvelopeDisplay.h"
#include "ZVCore/UI/ZVImageSelect.h"
#include "ZVCore/UI/ZVKnob.h"

// Names of this file stay its own where test files are compiled together.
namespace D50TonePageScreenshotTests {

using namespace zv;
using namespace zv::sp;
using PageFixtures::Page;

namespace {

/// The patch's parameters by full path, each block's table under the block's path.
SynthPathMap<Parm> d50PatchParams() {
  SynthPathMap<Parm> out;
  const auto add = [&](const Parms& parms, const SynthPath& block) {
    for (const Parm& p : parms) out.emplace(block + p.path, p.prefixed(block));
  };
  add(Velkor::D50::d50VoiceCommonParms(), {common});
  for (const SynthPathItem tone : {hi, lo}) {
    add(Velkor::D50::d50ToneCommonParms(), {tone, common});
    for (const int n : {0, 1}) add(Velkor::D50::d50TonePartialParms(), {tone, partial, i(n)});
  }
  return out;
}

/// Every parameter at the middle of its range, then the few values the pictures show.
SynthPathInts d50PatchValues(const SynthPathMap<Parm>& params) {
  SynthPathInts values;
  for (const auto& [path, p] : params) {
    const auto r = p.span.range();
    values.set(path, (r.lo + r.hi) / 2);
  }
  // Upper tone: partial 1 a PCM partial (structure 3), both switched on.
  values.set({hi, common, structure}, 2);
  values.set({hi, common, partial, i(0), on}, 1);
  values.set({hi, common, partial, i(1), on}, 1);
  values.set({hi, partial, i(0), pcm, wave}, 21);
  const int times[] = {10, 40, 30, 20, 60};
  const int levels[] = {100, 70, 85, 60, 0};
  for (int k = 0; k < 5; ++k) {
    for (const SynthPathItem section : {filter, amp}) {
      values.set({hi, partial, i(0), section, env, sp::time, i(k)}, times[k]);
      values.set({hi, partial, i(0), section, env, level, i(k)}, levels[k]);
    }
  }
  const int pitchLevels[] = {20, 90, 40, 50, 50};
  for (int k = -1; k < 4; ++k) values.set({hi, common, pitch, env, level, i(k)}, pitchLevels[k + 1]);
  for (int k = 0; k < 4; ++k) values.set({hi, common, pitch, env, sp::time, i(k)}, 15 + 10 * k);
  values.set({hi, common, lo, freq}, 4);
  // Lower tone: structure 1, and the patch plays the upper tone alone.
  values.set({lo, common, structure}, 0);
  values.set({common, key, mode}, 0);
  return values;
}

bool d50Shows(const QWidget* w) { return w && !w->isHidden() && alpha(w) == 1.0; }

}  // namespace

TEST(D50TonePageScreenshot, UpperAndLowerTone) {
  Page page(Velkor::D50::d50ToneController());
  const auto params = d50PatchParams();
  page.flow.params(params);
  page.flow.replace(d50PatchValues(params), {{{hi, common}, "Soundtrack"}, {{lo, common}, "Pad Lower"}});
  page.root->set(std::make_shared<RxColorManager>(std::vector<std::string>{"#3bd1ff", "#ff5a7a", "#f4c542", "#9a7bff"}));
  page.root->view()->resize(1400, 900);
  page.root->view()->show();
  QApplication::processEvents();

  EXPECT_EQ(page.root->ownPrefix(), SynthPath{hi});
  EXPECT_EQ(alpha(page.root->view()), 1.0);

  // The structure's picture, at the size the page gives it.
  auto* structureSelect = page.item<ZVImageSelect>({common, structure}, page.root->child("structure"));
  ASSERT_NE(structureSelect, nullptr);
  EXPECT_EQ(structureSelect->value(), 2);
  EXPECT_FALSE(structureSelect->valueImage().isNull());
  EXPECT_EQ(structureSelect->valueImage().size(), QSize(200, 70));

  auto* eqLow = page.item<ZVKnob>({lo, freq}, page.root->child("eq"));
  ASSERT_NE(eqLow, nullptr);
  EXPECT_EQ(eqLow->value(), 4);

  // Partial 1 plays a PCM wave: its PCM menu is active, its waveform and filter are dimmed.
  PatchEditorController* partialPage = page.root->child("partial");
  ASSERT_NE(partialPage, nullptr);
  PatchEditorController* wavePage = partialPage->child("wave");
  PatchEditorController* filterPage = partialPage->child("filter");
  ASSERT_NE(wavePage, nullptr);
  ASSERT_NE(filterPage, nullptr);
  EXPECT_EQ(wavePage->ownPrefix(), (SynthPath{partial, i(0)}));
  EXPECT_TRUE(d50Shows(page.item<QWidget>({pcm, wave}, wavePage)));
  EXPECT_FALSE(d50Shows(page.item<QWidget>({wave}, wavePage)));
  EXPECT_FALSE(d50Shows(page.item<QWidget>({pw}, wavePage)));
  EXPECT_LT(alpha(filterPage->view()), 1.0);
  auto* ampEnv = page.item<ZVEnvelopeDisplay>({env}, partialPage->child("amp"));
  ASSERT_NE(ampEnv, nullptr);
  EXPECT_EQ(ampEnv->label(), "Amp");
  EXPECT_DOUBLE_EQ(ampEnv->displayValue({level, i(0)}), 1.0);
  auto* menuButton = page.item<QPushButton>({button}, partialPage->child("menu"));
  ASSERT_NE(menuButton, nullptr);
  EXPECT_EQ(menuButton->text(), "Partial 1");
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "d50-tone-upper"));

  // "2" on the partial switcher: all four panels on partial 2, a synthesizer partial.
  ASSERT_NE(partialPage->switchCtrl(), nullptr);
  partialPage->selectSwitchIndex(1);
  partialPage->selectIndex(partialPage->switchCtrl());
  QApplication::processEvents();
  EXPECT_EQ(partialPage->index(), 1);
  EXPECT_EQ(wavePage->ownPrefix(), (SynthPath{partial, i(1)}));
  EXPECT_EQ(filterPage->ownPrefix(), (SynthPath{partial, i(1), filter}));
  EXPECT_EQ(partialPage->child("menu")->ownPrefix(), (SynthPath{partial, i(1)}));
  EXPECT_EQ(menuButton->text(), "Partial 2");
  EXPECT_FALSE(d50Shows(page.item<QWidget>({pcm, wave}, wavePage)));
  EXPECT_TRUE(d50Shows(page.item<QWidget>({pw}, wavePage)));
  EXPECT_EQ(alpha(filterPage->view()), 1.0);
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "d50-tone-upper-partial2"));

  // The lower tone, in the "Whole" key mode: the whole page dimmed.
  page.root->setIndex(1);
  QApplication::processEvents();
  EXPECT_EQ(page.root->ownPrefix(), SynthPath{lo});
  EXPECT_LT(alpha(page.root->view()), 1.0);
  EXPECT_EQ(structureSelect->value(), 0);
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "d50-tone-lower-whole"));

  // "Dual" plays both tones: the lower tone's page is shown normally.
  page.flow.values({{{common, key, mode}, 1}});
  QApplication::processEvents();
  EXPECT_EQ(alpha(page.root->view()), 1.0);
}

}  // namespace D50TonePageScreenshotTests
