// The SY77/TG77 name and picture tables that are made of numbers rather than written out.

#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Omberly/TG77/TG77.h"

namespace Omberly::TG77 {
namespace {

// Numbering starts at 1 because `imageName` adds one: a count of 16 runs from 1 to 16.
std::vector<std::string> images(int count, std::string_view prefix) {
  std::vector<std::string> out;
  out.reserve(static_cast<std::size_t>(count));
  for (int k = 0; k < count; ++k) out.push_back(imageName(k, prefix));
  return out;
}

}  // namespace

// `k` counts from 0: 0 with "tg77-algo-" gives "tg77-algo-1.pdf".
std::string imageName(int k, std::string_view prefix) { return std::string(prefix) + std::to_string(k + 1) + ".pdf"; }

std::string offOrNumber(int n) { return n == 0 ? "Off" : std::to_string(n); }

// A name's position is its source number, so the order must not change.
const std::vector<std::string>& ctrlSourceNames() {
  static const std::vector<std::string> list = [] {
    std::vector<std::string> out;
    // Sources 0-120 are MIDI controllers by number; 121 stands for aftertouch.
    for (int k = 0; k <= 120; ++k) out.push_back("CC " + std::to_string(k));
    // The 121 names before it occupy 0-120, which puts this one at 121.
    out.emplace_back("Aftertouch");
    return out;
  }();
  return list;
}

// The two internal tunings come first, so entry n of `microTuningNames` stands at n + 2.
const std::vector<std::string>& microNames() {
  static const std::vector<std::string> list = [] {
    std::vector<std::string> out{"Internal 1", "Internal 2"};
    for (auto name : microTuningNames) out.emplace_back(name);
    return out;
  }();
  return list;
}

// Nine names: position 0 is "Off" and positions 1-8 are the outputs of the same number.
const std::vector<std::string>& outSelectNames() {
  static const std::vector<std::string> list = [] {
    std::vector<std::string> out;
    for (int k = 0; k <= 8; ++k) out.push_back(offOrNumber(k));
    return out;
  }();
  return list;
}

// Positions count from 0 and names from 1: position 127 is "Wave 128".
const std::vector<std::string>& cardWaveNames() {
  static const std::vector<std::string> list = [] {
    std::vector<std::string> out;
    for (int k = 0; k < 128; ++k) out.push_back("Wave " + std::to_string(k + 1));
    return out;
  }();
  return list;
}

// A map rather than a list because the values have gaps: 1, 3-5 and 9 have no entry. The keys are
// the option values, so they must not be renumbered.
const std::map<int, std::string>& opSrcOptions() {
  static const std::map<int, std::string> map{{0, "Off"}, {2, "AWM"}, {6, "FB1"}, {7, "FB2"}, {8, "FB3"}, {10, "Noise"}};
  return map;
}

const std::vector<std::string>& algoImages() {
  static const std::vector<std::string> list = images(45, "tg77-algo-");
  return list;
}

const std::vector<std::string>& fmWaveImages() {
  static const std::vector<std::string> list = images(16, "tg77-fm-wave-");
  return list;
}

// The picture's position is the mode's value, as the multi's `fx/mode` parameter uses this list
// for its options.
const std::vector<std::string>& fxModeImages() {
  // The effect modes count from 0, unlike the algorithms and waves.
  static const std::vector<std::string> list = [] {
    std::vector<std::string> out;
    for (int k = 0; k < 4; ++k) out.push_back("tg77-fx-mode-" + std::to_string(k) + ".pdf");
    return out;
  }();
  return list;
}

// Always holds a value; the optional is only the type handed out.
const std::optional<std::string>& pictureFolder() {
  static const std::optional<std::string> folder = std::string("Omberly");
  return folder;
}

}  // namespace Omberly::TG77
