#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <set>

#include "Fixtures/SeededRandom.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Vocabulary/Random.h"

namespace zv::testing {

/// Twenty seeded Randoms of a patch: none touches a parameter under `kept` (their meaning hangs
/// on a choice Random leaves alone, such as an effect's type), every other one is drawn inside
/// its span, and the one at `varied` takes more than five values, so the draws do differ.
inline void expectRandomKeeps(const SinglePatchTruss& truss, const SynthPath& kept, const SynthPath& varied) {
  std::size_t others = 0;
  for (const auto& [path, parm] : truss.parms) others += path.starts(kept) ? 0 : 1;
  std::set<int> variedValues;
  for (std::uint32_t seed = 1; seed <= 20; ++seed) {
    const ScopedRandomSource source(seeded(seed));
    const auto values = truss.randomize();
    ASSERT_EQ(values.count(), others) << seed;
    for (const auto& [path, value] : values) {
      ASSERT_FALSE(path.starts(kept)) << path.stringPath();
      const auto& span = truss.parms.at(path).span;
      ASSERT_TRUE(span.isOptions() ? span.options().count(value) > 0 : span.range().contains(value)) << path.stringPath() << " " << value;
    }
    variedValues.insert(values[varied].value_or(-1));
  }
  EXPECT_GT(variedValues.size(), 5u);
}

}  // namespace zv::testing
