// How long the Sablo library's modules take to describe themselves the first time a process
// reads them, model by model (see DescribeBenchmark.h). Build in Release for figures worth comparing.
// Usage: sablo-describe-benchmark [runs] [model name prefix]

#include "DescribeBenchmark.h"
#include "Sablo/Proteus/Proteus1.h"
#include "Sablo/Proteus/Proteus2.h"

namespace {

// In the order of the application's provider list.
constexpr zvbench::DescribedModel models[] = {
    {"Proteus-1", &Sablo::Proteus1::moduleTruss},
    {"Proteus-2", &Sablo::Proteus2::moduleTruss},
};

}  // namespace

int main(int argc, char** argv) { return zvbench::describeMain(argc, argv, models); }
