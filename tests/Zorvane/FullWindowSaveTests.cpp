// Save to Synth in the full windows ("Full Multi", "Full Perf", ...): the sheet offers the
// reference part and every part taken into the object, each with the memory slots that hold
// its kind, and writes each into the slot chosen, the reference part last and pointing at
// where its parts went.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QTableWidget>
#include <QTableWidgetItem>
#include <chrono>
#include <cstdint>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Omberly/ModuleRunFixture.h"
#include "TestPaths.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Trusses/FullRefTruss.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVCore/Editor/SynthEditor.h"
#include "ZVCore/Modules/SynthModule.h"
#include "ZVCore/UI/Librarian/FullRefEditorController.h"
#include "ZVCore/UI/Librarian/SaveToSynth.h"
#include "ZVCore/UI/ModulesWindow/ModuleWindows.h"
#include "ZVCore/UI/Windows/EditorWindowController.h"
#include "ZVCore/UI/Windows/ModuleWindowFactory.h"
#include "Zorvane/ModuleProviders.h"

namespace FullWindowSaveTests {

using namespace zv;
using namespace std::chrono_literals;

namespace {

const char* const uuid = "5A1C7E90-2B4D-4F68-9E3A-C0D1B2A39F47";

/// The full windows of a running module, made as the program makes them.
struct FullWindows {
  OmberlyFixtures::ModuleRun run;
  ModuleWindows windows;

  explicit FullWindows(std::shared_ptr<const BasicModuleTruss> truss)
      : run(std::move(truss), uuid, 73),
        windows(moduleWindowFactory(
            {.main = run.main, .engine = *run.engine, .fullRefEditor = []() -> ViewController* { return new FullRefEditorController; }})) {}

  EditorWindowController* window(const SynthPath& path) {
    const auto at = run.module->moduleTruss()->indexPath(path);
    auto* held = at ? dynamic_cast<EditorModuleWindow*>(windows.windowController(run.module, *at)) : nullptr;
    return held ? &held->controller() : nullptr;
  }
};

BasicSynthSaveController* sheetOf(EditorWindowController& window) { return window.window()->findChild<BasicSynthSaveController*>(); }

/// The destinations a row's menu lets the user choose (not its headers and separators).
std::vector<std::string> choices(BasicSynthSaveController& sheet, int row) {
  std::vector<std::string> out;
  QComboBox* menu = sheet.destinationMenu(row);
  if (!menu) return out;
  std::set<std::string> slots;
  for (const auto& group : sheet.delegate()->destOptionGroups(row)) {
    for (const auto& slot : group.slots) slots.insert(slot.title);
  }
  for (int k = 0; k < menu->count(); ++k) {
    const std::string title = menu->itemText(k).toStdString();
    if (slots.contains(title)) out.push_back(title);
  }
  return out;
}

/// Chooses the row's destination in its menu, as a click on the entry does.
bool choose(BasicSynthSaveController& sheet, int row, const MemSlot& dest) {
  QComboBox* menu = sheet.destinationMenu(row);
  if (!menu) return false;
  for (const auto& group : sheet.delegate()->destOptionGroups(row)) {
    for (const auto& slot : group.slots) {
      if (slot.dest != dest) continue;
      const int k = menu->findText(QString::fromStdString(slot.title));
      if (k < 0) return false;
      menu->setCurrentIndex(k);
      Q_EMIT menu->activated(k);
      return true;
    }
  }
  return false;
}

bool holdsFullObjects(const BasicModuleTruss& truss) {
  for (const auto& [path, t] : truss.editorTruss()->core().trussMap()) {
    if (dynamic_cast<const FullRefTruss*>(t.get())) return true;
  }
  return false;
}

}  // namespace

// Every full window of every offered model either offers its objects' destinations in the
// sheet, each row with a slot to choose, or has no Save to Synth at all.
TEST(FullWindowSave, EveryFullWindowOffersWhereToWriteOrHasNoSaveButton) {
  int offering = 0, without = 0;
  for (const auto& entry : Zorvane::moduleProviderTable()) {
    if (!entry.accessor || !holdsFullObjects(*entry.accessor())) continue;
    FullWindows f(entry.accessor());
    for (const auto& [path, truss] : f.run.module->moduleTruss()->editorTruss()->core().trussMap()) {
      if (!dynamic_cast<const FullRefTruss*>(truss.get())) continue;
      const std::string where = std::string(entry.model) + " " + path.stringPath();
      EditorWindowController* window = f.window(path);
      if (!window) continue;
      const auto ids = window->toolbarItemIdentifiers();
      if (std::count(ids.begin(), ids.end(), "save") == 0) {
        ++without;
        window->performAction("synthSaveClick:", nullptr);
        EXPECT_EQ(sheetOf(*window), nullptr) << where << " has no Save to Synth yet opens a sheet";
        continue;
      }
      ++offering;
      window->performAction("synthSaveClick:", nullptr);
      BasicSynthSaveController* sheet = sheetOf(*window);
      ASSERT_NE(sheet, nullptr) << where << ": Save to Synth shows nothing";
      EXPECT_TRUE(sheet->isVisible()) << where;
      ASSERT_GE(sheet->table()->rowCount(), 1) << where;
      for (int row = 0; row < sheet->table()->rowCount(); ++row) {
        EXPECT_FALSE(choices(*sheet, row).empty()) << where << " row " << row << " offers no slot";
      }
      sheet->close();
      delete sheet;
    }
  }
  std::cout << "[ full windows ] " << offering << " offer Save to Synth, " << without << " have none\n";
  EXPECT_GT(offering, 0);
}

// An FS1R's Full Perf with part 2 taken in: the sheet lists the part's voice and the
// performance; saving writes the voice into internal voice 6 and then the performance into
// internal performance 4, its part 2 pointing at internal voice 6, on the instrument's device.
TEST(FullWindowSave, AnFS1RFullPerformanceIsWrittenIntoTheChosenSlots) {
  std::shared_ptr<const BasicModuleTruss> truss;
  for (const auto& entry : Zorvane::moduleProviderTable()) {
    if (entry.model == "FS1R" && entry.accessor) truss = entry.accessor();
  }
  ASSERT_NE(truss, nullptr);
  FullWindows f(truss);
  const SynthPath part1{sp::part, sp::i(1)};
  const SynthPath perfPath{sp::perf};

  // The instrument, set to device number 5 (stored 4): it takes bulk dumps addressed to it
  // whose count and checksum hold, and keeps each at its address.
  constexpr std::uint8_t device = 4;
  std::map<std::pair<std::uint8_t, std::uint8_t>, Bytes> memory;
  std::vector<std::pair<std::uint8_t, std::uint8_t>> written;
  std::vector<std::string> refused;
  f.run.instrument = [&](const Bytes& m) -> std::vector<Bytes> {
    if (m.size() < 4 || m[1] != 0x43 || m[3] != 0x5E || (m[2] & 0x0F) != device) {
      refused.push_back("not for this device: " + std::to_string(m.size()) + " bytes");
      return {};
    }
    if ((m[2] & 0xF0) != 0x00) return {};  // parameter changes and requests: not stored here
    if (m.size() < 11) return {};
    const std::size_t count = (static_cast<std::size_t>(m[4]) << 7) | m[5];
    int sum = 0;
    for (std::size_t k = 4; k + 2 < m.size(); ++k) sum += m[k];
    if (count + 11 != m.size() || ((-sum) & 0x7F) != m[m.size() - 2]) {
      refused.push_back("bad dump to " + std::to_string(m[6]));
      return {};
    }
    memory[{m[6], m[8]}] = Bytes(m.begin() + 9, m.end() - 2);
    written.emplace_back(m[6], m[8]);
    return {};
  };

  SynthEditor& editor = f.run.editor();
  editor.changePatch({sp::global}, PatchChange::paramsChange(SynthPathInts{{{{sp::deviceId}, device}}}), false);
  editor.changePatch(part1, PatchChange::nameChange({}, "WARM PAD"), false);
  f.run.play(500ms);

  EditorWindowController* window = f.window({sp::extra, sp::perf});
  ASSERT_NE(window, nullptr);
  auto* full = dynamic_cast<FullRefEditorController*>(window->containedController());
  ASSERT_NE(full, nullptr);
  const auto partCell = full->editorDelegate().indexPath(part1);
  ASSERT_TRUE(partCell);
  full->didSelectItem(*partCell);
  ASSERT_TRUE(full->editorDelegate().saveFlags().at(part1));

  window->performAction("synthSaveClick:", nullptr);
  BasicSynthSaveController* sheet = sheetOf(*window);
  ASSERT_NE(sheet, nullptr);
  ASSERT_EQ(sheet->table()->rowCount(), 2);
  EXPECT_EQ(sheet->table()->item(0, 0)->text().toStdString(), "Performance");
  EXPECT_EQ(sheet->table()->item(1, 1)->text().toStdString(), "WARM PAD");
  EXPECT_EQ(choices(*sheet, 0).size(), 128u) << "the internal performances";
  EXPECT_EQ(sheet->destinationMenu(1)->itemText(0).toStdString(), BasicSynthSaveController::noSaveTitle) << "a part may stay unsaved";
  EXPECT_GE(choices(*sheet, 1).size(), 128u) << "the internal voices at least";

  const MemSlot voiceSlot{{sp::bank, sp::voice}, 5};
  const MemSlot perfSlot{{sp::bank, sp::perf}, 3};
  ASSERT_TRUE(choose(*sheet, 1, voiceSlot));
  ASSERT_TRUE(choose(*sheet, 0, perfSlot));
  sheet->resize(720, 200);
  QDir().mkpath(ZV_SCREENSHOT_DIR);
  EXPECT_TRUE(sheet->grab().save(QString(ZV_SCREENSHOT_DIR) + "/fs1r-full-perf-save-to-synth.png"));

  sheet->saveButton()->click();
  f.run.play(2000ms);

  EXPECT_TRUE(refused.empty()) << refused.front();
  ASSERT_EQ(written.size(), 2u);
  EXPECT_EQ(written[0], std::make_pair(std::uint8_t{0x51}, std::uint8_t{5})) << "the voice first";
  EXPECT_EQ(written[1], std::make_pair(std::uint8_t{0x11}, std::uint8_t{3})) << "then the performance";
  const Bytes& voice = memory[{0x51, 5}];
  ASSERT_EQ(voice.size(), 608u);
  EXPECT_EQ(std::string(voice.begin(), voice.begin() + 10), "WARM PAD  ");
  const Bytes& perf = memory[{0x11, 3}];
  ASSERT_EQ(perf.size(), 400u);
  // Part 2's block starts at byte 192 + 52: its voice bank (1, internal) and program.
  EXPECT_EQ(perf[192 + 52 + 1], 1);
  EXPECT_EQ(perf[192 + 52 + 2], 5);
  // The editor's performance points there too, without having been sent again.
  EXPECT_EQ(editor.patch(perfPath)->value({sp::part, sp::i(1), sp::bank}), 1);
  EXPECT_EQ(editor.patch(perfPath)->value({sp::part, sp::i(1), sp::pgm}), 5);
}

}  // namespace FullWindowSaveTests
