/*
 * Checks the common base of the labelled controls together with the text fitting they rest on:
 * label height, value range and text, colours, focus, MIDI learn and the curve helper. Most tests
 * build a widget, show it at a chosen size and read back the geometry, font or colour that
 * results. Sizes are in pixels and drive the expectations, since a control's height decides how
 * tall its label line is and a label's width decides how its text is fitted. Fitted sizes are
 * checked against font metrics rather than fixed numbers, so those checks hold with differing
 * fonts.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetricsF>
#include <QTest>
#include <QWidget>

#include "ControlSpy.h"
#include "ZVCore/UI/ScalingTextField.h"
#include "ZVCore/UI/ZVLabel.h"
#include "ZVCore/UI/ZVLabeledControl.h"

// Names of this file stay its own where test files are compiled together.
namespace ControlBaseTests {

using namespace zv;

namespace {

// Counts display refreshes.
struct CountingRange : ZVBaseRangeControl {
  using ZVBaseRangeControl::ZVBaseRangeControl;
  // One entry for each refresh, holding the value at that moment, so both the number of refreshes
  // and what they showed can be checked.
  std::vector<int> shown;
  void updateValueDisplay() override {
    // The base must still run, or the control under test would no longer update its own display.
    ZVBaseRangeControl::updateValueDisplay();
    shown.push_back(value());
  }
};

}  // namespace

TEST(ZVLabeledControl, LabelLineByHeight) {
  ZVLabeledControl tall("Cutoff");
  showActive(tall, 30, 48);
  // At a height of 48 the label line is 17 high with a 13 pixel font; at 31 it drops to 13 with an
  // 11 pixel font.
  EXPECT_EQ(tall.preferredLabelHeight(), 17);
  EXPECT_EQ(tall.labelView()->geometry(), QRect(0, 0, 30, 17));
  EXPECT_EQ(tall.labelView()->font().pixelSize(), 13);
  tall.resize(30, 31);
  EXPECT_EQ(tall.preferredLabelHeight(), 13);
  EXPECT_EQ(tall.labelView()->geometry().height(), 13);
  EXPECT_EQ(tall.labelView()->font().pixelSize(), 11);
  // An empty label and an absent one both give up the line altogether.
  tall.setLabel("");
  EXPECT_EQ(tall.preferredLabelHeight(), 0);
  EXPECT_EQ(tall.labelView()->geometry().height(), 0);
  tall.setLabel(std::nullopt);
  EXPECT_EQ(tall.preferredLabelHeight(), 0);

  // Intrinsic size, asked before any layout.
  ZVBaseRangeControl labelled("Res"), bare("");
  // The two hints differ by exactly the label line: 48 - 17 = 31.
  EXPECT_EQ(labelled.sizeHint(), QSize(30, 48));
  EXPECT_EQ(bare.sizeHint(), QSize(30, 31));
  EXPECT_EQ(labelled.accessibleName(), "Res");
}

TEST(ZVBaseRangeControl, RangeRulesMoveTheOtherBoundAndRefuseOutsideValues) {
  CountingRange c("x");
  c.setValue(100);
  // Lowering the maximum below the value pulls the value down with it, from 100 to 50.
  c.setMaximumValue(50);
  EXPECT_EQ(c.value(), 50);
  // The new minimum lies above the maximum of 50, so the maximum is pushed up to 60 and the value
  // follows, leaving a range of one value.
  c.setMinimumValue(60);
  EXPECT_EQ(c.maximumValue(), 60);
  EXPECT_EQ(c.value(), 60);

  CountingRange d("x");
  d.setValue(10);
  // Drops the refresh caused by the valid value, so that only the refused one is counted.
  d.shown.clear();
  d.setValue(200);
  EXPECT_EQ(d.value(), 10);
  // A refused value is not clamped to the bound: the old one stays, yet the display is refreshed
  // once with it.
  EXPECT_EQ(d.shown, std::vector<int>{10});
}

TEST(ZVBaseRangeControl, ValueText) {
  ZVBaseRangeControl c("x");
  // The offset changes only the text: a value of 0 reads 0 - 64 = -64, and 64 reads 0.
  c.setDisplayOffset(-64);
  EXPECT_EQ(c.valueText(), "-64");
  c.setValue(64);
  EXPECT_EQ(c.valueText(), "0");
  EXPECT_EQ(c.accessibleDescription(), "0");

  ZVBaseRangeControl m("x");
  m.setMinimumValue(1);
  m.setMaximumValue(5);
  // The map is indexed from the minimum, not from zero: with a minimum of 1, value 2 takes entry 2
  // - 1 = 1, "mid". Value 5 would need entry 4 of a list of three.
  m.setValueMap(std::vector<std::string>{"low", "mid", "high"});
  m.setValue(2);
  EXPECT_EQ(m.valueText(), "mid");
  m.setValue(5);  // past the map's end: the number
  EXPECT_EQ(m.valueText(), "5");
  m.setValue(2);
  // A formatter takes precedence over the map without discarding it, so clearing the formatter
  // brings "mid" back.
  m.setValueFormatter([](int v) { return "f" + std::to_string(v); });
  EXPECT_EQ(m.valueText(), "f2");
  m.setValueFormatter(nullptr);
  EXPECT_EQ(m.valueText(), "mid");
}

TEST(ZVLabeledControl, DisabledColoursFollowTheEnabledOnes) {
  ZVLabeledControl c("x");
  const Rgba red{1, 0, 0, 1};
  c.setLabelColor(red);
  // Setting the enabled colour derives the disabled one. The order of the steps differs between
  // the two: the label is turned grey and then darkened, the background is tinted first and then
  // turned grey.
  EXPECT_EQ(c.disabledLabelColor(), red.grayscaled().darkened(0.5));
  EXPECT_LT(c.disabledLabelColor().r, 0.5);
  c.setValueBackgroundColor(red);
  EXPECT_EQ(c.disabledValueBackgroundColor(), red.tinted(0.1).grayscaled());
  c.setEnabled(false);
  EXPECT_EQ(c.activeLabelColor(), c.disabledLabelColor());
  EXPECT_EQ(c.labelView()->textColor(), c.disabledLabelColor());
  c.setEnabled(true);
  EXPECT_EQ(c.labelView()->textColor(), red);
}

TEST(ZVLabeledControl, PressOnLabelOnlyFocusesAndReturnSendsTheAction) {
  QWidget window;
  auto* c = new ZVLabeledControl("Label", &window);
  auto* next = new ZVLabeledControl("Next", &window);
  c->setGeometry(0, 0, 40, 48);
  next->setGeometry(50, 0, 40, 48);
  // The window has to be shown and active, or the focus checks below could not hold.
  showActive(window, 100, 48);
  ActionSpy spy;
  c->setTarget(&spy);
  // The label line takes the top 17 pixels at this height, so y = 5 hits the label and y = 30 the
  // control's own area.
  QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(20, 5));
  EXPECT_TRUE(c->hasFocus());
  EXPECT_TRUE(c->hasFocusMarks());
  EXPECT_EQ(spy.count(), 0u);
  EXPECT_FALSE(c->isControlInteraction(QPointF(20, 5)));
  EXPECT_TRUE(c->isControlInteraction(QPointF(20, 30)));
  QTest::keyClick(c, Qt::Key_Return);
  EXPECT_EQ(spy.count(), 1u);
  QTest::keyClick(c, Qt::Key_Tab);
  EXPECT_TRUE(next->hasFocus());
  EXPECT_FALSE(c->hasFocusMarks());
  // While learning is on, even the control's own area stops counting as a place to operate it.
  c->setMidiLearnOn(true);
  EXPECT_FALSE(c->isControlInteraction(QPointF(20, 30)));
}

TEST(ZVLabeledControl, LearnOverlay) {
  ZVLabeledControl c("Cutoff");
  showActive(c, 60, 60);
  EXPECT_FALSE(c.learnTintShown());
  c.setMidiLearnOn(true);
  EXPECT_TRUE(c.learnTintShown());
  // The tint marks learn mode itself; the tag appears only once a MIDI control is bound.
  EXPECT_EQ(c.learnTag(), nullptr);
  c.bindToMidiControl(MidiControl::cc(0, 74));
  ASSERT_NE(c.learnTag(), nullptr);
  EXPECT_EQ(c.learnTag()->string, "CC 74");
  // The tag sits 2 pixels in from the sides and below the 17 pixel label line: 17 + 2 = 19 from
  // the top, and 60 - 2 * 2 = 56 wide.
  EXPECT_EQ(c.learnTag()->frame, QRectF(2, 19, 56, 22));
  c.setMidiLearnOn(false);
  EXPECT_FALSE(c.learnTintShown());
  EXPECT_EQ(c.learnTag(), nullptr);
  // The binding survives leaving learn mode, so the tag returns without a new bind. The layers are
  // reused, which is why the count stays at 1.
  c.setMidiLearnOn(true);
  EXPECT_TRUE(c.learnTintShown());
  ASSERT_NE(c.learnTag(), nullptr);
  EXPECT_EQ(c.learnLayersCreated(), 1);
  c.setLatestScaleFactor(2);
  EXPECT_EQ(c.learnTag()->contentsScale, 2);
  EXPECT_EQ(MidiControl::nrpn(1, 1024).displayName(), "NRPN 1024");
  EXPECT_EQ(MidiControl::rpn(1, 0).displayName(), "RPN 0");
}

TEST(ZVLabel, PlacementAndFitting) {
  // H, P, S → applied offset.
  struct Case { double h, p, s, offset; };
  for (const Case& k : {Case{13, 13, 13, -1}, Case{17, 13, 13, 1}, Case{20, 13, 11, 5}, Case{14, 13, 13, -1}}) {
    EXPECT_EQ(std::round(textYOffset(k.p, k.s, k.h)), k.offset) << k.h;
  }
  ZVLabel label;
  label.setFont(systemFont(13));
  showActive(label, 80, 17);
  label.setAdjustsFontSizeToFitWidth(true);
  label.setText("A long label text");
  const double used = label.usedFontSize();
  QFont f = systemFont(used);
  EXPECT_LE(QFontMetricsF(f).horizontalAdvance("A long label text"), 80);
  EXPECT_GE(used, 6);
  // Together with the check above, this shows that the size found is the largest whole one that
  // fits: one pixel more is too wide. At 13, the label's own size, there is nothing larger to try.
  if (used < 13) {
    f.setPixelSize(static_cast<int>(used) + 1);
    EXPECT_GT(QFontMetricsF(f).horizontalAdvance("A long label text"), 80);
  }
  label.setText("An extremely long text that cannot fit at all");
  // Six is the floor: the text is still too wide, but it shrinks no further.
  EXPECT_EQ(label.usedFontSize(), 6);
  label.setText("");
  EXPECT_EQ(label.usedFontSize(), 13);
  label.setAdjustsFontSizeToFitWidth(false);
  label.setText("An extremely long text that cannot fit at all");
  EXPECT_EQ(label.usedFontSize(), 13);
  // A new label takes the appearance's text colour: black in the light one.
  ZVLabel fresh;
  EXPECT_EQ(fresh.textColor(), Rgba::black());
}

// A label that keeps its text readable never draws below three quarters of its size: a text
// too wide wraps after a blank or an arrow where two lines are allowed, a single word narrows
// its letters; a plain label fits by its size alone.
TEST(ZVLabel, AReadableLabelWrapsOrNarrowsItsLettersBeforeItShrinks) {
  struct Case {
    const char* text;
    // The width in pixels, and the number of lines allowed, which may be more than the text ends
    // up using.
    int width, lines;
    std::vector<QString> drawn;
  };
  const QFont font = systemFont(13);
  // A blank at the break is dropped, while an arrow stays at the end of the first line. Single
  // words remain on one line even where two are allowed, since they offer no place to break.
  for (const Case& c : {Case{"Chorus Level", 43, 2, {"Chorus", "Level"}}, Case{"Breath\u2192EG Bias", 55, 2, {"Breath\u2192", "EG Bias"}},
                        Case{"Feedback", 36, 2, {"Feedback"}}, Case{"Humanize", 40, 1, {"Humanize"}}, Case{"Level", 43, 2, {"Level"}}}) {
    SCOPED_TRACE(c.text);
    const FittedText fitted = fitText(font, QString::fromUtf8(c.text), c.width, 0.5, c.lines);
    EXPECT_EQ(fitted.lines, c.drawn);
    EXPECT_TRUE(fitted.fits);
    EXPECT_GE(fitted.size, readableFontSize(13));
    EXPECT_GE(fitted.stretch, minimumStretch);
    for (const QString& line : fitted.lines) {
      EXPECT_LE(QFontMetricsF(drawnFont(font, fitted.size, fitted.stretch)).horizontalAdvance(line), c.width) << line.toStdString();
    }
  }
  // Three quarters, rounded up: 13 * 0.75 = 9.75 gives 10, and 11 * 0.75 = 8.25 gives 9.
  EXPECT_EQ(readableFontSize(13), 10);
  EXPECT_EQ(readableFontSize(11), 9);
  // A short text keeps its size and its letters.
  const FittedText level = fitText(font, "Level", 43, 0.5, 2);
  EXPECT_EQ(std::make_pair(level.size, level.stretch), std::make_pair(13, 100));
  // Nothing allowed: the size alone, however small.
  const FittedText plain = fitText(font, "Chorus Level", 43, 0.5, 0);
  EXPECT_EQ(plain.size, fittedFontSize(font, "Chorus Level", 43, 0.5));
  EXPECT_LT(plain.size, readableFontSize(13));
  EXPECT_EQ(plain.stretch, 100);

  // A label of two lines draws them in its height; with room for one line only, a word too
  // wide for it narrows its letters.
  ZVLabel label;
  label.setFont(font);
  label.setAdjustsFontSizeToFitWidth(true);
  label.setMaximumLineCount(2);
  showActive(label, 43, 30);
  label.setText("Chorus Level");
  EXPECT_EQ(label.lines(), (std::vector<QString>{"Chorus", "Level"}));
  // A height of 17 leaves room for one line only, although two remain allowed. The text is set
  // after the resize, so it is fitted to the new height.
  label.resize(43, 17);
  QApplication::processEvents();
  label.setText("Feedback");
  EXPECT_EQ(label.lines(), (std::vector<QString>{"Feedback"}));
  EXPECT_GE(label.usedFontSize(), readableFontSize(13));
  EXPECT_LE(QFontMetricsF(label.drawnFont()).horizontalAdvance("Feedback"), 43);
}

// A control's label that would not read on one line takes two where the control is tall
// enough, and the control's own drawing starts below them.
TEST(ZVLabeledControl, ALongLabelTakesASecondLineInATallControl) {
  CountingRange tall("Chorus Level");
  showActive(tall, 43, 96);
  EXPECT_EQ(tall.labelView()->lines(), (std::vector<QString>{"Chorus", "Level"}));
  // The label's height grows with its lines, so the control's drawing has to be placed from this
  // value and not from a fixed 17.
  EXPECT_EQ(tall.preferredLabelHeight(), 2 * wrappedLineHeight(13));
  EXPECT_EQ(tall.labelView()->height(), static_cast<int>(tall.preferredLabelHeight()));
  EXPECT_GE(tall.labelView()->usedFontSize(), readableFontSize(13));
  CountingRange wide("Chorus Level");
  // The height is the same as before, so it is the width alone that makes the second line
  // unnecessary.
  showActive(wide, 120, 96);
  EXPECT_EQ(wide.labelView()->lines().size(), 1u);
  EXPECT_EQ(wide.preferredLabelHeight(), 17);
  // A short control keeps one line, in narrower letters.
  CountingRange low("Feedback");
  showActive(low, 36, 50);
  EXPECT_EQ(low.labelView()->lines().size(), 1u);
  EXPECT_EQ(low.preferredLabelHeight(), 17);
  EXPECT_GE(low.labelView()->usedFontSize(), readableFontSize(13));
  EXPECT_LE(QFontMetricsF(low.labelView()->drawnFont()).horizontalAdvance("Feedback"), 36);
}

TEST(ScalingTextField, FitsIntoWidthLessTen) {
  ScalingTextField field;
  field.setFont(systemFont(13));
  showActive(field, 40, 20);
  field.setStringValue("123456");
  const int size = field.font().pixelSize();
  QFont f = systemFont(size);
  // The field keeps 10 pixels of its width free, so a width of 40 leaves 30 for the text.
  EXPECT_LE(QFontMetricsF(f).horizontalAdvance("123456"), 30);
  if (size > 6) {
    f.setPixelSize(size + 1);
    EXPECT_GT(QFontMetricsF(f).horizontalAdvance("123456"), 30);
  }
  // Setting the same string again must not replace the font; the counter would reveal a needless
  // refit.
  const int replaced = field.fontReplacements();
  field.setStringValue("123456");
  EXPECT_EQ(field.fontReplacements(), replaced);
  field.setStringValue("a text far too wide for thirty pixels");
  EXPECT_EQ(field.font().pixelSize(), 6);

  ScalingTextField narrow;
  narrow.setFont(systemFont(13));
  // A width of 10 less the 10 kept free leaves nothing to fit into. The field then keeps its font
  // instead of dropping to the smallest size.
  narrow.resize(10, 20);
  narrow.setStringValue("a text far too wide");
  EXPECT_EQ(narrow.font().pixelSize(), 13);
  EXPECT_EQ(narrow.fontReplacements(), 0);

  ScalingTextField fixed;
  fixed.setFont(systemFont(13));
  fixed.resize(40, 20);
  // A minimum scale of 1 forbids shrinking, so the font stays at 13 however wide the text is.
  fixed.setMinimumScaleFactor(1);
  fixed.setStringValue("a text far too wide");
  EXPECT_EQ(fixed.font().pixelSize(), 13);
}

TEST(Path, AddCurveWeights) {
  QPainterPath p;
  p.moveTo(0, 0);
  addCurve(p, QPointF(10, 20), 0);
  // Element 0 is the starting point and element 1 the curve's first control point. Weight 0 puts
  // it at the start's x and the end's y, (0, 20); weight 1 does the reverse, (10, 0).
  EXPECT_EQ(p.elementAt(1).x, 0);
  EXPECT_EQ(p.elementAt(1).y, 20);
  QPainterPath q;
  q.moveTo(0, 0);
  addCurve(q, QPointF(10, 20), 1);
  EXPECT_EQ(q.elementAt(1).x, 10);
  EXPECT_EQ(q.elementAt(1).y, 0);
}

}  // namespace ControlBaseTests
