// A save that writes into a bank, and the bank's window meanwhile: until the save has ended the
// window takes no drag onto its slots, no Load, Open, Send, Fetch or Undo, and says why; then it
// takes them again. Every kind of bank: one the instrument takes slot by slot (a Virus A's), one
// it takes whole with every change (a DX7's) and one it takes whole only when pushed (a D-50's),
// saved from a patch window, and slots written by the editor from no window at all. Each against
// an instrument that files what it takes by its address and refuses what is not framed for it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QToolButton>
#include <cctype>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Access/VirusA/VirusA.h"
#include "ModuleWindowsRun.h"
#include "Omberly/DX7/DX7.h"
#include "Omberly/Op4/Op4.h"
#include "Screenshot.h"
#include "Velkor/D50/D50Module.h"
#include "ZVAPI/Midi/SysexParser.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVCore/Editor/BankStateManager.h"
#include "ZVCore/Editor/EditorStateFile.h"
#include "ZVCore/Editor/SynthEditor.h"
#include "ZVCore/Editor/TrussExtensions.h"
#include "ZVCore/Editor/UndoManager.h"
#include "ZVCore/UI/Librarian/BackupEditorController.h"
#include "ZVCore/UI/Librarian/BankController.h"
#include "ZVCore/UI/NoticeBar.h"
#include "ZVCore/UI/Windows/CollectionWindows.h"

namespace BankWritesTests {

using namespace zv;
using namespace zv::testing;
using namespace std::chrono_literals;

namespace {

/// What an instrument holds, by the address of each piece of a bank's data.
using Memory = std::map<Bytes, Bytes>;

/// One model: its bank, the patch window whose Save to Synth writes into it, and how its
/// instrument files a message: the pieces it holds by address, or none for a message that is
/// not a bank dump. `heard` says whether the message came from the module, which must frame it
/// for the instrument (its device or channel, its checksum); the program's own files need not.
struct Model {
  std::string name;
  std::shared_ptr<const BasicModuleTruss> truss;
  SynthPath bank;
  SynthPath voice;
  /// The slots written, and whether a patch window's Save to Synth writes them (one slot), or
  /// the editor from no window.
  std::vector<int> slots;
  bool fromWindow;
  std::function<void(SynthEditor&)> address;
  std::function<std::optional<Memory>(const Bytes&, bool heard)> file;
  /// A backup that holds the bank, whose window takes nothing meanwhile either.
  std::optional<SynthPath> backup = std::nullopt;
};

bool rolandSum(const Bytes& m) {
  int sum = 0;
  for (std::size_t k = 5; k + 1 < m.size(); ++k) sum += m[k];
  return sum % 128 == 0;
}

std::vector<Model> models() {
  // A single dump into the bank (1 for A, 2 for B), for the device the module is set to.
  const auto virus = [](std::uint8_t bank) {
    return [bank](const Bytes& m, bool heard) -> std::optional<Memory> {
      const Bytes header{0xF0, 0x00, 0x20, 0x33, 0x01};
      if (m.size() != 267 || !std::equal(header.begin(), header.end(), m.begin()) || m[6] != 0x10) return std::nullopt;
      unsigned sum = 0;
      for (std::size_t k = 5; k + 2 < m.size(); ++k) sum += m[k];
      if (heard && (m[7] != bank || m[5] != 3 || (sum & 0x7F) != m[m.size() - 2])) return std::nullopt;
      return Memory{{Bytes{m[8]}, Bytes(m.begin() + 9, m.end() - 2)}};
    };
  };
  // A 32-voice bulk dump on channel 1: the format, the size, the packed voices, their checksum.
  const auto voices = [](std::uint8_t format) {
    return [format](const Bytes& m, bool heard) -> std::optional<Memory> {
      if (m.size() != 4104 || m[1] != 0x43 || m[3] != format || m[4] != 0x20 || m[5] != 0x00) return std::nullopt;
      int sum = 0;
      for (std::size_t k = 6; k + 2 < m.size(); ++k) sum += m[k];
      if (heard && (m[2] != 0x00 || ((128 - (sum & 0x7F)) & 0x7F) != m[m.size() - 2])) return std::nullopt;
      Memory out;
      for (std::uint8_t k = 0; k < 32; ++k) out[{k}] = Bytes(m.begin() + 6 + 128 * k, m.begin() + 6 + 128 * (k + 1));
      return out;
    };
  };
  const auto d50 = [](const Bytes& m, bool heard) -> std::optional<Memory> {
    // A data set 1 of the bank's addresses; the D-50 listens on the module's channel.
    if (m.size() < 10 || m[1] != 0x41 || m[3] != 0x14 || m[4] != 0x12 || m[5] < 0x02) return std::nullopt;
    if (heard && (m[2] != 0x00 || !rolandSum(m))) return std::nullopt;
    return Memory{{Bytes{m[5], m[6], m[7]}, Bytes(m.begin() + 8, m.end() - 2)}};
  };
  const SynthPath virusBankA{sp::bank, sp::i(0)}, virusBankB{sp::bank, sp::i(1)};
  const auto virusAddress = [](SynthEditor& editor) {
    editor.changePatch({sp::global}, PatchChange::paramsChange(SynthPathInts{{{sp::deviceId}, 3}}), false);
  };
  return {
      {"Virus A Bank A, slot by slot", Access::VirusA::moduleTruss(), virusBankA, {sp::patch}, {5}, true, virusAddress, virus(1)},
      {"DX7 Voice Bank, whole", Omberly::DX7::moduleTruss(), {sp::bank}, {sp::patch}, {2}, true, [](SynthEditor&) {}, voices(0x09)},
      {"TX81Z Voice Bank, whole, and the backup that holds it",
       Omberly::TX81Z::Module::truss(),
       {sp::bank},
       {sp::patch},
       {4},
       true,
       [](SynthEditor&) {},
       voices(0x04),
       SynthPath{sp::backup}},
      {"D-50 Patch Bank, whole when pushed", Velkor::D50::moduleTruss(), {sp::bank}, {sp::patch}, {10}, true, [](SynthEditor&) {}, d50},
      {"Virus A Bank B, written by the editor",
       Access::VirusA::moduleTruss(),
       virusBankB,
       {sp::patch},
       {7, 8},
       false,
       virusAddress,
       virus(2)},
  };
}

/// What the instrument holds once it has taken the bank whole.
Memory memoryOf(const Model& model, const AnySysexPatchBank& bank) {
  Memory out;
  for (const auto& message : SysexParser::midiMessages(bank.fileData())) {
    if (auto pieces = model.file(message.bytes(), false)) out.merge(*pieces);
  }
  return out;
}

Bytes bankData(SynthEditor& editor, const SynthPath& bank) { return editor.bank(bank)->fileData(); }

}  // namespace

// During the save: a drag of the slot written onto the next, a drag of a patch onto another
// slot, a Load from the preview, an Open, a Send, a Fetch and an Undo are all refused, Send,
// Fetch and Undo greyed and the notice saying why; nothing of them reaches the instrument. At
// the end the instrument holds for every slot what the window shows and "state.json" keeps,
// it heard each slot once, and the window takes a drag again.
TEST(BankWrites, ABanksWindowTakesNoEditWhileASaveWritesIntoIt) {
  for (const Model& model : models()) {
    SCOPED_TRACE(model.name);
    ModuleWindowsRun w(model.truss, "5A7C9E1B-3D5F-4A8C-9E2B-7D4F6A8C0E13", 67);
    SynthEditor& editor = w.run.editor();
    model.address(editor);
    const auto bankTruss = std::dynamic_pointer_cast<const BankTruss>(editor.truss(model.bank));
    ASSERT_TRUE(bankTruss);
    // The bank the instrument holds, as after a fetch of it, a patch of its own in each slot.
    auto held = createBank(bankTruss);
    for (int k = 0; k < held->patchCount(); ++k) {
      auto patch = held->patch(k);
      patch->setName("PATCH " + std::to_string(k + 1));
      held->setPatch(k, patch);
    }
    editor.changeBank(model.bank, BankChange::replace(held), false);
    editor.stateManager<BankStateManager>(model.bank)->markHeldByInstrument();
    auto memory = std::make_shared<Memory>(memoryOf(model, *editor.bank(model.bank)));
    auto heardSince = std::make_shared<std::map<Bytes, int>>();
    auto refused = std::make_shared<int>(0);
    w.run.instrument = [&model, memory, heardSince, refused](const Bytes& m) {
      if (auto pieces = model.file(m, true)) {
        for (auto& [at, data] : *pieces) {
          // Another bank's, or the edit buffer's.
          if (!memory->contains(at)) continue;
          ++(*heardSince)[at];
          (*memory)[at] = std::move(data);
        }
      } else if (model.file(m, false)) {
        // A dump of the bank framed for another device or channel, or with a wrong checksum.
        ++*refused;
      }
      return std::vector<Bytes>{};
    };
    EditorWindowController& voice = w.open(model.voice);
    EditorWindowController* backupWindow = model.backup ? &w.open(*model.backup) : nullptr;
    auto& bankWindow = dynamic_cast<BankEditorWindowController&>(w.open(model.bank));
    auto* grid = dynamic_cast<BankEditorController*>(bankWindow.containedController());
    ASSERT_TRUE(grid);
    auto saved = editor.patch(model.voice);
    saved->setName("SAVED");
    editor.changePatch(model.voice, PatchChange::replace(saved), false);
    // An edit of the bank before the save, the last one, for Undo to take back.
    const int far = model.slots.back() + 10;
    grid->dragBegan({far, 0});
    ASSERT_TRUE(grid->dropped(*grid->dragData({far, 0}), grid->collectionView(), {far + 1, 0}, DropOperation::on));
    w.pass(2000ms);
    heardSince->clear();

    if (model.fromWindow) {
      saveInto(voice, MemSlot{model.bank, model.slots.front()});
    } else {
      std::vector<SynthEditor::MemoryWrite> writes;
      for (const int slot : model.slots)
        writes.push_back({std::make_pair(model.bank, BankChange::patchChange({{slot, saved}})), {}, "the patch"});
      editor.writeInOrder(std::move(writes), RxMidi::newSendJob());
    }
    const std::size_t from = w.run.mark();
    w.pass(20ms);
    ASSERT_GT(w.run.mark(), from) << "the save is on its way";
    ASSERT_NE(editor.bank(model.bank)->patch(model.slots.front())->name(), "SAVED") << "shown written before it left";
    const Bytes during = bankData(editor, model.bank);

    // What the window offers while the save writes, and what each attempt does.
    EXPECT_FALSE(bankWindow.noticeBar()->text("writes").empty()) << "the window says why";
    std::string picture = "bank-writes-";
    for (const char c : model.name.substr(0, model.name.find(',')))
      picture += std::isalnum(static_cast<unsigned char>(c)) ? static_cast<char>(std::tolower(c)) : '-';
    EXPECT_TRUE(saveScreenshot(*bankWindow.window(), picture));
    EXPECT_FALSE(bankWindow.validateAction("send:"));
    EXPECT_FALSE(bankWindow.validateAction("fetch:"));
    EXPECT_FALSE(bankWindow.validateAction("undo:"));
    for (const QString label : {"Send", "Fetch"}) {
      QToolButton* button = toolbarButton(bankWindow.window(), label);
      if (button) {
        EXPECT_FALSE(button->isEnabled()) << label.toStdString();
      }
    }
    const int slot = model.slots.front();
    grid->dragBegan({slot, 0});
    EXPECT_EQ(grid->dragMoved(*grid->dragData({slot, 0}), {slot + 1, 0}, DropOperation::on), Qt::IgnoreAction);
    EXPECT_FALSE(grid->dropped(*grid->dragData({slot, 0}), grid->collectionView(), {slot + 1, 0}, DropOperation::on))
        << "a drag of the slot written";
    EXPECT_FALSE(grid->dropped(*zevudedovPasteboardItem(*saved), nullptr, {slot + 3, 0}, DropOperation::on)) << "a drag of a patch";
    auto other = createBank(bankTruss);
    auto renamed = other->patch(0);
    renamed->setName("OTHER");
    other->setPatch(0, renamed);
    bankWindow.previewer().setZevudedov(other);
    bankWindow.zevudedovSelected(nullptr);
    EXPECT_EQ(bankData(editor, model.bank), during) << "the Load";
    bankWindow.replaceZevudedov(other);
    EXPECT_EQ(bankWindow.presentedAlert(), nullptr) << "the Open asks to overwrite the bank";
    bankWindow.send();
    EXPECT_EQ(bankWindow.presentedAlert(), nullptr) << "the Send asks to overwrite the bank";
    bankWindow.fetch();
    EXPECT_TRUE(bankWindow.shellController()->ownJobs().empty()) << "the Fetch began";
    bankWindow.performAction("undo:", nullptr);
    QApplication::processEvents();
    EXPECT_EQ(bankData(editor, model.bank), during) << "an edit, a Load or an Undo was taken";
    // The backup's window, its sections by the kind of data in them.
    const auto backupDrop = [&](int section) {
      auto* backupGrid = dynamic_cast<BackupEditorController*>(backupWindow->containedController());
      return backupGrid ? backupGrid->dragMoved(*zevudedovPasteboardItem(*saved), {3, section}, DropOperation::on) : Qt::IgnoreAction;
    };
    std::vector<Qt::DropAction> backupDrops;
    if (backupWindow) {
      SCOPED_TRACE("the backup's window");
      EXPECT_FALSE(backupWindow->noticeBar()->text("writes").empty());
      EXPECT_FALSE(backupWindow->validateAction("send:"));
      EXPECT_FALSE(backupWindow->validateAction("fetch:"));
      for (int section = 0; section < 6; ++section) backupDrops.push_back(backupDrop(section));
      backupWindow->send();
      EXPECT_EQ(backupWindow->presentedAlert(), nullptr) << "the Send asks to overwrite the instrument";
    }

    for (int step = 0; step < 3000 && !bankWindow.validateAction("send:"); ++step) w.pass(20ms);
    w.pass(3000ms);
    EXPECT_TRUE(bankWindow.noticeBar()->text("writes").empty()) << "the notice goes with the save";
    EXPECT_TRUE(bankWindow.validateAction("send:"));
    EXPECT_TRUE(bankWindow.validateAction("undo:"));
    if (backupWindow) {
      EXPECT_TRUE(backupWindow->noticeBar()->text("writes").empty());
      EXPECT_TRUE(backupWindow->validateAction("send:"));
      int taking = 0;
      for (int section = 0; section < 6; ++section) {
        if (backupDrop(section) == Qt::IgnoreAction) continue;
        ++taking;
        EXPECT_EQ(backupDrops[static_cast<std::size_t>(section)], Qt::IgnoreAction) << "the backup took a voice during the save";
      }
      EXPECT_GT(taking, 0) << "no section of the backup takes a voice";
    }
    EXPECT_EQ(*refused, 0);
    for (const int written : model.slots) EXPECT_EQ(editor.bank(model.bank)->patch(written)->name(), "SAVED") << "slot " << written;

    // The instrument holds what the window shows and what is stored, each slot heard once.
    const auto shown = editor.bank(model.bank);
    editor.flushState();
    w.pass(1000ms);
    const auto state = readEditorState(editor.stateFile());
    ASSERT_TRUE(state && state->count(editor.map(model.bank)->layoutKey()));
    const Memory stored = memoryOf(model, *createBank(bankTruss, state->at(editor.map(model.bank)->layoutKey())));
    const Memory showing = memoryOf(model, *shown);
    ASSERT_EQ(showing.size(), memory->size());
    for (const auto& [at, data] : showing) {
      std::string where;
      for (std::uint8_t b : at) where += std::to_string(b) + " ";
      EXPECT_EQ(memory->at(at), data) << "the instrument at " << where;
      EXPECT_EQ(stored.at(at), data) << "\"state.json\" at " << where;
    }
    EXPECT_FALSE(heardSince->empty()) << "nothing was written";
    for (const auto& [at, times] : *heardSince) EXPECT_EQ(times, 1) << "heard " << times << " times";

    // Once the save has ended the window takes a drag again.
    grid->dragBegan({slot, 0});
    EXPECT_TRUE(grid->dropped(*grid->dragData({slot, 0}), grid->collectionView(), {slot + 1, 0}, DropOperation::on));
    EXPECT_EQ(editor.bank(model.bank)->patch(slot + 1)->name(), "SAVED");
    bankWindow.window()->close();
    voice.window()->close();
    if (backupWindow) backupWindow->window()->close();
  }
}

}  // namespace BankWritesTests
