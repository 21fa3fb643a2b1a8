// The K1 single and multi pages built from their descriptions by the real view layer: the sources
// that a two-source single hides, a multi's parts choosing singles by block and name, and pictures
// in build/screenshots/.

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>
#include <string>
#include <vector>

#include "PageFixture.h"
#include "Pellan/K1/K1.h"
#include "Screenshot.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Editors/MidiChannelTransform.h"
#include "ZVAPI/Midi/MemSlot.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVCore/UI/Pages/PatchEditorController.h"
#include "ZVCore/UI/RxColorManager.h"
#include "ZVCore/UI/ZVKnob.h"
#include "ZVCore/UI/ZVSelect.h"
#include "ZVCore/UI/ZVSwitch.h"

// Names of this file stay its own where test files are compiled together.
namespace K1PageScreenshotTests {

using namespace zv;
using namespace zv::sp;
using PageFixtures::Page;

namespace {

// Puts the values and their names into the page's flow, then colors, sizes and shows the view.
// Callers hand the flow its params first. The names come from the truss's initial body, whatever
// values are passed, and the events are processed last so that the checks and the screenshot see a
// settled page.
void k1Show(Page& page, const SinglePatchTruss& truss, const SynthPathInts& values, int width, int height) {
  page.flow.replace(values, truss.allNames(truss.core.initBodyData));
  page.root->set(std::make_shared<RxColorManager>(*Pellan::K1::moduleTruss()));
  page.root->view()->resize(width, height);
  page.root->view()->show();
  QApplication::processEvents();
}

// Looks up the select's current value among its options and returns that option's text. A missing
// select and a value without an option each give a text of their own, so a failed comparison tells
// which of the two happened instead of crashing.
std::string k1Shown(const ZVSelect* select) {
  if (!select) return "(none)";
  const auto it = select->options().find(select->value());
  return it == select->options().end() ? "(no option)" : it->second;
}

}  // namespace

TEST(K1PageScreenshot, SingleWithFourThenTwoSources) {
  const auto& truss = *Pellan::K1::singleTruss();
  Page page(Pellan::K1::singleController());
  page.flow.params(truss.parms);
  SynthPathInts values = truss.allValues(truss.core.initBodyData);
  // With structure at 1 all four sources stay on the page; the 0 set further down takes away the
  // last two.
  values.set({structure}, 1);
  values.set({src, i(1), mute}, 1);
  k1Show(page, truss, values, 1300, 760);

  // The checks below dereference these children, so a missing one has to end the test here.
  for (const char* name : {"src0", "src1", "src2", "src3"}) {
    ASSERT_NE(page.root->child(name), nullptr) << name;
  }
  EXPECT_DOUBLE_EQ(alpha(page.root->child("src0")->view()), 1.0);
  // A muted source is only faded, and the test leaves open by how much; a source the structure
  // drops goes to exactly 0.
  EXPECT_LT(alpha(page.root->child("src1")->view()), 1.0);
  EXPECT_DOUBLE_EQ(alpha(page.root->child("src3")->view()), 1.0);
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "k1-single-page"));

  auto* structureSwitch = page.item<ZVSwitch>({structure});
  ASSERT_NE(structureSwitch, nullptr);
  EXPECT_EQ(structureSwitch->value(), 1);

  // A two-source single: sources 3 and 4 leave the page.
  values.set({structure}, 0);
  // The page is already up, so only the flow is replaced. The switch found earlier must follow the
  // new value itself, as the same pointer is read again below.
  page.flow.replace(values, truss.allNames(truss.core.initBodyData));
  QApplication::processEvents();
  EXPECT_EQ(structureSwitch->value(), 0);
  EXPECT_DOUBLE_EQ(alpha(page.root->child("src2")->view()), 0.0);
  EXPECT_DOUBLE_EQ(alpha(page.root->child("src3")->view()), 0.0);
  EXPECT_DOUBLE_EQ(alpha(page.root->child("src0")->view()), 1.0);
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "k1-single-page-two-sources"));
}

TEST(K1PageScreenshot, MultiPartsChooseSinglesByBlock) {
  const auto& truss = *Pellan::K1::multiTruss();
  Page page(Pellan::K1::multiController());
  SynthPathMap<Parm> params = truss.parms;
  // Slots are labeled in blocks of eight: index 4 reads "A-5", and index 9, one past the first
  // eight, reads "B-2".
  const auto blockI = MemSlot::Transform::user(&Pellan::K1::slotName);
  std::vector<std::string> upper(32, "Init"), lower(32, "Init");
  upper[4] = "Strings";
  lower[9] = "Glass Bell";
  // The last path element matches a part's bank value: part 0 with bank 0 picks from the upper
  // names, part 3 with bank 1 from the lower ones. Only indexes 4 and 9 differ from "Init", so a
  // wrong bank or number shows in the text.
  params.insert_or_assign(SynthPath{patch, sp::name, i(0)}, bankNamesParm(upper, {}, &blockI));
  params.insert_or_assign(SynthPath{patch, sp::name, i(1)}, bankNamesParm(lower, {}, &blockI));
  page.flow.params(params);

  SynthPathInts values = truss.allValues(truss.core.initBodyData);
  values.set({part, i(0), bank}, 0);
  values.set({part, i(0), number}, 4);
  values.set({part, i(0), poly}, 0);
  values.set({part, i(3), bank}, 1);
  values.set({part, i(3), number}, 9);
  // This is the stored value, not the text shown: part 5 at 1 is the faded one, while part 0 at 0
  // stays opaque.
  values.set({part, i(5), poly}, 1);
  k1Show(page, truss, values, 1400, 560);

  auto* parts = page.root->child("parts");
  ASSERT_NE(parts, nullptr);
  for (int n = 0; n < 8; ++n) ASSERT_NE(parts->child("p" + std::to_string(n)), nullptr) << n;
  EXPECT_EQ(k1Shown(page.item<ZVSelect>({number}, parts->child("p0"))), "A-5: Strings");
  EXPECT_EQ(k1Shown(page.item<ZVSelect>({number}, parts->child("p3"))), "B-2: Glass Bell");
  // A part whose poly is "0" plays nothing and is faded.
  EXPECT_DOUBLE_EQ(alpha(parts->child("p5")->view()), 0.4);
  EXPECT_DOUBLE_EQ(alpha(parts->child("p0")->view()), 1.0);
  ASSERT_NE(page.item<ZVSwitch>({mode}, parts->child("p0")), nullptr);
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "k1-multi-page"));

  auto* levelKnob = page.item<ZVKnob>({sp::level}, parts->child("p2"));
  ASSERT_NE(levelKnob, nullptr);
  // The knob is found by a path relative to its part, but the module must receive the change under
  // the full path, with the part's index in front.
  levelKnob->valueChange(77);
  ASSERT_FALSE(page.module->paramValues().empty());
  EXPECT_EQ(page.module->paramValues().back(), (SynthPathInts{{{part, i(2), level}, 77}}));
}

TEST(K1PageScreenshot, K1mMultiPageHasNoModeSwitch) {
  const auto& truss = *Pellan::K1::multiTruss();
  Page page(Pellan::K1::multiControllerNoMode());
  page.flow.params(truss.parms);
  k1Show(page, truss, truss.allValues(truss.core.initBodyData), 1400, 520);
  auto* parts = page.root->child("parts");
  ASSERT_NE(parts, nullptr);
  EXPECT_EQ(page.item<ZVSwitch>({mode}, parts->child("p0")), nullptr);
  // Finding the channel knob shows that the part's page was built, so the absent mode switch isn't
  // just the result of an empty page.
  EXPECT_NE(page.item<ZVKnob>({sp::channel}, parts->child("p0")), nullptr);
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "k1m-multi-page"));
}

}  // namespace K1PageScreenshotTests
