// The minilogue global page built from its description by the real view layer, fed settings
// and the names of a bank, and written to build/screenshots/ for anyone to look at.

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>
#include <string>
#include <vector>

#include "Drell/Minilogue/Minilogue.h"
#include "PageFixture.h"
#include "Screenshot.h"
#include "ZVAPI/MidiChannelTransform.h"
#include "ZVAPI/Parm.h"
#include "ZVAPI/SinglePatchTruss.h"
#include "ZVCore/UI/Pages/PatchEditorController.h"
#include "ZVCore/UI/RxColorManager.h"
#include "ZVCore/UI/ZVKnob.h"
#include "ZVCore/UI/ZVSelect.h"

// Names of this file stay its own where test files are compiled together.
namespace MinilogueGlobalPageScreenshotTests {

using namespace zv;
using namespace zv::sp;
using PageFixtures::Page;
namespace Global = Drell::Minilogue::Global;

TEST(MinilogueGlobalPageScreenshot, SettingsAndFavouritesByName) {
  Page page(Global::controller());
  const auto& truss = *Global::patchTruss();
  Bytes body = truss.core.initBodyData;
  truss.setValue(body, {sp::channel}, 3);
  truss.setValue(body, {tune}, -12);
  truss.setValue(body, {velo, curve}, 8);
  truss.setValue(body, {param}, 2);
  truss.setValue(body, {user, i(0)}, 199);
  truss.setValue(body, {user, i(1)}, 1);
  SynthPathMap<Parm> params = truss.parms;
  std::vector<std::string> names(200, "Init Program");
  names[1] = "Warm Pad";
  names[199] = "Last Lead";
  params.insert_or_assign({patch, name}, bankNamesParm(names, {}, nullptr));
  page.flow.params(params);
  page.flow.replace(truss.allValues(body));
  // The module's colours, in its own order.
  page.root->set(std::make_shared<RxColorManager>(std::vector<std::string>{"#eb2526", "#b4c5d9", "#94805d"}));
  page.root->view()->resize(1100, 360);
  page.root->view()->show();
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
  eighth->selectValue(42);
  ASSERT_FALSE(page.module->paramValues().empty());
  EXPECT_EQ(page.module->paramValues().back(), (SynthPathInts{{{user, i(7)}, 42}}));
}

}  // namespace MinilogueGlobalPageScreenshotTests
