/*
 * Turns changes of patches and banks into MIDI commands, and merges changes that wait to be sent.
 * The two `coalesced` functions reduce a pending and a newer change to one; `midiCommand` then
 * picks the body type from the transform's kind and hands over to `patchCommand` or `bankCommand`,
 * which choose the builder from the case held in `kind`. Builders answer with messages and pauses
 * in milliseconds, and `sendMulti` makes the command from them. An absent list means no command,
 * while a present but empty list still becomes one. The static makers such as `Whole::patch` and
 * `Param::ppv` wrap plain message builders into the function shapes these cases call.
 */
#include "ZVAPI/Editors/MidiTransform.h"

#include <algorithm>
#include <type_traits>

#include "ZVAPI/Editors/PartMidiOut.h"
#include "ZVAPI/Vocabulary/Overloaded.h"

namespace zv {
namespace {

using Timed = std::vector<std::pair<MidiMessage, int>>;

// The last message gets the pause too, so lists joined one after another keep their spacing at the
// seam.
Timed paired(const MidiMessages& messages, int pause) {
  Timed out;
  out.reserve(messages.size());
  for (const auto& m : messages) out.emplace_back(m, pause);
  return out;
}

// An absent list adds nothing, so callers can pass a builder's answer on without testing it.
void append(Timed& out, const TimedMessages& more) {
  if (more) out.insert(out.end(), more->begin(), more->end());
}

// Dividing by 1000.0 and not by 1000 keeps the fraction: a pause of 30 becomes 0.03, where integer
// division would give 0.
RxMidi::Command sendMulti(const Timed& messages) {
  std::vector<std::pair<MidiMessage, double>> out;
  out.reserve(messages.size());
  for (const auto& [m, pause] : messages) out.emplace_back(m, pause / 1000.0);
  return RxMidi::Command::sendMulti(std::move(out));
}

// Only an absent list gives no command. An empty one passes the test and becomes a command without
// messages.
std::optional<RxMidi::Command> commandOf(const TimedMessages& messages) {
  if (!messages) return std::nullopt;
  return sendMulti(*messages);
}

// The result refers into `body`, so it must not outlive it. A body of another type throws and
// never yields a null.
template <class Body>
const Body& typedOrThrow(const SysexBodyData& body) {
  const auto* b = body.get<Body>();
  if (!b) throw SysexTrussError::incorrectSysexType("Bad sysex type");
  return *b;
}

// Chooses by the case first and by the kind of change second. `body` must already hold the change,
// since every builder reads its values from there. A function set made for banks matches neither
// case and gives no command.
template <class T>
std::optional<RxMidi::Command> patchCommand(const MidiTransformFn<T>& fn, const PatchChange& change, const typename T::Body& body,
                                            const PatchTruss& truss, const AnySynthEditor& editor) {
  using F = MidiTransformFn<T>;
  const bool replaceOrPush = change.get<PatchChange::Replace>() || change.get<PatchChange::Push>();
  const bool noop = change.get<PatchChange::Noop>() != nullptr;
  if (const auto* p = std::get_if<typename F::PatchCase>(&fn.kind)) {
    // An empty whole function: data that never goes out whole, only value by value.
    auto whole = [&] { return p->patch.fn ? commandOf(p->patch.fn(editor, body)) : std::nullopt; };
    // Without a parameter function nothing can go out value by value, so each change but a no-op,
    // a rename included, sends the whole patch.
    if (!p->param) return noop ? std::nullopt : whole();
    if (replaceOrPush) return whole();
    if (const auto* n = change.get<PatchChange::NameChange>()) {
      // A rename has its own function or sends nothing; it doesn't fall back to the whole patch
      // here.
      return p->name ? commandOf(p->name->fn(editor, body, n->path, n->name)) : std::nullopt;
    }
    if (const auto* params = change.get<PatchChange::ParamsChange>()) {
      const auto count = static_cast<int>(params->values.count());
      // With `coalesce` 5, four changed values go one by one and five go as the whole patch. This
      // test comes before the one for zero, so with `coalesce` 0 even an empty change sends the
      // whole patch.
      if (count >= p->coalesce) return whole();
      if (count == 0) return std::nullopt;
      Timed out;
      // Each call gets the same finished body. A value whose function answers with nothing is left
      // out and the others still go.
      for (const auto& [path, value] : params->values) append(out, p->param->fn(editor, body, path, truss.parm(path), value));
      return sendMulti(out);
    }
    return std::nullopt;
  }
  // There is no `coalesce` here: the function gets all changed values in one call and decides
  // itself how to send them, as the one from `partParams` does.
  if (const auto* m = std::get_if<typename F::MultiPatchCase>(&fn.kind)) {
    if (replaceOrPush) return m->patch.fn ? commandOf(m->patch.fn(editor, body)) : std::nullopt;
    if (const auto* n = change.get<PatchChange::NameChange>()) {
      return m->name ? commandOf(m->name->fn(editor, body, n->path, n->name)) : std::nullopt;
    }
    if (const auto* params = change.get<PatchChange::ParamsChange>()) {
      if (params->values.count() == 0) return std::nullopt;
      return commandOf(m->params.fn(editor, body, params->values));
    }
  }
  return std::nullopt;
}

// The bank is unpacked before the case is looked at, so one entry of the wrong type throws even
// for a change that would send nothing.
template <class T>
std::optional<RxMidi::Command> bankCommand(const MidiTransformFn<T>& fn, const BankChange& change, const SysexBodyData& bankBody,
                                           const AnySynthEditor& editor) {
  using F = MidiTransformFn<T>;
  using Body = typename T::Body;
  const auto* entries = bankBody.get<SysexBodyData::Bank>();
  if (!entries) throw SysexTrussError::incorrectSysexType("Bad sysex type");
  // The whole-bank builders take a vector of typed bodies, so the entries are copied out of their
  // wrappers.
  std::vector<Body> bank;
  bank.reserve(entries->size());
  for (const auto& entry : *entries) bank.push_back(typedOrThrow<Body>(entry));
  const int count = static_cast<int>(bank.size());
  const bool replaceOrPush = change.get<BankChange::Replace>() || change.get<BankChange::Push>();

  if (const auto* b = std::get_if<typename F::BankCase>(&fn.kind)) {
    std::vector<int> locations;
    if (replaceOrPush) {
      for (int k = 0; k < count; ++k) locations.push_back(k);
    } else if (const auto* changed = change.get<BankChange::PatchChanges>()) {
      // Only the locations are taken from the change. The contents come from `bank`, which
      // therefore has to hold the new patches already.
      for (const auto& [location, patch] : changed->patches) locations.push_back(location);
    } else if (const auto* swap = change.get<BankChange::PatchSwap>()) {
      locations = {swap->a, swap->b};
    } else {
      return std::nullopt;
    }
    Timed out;
    // Each patch is one object: a cancel lets the one on its way finish. What comes before the
    // first goes with it, and what comes after the last with that one.
    std::vector<int> units;
    if (b->fn.preFn) append(out, b->fn.preFn(editor));
    for (int location : locations) {
      // Locations come from the change and may lie outside this bank: with 64 entries, 64 and -1
      // are both skipped, which keeps the index below in range.
      if (location < 0 || location >= count) continue;
      const std::size_t before = out.size();
      append(out, b->fn.fn(editor, bank[static_cast<std::size_t>(location)], location));
      // A unit is the number of messages up to and including that patch, not the patch's own
      // count. A patch without messages gets none, or the same boundary would stand twice.
      if (out.size() > before) units.push_back(static_cast<int>(out.size()));
    }
    if (b->fn.postFn) append(out, b->fn.postFn(editor));
    auto command = sendMulti(out);
    if (!units.empty()) {
      // The last boundary moves past the closing messages. With one opening message, two patches
      // of two messages each and one closing message, the units are first 3 and 5, then 3 and 6.
      units.back() = static_cast<int>(out.size());
      // A single unit would cover the whole command and divide nothing, so it is left unset.
      if (units.size() > 1) command.units = std::make_shared<const std::vector<int>>(std::move(units));
    }
    return command;
  }
  // The flag belongs to the description of the bank and has to be copied to each command made from
  // it.
  const auto wholeBankCommand = [&](const typename F::WholeBank& whole) {
    auto command = commandOf(whole.fn(editor, bank));
    if (command) command->messagesStandAlone = whole.messagesStandAlone;
    return command;
  };
  // This case has no way to send one slot, so changed or swapped patches send the whole bank
  // again. Renames and no-ops send nothing.
  if (const auto* w = std::get_if<typename F::WholeBankCase>(&fn.kind)) {
    if (replaceOrPush || change.get<BankChange::PatchChanges>() || change.get<BankChange::PatchSwap>()) {
      return wholeBankCommand(w->fn);
    }
    return std::nullopt;
  }
  // Unlike the case above, changed and swapped patches send nothing here; only a replacement or a
  // push does.
  if (const auto* w = std::get_if<typename F::PushReplaceOnlyBankCase>(&fn.kind)) {
    return replaceOrPush ? wholeBankCommand(w->fn) : std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

// ---- Function sets ----

template <class T>
typename MidiTransformFn<T>::Whole MidiTransformFn<T>::Whole::patch(ToMidiFn<Body> builder, int pause) {
  // The returned function owns the builder and runs it at each call, so the messages follow the
  // body passed then, not the state at set-up.
  return {[builder = std::move(builder), pause](const AnySynthEditor& editor, const Body& body) -> TimedMessages {
    return paired(builder.call(body, &editor), pause);
  }};
}

// The choice sees the path, the parameter and the value but not the body; the chosen builder gets
// the body afterwards. `parm` can be null, as `partParams` passes null for a part without a truss.
template <class T>
typename MidiTransformFn<T>::Param MidiTransformFn<T>::Param::ppv(
    std::function<std::optional<std::pair<ToMidiFn<Body>, int>>(const SynthPath&, const Parm*, int)> f) {
  return {[f = std::move(f)](const AnySynthEditor& editor, const Body& body, const SynthPath& path, const Parm* parm,
                             int value) -> TimedMessages {
    auto chosen = f(path, parm, value);
    // Present but empty: when values are gathered with `append`, this counts the same as an absent
    // list.
    if (!chosen) return Timed{};
    return paired(chosen->first.call(body, &editor), chosen->second);
  }};
}

// Like `ppv`, but the choice also sees the editor and the body, so it can depend on other values
// of the patch.
template <class T>
typename MidiTransformFn<T>::Param MidiTransformFn<T>::Param::midiFn(
    std::function<std::optional<std::pair<ToMidiFn<Body>, int>>(const AnySynthEditor&, const Body&, const SynthPath&, const Parm*, int)> f) {
  return {[f = std::move(f)](const AnySynthEditor& editor, const Body& body, const SynthPath& path, const Parm* parm,
                             int value) -> TimedMessages {
    auto chosen = f(editor, body, path, parm, value);
    if (!chosen) return Timed{};
    return paired(chosen->first.call(body, &editor), chosen->second);
  }};
}

// List order matters: a part whose path begins another part's path hides that one if it stands
// first. The part's function sees paths relative to itself, so `part/1/level` under a part at
// `part/1` arrives as `level`.
MidiTransformFn<MultiPatchTruss>::Param splitParam(std::vector<std::pair<SynthPath, MidiTransformFn<SinglePatchTruss>::Param>> parts) {
  return {[parts = std::move(parts)](const AnySynthEditor& editor, const MultiBody& body, const SynthPath& path,
                                     const Parm* parm, int value) -> TimedMessages {
    for (const auto& [partPath, param] : parts) {
      if (!path.starts(partPath)) continue;
      auto it = body.find(partPath);
      // A part missing from the body is passed as empty bytes, so the part's function must cope
      // with them. `partParams` skips such a part instead.
      return param.fn(editor, it == body.end() ? Bytes{} : it->second,
                      path.subpath(static_cast<std::ptrdiff_t>(partPath.size())), parm, value);
    }
    return std::nullopt;
  }};
}

// The path and the new name are ignored. The name goes out only as part of the body, which must
// hold it already.
template <class T>
typename MidiTransformFn<T>::Name MidiTransformFn<T>::Name::patch(ToMidiFn<Body> builder, int pause) {
  return {[builder = std::move(builder), pause](const AnySynthEditor& editor, const Body& body, const SynthPath&,
                                                const std::string&) -> TimedMessages {
    return paired(builder.call(body, &editor), pause);
  }};
}

// For names spread over several messages: each builder gets the same body, and their order in the
// list is the order of sending.
template <class T>
typename MidiTransformFn<T>::Name MidiTransformFn<T>::Name::nameParms(std::vector<ToMidiFn<Body>> builders, int pause) {
  return {[builders = std::move(builders), pause](const AnySynthEditor& editor, const Body& body, const SynthPath&,
                                                  const std::string&) -> TimedMessages {
    Timed out;
    for (const auto& b : builders) {
      auto part = paired(b.call(body, &editor), pause);
      out.insert(out.end(), part.begin(), part.end());
    }
    return out;
  }};
}

// When `ownName` is exactly a part's path, a rename with the empty path reaches that part with an
// empty path again, as a rename of the part itself. Parts are tried in list order, as in
// `splitParam`.
MidiTransformFn<MultiPatchTruss>::Name splitName(std::vector<std::pair<SynthPath, MidiTransformFn<SinglePatchTruss>::Name>> parts,
                                                 std::optional<SynthPath> ownName) {
  return {[parts = std::move(parts), ownName = std::move(ownName)](const AnySynthEditor& editor, const MultiBody& body,
                                                                   const SynthPath& named, const std::string& name) -> TimedMessages {
    // A window renames the patch itself; the instrument knows that name as its part's.
    const SynthPath& path = named.empty() && ownName ? *ownName : named;
    for (const auto& [partPath, fn] : parts) {
      if (!path.starts(partPath)) continue;
      auto it = body.find(partPath);
      return fn.fn(editor, it == body.end() ? Bytes{} : it->second, path.subpath(static_cast<std::ptrdiff_t>(partPath.size())), name);
    }
    return std::nullopt;
  }};
}

// Works in two passes: values are first sorted by part, then sent part by part. `coalesce` is
// compared with the count of one part, not with the total: at 3, a part with three values sends
// its dump while another with two sends both singly.
MidiTransformFn<MultiPatchTruss>::Params partParams(std::vector<PartMidiOut> parts, int coalesce) {
  return {[parts = std::move(parts), coalesce](const AnySynthEditor& editor, const MultiBody& body,
                                               const SynthPathInts& values) -> TimedMessages {
    // Runs parallel to `parts`: entry k holds the changes of part k, under paths relative to that
    // part.
    std::vector<SynthPathInts> byPart(parts.size());
    for (const auto& [path, value] : values) {
      // Captured by a name of its own: clang 14 cannot capture a structured binding.
      const auto part = std::find_if(parts.begin(), parts.end(),
                                     [&changedPath = path](const PartMidiOut& p) { return changedPath.starts(p.path); });
      // A value that lies under none of the parts is dropped.
      if (part == parts.end()) continue;
      byPart[static_cast<std::size_t>(part - parts.begin())].set(path.subpath(static_cast<std::ptrdiff_t>(part->path.size())), value);
    }
    Timed out;
    for (std::size_t k = 0; k < parts.size(); ++k) {
      const auto& changed = byPart[k];
      if (changed.count() == 0) continue;
      const auto& part = parts[k];
      const auto it = body.find(part.path);
      // There are no bytes to build from when the body lacks the part, so its changes are passed
      // over.
      if (it == body.end()) continue;
      if (static_cast<int>(changed.count()) >= coalesce) {
        append(out, part.dump.fn(editor, it->second));
        continue;
      }
      for (const auto& [path, value] : changed) {
        // The path is already relative, so the parameter is looked up in the part's own truss, not
        // in that of the multi patch.
        append(out, part.param.fn(editor, it->second, path, part.truss ? part.truss->parm(path) : nullptr, value));
      }
    }
    return out;
  }};
}

// `builder` is asked for a message builder at each send, with the location as its argument. The
// opening and closing functions are stored as given; `bankCommand` tests both for being empty
// before calling them.
template <class T>
typename MidiTransformFn<T>::BankPatch MidiTransformFn<T>::BankPatch::location(
    std::function<ToMidiFn<Body>(int)> builder, int pause, std::function<TimedMessages(const AnySynthEditor&)> preFn,
    std::function<TimedMessages(const AnySynthEditor&)> postFn) {
  return {[builder = std::move(builder), pause](const AnySynthEditor& editor, const Body& body, int location) -> TimedMessages {
            return paired(builder(location).call(body, &editor), pause);
          },
          std::move(preFn), std::move(postFn)};
}

// `messagesStandAlone` stays false here; a caller whose messages qualify sets it on the result.
template <class T>
typename MidiTransformFn<T>::WholeBank MidiTransformFn<T>::WholeBank::bank(ToMidiFn<std::vector<Body>> builder, int pause) {
  return {[builder = std::move(builder), pause](const AnySynthEditor& editor, const std::vector<Body>& bank) -> TimedMessages {
    return paired(builder.call(bank, &editor), pause);
  }};
}

// The member templates are defined only in this file, and the header declares these instantiations
// `extern`. Another truss type needs a line in both places, or its makers fail to link.
template struct MidiTransformFn<SinglePatchTruss>;
template struct MidiTransformFn<MultiPatchTruss>;
template struct MidiTransformFn<JSONPatchTruss>;

int MidiTransform::throttle() const {
  // Each alternative has a `throttle` member, which lets one generic lambda serve all. A given 0
  // stays 0; only an absent value becomes 30.
  const auto t = std::visit([](const auto& c) { return c.throttle; }, kind);
  return t.value_or(30);
}

// ---- Coalescing ----

namespace {

/// What merges with a part of a send stays that part, so that a cancel of the send takes it too.
template <class C>
void keepJob(C& merged, const C& a, const C& b) {
  // A job of 0 means the change belongs to no send. When both changes have one, the pending
  // change's job wins.
  const std::uint64_t job = a.sendJob() != 0 ? a.sendJob() : b.sendJob();
  // A merged change taken over together with its job keeps that job.
  if (job == 0 || merged.sendJob() != 0) return;
  if (auto* replace = std::get_if<typename C::Replace>(&merged.kind)) replace->job = job;
  if (auto* push = std::get_if<typename C::Push>(&merged.kind)) push->job = job;
  // `if constexpr` drops this branch for patch changes, whose variant doesn't hold this
  // alternative.
  if constexpr (std::is_same_v<C, BankChange>) {
    if (auto* slots = std::get_if<BankChange::PatchChanges>(&merged.kind)) slots->job = job;
  }
}

/// The values and renames of a pending rename or parameter change; a rename that is not to be
/// sent has nothing to send.
void addEdits(const PendingPatchChange& p, std::optional<PatchChange>& values, std::vector<PatchChange::NameChange>& names) {
  const auto rename = [&names](const PatchChange::NameChange& n) {
    // A repeated rename moves to the end: A, B and then A again leaves B followed by the newer A.
    std::erase_if(names, [&n](const PatchChange::NameChange& o) { return o.path == n.path; });
    names.push_back(n);
  };
  // Values are taken even from a change that is not to be sent, unlike renames, so the merged
  // change holds all of them.
  if (p.change.get<PatchChange::ParamsChange>()) values = values ? values->updated(p.change) : p.change;
  if (const auto* n = p.change.get<PatchChange::NameChange>(); n && p.transmit) rename(*n);
  if (p.transmit) {
    for (const auto& n : p.names) rename(n);
  }
}

bool isEdit(const PatchChange& c) { return c.get<PatchChange::ParamsChange>() || c.get<PatchChange::NameChange>(); }

}  // namespace

// The order of the branches decides: no-ops are settled first, then values and renames, and only
// then whole replacements and pushes, which take in whatever edits surround them. Two renames
// without values stay a rename only if their paths match; otherwise they become a push.
PendingPatchChange coalesced(const PendingPatchChange& pending, const PendingPatchChange& newer) {
  // The newest object is kept even when the newer change itself is a no-op, and one change that is
  // to be sent is enough for the result to be sent.
  PendingPatchChange out{newer.change, newer.object ? newer.object : pending.object, pending.transmit || newer.transmit};
  const auto& a = pending.change;
  const auto& b = newer.change;
  if (b.get<PatchChange::Noop>()) {
    out.change = a;
    out.names = pending.names;
  } else if (a.get<PatchChange::Noop>()) {
    out.change = b;
    out.names = newer.names;
  } else if (isEdit(a) && isEdit(b) && (a.get<PatchChange::ParamsChange>() || b.get<PatchChange::ParamsChange>())) {
    // Values and renames made together go together: the values, and the renames beside them.
    std::optional<PatchChange> values;
    addEdits(pending, values, out.names);
    addEdits(newer, values, out.names);
    // One of the two is a parameter change in this branch, and `addEdits` takes its values whether
    // it is sent or not, so `values` is set.
    out.change = *values;
  } else if (a.get<PatchChange::Replace>()) {
    // The replacement is rebuilt around the newest object, so edits made since go out with it.
    // Without an object the pending one stays as it was.
    out.change = out.object ? PatchChange::replace(out.object) : a;
  } else if (a.get<PatchChange::Push>() || b.get<PatchChange::Replace>() || b.get<PatchChange::Push>()) {
    // A pending push stays a push even when a replacement follows.
    out.change = a.get<PatchChange::Push>() ? a : b;
  } else if (a.get<PatchChange::NameChange>() && b.get<PatchChange::NameChange>() &&
             a.get<PatchChange::NameChange>()->path == b.get<PatchChange::NameChange>()->path) {
    out.change = b;
  } else {
    // Different kinds of edit within one interval: send the whole patch as it now stands.
    out.change = PatchChange::push();
  }
  // Has to come last, since the branches above may have built a new change that doesn't have the
  // job yet.
  keepJob(out.change, a, b);
  return out;
}

// Follows the patch version, but with slots in place of values. A swap has no merge of its own:
// together with a slot change, a rename or another swap it becomes a push.
PendingBankChange coalesced(const PendingBankChange& pending, const PendingBankChange& newer) {
  PendingBankChange out{newer.change, newer.object ? newer.object : pending.object, pending.transmit || newer.transmit};
  const auto& a = pending.change;
  const auto& b = newer.change;
  if (b.get<BankChange::Noop>()) {
    out.change = a;
  } else if (a.get<BankChange::Noop>()) {
    out.change = b;
  } else if (a.get<BankChange::Replace>()) {
    out.change = out.object ? BankChange::replace(out.object) : a;
  } else if (a.get<BankChange::Push>() || b.get<BankChange::Replace>() || b.get<BankChange::Push>()) {
    out.change = a.get<BankChange::Push>() ? a : b;
  } else if (a.get<BankChange::PatchChanges>() && b.get<BankChange::PatchChanges>()) {
    auto patches = a.get<BankChange::PatchChanges>()->patches;
    // Slots 1 and 2 followed by slots 2 and 5 give 1, 2 and 5, with the newer patch in slot 2.
    for (const auto& [location, patch] : b.get<BankChange::PatchChanges>()->patches) patches.insert_or_assign(location, patch);
    out.change = BankChange::patchChange(std::move(patches));
  } else if (a.get<BankChange::NameChange>() && b.get<BankChange::NameChange>()) {
    out.change = b;
  } else {
    // A push costs more than the edits it stands for: with a `BankCase`, `bankCommand` then sends
    // every location.
    out.change = BankChange::push();
  }
  keepJob(out.change, a, b);
  return out;
}

// ---- Commands ----

std::optional<RxMidi::Command> midiCommand(const MidiTransform& transform, const PatchChange& change, const SysexBodyData& body,
                                           const PatchTruss& truss, const AnySynthEditor& editor) {
  // The transform's kind fixes the body type. `typedOrThrow` runs before `patchCommand`, so a body
  // of another type throws even for a no-op.
  return std::visit(Overloaded{
                        [&](const MidiTransform::Single& s) { return patchCommand(s.fn, change, typedOrThrow<Bytes>(body), truss, editor); },
                        [&](const MidiTransform::Multi& m) { return patchCommand(m.fn, change, typedOrThrow<MultiBody>(body), truss, editor); },
                        [&](const MidiTransform::Json& j) { return patchCommand(j.fn, change, typedOrThrow<JsonBody>(body), truss, editor); },
                    },
                    transform.kind);
}

std::optional<RxMidi::Command> midiCommand(const MidiTransform& transform, const BankChange& change, const SysexBodyData& bank,
                                           const AnySynthEditor& editor) {
  // The bank goes on untyped; `bankCommand` checks each entry against the body type of the chosen
  // function set.
  return std::visit(Overloaded{
                        [&](const MidiTransform::Single& s) { return bankCommand(s.fn, change, bank, editor); },
                        [&](const MidiTransform::Multi& m) { return bankCommand(m.fn, change, bank, editor); },
                        [&](const MidiTransform::Json& j) { return bankCommand(j.fn, change, bank, editor); },
                    },
                    transform.kind);
}

// ---- Defined here, so that the files using these types do not instantiate their variants ----

MidiTransform::MidiTransform(Kind k) : kind(std::move(k)) {}
ZV_DEFAULT_OUT_OF_LINE_MEMBERS(MidiTransform, MidiTransform, kind);

// An absent throttle is stored as absent and gets its default only when `throttle()` is asked. The
// braces here and in the two makers below rely on the constructor from `Kind` not being explicit.
MidiTransform MidiTransform::single(std::optional<int> throttle, MidiTransformFn<SinglePatchTruss> fn) {
  return {Single{throttle, std::move(fn)}};
}

MidiTransform MidiTransform::multi(std::optional<int> throttle, MidiTransformFn<MultiPatchTruss> fn) {
  return {Multi{throttle, std::move(fn)}};
}

MidiTransform MidiTransform::json(std::optional<int> throttle, MidiTransformFn<JSONPatchTruss> fn) {
  return {Json{throttle, std::move(fn)}};
}

}  // namespace zv
