#pragma once

#include <string>
#include <vector>

#include "ZVCore/UI/ZVImageSelect.h"

namespace PictureOptions {

/// The option texts of a picture select for which its menu shows no picture: the texts name
/// the instruments' drawings, which a select finds only where the program puts them.
inline std::vector<std::string> withoutPicture(const zv::ZVImageSelect& select) {
  std::vector<std::string> out;
  const auto views = select.itemViews();
  std::size_t k = 0;
  for (const auto& [value, text] : select.options()) {
    if (k >= views.size() || views[k]->templateImage().isNull()) out.push_back(text);
    ++k;
  }
  return out;
}

}  // namespace PictureOptions
