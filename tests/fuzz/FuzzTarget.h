#pragma once

// One fuzz target per parser of outside data. The same source builds two ways: with clang and
// libFuzzer (`./dev.sh fuzz`), where the target is the fuzzer's entry point, and with the
// ordinary test build, where it becomes a test that replays every file kept in
// tests/fuzz/corpus/<target>/ (seeds and fixed reproducers).

#include <cstddef>
#include <cstdint>
#include <span>

namespace zv::fuzz {

using Input = std::span<const std::uint8_t>;
using TargetFn = void (*)(Input);

/// Stops the run on a broken property: aborts under the fuzzer (which keeps the input), fails
/// the replayed file in the test build.
[[noreturn]] void fail(const char* what, const char* file, int line);

/// Runs `fn` over every file of the target's corpus folder; used by the test build.
void replayCorpus(const char* target, TargetFn fn);

}  // namespace zv::fuzz

#define ZV_FUZZ_CHECK(cond) \
  do {                      \
    if (!(cond)) ::zv::fuzz::fail(#cond, __FILE__, __LINE__); \
  } while (false)

#ifdef ZV_FUZZING
#define ZV_FUZZ_TARGET(name)                                                                  \
  static void zvFuzzOne_##name(::zv::fuzz::Input input);                                      \
  extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {         \
    zvFuzzOne_##name(::zv::fuzz::Input(data, size));                                          \
    return 0;                                                                                 \
  }                                                                                           \
  static void zvFuzzOne_##name(::zv::fuzz::Input input)
#else
#include <gtest/gtest.h>
#define ZV_FUZZ_TARGET(name)                                                       \
  static void zvFuzzOne_##name(::zv::fuzz::Input input);                           \
  TEST(FuzzCorpus, name) { ::zv::fuzz::replayCorpus(#name, &zvFuzzOne_##name); }  \
  static void zvFuzzOne_##name(::zv::fuzz::Input input)
#endif
