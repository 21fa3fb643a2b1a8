#pragma once

#include <QAction>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ZVAPI/Midi/MidiMessage.h"
#include "ZVCore/Kernel/Clock.h"
#include "ZVCore/Kernel/Disposable.h"
#include "ZVCore/Midi/MidiControl.h"
#include "ZVCore/Modules/SynthModuleManager.h"
#include "ZVCore/UI/ActionDispatch.h"
#include "Zorvane/ShellWindows.h"

class QAbstractButton;
class QMainWindow;
class QMenu;
class QMessageBox;
class QWidget;

namespace zv {
class BoundedClose;
class Executor;
class ExtMidiManager;
class MidiService;
class MidiSystemNotice;
class PatchManager;
class ThreadExecutor;
class ZVMidiEngine;
class ZVPrefsManager;
}  // namespace zv

namespace Zorvane {

class EditorSetupMenu;
class PrefsWindow;
class QuitWaitNotice;

/// The application: makes the shared managers in order, registers every module description,
/// keeps the menus in step with the module list and the key window, and hands external MIDI
/// to the key patch editor and to the modules. Lives as long as the program runs; everything
/// here happens on the main thread.
class AppDelegate : public QObject, public zv::ActionResponder, public zv::MenuItemValidation {
 public:
  /// An entry of the Windows menu standing for one module of the list.
  class ModuleMenuItem : public QAction {
   public:
    ModuleMenuItem(const QString& title, std::string uuid, QObject* parent);
    const std::string& uuid() const { return uuid_; }

   private:
    std::string uuid_;
  };

  struct Options {
    /// Makes the document controller and the application's windows; called before anything
    /// else is made.
    std::function<std::unique_ptr<ShellWindows>()> makeWindows;
    /// The main thread's executor: deferred menu work, the managers' timers and external MIDI
    /// land there.
    zv::Executor& main;
    /// The MIDI system; none: the one the environment selects.
    zv::MidiService* midiService = nullptr;
    /// The program's own preferences and storage managers, made on first use and kept for the
    /// process. Without: managers of this delegate's own, on the current user folders.
    bool processWideManagers = true;
    /// Where the module list is read at start; none: a thread of the delegate's own.
    zv::Executor* background = nullptr;
    /// Where the MIDI engine reduces, the clock its senders pace by, and the modules' command
    /// queues; none: threads of their own. Taken only with a given MIDI system.
    zv::Executor* midiActions = nullptr;
    zv::Executor* midiTimer = nullptr;
    zv::Executor* commands = nullptr;
    /// Opens the manual's address in the user's browser.
    std::function<bool(const QUrl&)> openURL;
    /// Called once, on the main thread, as the program's end begins: from the Quit on, whatever
    /// the end still waits for, nothing stops it.
    std::function<void()> endBegins;
    /// Where the MIDI system is closed at the end, once everything else is written and ended,
    /// for as long as it answers (`midiSystemPatience` in the program); none: here, for as long
    /// as the system takes.
    zv::BoundedClose* midiClose = nullptr;
  };

  /// How long the MIDI system's close at the end may go without a port closed before the
  /// program ends without it: far longer than a port takes on a busy machine with a system that
  /// answers.
  static constexpr zv::Duration midiSystemPatience = std::chrono::seconds(2);
  /// The title of the keyboard item when the key patch editor shows its keyboard.
  static constexpr const char* showKeyboardTitle = "Show Keyboard";
  static constexpr const char* hideKeyboardTitle = "Hide Keyboard";
  /// The application setting that holds the manual's address, and its value when unset.
  static constexpr const char* helpURLKey = "ZorvaneHelpURL";
  static constexpr const char* defaultHelpURL = "https://zorvane.org/manual/";
  /// What a quit says when an editor's state cannot be written.
  static constexpr const char* stateNotSavedText = "The state of some editors could not be saved.";

  /// Makes, in order: the windows (with the document controller), the preferences and storage
  /// managers, the MIDI engine, the module manager (which starts reading the module list in
  /// the background), the external MIDI manager; then the menus.
  explicit AppDelegate(Options options);
  ~AppDelegate() override;
  AppDelegate(const AppDelegate&) = delete;
  AppDelegate& operator=(const AppDelegate&) = delete;

  /// Registers the providers and hands the module manager to the windows.
  void applicationWillFinishLaunching();
  /// Appearance, keyboard item, external MIDI, the module list's menus, key-window tracking;
  /// then the modules window when no window is open.
  void applicationDidFinishLaunching();

  // ---- Menu actions ----

  void showZorvaneHelp();
  void showPrefs();
  void showMyModulesWindow();
  /// `sender` is an item of a module's submenu.
  void showModuleWindow(QObject* sender);
  void currentModuleItemChanged();
  void keyWindowChanged();
  void toggleInAppKeyboard();
  void toggleComputerMIDIKeyboardOption();
  void updateComputerMIDIKeyboardItem();
  /// Closes the key window, as its frame's close button does.
  void performClose();
  /// A termination request (a signal): quits as Quit does. Nobody may be there to answer the
  /// question about a state that could not be saved: while it is up, it is answered Quit Anyway.
  void terminate();
  /// Enabling and title of the keyboard item; true for every other item.
  bool validateMenuItem(QAction* item);
  /// Every item of the menu that sends an action: enabled where something on the way from
  /// `start` (the focus, by default) takes it and allows it, with its check mark and title.
  void validateMenu(QMenu* menu, QWidget* start = nullptr);

  // ---- What the key window tells ----

  ShellEditorWindow* keyEditorWindowController() const;
  std::optional<zv::SynthModuleManager::ModuleItem> currentModuleItem() const;

  // ---- The module list's menu entries ----

  void syncModulesMenu(const zv::SynthModuleManager::State& state, const std::vector<zv::SynthModuleManager::Event>& events);
  void addModuleMenuItem(const zv::SynthModuleManager::State& state, const std::string& uuid);
  void updateModuleMenuItem(const zv::SynthModuleManager::State& state, const std::string& uuid);

  // ---- External MIDI, on the main thread ----

  void forwardPlayMessage(const zv::MidiMessage& message);
  void forwardControlMessage(const zv::MidiControlEvent& event);

  // ---- Parts ----

  ShellWindows& windows() const { return *windows_; }
  zv::SynthModuleManager& moduleManager() const { return *moduleManager_; }
  zv::ExtMidiManager& extMidiManager() const { return *extMidiManager_; }
  zv::ZVPrefsManager& prefsManager() const { return *prefs_; }
  zv::ZVMidiEngine& midiEngine() const { return *midiEngine_; }
  zv::Executor& mainExecutor() const { return main_; }

  /// The menus every window's menu bar shows, in order: Zorvane, File, Edit, the module's,
  /// Window, Help. Each is named by its role ("app", "file", "edit", "module", "window",
  /// "help") for what looks for it.
  const std::vector<QMenu*>& menus() const { return menus_; }
  EditorSetupMenu* editorSetupMenu() const { return editorSetupMenu_; }
  /// The module's menu in the window's menu bar, titled after the module that window works
  /// with ("Synth" where it works with none); its items are the editor setup menu's. Null for a
  /// window without the menus.
  QMenu* moduleMenuOf(const QWidget* window) const;
  QMenu* windowsMenu() const { return windowsMenu_; }
  QAction* modulesSubMenuDivider() const { return modulesSubMenuDivider_; }
  const std::vector<ModuleMenuItem*>& moduleMenuItems() const { return moduleMenuItems_; }
  QAction* computerMIDIKeyboardItem() const { return computerMIDIKeyboardItem_; }
  QAction* keyboardItem() const { return keyboardItem_; }
  QAction* quitItem() const { return quitItem_; }
  /// The question a quit asks while an editor's state cannot be written, if it is up.
  QMessageBox* stateQuestion() const;
  PrefsWindow* prefsWindow() const;
  /// Puts the menus into the window's menu bar, once; windows shown later get them by themselves.
  void installMenus(QMainWindow* window);

  /// The manual's address as the settings hold it.
  static QString helpURL();

  // ---- The action chain ----

  bool respondsToAction(const std::string& action) const override;
  void performAction(const std::string& action, QObject* sender) override;
  void validateMenuItem(QAction& item, const std::string& action) const override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Midi;

  void buildMenus();
  /// Validates the menu as it opens, and hands the keys back to where they were as it closes.
  void watchMenu(QMenu* menu);
  QString moduleMenuTitle(const QWidget* window) const;
  /// Every window's module menu takes the name of its own module.
  void retitleModuleMenus();
  QAction* addShellAction(QMenu* menu, const QString& title, const char* actionName);
  /// An item whose action goes along the chain from the focus, to whatever takes it there.
  QAction* addChainAction(QMenu* menu, const QString& title, const char* actionName, const QKeySequence& key = {});
  void buildFileMenu();
  void buildEditMenu();
  void addMidiMapItems(QMenu* menu);
  void removeModuleMenuItem(const std::string& uuid);
  /// Before the windows close at a quit: every module stops sending, and no sheet holds the quit.
  void prepareToQuit();
  /// A quit asked for while sends run: each module's object on its way leaves whole and is
  /// applied first, however long that takes (a port that stops taking bytes fails its send);
  /// then the quit goes on. Answers whether the quit waits.
  bool holdQuit();
  void releaseQuit();
  /// Writes every module's state now; what could not be written, one line per module.
  std::vector<std::string> unwrittenStates() const;
  /// Asks whether to quit without it; before anything has ended the musician may stay, after
  /// the quit's wait only try again.
  void askToQuitWithoutState(const std::vector<std::string>& causes, bool canStay);
  /// Waits, at most `limit`, until the engine's senders hold nothing more.
  static void finishSending(const zv::ZVMidiEngine& engine, zv::Duration limit = std::chrono::seconds(5));
  QMenu* makeModuleSubmenu(const zv::BasicModuleTruss& truss, const std::string& uuid, const std::string& name);

  zv::Executor& main_;
  std::function<bool(const QUrl&)> openURL_;
  /// Emptied once called.
  std::function<void()> endBegins_;
  zv::BoundedClose* midiClose_ = nullptr;

  // Made in this order by the constructor, ended in the reverse order.
  std::unique_ptr<ShellWindows> windows_;
  std::unique_ptr<zv::ZVPrefsManager> ownPrefs_;
  std::unique_ptr<zv::PatchManager> ownPatchManager_;
  zv::ZVPrefsManager* prefs_ = nullptr;
  zv::PatchManager* patchManager_ = nullptr;
  std::unique_ptr<zv::ThreadExecutor> io_;
  std::unique_ptr<zv::ThreadExecutor> background_;
  std::unique_ptr<Midi> midi_;
  zv::ZVMidiEngine* midiEngine_ = nullptr;
  std::unique_ptr<zv::SynthModuleManager> moduleManager_;
  std::unique_ptr<zv::ExtMidiManager> extMidiManager_;
  std::unique_ptr<zv::MidiSystemNotice> midiSystemNotice_;

  zv::DisposeBag disposeBag_;
  std::shared_ptr<void> colorObservation_;
  QPointer<PrefsWindow> prefsWC_;
  std::vector<QMenu*> menus_;
  QMenu* fileMenu_ = nullptr;
  QMenu* editMenu_ = nullptr;
  EditorSetupMenu* editorSetupMenu_ = nullptr;
  QMenu* windowsMenu_ = nullptr;
  QAction* modulesSubMenuDivider_ = nullptr;
  std::vector<ModuleMenuItem*> moduleMenuItems_;
  /// The windows' own module menus, each with its window.
  std::vector<std::pair<QPointer<QWidget>, QPointer<QMenu>>> moduleMenus_;
  /// The last window that was key, for an item chosen while its menu holds the keys.
  QPointer<QWidget> lastKeyWindow_;
  QAction* computerMIDIKeyboardItem_ = nullptr;
  QAction* keyboardItem_ = nullptr;
  QAction* quitItem_ = nullptr;
  /// A quit waits for the modules' objects on their way; once they have left it goes on.
  bool quitHeld_ = false;
  bool quitReleased_ = false;
  /// Says meanwhile what the quit waits for, with a window that shows it.
  std::unique_ptr<QuitWaitNotice> quitNotice_;
  /// The musician chose to quit although a state could not be written.
  bool stateAccepted_ = false;
  QPointer<QMessageBox> stateQuestion_;
  QPointer<QAbstractButton> stateQuit_;
  bool modulesMenuSynced_ = false;
};

}  // namespace Zorvane
