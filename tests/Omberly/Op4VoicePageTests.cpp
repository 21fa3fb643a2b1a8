// The four-operator voice pages: the DX100's and TX81Z's operator panels and boxes with their
// frequency texts, the DX21's and DX11's additions, and copy and paste between them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "Fixtures/AttrChangeText.h"
#include "Fixtures/DecimalCommaLocale.h"
#include "Omberly/Op4/Op4Pages.h"
#include "PageEffectsFixture.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Vocabulary/SynthPathItem.h"

// Names of this file stay its own where test files are compiled together.
namespace Op4VoicePageTests {

using namespace zv;
using namespace zv::sp;
using namespace PageEffects;
namespace DX100Page = Omberly::DX100::Voice::Controller;
namespace TX81ZPage = Omberly::TX81Z::Voice::Controller;
using Event = PatchControllerState::Event;

namespace {

SynthPath opAt(int n, const SynthPath& relative) { return Omberly::Op4::opPath(n, relative); }

// One TX81Z operator's frequency values; a negative value leaves that parameter out.
SynthPathInts tx81zOperator(int n, int modeValue, int coarseValue, int fineValue, int rangeValue, int detuneValue) {
  SynthPathInts values;
  auto put = [&](const SynthPath& relative, int v) {
    if (v >= 0) values.set(opAt(n, relative), v);
  };
  put({extra, osc, mode}, modeValue);
  put({coarse}, coarseValue);
  put({extra, fine}, fineValue);
  put({extra, fixed, range}, rangeValue);
  put({detune}, detuneValue);
  return values;
}

// What the TX81Z box's label reads for an operator's values ("" when it is not set).
std::string tx81zBoxLabel(const SynthPathInts& values, int n = 1) {
  const std::string prefix = "setCtrlLabel(" + keyOf({osc, mode}) + ", ";
  for (const auto& s : onStateText(TX81ZPage::MiniOp::controller(n), replaced(values))) {
    if (s.rfind(prefix, 0) == 0) return s.substr(prefix.size(), s.size() - prefix.size() - 1);
  }
  return "";
}

Strings optionTexts(const PatchControllerAttrChanges& changes, const SynthPath& path) {
  for (const auto& c : changes) {
    const auto* cfg = c.get<PatchControllerAttrChange::ConfigCtrl>();
    if (!cfg || cfg->path != path) continue;
    if (const auto* span = cfg->param.get<PatchControllerConfigParam::Span>()) {
      Strings out;
      for (const auto& [k, text] : span->span.options()) out.push_back(text);
      return out;
    }
  }
  return {"<not configured>"};
}

}  // namespace

TEST(Op4VoicePages, BuildersInOrder) {
  const Strings dx100{"algo", "op0", "op1", "op2", "op3", "algoKnob", "transpose", "lfo", "mods"};
  EXPECT_EQ(builderIds(DX100Page::controller()), dx100);
  EXPECT_EQ(builderIds(TX81ZPage::controller()), dx100);
  EXPECT_EQ(builderIds(Omberly::DX21::voiceController()),
            (Strings{"algo", "op0", "op1", "op2", "op3", "pitch", "algoKnob", "transpose", "lfo", "mods"}));
  EXPECT_EQ(builderIds(Omberly::DX11::voiceController()), (Strings{"algo", "op0", "op1", "op2", "op3", "pitch", "algoKnob", "porta", "lfo",
                                                                   "mod", "foot", "breath", "after"}));
  EXPECT_EQ(fields(Omberly::DX11::voiceController()).layout.size(), 9u);

  // Each operator panel edits its own operator.
  const auto tx81z = TX81ZPage::controller();
  const auto& op2 = child(tx81z, "op2");
  const auto rows = rowsOf(builder(op2, ""));
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0], (Strings{"On@" + keyOf(opAt(2, {on})), "Wave@" + keyOf(opAt(2, {extra, wave})), "Fixed@" + keyOf(opAt(2, {extra, osc, mode}))}));
  EXPECT_EQ(rows[2], (Strings{"display", "Level@" + keyOf(opAt(2, {level})), "Velocity@" + keyOf(opAt(2, {velo}))}));
  EXPECT_EQ(rows[4][1], "Shift (dB)@" + keyOf(opAt(2, {extra, shift})));
}

TEST(Op4VoicePages, DX100FrequencyLabels) {
  struct Case {
    int coarseValue, detuneValue;
    std::string label;
  };
  const Case cases[] = {{4, 3, "1.0"}, {0, 0, "0.5-3"}, {63, 6, "25.95+3"}, {5, 5, "1.41+2"}, {8, 2, "2.0-1"}, {1, 3, "0.71"}};
  for (const auto& c : cases) {
    EXPECT_EQ(DX100Page::freqLabel(c.coarseValue, c.detuneValue), c.label) << c.coarseValue;
    const SynthPathInts values{{opAt(3, {coarse}), c.coarseValue}, {opAt(3, {detune}), c.detuneValue}};
    EXPECT_TRUE(contains(onStateText(DX100Page::miniOpController(3), replaced(values)), "setCtrlLabel(" + keyOf({osc, mode}) + ", " + c.label + ")"))
        << c.coarseValue;
  }
  // Without both values there is nothing to say.
  EXPECT_EQ(onStateText(DX100Page::miniOpController(3), replaced({{opAt(3, {coarse}), 4}})), (Strings{}));

  // The Coarse knob shows the ratio its value stands for, and sends the value itself.
  const auto page = DX100Page::opController(0);
  const SynthPath coarseId = opAt(0, {coarse});
  Strings ratios;
  for (const auto& e : fields(page).effects) {
    if (const auto* s = e.get<PatchControllerEffect::Setup>()) {
      const auto texts = optionTexts(s->changes, coarseId);
      ratios.insert(ratios.end(), texts.begin(), texts.end());
    }
  }
  ASSERT_EQ(ratios.size(), 64u);
  EXPECT_EQ(ratios[5], "1.41");
  EXPECT_EQ(ratios[0], "0.5");
  EXPECT_EQ(ratios[4], "1.0");
  EXPECT_EQ(onStateText(page, replaced({{coarseId, 5}})), (Strings{"setValue(" + keyOf(coarseId) + ", 5)"}));
  EXPECT_EQ(onControl(page, coarseId, replaced({}), {{coarseId, 5}}), (Strings{"patchChange(params " + keyOf(coarseId) + "=5)"}));
}

TEST(Op4VoicePages, TX81ZBoxLabels) {
  struct Case {
    int modeValue, coarseValue, fineValue, rangeValue, detuneValue;
    std::string label;
  };
  const Case cases[] = {
      {0, 4, 0, 0, 3, "x 1.00"},
      {0, 10, 0, 0, 4, "x 3.00+1"},
      {0, 0, 0, 0, 0, "x 0.50-3"},
      {1, 0, 0, 0, 3, "8 Hz"},
      {1, 3, 0, 0, 0, "8 Hz"},
      {1, 4, 0, 0, 3, "16 Hz"},
      {1, 63, 15, 7, 6, "3.264e+04 Hz"},
      // No mode counts as ratio.
      {-1, 4, 0, 0, 3, "x 1.00"},
      // Past the table (a file may hold any byte): no ratio to show, and nothing read beyond it.
      {0, 64, 0, 0, 3, "x ?"},
      {0, 63, 16, 0, 3, "x ?"},
      {0, 127, 127, 0, 3, "x ?"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(tx81zBoxLabel(tx81zOperator(1, c.modeValue, c.coarseValue, c.fineValue, c.rangeValue, c.detuneValue)), c.label)
        << c.coarseValue << "/" << c.fineValue;
  }
  // Range, coarse, fine and detune are all needed.
  EXPECT_EQ(tx81zBoxLabel(tx81zOperator(1, 0, 4, 0, 0, -1)), "");
  EXPECT_EQ(tx81zBoxLabel(tx81zOperator(1, 0, 4, 0, -1, 3)), "");
}

TEST(Op4VoicePages, TX81ZModeSwitchAndRange) {
  const auto page = TX81ZPage::opController(1);
  const SynthPath modePath = opAt(1, {extra, osc, mode});
  const std::string rangeKey = keyOf(opAt(1, {extra, fixed, range}));
  {
    const auto changes = onState(page, replaced(tx81zOperator(1, 0, 4, 0, 0, 3)));
    EXPECT_TRUE(contains(zv::testing::describeAll(changes), "setCtrlLabel(" + keyOf(modePath) + ", Ratio)"));
    EXPECT_TRUE(contains(zv::testing::describeAll(changes), "dimItem(true, " + rangeKey + ", -)"));
    EXPECT_EQ(optionTexts(changes, modePath), (Strings{"1.00", "16"}));
  }
  {
    const auto changes = onState(page, replaced(tx81zOperator(1, 1, 63, 15, 7, 3)));
    EXPECT_TRUE(contains(zv::testing::describeAll(changes), "setCtrlLabel(" + keyOf(modePath) + ", Freq (Hz))"));
    EXPECT_TRUE(contains(zv::testing::describeAll(changes), "dimItem(false, " + rangeKey + ", -)"));
    EXPECT_EQ(optionTexts(changes, modePath)[1], "3.264e+04");
  }
  // A change of fine alone reaches both the switch's texts and the box's label.
  const SynthPath finePath = opAt(1, {extra, fine});
  const auto fineOnly = stateOf(Event::valuesChange({finePath}), tx81zOperator(1, 0, 4, 8, 0, 3));
  EXPECT_EQ(optionTexts(onState(page, fineOnly), modePath)[0], "1.50");
  EXPECT_TRUE(contains(onStateText(TX81ZPage::MiniOp::controller(1), fineOnly), "setCtrlLabel(" + keyOf({osc, mode}) + ", x 1.50)"));

  // The texts never take the process locale's decimal comma.
  zv::testing::DecimalCommaLocale locale;
  char probe[16];
  std::snprintf(probe, sizeof probe, "%.1f", 1.5);
  ASSERT_EQ(std::string(probe), "1,5") << "no decimal-comma locale (localedef " << locale.localedefResult() << ")";
  EXPECT_EQ(tx81zBoxLabel(tx81zOperator(1, 0, 10, 0, 0, 4)), "x 3.00+1");
  EXPECT_EQ(tx81zBoxLabel(tx81zOperator(1, 1, 63, 15, 7, 3)), "3.264e+04 Hz");
  EXPECT_EQ(DX100Page::freqLabel(63, 6), "25.95+3");
}

TEST(Op4VoicePages, CopyAndPaste) {
  // Envelope values of TX81Z operator 1 (index 1), on the page's state.
  SynthPathInts values;
  const Strings envelopeNames{"attack", "decay/0", "decay/1", "decay/level", "release"};
  const std::vector<SynthPath> envelope{{attack}, {decay, i(0)}, {decay, i(1)}, {decay, level}, {release}};
  for (std::size_t k = 0; k < envelope.size(); ++k) values.set(opAt(1, envelope[k]), 10 + static_cast<int>(k));
  values.set(opAt(1, {extra, shift}), 2);

  // A TX81Z envelope pastes into a DX100 operator's envelope, all five values and no shift.
  const auto tx81zOp = TX81ZPage::opController(1);
  const auto dx100Op = DX100Page::opController(3);
  const auto pasted = copyPaste(menu(tx81zOp, "TX81ZEnvelope"), replaced(values, std::nullopt, 1), menu(dx100Op, "TX81ZEnvelope"), 3);
  ASSERT_EQ(pasted.keys().size(), 5u);
  for (std::size_t k = 0; k < envelope.size(); ++k) EXPECT_EQ(pasted[opAt(3, envelope[k])], 10 + static_cast<int>(k)) << envelopeNames[k];
  EXPECT_FALSE(pasted[opAt(3, {extra, shift})]);

  // The box copies the whole operator, the additional data included; the DX100 box the VCED
  // part only.
  const auto whole = menu(TX81ZPage::MiniOp::controller(0), "TX81ZOp").pathsFn(0);
  const auto envelopeOnly = menu(tx81zOp, "TX81ZEnvelope").pathsFn(1);
  ASSERT_EQ(whole.size(), 18u);
  for (const auto& extraPath : {SynthPath{extra, wave}, SynthPath{extra, osc, mode}, SynthPath{extra, fixed, range}, SynthPath{extra, fine},
                                SynthPath{extra, shift}}) {
    EXPECT_NE(std::find(whole.begin(), whole.end(), opAt(0, extraPath)), whole.end()) << keyOf(extraPath);
    EXPECT_EQ(std::find(envelopeOnly.begin(), envelopeOnly.end(), opAt(1, extraPath)), envelopeOnly.end()) << keyOf(extraPath);
  }
  const auto vced = menu(DX100Page::miniOpController(0), "DX100Op").pathsFn(0);
  EXPECT_EQ(vced.size(), 13u);
  for (const auto& p : vced) EXPECT_TRUE(p.starts(SynthPath{voice, op, i(0)})) << keyOf(p);
}

TEST(Op4VoicePages, DX21AndDX11Additions) {
  // DX21: a chorus switch, which the DX100 has not.
  auto flat = [](const zv::PatchController& page, const std::string& panel) {
    Strings out;
    for (const auto& row : rowsOf(builder(page, panel))) out.insert(out.end(), row.begin(), row.end());
    return out;
  };
  const auto dx21 = Omberly::DX21::voiceController();
  EXPECT_EQ(flat(dx21, "algoKnob"), (Strings{"Algorithm@" + keyOf({algo}), "@" + keyOf({feedback}), "Mono@" + keyOf({poly}), "Chorus@" + keyOf({chorus})}));
  EXPECT_EQ(fields(dx21).builders[6].get<PatchControllerBuilder::Panel>()->prefix, SynthPath{voice});
  for (const auto& s : flat(DX100Page::controller(), "algoKnob")) EXPECT_EQ(s.find("Chorus"), std::string::npos);

  // DX11: the aftertouch amounts are the ACED2 part's own parameters.
  const auto dx11 = Omberly::DX11::voiceController();
  EXPECT_EQ(flat(dx11, "after"), (Strings{"AfterT\u2192Amp@" + keyOf({aftertouch, aftertouch, amp}), "Pitch@" + keyOf({aftertouch, aftertouch, pitch}),
                                          "P Bias@" + keyOf({aftertouch, aftertouch, pitch, bias}),
                                          "EG Bias@" + keyOf({aftertouch, aftertouch, env, bias})}));
  EXPECT_EQ(flat(dx11, "foot"), (Strings{"Foot\u2192Amp@" + keyOf({extra, foot, amp}), "Pitch@" + keyOf({extra, foot, pitch}),
                                         "Volume@" + keyOf({voice, foot, volume}), "spacer"}));
  // Its boxes are the TX81Z's: a fixed operator reads in hertz there too.
  const auto& dx11Algo = child(dx11, "algo");
  const auto* fm = dx11Algo.get<PatchController::Fm>();
  ASSERT_TRUE(fm);
  EXPECT_EQ(menu(fm->opCtrlr(2), "TX81ZOp").pathsFn(2).size(), 18u);
  EXPECT_TRUE(contains(onStateText(fm->opCtrlr(2), replaced(tx81zOperator(2, 1, 4, 0, 0, 3))), "setCtrlLabel(" + keyOf({osc, mode}) + ", 16 Hz)"));
}

TEST(Op4VoicePages, PitchEnvelope) {
  for (const auto& page : {Omberly::DX21::voiceController(), Omberly::DX11::voiceController()}) {
    const auto& pitchPage = child(page, "pitch");
    ASSERT_TRUE(fields(pitchPage).prefix);
    EXPECT_EQ(fields(pitchPage).prefix->path(0), (SynthPath{voice, pitch, env}));
    const auto rows = rowsOf(builder(pitchPage, ""));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1], (Strings{"R1@" + keyOf({rate, i(0)}), "R2@" + keyOf({rate, i(1)}), "R3@" + keyOf({rate, i(2)})}));
    EXPECT_EQ(rows[2], (Strings{"L1@" + keyOf({level, i(0)}), "L2@" + keyOf({level, i(1)}), "L3@" + keyOf({level, i(2)})}));
  }
  const auto pitchPage = Omberly::DX21::pitchEnvController({voice, pitch, env});
  const auto* g = builder(pitchPage, "").get<PatchControllerBuilder::Grid>();
  ASSERT_TRUE(g);
  const auto* display = g->items[0].items[0].get<PatchControllerPanelItem::DisplayItem>();
  ASSERT_TRUE(display);
  EXPECT_EQ(display->label, std::optional<std::string>("Pitch"));
  ASSERT_EQ(display->maps.size(), 6u);
  // Levels around the centre line: 50 is flat, 99 nearly the top, 0 the bottom.
  struct Case {
    std::size_t map;
    double stored, shown;
  };
  const Case cases[] = {{1, 50, 0.0}, {3, 99, 0.98}, {5, 0, -1.0}, {0, 99, 1.0}, {2, 0, 0.0}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(display->maps[c.map].map(c.stored), c.shown) << c.map;
  EXPECT_EQ(display->maps[3].displayKey(), (SynthPath{level, i(1)}));
}

}  // namespace Op4VoicePageTests
