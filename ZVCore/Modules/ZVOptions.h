#pragma once

#include <filesystem>

#include "ZVCore/Kernel/Observable.h"

namespace zv {

/// Whether the computer's own keyboard plays notes on the current module. Kept in the user's
/// settings file, read afresh on every access, and published whenever it is written through
/// here; a change made to the file behind the program's back is read but not published.
class ZVOptions {
 public:
  ZVOptions() = delete;

  static constexpr const char* computerMIDIKeyboardKey = "ComputerMIDIKeyboardOption";

  /// False when never written.
  static bool computerMIDIKeyboardEnabled();
  /// Stores it, then publishes it on the writer's thread, repeats included.
  static void setComputerMIDIKeyboardEnabled(bool enabled);
  /// The value as last published (at first, as stored) at once, then every value written.
  static Observable<bool> computerMIDIKeyboardObservable();

  /// "Zorvane/Zorvane.ini" in the user's configuration folder.
  static std::filesystem::path settingsFile();
};

}  // namespace zv
