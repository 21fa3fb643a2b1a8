// A value typed into a control is what was typed: the clicks that open the number for typing
// leave all of it selected, so that what the user types replaces it, in every control that
// opens its number for typing, on a page as the editor builds it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QStyleHints>
#include <QTest>
#include <QWindow>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "ControlSpy.h"
#include "PageFixture.h"
#include "Velkor/JD990/JD990.h"
#include "Velkor/JD990/JD990Pages.h"
#include "ZVAPI/AddressMap/VelkorMultiPatchTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVCore/UI/PageScrollArea.h"
#include "ZVCore/UI/ScalingTextField.h"
#include "ZVCore/UI/ZVDragControl.h"

// Names of this file stay its own where test files are compiled together.
namespace TypedValueTests {

using namespace zv;
using namespace zv::sp;
using PageFixtures::Page;

namespace {

using PC = PatchController;
using Item = PatchControllerPanelItem;
using B = PatchControllerBuilder;

struct Case {
  std::string name;
  /// The page, fed its parameters and values and shown.
  std::function<std::unique_ptr<Page>()> page;
  /// The control, found on the shown page.
  std::function<ZVDragControl*(Page&)> control;
  /// The parameter it edits, as the patch has it.
  SynthPath param;
  int before;
  std::string shownBefore;
  std::string typed;
  int after;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

void show(Page& page, int width, int height) {
  showActive(*page.root->view(), width, height);
  QApplication::processEvents();
}

/// The JD-990 voice as its window shows it, the delay's centre tap at 0.4 ms.
std::unique_ptr<Page> jd990Voice() {
  auto page = std::make_unique<Page>(Velkor::JD990::jd990VoiceController());
  SynthPathMap<Parm> params;
  for (const auto& entry : Velkor::JD990::jd990VoiceMap()) {
    for (const auto& [path, p] : entry.werk.truss()->parms) params.emplace(entry.path + path, p.prefixed(entry.path));
  }
  const auto& truss = *Velkor::JD990::jd990VoiceWerk()->truss();
  SynthPathInts values = truss.allValues(truss.core.initBodyData);
  values.set({common, delay, mid, sp::time}, 3);
  page->flow.params(params);
  page->flow.replace(values);
  show(*page, 1500, 950);
  return page;
}

ZVDragControl* jd990CenterTap(Page& page) {
  auto* paged = dynamic_cast<PagedEditorController*>(page.root.get());
  if (!paged || !paged->controllers().count({common})) return nullptr;
  return page.item<ZVDragControl>({delay, mid, sp::time}, paged->controllers().at({common}));
}

/// One control of each kind that opens its number for typing, each at the delay time's
/// values and texts.
std::unique_ptr<Page> everyKindPage() {
  auto page = std::make_unique<Page>(
      PC::patch(std::nullopt, std::nullopt, std::nullopt,
                {B::grid({{Item::knob("Knob", SynthPath{x}), Item::drag("Drag", SynthPath{y}), Item::fullSlider("Slider", SynthPath{z}),
                           Item::modeKnob("Mode", SynthPath{amt}, std::nullopt, 2)}})}));
  Parm delayTime;
  delayTime.span = ParmSpan::isoS(Velkor::JD990::jd990DelayTimeIso(), 255);
  page->flow.params({{{x}, delayTime}, {{y}, delayTime}, {{z}, delayTime}, {{amt}, delayTime}});
  page->flow.replace(SynthPathInts{{{x}, 3}, {{y}, 12}, {{z}, 40}, {{amt}, 3}});
  return page;
}

std::unique_ptr<Page> everyKind() {
  std::unique_ptr<Page> page = everyKindPage();
  show(*page, 600, 200);
  return page;
}

std::function<ZVDragControl*(Page&)> at(SynthPath path) {
  return [path](Page& page) { return page.item<ZVDragControl>(path); };
}

/// Where the control's number shows, in its window.
QPoint numberIn(ZVDragControl& control) {
  ScalingTextField* field = control.textField();
  return field->mapTo(control.window(), field->rect().center());
}

/// Clicks at those points, as close together as a user's: the window system makes the second
/// a double click where it lands near the first.
void clicks(QWindow* window, std::initializer_list<QPoint> points) {
  QTest::lastMouseTimestamp += 1000;
  int time = QTest::lastMouseTimestamp;
  for (const QPoint at : points) {
    const QPointF global = window->mapToGlobal(QPointF(at));
    qt_handleMouseEvent(window, at, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress, {}, time);
    qt_handleMouseEvent(window, at, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease, {}, time + 20);
    QApplication::processEvents();
    time += 60;
  }
  QTest::lastMouseTimestamp = time + 1000;
}

}  // namespace

class TypedValue : public ::testing::TestWithParam<Case> {};

TEST_P(TypedValue, TheClicksThatOpenTheNumberLeaveAllOfItSelectedAndTheTypedValueGoesIntoThePatch) {
  const Case& c = GetParam();
  std::unique_ptr<Page> page = c.page();
  ZVDragControl* control = c.control(*page);
  ASSERT_NE(control, nullptr);
  ASSERT_EQ(control->value(), c.before);
  ScalingTextField* field = control->textField();
  ASSERT_EQ(field->text().toStdString(), c.shownBefore);
  QWindow* window = control->window()->windowHandle();
  ASSERT_NE(window, nullptr);
  const QPoint number = numberIn(*control);
  auto sent = [&] { return page->module->paramValues(); };

  // A double click: the first click opens the number, the second must not pick a word of it.
  QTest::mouseDClick(window, Qt::LeftButton, {}, number);
  ASSERT_TRUE(control->isEditingText());
  EXPECT_EQ(field->selectedText().toStdString(), c.shownBefore);
  // Escape leaves the value as it was, and sends nothing.
  QTest::keyClick(field, Qt::Key_Escape);
  EXPECT_FALSE(control->isEditingText());
  EXPECT_EQ(control->value(), c.before);
  EXPECT_TRUE(sent().empty());

  // A triple click too.
  clicks(window, {number, number, number});
  ASSERT_TRUE(control->isEditingText());
  EXPECT_EQ(field->selectedText().toStdString(), c.shownBefore);
  // A click into the open number after those places the caret, as in any text field.
  QTest::mouseClick(window, Qt::LeftButton, {}, number);
  EXPECT_TRUE(control->isEditingText());
  EXPECT_FALSE(field->hasSelectedText());
  QTest::keyClick(field, Qt::Key_Escape);
  EXPECT_TRUE(sent().empty());

  // What the user types after a double click replaces the whole number, and is what the patch gets.
  QTest::mouseDClick(window, Qt::LeftButton, {}, number);
  ASSERT_TRUE(control->isEditingText());
  QTest::keyClicks(field, QString::fromStdString(c.typed));
  EXPECT_EQ(field->text().toStdString(), c.typed);
  QTest::keyClick(field, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_FALSE(control->isEditingText());
  EXPECT_EQ(control->value(), c.after);
  ASSERT_EQ(sent().size(), 1u);
  EXPECT_EQ(sent().back().count(), 1u);
  EXPECT_EQ(sent().back()[c.param], c.after);
}

// The delay time shows tenths of a millisecond below 5 ms: a double click on the "4" of 0.4ms
// picked "4ms" alone, and 1s typed over it became 0.1s.
INSTANTIATE_TEST_SUITE_P(
    Controls, TypedValue,
    ::testing::Values(Case{"JD990CommonCenterTap", jd990Voice, jd990CenterTap, {common, delay, mid, sp::time}, 3, "0.4ms", "1s", 145},
                      Case{"Knob", everyKind, at({x}), {x}, 3, "0.4ms", "500ms", 120},
                      Case{"Drag", everyKind, at({y}), {y}, 12, "1.3ms", "2s", 195},
                      Case{"FullSlider", everyKind, at({z}), {z}, 40, "4.1ms", "1s", 145},
                      Case{"ModeKnob", everyKind, at({amt}), {amt}, 3, "0.4ms", "90ms", 94}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

// The slider's number is a band across its top: the second click of a double click on the
// band's lower edge may land beside it, on the slider, and is still no press of its own there,
// nor a click that gives the focus to the scroll area the page sits in.
TEST(TypedValue, TheSecondClickBesideTheNumberLeavesItOpenAsItWas) {
  std::unique_ptr<Page> page = everyKindPage();
  PageScrollArea area;
  area.setPage(page->root->view());
  showActive(area, 600, 200);
  QApplication::processEvents();
  auto* slider = page->item<ZVDragControl>({z});
  ASSERT_NE(slider, nullptr);
  ScalingTextField* field = slider->textField();
  const QPoint edge = field->mapTo(slider->window(), QPoint(field->width() / 2, field->height() - 2));
  const QPoint beside = edge + QPoint(0, 4);
  ASSERT_FALSE(field->geometry().contains(slider->mapFrom(slider->window(), beside)));
  clicks(slider->window()->windowHandle(), {edge, beside});
  ASSERT_TRUE(slider->isEditingText());
  EXPECT_EQ(field->selectedText().toStdString(), "4.1ms");
  EXPECT_TRUE(page->module->paramValues().empty());
}

}  // namespace TypedValueTests
