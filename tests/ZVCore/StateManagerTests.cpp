/*
 * Drives the undo stack and the patch, bank and composite state managers through their inputs,
 * then checks the state they hold, the changes they publish and the undo steps they register. A
 * change enters with onNext on a manager's input and is applied before the call returns; a
 * Recorder on the output keeps what was published and when. The managers of a fixture share one
 * UndoManager, so steps from different managers land on one stack in the order they were
 * registered. Time is a VirtualScheduler that moves only through advanceBy, so delays are compared
 * exactly and no test really waits. A Recorder also receives what an output replays on
 * subscribing, so a test either counts that element or clears the recorder first.
 */
#include <gtest/gtest.h>

#include "ZVCore/Editor/BankStateManager.h"
#include "ZVCore/Editor/CompositeStateManager.h"
#include "ZVCore/Editor/PatchStateManager.h"
#include "ZVCore/Editor/TrussExtensions.h"
#include "ZVCore/EditorStateFixture.h"

using namespace zv;
using namespace zv::sp;
using namespace std::chrono_literals;
using zv::testing::fixtureVoiceBankTruss;
using zv::testing::fixtureVoiceTruss;
using zv::testing::Recorder;

namespace {

// Two separate parameters, so one undo group can hold a path changed several times beside one
// changed once.
const SynthPath opLevel{op, i(0), level};
const SynthPath algorithm{algo};

// The members depend on their order: main comes from clock, the manager takes undo and main, and
// the recorder subscribes to the manager with clock for its times. Moving one above what it uses
// would read a member not yet initialized.
struct PatchFixture {
  VirtualScheduler clock;
  Executor& main = clock.executor("main");
  std::shared_ptr<UndoManager> undo = std::make_shared<UndoManager>();
  std::shared_ptr<PatchStateManager> manager = PatchStateManager::create(*createPatch(fixtureVoiceTruss()), undo, main);
  // Subscribes as the fixture is built, so the replayed noop is the first element of every test
  // that does not clear it.
  Recorder<PatchStateManager::Output> out{manager->output(), clock};

  // The flag says whether the change is to be sent on; it does not affect whether the patch
  // changes, as the tests pass both values and read the new state straight after.
  void params(SynthPathInts values, bool transmit) { manager->patchChangesInput().onNext({PatchChange::paramsChange(std::move(values)), transmit}); }
  // Reads through manager->patch(), which hands out a copy, so each call shows the manager's state
  // at that moment.
  int value(const SynthPath& path) const { return manager->patch()->value(path).value(); }
};

// Where a registration goes depends on what is running: during an undo it becomes a redo step,
// during a redo or outside both it becomes an undo step. Only one made outside both clears the
// redo steps.
TEST(UndoManager, FilesRegistrationsByWhatIsRunning) {
  UndoManager undo;
  std::vector<std::string> ran;
  // A handler that re-registers itself, as the managers' inverse changes do.
  std::function<void(std::string)> step = [&](std::string name) {
    // The name is captured by value because the parameter is gone when the handler runs; the rest,
    // step included, is captured by reference and outlives the undo and redo calls below.
    undo.registerUndo([&, name] {
      ran.push_back(name);
      step(name);
    });
  };
  step("a");
  step("b");
  EXPECT_EQ(undo.undoCount(), 2u);
  EXPECT_TRUE(undo.undo());
  EXPECT_EQ(undo.undoCount(), 1u);
  EXPECT_EQ(undo.redoCount(), 1u);  // registered while undoing
  EXPECT_TRUE(undo.redo());
  EXPECT_EQ(undo.undoCount(), 2u);  // registered while redoing
  EXPECT_EQ(undo.redoCount(), 0u);
  EXPECT_TRUE(undo.undo());
  step("c");  // a new step clears the redo steps
  EXPECT_FALSE(undo.canRedo());
  EXPECT_FALSE(undo.redo());
  // The stack is now a, c: the undo before c had moved b to the redo side, and registering c
  // dropped it there. The two undos run c, then a, and the third finds nothing left and returns
  // false.
  EXPECT_TRUE(undo.undo());
  EXPECT_TRUE(undo.undo());
  EXPECT_FALSE(undo.undo());
  // The first three runs of b are the undo, the redo and the second undo; c and a follow from the
  // last two undos.
  EXPECT_EQ(ran, (std::vector<std::string>{"b", "b", "b", "c", "a"}));
}

TEST(PatchStateManager, ParameterChangesWithinASecondAreOneUndoStep) {
  PatchFixture f;
  // The values before the group opens, which its single undo step has to bring back.
  const int level0 = f.value(opLevel), algo0 = f.value(algorithm);
  f.params({{opLevel, 10}}, true);
  f.clock.advanceBy(500ms);
  // Arrives 500 ms after the first change, inside the second, and adds another path to the same
  // open group.
  f.params({{opLevel, 20}, {algorithm, 5}}, false);
  f.clock.advanceBy(500ms);
  f.params({{opLevel, 30}}, false);
  // Each change is applied and published at once.
  EXPECT_EQ(f.value(opLevel), 30);
  ASSERT_EQ(f.out.size(), 4u);  // the replayed noop and three changes
  EXPECT_EQ(f.out.last().change, PatchChange::paramsChange(SynthPathInts{{opLevel, 30}}));

  // The second counts from the latest change, not the first. The changes come at 0, 500 and 1000
  // ms, so the group closes at 2000 ms: at 1999 ms nothing is registered, one millisecond later
  // there is one step.
  f.clock.advanceBy(999ms);
  EXPECT_EQ(f.undo->undoCount(), 0u);
  f.clock.advanceBy(1ms);
  EXPECT_EQ(f.undo->undoCount(), 1u);

  f.out.clear();
  EXPECT_TRUE(f.undo->undo());
  EXPECT_EQ(f.value(opLevel), level0);  // back to the value before the first of three changes
  EXPECT_EQ(f.value(algorithm), algo0);
  ASSERT_EQ(f.out.size(), 1u);
  // The undo is published as one change over both paths with their first values, not as three
  // changes going back through 20 and 10.
  EXPECT_EQ(f.out.last().change, PatchChange::paramsChange(SynthPathInts{{opLevel, level0}, {algorithm, algo0}}));
  // One change of the group was to be sent, so its undo is too.
  EXPECT_TRUE(f.out.last().transmit);
  EXPECT_EQ(f.out.last().object->value(opLevel), level0);

  EXPECT_TRUE(f.undo->redo());
  EXPECT_EQ(f.value(opLevel), 30);
  EXPECT_EQ(f.value(algorithm), 5);
  // The recorder was cleared before the undo, so these are the undo's element and the redo's.
  ASSERT_EQ(f.out.size(), 2u);
  // The redo carries the last value of each path; the 10 and 20 set on the way to 30 are not
  // replayed.
  EXPECT_EQ(f.out.last().change, PatchChange::paramsChange(SynthPathInts{{opLevel, 30}, {algorithm, 5}}));
  EXPECT_TRUE(f.out.last().transmit);
  // Undo and redo start no group of their own.
  f.clock.advanceBy(5s);
  EXPECT_EQ(f.undo->undoCount(), 1u);
  EXPECT_EQ(f.undo->redoCount(), 0u);
}

// The first group closes at 1000 ms, so the change at 1500 ms opens a new one, which closes at
// 2500 ms. Its undo therefore stops at 10, and since neither change was to be sent, neither is the
// undo.
TEST(PatchStateManager, ChangesFurtherApartAreSeparateStepsAndNoneIsSentUnlessOneWas) {
  PatchFixture f;
  const int level0 = f.value(opLevel);
  f.params({{opLevel, 10}}, false);
  f.clock.advanceBy(1500ms);
  f.params({{opLevel, 20}}, false);
  f.clock.advanceBy(1s);
  EXPECT_EQ(f.undo->undoCount(), 2u);
  f.undo->undo();
  EXPECT_EQ(f.value(opLevel), 10);
  EXPECT_FALSE(f.out.last().transmit);
  f.undo->undo();
  EXPECT_EQ(f.value(opLevel), level0);
}

TEST(PatchStateManager, PendingGroupIsRegisteredBeforeAnythingElse) {
  PatchFixture f;
  // A copy, unaffected by the changes that follow, kept to compare the whole patch at the end.
  const auto original = f.manager->patch();
  const int level0 = f.value(opLevel);

  // Undo while the group is still open undoes the group.
  f.params({{opLevel, 10}}, true);
  // No time has passed, so the group is not on the stack yet. Undo succeeds only because the open
  // group is registered before a step is chosen.
  EXPECT_TRUE(f.undo->undo());
  EXPECT_EQ(f.value(opLevel), level0);
  EXPECT_TRUE(f.undo->redo());
  EXPECT_EQ(f.value(opLevel), 10);

  // A replace arriving while a group is open comes after the group on the undo stack.
  f.params({{opLevel, 20}}, true);
  auto replacement = createPatch(fixtureVoiceTruss());
  replacement->setValue(opLevel, 77);
  f.manager->patchChangesInput().onNext({PatchChange::replace(replacement), true});
  // The steps are the redone change to 10, the group that set 20, and the replace with 77. Undoing
  // them gives 20, then 10, then the original; had the replace been registered before the open
  // group, the first undo would not lead to 20.
  EXPECT_EQ(f.undo->undoCount(), 3u);
  f.undo->undo();
  EXPECT_EQ(f.value(opLevel), 20);
  f.undo->undo();
  EXPECT_EQ(f.value(opLevel), 10);
  f.undo->undo();
  EXPECT_EQ(f.manager->patch()->fileData(), original->fileData());

  // So does a step another manager of the same document registers.
  auto banks = BankStateManager::create(*createBank(fixtureVoiceBankTruss()), f.undo);
  f.params({{opLevel, 40}}, true);
  // Registering the bank's step first closes the patch manager's open group, although the two
  // managers share nothing but the UndoManager. So the first undo takes back the bank's name and
  // leaves 40, and the second restores the level.
  banks->bankChangesInput().onNext({BankChange::nameChange("Other"), true});
  f.undo->undo();
  EXPECT_EQ(banks->bank()->name(), "Untitled");
  EXPECT_EQ(f.value(opLevel), 40);
  f.undo->undo();
  EXPECT_EQ(f.value(opLevel), level0);
  // The group's own timer finds it closed.
  f.clock.advanceBy(2s);
  // The timer started by the change to 40 fires during these two seconds. Had it registered the
  // group again, there would be a step to undo here.
  EXPECT_FALSE(f.undo->canUndo());
}

TEST(PatchStateManager, ReplaceNameNoopAndPush) {
  PatchFixture f;
  const auto original = f.manager->patch();

  auto replacement = createPatch(fixtureVoiceTruss());
  replacement->setName("REPLACED");
  f.manager->patchChangesInput().onNext({PatchChange::replace(replacement), false});
  // The manager keeps its own copy.
  replacement->setName("LATER");
  EXPECT_EQ(f.manager->patch()->name(), "REPLACED");

  f.manager->patchChangesInput().onNext({PatchChange::nameChange({}, "NAMED"), true});
  EXPECT_EQ(f.manager->patch()->name(), "NAMED");
  EXPECT_EQ(f.out.last().change, PatchChange::nameChange({}, "NAMED"));
  // The clock has not moved: a replace and a name change each register their step at once, without
  // the one-second wait of parameter changes.
  EXPECT_EQ(f.undo->undoCount(), 2u);

  // A path that holds no name: applied and published, nothing to undo.
  f.manager->patchChangesInput().onNext({PatchChange::nameChange({op, i(0)}, "NONE"), true});
  EXPECT_EQ(f.out.last().change, PatchChange::nameChange({op, i(0)}, "NONE"));
  EXPECT_EQ(f.undo->undoCount(), 2u);

  // Both publish the current patch with the flag they came with, but change nothing and so add no
  // undo step.
  for (const auto& change : {PatchChange::noop(), PatchChange::push()}) {
    f.manager->patchChangesInput().onNext({change, true});
    EXPECT_EQ(f.out.last().change, change);
    EXPECT_EQ(f.out.last().object->name(), "NAMED");
    EXPECT_TRUE(f.out.last().transmit);
  }
  EXPECT_EQ(f.undo->undoCount(), 2u);

  f.undo->undo();
  EXPECT_EQ(f.manager->patch()->name(), "REPLACED");
  EXPECT_TRUE(f.out.last().transmit);  // the name change's flag
  f.undo->undo();
  EXPECT_EQ(f.manager->patch()->fileData(), original->fileData());
  EXPECT_FALSE(f.out.last().transmit);  // the replace's flag
  // The redo brings back the replacement as the manager copied it, neither the later edit to the
  // caller's patch nor the name set afterwards.
  f.undo->redo();
  EXPECT_EQ(f.manager->patch()->name(), "REPLACED");
}

// Neither a published object nor the one patch() returns is the manager's own, so a subscriber may
// edit what it receives without touching the state or another subscriber's copy.
TEST(PatchStateManager, EditingWhatItPublishesChangesNothingInside) {
  PatchFixture f;
  Recorder<PatchStateManager::Output> other(f.manager->output(), f.clock);
  f.params({{opLevel, 12}}, true);
  f.out.last().object->setValue(opLevel, 99);
  // Each subscriber has a copy of its own.
  EXPECT_EQ(other.last().object->value(opLevel), 12);
  f.out.last().object->setName("EDITED");
  f.manager->patch()->setValue(opLevel, 98);
  EXPECT_EQ(f.value(opLevel), 12);
  EXPECT_NE(f.manager->patch()->name(), "EDITED");
  // A push publishes the manager's present state afresh, which shows that the edits to 99 and 98
  // never reached it.
  f.manager->patchChangesInput().onNext({PatchChange::push(), true});
  EXPECT_EQ(f.out.last().object->value(opLevel), 12);
}

// No executor is needed here: bank changes register their undo step at once, with no group left
// open. The clock only gives the recorder its times.
struct BankFixture {
  VirtualScheduler clock;
  std::shared_ptr<UndoManager> undo = std::make_shared<UndoManager>();
  std::shared_ptr<BankStateManager> manager = BankStateManager::create(*createBank(fixtureVoiceBankTruss()), undo);
  Recorder<BankStateManager::Output> out{manager->output(), clock};

  void push(BankChange change, bool transmit) { manager->bankChangesInput().onNext({std::move(change), transmit}); }
  // Compares a slot by the file bytes of its stored patch, so any difference shows, not just one
  // in the name.
  Bytes slot(int k) const { return storedSlotPatch(*manager->bank(), k)->fileData(); }
};

// The voices differ only in their name, so the name alone tells which one ended up in a slot.
std::shared_ptr<AnySysexPatch> voiceNamed(const std::string& name) {
  auto patch = createPatch(fixtureVoiceTruss());
  patch->setName(name);
  return patch;
}

TEST(BankStateManager, PatchChangesSwapsAndTheirUndo) {
  BankFixture f;
  const Bytes slot3 = f.slot(3);

  f.push(BankChange::patchChange({{3, voiceNamed("THREE")}}), true);
  EXPECT_EQ(f.manager->bank()->patch(3)->name(), "THREE");
  // Slots 2 and 5 leave slot 3 alone, so the undo of the patch change can still be checked byte
  // for byte at the end.
  f.push(BankChange::patchSwap(2, 5), false);
  EXPECT_EQ(f.out.last().change, BankChange::patchSwap(2, 5));
  f.push(BankChange::nameChange("Mine"), true);
  EXPECT_EQ(f.undo->undoCount(), 3u);

  f.undo->undo();
  EXPECT_EQ(f.manager->bank()->name(), "Untitled");
  f.out.clear();
  f.undo->undo();
  ASSERT_EQ(f.out.size(), 1u);
  // The inverse of a swap is itself a swap with the two slots exchanged, and it keeps the flag of
  // the change it undoes, false here.
  EXPECT_EQ(f.out.last().change, BankChange::patchSwap(5, 2));
  EXPECT_FALSE(f.out.last().transmit);
  f.undo->undo();
  // The slot is back byte for byte, its blank name included.
  EXPECT_EQ(f.slot(3), slot3);
  EXPECT_TRUE(f.out.last().transmit);
  f.undo->redo();
  EXPECT_EQ(f.manager->bank()->patch(3)->name(), "THREE");
}

TEST(BankStateManager, EmptyOrOutsideChangesDoNothing) {
  BankFixture f;
  const Bytes before = f.manager->bank()->fileData();
  f.out.clear();
  f.push(BankChange::patchChange({}), true);
  f.push(BankChange::patchChange({{32, voiceNamed("OUT")}, {-1, voiceNamed("OUT")}}), true);
  // One end outside the bank drops the whole swap, whereas a patch change keeps those of its slots
  // that lie inside.
  f.push(BankChange::patchSwap(2, 32), true);
  EXPECT_EQ(f.out.size(), 0u);
  EXPECT_FALSE(f.undo->canUndo());
  EXPECT_EQ(f.manager->bank()->fileData(), before);

  // Only the slots inside the bank are applied and published.
  f.push(BankChange::patchChange({{4, voiceNamed("FOUR")}, {40, voiceNamed("OUT")}}), true);
  ASSERT_EQ(f.out.size(), 1u);
  // Points into the recorder's last element, so it is read before the pushes below add more.
  const auto* published = f.out.last().change.get<BankChange::PatchChanges>();
  ASSERT_NE(published, nullptr);
  EXPECT_EQ(published->patches.size(), 1u);
  EXPECT_EQ(published->patches.count(4), 1u);
  EXPECT_EQ(f.undo->undoCount(), 1u);

  for (const auto& change : {BankChange::noop(), BankChange::push()}) {
    f.push(change, false);
    EXPECT_EQ(f.out.last().change, change);
    EXPECT_EQ(f.out.last().object->patch(4)->name(), "FOUR");
  }
  EXPECT_EQ(f.undo->undoCount(), 1u);
}

// The document as the composite sees it: part managers by path.
class PartsDoc : public SynthDoc {
 public:
  // Null stands for a part without a manager. The composite then neither forwards changes to that
  // part nor mirrors changes from it.
  std::shared_ptr<SysexStateManager> sysexStateManager(const SynthPath& path) const override {
    auto found = managers.find(path);
    return found == managers.end() ? nullptr : found->second;
  }
  SynthPathMap<std::shared_ptr<SysexStateManager>> managers;
};

struct CompositeFixture {
  // Without settings the document has no manager for that part, while the composite's object still
  // contains it. The members declared below are already built when this body runs.
  explicit CompositeFixture(bool withSettings = true) {
    // Qualified because the member voice hides the path item of the same name inside this struct.
    doc->managers[SynthPath{sp::voice}] = voice;
    doc->managers[SynthPath{bank, i(1)}] = bank1;
    doc->managers[SynthPath{bank, i(2)}] = bank2;
    if (withSettings) doc->managers[SynthPath{sp::global}] = settings;
    // Created last, once the document can answer for its parts. The 300 is the wait in
    // milliseconds between one part and the next when a change goes out to all of them.
    composite = CompositeStateManager::create(object(), doc, 300, main);
  }

  // Gathers the parts' current data into one object. The settings are always included, even when
  // the document has no manager for them.
  MultiZevudedov object() const {
    return MultiZevudedov(zv::testing::fourPartBackupTruss(), MultiZevudedov::Body{{{sp::voice}, voice->zevudedov()->anyBodyData()},
                                                               {{bank, i(1)}, bank1->zevudedov()->anyBodyData()},
                                                               {{bank, i(2)}, bank2->zevudedov()->anyBodyData()},
                                                               {{sp::global}, settings->zevudedov()->anyBodyData()}});
  }

  VirtualScheduler clock;
  Executor& main = clock.executor("main");
  std::shared_ptr<UndoManager> undo = std::make_shared<UndoManager>();
  std::shared_ptr<PatchStateManager> voice = PatchStateManager::create(*createPatch(fixtureVoiceTruss()), undo, main);
  std::shared_ptr<BankStateManager> bank1 = BankStateManager::create(*createBank(fixtureVoiceBankTruss()), undo);
  std::shared_ptr<BankStateManager> bank2 = BankStateManager::create(*createBank(fixtureVoiceBankTruss()), undo);
  std::shared_ptr<PatchStateManager> settings =
      PatchStateManager::create(*createPatch(zv::testing::strictSettingsTruss()), undo, main);
  // The last test resets this pointer to make the document go away while a job is running.
  std::shared_ptr<PartsDoc> doc = std::make_shared<PartsDoc>();
  std::shared_ptr<CompositeStateManager> composite;
};

TEST(CompositeStateManager, ReplaceGoesToThePartsOneWaitApart) {
  CompositeFixture f;
  Recorder<CompositeStateManager::Output> out(f.composite->output(), f.clock);
  Recorder<PatchStateManager::Output> voiceOut(f.voice->output(), f.clock);
  Recorder<BankStateManager::Output> bank1Out(f.bank1->output(), f.clock), bank2Out(f.bank2->output(), f.clock);
  Recorder<PatchStateManager::Output> settingsOut(f.settings->output(), f.clock);
  out.clear();
  voiceOut.clear();
  bank1Out.clear();
  bank2Out.clear();
  settingsOut.clear();

  // Starts from the current state and changes three of the four parts. The first bank keeps its
  // content but is sent its replace like the others.
  auto replacement = std::make_shared<MultiZevudedov>(f.object());
  replacement->setZevudedov(voiceNamed("NEWVOICE"), {voice});
  auto newBank = createBank(fixtureVoiceBankTruss());
  newBank->setPatch(0, voiceNamed("SLOT0"));
  replacement->setZevudedov(newBank, {bank, i(2)});
  auto newSettings = createPatch(zv::testing::strictSettingsTruss());
  newSettings->setValue({level}, 9);
  replacement->setZevudedov(newSettings, {global});

  f.composite->input().onNext({MultiSysexChange::replace(replacement), true});
  // The composite publishes at once, before any part has its replace.
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out.last().change, MultiSysexChange::replace(replacement));
  EXPECT_EQ(voiceOut.size(), 0u);

  // The parts are due at 0, 300, 600 and 900 ms and the job ends at 1200 ms, so this stops one
  // millisecond before the end with every part served.
  f.clock.advanceBy(1199ms);
  ASSERT_EQ(voiceOut.size(), 1u);
  ASSERT_EQ(bank1Out.size(), 1u);
  ASSERT_EQ(bank2Out.size(), 1u);
  ASSERT_EQ(settingsOut.size(), 1u);
  EXPECT_EQ(voiceOut.elements()[0].first, 0ms);
  EXPECT_EQ(bank1Out.elements()[0].first, 300ms);
  EXPECT_EQ(bank2Out.elements()[0].first, 600ms);
  EXPECT_EQ(settingsOut.elements()[0].first, 900ms);
  EXPECT_TRUE(voiceOut.last().transmit && bank1Out.last().transmit && bank2Out.last().transmit && settingsOut.last().transmit);
  EXPECT_EQ(f.voice->patch()->name(), "NEWVOICE");
  EXPECT_EQ(f.bank2->bank()->patch(0)->name(), "SLOT0");
  EXPECT_EQ(f.settings->patch()->value({level}), 9);

  // Each part's replace comes back mirrored, in part order.
  ASSERT_EQ(out.size(), 5u);
  const std::vector<SynthPath> order{{voice}, {bank, i(1)}, {bank, i(2)}, {global}};
  for (std::size_t k = 0; k < 4; ++k) {
    // Element 0 is the composite's own replace, so part k is found at k + 1: the second bank, k =
    // 2, is element 3 at 600 ms.
    const auto& [at, element] = out.elements()[k + 1];
    EXPECT_EQ(at, 300ms * static_cast<int>(k));
    if (const auto* p = element.change.get<MultiSysexChange::Patch>()) {
      EXPECT_EQ(p->path, order[k]);
      EXPECT_NE(p->change.get<PatchChange::Replace>(), nullptr);
    } else {
      const auto* b = element.change.get<MultiSysexChange::Bank>();
      ASSERT_NE(b, nullptr);
      EXPECT_EQ(b->path, order[k]);
      EXPECT_NE(b->change.get<BankChange::Replace>(), nullptr);
    }
  }
  EXPECT_EQ(f.composite->multiSysex()->getZevudedov({voice})->name(), "NEWVOICE");
  // Each part registered its own step.
  EXPECT_EQ(f.undo->undoCount(), 4u);
  // The job ends one wait after the last part.
  EXPECT_EQ(f.clock.pendingCount(), 1u);
  f.clock.advanceBy(1ms);
  EXPECT_EQ(f.clock.pendingCount(), 0u);
}

TEST(CompositeStateManager, ForwardsMirrorsAndSwapsAcrossBanks) {
  CompositeFixture f(false);
  Recorder<CompositeStateManager::Output> out(f.composite->output(), f.clock);
  out.clear();

  f.composite->input().onNext({MultiSysexChange::patch({voice}, PatchChange::nameChange({}, "FORWARD")), false});
  EXPECT_EQ(f.voice->patch()->name(), "FORWARD");
  // One element, not two: a forwarded change is published when it comes back from the part, not
  // also on the way in.
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out.last().change, MultiSysexChange::patch({voice}, PatchChange::nameChange({}, "FORWARD")));
  EXPECT_EQ(out.last().object->getZevudedov({voice})->name(), "FORWARD");

  f.bank1->bankChangesInput().onNext({BankChange::patchChange({{3, voiceNamed("A")}}), true});
  f.bank2->bankChangesInput().onNext({BankChange::patchChange({{1, voiceNamed("B")}}), true});
  const std::size_t stepsBefore = f.undo->undoCount();
  out.clear();
  // A path names the bank, then the slot: slot 3 of the first bank changes places with slot 1 of
  // the second.
  f.composite->input().onNext({MultiSysexChange::patchSwap({bank, i(1), i(3)}, {bank, i(2), i(1)}), true});
  EXPECT_EQ(f.bank1->bank()->patch(3)->name(), "B");
  EXPECT_EQ(f.bank2->bank()->patch(1)->name(), "A");
  // Neither bank can swap with the other by itself, so the exchange becomes a change in each, with
  // one undo step and one mirrored element per bank.
  EXPECT_EQ(f.undo->undoCount(), stepsBefore + 2);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_NE(out.elements()[0].second.change.get<MultiSysexChange::Bank>(), nullptr);

  // The settings part has no manager: neither mirrored nor forwarded.
  out.clear();
  f.composite->input().onNext({MultiSysexChange::patch({global}, PatchChange::paramsChange(SynthPathInts{{{level}, 5}})), true});
  // Given straight to the settings manager the change is applied, but the composite does not
  // listen to it and publishes nothing.
  f.settings->patchChangesInput().onNext({PatchChange::paramsChange(SynthPathInts{{{level}, 6}}), true});
  EXPECT_EQ(out.size(), 0u);
  EXPECT_EQ(f.settings->patch()->value({level}), 6);

  // Noop publishes nothing; name and push publish the composite itself.
  f.composite->input().onNext({MultiSysexChange::noop(), true});
  EXPECT_EQ(out.size(), 0u);
  f.composite->input().onNext({MultiSysexChange::nameChange("All"), false});
  EXPECT_EQ(out.last().object->name(), "All");
  Recorder<PatchStateManager::Output> voiceOut(f.voice->output(), f.clock);
  voiceOut.clear();
  f.composite->input().onNext({MultiSysexChange::push(), true});
  EXPECT_EQ(out.last().change, MultiSysexChange::push());
  // Even the first part is served through the scheduler. Its step is due at once but runs only
  // when the clock does, so advancing by zero reaches the voice and no part after it.
  f.clock.advanceBy(0ms);
  ASSERT_EQ(voiceOut.size(), 1u);
  EXPECT_EQ(voiceOut.last().change, PatchChange::push());
  EXPECT_TRUE(voiceOut.last().transmit);
}

TEST(CompositeStateManager, FanOutStopsWhenTheDocumentIsGone) {
  CompositeFixture f;
  Recorder<BankStateManager::Output> bank1Out(f.bank1->output(), f.clock);
  bank1Out.clear();
  f.composite->input().onNext({MultiSysexChange::push(), true});
  // At 100 ms the first part has had its turn and the first bank, due at 300 ms, has not. With the
  // document gone the fan-out ends there: the bank gets no push and no timer stays pending.
  f.clock.advanceBy(100ms);
  f.doc.reset();
  f.clock.advanceBy(2s);
  EXPECT_EQ(bank1Out.size(), 0u);
  EXPECT_EQ(f.clock.pendingCount(), 0u);
}

}  // namespace
