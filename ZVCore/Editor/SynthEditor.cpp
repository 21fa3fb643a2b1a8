/*
 * Runs the editor of one module from creation to close: it makes the document in a queued task,
 * wires the state managers to the MIDI side, then answers lookups by path and controls the command
 * runner. Edits reach the runner through a gate that opens after loading. Until the document
 * exists, lookups answer none or null. The extra values are a second copy of some patch values,
 * kept in step by subscriptions to the patch managers. Callbacks that may run later hold the
 * editor weakly or hold only shared state, and `close` takes everything down in a fixed order.
 */
#include "ZVCore/Editor/SynthEditor.h"

#include <algorithm>
#include <system_error>

#include "ZVAPI/Vocabulary/APIError.h"
#include "ZVAPI/Vocabulary/Console.h"
#include "ZVCore/Editor/BankStateManager.h"
#include "ZVCore/Editor/PatchStateManager.h"
#include "ZVCore/Editor/SynthEditorDocument.h"
#include "ZVCore/Editor/SysexPatchBank.h"
#include "ZVCore/Editor/TrussExtensions.h"
#include "ZVCore/Kernel/ThrottleWhileBusy.h"
#include "ZVCore/Midi/RxMidiCommunicator.h"

namespace zv {

// A command that meets a closed gate is dropped, not kept for later. With the gate false, then
// command A, then the gate true, then B, an absent element and C, only B and C come out.
Observable<RxMidi::Command> transmitGate(const Observable<std::optional<RxMidi::Command>>& commands, const Observable<bool>& gate) {
  // The gate's latest value is read when a command arrives, so opening the gate sends nothing by
  // itself. A blocked command becomes an absent element here, and the next step removes it
  // together with the elements that came in absent.
  return commands
      .withLatestFrom(gate, [](const std::optional<RxMidi::Command>& command, bool open) { return open ? command : std::nullopt; })
      .compactMap([](const std::optional<RxMidi::Command>& command) { return command; });
}

// ---- Start-up ----

std::shared_ptr<SynthEditor> SynthEditor::create(const Options& options) {
  auto editor = std::make_shared<SynthEditor>(Passkey{}, options);
  // The document comes in a task of its own, once whoever creates the editor has it.
  options.mainExecutor.post([weak = std::weak_ptr<SynthEditor>(editor)] {
    // The task holds no owner, so an editor dropped before the task runs is simply gone and no
    // document is made.
    if (auto alive = weak.lock()) alive->makeDocument();
  });
  // Done here and not in the constructor: until make_shared has returned no shared owner exists,
  // and weak_from_this would give an empty pointer.
  editor->subscribeToStatus();
  return editor;
}

// The executors are kept as references, so they must outlive the editor's use of them, which
// `close` ends. Members are initialised in the order the class declares them, whatever the order
// of this list; none of the entries reads another member, so that order does not matter here.
SynthEditor::SynthEditor(Passkey, const Options& options)
    : mainExecutor_(options.mainExecutor),
      ioExecutor_(options.ioExecutor),
      stateFile_(options.baseURL / "state.json"),
      midiTransmit_(std::make_shared<BehaviorSubject<bool>>(false)),
      midiComm_(options.commandExecutor ? RxMidiCommunicator::create(*options.commandExecutor) : RxMidiCommunicator::create()),
      loaded_(std::make_shared<BehaviorRelay<bool>>(false)),
      stateSaveFailure_(std::make_shared<BehaviorRelay<std::optional<std::string>>>(std::nullopt)),
      editorTruss_(options.editorTruss),
      commands_(std::make_shared<PublishSubject<EditorCommand>>()),
      midiOutCommands_(std::make_shared<PublishSubject<RxMidi::Command>>()),
      heldEdits_(std::make_shared<HeldInOrder>()),
      heldBankEdits_(std::make_shared<HeldInOrder>()),
      editHold_(std::make_shared<EditHold>()),
      bankHolds_(std::make_shared<BankHolds>()),
      bankWrites_(std::make_shared<BehaviorSubject<std::vector<SynthPath>>>(std::vector<SynthPath>{})),
      sendOutcomes_(std::make_shared<PublishSubject<SendOutcome>>()) {
  if (!editorTruss_) fatal("SynthEditor: no editor truss");
  // A copy of its own: edits change these maps, while the truss stays constant and shared.
  extraValues_ = editorTruss_->extraValues();

  // Without its folder the editor still runs; only its state cannot be saved.
  const auto folder = stateFile_.parent_path();
  // The overloads that take an error code report a failure instead of throwing, so a folder that
  // cannot be checked or made does not stop the constructor.
  std::error_code error;
  if (!std::filesystem::exists(folder, error)) {
    std::filesystem::create_directories(folder, error);
    if (error) print("Error creating directory for editor: " + error.message() + " (" + folder.string() + ")");
  }
}

// The runner's thread ends with the editor, not after it: a task it still ran would report to
// an editor, and reach executors, that may be gone.
SynthEditor::~SynthEditor() { midiComm_->close(); }

Observable<std::optional<std::string>> SynthEditor::stateSaveFailure() const { return stateSaveFailure_->asObservable(); }

bool SynthEditor::isTransmitting() const { return midiTransmit_->value(); }

Observable<EditorCommand> SynthEditor::commands() const { return commands_->asObservable(); }

void SynthEditor::makeDocument() {
  // At most one document is made, and none when the editor was closed while this task was still
  // queued.
  if (document_ || closed_->load()) return;
  try {
    // The document writes on the I/O executor; what it says of failures is taken on the main one.
    // Once closed, the main executor may be gone by the document's last write.
    auto reportFailure = [relay = stateSaveFailure_, main = &mainExecutor_, closed = closed_](const std::optional<std::string>& cause) {
      // The callback captures no editor, only the shared relay and flag and the address of the
      // executor, so the document may call it from the I/O side even late. The flag is read before
      // the executor is touched.
      if (!closed->load()) main->post([relay, cause] { relay->accept(cause); });
    };
    document_ = SynthEditorDocument::create({.stateFile = stateFile_,
                                             .editorTruss = editorTruss_,
                                             .mainExecutor = mainExecutor_,
                                             .ioExecutor = ioExecutor_,
                                             .saveFailureChanged = reportFailure});
  } catch (...) {
    // The document copes with any state file itself: what is left is the description.
    fatal("The editor " + editorTruss_->displayId() + " cannot make its document: " + describeError(std::current_exception()));
  }
  // `discardState` may have been called before there was a document to tell; the flag carries that
  // over to this one.
  if (stateDiscarded_) document_->discard();
  // Must follow the assignment of `document_`: the setup steps find their state managers through
  // it and would skip every path without it.
  documentDidLoad();
}

// Before the document exists there is nothing to write, which answers none, the same as a
// successful write.
std::optional<std::string> SynthEditor::flushState() { return document_ ? document_->flush() : std::nullopt; }

void SynthEditor::discardState() {
  stateDiscarded_ = true;
  if (document_) document_->discard();
}

void SynthEditor::documentDidLoad() {
  setupUndoableExtraValues();
  followPatchesWithExtraValues();
  setupMidiOuts();
  setupExtraParamsOuts();
  // Comes after the four setup steps, so that a handler waiting in `load` finds the extra values
  // followed and the MIDI outputs wired.
  loaded_->accept(true);
  setupMidiInEffects();

  // Both delays count from here. The setup commands find the gate open.
  const std::weak_ptr<SynthEditor> weak = weak_from_this();
  mainExecutor_.postAfter(setupCommandsDelay, [weak] {
    EditorCommands setup;
    // Only the list is taken under this lock. The editor is locked again for each command, so if
    // its last owner lets go during one command, the rest are not run.
    if (auto editor = weak.lock()) setup = editor->editorTruss_->setupCommands();
    for (const auto& command : setup) {
      if (auto editor = weak.lock()) editor->runCommand(command, 0);
    }
  });
  mainExecutor_.postAfter(transmitDelay, [weak] {
    if (auto editor = weak.lock()) editor->midiTransmit_->accept(true);
  });
}

void SynthEditor::load(std::function<void()> handler) {
  if (!handler) return;
  if (loaded_->value()) {
    handler();
    return;
  }
  // The relay first hands over its current false, which the test ignores; the handler runs on the
  // true that follows. The subscription sits in the editor's bag, so closing the editor before it
  // has loaded means the handler is never called.
  loaded_->subscribe([handler = std::move(handler)](bool isLoaded) {
    if (isLoaded) handler();
  }).disposed(disposeBag_);
}

// ---- Lookups by path ----

std::optional<SynthPath> SynthEditor::map(const SynthPath& fromPath) const {
  if (!document_) return std::nullopt;
  return document_->map(fromPath);
}

std::shared_ptr<const SysexTruss> SynthEditor::truss(const SynthPath& path) const {
  const auto mapped = map(path);
  if (!mapped) return nullptr;
  // The plain map is searched first, so a path found in both maps answers its plain truss.
  const auto& plain = editorTruss_->sysexMap();
  if (auto found = plain.find(*mapped); found != plain.end()) return found->second;
  const auto& composite = editorTruss_->compositeMap();
  if (auto found = composite.find(*mapped); found != composite.end()) return found->second;
  return nullptr;
}

std::shared_ptr<SysexStateManager> SynthEditor::anyStateManager(const SynthPath& path) const {
  return document_ ? document_->sysexStateManager(path) : nullptr;
}

std::shared_ptr<AnyZevudedov> SynthEditor::zevudedov(const SynthPath& forPath) const {
  auto manager = anyStateManager(forPath);
  return manager ? manager->zevudedov() : nullptr;
}

std::shared_ptr<AnySysexPatch> SynthEditor::patch(const SynthPath& forPath) const {
  // A path whose manager is of another kind, such as a bank's, answers null just like a path
  // without a manager, because the cast inside `stateManager` gives null.
  auto manager = stateManager<PatchStateManager>(forPath);
  return manager ? manager->patch() : nullptr;
}

std::shared_ptr<AnySysexPatchBank> SynthEditor::bank(const SynthPath& forPath) const {
  auto manager = stateManager<BankStateManager>(forPath);
  return manager ? manager->bank() : nullptr;
}

std::shared_ptr<UndoManager> SynthEditor::undoManager(const SynthPath&) const {
  return document_ ? document_->undoManager() : nullptr;
}

std::shared_ptr<const BankTruss> SynthEditor::bankTruss(const PatchTruss& forPatchTruss) const {
  for (const auto& [path, truss] : editorTruss_->sysexMap()) {
    auto bankTruss = std::dynamic_pointer_cast<const BankTruss>(truss);
    // The map holds trusses of other kinds too, such as those of patches; the cast leaves them
    // out.
    if (!bankTruss) continue;
    const auto patchTruss = bankTruss->anyPatchTruss();
    // Compared by display identifier and not by address, so a separate truss object with the same
    // identifier still finds its bank.
    if (patchTruss && patchTruss->displayId() == forPatchTruss.displayId()) return bankTruss;
  }
  return nullptr;
}

std::pair<std::string, std::string> SynthEditor::patchInfo(const MemSlot& memSlot) const {
  const auto& transforms = editorTruss_->slotTransforms();
  // `slotInfo` calls this back for the name of a slot; each none returned here means that the
  // editor holds no name for it.
  return slotInfo(memSlot, transforms, [this, &transforms](const SynthPath& path, int location) -> std::optional<std::string> {
    const auto manager = stateManager<BankStateManager>(path);
    const AnySysexPatchBank* held = manager ? &manager->currentBank() : nullptr;
    // For a bank of 64 patches the locations 0 to 63 pass, while -1 and 64 answer none instead of
    // reading outside the bank.
    if (!held || location < 0 || location >= held->patchCount()) return std::nullopt;
    const auto slotPatch = held->patch(location);
    if (!slotPatch) return std::nullopt;
    // The slot's name as the bank's window shows it.
    const auto found = transforms.find(path);
    const auto truss = slotPatch->patchTruss();
    return slotPatchName(slotPatch->name(), location, truss ? truss->defaultName() : std::nullopt,
                         found != transforms.end() ? found->second : MemSlot::Transform::offset(1));
  });
}


bool SynthEditor::holdsInitialBank(const SynthPath& bankPath) const {
  const auto manager = stateManager<BankStateManager>(bankPath);
  const auto described = std::dynamic_pointer_cast<const BankTruss>(truss(bankPath));
  // The flag settles the matter before the costlier comparison. A bank that was never replaced can
  // still have edited slots, which is why its bytes are compared with a fresh bank below.
  if (!manager || !described || manager->hasBeenReplaced()) return false;
  try {
    return manager->bank()->fileData() == createBank(described)->fileData();
  } catch (const std::exception&) {
    // When either bank cannot give its file data, nothing shows that it is the initial one, so the
    // answer is no.
    return false;
  }
}

bool SynthEditor::instrumentHasBank(const SynthPath& bankPath) const {
  const auto manager = stateManager<BankStateManager>(bankPath);
  return manager && manager->isInstrumentsBank();
}

std::optional<Observable<ParmMap>> SynthEditor::parmsOutput(const SynthPath& forPath) const {
  const auto patchTruss = std::dynamic_pointer_cast<const PatchTruss>(truss(forPath));
  if (!patchTruss) return std::nullopt;
  ParmMap parms;
  for (const auto& key : patchTruss->allParmKeys()) {
    // A key without a description gives a null pointer and is left out, so the map can be smaller
    // than the key list. The description is copied, so the stream does not depend on the truss
    // staying alive.
    if (const Parm* parm = patchTruss->parm(key)) parms.insert_or_assign(key, *parm);
  }
  return Observable<ParmMap>::just(std::move(parms));
}

std::optional<Observable<ParmMap>> SynthEditor::paramsOutput(const SynthPath& forPath) const {
  auto full = parmsOutput(forPath);
  if (!full) return std::nullopt;
  // Keyed by the path as asked, not as mapped.
  const auto extra = extraParams_.find(forPath);
  if (extra == extraParams_.end()) return full;
  // Merged, not replaced: the full map comes once, while the extra stream can go on emitting as
  // its source changes.
  return merge(extra->second, *full);
}

// ---- Extra values ----

void SynthEditor::setExtra(const SynthPath& patch, const SynthPath& param, int value) {
  auto values = extraValues_.find(patch);
  if (values == extraValues_.end()) return;
  // Only the patch path has to be known beforehand; a parameter not kept so far is added.
  values->second.insert_or_assign(param, value);
}

void SynthEditor::setExtraMulti(const SynthPath& patch, const SynthPathMap<int>& newValues) {
  auto values = extraValues_.find(patch);
  if (values == extraValues_.end()) return;
  for (const auto& [param, value] : newValues) values->second.insert_or_assign(param, value);
}

std::optional<int> SynthEditor::getExtra(const SynthPath& patch, const SynthPath& param) const {
  auto values = extraValues_.find(patch);
  if (values == extraValues_.end()) return std::nullopt;
  auto value = values->second.find(param);
  if (value == values->second.end()) return std::nullopt;
  return value->second;
}

std::optional<SynthPathMap<int>> SynthEditor::getExtra(const SynthPath& patch) const {
  auto values = extraValues_.find(patch);
  if (values == extraValues_.end()) return std::nullopt;
  return values->second;
}

// Gives each patch manager a way to read and write the listed extra values, so that its undo steps
// can cover them. Paths without a patch manager are skipped, and `managerKeepsExtra` tests for the
// same condition.
void SynthEditor::setupUndoableExtraValues() {
  for (const auto& [path, params] : editorTruss_->undoableExtraValues()) {
    auto manager = stateManager<PatchStateManager>(path);
    if (!manager) continue;
    // Weak, because the managers belong to the document and the document to the editor: a strong
    // capture would close a circle and the editor would never be destroyed.
    const std::weak_ptr<SynthEditor> weak = weak_from_this();
    manager->setSideValues({
        .value = [weak, path, params](const SynthPath& param) -> std::optional<int> {
          auto editor = weak.lock();
          // A parameter outside the list answers none even when the editor keeps an extra value
          // for it.
          if (!editor || std::find(params.begin(), params.end(), param) == params.end()) return std::nullopt;
          return editor->getExtra(path, param);
        },
        .set =
            [weak, path](const SynthPath& param, int value) {
              if (auto editor = weak.lock()) editor->setExtra(path, param, value);
            },
        .paths = params,
    });
  }
}

void SynthEditor::followPatchesWithExtraValues() {
  // Every edit of a path that keeps extra values is kept as one too, and a page opened later
  // shows them over the patch's own values. An undo or redo reaches the patch without that
  // copy, and a patch that comes whole (a fetch, a file, Init, the undo of any) is no edit of
  // single values: the copies follow both, or a page opened after them would show what neither
  // the patch nor the instrument holds. Values the patch has no place for (a page's own mode,
  // an operator's switch) are not its to change.
  for (const auto& [path, values] : extraValues_) {
    auto manager = stateManager<PatchStateManager>(path);
    if (!manager) continue;
    const std::weak_ptr<SynthEditor> weak = weak_from_this();
    manager->output()
        .subscribe([weak, path](const PatchStateManager::Output& out) {
          auto editor = weak.lock();
          if (!editor) return;
          if (const auto* params = out.change.get<PatchChange::ParamsChange>()) {
            // Single values are written as they come, and a parameter not kept before is added.
            for (const auto& [param, value] : params->values) editor->setExtra(path, param, value);
          } else if (out.change.get<PatchChange::Replace>() && out.object) {
            auto kept = editor->extraValues_.find(path);
            if (kept == editor->extraValues_.end()) return;
            for (auto& [param, value] : kept->second) {
              // Only parameters already kept are refreshed, and only where the new patch holds a
              // value. With mode 3 and page 1 kept, a patch that has mode 7 and no page leaves
              // mode 7 and page 1.
              if (const auto held = out.object->value(param)) value = *held;
            }
          }
        })
        .disposed(disposeBag_);
  }
}

// True only where the manager writes the extra value through the side values given in
// `setupUndoableExtraValues`: the parameter must be listed and the path must have a patch manager.
bool SynthEditor::managerKeepsExtra(const SynthPath& patch, const SynthPath& param) const {
  const auto params = editorTruss_->undoableExtraValues().find(patch);
  if (params == editorTruss_->undoableExtraValues().end()) return false;
  return std::find(params->second.begin(), params->second.end(), param) != params->second.end() &&
         stateManager<PatchStateManager>(patch) != nullptr;
}

// ---- The command runner ----

Observable<MidiMessage> SynthEditor::midiOut() const { return midiComm_->midiOut(); }

Observable<RxMidi::Status> SynthEditor::status() const { return midiComm_->status(); }

void SynthEditor::setSendChannel(std::optional<ZVMidiSendChannel> channel) { midiComm_->setSendChannel(std::move(channel)); }

void SynthEditor::cancel() { midiComm_->cancel(); }

void SynthEditor::cancelAll() { midiComm_->cancelAll(); }

void SynthEditor::cancelSend(std::uint64_t job) {
  if (job == 0) return;
  // Noted before looking for the job, so that a save asked for under this number afterwards is
  // known to be canceled.
  canceledJobs_.insert(job);
  // A save that waits for an earlier one has sent nothing and changed nothing: it goes, and
  // says so.
  const auto waiting = std::find_if(waitingSaves_.begin(), waitingSaves_.end(), [job](const WaitingSave& save) { return save.job == job; });
  if (waiting != waitingSaves_.end()) {
    SendOutcome outcome;
    outcome.job = job;
    outcome.writes = true;
    outcome.canceled = true;
    for (const auto& write : waiting->writes) {
      // Each write counts as one unit with none sent. Rows that only carry a follow-up wrote
      // nothing and are left out of the account.
      if (write.write) outcome.objects.push_back(SendOutcome::Object{write.write->first, write.label, 1, 0});
    }
    // The account is complete before this, since erasing invalidates the iterator. The save must
    // be gone before the next calls, which work from the saves still waiting: its banks are
    // released, and a save behind it may now be able to start.
    waitingSaves_.erase(waiting);
    updateBankWrites();
    sendOutcomes_->onNext(outcome);
    startWaitingSaves();
    return;
  }
  midiComm_->cancelSend(job);
}

void SynthEditor::endAll(std::function<void()> done) {
  ended_ = true;
  // What waits for an earlier save never goes.
  for (const auto& save : std::exchange(waitingSaves_, {})) canceledJobs_.insert(save.job);
  updateBankWrites();
  // Captures the executor's address and not the editor, so the callback does not keep the editor
  // alive while the runner finishes.
  midiComm_->endAll([main = &mainExecutor_, done = std::move(done)]() mutable {
    // Posted after the ends of the objects that left: they are applied by then.
    main->post([done = std::move(done)] {
      if (done) done();
    });
  });
}

void SynthEditor::close() {
  // What is dropped here may hold the editor's last owner.
  const auto self = shared_from_this();
  ended_ = true;
  // The runner stops first, so that nothing more arrives while the subscriptions are dropped; the
  // document is closed last, with no subscriber left to change it.
  midiComm_->close();
  midiDisposeBag_.dispose();
  midiInDisposeBag_.dispose();
  disposeBag_.dispose();
  if (document_) document_->close();
  // From here the failure callback leaves the main executor alone, and a document task still in
  // the queue makes nothing.
  closed_->store(true);
}

void SynthEditor::claimJob(std::uint64_t job, std::string owner) {
  if (job == 0) return;
  // Only a job not seen before is added to the order. Claiming a job again changes its owner's
  // name but keeps its age, so both containers hold the same jobs.
  if (claims_.owners.insert_or_assign(job, std::move(owner)).second) claims_.order.push_back(job);
  // One call adds at most one job, so removing one is enough. After jobs 1 to 4097 are claimed in
  // turn, job 1 is forgotten and 4096 remain.
  if (claims_.order.size() > Claims::limit) {
    claims_.owners.erase(claims_.order.front());
    claims_.order.erase(claims_.order.begin());
  }
}

bool SynthEditor::isClaimed(std::uint64_t job) const { return claims_.owners.contains(job); }

std::optional<std::string> SynthEditor::jobOwner(std::uint64_t job) const {
  const auto found = claims_.owners.find(job);
  // A job claimed without a name answers none here, though `isClaimed` is true for it.
  if (found == claims_.owners.end() || found->second.empty()) return std::nullopt;
  return found->second;
}

}  // namespace zv
