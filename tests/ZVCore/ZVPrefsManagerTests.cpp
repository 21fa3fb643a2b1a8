/*
 * Drives ZVPrefsManager through its public actions and streams, then compares the published
 * outputs with the bytes left in a temporary home. Both of the manager's executors come from one
 * virtual scheduler, so a delayed save happens only when a test advances the clock. Loading, by
 * contrast, is finished by the time open() returns. The path covered runs from an action to a new
 * state with its event, then to a delayed write and its retries. The last tests destroy the
 * manager while a save is still waiting or failing, since its destructor flushes too.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Fixtures/TempHome.h"
#include "ZVAPI/Vocabulary/Console.h"
#include "ZVCore/Kernel/VirtualScheduler.h"
#include "ZVCore/Midi/FakeMidiService.h"
#include "ZVCore/Midi/ZVMidiEngine.h"
#include "ZVCore/Modules/ZVPrefsManager.h"

// Names of this file stay its own where test files are compiled together.
namespace ZVPrefsManagerTests {

using namespace zv;
using namespace zv::testing;
using namespace std::chrono_literals;
using Action = ZVPrefsManager::Action;
using Event = ZVPrefsManager::Event;
using Output = ZVPrefsManager::Output;
namespace fs = std::filesystem;

namespace {

// A file as the writer leaves it.
const std::string darkFile = R"({
  "appearance": "dark",
  "fileStorageURL": "file:\/\/\/srv\/My%20Synths\/",
  "midiDests": [
    {
      "bytesPerSecond": 0,
      "chunkSize": 0,
      "midiOut": -5,
      "throttle": true
    },
    {
      "bytesPerSecond": 1000,
      "chunkSize": 16,
      "midiOut": 2147483647,
      "throttle": false
    }
  ],
  "midiSrcs": [
    {
      "isCtrl": true,
      "isPlay": false,
      "midiIn": -2147483648,
      "withNRPN": true
    }
  ],
  "useICloud": false
})";

// Member order matters, because destruction runs from the bottom up: the subscriptions end first,
// then the recorded outputs go, then the manager. Its destructor may still write a file and print
// a line, so the temporary home, the scheduler and the console capture have to outlive it.
struct PrefsFixture : ::testing::Test {
  TempHome home;
  VirtualScheduler scheduler;
  ConsoleCapture console;
  std::unique_ptr<ZVPrefsManager> manager;
  std::vector<Output> outputs;
  DisposeBag bag;

  // The default folder is worked out at each call, when the temporary home is already in place. A
  // second call builds the new manager before the old one is destroyed, so reset the old one
  // first; otherwise its waiting save would be flushed after the new one has loaded.
  void open(fs::path folder = ZVPrefsManager::defaultFolder()) {
    manager = std::make_unique<ZVPrefsManager>(ZVPrefsManager::Options{
        .folder = std::move(folder), .main = scheduler.executor("main"), .io = scheduler.executor("io")});
    // The stream hands a new subscriber its latest output at once, which is how the loaded event,
    // published during construction, still becomes outputs[0].
    manager->output().subscribe([this](const Output& o) { outputs.push_back(o); }).disposed(bag);
  }

  fs::path prefsFile() const { return home.root() / "config" / "Zorvane" / "preferences.json"; }

  /// The files moved aside, with their contents.
  std::vector<std::pair<std::string, std::string>> setAside() const {
    // The directory iterator throws if the folder does not exist, so call this only once a file
    // has been put there. The prefix leaves out preferences.json itself.
    std::vector<std::pair<std::string, std::string>> found;
    for (const auto& entry : fs::directory_iterator(prefsFile().parent_path())) {
      const auto fileName = entry.path().filename().string();
      if (fileName.starts_with("preferences.json.unreadable-")) found.emplace_back(fileName, readFile(entry.path()));
    }
    return found;
  }
};

TEST_F(PrefsFixture, WithoutAFileTheDefaultsAreLoadedAndNothingIsWritten) {
  open();
  const ZVPrefs defaults = ZVPrefs::init();
  // The closing "" gives the path a trailing separator. Path comparison counts it, so the same
  // folder without it would be unequal.
  EXPECT_EQ(defaults.fileStorageURL, home.root() / "Documents" / "Zorvane" / "");
  EXPECT_FALSE(defaults.useICloud);
  EXPECT_EQ(defaults.appearance, ZVAppearance::system);
  ASSERT_EQ(outputs.size(), 1u);
  EXPECT_EQ(outputs[0], (Output{defaults, Event::loaded()}));
  EXPECT_EQ(manager->prefsFileURL(), prefsFile());

  // One second is well past the 400 ms save delay, so a save scheduled by loading alone would show
  // up here.
  scheduler.advanceBy(1s);
  EXPECT_FALSE(fs::exists(prefsFile()));
  manager.reset();  // nothing to flush either
  EXPECT_FALSE(fs::exists(prefsFile()));
  EXPECT_TRUE(console.lines().empty());
}

TEST_F(PrefsFixture, ABurstOfChangesIsWrittenOnce400msAfterTheLast) {
  open();
  // The first two actions name the same port, 5, and must end up in one destination row holding
  // both values.
  const std::vector<Action> burst{Action::setChunkSize(16, 5), Action::setBytesPerSec(1000, 5),
                                  Action::setAppearance(ZVAppearance::dark),
                                  Action::setFileStorage("/srv/My Synths/"), Action::setCtrl(true, -7, true)};
  // The changes fall at 0, 100, 200, 300 and 400 ms. Each restarts the delay, so the write is due
  // at 400 + 400 = 800 ms; a delay counted from the first change would already have written at 400
  // ms.
  for (std::size_t k = 0; k < burst.size(); ++k) {
    if (k > 0) scheduler.advanceBy(100ms);
    manager->handle(burst[k]);
  }
  scheduler.advanceBy(399ms);
  EXPECT_FALSE(fs::exists(prefsFile()));
  scheduler.advanceBy(1ms);
  ASSERT_TRUE(fs::exists(prefsFile())) << "at 800 ms";
  const std::string written = readFile(prefsFile());
  // The exact text is pinned: members in alphabetical order, slashes escaped, the space as %20 and
  // no newline at the end. The throttle value was never set and comes from a new row's defaults.
  EXPECT_EQ(written, R"({
  "appearance": "dark",
  "fileStorageURL": "file:\/\/\/srv\/My%20Synths\/",
  "midiDests": [
    {
      "bytesPerSecond": 1000,
      "chunkSize": 16,
      "midiOut": 5,
      "throttle": false
    }
  ],
  "midiSrcs": [
    {
      "isCtrl": true,
      "isPlay": false,
      "midiIn": -7,
      "withNRPN": true
    }
  ],
  "useICloud": false
})");
  EXPECT_EQ(decodePrefsFile(written), outputs.back().state);

  // With the file deleted, any further write would bring it back and be seen, first from a
  // leftover timer and then from the destructor.
  fs::remove(prefsFile());
  scheduler.advanceBy(5s);
  EXPECT_FALSE(fs::exists(prefsFile())) << "a second write";
  manager.reset();
  EXPECT_FALSE(fs::exists(prefsFile())) << "nothing left to flush";
}

TEST_F(PrefsFixture, AWrittenFileReadsBackAndIsWrittenAgainUnchanged) {
  writeFile(prefsFile(), darkFile);
  open();
  ASSERT_EQ(outputs.size(), 1u);
  EXPECT_EQ(outputs[0].event, Event::loaded());
  const ZVPrefs loaded = outputs[0].state;
  EXPECT_EQ(loaded.appearance, ZVAppearance::dark);
  EXPECT_EQ(loaded.fileStorageURL, fs::path("/srv/My Synths/"));
  // Zero paces are kept as they are: the sender falls back to its defaults by itself.
  EXPECT_EQ(loaded.midiDests, (std::vector<ZVMidiDestPref>{{-5, 0, 0, true}, {2147483647, 16, 1000, false}}));
  // The lowest int is spelled as a subtraction because 2147483648 on its own does not fit an int.
  // The fields run port, play, control, NRPN, unlike the alphabetical order in the file.
  EXPECT_EQ(loaded.midiSrcs, (std::vector<ZVMidiSrcPref>{{-2147483647 - 1, false, true, true}}));

  manager->handle(Action::setUseICloud(false));  // a change that changes nothing
  scheduler.advanceBy(400ms);
  EXPECT_EQ(readFile(prefsFile()), darkFile);

  // Slashes escaped or not, and members nobody knows, read the same.
  std::string plain = darkFile;
  // 31 is the length of the escaped URL with both its quotes. The replacement also slips in an
  // unknown member with a nested list and a null, which decoding has to skip.
  plain.replace(plain.find(R"("file:\/\/\/srv\/My%20Synths\/")"), 31, R"("file:///srv/My%20Synths/", "extra": [1, {"x": null}])");
  EXPECT_EQ(decodePrefsFile(plain), loaded);

  // What is written always reads back: a relative folder is written as an absolute one.
  ZVPrefs relative = loaded;
  // Decoding refuses a relative folder, so encoding resolves it against the working directory:
  // "Library" becomes the current path plus "Library/".
  relative.fileStorageURL = "Library";
  EXPECT_EQ(decodePrefsFile(encodePrefsFile(relative))->fileStorageURL, fs::current_path() / "Library" / "");
  EXPECT_TRUE(console.lines().empty());
}

TEST_F(PrefsFixture, AnUnreadableFileGivesAllDefaultsAndIsMovedAsideNeverOverwritten) {
  // Takes the text by value, so darkFile stays intact for the next case. A search that finds
  // nothing is reported, so a case cannot quietly run on the unchanged file. Only the first match
  // is replaced.
  auto replaced = [](std::string from, const std::string& what, const std::string& with) {
    const auto at = from.find(what);
    EXPECT_NE(at, std::string::npos) << what;
    return from.replace(at, what.size(), with);
  };
  // One bad member rejects the whole file; the good ones are not kept. 2147483648 is one more than
  // an int holds, and the 40 characters of "not JSON" end in the middle of the key fileStorageURL.
  const std::vector<std::pair<const char*, std::string>> cases{
      {"no midiSrcs", replaced(darkFile, R"(  "midiSrcs": [
    {
      "isCtrl": true,
      "isPlay": false,
      "midiIn": -2147483648,
      "withNRPN": true
    }
  ],
)", "")},
      {"a destination without throttle", replaced(darkFile, R"(,
      "throttle": false)", "")},
      {"appearance Dark", replaced(darkFile, R"("dark")", R"("Dark")")},
      {"chunkSize 70000", replaced(darkFile, R"("chunkSize": 16)", R"("chunkSize": 70000)")},
      {"chunkSize 16.5", replaced(darkFile, R"("chunkSize": 16)", R"("chunkSize": 16.5)")},
      {"midiOut 2147483648", replaced(darkFile, "2147483647", "2147483648")},
      {"useICloud 1", replaced(darkFile, R"("useICloud": false)", R"("useICloud": 1)")},
      {"relative fileStorageURL", replaced(darkFile, R"("file:\/\/\/srv\/My%20Synths\/")", R"("Zorvane\/")")},
      {"relative file URL", replaced(darkFile, R"("file:\/\/\/srv\/My%20Synths\/")", R"("file:Zorvane\/")")},
      {"another machine's file URL", replaced(darkFile, R"(file:\/\/\/srv)", R"(file:\/\/server\/srv)")},
      {"a web URL", replaced(darkFile, R"(file:\/\/\/srv)", R"(https:\/\/example.org)")},
      {"not JSON", darkFile.substr(0, 40)},
      {"a list", "[]"},
      {"empty", ""},
  };
  for (const auto& [label, contents] : cases) {
    SCOPED_TRACE(label);
    // A capture for each case, so that the single expected line is not mixed with those of earlier
    // cases.
    ConsoleCapture lines;
    writeFile(prefsFile(), contents);
    open();
    ASSERT_FALSE(outputs.empty());
    EXPECT_EQ(outputs.back(), (Output{ZVPrefs::init(), Event::loaded()}));
    // The move happens while loading, before any change asks for a save, so the later write cannot
    // land on the old contents.
    EXPECT_FALSE(fs::exists(prefsFile()));
    auto aside = setAside();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(aside[0].second, contents);
    EXPECT_EQ(lines.lines(), std::vector<std::string>{"Preferences file unreadable, moved aside as " +
                                                      (prefsFile().parent_path() / aside[0].first).string()});

    // The next change writes a new file; the one set aside stays as it was.
    manager->handle(Action::setAppearance(ZVAppearance::light));
    scheduler.advanceBy(400ms);
    EXPECT_EQ(decodePrefsFile(readFile(prefsFile()))->appearance, ZVAppearance::light);
    EXPECT_EQ(setAside(), aside);

    // Puts the fixture back to its start for the next case. Removing the folder also removes the
    // file set aside; left there, the next case would count two.
    manager.reset();
    bag.dispose();
    outputs.clear();
    fs::remove_all(prefsFile().parent_path());
  }
}

TEST_F(PrefsFixture, EachActionChangesTheStateAndReportsOneEvent) {
  open();
  const fs::path local = ZVPrefs::init().fileStorageURL;
  struct Step {
    Action action;
    Event event;
  };
  // The steps build on each other, so their order matters. The first creates the row for 42 with
  // the default pace of 3125, and the third changes only that pace, so the chunk size stays 16.
  // Switching iCloud reports the unchanged folder along with the flag.
  const std::vector<Step> steps{
      {Action::setChunkSize(16, 42), Event::midiDestPrefChanged({42, 16, 3125, false})},
      {Action::setChunkSize(8, -1), Event::midiDestPrefChanged({-1, 8, 3125, false})},
      {Action::setBytesPerSec(1000, 42), Event::midiDestPrefChanged({42, 16, 1000, false})},
      {Action::setCtrl(true, 9, false), Event::midiSrcPrefChanged({9, false, true, false})},
      {Action::setPlay(true, 9), Event::midiSrcPrefChanged({9, true, true, false})},
      {Action::setPlay(true, 3), Event::midiSrcPrefChanged({3, true, false, false})},
      {Action::setUseICloud(true), Event::fileStorageURLChanged(true, local)},
      {Action::setFileStorage("/srv/lib/"), Event::fileStorageURLChanged(true, "/srv/lib/")},
      {Action::setAppearance(ZVAppearance::light), Event::appearanceChanged(ZVAppearance::light)},
  };
  for (const auto& step : steps) {
    manager->handle(step.action);
    EXPECT_EQ(outputs.back().event, step.event) << outputs.size();
  }
  // The extra output is the loaded event from open().
  EXPECT_EQ(outputs.size(), steps.size() + 1);

  const ZVPrefs& state = outputs.back().state;
  // Rows keep the order in which their ports were first set and are updated in place: 42 stays
  // ahead of -1 although it was changed after it.
  EXPECT_EQ(state.midiDests, (std::vector<ZVMidiDestPref>{{42, 16, 1000, false}, {-1, 8, 3125, false}}));
  EXPECT_EQ(state.midiSrcs, (std::vector<ZVMidiSrcPref>{{9, true, true, false}, {3, true, false, false}}));
  EXPECT_EQ(state.midiSrc(3), (ZVMidiSrcPref{3, true, false, false}));
  EXPECT_EQ(state.midiSrc(4), std::nullopt);
  EXPECT_TRUE(state.useICloud);
  EXPECT_EQ(state.fileStorageURL, fs::path("/srv/lib/"));
  EXPECT_EQ(state.appearance, ZVAppearance::light);

  std::vector<Output> late;
  manager->output().subscribe([&](const Output& o) { late.push_back(o); }).disposed(bag);
  EXPECT_EQ(late, std::vector<Output>{outputs.back()});
}

TEST_F(PrefsFixture, TheEngineGetsEveryDestinationAtOnceThenEachChange) {
  writeFile(prefsFile(), darkFile);
  open();
  std::vector<std::vector<ZVMidiDestPref>> fed;
  // The first item is the full list; each later one holds just the row that changed. The
  // appearance and source changes below add nothing to the feed, so four actions yield only two
  // more items.
  manager->midiDestPrefs().subscribe([&](const auto& prefs) { fed.push_back(prefs); }).disposed(bag);
  manager->handle(Action::setChunkSize(64, -5));
  manager->handle(Action::setAppearance(ZVAppearance::light));
  manager->handle(Action::setPlay(true, 1));
  // Port 77 has no row yet, so one is made with the default chunk size of 32 around the given
  // pace.
  manager->handle(Action::setBytesPerSec(2000, 77));
  EXPECT_EQ(fed, (std::vector<std::vector<ZVMidiDestPref>>{
                     {{-5, 0, 0, true}, {2147483647, 16, 1000, false}},
                     {{-5, 64, 0, true}},
                     {{77, 32, 2000, false}},
                 }));

  // A feed that starts after changes still starts with every destination.
  std::vector<std::vector<ZVMidiDestPref>> late;
  manager->midiDestPrefs().subscribe([&](const auto& prefs) { late.push_back(prefs); }).disposed(bag);
  ASSERT_EQ(late.size(), 1u);
  EXPECT_EQ(late[0].size(), 3u);

  // Into the engine: a zero pace there falls back to the sender's defaults.
  FakeMidiService fake;
  fake.addDestination("Synth", -5);
  fake.addDestination("Module", 77);
  ZVMidiEngine engine(fake, scheduler.executor("ZVMidiEngine.actions"), scheduler.executor("timer"),
                      manager->midiDestPrefs());
  std::optional<ZVMidiEngine::State> engineState;
  engine.latest().subscribe([&](const ZVMidiEngine::Output& o) { engineState = o.state; }).disposed(bag);
  // The engine works through executors of the virtual scheduler, so what it was fed takes effect
  // only when that runs. Advancing by zero runs what is due without moving the clock.
  scheduler.advanceBy(0s);
  ASSERT_TRUE(engineState);
  EXPECT_EQ(engineState->chunkSize(-5), 64);
  EXPECT_EQ(engineState->bytesPerSecond(-5), ZVMidiDestination::defaultBytesPerSecond);
  EXPECT_EQ(engineState->bytesPerSecond(77), 2000);
  manager->handle(Action::setChunkSize(8, 77));
  scheduler.advanceBy(0s);
  EXPECT_EQ(engineState->chunkSize(77), 8);
  // The callbacks hold references to locals of this test, while the bag belongs to the fixture and
  // would outlive them.
  bag.dispose();
}

TEST_F(PrefsFixture, AWaitingSaveIsWrittenWhenTheManagerGoes) {
  open();
  manager->handle(Action::setAppearance(ZVAppearance::dark));
  // Only 100 of the 400 ms have passed, so the file found below can only come from the destructor.
  scheduler.advanceBy(100ms);
  const ZVPrefs latest = outputs.back().state;
  bag.dispose();
  manager.reset();
  ASSERT_TRUE(fs::exists(prefsFile()));
  EXPECT_EQ(decodePrefsFile(readFile(prefsFile())), latest);
  // The clock then passes the moment the save was due; a timer that outlived the manager would
  // make the file again.
  fs::remove(prefsFile());
  scheduler.advanceBy(1s);
  EXPECT_FALSE(fs::exists(prefsFile())) << "the timer's save came after all";
}

// A file where the folder should be: nothing can be written below it, by root neither.
TEST_F(PrefsFixture, AFailedSaveIsSaidOnceKeptAndWrittenWhenWritingWorksAgain) {
  const fs::path blocker = home.root() / "blocker";
  writeFile(blocker, "a file where the folder should be");
  open(blocker / "Zorvane" / "");
  std::vector<std::optional<std::string>> failures;
  manager->saveFailure().subscribe([&](const std::optional<std::string>& cause) { failures.push_back(cause); }).disposed(bag);
  // A folder that cannot exist loads like a missing file: defaults and no message. The trouble is
  // told only once a save fails.
  EXPECT_EQ(outputs.back(), (Output{ZVPrefs::init(), Event::loaded()}));
  EXPECT_EQ(manager->prefsFileURL(), std::nullopt);
  EXPECT_TRUE(console.lines().empty());
  EXPECT_EQ(failures, std::vector<std::optional<std::string>>{std::nullopt});

  manager->handle(Action::setAppearance(ZVAppearance::dark));
  scheduler.advanceBy(400ms);
  ASSERT_EQ(console.lines().size(), 1u);
  EXPECT_TRUE(console.lines()[0].starts_with("Preferences save failed: cannot make the folder ")) << console.lines()[0];
  ASSERT_EQ(failures.size(), 2u);
  ASSERT_TRUE(failures[1]);
  EXPECT_EQ("Preferences save failed: " + *failures[1], console.lines()[0]);

  // More changes and the attempts between them fail the same way: said once.
  manager->handle(Action::setAppearance(ZVAppearance::light));
  // This lets the second change's own save run and fail. The cause is the same, so neither the
  // console nor the failure stream repeats it.
  scheduler.advanceBy(400ms);
  manager->handle(Action::setAppearance(ZVAppearance::dark));
  scheduler.advanceBy(ZVPrefsManager::saveRetryInterval * 3);
  EXPECT_EQ(console.lines().size(), 1u);
  EXPECT_EQ(failures.size(), 2u);

  // Writing works again: the change waiting is written without another one.
  fs::remove(blocker);
  // One retry interval is enough, with no new action. The failure stream then goes back to empty,
  // making three items in all: none, the cause, none.
  scheduler.advanceBy(ZVPrefsManager::saveRetryInterval);
  const fs::path file = blocker / "Zorvane" / "preferences.json";
  ASSERT_TRUE(fs::exists(file));
  EXPECT_EQ(decodePrefsFile(readFile(file))->appearance, ZVAppearance::dark);
  EXPECT_EQ(failures.back(), std::nullopt);
  EXPECT_EQ(failures.size(), 3u);
  ASSERT_EQ(console.lines().size(), 2u);
  EXPECT_EQ(console.lines()[1], "Preferences saved again: " + file.string());

  // And the next start has it.
  bag.dispose();
  manager.reset();
  outputs.clear();
  open(blocker / "Zorvane" / "");
  EXPECT_EQ(outputs.back().state.appearance, ZVAppearance::dark);
}

// The last chance fails too: said again, since it is the last.
TEST_F(PrefsFixture, AManagerThatGoesWhileWritingFailsSaysSoOnceMore) {
  const fs::path blocker = home.root() / "blocker";
  writeFile(blocker, "a file where the folder should be");
  open(blocker / "Zorvane" / "");
  manager->handle(Action::setAppearance(ZVAppearance::dark));
  scheduler.advanceBy(400ms);
  bag.dispose();
  // The destructor makes one more attempt and prints the same line again, although a repeated
  // failure is otherwise kept quiet.
  manager.reset();
  ASSERT_EQ(console.lines().size(), 2u);
  EXPECT_EQ(console.lines()[1], console.lines()[0]);
  scheduler.advanceBy(ZVPrefsManager::saveRetryInterval * 2);
  EXPECT_EQ(console.lines().size(), 2u) << "nothing tries after the manager has gone";
}

}  // namespace

}  // namespace ZVPrefsManagerTests
