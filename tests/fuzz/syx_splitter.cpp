// The `.syx` splitter: every range is one whole message, nothing else is taken, the ranges are
// the ones a plain byte-by-byte reading finds, and the messages split again from their own
// bytes are the same messages.

#include <optional>

#include "FuzzTarget.h"
#include "ZVAPI/Midi/SysexParser.h"

namespace {

/// The rule read one byte at a time: an F0 opens a message (a later one abandons it), an F7
/// closes the open one.
std::vector<zv::IndexRange> rangesByteByByte(zv::fuzz::Input input) {
  std::vector<zv::IndexRange> ranges;
  std::optional<std::size_t> open;
  for (std::size_t k = 0; k < input.size(); ++k) {
    if (input[k] == 0xF0) {
      open = k;
    } else if (input[k] == 0xF7 && open) {
      ranges.push_back({*open, k + 1});
      open.reset();
    }
  }
  return ranges;
}

}  // namespace

ZV_FUZZ_TARGET(syx_splitter) {
  const auto ranges = zv::sysexMessageRanges(input);
  ZV_FUZZ_CHECK(ranges == rangesByteByByte(input));
  std::size_t after = 0;
  zv::Bytes joined;
  for (const auto& r : ranges) {
    ZV_FUZZ_CHECK(r.start >= after && r.end > r.start + 1 && r.end <= input.size());
    ZV_FUZZ_CHECK(input[r.start] == 0xF0 && input[r.end - 1] == 0xF7);
    for (std::size_t k = r.start + 1; k + 1 < r.end; ++k) ZV_FUZZ_CHECK(input[k] != 0xF0 && input[k] != 0xF7);
    joined.insert(joined.end(), input.begin() + static_cast<std::ptrdiff_t>(r.start), input.begin() + static_cast<std::ptrdiff_t>(r.end));
    after = r.end;
  }
  const zv::Bytes bytes(input.begin(), input.end());
  const zv::SysexParser parser(bytes);
  const zv::SysexData data(bytes);
  ZV_FUZZ_CHECK(parser.size() == ranges.size() && data.size() == ranges.size());
  const auto messages = parser.messages();
  for (std::size_t k = 0; k < messages.size(); ++k) ZV_FUZZ_CHECK(*messages[k].sysexBytes() == data[k]);
  ZV_FUZZ_CHECK(zv::SysexParser::midiMessages(joined) == messages);
}
