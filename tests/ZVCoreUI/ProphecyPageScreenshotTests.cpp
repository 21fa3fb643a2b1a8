// The Prophecy's global, arpeggiator and voice pages and the voice page's panels built from
// their descriptions by the real view layer, fed the initial data, and written to
// build/screenshots/.

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Drell/Prophecy/Prophecy.h"
#include "Drell/Prophecy/ProphecyPages.h"
#include "PageFixture.h"
#include "Screenshot.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVCore/UI/Pages/PatchEditorController.h"
#include "ZVCore/UI/RxColorManager.h"

// Names of this file stay its own where test files are compiled together.
namespace ProphecyPageScreenshotTests {

using namespace zv;
using namespace zv::sp;
using PageFixtures::Page;

namespace {

// Called after the page has been fed. The colours come from the module's own guide, and the
// pending events are processed so that layout and updates are done before a picture is taken.
void showProphecy(Page& page, int w, int h) {
  page.root->set(std::make_shared<RxColorManager>(Drell::Prophecy::moduleTruss()->colorGuide()));
  page.root->view()->resize(w, h);
  page.root->view()->show();
  QApplication::processEvents();
}

/// The initial voice, its oscillator set replaced by `oscSet` and its filters routed side by side.
void feedVoice(Page& page, int oscSet) {
  const auto& truss = *Drell::Prophecy::Voice::patchTruss();
  // Parameters go in before values, so the descriptions are already there when the values arrive.
  page.flow.params(truss.parms);
  auto values = truss.allValues(truss.core.initBodyData);
  // Both overrides are written into the map before replace(), so the page receives one complete
  // voice and never shows the unchanged initial one.
  values.set({osc, sp::select}, oscSet);
  values.set({filter, routing}, 2);
  page.flow.replace(values);
}

}  // namespace

TEST(ProphecyPageScreenshot, OscillatorPage) {
  Page page(Drell::Prophecy::Voice::oscPageController());
  feedVoice(page, 3);
  showProphecy(page, 1300, 720);
  auto* oscillator = page.root->child("osc");
  ASSERT_TRUE(oscillator);
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "prophecy-osc-std-mod-1"));
  // The switch and the index are set by separate calls; both get 1 so that they agree in the
  // picture.
  oscillator->selectSwitchIndex(1);
  oscillator->setIndex(1);
  QApplication::processEvents();
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "prophecy-osc-std-mod-2"));
  // On the physical models the second oscillator has no model of its own.
  page.flow.values(SynthPathInts{{SynthPath{osc, sp::select}, 9}});
  // Only the oscillator set was sent, through values() and not replace(), so the other voice
  // values and the index 1 chosen above still hold for the last picture.
  QApplication::processEvents();
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "prophecy-osc-brass-2"));
}

TEST(ProphecyPageScreenshot, VoicePages) {
  Page page(Drell::Prophecy::Voice::controller());
  feedVoice(page, 3);
  showProphecy(page, 1600, 820);
  auto* main = page.root->child("main");
  ASSERT_TRUE(main);
  // The order must follow the page indices, as names[k] labels the picture of page k: k = 1 is
  // saved as "prophecy-voice-filter-amp". A page added here also needs the loop bound raised.
  const char* names[] = {"osc", "filter-amp", "fx-ctrl", "perf"};
  for (int k = 0; k < 4; ++k) {
    main->selectSwitchIndex(k);
    main->setIndex(k);
    QApplication::processEvents();
    // EXPECT lets the remaining pages be written when one fails, and the streamed k tells which
    // one it was.
    EXPECT_TRUE(saveScreenshot(*page.root->view(), std::string("prophecy-voice-") + names[k])) << k;
  }
}

TEST(ProphecyPageScreenshot, EnvelopePanel) {
  Page page(Drell::Prophecy::Voice::envController());
  feedVoice(page, 0);
  showProphecy(page, 700, 420);
  // Each pair ties a switch index to its file name, so 4 gives the amp envelope and 5 the pitch
  // envelope; the other positions are not pictured.
  for (const auto& [index, name] : {std::pair{4, "prophecy-env-amp"}, std::pair{5, "prophecy-env-pitch"}}) {
    page.root->selectSwitchIndex(index);
    page.root->setIndex(index);
    QApplication::processEvents();
    EXPECT_TRUE(saveScreenshot(*page.root->view(), name)) << index;
  }
}

TEST(ProphecyPageScreenshot, GlobalPages) {
  Page page(Drell::Prophecy::Global::controller());
  const auto& truss = *Drell::Prophecy::Global::patchTruss();
  page.flow.params(truss.parms);
  page.flow.replace(truss.allValues(truss.core.initBodyData));
  showProphecy(page, 1300, 760);
  const char* names[] = {"main", "program", "controllers"};
  for (int k = 0; k < 3; ++k) {
    // The pages sit on the root itself, so the index is set there and not on a "main" child as for
    // the voice.
    page.root->setIndex(k);
    QApplication::processEvents();
    EXPECT_TRUE(saveScreenshot(*page.root->view(), std::string("prophecy-global-") + names[k])) << k;
  }
}

TEST(ProphecyPageScreenshot, ArpeggiatorPage) {
  Page page(Drell::Prophecy::Arp::controller());
  const auto& truss = *Drell::Prophecy::Arp::patchTruss();
  SynthPathMap<Parm> parms;
  SynthPathInts values;
  for (int k = 0; k < Drell::Prophecy::Arp::patternCount; ++k) {
    // The truss describes a single pattern while the page holds patternCount of them, so each path
    // is repeated under its pattern's index: for k = 2 a path p becomes i(2) + p. The differing
    // prefixes keep the patterns from overwriting each other.
    for (const auto& [path, parm] : truss.parms) parms.emplace(SynthPath{i(k)} + path, parm);
    for (const auto& [path, value] : truss.allValues(truss.core.initBodyData)) values.set(SynthPath{i(k)} + path, value);
  }
  // Fed once, after the loop, because replace() for each pattern would leave only the last one's
  // values.
  page.flow.params(parms);
  page.flow.replace(values);
  showProphecy(page, 1300, 700);
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "prophecy-arp"));
}

}  // namespace ProphecyPageScreenshotTests
