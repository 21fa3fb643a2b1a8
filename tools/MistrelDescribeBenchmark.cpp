// How long the Mistrel library's modules take to describe themselves the first time a process
// reads them, model by model (see DescribeBenchmark.h). Build in Release for figures worth comparing.
// Usage: mistrel-describe-benchmark [runs] [model name prefix]

#include "DescribeBenchmark.h"
#include "Mistrel/NordLead2/NordLead2.h"

namespace {

// In the order of the application's provider list.
constexpr zvbench::DescribedModel models[] = {
    {"NordLead2", &Mistrel::NordLead2::moduleTruss},
    {"NordLead2X", &Mistrel::NordLead2X::moduleTruss},
};

}  // namespace

int main(int argc, char** argv) { return zvbench::describeMain(argc, argv, models); }
