#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "Drell/DW8000/DW8000.h"
#include "Drell/M1/M1Module.h"
#include "Drell/MS2K/MS2K.h"
#include "Drell/Microdrell/Microdrell.h"
#include "Drell/Minilogue/Minilogue.h"
#include "Drell/Prophecy/Prophecy.h"
#include "Drell/VolcaFM/VolcaFM.h"
#include "Drell/VolcaFM/VolcaFM2.h"
#include "Fixtures/OwnFilesFixture.h"

// Names of this file stay its own where test files are compiled together.
namespace DrellOwnFilesTests {

using namespace zv;

TEST(DrellOwnFiles, EveryKindOfDataTakesOnlyFilesThatSayTheyAreIts) {
  const std::pair<const char*, std::shared_ptr<const BasicModuleTruss>> models[] = {
      {"VolcaFM", Drell::VolcaFM::moduleTruss()},
      {"VolcaFM2", Drell::VolcaFM2::Module::truss()},
      {"MS2K", Drell::MS2K::moduleTruss()},
      {"MS2KR", Drell::MS2KR::moduleTruss()},
      {"MS2KB", Drell::MS2KB::moduleTruss()},
      {"MS2KBR", Drell::MS2KBR::moduleTruss()},
      {"Microdrell", Drell::Microdrell::moduleTruss()},
      {"Minilogue", Drell::Minilogue::moduleTruss()},
      {"Prophecy", Drell::Prophecy::moduleTruss()},
      {"DW8K", Drell::DW8K::moduleTruss()},
      {"EX8K", Drell::EX8K::moduleTruss()},
      {"M1", Drell::M1::moduleTruss()},
      {"M1R", Drell::M1R::moduleTruss()},
  };
  for (const auto& [name, module] : models) {
    // The volca FM speaks the DX7's dumps, of another maker's id than the rest of the library.
    const std::uint8_t otherMaker = std::string(name) == "VolcaFM" ? 0x42 : 0x43;
    for (const auto& problem : zv::testing::ownFileProblems(*module, otherMaker)) ADD_FAILURE() << name << " " << problem;
  }
}

}  // namespace DrellOwnFilesTests
