// The volca FM2's message frame and dump builders.

#include <cstdint>

#include "Drell/VolcaFM/VolcaFM2.h"
#include "ZVAPI/Vocabulary/ByteTransform.h"

namespace Drell::VolcaFM2 {

using namespace zv;
using FM2Frame = ByteTransform;

ToMidiFn<Bytes> sysex(ByteTransform t) {
  return ToMidiFn<Bytes>::pipe(FM2Frame::const_({0x00, 0x01, 0x2F}) + std::move(t), ToMidiFn<Bytes>::drellSyx(FM2Frame::chan(0)));
}

// Six header bytes, one function byte and F7 around the packed data.
ToMidiFn<Bytes> dumpMsg(const Bytes& prefix, int msgCount) {
  return sysex(FM2Frame::const_(prefix) + (FM2Frame::pack78() >> FM2Frame::bytes(0, msgCount - 8)));
}

ToMidiFn<Bytes> slotDumpMsg(int location, std::uint8_t cmd, int msgCount) {
  return dumpMsg({cmd, static_cast<std::uint8_t>(location & 0xFF)}, msgCount);
}

}  // namespace Drell::VolcaFM2
