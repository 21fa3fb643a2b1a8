// How long the JV-80 and JV-880 modules take to describe themselves the first time a process
// reads them: both modules, their editors with every werk and parameter list, and every page
// of their sidebars. Each figure comes from a fresh process, since the descriptions are built
// once and then only read. Build in Release for figures worth comparing.
// Usage: velkor-jv80-benchmark [runs]

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ToolMain.h"
#include "Velkor/JV80/JV80Module.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"

// Names of this file stay its own where the tools are compiled together.
namespace VelkorJV80Benchmark {

using Clock = std::chrono::steady_clock;

int pagesOf(const zv::BasicModuleTruss& truss) {
  int pages = 0;
  for (const auto& section : truss.sections()) {
    for (const auto& item : section.items()) {
      if (item.controller.page()) ++pages;
    }
  }
  return pages;
}

int firstBuild() {
  const auto start = Clock::now();
  const int pages = pagesOf(*Velkor::JV80::moduleTruss()) + pagesOf(*Velkor::JV880::moduleTruss());
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  std::printf("JV-80 and JV-880 modules with their sidebars' pages, first build: %.2f ms (%d pages)\n", ms, pages);
  // Device ID, Cards, Global, Patch, Performance, seven parts and Rhythm, for each model.
  return pages == 26 ? 0 : 1;
}

}  // namespace VelkorJV80Benchmark

int ZV_TOOL_MAIN(int argc, char** argv) {
  using namespace VelkorJV80Benchmark;
  if (argc > 1 && std::string(argv[1]) == "--once") return firstBuild();
  const int runs = argc > 1 ? std::atoi(argv[1]) : 5;
  int failed = 0;
  for (int i = 0; i < runs; ++i) {
    const std::string command = std::string("\"") + argv[0] + "\" --once";
    if (std::system(command.c_str()) != 0) ++failed;
  }
  return failed == 0 ? 0 : 1;
}
