// Save to Synth in the full windows ("Full Multi", "Full Perf", ...): the sheet offers the
// reference part and every part taken into the object, each with the memory slots that hold
// its kind, and writes each into the slot chosen, the reference part last and pointing at
// where its parts went.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTableWidgetItem>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "Omberly/ModuleRunFixture.h"
#include "TestPaths.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Trusses/FullRefTruss.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVCore/Editor/EditorStateFile.h"
#include "ZVCore/Editor/SynthEditor.h"
#include "ZVCore/Editor/SysexPatchBank.h"
#include "ZVCore/Modules/SynthModule.h"
#include "ZVCore/UI/Librarian/FullRefEditorController.h"
#include "ZVCore/UI/Librarian/SaveToSynth.h"
#include "ZVCore/UI/ModulesWindow/ModuleWindows.h"
#include "ZVCore/UI/Windows/EditorShellController.h"
#include "ZVCore/UI/Windows/EditorWindowController.h"
#include "ZVCore/UI/Windows/MidiCommViewController.h"
#include "ZVCore/UI/Windows/ModuleWindowFactory.h"
#include "Zorvane/ModuleProviders.h"
#include "Zorvane/OfferedModels.h"
#include "Zorvane/SendReadings.h"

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

/// Where a message puts a patch in the instrument's memory: its performance (or multi, or
/// sequence) memory or its memory of the parts' patches, at a location.
struct StoredAt {
  bool reference = false;
  int location = 0;
  bool operator==(const StoredAt&) const = default;
};

/// An instrument's memory as it takes written patches: a message not addressed to it (device
/// id, channel), of another maker or model, or for a place other than its first user bank of
/// the kind is refused with the reason.
struct InstrumentMemory {
  /// The setting of the module that names the instrument's device id or channel, and the value
  /// given to both; none where the instrument keeps its factory id.
  std::optional<std::pair<SynthPath, int>> setting;
  std::function<std::variant<StoredAt, std::string>(const Bytes&)> take;
};

bool fwsRolandSumHolds(const Bytes& m, std::size_t from) {
  int sum = 0;
  for (std::size_t k = from; k + 1 < m.size(); ++k) sum += m[k];
  return sum % 128 == 0;
}

/// The memory of each offered model that has a full window, from its own documentation.
std::optional<InstrumentMemory> instrumentMemory(const std::string& model, const std::string& library) {
  using Taken = std::variant<StoredAt, std::string>;
  if (library == "Access") {
    // Single and multi dumps to RAM bank A: F0 00 20 33 01 dev 10|11 01 nn.
    return InstrumentMemory{{{{sp::global, sp::deviceId}, 3}}, [](const Bytes& m) -> Taken {
                              if (m.size() < 10 || Bytes(m.begin(), m.begin() + 5) != Bytes{0xF0, 0x00, 0x20, 0x33, 0x01})
                                return "not a Virus message";
                              if (m[5] != 3) return "for device " + std::to_string(m[5]);
                              if ((m[6] != 0x10 && m[6] != 0x11) || m[7] != 1) return "not into RAM bank A";
                              return StoredAt{m[6] == 0x11, m[8]};
                            }};
  }
  if (model == "Blofeld") {
    // Sound and multi dumps to bank A: F0 3E 13 dev 10|11 00 nn.
    return InstrumentMemory{{{{sp::global, sp::deviceId}, 5}}, [](const Bytes& m) -> Taken {
                              if (m.size() < 8 || m[1] != 0x3E || m[2] != 0x13) return "not a Blofeld message";
                              if (m[3] != 5) return "for device " + std::to_string(m[3]);
                              if ((m[4] != 0x10 && m[4] != 0x11) || m[5] != 0) return "not into bank A";
                              return StoredAt{m[4] == 0x11, m[6]};
                            }};
  }
  if (model == "VolcaFM2") {
    // Voice and sequence dumps to a slot: F0 42 3c 00 01 2F 4E|4C nn, on the channel set.
    return InstrumentMemory{{{{sp::global, sp::channel}, 3}}, [](const Bytes& m) -> Taken {
                              if (m.size() < 9 || m[1] != 0x42 || Bytes(m.begin() + 3, m.begin() + 6) != Bytes{0x00, 0x01, 0x2F})
                                return "not a volca message";
                              if (m[2] != 0x33) return "on another channel: " + std::to_string(m[2]);
                              if (m[6] != 0x4E && m[6] != 0x4C) return "not a slot dump";
                              return StoredAt{m[6] == 0x4C, m[7]};
                            }};
  }
  if (model == "JDXi") {
    // Data set 1 at the factory id 10: programs of bank E-F at 30 nn, digital tones at 60 nn.
    return InstrumentMemory{
        std::nullopt, [](const Bytes& m) -> Taken {
          if (m.size() < 14 || Bytes(m.begin(), m.begin() + 8) != Bytes{0xF0, 0x41, 0x10, 0x00, 0x00, 0x00, 0x0E, 0x12}) {
            return "not a data set to this JD-Xi";
          }
          if (!fwsRolandSumHolds(m, 8)) return "bad checksum";
          if (m[8] != 0x30 && m[8] != 0x60) return "not into programs E-F or digital tones 1";
          return StoredAt{m[8] == 0x30, m[9]};
        }};
  }
  if (model.rfind("XV", 0) == 0) {
    // Data set 1 to device 13 hex: user performances at 20 nn, user patches at 30 nn.
    return InstrumentMemory{{{{sp::deviceId, sp::deviceId}, 0x13}}, [](const Bytes& m) -> Taken {
                              if (m.size() < 12 || m[1] != 0x41 || m[3] != 0x00 || m[4] != 0x10 || m[5] != 0x12)
                                return "not a data set to an XV";
                              if (m[2] != 0x13) return "for device " + std::to_string(m[2]);
                              if (!fwsRolandSumHolds(m, 6)) return "bad checksum";
                              if (m[6] != 0x20 && m[6] != 0x30) return "not into user performances or patches";
                              return StoredAt{m[6] == 0x20, m[7]};
                            }};
  }
  if (model == "FS1R") {
    // Bulk dumps to device 5 (stored 4): internal performances 11 00 nn, internal voices 51 00 nn.
    return InstrumentMemory{{{{sp::global, sp::deviceId}, 4}}, [](const Bytes& m) -> Taken {
                              if (m.size() < 11 || m[1] != 0x43 || m[3] != 0x5E) return "not an FS1R message";
                              if (m[2] != 0x04) return "for device " + std::to_string(m[2] & 0x0F) + " or not a dump";
                              const std::size_t count = (static_cast<std::size_t>(m[4]) << 7) | m[5];
                              int sum = 0;
                              for (std::size_t k = 4; k + 2 < m.size(); ++k) sum += m[k];
                              if (count + 11 != m.size() || ((-sum) & 0x7F) != m[m.size() - 2]) return "bad count or checksum";
                              if ((m[6] != 0x11 && m[6] != 0x51) || m[7] != 0) return "not into internal memory";
                              return StoredAt{m[6] == 0x11, m[8]};
                            }};
  }
  return std::nullopt;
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

// A full window's first part is renamed before the window first opens, and its second too and
// then left out by a click. The module switched off and on again, as the module list does and
// as a restart does, finds them as they were: the first part's tile lit with the name it holds,
// offered by Save to Synth, the second's dim and not offered. In every full window of every
// offered model.
TEST(FullWindowSave, APartsFlagStaysWithWhatItHoldsWhenTheModuleIsSwitchedOffAndOn) {
  int windows = 0;
  for (const auto& model : Zorvane::testing::offeredModels()) {
    for (const auto& [path, truss] : model.truss->editorTruss()->core().trussMap()) {
      const auto* full = dynamic_cast<const FullRefTruss*>(truss.get());
      if (!full) continue;
      SCOPED_TRACE(model.name + " " + path.stringPath());
      ++windows;
      std::vector<SynthPath> parts;
      for (const auto& [title, paths] : full->sections) {
        for (const auto& p : paths) {
          if (p != full->refPath && parts.size() < 2) parts.push_back(p);
        }
      }
      ASSERT_FALSE(parts.empty());
      OmberlyFixtures::ModuleRun run(model.truss, uuid, 73);
      const std::vector<std::string> names{"KEPT", "LEFT OUT"};
      for (std::size_t k = 0; k < parts.size(); ++k) run.editor().changePatch(parts[k], PatchChange::nameChange({}, names[k]), false);
      run.play(1000ms);
      // As the model keeps it.
      const std::string kept = run.editor().zevudedov(parts[0])->name();

      const auto factory = [&run] {
        return moduleWindowFactory(
            {.main = run.main, .engine = *run.engine, .fullRefEditor = []() -> ViewController* { return new FullRefEditorController; }});
      };
      struct Tile {
        bool lit = false;
        std::string name;
      };
      const auto tile = [](FullRefEditorController& grid, const SynthPath& part) {
        const auto at = grid.editorDelegate().indexPath(part);
        FullRefEditorCell* cell = at ? grid.editorDelegate().cell(*at) : nullptr;
        if (!cell) return Tile{false, "<no tile>"};
        return Tile{cell->alpha() == 1.0, cell->nameLabel()->text().value_or("<none>")};
      };
      const auto gridOf = [&](ModuleWindows& w) -> FullRefEditorController* {
        const auto at = run.module->moduleTruss()->indexPath(path);
        auto* held = at ? dynamic_cast<EditorModuleWindow*>(w.windowController(run.module, *at)) : nullptr;
        return held ? dynamic_cast<FullRefEditorController*>(held->controller().containedController()) : nullptr;
      };
      {
        ModuleWindows before(factory());
        FullRefEditorController* grid = gridOf(before);
        ASSERT_NE(grid, nullptr);
        EXPECT_TRUE(tile(*grid, parts[0]).lit) << "renamed before the window opened";
        if (parts.size() > 1) {
          EXPECT_TRUE(tile(*grid, parts[1]).lit);
          if (tile(*grid, parts[1]).lit) grid->didSelectItem(*grid->editorDelegate().indexPath(parts[1]));
          EXPECT_FALSE(tile(*grid, parts[1]).lit) << "left out by the click";
        }
        run.play(100ms);
      }

      // Switched off: its state written, the module gone; then on again from that state.
      run.module->flushState();
      run.module.reset();
      run.module = SynthModule::create(uuid, model.truss,
                                       {.midiEngine = *run.engine,
                                        .patchManager = *run.patchManager,
                                        .mainExecutor = run.main,
                                        .ioExecutor = run.io,
                                        .commandExecutor = &run.cmd});
      run.play(2000ms);
      ASSERT_EQ(run.editor().zevudedov(parts[0])->name(), kept);
      ModuleWindows after(factory());
      FullRefEditorController* grid = gridOf(after);
      ASSERT_NE(grid, nullptr);
      const Tile first = tile(*grid, parts[0]);
      EXPECT_TRUE(first.lit) << "the renamed part";
      EXPECT_EQ(first.name, kept) << "the renamed part's tile";
      if (parts.size() > 1) {
        EXPECT_FALSE(tile(*grid, parts[1]).lit) << "the part left out";
      }
      // A window whose performance no bank holds offers nothing to save.
      std::vector<SynthPath> offered;
      for (const auto& row : grid->infoItems()) offered.push_back(row.srcPath);
      if (offered.empty()) continue;
      EXPECT_EQ(std::count(offered.begin(), offered.end(), parts[0]), 1) << "Save to Synth offers the renamed part";
      if (parts.size() > 1) {
        EXPECT_EQ(std::count(offered.begin(), offered.end(), parts[1]), 0) << "nor the one left out";
      }
    }
  }
  EXPECT_GT(windows, 0);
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
  // Renamed before the window opened, the part is taken in by that edit.
  ASSERT_TRUE(full->editorDelegate().saveFlags().count(part1));

  window->performAction("synthSaveClick:", nullptr);
  BasicSynthSaveController* sheet = sheetOf(*window);
  ASSERT_NE(sheet, nullptr);
  ASSERT_EQ(sheet->table()->rowCount(), 2);
  EXPECT_EQ(sheet->table()->item(0, 0)->text().toStdString(), "Performance");
  EXPECT_EQ(sheet->table()->item(1, 1)->text().toStdString(), "WARM PAD");
  EXPECT_EQ(choices(*sheet, 0).size(), 128u) << "the internal performances";
  EXPECT_EQ(sheet->destinationMenu(1)->itemText(0).toStdString(), BasicSynthSaveController::noSaveTitle) << "a part may stay unsaved";
  EXPECT_GE(choices(*sheet, 1).size(), 128u) << "the internal voices at least";

  // A voice slot that every performance uses: its entry is long, and is shown whole in the
  // pop-up's list and in the tooltip of the chosen one.
  sheet->resize(720, 200);
  ASSERT_TRUE(choose(*sheet, 1, {{sp::bank, sp::voice}, 0}));
  QComboBox& partMenu = *sheet->destinationMenu(1);
  const std::string chosen = partMenu.currentText().toStdString();
  EXPECT_TRUE(chosen.ends_with(" more)")) << chosen;
  EXPECT_EQ(partMenu.toolTip().toStdString(), chosen);
  partMenu.showPopup();
  int widest = 0;
  for (int k = 0; k < partMenu.count(); ++k)
    widest = std::max(widest, partMenu.view()->sizeHintForIndex(partMenu.model()->index(k, 0)).width());
  EXPECT_GE(partMenu.view()->viewport()->width(), widest) << "the pop-up's list cuts its longest entry";
  partMenu.hidePopup();

  const MemSlot voiceSlot{{sp::bank, sp::voice}, 5};
  const MemSlot perfSlot{{sp::bank, sp::perf}, 3};
  ASSERT_TRUE(choose(*sheet, 1, voiceSlot));
  ASSERT_TRUE(choose(*sheet, 0, perfSlot));
  EXPECT_EQ(sheet->destinationMenu(1)->toolTip().toStdString(), sheet->destinationMenu(1)->currentText().toStdString())
      << "the tooltip follows the choice";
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

// A JD-Xi keeps its programs in two banks (E-F and G-H). With its program saved into E1 and
// its digital parts into 305 and 310, the sheet opened again names E1, not a slot of the other
// bank, as the program that plays them.
TEST(FullWindowSave, TheSheetNamesEachUseOfASlotByItsOwnBank) {
  std::shared_ptr<const BasicModuleTruss> truss;
  for (const auto& entry : Zorvane::moduleProviderTable()) {
    if (entry.model == "JDXi" && entry.accessor) truss = entry.accessor();
  }
  ASSERT_NE(truss, nullptr);
  FullWindows f(truss);
  f.run.play(300ms);
  SynthEditor& editor = f.run.editor();
  editor.changePatch({sp::perf}, PatchChange::nameChange({}, "MY PROGRAM"), false);
  EditorWindowController* window = f.window({sp::extra, sp::perf});
  ASSERT_NE(window, nullptr);
  auto* grid = dynamic_cast<FullRefEditorController*>(window->containedController());
  ASSERT_NE(grid, nullptr);
  const std::vector<SynthPath> parts{{sp::digital, sp::i(0)}, {sp::digital, sp::i(1)}};
  for (const auto& part : parts) {
    const auto cell = grid->editorDelegate().indexPath(part);
    ASSERT_TRUE(cell);
    grid->didSelectItem(*cell);
  }
  f.run.play(200ms);

  const SynthPath programs{sp::bank, sp::perf, sp::i(0)};
  const SynthPath tones{sp::bank, sp::digital, sp::i(0)};
  const std::vector<MemSlot> toneSlots{{tones, 4}, {tones, 9}};
  window->performAction("synthSaveClick:", nullptr);
  BasicSynthSaveController* sheet = sheetOf(*window);
  ASSERT_NE(sheet, nullptr);
  ASSERT_EQ(sheet->table()->rowCount(), 3);
  ASSERT_TRUE(choose(*sheet, 0, {programs, 0}));
  ASSERT_TRUE(choose(*sheet, 1, toneSlots[0]));
  ASSERT_TRUE(choose(*sheet, 2, toneSlots[1]));
  sheet->saveButton()->click();
  f.run.play(3000ms);
  delete sheet;

  window->performAction("synthSaveClick:", nullptr);
  sheet = sheetOf(*window);
  ASSERT_NE(sheet, nullptr);
  for (int row : {1, 2}) {
    std::map<MemSlot, std::string> titles;
    for (const auto& group : sheet->delegate()->destOptionGroups(row)) {
      for (const auto& slot : group.slots) titles[slot.dest] = slot.title;
    }
    EXPECT_EQ(titles[toneSlots[0]], "305: " + editor.bank(tones)->patch(4)->name() + " (E1: MY PROGRAM)") << "row " << row;
    EXPECT_EQ(titles[toneSlots[1]], "310: " + editor.bank(tones)->patch(9)->name() + " (E1: MY PROGRAM)") << "row " << row;
  }
  delete sheet;
}

// Every full window of every offered model, with its first two parts lit (one where it has only
// one): the sheet offers the performance and each lit part, each with slots to choose; saved
// into slots 6 and 7 and the performance into slot 4, the instrument takes each part there
// before the performance, once each, and the performance written points at them.
TEST(FullWindowSave, EveryFullWindowWritesItsLitPartsFirstAndThePerformancePointingAtThem) {
  int windows = 0;
  for (const auto& model : Zorvane::testing::offeredModels()) {
    if (!holdsFullObjects(*model.truss)) continue;
    const auto memory = instrumentMemory(model.name, model.library);
    ASSERT_TRUE(memory) << model.name << " has a full window but no instrument here";
    FullWindows f(model.truss);
    SynthEditor& editor = f.run.editor();
    if (memory->setting) {
      const auto& [at, value] = *memory->setting;
      editor.changePatch({at[0]}, PatchChange::paramsChange(SynthPathInts{{{at.subpath(1)}, value}}), false);
    }
    std::vector<std::pair<StoredAt, std::size_t>> stored;  // where, and how many messages in a row
    std::vector<std::string> refused;
    std::set<Bytes> heard;
    std::size_t repeated = 0;
    f.run.instrument = [&](const Bytes& m) -> std::vector<Bytes> {
      if (!heard.insert(m).second) ++repeated;
      const auto taken = memory->take(m);
      if (const auto* why = std::get_if<std::string>(&taken)) {
        refused.push_back(*why);
      } else if (stored.empty() || !(stored.back().first == std::get<StoredAt>(taken))) {
        stored.emplace_back(std::get<StoredAt>(taken), 1);
      } else {
        ++stored.back().second;
      }
      return {};
    };
    f.run.play(300ms);

    for (const auto& [path, truss] : f.run.module->moduleTruss()->editorTruss()->core().trussMap()) {
      const auto* full = dynamic_cast<const FullRefTruss*>(truss.get());
      if (!full) continue;
      ++windows;
      const std::string where = model.name + " " + path.stringPath();
      EditorWindowController* window = f.window(path);
      ASSERT_NE(window, nullptr) << where;
      auto* grid = dynamic_cast<FullRefEditorController*>(window->containedController());
      ASSERT_NE(grid, nullptr) << where;
      std::vector<SynthPath> lit;
      for (const auto& [title, paths] : full->sections) {
        for (const auto& part : paths) {
          if (part == full->refPath || lit.size() == 2) continue;
          const auto cell = grid->editorDelegate().indexPath(part);
          ASSERT_TRUE(cell) << where;
          grid->didSelectItem(*cell);
          lit.push_back(part);
        }
      }
      f.run.play(200ms);
      ASSERT_FALSE(lit.empty()) << where;

      window->performAction("synthSaveClick:", nullptr);
      BasicSynthSaveController* sheet = sheetOf(*window);
      ASSERT_NE(sheet, nullptr) << where;
      const std::vector<SaveRow> rows = sheet->delegate()->infoArray;
      ASSERT_EQ(rows.size(), lit.size() + 1) << where << ": the performance and each lit part";
      EXPECT_EQ(rows[0].srcPath, full->refPath) << where;
      std::vector<MemSlot> partSlots;
      for (std::size_t k = 0; k < rows.size(); ++k) {
        if (k > 0) {
          EXPECT_EQ(rows[k].srcPath, lit[k - 1]) << where;
        }
        const auto groups = sheet->delegate()->destOptionGroups(static_cast<int>(k));
        ASSERT_FALSE(groups.empty()) << where << " row " << k << " offers no slot";
        ASSERT_GE(groups.front().slots.size(), 8u) << where << " row " << k;
        const MemSlot slot = groups.front().slots[k == 0 ? 3 : 4 + k].dest;
        ASSERT_TRUE(choose(*sheet, static_cast<int>(k), slot)) << where << " row " << k;
        if (k > 0) partSlots.push_back(slot);
      }
      const MemSlot perfSlot = sheet->delegate()->destinations[0];
      stored.clear();
      refused.clear();
      heard.clear();
      repeated = 0;
      window->shellController()->setIsKeyWindow([] { return true; });
      Zorvane::testing::SendReadings read(editor, f.run.main, *window->shellController());
      const std::size_t from = f.run.mark();
      sheet->saveButton()->click();
      f.run.play(5000ms);
      delete sheet;
      std::size_t total = 0;
      for (const auto& message : f.run.sent(from)) total += message.size();
      // The save is one send, however many writes it makes.
      EXPECT_TRUE(Zorvane::testing::countsOnce(read, total)) << where;

      EXPECT_TRUE(refused.empty()) << where << ": " << refused.size() << " refused, first " << refused.front();
      std::vector<StoredAt> writes;
      for (const auto& [at, messages] : stored) writes.push_back(at);
      std::vector<StoredAt> expected;
      for (const auto& slot : partSlots) expected.push_back({false, slot.location});
      expected.push_back({true, perfSlot.location});
      EXPECT_EQ(writes, expected) << where << ": each part once, then the performance once";
      EXPECT_EQ(repeated, 0u) << where << ": a message heard twice";
      // What was written into the performance slot points each lit part at where it went.
      const auto perfBank = editor.bank(perfSlot.path);
      const auto written = perfBank ? perfBank->patch(perfSlot.location) : nullptr;
      ASSERT_NE(written, nullptr) << where;
      for (std::size_t k = 0; k < lit.size(); ++k) {
        const auto& iso = full->isos.at(lit[k]);
        EXPECT_EQ(iso.memSlot(written->values(iso.paramPaths), perfSlot), partSlots[k]) << where << " " << lit[k].stringPath();
        const auto partBank = editor.bank(partSlots[k].path);
        ASSERT_NE(partBank, nullptr) << where;
        EXPECT_EQ(partBank->patch(partSlots[k].location)->name(), rows[k + 1].patch->name()) << where;
      }
    }
  }
  EXPECT_GT(windows, 0);
}

}  // namespace FullWindowSaveTests

namespace FullWindowSaveTests {

namespace {

/// A Virus A set to device 3, keeping the last dump written into each slot of RAM bank A and
/// of the multis, and how many times each was written.
struct VirusMemory {
  std::map<StoredAt, Bytes, bool (*)(const StoredAt&, const StoredAt&)> slots{
      [](const StoredAt& a, const StoredAt& b) { return std::pair(a.reference, a.location) < std::pair(b.reference, b.location); }};
  std::map<std::pair<bool, int>, int> writes;
  std::vector<std::string> refused;

  std::function<std::vector<Bytes>(const Bytes&)> instrument(const InstrumentMemory& memory) {
    return [this, take = memory.take](const Bytes& m) -> std::vector<Bytes> {
      const auto taken = take(m);
      if (const auto* why = std::get_if<std::string>(&taken)) {
        if (m.size() > 6 && (m[6] == 0x10 || m[6] == 0x11)) refused.push_back(*why);
        return {};
      }
      const auto at = std::get<StoredAt>(taken);
      slots[at] = m;
      ++writes[{at.reference, at.location}];
      return {};
    };
  }
  bool holds(bool reference, int location, const std::string& name) const {
    const auto found = slots.find(StoredAt{reference, location});
    return found != slots.end() && std::search(found->second.begin(), found->second.end(), name.begin(), name.end()) != found->second.end();
  }
};

std::shared_ptr<const BasicModuleTruss> virusA() {
  for (const auto& model : Zorvane::testing::offeredModels()) {
    if (model.name == "VirusA") return model.truss;
  }
  return nullptr;
}

/// A Virus A module and the instrument it sends to, set to the instrument's device id.
struct VirusARun {
  FullWindows f{virusA()};
  VirusMemory synth;
  VirusARun() {
    const auto memory = instrumentMemory("VirusA", "Access");
    f.run.instrument = synth.instrument(*memory);
    const auto& [at, id] = *memory->setting;
    f.run.editor().changePatch({at[0]}, PatchChange::paramsChange(SynthPathInts{{{at.subpath(1)}, id}}), false);
  }
};

void saveInto(EditorWindowController& window, const std::vector<std::pair<int, MemSlot>>& rows) {
  window.performAction("synthSaveClick:", nullptr);
  BasicSynthSaveController* sheet = sheetOf(window);
  ASSERT_NE(sheet, nullptr);
  ASSERT_EQ(sheet->table()->rowCount(), static_cast<int>(rows.size()));
  for (const auto& [row, slot] : rows) ASSERT_TRUE(choose(*sheet, row, slot)) << "row " << row;
  sheet->saveButton()->click();
  delete sheet;
}

}  // namespace

// A slot written by Save to Synth is an edit like any other: undone, the instrument gets the
// old patch back into that slot; redone, the saved one again. From a patch window, and from a
// full window, whose parts and multi are undone one bank at a time.
TEST(FullWindowSave, UndoAndRedoOfASaveToSynthAreSentToTheInstrument) {
  ASSERT_NE(virusA(), nullptr);
  VirusARun run;
  FullWindows& f = run.f;
  VirusMemory& synth = run.synth;
  SynthEditor& editor = f.run.editor();
  const SynthPath bankA{sp::bank, sp::i(0)};
  const std::string before = editor.bank(bankA)->patch(6)->name();

  editor.changePatch({sp::patch}, PatchChange::nameChange({}, "SAVED ONE"), false);
  f.run.play(300ms);
  EditorWindowController* single = f.window({sp::patch});
  ASSERT_NE(single, nullptr);
  saveInto(*single, {{0, MemSlot{bankA, 6}}});
  f.run.play(1000ms);
  ASSERT_TRUE(synth.holds(false, 6, "SAVED ONE"));

  single->performAction("undo:", nullptr);
  f.run.play(1000ms);
  EXPECT_EQ(editor.bank(bankA)->patch(6)->name(), before);
  EXPECT_TRUE(synth.holds(false, 6, before)) << "the undo did not reach the instrument";
  single->performAction("redo:", nullptr);
  f.run.play(1000ms);
  EXPECT_TRUE(synth.holds(false, 6, "SAVED ONE")) << "the redo did not reach the instrument";

  // The full multi, part 2 lit and renamed: the part into A9, the multi into multi 2.
  EditorWindowController* window = f.window({sp::extra, sp::perf});
  ASSERT_NE(window, nullptr);
  auto* grid = dynamic_cast<FullRefEditorController*>(window->containedController());
  ASSERT_NE(grid, nullptr);
  const SynthPath part2{sp::part, sp::i(1)};
  editor.changePatch(part2, PatchChange::nameChange({}, "PART TWO"), false);
  // An edited part is lit by its edit.
  if (!grid->editorDelegate().saveFlags().at(part2)) grid->didSelectItem(*grid->editorDelegate().indexPath(part2));
  ASSERT_TRUE(grid->editorDelegate().saveFlags().at(part2));
  editor.changePatch({sp::multi}, PatchChange::nameChange({}, "MULTI ONE"), false);
  f.run.play(300ms);
  const std::string partBefore = editor.bank(bankA)->patch(9)->name();
  const SynthPath multiBank{sp::multi, sp::bank};
  const std::string multiBefore = editor.bank(multiBank)->patch(1)->name();
  saveInto(*window, {{0, MemSlot{multiBank, 1}}, {1, MemSlot{bankA, 9}}});
  f.run.play(1000ms);
  ASSERT_TRUE(synth.holds(false, 9, "PART TWO"));
  ASSERT_TRUE(synth.holds(true, 1, "MULTI ONE"));

  window->performAction("undo:", nullptr);
  window->performAction("undo:", nullptr);
  f.run.play(1000ms);
  EXPECT_TRUE(synth.holds(true, 1, multiBefore)) << "the multi's slot";
  EXPECT_TRUE(synth.holds(false, 9, partBefore)) << "the part's slot";
  window->performAction("redo:", nullptr);
  window->performAction("redo:", nullptr);
  f.run.play(1000ms);
  EXPECT_TRUE(synth.holds(false, 9, "PART TWO"));
  EXPECT_TRUE(synth.holds(true, 1, "MULTI ONE"));
  EXPECT_TRUE(synth.refused.empty()) << synth.refused.front();
}

// A bank edit still waiting in the bank's pacing when Save to Synth is pressed goes out with
// the save, and the saved slot is written once, not again after the save.
TEST(FullWindowSave, AnEditWaitingInTheBanksPacingAndASaveWriteEachSlotOnce) {
  ASSERT_NE(virusA(), nullptr);
  VirusARun run;
  FullWindows& f = run.f;
  VirusMemory& synth = run.synth;
  SynthEditor& editor = f.run.editor();
  editor.changePatch({sp::patch}, PatchChange::nameChange({}, "SAVED ONE"), false);
  f.run.play(300ms);

  const SynthPath bankA{sp::bank, sp::i(0)};
  const auto renamed = [&](int slot, const std::string& name) {
    auto patch = editor.bank(bankA)->patch(slot);  // a copy of the slot's patch
    patch->setName(name);
    return BankChange::patchChange({{slot, patch}});
  };
  // The first opens the bank's pacing window; the second waits in it.
  editor.changeBank(bankA, renamed(2, "FIRST EDIT"));
  editor.changeBank(bankA, renamed(3, "WAITING"));
  EditorWindowController* single = f.window({sp::patch});
  ASSERT_NE(single, nullptr);
  saveInto(*single, {{0, MemSlot{bankA, 7}}});
  f.run.play(1000ms);

  EXPECT_TRUE(synth.holds(false, 2, "FIRST EDIT"));
  EXPECT_TRUE(synth.holds(false, 3, "WAITING"));
  EXPECT_TRUE(synth.holds(false, 7, "SAVED ONE"));
  for (int slot : {2, 3, 7}) EXPECT_EQ((synth.writes[{false, slot}]), 1) << "slot " << slot;
}

}  // namespace FullWindowSaveTests

namespace FullWindowSaveTests {

namespace {

std::optional<Zorvane::testing::OfferedModel> offered(const std::string& name) {
  for (auto& model : Zorvane::testing::offeredModels()) {
    if (model.name == name) return model;
  }
  return std::nullopt;
}

std::optional<SynthPath> firstFullPath(const BasicModuleTruss& truss) {
  for (const auto& [path, t] : truss.editorTruss()->core().trussMap()) {
    if (dynamic_cast<const FullRefTruss*>(t.get())) return path;
  }
  return std::nullopt;
}

/// One message of a save as it went over the wire: whole (or as far as it had gone), the packet
/// it began in, and the slot the instrument stores it in.
struct WireMessage {
  Bytes bytes;
  std::size_t packet = 0;
  std::optional<StoredAt> at;
};

/// What reached the instrument from packet `from` on (packets counted as `mark()` counts them).
std::vector<WireMessage> wireOf(const OmberlyFixtures::ModuleRun& run, std::size_t from, const InstrumentMemory& memory) {
  std::vector<WireMessage> out;
  std::size_t packet = from;
  for (const auto& sent : run.fake.sentPackets(from)) {
    if (sent.destination == run.synthIn) {
      for (const std::uint8_t byte : sent.bytes) {
        if (byte == 0xF0 || out.empty()) out.push_back({{}, packet, std::nullopt});
        out.back().bytes.push_back(byte);
        if (byte != 0xF7) continue;
        const auto taken = memory.take(out.back().bytes);
        if (const auto* at = std::get_if<StoredAt>(&taken)) out.back().at = *at;
      }
    }
    ++packet;
  }
  return out;
}

/// Where each write of a wire ends: the count of messages up to the end of each run of
/// messages into one slot.
std::vector<std::size_t> writeEnds(const std::vector<WireMessage>& wire) {
  std::vector<std::size_t> ends;
  for (std::size_t k = 1; k < wire.size(); ++k) {
    if (wire[k].at && wire[k - 1].at && !(*wire[k].at == *wire[k - 1].at)) ends.push_back(k);
  }
  if (!wire.empty()) ends.push_back(wire.size());
  return ends;
}

/// A Save to Synth in a module of its own: the window's rows with their slots chosen, and an
/// instrument that keeps how many messages each of its slots took, in the order it took them,
/// and the messages of each slot's latest write.
struct SaveRun {
  FullWindows f;
  std::optional<InstrumentMemory> memory;
  EditorWindowController* window = nullptr;
  BasicSynthSaveController* sheet = nullptr;
  std::vector<SaveRow> rows;
  std::vector<MemSlot> dests;
  std::vector<StoredAt> order;
  std::map<std::pair<bool, int>, std::size_t> counts;
  std::map<std::pair<bool, int>, Bytes> held;
  std::vector<std::string> refused;
  bool listening = true;

  /// `parts` lit parts of the full window at `path`, or the patch window at `path` (no parts).
  SaveRun(const Zorvane::testing::OfferedModel& model, const SynthPath& path, std::size_t parts)
      : f(model.truss), memory(instrumentMemory(model.name, model.library)) {
    SynthEditor& editor = f.run.editor();
    if (memory && memory->setting) {
      const auto& [at, value] = *memory->setting;
      editor.changePatch({at[0]}, PatchChange::paramsChange(SynthPathInts{{{at.subpath(1)}, value}}), false);
    }
    f.run.instrument = [this](const Bytes& m) -> std::vector<Bytes> {
      if (!listening || !memory) return {};
      const auto taken = memory->take(m);
      if (const auto* why = std::get_if<std::string>(&taken)) {
        refused.push_back(*why);
        return {};
      }
      const auto at = std::get<StoredAt>(taken);
      Bytes& slot = held[{at.reference, at.location}];
      if (order.empty() || !(order.back() == at)) {
        order.push_back(at);
        slot.clear();
      }
      slot.insert(slot.end(), m.begin(), m.end());
      ++counts[{at.reference, at.location}];
      return {};
    };
    f.run.play(300ms);
    window = f.window(path);
    if (!window) return;
    window->shellController()->setIsKeyWindow([] { return true; });
    if (parts > 0) {
      auto* grid = dynamic_cast<FullRefEditorController*>(window->containedController());
      const auto* full = dynamic_cast<const FullRefTruss*>(editor.truss(path).get());
      if (!grid || !full) return;
      std::size_t lit = 0;
      for (const auto& [title, paths] : full->sections) {
        for (const auto& part : paths) {
          if (part == full->refPath || lit == parts) continue;
          // An edit of its own, so that what each slot takes is told from what it held.
          editor.changePatch(part, PatchChange::nameChange({}, "SAVED " + std::to_string(lit + 1)), false);
          if (const auto cell = grid->editorDelegate().indexPath(part); cell && !grid->editorDelegate().saveFlags().at(part)) {
            grid->didSelectItem(*cell);
          }
          ++lit;
        }
      }
    } else {
      editor.changePatch(path, PatchChange::nameChange({}, "SAVED"), false);
    }
    f.run.play(300ms);
    window->performAction("synthSaveClick:", nullptr);
    sheet = sheetOf(*window);
    if (!sheet) return;
    rows = sheet->delegate()->infoArray;
    for (std::size_t k = 0; k < rows.size(); ++k) {
      const auto groups = sheet->delegate()->destOptionGroups(static_cast<int>(k));
      if (groups.empty() || groups.front().slots.size() < 8) continue;
      const MemSlot slot = parts == 0 ? groups.front().slots[0].dest : groups.front().slots[k == 0 ? 3 : 4 + k].dest;
      if (choose(*sheet, static_cast<int>(k), slot)) dests.push_back(slot);
    }
  }

  StoredAt where(std::size_t row) const { return StoredAt{rows.size() > 1 && row == 0, dests[row].location}; }
  std::size_t count(const StoredAt& at) const {
    const auto found = counts.find({at.reference, at.location});
    return found == counts.end() ? 0 : found->second;
  }
  /// The patch the instrument holds in row `row`'s slot, read from the messages it took there.
  std::optional<SysexBodyData> heldBody(std::size_t row) {
    const StoredAt at = where(row);
    const auto found = held.find({at.reference, at.location});
    if (found == held.end()) return std::nullopt;
    return f.run.editor().bank(dests[row].path)->bankTruss()->anyPatchTruss()->parseAnyBodyData(found->second);
  }

  void save() {
    sheet->saveButton()->click();
    delete sheet;
    sheet = nullptr;
  }
};

}  // namespace

// Save to Synth cancelled at several points of its writes, in the XV-5080's, the Virus A's and
// the JD-Xi's full windows and in a patch window saving into a bank never fetched: the write on
// its way finishes, no slot holds half a patch, and the writes after it never go: what leaves is
// the uncanceled save's messages up to the end of that write. The window, the banks and
// "state.json" hold what the instrument holds: a slot written holds the patch the instrument
// reads from what it took, one never written what it held before. One undo puts back only what
// the save wrote.
TEST(FullWindowSave, ACanceledSaveStopsBetweenWritesAndKeepsOnlyWhatLeft) {
  struct Case {
    const char* model;
    std::size_t parts;  // lit parts of its full window; none for the patch window
  };
  for (const Case& c : {Case{"XV5080", 3}, Case{"VirusA", 3}, Case{"JDXi", 2}, Case{"XV5080", 0}}) {
    const auto model = offered(c.model);
    ASSERT_TRUE(model) << c.model;
    const auto path = c.parts > 0 ? firstFullPath(*model->truss) : std::optional<SynthPath>(SynthPath{sp::patch});
    ASSERT_TRUE(path) << c.model;
    const std::string where = std::string(c.model) + " " + path->stringPath();

    // The save uncanceled: each slot and how many messages it takes, and its wire.
    SaveRun whole(*model, *path, c.parts);
    ASSERT_TRUE(whole.sheet) << where;
    ASSERT_EQ(whole.dests.size(), whole.rows.size()) << where << ": a slot for every row";
    std::size_t from = whole.f.run.mark();
    whole.save();
    whole.f.run.play(15000ms);
    ASSERT_TRUE(whole.refused.empty()) << where << ": " << whole.refused.front();
    ASSERT_EQ(whole.order.size(), whole.rows.size()) << where;
    const auto wholeWire = wireOf(whole.f.run, from, *whole.memory);
    const auto ends = writeEnds(wholeWire);
    ASSERT_EQ(ends.size(), whole.rows.size()) << where << ": one write a row";
    // The cancel points lie before the last write begins: one in it would leave nothing to stop.
    // A save of one write has nothing after it: that write finishes wherever it is canceled.
    const std::size_t lastBegins = ends.size() > 1 ? wholeWire[ends[ends.size() - 2]].packet - from : 0;
    const std::size_t span = lastBegins > 0 ? lastBegins : whole.f.run.mark() - from;

    for (const double at : {0.1, 0.45, 0.9}) {
      SCOPED_TRACE(where + " canceled at " + std::to_string(at));
      SaveRun run(*model, *path, c.parts);
      ASSERT_EQ(run.dests, whole.dests);
      SynthEditor& editor = run.f.run.editor();
      std::vector<SysexBodyData> before;
      for (const auto& dest : run.dests) before.push_back(editor.bank(dest.path)->patch(dest.location)->anyBodyData());
      const auto refTruss = run.rows.size() > 1 ? editor.editorTruss()->refTruss(*run.rows[0].patch->patchTruss()) : nullptr;
      const SynthPathInts refBefore = refTruss ? editor.patch(run.rows[0].srcPath)->allValues() : SynthPathInts{};

      from = run.f.run.mark();
      run.save();
      const auto cut = std::max<std::size_t>(static_cast<std::size_t>(static_cast<double>(span) * at), 1);
      for (int step = 0; step < 60000 && run.f.run.mark() - from < cut; ++step) run.f.run.clock.advanceBy(1ms);
      const std::size_t begun = wireOf(run.f.run, from, *run.memory).size();
      ASSERT_GE(begun, 1u);
      ASSERT_LE(begun, wholeWire.size());
      editor.cancel();
      run.f.run.play(15000ms);
      EXPECT_TRUE(run.refused.empty()) << run.refused.front();

      // The save's own messages in its order, up to the end of the write that was on its way.
      const auto wire = wireOf(run.f.run, from, *run.memory);
      ASSERT_LE(wire.size(), wholeWire.size());
      for (std::size_t k = 0; k < wire.size(); ++k) {
        ASSERT_EQ(wire[k].bytes, wholeWire[k].bytes) << "message " << k << " is not the uncanceled save's";
      }
      const std::size_t onItsWay = *std::lower_bound(ends.begin(), ends.end(), begun);
      EXPECT_EQ(wire.size(), onItsWay) << "the write on its way (up to message " << begun << ") finishes, and no other goes";
      if (lastBegins > 0) {
        EXPECT_LT(wire.size(), wholeWire.size()) << "the cancel stops the writes after it";
      }

      // Whole or nothing, and only the first writes in the save's order.
      std::size_t written = 0;
      for (std::size_t k = 0; k < run.rows.size(); ++k) {
        const std::size_t took = run.count(run.where(k));
        EXPECT_TRUE(took == 0 || took == whole.count(whole.where(k))) << "row " << k << " took " << took << " of its messages";
      }
      for (const auto& stored : run.order) {
        ASSERT_LT(written, whole.order.size());
        EXPECT_EQ(stored, whole.order[written]) << "the writes go in the save's order";
        ++written;
      }
      EXPECT_GE(written, 1u) << "the write on its way finishes";

      // The module, and the state it stores, hold what the instrument holds.
      editor.flushState();
      const auto state = readEditorState(editor.stateFile());
      ASSERT_TRUE(state);
      std::set<std::pair<bool, int>> writtenSlots;
      for (std::size_t k = 0; k < run.rows.size(); ++k) {
        const MemSlot& dest = run.dests[k];
        const auto held = run.heldBody(k);
        if (held) writtenSlots.insert({run.where(k).reference, run.where(k).location});
        const SysexBodyData& expected = held ? *held : before[k];
        const std::string what = held ? " holds what the instrument took" : " holds what it held before, as the instrument does";
        EXPECT_EQ(editor.bank(dest.path)->patch(dest.location)->anyBodyData(), expected) << "row " << k << "'s slot" << what;
        const auto bank = editor.bank(dest.path);
        const auto key = editor.map(dest.path)->layoutKey();
        ASSERT_TRUE(state->count(key)) << key;
        const auto stored = SysexPatchBank::fromFileData(bank->bankTruss(), state->at(key));
        ASSERT_LT(static_cast<std::size_t>(dest.location), stored.bodyData().size()) << key;
        EXPECT_EQ(stored.bodyData()[static_cast<std::size_t>(dest.location)], expected)
            << "the stored " << key << " slot " << dest.location << what;
        EXPECT_EQ(state->at(key), bank->fileData()) << "the rest of the stored " << key << " is the module's";
      }
      if (refTruss && run.count(run.where(0)) == 0) {
        EXPECT_EQ(editor.patch(run.rows[0].srcPath)->allValues(), refBefore) << "the performance points where it did";
      }

      // One undo writes back only a slot the save wrote.
      const auto countsBefore = run.counts;
      run.window->performAction("undo:", nullptr);
      run.f.run.play(5000ms);
      for (const auto& [slot, took] : run.counts) {
        const auto was = countsBefore.find(slot);
        if (was != countsBefore.end() && was->second == took) continue;
        EXPECT_TRUE(writtenSlots.contains(slot)) << "the undo wrote slot " << slot.second << " the save never wrote";
      }
      if (written > 0) {
        EXPECT_NE(run.counts, countsBefore) << "the undo reaches the instrument";
      }
    }
  }
}

}  // namespace FullWindowSaveTests

namespace FullWindowSaveTests {

// Full windows whose writes are each short: the Virus A's Full Multi sent with every part lit,
// the XV-5080's Full Perf saved with eight. Each shows its sheet once it has run a moment, as
// one send whatever its parts, and Cancel on it stops it after the write on its way. What went,
// and what not, is said over the window.
TEST(FullWindowSave, AFullWindowsSaveAndSendShowTheirSheetAndTakeCancel) {
  struct Case {
    const char* model;
    std::size_t parts;
    bool saving;
  };
  for (const Case& c : {Case{"VirusA", 16, false}, Case{"XV5080", 8, true}}) {
    SCOPED_TRACE(std::string(c.model) + (c.saving ? " Save to Synth" : " Send"));
    const auto model = offered(c.model);
    ASSERT_TRUE(model);
    SaveRun run(*model, {sp::extra, sp::perf}, c.parts);
    ASSERT_TRUE(run.sheet);
    ASSERT_EQ(run.dests.size(), c.parts + 1);
    EditorShellController& shell = *run.window->shellController();
    if (c.saving) {
      run.save();
    } else {
      delete run.sheet;
      run.sheet = nullptr;
      run.window->send();
    }
    for (int step = 0; step < 2500 && !shell.transferSheet(); ++step) run.f.run.clock.advanceBy(1ms);
    ASSERT_NE(shell.transferSheet(), nullptr) << "the sheet comes within 2.5 s";
    const std::size_t before = run.f.run.mark();
    run.f.run.play(20ms);
    shell.transferSheet()->cancel();
    run.f.run.play(10000ms);
    // A Send goes to the instrument's edit buffers, which this one does not keep.
    for (const auto& why : run.refused) EXPECT_TRUE(!c.saving && why == "not into RAM bank A") << why;
    std::size_t after = 0;
    for (const auto& message : run.f.run.sent(before)) after += message.size();
    EXPECT_LT(after, 2400u) << "the parts after the one on its way do not go";
    QWidget* notice = shell.cancelNotice();
    ASSERT_NE(notice, nullptr);
    std::string text;
    for (auto* label : notice->findChildren<QLabel*>()) text += label->text().toStdString() + "\n";
    EXPECT_NE(text.find(c.saving ? "Written: " : "Sent: "), std::string::npos) << text;
    EXPECT_NE(text.find(c.saving ? "Not written: " : "Not sent: "), std::string::npos) << text;
    if (c.saving) {
      EXPECT_NE(text.find("into US:"), std::string::npos) << text;
      QDir().mkpath(ZV_SCREENSHOT_DIR);
      EXPECT_TRUE(notice->grab().save(QString(ZV_SCREENSHOT_DIR) + "/canceled-save-notice.png"));
    }
  }
}

// Closing the XV-5080's Full Perf window while its Save to Synth goes out ends the save as a
// cancel does, after the write on its way, and leaves no sheet standing on its own.
TEST(FullWindowSave, ClosingTheWindowEndsItsSaveWithNoSheetLeft) {
  const auto model = offered("XV5080");
  ASSERT_TRUE(model);
  const SynthPath full{sp::extra, sp::perf};
  SaveRun whole(*model, full, 8);
  ASSERT_TRUE(whole.sheet);
  whole.save();
  whole.f.run.play(20000ms);
  ASSERT_EQ(whole.order.size(), 9u);

  SaveRun run(*model, full, 8);
  ASSERT_TRUE(run.sheet);
  run.save();
  run.f.run.play(2500ms);
  ASSERT_NE(run.window->shellController()->transferSheet(), nullptr);
  const std::size_t before = run.order.size();
  ASSERT_LT(before, 8u);
  run.window->window()->close();
  run.f.run.play(15000ms);
  EXPECT_LE(run.order.size(), before + 1) << "the write on its way finishes, no other";
  for (std::size_t k = 0; k < run.rows.size(); ++k) {
    const std::size_t took = run.count(run.where(k));
    EXPECT_TRUE(took == 0 || took == whole.count(whole.where(k))) << "row " << k << " took " << took << " of its messages";
  }
  for (QWidget* top : QApplication::topLevelWidgets()) {
    EXPECT_FALSE(top->isVisible() && qobject_cast<QDialog*>(top)) << "a sheet stands alone";
  }
}

}  // namespace FullWindowSaveTests
