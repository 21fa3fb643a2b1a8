// The pieces the four-operator voice pages share: operator paths, the operator envelope and
// its drawing, the operator box in the algorithm diagram.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Fixtures/AttrChangeText.h"
#include "Omberly/Op4/Op4.h"
#include "Omberly/Op4/Op4Pages.h"
#include "PageEffectsFixture.h"
#include "ZVAPI/Pages/DXAlgorithm.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Vocabulary/SynthPathItem.h"

// Names of this file stay its own where test files are compiled together.
namespace Op4PanelTests {

using namespace zv;
using namespace zv::sp;
using namespace PageEffects;
using PathCommand = PatchControllerDisplay::PathCommand;

namespace {

struct Drawn {
  std::vector<DisplayPoint> points;
  double scaleX = 0, scaleY = 0;
  std::size_t commandCount = 0;
};

// The points the envelope's lines reach and the scale applied to them at the end.
Drawn draw(const DisplayValues& values) {
  Drawn out;
  const auto commands = Omberly::Op4::envPathFn()(values);
  out.commandCount = commands.size();
  for (const auto& c : commands) {
    if (const auto* m = c.get<PathCommand::Move>()) out.points.push_back(m->to);
    if (const auto* l = c.get<PathCommand::AddLine>()) out.points.push_back(l->to);
    if (const auto* a = c.get<PathCommand::Apply>()) {
      if (a->commands.size() == 1) {
        if (const auto* s = std::get_if<PatchControllerDisplay::AffineTransformCommand::ScaledBy>(&a->commands[0].kind)) {
          out.scaleX = s->x;
          out.scaleY = s->y;
        }
      }
    }
  }
  return out;
}

// A plain envelope: every rate in the middle, sustain half way, full level, no shift.
DisplayValues envelope(std::initializer_list<std::pair<SynthPath, double>> changes) {
  DisplayValues values{{{attack}, 0.5}, {{decay, i(0)}, 0.5}, {{decay, i(1)}, 0.5}, {{decay, level}, 0.5}, {{release}, 0.5}, {{level}, 1.0}};
  for (const auto& [k, v] : changes) values.insert_or_assign(k, v);
  return values;
}

}  // namespace

TEST(Op4Panels, OperatorPaths) {
  struct Case {
    int n;
    SynthPath relative, full;
  };
  const Case cases[] = {
      {3, {extra, osc, mode}, {extra, op, i(3), osc, mode}},
      {0, {level, scale}, {voice, op, i(0), level, scale}},
      {2, {extra, fine}, {extra, op, i(2), fine}},
      {1, {decay, i(1)}, {voice, op, i(1), decay, i(1)}},
      // Only a leading `extra` names the additional data.
      {1, {level, extra}, {voice, op, i(1), level, extra}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Omberly::Op4::opPath(c.n, c.relative), c.full) << keyOf(c.relative);
    EXPECT_EQ(Omberly::Op4::opPath(c.n)(c.relative), c.full) << keyOf(c.relative);
  }
  EXPECT_EQ(Omberly::Op4::opPaths(2, {{attack}, {extra, shift}}), (std::vector<SynthPath>{{voice, op, i(2), attack}, {extra, op, i(2), shift}}));

  // Only plain controls' parameter paths move under the operator; ids, labels and displays
  // stay as made.
  using Item = PatchControllerPanelItem;
  const auto rows = Omberly::Op4::opItems(
      1, {{Item::knob("Level", SynthPath{level}), Item::knob("Coarse", std::nullopt, SynthPath{voice, op, i(1), coarse}),
           Item::label("?", ZVTextAlignment::leading, 11, true, SynthPath{op}), Omberly::Op4::envItem(1)}});
  const auto* levelKnob = rows[0][0].get<Item::Basic>();
  const auto* coarseKnob = rows[0][1].get<Item::Basic>();
  ASSERT_TRUE(levelKnob && coarseKnob);
  EXPECT_EQ(levelKnob->path, (SynthPath{voice, op, i(1), level}));
  EXPECT_FALSE(coarseKnob->path);
  EXPECT_EQ(coarseKnob->id, (SynthPath{voice, op, i(1), coarse}));
  EXPECT_EQ(rows[0][2].id(), SynthPath{op});
  EXPECT_EQ(rows[0][3].id(), SynthPath{env});
}

TEST(Op4Panels, EnvelopeDrawing) {
  const double shortRelease = 0.2 * 14.0 / 15.0;
  {
    const auto d = draw(envelope({}));
    ASSERT_EQ(d.commandCount, 9u);
    ASSERT_EQ(d.points.size(), 8u);
    // Without a shift the shape starts and ends on the floor.
    EXPECT_EQ(d.points[0], (DisplayPoint{0, 0}));
    EXPECT_EQ(d.points[1], (DisplayPoint{0, 0}));
    EXPECT_EQ(d.points[6], (DisplayPoint{1, 0}));
    EXPECT_EQ(d.points[7], (DisplayPoint{1, 0}));
    EXPECT_EQ(d.points[2].y, 1.0);
    EXPECT_NEAR(d.points[3].y, 0.5, 1e-12);
    EXPECT_NEAR(d.points[4].y, 0.25, 1e-12) << "a second decay that runs halves the level";
    EXPECT_EQ(d.scaleX, 1.0);
    EXPECT_EQ(d.scaleY, 1.0);
  }
  // The top attack rate rises straight up; rate 0 takes the whole width.
  EXPECT_EQ(draw(envelope({{{attack}, 1.0}})).points[2].x, 0.0);
  EXPECT_NEAR(draw(envelope({{{attack}, 0.0}})).points[2].x, 1.0, 1e-12);
  // A second decay of rate 0 holds the sustain level.
  {
    const auto d = draw(envelope({{{decay, i(1)}, 0.0}}));
    EXPECT_EQ(d.points[4].y, d.points[3].y);
    EXPECT_NEAR(d.points[4].x - d.points[3].x, 0.2, 1e-12);
  }
  // The top release rate drops straight down; release 1 of 15 lies 0.2 × 14/15 further on.
  EXPECT_EQ(draw(envelope({{{release}, 1.0}})).points[5].x, draw(envelope({{{release}, 1.0}})).points[4].x);
  {
    const auto d = draw(envelope({{{release}, 1.0 / 15}}));
    EXPECT_NEAR(d.points[5].x - d.points[4].x, shortRelease, 1e-12);
  }
  // The shift raises the floor the sustain is measured from.
  {
    const auto d = draw(envelope({{{shift}, 0.5}}));
    EXPECT_EQ(d.points[1], (DisplayPoint{0, 0.5}));
    EXPECT_NEAR(d.points[3].y, 1.0, 1e-12);
    EXPECT_EQ(d.points[6], (DisplayPoint{1, 0.5}));
    EXPECT_EQ(d.points[7], (DisplayPoint{1, 0}));
  }
  // Output level 0 flattens it.
  EXPECT_EQ(draw(envelope({{{level}, 0.0}})).scaleY, 0.0);
  // Nothing known at all still draws nine commands.
  EXPECT_EQ(draw({}).commandCount, 9u);
}

TEST(Op4Panels, EnvelopeItemReadsTheOperatorsParameters) {
  const auto item = Omberly::Op4::envItem(2);
  const auto* display = item.get<PatchControllerPanelItem::DisplayItem>();
  ASSERT_TRUE(display);
  EXPECT_EQ(display->label, std::optional<std::string>(""));
  EXPECT_EQ(display->id, SynthPath{env});
  struct Case {
    SynthPath source, key;
    double stored, shown;
  };
  const Case cases[] = {
      {{voice, op, i(2), attack}, {attack}, 31, 1.0},
      {{voice, op, i(2), decay, i(0)}, {decay, i(0)}, 0, 0.0},
      {{voice, op, i(2), decay, i(1)}, {decay, i(1)}, 31, 1.0},
      {{voice, op, i(2), decay, level}, {decay, level}, 15, 1.0},
      {{voice, op, i(2), release}, {release}, 15, 1.0},
      {{voice, op, i(2), level}, {level}, 99, 1.0},
      {{extra, op, i(2), shift}, {shift}, 3, 0.75},
  };
  ASSERT_EQ(display->maps.size(), std::size(cases));
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    const auto* src = display->maps[k].get<PatchControllerDisplayMap::Src>();
    ASSERT_TRUE(src) << k;
    EXPECT_EQ(src->path, cases[k].source) << k;
    EXPECT_EQ(display->maps[k].displayKey(), cases[k].key) << k;
    EXPECT_DOUBLE_EQ(display->maps[k].map(cases[k].stored), cases[k].shown) << k;
  }
}

TEST(Op4Panels, OperatorBox) {
  using Effect = PatchControllerEffect;
  const auto box = Omberly::Op4::MiniOp::controller(
      2, Effect::patchChange(SynthPath{voice, op, i(2), coarse}, Effect::ValueFn([](int) { return PatchControllerAttrChanges{}; })), "DX100Op",
      {{attack}, {extra, wave}});
  EXPECT_EQ(onIndex(box, 2), (Strings{"setCtrlLabel(" + keyOf({op}) + ", 3)"}));

  const SynthPath onPath{voice, op, i(2), on};
  EXPECT_TRUE(contains(onStateText(box, replaced({{onPath, 0}})), "dimPanel(true, -, -)"));
  EXPECT_TRUE(contains(onStateText(box, replaced({{onPath, 1}})), "dimPanel(false, -, -)"));

  const auto& m = menu(box, "DX100Op");
  EXPECT_EQ(m.path, SynthPath{env});
  EXPECT_EQ(m.pathsFn(2), (std::vector<SynthPath>{{voice, op, i(2), attack}, {extra, op, i(2), wave}}));
  EXPECT_EQ(m.pasteboardType(), "com.mrkwl.DX100Op");

  // The diagram puts one box in each of the eight algorithms' four operators.
  const auto diagram = Omberly::Op4::algoCtrlr([](int n) { return Omberly::DX100::Voice::Controller::miniOpController(n); });
  const auto* fm = diagram.get<PatchController::Fm>();
  ASSERT_TRUE(fm);
  EXPECT_EQ(fm->algorithms.size(), 8u);
  EXPECT_EQ(fm->operatorCount(), 4);
  EXPECT_EQ(fm->algoPath, (SynthPath{voice, algo}));
  EXPECT_FALSE(fm->reverse || fm->selectable || fm->maps);
}

}  // namespace Op4PanelTests
