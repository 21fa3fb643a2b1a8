// The Proteus 2000 family's pages, built from their descriptions by the real view layer and fed
// the library's own initial data; written to build/screenshots/ for anyone to look at.

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>
#include <string>
#include <vector>

#include "PageFixture.h"
#include "Sablo/P2K/P2K.h"
#include "Screenshot.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Vocabulary/Random.h"
#include "ZVCore/UI/Pages/PageContainers.h"
#include "ZVCore/UI/Pages/PatchEditorController.h"
#include "ZVCore/UI/RxColorManager.h"
#include "ZVCore/UI/ZVKnob.h"
#include "ZVCore/UI/ZVSelect.h"

// Names of this file stay its own where test files are compiled together.
namespace Proteus2000ScreenshotTests {

using namespace zv;
using namespace zv::sp;
using PageFixtures::Page;

TEST(Proteus2000Screenshot, PresetMapPage) {
  namespace Map = Sablo::P2K::Map;
  const auto& truss = *Map::patchTruss();
  Page page(Map::Controller::controller());
  page.flow.params(truss.parms);
  page.flow.replace(truss.allValues(truss.core.initBodyData));
  page.root->set(std::make_shared<RxColorManager>(std::vector<std::string>{"#FDC63F", "#4080ff", "#a3e51e"}));
  page.root->view()->resize(1100, 620);
  page.root->view()->show();
  QApplication::processEvents();

  auto* paged = dynamic_cast<PagedEditorController*>(page.root.get());
  ASSERT_NE(paged, nullptr);
  paged->setIndex(3);
  QApplication::processEvents();
  // Program 100: the fourth page's fifth panel, its preset menu labelled with the program and
  // naming the user presets, -1 "Off" among them.
  PatchEditorController* program = nullptr;
  for (const auto& [key, controller] : paged->controllers()) {
    if (auto* child = controller->child("pgm4"); child && child->index() == 100) program = child;
  }
  ASSERT_NE(program, nullptr);
  auto* presetMenu = page.item<ZVSelect>({preset}, program);
  ASSERT_NE(presetMenu, nullptr);
  EXPECT_EQ(presetMenu->label(), "Pgm 100");
  EXPECT_EQ(presetMenu->value(), 100);
  EXPECT_EQ(presetMenu->options().at(-1), "Off");
  EXPECT_EQ(presetMenu->options().at(100), "0.100");
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "proteus2000-map-page"));
}

// The voice editor over a random preset of the Proteus 2000's own ROM, every value inside its
// span (the same seed each run): Common, Layer 1, Pitch, Filter, Amp and L1 Cords.
TEST(Proteus2000Screenshot, VoiceEditorPages) {
  namespace Voice = Sablo::P2K::Voice;
  const auto truss = Voice::patchTruss(4);
  std::uint32_t seed = 2000;
  ScopedRandomSource source([&seed](std::uint32_t bound) {
    seed = seed * 1103515245u + 12345u;
    return bound == 0 ? 0u : (seed >> 8) % bound;
  });
  SynthPathInts values = truss->randomize();
  // Layer 2 off its instrument: dimmed where it shows.
  values.set({layer, i(1), instr}, 0);
  values.set({layer, i(1), instr, bank}, 4);
  Page page(Voice::Controller::controller());
  page.flow.params(truss->parms);
  page.flow.replace(values);
  page.root->set(std::make_shared<RxColorManager>(std::vector<std::string>{"#FDC63F", "#4080ff", "#a3e51e", "#ff7a45"}));
  page.root->view()->resize(1500, 900);
  page.root->view()->show();
  QApplication::processEvents();
  auto* paged = dynamic_cast<PagedEditorController*>(page.root.get());
  ASSERT_NE(paged, nullptr);

  struct Shot {
    int index;
    SynthPath key;
    const char* file;
  };
  const Shot shots[] = {
      {0, {common}, "proteus2000-voice-common"}, {1, {layer}, "proteus2000-voice-layer1"}, {5, {pitch}, "proteus2000-voice-pitch"},
      {6, {filter}, "proteus2000-voice-filter"}, {7, {amp}, "proteus2000-voice-amp"},      {8, {layer, mtrx}, "proteus2000-voice-l1-cords"},
  };
  for (const auto& shot : shots) {
    SCOPED_TRACE(shot.file);
    paged->setIndex(shot.index);
    QApplication::processEvents();
    ASSERT_TRUE(paged->controllers().count(shot.key));
    EXPECT_TRUE(saveScreenshot(*page.root->view(), shot.file));
  }

  // The Common page edits the preset level: the second link's volume knob shows its value.
  auto* commonPage = paged->controllers().at({sp::common});
  auto* link1 = commonPage->child("tr") ? commonPage->child("tr")->child("link1") : nullptr;
  ASSERT_NE(link1, nullptr);
  auto* linkVolume = page.item<ZVKnob>({volume}, link1);
  ASSERT_NE(linkVolume, nullptr);
  const int linkVolumeValue = *values[{sp::link, i(1), volume}];
  EXPECT_EQ(linkVolume->value(), linkVolumeValue);

  // "Layer 3" shows the one layer page under [layer, i(2)].
  paged->setIndex(3);
  QApplication::processEvents();
  auto* layerPage = paged->controllers().at({layer});
  EXPECT_EQ(layerPage->ownPrefix(), (SynthPath{layer, i(2)}));
  auto* topLeft = layerPage->child("top") ? layerPage->child("top")->child("tl") : nullptr;
  ASSERT_NE(topLeft, nullptr);
  auto* instrument = page.item<ZVSelect>({instr}, topLeft);
  ASSERT_NE(instrument, nullptr);
  const int instrumentValue = *values[{layer, i(2), instr}];
  EXPECT_EQ(instrument->value(), instrumentValue);
  EXPECT_EQ(instrument->options().size(), 1211u);
}

// The setup page of a 16- and a 32-channel model over our initial setup, one part switched
// off: "Main", then the last channel page.
TEST(Proteus2000Screenshot, SetupPages) {
  namespace Setup = Sablo::P2K::Setup;
  const auto& truss = *Setup::patchTruss();
  struct Shot {
    const Sablo::P2K::Model& model;
    const char* file;
    int lastPart;
    const char* lastLabel;
    bool outputFormat;
  };
  const Shot shots[] = {
      {Sablo::B3::model(), "proteus2000-setup-16", 15, "16 Preset", false},
      {Sablo::Proteus2000::model(), "proteus2000-setup-32", 31, "16B Preset", true},
  };
  for (const auto& shot : shots) {
    SCOPED_TRACE(shot.file);
    SynthPathInts values = truss.allValues(truss.core.initBodyData);
    values.set({part, i(shot.lastPart - 2), on}, 0);
    Page page(Setup::Controller::controller(shot.model));
    page.flow.params(truss.parms);
    page.flow.replace(values);
    page.root->set(std::make_shared<RxColorManager>(std::vector<std::string>{"#A25DB8", "#5EB893", "#B89C5E", "#5F5363"}));
    page.root->view()->resize(1300, 760);
    page.root->view()->show();
    QApplication::processEvents();
    auto* paged = dynamic_cast<PagedEditorController*>(page.root.get());
    ASSERT_NE(paged, nullptr);
    auto* main = paged->controllers().at({common});
    auto* format = page.item<QWidget>({out, form}, main);
    ASSERT_NE(format, nullptr);
    EXPECT_EQ(format->isHidden() || alpha(format) == 0.0, !shot.outputFormat);
    auto* fxChannel = page.item<ZVSelect>({fx, channel}, main);
    ASSERT_NE(fxChannel, nullptr);
    EXPECT_EQ(fxChannel->options().size(), static_cast<std::size_t>(shot.model.channelCount + 1));
    EXPECT_EQ(fxChannel->options().at(-1), "Master FX");
    EXPECT_TRUE(saveScreenshot(*page.root->view(), std::string(shot.file) + "-main"));

    paged->setIndex(static_cast<int>(shot.model.channelCount / 8));
    QApplication::processEvents();
    auto* channels = paged->controllers().at({part});
    auto* last = channels->child("ch7");
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->index(), shot.lastPart);
    auto* preset = page.item<ZVSelect>({sp::preset}, last);
    ASSERT_NE(preset, nullptr);
    EXPECT_EQ(preset->label(), shot.lastLabel);
    EXPECT_TRUE(saveScreenshot(*page.root->view(), std::string(shot.file) + "-parts"));
  }
}

// The arpeggio pattern page over our initial pattern with an "End" at step 6: steps 7-32 dimmed,
// step 6's other knobs hidden.
TEST(Proteus2000Screenshot, ArpPatternPage) {
  namespace Arp = Sablo::P2K::ArpPattern;
  const auto& truss = *Arp::patchTruss();
  SynthPathInts values = truss.allValues(truss.core.initBodyData);
  for (int k = 0; k < 5; ++k) values.set({step, i(k), note}, 3 * k - 6);
  values.set({step, i(5), note}, Arp::endValue);
  Page page(Arp::Controller::controller());
  page.flow.params(truss.parms);
  page.flow.replace(values);
  page.root->set(std::make_shared<RxColorManager>(std::vector<std::string>{"#A25DB8", "#5EB893", "#B89C5E"}));
  page.root->view()->resize(1500, 620);
  page.root->view()->show();
  QApplication::processEvents();
  auto* end = page.root->child("step5");
  ASSERT_NE(end, nullptr);
  auto* endVelo = page.item<QWidget>({velo}, end);
  ASSERT_NE(endVelo, nullptr);
  EXPECT_TRUE(endVelo->isHidden() || alpha(endVelo) == 0.0);
  auto* lastNote = page.item<ZVKnob>({note}, page.root->child("step31"));
  ASSERT_NE(lastNote, nullptr);
  EXPECT_EQ(lastNote->label(), "Step 32");
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "proteus2000-arp-page"));
}

// The tuning page over our initial table (equal temperament), on its last tab: octaves 8-10,
// the top one ending at G8.
TEST(Proteus2000Screenshot, TuningPage) {
  namespace Tuning = Sablo::P2K::Tuning;
  const auto& truss = *Tuning::patchTruss();
  SynthPathInts values = truss.allValues(truss.core.initBodyData);
  values.set({key, i(127), fine}, 32);
  Page page(Tuning::Controller::controller());
  page.flow.params(truss.parms);
  page.flow.replace(values);
  page.root->set(std::make_shared<RxColorManager>(std::vector<std::string>{"#A25DB8", "#5EB893", "#B89C5E"}));
  page.root->view()->resize(1300, 700);
  page.root->view()->show();
  QApplication::processEvents();
  auto* paged = dynamic_cast<PagedEditorController*>(page.root.get());
  ASSERT_NE(paged, nullptr);
  auto* table = page.item<ZVSelect>({number});
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->options().size(), 12u);
  EXPECT_EQ(table->options().at(11), "User 12");
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "proteus2000-tuning-page"));

  paged->setIndex(2);
  QApplication::processEvents();
  auto* range = paged->controllers().at({sp::range});
  auto* top = range->child("oct2");
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->index(), 10);
  auto* g8 = page.item<ZVKnob>({coarse}, top->child("key7"));
  ASSERT_NE(g8, nullptr);
  EXPECT_EQ(g8->label(), "G8");
  EXPECT_EQ(g8->value(), 127);
  EXPECT_EQ(page.item<ZVKnob>({fine}, top->child("key7"))->value(), 32);
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "proteus2000-tuning-top"));
}

}  // namespace Proteus2000ScreenshotTests
