#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace zv {

/// A uniform source of integers in [0, upperBound); asked only with upperBound > 0.
using RandomSource = std::function<std::uint32_t(std::uint32_t upperBound)>;

/// A uniformly random integer in [0, upperBound); 0 when upperBound is 0.
/// All randomness of the system goes through here so tests can make it deterministic.
std::uint32_t randomUniform(std::uint32_t upperBound);

/// `count` voices (notes, partials) dealt one by one among `places` parts, each to the part a
/// draw names: what a multi-part set-up reserves of the instrument's voices. Parts drawn each on
/// its own would reserve far more than the instrument has; these sum to `count` exactly.
std::vector<int> randomDeal(int count, int places);

/// A range of lo...hi made of two draws over it, the lower one its low end: a key range that
/// never runs backwards.
std::pair<int, int> randomRange(int lo, int hi);

/// Replaces the process-wide source and returns the previous one; an empty source restores
/// the default generator.
RandomSource setRandomSource(RandomSource source);

/// Installs a source for the lifetime of the object.
class ScopedRandomSource {
 public:
  explicit ScopedRandomSource(RandomSource source) : previous_(setRandomSource(std::move(source))) {}
  ~ScopedRandomSource() { setRandomSource(std::move(previous_)); }
  ScopedRandomSource(const ScopedRandomSource&) = delete;
  ScopedRandomSource& operator=(const ScopedRandomSource&) = delete;

 private:
  RandomSource previous_;
};

}  // namespace zv
