/*
 * Draws controls offscreen or in a window and writes the pictures as PNG files, checking a few
 * properties on the way. A table of samples gives each control a name, a size and a factory; a
 * panel calls the factory once per state and shows the four results side by side. The first test
 * then gives one of them the focus, saves the window and renders it again at double density. The
 * second test pictures three wrapper controls in one window.
 */
#include <gtest/gtest.h>

#include <QPainter>
#include <QPainterPath>
#include <QTemporaryDir>
#include <QPixmap>
#include <functional>
#include <memory>

#include "ControlSpy.h"
#include "Screenshot.h"
#include "ZVCore/UI/LabeledViews.h"
#include "ZVCore/UI/RxColorManager.h"
#include "ZVCore/UI/ViewExtensions.h"
#include "ZVCore/UI/ZVCheckbox.h"
#include "ZVCore/UI/ZVGridSelectControl.h"
#include "ZVCore/UI/ZVImageSelect.h"
#include "ZVCore/UI/ZVKnob.h"
#include "ZVCore/UI/ZVLabeledValue.h"
#include "ZVCore/UI/ZVModeKnob.h"
#include "ZVCore/UI/ZVSelect.h"
#include "ZVCore/UI/ZVSwitch.h"

// Names of this file stay its own where test files are compiled together.
namespace ControlScreenshotTests {

using namespace zv;

namespace {

using Make = std::function<ZVLabeledControl*(QWidget*)>;

// One control to picture. The size is that of a single control, not of the panel, and make has to
// build a new control on each call, since a panel holds four of them under one parent.
struct Sample {
  std::string name;
  QSize size;
  Make make;
};

// Pictures of the waves, drawn here, in a folder of their own.
std::string waveFolder() {
  // Static, so the folder and its pictures outlive the call and are removed when the program ends;
  // later calls return the same path without drawing again.
  static QTemporaryDir folder;
  static bool drawn = false;
  if (!drawn) {
    drawn = true;
    const char* names[] = {"Saw", "Square", "Triangle", "Sine"};
    for (int k = 0; k < 4; ++k) {
      QImage image(60, 30, QImage::Format_ARGB32);
      image.fill(Qt::transparent);
      QPainter p(&image);
      p.setRenderHint(QPainter::Antialiasing);
      p.setPen(QPen(Qt::black, 3));
      QPainterPath path;
      if (k == 0) { path.moveTo(2, 28); path.lineTo(30, 2); path.lineTo(30, 28); path.lineTo(58, 2); }
      if (k == 1) { path.moveTo(2, 28); path.lineTo(2, 2); path.lineTo(30, 2); path.lineTo(30, 28); path.lineTo(58, 28); path.lineTo(58, 2); }
      if (k == 2) { path.moveTo(2, 28); path.lineTo(16, 2); path.lineTo(44, 28); path.lineTo(58, 2); }
      // The control points at y = -4 and y = 34 lie outside the 30 pixel high image, but the curve
      // only reaches y = 0.75 and y = 29.25, halfway through each arc.
      if (k == 3) { path.moveTo(2, 15); path.cubicTo(16, -4, 16, -4, 30, 15); path.cubicTo(44, 34, 44, 34, 58, 15); }
      p.drawPath(path);
      p.end();
      // The names carry no extension, so the format must be given. They equal the option texts of
      // waves().
      image.save(folder.filePath(names[k]), "PNG");
    }
  }
  return folder.path().toStdString();
}

OptionsMap waves() { return {{0, "Saw"}, {1, "Square"}, {2, "Triangle"}, {3, "Sine"}}; }

std::vector<Sample> samples() {
  // Where a factory sets a maximum or options, it does so before the value, so the value already
  // lies within them when it is set.
  return {
      {"drag", {60, 48}, [](QWidget* p) { auto* c = new ZVDragControl("Drag", p); c->setMaximumValue(127); c->setValue(42); return c; }},
      {"knob", {60, 80}, [](QWidget* p) { auto* c = new ZVKnob("Cutoff", p); c->setMaximumValue(127); c->setValue(90); return c; }},
      {"knob-offset", {60, 80}, [](QWidget* p) {
         auto* c = new ZVKnob("Pan", p); c->setMaximumValue(127); c->setDisplayOffset(-64); c->setValue(40); return c; }},
      {"mode-knob", {60, 80}, [](QWidget* p) {
         // Three values for one knob: 64 without a path, 60 and -90 under the paths of modes 1 and
         // 2.
         auto* c = new ZVModeKnob(3, p); c->setLabel("LFO"); c->setMaximumValue(127); c->setValue(64);
         c->setValue(60, SynthPath({SynthPathWord::mode, SynthPathItem::i(1)}));
         c->setValue(-90, SynthPath({SynthPathWord::mode, SynthPathItem::i(2)})); return c; }},
      {"full-slider", {30, 100}, [](QWidget* p) { auto* c = new ZVFullSlider("Lvl", p); c->setMaximumValue(100); c->setValue(70); return c; }},
      {"checkbox", {50, 60}, [](QWidget* p) { auto* c = new ZVCheckbox("Sync", p); c->setValue(1); return c; }},
      {"labeled-value", {60, 60}, [](QWidget* p) { auto* c = new ZVLabeledValue("Voices", p); c->setValue(-3); return c; }},
      {"select", {90, 48}, [](QWidget* p) { auto* c = new ZVSelect("Wave", p); c->setOptions(waves()); c->setValue(2); return c; }},
      {"image-select", {100, 80}, [](QWidget* p) { auto* c = new ZVImageSelect("Shape", p); c->setImageBaseURL(waveFolder()); c->setOptions(waves()); c->setValue(3); return c; }},
      {"grid-select", {160, 70}, [](QWidget* p) { auto* c = new ZVGridSelectControl("Wave", p); c->setOptions(waves()); c->setColumnCount(2); c->setValue(1); return c; }},
      {"note-select", {240, 60}, [](QWidget* p) {
         auto* c = new RURONoteSelectControl("", p); c->setColumnCount(12);
         const char* names[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
         // Runs through the names twice: key 12 is "C" again, and 24 options fill two rows of 12
         // columns. The value 4 set below is the first "E".
         OptionsMap notes; for (int k = 0; k < 24; ++k) notes[k] = names[k % 12];
         c->setOptions(notes); c->setValue(4); return c; }},
      {"switch", {60, 48}, [](QWidget* p) { auto* c = new ZVSwitch("Oct", p); c->setOptions({{0, "-1"}, {1, "0"}, {2, "+1"}}); c->setValue(1); return c; }},
  };
}

// A panel of one control in four states: enabled, disabled, focused, learn mode with a binding.
std::unique_ptr<QWidget> panel(const Sample& sample, ZVLabeledControl*& focused) {
  // The window owns the four controls, so the pointer handed out through focused is valid only
  // while the caller keeps the returned window.
  auto window = std::make_unique<ZVLayerView>();
  const ColorGuide guide(std::vector<std::string>{"#db8a2d", "#15a9e8", "#ec9a2c"});
  setBackgroundColor(window.get(), guide.panelBackgroundColor(0));
  const int gap = 8;
  for (int state = 0; state < 4; ++state) {
    ZVLabeledControl* c = sample.make(window.get());
    // The state number is also the column: with a width of 60 the controls start at x = 8, 76, 144
    // and 212.
    c->setGeometry(gap + state * (sample.size.width() + gap), gap, sample.size.width(), sample.size.height());
    RxColorController::colorItem(c, guide, 0, true);
    if (state == 1) c->setEnabled(false);
    if (state == 2) focused = c;
    if (state == 3) {
      c->setMidiLearnOn(true);
      c->bindToMidiControl(MidiControl::cc(0, 74));
    }
  }
  // A gap before the first column and one after each: 8 + 4 * 68 = 280 for a width of 60.
  showActive(*window, gap + 4 * (sample.size.width() + gap), sample.size.height() + 2 * gap);
  return window;
}

}  // namespace

TEST(ControlScreenshots, EveryControlInEveryState) {
  for (const Sample& sample : samples()) {
    ZVLabeledControl* focused = nullptr;
    auto window = panel(sample, focused);
    // Has to follow panel(), which shows and activates the window, because a widget gets the
    // keyboard focus only in an active window. The Tab reason presents it as keyboard navigation.
    focused->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(focused->hasFocusMarks()) << sample.name;
    EXPECT_TRUE(saveScreenshot(*window, "control-" + sample.name)) << sample.name;

    // Twice the pixels with a pixel ratio of 2 keeps the logical size, so the panel fills the
    // picture in finer detail instead of a quarter of it. A new pixmap has undefined contents,
    // hence the fill before rendering.
    QPixmap twice(window->size() * 2);
    twice.setDevicePixelRatio(2);
    twice.fill(Qt::transparent);
    window->render(&twice);
    EXPECT_TRUE(twice.save(QString(ZV_SCREENSHOT_DIR) + "/control-" + QString::fromStdString(sample.name) + "@2x.png"))
        << sample.name;
    // Read after the render above, as that is the paint made at a ratio of 2.
    EXPECT_EQ(focused->latestScaleFactor(), 2) << sample.name;
  }
}

TEST(ControlScreenshots, Wrappers) {
  ZVLayerView window;
  setBackgroundColor(&window, Rgba::white());
  auto* seg = new LabeledSegmentedControl("Mode", QVariantList{"Poly", "Mono", "Legato"}, &window);
  seg->setGeometry(8, 8, 180, 50);
  auto* name = new LabeledTextField("Name", &window);
  name->textField()->setText("Brass 1");
  name->setGeometry(196, 8, 140, 50);
  auto* grid = new LabeledGridSelectControl("Algorithm", &window);
  grid->gridControl()->setOptions({{0, "1"}, {1, "2"}, {2, "3"}, {3, "4"}});
  grid->setGeometry(344, 8, 120, 50);
  // The last wrapper ends at 344 + 120 = 464, and a margin of 8 gives 472; the height is 8 + 50 +
  // 8 = 66.
  showActive(window, 472, 66);
  EXPECT_TRUE(saveScreenshot(window, "control-wrappers"));
}

}  // namespace ControlScreenshotTests
