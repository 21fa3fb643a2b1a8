#pragma once

// The lists a partial of the D-50 family and of the LA family read alike: the key follow steps
// of pitch and filter and the 128 bias points. Kept once here so the two families' texts cannot
// drift apart.

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ZVAPI/Parameters/Parm.h"

namespace Velkor {

/// The pitch key follow steps; the filter's are the same 15 without "s1" and "s2".
inline constexpr std::array<std::string_view, 17> partialPitchKeyFollowTexts{
    "-1", "-1/2", "-1/4", "0", "1/8", "1/4", "3/8", "1/2", "5/8", "3/4", "7/8", "1", "5/4", "3/2", "2", "s1", "s2"};
inline constexpr std::span<const std::string_view> partialFilterKeyFollowTexts{partialPitchKeyFollowTexts.data(), 15};

/// The 128 bias points: below 64 "<" and a note from A1 up to C7, from 64 on ">" and the same
/// notes again ("<A1" ... "<C7", ">A1" ... ">C7").
inline const zv::OptionMap& partialBiasPointOptions() {
  static const zv::OptionMap options = [] {
    constexpr std::array<std::string_view, 12> notes{"A", "A#", "B", "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#"};
    std::vector<std::string> texts;
    for (const char* side : {"<", ">"}) {
      for (int k = 0; k < 64; ++k) {
        texts.push_back(side + std::string(notes[static_cast<std::size_t>(k % 12)]) + std::to_string((k + 9) / 12 + 1));
      }
    }
    return zv::ParmSpan::makeOptions(texts);
  }();
  return options;
}

}  // namespace Velkor
