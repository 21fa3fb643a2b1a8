#pragma once

// One fuzz target per parser of outside data. The same source builds two ways: with clang and
// libFuzzer (`./dev.sh fuzz`), where the target is the fuzzer's entry point, and with the
// ordinary test build, where it becomes a test that replays every file kept in
// tests/fuzz/corpus/<target>/ (seeds and fixed reproducers).

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace zv::fuzz {

using Input = std::span<const std::uint8_t>;
using TargetFn = void (*)(Input);
/// Inputs a target makes from what the build holds (every model's own files, say), so that its
/// seeds never fall behind the code; kept inputs stay in the corpus folder beside them.
using SeedsFn = std::vector<std::vector<std::uint8_t>> (*)();

/// Stops the run on a broken property: aborts under the fuzzer (which keeps the input), fails
/// the replayed file in the test build.
[[noreturn]] void fail(const char* what, const char* file, int line);

/// Runs `fn` over every file of the target's corpus folder, then over its made seeds, if any;
/// used by the test build.
void replayCorpus(const char* target, TargetFn fn, SeedsFn seeds = nullptr);

/// Under the fuzzer: the made seeds that the start of the run writes into the corpus folder the
/// fuzzer grows. Returns true, so that it can be called from a static initialiser.
bool setSeeds(SeedsFn seeds);

}  // namespace zv::fuzz

#define ZV_FUZZ_CHECK(cond) \
  do {                      \
    if (!(cond)) ::zv::fuzz::fail(#cond, __FILE__, __LINE__); \
  } while (false)

#ifdef ZV_FUZZING
#define ZV_FUZZ_SEEDED_TARGET(name, seedsFn)                                             \
  [[maybe_unused]] static const bool zvFuzzSeeds_##name = ::zv::fuzz::setSeeds(seedsFn); \
  ZV_FUZZ_TARGET(name)
#define ZV_FUZZ_TARGET(name)                                                                  \
  static void zvFuzzOne_##name(::zv::fuzz::Input input);                                      \
  extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {         \
    zvFuzzOne_##name(::zv::fuzz::Input(data, size));                                          \
    return 0;                                                                                 \
  }                                                                                           \
  static void zvFuzzOne_##name(::zv::fuzz::Input input)
#else
#include <gtest/gtest.h>
#define ZV_FUZZ_SEEDED_TARGET(name, seedsFn)                                              \
  static void zvFuzzOne_##name(::zv::fuzz::Input input);                                  \
  TEST(FuzzCorpus, name) { ::zv::fuzz::replayCorpus(#name, &zvFuzzOne_##name, seedsFn); } \
  static void zvFuzzOne_##name(::zv::fuzz::Input input)
#define ZV_FUZZ_TARGET(name)                                                       \
  static void zvFuzzOne_##name(::zv::fuzz::Input input);                           \
  TEST(FuzzCorpus, name) { ::zv::fuzz::replayCorpus(#name, &zvFuzzOne_##name); }  \
  static void zvFuzzOne_##name(::zv::fuzz::Input input)
#endif
