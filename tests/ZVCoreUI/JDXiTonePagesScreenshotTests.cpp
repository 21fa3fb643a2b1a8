// The JD-Xi's digital and analog synth tone pages built from their descriptions by the real view
// layer, fed a tone with a few values changed, and written to build/screenshots/ for anyone to
// look at.

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>
#include <string>
#include <vector>

#include "PageFixture.h"
#include "Screenshot.h"
#include "Velkor/JDXi/JDXi.h"
#include "Velkor/JDXi/JDXiTonePages.h"
#include "ZVAPI/AddressMap/VelkorMultiPatchTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorSinglePatchTrussWerk.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVCore/UI/Pages/PageContainers.h"
#include "ZVCore/UI/RxColorManager.h"
#include "ZVCore/UI/ZVKnob.h"
#include "ZVCore/UI/ZVSelect.h"

// Names of this file stay its own where test files are compiled together.
namespace JDXiTonePagesScreenshotTests {

using namespace zv;
using namespace zv::sp;
using namespace Velkor::JDXi;
using PageFixtures::Page;

namespace {

// Gathers the parms of every entry in the map into one table. Each entry's truss knows its parms
// by paths local to that entry, so the entry's path is put in front to get the full paths that the
// test values use.
SynthPathMap<Parm> paramsOf(const VelkorMultiPatchTrussWerk& werk) {
  SynthPathMap<Parm> out;
  for (const auto& entry : werk.map()) {
    // The key and the parm get the same prefix, so the two stay in step. emplace keeps the first
    // parm if a full path comes up twice.
    for (const auto& [path, p] : entry.werk.truss()->parms) out.emplace(entry.path + path, p.prefixed(entry.path));
  }
  return out;
}

SynthPathInts initValues(const VelkorMultiPatchTrussWerk& werk) {
  const auto& truss = *werk.truss();
  return truss.allValues(truss.core.initBodyData);
}

// Feeds the page and brings it on screen: parms first, then the values they describe, then colours
// and size. Events are processed last, so that pending layout and updates have run before the
// caller checks items or saves a picture.
void show(Page& page, const VelkorMultiPatchTrussWerk& werk, const SynthPathInts& values, int width, int height) {
  page.flow.params(paramsOf(werk));
  page.flow.replace(values);
  page.root->set(std::make_shared<RxColorManager>(std::vector<std::string>{"#3bd1ff", "#ff5a7a", "#f4c542", "#9a7bff"}));
  page.root->view()->resize(width, height);
  page.root->view()->show();
  QApplication::processEvents();
}

// Tests the widget's own hidden flag rather than isVisible, so an item whose parent is not on
// screen can still count as shown. A faded item counts too as long as its alpha is above zero; a
// null widget does not.
bool shows(const QWidget* w) { return w && !w->isHidden() && alpha(w) > 0.0; }

}  // namespace

TEST(JDXiTonePagesScreenshot, DigitalPartialAndPalettes) {
  Page page(jdxiDigitalController());
  SynthPathInts values = initValues(*jdxiDigitalWerk());
  // Partial 1 a pulse-width square with a bypassed filter, partial 2 a PCM wave, partial 3 a
  // super saw, switched off; partial 1's LFO synced to tempo.
  const int waves[] = {2, 7, 6};
  for (int n = 0; n < 3; ++n) {
    values.set({partial, i(n), osc, wave}, waves[n]);
    values.set({common, partial, i(n), on}, n == 2 ? 0 : 1);
    // Each partial gets its own envelope, so the pictures differ: attack runs 10, 40, 70 and
    // sustain 70, 50, 30 for n = 0, 1, 2.
    values.set({partial, i(n), filter, env, attack}, 10 + 30 * n);
    values.set({partial, i(n), filter, env, decay}, 60);
    values.set({partial, i(n), filter, env, sustain}, 70 - 20 * n);
    values.set({partial, i(n), filter, env, release}, 40);
  }
  values.set({partial, i(0), filter, mode}, 0);
  values.set({partial, i(1), filter, mode}, 1);
  values.set({partial, i(0), lfo, tempo, sp::sync}, 1);
  values.set({partial, i(1), wave, number}, 40);
  show(page, *jdxiDigitalWerk(), values, 1400, 900);

  auto* paged = dynamic_cast<PagedEditorController*>(page.root.get());
  ASSERT_NE(paged, nullptr);

  // "P1": the partial page at partial/0.
  paged->setIndex(3);
  QApplication::processEvents();
  ASSERT_TRUE(paged->controllers().count({partial}));
  auto* partialPage = paged->controllers().at({partial});
  EXPECT_EQ(partialPage->ownPrefix(), (SynthPath{partial, i(0)}));
  // Wave 2 brings up the pulse-width controls, while the wave number belongs to wave 7 and the
  // detune to wave 6. With sync on, the note takes the place of the LFO rate; the modulation LFO
  // keeps its own rate.
  EXPECT_TRUE(shows(page.item<ZVKnob>({pw, mod, depth}, partialPage)));
  EXPECT_FALSE(shows(page.item<QWidget>({wave, number}, partialPage)));
  EXPECT_FALSE(shows(page.item<QWidget>({saw, detune}, partialPage)));
  EXPECT_FALSE(shows(page.item<QWidget>({lfo, rate}, partialPage)));
  EXPECT_TRUE(shows(page.item<QWidget>({lfo, sp::sync, note}, partialPage)));
  EXPECT_TRUE(shows(page.item<QWidget>({mod, lfo, rate}, partialPage)));
  ASSERT_NE(partialPage->child("filter"), nullptr);
  // The bypass fades the filter panel alone, and the page around it stays at full alpha.
  EXPECT_LT(alpha(partialPage->child("filter")->view()), 1.0);
  EXPECT_EQ(alpha(partialPage->view()), 1.0);
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "jdxi-digital-p1"));

  // "P3": the same page at partial/2, faded: partial 3 is off.
  paged->setIndex(5);
  QApplication::processEvents();
  // Pages 3 and 5 share one controller, so the pointer taken for "P1" is still good here and only
  // its prefix has moved, from partial/0 to partial/2.
  EXPECT_EQ(partialPage->ownPrefix(), (SynthPath{partial, i(2)}));
  EXPECT_LT(alpha(partialPage->view()), 1.0);
  EXPECT_TRUE(shows(page.item<QWidget>({saw, detune}, partialPage)));

  // "Pitch/Filter/Amp": each column by its own partial.
  paged->setIndex(0);
  QApplication::processEvents();
  ASSERT_TRUE(paged->controllers().count({pitch}));
  auto* palettes = paged->controllers().at({pitch});
  std::vector<PatchEditorController*> elements;
  for (int n = 0; n < 3; ++n) {
    auto* copy = palettes->child("pal" + std::to_string(n));
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->child("vc"), nullptr);
    // The index in elements is the partial's number, so the checks below follow waves: 2, 7, 6 for
    // elements 0, 1, 2.
    elements.push_back(copy->child("vc"));
  }
  EXPECT_FALSE(shows(page.item<QWidget>({wave, number}, elements[0])));
  EXPECT_TRUE(shows(page.item<QWidget>({wave, number}, elements[1])));
  EXPECT_TRUE(shows(page.item<QWidget>({wave, gain}, elements[1])));
  EXPECT_FALSE(shows(page.item<QWidget>({saw, detune}, elements[1])));
  EXPECT_TRUE(shows(page.item<QWidget>({saw, detune}, elements[2])));
  EXPECT_TRUE(shows(page.item<QWidget>({pw}, elements[0])));
  // Partial 3 is off, which fades the "vc" element inside its column and not the column itself.
  EXPECT_LT(alpha(elements[2]->view()), 1.0);
  EXPECT_EQ(alpha(elements[0]->view()), 1.0);
  EXPECT_EQ(alpha(palettes->child("pal2")->view()), 1.0);
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "jdxi-digital-pitch-filter-amp"));

  paged->setIndex(1);
  QApplication::processEvents();
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "jdxi-digital-lfo"));
  paged->setIndex(2);
  QApplication::processEvents();
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "jdxi-digital-common"));
}

TEST(JDXiTonePagesScreenshot, AnalogPage) {
  Page page(jdxiAnalogController());
  SynthPathInts values = initValues(*jdxiAnalogWerk());
  values.set({common, filter, env, attack}, 20);
  values.set({common, filter, env, decay}, 70);
  values.set({common, filter, env, sustain}, 50);
  values.set({common, filter, env, release}, 60);
  values.set({common, amp, env, attack}, 5);
  values.set({common, amp, env, decay}, 40);
  values.set({common, amp, env, sustain}, 100);
  values.set({common, amp, env, release}, 30);
  // Sync off and filter on are the starting state; the second half of the test flips both.
  values.set({common, lfo, tempo, sp::sync}, 0);
  values.set({common, filter, on}, 1);
  show(page, *jdxiAnalogWerk(), values, 1300, 700);

  // The root carries the common prefix, so items are looked up without it, while values are set by
  // their full paths.
  EXPECT_EQ(page.root->ownPrefix(), SynthPath{common});
  EXPECT_TRUE(shows(page.item<QWidget>({lfo, rate})));
  EXPECT_FALSE(shows(page.item<QWidget>({lfo, sp::sync, note})));
  ASSERT_NE(page.root->child("filter"), nullptr);
  EXPECT_EQ(alpha(page.root->child("filter")->view()), 1.0);
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "jdxi-analog"));

  // Tempo sync on and the filter off: the sync note instead of the rate, the filter page faded.
  page.flow.values({{{common, lfo, tempo, sp::sync}, 1}, {{common, filter, on}, 0}});
  QApplication::processEvents();
  EXPECT_FALSE(shows(page.item<QWidget>({lfo, rate})));
  EXPECT_TRUE(shows(page.item<QWidget>({lfo, sp::sync, note})));
  EXPECT_LT(alpha(page.root->child("filter")->view()), 1.0);
  // The amp panel must keep full alpha, which shows that the fade stays with the filter.
  EXPECT_EQ(alpha(page.root->child("amp")->view()), 1.0);
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "jdxi-analog-synced-filter-off"));
}

}  // namespace JDXiTonePagesScreenshotTests
