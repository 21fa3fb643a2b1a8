#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include "ZVAPI/Vocabulary/Bytes.h"

namespace zv {

/// One MIDI message. Channels are 0-based.
struct MidiMessage {
  struct NoteOff { std::uint8_t channel, note, velocity; bool operator==(const NoteOff&) const = default; };
  struct NoteOn { std::uint8_t channel, note, velocity; bool operator==(const NoteOn&) const = default; };
  struct PolyAftertouch { std::uint8_t channel, note, pressure; bool operator==(const PolyAftertouch&) const = default; };
  struct CC { std::uint8_t channel, number, value; bool operator==(const CC&) const = default; };
  struct PgmChange { std::uint8_t channel, value; bool operator==(const PgmChange&) const = default; };
  struct ChannelPressure { std::uint8_t channel, pressure; bool operator==(const ChannelPressure&) const = default; };
  struct PitchBend { std::uint8_t channel; std::uint16_t value; bool operator==(const PitchBend&) const = default; };
  struct Sysex { Bytes bytes; bool operator==(const Sysex&) const = default; };
  struct TimeCode { std::uint8_t type; bool operator==(const TimeCode&) const = default; };
  struct SongPosition { std::uint16_t beat; bool operator==(const SongPosition&) const = default; };
  struct SongSelect { std::uint8_t number; bool operator==(const SongSelect&) const = default; };
  struct TuneRequest { bool operator==(const TuneRequest&) const = default; };
  struct TimingClock { bool operator==(const TimingClock&) const = default; };
  struct Start { bool operator==(const Start&) const = default; };
  struct Continue { bool operator==(const Continue&) const = default; };
  struct Stop { bool operator==(const Stop&) const = default; };
  struct ActiveSensing { bool operator==(const ActiveSensing&) const = default; };
  struct SystemReset { bool operator==(const SystemReset&) const = default; };

  using Case = std::variant<NoteOff, NoteOn, PolyAftertouch, CC, PgmChange, ChannelPressure, PitchBend, Sysex, TimeCode,
                            SongPosition, SongSelect, TuneRequest, TimingClock, Start, Continue, Stop, ActiveSensing,
                            SystemReset>;
  Case value;

  MidiMessage() = default;
  MidiMessage(Case value);
  MidiMessage(const MidiMessage&);
  MidiMessage(MidiMessage&&) noexcept;
  MidiMessage& operator=(const MidiMessage&);
  MidiMessage& operator=(MidiMessage&&) noexcept;
  ~MidiMessage();

  static MidiMessage noteOff(std::uint8_t channel, std::uint8_t note, std::uint8_t velocity);
  static MidiMessage noteOn(std::uint8_t channel, std::uint8_t note, std::uint8_t velocity);
  static MidiMessage polyAftertouch(std::uint8_t channel, std::uint8_t note, std::uint8_t pressure);
  static MidiMessage cc(std::uint8_t channel, std::uint8_t number, std::uint8_t value);
  static MidiMessage pgmChange(std::uint8_t channel, std::uint8_t value);
  static MidiMessage channelPressure(std::uint8_t channel, std::uint8_t pressure);
  static MidiMessage pitchBend(std::uint8_t channel, std::uint16_t value);
  static MidiMessage sysex(Bytes bytes);
  static MidiMessage timeCode(std::uint8_t type);
  static MidiMessage songPosition(std::uint16_t beat);
  static MidiMessage songSelect(std::uint8_t number);
  static MidiMessage tuneRequest();
  static MidiMessage timingClock();
  static MidiMessage start();
  static MidiMessage continue_();
  static MidiMessage stop();
  static MidiMessage activeSensing();
  static MidiMessage systemReset();

  /// The bytes on the wire. Channels are kept to 0-15 and data bytes to 0-127 so that a
  /// bad stored value can never turn into another message; sysex bytes go out as held.
  Bytes bytes() const;
  /// The number of bytes `bytes()` gives, without building them.
  std::size_t count() const;
  /// A copy of a channel message on another channel; other messages unchanged.
  MidiMessage channel(std::uint8_t channel) const;
  /// The channel of a channel message.
  std::optional<std::uint8_t> channel() const;

  bool isSysex() const { return std::holds_alternative<Sysex>(value); }
  /// The held bytes of a sysex message, or null.
  const Bytes* sysexBytes() const {
    const auto* s = std::get_if<Sysex>(&value);
    return s ? &s->bytes : nullptr;
  }

  /// The sysex messages in a buffer, in order.
  static std::vector<MidiMessage> parseAllFrom(const Bytes& bytes);

  bool operator==(const MidiMessage&) const;
};

/// Cuts every data byte of the sysex messages that open with F0 to its low 7 bits: the F0 and
/// a closing F7 stay, so a stored value of 0xF7 or 0xF0 can neither end the message early nor
/// open another. Other messages and sysex bytes without a leading F0 are left as they are.
void keepSysexDataSevenBit(std::vector<MidiMessage>& messages);

}  // namespace zv
