// The module manager's start-up reading and its writes: when the list file is written and
// when not, the scratch folder of a removed module, a synced list still to arrive, a list that
// cannot be read, and a library without a root.

#include <gtest/gtest.h>

#include <QRegularExpression>

#include "ZVAPI/Vocabulary/Console.h"
#include "ZVCore/Editor/EditorStateFile.h"
#include "ZVCore/Editor/SynthEditor.h"
#include "ZVCore/Editor/SynthEditorDocument.h"
#include "ZVCore/Editor/SysexPatch.h"
#include "ZVCore/ModuleManagerFixture.h"
#include "ZVCore/Modules/MidiMapSetupDocument.h"
#include "ZVCore/Modules/SynthModule.h"
#include "ZVCore/Modules/UbiquitousDownload.h"

// Names of this file stay its own where test files are compiled together.
namespace SynthModuleManagerStartupTests {

using namespace zv;
using namespace zv::testing;
using namespace std::chrono_literals;
using Manager = SynthModuleManager;
using Item = Manager::ModuleItem;
using Action = Manager::Action;
namespace fs = std::filesystem;

namespace {

// Its third argument is the id that the tests also pass to addModule for the fixture provider's
// module, so this entry gets a running module once that provider is registered.
const Item saved = Item::init("0F8C1A52-3B7E-4D2A-9C61-5E0B7A9D4F13", "Saved", "omberly.fixture");

// Reads the file itself, not the manager's state, and keeps the file's order, so a comparison
// covers both what was written and where each entry stands.
std::vector<std::string> namesIn(const fs::path& file) {
  std::vector<std::string> names;
  for (const auto& item : Manager::readItems(file)) names.push_back(item.name);
  return names;
}

bool anyLineContains(const std::vector<std::string>& lines, const std::string& part) {
  for (const auto& line : lines) {
    if (line.find(part) != std::string::npos) return true;
  }
  return false;
}

}  // namespace

using ModuleManagerPersistence = ModuleManagerFixture;

// A missing list file counts as an empty list: loaded still follows initialized, and reading
// creates neither folder nor file. The first add has to make both.
TEST_F(ModuleManagerPersistence, AFirstStartIsLoadedAndWritesNothingUntilTheFirstAdd) {
  start();
  EXPECT_EQ(pairsSince(0), (std::vector<std::string>{"initialized", "loaded"}));
  EXPECT_TRUE(manager->state().items.empty());
  EXPECT_EQ(manager->listFileURL(), listFile());
  EXPECT_FALSE(fs::exists(root())) << "not even the root is made";

  addFixtures(1);
  EXPECT_EQ(Manager::readItems(listFile()), manager->state().items);
}

TEST_F(ModuleManagerPersistence, EveryChangeOfTheListIsWrittenAndNothingElse) {
  // No provider in this test offers this id, so the entry stays in the list without a module. It
  // starts disabled so that a step below can switch it on.
  Item elsewhere = Item::init("6A1D2C3B-4E5F-4A6B-8C7D-9E0F1A2B3C4D", "Elsewhere", "omberly.unregistered");
  elsewhere.enabled = false;
  Manager::writeItems({elsewhere}, listFile());
  start();
  EXPECT_TRUE(fs::exists(listFile())) << "the list read at start is not written back";
  // With the file gone, its existence becomes the probe: if it is there again after an action,
  // that action wrote it.
  fs::remove(listFile());

  // Each step either writes the list (and the file is taken away again) or does not.
  const auto m = addFixtures(2);
  ASSERT_TRUE(fs::exists(listFile()));
  fs::remove(listFile());
  struct Step {
    Action action;
    bool writes;
  };
  // The steps share one manager and run in order, so removing m[0] has to come last, after the
  // steps that still change it. The first four touch an unknown uuid, the providers, an unknown
  // module id and an entry without a module, none of which may cause a write.
  const std::vector<Step> steps{
      {Action::setName("Other", "nobody"), false},
      {Action::addModuleProviders({fixtureProvider()}), false},
      {Action::addModule("omberly.nothing"), false},
      {Action::setEnabled(true, elsewhere.uuid), false},
      {Action::setName("Fixture", m[0]), true},
      {Action::setMidiIn(4, m[0]), true},
      {Action::setMidiOut(std::nullopt, m[0]), true},
      {Action::setEnabled(false, m[1]), true},
      {Action::moveModule(0, m[1]), true},
      {Action::removeModule(m[0]), true},
  };
  for (const auto& step : steps) {
    const auto events = act(step.action);
    EXPECT_EQ(fs::exists(listFile()), step.writes) << ::testing::PrintToString(events);
    if (fs::exists(listFile())) {
      EXPECT_EQ(Manager::readItems(listFile()), manager->state().items);
      fs::remove(listFile());
    }
  }
  // The entry switched on without a description changed only in the state until now.
  EXPECT_TRUE(manager->state().moduleItem(elsewhere.uuid)->enabled);
  // A write carries the whole list, so adding an unrelated module also brings the waiting enabled
  // flag to disk. The flag below starts as false, so an entry missing from the file fails the test
  // too.
  addFixtures(1);
  bool written = false;
  for (const auto& item : Manager::readItems(listFile())) {
    if (item.uuid == elsewhere.uuid) written = item.enabled;
  }
  EXPECT_TRUE(written) << "with the next write";
}

TEST_F(ModuleManagerPersistence, ARemovedModulesScratchFolderGoesToTheTrash) {
  start();
  const auto m = addFixtures(2);
  const fs::path scratch = modelFolder() / "Temp" / m[0];
  ASSERT_TRUE(fs::is_directory(scratch));
  // A file of known content shows that the folder was moved with what it held, not deleted and
  // replaced by an empty one.
  writeFile(scratch / "mine.txt", "kept");

  manager->handle(Action::removeModule(m[0]));
  // The freedesktop trash layout keeps trashed things under a files folder; here it is expected
  // below the test's own home.
  const fs::path trashed = home.root() / "data" / "Trash" / "files" / m[0];
  EXPECT_FALSE(fs::exists(scratch));
  EXPECT_EQ(readFile(trashed / "mine.txt"), "kept");
  EXPECT_EQ(namesIn(listFile()), std::vector<std::string>{"Fixture"});
  // Both modules are called Fixture, so the name alone cannot tell which one stayed. The uuid can.
  EXPECT_EQ(Manager::readItems(listFile()).front().uuid, m[1]);
  EXPECT_TRUE(fs::is_directory(modelFolder() / "Temp" / m[1]));

  // Nothing to move: only the file is written.
  fs::remove_all(modelFolder() / "Temp" / m[1]);
  manager->handle(Action::setEnabled(false, m[1]));
  manager->handle(Action::removeModule(m[1]));
  EXPECT_TRUE(Manager::readItems(listFile()).empty());
}

// A window may hold a removed module a while after its folder went to the trash: its edit
// still waiting for the state file, its last write when it goes and a map set in a window
// still open must neither fail into the missing folder nor make it again.
TEST_F(ModuleManagerPersistence, NothingOfARemovedModuleIsWrittenAgain) {
  start();
  const auto m = addFixtures(1);
  const fs::path scratch = modelFolder() / "Temp" / m[0];
  // This pointer plays the part of the open window: it keeps the module alive after the manager
  // has dropped it, until the reset further down.
  auto module = manager->state().module(m[0]);
  ASSERT_NE(module, nullptr);
  // Advancing by nothing runs the work that is already due, which completes the editor's loading.
  // The edits below need a loaded editor.
  clock.advanceBy(0s);
  ASSERT_TRUE(module->synthEditor()->loaded().value());
  std::vector<std::optional<std::string>> failures;
  // Subscribing delivers the current value at once, so failures begins with one nullopt. The final
  // check expects that single element, meaning nothing was reported afterwards.
  auto watching = module->synthEditor()->stateSaveFailure().subscribe([&](const std::optional<std::string>& f) { failures.push_back(f); });

  const SynthPath patch{sp::patch};
  module->changePatch(patch, PatchChange::paramsChange(SynthPathMap<int>{{{sp::algo}, 5}}), false);
  // Goes 100 ms past the debounce so that algo 5 is certainly on disk. The next edit, algo 9, gets
  // only half the debounce and is still waiting when the module is removed.
  clock.advanceBy(SynthEditorDocument::saveDebounce + 100ms);
  const std::string lastWritten = readFile(scratch / "state.json");
  ASSERT_FALSE(lastWritten.empty());
  module->changePatch(patch, PatchChange::paramsChange(SynthPathMap<int>{{{sp::algo}, 9}}), false);
  clock.advanceBy(SynthEditorDocument::saveDebounce / 2);

  ConsoleCapture console;
  manager->handle(Action::removeModule(m[0]));
  const fs::path trashed = home.root() / "data" / "Trash" / "files" / m[0];
  ASSERT_TRUE(fs::is_directory(trashed));
  // Two retry intervals give both the waiting save and a possible retry the time to run, while the
  // window still holds the module.
  clock.advanceBy(SynthEditorDocument::saveRetryInterval * 2);
  EXPECT_TRUE(console.lines().empty()) << console.lines().front();
  module->midiMapSetup(patch)->handle(MidiMapSetup::Action::addMap(
      MidiMap{{MidiControl::cc(0, 7), MidiMap::Input::Encoding::absCoarse, {0, 127}}, SynthPath{sp::algo}, {0, 31}}));
  // Letting go of the last handle is the moment for a final write. The clock then moves on again
  // so that anything this left behind would show up.
  module.reset();
  clock.advanceBy(SynthEditorDocument::saveRetryInterval * 2);
  watching.dispose();

  EXPECT_TRUE(console.lines().empty()) << console.lines().front();
  EXPECT_EQ(failures, std::vector<std::optional<std::string>>{std::nullopt}) << "no failure for its windows to show";
  EXPECT_FALSE(fs::exists(scratch)) << "its folder is not made again";
  // The trashed state is still the one with algo 5: the waiting 9 was dropped, neither written
  // into the trash nor into a new folder.
  EXPECT_EQ(readFile(trashed / "state.json"), lastWritten);
  EXPECT_FALSE(fs::exists(trashed / MidiMapSetupDocument::fileName));
}

// Switched off, a module is not removed: what it had not written yet is written at once.
TEST_F(ModuleManagerPersistence, ADisabledModuleWritesWhatItsEditsLeftWaiting) {
  start();
  const auto m = addFixtures(1);
  const fs::path stateFile = modelFolder() / "Temp" / m[0] / "state.json";
  auto module = manager->state().module(m[0]);
  ASSERT_NE(module, nullptr);
  clock.advanceBy(0s);
  const SynthPath patch{sp::patch};
  module->changePatch(patch, PatchChange::paramsChange(SynthPathMap<int>{{{sp::algo}, 9}}), false);
  // Taken from the edited patch in memory, as the bytes the state file must hold for this patch
  // later. The clock has not moved since the edit, so the debounce has not written anything yet.
  const Bytes edited = module->synthEditor()->patch(patch)->fileData();
  ASSERT_FALSE(fs::exists(stateFile));

  ConsoleCapture console;
  manager->handle(Action::setEnabled(false, m[0]));
  // Checked while module is still held, so the write must come from switching off and not from the
  // module's destruction.
  ASSERT_TRUE(fs::exists(stateFile)) << "written before the module's windows let it go";
  EXPECT_EQ(readEditorState(stateFile).value().at(patch.layoutKey()), edited);
  module.reset();
  clock.advanceBy(SynthEditorDocument::saveRetryInterval);
  EXPECT_TRUE(console.lines().empty()) << console.lines().front();

  // Back on, it starts from what was written.
  manager->handle(Action::setEnabled(true, m[0]));
  clock.advanceBy(0s);
  // The edited module was released above, so the 9 can only have come back through the state file.
  EXPECT_EQ(manager->state().module(m[0])->synthEditor()->patch(patch)->value({sp::algo}), 9);
}

TEST_F(ModuleManagerPersistence, AFolderTheTrashRefusesIsRenamedAndKept) {
  // The spy takes the place of the real trash: it records each path it is asked to move and, with
  // refuse set, turns the request down.
  TrashSpy spy;
  spy.refuse = true;
  start(std::nullopt, spy.trash());
  const auto m = addFixtures(1);
  const fs::path scratch = modelFolder() / "Temp" / m[0];
  writeFile(scratch / "mine.txt", "kept");

  ConsoleCapture console;
  manager->handle(Action::removeModule(m[0]));
  EXPECT_EQ(*spy.asked, std::vector<fs::path>{scratch});
  EXPECT_FALSE(fs::exists(scratch));
  std::vector<fs::path> kept;
  // The only module was removed, so Temp may hold just one entry, the renamed folder. The pattern
  // is anchored at both ends: the uuid, .removed-, eight digits, T, six digits and Z.
  for (const auto& entry : fs::directory_iterator(modelFolder() / "Temp")) kept.push_back(entry.path());
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_TRUE(QString::fromStdString(kept[0].filename().string())
                  .contains(QRegularExpression("^" + QString::fromStdString(m[0]) + "\\.removed-\\d{8}T\\d{6}Z$")))
      << kept[0];
  EXPECT_EQ(readFile(kept[0] / "mine.txt"), "kept");
  ASSERT_EQ(console.lines().size(), 1u);
  EXPECT_TRUE(anyLineContains(console.lines(), "refused")) << console.lines()[0];
  // The refused trash does not hold up the removal: the entry leaves the list all the same.
  EXPECT_TRUE(Manager::readItems(listFile()).empty());
}

TEST_F(ModuleManagerPersistence, AnUnreadableListIsMovedAsideBeforeAnythingIsWritten) {
  // This is well-formed JSON, but its entry has nothing except a uuid, so the reading fails on the
  // content and not on the syntax.
  writeFile(listFile(), "[{\"uuid\": \"U\"}]");
  ConsoleCapture console;
  start();
  EXPECT_EQ(pairsSince(0), std::vector<std::string>{"initialized"}) << "no loaded event";
  bool read = false;
  // The current value arrives during subscribe, so the subscription can be dropped at once and
  // read already holds the answer.
  manager->listRead().subscribe([&read](bool value) { read = value; }).dispose();
  EXPECT_TRUE(read) << "the reading has ended all the same";
  std::vector<fs::path> aside;
  for (const auto& entry : fs::directory_iterator(root())) aside.push_back(entry.path());
  // A single entry in the root means the old file was renamed, not copied, and no fresh list was
  // written in its place.
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(aside[0].filename().string().rfind("_modules.json.unreadable-", 0), 0u) << aside[0];
  EXPECT_EQ(readFile(aside[0]), "[{\"uuid\": \"U\"}]");
  EXPECT_TRUE(anyLineContains(console.lines(), "moved aside as " + aside[0].string()));

  addFixtures(1);
  EXPECT_EQ(namesIn(listFile()), std::vector<std::string>{"Fixture"});
  EXPECT_EQ(readFile(aside[0]), "[{\"uuid\": \"U\"}]");
}

TEST_F(ModuleManagerPersistence, EntriesAddedDuringASlowStartAreKeptAfterTheLoadedOnes) {
  Manager::writeItems({saved}, listFile());
  // The last argument leaves the start unfinished: the list is read only when the clock is
  // advanced below, which opens a gap for adding a module early.
  start(std::nullopt, Manager::moveToTrash, false);
  std::vector<bool> read;
  auto watching = manager->listRead().subscribe([&read](bool value) { read.push_back(value); });
  const auto m = addFixtures(1);
  const auto early = manager->state().module(m[0]);
  ASSERT_NE(early, nullptr);
  // A write at this point would hold Fixture alone and so lose the Saved entry that has not been
  // read yet.
  EXPECT_EQ(namesIn(listFile()), std::vector<std::string>{"Saved"}) << "nothing written before the list is read";

  EXPECT_EQ(read, std::vector<bool>{false});
  clock.advanceBy(0s);
  watching.dispose();
  EXPECT_EQ(read, (std::vector<bool>{false, true}));
  const auto state = manager->state();
  ASSERT_EQ(state.items.size(), 2u);
  EXPECT_EQ(state.items[0], saved);
  EXPECT_EQ(state.items[1].uuid, m[0]);
  // Compares the pointers: merging the loaded entries must not rebuild a module that is already
  // running, since others may hold it.
  EXPECT_EQ(state.module(m[0]), early) << "its module lives on";
  EXPECT_TRUE(state.isModuleLoaded(saved.uuid));
  EXPECT_EQ(namesIn(listFile()), (std::vector<std::string>{"Saved", "Fixture"})) << "what waited is written once the list is in";
}

TEST_F(ModuleManagerPersistence, ASyncedListIsWaitedForBeforeItIsReadOrWritten) {
  const fs::path cloud = home.root() / "cloud";
  home.setVariable("ZORVANE_CLOUD_CONTAINER", cloud.string());
  fs::create_directories(cloud / "Documents");
  // The storage root follows the preferences, and reads the container afresh.
  patchManager = std::make_unique<PatchManager>(PatchManager::Options{.prefs = prefs->output()});
  prefs->handle(ZVPrefsManager::Action::setUseICloud(true));
  // Appending an empty name gives the path a trailing separator. Path comparison counts it, so the
  // expected value needs it as well.
  ASSERT_EQ(root(), cloud / "Documents" / "");
  // The placeholder stands for a list that exists in the cloud but has not been downloaded.
  // Without it, the missing file would look like a first start.
  writeFile(UbiquitousDownload::placeholderURL(listFile()), "");

  start();
  EXPECT_EQ(pairsSince(1), std::vector<std::string>{"sync downloading"});
  addFixtures(1);
  clock.advanceBy(2s);
  EXPECT_FALSE(fs::exists(listFile())) << "a write would stand in for the list still to come";
  EXPECT_EQ(manager->state().iCloudSync, Manager::ICloudSync::downloading(std::nullopt));

  const std::size_t before = outputs.size();
  // Plays the arrival of the synced list. The manager notices it at its next check, one
  // checkInterval later, then merges the waiting Fixture behind Saved and writes.
  Manager::writeItems({saved}, listFile());
  clock.advanceBy(UbiquitousDownload::checkInterval);
  EXPECT_EQ(pairsSince(before), (std::vector<std::string>{"loaded", "sync idle"}));
  EXPECT_EQ(namesIn(listFile()), (std::vector<std::string>{"Saved", "Fixture"}));
  // What the reading and the wait found is reduced where the modules live.
  for (std::size_t k = 1; k < outputs.size(); ++k) {
    // outputs and onMain run in parallel, one flag for each output. The first output is skipped,
    // and only those carrying a Loaded or sync event are checked.
    const auto& events = outputs[k].events;
    const bool fromStart = std::any_of(events.begin(), events.end(), [](const Manager::Event& e) {
      return e.as<Manager::Event::Loaded>() || e.as<Manager::Event::ICloudSyncChanged>();
    });
    if (fromStart) {
      EXPECT_TRUE(onMain[k]) << describe(events)[0];
    }
  }
}

TEST_F(ModuleManagerPersistence, WithoutAStorageRootTheListLivesInMemory) {
  prefs->handle(ZVPrefsManager::Action::setUseICloud(true));
  ASSERT_EQ(patchManager->baseURL(), std::nullopt);
  ConsoleCapture console;
  start();
  EXPECT_EQ(manager->listFileURL(), std::nullopt);
  EXPECT_TRUE(anyLineContains(console.lines(), "kept in memory only"));
  EXPECT_EQ(pairsSince(1), std::vector<std::string>{"loaded"});

  manager->handle(Action::addModuleProviders({fixtureProvider()}));
  // The add reports the missing folder and still keeps the entry, in that order. The entry has no
  // running module, as the empty activeModules shows.
  EXPECT_EQ(act(Action::addModule("omberly.fixture")), (std::vector<std::string>{"error: No storage folder", "added Fixture"}));
  EXPECT_EQ(manager->state().items.size(), 1u);
  EXPECT_TRUE(manager->state().activeModules.empty());
  EXPECT_FALSE(fs::exists(home.root() / "Documents"));
}

TEST_F(ModuleManagerPersistence, AFailedWriteSaysWhy) {
  const fs::path blocker = home.root() / "blocker";
  writeFile(blocker, "a file where the root's folder would go");
  prefs->handle(ZVPrefsManager::Action::setFileStorage(blocker / "library"));
  ConsoleCapture console;
  start();
  addFixtures(1);
  const auto lines = console.lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back().rfind("Module list save failed: ", 0), 0u) << lines.back();
  EXPECT_EQ(manager->state().items.size(), 1u) << "the list itself is not affected";
}

TEST_F(ModuleManagerPersistence, AListThatCouldNotBeWrittenIsWrittenOnceItCanBe) {
  // A file where the root's folder would go: no user, root neither, can write below it.
  const fs::path blocker = home.root() / "blocker";
  writeFile(blocker, "a file where the root's folder would go");
  prefs->handle(ZVPrefsManager::Action::setFileStorage(blocker / "library"));
  ConsoleCapture console;
  start();
  addFixtures(1);
  const auto failed = [](const std::vector<std::string>& lines) {
    return std::count_if(lines.begin(), lines.end(), [](const std::string& line) { return line.starts_with("Module list save failed: "); });
  };
  EXPECT_EQ(failed(console.lines()), 1);
  // The next change tries again at once, and fails the same way: said once.
  addFixtures(1);
  // Three intervals let the retry fail repeatedly. The count stays at 1 because the cause has not
  // changed.
  clock.advanceBy(Manager::listSaveRetryInterval * 3);
  EXPECT_EQ(failed(console.lines()), 1);

  // The folder can be made again: the list waiting is written without a further change.
  fs::remove(blocker);
  clock.advanceBy(Manager::listSaveRetryInterval);
  ASSERT_TRUE(fs::exists(listFile()));
  EXPECT_EQ(Manager::readItems(listFile()), manager->state().items);
  EXPECT_EQ(manager->state().items.size(), 2u);
  EXPECT_EQ(console.lines().back(), "Module list saved again: " + listFile().string());
}

TEST_F(ModuleManagerPersistence, EachCauseOfAFailedListWriteIsToldOnceUntilAWriteSucceeds) {
  const fs::path blocker = home.root() / "blocker";
  writeFile(blocker, "a file where the root's folder would go");
  prefs->handle(ZVPrefsManager::Action::setFileStorage(blocker / "library"));
  start();
  std::vector<std::optional<std::string>> told;
  DisposeBag bag;
  manager->listSaveFailure().subscribe([&](const std::optional<std::string>& cause) { told.push_back(cause); }).disposed(bag);
  EXPECT_EQ(told, std::vector<std::optional<std::string>>{std::nullopt}) << "nothing has failed yet";
  // Two adds and a retry all fail for the same reason, yet told grows by one only: the initial
  // nullopt plus one cause.
  addFixtures(2);
  clock.advanceBy(Manager::listSaveRetryInterval);
  ASSERT_EQ(told.size(), 2u);
  ASSERT_TRUE(told[1].has_value());
  EXPECT_NE(told[1]->find("Not a directory"), std::string::npos) << *told[1];

  // Another cause: the list's own name is a folder.
  fs::remove(blocker);
  // Creating the folders also makes the root, so the write now gets further and fails on the
  // list's own name, which gives a different message.
  fs::create_directories(listFile());
  addFixtures(1);
  ASSERT_EQ(told.size(), 3u);
  ASSERT_TRUE(told[2].has_value());
  EXPECT_NE(*told[2], *told[1]);

  // The folder is empty, so a plain remove takes it away. The next retry then succeeds, reports
  // nullopt and writes all three entries, two from the first cause and one from the second.
  fs::remove(listFile());
  clock.advanceBy(Manager::listSaveRetryInterval);
  EXPECT_EQ(told.back(), std::nullopt);
  EXPECT_EQ(Manager::readItems(listFile()).size(), 3u);
  bag.dispose();
}

TEST(ModuleManagerComputer, DeviceIdsAndUUIDs) {
  const auto id = Manager::computeDeviceId();
  EXPECT_EQ(id, Manager::computeDeviceId()) << "the same on every start";
  // A machine without an id of its own gets no device id, so both outcomes are accepted, depending
  // on where the test runs.
  if (!QSysInfo::machineUniqueId().isEmpty()) {
    ASSERT_TRUE(id.has_value());
    EXPECT_TRUE(QString::fromStdString(*id).contains(QRegularExpression("^[0-9a-f]{32}$"))) << *id;
    EXPECT_FALSE(QSysInfo::machineUniqueId().toStdString().find(*id) != std::string::npos) << "not the machine's own id";
  } else {
    EXPECT_EQ(id, std::nullopt);
  }
  const auto a = Manager::newUUID();
  EXPECT_TRUE(SynthModule::isValidUUID(a)) << a;
  // Turning it to upper case changes nothing, so new uuids are already upper case. They name the
  // scratch folders, where case can matter.
  EXPECT_EQ(a, QString::fromStdString(a).toUpper().toStdString());
  EXPECT_NE(a, Manager::newUUID());
}

}  // namespace SynthModuleManagerStartupTests
