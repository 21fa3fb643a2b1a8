/*
 * Turns zero-based numbers into display text: position 0 keys a list's first entry, and LFO index
 * 0 reads "LFO 1".
 */
#include "Velkor/JD800Shared.h"

namespace Velkor {

zv::OptionMap jd800MakeOptions(std::span<const std::string_view> texts) {
  zv::OptionMap map;
  int position = 0;
  for (std::string_view text : texts) map.emplace(position++, std::string(text));
  return map;
}

std::string jd800LFOName(int index) { return "LFO " + std::to_string(index + 1); }

}  // namespace Velkor
