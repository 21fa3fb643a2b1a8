// How long the Zephrin library's modules take to describe themselves the first time a process
// reads them, model by model (see DescribeBenchmark.h). Build in Release for figures worth comparing.
// Usage: zephrin-describe-benchmark [runs] [model name prefix]

#include "DescribeBenchmark.h"
#include "Zephrin/ESQ1/ESQ1.h"

namespace {

// In the order of the application's provider list.
constexpr zvbench::DescribedModel models[] = {
    {"ESQ-M", &Zephrin::ESQM::moduleTruss},
    {"ESQ-1", &Zephrin::ESQ1::moduleTruss},
    {"SQ-80", &Zephrin::SQ80::moduleTruss},
};

}  // namespace

int main(int argc, char** argv) { return zvbench::describeMain(argc, argv, models); }
