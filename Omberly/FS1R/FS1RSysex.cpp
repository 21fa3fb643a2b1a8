// The three message forms every FS1R description builds on.

#include "Omberly/FS1R/FS1R.h"
#include "ZVAPI/Midi/ToMidiFn.h"
#include "ZVAPI/Vocabulary/ByteTransform.h"

namespace Omberly::FS1R {

using namespace zv;
using T = ByteTransform;

namespace {
constexpr std::uint8_t model = 0x5E;
}  // namespace

const ByteTransform& deviceByte() {
  // A device number the status byte cannot hold would turn a dump into another message: such
  // a number goes out as device 0.
  static const ByteTransform t = T::e(EditorValueTransform::value({sp::global}, {sp::deviceId}, 0), [](int v) {
    return Bytes{static_cast<std::uint8_t>(v >= 0 && v <= 15 ? v : 0)};
  });
  return t;
}

SysexMessageShape dumpShape(std::initializer_list<SysexByte> countAndAddress, std::vector<int> sizes) {
  std::vector<SysexByte> header{0xF0, 0x43, SysexByte::highNibble(0x00), model};
  header.insert(header.end(), countAndAddress.begin(), countAndAddress.end());
  return {.header = std::move(header), .sizes = std::move(sizes)};
}

ToMidiFn<Bytes> bulkToMidi(const Bytes& address) {
  return ToMidiFn<Bytes>::ombCmd(deviceByte() + T::const_({model}), T::countDecomp(2) + T::const_(address) + T::ident());
}

ToMidiFn<Bytes> paramToMidi(const Bytes& address, int value) {
  Bytes payload{model};
  payload.insert(payload.end(), address.begin(), address.end());
  payload.push_back(static_cast<std::uint8_t>((value >> 7) & 0x7F));
  payload.push_back(static_cast<std::uint8_t>(value & 0x7F));
  return ToMidiFn<Bytes>::ombParm(deviceByte(), T::const_(std::move(payload)));
}

}  // namespace Omberly::FS1R
