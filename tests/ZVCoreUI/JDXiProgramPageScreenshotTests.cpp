// The JD-Xi program page built from its description by the real view layer, fed a program with a
// few values changed, and written to build/screenshots/ for anyone to look at: the Parts page and
// the FX/Arp page.

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>
#include <string>
#include <vector>

#include "PageFixture.h"
#include "Screenshot.h"
#include "Velkor/JDXi/JDXiProgram.h"
#include "Velkor/JDXi/JDXiProgramPages.h"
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
namespace JDXiProgramPageScreenshotTests {

using namespace zv;
using namespace zv::sp;
using namespace Velkor::JDXi;
using PageFixtures::Page;

namespace {

SynthPathMap<Parm> programParams() {
  SynthPathMap<Parm> out;
  for (const auto& entry : jdxiProgramWerk()->map()) {
    for (const auto& [path, p] : entry.werk.truss()->parms) out.emplace(entry.path + path, p.prefixed(entry.path));
  }
  // The names of the first digital user bank, as the editor publishes them.
  Parm names;
  names.path = {digital, i(0), name};
  names.span = ParmSpan::opts({"My Pad", "My Bass", "My Lead"});
  out.emplace(names.path, names);
  return out;
}

bool shows(const QWidget* w) { return w && !w->isHidden() && alpha(w) > 0.0; }

template <class T = QWidget>
T* itemOf(PatchEditorController* controller, const SynthPath& path) {
  return dynamic_cast<T*>(controller->item(path));
}

}  // namespace

TEST(JDXiProgramPageScreenshot, PartsAndFXArpPages) {
  Page page(jdxiProgramController());
  const auto& truss = *jdxiProgramWerk()->truss();
  SynthPathInts values = truss.allValues(truss.core.initBodyData);
  values.set({common, tempo}, 12345);
  for (const SynthPath& part : jdxiProgramPartPaths()) values.set(part + SynthPath{on}, 1);
  values.set({digital, i(0), bank, lo}, 0);
  values.set({digital, i(0), pgm}, 1);
  values.set({digital, i(1), bank, lo}, 65);
  values.set({digital, i(1), pgm}, 3);
  values.set({rhythm, bank, lo}, 127);
  values.set({analog, on}, 0);
  values.set({fx, i(0), type}, 3);
  values.set({fx, i(1), type}, 0);
  values.set({delay, param, i(1)}, 32769);
  values.set({common, voice, fx}, 0);
  page.flow.params(programParams());
  page.flow.replace(values);
  page.root->set(std::make_shared<RxColorManager>(std::vector<std::string>{"#3bd1ff", "#ff5a7a", "#f4c542", "#9a7bff"}));
  page.root->view()->resize(1500, 950);
  page.root->view()->show();
  QApplication::processEvents();

  auto* paged = dynamic_cast<PagedEditorController*>(page.root.get());
  ASSERT_NE(paged, nullptr);
  // The stored 123.45 shows as whole beats.
  auto* tempoKnob = page.item<ZVKnob>({common, tempo});
  ASSERT_NE(tempoKnob, nullptr);
  EXPECT_EQ(tempoKnob->value(), 123);

  // The Parts page comes first.
  ASSERT_TRUE(paged->controllers().count({i(0), normal}));
  PatchEditorController* parts = paged->controllers().at({i(0), normal});
  auto* d1 = parts->child("p0");
  auto* d2 = parts->child("p1");
  auto* drums = parts->child("p2");
  auto* ana = parts->child("p3");
  ASSERT_TRUE(d1 && d2 && drums && ana);
  // User bank 1 offers its published names; preset bank 2 its 128 presets; "Program" hides the
  // choice; an analog part switched off fades, the top strip's analog level does not.
  auto* d1Program = itemOf<ZVSelect>(d1, {pgm});
  ASSERT_NE(d1Program, nullptr);
  EXPECT_EQ(d1Program->options().size(), 3u);
  auto* d2Program = itemOf<ZVSelect>(d2, {pgm});
  ASSERT_NE(d2Program, nullptr);
  EXPECT_EQ(d2Program->options().size(), 128u);
  EXPECT_FALSE(shows(itemOf(drums, {pgm})));
  EXPECT_TRUE(shows(itemOf(drums, {bank, lo})));
  EXPECT_TRUE(shows(itemOf(ana, {pgm})));
  EXPECT_LT(alpha(ana->view()), 1.0);
  EXPECT_EQ(alpha(d1->view()), 1.0);
  EXPECT_EQ(alpha(page.item({analog, level})), 1.0);
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "jdxi-program-parts"));

  // A bank for which nothing is published leaves the select as it was.
  page.flow.values({{{digital, i(0), bank, lo}, 2}});
  QApplication::processEvents();
  EXPECT_EQ(d1Program->options().size(), 3u);

  paged->setIndex(1);
  QApplication::processEvents();
  ASSERT_TRUE(paged->controllers().count({i(1), normal}));
  PatchEditorController* fxArp = paged->controllers().at({i(1), normal});
  auto* fx1 = fxArp->child("fx1");
  auto* fx2 = fxArp->child("fx2");
  auto* delayPage = fxArp->child("delay");
  ASSERT_TRUE(fx1 && fx2 && delayPage);
  // The compressor names and shows all eleven slots; FX 2 at "Thru" hides its eight and fades.
  for (int n = 0; n < 11; ++n) EXPECT_TRUE(shows(itemOf(fx1, {param, i(n)}))) << n;
  auto* threshold = itemOf<ZVKnob>(fx1, {param, i(0)});
  ASSERT_NE(threshold, nullptr);
  EXPECT_EQ(threshold->label(), std::optional<std::string>("Threshold"));
  for (int n = 0; n < 8; ++n) EXPECT_FALSE(shows(itemOf(fx2, {param, i(n)}))) << n;
  EXPECT_TRUE(shows(itemOf(fx2, {type})));
  EXPECT_LT(alpha(fx2->view()), 1.0);
  EXPECT_FALSE(shows(itemOf(delayPage, {param, i(2)})));
  EXPECT_TRUE(shows(itemOf(delayPage, {param, i(3)})));
  // No vocal effect: its panel and its number fade.
  EXPECT_LT(alpha(fxArp->item({common, voice, fx, number})), 1.0);
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "jdxi-program-fx-arp"));

  // Compressor, distortion, compressor: the surplus slots hide and come back with their labels.
  page.flow.values({{{fx, i(0), type}, 1}});
  QApplication::processEvents();
  EXPECT_TRUE(shows(itemOf(fx1, {param, i(3)})));
  EXPECT_FALSE(shows(itemOf(fx1, {param, i(4)})));
  EXPECT_EQ(threshold->label(), std::optional<std::string>("Level"));
  page.flow.values({{{fx, i(0), type}, 3}});
  QApplication::processEvents();
  for (int n = 0; n < 11; ++n) EXPECT_TRUE(shows(itemOf(fx1, {param, i(n)}))) << n;
  EXPECT_EQ(threshold->label(), std::optional<std::string>("Threshold"));
  EXPECT_EQ(itemOf<ZVKnob>(fx1, {param, i(10)})->label(), std::optional<std::string>("Side Sync"));
  EXPECT_TRUE(page.module->paramValues().empty());
}

}  // namespace JDXiProgramPageScreenshotTests
