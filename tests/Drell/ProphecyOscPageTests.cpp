// The Prophecy voice page's "Osc" page: the model area following set and oscillator, the
// voice-wide set select, the mixers, the model panels, and every control naming a voice
// parameter under every prefix it can take.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Drell/Prophecy/Prophecy.h"
#include "Drell/Prophecy/ProphecyPages.h"
#include "Drell/ProphecyPageWalk.h"
#include "Omberly/PageEffectsFixture.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"

// Names of this file stay its own where test files are compiled together.
namespace ProphecyOscPageTests {

using namespace zv;
using namespace zv::sp;
using namespace PageEffects;
namespace Voice = Drell::Prophecy::Voice;
using ProphecyPageWalk::at;
using ProphecyPageWalk::controls;

namespace {

// Exercises the voice page's controllers without a window: each test feeds a controller a state or
// a control's new value and compares the changes it answers with, written as text. The oscillator
// set drives the model area, so its path is kept here and used both as input and in the expected
// text. That path lies outside the per-oscillator prefix, which is why several checks run on
// oscillator 2. The last test walks the pages' controls and looks up each resulting path in the
// voice's parameter list.
const SynthPath& oscSet() {
  static const SynthPath path{osc, sp::select};
  return path;
}

}  // namespace

TEST(ProphecyOscPage, ModelAreaFollowsSetAndOscillator) {
  struct Case {
    int set;
    std::string name;
    // Each entry is the model page for that oscillator, then whether the area is hidden.
    Voice::OscModelPage osc1, osc2;
  };
  // Sets 0 to 8 pair two of the models 0 to 3: set 5, "Comb/VPM", puts page 1 on oscillator 1 and
  // page 2 on oscillator 2. Sets 9 to 11 are a single instrument model on pages 4 to 6; oscillator
  // 2 then has nothing to show, so its area is hidden with page 0 beneath.
  const Case cases[] = {
      {0, "Std/Std", {0, false}, {0, false}},  {1, "Std/Comb", {0, false}, {1, false}},  {2, "Std/VPM", {0, false}, {2, false}},
      {3, "Std/Mod", {0, false}, {3, false}},  {4, "Comb/Comb", {1, false}, {1, false}}, {5, "Comb/VPM", {1, false}, {2, false}},
      {6, "Comb/Mod", {1, false}, {3, false}}, {7, "VPM/VPM", {2, false}, {2, false}},   {8, "VPM/Mod", {2, false}, {3, false}},
      {9, "Brass", {4, false}, {0, true}},     {10, "Reed", {5, false}, {0, true}},      {11, "Pluck", {6, false}, {0, true}},
  };
  const auto setParm = Voice::patchTruss()->parms.at(oscSet());
  using Event = PatchControllerState::Event;
  for (const auto& c : cases) {
    // The option's name is checked against the same row, so a reordered option list cannot leave
    // the pages attached to the wrong set.
    EXPECT_EQ(setParm.span.options().at(c.set), c.name);
    for (int n : {0, 1}) {
      SCOPED_TRACE(c.name + " on oscillator " + std::to_string(n + 1));
      const auto& shown = n == 0 ? c.osc1 : c.osc2;
      EXPECT_EQ(Voice::oscModelPage(c.set, n), shown);
      // The list is compared in order: page, visibility, then the select's own value. For set 9 on
      // oscillator 2 it reads setIndex(algo, 0), dimPanel(true, algo, 0) and the set written back
      // as 9.
      const Strings expected{"setIndex(algo, " + std::to_string(shown.page) + ")",
                             "dimPanel(" + std::string(shown.hidden ? "true" : "false") + ", algo, 0)",
                             "setValue(" + keyOf(oscSet()) + ", " + std::to_string(c.set) + ")"};
      // The first pass, a change of the set, a replaced voice, and the oscillator switcher.
      for (const auto& event :
           {Event::initialize(), Event::valuesChange(std::vector<SynthPath>{oscSet()}), Event::patchReplace(), Event::prefixChange()}) {
        // The set is stored under its absolute path while the prefix is {osc, n}. Each of the four
        // events must give the full list, because each can leave the area showing the wrong model.
        EXPECT_EQ(onStateText(Voice::oscController(), stateOf(event, {{oscSet(), c.set}}, SynthPath{osc, i(n)}, n)), expected);
      }
    }
  }
  // A change elsewhere leaves the area alone.
  EXPECT_TRUE(onStateText(Voice::oscController(), stateOf(Event::valuesChange(std::vector<SynthPath>{SynthPath{osc, i(1), coarse}}),
                                                          {{oscSet(), 3}, {{osc, i(1), coarse}, 2}}, SynthPath{osc, i(1)}, 1))
                  .empty());
}

TEST(ProphecyOscPage, SetSelectAndMixers) {
  const auto& page = Voice::oscController();
  // Picked on oscillator 2, the set is still the voice's one parameter.
  const auto picked = onControl(page, oscSet(), stateOf(PatchControllerState::Event::initialize(), {}, SynthPath{osc, i(1)}, 1),
                                {{oscSet(), 7}});
  // The change must go out unprefixed. With the page's prefix in front, the path would become
  // {osc, 1, osc, select}, which is not the set.
  EXPECT_EQ(picked, (Strings{"unprefixedPatchChange(params " + keyOf(oscSet()) + "=7)"}));
  EXPECT_EQ(rowsOf(builder(page, "set")), (std::vector<Strings>{{"Osc Set#" + keyOf(oscSet())}}));

  // This state carries the parameter descriptions and no values; the event says that the set's
  // description changed, and the page must answer by configuring its select.
  PatchControllerState described(PatchControllerState::Event::paramsChange({oscSet()}), SynthPath{osc, i(1)}, Voice::patchTruss()->parms,
                                 {}, {}, {});
  const auto configured = onState(page, described);
  // Exactly one change is expected, and the casts below rely on it being a control configuration
  // that carries a span.
  ASSERT_EQ(configured.size(), 1u);
  const auto* config = configured[0].get<PatchControllerAttrChange::ConfigCtrl>();
  ASSERT_TRUE(config);
  EXPECT_EQ(config->path, oscSet());
  const auto* span = config->param.get<PatchControllerConfigParam::Span>();
  ASSERT_TRUE(span);
  const auto options = span->span.options();
  // Twelve options, 0 to 11, match the twelve sets of the model area; checking both ends shows
  // that the list is complete and in order.
  ASSERT_EQ(options.size(), 12u);
  EXPECT_EQ(options.at(0), "Std/Std");
  EXPECT_EQ(options.at(11), "Pluck");

  const auto& mixer = Voice::mixerController();
  // Index 1 selects the second mixer, so the walk gives full paths that begin with {mix, 1}.
  const auto second = controls(mixer, {}, std::vector<int>{1});
  EXPECT_EQ(at(second, {mix, i(1), noise, level}), (Strings{"knob Noise Lvl"}));
  EXPECT_EQ(at(second, {mix, i(1), osc, i(0), mod, src}), (Strings{"select Osc 1 Mod"}));
  struct Panel {
    std::string id, source;
  };
  for (const auto& p :
       {Panel{"osc0", "Osc 1"}, Panel{"osc1", "Osc 2"}, Panel{"submix", "Sub"}, Panel{"noisemix", "Noise"}, Panel{"feedback", "Feedbk"}}) {
    // All five panels use the same three relative paths, so only the panel's own prefix keeps,
    // say, noise level apart from feedback level. The labels are what differ within the panels.
    EXPECT_EQ(rowsOf(builder(mixer, p.id)),
              (std::vector<Strings>{
                  {p.source + " Lvl@" + keyOf({level})}, {"Mod Amt@" + keyOf({mod, amt})}, {p.source + " Mod@" + keyOf({mod, src})}}));
  }
}

TEST(ProphecyOscPage, ModelPanelsOnTheSecondOscillator) {
  const SynthPath osc2{osc, i(1)};
  struct Case {
    const PatchController* page;
    SynthPath path;
    // Kind of control and label in one text, so turning a knob into a switch fails as much as a
    // changed label does.
    std::string control;
  };
  const Case cases[] = {
      {&Voice::vpmOscController(), {fm, table}, "knob Carrier Shape"},
      {&Voice::vpmOscController(), {fm, table, lfo}, "switch LFO"},
      {&Voice::vpmOscController(), {fm, table, mod, src}, "select Mod Src"},
      {&Voice::vpmOscController(), {fm, mod, coarse}, "knob Semi"},
      {&Voice::vpmOscController(), {fm, mod, env}, "select Level Env"},
      {&Voice::vpmOscController(), {fm, mod, env, key}, "knob ↓Key→Lvl"},
      {&Voice::vpmOscController(), {fm, carrier, feedback}, "knob Feedback"},
      {&Voice::standardOscController(), {normal, ramp, level}, "knob Ramp Level"},
      {&Voice::combOscController(), {filter, gain}, "knob In Gain"},
      {&Voice::pluckOscController(), {pluck, off, harmonic, amt}, "knob Inharm"},
      {&Voice::pluckOscController(), {pluck, string, position, mod, amt}, "knob ← Int"},
      {&Voice::pluckOscController(), {pluck, string, damp, mod, amt}, "knob ←Int"},
      {&Voice::reedOscController(), {reed, type}, "select Type"},
      {&Voice::brassOscController(), {brass, type}, "switch Type"},
      {&Voice::brassOscController(), {brass, noise}, "knob Noise"},
      {&Voice::modOscController(), {mod, cross, env, amt}, "knob ←Int"},
  };
  for (const auto& c : cases) {
    // The walk starts from oscillator 2's prefix, so each control has to turn up under {osc, 1}. A
    // panel with a fixed oscillator in its path would not be found there.
    EXPECT_EQ(at(controls(*c.page, osc2), osc2 + c.path), (Strings{c.control})) << keyOf(c.path);
  }

  // Exactly the chosen modulation type's panel shows beside "type".
  const SynthPath mod2 = osc2 + SynthPath{mod};
  // Row t holds the answer for type t, with `false` (not dimmed) at position t: type 1 shows
  // `cross` and dims `ring` and `sync`.
  const Strings expected[] = {
      {"dimPanel(false, ring, 0)", "dimPanel(true, cross, 0)", "dimPanel(true, sync, 0)"},
      {"dimPanel(true, ring, 0)", "dimPanel(false, cross, 0)", "dimPanel(true, sync, 0)"},
      {"dimPanel(true, ring, 0)", "dimPanel(true, cross, 0)", "dimPanel(false, sync, 0)"},
  };
  for (int t = 0; t < 3; ++t) {
    // The prefix here reaches down to {osc, 1, mod}, and the type's value lies directly below it.
    EXPECT_EQ(onStateText(Voice::modOscController(), replaced({{mod2 + SynthPath{type}, t}}, mod2, 1)), expected[t]) << t;
  }
}

TEST(ProphecyOscPage, EveryControlNamesAVoiceParameter) {
  std::vector<ProphecyPageWalk::Control> all;
  ProphecyPageWalk::walk(Voice::lfoController(), {}, all);
  // The performance page switches between four indexes, so each is walked; the default alone would
  // leave the paths of the others unchecked.
  ProphecyPageWalk::walk(Voice::perfController(), {}, all, std::vector<int>{0, 1, 2, 3});
  ProphecyPageWalk::walk(Voice::oscPageController(), {}, all);
  // The envelopes lack some of the panel's knobs (the amp EG a release level; the pitch EG a
  // sustain level, and key tracking and velocity but on level and time): those knobs are
  // hidden while their envelope shows.
  std::set<std::string> hiddenWhileShown;
  for (int t = 0; t < 6; ++t) {
    // The envelope page serves six envelopes from one panel, and the index alone decides which
    // prefix its knobs get.
    const SynthPath prefix = *fields(Voice::envController()).prefix->path(t);
    const Strings changes = onIndex(Voice::envController(), t);
    for (const auto& c : controls(Voice::envController(), {}, std::vector<int>{t})) {
      // The page dims items by their path within the panel, while the walk gives full paths, so
      // the prefix is cut off first: {amp, env, release, level} is looked up as {release, level}.
      if (contains(changes, "dimItem(true, " + keyOf(c.path.subpath(static_cast<std::ptrdiff_t>(prefix.size()))) + ", 0)")) {
        // Dimmed knobs stay out of `all`, since the parameter lookup below would fail for them.
        hiddenWhileShown.insert(keyOf(c.path));
      } else {
        all.push_back(c);
      }
    }
  }
  // An exact set works both ways: a knob hidden by mistake adds an entry, and one left visible
  // drops out of it. One entry belongs to the amp envelope and nine to the pitch envelope.
  EXPECT_EQ(hiddenWhileShown,
            (std::set<std::string>{keyOf({amp, env, release, level}), keyOf({pitch, env, sustain, level}), keyOf({pitch, env, key, attack}),
                                   keyOf({pitch, env, key, decay}), keyOf({pitch, env, key, slop}), keyOf({pitch, env, key, release}),
                                   keyOf({pitch, env, velo, attack}), keyOf({pitch, env, velo, decay}), keyOf({pitch, env, velo, slop}),
                                   keyOf({pitch, env, velo, release})}));
  const auto& parms = Voice::patchTruss()->parms;
  std::set<SynthPath> seen;
  for (const auto& c : all) {
    seen.insert(c.path);
    // EXPECT does not stop the loop, so one run reports all the paths that match no parameter.
    EXPECT_TRUE(parms.count(c.path)) << keyOf(c.path);
  }
  // Both oscillators, both mixers, all envelopes, LFOs and performance knobs were walked.
  for (const SynthPath& p : std::vector<SynthPath>{{osc, i(1), pluck, release, key},
                                                   {osc, i(0), normal, form},
                                                   {mix, i(1), feedback, mod, src},
                                                   {amp, env, velo, release},
                                                   {env, i(3), key, slop},
                                                   {lfo, i(3), mode},
                                                   {perf, i(3), knob, i(4), hi},
                                                   {sub, pitch, src},
                                                   {noise, cutoff, key},
                                                   {osc, i(1), thru, gain}}) {
    // The lookup above also passes when a walk finds nothing. These samples, many of them from the
    // last index of their group, show that the walks reached that far.
    EXPECT_TRUE(seen.count(p)) << keyOf(p);
  }
}

}  // namespace ProphecyOscPageTests
