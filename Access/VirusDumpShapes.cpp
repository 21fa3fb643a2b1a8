// What a file of Virus data is made of: dumps of the kinds its truss holds, as many as it holds.
// Files of the same length are common among synthesizers; the dump's header tells them apart.

#include <cstdint>
#include <utility>
#include <vector>

#include "Access/Virus.h"
#include "ZVAPI/Trusses/SysexShape.h"

namespace Access {

using namespace zv;

SysexMessageShape virusDumpShape(std::uint8_t command, int size) {
  std::vector<SysexByte> header(virusSysexHeader().begin(), virusSysexHeader().end());
  header.push_back(SysexByte::anyData());
  header.push_back(command);
  return {.header = std::move(header), .sizes = {size}};
}

ValidBundle virusDumpsValidity(int size, int count, std::vector<SysexMessageShape> kinds) {
  return validBundleWithShape(ValidBundle::size(size), {.kinds = std::move(kinds), .messageCounts = {count}});
}

ValidBundle virusBankValidity(int size, int count, SysexMessageShape kind) {
  return validBundleWithSlots(virusDumpsValidity(size * count, count, {std::move(kind)}), count, slotInByte(8));
}

}  // namespace Access
