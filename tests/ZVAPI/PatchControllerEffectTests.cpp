/*
 * Checks page effects and attribute changes by comparing text descriptions of what they produce
 * with expected strings. Effect tests mostly go one way: stateWith builds a state from an event,
 * some values and perhaps a prefix or index, a factory makes the effect, and answer runs it
 * against that state and the control values. An empty list means that the effect stayed silent.
 * Where the form of a variant matters, its case is taken out with get and its fields are looked at
 * directly.
 */
#include <gtest/gtest.h>

#include "Fixtures/AttrChangeText.h"
#include "ZVAPI/Pages/PatchControllerEffect.h"
#include "ZVAPI/Vocabulary/Random.h"

// Names of this file stay its own where test files are compiled together.
namespace PatchControllerEffectTests {

using namespace zv;
using namespace zv::sp;
using zv::testing::answer;
using zv::testing::describeAll;
using Effect = PatchControllerEffect;
using AttrChange = PatchControllerAttrChange;
using Changes = PatchControllerAttrChanges;
using Event = PatchControllerState::Event;
using Strings = std::vector<std::string>;

namespace {

// The constructor call passes no index, so the index is set afterwards. Tests that need parameter
// descriptions add them to params on the returned state.
PatchControllerState stateWith(Event event, SynthPathInts values, std::optional<SynthPath> prefix = std::nullopt, int index = 0) {
  PatchControllerState s(std::move(event), std::move(prefix), {}, std::move(values), {}, {});
  s.index = index;
  return s;
}

// Writes the value it is called with, so a test sees whether and with what it ran.
Effect::ValueFn echo(SynthPath id) {
  // The path is captured by copy because the returned function outlives this call. It is the path
  // written to, not the one watched, so a test may choose a different target.
  return [id](int v) -> Changes { return {AttrChange::setValue(id, v)}; };
}

}  // namespace

// ---- Attribute changes ----

TEST(PatchControllerAttrChange, OpacityRule) {
  // Items and panels follow the same rule, so one table of inputs and expected looks serves both.
  struct Row {
    bool dim;
    std::optional<double> alpha;
    double opacity;
    bool hidden;
  };
  // With dim on, a missing alpha gives 0.4 and an alpha of 0 also hides; -0.0 compares equal to
  // 0.0 and hides too. With dim off the alpha is ignored: {false, 0.0} stays at full opacity.
  const Row rows[] = {
      {true, std::nullopt, 0.4, false}, {true, 0.25, 0.25, false}, {true, 0.0, 0.0, true},
      {true, -0.0, 0.0, true},          {false, 0.0, 1.0, false},  {false, std::nullopt, 1.0, false},
  };
  for (const auto& row : rows) {
    // The pointer from get leads into a temporary change, so look() has to be called within the
    // same expression; auto then keeps a copy of its result.
    const auto item = AttrChange::dimItem(row.dim, {x}, row.alpha).get<AttrChange::DimItem>()->look();
    const auto panel = AttrChange::dimPanel(row.dim, "osc", row.alpha).get<AttrChange::DimPanel>()->look();
    EXPECT_DOUBLE_EQ(item.opacity, row.opacity);
    EXPECT_EQ(item.hidden, row.hidden);
    EXPECT_DOUBLE_EQ(panel.opacity, row.opacity);
    EXPECT_EQ(panel.hidden, row.hidden);
  }
}

TEST(PatchControllerAttrChange, ShorthandsAndRecordingRules) {
  using zv::testing::describe;
  // Hiding is recorded as dimming with an alpha of 0, whichever way the flag points. A dash stands
  // for a panel name that was not given.
  EXPECT_EQ(describe(AttrChange::hidePanel(true, std::nullopt)), "dimPanel(true, -, 0)");
  EXPECT_EQ(describe(AttrChange::hideItem(false, {x})), "dimItem(false, _x, 0)");
  EXPECT_TRUE(AttrChange::hideItem(true, {x}).get<AttrChange::DimItem>()->look().hidden);
  // An empty tree still makes a change of the params kind, with no pairs after the word.
  EXPECT_EQ(describe(AttrChange::paramsChange({})), "patchChange(params)");
  EXPECT_EQ(describe(AttrChange::paramsChange(SynthPathInts{{{level}, 3}})), "patchChange(params _level=3)");

  // The optional third argument is joined below the control's path, so [knob] and [mode] give
  // [knob, mode].
  EXPECT_EQ(AttrChange::setValue({knob}, 5, SynthPath{mode}).get<AttrChange::SetValue>()->controlPath(), (SynthPath{knob, mode}));
  EXPECT_EQ(AttrChange::setValue({knob}, 5).get<AttrChange::SetValue>()->controlPath(), (SynthPath{knob}));

  struct Segment {
    SynthPath path;
    std::optional<int> segment;
  };
  // The path has to begin with switcher: an index right after it is the segment, and without an
  // index the segment is 0, even if another name follows. A negative index or a switcher further
  // along gives none. Writing Segment on each item lets the compiler deduce the list type.
  for (const auto& [path, segment] : {Segment{{switcher, i(2)}, 2}, Segment{{switcher}, 0}, Segment{{switcher, level}, 0},
                                      Segment{{level, switcher}, std::nullopt}, Segment{{switcher, i(-1)}, std::nullopt}}) {
    EXPECT_EQ(AttrChange::enableItem(false, path).get<AttrChange::EnableItem>()->switcherSegment(), segment) << path.layoutKey();
  }

  // A local patch change moves under the state's prefix.
  const auto request = AttrChange::paramsChange(SynthPathInts{{{level}, 3}});
  const auto s = stateWith(Event::initialize(), {}, SynthPath{part, i(3)});
  EXPECT_EQ(describe(request.get<AttrChange::PatchChangeRequest>()->prefixed(s)), "params _part_3_level=3");

  // AttrChange::Event is a kind of attribute change, not the Event alias for what happened to a
  // state. It carries the state and the control values it was made with, so the prefix and the 4
  // for knob can be read back.
  const auto event = AttrChange::event({voice}, s, {{{knob}, 4}});
  ASSERT_TRUE(event.get<AttrChange::Event>()->state);
  EXPECT_EQ(event.get<AttrChange::Event>()->state->prefix, (SynthPath{part, i(3)}));
  EXPECT_EQ(event.get<AttrChange::Event>()->controls.at({knob}), 4);
}

TEST(PatchControllerAttrChange, MidiNoteSendsOnlyWellFormedBytes) {
  // The pair is a note on and a note off, with status 0x90 or 0x80 plus the channel, so channel 15
  // gives 0x9F and 0x8F. The fourth argument appears in neither message, which is why 300 is
  // accepted there.
  const auto ok = AttrChange::midiNote(15, 127, 127, 300).get<AttrChange::MidiNote>()->messages();
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->first.bytes(), (Bytes{0x9F, 127, 127}));
  EXPECT_EQ(ok->second.bytes(), (Bytes{0x8F, 127, 127}));
  EXPECT_EQ(AttrChange::midiNote(0, 0, 0, 0).get<AttrChange::MidiNote>()->messages()->first.bytes(), (Bytes{0x90, 0, 0}));

  // Values a byte holds but the wire does not: a data byte of 128 or more is a status byte.
  struct Note {
    int chan, note, velo;
  };
  // Channel 16 added to 0x90 would give 0xA0, another kind of message. Cutting 300 down to a byte
  // would leave 44, a valid velocity, so the range has to be checked before any narrowing. A bad
  // value yields no messages at all, not clamped ones.
  for (const auto& [chan, note, velo] : {Note{16, 60, 100}, Note{0, 128, 100}, Note{0, 60, 128}, Note{0, 60, 300},
                                         Note{0, -1, 100}, Note{-1, 60, 100}, Note{255, 255, 255}}) {
    EXPECT_FALSE(AttrChange::midiNote(chan, note, velo, 100).get<AttrChange::MidiNote>()->messages())
        << chan << " " << note << " " << velo;
  }
}

TEST(PatchControllerAttrChange, ConfigParamResolvesInTheState) {
  PatchControllerState s = stateWith(Event::initialize(), {}, SynthPath{part, i(3)});
  // The same name is described under the prefix and at the bare path with different maxima, so the
  // range that comes back tells which description was found.
  s.params[{part, i(3), level}] = Parm::make("Level", {part, i(3), level}, 0, std::nullopt, std::nullopt, {}, std::nullopt,
                                             ParmSpan::max(99));
  s.params[{level}] = Parm::make("Flat", {level}, 0, std::nullopt, std::nullopt, {}, std::nullopt, ParmSpan::max(7));
  using P = PatchControllerConfigParam;
  // A local path gets the state's prefix in front, so [level] finds 0 to 99 at [part, 3, level]; a
  // full path is taken whole and finds 0 to 7. A path without a description resolves to nothing,
  // while a span needs no lookup.
  EXPECT_EQ(P::localPath({level}).resolve(s)->range(), (IntRange{0, 99}));
  EXPECT_EQ(P::fullPath({level}).resolve(s)->range(), (IntRange{0, 7}));
  EXPECT_FALSE(P::localPath({pan}).resolve(s));
  EXPECT_EQ(P::span(ParmSpan::rng(IntRange{-5, 5}, 1)).resolve(s)->dispOff(), 1);
}

// ---- Watchers ----

TEST(PatchControllerEffect, SingleValueWatcherRunsWhenItsPathCountsAsUpdated) {
  const SynthPath prefix{part, i(1)};
  const SynthPathInts values{{{part, i(1), cutoff}, 70}, {{part, i(1), reson}, 3}};
  const auto watch = Effect::patchChange(SynthPath{cutoff}, echo({cutoff}));
  // The form with context also receives the state and the controls: value 70, index 2 and knob at
  // 1 make 73. It reads knob with at, so the run below has to supply that control.
  const auto context = Effect::patchChangeWithContext({cutoff}, [](int v, const PatchControllerState& s, const PatchControllerControls& c) -> Changes {
    return {AttrChange::setValue({knob}, v + s.index + c.at({knob}))};
  });

  struct Row {
    Event event;
    Strings expected;
  };
  // Events name full paths: [part, 1, cutoff] runs the watcher and bare [cutoff] does not,
  // although the watcher was given the bare path. Initialize, prefix change and patch replace
  // count as an update without naming a path. Name and parameter changes do not count, even when
  // they name the watched path.
  const Row rows[] = {
      {Event::valuesChange({{part, i(1), cutoff}}), {"setValue(_cutoff, 70)"}},
      {Event::valuesChange({{part, i(1), reson}}), {}},
      {Event::valuesChange({{cutoff}}), {}},
      {Event::initialize(), {"setValue(_cutoff, 70)"}},
      {Event::prefixChange(), {"setValue(_cutoff, 70)"}},
      {Event::patchReplace(), {"setValue(_cutoff, 70)"}},
      {Event::nameChange({part, i(1), cutoff}), {}},
      {Event::paramsChange({{part, i(1), cutoff}}), {}},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(answer(watch, stateWith(row.event, values, prefix)), row.expected);
  }
  EXPECT_EQ(answer(context, stateWith(Event::initialize(), values, prefix, 2), {{{knob}, 1}}), Strings{"setValue(_knob, 73)"});
  // An update alone is not enough: with no value in the state the function is not called, and it
  // gets no 0 in place of one.
  EXPECT_EQ(answer(watch, stateWith(Event::initialize(), {}, prefix)), Strings{});
}

TEST(PatchControllerEffect, ListWatcherSeesEveryWatchedValue) {
  // One setValue is written per entry, so the answer shows exactly what the tree held.
  const auto watch = Effect::patchChange(std::vector<SynthPath>{{amp}, {bend}}, Effect::TreeFn([](const SynthPathInts& t) -> Changes {
                                           Changes out;
                                           for (const auto& [path, v] : t) out.push_back(AttrChange::setValue(path, v));
                                           return out;
                                         }));
  const SynthPathInts values{{{amp}, 1}, {{bend}, 2}, {{pan}, 3}};
  // Only amp changed, yet the unchanged bend is delivered too. The value of pan is in the state
  // but not watched, so it stays out of the tree and its own change runs nothing.
  EXPECT_EQ(answer(watch, stateWith(Event::valuesChange({{amp}}), values)), (Strings{"setValue(_amp, 1)", "setValue(_bend, 2)"}));
  EXPECT_EQ(answer(watch, stateWith(Event::valuesChange({{pan}}), values)), Strings{});
  EXPECT_EQ(answer(watch, stateWith(Event::nameChange({amp}), values)), Strings{});
}

TEST(PatchControllerEffect, BasicPatchChangeFollowsTheParameter) {
  // Shorthand for a watcher that writes the value to the control at the same path. The second
  // state holds a value for reson alone, so there is nothing to write.
  const auto follow = Effect::basicPatchChange({cutoff});
  EXPECT_EQ(answer(follow, stateWith(Event::patchReplace(), {{{cutoff}, 12}})), Strings{"setValue(_cutoff, 12)"});
  EXPECT_EQ(answer(follow, stateWith(Event::patchReplace(), {{{reson}, 12}})), Strings{});
}

TEST(PatchControllerEffect, FullPathWatchersIgnoreThePrefix) {
  const SynthPath prefix{part, i(1)};
  // A second volume of 10 sits under the prefix, so an answer of 90 shows that the path was taken
  // whole.
  const SynthPathInts values{{{common, volume}, 90}, {{part, i(1), volume}, 10}};
  const auto one = Effect::patchChangeFullPath({common, volume}, Effect::ValueFn(echo({x})));
  const auto many = Effect::patchChangeFullPaths(std::vector<SynthPath>{{common, volume}},
                                                 Effect::TreeFn([](const SynthPathInts& t) -> Changes {
                                                   // The tree is keyed by the full path as it was
                                                   // given; a miss would show up as -1.
                                                   return {AttrChange::setValue({y}, t[{common, volume}].value_or(-1))};
                                                 }));
  EXPECT_EQ(answer(one, stateWith(Event::valuesChange({{common, volume}}), values, prefix)), Strings{"setValue(_x, 90)"});
  EXPECT_EQ(answer(many, stateWith(Event::valuesChange({{common, volume}}), values, prefix)), Strings{"setValue(_y, 90)"});
  EXPECT_EQ(answer(one, stateWith(Event::valuesChange({{part, i(1), volume}}), values, prefix)), Strings{});
}

TEST(PatchControllerEffect, ValueChangeFollowsTheIndexedPathButNotOnInitialize) {
  // The path is worked out from the state's index when the effect runs, so index 1 watches [part,
  // 1, volume] and reads 11. No prefix is needed for this.
  const auto follow = Effect::valueChange([](int index) { return SynthPath{part, i(index), volume}; }, echo({x}));
  const SynthPathInts values{{{part, i(0), volume}, 10}, {{part, i(1), volume}, 11}};
  EXPECT_EQ(answer(follow, stateWith(Event::initialize(), values, std::nullopt, 1)), Strings{});
  EXPECT_EQ(answer(follow, stateWith(Event::prefixChange(), values, std::nullopt, 1)), Strings{"setValue(_x, 11)"});
  // Index 5 has no stored value, and a prefix change does not name the path, so the function is
  // not run.
  EXPECT_EQ(answer(follow, stateWith(Event::prefixChange(), values, std::nullopt, 5)), Strings{});
  // Named by the event without a value: the function sees 0.
  EXPECT_EQ(answer(follow, stateWith(Event::valuesChange({{part, i(5), volume}}), values, std::nullopt, 5)), Strings{"setValue(_x, 0)"});
  EXPECT_EQ(answer(follow, stateWith(Event::valuesChange({{part, i(0), volume}}), values, std::nullopt, 1)), Strings{});
}

TEST(PatchControllerEffect, IndexChangeRunsOnlyOnPrefixChange) {
  // Given a function of the state, indexChange builds an ordinary Change that answers a prefix
  // change. Index 2 gives the label Layer 3.
  const auto relabel = Effect::indexChange(Effect::ChangeFn([](const PatchControllerState& s, const PatchControllerControls&) -> Changes {
    return {AttrChange::setCtrlLabel({x}, "Layer " + std::to_string(s.index + 1))};
  }));
  ASSERT_TRUE(relabel.get<Effect::Change>());
  EXPECT_EQ(answer(relabel, stateWith(Event::prefixChange(), {}, std::nullopt, 2)), Strings{"setCtrlLabel(_x, Layer 3)"});
  // The state holds a value for x and the last event names it, so the silence comes from the kind
  // of event and not from missing data.
  for (const auto& event : {Event::initialize(), Event::patchReplace(), Event::valuesChange({{x}})}) {
    EXPECT_EQ(answer(relabel, stateWith(event, {{{x}, 1}}, std::nullopt, 2)), Strings{});
  }
  // Given a function of the index, the same name makes the variant's own case.
  const auto byIndex = Effect::indexChange(Effect::IndexFn([](int i) -> Changes { return {AttrChange::setIndex("vc", i)}; }));
  ASSERT_TRUE(byIndex.get<Effect::IndexChange>());
  // The stored function is called directly with 4 here, without a state or an event.
  EXPECT_EQ(describeAll(byIndex.get<Effect::IndexChange>()->fn(4)), Strings{"setIndex(vc, 4)"});
}

TEST(PatchControllerEffect, ParamChangeWatchesDescriptions) {
  // This event is replaced for each row below; the prefix, the descriptions and the index of 0
  // stay the same.
  PatchControllerState s = stateWith(Event::initialize(), {}, SynthPath{osc, i(0)});
  s.params[{osc, i(0), wave}] = Parm::make("Wave", {osc, i(0), wave}, 0, std::nullopt, std::nullopt, {}, std::nullopt, ParmSpan::max(3));
  s.params[{common, wave}] = Parm::make("Common", {common, wave}, 0, std::nullopt, std::nullopt, {}, std::nullopt, ParmSpan::max(5));
  auto labelOf = [](const Parm& p) -> Changes { return {AttrChange::setCtrlLabel({wave}, p.label)}; };
  const auto local = Effect::paramChangeLocalPath({wave}, Effect::ParmFn(labelOf));
  // The full path is looked up without the prefix. Its description has a maximum of 5 and the
  // index is 0, so the function writes 5 + 0 = 5.
  const auto full = Effect::paramChange({common, wave}, Effect::ParmContextFn([](const Parm& p, const PatchControllerState& st,
                                                                                  const PatchControllerControls&) -> Changes {
                                          return {AttrChange::setValue({wave}, p.span.range().hi + st.index)};
                                        }));
  // No description exists at [osc, 0, pan], so this watcher stays silent in each row, a prefix
  // change included.
  const auto missing = Effect::paramChangeLocalPath({pan}, Effect::ParmFn(labelOf));

  struct Row {
    Event event;
    Strings local, full;
  };
  // Description watchers run when the event names their resolved path and on a prefix change, but
  // not on initialize. A values change does not count even at the same path, since it brings no
  // new description.
  const Row rows[] = {
      {Event::paramsChange({{osc, i(0), wave}}), {"setCtrlLabel(_wave, Wave)"}, {}},
      {Event::paramsChange({{wave}}), {}, {}},
      {Event::paramsChange({{common, wave}}), {}, {"setValue(_wave, 5)"}},
      {Event::prefixChange(), {"setCtrlLabel(_wave, Wave)"}, {"setValue(_wave, 5)"}},
      {Event::initialize(), {}, {}},
      {Event::valuesChange({{osc, i(0), wave}}), {}, {}},
  };
  for (const auto& row : rows) {
    s.event = row.event;
    EXPECT_EQ(answer(local, s), row.local);
    EXPECT_EQ(answer(full, s), row.full);
    EXPECT_EQ(answer(missing, s), Strings{});
  }
}

// ---- Dimming and hiding ----

TEST(PatchControllerEffect, DimAndHideEffects) {
  auto at = [](int v) { return stateWith(Event::valuesChange({{osc}}), {{{osc}, v}}); };
  // The second argument picks the target: a path gives an item, a name gives a panel, and leaving
  // it out gives a panel change without a name. The 0.25 is the alpha, recorded as a dash where
  // none was given.
  const auto itemDim = Effect::dimsOn({osc}, SynthPath{wave});
  const auto panelDim = Effect::dimsOn({osc}, std::optional<std::string>("osc"), 0.25);
  const auto pageDim = Effect::dimsOn({osc});
  // The function replaces the usual test for 0, so here 4 hides the item and 0 does not.
  const auto hide = Effect::hidesOn({osc}, SynthPath{wave}, [](int v) { return v > 3; });
  const auto hidePanel = Effect::hidesOn({osc}, std::optional<std::string>("osc"));

  struct Row {
    int value;
    Strings itemDim, panelDim, pageDim, hide, hidePanel;
  };
  // The usual test is for exactly 0, so -1 dims no more than 1 does, and 3 and 4 lie on either
  // side of v > 3. A change is also produced when the test fails, which lets an earlier dimming be
  // undone.
  const Row rows[] = {
      {0, {"dimItem(true, _wave, -)"}, {"dimPanel(true, osc, 0.25)"}, {"dimPanel(true, -, -)"}, {"dimItem(false, _wave, 0)"},
       {"dimPanel(true, osc, 0)"}},
      {1, {"dimItem(false, _wave, -)"}, {"dimPanel(false, osc, 0.25)"}, {"dimPanel(false, -, -)"}, {"dimItem(false, _wave, 0)"},
       {"dimPanel(false, osc, 0)"}},
      {-1, {"dimItem(false, _wave, -)"}, {"dimPanel(false, osc, 0.25)"}, {"dimPanel(false, -, -)"}, {"dimItem(false, _wave, 0)"},
       {"dimPanel(false, osc, 0)"}},
      {3, {"dimItem(false, _wave, -)"}, {"dimPanel(false, osc, 0.25)"}, {"dimPanel(false, -, -)"}, {"dimItem(false, _wave, 0)"},
       {"dimPanel(false, osc, 0)"}},
      {4, {"dimItem(false, _wave, -)"}, {"dimPanel(false, osc, 0.25)"}, {"dimPanel(false, -, -)"}, {"dimItem(true, _wave, 0)"},
       {"dimPanel(false, osc, 0)"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.value);
    EXPECT_EQ(answer(itemDim, at(row.value)), row.itemDim);
    EXPECT_EQ(answer(panelDim, at(row.value)), row.panelDim);
    EXPECT_EQ(answer(pageDim, at(row.value)), row.pageDim);
    EXPECT_EQ(answer(hide, at(row.value)), row.hide);
    EXPECT_EQ(answer(hidePanel, at(row.value)), row.hidePanel);
  }
  // Nothing to watch, nothing to say.
  EXPECT_EQ(answer(itemDim, stateWith(Event::nameChange({osc}), {{{osc}, 0}})), Strings{});
}

TEST(PatchControllerEffect, ListDimDimsWhenTheWatchedValuesAddUpToZero) {
  const auto dim = Effect::dimsOn({{osc, i(0), on}, {osc, i(1), on}}, "mix");
  auto with = [](int a, int b) {
    // The event names just the first path; the second value has to come from the state for the sum
    // to be right.
    return stateWith(Event::valuesChange({{osc, i(0), on}}), {{{osc, i(0), on}, a}, {{osc, i(1), on}, b}});
  };
  EXPECT_EQ(answer(dim, with(0, 0)), Strings{"dimPanel(true, mix, -)"});
  // The sum decides, not the single values: 1 and -1 cancel to 0 and dim the panel although
  // neither is 0.
  EXPECT_EQ(answer(dim, with(1, -1)), Strings{"dimPanel(true, mix, -)"});
  EXPECT_EQ(answer(dim, with(1, 0)), Strings{"dimPanel(false, mix, -)"});
  // Sums beyond an int do not overflow into a false zero.
  EXPECT_EQ(answer(dim, with(0x7FFFFFFF, 0x7FFFFFFF)), Strings{"dimPanel(false, mix, -)"});
}

TEST(PatchControllerEffect, DimOnAComputedFullPath) {
  // As with valueChange, the path comes from the index and initialize runs nothing. The 0 at index
  // 1 dims the panel, the 1 at index 0 does not.
  const auto dim = Effect::dimsOnFullPath([](int index) { return SynthPath{part, i(index), on}; }, "part");
  const SynthPathInts values{{{part, i(0), on}, 1}, {{part, i(1), on}, 0}};
  EXPECT_EQ(answer(dim, stateWith(Event::prefixChange(), values, std::nullopt, 1)), Strings{"dimPanel(true, part, -)"});
  EXPECT_EQ(answer(dim, stateWith(Event::prefixChange(), values, std::nullopt, 0)), Strings{"dimPanel(false, part, -)"});
  EXPECT_EQ(answer(dim, stateWith(Event::initialize(), values, std::nullopt, 1)), Strings{});
}

// ---- Controls ----

TEST(PatchControllerEffect, ControlEffects) {
  const auto s = stateWith(Event::initialize(), {});
  // The control at [cutoff] edits the parameter of the same path. A control that holds no value is
  // sent as 0, as the empty controls below show.
  const auto basic = Effect::basicControlChange({cutoff});
  const auto* basicCase = basic.get<Effect::ControlChange>();
  ASSERT_TRUE(basicCase);
  EXPECT_EQ(basicCase->path, (SynthPath{cutoff}));
  EXPECT_EQ(basicCase->controlledPaths, (std::vector<SynthPath>{{cutoff}}));
  EXPECT_EQ(answer(basic, s, {{{cutoff}, 9}}), Strings{"patchChange(params _cutoff=9)"});
  EXPECT_EQ(answer(basic, s, {}), Strings{"patchChange(params _cutoff=0)"});

  // The control is read at [coarse] and the result, 3 * 2 = 6, goes to [fine]. The controlled
  // paths name the parameter written, not the control.
  const auto doubled = Effect::ccXform({coarse}, SynthPath{fine}, [](int v) { return v * 2; });
  EXPECT_EQ(doubled.get<Effect::ControlChange>()->controlledPaths, (std::vector<SynthPath>{{fine}}));
  EXPECT_EQ(answer(doubled, s, {{{coarse}, 3}}), Strings{"patchChange(params _fine=6)"});
  // Without a target path the result goes back to the control's own path: 3 - 1 = 2.
  const auto inPlace = Effect::ccXform({coarse}, std::nullopt, [](int v) { return v - 1; });
  EXPECT_EQ(inPlace.get<Effect::ControlChange>()->controlledPaths, (std::vector<SynthPath>{{coarse}}));
  EXPECT_EQ(answer(inPlace, s, {{{coarse}, 3}}), Strings{"patchChange(params _coarse=2)"});

  // The function builds the whole patch change and may return none, in which case nothing is sent.
  // The factory is told no parameter paths, so controlledPaths stays unset.
  const auto maybe = Effect::controlChange(
      {x}, Effect::PatchChangeFn([](const PatchControllerState&, const PatchControllerControls& c) -> std::optional<PatchChange> {
        if (c.at({x}) < 0) return std::nullopt;
        return PatchChange::nameChange({sp::name}, "Lead");
      }));
  EXPECT_FALSE(maybe.get<Effect::ControlChange>()->controlledPaths);
  EXPECT_EQ(answer(maybe, s, {{{x}, 1}}), Strings{"patchChange(name _name Lead)"});
  EXPECT_EQ(answer(maybe, s, {{{x}, -1}}), Strings{});
}

// ---- Edit menus ----

TEST(PatchControllerEffect, EditMenuEntriesAndValues) {
  struct Row {
    std::string type;
    std::optional<std::vector<int>> init;
    bool rand;
    Strings entries;
  };
  const std::vector<PatchControllerMenuItem> items{PatchControllerMenuItem::filePopover("Load…", {patch})};
  // Copy and Paste depend on a non-empty type, Init on a list being given, where an empty list
  // still counts, and Randomize on a function. The extra items come last.
  const Row rows[] = {
      {"Env", std::vector<int>{1, 2}, true, {"Copy", "Paste", "Init", "Randomize", "Load…"}},
      {"", std::nullopt, false, {"Load…"}},
      {"Env", std::nullopt, false, {"Copy", "Paste", "Load…"}},
      {"", std::vector<int>{}, false, {"Init", "Load…"}},
  };
  for (const auto& row : rows) {
    // Left unassigned, this function is empty, and an empty one drops Randomize from the entries.
    std::function<std::vector<int>()> rand;
    if (row.rand) rand = [] { return std::vector<int>{int(randomUniform(128)), int(randomUniform(128))}; };
    const auto effect = Effect::editMenu(SynthPath{env}, std::vector<SynthPath>{{attack}, {decay}}, row.type, row.init, rand, items);
    EXPECT_EQ(effect.get<Effect::EditMenu>()->entries(), row.entries);
  }
  // The menu has an action for five extra items: a sixth is left out, as the window leaves it.
  std::vector<PatchControllerMenuItem> six;
  for (int k = 0; k < 6; ++k) six.push_back(PatchControllerMenuItem::filePopover("Item " + std::to_string(k), {patch}));
  EXPECT_EQ(Effect::editMenu(SynthPath{env}, std::nullopt, "", std::nullopt, nullptr, six).get<Effect::EditMenu>()->entries(),
            (Strings{"Item 0", "Item 1", "Item 2", "Item 3", "Item 4"}));

  // This source returns the highest number below the bound, so randomUniform(128) gives 127. It
  // has to be in place when the menu's rand is called further down.
  ScopedRandomSource top([](std::uint32_t upper) { return upper - 1; });
  const auto menu = Effect::editMenu(std::nullopt, std::vector<SynthPath>{{attack}, {decay}}, "ADSR.Env", std::vector<int>{1, 2},
                                     [] { return std::vector<int>{int(randomUniform(128)), 5}; });
  const auto* m = menu.get<Effect::EditMenu>();
  ASSERT_TRUE(m);
  EXPECT_FALSE(m->path);
  EXPECT_EQ(m->pasteboardType(), "com.mrkwl.ADSR.Env");
  // The plain lists passed in are reached through functions of an index, and 7 gives them back
  // unchanged. The rand call draws at this point and returns 127 and the fixed 5.
  EXPECT_EQ(m->pathsFn(7), (std::vector<SynthPath>{{attack}, {decay}}));
  EXPECT_EQ(m->init(7), (std::vector<int>{1, 2}));
  EXPECT_EQ(m->rand(7), (std::vector<int>{127, 5}));
  EXPECT_FALSE(m->pasteTransform);

  // No paths given: the page's controlled paths are used.
  const auto open = Effect::editMenu(std::nullopt, std::nullopt, "T", std::nullopt, nullptr);
  // What was not given stays empty, so code that uses the menu has to test these functions before
  // calling them.
  EXPECT_FALSE(open.get<Effect::EditMenu>()->pathsFn);
  EXPECT_FALSE(open.get<Effect::EditMenu>()->init);
  EXPECT_FALSE(open.get<Effect::EditMenu>()->rand);

  // The value is stored under the prefix [env, 1] while the copy below asks for local paths; decay
  // has no value on purpose.
  const auto s = stateWith(Event::initialize(), {{{env, i(1), attack}, 30}}, SynthPath{env, i(1)});
  // An unknown value is copied as absent and left out of a paste, never made 0.
  EXPECT_EQ(Effect::EditMenu::copyValues({{attack}, {decay}}, s), (std::vector<std::optional<int>>{30, std::nullopt}));
  EXPECT_EQ(Effect::EditMenu::copiedValuesTree({{attack}, {decay}}, Effect::EditMenu::copyValues({{attack}, {decay}}, s)),
            (SynthPathInts{{{attack}, 30}}));
  // Paths and values are paired in order until the shorter list ends: sustain gets no entry here,
  // and the surplus 2 is dropped in the next check.
  EXPECT_EQ(Effect::EditMenu::valuesTree({{attack}, {decay}, {sustain}}, {1, 2}), (SynthPathInts{{{attack}, 1}, {{decay}, 2}}));
  EXPECT_EQ(Effect::EditMenu::valuesTree({{attack}}, {1, 2}), (SynthPathInts{{{attack}, 1}}));
  // With no pasteTransform set, the tree comes back as it was handed in.
  EXPECT_EQ(m->pasted(SynthPathInts{{{attack}, 1}}, s, {}), (SynthPathInts{{{attack}, 1}}));
}

TEST(PatchControllerEffect, MenuItemsAndLists) {
  const auto custom = PatchControllerMenuItem::custom(
      "Swap", [](const SynthPathInts& t, const PatchControllerState&, const PatchControllerControls&) -> Changes {
        // The copied attack of 4 is written to decay; a missing attack would show as -1.
        return {AttrChange::paramsChange(SynthPathInts{{{decay}, t[{attack}].value_or(-1)}})};
      });
  EXPECT_EQ(custom.title(), "Swap");
  EXPECT_EQ(describeAll(custom.get<PatchControllerMenuItem::Custom>()->fn({{{attack}, 4}}, PatchControllerState(), {})),
            Strings{"patchChange(params _decay=4)"});

  const PatchControllerEffects two{Effect::basicPatchChange({x}), Effect::setup({AttrChange::colorPanel(std::nullopt, 2)})};
  const auto joined = PatchControllerEffects{} << two;
  // A wrong size stops the test here, before joined[1] could read past the end.
  ASSERT_EQ(joined.size(), 2u);
  EXPECT_TRUE(joined[1].get<Effect::Setup>());
  // The left list is const and keeps its two effects, so one more makes three, with the left ones
  // first.
  const auto three = two << PatchControllerEffects{Effect::click(std::nullopt, nullptr)};
  ASSERT_EQ(three.size(), 3u);
  EXPECT_TRUE(three[0].get<Effect::Change>());
  EXPECT_TRUE(three[2].get<Effect::Click>());
}

}  // namespace PatchControllerEffectTests
