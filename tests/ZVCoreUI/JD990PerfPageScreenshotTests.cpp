// The JD-990 performance editor and configuration page built from their descriptions by the
// real view layer; the performance's Common and Parts pages and the configuration page written
// to build/screenshots/ for anyone to look at.

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>
#include <string>
#include <vector>

#include "PageFixture.h"
#include "Screenshot.h"
#include "Velkor/JD800Shared.h"
#include "Velkor/JD990/JD990.h"
#include "Velkor/JD990/JD990ConfigPage.h"
#include "Velkor/JD990/JD990Pages.h"
#include "ZVAPI/AddressMap/VelkorBoard.h"
#include "ZVAPI/AddressMap/VelkorMultiPatchTrussWerk.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/JSONPatchTruss.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVCore/UI/Pages/PageContainers.h"
#include "ZVCore/UI/RxColorManager.h"
#include "ZVCore/UI/ZVKnob.h"
#include "ZVCore/UI/ZVSelect.h"

// Names of this file stay its own where test files are compiled together.
namespace JD990PerfPageScreenshotTests {

using namespace zv;
using namespace zv::sp;
using namespace Velkor::JD990;
using PageFixtures::Page;

namespace {

const std::vector<std::string>& jd990Colors() {
  static const std::vector<std::string> colors{"#8733ea", "#f5b63a", "#b222f5", "#00f57e"};
  return colors;
}

Parm optionsParm(const SynthPath& path, std::map<int, std::string> options) {
  return Parm::makeNumbered(std::nullopt, path, std::nullopt, std::nullopt, {}, std::nullopt, ParmSpan::options(std::move(options)));
}

/// The performance's parameters, and the internal voice names the editor publishes.
SynthPathMap<Parm> perfParms() {
  const auto& truss = *jd990PerfWerk()->truss();
  SynthPathMap<Parm> out;
  for (const auto& path : truss.allParmKeys()) {
    Parm parm = *truss.parm(path);
    parm.path = path;
    out.emplace(path, std::move(parm));
  }
  std::map<int, std::string> internal;
  for (int n = 0; n < 64; ++n) internal[n] = "I" + jd990SlotName(n) + ": Voice " + std::to_string(n + 1);
  out.emplace(SynthPath{patch, name, i(0)}, optionsParm({patch, name, i(0)}, std::move(internal)));
  out.emplace(SynthPath{rhythm, name, i(0)}, optionsParm({rhythm, name, i(0)}, {{0, "I: Drums"}}));
  return out;
}

void showPage(Page& page, int width, int height) {
  page.root->set(std::make_shared<RxColorManager>(jd990Colors()));
  page.root->view()->resize(width, height);
  page.root->view()->show();
  QApplication::processEvents();
}

}  // namespace

TEST(JD990PerfPageScreenshot, CommonAndParts) {
  Page page(jd990PerfController());
  SynthPathInts values = jd990PerfWerk()->truss()->allInitValues();
  // Part 2 plays internal voice 10, part 4 is off, part 6 and the rhythm part play presets.
  values.set({part, i(1), bank}, 0);
  values.set({part, i(1), pgm, number}, 9);
  values.set({part, i(3), on}, 0);
  values.set({part, i(5), bank}, 1);
  values.set({part, i(5), pgm, number}, 64);
  values.set({part, i(7), bank}, 1);
  values.set({part, i(7), pgm, number}, 64);
  values.set({common, reverb, type}, 2);
  page.flow.params(perfParms());
  page.flow.replace(values);
  showPage(page, 1500, 800);

  auto& paged = dynamic_cast<PagedEditorController&>(*page.root);
  paged.setIndex(0);
  QApplication::processEvents();
  auto* commonPage = dynamic_cast<PatchEditorController*>(paged.pageController().viewController());
  ASSERT_NE(commonPage, nullptr);
  auto* reverbType = page.item<ZVBaseDropdown>({reverb, type}, commonPage);
  ASSERT_NE(reverbType, nullptr);
  EXPECT_EQ(reverbType->value(), 2);
  EXPECT_NE(page.item<ZVKnob>({common, voice, reserve, i(7)}), nullptr);
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "jd990-perf-common"));

  paged.setIndex(1);
  QApplication::processEvents();
  auto* parts = dynamic_cast<PatchEditorController*>(paged.pageController().viewController());
  ASSERT_NE(parts, nullptr);
  ASSERT_NE(parts->child("part1"), nullptr);
  ASSERT_NE(parts->child("rhythm"), nullptr);
  EXPECT_EQ(parts->child("part1")->ownPrefix(), (SynthPath{part, i(1)}));
  EXPECT_EQ(parts->child("rhythm")->ownPrefix(), (SynthPath{part, i(7)}));
  // Internal bank: the names the editor published; preset bank: the preset labels.
  auto* patch2 = page.item<ZVBaseDropdown>({pgm, number}, parts->child("part1"));
  ASSERT_NE(patch2, nullptr);
  EXPECT_EQ(patch2->options().size(), 64u);
  EXPECT_EQ(patch2->value(), 9);
  auto* patch6 = page.item<ZVBaseDropdown>({pgm, number}, parts->child("part5"));
  ASSERT_NE(patch6, nullptr);
  EXPECT_EQ(patch6->options().size(), 128u);
  auto* rhythmPatch = page.item<ZVBaseDropdown>({pgm, number}, parts->child("rhythm"));
  ASSERT_NE(rhythmPatch, nullptr);
  EXPECT_EQ(rhythmPatch->options(), jd990PresetRhythmOptions());
  // Part 4 is off.
  EXPECT_LT(alpha(parts->child("part3")->view()), 1.0);
  EXPECT_EQ(alpha(parts->child("part2")->view()), 1.0);
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "jd990-perf-parts"));
}

// The configuration page, fed the settings' own parameters: the device ID, the SO-JD80 cards
// and the expansion boards.
TEST(JD990PerfPageScreenshot, ConfigPage) {
  Page page(jd990ConfigController());
  SynthPathMap<Parm> params;
  for (const Parm& p : jd990SettingsParms()) params.emplace(p.path, p);
  page.flow.params(params);
  page.flow.replace(SynthPathInts{{{deviceId}, 17}, {{pcm}, 1}, {{extra}, 2}});
  showPage(page, 600, 90);
  auto* device = page.item<ZVKnob>({deviceId});
  auto* card = page.item<ZVSelect>({pcm});
  auto* board = page.item<ZVSelect>({extra});
  ASSERT_NE(device, nullptr);
  ASSERT_NE(card, nullptr);
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(device->value(), 17);
  EXPECT_EQ(card->value(), 1);
  EXPECT_EQ(board->value(), 2);
  EXPECT_EQ(card->options(), Velkor::SOJD80Card::cardNameOptions());
  EXPECT_EQ(board->options().size(), SRJVBoard::boardNameOptions().size());
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "jd990-config"));
}

}  // namespace JD990PerfPageScreenshotTests
