#pragma once

// A test program that dies names the test that was running. CTest runs the suites as shards
// that print only their failures, so without this a crash shows only that the shard died.
namespace ZvCrashReport {
/// Keeps the running test's name from now on (after InitGoogleTest) and, when the process dies
/// by SIGSEGV, SIGABRT, SIGBUS, SIGFPE or SIGILL, or is stopped by a sanitizer, writes
/// "*** <SIGNAL> in test <Suite.Test>" to the error stream, and after it the stack of the thread
/// that died, before it ends as it would have.
void install();
}  // namespace ZvCrashReport
