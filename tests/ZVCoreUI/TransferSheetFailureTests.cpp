// A fetch that ends without the window's data says so in the transfer sheet, which stays until
// the musician has read it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <chrono>
#include <memory>
#include <string>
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

}  // namespace TransferSheetFailureTests
