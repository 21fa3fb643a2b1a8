// A module that ends while a Save to Synth goes out (the module removed or switched off, the
// program quit from its menu or by a termination signal) ends it as a Cancel does: the patch on
// its way leaves whole and is kept, nothing after it goes, and what the module stores afterwards
// is what the instrument holds. An XV-5080 writing three user patches, nine messages each, and
// a DX7 writing one voice into its bank, which goes out whole in one message.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <QApplication>
#include <QTimer>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Fixtures/TempHome.h"
#include "Omberly/ModuleRunFixture.h"
#include "ShellFixture.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Midi/RxMidi.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVCore/Editor/BankStateManager.h"
#include "ZVCore/Editor/EditorStateFile.h"
#include "ZVCore/Editor/SynthEditor.h"
#include "ZVCore/Editor/SysexPatchBank.h"
#include "ZVCore/Editor/TrussExtensions.h"
#include "ZVCore/Kernel/VirtualScheduler.h"
#include "ZVCore/Midi/FakeMidiService.h"
#include "ZVCore/Midi/RxMidiCommunicator.h"
#include "ZVCore/Midi/ZVMidiEngine.h"
#include "ZVCore/Modules/PatchManager.h"
#include "ZVCore/Modules/SynthModule.h"
#include "ZVCore/Modules/SynthModuleManager.h"
#include "ZVCore/Modules/ZVPrefsManager.h"
#include "Zorvane/ModuleProviders.h"
#include "Zorvane/Termination.h"

namespace SaveWhileEndingTests {

using namespace zv;
using namespace std::chrono_literals;
using Zorvane::testing::ShellFixture;
using zv::testing::processEventsUntil;

namespace {

std::shared_ptr<const BasicModuleTruss> modelTruss(std::string_view productId) {
  for (const auto& entry : Zorvane::moduleProviderTable()) {
    if (entry.productId == productId && entry.accessor) return entry.accessor();
  }
  return nullptr;
}

std::vector<Bytes> messagesOf(const std::vector<FakeMidiService::SentPacket>& packets) {
  std::vector<Bytes> out;
  Bytes open;
  for (const auto& packet : packets) {
    for (std::uint8_t byte : packet.bytes) {
      if (byte == 0xF0) open.clear();
      open.push_back(byte);
      if (byte == 0xF7) out.push_back(std::exchange(open, {}));
    }
  }
  // A message cut short is kept as it came: it must fail whatever looks at it.
  if (!open.empty()) out.push_back(open);
  return out;
}

/// A model, the bank a save writes into, and how its instrument files what it hears by slot.
struct Model {
  const char* productId;
  SynthPath bank;
  std::vector<int> slots;
  /// Sets the module to the address its instrument listens at.
  std::function<void(SynthEditor&)> address;
  /// The slots a message writes into, or none for one that is not a write into that bank;
  /// a message not addressed to the instrument is refused by a failure.
  std::function<std::vector<int>(const Bytes&)> slotsOf;
  /// Whether the bank needs to hold what the instrument holds before a save may go.
  bool fetchedFirst = false;
};

bool rolandSum(const Bytes& m) {
  int sum = 0;
  for (std::size_t k = 6; k + 1 < m.size(); ++k) sum += m[k];
  return sum % 128 == 0;
}

std::vector<Model> models() {
  return {
      {"velkor.xv5080",
       {sp::bank, sp::patch, sp::i(0)},
       {0, 1, 2},
       [](SynthEditor& editor) {
         editor.changePatch({sp::deviceId}, PatchChange::paramsChange(SynthPathInts{{{sp::deviceId}, 0x13}}), false);
       },
       [](const Bytes& m) -> std::vector<int> {
         // Data set 1 to device 13 hex, a user patch at 30 nn.
         if (m.size() < 12 || m[1] != 0x41 || m[3] != 0x00 || m[4] != 0x10 || m[5] != 0x12 || m.back() != 0xF7) {
           ADD_FAILURE() << "not a data set to an XV";
           return {};
         }
         EXPECT_EQ(m[2], 0x13) << "for another device";
         EXPECT_TRUE(rolandSum(m)) << "bad checksum";
         if (m[6] != 0x30) return {};
         return {m[7]};
       }},
      {"omberly.dx7",
       {sp::bank},
       {0},
       [](SynthEditor&) {},
       [](const Bytes& m) -> std::vector<int> {
         // A 32-voice bulk dump on the module's channel, 1.
         if (m.size() != 4104 || m[1] != 0x43 || m[3] != 0x09 || m[4] != 0x20 || m[5] != 0x00 || m.back() != 0xF7) {
           if (m.size() > 4 && m[3] == 0x09) ADD_FAILURE() << "a bank dump of " << m.size() << " bytes";
           return {};
         }
         EXPECT_EQ(m[2], 0x00) << "on another channel";
         int sum = 0;
         for (std::size_t k = 6; k < 4102; ++k) sum += m[k];
         EXPECT_EQ((128 - (sum & 0x7F)) & 0x7F, m[4102]) << "bad checksum";
         std::vector<int> all(32);
         for (int k = 0; k < 32; ++k) all[static_cast<std::size_t>(k)] = k;
         return all;
       },
       true},
  };
}

/// Bank bodies of the written slots; the stored file decides what a restart finds.
std::map<int, SysexBodyData> storedSlots(const SynthEditor& editor, const Model& model) {
  std::map<int, SysexBodyData> out;
  const auto state = readEditorState(editor.stateFile());
  if (!state) return out;
  const auto key = editor.map(model.bank)->layoutKey();
  if (!state->count(key)) return out;
  const auto bank = editor.bank(model.bank);
  const auto stored = SysexPatchBank::fromFileData(bank->bankTruss(), state->at(key));
  for (int slot : model.slots) {
    if (static_cast<std::size_t>(slot) < stored.bodyData().size()) out.emplace(slot, stored.bodyData()[static_cast<std::size_t>(slot)]);
  }
  return out;
}

/// A save of a renamed patch into each of the model's slots, as Save to Synth makes it; the
/// patches it writes by slot.
std::map<int, std::shared_ptr<AnySysexPatch>> saveInto(SynthEditor& editor, const Model& model) {
  std::map<int, std::shared_ptr<AnySysexPatch>> patches;
  std::vector<SynthEditor::MemoryWrite> writes;
  const auto bank = editor.bank(model.bank);
  for (int slot : model.slots) {
    auto patch = bank->patch(slot);
    patch->setName("NEW " + std::to_string(slot + 1));
    patches.emplace(slot, patch);
    writes.push_back({std::make_pair(model.bank, BankChange::patchChange({{slot, patch}})), {}, "Slot " + std::to_string(slot + 1)});
  }
  editor.writeInOrder(std::move(writes), RxMidi::newSendJob());
  return patches;
}

/// The DX7's bank as the instrument sent it: the first ROM bank of Debian's hexter package.
std::shared_ptr<AnySysexPatchBank> realDX7Bank(const SynthEditor& editor) {
  std::ifstream in(std::filesystem::path("/usr/share/hexter") / "dx7_roms.dx7", std::ios::binary);
  const Bytes packed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (packed.size() < 4096) return nullptr;
  const auto truss = std::dynamic_pointer_cast<const BankTruss>(editor.truss({sp::bank}));
  // Its bulk dump on channel 1: the format, the size, the packed voices, their checksum.
  Bytes file{0xF0, 0x43, 0x00, 0x09, 0x20, 0x00};
  file.insert(file.end(), packed.begin(), packed.begin() + 4096);
  int sum = 0;
  for (auto k = packed.begin(); k != packed.begin() + 4096; ++k) sum += *k;
  file.push_back(static_cast<std::uint8_t>((128 - (sum & 0x7F)) & 0x7F));
  file.push_back(0xF7);
  return createBank(truss, file);
}

/// The module holds the instrument's bank, as after a fetch of it.
void holdFetched(SynthEditor& editor, const Model& model) {
  if (!model.fetchedFirst) return;
  auto bank = realDX7Bank(editor);
  ASSERT_TRUE(bank) << "hexter is not installed";
  editor.changeBank(model.bank, BankChange::replace(bank), false);
  editor.stateManager<BankStateManager>(model.bank)->markHeldByInstrument();
}

/// What reached the instrument, checked: each slot got all of its write or none of it, the
/// slots written are the first in save order, nothing else went, and the slots the module
/// stores hold what the instrument holds.
void checkEnded(const Model& model, const std::vector<Bytes>& wire, const std::map<int, std::vector<Bytes>>& whole,
                const std::map<int, SysexBodyData>& before, const std::map<int, std::shared_ptr<AnySysexPatch>>& saved,
                const std::map<int, SysexBodyData>& stored, bool storing) {
  std::map<int, std::vector<Bytes>> got;
  for (const auto& m : wire) {
    for (int slot : model.slotsOf(m)) got[slot].push_back(m);
  }
  bool later = false;
  for (int slot : model.slots) {
    const auto& heard = got[slot];
    const bool written = heard == whole.at(slot);
    EXPECT_TRUE(heard.empty() || written) << "slot " << slot + 1 << " got " << heard.size() << " of its " << whole.at(slot).size()
                                          << " messages";
    EXPECT_FALSE(later && !heard.empty()) << "slot " << slot + 1 << " went after one that did not";
    later = later || heard.empty();
    if (!storing) continue;
    ASSERT_TRUE(stored.count(slot)) << "nothing stored for slot " << slot + 1;
    EXPECT_EQ(stored.at(slot), written ? saved.at(slot)->anyBodyData() : before.at(slot))
        << "slot " << slot + 1
        << (written ? " was written, and the module stores the old patch" : " was not written, and the module stores the new one");
  }
}

/// The save of every slot as it goes when nothing stops it: each slot's messages, and the
/// number of events it took on the way to the instrument.
std::map<int, std::vector<Bytes>> wholeSave(const Model& model, std::size_t* events = nullptr) {
  OmberlyFixtures::ModuleRun run(modelTruss(model.productId), "1F3A5C7E-9B2D-4F60-8A1C-3E5B7D9F1A24", 81);
  model.address(run.editor());
  holdFetched(run.editor(), model);
  const std::size_t from = run.mark();
  saveInto(run.editor(), model);
  run.clock.advanceBy(30s);
  if (events) *events = run.mark() - from;
  std::map<int, std::vector<Bytes>> out;
  for (const auto& m : messagesOf(run.fake.sentPackets(from))) {
    for (int slot : model.slotsOf(m)) out[slot].push_back(m);
  }
  return out;
}

/// The bank pushed whole, as it goes when nothing stops it: each slot's messages.
std::map<int, std::vector<Bytes>> wholePush(const Model& model) {
  OmberlyFixtures::ModuleRun run(modelTruss(model.productId), "1F3A5C7E-9B2D-4F60-8A1C-3E5B7D9F1A24", 81);
  model.address(run.editor());
  holdFetched(run.editor(), model);
  const std::size_t from = run.mark();
  run.editor().changeBank(model.bank, BankChange::push());
  run.clock.advanceBy(120s);
  std::map<int, std::vector<Bytes>> out;
  for (const auto& m : messagesOf(run.fake.sentPackets(from))) {
    for (int slot : model.slotsOf(m)) out[slot].push_back(m);
  }
  return out;
}

/// The module manager of the program on virtual time, with one entry of a model on the
/// instrument's port.
struct ManagedRun {
  zv::testing::TempHome home;
  VirtualScheduler clock;
  Executor& main = clock.executor("main");
  Executor& io = clock.executor("io");
  Executor& cmd = clock.executor(RxMidiCommunicator::queueName);
  FakeMidiService fake;
  std::unique_ptr<ZVPrefsManager> prefs = std::make_unique<ZVPrefsManager>(
      ZVPrefsManager::Options{.folder = ZVPrefsManager::defaultFolder(), .main = main, .io = io});
  std::unique_ptr<PatchManager> patchManager = std::make_unique<PatchManager>(PatchManager::Options{.prefs = prefs->output()});
  MidiService::Ref synthIn = fake.addDestination("Synth", 85);
  std::unique_ptr<ZVMidiEngine> engine = std::make_unique<ZVMidiEngine>(fake, clock.executor("ZVMidiEngine.actions"),
                                                                        clock.executor("timer"));
  std::unique_ptr<SynthModuleManager> manager;
  std::string uuid;

  explicit ManagedRun(const char* productId) {
    manager = std::make_unique<SynthModuleManager>(SynthModuleManager::Options{
        .services = {.midiEngine = *engine, .patchManager = *patchManager, .mainExecutor = main, .ioExecutor = io, .commandExecutor = &cmd},
        .background = clock.executor("background")});
    clock.advanceBy(0s);
    manager->handle(SynthModuleManager::Action::addModuleProviders({modelTruss(productId)}));
    manager->handle(SynthModuleManager::Action::addModule(productId));
    uuid = manager->state().items.back().uuid;
    manager->handle(SynthModuleManager::Action::setMidiOut(85, uuid));
    // Past the editor's start-up, after which edits are sent.
    clock.advanceBy(2s);
  }
  ~ManagedRun() {
    manager.reset();
    engine.reset();
  }
  std::shared_ptr<SynthModule> module() const { return manager->state().module(uuid); }
};

}  // namespace

// Switched off and on again at once while a save or a whole bank goes out: the old instance
// ends as a cancel ends it, and only then does the new one start, from what the old one stored
// of the instrument. Every patch arrives whole or not at all, and the next save goes out whole.
TEST(SaveWhileEnding, AModuleSwitchedOffAndOnAgainAtOnceStartsOnceItsSendHasEnded) {
  for (const Model& model : models()) {
    std::size_t events = 0;
    const auto whole = wholeSave(model, &events);
    for (const bool pushed : {false, true}) {
      SCOPED_TRACE(std::string(model.productId) + (pushed ? " bank sent" : " saving"));
      ManagedRun run(model.productId);
      auto old = run.module();
      ASSERT_TRUE(old);
      SynthEditor& editor = *old->synthEditor();
      model.address(editor);
      holdFetched(editor, model);
      std::map<int, SysexBodyData> before;
      for (int slot : model.slots) before.emplace(slot, editor.bank(model.bank)->patch(slot)->anyBodyData());
      const std::size_t from = run.fake.sentPacketCount();
      std::map<int, std::shared_ptr<AnySysexPatch>> saved;
      if (pushed) {
        editor.changeBank(model.bank, BankChange::push());
      } else {
        saved = saveInto(editor, model);
      }
      const auto cut = std::max<std::size_t>(events / 3, 1);
      for (int step = 0; step < 60000 && run.fake.sentPacketCount() - from < cut; ++step) run.clock.advanceBy(1ms);
      run.manager->handle(SynthModuleManager::Action::setEnabled(false, run.uuid));
      run.manager->handle(SynthModuleManager::Action::setEnabled(true, run.uuid));
      EXPECT_EQ(run.module(), nullptr) << "started while the old one still ends";
      EXPECT_TRUE(run.manager->state().startsOnceEnded(run.uuid));
      const auto stateFile = editor.stateFile();
      old.reset();

      std::shared_ptr<SynthModule> fresh;
      for (int step = 0; step < 30000 && !(fresh = run.module()); ++step) run.clock.advanceBy(1ms);
      ASSERT_TRUE(fresh) << "the new instance never started";
      run.clock.advanceBy(20s);
      const auto wire = messagesOf(run.fake.sentPackets(from));
      if (pushed) {
        // Of the bank only whole patches, none after one that did not go.
        Model all = model;
        all.slots.clear();
        for (const auto& [slot, messages] : wholePush(model)) all.slots.push_back(slot);
        checkEnded(all, wire, wholePush(model), {}, {}, {}, false);
      } else {
        checkEnded(model, wire, whole, before, saved, storedSlots(*fresh->synthEditor(), model), true);
        EXPECT_EQ(fresh->synthEditor()->stateFile(), stateFile);
      }

      // The next save goes out whole.
      model.address(*fresh->synthEditor());
      ASSERT_TRUE(fresh->synthEditor()->isTransmitting());
      const std::size_t next = run.fake.sentPacketCount();
      saveInto(*fresh->synthEditor(), model);
      run.clock.advanceBy(30s);
      std::map<int, std::vector<Bytes>> got;
      for (const auto& m : messagesOf(run.fake.sentPackets(next))) {
        for (int slot : model.slotsOf(m)) got[slot].push_back(m);
      }
      for (int slot : model.slots) {
        EXPECT_EQ(got[slot].size(), whole.at(slot).size())
            << "the next save wrote " << got[slot].size() << " messages into slot " << slot + 1;
      }
    }
  }
}

// Removed or switched off after each of the save's first events: each slot whole or untouched,
// and a module switched off stores what the instrument holds.
TEST(SaveWhileEnding, ARemovedOrSwitchedOffModuleEndsItsSaveBetweenPatches) {
  for (const Model& model : models()) {
    std::size_t events = 0;
    const auto whole = wholeSave(model, &events);
    for (int slot : model.slots) ASSERT_TRUE(whole.count(slot)) << model.productId << " slot " << slot + 1 << " is not written";
    for (const bool removed : {true, false}) {
      for (const double at : {0.1, 0.45, 0.8}) {
        SCOPED_TRACE(std::string(model.productId) + (removed ? " removed" : " switched off") + " at " + std::to_string(at));
        const std::string uuid = "5D7F9B1C-3E5A-4C70-9B2D-4F6A8C0E2B46";
        OmberlyFixtures::ModuleRun run(modelTruss(model.productId), uuid, 83);
        SynthEditor& editor = run.editor();
        model.address(editor);
        holdFetched(editor, model);
        std::map<int, SysexBodyData> before;
        for (int slot : model.slots) before.emplace(slot, editor.bank(model.bank)->patch(slot)->anyBodyData());
        SynthModuleManager::State list;
        list.items.push_back(SynthModuleItem::init(uuid, "Rack", model.productId));
        list.activeModules.emplace(uuid, run.module);
        const std::size_t from = run.mark();
        const auto saved = saveInto(editor, model);
        const auto cut = static_cast<std::size_t>(at * static_cast<double>(events));
        for (int step = 0; step < 60000 && run.mark() - from < cut; ++step) run.clock.advanceBy(1ms);
        ASSERT_GE(run.mark() - from, cut);
        (void)SynthModuleManager::reduce(
            list,
            SynthModuleManager::InternalAction::action(removed ? SynthModuleManager::Action::removeModule(uuid)
                                                               : SynthModuleManager::Action::setEnabled(false, uuid)),
            {});
        EXPECT_TRUE(list.activeModules.empty());
        run.clock.advanceBy(30s);
        const auto wire = messagesOf(run.fake.sentPackets(from));
        checkEnded(model, wire, whole, before, saved, storedSlots(editor, model), !removed);
      }
    }
  }
}

// Quit from the menu, and a termination signal, while a save goes out, also right after the
// module was switched off or removed: the program quits once the patch on its way has left
// whole, and what it stored for its next start is what the instrument holds (nothing, for a
// module removed).
TEST(SaveWhileEnding, QuitAndTerminationEndASaveBetweenPatches) {
  enum class Before { nothing, switchedOff, removed };
  struct Case {
    const char* productId;
    bool signal;
    std::chrono::milliseconds after;
    Before before = Before::nothing;
  };
  for (const Case& c : {Case{"velkor.xv5080", false, 300ms}, Case{"velkor.xv5080", true, 800ms}, Case{"omberly.dx7", false, 500ms},
                        Case{"omberly.dx7", true, 400ms}, Case{"velkor.xv5080", false, 300ms, Before::switchedOff},
                        Case{"velkor.xv5080", false, 300ms, Before::removed}}) {
    SCOPED_TRACE(std::string(c.productId) +
                 (c.before == Before::switchedOff ? " switched off and"
                  : c.before == Before::removed   ? " removed and"
                                                  : "") +
                 (c.signal ? " terminated" : " quit") + " after " + std::to_string(c.after.count()) + " ms");
    Model model;
    for (const Model& m : models()) {
      if (m.productId == std::string(c.productId)) model = m;
    }
    const auto whole = wholeSave(model);
    ShellFixture f;
    Zorvane::AppDelegate& d = f.launch(true);
    f.fake.addDestination("Synth", 515);
    const std::string uuid = f.addModule("Rack", c.productId);
    ASSERT_TRUE(f.waitLoaded(uuid));
    ASSERT_TRUE(f.connectOut(uuid, 515));
    auto module = f.manager().state().module(uuid);
    SynthEditor& editor = *module->synthEditor();
    model.address(editor);
    holdFetched(editor, model);
    // Past the editor's start, after which what it is asked to send goes out.
    ASSERT_TRUE(processEventsUntil([&] { return editor.isTransmitting(); }, 10s));
    std::map<int, SysexBodyData> before;
    for (int slot : model.slots) before.emplace(slot, editor.bank(model.bank)->patch(slot)->anyBodyData());
    const std::size_t from = f.fake.sentPacketCount();
    const auto saved = saveInto(editor, model);
    // A module that is no longer listed is held here, as a window might, for its folder's name.
    if (c.before == Before::nothing) module.reset();
    if (c.signal) Zorvane::quitOnTermination(*qApp);
    // Bound to the case: a timer left over must not end a later case's event loop.
    QObject scope;
    QTimer::singleShot(c.after, &scope, [&] {
      if (c.before != Before::nothing) {
        f.manager().handle(c.before == Before::removed ? SynthModuleManager::Action::removeModule(uuid)
                                                       : SynthModuleManager::Action::setEnabled(false, uuid));
      }
      if (c.signal) {
        ::kill(::getpid(), SIGTERM);
      } else {
        d.quitItem()->trigger();
      }
    });
    EXPECT_EQ(Zorvane::testing::execWithin(20s), 0) << "the quit was held";
    if (c.signal) {
      struct sigaction plain {};
      plain.sa_handler = SIG_DFL;
      ::sigaction(SIGTERM, &plain, nullptr);
      ::sigaction(SIGINT, &plain, nullptr);
    }
    const auto stateFile = editor.stateFile();
    const auto bankKey = editor.map(model.bank)->layoutKey();
    const auto bankTruss = editor.bank(model.bank)->bankTruss();
    f.loadWatch.dispose();
    f.delegate.reset();
    const auto wire = messagesOf(f.fake.sentPackets(from));
    if (c.before == Before::removed) {
      checkEnded(model, wire, whole, before, saved, {}, false);
      EXPECT_FALSE(std::filesystem::exists(stateFile.parent_path())) << "the removed module's folder was made again";
      continue;
    }
    // What a start on the same folders reads.
    const auto state = readEditorState(stateFile);
    ASSERT_TRUE(state && state->count(bankKey)) << "nothing stored for " << bankKey;
    const auto storedBank = SysexPatchBank::fromFileData(bankTruss, state->at(bankKey));
    std::map<int, SysexBodyData> stored;
    for (int slot : model.slots) stored.emplace(slot, storedBank.bodyData().at(static_cast<std::size_t>(slot)));
    checkEnded(model, wire, whole, before, saved, stored, true);
  }
}

// A module switched off or removed right before the program ends, before its end has run: the
// program's end closes it, and nothing of it (its runner's thread, its end, its editor) outlives
// the delegate, whose executors and engine are gone by then; a task it left on the main
// executor does nothing there.
TEST(SaveWhileEnding, AModuleThatStillEndsWhenTheProgramEndsDoesNotOutliveIt) {
  enum class Then { switchedOff, removed, switchedOffAndOn };
  struct Case {
    const char* name;
    Then then;
    /// Whether its bank is on its way to the instrument when it is switched off.
    bool sending;
  };
  for (const Case& c : {Case{"switched off", Then::switchedOff, false}, Case{"removed", Then::removed, false},
                        Case{"switched off and on again", Then::switchedOffAndOn, false},
                        Case{"switched off while its bank goes out", Then::switchedOff, true}}) {
    SCOPED_TRACE(c.name);
    ShellFixture f;
    f.launch();
    f.fake.addDestination("Synth", 517);
    const std::string uuid = f.addModule("Rack");
    std::weak_ptr<SynthModule> ending = f.manager().state().module(uuid);
    ASSERT_FALSE(ending.expired());
    if (c.sending) {
      ASSERT_TRUE(f.waitLoaded(uuid));
      ASSERT_TRUE(f.connectOut(uuid, 517));
      SynthEditor& editor = *ending.lock()->synthEditor();
      ASSERT_TRUE(processEventsUntil([&] { return editor.isTransmitting(); }, 10s));
      const std::size_t from = f.fake.sentPacketCount();
      editor.changeBank({sp::bank}, BankChange::push());
      // The bank is one message of 4104 bytes, a second and more on its way.
      ASSERT_TRUE(processEventsUntil([&] { return f.fake.sentPacketCount() > from + 2; }, 10s));
    }
    switch (c.then) {
      case Then::switchedOff: f.manager().handle(SynthModuleManager::Action::setEnabled(false, uuid)); break;
      case Then::removed: f.manager().handle(SynthModuleManager::Action::removeModule(uuid)); break;
      case Then::switchedOffAndOn:
        f.manager().handle(SynthModuleManager::Action::setEnabled(false, uuid));
        f.manager().handle(SynthModuleManager::Action::setEnabled(true, uuid));
        break;
    }
    f.loadWatch.dispose();
    f.delegate.reset();
    EXPECT_TRUE(ending.expired()) << "the module outlived the program";
    // What it left on the main executor runs, and reaches nothing that is gone.
    f.turn();
  }
}

}  // namespace SaveWhileEndingTests
