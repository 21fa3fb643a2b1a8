/*
 * Models the exchange of MIDI with an instrument as commands and works out what a command needs:
 * its elementary send, wait and await steps, its bytes and time, and how firmly the size of its
 * answer is known. decompose() breaks a fetch step into subcommands; an await carries the command
 * it came from, so byteCount() can fall back on that command's total. The questions about fetch
 * steps share one walk, whichever of the two fetch kinds holds them.
 */
#include "ZVAPI/RxMidi.h"

#include <algorithm>

#include "ZVAPI/Overloaded.h"

namespace zv::RxMidi {
namespace {

/// Every step of a fetch command, in part order.
template <class F>
void forEachStep(const Command& c, F&& f) {
  // Kinds other than the two fetches visit no step, so a caller's starting values become its
  // answer.
  if (const auto* n = std::get_if<Command::Nufetch>(&c.kind)) {
    for (const auto& s : n->steps) f(s);
  } else if (const auto* m = std::get_if<Command::CompositeFetch>(&c.kind)) {
    for (const auto& [path, steps] : m->parts) {
      for (const auto& s : steps) f(s);
    }
  }
}

}  // namespace

// A Dynamic intent has no count to give and contributes its floor instead.
int FetchIntent::count() const {
  return std::visit(Overloaded{
                        [](const Eq& e) { return e.count; },
                        [](const GtEq& g) { return g.count; },
                        [](const Dynamic& d) { return d.floor; },
                    },
                    kind);
}

// The send has to precede the await of its answer. A plain send of an empty sysex yields no
// subcommand, so the result may be empty.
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
                          return std::vector<Subcommand>{Subcommand::sendMsg(r.message), Subcommand::awaitMsg(r.intent, cmd)};
                        },
                    },
                    step.kind);
}

// Matches exactly the two bytes F0 F7. A message without sysex bytes, or with zero of them, does
// not count as empty in this sense.
bool isEmptySysex(const MidiMessage& message) {
  const Bytes* bytes = message.sysexBytes();
  return bytes && bytes->size() == 2 && (*bytes)[0] == 0xF0 && (*bytes)[1] == 0xF7;
}

bool Command::isFetch() const {
  return std::holds_alternative<Nufetch>(kind) || std::holds_alternative<CompositeFetch>(kind);
}

// One inexact intent spoils the result. Requests without an intent do not count against it, and a
// fetch made of waits alone is exact too.
bool Command::isExactFetch() const {
  if (!isFetch()) return false;
  bool exact = true;
  forEachStep(*this, [&](const FetchCommand& s) {
    if (const auto* r = std::get_if<FetchCommand::RequestMsg>(&s.kind)) {
      if (r->intent && !r->intent->isExact()) exact = false;
    }
  });
  return exact;
}

// True when there are requests but neither they nor the plain sends carry a real message. A fetch
// of waits alone gives false, since it has no request; a non-empty SendMsg beside an empty request
// counts as asking.
bool Command::asksNothing() const {
  if (!isFetch()) return false;
  bool requests = false, asks = false;
  forEachStep(*this, [&](const FetchCommand& s) {
    if (const auto* r = std::get_if<FetchCommand::RequestMsg>(&s.kind)) {
      requests = true;
      asks = asks || !isEmptySysex(r->message);
    } else if (const auto* m = std::get_if<FetchCommand::SendMsg>(&s.kind)) {
      asks = asks || !isEmptySysex(m->message);
    }
  });
  return requests && !asks;
}

// One request with an intent is enough. Commands that are not fetches answer true without being
// looked into.
bool Command::namesExpectedSize() const {
  if (!isFetch()) return true;
  bool named = false;
  forEachStep(*this, [&](const FetchCommand& s) {
    if (const auto* r = std::get_if<FetchCommand::RequestMsg>(&s.kind)) named = named || r->intent.has_value();
  });
  return named;
}

// For sends this is the size of the messages themselves, for fetches the sum of what the requests
// expect back: intents of 100 and 50 beside a request without one give 150.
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
      if (r->intent) total += r->intent->count();
    }
  });
  return total;
}

// A flat estimate that reads neither message sizes nor Wait lengths: three fetch steps give 1.5,
// and two messages of a multi with pauses of 0.1 give 2 * (0.1 + 0.05) = 0.3.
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
                          for (const auto& [message, pause] : m.messages) total += pause + 0.05;
                          return total;
                        },
                    },
                    kind);
}

// A zero total is caught before the division, and a surplus is capped: 12 of 10 gives 1.0.
float Progress::fraction() const {
  if (total <= 0) return 0;
  return std::min(1.0f, static_cast<float>(completed) / static_cast<float>(total));
}

bool Status::isTerminal() const {
  return std::holds_alternative<Nufinished>(kind) || std::holds_alternative<Error>(kind) ||
         std::holds_alternative<Failed>(kind) || std::holds_alternative<Canceled>(kind);
}

// Works on a copy, so this status stays as it was. Kinds without a handler of their own fall to
// the generic one and come back unchanged.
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

// An await without an intent is charged the total of the command it carries; one with an intent
// counts just its own share. Waits move no bytes and give 0.
int Subcommand::byteCount() const {
  return std::visit(Overloaded{
                        [](const SendMsg& s) { return static_cast<int>(s.message.count()); },
                        [](const AwaitMsg& a) { return a.intent ? a.intent->count() : a.command.totalBytes(); },
                        [](const auto&) { return 0; },
                    },
                    kind);
}

}  // namespace zv::RxMidi
