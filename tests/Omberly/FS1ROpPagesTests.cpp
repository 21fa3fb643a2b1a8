// The FS1R full operator pages and the voice editor as values: the panels of one operator
// half, the two halves side by side, their edit menus, and the paged editor with its
// algorithm graph and pictures.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "Omberly/FS1R/FS1R.h"
#include "Omberly/FS1R/FS1RPages.h"
#include "Omberly/Rsrc.h"
#include "PageEffectsFixture.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"

// Names of this file stay its own where test files are compiled together.
namespace FS1ROpPagesTests {

using namespace zv;
using namespace zv::sp;
namespace FS1R = Omberly::FS1R;
using namespace PageEffects;
using Item = PatchControllerPanelItem;
using Effect = PatchControllerEffect;
using State = PatchControllerState;
using Controls = PatchControllerControls;

namespace {

// Takes the first cell of the page's first builder. That builder must be a grid, since std::get
// throws on another kind, and its first row must hold an item. The reference points into the page,
// so the page has to outlive it.
const Item& firstItem(const PatchController& page) {
  return std::get<PatchControllerBuilder::Grid>(fields(page).builders.front().kind).items.front().items.front();
}

// Counts the items per row of the first builder, which must be a grid as in firstItem. Comparing
// the whole vector checks the number of rows as well as their lengths.
std::vector<std::size_t> rowSizes(const PatchController& page) {
  std::vector<std::size_t> out;
  for (const auto& row : std::get<PatchControllerBuilder::Grid>(fields(page).builders.front().kind).items) out.push_back(row.items.size());
  return out;
}

/// Operator 5's half (k = 4) with these values relative to it, the whole patch just replaced.
State half(SynthPathItem which, std::initializer_list<std::pair<SynthPath, int>> values) {
  // The i(4) in the prefix and the 4 given to replaced() name the same operator and have to change
  // together.
  const SynthPath prefix{op, i(4), which};
  SynthPathInts full;
  // The state holds the patch under full paths, so each relative path gets the prefix here. The
  // effects under test then answer with paths relative to the half again.
  for (const auto& [path, v] : values) full.set(prefix + path, v);
  return replaced(full, prefix, 4);
}

// Builds the event of a parameter description arriving for [fseq, on]. The state carries the
// description but no patch values, so answers to it come from the description's number p alone.
// With nullopt the description is still there, but without a number.
State fseqState(std::optional<int> p, const SynthPath& prefix) {
  SynthPathMap<Parm> params;
  Parm parm;
  parm.p = p;
  params.emplace(SynthPath{fseq, on}, parm);
  return State(State::Event::paramsChange({{fseq, on}}), prefix, std::move(params), {}, {}, {});
}

// Does by hand what feeds a display: runs the given parameter values through the item's maps, asks
// the display for its path commands and keeps the end point of each line. Other commands are
// dropped, so points[0] is where the first line ends, not where the path starts. The item must be
// a display whose maps all have a Src.
std::vector<DisplayPoint> drawn(const Item& item, const SynthPathInts& values) {
  using Cmd = PatchControllerDisplay::PathCommand;
  const auto& d = *item.get<Item::DisplayItem>();
  DisplayValues fed;
  for (const auto& m : d.maps) {
    const auto* src = m.get<PatchControllerDisplayMap::Src>();
    // A parameter without a value is left out instead of being fed as 0. Several maps may read one
    // parameter, each storing its result under its own display key.
    if (const auto v = values[src->path]) fed[m.displayKey()] = m.map(*v);
  }
  std::vector<DisplayPoint> points;
  for (const auto& c : d.display.commands(fed)) {
    if (const auto* l = c.get<Cmd::AddLine>()) points.push_back(l->to);
  }
  return points;
}

// The expected text for hiding or showing one control. The final 0 sets these changes apart from
// the Fseq dimming, which prints "-" in that place.
std::string hidden(bool h, const SynthPath& path) { return std::string("dimItem(") + (h ? "true" : "false") + ", " + keyOf(path) + ", 0)"; }

}  // namespace

// ---- Panels of one half ----

TEST(FS1ROpPagePanels, AmplitudeEnvelope) {
  const auto& page = FS1R::opPageAmpEnvController();
  // The page has a fixed prefix, so the paths checked below, such as [hold] and [level, i(3)], are
  // relative to [amp, env].
  EXPECT_EQ(fields(page).prefix->get<PatchControllerPrefix::Fixed>()->path, (SynthPath{amp, env}));
  EXPECT_EQ(rowSizes(page), (std::vector<std::size_t>{7, 9}));
  const auto& d = *firstItem(page).get<Item::DisplayItem>();
  EXPECT_EQ(d.label, "Amp EG");
  ASSERT_EQ(d.maps.size(), 11u);
  // The display has no separate hold segment: hold feeds the display's first time, which moves the
  // envelope's own times along by one.
  EXPECT_EQ(d.maps[0].get<PatchControllerDisplayMap::Src>()->path, SynthPath{hold});
  EXPECT_EQ(d.maps[0].displayKey(), (SynthPath{sp::time, i(0)}));
  // Level 4 feeds three places of the drawing. Two of them are the start level and the first
  // level, so the curve stays flat at level 4 while hold lasts.
  for (std::size_t k : {8u, 9u, 10u}) EXPECT_EQ(d.maps[k].get<PatchControllerDisplayMap::Src>()->path, (SynthPath{level, i(3)}));
  EXPECT_EQ(d.maps[9].displayKey(), (SynthPath{start, level}));
  EXPECT_EQ(d.maps[10].displayKey(), (SynthPath{level, i(0)}));
  // Parameter values run to 99 and the display works from 0 to 1, so 99 must map to exactly 1.
  EXPECT_DOUBLE_EQ(d.maps[4].map(99), 1.0);

  // Hold 0 and time 1 at 0: straight up from level 4 to level 1 at the left edge.
  const auto points = drawn(firstItem(page), {{{hold}, 0}, {{sp::time, i(0)}, 0}, {{level, i(0)}, 99}, {{level, i(3)}, 20}});
  // The first line ends where hold ends: no time has passed, and level 4 gives 20 / 99, about
  // 0.202.
  EXPECT_NEAR(points[0].x, 0.0, 1e-9);
  EXPECT_NEAR(points[0].y, 20.0 / 99, 1e-9);
  // The third line ends at level 1, 99 / 99 = 1. Its x is still 0 because hold and time 1 are both
  // 0.
  EXPECT_NEAR(points[2].x, 0.0, 1e-9);
  EXPECT_NEAR(points[2].y, 1.0, 1e-9);

  const auto& m = menu(page, "FS1RAmpEnvelope");
  EXPECT_EQ(m.path, SynthPath{env});
  // Paths and values are matched by position, so the order matters: hold is the ninth path and the
  // ninth number of init and rand belongs to it.
  EXPECT_EQ(m.pathsFn(0).size(), 9u);
  EXPECT_EQ(m.pathsFn(0).back(), SynthPath{hold});
  EXPECT_EQ(m.init(0), (std::vector<int>{0, 20, 20, 0, 99, 99, 99, 0, 0}));
  // Random values can't be compared one by one, so 100 runs are pooled. The last two entries must
  // stay 0 in each run; the other seven give 700 numbers.
  std::set<int> seen;
  for (int k = 0; k < 100; ++k) {
    const auto r = m.rand(0);
    ASSERT_EQ(r.size(), 9u);
    EXPECT_EQ(r[7], 0);
    EXPECT_EQ(r[8], 0);
    seen.insert(r.begin(), r.begin() + 7);
  }
  // A std::set is sorted, so its last element is the largest number drawn. More than 50 different
  // values out of 700 draws shows that the numbers really vary.
  EXPECT_LE(*seen.rbegin(), 99);
  EXPECT_GT(seen.size(), 50u);

  // The same mute rule as on the grid, on [level] under the panel's prefix.
  const SynthPath prefix{op, i(2), voiced, amp, env};
  // Muting has two steps: the current level, 75, goes to the [extra, level] control, then the
  // parameter is set to 0. The stored number is what unmuting needs later.
  EXPECT_EQ(onControl(page, {mute}, replaced({{prefix + SynthPath{level}, 75}}, prefix), {{{mute}, 1}}),
            (Strings{"setValue(" + keyOf({extra, level}) + ", 75)", "patchChange(params " + keyOf({level}) + "=0)"}));
  // Unmuting takes the level from the [extra, level] control, not from the patch, which has no
  // level here.
  EXPECT_EQ(onControl(page, {mute}, replaced({}, prefix), {{{mute}, 0}, {{extra, level}, 75}}),
            Strings{"patchChange(params " + keyOf({level}) + "=75)"});
  // The box also follows the parameter: a level of 0 arriving with a patch ticks it without a
  // click.
  EXPECT_TRUE(contains(onStateText(page, replaced({{prefix + SynthPath{level}, 0}}, prefix)), "setValue(" + keyOf({mute}) + ", 1)"));
}

TEST(FS1ROpPagePanels, FrequencyAndLevelScaling) {
  const auto& freqPage = FS1R::opPageFreqEnvController();
  // Unlike the amplitude page this one has no prefix, so its items carry their paths in full
  // relative to the operator half.
  EXPECT_FALSE(fields(freqPage).prefix);
  EXPECT_EQ(rowsOf(builder(freqPage, ""))[0].size(), 5u);
  EXPECT_EQ(menu(freqPage, "FS1RFreqEnvelope").init(0), (std::vector<int>{0, 0, 20, 20}));

  const auto& scaling = FS1R::opPageLevelScalingController();
  EXPECT_EQ(fields(scaling).prefix->get<PatchControllerPrefix::Fixed>()->path, (SynthPath{level, scale}));
  const auto& d = *firstItem(scaling).get<Item::DisplayItem>();
  EXPECT_EQ(d.width, 4);
  EXPECT_EQ(d.id, (SynthPath{level, scale}));
  ASSERT_EQ(d.maps.size(), 5u);
  // The maps differ by kind. A curve is an option number and passes unchanged, 3 to 3.0, while a
  // value such as 99 is scaled to 1.0.
  EXPECT_DOUBLE_EQ(d.maps[0].map(3), 3.0) << "curves pass as they are";
  EXPECT_DOUBLE_EQ(d.maps[4].map(99), 1.0);
  // The row text also pins which path each label edits, so swapping left and right would fail
  // here.
  EXPECT_EQ(rowsOf(builder(scaling, ""))[0],
            (Strings{"display", "L Depth@" + keyOf({left, depth}), "L Curve@" + keyOf({left, curve}), "Break Pt@" + keyOf({sp::brk, pt}),
                     "R Depth@" + keyOf({right, depth}), "R Curve@" + keyOf({right, curve})}));

  const auto& m = menu(scaling, "FS1RRateLevel");
  // Entries 1 and 3 are the curves, as the random check below treats them. Their initial values 3
  // and 0 are option numbers, and the options read next show what such numbers mean.
  EXPECT_EQ(m.init(0), (std::vector<int>{0, 3, 0, 0, 39}));
  const auto& leftCurve = FS1R::voiceTruss()->parms.at({op, i(0), voiced, level, scale, left, curve});
  EXPECT_EQ(leftCurve.span.options().at(3), "+lin");
  EXPECT_EQ(leftCurve.span.options().at(0), "-lin");
  std::set<int> curves, others;
  // Curves and the other values are collected apart because their ranges differ. 200 runs give 400
  // curve draws, enough to expect all four options to turn up.
  for (int k = 0; k < 200; ++k) {
    const auto r = m.rand(0);
    curves.insert(r[1]);
    curves.insert(r[3]);
    others.insert({r[0], r[2], r[4]});
  }
  // Equality checks both sides: no option number outside 0 to 3 is drawn, and none of the four is
  // left out.
  EXPECT_EQ(curves, (std::set<int>{0, 1, 2, 3}));
  EXPECT_GE(*others.begin(), 0);
  EXPECT_LE(*others.rbegin(), 99);
  EXPECT_GT(others.size(), 50u);
}

// ---- The operator page and its halves ----

TEST(FS1ROpPage, HalvesFollowTheIndex) {
  const auto& page = FS1R::opController();
  // The page's prefix depends on its index, while the two halves add a fixed part to it. Together
  // they give the full path of a half.
  EXPECT_EQ(fields(page).prefix->path(2), (SynthPath{op, i(2)}));
  EXPECT_EQ(builderIds(page), (Strings{"v", "n"}));
  // The page hands its index on to both halves unchanged. Without this the halves would keep the
  // title of another operator.
  EXPECT_EQ(onIndex(page, 7), (Strings{"setIndex(v, 7)", "setIndex(n, 7)"}));
  const auto* grid = fields(page).layout.at(0).get<PatchControllerConstraint::Grid>();
  ASSERT_NE(grid, nullptr);
  // The weights share out the width: 8.5 + 7.5 = 16, so the voiced half is slightly wider.
  EXPECT_EQ(grid->rows.at(0).row, (std::vector<LayoutKeyWeight>{{"v", 8.5}, {"n", 7.5}}));

  const auto& v = FS1R::voicedOpController();
  const auto& n = FS1R::unvoicedOpController();
  EXPECT_EQ(fields(v).prefix->get<PatchControllerPrefix::Fixed>()->path, SynthPath{voiced});
  EXPECT_EQ(fields(n).prefix->get<PatchControllerPrefix::Fixed>()->path, SynthPath{unvoiced});
  // Under the page's prefix [op, i(7)] the halves edit [op, i(7), voiced] and [op, i(7), unvoiced].
  EXPECT_EQ(*fields(page).prefix->path(7) + fields(v).prefix->path(7).value(), (SynthPath{op, i(7), voiced}));
  EXPECT_EQ(*fields(page).prefix->path(7) + fields(n).prefix->path(7).value(), (SynthPath{op, i(7), unvoiced}));
  // The title counts operators from 1 and the index from 0, so index 2 reads "Op 3".
  EXPECT_EQ(onIndex(v, 2), Strings{"setCtrlLabel(" + keyOf({button}) + ", Op 3 - Voiced)"});
  EXPECT_EQ(onIndex(n, 2), Strings{"setCtrlLabel(" + keyOf({button}) + ", Op 3 - Unvoiced)"});
  EXPECT_EQ(onIndex(v, 7), Strings{"setCtrlLabel(" + keyOf({button}) + ", Op 8 - Voiced)"});

  // The halves are not built alike: the voiced one has a level scaling panel, and the unvoiced one
  // has "amp2" at the end instead.
  EXPECT_EQ(builderIds(v), (Strings{"amp", "freq", "levelScale", "button", "osc", "freq2"}));
  EXPECT_EQ(builderIds(n), (Strings{"amp", "freq", "button", "osc", "freq2", "amp2"}));
  EXPECT_EQ(fields(v).border, 2);
  EXPECT_EQ(fields(n).border, 3);

  // Every control with a path names a parameter of operator 1's half.
  const auto& parms = FS1R::voiceTruss()->parms;
  // Checks that control paths match real parameters, so a mistyped path fails here. Operator 1
  // stands in for the others, because a control's path doesn't contain the operator's index.
  for (const auto& [page2, which] : {std::pair{&v, voiced}, std::pair{&n, unvoiced}}) {
    for (const auto& id : {"osc", "freq2"}) {
      for (const auto& row : std::get<PatchControllerBuilder::Panel>(builder(*page2, id).kind).items) {
        for (const auto& item : row.items) {
          const auto* b = item.get<Item::Basic>();
          // Controls without a path have nothing to look up. [ratio] is skipped because it shows a
          // text worked out from coarse, fine and the mode.
          if (!b->path || *b->path == SynthPath{ratio}) continue;
          EXPECT_TRUE(parms.count(SynthPath{op, i(0), which} + *b->path)) << keyOf(*b->path);
        }
      }
    }
  }
}

TEST(FS1ROpPage, VoicedFormRules) {
  const auto& v = FS1R::voicedOpController();
  // These controls are shown in form 7 alone. [osc, mode] and [key, sync] go the other way and
  // disappear there, so the loop tests the two groups with opposite flags.
  const SynthPath shownForFormant[] = {{bw, bias, sens}, {note, scale}, {freq, velo}, {freq, mod, sens}, {freq, bias, sens}};
  // Running through all eight forms makes sure that each change states true or false outright. A
  // form that sent nothing would leave the dimming of the previous one in place.
  for (int f = 0; f < 8; ++f) {
    const bool formant = f == 7;
    const auto out = onStateText(v, half(voiced, {{{spectral, form}, f}}));
    EXPECT_TRUE(contains(out, hidden(formant, {osc, mode}))) << f;
    EXPECT_TRUE(contains(out, hidden(formant, {key, sp::sync}))) << f;
    for (const auto& p : shownForFormant) EXPECT_TRUE(contains(out, hidden(!formant, p))) << f << keyOf(p);
  }
  EXPECT_TRUE(contains(onStateText(v, half(voiced, {{{spectral, form}, 7}})), "setCtrlLabel(" + keyOf({freq, ratio, spectral}) + ", BW)"));
  // The frequency text reaches the "Ratio" switch on this page too.
  const auto text = onStateText(v, half(voiced, {{{osc, mode}, 1}, {{spectral, form}, 0}, {{coarse}, 10}, {{fine}, 64}}));
  EXPECT_TRUE(contains(text, "setCtrlLabel(" + keyOf({ratio}) + ", Fixed)"));
}

TEST(FS1ROpPage, UnvoicedModeRules) {
  const auto& n = FS1R::unvoicedOpController();
  // Seven paths fed by two effects: the frequency text effect dims [ratio], and the mode effect
  // the other six.
  const SynthPath linked[] = {{ratio}, {coarse}, {fine}, {note, scale}, {freq, velo}, {freq, mod, sens}, {freq, bias, sens}};
  for (int m : {0, 1, 2}) {
    // Coarse and fine are given although the test is about the mode: the frequency text effect
    // answers only when coarse, fine and mode are all present, and [ratio] would otherwise not be
    // dimmed.
    const auto out = onStateText(n, half(unvoiced, {{{mode}, m}, {{coarse}, 3}, {{fine}, 0}}));
    for (const auto& p : linked) EXPECT_TRUE(contains(out, hidden(m != 0, p))) << m << keyOf(p);
  }
  // "Freq Scale" on this page is [note, scale].
  EXPECT_TRUE(contains(rowsOf(builder(n, "osc"))[0], "Freq Scale@" + keyOf({note, scale})));
}

TEST(FS1ROpPage, DimmingByLevelAndFseq) {
  for (const auto* page : {&FS1R::voicedOpController(), &FS1R::unvoicedOpController()}) {
    // Comparing addresses works because each accessor returns a reference to the same controller
    // on every call.
    const auto which = page == &FS1R::voicedOpController() ? voiced : unvoiced;
    // A level of 0 dims the whole half and a level above 0 undoes it. Both answers are checked,
    // since a panel that is never told false would stay dim.
    EXPECT_TRUE(contains(onStateText(*page, half(which, {{{amp, env, level}, 0}})), "dimPanel(true, -, -)"));
    EXPECT_TRUE(contains(onStateText(*page, half(which, {{{amp, env, level}, 30}})), "dimPanel(false, -, -)"));
    const SynthPath prefix{op, i(4), which};
    const Strings dimmed{"dimItem(true, " + keyOf({fseq}) + ", -)", "dimItem(true, " + keyOf({fseq, trk}) + ", -)"};
    // The full list is compared, so a description of [fseq, on] must cause these two changes and
    // nothing else.
    EXPECT_EQ(onStateText(*page, fseqState(0, prefix)), dimmed);
    EXPECT_EQ(onStateText(*page, fseqState(std::nullopt, prefix)), dimmed) << "no parameter number counts as 0";
    EXPECT_EQ(onStateText(*page, fseqState(1, prefix)),
              (Strings{"dimItem(false, " + keyOf({fseq}) + ", -)", "dimItem(false, " + keyOf({fseq, trk}) + ", -)"}));
    // Without a performance no description arrives.
    EXPECT_FALSE(contains(onStateText(*page, State(State::Event::prefixChange(), prefix, {}, {}, {}, {})), dimmed[0]));
  }
}

TEST(FS1ROpPage, EditMenus) {
  const auto& vm = menu(FS1R::voicedOpController(), "FS1RVoicedOp");
  const auto& nm = menu(FS1R::unvoicedOpController(), "FS1RUnvoicedOp");
  EXPECT_EQ(vm.path, SynthPath{button});
  // The index 4 is that of operator 5, yet the paths come back relative to the half and are the
  // same as those taken from operator 1 below.
  const auto vPaths = vm.pathsFn(4);
  const auto nPaths = nm.pathsFn(4);
  EXPECT_EQ(vPaths.size(), 40u);
  EXPECT_EQ(nPaths.size(), 32u);
  EXPECT_TRUE(std::count(vPaths.begin(), vPaths.end(), SynthPath{fseq}));
  EXPECT_TRUE(std::count(nPaths.begin(), nPaths.end(), SynthPath{fseq}));
  // The voice parameter list's order, the same on every run: a clipboard outlives a page.
  std::vector<SynthPath> want;
  for (const auto& parm : FS1R::voiceParms()) {
    // Dropping the first three items, [op, i(0), voiced], leaves the path relative to the half:
    // [op, i(0), voiced, fseq] becomes [fseq].
    if (parm.path.starts({op, i(0), voiced})) want.push_back(parm.path.subpath(3));
  }
  EXPECT_EQ(vPaths, want);
  EXPECT_EQ(FS1R::halfPaths(voiced), want);

  // "Init" writes operator 1's initial values by relative path: the page of operator 5 puts
  // them under [op, i(4), voiced] only.
  const auto init = FS1R::voiceTruss()->allInitValues();
  // valuesTree pairs the two lists by position. A count equal to the number of paths shows that no
  // path occurs twice and none lost its value.
  const auto values = PatchControllerEffect::EditMenu::valuesTree(vPaths, vm.init(4));
  EXPECT_EQ(values.count(), vPaths.size());
  for (const auto& [path, v] : values) {
    EXPECT_FALSE(path.starts({op})) << "relative to the half";
    // A parameter without an initial value is expected to be written as 0, not left out.
    EXPECT_EQ(v, (init[SynthPath{op, i(0), voiced} + path].value_or(0))) << keyOf(path);
  }
  EXPECT_EQ(values[(SynthPath{amp, env, level})], 99);
  const auto unvoicedInit = nm.init(4);
  ASSERT_EQ(unvoicedInit.size(), nPaths.size());
  // One random number per path is needed, because the values are matched to the paths by position.
  EXPECT_EQ(nm.rand(4).size(), nPaths.size());
}

// ---- The voice editor ----

TEST(FS1RVoiceEditor, PagesAndSwitcher) {
  const auto& editor = FS1R::voiceController();
  const auto* paged = editor.pagedFields();
  ASSERT_NE(paged, nullptr);
  // The order of the labels is the order of the page indices: 0 to 7 are the operators, 8 is
  // "Common" and 15 is "N Freq". The keys further down have to follow the same order.
  EXPECT_EQ(FS1R::voicePageLabels(), (Strings{"Op 1", "Op 2", "Op 3", "Op 4", "Op 5", "Op 6", "Op 7", "Op 8", "Common", "V Osc", "V Amp",
                                              "V Freq", "Mods", "N Osc", "N Amp", "N Freq"}));
  const auto* switcherPanel = paged->builders.at(0).get<PatchControllerBuilder::Panel>();
  ASSERT_NE(switcherPanel, nullptr);
  EXPECT_EQ(switcherPanel->id, "switch");
  const auto* switcher = switcherPanel->items.at(0).items.at(0).get<Item::Switcher>();
  ASSERT_NE(switcher, nullptr);
  EXPECT_EQ(switcher->options, FS1R::voicePageLabels());
  EXPECT_EQ(switcher->cols, 4);

  const auto* map = paged->pages.get<PatchControllerPageSetup::Map>();
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->keys.size(), 16u);
  EXPECT_EQ(map->keys[8], SynthPath{common});
  EXPECT_EQ(map->keys[15], (SynthPath{unvoiced, freq}));
  // Sixteen keys need just nine controllers: the eight operator keys share the one under [op], and
  // the other eight have one each.
  EXPECT_EQ(map->pages.size(), 9u);
  // A page path ending in an index shows the controller of the path without it, with that
  // index: the eight operator pages are one controller.
  for (int k = 0; k < 8; ++k) {
    const auto [key, index] = map->keys[static_cast<std::size_t>(k)].pathPlusEndex();
    EXPECT_EQ(key, SynthPath{op});
    EXPECT_EQ(index, k);
  }
  ASSERT_NE(map->pages.at({op}), nullptr);
  EXPECT_EQ(fields(*map->pages.at({op})).prefix->path(4), (SynthPath{op, i(4)}));
  // Page indices again count as in the labels: 10 is "V Amp", a grid of eight copies, and 12 is
  // "Mods".
  EXPECT_EQ(builderIds(*paged->pages.page(10)).front(), "vc*8");
  EXPECT_EQ(builderIds(*paged->pages.page(12)), (Strings{"formant", "fm"}));

  // Index, graph and click.
  const auto& fm = *std::get<PatchControllerBuilder::Child>(paged->builders.at(1).kind).child;
  const auto* graph = fm.get<PatchController::Fm>();
  ASSERT_NE(graph, nullptr);
  // The graph's 88 algorithms must match the 88 pictures checked in the next test, as both are
  // chosen by the value of [algo].
  EXPECT_EQ(graph->algorithms.size(), 88u);
  EXPECT_EQ(graph->algoPath, SynthPath{algo});
  EXPECT_TRUE(graph->reverse);
  EXPECT_TRUE(graph->selectable);
  EXPECT_EQ(graph->operatorCount(), 8);

  Strings indexAnswers;
  const Effect::Listen* listen = nullptr;
  for (const auto& e : paged->effects) {
    // The editor passes its page index to the child named "algo" as it is, even 10, which is no
    // operator's page.
    if (const auto* c = e.get<Effect::IndexChange>()) indexAnswers = zv::testing::describeAll(c->fn(10));
    if (const auto* l = e.get<Effect::Listen>()) listen = l;
  }
  EXPECT_EQ(indexAnswers, Strings{"setIndex(algo, 10)"});
  ASSERT_NE(listen, nullptr);
  EXPECT_EQ(listen->path, SynthPath{op});
  // A click on the graph arrives as a state carrying the operator's index. The editor sets its own
  // page to that number, which works because operator k's page is page k: index 4 opens "Op 5".
  State clicked;
  clicked.index = 4;
  EXPECT_EQ(zv::testing::describeAll(listen->fn(clicked, {})), Strings{"setIndex(-, 4)"});
}

TEST(FS1RVoiceEditor, AlgorithmPictures) {
  const auto& editor = FS1R::voiceController();
  const auto* paged = editor.pagedFields();
  Strings setup;
  for (const auto& e : paged->effects) {
    if (const auto* s = e.get<Effect::Setup>()) {
      ASSERT_EQ(s->changes.size(), 1u);
      const auto* config = s->changes[0].get<PatchControllerAttrChange::ConfigCtrl>();
      ASSERT_NE(config, nullptr);
      EXPECT_EQ(config->path, SynthPath{algo});
      // The picture select is given its options at setup. Values count from 0 and file names from
      // 1, so value 0 shows "fs1r-algo-1.pdf" and 87 shows "fs1r-algo-88.pdf".
      const auto& span = std::get<PatchControllerConfigParam::Span>(config->param.kind).span;
      ASSERT_TRUE(span.isOptions());
      EXPECT_EQ(span.options().size(), 88u);
      EXPECT_EQ(span.options().at(0), "fs1r-algo-1.pdf");
      EXPECT_EQ(span.options().at(87), "fs1r-algo-88.pdf");
      EXPECT_EQ(std::get<ParmSpan::Options>(span.kind).url, FS1R::pictureFolder());
    }
  }
  // [algo] and the image select follow each other.
  const State at87 = replaced({{{algo}, 87}});
  // onStateText takes a patch page, and the editor is a paged one. Its effects are therefore put
  // into a page with nothing else in it.
  const auto effectsOnly = PatchController::patch(std::nullopt, std::nullopt, std::nullopt, {}, paged->effects);
  EXPECT_TRUE(contains(onStateText(effectsOnly, at87), "setValue(" + keyOf({algo}) + ", 87)"));
  // The other direction: calls the effect bound to the select directly. The value 0 is a real
  // choice, the first algorithm, and must be written, not taken for a missing value.
  const auto picked = [&] {
    Strings out;
    for (const auto& e : paged->effects) {
      if (const auto* c = e.get<Effect::ControlChange>(); c && c->path == SynthPath{algo}) {
        out = zv::testing::describeAll(c->fn(State(), {{{algo}, 0}}));
      }
    }
    return out;
  }();
  EXPECT_EQ(picked, Strings{"patchChange(params " + keyOf({algo}) + "=0)"});

  const auto* feed = std::get_if<PatchControllerBuilder::Panel>(&paged->builders.at(2).kind);
  ASSERT_NE(feed, nullptr);
  const auto* select = feed->items.at(0).items.at(0).get<Item::Basic>();
  // The select has an id but no parameter path, so nothing ties it to [algo] except the two
  // effects checked above.
  EXPECT_FALSE(select->path);
  EXPECT_EQ(select->id, SynthPath{algo});
  EXPECT_EQ(select->label, "Algorithm");
}

}  // namespace FS1ROpPagesTests
