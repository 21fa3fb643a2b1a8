#pragma once

#include <cstdint>
#include <functional>

#include "ZVAPI/Vocabulary/VelkorAddress.h"

namespace zv {

/// Slot number to offset from a bank's start, and back from the whole address a message
/// carries (the bank's start included).
struct VelkorOffsetAddressIso {
  std::function<VelkorAddress(std::uint8_t slot)> address;
  std::function<std::uint8_t(VelkorAddress)> location;

};

}  // namespace zv
