#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ZVAPI/Midi/MidiMessage.h"
#include "ZVAPI/Vocabulary/SynthPathItem.h"
#include "ZVCore/Midi/MidiControl.h"

class QWidget;

namespace zv {
class ActionResponder;
class SynthModule;
class SynthModuleManager;
}  // namespace zv

namespace Zorvane {

/// What the application asks of a patch editor window.
class ShellPatchEditorWindow {
 public:
  virtual ~ShellPatchEditorWindow() = default;
  /// Plays notes on the window's module; the window drops everything but notes.
  virtual void handleMidi(const zv::MidiMessage& message) = 0;
  /// The path of the parameter the window just bound to the control, when it is learning.
  virtual std::optional<zv::SynthPath> handleLearnControlMessage(const zv::MidiControlEvent& event) = 0;
  /// Whether the window offers its on-screen keyboard at all.
  virtual bool hasKeyboardToggle() const = 0;
  /// Whether the on-screen keyboard is shown.
  virtual bool playToggle() const = 0;
  /// Shows or hides the on-screen keyboard.
  virtual void toggleKeys() = 0;
};

/// What the application asks of any editor window (patch, bank, backup, full reference).
class ShellEditorWindow {
 public:
  virtual ~ShellEditorWindow() = default;
  virtual std::shared_ptr<zv::SynthModule> module() const = 0;
  /// The window became the key window.
  virtual void didBecomeKey() = 0;
  /// The same window as a patch editor, or null for the other kinds.
  virtual ShellPatchEditorWindow* patchEditor() = 0;
};

/// Whether any window of the application is shown (menus, pop-ups and tool tips aside).
bool anyApplicationWindowOpen();

/// The application's view of its windows: the modules window, the key window and the module
/// windows. The document controller behind it is made before anything else at start.
class ShellWindows {
 public:
  virtual ~ShellWindows() = default;
  /// Handed over once, before launching ends.
  virtual void setModuleManager(zv::SynthModuleManager* manager) = 0;
  virtual zv::SynthModuleManager* moduleManager() const = 0;
  /// Shows the modules window, making it on first use.
  virtual void showMyModulesWindow() = 0;
  /// The modules window once it has been made, shown or not; null before.
  virtual QWidget* myModulesWindow() const { return nullptr; }
  /// Whether any window of the application is open.
  virtual bool anyWindowOpen() const = 0;
  /// The controller of the key window when that is an editor window; null otherwise.
  virtual ShellEditorWindow* keyEditorWindow() const = 0;
  /// While the modules window is key: the uuid of the module selected in its list ("" when
  /// none). Nothing while another window, or none, is key.
  virtual std::optional<std::string> keyModulesWindowSelection() const = 0;
  /// The uuid of the module a window works with, key or not: an editor window's module, the
  /// module selected in the modules window; nothing for any other window.
  virtual std::optional<std::string> moduleOfWindow(const QWidget* /*window*/) const { return std::nullopt; }
  /// Opens (or brings forward) the module's editor window for a row of its description.
  virtual void showModuleWindow(const std::shared_ptr<zv::SynthModule>& module, const std::vector<int>& indexPath) = 0;
  /// Reopens the windows open at the end of the last run, once the modules they belong to are
  /// known, and from then on remembers the open windows for the next start; `done` hears
  /// whether any window came back. Without such a memory nothing comes back.
  virtual void restoreOpenWindows(std::function<void(bool restoredAny)> done) { done(false); }
  /// What takes the application's document actions (Open…) after the application itself;
  /// none where nothing does.
  virtual zv::ActionResponder* documentResponder() const { return nullptr; }
};

}  // namespace Zorvane
