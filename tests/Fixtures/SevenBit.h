#pragma once

#include "ZVAPI/Vocabulary/Bytes.h"

namespace zv::testing {

/// True when every byte between an F0 and the F7 that ends its message is below 0x80. Kept out
/// of line so that the fuzz build, which leaves it untraced, does so wherever it is called.
[[gnu::noinline]] inline bool sevenBitInside(const Bytes& file) {
  bool open = false;
  for (auto b : file) {
    if (b == 0xF0) {
      open = true;
    } else if (b == 0xF7) {
      open = false;
    } else if (open && b >= 0x80) {
      return false;
    }
  }
  return true;
}

}  // namespace zv::testing
