// How long the Mistrel library's modules take to describe themselves the first time a process
// reads them, model by model (see DescribeBenchmark.h). Build in Release for figures worth comparing.
// Usage: mistrel-describe-benchmark [runs] [model name prefix]

#include "DescribeBenchmark.h"
#include "Mistrel/NordLead2/NordLead2.h"
#include "ToolMain.h"

// Names of this file stay its own where the tools are compiled together.
namespace MistrelDescribeBenchmark {

// In the order of the application's provider list.
constexpr zvbench::DescribedModel models[] = {
    {"NordLead2", &Mistrel::NordLead2::moduleTruss},
    {"NordLead2X", &Mistrel::NordLead2X::moduleTruss},
};

}  // namespace MistrelDescribeBenchmark

int ZV_TOOL_MAIN(int argc, char** argv) {
  using namespace MistrelDescribeBenchmark;
  return zvbench::describeMain(argc, argv, models);
}
