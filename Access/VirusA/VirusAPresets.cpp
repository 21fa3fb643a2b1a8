// The names of the Virus A's two preset banks, C and D, as its memory slots list them.
//
// PLACEHOLDER: the factory names of these banks are not at hand. Until they are, every slot is
// named by its bank letter and its location in three digits ("C000" ... "D127"); the real lists
// go here, 128 names of at most ten characters per bank, in slot order.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Access/Virus.h"
#include "Access/VirusA/VirusA.h"

namespace Access::VirusA {

namespace {

constexpr int vprPresetBanks = 2;
// The first preset bank's letter: RAM banks A and B come before it.
constexpr int vprFirstLetter = 2;
constexpr std::size_t vprDigits = 3;

}  // namespace

std::vector<std::optional<std::vector<std::string>>> virusNumberedPresetNames(int banks) {
  std::vector<std::optional<std::vector<std::string>>> out;
  for (int bank = 0; bank < banks; ++bank) {
    const auto& letter = virusBankLetters()[static_cast<std::size_t>(vprFirstLetter + bank)];
    std::vector<std::string> names;
    for (int k = 0; k < voiceBankCount; ++k) {
      auto number = std::to_string(k);
      number.insert(0, vprDigits - number.size(), '0');
      names.push_back(letter + number);
    }
    out.emplace_back(std::move(names));
  }
  return out;
}

const std::vector<std::optional<std::vector<std::string>>>& virusAPresetNames() {
  static const auto names = virusNumberedPresetNames(vprPresetBanks);
  return names;
}

std::string virusPresetSlotName(int bank, int location) {
  return virusBankLetters()[static_cast<std::size_t>(vprFirstLetter + bank)] + std::to_string(location);
}

}  // namespace Access::VirusA
