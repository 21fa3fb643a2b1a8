#pragma once

#include <cstdint>
#include <memory>

#include "ZVAPI/Vocabulary/Random.h"

namespace zv::testing {

/// A repeatable random source for `ScopedRandomSource`: the same seed draws the same numbers
/// in every run, so a randomized case that fails can be run again.
inline RandomSource seeded(std::uint32_t seed) {
  auto state = std::make_shared<std::uint32_t>(seed);
  return [state](std::uint32_t bound) {
    *state = *state * 1103515245u + 12345u;
    return bound == 0 ? 0u : (*state >> 8) % bound;
  };
}

}  // namespace zv::testing
