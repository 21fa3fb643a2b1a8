/*
 * Drives a ZVArrayControl with made-up mouse events and checks its values, paths, labels and the
 * actions it sends. The fixture sizes one control so that pixels turn into elements and values by
 * easy sums, and its helpers turn an element and a value into a point and a point into press, move
 * and release events. The events are delivered at once, so a test can read the control right after
 * each call. The spy's count runs on through a whole test, so an expected count includes the
 * gestures before it. The last test puts the modes side by side in one window and saves a picture.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPainterPath>

#include "ControlSpy.h"
#include "Screenshot.h"
#include "ZVAPI/Vocabulary/Random.h"
#include "ZVCore/UI/ColorGuide.h"
#include "ZVCore/UI/RxColorManager.h"
#include "ZVCore/UI/ViewExtensions.h"
#include "ZVCore/UI/ZVArrayControl.h"

// Names of this file stay its own where test files are compiled together.
namespace ArrayControlTests {

using namespace zv;
using Mode = ZVArrayControl::Mode;
using Ints = std::vector<int>;

// 160 × 127 with 16 values 0…127: element i spans x 10i…10(i+1); value v lies at y 127 − v.
struct ArrayFixture : ::testing::Test {
  ZVLayerView window;
  // The window is the control's parent and deletes it, so a plain pointer is enough here.
  ZVArrayControl* c = new ZVArrayControl("", &window);
  ActionSpy spy;
  void SetUp() override {
    c->setGeometry(0, 0, 160, 127);
    c->setTarget(&spy);
    c->setCount(16);
    // The focus check in learn mode needs an active window: a widget in an inactive one does not
    // report focus.
    showActive(window, 160, 127);
  }
  // Gives the middle of a slice, so rounding at an edge cannot pick the neighbour: at(2, 10) is
  // (25, 117). The index holds while 16 elements show; with fewer, slices are wider and at(0, …)
  // still falls in the first.
  static QPointF at(double index, double value) { return {index * 10 + 5, 127 - value}; }
  void mouse(QEvent::Type type, QPointF p) {
    // A Qt release event lists the buttons still down after it, so the left button is named as the
    // cause but no longer as held.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, p, c->mapToGlobal(p), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(c, &e);
  }
  void press(QPointF p) { mouse(QEvent::MouseButtonPress, p); }
  void drag(QPointF p) { mouse(QEvent::MouseMove, p); }
  void release(QPointF p) { mouse(QEvent::MouseButtonRelease, p); }
  void set(const Ints& values) {
    for (std::size_t k = 0; k < values.size(); ++k) c->setValueAt(static_cast<int>(k), values[k]);
  }
  Ints first(std::size_t n) const { return Ints(c->values().begin(), c->values().begin() + static_cast<long>(n)); }
};

TEST_F(ArrayFixture, MappingGridAndGraph) {
  EXPECT_EQ(c->visibleCount(), 16);
  EXPECT_EQ(c->toViewTransform().map(QPointF(3, 127)), QPointF(30, 0));
  EXPECT_EQ(c->toViewTransform().map(QPointF(4, 0)), QPointF(40, 127));
  EXPECT_EQ(c->dataSet({35, 27}), (ZVArrayControl::DataSet{3, 100}));
  // Outside the bounds: the nearest element and the bound.
  EXPECT_EQ(c->dataSet({-20, -50}), (ZVArrayControl::DataSet{0, 127}));
  EXPECT_EQ(c->dataSet({400, 300}), (ZVArrayControl::DataSet{15, 0}));

  auto gridXs = [&] {
    std::vector<double> xs;
    const QPainterPath& g = c->gridPath();
    // Two path elements make one grid line, its start and its end; equal x means the line is
    // upright.
    for (int k = 0; k + 1 < g.elementCount(); k += 2) {
      if (g.elementAt(k).x == g.elementAt(k + 1).x) xs.push_back(g.elementAt(k).x);
    }
    return xs;
  };
  // A line after every second element, 2 × 10 = 20 apart, and none on the edges at 0 and 160.
  EXPECT_EQ(gridXs(), (std::vector<double>{20, 40, 60, 80, 100, 120, 140}));
  c->setCount(20);
  EXPECT_EQ(gridXs(), (std::vector<double>{24, 48, 72, 96, 120, 144, 168}));  // step 3
  c->setCount(16);

  // Each element a level stretch over its slice.
  set({10, 20});
  const QPainterPath& graph = c->arrayPath();
  // Path elements 1 and 2 are the ends of the first stretch, at y 127 − 10 = 117; 3 and 4 are
  // those of the second, at 127 − 20 = 107.
  EXPECT_EQ(QPointF(graph.elementAt(1)), QPointF(0, 117));
  EXPECT_EQ(QPointF(graph.elementAt(2)), QPointF(10, 117));
  EXPECT_EQ(QPointF(graph.elementAt(3)), QPointF(10, 107));
  EXPECT_EQ(QPointF(graph.elementAt(4)), QPointF(20, 107));

  // Reads past the count give 0; writes there are ignored; writes are not limited.
  EXPECT_EQ((*c)[16], 0);
  c->setValueAt(16, 5);
  c->setValueAt(2, 500);
  EXPECT_EQ(c->count(), 16);
  EXPECT_EQ((*c)[2], 500);

  // `active` narrows the shown part; nonsense shows all; never more than the count.
  c->setValue(8, SynthPath{SynthPathItem(SynthPathWord::active)});
  EXPECT_EQ(c->visibleCount(), 8);
  c->setValue(0, SynthPath{SynthPathItem(SynthPathWord::active)});
  EXPECT_EQ(c->visibleCount(), 16);
  // Sent to another path, so the 5 must not be taken for a shown count.
  c->setValue(5, SynthPath{SynthPathItem(SynthPathWord::level)});
  EXPECT_EQ(c->visibleCount(), 16);
  c->setVisibleCount(40);
  EXPECT_EQ(c->visibleCount(), 16);

  c->setValueFormatter([](int v) { return std::to_string(v - 64); });
  EXPECT_EQ(c->minLabel()->text(), "-64");
  EXPECT_EQ(c->maxLabel()->text(), "63");
}

TEST_F(ArrayFixture, PenAndLineDraws) {
  c->setMode(Mode::pen);
  press(at(2, 10));
  EXPECT_FALSE(c->editLabel()->isHidden());
  EXPECT_EQ(c->editLabel()->text(), "10");
  // The pointer jumps over elements 3 to 5, and the pen fills them on a straight line: (50 − 10) /
  // (6 − 2) = 10 more for each.
  drag(at(6, 50));
  EXPECT_EQ(first(8), (Ints{0, 0, 10, 20, 30, 40, 50, 0}));
  release(at(6, 50));
  EXPECT_TRUE(c->editLabel()->isHidden());
  EXPECT_EQ(spy.count(), 1u);

  // Back from right to left fills the same way.
  c->setCount(16);
  press(at(6, 50));
  drag(at(2, 10));
  EXPECT_EQ(first(8), (Ints{0, 0, 10, 20, 30, 40, 50, 0}));
  release(at(2, 10));

  // A line is a rubber band over the press-time values.
  c->setCount(16);
  set({0, 0, 0, 0, 4, 5});
  c->setMode(Mode::line);
  press(at(0, 0));
  drag(at(5, 100));
  // The first drag had drawn over elements 4 and 5. Pulling back to element 3 must give them their
  // 4 and 5 again, while 0 to 3 rise by 60 / 3 = 20.
  drag(at(3, 60));
  release(at(3, 60));
  EXPECT_EQ(first(6), (Ints{0, 20, 40, 60, 4, 5}));
  EXPECT_EQ(spy.count(), 3u);
}

TEST_F(ArrayFixture, WholeArrayModes) {
  struct Case {
    const char* name;
    Mode mode;
    Ints before;
    QPointF from, to;
    Ints after;
  };
  // Smooth: 40 is the mean of 90, 30 and 0, so the last shown element counts as the first one's
  // neighbour. ShiftX: the 4 pushed off the right end comes back on the left. ShiftY: 70 − 50 adds
  // 20, and 120 + 20 stops at 127. ScaleY: 50 pixels up fits a factor of 1.5, with 16.5 rounded to
  // 17.
  const Case cases[] = {
      {"smooth", Mode::smooth, {30, 0, 0, 90}, at(0, 5), at(0, 5), {40, 0, 0, 90}},
      {"shiftX", Mode::shiftX, {1, 2, 3, 4}, {5, 60}, {45, 60}, {4, 1, 2, 3}},  // four shown: 40 wide each
      {"shiftY", Mode::shiftY, {120, 10}, at(0, 50), at(0, 70), {127, 30}},
      {"scaleY", Mode::scaleY, {10, 11}, {5, 100}, {5, 50}, {15, 17}},
  };
  for (const Case& k : cases) {
    c->setCount(16);
    // The shown count sets the slice width, so it has to be in place before the press.
    c->setValue(static_cast<int>(k.before.size()), SynthPath{SynthPathItem(SynthPathWord::active)});
    set(k.before);
    c->setMode(k.mode);
    press(k.from);
    // The smooth case has equal points and gets no move: press and release are enough to smooth.
    if (k.to != k.from) drag(k.to);
    release(k.to);
    EXPECT_EQ(first(k.after.size()), k.after) << k.name;
  }

  // Elements past the shown ones keep their values.
  for (Mode mode : {Mode::shiftX, Mode::shiftY, Mode::scaleY}) {
    c->setCount(16);
    Ints all(16);
    for (int k = 0; k < 16; ++k) all[static_cast<std::size_t>(k)] = 5 * k;
    set(all);
    c->setValue(8, SynthPath{SynthPathItem(SynthPathWord::active)});
    c->setMode(mode);
    // Eight shown elements are 20 wide, so this goes two slices right and 50 pixels up. Moving
    // along both axes makes the one gesture count in all three modes.
    press({5, 80});
    drag({45, 30});
    release({45, 30});
    EXPECT_EQ(Ints(c->values().begin() + 8, c->values().end()), Ints(all.begin() + 8, all.end())) << static_cast<int>(mode);
    EXPECT_NE(first(8), Ints(all.begin(), all.begin() + 8)) << static_cast<int>(mode);
  }
}

TEST_F(ArrayFixture, RandomizeStaysNearAndInRange) {
  std::uint32_t seed = 7;
  ScopedRandomSource source([&seed](std::uint32_t bound) {
    seed = seed * 1103515245 + 12345;
    // The low bits of such a generator repeat after a few steps, so they are shifted out before
    // the remainder is taken.
    return (seed >> 8) % bound;
  });
  Ints start(16);
  // Both starts lie 3 from a bound, so a step of up to 9 could leave 0…127 at either end if it
  // were not limited.
  for (int k = 0; k < 16; ++k) start[static_cast<std::size_t>(k)] = k < 8 ? 3 : 124;
  set(start);
  c->setMode(Mode::randomize);
  press(at(0, 0));
  EXPECT_EQ(c->values(), start);  // a press alone draws nothing
  release(at(0, 0));
  EXPECT_EQ(spy.count(), 1u);

  press(at(0, 0));
  bool moved = false;
  Ints before = c->values();
  drag(at(15, 0));
  for (int k = 0; k < 16; ++k) {
    const int v = (*c)[k], b = before[static_cast<std::size_t>(k)];
    EXPECT_LE(std::abs(v - b), 9) << k;
    EXPECT_GE(v, 0);
    EXPECT_LE(v, 127);
    moved |= v != b;
  }
  // A drag that did nothing would pass the range checks above.
  EXPECT_TRUE(moved);
  release(at(15, 0));
  EXPECT_EQ(spy.count(), 2u);
}

TEST_F(ArrayFixture, EdgeCases) {
  // Nothing shown: presses change nothing, the release still sends.
  c->setCount(0);
  press({10, 10});
  drag({50, 50});
  release({50, 50});
  EXPECT_EQ(c->count(), 0);
  EXPECT_EQ(spy.count(), 1u);

  // Equal bounds draw flat on the bottom edge, and edits give the bound.
  c->setCount(4);
  c->setRange({5, 5});
  set({5, 5, 5, 5});
  for (int k = 0; k < c->arrayPath().elementCount(); ++k) EXPECT_EQ(c->arrayPath().elementAt(k).y, 127);
  // Four elements are 40 wide, so x 15 is in element 0; with no span between the bounds, y 20 can
  // only give 5.
  press({15, 20});
  release({15, 20});
  EXPECT_EQ((*c)[0], 5);
  c->setRange({0, 127});

  // In learn mode a press only focuses.
  c->setMidiLearnOn(true);
  press(at(1, 90));
  drag(at(2, 90));
  release(at(2, 90));
  EXPECT_EQ(c->values(), (Ints{5, 5, 5, 5}));
  EXPECT_TRUE(c->hasFocus());
  // Still the two from the empty and the equal-bounds gestures: learn mode sent nothing.
  EXPECT_EQ(spy.count(), 2u);
}

TEST(ArrayControlPictures, EveryMode) {
  const ColorGuide guide(std::vector<std::string>{"#db8a2d", "#15a9e8", "#ec9a2c"});
  ZVLayerView window;
  setBackgroundColor(&window, guide.panelBackgroundColor(0));
  const int w = 200, h = 100, gap = 8;
  for (int m = 0; m <= 6; ++m) {
    auto* c = new ZVArrayControl("", &window);
    // Four to a row: mode 5 is in column 1 of row 1, at x 8 + 208 = 216 and y 8 + 108 = 116.
    c->setGeometry(gap + (m % 4) * (w + gap), gap + (m / 4) * (h + gap), w, h);
    RxColorController::colorItem(c, guide, 0, false);
    c->setCount(32);
    for (int k = 0; k < 32; ++k) c->setValueAt(k, 64 + static_cast<int>(50 * std::sin(k * 0.4)));
    c->setMode(*ZVArrayControl::modeFromRaw(m));
  }
  showActive(window, gap + 4 * (w + gap), gap + 2 * (h + gap));
  ActionSpy spy;
  // Drag across each control in its own mode.
  int m = 0;
  // Qt lists children in the order they were added, so m keeps step with the raw mode each control
  // was given.
  for (QObject* child : window.children()) {
    auto* c = dynamic_cast<ZVArrayControl*>(child);
    if (!c) continue;
    c->setTarget(&spy);
    auto send = [c](QEvent::Type type, QPointF p) {
      QMouseEvent e(type, p, c->mapToGlobal(p), Qt::LeftButton, type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                    Qt::NoModifier);
      QApplication::sendEvent(c, &e);
    };
    send(QEvent::MouseButtonPress, {20, 70});
    send(QEvent::MouseMove, {100, 30});
    send(QEvent::MouseMove, {150, 40});
    // One control keeps its button down, so the picture catches a gesture under way; hence six
    // actions from seven controls.
    if (m != 3) send(QEvent::MouseButtonRelease, {150, 40});
    ++m;
  }
  EXPECT_EQ(spy.count(), 6u);
  EXPECT_EQ(ZVArrayControl::modeFromRaw(7), std::nullopt);
  EXPECT_TRUE(saveScreenshot(window, "array-modes"));
}

}  // namespace ArrayControlTests
