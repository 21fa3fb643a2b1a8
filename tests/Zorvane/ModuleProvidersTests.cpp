/*
 * Checks the model table behind the module providers, and the rule that a provider builds its
 * description on first use. A table entry carries a library, a model and an accessor, and a null
 * accessor marks a model that is not present. The first test pins the table's order and grouping.
 * The second pairs the entries that have an accessor with the provider list by index, so the two
 * must run in the same order. The third makes a provider of its own and asks it from several
 * threads at once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <barrier>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVCore/Modules/LazyModuleProvider.h"
#include "Zorvane/ModuleProviders.h"

namespace ModuleProvidersTests {

using namespace Zorvane;

namespace {

// The models in the order the module manager must be given them.
constexpr const char* expectedOrder =
    "VirusTI VirusTISnow VirusC VirusA VirusB VirusKB VirusIndigo VirusClassic "
    "Blofeld MicroQ "
    "VolcaFM VolcaFM2 MS2K MS2KR MS2KB MS2KBR Microdrell Minilogue Prophecy DW8K EX8K M1 M1R "
    "JDXi XP80 XP60 XP50 XP30 JV2080 JV1080 JV1010 XV5080 XV5050 XV2020 XV3080 JV880 JV80 D110 D10 D5 D20 JD990 D05 "
    "D50 D550 JP8080 JD800 AlphaJuno AlphaJuno2 MKS50 JX8P "
    "TX81Z DX100 DX11 DX21 FB01 FS1R RefaceDX TG33 DX7 TX7 TX816 TX802 DX7ii DX200 TG77 SY77 "
    "Matrix1000 Matrix6 Matrix6r "
    "CZ101 CZ1 CZ1000 CZ3000 CZ5000 "
    "Proteus1 Proteus2 Proteus2000 Proteus1000 XtremeLead1 MoPhatt PlanetEarth Virtuoso2000 Orbit3 VintagePro B3 B3Turbo "
    "XL1Turbo TurboPhatt "
    "Mopho MophoKey Tetra Evolver EvolverKey "
    "BassStationII Circuit "
    "NordLead2 NordLead2X "
    "Micron Miniak "
    "Deepmind12 "
    "ESQM ESQ1 SQ80 "
    "K1 K1r K1m";

// Splits at runs of whitespace, so the pieces of expectedOrder need their trailing spaces: without
// one, "MicroQ" and "VolcaFM" would come out as a single word. Empty text gives an empty list.
std::vector<std::string> words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  for (std::string word; in >> word;) out.push_back(word);
  return out;
}

}  // namespace

// Walks the table once, collecting the model names and a run length per library, then compares
// both with fixed lists. Adding, removing or moving a model means changing expectedOrder and the
// counts below together.
TEST(ModuleProviders, TheTableHoldsEveryModelInTheFixedOrderGroupedByLibrary) {
  const auto& table = moduleProviderTable();
  std::vector<std::string> models;
  std::vector<std::pair<std::string, int>> groups;
  for (const auto& entry : table) {
    models.emplace_back(entry.model);
    // A new group opens whenever the library differs from that of the entry before. The first
    // eight entries give {"Access", 8}, then Blofeld opens {"Fennix", 0}, which the next line
    // starts to count. A library split into two runs would give two groups and fail the
    // comparison, so this checks that its models stand together as well as how many there are.
    if (groups.empty() || groups.back().first != entry.library) groups.emplace_back(std::string(entry.library), 0);
    ++groups.back().second;
  }
  EXPECT_EQ(models, words(expectedOrder));
  EXPECT_EQ(groups, (std::vector<std::pair<std::string, int>>{{"Access", 8}, {"Fennix", 2}, {"Drell", 13}, {"Velkor", 28},
                                                              {"Omberly", 16}, {"Talmund", 3}, {"Gorran", 5}, {"Sablo", 14},
                                                              {"Orvix", 5}, {"Corvale", 2}, {"Mistrel", 2}, {"Quarrow", 2},
                                                              {"Brundel", 1}, {"Zephrin", 3}, {"Pellan", 3}}));
  // Libraries outside this system are never present.
  for (const auto& entry : table) {
    if (entry.library == "Orvix" || entry.library == "Quarrow" || entry.library == "Brundel") {
      EXPECT_EQ(entry.accessor, nullptr) << entry.model;
    }
  }
}

TEST(ModuleProviders, EachPresentModelHasOneProviderInTableOrderThatAnswersAsItsDescriptionDoes) {
  const auto& providers = moduleProviders();
  // Both calls must return the same list object, not an equal copy.
  EXPECT_EQ(&providers, &moduleProviders());
  std::vector<const ModuleProviderEntry*> present;
  std::vector<std::string> presentModels;
  for (const auto& entry : moduleProviderTable()) {
    // Entries without an accessor get no provider, so they are left out here to keep index i the
    // same in both lists.
    if (!entry.accessor) continue;
    present.push_back(&entry);
    presentModels.emplace_back(entry.model);
  }
  // Stops the test on a mismatch, because the loop below uses the provider's index to read present
  // and presentModels.
  ASSERT_EQ(providers.size(), present.size());
  // What a provider answers before its description exists is what the description says: the
  // picker, the module list and the list file go by it. Its description is the library's own.
  for (std::size_t i = 0; i < providers.size(); ++i) {
    const auto& provider = *providers[i];
    // Goes to the library's accessor directly, past the provider, to have something independent to
    // compare the provider's answers with.
    const auto built = present[i]->accessor();
    ASSERT_TRUE(built) << presentModels[i];
    EXPECT_EQ(provider.manufacturer(), built->manufacturer()) << presentModels[i];
    EXPECT_EQ(provider.model(), built->model()) << presentModels[i];
    EXPECT_EQ(provider.productId(), built->productId()) << presentModels[i];
    EXPECT_EQ(provider.postAddMessage(), built->postAddMessage()) << presentModels[i];
    const auto* colours = zv::moduleColorGuide(provider);
    // The colours come as a pointer that may be null, so this has to stop the test before the next
    // line reads through it.
    ASSERT_NE(colours, nullptr) << presentModels[i];
    EXPECT_EQ(*colours, built->colorGuide()) << presentModels[i];
    // Compares pointers, not contents: the provider must hand out the very description the
    // accessor returns, which also means the accessor returns the same object on each call. It
    // comes last so that the answers above are read before this loop asks the provider for its
    // description.
    EXPECT_EQ(zv::moduleTruss(providers[i]), built) << presentModels[i];
  }
  // The models whose pages exist.
  // clang-format off
  const std::vector<std::string> offered{"DX7", "TX7", "TX816", "TX802", "DX7ii", "TX81Z", "DX11", "DX100", "DX21", "FB01", "TG33", "DX200",
                                        "RefaceDX", "JD800", "XP80", "XP60", "XP50", "XP30", "JV2080", "JV1080", "JV1010",
                                        "TG77", "SY77", "FS1R", "JV80", "JV880", "XV5080", "XV5050", "XV2020", "XV3080", "JD990",
                                        "D110", "D10", "D20", "D5", "AlphaJuno", "AlphaJuno2", "MKS50", "JX8P", "JP8080", "JDXi",
                                        "VolcaFM", "VolcaFM2", "DW8K", "EX8K", "M1", "M1R", "D05", "D50", "D550", "K1", "K1m",
                                        "K1r", "BassStationII", "Circuit", "Matrix1000", "Matrix6", "Matrix6r", "ESQM", "ESQ1",
                                        "SQ80", "CZ101", "CZ1", "CZ1000", "CZ3000", "CZ5000", "NordLead2", "NordLead2X",
                                        "Minilogue", "VirusTI", "VirusTISnow", "VirusC", "VirusA", "VirusB", "VirusKB",
                                        "VirusIndigo", "VirusClassic", "Proteus1", "Proteus2", "Proteus2000", "Proteus1000",
                                        "XtremeLead1", "MoPhatt", "PlanetEarth", "Virtuoso2000", "Orbit3", "VintagePro", "B3",
                                        "B3Turbo", "XL1Turbo", "TurboPhatt", "Prophecy", "Microdrell", "MS2K", "MS2KR", "MS2KB",
                                        "MS2KBR", "Blofeld", "MicroQ"};
  // clang-format on
  for (const auto& model : offered) {
    // Looks for presence only, in no particular order. A model that loses its accessor fails here
    // by name, while a present model missing from the list above passes unnoticed.
    EXPECT_NE(std::find(presentModels.begin(), presentModels.end(), model), presentModels.end()) << model;
  }
}

TEST(ModuleProviders, ManyFirstUsesAtOnceBuildADescriptionOnce) {
  // The iterators come from two separate calls, and the reference is kept afterwards, so
  // moduleProviderTable() has to return one lasting table.
  const auto& dx7 = *std::find_if(moduleProviderTable().begin(), moduleProviderTable().end(),
                                  [](const ModuleProviderEntry& entry) { return entry.model == "DX7"; });
  ASSERT_TRUE(dx7.accessor);
  std::atomic<int> builds = 0;
  // A provider made here rather than taken from moduleProviders(), so that its first use happens
  // in this test whatever ran before. The builder captures builds and dx7 by reference, and both
  // are declared earlier so that they outlive it.
  const zv::LazyModuleProvider provider({.manufacturer = "Omberly", .model = "DX7", .productId = "omberly.dx7"}, [&builds, &dx7] {
    ++builds;
    // A build that takes a while, so that the others ask while it runs.
    for (int k = 0; k < 2000; ++k) std::this_thread::yield();
    return dx7.accessor();
  });
  constexpr int threads = 8;
  std::barrier start(threads);
  // Sized in advance so that each thread writes an element of its own, with no lock and no
  // reallocation.
  std::vector<std::shared_ptr<const zv::BasicModuleTruss>> got(threads);
  std::vector<std::thread> running;
  for (int k = 0; k < threads; ++k) {
    running.emplace_back([&, k] {
      // Holds each thread until all eight have arrived. Without it, the first thread started could
      // finish the build before the last one exists, and nothing would overlap.
      start.arrive_and_wait();
      got[static_cast<std::size_t>(k)] = provider.truss();
    });
  }
  // The joins must come before got is read: they end the threads' writes and make them visible
  // here.
  for (auto& thread : running) thread.join();
  EXPECT_EQ(builds, 1);
  EXPECT_TRUE(provider.isBuilt());
  // A thread that asked during the build must have waited for the result: a null or a second
  // object would differ from the accessor's pointer.
  for (const auto& truss : got) EXPECT_EQ(truss, dx7.accessor());
}

}  // namespace ModuleProvidersTests
