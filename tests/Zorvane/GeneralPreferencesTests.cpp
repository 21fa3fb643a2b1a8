/*
 * Drives the General preferences pane's handlers directly and checks the stored preferences, the
 * widgets and the folder chooser's calls against each other. Each test builds a Pane, which sets
 * up a temporary home, then the preferences manager, then the patch manager fed by its output, and
 * last the controller that refers to both. A test calls a controller method, then reads the result
 * back through state() and the controls. The clock is never advanced, so the checks see what holds
 * as soon as the call returns.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTest>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Fixtures/TempHome.h"
#include "ZVAPI/Vocabulary/Console.h"
#include "ZVCore/Kernel/VirtualScheduler.h"
#include "ZVCore/Modules/PatchManager.h"
#include "ZVCore/Modules/ZVPrefsManager.h"
#include "Zorvane/GeneralPreferencesController.h"

namespace GeneralPreferencesTests {

using namespace Zorvane;
namespace fs = std::filesystem;

namespace {

struct Pane {
  zv::testing::TempHome home;
  zv::VirtualScheduler clock;
  std::unique_ptr<zv::ZVPrefsManager> prefs;
  std::unique_ptr<zv::PatchManager> patchManager;
  std::optional<fs::path> answer;
  std::optional<fs::path> askedFrom;
  std::unique_ptr<GeneralPreferencesController> pane;

  explicit Pane(bool synced) {
    if (synced) {
      // The container is made and its variable set before the managers are built, so both are in
      // place whenever the container is looked up.
      const fs::path container = home.root() / "synced";
      fs::create_directories(container);
      home.setVariable("ZORVANE_CLOUD_CONTAINER", container.string());
    }
    prefs = std::make_unique<zv::ZVPrefsManager>(
        zv::ZVPrefsManager::Options{.folder = zv::ZVPrefsManager::defaultFolder(), .main = clock.executor("main"), .io = clock.executor("io")});
    patchManager = std::make_unique<zv::PatchManager>(zv::PatchManager::Options{.prefs = prefs->output()});
    // The chooser captures the addresses of askedFrom and answer, so a test can set answer after
    // construction and it is read at each call. It calls done before returning, so results can be
    // checked straight away.
    pane = std::make_unique<GeneralPreferencesController>(GeneralPreferencesController::Options{
        .prefs = *prefs,
        .patchManager = *patchManager,
        .chooseFolder = [asked = &askedFrom, given = &answer](QWidget*, const fs::path& start,
                                                              std::function<void(std::optional<fs::path>)> done) {
          *asked = start;
          done(*given);
        }});
  }
  // Users go before what they use: the controller refers to both managers, and the patch manager
  // was built on the preferences' output.
  ~Pane() {
    pane.reset();
    patchManager.reset();
    prefs.reset();
  }
  // Relies on the output delivering its current state during subscribe, since the subscription is
  // disposed in the same statement.
  zv::ZVPrefs state() const {
    std::optional<zv::ZVPrefs> latest;
    prefs->output().subscribe([&latest](const zv::ZVPrefsManager::Output& o) { latest = o.state; }).dispose();
    return *latest;
  }
};

}  // namespace

TEST(GeneralPreferences, ChoosingTheSyncedFolderHidesTheLocalFolder) {
  Pane p(true);
  EXPECT_EQ(p.pane->storageButton()->currentIndex(), 0);
  EXPECT_FALSE(p.pane->storagePathLabel()->isHidden());
  EXPECT_EQ(p.pane->storageButton()->itemText(0), "Local folder");
  EXPECT_EQ(p.pane->storageButton()->itemText(1), "Synced folder");
  p.pane->storageChange(1);
  EXPECT_TRUE(p.state().useICloud);
  // Only the handler was called, so the controller itself must have moved the combo box to 1.
  EXPECT_EQ(p.pane->storageButton()->currentIndex(), 1);
  EXPECT_TRUE(p.pane->storageChooseButton()->isHidden());
  EXPECT_TRUE(p.pane->storagePathLabel()->isHidden());
}

TEST(GeneralPreferences, WithoutASyncedFolderNothingChangesAndLocalStorageIsShownAgain) {
  Pane p(false);
  zv::ConsoleCapture console;
  // Puts the box on the synced entry, as a user's pick would; otherwise the later check for index
  // 0 would pass without any reset.
  p.pane->storageButton()->setCurrentIndex(1);
  p.pane->storageChange(1);
  EXPECT_EQ(console.lines(), std::vector<std::string>{"\"Can't use iCloud\""});
  EXPECT_FALSE(p.state().useICloud);
  EXPECT_EQ(p.pane->storageButton()->currentIndex(), 0);
  EXPECT_FALSE(p.pane->storageChooseButton()->isHidden());
}

// The item can be chosen exactly when choosing it would work, and says what it looks for; a
// folder made while the pane is open counts once the pop-up is pressed again.
TEST(GeneralPreferences, TheSyncedItemIsGreyedWhileItsFolderIsMissingAndNamesIt) {
  const auto item = [](const Pane& p) { return qobject_cast<QStandardItemModel*>(p.pane->storageButton()->model())->item(1); };
  Pane missing(false);
  const QString looked = QString::fromStdString(missing.patchManager->cloudContainer().string());
  EXPECT_FALSE(item(missing)->isEnabled());
  EXPECT_TRUE(item(missing)->toolTip().contains(looked)) << item(missing)->toolTip().toStdString();
  EXPECT_TRUE(item(missing)->toolTip().contains("does not exist"));
  fs::create_directories(missing.patchManager->cloudContainer());
  // The press makes the pane look for the folder again; the pop-up it opens is then closed.
  QTest::mousePress(missing.pane->storageButton(), Qt::LeftButton);
  missing.pane->storageButton()->hidePopup();
  EXPECT_TRUE(item(missing)->isEnabled());

  Pane present(true);
  EXPECT_TRUE(item(present)->isEnabled());
  // Chosen while the folder still exists, so the removal below hits the storage in use.
  present.pane->storageChange(1);
  fs::remove_all(present.patchManager->cloudContainer());
  present.pane->updateSyncedItem();
  EXPECT_TRUE(item(present)->isEnabled()) << "the folder in use stays shown as chosen";
}

TEST(GeneralPreferences, AChosenFolderIsStoredAndShownAndACancelChangesNothing) {
  Pane p(false);
  const fs::path before = p.state().fileStorageURL;
  p.pane->showLocalStorageChooser();
  // An empty optional never equals a path, so this also proves that the chooser was opened.
  EXPECT_EQ(p.askedFrom, p.patchManager->localURL());
  EXPECT_EQ(p.state().fileStorageURL, before);

  const fs::path chosen = p.home.root() / "Library";
  fs::create_directories(chosen);
  p.answer = chosen;
  p.pane->showLocalStorageChooser();
  EXPECT_EQ(p.state().fileStorageURL, chosen);
  EXPECT_EQ(p.pane->storagePathLabel()->text().toStdString(), chosen.string());
}

TEST(GeneralPreferences, AppearanceIndicesBeyondTheListCountAsDark) {
  Pane p(false);
  struct Case {
    int index;
    zv::ZVAppearance stored;
  };
  // Light comes before system, so an ignored call for index 0 would leave light stored and fail.
  // Index 5 must store dark and move the box to dark's own value.
  for (const auto& c : {Case{1, zv::ZVAppearance::light}, Case{0, zv::ZVAppearance::system}, Case{5, zv::ZVAppearance::dark},
                        Case{2, zv::ZVAppearance::dark}}) {
    p.pane->changeAppearance(c.index);
    EXPECT_EQ(p.state().appearance, c.stored) << c.index;
    EXPECT_EQ(p.pane->appearanceButton()->currentIndex(), static_cast<int>(c.stored)) << c.index;
  }
}

}  // namespace GeneralPreferencesTests
