// Escape on a transfer sheet does what its button does: it cancels the command the sheet shows,
// at once, and closes a sheet whose command has ended. The windows are real and keys go through
// the window system, on virtual time.

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "Access/VirusB/VirusB.h"
#include "ModuleWindowsRun.h"
#include "Velkor/AlphaJuno/AlphaJuno.h"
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

std::string statusText(MidiCommViewController* sheet) { return sheet ? sheet->statusLabel()->text().value_or("") : "(no sheet)"; }

}  // namespace

// The fetch waits for an instrument that stays silent, and an edit made meanwhile waits behind
// it. Escape on the sheet cancels the fetch at once: the sheet says so, the edit goes out, and
// nothing later reports the musician's cancel as the instrument's failure. A second Escape
// closes the sheet of the canceled fetch and stops nothing else.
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

    press(sheet->window(), Qt::Key_Escape);
    w.pass(40ms);
    EXPECT_EQ(*w.ends, (std::vector<std::string>{"canceled"})) << "the fetch ends at once";
    ASSERT_EQ(window.shellController()->transferSheet(), sheet) << "the sheet stays to say so";
    EXPECT_EQ(statusText(sheet), "Canceled.");
    EXPECT_TRUE(sheet->window()->isVisible());
    w.pass(100ms);
    EXPECT_TRUE(editSent()) << "what waited behind the fetch goes out then: " << hexOf(w.run.sent(from));

    press(sheet->window(), Qt::Key_Escape);
    w.pass(40ms);
    EXPECT_EQ(window.shellController()->presented(), nullptr) << "Escape closes the sheet of a canceled fetch";
    EXPECT_FALSE(holds(window));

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

// The XV-5080's rhythm set goes out in 92 messages over about six seconds. Escape on the
// sheet of its send stops it at once: the rest of the set stays unsent, and an edit of the
// module's patch that waited behind it goes out.
TEST(TransferSheetEscape, EscapeOnASendsSheetStopsTheSend) {
  ModuleWindowsRun w(Velkor::XV5080::moduleTruss(), "3F9A2C61-7E4B-4D18-9C05-B2A6E1D83F47", 61);
  EditorWindowController& rhythm = w.open({sp::rhythm});
  std::size_t from = w.run.mark();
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
  w.run.module->changePatch({sp::patch}, PatchChange::paramsChange(SynthPathInts{{{sp::common, sp::cutoff}, 5}}), true);
  w.pass(100ms);
  from = w.run.mark();
  press(sheet->window(), Qt::Key_Escape);
  w.pass(40ms);
  EXPECT_EQ(*w.ends, (std::vector<std::string>{"canceled"}));
  EXPECT_EQ(statusText(rhythm.shellController()->transferSheet()), "Canceled.");
  w.pass(10s);
  std::vector<Bytes> after = w.run.sent(from);
  // The message that had begun to leave ends with its F7 first; no other message of the set goes.
  if (!after.empty() && after.front().front() != 0xF0) {
    EXPECT_EQ(after.front().back(), 0xF7);
    after.erase(after.begin());
  }
  EXPECT_EQ(after, (std::vector<Bytes>{{0xF0, 0x41, 0x10, 0x00, 0x10, 0x12, 0x1F, 0x00, 0x00, 0x22, 0x05, 0x3A, 0xF7}}))
      << "the edit goes out, and nothing more of the set";
  EXPECT_EQ(rhythm.shellController()->presented(), nullptr);
  rhythm.window()->close();
}

}  // namespace TransferSheetEscapeTests
