#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Velkor/Rsrc.h"

namespace zv::testing {

/// The picture the Velkor library carries for a picture option, when it is a PNG file: the
/// option's text names the drawing as a vector file ("xv-struct-1.pdf"), the library has the
/// PNG of the same stem, which is what a picture select shows.
inline std::optional<std::vector<std::uint8_t>> velkorPicture(const std::string& optionText) {
  const auto bytes = Velkor::Rsrc::find(optionText.substr(0, optionText.rfind('.')), "png");
  static constexpr std::array<std::uint8_t, 8> signature{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  if (!bytes || bytes->size() <= signature.size() || !std::equal(signature.begin(), signature.end(), bytes->begin())) return std::nullopt;
  return std::vector<std::uint8_t>(bytes->begin(), bytes->end());
}

}  // namespace zv::testing
