#pragma once

#include <QPointer>
#include <QRect>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Vocabulary/SynthPathItem.h"
#include "ZVCore/Kernel/Disposable.h"

class QWidget;

namespace zv {

class AnyZevudedov;
class Executor;
class SynthModule;
class SynthModuleManager;
class SysexTruss;
class ZVMidiEngine;

/// An editor window as the modules window and the document controller reach it: the window,
/// the description of its data, and the way a file's object goes into its editor.
class ModuleEditorWindow {
 public:
  virtual ~ModuleEditorWindow() = default;
  virtual QWidget* window() = 0;
  /// The truss of the window's path, or null.
  virtual std::shared_ptr<const SysexTruss> truss() const = 0;
  /// Loads the object into the window's editor.
  virtual void replaceZevudedov(std::shared_ptr<AnyZevudedov> object) = 0;
  /// Whether the window loads an object now; one whose data a save writes into does not.
  virtual bool takesReplacement() const { return true; }
  virtual void showWindow();
  /// A window not yet placed by the musician stands clear of these frames (screen
  /// coordinates, the window it was opened from first); others stay where they were left.
  virtual void placeClearOf(std::vector<QRect> /*shown*/) {}
};

/// The identifier of a module's editor window: the uuid, "___", the section, "___", the item.
/// Defined beside the editor window, which names itself by it.
std::string windowIdentifier(const std::string& uuid, const IndexPath& indexPath);

/// The editor windows of the running modules: one per module and section item, made on first
/// request by the factory and kept, so asking again brings the same window forward.
class ModuleWindows {
 public:
  /// Makes the window of a module's editor path at a section item.
  using Factory =
      std::function<std::unique_ptr<ModuleEditorWindow>(const std::shared_ptr<SynthModule>&, const SynthPath&, const IndexPath&)>;

  explicit ModuleWindows(Factory factory);
  ~ModuleWindows();
  ModuleWindows(const ModuleWindows&) = delete;
  ModuleWindows& operator=(const ModuleWindows&) = delete;

  /// The window of the item, made when there is none yet; null when the item has no editor
  /// path, the path has no truss, or the factory makes nothing.
  ModuleEditorWindow* windowController(const std::shared_ptr<SynthModule>& module, const IndexPath& indexPath);
  /// The kept window whose widget this is, or null.
  ModuleEditorWindow* controllerOf(const QWidget* window) const;
  /// The kept window whose widget this is, or the one that a dialog or sheet shown over it
  /// belongs to (through the dialog's owners); null for any other window.
  ModuleEditorWindow* controllerOwning(const QWidget* window) const;
  /// Drops the windows of modules that no longer run.
  void retainOnly(const std::set<std::string>& liveUUIDs);
  /// The identifiers of the kept windows that are shown.
  std::vector<std::string> visibleWindowIdentifiers() const;
  std::size_t count() const { return windows_.size(); }

  /// Forgets every window without closing it: the next request makes a new one. Windows on
  /// screen stay there until they are closed.
  void didReceiveMemoryWarning();
  /// Closes the module's window of the path and, when it was shown, opens a new one in its
  /// place: a minimised one minimised, one that had the keys with them, any other without
  /// rising over or taking the keys from the window that has them. A name being typed in the
  /// old one ends first.
  void reinitWindowController(const std::shared_ptr<SynthModule>& module, const SynthPath& path);

 private:
  struct Kept {
    std::unique_ptr<ModuleEditorWindow> controller;
    std::string identifier;
  };
  void followRebuilds(const std::shared_ptr<SynthModule>& module);
  void dropForgotten();

  Factory factory_;
  /// By uuid and editor path.
  std::map<std::pair<std::string, SynthPath>, Kept> windows_;
  /// Forgotten windows still on screen; dropped once they are hidden.
  std::vector<Kept> forgotten_;
  /// The rebuild requests of each module that has windows, by uuid.
  std::map<std::string, Disposable> rebuilds_;
  /// What the rebuild handlers hold instead of the cache: cleared when it goes.
  std::shared_ptr<ModuleWindows*> anchor_ = std::make_shared<ModuleWindows*>(this);
};

/// What the modules window and its panes work with. Everything must outlive them.
struct ModulesWindowServices {
  SynthModuleManager& moduleManager;
  ZVMidiEngine& midiEngine;
  /// The main thread's executor: manager and engine outputs are delivered there.
  Executor& main;
  ModuleWindows& windows;
};

}  // namespace zv
