#include <gtest/gtest.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QWidget>

#include "Screenshot.h"
#include "ZVCore/UI/Pages/PatchEditorController.h"
#include "ZVCore/UI/ViewExtensions.h"

// Names of this file stay its own where test files are compiled together.
namespace DimmedViewTests {

using namespace zv;

namespace {

/// Each channel within `tolerance` of the expected one.
bool near(QColor seen, QColor expected, int tolerance = 3) {
  return std::abs(seen.red() - expected.red()) <= tolerance && std::abs(seen.green() - expected.green()) <= tolerance &&
         std::abs(seen.blue() - expected.blue()) <= tolerance;
}

QColor blend(QColor over, QColor under, double alpha) {
  const auto mix = [alpha](int a, int b) { return static_cast<int>(a * alpha + b * (1 - alpha) + 0.5); };
  return QColor(mix(over.red(), under.red()), mix(over.green(), under.green()), mix(over.blue(), under.blue()));
}

}  // namespace

// A page dims a panel or a whole page by drawing it translucently; the filled controls inside
// must fade towards what lies beneath, not towards black.
TEST(DimmedViews, AFilledViewInADimmedPanelFadesTowardsItsBackground) {
  const Rgba pageColor{0.94, 0.94, 0.94, 1};
  const Rgba controlColor{0.78, 0.86, 0.94, 1};
  QWidget page;
  page.resize(400, 120);
  setBackgroundColor(&page, pageColor);
  auto* row = new QHBoxLayout(&page);
  QWidget* controls[2];
  for (int k = 0; k < 2; ++k) {
    auto* panel = new QWidget;
    auto* inside = new QHBoxLayout(panel);
    controls[k] = new QLabel(k == 0 ? "bright" : "dimmed");
    setBackgroundColor(controls[k], controlColor);
    inside->addWidget(controls[k]);
    row->addWidget(panel);
    if (k == 1) setAlpha(panel, 0.4);
  }
  page.show();
  QApplication::processEvents();
  const QImage image = page.grab().toImage();
  saveScreenshot(page, "dimmed-filled-views");

  const auto pixelIn = [&](QWidget* view) { return image.pixelColor(view->mapTo(&page, QPoint(2, 2))); };
  const QColor under = toQColor(pageColor), fill = toQColor(controlColor);
  EXPECT_TRUE(near(pixelIn(controls[0]), fill)) << pixelIn(controls[0]).name().toStdString();
  const QColor dimmed = pixelIn(controls[1]);
  EXPECT_TRUE(near(dimmed, blend(fill, under, 0.4))) << dimmed.name().toStdString() << " for " << blend(fill, under, 0.4).name().toStdString();
  // The colour a view was given is kept as given.
  EXPECT_EQ(backgroundColor(controls[1]), controlColor);
}

}  // namespace DimmedViewTests
