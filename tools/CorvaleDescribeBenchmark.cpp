// How long the Corvale library's modules take to describe themselves the first time a process
// reads them, model by model (see DescribeBenchmark.h). Build in Release for figures worth comparing.
// Usage: corvale-describe-benchmark [runs] [model name prefix]

#include "Corvale/BassStationII/BassStationII.h"
#include "Corvale/Circuit/Circuit.h"
#include "DescribeBenchmark.h"

namespace {

// In the order of the application's provider list.
constexpr zvbench::DescribedModel models[] = {
    {"BassStationII", &Corvale::BassStationII::moduleTruss},
    {"Circuit", &Corvale::Circuit::moduleTruss},
};

}  // namespace

int main(int argc, char** argv) { return zvbench::describeMain(argc, argv, models); }
