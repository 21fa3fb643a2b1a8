#include "Zorvane/AppDelegate.h"

#include <QActionGroup>
#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QVariant>
#include <QWindow>
#include <algorithm>
#include <array>
#include <chrono>
#include <memory>
#include <string_view>
#include <thread>
#include <utility>

#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Vocabulary/Console.h"
#include "ZVAPI/Vocabulary/Overloaded.h"
#include "ZVCore/Kernel/BoundedClose.h"
#include "ZVCore/Kernel/Executor.h"
#include "ZVCore/Kernel/ThreadExecutor.h"
#include "ZVCore/Midi/ZVMidiEngine.h"
#include "ZVCore/Modules/ExtMidiManager.h"
#include "ZVCore/Modules/ModuleWindowResponder.h"
#include "ZVCore/Modules/PatchManager.h"
#include "ZVCore/Modules/ZVOptions.h"
#include "ZVCore/Modules/ZVPrefsManager.h"
#include "ZVCore/UI/MidiSystemNotice.h"
#include "ZVCore/UI/ModulesWindow/ModuleMenuAdapter.h"
#include "ZVCore/UI/RxColorManager.h"
#include "ZVCore/UI/TextFieldKeys.h"
#include "ZVCore/UI/ViewExtensions.h"
#include "ZVCore/UI/WindowPlacement.h"
#include "ZVCore/UI/Windows/MidiCommViewController.h"
#include "Zorvane/DocumentWindows.h"
#include "Zorvane/EditorSetupMenu.h"
#include "Zorvane/ModuleProviders.h"
#include "Zorvane/QuitWaitNotice.h"
#include "Zorvane/TransmitSpeedPrefController.h"

namespace Zorvane {

namespace {

using Manager = zv::SynthModuleManager;
using ManagerEvent = Manager::Event;

// The name of the action a menu item sends, on the items this delegate made.
constexpr const char* shellActionProperty = "zvShellAction";
constexpr const char* menusInstalledProperty = "zvShellMenus";

constexpr std::string_view showZorvaneHelpAction = "showZorvaneHelp:";
constexpr std::string_view showPrefsAction = "showPrefs:";
constexpr std::string_view showMyModulesWindowAction = "showMyModulesWindow:";
constexpr std::string_view showModuleWindowAction = "showModuleWindow:";
constexpr std::string_view currentModuleItemChangedAction = "currentModuleItemChanged:";
constexpr std::string_view toggleInAppKeyboardAction = "toggleInAppKeyboard:";
constexpr std::string_view toggleComputerKeyboardAction = "toggleComputerMIDIKeyboardOption:";
constexpr std::string_view performCloseAction = "performClose:";

constexpr std::array<std::string_view, 8> handledActions{
    showZorvaneHelpAction,          showPrefsAction,           showMyModulesWindowAction,    showModuleWindowAction,
    currentModuleItemChangedAction, toggleInAppKeyboardAction, toggleComputerKeyboardAction, performCloseAction};

// A window the musician works in: not a menu, a tool tip or a pop-up.
bool isWorkWindow(const QWidget* window) {
  if (!window) return false;
  const Qt::WindowType type = window->windowType();
  return type != Qt::Popup && type != Qt::ToolTip && type != Qt::SplashScreen;
}

// The actions of the application's own menus that others take: the document controller (Open…),
// the key window's library, its editor, its page or the list in focus.
constexpr const char* openDocumentAction = "openDocument:";
constexpr const char* quickSaveAction = "quickSave:";
constexpr const char* saveDocumentAction = "saveDocument:";
constexpr const char* createFolderAction = "createFolder:";

QString settingsPath() { return QString::fromStdString(zv::ZVOptions::settingsFile().string()); }

}  // namespace

// ---- The MIDI engine, with the system and threads it runs on, and the control line ----

struct AppDelegate::Midi {
  Midi(zv::MidiService* given, zv::Observable<std::vector<zv::ZVMidiDestPref>> destPrefs, zv::Executor* actions, zv::Executor* timer)
      : engine(given && actions && timer ? std::make_shared<zv::ZVMidiEngine>(*given, *actions, *timer, std::move(destPrefs))
                                         : zv::ZVMidiEngine::makeDefault(std::move(destPrefs), given)) {}

  // Ended in reverse: the engine with its threads and MIDI system, then the control line.
  zv::ThreadExecutor control{"ExtMidiManager.control"};
  std::shared_ptr<zv::ZVMidiEngine> engine;
};

AppDelegate::ModuleMenuItem::ModuleMenuItem(const QString& title, std::string uuid, QObject* parent)
    : QAction(title, parent), uuid_(std::move(uuid)) {}

// ---- Start ----

AppDelegate::AppDelegate(Options options)
    : main_(options.main),
      openURL_(options.openURL ? std::move(options.openURL) : std::function<bool(const QUrl&)>(&QDesktopServices::openUrl)),
      endBegins_(std::move(options.endBegins)),
      midiClose_(options.midiClose) {
  windows_ = options.makeWindows ? options.makeWindows() : std::make_unique<DocumentShellWindows>(main_);

  io_ = std::make_unique<zv::ThreadExecutor>("io");
  background_ = std::make_unique<zv::ThreadExecutor>("background");
  if (options.processWideManagers) {
    prefs_ = &zv::ZVPrefsManager::shared();
    patchManager_ = &zv::PatchManager::sharedInstance();
  } else {
    ownPrefs_ = std::make_unique<zv::ZVPrefsManager>(
        zv::ZVPrefsManager::Options{.folder = zv::ZVPrefsManager::defaultFolder(), .main = main_, .io = *io_});
    ownPatchManager_ = std::make_unique<zv::PatchManager>(zv::PatchManager::Options{.prefs = ownPrefs_->output()});
    prefs_ = ownPrefs_.get();
    patchManager_ = ownPatchManager_.get();
  }
  // The running modules are handed the engine when the module manager is made, so the engine
  // comes first; it opens the MIDI client, or prints why it cannot and goes on without.
  midi_ = std::make_unique<Midi>(options.midiService, prefs_->midiDestPrefs(), options.midiActions, options.midiTimer);
  midiEngine_ = midi_->engine.get();
  moduleManager_ = std::make_unique<Manager>(
      Manager::Options{.services = {.midiEngine = *midiEngine_,
                                    .patchManager = *patchManager_,
                                    .mainExecutor = main_,
                                    .ioExecutor = *io_,
                                    .commandExecutor = options.midiService ? options.commands : nullptr},
                       .background = options.background ? *options.background : *background_,
                       .deviceId = Manager::computeDeviceId()});
  extMidiManager_ = std::make_unique<zv::ExtMidiManager>(zv::ExtMidiManager::Options{.prefs = prefs_->output(),
                                                                                     .midiEngine = midiEngine_->latest(),
                                                                                     .engineExecutor = midiEngine_->executor(),
                                                                                     .controlExecutor = midi_->control});
  midiSystemNotice_ = std::make_unique<zv::MidiSystemNotice>(midiEngine_->latest(), main_);
  buildMenus();
  zv::ActionDispatch::setApplicationHandler(this);
  qApp->installEventFilter(this);
}

void AppDelegate::finishSending(const zv::ZVMidiEngine& engine, zv::Duration limit) {
  // The senders run on their own clock; what they still hold after the flushes is at most the
  // ends of messages, a fraction of a second at MIDI speed. The limit keeps a port that has
  // stopped taking bytes from holding the quit.
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (zv::Duration left = engine.timeToFinish(); left > zv::Duration::zero(); left = engine.timeToFinish()) {
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) return;
    std::this_thread::sleep_for(std::min<zv::Duration>(left, std::chrono::duration_cast<zv::Duration>(deadline - now)));
  }
}

AppDelegate::~AppDelegate() {
  qApp->removeEventFilter(this);
  disposeBag_.dispose();
  quitNotice_.reset();
  delete prefsWC_.data();
  midiSystemNotice_.reset();
  extMidiManager_.reset();
  windows_.reset();
  for (ModuleMenuItem* entry : moduleMenuItems_) delete entry->menu();
  for (QMenu* menu : menus_) delete menu;
  menus_.clear();
  moduleMenuItems_.clear();
  // Quitting ends what every module sends, as a removal does; the messages on their way leave
  // whole before the ports close, or the instruments would take what comes next (a message of
  // the next session) as their rest.
  const Manager::State state = moduleManager_->state();
  for (const auto* modules : {&state.activeModules, &state.endingModules}) {
    for (const auto& [uuid, module] : *modules) {
      if (module) module->endMidi();
    }
  }
  finishSending(*midiEngine_);
  // No module's end, runner or document may run after the engine and the executors it reaches
  // are gone, whoever still holds the module.
  moduleManager_->closeModules();
  moduleManager_.reset();
  // What the musician changed is written by now. The MIDI system's close waits for the system's
  // answers, a cycle or two of a JACK server for each port, and one that does not answer (a
  // server stopped) would keep the program from ending for as long as it is stopped.
  midiEngine_ = nullptr;
  if (!midiClose_) {
    midi_.reset();
  } else if (!midiClose_->run([midi = std::shared_ptr<Midi>(std::move(midi_))]() mutable { midi.reset(); })) {
    zv::print("The MIDI system does not answer: Zorvane ends without waiting for it to close its ports");
  }
  ownPatchManager_.reset();
  ownPrefs_.reset();
  background_.reset();
  io_.reset();
}

void AppDelegate::applicationWillFinishLaunching() {
  moduleManager_->handle(Manager::Action::addModuleProviders(moduleProviders()));
  windows_->setModuleManager(moduleManager_.get());
}

void AppDelegate::applicationDidFinishLaunching() {
  // The appearance follows the preferences as they are read and as they change.
  auto appearance = prefs_->output()
                        .filter([](const zv::ZVPrefsManager::Output& pair) {
                          return pair.event.as<zv::ZVPrefsManager::Event::Loaded>() ||
                                 pair.event.as<zv::ZVPrefsManager::Event::AppearanceChanged>();
                        })
                        .map([](const zv::ZVPrefsManager::Output& pair) { return pair.state.appearance; });
  auto [subscription, observation] = zv::RxColorManager::observeAppearance(appearance);
  std::move(subscription).disposed(disposeBag_);
  colorObservation_ = std::move(observation);

  updateComputerMIDIKeyboardItem();

  // External MIDI arrives on the MIDI threads; each element is handed to the main thread, in
  // order, before a window or module is touched.
  QPointer<AppDelegate> weak(this);
  extMidiManager_->playMessages()
      .observeOn(main_)
      .subscribe([weak](const zv::MidiMessage& message) {
        if (weak) weak->forwardPlayMessage(message);
      })
      .disposed(disposeBag_);
  extMidiManager_->controlMessages()
      .observeOn(main_)
      .subscribe([weak](const zv::MidiControlEvent& event) {
        if (weak) weak->forwardControlMessage(event);
      })
      .disposed(disposeBag_);

  // The manager reduces on the main thread, so its pairs arrive here at once.
  moduleManager_->output()
      .subscribe([weak](const Manager::Output& pair) {
        if (weak) weak->syncModulesMenu(pair.state, pair.events);
      })
      .disposed(disposeBag_);

  connect(qApp, &QGuiApplication::applicationStateChanged, this, [weak](Qt::ApplicationState state) {
    if (weak && state == Qt::ApplicationActive) weak->keyWindowChanged();
  });
  connect(qApp, &QGuiApplication::focusWindowChanged, this, [weak](QWindow* window) {
    if (weak && window) weak->keyWindowChanged();
  });

  keyWindowChanged();
  // The windows open at the end of the last run come back once their modules are known; the
  // modules window shows only when none does.
  windows_->restoreOpenWindows([weak](bool restored) {
    if (weak && !restored && !weak->windows_->anyWindowOpen()) weak->showMyModulesWindow();
  });
}

// ---- Menus ----

QAction* AppDelegate::addShellAction(QMenu* menu, const QString& title, const char* actionName) {
  auto* action = new QAction(title, menu);
  action->setProperty(shellActionProperty, QString::fromLatin1(actionName));
  zv::ActionDispatch::bind(action, actionName);
  menu->addAction(action);
  return action;
}

QAction* AppDelegate::addChainAction(QMenu* menu, const QString& title, const char* actionName, const QKeySequence& key) {
  auto* action = new QAction(title, menu);
  if (!key.isEmpty()) action->setShortcut(key);
  zv::ActionDispatch::bind(action, actionName);
  menu->addAction(action);
  return action;
}

void AppDelegate::buildFileMenu() {
  fileMenu_ = new QMenu(QStringLiteral("File"));
  fileMenu_->setObjectName(QStringLiteral("file"));
  addChainAction(fileMenu_, QStringLiteral("Open…"), openDocumentAction, QKeySequence::Open);
  fileMenu_->addSeparator();
  // Into the folder chosen in the window's library (the library's own without a choice).
  addChainAction(fileMenu_, QStringLiteral("Save to Library"), quickSaveAction, QKeySequence::Save);
  addChainAction(fileMenu_, QStringLiteral("Save a Copy…"), saveDocumentAction, QKeySequence(QStringLiteral("Ctrl+Shift+S")));
  fileMenu_->addSeparator();
  addChainAction(fileMenu_, QStringLiteral("New Folder"), createFolderAction, QKeySequence(QStringLiteral("Ctrl+Shift+N")));
  fileMenu_->addSeparator();
  QAction* close = addShellAction(fileMenu_, QStringLiteral("Close Window"), performCloseAction.data());
  // The desktop's own keys for closing a window, Ctrl+W first (some desktops put Ctrl+F4 first,
  // and some name no key at all).
  QList<QKeySequence> closeKeys{QKeySequence(QStringLiteral("Ctrl+W"))};
  for (const QKeySequence& key : QKeySequence::keyBindings(QKeySequence::Close)) {
    if (!closeKeys.contains(key)) closeKeys.push_back(key);
  }
  close->setShortcuts(closeKeys);
}

void AppDelegate::buildEditMenu() {
  editMenu_ = new QMenu(QStringLiteral("Edit"));
  editMenu_->setObjectName(QStringLiteral("edit"));
  addChainAction(editMenu_, QStringLiteral("Undo"), "undo:", QKeySequence::Undo);
  addChainAction(editMenu_, QStringLiteral("Redo"), "redo:", QKeySequence(QStringLiteral("Ctrl+Shift+Z")));
  editMenu_->addSeparator();
  addChainAction(editMenu_, QStringLiteral("Copy"), "copy:", QKeySequence::Copy);
  addChainAction(editMenu_, QStringLiteral("Paste"), "paste:", QKeySequence::Paste);
  QAction* remove = addChainAction(editMenu_, QStringLiteral("Delete"), "delete:", QKeySequence::Delete);
  // The lists that delete (modules, library, MIDI maps) take the key themselves, and a knob takes
  // it to forget its controller: the item shows the key but leaves it to them.
  remove->setShortcutContext(Qt::WidgetShortcut);
}

void AppDelegate::addMidiMapItems(QMenu* menu) {
  // The key patch window's ways with incoming controllers, one at a time (none checked where the
  // window has no maps): none, learning the next one for the control in focus, or the list of
  // what was learned in the editor's place.
  auto* modes = new QActionGroup(menu);
  modes->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
  for (const auto& [title, action] : {std::pair{"MIDI Map Off", "setMidiMapModeOff:"}, std::pair{"MIDI Learn", "setMidiMapModeLearn:"},
                                      std::pair{"MIDI Map Overview", "setMidiMapModeOverview:"}}) {
    QAction* item = addChainAction(menu, QString::fromLatin1(title), action);
    item->setCheckable(true);
    modes->addAction(item);
  }
  addChainAction(menu, QStringLiteral("Toggle MIDI Learn"), "toggleMidiMapLearn:", QKeySequence(QStringLiteral("Ctrl+L")));
}

void AppDelegate::buildMenus() {
  auto* appMenu = new QMenu(QStringLiteral("Zorvane"));
  appMenu->setObjectName(QStringLiteral("app"));
  addShellAction(appMenu, QStringLiteral("Preferences…"), showPrefsAction.data())->setShortcut(QKeySequence(QStringLiteral("Ctrl+,")));
  appMenu->addSeparator();
  QAction* quit = appMenu->addAction(QStringLiteral("Quit Zorvane"));
  // Ctrl+Q wherever the window system names no key for it (the off-screen platform names none).
  quit->setShortcut(QKeySequence::keyBindings(QKeySequence::Quit).value(0, QKeySequence(QStringLiteral("Ctrl+Q"))));
  quitItem_ = quit;
  connect(quit, &QAction::triggered, qApp, &QCoreApplication::quit);

  editorSetupMenu_ = new EditorSetupMenu(*this, main_);
  keyboardItem_ = addShellAction(editorSetupMenu_, QString::fromLatin1(showKeyboardTitle), toggleInAppKeyboardAction.data());
  keyboardItem_->setShortcut(QKeySequence(QStringLiteral("Ctrl+K")));
  computerMIDIKeyboardItem_ =
      addShellAction(editorSetupMenu_, QStringLiteral("Play Notes from Computer Keyboard"), toggleComputerKeyboardAction.data());
  computerMIDIKeyboardItem_->setCheckable(true);
  editorSetupMenu_->setObjectName(QStringLiteral("module"));
  editorSetupMenu_->addSeparator();
  addMidiMapItems(editorSetupMenu_);
  buildFileMenu();
  buildEditMenu();

  windowsMenu_ = new QMenu(QStringLiteral("Window"));
  windowsMenu_->setObjectName(QStringLiteral("window"));
  QAction* minimize = windowsMenu_->addAction(QStringLiteral("Minimize"));
  minimize->setShortcut(QKeySequence(QStringLiteral("Ctrl+M")));
  connect(minimize, &QAction::triggered, this, [] {
    if (QWidget* window = QApplication::activeWindow()) window->showMinimized();
  });
  modulesSubMenuDivider_ = windowsMenu_->addSeparator();
  addShellAction(windowsMenu_, QStringLiteral("My Modules"), showMyModulesWindowAction.data())
      ->setShortcut(QKeySequence(QStringLiteral("Ctrl+0")));

  auto* helpMenu = new QMenu(QStringLiteral("Help"));
  helpMenu->setObjectName(QStringLiteral("help"));
  addShellAction(helpMenu, QStringLiteral("Zorvane Help"), showZorvaneHelpAction.data());

  menus_ = {appMenu, fileMenu_, editMenu_, editorSetupMenu_, windowsMenu_, helpMenu};
  for (QMenu* menu : menus_) watchMenu(menu);
}

void AppDelegate::watchMenu(QMenu* menu) {
  QPointer<AppDelegate> weak(this);
  QPointer<QMenu> weakMenu(menu);
  // Where the keys were when the menu opened. Escape from a menu of the bar leaves the bar
  // holding the keyboard, to walk on to the next menu; here a musician closing a menu means
  // to go on where they were, so the keys go back there.
  auto before = std::make_shared<QPointer<QWidget>>();
  connect(menu, &QMenu::aboutToShow, this, [weak, weakMenu, before] {
    QWidget* focus = QApplication::focusWidget();
    *before = qobject_cast<QMenuBar*>(focus) || qobject_cast<QMenu*>(focus) ? nullptr : focus;
    if (weak && weakMenu) weak->validateMenu(weakMenu.data());
  });
  connect(menu, &QMenu::aboutToHide, this, [weak, before] {
    QMetaObject::invokeMethod(
        weak.data(),
        [before] {
          QWidget* back = before->data();
          if (!back || QApplication::activePopupWidget()) return;
          auto* window = qobject_cast<QMainWindow*>(back->window());
          QMenuBar* bar = window ? window->menuBar() : nullptr;
          if (!bar || window->focusWidget() != bar) return;
          // The bar lets go as on a second Escape, ending its own walk through the menus.
          QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
          QCoreApplication::sendEvent(bar, &escape);
          bar->setActiveAction(nullptr);
          if (window->focusWidget() != back) back->setFocus(Qt::PopupFocusReason);
        },
        Qt::QueuedConnection);
  });
}

void AppDelegate::installMenus(QMainWindow* window) {
  if (!window || window->property(menusInstalledProperty).toBool()) return;
  window->setProperty(menusInstalledProperty, true);
  for (QMenu* menu : menus_) {
    if (menu != editorSetupMenu_) {
      window->menuBar()->addMenu(menu);
      continue;
    }
    // The module's menu names the module of its own window, whichever window was worked in
    // last; its items are the shared ones, so their keys and states are the same everywhere.
    QMenu* own = window->menuBar()->addMenu(moduleMenuTitle(window));
    own->setObjectName(editorSetupMenu_->objectName());
    own->addActions(editorSetupMenu_->actions());
    watchMenu(own);
    moduleMenus_.emplace_back(window, own);
  }
}

QMenu* AppDelegate::moduleMenuOf(const QWidget* window) const {
  for (const auto& [shown, menu] : moduleMenus_) {
    if (shown && menu && shown == window) return menu;
  }
  return nullptr;
}

QString AppDelegate::moduleMenuTitle(const QWidget* window) const {
  if (const auto uuid = windows_->moduleOfWindow(window)) {
    const Manager::State state = moduleManager_->state();
    if (const auto* item = state.moduleItem(*uuid)) return QString::fromStdString(item->name);
  }
  return QString::fromLatin1(EditorSetupMenu::noModuleTitle);
}

void AppDelegate::retitleModuleMenus() {
  std::erase_if(moduleMenus_, [](const auto& entry) { return !entry.first || !entry.second; });
  for (const auto& [window, menu] : moduleMenus_) {
    const QString title = moduleMenuTitle(window);
    if (menu->title() != title) menu->setTitle(title);
  }
}

bool AppDelegate::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Quit && watched == qApp) {
    const bool held = holdQuit();
    // Held for the objects on their way, or not held at all, the quit goes on to the end; held
    // by the question of a state that could not be written, the musician may still stay.
    if ((!held || quitHeld_) && endBegins_) std::exchange(endBegins_, nullptr)();
    if (held) return true;
    prepareToQuit();
  }
  // While the quit waits, the windows take nothing more: an edit made now would never leave, and
  // the state written at the end would hold what the instruments never got. The keys of the
  // menus are matched before any window sees them: those are held here too.
  if (quitHeld_ && !quitReleased_ && !stateQuestion_) {
    switch (event->type()) {
      case QEvent::ShortcutOverride:
        // Taken by no item: the key then comes as a key press, held below.
        event->accept();
        return true;
      case QEvent::Shortcut:
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::Wheel:
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::ContextMenu:
      case QEvent::DragEnter:
      case QEvent::DragMove:
      case QEvent::Drop: return true;
      default: break;
    }
  }
  if (event->type() == QEvent::Show) {
    auto* window = qobject_cast<QMainWindow*>(watched);
    if (window && window->isWindow()) installMenus(window);
    // Every sheet and question over a window goes where that window goes.
    auto* dialog = qobject_cast<QDialog*>(watched);
    if (dialog && dialog->isWindow() && dialog->parentWidget() && (dialog->windowType() == Qt::Dialog || dialog->windowType() == Qt::Sheet))
      zv::keepWithItsWindow(dialog);
  } else if (event->type() == QEvent::ShortcutOverride) {
    // A key is about to be matched against the menus' keys: the items of that key are made to
    // say what they would do now, for the focus then, as they do when a menu opens. Only those:
    // asking Undo whether it can closes the group of edits being made. Once per key, on the
    // widget that gets it first.
    auto* widget = qobject_cast<QWidget*>(watched);
    QWidget* focus = widget ? widget->window()->focusWidget() : nullptr;
    if (widget && (widget == focus || (!focus && widget->isWindow()))) {
      const auto& key = static_cast<const QKeyEvent&>(*event);
      const QKeySequence pressed(QKeyCombination(key.modifiers() & ~Qt::KeypadModifier, Qt::Key(key.key())));
      bool toItem = false;
      for (QMenu* menu : menus_) {
        for (QAction* item : menu->actions()) {
          if (!item->shortcuts().contains(pressed)) continue;
          zv::ActionDispatch::validate(item, widget);
          toItem = toItem || (item->isEnabled() && zv::passesFieldKey(zv::ActionDispatch::actionName(item), widget));
        }
      }
      // A text field with nothing typed to undo would still keep Ctrl+Z from the menus, and
      // undo nothing: the key goes on to the item, and so to the window's steps.
      if (toItem) {
        event->ignore();
        return true;
      }
    }
  }
  if (event->type() == QEvent::KeyPress && watched->isWidgetType() && quitItem_ &&
      QKeySequence(static_cast<QKeyEvent*>(event)->keyCombination()) == quitItem_->shortcut()) {
    // A sheet holds its window's menus, and with them the Quit item's keys, and a window with a
    // preview beside it may hear them before its menus do: the keys quit from wherever they
    // arrive as they do from the window's menu. Only keys no shortcut took get here.
    auto* window = static_cast<QWidget*>(watched)->window();
    if (window && !qobject_cast<QMenu*>(window)) {
      QCoreApplication::quit();
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

QMessageBox* AppDelegate::stateQuestion() const { return stateQuestion_.data(); }

std::vector<std::string> AppDelegate::unwrittenStates() const {
  std::vector<std::string> out;
  const Manager::State state = moduleManager_->state();
  for (const auto* modules : {&state.activeModules, &state.endingModules}) {
    for (const auto& [uuid, module] : *modules) {
      if (!module) continue;
      const auto cause = module->flushState();
      if (!cause) continue;
      const auto* item = state.moduleItem(uuid);
      out.push_back((item ? item->name : module->model()) + ": " + *cause);
    }
  }
  return out;
}

void AppDelegate::askToQuitWithoutState(const std::vector<std::string>& causes, bool canStay) {
  std::string detail;
  for (const auto& cause : causes) detail += cause + "\n";
  detail += "\nQuit now, and these editors start next time from what was saved before.";
  auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Zorvane"), QString::fromLatin1(stateNotSavedText));
  box->setInformativeText(QString::fromStdString(detail));
  QPushButton* quit = box->addButton(QStringLiteral("Quit Anyway"), QMessageBox::DestructiveRole);
  stateQuit_ = quit;
  // Before the quit has ended anything the program goes on as it was; after, the sends have
  // ended and only the writing is left to wait for.
  QPushButton* stay = box->addButton(canStay ? QStringLiteral("Don't Quit") : QStringLiteral("Try Again"), QMessageBox::RejectRole);
  box->setDefaultButton(stay);
  box->setEscapeButton(stay);
  box->setWindowModality(Qt::ApplicationModal);
  box->setAttribute(Qt::WA_DeleteOnClose);
  // The question closing is no last window closing: that would ask to quit again at once.
  box->setAttribute(Qt::WA_QuitOnClose, false);
  stateQuestion_ = box;
  connect(box, &QMessageBox::finished, this, [this, box, quit, canStay] {
    const bool quitting = box->clickedButton() == quit;
    stateQuestion_ = nullptr;
    if (quitting) stateAccepted_ = true;
    if (!canStay) {
      releaseQuit();
    } else if (quitting) {
      QCoreApplication::quit();
    } else if (!windows_->anyWindowOpen()) {
      // The quit came from the last window's close: the musician who stays goes on from the
      // modules window.
      showMyModulesWindow();
    }
  });
  box->open();
}

void AppDelegate::terminate() {
  if (QAbstractButton* quit = stateQuit_.data(); quit && stateQuestion_) {
    quit->click();
    return;
  }
  QCoreApplication::quit();
}

bool AppDelegate::holdQuit() {
  if (quitReleased_) return false;
  if (quitHeld_ || stateQuestion_) return true;
  // Asked while nothing has ended yet: a musician who stays finds every module as it was.
  if (!stateAccepted_) {
    if (const auto unwritten = unwrittenStates(); !unwritten.empty()) {
      askToQuitWithoutState(unwritten, true);
      return true;
    }
  }
  // Those switched off or removed just before still end too.
  std::vector<std::shared_ptr<zv::SynthModule>> modules;
  std::vector<QuitWaitNotice::Module> named;
  const Manager::State state = moduleManager_->state();
  for (const auto* running : {&state.activeModules, &state.endingModules}) {
    for (const auto& [uuid, module] : *running) {
      if (!module) continue;
      modules.push_back(module);
      const auto* item = state.moduleItem(uuid);
      named.push_back({module, item ? item->name : module->model()});
    }
  }
  if (modules.empty()) return false;
  quitHeld_ = true;
  // With no window on the screen the wait would look like a program gone, or hung.
  quitNotice_ = std::make_unique<QuitWaitNotice>(QuitWaitNotice::Options{.main = main_,
                                                                         .modules = std::move(named),
                                                                         .modulesWindow = [this] { return windows_->myModulesWindow(); },
                                                                         .showModulesWindow = [this] { showMyModulesWindow(); },
                                                                         .anyWindowShown = [this] { return windows_->anyWindowOpen(); }});
  // A sheet or an alert answers a close by doing what its Cancel does: none is left to take
  // the musician's keys while the quit waits. A transfer sheet stays: it shows what the quit
  // waits for, and its window says so once its module begins to end.
  for (QWidget* window : QApplication::topLevelWidgets()) {
    auto* dialog = qobject_cast<QDialog*>(window);
    if (!dialog || !dialog->isVisible()) continue;
    // Looked for by its class, not by Qt's: the sheet's controller has no meta-object of its
    // own, and Qt's search would take any widget for one (an alert's label).
    const QList<QWidget*> parts = dialog->findChildren<QWidget*>();
    const bool transferSheet = std::any_of(parts.begin(), parts.end(),
                                           [](QWidget* part) { return dynamic_cast<zv::MidiCommViewController*>(part) != nullptr; });
    if (!transferSheet) dialog->hide();
  }
  // No time limit: the program ends between whole objects only, and a port that stops taking
  // bytes fails its send by itself, which ends the wait as well.
  auto left = std::make_shared<std::size_t>(modules.size());
  for (const auto& module : modules) {
    module->finishMidi([self = QPointer<AppDelegate>(this), left, uuid = module->uuid()] {
      if (self && self->quitNotice_) self->quitNotice_->ended(uuid);
      if (--*left == 0 && self) self->releaseQuit();
    });
  }
  return true;
}

void AppDelegate::releaseQuit() {
  if (quitReleased_ || stateQuestion_) return;
  // What the objects that left changed is on disk before anything else ends.
  if (const auto unwritten = unwrittenStates(); !unwritten.empty() && !stateAccepted_) {
    askToQuitWithoutState(unwritten, false);
    return;
  }
  quitReleased_ = true;
  quitNotice_.reset();
  QCoreApplication::quit();
}

void AppDelegate::prepareToQuit() {
  // What every module sends ends now, on a whole message, as at a module's removal; the end of
  // the message on its way still leaves before the ports close (the destructor waits for it).
  const Manager::State state = moduleManager_->state();
  for (const auto* modules : {&state.activeModules, &state.endingModules}) {
    for (const auto& [uuid, module] : *modules) {
      if (module) module->endMidi();
    }
  }
  // A sheet or an alert answers a close by doing what its Cancel does, and a transfer sheet
  // stays until its command has ended: nothing is left to wait for, and none may hold the quit
  // that closes every window next.
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (auto* dialog = qobject_cast<QDialog*>(window); dialog && dialog->isVisible()) dialog->hide();
  }
}

bool AppDelegate::validateMenuItem(QAction* item) {
  if (!item || item->property(shellActionProperty).toString().toStdString() != toggleInAppKeyboardAction) return true;
  item->setText(QString::fromLatin1(showKeyboardTitle));
  ShellEditorWindow* key = keyEditorWindowController();
  ShellPatchEditorWindow* patch = key ? key->patchEditor() : nullptr;
  if (patch && patch->hasKeyboardToggle()) {
    item->setText(QString::fromLatin1(patch->playToggle() ? hideKeyboardTitle : showKeyboardTitle));
    return true;
  }
  return false;
}

void AppDelegate::validateMenu(QMenu* menu, QWidget* start) { zv::ActionDispatch::validateMenu(menu, start); }

void AppDelegate::validateMenuItem(QAction& item, const std::string& action) const {
  if (action == toggleComputerKeyboardAction) {
    // Wherever the musician is, the option is on or off: while it is on every editor window takes
    // the playing keys and the library lists stop selecting by typed letters, so the one item
    // that explains it, and switches it off, is there in every window and shows the option.
    item.setEnabled(true);
    item.setChecked(zv::ZVOptions::computerMIDIKeyboardEnabled());
    return;
  }
  if (action == performCloseAction) {
    item.setEnabled(isWorkWindow(QApplication::activeWindow()) || lastKeyWindow_);
    return;
  }
  if (zv::ActionResponder* documents = windows_->documentResponder(); documents && documents->respondsToAction(action)) {
    item.setEnabled(documents->validateAction(action));
    return;
  }
  // The keyboard item's title follows the key window, which is the delegate's to say.
  item.setEnabled(const_cast<AppDelegate*>(this)->validateMenuItem(&item));
}

// ---- The key window ----

ShellEditorWindow* AppDelegate::keyEditorWindowController() const { return windows_->keyEditorWindow(); }

std::optional<Manager::ModuleItem> AppDelegate::currentModuleItem() const {
  const Manager::State state = moduleManager_->state();
  auto itemFor = [&](const std::string& uuid) -> std::optional<Manager::ModuleItem> {
    const auto* item = state.moduleItem(uuid);
    return item ? std::optional<Manager::ModuleItem>(*item) : std::nullopt;
  };
  if (ShellEditorWindow* editor = keyEditorWindowController()) {
    const auto module = editor->module();
    return module ? itemFor(module->uuid()) : std::nullopt;
  }
  if (auto selected = windows_->keyModulesWindowSelection()) return itemFor(*selected);
  return std::nullopt;
}

void AppDelegate::keyWindowChanged() {
  if (ShellEditorWindow* editor = keyEditorWindowController()) editor->didBecomeKey();
  if (QWidget* active = QApplication::activeWindow(); isWorkWindow(active)) lastKeyWindow_ = active;
  QPointer<AppDelegate> weak(this);
  main_.post([weak] {
    if (!weak) return;
    weak->editorSetupMenu_->updateTitle();
    weak->retitleModuleMenus();
    for (QMenu* menu : weak->menus_) weak->validateMenu(menu);
  });
}

void AppDelegate::currentModuleItemChanged() {
  editorSetupMenu_->updateTitle();
  retitleModuleMenus();
}

void AppDelegate::performClose() {
  // Chosen from a menu, the menu may hold the keys still: the window it belongs to closes.
  QWidget* key = QApplication::activeWindow();
  if (!isWorkWindow(key)) key = lastKeyWindow_.data();
  if (key && key->isVisible()) key->close();
}

// ---- Keyboard items, preferences, help ----

void AppDelegate::toggleInAppKeyboard() {
  ShellEditorWindow* key = keyEditorWindowController();
  if (ShellPatchEditorWindow* patch = key ? key->patchEditor() : nullptr) patch->toggleKeys();
  validateMenu(editorSetupMenu_);
}

void AppDelegate::updateComputerMIDIKeyboardItem() {
  if (computerMIDIKeyboardItem_) computerMIDIKeyboardItem_->setChecked(zv::ZVOptions::computerMIDIKeyboardEnabled());
}

void AppDelegate::toggleComputerMIDIKeyboardOption() {
  zv::ZVOptions::setComputerMIDIKeyboardEnabled(!zv::ZVOptions::computerMIDIKeyboardEnabled());
  updateComputerMIDIKeyboardItem();
}

void AppDelegate::showPrefs() {
  QWidget* opener = QApplication::activeWindow();
  if (opener && (opener->windowType() == Qt::Popup || opener == prefsWC_.data())) opener = nullptr;
  const bool first = !prefsWC_;
  if (first) {
    prefsWC_ = new PrefsWindow(TransmitSpeedPrefController::Options{.midiEngine = *midiEngine_, .prefs = *prefs_, .main = main_},
                               *patchManager_);
  }
  // First over the window it was opened from, after that where it was left; its frame always
  // wholly on the screen.
  QWidget* prefs = prefsWC_.data();
  const QRect over = opener ? opener->frameGeometry() : QRect();
  QScreen* screen = first && opener ? opener->screen() : prefs->screen();
  if (!screen) screen = QGuiApplication::primaryScreen();
  auto place = [&] {
    if (!screen) return;
    const QRect room = screen->availableGeometry();
    const QMargins frame = zv::frameMarginsOf(prefs, opener);
    if (first) {
      const QSize size = prefs->isVisible() ? prefs->size() : prefs->sizeHint().expandedTo(prefs->minimumSize());
      zv::placeFrame(prefs, zv::frameCentredOver(opener ? over : room, size, frame, room), frame);
    } else if (prefs->isVisible()) {
      const QRect framed = zv::frameWithin(prefs->frameGeometry().topLeft(), prefs->size(), frame, room);
      if (framed.topLeft() != prefs->frameGeometry().topLeft()) zv::placeFrame(prefs, framed, frame);
    }
  };
  place();
  zv::showWindowInFront(prefsWC_);
  // Framed now where the window system frames at once: placed by the frame it has.
  place();
  if (screen) zv::keepFrameWithin(prefs, screen->availableGeometry());
}

PrefsWindow* AppDelegate::prefsWindow() const { return prefsWC_.data(); }

QString AppDelegate::helpURL() {
  QSettings settings(settingsPath(), QSettings::IniFormat);
  return settings.value(QString::fromLatin1(helpURLKey), QString::fromLatin1(defaultHelpURL)).toString();
}

void AppDelegate::showZorvaneHelp() {
  // The address is a setting anyone can edit: only a web page over https is opened, never a
  // local file or another program's scheme.
  const QUrl url(helpURL(), QUrl::StrictMode);
  if (!url.isValid() || url.scheme() != QStringLiteral("https") || url.host().isEmpty()) return;
  openURL_(url);
}

void AppDelegate::showMyModulesWindow() { windows_->showMyModulesWindow(); }

// ---- Module entries of the Windows menu ----

void AppDelegate::syncModulesMenu(const Manager::State& state, const std::vector<ManagerEvent>& events) {
  // The pair handed over on subscribing may follow the list's reading: its items get their
  // entries here, since its "loaded" went by before anyone listened.
  if (!std::exchange(modulesMenuSynced_, true)) {
    for (const auto& item : state.items) addModuleMenuItem(state, item.uuid);
  }
  for (const auto& event : events) {
    std::visit(zv::Overloaded{
                   [&](const ManagerEvent::ModuleAdded& e) { addModuleMenuItem(state, e.item.uuid); },
                   [&](const ManagerEvent::ModuleRemoved& e) { removeModuleMenuItem(e.item.uuid); },
                   [&](const ManagerEvent::ModuleReloaded& e) { updateModuleMenuItem(state, e.item.uuid); },
                   [&](const ManagerEvent::ModuleChanged& e) { updateModuleMenuItem(state, e.item.uuid); },
                   [&](const ManagerEvent::Loaded&) {
                     for (const auto& item : state.items) addModuleMenuItem(state, item.uuid);
                   },
                   [](const auto&) {},
               },
               event.value);
  }
}

QMenu* AppDelegate::makeModuleSubmenu(const zv::BasicModuleTruss& truss, const std::string& uuid, const std::string& name) {
  return zv::makeModuleMenu(zv::menu(truss, uuid, name)).release();
}

void AppDelegate::addModuleMenuItem(const Manager::State& state, const std::string& uuid) {
  const auto provider = state.moduleProviderForUUID(uuid);
  if (!provider) return;
  const auto* item = state.moduleItem(uuid);
  if (!item) return;
  // One entry per module, however often the list is announced.
  const bool present = std::any_of(moduleMenuItems_.begin(), moduleMenuItems_.end(),
                                   [&](const ModuleMenuItem* entry) { return entry->uuid() == uuid; });
  if (present) return;
  auto* entry = new ModuleMenuItem(QString::fromStdString(item->name), uuid, windowsMenu_);
  moduleMenuItems_.push_back(entry);
  const QList<QAction*> actions = windowsMenu_->actions();
  const qsizetype index = actions.indexOf(modulesSubMenuDivider_) + 1 + static_cast<qsizetype>(moduleMenuItems_.size());
  windowsMenu_->insertAction(index < actions.size() ? actions[index] : nullptr, entry);
  entry->setMenu(makeModuleSubmenu(*provider, uuid, item->name));
}

void AppDelegate::removeModuleMenuItem(const std::string& uuid) {
  auto first = std::find_if(moduleMenuItems_.begin(), moduleMenuItems_.end(),
                            [&](const ModuleMenuItem* entry) { return entry->uuid() == uuid; });
  if (first == moduleMenuItems_.end()) return;
  windowsMenu_->removeAction(*first);
  std::vector<ModuleMenuItem*> kept;
  for (ModuleMenuItem* entry : moduleMenuItems_) {
    if (entry->uuid() != uuid) {
      kept.push_back(entry);
      continue;
    }
    // The submenu may be open right now: both go once the event is over.
    if (QMenu* submenu = entry->menu()) submenu->deleteLater();
    entry->deleteLater();
  }
  moduleMenuItems_ = std::move(kept);
}

void AppDelegate::updateModuleMenuItem(const Manager::State& state, const std::string& uuid) {
  const auto provider = state.moduleProviderForUUID(uuid);
  if (!provider) return;
  const auto* item = state.moduleItem(uuid);
  if (!item) return;
  auto found = std::find_if(moduleMenuItems_.begin(), moduleMenuItems_.end(),
                            [&](const ModuleMenuItem* entry) { return entry->uuid() == uuid; });
  if (found == moduleMenuItems_.end()) {
    addModuleMenuItem(state, uuid);
    return;
  }
  ModuleMenuItem* entry = *found;
  entry->setText(QString::fromStdString(item->name));
  QMenu* old = entry->menu();
  entry->setMenu(makeModuleSubmenu(*provider, uuid, item->name));
  if (old) old->deleteLater();
  editorSetupMenu_->updateTitle();
  retitleModuleMenus();
}

void AppDelegate::showModuleWindow(QObject* sender) {
  if (!sender) return;
  const std::string uuid = sender->property(zv::moduleUUIDProperty).toString().toStdString();
  const auto module = moduleManager_->state().module(uuid);
  if (!module) return;
  std::vector<int> indexPath;
  for (const QVariant& index : sender->property(zv::moduleIndexPathProperty).toList()) indexPath.push_back(index.toInt());
  windows_->showModuleWindow(module, indexPath);
}

// ---- External MIDI ----

void AppDelegate::forwardPlayMessage(const zv::MidiMessage& message) {
  // While the quit waits, incoming MIDI changes nothing either.
  if (quitHeld_) return;
  ShellEditorWindow* key = keyEditorWindowController();
  if (ShellPatchEditorWindow* patch = key ? key->patchEditor() : nullptr) patch->handleMidi(message);
}

void AppDelegate::forwardControlMessage(const zv::MidiControlEvent& event) {
  if (quitHeld_) return;
  ShellEditorWindow* key = keyEditorWindowController();
  ShellPatchEditorWindow* patch = key ? key->patchEditor() : nullptr;
  std::optional<zv::SynthPath> learned;
  std::shared_ptr<zv::SynthModule> keyModule;
  if (patch) {
    learned = patch->handleLearnControlMessage(event);
    keyModule = key->module();
  }
  const std::vector<Manager::ModuleItem> items = moduleManager_->state().items;
  for (const auto& item : items) {
    const auto module = moduleManager_->state().module(item.uuid);
    if (!module) continue;
    // Learning a control must not also move the parameter it was learned for.
    const bool ownsKeyEditor = patch && keyModule == module;
    module->handleControlMessage(event, ownsKeyEditor ? learned : std::nullopt);
  }
}

// ---- The action chain ----

bool AppDelegate::respondsToAction(const std::string& action) const {
  if (std::find(handledActions.begin(), handledActions.end(), action) != handledActions.end()) return true;
  const zv::ActionResponder* documents = windows_ ? windows_->documentResponder() : nullptr;
  return documents && documents->respondsToAction(action);
}

void AppDelegate::performAction(const std::string& action, QObject* sender) {
  if (zv::ActionResponder* documents = windows_->documentResponder();
      documents && documents->respondsToAction(action) &&
      std::find(handledActions.begin(), handledActions.end(), action) == handledActions.end()) {
    documents->performAction(action, sender);
    return;
  }
  if (action == showZorvaneHelpAction) {
    showZorvaneHelp();
  } else if (action == showPrefsAction) {
    showPrefs();
  } else if (action == showMyModulesWindowAction) {
    showMyModulesWindow();
  } else if (action == showModuleWindowAction) {
    showModuleWindow(sender);
  } else if (action == currentModuleItemChangedAction) {
    currentModuleItemChanged();
  } else if (action == toggleInAppKeyboardAction) {
    toggleInAppKeyboard();
  } else if (action == toggleComputerKeyboardAction) {
    toggleComputerMIDIKeyboardOption();
  } else if (action == performCloseAction) {
    performClose();
  }
}

}  // namespace Zorvane
