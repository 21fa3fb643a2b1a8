#pragma once

#include <cstdint>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Vocabulary/OutOfLineMembers.h"
#include "ZVCore/Kernel/Disposable.h"
#include "ZVCore/Kernel/Executor.h"
#include "ZVCore/Kernel/Observable.h"
#include "ZVCore/Kernel/Subject.h"
#include "ZVCore/Midi/MidiControl.h"
#include "ZVCore/Midi/ZVMidiEngine.h"
#include "ZVCore/Modules/MidiMapSetup.h"
#include "ZVCore/Modules/SynthModuleEditing.h"

namespace zv {

class MidiMapSetupDocument;
class PatchManager;
class SynthEditor;
struct ModuleMenu;
struct SaveRow;

/// The running instance of one entry of the user's module list: one instrument of one model.
/// It owns the module's editor and its MIDI-learn maps, keeps their files in its instance
/// folder, and connects the editor to the MIDI engine by endpoint id. It follows the engine's
/// sources and destinations, so a port that goes away and comes back is connected again
/// without being asked.
///
/// Everything runs on the main executor. The engine's pairs and the module's own actions are
/// reduced there, always a turn after they arrive, never inside the call that pushed them.
/// Tasks and subscriptions hold the module weakly and do nothing once it is gone.
class SynthModule final : public AnySynthModule,
                          public SynthModuleEditing,
                          public std::enable_shared_from_this<SynthModule> {
  struct Passkey {};

 public:
  /// What a module runs on; everything must outlive the module.
  struct Services {
    ZVMidiEngine& midiEngine;
    /// Gives the storage root below which the module keeps its folders.
    const PatchManager& patchManager;
    Executor& mainExecutor;
    /// Where the editor writes "state.json".
    Executor& ioExecutor;
    /// The editor's command runner queue; without one the runner gets a thread of its own.
    Executor* commandExecutor = nullptr;
  };

  struct Action {
    struct SetMidiIn {
      std::optional<std::int32_t> id;
    };
    struct SetMidiOut {
      std::optional<std::int32_t> id;
    };
    using Case = std::variant<SetMidiIn, SetMidiOut>;
    Case value;

    Action(Case value);
    ZV_OUT_OF_LINE_MEMBERS(Action);

    static Action setMidiIn(std::optional<std::int32_t> id);
    static Action setMidiOut(std::optional<std::int32_t> id);
  };

  /// A change of one MIDI-map setup, with its editor path.
  struct MidiMapOutput {
    SynthPath path;
    MidiMapSetup::Output output;
  };

  /// Whether a uuid may name a folder: 36 characters, hyphens at 8, 13, 18 and 23 and
  /// hexadecimal digits elsewhere. The uuid comes from a file that may be synced from
  /// elsewhere, so nothing else may reach a path.
  static bool isValidUUID(const std::string& uuid);

  /// Makes the module's instance folder, its editor and its MIDI maps (read from their file
  /// before this returns), then follows the engine. Throws `ZVError` "Invalid module UUID" for
  /// a uuid that `isValidUUID` refuses and "No storage folder" when there is no storage root;
  /// nothing is made then.
  static std::shared_ptr<SynthModule> create(const std::string& uuid, std::shared_ptr<const BasicModuleTruss> truss,
                                             const Services& services);
  SynthModule(Passkey, const std::string& uuid, std::shared_ptr<const BasicModuleTruss> truss, const Services& services,
              std::filesystem::path instanceFolder);
  /// Ends the engine's forwarding of the editor's messages.
  ~SynthModule() override;
  SynthModule(const SynthModule&) = delete;
  SynthModule& operator=(const SynthModule&) = delete;

  // ---- The description ----

  AnySynthEditor& anySynthEditor() const override;
  const BasicModuleTruss& truss() const override { return *truss_; }
  const std::shared_ptr<const BasicModuleTruss>& moduleTruss() const { return truss_; }
  const std::string& uuid() const { return uuid_; }
  /// What this instance's connection to its destination is known by at the engine: the uuid
  /// and a number of its own. An instance still ending and the one started after it for the
  /// same entry never take each other's connection, nor drop each other's queued messages.
  const std::string& connectionTag() const { return connectionTag_; }
  const std::shared_ptr<SynthEditor>& synthEditor() const { return synthEditor_; }
  std::string localPath() const;
  const std::string& model() const { return truss_->core().model; }
  const std::string& productId() const { return truss_->id(); }
  /// The maker's name, a space, the model's name.
  std::string makerModelName() const;
  const IndexPath& defaultIndexPath() const { return truss_->defaultIndexPath(); }

  // ---- What the pages reach: the editor's entry points ----

  void changePatch(const SynthPath& forPath, const PatchChange& change, bool transmit) override;
  void changePatchAsOne(const SynthPath& forPath, const std::vector<PatchChange>& changes, bool transmit) override;
  void handleMidiCommand(const SynthPath& forPath, const RxMidi::Command& command) override;
  std::shared_ptr<const SysexTruss> truss(const SynthPath& path) const override;

  // ---- Files ----

  /// Where the editor's "state.json" and "midiMap.json" live: the model folder, "Temp", the uuid.
  const std::filesystem::path& instanceFolderURL() const { return instanceFolder_; }
  /// The library folder of a path's kind of data below the current storage root ("Unknown"
  /// when the path has no folder name); nothing without a storage root.
  std::optional<std::filesystem::path> fileURL(const SynthPath& forPath) const;
  /// The library folder of a kind of stored data: backups, full references, or the first path
  /// of the editor with a truss of that kind; "Unknown" for a kind the editor does not have.
  std::optional<std::filesystem::path> fileURL(const SysexTruss& forTruss) const;

  // ---- Errors ----

  /// The errors handed to `handleError`; a new subscriber first receives up to the last 10, for
  /// as long as someone is subscribed.
  Observable<std::exception_ptr> errors() const;
  void handleError(std::exception_ptr error);

  // ---- MIDI ports ----

  void handle(Action action);
  std::optional<std::int32_t> midiIn() const { return midiIn_; }
  std::optional<std::int32_t> midiOut() const { return midiOut_; }
  /// Stores the wish and pushes it as an action; the connection follows on a later turn.
  void setMidiIn(std::optional<std::int32_t> id);
  void setMidiOut(std::optional<std::int32_t> id);
  /// The engine's forwarding of the editor's messages to the destination, as the engine handed
  /// it over; null before the first connection and after the destination went away.
  const std::shared_ptr<Disposable>& midiOutSubscription() const { return midiOutSubscription_; }
  /// The destination whose send channel the editor holds, if any.
  std::optional<std::int32_t> sendChannelDestination() const { return sendChannelDestination_; }
  /// The module is removed, disabled or the program quits: every command it runs or has queued
  /// is abandoned, what it queued at its destination and has not begun to leave is dropped, the
  /// message on its way ends with its F7, and nothing it sends afterwards reaches a port. Once
  /// ended it stays so.
  void endMidi();
  /// The module is removed, switched off or the program quits while the event loop runs: its
  /// commands end as a cancel ends a send, the object on its way (a patch of a bank, a part)
  /// leaving whole and applied, and then as `endMidi` ends them. `done` runs on the main
  /// executor once that is so; the module stays alive until then, whoever else lets it go.
  void finishMidi(std::function<void()> done = {});
  /// Whether the module has begun to end (`finishMidi`): false, then true once, replayed to a
  /// new observer. Its windows say meanwhile that what is on its way finishes.
  Observable<bool> finishingMidi() const { return finishing_->asObservable(); }
  /// Whoever made the module ends, and with it the executors and the engine it runs on: its
  /// MIDI ends as `endMidi` ends it, its editor is closed (`SynthEditor::close`), what waits for
  /// `finishMidi` is dropped uncalled, and nothing of the module runs afterwards, wherever it
  /// is held. On the main executor, once the quit has let the objects on their way leave.
  void close();

  // ---- Its folder ----

  /// The module is switched off or the program quits: what its editor has not yet written to
  /// its folder is written now, while its windows may still hold it. Answers why that could not
  /// be, or none.
  std::optional<std::string> flushState();
  /// The module's entry is removed and its folder goes to the trash with what it held when the
  /// entry went: nothing of the module is written there again, not an edit still waiting, nor
  /// a map set in a window still open, and the folder is not made again.
  void discardState();

  // ---- MIDI maps ----

  const MidiMapSetupDocument& midiMapSetupDocument() const { return *midiMapSetupDocument_; }
  /// The setup of the path the editor maps `forPath` to, or null.
  std::shared_ptr<MidiMapSetup> midiMapSetup(const SynthPath& forPath) const;
  bool isMidiMapEnabled(const SynthPath& forPath) const;
  void setMidiMapEnabled(bool enabled, const SynthPath& forPath);
  bool anyMidiMapEnabled() const;
  void disableAllMidiMaps();
  /// The pairs of every setup, merged, each with the setup's path; each setup's current pair
  /// comes at once.
  Observable<MidiMapOutput> midiMapOutput() const;
  /// Turns an incoming control event into one parameter edit per change of every enabled setup
  /// (but the one at `skipping`), sent to the instrument. Each value is first held within its
  /// parameter's range, so no map can put a value the instrument's messages cannot carry; a
  /// change for a parameter the patch does not describe is dropped. Once the module ends
  /// (`finishMidi`, `endMidi`) nothing is changed.
  void handleControlMessage(const MidiControlEvent& event, const std::optional<SynthPath>& skipping = std::nullopt);

  // ---- Windows ----

  /// The paths whose windows the description asks to rebuild, as the editor's commands come.
  Observable<SynthPath> invalidatedWindows() const;
  /// The menu of the module's windows, titled with the maker's and the model's names.
  ModuleMenu menu() const;

  // ---- Saving to the instrument ----

  /// The save row of a patch path: its sidebar title, the current patch, location 0 of the
  /// first sidebar bank of its kind, and the slots every full reference's banks use. None when
  /// the path holds no patch, no sidebar bank holds its kind, or the sidebar does not show it.
  /// Throws what a full reference's slot function throws.
  std::vector<SaveRow> bankSlots(const SynthPath& forPatchPath) const;
  /// The same, with a failure as no row.
  std::vector<SaveRow> bankSlotsOrEmpty(const SynthPath& forPatchPath) const;

 private:
  struct MidiEngineUpdate {
    ZVMidiEngine::State state;
    ZVMidiEngine::Event event;
  };
  using InternalAction = std::variant<Action, MidiEngineUpdate>;

  void start(const std::vector<SynthPath>& patchPaths);
  void subscribeCommandEffects();
  /// Runs the effects that follow a patch's value on every change of that patch.
  void followValues();
  void reduce(const InternalAction& action);
  void reduceEngine(const MidiEngineUpdate& update);
  void reduceAction(const Action& action);
  void giveMidiIn(std::optional<std::int32_t> id);
  void giveSendChannel(std::optional<std::int32_t> id);
  void connectOutput(std::int32_t id);

  const std::shared_ptr<const BasicModuleTruss> truss_;
  const std::string uuid_;
  const std::string connectionTag_;
  const std::filesystem::path instanceFolder_;
  ZVMidiEngine& midiEngine_;
  const PatchManager& patchManager_;
  Executor& mainExecutor_;
  std::shared_ptr<SynthEditor> synthEditor_;
  std::unique_ptr<MidiMapSetupDocument> midiMapSetupDocument_;
  // Made in the constructor, so that a file that includes this one does not build the streams.
  const std::shared_ptr<PublishSubject<std::exception_ptr>> errors_;
  Observable<std::exception_ptr> errorsOut_;
  const std::shared_ptr<PublishRelay<InternalAction>> actions_;
  const std::shared_ptr<PublishRelay<SynthPath>> invalidatedWindows_;
  const std::shared_ptr<BehaviorRelay<bool>> finishing_;
  std::shared_ptr<Disposable> midiOutSubscription_;
  std::optional<std::int32_t> sendChannelDestination_;
  bool midiEnded_ = false;
  bool midiFinishing_ = false;
  bool closed_ = false;
  std::vector<std::function<void()>> finishedHandlers_;
  /// The module itself while its end runs, so that the end is not cut by its last owner
  /// letting go; only the module holds it, so that `close` lets it go at once.
  std::shared_ptr<SynthModule> heldWhileEnding_;
  ZVMidiEngine::State midiEngineState_;
  std::optional<std::int32_t> midiIn_;
  std::optional<std::int32_t> midiOut_;
  DisposeBag disposeBag_;
};

// ---- What the running system adds to a module description ----

/// The module's files below the storage root: "Modules/" and the maker's and model's names
/// joined by a space, every "/" a "-", so that the name stays one folder.
std::string localPath(const ModuleTruss& truss);
/// The model folder below the root the manager gives now; nothing without a root.
std::optional<std::filesystem::path> baseURL(const ModuleTruss& truss, const PatchManager& patchManager);
/// The library folder name of a path of the module; nothing when the editor has no path for it.
std::optional<std::string> filePath(const ModuleTruss& truss, const SynthModule& module, const SynthPath& path);
inline constexpr const char* defaultPatchDirectory = "Patches";
/// The title of the first sidebar item, section by section, that shows the path.
std::optional<std::string> title(const ModuleTruss& truss, const SynthPath& forPath);
/// Every sidebar item, in sidebar order, that shows a bank of that kind of patch, as
/// (bank path, title); a bank shown twice is listed twice.
std::vector<std::pair<SynthPath, std::string>> bankInfo(const ModuleTruss& truss, const PatchTruss& forPatchTruss);

}  // namespace zv
