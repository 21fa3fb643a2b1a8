// The Virus C voice editor: its two pages and their children, the rules that hide, dim and
// relabel, the delay's modes, and that every control edits a parameter of the voice.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Access/VirusC/VirusC.h"
#include "Access/VirusPagePaths.h"
#include "Fixtures/AttrChangeText.h"
#include "Fixtures/ParmText.h"
#include "Omberly/PageEffectsFixture.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"

// Names of this file stay its own where test files are compiled together.
namespace VirusCVoicePagesTests {

using namespace zv;
using namespace zv::sp;
namespace VC = Access::VirusC;
using A = PatchControllerAttrChange;
using PageEffects::Strings;
using zv::testing::describe;

namespace {

SynthPath p(std::string_view text) { return SynthPath::parsePath(text); }

// Builds the expected text for one hideItem change per path, with the same flag for them all.
// Callers compare whole lists, so the paths must stand in the order in which the page's rule emits
// them.
Strings hides(bool hidden, std::initializer_list<const char*> paths) {
  Strings out;
  for (const char* path : paths) out.push_back(describe(A::hideItem(hidden, p(path))));
  return out;
}

// What the page's value rules answer for these values, with the page's own prefix.
Strings answer(const PatchController& page, const SynthPathInts& values, std::optional<SynthPath> prefix = std::nullopt, int index = 0) {
  // Callers key the values by full path, such as osc/0/shape, while the answers name controls
  // relative to the page's prefix, such as pw. A test that passes a prefix must therefore write
  // its expected paths without it.
  return PageEffects::onStateText(page, PageEffects::replaced(values, std::move(prefix), index));
}

// Adds up the row sizes of one builder, so a panel with rows of 7 and 5 items counts as 12.
int itemCount(const PatchControllerBuilder& b) {
  int n = 0;
  for (const auto& row : PageEffects::rowsOf(b)) n += static_cast<int>(row.size());
  return n;
}

}  // namespace

TEST(VirusCVoicePages, PagesHoldTheirPanels) {
  // Both variants go through the same checks. The flag changes one expectation, the dimPanel on
  // "delay" further down, which is true for the part and false for the single.
  for (const bool part : {false, true}) {
    const auto& top = VC::voiceController(part);
    const auto* paged = top.get<PatchController::Paged>();
    // get gives a null pointer when the controller is of another kind, so this has to stop the
    // test before paged is dereferenced. The size check after it guards the indexing in the same
    // way.
    ASSERT_TRUE(paged);
    ASSERT_EQ(paged->builders.size(), 3u);
    EXPECT_EQ(paged->builders[0].get<PatchControllerBuilder::Panel>()->id, "switch");
    EXPECT_EQ(paged->builders[1].get<PatchControllerBuilder::Child>()->id, "lfo0");
    EXPECT_EQ(paged->builders[2].get<PatchControllerBuilder::Child>()->id, "lfo1");
    EXPECT_TRUE(paged->effects.empty());
    EXPECT_EQ(paged->layout.size(), 3u);
    const auto* pages = paged->pages.get<PatchControllerPageSetup::Controllers>();
    ASSERT_TRUE(pages);
    ASSERT_EQ(pages->pages.size(), 2u);
    // The part's editor is the single's but for the delay dimmed from the start.
    EXPECT_EQ(PageEffects::onSetup(*pages->pages[1]), (Strings{describe(A::dimPanel(part, "delay"))}));
    // Compares the ids of the builders and their order, which shows that page 0 is laid out as the
    // main page without comparing the controls inside.
    EXPECT_EQ(PageEffects::builderIds(*pages->pages[0]), PageEffects::builderIds(VC::mainPage()));
  }

  const auto& main = PageEffects::fields(VC::mainPage());
  EXPECT_EQ(PageEffects::builderIds(VC::mainPage()),
            (Strings{"osc*2",   "osc2",      "det",  "sync",   "punch", "sub", "noise", "ring", "fm",   "key",    "filter0",
                     "filter1", "filterKey", "fEnv", "common", "amp",   "arp", "mod0",  "mod1", "mod2", "smooth", "cat"}));
  // Counts the items of Panel builders alone. Children such as the modulation slots bring their
  // own pages and add nothing here, so a control added to a child leaves the 47 as it is.
  int items = 0;
  for (const auto& b : main.builders) {
    if (b.get<PatchControllerBuilder::Panel>()) items += itemCount(b);
  }
  EXPECT_EQ(items, 47);
  EXPECT_EQ(main.effects.size(), 2u);
  EXPECT_EQ(main.layout.size(), 15u);
  // The second row of the common panel is the Virus C's own: no atomizer, the input a select.
  EXPECT_EQ(
      PageEffects::rowsOf(PageEffects::builder(VC::mainPage(), "common")).at(1),
      (Strings{"Key Mode@" + describe(p("osc/key/mode")), "Unison@" + describe(p("unison/mode")), "Detune@" + describe(p("unison/detune")),
               "Pan Spread@" + describe(p("unison/pan")), "LFO Phase@" + describe(p("unison/phase")),
               "Input Mode@" + describe(p("input/mode")), "Input Sel@" + describe(p("input/select"))}));

  const auto& fx = PageEffects::fields(VC::modFXPage(false));
  EXPECT_EQ(PageEffects::builderIds(VC::modFXPage(false)), (Strings{"lfo0", "lfo1", "lfo2", "mod3", "mod4", "mod5", "knob", "delay",
                                                                    "chorus", "phasor", "eq", "vocoder", "distort", "char"}));
  EXPECT_EQ(fx.effects.size(), 1u);
  EXPECT_EQ(fx.layout.size(), 12u);
  EXPECT_EQ(PageEffects::rowsOf(PageEffects::builder(VC::modFXPage(false), "knob")).size(), 2u);
}

TEST(VirusCVoicePages, OscillatorsAndFilters) {
  const auto& oscPage = VC::oscController();
  for (int n : {0, 1}) {
    // The index counts from 0 and the label from 1, so index 1 must answer "Osc 2 Shape".
    EXPECT_EQ(PageEffects::onIndex(oscPage, n), (Strings{describe(A::setCtrlLabel({shape}, "Osc " + std::to_string(n + 1) + " Shape"))}));
  }
  // Each oscillator follows its own shape: 63 is still towards the wave, 64 a pulse.
  SynthPathInts shapes{{p("osc/0/shape"), 63}, {p("osc/1/shape"), 64}};
  // Both shapes are in the same set of values, on opposite sides of the limit. A rule that read
  // the wrong oscillator would swap the two answers: osc/0 at 63 hides pw and shows wave, osc/1 at
  // 64 does the reverse.
  EXPECT_EQ(answer(oscPage, shapes, p("osc/0"), 0), (Strings{describe(A::hideItem(true, {pw})), describe(A::hideItem(false, {wave}))}));
  EXPECT_EQ(answer(oscPage, shapes, p("osc/1"), 1), (Strings{describe(A::hideItem(false, {pw})), describe(A::hideItem(true, {wave}))}));

  // The values sit around the limit of the rule: modes 0 and 1 hide the three controls, 2 is the
  // first that shows them, and 67 stands for the higher ones.
  for (int mode : {0, 1, 2, 67}) {
    EXPECT_EQ(answer(VC::osc3Controller(), SynthPathInts{{p("osc/2/mode"), mode}}, p("osc/2")),
              hides(mode < 2, {"semitone", "level", "fine"}))
        << mode;
  }
  // The link relabels the cutoff of filter 2 and hides nothing. Both states are tried because the
  // label has to return to "Cutoff" when the link goes off.
  for (int link : {1, 0}) {
    EXPECT_EQ(answer(VC::filter2Controller(), SynthPathInts{{p("filter/cutoff/link"), link}}),
              (Strings{describe(A::setCtrlLabel(p("filter/1/cutoff"), link ? "Offset" : "Cutoff"))}));
  }
  // Filter 1 lives on the main page, which has no rule on the link.
  for (const auto& text : answer(VC::mainPage(), SynthPathInts{{p("filter/cutoff/link"), 1}}))
    EXPECT_EQ(text.find("cutoff"), std::string::npos);
}

TEST(VirusCVoicePages, ModulationSlots) {
  // A slot has one source plus a destination and an amount for each of its targets. One target
  // gives 1 + 2 = 3 controls, two give 5 and three give 7, so slots 0, 1 and 2 differ and the last
  // three are alike.
  const int counts[] = {3, 5, 7, 3, 3, 3};
  for (int n = 0; n < 6; ++n) {
    const auto& slot = VC::modSlotController(n);
    const auto rows = PageEffects::rowsOf(PageEffects::fields(slot).builders.at(0));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(static_cast<int>(rows[0].size()), counts[n]) << n;
    EXPECT_EQ(rows[0][0], "Mod " + std::to_string(n + 1) + " Src@" + describe(p("src")));
    // The prefix is asked for with index 0 for all six slots and still has to give mod/n. The slot
    // number is thus fixed when the page is built and does not depend on the index of the view.
    EXPECT_EQ(PageEffects::fields(slot).prefix->path(0), (SynthPath{mod, i(n)}));
  }

  // No source: every destination and amount hidden, whatever the destinations hold.
  const SynthPath prefix{mod, i(2)};
  // Destination 1 holds 5 on purpose. With the source at 0 it must still be dimmed, so the source
  // takes precedence over the value of the destination.
  SynthPathInts values{{prefix + p("src"), 0}, {prefix + p("dest/0"), 0}, {prefix + p("dest/1"), 5}, {prefix + p("dest/2"), 0}};
  for (const auto& text : answer(VC::modSlotController(2), values, prefix)) EXPECT_TRUE(text.starts_with("dimItem(true")) << text;
  // The final 0 in the text is the alpha of the dim. A dim with any other alpha would leave the
  // control visible and fail here.
  for (const auto& text : answer(VC::modSlotController(2), values, prefix)) EXPECT_TRUE(text.ends_with(", 0)")) << text;

  // Slot 1 with its second destination at 0: that pair dims, the first stays as it is.
  const SynthPath slot1{mod, i(1)};
  const SynthPathInts withSource{{slot1 + p("src"), 4}, {slot1 + p("dest/0"), 9}, {slot1 + p("dest/1"), 0}};
  const auto text = answer(VC::modSlotController(1), withSource, slot1);
  EXPECT_TRUE(PageEffects::contains(text, describe(A::dimItem(true, p("dest/1")))));
  EXPECT_TRUE(PageEffects::contains(text, describe(A::dimItem(true, p("amt/1")))));
  EXPECT_TRUE(PageEffects::contains(text, describe(A::dimItem(false, p("dest/0")))));
  // Finding dimItem(false) above does not rule out a second, contrary change for the same path,
  // and the two would fight over the control. This line excludes it.
  EXPECT_FALSE(PageEffects::contains(text, describe(A::dimItem(true, p("dest/0")))));

  // Whatever index the view gives the slot page, it hides only what the slot lacks, and shows
  // nothing: a slot without a source keeps its destinations hidden.
  for (int index : {0, 1, 2, 5}) {
    // Slot 0 has one target, so the pairs 1 and 2 are hidden. Slot 1 lacks pair 2 alone, and slot
    // 2 has all three and answers with an empty list.
    EXPECT_EQ(PageEffects::onIndex(VC::modSlotController(0), index), hides(true, {"dest/1", "amt/1", "dest/2", "amt/2"}));
    EXPECT_EQ(PageEffects::onIndex(VC::modSlotController(1), index), hides(true, {"dest/2", "amt/2"}));
    EXPECT_TRUE(PageEffects::onIndex(VC::modSlotController(2), index).empty());
  }
}

TEST(VirusCVoicePages, LfosArpeggiatorAndEffects) {
  const std::pair<const PatchController*, int> lfos[] = {
      {&VC::lfo1Controller(), 0}, {&VC::lfo2Controller(), 1}, {&VC::lfo3Controller(), 2}};
  for (const auto& [page, n] : lfos) {
    SCOPED_TRACE(n);
    const SynthPath prefix{lfo, i(n)};
    for (int clock : {0, 1}) {
      // Runs all four pairs of clock and destination, since the two rules are independent. For LFO
      // 1 with clock 1 and destination 0 the expected list is rate hidden, then dest and its
      // amount dimmed, in that order.
      for (int destination : {0, 3}) {
        Strings expected{describe(A::hideItem(clock > 0, {rate}))};
        // LFO 3's destination has no dimming.
        if (n < 2) {
          expected.push_back(describe(A::dimItem(destination == 0, {dest})));
          expected.push_back(describe(A::dimItem(destination == 0, {dest, amt})));
        }
        // The loop variable clock hides the path element of the same name, so the element has to
        // be written as sp::clock. Without the qualifier the path would be built from the int.
        EXPECT_EQ(answer(*page, SynthPathInts{{prefix + SynthPath{sp::clock}, clock}, {prefix + SynthPath{dest}, destination}}, prefix),
                  expected);
      }
    }
  }
  // The strips keep their rate: they have no rules at all.
  EXPECT_TRUE(PageEffects::fields(VC::lfoStrip2()).effects.empty());
  EXPECT_EQ(PageEffects::rowsOf(PageEffects::fields(VC::lfoStrip2()).builders.at(0)).at(0).at(2), "Rate@" + describe(p("rate")));
  EXPECT_EQ(PageEffects::rowsOf(PageEffects::fields(VC::lfo3Controller()).builders.at(0)).size(), 1u);

  // The watched path is absolute and the others are relative to the prefix. An empty prefix marks
  // a page whose paths are complete already, as for the vocoder. The lists in others live as long
  // as the array they are initialized in, and copying a Case does not copy their elements, so read
  // them from the array.
  struct Case {
    const PatchController* page;
    SynthPath watched, prefix;
    std::initializer_list<const char*> others;
  };
  const Case cases[] = {
      {&VC::arpController(), p("arp/mode"), p("arp"), {"range", "pattern", "clock", "note/length", "swing", "hold"}},
      {&VC::chorusController(), p("chorus/mix"), p("chorus"), {"rate", "depth", "feedback", "delay", "shape"}},
      {&VC::phaserController(), p("phase/mix"), p("phase"), {"freq", "feedback", "rate", "depth", "mode", "pan"}},
      {&VC::vocoderController(),
       p("vocoder/mode"),
       {},
       {"filter/keyTrk", "filter/reson", "filter/0/cutoff", "filter/balance", "filter/1/cutoff", "filter/env/attack", "filter/env/decay",
        "filter/env/sustain/slop", "filter/env/release"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(describe(c.watched));
    const std::optional<SynthPath> prefix = c.prefix.empty() ? std::nullopt : std::optional(c.prefix);
    // One rule covers all four pages: 0 in the watched value hides the other controls and 1 shows
    // them. A chorus mix of 0, for instance, hides rate, depth, feedback, delay and shape, while
    // the mix itself is not in the list and stays reachable.
    for (int v : {0, 1}) EXPECT_EQ(answer(*c.page, SynthPathInts{{c.watched, v}}, prefix), hides(v == 0, c.others)) << v;
  }
  EXPECT_EQ(PageEffects::rowsOf(PageEffects::fields(VC::phaserController()).builders.at(0)).at(0).at(0),
            "Phasor Mix@" + describe(p("mix")));
}

TEST(VirusCVoicePages, MainPageRules) {
  for (int unison : {0, 1}) {
    // The list is compared as a whole, so the answers of the unison rule must come before those of
    // the vocoder rule. Unison 0 hides detune, pan and phase, and vocoder mode 0 keeps the four
    // filter panels shown.
    EXPECT_EQ(answer(VC::mainPage(), SynthPathInts{{p("unison/mode"), unison}, {p("vocoder/mode"), 0}}),
              (Strings{describe(A::hideItem(unison == 0, p("unison/detune"))), describe(A::hideItem(unison == 0, p("unison/pan"))),
                       describe(A::hideItem(unison == 0, p("unison/phase"))), describe(A::hidePanel(false, "filter0")),
                       describe(A::hidePanel(false, "filter1")), describe(A::hidePanel(false, "filterKey")),
                       describe(A::hidePanel(false, "fEnv"))}));
  }
  // Mode 3 shows that a vocoder mode above 1 hides the filter panels too, so the rule is not a
  // test for 1.
  const auto vocoder = answer(VC::mainPage(), SynthPathInts{{p("unison/mode"), 1}, {p("vocoder/mode"), 3}});
  for (const char* id : {"filter0", "filter1", "filterKey", "fEnv"})
    EXPECT_TRUE(PageEffects::contains(vocoder, describe(A::hidePanel(true, id))));
}

TEST(VirusCVoicePages, DelayModes) {
  // The span of the voice's own parameter is the reference for the modes outside 2 to 4, where the
  // shape control has to show the same texts as the parameter.
  const auto& voiceShape = VC::virusCVoiceTruss()->parms.at(p("delay/shape")).span;
  // An empty clock means that the value is left out of the input, which is not the same as a clock
  // of 0. The table expects both to give the same result in mode 1.
  struct Case {
    int mode;
    std::optional<int> clock;
    // The shown controls among the eight the rules hide, then the four labels.
    std::string shown, labels;
  };
  const Case cases[] = {
      {0, 0, "", "Depth LFO Wave Rate Time"},
      {1, 0, "feedback clock time send color rate shape depth", "Depth LFO Wave Rate Time"},
      {1, 1, "feedback clock send color rate shape depth", "Depth LFO Wave Rate Time"},
      {1, std::nullopt, "feedback clock time send color rate shape depth", "Depth LFO Wave Rate Time"},
      {2, 0, "clock time send color rate shape depth", "Type Damping Time Predelay"},
      {3, 0, "feedback clock time send color rate shape depth", "Type Damping Time Predelay"},
      {4, 1, "feedback clock send color rate shape depth", "Type Damping Time Predelay"},
      {8, 1, "feedback clock send color rate shape depth", "Depth LFO Wave Rate Time"},
      {9, 0, "feedback send color rate shape depth", "Depth LFO Wave Rate Time"},
      {9, 1, "feedback send color rate shape depth", "Depth LFO Wave Rate Time"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.mode) + " " + std::to_string(c.clock.value_or(-1)));
    // These keys are relative to the delay, as delayModeChanges expects them. The check on the
    // wrapped page at the end of the test uses the full paths.
    SynthPathInts values{{{mode}, c.mode}};
    if (c.clock) values.set({sp::clock}, *c.clock);
    const auto changes = VC::delayModeChanges(values);
    // The order is part of the contract: changes 0 to 7 are dims, 8 to 11 labels, 12 the depth and
    // 13 the shape. The loops below index by these positions, and std::get throws if another kind
    // of change stands there.
    ASSERT_EQ(changes.size(), 14u);
    std::string shown, labels;
    for (std::size_t k = 0; k < 8; ++k) {
      const auto& dim = std::get<A::DimItem>(changes[k].kind);
      EXPECT_EQ(dim.dimAlpha, 0.0);
      // Collects the controls that are not dimmed, in the order of the changes, so the order of
      // the words in the table counts as well. substr(1) drops the character that stringPath puts
      // before the name. Mode 1 with clock 1 gives the full list without time.
      if (!dim.dim) shown += (shown.empty() ? "" : " ") + dim.path.stringPath().substr(1);
    }
    for (std::size_t k = 8; k < 12; ++k)
      labels += (labels.empty() ? "" : " ") + std::get<A::SetCtrlLabel>(changes[k].kind).label.value_or("-");
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(labels, c.labels);
    // Checks that the change addresses the expected control before handing out its span. The span
    // is returned as a copy.
    const auto spanOf = [&changes](std::size_t k, const char* path) {
      const auto& config = std::get<A::ConfigCtrl>(changes[k].kind);
      EXPECT_EQ(config.path, p(path));
      return std::get<PatchControllerConfigParam::Span>(config.param.kind).span;
    };
    const auto depth = spanOf(12, "depth"), shape = spanOf(13, "shape");
    // Modes 2 to 4 turn the depth into a choice of four, from 0 "Ambi" to 3 "Hall", and the shape
    // into a plain number. In the other modes the depth runs up to 127 and the shape takes the
    // texts of the voice parameter.
    const bool room = c.mode >= 2 && c.mode <= 4;
    if (room) {
      EXPECT_EQ(zv::testing::shown(depth, 0), "Ambi");
      EXPECT_EQ(zv::testing::shown(depth, 3), "Hall");
      EXPECT_EQ(depth.range().hi, 3);
      EXPECT_EQ(zv::testing::shown(shape, 100), "100");
    } else {
      EXPECT_EQ(zv::testing::shown(depth, 100), "100");
      EXPECT_EQ(depth.range().hi, 127);
      for (int v : {0, 1, 5}) EXPECT_EQ(zv::testing::shown(shape, v), zv::testing::shown(voiceShape, v)) << v;
    }
  }
  // The same rules on any grid of delay controls, also one without a send.
  const auto wrapped = VC::delayController(PatchControllerBuilder::grid({{PatchControllerPanelItem::knob("Clock", SynthPath{sp::clock})}}));
  // The grid holds a single Clock knob, yet the page must answer with the complete list of
  // changes. The rules therefore do not depend on which controls the given grid has.
  EXPECT_EQ(PageEffects::fields(wrapped).prefix->path(0), p("delay"));
  const SynthPathInts room{{p("delay/mode"), 2}, {p("delay/clock"), 0}};
  EXPECT_EQ(answer(wrapped, room, p("delay")),
            zv::testing::describeAll(VC::delayModeChanges(SynthPathInts{{{mode}, 2}, {{sp::clock}, 0}})));
}

TEST(VirusCVoicePages, EveryControlEditsAVoiceParameter) {
  const auto& parms = VC::virusCVoiceTruss()->parms;
  for (const auto* page : {&VC::mainPage(), &VC::modFXPage(true)}) {
    std::vector<SynthPath> paths;
    // controlPaths adds each page's prefix to the outer one and descends into the children, so it
    // yields full paths that can be looked up in the voice. It appends to the vector and does not
    // clear it.
    VirusPagePaths::controlPaths(*page, {}, 0, paths);
    // Without a lower bound, a walk that found no controls would let the loop below pass without
    // checking anything.
    EXPECT_GT(paths.size(), 60u);
    for (const auto& path : paths) EXPECT_TRUE(parms.contains(path)) << path.stringPath();
  }
  std::vector<SynthPath> strips;
  VirusPagePaths::controlPaths(VC::lfoStrip1(), {}, 0, strips);
  VirusPagePaths::controlPaths(VC::lfoStrip2(), {}, 0, strips);
  // Both strips were appended to the same vector, so 12 is the total of the two.
  EXPECT_EQ(strips.size(), 12u);
  for (const auto& path : strips) EXPECT_TRUE(parms.contains(path)) << path.stringPath();
}

}  // namespace VirusCVoicePagesTests
