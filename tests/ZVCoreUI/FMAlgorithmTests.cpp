#include <gtest/gtest.h>

#include <QLabel>
#include <QPainterPath>

#include "ControlSpy.h"
#include "Screenshot.h"
#include "ZVCore/UI/ColorGuide.h"
#include "ZVCore/UI/FMAlgorithmControl.h"
#include "ZVCore/UI/RxColorManager.h"
#include "ZVCore/UI/ViewExtensions.h"

// Names of this file stay its own where test files are compiled together.
namespace FMAlgorithmTests {

using namespace zv;
using Table = std::vector<DXAlgorithm::OpDict>;
using Points = std::vector<QPointF>;

namespace {

// The worked example: 1 and 2 are carriers, 3 modulates both, 4 modulates 3 and itself.
DXAlgorithm example() { return DXAlgorithm(Table{{}, {}, {{"outs", {1, 2}}}, {{"outs", {3}}, {"feedOuts", {4}}}}); }

// The 32 algorithms of a six-operator FM instrument, operators numbered from 1: for each
// operator its outputs, and the operator whose output feeds back.
struct Algo {
  std::vector<std::vector<int>> outs;
  int feedFrom, feedTo;
};
const std::vector<Algo>& dx7() {
  static const std::vector<Algo> table = {
      {{{}, {1}, {}, {3}, {4}, {5}}, 6, 6},          {{{}, {1}, {}, {3}, {4}, {5}}, 2, 2},
      {{{}, {1}, {2}, {}, {4}, {5}}, 6, 6},          {{{}, {1}, {2}, {}, {4}, {5}}, 4, 6},
      {{{}, {1}, {}, {3}, {}, {5}}, 6, 6},           {{{}, {1}, {}, {3}, {}, {5}}, 5, 6},
      {{{}, {1}, {}, {3}, {3}, {5}}, 6, 6},          {{{}, {1}, {}, {3}, {3}, {5}}, 4, 4},
      {{{}, {1}, {}, {3}, {3}, {5}}, 2, 2},          {{{}, {1}, {2}, {}, {4}, {4}}, 3, 3},
      {{{}, {1}, {2}, {}, {4}, {4}}, 6, 6},          {{{}, {1}, {}, {3}, {3}, {3}}, 2, 2},
      {{{}, {1}, {}, {3}, {3}, {3}}, 6, 6},          {{{}, {1}, {}, {3}, {4}, {4}}, 6, 6},
      {{{}, {1}, {}, {3}, {4}, {4}}, 2, 2},          {{{}, {1}, {1}, {3}, {1}, {5}}, 6, 6},
      {{{}, {1}, {1}, {3}, {1}, {5}}, 2, 2},         {{{}, {1}, {1}, {1}, {4}, {5}}, 3, 3},
      {{{}, {1}, {2}, {}, {}, {4, 5}}, 6, 6},        {{{}, {}, {1, 2}, {}, {4}, {4}}, 3, 3},
      {{{}, {}, {1, 2}, {}, {}, {4, 5}}, 3, 3},      {{{}, {1}, {}, {}, {}, {3, 4, 5}}, 6, 6},
      {{{}, {}, {2}, {}, {}, {4, 5}}, 6, 6},         {{{}, {}, {}, {}, {}, {3, 4, 5}}, 6, 6},
      {{{}, {}, {}, {}, {}, {4, 5}}, 6, 6},          {{{}, {}, {2}, {}, {4}, {4}}, 6, 6},
      {{{}, {}, {2}, {}, {4}, {4}}, 3, 3},           {{{}, {1}, {}, {3}, {4}, {}}, 5, 5},
      {{{}, {}, {}, {3}, {}, {5}}, 6, 6},            {{{}, {}, {}, {3}, {4}, {}}, 5, 5},
      {{{}, {}, {}, {}, {}, {5}}, 6, 6},             {{{}, {}, {}, {}, {}, {}}, 6, 6},
  };
  return table;
}

std::vector<DXAlgorithm> dx7Algorithms() {
  std::vector<DXAlgorithm> out;
  for (const Algo& a : dx7()) {
    Table t(6);
    for (std::size_t k = 0; k < 6; ++k) t[k]["outs"] = a.outs[k];
    t[static_cast<std::size_t>(a.feedFrom - 1)]["feedOuts"] = {a.feedTo};
    out.emplace_back(t);
  }
  return out;
}

Points pointsOf(const QPainterPath& path, int from, int count) {
  Points out;
  for (int k = from; k < from + count && k < path.elementCount(); ++k) out.emplace_back(path.elementAt(k).x, path.elementAt(k).y);
  return out;
}

void expectNear(const Points& got, const Points& expected, const char* what) {
  ASSERT_EQ(got.size(), expected.size()) << what;
  for (std::size_t k = 0; k < got.size(); ++k) {
    EXPECT_NEAR(got[k].x(), expected[k].x(), 0.01) << what << " " << k;
    EXPECT_NEAR(got[k].y(), expected[k].y(), 0.01) << what << " " << k;
  }
}

// Where the path has a subpath starting at the point, its points from there.
Points subpathFrom(const QPainterPath& path, QPointF start, int count) {
  for (int k = 0; k < path.elementCount(); ++k) {
    const auto e = path.elementAt(k);
    if (e.isMoveTo() && std::abs(e.x - start.x()) < 0.01 && std::abs(e.y - start.y()) < 0.01) return pointsOf(path, k, count);
  }
  return {};
}

const ColorGuide& guide() {
  static const ColorGuide g(std::vector<std::string>{"#db8a2d", "#15a9e8", "#ec9a2c"});
  return g;
}

// A diagram with one labelled box per operator, coloured as a page colours it.
template <class Control = FMAlgorithmControl>
Control* diagram(QWidget* parent, int ops, QRect frame) {
  auto* c = new Control("", parent);
  c->setGeometry(frame);
  for (int k = 0; k < ops; ++k) {
    auto* editor = new QLabel(QString::number(k + 1));
    editor->setAlignment(Qt::AlignCenter);
    c->addOpContainer(editor);
  }
  RxColorController::colorItem(c, guide(), 0, true);
  c->setOpBackgroundColor(guide().panelBackgroundColor(1));
  return c;
}

}  // namespace

TEST(FMAlgorithmControl, WorkedExample) {
  ZVLayerView window;
  setBackgroundColor(&window, guide().panelBackgroundColor(0));
  auto* c = diagram(&window, 4, {0, 0, 300, 200});
  showActive(window, 300, 200);
  c->setAlgorithms({example()});
  EXPECT_FALSE(c->algorithm());  // the list alone shows nothing
  c->setValue(0);
  ASSERT_TRUE(c->algorithm());
  EXPECT_DOUBLE_EQ(c->opWidth(), 143.5);
  EXPECT_DOUBLE_EQ(c->opHeight(), 57);
  EXPECT_DOUBLE_EQ(c->maxOpWidth(), 150);
  EXPECT_DOUBLE_EQ(c->maxOpHeight(), 57);
  EXPECT_EQ(c->opFrame(0).center(), QPointF(71.75, 163.5));
  EXPECT_EQ(c->opFrame(1).center(), QPointF(223.25, 163.5));
  EXPECT_EQ(c->opFrame(2).center(), QPointF(147.5, 98.5));
  EXPECT_EQ(c->opFrame(3).center(), QPointF(147.5, 33.5));
  // The widgets sit on the frames, the editors 2 px inside.
  EXPECT_EQ(c->opContainers()[1]->geometry(), QRect(152, 135, 143, 57));
  EXPECT_EQ(c->opContainers()[1]->findChild<QLabel*>()->geometry(), QRect(2, 2, 139, 53));

  expectNear(subpathFrom(c->connectionsPath(), {147.5, 127}, 4), {{147.5, 127}, {147.5, 131}, {71.75, 131}, {71.75, 135}}, "2 to 0");
  expectNear(subpathFrom(c->connectionsPath(), {71.75, 192}, 4), {{71.75, 192}, {71.75, 196}, {150, 196}, {150, 200}}, "carrier 0");
  expectNear(pointsOf(c->feedbackPath(), 0, 6),
             {{147.5, 62}, {147.5, 66}, {223.25, 66}, {223.25, 1}, {147.5, 1}, {147.5, 5}}, "feedback");
  EXPECT_TRUE(saveScreenshot(window, "fm-worked-example"));

  // Out of range: nothing changes.
  const QRectF before = c->opFrame(0);
  c->setAlgorithms({example(), DXAlgorithm(Table(4))});
  c->setValue(2);
  c->setValue(-1);
  EXPECT_EQ(c->algorithm()->ops[2].outputs, (std::vector<int>{0, 1}));
  EXPECT_EQ(c->opFrame(0), before);

  c->setReverseLayout(true);
  EXPECT_DOUBLE_EQ(c->opFrame(0).left(), 151.5);
  EXPECT_DOUBLE_EQ(c->opFrame(1).left(), 0);
  EXPECT_DOUBLE_EQ(c->opFrame(2).left(), 75.75);
  EXPECT_DOUBLE_EQ(c->opFrame(3).left(), 75.75);
  EXPECT_TRUE(saveScreenshot(window, "fm-worked-example-reversed"));
}

TEST(FMAlgorithmControl, BoxSizesFromColumnsAndRows) {
  QWidget window;
  // Six carriers, one of them under a stack of two: 6 columns, 3 rows.
  Table wide(8);
  wide[6]["outs"] = {1};
  wide[7]["outs"] = {7};
  auto* a = diagram(&window, 8, {0, 0, 400, 300});
  // Three carriers, one under a stack of three: 3 columns, 4 rows.
  Table tall(6);
  tall[3]["outs"] = {1};
  tall[4]["outs"] = {4};
  tall[5]["outs"] = {5};
  auto* b = diagram(&window, 6, {0, 300, 400, 120});
  showActive(window, 400, 420);
  a->setAlgorithms({DXAlgorithm(wide)});
  a->setValue(0);
  EXPECT_NEAR(a->opWidth(), 59.17, 0.005);
  EXPECT_NEAR(a->opHeight(), 59.17, 0.005);
  b->setAlgorithms({DXAlgorithm(tall)});
  b->setValue(0);
  EXPECT_NEAR(b->opWidth(), 126.33, 0.005);
  EXPECT_DOUBLE_EQ(b->opHeight(), 20.75);

  // Too narrow for the branches side by side: more columns, but never more than the operators,
  // and a frame narrower than that keeps the smallest boxes.
  auto* c = diagram(&window, 6, {0, 0, 200, 100});
  c->show();
  c->setAlgorithms({DXAlgorithm(Table(6))});
  c->setValue(0);
  EXPECT_NEAR(c->opWidth(), (200 - (5 + 8 * 5)) / 6.0, 1e-9);
  c->resize(20, 100);
  EXPECT_EQ(c->opWidth(), 0);  // the gaps alone are wider than the frame
  EXPECT_EQ(c->opHeight(), 0);
}

TEST(FMAlgorithmControl, AllThirtyTwoAlgorithms) {
  const auto algorithms = dx7Algorithms();
  ASSERT_EQ(algorithms.size(), 32u);
  ZVLayerView window;
  setBackgroundColor(&window, guide().panelBackgroundColor(0));
  const int w = 240, h = 200, gap = 8;
  std::vector<FMAlgorithmControl*> diagrams;
  for (int k = 0; k < 32; ++k) {
    auto* c = diagram(&window, 6, {gap + (k % 8) * (w + gap), gap + (k / 8) * (h + gap), w, h});
    c->setAlgorithms(algorithms);
    diagrams.push_back(c);
  }
  showActive(window, gap + 8 * (w + gap), gap + 4 * (h + gap));
  for (int k = 0; k < 32; ++k) {
    FMAlgorithmControl* c = diagrams[static_cast<std::size_t>(k)];
    c->setValue(k);
    // Every box inside the control, no two overlapping, carriers on the bottom row.
    for (int i = 0; i < 6; ++i) {
      const QRectF f = c->opFrame(i);
      EXPECT_GE(f.left(), -0.01) << k + 1 << " op " << i + 1;
      EXPECT_LE(f.right(), w + 0.01) << k + 1 << " op " << i + 1;
      EXPECT_GE(f.top(), 0) << k + 1 << " op " << i + 1;
      for (int j = i + 1; j < 6; ++j) EXPECT_FALSE(f.intersects(c->opFrame(j))) << k + 1 << ": " << i + 1 << "/" << j + 1;
    }
    for (int op : algorithms[static_cast<std::size_t>(k)].outputOps) EXPECT_DOUBLE_EQ(c->opFrame(op).bottom(), h - 8) << k + 1;
    EXPECT_FALSE(c->feedbackPath().isEmpty()) << k + 1;
  }
  EXPECT_TRUE(saveScreenshot(window, "fm-all-algorithms"));
}

TEST(TG77AlgorithmControl, InputLinksBySource) {
  ZVLayerView window;
  setBackgroundColor(&window, guide().panelBackgroundColor(0));
  auto* c = diagram<TG77AlgorithmControl>(&window, 6, {0, 0, 360, 240});
  showActive(window, 360, 240);
  // 2 → 1, 4 → 3, 6 → 5 (operators from 1), with 1's second input listening to feedback.
  Table t(6);
  t[1]["outs"] = {1};
  t[3]["outs"] = {3};
  t[5]["outs"] = {5};
  c->setAlgorithms({DXAlgorithm(t)});
  c->setValue(0);
  for (int a = 0; a < 6; ++a) {
    for (int n = 0; n < 2; ++n) EXPECT_TRUE(c->inputHidden(a, n));
  }
  // Input 1 of operator 2 from bus 1, which operator 5 feeds (the page's destination 2).
  c->setFeedbackSource(1, 5);
  c->setInput(2, 1, 7);
  c->setLevel(3, 2, 1);
  EXPECT_FALSE(c->inputHidden(2, 1));
  EXPECT_DOUBLE_EQ(c->inputOpacity(2, 1), 3.0 / 7);
  const QPointF out5 = c->outputPoint(5), in21 = c->inputPoint(2, 1);
  EXPECT_EQ(in21, QPointF(c->opFrame(2).center().x() + c->opWidth() / 4, c->opFrame(2).top()));
  const QPainterPath& link = c->inputPath(2, 1);
  EXPECT_EQ(QPointF(link.elementAt(0)), out5);
  EXPECT_EQ(QPointF(link.elementAt(link.elementCount() - 1)), in21);
  // Operator 5 sits above 2: half a gap below 5, across, and down into the input.
  EXPECT_EQ(QPointF(link.elementAt(2)), QPointF(in21.x(), out5.y() + c->opMargin() / 2));
  // From a carrier up to a modulator: through the gap right of the source box.
  c->setFeedbackSource(2, 0);
  c->setInput(5, 0, 8);
  c->setLevel(7, 5, 0);
  const QPainterPath& up = c->inputPath(5, 0);
  EXPECT_EQ(up.elementAt(2).x, c->outputPoint(0).x() + (c->opWidth() + c->opMargin()) / 2);
  EXPECT_EQ(up.elementAt(3).y, c->inputPoint(5, 0).y() - c->opMargin() / 2);

  // The algorithm's own modulation: operator 0 has one modulator (1), on input 0; operator 1
  // has none.
  c->setInput(1, 0, 1);
  EXPECT_TRUE(c->inputHidden(1, 0));
  c->setInput(0, 0, 1);
  EXPECT_EQ(QPointF(c->inputPath(0, 0).elementAt(0)), c->outputPoint(1));
  EXPECT_EQ(QPointF(c->inputPath(0, 0).elementAt(c->inputPath(0, 0).elementCount() - 1)), c->inputPoint(0, 0));
  c->setInput(0, 1, 1);  // no second modulator: nothing to draw, hidden
  EXPECT_TRUE(c->inputHidden(0, 1));

  // A new bus source redraws exactly the inputs listening to that bus.
  c->setInput(3, 0, 6);
  c->setInput(4, 1, 6);
  int before[6][2];
  for (int a = 0; a < 6; ++a) for (int n = 0; n < 2; ++n) before[a][n] = c->redrawCount(a, n);
  c->setFeedbackSource(0, 4);
  for (int a = 0; a < 6; ++a) {
    for (int n = 0; n < 2; ++n) {
      const bool listens = (a == 3 && n == 0) || (a == 4 && n == 1);
      EXPECT_EQ(c->redrawCount(a, n) - before[a][n], listens ? 1 : 0) << a << "/" << n;
    }
  }
  EXPECT_FALSE(c->inputHidden(3, 0));
  EXPECT_TRUE(saveScreenshot(window, "fm-tg77-links"));

  // Codes 0, 2 and 10 hide; numbers outside the tables are ignored.
  for (int code : {0, 2, 10}) {
    c->setInput(3, 0, code);
    EXPECT_TRUE(c->inputHidden(3, 0)) << code;
  }
  c->setFeedbackSource(3, 1);
  c->setFeedbackSource(0, 6);
  c->setInput(6, 0, 7);
  c->setInput(0, 2, 7);
  c->setLevel(5, -1, 0);
  EXPECT_EQ(c->feedbackSources(), (std::array<int, 3>{4, 5, 0}));

  // After a resize the links follow the boxes.
  c->resize(300, 200);
  EXPECT_EQ(QPointF(c->inputPath(2, 1).elementAt(0)), c->outputPoint(5));
  EXPECT_EQ(c->connectionsPath().elementCount(), 3 * 4);  // only the carrier lines
}

}  // namespace FMAlgorithmTests
