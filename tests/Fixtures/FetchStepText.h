#pragma once

// Fetch steps written out as short texts, so a test can state a fetch in one comparison:
// "send <hex>", "request <hex> =<count>" (or " ?" without an exact size), "wait <ms>".

#include <string>
#include <variant>

#include "ZVAPI/Midi/RxMidi.h"

namespace zv::testing {

inline std::string fetchStepText(const RxMidi::FetchCommand& step) {
  const auto hex = [](const Bytes& bytes) {
    std::string out;
    static const char* digits = "0123456789ABCDEF";
    for (auto b : bytes) out += std::string(out.empty() ? "" : " ") + digits[b >> 4] + digits[b & 0x0F];
    return out;
  };
  if (const auto* s = std::get_if<RxMidi::FetchCommand::SendMsg>(&step.kind)) return "send " + hex(s->message.bytes());
  if (const auto* r = std::get_if<RxMidi::FetchCommand::RequestMsg>(&step.kind)) {
    const bool exact = r->intent && std::holds_alternative<RxMidi::FetchIntent::Eq>(r->intent->kind);
    return "request " + hex(r->message.bytes()) + (exact ? " =" + std::to_string(r->intent->count()) : " ?");
  }
  if (const auto* w = std::get_if<RxMidi::FetchCommand::Wait>(&step.kind))
    return "wait " + std::to_string(static_cast<int>(w->seconds * 1000 + 0.5));
  return "other";
}

}  // namespace zv::testing
