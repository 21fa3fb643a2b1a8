// An editor window's sheet and the window under it, as the musician meets them. A window whose
// fetch waits behind another command of its module closes when the musician closes it, by the
// desktop's keys for it or by its title bar's close: the fetch ends with the window and nothing
// of it reaches the instrument; the command before it goes on. A sheet that comes over a window
// the musician is not in stays with that window, under the one they are in, and every sheet goes
// where its window goes, moved, resized, minimised and restored. The program's own windows and
// menus on the fake MIDI system, with a Blofeld and a DX7 that take only what is framed for them
// and answer as they do.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QMainWindow>
#include <QMessageBox>
#include <QPainter>
#include <QProcess>
#include <QTest>
#include <QToolButton>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "ShellFixture.h"
#include "TestPaths.h"
#include "ZVAPI/Midi/SysexParser.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVCore/Editor/SynthEditor.h"
#include "ZVCore/Editor/TrussExtensions.h"
#include "ZVCore/Midi/SysexAccumulator.h"
#include "ZVCore/Modules/SynthModule.h"
#include "ZVCore/Modules/ZVPrefsManager.h"
#include "ZVCore/UI/Librarian/SaveToSynth.h"
#include "ZVCore/UI/ModulesWindow/ZVDocumentController.h"
#include "ZVCore/UI/Windows/EditorShellController.h"
#include "ZVCore/UI/Windows/EditorWindowController.h"
#include "ZVCore/UI/Windows/MidiCommViewController.h"
#include "ZVCore/UI/Windows/ModuleWindowFactory.h"
#include "ZVCore/UI/ZVLabel.h"
#include "Zorvane/AppDelegate.h"
#include "Zorvane/DocumentWindows.h"

namespace SheetWindowsTests {

using namespace Zorvane;
using namespace std::chrono_literals;
using Zorvane::testing::ShellFixture;
using zv::testing::processEventsUntil;

namespace {

constexpr std::int32_t blofeldOut = 511, blofeldIn = 611, dx7Out = 513, dx7In = 613;
constexpr std::uint8_t blofeldDevice = 5;
const zv::SynthPath bankA{zv::sp::bank, zv::sp::i(0)}, bankB{zv::sp::bank, zv::sp::i(1)};
const zv::SynthPath dxVoice{zv::sp::patch}, dxBank{zv::sp::bank};

/// What reached an instrument's input, cut into whole messages however the packets divide them.
struct Heard {
  zv::FakeMidiService& fake;
  zv::MidiService::Ref in;
  std::size_t seen = 0;
  zv::SysexAccumulator accumulator{zv::maxIncomingSysexBytes};
  std::vector<zv::Bytes> messages;

  /// The messages that came since the last look.
  std::vector<zv::Bytes> listen() {
    std::vector<zv::Bytes> fresh;
    const auto packets = fake.sentPackets(seen);
    seen += packets.size();
    for (const auto& packet : packets) {
      if (packet.destination != in) continue;
      for (const auto& message : accumulator.parse(packet.bytes)) fresh.push_back(message.bytes());
    }
    messages.insert(messages.end(), fresh.begin(), fresh.end());
    return fresh;
  }
};

/// A Blofeld with device 5: it hears only what names that device. A sound request (F0 3E 13 05
/// 00 bank slot 7F F7) it answers with that slot's sound, as `sounds` hold them; a sound dump
/// (command 10, 392 bytes) it keeps by bank and slot.
struct FakeBlofeld {
  Heard heard;
  zv::MidiService::Ref out;
  std::map<std::pair<int, int>, zv::Bytes> sounds;
  std::vector<std::pair<int, int>> requests;
  std::set<std::pair<int, int>> taken;

  void listen() {
    for (const auto& m : heard.listen()) {
      if (m.size() < 8 || m[1] != 0x3E || m[2] != 0x13 || m[3] != blofeldDevice) continue;
      if (m[4] == 0x00 && m.size() == 9 && m[7] == 0x7F) {
        requests.emplace_back(m[5], m[6]);
        if (auto sound = sounds.find({m[5], m[6]}); sound != sounds.end()) (void)heard.fake.receive(out, sound->second);
      } else if (m[4] == 0x10 && m.size() == 392) {
        taken.insert({m[5], m[6]});
      }
    }
  }
  std::size_t requestsFor(int bank) const {
    std::size_t n = 0;
    for (const auto& [b, slot] : requests) n += b == bank;
    return n;
  }
};

/// A DX7 on channel 1: it keeps the last bank it took whole and notes every request.
struct FakeDX7 {
  Heard heard;
  std::vector<zv::Bytes> requests;
  zv::Bytes bank;

  void listen() {
    for (const auto& m : heard.listen()) {
      if (m.size() < 5 || m[1] != 0x43) continue;
      if (m.size() == 5 && m[2] == 0x20) requests.push_back(m);
      if (m.size() == 4104 && m[2] == 0x00 && m[3] == 0x09) bank = m;
    }
  }
};

QToolButton* toolbarButton(QWidget* window, const QString& text) {
  for (auto* b : window->findChildren<QToolButton*>()) {
    if (b->text() == text && b->isVisibleTo(window)) return b;
  }
  return nullptr;
}

/// The program with a Blofeld and a DX7, each answering at its own ports.
struct Studio {
  ShellFixture f;
  // The instruments are there when the program starts.
  FakeBlofeld blofeld{{f.fake, f.fake.addDestination("Blofeld In", blofeldOut)}, f.fake.addSource("Blofeld Out", blofeldIn)};
  FakeDX7 dx7{{f.fake, f.fake.addDestination("DX7 In", dx7Out)}};
  AppDelegate& d = f.launch(true);
  std::string blofeldUuid = f.addModule("Rack", "fennix.blofeld");
  std::string dx7Uuid = f.addModule("Studio", "omberly.dx7");
  /// The statuses of both modules, as they came.
  std::vector<zv::RxMidi::Status> statuses;
  zv::DisposeBag bag;

  Studio() {
    for (const auto& [uuid, out, in] : {std::tuple{blofeldUuid, blofeldOut, blofeldIn}, std::tuple{dx7Uuid, dx7Out, dx7In}}) {
      EXPECT_TRUE(processEventsUntil(
          [&] {
            const auto m = f.manager().state().module(uuid);
            return m && m->synthEditor()->loaded().value() && m->synthEditor()->isTransmitting();
          },
          20s));
      f.manager().handle(zv::SynthModuleManager::Action::setMidiOut(out, uuid));
      f.manager().handle(zv::SynthModuleManager::Action::setMidiIn(in, uuid));
      EXPECT_TRUE(processEventsUntil([&, out = out] {
        const auto m = module(uuid);
        return m && m->midiOutSubscription() && m->sendChannelDestination() == out;
      })) << "the module is not connected to its instrument";
      // Taken on the main thread, where the test reads them; the runner reports on its own.
      module(uuid)
          ->synthEditor()
          ->status()
          .observeOn(*f.main)
          .subscribe([this](const zv::RxMidi::Status& s) { statuses.push_back(s); })
          .disposed(bag);
    }
    module(blofeldUuid)
        ->synthEditor()
        ->changePatch({zv::sp::global}, zv::PatchChange::paramsChange(zv::SynthPathInts{{{zv::sp::deviceId}, blofeldDevice}}), false);
    // Bank A as this Blofeld holds it and sends it: each sound named, framed for its device.
    zv::SynthEditor& editor = *module(blofeldUuid)->synthEditor();
    auto held = zv::createBank(std::dynamic_pointer_cast<const zv::BankTruss>(editor.truss(bankA)));
    for (int k = 0; k < 128; ++k) {
      auto sound = held->patch(k);
      sound->setName("HELD " + std::to_string(k + 1));
      held->setPatch(k, sound);
    }
    for (const auto& message : zv::SysexParser::midiMessages(held->fileData())) {
      zv::Bytes dump = message.bytes();
      dump.at(3) = blofeldDevice;
      blofeld.sounds[{dump.at(5), dump.at(6)}] = dump;
    }
    EXPECT_EQ(blofeld.sounds.size(), 128u);
  }
  ~Studio() { bag.dispose(); }

  std::shared_ptr<zv::SynthModule> module(const std::string& uuid) const { return f.manager().state().module(uuid); }

  /// The window of the module's path, shown, the one the musician is in.
  zv::EditorWindowController* open(const std::string& uuid, const zv::SynthPath& path) {
    const auto m = module(uuid);
    const auto at = m->moduleTruss()->indexPath(path);
    if (!at) return nullptr;
    d.windows().showModuleWindow(m, *at);
    auto& windows = dynamic_cast<DocumentShellWindows&>(d.windows()).documentController()->windows();
    auto* held = dynamic_cast<zv::EditorModuleWindow*>(windows.windowController(m, *at));
    if (!held) return nullptr;
    held->window()->activateWindow();
    if (!QTest::qWaitForWindowActive(held->window())) return nullptr;
    return &held->controller();
  }

  /// The instruments hear and answer while the program runs until `done`.
  bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 20s) {
    return processEventsUntil(
        [&] {
          blofeld.listen();
          dx7.listen();
          return done();
        },
        limit);
  }

  bool saw(const std::function<bool(const zv::RxMidi::Status&)>& which) const {
    return std::any_of(statuses.begin(), statuses.end(), which);
  }
  bool started(std::uint64_t job) const {
    return saw([job](const zv::RxMidi::Status& s) {
      const auto* k = std::get_if<zv::RxMidi::Status::Started>(&s.kind);
      return k && k->command.job == job;
    });
  }
  bool ended(std::uint64_t job) const {
    return saw([job](const zv::RxMidi::Status& s) {
      const auto* done = std::get_if<zv::RxMidi::Status::Nufinished>(&s.kind);
      return s.job() == job && (std::holds_alternative<zv::RxMidi::Status::Canceled>(s.kind) ||
                                std::holds_alternative<zv::RxMidi::Status::Failed>(s.kind) || (done && done->remaining == 0));
    });
  }
};

/// The window's only job that has not ended.
std::uint64_t ownJob(zv::EditorWindowController& window) {
  const auto jobs = window.shellController()->ownJobs();
  return jobs.size() == 1 ? jobs.front() : 0;
}

/// A bank window's Send, after the musician says Overwrite.
void sendBank(zv::EditorWindowController& window) {
  toolbarButton(window.window(), "Send")->click();
  QMessageBox* alert = window.presentedAlert();
  ASSERT_TRUE(alert) << "no question before the bank is overwritten";
  for (QAbstractButton* button : alert->buttons()) {
    if (button->text() == QStringLiteral("Overwrite")) button->click();
  }
}

enum class Closing { keys, titleBar };

struct Row {
  const char* what;
  /// The module, the window whose command runs first and how it starts (a send or a fetch).
  bool dx7;
  zv::SynthPath first;
  bool firstFetches;
  zv::SynthPath waiting;
  const char* waits;
};

const Row rows[] = {
    {"Bank B's fetch behind Bank A's send", false, bankA, false, bankB, "Waiting for Bank A's send to finish..."},
    {"Bank B's fetch behind Bank A's fetch", false, bankA, true, bankB, "Waiting for Bank A's fetch to finish..."},
    {"the Voice's fetch behind the Voice Bank's send", true, dxBank, false, dxVoice, "Waiting for Voice Bank's send to finish..."},
};

/// Presses the window manager's close on the window's title bar: the button at its right end.
void pressTitleBarClose(QWidget* window) {
  // The frame as the X server has it now: the widget keeps the one it had at its last move, and
  // the window manager may tell the frame's size after that, later on a busy machine.
  QWindow* handle = window->windowHandle();
  ASSERT_TRUE(processEventsUntil([&] { return handle->frameMargins().top() > 4; }, std::chrono::seconds(20)))
      << "the window has no title bar";
  const QRect frame = handle->frameGeometry();
  const int titleBar = handle->frameMargins().top();
  const QPoint at(frame.right() - titleBar / 2 - 2, frame.top() + titleBar / 2);
  ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                                                          QStringLiteral("click"), QStringLiteral("1")}),
            0);
}

/// Each row given: the first command starts, the second window's fetch waits behind it and its
/// sheet says so, the musician closes that window. It goes, its fetch ends before it begins, and
/// the first command ends as it would have.
void closeWhileItWaits(Closing closing, const std::vector<Row>& given) {
  for (const Row& row : given) {
    SCOPED_TRACE(row.what);
    Studio s;
    const std::string& uuid = row.dx7 ? s.dx7Uuid : s.blofeldUuid;
    zv::EditorWindowController* first = s.open(uuid, row.first);
    ASSERT_TRUE(first);
    if (row.firstFetches) {
      toolbarButton(first->window(), "Fetch")->click();
    } else {
      sendBank(*first);
    }
    const std::uint64_t firstJob = ownJob(*first);
    ASSERT_NE(firstJob, 0u);
    ASSERT_TRUE(s.runUntil([&] { return s.started(firstJob); }));
    zv::EditorWindowController* waiting = s.open(uuid, row.waiting);
    ASSERT_TRUE(waiting);
    QMainWindow* window = waiting->window();
    toolbarButton(window, "Fetch")->click();
    const std::uint64_t job = ownJob(*waiting);
    ASSERT_NE(job, 0u);
    zv::EditorShellController& shell = *waiting->shellController();
    ASSERT_TRUE(s.runUntil([&] { return shell.transferSheet() && shell.presented()->isVisible(); }, 5s));
    EXPECT_EQ(shell.transferSheet()->statusLabel()->text().value_or(""), row.waits);
    EXPECT_EQ(shell.presented()->windowModality(), Qt::WindowModal) << "the sheet holds its window";
    ASSERT_FALSE(s.ended(firstJob)) << "the first command ended before the window could be closed";

    if (closing == Closing::keys) {
      // The musician is in the sheet: the keys come to it.
      QWidget* sheet = shell.presented();
      ASSERT_TRUE(QTest::qWaitForWindowActive(sheet));
      QTest::keyClick(sheet->focusWidget() ? sheet->focusWidget() : sheet, Qt::Key_W, Qt::ControlModifier);
    } else {
      pressTitleBarClose(window);
    }
    EXPECT_TRUE(s.runUntil([&] { return !window->isVisible(); }, 10s)) << "the window stayed";
    EXPECT_TRUE(s.runUntil([&] { return s.ended(job); }, 10s)) << "the waiting fetch did not end";

    // The first command ends: the Blofeld's bank, which takes a quarter of a minute, by its
    // Cancel; the DX7's as its one message has left.
    if (!row.dx7) s.module(uuid)->synthEditor()->cancelSend(firstJob);
    EXPECT_TRUE(s.runUntil([&] { return s.ended(firstJob); }, 30s)) << "the first command did not end";
    EXPECT_FALSE(s.started(job)) << "the closed window's fetch began";
    if (row.dx7) {
      EXPECT_TRUE(s.dx7.requests.empty()) << "the closed window's request reached the DX7";
      EXPECT_EQ(s.dx7.bank.size(), 4104u) << "the Voice Bank's send did not arrive whole";
    } else {
      EXPECT_EQ(s.blofeld.requestsFor(1), 0u) << "Bank B's requests reached the Blofeld";
      if (row.firstFetches) {
        EXPECT_GT(s.blofeld.requestsFor(0), 0u) << "Bank A's fetch went on";
      } else {
        EXPECT_FALSE(s.blofeld.taken.empty()) << "Bank A's send went on";
      }
    }
  }
}

}  // namespace

// Ctrl+W in the waiting fetch's sheet closes its window.
TEST(WaitingJobClose, TheCloseKeysInTheSheetCloseTheWindowAndEndItsFetch) {
  closeWhileItWaits(Closing::keys, std::vector<Row>(std::begin(rows), std::end(rows)));
}

// The title bar's close of a window whose waiting fetch's sheet holds it, on a desktop with a
// window manager (tests/Zorvane/under-window-manager.sh). The window manager asks every window
// alike: the first row shows it.
TEST(SheetsOnADesktop, TheTitleBarsCloseEndsAWaitingFetchWithItsWindow) {
  if (QGuiApplication::platformName() != QStringLiteral("xcb"))
    GTEST_SKIP() << "needs an X server with a window manager: tests/Zorvane/under-window-manager.sh runs it";
  closeWhileItWaits(Closing::titleBar, {rows[0]});
}

namespace {

/// The program's windows as the window manager stacks them, bottom first.
std::vector<WId> stacking() {
  QProcess xprop;
  xprop.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")});
  xprop.waitForFinished();
  const QString line = QString::fromLatin1(xprop.readAllStandardOutput());
  std::vector<WId> out;
  for (const QString& word : line.section('#', 1).split(',', Qt::SkipEmptyParts)) out.push_back(word.trimmed().toULongLong(nullptr, 16));
  return out;
}

}  // namespace

// The DX7's Voice sent at 20 bytes a second from its window, and the musician in the Voice
// Bank window, raised as a taskbar raises it, before the send's sheet is due: the sheet comes
// over the Voice window and under the Voice Bank window. Raised, each window comes over the
// other with its sheets: the sheet goes with its own window.
TEST(SheetsOnADesktop, ASheetStaysWithItsWindowWhenAnotherIsRaised) {
  if (QGuiApplication::platformName() != QStringLiteral("xcb"))
    GTEST_SKIP() << "needs an X server with a window manager: tests/Zorvane/under-window-manager.sh runs it";
  Studio s;
  s.d.prefsManager().handle(zv::ZVPrefsManager::Action::setBytesPerSec(20, dx7Out));
  zv::EditorWindowController* bank = s.open(s.dx7Uuid, dxBank);
  zv::EditorWindowController* voice = s.open(s.dx7Uuid, dxVoice);
  ASSERT_TRUE(bank && voice);
  const auto raise = [&](QWidget* window) {
    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QString::number(window->winId())}), 0);
    ASSERT_TRUE(s.runUntil([&] { return window->isActiveWindow(); }, 10s)) << "the window manager did not raise the window";
  };
  toolbarButton(voice->window(), "Send")->click();
  raise(bank->window());
  zv::EditorShellController& shell = *voice->shellController();
  ASSERT_TRUE(s.runUntil([&] { return shell.transferSheet() && shell.presented()->isVisible(); }, 10s)) << "no sheet over the Voice window";
  QWidget* sheet = shell.presented();
  ASSERT_TRUE(s.runUntil([&] {
    const auto stack = stacking();
    return sheet->windowHandle()->isExposed() && std::find(stack.begin(), stack.end(), sheet->winId()) != stack.end();
  })) << "the window manager did not show the sheet";
  // The three as the window manager stacks them, bottom first, once it has put `top` over them.
  const auto stacked = [&](QWidget* top) {
    s.runUntil(
        [&] {
          const auto stack = stacking();
          return !stack.empty() && stack.back() == top->winId();
        },
        3s);
    std::vector<std::string> named;
    for (const WId id : stacking()) {
      if (id == voice->window()->winId()) named.emplace_back("Voice");
      if (id == sheet->winId()) named.emplace_back("the Voice's sheet");
      if (id == bank->window()->winId()) named.emplace_back("Voice Bank");
    }
    return named;
  };
  const std::vector<std::string> bankInFront{"Voice", "the Voice's sheet", "Voice Bank"};
  EXPECT_EQ(stacked(bank->window()), bankInFront) << "the sheet came";
  QDir().mkpath(ZV_SCREENSHOT_DIR);
  // Raised over the sheet, the window repaints what the sheet covered a moment later: the picture
  // waits for it, or it shows the sheet's frame over the grid that is in fact above it.
  s.runUntil([] { return false; }, 1s);
  QProcess::execute(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"),
                                               QString(ZV_SCREENSHOT_DIR) + "/sheet-under-the-window-in-front.png"});
  raise(voice->window());
  EXPECT_EQ(stacked(sheet), (std::vector<std::string>{"Voice Bank", "Voice", "the Voice's sheet"})) << "the Voice window raised";
  raise(bank->window());
  ASSERT_TRUE(shell.transferSheet()) << "the send ended before the windows were raised";
  EXPECT_EQ(stacked(bank->window()), bankInFront) << "the Voice Bank window raised again";
}

}  // namespace SheetWindowsTests

namespace SheetWindowsTests {

namespace {

std::string text(QPoint p) { return std::to_string(p.x()) + "," + std::to_string(p.y()); }

/// Where the sheet's centre stands from its window's, as the program has both.
std::string standing(const QWidget* sheet, const QWidget* window) { return text(sheet->geometry().center() - window->geometry().center()); }

/// The window with its sheet over it, each drawn where it stands on the screen.
bool savePicture(QWidget* window, QWidget* sheet, const std::string& name) {
  const QRect both = window->geometry().united(sheet->geometry());
  QImage picture(both.size(), QImage::Format_ARGB32);
  picture.fill(Qt::black);
  QPainter painter(&picture);
  painter.drawPixmap(window->geometry().topLeft() - both.topLeft(), window->grab());
  painter.drawPixmap(sheet->geometry().topLeft() - both.topLeft(), sheet->grab());
  painter.end();
  QDir().mkpath(ZV_SCREENSHOT_DIR);
  return picture.save(QString(ZV_SCREENSHOT_DIR) + "/" + QString::fromStdString(name) + ".png");
}

}  // namespace

// Sheets over their windows, off screen: the Blofeld's Bank A window asks "Overwrite Bank?" before
// its send and then shows the send's sheet, and the DX7's Voice window its Save to Synth. The
// window is moved, made larger, minimised, moved while minimised, as a taskbar may bring it back
// elsewhere, and restored: after each the sheet stands where it stood over it, centred. Put aside
// by the musician, it keeps that place over the window.
TEST(SheetsFollowTheirWindows, EverySheetStandsWhereItStoodOverItsMovedWindow) {
  struct Case {
    const char* name;
    const std::string Studio::*module;
    zv::SynthPath path;
    std::function<QWidget*(zv::EditorWindowController&)> present;
  };
  const std::vector<Case> cases{
      {"overwrite-bank", &Studio::blofeldUuid, bankA,
       [](zv::EditorWindowController& w) -> QWidget* {
         toolbarButton(w.window(), "Send")->click();
         return w.presentedAlert();
       }},
      // The bank the question was about, 128 sounds of 392 bytes: its sheet comes at once.
      {"transfer-sheet", &Studio::blofeldUuid, bankA,
       [](zv::EditorWindowController& w) -> QWidget* {
         QMessageBox* question = w.presentedAlert();
         if (!question) return nullptr;
         for (QAbstractButton* button : question->buttons()) {
           if (button->text() == QStringLiteral("Overwrite")) button->click();
         }
         zv::EditorShellController& shell = *w.shellController();
         processEventsUntil([&] { return shell.transferSheet() && shell.presented()->isVisible(); }, 10s);
         return shell.transferSheet() ? shell.presented() : nullptr;
       }},
      {"save-to-synth", &Studio::dx7Uuid, dxVoice,
       [](zv::EditorWindowController& w) -> QWidget* {
         w.performAction("synthSaveClick:", nullptr);
         return w.window()->findChild<zv::BasicSynthSaveController*>();
       }},
  };
  Studio s;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zv::EditorWindowController* opened = s.open(s.*c.module, c.path);
    ASSERT_TRUE(opened);
    QMainWindow* window = opened->window();
    QWidget* sheet = c.present(*opened);
    ASSERT_TRUE(sheet && sheet->isVisible()) << "no sheet over the window";
    s.runUntil([] { return false; }, 50ms);
    const std::string before = standing(sheet, window);
    const QRect from = window->geometry();

    struct Step {
      const char* what;
      std::function<void()> take;
    };
    const std::vector<Step> steps{
        {"moved", [&] { window->move(window->pos() + QPoint(150, 90)); }},
        {"made larger", [&] { window->resize(window->size() + QSize(120, 60)); }},
        {"minimised", [&] { window->showMinimized(); }},
        {"moved while minimised", [&] { window->move(window->pos() - QPoint(70, 40)); }},
        {"restored", [&] { window->showNormal(); }},
    };
    for (const Step& step : steps) {
      step.take();
      s.runUntil([] { return false; }, 50ms);
      EXPECT_EQ(standing(sheet, window), before) << "once the window was " << step.what;
    }
    // Put aside by the musician, the sheet stands there over the window as that goes on.
    sheet->move(sheet->pos() + QPoint(60, 40));
    s.runUntil([] { return false; }, 50ms);
    const std::string aside = standing(sheet, window);
    EXPECT_NE(aside, before);
    window->move(window->pos() + QPoint(-100, 30));
    s.runUntil([] { return false; }, 50ms);
    EXPECT_EQ(standing(sheet, window), aside) << "the sheet went back from where the musician put it";
    EXPECT_NE(window->geometry(), from) << "the window did not move";
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_TRUE(savePicture(window, sheet, std::string("sheet-over-its-moved-window-") + c.name));
    window->setGeometry(from);
  }
  // The bank's send stops after the sound on its way.
  zv::EditorWindowController* bank = s.open(s.blofeldUuid, bankA);
  ASSERT_TRUE(bank);
  const std::uint64_t job = ownJob(*bank);
  s.module(s.blofeldUuid)->synthEditor()->cancelSend(job);
  EXPECT_TRUE(s.runUntil([&] { return s.ended(job); }, 10s));
}

namespace {

/// A window as the X server shows it now: its content's place on the screen, and whether it is
/// mapped. Asked of the server, not of the toolkit, which learns of a move only when told.
struct OnScreen {
  QRect rect;
  bool viewable = false;
};
OnScreen onScreen(WId id) {
  QProcess xwininfo;
  xwininfo.start(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(id)});
  xwininfo.waitForFinished();
  OnScreen out;
  int x = 0, y = 0, width = 0, height = 0;
  for (const QString& line : QString::fromLatin1(xwininfo.readAllStandardOutput()).split('\n')) {
    const QString value = line.section(':', 1).trimmed();
    if (line.contains(QStringLiteral("Absolute upper-left X"))) x = value.toInt();
    if (line.contains(QStringLiteral("Absolute upper-left Y"))) y = value.toInt();
    if (line.trimmed().startsWith(QStringLiteral("Width:"))) width = value.toInt();
    if (line.trimmed().startsWith(QStringLiteral("Height:"))) height = value.toInt();
    if (line.contains(QStringLiteral("Map State"))) out.viewable = value == QStringLiteral("IsViewable");
  }
  out.rect = QRect(x, y, width, height);
  return out;
}

}  // namespace

// The Blofeld's Bank A sent, some 16 s, its sheet over the window: the musician drags the window
// by its title bar, minimises it and brings it back. The sheet goes where the window goes, and
// stands over it where it stood before.
TEST(SheetsOnADesktop, ASheetMovesWithItsWindow) {
  if (QGuiApplication::platformName() != QStringLiteral("xcb"))
    GTEST_SKIP() << "needs an X server with a window manager: tests/Zorvane/under-window-manager.sh runs it";
  Studio s;
  zv::EditorWindowController* bank = s.open(s.blofeldUuid, bankA);
  ASSERT_TRUE(bank);
  QMainWindow* window = bank->window();
  sendBank(*bank);
  const std::uint64_t job = ownJob(*bank);
  zv::EditorShellController& shell = *bank->shellController();
  ASSERT_TRUE(s.runUntil([&] { return shell.transferSheet() && shell.presented()->isVisible(); }, 10s)) << "no sheet over the window";
  QWidget* sheet = shell.presented();
  ASSERT_TRUE(s.runUntil([&] { return onScreen(sheet->winId()).viewable; }, 10s)) << "the window manager did not show the sheet";
  // Where the sheet's centre stands from the window's, as the X server has both.
  const auto standing = [&] { return text(onScreen(sheet->winId()).rect.center() - onScreen(window->winId()).rect.center()); };
  s.runUntil([] { return false; }, 500ms);
  const std::string before = standing();
  const QRect from = onScreen(window->winId()).rect;
  const QRect sheetFrom = onScreen(sheet->winId()).rect;
  QDir().mkpath(ZV_SCREENSHOT_DIR);
  // Moved or mapped again, the windows repaint a moment later: the picture waits for it.
  const auto picture = [&](const char* name) {
    s.runUntil([] { return false; }, 1s);
    QProcess::execute(QStringLiteral("import"),
                      {QStringLiteral("-window"), QStringLiteral("root"), QString(ZV_SCREENSHOT_DIR) + "/" + name + ".png"});
  };
  picture("sheet-with-its-window-before-the-drag");

  // Dragged by the title bar in steps, as a hand drags it, while the program runs.
  const int titleBar = window->windowHandle()->frameMargins().top();
  ASSERT_GT(titleBar, 4) << "the window has no title bar";
  const QPoint grab(from.center().x(), from.top() - titleBar / 2);
  QStringList drag{QStringLiteral("mousemove"), QString::number(grab.x()), QString::number(grab.y()), QStringLiteral("mousedown"),
                   QStringLiteral("1")};
  for (int step = 1; step <= 8; ++step) {
    drag << QStringLiteral("sleep") << QStringLiteral("0.05") << QStringLiteral("mousemove") << QString::number(grab.x() + 25 * step)
         << QString::number(grab.y() + 15 * step);
  }
  drag << QStringLiteral("sleep") << QStringLiteral("0.1") << QStringLiteral("mouseup") << QStringLiteral("1");
  QProcess xdotool;
  xdotool.start(QStringLiteral("xdotool"), drag);
  ASSERT_TRUE(s.runUntil([&] { return xdotool.state() == QProcess::NotRunning; }, 10s));
  // The window manager may hold a window a few pixels short of another's edge as it is dragged.
  ASSERT_TRUE(s.runUntil([&] { return (onScreen(window->winId()).rect.topLeft() - from.topLeft()).manhattanLength() > 250; }, 5s))
      << "the window manager did not move the window: it stands at " << text(onScreen(window->winId()).rect.topLeft()) << " from "
      << text(from.topLeft());
  ASSERT_TRUE(shell.transferSheet()) << "the send ended before the window was dragged";
  s.runUntil([&] { return standing() == before; }, 3s);
  EXPECT_EQ(standing(), before) << "the sheet stayed behind on the desktop as its window moved";
  picture("sheet-with-its-window-after-the-drag");

  ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("windowminimize"), QString::number(window->winId())}), 0);
  ASSERT_TRUE(s.runUntil([&] { return !onScreen(window->winId()).viewable; }, 10s)) << "the window was not minimised";
  EXPECT_TRUE(s.runUntil([&] { return !onScreen(sheet->winId()).viewable; }, 5s)) << "the sheet stayed on the desktop";
  // A hand brings the window back a moment later. The window manager animates a minimise:
  // brought back while the animation still ran, the window (and its sheet) came back a pixel or a
  // few off the place the manager kept for it, on the server only, and the program was never
  // told (2 of 16 runs beside busy tests; none with the animation turned off, none after this wait).
  s.runUntil([] { return false; }, 1s);
  ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QString::number(window->winId())}), 0);
  ASSERT_TRUE(s.runUntil([&] { return onScreen(window->winId()).viewable && onScreen(sheet->winId()).viewable; }, 10s))
      << "the window and its sheet did not come back";
  ASSERT_TRUE(shell.transferSheet()) << "the send ended before the window came back";
  s.runUntil([&] { return standing() == before; }, 3s);
  EXPECT_EQ(standing(), before) << "the sheet is elsewhere once its window is back: the window at "
                                << text(onScreen(window->winId()).rect.topLeft()) << " "
                                << text(onScreen(window->winId()).rect.bottomRight()) << ", the sheet at "
                                << text(onScreen(sheet->winId()).rect.topLeft()) << " " << text(onScreen(sheet->winId()).rect.bottomRight())
                                << "; to the toolkit " << text(window->geometry().topLeft()) << " "
                                << text(window->geometry().bottomRight()) << " and " << text(sheet->geometry().topLeft()) << " "
                                << text(sheet->geometry().bottomRight()) << "; before the drag " << text(from.topLeft()) << " "
                                << text(from.bottomRight()) << " and " << text(sheetFrom.topLeft()) << " " << text(sheetFrom.bottomRight());
  picture("sheet-with-its-window-after-a-minimise");
  s.module(s.blofeldUuid)->synthEditor()->cancelSend(job);
  EXPECT_TRUE(s.runUntil([&] { return s.ended(job); }, 10s));
}

}  // namespace SheetWindowsTests
