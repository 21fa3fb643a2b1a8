/*
 * Finds sysex messages in raw bytes by their F0 and F7 markers and hands them out as copies or
 * views, working from index ranges that end one past the F7.
 */
#include "ZVAPI/SysexParser.h"

#include <optional>

namespace zv {

std::vector<IndexRange> sysexMessageRanges(std::span<const std::uint8_t> bytes) {
  std::vector<IndexRange> ranges;
  std::optional<std::size_t> open;
  for (std::size_t k = 0; k < bytes.size(); ++k) {
    if (bytes[k] == 0xF0) {
      // A new F0 drops an unfinished message, so 01 F0 05 F0 06 F7 gives the single range 3 to 6.
      // A stray F7 and an unclosed tail give nothing.
      open = k;
    } else if (bytes[k] == 0xF7 && open) {
      ranges.push_back({*open, k + 1});
      open.reset();
    }
  }
  return ranges;
}

MidiMessage SysexParser::operator[](std::size_t k) const {
  const auto& r = messageRanges_.at(k);
  return MidiMessage::sysex(Bytes(bytes_.begin() + static_cast<std::ptrdiff_t>(r.start),
                                  bytes_.begin() + static_cast<std::ptrdiff_t>(r.end)));
}

std::vector<MidiMessage> SysexParser::messages() const {
  std::vector<MidiMessage> out;
  out.reserve(size());
  for (std::size_t k = 0; k < size(); ++k) out.push_back((*this)[k]);
  return out;
}

std::vector<MidiMessage> SysexParser::midiMessages(const Bytes& bytes) {
  std::vector<MidiMessage> out;
  for (const auto& r : sysexMessageRanges(bytes)) {
    out.push_back(MidiMessage::sysex(Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(r.start),
                                           bytes.begin() + static_cast<std::ptrdiff_t>(r.end))));
  }
  return out;
}

Bytes SysexData::operator[](std::size_t k) const {
  auto v = view(k);
  return Bytes(v.begin(), v.end());
}

// Points into *data_ without copying, so the span must not outlive those bytes; operator[] gives a
// copy that may.
std::span<const std::uint8_t> SysexData::view(std::size_t k) const {
  const auto& r = messageRanges_.at(k);
  return std::span<const std::uint8_t>(*data_).subspan(r.start, r.size());
}

}  // namespace zv
