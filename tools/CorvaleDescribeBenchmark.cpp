// How long the Corvale library's descriptions take to build the first time a process reads
// them, model by model (see DescribeBenchmark.h). Build in Release for figures worth comparing.
// Usage: corvale-describe-benchmark [runs] [name prefix]

#include <span>

#include "Corvale/BassStationII/BassStationII.h"
#include "DescribeBenchmark.h"
#include "ZVAPI/SinglePatchTruss.h"
#include "ZVAPI/SomeBankTruss.h"

namespace {

int bassStationIIVoice() {
  namespace Voice = Corvale::BassStationII::Voice;
  const auto& truss = Voice::patchTruss();
  const auto& bank = Voice::bankTruss();
  return truss && bank ? zvbench::pageCount(Voice::controller()) : -1;
}

// In the order of the application's provider list.
constexpr zvbench::DescribedPart parts[] = {
    {"BS2-voice", &bassStationIIVoice},
};

}  // namespace

int main(int argc, char** argv) { return zvbench::describeMain(argc, argv, std::span<const zvbench::DescribedModel>{}, parts); }
