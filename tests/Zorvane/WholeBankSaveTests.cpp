// Save to Synth into a bank that the instrument takes only whole: the slot goes out in the whole
// bank, and the module shows it written only once that bank has left; a second save, or an edit
// of the bank, made while it leaves goes out built from the bank with the first write in it.
// Every model whose bank goes only whole, against the bytes that reached the instrument. A
// Cancel of such a save keeps its sheet until the bank has left.

#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "Omberly/ModuleRunFixture.h"
#include "TestPaths.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Midi/RxMidi.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVAPI/Vocabulary/APIError.h"
#include "ZVCore/Editor/BankStateManager.h"
#include "ZVCore/Editor/CompositeStateManager.h"
#include "ZVCore/Editor/EditorStateFile.h"
#include "ZVCore/Editor/SynthEditor.h"
#include "ZVCore/Editor/SysexPatchBank.h"
#include "ZVCore/Editor/TrussExtensions.h"
#include "ZVCore/Midi/RxMidiCommunicator.h"
#include "ZVCore/UI/Librarian/FullRefEditorController.h"
#include "ZVCore/UI/Librarian/SaveToSynth.h"
#include "ZVCore/UI/ModulesWindow/ModuleWindows.h"
#include "ZVCore/UI/Windows/EditorShellController.h"
#include "ZVCore/UI/Windows/EditorWindowController.h"
#include "ZVCore/UI/Windows/MidiCommViewController.h"
#include "ZVCore/UI/Windows/ModuleWindowFactory.h"
#include "ZVCore/UI/ZVLabel.h"
#include "Zorvane/ModuleProviders.h"

namespace WholeBankSaveTests {

using namespace zv;
using namespace std::chrono_literals;

namespace {

const char* const uuid = "2E4A6C8F-1B3D-4F57-9A2C-6E8B0D2F4A61";

/// Every byte that reached the instrument since `from`, in order.
Bytes wireSince(const OmberlyFixtures::ModuleRun& run, std::size_t from) {
  Bytes out;
  for (const auto& packet : run.fake.sentPackets(from)) out.insert(out.end(), packet.bytes.begin(), packet.bytes.end());
  return out;
}

/// Lets the module send until it has sent nothing for three seconds.
void settle(OmberlyFixtures::ModuleRun& run) {
  std::size_t last = run.mark();
  for (auto quiet = 0ms, at = 0ms; quiet < 3s && at < 120s; at += 500ms) {
    run.clock.advanceBy(500ms);
    quiet = run.mark() == last ? quiet + 500ms : 0ms;
    last = run.mark();
  }
}

/// What the module sends for the whole bank `bank` when it is pushed from its window: how
/// this instrument takes that bank.
Bytes pushedWhole(std::shared_ptr<const BasicModuleTruss> truss, const SynthPath& path, const AnySysexPatchBank& bank) {
  OmberlyFixtures::ModuleRun run(std::move(truss), uuid, 89);
  run.editor().changeBank(path, BankChange::replace(clone(bank)), false);
  run.clock.advanceBy(1s);
  const std::size_t from = run.mark();
  run.editor().changeBank(path, BankChange::push());
  settle(run);
  return wireSince(run, from);
}

/// The patch with another value where it has one to change, and another name where it keeps one.
std::shared_ptr<AnySysexPatch> edited(std::shared_ptr<AnySysexPatch> patch) {
  const auto truss = patch->patchTruss();
  const SysexBodyData before = patch->anyBodyData();
  for (const auto& key : truss->allParmKeys()) {
    const Parm* parm = truss->parm(key);
    const auto value = patch->value(key);
    if (!parm || !value) continue;
    const auto range = parm->span.range();
    const int other = *value < range.hi ? *value + 1 : *value - 1;
    if (other < range.lo || other > range.hi) continue;
    patch->setValue(key, other);
    if (patch->anyBodyData() != before) break;
  }
  patch->setName(patch->name() == "SAVED" ? "KEPT" : "SAVED");
  return patch;
}

/// A save of `patch` into `slot` of the bank, as Save to Synth makes it.
void save(SynthEditor& editor, const SynthPath& bank, int slot, std::shared_ptr<AnySysexPatch> patch) {
  std::vector<SynthEditor::MemoryWrite> writes;
  writes.push_back({std::make_pair(bank, BankChange::patchChange({{slot, std::move(patch)}})), {}, "the patch"});
  editor.writeInOrder(std::move(writes), RxMidi::newSendJob());
}

/// Whether the description sends its bank only whole: with every change, or only as a push or a
/// replace.
bool sentOnlyWhole(const MidiTransform& transform) {
  return std::visit(
      [](const auto& c) {
        using Fn = std::decay_t<decltype(c.fn)>;
        return std::holds_alternative<typename Fn::WholeBankCase>(c.fn.kind) ||
               std::holds_alternative<typename Fn::PushReplaceOnlyBankCase>(c.fn.kind);
      },
      transform.kind);
}

/// Whether each message of the bank the description sends whole writes at an address of its own.
bool standsAlone(const MidiTransform& transform) {
  return std::visit(
      [](const auto& c) {
        using Fn = std::decay_t<decltype(c.fn)>;
        if (const auto* w = std::get_if<typename Fn::WholeBankCase>(&c.fn.kind)) return w->fn.messagesStandAlone;
        if (const auto* w = std::get_if<typename Fn::PushReplaceOnlyBankCase>(&c.fn.kind)) return w->fn.messagesStandAlone;
        return false;
      },
      transform.kind);
}

/// Every bank of every model that Save to Synth offers and the instrument takes only whole.
struct WholeBank {
  std::string productId;
  std::shared_ptr<const BasicModuleTruss> truss;
  SynthPath path;
  std::shared_ptr<const BankTruss> bankTruss;
  /// Its name in the sheet's list.
  std::string title;
  /// Its messages are data sets, each at an address of its own.
  bool dataSets = false;
};

std::vector<WholeBank> offeredWholeBanks() {
  std::vector<WholeBank> out;
  for (const auto& entry : Zorvane::moduleProviderTable()) {
    if (!entry.accessor) continue;
    const auto truss = entry.accessor();
    for (const auto& [path, transform] : truss->editorTruss()->midiOuts()) {
      const bool onlyWhole = sentOnlyWhole(transform);
      const auto found = truss->editorTruss()->core().trussMap().find(path);
      const auto bankTruss = found == truss->editorTruss()->core().trussMap().end()
                                 ? nullptr
                                 : std::dynamic_pointer_cast<const BankTruss>(found->second);
      if (!onlyWhole || !bankTruss) continue;
      // Offered: the sheet lists it for a patch of its kind.
      const auto offered = bankInfo(*truss, *bankTruss->anyPatchTruss());
      const auto named = std::find_if(offered.begin(), offered.end(), [&](const auto& bank) { return bank.first == path; });
      if (named == offered.end()) continue;
      out.push_back({std::string(entry.productId), truss, path, bankTruss, named->second, standsAlone(transform)});
    }
  }
  return out;
}

/// The first bank of the model `productId` that `offeredWholeBanks` lists; none where it lists none.
std::optional<WholeBank> offeredWholeBank(const std::string& productId) {
  for (auto& model : offeredWholeBanks()) {
    if (model.productId == productId) return std::move(model);
  }
  return std::nullopt;
}

/// The messages in `bytes`, each from its F0.
std::vector<Bytes> messagesOf(const Bytes& bytes) {
  std::vector<Bytes> out;
  for (std::uint8_t byte : bytes) {
    if (byte == 0xF0 || out.empty()) out.push_back({});
    out.back().push_back(byte);
  }
  return out;
}

/// The bank an instrument holds after the messages it took, read as the model reads a bank:
/// only the messages of its bank's kind, as a file of that bank holds them, from its maker's id
/// to its command; what else came (a message that readies the instrument for the bank) is none
/// of the bank.
std::shared_ptr<SysexPatchBank> bankTaken(const WholeBank& model, const std::vector<Bytes>& messages) {
  const auto kindOf = [](const Bytes& message) {
    return Bytes(message.begin(), message.begin() + std::min<std::ptrdiff_t>(5, std::ssize(message)));
  };
  std::set<Bytes> kinds;
  for (const auto& message : messagesOf(createBank(model.bankTruss)->fileData())) kinds.insert(kindOf(message));
  Bytes dump;
  for (const auto& message : messages) {
    if (kinds.count(kindOf(message))) dump.insert(dump.end(), message.begin(), message.end());
  }
  if (dump.empty()) return nullptr;
  try {
    return createBank(model.bankTruss, dump);
  } catch (const std::exception&) {
    return nullptr;
  }
}

/// The sheet's save of `patch` into slot 2 of the bank.
std::unique_ptr<BasicSynthSaveDelegate> saveSheet(OmberlyFixtures::ModuleRun& run, const WholeBank& model,
                                                  std::shared_ptr<AnySysexPatch> patch) {
  std::vector<SaveRow> rows{{.title = "Voice", .srcPath = {sp::patch}, .patch = std::move(patch), .dest = {model.path, 1}}};
  return std::make_unique<BasicSynthSaveDelegate>(run.module, std::move(rows));
}

/// Saves `patch` into slot 2, which the sheet must offer: the instrument takes the bank the module
/// held, with that slot, whole; and so the module holds it.
void expectSavedWhole(OmberlyFixtures::ModuleRun& run, const WholeBank& model, const std::string& after) {
  SCOPED_TRACE(after);
  const auto before = run.editor().bank(model.path);
  const auto patch = edited(before->patch(1));
  auto sheet = saveSheet(run, model, patch);
  const auto refusal = sheet->refusal();
  ASSERT_FALSE(refusal) << *refusal;
  const std::size_t from = run.mark();
  sheet->saveToSynth();
  settle(run);
  const auto taken = bankTaken(model, run.sent(from));
  ASSERT_TRUE(taken) << "the instrument took no bank it can read";
  auto want = clone(*before);
  want->setPatch(1, patch);
  // A model may write a slot otherwise than the bank holds it, its messages after the bank
  // setting it right where the instrument plays it (the Reface DX's first voice): such a slot
  // is as the model sends it for the bank wanted.
  const auto sentSo = bankTaken(model, messagesOf(pushedWhole(model.truss, model.path, *want)));
  ASSERT_TRUE(sentSo);
  ASSERT_EQ(taken->patchCount(), want->patchCount());
  for (int k = 0; k < taken->patchCount(); ++k) {
    const auto& so = want->patch(k)->fileData() == sentSo->patch(k)->fileData() ? *want : *sentSo;
    EXPECT_EQ(taken->patch(k)->fileData(), so.patch(k)->fileData()) << "slot " << k + 1 << " as the instrument took it";
  }
  EXPECT_EQ(run.editor().bank(model.path)->patch(1)->anyBodyData(), patch->anyBodyData()) << "the module's slot";
}

/// The sheet refuses a save into the bank, saying why, and nothing leaves.
void expectRefused(OmberlyFixtures::ModuleRun& run, const WholeBank& model, const std::string& after) {
  SCOPED_TRACE(after);
  auto sheet = saveSheet(run, model, edited(run.editor().bank(model.path)->patch(1)));
  const auto refusal = sheet->refusal();
  ASSERT_TRUE(refusal) << "a save would send a bank the instrument may not have";
  const std::size_t from = run.mark();
  EXPECT_THROW(sheet->saveToSynth(), ZVError);
  settle(run);
  EXPECT_TRUE(run.sent(from).empty()) << "sent all the same";
}

/// A whole bank sent from its window, as Send or an Open sends it.
void sendWhole(OmberlyFixtures::ModuleRun& run, const WholeBank& model, std::optional<std::shared_ptr<AnySysexPatchBank>> opened = {}) {
  const std::uint64_t job = RxMidi::newSendJob();
  run.editor().changeBank(model.path, opened ? BankChange::replace(*opened, job) : BankChange::push(job));
  settle(run);
}

/// The module switched on again from its state.
void switchOn(OmberlyFixtures::ModuleRun& run, const WholeBank& model) {
  run.module = SynthModule::create(uuid, model.truss,
                                   {.midiEngine = *run.engine,
                                    .patchManager = *run.patchManager,
                                    .mainExecutor = run.main,
                                    .ioExecutor = run.io,
                                    .commandExecutor = &run.cmd});
  run.module->setMidiOut(run.endpointId);
  run.module->setMidiIn(run.endpointId);
  run.clock.advanceBy(2s);
}

/// The module switched off, its state written, and on again from that state.
void restart(OmberlyFixtures::ModuleRun& run, const WholeBank& model) {
  run.module->flushState();
  run.module.reset();
  switchOn(run, model);
}

/// The bank with its first slot edited: a bank that is not the initial one.
std::shared_ptr<AnySysexPatchBank> otherBank(const WholeBank& model) {
  auto bank = createBank(model.bankTruss);
  bank->setPatch(0, edited(bank->patch(0)));
  return bank;
}

}  // namespace

// Save to Synth into a bank that goes only whole is offered once the instrument has the bank: the
// module's initial bank sent whole with Send is the instrument's. A bank the instrument may not
// have is refused: never sent, its Send broken off by the port, opened and its send broken off,
// or loaded and not sent.
TEST(WholeBankSave, EveryModelsWholeBankIsSavedIntoOnceItReachedTheInstrumentWhole) {
  const auto models = offeredWholeBanks();
  for (const auto& model : models) {
    SCOPED_TRACE(model.productId + " " + model.path.stringPath());
    OmberlyFixtures::ModuleRun run(model.truss, uuid, 95);
    expectRefused(run, model, "never fetched, opened or sent");

    run.fake.failSends("the port broke");
    sendWhole(run, model);
    run.fake.failSends(std::nullopt);
    expectRefused(run, model, "a Send that failed");

    sendWhole(run, model);
    expectSavedWhole(run, model, "a Send of the initial bank");

    run.fake.failSends("the port broke");
    sendWhole(run, model, otherBank(model));
    run.fake.failSends(std::nullopt);
    ASSERT_NE(run.editor().bank(model.path)->fileData(), createBank(model.bankTruss)->fileData()) << "the Open took no bank";
    expectRefused(run, model, "an Open whose send failed");

    sendWhole(run, model);
    run.editor().changeBank(model.path, BankChange::replace(createBank(model.bankTruss)), false);
    expectRefused(run, model, "the initial bank loaded after a Send");
  }
  EXPECT_GT(models.size(), 40u);
}

// Over a restart the module keeps which banks the instrument has: one opened equal to the initial
// bank and sent with the Open is still the instrument's, one loaded from the library and never sent
// is not. A state written before the module kept that says nothing of it: neither the initial bank
// nor another is taken as the instrument's, which a Send then gives it.
TEST(WholeBankSave, EveryModelKeepsWhetherTheInstrumentHasItsBankOverARestart) {
  const auto models = offeredWholeBanks();
  for (const auto& model : models) {
    SCOPED_TRACE(model.productId + " " + model.path.stringPath());
    {
      OmberlyFixtures::ModuleRun run(model.truss, uuid, 97);
      sendWhole(run, model, createBank(model.bankTruss));
      restart(run, model);
      expectSavedWhole(run, model, "an Open of the initial bank, then a restart");

      // Loaded, not sent: the instrument still has the bank that went, and saving would replace it.
      run.editor().changeBank(model.path, BankChange::replace(otherBank(model)), false);
      expectRefused(run, model, "a bank loaded and never sent");
      restart(run, model);
      expectRefused(run, model, "a bank loaded and never sent, then a restart");
    }
    const auto key = SynthPath(model.path).layoutKey();
    for (const bool initial : {false, true}) {
      OmberlyFixtures::ModuleRun run(model.truss, uuid, 99);
      const auto file = run.editor().stateFile();
      run.module.reset();
      writeEditorState(file, {{key, initial ? createBank(model.bankTruss)->fileData() : otherBank(model)->fileData()}});
      switchOn(run, model);
      expectRefused(run, model, initial ? "an older state of the initial bank" : "an older state of another bank");
      if (initial) continue;
      sendWhole(run, model);
      expectSavedWhole(run, model, "an older state of another bank, then a Send");
    }
  }
}

// A Load in the bank's window that is not sent leaves the instrument with the bank it had: once
// undone the module holds that bank again, and Save to Synth is offered. A Load made while a
// Send of the bank is on its way is not what arrives.
TEST(WholeBankSave, ALoadUndoneGivesBackTheInstrumentsBankAndOneMadeWhileItsSendLeavesDoesNot) {
  const auto dx7 = offeredWholeBank("omberly.dx7");
  ASSERT_TRUE(dx7);
  const WholeBank& model = *dx7;
  OmberlyFixtures::ModuleRun run(model.truss, uuid, 101);
  sendWhole(run, model, otherBank(model));
  run.editor().changeBank(model.path, BankChange::replace(createBank(model.bankTruss)), false);
  expectRefused(run, model, "a Load");
  auto sheet = saveSheet(run, model, edited(run.editor().bank(model.path)->patch(1)));
  const auto refusal = sheet->refusal();
  ASSERT_TRUE(refusal);
  EXPECT_EQ(refusal->rfind("Voice Bank may not be the instrument's", 0), 0u) << *refusal;
  EXPECT_NE(refusal->find("Send the bank to give the instrument all of it, or fetch the instrument's, then save again."), std::string::npos)
      << *refusal;
  ASSERT_TRUE(run.editor().undoManager(model.path)->undo());
  ASSERT_EQ(run.editor().bank(model.path)->fileData(), otherBank(model)->fileData());
  expectSavedWhole(run, model, "a Load undone");

  // The bank's one message is on its way for more than a second.
  const std::size_t from = run.mark();
  run.editor().changeBank(model.path, BankChange::push(RxMidi::newSendJob()));
  run.clock.advanceBy(300ms);
  ASSERT_GT(run.mark(), from) << "the send has begun";
  run.editor().changeBank(model.path, BankChange::replace(otherBank(model)), false);
  settle(run);
  expectRefused(run, model, "a Load while a Send left");
}

// A backup fetched brings its banks from the instrument: they are the instrument's. A backup
// loaded in its window and not sent brings banks the instrument may not have.
TEST(WholeBankSave, ABackupFetchedBringsTheInstrumentsBanksAndOneLoadedDoesNot) {
  int backups = 0;
  for (const auto& model : offeredWholeBanks()) {
    const auto& composites = model.truss->editorTruss()->compositeMap();
    const auto backup = composites.find({sp::backup});
    if (backup == composites.end()) continue;
    const auto& parts = backup->second->trussPaths();
    if (std::find(parts.begin(), parts.end(), model.path) == parts.end()) continue;
    SCOPED_TRACE(model.productId + " " + model.path.stringPath());
    ++backups;
    OmberlyFixtures::ModuleRun run(model.truss, uuid, 103);
    auto loaded = std::dynamic_pointer_cast<AnyMultiZevudedov>(createZevudedov(backup->second));
    ASSERT_TRUE(loaded);
    loaded->setZevudedov(otherBank(model), model.path);
    run.editor().stateManager<CompositeStateManager>({sp::backup})->input().onNext({MultiSysexChange::replace(loaded), false});
    settle(run);
    ASSERT_EQ(run.editor().bank(model.path)->fileData(), otherBank(model)->fileData()) << "the backup's bank was not loaded";
    expectRefused(run, model, "a backup loaded");

    // The instrument answers each part's request with a dump of its own.
    Bytes theirSlot;
    for (const auto& part : parts) {
      const auto command = model.truss->editorTruss()->fetchCommand(part, run.editor());
      const auto* fetch = command ? std::get_if<RxMidi::Command::Nufetch>(&command->kind) : nullptr;
      if (!fetch) continue;
      std::vector<Bytes> requests;
      for (const auto& step : fetch->steps) {
        if (const auto* request = std::get_if<RxMidi::FetchCommand::RequestMsg>(&step.kind)) requests.push_back(request->message.bytes());
      }
      ASSERT_EQ(requests.size(), 1u) << part.stringPath() << " is asked for in more than one request";
      auto theirs = createZevudedov(model.truss->editorTruss()->core().trussMap().at(part));
      if (auto bank = std::dynamic_pointer_cast<AnySysexPatchBank>(theirs)) {
        bank->setPatch(2, edited(bank->patch(2)));
        if (part == model.path) theirSlot = bank->patch(2)->fileData();
      }
      run.answers[requests.front()] = theirs->fileData();
    }
    ASSERT_FALSE(theirSlot.empty()) << "the bank is not asked for";
    run.editor().fetch({sp::backup});
    run.play(30s);
    ASSERT_EQ(run.editor().bank(model.path)->patch(2)->fileData(), theirSlot) << "the fetched backup's bank was not stored";
    expectSavedWhole(run, model, "a backup fetched");
  }
  EXPECT_GT(backups, 2);
}

// Each model's bank that goes only whole, its second slot saved: the module shows the saved
// patch there only once the instrument has the whole bank with it, what it stores is that bank,
// and an Undo sends the whole bank back with the slot as it was.
TEST(WholeBankSave, EveryModelsWholeBankGetsTheSlotTheModuleShowsWritten) {
  int banks = 0;
  for (const auto& entry : Zorvane::moduleProviderTable()) {
    if (!entry.accessor) continue;
    const auto truss = entry.accessor();
    std::vector<SynthPath> whole;
    for (const auto& [path, transform] : truss->editorTruss()->midiOuts()) {
      const bool onlyWhole = sentOnlyWhole(transform);
      if (onlyWhole) whole.push_back(path);
    }
    for (const SynthPath& path : whole) {
      const auto bankTruss = std::dynamic_pointer_cast<const BankTruss>(truss->editorTruss()->core().trussMap().at(path));
      OmberlyFixtures::ModuleRun run(truss, uuid, 87);
      SynthEditor& editor = run.editor();
      SCOPED_TRACE(std::string(entry.productId) + " " + path.stringPath());
      ++banks;
      // The bank the instrument holds, as after a fetch of it.
      editor.changeBank(path, BankChange::replace(createBank(bankTruss)), false);
      editor.stateManager<BankStateManager>(path)->markHeldByInstrument();
      const SysexBodyData before = editor.bank(path)->patch(1)->anyBodyData();
      const auto patch = edited(editor.bank(path)->patch(1));
      ASSERT_NE(patch->anyBodyData(), before) << "the patch takes no other value";
      const std::size_t from = run.mark();
      save(editor, path, 1, patch);
      for (int step = 0; step < 1000 && run.mark() == from; ++step) run.clock.advanceBy(1ms);
      const SysexBodyData early = editor.bank(path)->patch(1)->anyBodyData();
      settle(run);
      // Unless the whole bank left in its first event.
      if (run.mark() - from > 1) {
        EXPECT_EQ(early, before) << "shown written before it left";
      }
      const auto shown = editor.bank(path);
      EXPECT_EQ(shown->patch(1)->anyBodyData(), patch->anyBodyData()) << "the module's slot";
      const Bytes wire = wireSince(run, from);
      ASSERT_FALSE(wire.empty()) << "nothing reached the instrument";
      EXPECT_EQ(wire, pushedWhole(truss, path, *shown)) << "what left is not the bank the module shows";
      editor.flushState();
      run.clock.advanceBy(1s);
      const auto state = readEditorState(editor.stateFile());
      ASSERT_TRUE(state);
      const auto key = editor.map(path)->layoutKey();
      ASSERT_TRUE(state->count(key)) << key;
      EXPECT_EQ(state->at(key), shown->fileData()) << "the stored bank is the one that left";

      // Undone, the slot goes back, on the instrument as in the window: the whole bank again.
      const std::size_t undone = run.mark();
      ASSERT_TRUE(editor.undoManager(path)->undo());
      settle(run);
      const auto back = editor.bank(path);
      EXPECT_EQ(back->patch(1)->anyBodyData(), before) << "the undo of the save";
      EXPECT_EQ(wireSince(run, undone), pushedWhole(truss, path, *back)) << "what the undo sent is not the bank the module shows";
    }
  }
  EXPECT_GT(banks, 40);
}

// A DX7's bank fetched from a real dump: Save to Synth into slot 3 and, while its 4,104-byte
// message leaves, a save into slot 5, or a swap of slot 31 with 32 or of 3 with 4 that reaches
// the bank all the same (its window takes none meanwhile). The instrument's last bank is what
// the window shows and what is stored.
TEST(WholeBankSave, ASaveBesideAnotherSaveOrADragOfItsBankLeavesWhatTheWindowShows) {
  std::ifstream in(std::filesystem::path("/usr/share/hexter") / "dx7_roms.dx7", std::ios::binary);
  const Bytes packed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GE(packed.size(), 4096u) << "hexter is not installed";
  // Its bulk dump on channel 1: the format, the size, the packed voices, their checksum.
  Bytes dump{0xF0, 0x43, 0x00, 0x09, 0x20, 0x00};
  dump.insert(dump.end(), packed.begin(), packed.begin() + 4096);
  int sum = 0;
  for (auto k = packed.begin(); k != packed.begin() + 4096; ++k) sum += *k;
  dump.push_back(static_cast<std::uint8_t>((128 - (sum & 0x7F)) & 0x7F));
  dump.push_back(0xF7);
  std::shared_ptr<const BasicModuleTruss> dx7;
  for (const auto& entry : Zorvane::moduleProviderTable()) {
    if (entry.productId == "omberly.dx7") dx7 = entry.accessor();
  }
  ASSERT_TRUE(dx7);
  const SynthPath voices{sp::bank};
  for (const std::string beside : {"a save into slot 5", "a drag of 31 onto 32", "a drag of 3 onto 4"}) {
    SCOPED_TRACE(beside);
    OmberlyFixtures::ModuleRun run(dx7, uuid, 91);
    SynthEditor& editor = run.editor();
    const auto truss = std::dynamic_pointer_cast<const BankTruss>(editor.truss(voices));
    editor.changeBank(voices, BankChange::replace(createBank(truss, dump)), false);
    editor.stateManager<BankStateManager>(voices)->markHeldByInstrument();
    run.clock.advanceBy(1s);
    const std::string brass = editor.bank(voices)->patch(2)->name();
    auto voiceA = editor.patch({sp::patch});
    voiceA->setName("VOICE A");
    const std::size_t from = run.mark();
    save(editor, voices, 2, voiceA);
    run.clock.advanceBy(400ms);
    ASSERT_GT(run.mark(), from) << "the first save is on its way";
    if (beside == "a save into slot 5") {
      auto voiceB = editor.patch({sp::patch});
      voiceB->setName("VOICE B");
      save(editor, voices, 4, voiceB);
    } else {
      const bool saved = beside == "a drag of 3 onto 4";
      editor.stateManager<BankStateManager>(voices)->changeInWindow(BankChange::patchSwap(saved ? 2 : 30, saved ? 3 : 31));
    }
    settle(run);
    // The last bank the instrument took.
    std::optional<Bytes> last;
    Bytes open;
    for (const auto& packet : run.fake.sentPackets(from)) {
      for (std::uint8_t byte : packet.bytes) {
        if (byte == 0xF0) open.clear();
        open.push_back(byte);
        if (byte != 0xF7) continue;
        if (open.size() == 4104 && open[1] == 0x43 && open[2] == 0x00 && open[3] == 0x09) last = open;
        open.clear();
      }
    }
    ASSERT_TRUE(last) << "no bank reached the instrument";
    const auto held = createBank(truss, *last);
    const auto shown = editor.bank(voices);
    editor.flushState();
    run.clock.advanceBy(1s);
    const auto state = readEditorState(editor.stateFile());
    ASSERT_TRUE(state && state->count(editor.map(voices)->layoutKey()));
    const auto stored = createBank(truss, state->at(editor.map(voices)->layoutKey()));
    for (int k = 0; k < 32; ++k) {
      EXPECT_EQ(held->patch(k)->anyBodyData(), shown->patch(k)->anyBodyData())
          << "slot " << k + 1 << ": the instrument holds " << held->patch(k)->name() << ", the window shows " << shown->patch(k)->name();
      EXPECT_EQ(stored->patch(k)->anyBodyData(), shown->patch(k)->anyBodyData()) << "slot " << k + 1 << " as stored";
    }
    // The write lands on its slot, whatever was dragged there meanwhile.
    EXPECT_EQ(held->patch(2)->name(), "VOICE A") << "slot 3 holds " << held->patch(2)->name() << ", not the saved voice";
    if (beside == "a save into slot 5") {
      EXPECT_EQ(held->patch(4)->name(), "VOICE B");
    }
    if (beside == "a drag of 3 onto 4") {
      EXPECT_EQ(held->patch(3)->name(), brass) << "what was dragged onto slot 4";
    }
  }
}

/// A module whose bank the instrument holds, and the window of its patch at `patch`, the key
/// window, from which Save to Synth writes the whole bank.
struct SavingWindow {
  std::shared_ptr<const BasicModuleTruss> truss;
  OmberlyFixtures::ModuleRun run;
  ModuleWindows windows;
  const SynthPath bank{sp::bank};
  EditorModuleWindow* held = nullptr;

  SavingWindow(const std::string& productId, std::int32_t endpoint)
      : truss(offeredTruss(productId)),
        run(truss, uuid, endpoint),
        windows(moduleWindowFactory(
            {.main = run.main, .engine = *run.engine, .fullRefEditor = []() -> ViewController* { return new FullRefEditorController; }})) {
    SynthEditor& editor = run.editor();
    editor.changeBank(bank, BankChange::replace(createBank(std::dynamic_pointer_cast<const BankTruss>(editor.truss(bank)))), false);
    editor.stateManager<BankStateManager>(bank)->markHeldByInstrument();
    if (const auto at = run.module->moduleTruss()->indexPath(SynthPath{sp::patch})) {
      held = dynamic_cast<EditorModuleWindow*>(windows.windowController(run.module, *at));
    }
    if (held) shell().setIsKeyWindow([] { return true; });
  }
  static std::shared_ptr<const BasicModuleTruss> offeredTruss(const std::string& productId) {
    for (const auto& entry : Zorvane::moduleProviderTable()) {
      if (entry.productId == productId && entry.accessor) return entry.accessor();
    }
    return nullptr;
  }
  EditorWindowController& window() { return held->controller(); }
  EditorShellController& shell() { return *window().shellController(); }
  /// Presses Save in the window's Save to Synth sheet, as it comes; answers the mark of the
  /// wire before the save, or none where the sheet did not come.
  std::optional<std::size_t> save() {
    window().performAction("synthSaveClick:", nullptr);
    auto* sheet = window().window()->findChild<BasicSynthSaveController*>();
    if (!sheet) return std::nullopt;
    const std::size_t from = run.mark();
    sheet->saveButton()->click();
    delete sheet;
    return from;
  }
  /// What the account over the window says, once the save has ended.
  std::string account() {
    QWidget* notice = shell().cancelNotice();
    std::string text;
    if (notice) {
      for (auto* label : notice->findChildren<QLabel*>()) text += label->text().toStdString() + "\n";
    }
    return text;
  }
};

// The D-50's Save to Synth from its Patch window: the whole bank, well over a hundred messages
// paced for the instrument, one object. Cancel 8 s in lets it finish: the sheet stays, saying that
// what is on its way is being finished, for as long as the bank leaves, and goes once it has;
// the account then says the save completed.
TEST(WholeBankSave, ACancelOfAWholeBankKeepsItsSheetUntilTheBankHasLeft) {
  SavingWindow w("velkor.d50", 93);
  ASSERT_TRUE(w.truss && w.held);
  OmberlyFixtures::ModuleRun& run = w.run;
  EditorShellController& shell = w.shell();
  const auto from = w.save();
  ASSERT_TRUE(from);
  run.clock.advanceBy(8s);
  MidiCommViewController* sheet = shell.transferSheet();
  ASSERT_NE(sheet, nullptr) << "no sheet 8 s into the save";
  const std::size_t before = run.mark();
  sheet->cancel();
  std::size_t last = run.mark();
  int quiet = 0, leaving = 0;
  bool counted = false;
  for (int step = 0; step < 600 && quiet < 20; ++step) {
    run.clock.advanceBy(100ms);
    const bool moved = run.mark() != last;
    last = run.mark();
    quiet = moved ? 0 : quiet + 1;
    if (!moved) continue;
    ++leaving;
    MidiCommViewController* shown = shell.transferSheet();
    ASSERT_NE(shown, nullptr) << "the sheet went while the bank was still leaving, " << (run.mark() - before)
                              << " packets after the Cancel";
    EXPECT_TRUE(shown->isVisible());
    const std::string says = shown->statusLabel()->text().value_or("");
    EXPECT_EQ(says.rfind("Finishing what is on its way...", 0), 0u) << says;
    counted = counted || says.find(" bytes sent)") != std::string::npos;
    if (leaving == 40) {
      QDir().mkpath(ZV_SCREENSHOT_DIR);
      EXPECT_TRUE(shown->grab().save(QString(ZV_SCREENSHOT_DIR) + "/whole-bank-cancel-finishing.png"));
    }
  }
  EXPECT_GT(leaving, 50) << "the bank had nearly left at the Cancel";
  EXPECT_TRUE(counted) << "the sheet never counted the bytes on their way";
  EXPECT_EQ(shell.transferSheet(), nullptr) << "the sheet stays after the bank has left";
  // The bank left whole, as the instrument takes it.
  EXPECT_EQ(wireSince(run, *from), pushedWhole(w.truss, w.bank, *run.editor().bank(w.bank)));
  EXPECT_NE(w.account().find("Complete!"), std::string::npos) << w.account();
}

// The DX7's Save to Synth, its bank on its way, canceled on a MIDI system that can no longer tell
// whether what it was handed arrived: the bank leaves whole and nothing goes again. The account
// says it went out and that whether it arrived is not known, never that nothing was written; the
// slot is not shown written, and the bank is no longer taken for the instrument's.
TEST(WholeBankSave, ASaveCanceledInDoubtSaysItWentOut) {
  SavingWindow w("omberly.dx7", 96);
  ASSERT_TRUE(w.truss && w.held);
  OmberlyFixtures::ModuleRun& run = w.run;
  SynthEditor& editor = run.editor();
  const auto before = editor.bank(w.bank)->anyBodyData();
  w.held->showWindow();
  w.window().window()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w.window().window()));
  run.fake.doubtSends(true);
  const auto from = w.save();
  ASSERT_TRUE(from);
  run.clock.advanceBy(300ms);
  ASSERT_GT(run.mark(), *from) << "the bank is on its way";
  // As the window system hands the key to the window the musician is in.
  QTest::keyClick(w.window().window()->windowHandle(), Qt::Key_Escape);
  for (int k = 0; k < 100 && w.account().empty(); ++k) {
    run.clock.advanceBy(100ms);
    QApplication::processEvents();
  }
  run.fake.doubtSends(false);
  const std::string text = w.account();
  EXPECT_NE(text.find("Canceled."), std::string::npos) << text;
  EXPECT_NE(text.find("Went out, but whether it arrived is not known: "), std::string::npos) << text;
  EXPECT_EQ(text.find("Nothing was written"), std::string::npos) << text;
  EXPECT_EQ(wireSince(run, *from).size(), 4104u) << "something went again, or the bank did not leave whole";
  EXPECT_EQ(editor.bank(w.bank)->anyBodyData(), before) << "a slot is shown written";
  EXPECT_FALSE(editor.instrumentHasBank(w.bank));
}

// The DX7's Save to Synth from its Voice window: the whole bank, one 4,104-byte message that
// cannot stop half way. Escape in the window 0.3 s in, before the save's sheet is due: the sheet
// comes within a moment, saying that what is on its way is being finished, stays for as long as
// the bank leaves, and goes once it has; the account then says the save completed.
TEST(WholeBankSave, EscapeBeforeTheSheetShowsTheFinishingSheetUntilTheBankHasLeft) {
  SavingWindow w("omberly.dx7", 95);
  ASSERT_TRUE(w.truss && w.held);
  OmberlyFixtures::ModuleRun& run = w.run;
  EditorWindowController& window = w.window();
  EditorShellController& shell = w.shell();
  w.held->showWindow();
  window.window()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.window()));
  const auto saved = w.save();
  ASSERT_TRUE(saved);
  const std::size_t from = *saved;
  run.clock.advanceBy(300ms);
  ASSERT_GT(run.mark(), from) << "the bank is on its way";
  ASSERT_EQ(shell.presented(), nullptr) << "the save's sheet came before the Escape";
  // As the window system hands the key to the window the musician is in.
  QTest::keyClick(window.window()->windowHandle(), Qt::Key_Escape);
  const std::size_t atEscape = run.mark();
  // The DX7 takes its 32 voices in one message.
  constexpr std::size_t bankBytes = 4104;
  int leaving = 0;
  bool counted = false, pictured = false;
  for (auto since = 20ms; since < 10s && wireSince(run, from).size() < bankBytes; since += 20ms) {
    run.clock.advanceBy(20ms);
    QApplication::processEvents();
    // Past the moment the sheet may take to come, and while the bank still leaves.
    if (since < EditorShellController::finishingSheetDelay + 20ms || wireSince(run, from).size() >= bankBytes) continue;
    ++leaving;
    MidiCommViewController* shown = shell.transferSheet();
    ASSERT_NE(shown, nullptr) << "no sheet while the bank leaves, " << (run.mark() - atEscape) << " packets after the Escape";
    EXPECT_TRUE(shown->isVisible());
    const std::string says = shown->statusLabel()->text().value_or("");
    EXPECT_EQ(says.rfind("Finishing what is on its way...", 0), 0u) << says;
    EXPECT_FALSE(shown->cancelButton()->isEnabled()) << "nothing more to cancel";
    counted = counted || says.find(" bytes sent)") != std::string::npos;
    if (!pictured && leaving == 10) {
      QDir().mkpath(ZV_SCREENSHOT_DIR);
      pictured = shown->window()->grab().save(QString(ZV_SCREENSHOT_DIR) + "/whole-bank-escape-finishing.png");
      EXPECT_TRUE(pictured);
    }
  }
  run.clock.advanceBy(1s);
  QApplication::processEvents();
  EXPECT_GT(leaving, 10) << "the bank had nearly left at the Escape";
  EXPECT_TRUE(counted) << "the sheet never counted the bytes on their way";
  EXPECT_EQ(shell.transferSheet(), nullptr) << "the sheet stays after the bank has left";
  EXPECT_EQ(wireSince(run, from), pushedWhole(w.truss, w.bank, *run.editor().bank(w.bank))) << "the bank did not leave whole";
  const std::string text = w.account();
  EXPECT_NE(text.find("Complete!"), std::string::npos) << text;
  EXPECT_NE(text.find("The save completed before it could stop."), std::string::npos) << text;
}

namespace {

/// Where a save's port breaks: inside the bank's first message, or half way into the message after
/// the first of the bank's own kind.
enum class Cut { insideFirstMessage, afterABankMessage };

/// The whole messages that reached the instrument since `from`: it takes no message cut off.
std::vector<Bytes> wholeSince(const OmberlyFixtures::ModuleRun& run, std::size_t from) {
  std::vector<Bytes> out;
  for (auto& message : run.sent(from)) {
    if (message.size() > 1 && message.front() == 0xF0 && message.back() == 0xF7) out.push_back(std::move(message));
  }
  return out;
}

/// How many bytes of the bank as it leaves come before the cut, and how many of its messages
/// reach the instrument whole before it; none where the bank has no message after one of its own
/// kind.
std::optional<std::pair<std::size_t, std::size_t>> cutPoint(const WholeBank& model, const std::vector<Bytes>& messages, Cut cut) {
  if (messages.empty()) return std::nullopt;
  if (cut == Cut::insideFirstMessage) return std::make_pair(std::max<std::size_t>(1, messages.front().size() / 2), std::size_t{0});
  std::set<Bytes> kinds;
  const auto kindOf = [](const Bytes& message) {
    return Bytes(message.begin(), message.begin() + std::min<std::ptrdiff_t>(5, std::ssize(message)));
  };
  for (const auto& message : messagesOf(createBank(model.bankTruss)->fileData())) kinds.insert(kindOf(message));
  std::size_t before = 0;
  for (std::size_t k = 0; k + 1 < messages.size(); ++k) {
    before += messages[k].size();
    if (kinds.count(kindOf(messages[k]))) return std::make_pair(before + messages[k + 1].size() / 2, k + 1);
  }
  return std::nullopt;
}

}  // namespace

/// The window of a model's bank, made the key window, over its run.
struct BankWindow {
  std::unique_ptr<ModuleWindows> windows;
  EditorModuleWindow* held = nullptr;

  BankWindow(OmberlyFixtures::ModuleRun& run, const WholeBank& model)
      : windows(std::make_unique<ModuleWindows>(moduleWindowFactory(
            {.main = run.main, .engine = *run.engine, .fullRefEditor = []() -> ViewController* { return new FullRefEditorController; }}))) {
    if (const auto at = run.module->moduleTruss()->indexPath(model.path)) {
      held = dynamic_cast<EditorModuleWindow*>(windows->windowController(run.module, *at));
    }
    if (held) shell().setIsKeyWindow([] { return true; });
  }
  EditorWindowController& window() { return held->controller(); }
  EditorShellController& shell() { return *window().shellController(); }
};

/// The module holds `bank` in the model's bank as after a fetch of it: the instrument's.
void holdAsFetched(OmberlyFixtures::ModuleRun& run, const WholeBank& model, const AnySysexPatchBank& bank) {
  run.editor().changeBank(model.path, BankChange::replace(clone(bank)), false);
  run.editor().stateManager<BankStateManager>(model.path)->markHeldByInstrument();
  settle(run);
}

// Each model's bank that goes only whole, its Save to Synth from the bank's window cut off by the
// port: once a message of the bank has reached the instrument whole, the failed sheet says the
// bank was written in part for the save, never that nothing was; the module does not show the slot written,
// and no longer takes the bank for the instrument's, saying why, also after a restart. Cut inside
// the bank's first message, which the instrument never takes, the sheet still says that nothing
// was written, and the bank is still the instrument's.
TEST(WholeBankSave, EveryModelsWholeBankSaveCutOffSaysWhatOfItTheInstrumentTook) {
  int partly = 0;
  bool pictured = false;
  for (const auto& model : offeredWholeBanks()) {
    // The bank the instrument holds, and how it leaves with the slot saved.
    const auto before = createBank(model.bankTruss);
    const auto patch = edited(before->patch(1));
    auto want = clone(*before);
    want->setPatch(1, patch);
    const auto messages = messagesOf(pushedWhole(model.truss, model.path, *want));
    for (const Cut cut : {Cut::insideFirstMessage, Cut::afterABankMessage}) {
      SCOPED_TRACE(model.productId + " " + model.path.stringPath() +
                   (cut == Cut::insideFirstMessage ? ", inside its first message" : ", after a message of the bank"));
      const auto point = cutPoint(model, messages, cut);
      if (!point) continue;  // the bank is one message
      OmberlyFixtures::ModuleRun run(model.truss, uuid, 107);
      BankWindow bankWindow(run, model);
      ASSERT_TRUE(bankWindow.held) << "the bank has no window";
      EditorWindowController& window = bankWindow.window();
      EditorShellController& shell = bankWindow.shell();
      SynthEditor& editor = run.editor();
      holdAsFetched(run, model, *before);
      auto sheet = saveSheet(run, model, patch);
      ASSERT_FALSE(sheet->refusal()) << *sheet->refusal();
      const std::size_t from = run.mark();
      run.fake.failSendsAfter(point->first, "the port broke");
      sheet->saveToSynth(window.newSend());
      settle(run);
      run.fake.failSends(std::nullopt);
      run.play(1s);

      // What the instrument took: the bank's first messages as the module sends it whole.
      const auto taken = wholeSince(run, from);
      EXPECT_EQ(taken, std::vector<Bytes>(messages.begin(), messages.begin() + static_cast<std::ptrdiff_t>(point->second)));
      const auto* shown = shell.transferSheet();
      ASSERT_TRUE(shown && shown->holdsFailure()) << "no failed sheet";
      EXPECT_EQ(shown->statusLabel()->text().value_or(""), "Failed.");
      const std::string detail = shown->detailLabel()->text().toStdString();
      EXPECT_EQ(editor.bank(model.path)->patch(1)->anyBodyData(), before->patch(1)->anyBodyData()) << "the slot is shown written";
      if (cut == Cut::insideFirstMessage) {
        EXPECT_NE(detail.find("\nNothing was written."), std::string::npos) << detail;
        EXPECT_TRUE(editor.instrumentHasBank(model.path)) << "nothing reached the instrument, yet its bank is not the module's";
        continue;
      }
      ++partly;
      // A bank of data sets is told by them: those that arrived whole and those that did not.
      const std::string part = model.dataSets ? std::to_string(point->second) + " of its " + std::to_string(messages.size()) + " data sets"
                                              : std::string("in part");
      EXPECT_NE(detail.find("\nPartly written: " + model.title + " (" + part + "), for Voice into "), std::string::npos) << detail;
      if (model.dataSets) {
        const std::string rest = std::to_string(messages.size() - point->second) + " of its " + std::to_string(messages.size()) +
                                 " data sets";
        EXPECT_NE(detail.find("\nNot written: " + model.title + " (" + rest + "), for Voice into "), std::string::npos) << detail;
      }
      EXPECT_EQ(detail.find("Nothing was written"), std::string::npos) << detail;
      EXPECT_FALSE(editor.instrumentHasBank(model.path)) << "the bank the instrument took part of the save into is still its own";
      const std::string cutOff = " may not be the instrument's: a save into it broke off after part of the bank had reached the instrument";
      const auto refusal = saveSheet(run, model, patch)->refusal();
      ASSERT_TRUE(refusal);
      EXPECT_NE(refusal->find(cutOff), std::string::npos) << *refusal;
      if (!pictured && model.productId == "velkor.d50") {
        QDir().mkpath(ZV_SCREENSHOT_DIR);
        pictured = shell.presented()->grab().save(QString(ZV_SCREENSHOT_DIR) + "/whole-bank-save-partly-written.png");
        EXPECT_TRUE(pictured);
      }
      bankWindow.windows.reset();
      restart(run, model);
      const auto afterRestart = saveSheet(run, model, patch)->refusal();
      ASSERT_TRUE(afterRestart) << "the bank is the instrument's after a restart";
      EXPECT_NE(afterRestart->find(cutOff), std::string::npos) << *afterRestart;
    }
  }
  EXPECT_GT(partly, 10);
  EXPECT_TRUE(pictured);
}

// A save into a bank the instrument takes only whole, on a MIDI system that can never tell whether
// what it was handed arrived (a server that keeps missing cycles): the bank goes out whole time
// after time, then the send gives up. The sheet says it went out and that its arrival is not
// known, never that nothing was written; the window shows the slot as before; and the bank, which
// the instrument may have taken, is no longer taken for the instrument's.
TEST(WholeBankSave, ASaveLeftInDoubtSaysItWentOutAndTheBankIsNoLongerTheInstruments) {
  const auto dx7 = offeredWholeBank("omberly.dx7");
  ASSERT_TRUE(dx7);
  const WholeBank& model = *dx7;
  OmberlyFixtures::ModuleRun run(model.truss, uuid, 108);
  BankWindow bankWindow(run, model);
  ASSERT_TRUE(bankWindow.held) << "the bank has no window";
  EditorWindowController& window = bankWindow.window();
  EditorShellController& shell = bankWindow.shell();
  SynthEditor& editor = run.editor();
  const auto before = createBank(model.bankTruss);
  holdAsFetched(run, model, *before);
  const auto patch = edited(before->patch(1));
  auto sheet = saveSheet(run, model, patch);
  ASSERT_FALSE(sheet->refusal()) << *sheet->refusal();
  // Whatever has left is in doubt at the system's next look.
  run.fake.doubtSends(true);
  sheet->saveToSynth(window.newSend());
  for (int k = 0; k < 600 && !(shell.transferSheet() && shell.transferSheet()->holdsFailure()); ++k) run.play(1s);
  run.fake.doubtSends(false);
  const auto* shown = shell.transferSheet();
  ASSERT_TRUE(shown && shown->holdsFailure()) << "no failed sheet";
  const std::string detail = shown->detailLabel()->text().toStdString();
  EXPECT_NE(detail.find(RxMidiCommunicator::unsureDestination), std::string::npos) << detail;
  EXPECT_NE(detail.find("\nWent out, but whether it arrived is not known: "), std::string::npos) << detail;
  EXPECT_EQ(detail.find("Nothing was written"), std::string::npos) << detail;
  EXPECT_EQ(editor.bank(model.path)->patch(1)->anyBodyData(), before->patch(1)->anyBodyData()) << "the slot is shown written";
  EXPECT_FALSE(editor.instrumentHasBank(model.path)) << "the bank the instrument may have taken the save into is still its own";
  // Its one message went out whole: nothing of it is known to have broken off.
  const std::string inDoubt = model.title +
                              " may not be the instrument's: what a save into it sent went out with no word whether it arrived, so "
                              "the instrument may hold that save, or part of it, where this module holds what was there before.";
  const auto refusal = [&] { return saveSheet(run, model, patch)->refusal().value_or(""); };
  EXPECT_NE(refusal().find(inDoubt), std::string::npos) << refusal();
  bankWindow.windows.reset();
  restart(run, model);
  EXPECT_NE(refusal().find(inDoubt), std::string::npos) << "after a restart: " << refusal();
}

/// The words of a refusal after a Send of the bank cut off, and after an Undo past one.
const std::string sendCutWords =
    " may not be the instrument's: a Send of it broke off, or ended not knowing whether all of it arrived, "
    "after part of it may have reached the instrument, so the instrument may hold some of this bank beside "
    "what it held before.";
const std::string undoneAfterCutWords =
    " may not be the instrument's: it came back with an Undo after what this module sent into the instrument's bank broke off, or "
    "ended not knowing whether all of it arrived, so the instrument may hold part of what was sent.";

// Each model's bank that goes only whole, as after a fetch, another bank loaded and sent, then the
// Load undone: the fetched bank is the instrument's again only where nothing of that Send reached
// the instrument, the port refusing it at its first byte or breaking it off inside the bank's only
// message. Broken off after a message of it arrived whole, the instrument may hold part of the
// loaded bank over the fetched one: a save, which would send the fetched bank whole over it, is
// refused, saying so, also after a restart.
TEST(WholeBankSave, EveryModelsLoadUndoneAfterItsSendBrokeOffGivesTheMarkBackOnlyWhereNothingArrived) {
  int cut = 0;
  for (const auto& model : offeredWholeBanks()) {
    SCOPED_TRACE(model.productId + " " + model.path.stringPath());
    const auto loaded = createBank(model.bankTruss);
    const auto messages = messagesOf(pushedWhole(model.truss, model.path, *loaded));
    const auto afterAMessage = cutPoint(model, messages, Cut::afterABankMessage);
    const auto point = afterAMessage ? afterAMessage : cutPoint(model, messages, Cut::insideFirstMessage);
    ASSERT_TRUE(point);
    OmberlyFixtures::ModuleRun run(model.truss, uuid, 109);
    SynthEditor& editor = run.editor();
    const auto fetch = [&] {
      editor.changeBank(model.path, BankChange::replace(otherBank(model)), false);
      editor.stateManager<BankStateManager>(model.path)->markHeldByInstrument();
    };
    const auto loadSendUndo = [&](std::optional<std::size_t> cutAfter) {
      fetch();
      editor.changeBank(model.path, BankChange::replace(clone(*loaded)), false);
      const std::size_t from = run.mark();
      if (cutAfter) run.fake.failSendsAfter(*cutAfter, "the port broke");
      else run.fake.failSends("the port broke");
      sendWhole(run, model);
      run.fake.failSends(std::nullopt);
      ASSERT_EQ(wholeSince(run, from).size(), cutAfter ? point->second : 0u);
      ASSERT_TRUE(editor.undoManager(model.path)->undo());
      ASSERT_EQ(editor.bank(model.path)->fileData(), otherBank(model)->fileData()) << "the Load was not undone";
    };

    loadSendUndo(std::nullopt);
    expectSavedWhole(run, model, "its Send refused at its first byte");

    loadSendUndo(point->first);
    if (!afterAMessage) {
      expectSavedWhole(run, model, "its Send broken off inside its only message");
      continue;
    }
    ++cut;
    // The module's editor, not `editor`: the restart below ends that one with its module.
    const auto refusal = [&] { return saveSheet(run, model, edited(run.editor().bank(model.path)->patch(1)))->refusal().value_or(""); };
    EXPECT_NE(refusal().find(model.title + undoneAfterCutWords), std::string::npos) << refusal();
    expectRefused(run, model, "its Send broken off after a message of it arrived");
    restart(run, model);
    EXPECT_NE(refusal().find(model.title + undoneAfterCutWords), std::string::npos) << "after a restart: " << refusal();
  }
  EXPECT_GT(cut, 10);
}

/// The words of a refusal after an Undo made while a Send into the bank was on its way.
const std::string undoneDuringSendWords =
    " may not be the instrument's: it came back with an Undo while what this module sent into the instrument's bank was on its "
    "way, so the instrument may hold what was sent, or part of it.";

// Each model's bank that goes only whole, as after a fetch, another bank loaded and sent, and the
// Load undone while that Send is on its way: what of the Send arrives after the Undo goes over
// the fetched bank. Sent whole, or broken off after a message of it arrived, the module does not
// take the fetched bank for the instrument's, saying why, also after a restart. Broken off inside
// the bank's only message, nothing of it arrived, and the fetched bank is the instrument's again.
TEST(WholeBankSave, EveryModelsLoadUndoneWhileItsSendLeavesGivesTheMarkBackOnlyWhereNothingArrived) {
  int cut = 0;
  for (const auto& model : offeredWholeBanks()) {
    SCOPED_TRACE(model.productId + " " + model.path.stringPath());
    const auto loaded = createBank(model.bankTruss);
    const auto messages = messagesOf(pushedWhole(model.truss, model.path, *loaded));
    const auto afterAMessage = cutPoint(model, messages, Cut::afterABankMessage);
    const auto point = afterAMessage ? afterAMessage : cutPoint(model, messages, Cut::insideFirstMessage);
    ASSERT_TRUE(point);
    OmberlyFixtures::ModuleRun run(model.truss, uuid, 117);
    const auto refusal = [&] { return saveSheet(run, model, edited(run.editor().bank(model.path)->patch(1)))->refusal().value_or(""); };
    // Fetched, the other bank loaded and sent, the Load undone once bytes of the Send have left.
    const auto undoWhileItLeaves = [&](std::optional<std::size_t> cutAfter) {
      run.editor().changeBank(model.path, BankChange::replace(otherBank(model)), false);
      run.editor().stateManager<BankStateManager>(model.path)->markHeldByInstrument();
      run.editor().changeBank(model.path, BankChange::replace(clone(*loaded)), false);
      if (cutAfter) run.fake.failSendsAfter(*cutAfter, "the port broke");
      const std::uint64_t job = RxMidi::newSendJob();
      bool ended = false;
      auto watch = run.editor().status().subscribe([&](const RxMidi::Status& status) {
        const auto* finished = std::get_if<RxMidi::Status::Nufinished>(&status.kind);
        ended = ended || (status.job() == job &&
                          ((finished && finished->remaining == 0) || std::holds_alternative<RxMidi::Status::Failed>(status.kind) ||
                           std::holds_alternative<RxMidi::Status::Canceled>(status.kind)));
      });
      const std::size_t from = run.mark();
      run.editor().changeBank(model.path, BankChange::push(job));
      for (int step = 0; step < 2000 && run.mark() == from; ++step) run.clock.advanceBy(1ms);
      ASSERT_GT(run.mark(), from) << "the Send did not begin";
      ASSERT_FALSE(ended) << "the Send ended before the Undo";
      ASSERT_TRUE(run.editor().undoManager(model.path)->undo());
      ASSERT_EQ(run.editor().bank(model.path)->fileData(), otherBank(model)->fileData()) << "the Load was not undone";
      settle(run);
      run.fake.failSends(std::nullopt);
      watch.dispose();
      EXPECT_TRUE(ended) << "the Send never ended";
      if (cutAfter) {
        ASSERT_EQ(wholeSince(run, from).size(), point->second);
        return;
      }
      // The instrument took the loaded bank whole, whatever the model sends beside it.
      const auto taken = bankTaken(model, run.sent(from));
      ASSERT_TRUE(taken) << "the instrument took no bank it can read";
      ASSERT_EQ(taken->fileData(), bankTaken(model, messages)->fileData());
    };

    undoWhileItLeaves(std::nullopt);
    EXPECT_FALSE(run.editor().instrumentHasBank(model.path)) << "sent whole after the Undo";
    EXPECT_NE(refusal().find(model.title + undoneDuringSendWords), std::string::npos) << refusal();
    expectRefused(run, model, "its Send sent whole after the Undo");
    restart(run, model);
    EXPECT_NE(refusal().find(model.title + undoneDuringSendWords), std::string::npos) << "after a restart: " << refusal();

    undoWhileItLeaves(point->first);
    if (!afterAMessage) {
      expectSavedWhole(run, model, "its Send broken off inside its only message after the Undo");
      continue;
    }
    ++cut;
    EXPECT_FALSE(run.editor().instrumentHasBank(model.path)) << "broken off after a message of it arrived";
    EXPECT_NE(refusal().find(model.title + undoneDuringSendWords), std::string::npos) << refusal();
    expectRefused(run, model, "its Send broken off after a message of it arrived after the Undo");
  }
  EXPECT_GT(cut, 10);
}

// The refusal says why the bank may not be the instrument's and what gives the instrument the
// bank, Send among it: after a Send of the initial bank and a Load of it (the instrument may have
// had another since), and after a restart, when only the initial data and that it has not left
// whole since are known.
TEST(WholeBankSave, TheRefusalSaysWhyAndNamesSend) {
  const auto dx7 = offeredWholeBank("omberly.dx7");
  ASSERT_TRUE(dx7);
  const WholeBank& model = *dx7;
  OmberlyFixtures::ModuleRun run(model.truss, uuid, 105);
  const auto refusal = [&] { return saveSheet(run, model, edited(run.editor().bank(model.path)->patch(1)))->refusal().value_or(""); };
  const std::string initialRefusal =
      "Voice Bank holds this module's initial data, which the instrument may not have: since this module came to hold it, it was "
      "neither fetched nor sent whole. The instrument takes this bank only whole, so saving one slot would also replace its other 31 "
      "slots on the instrument with this module's initial data. Fetch the instrument's bank, or Send this one to give the instrument "
      "all of it, then save again.";
  EXPECT_EQ(refusal(), initialRefusal) << "never fetched or sent";
  sendWhole(run, model);
  run.editor().changeBank(model.path, BankChange::replace(createBank(model.bankTruss)), false);
  EXPECT_EQ(refusal(),
            "Voice Bank may not be the instrument's: since it changed in this module it was neither fetched nor sent whole. The "
            "instrument takes this bank only whole, so saving one slot would also replace its other 31 slots on the instrument with "
            "this module's. Send the bank to give the instrument all of it, or fetch the instrument's, then save again.")
      << "a Send, then a Load of the initial bank";
  restart(run, model);
  EXPECT_EQ(refusal(), initialRefusal) << "that, then a restart";
  sendWhole(run, model);
  EXPECT_EQ(refusal(), "") << "sent again";
}

// A D-50 bank fetched, the initial bank loaded and sent while the MIDI system cannot tell whether
// anything arrives, then the Load undone: the instrument may hold part of the loaded bank, whether
// the Send gave up on its doubts or was canceled among them, and a save is refused, saying so.
TEST(WholeBankSave, ALoadUndoneAfterItsSendWasLeftInDoubtKeepsTheMarkOff) {
  const auto d50 = offeredWholeBank("velkor.d50");
  ASSERT_TRUE(d50);
  const WholeBank& model = *d50;
  for (const bool canceled : {false, true}) {
    SCOPED_TRACE(canceled ? "canceled in doubt" : "given up in doubt");
    OmberlyFixtures::ModuleRun run(model.truss, uuid, 115);
    SynthEditor& editor = run.editor();
    editor.changeBank(model.path, BankChange::replace(otherBank(model)), false);
    editor.stateManager<BankStateManager>(model.path)->markHeldByInstrument();
    editor.changeBank(model.path, BankChange::replace(createBank(model.bankTruss)), false);
    std::optional<RxMidi::Status::Failed> failed;
    auto watch = editor.status().subscribe([&](const RxMidi::Status& status) {
      if (const auto* f = std::get_if<RxMidi::Status::Failed>(&status.kind)) failed = *f;
    });
    const std::size_t from = run.mark();
    run.fake.doubtSends(true);
    const std::uint64_t job = RxMidi::newSendJob();
    editor.changeBank(model.path, BankChange::push(job));
    if (canceled) {
      run.clock.advanceBy(1s);
      editor.cancelSend(job);
    }
    settle(run);
    run.fake.doubtSends(false);
    watch.dispose();
    ASSERT_FALSE(wholeSince(run, from).empty()) << "nothing reached the instrument";
    if (!canceled) {
      ASSERT_TRUE(failed);
      EXPECT_NE(failed->reason.find(RxMidiCommunicator::unsureDestination), std::string::npos) << failed->reason;
    }
    const auto refusal = [&] { return saveSheet(run, model, edited(editor.bank(model.path)->patch(1)))->refusal().value_or(""); };
    EXPECT_NE(refusal().find(model.title + sendCutWords), std::string::npos) << refusal();
    ASSERT_TRUE(editor.undoManager(model.path)->undo());
    ASSERT_EQ(editor.bank(model.path)->fileData(), otherBank(model)->fileData()) << "the Load was not undone";
    EXPECT_NE(refusal().find(model.title + undoneAfterCutWords), std::string::npos) << refusal();
  }
}

// Each refusal names the reason the instrument may not have the bank: a save into it broken off,
// and after that a Load (the module then holds the loaded bank, not what was there before) and its
// Undo; a Send of it broken off, also after a restart; a state from before the module kept the
// mark, which says nothing of what changed here.
TEST(WholeBankSave, TheRefusalNamesTheTrueReason) {
  const auto d50 = offeredWholeBank("velkor.d50");
  ASSERT_TRUE(d50);
  const WholeBank& model = *d50;
  const std::string others = std::to_string(model.bankTruss->patchCount() - 1);
  const std::string tail = " The instrument takes this bank only whole, so saving one slot would also replace its other " + others +
                           " slots on the instrument with this module's. Send the bank to give the instrument all of it, or fetch the "
                           "instrument's, then save again.";
  const std::string saveCut = model.title +
                              " may not be the instrument's: a save into it broke off after part of the bank had reached "
                              "the instrument, so the instrument may hold some of that save where this module holds what was there "
                              "before." +
                              tail;
  const std::string changed = model.title +
                              " may not be the instrument's: since it changed in this module it was neither fetched nor "
                              "sent whole." +
                              tail;
  const std::string olderState = model.title +
                                 " may not be the instrument's: this module's saved state comes from an earlier version, "
                                 "which did not keep whether the instrument has the bank." +
                                 tail;
  auto run = std::make_unique<OmberlyFixtures::ModuleRun>(model.truss, uuid, 111);
  const auto refusal = [&] { return saveSheet(*run, model, edited(run->editor().bank(model.path)->patch(1)))->refusal().value_or(""); };
  const auto cutAfterAMessage = [&](const AnySysexPatchBank& bank, const std::function<void()>& send) {
    const auto point = cutPoint(model, messagesOf(pushedWhole(model.truss, model.path, bank)), Cut::afterABankMessage);
    ASSERT_TRUE(point);
    run->fake.failSendsAfter(point->first, "the port broke");
    send();
    settle(*run);
    run->fake.failSends(std::nullopt);
  };

  // As after a fetch of it; then a save into it broken off.
  const auto fetched = otherBank(model);
  run->editor().changeBank(model.path, BankChange::replace(clone(*fetched)), false);
  run->editor().stateManager<BankStateManager>(model.path)->markHeldByInstrument();
  const auto patch = edited(fetched->patch(1));
  auto saved = clone(*fetched);
  saved->setPatch(1, patch);
  cutAfterAMessage(*saved, [&] { saveSheet(*run, model, patch)->saveToSynth(); });
  EXPECT_EQ(refusal(), saveCut) << "a save broken off";
  run->editor().changeBank(model.path, BankChange::replace(createBank(model.bankTruss)), false);
  EXPECT_EQ(refusal(), changed) << "a Load after a save broken off";
  ASSERT_TRUE(run->editor().undoManager(model.path)->undo());
  EXPECT_EQ(refusal(), saveCut) << "that Load undone";
  ASSERT_TRUE(run->editor().undoManager(model.path)->redo());
  EXPECT_EQ(refusal(), changed) << "redone";

  cutAfterAMessage(*createBank(model.bankTruss), [&] { sendWhole(*run, model); });
  EXPECT_EQ(refusal(), model.title + sendCutWords + tail) << "a Send of the loaded bank broken off";
  restart(*run, model);
  EXPECT_EQ(refusal(), model.title + sendCutWords + tail) << "that, then a restart";

  const auto key = SynthPath(model.path).layoutKey();
  for (const bool initial : {false, true}) {
    run = std::make_unique<OmberlyFixtures::ModuleRun>(model.truss, uuid, 113);
    const auto file = run->editor().stateFile();
    run->module.reset();
    writeEditorState(file, {{key, initial ? createBank(model.bankTruss)->fileData() : otherBank(model)->fileData()}});
    switchOn(*run, model);
    EXPECT_EQ(refusal(), olderState) << (initial ? "an older state of the initial bank" : "an older state of another bank");
    restart(*run, model);
    EXPECT_EQ(refusal(), olderState) << "that, then a restart";
  }
}

namespace {

/// The DX7 fetches its voice bank: the instrument, listening on channel 1, answers the request
/// of its 32 voices with `bank`'s dump, and nothing else.
void fetchVoiceBank(OmberlyFixtures::ModuleRun& run, const WholeBank& model, const AnySysexPatchBank& bank) {
  run.answers = {{Bytes{0xF0, 0x43, 0x20, 0x09, 0xF7}, bank.fileData()}};
  ASSERT_NE(run.editor().fetch(model.path), 0u);
  run.play(30s);
  ASSERT_EQ(run.editor().bank(model.path)->fileData(), bank.fileData()) << "the fetched bank was not stored";
  ASSERT_TRUE(run.editor().instrumentHasBank(model.path)) << "the fetched bank is not the instrument's";
}

/// `wire` is `sent`, or the start of it.
void expectStartOf(const Bytes& wire, const Bytes& sent, const std::string& what) {
  ASSERT_LE(wire.size(), sent.size()) << "more than " << what << " reached the instrument";
  EXPECT_TRUE(std::equal(wire.begin(), wire.end(), sent.begin())) << "not " << what << " reached the instrument";
}

}  // namespace

// The DX7's voice bank fetched, then a Send of it that never leaves: made while a save into one of
// its slots sends the whole bank and canceled before that has left, canceled while it waits
// behind a fetch the instrument does not answer, stopped with everything the module has queued,
// refused as the module ends, or refused by a port that broke under the save. Nothing of it
// reaches the instrument, and nothing of it is on its way any more: the bank fetched again, a
// bank loaded over it and the Load undone, the instrument's bank is back, and Save to Synth of
// one slot goes, the instrument taking the bank with that slot.
TEST(WholeBankSave, ASendThatNeverLeavesLeavesNothingOnItsWayAtALoadsUndo) {
  const auto dx7 = offeredWholeBank("omberly.dx7");
  ASSERT_TRUE(dx7);
  const WholeBank& model = *dx7;
  enum class Way { canceledWhileSaveHoldsIt, canceledBehindAFetch, everythingCanceled, moduleEnds, portBroke };
  struct Case {
    const char* name;
    Way way;
    /// It is made while a save leaves; else while an unanswered fetch of the voice waits.
    bool besideSave;
  };
  const Case cases[] = {
      {"canceled while the save before it leaves", Way::canceledWhileSaveHoldsIt, true},
      {"canceled while it waits behind a fetch", Way::canceledBehindAFetch, false},
      {"stopped with everything queued", Way::everythingCanceled, false},
      {"refused as the module ends", Way::moduleEnds, true},
      {"refused by the port that broke under the save", Way::portBroke, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OmberlyFixtures::ModuleRun run(model.truss, uuid, 119);
    SynthEditor& editor = run.editor();
    const auto fetched = otherBank(model);
    fetchVoiceBank(run, model, *fetched);
    const std::size_t from = run.mark();
    // All that may reach the instrument from here on: the save's bank, or the voice's request.
    Bytes before;
    if (c.besideSave) {
      const auto patch = edited(fetched->patch(1));
      auto saved = clone(*fetched);
      saved->setPatch(1, patch);
      before = pushedWhole(model.truss, model.path, *saved);
      auto sheet = saveSheet(run, model, patch);
      ASSERT_FALSE(sheet->refusal()) << *sheet->refusal();
      sheet->saveToSynth();
    } else {
      const auto voice = model.truss->editorTruss()->fetchCommand({sp::patch}, editor);
      const auto* fetch = voice ? std::get_if<RxMidi::Command::Nufetch>(&voice->kind) : nullptr;
      ASSERT_TRUE(fetch);
      for (const auto& step : fetch->steps) {
        if (const auto* request = std::get_if<RxMidi::FetchCommand::RequestMsg>(&step.kind)) {
          const Bytes bytes = request->message.bytes();
          before.insert(before.end(), bytes.begin(), bytes.end());
        }
      }
      ASSERT_NE(editor.fetch({sp::patch}), 0u);
    }
    run.clock.advanceBy(300ms);
    ASSERT_GT(run.mark(), from) << "nothing is on its way";
    const std::uint64_t job = RxMidi::newSendJob();
    editor.changeBank(model.path, BankChange::push(job));
    run.clock.advanceBy(200ms);
    switch (c.way) {
      case Way::canceledWhileSaveHoldsIt:
      case Way::canceledBehindAFetch: editor.cancelSend(job); break;
      case Way::everythingCanceled: editor.cancelAll(); break;
      case Way::moduleEnds: editor.endAll({}); break;
      case Way::portBroke: run.fake.failSends("the port broke"); break;
    }
    settle(run);
    run.fake.failSends(std::nullopt);
    expectStartOf(wireSince(run, from), before, c.besideSave ? "the save's bank" : "the voice's request");

    const bool ended = c.way == Way::moduleEnds;
    // Once the module ends nothing more goes: the save's bank that left whole is the instrument's.
    if (!ended) fetchVoiceBank(run, model, *fetched);
    editor.changeBank(model.path, BankChange::replace(createBank(model.bankTruss)), false);
    ASSERT_TRUE(editor.undoManager(model.path)->undo());
    EXPECT_TRUE(editor.instrumentHasBank(model.path)) << "the Load undone";
    const auto refusal = saveSheet(run, model, edited(editor.bank(model.path)->patch(1)))->refusal();
    EXPECT_FALSE(refusal) << *refusal;
    if (!ended) expectSavedWhole(run, model, "the Load undone");
  }
}

// Each model's bank that goes only whole, as after a fetch, saved into while a Send of it made
// meanwhile waits for the save and is canceled: only the save's bank reaches the instrument. As
// after a fetch again, a Load undone gives the instrument's bank back: Save to Synth of one slot
// goes, the instrument taking the whole bank with it.
TEST(WholeBankSave, EveryModelsSendCanceledBeforeItLeftLeavesNothingOnItsWay) {
  int models = 0;
  for (const auto& model : offeredWholeBanks()) {
    SCOPED_TRACE(model.productId + " " + model.path.stringPath());
    OmberlyFixtures::ModuleRun run(model.truss, uuid, 121);
    SynthEditor& editor = run.editor();
    const auto fetched = otherBank(model);
    holdAsFetched(run, model, *fetched);
    const auto patch = edited(fetched->patch(1));
    auto saved = clone(*fetched);
    saved->setPatch(1, patch);
    auto sheet = saveSheet(run, model, patch);
    ASSERT_FALSE(sheet->refusal()) << *sheet->refusal();
    const std::size_t from = run.mark();
    sheet->saveToSynth();
    ASSERT_TRUE(editor.writesInto(model.path)) << "the save is not on its way";
    const std::uint64_t job = RxMidi::newSendJob();
    editor.changeBank(model.path, BankChange::push(job));
    editor.cancelSend(job);
    settle(run);
    EXPECT_EQ(wireSince(run, from), pushedWhole(model.truss, model.path, *saved)) << "not only the save's bank reached the instrument";
    holdAsFetched(run, model, *fetched);
    editor.changeBank(model.path, BankChange::replace(createBank(model.bankTruss)), false);
    ASSERT_TRUE(editor.undoManager(model.path)->undo());
    expectSavedWhole(run, model, "the Load undone");
    ++models;
  }
  EXPECT_GT(models, 40);
}

}  // namespace WholeBankSaveTests
