// The minilogue's global page and program editor built from their descriptions by the real view
// layer, fed settings, a bank's names and a program, and written to build/screenshots/ for anyone
// to look at.

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>
#include <string>
#include <vector>

#include "Drell/Minilogue/Minilogue.h"
#include "PageFixture.h"
#include "Screenshot.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Editors/MidiChannelTransform.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVCore/UI/Pages/PageContainers.h"
#include "ZVCore/UI/Pages/PatchEditorController.h"
#include "ZVCore/UI/RxColorManager.h"
#include "ZVCore/UI/ZVKnob.h"
#include "ZVCore/UI/ZVSelect.h"

// Names of this file stay its own where test files are compiled together.
namespace MiniloguePageScreenshotTests {

using namespace zv;
using namespace zv::sp;
using PageFixtures::Page;
namespace Global = Drell::Minilogue::Global;

TEST(MiniloguePageScreenshot, SettingsAndFavouritesByName) {
  Page page(Global::controller());
  const auto& truss = *Global::patchTruss();
  // A copy of the initial bytes, so the values set below leave the shared description as it was.
  Bytes body = truss.core.initBodyData;
  truss.setValue(body, {sp::channel}, 3);
  truss.setValue(body, {tune}, -12);
  truss.setValue(body, {velo, curve}, 8);
  truss.setValue(body, {param}, 2);
  // Favourites hold a program's index from zero, while the menu counts from one: 199 reads "200:
  // Last Lead" and 1 reads "2: Warm Pad".
  truss.setValue(body, {user, i(0)}, 199);
  truss.setValue(body, {user, i(1)}, 1);
  // Copied because the bank's names go into it; the truss itself is shared and constant.
  SynthPathMap<Parm> params = truss.parms;
  std::vector<std::string> names(200, "Init Program");
  names[1] = "Warm Pad";
  names[199] = "Last Lead";
  // Replaces the entry at this path if there is one. The favourites' menus take their labels from
  // it, which the option texts below prove.
  params.insert_or_assign({patch, name}, bankNamesParm(names, {}, nullptr));
  page.flow.params(params);
  page.flow.replace(truss.allValues(body));
  page.root->set(std::make_shared<RxColorManager>(*Drell::Minilogue::moduleTruss()));
  page.root->view()->resize(1100, 360);
  page.root->view()->show();
  // Lets the pending layout and painting happen before controls are read and the picture is taken.
  QApplication::processEvents();

  auto* channelKnob = page.item<ZVKnob>({sp::channel});
  ASSERT_NE(channelKnob, nullptr);
  EXPECT_EQ(channelKnob->value(), 3);
  auto* first = page.item<ZVSelect>({user, i(0)});
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->value(), 199);
  EXPECT_EQ(optionText(first->options(), 199), "200: Last Lead");
  auto* second = page.item<ZVSelect>({user, i(1)});
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(optionText(second->options(), second->value()), "2: Warm Pad");
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "minilogue-global-page"));

  // Choosing a program in a favourite stores its index there.
  auto* eighth = page.item<ZVSelect>({user, i(7)});
  ASSERT_NE(eighth, nullptr);
  // Stands for a choice made by hand: it has to come out as a change sent to the module, not just
  // as a new text in the menu.
  eighth->selectValue(42);
  ASSERT_FALSE(page.module->paramValues().empty());
  // The last change names one path and carries the plain index 42, not the number in the label,
  // which is one higher.
  EXPECT_EQ(page.module->paramValues().back(), (SynthPathInts{{{user, i(7)}, 42}}));
}

TEST(MiniloguePageScreenshot, ProgramEditorMainGateAndMotionPages) {
  Page page(Drell::Minilogue::Voice::controller());
  const auto& truss = *Drell::Minilogue::Voice::patchTruss();
  Bytes body = truss.core.initBodyData;
  // Mode 4 is the chord mode checked below. With it the depth of 1023 is shown by a menu, as
  // "Maj7b5", in place of the knob.
  truss.setValue(body, {voice, mode}, 4);
  truss.setValue(body, {voice, mode, depth}, 1023);
  // The stored tempo has one more digit than the knob shows: 1205 comes out as 120.
  truss.setValue(body, {tempo}, 1205);
  // Sixteen different gates from 0 to 120, so a knob bound to the wrong step would show a wrong
  // value. Step 15 gets 120.
  for (int s = 0; s < 16; ++s) truss.setValue(body, {seq, i(1), step, i(s), sp::gate}, s * 8);
  truss.setValue(body, {step, i(5), on}, 0);
  truss.setValue(body, {seq, i(2), motion, on}, 1);
  truss.setValue(body, {seq, i(2), motion, dest}, 32);
  // Two values for each of the sixteen steps: a / 2 picks the step and a % 2 the slot. For example
  // a = 31 writes 248 to slot 1 of step 15.
  for (int a = 0; a < 32; ++a) truss.setValue(body, {seq, i(2), step, i(a / 2), motion, data, i(a % 2)}, a * 8);
  page.flow.params(truss.parms);
  page.flow.replace(truss.allValues(body), truss.allNames(body));
  page.root->set(std::make_shared<RxColorManager>(*Drell::Minilogue::moduleTruss()));
  page.root->view()->resize(1300, 760);
  page.root->view()->show();
  QApplication::processEvents();

  // The checks below switch pages, which needs the paged kind of controller; a root of another
  // kind stops the test here.
  auto* paged = dynamic_cast<PagedEditorController*>(page.root.get());
  ASSERT_NE(paged, nullptr);
  auto* mainPage = paged->controllers().at({common});
  // Chord mode: the menu shows the chord, the knob is gone.
  auto* depthMenu = page.item<ZVSelect>({depth, op}, mainPage);
  ASSERT_NE(depthMenu, nullptr);
  EXPECT_EQ(optionText(depthMenu->options(), depthMenu->value()), "Maj7b5");
  auto* tempoKnob = page.item<ZVKnob>({tempo});
  ASSERT_NE(tempoKnob, nullptr);
  EXPECT_EQ(tempoKnob->value(), 120);
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "minilogue-voice-main"));

  // Pages are switched by index but looked up by path: index 3 has to bring up the page stored
  // under the gate path.
  paged->setIndex(3);
  QApplication::processEvents();
  // Checked before at(), so a missing page is reported as a plain failure.
  ASSERT_TRUE(paged->controllers().count({sp::gate}));
  auto* gatePage = paged->controllers().at({sp::gate});
  // The search starts in the child for step 15, with the knob's full path.
  auto* tiedGate = page.item<ZVKnob>({seq, i(1), step, i(15), sp::gate}, gatePage->child("p15"));
  ASSERT_NE(tiedGate, nullptr);
  // The 120 stored for step 15 is not shown as it stands: the knob reads 73.
  EXPECT_EQ(tiedGate->value(), 73);
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "minilogue-voice-gate"));

  paged->setIndex(6);
  QApplication::processEvents();
  ASSERT_TRUE(paged->controllers().count({motion}));
  // Index 6 must lead to the third sequence lane, counted from zero as 2. That is the lane given
  // motion data above, so the picture shows a filled page.
  EXPECT_EQ(paged->controllers().at({motion})->ownPrefix(), (SynthPath{seq, i(2)}));
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "minilogue-voice-motion-3"));
}

}  // namespace MiniloguePageScreenshotTests
