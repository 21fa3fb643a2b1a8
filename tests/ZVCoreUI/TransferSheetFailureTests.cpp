// A fetch that ends without the window's data says so in the transfer sheet, which stays until
// the musician has read it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTextLayout>
#include <QTextOption>
#include <QVBoxLayout>
#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ModuleFixture.h"
#include "Screenshot.h"
#include "ZVCore/Kernel/Subject.h"
#include "ZVCore/UI/Windows/EditorShellController.h"
#include "ZVCore/UI/Windows/MidiCommViewController.h"
#include "ZVCore/UI/ZVLabel.h"

// Names of this file stay its own where test files are compiled together.
namespace TransferSheetFailureTests {

using namespace zv;
using namespace std::chrono_literals;

namespace {

const std::string reason = "What came is not this window's data: 1 message of 350 bytes (F0 00 20 29 01 64 00 00 …).";

RxMidi::Command aFetch() {
  return RxMidi::Command::nufetch(
      {RxMidi::FetchCommand::requestMsg(MidiMessage::sysex({0xF0, 0x00, 0x20, 0x29, 0x01, 0x60, 0x40, 0x00, 0xF7}),
                                        RxMidi::FetchIntent::eq(350))},
      {sp::patch}, nullptr);
}

/// The sheet as its presenter feeds it: each status of the command followed, what the button
/// stops and how the sheet is dismissed.
struct SheetOnStatus {
  int cancels = 0;
  int dismissals = 0;
  MidiCommViewController sheet;
  SheetOnStatus() {
    sheet.setCancel([this] { ++cancels; });
    sheet.setDismiss([this] { ++dismissals; });
    sheet.showStatus(RxMidi::Status::idle());
  }
  void push(const RxMidi::Status& s) { sheet.showStatus(s); }
};

struct ShellOnStatus {
  zv::testing::PlayModuleFixture f;
  BehaviorSubject<RxMidi::Status> status{RxMidi::Status::idle()};
  std::unique_ptr<EditorShellController> shell = std::make_unique<EditorShellController>(f.main);
  ShellOnStatus() {
    shell->setIsKeyWindow([] { return true; });
    shell->view();
    shell->observeStatus(status.asObservable());
    f.clock.advanceBy(0s);
  }
  void push(RxMidi::Status s) {
    status.onNext(std::move(s));
    f.clock.advanceBy(0s);
  }
};

}  // namespace

TEST(TransferSheetFailure, TheSheetSaysWhatCameUntilItIsDismissed) {
  SheetOnStatus s;
  s.push(RxMidi::Status::progressed(aFetch(), {350, 350}));
  EXPECT_TRUE(s.sheet.detailLabel()->isHidden());
  EXPECT_EQ(s.sheet.cancelButton()->text(), "Cancel");

  s.push(RxMidi::Status::failed(reason));
  EXPECT_EQ(s.sheet.statusLabel()->text(), std::optional<std::string>("Failed."));
  EXPECT_FALSE(s.sheet.detailLabel()->isHidden());
  EXPECT_EQ(s.sheet.detailLabel()->text().toStdString(), reason);
  EXPECT_DOUBLE_EQ(s.sheet.progress(), 0);
  s.sheet.resize(440, 150);
  s.sheet.show();
  QApplication::processEvents();
  EXPECT_TRUE(saveScreenshot(s.sheet, "transfer-sheet-failed"));

  // OK dismisses, and cancels nothing (the window keeps what the next command reports from the
  // sheet, below).
  EXPECT_EQ(s.sheet.cancelButton()->text(), "OK");
  s.sheet.cancelButton()->click();
  EXPECT_EQ(s.dismissals, 1);
  EXPECT_EQ(s.cancels, 0);

  // A failure without a reason is shown as before. Its command has ended: the button stops
  // nothing that runs after it, and closes the sheet.
  SheetOnStatus plain;
  plain.push(RxMidi::Status::failed());
  EXPECT_EQ(plain.sheet.statusLabel()->text(), std::optional<std::string>("Failed."));
  EXPECT_TRUE(plain.sheet.detailLabel()->isHidden());
  EXPECT_EQ(plain.sheet.cancelButton()->text(), "OK");
  plain.sheet.cancelButton()->click();
  EXPECT_EQ(plain.cancels, 0);
  EXPECT_EQ(plain.dismissals, 1);
}

// Cancel stops the command shown, once: a second press, before the runner has said the command
// is canceled, would stop the command queued after it.
TEST(TransferSheetFailure, TheButtonCancelsTheCommandShownOnce) {
  SheetOnStatus s;
  s.push(RxMidi::Status::started(aFetch(), 0));
  s.push(RxMidi::Status::progressed(aFetch(), {0, 350}));
  s.sheet.cancelButton()->click();
  s.sheet.cancelButton()->click();
  EXPECT_EQ(s.cancels, 1);
  s.push(RxMidi::Status::canceled());
  EXPECT_EQ(s.sheet.statusLabel()->text(), std::optional<std::string>("Canceled."));
  s.sheet.cancelButton()->click();
  EXPECT_EQ(s.cancels, 1);
  EXPECT_EQ(s.dismissals, 1);
  // The next command shown can be canceled in its turn.
  s.push(RxMidi::Status::started(aFetch(), 0));
  s.sheet.cancelButton()->click();
  EXPECT_EQ(s.cancels, 2);
}

TEST(TransferSheetFailure, TheWindowShowsAFailedFetchAtOnceAndKeepsItShown) {
  ShellOnStatus s;
  // Failed before the sheet was due: it comes with the failure.
  s.push(RxMidi::Status::started(aFetch(), 0));
  s.push(RxMidi::Status::failed(reason));
  auto* sheet = s.shell->transferSheet();
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->detailLabel()->text().toStdString(), reason);
  // It outlasts the dismissal of every other end, and another command's end too.
  s.f.clock.advanceBy(5s);
  s.push(RxMidi::Status::started(RxMidi::Command::sendMsg(MidiMessage::sysex({0xF0, 0xF7})), 0));
  s.push(RxMidi::Status::nufinished(RxMidi::Command::sendMsg(MidiMessage::sysex({0xF0, 0xF7})), nullptr, 0));
  s.f.clock.advanceBy(5s);
  ASSERT_EQ(s.shell->transferSheet(), sheet);
  EXPECT_EQ(sheet->detailLabel()->text().toStdString(), reason);
  sheet->cancelButton()->click();
  EXPECT_EQ(s.shell->presented(), nullptr);

  // A failure without a reason goes 0.3 s later, as every end does.
  s.push(RxMidi::Status::started(aFetch(), 0));
  s.f.clock.advanceBy(2s);
  ASSERT_NE(s.shell->transferSheet(), nullptr);
  s.push(RxMidi::Status::failed());
  s.f.clock.advanceBy(300ms);
  EXPECT_EQ(s.shell->presented(), nullptr);

  // What the next fetch reports does not take a reason away before it was read.
  s.push(RxMidi::Status::started(aFetch(), 0));
  s.push(RxMidi::Status::failed(reason));
  MidiCommViewController* held = s.shell->transferSheet();
  ASSERT_NE(held, nullptr);
  s.push(RxMidi::Status::started(aFetch(), 0));
  s.push(RxMidi::Status::progressed(aFetch(), {0, 350}));
  s.f.clock.advanceBy(3s);
  ASSERT_EQ(s.shell->transferSheet(), held);
  EXPECT_EQ(held->detailLabel()->text().toStdString(), reason);
  EXPECT_EQ(held->cancelButton()->text(), "OK");
}

namespace {

/// Where a widget of the sheet lies in the window the sheet is shown in.
QRect inWindow(QWidget* w) { return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size()); }

/// The lines a label's text takes at the label's width.
int linesOf(const QLabel& label) {
  const QFontMetrics metrics(label.font());
  const QRect text = metrics.boundingRect(QRect(0, 0, label.contentsRect().width(), 10000), Qt::TextWordWrap | Qt::AlignCenter,
                                          label.text());
  return (text.height() + metrics.lineSpacing() / 2) / metrics.lineSpacing();
}

}  // namespace

// A reason of two or three lines is drawn whole: its label is as tall as its lines, and lies
// between the status line and the bar, clear of both and of the button, whether the failure
// came to a sheet already shown (over a window, or in a dialog of its own) or with a sheet of its
// own.
TEST(TransferSheetFailure, TheReasonIsDrawnWholeHoweverManyLinesItTakes) {
  struct Case {
    std::string name;
    std::string reason;
    int lines;
  };
  const std::vector<Case> cases = {
      {"two-lines", reason, 2},
      {"three-lines",
       "The reply stopped before it was complete (45312 bytes awaited): 212 messages, 15872 bytes (the first F0 41 10 00 00 00 0E 12 "
       "19 01 00 00 …).",
       3},
  };
  enum class Shown { afterProgress, atOnce, inADialogAfterProgress };
  for (const auto& c : cases) {
    for (const Shown shown : {Shown::afterProgress, Shown::atOnce, Shown::inADialogAfterProgress}) {
      const std::string name = c.name + (shown == Shown::afterProgress            ? "-after-progress"
                                         : shown == Shown::inADialogAfterProgress ? "-in-a-dialog-after-progress"
                                                                                  : "");
      SCOPED_TRACE(name);
      // Declared before the sheet's fixture, so that the sheet leaves the dialog before it goes.
      QDialog dialog;
      std::unique_ptr<ShellOnStatus> overWindow;
      std::unique_ptr<SheetOnStatus> own;
      MidiCommViewController* sheet = nullptr;
      if (shown == Shown::inADialogAfterProgress) {
        own = std::make_unique<SheetOnStatus>();
        (new QVBoxLayout(&dialog))->addWidget(&own->sheet);
        own->push(RxMidi::Status::progressed(aFetch(), {0, 350}));
        dialog.show();
        QApplication::processEvents();
        own->push(RxMidi::Status::failed(c.reason));
        sheet = &own->sheet;
      } else {
        overWindow = std::make_unique<ShellOnStatus>();
        overWindow->push(RxMidi::Status::started(aFetch(), 0));
        if (shown == Shown::afterProgress) {
          overWindow->f.clock.advanceBy(2s);
          overWindow->push(RxMidi::Status::progressed(aFetch(), {0, 350}));
          ASSERT_NE(overWindow->shell->transferSheet(), nullptr);
          QApplication::processEvents();
        }
        overWindow->push(RxMidi::Status::failed(c.reason));
        sheet = overWindow->shell->transferSheet();
      }
      QApplication::processEvents();
      QLabel* detail = sheet ? sheet->detailLabel() : nullptr;
      if (!detail || !detail->isVisible() || !sheet->window()->isVisible()) {
        ADD_FAILURE() << "the failure is shown with its reason";
        continue;
      }
      QWidget* window = sheet->window();
      EXPECT_EQ(detail->text().toStdString(), c.reason);
      EXPECT_EQ(linesOf(*detail), c.lines) << "the reason wraps as the case means it to";
      EXPECT_GE(detail->contentsRect().height(),
                detail->heightForWidth(detail->width()) - detail->contentsMargins().top() - detail->contentsMargins().bottom())
          << "tall enough for its lines";
      const QRect reasonAt = inWindow(detail);
      EXPECT_TRUE(window->rect().contains(reasonAt)) << "inside the sheet";
      EXPECT_FALSE(reasonAt.intersects(inWindow(sheet->progressView()))) << "clear of the bar";
      EXPECT_FALSE(reasonAt.intersects(inWindow(sheet->cancelButton()))) << "clear of the button";
      EXPECT_FALSE(reasonAt.intersects(inWindow(sheet->statusLabel()))) << "clear of the status line";
      EXPECT_LT(inWindow(sheet->statusLabel()).bottom(), reasonAt.top());
      EXPECT_LT(reasonAt.bottom(), inWindow(sheet->progressView()).top());
      EXPECT_TRUE(window->rect().contains(inWindow(sheet->cancelButton())));
      EXPECT_TRUE(saveScreenshot(*window, "transfer-sheet-failed-" + name));
    }
  }
}

namespace {

/// Where the lines of `text` begin, laid out as a word-wrapped label of that width lays it out.
std::vector<int> lineStarts(const QString& text, const QFont& font, int width) {
  QTextLayout layout(text, font);
  QTextOption option(Qt::AlignCenter);
  option.setWrapMode(QTextOption::WordWrap);
  layout.setTextOption(option);
  std::vector<int> starts;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    starts.push_back(line.textStart());
  }
  layout.endLayout();
  return starts;
}

/// Whether a line begins inside the span of `text` from `from`, `length` long.
bool brokenInside(const std::vector<int>& starts, qsizetype from, qsizetype length) {
  return std::any_of(starts.begin(), starts.end(), [&](int start) { return start > from && start < from + length; });
}

}  // namespace

// A send that failed because its port went: the sheet says so with the port's name in quotes,
// and a line never breaks inside that name (at its hyphen, "zv-" / "midimon:in"), wherever the
// line's end falls; the bar, which would stand empty, is not drawn, and the button stays where it
// was. The next command shows its bar again.
TEST(TransferSheetFailure, AFailedSheetKeepsAPortsNameWholeAndDrawsNoEmptyBar) {
  // Clients of longer names put the line's end elsewhere in the name.
  int brokenPlainly = 0;
  bool shot = false;
  for (const std::string client : {"zv", "zv1", "zv12", "zv123", "zv1234", "zv12345", "zv123456", "zv1234567", "zv12345678", "zv123456789",
                                   "zv1234567890", "zv12345678901", "zv123456789012"}) {
    const std::string port = "\"" + client + "-midimon:in\"";
    SCOPED_TRACE(port);
    const std::string reason = "The MIDI output failed: the JACK port is no longer connected to " + port +
                               ". 51 of the 128 patches were sent whole; the others were not sent.";
    ShellOnStatus over;
    RxMidi::Command send = RxMidi::Command::sendMsg(MidiMessage::sysex(Bytes(16384, 0x00)));
    send.job = RxMidi::newSendJob();
    over.push(RxMidi::Status::started(send, 0));
    over.f.clock.advanceBy(2s);
    over.push(RxMidi::Status::progressed(send, {4000, 16384}));
    MidiCommViewController* sheet = over.shell->transferSheet();
    ASSERT_TRUE(sheet);
    QApplication::processEvents();
    const QRect buttonBefore = inWindow(sheet->cancelButton());
    ASSERT_TRUE(sheet->progressView()->isVisible());
    over.push(RxMidi::Status::failed(reason, send.job));
    QApplication::processEvents();
    QLabel* detail = sheet->detailLabel();
    ASSERT_TRUE(detail->isVisible());
    const int width = detail->contentsRect().width();
    const QString plain = QString::fromStdString(reason);
    const qsizetype at = plain.indexOf(QString::fromStdString(port));
    brokenPlainly += brokenInside(lineStarts(plain, detail->font(), width), at, std::ssize(port));

    // The label's own text reads as the reason, and its lines begin outside the name.
    const QString shown = detail->text();
    EXPECT_EQ(QString(shown).remove(QChar(0x2060)).replace(QChar(QChar::Nbsp), u' ').toStdString(), reason);
    const QString name = QString::fromStdString(port);
    qsizetype from = -1, length = 0;
    for (qsizetype k = shown.indexOf(u'"'); k >= 0 && from < 0; k = shown.indexOf(u'"', k + 1)) {
      const qsizetype to = shown.indexOf(u'"', k + 1);
      if (to > k && QString(shown.mid(k, to - k + 1)).remove(QChar(0x2060)) == name) {
        from = k;
        length = to - k + 1;
      }
    }
    ASSERT_GE(from, 0) << "the name is not in the label";
    EXPECT_FALSE(brokenInside(lineStarts(shown, detail->font(), width), from, length)) << shown.toStdString();
    EXPECT_LE(linesOf(*detail), 3);

    EXPECT_EQ(sheet->statusLabel()->text().value_or(""), "Failed.");
    EXPECT_FALSE(sheet->progressView()->isVisible()) << "an empty bar on a failed sheet";
    EXPECT_EQ(inWindow(sheet->cancelButton()), buttonBefore) << "the button moved";
    EXPECT_EQ(sheet->cancelButton()->text().toStdString(), "OK");
    if (!shot && brokenInside(lineStarts(plain, detail->font(), width), at, std::ssize(port))) {
      shot = true;
      EXPECT_TRUE(saveScreenshot(*sheet->window(), "transfer-sheet-failed-port-name"));
    }
  }
  EXPECT_GT(brokenPlainly, 0) << "no line's end fell inside a name: nothing was tried";

  // A sheet of its own: its next command shows the bar again.
  SheetOnStatus own;
  own.push(RxMidi::Status::failed("The MIDI output failed: the port broke."));
  EXPECT_TRUE(own.sheet.progressView()->isHidden());
  own.push(RxMidi::Status::started(aFetch(), 0));
  EXPECT_FALSE(own.sheet.progressView()->isHidden());
}

}  // namespace TransferSheetFailureTests
