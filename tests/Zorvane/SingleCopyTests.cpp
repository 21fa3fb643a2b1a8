#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLockFile>
#include <QMessageBox>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Fixtures/TempHome.h"
#include "ZVAPI/Vocabulary/Console.h"
#include "ZVCoreUI/Screenshot.h"
#include "Zorvane/SingleCopy.h"

namespace SingleCopyTests {

using Zorvane::SingleCopy;
using zv::testing::processEventsUntil;

namespace {

struct Folders {
  QTemporaryDir root;
  std::filesystem::path settings() const { return std::filesystem::path(root.path().toStdString()) / "config" / "Zorvane" / ""; }
  QString sockets() const {
    QDir(root.path()).mkpath(QStringLiteral("run"));
    return root.path() + QStringLiteral("/run");
  }
  SingleCopy::Options options() const { return {.folder = settings(), .socketFolder = sockets()}; }
};

/// Asks the first copy forward from another thread, as a later start's process would, while this
/// thread's event loop lets the first copy answer; answers whether it did.
std::string thisProcess() { return std::to_string(QCoreApplication::applicationPid()); }

bool askForwardBeside(const SingleCopy& later) {
  auto answered = std::async(std::launch::async, [&later] { return later.askForward(std::chrono::seconds(5)); });
  processEventsUntil([&] { return answered.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, std::chrono::seconds(6));
  return answered.get();
}

void focus(QWidget& window) {
  window.activateWindow();
  ASSERT_TRUE(processEventsUntil([&] { return QGuiApplication::focusWindow() == window.windowHandle(); }))
      << window.windowTitle().toStdString();
}

}  // namespace

TEST(SingleCopy, ALiveCopysLockIsHeldHoweverLongItHasBeenWhileItsOwnerLives) {
  Folders folders;
  SingleCopy first(folders.options());
  ASSERT_EQ(first.claim(), SingleCopy::Claim::first);
  ASSERT_TRUE(std::filesystem::exists(first.lockFile()));

  SingleCopy later(folders.options());
  EXPECT_EQ(later.claim(), SingleCopy::Claim::held);
  EXPECT_EQ(later.holder(), QCoreApplication::applicationPid());
  // A copy left running over a weekend still holds its folder.
  std::filesystem::last_write_time(first.lockFile(), std::filesystem::file_time_type::clock::now() - std::chrono::hours(60));
  SingleCopy weekLater(folders.options());
  EXPECT_EQ(weekLater.claim(), SingleCopy::Claim::held);

  // The same folder reached through a link is the same copy's, at the same address; another
  // folder is another copy's business, at an address of its own.
  const auto link = std::filesystem::path(folders.root.path().toStdString()) / "linked";
  std::filesystem::create_directory_symlink(folders.settings().parent_path(), link);
  SingleCopy viaLink({.folder = link / "", .socketFolder = folders.sockets()});
  EXPECT_EQ(viaLink.claim(), SingleCopy::Claim::held);
  EXPECT_EQ(viaLink.serverName(), first.serverName());
  Folders elsewhere;
  SingleCopy beside({.folder = elsewhere.settings(), .socketFolder = folders.sockets()});
  EXPECT_EQ(beside.claim(), SingleCopy::Claim::first);
  EXPECT_NE(beside.serverName(), first.serverName());

  // The first copy here does not listen: a later start's question goes unanswered, and it says so.
  zv::ConsoleCapture console;
  EXPECT_EQ(later.handOver(std::chrono::milliseconds(200)), 1);
  EXPECT_EQ(console.lines(), (std::vector<std::string>{later.notAnsweredText()}));
}

// A copy that a start cannot reach (it listens in another runtime folder, or could not listen)
// is one that runs: the start asks it forward for as long as it asks any copy, and says only
// that it did not answer.
TEST(SingleCopy, ALaterStartBesideALiveCopyItCannotReachSaysItDidNotAnswerAndEnds) {
  using namespace std::chrono_literals;
  for (const bool listensElsewhere : {true, false}) {
    SCOPED_TRACE(listensElsewhere ? "it listens in another runtime folder" : "it does not listen");
    Folders folders;
    QTemporaryDir otherRuntime;
    SingleCopy first({.folder = folders.settings(), .socketFolder = otherRuntime.path()});
    ASSERT_EQ(first.claim(), SingleCopy::Claim::first);
    if (listensElsewhere) first.listen([] {});

    SingleCopy later(folders.options());
    zv::ConsoleCapture console;
    const auto from = std::chrono::steady_clock::now();
    ASSERT_EQ(later.claim(), SingleCopy::Claim::held);
    const auto looked = std::chrono::steady_clock::now();
    EXPECT_EQ(later.handOver(400ms), 1);
    const auto asked = std::chrono::steady_clock::now() - looked;
    EXPECT_LT(looked - from, 1s) << "the start waited for a copy that runs";
    EXPECT_GE(asked, 400ms);
    EXPECT_LT(asked, 1500ms);
    EXPECT_EQ(console.lines(), (std::vector<std::string>{later.notAnsweredText()}));
  }
}

// What a copy killed during its end left behind once its process number has gone to another live
// copy of the program, one on other settings (or in a sandbox where every run has the same
// number): a lock naming that copy, and, from an older copy that wrote one, a word beside it that
// it was ending. Neither holds a start, whether that copy runs or is ending itself: the start asks
// as beside any copy that runs, and says that it did not answer.
TEST(SingleCopy, ALockAndAnEndingWordNamingAnotherLiveCopyHoldNoStart) {
  using namespace std::chrono_literals;
  for (const bool otherEnds : {false, true}) {
    SCOPED_TRACE(otherEnds ? "the other copy is ending" : "the other copy runs");
    Folders folders;
    Folders elsewhere;
    // The live copy they name: this process, on other settings, in the same runtime folder.
    SingleCopy other({.folder = elsewhere.settings(), .socketFolder = folders.sockets()});
    ASSERT_EQ(other.claim(), SingleCopy::Claim::first);
    other.listen([] {});
    if (otherEnds) other.ending();
    std::filesystem::create_directories(folders.settings());
    QLockFile left(QString::fromStdString((folders.settings() / SingleCopy::lockFileName).string()));
    ASSERT_TRUE(left.tryLock(0));
    const auto word = folders.settings() / "Zorvane.ending";
    zv::testing::writeFile(word, thisProcess() + "\n" + QSysInfo::machineHostName().toStdString() + "\n");

    SingleCopy later(folders.options());
    zv::ConsoleCapture console;
    const auto from = std::chrono::steady_clock::now();
    auto ended = std::async(std::launch::async, [&later]() -> std::optional<int> {
      if (later.claim() != SingleCopy::Claim::held) return std::nullopt;
      return later.handOver(400ms);
    });
    // The other copy answers from this thread's event loop, should it be asked.
    const bool over = processEventsUntil([&] { return ended.wait_for(0s) == std::future_status::ready; }, 5s);
    const auto took = std::chrono::steady_clock::now() - from;
    if (!over) {
      // Lets a start that would wait for ever out.
      left.unlock();
      std::filesystem::remove(word);
    }
    ASSERT_TRUE(over) << "the start still waits after 5 s";
    EXPECT_EQ(ended.get(), 1);
    EXPECT_GE(took, 400ms) << "the start did not ask the copy";
    EXPECT_EQ(later.holder(), QCoreApplication::applicationPid());
    EXPECT_EQ(console.lines(), (std::vector<std::string>{later.notAnsweredText()}));
  }
}

// From the moment its end begins, a copy tells a later start so, whether the start looks at the
// lock after that or asks it forward after that, and for as long as the end lasts, its event loop
// gone: the start waits, however long the end takes, and runs once the copy has let go.
TEST(SingleCopy, ALaterStartBesideACopyThatHasBegunToEndWaitsForItAndRuns) {
  using namespace std::chrono_literals;
  for (const bool askedAfter : {false, true}) {
    SCOPED_TRACE(askedAfter ? "it begins to end after the start's look at the lock" : "it has begun to end before");
    Folders folders;
    auto first = std::make_unique<SingleCopy>(folders.options());
    ASSERT_EQ(first->claim(), SingleCopy::Claim::first);
    first->listen([] {});
    SingleCopy later(folders.options());
    zv::ConsoleCapture console;
    std::future<bool> runs;
    if (askedAfter) {
      ASSERT_EQ(later.claim(), SingleCopy::Claim::held);
      first->ending();
      runs = std::async(std::launch::async, [&later] { return later.handOver(5s) == std::nullopt; });
    } else {
      first->ending();
      runs = std::async(std::launch::async, [&later] { return later.claim() == SingleCopy::Claim::first; });
    }
    // This thread runs no event loop from here on, as the program's end after its loop.
    const QDeadlineTimer limit(5s);
    while (console.lines().empty() && !limit.hasExpired() && runs.wait_for(20ms) == std::future_status::timeout) {
    }
    ASSERT_EQ(runs.wait_for(0s), std::future_status::timeout) << "the start did not wait for the copy's end";
    EXPECT_EQ(console.lines(), (std::vector<std::string>{"Zorvane is ending with the settings in " + folders.settings().string() +
                                                         " (process " + thisProcess() + "): this start waits for it"}));
    first.reset();
    ASSERT_EQ(runs.wait_for(3s), std::future_status::ready) << "the start still waits after the copy's end";
    EXPECT_TRUE(runs.get()) << "the start did not run after the copy's end";
    // It holds the folders now, and runs: a start beside it is told so at once.
    SingleCopy third(folders.options());
    EXPECT_EQ(third.claim(), SingleCopy::Claim::held);
  }
}

// Started from a desktop's menu, a start that waits for a copy's end has no printed line to be
// read: a window says that it waits, from half a second on, until the end is over and the start
// runs; its "Don't Wait" ends the start instead, leaving the folders to the copy that ends.
TEST(SingleCopy, AStartThatWaitsForACopysEndSaysSoInAWindowUntilItRunsOrStopsWaiting) {
  using namespace std::chrono_literals;
  for (const bool stopsWaiting : {false, true}) {
    SCOPED_TRACE(stopsWaiting ? "Don't Wait" : "the end is over");
    Folders folders;
    auto first = std::make_unique<SingleCopy>(folders.options());
    ASSERT_EQ(first->claim(), SingleCopy::Claim::first);
    first->listen([] {});
    first->ending();
    SingleCopy::Options options = folders.options();
    options.signOffScreen = true;
    SingleCopy later(options);
    zv::ConsoleCapture console;

    // Looks at the window from the wait's own event loop, as the musician would.
    std::string said;
    std::vector<std::string> buttons;
    bool shot = false;
    std::optional<qint64> shownAfter;
    QElapsedTimer since;
    since.start();
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
      QMessageBox* sign = later.waitSign();
      if (shownAfter || !first) return;
      if (!sign || !sign->isVisible()) {
        // A start that waits without a word is let out, to fail below.
        if (since.elapsed() > 5000) first.reset();
        return;
      }
      shownAfter = since.elapsed();
      said = (sign->windowTitle() + "\n" + sign->text() + "\n" + sign->informativeText()).toStdString();
      for (QAbstractButton* button : sign->buttons()) buttons.push_back(button->text().toStdString());
      shot = saveScreenshot(*sign, stopsWaiting ? "start-waits-for-a-copys-end-then-stops" : "start-waits-for-a-copys-end");
      if (stopsWaiting && !sign->buttons().empty()) {
        sign->buttons().front()->click();
      } else {
        first.reset();
      }
    });
    look.start(20);
    const SingleCopy::Claim claim = later.claim();
    look.stop();

    ASSERT_TRUE(shownAfter) << "no window said that the start waits";
    EXPECT_GE(*shownAfter, 500) << "a window for a wait that may be over at once";
    EXPECT_TRUE(shot);
    EXPECT_EQ(said, "Zorvane\nZorvane is ending with these settings.\n" + folders.settings().string() +
                        " is in use by a copy that is ending (process " + thisProcess() +
                        "). This start waits for it, and runs once it has ended.");
    EXPECT_EQ(buttons, (std::vector<std::string>{"Don't Wait"}));
    EXPECT_EQ(later.waitSign(), nullptr) << "the window stays after the wait";
    std::vector<std::string> lines{later.waitsText()};
    if (stopsWaiting) lines.push_back("This start of Zorvane does not wait for the copy that is ending, and ends having changed nothing.");
    EXPECT_EQ(console.lines(), lines);
    EXPECT_EQ(claim, stopsWaiting ? SingleCopy::Claim::withdrawn : SingleCopy::Claim::first);
    // A start that ran holds the folders; one that stopped waiting took nothing, and they are
    // free once the ending copy lets go.
    SingleCopy third(folders.options());
    if (stopsWaiting) {
      ASSERT_TRUE(first);
      first->release();
    }
    EXPECT_EQ(third.claim(), stopsWaiting ? SingleCopy::Claim::first : SingleCopy::Claim::held);
  }
}

// A lock that names no process is a copy's that ended before it wrote its name, once it is older
// than that takes; until then it may be a copy's that is starting.
TEST(SingleCopy, ALockThatNamesNoProcessIsTakenOverOnceItIsOld) {
  for (const auto age : {std::chrono::hours(30), std::chrono::hours(0)}) {
    SCOPED_TRACE(age.count());
    Folders folders;
    SingleCopy copy(folders.options());
    zv::testing::writeFile(copy.lockFile(), "");
    std::filesystem::last_write_time(copy.lockFile(), std::filesystem::file_time_type::clock::now() - age);
    ASSERT_EQ(copy.claim(), age.count() ? SingleCopy::Claim::first : SingleCopy::Claim::held);
    if (!age.count()) continue;
    // Taken over, it names this copy.
    SingleCopy later(folders.options());
    EXPECT_EQ(later.claim(), SingleCopy::Claim::held);
    EXPECT_EQ(later.holder(), QCoreApplication::applicationPid());
  }
}

// The musician is in another program when the later start comes: no window of this one has the
// focus, and the one last worked in is the one that comes back to it.
TEST(SingleCopy, ALaterStartBringsTheWindowLastWorkedInForwardOrOneWindowWhenNoneIsShown) {
  struct Case {
    const char* name;
    std::vector<const char*> minimised;
    const char* focused;  // after the later start; none: no window, so one is shown
  };
  const std::vector<const char*> titles{"Voice", "Voice Bank", "My Modules", "Patch"};
  for (const Case& c :
       {Case{"some shown", {"Patch"}, "Voice Bank"}, Case{"all minimised", {"Voice", "Voice Bank", "My Modules", "Patch"}, "Voice Bank"},
        Case{"no window", {}, nullptr}}) {
    SCOPED_TRACE(c.name);
    Folders folders;
    SingleCopy first(folders.options());
    ASSERT_EQ(first.claim(), SingleCopy::Claim::first);
    int someWindowShown = 0;
    first.listen([&someWindowShown] { ++someWindowShown; });

    std::map<std::string, std::unique_ptr<QWidget>> windows;
    QWidget closed;
    if (c.focused) {
      for (const char* title : titles) {
        auto& window = windows[title] = std::make_unique<QWidget>();
        window->setWindowTitle(title);
        window->show();
      }
      // Worked in last: the Voice Bank, the Voice window before it.
      for (const char* title : {"Patch", "My Modules", "Voice", "Voice Bank"}) focus(*windows[title]);
      // A sheet worked in and closed since does not count; the focus stays away from the rest.
      closed.show();
      focus(closed);
      closed.hide();
      for (const char* title : c.minimised) windows[title]->showMinimized();
      processEventsUntil([] { return false; }, std::chrono::milliseconds(50));
      ASSERT_EQ(QGuiApplication::focusWindow(), closed.windowHandle());
    }

    SingleCopy later(folders.options());
    ASSERT_EQ(later.claim(), SingleCopy::Claim::held);
    zv::ConsoleCapture console;
    EXPECT_TRUE(askForwardBeside(later));
    EXPECT_EQ(console.lines(), (std::vector<std::string>{"Zorvane was started again with these settings: its windows come to the front"}));
    EXPECT_EQ(someWindowShown, c.focused ? 0 : 1);
    if (!c.focused) continue;
    EXPECT_TRUE(processEventsUntil([&] { return QGuiApplication::focusWindow() == windows[c.focused]->windowHandle(); }))
        << (QGuiApplication::focusWindow() ? QGuiApplication::focusWindow()->title().toStdString() : "none");
    // The minimised windows come back only when no other is shown, and then all of them.
    const bool allPut = c.minimised.size() == titles.size();
    for (const char* title : titles) {
      const bool put = std::find(c.minimised.begin(), c.minimised.end(), std::string_view(title)) != c.minimised.end();
      EXPECT_EQ(windows[title]->isMinimized(), put && !allPut) << title;
      EXPECT_TRUE(windows[title]->isVisible()) << title;
    }
  }
}

}  // namespace SingleCopyTests
