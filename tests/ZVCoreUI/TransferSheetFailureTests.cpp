// A fetch that ends without the window's data says so in the transfer sheet, which stays until
// the musician has read it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <chrono>
#include <memory>
#include <string>

#include "ModuleFixture.h"
#include "Screenshot.h"
#include "ZVCore/Kernel/Subject.h"
#include "ZVCore/Kernel/VirtualScheduler.h"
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

struct SheetOnStatus {
  VirtualScheduler scheduler;
  Executor& main = scheduler.executor("main");
  BehaviorSubject<RxMidi::Status> status{RxMidi::Status::idle()};
  int cancels = 0;
  int dismissals = 0;
  MidiCommViewController sheet;
  SheetOnStatus() {
    sheet.setStatusSource(
        status.asObservable(), [this] { ++cancels; }, main);
    sheet.setDismiss([this] { ++dismissals; });
    scheduler.advanceBy(0s);
  }
  void push(RxMidi::Status s) {
    status.onNext(std::move(s));
    scheduler.advanceBy(0s);
  }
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

  // What the next command reports does not take the reason away; OK dismisses, cancels nothing.
  s.push(RxMidi::Status::progressed(aFetch(), {0, 350}));
  EXPECT_EQ(s.sheet.detailLabel()->text().toStdString(), reason);
  EXPECT_EQ(s.sheet.cancelButton()->text(), "OK");
  s.sheet.cancelButton()->click();
  EXPECT_EQ(s.dismissals, 1);
  EXPECT_EQ(s.cancels, 0);

  // A failure without a reason is shown as before, and the button still cancels.
  SheetOnStatus plain;
  plain.push(RxMidi::Status::failed());
  EXPECT_EQ(plain.sheet.statusLabel()->text(), std::optional<std::string>("Failed."));
  EXPECT_TRUE(plain.sheet.detailLabel()->isHidden());
  plain.sheet.cancelButton()->click();
  EXPECT_EQ(plain.cancels, 1);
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
}

}  // namespace TransferSheetFailureTests
