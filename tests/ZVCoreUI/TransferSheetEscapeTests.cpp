// Escape on a transfer sheet does what its button does: it cancels the command the sheet shows,
// at once, taking the sheet with it, and closes a sheet whose command has ended. The windows are real and keys go through
// the window system, on virtual time.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QWheelEvent>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "Access/VirusB/VirusB.h"
#include "ModuleWindowsRun.h"
#include "Omberly/FB01/FB01.h"
#include "Velkor/AlphaJuno/AlphaJuno.h"
#include "Velkor/D50/D50Module.h"
#include "Velkor/XV/XVModule.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVCore/UI/ZVLabel.h"
#include "Zephrin/ESQ1/ESQ1.h"

namespace TransferSheetEscapeTests {

using namespace zv;
using namespace zv::testing;
using namespace std::chrono_literals;

namespace {

/// A model whose instrument takes requests and edits on its default device id or channel and
/// never answers: the fetch waits until it is canceled or its time runs out.
struct SilentInstrument {
  std::string name;
  std::shared_ptr<const BasicModuleTruss> truss;
  SynthPath path;
  /// The request as the instrument takes it; none for a dump the musician starts on it.
  std::optional<Bytes> request;
  /// The status line while the fetch waits.
  std::string waiting;
  SynthPath param;
  int value;
  /// What the instrument takes for the edit: the value at the parameter's address.
  Bytes edit;
};

std::vector<SilentInstrument> silentInstruments() {
  return {
      {"Alpha Juno-2 Tone",
       Velkor::AlphaJuno2::moduleTruss(),
       {sp::tone},
       std::nullopt,
       "Start the dump on the instrument (0 of 54+ bytes)",
       {sp::reson},
       5,
       {0xF0, 0x41, 0x36, 0x00, 0x23, 0x20, 0x01, 0x11, 0x05, 0xF7}},
      {"Virus KB Single",
       Access::VirusKB::moduleTruss(),
       {sp::patch},
       Bytes{0xF0, 0x00, 0x20, 0x33, 0x01, 0x10, 0x30, 0x00, 0x40, 0xF7},
       "Fetching... (0 of 267 bytes received)",
       {sp::filter, sp::i(0), sp::cutoff},
       5,
       {0xF0, 0x00, 0x20, 0x33, 0x01, 0x10, 0x70, 0x40, 0x28, 0x05, 0xF7}},
      {"SQ-80 Voice",
       Zephrin::SQ80::moduleTruss(),
       {sp::patch},
       Bytes{0xF0, 0x0F, 0x02, 0x00, 0x09, 0xF7},
       "Fetching... (0 of 210 bytes received)",
       {sp::cutoff},
       5,
       {0xF0, 0x0F, 0x02, 0x00, 0x0E, 0x08, 0x3B, 0xF7, 0xB0, 0x63, 0x00, 0xB0, 0x62, 0x6E, 0xB0, 0x06, 0x05}},
      {"ESQ-M Voice",
       Zephrin::ESQM::moduleTruss(),
       {sp::patch},
       Bytes{0xF0, 0x0F, 0x02, 0x00, 0x09, 0xF7},
       "Fetching... (0 of 210 bytes received)",
       {sp::cutoff},
       5,
       {0xB0, 0x63, 0x00, 0xB0, 0x62, 0x6E, 0xB0, 0x06, 0x05}},
  };
}

std::string hexOf(const std::vector<Bytes>& messages) {
  std::string out;
  for (const auto& m : messages) out += "[" + hexString(m) + "] ";
  return out;
}

/// The window the window system hands the window's sheets' and its own keys to.
QWindow* keyWindow() { return QGuiApplication::focusWindow(); }

/// A sheet the window shows, visible, whether or not it holds the window.
QWidget* sheetOver(QWidget* window) {
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top != window && top->isVisible() && top->parentWidget() && top->parentWidget()->window() == window) return top;
  return nullptr;
}

/// A notch of the wheel up, at a point of the screen, as the window system delivers it: to
/// the sheet where one covers the point, else to the window, which takes none while its sheet
/// holds it. Answers whether the window took it.
bool wheelAt(QWidget* window, QPoint global) {
  static unsigned long time = 100000;
  time += 400;
  QWidget* sheet = sheetOver(window);
  QWidget* target = nullptr;
  if (sheet && sheet->frameGeometry().contains(global)) {
    target = sheet->childAt(sheet->mapFromGlobal(global));
    if (!target) target = sheet;
  } else if (!sheet || sheet->windowModality() != Qt::WindowModal) {
    target = window->childAt(window->mapFromGlobal(global));
  }
  if (!target) return false;
  QWheelEvent event(target->mapFromGlobal(QPointF(global)), QPointF(global), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  event.setTimestamp(time);
  QApplication::sendEvent(target, &event);
  return target->window() == window;
}

std::string statusText(MidiCommViewController* sheet) { return sheet ? sheet->statusLabel()->text().value_or("") : "(no sheet)"; }

}  // namespace

// The fetch waits for an instrument that stays silent, and an edit made meanwhile waits behind
// it. Escape on the sheet cancels the fetch at once: the sheet goes with it, leaving the window
// free, the edit goes out, and nothing later reports the musician's cancel as the instrument's
// failure. A second Escape, in the window, stops nothing else.
TEST(TransferSheetEscape, EscapeOnAWaitingFetchsSheetCancelsItAtOnce) {
  for (const auto& model : silentInstruments()) {
    SCOPED_TRACE(model.name);
    ModuleWindowsRun w(model.truss, "3F9A2C61-7E4B-4D18-9C05-B2A6E1D83F47", 61);
    EditorWindowController& window = w.open(model.path);
    QToolButton* fetch = toolbarButton(window.window(), "Fetch");
    ASSERT_TRUE(fetch);
    std::size_t from = w.run.mark();
    click(fetch);
    w.pass(2100ms);
    if (model.request) {
      EXPECT_EQ(w.run.sent(from), (std::vector<Bytes>{*model.request})) << "the instrument took the request";
    } else {
      EXPECT_TRUE(w.run.sent(from).empty()) << "nothing asks such an instrument";
    }
    MidiCommViewController* sheet = window.shellController()->transferSheet();
    ASSERT_NE(sheet, nullptr) << "the fetch waits under its sheet";
    EXPECT_EQ(statusText(sheet), model.waiting);
    EXPECT_TRUE(holds(window));

    // An edit that reaches the editor while the fetch waits, as one from another window does.
    from = w.run.mark();
    w.run.module->changePatch(model.path, PatchChange::paramsChange(SynthPathInts{{model.param, model.value}}), true);
    w.pass(500ms);
    EXPECT_TRUE(w.run.sent(from).empty()) << "the edit waits behind the fetch";
    const auto editSent = [&] {
      const auto sent = w.run.sent(from);
      return sent == std::vector<Bytes>{model.edit};
    };

    QPointer<QWidget> sheetWindow = sheet->window();
    press(sheetWindow, Qt::Key_Escape);
    EXPECT_TRUE(!sheetWindow || !sheetWindow->isVisible()) << "the sheet goes with the musician's cancel";
    EXPECT_EQ(window.shellController()->presented(), nullptr);
    EXPECT_FALSE(holds(window));
    w.pass(40ms);
    EXPECT_EQ(*w.ends, (std::vector<std::string>{"canceled"})) << "the fetch ends at once";
    EXPECT_EQ(window.shellController()->presented(), nullptr) << "nothing comes back to say so";
    w.pass(100ms);
    EXPECT_TRUE(editSent()) << "what waited behind the fetch goes out then: " << hexOf(w.run.sent(from));

    press(window.window(), Qt::Key_Escape);
    w.pass(40ms);
    EXPECT_EQ(window.shellController()->presented(), nullptr);

    w.pass(70s);
    EXPECT_EQ(*w.ends, (std::vector<std::string>{"canceled"})) << "no failure follows the cancel";
    EXPECT_EQ(window.shellController()->presented(), nullptr);
    EXPECT_TRUE(editSent());
    window.window()->close();
  }
}

// The fetch's time runs out: its sheet says why until the musician has read it, and Escape
// closes it, as OK does, stopping nothing.
TEST(TransferSheetEscape, EscapeClosesTheSheetOfAFailedFetch) {
  const auto model = silentInstruments()[1];
  ModuleWindowsRun w(model.truss, "3F9A2C61-7E4B-4D18-9C05-B2A6E1D83F47", 61);
  EditorWindowController& window = w.open(model.path);
  click(toolbarButton(window.window(), "Fetch"));
  for (auto waited = 0ms; w.ends->empty() && waited < 30s; waited += 100ms) w.pass(100ms);
  ASSERT_EQ(*w.ends, (std::vector<std::string>{"failed"}));
  w.pass(1000ms);
  MidiCommViewController* sheet = window.shellController()->transferSheet();
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(statusText(sheet), "Failed.");
  EXPECT_EQ(sheet->detailLabel()->text().toStdString(), "No reply came from the instrument.");
  EXPECT_EQ(sheet->cancelButton()->text(), "OK");

  press(sheet->window(), Qt::Key_Escape);
  w.pass(40ms);
  EXPECT_EQ(window.shellController()->presented(), nullptr);
  EXPECT_FALSE(holds(window));
  EXPECT_EQ(*w.ends, (std::vector<std::string>{"failed"}));
  window.window()->close();
}

// FB-01 Instrument 1 fetched from an instrument that stays silent, the pointer resting on a
// knob: Escape on the sheet, and the wheel turned three notches 0.4 s apart, the first at once.
// Every notch turns the knob and reaches the instrument, with the knob under the sheet's place
// and beside it.
TEST(TransferSheetEscape, TheWheelTurnsAKnobAtOnceAfterEscape) {
  ModuleWindowsRun w(Omberly::FB01::moduleTruss(), "3F9A2C61-7E4B-4D18-9C05-B2A6E1D83F47", 61);
  EditorWindowController& window = w.open({sp::part, sp::i(0)});
  QWidget* win = window.window();
  for (const bool underTheSheet : {true, false}) {
    SCOPED_TRACE(underTheSheet ? "a knob under the sheet" : "a knob beside it");
    click(toolbarButton(win, "Fetch"));
    w.pass(2100ms);
    MidiCommViewController* sheet = window.shellController()->transferSheet();
    ASSERT_NE(sheet, nullptr) << "the fetch waits under its sheet";
    const QRect covered = sheet->window()->frameGeometry();
    ZVKnob* knob = nullptr;
    for (auto* widget : win->findChildren<QWidget*>()) {
      auto* k = dynamic_cast<ZVKnob*>(widget);
      if (!k || !k->isVisibleTo(win) || k->value() + 3 > k->maximumValue()) continue;
      if (covered.contains(k->mapToGlobal(k->rect().center())) == underTheSheet) {
        knob = k;
        break;
      }
    }
    ASSERT_NE(knob, nullptr);
    const QPoint pointer = knob->mapToGlobal(knob->rect().center() + QPoint(0, 8));
    const int before = knob->value();

    press(sheet->window(), Qt::Key_Escape);
    // The window has the keys again, and the application tells it so, as it does whenever the
    // key window changes.
    window.didBecomeKey();
    const std::size_t from = w.run.mark();
    int taken = 0;
    for (int notch = 0; notch < 3; ++notch) {
      taken += wheelAt(win, pointer);
      w.pass(400ms);
    }
    EXPECT_EQ(taken, 3) << "the window took every notch";
    EXPECT_EQ(knob->value(), before + 3) << knob->label().value_or("");
    EXPECT_EQ(w.run.sent(from).size(), 3u) << "each notch reached the instrument";
  }
  EXPECT_EQ(*w.ends, (std::vector<std::string>{"canceled", "canceled"}));
  win->close();
}

// A click beside a sheet, on the window it holds: the window manager hands that window the
// keys, and the toolkit refuses them there. The sheet takes them: Escape cancels the D-50
// Patch Bank's fetch (a dump the musician starts on the instrument), and Return on the sheet
// of a fetch that failed presses OK.
TEST(TransferSheetEscape, AClickBesideTheSheetLeavesItTheWindowsKeys) {
  struct Row {
    const char* name;
    std::shared_ptr<const BasicModuleTruss> truss;
    SynthPath path;
    Qt::Key key;
    std::string end;
  };
  const std::vector<Row> rows{
      {"D-50 Patch Bank, waiting", Velkor::D50::moduleTruss(), {sp::bank}, Qt::Key_Escape, "canceled"},
      {"Virus KB Single, failed", Access::VirusKB::moduleTruss(), {sp::patch}, Qt::Key_Return, "failed"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ModuleWindowsRun w(row.truss, "3F9A2C61-7E4B-4D18-9C05-B2A6E1D83F47", 61);
    EditorWindowController& window = w.open(row.path);
    QWidget* win = window.window();
    click(toolbarButton(win, "Fetch"));
    w.pass(500ms);
    for (auto waited = 0ms; row.end == "failed" && w.ends->empty() && waited < 30s; waited += 100ms) w.pass(100ms);
    w.pass(500ms);
    MidiCommViewController* sheet = window.shellController()->transferSheet();
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(holds(window));
    const QRect covered = sheet->window()->frameGeometry();
    const QPoint beside(win->width() - 30, win->height() - 30);
    ASSERT_FALSE(covered.contains(win->mapToGlobal(beside)));

    for (int time = 0; time < 2; ++time) {
      QTest::mouseClick(win->windowHandle(), Qt::LeftButton, Qt::NoModifier, beside);
      win->activateWindow();
      w.pass(40ms);
    }
    ASSERT_NE(keyWindow(), nullptr);
    QTest::keyClick(keyWindow(), row.key);
    w.pass(40ms);
    EXPECT_EQ(*w.ends, std::vector<std::string>{row.end});
    EXPECT_EQ(window.shellController()->presented(), nullptr) << "the key reached the sheet";
    EXPECT_FALSE(holds(window));
    win->close();
  }
}

// The XV-5080's rhythm set goes out in 92 messages over about six seconds. Escape on the
// sheet of its send stops the send, but the set is one object: a rhythm set half written would
// be half the old one. It leaves whole, the sheet saying so until it has, the cancel is told
// then, and an edit of the module's patch that waited behind it goes out after it.
TEST(TransferSheetEscape, EscapeOnASendsSheetStopsTheSend) {
  ModuleWindowsRun w(Velkor::XV5080::moduleTruss(), "3F9A2C61-7E4B-4D18-9C05-B2A6E1D83F47", 61);
  EditorWindowController& rhythm = w.open({sp::rhythm});
  std::size_t from = w.run.mark();
  const std::size_t setFrom = from;
  click(toolbarButton(rhythm.window(), "Send"));
  w.pass(1500ms);
  MidiCommViewController* sheet = rhythm.shellController()->transferSheet();
  ASSERT_NE(sheet, nullptr) << "a long send shows its sheet";
  EXPECT_EQ(statusText(sheet).rfind("Sending... (", 0), 0u) << statusText(sheet);
  EXPECT_FALSE(holds(rhythm)) << "a send leaves its window in use";
  const std::size_t sentBefore = w.run.sent(from).size();
  EXPECT_GT(sentBefore, 5u);
  EXPECT_LT(sentBefore, 60u) << "the set is still leaving";

  // The patch's cutoff, to the instrument's default device id: the set command at the patch's
  // common block (1F 00 00), its cutoff offset (22), the value and the checksum.
  const Bytes edit{0xF0, 0x41, 0x10, 0x00, 0x10, 0x12, 0x1F, 0x00, 0x00, 0x22, 0x05, 0x3A, 0xF7};
  w.run.module->changePatch({sp::patch}, PatchChange::paramsChange(SynthPathInts{{{sp::common, sp::cutoff}, 5}}), true);
  w.pass(100ms);
  from = w.run.mark();
  press(sheet->window(), Qt::Key_Escape);
  w.pass(40ms);
  ASSERT_EQ(rhythm.shellController()->transferSheet(), sheet) << "the sheet went while the set still leaves";
  EXPECT_TRUE(sheet->showsFinishing());
  EXPECT_TRUE(w.ends->empty()) << "the set is still leaving";
  w.pass(10s);
  EXPECT_EQ(*w.ends, (std::vector<std::string>{"canceled"}));
  const std::vector<Bytes> set = w.run.sent(setFrom);
  ASSERT_FALSE(set.empty());
  EXPECT_EQ(set.back(), edit) << "the edit goes out last";
  EXPECT_EQ(set.size(), 93u) << "the whole set, then the edit";
  for (std::size_t k = 0; k + 1 < set.size(); ++k) {
    ASSERT_GE(set[k].size(), 9u);
    EXPECT_EQ(Bytes(set[k].begin(), set[k].begin() + 7), Bytes(edit.begin(), edit.begin() + 7)) << "message " << k;
    EXPECT_GE(set[k][7], 0x10) << "message " << k << " is the rhythm set's, not the patch's";
  }
  EXPECT_EQ(rhythm.shellController()->presented(), nullptr);
  rhythm.window()->close();
}

}  // namespace TransferSheetEscapeTests
