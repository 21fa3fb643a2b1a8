// How long the Pellan library's modules take to describe themselves the first time a process
// reads them, model by model (see DescribeBenchmark.h). Build in Release for figures worth comparing.
// Usage: pellan-describe-benchmark [runs] [model name prefix]

#include "DescribeBenchmark.h"
#include "Pellan/K1/K1.h"

namespace {

// In the order of the application's provider list.
constexpr zvbench::DescribedModel models[] = {
    {"K1", &Pellan::K1::moduleTruss},
    {"K1r", &Pellan::K1r::moduleTruss},
    {"K1m", &Pellan::K1m::moduleTruss},
};

}  // namespace

int main(int argc, char** argv) { return zvbench::describeMain(argc, argv, models); }
