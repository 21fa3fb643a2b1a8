// How long the Fennix library's modules take to describe themselves the first time a process
// reads them, model by model (see DescribeBenchmark.h). Build in Release for figures worth comparing.
// Usage: fennix-describe-benchmark [runs] [model name prefix]

#include "DescribeBenchmark.h"
#include "Fennix/Blofeld/Blofeld.h"
#include "Fennix/MicroQ/MicroQ.h"
#include "ToolMain.h"

// Names of this file stay its own where the tools are compiled together.
namespace FennixDescribeBenchmark {

// In the order of the application's provider list.
constexpr zvbench::DescribedModel models[] = {
    {"Blofeld", &Fennix::Blofeld::moduleTruss},
    {"MicroQ", &Fennix::MicroQ::moduleTruss},
};

}  // namespace FennixDescribeBenchmark

int ZV_TOOL_MAIN(int argc, char** argv) {
  using namespace FennixDescribeBenchmark;
  return zvbench::describeMain(argc, argv, models);
}
