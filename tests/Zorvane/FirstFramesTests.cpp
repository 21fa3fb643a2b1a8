// Every kind of window of every offered model, opened for the first time on a desktop screen of
// 1600 by 1000 and on one of 1280 by 800, lies on the screen with the title bar a window manager
// gives it, and so it does at the next start. Each screen is the off-screen platform's in a run
// of this program of its own; its windows are framed only after they map, as a window manager
// frames them.

#include <gtest/gtest.h>

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QMainWindow>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScreen>
#include <QStyle>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "TestPaths.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVCore/Editor/SynthEditor.h"
#include "ZVCore/Modules/SynthModule.h"
#include "ZVCore/UI/ModulesWindow/ModuleWindows.h"
#include "ZVCore/UI/ModulesWindow/MyModulesWindowController.h"
#include "ZVCore/UI/ModulesWindow/ZVDocumentController.h"
#include "ZVCore/UI/PageScrollArea.h"
#include "ZVCore/UI/ZVLabeledControl.h"
#include "Zorvane/AppDelegate.h"
#include "Zorvane/DocumentWindows.h"
#include "Zorvane/ModuleProviders.h"

namespace FirstFramesTests {

using namespace Zorvane;
using Zorvane::testing::ShellFixture;
using zv::testing::processEventsUntil;

namespace {

/// Names the screen a run of this program was started on, "1600x1000"; unset in any other run.
constexpr const char* screenVariable = "ZV_FIRST_FRAMES_SCREEN";

zv::ZVDocumentController& firstFramesDocuments(AppDelegate& d) {
  return *dynamic_cast<DocumentShellWindows&>(d.windows()).documentController();
}

/// Where the window lies once a window manager has framed it: what the program shows where it
/// put it, and a title bar of the style's height above.
QRect framedByWindowManager(const QWidget& window) {
  const int titleBar = window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
  return window.geometry().adjusted(0, -titleBar, 0, 0);
}

std::string described(const QRect& r) {
  return std::to_string(r.width()) + "x" + std::to_string(r.height()) + " at " + std::to_string(r.x()) + "," + std::to_string(r.y());
}

/// The sidebar's items one of each kind: the banks or parts told apart only by their number
/// open alike.
std::vector<std::pair<zv::IndexPath, std::string>> itemsOfEachKind(const zv::BasicModuleTruss& truss) {
  std::vector<std::pair<zv::IndexPath, std::string>> out;
  std::set<std::string> seen;
  const auto& sections = truss.sections();
  for (int s = 0; s < static_cast<int>(sections.size()); ++s) {
    const auto items = sections[static_cast<std::size_t>(s)].items();
    for (int r = 0; r < static_cast<int>(items.size()); ++r) {
      zv::SynthPath kind;
      for (const auto& p : items[static_cast<std::size_t>(r)].path) {
        if (!p.isIndex()) kind.push_back(p);
      }
      if (seen.insert(kind.stringPath()).second) out.emplace_back(zv::IndexPath{s, r}, items[static_cast<std::size_t>(r)].title);
    }
  }
  return out;
}

/// The module of the model, added to the list under its own name, once its editor has loaded.
std::shared_ptr<zv::SynthModule> addedModule(ShellFixture& f, const std::string& moduleId, std::string& uuid) {
  uuid = f.addModule("First " + moduleId, moduleId);
  std::shared_ptr<zv::SynthModule> module;
  processEventsUntil([&] {
    module = f.manager().state().module(uuid);
    return module && module->synthEditor()->loaded().value();
  });
  return module;
}

/// The module's window of the item, shown as its menu item shows it and left to settle.
QWidget* shownWindow(AppDelegate& d, const std::shared_ptr<zv::SynthModule>& module, const zv::IndexPath& at) {
  d.windows().showModuleWindow(module, at);
  zv::ModuleEditorWindow* held = firstFramesDocuments(d).windows().windowController(module, at);
  QWidget* window = held ? held->window() : nullptr;
  if (!window || !processEventsUntil([&] { return window->isVisible(); })) return nullptr;
  for (int k = 0; k < 5; ++k) QApplication::processEvents();
  return window;
}

std::string productIdOf(std::string_view model) {
  for (const auto& entry : Zorvane::moduleProviderTable()) {
    if (entry.model == model) return std::string(entry.productId);
  }
  return "";
}

/// Quits as the program does and starts again on the same folders.
AppDelegate& quitAndStartAgain(ShellFixture& f) {
  f.quit();
  AppDelegate& d = f.make(true);
  f.readList();
  d.applicationWillFinishLaunching();
  d.applicationDidFinishLaunching();
  f.turn();
  return d;
}

/// Lets the program hear a quit without ending the test's event loop.
class FirstFramesQuitWithoutEnding : public QObject {
 public:
  FirstFramesQuitWithoutEnding() { qApp->installEventFilter(this); }
  ~FirstFramesQuitWithoutEnding() override { qApp->removeEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* event) override { return watched == qApp && event->type() == QEvent::Quit; }
};

}  // namespace

// Runs this program again for each screen, each time with the screen of that size.
TEST(FirstFrames, EveryWindowOfEveryOfferedModelOpensWithItsTitleBarOnTheScreen) {
  for (const QSize screen : {QSize(1600, 1000), QSize(1280, 800)}) {
    const std::string size = std::to_string(screen.width()) + "x" + std::to_string(screen.height());
    SCOPED_TRACE(size);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString config = dir.filePath("screen.json");
    {
      // No frame until the window maps: what a window manager frames only then.
      std::ofstream out(config.toStdString());
      out << R"({"windowFrameMargins": false, "screens": [{"name": "Desk", "x": 0, "y": 0, "width": )" << screen.width()
          << R"(, "height": )" << screen.height() << R"(, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The whole row runs in the one run: no shard of the calling run's.
    environment.remove("GTEST_TOTAL_SHARDS");
    environment.remove("GTEST_SHARD_INDEX");
    environment.insert("QT_QPA_PLATFORM", "offscreen:configfile=" + config);
    environment.insert(screenVariable, QString::fromStdString(size));
    QProcess run;
    run.setProcessEnvironment(environment);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=FirstFramesOnOneScreen.*", "--gtest_brief=1"});
    ASSERT_TRUE(run.waitForStarted());
    ASSERT_TRUE(run.waitForFinished(20 * 60 * 1000)) << "the run on the screen did not end";
    const std::string output = run.readAll().toStdString();
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit) << output;
    EXPECT_EQ(run.exitCode(), 0) << output;
    // The run's own tests ran, none skipped.
    EXPECT_NE(output.find("[  PASSED  ] 3 tests"), std::string::npos) << output;
    EXPECT_EQ(output.find("SKIPPED"), std::string::npos) << output;
    // What the run found, without the platform's notes of what it does not do off screen.
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind("[ first frames ]", 0) == 0) std::cout << line << "\n";
    }
  }
}

TEST(FirstFramesOnOneScreen, EveryWindowKindOfEveryOfferedModel) {
  const char* asked = std::getenv(screenVariable);
  if (!asked) GTEST_SKIP() << "FirstFrames runs this on each screen";
  const QRect area = QApplication::primaryScreen()->availableGeometry();
  ASSERT_EQ(std::to_string(area.width()) + "x" + std::to_string(area.height()), asked);
  const auto started = std::chrono::steady_clock::now();
  ShellFixture f;
  AppDelegate& d = f.launch(true);
  std::vector<std::string> faults;
  int windows = 0;
  for (const auto& entry : Zorvane::moduleProviderTable()) {
    if (!entry.accessor) continue;
    const std::string name(entry.model);
    std::string uuid;
    const auto module = addedModule(f, std::string(entry.productId), uuid);
    if (!module) {
      faults.push_back(name + ": the module did not run");
      continue;
    }
    for (const auto& [at, title] : itemsOfEachKind(module->truss())) {
      const std::string where = name + " \"" + title + "\"";
      QWidget* window = shownWindow(d, module, at);
      if (!window) {
        faults.push_back(where + ": no window shown");
        continue;
      }
      ++windows;
      const QRect framed = framedByWindowManager(*window);
      if (!area.contains(framed)) faults.push_back(where + ": framed " + described(framed));
      window->close();
    }
    f.manager().handle(zv::SynthModuleManager::Action::removeModule(uuid));
    f.turn();
  }
  EXPECT_GT(windows, 300);
  std::ostringstream list;
  for (const auto& fault : faults) list << "\n  " << fault;
  EXPECT_TRUE(faults.empty()) << faults.size() << " windows leave the screen of " << asked << ":" << list.str();
  const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::cout << "[ first frames ] " << asked << ": " << windows << " windows, " << seconds << " s\n";
}

// Closed as large as a larger screen let it be, a bank window opens within the screen at the
// next start, as do those the last start left where they were.
TEST(FirstFramesOnOneScreen, AWindowLeftLargerThanTheScreenComesBackWithinIt) {
  const char* asked = std::getenv(screenVariable);
  if (!asked) GTEST_SKIP() << "FirstFrames runs this on each screen";
  const QRect area = QApplication::primaryScreen()->availableGeometry();
  FirstFramesQuitWithoutEnding quitting;
  ShellFixture f;
  AppDelegate& d = f.launch(true);
  struct Case {
    std::string moduleId;
    zv::IndexPath at;
    QRect left;
  };
  std::vector<Case> cases{
      // Bank A of the Blofeld and Digital Bank 1 of the JD-Xi, as a screen of 1920 by 1200 left them.
      {productIdOf("Blofeld"), {}, QRect(40, 30, 1700, 1150)},
      {productIdOf("JDXi"), {}, QRect(area.width() - 300, area.height() - 200, 900, 700)},
  };
  std::vector<std::string> uuids;
  for (auto& c : cases) {
    std::string uuid;
    const auto module = addedModule(f, c.moduleId, uuid);
    ASSERT_NE(module, nullptr) << c.moduleId;
    uuids.push_back(uuid);
    const auto& sections = module->truss().sections();
    for (int s = 0; s < static_cast<int>(sections.size()) && c.at.empty(); ++s) {
      const auto items = sections[static_cast<std::size_t>(s)].items();
      for (int r = 0; r < static_cast<int>(items.size()); ++r) {
        if (items[static_cast<std::size_t>(r)].title == "Bank A" || items[static_cast<std::size_t>(r)].title == "Digital Bank 1") {
          c.at = zv::IndexPath{s, r};
          break;
        }
      }
    }
    ASSERT_FALSE(c.at.empty()) << c.moduleId;
    QWidget* window = shownWindow(d, module, c.at);
    ASSERT_NE(window, nullptr) << c.moduleId;
    window->resize(c.left.size());
    window->move(c.left.topLeft());
    QApplication::processEvents();
  }
  AppDelegate& again = quitAndStartAgain(f);
  for (std::size_t k = 0; k < cases.size(); ++k) {
    SCOPED_TRACE(cases[k].moduleId);
    std::shared_ptr<zv::SynthModule> module;
    processEventsUntil([&] {
      module = again.moduleManager().state().module(uuids[k]);
      return module && module->synthEditor()->loaded().value();
    });
    ASSERT_NE(module, nullptr);
    QWidget* window = firstFramesDocuments(again).windows().windowController(module, cases[k].at)->window();
    ASSERT_TRUE(processEventsUntil([&] { return window->isVisible(); })) << "the window came back";
    for (int n = 0; n < 5; ++n) QApplication::processEvents();
    const QRect framed = framedByWindowManager(*window);
    EXPECT_TRUE(area.contains(framed)) << "framed " << described(framed) << " on " << asked;
  }
}

// The D-50's Patch window keeps the room its tone pages fill; its first page, Common/FX, shows
// its controls down to the foot of that room instead of leaving a third of it empty.
TEST(FirstFramesOnOneScreen, TheD50PatchWindowsFirstPageReachesItsFoot) {
  const char* asked = std::getenv(screenVariable);
  if (!asked) GTEST_SKIP() << "FirstFrames runs this on each screen";
  ShellFixture f;
  AppDelegate& d = f.launch(true);
  std::string uuid;
  const auto module = addedModule(f, productIdOf("D50"), uuid);
  ASSERT_NE(module, nullptr);
  std::optional<zv::IndexPath> patch;
  for (const auto& [at, title] : itemsOfEachKind(module->truss())) {
    if (title == "Patch") patch = at;
  }
  ASSERT_TRUE(patch);
  QWidget* window = shownWindow(d, module, *patch);
  ASSERT_NE(window, nullptr);
  zv::PageScrollArea* area = nullptr;
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (auto* found = dynamic_cast<zv::PageScrollArea*>(w); found && found->isVisibleTo(window) && found->page()) area = found;
  }
  ASSERT_NE(area, nullptr);
  QWidget* page = area->page();
  int foot = 0, controls = 0;
  for (QWidget* w : page->findChildren<QWidget*>()) {
    if (!w->isVisibleTo(page) || !dynamic_cast<zv::ZVLabeledControl*>(w)) continue;
    ++controls;
    foot = std::max(foot, w->mapTo(page, QPoint(0, w->height())).y());
  }
  ASSERT_GT(controls, 20) << "the Common/FX page shows";
  EXPECT_GT(foot, page->height() * 7 / 8) << "controls end at " << foot << " of " << page->height() << " on " << asked;
  QDir().mkpath(ZV_SCREENSHOT_DIR);
  EXPECT_TRUE(window->grab().save(QString(ZV_SCREENSHOT_DIR) + "/first-frames-d50-patch-" + asked + ".png"));
}

}  // namespace FirstFramesTests
