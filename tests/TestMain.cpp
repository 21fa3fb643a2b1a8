#include <gtest/gtest.h>

#include "CrashReport.h"
#include "SkippedExitCode.h"

// The main of every test program that needs nothing set up before its tests.
int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ZvCrashReport::install();
  return ZvSkippedExitCode::of(RUN_ALL_TESTS());
}
