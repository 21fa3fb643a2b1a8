// The names of the instrument's preset voices and sequences, as memory slots and pages show
// them. Only the names at the ends of each list are known here; every other slot is named
// by its slot text, the name the module would give it anyway.

#include <array>
#include <string>
#include <string_view>

#include "Omberly/FS1R/FS1R.h"
#include "ZVAPI/Parameters/Parm.h"

namespace Omberly::FS1R {
namespace {

struct KnownEnds {
  std::string_view first;
  std::string_view last;
};

constexpr std::array<KnownEnds, 11> voiceEnds = {{
    {"Ballad EP", "Spiral"},
    {"BagPipe", "FseqBase14"},
    {"FortePno 1", "Harpsi 7"},
    {"Harpsi 8", "Digi Log"},
    {"DumBells", "Buzzharp"},
    {"DX-AcstGt1", "Nharmonik"},
    {"BassNovo", "DX-Trpt 2"},
    {"DX-Trpt 3", "Tenjiku"},
    {"Ukabanjo", "Mrmb+Gtr"},
    {"Orch Chime", "Ri-zer"},
    {"MM-Shock 1", "Screamy"},
}};

constexpr int fseqCount = 90;
constexpr std::string_view fseqFirst[] = {"ShoobyDo", "2BarBeat", "D&B"};
constexpr std::string_view fseqLast[] = {"IYaan2", "Relax"};

}  // namespace

const std::vector<std::vector<std::string>>& presetVoiceNames() {
  static const std::vector<std::vector<std::string>> lists = [] {
    std::vector<std::vector<std::string>> out;
    for (std::size_t k = 0; k < voiceEnds.size(); ++k) {
      const std::string prefix = std::string("Pr") + static_cast<char>('A' + k) + "-";
      std::vector<std::string> names;
      names.reserve(128);
      for (int slot = 0; slot < 128; ++slot) names.push_back(prefix + std::to_string(slot));
      names.front() = voiceEnds[k].first;
      names.back() = voiceEnds[k].last;
      out.push_back(std::move(names));
    }
    return out;
  }();
  return lists;
}

const std::vector<std::string>& presetFseqNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    out.reserve(fseqCount);
    for (int slot = 0; slot < fseqCount; ++slot) out.push_back("Pre-" + std::to_string(slot));
    for (std::size_t k = 0; k < std::size(fseqFirst); ++k) out[k] = fseqFirst[k];
    for (std::size_t k = 0; k < std::size(fseqLast); ++k) out[out.size() - std::size(fseqLast) + k] = fseqLast[k];
    return out;
  }();
  return names;
}

const OptionMap& fseqNumberOptions() {
  static const OptionMap map = zv::ParmSpan::makeNumberedOptions(presetFseqNames(), 1);
  return map;
}

}  // namespace Omberly::FS1R
