// A backup's Send goes out part after part, each its own command, and the transfer sheet shows
// one progress over all of them: its total is every byte the send sends, its count rises once
// from 0 to that total, and only the end of the whole send reads "Complete!".

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "Omberly/ModuleRunFixture.h"
#include "TestPaths.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVCore/Editor/SynthEditor.h"
#include "ZVCore/Modules/SynthModule.h"
#include "ZVCore/UI/Librarian/FullRefEditorController.h"
#include "ZVCore/UI/ModulesWindow/ModuleWindows.h"
#include "ZVCore/UI/Windows/EditorShellController.h"
#include "ZVCore/UI/Windows/EditorWindowController.h"
#include "ZVCore/UI/Windows/MidiCommViewController.h"
#include "ZVCore/UI/Windows/ModuleWindowFactory.h"
#include "ZVCore/UI/ZVLabel.h"
#include "Zorvane/ModuleProviders.h"
#include "Zorvane/SendReadings.h"

namespace SendProgressTests {

using namespace zv;
using namespace std::chrono_literals;

namespace {

std::shared_ptr<const BasicModuleTruss> modelTruss(std::string_view productId) {
  for (const auto& entry : Zorvane::moduleProviderTable()) {
    if (entry.productId == productId && entry.accessor) return entry.accessor();
  }
  return nullptr;
}

/// What the instrument stored: each dump by its address, and the messages it refused.
struct Memory {
  std::map<Bytes, Bytes> dumps;
  std::vector<Bytes> refused;
  std::size_t repeated = 0;
  void store(Bytes address, const Bytes& message) {
    if (!dumps.emplace(std::move(address), message).second) ++repeated;
  }
};

/// The K1 on channel `channel`: it takes a single or multi dump ("one dump", function 20) on its
/// own channel with a right checksum, at locations 0-63 (singles) and 64-95 (multis).
std::function<std::vector<Bytes>(const Bytes&)> k1(std::shared_ptr<Memory> memory, std::uint8_t channel) {
  return [memory, channel](const Bytes& m) {
    const bool framed = m.size() > 10 && m[1] == 0x40 && m[2] == channel && m[3] == 0x20 && m[4] == 0x00 && m[5] == 0x03 && m[6] == 0x00 &&
                        m[7] < 96 && m.back() == 0xF7;
    int sum = 0xA5;
    for (std::size_t k = 8; framed && k + 2 < m.size(); ++k) sum += m[k];
    if (!framed || (sum & 0x7F) != m[m.size() - 2]) {
      memory->refused.push_back(m);
    } else {
      memory->store({m[7]}, m);
    }
    return std::vector<Bytes>{};
  };
}

/// The Virus A at device `device`: every message framed for it; a single (10) or multi (11)
/// dump of one page with a right checksum is stored at its bank and program.
std::function<std::vector<Bytes>(const Bytes&)> virusA(std::shared_ptr<Memory> memory, std::uint8_t device) {
  return [memory, device](const Bytes& m) {
    const Bytes header{0xF0, 0x00, 0x20, 0x33, 0x01};
    if (m.size() < 8 || !std::equal(header.begin(), header.end(), m.begin()) || m[5] != device || m.back() != 0xF7) {
      memory->refused.push_back(m);
      return std::vector<Bytes>{};
    }
    if (m[6] != 0x10 && m[6] != 0x11) {
      memory->store({m.begin() + 6, m.end() - 1}, m);  // a setting, by what it sets
      return std::vector<Bytes>{};
    }
    unsigned sum = 0;
    for (std::size_t k = 5; k + 2 < m.size(); ++k) sum += m[k];
    if (m.size() != 267 || (sum & 0x7F) != m[m.size() - 2]) {
      memory->refused.push_back(m);
    } else {
      memory->store({m[6], m[7], m[8]}, m);
    }
    return std::vector<Bytes>{};
  };
}

std::size_t storedAt(const Memory& memory, std::function<bool(const Bytes&)> where) {
  std::size_t count = 0;
  for (const auto& [address, message] : memory.dumps) count += where(address) ? 1 : 0;
  return count;
}

}  // namespace

TEST(SendProgress, ABackupsSheetCountsTheWholeBackupOnce) {
  struct Case {
    const char* productId;
    /// Sets the instrument's address in the module and gives the instrument that listens there.
    std::function<std::function<std::vector<Bytes>(const Bytes&)>(SynthEditor&, std::shared_ptr<Memory>)> instrument;
    /// Whether the instrument holds the whole backup.
    std::function<void(const Memory&)> expectWhole;
  };
  const std::vector<Case> cases = {
      {"access.virusa",
       [](SynthEditor& editor, std::shared_ptr<Memory> memory) {
         editor.changePatch({sp::global}, PatchChange::paramsChange(SynthPathInts{{{sp::deviceId}, 3}}), false);
         return virusA(std::move(memory), 3);
       },
       [](const Memory& memory) {
         EXPECT_EQ(storedAt(memory, [](const Bytes& a) { return a.size() == 3 && a[0] == 0x10 && a[1] == 1; }), 128u) << "RAM bank A";
         EXPECT_EQ(storedAt(memory, [](const Bytes& a) { return a.size() == 3 && a[0] == 0x10 && a[1] == 2; }), 128u) << "RAM bank B";
         EXPECT_GT(storedAt(memory, [](const Bytes& a) { return a.size() == 3 && a[0] == 0x11; }), 0u) << "the multis";
         EXPECT_GT(storedAt(memory, [](const Bytes& a) { return a[0] != 0x10 && a[0] != 0x11; }), 0u) << "the global settings";
       }},
      {"pellan.k1",
       [](SynthEditor& editor, std::shared_ptr<Memory> memory) {
         editor.changePatch({sp::global}, PatchChange::paramsChange(SynthPathInts{{{sp::channel}, 5}}), false);
         return k1(std::move(memory), 5);
       },
       [](const Memory& memory) {
         EXPECT_EQ(storedAt(memory, [](const Bytes& a) { return a[0] < 32; }), 32u) << "block I";
         EXPECT_EQ(storedAt(memory, [](const Bytes& a) { return a[0] >= 32 && a[0] < 64; }), 32u) << "block i";
         EXPECT_EQ(storedAt(memory, [](const Bytes& a) { return a[0] >= 64; }), 32u) << "the multis";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.productId);
    const auto truss = modelTruss(c.productId);
    if (!truss) GTEST_SKIP() << c.productId << " is not built";
    OmberlyFixtures::ModuleRun run(truss, "3D8A5C2E-7B1F-4A60-9E24-B5C0D7F1A389", 57);
    auto memory = std::make_shared<Memory>();
    run.instrument = c.instrument(run.editor(), memory);
    ModuleWindows windows(moduleWindowFactory({.main = run.main, .engine = *run.engine}));
    const auto at = truss->indexPath({sp::backup});
    ASSERT_TRUE(at);
    auto* held = dynamic_cast<EditorModuleWindow*>(windows.windowController(run.module, *at));
    ASSERT_TRUE(held);
    EditorWindowController& window = held->controller();
    window.shellController()->setIsKeyWindow([] { return true; });
    run.clock.advanceBy(1s);
    run.seen = run.mark();
    const std::size_t from = run.mark();

    Zorvane::testing::SendReadings read(run.editor(), run.main, *window.shellController());
    window.send();
    QMessageBox* alert = window.presentedAlert();
    ASSERT_TRUE(alert);
    for (QAbstractButton* b : alert->buttons()) {
      if (b->text() == "Overwrite") b->click();
    }

    for (auto elapsed = 0ms; elapsed < 120s; elapsed += 1s) {
      run.play(1s, 10ms);
      if (!read.sheet.empty() && read.sheet.back().text == "Complete!") break;
    }
    run.play(3s, 10ms);

    std::size_t total = 0;
    for (const auto& message : run.sent(from)) total += message.size();
    EXPECT_TRUE(memory->refused.empty()) << memory->refused.size() << " messages were not the instrument's";
    EXPECT_EQ(memory->repeated, 0u) << "no dump goes twice";
    c.expectWhole(*memory);

    EXPECT_TRUE(Zorvane::testing::countsOnce(read, total));
    ASSERT_GE(read.sheet.size(), 3u) << "the sheet showed the send";
    EXPECT_EQ(read.sheet.back().text, "Complete!");
    EXPECT_EQ(read.sheet.back().bar, 100);
    EXPECT_EQ(read.sheet[read.sheet.size() - 2].text,
              "Sending... (" + std::to_string(total) + " of " + std::to_string(total) + " bytes sent)");
  }
}

namespace {

/// Whether the sheet counted the send once: every count it showed has `total` bytes in all and
/// never goes back, nor does its bar, and "Complete!" comes once, at the end. What the runner
/// reports of other commands meanwhile is theirs.
::testing::AssertionResult sheetCountsOnce(const Zorvane::testing::SendReadings& read, std::size_t total) {
  const std::regex sending(R"(Sending\.\.\. \((\d+) of (\d+) bytes sent\))");
  long long count = 0;
  double bar = 0;
  int complete = 0;
  int counts = 0;
  for (std::size_t k = 0; k < read.sheet.size(); ++k) {
    const auto& shown = read.sheet[k];
    if (shown.bar < bar) return ::testing::AssertionFailure() << "the bar goes back at \"" << shown.text << "\"";
    bar = shown.bar;
    if (shown.text == "Complete!") {
      ++complete;
      if (k + 1 != read.sheet.size()) return ::testing::AssertionFailure() << "complete before the end";
      continue;
    }
    std::smatch numbers;
    if (!std::regex_match(shown.text, numbers, sending)) return ::testing::AssertionFailure() << "the sheet reads \"" << shown.text << "\"";
    ++counts;
    if (std::stoull(numbers[2]) != total) return ::testing::AssertionFailure() << "the sheet reads \"" << shown.text << "\" of " << total;
    if (std::stoll(numbers[1]) < count) return ::testing::AssertionFailure() << "the count goes back at \"" << shown.text << "\"";
    count = std::stoll(numbers[1]);
  }
  if (complete != 1) return ::testing::AssertionFailure() << "\"Complete!\" came " << complete << " times";
  if (counts < 2) return ::testing::AssertionFailure() << "the sheet counted " << counts << " times";
  return ::testing::AssertionSuccess();
}

/// A window of the module, shown as the one the musician works in.
EditorWindowController& keyWindow(ModuleWindows& windows, OmberlyFixtures::ModuleRun& run, const SynthPath& path) {
  const auto at = run.module->moduleTruss()->indexPath(path);
  auto* held = at ? dynamic_cast<EditorModuleWindow*>(windows.windowController(run.module, *at)) : nullptr;
  if (!held) throw std::runtime_error("no window at " + path.stringPath());
  EditorWindowController& window = held->controller();
  window.shellController()->setIsKeyWindow([] { return true; });
  return window;
}

void overwrite(EditorWindowController& window) {
  if (QMessageBox* alert = window.presentedAlert()) {
    for (QAbstractButton* b : alert->buttons()) {
      if (b->text() == "Overwrite") b->click();
    }
  }
}

/// A Virus A at device 3 and its module, whose Backup window is the one the musician works in,
/// a second past its start-up.
struct VirusABackup {
  OmberlyFixtures::ModuleRun run;
  std::shared_ptr<Memory> memory = std::make_shared<Memory>();
  ModuleWindows windows{moduleWindowFactory({.main = run.main, .engine = *run.engine})};
  EditorWindowController* window = nullptr;

  explicit VirusABackup(const std::string& uuid) : run(modelTruss("access.virusa"), uuid, 57) {
    run.editor().changePatch({sp::global}, PatchChange::paramsChange(SynthPathInts{{{sp::deviceId}, 3}}), false);
    run.instrument = virusA(memory, 3);
    window = &keyWindow(windows, run, {sp::backup});
    run.clock.advanceBy(1s);
    run.seen = run.mark();
  }
  /// Its Send, and Overwrite in the question that comes before it.
  void send() {
    window->send();
    overwrite(*window);
  }
};

}  // namespace

// A knob turned while a backup goes out is sent between two of its parts: after the part on its
// way has left whole, ahead of the backup's rest. The backup's sheet neither shows it nor ends
// with it: its count rises once over the backup's bytes alone, and reads "Complete!" once, when
// the backup's last byte has left.
TEST(SendProgress, AKnobTurnedDuringABackupIsNoPartOfItsSheet) {
  ASSERT_TRUE(modelTruss("access.virusa"));
  VirusABackup b("5B7C9D1E-2F3A-4B5C-8D6E-7F8091A2B3C4");
  OmberlyFixtures::ModuleRun& run = b.run;
  const auto& memory = b.memory;
  Zorvane::testing::SendReadings read(run.editor(), run.main, *b.window->shellController());
  const std::size_t from = run.mark();
  b.send();
  // While the backup's first part goes and its next is still to be handed over: the knob's
  // message goes out ahead of that part.
  run.play(500ms, 10ms);

  // A part of the backup is every dump of one bank (or of the multis, or the settings).
  const auto partOf = [](const Bytes& m) { return m.size() > 20 ? Bytes{m[6], m[7]} : Bytes{}; };
  const auto goneBefore = run.sent(from);
  ASSERT_FALSE(goneBefore.empty());
  const Bytes onItsWay = partOf(goneBefore.back());
  ASSERT_FALSE(onItsWay.empty()) << "a part of the backup is on its way when the knob turns";
  run.editor().changePatch({sp::patch}, PatchChange::paramsChange(SynthPathInts{{{sp::filter, sp::i(0), sp::cutoff}, 77}}), true);
  for (auto elapsed = 0ms; elapsed < 120s && (read.sheet.empty() || read.sheet.back().text != "Complete!"); elapsed += 1s)
    run.play(1s, 10ms);
  run.play(3s, 10ms);

  const auto sent = run.sent(from);
  std::size_t total = 0, knob = 0;
  std::vector<std::size_t> knobAt;
  for (std::size_t k = 0; k < sent.size(); ++k) {
    total += sent[k].size();
    if (partOf(sent[k]).empty()) {
      knob += sent[k].size();
      knobAt.push_back(k);
    }
  }
  ASSERT_EQ(knobAt.size(), 1u) << "the knob's message, once";
  const std::size_t k = knobAt.front();
  EXPECT_EQ(sent[k][sent[k].size() - 2], 77) << "the knob's value";
  ASSERT_GT(k, 0u);
  ASSERT_LT(k + 1, sent.size()) << "the knob goes out ahead of the backup's rest, not after it";
  EXPECT_EQ(partOf(sent[k - 1]), onItsWay) << "the knob goes out once the part on its way has left";
  const auto later = std::find_if(sent.begin() + static_cast<std::ptrdiff_t>(k), sent.end(),
                                  [&](const Bytes& m) { return partOf(m) == onItsWay; });
  EXPECT_EQ(later, sent.end()) << "message " << (later - sent.begin()) << ", of the part on its way, comes after the knob";
  EXPECT_TRUE(memory->refused.empty());
  EXPECT_EQ(memory->repeated, 0u) << "no dump goes twice";
  EXPECT_TRUE(sheetCountsOnce(read, total - knob));
}

// An XV-5080 Full Perf file whose part 10 is a rhythm set, opened while the module's part 10
// plays a voice: the send counts the rhythm set the file sends there, not the voice the part
// played before, so its total is every byte that leaves and its count never falls back.
TEST(SendProgress, AFullPerformanceCountsThePartsItSendsWhereItSendsThem) {
  const auto truss = modelTruss("velkor.xv5080");
  ASSERT_TRUE(truss);
  OmberlyFixtures::ModuleRun run(truss, "6C8D0E2F-3A4B-4C5D-9E7F-8091A2B3C4D5", 57);
  std::vector<std::string> refused;
  // Data sets to the module's device (10 hex), each with its checksum.
  run.instrument = [&refused](const Bytes& m) {
    int sum = 0;
    for (std::size_t k = 6; k + 1 < m.size(); ++k) sum += m[k];
    if (m.size() < 12 || m[1] != 0x41 || m[2] != 0x10 || m[3] != 0x00 || m[4] != 0x10 || m[5] != 0x12 || sum % 128 != 0) {
      refused.push_back(std::to_string(m.size()) + " bytes");
    }
    return std::vector<Bytes>{};
  };
  ModuleWindows windows(moduleWindowFactory(
      {.main = run.main, .engine = *run.engine, .fullRefEditor = []() -> ViewController* { return new FullRefEditorController; }}));
  const SynthPath full{sp::extra, sp::perf};
  EditorWindowController& window = keyWindow(windows, run, full);
  SynthEditor& editor = run.editor();
  const SynthPath part10{sp::part, sp::i(9), sp::bank, sp::hi};
  ASSERT_EQ(editor.patch({sp::perf})->value(part10), std::optional<int>(86)) << "part 10 plays a rhythm set";
  const auto file = editor.zevudedov(full);
  ASSERT_NE(file, nullptr);
  // The module's part 10 plays a voice now.
  editor.changePatch({sp::perf}, PatchChange::paramsChange(SynthPathInts{{part10, 87}}), false);
  run.play(1s);
  run.seen = run.mark();
  Zorvane::testing::SendReadings read(editor, run.main, *window.shellController());
  const std::size_t from = run.mark();
  window.replaceZevudedov(file);
  for (auto elapsed = 0ms; elapsed < 120s && (read.sheet.empty() || read.sheet.back().text != "Complete!"); elapsed += 1s)
    run.play(1s, 10ms);
  run.play(3s, 10ms);
  std::size_t total = 0;
  for (const auto& message : run.sent(from)) total += message.size();
  EXPECT_TRUE(refused.empty()) << refused.size() << " messages refused";
  EXPECT_EQ(editor.patch({sp::perf})->value(part10), std::optional<int>(86));
  EXPECT_TRUE(Zorvane::testing::countsOnce(read, total));
}

// A backup's Send cancelled from its sheet: the sound on its way finishes, the sheet goes once
// it has, and a notice over the window says which parts went, which went in part, and which
// never did.
TEST(SendProgress, ACanceledBackupSaysWhatWasSent) {
  ASSERT_TRUE(modelTruss("access.virusa"));
  VirusABackup b("7D9E1F3A-4B5C-4D6E-8F70-91A2B3C4D5E6");
  OmberlyFixtures::ModuleRun& run = b.run;
  const auto& memory = b.memory;
  EditorWindowController& window = *b.window;
  b.send();
  // Well into RAM bank B.
  run.play(16s, 10ms);
  MidiCommViewController* sheet = window.shellController()->transferSheet();
  ASSERT_NE(sheet, nullptr);
  sheet->cancel();
  // Until the sound on its way has left, the sheet says it finishes it.
  if (MidiCommViewController* still = window.shellController()->transferSheet()) {
    EXPECT_TRUE(still->showsFinishing());
  }
  run.play(10s, 10ms);
  EXPECT_EQ(window.shellController()->transferSheet(), nullptr) << "the sheet stays after the sound on its way";
  const std::size_t bankA = storedAt(*memory, [](const Bytes& a) { return a.size() == 3 && a[0] == 0x10 && a[1] == 1; });
  const std::size_t bankB = storedAt(*memory, [](const Bytes& a) { return a.size() == 3 && a[0] == 0x10 && a[1] == 2; });
  EXPECT_EQ(bankA, 128u);
  EXPECT_GT(bankB, 0u);
  EXPECT_LT(bankB, 128u);
  EXPECT_EQ(storedAt(*memory, [](const Bytes& a) { return a.size() == 3 && a[0] == 0x11; }), 0u) << "no multi went";
  QWidget* notice = window.shellController()->cancelNotice();
  ASSERT_NE(notice, nullptr);
  EXPECT_TRUE(notice->isVisible());
  std::string text;
  for (auto* label : notice->findChildren<QLabel*>()) text += label->text().toStdString() + "\n";
  EXPECT_NE(text.find("Canceled."), std::string::npos) << text;
  EXPECT_NE(text.find("Sent: "), std::string::npos) << text;
  EXPECT_NE(text.find("(" + std::to_string(bankB) + " of its 128 patches)"), std::string::npos) << text;
  EXPECT_NE(text.find("Not sent: "), std::string::npos) << text;
  QDir().mkpath(ZV_SCREENSHOT_DIR);
  EXPECT_TRUE(notice->grab().save(QString(ZV_SCREENSHOT_DIR) + "/canceled-backup-notice.png"));
}

}  // namespace SendProgressTests
