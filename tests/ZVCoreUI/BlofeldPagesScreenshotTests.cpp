// The Blofeld's pages built from their descriptions by the real view layer, fed our initial data,
// and written to build/screenshots/ for anyone to look at.

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>
#include <string>
#include <vector>

#include "Fennix/Blofeld/Blofeld.h"
#include "Fennix/Blofeld/BlofeldPages.h"
#include "PageFixture.h"
#include "PageShow.h"
#include "Screenshot.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Editors/MidiChannelTransform.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVCore/UI/Pages/PageContainers.h"
#include "ZVCore/UI/Pages/PatchEditorController.h"
#include "ZVCore/UI/RxColorManager.h"
#include "ZVCore/UI/ZVKnob.h"
#include "ZVCore/UI/ZVLabeledControl.h"
#include "ZVCore/UI/ZVSelect.h"

// Names of this file stay its own where test files are compiled together.
namespace BlofeldPagesScreenshotTests {

using namespace zv;
using namespace zv::sp;
using PageFixtures::Page;

// One page object serves the whole test: the sound body is edited before it is fed in, then the
// paged controller is stepped through indexes 0, 1 and 2, so the values set at the top are what
// the later pages are checked against.
TEST(BlofeldPagesScreenshot, SoundEditorMainModsAndFxArp) {
  Page page(Fennix::Blofeld::soundController());
  const auto& truss = *Fennix::Blofeld::soundTruss();
  Bytes body = truss.core.initBodyData;
  // A chorus and a reverb, and the user pattern of four steps, so both effect panels and the lanes show.
  truss.setValue(body, {fx, i(0), type}, 1);
  truss.setValue(body, {fx, i(1), type}, 8);
  // Parameter numbers are not knob positions: with type 8 in this slot, param 6 turns up on knob
  // 0, which is where the 90 is looked for below.
  truss.setValue(body, {fx, i(1), param, i(6)}, 90);
  truss.setValue(body, {arp, pattern}, 1);
  // The length is stored as one less than the number of steps, so 3 means steps 0 to 3 play and
  // step 4 is the first one past the end.
  truss.setValue(body, {arp, pattern, length}, 3);
  page.flow.params(truss.parms);
  page.flow.replace(truss.allValues(body), truss.allNames(body));
  PageFixtures::showColoured(page, std::make_shared<RxColorManager>(*Fennix::Blofeld::moduleTruss()), 1400, 820);

  auto* paged = dynamic_cast<PagedEditorController*>(page.root.get());
  ASSERT_NE(paged, nullptr);
  // Asks for the current page on every call, because setIndex changes which controller is shown
  // and a pointer kept from before would refer to another page.
  const auto shown = [paged] { return dynamic_cast<PatchEditorController*>(paged->pageController().viewController()); };
  ASSERT_NE(shown(), nullptr);
  // Child names count from 0 while labels count from 1, so "filter1" is the panel labelled "Filter
  // 2".
  PatchEditorController* filter2 = shown()->child("filter1");
  ASSERT_NE(filter2, nullptr);
  auto* filterType = page.item<ZVSelect>({type}, filter2);
  ASSERT_NE(filterType, nullptr);
  EXPECT_EQ(filterType->label(), "Filter 2");
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "blofeld-sound-main"));

  paged->setIndex(1);
  QApplication::processEvents();
  ASSERT_NE(shown(), nullptr);
  auto* lastSource = page.item<ZVSelect>({src}, shown()->child("mod15"));
  ASSERT_NE(lastSource, nullptr);
  EXPECT_EQ(lastSource->label(), "M16 Src");
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "blofeld-sound-mods"));

  paged->setIndex(2);
  QApplication::processEvents();
  ASSERT_NE(shown(), nullptr);
  PatchEditorController* fx2 = shown()->child("fx1");
  ASSERT_NE(fx2, nullptr);
  // Inside the effect panel a knob is found by its position alone; the panel's effect type decides
  // which parameter that position stands for.
  auto* highpass = page.item<ZVKnob>({i(0)}, fx2);
  auto* unused = page.item<ZVKnob>({i(7)}, fx2);
  ASSERT_NE(highpass, nullptr);
  ASSERT_NE(unused, nullptr);
  EXPECT_EQ(highpass->label(), "Highpass");
  EXPECT_EQ(highpass->value(), 90);
  // Either way of hiding passes, since a knob can be hidden as a widget or kept in place fully
  // transparent.
  EXPECT_TRUE(unused->isHidden() || alpha(unused) == 0.0);
  EXPECT_EQ(page.item<ZVSelect>({type}, fx2)->label(), "FX 2");
  // Step 4 lies past the stored length of 3 and is dimmed to a quarter; step 3 is the last one
  // playing and stays opaque.
  EXPECT_DOUBLE_EQ(alpha(page.item<QWidget>({i(4), step}, shown())), 0.25);
  EXPECT_DOUBLE_EQ(alpha(page.item<QWidget>({i(3), step}, shown())), 1.0);
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "blofeld-sound-fx-arp"));

  // The reverb's Lowpass knob (knob 1) writes param/5 of the second slot.
  auto* lowpass = page.item<ZVKnob>({i(1)}, fx2);
  ASSERT_NE(lowpass, nullptr);
  lowpass->valueChange(33);
  ASSERT_FALSE(page.module->paramValues().empty());
  // The change carries the full path with the slot and parameter number, though the knob itself is
  // keyed only by its position.
  EXPECT_EQ(page.module->paramValues().back(), (SynthPathInts{{{fx, i(1), param, i(5)}, 33}}));
}

TEST(BlofeldPagesScreenshot, GlobalAndMultiPages) {
  {
    Page page(Fennix::Blofeld::globalController());
    const auto& truss = *Fennix::Blofeld::globalTruss();
    page.flow.params(truss.parms);
    page.flow.replace(truss.allValues(truss.core.initBodyData));
    PageFixtures::showColoured(page, std::make_shared<RxColorManager>(*Fennix::Blofeld::moduleTruss()), 700, 330);
    auto* tune = page.item<ZVKnob>({sp::tune});
    ASSERT_NE(tune, nullptr);
    EXPECT_EQ(tune->value(), 64);
    EXPECT_TRUE(saveScreenshot(*page.root->view(), "blofeld-global"));
  }

  Page page(Fennix::Blofeld::multiController());
  const auto& truss = *Fennix::Blofeld::multiTruss();
  Bytes body = truss.core.initBodyData;
  // Part index 10 is the third part of the page for parts 9 to 16 (8 + 2), and bank index 2 is
  // bank C, so this part's sound menu has to draw on the names published for C.
  truss.setValue(body, {part, i(10), bank}, 2);
  truss.setValue(body, {part, i(11), mute}, 1);
  // A copy, because the bank name parameters are added to it below and the truss is const.
  SynthPathMap<Parm> params = truss.parms;
  // The names the editor publishes for bank C.
  std::vector<std::string> names;
  for (int s = 0; s < 128; ++s) names.push_back("Pad " + std::to_string(s + 1));
  const auto& slots = Fennix::Blofeld::editorTruss()->slotTransforms().at({bank, i(2)});
  // Only bank 2 gets the slot transform, which puts "C1" before "Pad 1"; all eight banks share the
  // same names, so the prefix shows that the menu follows the part's bank.
  for (int b = 0; b < 8; ++b) params.insert_or_assign({patch, name, i(b)}, bankNamesParm(names, {}, b == 2 ? &slots : nullptr));
  page.flow.params(params);
  page.flow.replace(truss.allValues(body), truss.allNames(body));
  PageFixtures::showColoured(page, std::make_shared<RxColorManager>(*Fennix::Blofeld::moduleTruss()), 1100, 700);

  auto* paged = dynamic_cast<PagedEditorController*>(page.root.get());
  ASSERT_NE(paged, nullptr);
  paged->setIndex(1);
  QApplication::processEvents();
  const auto shown = [paged] { return dynamic_cast<PatchEditorController*>(paged->pageController().viewController()); };
  ASSERT_NE(shown(), nullptr);
  // Children are numbered within the page, so "p2" here is part index 10, as its prefix confirms.
  PatchEditorController* third = shown()->child("p2");
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(third->ownPrefix(), (SynthPath{part, i(10)}));
  auto* soundSelect = page.item<ZVSelect>({sp::sound}, third);
  ASSERT_NE(soundSelect, nullptr);
  EXPECT_EQ(optionText(soundSelect->options(), 0), "C1: Pad 1");
  EXPECT_EQ(page.item<ZVLabeledControl>({mute}, third)->label(), "11");
  // "p3" is part index 11, muted above, so its whole panel is dimmed.
  EXPECT_DOUBLE_EQ(alpha(shown()->child("p3")->view()), 0.4);
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "blofeld-multi-9-16"));

  paged->setIndex(2);
  QApplication::processEvents();
  ASSERT_NE(shown(), nullptr);
  // This page numbers its children across all the parts, so the last of sixteen is "p15".
  EXPECT_NE(shown()->child("p15"), nullptr);
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "blofeld-multi-receive"));
}

}  // namespace BlofeldPagesScreenshotTests
