// How long the Zephrin library's modules take to describe themselves the first time a process
// reads them, model by model (see DescribeBenchmark.h). Build in Release for figures worth comparing.
// Usage: zephrin-describe-benchmark [runs] [model name prefix]

#include "DescribeBenchmark.h"
#include "ToolMain.h"
#include "Zephrin/ESQ1/ESQ1.h"

// Names of this file stay its own where the tools are compiled together.
namespace ZephrinDescribeBenchmark {

// In the order of the application's provider list.
constexpr zvbench::DescribedModel models[] = {
    {"ESQ-M", &Zephrin::ESQM::moduleTruss},
    {"ESQ-1", &Zephrin::ESQ1::moduleTruss},
    {"SQ-80", &Zephrin::SQ80::moduleTruss},
};

}  // namespace ZephrinDescribeBenchmark

int ZV_TOOL_MAIN(int argc, char** argv) {
  using namespace ZephrinDescribeBenchmark;
  return zvbench::describeMain(argc, argv, models);
}
