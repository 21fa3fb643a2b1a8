// The incoming MIDI byte parser: bytes arrive in packets of any size; whatever they hold, every
// message that comes out is whole and no sysex message outgrows the limit.

#include "FuzzTarget.h"
#include "ZVCore/Midi/SysexAccumulator.h"

ZV_FUZZ_TARGET(midi_byte_parser) {
  if (input.empty()) return;
  // A small limit reaches the overflow path without megabytes of input.
  constexpr std::size_t limit = 512;
  zv::SysexAccumulator accumulator(limit);
  // The first byte sets the packet size, the rest is the stream.
  const std::size_t packet = static_cast<std::size_t>(input[0] % 64) + 1;
  const auto stream = input.subspan(1);
  for (std::size_t at = 0; at < stream.size(); at += packet) {
    for (const auto& m : accumulator.parse(stream.subspan(at, std::min(packet, stream.size() - at)))) {
      const zv::Bytes bytes = m.bytes();
      ZV_FUZZ_CHECK(!bytes.empty() && bytes.front() >= 0x80);
      if (const auto* sysex = m.sysexBytes()) {
        ZV_FUZZ_CHECK(sysex->size() <= limit);
        ZV_FUZZ_CHECK(sysex->size() >= 2 && sysex->front() == 0xF0 && sysex->back() == 0xF7);
      }
    }
  }
}
