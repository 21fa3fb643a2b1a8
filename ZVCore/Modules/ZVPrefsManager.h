#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "ZVAPI/Vocabulary/OutOfLineMembers.h"
#include "ZVCore/Kernel/Disposable.h"
#include "ZVCore/Kernel/Executor.h"
#include "ZVCore/Kernel/Observable.h"
#include "ZVCore/Kernel/Subject.h"
#include "ZVCore/Modules/ZVPrefs.h"

namespace zv {

/// Keeps the preferences of the process: reads "preferences.json" once, when made, applies
/// every change as an action, publishes (state, event) pairs, and writes the whole file again
/// 400 ms after the last change of a burst.
///
/// A file that cannot be read or does not hold valid preferences is never overwritten: it is
/// moved aside as "preferences.json.unreadable-<date-time>" (with a line on the console) and
/// the defaults are used. A save still waiting is written when the manager is destroyed, and
/// for the shared manager when the application quits.
///
/// A write that fails leaves the file as it was; the change is kept and written at the next
/// change or `saveRetryInterval` later, whichever comes first, until a write succeeds. Each
/// cause of failure is printed once and published by `saveFailure`.
class ZVPrefsManager {
 public:
  static constexpr Duration saveDelay = std::chrono::milliseconds(400);
  /// After a failed write, the next attempt.
  static constexpr Duration saveRetryInterval = std::chrono::seconds(5);

  struct Action {
    struct SetUseICloud {
      bool value;
    };
    struct SetFileStorage {
      std::filesystem::path url;
    };
    struct SetAppearance {
      ZVAppearance appearance;
    };
    struct SetChunkSize {
      std::uint16_t value;
      std::int32_t midiOut;
    };
    struct SetBytesPerSec {
      std::uint16_t value;
      std::int32_t midiOut;
    };
    struct SetPlay {
      bool value;
      std::int32_t midiIn;
    };
    struct SetCtrl {
      bool value;
      std::int32_t midiIn;
      bool withNRPN;
    };
    using Case = std::variant<SetUseICloud, SetFileStorage, SetAppearance, SetChunkSize, SetBytesPerSec, SetPlay, SetCtrl>;
    Case value;

    Action(Case value);
    ZV_OUT_OF_LINE_MEMBERS(Action);

    static Action setUseICloud(bool value);
    static Action setFileStorage(std::filesystem::path url);
    static Action setAppearance(ZVAppearance appearance);
    static Action setChunkSize(std::uint16_t value, std::int32_t midiOut);
    static Action setBytesPerSec(std::uint16_t value, std::int32_t midiOut);
    static Action setPlay(bool value, std::int32_t midiIn);
    static Action setCtrl(bool value, std::int32_t midiIn, bool withNRPN);
  };

  struct Event {
    struct FileStorageURLChanged {
      bool iCloud;
      std::filesystem::path url;
      bool operator==(const FileStorageURLChanged&) const = default;
    };
    struct AppearanceChanged {
      ZVAppearance appearance;
      bool operator==(const AppearanceChanged&) const = default;
    };
    struct MidiDestPrefChanged {
      ZVMidiDestPref pref;
      bool operator==(const MidiDestPrefChanged&) const = default;
    };
    struct MidiSrcPrefChanged {
      ZVMidiSrcPref pref;
      bool operator==(const MidiSrcPrefChanged&) const = default;
    };
    /// Only the seed of the fold; never published.
    struct Initialized {
      bool operator==(const Initialized&) const = default;
    };
    /// The preferences were read at start.
    struct Loaded {
      bool operator==(const Loaded&) const = default;
    };
    using Case = std::variant<FileStorageURLChanged, AppearanceChanged, MidiDestPrefChanged, MidiSrcPrefChanged, Initialized, Loaded>;
    Case value;

    Event(Case value);
    ZV_OUT_OF_LINE_MEMBERS(Event);

    static Event fileStorageURLChanged(bool iCloud, std::filesystem::path url);
    static Event appearanceChanged(ZVAppearance appearance);
    static Event midiDestPrefChanged(ZVMidiDestPref pref);
    static Event midiSrcPrefChanged(ZVMidiSrcPref pref);
    static Event initialized();
    static Event loaded();

    template <class Case>
    const Case* as() const {
      return std::get_if<Case>(&value);
    }
    bool operator==(const Event&) const;
  };

  /// One published pair.
  struct Output {
    ZVPrefs state;
    Event event;
    bool operator==(const Output&) const = default;
  };

  struct Options {
    /// Where "preferences.json" lives; made when missing.
    std::filesystem::path folder;
    /// Times the 400 ms wait before a save.
    Executor& main;
    /// Writes the file, one save at a time.
    Executor& io;
    /// What a missing or unreadable file gives.
    ZVPrefs defaults = ZVPrefs::init();
  };

  /// Reads the file before it returns; the first pair of `output()` then holds what was read
  /// (or the defaults) with the event `loaded`. Both executors must outlive the manager.
  explicit ZVPrefsManager(Options options);
  /// Writes a save still waiting, on the calling thread.
  ~ZVPrefsManager();
  ZVPrefsManager(const ZVPrefsManager&) = delete;
  ZVPrefsManager& operator=(const ZVPrefsManager&) = delete;

  /// The manager of the program, made on first use: "Zorvane" in the user's configuration
  /// folder, timed on the main thread, saving on a thread of its own. Made on the main thread
  /// once the application object exists; flushed when the application quits.
  static ZVPrefsManager& shared();
  /// "Zorvane" in the user's configuration folder.
  static std::filesystem::path defaultFolder();

  /// Applies the change on the calling thread; the subscribers of `output()` have the new pair
  /// when it returns.
  void handle(Action action);
  /// The latest pair at once, then one pair per change.
  Observable<Output> output() const;
  /// The transmit settings as the MIDI engine takes them: every destination's at once (and
  /// again when the preferences are loaded), then each one that changes.
  Observable<std::vector<ZVMidiDestPref>> midiDestPrefs() const;
  /// Writes a save still waiting now, on the calling thread.
  void flush();
  /// Why the preferences cannot be written now, on the main executor: the latest cause at
  /// once, then each new cause, and none once a write succeeds again.
  Observable<std::optional<std::string>> saveFailure() const;

  /// Where "preferences.json" is kept.
  const std::filesystem::path& folder() const;
  /// "preferences.json" in the folder, which is made when missing; nothing when it cannot be.
  std::optional<std::filesystem::path> prefsFileURL() const;

 private:
  struct InternalAction;
  struct Saver;

  std::shared_ptr<PublishRelay<InternalAction>> actions_;
  Observable<Output> output_;
  std::shared_ptr<Saver> saver_;
  DisposeBag disposeBag_;
};

}  // namespace zv
