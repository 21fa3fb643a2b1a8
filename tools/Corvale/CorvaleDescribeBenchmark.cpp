// How long the Corvale library's modules take to describe themselves the first time a process
// reads them, model by model (see DescribeBenchmark.h). Build in Release for figures worth comparing.
// Usage: corvale-describe-benchmark [runs] [model name prefix]

#include "Corvale/BassStationII/BassStationII.h"
#include "Corvale/Circuit/Circuit.h"
#include "DescribeBenchmark.h"
#include "ToolMain.h"

// Names of this file stay its own where the tools are compiled together.
namespace CorvaleDescribeBenchmark {

// In the order of the application's provider list.
constexpr zvbench::DescribedModel models[] = {
    {"BassStationII", &Corvale::BassStationII::moduleTruss},
    {"Circuit", &Corvale::Circuit::moduleTruss},
};

}  // namespace CorvaleDescribeBenchmark

int ZV_TOOL_MAIN(int argc, char** argv) {
  using namespace CorvaleDescribeBenchmark;
  return zvbench::describeMain(argc, argv, models);
}
