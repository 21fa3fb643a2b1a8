/*
 * Hands out random integers from one process-wide source, either an installed one or a default
 * Mersenne Twister seeded once from the random device. Dealing and ranges both draw through
 * randomUniform, so a replaced source steers them too.
 */
#include "ZVAPI/Vocabulary/Random.h"

#include <algorithm>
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
  // The lock also covers the call to the source and guards the default engine. An installed source
  // must not call randomUniform or setRandomSource, since this mutex is not recursive.
  std::lock_guard lock(randomMutex());
  const auto& source = installedSource();
  std::uint32_t r = source ? source(upperBound) : defaultUniform(upperBound);
  // A test source may hand back anything; keep the contract.
  return r % upperBound;
}

std::vector<int> randomDeal(int count, int places) {
  std::vector<int> out(static_cast<std::size_t>(places > 0 ? places : 0), 0);
  if (out.empty()) return out;
  for (int k = 0; k < count; ++k) ++out[randomUniform(static_cast<std::uint32_t>(places))];
  return out;
}

std::pair<int, int> randomRange(int lo, int hi) {
  if (hi <= lo) return {lo, lo};
  // Both ends count: lo 3 and hi 5 give width 3, so draws 0 to 2 land on 3 to 5.
  const auto width = static_cast<std::uint32_t>(hi - lo + 1);
  const int a = lo + static_cast<int>(randomUniform(width));
  const int b = lo + static_cast<int>(randomUniform(width));
  return {std::min(a, b), std::max(a, b)};
}

RandomSource setRandomSource(RandomSource source) {
  std::lock_guard lock(randomMutex());
  return std::exchange(installedSource(), std::move(source));
}

}  // namespace zv
