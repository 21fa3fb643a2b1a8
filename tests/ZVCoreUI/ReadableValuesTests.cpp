// The values of knobs, drag numbers and switches keep a size that reads, as their labels do:
// a value too wide for its room wraps onto a second line where the control has the height for
// it, or narrows its letters, before it shrinks below three quarters of its size.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetricsF>
#include <QWidget>
#include <string>
#include <vector>

#include "ControlSpy.h"
#include "Screenshot.h"
#include "ZVCore/UI/ScalingTextField.h"
#include "ZVCore/UI/ZVKnob.h"
#include "ZVCore/UI/ZVLabel.h"
#include "ZVCore/UI/ZVSwitch.h"

// Names of this file stay its own where test files are compiled together.
namespace ReadableValuesTests {

using namespace zv;

namespace {

double widest(const std::vector<QString>& lines, const QFont& font) {
  double out = 0;
  for (const QString& line : lines) out = std::max(out, QFontMetricsF(font).horizontalAdvance(line));
  return out;
}

}  // namespace

TEST(ReadableValues, AValueTooWideWrapsInsideTheRingOrNarrowsItsLetters) {
  struct Case {
    const char* what;
    bool knob;
    int width;
    const char* text;
    std::vector<QString> lines;
  };
  // A small knob of a crowded row, as the oscillator shapes have it; a bare number in a
  // narrow cell; a value that fits keeps its size and its one line.
  for (const Case& c : {Case{"knob", true, 44, "80% S>P", {"80%", "S>P"}}, Case{"knob", true, 44, "11% W>S", {"11%", "W>S"}},
                        Case{"knob", true, 64, "127", {"127"}}, Case{"drag", false, 24, "100", {"100"}}}) {
    SCOPED_TRACE(std::string(c.what) + " " + c.text);
    QWidget window;
    ZVDragControl* control = c.knob ? new ZVKnob("Shape", &window) : new ZVDragControl("Velo", &window);
    control->setGeometry(0, 0, c.width, 70);
    control->setValueFormatter([text = std::string(c.text)](int) { return text; });
    showActive(window, c.width, 70);
    control->setValue(1);
    QApplication::processEvents();
    const ScalingTextField& field = *control->textField();
    EXPECT_EQ(field.lines(), c.lines);
    EXPECT_GE(field.font().pixelSize(), readableFontSize(13));
    EXPECT_LE(widest(field.lines(), field.font()), field.width() - 4);
    EXPECT_LE(static_cast<double>(field.lines().size()) * wrappedLineHeight(field.font().pixelSize()), field.height());
    if (std::string(c.text) == "127") {
      EXPECT_EQ(field.font().pixelSize(), 13);
    }
    EXPECT_TRUE(saveScreenshot(window, std::string("readable-value-") + c.what + "-" + std::to_string(c.width)));
  }

  // A field left to its size alone, as it is made, still shrinks to half.
  ScalingTextField plain;
  plain.setFont(systemFont(13));
  showActive(plain, 30, 20);
  plain.setStringValue("80% S>P");
  EXPECT_LT(plain.font().pixelSize(), readableFontSize(13));
}

// A switch's long option takes two lines as a select's does.
TEST(ReadableValues, ASwitchsLongOptionWrapsAsASelectsDoes) {
  QWidget window;
  auto* output = new ZVSwitch("Output", &window);
  output->setGeometry(0, 0, 43, 60);
  output->setOptions({{0, "Mix"}, {1, "Reverb"}, {2, "Mix+Reverb"}});
  showActive(window, 43, 60);
  output->setValue(2);
  const ZVAutoTextLayer& value = output->valueLabelLayer();
  ASSERT_EQ(value.linesFor, value.string);
  EXPECT_EQ(value.lines, (std::vector<QString>{"Mix+", "Reverb"}));
  EXPECT_GE(value.usedFontSize, readableFontSize(13));
  EXPECT_LE(widest(value.lines, value.drawnFont()), value.frame.width());
  EXPECT_TRUE(saveScreenshot(window, "readable-value-switch"));
  output->setValue(0);
  EXPECT_EQ(value.lines, std::vector<QString>{"Mix"});
  EXPECT_EQ(value.usedFontSize, 13);
}

}  // namespace ReadableValuesTests
