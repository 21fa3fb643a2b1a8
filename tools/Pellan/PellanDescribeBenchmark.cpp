// How long the Pellan library's modules take to describe themselves the first time a process
// reads them, model by model (see DescribeBenchmark.h). Build in Release for figures worth comparing.
// Usage: pellan-describe-benchmark [runs] [model name prefix]

#include "DescribeBenchmark.h"
#include "Pellan/K1/K1.h"
#include "ToolMain.h"

// Names of this file stay its own where the tools are compiled together.
namespace PellanDescribeBenchmark {

// In the order of the application's provider list.
constexpr zvbench::DescribedModel models[] = {
    {"K1", &Pellan::K1::moduleTruss},
    {"K1r", &Pellan::K1r::moduleTruss},
    {"K1m", &Pellan::K1m::moduleTruss},
};

}  // namespace PellanDescribeBenchmark

int ZV_TOOL_MAIN(int argc, char** argv) {
  using namespace PellanDescribeBenchmark;
  return zvbench::describeMain(argc, argv, models);
}
