/*
 * Converts MIDI-learn maps to and from JSON through `to_json` and `from_json` overloads, which
 * nlohmann::json finds by argument-dependent lookup. Writing a map nests its input, which nests
 * its control and encoding; reading follows the same keys back and throws when one is missing.
 * Input and output ranges share one pair of helpers, so both have the same form and the same
 * checks.
 */
#include "ZVCore/Modules/MidiMap.h"

#include <array>
#include <limits>
#include <nlohmann/json.hpp>
#include <string_view>

namespace zv {

namespace {

using Encoding = MidiMap::Input::Encoding;
using nlohmann::json;

// In the order of the enumerators, since a key's position is the enum value in both directions:
// `relTwosComp` is 3, and so is its key's index.
constexpr std::array<std::string_view, 5> encodingKeys{"absCoarse", "absFine", "incDec", "relTwosComp", "relBinOff"};

template <class T>
json rangeJSON(const ClosedRange<T>& range) {
  return json::array({range.lo, range.hi});
}

template <class T>
ClosedRange<T> readRange(const json& j) {
  if (!j.is_array() || j.size() != 2 || !j[0].is_number_integer() || !j[1].is_number_integer()) {
    throw ZVError::error("A range is an array of two integers: " + j.dump());
  }
  // Each bound is compared in 64 bits before it is narrowed, so 40000 in a 16-bit range throws
  // instead of wrapping to a negative number.
  auto bound = [&](const json& v) {
    // Unsigned JSON integers above the signed range are refused too.
    if (v.is_number_unsigned() && v.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) {
      throw ZVError::error("Range bound out of range: " + j.dump());
    }
    const auto wide = v.get<std::int64_t>();
    if (wide < std::numeric_limits<T>::min() || wide > std::numeric_limits<T>::max()) {
      throw ZVError::error("Range bound out of range: " + j.dump());
    }
    return static_cast<T>(wide);
  };
  ClosedRange<T> range{bound(j[0]), bound(j[1])};
  // Equal bounds pass, so a range of one value can be read.
  if (range.lo > range.hi) throw ZVError::error("Range with its lower bound above its upper: " + j.dump());
  return range;
}

}  // namespace

void to_json(json& j, const Encoding& encoding) {
  j = json::object();
  j[std::string(encodingKeys[static_cast<std::size_t>(encoding)])] = json::object();
}

void from_json(const json& j, Encoding& encoding) {
  if (!j.is_object() || j.size() != 1) throw ZVError::error("Invalid number of keys found, expected one.");
  const auto& key = j.begin().key();
  // The key alone picks the case; what it holds is not looked at.
  for (std::size_t k = 0; k < encodingKeys.size(); ++k) {
    if (key == encodingKeys[k]) {
      encoding = static_cast<Encoding>(k);
      return;
    }
  }
  throw ZVError::error("Unknown encoding: " + key);
}

void to_json(json& j, const MidiMap::Input& input) {
  j = json{{"midiCtrl", input.midiCtrl}, {"encoding", input.encoding}, {"range", rangeJSON(input.range)}};
}

void from_json(const json& j, MidiMap::Input& input) {
  input.midiCtrl = j.at("midiCtrl").get<MidiControl>();
  input.encoding = j.at("encoding").get<Encoding>();
  input.range = readRange<std::int16_t>(j.at("range"));
}

void to_json(json& j, const MidiMap& map) {
  j = json{{"input", map.input}, {"path", map.path}, {"outputRange", rangeJSON(map.outputRange)}};
}

void from_json(const json& j, MidiMap& map) {
  map.input = j.at("input").get<MidiMap::Input>();
  map.path = j.at("path").get<SynthPath>();
  map.outputRange = readRange<std::int64_t>(j.at("outputRange"));
}

}  // namespace zv
