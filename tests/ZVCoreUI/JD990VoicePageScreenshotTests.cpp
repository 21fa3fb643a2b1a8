// The JD-990 voice page built from its description by the real view layer, fed the initial
// voice with a few values changed, and written to build/screenshots/ for anyone to look at.

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>
#include <string>
#include <vector>

#include "PageFixture.h"
#include "PictureOptions.h"
#include "Screenshot.h"
#include "Velkor/JD800Shared.h"
#include "Velkor/JD990/JD990.h"
#include "Velkor/JD990/JD990Pages.h"
#include "ZVAPI/AddressMap/VelkorMultiPatchTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVCore/UI/Pages/PageContainers.h"
#include "ZVCore/UI/RxColorManager.h"
#include "ZVCore/UI/ZVCheckbox.h"
#include "ZVCore/UI/ZVImageSelect.h"
#include "ZVCore/UI/ZVKnob.h"
#include "ZVCore/UI/ZVSelect.h"

// Names of this file stay its own where test files are compiled together.
namespace JD990VoicePageScreenshotTests {

using namespace zv;
using namespace zv::sp;
using namespace Velkor::JD990;
using PageFixtures::Page;

namespace {

SynthPathMap<Parm> voiceParams() {
  SynthPathMap<Parm> out;
  for (const auto& entry : jd990VoiceMap()) {
    for (const auto& [path, p] : entry.werk.truss()->parms) out.emplace(entry.path + path, p.prefixed(entry.path));
  }
  // The editor's waves of the installed card, as it publishes them at [pcm].
  out.emplace(SynthPath{pcm}, Parm::makeNumbered(std::nullopt, {pcm}, std::nullopt, std::nullopt, {}, std::nullopt,
                                                 ParmSpan::options(Velkor::SOJD80Card::drums().waveOptions)));
  return out;
}

SynthPathInts initValues() {
  const auto& truss = *jd990VoiceWerk()->truss();
  return truss.allValues(truss.core.initBodyData);
}

/// Feeds the page the voice's parameters and `values`, in the module's colours, and shows it.
void showVoice(Page& page, const SynthPathInts& values) {
  page.flow.params(voiceParams());
  page.flow.replace(values);
  page.root->set(std::make_shared<RxColorManager>(std::vector<std::string>{"#ff9d2a", "#27c2e6", "#e8dc3b", "#b45cff"}));
  page.root->view()->resize(1500, 950);
  page.root->view()->show();
  QApplication::processEvents();
}

}  // namespace

TEST(JD990VoicePageScreenshot, CommonToneAndPalettes) {
  Page page(jd990VoiceController());
  SynthPathInts values = initValues();
  // Tone B off, tone C on the card's fourth wave; group A in order 12 with its first block off;
  // solo off, so the portamento panel fades.
  for (int n = 0; n < 4; ++n) values.set({common, tone, i(n), on}, n == 1 ? 0 : 1);
  values.set({tone, i(2), wave, group}, 1);
  values.set({tone, i(2), wave, number}, 3);
  values.set({tone, i(2), level}, 77);
  values.set({common, fx, i(0), seq}, 12);
  for (int b = 0; b < 4; ++b) values.set({common, fx, i(0), part, i(b), on}, b == 0 ? 0 : 1);
  values.set({common, solo}, 0);
  values.set({common, ctrl, src, i(1)}, 5);
  values.set({tone, i(2), pitch, env, level, i(-1)}, 20);
  values.set({tone, i(2), pitch, env, level, i(0)}, 90);
  values.set({tone, i(2), pitch, env, level, i(1)}, 50);
  values.set({tone, i(2), pitch, env, sp::time, i(0)}, 40);
  values.set({tone, i(2), pitch, env, sp::time, i(1)}, 60);
  values.set({tone, i(2), ctrl, i(0), depth, i(0)}, 80);
  showVoice(page, values);

  auto* paged = dynamic_cast<PagedEditorController*>(page.root.get());
  ASSERT_NE(paged, nullptr);
  ASSERT_TRUE(paged->controllers().count({common}));
  auto* commonPage = paged->controllers().at({common});
  auto* block1 = page.item<ZVCheckbox>({fx, i(0), part, i(0), on}, commonPage);
  ASSERT_NE(block1, nullptr);
  EXPECT_EQ(block1->label(), "Spectrum");
  EXPECT_NE(page.item<ZVKnob>({level}, commonPage), nullptr);
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "jd990-voice-common"));

  // "C": the tone page at tone/2, its wave menu listing the card's waves.
  paged->setIndex(3);
  QApplication::processEvents();
  ASSERT_TRUE(paged->controllers().count({tone}));
  auto* tonePage = paged->controllers().at({tone});
  EXPECT_EQ(tonePage->ownPrefix(), (SynthPath{tone, i(2)}));
  auto* levelKnob = page.item<ZVKnob>({level}, tonePage);
  ASSERT_NE(levelKnob, nullptr);
  EXPECT_EQ(levelKnob->value(), 77);
  auto* waveSelect = page.item<ZVBaseDropdown>({wave, number}, tonePage->child("src"));
  ASSERT_NE(waveSelect, nullptr);
  EXPECT_EQ(waveSelect->options(), Velkor::SOJD80Card::drums().waveOptions);
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "jd990-voice-tone-c"));

  paged->setIndex(5);
  QApplication::processEvents();
  ASSERT_TRUE(paged->controllers().count({pitch}));
  // Tone B is off: its copy's section page fades, its button does not.
  auto* copyB = paged->controllers().at({pitch})->child("pal1");
  ASSERT_NE(copyB, nullptr);
  ASSERT_NE(copyB->child("vc"), nullptr);
  EXPECT_LT(alpha(copyB->child("vc")->view()), 1.0);
  EXPECT_EQ(alpha(paged->controllers().at({pitch})->child("pal0")->child("vc")->view()), 1.0);
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "jd990-voice-pitch-palettes"));

  paged->setIndex(9);
  QApplication::processEvents();
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "jd990-voice-ctrl-palettes"));
}

// The structures of both tone pairs on the common page and a tone's velocity curve show the
// pictures of their values, each its own.
TEST(JD990VoicePageScreenshot, StructureAndVelocityCurvePicturesShow) {
  Page page(jd990VoiceController());
  SynthPathInts values = initValues();
  values.set({common, structure, i(0)}, 2);
  values.set({common, structure, i(1)}, 4);
  values.set({tone, i(0), velo, curve}, 5);
  showVoice(page, values);
  auto* paged = dynamic_cast<PagedEditorController*>(page.root.get());
  ASSERT_NE(paged, nullptr);
  auto* commonPage = paged->controllers().at({common});
  auto* ab = page.item<ZVImageSelect>({structure, i(0)}, commonPage);
  auto* cd = page.item<ZVImageSelect>({structure, i(1)}, commonPage);
  ASSERT_NE(ab, nullptr);
  ASSERT_NE(cd, nullptr);
  EXPECT_EQ(ab->options().at(2), "jd990-struct-3.pdf");
  ASSERT_FALSE(ab->valueImage().isNull());
  ASSERT_FALSE(cd->valueImage().isNull());
  // Drawn at the size the page gives the select.
  EXPECT_EQ(ab->valueImage().size(), QSize(300, 105));
  EXPECT_NE(ab->valueImage(), cd->valueImage());
  for (auto* select : {ab, cd}) {
    EXPECT_EQ(select->options().size(), 5u);
    EXPECT_EQ(PictureOptions::withoutPicture(*select), std::vector<std::string>{});
  }
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "jd990-voice-structures"));

  paged->setIndex(1);
  QApplication::processEvents();
  auto* curveSelect = page.item<ZVImageSelect>({velo, curve}, paged->controllers().at({tone}));
  ASSERT_NE(curveSelect, nullptr);
  ASSERT_FALSE(curveSelect->valueImage().isNull());
  EXPECT_EQ(curveSelect->valueImage().size(), QSize(200, 70));
  EXPECT_EQ(curveSelect->options().size(), 6u);
  EXPECT_EQ(PictureOptions::withoutPicture(*curveSelect), std::vector<std::string>{});
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "jd990-voice-velo-curve"));
}

}  // namespace JD990VoicePageScreenshotTests
