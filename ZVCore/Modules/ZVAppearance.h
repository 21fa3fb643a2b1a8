#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace zv {

/// How the windows look: following the system, or always light or dark.
enum class ZVAppearance { system, light, dark };

/// The text the setting is stored as.
constexpr std::string_view rawValue(ZVAppearance appearance) {
  constexpr std::array<std::string_view, 3> texts{"system", "light", "dark"};
  return texts[static_cast<std::size_t>(appearance)];
}

/// The setting stored as exactly that text, or nothing.
constexpr std::optional<ZVAppearance> appearanceFromRawValue(std::string_view text) {
  for (auto appearance : {ZVAppearance::system, ZVAppearance::light, ZVAppearance::dark}) {
    if (rawValue(appearance) == text) return appearance;
  }
  return std::nullopt;
}

}  // namespace zv
