/*
 * Builds slot transforms and reads them back: the factories wrap a text function in one of two
 * variant cases, and fn() unwraps either, so showing a slot works the same for both.
 */
#include "ZVAPI/Midi/MemSlot.h"

namespace zv {

const MemSlot& MemSlot::off() {
  static const MemSlot slot{};
  return slot;
}

const std::function<std::string(int)>& MemSlot::Transform::fn() const {
  if (const auto* u = std::get_if<User>(&kind)) return u->fn;
  return std::get<Preset>(kind).fn;
}

// ---- Defined here, so that the files using these types do not instantiate their variants ----

MemSlot::Transform::Transform(Kind v) : kind(std::move(v)) {}
ZV_DEFAULT_OUT_OF_LINE_MEMBERS(MemSlot::Transform, Transform, kind);

MemSlot::Transform MemSlot::Transform::user(std::function<std::string(int)> fn) { return {User{std::move(fn)}}; }

MemSlot::Transform MemSlot::Transform::preset(std::function<std::string(int)> fn, std::vector<std::string> names) {
  return {Preset{std::move(fn), std::move(names)}};
}

// The lambda copies n, so the transform can outlive this call. With n = 1, location 0 shows as
// "1".
MemSlot::Transform MemSlot::Transform::offset(int n) {
  return user([n](int location) { return std::to_string(location + n); });
}

}  // namespace zv
