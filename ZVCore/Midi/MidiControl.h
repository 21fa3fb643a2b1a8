#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <variant>

#include "ZVAPI/Vocabulary/OutOfLineMembers.h"

namespace zv {

/// One physical control of an outside MIDI controller: a plain control change, or a 14-bit
/// NRPN or RPN parameter number, on a 0-based channel. A cc and an nrpn with the same channel
/// and number are different controls.
struct MidiControl {
  struct CC {
    std::uint8_t channel;
    std::uint8_t number;
    auto operator<=>(const CC&) const = default;
  };
  struct NRPN {
    std::uint8_t channel;
    std::uint16_t number;
    auto operator<=>(const NRPN&) const = default;
  };
  struct RPN {
    std::uint8_t channel;
    std::uint16_t number;
    auto operator<=>(const RPN&) const = default;
  };
  using Case = std::variant<CC, NRPN, RPN>;
  Case value;
  MidiControl(Case value);
  ZV_OUT_OF_LINE_MEMBERS(MidiControl);

  static MidiControl cc(std::uint8_t channel, std::uint8_t number);
  static MidiControl nrpn(std::uint8_t channel, std::uint16_t number);
  static MidiControl rpn(std::uint8_t channel, std::uint16_t number);

  bool isCC() const { return std::holds_alternative<CC>(value); }
  std::uint8_t channel() const;
  std::uint16_t number() const;

  /// "CC 7", "NRPN 130", "RPN 0": the channel is not part of it.
  std::string displayName() const;

  bool operator==(const MidiControl&) const;
  /// By case (cc, nrpn, rpn), then channel, then number.
  auto operator<=>(const MidiControl&) const = default;

  std::size_t hash() const noexcept {
    return (value.index() << 24) ^ (static_cast<std::size_t>(channel()) << 16) ^ number();
  }
};

/// An object with exactly one key, "cc", "nrpn" or "rpn", holding "channel" and "number".
/// Reading ignores other keys, and fails with "Invalid number of keys found, expected one."
/// when none or more than one of the three is there.
void to_json(nlohmann::json& j, const MidiControl& ctrl);
void from_json(const nlohmann::json& j, MidiControl& ctrl);

/// One movement of a control.
struct MidiControlEvent {
  struct Value {
    /// A plain controller's 7-bit value, or an NRPN/RPN data entry MSB × 128.
    struct Coarse {
      std::uint16_t value;
      bool operator==(const Coarse&) const = default;
    };
    /// An NRPN/RPN data entry: the last MSB × 128 + the LSB.
    struct Fine {
      std::uint16_t value;
      bool operator==(const Fine&) const = default;
    };
    struct Inc {
      bool operator==(const Inc&) const = default;
    };
    struct Dec {
      bool operator==(const Dec&) const = default;
    };
    using Kind = std::variant<Coarse, Fine, Inc, Dec>;
    Kind kind;

    Value(Kind kind);
    ZV_OUT_OF_LINE_MEMBERS(Value);

    static Value coarse(std::uint16_t value);
    static Value fine(std::uint16_t value);
    static Value inc();
    static Value dec();

    template <class Case>
    const Case* as() const {
      return std::get_if<Case>(&kind);
    }
    bool operator==(const Value&) const;
  };

  MidiControl ctrl;
  Value value;

  bool operator==(const MidiControlEvent&) const = default;
};

/// "NRPN 130 coarse 12800" and the like, for failures and logs.
std::string describe(const MidiControlEvent& event);

}  // namespace zv

template <>
struct std::hash<zv::MidiControl> {
  std::size_t operator()(const zv::MidiControl& ctrl) const noexcept { return ctrl.hash(); }
};
