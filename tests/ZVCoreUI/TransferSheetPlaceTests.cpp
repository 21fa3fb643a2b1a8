// A transfer sheet over a real editor window, on virtual time: it keeps its place and size from
// the fetch's first count to its end, so that its button stays under the pointer; it shows its
// whole status however long the count; Return presses the button that ends it; and Escape in the
// window cancels the window's fetch before its sheet is due.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <chrono>
#include <string>
#include <vector>

#include "ModuleWindowsRun.h"
#include "Omberly/DX7/DX7.h"
#include "Omberly/FB01/FB01.h"
#include "Sablo/P2K/P2K.h"
#include "Screenshot.h"
#include "Talmund/Matrix/Matrix.h"
#include "Velkor/D50/D50Module.h"
#include "Velkor/JV1080/JV1080.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Midi/SysexParser.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVCore/Editor/BankStateManager.h"
#include "ZVCore/Editor/SynthEditor.h"
#include "ZVCore/Editor/TrussExtensions.h"
#include "ZVCore/UI/ZVLabel.h"

namespace TransferSheetPlaceTests {

using namespace zv;
using namespace zv::testing;
using namespace std::chrono_literals;

namespace {

std::string statusText(MidiCommViewController* sheet) { return sheet ? sheet->statusLabel()->text().value_or("") : "(no sheet)"; }

/// Where the sheet and its button are on the screen.
struct Place {
  QRect sheet;
  QRect button;
  bool operator==(const Place&) const = default;
};
Place placeOf(MidiCommViewController* sheet) {
  QPushButton* button = sheet->cancelButton();
  return {sheet->window()->frameGeometry(), QRect(button->mapToGlobal(QPoint(0, 0)), button->size())};
}
std::ostream& operator<<(std::ostream& out, const Place& p) {
  const auto rect = [&](const QRect& r) { out << r.x() << "," << r.y() << " " << r.width() << "x" << r.height(); };
  out << "sheet ";
  rect(p.sheet);
  out << ", button ";
  rect(p.button);
  return out;
}

/// Whether the status line is drawn whole: every line it takes within its width and its height.
::testing::AssertionResult drawnWhole(ZVLabel& label) {
  const std::string text = label.text().value_or("");
  const QFontMetricsF metrics(label.drawnFont());
  std::string joined;
  for (const auto& line : label.lines()) {
    if (metrics.horizontalAdvance(line) > label.width() + 0.5) {
      return ::testing::AssertionFailure() << "\"" << line.toStdString() << "\" is " << metrics.horizontalAdvance(line) << " px wide in "
                                           << label.width();
    }
    joined += (joined.empty() ? "" : " ") + line.toStdString();
  }
  if (joined != text) return ::testing::AssertionFailure() << "drawn \"" << joined << "\" of \"" << text << "\"";
  if (metrics.lineSpacing() * static_cast<double>(label.lines().size()) > label.height() + 0.5) {
    return ::testing::AssertionFailure() << label.lines().size() << " lines in " << label.height() << " px";
  }
  return ::testing::AssertionSuccess();
}

}  // namespace

// FB-01 Instrument 1 and its Performance, from an instrument that never answers: the sheet that
// counts the fetch's bytes is the sheet that says it failed, at the same place and size, and its
// button, Cancel then OK, is where the pointer was.
TEST(TransferSheetPlace, TheSheetKeepsItsPlaceAndSizeWhenTheFetchFails) {
  struct Case {
    std::string name;
    SynthPath path;
  };
  for (const Case& c : std::vector<Case>{{"fb01-instrument", {sp::part, sp::i(0)}}, {"fb01-performance", {sp::perf}}}) {
    SCOPED_TRACE(c.name);
    ModuleWindowsRun w(Omberly::FB01::moduleTruss(), "3F9A2C61-7E4B-4D18-9C05-B2A6E1D83F47", 61);
    EditorWindowController& window = w.open(c.path);
    click(toolbarButton(window.window(), "Fetch"));
    w.pass(2100ms);
    MidiCommViewController* sheet = window.shellController()->transferSheet();
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(statusText(sheet).rfind("Fetching... (0 of ", 0), 0u) << statusText(sheet);
    const Place fetching = placeOf(sheet);
    EXPECT_TRUE(saveScreenshot(*sheet->window(), "transfer-sheet-place-" + c.name + "-fetching"));

    for (auto waited = 0ms; w.ends->empty() && waited < 30s; waited += 100ms) w.pass(100ms);
    ASSERT_EQ(*w.ends, (std::vector<std::string>{"failed"}));
    w.pass(500ms);
    sheet = window.shellController()->transferSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(statusText(sheet), "Failed.");
    EXPECT_EQ(sheet->detailLabel()->text().toStdString(), "No reply came from the instrument.");
    EXPECT_TRUE(sheet->detailLabel()->isVisible());
    EXPECT_EQ(placeOf(sheet), fetching);
    EXPECT_EQ(sheet->cancelButton()->text(), "OK");
    EXPECT_TRUE(saveScreenshot(*sheet->window(), "transfer-sheet-place-" + c.name + "-failed"));
    window.window()->close();
  }
}

// The D-50's bank comes only when the musician starts the dump on the instrument, at least its
// shortest dump: its count has five digits once a few of its messages are in, and the status
// says it whole. Counts as long as
// a count can be are drawn whole too, in a sheet that neither grows nor moves for them.
TEST(TransferSheetPlace, TheWholeStatusShowsHoweverLongTheCount) {
  ModuleWindowsRun w(Velkor::D50::moduleTruss(), "3F9A2C61-7E4B-4D18-9C05-B2A6E1D83F47", 61);
  EditorWindowController& window = w.open({sp::bank});
  click(toolbarButton(window.window(), "Fetch"));
  w.pass(200ms);
  MidiCommViewController* sheet = window.shellController()->transferSheet();
  ASSERT_NE(sheet, nullptr) << "a dump started on the instrument shows its sheet at once";
  EXPECT_EQ(statusText(sheet), "Start the dump on the instrument (0 of 29958+ bytes)");
  const Place waiting = placeOf(sheet);
  EXPECT_TRUE(drawnWhole(*sheet->statusLabel()));

  // The instrument's dump, as its own writer makes it, until the count has five digits.
  const auto bank = w.run.editor().truss({sp::bank});
  ASSERT_NE(bank, nullptr);
  const Bytes file = bank->fileData(bank->initSysexBodyData());
  std::size_t given = 0;
  for (const auto& message : SysexParser::midiMessages(file)) {
    (void)w.run.fake.receive(w.run.synthOut, message.bytes());
    given += message.bytes().size();
    if (given >= 20000) break;
  }
  w.pass(100ms);
  sheet = window.shellController()->transferSheet();
  ASSERT_NE(sheet, nullptr);
  const std::string counting = "Start the dump on the instrument (" + std::to_string(given) + " of 29958+ bytes)";
  EXPECT_EQ(statusText(sheet), counting);
  EXPECT_TRUE(drawnWhole(*sheet->statusLabel()));
  EXPECT_EQ(placeOf(sheet), waiting);
  EXPECT_TRUE(saveScreenshot(*sheet->window(), "transfer-sheet-whole-status-d50-bank"));

  // As long as a count can be, of a dump started on the instrument and of a fetch.
  const auto* editorTruss = dynamic_cast<const BasicEditorTruss*>(w.run.module->truss().editorTruss().get());
  ASSERT_NE(editorTruss, nullptr);
  const auto command = editorTruss->fetchCommand({sp::bank}, w.run.editor());
  ASSERT_TRUE(command);
  sheet->showStatus(RxMidi::Status::progressed(*command, {2147483647, 2147483647}));
  QApplication::processEvents();
  EXPECT_EQ(statusText(sheet), "Start the dump on the instrument (2147483647 of 2147483647+ bytes)");
  EXPECT_TRUE(drawnWhole(*sheet->statusLabel()));
  EXPECT_EQ(placeOf(sheet), waiting);
  EXPECT_TRUE(saveScreenshot(*sheet->window(), "transfer-sheet-whole-status-longest"));
  window.window()->close();
}

// Matrix-1000 Voice and JV-1080 Performance from an instrument that never answers: Escape in the
// window, before the sheet is due, cancels the fetch the window asked for. No sheet comes for
// it, and no failure follows.
TEST(TransferSheetPlace, EscapeInTheWindowCancelsItsFetchBeforeTheSheetShows) {
  struct Case {
    std::string name;
    std::shared_ptr<const BasicModuleTruss> truss;
    SynthPath path;
  };
  for (const Case& c : std::vector<Case>{{"Matrix-1000 Voice", Talmund::Matrix1000::moduleTruss(), {sp::patch}},
                                         {"JV-1080 Performance", Velkor::JV1080::Module::truss(), {sp::perf}}}) {
    SCOPED_TRACE(c.name);
    ModuleWindowsRun w(c.truss, "3F9A2C61-7E4B-4D18-9C05-B2A6E1D83F47", 61);
    EditorWindowController& window = w.open(c.path);
    const std::size_t from = w.run.mark();
    click(toolbarButton(window.window(), "Fetch"));
    w.pass(300ms);
    EXPECT_FALSE(w.run.sent(from).empty()) << "the request has gone";
    EXPECT_EQ(window.shellController()->presented(), nullptr) << "the sheet is not due yet";
    press(window.window(), Qt::Key_Escape);
    w.pass(40ms);
    EXPECT_EQ(*w.ends, (std::vector<std::string>{"canceled"}));
    w.pass(20s);
    EXPECT_EQ(*w.ends, (std::vector<std::string>{"canceled"})) << "no failure follows the cancel";
    EXPECT_EQ(window.shellController()->presented(), nullptr);
    // Escape with nothing running stops nothing, and the next fetch runs as ever.
    press(window.window(), Qt::Key_Escape);
    click(toolbarButton(window.window(), "Fetch"));
    w.pass(2100ms);
    EXPECT_NE(window.shellController()->transferSheet(), nullptr);
    EXPECT_EQ(*w.ends, (std::vector<std::string>{"canceled"}));
    window.window()->close();
  }
}

// Proteus 1000 Voice from an instrument that never answers: once the fetch has failed, Return
// presses OK wherever the sheet's keys are, and the sheet goes.
TEST(TransferSheetPlace, ReturnPressesOkOnAFailedFetchsSheet) {
  ModuleWindowsRun w(Sablo::Proteus1000::moduleTruss(), "3F9A2C61-7E4B-4D18-9C05-B2A6E1D83F47", 61);
  EditorWindowController& window = w.open({sp::patch});
  click(toolbarButton(window.window(), "Fetch"));
  for (auto waited = 0ms; w.ends->empty() && waited < 30s; waited += 100ms) w.pass(100ms);
  ASSERT_EQ(*w.ends, (std::vector<std::string>{"failed"}));
  w.pass(500ms);
  MidiCommViewController* sheet = window.shellController()->transferSheet();
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(statusText(sheet), "Failed.");
  // The musician clicks into the reason, as to select it, and the button no longer has the keys.
  click(sheet->window(), sheet->detailLabel(), sheet->detailLabel()->rect().center());
  EXPECT_FALSE(sheet->cancelButton()->hasFocus());
  press(sheet->window(), Qt::Key_Return);
  w.pass(40ms);
  EXPECT_EQ(window.shellController()->presented(), nullptr) << "Return pressed OK";
  EXPECT_FALSE(holds(window));
  window.window()->close();
}

// While the fetch runs its button is Cancel, which Escape presses: a Return the musician meant
// for the window stops nothing.
TEST(TransferSheetPlace, ReturnDoesNotCancelARunningFetch) {
  ModuleWindowsRun w(Sablo::Proteus1000::moduleTruss(), "3F9A2C61-7E4B-4D18-9C05-B2A6E1D83F47", 61);
  EditorWindowController& window = w.open({sp::patch});
  click(toolbarButton(window.window(), "Fetch"));
  w.pass(2100ms);
  MidiCommViewController* sheet = window.shellController()->transferSheet();
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->cancelButton()->text(), "Cancel");
  press(sheet->window(), Qt::Key_Return);
  w.pass(40ms);
  EXPECT_TRUE(w.ends->empty());
  EXPECT_EQ(window.shellController()->transferSheet(), sheet);
  window.window()->close();
}

// The JV-1080's patch bank of 82304 bytes and the DX7's voice bank of 4104, each asked for in one
// request, from an instrument that is not there: each fetch ends when the instrument has had its
// 5 s to begin the answer, however long the answer would have taken on the wire.
TEST(TransferSheetPlace, ABankFetchThatGetsNoAnswerEndsWhenTheAnswerWasDueToBegin) {
  struct Case {
    std::string name;
    std::shared_ptr<const BasicModuleTruss> truss;
    SynthPath path;
    std::string waiting;
  };
  for (const Case& c :
       std::vector<Case>{{"JV-1080 Patch Bank",
                          Velkor::JV1080::Module::truss(),
                          {sp::bank, sp::patch, sp::i(0)},
                          "Fetching... (0 of 82304 bytes received)"},
                         {"DX7 Voice Bank", Omberly::DX7::moduleTruss(), {sp::bank}, "Fetching... (0 of 4104 bytes received)"}}) {
    SCOPED_TRACE(c.name);
    ModuleWindowsRun w(c.truss, "3F9A2C61-7E4B-4D18-9C05-B2A6E1D83F47", 61);
    EditorWindowController& window = w.open(c.path);
    const std::size_t from = w.run.mark();
    click(toolbarButton(window.window(), "Fetch"));
    w.pass(std::chrono::duration_cast<std::chrono::milliseconds>(RxMidiCommunicator::replyPatience) - 100ms);
    EXPECT_EQ(w.run.sent(from).size(), 1u) << "one request has gone";
    EXPECT_TRUE(w.ends->empty());
    EXPECT_EQ(statusText(window.shellController()->transferSheet()), c.waiting);
    w.pass(200ms);
    EXPECT_EQ(*w.ends, (std::vector<std::string>{"failed"})) << "ended 5 s after the request";
    EXPECT_EQ(statusText(window.shellController()->transferSheet()), "Failed.");
    window.window()->close();
  }
}

// A D-50's Patch saved into slot 11 goes out in its whole bank, 136 messages over some 27 s, its
// sheet up at once. Save to Synth opened again meanwhile lies under no sheet: the save's sheet
// stands aside while the dialog is open, with its Destination in sight, and is back once the
// dialog has gone.
TEST(TransferSheetPlace, ADialogOpenedDuringASaveLiesUnderNoSheet) {
  ModuleWindowsRun w(Velkor::D50::moduleTruss(), "3F9A2C61-7E4B-4D18-9C05-B2A6E1D83F47", 61);
  SynthEditor& editor = w.run.editor();
  // The bank the instrument holds, as after a fetch: a save into a bank of initial data is refused.
  const auto bank = std::dynamic_pointer_cast<const BankTruss>(editor.truss({sp::bank}));
  ASSERT_NE(bank, nullptr);
  editor.changeBank({sp::bank}, BankChange::replace(createBank(bank)), false);
  editor.stateManager<BankStateManager>({sp::bank})->markHeldByInstrument();
  EditorWindowController& window = w.open({sp::patch});
  saveInto(window, MemSlot{{sp::bank}, 10});
  w.pass(500ms);
  MidiCommViewController* sheet = window.shellController()->transferSheet();
  ASSERT_NE(sheet, nullptr);
  ASSERT_TRUE(sheet->window()->isVisible());
  const std::string saving = statusText(sheet);
  ASSERT_EQ(saving.rfind("Sending... (", 0), 0u) << saving;

  window.performAction("synthSaveClick:", nullptr);
  w.pass(100ms);
  auto* dialog = window.window()->findChild<BasicSynthSaveController*>();
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(dialog->isVisible());
  QComboBox* menu = dialog->destinationMenu(0);
  ASSERT_NE(menu, nullptr);
  const QRect destination(menu->mapToGlobal(QPoint(0, 0)), menu->size());
  EXPECT_FALSE(sheet->window()->isVisible() && sheet->window()->frameGeometry().intersects(destination))
      << "the sheet covers the Destination column";
  EXPECT_TRUE(saveScreenshot(*dialog, "transfer-sheet-beside-save-dialog"));

  dialog->reject();
  w.pass(100ms);
  sheet = window.shellController()->transferSheet();
  ASSERT_NE(sheet, nullptr);
  EXPECT_TRUE(sheet->window()->isVisible()) << "the sheet is back once the dialog has gone";
  EXPECT_EQ(statusText(sheet).rfind("Sending... (", 0), 0u) << statusText(sheet);
  window.window()->close();
}

}  // namespace TransferSheetPlaceTests
