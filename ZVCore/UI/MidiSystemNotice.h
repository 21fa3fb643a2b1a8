#pragma once

#include <QObject>
#include <QPointer>
#include <string>

#include "ZVCore/Kernel/Disposable.h"
#include "ZVCore/Kernel/Executor.h"
#include "ZVCore/Kernel/Observable.h"
#include "ZVCore/Midi/ZVMidiEngine.h"

class QWidget;

namespace zv {

/// Tells the musician, in the notice bar of every window that has one, that the MIDI system is
/// not there (a JACK server that stopped, or was not running when the program started) and that
/// the modules' ports open by themselves once it runs; the notice goes when it does. It is said once for each time the system
/// goes: a window that opens while it is away shows it too, and a dismissed notice stays
/// dismissed until the next time. Where there was no MIDI system to open at all (no ALSA
/// sequencer), it says so with the cause, and how to use JACK instead, for as long as the
/// program runs.
class MidiSystemNotice : public QObject {
 public:
  static constexpr const char* topic = "midi-system";
  static constexpr const char* text =
      "MIDI is unavailable: the MIDI server is not running. Nothing is sent to your instruments until it runs; "
      "then the modules' ports open by themselves.";
  /// What is said when the MIDI client could not be made, for the cause the engine gives.
  static std::string noSystemText(std::string cause);

  /// Follows the engine's outputs, handed to `main` (the thread of the windows).
  MidiSystemNotice(Observable<ZVMidiEngine::Output> engine, Executor& main, QObject* parent = nullptr);
  ~MidiSystemNotice() override;
  MidiSystemNotice(const MidiSystemNotice&) = delete;
  MidiSystemNotice& operator=(const MidiSystemNotice&) = delete;

  bool isAway() const { return away_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void follow(const ZVMidiEngine::Output& output);
  void sayIn(QWidget* window) const;
  void clearEverywhere() const;

  bool away_ = false;
  int losses_ = 0;
  std::string text_ = text;
  Disposable subscription_;
};

}  // namespace zv
