// Quitting while a long object leaves: the program's own delegate and windows, with its MIDI
// engine, senders and command runners on one virtual clock over the fake MIDI system. A D-50's
// Save to Synth sends the whole bank as one object, 112 messages at the pace set for its port:
// the quit waits however long the bank takes, the window says meanwhile that it finishes, and
// the program ends only once the bank has left whole.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "Fixtures/TempHome.h"
#include "TestPaths.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVCore/Editor/BankStateManager.h"
#include "ZVCore/Editor/EditorStateFile.h"
#include "ZVCore/Editor/SynthEditor.h"
#include "ZVCore/Editor/TrussExtensions.h"
#include "ZVCore/Kernel/VirtualScheduler.h"
#include "ZVCore/Midi/FakeMidiService.h"
#include "ZVCore/Midi/RxMidiCommunicator.h"
#include "ZVCore/Modules/SynthModule.h"
#include "ZVCore/Modules/SynthModuleManager.h"
#include "ZVCore/Modules/ZVPrefsManager.h"
#include "ZVCore/UI/Librarian/SaveToSynth.h"
#include "ZVCore/UI/ModulesWindow/ZVDocumentController.h"
#include "ZVCore/UI/NoticeBar.h"
#include "ZVCore/UI/Windows/EditorShellController.h"
#include "ZVCore/UI/Windows/EditorWindowController.h"
#include "ZVCore/UI/Windows/MidiCommViewController.h"
#include "ZVCore/UI/Windows/ModuleWindowFactory.h"
#include "ZVCore/UI/ZVLabel.h"
#include "Zorvane/AppDelegate.h"
#include "Zorvane/DocumentWindows.h"
#include "Zorvane/QuitWaitNotice.h"
#include "Zorvane/SingleCopy.h"
#include "Zorvane/Termination.h"

namespace LongSendQuitTests {

using namespace Zorvane;
using namespace std::chrono_literals;
using zv::Bytes;

namespace {

constexpr std::int32_t d50Port = 517;
/// The D-50's basic channel 3: it takes data sets for device 2 only.
constexpr int d50Device = 2;

/// A D-50 at the program's output: it takes whole data sets (DT1) for its device with a right
/// checksum into its memory, by address, and counts whatever else reaches it.
struct FakeD50 {
  std::map<int, std::uint8_t> memory;
  int dataSets = 0;
  int refused = 0;

  void take(const Bytes& m, std::optional<int> device = d50Device) {
    // F0 41 dev 14 12 a1 a2 a3 data… sum F7
    if (m.size() < 11 || m[0] != 0xF0 || m[1] != 0x41 || m[3] != 0x14 || m[4] != 0x12 || m.back() != 0xF7 || (device && m[2] != *device)) {
      ++refused;
      return;
    }
    int sum = 0;
    for (std::size_t k = 5; k + 1 < m.size(); ++k) sum += m[k];
    if (sum % 128 != 0) {
      ++refused;
      return;
    }
    ++dataSets;
    const int at = m[5] << 14 | m[6] << 7 | m[7];
    for (std::size_t k = 8; k + 2 < m.size(); ++k) memory[at + static_cast<int>(k - 8)] = m[k];
  }

  /// Every message of the bytes, as they arrive packet by packet: a message cut short is
  /// refused too.
  void hear(const Bytes& wire, std::optional<int> device = d50Device) {
    Bytes open;
    for (std::uint8_t byte : wire) {
      if (byte == 0xF0 && !open.empty()) take(std::exchange(open, {}), device);
      open.push_back(byte);
      if (byte == 0xF7) take(std::exchange(open, {}), device);
    }
    if (!open.empty()) take(open, device);
  }
};

/// The program's delegate on one virtual clock: the module list, the engine and its senders,
/// the command runners and the main executor. The event loop runs for real, the clock moving
/// 20 ms a turn.
struct ClockedShell {
  zv::testing::TempHome home;
  zv::VirtualScheduler clock;
  zv::Executor& main = clock.executor("main");
  zv::FakeMidiService fake;
  zv::MidiService::Ref d50 = fake.addDestination("D-50", d50Port);
  /// What the program does as its end begins.
  std::function<void()> onEnd;
  std::unique_ptr<AppDelegate> delegate;

  ClockedShell() {
    delegate = std::make_unique<AppDelegate>(AppDelegate::Options{.main = main,
                                                                  .midiService = &fake,
                                                                  .processWideManagers = false,
                                                                  .background = &clock.executor("background"),
                                                                  .midiActions = &clock.executor("ZVMidiEngine.actions"),
                                                                  .midiTimer = &clock.executor("timer"),
                                                                  .commands = &clock.executor(zv::RxMidiCommunicator::queueName),
                                                                  .openURL = [](const QUrl&) { return true; },
                                                                  .endBegins =
                                                                      [this] {
                                                                        if (onEnd) onEnd();
                                                                      }});
    delegate->applicationWillFinishLaunching();
    delegate->applicationDidFinishLaunching();
  }
  ~ClockedShell() { delegate.reset(); }

  /// Moves the clock until `done`, at most `limit` of virtual time; the event loop and the
  /// delegate's own threads (files, preferences) run between the steps.
  bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 30s) {
    for (auto at = 0ms; at < limit; at += 20ms) {
      if (done()) return true;
      clock.advanceBy(20ms);
      zv::testing::processEventsUntil([] { return false; }, 1ms);
    }
    return done();
  }

  /// The application's loop with the clock moving 20 ms a turn; `each` hears the virtual time
  /// since the start after every step. The program's quit ends it (0); past `limit`, 1.
  int execOnClock(std::chrono::milliseconds limit, const std::function<void(zv::Duration)>& each) {
    QTimer pump;
    pump.setInterval(0);
    const zv::Duration start = clock.elapsed();
    QObject::connect(&pump, &QTimer::timeout, [&] {
      clock.advanceBy(20ms);
      const zv::Duration at = clock.elapsed() - start;
      each(at);
      if (at > limit) QCoreApplication::exit(1);
    });
    pump.start();
    return QApplication::exec();
  }

  Bytes wireSince(std::size_t from) const {
    Bytes out;
    for (const auto& packet : fake.sentPackets(from)) {
      if (packet.destination == d50) out.insert(out.end(), packet.bytes.begin(), packet.bytes.end());
    }
    return out;
  }

  /// A D-50 on its port at 230 bytes a second, loaded and past its start, the instrument taken
  /// to hold the module's bank; its patch (for a bank send, the bank's first) renamed "LEFT
  /// WHOLE". None, said, where it did not load.
  std::shared_ptr<zv::SynthModule> addSlowD50(bool bankSend) {
    AppDelegate& d = *delegate;
    runUntil([] { return false; }, 100ms);
    d.moduleManager().handle(zv::SynthModuleManager::Action::addModule("velkor.d50"));
    const std::string uuid = d.moduleManager().state().items.back().uuid;
    d.moduleManager().handle(zv::SynthModuleManager::Action::setMidiOut(d50Port, uuid));
    d.prefsManager().handle(zv::ZVPrefsManager::Action::setBytesPerSec(230, d50Port));
    std::shared_ptr<zv::SynthModule> module;
    if (!runUntil([&] {
          module = d.moduleManager().state().module(uuid);
          return module && module->synthEditor()->loaded().value() && module->synthEditor()->isTransmitting();
        })) {
      ADD_FAILURE() << "the D-50 did not load";
      return nullptr;
    }
    // Past the editor's start, after which what it is asked to send goes out.
    runUntil([] { return false; }, 2s);
    zv::SynthEditor& editor = *module->synthEditor();
    module->changePatch({zv::sp::global}, zv::PatchChange::paramsChange(zv::SynthPathInts{{{zv::sp::channel}, d50Device}}), false);
    const zv::SynthPath bank{zv::sp::bank}, patch{zv::sp::patch};
    const auto bankTruss = std::dynamic_pointer_cast<const zv::BankTruss>(editor.truss(bank));
    editor.changeBank(bank, zv::BankChange::replace(zv::createBank(bankTruss)), false);
    editor.stateManager<zv::BankStateManager>(bank)->markHeldByInstrument();
    auto saved = editor.patch(patch);
    saved->setName("LEFT WHOLE");
    if (bankSend) {
      editor.changeBank(bank, zv::BankChange::patchChange({{0, saved}}), false);
    } else {
      editor.changePatch(patch, zv::PatchChange::replace(saved), false);
    }
    runUntil([] { return false; }, 1s);
    return module;
  }

  /// Save to Synth from the Patch window, or Send from the Patch Bank window, the musician in
  /// it: the whole bank leaves as one object. The window; none, said, where it did not start.
  /// `from` is the count of packets sent before the click.
  zv::EditorModuleWindow* startSave(const std::shared_ptr<zv::SynthModule>& module, bool bankSend, std::size_t& from) {
    AppDelegate& d = *delegate;
    const auto at = module->moduleTruss()->indexPath(bankSend ? zv::SynthPath{zv::sp::bank} : zv::SynthPath{zv::sp::patch});
    if (!at) {
      ADD_FAILURE() << "no window for the path";
      return nullptr;
    }
    d.windows().showModuleWindow(module, *at);
    auto& windows = dynamic_cast<DocumentShellWindows&>(d.windows()).documentController()->windows();
    auto* held = dynamic_cast<zv::EditorModuleWindow*>(windows.windowController(module, *at));
    if (!held) {
      ADD_FAILURE() << "the window did not open";
      return nullptr;
    }
    held->window()->activateWindow();
    if (!QTest::qWaitForWindowActive(held->window())) ADD_FAILURE() << "the window did not become active";
    zv::EditorWindowController& window = held->controller();
    from = fake.sentPacketCount();
    if (bankSend) {
      window.send();
      if (QMessageBox* alert = window.presentedAlert()) {
        for (QAbstractButton* button : alert->buttons()) {
          if (button->text() == QStringLiteral("Overwrite")) button->click();
        }
      }
    } else {
      window.performAction("synthSaveClick:", nullptr);
      auto* save = window.window()->findChild<zv::BasicSynthSaveController*>();
      if (!save) {
        ADD_FAILURE() << "no Save to Synth sheet";
        return nullptr;
      }
      save->saveButton()->click();
      delete save;
    }
    return held;
  }
};

/// The shell's copy of the program on user folders of its own: it holds them, answers later
/// starts as the program does, and says it is ending once the shell's end begins.
struct AnsweringCopy {
  QTemporaryDir folder;
  SingleCopy::Options options{.folder = std::filesystem::path(folder.path().toStdString()) / "config" / "", .socketFolder = folder.path()};
  SingleCopy first{options};
  const bool holds = first.claim() == SingleCopy::Claim::first;

  explicit AnsweringCopy(ClockedShell& s) {
    first.listen([&d = *s.delegate] { d.showMyModulesWindow(); });
    s.onEnd = [this] { first.ending(); };
  }
};

}  // namespace

// The whole bank saved at 230 bytes a second (some 130 s on the wire), and 10 s in: Quit in
// the menu, a termination signal, Quit Anyway for a state that cannot be written (also during
// the bank's Send from its window), Ctrl+Q in the sheet of a Cancel that finishes the bank.
// Each waits for the bank: the window's sheet says it finishes for as long as the bank leaves,
// every data set arrives whole, the instrument holds the bank the module shows, and that is the
// bank stored for the next start. A port that fails during the wait fails the send, and the
// program quits then.
TEST(LongSendQuit, QuitAndTerminationEndOnlyOnceTheWholeBankHasLeft) {
  enum class Quit { menu, signal, quitAnyway, ctrlQAfterCancel, portFails };
  struct Case {
    const char* name;
    Quit how;
    bool bankSend = false;
  };
  for (const Case& c :
       {Case{"Quit in the menu", Quit::menu}, Case{"a termination signal", Quit::signal},
        Case{"Quit Anyway, the state unwritable", Quit::quitAnyway}, Case{"Quit Anyway during the bank's Send", Quit::quitAnyway, true},
        Case{"Ctrl+Q in the sheet of a Cancel", Quit::ctrlQAfterCancel}, Case{"the port fails during the wait", Quit::portFails}}) {
    SCOPED_TRACE(c.name);
    const Quit how = c.how;
    ClockedShell s;
    AppDelegate& d = *s.delegate;
    std::shared_ptr<zv::SynthModule> module = s.addSlowD50(c.bankSend);
    ASSERT_TRUE(module);
    zv::SynthEditor& editor = *module->synthEditor();
    const zv::SynthPath bank{zv::sp::bank};
    const auto stateFile = editor.stateFile();
    if (how == Quit::quitAnyway) {
      std::filesystem::remove(stateFile);
      std::filesystem::create_directories(stateFile / "in the way");
    }

    // Save to Synth from the Patch window, or Send from the Patch Bank window, the musician in it.
    std::size_t from = 0;
    zv::EditorModuleWindow* held = s.startSave(module, c.bankSend, from);
    ASSERT_TRUE(held);
    zv::EditorShellController& shell = *held->controller().shellController();

    std::optional<zv::Duration> asked, lastByte;
    std::size_t packets = from;
    std::string wrongSaid;
    bool finishingSaid = false, sheetWent = false, sheetGone = false, canceled = false, broken = false;
    if (how == Quit::signal) Zorvane::quitOnTermination(*qApp);
    const int code = s.execOnClock(300s, [&](zv::Duration now) {
      const bool moved = s.fake.sentPacketCount() != packets;
      packets = s.fake.sentPacketCount();
      if (moved) lastByte = now;
      // From a moment after the quit on, the window says what it waits for, until the bank's
      // last bytes have left: the sheet may go in the step that sends them, not before.
      if (asked && now > *asked + 1s) {
        if (moved && sheetWent) sheetGone = true;
        zv::MidiCommViewController* sheet = shell.transferSheet();
        if (!sheet || !shell.presented()->isVisible()) {
          sheetWent = true;
        } else {
          const std::string says = sheet->statusLabel()->text().value_or("");
          const bool finishing = says.rfind("Finishing what is on its way...", 0) == 0;
          finishingSaid = finishingSaid || finishing;
          if (!finishing && wrongSaid.empty()) wrongSaid = says;
        }
      }
      if (how == Quit::ctrlQAfterCancel && !canceled && now >= 8s) {
        canceled = true;
        if (zv::MidiCommViewController* sheet = shell.transferSheet()) sheet->cancel();
      }
      if (how == Quit::quitAnyway && d.stateQuestion() && d.stateQuestion()->isVisible()) {
        for (QAbstractButton* button : d.stateQuestion()->buttons()) {
          if (button->text() == QStringLiteral("Quit Anyway")) button->click();
        }
      }
      if (how == Quit::portFails && asked && !broken && now > *asked + 5s) {
        broken = true;
        s.fake.failSendsAfter(100, "the port is gone");
      }
      if (asked || now < 10s) return;
      asked = now;
      switch (how) {
        case Quit::menu:
        case Quit::quitAnyway:
        case Quit::portFails: d.quitItem()->trigger(); break;
        case Quit::signal: ::kill(::getpid(), SIGTERM); break;
        case Quit::ctrlQAfterCancel: {
          QWidget* sheet = shell.presented();
          if (!sheet) break;
          QTest::keyClick(sheet->focusWidget() ? sheet->focusWidget() : sheet, Qt::Key_Q, Qt::ControlModifier);
          break;
        }
      }
    });
    if (how == Quit::signal) {
      struct sigaction plain {};
      plain.sa_handler = SIG_DFL;
      ::sigaction(SIGTERM, &plain, nullptr);
      ::sigaction(SIGINT, &plain, nullptr);
    }
    EXPECT_EQ(code, 0) << "the program did not quit";
    ASSERT_TRUE(asked && lastByte);
    const auto shown = editor.bank(bank);
    const auto key = editor.map(bank)->layoutKey();
    module.reset();
    s.delegate.reset();

    // Nothing moves the clock once the loop has ended: what arrived, arrived before the quit.
    FakeD50 d50;
    d50.hear(s.wireSince(from));
    if (how == Quit::portFails) {
      // The bank did not arrive: what the module shows is the bank as it was.
      EXPECT_LT(d50.dataSets, 112);
      EXPECT_NE(shown->patch(0)->name(), "LEFT WHOLE");
      continue;
    }
    EXPECT_GT(*lastByte, 100s) << "the bank went faster than its port's pace";
    EXPECT_FALSE(sheetGone) << "the window's sheet went while the bank was still leaving";
    EXPECT_TRUE(finishingSaid);
    EXPECT_EQ(wrongSaid, "");
    EXPECT_EQ(d50.refused, 0) << "a message cut short, or not for the instrument";
    EXPECT_EQ(d50.dataSets, 112);
    // What the instrument holds is what the module shows: the bank with the saved patch.
    FakeD50 asShown;
    asShown.hear(shown->fileData(), std::nullopt);
    EXPECT_EQ(d50.memory, asShown.memory) << "the instrument holds another bank than the module shows";
    EXPECT_EQ(shown->patch(0)->name(), "LEFT WHOLE");
    if (how == Quit::quitAnyway) continue;
    const auto state = zv::readEditorState(stateFile);
    ASSERT_TRUE(state && state->count(key));
    EXPECT_EQ(state->at(key), shown->fileData()) << "the stored bank is not the one that left";
  }
}

// A Save to Synth that the MIDI system takes and never delivers, as a JACK server stopped while
// the patch is on its way, then Quit: the quit waits for the patch until its port counts as
// stalled. A start of the program made meanwhile is told that this copy is ending, waits for it,
// and runs once it has ended.
TEST(LongSendQuit, AStartWhileTheQuitWaitsOnASendWaitsForTheEndAndThenRuns) {
  ClockedShell s;
  AppDelegate& d = *s.delegate;
  const std::shared_ptr<zv::SynthModule> module = s.addSlowD50(false);
  ASSERT_TRUE(module);
  AnsweringCopy copy(s);
  ASSERT_TRUE(copy.holds);
  const SingleCopy::Options& copyOptions = copy.options;
  // At the port's full pace: the quit's wait is the stall, not the bank's time on the wire.
  d.prefsManager().handle(zv::ZVPrefsManager::Action::setBytesPerSec(3125, d50Port));
  s.fake.holdSends(true);
  std::size_t from = 0;
  ASSERT_TRUE(s.startSave(module, false, from));

  SingleCopy later(copyOptions);
  zv::ConsoleCapture console;
  std::future<SingleCopy::Claim> claimed;
  std::optional<zv::Duration> asked;
  bool ranDuringTheQuit = false;
  const int code = s.execOnClock(60s, [&](zv::Duration now) {
    if (!asked && now >= 1s) {
      asked = now;
      d.quitItem()->trigger();
      return;
    }
    if (!asked) return;
    if (now >= *asked + 1s && !claimed.valid()) claimed = std::async(std::launch::async, [&later] { return later.claim(); });
    if (claimed.valid() && claimed.wait_for(0s) == std::future_status::ready) ranDuringTheQuit = true;
  });
  ASSERT_EQ(code, 0) << "the program did not quit";
  ASSERT_TRUE(claimed.valid()) << "the quit did not wait for the patch";
  EXPECT_FALSE(ranDuringTheQuit) << "the start made during the quit did not wait for its end";
  const std::string waits = "Zorvane is ending with the settings in " + copyOptions.folder.string() + " (process " +
                            std::to_string(QCoreApplication::applicationPid()) + "): this start waits for it";
  const auto said = [&] {
    const auto lines = console.lines();
    return std::find(lines.begin(), lines.end(), waits) != lines.end();
  };
  // What the program's end does after its loop, and then its process ends.
  EXPECT_TRUE(zv::testing::processEventsUntil(said, 2s)) << "the start did not say that it waits";
  EXPECT_EQ(claimed.wait_for(0s), std::future_status::timeout) << "the start did not wait for the end";
  s.delegate.reset();
  copy.first.release();
  ASSERT_EQ(claimed.wait_for(3s), std::future_status::ready) << "the start still waits after the end";
  EXPECT_EQ(claimed.get(), SingleCopy::Claim::first) << "the start did not run after the end";
  for (const auto& line : console.lines()) EXPECT_EQ(line.find("already running"), std::string::npos) << line;
}

// The bank's Save to Synth from the Patch window, the window closed (the bank goes on: it is one
// object), then the modules window, the last one: the program quits, and waits some two minutes
// for the bank. From the close on a window is on the screen that says which module's send the
// quit waits for and how far it is: the modules window comes back and says so in its notice bar.
// It comes back again after the window manager's close. A second start of the program meanwhile
// is told that this copy is ending, and brings forward none of its windows. The program ends once
// the bank has left, every message whole.
TEST(LongSendQuit, AQuitWithNoWindowOpenShowsAWindowThatSaysWhatItWaitsFor) {
  ClockedShell s;
  AppDelegate& d = *s.delegate;
  const std::shared_ptr<zv::SynthModule> module = s.addSlowD50(false);
  ASSERT_TRUE(module);
  const std::string name = d.moduleManager().state().moduleItem(module->uuid())->name;
  QWidget* modulesWindow = d.windows().myModulesWindow();
  ASSERT_TRUE(modulesWindow && modulesWindow->isVisible()) << "the modules window did not open at start";
  std::size_t from = 0;
  zv::EditorModuleWindow* held = s.startSave(module, false, from);
  ASSERT_TRUE(held);
  QPointer<QWidget> patchWindow = held->window();

  // This copy answers later starts as the program does.
  AnsweringCopy copy(s);
  ASSERT_TRUE(copy.holds);
  const SingleCopy::Options& copyOptions = copy.options;
  SingleCopy later(copyOptions);
  ASSERT_EQ(later.claim(), SingleCopy::Claim::held);
  std::future<bool> forward;

  const std::regex says(std::string(QuitWaitNotice::leadText) + "\n" + name +
                        R"(: Finishing what is on its way\.\.\. \((\d+) of (\d+) bytes sent\))");
  std::optional<zv::Duration> asked, closedAgain, lastByte;
  std::size_t packets = from;
  std::vector<int> counts;
  int total = 0;
  // The first thing seen amiss, and that again once bytes left after it.
  std::string seen, gap;
  bool shot = false;
  const int code = s.execOnClock(300s, [&](zv::Duration now) {
    const bool moved = s.fake.sentPacketCount() != packets;
    packets = s.fake.sentPacketCount();
    if (moved) lastByte = now;
    if (patchWindow && patchWindow->isVisible() && now >= 5s) patchWindow->close();
    if (!asked && now >= 6s) {
      asked = now;
      modulesWindow->close();
      return;
    }
    if (!asked) return;
    // From the step after the quit on, while the bank leaves: a window is shown, and the modules
    // window says what the quit waits for. What is seen once the last bytes have left is no gap:
    // the program may end then.
    if (moved && !seen.empty()) gap = seen;
    const zv::NoticeBar* bar = zv::NoticeBar::of(modulesWindow);
    const std::string text = bar ? bar->text(QuitWaitNotice::topic) : "";
    std::smatch count;
    if (!Zorvane::anyApplicationWindowOpen() || !modulesWindow->isVisible()) {
      if (seen.empty()) seen = "no window";
    } else if (!std::regex_match(text, count, says)) {
      if (seen.empty()) seen = "the modules window says \"" + text + "\"";
    } else {
      counts.push_back(std::stoi(count[1]));
      total = std::stoi(count[2]);
    }
    if (now >= *asked + 20s && !forward.valid()) {
      forward = std::async(std::launch::async, [&later] { return later.askForward(5s); });
    }
    if (now >= *asked + 30s && !shot) {
      shot = true;
      QDir().mkpath(ZV_SCREENSHOT_DIR);
      EXPECT_TRUE(modulesWindow->grab().save(QString(ZV_SCREENSHOT_DIR) + "/quit-waits-for-the-bank.png"));
    }
    if (now >= *asked + 40s && !closedAgain) {
      closedAgain = now;
      modulesWindow->close();
    }
  });
  EXPECT_EQ(code, 0) << "the program did not quit";
  ASSERT_TRUE(forward.valid());
  EXPECT_FALSE(forward.get()) << "the copy that is ending was asked to bring its windows forward";
  ASSERT_TRUE(asked && lastByte);
  EXPECT_GT(*lastByte - *asked, 90s) << "the bank went faster than its port's pace";
  EXPECT_EQ(gap, "") << "while the bank was still leaving";
  const Bytes wire = s.wireSince(from);
  // The count is the bank's own, and it rose as the bank left.
  EXPECT_EQ(total, static_cast<int>(wire.size()));
  ASSERT_GT(counts.size(), 100u);
  EXPECT_TRUE(std::is_sorted(counts.begin(), counts.end()));
  EXPECT_LT(counts.front(), total / 2);
  EXPECT_GT(counts.back(), total * 9 / 10);
  s.delegate.reset();

  FakeD50 d50;
  d50.hear(wire);
  EXPECT_EQ(d50.refused, 0) << "a message cut short, or not for the instrument";
  EXPECT_EQ(d50.dataSets, 112);
}

// The bank's Save to Synth from the D-50's Patch window, a DX7's Voice window opened and in
// front, the Patch window closed (the bank goes on: it is one object), then Quit: the program
// waits half a minute for the bank, and from the Quit on every shown window says which
// module's send it waits for and how far it is; so does the DX7's Voice Bank window opened
// during the wait. Once with the modules window closed before, once with it open behind.
TEST(LongSendQuit, AQuitSaysWhatItWaitsForInTheWindowsOfAModuleThatSendsNothing) {
  for (const bool modulesWindowOpen : {false, true}) {
    SCOPED_TRACE(modulesWindowOpen ? "the modules window behind" : "the modules window closed");
    ClockedShell s;
    AppDelegate& d = *s.delegate;
    const std::shared_ptr<zv::SynthModule> module = s.addSlowD50(false);
    ASSERT_TRUE(module);
    // Some 30 s for the bank: long enough to hear what the windows say over many readings.
    d.prefsManager().handle(zv::ZVPrefsManager::Action::setBytesPerSec(1000, d50Port));
    const std::string name = d.moduleManager().state().moduleItem(module->uuid())->name;
    d.moduleManager().handle(zv::SynthModuleManager::Action::addModule("omberly.dx7"));
    const std::string dx7Uuid = d.moduleManager().state().items.back().uuid;
    std::shared_ptr<zv::SynthModule> dx7;
    ASSERT_TRUE(s.runUntil([&] {
      dx7 = d.moduleManager().state().module(dx7Uuid);
      return dx7 && dx7->synthEditor()->loaded().value();
    }));
    const auto dx7Window = [&](const zv::SynthPath& path) -> QWidget* {
      const auto at = dx7->moduleTruss()->indexPath(path);
      if (!at) return nullptr;
      d.windows().showModuleWindow(dx7, *at);
      auto& windows = dynamic_cast<DocumentShellWindows&>(d.windows()).documentController()->windows();
      auto* held = dynamic_cast<zv::EditorModuleWindow*>(windows.windowController(dx7, *at));
      return held ? held->window() : nullptr;
    };
    std::size_t from = 0;
    zv::EditorModuleWindow* held = s.startSave(module, false, from);
    ASSERT_TRUE(held);
    QPointer<QWidget> patchWindow = held->window();
    QWidget* voiceWindow = dx7Window({zv::sp::patch});
    ASSERT_TRUE(voiceWindow && voiceWindow->isVisible());
    voiceWindow->activateWindow();
    QWidget* modulesWindow = d.windows().myModulesWindow();
    ASSERT_TRUE(modulesWindow);

    const std::regex says(std::string(QuitWaitNotice::leadText) + "\n" + name +
                          R"(: Finishing what is on its way\.\.\. \((\d+) of (\d+) bytes sent\))");
    std::optional<zv::Duration> asked, lastByte;
    std::size_t packets = from;
    QWidget* bankWindow = nullptr;
    bool shot = false;
    int saidCount = 0;
    // The first thing seen amiss, and that again once bytes left after it.
    std::string seen, gap;
    const int code = s.execOnClock(300s, [&](zv::Duration now) {
      const bool moved = s.fake.sentPacketCount() != packets;
      packets = s.fake.sentPacketCount();
      if (moved) lastByte = now;
      // Once the bank is on its way (a window's send still waiting when it closes never starts).
      if (patchWindow && patchWindow->isVisible() && now >= 3s) {
        if (!modulesWindowOpen) modulesWindow->close();
        patchWindow->close();
      }
      if (!asked && now >= 5s) {
        asked = now;
        d.quitItem()->trigger();
        return;
      }
      if (!asked) return;
      if (now >= *asked + 10s && !bankWindow) bankWindow = dx7Window({zv::sp::bank});
      if (now >= *asked + 15s && !shot && !modulesWindowOpen) {
        shot = true;
        QDir().mkpath(ZV_SCREENSHOT_DIR);
        EXPECT_TRUE(voiceWindow->grab().save(QString(ZV_SCREENSHOT_DIR) + "/quit-waits-in-another-modules-window.png"));
      }
      // From a moment after the Quit on (the application's loop hears it first), while the bank
      // leaves, every window on the screen says what the quit waits for. What is seen once the
      // last bytes have left is no gap: the program may end then.
      if (now < *asked + 200ms) return;
      if (moved && !seen.empty()) gap = seen;
      std::vector<QWidget*> shown;
      for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && zv::NoticeBar::of(window)) shown.push_back(window);
      }
      if (shown.empty() && seen.empty()) seen = "no window";
      for (QWidget* window : shown) {
        const std::string text = zv::NoticeBar::of(window)->text(QuitWaitNotice::topic);
        if (std::regex_match(text, says)) {
          ++saidCount;
        } else if (seen.empty()) {
          seen = window->windowTitle().toStdString() + " says \"" + text + "\"";
        }
      }
    });
    EXPECT_EQ(code, 0) << "the program did not quit";
    ASSERT_TRUE(asked && lastByte);
    EXPECT_GT(*lastByte - *asked, 20s) << "the bank went faster than its port's pace";
    EXPECT_EQ(gap, "") << "while the bank was still leaving";
    EXPECT_TRUE(bankWindow) << "the Voice Bank window did not open during the wait";
    EXPECT_GT(saidCount, 500);
    s.delegate.reset();
    FakeD50 d50;
    d50.hear(s.wireSince(from));
    EXPECT_EQ(d50.dataSets, 112);
  }
}

}  // namespace LongSendQuitTests
