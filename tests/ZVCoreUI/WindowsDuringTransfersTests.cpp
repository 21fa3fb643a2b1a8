// The editor windows of running modules while the module talks to the instrument: what the
// user does in a window during a long send, and what closing a window does to a fetch that
// waits. Clicks go through the window system, so a window held by a sheet takes none.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QTest>
#include <QToolButton>
#include <QWindow>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Omberly/ModuleRunFixture.h"
#include "Omberly/Op4/Op4.h"
#include "Screenshot.h"
#include "Velkor/XV/XVModule.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVCore/Editor/SynthEditor.h"
#include "ZVCore/Editor/TrussExtensions.h"
#include "ZVCore/Modules/SynthModule.h"
#include "ZVCore/UI/Library/ZevudedovOutlineController.h"
#include "ZVCore/UI/ModulesWindow/ModuleWindows.h"
#include "ZVCore/UI/Windows/EditorShellController.h"
#include "ZVCore/UI/Windows/MidiCommViewController.h"
#include "ZVCore/UI/Windows/ModuleWindowFactory.h"

namespace WindowsDuringTransfersTests {

using namespace zv;
using namespace zv::sp;
using namespace std::chrono_literals;

namespace {

struct Windows {
  OmberlyFixtures::ModuleRun run;
  ModuleWindows windows;

  Windows(std::shared_ptr<const BasicModuleTruss> truss, const std::string& uuid)
      : run(std::move(truss), uuid, 57),
        windows(moduleWindowFactory({.main = run.main,
                                     .engine = *run.engine,
                                     .moduleName = [](const std::string&) { return std::optional<std::string>("Studio"); },
                                     .makeBrowser = []() -> ViewController* {
                                       return new ZevudedovOutlineController({.computerKeyboardOption = Observable<bool>::just(false)});
                                     },
                                     .showWindow = [](const std::shared_ptr<SynthModule>&, const IndexPath&) {}})) {}

  /// The window of the path, shown, loaded and taken for the key window.
  EditorWindowController& open(const SynthPath& path) {
    const auto at = run.module->truss().indexPath(path);
    if (!at) throw std::runtime_error("no item for " + path.stringPath());
    auto* held = dynamic_cast<EditorModuleWindow*>(windows.windowController(run.module, *at));
    if (!held) throw std::runtime_error("no window for " + path.stringPath());
    held->showWindow();
    EditorWindowController& controller = held->controller();
    controller.shellController()->setIsKeyWindow([] { return true; });
    (void)QTest::qWaitForWindowExposed(controller.window());
    pass(100ms);
    controller.didBecomeKey();
    return controller;
  }

  /// Lets time pass, the window system's events handled on the way.
  void pass(std::chrono::milliseconds total) {
    for (auto at = 0ms; at < total; at += 20ms) {
      run.play(20ms, 20ms);
      QApplication::processEvents();
    }
  }
};

QToolButton* toolbarButton(QWidget* window, const QString& text) {
  for (auto* b : window->findChildren<QToolButton*>()) {
    if (b->text() == text && b->isVisibleTo(window)) return b;
  }
  return nullptr;
}

/// A click as the window system delivers it: refused while a modal sheet holds the window.
void click(QWidget* window, QToolButton* button) {
  const QPoint at = button->mapTo(window, button->rect().center());
  QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
  QApplication::processEvents();
}

}  // namespace

// The XV-5080's rhythm set goes out in 92 messages over about six seconds. Init pressed while
// they leave is applied at once and goes out after them; Send afterwards sends the initial set.
TEST(WindowsDuringTransfers, InitPressedDuringALongSendIsAppliedAndGoesOutAfterIt) {
  Windows w(Velkor::XV5080::moduleTruss(), "2B7D9E14-5C3A-4F81-B6E0-9A1D2C3E4F57");
  EditorWindowController& window = w.open({rhythm});
  QMainWindow* shown = window.window();
  QToolButton* randomButton = toolbarButton(shown, "Random");
  QToolButton* initButton = toolbarButton(shown, "Init");
  QToolButton* sendButton = toolbarButton(shown, "Send");
  ASSERT_TRUE(randomButton && initButton && sendButton);
  const auto initial = createPatch(std::dynamic_pointer_cast<const PatchTruss>(w.run.editor().truss({rhythm})));
  ASSERT_TRUE(initial);

  std::size_t from = w.run.mark();
  click(shown, randomButton);
  w.pass(1500ms);
  ASSERT_NE(window.shellController()->transferSheet(), nullptr) << "a long send shows its sheet";
  EXPECT_TRUE(saveScreenshot(*window.shellController()->transferSheet(), "xv5080-rhythm-random-sending"));
  ASSERT_FALSE(w.run.editor().patch({rhythm})->fileData() == initial->fileData()) << "the random set is in the window";
  click(shown, initButton);
  EXPECT_TRUE(w.run.editor().patch({rhythm})->fileData() == initial->fileData()) << "Init is applied while the send runs";
  w.pass(16000ms);
  const auto both = w.run.sent(from);
  ASSERT_GE(both.size(), 2u);
  ASSERT_EQ(both.size() % 2, 0u) << both.size();
  const std::size_t n = both.size() / 2;
  EXPECT_GT(n, 50u);
  const std::vector<Bytes> randomSet(both.begin(), both.begin() + static_cast<std::ptrdiff_t>(n));
  const std::vector<Bytes> initSet(both.begin() + static_cast<std::ptrdiff_t>(n), both.end());
  EXPECT_FALSE(randomSet == initSet);
  EXPECT_EQ(window.shellController()->transferSheet(), nullptr) << "the sheet goes once the sends are done";
  EXPECT_TRUE(saveScreenshot(*shown, "xv5080-rhythm-after-init"));

  from = w.run.mark();
  click(shown, sendButton);
  w.pass(9000ms);
  EXPECT_TRUE(w.run.sent(from) == initSet) << "what Init sent is what the window holds";
  shown->close();
}

// The TX81Z's performance is fetched and the instrument never answers. Closing the window
// cancels the fetch, before its sheet shows and under it: the module's other windows open
// without the sheet, and their edits leave.
TEST(WindowsDuringTransfers, ClosingTheWindowOfAWaitingFetchCancelsIt) {
  Windows w(Omberly::TX81Z::Module::truss(), "8E3C1A70-4D2B-4B9F-A6C5-1F0E9D8C7B62");
  for (const auto closedAfter : {1000ms, 3000ms}) {
    EditorWindowController& perf = w.open({sp::perf});
    QToolButton* fetchButton = toolbarButton(perf.window(), "Fetch");
    ASSERT_TRUE(fetchButton);
    click(perf.window(), fetchButton);
    w.pass(closedAfter);
    if (closedAfter > 2000ms) {
      ASSERT_NE(perf.shellController()->transferSheet(), nullptr) << "the fetch waits under its sheet";
      // What a fetch brings replaces the window's data: its sheet holds the window meanwhile.
      EXPECT_EQ(perf.shellController()->presented()->windowModality(), Qt::WindowModal);
    }
    perf.window()->close();
    w.pass(500ms);

    for (const SynthPath& path : {SynthPath{micro, key}, SynthPath{backup}, SynthPath{micro, octave}}) {
      EditorWindowController& other = w.open(path);
      w.pass(3000ms);
      EXPECT_EQ(other.shellController()->transferSheet(), nullptr) << path.stringPath() << " " << closedAfter.count();
      EXPECT_EQ(other.shellController()->presented(), nullptr) << path.stringPath() << " " << closedAfter.count();
      other.window()->close();
    }
    const auto from = w.run.mark();
    w.run.module->changePatch(
        {micro, octave}, PatchChange::paramsChange(SynthPathInts{{{i(2), fine}, 5 + static_cast<int>(closedAfter.count() / 1000)}}), true);
    w.pass(500ms);
    EXPECT_EQ(w.run.sent(from).size(), 1u) << "nothing waits behind the fetch any more";
  }
}

}  // namespace WindowsDuringTransfersTests
