// The libFuzzer side of the fuzz targets.

#include <cstdio>
#include <cstdlib>

#include "FuzzTarget.h"
#include "ZVAPI/Console.h"

namespace zv::fuzz {

void fail(const char* what, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: property broken: %s\n", file, line, what);
  std::abort();
}

void replayCorpus(const char*, TargetFn) {}

}  // namespace zv::fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Parsers report odd data on the console; millions of such lines would only slow the run.
  zv::setConsoleSink([](std::string_view) {});
  return 0;
}
