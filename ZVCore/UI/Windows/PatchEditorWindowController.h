#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ZVAPI/Midi/MidiMessage.h"
#include "ZVCore/Midi/MidiControl.h"
#include "ZVCore/UI/Windows/EditorWindowController.h"
#include "ZVCore/UI/Windows/PatchWindowModes.h"

class QAction;

namespace zv {

class ZVMidiEngine;

/// The window of a patch path: its own toolbar per window with only the toggles that apply,
/// external MIDI control through the module's maps and their modes, notes from a playing
/// keyboard sent on to the instrument, and drops or library choices that replace the patch.
class PatchEditorWindowController : public EditorWindowController, public RelatedBankResponder, public MenuItemValidation {
 public:
  /// The toggles a patch window may offer, in segment order.
  enum class Toggle { browser, keys, extMidi };
  using MidiMapMode = PatchWindowModes::MidiMapMode;

  PatchEditorWindowController(Options options, ZVMidiEngine& engine);
  ~PatchEditorWindowController() override;

  void set(std::shared_ptr<SynthModule> module, SynthPath path, IndexPath indexPath) override;
  /// The toolbar's name: the window's identifier and "___toolbar".
  std::string toolbarIdentifier() const;
  /// The template's segment of each toggle.
  static int templateSegment(Toggle toggle);

  std::vector<Toggle> activeToggles() const;
  bool hasKeyboardToggle() const;
  void toggleKeys() { setPlayToggle(!playToggle()); }
  void toggleBrowser(QObject* sender);
  void toggle(int index, bool on) override;
  bool validateToggles(ZVSegmentedControl& toggles) override;
  /// Enables a menu item of the window's actions and checks the current mode's.
  void validateMenuItem(QAction& item, const std::string& action) const override;
  bool validateAction(const std::string& action) const override;

  MidiMapMode midiMapMode() const;
  bool extMidiEnabled() const;
  void setExtMidiEnabled(bool on);
  void setMidiMapModeOff();
  void setMidiMapModeLearn();
  void setMidiMapModeOverview();
  void toggleMidiMapLearn();
  /// The path to skip while learning; binds the focused control to the event's controller.
  std::optional<SynthPath> handleLearnControlMessage(const MidiControlEvent& event);
  void handleMidi(const MidiMessage& msg);

  void didBecomeKey() override;
  void replaceZevudedov(std::shared_ptr<AnyZevudedov> object) override;
  void relatedBankSelected(QObject* sender) override;

  bool respondsToAction(const std::string& action) const override;
  void performAction(const std::string& action, QObject* sender) override;

 protected:
  std::vector<std::string> toolbarIdentifiers() const override;
  void toolbarItemMade(ToolbarItem& item, const ToolbarItemTemplate& from) override;

 private:
  void swapToolbar();
  bool hidden(const std::string& identifier) const;

  ZVMidiEngine& engine_;
  std::unique_ptr<PatchWindowModes> modes_;
};

}  // namespace zv
