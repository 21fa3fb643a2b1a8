#pragma once

#include <cstddef>
#include <iterator>
#include <memory>
#include <span>
#include <vector>

#include "ZVAPI/Midi/MidiMessage.h"
#include "ZVAPI/Vocabulary/Bytes.h"

namespace zv {

/// The most bytes one incoming system exclusive message, one fetch's data or one `.syx` file
/// may take. An instrument's largest dumps are a few hundred kilobytes; anything past this is
/// a device that never ends its message or a file that is not sysex data, and holding on to
/// it would only exhaust memory.
inline constexpr std::size_t maxIncomingSysexBytes = 4 * 1024 * 1024;

/// A half-open range of positions in a byte buffer.
struct IndexRange {
  std::size_t start = 0;
  std::size_t end = 0;
  std::size_t size() const { return end - start; }
  bool operator==(const IndexRange&) const = default;
};

/// Finds the sysex messages in a buffer: an F0 opens a message (a later F0 abandons the
/// open one), an F7 closes it; everything else outside a message, and an unterminated
/// message at the end, is dropped. Bytes inside a message are not examined.
std::vector<IndexRange> sysexMessageRanges(std::span<const std::uint8_t> bytes);
/// The bytes of those messages where they lie in the buffer: what `SysexParser` would copy out,
/// for readers that only look.
std::vector<ByteSpan> sysexMessageViews(ByteSpan bytes);
/// The bytes of a file with what lies outside every sysex message passed over: bytes before the
/// first F0, between an F7 and the next F0, and after the last F7 (a capture of an instrument's
/// dump often carries controller or clock bytes between its messages). A message begun and not
/// ended keeps its bytes, so that a file cut short is still judged as it is; so does a file
/// without any F0, which holds no message to keep.
Bytes sysexFileMessages(ByteSpan bytes);

/// Positions 0..<n over a container with `operator[]`, yielding its elements by value.
template <class Container, class Value>
class IndexedIterator {
 public:
  using value_type = Value;
  using difference_type = std::ptrdiff_t;
  using iterator_category = std::input_iterator_tag;
  IndexedIterator() = default;
  IndexedIterator(const Container* c, std::size_t k) : c_(c), k_(k) {}
  Value operator*() const { return (*c_)[k_]; }
  IndexedIterator& operator++() {
    ++k_;
    return *this;
  }
  IndexedIterator operator++(int) {
    auto old = *this;
    ++k_;
    return old;
  }
  bool operator==(const IndexedIterator& o) const { return k_ == o.k_; }

 private:
  const Container* c_ = nullptr;
  std::size_t k_ = 0;
};

/// The sysex messages of a byte buffer, as MIDI messages.
class SysexParser {
 public:
  explicit SysexParser(Bytes bytes) : bytes_(std::move(bytes)), messageRanges_(sysexMessageRanges(bytes_)) {}

  const Bytes& bytes() const noexcept { return bytes_; }
  const std::vector<IndexRange>& messageRanges() const noexcept { return messageRanges_; }

  std::size_t size() const noexcept { return messageRanges_.size(); }
  bool empty() const noexcept { return messageRanges_.empty(); }
  /// The sysex message at a position (F0 and F7 included).
  MidiMessage operator[](std::size_t k) const;
  IndexedIterator<SysexParser, MidiMessage> begin() const { return {this, 0}; }
  IndexedIterator<SysexParser, MidiMessage> end() const { return {this, size()}; }
  std::vector<MidiMessage> messages() const;

  static std::vector<MidiMessage> midiMessages(const Bytes& bytes);

 private:
  Bytes bytes_;
  std::vector<IndexRange> messageRanges_;
};

/// A buffer shared by its holders, with the ranges of its sysex messages.
class SysexData {
 public:
  explicit SysexData(Bytes data)
      : data_(std::make_shared<const Bytes>(std::move(data))), messageRanges_(sysexMessageRanges(*data_)) {}

  const Bytes& data() const noexcept { return *data_; }
  const std::vector<IndexRange>& messageRanges() const noexcept { return messageRanges_; }

  std::size_t startIndex() const noexcept { return 0; }
  std::size_t endIndex() const noexcept { return messageRanges_.size(); }
  std::size_t index(std::size_t after) const noexcept { return after + 1; }
  std::size_t size() const noexcept { return messageRanges_.size(); }
  bool empty() const noexcept { return messageRanges_.empty(); }
  /// The bytes of the message at a position.
  Bytes operator[](std::size_t k) const;
  /// The message at a position without copying; valid while this object lives.
  std::span<const std::uint8_t> view(std::size_t k) const;
  IndexedIterator<SysexData, Bytes> begin() const { return {this, 0}; }
  IndexedIterator<SysexData, Bytes> end() const { return {this, size()}; }

 private:
  std::shared_ptr<const Bytes> data_;
  std::vector<IndexRange> messageRanges_;
};

}  // namespace zv
