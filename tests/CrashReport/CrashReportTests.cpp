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

}  // namespace

// The functions that die have names of their own, outside an unnamed namespace, so that the
// stack can name them; none is inlined or left by a jump that would take its frame away.
namespace CrashReportDeaths {
[[gnu::noinline]] void writeThroughNull() {
  int* volatile nowhere = nullptr;
  *nowhere = 1;
  asm volatile("" ::: "memory");
}
[[gnu::noinline]] void trap() {
  asm volatile("" ::: "memory");
  __builtin_trap();
}
[[gnu::noinline]] void abortNow() {
  std::abort();
  asm volatile("" ::: "memory");
}
[[gnu::noinline]] void sendBus() {
  ::raise(SIGBUS);
  asm volatile("" ::: "memory");
}
[[gnu::noinline]] void sendFloatingPoint() {
  ::raise(SIGFPE);
  asm volatile("" ::: "memory");
}
[[gnu::noinline]] void divideByZero() {
  volatile int zero = 0;
  std::_Exit(10 / zero);
}
}  // namespace CrashReportDeaths

namespace {

/// The stack after the report's line, with a frame in `function` of CrashReportDeaths, named as
/// the dynamic symbol table names it (mangled) with its offset in it.
std::string stackThrough(const std::string& function) {
  return "\\*\\*\\* stack of the thread that died, innermost first, each caller at its call:\n(.|\n)*\\(_ZN17CrashReportDeaths" +
         std::to_string(function.size()) + function + "Ev\\+0x[0-9a-f]+\\)";
}

struct Death {
  const char* name;
  void (*die)();
  /// The name of the function `die`.
  const char* function;
  int signal;
  const char* said;
};

void PrintTo(const Death& death, std::ostream* out) { *out << death.name; }

class FatalSignals : public ::testing::TestWithParam<Death> {};

}  // namespace

// Faults the processor raises, which come again once the handler has given the signal back, and
// signals sent, which are sent again: either way the process still dies by its own signal, and
// the stack says in which function.
TEST_P(FatalSignals, NameTheTestThatDiedTheFunctionAndEndItByTheirSignal) {
  const Death& death = GetParam();
  EXPECT_EXIT(death.die(), ::testing::KilledBySignal(death.signal),
              std::string("\n\\*\\*\\* ") + death.said + " \\(signal " + std::to_string(death.signal) + "\\) in test " +
                  runningTestPattern() + "\n" + stackThrough(death.function));
}

using namespace CrashReportDeaths;
INSTANTIATE_TEST_SUITE_P(EveryKind, FatalSignals,
                         ::testing::Values(Death{"WriteThroughNull", &writeThroughNull, "writeThroughNull", SIGSEGV, "SIGSEGV"},
                                           Death{"Trap", &trap, "trap", SIGILL, "SIGILL"},
                                           Death{"Abort", &abortNow, "abortNow", SIGABRT, "SIGABRT"},
                                           Death{"SentBus", &sendBus, "sendBus", SIGBUS, "SIGBUS"},
                                           Death{"SentFloatingPoint", &sendFloatingPoint, "sendFloatingPoint", SIGFPE, "SIGFPE"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The stack is the dying thread's: its first function, not the test's wait for it.
TEST(FatalSignalsOnAnotherThread, NameTheTestThatStartedTheThreadAndTheThreadsFunction) {
  EXPECT_EXIT(std::thread(&writeThroughNull).join(), ::testing::KilledBySignal(SIGSEGV),
              "\\*\\*\\* SIGSEGV \\(signal 11\\) in test " + runningTestPattern() + ", on a thread other than the tests'\n" +
                  stackThrough("writeThroughNull"));
}

// A sanitizer ends the process with its report and an exit code, not a signal.
TEST(SanitizerStops, NameTheTestThatWasStoppedAndTheFunction) {
  if (!__sanitizer_set_death_callback) GTEST_SKIP() << "no sanitizer in this build";
  EXPECT_EXIT(CrashReportDeaths::divideByZero(), ::testing::ExitedWithCode(1),
              "\\*\\*\\* sanitizer stop in test " + runningTestPattern() + "\n" + stackThrough("divideByZero"));
}
