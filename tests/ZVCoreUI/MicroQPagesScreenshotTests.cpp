// The microQ's pages built from their descriptions by the real view layer, fed our initial
// data, and written to build/screenshots/ for anyone to look at.

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>
#include <string>
#include <vector>

#include "Fennix/MicroQ/MicroQ.h"
#include "Fennix/MicroQ/MicroQPages.h"
#include "PageFixture.h"
#include "PageShow.h"
#include "Screenshot.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVCore/UI/Pages/PageContainers.h"
#include "ZVCore/UI/Pages/PatchEditorController.h"
#include "ZVCore/UI/RxColorManager.h"
#include "ZVCore/UI/ZVKnob.h"
#include "ZVCore/UI/ZVLabeledControl.h"
#include "ZVCore/UI/ZVSelect.h"

// Names of this file stay its own where test files are compiled together.
namespace MicroQPagesScreenshotTests {

using namespace zv;
using namespace zv::sp;
using PageFixtures::Page;
namespace MicroQ = Fennix::MicroQ;

namespace {

/// The parameters with the names the editor publishes for sound bank A and the drum maps.
SynthPathMap<Parm> withBankNames(SynthPathMap<Parm> params) {
  // The numbers are written from 1 while the options count from 0, so n = 0 gives "A1: Init" and n
  // = 99 gives "A100: Init"; the twenty drum names run from "1: Init Drums" to "20: Init Drums".
  std::vector<std::string> sounds, drums;
  for (int n = 0; n < 100; ++n) sounds.push_back("A" + std::to_string(n + 1) + ": Init");
  for (int n = 0; n < 20; ++n) drums.push_back(std::to_string(n + 1) + ": Init Drums");
  // Each assignment puts a whole new Parm at its path, so whatever the map held there is replaced.
  // The map came in by value, which leaves the truss's own parameters as they were.
  params[{patch, i(0), name}] = Parm{.span = ParmSpan::opts(sounds)};
  params[{rhythm, name}] = Parm{.span = ParmSpan::opts(drums)};
  return params;
}

}  // namespace

// Sets two values in a copy of the initial body, shows the page in three given colours, and then
// reads the knobs by the text they display, not by their raw numbers.
TEST(MicroQPagesScreenshot, TheGlobalPageShowsTheSettings) {
  Page page(MicroQ::globalController());
  const auto& truss = *MicroQ::globalTruss();
  // A copy, so that the values set below do not reach the truss's initial data.
  Bytes body = truss.core.initBodyData;
  truss.setValue(body, {channel}, 3);
  truss.setValue(body, {pedal, ctrl}, 6);
  page.flow.params(truss.parms);
  page.flow.replace(truss.allValues(body));
  PageFixtures::showColoured(page, std::make_shared<RxColorManager>(std::vector<std::string>{"#8F761E", "#dbb943", "#013c6e"}), 1000, 330);

  struct Case {
    SynthPath path;
    std::string text;
  };
  // Of these four, only the channel is set by the test: the 3 written above must read "3", with
  // nothing added for display. The other texts follow from the initial data, so a change to that
  // data or to its formatting shows up here.
  for (const auto& c : std::vector<Case>{{{tune}, "440"}, {{channel}, "3"}, {{popup, sp::time}, "7.8s"}, {{input, gain}, "1"}}) {
    auto* knob = page.item<ZVKnob>(c.path);
    // A missing knob ends the test here, before it is dereferenced; a wrong text is reported and
    // the loop goes on to the next case.
    ASSERT_NE(knob, nullptr) << c.path.stringPath();
    EXPECT_EQ(knob->valueText(), c.text) << c.path.stringPath();
  }
  // The pedal's controls sit under its prefix.
  auto* pedalCtrl = page.item<ZVSelect>({pedal, ctrl});
  ASSERT_NE(pedalCtrl, nullptr);
  EXPECT_EQ(pedalCtrl->value(), 6);
  EXPECT_NE(page.item<ZVKnob>({pedal, offset}), nullptr);
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "microq-global-page"));
}

// Walks one controller through its three pages by index, with the sound loaded once at the start.
// The values set first are chosen so that each page has something to prove: a sync label,
// modulation slot labels, effect knob names and dimmed pattern steps.
TEST(MicroQPagesScreenshot, TheSoundEditorsThreePages) {
  Page page(MicroQ::soundController());
  const auto& truss = *MicroQ::soundTruss();
  Bytes body = truss.core.initBodyData;
  // A phaser and a 5.1 delay, oscillator 3 silent, and a user pattern of six steps.
  truss.setValue(body, {fx, i(0), type}, 3);
  truss.setValue(body, {fx, i(1), type}, 9);
  // Paths count from 0, so i(2) is oscillator 3, the same one that the child "osc2" shows below.
  truss.setValue(body, {osc, i(2), shape}, 0);
  truss.setValue(body, {osc, i(2), sp::sync}, 1);
  truss.setValue(body, {hi, mod, i(3), src}, 2);
  truss.setValue(body, {arp, pattern}, 1);
  // The length is stored one less than the steps it gives: 5 stands for six steps, i(0) to i(5).
  truss.setValue(body, {arp, pattern, length}, 5);
  page.flow.params(truss.parms);
  page.flow.replace(truss.allValues(body), truss.allNames(body));
  PageFixtures::showColoured(page, std::make_shared<RxColorManager>(*MicroQ::moduleTruss()), 1400, 820);

  auto* paged = dynamic_cast<PagedEditorController*>(page.root.get());
  ASSERT_NE(paged, nullptr);
  // Asks for the current page at each call instead of keeping a pointer, because setIndex puts
  // another controller in place. The cast gives null when the current page is of another kind,
  // hence the check after each change of page.
  const auto shown = [paged] { return dynamic_cast<PatchEditorController*>(paged->pageController().viewController()); };
  ASSERT_NE(shown(), nullptr);
  PatchEditorController* osc3 = shown()->child("osc2");
  ASSERT_NE(osc3, nullptr);
  // The second argument limits the search to that oscillator's panel, so the same path in another
  // panel cannot answer for it.
  auto* sync = page.item<ZVLabeledControl>({sp::sync}, osc3);
  ASSERT_NE(sync, nullptr);
  EXPECT_EQ(sync->label(), "Sync→O3");
  EXPECT_EQ(sync->value(), 1);
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "microq-sound-main"));

  // The events are run after the change of index and before the lookups, so that work the change
  // has queued is done by then.
  paged->setIndex(1);
  QApplication::processEvents();
  ASSERT_NE(shown(), nullptr);
  auto* m4 = page.item<ZVSelect>({src}, shown()->child("mod3"));
  // Sixteen slots are numbered in two runs of eight. Child "mod3" is the fourth of the first run,
  // M4F; child "mod15" is 15 - 8 = 7 in the second, counted from 1 as M8S.
  auto* m8s = page.item<ZVSelect>({src}, shown()->child("mod15"));
  ASSERT_NE(m4, nullptr);
  ASSERT_NE(m8s, nullptr);
  EXPECT_EQ(m4->label(), "M4F Src");
  EXPECT_EQ(m8s->label(), "M8S Src");
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "microq-sound-mods"));

  paged->setIndex(2);
  QApplication::processEvents();
  ASSERT_NE(shown(), nullptr);
  PatchEditorController* fx2 = shown()->child("fx1");
  ASSERT_NE(fx2, nullptr);
  // These knobs have plain numbers for paths and take their labels from the chosen effect. Effect
  // 2 was set to the delay above, so knob 0 must read "Delay" and knob 13 "Delay S1R".
  auto* first = page.item<ZVKnob>({i(0)}, fx2);
  auto* last = page.item<ZVKnob>({i(13)}, fx2);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(first->label(), "Delay");
  EXPECT_EQ(last->label(), "Delay S1R");
  // With a stored length of 5, step i(6) is the first beyond the pattern and is dimmed to a
  // quarter, while i(5) is the last one played and stays at full strength. The pair pins the
  // boundary from both sides.
  EXPECT_DOUBLE_EQ(alpha(page.item<QWidget>({i(6), step}, shown())), 0.25);
  EXPECT_DOUBLE_EQ(alpha(page.item<QWidget>({i(5), step}, shown())), 1.0);
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "microq-sound-fx-arp"));
}

// Shows parts 9 to 16, where panel p0 stands for part index 8, and checks that a part switched off
// is dimmed while its neighbour is not.
TEST(MicroQPagesScreenshot, TheMultiEditorsSecondPage) {
  Page page(MicroQ::multiController());
  const auto& truss = *MicroQ::multiTruss();
  Bytes body = truss.core.initBodyData;
  // Index 9 is part 10, the second panel of the second page.
  truss.setValue(body, {part, i(9), on}, 0);
  truss.setValue(body, {part, i(10), bank}, 4);
  page.flow.params(withBankNames(truss.parms));
  page.flow.replace(truss.allValues(body), truss.allNames(body));
  PageFixtures::showColoured(page, std::make_shared<RxColorManager>(*MicroQ::moduleTruss()), 1400, 620);

  auto* paged = dynamic_cast<PagedEditorController*>(page.root.get());
  ASSERT_NE(paged, nullptr);
  paged->setIndex(1);
  QApplication::processEvents();
  const auto* shown = dynamic_cast<PatchEditorController*>(paged->pageController().viewController());
  ASSERT_NE(shown, nullptr);
  auto* first = page.item<ZVSelect>({number}, shown->child("p0"));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->label(), "Part 9");
  EXPECT_EQ(page.item<ZVSelect>({number}, shown->child("p7"))->label(), "Part 16");
  // Panel p1 is part index 8 + 1 = 9, the one switched off above, so the whole panel fades to 0.4;
  // p0 keeps its full strength.
  EXPECT_EQ(alpha(shown->child("p1")->view()), 0.4);
  EXPECT_EQ(alpha(shown->child("p0")->view()), 1.0);
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "microq-multi-parts-9-16"));
}

TEST(MicroQPagesScreenshot, TheDrumMapEditorsLastInstruments) {
  Page page(MicroQ::drumMapController());
  const auto& truss = *MicroQ::drumTruss();
  const Bytes body = truss.core.initBodyData;
  page.flow.params(withBankNames(truss.parms));
  page.flow.replace(truss.allValues(body), truss.allNames(body));
  PageFixtures::showColoured(page, std::make_shared<RxColorManager>(*MicroQ::moduleTruss()), 1400, 760);

  auto* paged = dynamic_cast<PagedEditorController*>(page.root.get());
  ASSERT_NE(paged, nullptr);
  // Twelve panels to a page make the third page start at index 2 × 12 = 24. So part0 is "Sound 25"
  // and part7 is 24 + 7 + 1 = 32, the last instrument.
  paged->setIndex(2);
  QApplication::processEvents();
  auto* shown = dynamic_cast<PatchEditorController*>(paged->pageController().viewController());
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(page.item<ZVSelect>({number}, shown->child("part0"))->label(), "Sound 25");
  EXPECT_EQ(page.item<ZVSelect>({number}, shown->child("part7"))->label(), "Sound 32");
  // Counts a panel as hidden if it was hidden outright or is fully transparent, so the test holds
  // for either way of taking it off the page.
  const auto hidden = [&](const char* id) {
    auto* view = shown->child(id)->view();
    return view->isHidden() || alpha(view) == 0.0;
  };
  EXPECT_FALSE(hidden("part7"));
  // The page's last four panels, part8 to part11, have no instrument behind them; the first and
  // the last of the four are checked.
  EXPECT_TRUE(hidden("part8"));
  EXPECT_TRUE(hidden("part11"));
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "microq-drum-25-32"));
}

}  // namespace MicroQPagesScreenshotTests
