// The reface DX voice page as a description: the frequency texts of the operator boxes and
// switches, the combined feedback and level-scaling controls, the effect labels, operator
// numbers, and copy and paste of operators and envelopes.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Fixtures/AttrChangeText.h"
#include "Fixtures/DecimalCommaLocale.h"
#include "Omberly/RefaceDX/RefaceDX.h"
#include "Omberly/RefaceDX/RefaceDXPages.h"
#include "PageEffectsFixture.h"
#include "ZVAPI/Pages/DXAlgorithm.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Parameters/Parm.h"

// Names of this file stay its own where test files are compiled together.
namespace RefaceDXPageTests {

using namespace zv;
using namespace zv::sp;
using namespace PageEffects;
namespace Page = Omberly::RefaceDX::Voice;

namespace {

// What an operator box's frequency label reads for an operator's values ("" when unset).
std::string boxLabel(int modeValue, int coarseValue, int fineValue, int detuneValue) {
  // The four values go in under the bare paths that the box reads; the answer is then searched as
  // text, since the harness turns each attribute change into a string.
  const SynthPathInts values{{{freq, mode}, modeValue}, {{coarse}, coarseValue}, {{fine}, fineValue}, {{detune}, detuneValue}};
  // The label is shown on the mode control of the operator, so the key needs both path parts. A
  // change of that key here would make every lookup fall through to the empty string.
  const std::string prefix = "setCtrlLabel(" + keyOf({osc, mode}) + ", ";
  for (const auto& s : onStateText(Page::miniOpController(), replaced(values))) {
    // Cuts the prefix in front and the closing parenthesis behind, which is the extra 1, so
    // "setCtrlLabel(key, 10 Hz)" leaves "10 Hz".
    if (s.rfind(prefix, 0) == 0) return s.substr(prefix.size(), s.size() - prefix.size() - 1);
  }
  return "";
}

// The two texts the Freq Mode switch offers for a coarse and fine value.
Strings freqModeTexts(int coarseValue, int fineValue) {
  // The switch gets its option texts anew from the state: among the changes a state causes, the
  // one that configures this control carries them in its span.
  for (const auto& c : onState(Page::opController(), replaced({{{coarse}, coarseValue}, {{fine}, fineValue}}))) {
    const auto* cfg = c.get<PatchControllerAttrChange::ConfigCtrl>();
    // Other kinds of change yield a null pointer here, so the null test has to come before the
    // path is read.
    if (!cfg || cfg->path != SynthPath{freq, mode}) continue;
    if (const auto* span = cfg->param.get<PatchControllerConfigParam::Span>()) {
      Strings out;
      // Only the texts are kept, in the order the span gives its options; the expectations below
      // rely on ratio before fixed.
      for (const auto& [k, text] : span->span.options()) out.push_back(text);
      return out;
    }
  }
  // An empty list means that no span was configured for the switch, which fails a comparison with
  // two texts.
  return {};
}

// Builds an expected change in the same form the harness prints, so that checks compare whole
// strings.
std::string call(const std::string& name, const SynthPath& path, const std::string& rest) { return name + "(" + keyOf(path) + ", " + rest + ")"; }

}  // namespace

TEST(RefaceDXPage, BuildsWithAndWithoutTheAlgorithmTable) {
  ASSERT_EQ(Page::algorithms().size(), 12u);
  const Strings ids{"algo", "op*4", "fx*2", "pitch", "algoKnob", "lfo"};
  // The second page gets an empty algorithm table. Its builders and layout must not depend on the
  // table; only the operator count of the algorithm display does.
  for (const auto& page : {Page::controller(), Page::controller({})}) {
    EXPECT_EQ(builderIds(page), ids);
    EXPECT_EQ(fields(page).layout.size(), 8u);
  }
  const auto* fm = child(Page::controller({}), "algo").get<PatchController::Fm>();
  // Stops the test before the pointer is used if the "algo" child is of another kind.
  ASSERT_NE(fm, nullptr);
  EXPECT_EQ(fm->operatorCount(), 0);
  EXPECT_EQ(child(Page::controller(), "algo").get<PatchController::Fm>()->operatorCount(), 4);

  const auto& op = Page::opController();
  // Feedback sits on the plain feedback path, which stands for two stored parameters, type and
  // level, rather than on either of them.
  EXPECT_EQ(rowsOf(builder(op, "on"))[1], (Strings{"Level@" + keyOf({level}), "Velocity@" + keyOf({velo}), "Feedback#" + keyOf({feedback}),
                                                   "Detune@" + keyOf({detune})}));
  EXPECT_EQ(rowsOf(builder(op, "crv"))[1][0], "Crv Left#" + keyOf({level, scale, left, curve}));
}

TEST(RefaceDXPage, FrequencyTexts) {
  struct Case {
    int modeValue, coarseValue, fineValue, detuneValue;
    std::string label;
  };
  // Ratio mode (0) reads coarse + fine/100, but coarse 0 counts as one half with fine steps of
  // 0.005: 0.5 + 99 * 0.005 = 0.995. Detune shows as its distance from 64, so 61 gives -3 and 64
  // gives nothing. Fixed mode (1) fits 10^(coarse/8 + fine/100) with a whole-number division: 16
  // and 50 give 10^2.5 = 316.2 Hz. Detune 20 leaves no trace there.
  const Case cases[] = {
      {0, 1, 0, 64, "x 1.00"},     {0, 1, 0, 61, "x 1.00-3"}, {0, 1, 0, 70, "x 1.00+6"},   {0, 0, 0, 64, "x 0.500"},
      {0, 0, 99, 64, "x 0.995"},   {0, 31, 99, 0, "x 31.99-64"}, {1, 8, 0, 64, "10 Hz"}, {1, 16, 50, 64, "316.2 Hz"},
      {1, 0, 0, 20, "1 Hz"},       {1, 31, 99, 64, "9772 Hz"},
  };
  for (const auto& c : cases) EXPECT_EQ(boxLabel(c.modeValue, c.coarseValue, c.fineValue, c.detuneValue), c.label) << c.label;
  // Without coarse, fine and detune there is nothing to say.
  EXPECT_EQ(onStateText(Page::miniOpController(), replaced({{{coarse}, 1}, {{fine}, 0}})), Strings{});

  // One coarse and fine pair feeds both texts: 2 + 5/100 = 2.05 as a ratio, 10^(0 + 0.05) = 1.122
  // as a fixed frequency.
  EXPECT_EQ(freqModeTexts(2, 5), (Strings{"2.05", "1.122"}));
  EXPECT_TRUE(contains(onStateText(Page::opController(), replaced({{{freq, mode}, 1}})), call("setCtrlLabel", {freq, mode}, "Fixed (Hz)")));
  EXPECT_TRUE(contains(onStateText(Page::opController(), replaced({{{freq, mode}, 0}})), call("setCtrlLabel", {freq, mode}, "Ratio")));

  // The process locale has no say in these texts.
  zv::testing::DecimalCommaLocale locale;
  // The probe proves that the comma locale is really in force; otherwise the repeated checks below
  // would pass without testing anything.
  char probe[16];
  std::snprintf(probe, sizeof probe, "%.1f", 1.5);
  ASSERT_EQ(std::string(probe), "1,5") << "no decimal-comma locale (localedef " << locale.localedefResult() << ")";
  EXPECT_EQ(boxLabel(1, 16, 50, 64), "316.2 Hz");
  EXPECT_EQ(boxLabel(0, 0, 99, 64), "x 0.995");
  EXPECT_EQ(freqModeTexts(2, 5), (Strings{"2.05", "1.122"}));
}

// The sign of the knob is the feedback type, negative for 0 ("sw") and positive for 1 ("sq"), and
// its magnitude is the level. Zero reads without a suffix.
TEST(RefaceDXPage, FeedbackKnobStandsForTypeAndLevel) {
  const auto& op = Page::opController();
  EXPECT_TRUE(contains(onSetup(op), call("configCtrl", {feedback}, "span -127...127+0")));
  const auto& iso = Page::feedbackIso();
  EXPECT_EQ(iso.forward(-40), "40sw");
  EXPECT_EQ(iso.forward(64), "64sq");
  EXPECT_EQ(iso.forward(0), "0");

  EXPECT_TRUE(contains(onStateText(op, replaced({{{feedback, type}, 0}, {{feedback, level}, 40}})), call("setValue", {feedback}, "-40")));
  EXPECT_TRUE(contains(onStateText(op, replaced({{{feedback, type}, 1}, {{feedback, level}, 7}})), call("setValue", {feedback}, "7")));
  // Turns the knob over an empty state, so the change sent can come only from the knob's value.
  auto turned = [&](int v) { return onControl(op, {feedback}, replaced({}), {{{feedback}, v}}); };
  EXPECT_EQ(turned(10), (Strings{"patchChange(params " + keyOf({feedback, level}) + "=10 " + keyOf({feedback, type}) + "=1)"}));
  EXPECT_EQ(turned(-127), (Strings{"patchChange(params " + keyOf({feedback, level}) + "=127 " + keyOf({feedback, type}) + "=0)"}));
}

// The page and the patch use the same two paths with different meanings. On the page depth is
// signed and curve is a switch of 0 or 1; stored depth has no sign, and the curve code holds it: 0
// and 1 are negative, 2 and 3 positive, with 1 and 2 the Exp pair.
TEST(RefaceDXPage, LevelScalingKnobAndSwitch) {
  const auto& op = Page::opController();
  const SynthPath depthL{level, scale, left, depth}, curveL{level, scale, left, curve};
  const SynthPath depthR{level, scale, right, depth}, curveR{level, scale, right, curve};
  // Curve 1 (-Exp), depth 30: the knob at -30, the switch on Exp.
  const auto shown = onStateText(op, replaced({{depthL, 30}, {curveL, 1}, {depthR, 12}, {curveR, 3}}));
  EXPECT_TRUE(contains(shown, call("setValue", depthL, "-30")));
  EXPECT_TRUE(contains(shown, call("setValue", curveL, "1")));
  // Code 3 is positive and not Exp, so depth 12 keeps its sign and the switch reads 0.
  EXPECT_TRUE(contains(shown, call("setValue", depthR, "12")));
  EXPECT_TRUE(contains(shown, call("setValue", curveR, "0")));

  struct Case {
    std::optional<int> knob, curveSwitch;
    int storedDepth, storedCurve;
  };
  // Depth 0 counts as positive, giving code 3 or 2 and never a negative curve. A control without a
  // value is taken as 0: knob -9 with no switch stores depth 9 and code 0.
  const Case cases[] = {
      {30, 1, 30, 2}, {-30, 1, 30, 1}, {-5, 0, 5, 0}, {5, 0, 5, 3}, {0, 0, 0, 3}, {0, 1, 0, 2}, {-9, std::nullopt, 9, 0}, {std::nullopt, std::nullopt, 0, 3},
  };
  for (const auto& c : cases) {
    PatchControllerControls controls;
    if (c.knob) controls[depthL] = *c.knob;
    if (c.curveSwitch) controls[curveL] = *c.curveSwitch;
    // Both parameters travel in one change, whichever control moved, because either one can alter
    // the curve code.
    const Strings expected{"patchChange(params " + keyOf(curveL) + "=" + std::to_string(c.storedCurve) + " " + keyOf(depthL) + "=" +
                           std::to_string(c.storedDepth) + ")"};
    // The knob and the switch answer the same.
    EXPECT_EQ(onControl(op, depthL, replaced({}), controls), expected) << c.storedDepth << "/" << c.storedCurve;
    EXPECT_EQ(onControl(op, curveL, replaced({}), controls), expected) << c.storedDepth << "/" << c.storedCurve;
  }
}

TEST(RefaceDXPage, EffectLabelsAndOperatorNumbers) {
  const auto fx = Page::fxController();
  const SynthPath p1{param, i(0)}, p2{param, i(1)};
  // Type 0 has no use for its two parameters: their labels are blanked and both controls dimmed,
  // while type 6 has to undo both.
  EXPECT_EQ(onStateText(fx, replaced({{{type}, 0}})),
            (Strings{call("setCtrlLabel", p1, ""), call("setCtrlLabel", p2, ""), "dimItem(true, " + keyOf(p1) + ", 0)",
                     "dimItem(true, " + keyOf(p2) + ", 0)"}));
  EXPECT_EQ(onStateText(fx, replaced({{{type}, 6}})),
            (Strings{call("setCtrlLabel", p1, "Depth"), call("setCtrlLabel", p2, "Time"), "dimItem(false, " + keyOf(p1) + ", 0)",
                     "dimItem(false, " + keyOf(p2) + ", 0)"}));
  EXPECT_TRUE(contains(onStateText(fx, replaced({{{type}, 2}})), call("setCtrlLabel", p2, "Rez")));
  EXPECT_TRUE(contains(onStateText(fx, replaced({{{type}, 9}})), call("setCtrlLabel", p1, "")));
  // Indexes count from 0 and labels from 1, for effects and operators alike.
  EXPECT_EQ(onIndex(fx, 1), (Strings{call("setCtrlLabel", {type}, "FX 2")}));

  EXPECT_TRUE(contains(onIndex(Page::opController(), 2), call("setCtrlLabel", {on}, "3")));
  EXPECT_EQ(onIndex(Page::miniOpController(), 3), (Strings{call("setCtrlLabel", {op}, "4")}));
}

TEST(RefaceDXPage, CopyAndPaste) {
  const auto box = Page::miniOpController();
  const auto& opMenu = menu(box, "RefaceDXOp");
  EXPECT_EQ(opMenu.pasteboardType(), "com.mrkwl.RefaceDXOp");
  // Operator 1's values, pasted on operator 4: all 25, and nothing else.
  // The page of operator 1 reads its values under its prefix.
  const SynthPath first{op, i(0)};
  // Both sets hold the same running numbers, one under bare paths and one under the prefix of
  // operator 1; the increment therefore stands only in the second call.
  SynthPathInts values, underFirst;
  int v = 1;
  for (const auto& p : Page::opParms()) {
    values.set(p.path, v);
    underFirst.set(first + p.path, v++);
  }
  // Replaces the running number with a stored curve code, to show that copying carries the code
  // itself and not the page's switch position.
  underFirst.set(first + SynthPath{level, scale, left, curve}, 2);
  // Index 3 is the target, operator 4. The pasted paths come out bare, without the prefix they
  // were read under.
  const auto pasted = copyPaste(opMenu, replaced(underFirst, first, 0), opMenu, 3);
  EXPECT_EQ(pasted.count(), 25u);
  EXPECT_EQ((pasted[{level, scale, left, curve}]), 2);
  // Detune is the last of the 25 parameters listed, so it holds the last running number.
  EXPECT_EQ((pasted[{detune}]), 25);

  const auto& envMenu = menu(Page::opController(), "RefaceDXEnvelope");
  // This menu belongs to the operator page, which reads bare paths, so the unprefixed set serves
  // as its source.
  const auto envelope = copyPaste(envMenu, replaced(values), envMenu, 1);
  EXPECT_EQ(envelope.count(), 8u);
  EXPECT_EQ((envelope[{rate, i(0)}]), 2);
  EXPECT_EQ((envelope[{level, i(3)}]), 9);
  // The operator's own level shares its first path element with the envelope levels, yet must stay
  // out of an envelope paste.
  EXPECT_FALSE((envelope[{level}]));
}

}  // namespace RefaceDXPageTests
