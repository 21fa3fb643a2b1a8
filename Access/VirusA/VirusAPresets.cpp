// The names of the Virus A's two preset banks, C and D, as its memory slots list them.
//
// PLACEHOLDER: the factory names of these banks are not at hand. Until they are, every slot is
// named by its bank letter and its location in three digits ("C000" ... "D127"); the real lists
// go here, 128 names of at most ten characters per bank, in slot order.

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "Access/Virus.h"
#include "Access/VirusA/VirusA.h"

namespace Access::VirusA {

namespace {

constexpr int vprPresetBanks = 2;
// The first preset bank's letter: RAM banks A and B come before it.
constexpr int vprFirstLetter = 2;

std::vector<std::string> vprNumbered(const std::string& letter) {
  std::vector<std::string> out;
  for (int k = 0; k < voiceBankCount; ++k) {
    char digits[4];
    std::snprintf(digits, sizeof digits, "%03d", k);
    out.push_back(letter + digits);
  }
  return out;
}

}  // namespace

const std::vector<std::optional<std::vector<std::string>>>& virusAPresetNames() {
  static const std::vector<std::optional<std::vector<std::string>>> names = [] {
    std::vector<std::optional<std::vector<std::string>>> out;
    for (int k = 0; k < vprPresetBanks; ++k)
      out.emplace_back(vprNumbered(virusBankLetters()[static_cast<std::size_t>(vprFirstLetter + k)]));
    return out;
  }();
  return names;
}

std::string virusPresetSlotName(int bank, int location) {
  return virusBankLetters()[static_cast<std::size_t>(vprFirstLetter + bank)] + std::to_string(location);
}

}  // namespace Access::VirusA
