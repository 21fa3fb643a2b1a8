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
  /// The first copies here hold the lock without listening, as one that is ending does: a later
  /// start waits for it no longer than it takes to see that it stays.
  SingleCopy::Options options() const {
    return {.folder = settings(), .socketFolder = sockets(), .endingWait = std::chrono::milliseconds(300)};
  }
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
  SingleCopy viaLink({.folder = link / "", .socketFolder = folders.sockets(), .endingWait = std::chrono::milliseconds(300)});
  EXPECT_EQ(viaLink.claim(), SingleCopy::Claim::held);
  EXPECT_EQ(viaLink.serverName(), first.serverName());
  Folders elsewhere;
  SingleCopy beside({.folder = elsewhere.settings(), .socketFolder = folders.sockets()});
  EXPECT_EQ(beside.claim(), SingleCopy::Claim::first);
  EXPECT_NE(beside.serverName(), first.serverName());

  // The first copy here does not listen: a later start's question goes unanswered, and it says so.
  zv::ConsoleCapture console;
  EXPECT_EQ(later.endLaterStart(std::chrono::milliseconds(200)), 1);
  EXPECT_EQ(console.lines(), (std::vector<std::string>{later.notAnsweredText()}));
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
