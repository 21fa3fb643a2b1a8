/*
 * Drives patch editor pages built from small descriptions and checks both directions of their data
 * flow. A control's change travels up through the prefixes of its page and the pages around it and
 * lands in the fake module as a patch change; values, parameter descriptions and names come back
 * through the page's flow and are matched by path. Around that the tests cover index changes,
 * generated layout keys, spans applied to controls, attribute changes, timed notes and events
 * between nested pages. Note-offs come due when a test advances the page's scheduler, so no test
 * waits on a real clock for them.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <regex>

#include "PageFixture.h"
#include "ZVAPI/Vocabulary/Miso.h"
#include "ZVCore/UI/LabeledViews.h"
#include "ZVCore/UI/ZVImageSelect.h"
#include "ZVCore/UI/ZVKnob.h"
#include "ZVCore/UI/ZVSelect.h"

// Names of this file stay its own where test files are compiled together.
namespace PatchEditorControllerTests {

using namespace zv;
using namespace zv::sp;
using namespace PageFixtures;

namespace {

using PC = PatchController;
using Item = PatchControllerPanelItem;
using B = PatchControllerBuilder;
using AC = PatchControllerAttrChange;
using E = PatchControllerEffect;
using Prefix = PatchControllerPrefix;

// A page [op] with three operator pages [i(k)], each one knob at [x].
PatchController operators() {
  // The empty index prefix makes each operator page's own prefix just [i(k)]. The parent's fixed
  // [op] goes in front, so the knob of page 2 ends up bound to [op, i(2), x].
  auto opPage = PC::patch(Prefix::index({}), std::nullopt, std::nullopt, {B::grid({{Item::knob(SynthPath{x})}})});
  return PC::patch(Prefix::fixed({op}), std::nullopt, std::nullopt, {B::children(3, "op", std::nullopt, false, opPage)});
}

Parm parmWith(ParmSpan span) {
  Parm p;
  p.span = std::move(span);
  return p;
}

}  // namespace

TEST(PatchEditorController, ControlChangesReachTheEditorUnderTheJoinedPrefixAndValuesComeBack) {
  Page page(operators());
  auto* op2 = page.root->child("op2");
  ASSERT_NE(op2, nullptr);
  EXPECT_EQ(op2->ownPrefix(), (SynthPath{i(2)}));
  EXPECT_FALSE(op2->synthPath().has_value());  // only the root has the module
  auto* knob = page.item<ZVKnob>({x}, op2);
  ASSERT_NE(knob, nullptr);

  knob->valueChange(64);
  ASSERT_EQ(page.module->changes.size(), 1u);
  // The module's path [voice] travels beside the change, and the parameter path inside the change
  // starts at the root page's own prefix: [op, i(2), x] and not [voice, op, i(2), x].
  EXPECT_EQ(page.module->changes[0].path, SynthPath{voice});
  EXPECT_TRUE(page.module->changes[0].transmit);
  EXPECT_EQ(page.module->changes[0].change, PatchChange::paramsChange(SynthPathInts{{{op, i(2), x}, 64}}));
  // The page also keeps the sent value itself, under the path its control was given, without
  // waiting for an echo from the editor.
  EXPECT_EQ(op2->controlValues().at({x}), 64);

  page.flow.values(SynthPathInts{{{op, i(2), x}, 10}});
  EXPECT_EQ(knob->value(), 10);
  page.flow.values(SynthPathInts{{{op, i(1), x}, 20}});
  EXPECT_EQ(knob->value(), 10);

  // The echo of a drag does not move the dragged control.
  knob->setTracking(true);
  page.flow.values(SynthPathInts{{{op, i(2), x}, 99}});
  EXPECT_EQ(knob->value(), 10);
  knob->setTracking(false);
  // Still the one change from valueChange(64): values that arrive from the flow are shown but not
  // sent back, which would otherwise make a loop.
  EXPECT_EQ(page.module->changes.size(), 1u);
}

TEST(PatchEditorController, AnIndexChangeReloadsAndReconfiguresWithoutSending) {
  Page page(operators());
  // Only operator 2 gets a parameter description. The knob of op1 therefore shows 0 to 127 at
  // first, and a maximum of 50 can only come from the reconfiguring at index 2.
  page.flow.params({{{op, i(2), x}, parmWith(ParmSpan::rng(IntRange{0, 50}))}});
  page.flow.replace(SynthPathInts{{{op, i(1), x}, 30}, {{op, i(2), x}, 45}});
  auto* op1 = page.root->child("op1");
  auto* knob = page.item<ZVKnob>({x}, op1);
  EXPECT_EQ(knob->value(), 30);
  EXPECT_EQ(knob->maximumValue(), 127);

  // From here op1 addresses [op, i(2)], the same parameters as op2. Showing another index must
  // send nothing, since a send would write into the patch that is merely being looked at.
  op1->setIndex(2);
  EXPECT_EQ(knob->value(), 45);
  EXPECT_EQ(knob->maximumValue(), 50);
  EXPECT_TRUE(page.module->changes.empty());
  knob->valueChange(7);
  EXPECT_EQ(page.module->paramValues().back(), (SynthPathInts{{{op, i(2), x}, 7}}));
}

TEST(PatchEditorController, ChangesBeforeConnectingAreLost) {
  // The second argument leaves the page unconnected, so the knob's first change has nowhere to go.
  // Connecting later does not deliver it afterwards: the expected list holds the 6 sent after
  // addRxPatchChild and no 5.
  Page page(operators(), false);
  auto* knob = page.item<ZVKnob>({x}, page.root->child("op0"));
  knob->valueChange(5);
  addRxPatchChild(*page.root, page.flow.observable());
  EXPECT_TRUE(page.module->changes.empty());
  knob->valueChange(6);
  EXPECT_EQ(page.module->paramValues(), (std::vector<SynthPathInts>{SynthPathInts{{{op, i(0), x}, 6}}}));
}

TEST(PatchEditorController, ChildrenFollowTheParentIndexThroughTheirIndexFunction) {
  auto child = PC::patch(Prefix::index({voice}), std::nullopt, std::nullopt, {});
  // The index function takes the parent's index p and the child's number k. With 4 * p + k, parent
  // index 2 gives its children 8, 9, 10 and 11, so four children page through a longer run of
  // items.
  auto description = PC::patch(std::nullopt, std::nullopt, std::nullopt,
                                {B::children(4, "op", std::nullopt, false, child, [](int p, int k) { return 4 * p + k; })});
  Page page(description);
  auto indexes = [&] {
    std::vector<int> out;
    for (int k = 0; k < 4; ++k) out.push_back(page.root->child("op" + std::to_string(k))->index());
    return out;
  };
  EXPECT_EQ(indexes(), (std::vector<int>{0, 1, 2, 3}));
  page.root->setIndex(1);
  EXPECT_EQ(indexes(), (std::vector<int>{4, 5, 6, 7}));
  page.root->setIndex(2);
  EXPECT_EQ(indexes(), (std::vector<int>{8, 9, 10, 11}));
  EXPECT_EQ(page.root->child("op3")->ownPrefix(), (SynthPath{voice, i(11)}));
  EXPECT_EQ(page.root->orderedPanelKeys(), (std::vector<std::string>{"op0", "op1", "op2", "op3"}));
}

TEST(PatchEditorController, PrefixesFollowTheIndex) {
  struct Case {
    Prefix prefix;
    std::vector<std::pair<int, std::optional<SynthPath>>> indexAndPrefix;
  };
  const std::vector<Case> cases{
      {Prefix::index({voice}), {{3, SynthPath{voice, i(3)}}}},
      {Prefix::fixed({perf}), {{0, SynthPath{perf}}, {7, SynthPath{perf}}}},
      {Prefix::indexFn([](int n) { return SynthPath{part, i(n * 2)}; }), {{2, SynthPath{part, i(4)}}}},
      // Beyond its list a selected prefix stays what it was.
      {Prefix::select({{common}, {voice}}), {{1, SynthPath{voice}}, {5, SynthPath{voice}}, {0, SynthPath{common}}}},
  };
  // Each case walks one controller through its indexes in the listed order. That order matters for
  // the selected prefix, where the step before index 5 decides which prefix remains.
  for (const auto& c : cases) {
    PatchEditorController controller;
    controller.apply(c.prefix);
    for (const auto& [index, prefix] : c.indexAndPrefix) {
      controller.setIndex(index);
      EXPECT_EQ(controller.ownPrefix(), prefix) << index;
    }
  }
}

TEST(PatchEditorController, ItemsWithoutPathOrIdGetUniqueGeneratedKeys) {
  Page page(PC::patch(std::nullopt, std::nullopt, std::nullopt,
                      {B::grid({{Item::spacer(2), Item::spacer(2)}, {Item::knob(std::string("K"), SynthPath{x}, SynthPath{cutoff})}})}));
  std::set<std::string> keys;
  // Generated keys are read back out of the visual format strings by their v_ start. Collecting
  // them in a set drops repeats, so a size of 2 proves that the two spacers got different keys.
  const std::regex generated("v_[A-Za-z0-9_]+");
  for (const auto& format : page.root->layout().visualFormats()) {
    for (std::sregex_iterator it(format.begin(), format.end(), generated), end; it != end; ++it) keys.insert(it->str());
  }
  ASSERT_EQ(keys.size(), 2u);
  for (const auto& key : keys) EXPECT_NE(page.root->layout().view(key), nullptr) << key;
  // Keyed by the id, bound by the path.
  EXPECT_NE(page.root->layout().view(SynthPath{cutoff}.layoutKey()), nullptr);
  EXPECT_EQ(page.root->ownControlledPaths(), (std::vector<SynthPath>{{x}}));
}

TEST(PatchEditorController, PanelItemsTakeLabelsFromTheirPaths) {
  // A given label wins. Without one the label comes from the path, or from the id where there is
  // no path. A closing [on] is dropped if something stands before it, so [env, i(2), on] reads
  // "Env 2" while [on] alone reads "On".
  const std::vector<std::pair<Item, std::string>> cases{
      {Item::knob(std::string("Cutoff"), SynthPath{filter, cutoff}), "Cutoff"},
      {Item::checkbox(SynthPath{env, i(2), on}), "Env 2"},
      {Item::checkbox(SynthPath{on}), "On"},
      {Item::knob(std::nullopt, std::nullopt, SynthPath{lfo, i(1), rate}), "Lfo 1 Rate"},
  };
  PatchEditorController controller;
  for (const auto& [item, label] : cases) {
    auto made = controller.makePanelItem(item);
    auto* control = dynamic_cast<ZVLabeledControl*>(made.view);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->label(), label);
    EXPECT_EQ(control->accessibleName().toStdString(), label);
    delete made.view;
  }
  auto cutoffKnob = controller.makePanelItem(cases[0].first);
  EXPECT_EQ(controller.item({filter, cutoff}), cutoffKnob.view);
  EXPECT_EQ(cutoffKnob.path, (SynthPath{filter, cutoff}));
  EXPECT_FALSE(cutoffKnob.id);
  delete cutoffKnob.view;
}

TEST(PatchEditorController, ParametersGiveRangesOptionsAndTexts) {
  PatchEditorController controller;
  ZVKnob knob;
  controller.configure(knob, ParmSpan::rng(std::nullopt, 1));
  // A range left open falls back to 0 to 127; the second argument, 1, is the display offset.
  EXPECT_EQ(std::make_tuple(knob.minimumValue(), knob.maximumValue(), knob.displayOffset()), std::make_tuple(0, 127, 1));
  controller.configure(knob, ParmSpan::options({{2, "B"}, {0, "A"}}));
  // The options come with keys 2 and 0, and the range spans the lowest to the highest, 0 to 2. The
  // value map holds the texts in key order with no entry for the absent 1, so a position in it is
  // not the option's value: "B" is second but stands for 2.
  EXPECT_EQ(std::make_tuple(knob.minimumValue(), knob.maximumValue(), knob.displayOffset()), std::make_tuple(0, 2, 0));
  EXPECT_EQ(knob.valueMap(), (std::vector<std::string>{"A", "B"}));

  // Typed text the mapping cannot read gives no value; both roads round.
  for (int road = 0; road < 2; ++road) {
    // Two ways lead to a configured control, the controller's configure and the free applySpan,
    // and both have to leave the same parser and formatter behind.
    const auto span = ParmSpan::iso(Miso::a(0), IntRange{0, 10});
    if (road == 0) {
      controller.configure(knob, span);
    } else {
      applySpan(span, &knob, std::nullopt);
    }
    ASSERT_TRUE(knob.valueParser());
    // The parser rounds to the nearest whole number: 2.7 becomes 3, where cutting off the fraction
    // would give 2.
    EXPECT_EQ(knob.valueParser()("2.7"), 3) << road;
    EXPECT_EQ(knob.valueParser()("loud"), std::nullopt) << road;
    EXPECT_EQ(knob.valueFormatter()(4), "4") << road;
  }

  ZVSelect select;
  select.setOptions({{1, "One"}});
  // An empty options span does not clear the select, which keeps the entry it had.
  controller.configure(select, ParmSpan::options({}));
  EXPECT_EQ(select.options(), (OptionsMap{{1, "One"}}));
  controller.configure(select, ParmSpan::options({{0, "Saw"}, {1, "Square"}}));
  EXPECT_EQ(select.options().at(1), "Square");
}

// A list of names that falls back to plain numbers (a ROM that has no name list) reaches a
// select as a range: the select lists its numbers in place of the names it had.
TEST(PatchEditorController, ASelectGivenARangeListsItsNumbers) {
  ZVSelect select;
  select.setOptions({{0, "Riff 0"}, {1, "Riff 1"}});
  applySpan(ParmSpan::rng(IntRange{-1, 3}), &select, std::nullopt);
  EXPECT_EQ(select.options(), (OptionsMap{{-1, "-1"}, {0, "0"}, {1, "1"}, {2, "2"}, {3, "3"}}));
  // The offset changes the text and not the key: values 0 to 2 are listed as 1 to 3.
  applySpan(ParmSpan::max(2, 1), &select, std::nullopt);
  EXPECT_EQ(select.options(), (OptionsMap{{0, "1"}, {1, "2"}, {2, "3"}}));
  // Pictures have no numbers to show.
  ZVImageSelect pictures("", QSizeF(10, 10), 12);
  pictures.setOptions({{0, "a.png"}});
  applySpan(ParmSpan::max(3), &pictures, std::nullopt);
  EXPECT_EQ(pictures.options(), (OptionsMap{{0, "a.png"}}));
}

// A knob whose range a type gives: a new patch's value and its type reach the page in one
// replace, and the knob shows the value whichever of the two effects runs first.
TEST(PatchEditorController, AValueShowsOnceTheRangeThatHoldsItArrives) {
  // Type 0 allows 0 to 10 and any other type 0 to 200; the effect gives the knob at [x] its new
  // range when a type value arrives.
  const auto rangeOfType = E::patchChange(
      SynthPath{type}, E::ValueFn([](int t) -> PatchControllerAttrChanges {
        return {AC::configCtrl({x}, PatchControllerConfigParam::span(ParmSpan::rng(IntRange{0, t == 0 ? 10 : 200})))};
      }));
  // Both list orders are tried because they fail differently: with the value's effect first, the
  // knob meets 150 while its range still ends at 10, and has to show it once the range has grown.
  for (const bool valueFirst : {true, false}) {
    const PatchControllerEffects effects = valueFirst ? PatchControllerEffects{E::basicPatchChange({x}), rangeOfType}
                                                      : PatchControllerEffects{rangeOfType, E::basicPatchChange({x})};
    Page page(
        PC::patch(std::nullopt, std::nullopt, std::nullopt, {B::grid({{Item::knob(std::nullopt, std::nullopt, SynthPath{x})}})}, effects));
    auto* knob = page.item<ZVKnob>({x});
    ASSERT_NE(knob, nullptr);
    page.flow.replace({{{type}, 0}, {{x}, 4}});
    EXPECT_EQ(knob->value(), 4) << valueFirst;
    // Out of the old range, inside the new one.
    page.flow.replace({{{type}, 1}, {{x}, 150}});
    EXPECT_EQ(knob->maximumValue(), 200) << valueFirst;
    EXPECT_EQ(knob->value(), 150) << valueFirst;
    // Back: the old range cannot hold the value it held, and the new value shows.
    page.flow.replace({{{type}, 0}, {{x}, 7}});
    EXPECT_EQ(knob->value(), 7) << valueFirst;
    // A value no range holds is refused, as ever.
    page.flow.values({{{x}, 90}});
    EXPECT_EQ(knob->value(), 7) << valueFirst;
  }
}

// A reconfigured control takes the description at the page's prefix followed by a path, the one
// at a full path, or a span given outright; where no description stands it keeps its space.
TEST(PatchEditorController, AReconfiguredControlTakesTheValueSpaceItsChangeNames) {
  using P = PatchControllerConfigParam;
  const std::vector<P> sources{P::localPath({level}), P::fullPath({level}), P::localPath({pan}), P::span(ParmSpan::max(5, 1))};
  // The value at [type] picks the source by position, 0 to 3, and at() throws for any other value
  // instead of reading past the list. The list is captured by value, so the effect does not depend
  // on this local.
  const auto configure = E::patchChange(SynthPath{type}, E::ValueFn([sources](int t) -> PatchControllerAttrChanges {
                                          return {AC::configCtrl({amp}, sources.at(static_cast<std::size_t>(t)))};
                                        }));
  Page page(PC::patch(Prefix::fixed({part, i(3)}), std::nullopt, std::nullopt,
                      {B::grid({{Item::knob(std::nullopt, std::nullopt, SynthPath{amp})}})}, {configure}));
  // [level] is described twice, under the page's prefix and at the top, with different ranges. The
  // knob's maximum thus tells which one was taken: 99 for the local path, 7 for the full one.
  // Nothing describes [pan].
  page.flow.params({{{part, i(3), level}, parmWith(ParmSpan::max(99))}, {{level}, parmWith(ParmSpan::max(7, 1))}});
  auto* knob = page.item<ZVKnob>({amp});
  ASSERT_NE(knob, nullptr);
  struct Case {
    int source, hi, dispOff;
  };
  // The third names no description: the knob keeps what the second gave it.
  const Case cases[] = {{0, 99, 0}, {1, 7, 1}, {2, 7, 1}, {3, 5, 1}, {0, 99, 0}};
  for (const auto& c : cases) {
    page.flow.values({{{part, i(3), type}, c.source}});
    EXPECT_EQ(std::pair(knob->maximumValue(), knob->displayOffset()), std::pair(c.hi, c.dispOff)) << c.source;
  }
}

TEST(PatchEditorController, AttributeChangesDimEnableAndIndex) {
  auto description = PC::patch(std::nullopt, std::nullopt, std::nullopt,
                                {B::switcher("Part", {"1", "2", "3"}), B::grid({{Item::knob(SynthPath{x})}}),
                                 B::children(2, "op", std::nullopt, false, PC::patch(std::nullopt, std::nullopt, std::nullopt, {}))});
  Page page(description);
  auto& c = *page.root;
  QWidget* knob = c.item({x});

  // Dimming without an alpha gives 0.4 and keeps the knob visible. At alpha 0.0 the knob is hidden
  // as well, and undimming must bring back both full alpha and visibility.
  c.apply(AC::dimItem(true, {x}));
  EXPECT_DOUBLE_EQ(alpha(knob), 0.4);
  EXPECT_FALSE(knob->isHidden());
  c.apply(AC::dimItem(true, {x}, 0.0));
  EXPECT_DOUBLE_EQ(alpha(knob), 0.0);
  EXPECT_TRUE(knob->isHidden());
  c.apply(AC::dimItem(false, {x}, 0.0));
  EXPECT_DOUBLE_EQ(alpha(knob), 1.0);
  EXPECT_FALSE(knob->isHidden());

  auto* segments = dynamic_cast<ZVSegmentedControl*>(c.switchCtrl());
  ASSERT_NE(segments, nullptr);
  // One segment of the switch is addressed by [switcher, i(n)]. The bare [switcher] acts on the
  // first segment, as the expected states show: 0 and 2 are off and 1 is still on.
  c.apply(AC::enableItem(false, {switcher, i(2)}));
  c.apply(AC::enableItem(false, {switcher}));
  EXPECT_EQ(std::make_tuple(segments->isSegmentEnabled(0), segments->isSegmentEnabled(1), segments->isSegmentEnabled(2)),
            std::make_tuple(false, true, false));
  c.apply(AC::enableItem(false, {x}));
  EXPECT_FALSE(knob->isEnabled());

  // A user's choice of a segment sets the index.
  segments->clickSegment(1);
  EXPECT_EQ(c.index(), 1);

  c.apply(AC::setIndex(std::string("op1"), 5));
  EXPECT_EQ(c.child("op0")->index(), 0);
  EXPECT_EQ(c.child("op1")->index(), 5);
  c.apply(AC::setIndex(std::nullopt, 2));
  EXPECT_EQ(c.index(), 2);
  EXPECT_EQ(segments->selectedSegment(), 1);  // the switch shows what the user chose
}

// An index effect's note sounds when the page turns to another index: showing the page, or
// showing the same index again, plays nothing; the effect's other changes apply every time.
TEST(PatchEditorController, AnIndexEffectPlaysItsNoteOnlyForAnotherIndex) {
  // The note's pitch carries the index as 48 + index, so the note seen below tells which index
  // played it: index 12 gives 60.
  Page page(
      PC::patch(Prefix::index({voice}), std::nullopt, std::nullopt, {},
                {E::indexChange(E::IndexFn([](int index) { return PatchControllerAttrChanges{AC::midiNote(0, 48 + index, 100, 750)}; }))}));
  auto notes = [&] {
    std::vector<MidiMessage> out;
    for (const auto& [path, command] : page.module->commands) {
      if (const auto* send = std::get_if<RxMidi::Command::SendMsg>(&command.kind)) out.push_back(send->message);
    }
    return out;
  };
  page.flow.replace(SynthPathInts{{{voice, i(0), x}, 1}});
  // A second is longer than the note's 750 ms, so a note played by mistake would show with both
  // its on and its off.
  page.scheduler.advanceBy(std::chrono::seconds(1));
  EXPECT_TRUE(notes().empty()) << "the page's first index";
  page.root->setIndex(12);
  page.scheduler.advanceBy(std::chrono::seconds(1));
  EXPECT_EQ(notes(), (std::vector<MidiMessage>{MidiMessage::noteOn(0, 60, 100), MidiMessage::noteOff(0, 60, 100)}));
  // Index 12 is shown again in two ways, by setting it and by replacing the patch; the count stays
  // at the two messages from the first turn.
  page.root->setIndex(12);
  page.flow.replace(SynthPathInts{{{voice, i(12), x}, 2}});
  page.scheduler.advanceBy(std::chrono::seconds(1));
  EXPECT_EQ(notes().size(), 2u) << "the same index again";
}

TEST(PatchEditorController, NotesGoOutNowAndEndAfterTheirLength) {
  Page page(PC::patch(std::nullopt, std::nullopt, std::nullopt, {}));
  auto notes = [&] {
    std::vector<MidiMessage> out;
    for (const auto& [path, command] : page.module->commands) {
      if (const auto* send = std::get_if<RxMidi::Command::SendMsg>(&command.kind)) out.push_back(send->message);
    }
    return out;
  };
  page.root->apply(AC::midiNote(0, 60, 100, 500));
  EXPECT_EQ(notes(), (std::vector<MidiMessage>{MidiMessage::noteOn(0, 60, 100)}));
  // One millisecond short of the length of 500, only the note-on is out.
  page.scheduler.advanceBy(std::chrono::milliseconds(499));
  EXPECT_EQ(notes().size(), 1u);
  page.scheduler.advanceBy(std::chrono::milliseconds(1));
  EXPECT_EQ(notes(), (std::vector<MidiMessage>{MidiMessage::noteOn(0, 60, 100), MidiMessage::noteOff(0, 60, 100)}));

  // Only what fits on the wire: channels 0-15, note and velocity 0-127.
  for (auto bad : {AC::midiNote(300, 60, 100, 10), AC::midiNote(16, 60, 100, 10), AC::midiNote(0, 128, 100, 10),
                   AC::midiNote(0, 60, 200, 10), AC::midiNote(-1, 60, 100, 10)}) {
    // Each of these notes breaks one limit and is dropped whole: it adds neither a note-on now nor
    // a note-off later, so the count is still 2 after a second.
    page.root->apply(bad);
  }
  page.scheduler.advanceBy(std::chrono::seconds(1));
  EXPECT_EQ(notes().size(), 2u);

  // A page gone before the note ends sends no note-off from it.
  page.root->apply(AC::midiNote(1, 61, 90, 100));
  // This destroys the page while its note-off is still due. The total of 3 is the first note's on
  // and off plus this note's on.
  page.root.reset();
  page.scheduler.advanceBy(std::chrono::seconds(1));
  EXPECT_EQ(notes().size(), 3u);
}

TEST(PatchEditorController, EventsReachTheNearestListener) {
  auto child = PC::patch(std::nullopt, std::nullopt, std::nullopt, {});
  auto description = PC::patch(std::nullopt, std::nullopt, std::nullopt, {B::child(child, "inner")},
                               {E::listen({x}, [](const PatchControllerState&, const PatchControllerControls&) -> PatchControllerAttrChanges {
                                 return {AC::setIndex(std::nullopt, 5)};
                               })});
  Page page(description);
  auto* inner = page.root->child("inner");
  // The event starts at the inner page, which has no listener, and climbs to the root. The changes
  // apply to the page that listens, so the root moves to 5 and the inner page stays at 0.
  inner->apply(AC::event({x}, PatchControllerState(), {}));
  EXPECT_EQ(page.root->index(), 5);
  EXPECT_EQ(inner->index(), 0);
  // Nobody listens: nothing happens.
  inner->apply(AC::event({y}, PatchControllerState(), {}));
  auto [listener, changes] = inner->handleEvent({y}, PatchControllerState(), {});
  EXPECT_EQ(listener, nullptr);
  EXPECT_TRUE(changes.empty());
}

TEST(PatchEditorController, TheNameFieldShowsAndRenames) {
  Page page(PC::patch(std::nullopt, std::nullopt, std::nullopt, {B::grid({{Item::name("Name", {})}})}));
  QLineEdit* field = page.root->nameTextField();
  ASSERT_NE(field, nullptr);
  // The name comes in a second map beside the values, under the empty path that the name item was
  // given as well.
  page.flow.replace({}, {{{}, "Bells"}});
  EXPECT_EQ(field->text(), "Bells");
  page.root->nameFieldDidEndEditing(field);
  EXPECT_TRUE(page.module->changes.empty()) << "a name left as it was is not sent";
  field->setText("Bass");
  page.root->nameFieldDidEndEditing(field);
  ASSERT_EQ(page.module->changes.size(), 1u);
  EXPECT_EQ(page.module->changes[0].change, PatchChange::nameChange({}, "Bass"));
}

}  // namespace PatchEditorControllerTests
