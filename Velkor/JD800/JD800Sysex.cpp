// The JD-800's framing and the compact form its multi-block objects travel in.

#include <algorithm>
#include <cstddef>
#include <utility>

#include "Velkor/JD800/JD800.h"
#include "ZVAPI/AddressMap/VelkorSinglePatchTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorSysexTrussWerk.h"

namespace Velkor::JD800 {

using zv::Bytes;
using zv::MidiMessages;
using zv::VelkorAddress;

const zv::VelkorSysexTrussWerk& sysexWerk() {
  static const zv::VelkorSysexTrussWerk werk({0x3D}, 3);
  return werk;
}

BlockMap sortMapByAddress(BlockMap map) {
  std::stable_sort(map.begin(), map.end(),
                   [](const auto& a, const auto& b) { return a.address.intValue() < b.address.intValue(); });
  return map;
}

MidiMessages compactSysexData(const zv::MultiBody& body, int deviceId, VelkorAddress address, const BlockMap& map) {
  Bytes image;
  for (const auto& entry : map) {
    const auto size = static_cast<std::size_t>(std::max(entry.werk.size().intValue(), 0));
    const std::size_t from = image.size();
    image.resize(from + size, 0);
    // A block of the wrong length is cut or padded to its own size: appended as it is, it
    // would move every later block to a wrong address on the instrument.
    if (const auto it = body.find(entry.path); it != body.end()) {
      std::copy_n(it->second.begin(), std::min(size, it->second.size()), image.begin() + static_cast<std::ptrdiff_t>(from));
    }
  }
  MidiMessages out;
  const auto& werk = sysexWerk();
  for (std::size_t n = 0; n < image.size(); n += compactSliceSize) {
    const std::size_t count = std::min<std::size_t>(compactSliceSize, image.size() - n);
    out.push_back(werk.sysexMsg(deviceId, address + VelkorAddress::fromInt(static_cast<std::int64_t>(n)),
                                zv::ByteSpan(image).subspan(n, count)));
  }
  return out;
}

CompactSysexDataFn compactSysexDataFn(const BlockMap& map) {
  return [sorted = sortMapByAddress(map)](const zv::MultiBody& body, int deviceId, VelkorAddress address) {
    return compactSysexData(body, deviceId, address, sorted);
  };
}

}  // namespace Velkor::JD800
