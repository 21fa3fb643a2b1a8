#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "ZVAPI/Vocabulary/AnyZevudedov.h"
#include "ZVAPI/Vocabulary/OutOfLineMembers.h"
#include "ZVCore/Kernel/Executor.h"
#include "ZVCore/Kernel/Observable.h"
#include "ZVCore/Modules/SynthModule.h"

namespace zv {

class BasicModuleTruss;

/// One entry of the user's module list: which model, under which name, on which ports of
/// each computer, switched on or off.
struct SynthModuleItem {
  using PortMap = std::map<std::string, std::int32_t>;

  std::string uuid;
  std::string name;
  std::string moduleId;
  /// The ports of a computer without a device id.
  std::optional<std::int32_t> midiIn;
  std::optional<std::int32_t> midiOut;
  /// The ports of each computer, by device id.
  std::optional<PortMap> deviceMidiIns;
  std::optional<PortMap> deviceMidiOuts;
  bool enabled = true;

  /// No ports, enabled.
  static SynthModuleItem init(std::string uuid, std::string name, std::string moduleId);

  /// The source on this computer: by device id when there is one (never `midiIn` then),
  /// else `midiIn`.
  std::optional<std::int32_t> midiInFor(const std::optional<std::string>& deviceId) const;
  std::optional<std::int32_t> midiOutFor(const std::optional<std::string>& deviceId) const;
  /// Records the choice of this computer; with a device id the map is present afterwards,
  /// maybe empty, and `midiIn` is left alone.
  void setMidiIn(std::optional<std::int32_t> port, const std::optional<std::string>& deviceId);
  void setMidiOut(std::optional<std::int32_t> port, const std::optional<std::string>& deviceId);

  bool operator==(const SynthModuleItem&) const = default;
  /// By name alone, byte by byte: "B" before "a".
  bool operator<(const SynthModuleItem& other) const { return name < other.name; }
};

/// The owner of the user's module list, of the registered module descriptions and of the
/// running modules: one running module for every enabled entry whose description is known,
/// whichever of the two arrives first.
///
/// A state machine: `handle` reduces an action on the calling thread and publishes the pair
/// (state, events). Everything is reduced on the main executor; the start-up reading, which
/// runs on a background executor, hands what it found to the main executor, so the running
/// modules are made and dropped there too.
///
/// The list lives in "_modules.json" in the storage root taken at creation. It is read once, in
/// the background, after waiting for a synced placeholder to turn into the file, and written
/// after every change of the list — but never before the start-up reading has ended, so that a
/// change made meanwhile cannot replace the list on disk. A list file that cannot be read is
/// moved aside as "_modules.json.unreadable-<date-time>" before anything is written. Without a
/// storage root the list is kept in memory only. A removed entry's scratch folder goes to the
/// trash, or, when the trash refuses it, is renamed beside itself; it is never deleted.
///
/// A write that fails leaves the file as it was and is tried again `listSaveRetryInterval`
/// later, and at the next change, until it succeeds; each cause is printed once and shown
/// through `listSaveFailure`. The manager's end tries a last time.
///
/// Copies share one manager.
class SynthModuleManager {
 public:
  static constexpr const char* defaultFileName = "_modules.json";

  /// One entry of the list.
  using ModuleItem = SynthModuleItem;

  /// Whether the list file is still coming down into the synced folder.
  struct ICloudSync {
    struct Downloading {
      /// 0 to 1; none while unknown.
      std::optional<double> fraction;
      bool operator==(const Downloading&) const = default;
    };
    struct Idle {
      bool operator==(const Idle&) const = default;
    };
    using Case = std::variant<Downloading, Idle>;
    Case value;

    ICloudSync(Case value);
    ZV_OUT_OF_LINE_MEMBERS(ICloudSync);

    static ICloudSync downloading(std::optional<double> fraction);
    static ICloudSync idle();
    bool operator==(const ICloudSync&) const;
  };

  struct Action {
    struct AddModule {
      std::string moduleId;
    };
    /// `toIndex` is a drop position in the list before the move: 0 to the number of entries.
    struct MoveModule {
      int toIndex;
      std::string uuid;
    };
    struct RemoveModule {
      std::string uuid;
    };
    struct SetEnabled {
      bool value;
      std::string uuid;
    };
    struct SetMidiIn {
      std::optional<std::int32_t> port;
      std::string uuid;
    };
    struct SetMidiOut {
      std::optional<std::int32_t> port;
      std::string uuid;
    };
    /// None or "" names the entry after its module id.
    struct SetName {
      std::optional<std::string> name;
      std::string uuid;
    };
    struct AddModuleProviders {
      std::vector<std::shared_ptr<const ModuleProvider>> providers;
    };
    using Case = std::variant<AddModule, MoveModule, RemoveModule, SetEnabled, SetMidiIn, SetMidiOut, SetName, AddModuleProviders>;
    Case value;

    Action(Case value);
    ZV_OUT_OF_LINE_MEMBERS(Action);

    static Action addModule(std::string moduleId);
    static Action moveModule(int toIndex, std::string uuid);
    static Action removeModule(std::string uuid);
    static Action setEnabled(bool value, std::string uuid);
    static Action setMidiIn(std::optional<std::int32_t> port, std::string uuid);
    static Action setMidiOut(std::optional<std::int32_t> port, std::string uuid);
    static Action setName(std::optional<std::string> name, std::string uuid);
    static Action addModuleProviders(std::vector<std::shared_ptr<const ModuleProvider>> providers);
  };

  /// What reaches the reducer: the callers' actions, what the start-up reading found, and the
  /// end of a module that was switched off or removed.
  struct InternalAction {
    struct LoadItems {
      std::vector<ModuleItem> items;
    };
    struct SyncChanged {
      ICloudSync value;
    };
    /// What that instance sent has left, and it writes nothing more.
    struct ModuleEnded {
      std::string uuid;
      std::shared_ptr<SynthModule> module;
    };
    using Case = std::variant<Action, LoadItems, SyncChanged, ModuleEnded>;
    Case value;

    InternalAction(Case value);
    ZV_OUT_OF_LINE_MEMBERS(InternalAction);

    static InternalAction action(Action action);
    static InternalAction loadItems(std::vector<ModuleItem> items);
    static InternalAction iCloudSync(ICloudSync value);
    static InternalAction moduleEnded(std::string uuid, std::shared_ptr<SynthModule> module);
  };

  struct Event {
    struct ModuleAdded {
      ModuleItem item;
      bool operator==(const ModuleAdded&) const = default;
    };
    struct ModuleRemoved {
      ModuleItem item;
      int index;
      bool operator==(const ModuleRemoved&) const = default;
    };
    struct ModuleMoved {
      ModuleItem item;
      int from;
      int to;
      bool operator==(const ModuleMoved&) const = default;
    };
    /// Never reported by the manager; observers handle it all the same.
    struct ModuleReloaded {
      ModuleItem item;
      bool operator==(const ModuleReloaded&) const = default;
    };
    struct ModuleChanged {
      ModuleItem item;
      bool operator==(const ModuleChanged&) const = default;
    };
    struct ProvidersAdded {
      std::vector<std::shared_ptr<const ModuleProvider>> providers;
      bool operator==(const ProvidersAdded&) const = default;
    };
    struct ProvidersRemoved {
      std::vector<std::shared_ptr<const ModuleProvider>> providers;
      bool operator==(const ProvidersRemoved&) const = default;
    };
    struct ProvidersUpdated {
      std::vector<std::shared_ptr<const ModuleProvider>> providers;
      bool operator==(const ProvidersUpdated&) const = default;
    };
    struct ICloudSyncChanged {
      ICloudSync value;
      bool operator==(const ICloudSyncChanged&) const = default;
    };
    /// A failed action: the message of its `ZVError`.
    struct Error {
      std::string message;
      bool operator==(const Error&) const = default;
    };
    struct Initialized {
      bool operator==(const Initialized&) const = default;
    };
    struct Loaded {
      bool operator==(const Loaded&) const = default;
    };
    using Case = std::variant<ModuleAdded, ModuleRemoved, ModuleMoved, ModuleReloaded, ModuleChanged, ProvidersAdded, ProvidersRemoved,
                              ProvidersUpdated, ICloudSyncChanged, Error, Initialized, Loaded>;
    Case value;

    Event(Case value);
    ZV_OUT_OF_LINE_MEMBERS(Event);

    static Event moduleAdded(ModuleItem item);
    static Event moduleRemoved(ModuleItem item, int index);
    static Event moduleMoved(ModuleItem item, int from, int to);
    static Event moduleChanged(ModuleItem item);
    static Event providersAdded(std::vector<std::shared_ptr<const ModuleProvider>> providers);
    static Event iCloudSyncChanged(ICloudSync value);
    static Event error(std::string message);
    static Event initialized();
    static Event loaded();

    template <class Case>
    const Case* as() const {
      return std::get_if<Case>(&value);
    }
    /// Whether the event changes the list that the file holds.
    bool changesList() const;
    bool operator==(const Event&) const;
  };

  /// Makes the running module of an entry; throws `ZVError` when it cannot.
  using ModuleFactory =
      std::function<std::shared_ptr<SynthModule>(const std::string& uuid, std::shared_ptr<const BasicModuleTruss> truss)>;
  /// Hears, on the main executor, that a module switched off or removed has ended; the manager
  /// reduces `InternalAction::moduleEnded` for it.
  using EndedHandler = std::function<void(const std::string& uuid, const std::shared_ptr<SynthModule>& module)>;

  struct State {
    std::vector<ModuleItem> items;
    std::vector<std::shared_ptr<const ModuleProvider>> providers;
    ICloudSync iCloudSync;
    std::map<std::string, std::shared_ptr<SynthModule>> activeModules;
    /// Instances switched off or removed whose object on its way has not yet left (a patch of a
    /// bank, a part), by uuid. An entry switched on again meanwhile starts only once its
    /// instance here has ended, so that the two never send, nor write the entry's folder, at
    /// once; what waits for the modules to end (a quit) waits for these too.
    std::map<std::string, std::shared_ptr<SynthModule>> endingModules;

    explicit State(std::optional<std::string> deviceId = std::nullopt)
        : iCloudSync(ICloudSync::idle()), deviceId_(std::move(deviceId)) {}

    const std::optional<std::string>& deviceId() const { return deviceId_; }

    /// The first provider with that product id.
    std::shared_ptr<const ModuleProvider> moduleProvider(const std::string& moduleId) const;
    const ModuleItem* moduleItem(const std::string& forUUID) const;
    /// The description of the entry's model; null when the entry or the provider is missing or
    /// the provider describes no module.
    std::shared_ptr<const BasicModuleTruss> moduleProviderForUUID(const std::string& uuid) const;
    bool isModuleLoaded(const std::string& forUUID) const { return activeModules.contains(forUUID); }
    bool isModuleEnding(const std::string& forUUID) const { return endingModules.contains(forUUID); }
    /// The entry is switched on and its module starts once its last instance has ended.
    bool startsOnceEnded(const std::string& forUUID) const;
    /// The running module, only while its entry exists and is enabled.
    std::shared_ptr<SynthModule> module(const std::string& forUUID) const;
    std::optional<std::int32_t> midiIn(const std::string& forUUID) const;
    std::optional<std::int32_t> midiOut(const std::string& forUUID) const;

    /// Starts the entry's module when it should run, does not yet and has no instance still
    /// ending; an error event when it cannot.
    std::optional<Event> loadModule(const std::string& forUUID, const ModuleFactory& makeModule);
    /// `loadModule` for every enabled entry of the list, in order; the errors.
    std::vector<Event> loadModules(const std::vector<ModuleItem>& items, const ModuleFactory& makeModule);

   private:
    std::optional<std::string> deviceId_;
  };

  struct Output {
    State state;
    std::vector<Event> events;
  };

  /// Moves a file or folder to the user's trash; answers where it is now, or none with `cause`.
  using Trash = std::function<std::optional<std::filesystem::path>(const std::filesystem::path& item, std::string& cause)>;

  struct Options {
    /// What the running modules run on; its storage root gives the list file, once.
    SynthModule::Services services;
    /// Where the list is read at start, and where a synced placeholder is waited for.
    Executor& background;
    std::string fileName = defaultFileName;
    Trash trash = moveToTrash;
    /// This computer's, keying its MIDI ports; see `computeDeviceId`.
    std::optional<std::string> deviceId;
  };

  /// Starts reading the list in the background. Everything in the options must outlive the
  /// manager. Made on the main executor.
  explicit SynthModuleManager(const Options& options);

  /// Closes every module it made that is still alive (`SynthModule::close`), running, ending
  /// or held elsewhere after its end: their runners' threads have ended when this returns, and
  /// nothing of them runs afterwards. What owns the executors and the engine calls it before
  /// it ends them; the last handle's end does it too. On the main executor.
  void closeModules();

  /// Reduces on the calling thread, the main executor's; the output has the result when this
  /// returns.
  void handle(Action action);
  /// The latest pair at once, then every pair on the thread that reduced it.
  Observable<Output> output() const;
  State state() const;
  /// The list file, or none when there was no storage root at creation.
  const std::optional<std::filesystem::path>& listFileURL() const;
  /// After a failed write of the list, the next attempt.
  static constexpr Duration listSaveRetryInterval = std::chrono::seconds(5);
  /// Why the list cannot be written now, on the main executor: the latest cause at once, then
  /// each new cause, and none once a write succeeds again.
  Observable<std::optional<std::string>> listSaveFailure() const;
  /// Whether the start-up reading of the list has ended, on the main executor: false at once
  /// until then, then true, after its entries (if any could be read) and their running modules
  /// are in the state. What waits for the user's modules waits for this.
  Observable<bool> listRead() const;
  /// What the running modules run on.
  const SynthModule::Services& services() const;

  /// The events that one action gives, changing the state in place. A module switched off or
  /// removed ends in `endingModules`; `ended` hears when it has.
  static std::vector<Event> reduce(State& state, const InternalAction& action, const ModuleFactory& makeModule,
                                   const EndedHandler& ended = {});

  /// The list in the file; empty when there is no file. Throws on a file that cannot be read
  /// or is not a list: a missing or non-text "uuid", "name" or "moduleId" fails the whole
  /// read, while a bad port, port map or "enabled" only takes its default.
  static std::vector<ModuleItem> readItems(const std::filesystem::path& from);
  /// Replaces the file in one step, making its folder first; throws on failure.
  static void writeItems(const std::vector<ModuleItem>& items, const std::filesystem::path& to);
  /// The list as the file holds it: pretty-printed, keys sorted, absent ports left out.
  static std::string encodeItems(const std::vector<ModuleItem>& items);
  static std::vector<ModuleItem> decodeItems(const std::string& text);

  /// A text that tells this computer from others and stays the same across starts: 32 hex
  /// digits derived from the machine's id, or none when it has none.
  static std::optional<std::string> computeDeviceId();
  /// The freedesktop trash in the user's data folder; only a place in the trash counts.
  static std::optional<std::filesystem::path> moveToTrash(const std::filesystem::path& item, std::string& cause);
  /// A new upper-case uuid.
  static std::string newUUID();

 private:
  struct Core;
  std::shared_ptr<Core> core_;
};

}  // namespace zv
