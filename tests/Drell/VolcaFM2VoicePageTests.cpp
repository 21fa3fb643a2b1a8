// The volca FM2 voice page, by running its effects on page states as the page interpreter
// would: operator panels chosen by the switch, frequency texts, copy types and the pitch
// envelope's scale.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Drell/VolcaFM/VolcaFM2.h"
#include "Omberly/DX7/DX7Pages.h"
#include "Omberly/PageEffectsFixture.h"
#include "ZVAPI/Pages/PatchController.h"

// Names of this file stay its own where test files are compiled together.
namespace VolcaFM2VoicePageTests {

using namespace zv;
using namespace zv::sp;
using namespace PageEffects;
namespace FM2 = Drell::VolcaFM2::Voice;

namespace {

// Gives the first builder that holds repeated children, which are the operator panels. If there is
// none it throws, so a test stops with a clear message instead of using a missing child.
const PatchControllerBuilder::Children& panels() {
  for (const auto& b : fields(FM2::controller()).builders) {
    if (const auto* c = b.get<PatchControllerBuilder::Children>()) return *c;
  }
  throw std::logic_error("no operator panels");
}

std::string label(const SynthPath& path, const std::string& text) { return "setCtrlLabel(" + keyOf(path) + ", " + text + ")"; }

// Builds an operator's state under the given prefix. A nullopt leaves its path out altogether,
// which is how the tests show a value that is not yet known; that is different from a stored 0.
SynthPathInts opValues(const SynthPath& prefix, std::optional<int> fixed, std::optional<int> c, std::optional<int> f,
                       std::optional<int> d) {
  SynthPathInts v;
  if (fixed) v.set(prefix + SynthPath{osc, mode}, *fixed);
  if (c) v.set(prefix + SynthPath{coarse}, *c);
  if (f) v.set(prefix + SynthPath{fine}, *f);
  if (d) v.set(prefix + SynthPath{detune}, *d);
  return v;
}

}  // namespace

TEST(VolcaFM2VoicePage, TheSwitchChoosesOperatorsThroughTheChildrensIndex) {
  const auto& c = panels();
  EXPECT_EQ(c.count, 3);
  // Three panels serve six operators: with the switch at 0 panel k shows operator k, at 1 operator
  // 3 + k. For k = 1 that is index 4, whose labels read 5 and whose values lie under op 4, so
  // label and path both have to follow the index.
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(c.childIndex(0, k), k);
    const int n = c.childIndex(1, k);
    EXPECT_EQ(n, 3 + k);
    const Strings changes = onIndex(*c.child, n);
    EXPECT_TRUE(contains(changes, label({on}, std::to_string(n + 1)))) << n;
    EXPECT_TRUE(contains(changes, label({env}, std::to_string(n + 1)))) << n;
    EXPECT_EQ(fields(*c.child).prefix->path(n), (SynthPath{op, i(n)}));
  }
  // An operator switched off is dimmed in its panel and in its box.
  const SynthPath third{op, i(2)};
  // The same two states are run on the panel and on the algorithm box, since both have to follow
  // the switch. The sense is inverted: on = 0 gives dimPanel(true), on = 1 gives dimPanel(false).
  for (const auto* page : {c.child.get(), &FM2::algoOpController()}) {
    EXPECT_TRUE(contains(onStateText(*page, replaced({{third + SynthPath{on}, 0}}, third, 2)), "dimPanel(true, -, -)"));
    EXPECT_TRUE(contains(onStateText(*page, replaced({{third + SynthPath{on}, 1}}, third, 2)), "dimPanel(false, -, -)"));
  }
}

TEST(VolcaFM2VoicePage, FrequencyTextsOfPanelAndBox) {
  const SynthPath prefix{op, i(1)};
  const auto& panel = *panels().child;
  const auto& box = FM2::algoOpController();
  // The panel's label names only the mode, while the box below writes out the frequency itself
  // under the same control path.
  const Strings ratio = onStateText(panel, replaced(opValues(prefix, 0, 1, 0, 7), prefix, 1));
  EXPECT_TRUE(contains(ratio, label({osc, mode}, "Ratio")));
  EXPECT_TRUE(contains(onStateText(panel, replaced(opValues(prefix, 1, 2, 0, 7), prefix, 1)), label({osc, mode}, "Freq (Hz)")));

  struct Case {
    int fixed, c, d;
    std::string text;
  };
  // A detune of 7 is the centre and adds no suffix; otherwise the difference from 7 is appended,
  // so 10 gives +3, 4 gives -3 and 0 gives -7. In fixed mode the coarse value is a power of ten
  // when fine is 0: 2 gives 100 Hz and 3 gives 1000 Hz.
  const Case cases[] = {{0, 1, 7, "x 1.00"}, {0, 1, 10, "x 1.00+3"}, {0, 1, 4, "x 1.00-3"}, {1, 2, 7, "100 Hz"}, {1, 3, 0, "1000 Hz-7"}};
  for (const auto& c : cases) {
    EXPECT_TRUE(contains(onStateText(box, replaced(opValues(prefix, c.fixed, c.c, 0, c.d), prefix, 1)), label({osc, mode}, c.text)))
        << c.text;
  }
  // A coarse, fine or detune not yet known changes nothing.
  EXPECT_TRUE(onStateText(panel, replaced(opValues(prefix, 1, std::nullopt, 0, 7), prefix, 1)).empty());
  EXPECT_TRUE(onStateText(panel, replaced(opValues(prefix, 1, 2, std::nullopt, 7), prefix, 1)).empty());
  for (const auto& v :
       {opValues(prefix, 0, std::nullopt, 0, 7), opValues(prefix, 0, 1, std::nullopt, 7), opValues(prefix, 0, 1, 0, std::nullopt)}) {
    // The box may still make other changes from the values it does have, so the list need not be
    // empty. The search stops before the label's text, so a frequency label with any text at all
    // is caught.
    for (const auto& text : onStateText(box, replaced(v, prefix, 1)))
      EXPECT_EQ(text.find("setCtrlLabel(" + keyOf({osc, mode})), std::string::npos) << text;
  }
}

TEST(VolcaFM2VoicePage, CopyTypesAndPaths) {
  const auto& box = menu(FM2::algoOpController(), "DX7Op");
  EXPECT_EQ(box.pasteboardType(), "com.mrkwl.DX7Op");
  const auto paths = box.pathsFn(0);
  EXPECT_EQ(paths, Omberly::DX7::opParamPaths());
  ASSERT_EQ(paths.size(), 21u);
  EXPECT_EQ(std::count(paths.begin(), paths.end(), SynthPath{on}), 0);
  // A paste carries the operator's parameters and leaves the target's switch alone.
  const SynthPath from{op, i(0)};
  // The source is operator 0 with its switch off and a level of 77, the target index 4. The level
  // must arrive, but no value for the switch, or pasting a silent operator would silence the
  // target as well.
  const auto pasted = copyPaste(box, replaced({{from + SynthPath{on}, 0}, {from + SynthPath{level}, 77}}, from, 0), box, 4);
  EXPECT_EQ(pasted[{level}], 77);
  EXPECT_FALSE(pasted[{on}]);
  EXPECT_EQ(menu(*panels().child, "DX7Envelope").pathsFn(0).size(), 8u);
}

TEST(VolcaFM2VoicePage, PitchEnvelopeLevelsAroundTheCentreLine) {
  const auto& rows = fields(FM2::controller());
  // Stays null until a display item turns up in the first row of the pitch panel, so a missing
  // panel and a missing display both end at the assertion below.
  const PatchControllerPanelItem::DisplayItem* display = nullptr;
  for (const auto& b : rows.builders) {
    const auto* p = b.get<PatchControllerBuilder::Panel>();
    if (!p || p->id != "pitch") continue;
    for (const auto& item : p->items.front().items) {
      if (const auto* d = item.get<PatchControllerPanelItem::DisplayItem>()) display = d;
    }
  }
  ASSERT_NE(display, nullptr);
  for (const auto& m : display->maps) {
    if (m.displayKey() != SynthPath{level, i(2)}) continue;
    // The map is (value - 50) / 50: 50 lies on the centre line, 0 at -1, and 99 at 49/50 = 0.98,
    // so the upper end stops just short of 1.
    EXPECT_DOUBLE_EQ(m.map(50), 0);
    EXPECT_DOUBLE_EQ(m.map(0), -1);
    EXPECT_DOUBLE_EQ(m.map(99), 0.98);
    // Returning here makes the FAIL after the loop reachable only when no map has the wanted key;
    // otherwise the checks could be passed over unnoticed.
    return;
  }
  FAIL() << "no map of the third level";
}

}  // namespace VolcaFM2VoicePageTests
