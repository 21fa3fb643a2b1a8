// The library pane beside a patch editor, dragged shut by its handle as a musician drags it and
// shown and hidden by its toolbar segment: shut is hidden, whichever way it was shut, and the
// pane comes back at the width it had.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QSplitter>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "LibraryWindows.h"
#include "Omberly/DX7/DX7.h"
#include "Screenshot.h"
#include "Velkor/D50/D50Module.h"
#include "ZVCore/UI/LabeledViews.h"
#include "ZVCore/UI/Library/ZevudedovOutlineController.h"
#include "ZVCore/UI/ModulesWindow/ModuleWindows.h"
#include "ZVCore/UI/Windows/EditorShellController.h"
#include "ZVCore/UI/Windows/EditorWindowController.h"
#include "ZVCore/UI/Windows/ModuleWindowFactory.h"

// Names of this file stay its own where test files are compiled together.
namespace LibraryPaneTests {

using namespace zv;
using zv::testing::LibraryWindows;
namespace fs = std::filesystem;

namespace {

/// The window's split and its toolbar segment of the library.
struct Pane {
  EditorWindowController& window;
  QSplitter& split;
  ZVSegmentedControl& toggles;

  int width() const { return split.sizes().value(0); }
  int edge() const { return split.handle(1)->geometry().left(); }
  bool lit() const { return toggles.isSelected(window.shellController()->browserToggleIndex()); }
  void click() { toggles.clickSegment(window.shellController()->browserToggleIndex()); }
  bool newFolderEnabled() const { return window.validateAction("createFolder:"); }

  /// Presses the handle, moves it in steps to `x` of the split and lets go, as a hand does.
  void drag(int x) {
    QSplitterHandle* handle = split.handle(1);
    const int y = handle->height() / 2;
    const int from = handle->geometry().center().x();
    auto send = [&](QEvent::Type type, int at, Qt::MouseButton button, Qt::MouseButtons buttons) {
      const QPointF global = split.mapToGlobal(QPointF(at, y));
      QMouseEvent event(type, handle->mapFromGlobal(global), global, button, buttons, Qt::NoModifier);
      QApplication::sendEvent(handle, &event);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    for (int step = 1; step <= 8; ++step) send(QEvent::MouseMove, from + (x - from) * step / 8, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, x, Qt::LeftButton, Qt::NoButton);
    QApplication::processEvents();
  }
};

/// The folders under the window's library folder.
int folderCount(const fs::path& root) {
  int count = 0;
  std::error_code error;
  for (fs::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error)) count += it->is_directory();
  return count;
}

/// A model's voice window, shown, in a home of its own: its split as if never moved.
struct VoiceWindow {
  LibraryWindows windows;
  EditorWindowController* window = nullptr;
  std::unique_ptr<Pane> pane;

  explicit VoiceWindow(std::shared_ptr<const BasicModuleTruss> truss) : windows(std::move(truss)) {
    window = &windows.window(SynthPath{sp::patch});
    window->window()->resize(1100, 760);
    QApplication::processEvents();
    auto* split = qobject_cast<QSplitter*>(window->shellController()->view());
    auto* item = window->toolbarItem("toggles");
    auto* toggles = item ? dynamic_cast<ZVSegmentedControl*>(item->view.data()) : nullptr;
    if (split && toggles) pane = std::make_unique<Pane>(Pane{*window, *split, *toggles});
  }
  ~VoiceWindow() { window->window()->close(); }
};

struct Model {
  std::string name;
  std::shared_ptr<const BasicModuleTruss> truss;
};

const std::vector<Model>& models() {
  static const std::vector<Model> all{{"dx7", Omberly::DX7::moduleTruss()}, {"d50", Velkor::D50::moduleTruss()}};
  return all;
}

TEST(LibraryPane, DraggedShutItIsHiddenUntilOneClickOrADragOpensIt) {
  for (const Model& model : models()) {
    SCOPED_TRACE(model.name);
    VoiceWindow w(model.truss);
    ASSERT_TRUE(w.pane);
    Pane& pane = *w.pane;
    EditorWindowController& window = *w.window;
    auto* outline = dynamic_cast<ZevudedovOutlineController*>(window.shellController()->browser());
    ASSERT_TRUE(outline && window.url());
    const int opened = pane.width();
    ASSERT_GT(opened, 0);
    ASSERT_TRUE(pane.lit());
    ASSERT_TRUE(pane.newFolderEnabled());

    // Dragged shut while the musician works in the list.
    outline->outlineView()->setFocus();
    pane.drag(0);
    ASSERT_EQ(pane.width(), 0) << "the drag shuts the pane";
    EXPECT_FALSE(pane.lit());
    EXPECT_FALSE(window.shellController()->isBrowserShown());
    EXPECT_FALSE(pane.newFolderEnabled());
    // Ctrl+Shift+N goes along the chain from the focus: no folder is made out of sight.
    const int folders = folderCount(*window.url());
    QWidget* focus = window.window()->focusWidget();
    ActionDispatch::sendAction("createFolder:", nullptr, nullptr, focus ? focus : window.window());
    EXPECT_EQ(folderCount(*window.url()), folders);
    EXPECT_TRUE(saveScreenshot(*window.window(), model.name + "-voice-window-library-dragged-shut"));

    // One click brings it back as it was.
    pane.click();
    EXPECT_TRUE(pane.lit());
    EXPECT_EQ(pane.width(), opened);
    EXPECT_TRUE(pane.newFolderEnabled());

    // Shut, then dragged open again: shown.
    pane.drag(0);
    ASSERT_EQ(pane.width(), 0);
    ASSERT_FALSE(pane.lit());
    pane.drag(240);
    EXPECT_GT(pane.width(), 0);
    EXPECT_TRUE(pane.lit());
    EXPECT_TRUE(pane.newFolderEnabled());
  }
}

TEST(LibraryPane, TheSegmentShowsItAgainAtTheWidthItHad) {
  for (const Model& model : models()) {
    SCOPED_TRACE(model.name);
    VoiceWindow w(model.truss);
    ASSERT_TRUE(w.pane);
    Pane& pane = *w.pane;
    // As the window opens, and as the musician has dragged it wider.
    for (const int x : {-1, 250}) {
      if (x >= 0) pane.drag(x);
      const int width = pane.width(), edge = pane.edge();
      ASSERT_GT(width, 0);
      pane.click();
      QApplication::processEvents();
      EXPECT_FALSE(pane.lit());
      EXPECT_FALSE(pane.newFolderEnabled());
      pane.click();
      QApplication::processEvents();
      EXPECT_TRUE(pane.lit());
      EXPECT_EQ(pane.width(), width);
      EXPECT_EQ(pane.edge(), edge);
    }
  }
}

/// How the musician leaves the library before the program ends.
struct LeftRow {
  const char* how;
  /// Drags the handle to this x first, then hides the pane by the segment, or drags it shut.
  int openAt;
  bool hide;
};

// Over a restart the library comes back as it was left, hidden by the segment or dragged shut,
// and once shown again, at the width it had before it was hidden or shut.
TEST(LibraryPane, ItComesBackAfterARestartAsItWasLeft) {
  const LeftRow rows[] = {
      {"hidden by the segment", 260, true},
      {"dragged shut", 250, false},
  };
  for (const LeftRow& row : rows) {
    SCOPED_TRACE(row.how);
    LibraryWindows before(Omberly::DX7::moduleTruss());
    EditorWindowController& window = before.window(SynthPath{sp::patch});
    window.window()->resize(1100, 760);
    QApplication::processEvents();
    auto* split = qobject_cast<QSplitter*>(window.shellController()->view());
    auto* item = window.toolbarItem("toggles");
    auto* toggles = item ? dynamic_cast<ZVSegmentedControl*>(item->view.data()) : nullptr;
    ASSERT_TRUE(split && toggles);
    Pane pane{window, *split, *toggles};
    pane.drag(row.openAt);
    const int width = pane.width();
    ASSERT_GT(width, 0);
    ASSERT_NE(width, EditorShellController::browserDefaultWidth);
    if (row.hide) {
      pane.click();
    } else {
      pane.drag(0);
    }
    ASSERT_FALSE(pane.lit());
    window.window()->close();
    QApplication::processEvents();

    // The program starts again: new windows over the same settings.
    ModuleWindows windows(moduleWindowFactory({.main = before.run.main,
                                               .engine = *before.run.engine,
                                               .moduleName = [](const std::string&) { return std::optional<std::string>("Rack"); },
                                               .makeBrowser = []() -> ViewController* {
                                                 return new ZevudedovOutlineController(
                                                     {.computerKeyboardOption = Observable<bool>::just(false)});
                                               }}));
    const auto at = before.run.module->moduleTruss()->indexPath(SynthPath{sp::patch});
    ASSERT_TRUE(at);
    auto* held = dynamic_cast<EditorModuleWindow*>(windows.windowController(before.run.module, *at));
    ASSERT_TRUE(held);
    EditorWindowController& again = held->controller();
    ASSERT_NE(&again, &window);
    again.window()->show();
    again.window()->resize(1100, 760);
    QApplication::processEvents();
    auto* splitAgain = qobject_cast<QSplitter*>(again.shellController()->view());
    auto* togglesAgain = dynamic_cast<ZVSegmentedControl*>(again.toolbarItem("toggles")->view.data());
    ASSERT_TRUE(splitAgain && togglesAgain);
    Pane after{again, *splitAgain, *togglesAgain};
    EXPECT_FALSE(after.lit());
    EXPECT_EQ(after.width(), 0);
    EXPECT_EQ(again.shellController()->browser()->view()->isHidden(), row.hide) << "hidden, not dragged shut, or the other way";
    EXPECT_TRUE(
        saveScreenshot(*again.window(), std::string("dx7-voice-window-library-") + (row.hide ? "hidden" : "shut") + "-after-a-restart"));
    after.click();
    QApplication::processEvents();
    EXPECT_TRUE(after.lit());
    EXPECT_EQ(after.width(), width) << "at the width it had";
    again.window()->close();
  }
}

}  // namespace
}  // namespace LibraryPaneTests
