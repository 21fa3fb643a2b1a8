/*
 * Finds the system exclusive messages in a byte buffer and hands them out as positions, views or
 * copies. One scan decides where messages lie, and the parser and the views rest on its ranges,
 * which fit only the buffer they were taken from. The file filter walks the bytes itself, since it
 * must keep an unfinished message that the scan drops.
 */
#include "ZVAPI/Midi/SysexParser.h"

#include <cstring>

namespace zv {

std::vector<IndexRange> sysexMessageRanges(std::span<const std::uint8_t> bytes) {
  // Each F7 closes the last F0 since the previous F7, if there is one: found with memchr and
  // memrchr rather than by testing every byte, since every file read and every bank written
  // back passes through here.
  std::vector<IndexRange> ranges;
  const std::uint8_t* data = bytes.data();
  const std::size_t n = bytes.size();
  std::size_t from = 0;
  while (from < n) {
    const auto* close = static_cast<const std::uint8_t*>(std::memchr(data + from, 0xF7, n - from));
    if (!close) break;
    const auto end = static_cast<std::size_t>(close - data);
    // Searching backwards finds the latest F0: in F0 01 F0 02 F7 the range is 2 to 5, and the
    // first F0 is abandoned.
    if (const auto* open = static_cast<const std::uint8_t*>(memrchr(data + from, 0xF0, end - from))) {
      ranges.push_back({static_cast<std::size_t>(open - data), end + 1});
    }
    // Going on after the F7 keeps the ranges in order and free of overlap.
    from = end + 1;
  }
  return ranges;
}

MidiMessage SysexParser::operator[](std::size_t k) const {
  // `at` throws `std::out_of_range` for a position past the last message.
  const auto& r = messageRanges_.at(k);
  return MidiMessage::sysex(Bytes(bytes_.begin() + static_cast<std::ptrdiff_t>(r.start),
                                  bytes_.begin() + static_cast<std::ptrdiff_t>(r.end)));
}

std::vector<ByteSpan> sysexMessageViews(ByteSpan bytes) {
  const auto ranges = sysexMessageRanges(bytes);
  std::vector<ByteSpan> views;
  views.reserve(ranges.size());
  // The views borrow the caller's buffer, which must outlive them.
  for (const auto& r : ranges) views.push_back(bytes.subspan(r.start, r.size()));
  return views;
}

Bytes sysexFileMessages(ByteSpan bytes) {
  Bytes out;
  bool inMessage = false;
  bool sawStart = false;
  for (const std::uint8_t b : bytes) {
    if (b == 0xF0) {
      inMessage = true;
      sawStart = true;
    }
    if (inMessage) out.push_back(b);
    // Cleared only after the byte is stored, so the closing F7 is kept.
    if (b == 0xF7) inMessage = false;
  }
  if (!sawStart) return Bytes(bytes.begin(), bytes.end());
  return out;
}

std::vector<MidiMessage> SysexParser::messages() const {
  std::vector<MidiMessage> out;
  out.reserve(size());
  for (std::size_t k = 0; k < size(); ++k) out.push_back((*this)[k]);
  return out;
}

std::vector<MidiMessage> SysexParser::midiMessages(const Bytes& bytes) {
  const auto ranges = sysexMessageRanges(bytes);
  std::vector<MidiMessage> out;
  out.reserve(ranges.size());
  for (const auto& r : ranges) {
    out.push_back(MidiMessage::sysex(Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(r.start),
                                           bytes.begin() + static_cast<std::ptrdiff_t>(r.end))));
  }
  return out;
}

Bytes SysexData::operator[](std::size_t k) const {
  auto v = view(k);
  return Bytes(v.begin(), v.end());
}

std::span<const std::uint8_t> SysexData::view(std::size_t k) const {
  const auto& r = messageRanges_.at(k);
  return std::span<const std::uint8_t>(*data_).subspan(r.start, r.size());
}

}  // namespace zv
