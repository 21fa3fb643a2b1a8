// How long the Mistrel library's descriptions take to build the first time a process reads
// them. No model is offered yet, so it measures the Nord Lead 2 voice, its bank and its page,
// the performance and the percussion-kit page;
// each run is a fresh process, since the descriptions are built once and then only read. Build
// in Release for figures worth comparing.
// Usage: mistrel-describe-benchmark [runs]

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Mistrel/NordLead2/NordLead2.h"
#include "ZVAPI/PatchController.h"
#include "ZVAPI/SinglePatchTruss.h"
#include "ZVAPI/SomeBankTruss.h"

namespace {

template <class Fn>
double mistrelTimed(const char* name, Fn&& fn) {
  using Clock = std::chrono::steady_clock;
  const auto before = Clock::now();
  const std::size_t count = fn();
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - before).count();
  std::printf("%-20s %8.2f ms  (%zu)\n", name, ms, count);
  return ms;
}

int mistrelOnce() {
  namespace Voice = Mistrel::NordLead2::Voice;
  double total = 0;
  total += mistrelTimed("NL2 voice truss", [] { return Voice::patchTruss()->parms.size(); });
  total += mistrelTimed("NL2 voice bank", [] { return static_cast<std::size_t>(Voice::bankTruss()->patchCount()); });
  total += mistrelTimed("NL2 voice page", [] {
    const auto page = Voice::controller(zv::PatchControllerPrefix::fixed({}));
    return page.get<zv::PatchController::Patch>()->builders.size();
  });
  total += mistrelTimed("NL2 perf truss", [] { return Mistrel::NordLead2::Perf::patchTruss()->parms.size(); });
  total += mistrelTimed("NL2X perf truss", [] { return Mistrel::NordLead2X::Perf::patchTruss()->parms.size(); });
  total += mistrelTimed("NL2 perc kit page",
                        [] { return Mistrel::NordLead2::PercKit::controller().get<zv::PatchController::Patch>()->builders.size(); });
  std::printf("all                  %8.2f ms\n", total);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "--once") return mistrelOnce();
  const int runs = argc > 1 ? std::atoi(argv[1]) : 5;
  int failed = 0;
  for (int i = 0; i < runs; ++i) {
    const std::string command = std::string("\"") + argv[0] + "\" --once";
    if (std::system(command.c_str()) != 0) ++failed;
  }
  return failed == 0 ? 0 : 1;
}
