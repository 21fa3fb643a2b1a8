#include <gtest/gtest.h>

#include <vector>

#include "ZVCore/UI/WindowPlacement.h"

// Names of this file stay its own where test files are compiled together.
namespace WindowPlacementTests {

using namespace zv;

namespace {

std::string text(const QRect& r) {
  return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" + std::to_string(r.height());
}

}  // namespace

// A window manager's frame with a title bar, a desktop of 1600 by 1000 with a panel at its top.
TEST(WindowPlacement, ABrowserBesideItsButtonKeepsItsWholeFrameOnTheScreen) {
  const QMargins frame(1, 24, 1, 4);
  const QRect room(0, 30, 1600, 970);
  const QSize size(200, 500);
  struct Case {
    const char* where;
    QRect button;
    QRect framed;
  };
  const Case cases[] = {
      {"room below and right", QRect(300, 200, 60, 20), QRect(360, 200, 202, 528)},
      // The frame's foot would pass the screen's: moved up just enough.
      {"near the foot", QRect(300, 516, 60, 20), QRect(360, 1000 - 528, 202, 528)},
      {"at the foot", QRect(300, 980, 60, 20), QRect(360, 472, 202, 528)},
      // Low on the screen: rising from the button's foot, not pushed up to another row's level.
      {"low on the screen", QRect(300, 700, 60, 20), QRect(360, 720 - 528, 202, 528)},
      // No room to the right: on the button's left side.
      {"near the right edge", QRect(1500, 200, 60, 20), QRect(1298, 200, 202, 528)},
      // Above the panel: brought down to the room's top.
      {"over the panel", QRect(300, 10, 60, 20), QRect(360, 30, 202, 528)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    const QRect framed = frameBeside(c.button, size, frame, room);
    EXPECT_EQ(framed, c.framed) << text(framed);
    EXPECT_TRUE(room.contains(framed)) << text(framed);
  }
}

TEST(WindowPlacement, AWindowCentredOverAnotherStaysWithinTheScreen) {
  const QMargins frame(1, 24, 1, 4);
  const QRect room(0, 0, 1600, 1000);
  const QSize size(560, 320);  // framed: 562 x 348
  struct Case {
    const char* over;
    QRect window;
    QRect framed;
  };
  const Case cases[] = {
      {"in the middle", QRect(400, 300, 800, 400), QRect(519, 326, 562, 348)},
      {"low on the screen", QRect(400, 800, 800, 400), QRect(519, 652, 562, 348)},
      {"past the left edge", QRect(-500, 300, 600, 400), QRect(0, 326, 562, 348)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.over);
    EXPECT_EQ(frameCentredOver(c.window, size, frame, room), c.framed) << text(frameCentredOver(c.window, size, frame, room));
  }
  // Larger than the screen: the title bar stays reachable at the top-left.
  EXPECT_EQ(frameWithin(QPoint(300, 300), QSize(2000, 1200), frame, room).topLeft(), QPoint(0, 0));
}

// A window opened from others stands beside them: beside the one it was opened from where the
// screen has room, clear of every other where that one's sides leave none, and where nothing
// can be clear, over as little of them as the screen allows.
TEST(WindowPlacement, AWindowOpenedFromOthersStandsBesideThem) {
  const QMargins frame(1, 24, 1, 4);
  const QRect room(0, 0, 1600, 1000);
  const QSize size(560, 320);  // framed: 562 x 348
  struct Case {
    const char* where;
    std::vector<QRect> shown;
    QRect framed;
  };
  const Case cases[] = {
      {"nothing else shown: the screen's centre", {}, QRect(519, 326, 562, 348)},
      {"room on the right", {QRect(100, 100, 700, 500)}, QRect(800, 100, 562, 348)},
      {"no room on the right: on the left", {QRect(1000, 100, 600, 500)}, QRect(438, 100, 562, 348)},
      // Right of the first lies the second, left of it the screen ends: below it, clear of both.
      {"two windows side by side", {QRect(0, 0, 800, 400), QRect(800, 0, 800, 600)}, QRect(0, 400, 562, 348)},
      // Every place covers some of it: the right, where the screen pushes it back the least.
      {"a window as high as the screen", {QRect(200, 0, 1000, 1000)}, QRect(1038, 0, 562, 348)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    const QRect framed = frameClearOf(c.shown, size, frame, room);
    EXPECT_EQ(framed, c.framed) << text(framed);
    EXPECT_TRUE(room.contains(framed)) << text(framed);
  }
}

}  // namespace WindowPlacementTests
