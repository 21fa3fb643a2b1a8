// The names of the Virus C's six preset banks, C to H, as the multi's patch selects list them.
//
// PLACEHOLDER: the factory names are not at hand but for the last three of bank C. Until they
// are, every other slot is named by its bank letter and its location in three digits ("C000" ...
// "H127"); the real lists go here, 128 names of at most ten characters per bank, in slot order.

#include <iterator>
#include <string>
#include <vector>

#include "Access/VirusA/VirusA.h"
#include "Access/VirusC/VirusC.h"

namespace Access::VirusC {

namespace {

constexpr int vcpPresetBanks = 6;
constexpr const char* vcpBankCLast[] = {">>INPUT<<", "- Init -", "- START -"};

}  // namespace

const std::vector<std::vector<std::string>>& virusCPresetNames() {
  static const std::vector<std::vector<std::string>> names = [] {
    std::vector<std::vector<std::string>> out;
    for (auto& list : VirusA::virusNumberedPresetNames(vcpPresetBanks)) out.push_back(std::move(*list));
    const std::size_t first = static_cast<std::size_t>(virusCBankCount) - std::size(vcpBankCLast);
    for (std::size_t k = 0; k < std::size(vcpBankCLast); ++k) out[0][first + k] = vcpBankCLast[k];
    return out;
  }();
  return names;
}

}  // namespace Access::VirusC
