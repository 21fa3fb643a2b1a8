#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <thread>

extern "C" void __sanitizer_set_death_callback(void (*callback)(void)) __attribute__((weak));

namespace {

/// The running test's full name as a pattern that matches only itself.
std::string runningTestPattern() {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string pattern;
  for (char c : std::string(test->test_suite_name()) + "." + test->name()) {
    if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos) pattern += '\\';
    pattern += c;
  }
  return pattern;
}

void writeThroughNull() {
  int* volatile nowhere = nullptr;
  *nowhere = 1;
}

struct Death {
  const char* name;
  void (*die)();
  int signal;
  const char* said;
};

void PrintTo(const Death& death, std::ostream* out) { *out << death.name; }

class FatalSignals : public ::testing::TestWithParam<Death> {};

}  // namespace

// Faults the processor raises, which come again once the handler has given the signal back, and
// signals sent, which are sent again: either way the process still dies by its own signal.
TEST_P(FatalSignals, NameTheTestThatDiedAndEndItByTheirSignal) {
  const Death& death = GetParam();
  EXPECT_EXIT(death.die(), ::testing::KilledBySignal(death.signal),
              std::string("\n\\*\\*\\* ") + death.said + " \\(signal " + std::to_string(death.signal) + "\\) in test " +
                  runningTestPattern() + "\n");
}

INSTANTIATE_TEST_SUITE_P(EveryKind, FatalSignals,
                         ::testing::Values(Death{"WriteThroughNull", &writeThroughNull, SIGSEGV, "SIGSEGV"},
                                           Death{"Trap", [] { __builtin_trap(); }, SIGILL, "SIGILL"},
                                           Death{"Abort", [] { std::abort(); }, SIGABRT, "SIGABRT"},
                                           Death{"SentBus", [] { ::raise(SIGBUS); }, SIGBUS, "SIGBUS"},
                                           Death{"SentFloatingPoint", [] { ::raise(SIGFPE); }, SIGFPE, "SIGFPE"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FatalSignalsOnAnotherThread, NameTheTestThatStartedTheThread) {
  EXPECT_EXIT(std::thread(&writeThroughNull).join(), ::testing::KilledBySignal(SIGSEGV),
              "\\*\\*\\* SIGSEGV \\(signal 11\\) in test " + runningTestPattern() + ", on a thread other than the tests'\n");
}

// A sanitizer ends the process with its report and an exit code, not a signal.
TEST(SanitizerStops, NameTheTestThatWasStopped) {
  if (!__sanitizer_set_death_callback) GTEST_SKIP() << "no sanitizer in this build";
  EXPECT_EXIT(
      {
        volatile int zero = 0;
        std::_Exit(10 / zero);
      },
      ::testing::ExitedWithCode(1), "\\*\\*\\* sanitizer stop in test " + runningTestPattern() + "\n");
}
