// How long the JD-800 module takes to describe itself the first time a process reads it: the
// module, its editor with every werk and parameter list, and every page of its sidebar. Each
// figure comes from a fresh process, since the descriptions are built once and then only
// read. Build in Release for figures worth comparing.
// Usage: velkor-jd800-benchmark [runs]

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ToolMain.h"
#include "Velkor/JD800/JD800Module.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"

// Names of this file stay its own where the tools are compiled together.
namespace VelkorJD800Benchmark {

using Clock = std::chrono::steady_clock;

int firstBuild() {
  const auto start = Clock::now();
  const auto& truss = *Velkor::JD800::moduleTruss();
  int pages = 0;
  for (const auto& section : truss.sections()) {
    for (const auto& item : section.items()) {
      if (item.controller.page()) ++pages;
    }
  }
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  std::printf("JD-800 module with its sidebar's pages, first build: %.2f ms (%d pages, %zu editor paths)\n", ms, pages,
              truss.editorTruss()->paths().size());
  return pages == 10 ? 0 : 1;
}

}  // namespace VelkorJD800Benchmark

int ZV_TOOL_MAIN(int argc, char** argv) {
  using namespace VelkorJD800Benchmark;
  if (argc > 1 && std::string(argv[1]) == "--once") return firstBuild();
  const int runs = argc > 1 ? std::atoi(argv[1]) : 5;
  int failed = 0;
  for (int i = 0; i < runs; ++i) {
    const std::string command = std::string("\"") + argv[0] + "\" --once";
    if (std::system(command.c_str()) != 0) ++failed;
  }
  return failed == 0 ? 0 : 1;
}
