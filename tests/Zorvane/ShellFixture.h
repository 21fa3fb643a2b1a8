#pragma once

// The application delegate over fake windows, a fake MIDI system and empty user folders. The
// main thread runs the real event loop; the module list is read when the test says.

#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QTimer>
#include <QUrl>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Fixtures/TempHome.h"
#include "ZVAPI/Midi/MidiMessage.h"
#include "ZVAPI/Vocabulary/SynthPathItem.h"
#include "ZVCore/Editor/SynthEditor.h"
#include "ZVCore/Kernel/BoundedClose.h"
#include "ZVCore/Kernel/Qt/MainThreadExecutor.h"
#include "ZVCore/Kernel/VirtualScheduler.h"
#include "ZVCore/Midi/FakeMidiService.h"
#include "ZVCore/Midi/MidiControl.h"
#include "ZVCore/Modules/SynthModule.h"
#include "ZVCore/Modules/SynthModuleManager.h"
#include "Zorvane/AppDelegate.h"
#include "Zorvane/DocumentWindows.h"
#include "Zorvane/ShellWindows.h"

namespace Zorvane::testing {

/// Runs the application's loop until the program quits, and 1 when it has not within `limit`.
/// The guard ends with the loop: a single-shot timer left behind would end a loop of a later
/// case or test of the same program, one that has nothing to do with it.
inline int execWithin(std::chrono::milliseconds limit) {
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
  guard.start(limit);
  return QApplication::exec();
}

/// An editor window of any kind; a patch editor when made so. Records what reaches it.
class FakeEditorWindow final : public ShellEditorWindow, public ShellPatchEditorWindow {
 public:
  FakeEditorWindow(std::shared_ptr<zv::SynthModule> module, bool isPatchEditor, bool keyboardToggle = true)
      : module_(std::move(module)), isPatchEditor_(isPatchEditor), keyboardToggle_(keyboardToggle) {}

  std::shared_ptr<zv::SynthModule> module() const override { return module_; }
  void didBecomeKey() override { ++becameKey; }
  ShellPatchEditorWindow* patchEditor() override { return isPatchEditor_ ? this : nullptr; }

  void handleMidi(const zv::MidiMessage& message) override {
    played.push_back(message);
    playThreads.push_back(std::this_thread::get_id());
  }
  std::optional<zv::SynthPath> handleLearnControlMessage(const zv::MidiControlEvent& event) override {
    learnAsked.push_back(event);
    return learning;
  }
  bool hasKeyboardToggle() const override { return keyboardToggle_; }
  bool playToggle() const override { return keys; }
  void toggleKeys() override { keys = !keys; }

  std::vector<zv::MidiMessage> played;
  std::vector<std::thread::id> playThreads;
  std::vector<zv::MidiControlEvent> learnAsked;
  /// What a control event teaches the window, when it is learning.
  std::optional<zv::SynthPath> learning;
  bool keys = false;
  int becameKey = 0;

 private:
  std::shared_ptr<zv::SynthModule> module_;
  bool isPatchEditor_;
  bool keyboardToggle_;
};

/// The windows as the test sets them up; every call is logged.
class FakeShellWindows final : public ShellWindows {
 public:
  explicit FakeShellWindows(std::vector<std::string>& log) : log_(log) { log_.push_back("windows"); }

  void setModuleManager(zv::SynthModuleManager* manager) override {
    manager_ = manager;
    log_.push_back("setModuleManager");
  }
  zv::SynthModuleManager* moduleManager() const override { return manager_; }
  void showMyModulesWindow() override {
    ++modulesWindowShown;
    log_.push_back("showMyModulesWindow");
  }
  bool anyWindowOpen() const override { return windowOpen; }
  ShellEditorWindow* keyEditorWindow() const override { return key; }
  std::optional<std::string> keyModulesWindowSelection() const override { return modulesWindowSelection; }
  void showModuleWindow(const std::shared_ptr<zv::SynthModule>& module, const std::vector<int>& indexPath) override {
    opened.emplace_back(module, indexPath);
  }

  bool windowOpen = false;
  ShellEditorWindow* key = nullptr;
  std::optional<std::string> modulesWindowSelection;
  int modulesWindowShown = 0;
  std::vector<std::pair<std::shared_ptr<zv::SynthModule>, std::vector<int>>> opened;

 private:
  std::vector<std::string>& log_;
  zv::SynthModuleManager* manager_ = nullptr;
};

struct ShellFixture {
  zv::testing::TempHome home;
  /// The module list's reading runs only when the test advances this.
  zv::VirtualScheduler listReading;
  std::unique_ptr<zv::MainThreadExecutor> main = std::make_unique<zv::MainThreadExecutor>();
  zv::FakeMidiService fake;
  /// Where the delegate closes the MIDI system at its end, when the test makes one.
  std::optional<zv::BoundedClose> midiClose;
  std::vector<std::string> log;
  std::vector<QUrl> openedURLs;
  FakeShellWindows* windows = nullptr;
  std::unique_ptr<AppDelegate> delegate;
  bool listLoaded = false;
  zv::Disposable loadWatch;
  /// The file choosers of the program's own windows, when the test answers them.
  std::optional<DocumentShellWindows::Dialogs> dialogs;

  ~ShellFixture() {
    loadWatch.dispose();
    delegate.reset();
    // A close the delegate left waiting ends once the system answers.
    fake.answerAgain();
    midiClose.reset();
    main.reset();
  }

  /// The delegate; with `realWindows` it shows the program's own modules window.
  AppDelegate& make(bool realWindows = false) {
    auto* logged = &log;
    auto** kept = &windows;
    auto* urls = &openedURLs;
    std::function<std::unique_ptr<ShellWindows>()> makeWindows;
    if (!realWindows) {
      makeWindows = [logged, kept]() -> std::unique_ptr<ShellWindows> {
        auto made = std::make_unique<FakeShellWindows>(*logged);
        *kept = made.get();
        return made;
      };
    } else if (dialogs) {
      makeWindows = [executor = main.get(), answers = *dialogs]() -> std::unique_ptr<ShellWindows> {
        return std::make_unique<DocumentShellWindows>(*executor, nullptr, answers);
      };
    }
    auto openURL = [urls](const QUrl& url) {
      urls->push_back(url);
      return true;
    };
    delegate = std::make_unique<AppDelegate>(AppDelegate::Options{.makeWindows = std::move(makeWindows),
                                                                  .main = *main,
                                                                  .midiService = &fake,
                                                                  .processWideManagers = false,
                                                                  .background = &listReading.executor("background"),
                                                                  .openURL = std::move(openURL),
                                                                  .midiClose = midiClose ? &*midiClose : nullptr});
    loadWatch = delegate->moduleManager().output().subscribe([loaded = &listLoaded](const zv::SynthModuleManager::Output& pair) {
      for (const auto& event : pair.events) {
        if (event.as<zv::SynthModuleManager::Event::Loaded>()) *loaded = true;
      }
    });
    return *delegate;
  }

  /// Reads the module list (empty unless the test wrote one) and waits for it to arrive.
  bool readList() {
    listReading.advanceBy(std::chrono::seconds(0));
    return zv::testing::processEventsUntil([this] { return listLoaded; });
  }

  AppDelegate& launch(bool realWindows = false) {
    make(realWindows);
    readList();
    delegate->applicationWillFinishLaunching();
    delegate->applicationDidFinishLaunching();
    return *delegate;
  }

  zv::SynthModuleManager& manager() const { return delegate->moduleManager(); }

  /// A new module of the model, named; answers its uuid.
  std::string addModule(const std::string& name, const std::string& moduleId = "omberly.dx7") {
    manager().handle(zv::SynthModuleManager::Action::addModule(moduleId));
    const std::string uuid = manager().state().items.back().uuid;
    manager().handle(zv::SynthModuleManager::Action::setName(name, uuid));
    return uuid;
  }

  /// Whether the module of `uuid` is there with its editor loaded within `limit`.
  bool waitLoaded(const std::string& uuid, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    return zv::testing::processEventsUntil(
        [&] {
          const auto module = manager().state().module(uuid);
          return module && module->synthEditor()->loaded().value();
        },
        limit);
  }

  /// Sets the module's MIDI out to `destination` and answers whether its editor holds that
  /// destination's send channel within `limit`: the engine connects it on a later turn, and
  /// what the editor sends before then has nowhere to go.
  bool connectOut(const std::string& uuid, std::int32_t destination, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    manager().handle(zv::SynthModuleManager::Action::setMidiOut(destination, uuid));
    return zv::testing::processEventsUntil(
        [&] {
          const auto module = manager().state().module(uuid);
          return module && module->midiOutSubscription() && module->sendChannelDestination() == destination;
        },
        limit);
  }

  /// Runs the main thread's queue up to what is queued now: tasks queued meanwhile wait.
  void turn() {
    bool reached = false;
    main->post([flag = &reached] { *flag = true; });
    zv::testing::processEventsUntil([&] { return reached; });
  }

  /// Quits as the program does: the application hears the quit, then every window closes, then
  /// the delegate ends; `make` starts again on the same folders.
  void quit() {
    QEvent quitEvent(QEvent::Quit);
    QCoreApplication::sendEvent(qApp, &quitEvent);
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (window->isVisible()) window->close();
    }
    turn();
    loadWatch.dispose();
    delegate.reset();
    listLoaded = false;
  }

  /// The titles of the Windows menu's items after the divider's follower: the module entries.
  std::vector<std::string> moduleEntryTitles() const {
    std::vector<std::string> titles;
    const auto actions = delegate->windowsMenu()->actions();
    const auto divider = actions.indexOf(delegate->modulesSubMenuDivider());
    for (auto k = divider + 2; k < actions.size(); ++k) titles.push_back(actions[k]->text().toStdString());
    return titles;
  }
};

}  // namespace Zorvane::testing
