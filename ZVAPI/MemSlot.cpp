/*
 * Holds one shared empty slot and picks the display function from whichever transform kind is
 * stored.
 */
#include "ZVAPI/MemSlot.h"

namespace zv {

const MemSlot& MemSlot::off() {
  static const MemSlot slot{};
  return slot;
}

const std::function<std::string(int)>& MemSlot::Transform::fn() const {
  if (const auto* u = std::get_if<User>(&kind)) return u->fn;
  return std::get<Preset>(kind).fn;
}

}  // namespace zv
