// How long the Talmund library's descriptions take to build the first time a process reads
// them: the parameter table, the voice and bank descriptions of both forms, and the Matrix-6
// settings with their page. Run it several times: each run is a fresh process. Build in Release
// for figures worth comparing.
// Usage: talmund-describe-benchmark

#include <chrono>
#include <cstdio>
#include <functional>

#include "Talmund/Matrix/Matrix.h"
#include "ZVAPI/JSONPatchTruss.h"
#include "ZVAPI/Parm.h"
#include "ZVAPI/PatchController.h"
#include "ZVAPI/SomeBankTruss.h"

namespace {

double talmundTimed(const char* name, const std::function<bool()>& build) {
  const auto before = std::chrono::steady_clock::now();
  const bool ok = build();
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before).count();
  std::printf("%-22s %8.2f ms%s\n", name, ms, ok ? "" : "  (FAILED)");
  return ok ? ms : -1;
}

}  // namespace

int main() {
  using namespace Talmund;
  const std::pair<const char*, std::function<bool()>> steps[] = {
      {"voice parameters", [] { return Matrix6::voiceParms().size() == Matrix6::parmCount; }},
      {"Matrix-6 voice", [] { return Matrix6::voiceTruss() != nullptr; }},
      {"Matrix-6 bank", [] { return Matrix6::bankTruss()->patchCount() == Matrix6::voiceCount; }},
      {"Matrix-1000 voice", [] { return Matrix1000::voiceTruss() != nullptr; }},
      {"Matrix-1000 bank", [] { return Matrix1000::bankTruss()->patchCount() == Matrix6::voiceCount; }},
      {"Matrix-6 settings", [] { return Matrix6::globalTruss() != nullptr; }},
      {"settings page", [] { return Matrix6::globalController().get<zv::PatchController::Patch>() != nullptr; }},
  };
  double total = 0;
  bool failed = false;
  for (const auto& [name, build] : steps) {
    const double ms = talmundTimed(name, build);
    failed = failed || ms < 0;
    if (ms > 0) total += ms;
  }
  std::printf("%-22s %8.2f ms\n", "all", total);
  return failed ? 1 : 0;
}
