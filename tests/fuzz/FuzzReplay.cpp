// The test-build side of the fuzz targets: each target replays its corpus.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "FuzzTarget.h"
#include "TestPaths.h"
#include "ZVAPI/Vocabulary/Console.h"

namespace zv::fuzz {
namespace {

// Runs a fuzz target as an ordinary test: replayCorpus passes each regular file of the target's
// folder, then each made seed, to replayOne, which calls the target. A failed check travels as a
// BrokenProperty from fail to replayOne, which records it without stopping, so later inputs still
// run.
struct BrokenProperty : std::runtime_error {
  using std::runtime_error::runtime_error;
};

}  // namespace

void fail(const char* what, const char* file, int line) {
  throw BrokenProperty(std::string(file) + ":" + std::to_string(line) + ": property broken: " + what);
}

// The seeds reach replayCorpus as an argument here, so nothing needs storing.
bool setSeeds(SeedsFn) { return true; }

namespace {

/// One input through the target; a broken property or an escaped exception fails the test
/// with the input's name.
void replayOne(TargetFn fn, Input input, const std::string& name) {
  const ConsoleCapture quiet;
  try {
    fn(input);
  } catch (const BrokenProperty& e) {
    // This handler must precede the std::exception one, which would also match a BrokenProperty
    // and report it as escaped.
    ADD_FAILURE() << name << ": " << e.what();
  } catch (const std::exception& e) {
    ADD_FAILURE() << name << ": escaped exception: " << e.what();
  }
}

}  // namespace

void replayCorpus(const char* target, TargetFn fn, SeedsFn seeds) {
  const std::filesystem::path folder = std::filesystem::path(ZV_FUZZ_CORPUS_DIR) / target;
  std::vector<std::filesystem::path> files;
  if (std::filesystem::is_directory(folder)) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      if (entry.is_regular_file()) files.push_back(entry.path());
    }
  }
  // Directory iteration order is unspecified; sorting keeps the replay order stable.
  std::sort(files.begin(), files.end());
  // A missing or empty folder returns here, before the made seeds are tried.
  ASSERT_FALSE(files.empty()) << "no seed inputs in " << folder;
  for (const auto& path : files) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    replayOne(fn, Input(bytes.data(), bytes.size()), path.filename().string());
  }
  if (!seeds) return;
  const auto made = seeds();
  EXPECT_FALSE(made.empty()) << target << " made no seeds";
  for (std::size_t i = 0; i < made.size(); ++i) replayOne(fn, Input(made[i].data(), made[i].size()), "made seed " + std::to_string(i));
}

}  // namespace zv::fuzz
