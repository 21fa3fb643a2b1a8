// The voice pages of the ESQ-1 family and of the CZ models built from their descriptions by the
// real view layer, fed initial voices (and, for the ESQ-1, a bank's names), and written to
// build/screenshots/ for anyone to look at.

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>
#include <string>
#include <vector>

#include "Gorran/CZ/CZ.h"
#include "PageFixture.h"
#include "Screenshot.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Editors/MidiChannelTransform.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVCore/UI/Pages/PatchEditorController.h"
#include "ZVCore/UI/RxColorManager.h"
#include "ZVCore/UI/ZVEnvelopeDisplay.h"
#include "ZVCore/UI/ZVImageSelect.h"
#include "ZVCore/UI/ZVKnob.h"
#include "ZVCore/UI/ZVLabeledControl.h"
#include "ZVCore/UI/ZVSelect.h"
#include "ZVCore/UI/ZVSwitch.h"
#include "Zephrin/ESQ1/ESQ1.h"

// Names of this file stay its own where test files are compiled together.
namespace ESQ1PageScreenshotTests {

using namespace zv;
using namespace zv::sp;
using PageFixtures::Page;

namespace {

/// The page over a voice of the truss, the parameters and the names of a bank of 40 published.
std::unique_ptr<Page> esqPage(const SinglePatchTruss& truss, const std::shared_ptr<const BasicModuleTruss>& module, Bytes body) {
  auto page = std::make_unique<Page>(Zephrin::ESQ1::voiceController());
  std::vector<std::string> names;
  for (int k = 0; k < Zephrin::ESQ1::voiceCount; ++k) names.push_back("BANK" + std::to_string(k + 1));
  SynthPathMap<Parm> params = truss.parms;
  params.insert_or_assign(SynthPath{patch, sp::name}, bankNamesParm(names, {}, nullptr));
  page->flow.params(params);
  page->flow.replace(truss.allValues(body), truss.allNames(body));
  page->root->set(std::make_shared<RxColorManager>(*module));
  page->root->view()->resize(1400, 800);
  page->root->view()->show();
  QApplication::processEvents();
  return page;
}

}  // namespace

TEST(ESQ1PageScreenshot, VoicePageOfTheESQ1AndTheSQ80) {
  const auto& truss = *Zephrin::ESQ1::voiceTruss();
  Bytes body = truss.core.initBodyData;
  truss.setValue(body, {layer}, 1);
  truss.setValue(body, {layer, pgm}, 4);
  truss.setValue(body, {sp::sync}, 1);
  truss.setValue(body, {am}, 1);
  auto page = esqPage(truss, Zephrin::ESQ1::moduleTruss(), body);

  PatchEditorController* osc1 = page->root->child("osc1");
  PatchEditorController* env3 = page->root->child("env3");
  ASSERT_NE(osc1, nullptr);
  ASSERT_NE(env3, nullptr);
  auto* osc1Wave = page->item<ZVSelect>(SynthPath{wave}, osc1);
  ASSERT_NE(osc1Wave, nullptr);
  EXPECT_EQ(osc1Wave->options().size(), 32u);
  ASSERT_NE(page->item<ZVEnvelopeDisplay>({env}, env3), nullptr);
  // The program selects list the bank's names.
  auto* layerPgm = page->item<ZVSelect>({layer, pgm});
  ASSERT_NE(layerPgm, nullptr);
  EXPECT_EQ(layerPgm->options().size(), 40u);
  EXPECT_EQ(layerPgm->value(), 4);
  // Both bits set: the switch shows a value it does not name.
  auto* syncAm = page->item<ZVSwitch>({sp::sync, am});
  ASSERT_NE(syncAm, nullptr);
  EXPECT_EQ(syncAm->value(), 3);
  EXPECT_TRUE(saveScreenshot(*page->root->view(), "esq1-voice-page"));

  // Choosing "AM" sends both bits in one change.
  syncAm->setValue(2);
  syncAm->sendAction();
  ASSERT_FALSE(page->module->paramValues().empty());
  EXPECT_EQ(page->module->paramValues().back(), (SynthPathInts{{{sp::sync}, 0}, {{am}, 1}}));

  const auto& sq80 = *Zephrin::SQ80::voiceTruss();
  auto sq80Page = esqPage(sq80, Zephrin::SQ80::moduleTruss(), sq80.core.initBodyData);
  auto* sq80Wave = sq80Page->item<ZVSelect>(SynthPath{wave}, sq80Page->root->child("osc0"));
  ASSERT_NE(sq80Wave, nullptr);
  EXPECT_EQ(sq80Wave->options().size(), 75u);
  EXPECT_TRUE(saveScreenshot(*sq80Page->root->view(), "sq80-voice-page"));
}

TEST(CZPageScreenshot, VoicePageOfTheCZ101AndTheCZ1) {
  struct Model {
    std::shared_ptr<const BasicModuleTruss> module;
    const SinglePatchTruss* voice;
    bool cz1;
    const char* file;
  };
  for (const Model& model : {Model{Gorran::CZ101::moduleTruss(), Gorran::CZ101::Voice::patchTruss().get(), false, "cz101-voice-page"},
                             Model{Gorran::CZ1::moduleTruss(), Gorran::CZ1::Voice::patchTruss().get(), true, "cz1-voice-page"}}) {
    SCOPED_TRACE(model.file);
    Bytes body = model.voice->core.initBodyData;
    // Line 1 only: the line 2 pages dim. A sustain point before the end point, a second wave.
    model.voice->setValue(body, {sp::select}, 0);
    model.voice->setValue(body, {osc, i(0), wave, i(1)}, 3);
    model.voice->setValue(body, {amp, i(0), env, sustain}, 2);
    model.voice->setValue(body, {amp, i(0), env, end}, 5);
    for (int n = 0; n < 5; ++n) {
      model.voice->setValue(body, {amp, i(0), env, rate, i(n)}, 40 + 10 * n);
      model.voice->setValue(body, {amp, i(0), env, level, i(n)}, n == 4 ? 0 : 99 - 15 * n);
    }
    auto page = std::make_unique<Page>(Gorran::CZ101::voiceController(model.cz1));
    page->flow.params(model.voice->parms);
    page->flow.replace(model.voice->allValues(body), model.voice->allNames(body));
    page->root->set(std::make_shared<RxColorManager>(*model.module));
    page->root->view()->resize(1400, 900);
    page->root->view()->show();
    QApplication::processEvents();

    PatchEditorController* dco0 = page->root->child("dco0");
    PatchEditorController* dca0 = page->root->child("dca0");
    ASSERT_NE(dco0, nullptr);
    ASSERT_NE(dca0, nullptr);
    for (const SynthPath& path : {SynthPath{wave, i(0)}, SynthPath{wave, i(1)}}) {
      auto* select = page->item<ZVImageSelect>(path, dco0);
      ASSERT_NE(select, nullptr) << path.stringPath();
      EXPECT_FALSE(select->valueImage().isNull()) << path.stringPath();
    }
    auto* display = page->item<ZVLabeledControl>({env}, dca0);
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->label(), std::optional<std::string>("DCA1"));
    auto* sus = page->item<ZVLabeledControl>({env, level, i(2)}, dca0);
    ASSERT_NE(sus, nullptr);
    EXPECT_EQ(sus->label(), std::optional<std::string>("Sus"));
    EXPECT_EQ(page->item<ZVKnob>({velo}, dca0) != nullptr, model.cz1);
    EXPECT_TRUE(saveScreenshot(*page->root->view(), model.file));
  }
}

}  // namespace ESQ1PageScreenshotTests
