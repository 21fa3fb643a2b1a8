// The editor's values, MIDI channels, changes and commands.

#include <algorithm>

#include "ZVAPI/Vocabulary/APIError.h"
#include "ZVAPI/Vocabulary/Console.h"
#include "ZVAPI/Vocabulary/Overloaded.h"
#include "ZVCore/Editor/BankStateManager.h"
#include "ZVCore/Editor/PatchStateManager.h"
#include "ZVCore/Editor/SynthEditor.h"
#include "ZVCore/Editor/UndoManager.h"

namespace zv {

// ---- Values and MIDI channels ----

int SynthEditor::intValue(const std::optional<EditorValueTransform>& transform) const {
  const auto answer = value(transform);
  if (answer) {
    if (const int* n = std::get_if<int>(&*answer)) return *n;
  }
  throw SysexTrussError::incorrectSysexType("Bad transform!");
}

int SynthEditor::midiChannel(const MidiChannelTransform& transform) const { return transform.evaluate(*this, perfChannel_); }

int SynthEditor::midiChannel(const SynthPath& forPath) const {
  try {
    return editorTruss_->channel(forPath, *this, perfChannel_);
  } catch (...) {
    fatal("The MIDI channel rule of " + forPath.stringPath() + " fails: " + describeError(std::current_exception()));
  }
}

int SynthEditor::basicChannel() const { return basicChannel(*this); }

int SynthEditor::basicChannel(const AnySynthEditor& values) const {
  const auto& rules = editorTruss_->midiChannels();
  if (rules.empty()) return 0;
  // A fixed choice where several paths have rules: the module's own channel is what a
  // `basic` rule reads; without one, the rule of the first path.
  auto chosen = rules.begin();
  for (auto rule = rules.begin(); rule != rules.end(); ++rule) {
    if (std::holds_alternative<MidiChannelTransform::Basic>(rule->second.kind)) {
      chosen = rule;
      break;
    }
  }
  try {
    return chosen->second.evaluate(values, perfChannel_);
  } catch (...) {
    fatal("The MIDI channel rule of " + chosen->first.stringPath() + " fails: " + describeError(std::current_exception()));
  }
}

// ---- Changes and commands ----

void SynthEditor::changePatch(const SynthPath& forPath, const PatchChange& change, bool transmit) {
  applyPatchChange(forPath, change, transmit, 0);
}

void SynthEditor::applyPatchChange(const SynthPath& path, const PatchChange& change, bool transmit, int depth) {
  const auto command = EditorCommand::changePatch(path, change, transmit);
  // The effects see the editor as it was before the change.
  EditorCommands followUps;
  for (const auto& effect : editorTruss_->commandEffects()) {
    auto more = effect.call(command, *this);
    followUps.insert(followUps.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
  }
  if (const auto* params = change.get<PatchChange::ParamsChange>()) {
    // Those its manager undoes it sets itself, once it has noted what they were.
    for (const auto& [param, value] : params->values) {
      if (!managerKeepsExtra(path, param)) setExtra(path, param, value);
    }
  }
  const auto apply = [&] {
    if (auto manager = stateManager<PatchStateManager>(path)) manager->patchChangesInput().onNext({change, transmit});
    commands_->onNext(command);

    if (followUps.empty()) return;
    // Effects that answer each other without end would never return.
    if (depth >= maxCommandEffectDepth) {
      print("Command effects lead too deep at " + path.stringPath() + "; " + std::to_string(followUps.size()) +
            " further commands dropped");
      return;
    }
    for (const auto& next : followUps) runCommand(next, depth + 1);
  };
  // The messages of a change may read the values kept beside the patch (a voice sent whole is
  // followed by the operators' switches where one is off): those the effects set for it (every
  // operator on for a voice sent whole) are set before its messages are built.
  const bool setsExtras = std::any_of(followUps.begin(), followUps.end(), [](const EditorCommand& next) {
    return next.get<EditorCommand::SetExtra>() || next.get<EditorCommand::SetExtraMulti>();
  });
  if (setsExtras) {
    sendingAsOne()(apply);
  } else {
    apply();
  }
}

std::function<void(const std::function<void()>&)> SynthEditor::sendingAsOne() const {
  return [weak = std::weak_ptr<EditHold>(editHold_)](const std::function<void()>& body) {
    struct Hold {
      std::shared_ptr<EditHold> hold;
      explicit Hold(std::shared_ptr<EditHold> h) : hold(std::move(h)) {
        if (hold && hold->count++ == 0) hold->held->onNext(true);
      }
      ~Hold() {
        if (hold && --hold->count == 0) hold->held->onNext(false);
      }
      Hold(const Hold&) = delete;
      Hold& operator=(const Hold&) = delete;
    } hold(weak.lock());
    body();
  };
}

void SynthEditor::changePatchAsOne(const SynthPath& forPath, const std::vector<PatchChange>& changes, bool transmit) {
  const auto apply = [&] {
    for (const auto& change : changes) changePatch(forPath, change, transmit);
  };
  const auto around = sendingAsOne();
  if (const auto undo = undoManager(forPath)) {
    undo->asOneStep(apply, around);
  } else {
    around(apply);
  }
}

void SynthEditor::runCommand(const EditorCommand& command, int depth) {
  std::visit(Overloaded{
                 [&](const EditorCommand::ChangePatch& c) { applyPatchChange(c.path, c.change, c.transmit, depth); },
                 [&](const EditorCommand::SetExtra& c) { setExtra(c.patch, c.param, c.value); },
                 [&](const EditorCommand::SetExtraMulti& c) { setExtraMulti(c.patch, c.values); },
                 [&](const EditorCommand::Fetch& c) { fetch(c.path); },
             },
             command.kind);
  // A patch change run this way has published itself already: it shows twice.
  commands_->onNext(command);
}

// GCC 12 at -O2, inlining the move of the change into the subject, takes the members of the
// change kinds it does not hold for uninitialised memory (the variant moves only the one it holds).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
void SynthEditor::changeBank(const SynthPath& forPath, const BankChange& change, bool transmit) {
  if (auto manager = stateManager<BankStateManager>(forPath)) manager->bankChangesInput().onNext({change, transmit});
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

std::optional<Observable<SynthEditor::PatchChangeOutput>> SynthEditor::patchChangesOutput(const SynthPath& forPath) const {
  auto manager = stateManager<PatchStateManager>(forPath);
  if (!manager) return std::nullopt;
  return manager->output().map([](const PatchStateManager::Output& out) { return PatchChangeOutput{out.change, out.object}; });
}

std::optional<Observable<SynthEditor::BankChangeOutput>> SynthEditor::bankChangesOutput(const SynthPath& forPath) const {
  auto manager = stateManager<BankStateManager>(forPath);
  if (!manager) return std::nullopt;
  return manager->output().map([](const BankStateManager::Output& out) { return BankChangeOutput{out.change, out.object}; });
}

std::optional<RxMidi::Command> SynthEditor::channelCommand(const SynthPath& forPath, const RxMidi::Command& command) const {
  const auto* send = std::get_if<RxMidi::Command::SendMsg>(&command.kind);
  if (!send || !send->message.channel()) return command;
  // The byte form would fold any other number onto a channel of 0-15.
  const int channel = midiChannel(forPath);
  if (channel < 0 || channel > 15) return std::nullopt;
  return RxMidi::Command::sendMsg(send->message.channel(static_cast<std::uint8_t>(channel)));
}

void SynthEditor::handleMidiCommand(const SynthPath& forPath, const RxMidi::Command& command) {
  auto onChannel = channelCommand(forPath, command);
  if (!onChannel) {
    print("MIDI for " + forPath.stringPath() + " not sent: its channel " + std::to_string(midiChannel(forPath)) +
          " is not a MIDI channel (0-15)");
    return;
  }
  midiOutCommands_->onNext(std::move(*onChannel));
}

}  // namespace zv
