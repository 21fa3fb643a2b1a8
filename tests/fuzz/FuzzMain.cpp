// The libFuzzer side of the fuzz targets.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzTarget.h"
#include "ZVAPI/Vocabulary/Console.h"

namespace zv::fuzz {

void fail(const char* what, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: property broken: %s\n", file, line, what);
  std::abort();
}

void replayCorpus(const char*, TargetFn, SeedsFn) {}

namespace {

SeedsFn madeSeeds = nullptr;

/// The made seeds, as files in the first folder the fuzzer was given (the one it grows), named
/// by their place so that a later run overwrites rather than piles them up.
void writeSeeds(int argc, char** argv) {
  if (!madeSeeds) return;
  for (int i = 1; i < argc; ++i) {
    if (argv[i][0] == '-') continue;
    const std::filesystem::path folder(argv[i]);
    if (!std::filesystem::is_directory(folder)) return;
    const auto seeds = madeSeeds();
    for (std::size_t k = 0; k < seeds.size(); ++k) {
      std::ofstream out(folder / ("made-seed-" + std::to_string(k)), std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(seeds[k].data()), static_cast<std::streamsize>(seeds[k].size()));
    }
    std::fprintf(stderr, "wrote %zu made seeds into %s\n", seeds.size(), argv[i]);
    return;
  }
}

}  // namespace

bool setSeeds(SeedsFn seeds) {
  madeSeeds = seeds;
  return true;
}

}  // namespace zv::fuzz

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // Parsers report odd data on the console; millions of such lines would only slow the run.
  zv::setConsoleSink([](std::string_view) {});
  zv::fuzz::writeSeeds(*argc, *argv);
  return 0;
}
