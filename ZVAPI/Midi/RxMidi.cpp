/*
 * Builds and measures the values that pass between an editor and its command runner: a fetch step
 * is broken into subcommands, and statuses report back on commands. Each main type wraps a
 * variant, and the queries visit it without changing the object they are called on. The checks and
 * byte sums of a fetch rest on one walk over its steps, so a plain fetch and a multi-part one
 * follow the same rules. Job numbers tie a status to its send, with 0 for none; the counter behind
 * them is the one piece of state kept here.
 */
#include "ZVAPI/Midi/RxMidi.h"

#include <algorithm>
#include <atomic>

#include "ZVAPI/Vocabulary/Overloaded.h"

namespace zv::RxMidi {
namespace {

/// Every step of a fetch command, in part order.
template <class F>
void forEachStep(const Command& c, F&& f) {
  // A send command matches neither branch, so `f` never runs and the caller's starting value
  // stands.
  if (const auto* n = std::get_if<Command::Nufetch>(&c.kind)) {
    for (const auto& s : n->steps) f(s);
  } else if (const auto* m = std::get_if<Command::CompositeFetch>(&c.kind)) {
    // Only the parts' own steps are walked. The options in `told` stay out, so what is built on
    // this walk describes the fetch as it was made, before any reply.
    for (const auto& [path, steps] : m->parts) {
      for (const auto& s : steps) f(s);
    }
  }
}

}  // namespace

// For `gtEq` and `dynamic` this is a lower bound, so a reply may be longer than the sums made from
// it.
int FetchIntent::count() const {
  return std::visit(Overloaded{
                        [](const Eq& e) { return e.count; },
                        [](const GtEq& g) { return g.count; },
                        [](const Dynamic& d) { return d.floor; },
                    },
                    kind);
}

// The result holds zero, one or two subcommands, so a caller must not count on one for each step.
std::vector<Subcommand> decompose(const FetchCommand& step, const Command& cmd) {
  return std::visit(Overloaded{
                        [](const FetchCommand::Wait& w) { return std::vector<Subcommand>{Subcommand::wait(w.seconds)}; },
                        [](const FetchCommand::SendMsg& s) {
                          if (isEmptySysex(s.message)) return std::vector<Subcommand>{};
                          return std::vector<Subcommand>{Subcommand::sendMsg(s.message)};
                        },
                        [&](const FetchCommand::RequestMsg& r) {
                          // An instrument that cannot be asked is "asked" with nothing: only the
                          // wait for the dump it is made to send remains.
                          if (isEmptySysex(r.message)) return std::vector<Subcommand>{Subcommand::awaitMsg(r.intent, cmd)};
                          // The request has to go out before the wait for its reply begins. An
                          // await without an intent takes its byte count from the whole of `cmd`.
                          return std::vector<Subcommand>{Subcommand::sendMsg(r.message), Subcommand::awaitMsg(r.intent, cmd)};
                        },
                    },
                    step.kind);
}

bool isEmptySysex(const MidiMessage& message) {
  // A null pointer makes the result false, so a message without sysex bytes counts as not empty
  // and `decompose` sends it.
  const Bytes* bytes = message.sysexBytes();
  // No bytes at all carry nothing either: a description that has no request writes none.
  return bytes && (bytes->empty() || (bytes->size() == 2 && (*bytes)[0] == 0xF0 && (*bytes)[1] == 0xF7));
}

bool Command::isFetch() const {
  return std::holds_alternative<Nufetch>(kind) || std::holds_alternative<CompositeFetch>(kind);
}

bool Command::isExactFetch() const {
  if (!isFetch()) return false;
  bool exact = true;
  forEachStep(*this, [&](const FetchCommand& s) {
    if (const auto* r = std::get_if<FetchCommand::RequestMsg>(&s.kind)) {
      // A request without an intent does not spoil exactness: `eq(100)` beside one with no intent
      // stays exact, while adding `gtEq(20)` makes the fetch inexact.
      if (r->intent && !r->intent->isExact()) exact = false;
    }
  });
  return exact;
}

bool Command::asksNothing() const {
  if (!isFetch()) return false;
  // Two flags are needed: a fetch made only of waits asks nothing either, but without a request it
  // must not pass for one that awaits a dump by hand.
  bool requests = false, asks = false;
  forEachStep(*this, [&](const FetchCommand& s) {
    if (const auto* r = std::get_if<FetchCommand::RequestMsg>(&s.kind)) {
      requests = true;
      asks = asks || !isEmptySysex(r->message);
    } else if (const auto* m = std::get_if<FetchCommand::SendMsg>(&s.kind)) {
      // A plain send that carries something counts as asking, even when the requests beside it are
      // all empty.
      asks = asks || !isEmptySysex(m->message);
    }
  });
  return requests && !asks;
}

bool Command::namesExpectedSize() const {
  if (!isFetch()) return true;
  bool named = false;
  forEachStep(*this, [&](const FetchCommand& s) {
    // One intent is enough, so the answer can be true while other requests still add nothing to
    // `totalBytes`.
    if (const auto* r = std::get_if<FetchCommand::RequestMsg>(&s.kind)) named = named || r->intent.has_value();
  });
  return named;
}

int Command::totalBytes() const {
  if (const auto* s = std::get_if<SendMsg>(&kind)) return static_cast<int>(s->message.count());
  if (const auto* m = std::get_if<SendMulti>(&kind)) {
    int total = 0;
    for (const auto& [message, pause] : m->messages) total += static_cast<int>(message.count());
    return total;
  }
  int total = 0;
  forEachStep(*this, [&](const FetchCommand& s) {
    if (const auto* r = std::get_if<FetchCommand::RequestMsg>(&s.kind)) {
      // A fetch is measured by what it expects to receive, not by the requests it sends:
      // `eq(100)`, `gtEq(20)` and a request without an intent give 120.
      if (r->intent) total += r->intent->count();
    }
  });
  return total;
}

// A fetch counts half a second for each step whatever the step is, so a `Wait` adds 0.5 and not
// its own seconds; three steps give 1.5.
double Command::totalTime() const {
  return std::visit(Overloaded{
                        [](const Nufetch& n) { return 0.5 * static_cast<double>(n.steps.size()); },
                        [](const CompositeFetch& c) {
                          std::size_t steps = 0;
                          for (const auto& [path, list] : c.parts) steps += list.size();
                          return 0.5 * static_cast<double>(steps);
                        },
                        [](const SendMsg&) { return 0.05; },
                        [](const SendMulti& m) {
                          double total = 0;
                          // Pauses of 0.1 and 0.2 give 0.15 + 0.25 = 0.4 seconds.
                          for (const auto& [message, pause] : m.messages) total += pause + 0.05;
                          return total;
                        },
                    },
                    kind);
}

// An empty list counts like a missing one, so the result is at least 1.
int Command::unitCount() const { return units && !units->empty() ? static_cast<int>(units->size()) : 1; }

float Progress::fraction() const {
  if (total <= 0) return 0;
  // A reply may run past the expected count, so 150 of 120 is held at 1.
  return std::min(1.0f, static_cast<float>(completed) / static_cast<float>(total));
}

// `Idle` is not terminal: it names no command, so it cannot tell which one ended.
bool Status::isTerminal() const {
  return std::holds_alternative<Nufinished>(kind) || std::holds_alternative<Error>(kind) ||
         std::holds_alternative<Failed>(kind) || std::holds_alternative<Canceled>(kind);
}

// The change is made on a copy. The generic lambda takes the kinds that have no `remaining`,
// `Progressed` among them, and leaves them as they are.
Status Status::updateRemaining(int remaining) const {
  Status out = *this;
  std::visit(Overloaded{
                 [&](Started& s) { s.remaining = remaining; },
                 [&](Updated& u) { u.remaining = remaining; },
                 [&](Nufinished& n) { n.remaining = remaining; },
                 [](auto&) {},
             },
             out.kind);
  return out;
}

// All the lambdas must return the same type for `std::visit`, hence the typed zero for `Idle`.
std::uint64_t Status::job() const {
  return std::visit(Overloaded{
                        [](const Started& s) { return s.command.job; },
                        [](const Updated& u) { return u.command.job; },
                        [](const Progressed& p) { return p.command.job; },
                        [](const Nufinished& n) { return n.command.job; },
                        [](const Error& e) { return e.job; },
                        [](const Failed& f) { return f.job; },
                        [](const Canceled& c) { return c.job; },
                        [](const Idle&) { return std::uint64_t{0}; },
                    },
                    kind);
}

// Kinds that carry a command keep its job, so `job()` on the result can differ from the argument.
Status Status::withJob(std::uint64_t job) const {
  Status out = *this;
  std::visit(Overloaded{
                 [&](Error& e) { e.job = job; },
                 [&](Failed& f) { f.job = job; },
                 [&](Canceled& c) { c.job = job; },
                 [](auto&) {},
             },
             out.kind);
  return out;
}

int Subcommand::byteCount() const {
  return std::visit(Overloaded{
                        [](const SendMsg& s) { return static_cast<int>(s.message.count()); },
                        [](const AwaitMsg& a) { return a.intent ? a.intent->count() : a.command.totalBytes(); },
                        [](const AskTold& t) {
                          // The part's own steps, which stand for it until the replies name it.
                          const auto* c = std::get_if<Command::CompositeFetch>(&t.command.kind);
                          // Each index is checked before it is used, and a command that is not a
                          // composite fetch, or a place out of range, counts 0 bytes.
                          if (!c || t.told >= c->told.size() || c->told[t.told].part >= c->parts.size()) return 0;
                          int total = 0;
                          // `told` leads to a part, not to the steps directly: if `told[0].part`
                          // is 2, place 0 sums the intents of `parts[2]`.
                          for (const auto& step : c->parts[c->told[t.told].part].second) {
                            if (const auto* r = std::get_if<FetchCommand::RequestMsg>(&step.kind); r && r->intent)
                              total += r->intent->count();
                          }
                          return total;
                        },
                        [](const auto&) { return 0; },
                    },
                    kind);
}

// ---- Defined here, so that the files using these types do not instantiate their variants ----

Subcommand::Subcommand(Kind k) : kind(std::move(k)) {}
ZV_DEFAULT_OUT_OF_LINE_MEMBERS(Subcommand, Subcommand, kind);

Status::Status(Kind k) : kind(std::move(k)) {}
ZV_DEFAULT_OUT_OF_LINE_MEMBERS(Status, Status, kind);

// The increment is atomic, so threads calling at the same time get different numbers. The first is
// 1, which leaves 0 free.
std::uint64_t newSendJob() {
  static std::atomic<std::uint64_t> last{0};
  return ++last;
}

Command::Command(Kind k) : kind(std::move(k)) {}
ZV_DEFAULT_OUT_OF_LINE_MEMBERS(Command, Command, kind);

FetchCommand::FetchCommand(Kind k) : kind(std::move(k)) {}
ZV_DEFAULT_OUT_OF_LINE_MEMBERS(FetchCommand, FetchCommand, kind);

// Must stay usable without `explicit`: the factories below return a bare kind in braces.
FetchIntent::FetchIntent(Kind k) : kind(std::move(k)) {}
ZV_DEFAULT_OUT_OF_LINE_MEMBERS(FetchIntent, FetchIntent, kind);

FetchIntent FetchIntent::eq(int n) { return {Eq{n}}; }

FetchIntent FetchIntent::gtEq(int n) { return {GtEq{n}}; }

// Only the floor enters the byte counts; the predicate plays no part in them.
FetchIntent FetchIntent::dynamic(int floor, std::function<bool(const Bytes&)> isComplete) {
  return {Dynamic{floor, std::move(isComplete)}};
}

FetchCommand FetchCommand::wait(double seconds) { return {Wait{seconds}}; }

FetchCommand FetchCommand::sendMsg(MidiMessage m) { return {SendMsg{std::move(m)}}; }

FetchCommand FetchCommand::requestMsg(MidiMessage m, std::optional<FetchIntent> intent) {
  return {RequestMsg{std::move(m), std::move(intent)}};
}

Command Command::nufetch(std::vector<FetchCommand> steps, SynthPath path, std::shared_ptr<const SysexTruss> truss) {
  return {Nufetch{std::move(steps), std::move(path), std::move(truss)}};
}

// Entries of `told` refer to `parts` by position, so both lists must be built in the same order.
// Nothing is checked here.
Command Command::compositeFetch(std::vector<std::pair<SynthPath, std::vector<FetchCommand>>> parts, SynthPath path,
                                std::shared_ptr<const MultiSysexTruss> truss, std::vector<ToldPart> told) {
  return {CompositeFetch{std::move(parts), std::move(path), std::move(truss), std::move(told)}};
}

Command Command::sendMsg(MidiMessage m) { return {SendMsg{std::move(m)}}; }

// The number beside each message is its pause in seconds, which `totalTime` adds up.
Command Command::sendMulti(std::vector<std::pair<MidiMessage, double>> messages) { return {SendMulti{std::move(messages)}}; }

Status Status::started(Command c, int remaining) { return {Started{std::move(c), remaining}}; }

Status Status::updated(Command c, int bytes, int remaining) { return {Updated{std::move(c), bytes, remaining}}; }

Status Status::progressed(Command c, Progress p) { return {Progressed{std::move(c), p}}; }

Status Status::nufinished(Command c, std::shared_ptr<AnyZevudedov> object, int remaining) {
  return {Nufinished{std::move(c), std::move(object), remaining}};
}

// An error carries no command, so its job is passed in here or set later with `withJob`.
Status Status::error(std::exception_ptr e, std::uint64_t job) { return {Error{std::move(e), job}}; }

Status Status::idle() { return {Idle{}}; }

Status Status::failed(std::string reason, std::uint64_t job) { return {Failed{std::move(reason), job}}; }

Status Status::canceled(std::uint64_t job) { return {Canceled{job}}; }

Subcommand Subcommand::statusChange(Status s) { return {StatusChange{std::move(s)}}; }

Subcommand Subcommand::wait(double seconds) { return {Wait{seconds}}; }

Subcommand Subcommand::sendMsg(MidiMessage m) { return {SendMsg{std::move(m)}}; }

Subcommand Subcommand::beginFetch(Command c) { return {BeginFetch{std::move(c)}}; }

Subcommand Subcommand::awaitMsg(std::optional<FetchIntent> intent, Command c) { return {AwaitMsg{std::move(intent), std::move(c)}}; }

Subcommand Subcommand::awaitDrain(Command c) { return {AwaitDrain{std::move(c)}}; }

Subcommand Subcommand::unitEnd(Command c, int unit) { return {UnitEnd{std::move(c), unit}}; }

Subcommand Subcommand::endFetch(Command c) { return {EndFetch{std::move(c)}}; }

// `told` is a place in the command's `told` list, not in its `parts`.
Subcommand Subcommand::askTold(Command c, std::size_t told) { return {AskTold{std::move(c), told}}; }

}  // namespace zv::RxMidi
