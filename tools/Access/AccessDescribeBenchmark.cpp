// How long the Access library's modules take to describe themselves the first time a process
// reads them, model by model, every sidebar page included (see DescribeBenchmark.h). Build in
// Release for figures worth comparing.
// Usage: access-describe-benchmark [runs] [model name prefix]

#include "Access/VirusA/VirusA.h"
#include "Access/VirusB/VirusB.h"
#include "Access/VirusC/VirusC.h"
#include "Access/VirusTI/VirusTIMulti.h"
#include "DescribeBenchmark.h"
#include "ToolMain.h"

// Names of this file stay its own where the tools are compiled together.
namespace AccessDescribeBenchmark {

// In the order of the application's provider list.
constexpr zvbench::DescribedModel models[] = {
    {"Virus TI", &Access::VirusTI::moduleTruss},         {"Virus TI Snow", &Access::VirusTISnow::moduleTruss},
    {"Virus C", &Access::VirusC::moduleTruss},           {"Virus A", &Access::VirusA::moduleTruss},
    {"Virus B", &Access::VirusB::moduleTruss},           {"Virus KB", &Access::VirusKB::moduleTruss},
    {"Virus Indigo", &Access::VirusIndigo::moduleTruss}, {"Virus Classic", &Access::VirusClassic::moduleTruss},
};

}  // namespace AccessDescribeBenchmark

int ZV_TOOL_MAIN(int argc, char** argv) {
  using namespace AccessDescribeBenchmark;
  return zvbench::describeMain(argc, argv, models);
}
