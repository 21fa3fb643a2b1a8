// The names of the Virus B's six preset banks, C to H, as its memory slots and the multi's patch
// selects list them.
//
// PLACEHOLDER: the factory names are not at hand but for the last three of bank C. Until they
// are, every other slot is named by its bank letter and its location in three digits ("C000" ...
// "H127"); the real lists go here, 128 names of at most ten characters per bank, in slot order.

#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "Access/VirusB/VirusB.h"

namespace Access::VirusB {

namespace {

constexpr int vbrPresetBanks = 6;
constexpr const char* vbrBankCLast[] = {" >>INPUT<<", " - Init -", " - START -"};

}  // namespace

const std::vector<std::optional<std::vector<std::string>>>& virusBPresetNames() {
  static const std::vector<std::optional<std::vector<std::string>>> names = [] {
    auto out = VirusA::virusNumberedPresetNames(vbrPresetBanks);
    const std::size_t first = static_cast<std::size_t>(VirusA::voiceBankCount) - std::size(vbrBankCLast);
    for (std::size_t k = 0; k < std::size(vbrBankCLast); ++k) (*out[0])[first + k] = vbrBankCLast[k];
    return out;
  }();
  return names;
}

}  // namespace Access::VirusB
