// The operator panel, the operator box and the DX7 voice page, by running their effects on
// page states as the page interpreter would.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "Fixtures/AttrChangeText.h"
#include "Omberly/DX7/DX7Pages.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Vocabulary/SynthPathItem.h"

// Names of this file stay its own where test files are compiled together.
namespace DX7PageTests {

using namespace zv;
using namespace zv::sp;
using namespace Omberly::DX7;
using zv::testing::describeAll;
using Effect = PatchControllerEffect;
using Event = PatchControllerState::Event;
using Strings = std::vector<std::string>;

namespace {

// Throws for another kind of page, so callers can use the result unchecked. The reference points
// into the page and must not outlive it.
const PatchController::Patch& fields(const PatchController& page) {
  const auto* p = page.get<PatchController::Patch>();
  if (!p) throw std::logic_error("not a patch page");
  return *p;
}

// Values are keyed by full path, prefix included, as the callers below build them with prefix +
// path. The index is set apart from the prefix, so a caller has to keep the two in step: operator
// {op, i(1)} goes with index 1.
PatchControllerState stateOf(Event event, SynthPathInts values, std::optional<SynthPath> prefix, int index = 0) {
  PatchControllerState s(std::move(event), std::move(prefix), {}, std::move(values), {}, {});
  s.index = index;
  return s;
}

// What the page's index effects answer for an index.
Strings onIndex(const PatchController& page, int index) {
  // Effects of other kinds are skipped and the answers joined in effect order, so comparing the
  // whole list also shows that no further index effect answers.
  Strings out;
  for (const auto& e : fields(page).effects) {
    if (const auto* c = e.get<Effect::IndexChange>()) {
      const auto d = describeAll(c->fn(index));
      out.insert(out.end(), d.begin(), d.end());
    }
  }
  return out;
}

// Every change effect's answer to one state, in effect order.
PatchControllerAttrChanges onState(const PatchController& page, const PatchControllerState& state,
                                   const PatchControllerControls& controls = {}) {
  // The effects all get the same state: none sees the changes another one has just answered.
  PatchControllerAttrChanges out;
  for (const auto& e : fields(page).effects) {
    if (const auto* c = e.get<Effect::Change>()) {
      const auto d = c->fn(state, controls);
      out.insert(out.end(), d.begin(), d.end());
    }
  }
  return out;
}

// Finds the first edit menu of this type and throws when there is none. The result refers into the
// page, which must stay alive as long as the menu is used.
const Effect::EditMenu& menu(const PatchController& page, const std::string& type) {
  for (const auto& e : fields(page).effects) {
    if (const auto* m = e.get<Effect::EditMenu>(); m && m->type == type) return *m;
  }
  throw std::logic_error("no menu " + type);
}

bool contains(const Strings& list, const std::string& s) { return std::find(list.begin(), list.end(), s) != list.end(); }

// The options a switch is configured with among the changes.
std::vector<std::string> configuredOptions(const PatchControllerAttrChanges& changes, const SynthPath& path) {
  // The first span configured for the path wins. A configuration of the same control with another
  // kind of parameter is passed over rather than ending the search.
  for (const auto& c : changes) {
    const auto* cfg = c.get<PatchControllerAttrChange::ConfigCtrl>();
    if (!cfg || cfg->path != path) continue;
    const auto* span = cfg->param.get<PatchControllerConfigParam::Span>();
    if (!span) continue;
    std::vector<std::string> out;
    for (const auto& [k, text] : span->span.options()) out.push_back(text);
    return out;
  }
  // A marker instead of an empty list, so that a failed comparison tells a control never
  // configured from one configured without options.
  return {"<not configured>"};
}

// Searches the rows of a grid or a panel; for other builders, or an unknown id, the answer is
// null. The pointer refers into the builder, and items nested inside other items are not visited.
const PatchControllerPanelItem* findItem(const PatchControllerBuilder& b, const SynthPath& id) {
  std::vector<const PatchControllerBuilderRow*> rows;
  if (const auto* g = b.get<PatchControllerBuilder::Grid>()) for (const auto& r : g->items) rows.push_back(&r);
  if (const auto* p = b.get<PatchControllerBuilder::Panel>()) for (const auto& r : p->items) rows.push_back(&r);
  for (const auto* r : rows) {
    for (const auto& item : r->items) {
      if (item.id() == id) return &item;
    }
  }
  return nullptr;
}

}  // namespace

// ---- Operator panel and box ----

TEST(DX7OperatorPanel, IndexCaptionsTheEnvelopeTheSwitchAndTheBox) {
  // Indices count from 0 and captions from 1, so index 5 is captioned 6.
  const Strings panel = onIndex(voiceOpController(), 5);
  EXPECT_TRUE(contains(panel, "setCtrlLabel(" + zv::testing::describe(SynthPath{env}) + ", 6)"));
  EXPECT_TRUE(contains(panel, "setCtrlLabel(" + zv::testing::describe(SynthPath{on}) + ", 6)"));
  EXPECT_EQ(onIndex(algoOpController({op}), 5), (Strings{"setCtrlLabel(" + zv::testing::describe(SynthPath{op}) + ", 6)"}));

  // Both edit the operator the index names.
  EXPECT_EQ(fields(voiceOpController()).prefix->path(5), (SynthPath{op, i(5)}));
  // The prefix is the given path with the index appended, so the same box serves a page whose
  // operators lie under voice as well as one where they are at the top.
  EXPECT_EQ(fields(algoOpController({voice, op})).prefix->path(2), (SynthPath{voice, op, i(2)}));
}

// Both pages must react to the same switch value. The event names the changed path and the values
// carry its new state: 0 asks for dimming, 1 takes it back.
TEST(DX7OperatorPanel, AnOperatorSwitchedOffDimsItsPanelAndItsBox) {
  for (const auto& page : {voiceOpController(), algoOpController({op})}) {
    const Strings off = describeAll(onState(page, stateOf(Event::valuesChange({{op, i(1), on}}), {{{op, i(1), on}, 0}}, SynthPath{op, i(1)}, 1)));
    const Strings back = describeAll(onState(page, stateOf(Event::valuesChange({{op, i(1), on}}), {{{op, i(1), on}, 1}}, SynthPath{op, i(1)}, 1)));
    EXPECT_TRUE(contains(off, "dimPanel(true, -, -)")) << ::testing::PrintToString(off);
    EXPECT_TRUE(contains(back, "dimPanel(false, -, -)")) << ::testing::PrintToString(back);
  }
}

TEST(DX7OperatorPanel, FixedSwitchOffersBothFrequencies) {
  struct Case {
    int mode, coarseValue, fineValue;
    std::string caption;
    std::vector<std::string> options;
  };
  // The first option is the ratio, the second the fixed frequency, and the mode picks just the
  // caption. Coarse 2 with fine 50 gives 2 x 1.50 = 3.00 as a ratio and 10^(2 + 0.50) = 316.2 Hz
  // as a fixed frequency. Coarse 0 with fine 50 gives 0.5 x 1.50 = 0.75 and 10^0.50 = 3.162.
  const Case cases[] = {
      {0, 0, 50, "Ratio", {"0.75", "3.162"}},  // coarse 0 counts as a ratio of 0.5
      {1, 7, 0, "Freq (Hz)", {"7.00", "1000"}},  // fixed mode takes coarse 7 as 3
      {0, 2, 50, "Ratio", {"3.00", "316.2"}},
  };
  const SynthPath prefix{op, i(0)};
  for (const auto& c : cases) {
    const SynthPathInts values{{prefix + SynthPath{osc, mode}, c.mode}, {prefix + SynthPath{coarse}, c.coarseValue},
                               {prefix + SynthPath{fine}, c.fineValue}};
    const auto changes = onState(voiceOpController(), stateOf(Event::patchReplace(), values, prefix));
    EXPECT_TRUE(contains(describeAll(changes), "setCtrlLabel(" + zv::testing::describe(SynthPath{osc, mode}) + ", " + c.caption + ")"))
        << c.coarseValue;
    // Both options are expected in either mode, so the switch shows what the other setting would
    // give.
    EXPECT_EQ(configuredOptions(changes, {osc, mode}), c.options) << c.coarseValue;
  }
}

TEST(DX7OperatorPanel, BoxLabelsFrequencyAndDetune) {
  struct Case {
    int mode, coarseValue, fineValue, detuneValue;
    std::string label;
  };
  // Detune is stored as 0 to 14 with 7 as the centre, and the label shows the distance from it: 10
  // reads +3, 0 reads -7, and 7 adds nothing.
  const Case cases[] = {
      {0, 1, 0, 7, "x 1.00"},   {0, 2, 0, 10, "x 2.00+3"}, {1, 3, 0, 0, "1000 Hz-7"},
      {0, 1, 0, 14, "x 1.00+7"}, {0, 0, 0, 7, "x 0.50"},
  };
  for (const auto& c : cases) {
    // The label function takes paths relative to the operator, without the prefix that page states
    // carry.
    const SynthPathInts values{{{osc, mode}, c.mode}, {{coarse}, c.coarseValue}, {{fine}, c.fineValue}, {{detune}, c.detuneValue}};
    EXPECT_EQ(opBoxFrequencyLabel(values), c.label);
  }
  // Nothing known reads as ratio mode, coarse 0, detune -7.
  EXPECT_EQ(opBoxFrequencyLabel({}), "x 0.50-7");

  // The box's effect writes it on the frequency label, under the operator's prefix.
  const SynthPath prefix{voice, op, i(3)};
  // Mode and fine are left out on purpose of the values here and count as 0, so coarse 2 reads as
  // "x 2.00" and detune 10 adds "+3".
  const SynthPathInts values{{prefix + SynthPath{coarse}, 2}, {prefix + SynthPath{detune}, 10}};
  EXPECT_TRUE(contains(describeAll(onState(algoOpController({voice, op}), stateOf(Event::patchReplace(), values, prefix, 3))),
                       "setCtrlLabel(" + zv::testing::describe(SynthPath{osc, mode}) + ", x 2.00+3)"));
}

TEST(DX7OperatorPanel, EditMenus) {
  const auto& levelScaling = menu(voiceOpController(), "RateLevel");
  // The initial values line up by position with the paths below: left depth 0, left curve 3, right
  // depth 0, right curve 0, break point 39. Reordering one list without the other would put values
  // on the wrong parameters.
  EXPECT_EQ(levelScaling.init(0), (std::vector<int>{0, 3, 0, 0, 39}));
  EXPECT_EQ(levelScaling.pathsFn(0), (std::vector<SynthPath>{{level, scale, left, depth},
                                                             {level, scale, left, curve},
                                                             {level, scale, right, depth},
                                                             {level, scale, right, curve},
                                                             {level, scale, sp::brk, pt}}));
  // The result is random, so many rounds are drawn. Positions 0, 2 and 4 are the depths and the
  // break point, 0-99; positions 1 and 3 are the curves, 0-3. The size is asserted first because
  // the checks index up to 4.
  for (int round = 0; round < 50; ++round) {
    const auto r = levelScaling.rand(0);
    ASSERT_EQ(r.size(), 5u);
    for (int k : {0, 2, 4}) EXPECT_TRUE(r[k] >= 0 && r[k] <= 99) << r[k];
    for (int k : {1, 3}) EXPECT_TRUE(r[k] >= 0 && r[k] <= 3) << r[k];
  }
  const auto& envelope = menu(voiceOpController(), "RLEnvelope");
  EXPECT_EQ(envelope.pathsFn(0).front(), (SynthPath{rate, i(0)}));
  EXPECT_EQ(envelope.pathsFn(0).back(), (SynthPath{level, i(3)}));
  // A menu may come without initial values, so init has to be tested before it is called.
  EXPECT_FALSE(envelope.init);

  // The box copies a whole operator, and nothing but one operator.
  const auto boxPage = algoOpController({op});
  // The page is kept in a variable because the menu found here refers into it.
  const auto& box = menu(boxPage, "com.mrkwl.DX7Op");
  EXPECT_EQ(box.path, SynthPath{env});
  EXPECT_EQ(box.pathsFn(0), opParamPaths());
  ASSERT_EQ(opParamPaths().size(), 21u);
  // The paths are relative to one operator, whose prefix the page supplies. A path starting with
  // op would tie the copy to a particular operator.
  for (const auto& p : opParamPaths()) EXPECT_FALSE(p.starts(SynthPath{op})) << p.layoutKey();
  // The size of 21 alone would not notice a parameter listed twice in place of a missing one.
  EXPECT_EQ(std::count(opParamPaths().begin(), opParamPaths().end(), SynthPath{detune}), 1);
  EXPECT_EQ(std::count(opParamPaths().begin(), opParamPaths().end(), SynthPath{on}), 0) << "the switch is not voice data";
}

// The knob is tied to the parameter in both directions: a value in the state is set on the knob,
// and a turn of the knob becomes a patch change. Both use the path relative to the operator, while
// the state holds the prefixed one.
TEST(DX7OperatorPanel, AmpModKnobEditsTheOperatorsOwnSensitivity) {
  const SynthPath prefix{op, i(2)};
  const SynthPathInts values{{prefix + SynthPath{amp, mod}, 3}};
  EXPECT_TRUE(contains(describeAll(onState(voiceOpController(), stateOf(Event::valuesChange({prefix + SynthPath{amp, mod}}), values, prefix, 2))),
                       "setValue(" + zv::testing::describe(SynthPath{amp, mod}) + ", 3)"));
  Strings sent;
  for (const auto& e : fields(voiceOpController()).effects) {
    if (const auto* c = e.get<Effect::ControlChange>(); c && c->path == SynthPath{amp, mod}) {
      // The state has no values here and the controls hold 2, so the 2 in the patch change can
      // have come from the knob alone.
      const auto d = describeAll(c->fn(stateOf(Event::valuesChange({}), {}, prefix, 2), {{{amp, mod}, 2}}));
      sent.insert(sent.end(), d.begin(), d.end());
    }
  }
  EXPECT_EQ(sent, (Strings{"patchChange(params " + zv::testing::describe(SynthPath{amp, mod}) + "=2)"}));
}

// ---- The DX7 voice page ----

TEST(DX7VoicePage, SwitchTurnsTheThreePanelsToOperators) {
  const auto& page = voiceController();
  // Panel n shows operator 3 x index + n: with index 1 the panels get 3, 4 and 5, with index 0
  // they get 0, 1 and 2.
  EXPECT_EQ(onIndex(page, 1), (Strings{"setIndex(op0, 3)", "setIndex(op1, 4)", "setIndex(op2, 5)"}));
  EXPECT_EQ(onIndex(page, 0), (Strings{"setIndex(op0, 0)", "setIndex(op1, 1)", "setIndex(op2, 2)"}));

  const auto* switchItem = findItem(fields(page).builders[3], SynthPath{sp::switcher});
  ASSERT_TRUE(switchItem);
  const auto* s = switchItem->get<PatchControllerPanelItem::Switcher>();
  ASSERT_TRUE(s);
  EXPECT_EQ(s->label, "Ops");
  // The options are captions counted from 1, joined by an en dash. Their positions are the page
  // indices, so the second one, 4 to 6, selects operators 3 to 5.
  EXPECT_EQ(s->options, (Strings{"1\u20133", "4\u20136"}));

  const auto* children = fields(page).builders[1].get<PatchControllerBuilder::Children>();
  ASSERT_TRUE(children);
  EXPECT_EQ(children->count, 3);
  // The child ids must be the names that the index effect addresses, op0 to op2, or the switch
  // would not reach the panels.
  EXPECT_EQ(children->childId(2), "op2");

  const auto* graph = fields(page).builders[0].get<PatchControllerBuilder::Child>();
  ASSERT_TRUE(graph);
  const auto* fm = graph->child->get<PatchController::Fm>();
  ASSERT_TRUE(fm);
  EXPECT_EQ(fm->algoPath, SynthPath{algo});
  EXPECT_EQ(fm->operatorCount(), 6);
  // On this page the operators lie at the top level, so the boxes in the graph take the prefix op
  // without voice before it.
  EXPECT_EQ(fields(fm->opCtrlr(4)).prefix->path(4), (SynthPath{op, i(4)}));
}

TEST(DX7VoicePage, PitchDisplayDrawsLevelsAroundTheCentre) {
  const auto item = pitchEnvItem({voice, pitch, env});
  const auto* display = item.get<PatchControllerPanelItem::DisplayItem>();
  ASSERT_TRUE(display);
  // The display's id drops the leading voice, while its sources below keep the full path.
  EXPECT_EQ(display->id, (SynthPath{pitch, env}));
  ASSERT_EQ(display->maps.size(), 8u);
  // The maps alternate rate and level, so level 0 is at position 1. The edit menu below lists four
  // rates before the levels, which puts the same parameter at position 4.
  const auto& level0 = display->maps[1];
  ASSERT_TRUE(level0.get<PatchControllerDisplayMap::Src>());
  EXPECT_EQ(level0.get<PatchControllerDisplayMap::Src>()->path, (SynthPath{voice, pitch, env, level, i(0)}));
  EXPECT_EQ(level0.displayKey(), (SynthPath{level, i(0)}));
  // Levels are drawn as (value - 50) / 50: 50 lies on the centre line, 0 at -1, and 99 at 49 / 50
  // = 0.98, just short of the top.
  EXPECT_DOUBLE_EQ(level0.map(50), 0);
  EXPECT_DOUBLE_EQ(level0.map(0), -1);
  EXPECT_DOUBLE_EQ(level0.map(99), 0.98);
  EXPECT_DOUBLE_EQ(display->maps[0].map(99), 1) << "rates span 0-99";

  const auto& pitchMenu = menu(voiceController(), "PitchEnv");
  EXPECT_EQ(pitchMenu.path, (SynthPath{pitch, env}));
  EXPECT_EQ(pitchMenu.pathsFn(0).size(), 8u);
  EXPECT_EQ(pitchMenu.pathsFn(0)[4], (SynthPath{pitch, env, level, i(0)}));
}

}  // namespace DX7PageTests
