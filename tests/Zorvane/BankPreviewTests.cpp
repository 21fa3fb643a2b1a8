// A bank window's preview of a library file, with the events the window system gives: Escape
// right after the double click that opened it ends it; while it is open, a double click on
// another bank file of the library shows that file's preview; with it clicked, the Quit item's
// keys quit the program, which keeps what a quit keeps, and Close Window closes its window.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QProcess>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QWindow>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "ZVCore/Editor/SynthEditor.h"
#include "ZVCore/Modules/SynthModule.h"
#include "ZVCore/Modules/ZVOptions.h"
#include "ZVCore/UI/Librarian/BankController.h"
#include "ZVCore/UI/Library/PatchBrowserController.h"
#include "ZVCore/UI/Library/ZevudedovOutlineController.h"
#include "ZVCore/UI/ModulesWindow/ZVDocumentController.h"
#include "ZVCore/UI/ViewController.h"
#include "ZVCore/UI/Windows/CollectionWindows.h"
#include "ZVCore/UI/Windows/EditorShellController.h"
#include "ZVCore/UI/ZVLabel.h"
#include "Zorvane/AppDelegate.h"

namespace BankPreviewTests {

using namespace Zorvane;
using Zorvane::testing::ShellFixture;
using zv::testing::processEventsUntil;

namespace {

/// The windows the settings file says were open.
std::set<std::string> remembered() {
  QSettings settings(QString::fromStdString(zv::ZVOptions::settingsFile().string()), QSettings::IniFormat);
  std::set<std::string> ids;
  for (const QString& id : settings.value(zv::ZVDocumentController::openWindowsKey).toStringList()) ids.insert(id.toStdString());
  return ids;
}

void settle() {
  for (int k = 0; k < 5; ++k) QApplication::processEvents();
}

QModelIndex rowNamed(zv::ZevudedovOutlineController& outline, const QString& name) {
  for (int r = 0; r < outline.model().rowCount(); ++r) {
    if (outline.model().index(r, 0).data().toString() == name) return outline.model().index(r, 0);
  }
  return {};
}

/// The names the preview's grid shows, slot by slot.
std::vector<std::string> previewNames(zv::BankPreviewController& pane, int count) {
  std::vector<std::string> out;
  for (int k = 0; k < count; ++k) {
    zv::BankCollectionViewCell* cell = pane.controller()->editorDelegate().cell(k);
    out.push_back(cell ? cell->nameLabel()->text().value_or("") : "");
  }
  return out;
}

}  // namespace

/// The program with a DX7's Voice Bank window open and two bank files in its library, told
/// apart by their first voice's name.
struct BankWindowDesk {
  ShellFixture f;
  AppDelegate* d = nullptr;
  std::string uuid;
  QMainWindow* window = nullptr;
  zv::BankEditorWindowController* controller = nullptr;
  zv::ZevudedovOutlineController* outline = nullptr;
  /// The library's folder of the window's banks.
  std::filesystem::path library;

  /// False when a step of the set-up failed (a test then stops).
  bool open() {
    d = &f.launch(true);
    uuid = f.addModule("Preview", "omberly.dx7");
    std::shared_ptr<zv::SynthModule> module;
    if (!processEventsUntil([&] {
          module = f.manager().state().module(uuid);
          return module && module->synthEditor()->loaded().value() && !d->moduleMenuItems().empty();
        }))
      return false;
    for (QAction* action : d->moduleMenuItems().front()->menu()->actions()) {
      if (action->text() == "Voice Bank") action->trigger();
    }
    if (!processEventsUntil([&] {
          for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* main = qobject_cast<QMainWindow*>(w);
            if (main && main->isVisible() && main->windowTitle() == QString::fromUtf8("Voice Bank \u2014 Preview")) window = main;
          }
          return window != nullptr;
        }))
      return false;
    QApplication::setActiveWindow(window);
    (void)QTest::qWaitForWindowActive(window, 1000);
    controller = dynamic_cast<zv::BankEditorWindowController*>(window->property("zvWindowController").value<QObject*>());
    if (!controller) return false;
    zv::BankController* grid = nullptr;
    for (QWidget* w : window->findChildren<QWidget*>()) {
      if (auto* c = dynamic_cast<zv::BankController*>(zv::ViewController::controllerOf(w))) grid = c;
    }
    if (!grid || !grid->editorDelegate().bank()) return false;
    const auto bank = grid->editorDelegate().bank();
    const auto folder = module->fileURL(*bank->anyTruss());
    if (!folder) return false;
    std::filesystem::create_directories(*folder);
    library = *folder;
    for (const std::string name : {"First Bank", "Other Bank"}) {
      auto patch = bank->patch(0);
      patch->setName(name.substr(0, 5) + " Vox");
      bank->setPatch(0, patch);
      std::ofstream out(*folder / (name + ".syx"), std::ios::binary);
      const auto data = bank->fileData();
      out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    }
    auto* library = dynamic_cast<zv::PatchBrowserController*>(controller->shellController()->browser());
    if (!library || !library->patchController()) return false;
    outline = library->patchController();
    return processEventsUntil([&] { return rowNamed(*outline, "First Bank").isValid() && rowNamed(*outline, "Other Bank").isValid(); });
  }

  zv::BankPreviewController& pane() const { return controller->previewer(); }

  /// A double click on the file's row, as the window system delivers it.
  void doubleClick(const QString& name) {
    const QModelIndex row = rowNamed(*outline, name);
    QWidget* viewport = outline->outlineView()->viewport();
    const QPoint at = viewport->mapTo(window, outline->outlineView()->visualRect(row).center());
    QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
    settle();
  }

  /// A click on the preview's name, and what a window manager does with it: a window that
  /// takes the keys gets them.
  void clickPane() {
    QWidget* view = pane().view();
    QTest::mouseClick(view->windowHandle(), Qt::LeftButton, Qt::NoModifier, pane().label()->geometry().center());
    view->windowHandle()->requestActivate();
    settle();
  }
};

/// The keys typed where the keyboard's keys go now.
QWidget* keysNow(QWidget* fallback) {
  if (QWidget* focus = QApplication::focusWidget()) return focus;
  return QApplication::activeWindow() ? QApplication::activeWindow() : fallback;
}

TEST(BankPreview, ADoubleClickOnAnotherFileShowsItsPreviewEscapeEndsItAndTheQuitKeysQuit) {
  BankWindowDesk desk;
  ASSERT_TRUE(desk.open());
  zv::BankPreviewController& pane = desk.pane();

  // Escape right after the double click that opened it, the keys where the double click left
  // them: the preview goes, and the window stays.
  desk.doubleClick("First Bank");
  ASSERT_TRUE(processEventsUntil([&] { return pane.view()->isVisible(); }));
  EXPECT_EQ(previewNames(pane, 1), std::vector<std::string>{"First Vox"});
  // A desktop shows the preview and leaves the keys with the window (the off-screen platform
  // gives them to every window it shows).
  if (QApplication::activeWindow() != desk.window) QApplication::setActiveWindow(desk.window);
  ASSERT_EQ(QApplication::activeWindow(), desk.window);
  QTest::keyClick(keysNow(desk.window), Qt::Key_Escape);
  settle();
  EXPECT_FALSE(pane.view()->isVisible()) << "Escape left the preview";
  EXPECT_TRUE(desk.window->isVisible());

  // Another file's row, double-clicked while the preview is open.
  desk.doubleClick("First Bank");
  ASSERT_TRUE(processEventsUntil([&] { return pane.view()->isVisible(); }));
  desk.doubleClick("Other Bank");
  EXPECT_TRUE(processEventsUntil([&] {
    return pane.view()->isVisible() && previewNames(pane, 1) == std::vector<std::string>{"Other Vox"};
  })) << "the preview shows "
      << (pane.view()->isVisible() ? previewNames(pane, 1).front() : std::string("nothing"));

  // The Quit item's keys with the preview open and clicked: the program quits, and what it
  // keeps of the open windows is what it kept before.
  ASSERT_TRUE(pane.view()->isVisible());
  desk.f.turn();
  const auto kept = remembered();
  EXPECT_EQ(kept.count(desk.uuid + "___1___0"), 1u) << "the bank window is kept as open";
  desk.clickPane();
  ASSERT_TRUE(pane.view()->isVisible());
  QWidget* keys = keysNow(pane.view());
  QTimer::singleShot(0, [keys] { QTest::keyClick(keys, Qt::Key_Q, Qt::ControlModifier); });
  EXPECT_EQ(Zorvane::testing::execWithin(std::chrono::seconds(10)), 0) << "Ctrl+Q quits";
  EXPECT_EQ(remembered(), kept);
}

// Ctrl+W with the preview open and clicked closes the window the preview belongs to, and the
// preview with it: it is part of that window, not a window of its own.
TEST(BankPreview, CloseWindowWithThePreviewClickedClosesItsWindow) {
  BankWindowDesk desk;
  ASSERT_TRUE(desk.open());
  zv::BankPreviewController& pane = desk.pane();
  desk.doubleClick("First Bank");
  ASSERT_TRUE(processEventsUntil([&] { return pane.view()->isVisible(); }));
  desk.clickPane();
  ASSERT_TRUE(pane.view()->isVisible()) << "a click on the preview ended it";
  QTest::keyClick(keysNow(pane.view()), Qt::Key_W, Qt::ControlModifier);
  settle();
  EXPECT_FALSE(desk.window->isVisible()) << "Ctrl+W left the bank window open";
  EXPECT_FALSE(pane.view()->isVisible());
}

// The arrow keys with the preview open, the keys where the double click that opened it left
// them: the library's highlight moves to the next file and the preview with it, and back; Load
// loads the file both show. A row that holds no bank (a folder) ends the preview without a word.
TEST(BankPreview, TheArrowKeysTakeThePreviewAlongWithTheLibrarysHighlight) {
  BankWindowDesk desk;
  ASSERT_TRUE(desk.open());
  std::filesystem::create_directories(desk.library / "Zz Folder");
  ASSERT_TRUE(processEventsUntil([&] { return rowNamed(*desk.outline, "Zz Folder").isValid(); }));
  ASSERT_EQ(rowNamed(*desk.outline, "Other Bank").row(), rowNamed(*desk.outline, "First Bank").row() + 1);
  ASSERT_EQ(rowNamed(*desk.outline, "Zz Folder").row(), rowNamed(*desk.outline, "Other Bank").row() + 1);
  zv::BankPreviewController& pane = desk.pane();
  QTreeView* rows = desk.outline->outlineView();
  const auto highlighted = [&] { return rows->currentIndex().data().toString().toStdString(); };
  const auto press = [&](Qt::Key key) {
    if (QApplication::activeWindow() != desk.window) QApplication::setActiveWindow(desk.window);
    QTest::keyClick(keysNow(desk.window), key);
    settle();
  };

  desk.doubleClick("First Bank");
  ASSERT_TRUE(processEventsUntil([&] { return pane.view()->isVisible(); }));
  ASSERT_EQ(previewNames(pane, 1), std::vector<std::string>{"First Vox"});
  ASSERT_EQ(keysNow(desk.window), rows) << "the keys are not the library's";
  struct Step {
    Qt::Key key;
    const char* row;
    const char* shown;
  };
  for (const Step& step : {Step{Qt::Key_Down, "Other Bank", "Other Vox"}, Step{Qt::Key_Up, "First Bank", "First Vox"},
                           Step{Qt::Key_Down, "Other Bank", "Other Vox"}}) {
    press(step.key);
    EXPECT_EQ(highlighted(), step.row);
    ASSERT_TRUE(pane.view()->isVisible()) << "the arrow ended the preview";
    EXPECT_EQ(previewNames(pane, 1), std::vector<std::string>{step.shown}) << "highlighted: " << step.row;
  }

  ASSERT_TRUE(pane.button());
  QTest::mouseClick(pane.button(), Qt::LeftButton);
  settle();
  const auto bank = desk.controller->synthEditor()->bank(*desk.controller->synthPath());
  ASSERT_TRUE(bank);
  EXPECT_EQ(bank->patch(0)->name(), "Other Vox") << "Load loaded another file than the one shown";
  EXPECT_FALSE(pane.view()->isVisible());

  desk.doubleClick("Other Bank");
  ASSERT_TRUE(processEventsUntil([&] { return pane.view()->isVisible(); }));
  press(Qt::Key_Down);
  EXPECT_EQ(highlighted(), "Zz Folder");
  EXPECT_FALSE(pane.view()->isVisible()) << "the preview stayed beside a folder";
  EXPECT_EQ(desk.outline->presentedAlert(), nullptr) << "the folder was taken for a file that did not open";
  EXPECT_TRUE(desk.window->isVisible());
}

// On a desktop, through the X server and its window manager: the keys right after the double
// click are the window's, and Escape there ends the preview; so do a press on the window's title
// bar, which the window manager alone receives, and a move of the window by the manager.
TEST(PreviewOnADesktop, EscapeAPressOnItsTitleBarAndAMoveOfItsWindowEndIt) {
  if (QGuiApplication::platformName() != QStringLiteral("xcb"))
    GTEST_SKIP() << "needs an X server with a window manager: tests/Zorvane/under-window-manager.sh runs it";
  constexpr std::chrono::seconds windowSystem(20);
  BankWindowDesk desk;
  ASSERT_TRUE(desk.open());
  QMainWindow* window = desk.window;
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window, 20000));
  const auto xdotool = [](QStringList arguments) { return QProcess::execute(QStringLiteral("xdotool"), arguments); };
  QWidget* pane = desk.pane().view();
  const auto openFirst = [&] {
    const QModelIndex row = rowNamed(*desk.outline, "First Bank");
    const QPoint at = desk.outline->outlineView()->viewport()->mapTo(window, desk.outline->outlineView()->visualRect(row).center());
    return xdotool({"mousemove", "--window", QString::number(window->winId()), QString::number(at.x()), QString::number(at.y()), "click",
                    "--repeat", "2", "--delay", "80", "1"}) == 0 &&
           processEventsUntil([&] { return pane->isVisible() && QTest::qWaitForWindowExposed(pane, 100); }, windowSystem);
  };
  const auto ended = [&] { return processEventsUntil([&] { return !pane->isVisible(); }, windowSystem); };

  ASSERT_TRUE(openFirst());
  ASSERT_EQ(xdotool({"key", "Escape"}), 0);
  EXPECT_TRUE(ended()) << "Escape left the preview";

  ASSERT_TRUE(openFirst());
  // The manager tells the frame's size some time after the window shows, later on a busy machine,
  // and maybe after the window's last move: the widget keeps the frame it had then, its platform
  // window asks the X server.
  ASSERT_TRUE(processEventsUntil([&] { return window->windowHandle()->frameMargins().top() > 0; }, windowSystem))
      << "the window manager drew no title bar";
  // The middle of the title bar's left half, clear of its buttons.
  const QRect frame = window->windowHandle()->frameGeometry();
  const QPoint title(frame.left() + frame.width() / 3, frame.top() + window->windowHandle()->frameMargins().top() / 2);
  ASSERT_EQ(xdotool({"mousemove", QString::number(title.x()), QString::number(title.y()), "click", "1"}), 0);
  EXPECT_TRUE(ended()) << "a press on the title bar left the preview";

  ASSERT_TRUE(openFirst());
  const QPoint to = frame.topLeft() + QPoint(40, 30);
  ASSERT_EQ(xdotool({"windowmove", QString::number(window->winId()), QString::number(to.x()), QString::number(to.y())}), 0);
  EXPECT_TRUE(ended()) << "the preview stayed where the window was";
  EXPECT_TRUE(window->isVisible());
}

}  // namespace BankPreviewTests
