#pragma once

#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "ZVAPI/Vocabulary/OutOfLineMembers.h"
#include "ZVAPI/Vocabulary/SynthPathItem.h"

namespace zv {

/// One storage location of an instrument: the bank (or other store) that holds it and the
/// 0-based location in it.
struct MemSlot {
  SynthPath path;
  int location = 0;

  /// The slot of nothing: the empty path, location 0.
  static const MemSlot& off();

  bool operator==(const MemSlot&) const = default;
  auto operator<=>(const MemSlot&) const = default;
  std::size_t hash() const { return path.hash() * 31 + std::hash<int>{}(location); }

  /// How the slots of a store are shown.
  struct Transform {
    struct User {
      std::function<std::string(int)> fn;
    };
    struct Preset {
      std::function<std::string(int)> fn;
      std::vector<std::string> names;
    };
    using Kind = std::variant<User, Preset>;
    Kind kind;

    Transform(Kind kind);
    ZV_OUT_OF_LINE_MEMBERS(Transform);

    static Transform user(std::function<std::string(int)> fn);
    static Transform preset(std::function<std::string(int)> fn, std::vector<std::string> names);
    /// The decimal text of location + n.
    static Transform offset(int n);

    const std::function<std::string(int)>& fn() const;
    std::string slot(int location) const { return fn()(location); }
  };
};

}  // namespace zv

template <>
struct std::hash<zv::MemSlot> {
  std::size_t operator()(const zv::MemSlot& s) const noexcept { return s.hash(); }
};
