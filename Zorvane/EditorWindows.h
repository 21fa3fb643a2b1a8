#pragma once

#include <functional>
#include <memory>

#include "ZVCore/UI/Windows/ModuleWindowFactory.h"
#include "Zorvane/ShellWindows.h"

namespace zv {
class Executor;
class SynthModuleManager;
class ViewController;
}  // namespace zv

namespace Zorvane {

/// A module's editor window as the application reaches it: the key window's module, its
/// becoming key, and, for a patch, its keyboard and external MIDI.
class ShellModuleWindow final : public zv::EditorModuleWindow, public ShellEditorWindow, public ShellPatchEditorWindow {
 public:
  using zv::EditorModuleWindow::EditorModuleWindow;

  std::shared_ptr<zv::SynthModule> module() const override;
  void didBecomeKey() override;
  ShellPatchEditorWindow* patchEditor() override;

  void handleMidi(const zv::MidiMessage& message) override;
  std::optional<zv::SynthPath> handleLearnControlMessage(const zv::MidiControlEvent& event) override;
  bool hasKeyboardToggle() const override;
  bool playToggle() const override;
  void toggleKeys() override;
};

/// The library beside an editor: the folder of the edited kind, and the bank folder opened into
/// patches where the instrument keeps the patch in banks.
zv::ViewController* libraryBrowser();

/// The factory of the program's editor windows over the running modules of `manager`;
/// `showWindow` opens another window of a module (a page's navigation buttons).
/// `savePanel` asks where Save a Copy writes (the desktop's dialog when none).
zv::ModuleWindows::Factory editorWindowFactory(
    zv::SynthModuleManager& manager, zv::Executor& main,
    std::function<void(const std::shared_ptr<zv::SynthModule>&, const zv::IndexPath&)> showWindow,
    std::shared_ptr<zv::FilePrompt> savePanel = nullptr);

}  // namespace Zorvane
