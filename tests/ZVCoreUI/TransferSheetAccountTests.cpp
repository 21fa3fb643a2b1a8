// The account a sheet gives of a send or save of many objects that ended before all of it
// arrived: every line of it in sight, the sheet grown to it with no scroll bar; and a reason
// longer than the screen holds scrolls, in whole lines, in a sheet as tall as the screen lets it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <chrono>
#include <string>

#include "Access/VirusA/VirusA.h"
#include "Fixtures/AlertAnswer.h"
#include "ModuleWindowsRun.h"
#include "Screenshot.h"
#include "ZVAPI/Trusses/FullRefTruss.h"
#include "ZVCore/UI/Librarian/FullRefEditorController.h"
#include "ZVCore/UI/Librarian/SaveToSynth.h"
#include "ZVCore/UI/Windows/MidiCommViewController.h"

// Names of this file stay its own where test files are compiled together.
namespace TransferSheetAccountTests {

using namespace zv;
using namespace std::chrono_literals;

namespace {

const char* const uuid = "7A1C3E5B-9D2F-4B6A-8C0E-2F4A6B8D0C1E";
constexpr std::int32_t endpoint = 87;

/// The lines a label's text takes at the label's width.
int linesOf(const QLabel& label) {
  const QFontMetrics metrics(label.font());
  const QRect text = metrics.boundingRect(QRect(0, 0, label.contentsRect().width(), 100000), Qt::TextWordWrap | Qt::AlignCenter,
                                          label.text());
  return (text.height() + metrics.lineSpacing() / 2) / metrics.lineSpacing();
}

/// How far apart the lines of the label's text lie, as a label like it lays them out.
int pitchOf(const QLabel& label) {
  QLabel probe;
  probe.setFont(label.font());
  probe.setWordWrap(true);
  probe.setTextInteractionFlags(label.textInteractionFlags());
  probe.setText(QStringLiteral("X"));
  const int one = probe.heightForWidth(400);
  probe.setText(QStringLiteral("X\nX"));
  return probe.heightForWidth(400) - one;
}

QRect inWindow(QWidget* w) { return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size()); }

/// Every line of the sheet's reason is in sight, with no scroll bar: its room is as tall as the
/// reason and lies inside the sheet, and the sheet inside its screen.
void expectWhole(MidiCommViewController& sheet) {
  QLabel* detail = sheet.detailLabel();
  QScrollArea* area = sheet.detailArea();
  ASSERT_TRUE(detail->isVisible());
  EXPECT_FALSE(area->verticalScrollBar()->isVisible()) << "a scroll bar beside an account that fits";
  EXPECT_GE(area->viewport()->height(), detail->heightForWidth(area->viewport()->width())) << "lines out of sight";
  EXPECT_EQ(area->verticalScrollBar()->maximum(), 0) << "the reason scrolls";
  QWidget* window = sheet.window();
  EXPECT_TRUE(window->rect().contains(inWindow(area)));
  EXPECT_LT(inWindow(area).bottom(), inWindow(sheet.cancelButton()).top()) << "the reason runs under the button";
  ASSERT_TRUE(window->screen());
  EXPECT_TRUE(window->screen()->availableGeometry().contains(window->frameGeometry())) << "the sheet leaves the screen";
}

struct AccountSheet : ::testing::Test {
  zv::testing::ModuleWindowsRun w{Access::VirusA::moduleTruss(), uuid, endpoint};

  MidiCommViewController* failedSheet(EditorWindowController& window) {
    for (int k = 0; k < 900; ++k) {
      auto* sheet = window.shellController()->transferSheet();
      if (sheet && sheet->holdsFailure()) {
        // The account follows the failure.
        w.pass(200ms);
        return window.shellController()->transferSheet();
      }
      w.pass(100ms);
    }
    return nullptr;
  }
};

}  // namespace

// The Virus A's Backup sent from its window, the MIDI system telling nothing more as arrived once
// ten singles of Bank A have gone, so that the send gives up: its account, longer than the four
// lines a sheet always has room for, is in sight whole.
TEST_F(AccountSheet, AVirusABackupsAccountIsInSightWhole) {
  EditorWindowController& window = w.open(SynthPath{sp::backup});
  const std::size_t from = w.run.mark();
  window.send();
  if (window.presentedAlert()) zv::testing::answer(window, "Overwrite");
  // A single dump is 267 bytes.
  const auto singles = [&] {
    std::size_t count = 0;
    for (const auto& m : w.run.sent(from)) count += m.size() == 267 && m.back() == 0xF7;
    return count;
  };
  for (int k = 0; k < 20000 && singles() < 10; ++k) w.pass(20ms);
  w.run.fake.doubtSends(true);
  MidiCommViewController* sheet = failedSheet(window);
  w.run.fake.doubtSends(false);
  ASSERT_TRUE(sheet) << "the send did not give up";
  const std::string detail = sheet->detailLabel()->text().toStdString();
  EXPECT_NE(detail.find("\nSent: Global.\nPartly sent: Bank A ("), std::string::npos) << detail;
  EXPECT_NE(detail.find("\nNot sent: Bank A ("), std::string::npos) << detail;
  EXPECT_GT(linesOf(*sheet->detailLabel()), 4) << "an account that fitted the sheet before";
  expectWhole(*sheet);
  EXPECT_TRUE(saveScreenshot(*sheet->window(), "transfer-sheet-account-virus-a-backup"));
}

// The Virus A's Full Multi with all sixteen parts lit, saved into the instrument's memory, the port
// breaking half way: the account of what was written and what was not, longer than four lines,
// is in sight whole.
TEST_F(AccountSheet, AFullMultiSavesAccountIsInSightWhole) {
  const SynthPath full{sp::extra, sp::perf};
  EditorWindowController& window = w.open(full);
  auto* grid = dynamic_cast<FullRefEditorController*>(window.containedController());
  const auto* truss = dynamic_cast<const FullRefTruss*>(w.run.editor().truss(full).get());
  ASSERT_TRUE(grid && truss);
  for (const auto& [title, paths] : truss->sections) {
    for (const auto& part : paths) {
      const auto flags = grid->editorDelegate().saveFlags();
      const auto lit = flags.find(part);
      if (part == truss->refPath || (lit != flags.end() && lit->second)) continue;
      if (const auto cell = grid->editorDelegate().indexPath(part)) grid->didSelectItem(*cell);
    }
  }
  w.pass(300ms);
  window.performAction("synthSaveClick:", nullptr);
  auto* save = window.window()->findChild<BasicSynthSaveController*>();
  ASSERT_TRUE(save);
  const std::size_t rows = save->delegate()->infoArray.size();
  ASSERT_GT(rows, 10u);
  // Each row into a slot of its own, as the musician chooses them.
  for (std::size_t k = 0; k < rows; ++k) {
    const auto groups = save->delegate()->destOptionGroups(static_cast<int>(k));
    QComboBox* menu = save->destinationMenu(static_cast<int>(k));
    ASSERT_TRUE(menu && !groups.empty() && groups.front().slots.size() > rows + 4);
    const int at = menu->findText(QString::fromStdString(groups.front().slots[k + 4].title));
    ASSERT_GE(at, 0);
    menu->setCurrentIndex(at);
    Q_EMIT menu->activated(at);
  }
  const std::size_t before = w.run.mark();
  save->saveButton()->click();
  delete save;
  const auto wire = [&] {
    std::size_t bytes = 0;
    for (const auto& m : w.run.sent(before)) bytes += m.size();
    return bytes;
  };
  // Sixteen singles of 267 bytes and the multi: the port breaks after about half of them.
  for (int k = 0; k < 20000 && wire() < 8 * 267; ++k) w.pass(20ms);
  w.run.fake.failSends("the port broke");
  MidiCommViewController* sheet = failedSheet(window);
  w.run.fake.failSends(std::nullopt);
  ASSERT_TRUE(sheet) << "the save did not end as failed";
  const std::string detail = sheet->detailLabel()->text().toStdString();
  EXPECT_NE(detail.find("\nWritten: "), std::string::npos) << detail;
  EXPECT_NE(detail.find("\nNot written: "), std::string::npos) << detail;
  EXPECT_GT(linesOf(*sheet->detailLabel()), 4) << "an account that fitted the sheet before";
  expectWhole(*sheet);
  EXPECT_TRUE(saveScreenshot(*sheet->window(), "transfer-sheet-account-full-multi-save"));
}

// A reason longer than the screen holds: the sheet grows as far as the screen lets it, the reason
// scrolls, and its room shows whole lines only, as many as fit.
TEST(TransferSheetAccount, AReasonLongerThanTheScreenScrollsInWholeLines) {
  QDialog dialog;
  auto* layout = new QVBoxLayout(&dialog);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  MidiCommViewController sheet;
  layout->addWidget(&sheet);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  std::string reason = "The MIDI output failed: the port broke.";
  for (int k = 1; k <= 120; ++k) reason += "\nPatch " + std::to_string(k) + " went out in part.";
  sheet.showStatus(RxMidi::Status::failed(reason));
  QApplication::processEvents();
  QScrollArea* area = sheet.detailArea();
  EXPECT_TRUE(area->verticalScrollBar()->isVisible()) << "a reason that cannot fit does not scroll";
  const int pitch = pitchOf(*sheet.detailLabel());
  ASSERT_GT(pitch, 0);
  EXPECT_EQ(area->viewport()->height() % pitch, 0) << "a line cut at the bottom of the reason's room";
  EXPECT_EQ(area->verticalScrollBar()->value(), 0);
  ASSERT_TRUE(dialog.screen());
  const QRect screen = dialog.screen()->availableGeometry();
  EXPECT_TRUE(screen.contains(dialog.frameGeometry())) << "the sheet leaves the screen";
  EXPECT_GT(dialog.frameGeometry().height(), screen.height() * 3 / 4) << "the sheet keeps room it could show the reason in";
  EXPECT_TRUE(saveScreenshot(dialog, "transfer-sheet-account-scrolls"));
  // Scrolled line by line, it still shows whole lines.
  EXPECT_EQ(area->verticalScrollBar()->singleStep(), pitch);
}

}  // namespace TransferSheetAccountTests
