#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "ZVAPI/Midi/MidiMessage.h"
#include "ZVAPI/Vocabulary/Bytes.h"
#include "ZVAPI/Vocabulary/OutOfLineMembers.h"
#include "ZVAPI/Vocabulary/SynthPathItem.h"

namespace zv {

class SysexTruss;
class MultiSysexTruss;
class AnyZevudedov;

/// The vocabulary of the traffic between an editor and its command runner.
namespace RxMidi {

/// What an awaited reply must satisfy.
struct FetchIntent {
  struct Eq { int count; };
  struct GtEq { int count; };
  struct Dynamic {
    int floor;
    std::function<bool(const Bytes&)> isComplete;
  };
  using Kind = std::variant<Eq, GtEq, Dynamic>;
  Kind kind;

  FetchIntent(Kind kind);
  ZV_OUT_OF_LINE_MEMBERS(FetchIntent);

  static FetchIntent eq(int n);
  static FetchIntent gtEq(int n);
  static FetchIntent dynamic(int floor, std::function<bool(const Bytes&)> isComplete);

  bool isExact() const { return std::holds_alternative<Eq>(kind); }
  /// The byte count the intent expects: n for `eq` and `gtEq`, the floor for `dynamic`.
  int count() const;
};

struct Subcommand;

/// One step of a fetch.
struct FetchCommand {
  struct Wait { double seconds; };
  struct SendMsg { MidiMessage message; };
  struct RequestMsg {
    MidiMessage message;
    std::optional<FetchIntent> intent;
  };
  using Kind = std::variant<Wait, SendMsg, RequestMsg>;
  Kind kind;

  FetchCommand(Kind kind);
  ZV_OUT_OF_LINE_MEMBERS(FetchCommand);

  static FetchCommand wait(double seconds);
  static FetchCommand sendMsg(MidiMessage m);
  static FetchCommand requestMsg(MidiMessage m, std::optional<FetchIntent> intent);
};

/// A command's list of steps or messages, shared by the command's copies. The runner keeps the
/// command beside each of its steps and statuses, and a bank's fetch or send has thousands of
/// them: copied by value, each step would copy the whole list again.
template <class T>
class SharedList {
 public:
  SharedList() : items_(std::make_shared<const std::vector<T>>()) {}
  SharedList(std::vector<T> items) : items_(std::make_shared<const std::vector<T>>(std::move(items))) {}
  SharedList(std::initializer_list<T> items) : SharedList(std::vector<T>(items)) {}

  const std::vector<T>& items() const { return *items_; }
  operator const std::vector<T>&() const { return *items_; }
  auto begin() const { return items_->begin(); }
  auto end() const { return items_->end(); }
  std::size_t size() const { return items_->size(); }
  bool empty() const { return items_->empty(); }
  const T& operator[](std::size_t i) const { return (*items_)[i]; }
  const T& at(std::size_t i) const { return items_->at(i); }
  const T& front() const { return items_->front(); }
  const T& back() const { return items_->back(); }

 private:
  std::shared_ptr<const std::vector<T>> items_;
};

struct Command;

/// A part of a multi-part fetch whose kind the data fetched before it tells: a performance's
/// part plays a voice or a rhythm set, which live at different addresses, and the performance
/// comes first. Each option is the steps that ask for the part as one kind, by the truss that
/// reads that kind.
struct ToldPart {
  /// The part's place among the fetch's parts.
  std::size_t part = 0;
  std::vector<std::pair<std::shared_ptr<const SysexTruss>, std::vector<FetchCommand>>> options;
};

/// The subcommands of a fetch step that belongs to `cmd`. An empty system exclusive message
/// (F0 F7, or no bytes) is never sent: a request made of one only awaits the reply.
std::vector<Subcommand> decompose(const FetchCommand& step, const Command& cmd);
/// F0 F7, or no bytes at all: a system exclusive message that carries nothing.
bool isEmptySysex(const MidiMessage& message);

/// A new number for a send that leaves as several commands; never 0.
std::uint64_t newSendJob();

/// A command for the command runner.
struct Command {
  struct Nufetch {
    SharedList<FetchCommand> steps;
    SynthPath path;
    std::shared_ptr<const SysexTruss> truss;
  };
  struct CompositeFetch {
    SharedList<std::pair<SynthPath, std::vector<FetchCommand>>> parts;
    SynthPath path;
    std::shared_ptr<const MultiSysexTruss> truss;
    /// Parts asked as the replies before them name them: once those have come, such a part is
    /// asked with the steps of its option for the truss the multi-part truss finds for it in
    /// them, and not at all where it finds it none. Its own steps in `parts`, made as the
    /// editor stands, count for its size and time until then, and stand where the replies
    /// tell nothing.
    SharedList<ToldPart> told;
  };
  struct SendMsg { MidiMessage message; };
  struct SendMulti {
    SharedList<std::pair<MidiMessage, double>> messages;
  };
  using Kind = std::variant<Nufetch, CompositeFetch, SendMsg, SendMulti>;
  Kind kind;
  /// The send the command is one part of, when one asked for leaves as several commands (a
  /// backup's banks, a full object's parts): a cancel of any of them ends them all. 0 for a
  /// command of its own.
  std::uint64_t job = 0;
  /// The bytes of the whole send of `job`, where they were known when it was asked for: each
  /// of its commands then shows the progress of the whole send. 0 when unknown.
  int jobBytes = 0;
  /// Where each object a send writes ends among its messages (a bank's patches), as the count
  /// of messages up to and including its last; none when the whole command is one object. A
  /// cancel lets the object on its way finish and stops before the next.
  std::shared_ptr<const std::vector<int>> units;
  /// The least time in seconds from the start of the command of the same send before it to
  /// this one's start: the parts of an object sent part by part keep the pause their
  /// instrument needs between them, whatever ran between the two. 0 for none.
  double partWait = 0;
  /// Each message carries the address it writes (a whole bank of address-map data sets): one
  /// that may not have arrived can go again alone, in its place among the rest. Otherwise the
  /// messages of an object rest on one another (a dump into the edit buffer and then its store,
  /// a select and the data it selects), and an object goes again whole, from its first message.
  bool messagesStandAlone = false;

  Command(Kind kind);
  ZV_OUT_OF_LINE_MEMBERS(Command);

  static Command nufetch(std::vector<FetchCommand> steps, SynthPath path, std::shared_ptr<const SysexTruss> truss);
  static Command compositeFetch(std::vector<std::pair<SynthPath, std::vector<FetchCommand>>> parts, SynthPath path,
                                std::shared_ptr<const MultiSysexTruss> truss, std::vector<ToldPart> told = {});
  static Command sendMsg(MidiMessage m);
  static Command sendMulti(std::vector<std::pair<MidiMessage, double>> messages);

  bool isFetch() const;
  /// A fetch whose every request expects an exact size (or none).
  bool isExactFetch() const;
  /// A fetch of an instrument that cannot be asked: its requests are all empty, so the data
  /// comes only when the musician starts the dump on the instrument.
  bool asksNothing() const;
  /// Whether a fetch names the size it expects in at least one request; send commands do.
  bool namesExpectedSize() const;
  /// The bytes the command moves. A fetch that names no expected size counts 0; the runner
  /// reports it as an error rather than waiting without end.
  int totalBytes() const;
  /// The estimated duration in seconds.
  double totalTime() const;
  /// The objects the command writes: 1 for a command without `units`.
  int unitCount() const;
};

struct Progress {
  int completed = 0;
  int total = 0;
  /// completed / total, at most 1; 0 for a total of 0 or less.
  float fraction() const;
};

/// The progress of the command runner.
struct Status {
  struct Started { Command command; int remaining; };
  struct Updated { Command command; int bytes; int remaining; };
  struct Progressed { Command command; Progress progress; };
  struct Nufinished {
    Command command;
    std::shared_ptr<AnyZevudedov> object;
    int remaining;
  };
  /// The command was refused; `job` is its job.
  struct Error {
    std::exception_ptr error;
    std::uint64_t job = 0;
  };
  struct Idle {};
  /// The fetch `job` ended without the window's data, or the send `job` ended where its MIDI
  /// output failed; the reason says what came, or what happened at the port, for the musician.
  struct Failed {
    std::string reason;
    std::uint64_t job = 0;
  };
  /// The command was stopped; `job` is the send or fetch it ended.
  struct Canceled {
    std::uint64_t job = 0;
  };
  using Kind = std::variant<Started, Updated, Progressed, Nufinished, Error, Idle, Failed, Canceled>;
  Kind kind;

  Status(Kind kind);
  ZV_OUT_OF_LINE_MEMBERS(Status);

  static Status started(Command c, int remaining);
  static Status updated(Command c, int bytes, int remaining);
  static Status progressed(Command c, Progress p);
  static Status nufinished(Command c, std::shared_ptr<AnyZevudedov> object, int remaining);
  static Status error(std::exception_ptr e, std::uint64_t job = 0);
  static Status idle();
  static Status failed(std::string reason = {}, std::uint64_t job = 0);
  static Status canceled(std::uint64_t job = 0);

  bool isTerminal() const;
  Status updateRemaining(int remaining) const;
  /// The job of the command the status reports on: its command's, or the one it names; 0 for
  /// `idle`.
  std::uint64_t job() const;
  /// The same status naming `job`, where it names one of its own (`error`, `failed`, `canceled`).
  Status withJob(std::uint64_t job) const;
};

/// A step of the command runner.
struct Subcommand {
  struct StatusChange { Status status; };
  struct Wait { double seconds; };
  struct SendMsg { MidiMessage message; };
  struct BeginFetch { Command command; };
  struct AwaitMsg {
    std::optional<FetchIntent> intent;
    Command command;
  };
  struct AwaitDrain { Command command; };
  /// The last step of a fetch: it ends the fetch that has given no result by then.
  struct EndFetch {
    Command command;
  };
  /// Every byte of object `unit` of a send has left (after its drain).
  struct UnitEnd {
    Command command;
    int unit;
  };
  /// Where the steps of a composite fetch's part that the replies before it name stand until
  /// they are known: `told` is its place in the command's `told`.
  struct AskTold {
    Command command;
    std::size_t told;
  };
  using Kind = std::variant<StatusChange, Wait, SendMsg, BeginFetch, AwaitMsg, AwaitDrain, EndFetch, UnitEnd, AskTold>;
  Kind kind;

  Subcommand(Kind kind);
  ZV_OUT_OF_LINE_MEMBERS(Subcommand);

  static Subcommand statusChange(Status s);
  static Subcommand wait(double seconds);
  static Subcommand sendMsg(MidiMessage m);
  static Subcommand beginFetch(Command c);
  static Subcommand awaitMsg(std::optional<FetchIntent> intent, Command c);
  static Subcommand awaitDrain(Command c);
  static Subcommand endFetch(Command c);
  static Subcommand unitEnd(Command c, int unit);
  static Subcommand askTold(Command c, std::size_t told);

  int byteCount() const;
};

}  // namespace RxMidi
}  // namespace zv
