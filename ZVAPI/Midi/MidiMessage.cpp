/*
 * Turns message values into wire bytes and back into facts about them, such as length and channel.
 * The factories store whatever numbers they are given, and limits are applied only when bytes()
 * encodes the message. Each query visits the variant, so the cases handled in bytes(), count() and
 * the two channel() methods have to stay in step. Splitting a raw buffer into messages is left to
 * SysexParser, while keepSysexDataSevenBit edits held sysex bytes in place.
 */
#include "ZVAPI/Midi/MidiMessage.h"

#include <type_traits>

#include "ZVAPI/Midi/SysexParser.h"
#include "ZVAPI/Vocabulary/Overloaded.h"

namespace zv {
namespace {

// The mask protects the high nibble, which holds the message kind: without it, channel 16 on base
// 0x80 would give 0x90, a note on. With it, that channel becomes 0.
std::uint8_t status(std::uint8_t base, std::uint8_t channel) { return static_cast<std::uint8_t>(base | (channel & 0x0F)); }
std::uint8_t data(std::uint8_t byte) { return static_cast<std::uint8_t>(byte & 0x7F); }
// Low half of a 14-bit value, sent before the high half. A beat of 300 is 2 * 128 + 44, so it goes
// out as 44, then 2.
std::uint8_t lsb7(std::uint16_t v) { return static_cast<std::uint8_t>(v & 0x7F); }
// Bits above the fourteenth are lost: 16384 encodes as 0, 0, just like zero.
std::uint8_t msb7(std::uint16_t v) { return static_cast<std::uint8_t>((v >> 7) & 0x7F); }

}  // namespace

// There is no catch-all lambda here, so a case added to the variant does not compile until it is
// given an encoding.
Bytes MidiMessage::bytes() const {
  return std::visit(
      Overloaded{
          [](const NoteOff& m) { return Bytes{status(0x80, m.channel), data(m.note), data(m.velocity)}; },
          [](const NoteOn& m) { return Bytes{status(0x90, m.channel), data(m.note), data(m.velocity)}; },
          [](const PolyAftertouch& m) { return Bytes{status(0xA0, m.channel), data(m.note), data(m.pressure)}; },
          [](const CC& m) { return Bytes{status(0xB0, m.channel), data(m.number), data(m.value)}; },
          [](const PgmChange& m) { return Bytes{status(0xC0, m.channel), data(m.value)}; },
          [](const ChannelPressure& m) { return Bytes{status(0xD0, m.channel), data(m.pressure)}; },
          [](const PitchBend& m) { return Bytes{status(0xE0, m.channel), lsb7(m.value), msb7(m.value)}; },
          [](const Sysex& m) { return m.bytes; },
          [](const TimeCode& m) { return Bytes{0xF1, data(m.type)}; },
          [](const SongPosition& m) { return Bytes{0xF2, lsb7(m.beat), msb7(m.beat)}; },
          [](const SongSelect& m) { return Bytes{0xF3, data(m.number)}; },
          [](const TuneRequest&) { return Bytes{0xF6}; },
          [](const TimingClock&) { return Bytes{0xF8}; },
          [](const Start&) { return Bytes{0xFA}; },
          [](const Continue&) { return Bytes{0xFB}; },
          [](const Stop&) { return Bytes{0xFC}; },
          [](const ActiveSensing&) { return Bytes{0xFE}; },
          [](const SystemReset&) { return Bytes{0xFF}; },
      },
      value);
}

// Has to agree with bytes() for each case, since joinedBytes sizes its buffer from it. The
// catch-all returns 1, so a new message longer than one byte needs its own line here; the compiler
// will not ask for it. The return types are spelled out because std::visit needs the same type
// from each lambda.
std::size_t MidiMessage::count() const {
  return std::visit(Overloaded{
                        [](const NoteOff&) -> std::size_t { return 3; },
                        [](const NoteOn&) -> std::size_t { return 3; },
                        [](const PolyAftertouch&) -> std::size_t { return 3; },
                        [](const CC&) -> std::size_t { return 3; },
                        [](const PitchBend&) -> std::size_t { return 3; },
                        [](const SongPosition&) -> std::size_t { return 3; },
                        [](const PgmChange&) -> std::size_t { return 2; },
                        [](const ChannelPressure&) -> std::size_t { return 2; },
                        [](const TimeCode&) -> std::size_t { return 2; },
                        [](const SongSelect&) -> std::size_t { return 2; },
                        [](const Sysex& m) -> std::size_t { return m.bytes.size(); },
                        [](const auto&) -> std::size_t { return 1; },
                    },
                    value);
}

// Stores ch unmasked: after channel(20), the getter returns 20 while bytes() sends channel 4.
MidiMessage MidiMessage::channel(std::uint8_t ch) const {
  MidiMessage out = *this;
  std::visit(Overloaded{
                 [&](NoteOff& m) { m.channel = ch; },
                 [&](NoteOn& m) { m.channel = ch; },
                 [&](PolyAftertouch& m) { m.channel = ch; },
                 [&](CC& m) { m.channel = ch; },
                 [&](PgmChange& m) { m.channel = ch; },
                 [&](ChannelPressure& m) { m.channel = ch; },
                 [&](PitchBend& m) { m.channel = ch; },
                 [](auto&) {},
             },
             out.value);
  return out;
}

// Gives the stored number, which may lie above 15. Sysex and system messages have no channel and
// give nullopt, so callers must test the result before using it.
std::optional<std::uint8_t> MidiMessage::channel() const {
  return std::visit(Overloaded{
                        [](const NoteOff& m) -> std::optional<std::uint8_t> { return m.channel; },
                        [](const NoteOn& m) -> std::optional<std::uint8_t> { return m.channel; },
                        [](const PolyAftertouch& m) -> std::optional<std::uint8_t> { return m.channel; },
                        [](const CC& m) -> std::optional<std::uint8_t> { return m.channel; },
                        [](const PgmChange& m) -> std::optional<std::uint8_t> { return m.channel; },
                        [](const ChannelPressure& m) -> std::optional<std::uint8_t> { return m.channel; },
                        [](const PitchBend& m) -> std::optional<std::uint8_t> { return m.channel; },
                        [](const auto&) -> std::optional<std::uint8_t> { return std::nullopt; },
                    },
                    value);
}

// Treats each sysex value as one message: an F7 or F0 in the middle counts as data. For example,
// F0 43 F7 85 F7 becomes F0 43 77 05 F7.
void keepSysexDataSevenBit(std::vector<MidiMessage>& messages) {
  for (auto& m : messages) {
    auto* s = std::get_if<MidiMessage::Sysex>(&m.value);
    // The empty test must come before front(), which is undefined on an empty vector.
    if (!s || s->bytes.empty() || s->bytes.front() != 0xF0) continue;
    auto& b = s->bytes;
    // Leaves a closing F7 out of the range. Without one, the last byte is data too and is cut like
    // the rest.
    const std::size_t end = b.size() > 1 && b.back() == 0xF7 ? b.size() - 1 : b.size();
    for (std::size_t k = 1; k < end; ++k) b[k] &= 0x7F;
  }
}

std::vector<MidiMessage> MidiMessage::parseAllFrom(const Bytes& bytes) { return SysexParser::midiMessages(bytes); }

// ---- Out of line so that the files using messages do not instantiate their variant ----

static_assert(std::is_nothrow_move_constructible_v<MidiMessage::Case> && std::is_nothrow_move_assignable_v<MidiMessage::Case>);
// Not explicit, which lets the factories below return a braced case directly.
MidiMessage::MidiMessage(Case v) : value(std::move(v)) {}
MidiMessage::MidiMessage(const MidiMessage&) = default;
// Being noexcept lets a growing std::vector move its messages instead of copying their sysex
// buffers.
MidiMessage::MidiMessage(MidiMessage&&) noexcept = default;
MidiMessage& MidiMessage::operator=(const MidiMessage&) = default;
MidiMessage& MidiMessage::operator=(MidiMessage&&) noexcept = default;
MidiMessage::~MidiMessage() = default;
// Compares the case and its stored fields, not the wire bytes: note ons on channels 1 and 17
// differ, though both encode as channel 1.
bool MidiMessage::operator==(const MidiMessage&) const = default;

MidiMessage MidiMessage::noteOff(std::uint8_t channel, std::uint8_t note, std::uint8_t velocity) {
  return {NoteOff{channel, note, velocity}};
}

MidiMessage MidiMessage::noteOn(std::uint8_t channel, std::uint8_t note, std::uint8_t velocity) {
  return {NoteOn{channel, note, velocity}};
}

MidiMessage MidiMessage::polyAftertouch(std::uint8_t channel, std::uint8_t note, std::uint8_t pressure) {
  return {PolyAftertouch{channel, note, pressure}};
}

MidiMessage MidiMessage::cc(std::uint8_t channel, std::uint8_t number, std::uint8_t value) { return {CC{channel, number, value}}; }

MidiMessage MidiMessage::pgmChange(std::uint8_t channel, std::uint8_t value) { return {PgmChange{channel, value}}; }

MidiMessage MidiMessage::channelPressure(std::uint8_t channel, std::uint8_t pressure) { return {ChannelPressure{channel, pressure}}; }

// Uses the range 0-16383, with 8192 as the centre, which encodes as 0, 64.
MidiMessage MidiMessage::pitchBend(std::uint8_t channel, std::uint16_t value) { return {PitchBend{channel, value}}; }

// Takes over the buffer without looking at its framing; a leading F0 and closing F7 are up to the
// caller.
MidiMessage MidiMessage::sysex(Bytes bytes) { return {Sysex{std::move(bytes)}}; }

MidiMessage MidiMessage::timeCode(std::uint8_t type) { return {TimeCode{type}}; }

MidiMessage MidiMessage::songPosition(std::uint16_t beat) { return {SongPosition{beat}}; }

MidiMessage MidiMessage::songSelect(std::uint8_t number) { return {SongSelect{number}}; }

MidiMessage MidiMessage::tuneRequest() { return {TuneRequest{}}; }

MidiMessage MidiMessage::timingClock() { return {TimingClock{}}; }

MidiMessage MidiMessage::start() { return {Start{}}; }

// The underscore is there because continue is a C++ keyword.
MidiMessage MidiMessage::continue_() { return {Continue{}}; }

MidiMessage MidiMessage::stop() { return {Stop{}}; }

MidiMessage MidiMessage::activeSensing() { return {ActiveSensing{}}; }

MidiMessage MidiMessage::systemReset() { return {SystemReset{}}; }

}  // namespace zv
