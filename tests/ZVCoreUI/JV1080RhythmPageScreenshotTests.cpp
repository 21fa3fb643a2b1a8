// The JV-1080 rhythm note page built from its description by the real view layer, fed a
// rhythm set, and written to build/screenshots/ for anyone to look at.

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>
#include <string>
#include <vector>

#include "PageFixture.h"
#include "Screenshot.h"
#include "Velkor/JV1080/JV1080.h"
#include "Velkor/JV1080/JV1080Pages.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVCore/UI/RxColorManager.h"
#include "ZVCore/UI/ZVKnob.h"
#include "ZVCore/UI/ZVSelect.h"

// Names of this file stay its own where test files are compiled together.
namespace JV1080RhythmPageScreenshotTests {

using namespace zv;
using namespace zv::sp;
using namespace Velkor::JV1080;
using PageFixtures::Page;

namespace {

SynthPathMap<Parm> noteParms() {
  SynthPathMap<Parm> out;
  for (int n = 0; n < 64; ++n) {
    const SynthPath prefix{note, i(n)};
    for (const auto& p : jv1080RhythmNoteParms()) out.emplace(prefix + p.path, p.prefixed(prefix));
  }
  return out;
}

// The initial set with envelopes that move, and note 10 on a board's wave.
SynthPathInts sampleSet() {
  const auto& truss = *jv1080RhythmWerk()->truss();
  SynthPathInts values = truss.allValues(truss.core.initBodyData);
  for (int n = 0; n < 64; ++n) {
    const SynthPath at{note, i(n)};
    values.set(at + SynthPath{wave, number}, n);
    values.set(at + SynthPath{pitch, env, level, i(0)}, 100);
    values.set(at + SynthPath{pitch, env, level, i(1)}, 30);
    values.set(at + SynthPath{pitch, env, sp::time, i(0)}, 40);
    values.set(at + SynthPath{pitch, env, sp::time, i(1)}, 60);
    values.set(at + SynthPath{filter, env, level, i(0)}, 127);
    values.set(at + SynthPath{filter, env, level, i(1)}, 80);
    values.set(at + SynthPath{filter, env, level, i(2)}, 60);
    values.set(at + SynthPath{filter, env, sp::time, i(1)}, 50);
    values.set(at + SynthPath{amp, env, sp::time, i(1)}, 40);
    values.set(at + SynthPath{amp, env, level, i(2)}, 90);
    values.set(at + SynthPath{amp, env, sp::time, i(3)}, 60);
  }
  values.set({note, i(10), wave, group}, 2);
  values.set({note, i(10), wave, group, id}, 2);
  return values;
}

}  // namespace

TEST(JV1080RhythmPageScreenshot, NotePage) {
  Page page(jv1080RhythmNoteController());
  page.flow.params(noteParms());
  page.flow.replace(sampleSet());
  auto colours = std::make_shared<RxColorManager>(std::vector<std::string>{"#4acd7d", "#22bdff", "#fd4f45"});
  page.root->set(colours);
  page.root->view()->resize(1400, 860);
  page.root->view()->show();
  QApplication::processEvents();

  // Note 0 shows key 35's block, its wave listed by its Int-A name.
  EXPECT_EQ(page.root->ownPrefix(), (SynthPath{note, i(0)}));
  auto* numberSelect = page.item<ZVBaseDropdown>({wave, number}, page.root->child("wave"));
  ASSERT_NE(numberSelect, nullptr);
  EXPECT_EQ(numberSelect->options(), jv1080IntAWaveOptions());
  EXPECT_EQ(numberSelect->value(), 0);
  auto* groupSelect = page.item<ZVBaseDropdown>({wave, group}, page.root->child("wave"));
  ASSERT_NE(groupSelect, nullptr);
  EXPECT_EQ(groupSelect->value(), -1);
  EXPECT_EQ(page.root->midiNoteForIndex(10), 45);
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "jv1080-rhythm-page"));

  // Note 10 plays a board's wave: the list follows it.
  page.root->setIndex(10);
  QApplication::processEvents();
  EXPECT_EQ(page.root->ownPrefix(), (SynthPath{note, i(10)}));
  EXPECT_EQ(numberSelect->value(), 10);
  EXPECT_EQ(groupSelect->value(), 2);
  EXPECT_EQ(numberSelect->options(), jv1080WaveOptions(2, 2));
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "jv1080-rhythm-page-note-10"));
}

}  // namespace JV1080RhythmPageScreenshotTests
