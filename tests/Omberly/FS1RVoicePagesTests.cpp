// The FS1R algorithm table, the envelope displays and the pages of the whole voice (common
// and modulation pages), as values: what they hold and what their effects answer.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Omberly/FS1R/FS1R.h"
#include "Omberly/FS1R/FS1RPages.h"
#include "PageEffectsFixture.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"

// Names of this file stay its own where test files are compiled together.
namespace FS1RVoicePagesTests {

using namespace zv;
using namespace zv::sp;
namespace FS1R = Omberly::FS1R;
using namespace PageEffects;
using Item = PatchControllerPanelItem;
using State = PatchControllerState;

namespace {

// The item must be a display item, as the pointer is dereferenced without a check.
const Item::DisplayItem& displayOf(const Item& item) { return *item.get<Item::DisplayItem>(); }

/// What the display is fed from parameter values (relative to its page): maps whose source
/// holds no value feed nothing.
DisplayValues fed(const Item& item, const SynthPathInts& values) {
  // The result is keyed by the display's own keys and not by the source paths, and each raw value
  // has passed through its map. Maps that are not of the Src kind are skipped.
  DisplayValues out;
  for (const auto& m : displayOf(item).maps) {
    const auto* src = m.get<PatchControllerDisplayMap::Src>();
    if (!src) continue;
    if (const auto v = values[src->path]) out[m.displayKey()] = m.map(*v);
  }
  return out;
}

/// The drawn points in display coordinates, after the drawing's own transform.
std::vector<DisplayPoint> drawn(const Item& item, const SynthPathInts& values) {
  using Cmd = PatchControllerDisplay::PathCommand;
  // Points are collected in command order, and an Apply transforms the ones gathered so far.
  // Points added after it stay untouched, so the order of the commands decides the result.
  std::vector<DisplayPoint> points;
  for (const auto& c : displayOf(item).display.commands(fed(item, values))) {
    if (const auto* m = c.get<Cmd::Move>()) points.push_back(m->to);
    if (const auto* l = c.get<Cmd::AddLine>()) points.push_back(l->to);
    if (const auto* a = c.get<Cmd::Apply>()) {
      const auto t = PatchControllerDisplay::AffineTransform::of(a->commands);
      for (auto& p : points) p = t.apply(p);
    }
  }
  return points;
}

std::vector<double> xs(const std::vector<DisplayPoint>& points) {
  std::vector<double> out;
  for (const auto& p : points) out.push_back(p.x);
  return out;
}

// Gives all four times the value t and all four levels the value l. The start level at index -1 is
// left out, as only the pitch envelope has one, and tests add it where needed.
SynthPathInts envValues(int t, int l) {
  SynthPathInts v;
  for (int k = 0; k < 4; ++k) {
    v.set({sp::time, i(k)}, t);
    v.set({level, i(k)}, l);
  }
  return v;
}

/// A description handed in by the performance at `path` with parameter number `p`.
State paramState(const SynthPath& path, std::optional<int> p, const std::optional<SynthPath>& prefix = std::nullopt) {
  // Only the number p of the description is filled in, since that is what carries the value to the
  // page's effects. Without a prefix the state stands for a page that is not nested.
  SynthPathMap<Parm> params;
  Parm parm;
  parm.p = p;
  params.emplace(path, parm);
  return State(State::Event::paramsChange({path}), prefix, std::move(params), {}, {}, {});
}

// Joins the rows of a builder into one list, for panels where the split into rows does not matter.
Strings labels(const PatchController& page, const std::string& id) {
  Strings out;
  for (const auto& row : rowsOf(builder(page, id))) out.insert(out.end(), row.begin(), row.end());
  return out;
}

}  // namespace

// ---- Algorithms ----

TEST(FS1RAlgorithms, TableShape) {
  const auto& algos = FS1R::algorithms();
  ASSERT_EQ(algos.size(), 88u);
  for (const auto& a : algos) EXPECT_EQ(a.ops.size(), 8u);

  std::map<std::size_t, int> byOutputs;
  std::size_t outputs = 0;
  for (const auto& a : algos) {
    ++byOutputs[a.outputOps.size()];
    outputs += a.outputOps.size();
  }
  // Maps a number of output operators to how many algorithms have it. The counts add up to 88, and
  // weighted by their keys (1 * 2 + 2 * 7 + 3 * 25 and so on) they give the 354 below.
  EXPECT_EQ(byOutputs, (std::map<std::size_t, int>{{1, 2}, {2, 7}, {3, 25}, {4, 26}, {5, 14}, {6, 10}, {7, 3}, {8, 1}}));
  EXPECT_EQ(outputs, 354u);
  EXPECT_EQ(algos[0].outputOps.size(), 8u) << "algorithm 1 has no modulation";

  // The numbers are the algorithms' own, counted from 1, hence n - 1 as the index. These three
  // have no feedback, and the others have exactly one source.
  for (int n : {4, 5, 66}) EXPECT_TRUE(algos[static_cast<std::size_t>(n - 1)].feedbackSrcOps.empty()) << n;
  for (std::size_t n = 1; n <= 88; ++n) {
    if (n == 4 || n == 5 || n == 66) continue;
    EXPECT_EQ(algos[n - 1].feedbackSrcOps.size(), 1u) << n;
  }
}

TEST(FS1RAlgorithms, Routings) {
  const auto& algos = FS1R::algorithms();
  // Takes an algorithm number from 1, while operators within an algorithm are counted from 0.
  auto at = [&](int n) -> const DXAlgorithm& { return algos.at(static_cast<std::size_t>(n - 1)); };
  // The operator that feeds back is itself an output: into itself, or the top of its chain.
  const std::vector<std::pair<int, std::pair<int, int>>> feedback{{1, {0, 0}}, {12, {4, 2}}, {14, {3, 2}}, {55, {0, 0}}};
  for (const auto& [n, loop] : feedback) {
    const auto& src = at(n).ops[static_cast<std::size_t>(loop.first)];
    // Feedback is kept apart from normal outputs, so an operator whose sole connection is feedback
    // still counts as an output of the algorithm.
    EXPECT_TRUE(src.outputs.empty()) << n;
    EXPECT_EQ(src.feedbackOutputs, std::vector<int>{loop.second}) << n;
    EXPECT_TRUE(std::count(at(n).outputOps.begin(), at(n).outputOps.end(), loop.first)) << n;
  }
  EXPECT_EQ(at(12).ops[2].outputs, std::vector<int>{3});
  EXPECT_EQ(at(12).ops[3].outputs, std::vector<int>{4});

  EXPECT_EQ(at(66).outputOps, std::vector<int>{7});
  EXPECT_EQ(at(66).opHeight, 8);
  // A single chain through all eight operators, which is why the height is 8 and only operator 7
  // is heard.
  for (int k = 0; k < 7; ++k) EXPECT_EQ(at(66).ops[static_cast<std::size_t>(k)].outputs, std::vector<int>{k + 1});

  EXPECT_EQ(at(68).outputOps, std::vector<int>{7});
  EXPECT_EQ(at(68).ops[7].inputs, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(at(54).ops[7].inputs, (std::vector<int>{2, 3, 4, 5, 6}));
  EXPECT_EQ(at(80).ops[0].outputs, (std::vector<int>{2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(at(80).ops[1].outputs, (std::vector<int>{2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(at(88).ops[2].outputs, (std::vector<int>{3, 4, 5, 6, 7}));
}

TEST(FS1RAlgorithms, OneTableForConcurrentReaders) {
  // Sized before the threads start, so each one writes its own element and needs no lock. The
  // joins come before the elements are read.
  std::vector<const void*> seen(4);
  std::vector<std::thread> readers;
  for (std::size_t k = 0; k < seen.size(); ++k) readers.emplace_back([&seen, k] { seen[k] = &FS1R::algorithms(); });
  for (auto& t : readers) t.join();
  for (const auto* p : seen) EXPECT_EQ(p, &FS1R::algorithms());
}

// ---- Envelope displays ----

TEST(FS1REnvelopeDisplays, PitchAndFilterItem) {
  const auto [item, menuEffect] = FS1R::envItem("Pitch EG");
  const auto& d = displayOf(item);
  EXPECT_EQ(d.label, "Pitch EG");
  EXPECT_EQ(d.id, SynthPath{env});
  // One start level and then a time and a level for each of four points: 1 + 2 * 4 = 9. Even
  // positions are therefore levels and odd ones times.
  ASSERT_EQ(d.maps.size(), 9u);
  EXPECT_EQ(d.maps[0].get<PatchControllerDisplayMap::Src>()->path, (SynthPath{level, i(-1)}));
  EXPECT_EQ(d.maps[0].displayKey(), (SynthPath{start, level}));
  EXPECT_EQ(d.maps[8].displayKey(), (SynthPath{level, i(3)}));
  // A time maps 0 to 99 onto at most 1. A level is centred on 50, so 0, 50 and 100 become -1, 0
  // and 1.
  EXPECT_DOUBLE_EQ(d.maps[1].map(99), 1.0);   // a time
  EXPECT_DOUBLE_EQ(d.maps[2].map(0), -1.0);   // a level
  EXPECT_DOUBLE_EQ(d.maps[2].map(50), 0.0);
  EXPECT_DOUBLE_EQ(d.maps[0].map(100), 1.0);

  const auto* menu = menuEffect.get<PatchControllerEffect::EditMenu>();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->type, "FS1REnvelope");
  EXPECT_EQ(menu->path, SynthPath{env});
  const auto paths = menu->pathsFn(0);
  EXPECT_EQ(paths.size(), 8u);
  EXPECT_EQ(paths.front(), (SynthPath{sp::time, i(0)}));
  EXPECT_EQ(paths[1], (SynthPath{level, i(0)}));
  EXPECT_EQ(std::count(paths.begin(), paths.end(), SynthPath{level, i(-1)}), 0) << "the start level is not copied";
  // The shared envelope menu offers neither initial nor random values, unlike the frequency
  // envelope's menu.
  EXPECT_FALSE(menu->init);
  EXPECT_FALSE(menu->rand);
}

TEST(FS1REnvelopeDisplays, PitchAndFilterDrawing) {
  const auto [item, menu] = FS1R::envItem("Filter EG");
  // -0.05 lead-in, start, points 0-2, the hold, point 3, the end and the lead-out.
  const auto zero = drawn(item, envValues(0, 50));
  ASSERT_EQ(zero.size(), 9u);
  // With all times at 0 the first points collapse onto x = 0. The hold keeps its width of 0.2 and
  // the line then runs on to 1.
  EXPECT_EQ(xs(zero), (std::vector<double>{-0.05, 0, 0, 0, 0, 0.2, 0.2, 1, 1.05}));
  const auto full = drawn(item, envValues(99, 50));
  const auto fx = xs(full);
  // At full time each of the four segments is 0.2 wide, and with the hold they fill the width
  // exactly. Reading starts at entry 2 because lead-in and start come first.
  const std::vector<double> want{0.2, 0.4, 0.6, 0.8, 1.0};
  for (std::size_t k = 0; k < want.size(); ++k) EXPECT_NEAR(fx[k + 2], want[k], 1e-9) << k;

  // Levels 0, 50 and 100 draw at the bottom, the centre and the top.
  for (const auto& [raw, y] : std::vector<std::pair<int, double>>{{0, 0.0}, {50, 0.5}, {100, 1.0}}) {
    // Entry 2 is point 0. The height is the mapped level moved from -1..1 to 0..1.
    EXPECT_NEAR(drawn(item, envValues(10, raw))[2].y, y, 1e-9) << raw;
  }
  // The filter envelope has no start level: it starts on the centre line; the pitch
  // envelope starts at its L0.
  SynthPathInts noStart = envValues(10, 100);
  // No value is fed for the start level, so the drawing falls back on the centre. A fed 0 is
  // different and draws at the bottom.
  EXPECT_NEAR(drawn(item, noStart)[1].y, 0.5, 1e-9);
  noStart.set({level, i(-1)}, 0);
  EXPECT_NEAR(drawn(item, noStart)[1].y, 0.0, 1e-9);
}

TEST(FS1REnvelopeDisplays, FrequencyEnvelope) {
  const Item& item = FS1R::freqEnvItem();
  EXPECT_EQ(displayOf(item).label, "Freq EG");
  EXPECT_EQ(displayOf(item).maps.size(), 4u);
  // Attack and decay at 99 each take half of the width, so the peak lies at 0.5 and the end of the
  // decay at 1.0.
  SynthPathInts v{{{freq, env, innit}, 0}, {{freq, env, attack, level}, 100}, {{freq, env, attack}, 99}, {{freq, env, decay}, 99}};
  const auto points = drawn(item, v);
  // Start, attack at 0.5, decay back to the centre line at 1.0; no sustain hold.
  ASSERT_EQ(points.size(), 6u);
  EXPECT_NEAR(points[1].y, 0.0, 1e-9);
  EXPECT_NEAR(points[2].x, 0.5, 1e-9);
  EXPECT_NEAR(points[2].y, 1.0, 1e-9);
  EXPECT_NEAR(points[3].x, 1.0, 1e-9);
  EXPECT_NEAR(points[3].y, 0.5, 1e-9);

  const auto* menu = FS1R::freqEnvMenu().get<PatchControllerEffect::EditMenu>();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->type, "FS1RFreqEnvelope");
  EXPECT_EQ(menu->pathsFn(0),
            (std::vector<SynthPath>{{freq, env, innit}, {freq, env, attack, level}, {freq, env, attack}, {freq, env, decay}}));
  // The values follow the order of pathsFn: two levels, then two times.
  EXPECT_EQ(menu->init(0), (std::vector<int>{0, 0, 20, 20}));
  // 200 calls give 800 values, enough for over 50 different ones out of 100 unless the generator
  // is stuck or confined to a narrow range.
  std::set<int> drawnValues;
  for (int k = 0; k < 200; ++k) {
    const auto r = menu->rand(0);
    ASSERT_EQ(r.size(), 4u);
    drawnValues.insert(r.begin(), r.end());
  }
  EXPECT_GE(*drawnValues.begin(), 0);
  EXPECT_LE(*drawnValues.rbegin(), 99);
  EXPECT_GT(drawnValues.size(), 50u) << "values spread over the range";
}

// ---- Common page ----

TEST(FS1RCommonPage, Structure) {
  const auto& page = FS1R::voiceCommonController();
  EXPECT_EQ(builderIds(page), (Strings{"pitch", "filter", "filter2", "lfo1", "lfo2", "cat", "level"}));
  for (const auto& b : fields(page).builders) {
    if (const auto* c = b.get<PatchControllerBuilder::Child>()) {
      EXPECT_EQ(c->color, 1);
    }
    if (const auto* p = b.get<PatchControllerBuilder::Panel>()) {
      EXPECT_EQ(p->color, 1) << p->id;
    }
  }
  EXPECT_EQ(labels(page, "level"), (Strings{"Level Adj 1@_adjust_op_0_level", "2@_adjust_op_1_level", "3@_adjust_op_2_level",
                                            "4@_adjust_op_3_level", "5@_adjust_op_4_level", "6@_adjust_op_5_level",
                                            "7@_adjust_op_6_level", "8@_adjust_op_7_level"}));
  EXPECT_EQ(labels(page, "lfo2"), (Strings{"LFO 2@_lfo_1_wave", "Speed@_lfo_1_rate", "Phase@_lfo_1_phase", "Key Sync@_lfo_1_key_sync"}));
  EXPECT_EQ(fields(page).layout.size(), 7u);

  const auto& pitchEnv = child(page, "pitch");
  EXPECT_EQ(fields(pitchEnv).prefix->get<PatchControllerPrefix::Fixed>()->path, (SynthPath{pitch, env}));
  const auto pitchRows = rowsOf(builder(pitchEnv, ""));
  EXPECT_EQ(pitchRows[0].front(), "display");
  // The first level sits at index -1, which the key text writes as _level__1. L1 to L4 follow at 0
  // to 3.
  EXPECT_EQ(pitchRows[1], (Strings{"Velocity@_velo", "L0@_level__1", "L1@_level_0", "L2@_level_1", "L3@_level_2", "L4@_level_3",
                                   "T Scale@_time_scale"}));
  const auto filterRows = rowsOf(builder(child(page, "filter"), ""));
  EXPECT_EQ(filterRows[1][0], "Velocity@_depth_velo");
  for (const auto& row : filterRows) EXPECT_FALSE(contains(row, "L0@_level__1")) << "the filter envelope has no L0";
  EXPECT_EQ(menu(pitchEnv, "FS1REnvelope").pathsFn(0).size(), 8u);

  // Every control of the page names a parameter of the voice.
  const auto& parms = FS1R::voiceTruss()->parms;
  // Controls on the envelope pages have relative paths, so the page's prefix is added before the
  // lookup: {velo} becomes {pitch, env, velo}. The panels checked afterwards already hold full
  // paths.
  for (const auto& [prefix, ctrl] : std::vector<std::pair<SynthPath, const PatchController*>>{
           {{pitch, env}, &pitchEnv}, {{sp::filter, env}, &child(page, "filter")}}) {
    for (const auto& row : fields(*ctrl).builders.front().get<PatchControllerBuilder::Grid>()->items) {
      for (const auto& it : row.items) {
        // The display in the first row is not a Basic item and has no parameter to look up.
        if (const auto* b = it.get<Item::Basic>()) {
          EXPECT_TRUE(parms.count(prefix + *b->path)) << keyOf(prefix + *b->path);
        }
      }
    }
  }
  for (const auto& id : {"filter2", "lfo1", "lfo2", "cat", "level"}) {
    for (const auto& row : std::get<PatchControllerBuilder::Panel>(builder(page, id).kind).items) {
      for (const auto& it : row.items) EXPECT_TRUE(parms.count(*it.get<Item::Basic>()->path)) << keyOf(*it.get<Item::Basic>()->path);
    }
  }
}

TEST(FS1RCommonPage, FilterSwitchDimsWhatWorksThroughTheFilter) {
  const auto& page = FS1R::voiceCommonController();
  // The value arrives as the number of the performance's description. A filter that is off dims
  // both filter panels and also lfo2.
  EXPECT_EQ(onStateText(page, paramState({sp::filter, on}, 0)),
            (Strings{"dimPanel(true, filter, -)", "dimPanel(true, filter2, -)", "dimPanel(true, lfo2, -)"}));
  EXPECT_EQ(onStateText(page, paramState({sp::filter, on}, 1)),
            (Strings{"dimPanel(false, filter, -)", "dimPanel(false, filter2, -)", "dimPanel(false, lfo2, -)"}));
  // Outside a performance no description arrives: nothing fires.
  EXPECT_TRUE(onStateText(page, State(State::Event::prefixChange(), std::nullopt, {}, {}, {}, {})).empty());
  // A description for another path must not trigger the effect either.
  EXPECT_TRUE(onStateText(page, paramState({fseq, on}, 0)).empty());
}

// ---- Modulation page ----

TEST(FS1RModPage, TwoBlocksOfFiveRows) {
  const auto& page = FS1R::voiceModController();
  EXPECT_EQ(builderIds(page), (Strings{"formant", "fm"}));
  for (const auto& [id, title] : {std::pair{"formant", "Formant Control"}, std::pair{"fm", "FM Control"}}) {
    const auto& block = child(page, id);
    EXPECT_EQ(builderIds(block), (Strings{"mod*5", "label"}));
    EXPECT_EQ(rowsOf(builder(block, "label"))[0][0], std::string(title) + "#-");
    const auto* rows = fields(block).builders[0].get<PatchControllerBuilder::Children>();
    const auto* prefix = fields(*rows->child).prefix->get<PatchControllerPrefix::Index>();
    ASSERT_NE(prefix, nullptr);
    // The id is a character pointer, so it is compared through std::string. Comparing the pointers
    // would test addresses and not text.
    EXPECT_EQ(prefix->path, (SynthPath{id == std::string("fm") ? fm : formant, ctrl}));
    EXPECT_EQ(rowsOf(builder(*rows->child, ""))[0],
              (Strings{"Op@_op", "V/N@_unvoiced", (id == std::string("fm") ? "FM Dest" : "Formant Dest") + std::string("@_dest"), "Depth@_depth"}));
  }
}

TEST(FS1RModPage, RowDimmedExactlyWhenItDoesNothing) {
  const auto row = FS1R::modCtrlRowController("FM Dest", fm);
  struct Case {
    int dest, depth;
    bool dimmed;
  };
  // With destination 0 the row is dimmed whatever the depth. Destination 1 has its neutral depth
  // at 64, so 63 and 65 both light the row. Destination 3 with depth 0 is lit, so a depth of 0
  // does not count as no effect.
  for (const auto& c : {Case{0, 0, true}, Case{0, 100, true}, Case{1, 64, true}, Case{1, 63, false}, Case{1, 65, false}, Case{3, 0, false}}) {
    const SynthPath at{fm, ctrl, i(2)};
    // The values lie under the full path of row 2, and the state names that path as prefix so that
    // the row can read them as its own.
    const auto out = onStateText(row, replaced({{at + SynthPath{dest}, c.dest}, {at + SynthPath{depth}, c.depth}}, at, 2));
    EXPECT_EQ(out, Strings{std::string("dimPanel(") + (c.dimmed ? "true" : "false") + ", -, -)"}) << c.dest << " " << c.depth;
  }
}

}  // namespace FS1RVoicePagesTests
