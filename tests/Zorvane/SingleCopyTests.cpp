#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Fixtures/TempHome.h"
#include "ZVAPI/Vocabulary/Console.h"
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
    EXPECT_FALSE(std::filesystem::exists(folders.settings() / SingleCopy::endingFileName));
  }
}

// From the moment its end begins, a copy tells a later start so, whether the start looks at the
// lock after that or asks it forward after that: the start waits, however long the end takes, and
// runs once the copy has let go.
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
    processEventsUntil([] { return false; }, 600ms);
    ASSERT_EQ(runs.wait_for(0s), std::future_status::timeout) << "the start did not wait for the copy's end";
    EXPECT_EQ(console.lines(),
              (std::vector<std::string>{"Zorvane is ending with the settings in " + folders.settings().string() + " (process " +
                                        std::to_string(QCoreApplication::applicationPid()) + "): this start waits for it"}));
    first.reset();
    ASSERT_EQ(runs.wait_for(3s), std::future_status::ready) << "the start still waits after the copy's end";
    EXPECT_TRUE(runs.get()) << "the start did not run after the copy's end";
    EXPECT_FALSE(std::filesystem::exists(folders.settings() / SingleCopy::endingFileName));
    // It holds the folders now, and runs: a start beside it is told so at once.
    SingleCopy third(folders.options());
    EXPECT_EQ(third.claim(), SingleCopy::Claim::held);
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
