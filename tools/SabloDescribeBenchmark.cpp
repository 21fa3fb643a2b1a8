// How long the Sablo library's descriptions take to build the first time a process reads
// them, model by model (see DescribeBenchmark.h). Build in Release for figures worth comparing.
// Usage: sablo-describe-benchmark [runs] [name prefix]

#include <span>

#include "DescribeBenchmark.h"
#include "Sablo/Proteus/Proteus.h"
#include "Sablo/Rsrc.h"
#include "ZVAPI/SinglePatchTruss.h"
#include "ZVAPI/SomeBankTruss.h"

namespace {

namespace Voice = Sablo::Proteus::Voice;

// Until the models come with their ROM lists, a list of the same length stands in for them.
int proteusVoice() {
  static Voice::Instrument instruments[126];
  for (int k = 0; k < 126; ++k) instruments[k] = {k, 0, "Instrument"};
  const auto truss = Voice::patchTruss(Voice::parms(instruments, 1), Sablo::Rsrc::syx("proteus1-voice"));
  const auto bank = Voice::bankTruss(truss, Sablo::Rsrc::syx("proteus1-voice-bank"));
  return truss && bank ? 0 : -1;
}

constexpr zvbench::DescribedPart parts[] = {
    {"Proteus-voice", &proteusVoice},
};

}  // namespace

int main(int argc, char** argv) { return zvbench::describeMain(argc, argv, std::span<const zvbench::DescribedModel>{}, parts); }
