// The JD-800 voice and special setup pages built from their descriptions by the real view
// layer, fed the initial data, and written to build/screenshots/ for anyone to look at.

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>
#include <string>
#include <vector>

#include "PageFixture.h"
#include "Screenshot.h"
#include "Velkor/JD800/JD800.h"
#include "Velkor/JD800/JD800Pages.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVCore/UI/Pages/PageContainers.h"
#include "ZVCore/UI/RxColorManager.h"
#include "ZVCore/UI/ZVKnob.h"
#include "ZVCore/UI/ZVSelect.h"

// Names of this file stay its own where test files are compiled together.
namespace JD800PageScreenshotTests {

using namespace zv;
using namespace zv::sp;
using namespace Velkor::JD800;
using PageFixtures::Page;

namespace {

// Flattens a map of werks into one table keyed by full path, the form the page's flow takes for
// its parameters.
SynthPathMap<Parm> paramsOf(const BlockMap& map) {
  SynthPathMap<Parm> out;
  for (const auto& entry : map) {
    // The entry's path goes in front of both the key and the parameter itself, so the two agree: a
    // parameter at wave/number in an entry at tone/0 is filed under tone/0/wave/number. emplace
    // keeps the first parameter if two entries yield the same full path.
    for (const auto& [path, p] : entry.werk.truss()->parms) out.emplace(entry.path + path, p.prefixed(entry.path));
  }
  return out;
}

// Decodes the truss's own initial body data into values by path. The caller gets its own set, so a
// test can overwrite single values before feeding the page.
SynthPathInts valuesOf(const MultiWerkRef& werk) { return werk->truss()->allValues(werk->truss()->core.initBodyData); }

std::shared_ptr<RxColorManager> colours() {
  return std::make_shared<RxColorManager>(std::vector<std::string>{"#8adb2d", "#a915e8", "#9aec2c", "#a60bff"});
}

}  // namespace

TEST(JD800PageScreenshot, VoicePage) {
  Page page(voiceController(false));
  page.flow.params(paramsOf(voiceMap()));
  SynthPathInts values = valuesOf(voiceWerk());
  // Tone B on and playing a card wave, group A in order 8 with its second block off.
  values.set({common, tone, i(1), on}, 1);
  // Block indices count from 0, so the loop below writes 1, 0, 1, 1 and leaves only b == 1 off.
  values.set({fx, i(0), seq}, 8);
  for (int b = 0; b < 4; ++b) values.set({fx, i(0), part, i(b), on}, b == 1 ? 0 : 1);
  // Envelope levels start at index -1, one ahead of the times: 20 is the level before time 0, and
  // 90 is the level at index 0.
  values.set({tone, i(0), pitch, env, level, i(-1)}, 20);
  values.set({tone, i(0), pitch, env, level, i(0)}, 90);
  values.set({tone, i(0), pitch, env, sp::time, i(0)}, 40);
  values.set({tone, i(0), pitch, env, sp::time, i(1)}, 60);
  values.set({tone, i(0), filter, env, sp::time, i(0)}, 20);
  values.set({tone, i(0), filter, env, level, i(0)}, 100);
  values.set({tone, i(0), filter, env, level, i(1)}, 60);
  values.set({tone, i(0), filter, env, level, i(2)}, 40);
  values.set({tone, i(0), amp, env, sp::time, i(3)}, 50);
  page.flow.replace(values);
  page.root->set(colours());
  page.root->view()->resize(1400, 900);
  page.root->view()->show();
  // Showing and resizing post events to Qt's queue; they have to be handled before the picture is
  // taken, or it could miss the layout and painting.
  QApplication::processEvents();
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "jd800-voice-common"));

  auto* paged = dynamic_cast<PagedEditorController*>(page.root.get());
  ASSERT_NE(paged, nullptr);
  // Index 0 is not a tone, so tone A, which is tone/0 in the values, sits at index 1.
  paged->setIndex(1);
  QApplication::processEvents();
  const auto& shown = paged->controllers();
  ASSERT_TRUE(shown.count({tone}));
  EXPECT_EQ(shown.at({tone})->ownPrefix(), (SynthPath{tone, i(0)}));
  auto* waveSelect = page.item<ZVBaseDropdown>({wave, number}, shown.at({tone})->child("pitch"));
  ASSERT_NE(waveSelect, nullptr);
  // No value set above touches tone A's wave group, so the menu follows the initial data and has
  // to list the internal waves.
  EXPECT_EQ(waveSelect->options(), internalWaveOptions());
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "jd800-voice-tone-a"));

  // Nothing on this page is looked up; the test only requires that its picture can be saved.
  paged->setIndex(5);
  QApplication::processEvents();
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "jd800-voice-pitch-palettes"));
}

TEST(JD800PageScreenshot, SpecialSetupKeyPage) {
  Page page(specialSetupController());
  page.flow.params(paramsOf(specialSetupMap()));
  const auto& truss = *specialSetupWerk()->truss();
  // The names from the same initial data go in along with the values, which the voice test does
  // without.
  page.flow.replace(valuesOf(specialSetupWerk()), truss.allNames(truss.core.initBodyData));
  page.root->set(colours());
  page.root->view()->resize(1400, 900);
  page.root->view()->show();
  QApplication::processEvents();
  auto* paged = dynamic_cast<PagedEditorController*>(page.root.get());
  ASSERT_NE(paged, nullptr);
  paged->setIndex(3);
  QApplication::processEvents();
  ASSERT_TRUE(paged->controllers().count({note}));
  auto* keys = paged->controllers().at({note});
  // The child is called "tone", but its values live under note; page index 3 has to open on key
  // 24.
  EXPECT_EQ(keys->child("tone")->ownPrefix(), (SynthPath{note, i(24)}));
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "jd800-special-setup-keys"));
}

}  // namespace JD800PageScreenshotTests
