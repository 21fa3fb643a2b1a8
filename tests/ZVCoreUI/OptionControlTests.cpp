#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFontMetricsF>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <cstdlib>

#include "ControlSpy.h"
#include "Screenshot.h"
#include "ZVCore/UI/LabeledViews.h"
#include "ZVCore/UI/ViewExtensions.h"
#include "ZVCore/UI/ZVGridSelectControl.h"
#include "ZVCore/UI/ZVImageSelect.h"
#include "ZVCore/UI/ZVSelect.h"
#include "ZVCore/UI/ZVSwitch.h"

// Names of this file stay its own where test files are compiled together.
namespace OptionControlTests {

using namespace zv;

namespace {

std::vector<std::string> titles(QMenu* menu) {
  std::vector<std::string> out;
  for (QAction* a : menu->actions()) out.push_back(a->text().toStdString());
  return out;
}

}  // namespace

// A page gives a select its options again on every new patch and index: the menu is made once,
// from the latest options, when it is wanted.
TEST(ZVSelect, TheMenuIsMadeFromTheLatestOptionsWhenItIsWanted) {
  ZVSelect select("Wave");
  for (int k = 0; k < 5; ++k) select.setOptions({{0, "a" + std::to_string(k)}, {1, "b"}});
  select.setValue(1);
  EXPECT_EQ(select.menuRebuilds(), 0);
  EXPECT_EQ(select.valueLabelLayer().string, "b");
  ASSERT_NE(select.positioningItem(), nullptr);
  EXPECT_EQ(select.positioningItem()->text(), "b");
  EXPECT_EQ(titles(select.optionsMenu()), (std::vector<std::string>{"a4", "b"}));
  EXPECT_EQ(select.menuRebuilds(), 1);
  select.setOptions({{0, "c"}});
  EXPECT_EQ(titles(select.optionsMenu()), (std::vector<std::string>{"c"}));
  EXPECT_EQ(select.menuRebuilds(), 2);
}

// A long option in a narrow select reads whole: on two lines of a readable size, drawn inside
// the value's box.
TEST(ZVSelect, ALongOptionWrapsInsteadOfShrinkingOutOfReading) {
  QWidget window;
  auto* select = new ZVSelect("Microtune", &window);
  select->setGeometry(0, 0, 70, 60);
  showActive(window, 70, 60);
  select->setOptions({{0, "Internal 1"}, {39, "39. Pythago D\u266D"}});
  select->setValue(39);
  const ZVAutoTextLayer& value = select->valueLabelLayer();
  ASSERT_EQ(value.linesFor, value.string);
  EXPECT_EQ(value.lines, (std::vector<QString>{"39.", "Pythago D\u266D"}));
  EXPECT_GE(value.usedFontSize, readableFontSize(13));
  for (const QString& line : value.lines) EXPECT_LE(QFontMetricsF(value.drawnFont()).horizontalAdvance(line), value.frame.width());
  EXPECT_LE(2 * wrappedLineHeight(value.usedFontSize), value.frame.height());
  EXPECT_TRUE(saveScreenshot(window, "select-long-option"));
  select->setValue(0);
  EXPECT_EQ(value.lines, (std::vector<QString>{"Internal 1"}));
}

// A list taller than the screen (six hundred numbered riffs) is one column that scrolls: the
// menu stays on the screen, and the wheel (as many lines a notch as any list) brings the last
// option into sight, where a click chooses it. Laid out in columns instead, it ran past the
// screen's right edge.
TEST(ZVSelect, AMenuTallerThanTheScreenScrollsToEveryOption) {
  QWidget window;
  auto* select = new ZVSelect("Riff", &window);
  select->setGeometry(0, 0, 60, 60);
  showActive(window, 60, 60);
  select->setFormatter([](int v) { return std::to_string(v); }, -1, 639);
  select->setValue(-1);
  select->showMenu();
  QApplication::processEvents();
  QMenu* menu = select->optionsMenu();
  ASSERT_TRUE(menu->isVisible());
  const QRect screen = menu->screen()->availableGeometry();
  // Across, the menu is whole on the screen; down, it is no taller than the screen, from a top
  // on it (the window system may let its lowest pixel of frame pass the edge).
  const QRect at = menu->geometry();
  EXPECT_TRUE(at.left() >= screen.left() && at.right() <= screen.right()) << at.x() << "+" << at.width();
  EXPECT_TRUE(at.top() >= screen.top() && at.height() <= screen.height()) << at.y() << "+" << at.height();
  const auto actions = menu->actions();
  ASSERT_EQ(actions.size(), 641);
  ASSERT_GT(actions.size() * menu->actionGeometry(actions.front()).height(), screen.height()) << "a list longer than the screen";
  for (QAction* item : actions) ASSERT_EQ(menu->actionGeometry(item).x(), menu->actionGeometry(actions.front()).x()) << "one column";
  QAction* last = actions.back();
  const QPoint inside = menu->rect().center();
  const auto notch = [&] {
    QWheelEvent wheel(inside, menu->mapToGlobal(inside), {}, {0, -120}, Qt::NoButton, {}, Qt::NoScrollPhase, false);
    QApplication::sendEvent(menu, &wheel);
  };
  // A notch moves the list by the lines any list scrolls, not by one option (the first notch
  // also makes room for the upper scroll arrow).
  notch();
  const int top = menu->actionGeometry(actions.front()).y();
  notch();
  EXPECT_EQ(top - menu->actionGeometry(actions.front()).y(), QApplication::wheelScrollLines() * menu->actionGeometry(last).height());
  for (int k = 0; k < 2000 && !menu->rect().contains(menu->actionGeometry(last)); ++k) notch();
  ASSERT_TRUE(menu->rect().contains(menu->actionGeometry(last)));
  EXPECT_TRUE(saveScreenshot(*menu, "select-long-list-scrolled"));
  QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(last).center());
  QApplication::processEvents();
  EXPECT_FALSE(menu->isVisible());
  EXPECT_EQ(select->value(), 639);
}

TEST(ZVSelect, OptionsSortedByValueAndStepping) {
  QWidget window;
  auto* select = new ZVSelect("Wave", &window);
  select->setGeometry(0, 0, 60, 60);
  showActive(window, 60, 60);
  select->setOptions({{2, "b"}, {-1, "z"}, {10, "a"}});
  EXPECT_EQ(select->sortedValues(), (std::vector<int>{-1, 2, 10}));
  EXPECT_EQ(titles(select->optionsMenu()), (std::vector<std::string>{"z", "b", "a"}));
  select->setOptions({{2, "b"}, {-1, "z"}, {10, "a"}});
  EXPECT_EQ(select->menuRebuilds(), 1);
  EXPECT_EQ(select->valueLabelLayer().frame, QRectF(0, 27, 60, 23));

  ActionSpy spy;
  select->setTarget(&spy);
  select->setOptions({{0, "Off"}, {1, "On"}});
  select->setValue(7);
  EXPECT_EQ(select->valueLabelLayer().string, "7 (?)");
  EXPECT_EQ(select->positioningItem(), nullptr);
  EXPECT_EQ(spy.count(), 0u);  // set from code: no action
  select->setFocus();
  QTest::keyClick(select, Qt::Key_Down);
  EXPECT_EQ(select->value(), 0);
  QTest::keyClick(select, Qt::Key_Up);  // wraps back to the last
  QTest::keyClick(select, Qt::Key_Right);  // and on to the first
  EXPECT_EQ(spy.values, (std::vector<int>{0, 1, 0}));
  EXPECT_EQ(select->valueLabelLayer().string, "Off");
  EXPECT_EQ(select->accessibleDescription(), "Off");

  // Options changed after the menu was made: its items are the new ones, and choose them.
  select->setOptions({{0, "Off"}, {1, "On"}, {2, "Auto"}});
  EXPECT_EQ(titles(select->optionsMenu()), (std::vector<std::string>{"Off", "On", "Auto"}));
  select->optionsMenu()->actions()[2]->trigger();
  EXPECT_EQ(select->value(), 2);

  // Choosing goes by position, so two options with one text keep their own values.
  select->setOptions({{3, "same"}, {5, "same"}});
  select->menuItemSelected(1);
  EXPECT_EQ(select->value(), 5);
  select->menuItemSelected(2);
  EXPECT_EQ(select->value(), 5);

  select->setFormatter([](int v) { return std::to_string(v); }, 1, 16);
  EXPECT_EQ(select->options().size(), 16u);
  EXPECT_EQ(select->options().begin()->first, 1);
  EXPECT_EQ(select->options().rbegin()->second, "16");

  ZVSelect bare("");
  EXPECT_EQ(bare.sizeHint(), QSize(45, 31));
  EXPECT_EQ(select->sizeHint(), QSize(45, 48));
  select->resize(60, 30);
  ZVSelect small("x");
  showActive(small, 60, 30);
  EXPECT_EQ(small.valueLabelLayer().frame, QRectF(0, 13, 60, 17));
}

TEST(ControlClickGestureRecognizer, OnlyControlWithTheLeftButton) {
  auto press = [](Qt::MouseButton button, Qt::KeyboardModifiers mods) {
    return QMouseEvent(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), button, button, mods);
  };
  const QMouseEvent control = press(Qt::LeftButton, Qt::ControlModifier);
  EXPECT_TRUE(ControlClickGestureRecognizer::shouldAttempt(&control));
  const QMouseEvent plain = press(Qt::LeftButton, {}), right = press(Qt::RightButton, Qt::ControlModifier);
  EXPECT_FALSE(ControlClickGestureRecognizer::shouldAttempt(&plain));
  EXPECT_FALSE(ControlClickGestureRecognizer::shouldAttempt(&right));
  const QKeyEvent key(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
  EXPECT_FALSE(ControlClickGestureRecognizer::shouldAttempt(&key));

  QWidget view;
  int clicks = 0;
  new ControlClickGestureRecognizer(&view, [&clicks](QPoint) { ++clicks; });
  QTest::mouseClick(&view, Qt::LeftButton, Qt::ControlModifier, QPoint(3, 3));
  QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(3, 3));
  EXPECT_EQ(clicks, 1);
}

TEST(ZVImageSelect, PicturesFromTheFolder) {
  QTemporaryDir folder;
  QImage saw(30, 12, QImage::Format_ARGB32);
  saw.fill(Qt::transparent);
  QPainter(&saw).fillRect(0, 0, 15, 12, Qt::black);
  ASSERT_TRUE(saw.save(folder.filePath("saw"), "PNG"));

  ZVImageSelect select("");
  select.setLabel("Shape");
  showActive(select, 100, 80);
  EXPECT_EQ(select.wantsGridWidth(), 4);
  EXPECT_EQ(select.valueImageFrame(), QRectF(0, 19, 100, 59));
  select.setImageBaseURL(folder.path().toStdString());
  select.setOptions({{0, "saw"}, {1, "missing"}});
  ASSERT_EQ(select.itemViews().size(), 2u);
  EXPECT_EQ(select.itemViews()[0]->size(), QSize(150, 60));
  EXPECT_FALSE(select.itemViews()[0]->templateImage().isNull());
  EXPECT_TRUE(select.itemViews()[1]->templateImage().isNull());
  EXPECT_EQ(select.img("saw").size(), QSize(30, 12));
  // The control's picture is the file in the label colour.
  ASSERT_FALSE(select.valueImage().isNull());
  EXPECT_EQ(fromQColor(select.valueImage().pixelColor(2, 2)).toHexString(), select.activeLabelColor().toHexString());
  EXPECT_EQ(select.valueImage().pixelColor(25, 2).alpha(), 0);
  select.setEnabled(false);
  EXPECT_EQ(fromQColor(select.valueImage().pixelColor(2, 2)).toHexString(), select.disabledLabelColor().toHexString());
  // A missing picture leaves the value empty; the option can still be chosen.
  select.menuItemSelected(1);
  EXPECT_EQ(select.value(), 1);
  EXPECT_TRUE(select.valueImage().isNull());

  // One highlighted item view at a time.
  select.willHighlight(select.optionsMenu()->actions()[0]);
  select.willHighlight(select.optionsMenu()->actions()[1]);
  EXPECT_FALSE(select.itemViews()[0]->isHighlighted());
  EXPECT_TRUE(select.itemViews()[1]->isHighlighted());
  select.willHighlight(nullptr);
  EXPECT_FALSE(select.itemViews()[1]->isHighlighted());
  EXPECT_EQ(select.highlightedView(), nullptr);

  ZVImageSelect sized("", QSizeF(100, 40), 12);
  sized.setOptions({{0, "a"}});
  EXPECT_EQ(sized.itemViews()[0]->size(), QSize(100, 40));
}

// The test program registers the instrument libraries' pictures, as the application does.
TEST(ZVImageSelect, LibraryDrawingsStandInForTheirVectorFiles) {
  ZVImageSelect select("Wave");
  // Named as the instrument pages name them; the library has them as PNG.
  for (const std::string name : {"tx81z-wave-1.pdf", "fs1r-algo-88.pdf", "tg77-algo-45.pdf", "tx81z-wave-8"}) {
    EXPECT_FALSE(select.img(name).isNull()) << name;
  }
  for (const std::string name : {"tx81z-wave-9.pdf", "", "no-such-picture.pdf"}) {
    EXPECT_TRUE(select.img(name).isNull()) << name;
  }
  // A folder that has the file still wins.
  QTemporaryDir folder;
  QImage own(7, 5, QImage::Format_ARGB32);
  own.fill(Qt::black);
  ASSERT_TRUE(own.save(folder.filePath("tx81z-wave-1.pdf"), "PNG"));
  select.setImageBaseURL(folder.path().toStdString());
  EXPECT_EQ(select.img("tx81z-wave-1.pdf").size(), QSize(7, 5));
}

// The control draws its picture in its own colour where the picture is opaque: the ground of
// every picture shows through, and a picture that has no alpha at all shows its dark strokes
// rather than a solid block (the TG33's scaling curves once did).
TEST(ZVImageSelect, APictureShowsItsStrokesNotABlock) {
  const auto coverage = [](const QImage& image) {
    int clear = 0, solid = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        const int a = image.pixelColor(x, y).alpha();
        clear += a == 0;
        solid += a == 255;
      }
    }
    return std::pair{clear, solid};
  };
  ZVImageSelect select("Scale");
  showActive(select, 100, 80);
  OptionsMap pictures;
  for (int k = 1; k <= 16; ++k) pictures[k] = "tg33-ls-" + std::to_string(k) + ".pdf";
  for (int k = 1; k <= 8; ++k) pictures[100 + k] = "tg33-rs-" + std::to_string(k) + ".pdf";
  pictures[200] = "tg77-fx-mode-0.pdf";
  pictures[201] = "tx81z-wave-1.pdf";
  select.setOptions(pictures);
  for (const auto& [value, name] : pictures) {
    SCOPED_TRACE(name);
    select.setValue(value);
    ASSERT_FALSE(select.valueImage().isNull());
    const auto [clear, solid] = coverage(select.valueImage());
    const int all = select.valueImage().width() * select.valueImage().height();
    EXPECT_GT(clear, all / 2) << "the ground shows through";
    EXPECT_GT(solid, 0) << "the strokes are drawn";
  }

  QTemporaryDir folder;
  QImage opaque(40, 20, QImage::Format_Grayscale8);
  opaque.fill(255);
  QPainter(&opaque).fillRect(0, 8, 40, 3, Qt::black);
  ASSERT_TRUE(opaque.save(folder.filePath("line"), "PNG"));
  select.setImageBaseURL(folder.path().toStdString());
  select.setOptions({{0, "line"}});
  select.setValue(0);
  ASSERT_FALSE(select.valueImage().isNull());
  EXPECT_EQ(select.valueImage().pixelColor(5, 2).alpha(), 0);
  EXPECT_EQ(fromQColor(select.valueImage().pixelColor(5, 9)).toHexString(), select.activeLabelColor().toHexString());
  EXPECT_EQ(coverage(select.valueImage()), std::pair(40 * 17, 40 * 3));
  ASSERT_EQ(select.itemViews().size(), 1u);
  EXPECT_EQ(select.itemViews()[0]->pixmap().toImage().pixelColor(5, 2).alpha(), 0);
}

TEST(ZVGridSelectControl, PreviewOnPressCommitOnRelease) {
  QWidget window;
  auto* grid = new ZVGridSelectControl("", &window);
  grid->setGeometry(0, 0, 100, 40);
  showActive(window, 100, 40);
  OptionsMap eight;
  for (int k = 0; k < 8; ++k) eight[k] = std::to_string(k);
  grid->setOptions(eight);
  EXPECT_EQ(grid->rowCount(), 2);
  ActionSpy spy;
  grid->setTarget(&spy);
  QTest::mousePress(grid, Qt::LeftButton, {}, QPoint(60, 30));
  EXPECT_EQ(grid->selectedLabelIndex(), 6);
  EXPECT_EQ(grid->value(), 0);
  EXPECT_EQ(spy.count(), 0u);
  QTest::mouseRelease(grid, Qt::LeftButton, {}, QPoint(60, 30));
  EXPECT_EQ(grid->value(), 6);
  EXPECT_EQ(spy.values, std::vector<int>{6});
  // Releasing on the value's cell changes nothing, and sends nothing.
  QTest::mouseClick(grid, Qt::LeftButton, {}, QPoint(60, 30));
  EXPECT_EQ(grid->value(), 6);
  EXPECT_EQ(spy.count(), 1u);
  // Points outside: a little left still counts as column 0; far above selects nothing.
  grid->checkTouch(QPointF(-10, 5));
  EXPECT_EQ(grid->selectedLabelIndex(), 0);
  grid->checkTouch(QPointF(10, -25));
  EXPECT_EQ(grid->selectedLabelIndex(), std::nullopt);
  grid->updateSelectedLabel();

  // A disabled grid takes no presses.
  grid->setEnabled(false);
  QTest::mouseClick(grid, Qt::LeftButton, {}, QPoint(10, 5));
  EXPECT_EQ(grid->value(), 6);
  EXPECT_EQ(grid->selectedLabelIndex(), 6);
  grid->setEnabled(true);

  // Ten options, four columns: three rows, lines at quarters and thirds.
  OptionsMap ten;
  for (int k = 0; k < 10; ++k) ten[k] = "n" + std::to_string(k);
  grid->setOptions(ten);
  EXPECT_EQ(grid->rowCount(), 3);
  EXPECT_EQ(grid->cells()[9].background.topLeft(), QPointF(25, 80.0 / 3));

  // Duplicated texts: the released cell's own value.
  grid->setOptions({{1, "x"}, {2, "x"}});
  QTest::mouseClick(grid, Qt::LeftButton, {}, QPoint(30, 20));
  EXPECT_EQ(grid->value(), 2);

  // The selected text takes the nearest opaque background.
  setBackgroundColor(&window, Rgba{0.2, 0.3, 0.4, 1});
  grid->updateColors();
  EXPECT_EQ(grid->cells()[1].textColor, (Rgba{0.2, 0.3, 0.4, 1}));
  setBackgroundColor(&window, Rgba::clear());
  grid->updateColors();
  EXPECT_EQ(grid->cells()[1].textColor, grid->activeValueBackgroundColor());
}

TEST(ZVGridSelectControl, RowsOfALabelledGridCountBelowItsLabel) {
  ZVGridSelectControl grid("Mode");
  showActive(grid, 100, 62);  // grid area from 22, 40 high
  OptionsMap eight;
  for (int k = 0; k < 8; ++k) eight[k] = std::to_string(k);
  grid.setOptions(eight);
  EXPECT_EQ(grid.gridFrame(), QRectF(0, 22, 100, 40));
  grid.checkTouch(QPointF(60, 52));
  EXPECT_EQ(grid.selectedLabelIndex(), 6);
  grid.checkTouch(QPointF(60, 30));
  EXPECT_EQ(grid.selectedLabelIndex(), 2);
}

TEST(RURONoteSelectControl, SharpsAreDark) {
  RURONoteSelectControl notes("");
  OptionsMap all;
  for (int k = 0; k < 24; ++k) all[k] = std::to_string(k);
  notes.setOptions(all);
  notes.setValue(100);  // no cell selected
  const Rgba dark = notes.activeValueColor().darkened(0.75);
  std::vector<int> darkCells;
  for (std::size_t i = 0; i < notes.cells().size(); ++i) {
    if (notes.cells()[i].backgroundColor == dark) darkCells.push_back(static_cast<int>(i));
  }
  EXPECT_EQ(darkCells, (std::vector<int>{1, 3, 6, 8, 10, 13, 15, 18, 20, 22}));
}

TEST(ZVSwitch, DotsAndSteps) {
  QWidget window;
  auto* sw = new ZVSwitch("Oct", &window);
  sw->setGeometry(0, 0, 100, 40);
  showActive(window, 100, 40);
  sw->setOptions({{0, "a"}, {1, "b"}, {2, "c"}});
  ASSERT_EQ(sw->optionLayers().size(), 3u);
  EXPECT_EQ(sw->optionLayers()[0].center, QPointF(41, 37));
  EXPECT_EQ(sw->optionLayers()[1].center, QPointF(50, 37));
  EXPECT_EQ(sw->optionLayers()[2].center, QPointF(59, 37));
  sw->setOptions({{0, "a"}, {1, "b"}, {2, "c"}});
  EXPECT_EQ(sw->dotRebuilds(), 1);
  sw->setDotRadius(4);
  EXPECT_EQ(sw->optionLayers()[0].center.y(), 36);
  // A tall cell (a page of few controls): text and dots stay just under the label, where a
  // dropdown's value and a knob's ring beside it are.
  sw->setGeometry(0, 0, 100, 400);
  const double area = ZVLabeledControl::kindAreaHeight;
  EXPECT_EQ(sw->optionLayers()[0].center.y(), 17 + area - 4);
  EXPECT_EQ(sw->valueLabelLayer().frame, QRectF(0, 17 + (area - 23) / 2, 100, 23));
  auto* select = new ZVSelect("Wave", &window);
  select->show();
  select->setGeometry(0, 0, 100, 400);
  EXPECT_EQ(*select->valueLayerFrame(), sw->valueLabelLayer().frame);
  sw->setGeometry(0, 0, 100, 40);
  sw->setDotRadius(3);

  ActionSpy spy;
  sw->setTarget(&spy);
  sw->setOptions({{0, "Off"}, {1, "On"}});
  QTest::mouseClick(sw, Qt::LeftButton, {}, QPoint(50, 30));
  QTest::mouseClick(sw, Qt::LeftButton, {}, QPoint(50, 30));
  QTest::mouseClick(sw, Qt::LeftButton, {}, QPoint(50, 30));
  EXPECT_EQ(spy.values, (std::vector<int>{1, 0, 1}));
  QTest::mouseClick(sw, Qt::LeftButton, {}, QPoint(50, 5));  // the label: no step
  EXPECT_EQ(spy.count(), 3u);
  EXPECT_EQ(sw->optionLayers()[1].fill, sw->activeValueColor());
  QTest::keyClick(sw, Qt::Key_Right);
  QTest::keyClick(sw, Qt::Key_Left);
  EXPECT_EQ(spy.values.back(), 1);

  // Outside the options: "(?)", no dot filled; forward goes to the first, backward to 0.
  sw->setOptions({{5, "x"}, {6, "y"}});
  sw->setValue(9);
  EXPECT_EQ(sw->valueLabelLayer().string, "9 (?)");
  EXPECT_EQ(sw->nextValue(), 5);
  EXPECT_EQ(sw->prevValue(), 0);
  // Duplicated texts: stepping by position.
  sw->setOptions({{1, "x"}, {2, "x"}, {3, "y"}});
  sw->setValue(1);
  EXPECT_EQ(sw->nextValue(), 2);
  sw->setValue(2);
  EXPECT_EQ(sw->nextValue(), 3);
}

TEST(LabeledViews, CaptionAboveTheControl) {
  LabeledSegmentedControl seg("Mode", QVariantList{"A", "B"});
  showActive(seg, 120, 50);
  EXPECT_EQ(seg.label()->geometry(), QRect(0, 0, 120, 17));
  EXPECT_EQ(seg.segmentedControl()->geometry(), QRect(0, 21, 120, 29));
  EXPECT_EQ(seg.segmentedControl()->segmentCount(), 2);
  EXPECT_EQ(seg.segmentedControl()->selectedSegment(), 0);
  EXPECT_EQ(seg.wantsGridWidth(), 4);
  EXPECT_TRUE(seg.label()->font().bold());

  LabeledSegmentedControl bare(std::nullopt, QVariantList{"A", 3});
  showActive(bare, 120, 50);
  EXPECT_EQ(bare.label()->geometry().height(), 0);
  EXPECT_EQ(bare.segmentedControl()->geometry().top(), 4);
  EXPECT_EQ(bare.segmentedControl()->segmentCount(), 0);

  LabeledTextField name("Name");
  EXPECT_EQ(name.textField()->font().pixelSize(), 17);
  // The name's one line sits in the middle of the field, whatever its height, and 4 px further
  // in than a bare field of the same font puts it.
  QLineEdit bareField;
  bareField.setFrame(false);
  bareField.setFont(name.textField()->font());
  for (const int height : {30, 50}) {
    name.resize(100, 21 + height);
    name.show();
    bareField.resize(100, height);
    bareField.show();
    ASSERT_EQ(name.textField()->height(), height);
    name.textField()->setText("Pad");
    name.textField()->setCursorPosition(0);
    bareField.setCursorPosition(0);
    // A line edit places its line when it paints.
    (void)name.grab();
    (void)bareField.grab();
    const QRect line = name.textField()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const QRect bareLine = bareField.inputMethodQuery(Qt::ImCursorRectangle).toRect();
    EXPECT_LE(std::abs(line.top() - (height - line.bottom() - 1)), 1) << height;
    EXPECT_EQ(line.left() - bareLine.left(), 4) << height;
  }

  LabeledGridSelectControl grid("Notes");
  showActive(grid, 100, 60);
  EXPECT_EQ(grid.gridControl()->geometry(), QRect(0, 21, 100, 39));
  EXPECT_EQ(grid.gridControl()->preferredLabelHeight(), 0);

  SpacerItem spacer("ignored", 1.5);
  EXPECT_EQ(spacer.wantsGridWidth(), 1.5);
  EXPECT_EQ(backgroundColor(&spacer), Rgba::clear());
  LabelItem caption("Env", 3, Qt::AlignRight);
  EXPECT_EQ(caption.wantsGridWidth(), 3);
  EXPECT_EQ(caption.textAlignment(), Qt::AlignRight);
  ZVLabeledControl plain("x");
  EXPECT_EQ(plain.wantsGridWidth(), 2);
}

}  // namespace OptionControlTests
