/*
 * Builds the header pattern shared by this library's messages, with the channel left open, and
 * turns one such pattern into a check for data of exactly one message.
 */
#include "Drell/DrellSysex.h"

#include <utility>

namespace Drell {

zv::SysexMessageShape messageShape(std::initializer_list<zv::SysexByte> afterChannel, std::vector<int> sizes) {
  std::vector<zv::SysexByte> header{0xF0, 0x42, zv::SysexByte::highNibble(0x30)};
  header.insert(header.end(), afterChannel.begin(), afterChannel.end());
  return {.header = std::move(header), .sizes = std::move(sizes)};
}

zv::ValidBundle oneMessageValidity(zv::SysexMessageShape kind) {
  // The sizes are copied out first, because kind is moved from in the next statement.
  auto sizes = kind.sizes;
  return zv::validBundleWithShape(zv::ValidBundle::sizes(sizes), {.kinds = {std::move(kind)}, .messageCounts = {1}});
}

}  // namespace Drell
