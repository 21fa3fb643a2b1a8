/*
 * Runs one open module: it ties the module's editor to the MIDI ports chosen for it, its MIDI
 * maps, its window invalidations and its files. `create` checks, builds and then calls `start`,
 * which merges the engine's outputs with the module's own actions and hands them to `reduce` on
 * the main executor; from there the editor gets its input and its send channel. There are two ways
 * to end: `finishMidi` lets the editor finish sending first, `close` stops at once, and both go
 * through `endMidi`. The flags for finishing, ended and closed are set here and never cleared.
 */
#include "ZVCore/Modules/SynthModule.h"

#include <algorithm>
#include <atomic>

#include "ZVAPI/Trusses/BackupTruss.h"
#include "ZVAPI/Trusses/FullRefTruss.h"
#include "ZVAPI/Vocabulary/APIError.h"
#include "ZVAPI/Vocabulary/Overloaded.h"
#include "ZVCore/Editor/SynthEditor.h"
#include "ZVCore/Modules/MidiMapSetupDocument.h"
#include "ZVCore/Modules/PatchManager.h"

namespace zv {

namespace {

/// The editor paths that hold patches of parameters (not banks, backups or full references),
/// in the editor's path order.
std::vector<SynthPath> patchPaths(const EditorTruss& editorTruss) {
  std::vector<SynthPath> paths;
  for (const auto& [path, truss] : editorTruss.sysexMap()) {
    if (std::dynamic_pointer_cast<const PatchTruss>(truss)) paths.push_back(path);
  }
  return paths;
}

/// A number no other instance of this run has.
std::string nextConnectionTag(const std::string& uuid) {
  // Two modules may be open on the same uuid, so the counter tells their engine connections apart:
  // the first instance gets "<uuid>#1", the next "<uuid>#2". Being atomic, it gives no number
  // twice across threads.
  static std::atomic<std::uint64_t> instances{0};
  return uuid + "#" + std::to_string(++instances);
}

}  // namespace

// Accepts 36 characters grouped 8-4-4-4-12, with hyphens at 8, 13, 18 and 23 and hex digits of
// either case elsewhere. `create` uses the text as a folder name, and this form leaves no room for
// dots or slashes.
bool SynthModule::isValidUUID(const std::string& uuid) {
  if (uuid.size() != 36) return false;
  for (std::size_t k = 0; k < uuid.size(); ++k) {
    const char c = uuid[k];
    if (k == 8 || k == 13 || k == 18 || k == 23) {
      if (c != '-') return false;
    } else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) {
      return false;
    }
  }
  return true;
}

std::shared_ptr<SynthModule> SynthModule::create(const std::string& uuid, std::shared_ptr<const BasicModuleTruss> truss,
                                                 const Services& services) {
  // A missing description is fatal, while a bad uuid or a missing storage folder is thrown for the
  // caller to handle.
  if (!truss || !truss->editorTruss()) fatal("SynthModule: no module description");
  if (!isValidUUID(uuid)) throw ZVError::error("Invalid module UUID");
  auto base = baseURL(*truss, services.patchManager);
  if (!base) throw ZVError::error("No storage folder");
  auto folder = *base / "Temp" / uuid;
  auto module = std::make_shared<SynthModule>(Passkey{}, uuid, std::move(truss), services, std::move(folder));
  // Separate from the constructor, because `weak_from_this` is still empty there and the
  // subscriptions need it. The description is read through the module, as `truss` has been moved
  // from.
  module->start(patchPaths(*module->truss_->editorTruss()));
  return module;
}

SynthModule::SynthModule(Passkey, const std::string& uuid, std::shared_ptr<const BasicModuleTruss> truss, const Services& services,
                         std::filesystem::path instanceFolder)
    : truss_(std::move(truss)),
      uuid_(uuid),
      connectionTag_(nextConnectionTag(uuid)),
      instanceFolder_(std::move(instanceFolder)),
      midiEngine_(services.midiEngine),
      patchManager_(services.patchManager),
      mainExecutor_(services.mainExecutor),
      errors_(std::make_shared<PublishSubject<std::exception_ptr>>()),
      errorsOut_(errors_->asObservable().shareReplay(10)),
      actions_(std::make_shared<PublishRelay<InternalAction>>()),
      invalidatedWindows_(std::make_shared<PublishRelay<SynthPath>>()),
      finishing_(std::make_shared<BehaviorRelay<bool>>(false)) {
  synthEditor_ = SynthEditor::create({.baseURL = instanceFolder_,
                                      .editorTruss = truss_->editorTruss(),
                                      .mainExecutor = services.mainExecutor,
                                      .ioExecutor = services.ioExecutor,
                                      .commandExecutor = services.commandExecutor});
}

Observable<std::exception_ptr> SynthModule::errors() const { return errorsOut_; }

Observable<SynthPath> SynthModule::invalidatedWindows() const { return invalidatedWindows_->asObservable(); }

SynthModule::~SynthModule() {
  // Does nothing if the output was ended before; otherwise the channel is flushed while the editor
  // still exists.
  endMidi();
  disposeBag_.dispose();
}

// Cuts the output at once and only the first time: pending work is cancelled, the connection is
// disposed of and what the channel has queued is flushed. With `midiEnded_` set, `connectOutput`
// makes no new connection.
void SynthModule::endMidi() {
  if (midiEnded_) return;
  midiEnded_ = true;
  synthEditor_->cancelAll();
  // Disconnected before the flush, so that nothing the runner emits meanwhile is queued after it.
  if (midiOutSubscription_) midiOutSubscription_->dispose();
  if (sendChannelDestination_) {
    // The channel is looked up in the last engine state, not kept, so a destination that has gone
    // means there is nothing to flush.
    if (auto channel = midiEngineState_.sendChannel(*sendChannelDestination_, connectionTag_); channel && channel->flush) channel->flush();
  }
}

// May be called repeatedly. After the end `done` runs at once; while ending it joins the waiting
// handlers, and only the first call starts `endAll`. If the module is closed before that is over,
// the waiting handlers are dropped without being called.
void SynthModule::finishMidi(std::function<void()> done) {
  if (midiEnded_) {
    if (done) done();
    return;
  }
  if (done) finishedHandlers_.push_back(std::move(done));
  if (std::exchange(midiFinishing_, true)) return;
  finishing_->onNext(true);
  // Held until the end: half a patch would overwrite the instrument's slot, and the part of it
  // that left would be shown nowhere. The task that tells of the end holds it only weakly: it
  // may still wait on the main executor when the program has closed the module.
  heldWhileEnding_ = shared_from_this();
  synthEditor_->endAll([weak = weak_from_this()] {
    const auto self = weak.lock();
    if (!self || self->closed_) return;
    // Breaks the module's hold on itself; `self` keeps it alive until the handlers have run.
    const auto held = std::move(self->heldWhileEnding_);
    self->endMidi();
    // The list is taken out before it is walked, so a handler that calls `finishMidi` again does
    // not change it: `midiEnded_` is set by now and that call is answered at once.
    for (auto& handler : std::exchange(self->finishedHandlers_, {})) handler();
  });
}

void SynthModule::close() {
  if (std::exchange(closed_, true)) return;
  // What is dropped here may hold the module's last owner.
  const auto self = shared_from_this();
  endMidi();
  disposeBag_.dispose();
  synthEditor_->close();
  // Moved out to be destroyed uncalled on return. Locals go in reverse order, so `self`, declared
  // first, is released last, after everything that may still refer to the module.
  const auto handlers = std::exchange(finishedHandlers_, {});
  const auto held = std::move(heldWhileEnding_);
}

std::optional<std::string> SynthModule::flushState() { return synthEditor_->flushState(); }

void SynthModule::discardState() {
  synthEditor_->discardState();
  if (midiMapSetupDocument_) midiMapSetupDocument_->discard();
}

void SynthModule::start(const std::vector<SynthPath>& patchPaths) {
  // Made before the subscriptions; the MIDI map methods use it without a check, so they need
  // `start` to have run.
  midiMapSetupDocument_ = std::make_unique<MidiMapSetupDocument>(instanceFolder_ / MidiMapSetupDocument::fileName, patchPaths);

  auto engine = midiEngine_.latest().map([](const ZVMidiEngine::Output& output) {
    return InternalAction{MidiEngineUpdate{output.state, output.event}};
  });
  // Posted, so that nothing is reduced inside an engine step or inside the caller of `handle`.
  Observable<InternalAction>::merge({engine, actions_->asObservable()})
      .observeOn(mainExecutor_)
      .subscribe([weak = weak_from_this()](const InternalAction& action) {
        if (auto self = weak.lock()) self->reduce(action);
      })
      .disposed(disposeBag_);
  subscribeCommandEffects();
}

void SynthModule::subscribeCommandEffects() {
  synthEditor_->commands()
      .subscribe([effects = truss_->commandEffects(), windows = invalidatedWindows_](const EditorCommand& command) {
        ModuleCommands all;
        for (const auto& effect : effects) {
          if (!effect.editor) continue;
          auto more = effect.editor(command);
          all.insert(all.end(), more.begin(), more.end());
        }
        for (const auto& moduleCommand : all) {
          // Window invalidations are the only module commands acted on here; other kinds are
          // passed over.
          if (const auto* invalidate = std::get_if<ModuleCommand::InvalidateWindow>(&moduleCommand.kind)) windows->accept(invalidate->path);
        }
      })
      .disposed(disposeBag_);
  followValues();
}

void SynthModule::followValues() {
  // One subscription per patch: each subscriber of a patch's output is handed a copy of the
  // whole patch at every change.
  SynthPathMap<std::vector<ModuleCommandEffect::Value>> byPatch;
  // Effects are grouped by patch: three effects on one patch and one on another make two
  // subscriptions. Those without a function are left out.
  for (const auto& effect : truss_->commandEffects()) {
    if (effect.value && effect.value->f) byPatch[effect.value->patch].push_back(*effect.value);
  }
  if (byPatch.empty()) return;
  // The editor may say it has loaded from wherever it finished: followed on the main executor.
  synthEditor_->load([weak = weak_from_this(), byPatch = std::move(byPatch), main = &mainExecutor_] {
    main->post([weak, byPatch] {
      auto self = weak.lock();
      if (!self) return;
      for (const auto& [path, values] : byPatch) {
        const auto changes = self->synthEditor_->patchChangesOutput(path);
        if (!changes) continue;
        // The first output is the patch as it stands: what later changes are measured from.
        auto last = std::make_shared<std::optional<std::vector<std::optional<int>>>>();
        changes
            ->subscribe([values, last, windows = self->invalidatedWindows_](const SynthEditor::PatchChangeOutput& out) {
              std::vector<std::optional<int>> now;
              now.reserve(values.size());
              // `now[k]` belongs to `values[k]`. When the output carries no patch, each value is
              // unset, and going from a number to unset counts as a change.
              for (const auto& v : values) now.push_back(out.second ? out.second->value(v.param) : std::nullopt);
              const auto before = std::exchange(*last, now);
              if (!before) return;
              for (std::size_t k = 0; k < values.size(); ++k) {
                // Only effects whose own parameter moved are asked: if it went from 5 to 7, `f(5,
                // 7)` is called, and an edit elsewhere in the patch calls nothing.
                if ((*before)[k] == now[k]) continue;
                for (const auto& command : values[k].f((*before)[k], now[k])) {
                  if (const auto* invalidate = std::get_if<ModuleCommand::InvalidateWindow>(&command.kind))
                    windows->accept(invalidate->path);
                }
              }
            })
            .disposed(self->disposeBag_);
      }
    });
  });
}

void SynthModule::changePatch(const SynthPath& forPath, const PatchChange& change, bool transmit) {
  synthEditor_->changePatch(forPath, change, transmit);
}

void SynthModule::changePatchAsOne(const SynthPath& forPath, const std::vector<PatchChange>& changes, bool transmit) {
  synthEditor_->changePatchAsOne(forPath, changes, transmit);
}

void SynthModule::handleMidiCommand(const SynthPath& forPath, const RxMidi::Command& command) {
  synthEditor_->handleMidiCommand(forPath, command);
}

std::shared_ptr<const SysexTruss> SynthModule::truss(const SynthPath& path) const { return synthEditor_->truss(path); }

AnySynthEditor& SynthModule::anySynthEditor() const { return *synthEditor_; }

std::string SynthModule::localPath() const { return zv::localPath(*truss_); }

std::string SynthModule::makerModelName() const { return truss_->manufacturer() + " " + truss_->model(); }

// ---- Errors ----

void SynthModule::handleError(std::exception_ptr error) { errors_->onNext(std::move(error)); }

// ---- MIDI ports ----

void SynthModule::handle(Action action) { actions_->accept(InternalAction{std::move(action)}); }

void SynthModule::setMidiIn(std::optional<std::int32_t> id) {
  // Recorded at once, while the action is reduced later. An engine event that arrives in between
  // is thus already compared with the new choice.
  midiIn_ = id;
  handle(Action::setMidiIn(id));
}

void SynthModule::setMidiOut(std::optional<std::int32_t> id) {
  midiOut_ = id;
  handle(Action::setMidiOut(id));
}

void SynthModule::reduce(const InternalAction& action) {
  std::visit(Overloaded{
                 [this](const MidiEngineUpdate& update) { reduceEngine(update); },
                 [this](const Action& a) { reduceAction(a); },
             },
             action);
}

void SynthModule::reduceEngine(const MidiEngineUpdate& update) {
  using Event = ZVMidiEngine::Event;
  // Stored before the event is handled, since `giveMidiIn` and `giveSendChannel` look ports up in
  // it.
  midiEngineState_ = update.state;
  std::visit(Overloaded{
                 [this](const Event::SrcAdded& e) {
                   // An unset choice equals no id, so a module without an input ignores new
                   // sources.
                   if (midiIn_ == e.endpoint.id) giveMidiIn(e.endpoint.id);
                 },
                 [this](const Event::SrcRemoved& e) {
                   // Only the editor's input is taken away. `midiIn_` keeps the choice, so the
                   // port is used again when `SrcAdded` brings the same id back.
                   if (midiIn_ == e.id) synthEditor_->setMidiIn(std::nullopt);
                 },
                 [this](const Event::DestAdded& e) {
                   if (midiOut_ == e.endpoint.id && !midiEnded_) connectOutput(e.endpoint.id);
                 },
                 [this](const Event::DestRemoved& e) {
                   // As with the input, the choice itself stays and `DestAdded` reconnects it.
                   if (midiOut_ != e.id) return;
                   if (midiOutSubscription_) midiOutSubscription_->dispose();
                   midiOutSubscription_.reset();
                   giveSendChannel(std::nullopt);
                 },
                 [this](const Event::DestConnected& e) {
                   // The engine tells of connections made for others too; the tag picks out this
                   // instance's own.
                   if (e.uuid != connectionTag_) return;
                   // A connection asked for before the output was changed again: keeping it
                   // would send the editor's messages to a port the user no longer wants.
                   if (midiOut_ != e.id || midiEnded_) {
                     if (e.disposable) e.disposable->dispose();
                     return;
                   }
                   midiOutSubscription_ = e.disposable;
                   // The channel is fetched only now, from the state that came with this event.
                   giveSendChannel(e.id);
                 },
                 [](const auto&) {},
             },
             update.event.value);
}

void SynthModule::reduceAction(const Action& action) {
  std::visit(Overloaded{
                 [this](const Action::SetMidiIn& a) { giveMidiIn(a.id); },
                 [this](const Action::SetMidiOut& a) {
                   // The field keeps the ended connection until the engine's next word on it.
                   if (midiOutSubscription_) midiOutSubscription_->dispose();
                   if (!a.id) {
                     giveSendChannel(std::nullopt);
                     return;
                   }
                   // Connecting takes several steps: `connectOutput` asks the engine, the answer
                   // comes back as `DestConnected` in `reduceEngine`, and only there does the
                   // editor get its channel. The weak pointer lets the module go away before the
                   // task runs.
                   mainExecutor_.post([weak = weak_from_this(), id = *a.id] {
                     if (auto self = weak.lock()) self->connectOutput(id);
                   });
                 },
             },
             action.value);
}

// A port that is unknown or has no stream leaves the editor without input, as does no id. That is
// not final: a later `SrcAdded` for the chosen port tries again.
void SynthModule::giveMidiIn(std::optional<std::int32_t> id) {
  if (id) {
    if (auto found = midiEngineState_.midiIns.find(*id); found != midiEngineState_.midiIns.end() && found->second) {
      synthEditor_->setMidiIn(found->second->asObservable());
      return;
    }
  }
  synthEditor_->setMidiIn(std::nullopt);
}

void SynthModule::giveSendChannel(std::optional<std::int32_t> id) {
  std::optional<ZVMidiSendChannel> channel;
  if (id) channel = midiEngineState_.sendChannel(*id, connectionTag_);
  // Names a destination only when a channel was really found; `endMidi` relies on this to know
  // whether there is something to flush.
  sendChannelDestination_ = channel ? id : std::nullopt;
  synthEditor_->setSendChannel(std::move(channel));
}

void SynthModule::connectOutput(std::int32_t id) {
  // Checked here as well, because the task posted by `reduceAction` may run after the output has
  // ended.
  if (midiEnded_) return;
  midiEngine_.handle(ZVMidiEngine::Action::connectToDest(id, synthEditor_->midiOut(), connectionTag_));
}

// ---- MIDI maps ----

std::shared_ptr<MidiMapSetup> SynthModule::midiMapSetup(const SynthPath& forPath) const {
  // The editor translates the path first, and the setup belongs to the translated one. Without a
  // translation the result is null, which the callers below take as disabled or ignore.
  auto mapped = synthEditor_->map(forPath);
  if (!mapped) return nullptr;
  return midiMapSetupDocument_->setup(*mapped);
}

bool SynthModule::isMidiMapEnabled(const SynthPath& forPath) const {
  auto setup = midiMapSetup(forPath);
  return setup && setup->state().enabled;
}

void SynthModule::setMidiMapEnabled(bool enabled, const SynthPath& forPath) {
  if (auto setup = midiMapSetup(forPath)) setup->handle(MidiMapSetup::Action::setEnabled(enabled));
}

bool SynthModule::anyMidiMapEnabled() const {
  const auto& setups = midiMapSetupDocument_->setups();
  return std::any_of(setups.begin(), setups.end(), [](const auto& entry) { return entry.second->state().enabled; });
}

void SynthModule::disableAllMidiMaps() {
  for (const auto& [path, setup] : midiMapSetupDocument_->setups()) {
    if (setup->state().enabled) setup->handle(MidiMapSetup::Action::setEnabled(false));
  }
}

// Merges the outputs of the setups present at the time of the call, each tagged with its path so
// that a subscriber can tell them apart.
Observable<SynthModule::MidiMapOutput> SynthModule::midiMapOutput() const {
  std::vector<Observable<MidiMapOutput>> outputs;
  for (const auto& [path, setup] : midiMapSetupDocument_->setups()) {
    outputs.push_back(setup->output().map([path = path](const MidiMapSetup::Output& output) { return MidiMapOutput{path, output}; }));
  }
  return Observable<MidiMapOutput>::merge(std::move(outputs));
}

// Offers one control message to each enabled map except the one at `skipping`, and turns the
// resulting changes into edits of the patch at that map's path.
void SynthModule::handleControlMessage(const MidiControlEvent& event, const std::optional<SynthPath>& skipping) {
  // Ending, it sends nothing more: an edit now would be kept and never reach the instrument.
  if (midiFinishing_ || midiEnded_) return;
  for (const auto& [path, setup] : midiMapSetupDocument_->setups()) {
    const auto state = setup->state();
    if (!state.enabled) continue;
    if (skipping && *skipping == path) continue;
    const auto changes = state.changes(event);
    if (!changes || changes->empty()) continue;
    // Null when the path holds no patch truss; no parameter is found then and its changes are
    // skipped.
    const auto truss = std::dynamic_pointer_cast<const PatchTruss>(synthEditor_->truss(path));
    for (const auto& change : *changes) {
      const auto* absolute = std::get_if<MidiMap::Change::Value::Abs>(&change.value.kind);
      // Only absolute values are applied here.
      if (!absolute) continue;
      // Message builders pack what they are given; a value outside the parameter's range
      // would spill into neighbouring bits or leave as a byte above 127.
      const Parm* parm = truss ? truss->parm(change.path) : nullptr;
      if (!parm) continue;
      const IntRange range = parm->span.range();
      // Clamped as 64-bit before it is narrowed to int: for a range of 0 to 99, 127 becomes 99 and
      // -1 becomes 0.
      const auto value = static_cast<int>(std::clamp<std::int64_t>(absolute->value, range.lo, range.hi));
      // The last argument asks for the edit to be transmitted. Each change is an edit of its own,
      // not part of a group.
      synthEditor_->changePatch(path, PatchChange::paramsChange(SynthPathMap<int>{{change.path, value}}), true);
    }
  }
}

// ---- Files ----

std::optional<std::filesystem::path> SynthModule::fileURL(const SynthPath& forPath) const {
  auto base = baseURL(*truss_, patchManager_);
  if (!base) return std::nullopt;
  // A path without a file name of its own falls back to "Unknown" in the base folder; nothing is
  // returned only when there is no storage folder.
  return *base / filePath(*truss_, *this, forPath).value_or("Unknown");
}

std::optional<std::filesystem::path> SynthModule::fileURL(const SysexTruss& forTruss) const {
  // Backups and full references are recognised by type and go to fixed paths, before any
  // comparison of ids.
  if (dynamic_cast<const BackupTruss*>(&forTruss)) return fileURL(SynthPath{sp::backup});
  if (dynamic_cast<const FullRefTruss*>(&forTruss)) return fileURL(SynthPath{sp::extra, sp::perf});
  for (const auto& [path, truss] : truss_->editorTruss()->sysexMap()) {
    // Matched by display id, not by object, so an equal description from elsewhere finds its path
    // too. With several matches the first in map order wins.
    if (truss && truss->displayId() == forTruss.displayId()) return fileURL(path);
  }
  auto base = baseURL(*truss_, patchManager_);
  if (!base) return std::nullopt;
  return *base / "Unknown";
}

// ---- Defined here, so that the files using these types do not instantiate their variants ----

SynthModule::Action::Action(Case v) : value(std::move(v)) {}
ZV_DEFAULT_OUT_OF_LINE_MEMBERS(SynthModule::Action, Action, value);

SynthModule::Action SynthModule::Action::setMidiIn(std::optional<std::int32_t> id) { return {SetMidiIn{id}}; }

SynthModule::Action SynthModule::Action::setMidiOut(std::optional<std::int32_t> id) { return {SetMidiOut{id}}; }

}  // namespace zv
