/*
 * Builds the frame that FB-01 dumps and changes share, 75 and the channel ahead of a payload, and
 * the matching shape test for received dumps.
 */
#include "Omberly/FB01/FB01Midi.h"

namespace Omberly::FB01 {

using namespace zv;
using T = ByteTransform;

const EditorValueTransform& systemChannel() {
  static const auto value = EditorValueTransform::value({sp::global}, {sp::channel}, 0);
  return value;
}

ToMidiFn<Bytes> sysexData(ByteTransform payload) {
  return (T::const_({0x75}) + T::e(systemChannel()) + std::move(payload)) >> ToMidiFn<Bytes>::ombSyx();
}

// Instruments 0 to 7 give 18 to 1F; the number isn't checked.
ToMidiFn<Bytes> instrumentSysexData(int instrument, ByteTransform payload) {
  return sysexData(T::const_({static_cast<std::uint8_t>(0x18 + instrument)}) + std::move(payload));
}

ValidBundle dumpValidity(std::initializer_list<SysexByte> command, int size) {
  // The fourth byte is the channel, so a dump from any channel fits.
  std::vector<SysexByte> header{0xF0, 0x43, 0x75, SysexByte::anyData()};
  header.insert(header.end(), command.begin(), command.end());
  return validBundleWithShape(ValidBundle::size(size), {.kinds = {{.header = std::move(header), .sizes = {size}}}, .messageCounts = {1}});
}

}  // namespace Omberly::FB01
