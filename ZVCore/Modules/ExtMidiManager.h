#pragma once

#include <chrono>
#include <memory>

#include "ZVAPI/Midi/MidiMessage.h"
#include "ZVCore/Kernel/Disposable.h"
#include "ZVCore/Kernel/Executor.h"
#include "ZVCore/Kernel/Observable.h"
#include "ZVCore/Midi/MidiControl.h"
#include "ZVCore/Midi/ZVMidiEngine.h"
#include "ZVCore/Modules/ZVPrefsManager.h"

namespace zv {

/// Plays and controls from outside MIDI sources: for every connected source whose preference
/// asks for it, its messages go to `playMessages` and its control events to
/// `controlMessages`. The subscriptions follow the source preferences and the sources the
/// engine has; whenever a source's preference is applied again (a change, a load, the source
/// coming back) its subscriptions are made anew, so its control parser starts from nothing.
///
/// Both inputs are reduced on one serial line, the engine's executor, so reductions never
/// overlap; a preference pushed on another thread takes effect there shortly after. A state the
/// engine publishes is reduced as it is published, so a new source is taken up before anything
/// it sends is handled.
class ExtMidiManager {
 public:
  static constexpr Duration holdInterval = std::chrono::milliseconds(10);

  struct Options {
    /// The preferences manager's output: the latest pair at once, then one per change.
    Observable<ZVPrefsManager::Output> prefs;
    /// The engine's `latest()`.
    Observable<ZVMidiEngine::Output> midiEngine;
    /// The engine's executor, where the manager reduces and play messages are forwarded.
    Executor& engineExecutor;
    /// One serial line for the NRPN hold step of every control source, where those events are
    /// delivered.
    Executor& controlExecutor;
  };

  /// Subscribes to both inputs at once. The executors must outlive the manager.
  explicit ExtMidiManager(const Options& options);
  /// Ends every subscription it made.
  ~ExtMidiManager();
  ExtMidiManager(const ExtMidiManager&) = delete;
  ExtMidiManager& operator=(const ExtMidiManager&) = delete;

  /// Every message of every play source, unfiltered; no replay.
  Observable<MidiMessage> playMessages() const { return playMessages_; }
  /// Every control event of every control source; no replay.
  Observable<MidiControlEvent> controlMessages() const { return controlMessages_; }

 private:
  struct State;
  std::shared_ptr<State> state_;
  Executor& engineExecutor_;
  Observable<MidiMessage> playMessages_;
  Observable<MidiControlEvent> controlMessages_;
  DisposeBag disposeBag_;
};

}  // namespace zv
