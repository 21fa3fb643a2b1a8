/*
 * Checks on virtual time how a composite of four parts (a voice, two banks and settings) spreads a
 * change over the parts' own managers and publishes what those managers report back. The fixture
 * registers the part managers in a small document, from which the composite looks them up by path,
 * and one undo manager is shared by all of them. Replaces and pushes are fanned out over the
 * clock, 300 ms a part, so they show only once a test advances it; a change for one part or a swap
 * takes effect within the call to `onNext`. Recorders keep each output with its virtual time.
 */
#include <gtest/gtest.h>

#include "ZVCore/Editor/BankStateManager.h"
#include "ZVCore/Editor/CompositeStateManager.h"
#include "ZVCore/Editor/PatchStateManager.h"
#include "ZVCore/Editor/TrussExtensions.h"
#include "ZVCore/EditorStateFixture.h"

// Names of this file stay its own where test files are compiled together.
namespace CompositeStateManagerTests {

using namespace zv;
using namespace zv::sp;
using namespace std::chrono_literals;
using zv::testing::fixtureVoiceBankTruss;
using zv::testing::fixtureVoiceTruss;
using zv::testing::Recorder;

namespace {

using zv::testing::voiceNamed;

// A document reduced to a lookup table. The map is public so that the fixture can fill it, or
// leave a part out, once the managers exist.
class PartsDoc : public SynthDoc {
 public:
  std::shared_ptr<SysexStateManager> sysexStateManager(const SynthPath& path) const override {
    // `find` adds no entry for an unknown path, and a path without a manager gives null, which is
    // how a test makes a part unmanaged.
    auto found = managers.find(path);
    return found == managers.end() ? nullptr : found->second;
  }
  SynthPathMap<std::shared_ptr<SysexStateManager>> managers;
};

// The members' initializers depend on one another: `main` refers to `clock`, and the managers take
// `undo` and `main`, so these must stay declared before them.
struct CompositeFixture {
  explicit CompositeFixture(bool withSettings = true) {
    // The initializers below have already run here, so the managers exist. The document is filled
    // before the composite is created over it.
    doc->managers[SynthPath{sp::voice}] = voice;
    doc->managers[SynthPath{bank, i(1)}] = bank1;
    doc->managers[SynthPath{bank, i(2)}] = bank2;
    // Without this entry the settings part is still in the composite's object and `settings` still
    // works on its own; only the lookup by path fails.
    if (withSettings) doc->managers[SynthPath{sp::global}] = settings;
    composite = CompositeStateManager::create(object(), doc, 300, main);
  }

  // Built anew from what the managers hold at the time of the call, so a test can take it as a
  // starting point and change single parts.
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
  std::shared_ptr<PartsDoc> doc = std::make_shared<PartsDoc>();
  std::shared_ptr<CompositeStateManager> composite;
};

// Covers the timing, the order, the shared send number and the undo steps of a replace. Four parts
// at 300 ms each start at 0, 300, 600 and 900 ms, and the job ends at 1200 ms.
TEST(CompositeStateManager, ReplaceGoesToThePartsOneWaitApart) {
  CompositeFixture f;
  Recorder<CompositeStateManager::Output> out(f.composite->output(), f.clock);
  Recorder<PatchStateManager::Output> voiceOut(f.voice->output(), f.clock);
  Recorder<BankStateManager::Output> bank1Out(f.bank1->output(), f.clock), bank2Out(f.bank2->output(), f.clock);
  Recorder<PatchStateManager::Output> settingsOut(f.settings->output(), f.clock);
  // Whatever was recorded up to here is dropped, so that the counts and the index 0 below refer to
  // the replace alone.
  out.clear();
  voiceOut.clear();
  bank1Out.clear();
  bank2Out.clear();
  settingsOut.clear();

  // Bank 1 is left as it was in this copy, yet it is expected to get its replace like the others.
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
  // Even the first part, due at 0 ms, waits for the clock to run.
  EXPECT_EQ(voiceOut.size(), 0u);

  // One millisecond short of the job's end at 900 + 300 = 1200 ms: the parts have all had their
  // replace, but the last wait is still pending.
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
  // The parts go out as one send, which one cancel ends whole.
  const std::uint64_t job = voiceOut.last().change.sendJob();
  // Zero stands for no send, so equal numbers alone would not show that the parts belong to one.
  EXPECT_NE(job, 0u);
  EXPECT_EQ(bank1Out.last().change.sendJob(), job);
  EXPECT_EQ(bank2Out.last().change.sendJob(), job);
  EXPECT_EQ(settingsOut.last().change.sendJob(), job);
  EXPECT_EQ(f.voice->patch()->name(), "NEWVOICE");
  EXPECT_EQ(f.bank2->bank()->patch(0)->name(), "SLOT0");
  EXPECT_EQ(f.settings->patch()->value({level}), 9);

  // Each part's replace comes back mirrored, in part order.
  ASSERT_EQ(out.size(), 5u);
  const std::vector<SynthPath> order{{voice}, {bank, i(1)}, {bank, i(2)}, {global}};
  for (std::size_t k = 0; k < 4; ++k) {
    // Element 0 is the composite's own replace, so part `k` is found at `k + 1`: bank 2, with `k`
    // = 2, is element 3 at 600 ms.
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

// Runs without a settings manager. It goes from changes to a single part, through a swap between
// two banks, to pushes and the send numbers they carry.
TEST(CompositeStateManager, ForwardsMirrorsAndSwapsAcrossBanks) {
  CompositeFixture f(false);
  Recorder<CompositeStateManager::Output> out(f.composite->output(), f.clock);
  out.clear();

  f.composite->input().onNext({MultiSysexChange::patch({voice}, PatchChange::nameChange({}, "FORWARD")), false});
  EXPECT_EQ(f.voice->patch()->name(), "FORWARD");
  // One output and not two: the forwarded change and its mirror from the voice manager are
  // published once.
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out.last().change, MultiSysexChange::patch({voice}, PatchChange::nameChange({}, "FORWARD")));
  EXPECT_EQ(out.last().object->getZevudedov({voice})->name(), "FORWARD");

  f.bank1->bankChangesInput().onNext({BankChange::patchChange({{3, voiceNamed("A")}}), true});
  f.bank2->bankChangesInput().onNext({BankChange::patchChange({{1, voiceNamed("B")}}), true});
  // The two changes above registered steps of their own, so the swap is counted from here.
  const std::size_t stepsBefore = f.undo->undoCount();
  out.clear();
  f.composite->input().onNext({MultiSysexChange::patchSwap({bank, i(1), i(3)}, {bank, i(2), i(1)}), true});
  EXPECT_EQ(f.bank1->bank()->patch(3)->name(), "B");
  EXPECT_EQ(f.bank2->bank()->patch(1)->name(), "A");
  // A swap across banks is one step in each bank's manager, so undoing it whole takes two undos.
  EXPECT_EQ(f.undo->undoCount(), stepsBefore + 2);
  // It is published as one bank change for each bank, not as the swap that was put in.
  ASSERT_EQ(out.size(), 2u);
  EXPECT_NE(out.elements()[0].second.change.get<MultiSysexChange::Bank>(), nullptr);

  // The settings part has no manager: neither mirrored nor forwarded.
  out.clear();
  f.composite->input().onNext({MultiSysexChange::patch({global}, PatchChange::paramsChange(SynthPathInts{{{level}, 5}})), true});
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
  // Advancing by nothing still runs what is due now, here the voice's push; the banks' pushes come
  // later.
  f.clock.advanceBy(0ms);
  ASSERT_EQ(voiceOut.size(), 1u);
  ASSERT_NE(voiceOut.last().change.get<PatchChange::Push>(), nullptr);
  const std::uint64_t firstJob = voiceOut.last().change.sendJob();
  EXPECT_NE(firstJob, 0u) << "a push is a send of its own";
  EXPECT_TRUE(voiceOut.last().transmit);

  // A push that names its send hands that one on; one that is not sent is part of none.
  f.clock.advanceBy(2s);
  f.composite->input().onNext({MultiSysexChange::push(77), true});
  f.clock.advanceBy(0ms);
  EXPECT_EQ(voiceOut.last().change.sendJob(), 77u);
  f.clock.advanceBy(2s);
  f.composite->input().onNext({MultiSysexChange::push(), true});
  f.clock.advanceBy(0ms);
  EXPECT_NE(voiceOut.last().change.sendJob(), firstJob);
  f.clock.advanceBy(2s);
  f.composite->input().onNext({MultiSysexChange::push(77), false});
  f.clock.advanceBy(0ms);
  // Not transmitted, the push carries 0 even though it named 77.
  EXPECT_EQ(voiceOut.last().change.sendJob(), 0u);
}

// The document goes away between two parts: the voice is due at 0 ms, bank 1 only at 300 ms.
TEST(CompositeStateManager, FanOutStopsWhenTheDocumentIsGone) {
  CompositeFixture f;
  Recorder<BankStateManager::Output> bank1Out(f.bank1->output(), f.clock);
  bank1Out.clear();
  f.composite->input().onNext({MultiSysexChange::push(), true});
  f.clock.advanceBy(100ms);
  // This ends the document only if the composite holds no owning pointer to it. The fixture still
  // holds `bank1`, so its silence comes from the lost document and not from a lost manager.
  f.doc.reset();
  f.clock.advanceBy(2s);
  EXPECT_EQ(bank1Out.size(), 0u);
  // The fan-out leaves no step waiting on the clock either.
  EXPECT_EQ(f.clock.pendingCount(), 0u);
}

}  // namespace

}  // namespace CompositeStateManagerTests
