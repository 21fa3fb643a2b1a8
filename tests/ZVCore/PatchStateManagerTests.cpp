#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "ZVCore/Editor/BankStateManager.h"
#include "ZVCore/Editor/PatchStateManager.h"
#include "ZVCore/Editor/TrussExtensions.h"
#include "ZVCore/EditorStateFixture.h"

// Names of this file stay its own where test files are compiled together.
namespace PatchStateManagerTests {

using namespace zv;
using namespace zv::sp;
using namespace std::chrono_literals;
using zv::testing::fixtureVoiceBankTruss;
using zv::testing::fixtureVoiceTruss;
using zv::testing::Recorder;

namespace {

const SynthPath opLevel{op, i(0), level};
const SynthPath algorithm{algo};

struct PatchFixture {
  VirtualScheduler clock;
  Executor& main = clock.executor("main");
  std::shared_ptr<UndoManager> undo = std::make_shared<UndoManager>();
  std::shared_ptr<PatchStateManager> manager = PatchStateManager::create(*createPatch(fixtureVoiceTruss()), undo, main);
  Recorder<PatchStateManager::Output> out{manager->output(), clock};

  void params(SynthPathInts values, bool transmit) { manager->patchChangesInput().onNext({PatchChange::paramsChange(std::move(values)), transmit}); }
  int value(const SynthPath& path) const { return manager->patch()->value(path).value(); }
};

TEST(UndoManager, FilesRegistrationsByWhatIsRunning) {
  UndoManager undo;
  std::vector<std::string> ran;
  // A handler that re-registers itself, as the managers' inverse changes do.
  std::function<void(std::string)> step = [&](std::string name) {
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
  EXPECT_TRUE(undo.undo());
  EXPECT_TRUE(undo.undo());
  EXPECT_FALSE(undo.undo());
  EXPECT_EQ(ran, (std::vector<std::string>{"b", "b", "b", "c", "a"}));
}

// Changes made as one edit (a rename and the values with it) are one step, whose undo and redo
// run inside what the edit ran inside; an edit still gathering before it is a step of its own.
TEST(UndoManager, ChangesMadeAsOneAreOneStep) {
  PatchFixture f;
  const int level0 = f.value(opLevel);
  const auto name0 = f.manager->patch()->name();
  f.params({{algorithm, 3}}, true);  // still gathering
  int arounds = 0;
  const UndoManager::Around around = [&](const std::function<void()>& body) {
    ++arounds;
    body();
  };
  f.undo->asOneStep(
      [&] {
        f.manager->patchChangesInput().onNext({PatchChange::nameChange({}, "LOADED"), true});
        f.params({{opLevel, 42}}, true);
        // Nested, as a follow-up edit would be: it joins the step.
        f.undo->asOneStep([&] { f.params({{opLevel, 43}}, true); });
      },
      around);
  EXPECT_EQ(arounds, 1);
  EXPECT_EQ(f.undo->undoCount(), 2u) << "the gathering edit, then the one made as one";

  f.out.clear();
  ASSERT_TRUE(f.undo->undo());
  EXPECT_EQ(arounds, 2);
  EXPECT_EQ(f.value(opLevel), level0);
  EXPECT_EQ(f.manager->patch()->name(), name0);
  EXPECT_EQ(f.value(algorithm), 3) << "the edit before it is not undone with it";
  ASSERT_EQ(f.out.size(), 2u);
  EXPECT_TRUE(f.out.elements()[0].second.transmit && f.out.elements()[1].second.transmit);
  EXPECT_EQ(f.undo->redoCount(), 1u);

  ASSERT_TRUE(f.undo->redo());
  EXPECT_EQ(arounds, 3);
  EXPECT_EQ(f.value(opLevel), 43);
  EXPECT_EQ(f.manager->patch()->name(), "LOADED");
  EXPECT_EQ(f.undo->undoCount(), 2u);
  EXPECT_EQ(f.undo->redoCount(), 0u);
  ASSERT_TRUE(f.undo->undo());
  ASSERT_TRUE(f.undo->undo());
  EXPECT_NE(f.value(algorithm), 3);
  EXPECT_FALSE(f.undo->canUndo());
}

TEST(PatchStateManager, ParameterChangesWithinASecondAreOneUndoStep) {
  PatchFixture f;
  const int level0 = f.value(opLevel), algo0 = f.value(algorithm);
  f.params({{opLevel, 10}}, true);
  f.clock.advanceBy(500ms);
  f.params({{opLevel, 20}, {algorithm, 5}}, false);
  f.clock.advanceBy(500ms);
  f.params({{opLevel, 30}}, false);
  // Each change is applied and published at once.
  EXPECT_EQ(f.value(opLevel), 30);
  ASSERT_EQ(f.out.size(), 4u);  // the replayed noop and three changes
  EXPECT_EQ(f.out.last().change, PatchChange::paramsChange(SynthPathInts{{opLevel, 30}}));

  f.clock.advanceBy(999ms);
  EXPECT_EQ(f.undo->undoCount(), 0u);
  f.clock.advanceBy(1ms);
  EXPECT_EQ(f.undo->undoCount(), 1u);

  f.out.clear();
  EXPECT_TRUE(f.undo->undo());
  EXPECT_EQ(f.value(opLevel), level0);  // back to the value before the first of three changes
  EXPECT_EQ(f.value(algorithm), algo0);
  ASSERT_EQ(f.out.size(), 1u);
  EXPECT_EQ(f.out.last().change, PatchChange::paramsChange(SynthPathInts{{opLevel, level0}, {algorithm, algo0}}));
  // One change of the group was to be sent, so its undo is too.
  EXPECT_TRUE(f.out.last().transmit);
  EXPECT_EQ(f.out.last().object->value(opLevel), level0);

  EXPECT_TRUE(f.undo->redo());
  EXPECT_EQ(f.value(opLevel), 30);
  EXPECT_EQ(f.value(algorithm), 5);
  ASSERT_EQ(f.out.size(), 2u);
  EXPECT_EQ(f.out.last().change, PatchChange::paramsChange(SynthPathInts{{opLevel, 30}, {algorithm, 5}}));
  EXPECT_TRUE(f.out.last().transmit);
  // Undo and redo start no group of their own.
  f.clock.advanceBy(5s);
  EXPECT_EQ(f.undo->undoCount(), 1u);
  EXPECT_EQ(f.undo->redoCount(), 0u);
}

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
  const auto original = f.manager->patch();
  const int level0 = f.value(opLevel);

  // Undo while the group is still open undoes the group.
  f.params({{opLevel, 10}}, true);
  EXPECT_TRUE(f.undo->undo());
  EXPECT_EQ(f.value(opLevel), level0);
  EXPECT_TRUE(f.undo->redo());
  EXPECT_EQ(f.value(opLevel), 10);

  // A replace arriving while a group is open comes after the group on the undo stack.
  f.params({{opLevel, 20}}, true);
  auto replacement = createPatch(fixtureVoiceTruss());
  replacement->setValue(opLevel, 77);
  f.manager->patchChangesInput().onNext({PatchChange::replace(replacement), true});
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
  banks->bankChangesInput().onNext({BankChange::nameChange("Other"), true});
  f.undo->undo();
  EXPECT_EQ(banks->bank()->name(), "Untitled");
  EXPECT_EQ(f.value(opLevel), 40);
  f.undo->undo();
  EXPECT_EQ(f.value(opLevel), level0);
  // The group's own timer finds it closed.
  f.clock.advanceBy(2s);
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
  EXPECT_EQ(f.undo->undoCount(), 2u);

  // A path that holds no name: applied and published, nothing to undo.
  f.manager->patchChangesInput().onNext({PatchChange::nameChange({op, i(0)}, "NONE"), true});
  EXPECT_EQ(f.out.last().change, PatchChange::nameChange({op, i(0)}, "NONE"));
  EXPECT_EQ(f.undo->undoCount(), 2u);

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
  // The replace was not sent (a fetch, say), but putting a whole patch back always is: the
  // instrument plays what the window shows again. So is its redo.
  EXPECT_TRUE(f.out.last().transmit);
  f.undo->redo();
  EXPECT_EQ(f.manager->patch()->name(), "REPLACED");
  EXPECT_TRUE(f.out.last().transmit);
}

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
  f.manager->patchChangesInput().onNext({PatchChange::push(), true});
  EXPECT_EQ(f.out.last().object->value(opLevel), 12);
}

/// A patch and a bank of one document, with one edit of the patch made first: the step an
/// undo must come to when the edits after it add none.
struct SameFixture : PatchFixture {
  std::shared_ptr<BankStateManager> banks = BankStateManager::create(*createBank(fixtureVoiceBankTruss()), undo);
  Recorder<BankStateManager::Output> bankOut{banks->output(), clock};
  int algo0 = value(algorithm);

  SameFixture() {
    auto named = zv::testing::voiceNamed("SAME");
    named->setValue(algorithm, algo0 == 5 ? 6 : 5);
    patch(PatchChange::replace(named));
  }
  void patch(PatchChange change) { manager->patchChangesInput().onNext({std::move(change), true}); }
  void bank(BankChange change) { banks->bankChangesInput().onNext({std::move(change), true}); }
};

struct SameEdit {
  const char* edit;
  std::function<void(SameFixture&)> make;
  /// What it publishes, each element to be sent.
  std::size_t patchOut, bankOut;
};

// An edit that leaves the patch or bank as it was is applied, published and sent as asked (the
// instrument may no longer hold what the window shows), but adds no undo step: the next undo
// takes back the edit before it.
TEST(UndoManager, AnEditThatChangesNothingAddsNoStep) {
  const std::vector<SameEdit> edits{
      {"a value set to the one it has",
       [](SameFixture& f) {
         f.params({{opLevel, f.value(opLevel)}}, true);
       },
       1, 0},
      {"a box clicked twice",
       [](SameFixture& f) {
         const int was = f.value(opLevel);
         f.params({{opLevel, was + 1}}, true);
         f.clock.advanceBy(200ms);
         f.params({{opLevel, was}}, true);
       },
       2, 0},
      {"the name it has", [](SameFixture& f) { f.patch(PatchChange::nameChange({}, f.manager->patch()->name())); }, 1, 0},
      {"the patch it holds", [](SameFixture& f) { f.patch(PatchChange::replace(f.manager->patch())); }, 1, 0},
      {"a part's name and values loaded again as one edit",
       [](SameFixture& f) {
         f.undo->asOneStep([&] {
           f.patch(PatchChange::nameChange({}, f.manager->patch()->name()));
           f.params({{opLevel, f.value(opLevel)}, {algorithm, f.value(algorithm)}}, true);
         });
       },
       2, 0},
      {"the bank it holds", [](SameFixture& f) { f.bank(BankChange::replace(f.banks->bank())); }, 0, 1},
      {"a slot given its own patch",
       [](SameFixture& f) {
         f.bank(BankChange::patchChange({{3, storedSlotPatch(*f.banks->bank(), 3)}}));
       },
       0, 1},
      {"two equal slots swapped", [](SameFixture& f) { f.bank(BankChange::patchSwap(2, 5)); }, 0, 1},
      {"the bank's own name", [](SameFixture& f) { f.bank(BankChange::nameChange(f.banks->bank()->name())); }, 0, 1},
  };
  for (const auto& e : edits) {
    SCOPED_TRACE(e.edit);
    SameFixture f;
    const Bytes patch0 = f.manager->patch()->fileData(), bank0 = f.banks->bank()->fileData();
    ASSERT_EQ(f.undo->undoCount(), 1u);
    f.out.clear();
    f.bankOut.clear();
    e.make(f);
    f.clock.advanceBy(2s);
    f.undo->closePendingGroups();
    EXPECT_EQ(f.undo->undoCount(), 1u) << "no step of its own";
    EXPECT_EQ(f.manager->patch()->fileData(), patch0);
    EXPECT_EQ(f.banks->bank()->fileData(), bank0);
    ASSERT_EQ(f.out.size(), e.patchOut);
    ASSERT_EQ(f.bankOut.size(), e.bankOut);
    for (const auto& [at, published] : f.out.elements()) EXPECT_TRUE(published.transmit);
    for (const auto& [at, published] : f.bankOut.elements()) EXPECT_TRUE(published.transmit);
    ASSERT_TRUE(f.undo->undo());
    EXPECT_EQ(f.value(algorithm), f.algo0) << "the undo takes back the edit before it";
    EXPECT_FALSE(f.undo->canUndo());
  }
}

}  // namespace

}  // namespace PatchStateManagerTests
