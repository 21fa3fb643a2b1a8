// How long the Gorran library's modules take to describe themselves the first time a process
// reads them, model by model (see DescribeBenchmark.h). Build in Release for figures worth comparing.
// Usage: gorran-describe-benchmark [runs] [model name prefix]

#include "DescribeBenchmark.h"
#include "Gorran/CZ/CZ.h"
#include "ToolMain.h"

// Names of this file stay its own where the tools are compiled together.
namespace GorranDescribeBenchmark {

// In the order of the application's provider list.
constexpr zvbench::DescribedModel models[] = {
    {"CZ-101", &Gorran::CZ101::moduleTruss},   {"CZ-1", &Gorran::CZ1::moduleTruss},       {"CZ-1000", &Gorran::CZ1000::moduleTruss},
    {"CZ-3000", &Gorran::CZ3000::moduleTruss}, {"CZ-5000", &Gorran::CZ5000::moduleTruss},
};

}  // namespace GorranDescribeBenchmark

int ZV_TOOL_MAIN(int argc, char** argv) {
  using namespace GorranDescribeBenchmark;
  return zvbench::describeMain(argc, argv, models);
}
