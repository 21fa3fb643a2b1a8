// How long the Drell library's modules take to describe themselves the first time a process
// reads them, model by model (see DescribeBenchmark.h). Build in Release for figures worth comparing.
// Usage: drell-describe-benchmark [runs] [model name prefix]

#include "DescribeBenchmark.h"
#include "Drell/DW8000/DW8000.h"
#include "Drell/M1/M1Module.h"
#include "Drell/MS2K/MS2K.h"
#include "Drell/Microdrell/Microdrell.h"
#include "Drell/Minilogue/Minilogue.h"
#include "Drell/Prophecy/Prophecy.h"
#include "Drell/VolcaFM/VolcaFM.h"
#include "Drell/VolcaFM/VolcaFM2.h"
#include "ToolMain.h"

// Names of this file stay its own where the tools are compiled together.
namespace DrellDescribeBenchmark {

// In the order of the application's provider list.
constexpr zvbench::DescribedModel models[] = {
    {"MS2000", &Drell::MS2K::moduleTruss},
    {"MS2000R", &Drell::MS2KR::moduleTruss},
    {"MS2000B", &Drell::MS2KB::moduleTruss},
    {"MS2000BR", &Drell::MS2KBR::moduleTruss},
    {"Microdrell", &Drell::Microdrell::moduleTruss},
    {"Minilogue", &Drell::Minilogue::moduleTruss},
    {"Volca FM", &Drell::VolcaFM::moduleTruss},
    {"Volca FM2", &Drell::VolcaFM2::Module::truss},
    {"Prophecy", &Drell::Prophecy::moduleTruss},
    {"DW-8000", &Drell::DW8K::moduleTruss},
    {"EX-8000", &Drell::EX8K::moduleTruss},
    {"M1", &Drell::M1::moduleTruss},
    {"M1R", &Drell::M1R::moduleTruss},
};

}  // namespace DrellDescribeBenchmark

int ZV_TOOL_MAIN(int argc, char** argv) {
  using namespace DrellDescribeBenchmark;
  return zvbench::describeMain(argc, argv, models);
}
