// How long the Velkor library's modules take to describe themselves the first time a process
// reads them, model by model (see DescribeBenchmark.h); the prefix "XV" reads the four XV models.
// Build in Release for figures worth comparing.
// Usage: velkor-describe-benchmark [runs] [model name prefix]

#include "DescribeBenchmark.h"
#include "ToolMain.h"
#include "Velkor/AlphaJuno/AlphaJuno.h"
#include "Velkor/AlphaJuno/MKS50.h"
#include "Velkor/D50/D50Module.h"
#include "Velkor/JD800/JD800Module.h"
#include "Velkor/JD990/JD990Module.h"
#include "Velkor/JDXi/JDXiModule.h"
#include "Velkor/JP8080/JP8080Module.h"
#include "Velkor/JV1080/JV1080.h"
#include "Velkor/JX8P/JX8P.h"
#include "Velkor/LA/D110.h"
#include "Velkor/LA/LAKeyboard.h"
#include "Velkor/XV/XVModule.h"

// Names of this file stay its own where the tools are compiled together.
namespace VelkorDescribeBenchmark {

// In the order of the application's provider list.
// clang-format off
constexpr zvbench::DescribedModel models[] = {
    {"JD-Xi", &Velkor::JDXi::moduleTruss},
    {"XP-80", &Velkor::XP80::Module::truss},   {"XP-60", &Velkor::XP60::Module::truss},
    {"XP-50", &Velkor::XP50::Module::truss},   {"XP-30", &Velkor::XP30::Module::truss},
    {"JV-2080", &Velkor::JV2080::Module::truss}, {"JV-1080", &Velkor::JV1080::Module::truss},
    {"JV-1010", &Velkor::JV1010::Module::truss}, {"XV-5080", &Velkor::XV5080::moduleTruss},
    {"XV-5050", &Velkor::XV5050::moduleTruss},   {"XV-2020", &Velkor::XV2020::moduleTruss},
    {"XV-3080", &Velkor::XV3080::moduleTruss},   {"D-110", &Velkor::D110::moduleTruss},
    {"D-10", &Velkor::D10::moduleTruss},
    {"D-5", &Velkor::D5::moduleTruss},           {"D-20", &Velkor::D20::moduleTruss},
    {"JD-990", &Velkor::JD990::moduleTruss},
    {"D-05", &Velkor::D05::moduleTruss},       {"D-50", &Velkor::D50::moduleTruss},
    {"D-550", &Velkor::D550::moduleTruss},
    {"JP-8080", &Velkor::JP8080::moduleTruss},
    {"JD-800", &Velkor::JD800::moduleTruss},
    {"Alpha Juno-1", &Velkor::AlphaJuno::moduleTruss}, {"Alpha Juno-2", &Velkor::AlphaJuno2::moduleTruss},
    {"MKS-50", &Velkor::MKS50::moduleTruss}, {"JX-8P", &Velkor::JX8P::moduleTruss},
};

}  // namespace VelkorDescribeBenchmark

int ZV_TOOL_MAIN(int argc, char** argv) {
  using namespace VelkorDescribeBenchmark;
  return zvbench::describeMain(argc, argv, models);
}
