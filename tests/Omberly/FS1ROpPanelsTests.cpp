// The FS1R operator summary pages as values: the grid of eight copies, the oscillator panels
// with their frequency texts and form and mode rules, and the envelope panels with the mute
// box and the Fseq dimming.

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "Fixtures/DecimalCommaLocale.h"
#include "Omberly/FS1R/FS1RPages.h"
#include "PageEffectsFixture.h"
#include "ZVAPI/Parameters/Parm.h"

// Names of this file stay its own where test files are compiled together.
namespace FS1ROpPanelsTests {

using namespace zv;
using namespace zv::sp;
namespace FS1R = Omberly::FS1R;
using namespace PageEffects;
using State = PatchControllerState;
using Controls = PatchControllerControls;

namespace {

// i(3) is operator 4. half() passes the same 3 as the page index, so both prefixes have to stay on
// this operator.
const SynthPath voiced3{op, i(3), voiced};
const SynthPath unvoiced3{op, i(3), unvoiced};

/// Operator 4's half with these values (relative to it), the whole patch just replaced.
State half(const SynthPath& prefix, std::initializer_list<std::pair<SynthPath, int>> values) {
  SynthPathInts full;
  // Values are stored under full paths, as in a real patch. The effects read them back through the
  // prefix.
  for (const auto& [path, v] : values) full.set(prefix + path, v);
  return replaced(full, prefix, 3);
}

// Runs one effect by itself, so the exact list of changes can be compared. onStateText, used
// elsewhere here, gives the answers of a whole panel.
Strings answers(const PatchControllerEffect& effect, const State& state) { return zv::testing::answer(effect, state); }

// A state in which just the description of [fseq, on] has arrived, with p as its number. It has no
// patch values, so rules that need a level or form have nothing to work on.
State fseqState(std::optional<int> p, const SynthPath& prefix) {
  SynthPathMap<Parm> params;
  Parm parm;
  parm.p = p;
  params.emplace(SynthPath{fseq, on}, parm);
  return State(State::Event::paramsChange({{fseq, on}}), prefix, std::move(params), {}, {}, {});
}

// The label change is the first of the two that the frequency text effect sends. Any other count
// gives "-", so the check fails with a readable text and doesn't read past the end.
std::string ratioText(const Strings& changes) { return changes.size() == 2 ? changes[0] : "-"; }

}  // namespace

TEST(FS1ROpGrid, EightNumberedCopies) {
  const auto grid = FS1R::opGridController(FS1R::voicedOscController());
  const auto ids = builderIds(grid);
  // The eight copies count as one builder, followed by one label for each. The labels show numbers
  // from 1, so "label7" reads "8".
  EXPECT_EQ(ids, (Strings{"vc*8", "label0", "label1", "label2", "label3", "label4", "label5", "label6", "label7"}));
  EXPECT_EQ(rowsOf(builder(grid, "label0"))[0][0], "1#-");
  EXPECT_EQ(rowsOf(builder(grid, "label7"))[0][0], "8#-");
  EXPECT_EQ(fields(grid).layout.size(), 3u);

  EXPECT_EQ(FS1R::voicedOpPrefix().path(7), (SynthPath{op, i(7), voiced}));
  EXPECT_EQ(FS1R::unvoicedOpPrefix().path(7), (SynthPath{op, i(7), unvoiced}));
  EXPECT_EQ(FS1R::unvoicedOpPrefix().path(0), (SynthPath{op, i(0), unvoiced}));

  // Every copy's panel is dimmed while its output level is 0.
  for (const auto* panel : {&FS1R::voicedOscController(), &FS1R::unvoicedOscController(), &FS1R::voicedFreqEnvController(),
                            &FS1R::unvoicedFreqEnvController()}) {
    // The prefix is taken from the panel itself, so one loop covers voiced and unvoiced panels.
    const SynthPath prefix = *fields(*panel).prefix->path(3);
    EXPECT_TRUE(contains(onStateText(*panel, half(prefix, {{{amp, env, level}, 0}})), "dimPanel(true, -, -)"));
    // A level of 1 is already enough to light the panel again: the rule tests for 0, not for a
    // quiet level.
    EXPECT_TRUE(contains(onStateText(*panel, half(prefix, {{{amp, env, level}, 1}})), "dimPanel(false, -, -)"));
  }
  const auto ampPanel = FS1R::opAmpEnvController(FS1R::unvoicedOpPrefix(), 3);
  // The one number given to opAmpEnvController sets both the colour and the border.
  EXPECT_EQ(fields(ampPanel).color, 3);
  EXPECT_EQ(fields(ampPanel).border, 3);
  EXPECT_TRUE(contains(onStateText(ampPanel, half(unvoiced3, {{{amp, env, level}, 0}})), "dimPanel(true, -, -)"));
}

TEST(FS1ROscillator, FrequencyTexts) {
  struct Case {
    bool ratio;
    int coarse, fine;
    const char* text;
  };
  // In ratio mode coarse 0 counts as 0.5 and fine adds hundredths: 0.5 * 1.99 = 0.995 and 31 *
  // 1.99 = 61.69. In fixed mode coarse 0 is 0 and each further step doubles, up to 14088 at 21,
  // where it stops: 31 gives the same. Fine 64 is half an octave: 14088 / 2^11 * 1.414 = 9.728.
  // Decimals drop as the number grows.
  for (const auto& c : {Case{true, 0, 0, "0.500"}, Case{true, 1, 0, "1.000"}, Case{true, 0, 99, "0.995"}, Case{true, 31, 99, "61.69"},
                        Case{false, 0, 0, "0.000"}, Case{false, 1, 0, "0.013"}, Case{false, 10, 64, "9.728"}, Case{false, 15, 0, "220.1"},
                        Case{false, 20, 0, "7044"}, Case{false, 19, 127, "7005"}, Case{false, 21, 0, "14088"}, Case{false, 31, 0, "14088"},
                        Case{false, 21, 99, "24081"}}) {
    EXPECT_EQ(FS1R::frequencyText(c.ratio, c.coarse, c.fine), c.text) << c.ratio << " " << c.coarse << " " << c.fine;
    // The same through the panel's effect.
    const auto out = answers(FS1R::voicedFreqTextEffect(),
                             half(voiced3, {{{osc, mode}, c.ratio ? 0 : 1}, {{spectral, form}, 2}, {{coarse}, c.coarse}, {{fine}, c.fine}}));
    // The change prints only as "span options", without the frequency, which is why the text
    // itself is checked through frequencyText above. Mode 0 is "Ratio" and 1 is "Fixed"; form 2 is
    // there because the effect needs one, and it must not be 7.
    EXPECT_EQ(out, (Strings{std::string("setCtrlLabel(_ratio, ") + (c.ratio ? "Ratio" : "Fixed") + ")", "configCtrl(_ratio, span options)"}));
  }
  // A missing value changes nothing.
  EXPECT_TRUE(answers(FS1R::voicedFreqTextEffect(), half(voiced3, {{{osc, mode}, 0}, {{coarse}, 1}, {{fine}, 0}})).empty());
  // The voiced call above lacks the spectral form, this one the fine value. One missing input is
  // enough to hold back the whole answer, so no text is made from half the values.
  EXPECT_TRUE(answers(FS1R::unvoicedFreqTextEffect(), half(unvoiced3, {{{coarse}, 1}, {{mode}, 0}})).empty());
}

TEST(FS1ROscillator, FrequencyTextsIgnoreTheProcessLocale) {
  zv::testing::DecimalCommaLocale locale;
  char probe[16];
  std::snprintf(probe, sizeof probe, "%.1f", 1.5);
  // The probe shows whether a locale with a decimal comma is really active. Without one the checks
  // below would pass whatever frequencyText did, so the test is skipped.
  if (std::string(probe) != "1,5") GTEST_SKIP() << "no decimal-comma locale (localedef " << locale.localedefResult() << ")";
  EXPECT_EQ(FS1R::frequencyText(true, 0, 99), "0.995");
  EXPECT_EQ(FS1R::frequencyText(false, 10, 64), "9.728");
}

TEST(FS1ROscillator, FormantFormIsFixedAndRelabelled) {
  // Ratio mode, but the formant form: labelled "Fixed".
  const auto out = answers(FS1R::voicedFreqTextEffect(), half(voiced3, {{{osc, mode}, 0}, {{spectral, form}, 7}, {{coarse}, 10}, {{fine}, 64}}));
  // Form 7 wins over the mode: [osc, mode] is 0, which would otherwise give "Ratio".
  EXPECT_EQ(ratioText(out), "setCtrlLabel(_ratio, Fixed)");
  EXPECT_EQ(FS1R::frequencyText(false, 10, 64), "9.728");

  auto formAnswer = [](int f) { return answers(FS1R::spectralFormEffect(), half(voiced3, {{{spectral, form}, f}})); };
  const auto formant = formAnswer(7);
  // The list is read by position up to index 9, so the test stops here if its length is wrong.
  ASSERT_EQ(formant.size(), 10u);
  EXPECT_EQ(formant[0], "dimItem(true, _osc_mode, 0)");
  EXPECT_EQ(formant[1], "dimItem(false, _freq_ratio_spectral, 0)");
  EXPECT_EQ(formant[2], "setCtrlLabel(_freq_ratio_spectral, BW)");
  EXPECT_EQ(formant[3], "dimItem(true, _key_sync, 0)");
  EXPECT_EQ(formant[4], "dimItem(false, _spectral_skirt, 0)");
  // rfind with position 0 can match only at the start, so this tests how the text begins. The last
  // five changes show their controls in the formant form.
  for (std::size_t k = 5; k < 10; ++k) EXPECT_EQ(formant[k].rfind("dimItem(false", 0), 0u) << formant[k];

  const auto sine = formAnswer(0);
  EXPECT_EQ(sine[1], "dimItem(true, _freq_ratio_spectral, 0)");
  EXPECT_EQ(sine[4], "dimItem(true, _spectral_skirt, 0)");
  EXPECT_EQ(sine[0], "dimItem(false, _osc_mode, 0)");
  // Forms 5 and 6 share the [freq, ratio, spectral] control with the formant form but call it
  // "Reson" instead of "BW". The five controls at the end stay hidden, as they belong to form 7
  // alone.
  for (int f : {5, 6}) {
    const auto res = formAnswer(f);
    EXPECT_EQ(res[1], "dimItem(false, _freq_ratio_spectral, 0)") << f;
    EXPECT_EQ(res[2], "setCtrlLabel(_freq_ratio_spectral, Reson)") << f;
    for (std::size_t k = 5; k < 10; ++k) EXPECT_EQ(res[k].rfind("dimItem(true", 0), 0u) << res[k];
  }
  // Form 4 is the last one without that control, so this pins the lower edge of the range 5 to 7.
  EXPECT_EQ(formAnswer(4)[1], "dimItem(true, _freq_ratio_spectral, 0)");
}

TEST(FS1ROscillator, UnvoicedLinkModesHideTheFrequency) {
  for (int m : {0, 1, 2}) {
    const bool hidden = m != 0;
    const std::string h = hidden ? "true" : "false";
    const auto text = answers(FS1R::unvoicedFreqTextEffect(), half(unvoiced3, {{{coarse}, 21}, {{fine}, 0}, {{mode}, m}}));
    // The text is sent even while the control is hidden, so it is right as soon as the mode goes
    // back to 0.
    EXPECT_EQ(text, (Strings{"dimItem(" + h + ", _ratio, 0)", "configCtrl(_ratio, span options)"})) << m;
    const auto modes = answers(FS1R::unvoicedModeEffect(), half(unvoiced3, {{{mode}, m}}));
    // The mode effect covers six controls. [ratio] is not among them, because the frequency text
    // effect dims it.
    ASSERT_EQ(modes.size(), 6u);
    EXPECT_EQ(modes[0], "dimItem(" + h + ", _coarse, 0)");
    EXPECT_EQ(modes[1], "dimItem(" + h + ", _fine, 0)");
  }
  // The panel carries these effects after the dimming on silence.
  EXPECT_EQ(fields(FS1R::unvoicedOscController()).effects.size(), 3u);
  EXPECT_EQ(rowsOf(builder(FS1R::unvoicedOscController(), ""))[0], (Strings{"Mode@_mode", "Ratio@_ratio"}));
  EXPECT_EQ(rowsOf(builder(FS1R::voicedOscController(), ""))[0], (Strings{"Mode@_osc_mode", "Ratio#_ratio"}));
}

TEST(FS1REnvPanels, MuteRemembersTheLevel) {
  const auto panel = FS1R::opAmpEnvController(FS1R::voicedOpPrefix(), 2);
  // Sends a click on the mute box with a given level in the patch; nullopt leaves the level out
  // altogether. The lambda's name hides the path item, which is why the item is written sp::mute.
  auto mute = [&](std::optional<int> current, Controls controls) {
    SynthPathInts values;
    if (current) values.set(voiced3 + SynthPath{amp, env, level}, *current);
    return onControl(panel, {sp::mute}, replaced(values, voiced3, 3), controls);
  };
  // The level is stored before it is set to 0, so that unmuting can bring back 75.
  EXPECT_EQ(mute(75, {{{sp::mute}, 1}}), (Strings{"setValue(_extra_level, 75)", "patchChange(params _amp_env_level=0)"}));
  // A level of 0 is not worth remembering, because unmuting would stay silent. 90 is stored
  // instead, and the same goes for a missing level in the next check.
  EXPECT_EQ(mute(0, {{{sp::mute}, 1}}), (Strings{"setValue(_extra_level, 90)", "patchChange(params _amp_env_level=0)"}));
  EXPECT_EQ(mute(std::nullopt, {{{sp::mute}, 1}}), (Strings{"setValue(_extra_level, 90)", "patchChange(params _amp_env_level=0)"}));
  EXPECT_EQ(mute(0, {{{sp::mute}, 0}, {{extra, level}, 75}}), Strings{"patchChange(params _amp_env_level=75)"});
  // With no stored level, unmuting falls back to 90. A click that carries no mute value at all, as
  // in the next check, counts as unmuting.
  EXPECT_EQ(mute(0, {{{sp::mute}, 0}}), Strings{"patchChange(params _amp_env_level=90)"});
  EXPECT_EQ(mute(0, {}), Strings{"patchChange(params _amp_env_level=90)"});

  // The box follows the level, whatever set it.
  EXPECT_TRUE(contains(onStateText(panel, half(voiced3, {{{amp, env, level}, 0}})), "setValue(_mute, 1)"));
  // The box is unticked as well as ticked by the level, so it can't stay on after another control
  // or a new patch raises the level.
  EXPECT_TRUE(contains(onStateText(panel, half(voiced3, {{{amp, env, level}, 40}})), "setValue(_mute, 0)"));
  EXPECT_EQ(rowsOf(builder(panel, "")).back(), (Strings{"Level@_amp_env_level", "Mute#_mute"}));
}

TEST(FS1REnvPanels, FrequencyPanelRules) {
  const auto& voicedPanel = FS1R::voicedFreqEnvController();
  const auto& unvoicedPanel = FS1R::unvoicedFreqEnvController();
  const Strings hiddenByFormant{"dimItem(true, _freq_velo, 0)", "dimItem(true, _freq_mod_sens, 0)", "dimItem(true, _freq_bias_sens, 0)",
                                "dimItem(true, _note_scale, 0)"};
  const auto formant = onStateText(voicedPanel, half(voiced3, {{{spectral, form}, 7}}));
  // The voiced operator page expects the opposite for these same four paths: form 7 shows them
  // there and hides them on this envelope panel.
  for (const auto& h : hiddenByFormant) EXPECT_TRUE(contains(formant, h)) << h;
  const auto sine = onStateText(voicedPanel, half(voiced3, {{{spectral, form}, 0}}));
  EXPECT_TRUE(contains(sine, "dimItem(false, _freq_velo, 0)"));

  for (const auto* panel : {&voicedPanel, &unvoicedPanel}) {
    const SynthPath prefix = *fields(*panel).prefix->path(3);
    // Both panels send the same two changes and nothing else, because the state holds no level or
    // form for the other rules.
    EXPECT_EQ(onStateText(*panel, fseqState(0, prefix)), (Strings{"dimItem(true, _fseq, -)", "dimItem(true, _fseq_trk, -)"}));
    EXPECT_EQ(onStateText(*panel, fseqState(1, prefix)), (Strings{"dimItem(false, _fseq, -)", "dimItem(false, _fseq_trk, -)"}));
    // Outside a performance no description arrives: the Fseq controls are never dimmed.
    const auto alone = onStateText(*panel, State(State::Event::prefixChange(), prefix, {}, {}, {}, {}));
    // The controls start out undimmed, so it is enough that no change to true is sent.
    EXPECT_FALSE(contains(alone, "dimItem(true, _fseq, -)"));
  }
  EXPECT_EQ(rowsOf(builder(voicedPanel, "")).back(), (Strings{"Fseq@_fseq", "Fseq Trk@_fseq_trk"}));
  // The last row differs between the panels: "Fseq Trk" stands beside "Fseq" on the voiced one
  // only.
  EXPECT_EQ(rowsOf(builder(unvoicedPanel, "")).back(), Strings{"Fseq@_fseq"});
  // The same menu and initial values as on the operator page, so "Init" gives the same envelope
  // from either place.
  EXPECT_EQ(menu(voicedPanel, "FS1RFreqEnvelope").init(0), (std::vector<int>{0, 0, 20, 20}));
}

}  // namespace FS1ROpPanelsTests
