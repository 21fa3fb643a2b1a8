// Quitting while a send goes out: the program's own windows and engine on the fake MIDI system,
// the event loop running as in the program. The send stops on a whole message and the program
// quits at once, whether Quit comes from the menu or from its keys in the send's sheet; nothing
// done while it waits changes a module, and a state it cannot write is said before it quits.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "TestPaths.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVCore/Editor/BankStateManager.h"
#include "ZVCore/Editor/EditorStateFile.h"
#include "ZVCore/Editor/SynthEditor.h"
#include "ZVCore/Editor/TrussExtensions.h"
#include "ZVCore/Editor/UndoManager.h"
#include "ZVCore/Midi/SysexAccumulator.h"
#include "ZVCore/Modules/SynthModule.h"
#include "ZVCore/UI/ActionDispatch.h"
#include "ZVCore/UI/ModulesWindow/MyModulesWindowController.h"
#include "ZVCore/UI/ModulesWindow/ZVDocumentController.h"
#include "ZVCore/UI/Windows/EditorShellController.h"
#include "ZVCore/UI/Windows/EditorWindowController.h"
#include "ZVCore/UI/Windows/ModuleWindowFactory.h"
#include "Zorvane/AppDelegate.h"
#include "Zorvane/DocumentWindows.h"
#include "Zorvane/Termination.h"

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

/// A DX7 on channel 1 at the program's output: its edit buffer as the voice dumps and the
/// parameter changes it takes set it, and the last bank it took.
struct FakeDX7 {
  const zv::FakeMidiService& fake;
  zv::MidiService::Ref in;
  zv::Bytes voice = zv::Bytes(155, 0xFF);
  zv::Bytes bank;
  std::size_t heard = 0;
  zv::SysexAccumulator accumulator{zv::maxIncomingSysexBytes};

  void listen() {
    const auto packets = fake.sentPackets(heard);
    heard += packets.size();
    for (const auto& packet : packets) {
      if (packet.destination != in) continue;
      for (const auto& message : accumulator.parse(packet.bytes)) take(message.bytes());
    }
  }
  void take(const zv::Bytes& m) {
    if (m.size() == 163 && m[1] == 0x43 && m[2] == 0x00 && m[3] == 0x00) {
      voice.assign(m.begin() + 6, m.begin() + 161);
    } else if (m.size() == 4104 && m[1] == 0x43 && m[2] == 0x00 && m[3] == 0x09) {
      bank = m;
    } else if (m.size() == 7 && m[1] == 0x43 && m[2] == 0x10) {
      const std::size_t p = std::size_t{m[3] & 1u} << 7 | m[4];
      if (p < voice.size()) voice[p] = m[5];
    }
  }
};

/// The DX7's bank as the instrument sent it: the first ROM bank of Debian's hexter package.
std::optional<zv::Bytes> hexterBank() {
  std::ifstream in(std::filesystem::path("/usr/share/hexter") / "dx7_roms.dx7", std::ios::binary);
  const zv::Bytes packed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (packed.size() < 4096) return std::nullopt;
  zv::Bytes file{0xF0, 0x43, 0x00, 0x09, 0x20, 0x00};
  file.insert(file.end(), packed.begin(), packed.begin() + 4096);
  int sum = 0;
  for (auto k = packed.begin(); k != packed.begin() + 4096; ++k) sum += *k;
  file.push_back(static_cast<std::uint8_t>((128 - (sum & 0x7F)) & 0x7F));
  file.push_back(0xF7);
  return file;
}

/// The DX7's voice window of a running module, in front.
zv::EditorWindowController* openWindow(AppDelegate& d, const std::shared_ptr<zv::SynthModule>& module, const zv::SynthPath& path) {
  const auto at = module->moduleTruss()->indexPath(path);
  if (!at) return nullptr;
  d.windows().showModuleWindow(module, *at);
  auto& windows = dynamic_cast<DocumentShellWindows&>(d.windows()).documentController()->windows();
  auto* held = dynamic_cast<zv::EditorModuleWindow*>(windows.windowController(module, *at));
  if (!held) return nullptr;
  held->window()->activateWindow();
  if (!QTest::qWaitForWindowActive(held->window())) return nullptr;
  return &held->controller();
}

/// A DX7 module whose "state.json" cannot be written (a folder stands in its place), edited so
/// that its state waits to be written; its uuid, or none where it did not load.
std::string editWhoseStateCannotBeWritten(ShellFixture& f) {
  const std::string uuid = f.addModule("Studio", "omberly.dx7");
  if (!f.waitLoaded(uuid)) return {};
  const auto module = f.manager().state().module(uuid);
  const auto stateFile = module->synthEditor()->stateFile();
  std::filesystem::remove(stateFile);
  std::filesystem::create_directories(stateFile / "in the way");
  module->changePatch({zv::sp::patch}, zv::PatchChange::paramsChange(zv::SynthPathInts{{{zv::sp::algo}, 9}}), false);
  return uuid;
}

}  // namespace

// Quit while a save goes out, then Undo and Paste by their keys: the program waits for the bank
// on its way and then quits, and neither key changes the voice. What it stored for its next
// start is what the instrument holds.
TEST(QuitDuringSend, NeitherUndoNorPasteChangesAModuleWhileTheQuitWaits) {
  const auto dump = hexterBank();
  ASSERT_TRUE(dump) << "hexter is not installed";
  ShellFixture f;
  AppDelegate& d = f.launch(true);
  FakeDX7 dx7{f.fake, f.fake.addDestination("DX7", 513)};
  const std::string uuid = f.addModule("DX7", "omberly.dx7");
  ASSERT_TRUE(processEventsUntil(
      [&] {
        const auto module = f.manager().state().module(uuid);
        return module && module->synthEditor()->isTransmitting();
      },
      20s));
  ASSERT_TRUE(f.connectOut(uuid, 513));
  const auto module = f.manager().state().module(uuid);
  zv::SynthEditor& editor = *module->synthEditor();
  const zv::SynthPath voice{zv::sp::patch}, bank{zv::sp::bank};
  editor.changeBank(
      bank, zv::BankChange::replace(zv::createBank(std::dynamic_pointer_cast<const zv::BankTruss>(editor.truss(bank)), *dump)), false);
  editor.stateManager<zv::BankStateManager>(bank)->markHeldByInstrument();
  zv::EditorWindowController* window = openWindow(d, module, voice);
  ASSERT_TRUE(window);

  // A section of the page copied: the first control that offers Copy.
  QWidget* section = nullptr;
  for (QWidget* w : window->window()->findChildren<QWidget*>()) {
    if (section || !w->isVisible() || w->focusPolicy() == Qt::NoFocus) continue;
    w->setFocus();
    for (QAction* item : d.menus()[2]->actions()) {
      if (zv::ActionDispatch::actionName(item) != "copy:") continue;
      zv::ActionDispatch::validate(item, w);
      if (item->isEnabled()) section = w;
    }
  }
  ASSERT_TRUE(section) << "no section to copy";
  section->setFocus();
  QTest::keyClick(section, Qt::Key_C, Qt::ControlModifier);
  // Another voice sent, then an edit of it: both reach the instrument, and the edit can be undone.
  const auto held = [&] {
    const zv::Bytes file = editor.patch(voice)->fileData();
    return zv::Bytes(file.begin() + 6, file.begin() + 161);
  };
  editor.changePatch(voice, zv::PatchChange::replace(editor.bank(bank)->patch(4)), false);
  window->performAction("send:", nullptr);
  ASSERT_TRUE(processEventsUntil([&] {
    dx7.listen();
    return dx7.voice == held();
  }));
  const int algorithm = (*editor.patch(voice)->value({zv::sp::algo}) + 7) % 32;
  editor.changePatch(voice, zv::PatchChange::paramsChange(zv::SynthPathInts{{{zv::sp::algo}, algorithm}}), true);
  ASSERT_TRUE(processEventsUntil([&] {
    dx7.listen();
    return dx7.voice == held();
  }));
  ASSERT_TRUE(editor.undoManager(voice)->canUndo());

  auto saved = editor.patch(voice);
  saved->setName("SAVED");
  std::vector<zv::SynthEditor::MemoryWrite> writes;
  writes.push_back({std::make_pair(bank, zv::BankChange::patchChange({{2, saved}})), {}, "Slot 3"});
  const std::size_t from = f.fake.sentPacketCount();
  editor.writeInOrder(std::move(writes), zv::RxMidi::newSendJob());
  ASSERT_TRUE(processEventsUntil([&] { return f.fake.sentPacketCount() > from + 3; }));
  // Bound to the test: a timer left over must not end a later test's event loop.
  QObject scope;
  QTimer::singleShot(0, &scope, [&] {
    d.quitItem()->trigger();
    QTest::keyClick(section, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(section, Qt::Key_V, Qt::ControlModifier);
  });
  EXPECT_EQ(Zorvane::testing::execWithin(20s), 0) << "the quit was held";
  const auto stateFile = editor.stateFile();
  const auto voiceTruss = editor.truss(voice);
  const auto bankTruss = std::dynamic_pointer_cast<const zv::BankTruss>(editor.truss(bank));
  f.loadWatch.dispose();
  f.delegate.reset();
  dx7.listen();

  const auto state = zv::readEditorState(stateFile);
  ASSERT_TRUE(state && state->count("_patch") && state->count("_bank"));
  const zv::Bytes stored = zv::createZevudedov(voiceTruss, std::optional<zv::Bytes>(state->at("_patch")))->fileData();
  EXPECT_EQ(zv::Bytes(stored.begin() + 6, stored.begin() + 161), dx7.voice) << "the stored voice is not the instrument's";
  ASSERT_EQ(dx7.bank.size(), 4104u) << "the bank on its way did not arrive whole";
  EXPECT_EQ(zv::createBank(bankTruss, state->at("_bank"))->fileData(), dx7.bank) << "the stored bank is not the instrument's";
}

// An edit whose state cannot be written (a folder stands where "state.json" goes): Quit says so
// and asks. "Don't Quit" leaves the program running as it was; "Quit Anyway" quits.
TEST(QuitDuringSend, AStateThatCannotBeWrittenIsSaidAndTheMusicianChooses) {
  ShellFixture f;
  AppDelegate& d = f.launch(true);
  const std::string uuid = editWhoseStateCannotBeWritten(f);
  ASSERT_FALSE(uuid.empty());
  const auto question = []() -> QMessageBox* {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* box = qobject_cast<QMessageBox*>(w);
      if (box && box->isVisible() && box->text() == QStringLiteral("The state of some editors could not be saved.")) return box;
    }
    return nullptr;
  };
  const auto press = [](QMessageBox* box, const char* title) {
    for (QAbstractButton* button : box->buttons()) {
      if (button->text() == QString::fromLatin1(title)) button->click();
    }
  };
  std::string asked, detail;
  bool stayed = false;
  QObject scope;
  QTimer::singleShot(0, &scope, [&] { d.quitItem()->trigger(); });
  QTimer::singleShot(300, &scope, [&] {
    QMessageBox* box = question();
    if (!box) return;
    asked = box->text().toStdString();
    detail = box->informativeText().toStdString();
    QDir().mkpath(ZV_SCREENSHOT_DIR);
    box->grab().save(QString(ZV_SCREENSHOT_DIR) + "/quit-state-not-saved.png");
    press(box, "Don't Quit");
  });
  QTimer::singleShot(900, &scope, [&] {
    stayed = !question() && f.manager().state().module(uuid) != nullptr;
    d.quitItem()->trigger();
  });
  QTimer::singleShot(1200, &scope, [&] {
    if (QMessageBox* box = question()) press(box, "Quit Anyway");
  });
  EXPECT_EQ(Zorvane::testing::execWithin(10s), 0);
  EXPECT_EQ(asked, "The state of some editors could not be saved.");
  EXPECT_NE(detail.find("Studio: "), std::string::npos) << detail;
  EXPECT_TRUE(stayed) << "the program did not go on after Don't Quit";
}

// The state cannot be written, an edit made, and the modules window, the last one open, closed:
// the program asks. "Don't Quit" leaves the modules window to go on with, and the question does
// not come back by itself; asked again, a termination signal answers it as "Quit Anyway" does.
TEST(QuitDuringSend, DontQuitLeavesTheModulesWindowAndATerminationAnswersTheQuestion) {
  ShellFixture f;
  AppDelegate& d = f.launch(true);
  const std::string uuid = editWhoseStateCannotBeWritten(f);
  ASSERT_FALSE(uuid.empty());
  auto* document = dynamic_cast<DocumentShellWindows&>(d.windows()).documentController();
  ASSERT_TRUE(processEventsUntil([&] {
    const auto* modules = document->existingMyModulesWindowController();
    return modules && modules->window()->isVisible();
  }));
  QWidget* modulesWindow = document->existingMyModulesWindowController()->window();
  const auto asked = [&d] { return d.stateQuestion() && d.stateQuestion()->isVisible(); };
  bool askedAtClose = false, askedAgain = true, modulesShown = false, askedForTheSignal = false;
  Zorvane::quitOnTermination(*qApp, [&d] { d.terminate(); });
  QObject scope;
  QTimer::singleShot(0, &scope, [&] { modulesWindow->close(); });
  QTimer::singleShot(300, &scope, [&] {
    askedAtClose = asked();
    if (!askedAtClose) return;
    for (QAbstractButton* button : d.stateQuestion()->buttons()) {
      if (button->text() == QStringLiteral("Don't Quit")) button->click();
    }
  });
  QTimer::singleShot(900, &scope, [&] {
    askedAgain = asked();
    modulesShown = modulesWindow->isVisible();
    modulesWindow->close();
  });
  QTimer::singleShot(1200, &scope, [&] {
    askedForTheSignal = asked();
    ::kill(::getpid(), SIGTERM);
  });
  const int code = Zorvane::testing::execWithin(10s);
  Zorvane::quitOnTermination(*qApp);
  struct sigaction plain {};
  plain.sa_handler = SIG_DFL;
  ::sigaction(SIGTERM, &plain, nullptr);
  ::sigaction(SIGINT, &plain, nullptr);
  EXPECT_TRUE(askedAtClose) << "the modules window's close did not ask";
  EXPECT_FALSE(askedAgain) << "the question came back after Don't Quit";
  EXPECT_TRUE(modulesShown) << "no modules window after Don't Quit";
  EXPECT_TRUE(askedForTheSignal) << "the second close did not ask";
  EXPECT_EQ(code, 0) << "the termination did not quit while the question was up";
}

TEST(QuitDuringSend, TheSendStopsOnAWholeMessageAndTheProgramQuits) {
  for (const bool fromTheSheet : {false, true}) {
    SCOPED_TRACE(fromTheSheet ? "Ctrl+Q in the send's sheet" : "Quit Zorvane in the menu");
    ShellFixture f;
    AppDelegate& d = f.launch(true);
    f.fake.addDestination("Blofeld", 511);
    const std::string uuid = f.addModule("Blofeld", "fennix.blofeld");
    ASSERT_TRUE(f.waitLoaded(uuid));
    ASSERT_TRUE(f.connectOut(uuid, 511));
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
    // Bound to the run: a timer left over must not end a later event loop.
    QObject scope;
    QTimer::singleShot(0, &scope, [&] {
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

// A termination while a send's question is up, before anything has gone (a Quit takes the same
// way): the question goes as its Cancel does, nothing is sent and the program quits.
TEST(QuitDuringSend, AQuestionUpAtATerminationGoesAsItsCancelDoes) {
  ShellFixture f;
  AppDelegate& d = f.launch(true);
  f.fake.addDestination("Blofeld", 511);
  const std::string uuid = f.addModule("Blofeld", "fennix.blofeld");
  ASSERT_TRUE(f.waitLoaded(uuid));
  ASSERT_TRUE(f.connectOut(uuid, 511));
  const auto module = f.manager().state().module(uuid);
  const auto at = module->moduleTruss()->indexPath({zv::sp::backup});
  ASSERT_TRUE(at);
  d.windows().showModuleWindow(module, *at);
  auto& windows = dynamic_cast<DocumentShellWindows&>(d.windows()).documentController()->windows();
  auto* held = dynamic_cast<zv::EditorModuleWindow*>(windows.windowController(module, *at));
  ASSERT_TRUE(held);
  held->controller().send();
  QMessageBox* alert = held->controller().presentedAlert();
  ASSERT_TRUE(alert && alert->isVisible());
  const std::size_t sent = f.fake.sentPacketCount();

  Zorvane::quitOnTermination(*qApp);
  QObject scope;
  QTimer::singleShot(0, &scope, [] { ::kill(::getpid(), SIGTERM); });
  EXPECT_EQ(Zorvane::testing::execWithin(10s), 0) << "the quit was held";
  struct sigaction plain {};
  plain.sa_handler = SIG_DFL;
  ::sigaction(SIGTERM, &plain, nullptr);
  ::sigaction(SIGINT, &plain, nullptr);
  f.delegate.reset();
  EXPECT_EQ(f.fake.sentPacketCount(), sent) << "the send went after all";
}

}  // namespace QuitDuringSendTests
