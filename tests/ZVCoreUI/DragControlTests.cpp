#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>

#include "ControlSpy.h"
#include "ZVCore/UI/ScalingTextField.h"
#include "ZVCore/UI/ZVCheckbox.h"
#include "ZVCore/UI/ZVDragControl.h"
#include "ZVCore/UI/ZVKnob.h"
#include "ZVCore/UI/ZVLabel.h"
#include "ZVCore/UI/ZVLabeledValue.h"
#include "ZVCore/UI/ZVModeKnob.h"

// Names of this file stay its own where test files are compiled together.
namespace DragControlTests {

using namespace zv;

namespace {

// Mouse events with the positions, buttons and times the drag reads.
struct Mouse {
  QWidget* w;
  unsigned long time = 1000;
  void send(QEvent::Type type, QPointF at, Qt::KeyboardModifiers mods = {}) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, at, w->mapToGlobal(at), Qt::LeftButton, held, mods);
    e.setTimestamp(time);
    QApplication::sendEvent(w, &e);
  }
  void press(QPointF at) { send(QEvent::MouseButtonPress, at); }
  void move(QPointF at, Qt::KeyboardModifiers mods = {}) {
    time += 10;
    send(QEvent::MouseMove, at, mods);
  }
  void release(QPointF at) {
    time += 10;
    send(QEvent::MouseButtonRelease, at);
  }
};

void wheel(QWidget* w, QPoint lines, QPoint pixels, unsigned long time, Qt::KeyboardModifiers mods = {},
           Qt::ScrollPhase phase = Qt::NoScrollPhase) {
  QWheelEvent e(QPointF(20, 30), w->mapToGlobal(QPointF(20, 30)), pixels, lines, Qt::NoButton, mods, phase, false);
  e.setTimestamp(time);
  QApplication::sendEvent(w, &e);
}

struct DragFixture : ::testing::Test {
  QWidget window;
  ZVDragControl* c = new ZVDragControl("Drag", &window);
  ActionSpy spy;
  Mouse mouse{c};
  void SetUp() override {
    c->setGeometry(20, 20, 60, 80);
    c->setTarget(&spy);
    showActive(window, 200, 200);
  }
};

}  // namespace

TEST_F(DragFixture, DraggingStepsBySensitivity) {
  c->setMaximumValue(127);
  EXPECT_DOUBLE_EQ(c->pixelsPerUnit(), 200.0 / 127);
  mouse.press({30, 50});
  mouse.move({30, 30});  // 20 up: 12.7 steps
  EXPECT_EQ(c->value(), 12);
  EXPECT_TRUE(c->mouseMoved());
  mouse.move({30, 29.5});  // the 0.7 collected and 0.3 more make one
  EXPECT_EQ(c->value(), 13);
  mouse.move({30, 329.5});  // a jump of 300: nothing
  EXPECT_EQ(c->value(), 13);
  mouse.release({30, 329.5});
  EXPECT_FALSE(c->isEditingText());  // a drag never opens typing

  c->setValue(0);
  mouse.press({30, 50});
  mouse.move({30, 30}, Qt::ShiftModifier);
  EXPECT_EQ(c->value(), 3);
  mouse.release({30, 30});

  // At a bound the value stays, and steps past it send nothing: the value did not change.
  c->setValue(127);
  spy.values.clear();
  mouse.press({30, 50});
  mouse.move({30, 48});  // a step up
  mouse.move({30, 43.5});  // three more, in one event
  EXPECT_EQ(c->value(), 127);
  EXPECT_TRUE(spy.values.empty());
  mouse.move({30, 45.5});  // straight back: one step's distance moves it
  EXPECT_EQ(c->value(), 126);
  mouse.release({30, 45.5});

  // A press on the label starts no drag.
  c->setValue(10);
  mouse.press({30, 5});
  mouse.move({30, -20});
  EXPECT_EQ(c->value(), 10);
  mouse.release({30, -20});
}

TEST_F(DragFixture, SensitivityOfUnsetAndSmallRanges) {
  EXPECT_EQ(c->pixelsPerUnit(), 2.0);
  mouse.press({30, 50});
  mouse.move({30, 30});
  EXPECT_EQ(c->value(), 10);
  mouse.release({30, 30});
  c->setMaximumValue(1);
  EXPECT_EQ(c->pixelsPerUnit(), 10);
  c->setMaximumValue(1000);
  EXPECT_DOUBLE_EQ(c->pixelsPerUnit(), 0.2);
}

// A knob over 0-1023 sweeps its whole range in a drag of 200 px, as a 0-127 one does; with
// Shift it moves one step a pixel, so every value can be reached.
TEST_F(DragFixture, AWideRangeSweepsIn200PixelsAndStepsFineWithShift) {
  c->setMaximumValue(1023);
  c->setValue(1023);
  mouse.press({30, 50});
  for (int y = 60; y <= 250; y += 10) mouse.move({30, static_cast<double>(y)});
  EXPECT_EQ(c->value(), 0);
  mouse.release({30, 250});

  c->setValue(500);
  mouse.press({30, 50});
  for (int y = 49; y >= 40; --y) mouse.move({30, static_cast<double>(y)}, Qt::ShiftModifier);
  EXPECT_EQ(c->value(), 510);
  mouse.move({30, 30});  // 10 px without Shift: about 51 steps
  EXPECT_EQ(c->value(), 561);
  mouse.release({30, 30});
}

TEST_F(DragFixture, WheelAndKeys) {
  c->setMaximumValue(127);
  c->setValue(10);
  wheel(c, {0, 3 * 120}, {}, 5000);
  EXPECT_EQ(c->value(), 13);
  wheel(c, {0, 4 * 120}, {}, 5100, Qt::ShiftModifier);
  EXPECT_EQ(c->value(), 14);
  wheel(c, {0, -120}, {}, 5200);
  EXPECT_EQ(c->value(), 13);

  // Within 0.3 s of the end of a drag, the wheel does nothing.
  mouse.time = 6000;
  mouse.press({30, 50});
  mouse.release({30, 50});
  EXPECT_TRUE(c->isEditingText());  // a click without movement opens typing
  QTest::keyClick(c->textField(), Qt::Key_Escape);
  c->setFocus();
  wheel(c, {0, 120}, {}, 6200);
  EXPECT_EQ(c->value(), 13);
  // A trackpad gesture begun then is ignored to its end; a later one counts.
  wheel(c, {}, {0, 10}, 6250, {}, Qt::ScrollBegin);
  wheel(c, {}, {0, 10}, 6400, {}, Qt::ScrollUpdate);
  EXPECT_EQ(c->value(), 13);
  wheel(c, {}, {0, 10}, 7000, {}, Qt::ScrollBegin);
  EXPECT_EQ(c->value(), 19);  // 10 / 1.575
  wheel(c, {}, {0, 10}, 7100, {}, Qt::ScrollMomentum);
  EXPECT_EQ(c->value(), 19);

  spy.values.clear();
  QTest::keyClick(c, Qt::Key_Up);
  QTest::keyClick(c, Qt::Key_Up, Qt::ShiftModifier);
  QTest::keyClick(c, Qt::Key_Down);
  EXPECT_EQ(spy.values, (std::vector<int>{20, 30, 29}));
}

TEST_F(DragFixture, Typing) {
  c->setMaximumValue(127);
  c->setValue(5);
  mouse.press({30, 50});
  mouse.release({30, 50});
  ASSERT_TRUE(c->isEditingText());
  c->textField()->setText("200");
  QTest::keyClick(c->textField(), Qt::Key_Return);
  EXPECT_FALSE(c->isEditingText());
  EXPECT_EQ(c->value(), 127);
  EXPECT_EQ(spy.values, std::vector<int>{127});

  // Unreadable text is refused: the old text comes back and nothing is sent.
  QTest::keyClick(c, Qt::Key_Return);
  ASSERT_TRUE(c->isEditingText());
  c->textField()->setText("loud");
  QTest::keyClick(c->textField(), Qt::Key_Return);
  EXPECT_EQ(c->value(), 127);
  EXPECT_EQ(c->textField()->text(), "127");
  EXPECT_EQ(spy.count(), 1u);

  // Up and Down while typing step the value.
  QTest::keyClick(c, Qt::Key_Return);
  QTest::keyClick(c->textField(), Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(c->value(), 117);
  c->textField()->setText("-64");
  c->setDisplayOffset(-64);
  c->textField()->setText("0");
  QTest::keyClick(c->textField(), Qt::Key_Return);
  EXPECT_EQ(c->value(), 64);

  // Escape leaves typing as it began: the value and its text stay, nothing is sent, and the
  // focus that leaves the control afterwards takes nothing typed.
  const std::size_t sent = spy.count();
  QTest::keyClick(c, Qt::Key_Return);
  ASSERT_TRUE(c->isEditingText());
  c->textField()->setText("12");
  QTest::keyClick(c->textField(), Qt::Key_Escape);
  EXPECT_FALSE(c->isEditingText());
  EXPECT_TRUE(c->textField()->isReadOnly());
  EXPECT_EQ(c->value(), 64);
  EXPECT_EQ(c->textField()->text(), "0");
  EXPECT_TRUE(c->hasFocus());
  c->clearFocus();
  EXPECT_EQ(c->value(), 64);
  EXPECT_EQ(spy.count(), sent);

  // With a value map, neither a click nor Return opens typing.
  c->setValueMap(std::vector<std::string>{"a", "b"});
  mouse.press({30, 50});
  mouse.release({30, 50});
  EXPECT_FALSE(c->isEditingText());
  QTest::keyClick(c, Qt::Key_Return);
  EXPECT_FALSE(c->isEditingText());
}

// Typing opened with nothing typed yet follows the value set from elsewhere (an undo), still
// all selected, so that Return takes the value as it is and sends nothing; a value typed is
// kept and taken.
TEST_F(DragFixture, OpenTypingFollowsTheValueUntilSomethingIsTyped) {
  c->setMaximumValue(127);
  c->setValue(5);
  mouse.press({30, 50});
  mouse.release({30, 50});
  ASSERT_TRUE(c->isEditingText());
  c->setValue(9);
  EXPECT_EQ(c->textField()->text(), "9");
  EXPECT_EQ(c->textField()->selectedText(), "9");
  QTest::keyClick(c->textField(), Qt::Key_Return);
  EXPECT_EQ(c->value(), 9);
  EXPECT_TRUE(spy.values.empty());

  QTest::keyClick(c, Qt::Key_Return);
  ASSERT_TRUE(c->isEditingText());
  QTest::keyClicks(c->textField(), "42");
  c->setValue(7);
  EXPECT_EQ(c->textField()->text(), "42");
  QTest::keyClick(c->textField(), Qt::Key_Return);
  EXPECT_EQ(c->value(), 42);
  EXPECT_EQ(spy.values, std::vector<int>{42});
}

TEST(ZVKnob, GeometryAndArc) {
  ZVKnob knob("Cutoff");
  showActive(knob, 60, 80);
  EXPECT_DOUBLE_EQ(knob.knobRadius(), 28.5);
  EXPECT_NEAR(knob.knobCenter().x(), 30, 1e-9);
  EXPECT_NEAR(knob.knobCenter().y(), 51.65, 1e-9);
  // The value's field is the ring's inside, less the line edit's margins of 2.
  EXPECT_EQ(knob.textField()->width(), 57);
  EXPECT_FALSE(knob.ringHidden());

  knob.setDisplayOffset(-64);
  knob.setValue(64);
  EXPECT_NEAR(knob.valueStroke().start, 64.0 / 127, 1e-9);
  EXPECT_EQ(knob.valueStroke().start, knob.valueStroke().end);
  // The fraction of the top of the ring is one half.
  const QPointF top = knobRingPoint({0, 0}, 1, 0.5);
  EXPECT_NEAR(top.x(), 0, 1e-9);
  EXPECT_NEAR(top.y(), -1, 1e-9);
  knob.setValue(0);
  EXPECT_EQ(knob.valueStroke().start, 0);
  EXPECT_NEAR(knob.valueStroke().end, 64.0 / 127, 1e-9);
  EXPECT_EQ(knob.shownStroke().end, knob.valueStroke().end);  // no animation in tests

  // A range of zero width draws an empty arc.
  knob.setMinimumValue(5);
  knob.setMaximumValue(5);
  EXPECT_EQ(knob.valueStroke().start, 0);
  EXPECT_EQ(knob.valueStroke().end, 0);

  knob.resize(20, 30);
  EXPECT_TRUE(knob.ringHidden());
  EXPECT_EQ(knob.textField()->width(), 20);

  // The cell of a page with one or two controls: the knob keeps its kind's size, just under
  // its label, its value in the ring.
  knob.resize(780, 700);
  EXPECT_EQ(knob.knobRadius(), (ZVKnob::kindDiameter - 3) / 2);
  EXPECT_EQ(knob.knobCenter(), QPointF(390, 17 + 0.55 * ZVLabeledControl::kindAreaHeight));
  EXPECT_NEAR(knob.textField()->geometry().center().y(), knob.knobCenter().y() - 2, 2);
  // Narrow and tall: as wide as it is, still under its label.
  knob.resize(40, 700);
  EXPECT_EQ(knob.knobRadius(), 18.5);
  EXPECT_EQ(knob.knobCenter().y(), 17 + 0.55 * ZVLabeledControl::kindAreaHeight);
}

// A value stays inside its knob's ring, clear of the arc, at a size that reads: the largest of
// three digits in a small knob's ring, and a value of two lines in a larger one; the same value
// pushed over the arc is seen to be.
TEST(ZVKnob, TheValueStaysInsideTheRing) {
  struct Case {
    const char* what;
    int width, height;
    std::optional<std::vector<std::string>> texts;
    int value;
  };
  for (const Case& c : {Case{"127 in a small ring", 30, 52, std::nullopt, 127}, Case{"127 in a larger one", 44, 66, std::nullopt, 127},
                        Case{"two lines", 44, 66, std::vector<std::string>{"Saw", "80% W>S"}, 1}}) {
    SCOPED_TRACE(c.what);
    ZVKnob knob("Drive");
    knob.setMaximumValue(127);
    if (c.texts) knob.setValueMap(*c.texts);
    showActive(knob, c.width, c.height);
    knob.setValue(c.value);
    ASSERT_FALSE(knob.ringHidden());
    EXPECT_TRUE(knob.valueInsideRing()) << "ring " << 2 * knob.knobRadius() << " px, value at " << knob.textField()->font().pixelSize();
    EXPECT_GE(knob.textField()->font().pixelSize(), readableFontSize(knob.textField()->maxFontSize()));
    if (c.texts) {
      EXPECT_EQ(knob.textField()->lines().size(), 2u);
    }
  }
  ZVKnob over("Drive");
  over.setMaximumValue(127);
  showActive(over, 30, 52);
  over.setValue(127);
  QFont large = over.textField()->font();
  large.setPixelSize(13);
  over.textField()->setFont(large);
  EXPECT_FALSE(over.valueInsideRing());
}

TEST(ZVModeKnob, RingsAmountsAndColours) {
  ZVModeKnob one(1);
  EXPECT_TRUE(one.modeInfos().empty());
  ZVModeKnob knob(2);
  ASSERT_EQ(knob.modeInfos().size(), 1u);
  EXPECT_EQ(knob.modeInfos().begin()->first, 1);
  showActive(knob, 60, 80);
  knob.setValue(32);
  const double m = 32.0 / 127;
  knob.setValue(127, SynthPath({SynthPathWord::mode, SynthPathItem::i(1)}));
  EXPECT_NEAR(knob.modeInfos().at(1).stroke.start, m, 1e-9);
  EXPECT_EQ(knob.modeInfos().at(1).stroke.end, 1.0);
  knob.setValue(-127, SynthPath({SynthPathWord::mode, SynthPathItem::i(1)}));
  EXPECT_EQ(knob.modeInfos().at(1).stroke.start, 0);
  EXPECT_NEAR(knob.modeInfos().at(1).stroke.end, m, 1e-9);
  EXPECT_NEAR(knob.ringRadius(1), knob.knobRadius() - 4, 1e-9);

  // Mode 1: drags move the ring's amount, the text shows it in the ring's colour.
  ActionSpy spy;
  knob.setTarget(&spy);
  knob.setColor(Rgba{1, 0, 0, 1}, 1);
  knob.setRange(-127, 127, 64, 1);
  knob.setValue(64, SynthPath({SynthPathWord::mode, SynthPathItem::i(1)}));
  knob.setValue(1, SynthPath({SynthPathWord::mode}));
  EXPECT_EQ(knob.mode(), 1);
  EXPECT_EQ(knob.textField()->text(), "0");
  EXPECT_EQ(knob.labelView()->textColor(), (Rgba{1, 0, 0, 1}));
  Mouse mouse{&knob};
  mouse.press({30, 50});
  mouse.move({30, 48});  // 2 points a step
  mouse.move({30, 46});
  EXPECT_EQ(knob.valueForMode(1), 66);
  EXPECT_EQ(knob.value(), 32);
  EXPECT_EQ(spy.count(), 2u);
  mouse.release({30, 46});
  EXPECT_EQ(knob.extraValues()->at(SynthPath({SynthPathWord::mode, SynthPathItem::i(1)})), 66);

  // Typing 10 stores 10 above the display zero. Return after a drag does not open typing;
  // a click does.
  QTest::keyClick(&knob, Qt::Key_Return);
  EXPECT_FALSE(knob.isEditingText());
  const QPointF onValue = knob.textField()->geometry().center();
  mouse.press(onValue);
  mouse.release(onValue);
  ASSERT_TRUE(knob.isEditingText());
  knob.textField()->setText("10");
  QTest::keyClick(knob.textField(), Qt::Key_Return);
  EXPECT_EQ(knob.valueForMode(1), 74);

  // Arrow keys on the control change the main value even in mode 1.
  knob.setFocus();
  QTest::keyClick(&knob, Qt::Key_Up);
  EXPECT_EQ(knob.value(), 33);
  knob.setValue(0, SynthPath({SynthPathWord::mode}));
  EXPECT_EQ(knob.textField()->text(), "33");
  EXPECT_EQ(knob.labelView()->textColor(), knob.activeLabelColor());

  // Missing rings are ignored.
  knob.setRange(0, 1, 0, 5);
  EXPECT_EQ(knob.valueForMode(5), 0);
  EXPECT_EQ(knob.colorForMode(5), (Rgba{0, 0, 1, 1}));

  ZVModeKnob three(3);
  const ColorGuide guide(std::vector<std::string>{"#db8a2d", "#15a9e8", "#ec9a2c"});
  three.apply(guide, 1);
  EXPECT_EQ(three.modeInfos().at(1).color, guide.tintColor(2));
  EXPECT_EQ(three.modeInfos().at(2).color, guide.tintColor(0));
  EXPECT_EQ(three.modeInfos().at(2).disabled, guide.tintColor(0).grayscaled());
}

TEST(ZVFullSlider, Bar) {
  ZVFullSlider slider("Lvl");
  showActive(slider, 24, 100);
  slider.setMaximumValue(100);
  slider.setValue(25);
  EXPECT_EQ(slider.barFrame(), QRectF(0, 75, 24, 25));
  EXPECT_EQ(slider.textField()->geometry(), QRect(0, 17, 24, 18));
  EXPECT_EQ(slider.sizeHint().width(), 24);
  slider.setValue(100);
  EXPECT_EQ(slider.barFrame(), QRectF(0, 0, 24, 100));
  slider.setMinimumValue(100);
  EXPECT_EQ(slider.barFrame().height(), 0);  // zero width: no bar
  EXPECT_EQ(slider.controlBackgroundColor(), slider.activeValueBackgroundColor());
}

TEST(ZVCheckbox, GeometryAndToggling) {
  QWidget window;
  auto* box = new ZVCheckbox("On", &window);
  box->setGeometry(0, 0, 40, 60);
  showActive(window, 40, 60);
  EXPECT_EQ(*box->boxCenter(), QPointF(20, 38.5));
  EXPECT_EQ(*box->boxSize(), 18.5);
  EXPECT_EQ(box->boxPath().boundingRect().width(), 37);
  EXPECT_NEAR(box->checkPath().boundingRect().width() / 2, 11.1, 1e-9);
  box->setValue(5);
  EXPECT_TRUE(box->checked());
  EXPECT_EQ(box->value(), 1);

  ActionSpy spy;
  box->setTarget(&spy);
  QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(20, 5));  // on the label: focus only
  EXPECT_EQ(spy.count(), 0u);
  QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(20, 40));
  QTest::keyClick(box, Qt::Key_Space);
  EXPECT_EQ(spy.values, (std::vector<int>{0, 1}));
  box->setEnabled(false);
  QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(20, 40));
  QTest::keyClick(box, Qt::Key_Space);
  EXPECT_EQ(spy.count(), 2u);
  EXPECT_TRUE(box->checked());

  box->setEnabled(true);
  box->setGeometry(0, 0, 19, 40);  // a small box: the X alone
  EXPECT_TRUE(box->boxHidden());
  EXPECT_EQ(*box->boxSize(), 8);

  // The cell of a page with few controls: the box keeps its kind's size, just under its label,
  // level with the knobs beside it.
  box->setGeometry(0, 0, 300, 500);
  EXPECT_EQ(*box->boxSize(), (ZVCheckbox::kindSide - 3) / 2);
  EXPECT_EQ(*box->boxCenter(), QPointF(150, 17 + ZVLabeledControl::kindAreaHeight / 2));
  EXPECT_TRUE(box->boxPath().boundingRect().top() > 17);
}

TEST(ZVLabeledValue, Layout) {
  ZVLabeledValue v("Value");
  showActive(v, 60, 60);
  EXPECT_NEAR(v.knobCenter().y(), 40.65, 1e-9);
  EXPECT_EQ(v.knobCenter().x(), 30);
  EXPECT_NEAR(v.valueLabelFrame().y(), 18.15, 1e-9);
  EXPECT_EQ(v.valueLabelFrame().size(), QSizeF(60, 43));
  v.setValue(-3);
  EXPECT_EQ(v.textValue(), "-3");
  v.setEnabled(false);
  EXPECT_EQ(v.valueLabel()->textColor(), v.disabledLabelColor());
}

}  // namespace DragControlTests
