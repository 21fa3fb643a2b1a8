// Pieces of the FB-01 voice page that stand on their own.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Fixtures/AttrChangeText.h"
#include "Fixtures/DecimalCommaLocale.h"
#include "Omberly/FB01/FB01.h"
#include "Omberly/FB01/FB01Pages.h"
#include "PageEffectsFixture.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Vocabulary/SynthPathItem.h"

// Names of this file stay its own where test files are compiled together.
namespace FB01VoicePageTests {

using namespace zv;
using namespace zv::sp;
using namespace PageEffects;
namespace Page = Omberly::FB01::Voice;
using Event = PatchControllerState::Event;

namespace {

SynthPath opAt(int n) { return {op, i(n)}; }

// A state of operator n's page holding the values (paths relative to the operator).
PatchControllerState operatorState(int n, std::initializer_list<std::pair<SynthPath, int>> values, std::optional<std::vector<SynthPath>> changed = std::nullopt) {
  SynthPathInts full;
  for (const auto& [p, v] : values) full.set(opAt(n) + p, v);
  if (changed) {
    std::vector<SynthPath> paths;
    for (const auto& p : *changed) paths.push_back(opAt(n) + p);
    return stateOf(Event::valuesChange(paths), full, opAt(n), n);
  }
  return replaced(full, opAt(n), n);
}

std::size_t countItems(const std::vector<Strings>& rows) {
  std::size_t n = 0;
  for (const auto& r : rows) n += r.size();
  return n;
}

}  // namespace

TEST(FB01VoicePage, RatioText) {
  struct Case {
    int coarse, fine;
    std::string shown;
  };
  const Case cases[] = {
      {1, 0, "1.00"}, {0, 0, "0.50"}, {2, 3, "3.46"}, {15, 1, "21.15"}, {0, 2, "0.79"},
      // A fine value past the table leaves the coarse ratio as it is.
      {3, 4, "3.00"}, {0, 7, "0.50"},
  };
  for (const auto& c : cases) EXPECT_EQ(Omberly::FB01::Voice::ratioText(c.coarse, c.fine), c.shown) << c.coarse << "/" << c.fine;

  // A decimal-comma locale must not reach the label.
  zv::testing::DecimalCommaLocale locale;
  char probe[16];
  std::snprintf(probe, sizeof probe, "%.1f", 1.5);
  ASSERT_EQ(std::string(probe), "1,5") << "no decimal-comma locale (localedef " << locale.localedefResult() << ")";
  EXPECT_EQ(Omberly::FB01::Voice::ratioText(2, 3), "3.46");
}

TEST(FB01VoicePage, LayoutOfThePage) {
  const auto& page = Page::controller();
  EXPECT_EQ(builderIds(page), (Strings{"algo", "op*4", "algoKnob", "transpose", "lfo"}));
  EXPECT_EQ(fields(page).layout.size(), 3u);
  // Left to right the editors edit operators 1-4: indexes 3, 2, 1, 0.
  const auto* editors = fields(page).builders[1].get<PatchControllerBuilder::Children>();
  ASSERT_TRUE(editors);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(editors->childIndex(0, k), 3 - k) << k;
  EXPECT_TRUE(contains(onIndex(*editors->child, 3), "setCtrlLabel(" + keyOf({env}) + ", 1)"));
  EXPECT_TRUE(contains(onIndex(*editors->child, 0), "setCtrlLabel(" + keyOf({env}) + ", 4)"));
  EXPECT_EQ(fields(*editors->child).prefix->path(3), opAt(3));

  EXPECT_EQ(rowsOf(builder(page, "algoKnob")),
            (std::vector<Strings>{{"Algorithm@" + keyOf({algo})}, {"Feedback@" + keyOf({feedback}), "Mono@" + keyOf({poly})}}));
  EXPECT_EQ(countItems(rowsOf(builder(page, "transpose"))), 3u);
  EXPECT_EQ(countItems(rowsOf(builder(page, "lfo"))), 9u);

  // The diagram follows [algo] over the eight routings, a box per operator over [op, i(n)].
  const auto* fm = Page::algoController().get<PatchController::Fm>();
  ASSERT_TRUE(fm);
  EXPECT_EQ(fm->algorithms.size(), 8u);
  EXPECT_EQ(fm->algoPath, SynthPath{algo});
  EXPECT_EQ(fields(fm->opCtrlr(2)).prefix->path(2), opAt(2));
  EXPECT_EQ(onIndex(fm->opCtrlr(2), 2).back(), "setCtrlLabel(" + keyOf({op}) + ", 2)");
}

TEST(FB01VoicePage, OperatorEditor) {
  const auto& editor = Page::opController();
  const auto rows = rowsOf(builder(editor, ""));
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(countItems(rows), 19u);
  EXPECT_EQ(rows[0][0], "Ratio#" + keyOf({ratio}));
  EXPECT_EQ(rows[1][0], "Level#" + keyOf({level}));
  EXPECT_EQ(rows[2], (Strings{"Velo(A)@" + keyOf({attack, velo}), "display", "On@" + keyOf({on})}));
  EXPECT_EQ(rows[3][2], "Sustain#" + keyOf({decay, level}));

  // Level and sustain are stored the other way round from how the knobs read.
  EXPECT_TRUE(contains(onStateText(editor, operatorState(1, {{{level}, 0}})), "setValue(" + keyOf({level}) + ", 127)"));
  EXPECT_EQ(onControl(editor, {level}, operatorState(1, {}), {{{level}, 100}}), (Strings{"patchChange(params " + keyOf({level}) + "=27)"}));
  EXPECT_TRUE(contains(onStateText(editor, operatorState(1, {{{decay, level}, 15}})), "setValue(" + keyOf({decay, level}) + ", 0)"));
  EXPECT_EQ(onControl(editor, {decay, level}, operatorState(1, {}), {{{decay, level}, 3}}),
            (Strings{"patchChange(params " + keyOf({decay, level}) + "=12)"}));

  // An operator that is off dims its editor and its box.
  for (const auto* page : {&editor, &Page::miniOpController()}) {
    EXPECT_TRUE(contains(onStateText(*page, operatorState(2, {{{on}, 0}})), "dimPanel(true, -, -)"));
    EXPECT_TRUE(contains(onStateText(*page, operatorState(2, {{{on}, 1}})), "dimPanel(false, -, -)"));
  }

  // The envelope reads rates upward and the stored level and sustain downward.
  const auto* display = Page::envItem().get<PatchControllerPanelItem::DisplayItem>();
  ASSERT_TRUE(display);
  struct Case {
    SynthPath source;
    double stored, shown;
  };
  const Case cases[] = {{{attack}, 31, 1.0}, {{level}, 127, 0.0}, {{level}, 0, 1.0}, {{decay, level}, 15, 0.0}, {{release}, 15, 1.0}, {{decay, i(1)}, 0, 0.0}};
  for (const auto& c : cases) {
    bool found = false;
    for (const auto& m : display->maps) {
      const auto* src = m.get<PatchControllerDisplayMap::Src>();
      if (!src || src->path != c.source) continue;
      found = true;
      EXPECT_EQ(m.displayKey(), c.source);
      EXPECT_DOUBLE_EQ(m.map(c.stored), c.shown) << keyOf(c.source);
    }
    EXPECT_TRUE(found) << keyOf(c.source);
  }
}

TEST(FB01VoicePage, RatioFollowsCoarseAndFine) {
  // A change of fine alone relabels the box and re-offers the Ratio switch.
  const auto state = operatorState(1, {{{coarse}, 2}, {{fine}, 3}}, std::vector<SynthPath>{{fine}});
  EXPECT_TRUE(contains(onStateText(Page::miniOpController(), state), "setCtrlLabel(" + keyOf({osc, mode}) + ", 3.46)"));
  EXPECT_TRUE(contains(onStateText(Page::opController(), state), "configCtrl(" + keyOf({ratio}) + ", span options)"));
  for (const auto& c : onState(Page::opController(), state)) {
    const auto* cfg = c.get<PatchControllerAttrChange::ConfigCtrl>();
    if (!cfg || cfg->path != SynthPath{ratio}) continue;
    const auto* span = cfg->param.get<PatchControllerConfigParam::Span>();
    ASSERT_TRUE(span);
    EXPECT_EQ(span->span.options(), (OptionMap{{0, "3.46"}}));
  }
  // Either value missing: nothing to show yet.
  EXPECT_EQ(onStateText(Page::miniOpController(), operatorState(1, {{{coarse}, 2}})), (Strings{}));
}

TEST(FB01VoicePage, CopyAndPaste) {
  const Strings order{"on", "level", "level/scale/type", "velo", "level/scale", "level/adjust", "detune", "coarse", "rate/scale",
                      "attack", "amp/mod", "attack/velo", "decay/0", "fine", "decay/1", "decay/level", "release"};
  const auto& box = menu(Page::miniOpController(), "FB01Op");
  Strings paths;
  for (const auto& p : box.pathsFn(0)) paths.push_back(p.stringPath().substr(1));
  EXPECT_EQ(paths, order);
  EXPECT_EQ(box.path, SynthPath{env});
  EXPECT_EQ(box.pasteboardType(), "com.mrkwl.FB01Op");

  // Operator 4's box (op/0) copied onto operator 1's box (op/3): every one of the 17 values.
  SynthPathInts values;
  int v = 1;
  for (const auto& p : box.pathsFn(0)) values.set(opAt(0) + p, v++);
  const auto pasted = copyPaste(box, replaced(values, opAt(0), 0), box, 3);
  EXPECT_EQ(pasted.keys().size(), 17u);
  const auto sent = pasted.prefixed(opAt(3));
  for (const auto& p : box.pathsFn(0)) EXPECT_EQ(sent[opAt(3) + p], values[opAt(0) + p]) << p.stringPath();

  const auto& envelope = menu(Page::opController(), "FB01Envelope");
  EXPECT_EQ(envelope.pathsFn(0), (std::vector<SynthPath>{{attack}, {decay, i(0)}, {decay, i(1)}, {decay, level}, {release}}));
  EXPECT_EQ(envelope.path, SynthPath{env});
}

}  // namespace FB01VoicePageTests
