// How long the Talmund library's modules take to describe themselves the first time a process
// reads them, model by model (see DescribeBenchmark.h). Build in Release for figures worth comparing.
// Usage: talmund-describe-benchmark [runs] [model name prefix]

#include "DescribeBenchmark.h"
#include "Talmund/Matrix/Matrix.h"
#include "ToolMain.h"

// Names of this file stay its own where the tools are compiled together.
namespace TalmundDescribeBenchmark {

// In the order of the application's provider list.
constexpr zvbench::DescribedModel models[] = {
    {"Matrix-1000", &Talmund::Matrix1000::moduleTruss},
    {"Matrix-6", &Talmund::Matrix6::moduleTruss},
    {"Matrix-6r", &Talmund::Matrix6r::moduleTruss},
};

}  // namespace TalmundDescribeBenchmark

int ZV_TOOL_MAIN(int argc, char** argv) {
  using namespace TalmundDescribeBenchmark;
  return zvbench::describeMain(argc, argv, models);
}
