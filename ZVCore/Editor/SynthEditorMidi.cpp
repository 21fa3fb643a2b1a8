// The editor's roads to and from the instrument: edits become paced commands, fetched data
// replaces the editor's, and incoming messages reach handlers and the truss's MIDI-in effects.

#include <algorithm>
#include <cstdint>
#include <deque>
#include <limits>
#include <map>

#include "ZVAPI/Trusses/SysexTruss.h"
#include "ZVAPI/Vocabulary/APIError.h"
#include "ZVAPI/Vocabulary/Console.h"
#include "ZVAPI/Vocabulary/Overloaded.h"
#include "ZVCore/Editor/BankStateManager.h"
#include "ZVCore/Editor/CompositeStateManager.h"
#include "ZVCore/Editor/PatchStateManager.h"
#include "ZVCore/Editor/SynthEditor.h"
#include "ZVCore/Editor/SynthEditorDocument.h"
#include "ZVCore/Editor/SysexPatchBank.h"
#include "ZVCore/Editor/UndoManager.h"
#include "ZVCore/Editor/Zevudedov.h"
#include "ZVCore/Kernel/ThrottleWhileBusy.h"
#include "ZVCore/Midi/RxMidiCommunicator.h"

namespace zv {
namespace {

bool sendsPatches(const MidiTransform& transform) {
  return std::visit(
      [](const auto& c) {
        using Fn = std::decay_t<decltype(c.fn)>;
        return std::holds_alternative<typename Fn::PatchCase>(c.fn.kind) || std::holds_alternative<typename Fn::MultiPatchCase>(c.fn.kind);
      },
      transform.kind);
}

/// Whether the transform sends its bank only when it is pushed or replaced whole.
bool takesOnlyWhole(const MidiTransform& transform) {
  return std::visit(
      [](const auto& c) {
        using Fn = std::decay_t<decltype(c.fn)>;
        return std::holds_alternative<typename Fn::PushReplaceOnlyBankCase>(c.fn.kind);
      },
      transform.kind);
}

/// Whether every command the transform makes of its bank carries every slot of it.
bool sendsOnlyWholeBanks(const MidiTransform& transform) {
  return std::visit(
      [](const auto& c) {
        using Fn = std::decay_t<decltype(c.fn)>;
        return std::holds_alternative<typename Fn::WholeBankCase>(c.fn.kind) ||
               std::holds_alternative<typename Fn::PushReplaceOnlyBankCase>(c.fn.kind);
      },
      transform.kind);
}

/// Whether the command a bank change makes carries every slot of the bank.
bool sendsWhole(const MidiTransform& transform, const BankChange& change) {
  return change.get<BankChange::Replace>() || change.get<BankChange::Push>() || sendsOnlyWholeBanks(transform);
}

/// Whether the bank's patches are of the truss kind the transform's builders take.
bool fitsTransform(const MidiTransform& transform, const AnySysexPatchBank& bank) {
  const auto truss = bank.bankTruss();
  const auto patchTruss = truss ? truss->anyPatchTruss() : nullptr;
  return std::visit(Overloaded{
                        [&](const MidiTransform::Single&) { return dynamic_cast<const SinglePatchTruss*>(patchTruss.get()) != nullptr; },
                        [&](const MidiTransform::Multi&) { return dynamic_cast<const MultiPatchTruss*>(patchTruss.get()) != nullptr; },
                        [&](const MidiTransform::Json&) { return dynamic_cast<const JSONPatchTruss*>(patchTruss.get()) != nullptr; },
                    },
                    transform.kind);
}

/// Combines what waits with a newer change. A replace that is not to be sent came from the
/// instrument (a fetch, its own dump): it supersedes the edits still waiting, which would
/// otherwise send the instrument's own data back to it as a whole.
template <class Pending, class Replace>
Pending mergePending(const Pending& pending, const Pending& newer) {
  if (!newer.transmit && newer.change.template get<Replace>()) return newer;
  return coalesced(pending, newer);
}

/// The same for a bank. A change that is not to be sent and arrives while an edit waits (a
/// write of a save that has just left, held behind which the edit waited) is the instrument's
/// already: the edit waiting goes out as it is, built from the bank as it now stands, and the
/// slots of that change do not go again.
PendingBankChange mergePendingBank(const PendingBankChange& pending, const PendingBankChange& newer) {
  if (!newer.transmit && newer.change.get<BankChange::Replace>()) return newer;
  if (pending.transmit && !newer.transmit) return PendingBankChange{pending.change, newer.object ? newer.object : pending.object, true};
  return coalesced(pending, newer);
}

std::string failureLine(const SynthPath& path) {
  return "MIDI for " + path.stringPath() + " not sent: " + describeError(std::current_exception());
}

/// The editor as the instrument knows it while a change of one patch path goes out: that
/// path's own parameters read as they stood before the change, except those whose messages
/// have already gone out, everything else as it is now. A message that changes where the
/// instrument listens (its device number, its channel) must still reach it where it listens;
/// the messages after it go where it listens now.
class HeardEditor final : public AnySynthEditor {
 public:
  HeardEditor(const SynthEditor& live, const SynthPath& path, const AnySysexPatch* heard, const SynthPathInts* sent = nullptr)
      : live_(live), path_(path), heard_(heard), sent_(sent) {}

  std::optional<SynthPath> map(const SynthPath& fromPath) const override { return live_.map(fromPath); }
  std::shared_ptr<AnySysexPatch> patch(const SynthPath& forPath) const override { return live_.patch(forPath); }
  std::optional<int> parameter(const SynthPath& patchPath, const SynthPath& param) const override {
    if (heard_ && live_.map(patchPath) == path_) {
      if (sent_) {
        if (auto value = (*sent_)[param]) return value;
      }
      return heard_->value(param);
    }
    return live_.parameter(patchPath, param);
  }
  // The channel rule reads its values here, so a channel change is heard on the old channel.
  int basicChannel() const override { return live_.basicChannel(*this); }
  std::optional<int> getExtra(const SynthPath& patchPath, const SynthPath& param) const override { return live_.getExtra(patchPath, param); }
  std::optional<SynthPathMap<int>> getExtra(const SynthPath& patchPath) const override { return live_.getExtra(patchPath); }
  std::shared_ptr<const SysexTruss> truss(const SynthPath& forPath) const override { return live_.truss(forPath); }

 private:
  const SynthEditor& live_;
  const SynthPath& path_;
  const AnySysexPatch* heard_;
  const SynthPathInts* sent_;
};

/// Whether a change of `count` values goes out as one message group per value, rather than as
/// the whole patch or one message for all of them.
bool sendsValueByValue(const MidiTransform& transform, std::size_t count) {
  return std::visit(
      [count](const auto& c) {
        using Fn = std::decay_t<decltype(c.fn)>;
        const auto* patch = std::get_if<typename Fn::PatchCase>(&c.fn.kind);
        return patch && patch->param && count < static_cast<std::size_t>(std::max(patch->coalesce, 0));
      },
      transform.kind);
}

/// The command of a patch path's change, each message built for the instrument as the messages
/// before it leave it: several values that leave together go out one after the other, and a
/// value that moves the instrument's address changes the address of those after it only.
std::optional<RxMidi::Command> heardCommand(const MidiTransform& transform, const PatchChange& change, const SysexBodyData& body,
                                            const PatchTruss& truss, const SynthEditor& editor, const SynthPath& path,
                                            const AnySysexPatch* heard) {
  const auto* params = change.get<PatchChange::ParamsChange>();
  if (!params || params->values.count() < 2 || !sendsValueByValue(transform, params->values.count())) {
    return midiCommand(transform, change, body, truss, HeardEditor(editor, path, heard));
  }
  std::vector<std::pair<MidiMessage, double>> messages;
  SynthPathInts sent;
  for (const auto& [param, value] : params->values) {
    const auto one = midiCommand(transform, PatchChange::paramsChange(SynthPathInts{{param, value}}), body, truss,
                                 HeardEditor(editor, path, heard, &sent));
    if (const auto* multi = one ? std::get_if<RxMidi::Command::SendMulti>(&one->kind) : nullptr) {
      messages.insert(messages.end(), multi->messages.begin(), multi->messages.end());
    }
    sent.set(param, value);
  }
  return RxMidi::Command::sendMulti(std::move(messages));
}

using TimedList = std::vector<std::pair<MidiMessage, double>>;

TimedList messagesOf(const std::optional<RxMidi::Command>& command) {
  const auto* multi = command ? std::get_if<RxMidi::Command::SendMulti>(&command->kind) : nullptr;
  return multi ? multi->messages.items() : TimedList{};
}

/// A value other than `value` the parameter can take, to see what depends on it: the one the
/// instrument has, else the nearest of its range; none when the parameter takes no other.
std::optional<int> otherValue(const PatchTruss& truss, const SynthPath& param, int value, const AnySysexPatch* heard) {
  if (const auto before = heard ? heard->value(param) : std::nullopt; before && *before != value) return before;
  const Parm* parm = truss.parm(param);
  if (!parm) return std::nullopt;
  const auto range = parm->span.range();
  if (value + 1 <= range.hi) return value + 1;
  if (value - 1 >= range.lo) return value - 1;
  return std::nullopt;
}

/// The command of a parameter change made with renames: the values' messages, then the
/// messages of each rename the values' messages do not carry (a whole dump carries the names
/// in it; a value's own message does not). A rename the instrument has heard already, or of a
/// name the patch does not keep, sends nothing; where the description has no message for a
/// rename alone, the whole patch goes instead. Where the renames' messages carry every value
/// too (the name goes out in the whole dump), they go alone: the values' own messages before
/// them would tell the instrument each value twice.
std::optional<RxMidi::Command> renamedCommand(const MidiTransform& transform, const PendingPatchChange& pending, const PatchTruss& truss,
                                              const SynthEditor& editor, const SynthPath& path, const AnySysexPatch* heard) {
  const SysexBodyData body = pending.object->anyBodyData();
  const auto values = heardCommand(transform, pending.change, body, truss, editor, path, heard);
  const TimedList valueMessages = messagesOf(values);
  std::vector<PatchChange::NameChange> unsent;
  for (const auto& rename : pending.names) {
    const auto kept = pending.object->name(rename.path);
    if (!kept) continue;
    const auto before = heard ? heard->name(rename.path) : std::nullopt;
    if (before == kept) continue;
    if (before && !valueMessages.empty()) {
      // Would the values' messages be other ones under the old name? Then they carry this one.
      auto unnamed = clone(*pending.object);
      unnamed->setName(*before, rename.path);
      if (messagesOf(heardCommand(transform, pending.change, unnamed->anyBodyData(), truss, editor, path, heard)) != valueMessages) {
        continue;
      }
    }
    unsent.push_back({rename.path, *kept});
  }
  if (unsent.empty()) return values;
  // The renames' messages for the patch as `object` holds it; none when a rename has none.
  const auto renames = [&](const AnySysexPatch& object) -> std::optional<TimedList> {
    const SysexBodyData named = object.anyBodyData();
    TimedList out;
    for (const auto& rename : unsent) {
      const auto command = midiCommand(transform, PatchChange::nameChange(rename.path, rename.name), named, truss,
                                       HeardEditor(editor, path, heard));
      if (!command) return std::nullopt;
      const TimedList more = messagesOf(command);
      out.insert(out.end(), more.begin(), more.end());
    }
    return out;
  };
  const auto names = renames(*pending.object);
  if (!names) return midiCommand(transform, PatchChange::push(), body, truss, HeardEditor(editor, path, heard));
  // A value whose change would change the renames' messages is in them. One look at all the
  // values first: most renames' messages carry none.
  const auto carried = [&](const SynthPathInts& values) {
    auto otherwise = clone(*pending.object);
    for (const auto& [param, value] : values) {
      const auto other = otherValue(truss, param, value, heard);
      if (!other) return false;
      otherwise->setValue(param, *other);
      if (otherwise->value(param) != other) return false;
    }
    return renames(*otherwise) != names;
  };
  const auto* params = pending.change.get<PatchChange::ParamsChange>();
  bool allCarried = params && params->values.count() > 0 && carried(params->values);
  if (allCarried) {
    for (const auto& [param, value] : params->values) {
      if (!carried(SynthPathInts{{param, value}})) {
        allCarried = false;
        break;
      }
    }
  }
  TimedList out = allCarried ? TimedList{} : valueMessages;
  out.insert(out.end(), names->begin(), names->end());
  return RxMidi::Command::sendMulti(std::move(out));
}

/// One element of a patch path's command stream: the command, and the patch as the
/// instrument has it once that element has gone out.
struct HeardCommand {
  std::shared_ptr<AnySysexPatch> heard;
  std::optional<RxMidi::Command> command;
};

}  // namespace

bool SynthEditor::sendsWholeBank(const SynthPath& bankPath) const {
  const auto mapped = map(bankPath).value_or(bankPath);
  for (const auto& [path, transform] : editorTruss_->midiOuts()) {
    if (path == mapped) return sendsOnlyWholeBanks(transform);
  }
  return false;
}

// ---- MIDI out ----

struct SynthEditor::SendPlans {
  struct Plan {
    int bytes = 0;
    int commandsToCome = 0;
    /// Seconds from one part's start to the next one's.
    double partWait = 0;
  };
  std::map<std::uint64_t, Plan> plans;

  /// A send of several commands: one of a single command counts by itself.
  void plan(std::uint64_t job, std::int64_t bytes, int commands, double partWait) {
    if (commands < 2 || bytes <= 0) return;
    plans.insert_or_assign(job, Plan{static_cast<int>(std::min<std::int64_t>(bytes, std::numeric_limits<int>::max())), commands, partWait});
  }

  /// Gives one more command of the send of `job` the size of the whole send and the wait
  /// between its parts; nothing for a send without a plan. A plan goes once its last command
  /// has taken it.
  void take(RxMidi::Command& command) {
    const auto found = command.job == 0 ? plans.end() : plans.find(command.job);
    if (found == plans.end()) return;
    command.jobBytes = found->second.bytes;
    command.partWait = found->second.partWait;
    if (--found->second.commandsToCome <= 0) plans.erase(found);
  }
};

// The whole banks on their way to the instrument. Each send command is followed, by its job,
// object by object as the runner reports them; a bank is the instrument's once the last object
// of its command has left, unless it has been replaced meanwhile. One canceled or failed before
// that is not: the instrument may hold part of it, or none.
struct SynthEditor::WholeBankSends {
  struct Made {
    RxMidi::Command command;
    SynthPath bank;
    std::uint64_t replacement = 0;
  };
  /// Whole banks made by their outputs and not yet handed to the runner.
  std::vector<Made> made;
  struct Handed {
    /// Its first object's place among the objects of its job, and how many of its objects have
    /// still to arrive.
    int firstUnit = 0;
    int units = 1;
    int toArrive = 1;
    std::optional<SynthPath> bank;
    std::uint64_t replacement = 0;
    /// Something of it is known to have arrived.
    bool begun = false;
    /// Bytes of it have left, and how many of its send had when it started.
    bool left = false;
    int from = 0;
    /// Which command it is (`identity`).
    const void* id = nullptr;
  };
  /// Every send command handed to the runner, by job, in the order they run: the commands of
  /// one send (a backup's parts) leave one after another, and the objects each has still to
  /// leave.
  std::map<std::uint64_t, std::deque<Handed>> handed;
  /// How many objects the commands handed of each job hold.
  std::map<std::uint64_t, int> unitsHanded;
  /// Sends long over whose end went unheard are forgotten.
  static constexpr std::size_t limit = 1024;

  /// The same command, whatever copies were made of it on its way.
  static const void* identity(const RxMidi::Command& command) {
    const auto* multi = std::get_if<RxMidi::Command::SendMulti>(&command.kind);
    return multi ? static_cast<const void*>(&multi->messages.items()) : nullptr;
  }

  void make(const RxMidi::Command& command, const SynthPath& bank, std::uint64_t replacement) {
    if (!identity(command)) return;
    made.push_back(Made{command, bank, replacement});
    // Each is handed on at once; one that was not never will be.
    if (made.size() > 8) made.erase(made.begin());
  }

  void hand(const RxMidi::Command& command) {
    if (command.job == 0 || command.isFetch()) return;
    const int units = std::max(command.unitCount(), 1);
    int& before = unitsHanded[command.job];
    Handed entry{before, units, units, std::nullopt, 0};
    before += units;
    if (const void* id = identity(command)) {
      entry.id = id;
      const auto found = std::find_if(made.begin(), made.end(), [id](const Made& m) { return identity(m.command) == id; });
      if (found != made.end()) {
        entry.bank = found->bank;
        entry.replacement = found->replacement;
        made.erase(found);
      }
    }
    handed[command.job].push_back(std::move(entry));
    if (handed.size() > limit) handed.erase(handed.begin());
    if (unitsHanded.size() > limit) unitsHanded.erase(unitsHanded.begin());
  }

  /// The runner let `command` go with nothing of it sent: it is on its way no more. Whether
  /// it was a bank's.
  bool dropped(const RxMidi::Command& command) {
    const void* id = identity(command);
    const auto found = id ? handed.find(command.job) : handed.end();
    if (found == handed.end()) return false;
    auto& commands = found->second;
    // The latest: an earlier one whose copies are all gone may have left its place to this one.
    const auto entry = std::find_if(commands.rbegin(), commands.rend(), [id](const Handed& h) { return h.id == id; });
    if (entry == commands.rend()) return false;
    const bool bank = entry->bank.has_value();
    commands.erase(std::next(entry).base());
    if (commands.empty()) {
      handed.erase(found);
      unitsHanded.erase(command.job);
    }
    return bank;
  }

  /// Object `unit` of `job` has arrived: the bank all of whose objects have now arrived, with its
  /// replacement. A bank with an object lost on the way is never the instrument's whole.
  std::optional<std::pair<SynthPath, std::uint64_t>> unitLeft(std::uint64_t job, int unit) {
    const auto found = handed.find(job);
    if (found == handed.end()) return std::nullopt;
    auto& commands = found->second;
    const auto entry = std::find_if(commands.begin(), commands.end(),
                                    [unit](const Handed& h) { return unit >= h.firstUnit && unit < h.firstUnit + h.units; });
    if (entry == commands.end() || --entry->toArrive > 0) return std::nullopt;
    std::optional<std::pair<SynthPath, std::uint64_t>> out;
    if (entry->bank) out = std::make_pair(*entry->bank, entry->replacement);
    commands.erase(entry);
    if (commands.empty()) handed.erase(found);
    return out;
  }

  /// The banks whose sends ended before all of them left, by job, until what of them may have
  /// arrived is told (`cutOff`).
  std::map<std::uint64_t, Handed> stopped;

  /// How many bytes each send has moved, as the runner last said.
  std::map<std::uint64_t, int> moved;

  Handed* front(std::uint64_t job) {
    const auto found = handed.find(job);
    return found == handed.end() || found->second.empty() ? nullptr : &found->second.front();
  }
  void begun(std::uint64_t job) {
    if (Handed* entry = front(job)) entry->begun = true;
  }
  /// A command of `job` starts: the one at the front. A part of a send of known size counts on
  /// from the parts before it.
  void started(const RxMidi::Command& command) {
    Handed* entry = front(command.job);
    if (entry) entry->from = command.jobBytes > 0 ? moved[command.job] : 0;
  }
  void progressed(std::uint64_t job, int completed) {
    moved[job] = completed;
    if (moved.size() > 16) moved.erase(moved.begin());
    if (Handed* entry = front(job); entry && completed > entry->from) entry->left = true;
  }

  /// Nothing more of `job` leaves.
  void ended(std::uint64_t job) {
    const auto found = handed.find(job);
    if (found == handed.end()) return;
    // Only the one at the front can have been on its way.
    if (!found->second.empty() && found->second.front().bank) stopped.insert_or_assign(job, found->second.front());
    if (stopped.size() > 16) stopped.erase(stopped.begin());
    handed.erase(found);
    unitsHanded.erase(job);
  }

  /// Something of the bank at `bank` is handed, or stopped and not yet told: it may still reach
  /// the instrument, or has and it is not yet known what. What is made is handed at once, so one
  /// made and never handed never goes.
  bool carries(const SynthPath& bank) const {
    const auto into = [&bank](const auto& entry) { return entry.bank && *entry.bank == bank; };
    for (const auto& [job, commands] : handed) {
      if (std::any_of(commands.begin(), commands.end(), into)) return true;
    }
    return std::any_of(stopped.begin(), stopped.end(), [&into](const auto& entry) { return into(entry.second); });
  }

  /// The bank of `job`, canceled or failed, if part of it may be at the instrument: something of
  /// it arrived, or the MIDI system could not tell what did (`unsure`), or it was canceled after
  /// bytes of it left: a cancel lets the object on its way leave whole, unless what left of it
  /// went in doubt. A port that broke inside its first message left nothing the instrument takes.
  /// Told once.
  std::optional<std::pair<SynthPath, std::uint64_t>> cutOff(std::uint64_t job, bool canceled, bool unsure) {
    ended(job);
    moved.erase(job);
    const auto found = stopped.find(job);
    if (found == stopped.end()) return std::nullopt;
    const Handed entry = std::move(found->second);
    stopped.erase(found);
    if (!entry.begun && !unsure && !(canceled && entry.left)) return std::nullopt;
    return std::make_pair(*entry.bank, entry.replacement);
  }
};

void SynthEditor::planSend(const SynthPath& composite, std::uint64_t job, const std::shared_ptr<const AnyMultiZevudedov>& replacement,
                           const std::shared_ptr<const AnyMultiZevudedov>& pushed) {
  // Nothing of it leaves while the gate is closed: a size that no command brings would keep
  // the send going after its end.
  if (job == 0 || !document_ || !midiTransmit_->value()) return;
  const auto& composites = editorTruss_->compositeMap();
  const auto truss = composites.find(composite);
  const auto& object = replacement ? replacement : pushed;
  if (truss == composites.end() || !truss->second || !object) return;
  std::int64_t bytes = 0;
  int commands = 0;
  std::vector<SynthPath> taken;
  SendRecord record;
  record.outcome.job = job;
  for (const auto& part : truss->second->trussPaths()) {
    std::shared_ptr<AnyZevudedov> given;
    try {
      given = object->getZevudedov(part);
    } catch (const std::exception&) {
      continue;  // a part the object cannot give is not sent
    }
    // Each part goes where the object sent sends it: a part whose kind follows a setting of the
    // object reaches the manager of its new kind.
    const auto path = document_->partPath(composite, part, *object);
    const auto manager = path ? document_->sysexStateManager(*path) : nullptr;
    // Two parts that reach one manager within its pacing go out as one command.
    if (!given || !path || !manager || std::find(taken.begin(), taken.end(), *path) != taken.end()) continue;
    taken.push_back(*path);
    // A push sends what the part's manager holds.
    const auto sent = replacement ? given : manager->zevudedov();
    for (const auto& [outPath, transform] : editorTruss_->midiOuts()) {
      if (outPath != *path) continue;
      std::optional<RxMidi::Command> command;
      try {
        if (sendsPatches(transform)) {
          const auto patch = std::dynamic_pointer_cast<AnySysexPatch>(sent);
          if (!patch || !patch->patchTruss() || !std::dynamic_pointer_cast<PatchStateManager>(manager)) continue;
          command = midiCommand(transform, PatchChange::push(job), patch->anyBodyData(), *patch->patchTruss(), *this);
        } else {
          const auto bank = std::dynamic_pointer_cast<AnySysexPatchBank>(sent);
          if (!bank || !fitsTransform(transform, *bank) || !std::dynamic_pointer_cast<BankStateManager>(manager)) continue;
          command = midiCommand(transform, BankChange::push(job), bank->anyBodyData(), *this);
        }
      } catch (const std::exception&) {
        continue;  // the part's own output says so when it is sent
      }
      if (!command) continue;
      bytes += command->totalBytes();
      ++commands;
      record.outcome.objects.push_back(SendOutcome::Object{part, {}, command->unitCount(), 0});
    }
  }
  // The instrument takes a part only that long after the one before, whatever runs between.
  sendPlans_->plan(job, bytes, commands, editorTruss_->compositeSendWaitInterval() / 1000.0);
  if (!record.outcome.objects.empty()) sendRecords_.insert_or_assign(job, std::move(record));
}

void SynthEditor::setupMidiOuts() {
  sendPlans_ = std::make_shared<SendPlans>();
  wholeBankSends_ = std::make_shared<WholeBankSends>();
  followSends();
  const std::weak_ptr<SynthEditor> self = weak_from_this();
  // A whole bank whose send broke off, or ended in doubt, may be at the instrument in part: an
  // undo gives no bank back the mark of the instrument's after it.
  const auto mayHaveArrived = [whole = wholeBankSends_](const RxMidiCommunicator::SentUnit& unit) { whole->begun(unit.job); };
  midiComm_->unitsBegun().observeOn(mainExecutor_).subscribe(mayHaveArrived).disposed(midiDisposeBag_);
  midiComm_->unitsInDoubt().observeOn(mainExecutor_).subscribe(mayHaveArrived).disposed(midiDisposeBag_);
  // A bank's command that the runner let go unsent is on its way no more, though its send's end
  // came before it or never: an undo waiting for it learns what it gives back.
  midiComm_->commandsDropped()
      .observeOn(mainExecutor_)
      .subscribe([self](const RxMidi::Command& command) {
        auto editor = self.lock();
        if (editor && editor->wholeBankSends_->dropped(command)) editor->wholeBankSendsOver();
      })
      .disposed(midiDisposeBag_);
  midiComm_->status()
      .observeOn(mainExecutor_)
      .subscribe([self](const RxMidi::Status& status) {
        auto editor = self.lock();
        if (!editor || status.job() == 0) return;
        if (const auto* started = std::get_if<RxMidi::Status::Started>(&status.kind)) editor->wholeBankSends_->started(started->command);
        if (const auto* progressed = std::get_if<RxMidi::Status::Progressed>(&status.kind)) {
          editor->wholeBankSends_->progressed(status.job(), progressed->progress.completed);
        }
        const auto* failed = std::get_if<RxMidi::Status::Failed>(&status.kind);
        if (!failed && !std::holds_alternative<RxMidi::Status::Canceled>(status.kind)) return;
        const bool unsure = failed && failed->reason.find(RxMidiCommunicator::unsureDestination) != std::string::npos;
        if (const auto cut = editor->wholeBankSends_->cutOff(status.job(), !failed, unsure)) {
          if (auto manager = editor->stateManager<BankStateManager>(cut->first)) manager->markSendCut(cut->second);
        }
        editor->wholeBankSendsOver();
      })
      .disposed(midiDisposeBag_);
  // A bank's sends are followed by the paths of its outputs.
  std::map<std::shared_ptr<BankStateManager>, std::vector<SynthPath>> outputsOf;
  for (const auto& [path, transform] : editorTruss_->midiOuts()) {
    if (sendsPatches(transform)) continue;
    if (auto manager = stateManager<BankStateManager>(path)) outputsOf[manager].push_back(path);
  }
  for (auto& [manager, paths] : outputsOf) {
    manager->followSends([whole = std::weak_ptr<WholeBankSends>(wholeBankSends_), paths = std::move(paths)] {
      const auto sends = whole.lock();
      return sends && std::any_of(paths.begin(), paths.end(), [&sends](const SynthPath& path) { return sends->carries(path); });
    });
  }
  for (const auto& [path, truss] : editorTruss_->compositeMap()) {
    auto composite = stateManager<CompositeStateManager>(path);
    if (!composite) continue;
    composite->wholeSends()
        .subscribe([self, path = path](const CompositeStateManager::WholeSend& send) {
          if (auto editor = self.lock()) editor->planSend(path, send.job, send.replacement, send.pushed);
        })
        .disposed(midiDisposeBag_);
  }
  std::vector<Observable<std::optional<RxMidi::Command>>> patchCommands;
  std::vector<Observable<std::optional<RxMidi::Command>>> otherCommands;
  for (const auto& [path, transform] : editorTruss_->midiOuts()) {
    try {
      (sendsPatches(transform) ? patchCommands : otherCommands).push_back(commandStream(transform, path));
    } catch (...) {
      fatal("The MIDI output of " + path.stringPath() + " cannot be wired: " + describeError(std::current_exception()));
    }
  }
  const auto gate = midiTransmit_->asObservable();
  // Patch edits wait while the runner is busy; bank edits, fetches and single messages join its
  // queue at once. Whatever joins it lets the edits that wait go first, so that the instrument
  // hears them in the order they were made (edits behind a fetch that is cancelled among them).
  // Not while the gate is closed: there the edits would be dropped.
  const auto others = merge(transmitGate(Observable<std::optional<RxMidi::Command>>::merge(std::move(otherCommands)), gate),
                            midiOutCommands_->asObservable())
                          .map([held = heldEdits_, transmit = midiTransmit_](const RxMidi::Command& command) {
                            if (transmit->value()) held->releaseAll();
                            return command;
                          });
  midiComm_->observeCommands(merge(transmitGate(Observable<std::optional<RxMidi::Command>>::merge(std::move(patchCommands)), gate), others)
                                 .map([whole = wholeBankSends_](const RxMidi::Command& command) {
                                   whole->hand(command);
                                   return command;
                                 }));
}

Observable<std::optional<RxMidi::Command>> SynthEditor::commandStream(const MidiTransform& transform, const SynthPath& path) const {
  const Duration interval = std::chrono::milliseconds(transform.throttle());
  const std::weak_ptr<const SynthEditor> weak = weak_from_this();

  if (sendsPatches(transform)) {
    auto manager = stateManager<PatchStateManager>(path);
    if (!manager) throw SysexTrussError::incorrectSysexType("Bad sysex type");
    const auto changes = manager->output().map([](const PatchStateManager::Output& out) {
      return PendingPatchChange{out.change, out.object, out.transmit};
    });
    const auto busy = midiComm_->busy().observeOn(mainExecutor_);
    // Every element that comes out, sent or not, leaves the instrument with its patch: the
    // first is the manager's current patch, and a fetched one is the instrument's own.
    return throttleWhileBusy(changes, interval, busy, mainExecutor_, mergePending<PendingPatchChange, PatchChange::Replace>, heldEdits_,
                             editHold_->held->asObservable())
        .scan(HeardCommand{},
              [weak, transform, path, plans = sendPlans_](const HeardCommand& before, const PendingPatchChange& pending) {
                HeardCommand out{pending.object ? pending.object : before.heard, std::nullopt};
                auto editor = weak.lock();
                if (!pending.transmit || !pending.object || !editor) return out;
                try {
                  const auto truss = pending.object->patchTruss();
                  if (!truss) throw SysexTrussError::incorrectSysexType("Bad sysex type");
                  out.command = pending.names.empty() ? heardCommand(transform, pending.change, pending.object->anyBodyData(), *truss,
                                                                     *editor, path, before.heard.get())
                                                      : renamedCommand(transform, pending, *truss, *editor, path, before.heard.get());
                  if (out.command) {
                    out.command->job = pending.change.sendJob();
                    if (plans) plans->take(*out.command);
                  }
                } catch (...) {
                  print(failureLine(path));
                }
                return out;
              })
        .map([](const HeardCommand& element) { return element.command; });
  }

  auto manager = stateManager<BankStateManager>(path);
  if (!manager) throw SysexTrussError::incorrectSysexType("Bad sysex type");
  const auto changes = manager->output()
                           .filter([transform](const BankStateManager::Output& out) { return out.object && fitsTransform(transform, *out.object); })
                           .map([](const BankStateManager::Output& out) { return PendingBankChange{out.change, out.object, out.transmit}; });
  // Banks wait for windows only: never idle is never busy. They wait too while a save's writes
  // into them are on their way, and go built from the bank with those writes in it.
  return throttleWhileBusy(changes, interval, Observable<bool>::just(false), mainExecutor_, mergePendingBank, heldBankEdits_,
                           bankHolds_->of(path)->asObservable())
      .map([weak, transform, path, plans = sendPlans_, whole = wholeBankSends_, held = std::weak_ptr<BankStateManager>(manager),
            gate = midiTransmit_](const PendingBankChange& pending) -> std::optional<RxMidi::Command> {
        auto editor = weak.lock();
        if (!pending.transmit || !pending.object || !editor) return std::nullopt;
        try {
          auto command = midiCommand(transform, pending.change, pending.object->anyBodyData(), *editor);
          if (command) {
            command->job = pending.change.sendJob();
            if (plans) plans->take(*command);
            // Followed by its job until it has left; the runner would give it one all the same.
            const auto bank = held.lock();
            if (whole && bank && gate->value() && sendsWhole(transform, pending.change)) {
              if (command->job == 0) command->job = RxMidi::newSendJob();
              whole->make(*command, path, bank->replacements());
            }
          }
          return command;
        } catch (...) {
          print(failureLine(path));
          return std::nullopt;
        }
      });
}

std::vector<SynthPath> SynthEditor::writtenBanks(const std::vector<MemoryWrite>& writes) const {
  std::vector<SynthPath> banks;
  for (const auto& row : writes) {
    if (!row.write || !row.write->second.get<BankChange::PatchChanges>() || !stateManager<BankStateManager>(row.write->first)) continue;
    const SynthPath bank = map(row.write->first).value_or(row.write->first);
    if (std::find(banks.begin(), banks.end(), bank) == banks.end()) banks.push_back(bank);
  }
  return banks;
}

void SynthEditor::writeInOrder(std::vector<MemoryWrite> writes, std::uint64_t job) {
  // A save made while an earlier one still writes into its banks is made from them once those
  // writes have left: made now, it would carry the slots as they were before them, and the
  // instrument would end with the old patch where the window shows the new one.
  bool waits = !waitingSaves_.empty();
  for (const SynthPath& bank : writtenBanks(writes)) waits = waits || writesOnTheirWayInto(bank);
  if (waits && !ended_ && !canceledJobs_.contains(job)) {
    waitingSaves_.push_back(WaitingSave{std::move(writes), job});
    updateBankWrites();
    return;
  }
  startWrites(std::move(writes), job);
}

void SynthEditor::startWaitingSaves() {
  while (!waitingSaves_.empty()) {
    for (const SynthPath& bank : writtenBanks(waitingSaves_.front().writes)) {
      if (writesOnTheirWayInto(bank)) return;
    }
    WaitingSave next = std::move(waitingSaves_.front());
    waitingSaves_.erase(waitingSaves_.begin());
    startWrites(std::move(next.writes), next.job);
  }
  updateBankWrites();
}

bool SynthEditor::writesOnTheirWayInto(const SynthPath& bankPath) const {
  return std::any_of(writesOnTheirWay_.begin(), writesOnTheirWay_.end(), [&](const auto& entry) {
    return std::find(entry.second.begin(), entry.second.end(), bankPath) != entry.second.end();
  });
}

void SynthEditor::updateBankHold(const SynthPath& bankPath) {
  const bool held = writesOnTheirWayInto(bankPath);
  const auto& hold = bankHolds_->of(bankPath);
  if (hold->value() != held) hold->onNext(held);
}

void SynthEditor::updateBankWrites() {
  std::vector<SynthPath> banks;
  for (const auto& [job, written] : writesOnTheirWay_) banks.insert(banks.end(), written.begin(), written.end());
  for (const auto& save : waitingSaves_) {
    const auto waiting = writtenBanks(save.writes);
    banks.insert(banks.end(), waiting.begin(), waiting.end());
  }
  std::sort(banks.begin(), banks.end());
  banks.erase(std::unique(banks.begin(), banks.end()), banks.end());
  if (banks != bankWrites_->value()) bankWrites_->onNext(std::move(banks));
}

Observable<std::vector<SynthPath>> SynthEditor::banksBeingWritten() const { return bankWrites_->asObservable(); }

bool SynthEditor::writesInto(const SynthPath& path) const {
  const auto& banks = bankWrites_->value();
  if (banks.empty()) return false;
  const auto mapped = map(path);
  if (!mapped) return false;
  const auto written = [&](const SynthPath& bank) { return std::find(banks.begin(), banks.end(), bank) != banks.end(); };
  if (written(*mapped)) return true;
  // Data made of parts: a backup that holds the bank goes out with it, and takes it in.
  const auto composite = std::dynamic_pointer_cast<const MultiSysexTruss>(truss(*mapped));
  if (!composite) return false;
  return std::any_of(composite->trussPaths().begin(), composite->trussPaths().end(), [&](const SynthPath& part) {
    const auto partMapped = map(part);
    return partMapped && written(*partMapped);
  });
}

bool SynthEditor::undoTouchesWrites(bool redo) const {
  const auto& banks = bankWrites_->value();
  if (banks.empty() || !document_) return false;
  const auto undo = undoManager({});
  if (!undo) return false;
  return std::any_of(banks.begin(), banks.end(), [&](const SynthPath& bank) {
    const auto manager = stateManager<BankStateManager>(bank);
    return manager && undo->nextStepTouches(manager->undoTag(), redo);
  });
}

void SynthEditor::startWrites(std::vector<MemoryWrite> writes, std::uint64_t job) {
  if (ended_ || canceledJobs_.contains(job)) {
    // Stopped before it began: nothing of it leaves or changes, and whoever waits learns so.
    SendOutcome outcome;
    outcome.job = job;
    outcome.writes = true;
    outcome.canceled = true;
    for (const auto& write : writes) {
      if (write.write) outcome.objects.push_back(SendOutcome::Object{write.write->first, write.label, 1, 0});
    }
    sendOutcomes_->onNext(outcome);
    return;
  }
  // What waits in a pacing was made before the save: it goes first.
  heldEdits_->releaseAll();
  heldBankEdits_->releaseAll();
  const bool sending = document_ && midiTransmit_->value();
  // Consecutive writes into one bank, each bank as it stands after the writes before.
  struct Group {
    SynthPath path;
    std::vector<std::size_t> rows;
    std::map<int, std::shared_ptr<AnySysexPatch>> slots;
  };
  std::vector<Group> groups;
  std::vector<std::vector<std::size_t>> unwritten(1);
  for (std::size_t k = 0; k < writes.size(); ++k) {
    const auto& write = writes[k].write;
    const auto* slots = write ? write->second.get<BankChange::PatchChanges>() : nullptr;
    if (!slots || !stateManager<BankStateManager>(write->first)) {
      // Nothing to write: it changes what it changes with the writes before it.
      if (groups.empty()) unwritten.front().push_back(k);
      else unwritten.back().push_back(k);
      continue;
    }
    if (groups.empty() || groups.back().path != write->first) {
      groups.push_back(Group{write->first, {}, {}});
      unwritten.emplace_back();
    }
    groups.back().rows.push_back(k);
    for (const auto& [location, patch] : slots->patches) groups.back().slots.insert_or_assign(location, patch);
  }

  const auto share = std::make_shared<std::vector<MemoryWrite>>(std::move(writes));
  const std::weak_ptr<SynthEditor> weak = weak_from_this();
  // Applies a write to its bank as heard already, then whatever else changes with it. A bank
  // that the instrument takes only whole (`whole`) took the write in the whole bank, which the
  // module now holds as the instrument does: a replace, so that its undo and redo send the
  // whole bank too, of the bank as it stands when the write has left, whatever was edited in
  // it meanwhile.
  const auto apply = [weak, share, job](const SynthPath& path, std::map<int, std::shared_ptr<AnySysexPatch>> slots,
                                        std::vector<std::size_t> rows, bool whole = false) {
    return [weak, share, job, path, slots = std::move(slots), rows = std::move(rows), whole] {
      auto editor = weak.lock();
      if (!editor) return;
      // The write and what changes with it are one step: undone, both go back.
      const auto body = [&] {
        auto manager = slots.empty() ? nullptr : editor->stateManager<BankStateManager>(path);
        if (manager && whole) {
          auto bank = manager->bank();
          for (const auto& [location, patch] : slots) {
            if (patch && location >= 0 && location < bank->patchCount()) bank->setPatch(location, patch);
          }
          manager->bankChangesInput().onNext({BankChange::replace(std::move(bank), job), false, true});
          manager->markHeldByInstrument();
        } else if (manager) {
          manager->bankChangesInput().onNext({BankChange::patchChange(slots, job), false, true});
        }
        for (const std::size_t row : rows) {
          if (const auto& then = (*share)[row].onWritten) then();
        }
      };
      if (const auto undo = editor->undoManager(path)) {
        undo->asOneStep(body);
      } else {
        body();
      }
    };
  };
  const auto rowsWith = [](std::vector<std::size_t> rows, const std::vector<std::size_t>& after) {
    rows.insert(rows.end(), after.begin(), after.end());
    return rows;
  };
  const auto labelOf = [&share](const std::vector<std::size_t>& rows) {
    std::string label;
    for (const std::size_t row : rows) {
      const std::string& one = (*share)[row].label;
      if (one.empty()) continue;
      label += (label.empty() ? "" : ", ") + one;
    }
    return label;
  };

  for (const std::size_t row : unwritten.front()) {
    if (const auto& then = (*share)[row].onWritten) then();
  }
  std::map<SynthPath, std::shared_ptr<AnySysexPatchBank>> banks;
  std::vector<RxMidi::Command> commands;
  /// The banks the commands write into.
  std::vector<SynthPath> writing;
  SendRecord record;
  record.outcome.job = job;
  record.outcome.writes = true;
  for (std::size_t g = 0; g < groups.size(); ++g) {
    const Group& group = groups[g];
    const auto& after = unwritten[g + 1];
    const auto change = BankChange::patchChange(group.slots, job);
    std::optional<RxMidi::Command> command;
    bool whole = false;
    // Its command carries every slot of the bank, the written ones among them.
    bool inWholeBank = false;
    const auto path = map(group.path);
    auto& bank = banks[group.path];
    if (!bank) bank = this->bank(group.path);
    if (bank) {
      for (const auto& [location, patch] : group.slots) {
        if (patch && location >= 0 && location < bank->patchCount()) bank->setPatch(location, patch);
      }
    }
    for (const auto& [outPath, transform] : editorTruss_->midiOuts()) {
      if (!sending || !bank || !path || outPath != *path || sendsPatches(transform) || !fitsTransform(transform, *bank)) continue;
      try {
        command = midiCommand(transform, change, bank->anyBodyData(), *this);
        if (!command && takesOnlyWhole(transform)) {
          // No message writes one slot of it: the slot goes in the whole bank.
          command = midiCommand(transform, BankChange::push(job), bank->anyBodyData(), *this);
          whole = command.has_value();
        }
        inWholeBank = command && sendsOnlyWholeBanks(transform);
      } catch (...) {
        print(failureLine(group.path));
      }
      break;
    }
    if (!command) {
      // Nothing leaves for it: the bank has no output, or nothing is sent yet. It is the
      // module's to keep, as any edit of a bank the instrument does not hear.
      apply(group.path, group.slots, rowsWith(group.rows, after))();
      continue;
    }
    // Which writes each object of the command carries: one a slot, in slot order, or all at
    // its end where the bank goes out whole.
    const int units = command->unitCount();
    if (units > 1 && static_cast<std::size_t>(units) == group.slots.size()) {
      int unit = 0;
      for (const auto& [location, patch] : group.slots) {
        std::vector<std::size_t> rows;
        for (const std::size_t row : group.rows) {
          const auto* slots = (*share)[row].write->second.get<BankChange::PatchChanges>();
          if (slots && slots->patches.count(location)) rows.push_back(row);
        }
        record.outcome.objects.push_back(SendOutcome::Object{group.path, labelOf(rows), 1, 0});
        if (++unit == units) rows.insert(rows.end(), after.begin(), after.end());
        record.onUnit.push_back(apply(group.path, {{location, patch}}, std::move(rows)));
      }
    } else {
      record.outcome.objects.push_back(SendOutcome::Object{group.path, labelOf(group.rows), units, 0, false, inWholeBank});
      for (int unit = 1; unit < units; ++unit) record.onUnit.push_back({});
      record.onUnit.push_back(apply(group.path, group.slots, rowsWith(group.rows, after), whole));
    }
    command->job = job;
    commands.push_back(std::move(*command));
    if (std::find(writing.begin(), writing.end(), *path) == writing.end()) writing.push_back(*path);
  }
  if (commands.empty()) return;
  writesOnTheirWay_.insert_or_assign(job, writing);
  for (const SynthPath& bankPath : writing) updateBankHold(bankPath);
  updateBankWrites();
  std::int64_t bytes = 0;
  for (const auto& command : commands) bytes += command.totalBytes();
  const int jobBytes = commands.size() > 1 ? static_cast<int>(std::min<std::int64_t>(bytes, std::numeric_limits<int>::max())) : 0;
  sendRecords_.insert_or_assign(job, std::move(record));
  for (auto& command : commands) {
    command.jobBytes = jobBytes;
    midiOutCommands_->onNext(std::move(command));
  }
}

Observable<SendOutcome> SynthEditor::sendOutcomes() const { return sendOutcomes_->asObservable(); }

void SynthEditor::followSends() {
  const std::weak_ptr<SynthEditor> weak = weak_from_this();
  using SentUnit = RxMidiCommunicator::SentUnit;
  midiComm_->unitsSent()
      .observeOn(mainExecutor_)
      .subscribe([weak](const SentUnit& sent) {
        if (auto editor = weak.lock()) editor->unitSent(sent.job, sent.unit);
      })
      .disposed(midiDisposeBag_);
  midiComm_->unitsBegun()
      .observeOn(mainExecutor_)
      .subscribe([weak](const SentUnit& begun) {
        if (auto editor = weak.lock()) editor->unitBegun(begun.job, begun.unit);
      })
      .disposed(midiDisposeBag_);
  midiComm_->unitsInDoubt()
      .observeOn(mainExecutor_)
      .subscribe([weak](const SentUnit& doubted) {
        if (auto editor = weak.lock()) editor->unitInDoubt(doubted.job, doubted.unit);
      })
      .disposed(midiDisposeBag_);
  midiComm_->partsTold()
      .observeOn(mainExecutor_)
      .subscribe([weak](const RxMidiCommunicator::PartsTold& told) {
        auto editor = weak.lock();
        if (!editor) return;
        const auto found = editor->sendRecords_.find(told.job);
        if (found == editor->sendRecords_.end()) return;
        if (auto* object = found->second.objectOf(told.unit); object && object->units == 1) {
          object->parts = told.of;
          object->partsArrived = told.arrived;
          object->partsInDoubt = told.inDoubt;
        }
      })
      .disposed(midiDisposeBag_);
  midiComm_->status()
      .observeOn(mainExecutor_)
      .subscribe([weak](const RxMidi::Status& status) {
        auto editor = weak.lock();
        if (!editor) return;
        if (const std::uint64_t job = status.job();
            job != 0 && editor->wholeBankSends_ &&
            (std::holds_alternative<RxMidi::Status::Canceled>(status.kind) || std::holds_alternative<RxMidi::Status::Failed>(status.kind) ||
             std::holds_alternative<RxMidi::Status::Error>(status.kind))) {
          // What of it had not left whole by then never will.
          editor->wholeBankSends_->ended(job);
        }
        // A job stays its window's once it has ended: the windows see its end after the editor,
        // and another window would take it for its own.
        if (const auto* canceled = std::get_if<RxMidi::Status::Canceled>(&status.kind)) {
          editor->canceledJobs_.insert(canceled->job);
          editor->sendEnded(canceled->job, true);
        } else if (const auto* finished = std::get_if<RxMidi::Status::Nufinished>(&status.kind)) {
          if (finished->remaining == 0 && !finished->command.isFetch()) editor->sendEnded(finished->command.job, false);
        } else if (const auto* failed = std::get_if<RxMidi::Status::Failed>(&status.kind)) {
          // A send the port broke off: what had not left whole stays as it was, and nothing of
          // it is made or sent later. Only a job that can still be asked about is kept: every
          // edit made while no port takes it fails so.
          const std::uint64_t job = failed->job;
          const bool kept = editor->isClaimed(job) || editor->sendRecords_.contains(job) || editor->writesOnTheirWay_.contains(job);
          if (kept) editor->canceledJobs_.insert(job);
          editor->sendEnded(job, true, failed->reason);
        }
      })
      .disposed(midiDisposeBag_);
}

SendOutcome::Object* SynthEditor::SendRecord::objectOf(int unit) {
  if (unit < 0) return nullptr;
  for (auto& object : outcome.objects) {
    if (unit < object.units) return &object;
    unit -= object.units;
  }
  return nullptr;
}

void SynthEditor::wholeBankSendsOver() {
  for (const auto& [path, transform] : editorTruss_->midiOuts()) {
    if (sendsPatches(transform)) continue;
    if (auto manager = stateManager<BankStateManager>(path)) manager->sendOver();
  }
}

void SynthEditor::unitSent(std::uint64_t job, int unit) {
  if (wholeBankSends_) {
    if (const auto arrived = wholeBankSends_->unitLeft(job, unit)) {
      if (auto manager = stateManager<BankStateManager>(arrived->first)) manager->markInstrumentsBank(arrived->second);
      wholeBankSendsOver();
    }
  }
  const auto found = sendRecords_.find(job);
  if (found == sendRecords_.end()) return;
  SendRecord& record = found->second;
  auto* object = record.objectOf(unit);
  if (!object) return;
  const auto place = static_cast<std::size_t>(unit);
  if (record.arrived.size() <= place) record.arrived.resize(place + 1, false);
  if (record.arrived[place]) return;
  record.arrived[place] = true;
  ++object->sent;
  if (place >= record.onUnit.size()) return;
  // Moved out first: what it changes may start another send.
  auto then = std::move(record.onUnit[place]);
  if (then) then();
}

void SynthEditor::unitBegun(std::uint64_t job, int unit) {
  const auto found = sendRecords_.find(job);
  if (found == sendRecords_.end()) return;
  if (auto* object = found->second.objectOf(unit)) {
    object->begun = true;
    found->second.begun.insert(unit);
  }
}

void SynthEditor::unitInDoubt(std::uint64_t job, int unit) {
  const auto found = sendRecords_.find(job);
  if (found == sendRecords_.end()) return;
  if (auto* object = found->second.objectOf(unit); object && found->second.doubted.insert(unit).second) {
    ++object->inDoubt;
    object->begun = true;
  }
}

void SynthEditor::sendEnded(std::uint64_t job, bool canceled, std::optional<std::string> failure) {
  if (job == 0) return;
  if (auto found = sendRecords_.find(job); found != sendRecords_.end()) {
    SendRecord record = std::move(found->second);
    sendRecords_.erase(found);
    if (!canceled) {
      // Every byte of the send has left, whatever its objects were counted as.
      for (std::size_t unit = 0; unit < record.onUnit.size(); ++unit) {
        if ((unit >= record.arrived.size() || !record.arrived[unit]) && record.onUnit[unit]) record.onUnit[unit]();
      }
      for (auto& object : record.outcome.objects) object.sent = object.units;
    } else if (record.outcome.writes) {
      // A write cut off after part of it arrived is not applied here, yet the instrument may hold
      // that part: its bank is no longer the one this module holds, and a save that sent this one
      // whole would write over that part with what this module holds, unseen.
      for (const auto& object : record.outcome.objects) {
        if (object.sent >= object.units || (object.sent == 0 && !object.begun)) continue;
        // None of it known to have arrived, and what went out of it in doubt: not cut off.
        if (auto manager = stateManager<BankStateManager>(object.path)) manager->markWriteCut(object.sent == 0 && object.inDoubt > 0);
      }
    }
    // What began to arrive and was told neither arrived nor in doubt is at the instrument in part.
    for (const int unit : canceled ? record.begun : std::set<int>{}) {
      const auto place = static_cast<std::size_t>(unit);
      const bool arrived = place < record.arrived.size() && record.arrived[place];
      if (auto* object = record.objectOf(unit); object && !arrived && !record.doubted.contains(unit)) ++object->partly;
    }
    record.outcome.canceled = canceled && !failure;
    record.outcome.failure = std::move(failure);
    sendOutcomes_->onNext(record.outcome);
  }
  // Its writes have left, or never will: what waited behind them goes now, built from the
  // banks with what left of them in.
  if (auto writing = writesOnTheirWay_.find(job); writing != writesOnTheirWay_.end()) {
    const auto banks = std::move(writing->second);
    writesOnTheirWay_.erase(writing);
    for (const SynthPath& bank : banks) updateBankHold(bank);
    startWaitingSaves();
    updateBankWrites();
  }
}

Observable<ParmMap> SynthEditor::extraParamsStream(const ParamOutTransform& transform) {
  const SynthPath source = paramOutSource(
      transform, [this](const SynthPath& path) { return stateManager<PatchStateManager>(path) != nullptr; },
      [this](const SynthPath& path) { return stateManager<BankStateManager>(path) != nullptr; });

  // What a bank output maps each change to; a new observer first gets the latest map.
  const auto fromBank = [this, &source](std::function<ParmMap(const BankChange&, const std::shared_ptr<AnySysexPatchBank>&)> fn) {
    auto latest = std::make_shared<BehaviorSubject<ParmMap>>(ParmMap{});
    bankChangesOutput(source)
        ->subscribe([latest, fn = std::move(fn)](const BankChangeOutput& out) { latest->onNext(fn(out.first, out.second)); })
        .disposed(disposeBag_);
    return latest->asObservable();
  };

  return std::visit(
      Overloaded{
          [&](const ParamOutTransform::PatchOut& p) -> Observable<ParmMap> {
            return patchChangesOutput(source)->map([fn = p.fn](const PatchChangeOutput& out) { return fn(out.first, out.second); });
          },
          [&](const ParamOutTransform::BankOut& b) -> Observable<ParmMap> { return fromBank(b.fn); },
          [&](const ParamOutTransform::BankNames& b) -> Observable<ParmMap> {
            std::optional<MemSlot::Transform> slot;
            if (auto found = editorTruss_->slotTransforms().find(b.bank); found != editorTruss_->slotTransforms().end()) slot = found->second;
            return fromBank([param = b.param, nameBlock = b.nameBlock, slot](const BankChange&, const std::shared_ptr<AnySysexPatchBank>& bank) {
              if (!bank) return ParmMap{};
              std::vector<std::string> names;
              // Each slot's patch by the name its bank's window shows.
              const auto named = slot ? *slot : MemSlot::Transform::offset(1);
              for (int k = 0; k < bank->patchCount(); ++k) {
                const auto patch = bank->patch(k);
                const auto truss = patch ? patch->patchTruss() : nullptr;
                names.push_back(patch ? slotPatchName(patch->name(), k, truss ? truss->defaultName() : std::nullopt, named)
                                      : std::string());
              }
              Parm parm = bankNamesParm(names, nameBlock, slot ? &*slot : nullptr);
              parm.path = param;
              return ParmMap{{param, std::move(parm)}};
            });
          },
      },
      transform.kind);
}

void SynthEditor::setupExtraParamsOuts() {
  for (const auto& [path, transform] : editorTruss_->extraParamOuts()) {
    try {
      // Several outputs may serve one page (the voice names of two banks, say): each joins
      // what the path already publishes, in list order, rather than replacing it.
      auto stream = extraParamsStream(transform);
      if (auto found = extraParams_.find(path); found != extraParams_.end()) {
        found->second = Observable<ParmMap>::merge({found->second, std::move(stream)});
      } else {
        extraParams_.insert_or_assign(path, std::move(stream));
      }
    } catch (...) {
      fatal("The parameter output of " + path.stringPath() + " cannot be wired: " + describeError(std::current_exception()));
    }
  }
}

// ---- Fetching ----

std::uint64_t SynthEditor::fetch(const SynthPath& forPath) {
  std::optional<RxMidi::Command> command;
  try {
    // The mapped path travels with the command: a mapping that changes while the fetch runs
    // cannot send the data elsewhere.
    command = editorTruss_->fetchCommand(forPath, *this);
  } catch (...) {
    print("Fetch of " + forPath.stringPath() + " not started: " + describeError(std::current_exception()));
    return 0;
  }
  if (!command) return 0;
  command->job = RxMidi::newSendJob();
  const std::uint64_t job = command->job;
  midiOutCommands_->onNext(std::move(*command));
  return job;
}

bool SynthEditor::canFetch(const SynthPath& forPath) const {
  const auto mapped = map(forPath);
  if (!mapped) return false;
  const auto& fetches = editorTruss_->fetchTransforms();
  if (fetches.count(*mapped)) return true;
  const auto composite = std::dynamic_pointer_cast<const MultiSysexTruss>(truss(*mapped));
  if (!composite) return false;
  return std::any_of(composite->trussPaths().begin(), composite->trussPaths().end(), [&](const SynthPath& part) {
    const auto partMapped = map(part);
    return partMapped && fetches.count(*partMapped);
  });
}

void SynthEditor::subscribeToStatus() {
  midiComm_->status()
      .observeOn(mainExecutor_)
      .subscribe([weak = weak_from_this()](const RxMidi::Status& status) {
        if (auto editor = weak.lock()) editor->storeFetched(status);
      })
      .disposed(midiDisposeBag_);
}

void SynthEditor::storeFetched(const RxMidi::Status& status) {
  const auto* finished = std::get_if<RxMidi::Status::Nufinished>(&status.kind);
  if (!finished || !finished->object) return;
  const SynthPath* path = std::visit(Overloaded{
                                         [](const RxMidi::Command::Nufetch& c) -> const SynthPath* { return &c.path; },
                                         [](const RxMidi::Command::CompositeFetch& c) -> const SynthPath* { return &c.path; },
                                         [](const auto&) -> const SynthPath* { return nullptr; },
                                     },
                                     finished->command.kind);
  if (!path) return;

  // Whatever the storing triggers synchronously is dropped at the gate, not sent back.
  midiTransmit_->accept(false);
  try {
    if (auto patch = std::dynamic_pointer_cast<AnySysexPatch>(finished->object)) {
      changePatch(*path, PatchChange::replace(std::move(patch)), false);
    } else if (auto bank = std::dynamic_pointer_cast<AnySysexPatchBank>(finished->object)) {
      changeBank(*path, BankChange::replace(std::move(bank)), false);
      if (auto manager = stateManager<BankStateManager>(*path)) manager->markHeldByInstrument();
    } else if (auto multi = std::dynamic_pointer_cast<AnyMultiZevudedov>(finished->object)) {
      // Its banks are the instrument's as they reach their managers.
      if (auto manager = stateManager<CompositeStateManager>(*path)) {
        manager->input().onNext({MultiSysexChange::replace(std::move(multi)), false, true});
      }
    }
  } catch (...) {
    print("Fetched data for " + path->stringPath() + " not stored: " + describeError(std::current_exception()));
  }
  midiTransmit_->accept(true);
}

// ---- MIDI in ----

void SynthEditor::setMidiIn(std::optional<Observable<MidiMessage>> midiIn) {
  midiInput_ = midiIn;
  midiComm_->setMidiIn(std::move(midiIn));
  midiInDisposeBag_ = DisposeBag();
  for (const auto& [handler, throttle] : midiInHandlers_) subscribeMidiIn(throttle, handler);
}

void SynthEditor::addMidiInHandler(Duration throttle, MidiInHandler handler) {
  midiInHandlers_.emplace_back(std::move(handler), throttle);
  subscribeMidiIn(throttle, midiInHandlers_.back().first);
}

void SynthEditor::subscribeMidiIn(Duration throttle, const MidiInHandler& handler) {
  if (!midiInput_ || !handler) return;
  midiInput_->observeOn(mainExecutor_).throttle(throttle, mainExecutor_).subscribe(handler).disposed(midiInDisposeBag_);
}

void SynthEditor::setupMidiInEffects() {
  for (const auto& effect : editorTruss_->midiInEffects()) {
    addMidiInHandler(std::chrono::milliseconds(effect.throttle), [weak = weak_from_this(), fn = effect.fn](const MidiMessage& message) {
      auto editor = weak.lock();
      if (!editor || !fn) return;
      EditorCommands commands;
      try {
        commands = fn(message, *editor);
      } catch (...) {
        // Incoming data never stops the program.
        print("MIDI-in effect failed: " + describeError(std::current_exception()));
        return;
      }
      for (const auto& command : commands) editor->runCommand(command, 0);
    });
  }
}

}  // namespace zv
