#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <variant>

#include "ZVAPI/Vocabulary/ClosedRange.h"
#include "ZVAPI/Vocabulary/SynthPathItem.h"
#include "ZVCore/Midi/MidiControl.h"

namespace zv {

/// One MIDI-learn map: an incoming control, read with an encoding over an input range, drives
/// one parameter over an output range.
struct MidiMap {
  struct Input {
    /// How a control's value is read. For a plain controller it is not consulted.
    enum class Encoding : std::uint8_t { absCoarse, absFine, incDec, relTwosComp, relBinOff };

    MidiControl midiCtrl;
    Encoding encoding = Encoding::absCoarse;
    /// The incoming values that span the whole output range.
    ClosedRange<std::int16_t> range{0, 127};

    bool operator==(const Input&) const = default;
    auto operator<=>(const Input&) const = default;
  };

  /// One parameter change made from a control event.
  struct Change {
    struct Value {
      struct Abs {
        std::int64_t value;
        bool operator==(const Abs&) const = default;
      };
      struct Rel {
        std::int64_t value;
        bool operator==(const Rel&) const = default;
      };
      std::variant<Abs, Rel> kind;
      static Value abs(std::int64_t value) { return {Abs{value}}; }
      static Value rel(std::int64_t value) { return {Rel{value}}; }
      bool operator==(const Value&) const = default;
    };
    SynthPath path;
    Value value;
    bool operator==(const Change&) const = default;
  };

  Input input;
  /// The mapped parameter, relative to the patch of the setup's editor path.
  SynthPath path;
  ClosedRange<std::int64_t> outputRange{0, 127};

  bool operator==(const MidiMap&) const = default;
  /// Maps live in ordered sets, so their order is fixed.
  auto operator<=>(const MidiMap&) const = default;
};

// "input" {"midiCtrl", "encoding" (an object with one key naming the case, holding an empty
// object), "range" [lo, hi]}, "path", "outputRange" [lo, hi]. Reading checks every range.
void to_json(nlohmann::json& j, const MidiMap::Input::Encoding& encoding);
void from_json(const nlohmann::json& j, MidiMap::Input::Encoding& encoding);
void to_json(nlohmann::json& j, const MidiMap::Input& input);
void from_json(const nlohmann::json& j, MidiMap::Input& input);
void to_json(nlohmann::json& j, const MidiMap& map);
void from_json(const nlohmann::json& j, MidiMap& map);

}  // namespace zv
