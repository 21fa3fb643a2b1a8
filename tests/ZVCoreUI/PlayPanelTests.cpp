#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPushButton>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Screenshot.h"
#include "ZVAPI/Midi/RxMidi.h"
#include "ZVCore/Kernel/Subject.h"
#include "ZVCore/UI/Windows/BasicKeysControl.h"
#include "ZVCore/UI/Windows/MidiCommViewController.h"
#include "ZVCore/UI/ZVLabel.h"

// Names of this file stay its own where test files are compiled together.
namespace PlayPanelTests {

using namespace zv;

namespace {

struct KeyLog : KeysControlDelegate {
  std::vector<std::string> calls;
  void keyOn(int index) override { calls.push_back("on " + std::to_string(index)); }
  void keyOff(int index) override { calls.push_back("off " + std::to_string(index)); }
};

void mouse(QWidget& w, QEvent::Type type, double x) {
  const QPointF at(x, 10);
  const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent e(type, at, w.mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
  QApplication::sendEvent(&w, &e);
}

// A hidden widget gets its resize event only when shown; the layout pass is what counts.
void layOut(BasicKeysControl& keys, int width) {
  keys.resize(width, 30);
  keys.doLayout();
}

std::vector<double> keyXs(const BasicKeysControl& keys) {
  std::vector<double> xs;
  for (const auto& k : keys.keys()) xs.push_back(k.frame.x());
  return xs;
}

TEST(BasicKeysControl, KeysFitTheWidthAndFollowResizes) {
  const std::vector<std::pair<int, std::vector<double>>> cases = {
      {200, {0, 45, 90, 135}}, {44, {}}, {45, {0}}, {270, {0, 45, 90, 135, 180, 225}}};
  for (const auto& [width, xs] : cases) {
    BasicKeysControl keys;
    layOut(keys, width);
    EXPECT_EQ(keyXs(keys), xs) << width;
    for (const auto& k : keys.keys()) EXPECT_EQ(k.frame.size(), QSizeF(44, 30));
  }
  // Widening adds keys in the colour of keys not held; narrowing takes them away.
  BasicKeysControl keys;
  keys.setInactiveColor(Rgba::gray(0.5));
  layOut(keys, 200);
  layOut(keys, 270);
  ASSERT_EQ(keys.keys().size(), 6u);
  EXPECT_EQ(keys.keys()[5].color, Rgba::gray(0.5));
  layOut(keys, 200);
  EXPECT_EQ(keys.keys().size(), 4u);
}

TEST(BasicKeysControl, MousePlaysTheKeysItCrosses) {
  BasicKeysControl keys;
  KeyLog log;
  keys.setDelegate(&log);
  keys.setActiveColor(Rgba::white());
  keys.setInactiveColor(Rgba::black());
  layOut(keys, 200);
  mouse(keys, QEvent::MouseButtonPress, 100);
  EXPECT_EQ(keys.keys()[2].color, Rgba::white());
  mouse(keys, QEvent::MouseMove, 140);
  mouse(keys, QEvent::MouseMove, 170);  // within key 3
  mouse(keys, QEvent::MouseButtonRelease, 140);
  EXPECT_EQ(log.calls, (std::vector<std::string>{"on 2", "off 2", "on 3", "off 3"}));
  EXPECT_EQ(keys.keys()[3].color, Rgba::black());

  // The gap after a key belongs to it; a press beyond the last key plays nothing, and a
  // drag from there into the row plays the key it reaches.
  log.calls.clear();
  mouse(keys, QEvent::MouseButtonPress, 44.5);
  mouse(keys, QEvent::MouseButtonRelease, 44.5);
  mouse(keys, QEvent::MouseButtonPress, 190);
  mouse(keys, QEvent::MouseMove, 150);
  mouse(keys, QEvent::MouseButtonRelease, 150);
  EXPECT_EQ(log.calls, (std::vector<std::string>{"on 0", "off 0", "on 3", "off 3"}));
}

TEST(BasicKeysControl, ReleaseFarOutsideEndsTheKeyPlayedLast) {
  BasicKeysControl keys;
  KeyLog log;
  keys.setDelegate(&log);
  layOut(keys, 200);
  mouse(keys, QEvent::MouseButtonPress, 10);
  mouse(keys, QEvent::MouseMove, -100);
  mouse(keys, QEvent::MouseButtonRelease, -100);
  EXPECT_EQ(log.calls, (std::vector<std::string>{"on 0", "off 0"}));
}

TEST(BasicKeysControl, OutOfRangeIndexesAndRecolouringTellNoOne) {
  BasicKeysControl keys;
  KeyLog log;
  keys.setDelegate(&log);
  keys.setActiveColor(Rgba::white());
  layOut(keys, 200);
  keys.noteOnForIndex(-1);
  keys.noteOnForIndex(4);
  keys.noteOffForIndex(4);
  EXPECT_TRUE(log.calls.empty());
  keys.noteOnForIndex(1);
  keys.setInactiveColor(Rgba::black());
  EXPECT_EQ(keys.keys()[1].color, Rgba::black());
  EXPECT_EQ(log.calls, (std::vector<std::string>{"on 1"}));
}

// ---- Transfer sheet ----

RxMidi::Command fetch(std::optional<RxMidi::FetchIntent> intent, Bytes request = {0xF0, 0x7D, 0x01, 0xF7}) {
  return RxMidi::Command::nufetch({RxMidi::FetchCommand::requestMsg(MidiMessage::sysex(std::move(request)), std::move(intent))}, {},
                                  nullptr);
}

/// The sheet as the window presents it: the window gives it each status of the command it
/// follows, and what its button stops.
struct Sheet {
  int cancels = 0;
  MidiCommViewController sheet;
  Sheet() {
    sheet.setCancel([this] { ++cancels; });
    sheet.showStatus(RxMidi::Status::idle());
  }
  void push(const RxMidi::Status& s) { sheet.showStatus(s); }
  std::string label() const { return sheet.statusLabel()->text().value_or("<none>"); }
};

TEST(MidiCommViewController, FollowsTheStatus) {
  struct Case {
    RxMidi::Status status;
    std::string label;
    double progress;
  };
  const auto send = RxMidi::Command::sendMsg(MidiMessage::sysex({0xF0, 0xF7}));
  const std::vector<Case> cases = {
      {RxMidi::Status::progressed(fetch(RxMidi::FetchIntent::eq(32768)), {4096, 32768}), "Fetching... (4096 of 32768 bytes received)",
       12.5},
      {RxMidi::Status::progressed(fetch(RxMidi::FetchIntent::gtEq(1000)), {200, 1000}), "Fetching... (200 of 1000+ bytes received)", 20},
      // An instrument that cannot be asked: the musician starts the dump.
      {RxMidi::Status::progressed(fetch(RxMidi::FetchIntent::gtEq(54), {0xF0, 0xF7}), {0, 54}),
       "Start the dump on the instrument (0 of 54+ bytes)", 0},
      {RxMidi::Status::progressed(send, {256, 512}), "Sending... (256 of 512 bytes sent)", 50},
      {RxMidi::Status::progressed(send, {3, 0}), "Sending... (3 of 0 bytes sent)", 0},
      {RxMidi::Status::nufinished(send, nullptr, 0), "Complete!", 100},
      {RxMidi::Status::failed(), "Failed.", 0},
  };
  for (const auto& c : cases) {
    Sheet s;
    s.push(RxMidi::Status::progressed(send, {1, 4}));
    s.push(c.status);
    EXPECT_EQ(s.label(), c.label);
    EXPECT_NEAR(s.sheet.progress(), c.progress, 1e-4) << c.label;
  }
  // An error and an unfinished batch leave the bar where it stood.
  Sheet s;
  s.push(RxMidi::Status::progressed(send, {1, 4}));
  s.push(RxMidi::Status::nufinished(send, nullptr, 2));
  EXPECT_EQ(s.label(), "Sending... (1 of 4 bytes sent)");
  s.push(RxMidi::Status::error(std::make_exception_ptr(std::runtime_error("x"))));
  EXPECT_EQ(s.label(), "Error.");
  EXPECT_DOUBLE_EQ(s.sheet.progress(), 25);
}

TEST(MidiCommViewController, CancelReachesTheEditorAndShowsWhatItReports) {
  Sheet s;
  s.push(RxMidi::Status::progressed(fetch(RxMidi::FetchIntent::eq(100)), {10, 100}));
  s.sheet.cancelButton()->click();
  EXPECT_EQ(s.cancels, 1);
  s.push(RxMidi::Status::canceled());
  EXPECT_EQ(s.label(), "Canceled.");

  // Without an editor the sheet says so and its button does nothing.
  MidiCommViewController lone;
  lone.updateStatusView();
  lone.cancelButton()->click();
  EXPECT_EQ(lone.statusLabel()->text(), std::optional<std::string>("Canceled."));
}

TEST(MidiCommViewController, Screenshot) {
  Sheet s;
  s.push(RxMidi::Status::progressed(fetch(RxMidi::FetchIntent::eq(32768)), {4096, 32768}));
  s.sheet.resize(420, 110);
  EXPECT_TRUE(saveScreenshot(s.sheet, "transfer-sheet"));
  // The longest text it shows: the dump the musician starts on the instrument, whole in the label.
  s.push(RxMidi::Status::progressed(fetch(RxMidi::FetchIntent::gtEq(4256), {0xF0, 0xF7}), {0, 4256}));
  EXPECT_TRUE(saveScreenshot(s.sheet, "transfer-sheet-start-the-dump"));
  const QFontMetrics metrics(s.sheet.statusLabel()->font());
  EXPECT_LE(metrics.horizontalAdvance(QString::fromStdString(s.label())), s.sheet.statusLabel()->width()) << s.label();
}

}  // namespace
}  // namespace PlayPanelTests
