// How long the Access library's descriptions take to build the first time a process reads
// them, part by part (see DescribeBenchmark.h). Build in Release for figures worth comparing.
// Usage: access-describe-benchmark [runs] [name prefix]

#include <span>

#include "Access/VirusA/VirusA.h"
#include "DescribeBenchmark.h"
#include "ZVAPI/FullRefTruss.h"
#include "ZVAPI/SinglePatchTruss.h"
#include "ZVAPI/SomeBankTruss.h"

namespace {

// No page of the Virus A exists yet: its trusses and banks are data alone.
int virusAVoice() {
  const auto& truss = Access::VirusA::virusAVoiceTruss();
  const auto& bank = Access::VirusA::virusAVoiceBankTruss();
  return truss && bank && !truss->parms.empty() ? 0 : -1;
}

int virusAMulti() {
  namespace VA = Access::VirusA;
  const auto& bank = VA::virusAMultiBankTruss();
  const auto full = VA::virusFullMultiTruss(VA::virusAMultiTruss(), VA::virusAVoiceTruss(), {true, true});
  return bank && full && full->isos.size() == 16 ? 0 : -1;
}

constexpr zvbench::DescribedPart parts[] = {
    {"VirusA-voice", &virusAVoice},
    {"VirusA-multi", &virusAMulti},
};

}  // namespace

int main(int argc, char** argv) { return zvbench::describeMain(argc, argv, std::span<const zvbench::DescribedModel>{}, parts); }
