// The in-memory log: its history, the texts of values and errors, and following an editor.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ZVAPI/Vocabulary/Console.h"
#include "ZVCore/Editor/SynthEditor.h"
#include "ZVCore/EditorStateFixture.h"
#include "ZVCore/Kernel/VirtualScheduler.h"
#include "ZVCore/Midi/RxMidiCommunicator.h"
#include "ZVCore/Modules/ZVLogger.h"
#include "ZVCore/StoredObjectFixture.h"

// Names of this file stay its own where test files are compiled together.
namespace ZVLoggerTests {

using namespace zv;
using namespace zv::sp;
using namespace std::chrono_literals;

namespace {

// Collects the texts of a log stream from the moment of subscribing. The callback holds its own
// copy of the shared pointer instead of `this`, so an entry that comes late still finds a live
// list.
struct Reader {
  explicit Reader(const Observable<ZVLogger::Entry>& stream) {
    sub = stream.subscribe([texts = texts](const ZVLogger::Entry& e) { texts->push_back(e.text()); });
  }
  std::shared_ptr<std::vector<std::string>> texts = std::make_shared<std::vector<std::string>>();
  Disposable sub;
};

}  // namespace

TEST(ZVLogger, HistoryKeepsTheLastTenForEveryNewReader) {
  ZVLogger logger;
  for (int n = 1; n <= 11; ++n) logger.log("entry " + std::to_string(n));
  // Eleven entries are one more than the history holds, so this reader is first handed 2 to 11 and
  // then gets 12 live: eleven texts in all.
  Reader first(logger.history());
  logger.log("entry 12");
  std::vector<std::string> expected;
  for (int n = 2; n <= 12; ++n) expected.push_back("entry " + std::to_string(n));
  EXPECT_EQ(*first.texts, expected);

  // `msgs()` replays nothing, so this reader misses entry 12. The one below is replayed 3 to 12
  // and then hears 13, which again makes eleven.
  Reader onlyNew(logger.msgs());
  Reader second(logger.history());
  logger.log("entry 13");
  EXPECT_EQ(*onlyNew.texts, std::vector<std::string>{"entry 13"});
  EXPECT_EQ(second.texts->size(), 11u);
  EXPECT_EQ(second.texts->front(), "entry 3");
  EXPECT_EQ(second.texts->back(), "entry 13");
}

TEST(ZVLogger, TextsOfValuesAndErrors) {
  ZVLogger logger;
  Reader reader(logger.history());
  logger.log("x");
  logger.log(std::string("y z"));
  logger.log(42);
  logger.log(-7L);
  logger.logError(ZVError::error("Module went away"));
  logger.logError(SysexTrussError::blockNotSet("No block for the bank"));
  // A standard exception is logged by its `what()` text.
  logger.logError(std::make_exception_ptr(std::runtime_error("disk full")));
  EXPECT_EQ(*reader.texts, (std::vector<std::string>{"x", "y z", "42", "-7", "Module went away", "No block for the bank",
                                                     "disk full"}));
}

TEST(ZVLogger, FollowsTheEditorsRunnerAndTheModulesErrors) {
  zv::testing::TempFolder folder;
  VirtualScheduler clock;
  ConsoleCapture console;
  // The three executors share one virtual clock, so a single advance runs the work queued on all
  // of them.
  auto editor = SynthEditor::create({.baseURL = folder.path() / "module",
                                     .editorTruss = zv::testing::documentEditorTruss(),
                                     .mainExecutor = clock.executor("main"),
                                     .ioExecutor = clock.executor("io"),
                                     .commandExecutor = &clock.executor(RxMidiCommunicator::queueName)});
  PublishSubject<std::exception_ptr> moduleErrors;
  ZVLogger logger;
  // Followed before the clock first moves, so that the check for an empty log below also covers
  // the statuses of the editor's start.
  logger.logErrors(*editor, moduleErrors.asObservable());
  Reader reader(logger.history());
  clock.advanceBy(2s);
  EXPECT_TRUE(reader.texts->empty()) << "other statuses are not logged";

  // A fetch that names no size is refused by the runner with an error status.
  const SynthPath voicePath{voice};
  editor->handleMidiCommand(voicePath, RxMidi::Command::nufetch({RxMidi::FetchCommand::requestMsg(MidiMessage::sysex({0xF0, 0xF7}), std::nullopt)},
                                                                voicePath, nullptr));
  // The runner refuses the fetch on the clock, so time has to pass before the module's error is
  // sent, or the order of the two texts would not hold. The module's error needs no advance: it is
  // logged within `onNext`.
  clock.advanceBy(1s);
  moduleErrors.onNext(std::make_exception_ptr(ZVError::error("Module error")));
  EXPECT_EQ(*reader.texts, (std::vector<std::string>{"Fetch names no expected size: /voice", "Module error"}));
}

}  // namespace ZVLoggerTests
