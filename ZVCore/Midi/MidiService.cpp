#include "ZVCore/Midi/MidiService.h"

#include <string>

namespace zv {
namespace {

// FNV-1a: fixed by its definition, unlike std::hash, so identifiers survive a rebuild.
void mix(std::uint32_t& hash, std::string_view text) {
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 16777619u;
  }
  // A NUL byte after each field, so that ("ab", "c") and ("a", "bc") differ.
  hash *= 16777619u;
}

}  // namespace

std::int32_t stableEndpointID(std::string_view backend, std::string_view portName, std::size_t ordinal) {
  std::uint32_t hash = 2166136261u;
  mix(hash, backend);
  mix(hash, portName);
  mix(hash, std::to_string(ordinal));
  const auto id = static_cast<std::int32_t>(hash & 0x7FFFFFFFu);
  return id == 0 ? 1 : id;
}

}  // namespace zv
