// How long the Sablo library's modules take to describe themselves the first time a process
// reads them, model by model (see DescribeBenchmark.h). Build in Release for figures worth comparing.
// Usage: sablo-describe-benchmark [runs] [model name prefix]

#include "DescribeBenchmark.h"
#include "Sablo/P2K/P2K.h"
#include "Sablo/Proteus/Proteus1.h"
#include "Sablo/Proteus/Proteus2.h"
#include "ToolMain.h"

// Names of this file stay its own where the tools are compiled together.
namespace SabloDescribeBenchmark {

// In the order of the application's provider list.
constexpr zvbench::DescribedModel models[] = {
    {"Proteus-1", &Sablo::Proteus1::moduleTruss},
    {"Proteus-2", &Sablo::Proteus2::moduleTruss},
    {"Proteus-2000", &Sablo::Proteus2000::moduleTruss},
    {"Proteus-1000", &Sablo::Proteus1000::moduleTruss},
    {"Xtreme-Lead-1", &Sablo::XtremeLead1::moduleTruss},
    {"Mo-Phatt", &Sablo::MoPhatt::moduleTruss},
    {"Planet-Earth", &Sablo::PlanetEarth::moduleTruss},
    {"Virtuoso-2000", &Sablo::Virtuoso2000::moduleTruss},
    {"Orbit-3", &Sablo::Orbit3::moduleTruss},
    {"Vintage-Pro", &Sablo::VintagePro::moduleTruss},
    {"B-3", &Sablo::B3::moduleTruss},
    {"B-3-Turbo", &Sablo::B3Turbo::moduleTruss},
    {"XL-1-Turbo", &Sablo::XL1Turbo::moduleTruss},
    {"Turbo-Phatt", &Sablo::TurboPhatt::moduleTruss},
};

}  // namespace SabloDescribeBenchmark

int ZV_TOOL_MAIN(int argc, char** argv) {
  using namespace SabloDescribeBenchmark;
  return zvbench::describeMain(argc, argv, models);
}
