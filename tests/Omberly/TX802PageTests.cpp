// The VCED+ACED voice page, the two "Other" pages and the TX802's performance page, by
// running their effects on page states as the page interpreter would.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "Fixtures/AttrChangeText.h"
#include "Omberly/DX7/TX802.h"
#include "Omberly/DX7/TX802Pages.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Vocabulary/SynthPathItem.h"

// Names of this file stay its own where test files are compiled together.
namespace TX802PageTests {

using namespace zv;
using namespace zv::sp;
using zv::testing::describe;
using zv::testing::describeAll;
using Effect = PatchControllerEffect;
using Event = PatchControllerState::Event;
using Strings = std::vector<std::string>;

namespace {

// Accepts the two kinds of page that these tests open and throws for another kind, so a wrong page
// fails the test instead of passing as one without effects. The result refers into the page, which
// has to outlive it.
const PatchControllerEffects& effectsOf(const PatchController& page) {
  if (const auto* p = page.get<PatchController::Patch>()) return p->effects;
  if (const auto* p = page.get<PatchController::Paged>()) return p->effects;
  throw std::logic_error("no effects");
}

// Works like effectsOf, with the same lifetime: the builders belong to the page that was passed
// in.
const PatchControllerBuilders& buildersOf(const PatchController& page) {
  if (const auto* p = page.get<PatchController::Patch>()) return p->builders;
  if (const auto* p = page.get<PatchController::Paged>()) return p->builders;
  throw std::logic_error("no builders");
}

// Builds a state as a page would see it after the event. The constructor takes prefix, params and
// values in another order than this helper does, and the index is set afterwards. Without params
// the state stands for a page to which no parameter descriptions have been published.
PatchControllerState stateOf(Event event, SynthPathInts values, std::optional<SynthPath> prefix, int index,
                             SynthPathMap<Parm> params = {}) {
  PatchControllerState s(std::move(event), std::move(prefix), std::move(params), std::move(values), {}, {});
  s.index = index;
  return s;
}

// Runs the page's Change effects in the order they are listed and joins their answers, so a test
// that compares the whole list also pins that order. Effects of other kinds are passed over.
Strings onState(const PatchController& page, const PatchControllerState& state) {
  Strings out;
  for (const auto& e : effectsOf(page)) {
    if (const auto* c = e.get<Effect::Change>()) {
      const auto d = describeAll(c->fn(state, {}));
      out.insert(out.end(), d.begin(), d.end());
    }
  }
  return out;
}

// An IndexChange effect gets the bare index and no state, so what it answers cannot depend on
// patch values.
Strings onIndex(const PatchController& page, int index) {
  Strings out;
  for (const auto& e : effectsOf(page)) {
    if (const auto* c = e.get<Effect::IndexChange>()) {
      const auto d = describeAll(c->fn(index));
      out.insert(out.end(), d.begin(), d.end());
    }
  }
  return out;
}

// What moving the control at `path` to `value` (or to nothing) makes the page do.
Strings onControl(const PatchController& page, const SynthPath& path, std::optional<int> value, const PatchControllerState& state) {
  PatchControllerControls controls;
  // Without a value the map stays empty, so the effect finds its path missing, which is different
  // from finding a 0 there.
  if (value) controls[path] = *value;
  Strings out;
  for (const auto& e : effectsOf(page)) {
    // The path has to match exactly; an effect registered for a longer or shorter path does not
    // run.
    if (const auto* c = e.get<Effect::ControlChange>(); c && c->path == path) {
      const auto d = describeAll(c->fn(state, controls));
      out.insert(out.end(), d.begin(), d.end());
    }
  }
  return out;
}

// Serves the tests where other effects may answer as well, so that neither their answers nor the
// order matters.
bool contains(const Strings& list, const std::string& s) { return std::find(list.begin(), list.end(), s) != list.end(); }

// Every parameter path of a page's panels, with the label of its control.
std::vector<std::pair<std::string, SynthPath>> controls(const PatchController& page) {
  std::vector<std::pair<std::string, SynthPath>> out;
  for (const auto& b : buildersOf(page)) {
    const auto* panel = b.get<PatchControllerBuilder::Panel>();
    // Looks into the panels at the top of the page and does not descend into child pages, so a
    // paged controller has to be passed page by page.
    if (!panel) continue;
    for (const auto& row : panel->items) {
      for (const auto& item : row.items) {
        const auto* basic = item.get<PatchControllerPanelItem::Basic>();
        // Items without a path are left out, and a control without a label is listed with an empty
        // one.
        if (basic && basic->path) out.emplace_back(basic->label.value_or(""), *basic->path);
      }
    }
  }
  return out;
}

// Gives the option texts in the order of the option map. A parameter that is not a span and a span
// without options both give an empty list.
std::vector<std::string> optionTexts(const PatchControllerConfigParam& param) {
  std::vector<std::string> out;
  if (const auto* span = param.get<PatchControllerConfigParam::Span>()) {
    for (const auto& [k, text] : span->span.options()) out.push_back(text);
  }
  return out;
}

}  // namespace

// ---- VCED+ACED voice page ----

TEST(TX802VoicePage, PagesShowThreeOperatorsOrTheOtherPage) {
  const auto* paged = Omberly::TX802::voicePageController().get<PatchController::Paged>();
  ASSERT_TRUE(paged);
  const auto* map = paged->pages.get<PatchControllerPageSetup::Map>();
  ASSERT_TRUE(map);
  // Three keys match the three choices of the switcher, while pages.at({op}) holds a single page
  // for the operators. The page index tells its two uses apart.
  EXPECT_EQ(map->keys, (std::vector<SynthPath>{{op, i(0)}, {op, i(1)}, {extra}}));
  const auto& ops = *map->pages.at({op});
  const auto* children = ops.get<PatchController::Patch>()->builders.front().get<PatchControllerBuilder::Children>();
  ASSERT_TRUE(children);
  EXPECT_EQ(children->count, 3);
  // The child index is the page index times the count of children plus the position: 1 * 3 + 0 = 3
  // and 1 * 3 + 2 = 5. The second page therefore shows operators 4 to 6, whose paths are i(3) to
  // i(5).
  EXPECT_EQ(children->childIndex(1, 0), 3);
  EXPECT_EQ(children->childIndex(1, 2), 5);
  EXPECT_EQ(children->child->get<PatchController::Patch>()->prefix->path(4), (SynthPath{voice, op, i(4)}));

  // The DX7II's page differs only in its "Other" page.
  const auto& tx802Other = *map->pages.at({extra});
  const auto& dx7iiOther = *Omberly::DX7ii::voiceController().get<PatchController::Paged>()->pages.get<PatchControllerPageSetup::Map>()->pages.at({extra});
  EXPECT_EQ(controls(tx802Other), controls(Omberly::TX802::extraController()));
  EXPECT_EQ(controls(dx7iiOther), controls(Omberly::DX7ii::extraController()));
  // Makes the two comparisons above tell something: with equal "Other" pages they would hold even
  // if the models' pages were swapped.
  EXPECT_NE(controls(tx802Other), controls(dx7iiOther));

  // Found by position: the switcher is the first item of the third builder, so a builder put in
  // front of it moves it and has to be followed here.
  const auto* switcher = paged->builders[2].get<PatchControllerBuilder::Panel>();
  ASSERT_TRUE(switcher);
  const auto* s = switcher->items[0].items[0].get<PatchControllerPanelItem::Switcher>();
  ASSERT_TRUE(s);
  // The labels follow the order of map->keys and count operators from 1, where the paths count
  // from 0.
  EXPECT_EQ(s->options, (Strings{"Ops 1\u20133", "Ops 4\u20136", "Other"}));
}

TEST(TX802VoicePage, AmpModKnobEditsTheACED) {
  const auto panel = Omberly::TX802::voiceOpController({});
  // The same parameter has two names: aced4 is its full path in the ACED half, while the knob is
  // named relative to the operator panel, whose prefix lies in the voice half. The effects have to
  // translate between the two.
  const SynthPath aced4{extra, op, i(4), amp, mod};
  const SynthPath knob{amp, mod};
  // A fetched ACED value shows on operator 5's knob.
  EXPECT_TRUE(contains(onState(panel, stateOf(Event::valuesChange({aced4}), {{aced4, 6}}, SynthPath{voice, op, i(4)}, 4)),
                       "setValue(" + describe(knob) + ", 6)"));
  // Turning it writes the ACED, at its full path, and no VCED parameter.
  const auto state = stateOf(Event::valuesChange({}), {}, SynthPath{voice, op, i(4)}, 4);
  // The change is of the unprefixed kind because the panel's own prefix is {voice, op, i(4)},
  // which does not lead to the ACED.
  EXPECT_EQ(onControl(panel, knob, 2, state), (Strings{"unprefixedPatchChange(params " + describe(aced4) + "=2)"}));
  // A control without a value is written as 0, so turning the knob to nothing still stores a
  // defined number.
  EXPECT_EQ(onControl(panel, knob, std::nullopt, state), (Strings{"unprefixedPatchChange(params " + describe(aced4) + "=0)"}));
  // With another voice prefix the write lands under it.
  const SynthPath prefix{part, i(1)};
  EXPECT_EQ(onControl(Omberly::TX802::voiceOpController(prefix), knob, 1, state),
            (Strings{"unprefixedPatchChange(params " + describe(prefix + aced4) + "=1)"}));
  // The range is the ACED's.
  const Parm acedParm = Parm::make("Amp Mod", SynthPath{extra, op, i(0), amp, mod}, 0, std::nullopt, std::nullopt, {}, std::nullopt,
                                   ParmSpan::max(7));
  // The description is published for operator i(0) while the panel shows i(4), so the knob takes
  // its range from the first operator's parameter. Its maximum of 7 has to arrive as the span
  // 0...7.
  EXPECT_TRUE(contains(onState(panel, stateOf(Event::paramsChange({{extra, op, i(0), amp, mod}}), {}, SynthPath{voice, op, i(4)}, 4,
                                              {{{extra, op, i(0), amp, mod}, acedParm}})),
                       "configCtrl(" + describe(knob) + ", span 0...7+0)"));
}

TEST(TX802VoicePage, OtherPagesEditTheirControllers) {
  const auto tx802 = controls(Omberly::TX802::extraController());
  const auto dx7ii = controls(Omberly::DX7ii::extraController());
  // Label and path are compared as a pair, because a label alone is ambiguous: the DX7II page has
  // "Volume" for both foot controllers.
  auto has = [](const std::vector<std::pair<std::string, SynthPath>>& list, const std::string& label, const SynthPath& path) {
    return std::find(list.begin(), list.end(), std::pair{label, path}) != list.end();
  };
  EXPECT_TRUE(has(dx7ii, "Volume", {foot, i(1), volume}));
  EXPECT_TRUE(has(dx7ii, "Volume", {foot, volume}));
  EXPECT_TRUE(has(dx7ii, "Mode", {bend, mode}));
  EXPECT_TRUE(has(dx7ii, "Foot 1 > CS 1", {foot, slider}));
  EXPECT_TRUE(has(tx802, "Volume", {foot, volume}));
  EXPECT_FALSE(has(tx802, "Mode", {bend, mode}));
  EXPECT_FALSE(has(tx802, "Volume", {foot, i(1), volume}));
  // Comparing the sizes also covers controls that no check above names: one added to a single page
  // breaks the sum.
  EXPECT_EQ(tx802.size() + 11, dx7ii.size()) << "foot 2, MIDI control, bend mode, unison detune, foot to slider";
  // Both edit the ACED half of the voice.
  for (const auto* page : {&Omberly::TX802::extraController(), &Omberly::DX7ii::extraController()}) {
    // The short paths above are relative to this prefix, so {foot, volume} stands for {extra,
    // foot, volume} in the joined voice.
    EXPECT_EQ(page->get<PatchController::Patch>()->prefix->path(0), SynthPath{extra});
  }
}

// ---- Performance page ----

TEST(TX802PerfPage, LinkingAPartToThePreviousOne) {
  const auto& column = Omberly::TX802::Perf::partController();
  const SynthPath offsetPath{channel, offset};
  const std::string o = describe(offsetPath);
  struct Case {
    int offsetValue;
    Strings expected;
  };
  // A part is unlinked when its stored offset equals its own index. For part i(3) the value 3
  // therefore shows the switch at 0 and the panel undimmed, while 2 and also 6, which is not the
  // part before, show it at 1 and dim the panel.
  const Case cases[] = {
      {2, {"dimPanel(true, -, -)", "setValue(" + o + ", 1)"}},
      {3, {"dimPanel(false, -, -)", "setValue(" + o + ", 0)"}},
      {6, {"dimPanel(true, -, -)", "setValue(" + o + ", 1)"}},
  };
  for (const auto& c : cases) {
    // The state holds values at full paths, while the expected setValue uses the path relative to
    // the column's prefix.
    const SynthPath full{part, i(3), channel, offset};
    Strings out = onState(column, stateOf(Event::valuesChange({full}), {{full, c.offsetValue}}, SynthPath{part, i(3)}, 3));
    EXPECT_EQ(out, c.expected) << c.offsetValue;
  }
  const auto state5 = stateOf(Event::valuesChange({}), {}, SynthPath{part, i(5)}, 5);
  // Switching on stores the index of the part before, 5 - 1 = 4, and switching off stores the
  // part's own index, 5. The value of the switch itself, 0 or 1, is not what goes into the patch.
  EXPECT_EQ(onControl(column, offsetPath, 1, state5), (Strings{"patchChange(params " + o + "=4)"}));
  EXPECT_EQ(onControl(column, offsetPath, 0, state5), (Strings{"patchChange(params " + o + "=5)"}));
  // The first part cannot be linked: its switch is hidden, and nothing stores -1.
  EXPECT_TRUE(contains(onIndex(column, 0), "dimItem(true, " + o + ", 0)"));
  EXPECT_TRUE(contains(onIndex(column, 1), "dimItem(false, " + o + ", 0)"));
  EXPECT_EQ(onControl(column, offsetPath, 1, stateOf(Event::valuesChange({}), {}, SynthPath{part, i(0)}, 0)),
            (Strings{"patchChange(params " + o + "=0)"}));

  // The switch says what it does either way: off, or linked to the part before (the arrow
  // points at its column).
  for (const auto& e : effectsOf(column)) {
    if (const auto* setup = e.get<Effect::Setup>()) {
      ASSERT_EQ(setup->changes.size(), 1u);
      // The position of a text is the switch value that the effects above set: 0 reads "Off" and 1
      // shows the arrow.
      EXPECT_EQ(optionTexts(setup->changes[0].get<PatchControllerAttrChange::ConfigCtrl>()->param), (Strings{"Off", "\u2190 On"}));
    }
  }
  // Columns are labelled from 1, so index 6 reads 7.
  EXPECT_TRUE(contains(onIndex(column, 6), "setCtrlLabel(" + describe(SynthPath{text}) + ", 7)"));
}

TEST(TX802PerfPage, AltAssignOnlyWhereNeighboursShareAChannel) {
  const auto effect = Omberly::TX802::Perf::altAssignEffect();
  // Full paths, as the states below have no prefix. With index 1 the effect compares the channel
  // of part i(1) with that of part i(0).
  const SynthPath ch0{part, i(0), channel}, ch1{part, i(1), channel};
  // The first argument of dimItem is whether to dim, so true stands for hidden and false for
  // shown.
  const std::string hidden = "dimItem(true, " + describe(SynthPath{alt, assign}) + ", 0)";
  const std::string shown = "dimItem(false, " + describe(SynthPath{alt, assign}) + ", 0)";
  EXPECT_EQ(zv::testing::answer(effect, stateOf(Event::valuesChange({ch1}), {{ch0, 4}, {ch1, 4}}, std::nullopt, 1)), Strings{shown});
  EXPECT_EQ(zv::testing::answer(effect, stateOf(Event::valuesChange({ch1}), {{ch0, 4}, {ch1, 5}}, std::nullopt, 1)), Strings{hidden});
  EXPECT_EQ(zv::testing::answer(effect, stateOf(Event::valuesChange({ch0}), {{ch0, 4}}, std::nullopt, 1)), Strings{hidden})
      << "one channel unknown";
  EXPECT_EQ(zv::testing::answer(effect, stateOf(Event::valuesChange({ch0}), {{ch0, 4}, {ch1, 5}}, std::nullopt, 0)), Strings{})
      << "the first column always shows it";
  // An event that touches neither channel gives no change at all, even though the two channels
  // differ and the item would be hidden.
  EXPECT_EQ(zv::testing::answer(effect, stateOf(Event::valuesChange({{volume}}), {{ch0, 4}, {ch1, 5}}, std::nullopt, 1)), Strings{});
}

TEST(TX802PerfPage, VoiceChoicesFollowTheBank) {
  using Omberly::TX802::Perf::voiceSelectOptions;
  const SynthPath bankPath{voice, bank};
  // A state without published parameters, which the preset and cartridge choices do not need.
  const auto empty = stateOf(Event::valuesChange({}), {}, std::nullopt, 0);

  // The bank value picks the source of the texts: 2 gives the first preset list and 1 plain
  // numbers, while 0 takes the names from the state's parameters.
  const auto presetA = optionTexts(voiceSelectOptions({{bankPath, 2}}, empty, {}));
  ASSERT_EQ(presetA.size(), 64u);
  EXPECT_EQ(presetA.front(), Omberly::TX802::presetVoiceOptionsA().at(0));
  const auto cart = optionTexts(voiceSelectOptions({{bankPath, 1}}, empty, {}));
  ASSERT_EQ(cart.size(), 64u);
  EXPECT_EQ(cart.front(), "1");
  EXPECT_EQ(cart.back(), "64");
  EXPECT_TRUE(optionTexts(voiceSelectOptions({{bankPath, 0}}, empty, {})).empty()) << "no names published yet";
  EXPECT_TRUE(optionTexts(voiceSelectOptions({}, empty, {})).empty());

  // The internal voices by the names the editor publishes, the second bank after the first.
  auto names = [](std::vector<std::string> list) {
    // Makes a parameter that carries nothing but a list of names, keyed from 0 in list order.
    return Parm::make(std::nullopt, {}, 0, std::nullopt, std::nullopt, {}, std::nullopt, ParmSpan::opts(list));
  };
  const auto published = stateOf(Event::paramsChange({}), {}, std::nullopt, 0,
                                 {{{patch, name, i(0)}, names({"BRASS 1", "STRINGS"})}, {{patch, name, i(1)}, names({"PIANO"})}});
  const auto param = voiceSelectOptions({{bankPath, 0}}, published, {});
  const auto* span = param.get<PatchControllerConfigParam::Span>();
  ASSERT_TRUE(span);
  // Names of the second bank start at key 32 however few the first one has. With two names in the
  // first, keys 2 to 31 are missing and "PIANO" still stands at 32 + 0, so a key remains the
  // stored voice number.
  EXPECT_EQ(span->span.options(), (OptionMap{{0, "BRASS 1"}, {1, "STRINGS"}, {32, "PIANO"}}));
}

}  // namespace TX802PageTests
