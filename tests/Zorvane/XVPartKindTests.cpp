// An XV performance's part plays a voice or a rhythm set by its bank select. Whatever changes
// that (a Type click, an undo, a redo, a file put into the Performance or the Full Perf window),
// the part's open window, and one opened again from its tile, is the editor of the kind the part
// has now, and its knobs reach the instrument at that kind's address only; the Full Perf window
// offers the part for saving only once the object it now holds is edited; and a part window
// opened from the tiles stands beside the module's windows, not over them.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QTableWidget>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Omberly/ModuleRunFixture.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVCore/Editor/MultiZevudedov.h"
#include "ZVCore/Editor/SynthEditor.h"
#include "ZVCore/Editor/UndoManager.h"
#include "ZVCore/Modules/SynthModule.h"
#include "ZVCore/UI/Librarian/FullRefEditorController.h"
#include "ZVCore/UI/Librarian/SaveToSynth.h"
#include "ZVCore/UI/ModulesWindow/ModuleWindows.h"
#include "ZVCore/UI/Pages/PageContainers.h"
#include "ZVCore/UI/ViewExtensions.h"
#include "ZVCore/UI/Windows/EditorShellController.h"
#include "ZVCore/UI/Windows/EditorWindowController.h"
#include "ZVCore/UI/Windows/ModuleWindowFactory.h"
#include "ZVCore/UI/ZVKnob.h"
#include "Zorvane/ModuleProviders.h"

namespace XVPartKindTests {

using namespace zv;
using namespace zv::sp;
using namespace std::chrono_literals;

namespace {

const SynthPath perfPath{perf};
const SynthPath fullPath{extra, perf};
/// Part 2: a voice in every model's initial performance.
const SynthPath part2{part, i(1)};
const SynthPath part2Msb{part, i(1), bank, hi};

std::shared_ptr<const BasicModuleTruss> modelTruss(std::string_view model) {
  for (const auto& entry : Zorvane::moduleProviderTable()) {
    if (entry.model == model && entry.accessor) return entry.accessor();
  }
  return nullptr;
}

/// Every XV model the program offers: each has a Full Perf window.
const std::vector<const char*> models{"XV5080", "XV5050", "XV3080", "XV2020"};

/// What an XV makes of a data set addressed to it (device 10 hex, its model id, a checksum
/// that holds): the memory or the part it lands in, by its address.
struct Landing {
  std::string where;  // "part N voice", "part N rhythm", "user patch", "user rhythm", "user perf", "perf", "other"
  bool operator==(const Landing&) const = default;
};

/// The place an address of a message names: a part's voice or rhythm set, a user memory.
std::string xvPlace(const Bytes& m) {
  const int a = m[6];
  if (a == 0x10) return "perf";
  if (a == 0x20) return "user perf";
  if (a == 0x30) return "user patch";
  if (a == 0x40) return "user rhythm";
  if (a >= 0x11 && a <= 0x18) {
    // Each part takes 20 hex of the second byte, counted on from the first in 7-bit steps: its
    // voice in the lower half, its rhythm set in the upper.
    const int offset = (a - 0x11) * 0x80 + m[7];
    return "part " + std::to_string(offset / 0x20 + 1) + (offset % 0x20 >= 0x10 ? " rhythm" : " voice");
  }
  return "other";
}

std::optional<Landing> xvLanding(const Bytes& m, std::vector<std::string>& refused) {
  if (m.size() < 12 || m[0] != 0xF0 || m[1] != 0x41 || m[3] != 0x00 || m[4] != 0x10) {
    refused.push_back("not an XV message");
    return std::nullopt;
  }
  if (m[2] != 0x10) {
    refused.push_back("for device " + std::to_string(m[2]));
    return std::nullopt;
  }
  if (m[5] != 0x12) return std::nullopt;  // requests: nothing lands
  int sum = 0;
  for (std::size_t k = 6; k + 1 < m.size(); ++k) sum += m[k];
  if (sum % 128 != 0) {
    refused.push_back("bad checksum");
    return std::nullopt;
  }
  return Landing{xvPlace(m)};
}

/// A running XV with its windows as the program makes them: a tile's Edit button opens its
/// part's window through them.
struct Rack {
  OmberlyFixtures::ModuleRun run;
  ModuleWindows windows;
  std::vector<Landing> landed;
  /// The places the instrument was asked for, request by request.
  std::vector<std::string> asked;
  std::vector<std::string> refused;
  /// The instrument's temporary performance and parts, each data set by its address.
  std::map<Bytes, Bytes> memory;

  explicit Rack(std::shared_ptr<const BasicModuleTruss> truss)
      : run(std::move(truss), "2C8E4A61-7B3D-4F05-9A1E-6D2B8C4F0E57", 81),
        windows(moduleWindowFactory({.main = run.main,
                                     .engine = *run.engine,
                                     .moduleName = [](const std::string&) { return std::optional<std::string>("Rack"); },
                                     .showWindow =
                                         [this](const std::shared_ptr<SynthModule>& module, const IndexPath& at) {
                                           if (ModuleEditorWindow* w = windows.windowController(module, at)) w->showWindow();
                                         },
                                     .fullRefEditor = []() -> ViewController* { return new FullRefEditorController; }})) {
    run.instrument = [this](const Bytes& m) -> std::vector<Bytes> {
      if (auto at = xvLanding(m, refused)) landed.push_back(*at);
      // A request: every data set it holds from the address asked for on, as far as the size
      // asked for reaches, in address order (7 bits to a byte).
      if (m.size() < 15 || m[5] != 0x11) return {};
      asked.push_back(xvPlace(m));
      const auto number = [](auto from) { return (from[0] << 21) | (from[1] << 14) | (from[2] << 7) | from[3]; };
      const int start = number(m.begin() + 6), size = number(m.begin() + 10);
      std::vector<Bytes> answer;
      for (const auto& [address, message] : memory) {
        const int at = number(address.begin());
        if (at >= start && at < start + size) answer.push_back(message);
      }
      return answer;
    };
  }

  SynthEditor& editor() { return run.editor(); }

  /// The instrument holds the full performance as the writer lays it out.
  void holds(const MultiZevudedov& full) {
    memory.clear();
    const Bytes data = full.fileData();
    for (std::size_t at = 0; at < data.size();) {
      const auto end = std::find(data.begin() + static_cast<std::ptrdiff_t>(at), data.end(), 0xF7);
      if (end == data.end()) break;
      const Bytes message(data.begin() + static_cast<std::ptrdiff_t>(at), end + 1);
      if (message.size() > 10) memory.insert_or_assign(Bytes(message.begin() + 6, message.begin() + 10), message);
      at = static_cast<std::size_t>(end - data.begin()) + 1;
    }
  }

  /// The full performance, keeping what it held at the places of the parts' other kinds: the
  /// instrument keeps a voice and a rhythm set for every part, whichever the part plays.
  void alsoHolds(const MultiZevudedov& full) {
    const auto before = memory;
    holds(full);
    for (const auto& [address, message] : before) {
      if (address[0] != 0x10) memory.try_emplace(address, message);
    }
  }

  /// The window kept for the path, shown or not; null where there is none.
  EditorWindowController* kept(const SynthPath& path) {
    const auto at = run.module->moduleTruss()->indexPath(path);
    if (!at) return nullptr;
    auto* held = dynamic_cast<EditorModuleWindow*>(windows.windowController(run.module, *at));
    return held ? &held->controller() : nullptr;
  }

  EditorWindowController& open(const SynthPath& path) {
    EditorWindowController* w = kept(path);
    if (!w) throw std::runtime_error("no window for " + path.stringPath());
    showWindowInFront(w->window());
    pass(200ms);
    return *w;
  }

  void pass(std::chrono::milliseconds total) {
    for (auto at = 0ms; at < total; at += 20ms) {
      run.play(20ms, 20ms);
      QApplication::processEvents();
    }
  }

  /// Until the instrument has heard nothing for half a second: a whole full performance takes
  /// seconds at MIDI's pace, and what is edited meanwhile goes out after it.
  void settle() {
    for (int k = 0; k < 120; ++k) {
      const std::size_t before = landed.size();
      pass(500ms);
      if (landed.size() == before) return;
    }
  }

  /// Where part 2's messages landed from `from` on.
  std::vector<std::string> part2Landings(std::size_t from) const {
    std::vector<std::string> out;
    for (std::size_t k = from; k < landed.size(); ++k) {
      if (landed[k].where.rfind("part 2 ", 0) == 0) out.push_back(landed[k].where);
    }
    return out;
  }

  void setPart2Msb(int msb) { editor().changePatch(perfPath, PatchChange::paramsChange(SynthPathInts{{part2Msb, msb}}), true); }

  /// The performance as a file would hold it, with part 2 of the kind `msb` gives.
  std::shared_ptr<AnySysexPatch> performanceFile(int msb) {
    auto performance = editor().patch(perfPath);
    performance->setValue(part2Msb, msb);
    performance->setName("FILE PERF");
    return performance;
  }

  /// The full performance as a file would hold it, part 2 playing the module's object of the
  /// kind `msb` gives.
  std::shared_ptr<MultiZevudedov> fullFile(int msb) {
    auto full = std::dynamic_pointer_cast<MultiZevudedov>(editor().zevudedov(fullPath));
    full->setZevudedov(performanceFile(msb), perfPath);
    full->setZevudedov(editor().zevudedov(msb == 86 ? SynthPath{part, rhythm, i(1)} : SynthPath{part, patch, i(1)}), part2);
    return full;
  }
};

/// The window's editor: a voice's page is played from the keys below it, a rhythm set's page
/// stands alone.
std::string kindShown(EditorWindowController& w) { return w.shellController()->playContainer() ? "voice" : "rhythm"; }

ZVKnob* knobLabelled(QWidget* window, const std::string& label) {
  // Knobs declare no meta-object of their own: Qt's lookup by type would take any widget.
  for (auto* widget : window->findChildren<QWidget*>()) {
    auto* knob = dynamic_cast<ZVKnob*>(widget);
    if (knob && knob->label() == label && knob->isVisible()) return knob;
  }
  return nullptr;
}

/// One step of the window's first Level knob by its arrow keys; where its messages landed.
std::vector<std::string> turnLevel(Rack& r, EditorWindowController& w) {
  ZVKnob* knob = knobLabelled(w.window(), "Level");
  if (!knob) return {"no Level knob"};
  const std::size_t from = r.landed.size();
  QTest::keyClick(knob, knob->value() < knob->maximumValue() ? Qt::Key_Up : Qt::Key_Down);
  r.settle();
  return r.part2Landings(from);
}

}  // namespace

// Part 2 changes kind by a Type click, an undo, a redo, and files put into the Performance and
// the Full Perf windows: each time its open window is the new kind's editor, and its Level knob
// (and everything else the instrument hears of part 2) lands at that kind's address. Closed and
// opened again from its tile after the kind changed, it is the new kind's window too.
TEST(XVPartKind, APartsWindowIsTheEditorOfTheKindItHasWhateverChangedIt) {
  for (const char* model : models) {
    SCOPED_TRACE(model);
    const auto truss = modelTruss(model);
    if (!truss) GTEST_SKIP() << model << " is not built";
    Rack r(truss);
    ASSERT_EQ(r.editor().patch(perfPath)->value(part2Msb), std::optional<int>(87));
    EditorWindowController& perfWindow = r.open(perfPath);
    EditorWindowController& fullWindow = r.open(fullPath);
    ASSERT_EQ(kindShown(r.open(part2)), "voice");
    UndoManager& undo = *r.editor().undoManager(perfPath);

    struct Step {
      const char* what;
      std::function<void()> act;
      const char* kind;
      bool turn;  // a turn of a knob ends the redo steps: only where no redo follows
    };
    const std::vector<Step> steps{
        {"a Type click", [&] { r.setPart2Msb(86); }, "rhythm", false},
        {"Undo", [&] { undo.undo(); }, "voice", false},
        {"Redo", [&] { undo.redo(); }, "rhythm", true},
        {"Undo of the turn", [&] { undo.undo(); }, "rhythm", false},
        {"Undo of the Type", [&] { undo.undo(); }, "voice", true},
        {"a file put into the Performance window", [&] { perfWindow.replaceZevudedov(r.performanceFile(86)); }, "rhythm", true},
        {"a fetch of the performance",
         [&] {
           r.holds(*r.fullFile(87));
           perfWindow.performAction("fetch:", nullptr);
         },
         "voice", true},
        {"another file put into the Performance window", [&] { perfWindow.replaceZevudedov(r.performanceFile(86)); }, "rhythm", false},
        {"a file put into the Full Perf window", [&] { fullWindow.replaceZevudedov(r.fullFile(87)); }, "voice", true},
    };
    for (const auto& step : steps) {
      SCOPED_TRACE(step.what);
      const std::size_t from = r.landed.size();
      step.act();
      // Past the grouping of edits into one undo step, and a whole send part by part.
      r.pass(1200ms);
      r.settle();
      EditorWindowController* shown = r.kept(part2);
      ASSERT_NE(shown, nullptr);
      EXPECT_TRUE(shown->window()->isVisible()) << "the part's window stays open";
      EXPECT_EQ(kindShown(*shown), step.kind);
      ASSERT_NE(shown->nameTextField(), nullptr);
      EXPECT_EQ(shown->nameTextField()->text().toStdString(), r.editor().zevudedov(part2)->name())
          << "the window shows what the part plays";
      const std::string kind = std::string("part 2 ") + step.kind;
      for (const auto& at : r.part2Landings(from)) EXPECT_EQ(at, kind) << "the change itself";
      if (!step.turn) continue;
      const auto turned = turnLevel(r, *shown);
      EXPECT_FALSE(turned.empty()) << "the turn reaches the instrument";
      for (const auto& at : turned) EXPECT_EQ(at, kind) << "the Level knob";
    }

    // Closed, then the Full Perf window takes a file whose part 2 is a rhythm set and then one
    // whose part 2 is a voice again; the tile's Edit button opens part 2 again.
    r.kept(part2)->window()->close();
    r.pass(100ms);
    for (int msb : {86, 87}) {
      fullWindow.replaceZevudedov(r.fullFile(msb));
      r.settle();
    }
    auto* grid = dynamic_cast<FullRefEditorController*>(fullWindow.containedController());
    ASSERT_NE(grid, nullptr);
    const auto cell = grid->editorDelegate().indexPath(part2);
    ASSERT_TRUE(cell);
    FullRefEditorCell* tile = grid->editorDelegate().cell(*cell);
    ASSERT_NE(tile, nullptr);
    QTest::mouseClick(tile->editButton(), Qt::LeftButton);
    r.pass(300ms);
    EditorWindowController* reopened = r.kept(part2);
    ASSERT_NE(reopened, nullptr);
    EXPECT_TRUE(reopened->window()->isVisible()) << "the tile opens it";
    EXPECT_EQ(kindShown(*reopened), "voice") << "opened again from its tile";
    for (const auto& at : turnLevel(r, *reopened)) EXPECT_EQ(at, "part 2 voice") << "the reopened window's Level knob";
    EXPECT_TRUE(r.refused.empty()) << r.refused.size() << " refused, first: " << r.refused.front();
    for (auto* w : {&perfWindow, &fullWindow, reopened}) w->window()->close();
  }
}

// The instrument's performance plays part 2 as a rhythm set and part 10 as a voice, the other
// way round from the window's. Fetched in the Full Perf window, each part is asked at the place
// of the kind the performance that came names, never at the other; the window then holds those
// kinds, with what the instrument holds in them, and part 2's open window is a rhythm set's.
TEST(XVPartKind, AFullPerfFetchAsksEachPartAsTheReceivedPerformanceNamesIt) {
  const SynthPath part10{part, i(9)};
  for (const char* model : models) {
    SCOPED_TRACE(model);
    const auto truss = modelTruss(model);
    if (!truss) GTEST_SKIP() << model << " is not built";
    Rack r(truss);
    SynthEditor& editor = r.editor();
    ASSERT_EQ(editor.patch(perfPath)->value(part2Msb), std::optional<int>(87));
    ASSERT_EQ(editor.patch(perfPath)->value({part, i(9), bank, hi}), std::optional<int>(86));
    // The instrument: what a full performance of the window's kinds holds in each part's other
    // place, then the performance and the parts of the kinds it names.
    const auto named = [&](const SynthPath& at, const std::string& name) {
      auto object = std::dynamic_pointer_cast<AnySysexPatch>(editor.zevudedov(at));
      object->setName(name);
      return object;
    };
    auto asWindow = std::dynamic_pointer_cast<MultiZevudedov>(editor.zevudedov(fullPath));
    asWindow->setZevudedov(named({part, patch, i(1)}, "LEFT VOICE"), part2);
    asWindow->setZevudedov(named({part, rhythm, i(9)}, "LEFT KIT"), part10);
    r.holds(*asWindow);
    auto held = std::dynamic_pointer_cast<MultiZevudedov>(editor.zevudedov(fullPath));
    auto performance = editor.patch(perfPath);
    performance->setValue(part2Msb, 86);
    performance->setValue({part, i(9), bank, hi}, 87);
    performance->setName("HELD PERF");
    held->setZevudedov(performance, perfPath);
    held->setZevudedov(named({part, rhythm, i(1)}, "HELD KIT"), part2);
    held->setZevudedov(named({part, patch, i(9)}, "HELD VOICE"), part10);
    r.alsoHolds(*held);

    EditorWindowController& fullWindow = r.open(fullPath);
    EditorWindowController& partWindow = r.open(part2);
    ASSERT_EQ(kindShown(partWindow), "voice");
    r.asked.clear();
    const std::size_t from = r.landed.size();
    fullWindow.performAction("fetch:", nullptr);
    r.pass(1200ms);
    r.settle();

    const auto asked = [&](const std::string& where) { return std::count(r.asked.begin(), r.asked.end(), where); };
    EXPECT_EQ(asked("part 2 rhythm"), 1);
    EXPECT_EQ(asked("part 2 voice"), 0) << "part 2 asked at the other kind's place";
    EXPECT_EQ(asked("part 10 voice"), 1);
    EXPECT_EQ(asked("part 10 rhythm"), 0) << "part 10 asked at the other kind's place";
    EXPECT_EQ(r.landed.size(), from) << "a fetch sends nothing back";

    EXPECT_EQ(editor.patch(perfPath)->name(), "HELD PERF");
    EXPECT_EQ(editor.patch(perfPath)->value(part2Msb), std::optional<int>(86));
    EXPECT_EQ(editor.zevudedov(part2)->name(), "HELD KIT");
    EXPECT_EQ(editor.zevudedov(part10)->name(), "HELD VOICE");
    EXPECT_EQ(editor.zevudedov({part, rhythm, i(1)})->name(), "HELD KIT") << "the module's rhythm set of part 2";
    const auto full = std::dynamic_pointer_cast<MultiZevudedov>(editor.zevudedov(fullPath));
    EXPECT_EQ(full->getZevudedov(part2)->anyTruss(), editor.truss({part, rhythm, i(1)}));
    EXPECT_EQ(full->getZevudedov(part10)->anyTruss(), editor.truss({part, patch, i(9)}));
    EditorWindowController* shown = r.kept(part2);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(kindShown(*shown), "rhythm") << "part 2's window";
    EXPECT_TRUE(r.refused.empty()) << r.refused.front();
    fullWindow.window()->close();
    shown->window()->close();
  }
}

// A part edited as one kind and then turned into the other holds an object nobody edited: the
// Full Perf window shows it left out and Save to Synth offers the performance alone, so a save
// writes nothing over the musician's user voices or rhythm sets. Once the new object is edited
// the part is offered again, into the slot its performance names.
TEST(XVPartKind, APartWhoseKindChangedIsOfferedForSavingOnlyOnceItsNewObjectIsEdited) {
  struct Row {
    const char* what;
    int part;  // from 0
    std::vector<std::pair<SynthPath, int>> edits;
    std::vector<std::pair<SynthPath, int>> type;  // the performance's values that set the kind
    SynthPath held;                               // the module's object of the new kind
    MemSlot slot;                                 // where the performance now points
  };
  const std::vector<Row> rows{
      {"a voice renamed and its Pan turned, then Rhythm, User, US:001",
       1,
       {{{common, pan}, 20}},
       {{{part, i(1), bank, hi}, 86}, {{part, i(1), bank, lo}, 0}, {{part, i(1), pgm, number}, 0}},
       {part, rhythm, i(1)},
       {{bank, rhythm, i(0)}, 0}},
      {"a rhythm set's level turned, then Patch, User, US:005",
       9,
       {{{common, level}, 90}},
       {{{part, i(9), bank, hi}, 87}, {{part, i(9), bank, lo}, 0}, {{part, i(9), pgm, number}, 4}},
       {part, patch, i(9)},
       {{bank, patch, i(0)}, 4}},
  };
  for (const char* model : models) {
    SCOPED_TRACE(model);
    const auto truss = modelTruss(model);
    if (!truss) GTEST_SKIP() << model << " is not built";
    for (const auto& row : rows) {
      SCOPED_TRACE(row.what);
      Rack r(truss);
      SynthEditor& editor = r.editor();
      EditorWindowController& fullWindow = r.open(fullPath);
      auto* grid = dynamic_cast<FullRefEditorController*>(fullWindow.containedController());
      ASSERT_NE(grid, nullptr);
      const SynthPath partPath{part, i(row.part)};
      const auto lit = [&] {
        const auto cell = grid->editorDelegate().indexPath(partPath);
        auto* tile = cell ? grid->editorDelegate().cell(*cell) : nullptr;
        return tile && tile->alpha() == 1.0;
      };
      const auto offered = [&]() -> std::vector<SaveRow> {
        fullWindow.performAction("synthSaveClick:", nullptr);
        auto* sheet = fullWindow.window()->findChild<BasicSynthSaveController*>();
        if (!sheet) return {};
        std::vector<SaveRow> out = sheet->delegate()->infoArray;
        sheet->close();
        delete sheet;
        return out;
      };

      editor.changePatch(partPath, PatchChange::nameChange({}, "MY PART"), true);
      for (const auto& [param, value] : row.edits)
        editor.changePatch(partPath, PatchChange::paramsChange(SynthPathInts{{param, value}}), true);
      r.pass(300ms);
      ASSERT_TRUE(lit()) << "edited, the part is taken in";
      ASSERT_EQ(offered().size(), 2u);

      SynthPathInts type;
      for (const auto& [param, value] : row.type) type.set(param, value);
      editor.changePatch(perfPath, PatchChange::paramsChange(type), true);
      r.settle();
      EXPECT_FALSE(lit()) << "the new kind's object is not what was edited";
      const auto afterType = offered();
      ASSERT_EQ(afterType.size(), 1u) << "the performance alone";
      EXPECT_EQ(afterType[0].srcPath, perfPath);

      // Saved so: only the performance goes into the instrument's memory.
      fullWindow.performAction("synthSaveClick:", nullptr);
      QPointer<BasicSynthSaveController> sheet = fullWindow.window()->findChild<BasicSynthSaveController*>();
      ASSERT_NE(sheet, nullptr);
      const std::size_t from = r.landed.size();
      sheet->saveButton()->click();
      r.settle();
      delete sheet.data();
      std::vector<std::string> memory;
      for (std::size_t k = from; k < r.landed.size(); ++k) {
        if (r.landed[k].where.rfind("user ", 0) == 0) memory.push_back(r.landed[k].where);
      }
      EXPECT_FALSE(memory.empty()) << "the performance is written";
      for (const auto& where : memory) EXPECT_EQ(where, "user perf");

      // The new object edited: offered, into the slot the performance names.
      editor.changePatch(partPath, PatchChange::nameChange({}, "NEW KIND"), true);
      r.pass(300ms);
      EXPECT_TRUE(lit());
      const auto afterEdit = offered();
      ASSERT_EQ(afterEdit.size(), 2u);
      EXPECT_EQ(afterEdit[1].srcPath, partPath);
      EXPECT_EQ(afterEdit[1].patch->name(), "NEW KIND");
      EXPECT_EQ(afterEdit[1].patch->patchTruss(), std::dynamic_pointer_cast<const PatchTruss>(editor.truss(row.held)));
      EXPECT_EQ(afterEdit[1].dest, row.slot);
      EXPECT_TRUE(r.refused.empty()) << r.refused.front();
      fullWindow.window()->close();
    }
  }
}

// Part 2's voice renamed and turned is taken in. Made a rhythm set, the part holds an object
// nobody edited; brought back to the voice, by an undo of the Type, or by a Type click after a
// redo, it holds the edited voice again, and is taken in again: lit, and offered with that
// voice by Save to Synth.
TEST(XVPartKind, APartIsTakenInWheneverItHoldsTheObjectThatWasEdited) {
  for (const char* model : models) {
    SCOPED_TRACE(model);
    const auto truss = modelTruss(model);
    if (!truss) GTEST_SKIP() << model << " is not built";
    Rack r(truss);
    SynthEditor& editor = r.editor();
    EditorWindowController& fullWindow = r.open(fullPath);
    auto* grid = dynamic_cast<FullRefEditorController*>(fullWindow.containedController());
    ASSERT_NE(grid, nullptr);
    UndoManager& undo = *editor.undoManager(perfPath);
    // Lit, and the names of the parts Save to Synth offers.
    const auto state = [&]() -> std::pair<bool, std::vector<std::string>> {
      const auto cell = grid->editorDelegate().indexPath(part2);
      auto* tile = cell ? grid->editorDelegate().cell(*cell) : nullptr;
      std::vector<std::string> offered;
      for (const auto& row : grid->infoItems()) {
        if (row.srcPath == part2) offered.push_back(row.patch->name());
      }
      return {tile && tile->alpha() == 1.0, offered};
    };
    editor.changePatch(part2, PatchChange::nameChange({}, "MY VOICE"), true);
    editor.changePatch(part2, PatchChange::paramsChange(SynthPathInts{{{common, pan}, 20}}), true);
    r.pass(1200ms);
    const std::string voice = editor.zevudedov(part2)->name();
    const std::pair<bool, std::vector<std::string>> taken{true, {voice}}, left{false, {}};
    ASSERT_EQ(state(), taken);

    struct Step {
      const char* what;
      std::function<void()> act;
      std::pair<bool, std::vector<std::string>> after;
    };
    const std::vector<Step> steps{
        {"Type Rhythm", [&] { r.setPart2Msb(86); }, left},
        {"Undo of the Type", [&] { undo.undo(); }, taken},
        {"Redo of the Type", [&] { undo.redo(); }, left},
        {"Type Patch", [&] { r.setPart2Msb(87); }, taken},
    };
    for (const auto& step : steps) {
      SCOPED_TRACE(step.what);
      step.act();
      r.pass(1200ms);
      EXPECT_EQ(state(), step.after);
    }
    EXPECT_TRUE(r.refused.empty()) << r.refused.front();
    fullWindow.window()->close();
  }
}

// Part 2's new name is being typed, without Return, in its window when a fetch in the
// Performance window brings a performance that plays the part as the other kind. The name goes
// to the kind it was typed for, before the window is rebuilt as the other kind's; nothing of it
// reaches the other kind's address, and the other kind keeps the name the instrument gave it.
TEST(XVPartKind, ANameTypedWhileAFetchChangesThePartsKindStaysWithTheKindItWasTypedFor) {
  struct Row {
    int from;  // the part's bank select before and after the fetch
    int to;
    const char* typed;
    SynthPath typedFor;
    SynthPath other;
  };
  const std::vector<Row> rows{{87, 86, "MYVOICENA", {part, patch, i(1)}, {part, rhythm, i(1)}},
                              {86, 87, "DRUMSNAME", {part, rhythm, i(1)}, {part, patch, i(1)}}};
  for (const char* model : models) {
    SCOPED_TRACE(model);
    const auto truss = modelTruss(model);
    if (!truss) GTEST_SKIP() << model << " is not built";
    for (const auto& row : rows) {
      SCOPED_TRACE(row.typed);
      Rack r(truss);
      SynthEditor& editor = r.editor();
      r.setPart2Msb(row.from);
      r.settle();
      r.holds(*r.fullFile(row.to));
      const std::string otherName = editor.zevudedov(row.other)->name();
      EditorWindowController& perfWindow = r.open(perfPath);
      EditorWindowController& partWindow = r.open(part2);
      QLineEdit* field = partWindow.nameTextField();
      ASSERT_NE(field, nullptr);
      field->setFocus();
      QApplication::processEvents();
      ASSERT_TRUE(field->hasFocus());
      perfWindow.performAction("fetch:", nullptr);
      field->selectAll();
      QTest::keyClicks(field, row.typed);
      const std::size_t from = r.landed.size();
      r.pass(1200ms);
      r.settle();
      EditorWindowController* shown = r.kept(part2);
      ASSERT_NE(shown, nullptr);
      ASSERT_EQ(kindShown(*shown), row.to == 86 ? "rhythm" : "voice") << "the fetch changed the part's kind";
      const std::string typedAt = std::string("part 2 ") + (row.to == 86 ? "voice" : "rhythm");
      const std::string otherAt = std::string("part 2 ") + (row.to == 86 ? "rhythm" : "voice");
      const auto landings = r.part2Landings(from);
      EXPECT_EQ(std::count(landings.begin(), landings.end(), otherAt), 0) << "the name went to the other kind";
      EXPECT_EQ(editor.zevudedov(row.other)->name(), otherName);
      EXPECT_EQ(editor.zevudedov(row.typedFor)->name(), row.typed);
      EXPECT_GE(std::count(landings.begin(), landings.end(), typedAt), 1) << "the instrument hears the name where it was typed";
      EXPECT_NE(shown->nameTextField()->text().toStdString(), row.typed) << "the rebuilt window shows the other kind's name";
      for (auto* w : {&perfWindow, shown}) w->window()->close();
    }
  }
}

// The Performance and Full Perf windows stand at the screen's left. Part 2's window, opened
// from its tile, stands clear of both where the screen has room for it, and covers less of
// the Performance window than a window opened in the screen's middle would where it has not;
// a Type click then swaps in a rhythm set's window that stands where the voice's stood.
TEST(XVPartKind, APartWindowOpenedFromItsTileStandsBesideThePerformanceWindow) {
  const auto covered = [](const QRect& a, const QRect& b) {
    const QRect both = a.intersected(b);
    return both.isEmpty() ? 0LL : static_cast<long long>(both.width()) * both.height();
  };
  for (const char* model : models) {
    SCOPED_TRACE(model);
    const auto truss = modelTruss(model);
    if (!truss) GTEST_SKIP() << model << " is not built";
    Rack r(truss);
    EditorWindowController& perfWindow = r.open(perfPath);
    EditorWindowController& fullWindow = r.open(fullPath);
    QScreen* screen = perfWindow.window()->screen();
    ASSERT_NE(screen, nullptr);
    const QRect room = screen->availableGeometry();
    const int half = room.height() / 2;
    perfWindow.window()->setGeometry(room.left(), room.top() + 40, 260, half - 80);
    fullWindow.window()->setGeometry(room.left(), room.top() + half + 40, 260, half - 80);
    r.pass(200ms);
    const QRect perfFrame = perfWindow.window()->frameGeometry();
    const QRect fullFrame = fullWindow.window()->frameGeometry();

    auto* grid = dynamic_cast<FullRefEditorController*>(fullWindow.containedController());
    ASSERT_NE(grid, nullptr);
    const auto cell = grid->editorDelegate().indexPath(part2);
    ASSERT_TRUE(cell);
    fullWindow.window()->activateWindow();
    r.pass(100ms);
    QTest::mouseClick(grid->editorDelegate().cell(*cell)->editButton(), Qt::LeftButton);
    r.pass(500ms);
    EditorWindowController* opened = r.kept(part2);
    ASSERT_NE(opened, nullptr);
    ASSERT_TRUE(opened->window()->isVisible());
    const auto expectClear = [&](const QRect& framed) {
      if (framed.width() <= room.width() - perfFrame.width()) {
        EXPECT_FALSE(framed.intersects(perfFrame)) << "over the Performance window";
        EXPECT_FALSE(framed.intersects(fullFrame)) << "over the Full Perf window";
      } else {
        const QRect middle(room.center() - QPoint(framed.width() / 2, framed.height() / 2), framed.size());
        EXPECT_LT(covered(framed, perfFrame), covered(middle, perfFrame)) << "the screen has no room beside it";
      }
    };
    const QRect voiceFrame = opened->window()->frameGeometry();
    {
      SCOPED_TRACE("opened from its tile");
      expectClear(voiceFrame);
    }
    r.setPart2Msb(86);
    r.pass(500ms);
    EditorWindowController* swapped = r.kept(part2);
    ASSERT_NE(swapped, nullptr);
    ASSERT_EQ(kindShown(*swapped), "rhythm");
    {
      SCOPED_TRACE("swapped in");
      expectClear(swapped->window()->frameGeometry());
    }
    for (auto* w : {&perfWindow, &fullWindow, swapped}) w->window()->close();
  }
}

// Part 2's window, moved by the musician to where its right edge and its foot go past the
// screen's, then rebuilt as a rhythm set's by a Type click in the Performance window: the new
// window stands where the musician left the old one, as large, and is not brought back within
// the screen (nor to where the old one first stood).
TEST(XVPartKind, APartWindowMovedByTheMusicianKeepsItsPlaceWhenItsKindChanges) {
  for (const char* model : models) {
    SCOPED_TRACE(model);
    const auto truss = modelTruss(model);
    if (!truss) GTEST_SKIP() << model << " is not built";
    Rack r(truss);
    EditorWindowController& perfWindow = r.open(perfPath);
    QWidget* partWindow = r.open(part2).window();
    QScreen* screen = partWindow->screen();
    ASSERT_NE(screen, nullptr);
    const QRect room = screen->availableGeometry();
    const QRect first = partWindow->frameGeometry();
    partWindow->move(room.right() + 41 - first.width(), room.bottom() + 61 - first.height());
    r.pass(200ms);
    const QRect moved = partWindow->frameGeometry();
    ASSERT_NE(moved.topLeft(), first.topLeft());
    ASSERT_GT(moved.right(), room.right()) << "the window did not go where it was put";
    ASSERT_GT(moved.bottom(), room.bottom()) << "the window did not go where it was put";

    perfWindow.window()->activateWindow();
    r.pass(100ms);
    r.setPart2Msb(86);
    r.pass(500ms);
    EditorWindowController* swapped = r.kept(part2);
    ASSERT_NE(swapped, nullptr);
    ASSERT_EQ(kindShown(*swapped), "rhythm");
    ASSERT_TRUE(swapped->window()->isVisible());
    EXPECT_EQ(swapped->window()->frameGeometry(), moved);
    for (QWidget* w : {perfWindow.window(), swapped->window()}) w->close();
  }
}

}  // namespace XVPartKindTests
