#include <gtest/gtest.h>

#include <QImage>
#include <QPainterPath>

#include "ControlSpy.h"
#include "Screenshot.h"
#include "ZVCore/UI/ColorGuide.h"
#include "ZVCore/UI/DXLevelScalingControl.h"
#include "ZVCore/UI/RxColorManager.h"
#include "ZVCore/UI/ViewExtensions.h"
#include "ZVCore/UI/ZVEnvelopeDisplay.h"
#include "ZVCore/UI/ZVHorizontalRangeDisplay.h"

// Names of this file stay its own where test files are compiled together.
namespace DisplayTests {

using namespace zv;
using namespace zv::sp;
using Display = PatchControllerDisplay;
using Cmd = Display::PathCommand;
using T = Display::AffineTransformCommand;
using Points = std::vector<QPointF>;

namespace {

Points pointsOf(const QPainterPath& path) {
  Points out;
  for (int k = 0; k < path.elementCount(); ++k) out.emplace_back(path.elementAt(k).x, path.elementAt(k).y);
  return out;
}

void expectPoints(const QPainterPath& path, const Points& expected, const char* what) {
  const Points got = pointsOf(path);
  ASSERT_EQ(got.size(), expected.size()) << what;
  for (std::size_t k = 0; k < got.size(); ++k) {
    EXPECT_NEAR(got[k].x(), expected[k].x(), 1e-9) << what << " point " << k;
    EXPECT_NEAR(got[k].y(), expected[k].y(), 1e-9) << what << " point " << k;
  }
}

QPainterPath drawn(const std::vector<Cmd>& commands) {
  QPainterPath path;
  drawCommands(path, commands);
  return path;
}

Display::PathFn fixed(std::vector<Cmd> commands) {
  return [commands](const DisplayValues&) { return commands; };
}

const ColorGuide& guide() {
  static const ColorGuide g(std::vector<std::string>{"#db8a2d", "#15a9e8", "#ec9a2c"});
  return g;
}

// A panel behind the controls, coloured as a page would colour it.
struct Panel {
  ZVLayerView window;
  Panel() { setBackgroundColor(&window, guide().panelBackgroundColor(0)); }
  template <class C>
  C* add(C* control, QRect frame) {
    control->setParent(&window);
    control->setGeometry(frame);
    RxColorController::colorItem(control, guide(), 0, true);
    return control;
  }
};

}  // namespace

TEST(PathCommands, DrawInUnitSpaceAndMapOntoTheView) {
  // A transform acts on everything drawn before it, nothing after.
  expectPoints(drawn({Cmd::move({0, 0}), Cmd::addLine({1, 1}), Cmd::apply({T::scaledBy(0.5, 1)}), Cmd::addLine({1, 0})}),
               {{0, 0}, {0.5, 1}, {1, 0}}, "scaled");
  // The last command of a list acts first: scale, then translate.
  expectPoints(drawn({Cmd::move({1, 0}), Cmd::apply({T::translatedBy(1, 0), T::scaledBy(2, 1)})}), {{3, 0}}, "composed");
  expectPoints(drawn({Cmd::move({0, 0}), Cmd::apply({})}), {{0, 0}}, "empty apply");
  // A weighted curve of weight 0 leaves vertically.
  expectPoints(drawn({Cmd::move({0, 0}), Cmd::addWeightedCurve({1, 1}, 0)}), {{0, 0}, {0, 1}, {1, 1}, {1, 1}}, "weighted");
  expectPoints(drawn({Cmd::move({0, 0}), Cmd::addCurve({1, 1}, {0.2, 0.3}, {0.4, 0.5})}), {{0, 0}, {0.2, 0.3}, {0.4, 0.5}, {1, 1}},
               "curve");
  // Without a move the list starts at its first point, not at the origin.
  expectPoints(drawn({Cmd::addLine({0.5, 0.5}), Cmd::addLine({1, 0})}), {{0.5, 0.5}, {1, 0}}, "no move");
  EXPECT_EQ(unitToView(100, 50).map(QPointF(0, 0)), QPointF(0, 50));
  EXPECT_EQ(unitToView(100, 50).map(QPointF(1, 1)), QPointF(100, 0));
}

TEST(EnvelopeDisplay, DrawsItsFunctionOfTheValuesScaledToItsBounds) {
  Panel panel;
  auto* display = dynamic_cast<ZVEnvelopeDisplay*>(displayControl(Display::env([](const DisplayValues& values) {
    const auto it = values.find({level});
    const double y = it == values.end() ? 1 : it->second;
    return std::vector<Cmd>{Cmd::move({0, 0}), Cmd::addLine({1, y})};
  })));
  ASSERT_NE(display, nullptr);
  EXPECT_EQ(display->label(), "");
  EXPECT_EQ(display->wantsGridWidth(), 4);
  EXPECT_EQ(display->lineWidth(), 1);
  panel.add(display, {8, 8, 100, 50});
  showActive(panel.window, 116, 66);
  expectPoints(display->envelopePath(), {{0, 50}, {100, 0}}, "first");
  EXPECT_EQ(display->shownPath(), display->envelopePath());

  // Unwritten keys read 0; the subscript and setValue store the same number and redraw.
  EXPECT_EQ((*display)[{rate}], 0);
  (*display)[{level}] = 0.5;
  expectPoints(display->envelopePath(), {{0, 50}, {100, 25}}, "subscript");
  (*display)[{level}] += 0.25;
  EXPECT_EQ(display->displayValue({level}), 0.75);
  display->setValue(5, SynthPath{rate});
  const auto viaSetValue = display->pathValues();
  (*display)[{rate}] = 5.0;
  EXPECT_EQ(display->pathValues(), viaSetValue);
  (*display)[{level}] = 0.5;
  EXPECT_TRUE(saveScreenshot(panel.window, "display-envelope"));

  // A resize draws the same shape over the new bounds.
  display->resize(200, 100);
  expectPoints(display->envelopePath(), {{0, 100}, {200, 50}}, "resized");

  // Nothing to draw: nothing drawn.
  display->setPathFn(fixed({}));
  (*display)[{level}] = 1;
  EXPECT_TRUE(display->envelopePath().isEmpty());

  // A titled display draws its graph below the title, never over it.
  display->setPathFn(fixed({Cmd::move({0, 0}), Cmd::addLine({1, 1})}));
  display->setLabel("Env 1 (VCF Freq)");
  display->resize(100, 67);
  ASSERT_EQ(display->preferredLabelHeight(), 17);
  expectPoints(display->envelopePath(), {{0, 67}, {100, 17}}, "titled");
}

TEST(EnvelopeDisplay, StrokesInTheActiveValueColourAndFillsAtHalfAlpha) {
  Panel panel;
  auto* display = panel.add(new ZVEnvelopeDisplay(), {8, 8, 60, 40});
  display->setPathFn(fixed({Cmd::move({0, 0}), Cmd::addLine({0, 1}), Cmd::addLine({1, 1}), Cmd::addLine({1, 0})}));
  showActive(panel.window, 76, 56);
  (*display)[{level}] = 1;
  // Over the panel, as on screen.
  const QImage enabled = panel.window.grab().toImage();
  const QColor fill = enabled.pixelColor(38, 28);
  display->setEnabled(false);
  const QImage disabled = panel.window.grab().toImage();
  // Half the value colour over the panel: the pixel lies between the two.
  const QColor value = toQColor(display->valueColor()), back = toQColor(guide().panelBackgroundColor(0));
  EXPECT_NEAR(fill.redF(), (value.redF() + back.redF()) / 2, 0.02);
  EXPECT_NEAR(fill.blueF(), (value.blueF() + back.blueF()) / 2, 0.02);
  const QColor grey = disabled.pixelColor(38, 28);
  EXPECT_NE(grey, fill);
  const QColor disabledValue = toQColor(display->disabledValueColor());
  EXPECT_NEAR(grey.redF(), (disabledValue.redF() + back.redF()) / 2, 0.02);
}

TEST(FlexDisplay, LayersInListOrderFromTheFactory) {
  // An empty list: only the background.
  Panel panel;
  auto* empty = dynamic_cast<ZVFlexDisplay*>(displayControl(Display::flex({})));
  ASSERT_NE(empty, nullptr);
  panel.add(empty, {8, 8, 60, 40});

  using Layer = PatchControllerDisplayLayer;
  auto line = [](double y) {
    return [y](const DisplayValues& values) {
      const auto it = values.find({level});
      const double v = it == values.end() ? 0 : it->second;
      return std::vector<Cmd>{Cmd::move({0, y * v}), Cmd::addLine({1, y * v})};
    };
  };
  auto* flex = dynamic_cast<ZVFlexDisplay*>(displayControl(Display::flex({
      Layer::l({env, i(0)}, Display::Color::label, Display::Color::value, 1, std::nullopt,
               fixed({Cmd::move({0, 0}), Cmd::addLine({0.5, 1}), Cmd::addLine({1, 0})})),
      Layer::l({env, i(1)}, Display::Color::value, std::nullopt, 3, std::vector<double>{6, 3}, line(0.5)),
      Layer::l({env, i(2)}, Display::Color::value, std::nullopt, 1, std::nullopt, line(0.9)),
  })));
  ASSERT_NE(flex, nullptr);
  ASSERT_EQ(flex->layers().size(), 3u);
  EXPECT_EQ(flex->layers()[0].key, (SynthPath{env, i(0)}));
  EXPECT_EQ(flex->layers()[2].key, (SynthPath{env, i(2)}));
  EXPECT_EQ(flex->layers()[2].lineWidth, 1);
  EXPECT_EQ(flex->layers()[0].stroke, Display::Color::label);
  EXPECT_EQ(flex->layers()[1].fill, std::nullopt);
  panel.add(flex, {76, 8, 120, 60});
  showActive(panel.window, 204, 76);
  EXPECT_EQ(empty->controlBackgroundColor(), empty->activeValueBackgroundColor());
  const QImage blank = empty->grab().toImage();
  EXPECT_EQ(blank.pixelColor(30, 20), blank.pixelColor(5, 35));

  // One write redraws both layers that read the key.
  (*flex)[{level}] = 1;
  expectPoints(flex->layers()[1].path, {{0, 30}, {120, 30}}, "layer 1");
  expectPoints(flex->layers()[2].path, {{0, 6}, {120, 6}}, "layer 2");
  EXPECT_EQ(flex->colorOf(Display::Color::label), flex->labelColor());
  EXPECT_TRUE(saveScreenshot(panel.window, "display-flex"));

  // The dashed layer has gaps along its line; the solid one has none.
  const QImage image = flex->grab().toImage();
  const QColor back = image.pixelColor(119, 45);
  int dashedGaps = 0, solidGaps = 0;
  for (int x = 2; x < 118; ++x) {
    dashedGaps += image.pixelColor(x, 30) == back;
    solidGaps += image.pixelColor(x, 6) == back;
  }
  EXPECT_GT(dashedGaps, 10);
  EXPECT_EQ(solidGaps, 0);

  // A second layer under a key replaces the first.
  flex->addLayer({env, i(1)}, Display::Color::label, std::nullopt, 2, std::nullopt, line(0.25));
  ASSERT_EQ(flex->layers().size(), 3u);
  EXPECT_EQ(flex->layer({env, i(1)})->lineWidth, 2);
  (*flex)[{level}] = 1;
  expectPoints(flex->layer({env, i(1)})->path, {{0, 45}, {120, 45}}, "replaced");
}

TEST(LevelScalingControl, WorkedExampleAndCurves) {
  Panel panel;
  auto* c = panel.add(new DXLevelScalingControl(), {8, 8, 198, 100});
  showActive(panel.window, 214, 116);
  c->setBreakpoint(33);
  c->setLeftDepth(99);
  c->setLeftCurve(0);
  c->setRightDepth(50);
  c->setRightCurve(2);
  EXPECT_DOUBLE_EQ(c->breakX(), 66);
  EXPECT_DOUBLE_EQ(c->breakY(), 50);
  expectPoints(c->graphPath(), {{66, 50}, {0, 100}, {66, 50}, {165, 50}, {165, 50}, {198, 50 * (1 - 50 / 99.0)}}, "example");
  EXPECT_NEAR(c->graphPath().elementAt(5).y, 24.75, 0.01);
  expectPoints(c->xPath(), {{0, 50}, {198, 50}}, "break level");
  expectPoints(c->yPath(), {{66, 0}, {66, 100}}, "break point");
  EXPECT_TRUE(saveScreenshot(panel.window, "display-level-scaling"));

  // The exponential curve keeps the end point and bends late: at its midpoint it is at
  // x = 0.3125 bX, an eighth of the way down.
  c->setLeftCurve(1);
  const QPainterPath left = c->graphPath();
  EXPECT_EQ(left.elementAt(3), QPointF(0, 100));
  QPainterPath firstSide;
  firstSide.moveTo(66, 50);
  firstSide.cubicTo(left.elementAt(1), left.elementAt(2), left.elementAt(3));
  const QPointF mid = firstSide.pointAtPercent(0.5);
  EXPECT_NEAR(mid.x(), 0.3125 * 66, 1e-6);
  EXPECT_NEAR(mid.y(), 50 + 50.0 / 8, 1e-6);
  EXPECT_TRUE(saveScreenshot(panel.window, "display-level-scaling-exponential"));

  // Depth 0 is flat for every curve; unknown codes draw no side.
  c->setLeftDepth(0);
  c->setRightDepth(0);
  for (int code = 0; code < 4; ++code) {
    c->setLeftCurve(code);
    c->setRightCurve(code);
    const QRectF bounds = c->graphPath().boundingRect();
    EXPECT_EQ(bounds.top(), 50) << code;
    EXPECT_EQ(bounds.bottom(), 50) << code;
  }
  c->setLeftCurve(4);
  c->setRightCurve(-1);
  expectPoints(c->graphPath(), {{66, 50}}, "no sides");
}

TEST(HorizontalRangeDisplay, BarBetweenTheFractionsOfTheTrack) {
  Panel panel;
  auto* c = panel.add(new ZVHorizontalRangeDisplay("Keys"), {8, 8, 100, 40});
  showActive(panel.window, 116, 56);
  EXPECT_EQ(c->valueRadius(), 47.5);
  EXPECT_EQ(c->valueCenter(), QPointF(50, 17 + (40 - 17) * 0.5));
  c->setLowerValue(96);
  c->setUpperValue(32);
  EXPECT_DOUBLE_EQ(c->strokeStart(), 32 / 127.0);
  EXPECT_DOUBLE_EQ(c->strokeEnd(), 96 / 127.0);
  EXPECT_TRUE(saveScreenshot(panel.window, "display-range"));
  c->setLowerValue(64);
  c->setUpperValue(64);
  EXPECT_NEAR(c->strokeEnd() - c->strokeStart(), 0.005, 1e-12);
  EXPECT_DOUBLE_EQ(c->strokeStart(), 64 / 127.0);
  // The offset moves both ends: the whole shown range is the whole track.
  c->setDisplayOffset(1);
  c->setLowerValue(1);
  c->setUpperValue(128);
  EXPECT_DOUBLE_EQ(c->strokeStart(), 0);
  EXPECT_DOUBLE_EQ(c->strokeEnd(), 1);
  c->setMaximumValue(0);
  EXPECT_EQ(c->strokeEnd(), 0);
}

}  // namespace DisplayTests
