// Two windows of one module talk to the instrument at once: each window's sheet follows the
// sends and fetches that window started, and nothing another window does (its close, its send,
// its fetch, its Cancel) ends, hides, stops or counts into it. A Virus A on virtual time, its
// windows made as the program makes them, against an instrument that takes only what is framed
// for its device and keeps each dump where its address says.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "Access/Virus.h"
#include "Access/VirusA/VirusA.h"
#include "Fixtures/AlertAnswer.h"
#include "ModuleWindowsRun.h"
#include "Screenshot.h"
#include "Velkor/XV/XVModule.h"
#include "ZVAPI/Midi/SysexParser.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVCore/Editor/SynthEditor.h"
#include "ZVCore/Editor/TrussExtensions.h"
#include "ZVCore/UI/Librarian/SaveToSynth.h"
#include "ZVCore/UI/ModulesWindow/ModuleWindows.h"
#include "ZVCore/UI/ZVLabel.h"

namespace WindowJobsTests {

using namespace zv;
using namespace zv::sp;
using namespace zv::testing;
using namespace std::chrono_literals;

namespace {

constexpr std::uint8_t virusDevice = 3;
constexpr int virusDumpSize = 267;

/// What the Virus A took: every dump framed for its device with a right checksum, by its
/// address (single or multi, bank, program), with the time its last byte came; the rest refused.
struct VirusTook {
  struct Dump {
    Bytes message;
    TimePoint at;
  };
  std::map<Bytes, Dump> dumps;
  std::vector<Dump> inOrder;
  std::vector<Bytes> refused;
  std::vector<Bytes> requests;

  std::size_t count(std::uint8_t kind, std::uint8_t bank) const {
    std::size_t n = 0;
    for (const auto& [address, dump] : dumps) n += address[0] == kind && address[1] == bank;
    return n;
  }
  /// The edit buffer's parts, in the order they came, with their times.
  std::vector<Dump> parts() const {
    std::vector<Dump> out;
    for (const auto& dump : inOrder) {
      if (dump.message[6] == 0x10 && dump.message[7] == 0x00) out.push_back(dump);
    }
    return out;
  }
};

struct VirusWindows {
  /// Answers still to leave the instrument: one dump goes every 80 ms, as it sends them.
  std::vector<Bytes> answering;
  ModuleWindowsRun w{Access::VirusA::moduleTruss(), "3C5E7A91-B2D4-4F60-8A1C-9E2B4D6F8A13", 63};
  std::shared_ptr<VirusTook> took = std::make_shared<VirusTook>();
  /// What the instrument answers to a request, by the request's bytes after the device.
  std::map<Bytes, std::vector<Bytes>> answers;
  /// The window the musician is in.
  std::shared_ptr<EditorWindowController*> key = std::make_shared<EditorWindowController*>(nullptr);

  VirusWindows() {
    w.run.editor().changePatch({sp::global}, PatchChange::paramsChange(SynthPathInts{{{sp::deviceId}, virusDevice}}), false);
    w.run.instrument = [this](const Bytes& m) {
      const Bytes header{0xF0, 0x00, 0x20, 0x33, 0x01};
      if (m.size() < 8 || !std::equal(header.begin(), header.end(), m.begin()) || m[5] != virusDevice) {
        took->refused.push_back(m);
        return std::vector<Bytes>{};
      }
      if (m[6] >= 0x30 && m[6] <= 0x3F) {
        took->requests.push_back(m);
        const auto answer = answers.find(Bytes(m.begin() + 6, m.end() - 1));
        if (answer != answers.end()) answering.insert(answering.end(), answer->second.begin(), answer->second.end());
        return std::vector<Bytes>{};
      }
      if (m[6] != 0x10 && m[6] != 0x11) return std::vector<Bytes>{};  // a setting
      unsigned sum = 0;
      for (std::size_t k = 5; k + 2 < m.size(); ++k) sum += m[k];
      if (m.size() != virusDumpSize || (sum & 0x7F) != m[m.size() - 2]) {
        took->refused.push_back(m);
        return std::vector<Bytes>{};
      }
      const VirusTook::Dump dump{m, w.run.clock.now()};
      took->dumps.insert_or_assign(Bytes{m[6], m[7], m[8]}, dump);
      took->inOrder.push_back(dump);
      return std::vector<Bytes>{};
    };
    w.pass(200ms);
  }

  /// Lets time pass as `ModuleWindowsRun::pass` does, the instrument's answers leaving it at
  /// its own pace.
  void pass(std::chrono::milliseconds total) {
    for (auto at = 0ms; at < total; at += 20ms) {
      if (!answering.empty() && (at.count() / 20) % 4 == 0) {
        (void)w.run.fake.receive(w.run.synthOut, answering.front());
        answering.erase(answering.begin());
      }
      w.pass(20ms);
    }
  }

  /// The window of the path, the one the musician is in from now on.
  EditorWindowController& open(const SynthPath& path) {
    EditorWindowController& window = w.open(path);
    inWindow(window);
    return window;
  }
  void inWindow(EditorWindowController& window) {
    *key = &window;
    for (EditorWindowController* each : opened) {
      each->shellController()->setIsKeyWindow([key = key, each] { return *key == each; });
    }
    if (std::find(opened.begin(), opened.end(), &window) == opened.end()) {
      opened.push_back(&window);
      window.shellController()->setIsKeyWindow([key = key, each = &window] { return *key == each; });
    }
    window.didBecomeKey();
  }
  std::vector<EditorWindowController*> opened;
};

/// The line the window's transfer sheet shows; none without a sheet.
std::optional<std::string> sheetText(EditorWindowController& window) {
  const MidiCommViewController* sheet = window.shellController()->transferSheet();
  return sheet ? sheet->statusLabel()->text() : std::nullopt;
}

/// A bank window's Send, after the musician says Overwrite.
void sendBank(EditorWindowController& window) {
  window.send();
  answer(window, "Overwrite");
}

/// The counts a window's sheet showed, as it showed them, and whatever else it read.
struct SheetReadings {
  std::vector<std::string> lines;
  void look(EditorWindowController& window) {
    const auto text = sheetText(window);
    if (text && (lines.empty() || lines.back() != *text)) lines.push_back(*text);
  }
  /// Every count it showed was of `total` bytes sent, none lower than the one before.
  ::testing::AssertionResult countsOnly(std::size_t total) const {
    const std::regex sending(R"(Sending\.\.\. \((\d+) of (\d+) bytes sent\))");
    long long before = 0;
    for (const auto& line : lines) {
      std::smatch counts;
      if (!std::regex_match(line, counts, sending)) {
        if (line == "Complete!" || line == "Canceled.") continue;
        return ::testing::AssertionFailure() << "the sheet read \"" << line << "\"";
      }
      if (std::stoull(counts[2]) != total) return ::testing::AssertionFailure() << "the sheet read \"" << line << "\"";
      if (std::stoll(counts[1]) < before) return ::testing::AssertionFailure() << "the count fell at \"" << line << "\"";
      before = std::stoll(counts[1]);
    }
    return ::testing::AssertionSuccess();
  }
};

const SynthPath fullMulti{extra, perf};
const SynthPath bankA{bank, i(0)};
const SynthPath bankB{bank, i(1)};

}  // namespace

// Bank A's send, cancelled; Bank B fetched from an instrument that never answers. Closing Bank
// A's window ends nothing of Bank B's: its sheet goes on counting, and says "Failed." when the
// instrument has kept silent its time.
TEST(WindowJobs, AFetchsSheetOutlivesAnotherWindowsClose) {
  VirusWindows v;
  EditorWindowController& a = v.open(bankA);
  sendBank(a);
  v.pass(1000ms);
  ASSERT_TRUE(a.shellController()->transferSheet()) << "a long send shows its sheet";
  a.shellController()->transferSheet()->cancel();
  v.pass(500ms);
  EditorWindowController& b = v.open(bankB);
  b.fetch();
  v.pass(2500ms);
  ASSERT_EQ(sheetText(b), std::optional<std::string>("Fetching... (0 of 34176 bytes received)"));
  a.window()->close();
  v.pass(1000ms);
  EXPECT_EQ(sheetText(b), std::optional<std::string>("Fetching... (0 of 34176 bytes received)")) << "Bank A's close ended Bank B's fetch";
  v.pass(5000ms);
  ASSERT_TRUE(b.shellController()->transferSheet());
  EXPECT_TRUE(b.shellController()->transferSheet()->holdsFailure());
  EXPECT_EQ(sheetText(b), std::optional<std::string>("Failed."));
  EXPECT_LT(v.took->count(0x10, 1), 128u) << "Bank A's send stopped";
}

// The Full Multi goes out part by part, 300 ms apart; a second send or a save from another
// window while it runs, or while it waits between parts, is that window's: its own sheet, and
// its own Cancel, which stops it and not the Full Multi; the Full Multi's Cancel stops the Full
// Multi alone. The Full Multi's sheet counts its own bytes only, and never back.
TEST(WindowJobs, ASecondWindowsSendOrSaveDuringAFullMultiSendIsItsOwn) {
  struct Case {
    const char* second;
    std::chrono::milliseconds after;  // from the Full Multi's Send: on a part's way, or between two
    bool cancelFirst;
  };
  // The Full Multi's sheet is there from 2 s on; its parts start every 300 ms and take 90.
  for (const Case& c : {Case{"bank", 2130ms, false}, Case{"bank", 2250ms, true}, Case{"save", 2140ms, true}, Case{"save", 2260ms, false}}) {
    SCOPED_TRACE(std::string(c.second) + " at " + std::to_string(c.after.count()) + " ms, " + (c.cancelFirst ? "first" : "second") +
                 " cancelled");
    VirusWindows v;
    v.w.run.editor().changePatch(Access::virusPartPath(0), PatchChange::nameChange({}, "PART ONE"), false);
    EditorWindowController& first = v.open(fullMulti);
    EditorWindowController& second = v.open(c.second == std::string("bank") ? bankB : Access::virusPartPath(0));
    v.inWindow(first);
    SheetReadings firstSheet;
    v.w.onStep = [&] { firstSheet.look(first); };
    first.send();
    v.pass(c.after);
    v.inWindow(second);
    if (c.second == std::string("bank")) {
      sendBank(second);
    } else {
      saveInto(second, MemSlot{bankA, 5});
    }
    v.pass(400ms);
    ASSERT_TRUE(first.shellController()->transferSheet()) << "the Full Multi's sheet";
    if (c.second == std::string("bank")) {
      ASSERT_TRUE(second.shellController()->transferSheet()) << "the bank's send has its own sheet";
      EXPECT_TRUE(std::regex_match(sheetText(second).value_or(""), std::regex(R"(Sending\.\.\. \(\d+ of 34176 bytes sent\))")))
          << sheetText(second).value_or("no sheet");
    }
    if (c.cancelFirst) {
      first.shellController()->transferSheet()->cancel();
    } else if (second.shellController()->transferSheet()) {
      second.shellController()->transferSheet()->cancel();
    }
    v.pass(20000ms);
    v.w.onStep = {};
    const std::size_t parts = v.took->parts().size();
    if (c.cancelFirst) {
      EXPECT_LT(parts, 16u) << "the Full Multi's Cancel stopped it";
    } else {
      EXPECT_EQ(parts, 16u) << "the Full Multi went on to its last part";
    }
    if (c.second == std::string("bank")) {
      if (c.cancelFirst) {
        EXPECT_EQ(v.took->count(0x10, 2), 128u) << "the bank went on to its last patch";
      } else {
        EXPECT_LT(v.took->count(0x10, 2), 128u) << "the bank's Cancel stopped the bank";
      }
    } else {
      const auto slot = v.took->dumps.find(Bytes{0x10, 0x01, 0x05});
      ASSERT_NE(slot, v.took->dumps.end()) << "the save was written";
      EXPECT_EQ(v.w.run.editor().bank(bankA)->patch(5)->name(), "PART ONE");
    }
    EXPECT_TRUE(firstSheet.countsOnly(4539)) << "the Full Multi's sheet";
    EXPECT_TRUE(v.took->refused.empty());
  }
}

// Bank B fetched while the Full Multi goes out: the fetch's count is in Bank B's sheet, which
// ends with "Complete!", and the Full Multi's sheet never shows it nor falls back.
TEST(WindowJobs, AFetchDuringAFullMultiSendCountsInItsOwnSheet) {
  VirusWindows v;
  auto fetched = v.w.run.editor().bank(bankB);
  auto named = fetched->patch(0);
  named->setName("FETCHED");
  fetched->setPatch(0, named);
  // As the instrument sends it: its dumps carry its device.
  std::vector<Bytes> dumps;
  const Bytes file = fetched->fileData();
  for (const auto& range : sysexMessageRanges(file)) {
    Bytes framed(file.begin() + static_cast<std::ptrdiff_t>(range.start), file.begin() + static_cast<std::ptrdiff_t>(range.end));
    framed[5] = virusDevice;
    dumps.push_back(framed);
  }
  ASSERT_EQ(dumps.size(), 128u);
  v.answers[{0x32, 0x02}] = dumps;
  EditorWindowController& multi = v.open(fullMulti);
  EditorWindowController& b = v.open(bankB);
  v.inWindow(multi);
  SheetReadings multiSheet, bankSheet;
  v.w.onStep = [&] {
    multiSheet.look(multi);
    bankSheet.look(b);
  };
  multi.send();
  v.pass(2200ms);
  ASSERT_TRUE(multi.shellController()->transferSheet()) << "the Full Multi's sheet";
  v.inWindow(b);
  b.fetch();
  v.pass(20000ms);
  v.w.onStep = {};
  EXPECT_EQ(v.w.run.editor().bank(bankB)->patch(0)->name(), "FETCHED") << "the fetch came";
  EXPECT_TRUE(multiSheet.countsOnly(4539));
  // Bank B's sheet shows its fetch alone, its count rising.
  const std::regex fetching(R"(Fetching\.\.\. \((\d+) of 34176 bytes received\))");
  long long before = -1;
  for (const auto& line : bankSheet.lines) {
    std::smatch counts;
    if (line == "Complete!") continue;
    ASSERT_TRUE(std::regex_match(line, counts, fetching)) << "Bank B's sheet read \"" << line << "\"";
    EXPECT_GE(std::stoll(counts[1]), before) << "the count fell at \"" << line << "\"";
    before = std::stoll(counts[1]);
  }
  EXPECT_GT(before, 0) << "Bank B's sheet counted the fetch";
  EXPECT_TRUE(!bankSheet.lines.empty() && bankSheet.lines.back() == "Complete!") << "Bank B's sheet said \"Complete!\"";
  EXPECT_EQ(v.took->parts().size(), 16u);
}

// The Full Multi's parts keep the instrument's 300 ms between them, also after a bank send from
// another window went out between two of them.
TEST(WindowJobs, APartsWaitHoldsAfterAnotherSendCameBetween) {
  VirusWindows v;
  EditorWindowController& multi = v.open(fullMulti);
  EditorWindowController& b = v.open(bankB);
  v.inWindow(multi);
  multi.send();
  v.pass(450ms);
  v.inWindow(b);
  sendBank(b);
  v.pass(25000ms);
  const auto parts = v.took->parts();
  ASSERT_EQ(parts.size(), 16u);
  ASSERT_EQ(v.took->count(0x10, 2), 128u);
  const TimePoint bankEnd = v.took->dumps.at(Bytes{0x10, 0x02, 0x7F}).at;
  int afterTheBank = 0;
  for (std::size_t k = 1; k < parts.size(); ++k) {
    if (parts[k].at < bankEnd) continue;
    ++afterTheBank;
    // The instrument is heard every 20 ms.
    EXPECT_GE(parts[k].at - parts[k - 1].at, 280ms)
        << "part " << k + 1 << " came " << std::chrono::duration_cast<std::chrono::milliseconds>(parts[k].at - parts[k - 1].at).count()
        << " ms after the one before";
  }
  EXPECT_GT(afterTheBank, 10) << "the bank went out between the parts";
}

// A Cancel that comes while the Full Multi's last part is on its way stops nothing: that part
// leaves whole, and the notice says the send completed rather than that it was canceled.
TEST(WindowJobs, ACancelAsTheLastPartLeavesSaysTheSendCompleted) {
  VirusWindows v;
  EditorWindowController& multi = v.open(fullMulti);
  multi.send();
  for (int step = 0; step < 500 && v.took->parts().size() < 15; ++step) v.pass(20ms);
  ASSERT_EQ(v.took->parts().size(), 15u);
  // Part 16 starts 300 ms after part 15 and takes some 90 ms on the wire; part 15 is heard
  // at its end.
  v.pass(240ms);
  ASSERT_TRUE(multi.shellController()->transferSheet());
  multi.shellController()->transferSheet()->cancel();
  v.pass(1000ms);
  EXPECT_EQ(v.took->parts().size(), 16u);
  QWidget* notice = multi.shellController()->cancelNotice();
  ASSERT_TRUE(notice) << "no account of the cancel";
  std::string text;
  for (auto* label : notice->findChildren<QLabel*>()) text += label->text().toStdString() + "\n";
  EXPECT_NE(text.find("Complete!"), std::string::npos) << text;
  EXPECT_NE(text.find("The send completed before it could stop."), std::string::npos) << text;
  EXPECT_EQ(text.find("Not sent"), std::string::npos) << text;
}

// One window, Send and then Save to Synth, then closed: both end, and nothing of either goes
// after the object on its way; no sheet of theirs comes over the window the musician is in
// once it has closed.
TEST(WindowJobs, ClosingAWindowEndsAllItsJobs) {
  VirusWindows v;
  EditorWindowController& other = v.open(bankB);
  EditorWindowController& multi = v.open(fullMulti);
  multi.send();
  v.pass(700ms);
  saveInto(multi, MemSlot{SynthPath{sp::multi, bank}, 3});
  v.pass(100ms);
  multi.window()->close();
  // The window beside it takes the keys, as it does on a desktop.
  v.inWindow(other);
  const std::size_t atClose = v.took->inOrder.size();
  // Looked at while a send of the closed window's would still be going, its sheet due.
  bool sheetOverOther = false;
  for (int step = 0; step < 30; ++step) {
    v.pass(500ms);
    sheetOverOther = sheetOverOther || other.shellController()->presented() != nullptr;
  }
  EXPECT_LE(v.took->inOrder.size(), atClose + 1) << "only the object on its way went after the close";
  EXPECT_LT(v.took->parts().size(), 16u) << "the Full Multi's Send stopped";
  EXPECT_FALSE(sheetOverOther) << "a sheet over the other window";
}

// An XV-5080 Full Perf fetched from an instrument that never answers: "Failed." comes once,
// over the Full Perf; the Performance window, whose data it would have brought too, stays
// free.
TEST(WindowJobs, APerformanceFetchThatFailsSaysSoOnce) {
  ModuleWindowsRun w(Velkor::XV5080::moduleTruss(), "7B2D4F60-8A1C-4E3B-9D5F-1A2C3E4B5D67", 65);
  EditorWindowController& performance = w.open({sp::perf});
  EditorWindowController& full = w.open({extra, sp::perf});
  full.fetch();
  w.pass(30000ms);
  ASSERT_TRUE(full.shellController()->transferSheet());
  EXPECT_TRUE(full.shellController()->transferSheet()->holdsFailure());
  EXPECT_EQ(performance.shellController()->presented(), nullptr) << "a second \"Failed.\" over the Performance window";
}

// Bank A's Send, and while it goes Bank B's Send or Fetch: Bank B's sheet is there at once and
// says what it waits for, and its Cancel, or Escape, stops it before anything of it leaves.
// Bank A goes on to its last patch.
TEST(WindowJobs, AJobQueuedBehindAnotherShowsItsSheetAtOnceAndStopsThere) {
  for (const bool fetch : {false, true}) {
    for (const bool escape : {false, true}) {
      SCOPED_TRACE(std::string(fetch ? "Fetch" : "Send") + (escape ? ", Escape" : ", Cancel"));
      VirusWindows v;
      EditorWindowController& a = v.open(bankA);
      EditorWindowController& b = v.open(bankB);
      v.inWindow(a);
      sendBank(a);
      v.pass(500ms);
      v.inWindow(b);
      const std::size_t requests = v.took->requests.size();
      if (fetch) {
        b.fetch();
      } else {
        sendBank(b);
      }
      QApplication::processEvents();
      const std::optional<std::string> waiting("Waiting for Bank A's send to finish...");
      EXPECT_EQ(sheetText(b), waiting) << "at once";
      v.pass(3000ms);
      ASSERT_EQ(sheetText(b), waiting) << "while it waits";
      if (!fetch && !escape) {
        EXPECT_TRUE(saveScreenshot(*b.shellController()->presented(), "transfer-sheet-waiting"));
      }
      QPushButton* cancel = b.shellController()->transferSheet()->cancelButton();
      EXPECT_EQ(cancel->text(), "Cancel");
      if (escape) {
        // The sheet came over the window the musician is in: it has their keys.
        press(b.shellController()->presented(), Qt::Key_Escape);
      } else {
        zv::testing::click(cancel);
      }
      v.pass(100ms);
      EXPECT_EQ(b.shellController()->presented(), nullptr) << "the sheet goes with the cancel";
      v.pass(15000ms);
      EXPECT_EQ(v.took->count(0x10, 2), 0u) << "Bank B's patches";
      EXPECT_EQ(v.took->requests.size(), requests) << "Bank B's request";
      EXPECT_EQ(v.took->count(0x10, 1), 128u) << "Bank A went on";
      EXPECT_EQ(b.shellController()->presented(), nullptr);
    }
  }
}

// The Full Multi's Send and Escape in its window at 1.2 s, before its sheet is due: the part
// on its way leaves whole, and none after it.
TEST(WindowJobs, EscapeBeforeTheSheetShowsStopsTheWindowsSend) {
  VirusWindows v;
  EditorWindowController& multi = v.open(fullMulti);
  multi.send();
  v.pass(1200ms);
  ASSERT_EQ(multi.shellController()->transferSheet(), nullptr) << "the sheet is not due yet";
  const std::size_t sent = v.took->parts().size();
  ASSERT_GT(sent, 0u);
  press(multi.window(), Qt::Key_Escape);
  v.pass(10000ms);
  EXPECT_LE(v.took->parts().size(), sent + 1) << "parts went after Escape";
  EXPECT_LT(v.took->parts().size(), 16u);
}

// The Full Multi's Send, and Part 1's Send from its own window between two of its parts: the
// Full Multi's sheet says "Sending..." until its own last part has gone, and "Complete!" only then.
TEST(WindowJobs, AnotherWindowsJobEndingBetweenPartsLeavesTheSheetSending) {
  VirusWindows v;
  EditorWindowController& multi = v.open(fullMulti);
  EditorWindowController& part = v.open(Access::virusPartPath(0));
  v.inWindow(multi);
  SheetReadings sheet;
  std::optional<std::size_t> partsAtComplete;
  v.w.onStep = [&] {
    sheet.look(multi);
    if (!partsAtComplete && !sheet.lines.empty() && sheet.lines.back() == "Complete!") partsAtComplete = v.took->parts().size();
  };
  multi.send();
  v.pass(2250ms);
  ASSERT_TRUE(multi.shellController()->transferSheet()) << "the Full Multi's sheet";
  v.inWindow(part);
  part.send();
  v.pass(8000ms);
  v.w.onStep = {};
  ASSERT_EQ(v.took->parts().size(), 17u) << "the Full Multi's parts and Part 1's Send";
  ASSERT_TRUE(partsAtComplete) << "the sheet never said \"Complete!\"";
  EXPECT_EQ(*partsAtComplete, 17u) << "\"Complete!\" before the last part";
  EXPECT_EQ(sheet.lines.back(), "Complete!");
  EXPECT_TRUE(sheet.countsOnly(4539));
}

}  // namespace WindowJobsTests
