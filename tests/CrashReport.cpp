#include "CrashReport.h"

#include <execinfo.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <iterator>

// What runs in the signal handler only writes into buffers it owns and calls write, getpid,
// gettid, sigaction and raise, and backtrace and backtrace_symbols_fd, which allocate nothing
// once backtrace has run once (install runs it): the process is in an unknown state, on any
// thread, possibly inside malloc. The stack's frames are named by the dynamic symbol table, which
// the test programs export whole (-rdynamic); a frame without a name, such as a function of an
// unnamed namespace or a lambda, shows its module and its offset in it, which `addr2line -f -C
// -e <module> <offset>` names (with its line in a build with debug information).

extern "C" void __sanitizer_set_death_callback(void (*callback)(void)) __attribute__((weak));

namespace ZvCrashReport {
namespace {

constexpr int fatalSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};

enum Phase : int { beforeFirstTest, inTest, betweenTests, afterLastTest };

// The name is written by the main thread between tests and read by the handler; the phase is
// stored after the name, so a handler that sees a phase sees its name whole.
char testName[1024];
std::atomic<int> phase{beforeFirstTest};
struct sigaction previous[NSIG];
char alternateStack[64 * 1024];
void* frames[64];
std::atomic<bool> stackWritten{false};

class Line {
 public:
  void add(const char* text) {
    while (*text && length_ < sizeof(text_) - 1) text_[length_++] = *text++;
  }
  void add(long number) {
    char digits[24];
    int count = 0;
    const bool negative = number < 0;
    unsigned long rest = negative ? 0ul - static_cast<unsigned long>(number) : static_cast<unsigned long>(number);
    do {
      digits[count++] = static_cast<char>('0' + rest % 10);
      rest /= 10;
    } while (rest);
    if (negative) add("-");
    while (count) {
      const char digit[2] = {digits[--count], 0};
      add(digit);
    }
  }
  void write() const {
    size_t written = 0;
    while (written < length_) {
      const ssize_t n = ::write(STDERR_FILENO, text_ + written, length_ - written);
      if (n > 0) {
        written += static_cast<size_t>(n);
      } else if (n < 0 && errno != EINTR) {
        return;
      }
    }
  }

 private:
  char text_[sizeof(testName) + 128];
  size_t length_ = 0;
};

const char* signalName(int signal) {
  switch (signal) {
    case SIGSEGV: return "SIGSEGV";
    case SIGABRT: return "SIGABRT";
    case SIGBUS: return "SIGBUS";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    default: return "signal";
  }
}

/// "*** <what> in test <Suite.Test>", in one write.
void report(const char* what, int signal) {
  Line line;
  line.add("\n*** ");
  line.add(what);
  if (signal) {
    line.add(" (signal ");
    line.add(static_cast<long>(signal));
    line.add(")");
  }
  switch (phase.load(std::memory_order_acquire)) {
    case beforeFirstTest: line.add(" before the first test"); break;
    case inTest:
      line.add(" in test ");
      line.add(testName);
      break;
    case betweenTests:
      line.add(" between tests, after ");
      line.add(testName);
      break;
    default:
      line.add(" after the last test (");
      line.add(testName);
      line.add(")");
      break;
  }
  // The tests run on the process's first thread, whose id is the process's.
  if (static_cast<pid_t>(::syscall(SYS_gettid)) != ::getpid()) line.add(", on a thread other than the tests'");
  line.add("\n");
  line.write();
}

/// The stack of the thread the handler runs on, the one that died, from the handler's own frame.
/// Each frame but the one the signal stopped is a return address, which after a call that never
/// returns is already the next function's: it is shown one byte back, inside its call.
/// A sanitizer's stop has no signal's context, and every frame is a return address.
void writeStack(const void* context) {
  // A sanitizer that handles the signal after this handler stops the process once more: one
  // stack is enough.
  if (stackWritten.exchange(true)) return;
  const int count = ::backtrace(frames, static_cast<int>(std::size(frames)));
  const void* stopped = nullptr;
#if defined(__x86_64__)
  if (context) stopped = reinterpret_cast<const void*>(static_cast<const ucontext_t*>(context)->uc_mcontext.gregs[REG_RIP]);
#elif defined(__aarch64__)
  if (context) stopped = reinterpret_cast<const void*>(static_cast<const ucontext_t*>(context)->uc_mcontext.pc);
#endif
  for (int k = 0; k < count; ++k) {
    if (frames[k] != stopped) frames[k] = static_cast<char*>(frames[k]) - 1;
  }
  Line line;
  line.add("*** stack of the thread that died, innermost first, each caller at its call:\n");
  line.write();
  ::backtrace_symbols_fd(frames, count, STDERR_FILENO);
}

void onFatalSignal(int signal, siginfo_t* info, void* context) {
  const int savedErrno = errno;
  report(signalName(signal), signal);
  writeStack(context);
  // What handled the signal before takes it from here: the sanitizer's report with its stack,
  // or the default end of the process by this signal, which CTest shows.
  ::sigaction(signal, &previous[signal], nullptr);
  // A fault the processor raised comes again when its instruction runs again; a signal that was
  // sent (abort, raise, kill) is sent once more, and arrives when this handler returns.
  if (info->si_code <= 0) ::raise(signal);
  errno = savedErrno;
}

void onSanitizerStop() {
  report("sanitizer stop", 0);
  writeStack(nullptr);
}

class RunningTest : public ::testing::EmptyTestEventListener {
 public:
  void OnTestStart(const ::testing::TestInfo& test) override {
    setName(test);
    phase.store(inTest, std::memory_order_release);
  }
  void OnTestEnd(const ::testing::TestInfo&) override { phase.store(betweenTests, std::memory_order_release); }
  void OnTestProgramEnd(const ::testing::UnitTest&) override { phase.store(afterLastTest, std::memory_order_release); }

 private:
  static void setName(const ::testing::TestInfo& test) {
    // The handler may read the name while it changes only if a test dies as the next one
    // starts; it then shows the names' mix, never past the buffer's end.
    size_t at = 0;
    for (const char* part : {test.test_suite_name(), ".", test.name()}) {
      for (; *part && at < sizeof(testName) - 1; ++part) testName[at++] = *part;
    }
    testName[at] = 0;
  }
};

}  // namespace

void install() {
  ::testing::UnitTest::GetInstance()->listeners().Append(new RunningTest);

  // The first backtrace loads the unwinder, which allocates: here, not in the handler.
  (void)::backtrace(frames, static_cast<int>(std::size(frames)));

  // A stack overflow leaves the handler no stack of its own thread. A sanitizer that keeps an
  // alternate stack of its own keeps it.
  stack_t current;
  if (::sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE)) {
    stack_t stack{};
    stack.ss_sp = alternateStack;
    stack.ss_size = sizeof(alternateStack);
    ::sigaltstack(&stack, nullptr);
  }
  struct sigaction action {};
  action.sa_sigaction = &onFatalSignal;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (int signal : fatalSignals) ::sigaction(signal, &action, &previous[signal]);

  if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(&onSanitizerStop);
}

}  // namespace ZvCrashReport
