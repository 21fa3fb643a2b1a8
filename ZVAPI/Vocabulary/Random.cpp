#include "ZVAPI/Vocabulary/Random.h"

#include <mutex>
#include <random>
#include <utility>

namespace zv {
namespace {

std::mutex& randomMutex() {
  static std::mutex m;
  return m;
}

RandomSource& installedSource() {
  static RandomSource source;
  return source;
}

std::uint32_t defaultUniform(std::uint32_t upperBound) {
  static std::mt19937 engine{std::random_device{}()};
  return std::uniform_int_distribution<std::uint32_t>(0, upperBound - 1)(engine);
}

}  // namespace

std::uint32_t randomUniform(std::uint32_t upperBound) {
  if (upperBound == 0) return 0;
  std::lock_guard lock(randomMutex());
  const auto& source = installedSource();
  std::uint32_t r = source ? source(upperBound) : defaultUniform(upperBound);
  // A test source may hand back anything; keep the contract.
  return r % upperBound;
}

RandomSource setRandomSource(RandomSource source) {
  std::lock_guard lock(randomMutex());
  return std::exchange(installedSource(), std::move(source));
}

}  // namespace zv
