// The LA keyboards' system, performance and timbre pages built from their descriptions by the
// real view layer, and written to build/screenshots/ for anyone to look at.

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>
#include <string>
#include <vector>

#include "PageFixture.h"
#include "Screenshot.h"
#include "Velkor/LA/LA.h"
#include "Velkor/LA/LAKeyboard.h"
#include "ZVAPI/AddressMap/VelkorSinglePatchTrussWerk.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Editors/MidiChannelTransform.h"
#include "ZVAPI/Midi/MemSlot.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVCore/UI/Pages/PatchEditorController.h"
#include "ZVCore/UI/RxColorManager.h"
#include "ZVCore/UI/ZVSelect.h"
#include "ZVCore/UI/ZVSwitch.h"

// Names of this file stay its own where test files are compiled together.
namespace LAKeyboardPageScreenshotTests {

using namespace zv;
using namespace zv::sp;
using namespace Velkor::LA;
using PageFixtures::Page;

namespace {

// Null gives false, so a check that something is not shown also passes when the widget does not
// exist; the tests assert the pointer first for that reason. isHidden() reads the widget's own
// state, so a visible child of a hidden parent still counts as shown.
bool laKbdShows(const QWidget* w) { return w && !w->isHidden() && alpha(w) > 0.0; }

/// Opens `description` on the initial data of `werk` with `values` on top, and the tone bank's
/// names published as the editor does.
void laKbdOpen(Page& page, const VelkorSinglePatchTrussWerk& werk, const SynthPathInts& values, int width, int height) {
  const auto& truss = *werk.truss();
  // A copy, because the tone name parameter added below belongs to this page only and the werk's
  // truss is shared between tests.
  SynthPathMap<Parm> params = truss.parms;
  std::vector<std::string> bankTones(64, "Init Tone");
  // One name differs from the other 63, so a select that reads the wrong slot shows "Init Tone"
  // and fails the comparison. Index 4 is the fifth slot.
  bankTones[4] = "Glass Pad";
  const auto slots = MemSlot::Transform::user(&laToneSlotName);
  params.insert_or_assign(SynthPath{tone, zv::sp::name}, bankNamesParm(bankTones, {}, &slots));
  page.flow.params(params);
  SynthPathInts all = truss.allValues(truss.core.initBodyData);
  // The overrides go on after the initial data, so a path present in both ends up with the
  // caller's value.
  for (const auto& [path, v] : values) all.set(path, v);
  page.flow.replace(all, truss.allNames(truss.core.initBodyData));
  page.root->set(std::make_shared<RxColorManager>(*Velkor::D10::moduleTruss()));
  page.root->view()->resize(width, height);
  page.root->view()->show();
  // Handles the pending show, layout and paint events, so that the caller's checks and screenshot
  // see the page at its final size.
  QApplication::processEvents();
}

// A missing select and a value without an option give different texts, so a failed comparison
// tells which of the two happened.
std::string laKbdShown(const ZVSelect* select) {
  if (!select) return "(none)";
  const auto it = select->options().find(select->value());
  return it == select->options().end() ? "(no option)" : it->second;
}

}  // namespace

// Both pages open on the same werk with no overrides, so the difference in visible panels comes
// from the page descriptions alone: the first hides "channel", the second hides "reverb".
TEST(LAKeyboardPageScreenshot, SystemPages) {
  Page keyboard(laKeyboardSystemPage());
  laKbdOpen(keyboard, laSystemWerk(), {}, 1100, 520);
  ASSERT_NE(keyboard.root->panel("channel"), nullptr);
  EXPECT_FALSE(laKbdShows(keyboard.root->panel("channel")));
  EXPECT_TRUE(laKbdShows(keyboard.root->panel("reverb")));
  EXPECT_TRUE(laKbdShows(keyboard.item<QWidget>({part, rhythm, reserve})));
  EXPECT_TRUE(saveScreenshot(*keyboard.root->view(), "la-system-keyboard"));

  Page noReverb(laNoReverbSystemPage());
  laKbdOpen(noReverb, laSystemWerk(), {}, 1100, 620);
  ASSERT_NE(noReverb.root->panel("reverb"), nullptr);
  EXPECT_FALSE(laKbdShows(noReverb.root->panel("reverb")));
  EXPECT_TRUE(laKbdShows(noReverb.root->panel("channel")));
  EXPECT_TRUE(saveScreenshot(*noReverb.root->view(), "la-system-d5"));
}

// Both pages get the same values and differ only in the flag given to laPerformanceController:
// with false the reverb panel shows, with true it still exists but is not shown.
TEST(LAKeyboardPageScreenshot, PerformancePageWithAndWithoutReverb) {
  // Lower: A 1; upper: B 64, then "Int" 5 from the tone bank.
  const SynthPathInts values{{{lo, tone, group}, 0}, {{lo, tone, number}, 0}, {{hi, tone, group}, 1}, {{hi, tone, number}, 63}};
  Page page(laPerformanceController(false));
  laKbdOpen(page, laKeyboardPatchWerk(), values, 1000, 640);
  auto* lower = page.root->child("t0");
  auto* upper = page.root->child("t1");
  ASSERT_NE(lower, nullptr);
  ASSERT_NE(upper, nullptr);
  EXPECT_EQ(lower->ownPrefix(), SynthPath{lo});
  EXPECT_EQ(upper->ownPrefix(), SynthPath{hi});
  // Both children hold a control at the same relative path, so the controller passed as second
  // argument decides which one is found; the prefixes checked above tie t0 to lo and t1 to hi.
  auto* lowerGroup = page.item<ZVSwitch>({tone, group}, lower);
  auto* upperGroup = page.item<ZVSwitch>({tone, group}, upper);
  ASSERT_NE(lowerGroup, nullptr);
  ASSERT_NE(upperGroup, nullptr);
  EXPECT_EQ(lowerGroup->label(), "Lower");
  EXPECT_EQ(upperGroup->label(), "Upper");
  EXPECT_EQ(laKbdShown(page.item<ZVSelect>({tone, number}, lower)), "1. AcouPiano1");
  // Stored numbers count from 0 and labels from 1: number 63 in group 1 reads "64.", as number 0
  // in group 0 reads "1." for the lower part.
  EXPECT_EQ(laKbdShown(page.item<ZVSelect>({tone, number}, upper)), "64. JungleTune");
  ASSERT_NE(page.root->panel("reverb"), nullptr);
  EXPECT_TRUE(laKbdShows(page.root->panel("reverb")));
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "la-performance"));

  Page dimmed(laPerformanceController(true));
  laKbdOpen(dimmed, laKeyboardPatchWerk(), values, 1000, 640);
  ASSERT_NE(dimmed.root->panel("reverb"), nullptr);
  EXPECT_FALSE(laKbdShows(dimmed.root->panel("reverb")));
  EXPECT_TRUE(saveScreenshot(*dimmed.root->view(), "la-performance-no-reverb"));
}

TEST(LAKeyboardPageScreenshot, TimbrePageListsTheToneBankForInt) {
  Page page(laTimbreController(false));
  // Group 2 takes its options from the published bank names, so number 4 finds bankTones[4],
  // "Glass Pad", with the slot label "i05" in front.
  laKbdOpen(page, laTimbreWerk(), {{{tone, group}, 2}, {{tone, number}, 4}}, 360, 520);
  EXPECT_EQ(laKbdShown(page.item<ZVSelect>({tone, number})), "i05: Glass Pad");
  EXPECT_TRUE(laKbdShows(page.item<QWidget>({out, assign})));
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "la-timbre"));

  // A new group keeps the number: the rhythm tone 5.
  page.flow.values({{{tone, group}, 3}});
  // Lets events queued by the group change run before the select is read again; its option list
  // must now be that of group 3, where number 4 reads "5.".
  QApplication::processEvents();
  EXPECT_EQ(laKbdShown(page.item<ZVSelect>({tone, number})), "5. Crash Cymbal");
}

}  // namespace LAKeyboardPageScreenshotTests
