/*
 * Checks where the library root lies, what is published when it moves, which file changes below it
 * are reported, and how a free file name is found. Actions go into a ZVPrefsManager, whose output
 * feeds the PatchManager; that works out its root and publishes events, which the fixture records.
 * Preferences in the fixture run on virtual executors, while the file watching test needs the real
 * application event loop. The last test uses the shared instances in a temporary home and lets the
 * application quit.
 */
#include <gtest/gtest.h>

#include <QSaveFile>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Fixtures/TempHome.h"
#include "ZVCore/Kernel/VirtualScheduler.h"
#include "ZVCore/Modules/PatchManager.h"

// Names of this file stay its own where test files are compiled together.
namespace PatchManagerTests {

using namespace zv;
using namespace zv::testing;
using namespace std::chrono_literals;
using Action = ZVPrefsManager::Action;
using Event = PatchManager::Event;
namespace fs = std::filesystem;

namespace {

// Members are destroyed in reverse order: the bag ends the subscription before the events it
// writes to go away, and the root goes before the preferences it listens to.
struct RootFixture : ::testing::Test {
  TempHome home;
  VirtualScheduler scheduler;
  std::unique_ptr<ZVPrefsManager> prefs;
  std::unique_ptr<PatchManager> root;
  std::vector<Event> events;
  DisposeBag bag;

  void open(bool presentFiles = false) {
    prefs = std::make_unique<ZVPrefsManager>(ZVPrefsManager::Options{
        .folder = ZVPrefsManager::defaultFolder(), .main = scheduler.executor("main"), .io = scheduler.executor("io")});
    // The preferences must exist first, because the root is built on their output.
    root = std::make_unique<PatchManager>(PatchManager::Options{.prefs = prefs->output(), .presentFiles = presentFiles});
    // Subscribing after construction still records the initialized event, since the stream hands
    // its latest event to a new subscriber.
    root->events().subscribe([this](const Event& e) { events.push_back(e); }).disposed(bag);
  }

  // The trailing empty component makes the path end in a separator. Path comparison takes that
  // into account, so the expected paths need it too.
  fs::path documentsLibrary() const { return home.root() / "Documents" / "Zorvane" / ""; }
};

TEST_F(RootFixture, WithoutASyncedFolderTheLocalFolderIsTheRootUntilTheCloudIsChosen) {
  open();
  EXPECT_FALSE(root->canUseICloud());
  EXPECT_FALSE(root->useICloud());
  EXPECT_EQ(root->iCloudURL(), std::nullopt);
  EXPECT_EQ(root->localURL(), documentsLibrary());
  EXPECT_EQ(root->baseURL(), documentsLibrary());
  EXPECT_EQ(events, std::vector<Event>{Event::initialized()}) << "the loaded preferences publish nothing";

  prefs->handle(Action::setUseICloud(true));
  EXPECT_TRUE(root->useICloud());
  // With the cloud chosen but no folder for it, there is no root at all; it does not fall back to
  // the local folder.
  EXPECT_EQ(root->baseURL(), std::nullopt);
  EXPECT_EQ(root->presentedItemURL(), std::nullopt);
  EXPECT_EQ(root->localURL(), documentsLibrary());

  // Appearance and chunk size have nothing to do with storage, and the expected events below hold
  // no entry for them.
  prefs->handle(Action::setAppearance(ZVAppearance::dark));
  prefs->handle(Action::setChunkSize(8, 1));
  // A new local folder is announced even while the cloud is chosen, with the flag still true; it
  // becomes the root once the cloud is turned off.
  prefs->handle(Action::setFileStorage("/srv/lib/"));
  EXPECT_EQ(root->localURL(), fs::path("/srv/lib/"));
  prefs->handle(Action::setUseICloud(false));
  EXPECT_EQ(root->baseURL(), fs::path("/srv/lib/"));
  EXPECT_EQ(events, (std::vector<Event>{Event::initialized(), Event::storageMethodChanged(true, documentsLibrary()),
                                        Event::storageMethodChanged(true, "/srv/lib/"),
                                        Event::storageMethodChanged(false, "/srv/lib/")}));

  std::vector<Event> late;
  root->events().subscribe([&](const Event& e) { late.push_back(e); }).disposed(bag);
  // A late subscriber gets the latest event alone, not the four that were recorded.
  EXPECT_EQ(late, std::vector<Event>{Event::storageMethodChanged(false, "/srv/lib/")});
}

TEST_F(RootFixture, AnExistingSyncedFolderGivesItsDocumentsFolderAsRoot) {
  const fs::path chosen = home.root() / "Sync";
  const fs::path byDefault = home.root() / "data" / "Zorvane" / "CloudContainer";
  struct Case {
    const char* label;
    std::optional<std::string> variable;
    fs::path container;
  };
  for (const auto& c : {Case{"ZORVANE_CLOUD_CONTAINER", chosen.string(), chosen},
                        Case{"the data folder's", std::nullopt, byDefault}}) {
    SCOPED_TRACE(c.label);
    // The first round names the container through the variable; the second gives no value and
    // expects the one in the data folder.
    home.setVariable("ZORVANE_CLOUD_CONTAINER", c.variable);
    EXPECT_EQ(PatchManager::defaultCloudContainer(), c.container);
    open();
    EXPECT_FALSE(root->canUseICloud()) << "not there yet";
    // The folder is made after opening, so availability has to be looked up on disk at each call
    // and not remembered from the start.
    fs::create_directories(c.container);
    EXPECT_TRUE(root->canUseICloud());
    EXPECT_EQ(root->iCloudURL(), c.container / "Documents" / "");
    // An existing container makes the cloud available but does not move the root; the preference
    // does.
    EXPECT_EQ(root->baseURL(), documentsLibrary());
    prefs->handle(Action::setUseICloud(true));
    EXPECT_EQ(root->baseURL(), c.container / "Documents" / "");
    // Turned off again, so that whatever the preferences save, the next round opens with the local
    // folder as root.
    prefs->handle(Action::setUseICloud(false));
    bag.dispose();
    root.reset();
    prefs.reset();
    fs::remove_all(c.container);
  }
}

TEST_F(RootFixture, ChangesBelowTheRootArePosted) {
  testApplication();
  fs::create_directories(documentsLibrary());
  open(true);
  std::vector<PatchManager::ItemNotification> posted;
  root->itemNotifications().subscribe([&](const auto& n) { posted.push_back(n); }).disposed(bag);
  // Runs the event loop until exactly this name and path have been posted or the limit passes.
  // Earlier notifications are kept, so a repeated pair would match at once; each check below asks
  // for a pair not asked for before.
  auto seen = [&](const char* name, const fs::path& url, std::chrono::milliseconds limit = 5s) {
    return processEventsUntil(
        [&] {
          return std::find(posted.begin(), posted.end(), PatchManager::ItemNotification{name, url}) != posted.end();
        },
        limit);
  };

  const fs::path bank = documentsLibrary() / "Bank.syx";
  writeFile(bank, "F0 F7");
  EXPECT_TRUE(seen(PatchManager::itemAppeared, bank));

  // QSaveFile writes a temporary file and renames it over the target on commit. The path then
  // holds a different file, which must still be reported as a change of the bank.
  QSaveFile replacement(QString::fromStdString(bank.string()));
  ASSERT_TRUE(replacement.open(QIODevice::WriteOnly));
  replacement.write("F0 00 F7");
  ASSERT_TRUE(replacement.commit());
  EXPECT_TRUE(seen(PatchManager::itemChanged, bank));

  const fs::path deeper = documentsLibrary() / "Modules" / "DX7" / "Voice.syx";
  // Two folder levels and a file appear in quick succession. The file has to be reported even if
  // it was there before its folder could be watched.
  writeFile(deeper, "F0 F7");
  EXPECT_TRUE(seen(PatchManager::itemAppeared, documentsLibrary() / "Modules"));
  EXPECT_TRUE(seen(PatchManager::itemAppeared, deeper));

  // A move within the root is reported as a deletion at the old path and an appearance at the new
  // one.
  fs::rename(bank, documentsLibrary() / "Modules" / "Bank.syx");
  EXPECT_TRUE(seen(PatchManager::itemDeleted, bank));
  EXPECT_TRUE(seen(PatchManager::itemAppeared, documentsLibrary() / "Modules" / "Bank.syx"));

  // Another root: the old one is no longer watched.
  const fs::path other = home.root() / "Other";
  fs::create_directories(other);
  prefs->handle(Action::setFileStorage(other / ""));
  // Written before the file in the new root, so a watch left on the old root would have had its
  // chance by the time New.syx is reported.
  writeFile(documentsLibrary() / "Late.syx", "F0 F7");
  writeFile(other / "New.syx", "F0 F7");
  EXPECT_TRUE(seen(PatchManager::itemAppeared, other / "New.syx"));
  // Absence can only be shown by waiting, hence a limit far shorter than the default five seconds.
  EXPECT_FALSE(seen(PatchManager::itemAppeared, documentsLibrary() / "Late.syx", 300ms));
}

TEST(UniqueFileURL, TakesTheFirstFreeNumberedName) {
  TempHome home;
  const fs::path folder = home.root() / "Banks";
  for (const char* taken : {"Voices.syx", "Voices-2.syx", "Bank", "a.tar.gz"}) writeFile(folder / taken, "");
  // The link's target does not exist, so a check that follows links would call the name free.
  fs::create_symlink(folder / "nowhere", folder / "Link.syx");
  EXPECT_EQ(uniqueFileURL(folder / "Voices.syx"), folder / "Voices-3.syx");
  EXPECT_EQ(uniqueFileURL(folder / "Free.syx"), folder / "Free.syx");
  EXPECT_EQ(uniqueFileURL(folder / "Bank"), folder / "Bank-2");
  // The number goes before the last extension, and "a.tar" counts as the stem.
  EXPECT_EQ(uniqueFileURL(folder / "a.tar.gz"), folder / "a.tar-2.gz");
  EXPECT_EQ(uniqueFileURL(folder / "Link.syx"), folder / "Link-2.syx") << "a dangling link is taken";
}

}  // namespace

namespace {

// The program's own instances: the user's folders, the main thread's event loop, a saving
// thread, and a flush when the application quits.
TEST(SharedManagers, UseTheUserFoldersAndSaveWhenTheApplicationQuits) {
  // The temporary home comes first, so that the folders the shared managers work out lie inside
  // it.
  TempHome home;
  QCoreApplication& app = testApplication();
  ZVPrefsManager& prefs = ZVPrefsManager::shared();
  PatchManager& root = PatchManager::sharedInstance();
  EXPECT_EQ(root.baseURL(), home.root() / "Documents" / "Zorvane" / "");
  EXPECT_EQ(prefs.prefsFileURL(), home.root() / "config" / "Zorvane" / "preferences.json");

  prefs.handle(ZVPrefsManager::Action::setAppearance(ZVAppearance::dark));
  // Queued, because a quit before exec has started the event loop would have no effect.
  QMetaObject::invokeMethod(&app, [] { QCoreApplication::quit(); }, Qt::QueuedConnection);
  app.exec();  // quits long before the 400 ms are over
  // The loop has ended before the delayed save was due, so the file's content must come from the
  // flush on quitting.
  const auto written = decodePrefsFile(readFile(home.root() / "config" / "Zorvane" / "preferences.json"));
  ASSERT_TRUE(written);
  EXPECT_EQ(written->appearance, ZVAppearance::dark);
}

}  // namespace

}  // namespace PatchManagerTests
