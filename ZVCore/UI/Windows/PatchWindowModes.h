#pragma once

#include <QPointer>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ZVAPI/Midi/MidiMessage.h"
#include "ZVAPI/Vocabulary/SynthPathItem.h"
#include "ZVCore/Kernel/Disposable.h"
#include "ZVCore/Kernel/Executor.h"
#include "ZVCore/Kernel/Subject.h"
#include "ZVCore/Midi/MidiControl.h"

namespace zv {

class EditorShellController;
struct MidiMapSetup;
class PatchEditorController;
class SynthModule;
class ZVMidiEngine;

/// What a patch window does with MIDI: its MIDI-map modes, learning maps from the hardware and
/// playing notes received from a keyboard on the path's channel. The window's toggles are the
/// window's own.
class PatchWindowModes {
 public:
  enum class MidiMapMode { off, learn, overview };

  struct Options {
    ZVMidiEngine& engine;
    Executor& main;
    std::shared_ptr<SynthModule> module;
    std::optional<SynthPath> path;
    EditorShellController* shell = nullptr;
    /// After external control was switched on or off, here or elsewhere.
    std::function<void()> enabledChanged;
  };

  explicit PatchWindowModes(Options options);
  ~PatchWindowModes();

  MidiMapMode mode() const { return modes_->mode; }
  Observable<bool> learnModeOn() const { return modes_->learnModeOn.asObservable(); }
  bool extMidiEnabled() const;
  void setExtMidiEnabled(bool on);
  void setMidiMapModeOff();
  void setMidiMapModeLearn();
  void setMidiMapModeOverview();
  void toggleMidiMapLearn();
  /// The mode menu items are usable only with a setup to act on.
  bool canUseMidiMapModes() const { return setup() != nullptr; }

  /// The editor path to skip while learning, so the event does not also move the parameter.
  std::optional<SynthPath> handleLearnControlMessage(const MidiControlEvent& event);
  void learnMidiMap(const PatchEditorController& controller);
  void forgetMidiMap(const PatchEditorController& controller);
  /// Notes from a playing keyboard, moved to the path's channel; where the path has none, to
  /// the module's.
  void handleMidi(const MidiMessage& msg);

 private:
  /// The mode and what follows it, shared with the setup's subscription.
  struct ModeState {
    MidiMapMode mode = MidiMapMode::off;
    BehaviorSubject<bool> learnModeOn{false};
    QPointer<EditorShellController> shell;
    void set(MidiMapMode next);
  };

  std::shared_ptr<MidiMapSetup> setup() const;
  void setMode(MidiMapMode mode) { modes_->set(mode); }

  ZVMidiEngine& engine_;
  Executor& main_;
  std::shared_ptr<SynthModule> module_;
  std::optional<SynthPath> path_;
  std::shared_ptr<ModeState> modes_ = std::make_shared<ModeState>();
  DisposeBag disposeBag_;
};

}  // namespace zv
