/*
 * Takes each algorithm's operator count as the yardstick for its height, branch sizes and output
 * indexes; an empty list checks nothing.
 */
#pragma once

#include <vector>

#include "FuzzTarget.h"
#include "ZVAPI/Pages/DXAlgorithm.h"

namespace zv::fuzz {

/// The derived fields of loaded algorithms agree with their operators.
inline void checkAlgorithms(const std::vector<DXAlgorithm>& algorithms) {
  for (const auto& a : algorithms) {
    const auto n = a.ops.size();
    ZV_FUZZ_CHECK(n <= DXAlgorithm::maxOpCount);
    ZV_FUZZ_CHECK(a.opHeight >= 0 && static_cast<std::size_t>(a.opHeight) <= n);
    std::size_t grouped = 0;
    for (const auto& branch : a.branches) grouped += branch.size();
    // Only the sum is compared: six operators may split 4 and 2, not 4 and 1.
    ZV_FUZZ_CHECK(grouped == n);
    for (const auto& op : a.ops) {
      // Outputs are zero-based positions in ops, so with six operators 5 passes and 6 fails.
      for (int k : op.outputs) ZV_FUZZ_CHECK(k >= 0 && static_cast<std::size_t>(k) < n);
      for (int k : op.feedbackOutputs) ZV_FUZZ_CHECK(k >= 0 && static_cast<std::size_t>(k) < n);
    }
  }
}

}  // namespace zv::fuzz
