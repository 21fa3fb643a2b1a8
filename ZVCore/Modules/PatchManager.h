#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "ZVAPI/Vocabulary/OutOfLineMembers.h"
#include "ZVCore/Kernel/Disposable.h"
#include "ZVCore/Kernel/Observable.h"
#include "ZVCore/Modules/ZVPrefsManager.h"

namespace zv {

/// Where the library lives: the local folder of the preferences, or "Documents" in the synced
/// folder when the preferences say so. Follows the preferences, tells its subscribers when the
/// storage method or folder changes, and reports what appears, changes or goes away below the
/// root.
///
/// Made and changed on the main thread; the root may be read from any thread.
class PatchManager {
 public:
  struct Event {
    /// The user switched between local and synced storage or chose another local folder:
    /// `url` is the local folder, `iCloud` tells which root is now in use.
    struct StorageMethodChanged {
      bool iCloud;
      std::filesystem::path url;
      bool operator==(const StorageMethodChanged&) const = default;
    };
    /// Before the first change.
    struct Initialized {
      bool operator==(const Initialized&) const = default;
    };
    using Case = std::variant<StorageMethodChanged, Initialized>;
    Case value;

    Event(Case value);
    ZV_OUT_OF_LINE_MEMBERS(Event);

    static Event storageMethodChanged(bool iCloud, std::filesystem::path url);
    static Event initialized();
    template <class Case>
    const Case* as() const {
      return std::get_if<Case>(&value);
    }
    bool operator==(const Event&) const;
  };

  static constexpr const char* itemAppeared = "PatchManagerItemAppeared";
  static constexpr const char* itemChanged = "PatchManagerItemChanged";
  static constexpr const char* itemDeleted = "PatchManagerItemDeleted";

  /// One change below the root, named as its notification. A move shows as a deletion and an
  /// appearance, and a deletion is reported once it has happened.
  struct ItemNotification {
    std::string name;
    /// The item's "url".
    std::filesystem::path url;
    bool operator==(const ItemNotification&) const = default;
  };

  struct Options {
    /// The preferences' pairs; the latest must come at once on subscribing.
    Observable<ZVPrefsManager::Output> prefs;
    /// The synced folder. It can be used when it exists.
    std::filesystem::path cloudContainer = defaultCloudContainer();
    /// Watches the root for changes below it. Needs the application object, and the manager
    /// made on its thread.
    bool presentFiles = false;
  };

  /// Takes the preferences' latest pair before it returns; that pair publishes nothing.
  explicit PatchManager(Options options);
  ~PatchManager();
  PatchManager(const PatchManager&) = delete;
  PatchManager& operator=(const PatchManager&) = delete;

  /// The program's manager, on the shared preferences, watching its root; made on first use,
  /// on the main thread once the application object exists.
  static PatchManager& sharedInstance();
  /// $ZORVANE_CLOUD_CONTAINER when set, else "Zorvane/CloudContainer" in the user's data
  /// folder.
  static std::filesystem::path defaultCloudContainer();

  /// Whether the synced folder exists.
  bool canUseICloud() const;
  /// The synced folder looked for, whether it exists or not.
  const std::filesystem::path& cloudContainer() const;
  bool useICloud() const;
  /// `iCloudURL()` when the synced folder is in use, else `localURL()`; read afresh each time.
  std::optional<std::filesystem::path> baseURL() const;
  /// "Documents" in the synced folder, or nothing when there is no synced folder.
  std::optional<std::filesystem::path> iCloudURL() const;
  /// The local folder of the preferences.
  std::filesystem::path localURL() const;
  std::optional<std::filesystem::path> presentedItemURL() const { return baseURL(); }

  /// The latest event at once, then one `storageMethodChanged` per change of storage.
  Observable<Event> events() const;
  /// The changes below the root, on the main thread. Nothing in the program needs them yet.
  Observable<ItemNotification> itemNotifications() const;

 private:
  struct Core;
  std::shared_ptr<Core> core_;
  DisposeBag disposeBag_;
};

/// A file in the wanted file's folder that does not exist yet: the wanted one when it is free,
/// else "<stem>-2.<ext>", "<stem>-3.<ext>", … the first that is free.
std::filesystem::path uniqueFileURL(const std::filesystem::path& wanted);

}  // namespace zv
