// A send whose MIDI output fails while it goes (the port breaks in the middle of a packet, the
// instrument's port goes away, the MIDI system dies) ends there as failed, for every kind of
// send: a bank sent patch by patch, a full multi sent part by part or saved into the
// instrument's memory, a patch saved into a slot, and a slot saved in a bank that goes only
// whole. The window that asked says "Failed." and names only what arrived whole; the module's
// banks and "state.json" hold what the instrument took; and once the port is back nothing of the
// send goes out by itself. Run on the real runtime and the fake MIDI system, an instrument that
// takes only whole messages on the other end.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "Fixtures/AlertAnswer.h"
#include "Omberly/ModuleRunFixture.h"
#include "TestPaths.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Trusses/FullRefTruss.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVCore/Editor/BankStateManager.h"
#include "ZVCore/Editor/EditorStateFile.h"
#include "ZVCore/Editor/SynthEditor.h"
#include "ZVCore/Editor/SysexPatchBank.h"
#include "ZVCore/Editor/TrussExtensions.h"
#include "ZVCore/Midi/ZVMidiDestination.h"
#include "ZVCore/Midi/ZVMidiEngine.h"
#include "ZVCore/UI/Librarian/FullRefEditorController.h"
#include "ZVCore/UI/Librarian/SaveToSynth.h"
#include "ZVCore/UI/ModulesWindow/ModuleWindows.h"
#include "ZVCore/UI/Windows/EditorShellController.h"
#include "ZVCore/UI/Windows/EditorWindowController.h"
#include "ZVCore/UI/Windows/MidiCommViewController.h"
#include "ZVCore/UI/Windows/ModuleWindowFactory.h"
#include "ZVCore/UI/ZVLabel.h"
#include "Zorvane/ModuleProviders.h"

namespace PortFailureTests {

using namespace zv;
using namespace std::chrono_literals;

namespace {

const char* const uuid = "3C5E7A91-4B6D-4E80-9F12-A3B4C5D6E7F8";
constexpr std::int32_t endpoint = 79;

std::shared_ptr<const BasicModuleTruss> modelTruss(std::string_view productId) {
  for (const auto& entry : Zorvane::moduleProviderTable()) {
    if (entry.productId == productId && entry.accessor) return entry.accessor();
  }
  return nullptr;
}

enum class Loss { portBreaks, portGoes, systemDies };

std::string nameOf(Loss loss) {
  switch (loss) {
    case Loss::portBreaks: return "the port breaks";
    case Loss::portGoes: return "the port goes";
    case Loss::systemDies: return "the MIDI system dies";
  }
  return {};
}

/// A module with one of its windows open, the instrument on the other end keeping every whole
/// message it takes. A message cut off is dropped at the next F0, as an instrument drops it.
struct Sending {
  OmberlyFixtures::ModuleRun run;
  ModuleWindows windows;
  EditorWindowController* window = nullptr;
  std::vector<Bytes> taken;
  std::vector<RxMidi::Status> statuses;
  DisposeBag bag;

  Sending(std::shared_ptr<const BasicModuleTruss> truss, const SynthPath& path)
      : run(std::move(truss), uuid, endpoint),
        windows(moduleWindowFactory(
            {.main = run.main, .engine = *run.engine, .fullRefEditor = []() -> ViewController* { return new FullRefEditorController; }})) {
    run.instrument = [this](const Bytes& m) {
      taken.push_back(m);
      return std::vector<Bytes>{};
    };
    run.editor().status().subscribe([this](const RxMidi::Status& s) { statuses.push_back(s); }).disposed(bag);
    if (const auto at = run.module->moduleTruss()->indexPath(path)) {
      if (auto* held = dynamic_cast<EditorModuleWindow*>(windows.windowController(run.module, *at))) window = &held->controller();
    }
    if (window) window->shellController()->setIsKeyWindow([] { return true; });
    // Past the editor's set-up messages: what the instrument takes from now on is the test's.
    run.play(3500ms);
    taken.clear();
    statuses.clear();
  }

  std::size_t wire() const {
    std::size_t bytes = 0;
    for (const auto& packet : run.fake.sentPackets()) bytes += packet.bytes.size();
    return bytes;
  }
  /// The bytes the send moves in all, as its first progress counts them.
  int total() const {
    for (const auto& s : statuses) {
      if (const auto* p = std::get_if<RxMidi::Status::Progressed>(&s.kind); p && !p->command.isFetch()) return p->progress.total;
    }
    return 0;
  }
  /// The instrument's end of the port as it is now, after the port or the system came back.
  void findPort() {
    for (const auto ref : run.fake.destinations()) {
      if (run.fake.uniqueID(ref) == endpoint) run.synthIn = ref;
    }
  }

  std::string sheetStatus() const {
    const auto* sheet = window->shellController()->transferSheet();
    return sheet && sheet->statusLabel()->text() ? *sheet->statusLabel()->text() : std::string("(no sheet)");
  }
  std::string sheetDetail() const {
    const auto* sheet = window->shellController()->transferSheet();
    return sheet ? sheet->detailLabel()->text().toStdString() : std::string();
  }
};

/// Starts the send, lets it run to about two fifths of its bytes, loses the port there, brings
/// it back a second and a half later, and lets ten more seconds pass: answers how many bytes
/// reached the port after it was back.
std::size_t loseAndComeBack(Sending& s, Loss loss, const std::function<void()>& start) {
  const std::size_t before = s.wire();
  start();
  for (int step = 0; step < 3000 && s.total() == 0; ++step) s.run.play(1ms, 1ms);
  EXPECT_GT(s.total(), 0) << "the send does not start";
  const std::size_t cut = before + static_cast<std::size_t>(s.total()) * 2 / 5;
  if (loss == Loss::portBreaks) {
    if (s.wire() >= cut) {
      ADD_FAILURE() << "two fifths of the send went before it could be cut";
      return 0;
    }
    s.run.fake.failSendsAfter(cut - s.wire(), "the port broke");
  }
  for (int step = 0; step < 60000 && s.wire() < cut; ++step) s.run.play(1ms, 1ms);
  if (loss != Loss::portBreaks) {
    if (loss == Loss::portGoes) {
      s.run.fake.remove(s.run.synthIn);
    } else {
      s.run.fake.setSystemAvailable(false);
    }
  }
  s.run.play(1500ms);
  EXPECT_LT(s.wire() - before, static_cast<std::size_t>(s.total())) << "the whole send went";
  switch (loss) {
    case Loss::portBreaks: s.run.fake.failSends(std::nullopt); break;
    case Loss::portGoes: s.run.synthIn = s.run.fake.addDestination("Synth", endpoint); break;
    case Loss::systemDies:
      s.run.fake.setSystemAvailable(true);
      s.findPort();
      break;
  }
  const std::size_t back = s.wire();
  s.run.play(10000ms);
  return s.wire() - back;
}

/// The send ended as failed, and the window says so until the musician has read it.
void expectFailedSheet(const Sending& s) {
  bool failed = false, completed = false;
  for (const auto& status : s.statuses) {
    failed = failed || std::holds_alternative<RxMidi::Status::Failed>(status.kind);
    if (const auto* n = std::get_if<RxMidi::Status::Nufinished>(&status.kind); n && !n->command.isFetch() && n->remaining == 0) {
      completed = true;
    }
  }
  EXPECT_TRUE(failed) << "the send did not end as failed";
  EXPECT_FALSE(completed) << "the send ended as complete";
  EXPECT_EQ(s.sheetStatus(), "Failed.");
  const auto* sheet = s.window->shellController()->transferSheet();
  EXPECT_TRUE(sheet && sheet->holdsFailure()) << "the failure is not held until it is read";
}

/// A Virus A single dump of `m`, and its location.
std::optional<int> virusSingle(const Bytes& m) {
  if (m.size() != 267 || m[1] != 0x00 || m[2] != 0x20 || m[3] != 0x33 || m[6] != 0x10) return std::nullopt;
  return m[8];
}

/// The lit parts' names of a full window, `count` of them, each renamed so that what a slot
/// takes is told from what it held.
void lightParts(Sending& s, const SynthPath& path, std::size_t count) {
  auto* grid = dynamic_cast<FullRefEditorController*>(s.window->containedController());
  const auto* full = dynamic_cast<const FullRefTruss*>(s.run.editor().truss(path).get());
  ASSERT_TRUE(grid && full);
  std::size_t lit = 0;
  for (const auto& [title, paths] : full->sections) {
    for (const auto& part : paths) {
      if (part == full->refPath || lit == count) continue;
      s.run.editor().changePatch(part, PatchChange::nameChange({}, "SAVED " + std::to_string(lit + 1)), false);
      if (const auto cell = grid->editorDelegate().indexPath(part); cell && !grid->editorDelegate().saveFlags().at(part)) {
        grid->didSelectItem(*cell);
      }
      ++lit;
    }
  }
  s.run.play(300ms);
}

/// Opens the window's Save to Synth sheet, each row's slot chosen in its menu: a slot of its
/// own, from the fifth on (the reference part's the fourth).
BasicSynthSaveController* saveSheet(Sending& s) {
  s.window->performAction("synthSaveClick:", nullptr);
  auto* sheet = s.window->window()->findChild<BasicSynthSaveController*>();
  if (!sheet) return nullptr;
  const auto rows = sheet->delegate()->infoArray.size();
  for (std::size_t k = 0; k < rows; ++k) {
    const auto groups = sheet->delegate()->destOptionGroups(static_cast<int>(k));
    QComboBox* menu = sheet->destinationMenu(static_cast<int>(k));
    if (groups.empty() || groups.front().slots.size() < 8 + rows || !menu) return nullptr;
    const auto& slot = groups.front().slots[rows == 1 ? 0 : k == 0 ? 3 : 4 + k];
    const int at = menu->findText(QString::fromStdString(slot.title));
    if (at < 0) return nullptr;
    menu->setCurrentIndex(at);
    Q_EMIT menu->activated(at);
  }
  return sheet;
}

/// Every slot a save writes, with its patch before the save, as the module holds it.
struct Slots {
  std::vector<MemSlot> dests;
  std::vector<SysexBodyData> before;
  std::vector<SysexBodyData> saved;
};

Slots slotsOf(Sending& s, BasicSynthSaveController& sheet) {
  Slots out;
  const auto& rows = sheet.delegate()->infoArray;
  for (std::size_t k = 0; k < rows.size(); ++k) {
    const MemSlot dest = sheet.delegate()->destinations[k];
    out.dests.push_back(dest);
    out.before.push_back(s.run.editor().bank(dest.path)->patch(dest.location)->anyBodyData());
    out.saved.push_back(rows[k].patch->anyBodyData());
  }
  return out;
}

/// The module's slots, and the banks it stores for its next start, hold what the instrument
/// took: a slot whose write arrived whole (`arrived`) the saved patch, every other what it held.
void expectSlotsAsTaken(Sending& s, const Slots& slots, const std::function<bool(std::size_t)>& arrived) {
  SynthEditor& editor = s.run.editor();
  editor.flushState();
  s.run.clock.advanceBy(1s);
  const auto state = readEditorState(editor.stateFile());
  ASSERT_TRUE(state);
  for (std::size_t k = 0; k < slots.dests.size(); ++k) {
    const MemSlot& dest = slots.dests[k];
    const auto bank = editor.bank(dest.path);
    const bool whole = arrived(k);
    const SysexBodyData& expected = whole ? slots.saved[k] : slots.before[k];
    EXPECT_EQ(bank->patch(dest.location)->anyBodyData(), expected)
        << "row " << k << " slot " << dest.location
        << (whole ? " arrived whole and is not shown written" : " did not arrive and is shown written");
    const auto key = editor.map(dest.path)->layoutKey();
    ASSERT_TRUE(state->count(key)) << key;
    EXPECT_EQ(state->at(key), bank->fileData()) << "the stored " << key << " is not the module's";
  }
}

const std::vector<Loss> losses{Loss::portBreaks, Loss::portGoes, Loss::systemDies};

}  // namespace

// The Virus A's Bank A sent from its window, a patch a message: the sheet says how many of the
// 128 patches arrived whole, and nothing more of the bank goes once the port is back.
TEST(PortFailure, ABankSentPatchByPatchEndsWhereThePortFailed) {
  const auto truss = modelTruss("access.virusa");
  ASSERT_TRUE(truss);
  for (const Loss loss : losses) {
    SCOPED_TRACE(nameOf(loss));
    Sending s(truss, SynthPath{sp::bank, sp::i(0)});
    ASSERT_TRUE(s.window);
    const std::size_t after = loseAndComeBack(s, loss, [&] {
      s.window->send();
      zv::testing::answer(*s.window, "Overwrite");
    });
    EXPECT_EQ(after, 0u) << "the bank went on once the port was back";
    expectFailedSheet(s);
    int whole = 0;
    for (const auto& m : s.taken) whole += virusSingle(m).has_value();
    EXPECT_GT(whole, 10);
    EXPECT_LT(whole, 128);
    EXPECT_NE(s.sheetDetail().find(std::to_string(whole) + " of the 128 patches were sent whole"), std::string::npos) << s.sheetDetail();
    if (loss == losses.front()) {
      QDir().mkpath(ZV_SCREENSHOT_DIR);
      EXPECT_TRUE(s.window->shellController()->presented()->grab().save(QString(ZV_SCREENSHOT_DIR) + "/transfer-sheet-port-failed.png"));
    }
  }
}

// The Virus A's Full Multi with four parts lit: sent part by part, and saved into the
// instrument's memory. The sheet names as sent or written exactly the parts that arrived whole;
// a save's slots and stored banks hold what the instrument took.
TEST(PortFailure, AFullMultiSentOrSavedNamesOnlyThePartsThatArrived) {
  const auto truss = modelTruss("access.virusa");
  ASSERT_TRUE(truss);
  const SynthPath full{sp::extra, sp::perf};
  for (const bool saving : {false, true}) {
    for (const Loss loss : losses) {
      SCOPED_TRACE(std::string(saving ? "saved, " : "sent, ") + nameOf(loss));
      Sending s(truss, full);
      ASSERT_TRUE(s.window);
      lightParts(s, full, 8);
      BasicSynthSaveController* sheet = saving ? saveSheet(s) : nullptr;
      if (saving) {
        ASSERT_TRUE(sheet);
      }
      const Slots slots = saving ? slotsOf(s, *sheet) : Slots{};
      const std::size_t after = loseAndComeBack(s, loss, [&] {
        if (saving) {
          sheet->saveButton()->click();
          delete sheet;
        } else {
          s.window->send();
        }
      });
      EXPECT_EQ(after, 0u) << "the rest went on once the port was back";
      expectFailedSheet(s);
      // Each part is one dump: as many named as went as arrived whole.
      const std::string detail = s.sheetDetail();
      const std::string went = saving ? "Written: " : "Sent: ";
      const auto at = detail.find(went);
      std::size_t named = 0;
      if (at != std::string::npos) {
        const std::string line = detail.substr(at, detail.find('\n', at) - at);
        named = 1;
        for (const char c : line) named += c == ',';
        named += line.find(" and ") != std::string::npos;
      }
      EXPECT_EQ(named, s.taken.size()) << detail;
      EXPECT_EQ(detail.find("Partly"), std::string::npos) << detail;
      EXPECT_NE(detail.find(saving ? "Not written: " : "Not sent: "), std::string::npos) << detail;
      if (saving) {
        // Which slots took a whole dump: the parts' singles, the multi's own kind apart.
        std::map<std::pair<bool, int>, bool> took;
        for (const auto& m : s.taken) {
          if (m.size() > 8 && (m[6] == 0x10 || m[6] == 0x11)) took[{m[6] == 0x11, m[8]}] = true;
        }
        expectSlotsAsTaken(s, slots, [&](std::size_t k) { return took.contains({k == 0, slots.dests[k].location}); });
      }
    }
  }
}

// An XV-5080 patch saved into its user bank from the Voice window, and a DX7 voice saved into a
// slot of its bank, which goes only whole: cut inside the write, the slot is not shown written,
// in the window or in what the module stores, and the sheet says what the instrument took: part
// of the XV-5080's patch, whose first messages arrived whole, and nothing of the DX7's bank, one
// message that the cut leaves unfinished.
TEST(PortFailure, ASaveCutInsideItsWriteLeavesTheSlotAsItWas) {
  struct Case {
    const char* productId;
    bool fetchedFirst;  // a bank taken only whole is written only once the module holds it
    bool inPart;
  };
  for (const Case& c : {Case{"velkor.xv5080", false, true}, Case{"omberly.dx7", true, false}}) {
    const auto truss = modelTruss(c.productId);
    ASSERT_TRUE(truss) << c.productId;
    for (const Loss loss : losses) {
      SCOPED_TRACE(std::string(c.productId) + ", " + nameOf(loss));
      Sending s(truss, SynthPath{sp::patch});
      ASSERT_TRUE(s.window);
      SynthEditor& editor = s.run.editor();
      if (c.fetchedFirst) {
        const SynthPath bank{sp::bank};
        editor.changeBank(bank, BankChange::replace(createBank(std::dynamic_pointer_cast<const BankTruss>(editor.truss(bank)))), false);
        editor.stateManager<BankStateManager>(bank)->markHeldByInstrument();
      }
      editor.changePatch({sp::patch}, PatchChange::nameChange({}, "SAVED"), false);
      s.run.play(300ms);
      BasicSynthSaveController* sheet = saveSheet(s);
      ASSERT_TRUE(sheet);
      const Slots slots = slotsOf(s, *sheet);
      ASSERT_EQ(slots.dests.size(), 1u);
      const std::size_t after = loseAndComeBack(s, loss, [&] {
        sheet->saveButton()->click();
        delete sheet;
      });
      EXPECT_EQ(after, 0u) << "the write went again once the port was back";
      expectFailedSheet(s);
      if (c.inPart) {
        EXPECT_FALSE(s.taken.empty()) << "no message of the patch arrived";
        EXPECT_NE(s.sheetDetail().find("\nPartly written: Patch into US:001 (in part)."), std::string::npos) << s.sheetDetail();
      } else {
        EXPECT_TRUE(s.taken.empty()) << "a message of the bank arrived";
        EXPECT_NE(s.sheetDetail().find("\nNothing was written."), std::string::npos) << s.sheetDetail();
      }
      expectSlotsAsTaken(s, slots, [](std::size_t) { return false; });
    }
  }
}

// A fetch asked while the port is broken, gone, or the MIDI system away: its request cannot
// leave, and the window says so at once, not after the instrument's time to answer, and not that
// the instrument kept silent.
TEST(PortFailure, AFetchWhoseRequestCannotLeaveSaysSo) {
  const auto truss = modelTruss("access.virusa");
  ASSERT_TRUE(truss);
  for (const Loss loss : losses) {
    SCOPED_TRACE(nameOf(loss));
    Sending s(truss, SynthPath{sp::patch});
    ASSERT_TRUE(s.window);
    switch (loss) {
      case Loss::portBreaks: s.run.fake.failSends("the port broke"); break;
      case Loss::portGoes: s.run.fake.remove(s.run.synthIn); break;
      case Loss::systemDies: s.run.fake.setSystemAvailable(false); break;
    }
    s.run.play(1500ms);
    const std::size_t before = s.wire();
    s.window->fetch();
    s.run.play(500ms);
    EXPECT_EQ(s.wire(), before);
    EXPECT_EQ(s.sheetStatus(), "Failed.");
    const std::string detail = s.sheetDetail();
    EXPECT_TRUE(detail.starts_with("The request could not be sent to the instrument: ")) << detail;
  }
}

namespace {

/// The sender of the module's port, paced as the slowest setting Preferences offers.
void paceAtTenBytesASecond(Sending& s, std::uint16_t chunkSize = 32) {
  std::shared_ptr<ZVMidiDestination> sender;
  s.run.engine->latest()
      .subscribe([&](const ZVMidiEngine::Output& o) {
        if (const auto it = o.state.midiOuts.find(endpoint); it != o.state.midiOuts.end()) sender = it->second;
      })
      .dispose();
  ASSERT_TRUE(sender);
  sender->update(10, chunkSize);
}

/// The bytes the instrument's port has taken so far.
std::size_t atTheInstrument(const Sending& s) {
  std::size_t bytes = 0;
  for (const auto& packet : s.run.fake.sentPackets()) bytes += packet.destination == s.run.synthIn ? packet.bytes.size() : 0;
  return bytes;
}

}  // namespace

// A port paced at 10 bytes a second takes a chunk of 32 bytes every 3.2 s, of 64 every 6.4 s: a
// Virus A single saved into a slot takes half a minute, and arrives, and the window shows each
// chunk that left, says so at the end and keeps it.
TEST(SlowPort, ASaveAtTenBytesASecondArrivesAndIsComplete) {
  const auto truss = modelTruss("access.virusa");
  ASSERT_TRUE(truss);
  for (const std::uint16_t chunkSize : {32, 64}) {
    SCOPED_TRACE(std::to_string(chunkSize) + "-byte chunks");
    Sending s(truss, SynthPath{sp::patch});
    ASSERT_TRUE(s.window);
    paceAtTenBytesASecond(s, chunkSize);
    s.run.editor().changePatch({sp::patch}, PatchChange::nameChange({}, "SAVED"), false);
    s.run.play(300ms);
    BasicSynthSaveController* sheet = saveSheet(s);
    ASSERT_TRUE(sheet);
    const Slots slots = slotsOf(s, *sheet);
    sheet->saveButton()->click();
    delete sheet;
    // What the sheet says on the way, each text once.
    std::vector<std::string> said;
    for (int step = 0; step < 400; ++step) {
      s.run.play(100ms, 100ms);
      if (const std::string now = s.sheetStatus(); now != "(no sheet)" && (said.empty() || said.back() != now)) said.push_back(now);
    }
    int whole = 0;
    for (const auto& m : s.taken) whole += virusSingle(m).has_value();
    EXPECT_EQ(whole, 1);
    ASSERT_FALSE(said.empty());
    EXPECT_EQ(said.back(), "Complete!") << ::testing::PrintToString(said);
    EXPECT_EQ(std::find(said.begin(), said.end(), "Failed."), said.end()) << ::testing::PrintToString(said);
    const std::string firstChunk = "Sending... (" + std::to_string(chunkSize) + " of ";
    EXPECT_NE(std::find_if(said.begin(), said.end(), [&](const std::string& text) { return text.starts_with(firstChunk); }), said.end())
        << "a chunk that left is not shown: " << ::testing::PrintToString(said);
    expectSlotsAsTaken(s, slots, [](std::size_t) { return true; });
  }
}

// A send that ends as failed while a message of it is on its way (here the module's port is
// changed in the middle of a single's save at 10 bytes a second) sends nothing more of it: the
// instrument never takes the rest of a single that the window says was not written.
TEST(SlowPort, AFailedSendSendsNothingMoreOfItsObject) {
  const auto truss = modelTruss("access.virusa");
  ASSERT_TRUE(truss);
  Sending s(truss, SynthPath{sp::patch});
  ASSERT_TRUE(s.window);
  s.run.fake.addDestination("Other", endpoint + 1);
  s.run.play(1500ms);
  paceAtTenBytesASecond(s);
  s.run.editor().changePatch({sp::patch}, PatchChange::nameChange({}, "SAVED"), false);
  s.run.play(300ms);
  BasicSynthSaveController* sheet = saveSheet(s);
  ASSERT_TRUE(sheet);
  const Slots slots = slotsOf(s, *sheet);
  const std::size_t before = atTheInstrument(s);
  sheet->saveButton()->click();
  delete sheet;
  s.run.play(7s, 100ms);
  ASSERT_GT(atTheInstrument(s), before) << "the save did not begin";
  s.run.module->setMidiOut(endpoint + 1);
  s.run.play(500ms, 100ms);
  expectFailedSheet(s);
  const std::size_t atFailure = atTheInstrument(s);
  s.run.play(40s, 100ms);
  EXPECT_EQ(atTheInstrument(s), atFailure) << "the single went on after its send had failed";
  for (const auto& m : s.taken) EXPECT_FALSE(virusSingle(m).has_value()) << "the instrument took the single whole";
  expectSlotsAsTaken(s, slots, [](std::size_t) { return false; });
}

}  // namespace PortFailureTests
