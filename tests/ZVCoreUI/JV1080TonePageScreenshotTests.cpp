// The JV/XP tone page and the four-tone palette columns built from their descriptions by the
// real view layer, fed a voice, and written to build/screenshots/ for anyone to look at.

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>
#include <string>
#include <vector>

#include "PageFixture.h"
#include "Screenshot.h"
#include "Velkor/JV1080/JV1080.h"
#include "Velkor/JV1080/JV1080Pages.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVCore/UI/LabeledViews.h"
#include "ZVCore/UI/RxColorManager.h"
#include "ZVCore/UI/ZVKnob.h"
#include "ZVCore/UI/ZVLabeledControl.h"
#include "ZVCore/UI/ZVSelect.h"

// Names of this file stay its own where test files are compiled together.
namespace JV1080TonePageScreenshotTests {

using namespace zv;
using namespace zv::sp;
using namespace Velkor::JV1080;
using PageFixtures::Page;

namespace {

SynthPathMap<Parm> voiceParms() {
  SynthPathMap<Parm> out;
  for (int n = 0; n < 4; ++n) {
    const SynthPath prefix{tone, i(n)};
    for (const auto& p : jv1080VoiceToneParms()) out.emplace(prefix + p.path, p.prefixed(prefix));
  }
  return out;
}

// The initial voice with envelopes that move, tone 2 off and tone 3 on a board's wave.
SynthPathInts sampleVoice() {
  const auto& truss = *xp80VoiceWerk()->truss();
  SynthPathInts values = truss.allValues(truss.core.initBodyData);
  for (int n = 0; n < 4; ++n) {
    const SynthPath at{tone, i(n)};
    values.set(at + SynthPath{on}, n == 1 ? 0 : 1);
    values.set(at + SynthPath{pitch, env, level, i(0)}, 100);
    values.set(at + SynthPath{pitch, env, level, i(1)}, 30);
    values.set(at + SynthPath{pitch, env, sp::time, i(0)}, 40);
    values.set(at + SynthPath{pitch, env, sp::time, i(1)}, 60);
    values.set(at + SynthPath{filter, env, level, i(0)}, 127);
    values.set(at + SynthPath{filter, env, level, i(1)}, 80);
    values.set(at + SynthPath{filter, env, level, i(2)}, 60);
    values.set(at + SynthPath{filter, env, sp::time, i(1)}, 50);
    values.set(at + SynthPath{amp, env, sp::time, i(1)}, 40);
    values.set(at + SynthPath{amp, env, level, i(2)}, 90);
    values.set(at + SynthPath{amp, env, sp::time, i(3)}, 60);
  }
  values.set({tone, i(2), wave, group}, 2);
  values.set({tone, i(2), wave, group, id}, 2);
  return values;
}

std::shared_ptr<RxColorManager> colours() {
  return std::make_shared<RxColorManager>(std::vector<std::string>{"#093aba", "#a9dd36", "#0303fd", "#03ff0d"});
}

}  // namespace

TEST(JV1080TonePageScreenshot, OneTone) {
  Page page(jv1080ToneController());
  page.flow.params(voiceParms());
  page.flow.replace(sampleVoice());
  page.root->set(colours());
  page.root->view()->resize(1500, 900);
  page.root->view()->show();
  QApplication::processEvents();
  EXPECT_EQ(page.root->ownPrefix(), (SynthPath{tone, i(0)}));
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "jv1080-tone-page"));

  // The LFO switcher on "2": the wave select edits the second LFO of the tone shown.
  auto* lfoPage = page.root->child("lfo");
  ASSERT_NE(lfoPage, nullptr);
  auto* lfoSwitch = dynamic_cast<ZVSegmentedControl*>(lfoPage->switchCtrl());
  ASSERT_NE(lfoSwitch, nullptr);
  lfoSwitch->clickSegment(1);
  QApplication::processEvents();
  EXPECT_EQ(lfoPage->ownPrefix(), (SynthPath{lfo, i(1)}));
  auto* waveSelect = page.item<ZVBaseDropdown>({wave}, lfoPage);
  ASSERT_NE(waveSelect, nullptr);
  waveSelect->selectValue(3);
  QApplication::processEvents();
  ASSERT_FALSE(page.module->paramValues().empty());
  EXPECT_EQ(page.module->paramValues().back(), (SynthPathInts{{{tone, i(0), lfo, i(1), wave}, 3}}));

  // Tone 2 is off: the page shows it dimmed; tone 1 is not.
  EXPECT_DOUBLE_EQ(alpha(page.root->view()), 1.0);
  page.root->setIndex(1);
  QApplication::processEvents();
  EXPECT_EQ(page.root->ownPrefix(), (SynthPath{tone, i(1)}));
  EXPECT_DOUBLE_EQ(alpha(page.root->view()), 0.4);
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "jv1080-tone-page-tone-2-off"));
}

TEST(JV1080TonePageScreenshot, PaletteColumns) {
  struct Column {
    const char* name;
    PatchController page;
    int width, height;
  };
  const Column columns[] = {
      {"jv1080-palette-pitch", jv1080PitchPaletteController(), 320, 560},
      {"jv1080-palette-filter", jv1080FilterPaletteController(), 320, 560},
      {"jv1080-palette-amp", jv1080AmpPaletteController(), 320, 520},
      {"jv1080-palette-lfo", jv1080LFOPaletteController(), 320, 520},
      {"jv1080-palette-pan", jv1080PanPaletteController(), 320, 420},
  };
  for (const auto& c : columns) {
    SCOPED_TRACE(c.name);
    // Four copies, as the voice page wraps each column.
    Page page(PatchController::palettes(c.page, 4, SynthPath{tone}, "Tone", "JVTest"));
    page.flow.params(voiceParms());
    page.flow.replace(sampleVoice());
    page.root->set(colours());
    page.root->view()->resize(c.width * 4, c.height);
    page.root->view()->show();
    QApplication::processEvents();
    // Tone 2 is off: its column alone is dimmed.
    for (int n = 0; n < 4; ++n) {
      auto* column = page.root->child("pal" + std::to_string(n));
      ASSERT_NE(column, nullptr) << n;
      EXPECT_DOUBLE_EQ(alpha(column->view()), n == 1 ? 0.4 : 1.0) << n;
    }
    EXPECT_TRUE(saveScreenshot(*page.root->view(), c.name));
  }
}

}  // namespace JV1080TonePageScreenshotTests
