// The FB-01 performance page built from its description by the real view layer, fed a
// performance and the user banks' names, and written to build/screenshots/.

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>
#include <string>
#include <vector>

#include "Omberly/FB01/FB01.h"
#include "Omberly/FB01/FB01Pages.h"
#include "PageFixture.h"
#include "Screenshot.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Editors/MidiChannelTransform.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVCore/UI/RxColorManager.h"
#include "ZVCore/UI/ZVLabel.h"
#include "ZVCore/UI/ZVSelect.h"

// Names of this file stay its own where test files are compiled together.
namespace FB01PageScreenshotTests {

using namespace zv;
using namespace zv::sp;
using PageFixtures::Page;

namespace {

SynthPathMap<Parm> parmsOf(const Parms& parms) {
  SynthPathMap<Parm> out;
  for (const auto& p : parms) out.emplace(p.path, p);
  return out;
}

// Eight instruments over the banks: the two user banks, presets, and one bank byte the
// instrument has no list for.
SynthPathInts samplePerf() {
  const auto& truss = *Omberly::FB01::Perf::patchTruss();
  SynthPathInts values = truss.allValues(truss.core.initBodyData);
  const int banks[] = {0, 1, 2, 3, 4, 5, 6, 9};
  for (int n = 0; n < 8; ++n) {
    const SynthPath p{part, i(n)};
    values.set(p + SynthPath{bank}, banks[n]);
    values.set(p + SynthPath{pgm}, 5 * n);
    values.set(p + SynthPath{channel}, n);
    values.set(p + SynthPath{voice, reserve}, 1);
    values.set(p + SynthPath{level}, 127 - 8 * n);
  }
  return values;
}

std::vector<std::string> userNames(const std::string& stem) {
  std::vector<std::string> out;
  for (int k = 0; k < 48; ++k) out.push_back(stem + std::to_string(k + 1));
  return out;
}

std::string optionAt(const ZVBaseDropdown& select, int value) {
  const auto it = select.options().find(value);
  return it == select.options().end() ? "" : it->second;
}

}  // namespace

TEST(FB01PageScreenshot, PerformancePage) {
  Page page(Omberly::FB01::Perf::controller());
  auto params = parmsOf(Omberly::FB01::Perf::parms());
  params.insert_or_assign({patch, name, i(0)}, bankNamesParm(userNames("UserA"), {}, nullptr));
  params.insert_or_assign({patch, name, i(1)}, bankNamesParm(userNames("UserB"), [](int, const std::string& n) { return n; }, nullptr));
  page.flow.params(params);
  page.flow.replace(samplePerf());
  auto colours = std::make_shared<RxColorManager>(*Omberly::FB01::moduleTruss());
  page.root->set(colours);
  page.root->view()->resize(1400, 620);
  page.root->view()->show();
  QApplication::processEvents();

  struct Column {
    int n;
    std::string shown;  // the program select's text for program 5n
  };
  const Column columns[] = {
      {1, "UserB6"},
      {6, Omberly::FB01::presetVoiceNames()[4][30]},
      {7, "36"},  // no names for the bank: its numbers
  };
  for (const auto& c : columns) {
    auto* column = page.root->child("p" + std::to_string(c.n));
    ASSERT_NE(column, nullptr) << c.n;
    auto* select = page.item<ZVBaseDropdown>({pgm}, column);
    ASSERT_NE(select, nullptr) << c.n;
    EXPECT_EQ(select->options().size(), 48u) << c.n;
    EXPECT_EQ(select->value(), 5 * c.n) << c.n;
    EXPECT_EQ(optionAt(*select, select->value()), c.shown) << c.n;
    auto* label = page.item<ZVLabel>({part}, column);
    ASSERT_NE(label, nullptr) << c.n;
    EXPECT_EQ(label->text(), std::to_string(c.n + 1)) << c.n;
  }
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "fb01-perf-page"));
}

}  // namespace FB01PageScreenshotTests
