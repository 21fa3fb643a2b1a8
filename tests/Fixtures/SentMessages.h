#pragma once

// What a MIDI transform sends for a change: each message's bytes with the pause after it in
// whole milliseconds, in order; empty when the change sends nothing.

#include <utility>
#include <variant>
#include <vector>

#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Vocabulary/AnyZevudedov.h"

namespace zv::testing {

using SentMessages = std::vector<std::pair<Bytes, int>>;

inline SentMessages sentMessages(const std::optional<RxMidi::Command>& command) {
  SentMessages out;
  if (!command) return out;
  for (const auto& [m, pause] : std::get<RxMidi::Command::SendMulti>(command->kind).messages)
    out.emplace_back(m.bytes(), static_cast<int>(pause * 1000 + 0.5));
  return out;
}

/// A patch change; `body` is the patch's body after the change.
inline SentMessages sentMessages(const MidiTransform& transform, const PatchChange& change, const Bytes& body, const PatchTruss& truss,
                                 const AnySynthEditor& editor) {
  return sentMessages(midiCommand(transform, change, SysexBodyData::single(body), truss, editor));
}

/// A bank change over the given patch bodies.
inline SentMessages sentMessages(const MidiTransform& transform, const BankChange& change, const BankBody& bodies,
                                 const AnySynthEditor& editor) {
  std::vector<SysexBodyData> entries;
  for (const auto& body : bodies) entries.push_back(SysexBodyData::single(body));
  return sentMessages(midiCommand(transform, change, SysexBodyData::bank(entries), editor));
}

/// The bytes of all messages joined.
inline Bytes joinedSent(const SentMessages& sent) {
  Bytes out;
  for (const auto& [bytes, pause] : sent) out.insert(out.end(), bytes.begin(), bytes.end());
  return out;
}

}  // namespace zv::testing
