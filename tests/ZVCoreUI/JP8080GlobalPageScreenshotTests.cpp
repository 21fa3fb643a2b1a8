// The JP-8080 global page with its Tx/Rx page built from their descriptions by the real view
// layer, fed blank global settings and written to build/screenshots/ for anyone to look at.

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "PageFixture.h"
#include "Screenshot.h"
#include "Velkor/JP8080/JP8080.h"
#include "Velkor/JP8080/JP8080Module.h"
#include "ZVAPI/AddressMap/VelkorMultiPatchTrussWerk.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVCore/UI/Pages/PatchEditorController.h"
#include "ZVCore/UI/RxColorManager.h"
#include "ZVCore/UI/ZVKnob.h"

// Names of this file stay its own where test files are compiled together.
namespace JP8080GlobalPageScreenshotTests {

using namespace zv;
using PageFixtures::Page;
using zv::sp::i;

namespace {

SynthPathMap<Parm> jp80GlobalShotParms() {
  const auto& truss = *Velkor::JP8080::jp8080GlobalWerk().truss();
  SynthPathMap<Parm> out;
  for (const auto& path : truss.allParmKeys()) {
    Parm parm = *truss.parm(path);
    parm.path = path;
    out.emplace(path, std::move(parm));
  }
  return out;
}

/// A knob of a panel of a child page, found under the panel's own path or the page's.
ZVKnob* jp80ShotKnob(const Page& page, PatchEditorController* on, const std::string& panel, const SynthPath& local, const SynthPath& full) {
  if (on) {
    if (auto* inPanel = on->child(panel)) {
      if (auto* k = page.item<ZVKnob>(local, inPanel)) return k;
    }
    if (auto* k = page.item<ZVKnob>(full, on)) return k;
  }
  return page.item<ZVKnob>(full);
}

}  // namespace

TEST(JP8080GlobalPageScreenshot, GlobalAndTxRxPages) {
  Page page(Velkor::JP8080::jp8080GlobalController());
  const auto& truss = *Velkor::JP8080::jp8080GlobalWerk().truss();
  SynthPathInts values = truss.allValues(truss.core.initBodyData);
  values.set({sp::rcv, sp::morph, sp::ctrl, sp::down}, 95);
  values.set({sp::rcv, sp::filter, sp::cutoff}, 74);
  values.set({sp::param, sp::motion, sp::metro}, 6);
  page.flow.params(jp80GlobalShotParms());
  page.flow.replace(values);
  page.root->set(std::make_shared<RxColorManager>(std::vector<std::string>{"#00c76f", "#f4a369", "#95626e", "#627095"}));
  page.root->view()->resize(1400, 900);
  page.root->view()->show();
  QApplication::processEvents();

  auto* txrx = page.root->child("txrx");
  ASSERT_NE(txrx, nullptr);
  auto* down = jp80ShotKnob(page, txrx, "morph", {sp::down}, {sp::morph, sp::ctrl, sp::down});
  ASSERT_NE(down, nullptr);
  EXPECT_EQ(down->value(), 95);
  auto* cutoff = jp80ShotKnob(page, txrx, "filter", {sp::cutoff}, {sp::filter, sp::cutoff});
  ASSERT_NE(cutoff, nullptr);
  EXPECT_EQ(cutoff->value(), 74);
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "jp8080-global"));

  // Turning "Ctrl Down" writes the Tx/Rx byte under its full path.
  page.module->changes.clear();
  down->valueChange(64);
  QApplication::processEvents();
  const auto written = page.module->paramValues();
  ASSERT_EQ(written.size(), 1u);
  EXPECT_EQ(written[0], (SynthPathInts{{{sp::rcv, sp::morph, sp::ctrl, sp::down}, 64}}));
}

}  // namespace JP8080GlobalPageScreenshotTests
