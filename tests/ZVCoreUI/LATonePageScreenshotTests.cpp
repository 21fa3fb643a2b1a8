// The LA tone page built from its description by the real view layer, fed our initial tone with
// partial 1 made a PCM partial, and written to build/screenshots/ for anyone to look at.

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>
#include <string>
#include <vector>

#include "PageFixture.h"
#include "PictureOptions.h"
#include "Screenshot.h"
#include "Velkor/LA/LA.h"
#include "Velkor/LA/LATonePages.h"
#include "ZVAPI/AddressMap/VelkorMultiPatchTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorSinglePatchTrussWerk.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVCore/UI/Pages/PageContainers.h"
#include "ZVCore/UI/RxColorManager.h"
#include "ZVCore/UI/ZVImageSelect.h"
#include "ZVCore/UI/ZVKnob.h"

// Names of this file stay its own where test files are compiled together.
namespace LATonePageScreenshotTests {

using namespace zv;
using namespace zv::sp;
using namespace Velkor::LA;
using PageFixtures::Page;

namespace {

SynthPathMap<Parm> laToneParams() {
  SynthPathMap<Parm> out;
  for (const auto& entry : laToneWerk().map()) {
    for (const auto& [path, p] : entry.werk.truss()->parms) out.emplace(entry.path + path, p.prefixed(entry.path));
  }
  return out;
}

bool laShows(const QWidget* w) { return w && !w->isHidden() && alpha(w) > 0.0; }

}  // namespace

TEST(LATonePageScreenshot, PcmAndSynthPartialsAndPitchPalettes) {
  Page page(laToneController());
  const auto& truss = *laToneWerk().truss();
  SynthPathInts values = truss.allValues(truss.core.initBodyData);
  // Structure 3 (value 2): partial 1 plays a bank 2 loop, partial 2 stays a saw; partial 3 on
  // with a pitch envelope that rises from below the centre.
  values.set({common, structure, i(0)}, 2);
  values.set({tone, i(0), wave}, 3);
  values.set({tone, i(0), pcm, wave}, 40);
  values.set({common, tone, i(2), on}, 1);
  const int levels[] = {20, 80, 60, 50, 40};
  for (int k = -1; k < 4; ++k) values.set({tone, i(2), pitch, env, level, i(k)}, levels[k + 1]);
  for (int k = 0; k < 4; ++k) values.set({tone, i(2), pitch, env, sp::time, i(k)}, 20 + 15 * k);
  values.set({tone, i(2), pitch, env, depth}, 6);
  page.flow.params(laToneParams());
  page.flow.replace(values, {{{common}, "Warm Saws"}});
  page.root->set(std::make_shared<RxColorManager>(std::vector<std::string>{"#3bd1ff", "#ff5a7a", "#f4c542", "#9a7bff"}));
  page.root->view()->resize(1400, 860);
  page.root->view()->show();
  QApplication::processEvents();

  // The structures show their pictures at the size the page gives them; every structure has
  // its picture, drawn at the select's size.
  for (const SynthPath& path : {SynthPath{common, structure, i(0)}, SynthPath{common, structure, i(1)}}) {
    auto* select = page.item<ZVImageSelect>(path, page.root->child("struct"));
    ASSERT_NE(select, nullptr) << path.stringPath();
    EXPECT_FALSE(select->valueImage().isNull()) << path.stringPath();
    EXPECT_EQ(select->options().size(), 13u) << path.stringPath();
    EXPECT_EQ(PictureOptions::withoutPicture(*select), std::vector<std::string>{}) << path.stringPath();
    for (const auto& [value, name] : select->options()) EXPECT_EQ(select->img(name).size(), QSize(160, 60)) << name;
  }

  auto* paged = dynamic_cast<PagedEditorController*>(page.root.get());
  ASSERT_NE(paged, nullptr);
  paged->setIndex(0);
  QApplication::processEvents();
  ASSERT_TRUE(paged->controllers().count({partial}));
  auto* partialPage = paged->controllers().at({partial});
  EXPECT_EQ(partialPage->ownPrefix(), (SynthPath{tone, i(0)}));
  auto* pitchPanel = partialPage->child("pitch");
  ASSERT_NE(pitchPanel, nullptr);
  // A PCM partial: no pulse width, the sample select, the filter faded.
  EXPECT_FALSE(laShows(page.item<QWidget>({pw}, pitchPanel)));
  EXPECT_TRUE(laShows(page.item<QWidget>({pcm, wave}, pitchPanel)));
  ASSERT_NE(partialPage->child("filter"), nullptr);
  EXPECT_LT(alpha(partialPage->child("filter")->view()), 1.0);
  EXPECT_GT(alpha(partialPage->child("filter")->view()), 0.0);
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "la-tone-partial-1-pcm"));

  // Page "2": the pair's synthesizer partial.
  paged->setIndex(1);
  QApplication::processEvents();
  EXPECT_EQ(partialPage->ownPrefix(), (SynthPath{tone, i(1)}));
  EXPECT_TRUE(laShows(page.item<QWidget>({pw}, pitchPanel)));
  EXPECT_FALSE(laShows(page.item<QWidget>({pcm, wave}, pitchPanel)));
  EXPECT_EQ(alpha(partialPage->child("filter")->view()), 1.0);
  EXPECT_EQ(alpha(partialPage->view()), 1.0);
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "la-tone-partial-2-synth"));

  // "Pitch": the four partials side by side; partial 4 is off and fades.
  paged->setIndex(4);
  QApplication::processEvents();
  ASSERT_TRUE(paged->controllers().count({pitch}));
  auto* palettes = paged->controllers().at({pitch});
  std::vector<PatchEditorController*> copies;
  for (int n = 0; n < 4; ++n) {
    auto* copy = palettes->child("pal" + std::to_string(n));
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->child("vc"), nullptr);
    copies.push_back(copy);
  }
  EXPECT_FALSE(laShows(page.item<QWidget>({pw}, copies[0]->child("vc"))));
  EXPECT_TRUE(laShows(page.item<QWidget>({pw}, copies[1]->child("vc"))));
  EXPECT_EQ(alpha(copies[2]->view()), 1.0);
  EXPECT_LT(alpha(copies[3]->view()), 1.0);
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "la-tone-pitch-palettes"));

  paged->setIndex(5);
  QApplication::processEvents();
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "la-tone-filter-palettes"));
}

}  // namespace LATonePageScreenshotTests
