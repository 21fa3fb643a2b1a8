// A bank window's preview of a library file, with the events the window system gives: while
// it is open, a double click on another bank file of the library shows that file's preview,
// and the Quit item's keys quit the program, which keeps what a quit keeps.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <QWindow>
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

TEST(BankPreview, ADoubleClickOnAnotherFileShowsItsPreviewAndTheQuitKeysQuit) {
  ShellFixture f;
  AppDelegate& d = f.launch(true);
  const std::string uuid = f.addModule("Preview", "omberly.dx7");
  std::shared_ptr<zv::SynthModule> module;
  ASSERT_TRUE(processEventsUntil([&] {
    module = f.manager().state().module(uuid);
    return module && module->synthEditor()->loaded().value() && !d.moduleMenuItems().empty();
  }));
  for (QAction* action : d.moduleMenuItems().front()->menu()->actions()) {
    if (action->text() == "Voice Bank") action->trigger();
  }
  QMainWindow* window = nullptr;
  ASSERT_TRUE(processEventsUntil([&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* main = qobject_cast<QMainWindow*>(w);
      if (main && main->isVisible() && main->windowTitle() == QString::fromUtf8("Voice Bank \u2014 Preview")) window = main;
    }
    return window != nullptr;
  }));
  QApplication::setActiveWindow(window);
  (void)QTest::qWaitForWindowActive(window, 1000);
  auto* controller = dynamic_cast<zv::BankEditorWindowController*>(window->property("zvWindowController").value<QObject*>());
  ASSERT_TRUE(controller);
  zv::BankController* grid = nullptr;
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (auto* c = dynamic_cast<zv::BankController*>(zv::ViewController::controllerOf(w))) grid = c;
  }
  ASSERT_TRUE(grid && grid->editorDelegate().bank());
  // Two bank files in the library, told apart by their first voice's name.
  const auto bank = grid->editorDelegate().bank();
  const auto folder = module->fileURL(*bank->anyTruss());
  ASSERT_TRUE(folder);
  std::filesystem::create_directories(*folder);
  for (const std::string name : {"First Bank", "Other Bank"}) {
    auto patch = bank->patch(0);
    patch->setName(name.substr(0, 5) + " Vox");
    bank->setPatch(0, patch);
    std::ofstream out(*folder / (name + ".syx"), std::ios::binary);
    const auto data = bank->fileData();
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
  }
  auto* library = dynamic_cast<zv::PatchBrowserController*>(controller->shellController()->browser());
  ASSERT_TRUE(library && library->patchController());
  zv::ZevudedovOutlineController& outline = *library->patchController();
  ASSERT_TRUE(processEventsUntil([&] { return rowNamed(outline, "First Bank").isValid() && rowNamed(outline, "Other Bank").isValid(); }));

  // The first file's preview, as a double click on its row opens it.
  const auto doubleClick = [&](const QString& name) {
    const QModelIndex row = rowNamed(outline, name);
    QWidget* viewport = outline.outlineView()->viewport();
    const QPoint at = viewport->mapTo(window, outline.outlineView()->visualRect(row).center());
    QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
    settle();
  };
  doubleClick("First Bank");
  zv::BankPreviewController& pane = controller->previewer();
  ASSERT_TRUE(processEventsUntil([&] { return pane.view()->isVisible(); }));
  EXPECT_EQ(previewNames(pane, 1), std::vector<std::string>{"First Vox"});

  // Another file's row, double-clicked while the preview is open.
  doubleClick("Other Bank");
  EXPECT_TRUE(processEventsUntil([&] {
    return pane.view()->isVisible() && previewNames(pane, 1) == std::vector<std::string>{"Other Vox"};
  })) << "the preview shows "
      << (pane.view()->isVisible() ? previewNames(pane, 1).front() : std::string("nothing"));

  // The Quit item's keys, the preview still open: the program quits, and what it keeps of the
  // open windows is what it kept before.
  ASSERT_TRUE(pane.view()->isVisible());
  f.turn();
  const auto kept = remembered();
  EXPECT_EQ(kept.count(uuid + "___1___0"), 1u) << "the bank window is kept as open";
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  ASSERT_TRUE(pane.view()->isVisible());
  QWidget* keys = window->focusWidget() ? window->focusWidget() : window;
  // Bound to the test: a timer left over must not end a later test's event loop.
  QObject scope;
  QTimer::singleShot(0, &scope, [keys] { QTest::keyClick(keys, Qt::Key_Q, Qt::ControlModifier); });
  QTimer::singleShot(10000, &scope, [] { QCoreApplication::exit(1); });
  EXPECT_EQ(QApplication::exec(), 0) << "Ctrl+Q quits";
  EXPECT_EQ(remembered(), kept);
}

}  // namespace BankPreviewTests
