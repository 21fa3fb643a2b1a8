#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

// CTest tells an entry only as passed, failed or not run. An entry with tests that may find on
// the machine that they cannot judge what they are for (a try against a real MIDI server that
// kept missing cycles skips itself from inside) names in ZORVANE_TEST_SKIPPED_EXIT_CODE the exit
// code its program gives when a test skipped and none failed, and CTest's SKIP_RETURN_CODE shows
// the entry as not run. A failure anywhere in the program still fails it.
namespace ZvSkippedExitCode {
inline int of(int testsResult) {
  if (testsResult != 0) return testsResult;
  const char* code = std::getenv("ZORVANE_TEST_SKIPPED_EXIT_CODE");
  if (!code || ::testing::UnitTest::GetInstance()->skipped_test_count() == 0) return testsResult;
  return std::atoi(code);
}
}  // namespace ZvSkippedExitCode
