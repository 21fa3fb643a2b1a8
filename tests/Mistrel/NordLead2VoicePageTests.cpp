// The Nord Lead 2 voice page: its Morph/Velocity Edit mode, the labels and ranges that follow
// the oscillators and LFO 2, its child pages and envelope menu.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Mistrel/NordLead2/NordLead2.h"
#include "Omberly/PageEffectsFixture.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Pages/PatchControllerState.h"

// Names of this file stay its own where test files are compiled together.
namespace NordLead2VoicePageTests {

using namespace zv;
using namespace PageEffects;
using zv::sp::i;
namespace Voice = Mistrel::NordLead2::Voice;
using Event = PatchControllerState::Event;

namespace {

SynthPath p(std::string_view text) { return SynthPath::parsePath(text); }

// Built once on first use and then shared. The tests rely on getting the same object each time,
// since some compare addresses of its child pages.
const PatchController& plainPage() {
  static const PatchController page = Voice::controller(PatchControllerPrefix::fixed({}));
  return page;
}

PatchControllerState valuesState(SynthPathInts values, std::optional<SynthPath> prefix = std::nullopt) {
  // The keys are taken in a statement of their own because the order in which arguments are
  // evaluated is not fixed: read inside the call, they could come from values already moved away.
  const auto keys = values.keys();
  return stateOf(Event::valuesChange(keys), std::move(values), std::move(prefix));
}

/// The mode knobs of every row of a page's panels and grids.
std::vector<SynthPath> modeKnobsOf(const PatchController& page) {
  std::vector<SynthPath> out;
  for (const auto& b : fields(page).builders) {
    // Points into the page's own builder, so nothing is copied. It stays null for builders that
    // are neither grid nor panel, and these are skipped.
    const std::vector<PatchControllerBuilderRow>* rows = nullptr;
    if (const auto* g = b.get<PatchControllerBuilder::Grid>()) rows = &g->items;
    if (const auto* panel = b.get<PatchControllerBuilder::Panel>()) rows = &panel->items;
    if (!rows) continue;
    for (const auto& row : *rows) {
      for (const auto& item : row.items) {
        const auto* basic = item.get<PatchControllerPanelItem::Basic>();
        // A knob without a path is known by its id, so one of the two has to be set.
        if (basic && basic->control.get<PatchControllerControl::ModeKnob>()) out.push_back(basic->path ? *basic->path : *basic->id);
      }
    }
  }
  return out;
}

/// What checking (or clearing) the edit mode switches, over the page and its three children.
Strings modeSwitches(int mode, const std::optional<SynthPath>& prefix) {
  Strings out;
  // Children are asked separately because a page's answers cover only its own controls.
  for (const PatchController* page : {&plainPage(), &Voice::lfo2Controller(), &Voice::ampController(), &Voice::filterController()}) {
    for (const auto& s : onStateText(*page, valuesState({{Voice::morphModePath(), mode}}, prefix))) out.push_back(s);
  }
  return out;
}

}  // namespace

TEST(NordLead2VoicePage, KnobsEditTheParameterOrItsMorphAmountByTheEditMode) {
  // A mode knob reports two values: the plain one under its path and the second under the path
  // with mode/1 added. Different numbers, 70 and 12, show which of them was written.
  const PatchControllerControls controls{{p("osc/1/pitch"), 70}, {p("osc/1/pitch/mode/1"), 12}};
  struct Case {
    std::optional<int> mode;
    std::string written;
  };
  // With the mode absent, 0 or -1 the parameter itself is written. With 1 or 3 the second value
  // goes to the path with sens added, so 12 is stored and 70 is ignored.
  const Case cases[] = {
      {std::nullopt, "patchChange(params _osc_1_pitch=70)"}, {0, "patchChange(params _osc_1_pitch=70)"},
      {-1, "patchChange(params _osc_1_pitch=70)"},           {1, "patchChange(params _osc_1_pitch_sens=12)"},
      {3, "patchChange(params _osc_1_pitch_sens=12)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode ? std::to_string(*c.mode) : "absent");
    SynthPathInts values{{p("patch/1/osc/1/pitch"), 60}};
    // The mode is stored at its bare path, while the pitch beside it carries the patch/1 prefix.
    // The page has to find both in the same state.
    if (c.mode) values.set(Voice::morphModePath(), *c.mode);
    EXPECT_EQ(onControl(plainPage(), p("osc/1/pitch"), stateOf(Event::initialize(), values, p("patch/1")), controls), Strings{c.written});
  }
  // A child page's knob under its own prefix writes its own path or amount.
  const PatchControllerControls cutoff{{p("cutoff"), 5}, {p("cutoff/mode/1"), 9}};
  EXPECT_EQ(onControl(Voice::filterController(), p("cutoff"), stateOf(Event::initialize(), {{Voice::morphModePath(), 1}}), cutoff),
            Strings{"patchChange(params _cutoff_sens=9)"});
}

TEST(NordLead2VoicePage, TheEditModeSwitchesAll26ModeKnobs) {
  // The knobs are gathered from the pages themselves, so a new mode knob changes the count here
  // and has to be matched by a switch for it.
  std::vector<SynthPath> knobs;
  for (const PatchController* page : {&plainPage(), &Voice::lfo2Controller(), &Voice::ampController(), &Voice::filterController()}) {
    for (const auto& k : modeKnobsOf(*page)) knobs.push_back(k);
  }
  ASSERT_EQ(knobs.size(), 26u);
  // The same switches must come with and without a prefix, since the mode's path never carries
  // one.
  for (const std::optional<SynthPath>& prefix : {std::optional<SynthPath>(), std::optional<SynthPath>(p("patch/2"))}) {
    const Strings on = modeSwitches(1, prefix);
    // An equal count together with the search for each knob below rules out both a forgotten knob
    // and a stray extra answer.
    ASSERT_EQ(on.size(), 26u);
    for (const auto& knob : knobs) EXPECT_TRUE(contains(on, "setValue(" + keyOf(knob) + ", 1, _mode)")) << keyOf(knob);
    const Strings off = modeSwitches(0, prefix);
    ASSERT_EQ(off.size(), 26u);
    EXPECT_TRUE(contains(off, "setValue(_octave_shift, 0, _mode)"));
  }
  // The switch itself answers with the mode at no prefix, so that every slot's page shares it.
  const PatchControllerState state = stateOf(Event::initialize(), {}, p("patch/3"));
  // Unprefixed is the point here: the state stands at patch/3, and a prefixed change would store
  // the mode in that slot alone.
  EXPECT_EQ(onControl(plainPage(), Voice::morphModePath(), state, {{Voice::morphModePath(), 1}}),
            Strings{"unprefixedPatchChange(params _morph_mode=1)"});
  // A missing control value counts as 0, which clears the mode.
  EXPECT_EQ(onControl(plainPage(), Voice::morphModePath(), state, {}), Strings{"unprefixedPatchChange(params _morph_mode=0)"});
  // A changed morph amount shows on its knob's second mode.
  EXPECT_TRUE(contains(onStateText(plainPage(), valuesState({{p("patch/1/mix/sens"), 33}}, p("patch/1"))), "setValue(_mix, 33, _mode_1)"));
}

TEST(NordLead2VoicePage, SecondOscillatorLabelRangeAndWaves) {
  struct Case {
    SynthPathInts values;
    std::string label;
    int offset;
    bool syncWave;
  };
  // The label "Sync Wave" needs wave 3 and sync 1 together. The name of the fourth wave depends on
  // sync alone, so the third row has it renamed while the knob still shows semitones. Sync 2
  // counts as not synced, and an absent wave as one other than 3.
  const Case cases[] = {
      {{{p("osc/1/wave"), 3}, {p("sync"), 1}}, "Sync Wave", 0, true},
      {{{p("osc/1/wave"), 3}, {p("sync"), 0}}, "Noise Colour", 0, false},
      {{{p("osc/1/wave"), 0}, {p("sync"), 1}}, "Semitones", -60, true},
      {{{p("osc/1/wave"), 3}, {p("sync"), 2}}, "Noise Colour", 0, false},
      {{{p("sync"), 1}}, "Semitones", -60, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label + " " + std::to_string(c.offset));
    // Effects are picked by position, so this one has to stay second in the page's list. Another
    // order would test a different effect or stop at the null check below.
    const auto& effect = fields(plainPage()).effects[1];
    const auto* change = effect.get<PatchControllerEffect::Change>();
    ASSERT_NE(change, nullptr);
    const auto answer = change->fn(valuesState(c.values), {});
    // Label, range and wave names are read by index below, so their order matters as well as their
    // number.
    ASSERT_EQ(answer.size(), 3u);
    EXPECT_EQ(zv::testing::describe(answer[0]), "setCtrlLabel(_osc_1_pitch, " + c.label + ")");
    // Stored values stay at 0 to 120 in both cases and only the shown offset moves: with -60 a
    // stored 60 reads 0, and the expected text ends in "120+-60".
    EXPECT_EQ(zv::testing::describe(answer[1]), "configCtrl(_osc_1_pitch, span 0...120+" + std::to_string(c.offset) + ")");
    const auto* waves = answer[2].get<PatchControllerAttrChange::ConfigCtrl>();
    ASSERT_NE(waves, nullptr);
    const auto* span = waves->param.get<PatchControllerConfigParam::Span>();
    ASSERT_NE(span, nullptr);
    // Only option 3 takes another name; option 1 has to stay as it was.
    EXPECT_EQ(span->span.options().at(3), c.syncWave ? "Sync Wave" : "Noise");
    EXPECT_EQ(span->span.options().at(1), "Saw");
  }
}

TEST(NordLead2VoicePage, RingModRelabelsTheFmKnob) {
  // Ring modulation counts as on at exactly 1. The value 2 gives the same label as 0.
  for (const auto& [ring, label] : std::vector<std::pair<int, std::string>>{{1, "Ring Mod Tune"}, {0, "FM Amount"}, {2, "FM Amount"}}) {
    EXPECT_TRUE(contains(onStateText(plainPage(), valuesState({{p("ringMod"), ring}})), "setCtrlLabel(_fm_amt, " + label + ")")) << ring;
  }
}

TEST(NordLead2VoicePage, Lfo2DestinationMakesTheKnobAnArpRangeOrAnAmount) {
  // The first five destinations make the knob an arp range and the last three an amount. The
  // unusual -1 falls on the arp side with everything below 3.
  for (const int dest : {2, 5, 6, -1, 0, 3, 4, 7}) {
    SCOPED_TRACE(dest);
    // States the rule apart from the page's own code: 3, 4 and 7 fall through to the amount.
    const bool arp = dest < 3 || dest == 5 || dest == 6;
    const Strings answer = onStateText(Voice::lfo2Controller(), valuesState({{p("lfo/1/dest"), dest}}));
    EXPECT_TRUE(contains(answer, std::string("setCtrlLabel(_arp_range, ") + (arp ? "Arp Range" : "Amount") + ")"));
    EXPECT_TRUE(contains(answer, std::string("configCtrl(_arp_range, ") + (arp ? "span options" : "span 0...127+0") + ")"));
  }
  const auto& texts = Voice::arpRangeOptions();
  // One text for each value from 0 to 127, so a raw value can serve as the index.
  ASSERT_EQ(texts.size(), 128u);
  // Pairs stand on both sides of each step: 1 to 31 read 1, 32 to 63 read 2, 64 to 101 read 3 and
  // 102 to 127 read 4. The steps are not evenly wide, so a plain division would not reproduce
  // them.
  const std::pair<int, std::string> cases[] = {{0, "Off"}, {1, "1"},   {31, "1"},  {32, "2"}, {63, "2"},
                                               {64, "3"},  {101, "3"}, {102, "4"}, {127, "4"}};
  for (const auto& [v, text] : cases) EXPECT_EQ(texts[static_cast<std::size_t>(v)], text) << v;
  // The range knob has no path of its own: it follows and sets arp/range.
  EXPECT_TRUE(contains(onStateText(Voice::lfo2Controller(), valuesState({{p("arp/range"), 40}})), "setValue(_arp_range, 40)"));
  // One move of the knob is expected to answer with the same change twice, and the exact list
  // would fail on one as on three.
  EXPECT_EQ(onControl(Voice::lfo2Controller(), p("arp/range"), stateOf(Event::initialize(), {}), {{p("arp/range"), 40}}),
            (Strings{"patchChange(params _arp_range=40)", "patchChange(params _arp_range=40)"}));
}

TEST(NordLead2VoicePage, TwoPrefixesShareOneSetOfChildPages) {
  const PatchController indexed = Voice::controller(PatchControllerPrefix::index(p("patch")));
  ASSERT_EQ(builderIds(indexed), builderIds(plainPage()));
  EXPECT_EQ(builderIds(indexed), (Strings{"lfo2", "amp", "filter", "lfo1", "modEnv", "osc1", "osc2", "oscMod", "mod", "morph"}));
  // Addresses are compared and not contents: a page built with another prefix has to refer to the
  // very same children.
  for (const std::string id : {"lfo2", "amp", "filter"}) EXPECT_EQ(&child(indexed, id), &child(plainPage(), id)) << id;
  EXPECT_EQ(&child(indexed, "amp"), &Voice::ampController());
  EXPECT_EQ(fields(indexed).effects.size(), fields(plainPage()).effects.size());
  // Three effects belong to the page itself and each morph path adds three more, so a longer path
  // list raises the count without an edit here.
  EXPECT_EQ(fields(indexed).effects.size(), 3u + 3u * Voice::morphPaths().size());
  EXPECT_TRUE(fields(indexed).prefix->get<PatchControllerPrefix::Index>());
  EXPECT_EQ(rowsOf(builder(plainPage(), "morph")), (std::vector<Strings>{{"Morph/Velocity Edit#_morph_mode"}}));
}

TEST(NordLead2VoicePage, BothEnvelopePagesOfferOneEnvelopeMenu) {
  for (const PatchController* page : {&Voice::ampController(), &Voice::filterController()}) {
    const auto& m = menu(*page, "NordLead2Envelope");
    // Paths are relative to the page, which lets values copied under one prefix be pasted under
    // another.
    EXPECT_EQ(m.pathsFn(0), (std::vector<SynthPath>{p("env/attack"), p("env/decay"), p("env/sustain"), p("env/release")}));
    EXPECT_EQ(m.entries(), (Strings{"Copy", "Paste"}));
  }
  // Copied from the amp page, pasted on the filter page.
  const PatchControllerState amp = stateOf(
      Event::initialize(),
      {{p("amp/env/attack"), 1}, {p("amp/env/decay"), 2}, {p("amp/env/sustain"), 3}, {p("amp/env/release"), 4}, {p("amp/gain"), 5}},
      p("amp"));
  // The gain of 5 in the copied state is left behind because the menu names four envelope paths
  // only. The amp prefix is dropped on the way, so amp/env/attack arrives as env/attack.
  EXPECT_EQ(copyPaste(menu(Voice::ampController(), "NordLead2Envelope"), amp, menu(Voice::filterController(), "NordLead2Envelope")),
            (SynthPathInts{{p("env/attack"), 1}, {p("env/decay"), 2}, {p("env/sustain"), 3}, {p("env/release"), 4}}));
}

}  // namespace NordLead2VoicePageTests
