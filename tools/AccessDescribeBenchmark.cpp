// How long the Access library's descriptions take to build the first time a process reads
// them, part by part (see DescribeBenchmark.h). Build in Release for figures worth comparing.
// Usage: access-describe-benchmark [runs] [name prefix]

#include <span>

#include "Access/VirusA/VirusA.h"
#include "DescribeBenchmark.h"
#include "ZVAPI/SinglePatchTruss.h"
#include "ZVAPI/SomeBankTruss.h"

namespace {

// No page of the Virus A single exists yet: its truss and bank are data alone.
int virusAVoice() {
  const auto& truss = Access::VirusA::virusAVoiceTruss();
  const auto& bank = Access::VirusA::virusAVoiceBankTruss();
  return truss && bank && !truss->parms.empty() ? 0 : -1;
}

constexpr zvbench::DescribedPart parts[] = {
    {"VirusA-voice", &virusAVoice},
};

}  // namespace

int main(int argc, char** argv) { return zvbench::describeMain(argc, argv, std::span<const zvbench::DescribedModel>{}, parts); }
