#include <gtest/gtest.h>

#include "ZVCore/Editor/BankStateManager.h"
#include "ZVCore/Editor/TrussExtensions.h"
#include "ZVCore/EditorStateFixture.h"

// Names of this file stay its own where test files are compiled together.
namespace BankStateManagerTests {

using namespace zv;
using namespace zv::sp;
using namespace std::chrono_literals;
using zv::testing::fixtureVoiceBankTruss;
using zv::testing::fixtureVoiceTruss;
using zv::testing::Recorder;

namespace {

using zv::testing::voiceNamed;

struct BankFixture {
  VirtualScheduler clock;
  std::shared_ptr<UndoManager> undo = std::make_shared<UndoManager>();
  std::shared_ptr<BankStateManager> manager = BankStateManager::create(*createBank(fixtureVoiceBankTruss()), undo);
  Recorder<BankStateManager::Output> out{manager->output(), clock};

  void push(BankChange change, bool transmit) { manager->bankChangesInput().onNext({std::move(change), transmit}); }
  Bytes slot(int k) const { return storedSlotPatch(*manager->bank(), k)->fileData(); }
};

TEST(BankStateManager, PatchChangesSwapsAndTheirUndo) {
  BankFixture f;
  const Bytes slot3 = f.slot(3);

  f.push(BankChange::patchChange({{3, voiceNamed("THREE")}}), true);
  EXPECT_EQ(f.manager->bank()->patch(3)->name(), "THREE");
  f.push(BankChange::patchSwap(3, 5), false);
  EXPECT_EQ(f.out.last().change, BankChange::patchSwap(3, 5));
  f.push(BankChange::nameChange("Mine"), true);
  EXPECT_EQ(f.undo->undoCount(), 3u);

  f.undo->undo();
  EXPECT_EQ(f.manager->bank()->name(), "Untitled");
  f.out.clear();
  f.undo->undo();
  ASSERT_EQ(f.out.size(), 1u);
  EXPECT_EQ(f.out.last().change, BankChange::patchSwap(5, 3));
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
  f.push(BankChange::patchSwap(2, 32), true);
  EXPECT_EQ(f.out.size(), 0u);
  EXPECT_FALSE(f.undo->canUndo());
  EXPECT_EQ(f.manager->bank()->fileData(), before);

  // Only the slots inside the bank are applied and published.
  f.push(BankChange::patchChange({{4, voiceNamed("FOUR")}, {40, voiceNamed("OUT")}}), true);
  ASSERT_EQ(f.out.size(), 1u);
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

// A bank loaded and not sent leaves the instrument with the bank it had: undone, the bank gets back
// the mark it had, but only where nothing of this module reached the instrument meanwhile. Where
// something did in part (a send broken off or left in doubt), the undone bank says so. An undo made
// while a send into the bank is on its way tells what it gave back once that send has ended: the
// mark only where nothing of it arrived, or what arrived whole is the bank given back.
TEST(BankStateManager, AnUnsentReplaceUndoneGivesTheMarkBackOnlyWhereNothingArrivedMeanwhile) {
  using Mark = BankStateManager::Mark;
  enum class Before { fetched, saveCut, saveInDoubt };
  enum class Meanwhile { nothing, loadedSentWhole, loadedSendCut, earlierSendCut, earlierSentWhole };
  /// What a send on its way at the undo does after it; none where no send is on its way.
  enum class After { noSend, nothingArrives, loadedArrivesWhole, loadedArrivesCut, earlierArrivesWhole };
  struct Case {
    const char* name;
    Before before;
    Meanwhile meanwhile;
    After after;
    Mark loaded, undone, ended, redone;
  };
  const Case cases[] = {
      {"nothing sent", Before::fetched, Meanwhile::nothing, After::noSend, Mark::changed, Mark::instruments, Mark::instruments,
       Mark::changed},
      {"the loaded bank sent whole", Before::fetched, Meanwhile::loadedSentWhole, After::noSend, Mark::instruments, Mark::changed,
       Mark::changed, Mark::instruments},
      {"the loaded bank's send cut off", Before::fetched, Meanwhile::loadedSendCut, After::noSend, Mark::sendCut, Mark::undoneAfterCut,
       Mark::undoneAfterCut, Mark::sendCut},
      {"a send of the bank before cut off", Before::fetched, Meanwhile::earlierSendCut, After::noSend, Mark::changed, Mark::undoneAfterCut,
       Mark::undoneAfterCut, Mark::changed},
      {"a send of the bank before arrived whole after the load", Before::fetched, Meanwhile::earlierSentWhole, After::noSend, Mark::changed,
       Mark::instruments, Mark::instruments, Mark::changed},
      {"a save cut into it before the load", Before::saveCut, Meanwhile::nothing, After::noSend, Mark::changed, Mark::writeCut,
       Mark::writeCut, Mark::changed},
      {"a save into it in doubt before the load", Before::saveInDoubt, Meanwhile::nothing, After::noSend, Mark::changed, Mark::writeInDoubt,
       Mark::writeInDoubt, Mark::changed},
      {"undone while the loaded bank's send leaves, none of it arriving", Before::fetched, Meanwhile::nothing, After::nothingArrives,
       Mark::changed, Mark::undoneDuringSend, Mark::instruments, Mark::changed},
      {"undone while the loaded bank's send leaves, all of it arriving", Before::fetched, Meanwhile::nothing, After::loadedArrivesWhole,
       Mark::changed, Mark::undoneDuringSend, Mark::undoneDuringSend, Mark::instruments},
      {"undone while the loaded bank's send leaves, part of it arriving", Before::fetched, Meanwhile::nothing, After::loadedArrivesCut,
       Mark::changed, Mark::undoneDuringSend, Mark::undoneDuringSend, Mark::undoneAfterCut},
      {"undone while a send of the bank before leaves, all of it arriving", Before::fetched, Meanwhile::nothing, After::earlierArrivesWhole,
       Mark::changed, Mark::undoneDuringSend, Mark::instruments, Mark::changed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BankFixture f;
    bool sending = false;
    f.manager->followSends([&sending] { return sending; });
    f.manager->markHeldByInstrument();
    const std::uint64_t earlier = f.manager->replacements();
    if (c.before == Before::saveCut) f.manager->markWriteCut();
    if (c.before == Before::saveInDoubt) f.manager->markWriteCut(true);
    const Mark first = f.manager->mark();
    auto loaded = createBank(fixtureVoiceBankTruss());
    loaded->setPatch(0, voiceNamed("LOADED"));
    f.push(BankChange::replace(loaded), false);
    const std::uint64_t ofLoaded = f.manager->replacements();
    if (c.meanwhile == Meanwhile::loadedSentWhole) f.manager->markInstrumentsBank(ofLoaded);
    if (c.meanwhile == Meanwhile::loadedSendCut) f.manager->markSendCut(ofLoaded);
    if (c.meanwhile == Meanwhile::earlierSendCut) f.manager->markSendCut(earlier);
    if (c.meanwhile == Meanwhile::earlierSentWhole) f.manager->markInstrumentsBank(earlier);
    EXPECT_EQ(f.manager->mark(), c.loaded);
    sending = c.after != After::noSend;
    ASSERT_TRUE(f.undo->undo());
    EXPECT_NE(f.manager->bank()->patch(0)->name(), "LOADED");
    EXPECT_EQ(f.manager->mark(), c.undone) << "undone, from " << static_cast<int>(first);
    if (c.after == After::loadedArrivesWhole) f.manager->markInstrumentsBank(ofLoaded);
    if (c.after == After::loadedArrivesCut) f.manager->markSendCut(ofLoaded);
    if (c.after == After::earlierArrivesWhole) f.manager->markInstrumentsBank(earlier);
    // Told only once nothing more is on its way.
    f.manager->sendOver();
    EXPECT_EQ(f.manager->mark(), c.undone) << "a send still on its way";
    sending = false;
    f.manager->sendOver();
    EXPECT_EQ(f.manager->mark(), c.ended) << "the send ended";
    ASSERT_TRUE(f.undo->redo());
    EXPECT_EQ(f.manager->mark(), c.redone) << "redone";
  }
}

// The document as the composite sees it: part managers by path.
}  // namespace

}  // namespace BankStateManagerTests
