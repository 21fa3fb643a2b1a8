// Quitting while a send goes out: the program's own windows and engine on the fake MIDI system,
// the event loop running as in the program. The send stops on a whole message and the program
// quits at once, whether Quit comes from the menu or from its keys in the send's sheet.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <memory>
#include <string>

#include "ShellFixture.h"
#include "ZVCore/Editor/SynthEditor.h"
#include "ZVCore/Modules/SynthModule.h"
#include "ZVCore/UI/ModulesWindow/ZVDocumentController.h"
#include "ZVCore/UI/Windows/EditorShellController.h"
#include "ZVCore/UI/Windows/EditorWindowController.h"
#include "ZVCore/UI/Windows/ModuleWindowFactory.h"
#include "Zorvane/AppDelegate.h"
#include "Zorvane/DocumentWindows.h"

namespace QuitDuringSendTests {

using namespace Zorvane;
using namespace std::chrono_literals;
using Zorvane::testing::ShellFixture;
using zv::testing::processEventsUntil;

namespace {

/// Whether the bytes are sysex messages only, each begun by F0 and ended by F7.
bool onlyWholeMessages(const zv::Bytes& wire) {
  bool open = false;
  for (std::uint8_t b : wire) {
    if (b == 0xF0) {
      if (open) return false;
      open = true;
    } else if (b == 0xF7) {
      if (!open) return false;
      open = false;
    } else if (b >= 0x80 || !open) {
      return false;
    }
  }
  return !open;
}

}  // namespace

TEST(QuitDuringSend, TheSendStopsOnAWholeMessageAndTheProgramQuits) {
  for (const bool fromTheSheet : {false, true}) {
    SCOPED_TRACE(fromTheSheet ? "Ctrl+Q in the send's sheet" : "Quit Zorvane in the menu");
    ShellFixture f;
    AppDelegate& d = f.launch(true);
    f.fake.addDestination("Blofeld", 511);
    const std::string uuid = f.addModule("Blofeld", "fennix.blofeld");
    ASSERT_TRUE(processEventsUntil(
        [&] {
          const auto module = f.manager().state().module(uuid);
          return module && module->synthEditor()->loaded().value();
        },
        20s));
    f.manager().handle(zv::SynthModuleManager::Action::setMidiOut(511, uuid));
    const auto module = f.manager().state().module(uuid);
    // Past the editor's start, after which what it is asked to send goes out.
    processEventsUntil([] { return false; }, 1500ms);

    const auto at = module->moduleTruss()->indexPath({zv::sp::backup});
    ASSERT_TRUE(at);
    d.windows().showModuleWindow(module, *at);
    auto& windows = dynamic_cast<DocumentShellWindows&>(d.windows()).documentController()->windows();
    auto* held = dynamic_cast<zv::EditorModuleWindow*>(windows.windowController(module, *at));
    ASSERT_TRUE(held);
    zv::EditorWindowController& window = held->controller();
    // The musician works in the window: its send's sheet comes over it.
    held->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(held->window()));
    window.send();
    QMessageBox* alert = window.presentedAlert();
    ASSERT_TRUE(alert);
    for (QAbstractButton* button : alert->buttons()) {
      if (button->text() == QStringLiteral("Overwrite")) button->click();
    }
    held->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(held->window()));
    zv::EditorShellController* shell = window.shellController();
    ASSERT_TRUE(
        processEventsUntil([&] { return shell->presented() && shell->presented()->isVisible() && f.fake.sentPacketCount() > 20; }, 10s))
        << "no send under way: sheet " << (shell->presented() ? shell->presented()->isVisible() : -1) << ", " << f.fake.sentPacketCount()
        << " packets";

    // As the musician quits; should the quit be held, the loop ends after a while all the same.
    QTimer::singleShot(0, [&] {
      if (fromTheSheet) {
        QWidget* sheet = shell->presented();
        QTest::keyClick(sheet->focusWidget() ? sheet->focusWidget() : sheet, Qt::Key_Q, Qt::ControlModifier);
      } else {
        d.quitItem()->trigger();
      }
    });
    EXPECT_EQ(Zorvane::testing::execWithin(10s), 0) << "the quit was held";
    for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_FALSE(w->isVisible()) << w->windowTitle().toStdString();

    // What the program sends as it ends is the end of the message on its way, and no more.
    f.delegate.reset();
    zv::Bytes wire;
    for (const auto& packet : f.fake.sentPackets()) wire.insert(wire.end(), packet.bytes.begin(), packet.bytes.end());
    EXPECT_TRUE(onlyWholeMessages(wire));
    EXPECT_LT(wire.size(), 20000u) << "the backup went on";
  }
}

}  // namespace QuitDuringSendTests
