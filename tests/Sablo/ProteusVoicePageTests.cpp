// The Proteus voice page and its child pages: what each control edits, the numbered labels, the
// envelope drawing and menu, and the rules that grey out what plays no part.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Fixtures/AttrChangeText.h"
#include "Fixtures/SeededRandom.h"
#include "Sablo/Proteus/Proteus.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Pages/PatchControllerConstraint.h"
#include "ZVAPI/Pages/PatchControllerDisplay.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Vocabulary/Random.h"

// Names of this file stay its own where test files are compiled together.
namespace ProteusVoicePageTests {

using namespace zv;
using namespace zv::sp;
namespace Voice = Sablo::Proteus::Voice;
namespace Pages = Sablo::Proteus::Voice::Controller;
using Effect = PatchControllerEffect;
using State = PatchControllerState;
using Builder = PatchControllerBuilder;
using zv::testing::answer;
using zv::testing::describeAll;

namespace {

// "None" stands at position 0, so a wave value of 0 means no instrument in the page tests below.
constexpr Voice::Instrument voicePageInstruments[] = {{0, 0, "None"}, {1, 1, "Piano"}, {2, 1, "Strings"}};

// Built once and shared by the tests. The static keeps the truss alive, which makes the returned
// reference good for the whole run.
const SinglePatchTruss& voicePageTruss() {
  static const auto truss = Voice::patchTruss(Voice::parms(voicePageInstruments, 15), std::nullopt);
  return *truss;
}

// Throws on a page of another kind, so callers need no null check; the page itself has to stay
// alive while the fields are read.
const PatchController::Patch& voicePageFields(const PatchController& page) {
  const auto* fields = page.patchFields();
  if (!fields) throw std::runtime_error("not a patch page");
  return *fields;
}

/// Every answer of the page's change effects to one state, in effect order.
std::vector<std::string> voicePageAnswers(const PatchController& page, const State& state) {
  // Effects that answer nothing leave no mark in the list, so an empty result means that no change
  // effect reacted.
  std::vector<std::string> out;
  for (const auto& e : voicePageFields(page).effects) {
    // Setup, index and menu effects are passed over; the tests look at those directly.
    if (!e.get<Effect::Change>()) continue;
    for (auto& text : answer(e, state)) out.push_back(std::move(text));
  }
  return out;
}

/// The state of a page at `prefix` whose values have just arrived.
State voicePageState(std::optional<SynthPath> prefix, SynthPathInts values) {
  // Values are keyed by full path, prefix included: a page at 1 gets its wave at 1/wave. A page
  // without a prefix passes nullopt.
  return State(State::Event::initialize(), std::move(prefix), {}, std::move(values), {}, {});
}

/// The full path of every control and drawn value of the page, child pages at their indexes.
void voicePagePaths(const PatchController& page, const SynthPath& base, int index, std::vector<SynthPath>& out) {
  const auto& fields = voicePageFields(page);
  SynthPath full = base;
  // A page without a prefix, or with none for this index, edits at its parent's path.
  if (fields.prefix) full = full + fields.prefix->path(index).value_or(SynthPath{});
  // Collects from the rows of a grid or a panel; `at` is the path its items are relative to.
  const auto rows = [&](const SynthPath& at, const std::vector<PatchControllerBuilderRow>& list) {
    for (const auto& row : list) {
      for (const auto& item : row.items) {
        // Items with no path, such as plain labels, edit nothing and are left out.
        if (const auto* basic = item.get<PatchControllerPanelItem::Basic>(); basic && basic->path) out.push_back(at + *basic->path);
        if (const auto* shown = item.get<PatchControllerPanelItem::DisplayItem>()) {
          // A drawing has no path of its own here; the parameters it reads are found through its
          // source maps.
          for (const auto& map : shown->maps)
            if (const auto* src = map.get<PatchControllerDisplayMap::Src>()) out.push_back(at + src->path);
        }
      }
    }
  };
  for (const auto& b : fields.builders) {
    if (const auto* grid = b.get<Builder::Grid>()) rows(full + grid->prefix.value_or(SynthPath{}), grid->items);
    if (const auto* panel = b.get<Builder::Panel>()) rows(full + panel->prefix, panel->items);
    // A single child takes index 0, while repeated children get theirs from childIndex, so that
    // the third key/velocity page resolves to velo/2.
    if (const auto* child = b.get<Builder::Child>()) voicePagePaths(*child->child, full, 0, out);
    if (const auto* children = b.get<Builder::Children>()) {
      for (int k = 0; k < children->count; ++k) voicePagePaths(*children->child, full, children->childIndex(index, k), out);
    }
  }
}

// Writes each control as label=path, with either side empty when it is missing. The kind of
// control is not part of the text.
std::vector<std::string> voicePageRowTexts(const PatchControllerBuilderRow& row) {
  std::vector<std::string> out;
  for (const auto& item : row.items) {
    const auto* basic = item.get<PatchControllerPanelItem::Basic>();
    out.push_back(basic ? basic->label.value_or("") + "=" + (basic->path ? basic->path->stringPath() : "") : "<display>");
  }
  return out;
}

}  // namespace

TEST(ProteusVoicePage, BuildersEffectsAndLayout) {
  const auto page = Pages::controller(1);
  const auto& fields = voicePageFields(page);
  // With no prefix, the paths on this page are already full voice paths.
  EXPECT_FALSE(fields.prefix);
  std::vector<std::string> builders;
  for (const auto& b : fields.builders) {
    // Repeated children become "first-last:colour", a single child "id:colour" and a panel
    // "id:colour/rows". A missing colour reads as 0.
    if (const auto* c = b.get<Builder::Children>()) {
      builders.push_back(c->childId(0) + "-" + c->childId(c->count - 1) + ":" + std::to_string(c->color.value_or(0)));
    } else if (const auto* c = b.get<Builder::Child>()) {
      builders.push_back(c->id + ":" + std::to_string(c->color.value_or(0)));
    } else if (const auto* p = b.get<Builder::Panel>()) {
      builders.push_back(p->id + ":" + std::to_string(p->color.value_or(0)) + "/" + std::to_string(p->items.size()));
    }
  }
  EXPECT_EQ(builders, (std::vector<std::string>{"inst0-inst1:1", "kv0-kv5:3", "mod0-mod7:2", "lfo0-lfo1:2", "extra:2", "xfade:1/1",
                                                "bend:1/1", "key:1/1", "velo:1/2", "center:3/1", "ctrl:2/2", "foot:1/1", "link:1/3"}));
  // Builder 12 is the link panel. Its second row pairs link/1 with key range 2, one higher,
  // because range 0 belongs to the voice itself.
  EXPECT_EQ(voicePageRowTexts(std::get<Builder::Panel>(fields.builders[12].kind).items[1]),
            (std::vector<std::string>{"Link 2=/link/1", "Key Lo=/key/lo/2", "Key Hi=/key/hi/2"}));

  // The size is asserted first because entries 7 and 20 are read by position.
  ASSERT_EQ(fields.layout.size(), 21u);
  const auto* first = fields.layout[0].get<PatchControllerConstraint::Row>();
  ASSERT_TRUE(first);
  // The instrument takes 10.5 of 16 parts of the row and the crossfade the other 5.5.
  EXPECT_EQ(first->items, (std::vector<LayoutKeyWeight>{{"inst0", 10.5}, {"xfade", 5.5}}));
  const auto* column = fields.layout[7].get<PatchControllerConstraint::Col>();
  ASSERT_TRUE(column);
  EXPECT_EQ(column->items.size(), 7u);
  const auto* last = fields.layout[20].get<PatchControllerConstraint::Eq>();
  // Ties the top edge of ctrl to that of kv3.
  ASSERT_TRUE(last);
  EXPECT_EQ(last->keys, (std::vector<std::string>{"kv3", "ctrl"}));
  EXPECT_EQ(last->attribute, PatchControllerConstraint::Attribute::top);
  ASSERT_EQ(fields.effects.size(), 5u);
}

// Every control of the page edits a parameter of the voice, the key/velocity routings among
// them at velo/n.
TEST(ProteusVoicePage, EveryControlNamesAVoiceParameter) {
  std::vector<SynthPath> paths;
  voicePagePaths(Pages::controller(15), {}, 0, paths);
  // Guards the loop below, which would pass without checking anything if the walk found no
  // controls.
  EXPECT_GT(paths.size(), 100u);
  for (const auto& path : paths) EXPECT_TRUE(voicePageTruss().parm(path)) << path.stringPath();
  for (const auto& [path, number] : std::vector<std::pair<SynthPath, int>>{
           {{velo, i(2), src}, 83}, {{velo, i(2), amt}, 95}, {{velo, i(2), dest}, 89}, {{mod, i(7), dest}, 114}, {{lfo, i(1), mod}, 72}}) {
    // Looks the path up in the walked list as well as in the table. For routing 2 the source is
    // 83, the destination 89 and the amount 95: six apart, because the six routings are numbered
    // source block, destination block, amount block.
    EXPECT_NE(std::find(paths.begin(), paths.end(), path), paths.end()) << path.stringPath();
    EXPECT_EQ(voicePageTruss().parm(path)->p, number);
  }
}

TEST(ProteusVoicePage, InstrumentPage) {
  // The argument is the highest chorus value: 1 makes a switch and 15 a range, hence the two kinds
  // of control.
  const auto checkbox = Pages::instrumentController(1);
  const auto knob = Pages::instrumentController(15);
  const auto& grid = std::get<Builder::Grid>(voicePageFields(checkbox).builders.at(0).kind);
  ASSERT_EQ(grid.items.size(), 2u);
  EXPECT_EQ(voicePageRowTexts(grid.items[0]),
            (std::vector<std::string>{"Wave=/wave", "Start=/start", "Volume=/volume", "Delay=/delay", "<display>", "Env On=/env/on",
                                      "Solo=/solo", "Chorus=/chorus", "Reverse=/reverse"}));
  EXPECT_EQ(grid.items[1].items.size(), 10u);
  // Chorus is the only difference between the two models' pages.
  const auto& knobGrid = std::get<Builder::Grid>(voicePageFields(knob).builders.at(0).kind);
  // These texts hold labels and paths only, so they match although the chorus controls differ; the
  // lambda below looks at the control itself.
  EXPECT_EQ(voicePageRowTexts(knobGrid.items[0]), voicePageRowTexts(grid.items[0]));
  EXPECT_EQ(voicePageRowTexts(knobGrid.items[1]), voicePageRowTexts(grid.items[1]));
  const auto control = [](const PatchControllerBuilderRow& row) {
    // Item 7 is Chorus, counting the drawing at position 4.
    return row.items[7].get<PatchControllerPanelItem::Basic>()->control.get<PatchControllerControl::Checkbox>() != nullptr;
  };
  EXPECT_TRUE(control(grid.items[0]));
  EXPECT_FALSE(control(knobGrid.items[0]));
  EXPECT_TRUE(knobGrid.items[0].items[7].get<PatchControllerPanelItem::Basic>()->control.get<PatchControllerControl::Knob>());

  const auto* labels = voicePageFields(checkbox).effects.at(0).get<Effect::IndexChange>();
  ASSERT_TRUE(labels);
  // Index 0 names the primary layer and index 1 the secondary, on both the wave select and the
  // envelope drawing.
  EXPECT_EQ(describeAll(labels->fn(0)), (std::vector<std::string>{"setCtrlLabel(_wave, Primary)", "setCtrlLabel(_env, Primary)"}));
  EXPECT_EQ(describeAll(labels->fn(1)), (std::vector<std::string>{"setCtrlLabel(_wave, Secondary)", "setCtrlLabel(_env, Secondary)"}));

  // Wave "None" greys the whole instrument; Env On off exactly its envelope.
  const SynthPath second{i(1)};
  // Only the wave is in the state, so the envelope rule must stay silent: a single answer is
  // expected.
  EXPECT_EQ(voicePageAnswers(checkbox, voicePageState(second, {{{i(1), wave}, 0}})), (std::vector<std::string>{"dimPanel(true, -, -)"}));
  EXPECT_EQ(voicePageAnswers(checkbox, voicePageState(second, {{{i(1), wave}, 2}})), (std::vector<std::string>{"dimPanel(false, -, -)"}));
  // The five stages and the drawing itself, six items in all.
  EXPECT_EQ(voicePageAnswers(checkbox, voicePageState(second, {{{i(1), env, on}, 0}})),
            (std::vector<std::string>{"dimItem(true, _attack, -)", "dimItem(true, _hold, -)", "dimItem(true, _decay, -)",
                                      "dimItem(true, _sustain, -)", "dimItem(true, _release, -)", "dimItem(true, _env, -)"}));
  // Switching the envelope on must answer for the same six items, or they would stay grey.
  EXPECT_EQ(voicePageAnswers(checkbox, voicePageState(second, {{{i(1), env, on}, 1}})).size(), 6u);
}

TEST(ProteusVoicePage, EnvelopeMenuAndDrawing) {
  const auto [item, menuEffect] = Pages::envItem("Primary");
  const auto* menu = menuEffect.get<Effect::EditMenu>();
  ASSERT_TRUE(menu);
  // The menu is attached to the drawing, which goes by env.
  EXPECT_EQ(menu->path, (SynthPath{env}));
  EXPECT_EQ(menu->pasteboardType(), "com.mrkwl.ProteusEnvelope");
  EXPECT_EQ(menu->pathsFn(0), Pages::envPaths());
  // The values follow the order of envPaths: attack 0, hold 0, decay 72, sustain 50, release 12.
  EXPECT_EQ(menu->init(0), (std::vector<int>{0, 0, 72, 50, 12}));
  {
    ScopedRandomSource source(zv::testing::seeded(190));
    // Shows that the draws come near 99; the bounds alone would accept a range cut short.
    bool reachedTop = false;
    for (int round = 0; round < 60; ++round) {
      const auto values = menu->rand(0);
      ASSERT_EQ(values.size(), 5u);
      for (int v : values) {
        EXPECT_GE(v, 0);
        EXPECT_LE(v, 99);
        reachedTop |= v >= 95;
      }
    }
    EXPECT_TRUE(reachedTop);
  }

  // The auxiliary page's menu works under extra: init reaches the five stages only.
  const auto aux = Pages::auxEnvController();
  ASSERT_EQ(voicePageFields(aux).effects.size(), 1u);
  const auto* auxMenu = voicePageFields(aux).effects[0].get<Effect::EditMenu>();
  ASSERT_TRUE(auxMenu);
  SynthPathInts written;
  // Pairs paths and values by position. The prefix is added here, in the place of the parent page,
  // to get full voice paths.
  const auto initial = Effect::EditMenu::valuesTree(auxMenu->pathsFn(0), auxMenu->init(0)).prefixed(SynthPath{extra});
  for (const auto& [path, v] : initial) written.set(path, v);
  // Comparing the whole tree also catches a path too many: extra/delay is a voice parameter as
  // well and must not be touched.
  EXPECT_EQ(written, (SynthPathInts{
                         {{extra, attack}, 0}, {{extra, hold}, 0}, {{extra, decay}, 72}, {{extra, sustain}, 50}, {{extra, release}, 12}}));
  for (const auto& path : written.keys()) EXPECT_TRUE(voicePageTruss().parm(path));
  EXPECT_EQ(Pages::auxEnvItem().first.get<PatchControllerPanelItem::DisplayItem>()->label, "Aux");

  // The drawing, fed through the item's own maps.
  const auto* shown = item.get<PatchControllerPanelItem::DisplayItem>();
  ASSERT_TRUE(shown && shown->maps.size() == 5u);
  // Gives every stage the same value, passed through the item's own map. With nullopt the display
  // gets no values at all and has to fall back on its own defaults.
  const auto draw = [&](std::optional<int> stage) {
    DisplayValues values;
    if (stage) {
      for (const auto& map : shown->maps) values[map.displayKey()] = map.map(*stage);
    }
    std::vector<DisplayPoint> points;
    // Keeps the end points of moves and lines in drawing order; other commands are skipped.
    for (const auto& c : shown->display.commands(values)) {
      if (const auto* m = c.get<PatchControllerDisplay::PathCommand::Move>()) points.push_back(m->to);
      if (const auto* l = c.get<PatchControllerDisplay::PathCommand::AddLine>()) points.push_back(l->to);
    }
    return points;
  };
  // The coordinates come from floating-point scaling, so they are compared within a small
  // tolerance.
  const auto near = [](const DisplayPoint& p, double x, double y) { return std::abs(p.x - x) < 1e-9 && std::abs(p.y - y) < 1e-9; };
  // Missing values must draw the same picture as zeros.
  for (const auto stage : {std::optional<int>{0}, std::optional<int>{}}) {
    const auto zero = draw(stage);
    ASSERT_EQ(zero.size(), 6u);
    // At zero, attack and hold end at once at full height, decay drops straight to the sustain
    // level of 0, and the sustain still takes its fixed width of 0.2 before a release of no
    // length.
    EXPECT_TRUE(near(zero[1], 0, 1) && near(zero[2], 0, 1) && near(zero[3], 0, 0) && near(zero[4], 0.2, 0) && near(zero[5], 0.2, 0));
  }
  const auto full = draw(99);
  ASSERT_EQ(full.size(), 6u);
  // At 99, attack, hold and decay together take 0.6, and the sustain level is the full height of
  // 1.
  EXPECT_TRUE(near(full[3], 0.6, 1));
  // The sustain's 0.2 and a full release of 0.2 bring the end exactly to the right edge.
  EXPECT_TRUE(near(full[5], 1.0, 0));
}

TEST(ProteusVoicePage, NumberedRoutingsAndLfos) {
  for (const auto& [page, item, count, prefix] : std::vector<std::tuple<PatchController, SynthPath, int, std::string>>{
           {Pages::lfoController(), {shape}, 2, "LFO "},
           {Pages::keyVeloController(), {src}, 6, "K/V Src "},
           {Pages::realtimeController(), {src}, 8, "RT Src "},
       }) {
    const auto* labels = voicePageFields(page).effects.at(0).get<Effect::IndexChange>();
    ASSERT_TRUE(labels);
    // Indexes count from 0 and labels from 1, so index 0 reads "LFO 1" and index 7 of the realtime
    // routings "RT Src 8".
    EXPECT_EQ(describeAll(labels->fn(0)), std::vector<std::string>{"setCtrlLabel(" + item.layoutKey() + ", " + prefix + "1)"});
    EXPECT_EQ(describeAll(labels->fn(count - 1)),
              std::vector<std::string>{"setCtrlLabel(" + item.layoutKey() + ", " + prefix + std::to_string(count) + ")"});
  }

  // Key/velocity: off while the amount or the destination is 0; an absent value never counts.
  const auto keyVelo = Pages::keyVeloController();
  const SynthPath kv{velo, i(2)};
  struct Case {
    std::optional<int> amount, destination;
    bool dimmed;
  };
  // One known 0 is enough to dim, as in {absent, 0}; {3, absent} does not dim, because the missing
  // destination is not taken for 0.
  for (const auto& c : std::vector<Case>{
           {0, 5, true}, {3, 0, true}, {3, 5, false}, {std::nullopt, 0, true}, {3, std::nullopt, false}, {0, std::nullopt, true}}) {
    SynthPathInts values;
    // An absent value is left out of the tree; writing 0 in its place would turn it into the
    // dimmed case.
    if (c.amount) values.set(kv + amt, *c.amount);
    if (c.destination) values.set(kv + dest, *c.destination);
    EXPECT_EQ(voicePageAnswers(keyVelo, voicePageState(kv, values)),
              std::vector<std::string>{c.dimmed ? "dimPanel(true, -, -)" : "dimPanel(false, -, -)"})
        << c.amount.value_or(-99) << " " << c.destination.value_or(-99);
  }

  // Realtime: the destination alone decides.
  const auto realtime = Pages::realtimeController();
  const SynthPath rt{mod, i(3)};
  // The two states are opposites: a source of 4 does not save a routing whose destination is 0,
  // and a source of 0 does not dim one that has a destination.
  EXPECT_EQ(voicePageAnswers(realtime, voicePageState(rt, {{rt + src, 4}, {rt + dest, 0}})),
            (std::vector<std::string>{"dimPanel(true, -, -)"}));
  EXPECT_EQ(voicePageAnswers(realtime, voicePageState(rt, {{rt + src, 0}, {rt + dest, 2}})),
            (std::vector<std::string>{"dimPanel(false, -, -)"}));

  // The LFOs never grey out.
  const SynthPath lfo1{lfo, i(1)};
  // Even with amount, frequency and shape at 0 there is no answer, neither dimming nor undimming.
  EXPECT_TRUE(
      voicePageAnswers(Pages::lfoController(), voicePageState(lfo1, {{lfo1 + amt, 0}, {lfo1 + freq, 0}, {lfo1 + shape, 0}})).empty());
}

TEST(ProteusVoicePage, CrossfadeAndLinks) {
  const auto page = Pages::controller(15);
  // The state holds nothing but the crossfade mode, so the link rules add no lines of their own.
  EXPECT_EQ(voicePageAnswers(page, voicePageState(std::nullopt, {{{cross, mode}, 0}})),
            (std::vector<std::string>{"dimPanel(true, xfade, -)"}));
  EXPECT_EQ(voicePageAnswers(page, voicePageState(std::nullopt, {{{cross, mode}, 1}})),
            (std::vector<std::string>{"dimPanel(false, xfade, -)"}));

  // Link 2 off greys its select and key range 2 only; the voice's own range never greys.
  const auto linkAnswers = [&](int v) {
    // The tree holds all three links but the event names link/1 alone, so the rules of the other
    // two must not answer. The name is written sp::link because POSIX headers declare a global
    // function called link, which would make the plain name ambiguous.
    return voicePageAnswers(page, State(State::Event::valuesChange({{sp::link, i(1)}}), std::nullopt, {},
                                        {{{sp::link, i(0)}, 3}, {{sp::link, i(1)}, v}, {{sp::link, i(2)}, 5}}, {}, {}));
  };
  // -1 is the off value; preset numbers start at 0, so 0 would be a real link.
  EXPECT_EQ(linkAnswers(-1),
            (std::vector<std::string>{"dimItem(true, _link_1, -)", "dimItem(true, _key_lo_2, -)", "dimItem(true, _key_hi_2, -)"}));
  EXPECT_EQ(linkAnswers(70),
            (std::vector<std::string>{"dimItem(false, _link_1, -)", "dimItem(false, _key_lo_2, -)", "dimItem(false, _key_hi_2, -)"}));
  // Turns all three links off at once, the case in which a rule wrongly tied to range 0 would show
  // up.
  for (const auto& text :
       voicePageAnswers(page, voicePageState(std::nullopt, {{{sp::link, i(0)}, -1}, {{sp::link, i(1)}, -1}, {{sp::link, i(2)}, -1}})))
    EXPECT_EQ(text.find("_key_lo_0"), std::string::npos) << text;

  // A new list of presets at patch/name reaches the three link selects, in order.
  Parm presets;
  // A parameter carrying the new options, as the page receives it when the preset names change.
  presets.path = {patch, name};
  presets.span = ParmSpan::options({{-1, "Off"}, {0, "0: Stereo Piano"}});
  State named(State::Event::paramsChange({{patch, name}}), std::nullopt, {{{patch, name}, presets}}, {}, {}, {});
  EXPECT_EQ(voicePageAnswers(page, named),
            (std::vector<std::string>{"configCtrl(_link_0, span options)", "configCtrl(_link_1, span options)",
                                      "configCtrl(_link_2, span options)"}));
  // The same event without the parameter in the state: the selects get no new configuration, not
  // an empty one.
  State unnamed(State::Event::paramsChange({{patch, name}}), std::nullopt, {}, {}, {}, {});
  EXPECT_TRUE(voicePageAnswers(page, unnamed).empty());
}

}  // namespace ProteusVoicePageTests
