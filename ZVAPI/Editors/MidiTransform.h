#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "ZVAPI/Midi/RxMidi.h"
#include "ZVAPI/Trusses/JSONPatchTruss.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Vocabulary/OutOfLineMembers.h"

namespace zv {

/// Messages with the pause after each, in milliseconds; absent means nothing to send.
using TimedMessages = std::optional<std::vector<std::pair<MidiMessage, int>>>;

/// The message builders of one kind of patch truss `T`: how parameter changes, whole patches,
/// renames and bank changes become messages.
template <class T>
struct MidiTransformFn {
  using Body = typename T::Body;

  struct Whole {
    std::function<TimedMessages(const AnySynthEditor&, const Body&)> fn;
    /// The builder's messages, each followed by `pause`.
    static Whole patch(ToMidiFn<Body> builder, int pause);
  };
  struct Param {
    std::function<TimedMessages(const AnySynthEditor&, const Body&, const SynthPath&, const Parm*, int)> fn;
    /// A builder and pause chosen by path, parameter and value; none means no messages.
    static Param ppv(std::function<std::optional<std::pair<ToMidiFn<Body>, int>>(const SynthPath&, const Parm*, int)> f);
    static Param midiFn(std::function<std::optional<std::pair<ToMidiFn<Body>, int>>(const AnySynthEditor&, const Body&,
                                                                                    const SynthPath&, const Parm*, int)> f);
  };
  struct Params {
    std::function<TimedMessages(const AnySynthEditor&, const Body&, const SynthPathInts&)> fn;
  };
  struct Name {
    std::function<TimedMessages(const AnySynthEditor&, const Body&, const SynthPath&, const std::string&)> fn;
    /// The whole object, as `Whole::patch` sends it.
    static Name patch(ToMidiFn<Body> builder, int pause);
    /// Each builder's messages in order, each followed by `pause`.
    static Name nameParms(std::vector<ToMidiFn<Body>> builders, int pause);
  };
  struct BankPatch {
    std::function<TimedMessages(const AnySynthEditor&, const Body&, int)> fn;
    std::function<TimedMessages(const AnySynthEditor&)> preFn;   // may be empty
    std::function<TimedMessages(const AnySynthEditor&)> postFn;  // may be empty
    /// The builder for each location, its messages followed by `pause`.
    static BankPatch location(std::function<ToMidiFn<Body>(int)> builder, int pause,
                              std::function<TimedMessages(const AnySynthEditor&)> preFn = {},
                              std::function<TimedMessages(const AnySynthEditor&)> postFn = {});
  };
  struct WholeBank {
    std::function<TimedMessages(const AnySynthEditor&, const std::vector<Body>&)> fn;
    /// Each of its messages writes at an address of its own (see `RxMidi::Command`).
    bool messagesStandAlone = false;
    static WholeBank bank(ToMidiFn<std::vector<Body>> builder, int pause);
  };

  struct PatchCase {
    int coalesce;
    std::optional<Param> param;
    Whole patch;
    std::optional<Name> name;
  };
  struct MultiPatchCase {
    Params params;
    Whole patch;
    std::optional<Name> name;
  };
  struct BankCase {
    BankPatch fn;
  };
  struct WholeBankCase {
    WholeBank fn;
  };
  struct PushReplaceOnlyBankCase {
    WholeBank fn;
  };
  std::variant<PatchCase, MultiPatchCase, BankCase, WholeBankCase, PushReplaceOnlyBankCase> kind;

  static MidiTransformFn patch(int coalesce, std::optional<Param> param, Whole whole, std::optional<Name> name = std::nullopt) {
    return {PatchCase{coalesce, std::move(param), std::move(whole), std::move(name)}};
  }
  static MidiTransformFn multiPatch(Params params, Whole whole, std::optional<Name> name = std::nullopt) {
    return {MultiPatchCase{std::move(params), std::move(whole), std::move(name)}};
  }
  static MidiTransformFn bank(BankPatch fn) { return {BankCase{std::move(fn)}}; }
  static MidiTransformFn wholeBank(WholeBank fn) { return {WholeBankCase{std::move(fn)}}; }
  static MidiTransformFn pushReplaceOnlyBank(WholeBank fn) { return {PushReplaceOnlyBankCase{std::move(fn)}}; }
};

/// The parameter function of a multi patch made of its parts' functions: the first part whose
/// path begins the parameter's path answers, with that part's bytes and the rest of the path.
MidiTransformFn<MultiPatchTruss>::Param splitParam(std::vector<std::pair<SynthPath, MidiTransformFn<SinglePatchTruss>::Param>> parts);
/// The same for renames. The patch's own name (the empty path) is the name of the part at
/// `ownName`, where the multi patch keeps it; without one, a rename of it sends nothing.
MidiTransformFn<MultiPatchTruss>::Name splitName(std::vector<std::pair<SynthPath, MidiTransformFn<SinglePatchTruss>::Name>> parts,
                                                 std::optional<SynthPath> ownName = std::nullopt);

/// How the changes of one path become MIDI commands, and how fast they may follow each other.
struct MidiTransform {
  struct Single {
    std::optional<int> throttle;
    MidiTransformFn<SinglePatchTruss> fn;
  };
  struct Multi {
    std::optional<int> throttle;
    MidiTransformFn<MultiPatchTruss> fn;
  };
  struct Json {
    std::optional<int> throttle;
    MidiTransformFn<JSONPatchTruss> fn;
  };
  using Kind = std::variant<Single, Multi, Json>;
  Kind kind;

  MidiTransform(Kind kind);
  ZV_OUT_OF_LINE_MEMBERS(MidiTransform);

  static MidiTransform single(std::optional<int> throttle, MidiTransformFn<SinglePatchTruss> fn);
  static MidiTransform multi(std::optional<int> throttle, MidiTransformFn<MultiPatchTruss> fn);
  static MidiTransform json(std::optional<int> throttle, MidiTransformFn<JSONPatchTruss> fn);

  /// In milliseconds; 30 when the description gives none.
  int throttle() const;
};

// ---- What the editor does with a transform ----

/// A change waiting to be sent: the change, the object after it, and whether it is sent.
template <class Change, class Object>
struct PendingChange {
  Change change;
  std::shared_ptr<Object> object;
  bool transmit = true;
};
using PendingBankChange = PendingChange<BankChange, AnySysexPatchBank>;
struct PendingPatchChange {
  PatchChange change;
  std::shared_ptr<AnySysexPatch> object;
  bool transmit = true;
  /// Renames made with a parameter change, sent with its values: their messages where the
  /// values' messages do not carry the names already.
  std::vector<PatchChange::NameChange> names = {};
};

/// Two changes that arrived within one throttle interval, as one. Nothing is lost: a later
/// no-op keeps the pending change; parameter changes unite (the newer value wins); a whole
/// replacement or push stays one; renames and parameter changes together are the parameter
/// change with the renames to be sent beside it (a later rename of the same name wins);
/// other changes of different kinds become a push of the newest object. The merged change is
/// sent when either was to be sent; a rename that was not to be sent stays unsent.
PendingPatchChange coalesced(const PendingPatchChange& pending, const PendingPatchChange& newer);
PendingBankChange coalesced(const PendingBankChange& pending, const PendingBankChange& newer);

/// The command that sends a patch change at a patch path, or none. `body` is the patch's body
/// after the change and `truss` its truss (for the parameters of a parameter change).
std::optional<RxMidi::Command> midiCommand(const MidiTransform& transform, const PatchChange& change, const SysexBodyData& body,
                                           const PatchTruss& truss, const AnySynthEditor& editor);
/// The command that sends a bank change at a bank path, or none; `bank` is the bank body.
std::optional<RxMidi::Command> midiCommand(const MidiTransform& transform, const BankChange& change, const SysexBodyData& bank,
                                           const AnySynthEditor& editor);

extern template struct MidiTransformFn<SinglePatchTruss>;
extern template struct MidiTransformFn<MultiPatchTruss>;
extern template struct MidiTransformFn<JSONPatchTruss>;

}  // namespace zv
