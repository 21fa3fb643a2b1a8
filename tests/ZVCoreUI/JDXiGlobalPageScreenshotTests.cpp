// The JD-Xi global page built from its description by the real view layer, fed a seeded global
// record, and written to build/screenshots/ for anyone to look at; then the same texts under a
// decimal-comma locale.

#include <gtest/gtest.h>

#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Fixtures/DecimalCommaLocale.h"
#include "Fixtures/VelkorWerkFixtures.h"
#include "PageFixture.h"
#include "Screenshot.h"
#include "Velkor/JDXi/JDXiGlobal.h"
#include "ZVAPI/AddressMap/VelkorMultiPatchTrussWerk.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVCore/UI/RxColorManager.h"
#include "ZVCore/UI/ZVCheckbox.h"
#include "ZVCore/UI/ZVKnob.h"

// Names of this file stay its own where test files are compiled together.
namespace JDXiGlobalPageScreenshotTests {

using namespace zv;
using namespace zv::sp;
using namespace Velkor::JDXi;
using PageFixtures::Page;

namespace {

/// The page over a seeded record with the given tune, key shift and channel; shown and laid out.
std::unique_ptr<Page> globalPage(int tuneValue, int keyShift, int pgmChannel) {
  auto page = std::make_unique<Page>(jdxiGlobalPage());
  const auto& truss = *jdxiGlobalWerk()->truss();
  SynthPathMap<Parm> params;
  for (const auto& p : jdxiGlobalCommonParms()) params[SynthPath{common} + p.path] = p;
  page->flow.params(params);
  MultiBody record{{{common}, zv::testing::velkorSeededBytes(43, 2026)}};
  truss.setValue(record, {common, tune}, tuneValue);
  truss.setValue(record, {common, key, shift}, keyShift);
  truss.setValue(record, {common, pgmChange, channel}, pgmChannel);
  truss.setValue(record, {common, rcv, pgmChange}, 1);
  truss.setValue(record, {common, rcv, bank, sp::select}, 0);
  page->flow.replace(truss.allValues(record));
  page->root->set(std::make_shared<RxColorManager>(std::vector<std::string>{"#4acd7d", "#22bdff", "#fd4f45"}));
  page->root->view()->resize(700, 160);
  page->root->view()->show();
  QApplication::processEvents();
  return page;
}

std::string knobText(const Page& page, const SynthPath& path) {
  auto* knob = page.item<ZVKnob>(path);
  return knob ? knob->valueText() : std::string("<no knob>");
}

/// What the tune knob's shown text reads back to, held inside its range as the knob holds it.
int tuneReadBack(const Page& page) {
  auto* knob = page.item<ZVKnob>({common, tune});
  if (!knob || !knob->valueParser()) return -1;
  const auto v = knob->valueParser()(knob->valueText());
  return v ? std::clamp(*v, knob->minimumValue(), knob->maximumValue()) : -1;
}

struct Expected {
  int tuneValue, keyShift, pgmChannel;
  const char* tune;
  const char* shows;
  const char* channelText;
};

const Expected shownCases[] = {
    {1024, 64, 0, "440", "0", "1)"},
    {24, 40, 9, "415.3", "-24", "10)"},
    {2024, 88, 16, "466.2", "24", "Off"},
};

/// The texts a page shows for each case, one line each, for comparison across locales.
std::string shownLines() {
  std::string out;
  for (const auto& c : shownCases) {
    auto page = globalPage(c.tuneValue, c.keyShift, c.pgmChannel);
    out += knobText(*page, {common, tune}) + " " + knobText(*page, {common, key, shift}) + " " +
           knobText(*page, {common, pgmChange, channel}) + " " + std::to_string(tuneReadBack(*page)) + "\n";
  }
  return out;
}

std::string expectedLines() {
  std::string out;
  for (const auto& c : shownCases) {
    out += std::string(c.tune) + " " + c.shows + " " + c.channelText + " " + std::to_string(c.tuneValue) + "\n";
  }
  return out;
}

}  // namespace

TEST(JDXiGlobalPageScreenshot, GlobalPage) {
  auto page = globalPage(24, 40, 9);
  for (const auto& [path, label] : std::vector<std::pair<SynthPath, std::string>>{{{common, tune}, "Tune"},
                                                                                  {{common, key, shift}, "Key Shift"},
                                                                                  {{common, level}, "Level"},
                                                                                  {{common, pgmChange, channel}, "Pgm Chan"}}) {
    auto* knob = page->item<ZVKnob>(path);
    ASSERT_NE(knob, nullptr) << label;
    EXPECT_EQ(knob->label(), label);
  }
  auto* rxPgm = page->item<ZVCheckbox>({common, rcv, pgmChange});
  auto* rxBank = page->item<ZVCheckbox>({common, rcv, bank, sp::select});
  ASSERT_NE(rxPgm, nullptr);
  ASSERT_NE(rxBank, nullptr);
  EXPECT_EQ(rxPgm->label(), "Rx Pgm Ch");
  EXPECT_EQ(rxBank->label(), "Rx Bank Sel");
  EXPECT_TRUE(rxPgm->checked());
  EXPECT_FALSE(rxBank->checked());
  auto* tuneKnob = page->item<ZVKnob>({common, tune});
  EXPECT_EQ(tuneKnob->minimumValue(), 24);
  EXPECT_EQ(tuneKnob->maximumValue(), 2024);
  EXPECT_EQ(tuneKnob->value(), 24);
  EXPECT_TRUE(saveScreenshot(*page->root->view(), "jdxi-global-page"));

  EXPECT_EQ(shownLines(), expectedLines());
}

namespace {

/// 0 when the page shows the same texts under a decimal-comma locale, 2 when the locale cannot
/// be set up.
int wrongGlobalTextsUnderADecimalCommaLocale() {
  zv::testing::DecimalCommaLocale locale;
  char probe[16];
  std::snprintf(probe, sizeof probe, "%.1f", 1.5);
  if (std::string(probe) != "1,5") {
    std::fprintf(stderr, "no decimal-comma locale (localedef %d)\n", locale.localedefResult());
    return 2;
  }
  const std::string shown = shownLines();
  const std::string expected = expectedLines();
  if (shown == expected) return 0;
  std::fputs(shown.c_str(), stderr);
  return 1;
}

}  // namespace

TEST(JDXiGlobalPageScreenshot, SameTextsUnderADecimalCommaLocale) {
  // The locale is set in this test's own process, so no other test sees it.
  EXPECT_EQ(wrongGlobalTextsUnderADecimalCommaLocale(), 0);
}

}  // namespace JDXiGlobalPageScreenshotTests
