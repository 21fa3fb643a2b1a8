// The FS1R voice editor built from its description by the real view layer, fed the initial
// voice, and each of its sixteen pages written to build/screenshots/ for anyone to look at.

#include <gtest/gtest.h>

#include <QApplication>
#include <cctype>
#include <string>

#include "Omberly/FS1R/FS1R.h"
#include "Omberly/FS1R/FS1RPages.h"
#include "PageFixture.h"
#include "Screenshot.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVCore/UI/FMAlgorithmControl.h"
#include "ZVCore/UI/Pages/PageContainers.h"
#include "ZVCore/UI/RxColorManager.h"
#include "ZVCore/UI/ZVImageSelect.h"

// Names of this file stay its own where test files are compiled together.
namespace FS1RVoicePageScreenshotTests {

using namespace zv;
using namespace zv::sp;
using PageFixtures::Page;

namespace {

SynthPathInts sampleVoice() {
  const auto& truss = *Omberly::FS1R::voiceTruss();
  SynthPathInts values = truss.allValues(truss.core.initBodyData);
  // Something to see beyond operator 1: a second carrier with a slower envelope.
  values.set({algo}, 5);
  values.set({op, i(1), voiced, amp, env, level}, 80);
  values.set({op, i(1), voiced, amp, env, sp::time, i(0)}, 40);
  values.set({op, i(1), unvoiced, amp, env, level}, 60);
  return values;
}

struct VoicePage {
  Page page{Omberly::FS1R::voiceController()};
  std::shared_ptr<RxColorManager> colours = std::make_shared<RxColorManager>(std::vector<std::string>{"#4acd7d", "#22bdff", "#fd4f45"});

  VoicePage() {
    SynthPathMap<Parm> parms;
    for (const auto& p : Omberly::FS1R::voiceParms()) parms.emplace(p.path, p);
    page.flow.params(parms);
    page.flow.replace(sampleVoice());
    page.root->set(colours);
    page.root->view()->resize(1400, 900);
    page.root->view()->show();
    QApplication::processEvents();
  }
};

}  // namespace

TEST(FS1RVoicePageScreenshot, SixteenPagesOfTheInitialVoice) {
  {
    VoicePage shown;
    auto& page = shown.page;
    auto* graph = page.item<FMAlgorithmControl>({algo}, page.root->child("algo"));
    ASSERT_NE(graph, nullptr);
    ASSERT_TRUE(graph->algorithm());
    EXPECT_EQ(graph->algorithm()->outputOps, Omberly::FS1R::algorithms()[5].outputOps);
    EXPECT_EQ(graph->opContainers().size(), 8u);

    // Switching through every page in one view; the eight operator pages are one controller
    // shown with eight indexes.
    auto* paged = dynamic_cast<PagedEditorController*>(page.root.get());
    ASSERT_NE(paged, nullptr);
    for (int k = 0; k < 16; ++k) {
      page.root->setIndex(k);
      QApplication::processEvents();
    }
    EXPECT_EQ(paged->controllers().size(), 9u);
  }
  // Each page drawn in a view of its own.
  const auto& labels = Omberly::FS1R::voicePageLabels();
  for (int k = 0; k < 16; ++k) {
    VoicePage shown;
    shown.page.root->setIndex(k);
    QApplication::processEvents();
    std::string name = labels[static_cast<std::size_t>(k)];
    for (auto& c : name) c = c == ' ' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_TRUE(saveScreenshot(*shown.page.root->view(), "fs1r-voice-" + std::to_string(k) + "-" + name)) << k;
  }
}

// The algorithm select offers the 88 algorithms as the library's pictures, each its own, and
// shows the voice's algorithm.
TEST(FS1RVoicePageScreenshot, TheAlgorithmSelectShowsEachAlgorithmsPicture) {
  VoicePage shown;
  auto* select = shown.page.item<ZVImageSelect>({algo});
  ASSERT_NE(select, nullptr);
  ASSERT_EQ(select->options().size(), 88u);
  const auto views = select->itemViews();
  ASSERT_EQ(views.size(), 88u);
  ASSERT_FALSE(views[0]->templateImage().isNull());
  for (std::size_t k = 1; k < views.size(); ++k) {
    ASSERT_FALSE(views[k]->templateImage().isNull()) << k;
    EXPECT_NE(views[k]->templateImage(), views[k - 1]->templateImage()) << k;
  }
  EXPECT_EQ(select->value(), 5);
  EXPECT_FALSE(select->valueImage().isNull());
  EXPECT_TRUE(select->img("fs1r-algo-89.pdf").isNull());
}

}  // namespace FS1RVoicePageScreenshotTests
