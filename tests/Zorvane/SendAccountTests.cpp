// What the sheet and the editor's record say of a send or save that ended before all of it
// arrived: each object on the line of what became of it, with counts that add up to it; a "Not"
// line only for what was not sent; one wording for an object in doubt however the doubt came;
// and a whole bank of data sets counted by its data sets. On the real runtime and the fake MIDI
// system, against what reached the instrument.

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <chrono>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Fixtures/AlertAnswer.h"
#include "Omberly/ModuleRunFixture.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVCore/Editor/SynthEditor.h"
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

namespace SendAccountTests {

using namespace zv;
using namespace std::chrono_literals;

namespace {

const char* const uuid = "5D7F9B1C-2E4A-4C68-8E0A-1B3D5F7A9C2E";
constexpr std::int32_t endpoint = 83;

std::shared_ptr<const BasicModuleTruss> modelTruss(std::string_view productId) {
  for (const auto& entry : Zorvane::moduleProviderTable()) {
    if (entry.productId == productId && entry.accessor) return entry.accessor();
  }
  return nullptr;
}

struct Window {
  OmberlyFixtures::ModuleRun run;
  ModuleWindows windows;
  EditorWindowController* window = nullptr;
  std::vector<RxMidi::Status> statuses;
  std::vector<SendOutcome> outcomes;
  DisposeBag bag;

  Window(std::shared_ptr<const BasicModuleTruss> truss, const SynthPath& path)
      : run(std::move(truss), uuid, endpoint),
        windows(moduleWindowFactory(
            {.main = run.main, .engine = *run.engine, .fullRefEditor = []() -> ViewController* { return new FullRefEditorController; }})) {
    run.instrument = [](const Bytes&) { return std::vector<Bytes>{}; };
    run.editor().status().subscribe([this](const RxMidi::Status& s) { statuses.push_back(s); }).disposed(bag);
    run.editor().sendOutcomes().subscribe([this](const SendOutcome& o) { outcomes.push_back(o); }).disposed(bag);
    if (const auto at = run.module->moduleTruss()->indexPath(path)) {
      if (auto* held = dynamic_cast<EditorModuleWindow*>(windows.windowController(run.module, *at))) window = &held->controller();
    }
    if (window) window->shellController()->setIsKeyWindow([] { return true; });
    run.play(3500ms);
  }
  std::string detail() const {
    const auto* sheet = window->shellController()->transferSheet();
    return sheet ? sheet->detailLabel()->text().toStdString() : std::string("(no sheet)");
  }
  /// How many whole messages of `size` bytes the instrument took since `from`.
  std::size_t wholeSince(std::size_t from, std::size_t size) const {
    std::size_t count = 0;
    for (const auto& m : run.sent(from)) count += m.size() == size && m.back() == 0xF7;
    return count;
  }
  /// The slots of Virus A bank `bank` whose singles the instrument took whole since `from`.
  std::size_t slotsTaken(std::size_t from, int bank) const {
    std::set<int> slots;
    for (const auto& m : run.sent(from)) {
      if (m.size() == 267 && m.back() == 0xF7 && m[6] == 0x10 && m[7] == bank + 1) slots.insert(m[8]);
    }
    return slots.size();
  }
  bool failed() const {
    const auto* sheet = window->shellController()->transferSheet();
    return sheet && sheet->holdsFailure();
  }
};

/// Lets the send run until the instrument has taken `count` whole messages of `size` bytes since
/// `from`, then has the MIDI system tell nothing more as arrived, until the window holds the
/// send's failure.
void doubtAfter(Window& w, std::size_t from, std::size_t size, std::size_t count) {
  for (int k = 0; k < 20000 && w.wholeSince(from, size) < count; ++k) w.run.play(1ms, 1ms);
  w.run.fake.doubtSends(true);
  for (int k = 0; k < 600 && !w.failed(); ++k) w.run.play(100ms, 20ms);
  w.run.fake.doubtSends(false);
}

/// The outcome the editor kept of `path` in the last send.
const SendOutcome::Object* objectOf(const Window& w, const SynthPath& path, const std::string& label = {}) {
  if (w.outcomes.empty()) return nullptr;
  for (const auto& object : w.outcomes.back().objects) {
    if (object.path == path && (label.empty() || object.label == label)) return &object;
  }
  return nullptr;
}

}  // namespace

// The Virus A's Backup (its global, two banks of 128 singles and a multi bank, one command each)
// sent from its window, the MIDI system telling nothing more as arrived once ten singles of Bank A
// have gone: the send gives up. The sheet and the editor's record say as many singles of Bank A
// arrived as did, one went out with no word whether it arrived, and the rest of Bank A and the
// banks after it were not sent: counts that add up to the bank.
TEST(SendAccount, ABackupThatGivesUpInDoubtCountsWhatArrivedWhatIsInDoubtAndWhatWasNotSent) {
  const auto truss = modelTruss("access.virusa");
  ASSERT_TRUE(truss);
  Window w(truss, SynthPath{sp::backup});
  ASSERT_TRUE(w.window);
  const std::size_t from = w.run.mark();
  w.window->send();
  if (w.window->presentedAlert()) zv::testing::answer(*w.window, "Overwrite");
  doubtAfter(w, from, 267, 10);
  ASSERT_TRUE(w.failed()) << "the send did not give up";
  const auto* bankA = objectOf(w, SynthPath{sp::bank, sp::i(0)});
  ASSERT_TRUE(bankA);
  EXPECT_EQ(bankA->units, 128);
  EXPECT_EQ(bankA->inDoubt, 1);
  EXPECT_EQ(bankA->partly, 0);
  // What arrived is every single of Bank A the instrument took whole but the one in doubt.
  EXPECT_EQ(bankA->sent + 1, static_cast<int>(w.slotsTaken(from, 0))) << "singles counted as arrived that did not, or the reverse";
  ASSERT_GT(bankA->sent, 0);
  const std::string arrived = std::to_string(bankA->sent);
  const std::string rest = std::to_string(128 - bankA->sent - 1);
  EXPECT_EQ(w.detail(), "The MIDI output failed: " + std::string(RxMidiCommunicator::unsureDestination) + "." +
                            "\nSent: Global.\nPartly sent: Bank A (" + arrived +
                            " of its 128 patches).\nWent out, but whether it arrived is not known: Bank A (1 of its 128 patches).\n"
                            "Not sent: Bank A (" +
                            rest + " of its 128 patches), Bank B and Multi Bank.");
}

// A Virus A single saved into A0 from its window, left in doubt: every copy of it told in doubt
// until the send gives up; the MIDI system holding it once it has left until the send stops
// waiting for word of it; and every copy in doubt with the sheet's Cancel pressed while it goes,
// which lets it finish. Each says it one way, naming the slot, with no "Not written" line, as
// nothing was left unsent: on the failed sheet, or in the cancel's account. The record holds it
// in doubt.
TEST(SendAccount, ASingleSaveInDoubtIsSaidOneWayWhicheverWayTheDoubtComes) {
  const auto truss = modelTruss("access.virusa");
  ASSERT_TRUE(truss);
  enum class Doubt { everyCopy, heldOnceLeft, canceled };
  std::vector<std::string> said;
  for (const Doubt doubt : {Doubt::everyCopy, Doubt::heldOnceLeft, Doubt::canceled}) {
    SCOPED_TRACE(doubt == Doubt::everyCopy ? "in doubt time after time" : doubt == Doubt::heldOnceLeft ? "held once it left" : "canceled");
    Window w(truss, SynthPath{sp::patch});
    ASSERT_TRUE(w.window);
    EditorShellController& shell = *w.window->shellController();
    w.run.editor().changePatch({sp::patch}, PatchChange::nameChange({}, "SAVED"), false);
    w.run.play(300ms);
    w.window->performAction("synthSaveClick:", nullptr);
    auto* sheet = w.window->window()->findChild<BasicSynthSaveController*>();
    ASSERT_TRUE(sheet);
    doubt == Doubt::heldOnceLeft ? w.run.fake.holdSends(true) : w.run.fake.doubtSends(true);
    sheet->saveButton()->click();
    delete sheet;
    if (doubt == Doubt::canceled) {
      for (int k = 0; k < 300 && !shell.transferSheet(); ++k) w.run.play(20ms, 5ms);
      ASSERT_TRUE(shell.transferSheet()) << "no sheet to cancel from";
      shell.transferSheet()->cancelButton()->click();
      for (int k = 0; k < 300 && !shell.cancelNotice(); ++k) w.run.play(100ms, 20ms);
    } else {
      for (int k = 0; k < 600 && !w.failed(); ++k) w.run.play(100ms, 20ms);
    }
    w.run.fake.doubtSends(false);
    w.run.fake.holdSends(false);
    if (doubt == Doubt::canceled) {
      ASSERT_TRUE(shell.cancelNotice()) << "no account of the cancel";
      std::vector<std::string> lines;
      for (auto* label : shell.cancelNotice()->findChildren<QLabel*>()) lines.push_back(label->text().toStdString());
      ASSERT_GE(lines.size(), 2u);
      EXPECT_EQ(lines[0], "Canceled.");
      said.push_back(lines[1]);
    } else {
      ASSERT_TRUE(w.failed()) << "the save did not end as failed";
      const std::string detail = w.detail();
      const auto cause = detail.find('\n');
      ASSERT_NE(cause, std::string::npos) << detail;
      said.push_back(detail.substr(cause + 1));
    }
    EXPECT_EQ(said.back(), "Went out, but whether it arrived is not known: Single into A0.");
    ASSERT_EQ(w.outcomes.size(), 1u);
    ASSERT_EQ(w.outcomes.back().objects.size(), 1u);
    EXPECT_EQ(w.outcomes.back().objects.front().inDoubt, 1);
    EXPECT_EQ(w.outcomes.back().objects.front().sent, 0);
  }
}

// Three singles saved into A0, A1 and A2 of the Virus A's Bank A in one save, the MIDI system
// telling nothing more as arrived once the first, or the first two, have gone: the save gives up.
// The sheet names those written, the one gone out in doubt, and those not written, each on its
// line, with no line for what was not written where every single went out; the record says the
// same.
TEST(SendAccount, ASaveOfSeveralSlotsWithOneInDoubtNamesWhatWasNotWritten) {
  const auto truss = modelTruss("access.virusa");
  ASSERT_TRUE(truss);
  const std::vector<std::string> labels{"First into A0", "Second into A1", "Third into A2"};
  struct Case {
    std::size_t arrived;
    std::string said;
  };
  const std::vector<Case> cases{
      {1, "\nWritten: First into A0.\nWent out, but whether it arrived is not known: Second into A1.\nNot written: Third into A2."},
      {2, "\nWritten: First into A0 and Second into A1.\nWent out, but whether it arrived is not known: Third into A2."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.arrived) + " arrived");
    Window w(truss, SynthPath{sp::patch});
    ASSERT_TRUE(w.window);
    const SynthPath bank{sp::bank, sp::i(0)};
    const auto patch = w.run.editor().bank(bank)->patch(5);
    std::vector<SynthEditor::MemoryWrite> writes;
    for (int slot = 0; slot < 3; ++slot) {
      writes.push_back({std::make_pair(bank, BankChange::patchChange({{slot, patch}})), {}, labels[static_cast<std::size_t>(slot)]});
    }
    const std::size_t from = w.run.mark();
    w.run.editor().writeInOrder(std::move(writes), w.window->newSend());
    doubtAfter(w, from, 267, c.arrived);
    ASSERT_TRUE(w.failed()) << "the save did not give up";
    EXPECT_EQ(w.slotsTaken(from, 0), c.arrived + 1) << "a single counted as arrived did not, or one after the one in doubt went";
    EXPECT_EQ(w.detail(), "The MIDI output failed: " + std::string(RxMidiCommunicator::unsureDestination) + "." + c.said);
    for (std::size_t k = 0; k < labels.size(); ++k) {
      const auto* object = objectOf(w, bank, labels[k]);
      ASSERT_TRUE(object) << labels[k];
      EXPECT_EQ(object->sent, k < c.arrived ? 1 : 0) << labels[k];
      EXPECT_EQ(object->inDoubt, k == c.arrived ? 1 : 0) << labels[k];
      EXPECT_EQ(object->partly, 0) << labels[k];
    }
  }
}

// The D-50's bank, sent whole from its window as data sets that each write at an address of their
// own, cut half way: by the port breaking, by our connection to the instrument's port taken away
// while the port stays, by the port going, and by the MIDI system telling nothing more as arrived
// until the send gives up. The sheet says how many of its data sets the instrument took whole, and
// how many went out in doubt, counted against what reached it, after the cause as it was: a lost
// connection is not told as a destination that is not there.
TEST(SendAccount, AWholeBankOfDataSetsCutOffCountsItsDataSetsAndTellsTheCauseAsItWas) {
  const auto truss = modelTruss("velkor.d50");
  ASSERT_TRUE(truss);
  enum class Cut { portBreaks, connectionGoes, portGoes, doubted };
  const std::string disconnected = "the port is no longer connected to \"Synth\"";
  for (const Cut cut : {Cut::portBreaks, Cut::connectionGoes, Cut::portGoes, Cut::doubted}) {
    SCOPED_TRACE(cut == Cut::portBreaks ? "the port breaks" : cut == Cut::connectionGoes ? "the connection goes" : "the port goes");
    Window w(truss, SynthPath{sp::bank});
    ASSERT_TRUE(w.window);
    // The bank as it leaves whole, by its messages.
    std::size_t from = w.run.mark();
    w.window->send();
    if (w.window->presentedAlert()) zv::testing::answer(*w.window, "Overwrite");
    w.run.play(60s, 100ms);
    const auto messages = w.run.sent(from);
    ASSERT_GT(messages.size(), 20u);
    std::size_t bytes = 0;
    for (const auto& m : messages) bytes += m.size();

    from = w.run.mark();
    if (cut == Cut::portBreaks) w.run.fake.failSendsAfter(bytes / 2, "the port broke");
    w.window->send();
    if (w.window->presentedAlert()) zv::testing::answer(*w.window, "Overwrite");
    const auto sentSoFar = [&] {
      std::size_t now = 0;
      for (const auto& m : w.run.sent(from)) now += m.size();
      return now;
    };
    if (cut != Cut::portBreaks) {
      for (int k = 0; k < 3000 && sentSoFar() < bytes / 2; ++k) w.run.play(20ms, 20ms);
      ASSERT_LT(sentSoFar(), bytes) << "the bank went whole before the cut";
      if (cut == Cut::connectionGoes) {
        w.run.fake.loseConnection(w.run.synthIn, disconnected);
      } else if (cut == Cut::doubted) {
        w.run.fake.doubtSends(true);
      } else {
        w.run.fake.remove(w.run.synthIn);
      }
    }
    for (int k = 0; k < 900 && !w.failed(); ++k) w.run.play(100ms, 20ms);
    w.run.fake.failSends(std::nullopt);
    w.run.fake.doubtSends(false);
    ASSERT_TRUE(w.failed()) << "the send did not end as failed";
    // The data sets the instrument took whole, each once: one in doubt went again time after time.
    std::set<Bytes> taken;
    for (auto& m : w.run.sent(from)) {
      if (m.size() > 1 && m.front() == 0xF0 && m.back() == 0xF7) taken.insert(std::move(m));
    }
    ASSERT_GT(taken.size(), 1u);
    ASSERT_LT(taken.size(), messages.size());
    const std::string of = " of the " + std::to_string(messages.size()) + " data sets were sent whole";
    const std::string counted = "\n" + std::to_string(taken.size()) + of + "; the others were not.";
    const std::string detail = w.detail();
    switch (cut) {
      case Cut::portBreaks: EXPECT_EQ(detail, "The MIDI output failed: the port broke." + counted); break;
      case Cut::connectionGoes: EXPECT_EQ(detail, "The MIDI output failed: " + disconnected + "." + counted); break;
      case Cut::portGoes:
        EXPECT_TRUE(detail == "The MIDI output failed: no such destination." + counted ||
                    detail == "The MIDI output failed: the MIDI destination has gone." + counted)
            << detail;
        break;
      case Cut::doubted:
        // The last one taken is the one whose arrival was never told.
        EXPECT_EQ(detail, "The MIDI output failed: " + std::string(RxMidiCommunicator::unsureDestination) + ".\n" +
                              std::to_string(taken.size() - 1) + of +
                              "; 1 went out, but whether it arrived is not known; the others were not.");
        break;
    }
  }
}

// The XV-5080's Backup sent from its window, each patch of its Patch Bank several messages, the
// port breaking once the third patch's first messages have arrived whole: the sheet and the
// editor's record say the two patches before it arrived whole, the third in part, and the rest of
// the bank and the banks after it were not sent.
TEST(SendAccount, ABackupCutInsideAPatchCountsThePatchInPartApart) {
  const auto truss = modelTruss("velkor.xv5080");
  ASSERT_TRUE(truss);
  Window w(truss, SynthPath{sp::backup});
  ASSERT_TRUE(w.window);
  const std::size_t from = w.run.mark();
  w.window->send();
  if (w.window->presentedAlert()) zv::testing::answer(*w.window, "Overwrite");
  // A user patch's messages address 30 nn: nn is the patch.
  const auto ofPatch = [&](int patch) {
    int count = 0;
    for (const auto& m : w.run.sent(from)) count += m.size() > 8 && m.back() == 0xF7 && m[6] == 0x30 && m[7] == patch;
    return count;
  };
  for (int k = 0; k < 3000 && ofPatch(2) < 2; ++k) w.run.play(5ms, 5ms);
  ASSERT_GE(ofPatch(2), 2);
  w.run.play(20ms, 5ms);
  ASSERT_EQ(ofPatch(3), 0) << "the third patch ended before the cut";
  w.run.fake.failSends("the port broke");
  for (int k = 0; k < 600 && !w.failed(); ++k) w.run.play(100ms, 20ms);
  w.run.fake.failSends(std::nullopt);
  ASSERT_TRUE(w.failed()) << "the send did not end as failed";
  const auto* bank = objectOf(w, SynthPath{sp::bank, sp::patch, sp::i(0)});
  ASSERT_TRUE(bank);
  EXPECT_EQ(bank->sent, 2);
  EXPECT_EQ(bank->partly, 1);
  EXPECT_EQ(bank->inDoubt, 0);
  EXPECT_EQ(w.detail(),
            "The MIDI output failed: the port broke.\nSent: Global.\nPartly sent: Patch Bank (2 of its 128 patches whole and 1 in part).\n"
            "Not sent: Patch Bank (125 of its 128 patches), Perf Bank and Rhythm Bank.");
}

}  // namespace SendAccountTests
