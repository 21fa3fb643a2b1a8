// The FS1R performance editor and system page built from their descriptions by the real view
// layer, fed the initial performance with a few changes, and each page written to
// build/screenshots/ for anyone to look at.

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <memory>
#include <string>
#include <vector>

#include "Omberly/FS1R/FS1R.h"
#include "Omberly/FS1R/FS1RPages.h"
#include "PageFixture.h"
#include "Screenshot.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVCore/UI/Pages/PageContainers.h"
#include "ZVCore/UI/RxColorManager.h"
#include "ZVCore/UI/ZVKnob.h"
#include "ZVCore/UI/ZVLabeledControl.h"
#include "ZVCore/UI/ZVSelect.h"
#include "ZVCore/UI/ZVSwitch.h"

// Names of this file stay its own where test files are compiled together.
namespace FS1RPerfPageScreenshotTests {

using namespace zv;
using namespace zv::sp;
using PageFixtures::Page;
namespace FS1R = Omberly::FS1R;

namespace {

void show(Page& page, int w, int h) {
  page.root->set(std::make_shared<RxColorManager>(std::vector<std::string>{"#009f63", "#ec421e", "#717efe", "#79f11e"}));
  page.root->view()->resize(w, h);
  page.root->view()->show();
  QApplication::processEvents();
}

/// The names the editor hands the performance for the voice bank at `patch/name`.
Parm voiceBankNames() {
  OptionMap names;
  for (int k = 0; k < 128; ++k) names[k] = "Voice " + std::to_string(k + 1);
  Parm parm;
  parm.path = {patch, name};
  parm.span = ParmSpan::options(names);
  return parm;
}

struct PerfPage {
  Page page{FS1R::perfController()};

  PerfPage() {
    const auto& truss = *FS1R::perfTruss();
    SynthPathMap<Parm> params = truss.parms;
    params.insert_or_assign(SynthPath{patch, name}, voiceBankNames());
    page.flow.params(params);
    SynthPathInts values = truss.allValues(truss.core.initBodyData);
    // Something to see: part 3 on preset bank B, part 4 off, a percentage speed, a hall and a
    // chorus.
    values.set({part, i(2), bank}, 3);
    values.set({part, i(2), pgm}, 5);
    values.set({part, i(2), channel}, 2);
    values.set({part, i(3), channel}, 127);
    values.set({fseq, part}, 1);
    values.set({fseq, speed}, 1234);
    values.set({reverb, type}, 1);
    values.set({vary, type}, 1);
    values.set({insert, type}, 0);
    page.flow.replace(values);
    show(page, 1300, 820);
  }
  PagedEditorController& paged() const { return dynamic_cast<PagedEditorController&>(*page.root); }
  PatchEditorController* shown() const { return dynamic_cast<PatchEditorController*>(paged().pageController().viewController()); }
  void select(int k) {
    page.root->setIndex(k);
    QApplication::processEvents();
  }
};

}  // namespace

TEST(FS1RPerfPageScreenshot, EightPagesOfAPerformance) {
  PerfPage p;
  const char* names[] = {"part-1", "part-2", "part-3", "part-4", "fseq", "fx", "ctrl-1-4", "ctrl-5-8"};
  for (int k = 0; k < 8; ++k) {
    p.select(k);
    EXPECT_TRUE(saveScreenshot(*p.page.root->view(), std::string("fs1r-perf-") + names[k])) << k;
  }
  // The four parts share one page; the two controller pages one row.
  EXPECT_EQ(p.paged().controllers().size(), 4u);

  p.select(2);
  auto* partPage = p.shown();
  ASSERT_NE(partPage, nullptr);
  auto* partButton = p.page.item<QPushButton>({sp::button}, partPage);
  ASSERT_NE(partButton, nullptr);
  EXPECT_EQ(partButton->text().toStdString(), "Part 3");
  auto* nav = p.page.item<ModuleSynthNavButton>({sp::nav}, partPage);
  ASSERT_NE(nav, nullptr);
  EXPECT_EQ(nav->synthPath(), (SynthPath{part, i(2)}));
  auto* program = p.page.item<ZVSelect>({pgm}, partPage);
  ASSERT_NE(program, nullptr);
  EXPECT_EQ(program->options().begin()->second, FS1R::presetVoiceNames()[1].front());
  EXPECT_EQ(program->value(), 5);
  // Moving a knob edits part 3.
  auto* cutoffKnob = p.page.item<ZVKnob>({cutoff}, partPage);
  ASSERT_NE(cutoffKnob, nullptr);
  cutoffKnob->valueChange(70);
  ASSERT_FALSE(p.page.module->paramValues().empty());
  EXPECT_EQ(p.page.module->paramValues().back(), (SynthPathInts{{{part, i(2), cutoff}, 70}}));

  p.select(4);
  auto* fseqPage = p.shown();
  ASSERT_NE(fseqPage, nullptr);
  auto* coarseKnob = p.page.item<ZVKnob>({coarse}, fseqPage);
  auto* fineKnob = p.page.item<ZVKnob>({fine}, fseqPage);
  ASSERT_TRUE(coarseKnob && fineKnob);
  EXPECT_EQ(coarseKnob->value(), 123);
  EXPECT_EQ(fineKnob->value(), 4);
  fineKnob->valueChange(7);
  EXPECT_EQ(p.page.module->paramValues().back(), (SynthPathInts{{{fseq, speed}, 1237}}));

  p.select(5);
  auto* fxPage = p.shown();
  ASSERT_NE(fxPage, nullptr);
  auto* reverbBlock = fxPage->child("reverb");
  ASSERT_NE(reverbBlock, nullptr);
  // Hall 1 leaves slots 5-9 and 15 unused.
  auto* slot4 = p.page.item<ZVKnob>({i(4)}, reverbBlock);
  auto* slot5 = p.page.item<ZVKnob>({i(5)}, reverbBlock);
  ASSERT_TRUE(slot4 && slot5);
  EXPECT_TRUE(slot4->isVisible());
  EXPECT_FALSE(slot5->isVisible());
}

TEST(FS1RPerfPageScreenshot, SystemPage) {
  Page page(FS1R::systemController());
  const auto& truss = *FS1R::globalTruss();
  page.flow.params(truss.parms);
  page.flow.replace(truss.allValues(truss.core.initBodyData));
  show(page, 1100, 520);
  auto* firstNote = page.item<ZVKnob>({preview, note, i(0)});
  ASSERT_NE(firstNote, nullptr);
  EXPECT_EQ(firstNote->label(), "Play Note 1");
  EXPECT_EQ(page.item<ZVKnob>({preview, velo, i(1)})->label(), "2");
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "fs1r-system"));
}

}  // namespace FS1RPerfPageScreenshotTests
