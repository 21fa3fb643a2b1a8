// The JD-990 rhythm editor built from its description by the real view layer, fed the initial
// rhythm set with a few values changed; its common page and the "60–71" key page written to
// build/screenshots/ for anyone to look at.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "PageFixture.h"
#include "Screenshot.h"
#include "Velkor/JD800Shared.h"
#include "Velkor/JD990/JD990.h"
#include "Velkor/JD990/JD990Pages.h"
#include "ZVAPI/AddressMap/VelkorMultiPatchTrussWerk.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVCore/UI/Pages/PageContainers.h"
#include "ZVCore/UI/RxColorManager.h"
#include "ZVCore/UI/ZVGridSelectControl.h"
#include "ZVCore/UI/ZVKnob.h"
#include "ZVCore/UI/ZVSelect.h"

// Names of this file stay its own where test files are compiled together.
namespace JD990RhythmPageScreenshotTests {

using namespace zv;
using namespace zv::sp;
using namespace Velkor::JD990;
using PageFixtures::Page;

namespace {

SynthPathMap<Parm> rhythmParms() {
  const auto& truss = *jd990RhythmWerk()->truss();
  SynthPathMap<Parm> out;
  for (const auto& path : truss.allParmKeys()) {
    Parm parm = *truss.parm(path);
    parm.path = path;
    out.emplace(path, std::move(parm));
  }
  // The installed card's waves, as the editor publishes them at [pcm].
  out.emplace(SynthPath{pcm}, Parm::makeNumbered(std::nullopt, {pcm}, std::nullopt, std::nullopt, {}, std::nullopt,
                                                 ParmSpan::options(Velkor::SOJD80Card::drums().waveOptions)));
  return out;
}

struct RhythmEditor {
  Page page;
  RhythmEditor() : page(jd990RhythmController()) {
    SynthPathInts values = jd990RhythmWerk()->truss()->allInitValues();
    values.set({common, level}, 80);
    values.set({common, reverb, type}, 3);
    values.set({common, ctrl, src, i(0)}, 2);
    // Key 24 (C4) plays the card's sixth wave at level 77, its first control moving cutoff.
    values.set({tone, i(24), wave, group}, 1);
    values.set({tone, i(24), wave, number}, 5);
    values.set({tone, i(24), level}, 77);
    values.set({tone, i(24), ctrl, i(0), depth, i(0)}, 80);
    values.set({tone, i(24), mute, group}, 3);
    page.flow.params(rhythmParms());
    page.flow.replace(values);
    page.root->set(std::make_shared<RxColorManager>(std::vector<std::string>{"#8733ea", "#f5b63a", "#b222f5", "#00f57e"}));
    page.root->view()->resize(1500, 950);
    page.root->view()->show();
    QApplication::processEvents();
  }
  PagedEditorController& paged() const { return dynamic_cast<PagedEditorController&>(*page.root); }
  PatchEditorController* shown() const { return dynamic_cast<PatchEditorController*>(paged().pageController().viewController()); }
  void show(int index) const {
    paged().setIndex(index);
    QApplication::processEvents();
  }
};

/// The bytes of every message the pages sent so far.
std::vector<Bytes> sentBytes(const PageFixtures::FakeModule& module) {
  std::vector<Bytes> out;
  for (const auto& [path, command] : module.commands) {
    if (const auto* send = std::get_if<RxMidi::Command::SendMsg>(&command.kind)) out.push_back(send->message.bytes());
  }
  return out;
}

void clickCell(ZVGridSelectControl& selector, int cell) {
  QTest::mouseClick(&selector, Qt::LeftButton, {}, selector.cells().at(cell).background.center().toPoint());
  QApplication::processEvents();
}

}  // namespace

TEST(JD990RhythmPageScreenshot, CommonPageAndTheC4Range) {
  RhythmEditor r;
  r.show(0);
  PatchEditorController* commonPage = r.shown();
  ASSERT_NE(commonPage, nullptr);
  auto* reverbType = r.page.item<ZVBaseDropdown>({reverb, type}, commonPage);
  ASSERT_NE(reverbType, nullptr);
  EXPECT_EQ(reverbType->value(), 3);
  // The header's level knob shows the set's level from every page.
  auto* levelKnob = r.page.item<ZVKnob>({common, level});
  ASSERT_NE(levelKnob, nullptr);
  EXPECT_EQ(levelKnob->value(), 80);
  EXPECT_TRUE(saveScreenshot(*r.page.root->view(), "jd990-rhythm-common"));

  // "60–71" is range 2: with the selector on its first cell the pages show key 24.
  r.show(3);
  PatchEditorController* keys = r.shown();
  ASSERT_NE(keys, nullptr);
  ASSERT_NE(keys->child("tone"), nullptr);
  ASSERT_NE(keys->child("name"), nullptr);
  EXPECT_EQ(keys->child("tone")->ownPrefix(), (SynthPath{tone, i(24)}));
  EXPECT_EQ(keys->child("name")->ownPrefix(), (SynthPath{tone, i(24)}));
  PatchEditorController* note = keys->child("tone");
  auto* noteLevel = r.page.item<ZVKnob>({level}, note);
  ASSERT_NE(noteLevel, nullptr);
  EXPECT_EQ(noteLevel->value(), 77);
  auto* waveSelect = r.page.item<ZVBaseDropdown>({wave, number}, note->child("src"));
  ASSERT_NE(waveSelect, nullptr);
  EXPECT_EQ(waveSelect->options(), Velkor::SOJD80Card::drums().waveOptions);
  // The LFO page starts on LFO 1; its switcher's second segment shows LFO 2.
  PatchEditorController* lfoPage = note->child("lfo");
  ASSERT_NE(lfoPage, nullptr);
  EXPECT_EQ(lfoPage->ownPrefix(), (SynthPath{lfo, i(0)}));
  auto* lfoWave = r.page.item<ZVBaseDropdown>({wave}, lfoPage);
  ASSERT_NE(lfoWave, nullptr);
  EXPECT_EQ(lfoWave->label(), "LFO 1");
  EXPECT_TRUE(saveScreenshot(*r.page.root->view(), "jd990-rhythm-keys-60-71"));
  lfoPage->setIndex(1);
  QApplication::processEvents();
  EXPECT_EQ(lfoPage->ownPrefix(), (SynthPath{lfo, i(1)}));
  EXPECT_EQ(lfoWave->label(), "LFO 2");
}

TEST(JD990RhythmPageScreenshot, EveryRangeBuildsOnItsFirstKey) {
  RhythmEditor r;
  for (int range = 0; range < 6; ++range) {
    r.show(range + 1);
    PatchEditorController* keys = r.shown();
    ASSERT_NE(keys, nullptr) << range;
    ASSERT_NE(keys->child("tone"), nullptr) << range;
    EXPECT_EQ(keys->child("tone")->ownPrefix(), (SynthPath{tone, i(12 * range)})) << range;
  }
}

// Choosing a cell shows and plays its key; the last range holds key 60 alone, and its other
// cells show and play nothing.
TEST(JD990RhythmPageScreenshot, ChoosingKeysAndTheLastRange) {
  RhythmEditor r;
  r.show(5);
  PatchEditorController* keys = r.shown();
  ASSERT_NE(keys, nullptr);
  auto* selector = r.page.item<ZVGridSelectControl>({note, ctrl}, keys);
  ASSERT_NE(selector, nullptr);
  ASSERT_EQ(selector->cells().size(), 12u);
  clickCell(*selector, 7);
  EXPECT_EQ(keys->child("tone")->ownPrefix(), (SynthPath{tone, i(55)}));
  EXPECT_EQ(keys->child("name")->ownPrefix(), (SynthPath{tone, i(55)}));
  // Key 55 is note 91, struck at velocity 100.
  ASSERT_FALSE(sentBytes(*r.page.module).empty());
  EXPECT_EQ(sentBytes(*r.page.module).back(), (Bytes{0x90, 91, 100}));

  r.show(6);
  ASSERT_EQ(r.shown(), keys);
  EXPECT_EQ(selector->value(), 0);
  EXPECT_EQ(keys->child("tone")->ownPrefix(), (SynthPath{tone, i(60)}));
  EXPECT_EQ(selector->options().at(0), "C7");
  EXPECT_EQ(selector->options().at(3), "--");
  const std::size_t sent = sentBytes(*r.page.module).size();
  clickCell(*selector, 3);
  EXPECT_EQ(sentBytes(*r.page.module).size(), sent);
  EXPECT_EQ(keys->child("tone")->ownPrefix(), (SynthPath{tone, i(60)}));
  EXPECT_TRUE(saveScreenshot(*r.page.root->view(), "jd990-rhythm-keys-96"));
}

}  // namespace JD990RhythmPageScreenshotTests
