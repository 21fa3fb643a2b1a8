#pragma once

#include <string>
#include <string_view>

namespace zv {

/// Derives the display identifiers of related descriptions from one stem ("DX11" → "DX11.voice").
struct SynthWerk {
  std::string name;

  explicit SynthWerk(std::string stem) : name(std::move(stem)) {}
  std::string id(std::string_view suffix) const { return name + "." + std::string(suffix); }
};

}  // namespace zv
