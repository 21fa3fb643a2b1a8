#pragma once

#include <cstdint>
#include <string>

namespace zv {

// A hardware MIDI controller that a control can be bound to in learn mode. A small stand-in
// with only what the controls show; the MIDI-map model brings the full type.
struct MidiControl {
  enum class Kind : std::uint8_t { cc, nrpn, rpn };
  Kind kind = Kind::cc;
  std::uint8_t channel = 0;
  std::uint16_t number = 0;

  static MidiControl cc(std::uint8_t channel, std::uint8_t number) { return {Kind::cc, channel, number}; }
  static MidiControl nrpn(std::uint8_t channel, std::uint16_t number) { return {Kind::nrpn, channel, number}; }
  static MidiControl rpn(std::uint8_t channel, std::uint16_t number) { return {Kind::rpn, channel, number}; }

  /// "CC 74", "NRPN 1024", "RPN 0": the channel is not part of it.
  std::string displayName() const {
    const char* prefix = kind == Kind::cc ? "CC " : kind == Kind::nrpn ? "NRPN " : "RPN ";
    return prefix + std::to_string(number);
  }
  friend bool operator==(const MidiControl&, const MidiControl&) = default;
};

}  // namespace zv
