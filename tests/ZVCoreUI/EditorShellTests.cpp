/*
 * Checks an EditorShellController from outside on a clock that the tests move by hand. Statuses
 * pushed through a subject decide when a transfer sheet or a notice is presented, and each time
 * limit is probed just before and just after it. Other tests send key events and read the MIDI
 * bytes that result, swap the editor for the overview, and reopen a split whose widths were kept
 * in the settings file. ShellFixture ties the parts together: the shell subscribes once, and every
 * status after that goes through push so that it has arrived before the next expectation.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QSettings>
#include <QSplitter>
#include <chrono>
#include <memory>
#include <vector>

#include "ModuleFixture.h"
#include "ZVCore/Kernel/Subject.h"
#include "ZVCore/Modules/ZVOptions.h"
#include "ZVCore/UI/ViewController.h"
#include "ZVCore/UI/Windows/EditorShellController.h"
#include "ZVCore/UI/Windows/MidiCommViewController.h"
#include "ZVCore/UI/Windows/PlayPanel.h"
#include "ZVCore/UI/ZVLabel.h"

// Names of this file stay its own where test files are compiled together.
namespace EditorShellTests {

using namespace zv;
using namespace std::chrono_literals;
using zv::testing::PlayModuleFixture;

namespace {

const SynthPath patchPath{sp::patch};

// The sysex is an empty one; what counts is the pause paired with it, which makes up the estimate
// in totalTime.
RxMidi::Command slowSend(double seconds) {
  return RxMidi::Command::sendMulti({{MidiMessage::sysex({0xF0, 0xF7}), seconds}});
}
// The default request has bytes between F0 and F7. A test that needs an instrument that cannot be
// asked passes the bare pair F0 F7 instead.
RxMidi::Command quickFetch(Bytes request = {0xF0, 0x7D, 0x01, 0xF7}) {
  return RxMidi::Command::nufetch({RxMidi::FetchCommand::requestMsg(MidiMessage::sysex(std::move(request)), RxMidi::FetchIntent::eq(10))},
                                  {}, nullptr);
}

// Members are destroyed in reverse order, so the shell goes before the status subject and the
// module it works with. The key callback captures this, so a fixture has to stay where it was
// built.
struct ShellFixture {
  PlayModuleFixture f;
  BehaviorSubject<RxMidi::Status> status{RxMidi::Status::idle()};
  std::unique_ptr<EditorShellController> shell = std::make_unique<EditorShellController>(f.main);
  bool key = true;
  ShellFixture() {
    // The lambda reads the flag when the shell asks, not when it is set up, so a test can change
    // it between the start of a command and its timer.
    shell->setIsKeyWindow([this] { return key; });
    shell->view();
    // The subject already holds the idle status; advancing by zero lets that first delivery run
    // before a test begins.
    shell->observeStatus(status.asObservable());
    f.clock.advanceBy(0s);
  }
  void push(RxMidi::Status s) {
    // Delivery goes through the clock, so without the advance by zero the expectations would look
    // at the shell before it had heard the status.
    status.onNext(std::move(s));
    f.clock.advanceBy(0s);
  }
};

TEST(EditorShell, TransferSheetOnlyForSlowCommands) {
  {
    // Estimated at 1 s and done at 0.5 s: no sheet.
    ShellFixture s;
    const auto cmd = slowSend(1.0);
    // Pins the case to the short side of the limit: 1 s of estimate must not exceed 2 s.
    ASSERT_LE(cmd.totalTime(), 2.0);
    s.push(RxMidi::Status::started(cmd, 0));
    s.f.clock.advanceBy(500ms);
    s.push(RxMidi::Status::nufinished(cmd, nullptr, 0));
    // Runs well past the 2 s mark, so a timer left over from the finished command would have shown
    // its sheet by now.
    s.f.clock.advanceBy(3s);
    EXPECT_EQ(s.shell->presented(), nullptr);
  }
  {
    // A quick fetch shows the notice, gone 0.3 s after the end.
    ShellFixture s;
    s.push(RxMidi::Status::started(quickFetch(), 0));
    // No time passes between start and end, yet the notice must still appear and stay readable for
    // a moment.
    s.push(RxMidi::Status::nufinished(quickFetch(), nullptr, 0));
    ASSERT_NE(s.shell->presented(), nullptr);
    EXPECT_EQ(s.shell->transferSheet(), nullptr);
    // 290 ms and then 20 ms more bracket the limit of 300 ms: still there at 290, gone at 310.
    s.f.clock.advanceBy(290ms);
    EXPECT_NE(s.shell->presented(), nullptr);
    s.f.clock.advanceBy(20ms);
    EXPECT_EQ(s.shell->presented(), nullptr);
  }
  {
    // A fetch of an instrument that cannot be asked: the sheet that says to start the dump on
    // it comes at once.
    ShellFixture s;
    s.push(RxMidi::Status::started(quickFetch({0xF0, 0xF7}), 0));
    s.f.clock.advanceBy(10ms);
    EXPECT_NE(s.shell->transferSheet(), nullptr);
  }
  {
    // Estimated at 5 s: the sheet after 0.01 s, following the editor; a new start during
    // the dismissal keeps it.
    ShellFixture s;
    const auto cmd = slowSend(5.0);
    s.push(RxMidi::Status::started(cmd, 0));
    // 9 ms and then 1 ms more pin the delay at exactly 10 ms.
    s.f.clock.advanceBy(9ms);
    EXPECT_EQ(s.shell->transferSheet(), nullptr);
    s.f.clock.advanceBy(1ms);
    ASSERT_NE(s.shell->transferSheet(), nullptr);
    s.push(RxMidi::Status::failed());
    s.f.clock.advanceBy(200ms);
    // The failure has begun to close the sheet 200 ms earlier. The second that follows outlasts
    // the dismissal, so a sheet still present was kept by the new start.
    s.push(RxMidi::Status::started(cmd, 0));
    s.f.clock.advanceBy(1s);
    EXPECT_NE(s.shell->transferSheet(), nullptr);
    s.push(RxMidi::Status::canceled());
    s.f.clock.advanceBy(300ms);
    EXPECT_EQ(s.shell->presented(), nullptr);
  }
  {
    // The window becoming key again (a menu closed, a click back into it) before the sheet is
    // due shows none: a knob's short send would flash one that takes the keys. Once due, and
    // still running, it shows.
    ShellFixture s;
    const auto cmd = slowSend(1.0);
    s.push(RxMidi::Status::started(cmd, 0));
    s.f.clock.advanceBy(50ms);
    s.shell->showMidiProgress();
    EXPECT_EQ(s.shell->presented(), nullptr);
    // 50 ms and 1950 ms add up to 2 s since the start. The command was estimated at 1 s but has
    // not reported its end, so the sheet is now due.
    s.f.clock.advanceBy(1950ms);
    EXPECT_NE(s.shell->transferSheet(), nullptr);
  }
  {
    // Not the key window when the timer fires: no sheet for that command.
    ShellFixture s;
    s.key = false;
    s.push(RxMidi::Status::started(slowSend(5.0), 0));
    s.f.clock.advanceBy(10ms);
    // Being key again afterwards must not bring back a sheet that was passed over when its timer
    // fired at 10 ms.
    s.key = true;
    s.f.clock.advanceBy(3s);
    EXPECT_EQ(s.shell->presented(), nullptr);
  }
}

// The key code is 0, so only the text tells which key it is. sendEvent delivers at once and does
// not take ownership, which is why the event can live on the stack.
void key(QWidget* w, QEvent::Type type, const QString& chars, bool autoRepeat = false) {
  QKeyEvent e(type, 0, Qt::NoModifier, chars, autoRepeat);
  QApplication::sendEvent(w, &e);
}

TEST(EditorShell, ComputerKeysPlayThePanel) {
  ShellFixture s;
  auto* play = new PlayAdornedController(new ViewController, new BasicKeysViewController, *s.f.engine);
  play->set(s.f.module, patchPath);
  s.shell->set(s.f.module, patchPath);
  s.shell->addEditorController(play);
  ASSERT_NE(s.shell->keysController(), nullptr);
  EXPECT_EQ(s.shell->playToggleIndex(), 1);
  auto* keys = s.shell->keysController()->keysControl();
  // The shell is not shown in this test, so the keys are sized and laid out by hand.
  keys->resize(500, 60);
  keys->doLayout();
  QWidget* view = s.shell->view();

  ZVOptions::setComputerMIDIKeyboardEnabled(true);
  EXPECT_TRUE(s.shell->keyDown(QKeyEvent(QEvent::KeyPress, 0, Qt::NoModifier, "a")));
  key(view, QEvent::KeyPress, "a", true);
  key(view, QEvent::KeyRelease, "a", true);
  key(view, QEvent::KeyPress, "a", true);
  key(view, QEvent::KeyRelease, "a");
  // One press and one release give exactly two messages, whatever auto-repeat adds between them.
  // 0x94 is a note on for channel 5 (0x90 plus 4) with note 48 at velocity 100, and 0x84 is the
  // matching note off.
  EXPECT_EQ(s.f.sent(), (std::vector<Bytes>{{0x94, 48, 100}, {0x84, 48, 0}}));
  EXPECT_FALSE(s.shell->keyDown(QKeyEvent(QEvent::KeyPress, 0, Qt::NoModifier, "z")));
  // The option is static, not part of the fixture, so it is switched off again; the same letter is
  // then refused.
  ZVOptions::setComputerMIDIKeyboardEnabled(false);
  EXPECT_FALSE(s.shell->keyDown(QKeyEvent(QEvent::KeyPress, 0, Qt::NoModifier, "a")));
}

TEST(EditorShell, BrowserAndOverviewTakeTurns) {
  ShellFixture s;
  s.shell->set(s.f.module, patchPath);
  s.shell->addEditorController(new ViewController);
  ViewController* content = s.shell->editorController();
  int made = 0;
  s.shell->setMidiMapControllerMaker([&made] {
    ++made;
    return new ViewController;
  });
  auto* split = qobject_cast<QSplitter*>(s.shell->view());
  ASSERT_TRUE(split);
  split->resize(900, 400);
  split->show();
  split->setSizes({180, 720});
  // Read back rather than assumed, since a splitter may adjust the sizes it is asked for.
  const QList<int> sizes = split->sizes();
  s.shell->showMidiMapOverview(true);
  // Asking twice must not build a second overview; the counter stays at 1.
  s.shell->showMidiMapOverview(true);
  EXPECT_EQ(made, 1);
  EXPECT_NE(s.shell->editorController(), content);
  ASSERT_GE(split->sizes().size(), 2);
  EXPECT_EQ(split->sizes().mid(0, 2), sizes) << "the overview takes the editor's place, the library keeps its width";
  s.shell->showMidiMapOverview(false);
  EXPECT_EQ(s.shell->editorController(), content);
  EXPECT_EQ(split->sizes(), sizes);
  split->hide();

  EXPECT_TRUE(s.shell->isBrowserShown());
  s.shell->showBrowser(false);
  EXPECT_FALSE(s.shell->isBrowserShown());
  s.shell->showBrowser(true);
  EXPECT_TRUE(s.shell->isBrowserShown());
}

TEST(EditorShell, ALibraryKeptShutOpensHiddenAndShowsAtTheDefaultWidth) {
  PlayModuleFixture f;
  const std::string name = "EditorShellTests___splits2";
  {
    // The split as a drag to the end left it, kept as the split keeps itself.
    QSplitter dragged;
    dragged.addWidget(new QWidget);
    dragged.addWidget(new QWidget);
    dragged.resize(900, 400);
    dragged.setSizes({0, 900});
    // The temporary QSettings is destroyed at the end of this statement, which writes the value to
    // the file before a shell reads it.
    QSettings(QString::fromStdString(ZVOptions::settingsFile().string()), QSettings::IniFormat)
        .setValue(QString::fromStdString(name), dragged.saveState());
  }
  auto open = [&] {
    auto* browser = new ViewController;
    browser->view()->setMinimumWidth(80);
    auto shell = std::make_unique<EditorShellController>(f.main, browser);
    shell->set(f.module, patchPath);
    shell->addEditorController(new ViewController);
    auto* split = qobject_cast<QSplitter*>(shell->view());
    split->resize(900, 400);
    split->show();
    return shell;
  };
  auto shell = open();
  int changes = 0;
  // Set before the autosave name, because giving the name restores the kept split and that already
  // counts as the first change.
  shell->setBrowserShownChanged([&changes] { ++changes; });
  shell->setAutosaveName(name);
  EXPECT_FALSE(shell->isBrowserShown());
  EXPECT_EQ(changes, 1);
  EXPECT_FALSE(shell->browser()->view()->isEnabled()) << "a library out of sight takes nothing";
  shell->showBrowser(true);
  EXPECT_TRUE(shell->isBrowserShown());
  EXPECT_EQ(changes, 2);
  // The kept width is 0, which is no width to go back to, so the default is used.
  EXPECT_EQ(qobject_cast<QSplitter*>(shell->view())->sizes().value(0), EditorShellController::browserDefaultWidth);
  // The first shell is gone before the second opens, so what the second shows comes from the
  // settings.
  shell.reset();
  // Shown again, it is kept shown.
  auto again = open();
  again->setAutosaveName(name);
  EXPECT_TRUE(again->isBrowserShown());
}

/// A browser that finds its folder itself.
struct PathBrowser : ViewController, ModulePathBrowser {
  std::vector<SynthPath> paths;
  void set(std::shared_ptr<SynthModule> module, const SynthPath& path) override {
    // Calls without a module are not recorded, so the list holds just the paths that came with
    // one.
    if (module) paths.push_back(path);
  }
};

TEST(EditorShell, ABrowserThatFindsItsFolderIsGivenTheModuleAndPath) {
  ShellFixture s;
  auto* browser = new PathBrowser;
  // A shell of its own, since the fixture builds its shell without a browser.
  EditorShellController shell(s.f.main, browser);
  shell.view();
  shell.set(s.f.module, patchPath);
  EXPECT_EQ(browser->paths, (std::vector<SynthPath>{patchPath}));
}

}  // namespace
}  // namespace EditorShellTests
