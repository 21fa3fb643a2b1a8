// How long the Omberly library's module descriptions take to build the first time a process
// reads them (editor descriptions, trusses and every page): the SY77 and TG77 on their own, then
// the library's whole list of offered models. Each figure comes from a fresh process, since
// the descriptions are built once and then only read. Build in Release for figures worth
// comparing.
// Usage: omberly-modules-benchmark [runs]

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Omberly/DX200/DX200Pages.h"
#include "Omberly/DX7/DX7.h"
#include "Omberly/DX7/TX802.h"
#include "Omberly/FB01/FB01.h"
#include "Omberly/Op4/Op4.h"
#include "Omberly/RefaceDX/RefaceDX.h"
#include "Omberly/TG33/TG33.h"
#include "Omberly/TG77/TG77Module.h"
#include "ToolMain.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"

// Names of this file stay its own where the tools are compiled together.
namespace OmberlyModulesBenchmark {

using Clock = std::chrono::steady_clock;
using Reads = std::vector<std::function<std::size_t()>>;

template <class F>
std::function<std::size_t()> firstRead(F f) {
  return [f] { return f() ? 1u : 0u; };
}

double millis(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

/// The milliseconds the reads take in a fresh child process, or a negative number.
double inFreshProcess(const Reads& reads) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return -1;
  const pid_t child = fork();
  if (child == 0) {
    close(pipeEnds[0]);
    const auto start = Clock::now();
    std::size_t built = 0;
    for (const auto& r : reads) built += r();
    double ms = millis(Clock::now() - start);
    if (built != reads.size()) ms = -1;
    (void)!write(pipeEnds[1], &ms, sizeof ms);
    _exit(0);
  }
  close(pipeEnds[1]);
  double ms = -1;
  if (child < 0 || read(pipeEnds[0], &ms, sizeof ms) != static_cast<ssize_t>(sizeof ms)) ms = -1;
  close(pipeEnds[0]);
  if (child > 0) waitpid(child, nullptr, 0);
  return ms;
}

}  // namespace OmberlyModulesBenchmark

int ZV_TOOL_MAIN(int argc, char** argv) {
  using namespace OmberlyModulesBenchmark;
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  using namespace Omberly;
  const Reads sy77tg77{firstRead(&TG77::moduleTruss), firstRead(&SY77::moduleTruss)};
  Reads all{firstRead(&DX7::moduleTruss),          firstRead(&TX7::moduleTruss),          firstRead(&TX816::moduleTruss),
            firstRead(&TX802::moduleTruss),        firstRead(&DX7ii::moduleTruss),        firstRead(&TX81Z::Module::truss),
            firstRead(&DX100::Module::truss),      firstRead(&DX11::Module::truss),       firstRead(&DX21::Module::truss),
            firstRead(&FB01::moduleTruss),         firstRead(&RefaceDX::moduleTruss),     firstRead(&TG33::moduleTruss),
            firstRead(&DX200::moduleTruss)};
  all.insert(all.end(), sy77tg77.begin(), sy77tg77.end());
  const std::pair<const char*, const Reads*> cases[] = {{"SY77 and TG77 modules", &sy77tg77},
                                                         {"every offered Omberly module", &all}};
  for (const auto& [label, reads] : cases) {
    double best = -1, total = 0;
    for (int r = 0; r < runs; ++r) {
      const double ms = inFreshProcess(*reads);
      if (ms < 0) {
        std::fprintf(stderr, "%s: a description was not built\n", label);
        return 1;
      }
      total += ms;
      if (best < 0 || ms < best) best = ms;
    }
    std::printf("%s, first read: best %.1f ms, mean %.1f ms (%d fresh processes)\n", label, best, total / runs, runs);
  }
  return 0;
}
