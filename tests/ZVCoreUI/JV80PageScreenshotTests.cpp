// The JV-80/JV-880 voice, performance, system and rhythm pages built from their descriptions
// by the real view layer, fed the initial data, and written to build/screenshots/ for anyone
// to look at.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "PageFixture.h"
#include "Screenshot.h"
#include "Velkor/JV80/JV80.h"
#include "Velkor/JV80/JV80Pages.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVCore/UI/Pages/PageContainers.h"
#include "ZVCore/UI/RxColorManager.h"
#include "ZVCore/UI/ZVCheckbox.h"
#include "ZVCore/UI/ZVKnob.h"

// Names of this file stay its own where test files are compiled together.
namespace JV80PageScreenshotTests {

using namespace zv;
using namespace zv::sp;
using namespace Velkor::JV80;
using PageFixtures::Page;

namespace {

/// Every parameter of a multi-part block by full path, and the installed board at [pcm].
SynthPathMap<Parm> blockParms(const VelkorMultiPatchTrussWerk& werk, int board) {
  // Walks the werk's map of sub-blocks and puts each one's parameters under that entry's path,
  // both in the key and in the parameter. The board number is added afterwards as one more
  // parameter, at {pcm}, outside the sub-blocks.
  SynthPathMap<Parm> out;
  for (const auto& entry : werk.map()) {
    for (const auto& [path, p] : entry.werk.truss()->parms) out.emplace(entry.path + path, p.prefixed(entry.path));
  }
  out.emplace(SynthPath{pcm}, Parm::makeNumbered(std::nullopt, {pcm}, board));
  return out;
}

SynthPathInts initValues(const VelkorMultiPatchTrussWerk& werk) {
  const auto& truss = *werk.truss();
  return truss.allValues(truss.core.initBodyData);
}

// Called after the page has been given its parameters and values. Processing events last lets
// queued layout and paint work run before a test reads an alpha or saves a picture.
void show(Page& page, int w, int h) {
  page.root->set(std::make_shared<RxColorManager>(std::vector<std::string>{"#43a6fb", "#ed1107", "#edc007"}));
  page.root->view()->resize(w, h);
  page.root->view()->show();
  QApplication::processEvents();
}

// The constructor only builds the page. A test then feeds parameters and values itself, calls
// show(), and picks a page with choose(), since the data differs from test to test.
struct PagedPage {
  Page page;
  explicit PagedPage(const PatchController& description) : page(description) {}
  PagedEditorController& paged() const { return dynamic_cast<PagedEditorController&>(*page.root); }
  PatchEditorController* shown() const { return dynamic_cast<PatchEditorController*>(paged().pageController().viewController()); }
  // Events run before returning, so shown() can be asked for the new page straight away. Fetch
  // shown() again after each call: a pointer taken earlier belongs to the page chosen before.
  void choose(int k) {
    paged().setIndex(k);
    QApplication::processEvents();
  }
};

// Counts both ways of taking an item off the page, hiding it and making it fully transparent; a
// dimmed item is still visible. In Qt isHidden() concerns the widget's own state, so a child of a
// hidden parent is not reported as hidden for that reason. The pointer is dereferenced, so rule
// out null first.
bool invisible(const QWidget* w) { return w->isHidden() || alpha(w) == 0.0; }

}  // namespace

TEST(JV80PageScreenshot, VoicePageTenPages) {
  PagedPage v(jv80VoiceController(false, false));
  v.page.flow.params(blockParms(*jv880VoiceWerk(), 3));
  SynthPathInts values = initValues(*jv880VoiceWerk());
  // Sets the tones apart: the second has wave group 1 and filter type 1, the third has filter type
  // 0, and the fourth is switched off. The filter checks after the loop rely on the second and
  // third differing.
  values.set({tone, i(1), wave, group}, 1);
  values.set({tone, i(1), filter, sp::type}, 1);
  values.set({tone, i(2), filter, sp::type}, 0);
  values.set({tone, i(3), on}, 0);
  v.page.flow.replace(values);
  show(v.page, 1500, 900);
  const char* names[] = {"common", "tone-1", "tone-2", "tone-3", "tone-4", "pitch", "filter", "amp", "lfo", "fx-other"};
  for (int k = 0; k < 10; ++k) {
    v.choose(k);
    EXPECT_TRUE(saveScreenshot(*v.page.root->view(), std::string("jv880-voice-") + names[k])) << names[k];
  }
  // Page 0 is the common page, so tone index n sits on page n + 1: choosing 3 shows {tone, 2}, and
  // choosing 2 below shows {tone, 1}.
  v.choose(3);
  ASSERT_NE(v.shown(), nullptr);
  EXPECT_EQ(v.shown()->ownPrefix(), (SynthPath{tone, i(2)}));
  // The third tone's filter is off: its panel is dimmed, the second tone's is not.
  EXPECT_LT(alpha(v.shown()->child("filter")->view()), 1.0);
  v.choose(2);
  EXPECT_DOUBLE_EQ(alpha(v.shown()->child("filter")->view()), 1.0);
}

TEST(JV80PageScreenshot, OutputHiddenOnTheJV80AndRandomPanUnticksToTheCentre) {
  // Both models run through the same steps; only the werk, the controller flag and the expected
  // visibility of the output control change.
  for (const bool jv80 : {true, false}) {
    PagedPage v(jv80VoiceController(false, jv80));
    const auto& werk = jv80 ? *jv80VoiceWerk() : *jv880VoiceWerk();
    v.page.flow.params(blockParms(werk, 0));
    SynthPathInts values = initValues(werk);
    // A pan of 128 is how a random pan is held in the tone. It is stored before the page is shown,
    // so the page has no earlier centred or panned position to return to.
    values.set({tone, i(0), pan}, 128);
    v.page.flow.replace(values);
    show(v.page, 1500, 900);
    v.choose(1);
    ASSERT_NE(v.shown(), nullptr);
    auto* output = v.page.item<QWidget>({out, assign}, v.shown());
    // The control must exist on both models; on the JV-80 it is found but invisible, not left out.
    ASSERT_NE(output, nullptr);
    EXPECT_EQ(invisible(output), jv80);
    const char* shot = jv80 ? "jv80-voice-tone-1-random-pan" : "jv880-voice-tone-1-random-pan";
    EXPECT_TRUE(saveScreenshot(*v.page.root->view(), shot));

    // The tone arrived random: the knob is hidden and the box ticked; unticking starts from
    // the centre, not from what the knob showed before.
    PatchEditorController* ampPage = v.shown()->child("amp");
    ASSERT_NE(ampPage, nullptr);
    auto* knob = v.page.item<ZVKnob>({pan}, ampPage);
    // The box has its own path, {random, pan}, yet what it sends is expected on the tone's {pan}:
    // a held 128 becomes 64 after the click.
    auto* box = v.page.item<ZVCheckbox>({sp::random, pan}, ampPage);
    ASSERT_NE(knob, nullptr);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(invisible(knob));
    EXPECT_EQ(box->value(), 1);
    // Drops whatever was recorded while the page was filled, so the changes read below come from
    // the click alone.
    v.page.module->changes.clear();
    // A real mouse click at the middle of the box goes through the widget's own event handling,
    // unlike setting its value directly.
    QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
    QApplication::processEvents();
    const auto sent = v.page.module->paramValues();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back(), (SynthPathInts{{{tone, i(0), pan}, 64}}));
  }
}

// Each block owns its page, which is destroyed at the closing brace before the next one is built,
// so no state passes between the three.
TEST(JV80PageScreenshot, PerformanceSystemAndRhythmPages) {
  {
    PagedPage v(jv80PerfController());
    SynthPathMap<Parm> parms = blockParms(*jv80PerfWerk(), 0);
    v.page.flow.params(parms);
    SynthPathInts values = initValues(*jv80PerfWerk());
    values.set({sp::part, i(1), patch, number}, 130);
    v.page.flow.replace(values);
    show(v.page, 1500, 900);
    const char* names[] = {"common", "parts", "transmit", "internal"};
    for (int k = 0; k < 4; ++k) {
      v.choose(k);
      EXPECT_TRUE(saveScreenshot(*v.page.root->view(), std::string("jv80-perf-") + names[k])) << names[k];
    }
  }
  {
    Page page(jv880GlobalController());
    SynthPathMap<Parm> parms;
    // The global is a single block, so its parameters are keyed by their own paths with no prefix,
    // and the page is a plain Page without tabs.
    for (const auto& p : jv880GlobalParms()) parms.emplace(p.path, p);
    page.flow.params(parms);
    const auto& truss = *jv880GlobalWerk()->truss();
    page.flow.replace(truss.allValues(truss.core.initBodyData));
    show(page, 1400, 500);
    EXPECT_TRUE(saveScreenshot(*page.root->view(), "jv880-global"));
  }
  {
    Page page(jv80RhythmController(false));
    page.flow.params(blockParms(*jv880RhythmSetWerk(), 0));
    page.flow.replace(initValues(*jv880RhythmSetWerk()));
    show(page, 1400, 900);
    EXPECT_TRUE(saveScreenshot(*page.root->view(), "jv880-rhythm"));
    PatchEditorController* note = page.root->child("note");
    ASSERT_NE(note, nullptr);
    // The local pointer named note hides the path element of that name, which is why sp::note is
    // spelled out here. A newly shown rhythm page starts at note index 0.
    EXPECT_EQ(note->ownPrefix(), (SynthPath{sp::note, i(0)}));
  }
}

}  // namespace JV80PageScreenshotTests
