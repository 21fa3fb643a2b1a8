#pragma once

#include <cstdint>
#include <functional>

namespace zv {

/// A uniform source of integers in [0, upperBound); asked only with upperBound > 0.
using RandomSource = std::function<std::uint32_t(std::uint32_t upperBound)>;

/// A uniformly random integer in [0, upperBound); 0 when upperBound is 0.
/// All randomness of the system goes through here so tests can make it deterministic.
std::uint32_t randomUniform(std::uint32_t upperBound);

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
