#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Midi/RxMidi.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVCore/Editor/SendOutcome.h"
#include "ZVCore/Editor/SysexStateManager.h"
#include "ZVCore/Kernel/Disposable.h"
#include "ZVCore/Kernel/Executor.h"
#include "ZVCore/Kernel/Observable.h"
#include "ZVCore/Kernel/Subject.h"
#include "ZVCore/Midi/ZVMidiDestination.h"

namespace zv {

class HeldInOrder;
class RxMidiCommunicator;
class SynthEditorDocument;
class UndoManager;

/// Parameter descriptions by parameter path.
using ParmMap = SynthPathMap<Parm>;

/// The commands that pass a transmit gate: each present element that arrives while the gate's
/// latest value is true. The gate itself emits nothing; elements that come before it has a
/// value are dropped.
Observable<RxMidi::Command> transmitGate(const Observable<std::optional<RxMidi::Command>>& commands, const Observable<bool>& gate);

/// The editor of one module: it owns the module's command runner and, once made, its document
/// (a state manager per editable path), answers lookups by path through the editor truss's path
/// transforms, keeps the editor's extra values, and takes every patch and bank edit to the
/// state managers, with the truss's command effects and the `commands` stream. Descriptions see
/// it as an `AnySynthEditor` while they build messages.
///
/// Start-up: the document is made by a task on the main executor after `create` returns; then
/// the MIDI outputs are wired and `loaded` turns true. Commands made from edits pass the
/// transmit gate, which opens `transmitDelay` later; the editor truss's setup commands run
/// `setupCommandsDelay` after loading, once.
///
/// Everything runs on the main executor; the runner runs the commands it is given on its own.
class SynthEditor final : public AnySynthEditor, public std::enable_shared_from_this<SynthEditor> {
  struct Passkey {};

 public:
  struct Options {
    /// The module instance's folder, already validated; "state.json" lives in it.
    std::filesystem::path baseURL;
    std::shared_ptr<const EditorTruss> editorTruss;
    /// Where the editor, its document and its state managers run and time their delays.
    Executor& mainExecutor;
    /// Where the document writes "state.json".
    Executor& ioExecutor;
    /// The command runner's serial queue; without one the runner gets a thread of its own.
    Executor* commandExecutor = nullptr;
  };

  /// From loading to the moment commands made from edits are sent.
  static constexpr Duration transmitDelay = std::chrono::seconds(1);
  /// From loading to the run of the editor truss's setup commands.
  static constexpr Duration setupCommandsDelay = std::chrono::seconds(3);

  /// Creates the folder of "state.json" when it is missing (a failure is printed and start-up
  /// goes on) and queues the making of the document on the main executor.
  static std::shared_ptr<SynthEditor> create(const Options& options);
  SynthEditor(Passkey, const Options& options);
  /// Closes the runner: its thread ends before the editor.
  ~SynthEditor() override;
  SynthEditor(const SynthEditor&) = delete;
  SynthEditor& operator=(const SynthEditor&) = delete;

  // ---- Start-up ----

  /// Calls `handler` once the editor has loaded: at once when it already has.
  void load(std::function<void()> handler);
  /// Turns true once, when the document exists and the editor is wired.
  const BehaviorRelay<bool>& loaded() const { return *loaded_; }
  /// Whether commands made from edits are sent now.
  bool isTransmitting() const;
  /// Subscriptions that must live as long as the editor.
  DisposeBag& midiDisposeBag() { return midiDisposeBag_; }
  /// Why "state.json" cannot be written now, on the main executor: the latest cause at once,
  /// then each new cause, and none once a write succeeds again. The document keeps trying.
  Observable<std::optional<std::string>> stateSaveFailure() const;
  /// "state.json" in the module instance's folder.
  const std::filesystem::path& stateFile() const { return stateFile_; }
  /// Writes "state.json" now when an edit has not been written yet; answers why an edit is
  /// still not written, or none.
  std::optional<std::string> flushState();
  /// The module's folder goes away: "state.json" is never written again, not even for an
  /// edit still waiting, by a document made later included.
  void discardState();

  const std::shared_ptr<const EditorTruss>& editorTruss() const { return editorTruss_; }

  // ---- Lookups by path (all absent until the document exists) ----

  /// The path after the editor truss's path transforms.
  std::optional<SynthPath> map(const SynthPath& fromPath) const override;
  /// The truss of the mapped path, a plain or a multi-part one.
  std::shared_ptr<const SysexTruss> truss(const SynthPath& path) const override;
  /// A copy of the current object of the path's state manager.
  std::shared_ptr<AnyZevudedov> zevudedov(const SynthPath& forPath) const;
  std::shared_ptr<AnySysexPatch> patch(const SynthPath& forPath) const override;
  std::shared_ptr<AnySysexPatchBank> bank(const SynthPath& forPath) const;
  /// The path's state manager when it is of kind `Manager`.
  template <class Manager>
  std::shared_ptr<Manager> stateManager(const SynthPath& path) const {
    return std::dynamic_pointer_cast<Manager>(anyStateManager(path));
  }
  /// The document's one undo manager, whatever the path.
  std::shared_ptr<UndoManager> undoManager(const SynthPath& forPath) const;
  /// The first bank truss of the editor, in path order, over a patch truss of the same display
  /// identifier.
  std::shared_ptr<const BankTruss> bankTruss(const PatchTruss& forPatchTruss) const;
  /// The slot label and the patch name of a memory slot: ("Off", "--") without a slot
  /// transform for its path, "?" for a name the editor does not hold.
  std::pair<std::string, std::string> patchInfo(const MemSlot& memSlot) const;
  /// Whether a write into one slot of the bank at the path sends the whole bank: the instrument
  /// takes that bank only whole (with every change of it, or only as a push or replace).
  bool sendsWholeBank(const SynthPath& bankPath) const;
  /// Whether the bank at the path is still the one the module started with: never fetched,
  /// loaded, initialised or edited, now or in an earlier run. Sending it whole would put the
  /// initial data into every slot of the instrument's bank.
  bool holdsInitialBank(const SynthPath& bankPath) const;
  /// Whether the instrument has the bank at the path, but for edits of its slots made here
  /// since: it was fetched, or it reached the instrument whole (a Send, an Open, a save), and
  /// has not been replaced here since, nor a save into it broken off after part of it arrived;
  /// now or in an earlier run.
  bool instrumentHasBank(const SynthPath& bankPath) const;
  /// Every parameter description of the path's patch truss, once, after the maps of its extra
  /// parameter outputs; absent without a patch truss.
  std::optional<Observable<ParmMap>> paramsOutput(const SynthPath& forPath) const;
  /// The same without the extra parameter outputs.
  std::optional<Observable<ParmMap>> parmsOutput(const SynthPath& forPath) const;

  // ---- Extra values ----

  /// Only the patch paths the editor truss gave extra values carry any; elsewhere these do
  /// nothing.
  void setExtra(const SynthPath& patch, const SynthPath& param, int value);
  void setExtraMulti(const SynthPath& patch, const SynthPathMap<int>& values);
  std::optional<int> getExtra(const SynthPath& patch, const SynthPath& param) const override;
  std::optional<SynthPathMap<int>> getExtra(const SynthPath& patch) const override;
  const SynthPathMap<SynthPathMap<int>>& extraValues() const { return extraValues_; }
  SynthPathMap<SynthPathMap<int>>& extraValues() { return extraValues_; }

  // ---- Values and MIDI channels ----

  /// The integer of a value transform (0 without one); throws "Bad transform!" for a `patch`
  /// transform.
  int intValue(const std::optional<EditorValueTransform>& transform) const;
  /// The channel of the module: the `basic` rule of the editor truss when it has one, else its
  /// rule of the first path; 0 without rules. A rule that fails stops the program.
  int basicChannel() const override;
  /// The same rule with its values read from `values`: the editor as the instrument knows it
  /// while a change goes out.
  int basicChannel(const AnySynthEditor& values) const;
  /// May throw "Bad transform to MCT!".
  int midiChannel(const MidiChannelTransform& transform) const;
  /// The channel of the path's own rule (the path is not mapped); 0 without one. A rule that
  /// fails stops the program.
  int midiChannel(const SynthPath& forPath) const;
  std::uint8_t perfChannel() const { return perfChannel_; }
  void setPerfChannel(std::uint8_t channel) { perfChannel_ = channel; }

  // ---- Changes and commands ----

  /// Asks the command effects for their follow-ups (they see the editor before the change),
  /// updates the path's extra values, hands the change to the path's patch manager (dropped
  /// without one), publishes the command, then runs the follow-ups.
  void changePatch(const SynthPath& forPath, const PatchChange& change, bool transmit);
  /// Changes of one path that make one edit, such as a file loaded into a part (its names and
  /// its values): each goes through `changePatch`, together they are one undo step, and what
  /// they send leaves as one command, whatever the pacing was doing; so do their undo and redo.
  void changePatchAsOne(const SynthPath& forPath, const std::vector<PatchChange>& changes, bool transmit);
  /// To the path's bank manager; dropped without one. Publishes nothing. Fetched data is
  /// stored with `transmit` false, so that no later window sends it back.
  void changeBank(const SynthPath& forPath, const BankChange& change, bool transmit = true);
  /// One write of a save into the instrument's memory.
  struct MemoryWrite {
    /// The bank path and the slot written; none for a row that writes nothing.
    std::optional<std::pair<SynthPath, BankChange>> write;
    /// What else changes in the editor once the write has left (without a write, once the
    /// writes before it have).
    std::function<void()> onWritten;
    /// What the account of a canceled save calls it.
    std::string label;
  };
  /// Writes into the instrument's memory that it must hear in the order given (each bank paces
  /// its own edits, so a later write into another bank could overtake), as the one send `job`,
  /// whose progress counts them all. Slots of one bank written one after another go out
  /// together, as that bank's pacing would send them; whatever still waits in a pacing goes
  /// first. A write reaches its bank, "state.json" and the undo steps (as a sent change, so
  /// that its undo and redo are sent too) only once every byte of it has left: a cancel of the
  /// send lets the write on its way finish, and the writes after it change nothing. A bank
  /// that goes out only whole takes the write in the whole bank, pushed.
  ///
  /// While writes into a bank are on their way, nothing else is built from that bank: a later
  /// save into it waits whole, and an edit that reaches it all the same waits in its pacing,
  /// until they have left or been canceled; both are then made from the bank as it stands. The
  /// windows take no edit of the bank meanwhile (`writesInto`). The last message for a slot is
  /// the one the window shows.
  void writeInOrder(std::vector<MemoryWrite> writes, std::uint64_t job);
  /// Whether a save writes into the path's data now, or waits to: a bank it writes into, or data
  /// made of parts one of which is such a bank. Until the save has ended or been canceled the
  /// windows of that data take no edit, load, send or fetch of it: each would be made from the
  /// bank as it was before the writes, and overtake them or be overtaken by them.
  bool writesInto(const SynthPath& path) const;
  /// The banks (mapped paths) that saves write into now or wait to: at once, and on every
  /// change, on the main executor.
  Observable<std::vector<SynthPath>> banksBeingWritten() const;
  /// Whether the step the next Undo (or Redo) runs changes a bank that a save writes into.
  bool undoTouchesWrites(bool redo) const;
  /// Every such send once it has ended, on the main executor.
  Observable<SendOutcome> sendOutcomes() const;
  /// Every command the editor runs. Emits nothing on subscription.
  Observable<EditorCommand> commands() const;
  using PatchChangeOutput = std::pair<PatchChange, std::shared_ptr<AnySysexPatch>>;
  using BankChangeOutput = std::pair<BankChange, std::shared_ptr<AnySysexPatchBank>>;
  /// The output of the path's patch manager, without the transmit flags.
  std::optional<Observable<PatchChangeOutput>> patchChangesOutput(const SynthPath& forPath) const;
  std::optional<Observable<BankChangeOutput>> bankChangesOutput(const SynthPath& forPath) const;
  /// Sends one command on the path's MIDI channel, past the transmit gate. Lost before the
  /// editor has loaded. A channel message for a path whose channel is not 0-15 is not sent: a
  /// line is printed instead.
  void handleMidiCommand(const SynthPath& forPath, const RxMidi::Command& command);
  /// A `sendMsg` of a channel message put on the path's channel; absent when that channel is
  /// not 0-15. Everything else unchanged.
  std::optional<RxMidi::Command> channelCommand(const SynthPath& forPath, const RxMidi::Command& command) const;

  // ---- MIDI out ----

  /// The commands of one `midiOuts` entry, absent where a change sends nothing. Patch paths
  /// send a change at once when no window is open, the runner is idle and nothing waits;
  /// otherwise changes combine until the window ends with the runner idle, or until another
  /// command (a bank edit, a fetch, a single message) is handed to the runner while the gate
  /// is open: then what waits goes ahead of it, oldest first. Bank paths combine within
  /// windows only. A builder that fails drops its element with one console line.
  /// Throws "Bad sysex type" without a state manager of the transform's kind at the path.
  Observable<std::optional<RxMidi::Command>> commandStream(const MidiTransform& transform, const SynthPath& path) const;
  /// The parameter descriptions of an extra parameter output as its source path changes.
  /// Throws blockNotSet without a state manager of the needed kind at that path.
  Observable<ParmMap> extraParamsStream(const ParamOutTransform& transform);

  // ---- Fetching ----

  /// Asks the runner for the path's data (the mapped path's; a composite path part by part);
  /// the result replaces the data there without being sent back. Answers the fetch's job; 0,
  /// and nothing asked, when the path cannot be fetched. A fetch whose commands fail to build
  /// prints one line.
  std::uint64_t fetch(const SynthPath& forPath);
  /// Whether the instrument can be asked for the path's data: the mapped path has a fetch of its
  /// own, or data made of parts has one for a part.
  bool canFetch(const SynthPath& forPath) const;

  // ---- MIDI in ----

  using MidiInHandler = std::function<void(const MidiMessage&)>;
  /// The module's incoming messages, for the runner and every handler; absent ends them.
  /// The stream is the module's: the editor only subscribes to it.
  void setMidiIn(std::optional<Observable<MidiMessage>> midiIn);
  /// Registers a handler for the editor's life: it gets the input's messages on the main
  /// executor, throttled by `throttle` (the latest kept), now and after every `setMidiIn`.
  void addMidiInHandler(Duration throttle, MidiInHandler handler);

  // ---- The command runner ----

  Observable<MidiMessage> midiOut() const;
  Observable<RxMidi::Status> status() const;
  void setSendChannel(std::optional<ZVMidiSendChannel> channel);
  /// Abandons the command in progress and every other part of the send it belongs to.
  void cancel();
  /// Abandons every command queued: the module stops sending.
  void cancelAll();
  /// Ends the send or fetch `job` as `cancel` would, wherever it is: under way, queued, between
  /// parts, or a save still waiting for an earlier one.
  void cancelSend(std::uint64_t job);
  /// Every command ends as a cancel ends a send: the object on its way leaves whole and is
  /// applied, nothing else goes, and nothing is sent afterwards. `done` runs on the main
  /// executor once what left is applied (at once when nothing runs); "state.json" is not
  /// written by it.
  void endAll(std::function<void()> done);
  /// The module ends for good, before the executors and the engine it runs on go: the runner
  /// stops (`RxMidiCommunicator::close`), what waits for `endAll` is never told, "state.json"
  /// is written now if a change waits, and nothing of the editor runs, posts or writes
  /// afterwards. Call `endAll` or cancel first for what is on its way to end as it should.
  void close();
  /// A window's own job: its sheet follows it, and another window's does not, also once it has
  /// ended. `owner` is what the window is called, for a window whose job waits behind it.
  void claimJob(std::uint64_t job, std::string owner = {});
  bool isClaimed(std::uint64_t job) const;
  /// What the window that started the job is called; none for a job of no window's.
  std::optional<std::string> jobOwner(std::uint64_t job) const;
  /// Whether the job is a save whose writes are on their way.
  bool isSave(std::uint64_t job) const { return writesOnTheirWay_.contains(job); }

 private:
  /// Runs what it is given with the patch paths' sends held back, then lets them go as one.
  std::function<void(const std::function<void()>&)> sendingAsOne() const;
  std::shared_ptr<SysexStateManager> anyStateManager(const SynthPath& path) const;
  void makeDocument();
  void documentDidLoad();
  void setupMidiOuts();
  /// Notes the size of a whole multi-part object sent part by part (its `job`), for the
  /// commands of its parts to carry: what each part's MIDI output makes of it, at the path that
  /// takes the part.
  void planSend(const SynthPath& composite, std::uint64_t job, const std::shared_ptr<const AnyMultiZevudedov>& replacement,
                const std::shared_ptr<const AnyMultiZevudedov>& pushed);
  /// Follows the objects of the sends it knows of as they leave, and tells how each ended.
  void followSends();
  /// Object `unit` of send `job` (its place among the send's objects) arrived whole, began to
  /// arrive, or went out with no word whether it arrived.
  void unitSent(std::uint64_t job, int unit);
  /// A whole bank's send has ended, whole or not: an undo made while it was on its way tells now
  /// what it gave back.
  void wholeBankSendsOver();
  void unitBegun(std::uint64_t job, int unit);
  void unitInDoubt(std::uint64_t job, int unit);
  void sendEnded(std::uint64_t job, bool canceled, std::optional<std::string> failure = std::nullopt);
  struct WaitingSave {
    std::vector<MemoryWrite> writes;
    std::uint64_t job = 0;
  };
  /// The banks (mapped paths) the writes go into.
  std::vector<SynthPath> writtenBanks(const std::vector<MemoryWrite>& writes) const;
  void startWrites(std::vector<MemoryWrite> writes, std::uint64_t job);
  /// The saves that waited for writes that have now ended, in the order they were asked for.
  void startWaitingSaves();
  /// Holds or lets go the bank's own edits as writes into it are on their way or not.
  /// Whether a save's writes into the bank are on their way.
  bool writesOnTheirWayInto(const SynthPath& bankPath) const;
  void updateBankHold(const SynthPath& bankPath);
  /// Tells the windows which banks saves now write into, when that has changed.
  void updateBankWrites();
  void setupExtraParamsOuts();
  /// Hands each patch manager the extra values of its path that are undone with its values.
  void setupUndoableExtraValues();
  /// Whether the path's patch manager sets the extra value of the parameter itself.
  bool managerKeepsExtra(const SynthPath& patch, const SynthPath& param) const;
  /// Keeps the extra values that copy the patch's own values in step with the patch, whatever
  /// changes it.
  void followPatchesWithExtraValues();
  void setupMidiInEffects();
  void subscribeToStatus();
  void storeFetched(const RxMidi::Status& status);
  void subscribeMidiIn(Duration throttle, const MidiInHandler& handler);
  void runSetupCommands();
  void applyPatchChange(const SynthPath& path, const PatchChange& change, bool transmit, int depth);
  /// Runs a follow-up, setup or MIDI-in command, then publishes it.
  void runCommand(const EditorCommand& command, int depth);

  Executor& mainExecutor_;
  Executor& ioExecutor_;
  std::filesystem::path stateFile_;

  // The streams are made in the constructor, so that a file that includes this one does not
  // build them. The transmit gate: commands made from edits reach the runner only while it is
  // true.
  const std::shared_ptr<BehaviorSubject<bool>> midiTransmit_;
  DisposeBag midiDisposeBag_;
  DisposeBag disposeBag_;
  std::shared_ptr<RxMidiCommunicator> midiComm_;
  std::shared_ptr<SynthEditorDocument> document_;
  bool stateDiscarded_ = false;
  const std::shared_ptr<BehaviorRelay<bool>> loaded_;
  const std::shared_ptr<BehaviorRelay<std::optional<std::string>>> stateSaveFailure_;
  std::shared_ptr<const EditorTruss> editorTruss_;
  /// The extra parameter outputs by path.
  SynthPathMap<Observable<ParmMap>> extraParams_;
  const std::shared_ptr<PublishSubject<EditorCommand>> commands_;
  /// Commands sent past the transmit gate.
  const std::shared_ptr<PublishSubject<RxMidi::Command>> midiOutCommands_;
  /// The patch edits that wait for the runner, in the order they began to wait.
  const std::shared_ptr<HeldInOrder> heldEdits_;
  /// The bank edits that wait in their banks' pacing, let go only by an ordered write.
  const std::shared_ptr<HeldInOrder> heldBankEdits_;
  /// True while changes that make one edit are being made: the patch paths hold what they
  /// would send, so that it leaves whole.
  struct EditHold {
    int count = 0;
    const std::shared_ptr<BehaviorSubject<bool>> held = std::make_shared<BehaviorSubject<bool>>(false);
  };
  const std::shared_ptr<EditHold> editHold_;
  /// The sizes of the sends made of several commands whose commands are still to be made.
  struct SendPlans;
  std::shared_ptr<SendPlans> sendPlans_;
  /// The whole banks on their way, until the instrument has them.
  struct WholeBankSends;
  std::shared_ptr<WholeBankSends> wholeBankSends_;
  /// The sends of several objects under way, by job: each object, and what changes in the
  /// editor as each of their units leaves.
  struct SendRecord {
    SendOutcome outcome;
    /// What each object of the send changes once it has arrived, by its place (none past the
    /// end), and which have arrived.
    std::vector<std::function<void()>> onUnit;
    std::vector<bool> arrived;
    /// Which objects of the send began to arrive, and which went out with no word whether they
    /// arrived, by their place.
    std::set<int> begun;
    std::set<int> doubted;
    /// The object of the outcome that holds object `unit` of the send; none past its end.
    SendOutcome::Object* objectOf(int unit);
  };
  std::map<std::uint64_t, SendRecord> sendRecords_;
  /// The banks each save under way writes into, by job.
  std::map<std::uint64_t, std::vector<SynthPath>> writesOnTheirWay_;
  /// Saves that wait for writes into their banks to leave.
  std::vector<WaitingSave> waitingSaves_;
  /// By bank path: true while writes into it are on their way, holding its own edits.
  struct BankHolds {
    std::map<SynthPath, std::shared_ptr<BehaviorSubject<bool>>> byPath;
    const std::shared_ptr<BehaviorSubject<bool>>& of(const SynthPath& bankPath) {
      auto& hold = byPath[bankPath];
      if (!hold) hold = std::make_shared<BehaviorSubject<bool>>(false);
      return hold;
    }
  };
  const std::shared_ptr<BankHolds> bankHolds_;
  /// The banks saves write into now or wait to.
  const std::shared_ptr<BehaviorSubject<std::vector<SynthPath>>> bankWrites_;
  /// The jobs the windows started, and what each window is called; the oldest are forgotten:
  /// a session starts one with every Send, and only the recent ones can still be asked about.
  struct Claims {
    static constexpr std::size_t limit = 4096;
    std::map<std::uint64_t, std::string> owners;
    std::vector<std::uint64_t> order;
  };
  Claims claims_;
  /// Jobs ended by a cancel, for a save asked for after it (a window closed meanwhile).
  std::set<std::uint64_t> canceledJobs_;
  bool ended_ = false;
  /// Set by `close`; read where the document writes.
  const std::shared_ptr<std::atomic<bool>> closed_ = std::make_shared<std::atomic<bool>>(false);
  const std::shared_ptr<PublishSubject<SendOutcome>> sendOutcomes_;
  SynthPathMap<SynthPathMap<int>> extraValues_;
  std::uint8_t perfChannel_ = 0;
  std::optional<Observable<MidiMessage>> midiInput_;
  /// The handlers' subscriptions to the current input, replaced with it.
  DisposeBag midiInDisposeBag_;
  std::vector<std::pair<MidiInHandler, Duration>> midiInHandlers_;
};

}  // namespace zv
