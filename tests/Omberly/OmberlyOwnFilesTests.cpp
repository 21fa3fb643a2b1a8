/*
 * Runs one shared check of file ownership over the module descriptions of sixteen models and
 * reports what it finds under the model's name. The check returns a list of problem texts, so an
 * empty list is a pass. Nothing is sent or played: the truss is all it needs.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Fixtures/OwnFilesFixture.h"
#include "Omberly/DX200/DX200Pages.h"
#include "Omberly/DX7/DX7.h"
#include "Omberly/DX7/TX802.h"
#include "Omberly/FB01/FB01.h"
#include "Omberly/FS1R/FS1RModule.h"
#include "Omberly/Op4/Op4.h"
#include "Omberly/RefaceDX/RefaceDX.h"
#include "Omberly/TG33/TG33.h"
#include "Omberly/TG77/TG77Module.h"

// Names of this file stay its own where test files are compiled together.
namespace OmberlyOwnFilesTests {

using namespace zv;

TEST(OmberlyOwnFiles, EveryKindOfDataTakesOnlyFilesThatSayTheyAreIts) {
  const std::pair<const char*, std::shared_ptr<const BasicModuleTruss>> models[] = {
      {"DX7", Omberly::DX7::moduleTruss()},           {"TX7", Omberly::TX7::moduleTruss()},
      {"TX816", Omberly::TX816::moduleTruss()},       {"TX802", Omberly::TX802::moduleTruss()},
      {"DX7ii", Omberly::DX7ii::moduleTruss()},       {"DX200", Omberly::DX200::moduleTruss()},
      {"TX81Z", Omberly::TX81Z::Module::truss()},     {"DX11", Omberly::DX11::Module::truss()},
      {"DX100", Omberly::DX100::Module::truss()},     {"DX21", Omberly::DX21::Module::truss()},
      {"RefaceDX", Omberly::RefaceDX::moduleTruss()}, {"FB01", Omberly::FB01::moduleTruss()},
      {"FS1R", Omberly::FS1R::Module::truss()},       {"TG33", Omberly::TG33::moduleTruss()},
      {"TG77", Omberly::TG77::moduleTruss()},         {"SY77", Omberly::SY77::moduleTruss()},
  };
  // The FB-01 puts its system channel where the others put the format: its command follows.
  const std::map<std::string, std::size_t> fb01{{"Voice", 4}, {"Voice.bank", 4}, {"Performance", 4}, {"Performance.bank", 4}};
  // ADD_FAILURE does not end the test, so one run lists the problems of all the models, not just
  // those of the first.
  for (const auto& [name, module] : models) {
    // `name` is a C string, so it is wrapped in std::string: a bare == would compare addresses.
    // The models other than the FB01 pass an empty map, which names no special byte position.
    const auto problems = zv::testing::ownFileProblems(*module, 0x41,
                                                       std::string(name) == "FB01" ? fb01 : std::map<std::string, std::size_t>{});
    for (const auto& problem : problems) ADD_FAILURE() << name << " " << problem;
  }
}

}  // namespace OmberlyOwnFilesTests
